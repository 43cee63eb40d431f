/*
 * Converts text between UTF-8 and code page 1251, and folds the case of code page bytes. Both
 * directions go through Unicode code points: UTF-8 input is decoded and checked one character at a
 * time, then mapped to a byte, while bytes coming back are mapped to a code point and encoded. The
 * two strict entry points share one conversion loop and differ in whether control characters pass
 * and in a length limit applied afterwards. No state is kept between calls.
 */
#include "text_codec.h"

#include "cp1251.h"

#include <array>
#include <cstdio>
#include <string>

namespace catalog {

namespace {

// Unicode code points of the bytes 0x80-0xFF; 0x98 is undefined in the code
// page and kept as U+0098.
constexpr std::array<char32_t, 64> upperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
};

// The top 64 bytes need no table because they run parallel to U+0410-U+044F: 0xE6 gives 0x0410 +
// 0x26 = U+0436.
char32_t codePoint(uint8_t byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xC0) {
        return 0x0410 + (byte - 0xC0); // А-я in alphabetical order
    }
    return upperHalf[byte - 0x80];
}

// Exact inverse of codePoint, so every byte survives a round trip, 0x98 included. Both must change
// together.
std::optional<uint8_t> byteOf(char32_t c) {
    if (c < 0x80) {
        return static_cast<uint8_t>(c);
    }
    if (c >= 0x0410 && c <= 0x044F) {
        return static_cast<uint8_t>(0xC0 + (c - 0x0410));
    }
    for (size_t i = 0; i < upperHalf.size(); ++i) {
        if (upperHalf[i] == c) {
            return static_cast<uint8_t>(0x80 + i);
        }
    }
    return std::nullopt;
}

// Does no checking: callers pass values from codePoint or ones nextCodePoint has accepted. U+0416
// becomes 0xC0 | 0x10, 0x80 | 0x16, that is D0 96.
void appendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes the character at `pos` and moves past it; nullopt for malformed
// UTF-8 (also overlong forms, surrogates and values above U+10FFFF).
std::optional<char32_t> nextCodePoint(std::string_view s, size_t &pos) {
    // Requires pos < s.size(). On failure pos stays at the offending lead byte.
    const auto lead = static_cast<uint8_t>(s[pos]);
    size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused here, before the loop below could read
    // past it.
    if (pos + length > s.size()) {
        return std::nullopt;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<uint8_t>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        c = c << 6 | (b & 0x3F);
    }
    // Indexed by sequence length; the first two entries are fillers. C0 80 decodes to 0, below the
    // 0x80 a two-byte form must reach, so it is refused.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    pos += length;
    return c;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Control characters are given by number only, which keeps raw control bytes out of the message.
std::string describe(char32_t c) {
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
    std::string text = std::string("character ") + number;
    if (!isControl(c)) {
        text += " '";
        appendUtf8(text, c);
        text += "'";
    }
    return text;
}

// Stops at the first bad character and returns no partial text. The error pointer may be null, and
// its message is written only on failure.
std::optional<std::string> convert(std::string_view utf8, bool refuseControls, TextError *error) {
    std::string out;
    // Enough for the whole result, since each character takes at least one byte of UTF-8 and
    // yields exactly one.
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const std::optional<char32_t> c = nextCodePoint(utf8, pos);
        if (!c) {
            if (error) {
                error->message = "malformed UTF-8";
            }
            return std::nullopt;
        }
        // Must precede the byte lookup, which would accept U+0000-U+001F, U+007F and U+0098 as
        // ordinary characters.
        if (refuseControls && isControl(*c)) {
            if (error) {
                error->message = "control " + describe(*c) + " is not allowed in a catalogue text";
            }
            return std::nullopt;
        }
        const std::optional<uint8_t> byte = byteOf(*c);
        if (!byte) {
            if (error) {
                error->message = describe(*c) + " has no code page 1251 byte";
            }
            return std::nullopt;
        }
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

} // namespace

std::optional<std::string> utf8ToCp1251(std::string_view utf8, TextError *error) {
    return convert(utf8, false, error);
}

std::optional<std::string> catalogText(std::string_view utf8, TextError *error) {
    std::optional<std::string> text = convert(utf8, true, error);
    // The limit counts converted bytes, so a Cyrillic letter counts once although it takes two
    // bytes in UTF-8. A text of exactly the maximum length passes.
    if (text && text->size() > maxCatalogueText) {
        if (error) {
            error->message = "the text is longer than " + std::to_string(maxCatalogueText) +
                             " bytes, the most a string pool holds";
        }
        return std::nullopt;
    }
    return text;
}

std::string cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    // Only a starting size: characters such as U+20AC need three bytes, and the string then grows
    // as required.
    out.reserve(bytes.size() * 2);
    for (char b : bytes) {
        appendUtf8(out, codePoint(static_cast<uint8_t>(b)));
    }
    return out;
}

// The engine's own case table, so that texts fold here exactly as the
// engine's searches fold them.
std::string cp1251Lower(std::string_view bytes) {
    std::string out(bytes);
    for (char &b : out) {
        // The cast to unsigned keeps the index within 0-255; where char is signed, bytes from 0x80
        // up would index negatively.
        b = static_cast<char>(cp1251.lower[static_cast<uint8_t>(b)]);
    }
    return out;
}

} // namespace catalog
