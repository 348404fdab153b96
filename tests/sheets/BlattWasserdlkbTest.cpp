// Permeability sheet: the key-value and test-run tables at their grid positions with the captions
// of the test's method, the values from sheet block 1, the cell table across drawings, and the
// diagram's frame and plot rectangle.
#include "sheets/ProtokollBlatt.h"
#include "sheets/versuche/Versuchsarten.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace blatttest;

constexpr double kK[6] = {0, 8.4, 12.6, 16.8, 21.0, 25.2};            // key-value table
constexpr double kV[8] = {0, 4.2, 8.4, 12.6, 16.8, 21.0, 25.2, 30.0}; // test-run table
constexpr double kKennwerteY = 17, kVersuchY = 28.5, kDiagrammY = 53;
constexpr const char* kTitel = "Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130";

// Sheet block 1: ten key values, the test run's field 10, 16 readings "z<r>s<j>" (reading 2 with
// three sub-values, reading 3 empty) and k10.
std::string Block1()
{
    std::string b;
    for (int i = 0; i < 10; ++i) b += "Kennwert " + std::to_string(i) + "|";
    b += "20.03.2026@12,5@10,0@81,7|";
    for (int r = 0; r < 16; ++r) {
        if (r == 2) {
            b += "z2s0@z2s1@z2s2|";
            continue;
        }
        if (r == 3) {
            b += "|";
            continue;
        }
        for (int j = 0; j < 7; ++j) b.append("z").append(std::to_string(r)).append("s").append(std::to_string(j)).append(j < 6 ? "@" : "|");
    }
    return b + "2,4E-04";
}

const std::string kDiagramm = "1@2@3@4|1E-06@1E-05@1E-04@1E-03|1@2@3|2E-05@3E-05@2,5E-05|0";

std::string Doc(int version, const std::string& b1, const std::string& b2)
{
    // The version is written into pruefart_VER and, in every call here, matches the version the
    // test object was constructed with. b1 and b2 fill the last two of the six braced blocks of
    // daten_speziell, and the four blocks before them stay empty.
    return R"(<protokoll version="0.0.2" ID="P-1" titel_ID="5" pruefart_ID="1017" pruefart_VER=")" +
           std::to_string(version) +
           R"(" pruefunterartKuerzel="WD"><daten><daten_allgemein>{}{}</daten_allgemein><daten_speziell>{}{}{}{}{)" +
           b1 + "}{" + b2 + "}</daten_speziell><daten_messungen/></daten></protokoll>";
}

// What a drawing leaves on the device, call by call, for comparing two drawings.
std::vector<std::string> Abdruck(const RecordingDc& dc)
{
    // Each recorded call becomes one string. The pen's colour is left out and only its width
    // counts.
    std::vector<std::string> a;
    for (const RecordingDc::Call& c : dc.Calls()) {
        // Lines and shapes do not use the alignment a previous drawing left behind.
        const bool text = c.kind == RecordingDc::Kind::TextOut || c.kind == RecordingDc::Kind::DrawText;
        // Kind, text, font face, height, weight, alignment and pen width are followed by every
        // point, so two drawings compare equal only when each call matches in these fields and in
        // the same order.
        std::string s = std::to_string(static_cast<int>(c.kind)) + " " + c.text + " " + c.logFont.faceName + " " +
                        std::to_string(c.logFont.height) + " " + std::to_string(c.logFont.weight) + " " +
                        std::to_string(text ? c.align : 0) + " " + std::to_string(c.pen.GetLogPen().width);
        for (const CPoint& p : c.points) s.append(" ").append(std::to_string(p.x)).append(",").append(std::to_string(p.y));
        a.push_back(s);
    }
    return a;
}

class Wasserdlkb : public TabellenBlattTest {
protected:
    // Parses the document built from version, block 1 and the diagram string, then draws page
    // seite into dc. The page defaults to 1 and the diagram to kDiagramm.
    void Drucke(CV_Wasserdlkb& v, int version, const std::string& b1, const std::string& b2 = kDiagramm, int seite = 1)
    {
        ASSERT_TRUE(v.ParseXml(Doc(version, b1, b2), false));
        ZeichneSeite(v, seite);
    }

    // Each cell is compared with its text after OhneMarkup, since captions such as "k<t>10" carry
    // markup that is not drawn as written. On failure, origin row, left edge and row identify the
    // cell.
    void PruefeZellen(const std::vector<Zelle>& zellen) const
    {
        for (const Zelle& z : zellen) EXPECT_EQ(GezeichnetIn(z), OhneMarkup(z.text)) << z.oy << " " << z.x1 << " " << z.y;
    }
};

// Both methods: the key values, the test run's captions of the method and every value in its cell.
// The heading rows carry the second font, so every text line of both tables lies 0.1 lower.
TEST_F(Wasserdlkb, TablesAtTheirGridPositionsWithTheCaptionsOfTheMethod)
{
    // K and V shorten the two origin rows. Each Zelle names its table's origin, the left and right
    // column edge, the text row and the expected text.
    const double K = kKennwerteY, V = kVersuchY;
    // Cells both methods share: key values from block 1 in the value cell spanning kK[2]..kK[5],
    // the date and numbers of field 10, a sample of readings, and k10 with its value.
    const std::vector<Zelle> gemeinsam = {
        {0, K, kK[0], kK[2], 1.1, false, "Kennwerte"},
        {0, K, kK[0], kK[1], 2.1, false, "Art der Probenahme"},
        {0, K, kK[2], kK[5], 2.1, false, "Kennwert 0"},
        {0, K, kK[0], kK[1], 5.1, false, "Korndichte"},
        {0, K, kK[1], kK[2], 5.1, true, "[ g/cm³ ]"},
        {0, K, kK[2], kK[5], 5.1, false, "Kennwert 3"},
        {0, K, kK[0], kK[1], 6.1, false, "Dichte des Probekörpers "},
        {0, K, kK[1], kK[2], 8.1, true, "[ --- ]"},
        {0, K, kK[0], kK[1], 11.1, false, "Sättigungsdruck nach dem Versuch"},
        {0, K, kK[2], kK[5], 11.1, false, "Kennwert 9"},
        {0, V, kV[3], kV[7], 1.1, true, "20.03.2026"},
        {0, V, kV[4], kV[7], 2.1, true, "12,5"},
        {0, V, kV[0], kV[2], 3.1, false, "durchströmte Länge"},
        {0, V, kV[2], kV[3], 3.1, true, "l"},
        {0, V, kV[4], kV[7], 3.1, true, "10,0"},
        {0, V, kV[0], kV[1], 4.1, false, "Probekörper"},
        {0, V, kV[1], kV[2], 4.1, false, "Querschnittsfläche"},
        {0, V, kV[3], kV[4], 4.1, true, "[ cm² ]"},
        {0, V, kV[4], kV[7], 4.1, true, "81,7"},
        {0, V, kV[4], kV[5], 5.1, true, "Temperatur"},
        {0, V, kV[6], kV[7], 5.1, true, "Durchlässigkeit"},
        {0, V, kV[4], kV[5], 6.1, true, "T"},
        {0, V, kV[6], kV[7], 6.1, true, "k<t>10"},
        {0, V, kV[6], kV[7], 7.1, true, "[ m/s ]"},
        {0, V, kV[0], kV[1], 8.1, true, "z0s0"},
        {0, V, kV[6], kV[7], 8.1, true, "z0s6"},
        {0, V, kV[3], kV[4], 9.1, true, "z1s3"},
        {0, V, kV[2], kV[3], 10.1, true, "z2s2"},
        {0, V, kV[0], kV[1], 23.1, true, "z15s0"},
        {0, V, kV[5], kV[6], 23.1, true, "z15s5"},
        {0, V, kV[5], kV[6], 24.1, true, "k<t>10<n>="},
        {0, V, kV[6], kV[7], 24.1, true, "2,4E-04"},
    };
    // Captions that only the constant-head method draws.
    const std::vector<Zelle> konstant = {
        {0, V, kV[0], kV[3], 1.1, false, "Versuch mit konstantem hydraulischen Gefälle"},
        {0, V, kV[0], kV[2], 2.1, false, "hydraulischer Höhenunterschied"},
        {0, V, kV[2], kV[3], 2.1, true, "h"},
        {0, V, kV[3], kV[4], 2.1, true, "[ cm ]"},
        {0, V, kV[0], kV[4], 5.1, true, "Zeit"},
        {0, V, kV[5], kV[6], 5.1, true, "Wasserüberlauf"},
        {0, V, kV[0], kV[1], 6.1, true, "Datum"},
        {0, V, kV[5], kV[6], 6.1, true, "V<t>w"},
        {0, V, kV[2], kV[3], 7.1, true, "[ h ]"},
        {0, V, kV[5], kV[6], 7.1, true, "[ cm³ ]"},
    };
    // Captions that only the falling-head method draws. Some of them sit in other columns than
    // their constant-head counterparts: "Zeit", for example, spans kV[0]..kV[2] here but
    // kV[0]..kV[4] there.
    const std::vector<Zelle> veraenderlich = {
        {0, V, kV[0], kV[3], 1.1, false, "Versuch mit veränderlichem hydraulischen Gefälle"},
        {0, V, kV[0], kV[2], 2.1, false, "Standrohrquerschnitt"},
        {0, V, kV[2], kV[3], 2.1, true, "a"},
        {0, V, kV[3], kV[4], 2.1, true, "[ cm² ]"},
        {0, V, kV[0], kV[2], 5.1, true, "Zeit"},
        {0, V, kV[2], kV[4], 5.1, true, "Höhe im Standrohr am"},
        {0, V, kV[5], kV[6], 5.1, true, "Korrekturbeiwert"},
        {0, V, kV[2], kV[3], 6.1, true, "Anfang [ h1 ]"},
        {0, V, kV[5], kV[6], 6.1, true, "Faktor  für 10°C"},
        {0, V, kV[0], kV[1], 7.1, true, "[ min ]"},
        {0, V, kV[1], kV[2], 7.1, true, "[ s ]"},
        {0, V, kV[2], kV[3], 7.1, true, "[ m ]"},
    };
    // Versions 0 and 1 must give the constant-head captions, and 2 and 3 the falling-head ones, as
    // the selection below expects.
    for (int version : {0, 1, 2, 3}) {
        SCOPED_TRACE("version " + std::to_string(version));
        CV_Wasserdlkb versuch(version);
        Drucke(versuch, version, Block1());
        PruefeTitel(dc, kTitel);
        PruefeZellen(gemeinsam);
        PruefeZellen(version >= 2 ? veraenderlich : konstant);
        // The other method's captions appear nowhere.
        const std::vector<Zelle>& andere = version >= 2 ? konstant : veraenderlich;
        // The first two entries of each list occupy the same cells in both methods, so a match
        // here would mean the cell holds the other method's caption.
        for (const Zelle& z : {andere[0], andere[1]}) EXPECT_NE(GezeichnetIn(z), z.text);
    }
}

TEST_F(Wasserdlkb, BothTableHeadingsInTheBoldFont)
{
    CV_Wasserdlkb versuch(2);
    Drucke(versuch, 2, Block1());
    // Both headings sit in row 1.1 of their table. Their font must differ from the table font only
    // in height and weight: 335/700 against 300/400 below.
    for (const Zelle& z : {Zelle{0, kKennwerteY, kK[0], kK[2], 1.1, false, "Kennwerte"},
                           Zelle{0, kVersuchY, kV[0], kV[3], 1.1, false, "Versuch mit veränderlichem hydraulischen Gefälle"}}) {
        LOGFONT f;
        ASSERT_EQ(GezeichnetIn(z, &f), z.text);
        EXPECT_TRUE(SameFont(f, "Tahoma", 335, 700)) << z.text;
    }
    // Their neighbours are in the table font.
    LOGFONT f;
    ASSERT_EQ(GezeichnetIn({0, kVersuchY, kV[3], kV[7], 1.1, true, "20.03.2026"}, &f), "20.03.2026");
    EXPECT_TRUE(SameFont(f, "Tahoma", 300, 400));
    ASSERT_EQ(GezeichnetIn({0, kKennwerteY, kK[0], kK[1], 2.1, false, "Art der Probenahme"}, &f), "Art der Probenahme");
    EXPECT_TRUE(SameFont(f, "Tahoma", 300, 400));
}

TEST_F(Wasserdlkb, ReadingsWithFewerSubValuesLeaveTheirOtherCellsEmpty)
{
    CV_Wasserdlkb versuch(1);
    Drucke(versuch, 1, Block1());
    // The print table keeps both tables in one list. Rows 0 to 10 hold the key values and the test
    // run starts at row 11, so reading r lands in row 18 + r.
    const CPPDruckDaten& t = versuch.GetTabelle();
    // Reading 2 (row 20) has three sub-values, reading 3 (row 21) none.
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(t.GetText(20, j), j < 3 ? "z2s" + std::to_string(j) : "") << j;
        EXPECT_EQ(t.GetText(21, j), "") << j;
        EXPECT_EQ(t.GetText(22, j), "z4s" + std::to_string(j)) << j;
    }
    // Row 10.1 is reading 2: nothing may be drawn from kV[3] to the right edge, where its missing
    // sub-values 3 to 6 would stand.
    EXPECT_EQ(TexteIn(0, kVersuchY, kV[3], kV[7], 10.1), 0u);
    // Row 11.1 is reading 3, which must stay empty across the whole width while reading 4 still
    // follows in row 12.1.
    EXPECT_EQ(TexteIn(0, kVersuchY, kV[0], kV[7], 11.1), 0u);
    EXPECT_EQ(GezeichnetIn({0, kVersuchY, kV[6], kV[7], 12.1, true, "z4s6"}), "z4s6");
}

TEST_F(Wasserdlkb, DrawingAgainGivesTheSameSheetAndKeepsTheTable)
{
    CV_Wasserdlkb versuch(2);
    const CPPDruckDaten& t = versuch.GetTabelle();
    // Before any drawing the table has 11 rows, the key-value table alone. Drawing adds the 24
    // test-run rows, giving 35.
    EXPECT_EQ(t.GetSize(), 11);
    Drucke(versuch, 2, Block1());
    // The device calls of the first drawing serve as the reference for the redraw.
    const std::vector<std::string> erste = Abdruck(dc);
    EXPECT_EQ(t.GetSize(), 35);
    // A second drawing must neither append rows again nor change any recorded call.
    ZeichneSeite(versuch, 1);
    EXPECT_EQ(Abdruck(dc), erste);
    EXPECT_EQ(t.GetSize(), 35);
    // Every page carries the whole sheet.
    ZeichneSeite(versuch, 2);
    EXPECT_EQ(t.GetSize(), 35);
    EXPECT_EQ(GezeichnetIn({0, kVersuchY, kV[0], kV[3], 1.1, false, "Versuch mit veränderlichem hydraulischen Gefälle"}),
              "Versuch mit veränderlichem hydraulischen Gefälle");
    EXPECT_EQ(GezeichnetIn({0, kVersuchY, kV[6], kV[7], 24.1, true, "2,4E-04"}), "2,4E-04");
    // The heading keeps one second-font flag, however often it is drawn.
    EXPECT_EQ(t.GetCell(11, 0)->flags & kZelleZweiteSchrift, kZelleZweiteSchrift);
}

TEST_F(Wasserdlkb, TableOutlinesRowLinesAndColumnEdges)
{
    CV_Wasserdlkb versuch(1);
    Drucke(versuch, 1, Block1());
    // pen0 is the thin grey line between rows, and pen1 the thick black outline.
    const LOGPEN pen0{PS_SOLID, 1, RGB(100, 100, 100)};
    const LOGPEN pen1{PS_SOLID, 20, 0};
    const struct {
        double oy, breite;
        int zeilen;
    } tabellen[] = {{kKennwerteY, 25.2, 11}, {kVersuchY, 30.0, 24}};
    for (const auto& tb : tabellen) {
        SCOPED_TRACE(tb.oy);
        // LinesBetween takes two grid points and the table origin and yields the pens of the lines
        // drawn between them. Each outer edge must be exactly one pen1 line, and each inner row
        // line exactly one pen0 line.
        EXPECT_EQ(LinesBetween(dc, 0, 0, 0, tb.zeilen, 0, tb.oy), std::vector<LOGPEN>{pen1});
        EXPECT_EQ(LinesBetween(dc, 0, tb.zeilen, tb.breite, tb.zeilen, 0, tb.oy), std::vector<LOGPEN>{pen1});
        EXPECT_EQ(LinesBetween(dc, tb.breite, 0, tb.breite, tb.zeilen, 0, tb.oy), std::vector<LOGPEN>{pen1});
        EXPECT_EQ(LinesBetween(dc, 0, 0, tb.breite, 0, 0, tb.oy), std::vector<LOGPEN>{pen1});
        for (int i = 1; i < tb.zeilen; ++i)
            EXPECT_EQ(LinesBetween(dc, 0, i, tb.breite, i, 0, tb.oy), std::vector<LOGPEN>{pen0}) << i;
    }
    // Column edges where cells end; none inside a spanning cell.
    const struct {
        double oy, x;
        int zeile;
        bool kante;
    } kanten[] = {
        {kKennwerteY, kK[1], 0, false}, {kKennwerteY, kK[2], 0, true},  {kKennwerteY, kK[1], 1, true},
        {kKennwerteY, kK[2], 1, true},  {kKennwerteY, kK[3], 1, false}, {kKennwerteY, kK[4], 5, false},
        {kVersuchY, kV[2], 0, false},   {kVersuchY, kV[3], 0, true},    {kVersuchY, kV[5], 0, false},
        {kVersuchY, kV[1], 1, false},   {kVersuchY, kV[4], 1, true},    {kVersuchY, kV[6], 1, false},
        {kVersuchY, kV[1], 3, true},    {kVersuchY, kV[3], 4, false},   {kVersuchY, kV[4], 4, true},
        {kVersuchY, kV[1], 7, true},    {kVersuchY, kV[6], 22, true},   {kVersuchY, kV[4], 23, false},
        {kVersuchY, kV[5], 23, true},
    };
    // A column edge between row zeile and the next is expected only where a cell ends. For
    // example, the key table's heading in row 0 spans to kK[2], so there is an edge at kK[2] but
    // none at kK[1].
    for (const auto& k : kanten)
        EXPECT_EQ(LinesBetween(dc, k.x, k.zeile, k.x, k.zeile + 1, 0, k.oy).size(), k.kante ? 1u : 0u)
            << k.oy << " x " << k.x << " row " << k.zeile;
}

// The rectangle around the diagram in pen 1, and the plot frame that the diagram draws inside it;
// a diagram string with one scale value leaves the rectangle alone.
TEST_F(Wasserdlkb, DiagramRectangleAndPlot)
{
    const LOGPEN pen1{PS_SOLID, 20, 0};
    // Each case gives a diagram string and whether a plot is expected. A single x value, a single
    // y value or no string at all must leave out the plot but keep the rectangle.
    const struct {
        const char* name;
        std::string b2;
        bool diagramm;
    } faelle[] = {
        {"full", kDiagramm, true},
        {"one x value", "4|1E-06@1E-05@1E-04@1E-03|1@2|2E-05@3E-05|0", false},
        {"one y value", "1@2@3@4|1E-05|1@2|2E-05@3E-05|0", false},
        {"empty", "", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        CV_Wasserdlkb versuch(2);
        Drucke(versuch, 2, Block1(), f.b2);
        const double D = kDiagrammY;
        // The rectangle spans 30 by 10.5 from kDiagrammY and is drawn in pen1 in every case.
        EXPECT_EQ(LinesBetween(dc, 0, 0, 0, 10.5, 0, D), std::vector<LOGPEN>{pen1});
        EXPECT_EQ(LinesBetween(dc, 0, 10.5, 30, 10.5, 0, D), std::vector<LOGPEN>{pen1});
        EXPECT_EQ(LinesBetween(dc, 30, 10.5, 30, 0, 0, D), std::vector<LOGPEN>{pen1});
        EXPECT_EQ(LinesBetween(dc, 30, 0, 0, 0, 0, D), std::vector<LOGPEN>{pen1});
        const std::vector<LOGPEN> plot = f.diagramm ? std::vector<LOGPEN>{pen1} : std::vector<LOGPEN>{};
        // The plot frame runs from 3.5 to 29.0 across and from 1.0 to 7.5 down, inside the
        // rectangle. It appears only with a full diagram string.
        EXPECT_EQ(LinesBetween(dc, 3.5, 1.0, 29.0, 1.0, 0, D), plot);
        EXPECT_EQ(LinesBetween(dc, 29.0, 1.0, 29.0, 7.5, 0, D), plot);
        EXPECT_EQ(LinesBetween(dc, 29.0, 7.5, 3.5, 7.5, 0, D), plot);
        EXPECT_EQ(LinesBetween(dc, 3.5, 7.5, 3.5, 1.0, 0, D), plot);
        EXPECT_EQ(HasText(dc, "Nr"), f.diagramm);
        // Six polygons come with the full diagram and none without it. "Nr" is a text that appears
        // only when the diagram is drawn.
        EXPECT_EQ(dc.CallsOf(RecordingDc::Kind::Polygon).size(), f.diagramm ? 6u : 0u);
        // The tables do not depend on the diagram.
        EXPECT_EQ(GezeichnetIn({0, kVersuchY, kV[6], kV[7], 24.1, true, "2,4E-04"}), "2,4E-04");
    }
    // The diagram's x labels stand below the plot's lower edge, centred on their values.
    CV_Wasserdlkb versuch(2);
    Drucke(versuch, 2, Block1());
    // Device points of the plot's lower-left and lower-right corners, to which the first and last
    // x labels are tied.
    const CPoint links = Device(3.5, 7.5, 0, kDiagrammY);
    const CPoint rechts = Device(29.0, 7.5, 0, kDiagrammY);
    std::vector<std::pair<std::string, CPoint>> labels;
    for (const RecordingDc::Call& c : dc.TextOuts())
        if (c.align == (TA_BASELINE | TA_CENTER)) labels.emplace_back(c.text, c.points[0]);
    ASSERT_EQ(labels.size(), 4u);
    // The first label "1" sits on the left corner's x and the last label "4" on the right corner's
    // x, both offset 460 device units from that corner in y.
    EXPECT_EQ(labels.front(), std::make_pair(std::string("1"), CPoint{links.x, links.y - 460}));
    EXPECT_EQ(labels.back(), std::make_pair(std::string("4"), CPoint{rechts.x, rechts.y - 460}));
}

// Drawn for a test object that is not a permeability test (or for none): the tables with the
// captions of its version, the rectangle, and no diagram.
TEST_F(Wasserdlkb, NoDiagramForAnotherTest)
{
    // A different kind of test object, parsed from the same document with version 2.
    CV_Terzaghi terz;
    ASSERT_TRUE(terz.ParseXml(Doc(2, Block1(), kDiagramm), false));
    const struct {
        CVirtVersuch* test;
        const char* ueberschrift;
    } faelle[] = {{&terz, "Versuch mit veränderlichem hydraulischen Gefälle"},
                  {nullptr, "Versuch mit konstantem hydraulischen Gefälle"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ueberschrift);
        // fremd only supplies the print table that DrawWasserdlkbBlatt fills. Its own version 0
        // does not choose the captions, as the first case shows.
        CV_Wasserdlkb fremd(0);
        dc.Clear();
        // A fresh sheet per case, initialised with the foreign object or with none, then drawn
        // through the page frame and the permeability sheet directly instead of through
        // ZeichneSeite.
        blatt = std::make_unique<CProtokollBlatt>();
        blatt->Init(f.test);
        const DATENBLOECKE bloecke = {"", Block1(), kDiagramm};
        blatt->DrawSeitenrahmen(&dc, kSeite, 10171, bloecke, {}, "");
        blatt->DrawWasserdlkbBlatt(f.test, &dc, kSeite, Block1(), kDiagramm, "Titel", fremd.GetTabelle());
        EXPECT_EQ(fremd.GetTabelle().GetSize(), 35);
        // With the Terzaghi object the falling-head heading appears, matching its parsed version
        // 2. Without an object, the constant-head heading appears.
        EXPECT_EQ(GezeichnetIn({0, kVersuchY, kV[0], kV[3], 1.1, false, f.ueberschrift}), f.ueberschrift);
        // The rectangle is drawn in both cases, but there is neither a plot frame nor any polygon.
        EXPECT_EQ(LinesBetween(dc, 0, 10.5, 30, 10.5, 0, kDiagrammY).size(), 1u);
        EXPECT_TRUE(LinesBetween(dc, 3.5, 1.0, 29.0, 1.0, 0, kDiagrammY).empty());
        EXPECT_TRUE(dc.CallsOf(RecordingDc::Kind::Polygon).empty());
    }
}

} // namespace
