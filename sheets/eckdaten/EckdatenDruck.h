// The results summary "Zusammenstellung der Prüfergebnisse": a landscape table of the selected
// measurements, one summary row each. The view hands in one row per measurement with its protocol
// (the row keeps a reference to it, not a copy); BuildPages measures every row (wrapping and
// hyphenating cells too narrow for their words) and assigns pages; PrintPage prints one page with
// the logo box (page 1), the page header, a group header above every change of column scheme, and
// the page's rows.
//
// A run of BuildPages measures each distinct text once per column: what it has measured is kept
// until it ends (and dropped now and then, so that a large job does not hoard it).
//
// A row is measured as it is printed: the texts of the protocol-number, date and column-9 cells as
// they appear on the page, each in the rectangle it is printed in (merged cells included). Cells
// 0 and 1 keep what the row builder wrote (column 9 reads the protocol number from cell 0); when
// their printed form has to be wrapped, the wrapped form is kept beside the row.
//
// Rows travel as cells separated by '|' (the row builder escapes a '|' inside a value); a row with
// fewer than 25 cells prints the missing ones empty, cells past the 25th are ignored.
//
// All lengths are logical units of the print device context: 0.01 mm, y growing upwards.
#pragma once

#include "drawing/DruckRaster.h"
#include "foundation/Protokoll.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDC;
class CFortschritt;
struct ECKDATENKOPF;

class CEckdatenDruck {
public:
    // Cells of a summary row, each followed by '|'.
    static constexpr int kZellen = 25;

    CEckdatenDruck();
    CEckdatenDruck(const CEckdatenDruck&) = delete;
    CEckdatenDruck& operator=(const CEckdatenDruck&) = delete;

    void RemoveAllRows();
    void SetBezeichnung(std::string_view bezeichnung);
    void SetProtNrPraefix(std::string_view praefix);
    // Appends a copy of the row and a reference to its protocol, which belongs to the loaded project
    // and must outlive the row: the job is emptied (RemoveAllRows) or dropped before the project
    // goes. Height and page of the row are -1 until BuildPages.
    void AddRow(std::string_view zeile, const CProtokoll& protokoll);
    // A temporary protocol would be gone before the row is printed.
    void AddRow(std::string_view zeile, CProtokoll&& protokoll) = delete;
    // Measures every row and assigns the pages; returns and keeps the page count (0 without rows).
    // A page breaks only after it holds a row; a row taller than the body of its page is cut to
    // it (its stored height is the body's, and its cell texts print only the lines that fit).
    // Reports every row to `fortschritt`; when it asks to stop, the rows are removed and 0 returned.
    int BuildPages(CDC* dc, CFortschritt* fortschritt = nullptr);
    // Left edge of column c (0 to 25; 25 is the table's right edge).
    int GetColumnX(int c) const;

    // The height of the row's tallest printed cell; cells too narrow for their words are wrapped
    // in place. Reads the protocol-number option and the prefix, as printing does.
    int MeasureRow(CDC* dc, std::string& zeile, int schema);
    bool FitsWidth(CDC* dc, int breite, std::string_view text);
    void WrapCell(CDC* dc, int breite, std::string& zelle);
    // The pieces of one word, each a run of its characters (a "-" added where the word is cut at
    // a known word part); together they hold every character of the word once, in order.
    void Hyphenate(CDC* dc, int breite, std::string_view wort, std::vector<std::string>& teile);
    void SplitAtWidth(CDC* dc, int breite, std::string& wort);

    // Prints page n (from 1) of the job into the print rectangle. The device context's state is
    // handed back as it was found.
    void PrintPage(int n, CDC* dc, const CRect& rect);
    void DrawLogoBox(CDC* dc, const CRect& rect);
    void DrawPageHeader(int n, CDC* dc, const CRect& rect);
    void DrawGroupHeader(const ECKDATENKOPF& kopf, CDC* dc, const CRect& rect);
    void DrawRow(int zeile, const CProtokoll& protokoll, CDC* dc, const CRect& rect);
    void DrawRowCells(int zeile, const CProtokoll& protokoll, CDC* dc, const CRect& rect);
    void DrawHeaderCell(CDC* dc, const CRect& rect, std::string_view text, bool markup);
    void DrawCellText(CDC* dc, const CRect& rect, std::string_view text);

    int GetRowCount() const { return static_cast<int>(m_zeilen.size()); }
    const std::string& GetRow(int i) const { return m_zeilen.at(static_cast<std::size_t>(i)).text; }
    int GetRowHeight(int i) const { return m_zeilen.at(static_cast<std::size_t>(i)).hoehe; }
    int GetRowPage(int i) const { return m_zeilen.at(static_cast<std::size_t>(i)).seite; }
    int GetPageCount() const { return m_seitenzahl; }

    // The fonts: cell text (Tahoma 260), bold captions (260 bold), units (190), the page header
    // (360 semibold) and the symbols of captions (Symbol 335).
    enum SchriftNr : std::size_t { kText, kFett, kEinheit, kTitel, kSymbol };
    // The pens: thin (10), middle (20) and thick (40), all solid black. Public for the tables of
    // rulings, which name them.
    enum StiftNr : std::size_t { kDuenn, kMittel, kDick };

private:
    // Where a printed column of a row takes its text from, and the columns its rectangle spans.
    struct DruckSpalte {
        enum class Art { Zelle, Nummer, Datum, Kuerzel };
        int spalte = 0;  // column, 0 to 24
        int von = 0;     // left edge: GetColumnX(von)
        int bis = 0;     // right edge: GetColumnX(bis)
        Art art = Art::Zelle;
        int zelle = 0;   // the cell that Art::Zelle prints
    };
    // The printed columns of a row of that scheme, in column order; columns that print nothing
    // are left out.
    static const std::vector<DruckSpalte>& GetDruckSpalten(int schema, bool protokollnrDrucken);
    static std::vector<DruckSpalte> MakeDruckSpalten(int schema, bool protokollnrDrucken);

    // What is kept beside a row: the wrapped printed forms of the protocol number, the date and
    // the column-9 text (empty when they print unwrapped), and whether the row was cut to its page.
    struct ZeilenZusatz {
        std::array<std::string, 3> umbrochen;
        bool gekuerzt = false;
    };

    // A summary row: what printing needs of it and of its protocol.
    struct Zeile {
        std::string text;
        const CProtokoll* protokoll = nullptr; // never null
        int schema = 0;                        // the protocol's column scheme
        int hoehe = -1;
        int seite = -1;
        // Only the few rows wrapped or cut have one: a summary may hold hundreds of thousands of rows.
        std::unique_ptr<ZeilenZusatz> zusatz;
    };

    // What one run of BuildPages or MeasureRow has measured; defined with the code.
    struct Messungen;
    struct ZellMass;
    struct Zeichenbreiten;

    // The steps of Hyphenate. The word with a blank after each of its hyphens that is taken.
    std::string SplitAtHyphens(CDC* dc, int breite, std::string_view wort);
    // Cuts a word without blanks that is too wide (a piece of Hyphenate) at known word parts.
    void SplitAtWordParts(CDC* dc, int breite, std::string& wort);
    // Where the characters of the text begin, and their extents added up.
    Zeichenbreiten GetZeichenbreiten(CDC* dc, std::string_view text);

    int MeasureRow(CDC* dc, std::string& zeile, int schema, ZeilenZusatz* zusatz);
    // The height of a cell's text in its printed rectangle and, when the text is too wide for
    // it, its wrapped form; measured once a run for each rectangle and text.
    const ZellMass& MeasureCell(CDC* dc, int links, int rechts, const std::string& text);
    // The run's measurements when they hold for what the device context has selected now.
    Messungen* GetMessungen(CDC* dc) const;
    // The text printed in a column of the row (cells already split).
    std::string GetDruckText(const std::vector<std::string>& zellen, const DruckSpalte& s,
                             const ZeilenZusatz* zusatz) const;

    std::array<CFont, 5> m_fonts;
    std::array<CPen, 3> m_pens;
    // A deque: appending never moves the rows already held, nor holds them twice while it grows.
    std::deque<Zeile> m_zeilen;
    // The first row of every page, and after the last page's the number of rows paginated: page n
    // prints rows m_ersteZeilen[n - 1] up to m_ersteZeilen[n].
    std::vector<std::size_t> m_ersteZeilen;
    std::string m_bezeichnung;
    std::string m_protNrPraefix;
    int m_seitenzahl = 0;
    int m_links = 0;
    // Page metrics.
    int m_rumpfErste = 13500;      // body height of page 1
    int m_rumpfFolge = 15300;      // body height of later pages
    int m_gruppenkopfHoehe = 1600; // group header
    int m_seitenkopfHoehe = 1300;  // page header
    int m_logoHoehe = 1800;        // logo band
    int m_tabellenBreite = 27500;
    CFormelText m_formel;
    Messungen* m_messungen = nullptr; // set while a run measures
};
