// The results summary printer: column grid, row measuring, wrapping and hyphenation, pagination,
// and what a page prints (logo box, page header, group headers, rows), on the recording device
// context. Its metric makes every character of the cell font (Tahoma 260) 130 units wide and every
// line 260 high.
#include "sheets/eckdaten/EckdatenDruck.h"

#include "drawing/Dib.h"
#include "foundation/Codepage.h"
#include "foundation/Spalten.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/RecordingDc.h"
#include "sheets/ProtokollBlatt.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using blatttest::DruckOptionen;
using blatttest::KleinesBmp;
using blatttest::StoppBei;
using Kind = RecordingDc::Kind;

constexpr int kZeichen = 130; // width of one character of the cell font
constexpr int kZeile = 260;   // height of one line of the cell font
// Cell texts are told apart from page header and group header texts by this exact format:
// Zelltexte keeps only DrawText calls whose format equals it, so any other flag on a cell text
// drops it from every cell count below.
constexpr unsigned kZellFormat = DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX;
// CaptionsStandInTheirCellsAndFonts compares a caption's whole format against this value, not
// single bits.
constexpr unsigned kKopfFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;

// The column edges with the table's left edge at 0.
constexpr int kX[26] = {0,     1582,  2769,  4352,  5242,  7221,  9001,  10782, 12562, 14343, 15035, 16618, 17410,
                        18201, 19091, 19883, 20575, 21267, 22059, 22850, 23642, 24433, 25224, 25917, 26708, 27500};

// The print rectangle of landscape A4 on a device without margins: 10 mm from the top and left
// edges, 1 mm above the bottom.
constexpr CRect kSeite{1000, -1000, 29700, -20900};
// Y grows upward here: the print rectangle's top is -1000 and its bottom -20900, so a height above
// the bottom is written kBp + h. For example kBp + 13500 = -7400 is the top of page 1's body.
constexpr int kBp = kSeite.bottom;

// A protocol of a test type (its number chooses the column scheme): 1003 scheme 0, 1001 scheme 1,
// 1009 scheme 2, 1010 scheme 3, 1015 scheme 6, 1020 scheme 11. One of each type, kept for the
// whole run as a project keeps its protocols while their rows print.
const CProtokoll& Protokoll(const char* pruefart)
{
    // Static, so a protocol lives for the whole test run and every printer that holds rows of it
    // can still reach it.
    static std::map<std::string, CProtokoll> protokolle;
    // try_emplace default-constructs an entry only for a type not seen before, so a second call
    // with "1003" returns the same object.
    const auto [it, neu] = protokolle.try_emplace(pruefart);
    // Create runs once per test type, only on the call that inserted it.
    if (neu) it->second.Create("P", "1", pruefart);
    return it->second;
}

// A row of 25 cells; the cells not named are empty.
std::string Zeile(const std::map<int, std::string>& zellen)
{
    // Each of the kZellen fields is followed by '|', so {{2, "x"}} gives "||x|" and then one '|'
    // for every further empty cell. An index at or past kZellen is never looked up and so never
    // appears.
    std::string zeile;
    for (int i = 0; i < CEckdatenDruck::kZellen; ++i) {
        const auto it = zellen.find(i);
        if (it != zellen.end()) zeile += it->second;
        zeile += '|';
    }
    return zeile;
}

CFont Zellschrift()
{
    // Height 260 with width 0: the font whose characters the recording context measures 130 wide,
    // the unit all widths in the hyphenation tests are counted in.
    CFont f;
    f.CreateFont(260, 0, 0, 0, FW_NORMAL, false, false, false, "Tahoma");
    return f;
}

// The cell text that HoehenDc measures as h high.
std::string Hoch(int h) { return fmt::format("#{}", h); }

// Measures a text starting with '#' as exactly as high as the number after it says (and zero wide),
// so that rows of any height can be made; every other text as the recording device context does.
class HoehenDc : public RecordingDc {
public:
    // Only measurements (DT_CALCRECT) of '#' texts are faked. Drawing the same text falls through,
    // so a row built from Hoch(h) paginates as h high while its cell still prints through the
    // recording context.
    int DrawText(std::string_view text, CRect& rect, unsigned format) override
    {
        if ((format & DT_CALCRECT) != 0 && !text.empty() && text[0] == '#') {
            // ParseInt reads the digits after '#', so "#13000" measures 13000.
            const int h = ParseInt(text.substr(1));
            // The right edge is set to the left edge, so the text is zero wide. The rectangle
            // keeps its top and ends h further down, since y decreases down the page.
            rect.right = rect.left;
            rect.bottom = rect.top - h;
            return h;
        }
        // Every other call, including the actual drawing of a '#' text, is handled by the
        // recording context.
        return RecordingDc::DrawText(text, rect, format);
    }
};

// Counts the layouts made to measure texts, and the bytes they laid out.
class ZaehlDc : public RecordingDc {
public:
    // Only DT_CALCRECT calls count. Printing is not a layout made to measure, so the counters
    // track the work of wrapping and paginating, not of drawing.
    int DrawText(std::string_view text, CRect& rect, unsigned format) override
    {
        if ((format & DT_CALCRECT) != 0) {
            ++messungen;
            gemessen += static_cast<long long>(text.size());
        }
        return RecordingDc::DrawText(text, rect, format);
    }
    // Number of measuring layouts; tests reset it before the call they check.
    long long messungen = 0;
    // Total bytes passed to those layouts, so measuring the rest of a long word again and again
    // shows up as growth far beyond the word's length.
    long long gemessen = 0;
};

// The DrawText calls of cell texts, in order.
std::vector<RecordingDc::Call> Zelltexte(const RecordingDc& dc)
{
    // Kept in recording order; page header and group header texts are left out by their format.
    std::vector<RecordingDc::Call> texte;
    for (const RecordingDc::Call& c : dc.CallsOf(Kind::DrawText))
        if (c.format == kZellFormat) texte.push_back(c);
    return texte;
}

// The first DrawText call of exactly this text; null when there is none.
const RecordingDc::Call* DrawTextVon(const RecordingDc& dc, std::string_view text)
{
    // Scans all recorded calls in order and matches the whole text, so "12" does not find
    // "12.03.2024". Callers dereference the result only after an ASSERT_NE against null.
    for (const RecordingDc::Call& c : dc.Calls())
        if (c.kind == Kind::DrawText && c.text == text) return &c;
    return nullptr;
}

// Counts exact matches among DrawText calls. Tests count group headers by a caption each header
// draws ("Bodenart", "Protokoll"), and check that "Seite 1 von 3" prints once.
int Anzahl(const RecordingDc& dc, std::string_view text)
{
    int n = 0;
    for (const RecordingDc::Call& c : dc.CallsOf(Kind::DrawText))
        n += c.text == text ? 1 : 0;
    return n;
}

// One recorded line reduced to its end points and pen width. The defaulted == lets whole vectors
// of segments be compared with EXPECT_EQ, and operator<< below makes a mismatch print its
// coordinates.
struct Segment {
    CPoint von;
    CPoint bis;
    int stift; // pen width
    friend bool operator==(const Segment&, const Segment&) = default;
};

std::ostream& operator<<(std::ostream& os, const Segment& s)
{
    return os << "(" << s.von.x << "," << s.von.y << ")-(" << s.bis.x << "," << s.bis.y << ") pen " << s.stift;
}

// A segment is vertical when both ends share x; any other, a diagonal too, counts as horizontal.
std::vector<Segment> Segmente(const RecordingDc& dc, bool senkrecht)
{
    std::vector<Segment> out;
    // The recorded order is kept; tests that compare whole vectors depend on it.
    for (const RecordingDc::Segment& s : dc.Lines())
        if ((s.from.x == s.to.x) == senkrecht) out.push_back({s.from, s.to, s.pen.width});
    return out;
}

// ---- Column grid ----

TEST(EckdatenSpalten, EdgesOfAllColumnsFromTheTablesLeftEdge)
{
    // Edges are known before anything prints and start at the table's left edge 0; column 1 starts
    // at 1582.
    CEckdatenDruck druck;
    RecordingDc dc;
    for (int c = 0; c <= 25; ++c)
        EXPECT_EQ(druck.GetColumnX(c), kX[c]) << "edge " << c;
    // Printing moves the table to the print rectangle's left edge.
    const DruckOptionen optionen(true);
    // Even page 1 of a job without rows moves the edges. Afterwards each edge is shifted by
    // kSeite.left, 1000, so edge 1 becomes 2582, the x at which the date prints in the pagination
    // pictures below.
    druck.PrintPage(1, &dc, kSeite);
    for (int c = 0; c <= 25; ++c)
        EXPECT_EQ(druck.GetColumnX(c), kX[c] + kSeite.left) << "edge " << c;
}

// ---- Pagination ----

struct SeitenFall {
    const char* name;
    std::vector<const char*> pruefarten; // one per row
    std::vector<int> hoehen;             // row heights, 160 of margins included
    std::vector<int> seiten;             // expected page of each row
    std::vector<int> gespeichert;        // expected stored heights; empty: as given
};

TEST(EckdatenSeiten, RowsFallOnPagesByTheirHeights)
{
    // Page 1's body is 13500 high, 4 × 3375; later pages hold 15300. A change of scheme costs a
    // 1600 high group header: 5000 + 5000 + 1900 + 1600 = 13500 still fits, while 1901 does not.
    // The first row's group header lies above the 13500, so 13340 + 160 fills page 1 exactly. A
    // row taller than its page's body gets a page of its own and is stored cut to that body: 14000
    // becomes 13500 on page 1, and 40000 becomes 15300 on page 2.
    const std::vector<SeitenFall> faelle = {
        {"heights adding up to page 1's body stay on it", {"1003", "1003", "1003", "1003"},
         {3375, 3375, 3375, 3375}, {1, 1, 1, 1}, {}},
        {"one unit more moves the last row on", {"1003", "1003", "1003", "1003"}, {3375, 3375, 3375, 3376},
         {1, 1, 1, 2}, {}},
        {"a change of scheme needs room for its group header", {"1003", "1001", "1001"}, {5000, 5000, 1900},
         {1, 1, 1}, {}},
        {"... and with one unit more the row moves on", {"1003", "1001", "1001"}, {5000, 5000, 1901}, {1, 1, 2}, {}},
        {"the first row gets no group header's room", {"1001", "1001"}, {13340, 160}, {1, 1}, {}},
        {"later pages have a taller body", {"1003", "1003", "1003"}, {13500, 15300, 160}, {1, 2, 3}, {}},
        {"... that holds 15300", {"1003", "1003", "1003"}, {13500, 15140, 160}, {1, 2, 2}, {}},
        {"a first row taller than page 1 stays on it, cut to its body", {"1003", "1003"}, {14000, 500}, {1, 2},
         {13500, 500}},
        {"a row taller than a later page gets that page, cut to its body", {"1003", "1003", "1003"},
         {1000, 40000, 500}, {1, 2, 3}, {1000, 15300, 500}},
        {"an absurd height is cut too", {"1003", "1003"}, {INT_MAX - 10, 500}, {1, 2}, {13500, 500}},
    };
    for (const SeitenFall& f : faelle) {
        // Names the case in any failure inside the loop.
        SCOPED_TRACE(f.name);
        const DruckOptionen optionen(false);
        HoehenDc dc;
        CEckdatenDruck druck;
        for (std::size_t i = 0; i < f.hoehen.size(); ++i)
            druck.AddRow(Zeile({{2, Hoch(f.hoehen[i] - 160)}}), Protokoll(f.pruefarten[i]));
        // Before BuildPages no row has a height or a page, and both read as -1.
        EXPECT_EQ(druck.GetRowHeight(0), -1);
        EXPECT_EQ(druck.GetRowPage(0), -1);

        // BuildPages returns the page count, which is the page of the last row because pages fill
        // in row order.
        EXPECT_EQ(druck.BuildPages(&dc), f.seiten.back());
        EXPECT_EQ(druck.GetPageCount(), f.seiten.back());
        for (std::size_t i = 0; i < f.hoehen.size(); ++i) {
            EXPECT_EQ(druck.GetRowPage(static_cast<int>(i)), f.seiten[i]) << "row " << i;
            // An empty gespeichert means no row was cut, so the given heights are expected back.
            const int gespeichert = f.gespeichert.empty() ? f.hoehen[i] : f.gespeichert[i];
            EXPECT_EQ(druck.GetRowHeight(static_cast<int>(i)), gespeichert) << "row " << i;
        }
        // Every page's rows fit between its page header and the print rectangle's bottom.
        for (int n = 1; n <= druck.GetPageCount(); ++n) {
            // Cleared before each page so that only that page's segments are checked.
            dc.Clear();
            druck.PrintPage(n, &dc, kSeite);
            // A vertical line ending below kBp would mean a row, cut or not, was drawn past the
            // print rectangle's bottom.
            for (const Segment& s : Segmente(dc, true))
                EXPECT_GE(std::min(s.von.y, s.bis.y), kBp) << "page " << n << ": " << s;
        }
    }
}

TEST(EckdatenSeiten, WithoutRowsThereAreNoPages)
{
    const DruckOptionen optionen(false);
    HoehenDc dc;
    CEckdatenDruck druck;
    // Two rows of 13000 + 160 cannot share page 1's 13500, so the first pagination gives 2 pages.
    druck.AddRow(Zeile({{2, "#13000"}}), Protokoll("1003"));
    druck.AddRow(Zeile({{2, "#13000"}}), Protokoll("1003"));
    ASSERT_EQ(druck.BuildPages(&dc), 2);
    // RemoveAllRows also drops what the earlier pagination found: building again yields 0 pages,
    // not the earlier 2.
    druck.RemoveAllRows();
    EXPECT_EQ(druck.GetRowCount(), 0);
    EXPECT_EQ(druck.BuildPages(&dc), 0);
    EXPECT_EQ(druck.GetPageCount(), 0);
}

// Paginating reports every row; stopped at any row, nothing of the job is left.
TEST(EckdatenSeiten, StoppedPaginationLeavesNoRows)
{
    const DruckOptionen optionen(false);
    HoehenDc dc;
    // For a stop at 0, 1 or 2, BuildPages returns 0 after stopp + 1 reports with a total of 3. The
    // printer is left with no rows and no pages, not with the rows paginated so far.
    for (const long long stopp : {0LL, 1LL, 2LL}) {
        SCOPED_TRACE(stopp);
        CEckdatenDruck druck;
        for (int i = 0; i < 3; ++i) druck.AddRow(Zeile({{2, "#13000"}}), Protokoll("1003"));
        StoppBei fortschritt(stopp);
        EXPECT_EQ(druck.BuildPages(&dc, &fortschritt), 0);
        EXPECT_EQ(fortschritt.gemeldet, stopp + 1);
        EXPECT_EQ(fortschritt.gesamt, 3);
        EXPECT_EQ(druck.GetRowCount(), 0);
        EXPECT_EQ(druck.GetPageCount(), 0);
    }
    CEckdatenDruck druck;
    druck.AddRow(Zeile({{2, "#13000"}}), Protokoll("1003"));
    // -1 never stops: the single row is reported once and gets one page.
    StoppBei nie(-1);
    EXPECT_EQ(druck.BuildPages(&dc, &nie), 1);
    EXPECT_EQ(nie.gemeldet, 1);
}

// A page prints its own rows and no others: pages outside the job print none, and rows added
// after paginating print only once paginated with the rest.
TEST(EckdatenSeiten, APagePrintsOnlyItsOwnRows)
{
    const DruckOptionen optionen(false);
    HoehenDc dc;
    CEckdatenDruck druck;
    // Each row is 13160 high, so no two share a page, and each page prints two cell texts, cells 2
    // and 3.
    for (const char* text : {"#13000", "#13000", "#13000"})
        druck.AddRow(Zeile({{2, text}, {3, "x"}}), Protokoll("1003"));
    ASSERT_EQ(druck.BuildPages(&dc), 3);
    // Added after paginating, this row has no page yet, so pages 1 to 3 still print two texts
    // each.
    druck.AddRow(Zeile({{3, "neu"}}), Protokoll("1003"));
    const auto zellen = [&](int n) {
        dc.Clear();
        druck.PrintPage(n, &dc, kSeite);
        return Zelltexte(dc).size();
    };
    for (const int n : {1, 2, 3})
        EXPECT_EQ(zellen(n), 2u) << "page " << n;
    // Pages at or below 0 and above the page count, down to INT_MIN and up to INT_MAX, print no
    // cells.
    for (const int n : {INT_MIN, -1, 0, 4, INT_MAX})
        EXPECT_EQ(zellen(n), 0u) << "page " << n;
    // Paginating again puts the new 420 high row after the 13160 row on page 3, whose 15300 body
    // holds both, so page 3 now prints three texts.
    ASSERT_EQ(druck.BuildPages(&dc), 3);
    EXPECT_EQ(zellen(3), 3u);
    // After RemoveAllRows even a page that existed prints no cells.
    druck.RemoveAllRows();
    EXPECT_EQ(zellen(1), 0u);
}

// A row taller than its page prints only the lines of its cells that end on the page.
TEST(EckdatenSeiten, ARowCutToItsPagePrintsNoLineBelowIt)
{
    const DruckOptionen optionen(false);
    RecordingDc dc;
    CEckdatenDruck druck;
    // 80 five-letter words. Column 3 is 890 wide, which is 6 characters of 130, so each word takes
    // a line: 80 lines, 20800 high, more than page 1's body.
    std::string lang;
    for (int i = 0; i < 80; ++i)
        lang += "abcde ";
    druck.AddRow(Zeile({{3, lang}, {4, "kurz"}}), Protokoll("1003"));
    ASSERT_EQ(druck.BuildPages(&dc), 1);
    // Stored cut to page 1's body.
    ASSERT_EQ(druck.GetRowHeight(0), 13500);

    dc.Clear();
    druck.PrintPage(1, &dc, kSeite);
    const auto texte = Zelltexte(dc);
    ASSERT_EQ(texte.size(), 2u);
    // The row's top is the body's top kBp + 13500, and its text starts 80 lower: 80 of the 160 of
    // margins lie above the lines.
    const int zeilenOben = kBp + 13500 - 80;
    // (13500 − 160) / 260 = 51 whole lines fit; a 52nd would end below kBp, and the cell's other
    // lines are not drawn.
    EXPECT_EQ(texte[0].lines.size(), static_cast<std::size_t>((13500 - 160) / kZeile));
    EXPECT_GE(texte[0].box.bottom, kBp);
    EXPECT_EQ(texte[0].box.top, zeilenOben);
    // The short cell of the same row still prints, as the second text.
    EXPECT_EQ(texte[1].text, "kurz");
}

// What pagination makes of a mix of rows: the page, stored height and stored text of every row,
// and per page how many texts and lines print and the texts that take more than one line (each
// text in a column once).
struct UmbruchZeile {
    const char* pruefart;
    // Cell index to text; cells not named stay empty.
    std::map<int, std::string> zellen;
};

struct UmbruchFall {
    const char* name;
    // Whether the protocol number is printed while the case runs.
    bool nummer;
    std::vector<UmbruchZeile> zeilen;
    const char* erwartet; // from a line break on
};

// Builds one text picture of a case. It holds the page count, then a line per row (index, page,
// stored height, stored text), then per page the number of cell texts, of group headers counted by
// their caption "Bodenart", and of all line segments. Each cell text that spans several lines
// follows with the x where its rectangle starts. The set gezeigt lists each (x, text) pair once
// over all pages, so repeated texts show only in the counts.
std::string Umbruchbild(const UmbruchFall& f)
{
    const DruckOptionen optionen(f.nummer);
    RecordingDc dc;
    CEckdatenDruck druck;
    // The prefix appears only in the printed number cell, as in "Ortsumgehung Nord- 2024/4711";
    // stored rows keep cell 0 as given.
    druck.SetProtNrPraefix("Ortsumgehung Nord");
    for (const UmbruchZeile& z : f.zeilen)
        druck.AddRow(Zeile(z.zellen), Protokoll(z.pruefart));
    // Pagination runs here, before the loop below reads pages and heights, which are -1 until
    // then.
    std::string bild = fmt::format("{} pages\n", druck.BuildPages(&dc));
    // Keyed by x and text together, so the same text in another column is still shown.
    std::set<std::pair<int, std::string>> gezeigt;
    for (int i = 0; i < druck.GetRowCount(); ++i)
        bild += fmt::format("{} p{} h{} {}\n", i, druck.GetRowPage(i), druck.GetRowHeight(i), druck.GetRow(i));
    for (int n = 1; n <= druck.GetPageCount(); ++n) {
        dc.Clear();
        druck.PrintPage(n, &dc, kSeite);
        const std::vector<RecordingDc::Call> texte = Zelltexte(dc);
        // Lines counts every segment the page draws: page header, group headers and rows.
        bild += fmt::format("page {}: {} cell texts, {} headers, {} lines\n", n, texte.size(), Anzahl(dc, "Bodenart"),
                            dc.Lines().size());
        for (const RecordingDc::Call& c : texte)
            if (c.lines.size() > 1 && gezeigt.emplace(c.rect.left, c.text).second)
                bild += fmt::format("  [{}] {} ({} lines)\n", c.rect.left, c.text, c.lines.size());
    }
    return bild;
}

// Rows of several schemes, a group of each, with cells that wrap to differing heights.
std::vector<UmbruchZeile> GruppenZeilen()
{
    // Six test types, one per scheme: 0, 1, 2, 3, 6 and 11.
    constexpr const char* kArten[] = {"1003", "1001", "1009", "1010", "1015", "1020"};
    // Soil texts of 4, 27, 19 and 11 characters; in column 6, 12 characters wide, they need 1, 3,
    // 2 and 1 lines.
    constexpr const char* kBoeden[] = {"Kies", "Kiessand, schwach schluffig", "Frostschutzkiessand", "Ton-Schluff"};
    std::vector<UmbruchZeile> zeilen;
    for (int i = 0; i < 60; ++i) {
        // (i / 5) % 6 changes the test type every 5 rows and runs through all six types twice in
        // 60 rows, so a scheme changes at rows 5, 10, 15 and so on, and each change needs a group
        // header.
        UmbruchZeile z{kArten[(i / 5) % 6], {}};
        z.zellen[0] = fmt::format("{}", 100 + i);
        z.zellen[1] = "20240305";
        // A station such as 3+075: i, then i × 25 mod 1000 padded to three digits.
        z.zellen[3] = fmt::format("{}+{:03}", i, i * 25 % 1000);
        // Long texts recur every 3, 4 and 7 rows, so the rows' heights differ. The 7-period text
        // takes 6 lines in column 10, giving 1720, except in scheme 11 (rows 28 and 56), whose
        // wider merged cell needs 2 lines, giving 940.
        z.zellen[4] = i % 3 == 0 ? "Bodenverbesserungsschicht" : "Planum";
        z.zellen[6] = kBoeden[i % 4];
        // The long cell-10 text breaks as "Nachv- erdichtung …" in column 10's 12 characters.
        z.zellen[10] = i % 7 == 0 ? "Nachverdichtung im Bereich der Leitungsgräben" : "PV 1";
        z.zellen[11] = "12.5";
        z.zellen[12] = i % 4 == 0 ? "Sieblinienbereich" : "3";
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

// n copies joined by single spaces; an n below 2 gives the word once.
std::string Woerter(std::string_view wort, int n)
{
    std::string text(wort);
    for (int i = 1; i < n; ++i) {
        text += ' ';
        text += wort;
    }
    return text;
}

TEST(EckdatenSeiten, PaginationOfMixedRows)
{
    // Stored heights are the tallest cell's lines × 260 plus 160, so 420, 680, 940, 1200, 1460 and
    // 1720 are 1 to 6 lines. In the first case "Xylqwr tzpsdf ghjklm n" fills column 12, 791 wide
    // and so 6 characters, in 4 lines, giving 1200. In the fourth case page 1 prints (13500 − 160)
    // / 260 = 51 lines of the cut cell and page 3 prints (15300 − 160) / 260 = 58.
    const std::vector<UmbruchFall> faelle = {
        {"hyphens, word parts and plain width, with the number",
         true,
         {{"1003",
           {{0, "2024/4711"}, {1, "20240305"}, {2, "Bauabschnitt Nord, Los 2"}, {3, "0+250-0+300"},
            {4, "Bodenverbesserungsschicht"}, {5, "rechts 2,5 m"}, {6, "Frostschutzkiessand"}, {7, "Seitenentnahme"},
            {8, "erdfeucht"}, {9, "LD"}, {10, "PV 12"}, {11, "2.105"}, {12, "Xylqwrtzpsdfghjklmn"}}},
          {"1003", {{0, "7"}, {1, "2024"}, {4, "Straßenunterbauschüttung"}, {5, "Überbauungsfüllkörnigkeit"},
                    {6, "Kiessand, schwach schluffig, steinig"}}},
          {"1003", {{0, "123456789012345"}, {4, "Tragschicht-Unterbau"}, {6, "Ton-Schluff-Gemisch"},
                    {7, "a Qwertzuiopasdfghjkl b"}}}},
         R"(
1 pages
0 p1 h1200 2024/4711|20240305|Bauabschnitt Nord, Los 2|0+250- 0+300|Bodenverbesseru ngs- schicht|rechts 2,5 m|Frostschutz- kiessand|Seitenentnahm e|erdfeucht|LD|PV 12|2.105|Xylqwr tzpsdf ghjklm n
1 p1 h1200 7|2024|||Straßenunter- bauschüttung|Über- bauungsfüll- körnigkeit|Kiessand, schwach schluffig, steinig
2 p1 h1200 123456789012345||||Tragschicht- Unterbau||Ton- Schluff- Gemisch|a Qwertzuiopasd fghjkl b
page 1: 24 cell texts, 1 headers, 126 lines
  [1000] Ortsumgehung Nord- 2024/4711 (3 lines)
  [2582] 05.03.202 4 (2 lines)
  [3769] Bauabschnitt Nord, Los 2 (2 lines)
  [5352] 0+250- 0+300 (2 lines)
  [6242] Bodenverbesseru ngs- schicht (2 lines)
  [10001] Frostschutz- kiessand (2 lines)
  [11782] Seitenentnahm e (2 lines)
  [18410] Xylqwr tzpsdf ghjklm n (4 lines)
  [1000] Ortsumgehung Nord-7 (2 lines)
  [6242] Straßenunter- bauschüttung (2 lines)
  [8221] Über- bauungsfüll- körnigkeit (3 lines)
  [10001] Kiessand, schwach schluffig, steinig (4 lines)
  [1000] Ortsumgehung Nord- 123456789012 345 (4 lines)
  [6242] Tragschicht- Unterbau (2 lines)
  [10001] Ton- Schluff- Gemisch (2 lines)
  [11782] a Qwertzuiopasd fghjkl b (3 lines)
)"},
        {"merged cells of schemes 2, 6 and 11, without the number",
         false,
         {{"1009", {{1, "20231231"}, {17, "Zement und Kalk je zur Hälfte gemischt"}, {20, "Bindemittelmenge"}}},
          {"1015", {{11, "Kornverteilungskurve"}, {12, "Sieblinienbereichsgrenzen"}, {13, "Qwertzuiopasdfgh"}}},
          {"1020", {{10, "Nachverdichtung im Bereich der Leitungsgräben nach Rücksprache mit der Bauleitung"}}},
          {"1010", {{0, "5"}, {9, "Abcdefghijkl"}, {10, "Oberbodenabtrag"}}}},
         R"(
1 pages
0 p1 h1200 |20231231||||||||||||||||Zement und Kalk je zur Hälfte gemischt|||Binde mitte lmeng e
1 p1 h940 |||||||||||Kornverteilu ngskurve|Sieblinienbereichsgrenze n|Qwertz uiopas dfgh
2 p1 h940 ||||||||||Nachverdichtung im Bereich der Leitungsgräben nach Rücksprache mit der Bauleitung
3 p1 h680 5|||||||||Abcdefghijkl|Ober- bodenabtrag
page 1: 9 cell texts, 4 headers, 223 lines
  [23850] Zement und Kalk je zur Hälfte gemischt (2 lines)
  [26224] Binde mitte lmeng e (4 lines)
  [17618] Kornverteilu ngskurve (2 lines)
  [18410] Sieblinienbereichsgrenze n (2 lines)
  [19201] Qwertz uiopas dfgh (3 lines)
  [16035] Nachverdichtung im Bereich der Leitungsgräben nach Rücksprache mit der Bauleitung (3 lines)
  [16035] Ober- bodenabtrag (2 lines)
)"},
        {"repeated texts, in columns of different widths",
         true,
         {{"1003", {{3, "Kiessand schwach"}, {4, "Kiessand schwach"}, {6, "Frostschutzkiessand"}}},
          {"1003", {{3, "Kiessand schwach"}, {4, "Kiessand schwach"}, {6, "Frostschutzkiessand"}}},
          {"1001", {{3, "Frostschutzkiessand"}, {6, "Kiessand schwach"}, {11, "Kiessand"}}},
          {"1003", {{3, "Kiessand schwach"}, {4, "Kiessand schwach"}, {6, "Frostschutzkiessand"}}}},
         R"(
1 pages
0 p1 h1200 |||Kies- sand schwac h|Kiessand schwach||Frostschutz- kiessand
1 p1 h1200 |||Kies- sand schwac h|Kiessand schwach||Frostschutz- kiessand
2 p1 h1460 |||Frost- schutz - kies- sand|||Kiessand schwach|||||Kies- sand
3 p1 h1200 |||Kies- sand schwac h|Kiessand schwach||Frostschutz- kiessand
page 1: 16 cell texts, 3 headers, 226 lines
  [1000] Ortsumgehung Nord- (2 lines)
  [5352] Kies- sand schwac h (4 lines)
  [6242] Kiessand schwach (2 lines)
  [10001] Frostschutz- kiessand (2 lines)
  [5352] Frost- schutz - kies- sand (5 lines)
  [10001] Kiessand schwach (2 lines)
  [17618] Kies- sand (2 lines)
)"},
        {"rows cut to page 1 and to a later page",
         false,
         {{"1003", {{3, Woerter("abcde", 60)}, {4, "kurz"}}},
          {"1003", {{4, "kurz"}}},
          {"1001", {{3, Woerter("Frostschutzkiessand", 13)}, {6, Woerter("Kies", 12)}}},
          {"1001", {{4, "kurz"}}}},
         R"(
4 pages
0 p1 h13500 |||abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde|kurz
1 p2 h420 ||||kurz
2 p3 h15300 |||Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand|||Kies Kies Kies Kies Kies Kies Kies Kies Kies Kies Kies Kies
3 p4 h420 ||||kurz
page 1: 2 cell texts, 1 headers, 70 lines
  [5352] abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde (51 lines)
page 2: 1 cell texts, 1 headers, 66 lines
page 3: 2 cell texts, 1 headers, 67 lines
  [5352] Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - kies- sand Frost- schutz - (58 lines)
  [10001] Kies Kies Kies Kies Kies Kies Kies Kies Kies Kies Kies Kies (6 lines)
page 4: 1 cell texts, 1 headers, 67 lines
)"},
        {"page breaks with group headers", true, GruppenZeilen(), R"(
6 pages
0 p1 h1720 100|20240305||0+000|Bodenverbesseru ngs- schicht||Kies||||Nachv- erdichtung im Bereich der Leitungsgräb en|12.5|Siebli nienbe reich
1 p1 h940 101|20240305||1+025|Planum||Kiessand, schwach schluffig||||PV 1|12.5|3
2 p1 h680 102|20240305||2+050|Planum||Frostschutz- kiessand||||PV 1|12.5|3
3 p1 h680 103|20240305||3+075|Bodenverbesseru ngs- schicht||Ton-Schluff||||PV 1|12.5|3
4 p1 h940 104|20240305||4+100|Planum||Kies||||PV 1|12.5|Siebli nienbe reich
5 p1 h940 105|20240305||5+125|Planum||Kiessand, schwach schluffig||||PV 1|12.5|3
6 p1 h680 106|20240305||6+150|Bodenverbesseru ngs- schicht||Frostschutz- kiessand||||PV 1|12.5|3
7 p1 h1720 107|20240305||7+175|Planum||Ton-Schluff||||Nachv- erdichtung im Bereich der Leitungsgräb en|12.5|3
8 p1 h940 108|20240305||8+200|Planum||Kies||||PV 1|12.5|Siebli nienbe reich
9 p1 h940 109|20240305||9+225|Bodenverbesseru ngs- schicht||Kiessand, schwach schluffig||||PV 1|12.5|3
10 p2 h680 110|20240305||10+250|Planum||Frostschutz- kiessand||||PV 1|12.5|3
11 p2 h680 111|20240305||11+275|Planum||Ton-Schluff||||PV 1|12.5|3
12 p2 h940 112|20240305||12+300|Bodenverbesseru ngs- schicht||Kies||||PV 1|12.5|Siebli nienbe reich
13 p2 h940 113|20240305||13+325|Planum||Kiessand, schwach schluffig||||PV 1|12.5|3
14 p2 h1720 114|20240305||14+350|Planum||Frostschutz- kiessand||||Nachv- erdichtung im Bereich der Leitungsgräb en|12.5|3
15 p2 h680 115|20240305||15+375|Bodenverbesseru ngs- schicht||Ton-Schluff||||PV 1|12.5|3
16 p2 h940 116|20240305||16+400|Planum||Kies||||PV 1|12.5|Siebli nienbe reich
17 p2 h940 117|20240305||17+425|Planum||Kiessand, schwach schluffig||||PV 1|12.5|3
18 p2 h680 118|20240305||18+450|Bodenverbesseru ngs- schicht||Frostschutz- kiessand||||PV 1|12.5|3
19 p2 h680 119|20240305||19+475|Planum||Ton-Schluff||||PV 1|12.5|3
20 p2 h680 120|20240305||20+500|Planum||Kies||||PV 1|12.5|Sieblinienbereich
21 p3 h1720 121|20240305||21+525|Bodenverbesseru ngs- schicht||Kiessand, schwach schluffig||||Nachv- erdichtung im Bereich der Leitungsgräb en|12.5|3
22 p3 h680 122|20240305||22+550|Planum||Frostschutz- kiessand||||PV 1|12.5|3
23 p3 h680 123|20240305||23+575|Planum||Ton-Schluff||||PV 1|12.5|3
24 p3 h680 124|20240305||24+600|Bodenverbesseru ngs- schicht||Kies||||PV 1|12.5|Sieblinienbereich
25 p3 h940 125|20240305||25+625|Planum||Kiessand, schwach schluffig||||PV 1|12.5|3
26 p3 h680 126|20240305||26+650|Planum||Frostschutz- kiessand||||PV 1|12.5|3
27 p3 h680 127|20240305||27+675|Bodenverbesseru ngs- schicht||Ton-Schluff||||PV 1|12.5|3
28 p3 h940 128|20240305||28+700|Planum||Kies||||Nachverdichtung im Bereich der Leitungsgräben|12.5|Siebli nienbe reich
29 p3 h940 129|20240305||29+725|Planum||Kiessand, schwach schluffig||||PV 1|12.5|3
30 p3 h680 130|20240305||30+750|Bodenverbesseru ngs- schicht||Frostschutz- kiessand||||PV 1|12.5|3
31 p3 h680 131|20240305||31+775|Planum||Ton-Schluff||||PV 1|12.5|3
32 p3 h940 132|20240305||32+800|Planum||Kies||||PV 1|12.5|Siebli nienbe reich
33 p3 h940 133|20240305||33+825|Bodenverbesseru ngs- schicht||Kiessand, schwach schluffig||||PV 1|12.5|3
34 p3 h680 134|20240305||34+850|Planum||Frostschutz- kiessand||||PV 1|12.5|3
35 p4 h1720 135|20240305||35+875|Planum||Ton-Schluff||||Nachv- erdichtung im Bereich der Leitungsgräb en|12.5|3
36 p4 h940 136|20240305||36+900|Bodenverbesseru ngs- schicht||Kies||||PV 1|12.5|Siebli nienbe reich
37 p4 h940 137|20240305||37+925|Planum||Kiessand, schwach schluffig||||PV 1|12.5|3
38 p4 h680 138|20240305||38+950|Planum||Frostschutz- kiessand||||PV 1|12.5|3
39 p4 h680 139|20240305||39+975|Bodenverbesseru ngs- schicht||Ton-Schluff||||PV 1|12.5|3
40 p4 h940 140|20240305||40+000|Planum||Kies||||PV 1|12.5|Siebli nienbe reich
41 p4 h940 141|20240305||41+025|Planum||Kiessand, schwach schluffig||||PV 1|12.5|3
42 p4 h1720 142|20240305||42+050|Bodenverbesseru ngs- schicht||Frostschutz- kiessand||||Nachv- erdichtung im Bereich der Leitungsgräb en|12.5|3
43 p4 h680 143|20240305||43+075|Planum||Ton-Schluff||||PV 1|12.5|3
44 p4 h940 144|20240305||44+100|Planum||Kies||||PV 1|12.5|Siebli nienbe reich
45 p5 h940 145|20240305||45+125|Bodenverbesseru ngs- schicht||Kiessand, schwach schluffig||||PV 1|12.5|3
46 p5 h680 146|20240305||46+150|Planum||Frostschutz- kiessand||||PV 1|12.5|3
47 p5 h680 147|20240305||47+175|Planum||Ton-Schluff||||PV 1|12.5|3
48 p5 h940 148|20240305||48+200|Bodenverbesseru ngs- schicht||Kies||||PV 1|12.5|Siebli nienbe reich
49 p5 h1720 149|20240305||49+225|Planum||Kiessand, schwach schluffig||||Nachv- erdichtung im Bereich der Leitungsgräb en|12.5|3
50 p5 h680 150|20240305||50+250|Planum||Frostschutz- kiessand||||PV 1|12.5|3
51 p5 h680 151|20240305||51+275|Bodenverbesseru ngs- schicht||Ton-Schluff||||PV 1|12.5|3
52 p5 h680 152|20240305||52+300|Planum||Kies||||PV 1|12.5|Sieblinienbereich
53 p5 h940 153|20240305||53+325|Planum||Kiessand, schwach schluffig||||PV 1|12.5|3
54 p5 h680 154|20240305||54+350|Bodenverbesseru ngs- schicht||Frostschutz- kiessand||||PV 1|12.5|3
55 p5 h680 155|20240305||55+375|Planum||Ton-Schluff||||PV 1|12.5|3
56 p5 h940 156|20240305||56+400|Planum||Kies||||Nachverdichtung im Bereich der Leitungsgräben|12.5|Siebli nienbe reich
57 p6 h940 157|20240305||57+425|Bodenverbesseru ngs- schicht||Kiessand, schwach schluffig||||PV 1|12.5|3
58 p6 h680 158|20240305||58+450|Planum||Frostschutz- kiessand||||PV 1|12.5|3
59 p6 h680 159|20240305||59+475|Planum||Ton-Schluff||||PV 1|12.5|3
page 1: 90 cell texts, 2 headers, 352 lines
  [1000] Ortsumgehung Nord-100 (2 lines)
  [2582] 05.03.202 4 (2 lines)
  [6242] Bodenverbesseru ngs- schicht (2 lines)
  [16035] Nachv- erdichtung im Bereich der Leitungsgräb en (6 lines)
  [18410] Siebli nienbe reich (3 lines)
  [1000] Ortsumgehung Nord-101 (2 lines)
  [10001] Kiessand, schwach schluffig (3 lines)
  [1000] Ortsumgehung Nord-102 (2 lines)
  [10001] Frostschutz- kiessand (2 lines)
  [1000] Ortsumgehung Nord-103 (2 lines)
  [1000] Ortsumgehung Nord-104 (2 lines)
  [1000] Ortsumgehung Nord-105 (2 lines)
  [1000] Ortsumgehung Nord-106 (2 lines)
  [1000] Ortsumgehung Nord-107 (2 lines)
  [1000] Ortsumgehung Nord-108 (2 lines)
  [1000] Ortsumgehung Nord-109 (2 lines)
page 2: 99 cell texts, 3 headers, 371 lines
  [1000] Ortsumgehung Nord-110 (2 lines)
  [1000] Ortsumgehung Nord-111 (2 lines)
  [1000] Ortsumgehung Nord-112 (2 lines)
  [1000] Ortsumgehung Nord-113 (2 lines)
  [1000] Ortsumgehung Nord-114 (2 lines)
  [1000] Ortsumgehung Nord-115 (2 lines)
  [1000] Ortsumgehung Nord-116 (2 lines)
  [1000] Ortsumgehung Nord-117 (2 lines)
  [1000] Ortsumgehung Nord-118 (2 lines)
  [1000] Ortsumgehung Nord-119 (2 lines)
  [1000] Ortsumgehung Nord-120 (2 lines)
page 3: 126 cell texts, 3 headers, 449 lines
  [1000] Ortsumgehung Nord-121 (2 lines)
  [1000] Ortsumgehung Nord-122 (2 lines)
  [1000] Ortsumgehung Nord-123 (2 lines)
  [1000] Ortsumgehung Nord-124 (2 lines)
  [1000] Ortsumgehung Nord-125 (2 lines)
  [1000] Ortsumgehung Nord-126 (2 lines)
  [1000] Ortsumgehung Nord-127 (2 lines)
  [1000] Ortsumgehung Nord-128 (2 lines)
  [16035] Nachverdichtung im Bereich der Leitungsgräben (2 lines)
  [1000] Ortsumgehung Nord-129 (2 lines)
  [1000] Ortsumgehung Nord-130 (2 lines)
  [1000] Ortsumgehung Nord-131 (2 lines)
  [1000] Ortsumgehung Nord-132 (2 lines)
  [1000] Ortsumgehung Nord-133 (2 lines)
  [1000] Ortsumgehung Nord-134 (2 lines)
page 4: 90 cell texts, 2 headers, 316 lines
  [1000] Ortsumgehung Nord-135 (2 lines)
  [1000] Ortsumgehung Nord-136 (2 lines)
  [1000] Ortsumgehung Nord-137 (2 lines)
  [1000] Ortsumgehung Nord-138 (2 lines)
  [1000] Ortsumgehung Nord-139 (2 lines)
  [1000] Ortsumgehung Nord-140 (2 lines)
  [1000] Ortsumgehung Nord-141 (2 lines)
  [1000] Ortsumgehung Nord-142 (2 lines)
  [1000] Ortsumgehung Nord-143 (2 lines)
  [1000] Ortsumgehung Nord-144 (2 lines)
page 5: 108 cell texts, 3 headers, 400 lines
  [1000] Ortsumgehung Nord-145 (2 lines)
  [1000] Ortsumgehung Nord-146 (2 lines)
  [1000] Ortsumgehung Nord-147 (2 lines)
  [1000] Ortsumgehung Nord-148 (2 lines)
  [1000] Ortsumgehung Nord-149 (2 lines)
  [1000] Ortsumgehung Nord-150 (2 lines)
  [1000] Ortsumgehung Nord-151 (2 lines)
  [1000] Ortsumgehung Nord-152 (2 lines)
  [1000] Ortsumgehung Nord-153 (2 lines)
  [1000] Ortsumgehung Nord-154 (2 lines)
  [1000] Ortsumgehung Nord-155 (2 lines)
  [1000] Ortsumgehung Nord-156 (2 lines)
page 6: 27 cell texts, 1 headers, 105 lines
  [1000] Ortsumgehung Nord-157 (2 lines)
  [1000] Ortsumgehung Nord-158 (2 lines)
  [1000] Ortsumgehung Nord-159 (2 lines)
)"},
    };
    // The picture is prefixed with a line break to match the raw strings, which open with one.
    for (const UmbruchFall& f : faelle)
        EXPECT_EQ("\n" + Umbruchbild(f), f.erwartet) << f.name;
}

// ---- Hyphenation ----

class Silben : public ::testing::Test {
protected:
    // Selects the cell font so every character measures 130, the unit of all widths below.
    void SetUp() override { dc.SelectObject(Zellschrift()); }
    // Hyphenate splits a single word into pieces for the given width, without joining them.
    std::vector<std::string> Teile(std::string_view wort, int breite)
    {
        std::vector<std::string> teile;
        druck.Hyphenate(&dc, breite, wort, teile);
        return teile;
    }
    // A counting context, so the layout tests can read how much was measured.
    ZaehlDc dc;
    CEckdatenDruck druck;
};

TEST_F(Silben, CellsAreBrokenAtHyphensThenWordPartsThenWidth)
{
    struct Fall {
        const char* zelle;
        int zeichen; // column width in characters
        const char* erwartet;
    };
    // Widths are whole characters, so zeichen × 130 fits exactly that many; the expected text has
    // a space wherever a line breaks. For example "Qwxyzqwxyzqwxyz", with no hyphen or word part,
    // is cut at the width of 5 characters into three pieces of 5.
    const Fall faelle[] = {
        {"Unterbodenschicht", 7, "Unter- boden- schicht"}, // "Unter" does not match "unter"
        {"Ton-Schluff", 7, "Ton- Schluff"},
        {"Sand Unterbodenschicht kiesig", 7, "Sand Unter- boden- schicht kiesig"},
        {"Ab-Cdefghij", 7, "Ab-Cdef ghij"},  // a hyphen at position 2 is not used
        {"Abcdefgh-i", 7, "Abcdefg h-i"},    // nor one in the last two characters
        {"Qwxyzqwxyzqwxyz", 5, "Qwxyz qwxyz qwxyz"},
        {"Unterbodenschicht", 17, "Unterbodenschicht"},
        // Hyphens are taken one after the other until the word fits, its pieces on the lines the
        // layout joins them to.
        {"Abc---------def", 4, "Abc- - - - - - - - -def"},
        {"K17-------------------", 5, "K17- - - - - - - - - - - - - - -----"},
        {"Abcd-efgh-ijkl-mnop", 14, "Abcd- efgh-ijkl-mnop"},
        {"Abcd-efgh-ijkl-mnop", 10, "Abcd- efgh- ijkl-mnop"},
        {"Abc-d-e-fghijk", 7, "Abc- d- e- fghijk"},
        {"Abc-defgh", 4, "Abc- defg h"},          // a hyphen at position 3 is taken
        {"Abcdefg-hi", 5, "Abcde fg- hi"},        // and one before the last two characters
        {"Abc-defgh-i", 4, "Abc- defg h-i"},      // one that may not be taken ends the taking
        {"Abcdefghijk-lm-nopqr", 6, "Abcdef ghijk- lm- nopqr"}, // a piece too wide: all are taken
        // Then word parts in the pieces still too wide, and in the halves of a cut piece.
        {"Frostschutz-Kiessandgemisch", 8, "Frost- schutz- Kies- sand- gemisch"},
        {"Nord-Süd Ton-Schluff-Gemischwasserzone", 7, "Nord- Süd Ton- Schluff - Gemisch - wasser- zone"},
        {"xxxbergbaubergbaubergbau", 5, "xxx- berg- bau- berg- bau- berg- bau"},
        {"xxxbergbaubergbaubergbau", 8, "xxxberg- bau- berg- bau- bergbau"}, // done once it fits
        {"Sandkiesboden", 9, "Sandkies- boden"},  // "boden" is looked for before "kies"
        // A half is done once it fits, though the word does not: its second "vor" stays whole.
        {"Qwertzuiopqwertzbauxxxvorxxkiesxvor", 8, "Qwertzui opqwertz - bauxxx- vorxx- kiesxvor"},
        // A part in a piece of a cut half is cut within that piece.
        {"baubergfeinbergbodenbodenbard", 13, "bau- berg- feinberg- bodenbodenbar d"},
        {"Felsandsteinschotter", 6, "Fel- sand- stein- schott er"}, // "sand" cuts "fels"
        // A part that a cut runs through is not found: "über" through the cut at "erd".
        {"Xschichterdfeinüberd", 8, "Xschicht - erd- feinüb- erd"},
        {"Überbau-Öl-Größenprüfung", 8, "Überbau- Öl- Größenpr üfung"},
        {"Äöü-ßéÄ-öüß", 4, "Äöü- ßéÄ- öüß"},
        {"Füllkörnigkeitsüberbau", 6, "Füll- körnig keits- über- bau"},
    };
    for (const Fall& f : faelle) {
        std::string zelle = f.zelle;
        // WrapCell rewrites the cell in place, inserting the breaks as spaces and the hyphens at
        // word parts.
        druck.WrapCell(&dc, f.zeichen * kZeichen, zelle);
        EXPECT_EQ(zelle, f.erwartet) << f.zelle << " in " << f.zeichen << " characters";
    }
}

// Whatever the word and the width, the pieces hold the word's characters once each and in order
// (plus the hyphens inserted at word parts), and every piece fits when one character does.
TEST_F(Silben, PiecesKeepEveryCharacterOnce)
{
    struct Fall {
        std::string wort;
        int breite;
    };
    // Only digits, just over 16 KiB, so the word offers no hyphen to break at.
    std::string sechzehnKb;
    while (sechzehnKb.size() < 16 * 1024)
        sechzehnKb += "0123456789";
    // 320 bytes of "kiessand" repeated, dense with the parts "kies" and "sand".
    std::string teileDicht;
    for (int i = 0; i < 40; ++i)
        teileDicht += "kiessand";
    // Widths of 4 or 7 characters plus 60 fall between two character counts. kZeichen / 2 is
    // narrower than any character, so for that case only the checks on characters apply.
    const std::vector<Fall> faelle = {
        {"Frostschutzkiessand", 4 * kZeichen + 60},  // once cut itself without end
        {"bahnstreifenbausand", 7 * kZeichen + 60},  // likewise
        {"Straßenunterbauschüttung", 6 * kZeichen},
        {"Überbauungsfüllkörnigkeit", 5 * kZeichen},
        {"xyzkiessand" + teileDicht, 9 * kZeichen},
        {"Frostschutzkiessand", kZeichen},
        {"Kiessand", kZeichen / 2}, // not one character fits
        {sechzehnKb, 7 * kZeichen},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wort.substr(0, 40));
        const std::vector<std::string> teile = Teile(f.wort, f.breite);
        std::string zusammen;
        for (const std::string& t : teile) {
            EXPECT_FALSE(t.empty());
            // No piece begins inside a character.
            EXPECT_FALSE(!t.empty() && (static_cast<unsigned char>(t[0]) & 0xC0) == 0x80) << t;
            // The width is checked only when one character fits; below that each piece still holds
            // at least one character.
            if (f.breite >= kZeichen) {
                EXPECT_LE(static_cast<int>(Utf8Length(t)) * kZeichen, f.breite) << t;
            }
            zusammen += t;
        }
        // Removing every '-' undoes the hyphens inserted at word parts. This holds only because no
        // word here contains a hyphen of its own.
        EXPECT_EQ(ReplaceAllCopy(zusammen, "-", ""), f.wort);
    }
}

// The cut of a long word is found by halving, not by trying every length.
TEST_F(Silben, ALongWordIsCutWithFewLayoutsPerPiece)
{
    // 16390 bytes, each character one byte and 130 wide.
    std::string wort;
    while (wort.size() < 16 * 1024)
        wort += "abcdefghij";
    const std::string vorher = wort;
    dc.messungen = 0;
    // 7 × 130 = 910 fits exactly 7 characters, so the word comes back as (16390 + 6) / 7 = 2342
    // pieces joined by spaces, the last one 3 long.
    druck.SplitAtWidth(&dc, 7 * kZeichen, wort);
    const long long stuecke = static_cast<long long>(std::count(wort.begin(), wort.end(), ' ')) + 1;
    EXPECT_EQ(stuecke, static_cast<long long>((vorher.size() + 6) / 7));
    // The number of layouts per piece has a bound that does not depend on the word's length.
    EXPECT_LT(dc.messungen, 12 * stuecke);
    // Only spaces are inserted; no character is lost or doubled.
    EXPECT_EQ(ReplaceAllCopy(wort, " ", ""), vorher);
}

// Hyphens and word parts are taken where a few measurements say, not by measuring the word at
// every candidate cut: what is laid out to wrap a long word grows with the word, not its square.
TEST_F(Silben, ALongWordIsWrappedWithLayoutsOfItsLength)
{
    std::string teile = "xxx";
    while (teile.size() < 2000)
        teile += "bergbau"; // each cut leaves a rest that begins with a part and is cut again
    std::string breiteStuecke = "abc";
    while (breiteStuecke.size() < 2000)
        breiteStuecke += "-abcdefghijklmnop"; // every hyphen is taken, and not one piece fits
    // A hyphen run of 2004 bytes, a chain of word parts, and hyphenated pieces of 16 letters each,
    // all wider than the 5 characters allowed.
    for (const std::string& wort : {"K17-" + std::string(2000, '-'), teile, breiteStuecke}) {
        SCOPED_TRACE(wort.substr(0, 40));
        dc.gemessen = 0;
        std::string zelle = wort;
        druck.WrapCell(&dc, 5 * kZeichen, zelle);
        // Fewer than 40 bytes laid out per byte of the word, a bound that grows linearly with its
        // length.
        EXPECT_LT(dc.gemessen, 40 * static_cast<long long>(wort.size()));
    }
}

// The cut of a word is estimated from its characters' extents and then measured, so a device
// whose extents of single characters say nothing about the width of a run cuts as any other, at
// the width as at hyphens and word parts; with extents that add up to the run's width, a piece
// costs two layouts.
TEST(Silbenschaetzung, CutsDoNotDependOnTheEstimate)
{
    // Reports every character as `prozent` percent of its width (every other one as 0 and 400
    // percent with a negative value), and counts the layouts made to measure texts.
    class SchaetzDc : public ZaehlDc {
    public:
        // Scales only the extent the printer estimates from. Measuring with DrawText is left to
        // the recording context, so the true widths that decide the cuts stay the same.
        CSize GetTextExtent(std::string_view text) const override
        {
            const CSize echt = RecordingDc::GetTextExtent(text);
            // A negative prozent alternates per call: the counter is incremented first, so the
            // first call gets 400 % and the second 0 %.
            const int prozent = this->prozent >= 0 ? this->prozent : (++m_wechsel % 2 == 0 ? 0 : 400);
            return CSize{echt.cx * prozent / 100, echt.cy};
        }
        int prozent = 100;

    private:
        // Mutable because GetTextExtent is const.
        mutable int m_wechsel = 0;
    };
    std::string wort;
    // The alphabet with four two-byte letters, 30 characters in 34 bytes per copy, repeated to 612
    // bytes, so cuts by width land next to both one- and two-byte characters.
    while (wort.size() < 600)
        wort += "abcdefghijklmnopqrstuvwxyzäöüß";
    // Cells wrapped at hyphens and word parts, with their column widths in characters.
    const std::pair<std::string, int> zellen[] = {
        {"K17-" + std::string(40, '-'), 5},          {"Abcd-efgh-ijkl-mnop", 10},
        {"Abcdefghijk-lm-nopqr", 6},                 {"xxxbergbaubergbaubergbaubergbaubergbau", 8},
        {"Frostschutz-Kiessandgemisch Ton-Sand", 8}, {"Überbau-Öl-Größenprüfung", 8},
    };
    // 0 and 1 % make every estimate too short, 60 % short, 140 and 1000 % too long, and -1
    // alternates; at 100 % the character extents add up exactly.
    for (const int prozent : {100, 0, 1, 60, 140, 1000, -1}) {
        for (const auto& [zelle, zeichen] : zellen) {
            SCOPED_TRACE(fmt::format("{} % of the width, {} in {} characters", prozent, zelle, zeichen));
            SchaetzDc dc;
            dc.prozent = prozent;
            dc.SelectObject(Zellschrift());
            RecordingDc richtig;
            richtig.SelectObject(Zellschrift());
            CEckdatenDruck druck;
            std::string geschaetzt = zelle;
            // The same cell wrapped on a plain RecordingDc is the reference: the estimate may
            // change how a cut is found, never where it falls.
            druck.WrapCell(&dc, zeichen * kZeichen, geschaetzt);
            std::string erwartet = zelle;
            druck.WrapCell(&richtig, zeichen * kZeichen, erwartet);
            EXPECT_EQ(geschaetzt, erwartet);
        }
        for (const int zeichen : {1, 7, 12}) {
            SCOPED_TRACE(fmt::format("{} % of the width, {} characters a piece", prozent, zeichen));
            SchaetzDc dc;
            dc.prozent = prozent;
            dc.SelectObject(Zellschrift());
            CEckdatenDruck druck;
            std::string geteilt = wort;
            // zeichen × 130 + 60 fits zeichen characters but not one more, so every piece but the
            // last must hold exactly zeichen characters.
            druck.SplitAtWidth(&dc, zeichen * kZeichen + 60, geteilt);
            std::vector<std::string> teile(1);
            // Splits the result at the inserted spaces; the word has none of its own.
            for (const char c : geteilt) {
                if (c == ' ')
                    teile.emplace_back();
                else
                    teile.back() += c;
            }
            // Counted with Utf8Length, since ä, ö, ü and ß take two bytes.
            for (std::size_t i = 0; i + 1 < teile.size(); ++i)
                EXPECT_EQ(Utf8Length(teile[i]), static_cast<std::size_t>(zeichen)) << teile[i];
            EXPECT_EQ(ReplaceAllCopy(geteilt, " ", ""), wort);
            // With true estimates a piece costs at most two layouts.
            if (prozent == 100) {
                EXPECT_LE(dc.messungen, 2 * static_cast<long long>(teile.size()));
            }
        }
    }
}

// ---- Rows measured as printed ----

struct MessFall {
    const char* name;
    bool nummer;
    const char* pruefart;
    std::map<int, std::string> zellen;
    int hoehe;           // what MeasureRow returns
    int von, bis;        // the printed cell's rectangle
    const char* gedruckt; // its text
};

TEST(EckdatenMessen, ARowIsMeasuredAsItIsPrinted)
{
    // Heights count lines of 260 without the 160 of margins. The date 12.03.2024 has 10 characters
    // and column 1, 1187 wide, holds 9, so with the number it takes 2 lines; without the number it
    // spans columns 0 to 2 and fits on one. Column 22 holds 5 characters, so "abc de" takes 2.
    // Column 9 prints "45" from cell 0, not cell 9's own text.
    const std::vector<MessFall> faelle = {
        {"the protocol number with its prefix", true, "1003", {{0, "12"}}, 2 * kZeile, 0, 1, "Labor Nord-12"},
        {"the formatted date", true, "1003", {{1, "20240312"}}, 2 * kZeile, 1, 2, "12.03.202 4"},
        {"the date from the left edge without the number", false, "1003", {{1, "20240312"}}, kZeile, 0, 2,
         "12.03.2024"},
        {"scheme 2 prints cell 20 in the narrower column 22", false, "1009", {{20, "abc de"}}, 2 * kZeile, 22, 23,
         "abc de"},
        {"scheme 2 prints cell 17 across columns 19 to 24", false, "1009",
         {{17, "Zement und Kalk je zur Hälfte"}}, kZeile, 19, 25, "Zement und Kalk je zur Hälfte"},
        {"scheme 2 does not print cell 23", false, "1009", {{23, "a b c d e f"}, {2, "x"}}, kZeile, 2, 3, "x"},
        {"scheme 6 merges columns 12 to 15", false, "1015", {{12, "abcdefg hijklmn"}}, kZeile, 12, 16,
         "abcdefg hijklmn"},
        {"scheme 11 merges columns 10 to 13", false, "1020", {{10, "Betreff der Prüfung"}}, kZeile, 10, 14,
         "Betreff der Prüfung"},
        {"column 9 shows the last two characters of the number", false, "1003", {{0, "12345"}, {9, "a b c d"}},
         kZeile, 9, 10, "45"},
        {"column 10 of scheme 0 without the number prints nothing", false, "1003", {{10, "a b c d"}, {2, "x"}},
         kZeile, 2, 3, "x"},
    };
    for (const MessFall& f : faelle) {
        SCOPED_TRACE(f.name);
        const DruckOptionen optionen(f.nummer);
        RecordingDc dc;
        CEckdatenDruck druck;
        druck.SetProtNrPraefix("Labor Nord");
        std::string zeile = Zeile(f.zellen);
        // MeasureRow works on the row text and a column scheme directly, without adding the row.
        EXPECT_EQ(druck.MeasureRow(&dc, zeile, Protokoll(f.pruefart).GetSpaltenSchema()), f.hoehe);

        druck.AddRow(Zeile(f.zellen), Protokoll(f.pruefart));
        ASSERT_EQ(druck.BuildPages(&dc), 1);
        // The stored height adds the 160 of margins to what MeasureRow returns.
        EXPECT_EQ(druck.GetRowHeight(0), f.hoehe + 160);
        // A page with its left edge at 0 keeps the printed x equal to kX.
        const CRect seite{0, 0, 29700, -20000};
        druck.PrintPage(1, &dc, seite);
        const RecordingDc::Call* zelle = DrawTextVon(dc, f.gedruckt);
        ASSERT_NE(zelle, nullptr);
        EXPECT_EQ(zelle->rect.left, kX[f.von]);
        EXPECT_EQ(zelle->rect.right, kX[f.bis]);
        // The printed lines' box is exactly as high as measured.
        EXPECT_EQ(zelle->box.top - zelle->box.bottom, f.hoehe);
        // Every cell's lines end inside the row.
        for (const RecordingDc::Call& c : Zelltexte(dc))
            EXPECT_GE(c.box.bottom, c.rect.bottom + 80) << c.text;
    }
}

TEST(EckdatenMessen, WrappedCellsStayInTheRowAndTheNumberStaysWhole)
{
    const DruckOptionen optionen(true);
    RecordingDc dc;
    CEckdatenDruck druck;
    druck.SetProtNrPraefix("Labor Nord");
    // The number is on, so cell 0 prints with the prefix and the date has column 1 to itself.
    druck.AddRow(Zeile({{0, "2024/4711"}, {1, "20240312"}, {4, "Unterbodenschicht"}}), Protokoll("1003"));
    ASSERT_EQ(druck.BuildPages(&dc), 1);
    // Cells 0 and 1 keep what the row builder wrote; cell 3 holds its wrapped form.
    EXPECT_EQ(GetField(druck.GetRow(0), '|', 0), "2024/4711");
    EXPECT_EQ(GetField(druck.GetRow(0), '|', 1), "20240312");
    // Column 4 is 1979 wide, 15 characters, and "Unterbodenschicht" has 17, so it breaks at the
    // word part "boden" into pieces of 6 and 12.
    EXPECT_EQ(GetField(druck.GetRow(0), '|', 4), "Unter- bodenschicht");
    EXPECT_EQ(druck.GetRow(0).back(), 't'); // trailing separators removed

    druck.PrintPage(1, &dc, kSeite);
    // "11" is the last two characters of "2024/4711".
    ASSERT_NE(DrawTextVon(dc, "11"), nullptr); // column 9
    ASSERT_NE(DrawTextVon(dc, "Unter- bodenschicht"), nullptr);
    ASSERT_NE(DrawTextVon(dc, "12.03.202 4"), nullptr);
    // The printed number is broken after its hyphen.
    ASSERT_NE(DrawTextVon(dc, "Labor Nord- 2024/4711"), nullptr);
    // Column 0, 1582 wide, holds 12 characters: "Labor Nord-" (11) fits on the first line, and
    // "2024/4711" goes to the second.
    EXPECT_EQ(DrawTextVon(dc, "Labor Nord- 2024/4711")->lines.size(), 2u);
}

// Paginating lays out each distinct text once per column, however many rows repeat it.
TEST(EckdatenMessen, RepeatedRowsAreLaidOutOnce)
{
    const DruckOptionen optionen(true);
    // A fresh counting context and printer per call, so the two counts are independent.
    const auto layouts = [](int zeilen) {
        ZaehlDc dc;
        CEckdatenDruck druck;
        druck.SetProtNrPraefix("Labor Nord");
        for (int i = 0; i < zeilen; ++i)
            druck.AddRow(Zeile({{0, "2024/4711"}, {1, "20240312"}, {4, "Unterbodenschicht"}, {6, "Kiessand, schwach schluffig"},
                                {12, "Frostschutzkiessand"}}),
                         Protokoll("1003"));
        EXPECT_GE(druck.BuildPages(&dc), 1);
        // The last row is stored exactly like the first, so repeated rows are wrapped alike.
        EXPECT_EQ(druck.GetRow(zeilen - 1), druck.GetRow(0));
        return dc.messungen;
    };
    // Exact counts, not a bound: one extra layout per repeated row would fail.
    EXPECT_EQ(layouts(200), layouts(1));
}

// ---- Rows with more or fewer cells ----

TEST(EckdatenZeilen, CellsAreTakenByPositionWhateverTheirNumber)
{
    const DruckOptionen optionen(false);
    RecordingDc dc;
    CEckdatenDruck druck;
    // Three fields only: the missing cells print as empty, and the stored text is kept as given,
    // with no separators added.
    druck.AddRow("|20240312|Bereich", Protokoll("1003"));
    std::string lang = Zeile({{2, "B2"}, {24, "Z24"}});
    // Two cells past the kZellen fields Zeile writes; they stay in the stored text but are not
    // printed.
    lang += "X25|X26|";
    druck.AddRow(lang, Protokoll("1003"));
    ASSERT_EQ(druck.BuildPages(&dc), 1);
    EXPECT_EQ(druck.GetRow(0), "|20240312|Bereich");
    EXPECT_EQ(GetField(druck.GetRow(1), '|', 25), "X25");

    druck.PrintPage(1, &dc, kSeite);
    std::vector<std::string> texte;
    for (const auto& c : Zelltexte(dc))
        texte.push_back(c.text);
    // Number off, so cell 0 is empty and the date spans columns 0 to 2. Texts come in row order
    // and, within a row, by column.
    EXPECT_EQ(texte, (std::vector<std::string>{"12.03.2024", "Bereich", "B2", "Z24"}));
}

// ---- Page printing ----

class EckdatenSeite : public ::testing::Test {
protected:
    // A job of three pages: a tall row on each.
    void DreiSeiten()
    {
        // The project name appears in the page header.
        druck.SetBezeichnung("Umgehungsstraße Nord");
        // 13000 + 160 fills page 1; 15000 + 160 fits only a later page's 15300; the 500 row then
        // goes to page 3.
        for (int h : {13000, 15000, 500})
            druck.AddRow(Zeile({{2, Hoch(h)}}), Protokoll("1003"));
        ASSERT_EQ(druck.BuildPages(&dc), 3);
        dc.Clear();
    }
    HoehenDc dc;
    CEckdatenDruck druck;
};

TEST_F(EckdatenSeite, PageHeaderNamesTheProjectAndThePage)
{
    const DruckOptionen optionen(true);
    DreiSeiten();
    druck.PrintPage(2, &dc, kSeite);

    // t is the top of the page header, 18200 above the print rectangle's bottom, which is -2700.
    const int L = kSeite.left;
    const int t = kBp + 18200;
    // The first band of the page header is 700 high, down to d = -3400.
    const int d = t - 700;
    // The second band ends 1150 below t, at e = -3850.
    const int e = t - 1300 + 150;
    struct Text {
        const char* text;
        CRect rect;
        unsigned format;
    };
    // No DT_CENTER: the texts start at L + 200 or L + 2000, and the page number is right-aligned.
    const unsigned f = DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
    const Text erwartet[] = {
        {"Baustelle:", {L + 200, t, L + 27500, d}, f},
        {"Umgehungsstraße Nord", {L + 2000, t, L + 27500, d}, f},
        {"Zusammenstellung der Prüfergebnisse", {L + 200, d, L + 27300, e}, f},
        {"Seite 2 von 3", {L + 200, d, L + 27300, e}, f | DT_RIGHT},
    };
    for (const Text& x : erwartet) {
        const RecordingDc::Call* c = DrawTextVon(dc, x.text);
        ASSERT_NE(c, nullptr) << x.text;
        EXPECT_EQ(c->rect, x.rect) << x.text;
        EXPECT_EQ(c->format, x.format) << x.text;
        // All four in Tahoma 360 with weight 600, on a transparent background.
        EXPECT_TRUE(blatttest::SameFont(c->logFont, "Tahoma", 360, 600)) << x.text;
        EXPECT_EQ(c->bkMode, TRANSPARENT) << x.text;
    }
    // "Seite 2 von 3" ends at the right edge of its rectangle.
    const RecordingDc::Call* seite = DrawTextVon(dc, "Seite 2 von 3");
    ASSERT_EQ(seite->lines.size(), 1u);
    // Right-aligned: the single line starts at L + 27300 minus the text's width measured in the
    // 360 font.
    EXPECT_EQ(seite->lines[0].topLeft.x + RecordingDc::MeasureText("Seite 2 von 3", 360).cx, L + 27300);

    // Page header lines: the top one in pen 2 on later pages, and no logo box.
    const auto linien = Segmente(dc, false);
    EXPECT_NE(std::find(linien.begin(), linien.end(), Segment{{L, t}, {L + 27500, t}, 40}), linien.end());
    EXPECT_NE(std::find(linien.begin(), linien.end(), Segment{{L, d}, {L + 27500, d}, 40}), linien.end());
    EXPECT_NE(std::find(linien.begin(), linien.end(), Segment{{L, e}, {L + 27500, e}, 40}), linien.end());
    // Later pages draw no divider at L + 17500.
    for (const Segment& s : Segmente(dc, true))
        EXPECT_NE(s.von.x, L + 17500) << s;
    // And no bitmap.
    EXPECT_TRUE(dc.CallsOf(Kind::StretchDIBits).empty());
}

TEST_F(EckdatenSeite, PageOneHasTheLogoBox)
{
    const DruckOptionen optionen(true);
    DreiSeiten();
    CDib logo;
    ASSERT_GT(logo.ReadFromHandle(KleinesBmp()), 0u);
    // The logo is a global setting: it is set just for this print.
    SetFirmenlogo(&logo);
    druck.PrintPage(1, &dc, kSeite);
    // Reset to null at once, so other tests print without a logo.
    SetFirmenlogo(nullptr);

    const int L = kSeite.left;
    const int t = kBp + 18200;
    // The logo box is 1800 high, from b = kBp + 16400 up to t = kBp + 18200.
    const int b = kBp + 16400;
    const auto waagrecht = Segmente(dc, false);
    const auto senkrecht = Segmente(dc, true);
    const auto hat = [](const std::vector<Segment>& v, const Segment& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    // The outer edges and the top have pen width 40; the divider between the logo and the rest, at
    // L + 17500, has 20.
    EXPECT_TRUE(hat(senkrecht, {{L, b}, {L, t}, 40}));
    EXPECT_TRUE(hat(waagrecht, {{L, t}, {L + 27500, t}, 40}));
    EXPECT_TRUE(hat(senkrecht, {{L + 27500, t}, {L + 27500, b}, 40}));
    EXPECT_TRUE(hat(senkrecht, {{L + 17500, t}, {L + 17500, b}, 20}));
    // The page header's top line closes the box, in pen 1 on page 1.
    EXPECT_TRUE(hat(waagrecht, {{L, b}, {L + 27500, b}, 20}));

    const auto bilder = dc.CallsOf(Kind::StretchDIBits);
    ASSERT_EQ(bilder.size(), 1u);
    // The bitmap is stretched into the left part of the box, inset 50 on every side; its source is
    // the whole 2 × 1 test bitmap.
    EXPECT_EQ(bilder[0].rect, (CRect{L + 50, t - 50, L + 17450, b + 50}));
    EXPECT_EQ(bilder[0].source, (CRect{0, 0, 2, 1}));
    // The page number still prints once on the page with the logo.
    EXPECT_EQ(Anzahl(dc, "Seite 1 von 3"), 1);
}

TEST_F(EckdatenSeite, PrintingLeavesTheDeviceContextAsItFoundIt)
{
    const DruckOptionen optionen(true);
    DreiSeiten();
    CFont schrift;
    schrift.CreateFont(500, 0, 0, 0, FW_BOLD, false, false, false, "Arial");
    dc.SelectObject(schrift);
    // Distinctive values, so a reset to some default cannot pass by chance.
    dc.SelectObject(CPen(PS_DASH, 7, RGB(1, 2, 3)));
    dc.SelectObject(CBrush(RGB(4, 5, 6)));
    dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
    dc.SetTextColor(RGB(7, 8, 9));
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(10, 11, 12));
    dc.MoveTo(123, -456);
    // Every page, not only the first, must put back the font, pen, brush, text alignment, text
    // colour, background mode and colour, and current position that the caller set.
    for (int n = 1; n <= 3; ++n) {
        druck.PrintPage(n, &dc, kSeite);
        EXPECT_EQ(dc.GetCurrentFont(), schrift);
        EXPECT_EQ(dc.GetCurrentPen(), CPen(PS_DASH, 7, RGB(1, 2, 3)));
        EXPECT_EQ(dc.GetCurrentBrush(), CBrush(RGB(4, 5, 6)));
        EXPECT_EQ(dc.GetTextAlign(), TA_RIGHT | TA_BASELINE);
        EXPECT_EQ(dc.GetTextColor(), RGB(7, 8, 9));
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
        EXPECT_EQ(dc.GetBkColor(), RGB(10, 11, 12));
        EXPECT_EQ(dc.GetCurrentPosition(), (CPoint{123, -456}));
    }
}

TEST_F(EckdatenSeite, AbsurdPrintRectanglesDrawNothing)
{
    const DruckOptionen optionen(true);
    DreiSeiten();
    // One rectangle whose right edge lies near INT_MAX and one whose bottom lies near INT_MIN. The
    // printer records no call at all for them, not even a change of font or pen.
    for (const CRect r : {CRect{INT_MAX - 5, 0, INT_MAX, -21000}, CRect{0, 0, 29700, INT_MIN + 5}}) {
        dc.Clear();
        druck.PrintPage(1, &dc, r);
        EXPECT_TRUE(dc.Calls().empty());
    }
}

// A group header above the first row of a page and above every change of scheme.
TEST(EckdatenGruppen, AGroupHeaderStandsAboveEveryChangeOfScheme)
{
    struct Fall {
        std::vector<const char*> pruefarten;
        int koepfe;
    };
    // One scheme gives one header; 1003, 1001, 1003 changes twice and gives three; 1001, 1001,
    // 1010 changes once and gives two.
    const Fall faelle[] = {{{"1003", "1003"}, 1}, {{"1003", "1001", "1003"}, 3}, {{"1001", "1001", "1010"}, 2}};
    for (const Fall& f : faelle) {
        const DruckOptionen optionen(true);
        RecordingDc dc;
        CEckdatenDruck druck;
        for (const char* p : f.pruefarten)
            druck.AddRow(Zeile({{2, "x"}}), Protokoll(p));
        ASSERT_EQ(druck.BuildPages(&dc), 1);
        druck.PrintPage(1, &dc, kSeite);
        EXPECT_EQ(Anzahl(dc, "Protokoll"), f.koepfe) << f.pruefarten.size() << " rows";
        // The first group header starts right under the page header.
        const RecordingDc::Call* kopf = DrawTextVon(dc, "Protokoll");
        ASSERT_NE(kopf, nullptr);
        // kBp + 15100 is 1600 above page 1's body top kBp + 13500, the height of one group header.
        EXPECT_EQ(kopf->rect.top, kBp + 15100);
    }
}

// ---- Group header ----

enum Band { T, Y1, Y2, Y3, B };
// The top of the group header's rectangle in these tests.
constexpr int kT = -5000;
// Bands 400 high, going down: T -5000, Y1 -5400, Y2 -5800, Y3 -6200, B -6600. The header's 1600 is
// four bands.
int BandY(Band b) { return kT - 400 * static_cast<int>(b); }

// A vertical line at column edge spalte from band von down to band bis; stift is the pen width, 10
// or 20.
struct Linie {
    int spalte;
    Band von, bis;
    int stift;
};

// Turns the expected lines into segments, top end first, in the given order.
std::vector<Segment> Senkrechte(const std::vector<Linie>& linien)
{
    std::vector<Segment> out;
    for (const Linie& l : linien)
        out.push_back({{kX[l.spalte], BandY(l.von)}, {kX[l.spalte], BandY(l.bis)}, l.stift});
    return out;
}

// Draws only the group header of the scheme, into a rectangle 27500 wide (kX[25]) and 1600 high
// from kT.
void ZeichneKopf(RecordingDc& dc, int schema)
{
    CEckdatenDruck druck;
    // The scheme number indexes Eckdatenkoepfe.
    druck.DrawGroupHeader(Eckdatenkoepfe()[static_cast<std::size_t>(schema)], &dc,
                          CRect{0, kT, 27500, kT - 1600});
}

TEST(EckdatenGruppenkopf, VerticalLinesOfTheColumnsByScheme)
{
    // The shared right part: edges 21 and 23 are thin from Y1 to Y3 and thick from Y3 down; edge
    // 25, the table's right border, runs thick from T to B.
    const std::vector<Linie> rechtsUeblich = {{20, Y2, B, 10}, {21, Y1, Y3, 10}, {21, Y3, B, 20}, {22, Y2, B, 10},
                                              {23, Y1, Y3, 10}, {23, Y3, B, 20}, {24, Y2, B, 10}, {25, T, B, 20}};
    // The shared middle part: edges 13 and 17 are thick from Y1, and edge 19 runs thick from T to
    // B.
    const std::vector<Linie> mitteUeblich = {{11, Y2, B, 10}, {12, Y2, B, 10}, {13, Y1, B, 20}, {14, Y2, B, 10},
                                             {15, Y2, B, 10}, {16, Y2, B, 10}, {17, Y1, B, 20}, {18, Y2, B, 10},
                                             {19, T, B, 20}};
    const auto plus = [](std::vector<Linie> a, const std::vector<Linie>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Fall {
        int schema;
        std::vector<Linie> linien; // the vertical lines right of X(10), in order
    };
    std::vector<Fall> faelle = {
        {0, plus(mitteUeblich, rechtsUeblich)},
        {1, {{11, Y2, B, 10}, {12, Y2, B, 10}, {13, Y1, B, 20}, {14, Y2, B, 10}, {15, Y2, B, 10}, {16, Y1, B, 20},
             {17, Y2, B, 10}, {18, Y2, B, 10}, {19, Y2, B, 10}, {20, T, B, 20}, {20, Y2, B, 10}, {21, Y2, Y3, 10},
             {21, Y3, B, 20}, {22, Y2, B, 10}, {23, Y1, Y3, 10}, {23, Y3, B, 20}, {24, Y2, B, 10}, {25, T, B, 20}}},
        {2, plus(mitteUeblich, {{25, T, B, 20}})},
        {6, plus({{11, Y2, B, 10}, {13, Y2, B, 10}, {15, Y1, B, 20}, {17, Y1, B, 20}, {18, Y2, B, 10}, {19, T, B, 20}},
                 rechtsUeblich)},
        {11, plus({{13, Y1, B, 10}}, rechtsUeblich)},
    };
    // Every other scheme is ruled like scheme 0.
    for (int schema = 0; schema < kSpaltenschemaAnzahl; ++schema)
        if (std::ranges::none_of(faelle, [&](const Fall& f) { return f.schema == schema; }))
            faelle.push_back({schema, plus(mitteUeblich, rechtsUeblich)});
    for (const Fall& f : faelle) {
        const DruckOptionen optionen(true);
        RecordingDc dc;
        ZeichneKopf(dc, f.schema);
        std::vector<Segment> rechts;
        for (const Segment& s : Segmente(dc, true))
            if (s.von.x > kX[10]) rechts.push_back(s);
        // Compared as whole vectors, so the order of drawing counts too.
        EXPECT_EQ(rechts, Senkrechte(f.linien)) << "scheme " << f.schema;
    }
}

TEST(EckdatenGruppenkopf, LinesOfTheLeftPartAndTheBands)
{
    for (const bool nummer : {true, false}) {
        const DruckOptionen optionen(nummer);
        RecordingDc dc;
        ZeichneKopf(dc, 0);
        std::vector<Linie> links = {{0, T, B, 20}, {1, Y1, B, 10}, {2, T, B, 20}, {3, Y1, B, 10},
                                    {4, Y1, B, 10}, {5, Y1, B, 10}, {6, T, B, 20}, {7, Y1, B, 10},
                                    {8, Y1, B, 10}, {9, T, B, 20},  {10, T, B, 20}};
        // Without the number, protocol number and date share one cell, so edge 1 is not drawn.
        if (!nummer) links.erase(links.begin() + 1);
        std::vector<Segment> gezeichnet;
        for (const Segment& s : Segmente(dc, true))
            if (s.von.x <= kX[10]) gezeichnet.push_back(s);
        EXPECT_EQ(gezeichnet, Senkrechte(links)) << "number printed: " << nummer;

        const auto waagrecht = [](int von, int bis, Band y, int stift) {
            return Segment{{kX[von], BandY(y)}, {kX[bis], BandY(y)}, stift};
        };
        // Horizontal lines in drawing order: T and B across the full width in pen 20. Y1 to Y3 are
        // drawn in two runs, kX[0] to kX[9] and kX[10] to kX[25], so none crosses column 9; Y3 is
        // drawn in pen 20.
        EXPECT_EQ(Segmente(dc, false), (std::vector<Segment>{waagrecht(0, 25, T, 20), waagrecht(0, 9, Y1, 10),
                                                              waagrecht(0, 9, Y2, 10), waagrecht(0, 9, Y3, 20),
                                                              waagrecht(10, 25, Y1, 10), waagrecht(10, 25, Y2, 10),
                                                              waagrecht(10, 25, Y3, 20), waagrecht(0, 25, B, 20)}));
    }
}

TEST(EckdatenGruppenkopf, CaptionsStandInTheirCellsAndFonts)
{
    struct Fall {
        bool nummer;
        int schema;
        const char* text;
        int von, bis;
        Band oben;
        int gewicht; // 0: not drawn
    };
    // Each caption fills the band from oben down to the next band, between edges von and bis, with
    // weight 700 or 400. Without the number "Protokoll-Nr." is not drawn, and "Prüfdatum" takes
    // edges 0 to 2.
    const Fall faelle[] = {
        {true, 0, "Protokoll", 0, 2, T, 700},
        {true, 0, "Prüf-", 9, 10, T, 700},
        {true, 0, "Verdichtungsprüfungen", 10, 19, T, 700},
        {true, 0, "Tragfähigkeitsprüfungen", 19, 25, T, 700},
        {true, 0, "Protokoll-Nr.", 0, 1, Y1, 400},
        {false, 0, "Protokoll-Nr.", 0, 1, Y1, 0},
        {true, 0, "Prüfdatum", 1, 2, Y1, 400},
        {false, 0, "Prüfdatum", 0, 2, Y1, 400},
        {true, 0, "Bodenzustand", 8, 9, Y1, 400},
        {true, 0, "art", 9, 10, Y1, 700},
        {true, 0, "Proctorversuch ohne ü", 10, 13, Y1, 700},
        {true, 0, "Ev2 / Ev1", 21, 23, Y1, 700},
        {true, 1, "Verdichtgr.", 19, 24, Y1, 700},
        {true, 2, "Bindemittelart", 19, 25, Y1, 700},
        {true, 6, "Kornverteilung", 10, 15, Y1, 700},
    };
    for (const Fall& f : faelle) {
        const DruckOptionen optionen(f.nummer);
        RecordingDc dc;
        ZeichneKopf(dc, f.schema);
        const RecordingDc::Call* c = DrawTextVon(dc, f.text);
        if (f.gewicht == 0) {
            EXPECT_EQ(c, nullptr) << f.text;
            continue;
        }
        ASSERT_NE(c, nullptr) << f.text;
        // The next band after oben; no case uses B, which has no band below it.
        EXPECT_EQ(c->rect, (CRect{kX[f.von], BandY(f.oben), kX[f.bis], BandY(static_cast<Band>(f.oben + 1))}))
            << f.text;
        EXPECT_EQ(c->format, kKopfFormat) << f.text;
        EXPECT_TRUE(blatttest::SameFont(c->logFont, "Tahoma", 260, f.gewicht)) << f.text;
    }
}

// Column captions and units are mark-up, centred in their cells on a base line a quarter of the
// letter height above the cell's bottom; units in the small font.
TEST(EckdatenGruppenkopf, ColumnCaptionsAndUnits)
{
    struct Fall {
        bool nummer;
        int schema;
        const char* text;
        int von, bis;
        Band unten;
        int hoehe; // font height; 0: not drawn
    };
    // Worked case: "wopt" between kX[12] 17410 and kX[13] 18201 has its centre at 17410 + 791 / 2
    // = 17805 and its base line at BandY(Y3) + 260 / 4 = -6200 + 65 = -6135. The unit "[g/cm3]"
    // uses the 190 font, with its base line at -6600 + 47.
    const Fall faelle[] = {
        {true, 0, "wopt", 12, 13, Y3, 260},
        {true, 0, "[g/cm3]", 11, 12, B, 190},
        {true, 0, "PV-Nr.", 10, 11, Y3, 260},
        {false, 0, "PV-Nr.", 10, 11, Y3, 0},
        {false, 2, "PV-Nr.", 10, 11, Y3, 0},
        {false, 3, "LP-Nr.", 10, 11, Y3, 260},
        {true, 6, "Nr 2", 11, 13, Y3, 260},
        {true, 6, "Nr 3", 12, 16, Y3, 260},
    };
    for (const Fall& f : faelle) {
        const DruckOptionen optionen(f.nummer);
        RecordingDc dc;
        ZeichneKopf(dc, f.schema);
        // FindText, not DrawTextVon: these texts are checked by their first point, where the text
        // starts on its base line.
        const RecordingDc::Call* c = dc.FindText(f.text);
        if (f.hoehe == 0) {
            EXPECT_EQ(c, nullptr) << f.text;
            continue;
        }
        ASSERT_NE(c, nullptr) << f.text;
        const int breite = RecordingDc::MeasureText(f.text, f.hoehe).cx;
        const int mitte = kX[f.von] + (kX[f.bis] - kX[f.von]) / 2;
        // Centred by subtracting half the width measured in the text's own font; raised a quarter
        // of the font height above the band's bottom line.
        EXPECT_EQ(c->points[0], (CPoint{mitte - breite / 2, BandY(f.unten) + f.hoehe / 4})) << f.text;
        EXPECT_TRUE(blatttest::SameFont(c->logFont, "Tahoma", f.hoehe, 400)) << f.text;
    }
}

// ---- Rows ----

TEST(EckdatenZeile, LinesAndCellsWithAndWithoutTheProtocolNumber)
{
    struct Fall {
        bool nummer;
        const char* pruefart;
        bool spalte10; // column 10 printed
    };
    const Fall faelle[] = {
        {true, "1003", true}, {false, "1003", false}, {false, "1001", false}, {false, "1009", false},
        {false, "1010", true}, {true, "1009", true},
    };
    // A row 600 high, from -1000 to -1600.
    const int t = -1000;
    const int b = -1600;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.pruefart) + (f.nummer ? " with number" : " without number"));
        const DruckOptionen optionen(f.nummer);
        RecordingDc dc;
        CEckdatenDruck druck;
        druck.SetProtNrPraefix("AB");
        // Cell 10 "PV 7" prints only where column 10 is in use: with the number for 1003 and 1009,
        // and for 1010 without it.
        druck.AddRow(Zeile({{0, "12345"}, {1, "20240312"}, {10, "PV 7"}}), Protokoll(f.pruefart));
        // DrawRow draws row 0 into the given rectangle directly, without paginating.
        druck.DrawRow(0, Protokoll(f.pruefart), &dc, CRect{0, t, 27500, b});

        const auto senkrecht = Segmente(dc, true);
        const bool linie1 = std::find(senkrecht.begin(), senkrecht.end(), Segment{{kX[1], t}, {kX[1], b}, 10}) !=
                            senkrecht.end();
        EXPECT_EQ(linie1, f.nummer);

        const auto zelle = [&](const char* text) -> const RecordingDc::Call* { return DrawTextVon(dc, text); };
        if (f.nummer) {
            ASSERT_NE(zelle("AB-12345"), nullptr);
            // Cell rectangles are the row's rectangle moved 80 down, by the top part of the 160
            // margins.
            EXPECT_EQ(zelle("AB-12345")->rect, (CRect{kX[0], t - 80, kX[1], b - 80}));
        } else {
            EXPECT_EQ(zelle("AB-12345"), nullptr);
        }
        ASSERT_NE(zelle("12.03.2024"), nullptr);
        EXPECT_EQ(zelle("12.03.2024")->rect, (CRect{f.nummer ? kX[1] : kX[0], t - 80, kX[2], b - 80}));
        EXPECT_EQ(zelle("PV 7") != nullptr, f.spalte10);
        // Column 9 shows "45" in every case, with or without the number.
        ASSERT_NE(zelle("45"), nullptr);
        EXPECT_EQ(zelle("45")->rect.left, kX[9]);
        // The bottom line in the thin pen.
        const auto waagrecht = Segmente(dc, false);
        ASSERT_EQ(waagrecht.size(), 1u);
        // The only horizontal line a row draws is its bottom, with pen width 10.
        EXPECT_EQ(waagrecht[0], (Segment{{0, b}, {27500, b}, 10}));
    }
}

TEST(EckdatenZeile, VerticalLinesOfARowByScheme)
{
    // Pen per edge 0 to 25, 1 for 20 and 0 for 10: edges 0, 2, 6, 9, 10, 13, 17, 19, 21, 23 and 25
    // are thick.
    const std::vector<int> dick = {1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    struct Fall {
        const char* pruefart;
        std::vector<int> ohne; // lines left out
    };
    // No line runs through a cell that spans several columns (schemes 2, 6 and 11).
    const Fall faelle[] = {
        {"1003", {}}, {"1009", {20, 21, 22, 23, 24}}, {"1015", {12, 13, 14, 15}}, {"1020", {11, 12, 13}}};
    for (const Fall& f : faelle) {
        const DruckOptionen optionen(true);
        RecordingDc dc;
        CEckdatenDruck druck;
        // An empty row still draws all its lines; the number is on, so edge 1 is among them.
        druck.AddRow("", Protokoll(f.pruefart));
        druck.DrawRow(0, Protokoll(f.pruefart), &dc, CRect{0, -1000, 27500, -1600});
        std::vector<Segment> erwartet;
        // Every edge 0 to 25 not in ohne, each over the row's full height, in edge order.
        for (int i = 0; i <= 25; ++i)
            if (std::find(f.ohne.begin(), f.ohne.end(), i) == f.ohne.end())
                erwartet.push_back({{kX[i], -1000}, {kX[i], -1600}, dick[static_cast<std::size_t>(i)] ? 20 : 10});
        EXPECT_EQ(Segmente(dc, true), erwartet) << f.pruefart;
    }
}

TEST(EckdatenZeile, ColumnNineShowsTheLastTwoCharactersOfTheNumber)
{
    // "Nr. 1ä" yields "1ä": the last two characters are counted as characters, not bytes, although
    // ä takes two bytes. "7" is shorter and shows whole.
    const std::pair<const char*, const char*> faelle[] = {{"12345", "45"}, {"7", "7"}, {"Nr. 1ä", "1ä"}};
    for (const auto& [nummer, erwartet] : faelle) {
        const DruckOptionen optionen(false);
        RecordingDc dc;
        CEckdatenDruck druck;
        druck.AddRow(Zeile({{0, nummer}, {9, "LD"}}), Protokoll("1003"));
        druck.DrawRow(0, Protokoll("1003"), &dc, CRect{0, -1000, 27500, -1600});
        const auto texte = Zelltexte(dc);
        // Number off, and cell 9's own "LD" is not printed, so the only cell text is the column 9
        // excerpt at kX[9].
        ASSERT_EQ(texte.size(), 1u) << nummer;
        EXPECT_EQ(texte[0].text, erwartet) << nummer;
        EXPECT_EQ(texte[0].rect.left, kX[9]);
    }
}

} // namespace
