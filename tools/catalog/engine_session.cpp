/*
 * Reads pictures through the engine, holding its handle from InitBase to FreeBase. picture() comes
 * first: image() and callouts() size their buffers from the entry it has checked.
 */
#include "engine_session.h"

namespace catalog {

namespace {

// A callout record: x, y, then the label.
constexpr size_t labelOffset = 8;

// Starts at the highest byte, so the host's byte order does not matter: 2C 01 00 00 gives 300.
int32_t i32At(const std::string &b, size_t offset) {
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;) {
        v = v << 8 | static_cast<uint8_t>(b[offset + i]);
    }
    return static_cast<int32_t>(v);
}

} // namespace

EngineSession::EngineSession(const std::filesystem::path &folder)
    : ops_(InitBase(folder.string().c_str(), 0)) {
    std::error_code error;
    // With the error code a missing file does not throw; its size becomes 0, and picture() then
    // refuses every entry that is not empty.
    const uintmax_t size = std::filesystem::file_size(folder / "pics.bin", error);
    picturesSize_ = error ? 0 : size;
}

EngineSession::~EngineSession() {
    // FreeBase also releases what a failed InitBase left behind.
    FreeBase(ops_);
}

std::optional<PictureEntry> EngineSession::picture(int32_t p) const {
    PictureEntry e;
    // Negative values are refused before the unsigned casts. An image of 300 bytes with 2 callouts
    // needs 300 + 2 * 20 = 340 bytes, which pics.bin must at least hold.
    if (ops_->picture_info(p, nullptr, nullptr, &e.length, &e.count) != 0 || e.length < 0 ||
        e.count < 0 ||
        static_cast<uintmax_t>(e.length) + static_cast<uintmax_t>(e.count) * calloutSize >
            picturesSize_) {
        return std::nullopt;
    }
    return e;
}

std::optional<std::string> EngineSession::image(int32_t p, const PictureEntry &entry) const {
    std::string bytes(static_cast<size_t>(entry.length), '\0');
    if (ops_->picture_data(p, bytes.data(), entry.length) != entry.length) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<Callout>> EngineSession::callouts(int32_t p,
                                                            const PictureEntry &entry) const {
    std::vector<Callout> out;
    if (entry.count == 0) {
        return out;
    }
    std::string records(static_cast<size_t>(entry.count) * calloutSize, '\0');
    if (ops_->picture_callouts(p, records.data()) != entry.count) {
        return std::nullopt;
    }
    for (size_t at = 0; at < records.size(); at += calloutSize) {
        // A label of the full 12 bytes has no zero; find then gives npos and substr keeps it
        // whole.
        const std::string field = records.substr(at + labelOffset, calloutLabelSize);
        out.push_back(
            {i32At(records, at), i32At(records, at + 4), field.substr(0, field.find('\0'))});
    }
    return out;
}

} // namespace catalog
