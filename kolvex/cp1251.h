/*
 * Letter case of code page 1251, as fixed tables: the engine never asks the
 * process locale, so loading it leaves the host's locale alone.
 *
 * Capitals that fold: Latin A-Z, the Russian capitals 0xC0-0xDF and Ё (0xA8),
 * and the other Cyrillic capitals of the code page (Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Є Ї І Ѕ),
 * each to its small letter. Every other byte is its own lower-case form.
 * Each small letter has exactly one capital, so two bytes are equal ignoring
 * case exactly when their lower forms are equal, that is when one of them is
 * the lower form l of the other or upper[l].
 */
#ifndef KOLVEX_CP1251_H
#define KOLVEX_CP1251_H

#include <stdint.h>

struct cp1251_case {
    uint8_t lower[256]; /* lower-case form of every byte */
    uint8_t upper[256]; /* capital of every small letter; other bytes map to themselves */
};

extern const cp1251_case cp1251;

#endif
