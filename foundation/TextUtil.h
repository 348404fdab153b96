// Text, number and date helpers used throughout the program: the value string (items in braces,
// fields separated by '|', sub-values separated by '@'), search and replace, the one
// text-to-number routine, number and date formats, time stamps and the environment.
//
// Texts are UTF-8. Field and item splitting walks bytes (an ASCII separator never occurs inside
// a multi-byte character); every position and count is in characters, never bytes. Positions are
// int, -1 meaning "not found". Nothing here depends on the process locale.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---- Value strings and fields (none of the getters changes its input) ----

// Item n: the text between the (n+1)-th opening marker and the next closing marker after it.
std::string GetEnclosedItem(std::string_view text, std::string_view open, std::string_view close, int n);
// Field n of a text split at a separator character; empty when n < 0 or when it is missing.
std::string GetField(std::string_view text, char separator, int n);
// Field n of a text split at a separator text.
std::string GetDelimitedField(std::string_view text, std::string_view separator, int n);
// Number of separators + 1 (an empty text has one field).
int CountFields(std::string_view text, char separator);
// Number of non-overlapping occurrences of the separator + 1.
int CountDelimitedFields(std::string_view text, std::string_view separator);
// Hash of texts for unordered containers keyed by std::string that also find a key by a
// string_view, without making a string of it.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// Sub-value k ('@') of field n ('|'); never runs into the next field.
std::string GetSubField(std::string_view text, int n, int k);
// Field n ('|') of item m ("{" ... "}").
std::string GetItemField(std::string_view text, int m, int n);
// Field n into `field`; returns the byte offset in `text` where the rest after that field's
// separator starts, or nothing when field n is the last one.
std::optional<std::size_t> GetFieldAndRest(std::string_view text, char separator, int n, std::string& field);
// The text up to the first separator into `field`; returns the byte offset of the rest after
// it, or nothing (and the whole text in `field`) when no separator follows.
std::optional<std::size_t> SplitFirstField(std::string_view text, char separator, std::string& field);
// Sets field n (missing fields are added empty); true when the text changed.
bool SetField(std::string& text, char separator, int n, std::string_view value);
// Sets item n; the text is rebuilt from its items only. True when the text changed.
bool SetEnclosedItem(std::string& text, std::string_view open, std::string_view close, int n, std::string_view value);
// Field n of a text split at '@'.
std::string GetSubValue(std::string_view text, int n);
// All fields of a text split at '@' (an empty text has one, empty field). For loops over the
// values of a long list, which would read the list again for every GetSubValue.
std::vector<std::string> GetSubValues(std::string_view text);

// ---- Search and replace (positions in characters) ----

// First position at or after `start`; -1 when absent or when `start` lies outside the text.
int FindChar(std::string_view text, char32_t c, int start = 0);
int FindCharNoCase(std::string_view text, char32_t c, int start = 0);
// First position at or after `start`; -1 when absent or when `start` is negative or past the end.
int FindSubstring(std::string_view text, std::string_view pattern, int start = 0);
int FindSubstringNoCase(std::string_view text, std::string_view pattern, int start = 0);
// Last position p, 0 < p <= start, where the pattern begins (start -1 or past the end: the last
// character); -1 when there is none, when text or pattern is empty, or when start is 0.
int ReverseFindSubstring(std::string_view text, std::string_view pattern, int start = -1);
// As ReverseFindSubstring, position 0 included.
int ReverseFindText(std::string_view text, std::string_view pattern, int start = -1);
int ReverseFindChar(std::string_view text, char32_t c, int start = -1);

// Replaces the first or every occurrence; the inserted text is never searched again. Returns the
// number of replacements (0 for an empty pattern).
int ReplaceSubstring(std::string& text, std::string_view pattern, std::string_view replacement, bool all);
// As ReplaceSubstring, matching without regard to case; the rest of the text keeps its case.
int ReplaceSubstringNoCase(std::string& text, std::string_view pattern, std::string_view replacement, bool all);
std::string ReplaceAllCopy(std::string_view text, std::string_view pattern, std::string_view replacement);

// Removes `count` characters at `pos` (a negative position counts as 0); a negative count or one
// reaching past the end removes everything from `pos` on; `pos` at or past the end does nothing.
void DeleteAt(std::string& text, int pos, int count);
// Inserts at `pos` (a negative position counts as 0); past the end the text is first padded with
// blanks up to `pos`. An empty insertion changes nothing.
void InsertAt(std::string& text, int pos, std::string_view insertion);
void InsertCharAt(std::string& text, int pos, char32_t c);
void ReplaceAt(std::string& text, int pos, int count, std::string_view insertion);

// A copy with every ',', ':' and ';' replaced by '.'.
std::string NormalizeSeparators(std::string_view text);

// ---- Numbers ----

// The one text-to-number routine: '.' and ',' both serve as decimal point up to the first tab or
// letter, then the longest number prefix is read (0.0 when there is none). A unit after the
// number does no harm.
double ParseNumber(std::string_view text);
// Leading white space, optional sign, digits; 0 when there are none; saturates at INT_MAX/INT_MIN.
int ParseInt(std::string_view text);

// The user's decimal separator: one character; anything else (and the unset state) means ".".
void SetUserDecimalSeparator(std::string_view separator);
std::string GetUserDecimalSeparator();
// Replaces the first (or, with `all`, every) '.' or ',' that differs from the user's decimal
// separator, up to the first tab or letter.
void SetLocaleDecimal(std::string& text, bool all);

// "%g" when decimals < 0, else fixed notation with that many decimals.
std::string FormatNumber(double x, int decimals);
// Trimmed text -> NormalizeSeparators -> ParseNumber -> FormatNumber; empty stays empty.
std::string FormatNumberText(std::string_view text, int decimals);
// Replaces the text by FormatNumberText of it and returns its value.
double ParseNumberText(std::string& text, int decimals);
std::string FormatG2(double x);
std::string FormatE2(double x);
std::string FormatG3(double x);
// "%.2e" / "%.3e" with "-0" shortened to "-" and "+0" to "+" (1.50e+05 -> 1.50e+5).
std::string FormatE2Compact(double x);
std::string FormatE3Compact(double x);
std::string IntToText(int value);
// `value` formatted with a printf format given by the caller; empty when the format does not fit.
std::string FormatInt(int value, std::string_view format);
// "%2x" of each character's code point, joined.
std::string HexDump(std::string_view text);

// ---- Dates and times ----

struct SystemTime {
    int year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};

// "YYYYMMDD" (any eight characters) -> "DD.MM.YYYY"; any other length is returned unchanged.
std::string FormatDate(std::string_view text);
// "d.m.y" -> "dd.mm.yyyy" (a year below 100 gets 2000 added); emptied unless all three are read.
// Fills year, month and day of `st` (defaults 1.1.2000), day of week 0.
void NormalizeDateText(std::string& text, SystemTime& st);
// "h:m" or ":m" -> "hh:mm"; emptied when nothing is read. Fills hour and minute, second 0.
void NormalizeTimeText(std::string& text, SystemTime& st);
// "h:m:s", ":m:s" or "::s" -> "hh:mm:ss"; returns the number of seconds.
long long NormalizeTimeSecondsText(std::string& text);
// Current local time as "yymmddHHMMSS".
std::string GetTimestamp();
// Current local time as "YYYY-MM-DD HH:MM".
std::string GetDateTimeText();

// ---- Environment ----

// Folder of the running program without a trailing '/'; false (and `folder` unchanged) when the
// program's path cannot be had.
bool GetProgramFolder(std::string& folder);
std::string GetComputerNameText();
std::string GetUserNameText();
// "{" computer "_" user "}"
std::string GetComputerUserTag();

// ---- Bracket tags and files ----

// The value of "[key=value]" in a text; empty when absent.
std::string GetBracketedValue(std::string_view text, std::string_view key);
// The first line of a file, without its line end (LF or CR LF); false when it cannot be opened (a
// folder cannot).
bool ReadFirstLine(const std::string& path, std::string& line);
// Reads the first line of a Windows-1252 text file and takes the bracket tag `key` from it.
// False when the file cannot be opened.
bool ReadBracketedValue(const std::string& path, std::string_view key, std::string& value);
// Writes `text` (as Windows-1252) to a new file "<folder>/<timestamp>.<extension>", waiting while
// a file of that name exists. False when the folder does not exist or the file cannot be written.
bool WriteUniqueTextFile(const std::string& folder, std::string_view extension, std::string_view text, std::string& fileName);

// ---- Dialogs ----

// What GetDialogItemText needs of a dialog; the dialogs implement it.
struct DialogItemSource {
    virtual ~DialogItemSource() = default;
    virtual std::string GetItemText(int id) const = 0;
};

std::string GetDialogItemText(const DialogItemSource& dialog, int id);
