#pragma once

#include <QByteArray>
#include <QString>

// Code page 1251 <-> QString, through one 256-entry table.
//
// Every byte has a character: the one byte the code page leaves undefined (0x98)
// decodes to U+0098, so decoding and encoding again give back the same bytes and
// byte-exact comparisons survive the trip into QString. A character that has no
// byte in the code page encodes as "?" (0x3F) and clears *ok when given.

QString FromCp1251(const QByteArray &bytes);
// Zero-terminated text (the engine's strings); nullptr gives an empty string.
QString FromCp1251(const char *text);
QByteArray ToCp1251(const QString &text, bool *ok = nullptr);
// True when every character of the text has a byte in the code page.
bool IsCp1251(const QString &text);

// Letter case as code page 1251 folds it: Latin and Cyrillic letters of the code
// page; every other character stays as it is.
QString Cp1251Lower(const QString &text);
QString Cp1251Upper(const QString &text);
