/*
 * Converts text between code page 1252 bytes and UTF-8, checks and repairs UTF-8, counts and
 * slices it by character, and changes the case of the letters that code page 1252 holds. The bulk
 * paths skip ASCII eight bytes at a time through AsciiRun and take the rest one character at a
 * time, with FolgeAt for strict checks and Utf8Next as the lenient decoder, which turns each bad
 * byte into one U+FFFD. Decoding code page 1252 copies each high byte's UTF-8 form from a table
 * built at compile time from kHigh.
 */
#include "foundation/Codepage.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Code points of the bytes 0x80-0x9F; the undefined ones keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t kReplacement = 0xFFFD;

// The inverse of the table: a code point below 0x80 or from 0xA0 to 0xFF is its own byte, any
// other is searched among the 32 entries of kHigh, its index plus 0x80 being the byte; -1 where
// none holds it.
int EncodeCp1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

// Expects pos < text.size(). On any defect (no lead byte, a sequence cut by the end, a bad
// continuation, an overlong form, a surrogate, a value above 0x10FFFF) it returns U+FFFD and moves
// one byte only, so decoding resumes at the next byte. Example: C3 A9 gives (0x03 << 6) | 0x29 =
// 0xE9 and pos += 2; C0 80 gives 0, below min 0x80, so U+FFFD.
char32_t Utf8Next(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    if (len == 0 || pos + len > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += len;
    return cp;
}

// Expects a valid code point, as ToUpperChar and ToLowerChar return; 0x178 gives 0xC0 | 5 = C5,
// then 0x80 | 0x38 = B8.
void Utf8Append(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// The UTF-8 form of each byte 0x80-0xFF, built once from the table above.
struct HighBytes {
    unsigned char length[128];
    char bytes[128][3];
};

// Each code point here is at least 0x80 and below 0x10000, so every entry takes 2 or 3 bytes, an
// unused third byte left zero; e.g. 0xE4 gives C3 A4.
constexpr HighBytes MakeHighBytes()
{
    HighBytes table{};
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        const char32_t cp = b < 0xA0 ? kHigh[b - 0x80] : b;
        const unsigned i = b - 0x80;
        if (cp < 0x800) {
            table.length[i] = 2;
            table.bytes[i][0] = static_cast<char>(0xC0 | (cp >> 6));
            table.bytes[i][1] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            table.length[i] = 3;
            table.bytes[i][0] = static_cast<char>(0xE0 | (cp >> 12));
            table.bytes[i][1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            table.bytes[i][2] = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return table;
}

constexpr HighBytes kHighBytes = MakeHighBytes();

// The top bit of each of eight bytes: a word ANDed with it is non-zero exactly when one of its
// bytes is 0x80 or above.
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t Word(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Length of the run of ASCII bytes at the start of [p, end), tested a word of eight bytes at a time.
std::size_t AsciiRun(const char* p, const char* end)
{
    // Four words are ORed to skip 32 bytes a step while none has a high bit, then one word at a
    // time; in the first word with one, countr_zero / 8 is the index of its first high byte in
    // little-endian byte order, e.g. a high bit in the third byte is bit 23, so 2 ASCII bytes
    // precede it.
    const char* q = p;
    while (end - q >= 32 && ((Word(q) | Word(q + 8) | Word(q + 16) | Word(q + 24)) & kHighBits) == 0) q += 32;
    for (; end - q >= 8; q += 8) {
        const std::uint64_t high = Word(q) & kHighBits;
        if (high != 0) return static_cast<std::size_t>(q - p) + static_cast<std::size_t>(std::countr_zero(high) / 8);
    }
    while (q < end && static_cast<unsigned char>(*q) < 0x80) ++q;
    // The final bytes, fewer than eight, are tested singly; the result is 0 where p already points
    // at a high byte.
    return static_cast<std::size_t>(q - p);
}

// Appends the UTF-8 form of `bytes`: the ASCII runs whole, not byte by byte.
void AppendUtf8(std::string_view bytes, std::string& out)
{
    const char* const end = bytes.data() + bytes.size();
    // Each pass copies one ASCII run, then one high byte through kHighBytes; all 128 high bytes
    // have an entry, so no input is refused.
    for (const char* p = bytes.data(); p < end;) {
        const std::size_t run = AsciiRun(p, end);
        out.append(p, run);
        p += run;
        if (p < end) {
            const unsigned i = static_cast<unsigned char>(*p++) - 0x80u;
            out.append(kHighBytes.bytes[i], kHighBytes.length[i]);
        }
    }
}

// The bytes of the character that starts with a non-ASCII byte at p: its length when it is
// well-formed, else the length of the malformed part that one U+FFFD stands for.
struct Folge {
    std::size_t laenge;
    bool gueltig;
};

// Only the second byte's range is narrowed by the lead (E0, ED, F0, F4), which rejects overlongs,
// surrogates and values above 0x10FFFF without decoding; leads C0, C1, F5-FF and stray
// continuation bytes are one bad byte. A failure's length is the bytes read before the defect: E2
// 82 41 gives {2, false}, leaving 41 to be read as ASCII.
Folge FolgeAt(const char* p, const char* end)
{
    const auto b0 = static_cast<unsigned char>(*p);
    std::size_t laenge = 0;
    unsigned char min = 0x80; // the range of the second byte; the others are 0x80-0xBF
    unsigned char max = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        laenge = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        laenge = 3;
        if (b0 == 0xE0) min = 0xA0;      // overlong below U+0800
        else if (b0 == 0xED) max = 0x9F; // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        laenge = 4;
        if (b0 == 0xF0) min = 0x90;      // overlong below U+10000
        else if (b0 == 0xF4) max = 0x8F; // above U+10FFFF
    } else {
        return {1, false};
    }
    for (std::size_t i = 1; i < laenge; ++i) {
        if (end - p <= static_cast<std::ptrdiff_t>(i)) return {i, false};
        const auto b = static_cast<unsigned char>(p[i]);
        if (b < min || b > max) return {i, false};
        min = 0x80;
        max = 0xBF;
    }
    return {laenge, true};
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    const char* const end = text.data() + text.size();
    for (const char* p = text.data();;) {
        p += AsciiRun(p, end);
        if (p == end) return true;
        const Folge folge = FolgeAt(p, end);
        if (!folge.gueltig) return false;
        p += folge.laenge;
    }
}

// Keeps well-formed sequences as they are and puts one EF BF BD for each bad stretch FolgeAt
// reports, e.g. 41 E2 82 42 becomes 41 EF BF BD 42. The 16 spare bytes leave room for a few
// replacements, each of which can turn one byte into three.
std::string RepairUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 16);
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        const std::size_t run = AsciiRun(p, end);
        out.append(p, run);
        p += run;
        if (p == end) break;
        const Folge folge = FolgeAt(p, end);
        if (folge.gueltig)
            out.append(p, folge.laenge);
        else
            out += "\xEF\xBF\xBD";
        p += folge.laenge;
    }
    return out;
}

void Cp1252ToUtf8(std::string_view bytes, std::string& out)
{
    // Project texts are nearly all ASCII: a reused string soon has room for every text.
    out.clear();
    out.reserve(bytes.size());
    AppendUtf8(bytes, out);
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    // A text returned here is often kept: give it exactly the room it needs.
    const char* const end = bytes.data() + bytes.size();
    std::size_t size = bytes.size();
    for (const char* p = bytes.data(); p < end;) {
        p += AsciiRun(p, end);
        // Each high byte adds its UTF-8 length less the one byte already counted: 47 72 F6 counts
        // 3 + 1 = 4.
        if (p < end) size += kHighBytes.length[static_cast<unsigned char>(*p++) - 0x80] - 1u;
    }
    std::string out;
    out.reserve(size);
    AppendUtf8(bytes, out);
    return out;
}

// A malformed byte decodes to U+FFFD, which no byte holds, so each becomes one '?', as does any
// code point EncodeCp1252 cannot place.
std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            out += text[pos++];
            continue;
        }
        const int b = EncodeCp1252(Utf8Next(text, pos));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

// Finds the first character that Utf8ToCp1252 would turn into '?': its offset and byte length,
// then either the malformed byte with true or the code point with false. In "aΩ" it reports offset
// 1, length 2, 0x3A9, false.
std::optional<NonCp1252Char> FindNonCp1252(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    std::size_t pos = 0;
    while (pos < text.size()) {
        pos += AsciiRun(begin + pos, end);
        if (pos == text.size()) break;
        const std::size_t start = pos;
        const char32_t cp = Utf8Next(text, pos);
        // A U+FFFD of the text itself takes three bytes; one byte is a malformed one.
        if (cp == kReplacement && pos - start == 1)
            return NonCp1252Char{start, 1, static_cast<unsigned char>(text[start]), true};
        if (EncodeCp1252(cp) < 0) return NonCp1252Char{start, pos - start, cp, false};
    }
    return std::nullopt;
}

std::size_t Utf8Length(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n)
        Utf8Next(text, pos);
    return n;
}

std::size_t Utf8Offset(std::string_view text, std::size_t index)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < index && pos < text.size(); ++n)
        Utf8Next(text, pos);
    return pos;
}

// An offset inside a character counts that character: offset 1 in C3 A9 gives 1.
std::size_t Utf8Index(std::string_view text, std::size_t offset)
{
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < offset && pos < text.size(); ++n)
        Utf8Next(text, pos);
    return n;
}

// Index and count are in characters, and a count past the end takes the rest: ("ÄBC", 1, 1) finds
// offset 2, then one character of "BC", giving "B".
std::string Utf8Substr(std::string_view text, std::size_t index, std::size_t count)
{
    const std::size_t begin = Utf8Offset(text, index);
    const std::string_view rest = text.substr(begin);
    return std::string(rest.substr(0, count == std::string_view::npos ? rest.size() : Utf8Offset(rest, count)));
}

// Shifts a-z and 0xE0-0xFE by 0x20, leaving 0xF7 as it is, and maps four further letters in the
// switch; 0xDF is in neither range and stays itself. ToLowerChar mirrors these pairs exactly.
char32_t ToUpperChar(char32_t c)
{
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    switch (c) {
    case 0xFF: return 0x178;
    case 0x161: return 0x160;
    case 0x153: return 0x152;
    case 0x17E: return 0x17D;
    default: return c;
    }
}

char32_t ToLowerChar(char32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    switch (c) {
    case 0x178: return 0xFF;
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    default: return c;
    }
}

namespace {

// The map must send ASCII to ASCII, since its result for an ASCII byte is written back as a single
// char.
template <typename Map>
std::string MapChars(std::string_view text, Map map)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // ASCII maps to ASCII, so a run of it is copied and mapped in place: the lists' sort keys
        // are mostly ASCII, and decoding each of their characters costs more than the rest of a row.
        std::size_t ascii = pos;
        while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
        if (ascii > pos) {
            const std::size_t von = out.size();
            out.append(text.substr(pos, ascii - pos));
            for (std::size_t i = von; i < out.size(); ++i)
                out[i] = static_cast<char>(map(static_cast<unsigned char>(out[i])));
            pos = ascii;
            continue;
        }
        const std::size_t start = pos;
        const char32_t c = Utf8Next(text, pos);
        const char32_t m = map(c);
        if (m == c)
            out.append(text.substr(start, pos - start)); // keeps malformed bytes as they were
        else
            Utf8Append(out, m);
    }
    return out;
}

} // namespace

// E.g. "straße" gives "STRAßE", as 0xDF has no mapping.
std::string Utf8ToUpper(std::string_view text)
{
    return MapChars(text, [](char32_t c) { return ToUpperChar(c); });
}

std::string Utf8ToLower(std::string_view text)
{
    return MapChars(text, [](char32_t c) { return ToLowerChar(c); });
}
