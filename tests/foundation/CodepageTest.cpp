/*
 * Tests the conversion between Windows-1252 bytes and UTF-8 in both directions, and the UTF-8
 * helpers beside it. The cases cover the 0x80 to 0x9F range, the boundaries of the copied ASCII
 * runs, and the '?' that stands for lost or malformed characters. FindNonCp1252 is checked against
 * the round trip it guards. RepairUtf8 is checked against IsValidUtf8. The character counting,
 * offset and substring helpers and one-to-one casing are tested last.
 */
#include "foundation/Codepage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Bytes 1 to 255 all go through Cp1252ToUtf8 and back. Undefined bytes must survive this as well,
// since they map to their own code point.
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
    // Each byte is checked in both directions. 0x81 has no Windows-1252 character, so it becomes
    // U+0081, written C2 81, and comes back as the same byte.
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
    // The reused output starts at 101 bytes, longer than any text below, and ends in a non-ASCII
    // byte. Any leftover from an earlier, longer result would show in the comparison.
    std::string reused = std::string(100, 'x') + "\xE4";
    // Lengths up to 70 pass two full 32-byte runs plus a tail. The value at == length leaves the
    // text pure ASCII.
    for (std::size_t length = 0; length <= 70; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            SCOPED_TRACE(std::to_string(length) + " " + std::to_string(at));
            std::string bytes(length, 'a');
            std::string utf8(length, 'a');
            if (at < length) {
                bytes[at] = '\x80';
                // 0x80 turns into the three bytes of the euro sign, so the expected UTF-8 text
                // grows by two bytes at that place.
                utf8.replace(at, 1, "\xE2\x82\xAC");
            }
            EXPECT_EQ(Cp1252ToUtf8(bytes), utf8);
            Cp1252ToUtf8(bytes, reused);
            EXPECT_EQ(reused, utf8);
        }
    }
    // The 40 bytes 0xFC are all non-ASCII and run past one 32-byte run. Each byte becomes the two
    // bytes C3 BC, 80 in all.
    EXPECT_EQ(Cp1252ToUtf8(std::string(40, '\xFC')), [] {
        std::string u;
        for (int i = 0; i < 40; ++i) u += "\xC3\xBC";
        return u;
    }());
}

TEST(Codepage, MissingCharactersAndMalformedBytesBecomeQuestionMarks)
{
    // A code point with no Windows-1252 byte becomes one '?', whether it is two bytes long or
    // four.
    EXPECT_EQ(Utf8ToCp1252("a\u03C1b"), "a?b");     // Greek rho
    EXPECT_EQ(Utf8ToCp1252("x\U0001F600"), "x?");   // outside the BMP
    EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");           // cut-off sequence
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82"), "??");      // each byte of a broken sequence
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");      // overlong form of '/'
}

// The check that stands before a conversion: it finds exactly what Utf8ToCp1252 would turn into
// '?', so a text it passes comes back whole from Windows-1252.
TEST(Codepage, FindNonCp1252NamesTheFirstCharacterThatWouldBeLost)
{
    // Offset and length are in bytes. For a malformed part, codePoint holds the offending byte
    // itself and length is 1.
    struct Case {
        const char* name;
        std::string text;
        bool found;
        std::size_t offset;
        std::size_t length;
        char32_t codePoint;
        bool malformed;
    };
    const Case cases[] = {
        {"empty", "", false, 0, 0, 0, false},
        {"ASCII with a question mark", "a?b <x y=\"1\"/>\n", false, 0, 0, 0, false},
        {"Latin-1 letters", "Größe ä Ü ß ° ² µ ÿ", false, 0, 0, 0, false},
        {"Windows-1252 punctuation", "€ – — „“ ‚‘ … • ™ Š Œ Ž Ÿ", false, 0, 0, 0, false},
        {"undefined bytes' code points", "\u0081\u008D\u008F\u0090\u009D", false, 0, 0, 0, false},
        {"C1 control at the euro's place", "a\u0080", true, 1, 2, 0x80, false},
        {"other C1 control", "\u009F", true, 0, 2, 0x9F, false},
        {"rho", "a\u03C1Pr", true, 1, 2, 0x3C1, false},
        {"less or equal after umlauts", "äö \u2264 3", true, 5, 3, 0x2264, false},
        {"first of two", "\u2264\u03C1", true, 0, 3, 0x2264, false},
        {"emoji", "x\U0001F600", true, 1, 4, 0x1F600, false},
        {"after a long ASCII run", std::string(41, 'a') + "\u03C1", true, 41, 2, 0x3C1, false},
        {"replacement character itself", "\uFFFD", true, 0, 3, 0xFFFD, false},
        {"cut-off sequence", "ä\xC3", true, 2, 1, 0xC3, true},
        {"broken sequence", "\xE2\x82x", true, 0, 1, 0xE2, true},
        {"stray continuation byte", "ab\x80", true, 2, 1, 0x80, true},
        {"overlong form of '/'", "\xC0\xAF", true, 0, 1, 0xC0, true},
        {"Windows-1252 byte in place of UTF-8", "Gr\xF6\xDF" "e", true, 2, 1, 0xF6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NonCp1252Char> found = FindNonCp1252(c.text);
        // This ties the finder to the conversion: a text has no finding exactly when Utf8ToCp1252
        // followed by Cp1252ToUtf8 gives it back unchanged. For example, U+0080 is found, because
        // byte 0x80 means the euro sign. Likewise, "äö ≤ 3" reports offset 5, the two umlauts at
        // two bytes each plus a blank, and length 3.
        EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252(c.text)) == c.text, !found);
        ASSERT_EQ(found.has_value(), c.found);
        if (!found) continue;
        EXPECT_EQ(found->offset, c.offset);
        EXPECT_EQ(found->length, c.length);
        EXPECT_EQ(found->codePoint, c.codePoint);
        EXPECT_EQ(found->malformed, c.malformed);
    }
}

// Every malformed part becomes one U+FFFD, as long as it can be: a lead byte with the
// continuation bytes that fit it so far; a byte that breaks a sequence off starts the next part.
TEST(Codepage, RepairReplacesEachMalformedPartByOneReplacementCharacter)
{
    const std::string ersatz = "\uFFFD";
    const std::string lang(40, 'a'); // past the runs of 32 ASCII bytes tested at once
    struct Case {
        const char* name;
        std::string text;
        std::string repaired;
    };
    // A lead byte that can never start a valid form, such as C0, E0 80 or ED A0, breaks off at
    // once. Every following byte is then a lone continuation, so each byte gets its own
    // replacement. "\xE2\x82\xC3\xA4", by contrast, gives one replacement followed by a valid ä.
    const Case cases[] = {
        {"empty", "", ""},
        {"ASCII", "a?b <x y=\"1\"/>\r\n", "a?b <x y=\"1\"/>\r\n"},
        {"two- and three-byte characters", "Größe € „x“", "Größe € „x“"},
        {"four-byte character", "x\U0001F600y", "x\U0001F600y"},
        {"edges of the ranges", "\u0080\u07FF\u0800\uD7FF\uE000\uFFFD\U00010000\U0010FFFF",
         "\u0080\u07FF\u0800\uD7FF\uE000\uFFFD\U00010000\U0010FFFF"},
        {"long text, valid", lang + "ä" + lang, lang + "ä" + lang},
        {"two-byte sequence cut off at the end", "a\xC3", "a" + ersatz},
        {"three-byte sequence cut off at the end", "\xE2\x82", ersatz},
        {"four-byte sequence cut off before ASCII", "\xF0\x9F\x98" "x", ersatz + "x"},
        {"cut off before another lead byte", "\xE2\x82\xC3\xA4", ersatz + "ä"},
        {"lone continuation byte", "ab\x80", "ab" + ersatz},
        {"continuation bytes in a row", "\x80\xBF\x9F", ersatz + ersatz + ersatz},
        {"after a long ASCII run", lang + "\xBF" + lang, lang + ersatz + lang},
        {"overlong '/' in two bytes", "\xC0\xAF", ersatz + ersatz},
        {"overlong two-byte lead C1", "\xC1\xBF", ersatz + ersatz},
        {"overlong '/' in three bytes", "\xE0\x80\xAF", ersatz + ersatz + ersatz},
        {"overlong in four bytes", "\xF0\x8F\xBF\xBF", ersatz + ersatz + ersatz + ersatz},
        {"surrogate D800", "\xED\xA0\x80", ersatz + ersatz + ersatz},
        {"surrogate DFFF", "x\xED\xBF\xBFy", "x" + ersatz + ersatz + ersatz + "y"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", ersatz + ersatz + ersatz + ersatz},
        {"lead byte F5", "\xF5\x80\x80\x80", ersatz + ersatz + ersatz + ersatz},
        {"bytes F8 to FF", "\xF8\xFB\xFC\xFD\xFE\xFF", ersatz + ersatz + ersatz + ersatz + ersatz + ersatz},
        {"Windows-1252 in place of UTF-8", "Gr\xF6\xDF" "e", "Gr" + ersatz + ersatz + "e"},
        {"valid between broken ones", "\xC3€\xE2\x82", ersatz + "€" + ersatz},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RepairUtf8(c.text), c.repaired);
        // A text counts as valid exactly when repair leaves it unchanged, and every repaired text
        // must itself be valid.
        EXPECT_EQ(IsValidUtf8(c.text), c.text == c.repaired);
        EXPECT_TRUE(IsValidUtf8(c.repaired));
    }
}

// "Größe€x" has 7 characters in 10 bytes: ö and ß take two bytes each and € takes three. Three
// characters end at byte 4, after G, r and the two bytes of ö. Offsets past the end clamp to the
// size. Each invalid byte counts as one character.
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

// ß keeps its form in upper case and × has no case. An invalid byte passes through unchanged while
// the following 'a' is still upper-cased.
TEST(Codepage, CasingMapsOneCharacterToOne)
{
    EXPECT_EQ(Utf8ToUpper("straße über öl ÿ šœž"), "STRAßE ÜBER ÖL Ÿ ŠŒŽ");
    EXPECT_EQ(Utf8ToLower("STRAßE ÜBER ÖL Ÿ ŠŒŽ ×"), "straße über öl ÿ šœž ×");
    EXPECT_EQ(Utf8ToUpper("\xFF" "a"), "\xFF" "A");
}

} // namespace
