#include "cp1251.h"

namespace {

/* Capital -> small pairs outside the two contiguous alphabets. */
constexpr uint8_t other_pairs[][2] = {
    {0x80, 0x90}, /* Ђ ђ */ {0x81, 0x83}, /* Ѓ ѓ */ {0x8A, 0x9A}, /* Љ љ */
    {0x8C, 0x9C}, /* Њ њ */ {0x8D, 0x9D}, /* Ќ ќ */ {0x8E, 0x9E}, /* Ћ ћ */
    {0x8F, 0x9F}, /* Џ џ */ {0xA1, 0xA2}, /* Ў ў */ {0xA3, 0xBC}, /* Ј ј */
    {0xA5, 0xB4}, /* Ґ ґ */ {0xA8, 0xB8}, /* Ё ё */ {0xAA, 0xBA}, /* Є є */
    {0xAF, 0xBF}, /* Ї ї */ {0xB2, 0xB3}, /* І і */ {0xBD, 0xBE}, /* Ѕ ѕ */
};

constexpr cp1251_case make_tables() {
    cp1251_case t{};
    for (int c = 0; c < 256; c++) {
        t.lower[c] = t.upper[c] = static_cast<uint8_t>(c);
    }
    for (int c = 'A'; c <= 'Z'; c++) {
        t.lower[c] = static_cast<uint8_t>(c + 0x20);
    }
    for (int c = 0xC0; c <= 0xDF; c++) {
        t.lower[c] = static_cast<uint8_t>(c + 0x20);
    }
    for (const auto &p : other_pairs) {
        t.lower[p[0]] = p[1];
    }
    for (int c = 0; c < 256; c++) {
        if (t.lower[c] != c) {
            t.upper[t.lower[c]] = static_cast<uint8_t>(c);
        }
    }
    return t;
}

} // namespace

extern const cp1251_case cp1251 = make_tables();
