/*
 * Tests the sieve-size/passing diagram routines by drawing into a recording device context and
 * checking the recorded lines, texts, shapes, pens and fonts. DrawKornverteilungRaster draws the
 * band, frame, ticks, grid and titles, fills an ACHSENDATEN scale and moves the plot rectangle.
 * DrawKornverteilungKurven draws curves, triangles and range bars with that scale, and
 * DrawKornverteilungDiagramm does grid and curves in one call. Each test builds a thirteen-field
 * string with Daten, draws, and compares exact device coordinates. Tests clear the recording with
 * dc.Clear() between cases, while the fixture's achsen keeps whatever scale the last Raster call
 * left.
 */
#include "drawing/diagramme/Kornverteilung.h"

#include "foundation/BlattTexte.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/drawing/DiagrammTestHilfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace diagrammtest;

// A diagram string from its fields 0 … 12.
std::string Daten(const std::array<std::string, 13>& felder) { return Verbinde(felder); }

// The plot used throughout: sizes 0.001 to 1000 mm over 6000 units, so a decade is 1000 units
// and 0.001 mm lies at the left edge x = 1000; passing 0 to 100 % in five steps. In the standard
// layout the plot's top comes down from 9000 to 7700, so 1 % is 67 units.
const CRect kRect{1000, 9000, 7000, 1000};
// Field 0 gives the size axis ends: log10 of 0.001 and 1000 is -3 and 3, the xMin and xMax
// asserted below. Six decades over 6000 units give xFaktor 1000.
const std::string kAchsen0 = "0.001@1000";
// Field 1 gives the passing labels: six values 20 % apart. Over the lowered plot's 6700 units each
// step is 20 · 67 = 1340, so the labels sit at 7700, 6360, … 1000.
const std::string kAchsen1 = "0@20@40@60@80@100";

// Fixture holding the texts, pens, fonts and axis record shared by one test; each test gets a
// fresh instance, so achsen starts unscaled.
class KornverteilungTest : public DiagrammTest {
protected:
    KornverteilungTest()
    {
        // Fill runs before any drawing: every routine takes texte, and the tests expect the named
        // band labels and axis titles.
        texte.Fill();
        // This becomes the pen the caller already had. The band is drawn with it, so
        // LinienMit(startStift) picks out exactly the band's lines.
        dc.SelectObject(startStift);
    }

    // Draws the grid and returns the rectangle as adjusted.
    CRect Raster(const std::string& daten)
    {
        // plot goes in by reference and comes back adjusted: the standard layout lowers its top
        // from 9000 to 7700, the plain layout leaves it as is.
        CRect plot = kRect;
        // achsen receives the scale; MarksOnlyInsideThePlot later hands the same record to
        // DrawKornverteilungKurven.
        DrawKornverteilungRaster(&dc, kRect, daten, texte, kurvenStift, rasterStift, schrift, hochSchrift, achsen,
                                 plot);
        return plot;
    }

    void Diagramm(const std::string& daten, bool hervorgehoben = false)
    {
        // No axis record is passed here, so the fixture's achsen stays as the last Raster call
        // left it.
        DrawKornverteilungDiagramm(&dc, kRect, daten, texte, kurvenStift, rasterStift, schrift, hochSchrift,
                                   hervorgehoben);
    }

    // Horizontal segments at height y.
    std::vector<Linie> Waagrecht(int y) const
    {
        // Only segments with both ends at height y count, so vertical lines crossing y never
        // match; used to pick out range bars.
        std::vector<Linie> linien;
        for (const RecordingDc::Segment& s : dc.Lines()) {
            if (s.from.y == y && s.to.y == y) linien.push_back({s.from, s.to});
        }
        return linien;
    }

    CBlattTexte texte;
    ACHSENDATEN achsen;
    // Width 5 so lines drawn with it cannot be confused with the curve pen's lines.
    const CPen startStift{PS_SOLID, 5, RGB(0, 0, 0)};
    // Frame, ticks and curves share this pen; tests separate them from grid lines by pen alone.
    const CPen kurvenStift{PS_SOLID, 20, RGB(0, 0, 0)};
    // Only grid lines use this pen, so LinienMit(rasterStift) compares the whole grid in order.
    const CPen rasterStift{PS_DOT, 1, RGB(0, 0, 0)};
    const CFont schrift{LOGFONT{.faceName = "Tahoma", .height = 300}};
    // Escapement 2700 rotates the text; the vertical axis title must use this font.
    const CFont hochSchrift{LOGFONT{.faceName = "Tahoma", .height = 300, .escapement = 2700}};
};

// ---- Grid, band and labels ----

TEST_F(KornverteilungTest, BandHasThreeRowsOfFractionNames)
{
    // Only the two axis fields are set, so the standard layout applies and nothing but the grid is
    // drawn.
    Raster(Daten({kAchsen0, kAchsen1}));

    // Band from 9220 down to 7920; row lines at 8787 and 8353; drawn with the pen the caller had.
    const std::vector<Linie> band = LinienMit(startStift);
    // The band starts 220 above the rectangle's top and ends 220 above the lowered plot. Its 1300
    // units split into thirds: 9220 − 433.3 = 8787 and 9220 − 866.7 = 8353.
    const std::vector<Linie> umriss = {{{1000, 9220}, {7000, 9220}},
                                       {{7000, 9220}, {7000, 7920}},
                                       {{7000, 7920}, {1000, 7920}},
                                       {{1000, 7920}, {1000, 9220}}};
    // Checked first so that begin() + 4 stays inside the vector.
    ASSERT_GE(band.size(), umriss.size());
    EXPECT_EQ(std::vector<Linie>(band.begin(), band.begin() + 4), umriss);
    struct Zeile {
        int linie;          // the row's lower line (0: the outline's)
        int von;            // where its vertical lines start
        std::vector<int> x; // the vertical lines
    };
    // The top row splits only at 0.06 mm (x 2778), the middle one at 0.002, 0.06, 2 and 63 mm, the
    // bottom one at every boundary. Each vertical runs from its row's top line down to the band's
    // bottom 7920.
    const Zeile zeilen[] = {
        {8787, 9220, {1000, 2778}},
        {8353, 8787, {1000, 1301, 2778, 4301, 5799}},
        {0, 8353, {1000, 1301, 1778, 2301, 2778, 3301, 3778, 4301, 4799, 5301}},
    };
    for (const Zeile& z : zeilen) {
        SCOPED_TRACE(testing::Message() << "row from " << z.von);
        // The bottom row's lower line is the outline's 7920, already checked in umriss.
        if (z.linie != 0) {
            EXPECT_NE(std::find(band.begin(), band.end(), Linie{{1000, z.linie}, {7000, z.linie}}), band.end());
        }
        for (int x : z.x) {
            EXPECT_NE(std::find(band.begin(), band.end(), Linie{{x, z.von}, {x, 7920}}), band.end()) << x;
        }
    }

    // Each name is centred between its cell's boundaries, e.g. Schlämmkorn at (1000 + 2778) / 2 =
    // 1889 and Steine at (5799 + 6301) / 2 = 6050. Its baseline sits 108 units, a quarter row,
    // above the row's lower line. An empty name is still output under Ton.
    const std::vector<Text> namen = {
        {"Schlämmkorn", {1889, 8895}}, {"Siebkorn", {4539, 8895}},                               //
        {"Ton", {1150, 8461}},         {"Schluffkorn", {2039, 8461}}, {"Sandkorn", {3539, 8461}}, //
        {"Kieskorn", {5050, 8461}},    {"Steine", {6050, 8461}},                                  //
        {"", {1150, 8028}},            {"Fein", {1539, 8028}},        {"Mittel", {2039, 8028}},   //
        {"Grob", {2539, 8028}},        {"Fein", {3039, 8028}},        {"Mittel", {3539, 8028}},   //
        {"Grob", {4039, 8028}},        {"Fein", {4550, 8028}},        {"Mittel", {5050, 8028}},   //
        {"Grob", {5550, 8028}},
    };
    const std::vector<Text> alle = Texte();
    ASSERT_GE(alle.size(), namen.size());
    // The band names are the first texts drawn, ahead of tick labels and titles.
    EXPECT_EQ(std::vector<Text>(alle.begin(), alle.begin() + namen.size()), namen);
    const std::vector<RecordingDc::Call> aufrufe = dc.TextOuts();
    // aufrufe is in the same order as Texte(), so index i is the call that drew namen[i].
    for (std::size_t i = 0; i < namen.size(); ++i) {
        const RecordingDc::Call& c = aufrufe[i];
        EXPECT_EQ(c.align, TA_BASELINE | TA_CENTER);
        EXPECT_EQ(c.font, schrift);
    }
}

TEST_F(KornverteilungTest, StandardLayoutHasTwelveSieveTicksAndLowersThePlot)
{
    const CRect plot = Raster(Daten({kAchsen0, kAchsen1}));

    // The plot comes down 13 mm below the rectangle's top and the vertical scale covers only it.
    EXPECT_EQ(plot, (CRect{1000, 7700, 7000, 1000}));
    // 100 % over the lowered plot's 6700 units gives 67 units per percent; the sign is negative.
    EXPECT_DOUBLE_EQ(achsen.yFaktor, -67.0);
    EXPECT_DOUBLE_EQ(achsen.xMin, -3.0);
    EXPECT_DOUBLE_EQ(achsen.xMax, 3.0);
    EXPECT_DOUBLE_EQ(achsen.xFaktor, 1000.0);
    EXPECT_EQ(achsen.schritte, 320);
    // Trace: log10 1000 = 3 = xMax lands on the right edge 7000, and 100 % lands on the lowered
    // top 7700.
    EXPECT_EQ(achsen.GetDevicePoint(plot.left, plot.bottom, 3.0, 100.0), (CPoint{7000, 7700}));

    const std::vector<Linie> stift = LinienMit(kurvenStift);
    const std::vector<Linie> rahmen = {{{1000, 7700}, {7000, 7700}},
                                       {{7000, 7700}, {7000, 1000}},
                                       {{7000, 1000}, {1000, 1000}},
                                       {{1000, 1000}, {1000, 7700}}};
    // The frame is the first thing drawn with the curve pen.
    ASSERT_GE(stift.size(), 4u);
    EXPECT_EQ(std::vector<Linie>(stift.begin(), stift.begin() + 4), rahmen);

    const std::vector<std::string> siebe = {"0.001", "0.002", "0.006", "0.02", "0.06", "0.2",
                                            "0.6",   "2",     "6.3",   "20",   "63",   "200"};
    // x = 1000 + (log10 d + 3) · 1000; e.g. 0.002 mm gives 1000 + 0.301 · 1000 = 1301 and 6.3 mm
    // gives 4799. Y steps down by 1340 from 7700.
    const std::vector<int> X = {1000, 1301, 1778, 2301, 2778, 3301, 3778, 4301, 4799, 5301, 5799, 6301};
    const std::vector<int> Y = {7700, 6360, 5020, 3680, 2340, 1000};
    for (std::size_t i = 0; i < X.size(); ++i) {
        // Size ticks hang 160 units below the frame; their labels stand centred on baseline 540.
        EXPECT_NE(std::find(stift.begin(), stift.end(), Linie{{X[i], 1000}, {X[i], 840}}), stift.end()) << X[i];
        const RecordingDc::Call* t = dc.FindText(siebe[i]);
        ASSERT_NE(t, nullptr) << siebe[i];
        EXPECT_EQ(t->points[0], (CPoint{X[i], 540}));
        EXPECT_EQ(t->align, TA_BASELINE | TA_CENTER);
    }
    for (std::size_t j = 0; j < Y.size(); ++j) {
        // Passing ticks reach 160 units left to x 840, with their labels right-aligned there and
        // 100 units below the tick.
        EXPECT_NE(std::find(stift.begin(), stift.end(), Linie{{1000, Y[j]}, {840, Y[j]}}), stift.end()) << Y[j];
        // "20" is a sieve size too: the passing labels are the right-aligned ones.
        const std::string wert = std::to_string(100 - 20 * static_cast<int>(j));
        const std::vector<RecordingDc::Call> alle = dc.TextOuts();
        const auto t = std::find_if(alle.begin(), alle.end(), [&](const RecordingDc::Call& c) {
            return c.text == wert && c.align == (TA_BASELINE | TA_RIGHT);
        });
        ASSERT_NE(t, alle.end()) << wert;
        EXPECT_EQ(t->points[0], (CPoint{840, Y[j] - 100}));
    }

    // Grid: the fraction boundaries 0.002 … 63 and the inner passing values.
    std::vector<Linie> raster;
    // No grid line at 0.001 mm (the left edge) or at 200 mm.
    for (std::size_t i = 1; i <= 10; ++i) raster.push_back({{X[i], 7700}, {X[i], 1000}});
    // The 0 % and 100 % lines are frame edges, so only the four inner values get grid lines. They
    // stop at x 6301, the 200 mm tick, not at the frame.
    for (std::size_t j = 1; j <= 4; ++j) raster.push_back({{1000, Y[j]}, {6301, Y[j]}});
    EXPECT_EQ(LinienMit(rasterStift), raster);

    const RecordingDc::Call* x = dc.FindText("Siebweite [mm]");
    const RecordingDc::Call* y = dc.FindText("Durchgangssumme [%]");
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->points[0], (CPoint{7000, 100}));
    EXPECT_EQ(x->align, TA_BASELINE | TA_RIGHT);
    // The rotated title stands at x 100, midway at y 5200, bottom-aligned.
    EXPECT_EQ(y->points[0], (CPoint{100, 5200}));
    EXPECT_EQ(y->align, TA_BOTTOM);
    EXPECT_EQ(y->font, hochSchrift);
}

TEST_F(KornverteilungTest, PlainLayoutTakesTicksFromTheDataAndKeepsThePlot)
{
    // Field 8 is set ("x1"), which selects the plain layout: ticks come from fields 0 and 1 and
    // the rectangle is not lowered.
    const CRect plot = Raster(Daten({"0@0.01@1@100@1000", "0@50@100", "", "", "", "", "", "", "x1"}));
    EXPECT_EQ(plot, kRect);
    // The full 8000-unit height over 100 % gives 80 units per percent.
    EXPECT_DOUBLE_EQ(achsen.yFaktor, -80.0);
    EXPECT_EQ(dc.FindText("Ton"), nullptr);
    // Neither band names nor the standard sieve sizes appear in this layout.
    EXPECT_EQ(dc.FindText("0.002"), nullptr);

    // A first value 0 stands at the left edge and is labelled as stored.
    const std::vector<Text> erwartet = {{"0", {1000, 540}},   {"0.01", {2000, 540}}, {"1", {4000, 540}},
                                        {"100", {6000, 540}}, {"1000", {7000, 540}}, {"100", {840, 8900}},
                                        {"50", {840, 4900}},  {"0", {840, 900}}};
    const std::vector<Text> alle = Texte();
    // Each check on alle assumes exactly these ten texts, so the count is checked first.
    ASSERT_EQ(alle.size(), erwartet.size() + 2); // and the two titles
    EXPECT_EQ(std::vector<Text>(alle.begin() + 2, alle.end()), erwartet);
    // Grid lines only at the inner ticks, across the full unlowered plot to 9000 and 7000.
    EXPECT_EQ(LinienMit(rasterStift), (std::vector<Linie>{{{2000, 9000}, {2000, 1000}},
                                                          {{4000, 9000}, {4000, 1000}},
                                                          {{6000, 9000}, {6000, 1000}},
                                                          {{1000, 5000}, {7000, 5000}}}));
    // The plain layout draws no band.
    EXPECT_TRUE(LinienMit(startStift).empty()); // no band
}

// ---- Curves and marks ----

TEST_F(KornverteilungTest, ThreeCurvesGetTheirIndexAsMarkerType)
{
    // Fields 2 and 3 hold one parenthesised group per curve, comma-separated; the curve's index
    // chooses its marker.
    const std::string werte = "(10@50@90),(10@50@90),(10@50@90)";
    Diagramm(Daten({kAchsen0, kAchsen1, "(0.01@0.1@1),(0.01@0.1@1),(0.01@0.1@1)", werte}));

    // Circle, diagonal cross (two strokes), square: three measured points each; the origin point
    // lies left of the window and has no marker.
    EXPECT_EQ(dc.CallsOf(Kind::Ellipse).size(), 3u);
    EXPECT_EQ(dc.CallsOf(Kind::Rectangle).size(), 3u);
    EXPECT_EQ(dc.CallsOf(Kind::Polygon).size(), 6u);
    // (0.1 mm, 50 %) lies at (3000, 4350); the marker sits 15 units right of and below it.
    const RecordingDc::Call kreis = dc.CallsOf(Kind::Ellipse)[1];
    EXPECT_EQ(kreis.rect, (CRect{2935, 4255, 3095, 4415}));
    // The origin point leads each curve: its line starts at the left edge.
    const std::vector<Linie> kurven = LinienMit(kurvenStift);
    // The curve's first line starts at the bottom-left corner, which is 0 % at the left edge.
    EXPECT_NE(std::find_if(kurven.begin(), kurven.end(), [](const Linie& l) { return l.from.x == 1000 && l.from.y == 1000; }),
              kurven.end());
}

TEST_F(KornverteilungTest, HighlightedDiagramDrawsBlueAndLarger)
{
    // Fields 4/5 place a downward triangle and fields 6/7 an upward one; fields 2/3 give one curve
    // point, which gets a circle.
    const std::string daten = Daten({kAchsen0, kAchsen1, "0.1", "50", "0.1", "50", "1", "50"});
    for (bool hervorgehoben : {false, true}) {
        SCOPED_TRACE(hervorgehoben);
        dc.Clear();
        Diagramm(daten, hervorgehoben);
        const COLORREF farbe = hervorgehoben ? RGB(0, 0, 255) : RGB(0, 0, 0);
        // Half-size of the circle marker: 80 normally, 100 when highlighted.
        const int s = hervorgehoben ? 100 : 80;
        const std::vector<RecordingDc::Call> kreise = dc.CallsOf(Kind::Ellipse);
        ASSERT_EQ(kreise.size(), 1u);
        EXPECT_EQ(kreise[0].rect, (CRect{3015 - s, 4335 - s, 3015 + s, 4335 + s}));
        const std::vector<RecordingDc::Call> dreiecke = dc.CallsOf(Kind::Polygon);
        ASSERT_EQ(dreiecke.size(), 2u);
        for (const RecordingDc::Call& d : dreiecke) {
            EXPECT_EQ(d.brush.GetLogBrush().color, farbe);
            EXPECT_EQ(d.pen.GetLogPen().color, farbe);
            // Triangles are outlined with a zero-width pen in the fill colour.
            EXPECT_EQ(d.pen.GetLogPen().width, 0);
        }
        // The downward triangle's apex is the value point, 0.1 mm at 50 %. Its 200-wide base lies
        // 150 units higher, at 4500.
        EXPECT_EQ(dreiecke[0].points, (std::vector<CPoint>{{3000, 4350}, {2900, 4500}, {3100, 4500}}));
        // The upward triangle at 1 mm (x 4000) has its base 150 units lower, at 4200.
        EXPECT_EQ(dreiecke[1].points, (std::vector<CPoint>{{4000, 4350}, {3900, 4200}, {4100, 4200}}));
    }
}

TEST_F(KornverteilungTest, MarksOnlyInsideThePlot)
{
    // Fills achsen with the standard scale that the direct DrawKornverteilungKurven calls below
    // rely on.
    Raster(Daten({kAchsen0, kAchsen1}));
    struct Case {
        std::string groesse, wert;
        bool gezeichnet;
    };
    // Sizes must lie strictly between the axis ends, while passing values may touch 0 % or 100 %.
    const Case cases[] = {
        {"0.1", "50", true},    {"0.001", "50", false}, // exactly on xMin
        {"1000", "50", false},                           // exactly on xMax
        {"0.1", "0", true},     {"0.1", "100", true},    // on the lower and upper edge
        {"0.1", "101", false},  {"0.1", "-5", false},    // above and below the plot
        {"0.1", "1e300", false}, {"0", "50", false},    {"-1", "50", false},
    };
    for (const Case& c : cases) {
        // Each case is checked for both triangle kinds: fields 4/5 draw downward triangles, fields
        // 6/7 upward ones.
        for (bool unten : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.groesse << " / " << c.wert << (unten ? " down" : " up"));
            dc.Clear();
            std::array<std::string, 13> felder{kAchsen0, kAchsen1};
            felder[unten ? 4 : 6] = c.groesse;
            felder[unten ? 5 : 7] = c.wert;
            // The lowered standard plot, matching the scale Raster just stored.
            CRect plot{1000, 7700, 7000, 1000};
            DrawKornverteilungKurven(&dc, plot, kurvenStift, RGB(0, 0, 0), RGB(0, 0, 255), Daten(felder), -1,
                                     achsen);
            EXPECT_EQ(dc.CallsOf(Kind::Polygon).size(), c.gezeichnet ? 1u : 0u);
        }
    }
    // The list ends at the first empty size.
    dc.Clear();
    CRect plot{1000, 7700, 7000, 1000};
    // The empty middle size ends the list, so only the 0.1 mm triangle is drawn, even though 1 mm
    // at 50 % would fit.
    DrawKornverteilungKurven(&dc, plot, kurvenStift, 0, 0, Daten({kAchsen0, kAchsen1, "", "", "0.1@@1", "50@50@50"}),
                             -1, achsen);
    EXPECT_EQ(dc.CallsOf(Kind::Polygon).size(), 1u);
}

TEST_F(KornverteilungTest, RangeBarAtFifteenPercent)
{
    // 15 % lies at 1000 + 15 · 67 = 2005.
    struct Case {
        std::string gruppe;
        std::vector<Linie> balken;
    };
    // Groups read as (type@from@to) and only type 1 draws. Trace: 0.1 mm → 3000 and 0.5 mm → 1000
    // + 2.699 · 1000 = 3698.
    const Case cases[] = {
        {"(1@0.1@0.5)", {{{3000, 2005}, {3698, 2005}}}},
        {"(10@0.1@0.5)", {{{3000, 2005}, {3698, 2005}}}},   // a leading '1' is enough
        {"(1@0@5000)", {{{2000, 2005}, {7000, 2005}}}},     // 0 counts as 0.01; cut to the range
        {"(0@0.1@0.5)", {}},
        {"(2@0.1@0.5)", {}},
        {"( 1@0.1@0.5)", {}},
        {"(@0.1@0.5)", {}},
        {"", {}},
        {"(1@0.5@0.1)", {}},                                // reversed
        {"(1@0.0001@0.0005)", {}},                          // wholly left of the range
        {"(1@2000@5000)", {}},                              // wholly right of it
        {"(1@-1@0.5)", {}},                                 // no logarithm
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gruppe);
        dc.Clear();
        // Only field 9 is set, so any horizontal line at 2005 is the bar.
        Diagramm(Daten({kAchsen0, kAchsen1, "", "", "", "", "", "", "", c.gruppe}));
        EXPECT_EQ(Waagrecht(2005), c.balken);
        // A circle at each end of a bar, nothing else (the curve is empty).
        EXPECT_EQ(dc.CallsOf(Kind::Ellipse).size(), c.balken.empty() ? 0u : 2u);
        if (!c.balken.empty()) {
            // The end circles use half-size 80 around (from.x, 2005), giving 1925 to 2085
            // vertically.
            EXPECT_EQ(dc.CallsOf(Kind::Ellipse)[0].rect, (CRect{c.balken[0].from.x - 80, 1925,
                                                                 c.balken[0].from.x + 80, 2085}));
        }
    }
    // Bars follow the curves' groups: the second curve's bar takes the second group and type 1.
    dc.Clear();
    // Both curves are empty. The first group has type 0 and draws nothing; the second spans 1 mm
    // (4000) to 10 mm (5000).
    Diagramm(Daten({kAchsen0, kAchsen1, "(),()", "(),()", "", "", "", "", "", "(0@0.1@0.5),(1@1@10)"}));
    EXPECT_EQ(Waagrecht(2005), (std::vector<Linie>{{{4000, 2005}, {5000, 2005}}}));
    // The bar ends take the second curve's marker, a cross, and each cross is two polygons.
    EXPECT_EQ(dc.CallsOf(Kind::Polygon).size(), 4u); // two crosses
}

TEST_F(KornverteilungTest, SedimentationCurveStaysBetweenItsMeasuredPoints)
{
    // Listed from the largest size: 0.05, 0.01, 0.002 mm lie at x 2698, 2000, 1301.
    Diagramm(Daten({kAchsen0, kAchsen1, "", "", "", "", "", "", "", "", "0.05@0.01@0.002", "", "40@25@10"}));
    // Frame, ticks and grid aside, the curve runs from 10 % at 0.002 mm to 40 % at 0.05 mm.
    int minX = 1 << 30;
    int maxX = -(1 << 30);
    for (const RecordingDc::Call& c : dc.Calls()) {
        if (c.kind != Kind::LineTo || c.pen != kurvenStift || c.points.size() != 2) continue;
        const CPoint a = c.points[0];
        const CPoint b = c.points[1];
        // The sedimentation curve is the only sloped line drawn with the curve pen, since the
        // sieve curve is empty.
        if (a.x == b.x || a.y == b.y) continue; // frame, ticks
        minX = std::min({minX, a.x, b.x});
        maxX = std::max({maxX, a.x, b.x});
    }
    EXPECT_EQ(minX, 1301);
    EXPECT_EQ(maxX, 2698);
    // Squares at the three points, the default marker type of this curve.
    EXPECT_EQ(dc.CallsOf(Kind::Rectangle).size(), 3u);
    EXPECT_EQ(dc.CallsOf(Kind::Ellipse).size(), 0u);
}

TEST_F(KornverteilungTest, SedimentationFieldDecidesTheSieveCurvesOrigin)
{
    // The sieve curve starts at the origin unless field 10 holds more than one value; a field 10
    // of two values without numbers draws no sedimentation curve but still drops the origin.
    struct Case {
        std::string feld10, feld12;
        bool ursprung;
        std::size_t quadrate;
    };
    const Case cases[] = {
        {"", "", true, 0},
        {"0.01", "20", true, 0},
        {"a@b", "c@d", false, 0},
        {"0.05@0.01", "40@25", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feld10);
        dc.Clear();
        // The sieve curve's points are 0.06, 0.2 and 2 mm, at x 2778, 3301 and 4301. When the
        // origin is drawn, a segment runs from the left edge 1000.
        Diagramm(Daten({kAchsen0, kAchsen1, "0.06@0.2@2", "45@70@100", "", "", "", "", "", "", c.feld10, "",
                        c.feld12}));
        int minX = 1 << 30;
        for (const RecordingDc::Call& call : dc.Calls()) {
            // Vertical and horizontal segments (frame, ticks, grid, band) are skipped, so only
            // curve segments set minX.
            if (call.kind != Kind::LineTo || call.points[0].x == call.points[1].x) continue;
            if (call.points[0].y == call.points[1].y) continue;
            minX = std::min({minX, call.points[0].x, call.points[1].x});
        }
        if (c.ursprung) {
            EXPECT_LT(minX, 2778);
        } else {
            // Without the origin the sieve curve begins at 2778. The two sedimentation points 0.05
            // and 0.01 mm start further left, at 2000.
            EXPECT_GE(minX, c.quadrate > 0 ? 2000 : 2778);
        }
        EXPECT_EQ(dc.CallsOf(Kind::Rectangle).size(), c.quadrate);
        // The sieve curve's three circles appear in every case.
        EXPECT_EQ(dc.CallsOf(Kind::Ellipse).size(), 3u);
    }
}

// ---- Axes without a scale and damaged strings ----

TEST_F(KornverteilungTest, OneSizeValueDrawsNothingAtAll)
{
    // Unlike an unusable axis, a single size value draws nothing, not even the frame or titles.
    Diagramm(Daten({"0.001", kAchsen1, "0.01@0.1", "10@50", "0.1", "50", "0.1", "50", "", "(1@0.1@0.5)"}));
    EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(KornverteilungTest, UnusableAxisDrawsFrameAndTitlesOnly)
{
    struct Case {
        std::string feld0, feld1, feld8;
    };
    const Case cases[] = {
        {"0.001@-5", kAchsen1, ""},   // last size below zero
        {"-1@1000", kAchsen1, ""},    // first size below zero
        {"0.001@abc", kAchsen1, ""},  // last size no number
        {"0.001@0.001", kAchsen1, ""}, // equal ends
        {"0@0.001", kAchsen1, ""},    // 0 counts as 0.001: equal ends again
        {kAchsen0, "50", ""},         // one passing value
        {kAchsen0, "", ""},
        {kAchsen0, "20@20", ""},
        {"0.001@-5", kAchsen1, "1"},
        {kAchsen0, "50", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.feld0 << " | " << c.feld1 << " | " << c.feld8);
        dc.Clear();
        Diagramm(Daten({c.feld0, c.feld1, "0.01@0.1", "10@50", "0.1", "50", "0.1", "50", c.feld8, "(1@0.1@0.5)",
                        "0.05@0.01", "", "40@25"}));
        // The frame keeps the layout's top: lowered to 7700 in the standard layout, 9000 when
        // field 8 is set.
        const int top = c.feld8.empty() ? 7700 : 9000;
        EXPECT_EQ(LinienMit(kurvenStift), (std::vector<Linie>{{{1000, top}, {7000, top}},
                                                             {{7000, top}, {7000, 1000}},
                                                             {{7000, 1000}, {1000, 1000}},
                                                             {{1000, 1000}, {1000, top}}}));
        EXPECT_EQ(dc.Texts(), (std::vector<std::string>{"Siebweite [mm]", "Durchgangssumme [%]"}));
        EXPECT_TRUE(dc.CallsOf(Kind::Polygon).empty());
        EXPECT_TRUE(dc.CallsOf(Kind::Ellipse).empty());
        EXPECT_TRUE(dc.CallsOf(Kind::Rectangle).empty());
        // The four frame edges are the only lines: no band, ticks, grid, curves or bars.
        EXPECT_EQ(dc.Lines().size(), 4u);
    }
}

TEST_F(KornverteilungTest, CurvesOnAFreshAxisRecordDrawNothing)
{
    // A caller that draws curves before the grid has no scale yet.
    CRect plot = kRect;
    // achsen is still unscaled because Raster never ran in this test.
    DrawKornverteilungKurven(&dc, plot, kurvenStift, 0, 0, Daten({kAchsen0, kAchsen1, "0.01@0.1", "10@50", "0.1", "50"}),
                             -1, achsen);
    EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(KornverteilungTest, DamagedStringsStayOnThePage)
{
    // Cases include a decade span near zero, values near overflow, reversed axes, unbalanced
    // parentheses, empty '@' entries and bars that run backwards.
    const std::vector<std::string> faelle = {
        "",
        "|||||||||||||",
        Daten({"0.001@1.0000000001", kAchsen1, "0.01@0.1", "10@50", "0.5", "50", "", "", "", "(1@0.1@1)"}),
        Daten({"1e-300@1e300", "0@1e300", "0.01@1e300", "10@1e300", "1e300", "1e300"}),
        Daten({kAchsen0, "0@1e-300", "0.01@0.1", "10@50"}),
        Daten({kAchsen0, kAchsen1, "(0.01@0.1),(0.2", "(10@50", "0.1@x@", "50", "", "", "", "((1@@", "@@@", "",
               "@"}),
        Daten({kAchsen0, kAchsen1, "(", ")", "", "", "", "", "", "(1)"}),
        Daten({kAchsen0, kAchsen1, "),(),(),(", "),(", "", "", "", "", "1", "(1@1e300@1e-300)"}),
        Daten({"1000@0.001", "100@0", "0.01@0.1@1", "10@50@90", "0.1", "50", "", "", "", "(1@0.1@0.5)"}),
        Daten({kAchsen0, kAchsen1, "0.01@0.01@0.01", "10@-1e300@1e300", "", "", "", "", "", "", "1e300@-1e300",
               "", "1e300@-1e300"}),
    };
    for (const std::string& s : faelle) {
        SCOPED_TRACE(s);
        // Both states are checked because highlighted markers are larger.
        for (bool hervorgehoben : {false, true}) {
            dc.Clear();
            Diagramm(s, hervorgehoben);
            ExpectOnPage();
        }
    }
}

TEST(DreieckTest, PointsDownOrUpAndRestoresPenAndBrush)
{
    RecordingDc dc;
    const CPen stift(PS_SOLID, 20, RGB(0, 0, 0));
    const CBrush pinsel(RGB(200, 200, 200));
    dc.SelectObject(stift);
    dc.SelectObject(pinsel);
    struct Case {
        double x, y;
        bool nachUnten;
        std::vector<CPoint> ecken;
    };
    // Fractional coordinates are cut to whole units: 1000.7 → 1000. The base lies 150 above the
    // apex when pointing down and 150 below when pointing up. NaN or 1e300 draws nothing.
    const Case cases[] = {
        {1000.7, 2000.2, true, {{1000, 2000}, {900, 2150}, {1100, 2150}}},
        {1000.7, 2000.2, false, {{1000, 2000}, {900, 1850}, {1100, 1850}}},
        {std::nan(""), 2000, true, {}},
        {1000, 1e300, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        dc.Clear();
        DrawDreieck(&dc, RGB(0, 0, 255), c.x, c.y, c.nachUnten);
        const std::vector<RecordingDc::Call> polygone = dc.CallsOf(Kind::Polygon);
        if (c.ecken.empty()) {
            EXPECT_TRUE(polygone.empty());
        } else {
            ASSERT_EQ(polygone.size(), 1u);
            EXPECT_EQ(polygone[0].points, c.ecken);
            EXPECT_EQ(polygone[0].brush.GetLogBrush().color, RGB(0, 0, 255));
            EXPECT_EQ(polygone[0].pen.GetLogPen(), (LOGPEN{PS_SOLID, 0, RGB(0, 0, 255)}));
        }
        // The caller's pen and brush are back in place afterwards, also when no polygon was drawn.
        EXPECT_EQ(dc.GetCurrentPen(), stift);
        EXPECT_EQ(dc.GetCurrentBrush(), pinsel);
    }
}

} // namespace
