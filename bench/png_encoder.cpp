/*
 * Encodes grey pixels as the bytes of a PNG file, built up in memory in one string. Header fields
 * and image rows are prepared first, the rows are compressed into one zlib stream, and each part
 * is then wrapped as a chunk behind the file signature. Bad sizes and a failed compression are
 * reported by exceptions.
 */
#include "png_encoder.h"

#include <stdexcept>

#include <zlib.h>

namespace bench {

namespace {

void appendBigEndian(std::string &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>(v >> shift));
    }
}

// Length, type, data and the CRC over type and data.
void appendChunk(std::string &out, const char type[5], const std::string &data) {
    // The length counts the data alone, without the four type letters, while the CRC below covers
    // both.
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    appendBigEndian(out,
                    static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(body.data()),
                                                static_cast<uInt>(body.size()))));
}

std::string zlibStream(const std::string &raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    // On entry size is the room in out, the worst case from compressBound; on return it is the
    // length really written, to which out is then cut.
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                  reinterpret_cast<const Bytef *>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot compress the image rows");
    }
    out.resize(size);
    return out;
}

} // namespace

std::string encodeGreyPng(uint32_t width, uint32_t height, const std::vector<uint8_t> &pixels) {
    // The product is taken in size_t, since two 32-bit sides could wrap round and match a wrong
    // pixel count.
    if (width == 0 || height == 0 || pixels.size() != static_cast<size_t>(width) * height) {
        throw std::invalid_argument("image size does not match its pixels");
    }
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x00\x00\x00\x00", 5); // depth 8, greyscale, deflate, no interlace

    // Every row starts with filter type 0 (none).
    std::string rows;
    rows.reserve(pixels.size() + height);
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back('\0');
        rows.append(reinterpret_cast<const char *>(pixels.data()) + static_cast<size_t>(y) * width,
                    width);
    }

    std::string png("\x89PNG\r\n\x1A\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlibStream(rows));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace bench
