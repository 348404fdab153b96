/*
 * Checks the grain size distribution sheet. Each test draws one page from field strings built by
 * NeunSiebe or Kennwerte, or written inline, and passes them to the shared BlattTest fixture. It
 * then compares the recorded texts, fonts and line segments with grid positions measured from the
 * block origins declared below. Values name their own field and sub-value, so a value that lands
 * in the wrong cell shows up as a mismatch rather than as a missing text.
 */
#include "sheets/ProtokollBlatt.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace blatttest;

// Block origins of the sheet: sieve table, method lines, characteristic values, diagram.
constexpr double kTabelleY = 23, kZeilenY = 18, kKennwerteX = 17, kDiagrammY = 41;

// Thin grey rule pen for inner lines; kPen1 below is the wide black pen for frames and strong
// rules.
const LOGPEN kPen0{PS_SOLID, 1, RGB(100, 100, 100)};
const LOGPEN kPen1{PS_SOLID, 20, 0};

// Block 1 with nine sieves; every value names its field and sub-value, so a value in the wrong cell shows.
std::string NeunSiebe(const std::string& f17 = "", const std::string& f18 = "", const std::string& f19 = "")
{
    // Twenty fields, so f[17] to f[19] exist; fields 10 to 16 are left empty.
    std::vector<std::string> f(20);
    // Fields 0 to 6 each get ten sub-values, "n,0" to "n,9": sub-value 0 is the pan and 1 to 9 are
    // the sieves. For example, field 3 becomes "3,0@3,1@...@3,9".
    for (int n = 0; n <= 6; ++n) {
        std::string& feld = f[static_cast<std::size_t>(n)];
        for (int i = 0; i <= 9; ++i) {
            // '@' goes only between sub-values, so no field starts or ends with one.
            if (i > 0) feld += '@';
            feld += std::to_string(n) + "," + std::to_string(i);
        }
    }
    // The sheet prints these three as Einwaage, Siebverlust and Arbeitsweise; MethodAndSampleLines
    // checks where they appear.
    f[7] = "2500,0";
    f[8] = "3,5";
    f[9] = "Nasssiebung";
    // The three parts of the grading range; GradingRangeIsPrintedTwiceOnlyWithItsMiddlePart varies
    // them.
    f[17] = f17;
    f[18] = f18;
    f[19] = f19;
    return Block(f);
}

class Kornverteilung : public BlattTest {
protected:
    // The first block is just "|", and b2 is the diagram's block.
    void Zeichne(const std::string& b1, const std::string& b2 = "") { ZeichneBlatt(10001, {"|", b1, b2}, kTitel); }

    static constexpr const char* kTitel = " Korngrößenverteilung nach DIN 18123";
};

TEST_F(Kornverteilung, SieveTablePrintsHeadsThePanAndEachSieveOnItsSeparator)
{
    Zeichne(NeunSiebe());
    PruefeTitel(dc, kTitel);

    PruefeTexte(dc, 0, kTabelleY,
                {{6, 1.5, 0, "Siebweite"}, {6, 1.5, 1, "[mm]"}, {6, 1.5, 2, "Schale"},
                 {6, 5.5, 0, "Siebrückstand"}, {6, 4.5, 1, "[g]"}, {6, 7, 1, "[M.-%]"},
                 {6, 12, 0, "Siebdurchgangssummen"}, {6, 9, 1, "[M.-%]"}, {6, 9.25, 2, "--"},
                 {6, 13, 1, "Grenzwerte [M.-%]"}, {6, 11, 2, "min"}, {6, 13, 2, "max"}, {6, 15, 2, "Abw."}});
    EXPECT_TRUE(SameFont(dc.FindText("Schale")->logFont, "Tahoma", 300, 400));

    // Field, decimal x, and whether the pan (sub-value 0) has a cell of its own.
    const struct {
        int feld;
        double x;
        bool schale;
    } spalten[] = {{0, 1.5, false}, {1, 5, true}, {2, 7, true}, {3, 9.25, false},
                   {4, 11.5, false}, {5, 13.5, false}, {6, 15.5, false}};
    // Only fields 1 and 2, the residue columns, print their pan value in row 2. For the other
    // fields, "n,0" must not appear anywhere on the page. Sieve i goes in row i + 2, below the two
    // heading rows and the pan row.
    for (const auto& s : spalten) {
        SCOPED_TRACE(s.feld);
        const std::string schale = std::to_string(s.feld) + ",0";
        EXPECT_EQ(HasText(dc, schale), s.schale);
        if (s.schale) {
            EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, s.x, 2, 0, kTabelleY, schale));
        }
        // Nine sieves fill rows 1 to 9; rows 10 to 16 stay empty cells.
        for (int i = 1; i <= 16; ++i) {
            const std::string text = i <= 9 ? std::to_string(s.feld) + "," + std::to_string(i) : "";
            EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, s.x, i + 2, 0, kTabelleY, text)) << "sieve " << i;
        }
    }
}

TEST_F(Kornverteilung, MethodAndSampleLines)
{
    Zeichne(NeunSiebe());
    PruefeTexte(dc, 0, kZeilenY,
                {{3, 0, 0, "Arbeitsweise"}, {6, 5, 0, ":"}, {3, 5, 0, "Nasssiebung"},
                 {3, 0, 2.5, "Siebverlust"}, {6, 3, 2.5, ":"}, {9, 5.5, 2.5, "3,5"}, {3, 5.5, 2.5, "g"},
                 {3, 0, 3.5, "Einwaage"}, {6, 3, 3.5, ":"}, {9, 5.5, 3.5, "2500,0"}, {3, 5.5, 3.5, "g"}});
    EXPECT_TRUE(SameFont(dc.FindText("Nasssiebung")->logFont, "Tahoma", 300, 400));
}

TEST_F(Kornverteilung, GradingRangeIsPrintedTwiceOnlyWithItsMiddlePart)
{
    // bereich is the expected text, or nullopt when nothing may print. It is printed as "f17
    // f18/f19" only when f18 is non-empty. For example, "", "A", "" gives "  A/", while "0/8", "",
    // "B" prints nothing.
    const struct {
        const char *f17, *f18, *f19;
        std::optional<std::string> bereich;
    } faelle[] = {
        {"0/8", "A", "B", "0/8  A/B"},
        {"", "A", "", "  A/"},
        {"0/8", "", "B", std::nullopt},
        {"", "", "", std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.f17) + "|" + f.f18 + "|" + f.f19);
        Zeichne(NeunSiebe(f.f17, f.f18, f.f19));
        // The label of the method lines and its colon stand in every case.
        PruefeTexte(dc, 0, kZeilenY, {{3, 0, 1, "Sieblinienbereich für"}, {6, 5, 1, ":"}, {3, 5, 1, f.bereich}});
        // In the diagram block, the label itself also appears only together with the range, unlike
        // the label in the method lines.
        PruefeTexte(dc, 0, kDiagrammY,
                    {{3, 3, 1.8, f.bereich ? std::optional<std::string>("Sieblinienbereich für") : std::nullopt},
                     {3, 7.2, 1.8, f.bereich}});
    }
}

// Names, symbols, units and values of characteristic value k, named after k.
std::string Kennwerte(int ohneName)
{
    // Fields 12 to 15 hold the names, symbols, units and values of eighteen characteristic values,
    // k = 0 to 17.
    std::vector<std::string> f(16);
    for (int k = 0; k <= 17; ++k) {
        if (k > 0)
            for (std::size_t n = 12; n <= 15; ++n) f[n] += '@';
        // Leaving the name out still keeps the '@' separators, so later sub-values stay in their
        // positions. For example, Kennwerte(11) gives "...Name 10@@Name 12...".
        if (k != ohneName) f[12] += "Name " + std::to_string(k);
        // The symbol carries caption mark-up, so it is drawn as "S" followed by a separate
        // subscript text.
        f[13] += "S<t>" + std::to_string(k);
        f[14] += "[e" + std::to_string(k) + "]";
        f[15] += std::to_string(k) + ",5";
    }
    return Block(f);
}

TEST_F(Kornverteilung, CharacteristicValuesInTheirFixedOrderAndBlankWithoutName)
{
    // Row i shows sub-value reihenfolge[i], independent of the stored order. Sub-value 11 lands in
    // row 2.
    const int reihenfolge[18] = {6, 10, 11, 12, 13, 14, 15, 16, 1, 0, 2, 3, 4, 5, 17, 7, 8, 9};
    // Sub-value 11 (the third row) has no name: its row stays blank and the rows below keep their place.
    Zeichne(Kennwerte(11));
    for (int i = 0; i < 18; ++i) {
        const int k = reihenfolge[i];
        SCOPED_TRACE(i);
        const std::string nr = std::to_string(k);
        // A nameless entry hides its unit, value and symbol too, even though they are stored.
        const bool leer = k == 11;
        PruefeTexte(dc, kKennwerteX, kTabelleY,
                    {{3, -0.8, double(i), leer ? std::nullopt : std::optional<std::string>("Name " + nr)},
                     {6, 8.5, double(i), leer ? std::nullopt : std::optional<std::string>("[e" + nr + "]")}});
        EXPECT_EQ(DezimalAn(dc, Platz::DezimalUnten, 11, i, kKennwerteX, kTabelleY, nr + ",5"), !leer);
        // The symbol is caption mark-up centred on 6.5: "S" starts left of it, the subscript follows.
        const CPoint mitte = Device(6.5, i, kKennwerteX, kTabelleY);
        bool symbol = false;
        for (const auto& c : dc.TextOuts())
            if (c.text == "S" && c.points[0].y == mitte.y + 50 && c.points[0].x < mitte.x && c.points[0].x > mitte.x - 500)
                symbol = true;
        EXPECT_EQ(symbol, !leer);
    }
    EXPECT_FALSE(HasText(dc, "[e11]"));
}

TEST_F(Kornverteilung, RulesOfTheTwoTablesAndTheDiagramFrame)
{
    Zeichne("");
    // Each entry gives a block origin and a segment in grid units, where row -1 is the head row
    // above row 0. The segment must be drawn exactly once, in the given pen.
    const struct {
        double ox, oy, x1, y1, x2, y2;
        LOGPEN pen;
    } linien[] = {
        // Sieve table: frame, the strong rules under the heads and after the sieve sizes, thin rules.
        {0, kTabelleY, 0, -1, 0, 18, kPen1}, {0, kTabelleY, 16, -1, 16, 18, kPen1},
        {0, kTabelleY, 0, -1, 16, -1, kPen1}, {0, kTabelleY, 0, 18, 16, 18, kPen1},
        {0, kTabelleY, 0, 0, 16, 0, kPen0}, {0, kTabelleY, 0, 17, 16, 17, kPen0},
        {0, kTabelleY, 0, 1, 10, 1, kPen1}, {0, kTabelleY, 10, 2, 16, 2, kPen1},
        {0, kTabelleY, 3, -1, 3, 18, kPen1}, {0, kTabelleY, 6, 0, 6, 18, kPen0},
        {0, kTabelleY, 8, 1, 8, 18, kPen0}, {0, kTabelleY, 8, -1, 8, 1, kPen1},
        {0, kTabelleY, 10, 0, 10, 18, kPen1}, {0, kTabelleY, 12, 1, 12, 18, kPen0},
        {0, kTabelleY, 14, 1, 14, 18, kPen0},
        // Characteristic values.
        {kKennwerteX, kTabelleY, -0.85, 0, 13, 0, kPen0}, {kKennwerteX, kTabelleY, -0.85, 17, 13, 17, kPen0},
        {kKennwerteX, kTabelleY, 5.5, -1, 5.5, 18, kPen0}, {kKennwerteX, kTabelleY, 7.5, -1, 7.5, 18, kPen0},
        {kKennwerteX, kTabelleY, -0.85, -1, -0.85, 18, kPen1}, {kKennwerteX, kTabelleY, 13, -1, 13, 18, kPen1},
        {kKennwerteX, kTabelleY, -0.85, -1, 13, -1, kPen1}, {kKennwerteX, kTabelleY, -0.85, 18, 13, 18, kPen1},
        {kKennwerteX, kTabelleY, 9.5, -1, 9.5, 18, kPen1},
        // The frame around the diagram.
        {0, kDiagrammY, 0, 0.27, 0, 22.1, kPen1}, {0, kDiagrammY, 30, 0.27, 30, 22.1, kPen1},
        {0, kDiagrammY, 0, 0.27, 30, 0.27, kPen1}, {0, kDiagrammY, 0, 22.1, 30, 22.1, kPen1},
    };
    for (const auto& l : linien)
        EXPECT_EQ(LinesBetween(dc, l.x1, l.y1, l.x2, l.y2, l.ox, l.oy), std::vector<LOGPEN>{l.pen})
            << l.ox << "/" << l.oy << ": " << l.x1 << ", " << l.y1 << " - " << l.x2 << ", " << l.y2;
    // Every row line of both tables is there.
    for (int i = 0; i <= 17; ++i) {
        EXPECT_EQ(LinesBetween(dc, 0, i, 16, i, 0, kTabelleY).size(), 1u) << i;
        EXPECT_EQ(LinesBetween(dc, -0.85, i, 13, i, kKennwerteX, kTabelleY).size(), 1u) << i;
    }
}

TEST_F(Kornverteilung, DiagramFillsItsPlotWindowInTheSheetPensAndFonts)
{
    // The plain layout keeps the whole window, so all four edges show where the sheet put it.
    Zeichne("", "0,1@10|0@50@100|0,1@1@10|10@50@90|||||1");
    // lo and ru are opposite corners of the plot window, at grid units 3 to 29 across and 2.27 to
    // 19.1 down.
    const CPoint lo = Device(3, 2.27, 0, kDiagrammY);
    const CPoint ru = Device(29, 19.1, 0, kDiagrammY);
    // The segment lambda matches a segment in either drawing direction and returns the pens of all
    // matches, so a doubled edge would fail the comparison.
    const auto segment = [&](CPoint a, CPoint b) {
        std::vector<LOGPEN> pens;
        for (const auto& s : dc.Lines())
            if ((s.from == a && s.to == b) || (s.from == b && s.to == a)) pens.push_back(s.pen);
        return pens;
    };
    EXPECT_EQ(segment({lo.x, lo.y}, {ru.x, lo.y}), std::vector<LOGPEN>{kPen1});
    EXPECT_EQ(segment({ru.x, lo.y}, {ru.x, ru.y}), std::vector<LOGPEN>{kPen1});
    EXPECT_EQ(segment({ru.x, ru.y}, {lo.x, ru.y}), std::vector<LOGPEN>{kPen1});
    EXPECT_EQ(segment({lo.x, ru.y}, {lo.x, lo.y}), std::vector<LOGPEN>{kPen1});

    // The axis titles: label font along the axis, the turned font up the side.
    const auto* x = dc.FindText("Siebweite [mm]");
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(SameFont(x->logFont, "Tahoma", 300, 400));
    EXPECT_EQ(x->logFont.escapement, 0);
    const auto* y = dc.FindText("Durchgangssumme [%]");
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(SameFont(y->logFont, "Tahoma", 300, 400));
    // The escapement is in tenths of a degree: 0 for the horizontal x title, 2700 for the turned y
    // title.
    EXPECT_EQ(y->logFont.escapement, 2700);
    // The grid in the dotted pen.
    bool punktiert = false;
    // One dotted segment anywhere on the page is enough to show the grid.
    for (const auto& s : dc.Lines()) punktiert |= s.pen == LOGPEN{PS_DOT, 1, 0};
    EXPECT_TRUE(punktiert);
}

TEST_F(Kornverteilung, PageRectangleDoesNotMoveAnything)
{
    const std::string b1 = NeunSiebe("0/8", "A", "B");
    const std::string b2 = "0,001@200|0@50@100|(0,1@1@10)|(10@50@90)";
    Zeichne(b1, b2);
    // The lambda redraws into a cleared recorder straight through DrawKornverteilungBlatt and
    // keeps only the text positions and line end points, so the two drawings can be compared
    // directly.
    const auto zeichne = [&](const CRect& rect) {
        dc.Clear();
        blatt->DrawKornverteilungBlatt(&dc, rect, b1, b2, kTitel);
        std::vector<std::pair<std::string, CPoint>> texte;
        for (const auto& c : dc.TextOuts()) texte.emplace_back(c.text, c.points[0]);
        std::vector<std::pair<CPoint, CPoint>> linien;
        for (const auto& s : dc.Lines()) linien.emplace_back(s.from, s.to);
        return std::make_pair(texte, linien);
    };
    const auto a = zeichne(kSeite);
    // The second rectangle has a different origin and size than kSeite, with negative y values.
    // Equal results show that the layout does not depend on the rectangle passed in.
    const auto b = zeichne(CRect{500, -300, 9000, -12000});
    // This makes sure the equality below is not just two empty drawings matching each other.
    EXPECT_FALSE(a.first.empty());
    EXPECT_EQ(a, b);
}

} // namespace
