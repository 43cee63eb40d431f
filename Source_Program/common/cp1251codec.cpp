/*
 * Converts between code page 1251 bytes and UTF-16 and folds letter case within the code page.
 * Decoding reads the high-half table directly, while encoding, checking and folding use reverse
 * and case tables derived from it on first use. These derived tables do not change afterwards.
 * Each conversion handles one UTF-16 unit at a time, so the length in units equals the length in
 * bytes.
 */
#include "cp1251codec.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Characters of the bytes 0x80 to 0xFF. 0x98 has none in the code page and
// stands for itself (U+0098).
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

constexpr char kNoByte = '?';

char16_t CharOfByte(std::uint8_t byte) {
    // Bytes below 0x80 are ASCII and keep their value. Byte 0xC0 takes entry 64, which is U+0410.
    return byte < 0x80 ? char16_t(byte) : kHighHalf[byte - 0x80];
}

// The tables built once from kHighHalf: characters back to bytes, and the
// letter case of every byte.
struct TTables {
    std::array<std::pair<char16_t, std::uint8_t>, 128> ByChar{}; // sorted by char
    std::array<char16_t, 256> Lower{};
    std::array<char16_t, 256> Upper{};

    TTables() {
        for (int i = 0; i < 128; ++i) {
            ByChar[i] = {kHighHalf[i], std::uint8_t(0x80 + i)};
        }
        // The sort must come before the case loop, because FoldWithin calls ByteOf, whose binary
        // search needs ByChar in character order.
        std::sort(ByChar.begin(), ByChar.end());
        for (int b = 0; b < 256; ++b) {
            const QChar c(CharOfByte(std::uint8_t(b)));
            Lower[b] = FoldWithin(c, c.toLower());
            Upper[b] = FoldWithin(c, c.toUpper());
        }
    }

    // A folded character counts only when the code page has it too.
    char16_t FoldWithin(QChar original, QChar folded) const {
        // For example, the upper case of U+00B5 is U+039C, which the code page lacks, so U+00B5
        // stays. U+0451 becomes U+0401, since both have bytes.
        return ByteOf(folded.unicode()) >= 0 ? folded.unicode() : original.unicode();
    }

    // The byte of a character, or -1 when the code page has none.
    int ByteOf(char16_t c) const {
        if (c < 0x80) {
            return c;
        }
        // Pairs compare by character first and then by byte. The 0 lies below every stored byte,
        // so the search lands on the entry of c itself if there is one.
        const auto it =
            std::lower_bound(ByChar.begin(), ByChar.end(), std::pair<char16_t, std::uint8_t>{c, 0});
        // The search may stop at the next larger character, so equality is tested too: U+00C0 has
        // no entry and gives -1.
        return it != ByChar.end() && it->first == c ? it->second : -1;
    }
};

const TTables &Tables() {
    // Built at the first call, so the tables are also ready for callers that run during static
    // initialisation.
    static const TTables tables;
    return tables;
}

QString Fold(const QString &text, const std::array<char16_t, 256> &table) {
    const TTables &t = Tables();
    QString result = text;
    for (QChar &c : result) {
        // The byte serves only as an index into the case table. U+0401 has byte 0xA8, and
        // Lower[0xA8] is U+0451. Characters without a byte are left alone, so text outside the
        // code page survives folding.
        const int byte = t.ByteOf(c.unicode());
        if (byte >= 0) {
            c = QChar(table[byte]);
        }
    }
    return result;
}

} // namespace

QString FromCp1251(const QByteArray &bytes) {
    QString result(bytes.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (const char b : bytes) {
        *out++ = QChar(CharOfByte(std::uint8_t(b)));
    }
    return result;
}

QString FromCp1251(const char *text) {
    return text ? FromCp1251(QByteArray(text, qsizetype(std::strlen(text)))) : QString();
}

QByteArray ToCp1251(const QString &text, bool *ok) {
    const TTables &t = Tables();
    // One byte per UTF-16 unit: a character stored as a surrogate pair becomes two "?".
    QByteArray result(text.size(), Qt::Uninitialized);
    char *out = result.data();
    bool all = true;
    for (const QChar c : text) {
        const int byte = t.ByteOf(c.unicode());
        all = all && byte >= 0;
        *out++ = byte >= 0 ? char(byte) : kNoByte;
    }
    // Written on success as well as on failure, so the caller need not preset it; an empty text
    // gives true.
    if (ok) {
        *ok = all;
    }
    return result;
}

bool IsCp1251(const QString &text) {
    const TTables &t = Tables();
    return std::all_of(text.begin(), text.end(),
                       [&t](QChar c) { return t.ByteOf(c.unicode()) >= 0; });
}

QString Cp1251Lower(const QString &text) {
    return Fold(text, Tables().Lower);
}

QString Cp1251Upper(const QString &text) {
    return Fold(text, Tables().Upper);
}
