#pragma once

// The commands of the archive tool for catalogue publishers. Each writes its
// report to out, its complaints to err (plain English), and returns the exit
// code: 0 on success, 1 on failure.

#include <QString>
#include <QStringList>
#include <QTextStream>

// Packs every file under folder into the archive. Member names are the paths
// relative to folder, lower-cased, with "\" between folders; members whose
// name matches one of the scramble patterns ("*" any text, "?" one character,
// letter case ignored, "/" or "\" between folders) are scrambled. Refuses
// names that are not code page 1251, longer than 255 bytes, or equal to
// another ignoring letter case.
int PackFolder(const QString &folder, const QString &archive, const QStringList &scramble,
               QTextStream &out, QTextStream &err);

// One line per member in table order: size, offset, flag, name.
int ListArchive(const QString &archive, QTextStream &out, QTextStream &err);

// Writes the named members (all when none are named) as files under folder.
// A member name that would leave the folder is refused.
int ExtractArchive(const QString &archive, const QString &folder, const QStringList &names,
                   QTextStream &out, QTextStream &err);

// Writes a resource's bytes to out exactly as the program would read it:
// the member first, then the disk file beside the archive.
int PrintMember(const QString &archive, const QString &name, QIODevice &out, QTextStream &err);

// Checks the signature, the table bounds and that every member lies inside
// the file; reports names the program can never find and repeated names.
int CheckArchive(const QString &archive, QTextStream &out, QTextStream &err);

// True when the name matches the pattern (see PackFolder).
bool MatchesPattern(const QString &name, const QString &pattern);
