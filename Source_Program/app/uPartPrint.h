#pragma once

// The part print's page: the template "data\hablon_print.htm" with the
// assembly's name, its picture (the marks' labels written on it, saved as
// "temp.bmp" in the per-user data folder) and its parts list as a table.
// Widget-free: the main window hands in what it shows.

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

struct RPrintMark {
    QRect Bounds;  // on the picture
    QString Label; // the mark's hint
};

// What the main window shows of an assembly.
struct RPartPrintContent {
    QString Name;
    QImage Picture; // none: the page has no picture
    QList<RPrintMark> Marks;
    QStringList Captions;    // the parts list's column captions
    QList<QStringList> Rows; // one text per column
};

// The picture with each mark's label written at the mark, in the picture's
// default font: at left + 2, top + 2 + (mark width - text width) / 2.
QImage LabelPicture(const QImage &picture, const QList<RPrintMark> &marks);

// Replaces every "%name%", "%jpg%" and "%table%" (any letter case).
QString FillPrintTemplate(const QString &text, const QString &name, const QString &picturePath,
                          const QString &table);

// The parts list as the generated table: the captions, then the rows, at
// the table's natural height.
QString PartsTableHtml(const QStringList &captions, const QList<QStringList> &rows);

// The program path of the picture file every print writes over.
QString PrintPicturePath();

// The page's HTML from the template member (an empty page when it is
// missing). The labelled picture is written to PrintPicturePath first; a
// page without a picture gets an empty "%jpg%".
QString MakePartPrintPage(const QString &templateName, const RPartPrintContent &content);
