#pragma once

// What platform.cpp needs from the per-system sources (platform_posix.cpp,
// platform_windows.cpp). Private to the platform library.

#include <QSettings>
#include <QString>

#include <memory>

// Walks the native path one part at a time and, where a part does not exist
// exactly, takes the first entry of its folder whose name matches ignoring
// letter case. Empty when some part matches nothing, and always where the file
// systems ignore letter case themselves.
QString ResolveIgnoringCase(const QString &native);

// The registry key opened for reading and writing; a write creates it.
std::unique_ptr<QSettings> OpenRegistryKey(const QString &key);
// A value name as the key stores it.
QString RegistryValueName(const QString &name);
// Makes the desktop show the wallpaper recorded under kDesktopKey; false when
// the desktop has no setting this knows or did not take it.
bool ApplyWallpaper(const QString &file, bool tile);
