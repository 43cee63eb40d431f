#pragma once

// The operating-system layer: the only code that knows which system it runs on.
//
// Program paths. Inside the program, paths use "\" between folders, as the
// interface descriptions write them. A full path is one that starts with a
// drive ("C:\..."), or, on systems without drives, with the root "/"
// ("/opt/orvelo\interface.dat"). Functions here take and return program paths
// and turn them into native paths only to touch the disk.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// ---- paths and disk ----

// True for "X:..." and, on systems without drives, for a path starting with "/".
bool IsFullPath(const QString &path);
// Native path -> program path ("\" separators; a leading "/" root is kept).
QString FromNativePath(const QString &path);
// Program path -> native path ("\" becomes the native separator).
QString ToNativePath(const QString &path);

// The native path of the existing file (not folder) that the program path names.
// On a file system that tells letter case apart, a file whose path matches
// ignoring letter case is found when no exact match exists. Relative paths are
// taken from the current folder. Empty when there is no such file.
QString FindDiskFile(const QString &path);
// FindDiskFile(path) is not empty.
bool FileExists(const QString &path);
// Like FindDiskFile, for an existing folder.
QString FindDiskFolder(const QString &path);

// Full program path of the running program file.
QString GetProgramFile();

// ---- registry under the current user ----
//
// Keys are paths with "\" between parts, relative to the current user's root; a
// leading "\" is allowed. Key and value names ignore letter case. On Windows
// this is the real registry (HKEY_CURRENT_USER); elsewhere an INI file
// "registry.ini" in the folder named by the environment variable
// ORVELO_CONFIG_DIR, or by default in "orvelo" under the user's configuration
// folder.

bool RegValueExists(const QString &key, const QString &name);
// The string value, or an empty string when the key or the value is absent.
// Reading never creates the key.
QString RegReadString(const QString &key, const QString &name);
// Writes a string value, creating the key when missing.
void RegWriteString(const QString &key, const QString &name, const QString &value);
// Deletes a value; nothing happens when it is absent.
void RegDeleteValue(const QString &key, const QString &name);

// ---- shell and special folders ----

// The shell folder identifier of the per-user application data folder.
inline constexpr int kAppDataFolder = 0x1A;

// Program path of a special folder without a trailing "\"; empty when the system
// cannot tell or for an identifier other than kAppDataFolder. Elsewhere than on
// Windows the per-user data folder (XDG_DATA_HOME, ~/.local/share).
QString GetSpecialFolder(int folderId);

// The system's Windows folder with a trailing "\". Elsewhere a per-user folder of
// the program ("orvelo" in the per-user data folder), created when missing.
QString GetWindowsFolder();

// Hands a file to the shell with a verb ("open" or "edit"), a parameter text
// and a working folder (none when empty). A program file is started with the
// parameters (split as a command line, never through a command interpreter);
// any other file goes to the program the desktop associates with its type,
// followed by the parameters, or without an association (and for a URL) to
// the desktop's opener alone. The outcome is not checked.
void ShellOpen(const QString &file, const QString &params, const QString &verb,
               const QString &workingFolder = QString());

// Drive kinds of GetDriveKind.
enum TDriveKind {
    dkUnknown = -1, // the system cannot tell, or there is no such drive
    dkFixed = 0,
    dkCdRom = 1,
    dkRemovable = 2,
    dkNetwork = 3,
    dkRamDisk = 4,
};

// Kind of the drive a program path lies on: on Windows the drive of its first
// character (a letter alone will do); elsewhere the mount holding the path.
int GetDriveKind(const QString &drive);
// Kind for a mount's file system type ("iso9660" -> dkCdRom, "tmpfs" ->
// dkRamDisk, "nfs" -> dkNetwork, ...); dkFixed for any other type.
int DriveKindOfFileSystem(const QByteArray &type);

// Registry key and values that record the desktop wallpaper.
inline constexpr char kDesktopKey[] = "Control Panel\\Desktop";

// Writes "Wallpaper" = file and "TileWallpaper" = "1" or "0" under kDesktopKey,
// then makes the desktop show it: through the system on Windows, through the
// desktop's own setting where one is known (GNOME), and nothing more elsewhere.
// False when the desktop was not told or did not take it.
bool SetWallpaper(const QString &file, bool tile);

// Appends folder + name for every entry of the folder that matches the mask and
// is not a folder, in the order the system lists them. The mask defaults to
// "*.*" (every file) and ignores letter case. False when the folder cannot be
// listed (nothing added).
bool ListFiles(const QString &folder, const QString &mask, QStringList &list);

// The picture compressed as JPEG at a quality of 0 to 100; empty for a null
// picture.
QByteArray BitmapToJpeg(const QImage &bitmap, int quality);
