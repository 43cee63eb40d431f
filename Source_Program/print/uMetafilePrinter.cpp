/*
 * Turns a text document into recorded sheet pictures and replays them on other painters. Render
 * clones the document, prepares and lays out the clone, moves split rows, and records page by page
 * through RecordPage. The pictures go into the member list only when the last one is done, so a
 * stopped run leaves it empty. PrintPages and PaintPage draw from that list; they measure the
 * sheet by the current layout, so a changed layout calls for a new Render first.
 */
#include "uMetafilePrinter.h"

#include "uPrintDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

namespace {

constexpr int kSheetDpi = 96;

// Qt lays a document out in one call when asked for its page count; laid
// out table by table instead, a large grid lets the progress see a cancel
// (and the status window repaint) between its tables.
bool LayOutInSteps(QTextDocument &document, const TPrintProgress &progress) {
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        // Asking for the rectangle of the block right after the frame forces Qt to lay the
        // document out that far, and no further than needed.
        layout->blockBoundingRect(document.findBlock(frame->lastPosition() + 1));
        if (progress && progress(0)) {
            return false;
        }
    }
    return true;
}

} // namespace

TMetafilePrinter::TMetafilePrinter()
    : layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
             QPageLayout::Millimeter) {}

void TMetafilePrinter::SetOrientation(QPageLayout::Orientation orientation) {
    layout.setOrientation(orientation);
}

QSizeF TMetafilePrinter::SheetSize() const {
    return layout.fullRectPixels(kSheetDpi).size();
}

QRectF TMetafilePrinter::BodyRect() const {
    return layout.paintRectPixels(kSheetDpi);
}

// The copy's parent is the document, whose loadResource (or its parent's)
// Qt asks for every picture the copy needs; the copy is gone before this
// returns.
bool TMetafilePrinter::Render(const QTextDocument &document, const TPrintProgress &progress) {
    pages.clear();
    if (progress && progress(0)) {
        return false;
    }
    const std::unique_ptr<QTextDocument> copy(
        document.clone(const_cast<QTextDocument *>(&document)));
    // The clone is laid out on a page PrintScale times the body and shrunk again while recording:
    // at a scale of 2, a body of 600 by 900 gives a layout page of 1200 by 1800, drawn at half
    // size.
    const QSizeF docPage = BodyRect().size() * PrintScale;
    copy->setDocumentMargin(0);
    PreparePrintDocument(*copy, docPage); // before any layout: each fix would lay it out again
    copy->setPageSize(docPage);
    if (!LayOutInSteps(*copy, progress)) {
        return false;
    }
    // Comes before pageCount, because a row pushed to the next page can add a page at the end.
    KeepRowsWhole(*copy);
    const int count = copy->pageCount();
    QList<QPicture> recorded;
    for (int i = 0; i < count; ++i) {
        if (progress && progress(i + 1)) {
            return false;
        }
        recorded.append(RecordPage(*copy, i, docPage));
    }
    pages = recorded;
    return true;
}

QPicture TMetafilePrinter::RecordPage(const QTextDocument &document, int i,
                                      const QSizeF &docPage) const {
    QPicture picture;
    const QSizeF sheet = SheetSize();
    {
        // The inner scope ends the painter, and with it the recording, before the picture is given
        // its bounds and returned.
        QPainter painter(&picture);
        painter.save();
        painter.translate(BodyRect().topLeft());
        painter.scale(1.0 / PrintScale, 1.0 / PrintScale);
        // Page i is a band of one tall layout: with a page height of 1000, index 2 covers 2000 to
        // 3000, and the translation brings 2000 to the top of the body.
        const QRectF clip(0, i * docPage.height(), docPage.width(), docPage.height());
        painter.translate(0, -clip.top());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        // Runs after restore, so the header is neither scaled by PrintScale nor clipped to the
        // body and can draw in the margins.
        if (PageHeader) {
            PageHeader(painter, i + 1, sheet);
        }
    }
    picture.setBoundingRect(QRect(QPoint(0, 0), sheet.toSize()));
    return picture;
}

bool TMetafilePrinter::PrintPages(QPagedPaintDevice &device, const QList<int> &indexes,
                                  const TPrintProgress &progress) const {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    bool first = true;
    for (const int i : indexes) {
        if (i < 0 || i >= PageCount()) {
            continue;
        }
        if (progress && progress(i + 1)) {
            painter.end();
            return false;
        }
        // The painter already stands on a fresh first page; calling newPage before the first drawn
        // page would put out a blank sheet. Skipped indexes do not count as drawn.
        if (!first) {
            device.newPage();
        }
        first = false;
        PaintPage(
            painter, i,
            QRectF(QPointF(0, 0), device.pageLayout().fullRectPixels(device.logicalDpiX()).size()));
    }
    return painter.end();
}

void TMetafilePrinter::PaintPage(QPainter &painter, int i, const QRectF &target) const {
    if (i < 0 || i >= PageCount()) {
        return;
    }
    // drawPicture scales 96 dpi to the device's resolution by itself.
    const QSizeF sheet = SheetSize();
    const QPaintDevice *device = painter.device();
    const double dpiX = device->logicalDpiX() / double(kSheetDpi);
    const double dpiY = device->logicalDpiY() / double(kSheetDpi);
    painter.save();
    painter.translate(target.topLeft());
    // Dividing by the dpi ratio takes back the scaling drawPicture adds: on a 960-dpi device the
    // ratio is 10, so a sheet 800 wide on a target 8000 wide gets 8000 / 800 / 10 = 1.
    painter.scale(target.width() / sheet.width() / dpiX, target.height() / sheet.height() / dpiY);
    painter.drawPicture(0, 0, pages.at(i));
    painter.restore();
}
