/*
 * Tests for the dynamic probing sheet. Each test draws the sheet through `Zeichne` into the
 * recording device context `dc`, then checks what was drawn. Texts are checked at grid positions
 * relative to the origin of each block: equipment, table, water and fill levels, and diagram.
 * Lines are checked by the pens recorded between two grid points. Other tests check how field 36
 * chooses the title, and that the diagram matches a direct call to `DrawRammsondierungDiagramm`.
 */
#include "sheets/ProtokollBlatt.h"

#include "drawing/diagramme/Rammsondierung.h"
#include "tests/sheets/BlattTestHilfe.h"

#include <fmt/format.h>
#include <fmt/printf.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace blatttest;

// Block origins of the sheet: equipment, table, water and fill levels, diagram.
constexpr double kGeraetY = 18, kTabelleY = 23, kPegelY = 57, kDiagrammY = 21;

// Thin grey pen: the table's row lines must each be drawn once in this pen.
const LOGPEN kPen0{PS_SOLID, 1, RGB(100, 100, 100)};
// Strong black pen, 20 wide: the frames, the heading band and the block edges must be drawn only
// in this pen.
const LOGPEN kPen1{PS_SOLID, 20, 0};

// Title for every value of field 36 except exactly "1", which selects `kNormTitel`.
constexpr const char* kTitel = "Rammsondierung DPL";
constexpr const char* kNormTitel = " Erkundung durch Sondierung nach DIN EN ISO 22476-2";

// An '@' list of n values made by `wert` from the index.
template <class F>
std::string Liste(int n, F wert)
{
    // Joins with '@' only between values, so n = 3 gives "w0@w1@w2" and n = 0 gives an empty
    // string.
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i > 0) s += '@';
        s += wert(i);
    }
    return s;
}

// Sheet block 1 with fields 0 to 36; field n is felder[n] where given.
std::string Block1(std::vector<std::pair<int, std::string>> felder)
{
    // Fields not named stay empty; n must lie in 0..36, since f has exactly 37 entries.
    std::vector<std::string> f(37);
    for (auto& [n, text] : felder) f[static_cast<std::size_t>(n)] = std::move(text);
    return Block(f);
}

// Block 1 whose counts, remarks and rotation entries name their sub-value, so one in the wrong
// row shows: counts "n<m>" and remarks "b<m>" for m below `schritte`, rotation "d<j>".
std::string Benannt(int schritte)
{
    // Field 0 holds the counts, field 1 the remarks and field 2 the nine rotation entries, one per
    // metre of the table.
    return Block1({{0, Liste(schritte, [](int m) { return fmt::format("n{}", m); })},
                   {1, Liste(schritte, [](int m) { return fmt::format("b{}", m); })},
                   {2, Liste(9, [](int j) { return fmt::format("d{}", j); })}});
}

// Where step m stands in the table: group g, block k, row i.
struct Zeile {
    // x0 is the left edge of the group's columns; y is the row's grid y within the table block.
    double x0, y;
};
Zeile ZeileVon(int m)
{
    // Each group of 30 steps takes a 6-wide column, and each block of 10 steps takes 11 rows (ten
    // steps and a rotation row). Example: m = 42 gives g = 1, k = 1, i = 2, so x0 = 6 and y = 13.
    const int g = m / 30, k = m % 30 / 10, i = m % 10;
    return {6.0 * g, 11.0 * k + i};
}

bool NurStark(const std::vector<LOGPEN>& pens)
{
    // An empty result counts as failure, so a missing line cannot pass. Several strong strokes on
    // the same segment still pass.
    if (pens.empty()) return false;
    for (const LOGPEN& p : pens)
        if (!(p == kPen1)) return false;
    return true;
}

class Rammsondierung : public BlattTest {
protected:
    void Zeichne(const std::string& b1, const std::string& b2 = "", const std::string& titel = kTitel)
    {
        // Sheet type 10041, with "|" as the first block and the two data blocks after it.
        ZeichneBlatt(10041, {"|", b1, b2}, titel);
    }
};

TEST_F(Rammsondierung, EquipmentAndStartingPointStandInTheirColumns)
{
    // Fields 3 to 9 are device, tip area, tip diameter, drop weight, ram energy, starting point
    // and its height; each must appear beside its caption and unit.
    Zeichne(Block1({{3, "DPL"}, {4, "10"}, {5, "35,7"}, {6, "10"}, {7, "50"}, {8, "Bankett km 1+120"}, {9, "112,48"}}));
    PruefeTexte(dc, 0, kGeraetY,
                {{3, 0, 0.3, "Sondiergerät"}, {3, 0, 1.3, "Spitzenquerschnitt"}, {3, 0, 2.3, "Spitzendurchmesser"},
                 {6, 5, 0.3, ":"}, {6, 5, 1.3, ":"}, {6, 5, 2.3, ":"},
                 {9, 7, 0.3, "DPL"}, {9, 7, 1.3, "10"}, {9, 7, 2.3, "35,7"},
                 {9, 9, 0.3, std::nullopt}, {9, 9, 1.3, "cm²"}, {9, 9, 2.3, "mm"},
                 {3, 11.5, 0.3, "Fallgewicht"}, {3, 11.5, 1.3, "Rammenergie"},
                 {6, 14.5, 0.3, ":"}, {6, 14.5, 1.3, ":"},
                 {9, 16, 0.3, "10"}, {9, 16, 1.3, "50"}, {9, 18, 0.3, "kg"}, {9, 18, 1.3, "kJ/m²"},
                 {3, 18.5, 0.3, "Anzsatzpunkt 'AP'"}, {3, 18.5, 1.3, "NN-Höhe AP"},
                 {6, 22.5, 0.3, ":"}, {6, 22.5, 1.3, ":"},
                 {3, 22.7, 0.3, "Bankett km 1+120"}, {3, 22.7, 1.3, "112,48"}});
    for (const char* text : {"Sondiergerät", "DPL", "kJ/m²", "Anzsatzpunkt 'AP'", "112,48"})
        EXPECT_TRUE(SameFont(dc.FindText(text)->logFont, "Tahoma", 300, 400)) << text;
    // The frame's lower side is also the upper side of the diagram's frame.
    const double rahmen[4][4] = {{18.3, -1, 18.3, 3}, {18.3, 3, 30, 3}, {30, 3, 30, -1}, {30, -1, 18.3, -1}};
    // The equipment frame spans grid y -1 to 3, from x 18.3 to 30.
    for (const auto& l : rahmen)
        EXPECT_TRUE(NurStark(LinesBetween(dc, l[0], l[1], l[2], l[3], 0, kGeraetY)))
            << l[0] << ", " << l[1] << " - " << l[2] << ", " << l[3];
}

TEST_F(Rammsondierung, TableGridHasThreeGroupsOfThreeMetreBlocks)
{
    // No data at all: the grid must not depend on the counts.
    Zeichne("");
    // Thin row lines across the whole table, once each.
    for (int i = 0; i <= 32; ++i)
        EXPECT_EQ(LinesBetween(dc, 0, i, 18, i, 0, kTabelleY), std::vector<LOGPEN>{kPen0}) << "row " << i;
    for (int g = 0; g < 3; ++g) {
        const double x0 = 6.0 * g;
        SCOPED_TRACE(g);
        // Heading band and the depth column's edge through it and the first row.
        const double heading[][4] = {{x0, -2, x0 + 6, -2}, {x0, -1, x0 + 6, -1}, {x0, -2, x0, -1},
                                     {x0 + 6, -2, x0 + 6, -1}, {x0 + 1, -2, x0 + 1, 0}};
        for (const auto& l : heading)
            EXPECT_TRUE(NurStark(LinesBetween(dc, l[0], l[1], l[2], l[3], 0, kTabelleY)))
                << l[0] << ", " << l[1] << " - " << l[2] << ", " << l[3];
        for (int k = 0; k < 3; ++k) {
            // e is the top of block k's rotation row. For k = 0 the block runs from -1 to 10, and
            // each next block starts 11 rows lower.
            const double e = 9 + 11.0 * k;
            const double block[][4] = {
                // rotation row
                {x0, e, x0 + 6, e}, {x0, e + 1, x0 + 6, e + 1}, {x0, e, x0, e + 1}, {x0 + 6, e, x0 + 6, e + 1},
                // the block around ten steps and the rotation row
                {x0, e - 10, x0 + 6, e - 10}, {x0, e - 10, x0, e + 1}, {x0 + 6, e - 10, x0 + 6, e + 1},
                // depth | N10 | remark
                {x0 + 1, e - 10, x0 + 1, e}, {x0 + 2.5, e - 11, x0 + 2.5, e + 1}};
            for (const auto& l : block)
                EXPECT_TRUE(NurStark(LinesBetween(dc, l[0], l[1], l[2], l[3], 0, kTabelleY)))
                    << "block " << k << ": " << l[0] << ", " << l[1] << " - " << l[2] << ", " << l[3];
        }
    }
}

TEST_F(Rammsondierung, StepsRunThroughBlocksAndGroupsWithDepthCountAndRemark)
{
    // 95 counts: the table holds 90 steps (nine metres); the rest stays off the sheet.
    Zeichne(Benannt(95));
    for (int g = 0; g < 3; ++g) {
        const double x0 = 6.0 * g;
        PruefeTexte(dc, 0, kTabelleY, {{6, x0 + 0.5, -1, "T"}, {3, x0 + 3, -1, "Bemerkung"}});
        // "N<t>10" right-aligned by estimate before x0 + 1.65: "N" on the line, "10" lowered.
        const CPoint p = Device(x0 + 1.65, -1, 0, kTabelleY);
        const struct {
            const char* text;
            CPoint punkt;
        } kopf[] = {{"N", {p.x - 135, p.y + 50}}, {"10", {p.x + 40, p.y}}};
        for (const auto& z : kopf) {
            bool gefunden = false;
            // A part counts as found only if both its text and its first point match exactly.
            for (const auto& c : dc.TextOuts()) gefunden |= c.text == z.text && c.points[0] == z.punkt;
            EXPECT_TRUE(gefunden) << "group " << g << ": " << z.text;
        }
    }
    // Depth is (m + 1) / 10 with one decimal, so m = 0 gives "0.1" and m = 89 gives "9.0". Count
    // and remark share x0 + 2.5 and differ only in the alignment code.
    for (int m = 0; m < 90; ++m) {
        const Zeile z = ZeileVon(m);
        SCOPED_TRACE(m);
        PruefeTexte(dc, 0, kTabelleY,
                    {{9, z.x0 + 1, z.y, fmt::sprintf("%.1f", (m + 1) / 10.0)},
                     {9, z.x0 + 2.5, z.y, fmt::format("n{}", m)},
                     {3, z.x0 + 2.5, z.y, fmt::format("b{}", m)}});
    }
    // The rotation row of metre j = 3g + k follows that metre's ten steps.
    for (int j = 0; j < 9; ++j) {
        // Metre j sits in group j / 3 and block j % 3; e.g. j = 4 gives x0 = 6 and y = 21.
        const double x0 = 6.0 * (j / 3), y = 11.0 * (j % 3) + 10;
        PruefeTexte(dc, 0, kTabelleY, {{3, x0, y, "drehbar"}, {3, x0 + 2.5, y, fmt::format("d{}", j)}});
    }
    // Steps 90 to 94 have no row, so neither their counts nor their remarks may be drawn.
    for (int m = 90; m < 95; ++m) {
        EXPECT_FALSE(HasText(dc, fmt::format("n{}", m))) << m;
        EXPECT_FALSE(HasText(dc, fmt::format("b{}", m))) << m;
    }
    EXPECT_TRUE(SameFont(dc.FindText("n42")->logFont, "Tahoma", 300, 400));
    EXPECT_TRUE(SameFont(dc.FindText("9.0")->logFont, "Tahoma", 300, 400));
}

TEST_F(Rammsondierung, ProbingTo43MetresLeavesTheRowsBelowEmptyButLabelled)
{
    // Count m is m % 7 + 2. In field 2 only rotation entries 0 and 4 are set, so metres 0 and 4
    // get "leicht" and "schwer".
    Zeichne(Block1({{0, Liste(43, [](int m) { return std::to_string(m % 7 + 2); })}, {2, "leicht@@@@schwer"}}));
    // Row labelled 4.3: third row of the second block of group 1; 4.4 follows it, empty.
    const TextErwartet erwartet[] = {
        {9, 7, 13, "4.3"}, {9, 8.5, 13, std::to_string(42 % 7 + 2)}, {3, 8.5, 13, ""},
        {9, 7, 14, "4.4"}, {9, 8.5, 14, ""},
        {9, 7, 20, "5.0"}, {3, 6, 21, "drehbar"}, {3, 8.5, 21, "schwer"},
        {9, 13, 31, "9.0"}, {9, 14.5, 31, ""},
        {3, 2.5, 10, "leicht"}, {3, 2.5, 21, ""},
    };
    PruefeTexte(dc, 0, kTabelleY, {std::begin(erwartet), std::end(erwartet)});
    // All 90 rows keep their depth label, while only the first 43 rows carry a count.
    for (int m = 0; m < 90; ++m) {
        const Zeile z = ZeileVon(m);
        const std::string soll = m < 43 ? std::to_string(m % 7 + 2) : "";
        EXPECT_EQ(TextAt(dc, 9, z.x0 + 2.5, z.y, 0, kTabelleY), soll) << m;
        EXPECT_EQ(TextAt(dc, 9, z.x0 + 1, z.y, 0, kTabelleY), fmt::sprintf("%.1f", (m + 1) / 10.0)) << m;
    }
}

TEST_F(Rammsondierung, OnlyExactlyOneInField36NamesTheStandardInTheTitle)
{
    const struct {
        const char* feld36;
        const char* titel;
    } faelle[] = {{"1", kNormTitel}, {"", kTitel}, {"01", kTitel}, {"1 ", kTitel}, {" 1", kTitel}, {"2", kTitel}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string("'") + f.feld36 + "'");
        Zeichne(Block1({{36, f.feld36}}));
        PruefeTitel(dc, f.titel);
    }
}

TEST_F(Rammsondierung, WaterAndFillLevelsStandBeforeTheirUnits)
{
    // Fields 10 to 12 are the three levels and field 13 is the value after "bis" in the third row.
    Zeichne(Block1({{10, "1,80"}, {11, "0,30"}, {12, "0,90"}, {13, "1,20"}}));
    PruefeTexte(dc, 0, kPegelY,
                {{3, 0, 0, "Wasseranschnitt"}, {3, 0, 1, "Auffüllung"}, {3, 0, 2, "Leitungszone"},
                 {3, 4, 0, "unter AP"}, {3, 4, 1, "unter AP"}, {3, 4, 2, "unter AP"},
                 {6, 6, 0, ":"}, {6, 6, 1, ":"}, {6, 6, 2, ":"},
                 {3, 8, 0, "m"}, {3, 8, 1, "m"}, {3, 8, 2, "m"},
                 {9, 8, 0, "1,80"}, {9, 8, 1, "0,30"}, {9, 8, 2, "0,90"},
                 {3, 9, 2, "bis"}, {3, 11, 2, "m"}, {9, 11, 2, "1,20"}});
    EXPECT_TRUE(SameFont(dc.FindText("Leitungszone")->logFont, "Tahoma", 300, 400));
}

// What the diagram drew: the calls after the last side of its frame.
std::vector<RecordingDc::Call> NachDemRahmen(const RecordingDc& dc)
{
    // The diagram frame's last side runs from (30, 0) to (18.3, 0) at the diagram origin.
    const CPoint von = Device(30, 0, 0, kDiagrammY), bis = Device(18.3, 0, 0, kDiagrammY);
    const auto& calls = dc.Calls();
    // Searches from the end, so the last matching LineTo decides where the diagram's own calls
    // begin; `i-- > 0` walks down to index 0 without unsigned wrap-around.
    for (std::size_t i = calls.size(); i-- > 0;) {
        const auto& c = calls[i];
        if (c.kind == RecordingDc::Kind::LineTo && c.points.size() == 2 && c.points[0] == von && c.points[1] == bis)
            return {calls.begin() + static_cast<std::ptrdiff_t>(i) + 1, calls.end()};
    }
    // Without the frame there is no start point, so the test fails and the comparison gets
    // nothing.
    ADD_FAILURE() << "diagram frame missing";
    return {};
}

TEST_F(Rammsondierung, DiagramIsAlwaysDrawnInItsFrameWithTheSheetsPensAndFonts)
{
    // A full diagram string, an empty one and a short one; the frame must be drawn in every case.
    const char* bloecke2[] = {
        "0@10@20@30@40@50|0,0@0,1@0,2@0,3|2@0@62@7|2@0@62@7",
        "",
        "0@10|0,0|5|5",
    };
    for (const char* b2 : bloecke2) {
        SCOPED_TRACE(b2);
        Zeichne("", b2);
        const double rahmen[4][4] = {{18.3, 0, 18.3, 42}, {18.3, 42, 30, 42}, {30, 42, 30, 0}, {30, 0, 18.3, 0}};
        for (const auto& l : rahmen) EXPECT_TRUE(NurStark(LinesBetween(dc, l[0], l[1], l[2], l[3], 0, kDiagrammY)));

        // The same diagram drawn directly into the plot rectangle of the sheet.
        RecordingDc direkt;
        // Each recorded call carries the pen and font current at that moment. The direct drawing
        // therefore starts with the same pen and font selected as the ones passed to the diagram.
        direkt.SelectObject(blatt->pens[Stift::Schwarz20]);
        direkt.SelectObject(blatt->fonts[Schrift::Tahoma300]);
        // The plot rectangle lies inside the frame that spans 18.3 to 30 and 0 to 42.
        const CPoint lo = Device(20.8, 3, 0, kDiagrammY), ru = Device(29.7, 41.5, 0, kDiagrammY);
        DrawRammsondierungDiagramm(&direkt, CRect{lo.x, lo.y, ru.x, ru.y}, b2, blatt->texte,
                                   blatt->pens[Stift::Schwarz20], blatt->pens[Stift::SchwarzPunktiert1],
                                   blatt->fonts[Schrift::Tahoma300], blatt->fonts[Schrift::Tahoma300Gedreht]);
        const auto soll = direkt.Calls();
        const auto ist = NachDemRahmen(dc);
        // Stops before indexing, so a length mismatch cannot read past either list.
        ASSERT_EQ(ist.size(), soll.size());
        for (std::size_t i = 0; i < soll.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ist[i].kind, soll[i].kind);
            EXPECT_EQ(ist[i].points, soll[i].points);
            EXPECT_EQ(ist[i].rect, soll[i].rect);
            EXPECT_EQ(ist[i].text, soll[i].text);
            EXPECT_EQ(ist[i].pen.GetLogPen(), soll[i].pen.GetLogPen());
            EXPECT_EQ(ist[i].brush.GetLogBrush(), soll[i].brush.GetLogBrush());
            EXPECT_EQ(ist[i].logFont, soll[i].logFont);
            // Alignment is compared only for TextOut calls.
            if (soll[i].kind == RecordingDc::Kind::TextOut) {
                EXPECT_EQ(ist[i].align, soll[i].align);
            }
        }
    }
}

TEST_F(Rammsondierung, EmptyBlocksStillPrintTheWholeSheet)
{
    Zeichne("", "");
    PruefeTitel(dc, kTitel);
    // With both blocks empty, the captions, depth labels and rotation captions still appear, down
    // to the last row, while every value cell prints empty.
    PruefeTexte(dc, 0, kTabelleY,
                {{9, 1, 0, "0.1"}, {9, 2.5, 0, ""}, {3, 2.5, 0, ""}, {3, 12, 32, "drehbar"}, {3, 14.5, 32, ""},
                 {9, 13, 31, "9.0"}});
    PruefeTexte(dc, 0, kGeraetY, {{9, 7, 0.3, ""}, {3, 22.7, 1.3, ""}});
    PruefeTexte(dc, 0, kPegelY, {{9, 8, 0, ""}, {9, 11, 2, ""}});
}

} // namespace
