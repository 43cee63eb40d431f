#pragma once

// The metafile printer: a document paged for the sheet, each page recorded
// as a picture of the whole sheet in 96-dpi units (margins included), which
// the preview paints at any zoom and a printer or a PDF file replays as one
// job.

#include <QList>
#include <QPageLayout>
#include <QPicture>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// Called with 0 when formatting starts and with each page number (from 1)
// as the page is produced; returns true to stop the job.
using TPrintProgress = std::function<bool(int page)>;
// Draws on a recorded page, in sheet units (96 dpi, origin at the sheet's
// top-left corner), after its content; page counts from 1.
using TPageHeader = std::function<void(QPainter &painter, int page, const QSizeF &sheet)>;

class TMetafilePrinter final {
public:
    // A4 portrait with 20 mm margins: without margins (a PDF file, a full
    // page) a page header would land on the content.
    TMetafilePrinter();

    // The printed content is drawn at 100 / PrintScale per cent of its size.
    double PrintScale = 1.0;
    TPageHeader PageHeader; // none: pages carry their content only

    const QPageLayout &Layout() const { return layout; }
    void SetLayout(const QPageLayout &pageLayout) { layout = pageLayout; }
    QPageLayout::Orientation Orientation() const { return layout.orientation(); }
    // Takes effect at the next Render.
    void SetOrientation(QPageLayout::Orientation orientation);

    // The whole sheet and the printable body in 96-dpi units.
    QSizeF SheetSize() const;
    QRectF BodyRect() const;

    // Pages a copy of the document (the document's own layout stays as it
    // was; the copy asks the document for its pictures) and records every
    // page. False when the progress stopped it; the pages are then none.
    bool Render(const QTextDocument &document, const TPrintProgress &progress);
    int PageCount() const { return int(pages.size()); }
    // The picture of page i (from 0); valid until the next Render.
    const QPicture &Page(int i) const { return pages.at(i); }

    // Draws the pages (indexes from 0; others are skipped) on the device,
    // which must already be set to this layout, one page after another: one
    // job. False when the painter could not start or the progress stopped
    // it.
    bool PrintPages(QPagedPaintDevice &device, const QList<int> &indexes,
                    const TPrintProgress &progress) const;
    // Paints page i scaled into the rectangle (the whole sheet fills it).
    void PaintPage(QPainter &painter, int i, const QRectF &target) const;

private:
    QPicture RecordPage(const QTextDocument &document, int i, const QSizeF &docPage) const;

    QPageLayout layout;
    QList<QPicture> pages;
};
