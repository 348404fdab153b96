// Print cell sources: what a table renderer asks for the cell in row r, column c. Three kinds
// exist: a data string read as fields ('|') of sub-values ('@'), the same read transposed, and a
// table of cells whose captions and alignment come from the controls of a dialog template and
// whose values are written in when the sheet is printed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Cell flags.
constexpr std::uint32_t kZelleZentriert = 0x1;    // centred (control style bit 0x1)
constexpr std::uint32_t kZelleRechts = 0x2;       // right-aligned (control style bit 0x2)
constexpr std::uint32_t kZelleZweiteSchrift = 0x4000; // drawn in the table's second font
constexpr std::uint32_t kZelleKeine = 0x8000;     // no cell: empty, never written, spanned over

// A dialog template as it lies in the resources (standard or extended layout). Every reader
// stays inside these bytes.
using DialogTemplate = std::span<const std::uint8_t>;

class CDruckDatenBase {
public:
    virtual ~CDruckDatenBase() = default;
    virtual std::string GetText(int row, int column, std::uint32_t& flags) const = 0;
    // The cell's text alone, for the many readers that have no use for its flags.
    std::string GetText(int row, int column) const
    {
        std::uint32_t flags = 0;
        return GetText(row, column, flags);
    }
};

// One data string: field n is row n, sub-value k of it is column k. Every cell is centred.
class CDruckDaten : public CDruckDatenBase {
public:
    CDruckDaten() = default;
    explicit CDruckDaten(std::string data) : m_data(std::move(data)) {}

    // Field n at '|'; empty past the last field.
    std::string GetField(int n) const;
    using CDruckDatenBase::GetText;
    std::string GetText(int row, int column, std::uint32_t& flags) const override;
    // Replaces sub-value k of field n; missing fields and sub-values are added empty.
    void SetSubValue(int n, int k, const std::string& text);

    const std::string& GetData() const { return m_data; }

private:
    std::string m_data;
};

// The same data with rows and columns exchanged: cell (r, c) is sub-value r of field c.
class CDruckDatenInv : public CDruckDaten {
public:
    using CDruckDaten::CDruckDaten;
    using CDruckDatenBase::GetText;
    std::string GetText(int row, int column, std::uint32_t& flags) const override;
};

struct PPZELLE {
    std::string text;
    std::uint32_t flags = 0;
    std::uint32_t style = 0;   // window style of the template's control
    std::uint32_t exStyle = 0; // its extended style
    std::int32_t cx = 0;       // its size in dialog units
    std::int32_t cy = 0;
};

// One table row: always ten cells.
struct CPPStringArray {
    static constexpr int kZellen = 10;
    std::array<PPZELLE, kZellen> cells{};

    PPZELLE& operator[](std::size_t i) { return cells[i]; }
    const PPZELLE& operator[](std::size_t i) const { return cells[i]; }
};

// A cell table built row by row from a dialog template, then filled with values.
class CPPDruckDaten : public CDruckDatenBase {
public:
    int GetSize() const { return static_cast<int>(m_rows.size()); }
    const std::vector<CPPStringArray>& Rows() const { return m_rows; }

    // The cell, or nothing when the column is not below 10 or the row not below the row count
    // (negative numbers included).
    PPZELLE* GetCell(int row, int column);
    const PPZELLE* GetCell(int row, int column) const;

    // A missing cell reads as an empty text with flag kZelleKeine.
    using CDruckDatenBase::GetText;
    std::string GetText(int row, int column, std::uint32_t& flags) const override;
    // ORs the flags into the cell when it exists.
    PPZELLE* AddCellFlags(int row, int column, std::uint32_t flags);
    void SetCellText(int row, int column, const std::string& text);
    // Writes only into a cell that exists and is not marked kZelleKeine.
    void SetCellTextIfPresent(int row, int column, const std::string& text);
    // Field firstField + i of the data goes into row row + i, its sub-value j into column
    // column + j. Sub-values the field lacks are not written, so those cells keep their caption.
    void FillCellsFromDruckDaten(int row, int column, int rowCount, int columnCount, const CDruckDaten& data,
                                 int firstField);

    // Appends one row from the controls firstId … firstId + n − 1.
    void AddRowFromDialogTemplate(DialogTemplate dialog, int firstId, int n);
    // Appends rowCount rows, row r from the controls starting at firstId + 100 × r.
    void AddRowsFromDialogTemplate(DialogTemplate dialog, int firstId, int cellsPerRow, int rowCount);
    // Appends copies of the rows of another table.
    void AddRows(const CPPDruckDaten& other);

private:
    std::vector<CPPStringArray> m_rows;
};

// Fills the cell from the control with that id: title (UTF-8), style, extended style, width,
// height and the alignment flags. False, with a cleared cell, when the template lacks the
// control, when its title is a resource ordinal, or when the template ends before it.
bool FindDialogItem(DialogTemplate dialog, int id, PPZELLE& cell);

// Byte offset of the first control entry; nothing when the header does not fit in the bytes.
std::optional<std::size_t> GetFirstDialogItem(DialogTemplate dialog);
