/*
 * Loads a document's pictures and style sheets by program name and adjusts the document for paged
 * output. PreparePrintDocument changes table formats and picture sizes without needing a layout,
 * whereas KeepRowsWhole measures rows in the finished layout and so needs the page size set first.
 * Both walk the tables through the same recursive search. Row moving goes from top to bottom,
 * because padding one row shifts all that follows it.
 */
#include "uPrintDocument.h"

#include "gPack.h"
#include "platform.h"
#include "skUtils.h"
#include "uUtils.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// The largest share of the page height a picture may take.
constexpr double kPictureHeightShare = 0.95;

// A full path is tried on disk first; when that file does not open, the name still goes through
// the resource lookup. The result is empty when neither has it.
QByteArray ReadResource(const QString &name) {
    if (IsFullPath(name)) {
        QFile file(FindDiskFile(name));
        if (file.open(QIODevice::ReadOnly)) {
            return file.readAll();
        }
    }
    if (!ResourceExists(name)) {
        return {};
    }
    return OpenMember(name)->data();
}

// Lists each table before the ones nested in it, so tables inside cells or other frames are
// handled too.
QList<QTextTable *> Tables(QTextFrame *frame) {
    QList<QTextTable *> tables;
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            tables.append(table);
        }
        tables.append(Tables(child));
    }
    return tables;
}

void FixTable(QTextTable *table) {
    QTextTableFormat format = table->format();
    // A default QTextLength means variable height, so the rows decide how tall the table gets.
    format.setHeight(QTextLength());
    // A table of one row has no body under it for which a header could be repeated.
    if (table->rows() > 1) {
        format.setHeaderRowCount(1);
    }
    table->setFormat(format);
}

// The size the picture is drawn at: as written, else its own size.
QSizeF DrawnSize(const QTextImageFormat &format, const QTextDocument &document) {
    const QImage image =
        document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    QSizeF size(format.width(), format.height());
    if (size.width() <= 0 && size.height() <= 0) {
        return image.size();
    }
    // A missing side follows the image's proportions: a 400 by 200 image with only a height of 100
    // given gets the width 100 * 400 / 200 = 200.
    if (size.width() <= 0 && image.height() > 0) {
        size.setWidth(size.height() * image.width() / image.height());
    }
    if (size.height() <= 0 && image.width() > 0) {
        size.setHeight(size.width() * image.height() / image.width());
    }
    return size;
}

void FitPicture(QTextCursor &cursor, const QTextImageFormat &format, const QSizeF &page) {
    const QSizeF drawn = DrawnSize(format, *cursor.document());
    // Reached, for example, when the image could not be loaded and no size is written: there is
    // nothing to shrink.
    if (drawn.isEmpty()) {
        return;
    }
    const QSizeF limit(page.width(), page.height() * kPictureHeightShare);
    if (drawn.width() <= limit.width() && drawn.height() <= limit.height()) {
        return;
    }
    // On a page of 700 by 1000 the limit is 700 by 950, so a picture of 1400 by 1000 becomes 700
    // by 500.
    const QSizeF fitted = drawn.scaled(limit, Qt::KeepAspectRatio);
    QTextImageFormat smaller = format;
    // Rounding down keeps both sides within the limit.
    smaller.setWidth(std::floor(fitted.width()));
    smaller.setHeight(std::floor(fitted.height()));
    cursor.setCharFormat(smaller);
}

void FitPictures(QTextDocument &document, const QSizeF &page) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat()) {
                continue;
            }
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            // The whole fragment is selected so that setCharFormat replaces the format of the
            // image itself, not just the one for text inserted at the cursor.
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            FitPicture(cursor, format.toImageFormat(), page);
        }
    }
}

// The vertical extent of a row: from the top of its highest cell text to the
// bottom of its lowest, in document units.
struct RRowExtent {
    double Top = 0;
    double Bottom = 0;
};

RRowExtent RowExtent(QTextTable *table, int row) {
    QAbstractTextDocumentLayout *layout = table->document()->documentLayout();
    // Starts inverted: a row that has no cell of its own keeps Bottom below Top, which
    // FirstSplitRow takes as nothing to measure.
    RRowExtent extent{1e300, -1e300};
    for (int col = 0; col < table->columns(); ++col) {
        const QTextTableCell cell = table->cellAt(row, col);
        if (cell.row() != row) {
            continue; // covered by a cell spanning from a row above
        }
        // Only the first and last block of a cell are measured. Asking for them also brings the
        // layout up to date, so positions read after a PadRow include its shift.
        const QRectF first = layout->blockBoundingRect(cell.firstCursorPosition().block());
        const QRectF last = layout->blockBoundingRect(cell.lastCursorPosition().block());
        extent.Top = std::min(extent.Top, first.top());
        extent.Bottom = std::max(extent.Bottom, last.bottom());
    }
    return extent;
}

void PadRow(QTextTable *table, int row, double padding) {
    for (int col = 0; col < table->columns(); ++col) {
        QTextTableCell cell = table->cellAt(row, col);
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        // Added to the padding already there, so a cell keeps its own spacing below the shift.
        format.setTopPadding(format.topPadding() + padding);
        cell.setFormat(format);
    }
}

// The first row from `from` on that a page end cuts; -1 when none.
int FirstSplitRow(QTextTable *table, int from, double pageHeight, double *cut) {
    for (int row = from; row < table->rows(); ++row) {
        const RRowExtent extent = RowExtent(table, row);
        if (extent.Bottom <= extent.Top) {
            continue;
        }
        // The end of the page on which the row starts: with a page height of 1000, a row from 1950
        // to 2020 gives (1 + 1) * 1000 = 2000. It is cut there, and a padding of 50 brings its
        // text to the next page.
        const double end = (std::floor(extent.Top / pageHeight) + 1) * pageHeight;
        // A row as tall as a page or taller would be cut wherever it started, so it is left alone.
        if (extent.Bottom > end && extent.Bottom - extent.Top < pageHeight) {
            *cut = end - extent.Top;
            return row;
        }
    }
    return -1;
}

} // namespace

TPrintDocument::TPrintDocument(QObject *parent) : QTextDocument(parent) {}

QString TPrintDocument::ResourceName(const QUrl &url) {
    // A scheme of one letter is a drive: scheme "c" with the decoded path "\x\y.bmp" gives
    // "C:\x\y.bmp".
    if (url.scheme().size() == 1) {
        return url.scheme().toUpper() + u':' + url.path(QUrl::FullyDecoded);
    }
    if (url.isLocalFile()) {
        return FromNativePath(url.toLocalFile());
    }
    if (url.scheme().isEmpty()) {
        return url.path(QUrl::FullyDecoded);
    }
    return url.toString();
}

QVariant TPrintDocument::loadResource(int type, const QUrl &name) {
    // A data URL carries its content in itself, so there is no name to look up and Qt decodes it.
    if (name.scheme() == u"data") {
        return QTextDocument::loadResource(type, name);
    }
    const QByteArray bytes = ReadResource(ResourceName(name));
    if (type == QTextDocument::ImageResource) {
        return QImage::fromData(bytes);
    }
    if (type == QTextDocument::StyleSheetResource) {
        return QString::fromUtf8(bytes);
    }
    return bytes;
}

void PreparePrintDocument(QTextDocument &document, const QSizeF &page) {
    for (QTextTable *table : Tables(document.rootFrame())) {
        FixTable(table);
    }
    FitPictures(document, page);
}

int KeepRowsWhole(QTextDocument &document) {
    const double pageHeight = document.pageSize().height();
    // Without a positive page height there are no page ends to measure against.
    if (pageHeight <= 0) {
        return 0;
    }
    int moved = 0;
    for (QTextTable *table : Tables(document.rootFrame())) {
        double cut = 0;
        // Row 0 is the repeated header and is never moved; starting at 1 also lets the loop below
        // end on the -1 of a fruitless search.
        int row = FirstSplitRow(table, 1, pageHeight, &cut);
        while (row > 0) {
            PadRow(table, row, cut);
            ++moved;
            // The search goes on below the moved row, so no row is picked twice and the loop ends
            // even if a row is still cut after its padding.
            row = FirstSplitRow(table, row + 1, pageHeight, &cut);
        }
    }
    return moved;
}
