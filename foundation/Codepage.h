// Text inside the program is UTF-8. Project files and export files are Windows-1252; these
// helpers convert at those borders and let the rest of the code count characters, not bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Windows-1252 bytes to UTF-8. The five bytes that Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same number, so nothing is lost.
std::string Cp1252ToUtf8(std::string_view bytes);
// The same into `out`, which is replaced (`bytes` must not lie inside it); its buffer is reused,
// so decoding many texts one after the other into one string allocates only now and then.
void Cp1252ToUtf8(std::string_view bytes, std::string& out);

// UTF-8 to Windows-1252. A character that Windows-1252 lacks, and every byte of a malformed
// UTF-8 sequence, becomes '?'.
std::string Utf8ToCp1252(std::string_view text);

// The first place where Utf8ToCp1252 would lose something: a character that Windows-1252
// lacks, or the first byte of a malformed UTF-8 sequence. The five undefined bytes' code points
// (U+0081, U+008D, U+008F, U+0090, U+009D) are not lost: they convert back to their bytes.
struct NonCp1252Char {
    std::size_t offset = 0;  // byte offset in the text
    std::size_t length = 0;  // bytes of the character; 1 for a malformed byte
    char32_t codePoint = 0;  // the character; for a malformed byte the byte's value
    bool malformed = false;
};
std::optional<NonCp1252Char> FindNonCp1252(std::string_view text);

// Whether a text is well-formed UTF-8: every lead byte followed by the continuation bytes it
// needs, no overlong form, no surrogate (U+D800-U+DFFF), nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The text with every malformed part replaced by U+FFFD, well-formed characters kept as they
// are. A part is as long as it can be: a lead byte with the continuation bytes that still fit it
// is one U+FFFD ("\xE2\x82x" gives "\uFFFDx"), and so is every byte that cannot begin a
// character there (a stray continuation byte, C0, C1, F5-FF). A byte that ends a part early is
// read again as the start of the next, so "\xF4\x90\x80\x80" (above U+10FFFF) gives four U+FFFD
// and "\xED\xA0\x80" (a surrogate) three.
std::string RepairUtf8(std::string_view text);

// Decodes the character that starts at byte `pos` and advances `pos` past it. A malformed
// sequence counts as one character per byte and decodes to U+FFFD.
char32_t Utf8Next(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point.
void Utf8Append(std::string& out, char32_t cp);

// Number of characters (code points; each malformed byte counts as one).
std::size_t Utf8Length(std::string_view text);

// Byte offset of character `index`; the text's size when the index is at or past the end.
std::size_t Utf8Offset(std::string_view text, std::size_t index);

// Character index of byte offset `offset` (an offset inside a character counts that character).
std::size_t Utf8Index(std::string_view text, std::size_t offset);

// The characters [index, index + count) of a text, clamped to the text.
std::string Utf8Substr(std::string_view text, std::size_t index, std::size_t count = std::string_view::npos);

// Upper- and lower-casing one character to one character: ASCII, Latin-1 and the letters of
// Windows-1252 (Š, Œ, Ž, Ÿ). "ß" stays "ß"; nothing grows.
char32_t ToUpperChar(char32_t c);
char32_t ToLowerChar(char32_t c);
std::string Utf8ToUpper(std::string_view text);
std::string Utf8ToLower(std::string_view text);
