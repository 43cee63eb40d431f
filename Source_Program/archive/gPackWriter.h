#pragma once

// Writing archives in the format gPack reads (docs/archive-format.md).

#include <QByteArray>
#include <QList>
#include <QString>

// One member to write: its name as stored and its clear bytes.
struct RPackMember {
    QString Name;    // code page 1251, at most 255 bytes; stored as given
    QByteArray Data; // clear bytes
    bool Scramble = false;
};

// Writes an archive with the members in order: header, data, member table. The
// file is written to a temporary name and moved into place. False, with the
// reason in *error, when a name cannot be stored (not code page 1251, longer
// than 255 bytes), the archive would reach 2 GiB, or the file cannot be written.
bool WriteArchive(const QString &fileName, const QList<RPackMember> &members,
                  QString *error = nullptr);
