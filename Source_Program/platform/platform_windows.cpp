// The operating-system layer on Windows: the real registry and shell.

#include "platform.h"
#include "platform_system.h"

#include <QDir>
#include <QSettings>

#include <iterator>
#include <memory>
#include <string>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

namespace {

// The pointer leads into the string's own storage, so it is valid only while that string lives
// unchanged. The cast holds because wchar_t is 16 bits wide on Windows.
const wchar_t *Wide(const QString &text) {
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

QString FromWide(const wchar_t *text) {
    return QString::fromWCharArray(text);
}

} // namespace

// ---- paths ----

bool IsFullPath(const QString &path) {
    return path.size() >= 2 && path[1] == u':';
}

QString FromNativePath(const QString &path) {
    QString result = path;
    result.replace(u'/', u'\\');
    return result;
}

// Native and program paths share the "\" separator here, so both directions do the same work.
QString ToNativePath(const QString &path) {
    return FromNativePath(path);
}

QString GetProgramFile() {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    // A result equal to the buffer size means the path was cut short; an empty string is returned
    // rather than a truncated path.
    return n > 0 && n < std::size(buffer) ? QString::fromWCharArray(buffer, int(n)) : QString();
}

QString ResolveIgnoringCase(const QString &native) {
    Q_UNUSED(native); // Windows file systems ignore letter case themselves
    return QString();
}

// ---- registry ----

std::unique_ptr<QSettings> OpenRegistryKey(const QString &key) {
    QString path = key;
    path.replace(u'/', u'\\');
    // The root prefix below already ends in "\", so leading ones are dropped: "\Software\X" opens
    // "HKEY_CURRENT_USER\Software\X".
    while (path.startsWith(u'\\')) {
        path.remove(0, 1);
    }
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\") + path,
                                       QSettings::NativeFormat);
}

QString RegistryValueName(const QString &name) {
    return name; // the registry itself ignores letter case
}

// ---- shell and special folders ----

QString GetSpecialFolder(int folderId) {
    wchar_t buffer[MAX_PATH];
    if (SHGetFolderPathW(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK) {
        return QString();
    }
    return FromWide(buffer);
}

QString GetWindowsFolder() {
    wchar_t buffer[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(buffer, MAX_PATH);
    // When the buffer is too small, the call returns the size it needs instead of filling it, so a
    // large count is a failure just as zero is.
    if (n == 0 || n >= MAX_PATH) {
        return QString();
    }
    const QString folder = FromWide(buffer);
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

void ShellOpen(const QString &file, const QString &params, const QString &verb,
               const QString &workingFolder) {
    // Empty parameters and an empty working folder are passed as null, which the shell takes as
    // not given.
    ShellExecuteW(nullptr, Wide(verb), Wide(file), params.isEmpty() ? nullptr : Wide(params),
                  workingFolder.isEmpty() ? nullptr : Wide(workingFolder), SW_SHOWNORMAL);
}

int GetDriveKind(const QString &drive) {
    if (drive.isEmpty()) {
        return dkUnknown;
    }
    // Only the first character counts, so "D:\Films\a.avi" and "D" both ask about "D:\".
    const QString root = drive.left(1) + QStringLiteral(":\\");
    switch (GetDriveTypeW(Wide(root))) {
    case DRIVE_FIXED:
        return dkFixed;
    case DRIVE_CDROM:
        return dkCdRom;
    case DRIVE_REMOVABLE:
        return dkRemovable;
    case DRIVE_REMOTE:
        return dkNetwork;
    case DRIVE_RAMDISK:
        return dkRamDisk;
    // Covers both answers that name no kind: a type the system cannot determine and a root that
    // does not exist.
    default:
        return dkUnknown;
    }
}

bool ApplyWallpaper(const QString &file, bool tile) {
    Q_UNUSED(tile); // recorded as "TileWallpaper", which the system reads itself
    // The system call takes a non-const pointer, so it gets a writable copy, which lives until the
    // call returns.
    std::wstring path = file.toStdWString();
    // The flags store the choice in the user's profile and tell running programs that the setting
    // changed.
    return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(),
                                 SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE) != FALSE;
}
