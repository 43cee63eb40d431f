// Decoding pictures within the size limit.

#include "../encoded_picture.h"
#include "uPictureDecode.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Builds a picture that is cheap to make but too large to decode. At one bit a pixel it takes
// about 12.5 million bytes, well under 256 MB, so its refusal shows that the limit does not count
// the stored depth; at 32 bits a pixel it would take 400 million.
QByteArray HugeMonoPng() {
    QImage huge(10000, 10000, QImage::Format_Mono);
    huge.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    huge.save(&buffer, "PNG");
    return bytes;
}

TEST(DecodePicture, DecodesByContentAndRefusesWhatItCannotOrMayNot) {
    const struct {
        QByteArray bytes;
        const char *format;
        QSize size;      // of the decoded picture; 0 x 0: refused
        QString failure; // a part of the reason
    } cases[] = {
        {EncodedPicture({40, 30}, "PNG"), "PNG", {40, 30}, {}},
        {EncodedPicture({40, 30}, "JPEG"), nullptr, {40, 30}, {}}, // by content
        {EncodedPicture({1, 1}, "BMP"), nullptr, {1, 1}, {}},
        {"not a picture", "PNG", {0, 0}, QStringLiteral("не распознан")},
        {{}, "PNG", {0, 0}, QStringLiteral("не распознан")},
        {HugeMonoPng(), "PNG", {0, 0}, QStringLiteral("10000×10000 больше предела в 256 МБ")},
    };
    for (const auto &c : cases) {
        const RDecodedPicture decoded = DecodePicture(c.bytes, c.format);
        // A null QImage has the size 0 x 0, so this one check covers both decoded and refused
        // pictures.
        EXPECT_EQ(decoded.Image.size(), c.size);
        if (c.failure.isEmpty()) {
            // A decoded picture must leave no reason behind, since a reason stands for a refusal.
            EXPECT_TRUE(decoded.Failure.isEmpty()) << decoded.Failure.toStdString();
        } else {
            EXPECT_TRUE(decoded.Failure.contains(c.failure)) << decoded.Failure.toStdString();
        }
    }
}

// Smooth scaling of 8-bit grey and indexed pictures is 10-15 times slower
// than of 32-bit ones.
TEST(FastScalingImage, EveryPictureScalesAs32Bits) {
    // Formats without transparency end as RGB32. ARGB32 has an alpha channel to keep, so it
    // becomes the premultiplied 32-bit format instead.
    const struct {
        QImage::Format from;
        QImage::Format to;
    } cases[] = {
        {QImage::Format_Grayscale8, QImage::Format_RGB32},
        {QImage::Format_Indexed8, QImage::Format_RGB32},
        {QImage::Format_RGB888, QImage::Format_RGB32},
        {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied},
        {QImage::Format_RGB32, QImage::Format_RGB32},
    };
    for (const auto &c : cases) {
        QImage image(8, 8, c.from);
        // The pixels of an indexed picture are positions in its colour table, so index 0 needs an
        // entry before the picture is filled with it.
        if (c.from == QImage::Format_Indexed8) {
            image.setColorTable({qRgb(0, 0, 0)});
        }
        // A new QImage has uninitialised pixels, so they are set before the conversion reads them.
        image.fill(0);
        EXPECT_EQ(FastScalingImage(image).format(), c.to) << c.from;
    }
}

} // namespace
