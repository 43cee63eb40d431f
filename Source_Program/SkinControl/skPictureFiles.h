#pragma once

// Saving pictures the user asked for, and making one the desktop wallpaper.
// Files are written whole or not at all (through QSaveFile), and every
// failure comes back with its reason so that the user can be told.

#include <QByteArray>
#include <QString>

#include <functional>

class QImage;
class QWidget;

// Asks for the file to save to; empty when the user cancels. Tests replace
// it, since the platform's dialog would wait for a user.
using TSaveChooser = std::function<QString(QWidget *owner, const QString &filter,
                                           const QString &defaultSuffix, const QString &proposed)>;
// An empty chooser restores the platform's save dialog.
void SetSaveChooser(TSaveChooser chooser);
// The save dialog with a filter of "mask|mask|..." pairs as descriptions
// write them ("*.jpg|*.jpg|*.*|*.*") and a suffix without its dot.
QString ChooseSaveFile(QWidget *owner, const QString &filter, const QString &defaultSuffix,
                       const QString &proposed);

// The bytes as the file; false with the reason when it cannot be written.
bool SaveBytes(const QString &file, const QByteArray &bytes, QString &error);
// The picture encoded in the format ("JPG", "BMP", "PNG") at the quality
// (-1: the format's default) as the file.
bool SaveImage(const QString &file, const QImage &image, const char *format, int quality,
               QString &error);

// Saves the picture as a BMP file of that name in the Windows folder and
// makes it the desktop wallpaper, not tiled. The text to tell the user:
// that it took, or, where the desktop cannot be told, where the picture
// was saved; or why it could not be saved.
QString MakeWallpaperFrom(const QImage &image, const QString &fileName);
