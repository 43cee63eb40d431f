/*
 * Three gzip libraries sit behind one call, so that they can be compared on the same input.
 * inflateAll makes one growing output block and hands the rest of the input to the chosen decoder,
 * member after member. Each member function appends its bytes to the block and returns the input
 * it consumed, which is where the next member starts. Damaged or truncated data leaves as an
 * exception that names the library.
 */
#include "decoders.h"

#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace bench {
namespace {

// The last member's ISIZE: only a first guess at the size, as it counts
// modulo 2^32 and a damaged file may say anything.
size_t guessedSize(std::string_view packed) {
    uint32_t isize = 0;
    if (packed.size() >= 4) {
        std::memcpy(&isize, packed.data() + packed.size() - 4, 4);
    }
    // For 100,000 packed bytes with an ISIZE of 300,000 the guess is 300,000; with an ISIZE of 0
    // it is 200,000. The floor of 65,536 keeps the capacity above zero, which doubling needs in
    // order to grow.
    return std::max<size_t>({isize, packed.size() * 2, 1 << 16});
}

[[noreturn]] void damaged(const char *decoder) {
    throw std::runtime_error(std::string(decoder) + ": damaged or truncated gzip member");
}

// Inflated bytes, in a block that grows without being zeroed first, as the
// engine's own buffer.
class Output {
public:
    explicit Output(size_t capacity)
        : data_(static_cast<uint8_t *>(std::malloc(capacity))), cap_(capacity) {
        if (data_ == nullptr) {
            throw std::bad_alloc();
        }
    }
    ~Output() { std::free(data_); }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    // The free room, made larger first when there is none.
    uint8_t *room() {
        if (size_ == cap_) {
            grow();
        }
        return data_ + size_;
    }
    void grow() {
        // The old pointer is kept until realloc succeeds, so on failure the destructor still frees
        // the block. Growing may move the data, so pointers from room() do not outlive it.
        auto *grown = static_cast<uint8_t *>(std::realloc(data_, cap_ * 2));
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
        data_ = grown;
        cap_ *= 2;
    }
    // Capped because zlib and ISA-L count the free room in 32 bits.
    size_t roomSize() const { return std::min<size_t>(cap_ - size_, UINT32_MAX); }
    void wrote(size_t n) { size_ += n; }
    size_t size() const { return size_; }

private:
    uint8_t *data_;
    size_t cap_;
    size_t size_ = 0;
};

// One member at `in` onto `out`; returns the input bytes it took.
size_t zlibMember(std::string_view in, Output &out) {
    z_stream z{};
    // Adding 16 makes zlib expect a gzip header and check the trailer.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        damaged("zlib");
    }
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // room() comes before roomSize(), as it may enlarge a full block; the size is then never
        // zero.
        z.next_out = out.room();
        z.avail_out = static_cast<uInt>(out.roomSize());
        const uInt before = z.avail_out;
        rc = inflate(&z, Z_NO_FLUSH);
        out.wrote(before - z.avail_out);
        // Input used up with output room left means the member was cut short. With no room left,
        // more output may be pending, so the loop goes round again.
        if ((rc != Z_OK && rc != Z_STREAM_END) || (rc == Z_OK && z.avail_in == 0 && z.avail_out)) {
            inflateEnd(&z);
            damaged("zlib");
        }
    }
    inflateEnd(&z);
    return in.size() - z.avail_in;
}

// libdeflate wants room for the whole member: it starts again in a larger
// block when the guess was short.
size_t libdeflateMember(libdeflate_decompressor *d, std::string_view in, Output &out) {
    for (;;) {
        size_t used = 0;
        size_t got = 0;
        const libdeflate_result rc = libdeflate_gzip_decompress_ex(
            d, in.data(), in.size(), out.room(), out.roomSize(), &used, &got);
        if (rc == LIBDEFLATE_SUCCESS) {
            out.wrote(got);
            return used;
        }
        if (rc != LIBDEFLATE_INSUFFICIENT_SPACE) {
            damaged("libdeflate");
        }
        // Nothing was recorded with wrote(), so the retry starts at the same place and overwrites
        // the partial output.
        out.grow();
    }
}

size_t isalMember(inflate_state &st, std::string_view in, Output &out) {
    isal_inflate_init(&st);
    // Set after the init call, which resets this flag.
    st.crc_flag = ISAL_GZIP;
    st.next_in = reinterpret_cast<uint8_t *>(const_cast<char *>(in.data()));
    st.avail_in = static_cast<uint32_t>(in.size());
    while (st.block_state != ISAL_BLOCK_FINISH) {
        st.next_out = out.room();
        st.avail_out = static_cast<uint32_t>(out.roomSize());
        const uint32_t before = st.avail_out;
        const int rc = isal_inflate(&st);
        out.wrote(before - st.avail_out);
        if (rc != ISAL_DECOMP_OK ||
            (st.block_state != ISAL_BLOCK_FINISH && st.avail_in == 0 && st.avail_out != 0)) {
            damaged("isa-l");
        }
    }
    return in.size() - st.avail_in;
}

} // namespace

const char *decoderName(Decoder decoder) {
    switch (decoder) {
    case Decoder::Zlib:
        return "zlib";
    case Decoder::Libdeflate:
        return "libdeflate";
    case Decoder::Isal:
        return "isa-l";
    }
    return "?";
}

const std::vector<Decoder> &allDecoders() {
    static const std::vector<Decoder> decoders = {Decoder::Zlib, Decoder::Libdeflate,
                                                  Decoder::Isal};
    return decoders;
}

size_t inflateAll(Decoder decoder, std::string_view packed) {
    Output out(guessedSize(packed));
    // The deleter frees the decompressor also when a damaged member throws.
    std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> deflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    auto isal = std::make_unique<inflate_state>();
    // Members of 300 and 200 bytes move pos from 0 to 300 to 500, where the loop ends. Empty input
    // gives 0.
    for (size_t pos = 0; pos < packed.size();) {
        const std::string_view member = packed.substr(pos);
        switch (decoder) {
        case Decoder::Zlib:
            pos += zlibMember(member, out);
            break;
        case Decoder::Libdeflate:
            pos += libdeflateMember(deflater.get(), member, out);
            break;
        case Decoder::Isal:
            pos += isalMember(*isal, member, out);
            break;
        }
    }
    return out.size();
}

} // namespace bench
