#pragma once

// The catalogue engine's operations table, held once for the whole program.
// Everything in the program that reads the catalogue goes through Base().

#include <kolvex.h>

#include <QString>
#include <QStringList>

// Data files InitBase needs; without one of them (or with one damaged) there
// is no table.
QStringList RequiredBaseFiles();

// Opens the catalogue in the folder with InitBase and keeps its table until
// CloseBase; a table held before is closed first. False when InitBase fails:
// Base() is then null.
bool OpenBase(const QString &folder);
// Releases the table with FreeBase; harmless when none is held.
void CloseBase();

// Uses a table the program did not get from InitBase (a test's fake); it is
// never freed. Null removes it. pictureFileSize stands for the size of the
// picture file behind it.
void UseBase(base_ops *table, qint64 pictureFileSize);

// The table, or null when no catalogue is open. Callers check before every
// call: a missing catalogue must never be called through.
base_ops *Base();

// Size in bytes of the open catalogue's picture file: no picture block can be
// longer, so no picture read needs a larger buffer. 0 when none is open.
qint64 BasePictureFileSize();

// The Russian message shown when the catalogue in the folder does not open:
// it names the folder and the data files that are missing, or says that the
// files are damaged when all of them are there.
QString BaseFailureMessage(const QString &folder);
// The data files of a model, "udata\00000101.bin" and so on.
QStringList ModelFiles(int32_t model);
// The Russian message shown when a model (the text the interface names it
// by) does not load from the catalogue in the folder: it names the model,
// the folder, and the model's files that are missing, or says that they are
// damaged when all of them are there, or that the text is no model number.
QString ModelFailureMessage(const QString &folder, const QString &model);
