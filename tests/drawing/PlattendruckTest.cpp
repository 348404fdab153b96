#include "drawing/diagramme/Plattendruck.h"

#include "foundation/BlattTexte.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/drawing/DiagrammTestHilfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using namespace diagrammtest;

// A diagram string from its fields 0 … 7.
std::string Daten(const std::array<std::string, 8>& felder) { return Verbinde(felder); }

// The plot used throughout: stress 0 to 0.75 MN/m² over 6000 units (1 MN/m² = 8000 units),
// settlement 0 to 300 downwards over 6000 units (1 unit of settlement = 20 device units), so every
// value below maps to whole device units.
const CRect kRect{1000, 9000, 7000, 3000};
const std::string kSpannungen = "0@0.25@0.5@0.75";
const std::string kSetzungen = "0@100@200@300";

// A first loading of three points. With the origin the least-squares parabola is
// s = 0.5 + 262·σ − 120·σ²; through the three points alone it would be s = 10 + 220·σ − 80·σ².
const std::string kErstSpannung = "0.25@0.5@0.75";
const std::string kErstSetzung = "60@100@130";
const std::vector<CPoint> kErstKreuze = {{3000, 7800}, {5000, 7000}, {7000, 6400}};
// An empty second loading is one point at the origin, which lies on the upper left corner.
const CPoint kUrsprung{1000, 9000};

// The frame and the ticks of the standard plot.
const std::vector<Linie> kAchsenLinien = {
    {{1000, 9000}, {7000, 9000}}, {{7000, 9000}, {7000, 3000}}, {{7000, 3000}, {1000, 3000}},
    {{1000, 3000}, {1000, 9000}}, {{1000, 9000}, {1000, 9160}}, {{3000, 9000}, {3000, 9160}},
    {{5000, 9000}, {5000, 9160}}, {{7000, 9000}, {7000, 9160}}, {{1000, 9000}, {840, 9000}},
    {{1000, 7000}, {840, 7000}},  {{1000, 5000}, {840, 5000}},  {{1000, 3000}, {840, 3000}},
};

// What was drawn after the axes: the crosses (two diagonals of half-size 70 drawn one after the
// other) by their centres, the other lines of the curve pen, and the lines of the dotted pen.
struct Inhalt {
    std::vector<CPoint> kreuze;
    std::vector<Linie> kurven;
    std::vector<Linie> punktiert;
};

// The number of values of an '@' list: the ticks it gives an axis.
std::size_t Werte(const std::string& liste)
{
    return static_cast<std::size_t>(std::count(liste.begin(), liste.end(), '@')) + 1;
}

// Whether two device points differ by at most one unit each way: a fitted curve's samples may
// land one unit either side of where exact coefficients would put them.
bool Nahe(CPoint a, CPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

bool IstAchsenlinie(const Linie& l, const CRect& r)
{
    const bool rahmen = (l.from.y == l.to.y && (l.from.y == r.top || l.from.y == r.bottom)) ||
                        (l.from.x == l.to.x && (l.from.x == r.left || l.from.x == r.right));
    const bool xTick = l.from.x == l.to.x && l.from.y == r.top && l.to.y == r.top + 160;
    const bool yTick = l.from.y == l.to.y && l.from.x == r.left && l.to.x == r.left - 160;
    return rahmen || xTick || yTick;
}

class PlattendruckTest : public DiagrammTest {
protected:
    PlattendruckTest() { texte.Fill(); }

    void Diagramm(const std::string& daten, const CRect& rect = kRect)
    {
        DrawPlattendruckDiagramm(&dc, rect, daten, texte, kurvenStift, punktStift, schrift, hochSchrift);
    }

    // The lines after the first `achsen` ones, sorted into crosses, curves and dotted lines.
    Inhalt Auswerten(std::size_t achsen = kAchsenLinien.size()) const
    {
        const std::vector<RecordingDc::Segment> s = dc.Lines();
        Inhalt inhalt;
        for (std::size_t i = achsen; i < s.size(); ++i) {
            const Linie l{s[i].from, s[i].to};
            if (s[i].pen == punktStift.GetLogPen()) {
                inhalt.punktiert.push_back(l);
                continue;
            }
            EXPECT_EQ(s[i].pen, kurvenStift.GetLogPen());
            const CPoint m{l.from.x + 70, l.from.y - 70};
            if (i + 1 < s.size() && l.to == CPoint{m.x + 70, m.y - 70} && s[i + 1].pen == s[i].pen &&
                s[i + 1].from == CPoint{m.x + 70, m.y + 70} && s[i + 1].to == CPoint{m.x - 70, m.y - 70}) {
                inhalt.kreuze.push_back(m);
                ++i;
                continue;
            }
            inhalt.kurven.push_back(l);
        }
        return inhalt;
    }

    // Whether a curve passes through a device point: a drawn piece starts or ends there (within a
    // unit).
    static bool Durch(const std::vector<Linie>& linien, CPoint p)
    {
        return std::any_of(linien.begin(), linien.end(),
                           [&](const Linie& l) { return Nahe(l.from, p) || Nahe(l.to, p); });
    }

    // Every line after the axes lies in the plot, a cross reaching no further than its half-size.
    void ExpectImFenster(const CRect& r = kRect) const
    {
        const Inhalt inhalt = Auswerten();
        const auto innen = [&](CPoint p, int rand) {
            return r.left - rand <= p.x && p.x <= r.right + rand && r.bottom - rand <= p.y && p.y <= r.top + rand;
        };
        for (const CPoint& k : inhalt.kreuze) EXPECT_TRUE(innen(k, 0)) << k.x << ", " << k.y;
        for (const auto* linien : {&inhalt.kurven, &inhalt.punktiert}) {
            for (const Linie& l : *linien) EXPECT_TRUE(innen(l.from, 0) && innen(l.to, 0)) << l;
        }
    }

    CBlattTexte texte;
    const CPen kurvenStift{PS_SOLID, 20, RGB(0, 0, 0)};
    const CPen punktStift{PS_DOT, 1, RGB(0, 0, 0)};
    const CFont schrift{LOGFONT{.faceName = "Tahoma", .height = 300}};
    const CFont hochSchrift{LOGFONT{.faceName = "Tahoma", .height = 300, .escapement = 2700}};
};

// ---- Axes ----

TEST_F(PlattendruckTest, FewerThanThreeFirstLoadingValuesDrawAxesOnly)
{
    for (const char* erst : {"", "0.25", "0.25@0.5"}) {
        SCOPED_TRACE(erst);
        dc = RecordingDc{};
        Diagramm(Daten({kSpannungen, kSetzungen, erst, "60@100", "0.5@0.25", "100@60", "0.25@0.5", "60@100"}));

        // Frame clockwise from the top left, stress ticks upwards from the upper edge, settlement
        // ticks to the left; no grid.
        EXPECT_EQ(Linien(), kAchsenLinien);
        for (const RecordingDc::Segment& s : dc.Lines()) EXPECT_EQ(s.pen, kurvenStift.GetLogPen());

        // Titles, then the stress labels above the ticks and the settlement labels from 0 at the
        // upper edge down to 300 at the lower one.
        const std::vector<Text> erwartet = {
            {"Normalspannung [MN/m²]", {7000, 9700}, TA_BASELINE | TA_RIGHT, 0},
            {"Setzung [0,01mm]", {100, 7050}, TA_BOTTOM, 2700},
            {"0", {1000, 9260}, TA_BASELINE | TA_CENTER, 0},
            {"0.25", {3000, 9260}, TA_BASELINE | TA_CENTER, 0},
            {"0.5", {5000, 9260}, TA_BASELINE | TA_CENTER, 0},
            {"0.75", {7000, 9260}, TA_BASELINE | TA_CENTER, 0},
            {"0", {840, 8900}, TA_BASELINE | TA_RIGHT, 0},
            {"100", {840, 6900}, TA_BASELINE | TA_RIGHT, 0},
            {"200", {840, 4900}, TA_BASELINE | TA_RIGHT, 0},
            {"300", {840, 2900}, TA_BASELINE | TA_RIGHT, 0},
        };
        std::vector<Text> texte;
        for (const RecordingDc::Call& c : dc.TextOuts()) {
            texte.push_back({c.text, c.points[0], c.align, c.logFont.escapement});
            EXPECT_EQ(c.logFont.height, 300);
        }
        EXPECT_EQ(texte, erwartet);
    }
}

TEST_F(PlattendruckTest, TicksStandAtTruncatedIntegerSteps)
{
    struct Case {
        const char* name;
        CRect rect;
        std::string spannungen, setzungen;
        std::vector<int> x, y;
    } cases[] = {
        // 6001 / 3 = 2000 both ways: the last tick falls one unit short of the edge (towards zero
        // on the way down, not 2001).
        {"uneven plot", {1000, 9000, 7001, 2999}, kSpannungen, kSetzungen, {1000, 3000, 5000, 7000},
         {9000, 7000, 5000, 3000}},
        {"five stress values", {1000, 9000, 7001, 2999}, "0@1@2@3@4", "0@300", {1000, 2500, 4000, 5500, 7000},
         {9000, 2999}},
        {"two values each", kRect, "0@1", "0@50", {1000, 7000}, {9000, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc = RecordingDc{};
        Diagramm(Daten({c.spannungen, c.setzungen}), c.rect);
        std::vector<Linie> erwartet = {{{c.rect.left, c.rect.top}, {c.rect.right, c.rect.top}},
                                       {{c.rect.right, c.rect.top}, {c.rect.right, c.rect.bottom}},
                                       {{c.rect.right, c.rect.bottom}, {c.rect.left, c.rect.bottom}},
                                       {{c.rect.left, c.rect.bottom}, {c.rect.left, c.rect.top}}};
        for (int x : c.x) erwartet.push_back({{x, c.rect.top}, {x, c.rect.top + 160}});
        for (int y : c.y) erwartet.push_back({{c.rect.left, y}, {c.rect.left - 160, y}});
        EXPECT_EQ(Linien(), erwartet);

        std::vector<CPoint> beschriftung;
        for (int x : c.x) beschriftung.push_back({x, c.rect.top + 260});
        for (int y : c.y) beschriftung.push_back({c.rect.left - 160, y - 100});
        std::vector<CPoint> gezeichnet;
        for (const Text& t : Texte()) gezeichnet.push_back(t.at);
        ASSERT_GE(gezeichnet.size(), 2u);
        EXPECT_EQ(std::vector<CPoint>(gezeichnet.begin() + 2, gezeichnet.end()), beschriftung);
    }
}

// Axes without two finite, different end values place no point: the frame and the titles stay,
// ticks and labels only where an axis has two values to step between.
TEST_F(PlattendruckTest, UnusableAxisDrawsFrameAndTitlesOnly)
{
    struct Case {
        const char* name;
        std::string spannungen, setzungen;
    } cases[] = {
        {"empty block", "", ""},
        {"one stress value", "0.5", kSetzungen},
        {"one settlement value", kSpannungen, "300"},
        {"equal stress ends", "0@0.5@0", kSetzungen},
        {"equal settlement ends", kSpannungen, "0@100@0"},
        {"stress end nan", "0@0.25@0.5@nan", kSetzungen},
        {"stress end inf", "0@inf", kSetzungen},
        {"settlement end 1e999", kSpannungen, "0@1e999"},
        {"settlement start -inf", kSpannungen, "-inf@300"},
        {"range overflows the factor", "0@1e-320", kSetzungen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc = RecordingDc{};
        Diagramm(Daten({c.spannungen, c.setzungen, kErstSpannung, kErstSetzung, "0.75@0.5@0.25", "130@120@100",
                        kErstSpannung, kErstSetzung}));
        const std::vector<Linie> linien = Linien();
        ASSERT_GE(linien.size(), 4u);
        EXPECT_EQ(std::vector<Linie>(linien.begin(), linien.begin() + 4),
                  std::vector<Linie>(kAchsenLinien.begin(), kAchsenLinien.begin() + 4));
        for (const Linie& l : linien) EXPECT_TRUE(IstAchsenlinie(l, kRect)) << l;
        const std::vector<Text> t = Texte();
        ASSERT_GE(t.size(), 2u);
        EXPECT_EQ(t[0].text, "Normalspannung [MN/m²]");
        EXPECT_EQ(t[1].text, "Setzung [0,01mm]");
        ExpectOnPage();
    }
}

// ---- First loading ----

TEST_F(PlattendruckTest, FirstLoadingCrossesAndParabolaThroughTheOrigin)
{
    Diagramm(Daten({kSpannungen, kSetzungen, kErstSpannung, kErstSetzung}));
    const Inhalt inhalt = Auswerten();

    // The three points (the last on the right edge) and the origin of the empty second loading.
    std::vector<CPoint> kreuze = kErstKreuze;
    kreuze.push_back(kUrsprung);
    EXPECT_EQ(inhalt.kreuze, kreuze);
    EXPECT_TRUE(inhalt.punktiert.empty());

    // 320 samples drawn as 319 joined pieces from stress 0 to just short of the last point.
    ASSERT_EQ(inhalt.kurven.size(), 319u);
    for (std::size_t i = 1; i < inhalt.kurven.size(); ++i) EXPECT_EQ(inhalt.kurven[i].from, inhalt.kurven[i - 1].to);
    const auto parabel = [](double s) { return 0.5 + 262 * s - 120 * s * s; };
    EXPECT_TRUE(Nahe(inhalt.kurven.front().from, {1000, 8990}));
    // Sample 80 at σ = 0.1875: s = 45.40625, y = 9000 − 908.125; the fit without the origin would
    // put it at 8031.
    EXPECT_TRUE(Durch(inhalt.kurven, {2500, 8091}));
    const double letzte = 0.75 * 319 / 320;
    EXPECT_TRUE(Nahe(inhalt.kurven.back().to,
                     {static_cast<int>(1000 + letzte * 8000), static_cast<int>(9000 - parabel(letzte) * 20)}));
    for (const Linie& l : inhalt.kurven) {
        const double s = (l.to.x - 1000) / 8000.0;
        EXPECT_NEAR(l.to.y, 9000 - 20 * parabel(s), 2.0) << l;
    }
    ExpectImFenster();
}

TEST_F(PlattendruckTest, CrossOnlyForPointsInsideOrOnTheFrame)
{
    struct Case {
        const char* name;
        std::string spannung, setzung;
        std::vector<CPoint> kreuze;
    } cases[] = {
        {"on the right edge", "0.25@0.5@0.75", "60@100@130", {{3000, 7800}, {5000, 7000}, {7000, 6400}}},
        {"on the lower edge", "0.25@0.5@0.625", "60@100@300", {{3000, 7800}, {5000, 7000}, {6000, 3000}}},
        {"right of the plot", "0.25@0.5@0.875", "60@100@130", {{3000, 7800}, {5000, 7000}}},
        {"below the plot", "0.25@0.5@0.625", "60@100@305", {{3000, 7800}, {5000, 7000}}},
        {"above the plot", "0.25@0.5@0.625", "-5@100@130", {{5000, 7000}, {6000, 6400}}},
        {"on the left edge", "0@0.5@0.625", "60@100@130", {{1000, 7800}, {5000, 7000}, {6000, 6400}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc = RecordingDc{};
        Diagramm(Daten({kSpannungen, kSetzungen, c.spannung, c.setzung}));
        std::vector<CPoint> kreuze = c.kreuze;
        kreuze.push_back(kUrsprung);
        const Inhalt inhalt = Auswerten();
        EXPECT_EQ(inhalt.kreuze, kreuze);
        EXPECT_FALSE(inhalt.kurven.empty());
        ExpectImFenster();
    }
}

TEST_F(PlattendruckTest, ParabolaIsCutAtTheLowerEdge)
{
    // s = 0.5 + 262·σ − 120·σ² scaled by 3 runs past 300 before σ = 0.75.
    Diagramm(Daten({kSpannungen, kSetzungen, kErstSpannung, "180@300@390"}));
    const Inhalt inhalt = Auswerten();
    ASSERT_FALSE(inhalt.kurven.empty());
    EXPECT_EQ(inhalt.kurven.back().to.y, 3000);
    EXPECT_LT(inhalt.kurven.back().to.x, 5000);
    ExpectImFenster();
}

TEST_F(PlattendruckTest, NoFitDrawsTheCrossesOnly)
{
    struct Case {
        const char* name;
        std::string spannung, setzung;
        std::vector<CPoint> kreuze;
    } cases[] = {
        // With the origin only two different stresses.
        {"one stress", "0.5@0.5@0.5", "60@100@130", {{5000, 7800}, {5000, 7000}, {5000, 6400}}},
        {"all at stress 0", "0@0@0", "60@100@130", {{1000, 7800}, {1000, 7000}, {1000, 6400}}},
        {"stress nan", "0.25@nan@0.75", "60@100@130", {{3000, 7800}, {7000, 6400}}},
        {"settlement inf", "0.25@0.5@0.75", "60@inf@130", {{3000, 7800}, {7000, 6400}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc = RecordingDc{};
        Diagramm(Daten({kSpannungen, kSetzungen, c.spannung, c.setzung}));
        std::vector<CPoint> kreuze = c.kreuze;
        kreuze.push_back(kUrsprung);
        const Inhalt inhalt = Auswerten();
        EXPECT_EQ(inhalt.kreuze, kreuze);
        EXPECT_TRUE(inhalt.kurven.empty());
        EXPECT_TRUE(inhalt.punktiert.empty());
    }
}

// ---- Unloading and second loading ----

TEST_F(PlattendruckTest, UnloadingCrossesInnerPointsAndIsDottedPointToPoint)
{
    struct Case {
        const char* name;
        std::string spannung, setzung;
        std::vector<CPoint> kreuze;
        std::vector<Linie> punktiert;
    } cases[] = {
        {"one point", "0.75", "130", {}, {}},
        {"two points", "0.75@0.5", "130@120", {}, {{{7000, 6400}, {5000, 6600}}}},
        {"three points", "0.75@0.5@0.25", "130@120@100", {{5000, 6600}},
         {{{7000, 6400}, {5000, 6600}}, {{5000, 6600}, {3000, 7000}}}},
        // Cut to the three first-loading points and the origin.
        {"five points", "0.75@0.5@0.25@0.125@0", "130@120@100@90@80", {{5000, 6600}, {3000, 7000}},
         {{{7000, 6400}, {5000, 6600}}, {{5000, 6600}, {3000, 7000}}, {{3000, 7000}, {2000, 7200}}}},
        // A piece leaving the plot ends on its edge. A level piece between two points of equal
        // settlement is drawn as well (after the others), cut to the stress range.
        {"flat and leaving", "0.75@0.5@0.25", "130@130@400", {{5000, 6400}},
         {{{5000, 6400}, {3740, 3000}}, {{7000, 6400}, {5000, 6400}}}},
        {"flat beyond the right edge", "1.5@0.5", "130@130", {}, {{{7000, 6400}, {5000, 6400}}}},
        {"flat below the plot", "0.75@0.5", "900@900", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc = RecordingDc{};
        // The first loading's stresses allow no fit, so all curve-pen lines are crosses.
        Diagramm(Daten({kSpannungen, kSetzungen, "0.5@0.5@0.5", "60@100@130", c.spannung, c.setzung}));
        std::vector<CPoint> kreuze = {{5000, 7800}, {5000, 7000}, {5000, 6400}, kUrsprung};
        kreuze.insert(kreuze.end(), c.kreuze.begin(), c.kreuze.end());
        const Inhalt inhalt = Auswerten();
        EXPECT_EQ(inhalt.kreuze, kreuze);
        EXPECT_TRUE(inhalt.kurven.empty());
        EXPECT_EQ(inhalt.punktiert, c.punktiert);
    }
}

TEST_F(PlattendruckTest, SecondLoadingIsCutToTheFirstLoadingAndTheOrigin)
{
    // The first four points lie on s = 40 + 160·σ + 64·σ²; the last two do not and are not used.
    Diagramm(Daten({kSpannungen, kSetzungen, "0.5@0.5@0.5", "60@100@130", "", "",
                    "0@0.125@0.25@0.375@0.5@0.75", "40@61@84@109@250@290"}));
    const Inhalt inhalt = Auswerten();
    const std::vector<CPoint> kreuze = {{5000, 7800}, {5000, 7000}, {5000, 6400}, {1000, 8200},
                                        {2000, 7780}, {3000, 7320}, {4000, 6820}};
    EXPECT_EQ(inhalt.kreuze, kreuze);
    ASSERT_EQ(inhalt.kurven.size(), 319u);
    EXPECT_TRUE(Nahe(inhalt.kurven.front().from, {1000, 8200}));
    // Sample 160 at σ = 0.1875: s = 72.25.
    EXPECT_TRUE(Durch(inhalt.kurven, {2500, 7555}));
    // It ends short of the fourth point's stress.
    for (const Linie& l : inhalt.kurven) EXPECT_LT(l.to.x, 4000) << l;
    // An empty unloading is a single point: no cross, no line.
    EXPECT_TRUE(inhalt.punktiert.empty());
}

TEST_F(PlattendruckTest, EmptySecondLoadingIsOneCrossAtTheOriginWhenInside)
{
    struct Case {
        const char* name;
        std::string spannungen, setzungen;
        std::vector<CPoint> kreuze;
    } cases[] = {
        {"origin in the corner", kSpannungen, kSetzungen, {{5000, 7800}, {5000, 7000}, {5000, 6400}, kUrsprung}},
        // Stress 0.25 to 0.75 over 6000 units, 1 MN/m² = 12000 units.
        {"stress axis from 0.25", "0.25@0.5@0.75", kSetzungen, {{4000, 7800}, {4000, 7000}, {4000, 6400}}},
        // Settlement 50 to 300 downwards: 1 unit = 24 device units.
        {"settlement axis from 50", kSpannungen, "50@300", {{5000, 8760}, {5000, 7800}, {5000, 7080}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc = RecordingDc{};
        Diagramm(Daten({c.spannungen, c.setzungen, "0.5@0.5@0.5", "60@100@130", "", "", "", ""}));
        const Inhalt inhalt = Auswerten(4 + Werte(c.spannungen) + Werte(c.setzungen));
        EXPECT_EQ(inhalt.kreuze, c.kreuze);
        EXPECT_TRUE(inhalt.kurven.empty());
        EXPECT_TRUE(inhalt.punktiert.empty());
    }
}

// ---- Damaged values ----

TEST_F(PlattendruckTest, NonFiniteValuesDrawNothingOffThePlot)
{
    const std::vector<std::string> schlecht = {"nan", "inf", "-inf", "1e999", "-1e999", "1e300", "-1e300"};
    for (int feld = 2; feld <= 7; ++feld) {
        for (const std::string& wert : schlecht) {
            SCOPED_TRACE("field " + std::to_string(feld) + " " + wert);
            std::array<std::string, 8> felder = {kSpannungen, kSetzungen, kErstSpannung, kErstSetzung,
                                                 "0.75@0.5@0.25", "130@120@100", "0@0.25@0.5", "40@80@110"};
            // The damaged value replaces the middle one of the list.
            std::string& f = felder[static_cast<std::size_t>(feld)];
            const std::size_t a = f.find('@');
            const std::size_t b = f.find('@', a + 1);
            f = f.substr(0, a + 1) + wert + f.substr(b);
            dc = RecordingDc{};
            Diagramm(Daten(felder));
            ExpectOnPage();
            ExpectImFenster();
        }
    }
}

TEST(HatKurvenpunkte, CountsTheValuesOfEachCurve)
{
    struct Case {
        const char* daten;
        int kurve;
        bool hat;
    } cases[] = {
        {"0@1|0@1|1@2@3|1@2@3", 0, true},  {"0@1|0@1|1@2|1@2", 0, false},       {"0@1|0@1||", 0, false},
        {"0@1|0@1|1@2@3|1@2@3|1@2", 1, true}, {"0@1|0@1|1@2@3|1@2@3|1", 1, false}, {"||||||1@2@3", 2, true},
        {"||||||1@2", 2, false},           {"", 3, true},                        {"", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.daten) + " curve " + std::to_string(c.kurve));
        EXPECT_EQ(HatKurvenpunkte(c.daten, c.kurve), c.hat);
    }
}

} // namespace
