#pragma once

// Stream and path pieces of the archive reader.

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>

// For a full path at least as long as the folder: the path without its first
// Length(folder) characters (not compared with the folder). Anything else, or
// an empty folder: the path itself.
QString StripFolderPrefix(const QString &path, const QString &folder);

// Replaces the target's content with the bytes and leaves its position at 0;
// the target stays open (read and write when it was closed).
void SetStreamBytes(QBuffer &target, const QByteArray &bytes);

// Replaces the target's content with up to count bytes read from the source's
// current position: as many as the source holds, never more (a short read is
// not an error). The target's position ends at 0. A negative count copies
// nothing.
void CopyStreamBytes(QIODevice &source, QBuffer &target, std::int64_t count);
