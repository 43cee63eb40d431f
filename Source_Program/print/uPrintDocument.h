#pragma once

// The document that is paged for printing, and the fixes it needs before Qt
// lays it out in pages: Qt keeps a table's "height" attribute as a fixed
// frame height (the generated parts table says height="1", which squeezes
// every row onto one page), lets a picture wider than the page widen the
// whole page, repeats no table header unless told, and splits a row of two
// lines across a page end.

#include <QSizeF>
#include <QString>
#include <QTextDocument>

// A document that reads its pictures and style sheets as the program's pages
// do: a full path from disk, any other name from the archive first, then
// from the program folder. A missing picture is an empty image, so that Qt
// does not ask again at every layout.
class TPrintDocument final : public QTextDocument {
    Q_OBJECT
public:
    explicit TPrintDocument(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(TPrintDocument)

    // The resource name as written in the page: Qt reads "C:\x\y.bmp" as a
    // URL of scheme "c" with encoded backslashes.
    static QString ResourceName(const QUrl &url);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// Fixes a laid-out-to-be document for pages of the given size (in document
// units): table heights cleared, the first row of each table repeated as its
// header on every page, pictures shrunk to the page width and to 95 % of its
// height (keeping their shape).
void PreparePrintDocument(QTextDocument &document, const QSizeF &page);

// Moves every table row that would be split by a page end down to the next
// page, by padding its cells at the top (padding the row above instead
// makes Qt split that row's lines). Each moved row costs one relayout.
// Returns how many rows were moved.
int KeepRowsWhole(QTextDocument &document);
