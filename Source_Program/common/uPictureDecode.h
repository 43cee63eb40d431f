#pragma once

// Decoding pictures from memory within a size limit. Qt refuses pictures
// past its own allocation limit without a word; here the caller gets the
// reason, so that it can say why a picture is not shown.

#include <QImage>
#include <QSize>
#include <QString>

class QByteArray;

// The most a decoded picture may take in memory: 256 MB, which is a
// 8192 x 8192 picture at 32 bits a pixel.
inline constexpr qint64 kMaxDecodedPictureBytes = 256LL * 1024 * 1024;

struct RDecodedPicture {
    QImage Image;    // null when the picture could not be decoded
    QSize Size;      // the size the file gives; empty when it gives none
    QString Failure; // why Image is null; empty when it is not
};

// The bytes decoded as the format ("PNG", "JPEG", "BMP"; empty: by content).
// A picture whose decoded size would pass kMaxDecodedPictureBytes is refused
// before anything is allocated for it.
RDecodedPicture DecodePicture(const QByteArray &bytes, const char *format);

// The picture in a format that scales fast: 8-bit grey and indexed pictures
// scale 10-15 times slower than 32-bit ones.
QImage FastScalingImage(const QImage &image);
