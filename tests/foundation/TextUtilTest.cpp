/*
 * Checks the foundation text helpers case by case. It covers fields and bracketed items split at
 * separators, searches and edits whose positions count characters rather than bytes, number
 * parsing and formatting, date and time normalizing, and the small file and environment helpers.
 * Most tests walk a table of Case rows, set a SCOPED_TRACE naming the input so that a failing row
 * can be found, and compare each result with the expected text. Two fixtures change process-wide
 * state, the C locale and the user decimal separator, and restore it in TearDown so that later
 * tests see the defaults again. File tests work inside a TempDir from the shared test header.
 */
#include "foundation/TextUtil.h"

#include "foundation/Codepage.h"

#include "tests/TestFiles.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Forty digits, far beyond the int range and beyond the digits a double keeps. ParseInt must clamp
// this to INT_MAX, and ParseNumber must round it to 1.2345678901234568e39.
const std::string kForty = "1234567890123456789012345678901234567890";

// ---- value strings and fields ----

TEST(TextUtilFields, EnclosedItems)
{
    // One row: n counts items from 0, and expected is the text between the open and close markers.
    struct Case {
        const char* text;
        const char* open;
        const char* close;
        int n;
        const char* expected;
    };
    // The rows show that item n starts at the n-th open marker and ends at the next close marker
    // after it. So in {a{b}c}, item 0 runs from the first brace to the first close (a{b), and item
    // 1 starts at the inner brace (b). An index past the last item, a negative index or an
    // unclosed item gives empty text.
    const Case cases[] = {
        {"{a}{b}", "{", "}", 0, "a"},
        {"{a}{b}", "{", "}", 1, "b"},
        {"{a}{b}", "{", "}", 2, ""},
        {"{a}{b}", "{", "}", -1, ""},
        {"{a", "{", "}", 0, ""},
        {"x{}y{Größe}", "{", "}", 1, "Größe"},
        {"{}", "{", "}", 0, ""},
        {"{a{b}c}", "{", "}", 0, "a{b"}, // braces do not nest
        {"{a{b}c}", "{", "}", 1, "b"},
        {"[x](y)[z]", "[", "]", 1, "z"},
        {"[x](y)[z]", "(", ")", 0, "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.n));
        EXPECT_EQ(GetEnclosedItem(c.text, c.open, c.close, c.n), c.expected);
    }
}

TEST(TextUtilFields, FieldsAndSubValues)
{
    struct Case {
        const char* text;
        int n;
        const char* expected;
    };
    // Fields are split at every bar and counted from 0. So a|b| has an empty third field, the
    // empty text is one empty field, and an index out of range or below 0 gives empty text.
    const Case fields[] = {
        {"a|b", 0, "a"}, {"a|b", 1, "b"}, {"a|b", 5, ""}, {"a|b", -1, ""},
        {"a||c", 1, ""}, {"a||c", 2, "c"}, {"", 0, ""}, {"a|b|", 2, ""},
        {"Größe|ä|x", 1, "ä"},
    };
    for (const Case& c : fields) {
        SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.n));
        // GetField with a char and GetDelimitedField with a one-character string must agree on
        // every row.
        EXPECT_EQ(GetField(c.text, '|', c.n), c.expected);
        EXPECT_EQ(GetDelimitedField(c.text, "|", c.n), c.expected);
    }
    EXPECT_EQ(GetDelimitedField("a<>b<>c", "<>", 2), "c");
    EXPECT_EQ(GetDelimitedField("a<>b", "<>", 3), "");
    EXPECT_EQ(GetDelimitedField("a|b", "", 0), "a|b"); // no separator: one field
    EXPECT_EQ(GetSubValue("x@y@z", 2), "z");
    // The whole list at once gives what GetSubValue gives value by value.
    for (const char* liste : {"", "@", "x@y@z", "@a@", "Größe@ä"}) {
        // The list must hold as many values as CountDelimitedFields counts: the empty text gives
        // one empty value, @ gives two, and @a@ three.
        const std::vector<std::string> werte = GetSubValues(liste);
        ASSERT_EQ(static_cast<int>(werte.size()), CountDelimitedFields(liste, "@")) << liste;
        for (std::size_t i = 0; i < werte.size(); ++i) EXPECT_EQ(werte[i], GetSubValue(liste, static_cast<int>(i)));
    }

    // CountFields counts separators plus one, so the empty text counts 1 and a|b| counts 3.
    EXPECT_EQ(CountFields("", '|'), 1);
    EXPECT_EQ(CountFields("a|b|", '|'), 3);
    // The first double bar is taken at offset 1, and the third bar is left inside the second
    // field, so there are two fields.
    EXPECT_EQ(CountDelimitedFields("a|||b", "||"), 2); // non-overlapping
    EXPECT_EQ(CountDelimitedFields("ab", ""), 1);

    struct SubCase {
        const char* text;
        int n;
        int k;
        const char* expected;
    };
    // GetSubField(text, n, k) takes field n at the bars, then value k at the @ signs inside it. In
    // 1@2|3, field 0 is 1@2, so k=1 gives 2 and k=2 gives empty. In 1@2||4@5, field 1 is empty and
    // field 2 is 4@5.
    const SubCase subs[] = {
        {"1@2|3", 0, 1, "2"},
        {"1@2|3", 0, 2, ""}, // never runs into the next field
        {"1@2|3", 1, 0, "3"},
        {"1@2|3", 2, 0, ""},
        {"1@2||4@5", 1, 0, ""},
        {"1@2||4@5", 2, 1, "5"},
    };
    for (const SubCase& c : subs) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.n) + "/" + std::to_string(c.k));
        EXPECT_EQ(GetSubField(c.text, c.n, c.k), c.expected);
    }

    // Item 1 of {a|b}{c|d} is c|d, whose field 1 is d; item 2 does not exist, so the result is
    // empty.
    EXPECT_EQ(GetItemField("{a|b}{c|d}", 1, 1), "d");
    EXPECT_EQ(GetItemField("{a|b}{c|d}", 2, 0), "");
}

TEST(TextUtilFields, WalkingFieldsReturnsByteOffsetsOfTheRest)
{
    const std::string titles = "Über|B|C";
    std::string field;
    // The rest offset counts bytes. Ü takes two bytes in UTF-8, so after field 0 of Über|B|C the
    // offset is 6, and substr(6) is B|C.
    std::optional<std::size_t> rest = GetFieldAndRest(titles, '|', 0, field);
    EXPECT_EQ(field, "Über");
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ(titles.substr(*rest), "B|C");

    rest = GetFieldAndRest(titles, '|', 1, field);
    EXPECT_EQ(field, "B");
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ(titles.substr(*rest), "C");

    // The last field and any index past it return no rest; past the end the output field is also
    // cleared.
    rest = GetFieldAndRest(titles, '|', 2, field);
    EXPECT_EQ(field, "C");
    EXPECT_FALSE(rest.has_value());

    rest = GetFieldAndRest(titles, '|', 7, field);
    EXPECT_EQ(field, "");
    EXPECT_FALSE(rest.has_value());

    // Walking a trailing separator still yields the empty last field.
    std::string_view walk = "x|";
    // SplitFirstField returns the offset just after the first separator, so the caller drops that
    // prefix and calls again. For x| the second call sees empty text and yields an empty field
    // with no rest.
    rest = SplitFirstField(walk, '|', field);
    EXPECT_EQ(field, "x");
    ASSERT_TRUE(rest.has_value());
    walk.remove_prefix(*rest);
    rest = SplitFirstField(walk, '|', field);
    EXPECT_EQ(field, "");
    EXPECT_FALSE(rest.has_value());

    rest = SplitFirstField("ohne", '|', field);
    EXPECT_EQ(field, "ohne");
    EXPECT_FALSE(rest.has_value());
}

TEST(TextUtilFields, SetField)
{
    struct Case {
        const char* before;
        int n;
        const char* value;
        bool changed;
        const char* after;
    };
    // Setting field 2 of an empty text pads with separators to ||x. The flag is false wherever the
    // text is unchanged: an equal value, a negative index, or an empty value written to field 0 of
    // an empty text.
    const Case cases[] = {
        {"", 2, "x", true, "||x"},
        {"a|b|c", 1, "X", true, "a|X|c"},
        {"a|b|c", 1, "b", false, "a|b|c"},
        {"a", 0, "ä", true, "ä"},
        {"a|b", -1, "x", false, "a|b"},
        {"", 0, "", false, ""},
        {"a||", 1, "m", true, "a|m|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " #" + std::to_string(c.n));
        std::string text = c.before;
        EXPECT_EQ(SetField(text, '|', c.n, c.value), c.changed);
        EXPECT_EQ(text, c.after);
    }
}

TEST(TextUtilFields, SetEnclosedItem)
{
    struct Case {
        const char* before;
        int n;
        const char* value;
        bool changed;
        const char* after;
    };
    // The text is rebuilt from its items alone, padded with empty items up to n, so {a} with n=2
    // becomes {a}{}{c}. The flag follows the whole text: writing the same a into x{a}y{b}z still
    // reports true, because the outside text was dropped.
    const Case cases[] = {
        {"", 0, "v", true, "{v}"},
        {"", 1, "v", true, "{}{v}"},
        {"{a}{b}", 1, "B", true, "{a}{B}"},
        {"{a}{b}", 1, "b", false, "{a}{b}"},
        {"x{a}y{b}z", 0, "a", true, "{a}{b}"}, // text outside the items is dropped
        {"{a}", 2, "c", true, "{a}{}{c}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " #" + std::to_string(c.n));
        std::string text = c.before;
        EXPECT_EQ(SetEnclosedItem(text, "{", "}", c.n, c.value), c.changed);
        EXPECT_EQ(text, c.after);
    }
}

// ---- search and replace: positions count characters ----

TEST(TextUtilSearch, FindCountsCharacters)
{
    struct Case {
        const char* text;
        const char* pattern;
        int start;
        int expected;
    };
    // Starts and results count characters. In Größe|x the bar is character 5, though it sits at
    // byte 7. The ö is character 2, so a search from 3 misses it. An empty pattern is found at the
    // start itself.
    const Case cases[] = {
        {"Größe|x", "|", 0, 5},
        {"Größe|x", "x", 6, 6},
        {"Größe|x", "ße", 0, 3},
        {"Größe|x", "ö", 3, -1},
        {"ä|ä|ä", "ä", 1, 2},
        {"abc", "c", 3, -1},  // start at the end
        {"abc", "c", 99, -1}, // past the end
        {"abc", "a", -1, -1}, // negative start
        {"abc", "", 1, 1},
        {"", "a", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + " @" + std::to_string(c.start));
        EXPECT_EQ(FindSubstring(c.text, c.pattern, c.start), c.expected);
        // For one-character patterns the same row also checks FindChar, using the code point that
        // Utf8Next decodes from byte 0 of the pattern.
        if (Utf8Length(c.pattern) == 1) {
            std::size_t pos = 0;
            EXPECT_EQ(FindChar(c.text, Utf8Next(c.pattern, pos), c.start), c.expected);
        }
    }
    EXPECT_EQ(FindSubstring("abc", "", 4), -1);
    // A byte sequence that starts inside a character is no match.
    EXPECT_EQ(FindSubstring("ä", "\xA4", 0), -1);
}

TEST(TextUtilSearch, FindIgnoringCase)
{
    // Case is ignored on both sides, umlauts included: Ö is found in größe at character 2.
    EXPECT_EQ(FindCharNoCase("xxAa", U'a', 0), 2);
    EXPECT_EQ(FindCharNoCase("xxaA", U'A', 0), 2);
    EXPECT_EQ(FindCharNoCase("aBcA", U'a', 1), 3);
    EXPECT_EQ(FindCharNoCase("größe", U'Ö', 0), 2);
    EXPECT_EQ(FindCharNoCase("abc", U'z', 0), -1);
    // Ignoring case does not equate ß with SS, so GRÖSSE gives no match.
    EXPECT_EQ(FindSubstringNoCase("Maße und GRÖSSE", "größe", 0), -1);
    EXPECT_EQ(FindSubstringNoCase("die Größe", "gRÖße", 0), 4);
    // Start 1 skips the Öl at character 0, so the match found is the öl at character 3.
    EXPECT_EQ(FindSubstringNoCase("Öl öl", "öL", 1), 3);
}

TEST(TextUtilSearch, ReverseFind)
{
    struct Case {
        const char* text;
        const char* pattern;
        int start;
        int substring; // ReverseFindSubstring
        int text0;     // ReverseFindText (position 0 included)
    };
    // Start -1 and starts past the end search from the end, and -2 makes both functions fail.
    // Where the only match left lies at character 0, ReverseFindSubstring gives -1 while
    // ReverseFindText gives 0. In äöäö, öä from start 3 is found at character 1.
    const Case cases[] = {
        {"abab", "ab", -1, 2, 2},
        {"abab", "ab", 1, -1, 0},
        {"abab", "ab", 0, -1, 0},
        {"abab", "ab", 99, 2, 2},
        {"abab", "ab", -2, -1, -1},
        {"ab", "ab", -1, -1, 0},
        {"äöäö", "ä", -1, 2, 2},
        {"äöäö", "öä", 3, 1, 1},
        {"", "a", -1, -1, -1},
        {"abc", "", -1, -1, -1},
        {"abc", "cd", -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + " @" + std::to_string(c.start));
        EXPECT_EQ(ReverseFindSubstring(c.text, c.pattern, c.start), c.substring);
        EXPECT_EQ(ReverseFindText(c.text, c.pattern, c.start), c.text0);
    }
    // The result counts characters: in x|Größe|y the second bar is character 7, though it is byte
    // 9.
    EXPECT_EQ(ReverseFindChar("x|Größe|y", U'|', -1), 7);
    EXPECT_EQ(ReverseFindChar("ß", U'ß', -1), 0);
}

TEST(TextUtilSearch, ReplaceSubstring)
{
    struct Case {
        const char* before;
        const char* pattern;
        const char* replacement;
        bool all;
        int count;
        const char* after;
    };
    // The return value is the number of replacements, and with all=false only the first match is
    // replaced. Matches are taken left to right without overlap, so aaaa with aa becomes bb. An
    // empty pattern replaces nothing and returns 0.
    const Case cases[] = {
        {"a\nb\n", "\n", "\r\n", true, 2, "a\r\nb\r\n"},
        {"a\nb\n", "\n", "\r\n", false, 1, "a\r\nb\n"},
        {"aaa", "a", "aa", true, 3, "aaaaaa"}, // the inserted text is not searched again
        {"Maß für Maß", "Maß", "Größe", true, 2, "Größe für Größe"},
        {"abc", "", "x", true, 0, "abc"},
        {"abc", "z", "x", true, 0, "abc"},
        {"aaaa", "aa", "b", true, 2, "bb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        std::string text = c.before;
        EXPECT_EQ(ReplaceSubstring(text, c.pattern, c.replacement, c.all), c.count);
        EXPECT_EQ(text, c.after);
    }
    EXPECT_EQ(ReplaceAllCopy("1;2;3", ";", "; "), "1; 2; 3");
}

TEST(TextUtilSearch, ReplaceIgnoringCaseKeepsTheRestOfTheText)
{
    // Every spelling of öl matches, the replacement goes in exactly as given, and text outside the
    // matches keeps its own case.
    std::string text = "Öl, ÖL und öl";
    EXPECT_EQ(ReplaceSubstringNoCase(text, "öl", "Fett", true), 3);
    EXPECT_EQ(text, "Fett, Fett und Fett");

    text = "xÄbÄb";
    // With all=false only the first match is replaced, so the second Äb stays.
    EXPECT_EQ(ReplaceSubstringNoCase(text, "äB", "-", false), 1);
    EXPECT_EQ(text, "x-Äb");

    text = "abc";
    EXPECT_EQ(ReplaceSubstringNoCase(text, "", "x", true), 0);
    EXPECT_EQ(text, "abc");
}

TEST(TextUtilSearch, DeleteInsertReplaceAtCountCharacters)
{
    struct Case {
        const char* before;
        int pos;
        int count;
        const char* afterDelete;
    };
    // Position and count are in characters: deleting one character at 1 in aäb removes both bytes
    // of ä.
    const Case deletes[] = {
        {"aäb", 1, 1, "ab"},
        {"aäb", 0, 2, "b"},
        {"aäb", 1, -1, "a"},   // negative count: everything from the position on
        {"aäb", 1, 99, "a"},   // past the end: the same
        {"aäb", 3, 1, "aäb"},  // at the end: nothing
        {"aäb", 50, 1, "aäb"}, // past the end: nothing
        {"aäb", -2, 1, "äb"},  // negative position counts as 0
        {"aäb", 1, 0, "aäb"},
        {"", 0, 1, ""},
    };
    for (const Case& c : deletes) {
        SCOPED_TRACE(std::string(c.before) + " @" + std::to_string(c.pos) + " #" + std::to_string(c.count));
        std::string text = c.before;
        DeleteAt(text, c.pos, c.count);
        EXPECT_EQ(text, c.afterDelete);
    }

    struct InsertCase {
        const char* before;
        int pos;
        const char* insertion;
        const char* after;
    };
    // Positions count characters; a position past the end pads with blanks first. So äb, two
    // characters long, gets two blanks before an insert at 4.
    const InsertCase inserts[] = {
        {"äb", 1, "ö", "äöb"},
        {"äb", 2, "x", "äbx"},
        {"äb", 4, "x", "äb  x"}, // padded with blanks up to the position
        {"äb", -3, "x", "xäb"},
        {"äb", 1, "", "äb"},
        {"", 0, "ß", "ß"},
    };
    for (const InsertCase& c : inserts) {
        SCOPED_TRACE(std::string(c.before) + " @" + std::to_string(c.pos));
        std::string text = c.before;
        InsertAt(text, c.pos, c.insertion);
        EXPECT_EQ(text, c.after);
    }

    std::string text = "aäb";
    // InsertCharAt takes a code point and inserts its encoding; here € goes in front of b, at
    // character 2.
    InsertCharAt(text, 2, U'€');
    EXPECT_EQ(text, "aä€b");

    text = "Größe";
    // Characters 2 and 3 of Größe are ö and ß, and they are replaced by OE. Past the end,
    // ReplaceAt pads like InsertAt: GrOEe has 5 characters, so position 7 gets two blanks, and
    // nothing is left there to remove.
    ReplaceAt(text, 2, 2, "OE");
    EXPECT_EQ(text, "GrOEe");
    ReplaceAt(text, 7, 3, "!");
    EXPECT_EQ(text, "GrOEe  !");
}

// ---- numbers ----

TEST(TextUtilNumbers, ParseNumber)
{
    struct Case {
        const char* text;
        double expected;
    };
    // Comma and point both act as the decimal separator. Leading blanks and one sign are skipped,
    // and the number ends at the first character that cannot continue it, such as a second
    // separator in 1.5,5. Text that does not start with a number gives 0.
    const Case cases[] = {
        {"12,50", 12.5},
        {"1.5", 1.5},
        {"", 0.0},
        {"-0,3", -0.3},
        {"  +7", 7.0},
        {"1.5 m", 1.5},
        {"12,5 kN/m²", 12.5},
        {"1,5e2", 150.0},
        {"2,5E-1", 0.25},
        {"1e", 1.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1.5,5", 1.5},
        {"\t1,5", 1.0},   // a tab ends the scan: the comma stays and ends the number
        {"kN 1,5", 0.0},  // so does a letter
        {"°1,5", 0.0},    // non-ASCII characters don't end the scan, but are no number
        {"abc", 0.0},
        {"-", 0.0},
        {"0x1p4", 16.0},
        {"0x1,8", 1.0},   // 'x' ended the scan before the comma
        {"0x", 0.0},
        {"1e-400", 0.0},  // underflow
        {"4e-320", 4e-320}, // subnormal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.expected);
    }
    // Overflow gives HUGE_VAL with the sign of the text, for decimal and binary exponents alike.
    // Infinity and nan are read by name, and -0 keeps its sign bit.
    EXPECT_EQ(ParseNumber("1e400"), HUGE_VAL);
    EXPECT_EQ(ParseNumber("-1e99999999999999999999"), -HUGE_VAL);
    EXPECT_EQ(ParseNumber("0x1p99999"), HUGE_VAL);
    EXPECT_EQ(ParseNumber("Infinity"), HUGE_VAL);
    EXPECT_EQ(ParseNumber("-inf"), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(ParseNumber("nan")));
    EXPECT_TRUE(std::signbit(ParseNumber("-0")));
    EXPECT_DOUBLE_EQ(ParseNumber(kForty), 1.2345678901234568e39);
    // The comma after a forty-digit run is still read as the decimal point.
    EXPECT_DOUBLE_EQ(ParseNumber("-" + kForty + ",5"), -1.2345678901234568e39);
    // A comma, then 400 zeros and a 1, make 1e-401; times 1e405 that is 1e4. The digits past the
    // usual length must still count toward the exponent.
    EXPECT_DOUBLE_EQ(ParseNumber("0," + std::string(400, '0') + "1e405"), 10000.0);
}

TEST(TextUtilNumbers, ParseIntSaturates)
{
    struct Case {
        std::string text;
        int expected;
    };
    // ParseInt skips leading blanks, takes one sign and then digits, stops at any other character,
    // and clamps to INT_MAX or INT_MIN instead of wrapping. A blank after the sign gives 0, and
    // leading zeros do not push the value toward overflow.
    const Case cases[] = {
        {" -42x", -42},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"- 1", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {kForty, INT_MAX},
        {"-" + kForty, INT_MIN},
        {"000000000000000000000000000000000000000012", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseInt(c.text), c.expected);
    }
}

// The process runs under a German locale (as the application does under Qt); numbers must not
// follow it.
class TextUtilGermanLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name is copied into a string because a later setlocale call may overwrite the text
        // the returned pointer refers to.
        m_saved = std::setlocale(LC_ALL, nullptr);
        // If de_DE.UTF-8 is not installed this call fails and leaves the locale as it was; the
        // test then stops at its ASSERT on LC_NUMERIC.
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST_F(TextUtilGermanLocale, NumbersIgnoreTheProcessLocale)
{
    // Confirms that the comma locale is really in effect, so that the checks below test parsing
    // and formatting under it.
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(numeric, nullptr);
    ASSERT_NE(std::string(numeric).find("de_DE"), std::string::npos) << numeric;
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    ASSERT_STREQ(printed, "1,5"); // the C library does follow it

    EXPECT_DOUBLE_EQ(ParseNumber("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(ParseNumber("1.5"), 1.5);
    EXPECT_EQ(FormatNumber(1.5, 1), "1.5");
    EXPECT_EQ(FormatNumber(1234.5, -1), "1234.5");
    EXPECT_EQ(FormatE2Compact(150000.0), "1.50e+5");
    std::string text = "2,26";
    // ParseNumberText reads 2,26, rounds it to one decimal, returns 2.3 and writes that value back
    // into the text with a point.
    EXPECT_DOUBLE_EQ(ParseNumberText(text, 1), 2.3);
    EXPECT_EQ(text, "2.3");
}

TEST(TextUtilNumbers, Formats)
{
    struct Case {
        double x;
        int decimals;
        const char* expected;
    };
    // With decimals -1 the form is chosen by size: 1e20 and 123456789 switch to an exponent with
    // six significant digits. A fixed count rounds, so -0.26 with one decimal gives -0.3, and 2.5
    // with none gives 2, not 3.
    const Case cases[] = {
        {2.0, -1, "2"}, {2.0, 2, "2.00"}, {0.0001, -1, "0.0001"}, {1e20, -1, "1e+20"},
        {123456789.0, -1, "1.23457e+08"}, {-0.26, 1, "-0.3"}, {2.5, 0, "2"}, {1.0 / 3, 5, "0.33333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " / " + std::to_string(c.decimals));
        EXPECT_EQ(FormatNumber(c.x, c.decimals), c.expected);
    }

    // G2 and G3 keep that many significant digits, and E2 keeps two decimals with a two-digit
    // exponent. The Compact forms drop the exponent's padding (1.00e+0) but keep all its digits
    // (e+100).
    EXPECT_EQ(FormatG2(0.012345), "0.012");
    EXPECT_EQ(FormatE2(12345.0), "1.23e+04");
    EXPECT_EQ(FormatG3(12345.0), "1.23e+04");
    EXPECT_EQ(FormatE2Compact(-0.05), "-5.00e-2");
    EXPECT_EQ(FormatE2Compact(1.0), "1.00e+0");
    EXPECT_EQ(FormatE3Compact(1e100), "1.000e+100");
    EXPECT_EQ(FormatE3Compact(-1e-100), "-1.000e-100");
    EXPECT_EQ(FormatE2Compact(-0.0), "-.00e+0");

    EXPECT_EQ(IntToText(-42), "-42");
    // FormatInt fills a printf-style format with one int, so width, flags, text around it and %X
    // all apply.
    EXPECT_EQ(FormatInt(42, "%05d"), "00042");
    EXPECT_EQ(FormatInt(7, "Nr. %d"), "Nr. 7");
    EXPECT_EQ(FormatInt(255, "%X"), "FF");
    // A format that does not fit one integer gives an empty text, not an exception.
    EXPECT_EQ(FormatInt(1, "%d %d"), "");
    // A string conversion and a lone percent sign at the end are refused in the same way.
    EXPECT_EQ(FormatInt(1, "%s"), "");
    EXPECT_EQ(FormatInt(1, "100 %"), "");

    // The rows show code points in lowercase hex without leading zeros, not UTF-8 bytes: ä gives
    // e4, € gives 20ac, and the empty text gives nothing.
    EXPECT_EQ(HexDump("A\n"), "41 a");
    EXPECT_EQ(HexDump("ä€"), "e420ac");
    EXPECT_EQ(HexDump(""), "");
}

TEST(TextUtilNumbers, FormatNumberText)
{
    struct Case {
        const char* text;
        int decimals;
        const char* expected;
    };
    // Blanks and tabs are trimmed, and semicolon and colon also serve as the decimal separator, so
    // 3;5 with two decimals is 3.50. Text that is empty after trimming stays empty, while other
    // text with no number becomes 0.
    const Case cases[] = {
        {"  1,50 ", 1, "1.5"}, {"3;5", 2, "3.50"}, {"7:25", -1, "7.25"},
        {"", 2, ""}, {" \t ", 2, ""}, {"x", -1, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatNumberText(c.text, c.decimals), c.expected);
    }
}

class TextUtilDecimal : public ::testing::Test {
protected:
    // The separator is process-wide; setting it back to empty restores the point for the tests
    // that follow.
    void TearDown() override { SetUserDecimalSeparator(""); }
};

TEST_F(TextUtilDecimal, SeparatorFallsBackToPoint)
{
    struct Case {
        const char* set;
        const char* expected;
    };
    // Only a single character is taken, whether it is one byte or more; two commas, two letters or
    // the lone high byte fall back to a point.
    const Case cases[] = {
        {"", "."}, {",", ","}, {".", "."}, {"٫", "٫"}, {",,", "."}, {"ab", "."}, {"\xFF", "."},
    };
    // Before any set, the separator reads as a point, which relies on the TearDown of earlier
    // tests.
    EXPECT_EQ(GetUserDecimalSeparator(), ".");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        SetUserDecimalSeparator(c.set);
        EXPECT_EQ(GetUserDecimalSeparator(), c.expected);
    }
}

TEST_F(TextUtilDecimal, SetLocaleDecimal)
{
    struct Case {
        const char* separator;
        const char* before;
        bool all;
        const char* after;
    };
    // Separators in numbers are rewritten to the user separator, and with all=false only the first
    // one that differs is changed. The scan goes on past non-ASCII characters, as in ä,5, but
    // stops at a letter or tab, as in the marked rows.
    const Case cases[] = {
        {".", "1,5;2,5", false, "1.5;2,5"},
        {".", "1,5;2,5", true, "1.5;2.5"},
        {".", "1.5;2,5", false, "1.5;2.5"}, // an equal separator does not count
        {".", "1.5 m", true, "1.5 m"},
        {".", "1,5 m,x", true, "1.5 m,x"}, // the scan ends at the first letter
        {".", "1,5\t2,5", true, "1.5\t2,5"},
        {".", "ä,5", true, "ä.5"},
        {",", "1.5;2.5", true, "1,5;2,5"},
        {"", "1,5", true, "1.5"},     // unset: "."
        {"ab", "1,5", true, "1.5"},   // too long: "."
        {"٫", "1.5;2,5", true, "1٫5;2٫5"},
        {"٫", "1.5;2,5", false, "1٫5;2,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.separator) + " " + c.before);
        SetUserDecimalSeparator(c.separator);
        std::string text = c.before;
        SetLocaleDecimal(text, c.all);
        EXPECT_EQ(text, c.after);
    }
}

// ---- dates and times ----

TEST(TextUtilDates, FormatDate)
{
    // Eight characters are read as YYYYMMDD and reordered to DD.MM.YYYY by character position; any
    // other length is returned unchanged.
    EXPECT_EQ(FormatDate("20240131"), "31.01.2024");
    EXPECT_EQ(FormatDate("2024013"), "2024013");
    EXPECT_EQ(FormatDate(""), "");
    EXPECT_EQ(FormatDate("abcdefgä"), "gä.ef.abcd"); // eight characters, not bytes
    EXPECT_EQ(FormatDate("abcdefä"), "abcdefä");
}

TEST(TextUtilDates, NormalizeDateText)
{
    struct Case {
        const char* before;
        const char* after;
        int year, month, day;
    };
    // Day, month and year are read at the points and written with two-digit day and month; year 24
    // becomes 2024, while 1999 stays. Where the date is incomplete the text is cleared, and the
    // struct keeps what was read, with defaults day 1, month 1, year 2000. So 5/3/24 gives day 5
    // only, and an oversized year clamps to INT_MAX.
    const Case cases[] = {
        {"5.3.24", "05.03.2024", 2024, 3, 5},
        {"31.12.1999", "31.12.1999", 1999, 12, 31},
        {" 1. 2.2003", "01.02.2003", 2003, 2, 1},
        {"5.3", "", 2000, 3, 5},
        {"", "", 2000, 1, 1},
        {"x", "", 2000, 1, 1},
        {"5/3/24", "", 2000, 1, 5},
        {"1.1.99999999999999999999", "01.01.2147483647", INT_MAX, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        std::string text = c.before;
        SystemTime st;
        // These fields are set beforehand to show that the call resets dayOfWeek to 0 and leaves
        // the time alone.
        st.dayOfWeek = 3;
        st.hour = 9;
        NormalizeDateText(text, st);
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(st.year, c.year);
        EXPECT_EQ(st.month, c.month);
        EXPECT_EQ(st.day, c.day);
        EXPECT_EQ(st.dayOfWeek, 0);
        EXPECT_EQ(st.hour, 9); // the time is not touched
    }
}

TEST(TextUtilDates, NormalizeTimeText)
{
    struct Case {
        const char* before;
        const char* after;
        int hour, minute;
    };
    // A missing hour or minute counts as 0 and is written with two digits, so :30 becomes 00:30.
    // Text with no digits becomes empty with 0:00. Seconds are set to 0 in every row.
    const Case cases[] = {
        {"7:5", "07:05", 7, 5}, {":30", "00:30", 0, 30}, {"9", "09:00", 9, 0},
        {"", "", 0, 0}, {"x", "", 0, 0}, {":", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        std::string text = c.before;
        SystemTime st;
        st.second = 44;
        NormalizeTimeText(text, st);
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(st.hour, c.hour);
        EXPECT_EQ(st.minute, c.minute);
        EXPECT_EQ(st.second, 0);
    }
}

TEST(TextUtilDates, NormalizeTimeSecondsText)
{
    struct Case {
        const char* before;
        const char* after;
        long long seconds;
    };
    // Hours, minutes and seconds are read at the colons, and the total is returned as long long:
    // 1:2:3 is 3600+120+3 = 3723. Unlike NormalizeTimeText, the empty text becomes 00:00:00. Hours
    // clamp at INT_MAX, and times 3600 that still fits the long long.
    const Case cases[] = {
        {"1:2:3", "01:02:03", 3723},
        {":2:3", "00:02:03", 123},
        {"::5", "00:00:05", 5},
        {"1:30", "01:30:00", 5400},
        {"", "00:00:00", 0},
        {"99999999999:0:0", "2147483647:00:00", 2147483647LL * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        std::string text = c.before;
        EXPECT_EQ(NormalizeTimeSecondsText(text), c.seconds);
        EXPECT_EQ(text, c.after);
    }
}

// True when the text has the shape: '9' stands for any digit, every other character for itself.
bool HasShape(std::string_view text, std::string_view shape)
{
    // Compares byte by byte, so it only suits ASCII text and shapes.
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool ok = shape[i] == '9' ? (text[i] >= '0' && text[i] <= '9') : text[i] == shape[i];
        if (!ok) return false;
    }
    return true;
}

TEST(TextUtilDates, TimestampsAreDigitsOfLocalTime)
{
    // Only the shape can be checked, since the values follow the clock.
    EXPECT_TRUE(HasShape(GetTimestamp(), "999999999999")) << GetTimestamp();
    EXPECT_TRUE(HasShape(GetDateTimeText(), "9999-99-99 99:99")) << GetDateTimeText();
}

// ---- environment ----

TEST(TextUtilEnvironment, ProgramFolderComputerAndUser)
{
    std::string folder = "unchanged";
    // The folder is seeded so that a success leaving it untouched fails the checks below. It must
    // equal the directory of the running binary, with no trailing slash.
    ASSERT_TRUE(GetProgramFolder(folder));
    EXPECT_FALSE(folder.ends_with("/"));
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    EXPECT_EQ(std::filesystem::path(folder), std::filesystem::canonical("/proc/self/exe").parent_path());

    char host[256] = {};
    // Passing one byte less than the buffer keeps the last byte zero even if gethostname truncates
    // without a terminator.
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(GetComputerNameText(), host);
    EXPECT_FALSE(GetUserNameText().empty());
    EXPECT_EQ(GetComputerUserTag(), "{" + std::string(host) + "_" + GetUserNameText() + "}");
}

TEST(TextUtilEnvironment, DialogItemText)
{
    // A local DialogItemSource that has text only for id 1001, so the helper's result must come
    // from GetItemText.
    struct Dialog : DialogItemSource {
        std::string GetItemText(int id) const override { return id == 1001 ? "Größe" : ""; }
    };
    const Dialog dialog;
    EXPECT_EQ(GetDialogItemText(dialog, 1001), "Größe");
    EXPECT_EQ(GetDialogItemText(dialog, 7), "");
}

// ---- bracket tags and files ----

TEST(TextUtilFiles, BracketedValue)
{
    struct Case {
        const char* text;
        const char* key;
        const char* expected;
    };
    // The key must sit right after an opening bracket and be followed by an equals sign, with the
    // value closed by a bracket. NrX=1 does not match Nr, and an unclosed value or a missing
    // opening bracket gives empty text.
    const Case cases[] = {
        {"x [Nr=12] y", "Nr", "12"},
        {"[Nr=]", "Nr", ""},
        {"[Nr=12", "Nr", ""},
        {"[NrX=1][Nr=2]", "Nr", "2"},
        {"[Name=Größe]", "Name", "Größe"},
        {"Nr=1]", "Nr", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetBracketedValue(c.text, c.key), c.expected);
    }
}

TEST(TextUtilFiles, UniqueTextFileIsWindows1252AndReadsBack)
{
    TempDir dir;
    std::string first;
    // The file is named after local time as twelve digits plus the extension, and its content is
    // stored in Windows-1252, so each umlaut comes back as a single byte.
    ASSERT_TRUE(WriteUniqueTextFile(dir.Path().string(), "txt", "[Name=Größe]\r\nzweite Zeile", first));
    EXPECT_EQ(std::filesystem::path(first).parent_path(), dir.Path());
    EXPECT_TRUE(HasShape(std::filesystem::path(first).filename().string(), "999999999999.txt")) << first;
    EXPECT_EQ(ReadFileBytes(first), "[Name=Gr\xF6\xDF" "e]\r\nzweite Zeile");

    std::string value;
    // Reading the tag back gives UTF-8 text again.
    ASSERT_TRUE(ReadBracketedValue(first, "Name", value));
    EXPECT_EQ(value, "Größe");

    // A second file within the same second waits for a new name instead of overwriting.
    std::string second;
    ASSERT_TRUE(WriteUniqueTextFile(dir.Path().string(), "txt", "B", second));
    EXPECT_NE(second, first);
    EXPECT_EQ(ReadFileBytes(first), "[Name=Gr\xF6\xDF" "e]\r\nzweite Zeile");
    EXPECT_EQ(ReadFileBytes(second), "B");
}

// The first line without its line end; a file that is missing or a folder cannot be read.
TEST(TextUtilFiles, FirstLine)
{
    TempDir dir;
    struct Case {
        const char* bytes;
        const char* line;
    };
    // CRLF and LF both end the line, and an empty file gives an empty line. The seeded output
    // shows that a success overwrites it.
    const Case cases[] = {
        {"erste Zeile\r\nzweite Zeile\n", "erste Zeile"},
        {"erste Zeile\nzweite Zeile", "erste Zeile"},
        {"ohne Zeilenende", "ohne Zeilenende"},
        {"\r\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        WriteFileBytes(dir.File("zeilen.txt"), c.bytes);
        std::string line = "vorher";
        ASSERT_TRUE(ReadFirstLine(dir.File("zeilen.txt"), line));
        EXPECT_EQ(line, c.line);
    }
    std::string line;
    // A missing file and a folder both return false.
    EXPECT_FALSE(ReadFirstLine(dir.File("fehlt.txt"), line));
    EXPECT_FALSE(ReadFirstLine(dir.Path().string(), line));
}

TEST(TextUtilFiles, FailuresLeaveTheOutputsAlone)
{
    TempDir dir;
    std::string name = "unchanged";
    // The folder does not exist, so writing fails and the name output keeps its old value.
    EXPECT_FALSE(WriteUniqueTextFile(dir.File("fehlt"), "txt", "x", name));
    EXPECT_EQ(name, "unchanged");

    std::string value = "unchanged";
    EXPECT_FALSE(ReadBracketedValue(dir.File("fehlt.txt"), "Nr", value));
    EXPECT_FALSE(ReadBracketedValue(dir.Path().string(), "Nr", value));
    EXPECT_EQ(value, "unchanged");

    WriteFileBytes(dir.File("leer.txt"), "");
    // An empty file counts as a success with nothing found, and the output is cleared, unlike
    // after a failure.
    EXPECT_TRUE(ReadBracketedValue(dir.File("leer.txt"), "Nr", value));
    EXPECT_EQ(value, "");

    // The tag on the second line is not seen.
    WriteFileBytes(dir.File("zwei.txt"), "ohne\n[Nr=2]\n");
    EXPECT_TRUE(ReadBracketedValue(dir.File("zwei.txt"), "Nr", value));
    EXPECT_EQ(value, ""); // only the first line counts
}

} // namespace
