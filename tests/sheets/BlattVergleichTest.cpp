// The comparison sheet: the diagram frame and the curves of up to six tests on the axes of the
// first one with data, in their own colours, and the legend table below.
#include "sheets/ProtokollBlatt.h"
#include "sheets/versuche/Versuchsarten.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace blatttest;

constexpr double kDiagrammY = 17, kLegendeY = 40;
constexpr std::array<double, 8> kSpalten = {0, 3.5, 7.9, 12.3, 16.7, 21.1, 25.5, 29.9};
constexpr std::array<double, 11> kZeilen = {0, 1.5, 2.7, 3.9, 6.7, 9.5, 12.3, 15.1, 17.9, 20.7, 23.5};

const LOGPEN kPen0{PS_SOLID, 1, RGB(100, 100, 100)};
const LOGPEN kPen1{PS_SOLID, 20, 0};

constexpr COLORREF kRot = 0x0000ff, kGruen = 0x00ff00, kBlau = 0xff0000;

// One compared test: its stored colour text, its diagram string (with its own bars) and its nine
// legend texts (rows 1 to 9).
struct Kurve {
    std::string farbe;
    std::string diagramm;
    std::vector<std::string> legende;
};

// The protocol of a comparison as the project stores it: colours in item 2 field 1, legends in
// item 2 fields 4 to 9, the diagram strings in item 6 with '|' written '#'.
std::string VergleichXml(int version, const std::vector<Kurve>& kurven)
{
    std::string farben;
    std::array<std::string, 6> legenden;
    std::string diagramme;
    for (std::size_t i = 0; i < 6; ++i) {
        const Kurve k = i < kurven.size() ? kurven[i] : Kurve{};
        if (i > 0) {
            farben += '@';
            diagramme += '|';
        }
        farben += k.farbe;
        std::string d = k.diagramm;
        std::replace(d.begin(), d.end(), '|', '#');
        diagramme += d;
        for (const std::string& text : k.legende) legenden[i] += "@" + text;
    }
    std::string item2 = "|" + farben + "||";
    for (const std::string& l : legenden) item2 += "|" + l;
    std::string speziell = "{}{}{" + item2 + "}{}{}{}{" + diagramme + "}";
    for (int i = 7; i < 20; ++i) speziell += "{}";
    return "<protokoll version=\"0.0.2\" ID=\"P-9\" titel_ID=\"0\" pruefart_ID=\"1018\" pruefart_VER=\"" +
           std::to_string(version) + "\" pruefunterartKuerzel=\"\"><daten><daten_allgemein>{|Vergleichstitel}" +
           "</daten_allgemein><daten_speziell>" + speziell +
           "</daten_speziell><daten_messungen/></daten></protokoll>";
}

// Grain-size strings in the plain layout (field 8 '1'): the frame stands on the plot rectangle and
// the size ticks are field 0's values. Two points of each curve lie inside the window.
const std::string kKornA = "0,1@1@10|0@50@100|0,2@2|20@60|||||1";
const std::string kKornB = "0,01@100|0@100|0,5@5|30@70|||||1";

// Where the grain-size diagram puts the marker of a point on kKornA's axes.
CPoint KornMarke(const CRect& p, double groesse, double prozent)
{
    const double xMin = std::log10(0.1);
    const double xFaktor = (static_cast<double>(p.right) - p.left) / (std::log10(10.0) - xMin);
    const double yFaktor = (static_cast<double>(p.bottom) - p.top) / 100.0;
    return {static_cast<int>(p.left + (std::log10(groesse) - xMin) * xFaktor + 15),
            static_cast<int>(p.bottom - prozent * yFaktor - 15)};
}

// Proctor strings: ticks 0.06 to 0.16 and 1.80 to 2.05; test points in fields 2 and 3.
std::string Proctor(const std::string& wasser, const std::string& dichte, const std::string& f6 = "",
                    const std::string& f7 = "", const std::string& x = "0,06@0,08@0,10@0,12@0,14@0,16")
{
    return x + "|1,80@1,85@1,90@1,95@2,00@2,05|" + wasser + "|" + dichte + "|||" + f6 + "|" + f7;
}

// Whether a marker of the type stands centred on p with half-size s, drawn with a pen of that colour.
bool MarkerAn(const RecordingDc& dc, int typ, CPoint p, int s, COLORREF stiftFarbe)
{
    const CRect r{p.x - s, p.y - s, p.x + s, p.y + s};
    for (const RecordingDc::Call& c : dc.Calls()) {
        const bool stift = c.pen.GetLogPen().color == stiftFarbe;
        switch (typ) {
        case 0:
        case 3:
            if (c.kind == RecordingDc::Kind::Ellipse && c.rect == r && stift) return true;
            break;
        case 1:
            if (c.kind == RecordingDc::Kind::Polygon && c.points.size() == 2 && c.points[0] == CPoint{r.left, r.top} &&
                c.points[1] == CPoint{r.right, r.bottom} && stift)
                return true;
            break;
        case 2:
            if (c.kind == RecordingDc::Kind::Rectangle && c.rect == r && stift) return true;
            break;
        case 4:
            if (c.kind == RecordingDc::Kind::Polygon && c.points.size() == 3 && c.points[1] == CPoint{p.x, r.bottom})
                return true;
            break;
        case 5:
            if (c.kind == RecordingDc::Kind::FillRect && c.rect == r) return true;
            break;
        default: break;
        }
    }
    return false;
}

// Line segments drawn with a pen of this colour and width.
int LinienMit(const RecordingDc& dc, COLORREF farbe, int breite)
{
    int n = 0;
    for (const RecordingDc::Segment& s : dc.Lines())
        if (s.pen.color == farbe && s.pen.width == breite) ++n;
    return n;
}

// The plot rectangle of the diagram in device units.
CRect Plot()
{
    const CPoint lo = Device(3, 2.27, 0, kDiagrammY);
    const CPoint ru = Device(29, 19.1, 0, kDiagrammY);
    return {lo.x, lo.y, ru.x, ru.y};
}

bool Linie(const RecordingDc& dc, CPoint a, CPoint b, const LOGPEN& pen)
{
    for (const RecordingDc::Segment& s : dc.Lines())
        if (((s.from == a && s.to == b) || (s.from == b && s.to == a)) && s.pen == pen) return true;
    return false;
}

// Markers (ellipses, polygons, rectangles, filled squares) inside the diagram frame.
int MarkerImDiagramm(const RecordingDc& dc)
{
    const int oben = Device(0, 0.27, 0, kDiagrammY).y;
    const int unten = Device(0, 22.1, 0, kDiagrammY).y;
    int n = 0;
    for (const RecordingDc::Call& c : dc.Calls()) {
        const bool marker = c.kind == RecordingDc::Kind::Ellipse || c.kind == RecordingDc::Kind::Polygon ||
                            c.kind == RecordingDc::Kind::Rectangle || c.kind == RecordingDc::Kind::FillRect;
        if (marker && c.rect.top <= oben && c.rect.top >= unten) ++n;
        else if (marker && !c.points.empty() && c.points[0].y <= oben && c.points[0].y >= unten) ++n;
    }
    return n;
}

// The DrawText call whose formatting rectangle is r.
const RecordingDc::Call* TextIn(const RecordingDc& dc, const CRect& r)
{
    for (const RecordingDc::Call& c : dc.Calls())
        if (c.kind == RecordingDc::Kind::DrawText && c.rect == r) return &c;
    return nullptr;
}

class Vergleich : public BlattTest {
protected:
    void Zeichne(int version, const std::vector<Kurve>& kurven)
    {
        test = std::make_unique<CV_Grafikmisch>(version);
        ASSERT_TRUE(test->ParseXml(VergleichXml(version, kurven), true));
        ZeichneSeite(*test, 1);
    }

    std::unique_ptr<CV_Grafikmisch> test;
};

TEST_F(Vergleich, TitleFramesLegendGridAndCellsStandOnTheirRows)
{
    std::vector<Kurve> kurven;
    for (int c = 1; c <= 6; ++c) {
        Kurve k{"0xff", "", {}};
        for (int r = 1; r <= 9; ++r) k.legende.push_back(std::string("L").append(std::to_string(r)).append(",").append(std::to_string(c)));
        kurven.push_back(k);
    }
    Zeichne(1, kurven);

    PruefeTitel(dc, "Vergleichstitel");

    // Diagram frame, page rows 17.27 to 39.1, in pen 1.
    EXPECT_EQ(LinesBetween(dc, 0, 0.27, 0, 22.1, 0, kDiagrammY), std::vector<LOGPEN>{kPen1});
    EXPECT_EQ(LinesBetween(dc, 0, 22.1, 30, 22.1, 0, kDiagrammY), std::vector<LOGPEN>{kPen1});
    EXPECT_EQ(LinesBetween(dc, 30, 22.1, 30, 0.27, 0, kDiagrammY), std::vector<LOGPEN>{kPen1});
    EXPECT_EQ(LinesBetween(dc, 30, 0.27, 0, 0.27, 0, kDiagrammY), std::vector<LOGPEN>{kPen1});

    // Legend frame in pen 1, its inner rules in pen 0.
    EXPECT_EQ(LinesBetween(dc, 0, 0, 0, 23.5, 0, kLegendeY), std::vector<LOGPEN>{kPen1});
    EXPECT_EQ(LinesBetween(dc, 0, 23.5, 29.9, 23.5, 0, kLegendeY), std::vector<LOGPEN>{kPen1});
    EXPECT_EQ(LinesBetween(dc, 29.9, 23.5, 29.9, 0, 0, kLegendeY), std::vector<LOGPEN>{kPen1});
    EXPECT_EQ(LinesBetween(dc, 29.9, 0, 0, 0, 0, kLegendeY), std::vector<LOGPEN>{kPen1});
    for (std::size_t i = 1; i < 10; ++i)
        EXPECT_EQ(LinesBetween(dc, 0, kZeilen[i], 29.9, kZeilen[i], 0, kLegendeY), std::vector<LOGPEN>{kPen0}) << i;
    for (std::size_t j = 1; j < 7; ++j)
        EXPECT_EQ(LinesBetween(dc, kSpalten[j], 0, kSpalten[j], 23.5, 0, kLegendeY), std::vector<LOGPEN>{kPen0}) << j;

    // Cells: the row titles in column 0, the texts of item 2 field 3 + c in the curve columns.
    const char* titel[] = {"Linie",          "Protokoll Nr.",  "Prüfdatum", "Bereich / Bauabschnitt", "Station / Profil",
                           "Schicht / Höhe", "Lage zur Achse", "Bodenart",  "Bodenherkunft",          "Kommentar"};
    for (std::size_t r = 0; r < 10; ++r) {
        for (std::size_t c = 0; c < 7; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            const CPoint a = Device(kSpalten[c] + 0.1, kZeilen[r] + (r == 0 ? 0.4 : 0.2), 0, kLegendeY);
            const CPoint b = Device(kSpalten[c + 1] + 0.1, kZeilen[r + 1], 0, kLegendeY);
            const RecordingDc::Call* zelle = TextIn(dc, CRect{a.x, a.y, b.x, b.y});
            if (r == 0 && c > 0) {
                EXPECT_EQ(zelle, nullptr);
                continue;
            }
            ASSERT_NE(zelle, nullptr);
            EXPECT_EQ(zelle->align, 0u);
            EXPECT_TRUE(SameFont(zelle->logFont, "Tahoma", 300, 400));
            if (c == 0) {
                EXPECT_EQ(zelle->text, titel[r]);
                EXPECT_EQ(zelle->format, 0x910u);
            } else {
                EXPECT_EQ(zelle->text, std::string("L").append(std::to_string(r)).append(",").append(std::to_string(c)));
                EXPECT_EQ(zelle->format, 0x911u);
            }
        }
    }
}

TEST_F(Vergleich, ColoursDrawTheCurvesAndLegendSamples)
{
    Zeichne(1, {{"0xff", kKornA, {}}, {"0xff00", kKornA, {}}});

    // The curves in pens of width 20 in their colours, with marker types 0 and 1.
    EXPECT_GT(LinienMit(dc, kRot, 20), 0);
    EXPECT_GT(LinienMit(dc, kGruen, 20), 0);
    const CPoint erster = KornMarke(Plot(), 0.2, 20);
    EXPECT_TRUE(MarkerAn(dc, 0, erster, 80, kRot));
    EXPECT_TRUE(MarkerAn(dc, 1, erster, 80, kGruen));

    // Legend samples: a line in a pen of width 40 in the colour, a marker of type c - 1 at each end;
    // the columns without a colour are black.
    const COLORREF farben[] = {kRot, kGruen, 0, 0, 0, 0};
    for (std::size_t c = 1; c <= 6; ++c) {
        SCOPED_TRACE(c);
        const CPoint a = Device(kSpalten[c] + 1, 0.8, 0, kLegendeY);
        const CPoint b = Device(kSpalten[c + 1] - 1, 0.8, 0, kLegendeY);
        const LOGPEN stift{PS_SOLID, 40, farben[c - 1]};
        EXPECT_TRUE(Linie(dc, a, b, stift));
        EXPECT_TRUE(MarkerAn(dc, static_cast<int>(c) - 1, a, 100, farben[c - 1]));
        EXPECT_TRUE(MarkerAn(dc, static_cast<int>(c) - 1, b, 100, farben[c - 1]));
    }
}

TEST_F(Vergleich, ColourTextsAreReadAsHexAfterTheirPrefix)
{
    const struct {
        const char* text;
        COLORREF farbe;
    } faelle[] = {
        {"0xff", kRot},
        {"0xff00", kGruen},
        {"0xff0000", kBlau},
        {"0x00A0B0C0", 0xA0B0C0},
        {"", 0},
        {"ff", 0},          // no prefix
        {"0x", 0},          // no digit
        {"0xzz", 0},        // no hex digit
        {" 0xff", 0},       // the prefix must stand first
        {"0x1000000ff", kRot},                  // beyond 32 bits: the colour's 24 bits count
        {"0xffffffffffffffff", 0xffffff},       // the largest 64-bit value
        {"0x10000000000000000", 0},             // too large for 64 bits
        {"0xff;", kRot},                        // the number ends at the first other character
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        Zeichne(1, {{f.text, "", {}}});
        const CPoint a = Device(kSpalten[1] + 1, 0.8, 0, kLegendeY);
        const CPoint b = Device(kSpalten[2] - 1, 0.8, 0, kLegendeY);
        EXPECT_TRUE(Linie(dc, a, b, LOGPEN{PS_SOLID, 40, f.farbe}));
    }
}

TEST_F(Vergleich, AxesComeFromTheFirstCurveWithData)
{
    // Curve 0 has no data; curve 1's size ticks and scale are the diagram's, curve 2 lies on them.
    Zeichne(1, {{"0xff", "", {}}, {"0xff00", kKornA, {}}, {"0xff0000", kKornB, {}}});
    const CRect p = Plot();
    EXPECT_TRUE(Linie(dc, {p.left, p.top}, {p.right, p.top}, kPen1));
    EXPECT_TRUE(Linie(dc, {p.right, p.top}, {p.right, p.bottom}, kPen1));
    // The size ticks of curve 1 under the plot's left and right edges; curve 2's appear nowhere.
    const auto tickUnter = [&](int x) -> std::string {
        for (const RecordingDc::Call& c : dc.TextOuts())
            if (c.points.size() == 1 && c.points[0] == CPoint{x, p.bottom - 460}) return c.text;
        return {};
    };
    EXPECT_EQ(tickUnter(p.left), "0,1");
    EXPECT_EQ(tickUnter(p.right), "10");
    EXPECT_FALSE(HasText(dc, "0,01"));

    EXPECT_TRUE(MarkerAn(dc, 1, KornMarke(p, 0.2, 20), 80, kGruen));
    EXPECT_TRUE(MarkerAn(dc, 2, KornMarke(p, 0.5, 30), 80, kBlau));
    EXPECT_TRUE(MarkerAn(dc, 2, KornMarke(p, 5, 70), 80, kBlau));
    EXPECT_EQ(LinienMit(dc, kRot, 20), 0);
}

TEST_F(Vergleich, GrainSizeStringsOfEightCharactersOrFewerAreLeftOut)
{
    // In the standard layout the frame of a drawn diagram stands 13 mm below the plot's top.
    const struct {
        const char* diagramm;
        bool gezeichnet;
    } faelle[] = {{"1@10|0@9", false}, {"1@10|0@99", true}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.diagramm);
        Zeichne(1, {{"0xff", f.diagramm, {}}});
        const CRect p = Plot();
        EXPECT_EQ(Linie(dc, {p.left, p.top - 1300}, {p.right, p.top - 1300}, kPen1), f.gezeichnet);
    }
}

TEST_F(Vergleich, ProctorCurvesShareTheFirstAxesAndKeepTheirOwnPointCounts)
{
    // Curve 0 has no data: the axes are curve 1's.
    Zeichne(2, {{"0xffff", "", {}},
                {"0xff", Proctor("0,09@0,12@0,15", "1,90@1,95@1,90"), {}},
                {"0xff00", Proctor("0,07@0,09@0,11@0,13@0,15", "1,85@1,90@1,95@1,90@1,85"), {}},
                {"0xff0000", Proctor("0,08@0,10@0,12@0,14", "1,88@1,93@1,96@1,91"), {}}});
    const CRect p = Plot();
    EXPECT_TRUE(Linie(dc, {p.left, p.top}, {p.right, p.top}, kPen1));
    EXPECT_TRUE(Linie(dc, {p.left, p.bottom}, {p.right, p.bottom}, kPen1));

    const double xFaktor = (static_cast<double>(p.right) - p.left) / (0.16 - 0.06);
    const double yFaktor = (static_cast<double>(p.bottom) - p.top) / (2.05 - 1.80);
    const auto punkt = [&](double w, double d) {
        return CPoint{static_cast<int>(p.left + (w - 0.06) * xFaktor), static_cast<int>(p.bottom - (d - 1.80) * yFaktor)};
    };
    // Every test point of every curve gets its marker (type = curve, size 100, curve colour).
    const struct {
        int typ;
        COLORREF farbe;
        std::vector<std::pair<double, double>> punkte;
    } kurven[] = {
        {1, kRot, {{0.09, 1.90}, {0.12, 1.95}, {0.15, 1.90}}},
        {2, kGruen, {{0.07, 1.85}, {0.09, 1.90}, {0.11, 1.95}, {0.13, 1.90}, {0.15, 1.85}}},
        {3, kBlau, {{0.08, 1.88}, {0.10, 1.93}, {0.12, 1.96}, {0.14, 1.91}}},
    };
    for (const auto& k : kurven) {
        SCOPED_TRACE(k.typ);
        for (const auto& [w, d] : k.punkte) EXPECT_TRUE(MarkerAn(dc, k.typ, punkt(w, d), 100, k.farbe)) << w;
        EXPECT_GT(LinienMit(dc, k.farbe, 20), 0);
        // The curve runs from its first to its last point: a count taken from another curve
        // would leave points out or add points read as 0.
        const int von = punkt(k.punkte.front().first, 0).x;
        const int bis = punkt(k.punkte.back().first, 0).x;
        for (const RecordingDc::Segment& s : dc.Lines()) {
            if (s.pen.color != k.farbe || s.pen.width != 20) continue;
            EXPECT_GE(std::min(s.from.x, s.to.x), von - 1);
            EXPECT_LE(std::max(s.from.x, s.to.x), bis + 1);
        }
    }
    EXPECT_EQ(LinienMit(dc, 0xffff, 20), 0);
}

TEST_F(Vergleich, ProctorSecondCurveUsesTheCurvesOwnCount)
{
    // Curve 0 has no second curve; curve 1 has one test point (a marker, no curve) and a second
    // curve of three points, which draws only when its own count is used.
    Zeichne(2, {{"0xff", Proctor("0,10@0,12@0,14", "1,90@1,95@1,90"), {}},
                {"0xff00", Proctor("0,11", "1,92", "0,08@0,11@0,14", "1,86@1,97@1,88"), {}}});
    EXPECT_GT(LinienMit(dc, kGruen, 20), 0);
}

TEST_F(Vergleich, ProctorWithoutUsableFirstAxesDrawsNoCurve)
{
    const struct {
        const char* name;
        std::string erste;
    } faelle[] = {
        {"one tick value", Proctor("0,10@0,12@0,14", "1,90@1,95@1,90", "", "", "0,10")},
        {"equal ends", Proctor("0,10@0,12@0,14", "1,90@1,95@1,90", "", "", "0,10@0,10")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Zeichne(2, {{"0xff", f.erste, {}}, {"0xff00", Proctor("0,10@0,12@0,14", "1,90@1,95@1,90"), {}}});
        const CRect p = Plot();
        EXPECT_FALSE(Linie(dc, {p.left, p.top}, {p.right, p.top}, kPen1));
        EXPECT_EQ(LinienMit(dc, kRot, 20), 0);
        EXPECT_EQ(LinienMit(dc, kGruen, 20), 0);
        EXPECT_EQ(MarkerImDiagramm(dc), 0);
    }
}

// Records the pen that each pen selection replaces.
class StiftProtokollDc : public RecordingDc {
public:
    CPen SelectObject(const CPen& pen) override
    {
        CPen vorher = RecordingDc::SelectObject(pen);
        wechsel.push_back({pen.GetLogPen(), vorher.GetLogPen()});
        return vorher;
    }
    using RecordingDc::SelectObject;

    struct Wechsel {
        LOGPEN neu;
        LOGPEN alt;
    };
    std::vector<Wechsel> wechsel;
};

// A pen the sheet makes for one curve or legend sample: any of width 40, or width 20 in a colour.
bool EigenerStift(const LOGPEN& p)
{
    return p.style == PS_SOLID && (p.width == 40 || (p.width == 20 && p.color != 0));
}

TEST_F(Vergleich, CurveAndSamplePensAreDeselectedBeforeTheNextOne)
{
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        const std::string d = version == 2 ? Proctor("0,10@0,12@0,14", "1,90@1,95@1,90") : kKornA;
        std::vector<Kurve> kurven;
        for (const char* farbe : {"0xff", "0xff00", "0xff0000", "0xffff", "0xff00ff", "0xffff00"})
            kurven.push_back({farbe, d, {}});
        CV_Grafikmisch versuch(version);
        ASSERT_TRUE(versuch.ParseXml(VergleichXml(version, kurven), true));
        StiftProtokollDc protokoll;
        {
            const DruckOptionen optionen(false);
            versuch.Print(1, &protokoll, kSeite);
        }
        int eigene = 0;
        for (const StiftProtokollDc::Wechsel& w : protokoll.wechsel) {
            if (!EigenerStift(w.neu)) continue;
            ++eigene;
            // Selecting the same pen again is fine; another curve's pen still in force is not.
            EXPECT_FALSE(EigenerStift(w.alt) && !(w.alt == w.neu))
                << "pen " << w.neu.color << "/" << w.neu.width << " replaced " << w.alt.color << "/" << w.alt.width;
        }
        EXPECT_GT(eigene, 0);
        EXPECT_FALSE(EigenerStift(protokoll.GetCurrentPen().GetLogPen()));
    }
}

TEST_F(Vergleich, WithoutATestOnlyTheTitleAndTheEmptyFramesPrint)
{
    ZeichneBlatt(10181, {"|", "", ""}, "Vergleichstitel", nullptr);
    PruefeTitel(dc, "Vergleichstitel");
    EXPECT_EQ(LinesBetween(dc, 0, 0.27, 30, 0.27, 0, kDiagrammY), std::vector<LOGPEN>{kPen1});
    EXPECT_EQ(LinesBetween(dc, 0, 0, 29.9, 0, 0, kLegendeY), std::vector<LOGPEN>{kPen1});
    EXPECT_EQ(LinesBetween(dc, 0, kZeilen[1], 29.9, kZeilen[1], 0, kLegendeY), std::vector<LOGPEN>{kPen0});
    EXPECT_TRUE(dc.CallsOf(RecordingDc::Kind::DrawText).empty());
    EXPECT_TRUE(dc.CallsOf(RecordingDc::Kind::Ellipse).empty());
    for (std::size_t c = 1; c <= 6; ++c)
        EXPECT_TRUE(LinesBetween(dc, kSpalten[c] + 1, 0.8, kSpalten[c + 1] - 1, 0.8, 0, kLegendeY).empty()) << c;
}

} // namespace
