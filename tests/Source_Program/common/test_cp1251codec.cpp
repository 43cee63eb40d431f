/*
 * Checks the conversion between Windows-1251 bytes and QString against Qt's own decoder, then its
 * reversibility, its handling of unknown characters and its letter-case functions.
 */
#include "cp1251codec.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

QByteArray AllBytes() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.append(char(b));
    }
    return bytes;
}

TEST(Cp1251Codec, AgreesWithTheSystemDecoderOnEveryDefinedByte) {
    QStringDecoder system("windows-1251");
    // Not every Qt build knows this encoding, so the comparison stops here if the decoder is
    // unavailable.
    ASSERT_TRUE(system.isValid());
    const QString ours = FromCp1251(AllBytes());
    ASSERT_EQ(ours.size(), 256);
    for (int b = 0; b < 256; ++b) {
        // The code page assigns no character to 0x98, and decoders may differ on it. The
        // round-trip test fixes the result here as U+0098, which converts back to the same byte.
        if (b == 0x98) {
            continue;
        }
        const QString theirs = system.decode(QByteArray(1, char(b)));
        EXPECT_EQ(ours.mid(b, 1), theirs) << "byte " << b;
    }
}

TEST(Cp1251Codec, EveryByteSurvivesTheRoundTrip) {
    bool ok = false;
    EXPECT_EQ(ToCp1251(FromCp1251(AllBytes()), &ok), AllBytes());
    EXPECT_TRUE(ok);
    EXPECT_EQ(FromCp1251(QByteArray("\x98")), QString(QChar(0x98)));
}

TEST(Cp1251Codec, CharacterWithoutByteBecomesQuestionMark) {
    // The flag starts with the opposite of the expected result, so the check fails if the function
    // does not set it. One character without a byte becomes one "?", and conversion goes on after
    // it.
    bool ok = true;
    EXPECT_EQ(ToCp1251(QStringLiteral("a\u4E2Dб"), &ok), QByteArray("a?\xE1"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(IsCp1251(QStringLiteral("\u4E2D")));
    EXPECT_TRUE(IsCp1251(QStringLiteral("Ёж №5")));
}

TEST(Cp1251Codec, ZeroTerminatedText) {
    EXPECT_EQ(FromCp1251("\xc0\xe1"), QStringLiteral("Аб"));
    EXPECT_EQ(FromCp1251(static_cast<const char *>(nullptr)), QString());
}

TEST(Cp1251Codec, LetterCaseFollowsTheCodePage) {
    EXPECT_EQ(Cp1251Lower(QStringLiteral("ABC АБВЯ ЁЂЎЇ")), QStringLiteral("abc абвя ёђўї"));
    EXPECT_EQ(Cp1251Upper(QStringLiteral("abc абвя ёђўї")), QStringLiteral("ABC АБВЯ ЁЂЎЇ"));
    // The micro sign has no capital in the code page and stays as it is.
    EXPECT_EQ(Cp1251Upper(QStringLiteral("µ")), QStringLiteral("µ"));
    // Characters outside the code page are left alone.
    EXPECT_EQ(Cp1251Lower(QStringLiteral("\u0391")), QStringLiteral("\u0391"));
}

} // namespace
