// Filter stability sheet: every table cell at its grid position, the lines of the tables, the
// diagram frame and plot, the marker legend, and the texts the sheet leaves in its cell table.
#include "sheets/ProtokollBlatt.h"
#include "sheets/versuche/Versuchsarten.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace blatttest;

constexpr double kE[7] = {0, 2.8, 5.6, 8.4, 11.2, 14.0, 16.8};
constexpr double kRechts = 17.3; // grid x of the right half's tables
constexpr double kKopf = 39.5, kSiebe = 42.6, kKrit1 = 50.6, kKrit2 = 57.6;
constexpr const char* kTitel = "Nachweis der Filterstabilität nach Terzaghi";

// Soil with six sieve points, filter 1 with seven, filter 2 with 22 (one more than the table has
// rows); the characteristic diameters with a sub-value 3 that is never printed; the verdicts.
const std::string kBoden = "0,063@0,125@0,25@0,5@1@2|4,1@9,8@22,5@48,0@71,2@100";
const std::string kFilter1 = "0,25@0,5@1@2@4@8@16|1,2@5,5@18,0@40,3@66,0@88,5@100";
const std::string kFilter2 = "g1@g2@g3@g4@g5@g6@g7@g8@g9@g10@g11@g12@g13@g14@g15@g16@g17@g18@g19@g20@g21@g22|"
                             "p1@p2@p3@p4@p5@p6@p7@p8@p9@p10@p11@p12@p13@p14@p15@p16@p17@p18@p19@p20@p21@p22";
const std::string kKennwerte = "0,11@0,52@1,4@XX@0,44@5,6@Sand schluffig|"
                               "0,92@2,3@6,1@YY@3,68@24,4@Sand 0/2|"
                               "4,8@9,5@14,2@ZZ@19,2@56,8@Kies 2/16";
const std::string kUrteile = "erfüllt@erfüllt@nicht erfüllt@erfüllt";
const std::string kBlock1 = kBoden + "|" + kFilter1 + "|" + kFilter2 + "|" + kKennwerte + "||||||" + kUrteile;

// The diagram string of the three curves; field 9 (range bars) is appended by each test.
const std::string kDiagrammOhne9 = "0,001@100|0@10@20@30@40@50@60@70@80@90@100|"
                                   "(0,063@0,125@0,25@0,5@1@2),(0,25@0,5@1@2@4@8@16),(2@4@8@16@31,5)|"
                                   "(4,1@9,8@22,5@48,0@71,2@100),(1,2@5,5@18,0@40,3@66,0@88,5@100),(2@11@37@74@100)|"
                                   "||||0|";

std::string Doc(const std::string& b1, const std::string& b2)
{
    return R"(<protokoll version="0.0.2" ID="P-1" titel_ID="5" pruefart_ID="1015" pruefart_VER="1" )"
           R"(pruefunterartKuerzel="FT"><daten><daten_allgemein>{}{}</daten_allgemein><daten_speziell>{}{}{}{}{)" +
           b1 + "}{" + b2 + "}</daten_speziell><daten_messungen/></daten></protokoll>";
}

class Terzaghi : public TabellenBlattTest {
protected:
    void Drucke(const std::string& b1, const std::string& b2)
    {
        ASSERT_TRUE(versuch.ParseXml(Doc(b1, b2), false));
        ZeichneSeite(versuch, 1);
    }

    // The lines from device point a to b, in either direction.
    std::vector<LOGPEN> Linien(CPoint a, CPoint b) const
    {
        std::vector<LOGPEN> pens;
        for (const RecordingDc::Segment& s : dc.Lines())
            if ((s.from == a && s.to == b) || (s.from == b && s.to == a)) pens.push_back(s.pen);
        return pens;
    }

    CV_Terzaghi versuch;
};

TEST_F(Terzaghi, EveryTableCellAtItsGridPositionInTheTableFont)
{
    Drucke(kBlock1, kDiagrammOhne9 + "(0@@)");
    PruefeTitel(dc, kTitel);

    const double r = kRechts;
    std::vector<Zelle> zellen = {
        // Material heads: captions from the left of their two columns, names and column captions
        // centred.
        {0, kKopf, kE[0], kE[2], 1, false, "Boden "},
        {0, kKopf, kE[2], kE[4], 1, false, "Filter 1 "},
        {0, kKopf, kE[4], kE[6], 1, false, "Filter 2 "},
        {0, kKopf, kE[0], kE[2], 2, true, "Sand schluffig"},
        {0, kKopf, kE[2], kE[4], 2, true, "Sand 0/2"},
        {0, kKopf, kE[4], kE[6], 2, true, "Kies 2/16"},
        {0, kKopf, kE[0], kE[1], 3, true, "Siebweite"},
        {0, kKopf, kE[1], kE[2], 3, true, "D-Summe"},
        {0, kKopf, kE[4], kE[5], 3, true, "Siebweite"},
        {0, kKopf, kE[5], kE[6], 3, true, "D-Summe"},
        // Sieve table: row r is sieve point r of each material.
        {0, kSiebe, kE[0], kE[1], 1, true, "0,063"},
        {0, kSiebe, kE[1], kE[2], 1, true, "4,1"},
        {0, kSiebe, kE[0], kE[1], 6, true, "2"},
        {0, kSiebe, kE[1], kE[2], 6, true, "100"},
        {0, kSiebe, kE[2], kE[3], 7, true, "16"},
        {0, kSiebe, kE[3], kE[4], 7, true, "100"},
        {0, kSiebe, kE[4], kE[5], 1, true, "g1"},
        {0, kSiebe, kE[5], kE[6], 21, true, "p21"},
        // Characteristic diameters: head.
        {r, kKopf, kE[1], kE[2], 1, true, "Boden"},
        {r, kKopf, kE[2], kE[3], 1, true, "Filter 1"},
        {r, kKopf, kE[3], kE[4], 1, true, "Filter 2"},
        {r, kKopf, kE[1], kE[4], 2, true, "Siebweite"},
        {r, kKopf, kE[1], kE[4], 3, true, "[ mm ]"},
        // Values: labels from the left, values centred; row 9 stays empty.
        {r, kSiebe, kE[0], kE[1], 1, false, "d<t>15"},
        {r, kSiebe, kE[1], kE[2], 1, true, "0,11"},
        {r, kSiebe, kE[2], kE[3], 1, true, "0,92"},
        {r, kSiebe, kE[3], kE[4], 1, true, "4,8"},
        {r, kSiebe, kE[0], kE[1], 2, false, "d<t>50"},
        {r, kSiebe, kE[2], kE[3], 2, true, "2,3"},
        {r, kSiebe, kE[0], kE[1], 3, false, "d<t>85"},
        {r, kSiebe, kE[3], kE[4], 3, true, "14,2"},
        {r, kSiebe, kE[0], kE[1], 5, false, "A = d<t>15<n> * 4"},
        {r, kSiebe, kE[1], kE[2], 5, true, "0,44"},
        {r, kSiebe, kE[3], kE[4], 5, true, "19,2"},
        {r, kSiebe, kE[0], kE[1], 6, false, "A' = d<t>85<n> * 4"},
        {r, kSiebe, kE[1], kE[2], 6, true, "5,6"},
        {r, kSiebe, kE[2], kE[3], 6, true, "24,4"},
        {r, kSiebe, kE[3], kE[4], 6, true, "56,8"},
    };
    // The two criteria tables: every cell centred; the verdicts in the third column as stored.
    const struct {
        double oy;
        const char* sperr[4];
        const char* sperrWerte[2];
        const char* sperrUrteil;
        const char* durchfl[4];
        const char* durchflWerte[2];
        const char* durchflUrteil;
    } kriterien[] = {
        {kKrit1,
         {"Sperrbed.", "d85<t>Boden<n>*4", ">=", "d15<t>Filter 1"},
         {"5,6", "0,92"},
         "erfüllt",
         {"Durchfl.", "d15<t>Boden<n>*4", "<=", "d15<t>Filter 1"},
         {"0,44", "0,92"},
         "erfüllt"},
        {kKrit2,
         {"Sperrbed.", "d85<t>Filter 1<n>*4", ">=", "d15<t>Filter 2"},
         {"24,4", "4,8"},
         "nicht erfüllt",
         {"Durchfl.", "d15<t>Filter 1<n>*4", "<=", "d15<t>Filter 2"},
         {"3,68", "4,8"},
         "erfüllt"},
    };
    for (const auto& k : kriterien) {
        for (int s = 0; s < 4; ++s) {
            zellen.push_back({r, k.oy, kE[s], kE[s + 1], 1, true, k.sperr[s]});
            zellen.push_back({r, k.oy, kE[s], kE[s + 1], 4, true, k.durchfl[s]});
        }
        zellen.push_back({r, k.oy, kE[1], kE[2], 2, true, k.sperrWerte[0]});
        zellen.push_back({r, k.oy, kE[2], kE[3], 2, true, ">="});
        zellen.push_back({r, k.oy, kE[3], kE[4], 2, true, k.sperrWerte[1]});
        zellen.push_back({r, k.oy, kE[2], kE[3], 3, true, k.sperrUrteil});
        zellen.push_back({r, k.oy, kE[1], kE[2], 5, true, k.durchflWerte[0]});
        zellen.push_back({r, k.oy, kE[2], kE[3], 5, true, "<="});
        zellen.push_back({r, k.oy, kE[3], kE[4], 5, true, k.durchflWerte[1]});
        zellen.push_back({r, k.oy, kE[2], kE[3], 6, true, k.durchflUrteil});
    }

    for (const Zelle& z : zellen) {
        SCOPED_TRACE(z.text + " in table at " + std::to_string(z.ox) + ", " + std::to_string(z.oy) + " row " +
                     std::to_string(z.y));
        LOGFONT schrift{};
        EXPECT_EQ(GezeichnetIn(z, &schrift), OhneMarkup(z.text));
        EXPECT_TRUE(SameFont(schrift, "Tahoma", 300, 400));
    }

    // Rows the data leaves empty print nothing: the soil below its sixth sieve point, filter 1
    // below its seventh, nothing of filter 2 below the table, the unused cells of the verdict rows and the "Anzeigen" row with the
    // never-printed sub-value 3.
    for (double y = 7; y <= 21; ++y) EXPECT_EQ(TexteIn(0, kSiebe, kE[0], kE[2], y), 0u) << y;
    for (double y = 8; y <= 21; ++y) EXPECT_EQ(TexteIn(0, kSiebe, kE[2], kE[4], y), 0u) << y;
    EXPECT_EQ(TexteIn(r, kSiebe, kE[0], kE[4], 4), 0u);
    EXPECT_EQ(TexteIn(0, kSiebe, kE[4], kE[6], 22), 0u);
    for (const char* nie : {"X", "Y", "Z"}) EXPECT_FALSE(HasText(dc, nie)) << nie;
    for (double oy : {kKrit1, kKrit2})
        for (double y : {3.0, 6.0}) {
            // A long verdict may reach a little beyond its column.
            EXPECT_EQ(TexteIn(r, oy, kE[0], kE[2] - 0.5, y), 0u) << oy << " " << y;
            EXPECT_EQ(TexteIn(r, oy, kE[3] + 0.5, kE[4], y), 0u) << oy << " " << y;
        }
}

TEST_F(Terzaghi, TableOutlinesRowLinesAndTheDiagramFrame)
{
    Drucke(kBlock1, kDiagrammOhne9 + "(0@@)");
    const LOGPEN pen0{PS_SOLID, 1, RGB(100, 100, 100)};
    const LOGPEN pen1{PS_SOLID, 20, 0};
    const LOGPEN pen2{PS_SOLID, 40, 0};

    const struct {
        double ox, oy, breite;
        int zeilen;
    } tabellen[] = {
        {0, kKopf, 16.8, 3},       {0, kSiebe, 16.8, 21},      {kRechts, kKopf, 11.2, 3},
        {kRechts, kSiebe, 11.2, 6}, {kRechts, kKrit1, 11.2, 6}, {kRechts, kKrit2, 11.2, 6},
    };
    for (const auto& t : tabellen) {
        SCOPED_TRACE(std::to_string(t.ox) + ", " + std::to_string(t.oy));
        EXPECT_EQ(LinesBetween(dc, 0, 0, 0, t.zeilen, t.ox, t.oy), std::vector<LOGPEN>{pen1});
        EXPECT_EQ(LinesBetween(dc, t.breite, 0, t.breite, t.zeilen, t.ox, t.oy), std::vector<LOGPEN>{pen1});
        EXPECT_EQ(LinesBetween(dc, 0, t.zeilen, t.breite, t.zeilen, t.ox, t.oy), std::vector<LOGPEN>{pen1});
        for (int i = 1; i < t.zeilen; ++i)
            EXPECT_EQ(LinesBetween(dc, 0, i, t.breite, i, t.ox, t.oy), std::vector<LOGPEN>{pen0}) << i;
    }
    // The material captions span their two columns: no edge between them in row 0.
    EXPECT_TRUE(LinesBetween(dc, kE[1], 0, kE[1], 1, 0, kKopf).empty());
    EXPECT_EQ(LinesBetween(dc, kE[1], 2, kE[1], 3, 0, kKopf).size(), 1u);

    // The diagram's frame in the pen the header block left, and the plot's lower edge drawn by
    // the diagram in the sheet's own curve pen.
    EXPECT_EQ(LinesBetween(dc, 0, 20.1, 30, 20.1, 0, 16.9), std::vector<LOGPEN>{pen2});
    EXPECT_EQ(LinesBetween(dc, 0, 0.27, 0, 20.1, 0, 16.9), std::vector<LOGPEN>{pen2});
    EXPECT_EQ(LinesBetween(dc, 3.0, 17.1, 29.0, 17.1, 0, 16.9), std::vector<LOGPEN>{pen1});
}

TEST_F(Terzaghi, LegendOnlyWithRangeBarGroups)
{
    const struct {
        const char* feld9;
        bool legende;
    } faelle[] = {{"(0@@),(0@@),(0@@)", true}, {"(1@0,1@2),(0@@),(0@@)", true}, {"", false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.feld9);
        Drucke(kBlock1, kDiagrammOhne9 + f.feld9);
        for (int i = 0; i < 3; ++i) {
            const CPoint von = Device(kE[2 * i], 0, 0, 38.5);
            const CPoint bis = Device(kE[2 * i + 2], 0, 0, 38.5);
            EXPECT_EQ(Linien({von.x + 800, von.y}, {bis.x - 800, bis.y}).size(), f.legende ? 1u : 0u) << i;
        }
        // The tables do not depend on the legend.
        EXPECT_EQ(GezeichnetIn({0, kKopf, kE[0], kE[2], 2, true, "Sand schluffig"}), "Sand schluffig");
    }
}

TEST_F(Terzaghi, EachDrawingRewritesTheTextsItLeavesInTheCellTable)
{
    const CPPDruckDaten& t = versuch.GetTabelle();
    Drucke(kBlock1, kDiagrammOhne9);
    EXPECT_EQ(t.GetText(1, 0), "Sand schluffig");
    EXPECT_EQ(t.GetText(1, 4), "Kies 2/16");
    EXPECT_EQ(t.GetText(9, 0), "");
    EXPECT_EQ(t.GetText(9, 1), "");
    EXPECT_EQ(t.GetText(11, 3), "56,8");
    // Captions the sheet does not write stay.
    EXPECT_EQ(t.GetText(6, 0), "d<t>15");

    // A protocol without values empties them again instead of keeping the previous one's.
    Drucke("", kDiagrammOhne9);
    for (const auto& [zeile, spalte] : {std::pair{1, 0}, {1, 2}, {1, 4}, {6, 1}, {8, 3}, {11, 3}})
        EXPECT_EQ(t.GetText(zeile, spalte), "") << zeile << "," << spalte;
    EXPECT_EQ(TexteIn(kRechts, kSiebe, kE[1], kE[4], 1), 0u);
    // The criteria captions are fixed; values and verdicts are empty.
    EXPECT_EQ(GezeichnetIn({kRechts, kKrit1, kE[0], kE[1], 1, true, "Sperrbed."}), "Sperrbed.");
    EXPECT_EQ(TexteIn(kRechts, kKrit1, kE[1], kE[2], 2), 0u);
    EXPECT_EQ(TexteIn(kRechts, kKrit2, kE[2], kE[3], 6), 0u);
}

} // namespace
