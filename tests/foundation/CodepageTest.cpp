#include "foundation/Codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codepage, HighControlRangeIsWindows1252NotLatin1)
{
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    const Case cases[] = {
        {0x80, "€"}, {0x84, "„"}, {0x8A, "Š"}, {0x93, "“"}, {0x96, "–"}, {0x9F, "Ÿ"},
        {0x81, "\xC2\x81"}, // undefined bytes keep their own code point
        {0xE4, "ä"}, {0xDF, "ß"}, {0xB0, "°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(Cp1252ToUtf8(byte), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), byte);
    }
}

TEST(Codepage, MissingCharactersAndMalformedBytesBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToCp1252("a\u03C1b"), "a?b");     // Greek rho
    EXPECT_EQ(Utf8ToCp1252("x\U0001F600"), "x?");   // outside the BMP
    EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");           // cut-off sequence
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82"), "??");      // each byte of a broken sequence
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");      // overlong form of '/'
}

TEST(Codepage, CharacterCountsAndOffsets)
{
    const std::string text = "Größe€x";
    EXPECT_EQ(Utf8Length(text), 7u);
    EXPECT_EQ(Utf8Offset(text, 3), 4u); // after "Grö"
    EXPECT_EQ(Utf8Offset(text, 99), text.size());
    EXPECT_EQ(Utf8Index(text, 4), 3u);
    EXPECT_EQ(Utf8Substr(text, 2, 3), "öße");
    EXPECT_EQ(Utf8Substr(text, 5), "€x");
    EXPECT_EQ(Utf8Substr(text, 40, 2), "");
    EXPECT_EQ(Utf8Length("\xFF\xFE"), 2u);
}

TEST(Codepage, CasingMapsOneCharacterToOne)
{
    EXPECT_EQ(Utf8ToUpper("straße über öl ÿ šœž"), "STRAßE ÜBER ÖL Ÿ ŠŒŽ");
    EXPECT_EQ(Utf8ToLower("STRAßE ÜBER ÖL Ÿ ŠŒŽ ×"), "straße über öl ÿ šœž ×");
    EXPECT_EQ(Utf8ToUpper("\xFF" "a"), "\xFF" "A");
}

} // namespace
