/*
 * Supplies the text and flags of print cells from three sources. CDruckDaten reads a data string
 * whose '|' fields are rows and whose '@' sub-values are columns, and CDruckDatenInv reads it with
 * the two exchanged. CPPDruckDaten keeps rows of ten cells. Each row is first built from
 * consecutive control ids of a dialog template, whose captions, styles and sizes FindDialogItem
 * reads by walking the template bytes with bounds-checked readers. FillCellsFromDruckDaten and
 * SetCellTextIfPresent then write values over the captions. Cells whose control is missing carry
 * kZelleKeine and are never written, so the rows must be built before they are filled.
 */
#include "drawing/DruckDaten.h"

#include "foundation/Codepage.h"
#include "foundation/TextUtil.h"

#include <algorithm>
#include <climits>

// ---- CDruckDaten ----

std::string CDruckDaten::GetField(int n) const { return ::GetField(m_data, '|', n); }

// Whatever the caller passes in flags is overwritten: every cell of the string reports centred
// alignment, and its text is sub-value column of field row.
std::string CDruckDaten::GetText(int row, int column, std::uint32_t& flags) const
{
    flags = kZelleZentriert;
    return GetSubField(m_data, row, column);
}

// The field is copied out, sub-value k is replaced inside the copy, and the copy is written back
// as field n, so the other fields and sub-values keep their text.
void CDruckDaten::SetSubValue(int n, int k, const std::string& text)
{
    std::string field = ::GetField(m_data, '|', n);
    SetField(field, '@', k, text);
    SetField(m_data, '|', n, field);
}

// The arguments are exchanged before the base call, so cell (2, 0) is sub-value 2 of field 0,
// reported centred as there.
std::string CDruckDatenInv::GetText(int row, int column, std::uint32_t& flags) const
{
    return CDruckDaten::GetText(column, row, flags);
}

// ---- CPPDruckDaten ----

PPZELLE* CPPDruckDaten::GetCell(int row, int column)
{
    // Delegates to the const overload so the range check lives in one place; casting the constness
    // away is sound because this object itself is not const.
    return const_cast<PPZELLE*>(static_cast<const CPPDruckDaten*>(this)->GetCell(row, column));
}

const PPZELLE* CPPDruckDaten::GetCell(int row, int column) const
{
    // Compared unsigned, so a negative row or column is simply out of range.
    if (static_cast<unsigned>(column) >= static_cast<unsigned>(CPPStringArray::kZellen)) return nullptr;
    // A row of -1 becomes a huge unsigned value and fails the same test as a row past the end.
    if (static_cast<unsigned>(row) >= m_rows.size()) return nullptr;
    return &m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::string CPPDruckDaten::GetText(int row, int column, std::uint32_t& flags) const
{
    const PPZELLE* cell = GetCell(row, column);
    if (!cell) {
        flags = kZelleKeine;
        return {};
    }
    flags = cell->flags;
    return cell->text;
}

// Returns the cell so the caller can go on changing it; an out-of-range cell gives null and
// nothing is changed.
PPZELLE* CPPDruckDaten::AddCellFlags(int row, int column, std::uint32_t flags)
{
    PPZELLE* cell = GetCell(row, column);
    if (cell) cell->flags |= flags;
    return cell;
}

void CPPDruckDaten::SetCellText(int row, int column, const std::string& text)
{
    if (PPZELLE* cell = GetCell(row, column)) cell->text = text;
}

void CPPDruckDaten::SetCellTextIfPresent(int row, int column, const std::string& text)
{
    PPZELLE* cell = GetCell(row, column);
    // Cells marked kZelleKeine, whose control the template lacks, keep their empty text, so filled
    // values never appear where no control stood.
    if (cell && !(cell->flags & kZelleKeine)) cell->text = text;
}

void CPPDruckDaten::FillCellsFromDruckDaten(int row, int column, int rowCount, int columnCount,
                                            const CDruckDaten& data, int firstField)
{
    // Only rows and columns inside the table can receive a value, so the loops are bounded by the
    // table rather than by the counts (which keeps the sums within int).
    const long long size = static_cast<long long>(m_rows.size());
    // Rows above the table are skipped by starting i at -row: row = -2 with rowCount = 5 starts at
    // i = 2, so field firstField + 2 lands in row 0.
    for (long long i = std::max(0LL, -static_cast<long long>(row)); i < rowCount; ++i) {
        const long long r = row + i;
        // Once r reaches the row count, no later r can be inside the table either.
        if (r >= size) break;
        const long long f = firstField + i;
        // A field number outside the int range reads as an empty field.
        const std::string field = (f >= 0 && f <= INT_MAX) ? data.GetField(static_cast<int>(f)) : std::string();
        // No more sub-values than the field holds are taken, so missing ones leave the caption in
        // place.
        const long long count = std::min<long long>(columnCount, CountFields(field, '@'));
        // j is both the column step and the sub-value index: column = 8, field "a@b@c@d",
        // columnCount 5 writes "a" to column 8 and "b" to column 9, then stops at column 10.
        for (long long j = std::max(0LL, -static_cast<long long>(column)); j < count; ++j) {
            const long long c = column + j;
            if (c >= CPPStringArray::kZellen) break;
            SetCellTextIfPresent(static_cast<int>(r), static_cast<int>(c), GetSubValue(field, static_cast<int>(j)));
        }
    }
}

void CPPDruckDaten::AddRowFromDialogTemplate(DialogTemplate dialog, int firstId, int n)
{
    CPPStringArray row;
    // At most ten cells are set; a larger n is cut to the row's width.
    const int filled = std::min(n, CPPStringArray::kZellen);
    for (int i = 0; i < filled; ++i) {
        PPZELLE& cell = row[static_cast<std::size_t>(i)];
        cell.flags = 0;
        const long long id = static_cast<long long>(firstId) + i;
        // The id is formed in long long so firstId + i cannot overflow; an id past INT_MAX is
        // handled as a missing control.
        if (id <= INT_MAX && FindDialogItem(dialog, static_cast<int>(id), cell)) {
            // Leading spaces are dropped; for a title of spaces only, find_first_not_of gives npos
            // and erase(0, npos) leaves it empty.
            cell.text.erase(0, cell.text.find_first_not_of(' '));
        } else {
            cell.text.clear();
            // A missing control marks the cell as absent, so the fill calls skip it and GetText
            // reports kZelleKeine.
            cell.flags = kZelleKeine;
        }
    }
    m_rows.push_back(row);
}

void CPPDruckDaten::AddRowsFromDialogTemplate(DialogTemplate dialog, int firstId, int cellsPerRow, int rowCount)
{
    for (int r = 0; r < rowCount; ++r) {
        // Row ids start 100 apart: firstId 1000 gives row 2 the controls from 1200 on.
        const long long id = static_cast<long long>(firstId) + 100LL * r;
        // An id beyond INT_MAX still appends a row, read from an empty template, so each of its
        // cells is absent and rowCount rows are always added.
        if (id <= INT_MAX)
            AddRowFromDialogTemplate(dialog, static_cast<int>(id), cellsPerRow);
        else // an id past the int range names no control
            AddRowFromDialogTemplate(DialogTemplate(), 0, cellsPerRow);
    }
}

void CPPDruckDaten::AddRows(const CPPDruckDaten& other)
{
    // The rows are copied; the other table is unchanged.
    m_rows.insert(m_rows.end(), other.m_rows.begin(), other.m_rows.end());
}

// ---- Dialog templates ----
//
// The layouts are the published DLGTEMPLATE / DLGITEMTEMPLATE and DLGTEMPLATEEX /
// DLGITEMTEMPLATEEX ones, little-endian, each control entry on a four-byte boundary counted from
// the start of the template. Every read is checked against the template's size.

namespace {

// The template style bit that announces font fields after the title.
constexpr std::uint32_t kDsSetFont = 0x40;

bool ReadU16(DialogTemplate d, std::size_t pos, std::uint16_t& value)
{
    // Testing pos > size first keeps size - pos from wrapping around.
    if (pos > d.size() || d.size() - pos < 2) return false;
    // Little-endian: the bytes 0x34, 0x12 read as 0x1234.
    value = static_cast<std::uint16_t>(d[pos] | (d[pos + 1] << 8));
    return true;
}

bool ReadU32(DialogTemplate d, std::size_t pos, std::uint32_t& value)
{
    std::uint16_t lo = 0;
    std::uint16_t hi = 0;
    if (!ReadU16(d, pos, lo) || !ReadU16(d, pos + 2, hi)) return false;
    value = lo | (static_cast<std::uint32_t>(hi) << 16);
    return true;
}

// Rounds up to a multiple of four: 18 gives 20, 20 stays 20.
std::size_t Align4(std::size_t pos) { return (pos + 3) & ~static_cast<std::size_t>(3); }

bool IsExtended(DialogTemplate d)
{
    std::uint16_t signature = 0;
    // The extended layout holds 0xFFFF in its second word; a template too short for that word
    // counts as standard.
    return ReadU16(d, 2, signature) && signature == 0xFFFF;
}

// A zero-terminated UTF-16 string at pos: its length in units; pos moves past the terminator.
bool SkipString(DialogTemplate d, std::size_t& pos, std::size_t* length = nullptr)
{
    std::size_t units = 0;
    for (std::uint16_t unit = 0;; ++units) {
        // A string with no zero unit before the template's end fails instead of reading past it.
        if (!ReadU16(d, pos + 2 * units, unit)) return false;
        if (unit == 0) break;
    }
    if (length) *length = units;
    // The terminator is skipped too: "AB" takes three units, six bytes.
    pos += 2 * (units + 1);
    return true;
}

// A field that is either 0xFFFF and an ordinal or a zero-terminated UTF-16 string.
bool SkipStringOrOrdinal(DialogTemplate d, std::size_t& pos, bool* ordinal = nullptr, std::size_t* length = nullptr)
{
    std::uint16_t first = 0;
    if (!ReadU16(d, pos, first)) return false;
    // An ordinal takes four bytes, the marker and its value; the value is not kept.
    if (first == 0xFFFF) {
        std::uint16_t value = 0;
        if (!ReadU16(d, pos + 2, value)) return false;
        if (ordinal) *ordinal = true;
        pos += 4;
        return true;
    }
    if (ordinal) *ordinal = false;
    return SkipString(d, pos, length);
}

// Decodes units that SkipString has already found inside the template into UTF-8.
std::string Utf16ToUtf8(DialogTemplate d, std::size_t pos, std::size_t units)
{
    std::string text;
    text.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        std::uint16_t unit = 0;
        ReadU16(d, pos + 2 * i, unit);
        char32_t cp = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            std::uint16_t low = 0;
            if (i + 1 < units && ReadU16(d, pos + 2 * (i + 1), low) && low >= 0xDC00 && low <= 0xDFFF) {
                // A high and a low surrogate combine: 0xD83D, 0xDE00 give 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600.
                cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                // A surrogate without its partner becomes U+FFFD.
                cp = 0xFFFD;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            cp = 0xFFFD;
        }
        Utf8Append(text, cp);
    }
    return text;
}

} // namespace

std::optional<std::size_t> GetFirstDialogItem(DialogTemplate dialog)
{
    const bool extended = IsExtended(dialog);
    std::uint32_t style = 0;
    // The style is at byte 0 of a standard header and at byte 12 of an extended one, after the
    // version, signature, help id and extended style.
    if (!ReadU32(dialog, extended ? 12 : 0, style)) return std::nullopt;
    // The fixed part ends at 18 bytes (standard) or 26 (extended); the menu field follows.
    std::size_t pos = extended ? 26 : 18;
    if (pos > dialog.size()) return std::nullopt;
    if (!SkipStringOrOrdinal(dialog, pos)) return std::nullopt; // menu
    if (!SkipStringOrOrdinal(dialog, pos)) return std::nullopt; // window class
    if (!SkipString(dialog, pos)) return std::nullopt;          // title
    if (style & kDsSetFont) {
        pos += extended ? 6 : 2; // point size; weight, italic and charset in the extended layout
        // The typeface name follows the size fields.
        if (!SkipString(dialog, pos)) return std::nullopt;
    }
    pos = Align4(pos);
    // Rounding up can step past the end of a template that holds only its header.
    if (pos > dialog.size()) return std::nullopt;
    return pos;
}

bool FindDialogItem(DialogTemplate dialog, int id, PPZELLE& cell)
{
    cell = PPZELLE{};
    const std::optional<std::size_t> first = GetFirstDialogItem(dialog);
    if (!first) return false;
    const bool extended = IsExtended(dialog);
    std::uint16_t count = 0;
    // The control count sits at byte 8 (standard) or 16 (extended).
    if (!ReadU16(dialog, extended ? 16 : 8, count)) return false;

    std::size_t pos = *first;
    for (unsigned i = 0; i < count; ++i) {
        std::uint32_t style = 0, exStyle = 0, itemId = 0;
        std::uint16_t cx = 0, cy = 0;
        if (extended) {
            // Extended entry: help id, extended style, style, x, y, cx, cy and a 32-bit id, 24
            // bytes in all.
            if (!ReadU32(dialog, pos + 4, exStyle) || !ReadU32(dialog, pos + 8, style) ||
                !ReadU16(dialog, pos + 16, cx) || !ReadU16(dialog, pos + 18, cy) || !ReadU32(dialog, pos + 20, itemId))
                return false;
            pos += 24;
        } else {
            std::uint16_t shortId = 0;
            // Standard entry: style, extended style, x, y, cx, cy and a 16-bit id, 18 bytes in
            // all.
            if (!ReadU32(dialog, pos, style) || !ReadU32(dialog, pos + 4, exStyle) ||
                !ReadU16(dialog, pos + 12, cx) || !ReadU16(dialog, pos + 14, cy) || !ReadU16(dialog, pos + 16, shortId))
                return false;
            itemId = shortId;
            pos += 18;
        }
        if (!SkipStringOrOrdinal(dialog, pos)) return false; // class
        // The title's position is kept so it is decoded only when this control is the one sought.
        const std::size_t titlePos = pos;
        bool ordinalTitle = false;
        std::size_t titleUnits = 0;
        if (!SkipStringOrOrdinal(dialog, pos, &ordinalTitle, &titleUnits)) return false;

        // Extended ids compare as 32-bit values, so id -1 matches 0xFFFFFFFF; a standard 16-bit id
        // widened to long long never equals a negative id.
        const bool match = extended ? itemId == static_cast<std::uint32_t>(id)
                                    : static_cast<long long>(itemId) == static_cast<long long>(id);
        if (match) {
            // A title given as a resource ordinal has no text; the cell stays as cleared at the
            // start.
            if (ordinalTitle) return false;
            cell.text = Utf16ToUtf8(dialog, titlePos, titleUnits);
            cell.style = style;
            cell.exStyle = exStyle;
            // Sizes are read as signed 16-bit values, so 0xFFFF becomes -1.
            cell.cx = static_cast<std::int16_t>(cx);
            cell.cy = static_cast<std::int16_t>(cy);
            // Style bit 0x1 gives centred and 0x2 right-aligned; both can be set.
            if (style & 0x1) cell.flags |= kZelleZentriert;
            if (style & 0x2) cell.flags |= kZelleRechts;
            return true;
        }

        // Creation data: a size word, counting itself in the standard layout only.
        std::uint16_t extra = 0;
        if (!ReadU16(dialog, pos, extra)) return false;
        pos += 2;
        // Extended: a size of 6 skips the word and 6 more bytes. Standard: a size of 6 skips the
        // word and 4 more, and a size of 0, 1 or 2 skips only the word.
        if (extended)
            pos += extra;
        else if (extra > 2)
            pos += extra - 2u;
        // The next entry starts on a four-byte boundary.
        pos = Align4(pos);
    }
    // All count entries were read without meeting the id.
    return false;
}
