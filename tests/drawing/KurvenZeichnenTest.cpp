#include "drawing/kurven/KurvenZeichnen.h"

#include "platform/gdi/RecordingDc.h"
#include "tests/drawing/DiagrammTestHilfe.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace diagrammtest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<Kind> Kinds(const RecordingDc& dc)
{
    std::vector<Kind> kinds;
    for (const RecordingDc::Call& call : dc.Calls()) kinds.push_back(call.kind);
    return kinds;
}

// ---- Markers ----

class MarkerTest : public ::testing::Test {
protected:
    MarkerTest()
    {
        dc.SelectObject(CPen(PS_SOLID, 20, RGB(0, 0, 0)));
        dc.SelectObject(callerBrush);
    }

    RecordingDc dc;
    const CBrush callerBrush = CBrush(RGB(200, 200, 200));
    static constexpr COLORREF kBlau = RGB(0, 0, 255);
};

TEST_F(MarkerTest, EachTypeDrawsItsShapeOverTheMarkerSquare)
{
    // Centre (1000, 2000), half-size 50: the square runs from (950, 1950) to (1050, 2050).
    const CRect r{950, 1950, 1050, 2050};
    struct Case {
        int typ;
        std::vector<Kind> kinds;
        std::vector<std::vector<CPoint>> polygons; // the Polygon calls' points
        bool rect;                                 // the one shape call spans the square
        COLORREF fill;                             // brush of the shape (the caller's unless filled)
    };
    const COLORREF grau = RGB(200, 200, 200);
    const Case cases[] = {
        {0, {Kind::Ellipse}, {}, true, grau},
        {1, {Kind::Polygon, Kind::Polygon}, {{{950, 1950}, {1050, 2050}}, {{950, 2050}, {1050, 1950}}}, false, grau},
        {2, {Kind::Rectangle}, {}, true, grau},
        {3, {Kind::Ellipse}, {}, true, kBlau},
        {4, {Kind::Polygon}, {{{950, 1950}, {1000, 2050}, {1050, 1950}}}, false, grau}, // tip up on the page
        {5, {Kind::FillRect}, {}, true, kBlau},
        {-1, {}, {}, false, grau},
        {6, {}, {}, false, grau},
        {1000, {}, {}, false, grau},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.typ);
        dc.Clear();
        DrawMarker(&dc, c.typ, kBlau, 1000, 2000, 50);
        ASSERT_EQ(Kinds(dc), c.kinds);
        std::vector<std::vector<CPoint>> polygons;
        for (const RecordingDc::Call& call : dc.CallsOf(Kind::Polygon)) polygons.push_back(call.points);
        EXPECT_EQ(polygons, c.polygons);
        if (c.rect) {
            EXPECT_EQ(dc.Calls()[0].rect, r);
            EXPECT_EQ(dc.Calls()[0].brush.GetLogBrush().color, c.fill);
            EXPECT_EQ(dc.Calls()[0].brush.GetLogBrush().style, BS_SOLID);
        }
        // The filled types use a brush of their own and give the caller's back.
        EXPECT_EQ(dc.GetCurrentBrush(), callerBrush);
    }
}

TEST_F(MarkerTest, MarkerLineDrawsBothMarkersAndTheLineBetween)
{
    struct Case {
        CPoint a, b;
    };
    const Case cases[] = {
        {{1000, 2000}, {3000, 2000}},
        {{1000, 2000}, {1000, 2000}}, // equal ends: two markers and a line of no length
    };
    for (const Case& c : cases) {
        dc.Clear();
        DrawMarkerLine(&dc, Marker::Quadrat, kBlau, c.a.x, c.a.y, c.b.x, c.b.y, 100);
        ASSERT_EQ(Kinds(dc), (std::vector<Kind>{Kind::Rectangle, Kind::MoveTo, Kind::LineTo, Kind::Rectangle}));
        EXPECT_EQ(dc.Calls()[0].rect, (CRect{c.a.x - 100, c.a.y - 100, c.a.x + 100, c.a.y + 100}));
        EXPECT_EQ(dc.Calls()[3].rect, (CRect{c.b.x - 100, c.b.y - 100, c.b.x + 100, c.b.y + 100}));
        EXPECT_EQ(Linien(dc), (std::vector<Linie>{{c.a, c.b}}));
        EXPECT_EQ(dc.Calls()[2].pen.GetLogPen().width, 20); // the caller's pen
    }
    // A marker type without a shape still leaves the line.
    dc.Clear();
    DrawMarkerLine(&dc, 7, kBlau, 0, 0, 500, 0, 100);
    EXPECT_EQ(Kinds(dc), (std::vector<Kind>{Kind::MoveTo, Kind::LineTo}));
}

TEST_F(MarkerTest, NothingIsDrawnOffAnyPage)
{
    // A corner that would leave the int range, or a point far off the page, draws nothing;
    // the brush of a filled marker is not even selected then.
    for (int typ = 0; typ <= 5; ++typ) {
        SCOPED_TRACE(typ);
        dc.Clear();
        DrawMarker(&dc, typ, kBlau, INT_MAX - 10, 2000, 50);
        DrawMarker(&dc, typ, kBlau, 1000, INT_MIN + 10, 50);
        DrawMarker(&dc, typ, kBlau, 1000, 2000, INT_MAX);
        EXPECT_TRUE(dc.Calls().empty());
        EXPECT_EQ(dc.GetCurrentBrush(), callerBrush);
    }
    // The marker on the page is drawn, the line to the far end and its marker are not.
    dc.Clear();
    DrawMarkerLine(&dc, Marker::Kreis, kBlau, 1000, 2000, INT_MAX, 2000, 50);
    EXPECT_EQ(Kinds(dc), (std::vector<Kind>{Kind::Ellipse}));
}

// ---- Axes ----

TEST(InitAchsenTest, ReadsRangesFactorsAndCountsFromTheDiagramString)
{
    // Water content 10 … 30 across 16000 units, dry density 1.5 … 2.0 up 8000 units; three test
    // points, a second curve of two.
    const CRect plot{1000, 9000, 17000, 1000};
    ACHSENDATEN a;
    a.markergroesse = 80;
    ASSERT_TRUE(InitAchsen(plot, "10@15@20@25@30|1,5@1.6@1.7@1.8@1.9@2.0|12@14@16|1@2@3|||11@13", a));
    EXPECT_EQ(a.schritte, 320);
    EXPECT_DOUBLE_EQ(a.xMin, 10);
    EXPECT_DOUBLE_EQ(a.xMax, 30);
    EXPECT_DOUBLE_EQ(a.yMin, 1.5);
    EXPECT_DOUBLE_EQ(a.yMax, 2.0);
    EXPECT_DOUBLE_EQ(a.xFaktor, 800);
    EXPECT_DOUBLE_EQ(a.yFaktor, -16000);
    EXPECT_EQ(a.xIntervalle, 4);
    EXPECT_EQ(a.yIntervalle, 5);
    EXPECT_EQ(a.punkte, 3);
    EXPECT_EQ(a.punkte2, 2);
    EXPECT_EQ(a.markergroesse, 80); // the diagram's own
    // yMin on the lower edge, yMax on the upper one.
    EXPECT_EQ(a.GetDevicePoint(plot.left, plot.bottom, 10, 1.5), (CPoint{1000, 1000}));
    EXPECT_EQ(a.GetDevicePoint(plot.left, plot.bottom, 30, 2.0), (CPoint{17000, 9000}));

    // An empty second curve still counts one value.
    ASSERT_TRUE(InitAchsen(plot, "10@30|1.5@2.0|12", a));
    EXPECT_EQ(a.punkte, 1);
    EXPECT_EQ(a.punkte2, 1);
}

TEST(InitAchsenTest, RefusesAxesWithoutAScale)
{
    struct Case {
        const char* name;
        std::string diagramm;
        bool countsSet; // the interval and point counts are written before the ends are judged
    };
    const Case cases[] = {
        {"empty string", "", false},
        {"one x value", "10|1@2|5@6@7", true},
        {"one y value", "10@20|1|5@6@7", true},
        {"no y values at all", "10@20", true},
        {"equal x ends", "5@7@5|1@2|5@6@7", true},
        {"equal y ends", "1@2|3@3|5@6@7", true},
        {"infinite x end", "1@inf|1@2|5@6@7", true},
        {"x end not a number", "nan@2|1@2|5@6@7", true},
        {"infinite y end", "1@2|-inf@2|5@6@7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ACHSENDATEN a;
        a.schritte = 7;
        a.xMin = -1;
        a.xMax = -2;
        a.yMin = -3;
        a.yMax = -4;
        a.xFaktor = -5;
        a.yFaktor = -6;
        a.xIntervalle = a.yIntervalle = a.punkte = a.punkte2 = 99;
        EXPECT_FALSE(InitAchsen({0, 1000, 1000, 0}, c.diagramm, a));
        // No scale is computed from a refused axis: the record keeps its ranges and factors.
        EXPECT_EQ(a.schritte, 7);
        EXPECT_EQ(a.xMin, -1);
        EXPECT_EQ(a.xMax, -2);
        EXPECT_EQ(a.yMin, -3);
        EXPECT_EQ(a.yMax, -4);
        EXPECT_EQ(a.xFaktor, -5);
        EXPECT_EQ(a.yFaktor, -6);
        if (c.countsSet) {
            EXPECT_NE(a.punkte, 99);
            EXPECT_EQ(a.punkte2, 1);
        } else {
            EXPECT_EQ(a.punkte, 99);
        }
    }
}

// ---- Curves ----

// A grain-size plot: log size -3 (0.001 mm) … 2 (100 mm) across 5000 units from x 0, passing
// 0 … 100 % up 10000 units from y 0. A value (x, y) lies at ((x + 3) · 1000, y · 100).
class KurveTest : public ::testing::Test {
protected:
    KurveTest()
    {
        EXPECT_TRUE(InitAchsen({0, 10000, 5000, 0}, "-3@-2@-1@0@1@2|0@10@100", achsen));
        achsen.markergroesse = 80;
        dc.SelectObject(CPen(PS_SOLID, 20, RGB(0, 0, 0)));
    }

    // Measured points followed by the spare point (-2, 0) the curve routines need.
    static KURVENDATEN Kurve(std::vector<double> x, std::vector<double> y)
    {
        KURVENDATEN k;
        k.anzahl = static_cast<int>(x.size());
        k.x = std::move(x);
        k.y = std::move(y);
        k.x.push_back(-2);
        k.y.push_back(0);
        k.ersterX = k.x.front();
        k.letzterX = k.x[k.anzahl - 1];
        return k;
    }

    void Draw(KURVENDATEN& k, bool interpolieren, double oben = 99999.9, double unten = -99999.9)
    {
        achsen.DrawKurve(&dc, Marker::Quadrat, RGB(0, 0, 0), k, 0, 0, oben, unten, interpolieren);
    }

    ACHSENDATEN achsen;
    RecordingDc dc;
};

TEST_F(KurveTest, InterpolatedCurveRunsThroughThePointsInEqualSteps)
{
    // Seven steps over four points: the points and the middle of each interval (the last step
    // repeats the last point and lies beyond the point limit).
    struct Case {
        const char* name;
        std::vector<double> x, y;
        std::vector<Linie> linien;
    };
    const Case cases[] = {
        {"rising",
         {-2, -1, 0, 1},
         {10, 30, 60, 90},
         {{{1000, 1000}, {1500, 2000}},
          {{1500, 2000}, {2000, 3000}},
          {{2000, 3000}, {2500, 4500}},
          {{2500, 4500}, {3000, 6000}},
          {{3000, 6000}, {3500, 7500}},
          {{3500, 7500}, {4000, 9000}}}},
        {"falling piece held at its start, later pieces not below it",
         {-2, -1, 0, 1},
         {10, 50, 40, 90},
         {{{1000, 1000}, {1500, 3000}},
          {{1500, 3000}, {2000, 5000}},
          {{2000, 5000}, {2500, 5000}},
          {{2500, 5000}, {3000, 5000}},
          {{3000, 5000}, {3500, 6500}},
          {{3500, 6500}, {4000, 9000}}}},
        {"leaves the window through the top",
         {-2, -1, 0, 1},
         {10, 42, 74, 106},
         {{{1000, 1000}, {1500, 2600}},
          {{1500, 2600}, {2000, 4200}},
          {{2000, 4200}, {2500, 5800}},
          {{2500, 5800}, {3000, 7400}},
          {{3000, 7400}, {3500, 9000}},
          {{3500, 9000}, {3812, 10000}}}}, // 100 % at log size 0.8125
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc.Clear();
        achsen.schritte = 7;
        KURVENDATEN k = Kurve(c.x, c.y);
        Draw(k, true);
        EXPECT_EQ(Linien(dc), c.linien);
        EXPECT_EQ(k.kurveX.size(), 8u);
    }
}

TEST_F(KurveTest, MarkersSitBesideTheMeasuredPointsInsideTheWindow)
{
    struct Case {
        const char* name;
        double x, y;
        bool marker;
    };
    const Case cases[] = {
        {"inside", -1, 30, true},
        {"on xMax", 2, 50, true},
        {"just right of xMax", 2.000001, 50, false},
        {"on xMin", -3, 50, true},
        {"just left of xMin", -3.000001, 50, false},
        {"on yMax", 0, 100, true},
        {"above yMax", 0, 100.0001, false},
        {"below yMin", 0, -0.0001, false},
        {"y not a number", 0, kNaN, false},
        {"x infinite", kInf, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc.Clear();
        KURVENDATEN k = Kurve({c.x}, {c.y});
        Draw(k, false);
        const std::vector<RecordingDc::Call> marken = dc.CallsOf(Kind::Rectangle);
        ASSERT_EQ(marken.size(), c.marker ? 1u : 0u);
        if (c.marker) {
            // 15 units right of and below the point, truncated toward zero.
            const int x = static_cast<int>((c.x + 3) * 1000 + 15);
            const int y = static_cast<int>(c.y * 100 - 15);
            EXPECT_EQ(marken[0].rect, (CRect{x - 80, y - 80, x + 80, y + 80}));
        }
    }
}

TEST_F(KurveTest, XLimitsEndTheCurveOrLeaveOutItsStart)
{
    // Pieces start at x -2, -1.5, -1, -0.5, 0 and 0.5.
    struct Case {
        double oben, unten;
        std::vector<int> starts; // device x of the pieces drawn
    };
    const Case cases[] = {
        {99999.9, -99999.9, {1000, 1500, 2000, 2500, 3000, 3500}},
        {0, -1, {2000, 2500, 3000}},     // starts on a limit are drawn
        {-0.6, -99999.9, {1000, 1500, 2000}},
        {99999.9, 5, {}},               // lower limit right of every start: markers only
        {-3, -99999.9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unten << " … " << c.oben);
        dc.Clear();
        achsen.schritte = 7;
        KURVENDATEN k = Kurve({-2, -1, 0, 1}, {10, 30, 60, 90});
        Draw(k, true, c.oben, c.unten);
        std::vector<int> starts;
        for (const Linie& l : Linien(dc)) starts.push_back(l.from.x);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(dc.CallsOf(Kind::Rectangle).size(), 4u);
    }
}

TEST_F(KurveTest, FlatStretchesAreDrawnAndCutToTheXRange)
{
    // 50 % held over two intervals, then 100 % reached at log size 1 and kept to 4, beyond the
    // window's right edge at 2. Eight steps over five points: points and interval middles.
    achsen.schritte = 9;
    KURVENDATEN k = Kurve({-2, -1, 0, 1, 4}, {10, 50, 50, 100, 100});
    Draw(k, true);
    const std::vector<Linie> erwartet = {
        {{1000, 1000}, {1500, 3000}},  {{1500, 3000}, {2000, 5000}},
        {{2000, 5000}, {2500, 5000}},  {{2500, 5000}, {3000, 5000}}, // flat at 50 %
        {{3000, 5000}, {3500, 7500}},  {{3500, 7500}, {4000, 10000}},
        {{4000, 10000}, {5000, 10000}}, // flat at 100 %, cut at the right edge; the rest lies outside
    };
    EXPECT_EQ(Linien(dc), erwartet);

    // The cutting of polylines alone keeps leaving out flat pieces (the Proctor diagram's two
    // points of equal density stay without a segment): the flat stretch is the curve's own.
    KURVENSEGMENTE segmente;
    ClipKurve(-3, 2, 0, 100, {-1, 0}, {50, 50}, 2, segmente);
    EXPECT_EQ(segmente.n, 0);
}

TEST_F(KurveTest, FlatPiecesWithoutLengthOrOutsideTheWindowAreNotDrawn)
{
    struct Case {
        const char* name;
        std::vector<double> x, y;
    };
    const Case cases[] = {
        {"repeated point", {-2, -1, -1, 0}, {10, 50, 50, 90}},
        {"flat below the window", {-2, -1, 0, 1}, {-10, -10, -10, 50}},
        {"flat right of the window", {0, 1, 2.5, 4}, {10, 50, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc.Clear();
        achsen.schritte = 7;
        KURVENDATEN k = Kurve(c.x, c.y);
        Draw(k, true);
        for (const Linie& l : Linien(dc)) {
            EXPECT_NE(l.from, l.to) << l;
            EXPECT_GE(l.from.x, 0);
            EXPECT_LE(l.to.x, 5000);
            EXPECT_GE(l.from.y, 0);
            EXPECT_LE(l.to.y, 10000);
        }
    }
}

TEST_F(KurveTest, SplineCurveRisesWithoutGapsFromTheFirstPoint)
{
    struct Case {
        const char* name;
        std::vector<double> x, y;
        bool bisRechts; // runs flat at 100 % to the right edge
    };
    const Case cases[] = {
        {"rising", {-2, -1, 0, 1}, {10, 30, 60, 90}, false},
        {"plateau held by the spline", {-2, -1, 0, 1}, {10, 40, 40, 90}, false},
        {"reaching 100 %", {-2, -1, 0, 1, 1.5}, {10, 60, 100, 100, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc.Clear();
        KURVENDATEN k = Kurve(c.x, c.y);
        Draw(k, false);
        const std::vector<Linie> linien = Linien(dc);
        ASSERT_FALSE(linien.empty());
        EXPECT_EQ(linien.front().from, (CPoint{1000, 1000}));
        for (std::size_t i = 0; i < linien.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(linien[i].to.y, linien[i].from.y); // never falls
            EXPECT_GE(linien[i].to.x, linien[i].from.x);
            if (i > 0) {
                EXPECT_EQ(linien[i].from, linien[i - 1].to); // no hole, flat pieces included
            }
            EXPECT_LE(linien[i].to.y, 10000);
        }
        if (c.bisRechts) {
            EXPECT_EQ(linien.back().to, (CPoint{5000, 10000}));
        }
        EXPECT_EQ(dc.CallsOf(Kind::Rectangle).size(), c.x.size());
    }
}

TEST_F(KurveTest, DamagedValuesDrawNothingOffThePage)
{
    struct Case {
        const char* name;
        std::vector<double> x, y;
        std::size_t marken;
    };
    const Case cases[] = {
        {"y not a number", {-2, -1, 0, 1}, {10, kNaN, 60, 90}, 3},
        {"x infinite", {-2, kInf, 0, 1}, {10, 30, 60, 90}, 3},
        {"x minus infinite", {-kInf, -1, 0, 1}, {10, 30, 60, 90}, 3},
        {"huge values", {-2, 1e300, 0, 1}, {10, -1e300, 60, 90}, 3},
        {"all not a number", {kNaN, kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN, kNaN}, 0},
    };
    for (bool interpolieren : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (interpolieren ? ", interpolated" : ", spline"));
            dc.Clear();
            achsen.schritte = 320;
            KURVENDATEN k = Kurve(c.x, c.y);
            Draw(k, interpolieren);
            ExpectOnPage(dc);
            EXPECT_EQ(dc.CallsOf(Kind::Rectangle).size(), c.marken);
        }
    }

    // A record whose count runs past its points draws the markers of the points it has, and no
    // curve (the routines need a spare point after the last measured one).
    dc.Clear();
    KURVENDATEN k;
    k.x = {-2, -1};
    k.y = {10, 30};
    k.anzahl = 5;
    Draw(k, true);
    EXPECT_TRUE(dc.Lines().empty());
    EXPECT_EQ(dc.CallsOf(Kind::Rectangle).size(), 2u);
}

TEST(DrawLeerTest, DrawsNothing)
{
    RecordingDc dc;
    DrawLeer();
    DrawLeer(&dc);
    EXPECT_TRUE(dc.Calls().empty());
}

} // namespace
