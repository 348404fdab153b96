#include "sheets/ProtokollBlatt.h"

#include "drawing/diagramme/Plattendruck.h"
#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace blatttest;

// Block origins of the sheet: device data, reading table head, the three cycles, results, diagram.
constexpr double kGeraetY = 18, kKopfY = 22, kErstY = 27, kEntY = 43, kZweitY = 49;
constexpr double kErgebnisX = 6, kErgebnisY = 60, kDiagrammX = 6, kDiagrammY = 21;

// Decimal columns of the readings: normal stress, reading, reading times the transmission factor.
constexpr double kLesungX[3] = {0.7, 3.5, 5.5};

const LOGPEN kPen0{PS_SOLID, 1, RGB(100, 100, 100)};
const LOGPEN kPen1{PS_SOLID, 20, 0};

// n readings of a field, each naming its field and step ("2,0@2,1@..."), so a value in the
// wrong cell shows.
std::string Reihe(int feld, int n)
{
    std::string s;
    for (int j = 0; j < n; ++j) {
        if (j > 0) s += '@';
        s += std::to_string(feld);
        s += ',';
        s += std::to_string(j);
    }
    return s;
}

// Sheet block 1 with every printed field, twenty readings per reading field and the given step
// counts. The fields the sheet does not print hold texts that must not appear.
std::string Block1(const std::string& n1 = "5", const std::string& n2 = "3", const std::string& n3 = "4")
{
    std::vector<std::string> f(36);
    f[0] = n1;
    f[4] = n2;
    f[8] = n3;
    for (int feld : {1, 2, 3, 5, 6, 7, 9, 10, 11}) f[static_cast<std::size_t>(feld)] = Reihe(feld, 20);
    f[12] = "frei12";
    f[13] = "frei13";
    f[14] = "14,5";
    f[15] = "0,0155";
    f[16] = "-0,00016";
    f[17] = "52,1";
    f[18] = "18,5";
    f[19] = "0,0195";
    f[20] = "-0,00020";
    f[21] = "121,6";
    f[22] = "2,33";
    f[23] = "frei23";
    f[24] = "frei24";
    f[25] = "1,98";
    f[26] = "300";
    f[27] = "Sandbett";
    f[28] = "Zusatzzeile";
    f[29] = "Typ A";
    f[30] = "G-17";
    f[31] = "Messuhr";
    f[32] = "A-5";
    f[33] = "frei33";
    f[34] = "120";
    f[35] = "2,5";
    return Block(f);
}

// A diagram string with axes, three cycles and a point on an axis end.
const std::string kDiagramm = "0@0,1@0,2@0,3@0,4@0,5|0@100@200@300@400|0,1@0,2@0,3@0,5|50@110@180@300|0,5@0,25@0|300@"
                              "280@220|0,1@0,2@0,3@0,4|230@250@270@285";

class Plattendruck : public BlattTest {
protected:
    void Zeichne(const std::string& b1, const std::string& b2 = kDiagramm)
    {
        ZeichneBlatt(10051, {"|", b1, b2}, kTitel);
    }

    // The texts on row y of a cycle inside the reading table (x from 0 to 6).
    std::vector<std::string> ZeilenTexte(double oy, double y) const
    {
        const CPoint a = Device(0, y, 0, oy);
        const CPoint b = Device(6, y, 0, oy);
        std::vector<std::string> texte;
        for (const auto& c : dc.TextOuts())
            if (c.points[0].y == a.y + 50 && c.points[0].x >= a.x && c.points[0].x < b.x) texte.push_back(c.text);
        return texte;
    }

    static constexpr const char* kTitel = " Plattendruckversuch nach DIN 18134";
};

TEST_F(Plattendruck, TitleAndDeviceDataWithTheirColons)
{
    Zeichne(Block1());
    PruefeTitel(dc, kTitel);
    PruefeTexte(dc, 0, kGeraetY,
                {{3, 0, -0.2, "Übersetzungsfaktor   Ü"}, {6, 5, -0.2, ":"}, {3, 5, -0.2, "1,98"},
                 {3, 0, 0.8, "Plattendurchmesser"}, {6, 5, 0.8, ":"}, {3, 5, 0.8, "300 mm"},
                 {3, 0, 1.8, "Plattenunterlage"}, {6, 5, 1.8, ":"}, {3, 5, 1.8, "Sandbett"},
                 {3, 0, 2.8, ""}, {6, 5, 2.8, ":"}, {3, 5, 2.8, "Zusatzzeile"},
                 {3, 21, -0.2, "Gerätetyp"}, {6, 26, -0.2, ":"}, {3, 26, -0.2, "Typ A"},
                 {3, 21, 0.8, "Gerätenummer"}, {6, 26, 0.8, ":"}, {3, 26, 0.8, "G-17"},
                 {3, 21, 1.8, "Aufnehmer"}, {6, 26, 1.8, ":"}, {3, 26, 1.8, "Messuhr"},
                 {3, 21, 2.8, "Aufnehmernummer"}, {6, 26, 2.8, ":"}, {3, 26, 2.8, "A-5"}});
    EXPECT_TRUE(SameFont(dc.FindText("Zusatzzeile")->logFont, "Tahoma", 300, 400));
    // Fields the sheet does not print.
    for (const char* frei : {"frei12", "frei13", "frei23", "frei24", "frei33"}) EXPECT_FALSE(HasText(dc, frei)) << frei;
}

TEST_F(Plattendruck, PlateDiameterAlwaysCarriesItsUnit)
{
    const struct {
        const char* feld;
        const char* gedruckt;
    } faelle[] = {{"300", "300 mm"}, {"", " mm"}, {"Ø 600", "Ø 600 mm"}};
    for (const auto& f : faelle) {
        std::vector<std::string> felder(27);
        felder[26] = f.feld;
        Zeichne(Block(felder));
        PruefeTexte(dc, 0, kGeraetY, {{3, 5, 0.8, f.gedruckt}});
    }
}

TEST_F(Plattendruck, ReadingTableHeadTexts)
{
    Zeichne(Block1());
    PruefeTexte(dc, 0, kKopfY,
                {{3, 0, 0, "N - Spg."}, {3, 3, 0, "Setzung "}, {6, 3, 1, "s"}, {6, 5, 1, "s * Ü"},
                 {6, 1, 2, "MN/m²"}, {6, 4, 2, "0.01 * mm"}});
    PruefeTexte(dc, 0, kErstY, {{6, 3, -2, "Erstbelastung"}});
    PruefeTexte(dc, 0, kEntY, {{6, 3, -1, "Entlastung"}});
    PruefeTexte(dc, 0, kZweitY, {{6, 3, -1, "Zweitbelastung"}});
    // The first loading starts from a row of zeros above its first step.
    for (double x : kLesungX) EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, x, -1, 0, kErstY, "0")) << x;
    EXPECT_EQ(ZeilenTexte(kEntY, -2), std::vector<std::string>{});
}

TEST_F(Plattendruck, ReadingsStandOnTheirSeparatorsRowByRow)
{
    Zeichne(Block1("5", "3", "4"));
    const struct {
        double oy;
        int ersteFeld;
        int schritte;
    } zyklen[] = {{kErstY, 1, 5}, {kEntY, 5, 3}, {kZweitY, 9, 4}};
    for (const auto& z : zyklen) {
        for (int j = 0; j <= z.schritte; ++j) {
            for (int s = 0; s < 3; ++s) {
                const double x = kLesungX[s];
                const std::string wert = std::to_string(z.ersteFeld + s) + "," + std::to_string(j);
                EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, x, j, 0, z.oy, wert)) << wert;
            }
        }
        EXPECT_TRUE(ZeilenTexte(z.oy, z.schritte + 1).empty()) << z.ersteFeld;
    }
    EXPECT_TRUE(SameFont(dc.FindText("1,0")->logFont, "Tahoma", 300, 400));
}

TEST_F(Plattendruck, StepCountBoundsTheRowsOfItsCycle)
{
    // Step counts of the three cycles; the rows printed follow from the count and the room.
    const struct {
        const char* n;
        int loadingRows;   // first and second loading
        int unloadingRows; // unloading
    } faelle[] = {
        {"0", 1, 1},           {"3", 4, 4},          {"4", 5, 5},
        {"5", 6, 5},           {"13", 14, 5},        {"14", 15, 5},
        {"15", 15, 5},         {"40", 15, 5},        {"99999999999", 15, 5},
        {"", 1, 1},            {"abc", 1, 1},        {" 2", 3, 3},
        {"-1", 0, 0},          {"-99999999999", 0, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string("count \"") + f.n + "\"");
        Zeichne(Block1(f.n, f.n, f.n));
        const struct {
            double oy;
            int zeilen;
            int tabelle; // rows the cycle's table has
        } zyklen[] = {{kErstY, f.loadingRows, 15}, {kEntY, f.unloadingRows, 5}, {kZweitY, f.loadingRows, 15}};
        for (const auto& z : zyklen)
            for (int j = 0; j < z.tabelle; ++j)
                EXPECT_EQ(ZeilenTexte(z.oy, j).size(), j < z.zeilen ? 3u : 0u) << "cycle at " << z.oy << ", row " << j;
        // Readings past a table's last row are not printed anywhere.
        for (const char* weiter : {"1,15", "5,5", "9,15"}) EXPECT_FALSE(HasText(dc, weiter)) << weiter;
    }
}

TEST_F(Plattendruck, RowPastTheStoredReadingsIsEmpty)
{
    // Three readings and a count of three: the fourth row is drawn with empty cells.
    std::vector<std::string> f(12);
    f[0] = "3";
    f[1] = "0,1@0,2@0,3";
    f[2] = "12@34@56";
    f[3] = "24,0@68,0@112,0";
    Zeichne(Block(f));
    EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, 0.7, 2, 0, kErstY, "0,3"));
    EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, 3.5, 2, 0, kErstY, "56"));
    EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, 5.5, 2, 0, kErstY, "112,0"));
    EXPECT_EQ(ZeilenTexte(kErstY, 3), (std::vector<std::string>{"", "", ""}));
}

TEST_F(Plattendruck, RulesOfTheReadingTable)
{
    Zeichne(Block1());
    // Page rows 22 to 62 carry a thin row line across the table.
    for (int r = 0; r <= 40; ++r) {
        const auto pens = LinesBetween(dc, 0, r, 6, r, 0, kKopfY);
        EXPECT_EQ(pens.empty() ? LOGPEN{} : pens.front(), kPen0) << "row " << r;
    }
    EXPECT_TRUE(LinesBetween(dc, 0, 41, 6, 41, 0, kKopfY).size() == 1u); // the second loading's bottom edge only

    // Horizontal edges in the frame pen, with the thin row line drawn first where one lies there.
    const auto p0 = kPen0, p1 = kPen1;
    const struct {
        double oy, x1, y1, x2, y2;
        std::vector<LOGPEN> pens;
    } linien[] = {
        // Head: frame, the strong rule after the stress column, the thin one between the settlements.
        {kKopfY, 0, -1, 6, -1, {p1}},
        {kKopfY, 0, -1, 0, 2, {p1}},
        {kKopfY, 6, -1, 6, 2, {p1}},
        {kKopfY, 2, -1, 2, 2, {p1}},
        {kKopfY, 4, 0, 4, 1, {p0}},
        // The head's bottom edge is the top of the first loading's caption box.
        {kKopfY, 0, 2, 6, 2, {p0, p1, p1}},
        // First loading: caption box, table, rules.
        {kErstY, 0, -3, 0, -2, {p1}},
        {kErstY, 6, -3, 6, -2, {p1}},
        {kErstY, 0, -2, 6, -2, {p0, p1, p1}},
        {kErstY, 0, -2, 0, 14, {p1}},
        {kErstY, 6, -2, 6, 14, {p1}},
        {kErstY, 2, -2, 2, 14, {p1}},
        {kErstY, 4, -2, 4, 14, {p0}},
        // Its bottom edge is the top of the unloading's caption box.
        {kErstY, 0, 14, 6, 14, {p0, p1, p1}},
        // Unloading.
        {kEntY, 0, -2, 0, -1, {p1}},
        {kEntY, 6, -2, 6, -1, {p1}},
        {kEntY, 0, -1, 6, -1, {p0, p1, p1}},
        {kEntY, 0, -1, 0, 4, {p1}},
        {kEntY, 6, -1, 6, 4, {p1}},
        {kEntY, 2, -1, 2, 4, {p1}},
        {kEntY, 4, -1, 4, 4, {p0}},
        {kEntY, 0, 4, 6, 4, {p0, p1, p1}},
        // Second loading; its bottom edge lies below the last thin row line.
        {kZweitY, 0, -2, 0, -1, {p1}},
        {kZweitY, 6, -2, 6, -1, {p1}},
        {kZweitY, 0, -1, 6, -1, {p0, p1, p1}},
        {kZweitY, 0, -1, 0, 14, {p1}},
        {kZweitY, 6, -1, 6, 14, {p1}},
        {kZweitY, 2, -1, 2, 14, {p1}},
        {kZweitY, 4, -1, 4, 14, {p0}},
        {kZweitY, 0, 14, 6, 14, {p1}},
    };
    for (const auto& l : linien)
        EXPECT_EQ(LinesBetween(dc, l.x1, l.y1, l.x2, l.y2, 0, l.oy), l.pens)
            << l.oy << ": " << l.x1 << ", " << l.y1 << " - " << l.x2 << ", " << l.y2;
}

TEST_F(Plattendruck, ResultTableTextsAndRules)
{
    Zeichne(Block1());
    PruefeTexte(dc, kErgebnisX, kErgebnisY,
                {{6, 3.5, 1, "a0"}, {6, 6.5, 1, "a1"}, {6, 9.5, 1, "a2"},
                 {6, 12, 1, "IST"}, {6, 14, 1, "SOLL"}, {6, 16, 1, "IST"}, {6, 18, 1, "SOLL"},
                 {9, 13, 2, "52,1"}, {9, 13, 3, "121,6"}, {9, 15, 3, ">=120"}, {9, 15, 2, std::nullopt},
                 {6, 16, 2.5, "2,33"}, {6, 18, 2.5, "<=2,5"}});
    // Coefficients on their separators.
    const struct {
        double x, y;
        const char* wert;
    } koeffizienten[] = {{3.5, 2, "14,5"}, {6.5, 2, "0,0155"}, {9.5, 2, "-0,00016"},
                         {3.5, 3, "18,5"}, {6.5, 3, "0,0195"}, {9.5, 3, "-0,00020"}};
    for (const auto& k : koeffizienten)
        EXPECT_TRUE(DezimalAn(dc, Platz::DezimalUnten, k.x, k.y, kErgebnisX, kErgebnisY, k.wert)) << k.wert;
    // Captions in mark-up.
    EXPECT_TRUE(MarkupAn(Platz::FormelLinksUnten, 0.5, 2, kErgebnisX, kErgebnisY, "E<t>v1"));
    EXPECT_TRUE(MarkupAn(Platz::FormelLinksUnten, 0.5, 3, kErgebnisX, kErgebnisY, "E<t>v2"));
    EXPECT_TRUE(MarkupAn(Platz::FormelRechtsUnten, 12.7, 0, kErgebnisX, kErgebnisY, "E<t>v<n>-Werte [MN/m²]"));
    EXPECT_TRUE(MarkupAn(Platz::FormelRechtsUnten, 17.3, 0, kErgebnisX, kErgebnisY, "E<t>v2<n> / E<t>v1 <n>[-]"));
    // Measured values in bold, required values and coefficients in the normal font.
    for (const char* fett : {"52,1", "121,6", "2,33"})
        EXPECT_TRUE(SameFont(dc.FindText(fett)->logFont, "Tahoma", 300, 700)) << fett;
    for (const char* normal : {">=120", "<=2,5", "0,0155"})
        EXPECT_TRUE(SameFont(dc.FindText(normal)->logFont, "Tahoma", 300, 400)) << normal;

    const auto p0 = kPen0, p1 = kPen1;
    const struct {
        double x1, y1, x2, y2;
        std::vector<LOGPEN> pens;
    } linien[] = {
        {0.25, -1, 24, -1, {p1}}, {0.25, 3, 24, 3, {p1}}, {0.25, -1, 0.25, 3, {p1}}, {24, -1, 24, 3, {p1}},
        {0.25, 1, 24, 1, {p1}},   {11, 0, 19, 0, {p0}},   {0.25, 2, 15, 2, {p0}},
        {2, -1, 2, 3, {p0}},      {5, -1, 5, 3, {p0}},    {8, -1, 8, 3, {p0}},
        {13, 0, 13, 3, {p0}},     {17, 0, 17, 3, {p0}},
        {11, -1, 11, 3, {p1}},    {15, -1, 15, 3, {p1}},  {19, -1, 19, 3, {p1}},
    };
    for (const auto& l : linien)
        EXPECT_EQ(LinesBetween(dc, l.x1, l.y1, l.x2, l.y2, kErgebnisX, kErgebnisY), l.pens)
            << l.x1 << ", " << l.y1 << " - " << l.x2 << ", " << l.y2;
}

TEST_F(Plattendruck, RequiredValuesOnlyWithAValue)
{
    const struct {
        const char *ev2, *verhaeltnis;
        std::optional<std::string> ev2Text, verhaeltnisText;
    } faelle[] = {
        {"120", "2,5", ">=120", "<=2,5"},
        {"", "2,3", std::nullopt, "<=2,3"},
        {"100", "", ">=100", std::nullopt},
        {"", "", std::nullopt, std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.ev2) + "/" + f.verhaeltnis);
        std::vector<std::string> felder(36);
        felder[22] = "2,33";
        felder[34] = f.ev2;
        felder[35] = f.verhaeltnis;
        Zeichne(Block(felder));
        // The measured ratio stands at 16 on the same row; the required cells hold only their text.
        PruefeTexte(dc, kErgebnisX, kErgebnisY, {{9, 15, 3, f.ev2Text}, {6, 18, 2.5, f.verhaeltnisText}});
        EXPECT_FALSE(HasText(dc, ">="));
        EXPECT_FALSE(HasText(dc, "<="));
    }
}

TEST_F(Plattendruck, DiagramFrameAndPlotWindow)
{
    Zeichne(Block1());
    const struct {
        double x1, y1, x2, y2;
    } rahmen[] = {{0.25, 0, 24, 0}, {24, 0, 24, 37.65}, {0.25, 37.65, 24, 37.65}, {0.25, 0, 0.25, 37.65}};
    for (const auto& r : rahmen)
        EXPECT_EQ(LinesBetween(dc, r.x1, r.y1, r.x2, r.y2, kDiagrammX, kDiagrammY), std::vector<LOGPEN>{kPen1})
            << r.x1 << ", " << r.y1 << " - " << r.x2 << ", " << r.y2;

    // The plot window's outline, drawn by the diagram in the curve pen: columns 9.25 to 29,
    // rows 24 to 57.15 of the page.
    const CPoint lo = Device(9.25, 24);
    const CPoint ru = Device(29, 57.15);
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
}

TEST_F(Plattendruck, DiagramIsTheDirectCallWithTheSheetsArguments)
{
    const std::string diagramme[] = {kDiagramm, "", "0@1|0@100|0,5|50", "0@0,3|0@300|0,1@0,2@0,3|100@200@300||||"};
    for (const std::string& b2 : diagramme) {
        SCOPED_TRACE(b2);
        Zeichne(Block1(), b2);

        RecordingDc direkt;
        DiagrammAllein(direkt, DrawPlattendruckDiagramm, b2, 9.25, 24, 29, 57.15);

        // The diagram is the last thing the sheet draws, right after its frame; it always draws
        // at least its own frame and axes.
        ASSERT_FALSE(direkt.Calls().empty());
        const RecordingDc::Call* davor = PruefeSchluss(dc, direkt);
        ASSERT_NE(davor, nullptr);
        EXPECT_EQ(davor->kind, RecordingDc::Kind::LineTo);
        EXPECT_EQ(davor->points.back(), Device(0.25, 0, kDiagrammX, kDiagrammY));
    }
}

TEST_F(Plattendruck, PageRectangleDoesNotMoveAnything)
{
    Zeichne(Block1());
    PruefeSeitenrechteckOhneWirkung(
        [&](const CRect& rect) { blatt->DrawPlattendruckBlatt(&dc, rect, Block1(), kDiagramm, kTitel); });
}

} // namespace
