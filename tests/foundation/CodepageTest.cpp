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

// ASCII is copied in runs of eight and 32 bytes: a special byte at any place in or after such a
// run, or a run that ends the text, must come out right, also into a string reused for texts
// of other lengths.
TEST(Codepage, DecodingAroundTheAsciiRuns)
{
    std::string reused = std::string(100, 'x') + "\xE4";
    for (std::size_t length = 0; length <= 70; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            SCOPED_TRACE(std::to_string(length) + " " + std::to_string(at));
            std::string bytes(length, 'a');
            std::string utf8(length, 'a');
            if (at < length) {
                bytes[at] = '\x80';
                utf8.replace(at, 1, "\xE2\x82\xAC");
            }
            EXPECT_EQ(Cp1252ToUtf8(bytes), utf8);
            Cp1252ToUtf8(bytes, reused);
            EXPECT_EQ(reused, utf8);
        }
    }
    EXPECT_EQ(Cp1252ToUtf8(std::string(40, '\xFC')), [] {
        std::string u;
        for (int i = 0; i < 40; ++i) u += "\xC3\xBC";
        return u;
    }());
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
