/*
 * Draws a plain white picture in memory and returns the bytes of its encoded form.
 */
#include "encoded_picture.h"

#include <QBuffer>
#include <QImage>

QByteArray EncodedPicture(QSize size, const char *format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
