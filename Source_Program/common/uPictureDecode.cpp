/*
 * Decodes a picture in two steps: the size in its header is checked against the limit first, and
 * only then are the pixels read. Either failure leaves a null Image and a reason in Failure.
 */
#include "uPictureDecode.h"

#include <QBuffer>
#include <QImageReader>

RDecodedPicture DecodePicture(const QByteArray &bytes, const char *format) {
    RDecodedPicture decoded;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The reader takes its limit in megabytes, here 256.
    reader.setAllocationLimit(static_cast<int>(kMaxDecodedPictureBytes / (1024 * 1024)));
    decoded.Size = reader.size();
    // Counted in 64 bits at 4 bytes a pixel. 8192 x 8192 comes to exactly the limit and passes.
    const qint64 pixels = qint64(decoded.Size.width()) * decoded.Size.height();
    if (decoded.Size.isValid() && pixels * 4 > kMaxDecodedPictureBytes) {
        decoded.Failure = QStringLiteral("рисунок %1×%2 больше предела в %3 МБ")
                              .arg(decoded.Size.width())
                              .arg(decoded.Size.height())
                              .arg(kMaxDecodedPictureBytes / (1024 * 1024));
        return decoded;
    }
    if (!reader.read(&decoded.Image)) {
        // Drops whatever a failed read left behind, so that Image is null whenever Failure is set.
        decoded.Image = QImage();
        decoded.Failure = QStringLiteral("рисунок не распознан (%1)").arg(reader.errorString());
        return decoded;
    }
    decoded.Size = decoded.Image.size();
    return decoded;
}

QImage FastScalingImage(const QImage &image) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image;
    default:
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    }
}
