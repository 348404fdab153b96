#include "drawing/diagramme/Proctor.h"

#include "foundation/BlattTexte.h"
#include "foundation/Einstellungen.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/drawing/DiagrammTestHilfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace diagrammtest;

// A cross as DrawMarker draws it: its centre and half-width.
struct Kreuz {
    CPoint mitte;
    int groesse = 0;
    friend bool operator==(const Kreuz&, const Kreuz&) = default;
};

std::ostream& operator<<(std::ostream& os, const Kreuz& k)
{
    return os << "cross " << k.groesse << " at (" << k.mitte.x << ", " << k.mitte.y << ")";
}

// A diagram string from its fields 0 … 7.
std::string Daten(const std::array<std::string, 8>& felder) { return Verbinde(felder); }

// The numbers of an '@' list written with '.' as decimal point, whatever the locale.
std::vector<double> Zahlen(const std::string& liste)
{
    std::vector<double> v;
    const char* p = liste.data();
    const char* ende = p + liste.size();
    while (p < ende) {
        double wert = 0.0;
        const std::from_chars_result r = std::from_chars(p, ende, wert);
        if (r.ec != std::errc()) break;
        v.push_back(wert);
        p = r.ptr;
        if (p < ende && *p == '@') ++p;
    }
    return v;
}

bool Nahe(CPoint a, CPoint b, int dx, int dy) { return std::abs(a.x - b.x) <= dx && std::abs(a.y - b.y) <= dy; }

// The plot used throughout: water content 10 to 20 over 6000 units (600 a unit), dry density
// 1.50 to 2.25 over 6000 units (8000 a unit), so the binary fractions used below land on whole
// device units: (w, d) lies at (1000 + (w − 10) · 600, 1000 + (d − 1.5) · 8000).
const CRect kRect{1000, 7000, 7000, 1000};
const std::string kWasser = "10@12@14@16@18@20";
const std::string kDichte = "1.50@1.75@2.00@2.25";

CPoint Punkt(double w, double d)
{
    return {static_cast<int>(1000 + (w - 10) * 600), static_cast<int>(1000 + (d - 1.5) * 8000)};
}

class ProctorTest : public DiagrammTest {
protected:
    ProctorTest()
    {
        texte.Fill();
        dc.SelectObject(startStift);
    }

    bool Achsen(const std::string& daten, bool roh = false, const CRect& rect = kRect)
    {
        return DrawProctorAchsen(&dc, rect, daten, texte, rahmenStift, rasterStift, schrift, hochSchrift, roh, achsen);
    }

    // Axes from the string, then the points and curves of `kurve` (the same string unless given)
    // recorded on their own.
    void Kurve(const std::string& daten, int typ = Marker::Kreuz, COLORREF farbe = RGB(0, 0, 0))
    {
        ASSERT_TRUE(Achsen(daten));
        dc.Clear();
        DrawProctorKurve(&dc, kRect, kurvenStift, farbe, typ, daten, achsen);
    }

    void Diagramm(const std::string& daten)
    {
        DrawProctorDiagramm(&dc, kRect, daten, texte, rahmenStift, RGB(0, 0, 255), rasterStift, schrift, hochSchrift,
                            false);
    }

    // The crosses drawn: pairs of two-point polygons, checked for the shape of a diagonal cross.
    std::vector<Kreuz> Kreuze() const
    {
        const std::vector<RecordingDc::Call> polygone = dc.CallsOf(Kind::Polygon);
        EXPECT_EQ(polygone.size() % 2, 0u);
        std::vector<Kreuz> kreuze;
        for (std::size_t i = 0; i + 1 < polygone.size(); i += 2) {
            const std::vector<CPoint>& a = polygone[i].points;
            const std::vector<CPoint>& b = polygone[i + 1].points;
            EXPECT_EQ(a.size(), 2u);
            EXPECT_EQ(b.size(), 2u);
            if (a.size() != 2 || b.size() != 2) continue;
            const int s = (a[1].x - a[0].x) / 2;
            const CPoint m{a[0].x + s, a[0].y + s};
            EXPECT_EQ(a[1], (CPoint{m.x + s, m.y + s}));
            EXPECT_EQ(b[0], (CPoint{m.x - s, m.y + s}));
            EXPECT_EQ(b[1], (CPoint{m.x + s, m.y - s}));
            EXPECT_EQ(polygone[i].pen, kurvenStift);
            kreuze.push_back({m, s});
        }
        return kreuze;
    }

    // Every coordinate of every call lies within the plot, widened by `rand`.
    void ExpectImPlot(int rand) const
    {
        const auto drin = [&](CPoint p) {
            return kRect.left - rand <= p.x && p.x <= kRect.right + rand && kRect.bottom - rand <= p.y &&
                   p.y <= kRect.top + rand;
        };
        for (const RecordingDc::Call& c : dc.Calls()) {
            for (const CPoint& p : c.points) EXPECT_TRUE(drin(p)) << p.x << ", " << p.y;
            if (c.kind == Kind::Rectangle || c.kind == Kind::Ellipse || c.kind == Kind::FillRect) {
                EXPECT_TRUE(drin({c.rect.left, c.rect.top}) && drin({c.rect.right, c.rect.bottom}));
            }
        }
    }

    CBlattTexte texte;
    ACHSENDATEN achsen;
    const CPen startStift{PS_SOLID, 5, RGB(0, 0, 0)};
    const CPen rahmenStift{PS_SOLID, 20, RGB(0, 0, 0)};
    const CPen kurvenStift{PS_SOLID, 20, RGB(255, 0, 0)};
    const CPen rasterStift{PS_DOT, 1, RGB(0, 0, 0)};
    const CFont schrift{LOGFONT{.faceName = "Tahoma", .height = 300}};
    const CFont hochSchrift{LOGFONT{.faceName = "Tahoma", .height = 300, .escapement = 2700}};
};

// ---- Axes ----

TEST_F(ProctorTest, FrameTicksAndGridStandAtEqualIntegerSteps)
{
    struct Fall {
        const char* name;
        CRect rect;
        std::string wasser;
        std::string dichte;
        std::vector<int> X;
        std::vector<int> Y;
    };
    // The second plot does not divide evenly: the steps are truncated toward zero (2033 and
    // −1500), so the last ticks fall short of the right and lower edges.
    const Fall faelle[] = {
        {"even", kRect, kWasser, kDichte, {1000, 2200, 3400, 4600, 5800, 7000}, {7000, 5000, 3000, 1000}},
        {"uneven",
         {1000, 7000, 7100, 998},
         "0.10@0.15@0.20@0.25",
         "1.6@1.7@1.8@1.9@2.0",
         {1000, 3033, 5066, 7099},
         {7000, 5500, 4000, 2500, 1000}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dc.Clear();
        const CRect& r = f.rect;
        ASSERT_TRUE(Achsen(Daten({f.wasser, f.dichte}), false, r));

        std::vector<Linie> rahmen = {{{r.left, r.top}, {r.right, r.top}},
                                     {{r.right, r.top}, {r.right, r.bottom}},
                                     {{r.right, r.bottom}, {r.left, r.bottom}},
                                     {{r.left, r.bottom}, {r.left, r.top}}};
        for (int x : f.X) rahmen.push_back({{x, r.bottom}, {x, r.bottom - 160}});
        for (int y : f.Y) rahmen.push_back({{r.left, y}, {r.left - 160, y}});
        EXPECT_EQ(LinienMit(rahmenStift), rahmen);

        const int nX = static_cast<int>(f.X.size()) - 1;
        const int nY = static_cast<int>(f.Y.size()) - 1;
        std::vector<Linie> raster;
        for (int i = 1; i < nX; ++i) raster.push_back({{f.X[i], f.Y[0]}, {f.X[i], f.Y[nY]}});
        for (int j = 1; j < nY; ++j) raster.push_back({{f.X[0], f.Y[j]}, {f.X[nX], f.Y[j]}});
        EXPECT_EQ(LinienMit(rasterStift), raster);
        EXPECT_EQ(dc.Lines().size(), rahmen.size() + raster.size());
    }
}

TEST_F(ProctorTest, LabelsAndTitlesShowSharesAsChosen)
{
    struct Fall {
        bool prozent;
        bool roh;
        std::vector<std::string> wasser;
        std::string titel;
    };
    const Fall faelle[] = {
        {false, false, {"0.10", "0.15", "0.20", "0.25"}, "Wassergehalt [-]"},
        {true, false, {"10.0", "15.0", "20.0", "25.0"}, "Wassergehalt [%]"},
        // Raw labels stand as stored; the title still follows the option.
        {true, true, {"0.10", "0.15", "0.20", "0.25"}, "Wassergehalt [%]"},
    };
    // Plot as in the uneven tick case: X = 1000, 3033, 5066, 7099; Y = 7000 … 1000 in −1500 steps.
    const CRect r{1000, 7000, 7100, 998};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "percent " << f.prozent << ", raw " << f.roh);
        const AnteilProzent option(f.prozent);
        dc.Clear();
        ASSERT_TRUE(Achsen(Daten({"0.10@0.15@0.20@0.25", "1.6@1.7@1.8@1.9@2.0"}), f.roh, r));

        const std::vector<Text> erwartet = {
            {f.titel, {7100, 98}},
            {"Trockendichte [g/cm³]", {100, 4600}},
            {f.wasser[0], {1000, 538}},
            {f.wasser[1], {3033, 538}},
            {f.wasser[2], {5066, 538}},
            {f.wasser[3], {7099, 538}},
            {"2.0", {840, 6900}},
            {"1.9", {840, 5400}},
            {"1.8", {840, 3900}},
            {"1.7", {840, 2400}},
            {"1.6", {840, 900}},
        };
        EXPECT_EQ(Texte(), erwartet);

        const std::vector<RecordingDc::Call> t = dc.TextOuts();
        ASSERT_EQ(t.size(), erwartet.size());
        EXPECT_EQ(t[0].align, TA_BASELINE | TA_RIGHT);
        EXPECT_EQ(t[0].font, schrift);
        EXPECT_EQ(t[1].align, TA_BOTTOM);
        EXPECT_EQ(t[1].font, hochSchrift);
        for (std::size_t i = 2; i < 6; ++i) {
            EXPECT_EQ(t[i].align, TA_BASELINE | TA_CENTER) << t[i].text;
            EXPECT_EQ(t[i].font, schrift);
        }
        for (std::size_t i = 6; i < t.size(); ++i) {
            EXPECT_EQ(t[i].align, TA_BASELINE | TA_RIGHT) << t[i].text;
            EXPECT_EQ(t[i].font, schrift);
        }
    }
}

TEST_F(ProctorTest, UnusableAxesDrawNothing)
{
    const std::string punkte = "|12@14@16|1.75@2.00@1.875||||12@14@16|1.75@2.00@1.875";
    const std::string faelle[] = {
        "",
        "10|" + kDichte + punkte,         // one water-content value
        kWasser + "|1.5" + punkte,        // one density value
        "|" + kDichte + punkte,           // no water-content values
        "10@15@10|" + kDichte + punkte,   // equal ends
        kWasser + "|1.8@2.0@1.8" + punkte,
        "nan@20|" + kDichte + punkte,     // ends that are no numbers
        "10@1e999|" + kDichte + punkte,
        "-inf@20|" + kDichte + punkte,
        kWasser + "|1.5@inf" + punkte,
        kWasser + "|nan@2.0" + punkte,
    };
    for (const std::string& daten : faelle) {
        SCOPED_TRACE(daten);
        dc.Clear();
        Diagramm(daten);
        EXPECT_TRUE(dc.Calls().empty());

        ACHSENDATEN leer;
        EXPECT_FALSE(DrawProctorAchsen(&dc, kRect, daten, texte, rahmenStift, rasterStift, schrift, hochSchrift,
                                       false, leer));
        EXPECT_TRUE(dc.Calls().empty());
        // A caller that draws on such a record anyway gets nothing either.
        DrawProctorKurve(&dc, kRect, kurvenStift, 0, Marker::Kreuz, daten, leer);
        EXPECT_TRUE(dc.Calls().empty());
    }
}

TEST_F(ProctorTest, TickValuesThatAreNoNumbersKeepTheirPlaces)
{
    // Only the ends give the scale; inner values are labels and nothing else.
    ASSERT_TRUE(Achsen(Daten({"10@nan@1e999@20", "1.5@inf@2.25"})));
    const std::vector<Text> erwartet = {
        {"Wassergehalt [-]", {7000, 100}}, {"Trockendichte [g/cm³]", {100, 4600}}, {"10", {1000, 540}},
        {"nan", {3000, 540}},              {"1e999", {5000, 540}},                 {"20", {7000, 540}},
        {"2.25", {840, 6900}},             {"inf", {840, 3900}},                   {"1.5", {840, 900}},
    };
    EXPECT_EQ(Texte(), erwartet);
    EXPECT_EQ(LinienMit(rasterStift), (std::vector<Linie>{{{3000, 7000}, {3000, 1000}},
                                                         {{5000, 7000}, {5000, 1000}},
                                                         {{1000, 4000}, {7000, 4000}}}));
}

// ---- Points ----

TEST_F(ProctorTest, CrossesOnlyForPointsInsideTheWindow)
{
    struct Fall {
        const char* wasser;
        const char* dichte;
        bool kreuz;
        CPoint mitte;
    };
    const Fall faelle[] = {
        {"15", "1.875", true, {4000, 4000}},
        {"15,5", "1,875", true, {4300, 4000}}, // comma as decimal separator
        {"10", "1.875", false, {}},            // on the left edge
        {"20", "1.875", false, {}},            // on the right edge
        {"15", "1.5", true, {4000, 1000}},     // on the lower edge
        {"15", "2.25", true, {4000, 7000}},    // on the upper edge
        {"15", "1.49", false, {}},
        {"15", "2.26", false, {}},
        {"9.99", "1.875", false, {}},
        {"nan", "1.875", false, {}},
        {"15", "nan", false, {}},
        {"1e999", "1.875", false, {}},
        {"15", "inf", false, {}},
        {"-inf", "1.875", false, {}},
        {"abc", "1.875", false, {}}, // reads as 0, left of the window
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.wasser << " / " << f.dichte);
        // As a test point (half-width 100) and as a point of the second set (70), which is read
        // with the test points' count; the test point 0 / 0 lies outside.
        const std::string alsPunkt = Daten({kWasser, kDichte, f.wasser, f.dichte});
        const std::string alsZweiter = Daten({kWasser, kDichte, "0", "0", f.wasser, f.dichte});
        for (const auto& [daten, groesse] : {std::pair{alsPunkt, 100}, std::pair{alsZweiter, 70}}) {
            dc.Clear();
            Kurve(daten);
            const std::vector<Kreuz> kreuze = Kreuze();
            if (f.kreuz) {
                EXPECT_EQ(kreuze, (std::vector<Kreuz>{{f.mitte, groesse}}));
            } else {
                EXPECT_TRUE(kreuze.empty());
            }
            // One point is a cross and no curve.
            EXPECT_TRUE(dc.Lines().empty());
        }
    }
}

TEST_F(ProctorTest, SecondSetIsDrawnFirstWithSmallerCrosses)
{
    Kurve(Daten({kWasser, kDichte, "12@16", "1.75@1.75", "14@18@19", "2.0@1.625@1.875"}));
    // The second set takes the test points' count: its third point is not read.
    EXPECT_EQ(Kreuze(), (std::vector<Kreuz>{{Punkt(14, 2.0), 70},
                                            {Punkt(18, 1.625), 70},
                                            {Punkt(12, 1.75), 100},
                                            {Punkt(16, 1.75), 100}}));
}

TEST_F(ProctorTest, MarkerTypeAndColourComeFromTheCaller)
{
    struct Fall {
        int typ;
        Kind art;
    };
    const Fall faelle[] = {
        {Marker::Kreis, Kind::Ellipse},
        {Marker::Kreuz, Kind::Polygon},
        {Marker::QuadratGefuellt, Kind::FillRect},
        {Marker::Dreieck, Kind::Polygon},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.typ);
        dc.Clear();
        Kurve(Daten({kWasser, kDichte, "15", "1.875"}), f.typ, RGB(0, 128, 0));
        const std::vector<RecordingDc::Call> calls = dc.CallsOf(f.art);
        ASSERT_FALSE(calls.empty());
        if (f.art == Kind::FillRect) {
            EXPECT_EQ(calls[0].rect, (CRect{3900, 3900, 4100, 4100}));
            EXPECT_EQ(calls[0].brush.GetLogBrush().color, RGB(0, 128, 0));
        } else {
            EXPECT_EQ(calls[0].pen, kurvenStift);
        }
    }
}

// ---- Curves ----

TEST_F(ProctorTest, TwoPointsAreJoinedByOneClippedLine)
{
    struct Fall {
        const char* name;
        std::string wasser;
        std::string dichte;
        std::vector<Linie> linien;
    };
    const Fall faelle[] = {
        {"inside", "12@16", "1.75@2.00", {{Punkt(12, 1.75), Punkt(16, 2.0)}}},
        // Equal densities give no line.
        {"level", "12@16", "1.75@1.75", {}},
        // Cut at the right edge where the line crosses it: at 20 the density is 1.95.
        {"leaving", "12@22", "1.75@2.00", {{Punkt(12, 1.75), Punkt(20, 1.95)}}},
        // The second point of an equal water content moves 0.02 to the right.
        {"same water content", "12@12", "1.75@1.875", {{Punkt(12, 1.75), Punkt(12.02, 1.875)}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dc.Clear();
        Kurve(Daten({kWasser, kDichte, f.wasser, f.dichte}));
        const std::vector<Linie> linien = LinienMit(kurvenStift);
        ASSERT_EQ(linien.size(), f.linien.size());
        EXPECT_EQ(dc.Lines().size(), linien.size());
        for (std::size_t i = 0; i < linien.size(); ++i) {
            // A clipped end or a moved point may lie one unit off by rounding.
            EXPECT_TRUE(Nahe(linien[i].from, f.linien[i].from, 1, 1)) << linien[i];
            EXPECT_TRUE(Nahe(linien[i].to, f.linien[i].to, 1, 1)) << linien[i];
        }
    }
}

TEST_F(ProctorTest, MovedPointKeepsItsCrossBesideTheOther)
{
    Kurve(Daten({kWasser, kDichte, "12@12@15", "1.75@1.875@1.875"}));
    const std::vector<Kreuz> kreuze = Kreuze();
    ASSERT_EQ(kreuze.size(), 3u);
    EXPECT_EQ(kreuze[0].mitte, Punkt(12, 1.75));
    EXPECT_TRUE(Nahe(kreuze[1].mitte, Punkt(12.02, 1.875), 1, 0)) << kreuze[1];
    EXPECT_EQ(kreuze[2].mitte, Punkt(15, 1.875));
}

TEST_F(ProctorTest, SplineRunsFromTheFirstToNearTheLastTestPoint)
{
    struct Fall {
        const char* name;
        std::string wasser;
        std::string dichte;
        bool oben; // runs over the upper edge and is cut there
    };
    const Fall faelle[] = {
        {"four points", "12@14@16@18", "1.75@1.875@1.8125@1.6875", false},
        {"three points", "12@15@18", "1.75@1.875@1.625", false},
        {"six points", "11@12.5@14@15.5@17@19", "1.625@1.75@1.875@1.875@1.75@1.5625", false},
        {"over the top", "12@14@16@18", "1.75@2.25@2.25@1.75", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dc.Clear();
        Kurve(Daten({kWasser, kDichte, f.wasser, f.dichte}));
        const std::vector<Linie> linien = LinienMit(kurvenStift);
        ASSERT_GT(linien.size(), 100u);
        EXPECT_EQ(dc.Lines().size(), linien.size());
        ExpectImPlot(100);
        for (const Linie& l : linien) {
            EXPECT_TRUE(kRect.left <= std::min(l.from.x, l.to.x) && std::max(l.from.x, l.to.x) <= kRect.right &&
                        kRect.bottom <= std::min(l.from.y, l.to.y) && std::max(l.from.y, l.to.y) <= kRect.top)
                << l;
        }

        const std::vector<double> w = Zahlen(f.wasser);
        const std::vector<double> d = Zahlen(f.dichte);
        ASSERT_EQ(w.size(), d.size());

        // It starts on the first point, passes the inner points and ends within a step (6 · 600 / 320
        // units at most) of the last one, not down on the lower edge.
        EXPECT_EQ(linien.front().from, Punkt(w.front(), d.front()));
        for (std::size_t i = 0; i + 1 < w.size(); ++i) {
            const CPoint p = Punkt(w[i], d[i]);
            if (p.y >= kRect.top) continue; // cut away above the window
            const bool getroffen = std::any_of(linien.begin(), linien.end(), [&](const Linie& l) {
                return Nahe(l.from, p, 12, 25) || Nahe(l.to, p, 12, 25);
            });
            EXPECT_TRUE(getroffen) << "point " << i;
        }
        const CPoint ende = linien.back().to;
        EXPECT_TRUE(Nahe(ende, Punkt(w.back(), d.back()), 25, 60)) << ende.x << ", " << ende.y;
        EXPECT_GT(ende.y, kRect.bottom + 200);

        // Pieces follow each other, except where the curve leaves the window and comes back.
        int luecken = 0;
        for (std::size_t i = 1; i < linien.size(); ++i) {
            if (!Nahe(linien[i].from, linien[i - 1].to, 1, 1)) ++luecken;
        }
        EXPECT_EQ(luecken, f.oben ? 1 : 0);
        const bool amRand = std::any_of(linien.begin(), linien.end(), [](const Linie& l) {
            return l.from.y == kRect.top || l.to.y == kRect.top;
        });
        EXPECT_EQ(amRand, f.oben);
    }
}

TEST_F(ProctorTest, SecondCurveNeedsThreePoints)
{
    struct Fall {
        std::string wasser;
        std::string dichte;
        bool kurve;
    };
    const Fall faelle[] = {
        {"", "", false},
        {"13", "1.625", false},
        {"13@17", "1.625@1.75", false},
        {"13@15@17", "1.625@1.75@1.625", true},
        {"13@15@15", "1.625@1.75@1.625", false}, // a repeated water content has no spline here
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wasser);
        dc.Clear();
        // The test point lies outside, so only the second curve can draw.
        Kurve(Daten({kWasser, kDichte, "0", "0", "", "", f.wasser, f.dichte}));
        const std::vector<Linie> linien = LinienMit(kurvenStift);
        EXPECT_EQ(dc.Lines().size(), linien.size());
        EXPECT_TRUE(dc.CallsOf(Kind::Polygon).empty());
        if (!f.kurve) {
            EXPECT_TRUE(linien.empty());
            continue;
        }
        ASSERT_GT(linien.size(), 100u);
        EXPECT_EQ(linien.front().from, Punkt(13, 1.625));
        EXPECT_TRUE(Nahe(linien.back().to, Punkt(17, 1.625), 25, 60)) << linien.back();
        ExpectImPlot(0);
    }
}

TEST_F(ProctorTest, CountsComeFromTheAxisRecord)
{
    // Axes from a string with one test point and no second curve; a further string with four
    // test points and a three-point second curve is drawn with the counts the caller sets.
    ASSERT_TRUE(Achsen(Daten({kWasser, kDichte, "15", "1.875"})));
    ASSERT_EQ(achsen.punkte, 1);
    ASSERT_EQ(achsen.punkte2, 1);
    const std::string weitere =
        Daten({"", "", "12@14@16@18", "1.75@1.875@1.8125@1.6875", "", "", "13@15@17", "1.625@1.75@1.625"});

    struct Fall {
        int punkte;
        int punkte2;
        std::vector<CPoint> kreuze;
        std::vector<CPoint> anfaenge; // where the drawn curves start
    };
    const Fall faelle[] = {
        {1, 1, {Punkt(12, 1.75)}, {}},
        {4, 1, {Punkt(12, 1.75), Punkt(14, 1.875), Punkt(16, 1.8125), Punkt(18, 1.6875)}, {Punkt(12, 1.75)}},
        {1, 3, {Punkt(12, 1.75)}, {Punkt(13, 1.625)}},
        {2, 3, {Punkt(12, 1.75), Punkt(14, 1.875)}, {Punkt(12, 1.75), Punkt(13, 1.625)}},
        {0, 0, {}, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.punkte << " / " << f.punkte2);
        dc.Clear();
        ACHSENDATEN a = achsen;
        a.punkte = f.punkte;
        a.punkte2 = f.punkte2;
        DrawProctorKurve(&dc, kRect, kurvenStift, 0, Marker::Kreuz, weitere, a);

        std::vector<CPoint> mitten;
        for (const Kreuz& k : Kreuze()) mitten.push_back(k.mitte);
        EXPECT_EQ(mitten, f.kreuze);

        // A curve starts where a piece does not continue the one before.
        std::vector<CPoint> anfaenge;
        const std::vector<Linie> linien = Linien();
        for (std::size_t i = 0; i < linien.size(); ++i) {
            if (i == 0 || linien[i].from != linien[i - 1].to) anfaenge.push_back(linien[i].from);
        }
        EXPECT_EQ(anfaenge, f.anfaenge);
    }
}

TEST_F(ProctorTest, PointsThatAreNoNumbersOrFarOffDrawNothingUnsafe)
{
    const std::array<std::string, 4> faelle[] = {
        {"12@1e999@16@18", "1.75@1.875@1.8@1.7", "", ""},
        {"12@14@16@18", "nan@1.875@1.8@1.7", "", ""},
        {"12@14@16@18", "1.75@inf@1.8@-inf", "", ""},
        {"-1e300@14@16@18", "1.75@1.875@1.8@1.7", "", ""},
        {"12@14@16@1e300", "1.75@1.875@1.8@1.7", "", ""},
        {"12@14@16@18", "1.75@1e300@-1e300@1.7", "", ""},
        {"12@14.000001@14.000002@18", "1.75@1e12@-1e12@1.7", "", ""},
        {"12@1e999", "1.75@1.8", "", ""},
        {"12@16", "1.75@1e300", "", ""},
        {"0", "0", "12@nan@16", "1.75@1.8@1.7"},
        {"0", "0", "12@14@1e999", "1.75@1.8@1.7"},
        {"0", "0", "1e-300@2e-300@3e-300", "1e300@-1e300@1e300"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f[0] << " / " << f[1] << " / " << f[2] << " / " << f[3]);
        dc.Clear();
        Kurve(Daten({kWasser, kDichte, f[0], f[1], "", "", f[2], f[3]}));
        // Crosses reach 100 units past a point on the edge.
        ExpectImPlot(100);
    }
}

// ---- The whole diagram ----

TEST_F(ProctorTest, DiagramDrawsAxesThenCrossesAndCurvesWithTheFramePen)
{
    Diagramm(Daten({kWasser, kDichte, "12@14@16@18", "1.75@1.875@1.8125@1.6875", "13", "2.0", "13@15@17",
                    "1.625@1.75@1.625"}));

    // Frame first, ticks and grid as the axes draw them.
    const std::vector<Linie> rahmen = LinienMit(rahmenStift);
    ASSERT_GT(rahmen.size(), 4u);
    EXPECT_EQ(std::vector<Linie>(rahmen.begin(), rahmen.begin() + 4),
              (std::vector<Linie>{{{1000, 7000}, {7000, 7000}},
                                  {{7000, 7000}, {7000, 1000}},
                                  {{7000, 1000}, {1000, 1000}},
                                  {{1000, 1000}, {1000, 7000}}}));
    EXPECT_EQ(LinienMit(rasterStift).size(), 4u + 2u);

    // Crosses in the frame pen: the second set's first, then the test points.
    std::vector<Kreuz> kreuze;
    const std::vector<RecordingDc::Call> polygone = dc.CallsOf(Kind::Polygon);
    ASSERT_EQ(polygone.size(), 10u);
    for (std::size_t i = 0; i < polygone.size(); i += 2) {
        EXPECT_EQ(polygone[i].pen, rahmenStift);
        const std::vector<CPoint>& a = polygone[i].points;
        const int s = (a[1].x - a[0].x) / 2;
        kreuze.push_back({{a[0].x + s, a[0].y + s}, s});
    }
    EXPECT_EQ(kreuze, (std::vector<Kreuz>{{Punkt(13, 2.0), 70},
                                          {Punkt(12, 1.75), 100},
                                          {Punkt(14, 1.875), 100},
                                          {Punkt(16, 1.8125), 100},
                                          {Punkt(18, 1.6875), 100}}));

    // Both curves follow the axes' lines, in the frame pen: the Proctor curve, then the second.
    const std::size_t achsenLinien = 4 + 6 + 4; // frame and ticks
    ASSERT_GT(rahmen.size(), achsenLinien + 200);
    std::vector<CPoint> anfaenge;
    for (std::size_t i = achsenLinien; i < rahmen.size(); ++i) {
        if (i == achsenLinien || rahmen[i].from != rahmen[i - 1].to) anfaenge.push_back(rahmen[i].from);
    }
    EXPECT_EQ(anfaenge, (std::vector<CPoint>{Punkt(12, 1.75), Punkt(13, 1.625)}));
    const std::vector<RecordingDc::Call> calls = dc.Calls();
    const auto erstesKreuz = std::find_if(calls.begin(), calls.end(), [](const RecordingDc::Call& c) {
        return c.kind == Kind::Polygon;
    });
    const auto letzterText = std::find_if(calls.rbegin(), calls.rend(), [](const RecordingDc::Call& c) {
        return c.kind == Kind::TextOut;
    });
    EXPECT_LT(letzterText.base() - calls.begin(), erstesKreuz - calls.begin());
}

} // namespace
