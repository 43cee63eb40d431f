// The parts of the operating-system layer that Qt makes the same everywhere.

#include "platform.h"
#include "platform_system.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

bool IsWantedEntry(const QFileInfo &info, bool folder) {
    return folder ? info.isDir() : info.isFile();
}

// The path as written is tried first, so an exact match wins over one that differs only in letter
// case. The second kind check is needed because the walk matches files and folders alike: with
// only a folder "Data" on disk, asking for the file "data" must still give an empty result.
QString FindDiskEntry(const QString &path, bool folder) {
    if (path.isEmpty()) {
        return QString();
    }
    const QString native = ToNativePath(path);
    if (IsWantedEntry(QFileInfo(native), folder)) {
        return native;
    }
    const QString resolved = ResolveIgnoringCase(native);
    return !resolved.isEmpty() && IsWantedEntry(QFileInfo(resolved), folder) ? resolved : QString();
}

} // namespace

// ---- paths and disk ----

QString FindDiskFile(const QString &path) {
    return FindDiskEntry(path, false);
}

bool FileExists(const QString &path) {
    return !FindDiskFile(path).isEmpty();
}

QString FindDiskFolder(const QString &path) {
    return FindDiskEntry(path, true);
}

// ---- registry ----

bool RegValueExists(const QString &key, const QString &name) {
    return OpenRegistryKey(key)->contains(RegistryValueName(name));
}

QString RegReadString(const QString &key, const QString &name) {
    return OpenRegistryKey(key)->value(RegistryValueName(name)).toString();
}

void RegWriteString(const QString &key, const QString &name, const QString &value) {
    // The settings object lives only for this statement, and its destructor writes pending changes
    // out, so the next call, which opens the key afresh, sees the new value.
    OpenRegistryKey(key)->setValue(RegistryValueName(name), value);
}

void RegDeleteValue(const QString &key, const QString &name) {
    OpenRegistryKey(key)->remove(RegistryValueName(name));
}

// ---- shell, drives, files, pictures ----

int DriveKindOfFileSystem(const QByteArray &type) {
    static const QByteArrayList cdRom = {"iso9660", "udf", "cd9660", "isofs"};
    static const QByteArrayList ram = {"tmpfs", "ramfs"};
    static const QByteArrayList network = {"nfs",       "nfs4",       "cifs",      "smb3", "smbfs",
                                           "9p",        "fuse.sshfs", "sshfs",     "afs",  "ceph",
                                           "glusterfs", "davfs",      "fuse.davfs"};
    // Types are compared whole and in lower case, so new list entries must be lower case too:
    // "NFS4" becomes "nfs4" and gives dkNetwork, while "ext4" is in no list and ends as dkFixed.
    const QByteArray t = type.toLower();
    if (cdRom.contains(t)) {
        return dkCdRom;
    }
    if (ram.contains(t)) {
        return dkRamDisk;
    }
    if (network.contains(t)) {
        return dkNetwork;
    }
    return dkFixed;
}

bool SetWallpaper(const QString &file, bool tile) {
    // Both values are recorded before the desktop is told, because Windows reads the tiling choice
    // from there itself. They stay recorded even when the result is false.
    RegWriteString(QString::fromLatin1(kDesktopKey), QStringLiteral("Wallpaper"), file);
    RegWriteString(QString::fromLatin1(kDesktopKey), QStringLiteral("TileWallpaper"),
                   tile ? QStringLiteral("1") : QStringLiteral("0"));
    return ApplyWallpaper(file, tile);
}

bool ListFiles(const QString &folder, const QString &mask, QStringList &list) {
    const QString native = FindDiskFolder(folder);
    if (native.isEmpty()) {
        return false;
    }
    QString pattern = mask.isEmpty() ? QStringLiteral("*.*") : mask;
    if (pattern == u"*.*") {
        pattern = QStringLiteral("*"); // "*.*" also means files without a dot
    }
    // Results are built on the folder as the caller wrote it, not on the native path found, so
    // they stay program paths: "C:\Pics" and "a.jpg" give "C:\Pics\a.jpg".
    const QString prefix = folder.endsWith(u'\\') ? folder : folder + u'\\';
    const QStringList names = QDir(native).entryList(
        {pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : names) {
        list.append(prefix + name);
    }
    return true;
}

QByteArray BitmapToJpeg(const QImage &bitmap, int quality) {
    QByteArray bytes;
    if (bitmap.isNull()) {
        return bytes;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt takes a quality of -1 as its own default, so the clamp makes negative values mean 0; 150
    // becomes 100.
    bitmap.save(&buffer, "JPG", qBound(0, quality, 100));
    return bytes;
}
