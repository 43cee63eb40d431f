/*
 * Adjusts a parsed document to the width and height it is shown in. ApplyPercentWidths first
 * collects the pictures with their positions, then looks each one up by name and has ScaleImage
 * rewrite its format.
 */
#include "uHtmlDocument.h"

#include <QImage>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace {

// One picture of the document, found before any format is changed.
struct RPicture {
    int position;
    QTextImageFormat format;
};

void ScaleImage(QTextDocument &document, RPicture picture, int percent, int width) {
    const QImage image =
        document.resource(QTextDocument::ImageResource, QUrl(picture.format.name()))
            .value<QImage>();
    // For a width of 800 and 50 per cent this is 400; a 200 x 100 image then gets a height of 400
    // * 100 / 200 = 200. Without image data the proportions are unknown and only the width is set.
    const int scaled = width * percent / 100;
    picture.format.setWidth(scaled);
    if (!image.isNull()) {
        picture.format.setHeight(double(scaled) * image.height() / image.width());
    }
    QTextCursor cursor(&document);
    // Selects the one object character that stands for the picture, so its neighbours keep their
    // format.
    cursor.setPosition(picture.position);
    cursor.setPosition(picture.position + 1, QTextCursor::KeepAnchor);
    cursor.setCharFormat(picture.format);
}

} // namespace

void ApplyPercentWidths(QTextDocument &document, const QHash<QString, int> &percentWidths,
                        int width) {
    if (percentWidths.isEmpty()) {
        return;
    }
    // Changing a format can split or merge fragments under the iterators, so the walk ends before
    // the first change. Positions stay valid because no text is added or removed.
    QList<RPicture> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat()) {
                // An image fragment holds one object character per picture.
                for (int i = 0; i < fragment.length(); ++i) {
                    pictures.append(
                        {fragment.position() + i, fragment.charFormat().toImageFormat()});
                }
            }
        }
    }
    for (const RPicture &picture : pictures) {
        const int percent = percentWidths.value(picture.format.name());
        if (percent > 0) {
            ScaleImage(document, picture, percent, width);
        }
    }
}

int CentringMargin(int viewHeight, int documentHeight) {
    return documentHeight < viewHeight ? (viewHeight - documentHeight) / 2 : 0;
}
