/*
 * Cuts folder prefixes off paths and fills in-memory buffers, where copying from a stream ends in
 * the same replacement step as setting bytes directly.
 */
#include "gPackUtils.h"

#include "platform.h"

#include <algorithm>

QString StripFolderPrefix(const QString &path, const QString &folder) {
    if (path.isEmpty() || folder.isEmpty() || !IsFullPath(path) || path.size() < folder.size()) {
        return path;
    }
    return path.mid(folder.size());
}

void SetStreamBytes(QBuffer &target, const QByteArray &bytes) {
    const QIODevice::OpenMode mode =
        target.isOpen() ? target.openMode() : QIODevice::OpenMode(QIODevice::ReadWrite);
    // QBuffer does not accept setData while it is open, so it is closed first; reopening in the
    // remembered mode starts reading again from the front.
    target.close();
    target.setData(bytes);
    target.open(mode);
}

void CopyStreamBytes(QIODevice &source, QBuffer &target, std::int64_t count) {
    // Never more than the source still holds, whatever the count says.
    const std::int64_t available = std::max<std::int64_t>(0, source.size() - source.pos());
    const std::int64_t n = std::clamp<std::int64_t>(count, 0, available);
    SetStreamBytes(target, n > 0 ? source.read(n) : QByteArray());
}
