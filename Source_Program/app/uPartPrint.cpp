/*
 * Makes the HTML page for printing an assembly. MakePartPrintPage loads the template, writes the
 * labelled picture to disk, and puts the name, the picture's path and the parts table in place of
 * the template's marks. The page refers to the picture by path, so the file has to stay until the
 * page is printed.
 */
#include "uPartPrint.h"

#include "gPack.h"
#include "platform.h"
#include "skUtils.h"
#include "uGridHtml.h"
#include "uUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

QImage LabelPicture(const QImage &picture, const QList<RPrintMark> &marks) {
    // The conversion gives a format QPainter can draw on, which indexed images are not, and leaves
    // the caller's picture unmarked.
    QImage labelled = picture.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&labelled);
    const QFontMetrics metrics(painter.font());
    for (const RPrintMark &mark : marks) {
        const int textWidth = metrics.horizontalAdvance(mark.Label);
        const int x = mark.Bounds.left() + 2;
        const int y = mark.Bounds.top() + 2 + (mark.Bounds.width() - textWidth) / 2;
        // drawText expects the baseline, so the ascent is added to make y the top of the text.
        painter.drawText(x, y + metrics.ascent(), mark.Label);
    }
    return labelled;
}

QString FillPrintTemplate(const QString &text, const QString &name, const QString &picturePath,
                          const QString &table) {
    QString page = text;
    page.replace(QStringLiteral("%name%"), name, Qt::CaseInsensitive);
    page.replace(QStringLiteral("%jpg%"), picturePath, Qt::CaseInsensitive);
    // The table goes in last, so a cell text that looks like "%name%" is left as it is.
    page.replace(QStringLiteral("%table%"), table, Qt::CaseInsensitive);
    return page;
}

QString PartsTableHtml(const QStringList &captions, const QList<QStringList> &rows) {
    TGridHtml grid;
    grid.SetSize(int(rows.size()) + 1, int(captions.size()));
    grid.TableHeight = 1;
    for (int j = 0; j < captions.size(); ++j) {
        grid.Row(0)[j] = captions[j];
    }
    for (int i = 0; i < rows.size(); ++i) {
        // Bounded by both counts: a short row leaves its remaining cells unset, and texts beyond
        // the captions are dropped.
        for (int j = 0; j < captions.size() && j < rows[i].size(); ++j) {
            grid.Row(i + 1)[j] = rows[i][j];
        }
    }
    return grid.GetHtmlText();
}

QString PrintPicturePath() {
    return AddTrailingBackslash(GetSpecialFolder(kAppDataFolder)) + QStringLiteral("temp.bmp");
}

QString MakePartPrintPage(const QString &templateName, const RPartPrintContent &content) {
    const QString text = LoadArchiveList(templateName).join(QStringLiteral("\r\n"));
    QString picturePath;
    if (!content.Picture.isNull()) {
        picturePath = PrintPicturePath();
        // The page gets the program path, while the disk calls need the native one.
        const QString file = ToNativePath(picturePath);
        // Saving an image does not create folders, so the folder is made first.
        QDir().mkpath(QFileInfo(file).path());
        LabelPicture(content.Picture, content.Marks).save(file, "BMP");
    }
    return FillPrintTemplate(text, content.Name, picturePath,
                             PartsTableHtml(content.Captions, content.Rows));
}
