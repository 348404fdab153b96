/*
 * Helpers for the program's text values: fields split by a separator, items between markers and
 * '@' sub-values, search and replace by character position in UTF-8 text, number reading and
 * formatting, date and time texts, and a few system queries and file helpers. Positions given in
 * characters are turned into byte offsets through the Utf8 helpers, and a match is accepted only
 * where it starts and ends on character boundaries. Number reading follows the C library's rules
 * in the "C" locale while taking a comma as the decimal point. A single process-wide decimal
 * separator, kept by SetUserDecimalSeparator, is what SetLocaleDecimal writes back into number
 * texts.
 */
#include "foundation/TextUtil.h"

#include "foundation/Codepage.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <fmt/printf.h>

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The white space of the C library's "C" locale.
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Where the number scans of ParseNumber and SetLocaleDecimal stop: a tab or a byte that, taken
// signed, is 'A' or more (so letters stop it, bytes of multi-byte characters don't).
bool EndsNumberScan(char c)
{
    // Example: in "1,5 kg" the comma and the space are still scanned, and the 'k' ends the scan.
    return c == '\t' || static_cast<signed char>(c) >= 0x41;
}

// Splits a text at a separator character into views of its fields.
std::vector<std::string_view> SplitFields(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    // An empty text gives one empty field, and a trailing separator gives an empty last field:
    // "a||" splits into "a", "" and "".
    for (;;) {
        const std::size_t end = text.find(separator, pos);
        if (end == npos) {
            fields.push_back(text.substr(pos));
            return fields;
        }
        fields.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
}

// Start of field n: n fields skipped, each up to and including the next separator; at the end of
// the text the walk stays at the end.
std::size_t SkipFields(std::string_view text, std::string_view separator, int n)
{
    std::size_t pos = 0;
    for (int i = 0; i < n && pos < text.size(); ++i) {
        // With an empty separator nothing can end a field, so field 0 is the whole text and every
        // later field starts at its end. Example: "a|b" with n 5 ends at offset 3, which gives an
        // empty field.
        const std::size_t next = separator.empty() ? npos : text.find(separator, pos);
        pos = next == npos ? text.size() : next + separator.size();
    }
    return pos;
}

std::string_view FieldView(std::string_view text, std::string_view separator, int n)
{
    if (n < 0) return {};
    const std::size_t begin = SkipFields(text, separator, n);
    // A field past the last one starts at the end and reads empty; a negative n also reads empty.
    const std::size_t end = separator.empty() ? npos : text.find(separator, begin);
    return text.substr(begin, end == npos ? npos : end - begin);
}

std::size_t CountOccurrences(std::string_view text, std::string_view pattern)
{
    if (pattern.empty()) return 0;
    std::size_t count = 0;
    // Matches do not overlap: "aaa" holds "aa" once.
    for (std::size_t pos = text.find(pattern); pos != npos; pos = text.find(pattern, pos + pattern.size()))
        ++count;
    return count;
}

// Byte offset of the first occurrence of a pattern at or after `from` (a character boundary) that
// starts and ends on character boundaries; npos when there is none.
std::size_t FindAtBoundary(std::string_view text, std::string_view pattern, std::size_t from)
{
    std::size_t pos = from;
    for (;;) {
        const std::size_t found = text.find(pattern, pos);
        if (found == npos) return npos;
        // Stepping by whole characters from a boundary reaches `found` exactly only when the match
        // starts a character; when the walk lands past it, the next find starts from there.
        while (pos < found)
            Utf8Next(text, pos);
        if (pos == found) {
            const std::size_t want = found + pattern.size();
            std::size_t end = found;
            while (end < want)
                Utf8Next(text, end);
            // The match must also end on a boundary; otherwise the search resumes one character
            // after its start.
            if (end == want) return found;
            Utf8Next(text, pos);
        }
    }
}

// Byte offsets of the characters of a text.
std::vector<std::size_t> CharStarts(std::string_view text)
{
    // The offsets come in rising order, which the binary search in ReverseFind needs.
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < text.size();) {
        starts.push_back(pos);
        Utf8Next(text, pos);
    }
    return starts;
}

int ReverseFind(std::string_view text, std::string_view pattern, int start, int lowest)
{
    if (text.empty() || pattern.empty()) return -1;
    const std::vector<std::size_t> starts = CharStarts(text);
    const int length = static_cast<int>(starts.size());
    // A start of -1, or one past the last character, means searching backwards from the last
    // character.
    if (start == -1 || start >= length) start = length - 1;
    const auto onBoundary = [&](std::size_t offset) {
        return offset == text.size() || std::binary_search(starts.begin(), starts.end(), offset);
    };
    // Positions below `lowest` are never tried, so with lowest 1 a match at position 0 yields -1.
    for (int p = start; p >= lowest; --p) {
        const std::size_t offset = starts[static_cast<std::size_t>(p)];
        if (text.substr(offset).starts_with(pattern) && onBoundary(offset + pattern.size())) return p;
    }
    return -1;
}

std::string Trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsCSpace(text[begin]))
        ++begin;
    while (end > begin && IsCSpace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// ---- number reading ----

// Digits of a number with its sign; saturates instead of overflowing.
class Saturating {
public:
    void Add(int digit)
    {
        // Once the next digit would pass 10^12, the value stays at 10^12. That is beyond the range
        // of int, so the clamp in ReadInt turns it into INT_MAX or INT_MIN.
        if (m_value > (kLimit - digit) / 10)
            m_value = kLimit;
        else
            m_value = m_value * 10 + digit;
    }
    long long Value(bool negative) const { return negative ? -m_value : m_value; }

private:
    static constexpr long long kLimit = 1'000'000'000'000LL;
    long long m_value = 0;
};

// The atoi rule at `pos`: white space, optional sign, digits. False (pos unchanged) when no digit
// follows; the value saturates at the limits of int.
bool ReadInt(std::string_view text, std::size_t& pos, int& value)
{
    std::size_t i = pos;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A sign with no digit after it reads nothing, so ParseInt("-") is 0 and pos stays where it
    // was.
    if (i >= text.size() || !IsDigit(text[i])) return false;
    Saturating digits;
    while (i < text.size() && IsDigit(text[i]))
        digits.Add(text[i++] - '0');
    const long long v = digits.Value(negative);
    // Example: "-99999999999" reads as -99999999999 and is clamped to INT_MIN.
    value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    pos = i;
    return true;
}

// A scanf of literal characters and "%d" only; returns how many values were read.
int ScanInts(std::string_view text, std::string_view format, int* const* values)
{
    std::size_t pos = 0;
    int read = 0;
    for (std::size_t f = 0; f < format.size(); ++f) {
        // A '%' not followed by 'd' is an ordinary literal; `values` needs one pointer per "%d",
        // and they are filled in order.
        if (format[f] == '%' && f + 1 < format.size() && format[f + 1] == 'd') {
            if (!ReadInt(text, pos, *values[read])) return read;
            ++read;
            ++f;
        } else {
            // A literal matches exactly one byte, and no white space is skipped around it; only
            // ReadInt skips white space, and only before a number.
            if (pos >= text.size() || text[pos] != format[f]) return read;
            ++pos;
        }
    }
    return read;
}

// Reads the digits of a mantissa (with an optional point) from `pos`. `any` tells whether there
// was a digit; `magnitude` is the position of the first non-zero digit relative to the point, in
// digits (positive before it, zero or negative after it; 0 for a zero mantissa).
struct Mantissa {
    std::size_t end = 0;
    bool any = false;
    long long magnitude = 0;
};

template <typename IsDigitFn>
Mantissa ReadMantissa(std::string_view s, std::size_t pos, IsDigitFn isDigit)
{
    Mantissa m;
    long long intDigits = 0;
    long long fracZeros = 0;
    bool nonZero = false;
    while (pos < s.size() && isDigit(s[pos])) {
        m.any = true;
        if (nonZero || s[pos] != '0') {
            nonZero = true;
            ++intDigits;
        }
        ++pos;
    }
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        while (pos < s.size() && isDigit(s[pos])) {
            m.any = true;
            if (!nonZero) {
                if (s[pos] == '0')
                    ++fracZeros;
                else
                    nonZero = true;
            }
            ++pos;
        }
    }
    m.end = pos;
    // Examples: "0123.4" gives 3 because leading zeros don't count, "0.004" gives -2, and "0.0"
    // gives 0.
    if (nonZero) m.magnitude = intDigits > 0 ? intDigits : -fracZeros;
    return m;
}

// An exponent ("e-12", "p+3") at `pos` when its marker is followed by digits; moves `pos` past it.
long long ReadExponent(std::string_view s, std::size_t& pos, char marker)
{
    // `| 0x20` folds an ASCII capital to lower case, so 'E' and 'P' match too. A marker with no
    // digits after it, as in "1e" or "1e+", is not part of the number, and pos stays on the
    // marker.
    if (pos >= s.size() || (s[pos] | 0x20) != marker) return 0;
    std::size_t i = pos + 1;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i >= s.size() || !IsDigit(s[i])) return 0;
    Saturating digits;
    while (i < s.size() && IsDigit(s[i]))
        digits.Add(s[i++] - '0');
    pos = i;
    return digits.Value(negative);
}

bool StartsWithNoCase(std::string_view s, std::size_t pos, std::string_view word)
{
    // `pos` never exceeds the size here, so the subtraction cannot wrap; `word` must be given in
    // lower case.
    if (s.size() - pos < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if ((s[pos + k] | 0x20) != word[k]) return false;
    return true;
}

// The longest number prefix as the C library reads it in the "C" locale: decimal, hexadecimal
// ("0x1.8p3"), "inf", "infinity", "nan"; 0.0 when there is none, +-HUGE_VAL beyond the range.
double ReadDouble(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsCSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const double sign = negative ? -1.0 : 1.0;
    // The prefix "inf" also stands for "infinity", and "nan" ignores whatever follows it.
    if (StartsWithNoCase(s, i, "inf")) return sign * HUGE_VAL;
    if (StartsWithNoCase(s, i, "nan")) return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);

    const bool hex = s.size() - i >= 2 && s[i] == '0' && (s[i + 1] | 0x20) == 'x';
    const std::size_t digits = hex ? i + 2 : i;
    const Mantissa m = hex ? ReadMantissa(s, digits, IsHexDigit) : ReadMantissa(s, digits, IsDigit);
    // Without any digit the result is 0; after "0x" the sign is kept, so "-0x" gives negative
    // zero.
    if (!m.any) return hex ? sign * 0.0 : 0.0; // "0x" without digits is the number 0
    std::size_t end = m.end;
    const long long exponent = ReadExponent(s, end, hex ? 'p' : 'e');

    double value = 0.0;
    // The range starts after the sign and, for hex, after "0x", which from_chars with
    // chars_format::hex does not accept; the sign is applied at the end.
    const auto [ptr, ec] = std::from_chars(s.data() + digits, s.data() + end, value,
                                           hex ? std::chars_format::hex : std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // On a range error from_chars leaves `value` alone, so the number's decimal exponent (in
        // hex, its binary exponent at four bits per digit) is estimated instead. Example: "1e400"
        // has magnitude 1 and exponent 400, so the scale is 401 and the result is HUGE_VAL;
        // "1e-400" gives a scale of -399 and the result 0.
        const long long scale = hex ? 4 * m.magnitude + exponent : m.magnitude + exponent;
        value = scale > 0 ? HUGE_VAL : 0.0;
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return sign * value;
}

std::string& DecimalSeparatorSetting()
{
    // There is one setting for the whole process; empty means the default point, as
    // GetUserDecimalSeparator reads it.
    static std::string separator;
    return separator;
}

std::string Printf(const char* format, double x) { return fmt::sprintf(format, x); }

// "-0" -> "-" and "+0" -> "+" in an exponent form.
std::string CompactExponent(std::string text)
{
    // Example: "1.23e-05" becomes "1.23e-5", and "1.00e+00" becomes "1.00e+0" because the matches
    // do not overlap.
    ReplaceSubstring(text, "-0", "-", true);
    ReplaceSubstring(text, "+0", "+", true);
    return text;
}

std::string LocalTimeText(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    char buffer[64];
    // strftime gives 0 when the text does not fit the buffer, and the answer is then empty.
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

} // namespace

// ---- Value strings and fields ----

std::string GetEnclosedItem(std::string_view text, std::string_view open, std::string_view close, int n)
{
    // With an empty closing marker every item is empty (and the search would not advance).
    if (n < 0 || close.empty()) return {};
    std::size_t search = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    // The counter is wider than int, so an n of INT_MAX cannot overflow it. Example: "{a}{b}" with
    // n 1 reads "b"; a missing opening or closing marker yields empty.
    for (long long i = 0; i <= n; ++i) {
        const std::size_t opening = text.find(open, search);
        if (opening == npos) return {};
        begin = opening + open.size();
        end = text.find(close, begin);
        if (end == npos) return {};
        search = opening + close.size();
    }
    return std::string(text.substr(begin, end - begin));
}

std::string GetField(std::string_view text, char separator, int n)
{
    return std::string(FieldView(text, std::string_view(&separator, 1), n));
}

std::string GetDelimitedField(std::string_view text, std::string_view separator, int n)
{
    return std::string(FieldView(text, separator, n));
}

int CountFields(std::string_view text, char separator)
{
    // Each separator adds a field, so an empty text counts as one field.
    return static_cast<int>(std::count(text.begin(), text.end(), separator)) + 1;
}

int CountDelimitedFields(std::string_view text, std::string_view separator)
{
    return static_cast<int>(CountOccurrences(text, separator)) + 1;
}

std::string GetSubField(std::string_view text, int n, int k)
{
    // Field n of the '|' list is split further at '@': "a|b@c" with n 1 and k 1 reads "c".
    const std::string_view field = FieldView(text, "|", n);
    if (field.empty()) return {};
    return std::string(FieldView(field, "@", k));
}

std::string GetItemField(std::string_view text, int m, int n)
{
    // Example: "{a|b}{c|d}" with m 1 and n 0 reads "c".
    return GetField(GetEnclosedItem(text, "{", "}", m), '|', n);
}

std::optional<std::size_t> GetFieldAndRest(std::string_view text, char separator, int n, std::string& field)
{
    if (n < 0) {
        field.clear();
        return std::nullopt;
    }
    const std::string_view sep(&separator, 1);
    // The answer is the offset just past the separator that ends field n, where the rest begins:
    // "a|b|c" with n 1 gives "b" and 4. The last field, a missing one or a negative n gives no
    // offset.
    const std::size_t begin = SkipFields(text, sep, n);
    const std::size_t end = text.find(separator, begin);
    field.assign(text.substr(begin, end == npos ? npos : end - begin));
    if (end == npos) return std::nullopt;
    return end + 1;
}

std::optional<std::size_t> SplitFirstField(std::string_view text, char separator, std::string& field)
{
    const std::size_t end = text.find(separator);
    field.assign(text.substr(0, end));
    if (end == npos) return std::nullopt;
    return end + 1;
}

bool SetField(std::string& text, char separator, int n, std::string_view value)
{
    if (n < 0) return false; // every field stays what it is
    const std::vector<std::string_view> fields = SplitFields(text, separator);
    // A field past the end is reached by padding with empty fields: "a" with n 2 and value "x"
    // becomes "a||x".
    const std::size_t count = std::max(fields.size(), static_cast<std::size_t>(n) + 1);
    std::string result;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) result += separator;
        if (i == static_cast<std::size_t>(n))
            result += value;
        else if (i < fields.size())
            result += fields[i];
    }
    // False tells the caller that nothing changed, as when the field already held the value.
    if (result == text) return false;
    text = std::move(result);
    return true;
}

bool SetEnclosedItem(std::string& text, std::string_view open, std::string_view close, int n, std::string_view value)
{
    const long long closings = static_cast<long long>(CountOccurrences(text, close));
    // The text is rebuilt from its items, one per closing marker, or up to item n when that lies
    // further; anything outside the markers is not kept. Example: "{a}{b}" with n 3 and "x"
    // becomes "{a}{b}{}{x}".
    const long long count = n < closings ? closings : static_cast<long long>(n) + 1;
    std::string result;
    for (long long i = 0; i < count; ++i) {
        result += open;
        if (i == n)
            result += value;
        else
            result += GetEnclosedItem(text, open, close, static_cast<int>(i));
        result += close;
    }
    if (result == text) return false;
    text = std::move(result);
    return true;
}

std::string GetSubValue(std::string_view text, int n) { return GetField(text, '@', n); }

std::vector<std::string> GetSubValues(std::string_view text)
{
    std::vector<std::string> werte;
    // There is always at least one value: an empty text gives one empty value, and "a@@b" gives
    // "a", "" and "b".
    for (std::size_t start = 0;;) {
        const std::size_t ende = text.find('@', start);
        werte.emplace_back(text.substr(start, ende == std::string_view::npos ? std::string_view::npos : ende - start));
        if (ende == std::string_view::npos) return werte;
        start = ende + 1;
    }
}

// ---- Search and replace ----

int FindChar(std::string_view text, char32_t c, int start)
{
    if (start < 0) return -1;
    // `start` counts characters, and so does the answer; the byte offset only steers the walk.
    std::size_t pos = Utf8Offset(text, static_cast<std::size_t>(start));
    for (int index = start; pos < text.size(); ++index)
        if (Utf8Next(text, pos) == c) return index;
    return -1;
}

int FindCharNoCase(std::string_view text, char32_t c, int start)
{
    // Both case forms are searched and the earlier hit wins: lower found at 5 and upper not found
    // (-1) give 5.
    const int lower = FindChar(text, ToLowerChar(c), start);
    const int upper = FindChar(text, ToUpperChar(c), start);
    // Compared unsigned, so "not found" (-1) loses against any position.
    return static_cast<unsigned>(lower) < static_cast<unsigned>(upper) ? lower : upper;
}

int FindSubstring(std::string_view text, std::string_view pattern, int start)
{
    if (start < 0) return -1;
    const std::size_t from = Utf8Offset(text, static_cast<std::size_t>(start));
    // A start past the last character position finds nothing; a start equal to the length still
    // searches, so an empty pattern matches there.
    if (from == text.size() && Utf8Length(text) < static_cast<std::size_t>(start)) return -1;
    const std::size_t found = FindAtBoundary(text, pattern, from);
    if (found == npos) return -1;
    // The byte distance to the match is turned back into characters: in "äb" the pattern "b"
    // searched from 0 is found at byte 2, which is character 1.
    return start + static_cast<int>(Utf8Length(text.substr(from, found - from)));
}

int FindSubstringNoCase(std::string_view text, std::string_view pattern, int start)
{
    // Casing maps one character to one, so positions in the copies are positions in the text.
    return FindSubstring(Utf8ToUpper(text), Utf8ToUpper(pattern), start);
}

int ReverseFindSubstring(std::string_view text, std::string_view pattern, int start)
{
    // With lowest 1 a match at position 0 is never reported, unlike in ReverseFindText, which goes
    // down to 0.
    return ReverseFind(text, pattern, start, 1);
}

int ReverseFindText(std::string_view text, std::string_view pattern, int start)
{
    return ReverseFind(text, pattern, start, 0);
}

int ReverseFindChar(std::string_view text, char32_t c, int start)
{
    std::string pattern;
    // The character is encoded as UTF-8 and found as a one-character text, on character
    // boundaries.
    Utf8Append(pattern, c);
    return ReverseFindText(text, pattern, start);
}

int ReplaceSubstring(std::string& text, std::string_view pattern, std::string_view replacement, bool all)
{
    // An empty pattern would match everywhere; the text is left as it is and the count is 0.
    if (pattern.empty()) return 0;
    std::string result;
    std::size_t pos = 0;
    int count = 0;
    // Continuing after the match in the old text never searches the inserted replacement.
    for (;;) {
        const std::size_t found = FindAtBoundary(text, pattern, pos);
        if (found == npos) break;
        result.append(text, pos, found - pos);
        result += replacement;
        pos = found + pattern.size();
        ++count;
        if (!all) break;
    }
    // Example: replacing "a" by "aa" in "aXa" gives "aaXaa" and a count of 2; with no match the
    // text is not touched.
    if (count == 0) return 0;
    result.append(text, pos);
    text = std::move(result);
    return count;
}

int ReplaceSubstringNoCase(std::string& text, std::string_view pattern, std::string_view replacement, bool all)
{
    if (pattern.empty()) return 0;
    const std::string upper = Utf8ToUpper(text);
    const std::string upperPattern = Utf8ToUpper(pattern);
    // The copy has the same characters as the text, so both are walked in step.
    std::size_t upos = 0;
    std::size_t tpos = 0;
    const auto step = [&](std::size_t until) {
        while (upos < until) {
            Utf8Next(upper, upos);
            if (tpos < text.size()) Utf8Next(text, tpos);
        }
    };
    std::string result;
    int count = 0;
    for (;;) {
        const std::size_t found = FindAtBoundary(upper, upperPattern, upos);
        if (found == npos) break;
        // `kept` marks where the unmatched stretch of the original starts. Stepping to the match
        // copies that stretch, and stepping past the match skips its characters; the replacement
        // goes in unchanged, whatever the case of the matched text. Example: replacing "b" by "X"
        // in "ABc" gives "AXc".
        const std::size_t kept = tpos;
        step(found);
        result.append(text, kept, tpos - kept);
        step(found + upperPattern.size());
        result += replacement;
        ++count;
        if (!all) break;
    }
    if (count == 0) return 0;
    result.append(text, tpos);
    text = std::move(result);
    return count;
}

std::string ReplaceAllCopy(std::string_view text, std::string_view pattern, std::string_view replacement)
{
    std::string copy(text);
    ReplaceSubstring(copy, pattern, replacement, true);
    return copy;
}

void DeleteAt(std::string& text, int pos, int count)
{
    // A negative pos counts as 0; a pos at or past the end, or a count of 0, deletes nothing, and
    // a negative count deletes to the end.
    const std::size_t begin = Utf8Offset(text, static_cast<std::size_t>(std::max(pos, 0)));
    if (begin >= text.size() || count == 0) return;
    if (count < 0) {
        text.erase(begin);
        return;
    }
    // The count of characters is turned into bytes from `begin` on, so a multi-byte character is
    // removed whole.
    const std::size_t length = Utf8Offset(std::string_view(text).substr(begin), static_cast<std::size_t>(count));
    text.erase(begin, length);
}

void InsertAt(std::string& text, int pos, std::string_view insertion)
{
    if (insertion.empty()) return;
    const std::size_t index = static_cast<std::size_t>(std::max(pos, 0));
    const std::size_t length = Utf8Length(text);
    // Inserting past the end pads with spaces: "ab" with pos 4 and "x" gives "ab  x".
    if (index > length) {
        text.append(index - length, ' ');
        text += insertion;
        return;
    }
    text.insert(Utf8Offset(text, index), insertion);
}

void InsertCharAt(std::string& text, int pos, char32_t c)
{
    std::string insertion;
    Utf8Append(insertion, c);
    InsertAt(text, pos, insertion);
}

void ReplaceAt(std::string& text, int pos, int count, std::string_view insertion)
{
    // Deleting first and then inserting at the same position replaces the characters in place;
    // past the end, only the padded insertion happens.
    DeleteAt(text, pos, count);
    InsertAt(text, pos, insertion);
}

std::string NormalizeSeparators(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c == ',' || c == ':' || c == ';') c = '.';
    return result;
}

// ---- Numbers ----

double ParseNumber(std::string_view text)
{
    // The decimal point of the C library stays '.', whatever the process locale says.
    std::string copy(text);
    for (char& c : copy) {
        // Example: "1.234,5" becomes "1.234.5", which reads as 1.234 because the second point ends
        // the number.
        if (EndsNumberScan(c)) break;
        if (c == ',') c = '.';
    }
    return ReadDouble(copy);
}

int ParseInt(std::string_view text)
{
    std::size_t pos = 0;
    int value = 0;
    // Text without digits reads as 0, as with atoi; too long a number reads as INT_MAX or INT_MIN.
    return ReadInt(text, pos, value) ? value : 0;
}

void SetUserDecimalSeparator(std::string_view separator)
{
    std::string& setting = DecimalSeparatorSetting();
    // The setting is cleared first, so a rejected separator leaves the default point in force.
    setting.clear();
    if (separator.empty()) return;
    std::size_t pos = 0;
    const char32_t c = Utf8Next(separator, pos);
    if (pos != separator.size() || c == 0) return; // more than one character: no room for it
    // A decoded U+FFFD counts only when the separator is that character itself.
    if (c == 0xFFFD && separator != "\uFFFD") return; // a malformed byte is no character
    setting.assign(separator);
}

std::string GetUserDecimalSeparator()
{
    const std::string& setting = DecimalSeparatorSetting();
    return setting.empty() ? std::string(".") : setting;
}

void SetLocaleDecimal(std::string& text, bool all)
{
    const std::string separator = GetUserDecimalSeparator();
    std::string result;
    bool changed = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (EndsNumberScan(c)) break;
        // Both '.' and ',' become the separator unless they already are it, and only before the
        // first tab or letter: with "," set, "1.5 m" becomes "1,5 m".
        if ((c == '.' || c == ',') && std::string_view(&c, 1) != separator) {
            result += separator;
            changed = true;
            // With `all` false only the first mark is changed, and the rest is copied as it
            // stands.
            if (!all) {
                ++i;
                break;
            }
        } else {
            result += c;
        }
    }
    if (!changed) return;
    result.append(text, i);
    text = std::move(result);
}

std::string FormatNumber(double x, int decimals)
{
    // A negative count of decimals gives the "%g" form; otherwise the format "%.Nf" is built
    // first, so 3.14159 with 2 gives "3.14".
    if (decimals < 0) return Printf("%g", x);
    return fmt::sprintf(fmt::sprintf("%%.%df", decimals), x);
}

std::string FormatNumberText(std::string_view text, int decimals)
{
    const std::string trimmed = Trim(text);
    // Blank text stays empty rather than turning into 0.
    if (trimmed.empty()) return {};
    return FormatNumber(ParseNumber(NormalizeSeparators(trimmed)), decimals);
}

double ParseNumberText(std::string& text, int decimals)
{
    // The text is rewritten to its formatted form and the value is read back from it, so both
    // carry the rounding: "2,456" with 1 gives "2.5" and 2.5.
    text = FormatNumberText(text, decimals);
    return ParseNumber(text);
}

std::string FormatG2(double x) { return Printf("%.2g", x); }
std::string FormatE2(double x) { return Printf("%.2e", x); }
std::string FormatG3(double x) { return Printf("%.3g", x); }
// The compact forms drop the leading zero of the exponent: 0.0123 with FormatE2Compact gives
// "1.23e-2".
std::string FormatE2Compact(double x) { return CompactExponent(Printf("%.2e", x)); }
std::string FormatE3Compact(double x) { return CompactExponent(Printf("%.3e", x)); }

std::string IntToText(int value) { return fmt::sprintf("%d", value); }

std::string FormatInt(int value, std::string_view format)
{
    // fmt::sprintf throws on a format it rejects, and any exception gives an empty text.
    try {
        return fmt::sprintf(format, value);
    } catch (...) {
        return {};
    }
}

std::string HexDump(std::string_view text)
{
    std::string result;
    // Each character's code point is written in hex, space-padded to two places with nothing in
    // between: "Aä" gives "41e4", and a newline gives " a".
    for (std::size_t pos = 0; pos < text.size();)
        result += fmt::sprintf("%2x", static_cast<unsigned>(Utf8Next(text, pos)));
    return result;
}

// ---- Dates and times ----

std::string FormatDate(std::string_view text)
{
    // Only a text of exactly eight characters, read as year, month and day, is rearranged:
    // "12345678" gives "78.56.1234"; any other text comes back unchanged.
    if (Utf8Length(text) != 8) return std::string(text);
    return Utf8Substr(text, 6, 2) + "." + Utf8Substr(text, 4, 2) + "." + Utf8Substr(text, 0, 4);
}

void NormalizeDateText(std::string& text, SystemTime& st)
{
    int day = 1;
    int month = 1;
    int year = 2000;
    int* const values[] = {&day, &month, &year};
    // All three numbers are needed, and a year below 100 has 2000 added. On failure the text is
    // emptied, yet `st` still takes what was read, with 1, 1 and 2000 for the rest.
    if (ScanInts(text, "%d.%d.%d", values) == 3) {
        if (year < 100) year += 2000;
        text = fmt::sprintf("%02d.%02d.%02d", day, month, year);
    } else {
        text.clear();
    }
    st.year = year;
    st.month = month;
    st.day = day;
    st.dayOfWeek = 0;
}

void NormalizeTimeText(std::string& text, SystemTime& st)
{
    int hour = 0;
    int minute = 0;
    int read = 0;
    // A leading ':' gives minutes only. An hour alone is enough: "7" becomes "07:00"; when nothing
    // is read the text is emptied, while `st` still takes the zeros.
    if (!text.empty() && text[0] == ':') {
        int* const values[] = {&minute};
        read = ScanInts(text, ":%d", values);
    } else {
        int* const values[] = {&hour, &minute};
        read = ScanInts(text, "%d:%d", values);
    }
    if (read > 0)
        text = fmt::sprintf("%02d:%02d", hour, minute);
    else
        text.clear();
    st.hour = hour;
    st.minute = minute;
    st.second = 0;
}

long long NormalizeTimeSecondsText(std::string& text)
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    // Missing parts count as 0 and the text is always rewritten: "1:2:3" becomes "01:02:03" and
    // gives 3723 seconds, and "::5" becomes "00:00:05".
    if (text.starts_with("::")) {
        int* const values[] = {&seconds};
        ScanInts(text, "::%d", values);
    } else if (text.starts_with(":")) {
        int* const values[] = {&minutes, &seconds};
        ScanInts(text, ":%d:%d", values);
    } else {
        int* const values[] = {&hours, &minutes, &seconds};
        ScanInts(text, "%d:%d:%d", values);
    }
    text = fmt::sprintf("%02d:%02d:%02d", hours, minutes, seconds);
    return hours * 3600LL + minutes * 60LL + seconds;
}

// The timestamp has twelve digits down to the second, so two calls in the same second give the
// same text.
std::string GetTimestamp() { return LocalTimeText("%y%m%d%H%M%S"); }

std::string GetDateTimeText() { return LocalTimeText("%Y-%m-%d %H:%M"); }

// ---- Environment ----

bool GetProgramFolder(std::string& folder)
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return false;
        // readlink does not end the text with NUL and does not tell when it cut the path short, so
        // only a result shorter than the buffer is known to be whole.
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            break;
        }
        path.resize(path.size() * 2); // may have been cut short
    }
    const std::size_t slash = path.rfind('/');
    if (slash == npos) return false;
    // The folder has no trailing slash, so a program at "/prog" gives an empty folder.
    folder = path.substr(0, slash);
    return true;
}

std::string GetComputerNameText()
{
    char name[256] = {};
    // One byte of the zeroed buffer is held back, so the name ends with NUL even when it is cut.
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string GetUserNameText()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may give no size, and then 1024 bytes are tried; the buffer is doubled on ERANGE up
    // to one MiB, and beyond that the name is empty.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || !found || !found->pw_name) return {};
        return found->pw_name;
    }
}

std::string GetComputerUserTag()
{
    // A missing part stays empty, as in "{_}".
    return "{" + GetComputerNameText() + "_" + GetUserNameText() + "}";
}

// ---- Bracket tags and files ----

std::string GetBracketedValue(std::string_view text, std::string_view key)
{
    std::string tag = "[";
    tag += key;
    tag += '=';
    // The whole "[key=" is searched, so the key "b" does not match "[ab=": "[a=1][b=2]" with "b"
    // gives "2". Without a closing bracket the value is empty.
    const std::size_t at = text.find(tag);
    if (at == npos) return {};
    const std::size_t equals = text.find('=', at);
    const std::size_t closing = text.find(']', equals);
    if (closing == npos) return {};
    return std::string(text.substr(equals + 1, closing - equals - 1));
}

bool ReadFirstLine(const std::string& path, std::string& line)
{
    std::error_code ec;
    // A directory is refused before opening, since a stream on it could open and read as an empty
    // first line.
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    line.clear();
    std::getline(in, line);
    // The CR of a CR LF line end is dropped; an empty file gives true and an empty line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool ReadBracketedValue(const std::string& path, std::string_view key, std::string& value)
{
    std::string line;
    if (!ReadFirstLine(path, line)) return false;
    // The line is decoded from Windows-1252 first; a missing key still answers true, with an empty
    // value.
    value = GetBracketedValue(Cp1252ToUtf8(line), key);
    return true;
}

bool WriteUniqueTextFile(const std::string& folder, std::string_view extension, std::string_view text, std::string& fileName)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    std::string name;
    int fd = -1;
    for (;;) {
        name = folder + "/" + GetTimestamp() + "." + std::string(extension);
        // Created exclusively, so a file of the same name is never overwritten.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) break;
        // Any failure other than an existing name gives up.
        if (errno != EEXIST) return false;
        // GetTimestamp advances by the second, so waiting half a second and trying again reaches a
        // new name.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // The file is written in Windows-1252.
    const std::string bytes = Utf8ToCp1252(text);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // An interrupted write is retried; any other failure, or a write of nothing, ends the
        // loop, and the check below then removes the file.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool closed = ::close(fd) == 0;
    if (written < bytes.size() || !closed) {
        ::unlink(name.c_str()); // no half-written file under a valid name
        return false;
    }
    // `fileName` is set only on success, and it holds the whole path.
    fileName = name;
    return true;
}

// ---- Dialogs ----

std::string GetDialogItemText(const DialogItemSource& dialog, int id) { return dialog.GetItemText(id); }
