/*
 * Checks the water-content sheet drawn from a single data block: the column headings, some taken
 * from the block and some fixed, up to ten rows of determinations, the mean, and the ruled table
 * left when the block is empty. Each test draws through Zeichne, then reads texts back by position
 * code and grid point relative to the table's origin row kOy, or compares the pens of the lines
 * between two grid points.
 */
#include "sheets/ProtokollBlatt.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace blatttest;

constexpr double kOy = 25; // the table's origin row

class Wassergehalt : public BlattTest {
protected:
    // The block list passes "|" as the first block and an empty diagram block. b1 holds
    // "|"-separated fields with "@" between the rows' values: field 0 holds the containers, field
    // 9 the water contents and field 10 the mean.
    void Zeichne(const std::string& b1) { ZeichneBlatt(10111, {"|", b1, ""}, kTitel); }
    std::optional<std::string> Text(int code, double x, double y) const { return TextAt(dc, code, x, y, 0, kOy); }

    static constexpr const char* kTitel = " Bestimmung des Wassergehaltes nach DIN 18121";
};

TEST_F(Wassergehalt, PrintsTitleHeadingsDeterminationsAndMean)
{
    // Fields 6 to 8 supply the headings of the first three columns. The headings over the mass and
    // water-content columns are fixed, as the empty-block test confirms.
    Zeichne("Schale 1@Schale 2|A 12@A 13|1,20@1,40|45,20@44,80|112,35@109,71|101,90@99,32|Behälter|Probe|Tiefe [m]|"
            "0,184@0,191|0,188");

    PruefeTitel(dc, kTitel);

    const struct {
        double x;
        const char* oben;
        const char* mitte;
        const char* unten;
    } koepfe[] = {
        {2.9, nullptr, "Behälter", nullptr},         {8.7, nullptr, "Probe", nullptr},
        {14.5, nullptr, "Tiefe [m]", nullptr},       {18.9, "Taramasse", nullptr, "mT [g]"},
        {22.0, "Feuchtmasse", nullptr, "mt + mf [g]"}, {25.2, "Trockenmasse", nullptr, "mT + md [g]"},
        {28.4, "Wassergehalt", nullptr, "w [-]"},
    };
    for (const auto& k : koepfe) {
        SCOPED_TRACE(k.x);
        // Headings are looked up with code 4 at the column centre, for example 2.9 halfway between
        // the edges 0 and 5.8. Two-line headings use rows 0.0 and 0.8, single ones row 0.5.
        if (k.oben) {
            EXPECT_EQ(Text(4, k.x, 0.0), k.oben);
        }
        if (k.mitte) {
            EXPECT_EQ(Text(4, k.x, 0.5), k.mitte);
        }
        if (k.unten) {
            EXPECT_EQ(Text(4, k.x, 0.8), k.unten);
        }
    }
    EXPECT_TRUE(SameFont(dc.FindText("Taramasse")->logFont, "Tahoma", 300, 400));

    // Row r stands at 2 + 1.8 r: free texts from the column's left edge, numbers right-aligned.
    const struct {
        int r;
        const char* texte[3];
        const char* zahlen[4];
    } zeilen[] = {
        {0, {"Schale 1", "A 12", "1,20"}, {"45,20", "112,35", "101,90", "0,184"}},
        {1, {"Schale 2", "A 13", "1,40"}, {"44,80", "109,71", "99,32", "0,191"}},
        {2, {"", "", ""}, {"", "", "", ""}},
        {9, {"", "", ""}, {"", "", "", ""}},
    };
    const double links[3] = {0, 5.8, 11.6};
    const double rechts[4] = {20.4, 23.6, 26.8, 30};
    for (const auto& z : zeilen) {
        SCOPED_TRACE(z.r);
        // Row 9 gives y 18.2, the last row above the lower edge at 2 + 1.8 × 10 = 20. Rows without
        // data still hold empty texts rather than none.
        const double y = 2 + 1.8 * z.r;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(1, links[i], y + 0.3), z.texte[i]) << i;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(7, rechts[i], y + 0.5), z.zahlen[i]) << i;
    }

    // The mean stands below that edge at 20.4, with its caption ending at 23.6 and the value
    // right-aligned at 30.
    PruefeTexte(dc, 0, kOy, {{1, 23.6, 20.4, "Mittelwert:"}, {7, 30, 20.4, "0,188"}});
}

TEST_F(Wassergehalt, AFreeTextWithLineBreaksUsesTwoLinesAndDropsTheRest)
{
    // Only the first two lines of a free text are drawn, 0.8 apart from the row's top. Row 0
    // starts at 2.0 and row 1 at 2 + 1.8 = 3.8.
    Zeichne("eins#CRLF#zwei#CRLF#drei@oben#CRLF#unten|nur eine Zeile");
    PruefeTexte(dc, 0, kOy,
                {
                    {1, 0, 2.0, "eins"},
                    {1, 0, 2.8, "zwei"},
                    {1, 0, 3.8, "oben"},
                    {1, 0, 4.6, "unten"},
                    {1, 0, 4.1, std::nullopt}, // not also on the single-line place
                    {1, 5.8, 2.3, "nur eine Zeile"},
                });
    EXPECT_FALSE(HasText(dc, "drei"));
}

TEST_F(Wassergehalt, SharesArePrintedAsStoredWhateverTheShareOption)
{
    protokollnrDrucken = true;
    anteilAlsProzent = true;
    // Nine empty fields put the water content in field 9 and the mean in field 10. Neither value
    // is turned into a percentage.
    Zeichne("|||||||||0,18432|0,1843");
    PruefeTexte(dc, 0, kOy, {{7, 30, 2.5, "0,18432"}, {7, 30, 20.4, "0,1843"}, {4, 28.4, 0.8, "w [-]"}});
}

TEST_F(Wassergehalt, AnEmptyBlockGivesTheRuledTableWithItsFixedHeadings)
{
    Zeichne("");
    PruefeTexte(dc, 0, kOy,
                {{4, 18.9, 0.0, "Taramasse"}, {4, 2.9, 0.5, ""}, {1, 23.6, 20.4, "Mittelwert:"}, {7, 30, 20.4, ""}});

    const LOGPEN pen0{PS_SOLID, 1, RGB(100, 100, 100)};
    const LOGPEN pen1{PS_SOLID, 20, 0};
    for (int j = 1; j <= 10; ++j) {
        const double y = 2 + 1.8 * j;
        // Row lines lie at 2 + 1.8 j. The one at y 20 is also the table's lower outline, hence two
        // lines there.
        EXPECT_EQ(LinesBetween(dc, 0, y, 30, y, 0, kOy).size(), j == 10 ? 2u : 1u) << y; // row 20 is also the outline
        EXPECT_EQ(LinesBetween(dc, 0, y, 30, y, 0, kOy).at(0), pen0) << y;
    }
    for (double x : {0.0, 5.8, 11.6, 20.4, 23.6}) EXPECT_EQ(LinesBetween(dc, x, 0, x, 20, 0, kOy).at(0), pen0) << x;
    // The column edges at 17.4 and 26.8 end in the thick pen, so their last recorded line is pen1,
    // like the line under the headings at y 2.
    for (double x : {17.4, 26.8}) EXPECT_EQ(LinesBetween(dc, x, 0, x, 20, 0, kOy).back(), pen1) << x;
    EXPECT_EQ(LinesBetween(dc, 0, 2, 30, 2, 0, kOy).back(), pen1);
    // The mean box, divided at the last column but one.
    EXPECT_EQ(LinesBetween(dc, 23.6, 20.4, 23.6, 21.4, 0, kOy), std::vector<LOGPEN>{pen1});
    EXPECT_EQ(LinesBetween(dc, 30, 21.4, 30, 20.4, 0, kOy), std::vector<LOGPEN>{pen1});
    EXPECT_EQ(LinesBetween(dc, 26.8, 20.4, 26.8, 21.4, 0, kOy), std::vector<LOGPEN>{pen1});
}

} // namespace
