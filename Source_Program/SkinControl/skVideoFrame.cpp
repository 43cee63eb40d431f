#include "skVideoFrame.h"

#include <QVideoFrame>

#include <algorithm>

namespace {

// One plane of a mapped frame.
struct RPlane {
    const uchar *bits;
    int stride;
};

// ITU-R BT.601, limited range: the colours of standard-definition video.
QRgb YuvToRgb(int y, int u, int v) {
    const int c = (y - 16) * 298;
    const int d = u - 128;
    const int e = v - 128;
    const int r = (c + 409 * e + 128) >> 8;
    const int g = (c - 100 * d - 208 * e + 128) >> 8;
    const int b = (c + 516 * d + 128) >> 8;
    return qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

// Chroma at half resolution in both directions: separate U and V planes
// (step 1) or one interleaved UV plane (step 2, V one byte after U).
QImage ConvertYuv420(int width, int height, RPlane luma, RPlane u, RPlane v, int step) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(row));
        const uchar *yLine = luma.bits + row * luma.stride;
        const uchar *uLine = u.bits + (row / 2) * u.stride;
        const uchar *vLine = v.bits + (row / 2) * v.stride;
        for (int col = 0; col < width; ++col) {
            const int half = (col / 2) * step;
            out[col] = YuvToRgb(yLine[col], uLine[half], vLine[half]);
        }
    }
    return image;
}

QImage ConvertMapped(const QVideoFrame &frame) {
    const int width = frame.width();
    const int height = frame.height();
    const auto plane = [&frame](int index) {
        return RPlane{frame.bits(index), frame.bytesPerLine(index)};
    };
    switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P:
        return ConvertYuv420(width, height, plane(0), plane(1), plane(2), 1);
    case QVideoFrameFormat::Format_YV12:
        return ConvertYuv420(width, height, plane(0), plane(2), plane(1), 1);
    case QVideoFrameFormat::Format_NV12: {
        const RPlane uv = plane(1);
        return ConvertYuv420(width, height, plane(0), uv, {uv.bits + 1, uv.stride}, 2);
    }
    default:
        return {};
    }
}

} // namespace

QImage VideoFrameToImage(const QVideoFrame &frame) {
    if (!frame.isValid()) {
        return {};
    }
    QVideoFrame mapped = frame; // shares the data; mapping needs a non-const frame
    QImage image;
    if (mapped.map(QVideoFrame::ReadOnly)) {
        image = ConvertMapped(mapped);
        mapped.unmap();
    }
    return image.isNull() ? frame.toImage().convertToFormat(QImage::Format_RGB32) : image;
}
