#include "sheets/ProtokollBlatt.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace blatttest;

// Column edges of the partial tests: test j owns kE[j + 3] to kE[j + 4].
constexpr double kE[9] = {0, 9, 10.5, 12.5, 16, 19.5, 23, 26.5, 30};
constexpr double kBlock1 = 18, kBlock2 = 22.3, kBlock3 = 28.6;

class Korndichte : public BlattTest {
protected:
    void Zeichne(const std::string& b1) { ZeichneBlatt(10081, {"|", b1, ""}, kTitel); }
    // A value aligned on its decimal separator (code 12) at the grid point of a block.
    bool Dezimal(double x, double y, double oy, const std::string& text) const
    {
        return DezimalAn(dc, Platz::DezimalUnten, x, y, 0, oy, text);
    }

    static constexpr const char* kTitel = " Bestimmung der Rohdichte mit Pyknometer nach TPMin-StB Teil 3.2.1/2";
};

TEST_F(Korndichte, PrintsThePartialTestsInTheirColumnsAndTheResult)
{
    // Three partial tests; field 8 is not printed.
    Zeichne("K1@K2@K3|34,512@35,020@33,871|50,0@50,0@50,0|20,5@20,5@20,4|0,9981@0,9981@0,9982|"
            "64,210@65,118@63,402|118,930@119,771@118,093|2,650@2,655@2,651|nicht gedruckt|2,652");

    PruefeTitel(dc, kTitel);

    const char* kolben[5] = {"K1", "K2", "K3", "", ""};
    const char* masse1[5] = {"34,512", "35,020", "33,871", "", ""};
    const char* dichteWasser[5] = {"0,9981", "0,9981", "0,9982", "", ""};
    const char* dichte[5] = {"2,650", "2,655", "2,651", "", ""};
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        const double mitte = (kE[j + 3] + kE[j + 4]) * 0.5;
        // The running numbers stand in all five columns, whether the test has them or not.
        EXPECT_EQ(TextAt(dc, 6, mitte, 1, 0, kBlock1), std::to_string(j + 1));
        EXPECT_EQ(TextAt(dc, 6, mitte, 2, 0, kBlock1), kolben[j]);
        // Masses on their separator one unit inside the column, densities half a unit inside.
        EXPECT_TRUE(Dezimal(kE[j + 4] - 1, 3, kBlock1, masse1[j]));
        EXPECT_TRUE(Dezimal(kE[j + 4] - 1, 4, kBlock1, j < 3 ? "50,0" : ""));
        EXPECT_TRUE(Dezimal(kE[j + 4] - 1, 2, kBlock2, j < 2 ? "20,5" : j == 2 ? "20,4" : ""));
        EXPECT_EQ(TextAt(dc, 9, kE[j + 4] - 0.5, 3, 0, kBlock2), dichteWasser[j]);
        EXPECT_TRUE(Dezimal(kE[j + 4] - 1, 4, kBlock2, j == 0 ? "64,210" : j == 1 ? "65,118" : j == 2 ? "63,402" : ""));
        EXPECT_TRUE(Dezimal(kE[j + 4] - 1, 5, kBlock2, j == 0 ? "118,930" : j == 1 ? "119,771" : j == 2 ? "118,093" : ""));
        EXPECT_EQ(TextAt(dc, 9, kE[j + 4] - 0.5, 6, 0, kBlock2), dichte[j]);
    }
    EXPECT_FALSE(HasText(dc, "nicht gedruckt"));
    EXPECT_EQ(TextAt(dc, 6, 21.25, 1, 0, kBlock3), "2,652");
    EXPECT_TRUE(SameFont(dc.FindText("2,652")->logFont, "Tahoma", 300, 400));
}

TEST_F(Korndichte, RowLabelsUnitsAndTheFixedTestLiquid)
{
    Zeichne("");
    const struct {
        double oy, y;
        const char* label;
        const char* einheit; // nullptr: the row has none
    } zeilen[] = {
        {kBlock1, 1, "Teilversuch Nummer", nullptr},
        {kBlock1, 2, "Kolben-Nr.", nullptr},
        {kBlock1, 3, "Masse Kolben", "[g]"},
        {kBlock1, 4, "Volumen Kolben", "[cm³]"},
        {kBlock2, 1, "Prüfflüssigkeit", nullptr},
        {kBlock2, 2, "Prüftemperatur", "[°C]"},
        {kBlock2, 3, "Dichte des Wassers bei c", "[g/cm³]"},
        {kBlock2, 4, "Masse Kolben + Probe", "[g]"},
        {kBlock2, 5, "Masse Kolben + Probe + Prüfflüssigkeit", "[g]"},
        {kBlock2, 6, "Rohdichte (Teilversuch)", "[g/cm³]"},
        {kBlock3, 1, "Rohdichte", "[g/cm³]"},
    };
    for (const auto& z : zeilen) {
        SCOPED_TRACE(z.label);
        EXPECT_EQ(TextAt(dc, 3, 0, z.y, 0, z.oy), z.label);
        EXPECT_EQ(TextAt(dc, 6, 11.5, z.y, 0, z.oy), z.einheit ? std::optional<std::string>(z.einheit) : std::nullopt);
    }
    // The test liquid is always water; no stored field says otherwise.
    EXPECT_EQ(TextAt(dc, 6, 21.25, 1, 0, kBlock2), "Wasser");
    // With no partial tests, the numbers 1 to 5 still stand.
    EXPECT_EQ(TextAt(dc, 6, 28.25, 1, 0, kBlock1), "5");
}

TEST_F(Korndichte, SymbolsAreCaptionMarkUpInTheSheetFonts)
{
    Zeichne("");
    // "m1" of the flask mass: one run of mark-up from one unit right of column 9.
    const CPoint m1 = Device(9, 3, 0, kBlock1);
    bool gefunden = false;
    for (const auto& c : dc.TextOuts())
        if (c.text == "m1" && c.points[0] == CPoint{m1.x + 100, m1.y + 50}) {
            gefunden = true;
            EXPECT_TRUE(SameFont(c.logFont, "Tahoma", 300, 400));
        }
    EXPECT_TRUE(gefunden);

    // rho with the subscript "wc": r in the symbol font, the subscript 50 lower in font 0.
    const CPoint rho = Device(9, 3, 0, kBlock2);
    const auto texte = dc.TextOuts();
    const RecordingDc::Call* r = nullptr;
    const RecordingDc::Call* w = nullptr;
    for (const auto& c : texte) {
        if (c.text == "r" && c.points[0] == CPoint{rho.x + 100, rho.y + 50}) r = &c;
        if (r && !w && c.text == "wc") w = &c;
    }
    ASSERT_NE(r, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(SameFont(r->logFont, "Symbol", 335, 400));
    EXPECT_TRUE(SameFont(w->logFont, "Tahoma", 300, 400));
    EXPECT_EQ(w->points[0].y, rho.y + 50 - 50);
    EXPECT_EQ(w->points[0].x, rho.x + 100 + 335 / 2 + 25);
}

TEST_F(Korndichte, RulesOfTheThreeBlocks)
{
    Zeichne("");
    const LOGPEN pen0{PS_SOLID, 1, RGB(100, 100, 100)};
    const LOGPEN pen1{PS_SOLID, 20, 0};
    // Block 1: outline and the line after the unit column in pen 1, the rest in pen 0.
    EXPECT_EQ(LinesBetween(dc, 0, 0, 0, 4, 0, kBlock1), std::vector<LOGPEN>{pen1});
    EXPECT_EQ(LinesBetween(dc, 12.5, 0, 12.5, 4, 0, kBlock1).front(), pen1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(LinesBetween(dc, 0, i, 30, i, 0, kBlock1), std::vector<LOGPEN>{pen0});
    EXPECT_EQ(LinesBetween(dc, 9, 0, 9, 4, 0, kBlock1), std::vector<LOGPEN>{pen0});
    // Block 2: the row of the test liquid has no column lines; the unit column's edge runs through.
    EXPECT_EQ(LinesBetween(dc, 0, 0, 0, 6, 0, kBlock2), std::vector<LOGPEN>{pen1});
    EXPECT_EQ(LinesBetween(dc, 12.5, 0, 12.5, 6, 0, kBlock2), std::vector<LOGPEN>{pen1});
    for (int e = 1; e <= 7; ++e) {
        EXPECT_EQ(LinesBetween(dc, kE[e], 1, kE[e], 6, 0, kBlock2), std::vector<LOGPEN>{pen0}) << e;
        if (e != 3) {
            EXPECT_TRUE(LinesBetween(dc, kE[e], 0, kE[e], 6, 0, kBlock2).empty()) << e;
        }
    }
    // Block 3: the result row.
    EXPECT_EQ(LinesBetween(dc, 0, 0, 30, 0, 0, kBlock3), std::vector<LOGPEN>{pen1});
    EXPECT_EQ(LinesBetween(dc, 0, 1, 30, 1, 0, kBlock3), std::vector<LOGPEN>{pen1});
    for (double x : {0.0, 12.5, 30.0}) EXPECT_EQ(LinesBetween(dc, x, 0, x, 1, 0, kBlock3), std::vector<LOGPEN>{pen1});
    for (double x : {9.0, 10.5}) EXPECT_EQ(LinesBetween(dc, x, 0, x, 1, 0, kBlock3), std::vector<LOGPEN>{pen0});
}

} // namespace
