// Conversion between the UTF-8 of catalogue sources and the code page 1251
// bytes of catalogue files, and code page 1251 letter case.
#pragma once

#include "catalog_writer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace catalog {

// Why a UTF-8 text could not become a catalogue text.
struct TextError {
    std::string message; // for example "character U+4E2D '中' has no code page 1251 byte"
};

// The code page 1251 bytes of a UTF-8 text. Fails on malformed UTF-8 and on
// a character the code page cannot hold.
std::optional<std::string> utf8ToCp1251(std::string_view utf8, TextError *error = nullptr);

// Like utf8ToCp1251, and also refuses control characters (U+0000-U+001F,
// U+007F-U+009F) and texts longer than maxCatalogueText bytes: catalogue
// texts are single lines, and tab and line feed separate the parts of a
// part's text.
std::optional<std::string> catalogText(std::string_view utf8, TextError *error = nullptr);

// UTF-8 of code page 1251 bytes. The one byte the code page leaves undefined
// (0x98) becomes U+0098, so every byte has a character.
std::string cp1251ToUtf8(std::string_view bytes);

// Lower case as code page 1251 folds it: Latin and Cyrillic capitals become
// small letters, every other byte stays.
std::string cp1251Lower(std::string_view bytes);

} // namespace catalog
