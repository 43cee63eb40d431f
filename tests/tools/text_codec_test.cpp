// UTF-8 <-> code page 1251 and the code page's letter case.
#include "part_text.h"
#include "text_codec.h"

#include <gtest/gtest.h>

#include <string>

using namespace catalog;

namespace {

// Zero is left out of the run of bytes. Byte 0x98 takes part, so the plain conversion has to carry
// it both ways even though catalogText refuses U+0098 in the next test.
TEST(TextCodec, EveryByteSurvivesTheTripThroughUtf8) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    // The conversion back gives an optional, so this fails on an empty result as well as on
    // different bytes.
    EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(all)), all);
    EXPECT_EQ(cp1251ToUtf8("\xc0\xff\xa8\xb8\xb9\x96"), "АяЁё№–");
}

TEST(TextCodec, RefusesWhatTheCodePageCannotHold) {
    struct Case {
        std::string utf8;
        std::string message; // empty: accepted as a catalogue text
    };
    const Case cases[] = {
        {"Болт М8х25 — 25 Н·м", ""},
        {"Деталь 中", "character U+4E2D '中' has no code page 1251 byte"},
        {"€ and ™", ""},
        {"é", "character U+00E9 'é' has no code page 1251 byte"},
        {"\xd0", "malformed UTF-8"},         // cut sequence
        {"\xc0\xaf", "malformed UTF-8"},     // overlong '/'
        {"\xed\xa0\x80", "malformed UTF-8"}, // surrogate
        {"a\tb", "control character U+0009 is not allowed in a catalogue text"},
        {"\xc2\x98", "control character U+0098 is not allowed in a catalogue text"},
    };
    for (const Case &c : cases) {
        TextError error;
        const bool ok = catalogText(c.utf8, &error).has_value();
        EXPECT_EQ(ok, c.message.empty()) << c.utf8;
        // error is read only for a refused text; an accepted one compares "" with its empty
        // message.
        EXPECT_EQ(ok ? "" : error.message, c.message);
    }
}

TEST(TextCodec, LowerCaseFoldsLatinAndCyrillicCapitals) {
    // value() throws if a letter has no byte, which fails the test before any folding is tried.
    const std::string upper = utf8ToCp1251("ABC АБВ ЁЎЄЇІЂЃЉЊЌЋЏЈЅҐ Я-9").value();
    EXPECT_EQ(cp1251ToUtf8(cp1251Lower(upper)), "abc абв ёўєїіђѓљњќћџјѕґ я-9");
}

TEST(PartText, TheProgramsColumnsComeBackFromTheStoredText) {
    const PartText parts{"Болт", "кат. 12", "до 2019"};
    EXPECT_EQ(composePartText(parts), "Болт\tкат. 12\nдо 2019");
    const PartText back = splitPartText(composePartText(parts));
    EXPECT_EQ(back.name, parts.name);
    EXPECT_EQ(back.hidden, parts.hidden);
    EXPECT_EQ(back.remark, parts.remark);
    // Texts without the separators read as the program reads them.
    EXPECT_EQ(splitPartText("только\nзамечание").name, "");
    EXPECT_EQ(splitPartText("только\nзамечание").remark, "замечание");
    // With no newline, what follows the tab counts as the remark, not as hidden text.
    EXPECT_EQ(splitPartText("имя\tостаток").remark, "остаток");
}

} // namespace
