/*
 * Asks where to save, writes bytes or encoded pictures, and sets the wallpaper from a saved BMP.
 * Both writers fill a QSaveFile and commit it last, so an earlier return leaves a file already
 * there as it was. The chooser is one object shared by the whole process.
 */
#include "skPictureFiles.h"

#include "platform.h"
#include "uUtils.h"

#include <QFileDialog>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace {

TSaveChooser &Chooser() {
    static TSaveChooser chooser;
    return chooser;
}

// "*.jpg|*.jpg|*.*|*.*" as the dialog's "*.jpg (*.jpg);;*.* (*.*)".
QString DialogFilter(const QString &filter) {
    // The parts are taken in pairs, so a last description without a mask is dropped: "a|b|c" gives
    // just "a (b)".
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        entries.append(parts[i] + QStringLiteral(" (") + parts[i + 1] + u')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString PlatformSaveDialog(QWidget *owner, const QString &filter, const QString &defaultSuffix,
                           const QString &proposed) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(DialogFilter(filter));
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(proposed);
    // Cancelling gives an empty string, which callers must check before saving.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

void SetSaveChooser(TSaveChooser chooser) {
    Chooser() = std::move(chooser);
}

QString ChooseSaveFile(QWidget *owner, const QString &filter, const QString &defaultSuffix,
                       const QString &proposed) {
    return Chooser() ? Chooser()(owner, filter, defaultSuffix, proposed)
                     : PlatformSaveDialog(owner, filter, defaultSuffix, proposed);
}

bool SaveBytes(const QString &file, const QByteArray &bytes, QString &error) {
    QSaveFile out(ToNativePath(file));
    // A short write counts as a failure too, and commit is reached only after a full one.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        error = out.errorString();
        return false;
    }
    return true;
}

// QImage::save says only that it failed; the writer says why.
bool SaveImage(const QString &file, const QImage &image, const char *format, int quality,
               QString &error) {
    QSaveFile out(ToNativePath(file));
    if (!out.open(QIODevice::WriteOnly)) {
        error = out.errorString();
        return false;
    }
    QImageWriter writer(&out, format);
    writer.setQuality(quality);
    // Encoding errors are known to the writer, file errors to the QSaveFile, so each step reads
    // its own error text.
    if (!writer.write(image)) {
        error = writer.errorString();
        return false;
    }
    if (!out.commit()) {
        error = out.errorString();
        return false;
    }
    return true;
}

QString MakeWallpaperFrom(const QImage &image, const QString &fileName) {
    const QString file = GetWindowsFolder() + fileName;
    QString error;
    if (!SaveImage(file, image, "BMP", -1, error)) {
        // Both values go into one arg call, so a "%2" inside the path is not taken for a
        // placeholder.
        return QStringLiteral("Рисунок не сохранён в %1: %2").arg(ToNativePath(file), error);
    }
    // The BMP must be on the disk before this call, and it stays there when the desktop refuses
    // it.
    if (SetWallpaper(file, false)) {
        return QStringLiteral("Рисунок сделан обоями рабочего стола.");
    }
    return QStringLiteral("Рабочий стол не даёт сменить обои. Рисунок сохранён в %1.")
        .arg(ToNativePath(file));
}
