/*
 * Unit tests for the curve and evaluation functions: sieve-list parsing, index resampling, the two
 * spline variants, segment clipping, parabola fitting, grain-size characteristics, correlation
 * searches and the binder amount. Sieve lists enter as '@'-separated strings through
 * KURVENDATEN::ParseSiebliste, and its x and y arrays then feed ResampleKurve,
 * SplineKornverteilung and ClipKurve, so several tests chain these calls in that order. Random
 * inputs come from fixed seeds, so every run sees the same curves and a failure repeats. The
 * helpers AlleEndlich, ZufallsKurven and ErwarteImFenster are shared by several tests.
 */
#include "drawing/DruckDaten.h"
#include "drawing/kurven/Kurven.h"
#include "drawing/kurven/KurvenAuswertung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// NaN and infinity are planted in knots, stresses and values to check that each function refuses
// or drops them.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// True for an empty vector, because std::all_of over no elements is true, so a function that emits
// nothing also passes this check.
bool AlleEndlich(const std::vector<double>& v)
{
    return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}

// ---- Grain-size lists ----

TEST(Siebliste, KeepsRisingPositiveSizesOnly)
{
    // Expected x of the origin point that ParseSiebliste puts in front when the origin flag is
    // set; the table shows it only where the first size is valid and not at 0.001.
    const double ursprung = std::log10(0.00099);
    struct Case {
        const char* groessen;
        const char* werte;
        bool ursprung;
        // Sizes are expected as log10 values.
        std::vector<double> x; // measured points, spare points not included
        std::vector<double> y;
    } cases[] = {
        // 1 is not above 2 and drops out with its value
        {"0.063@2@1@8", "10@50@40@90", false, {std::log10(0.063), std::log10(2), std::log10(8)}, {10, 50, 90}},
        {"0.063@2", "10@50", true, {ursprung, std::log10(0.063), std::log10(2)}, {0, 10, 50}},
        {"0.001@2", "1@50", true, {-3, std::log10(2)}, {1, 50}},
        {"1,5@2", "3,5@4", false, {std::log10(1.5), std::log10(2)}, {3.5, 4}},
        {"", "", true, {}, {}},
        // sizes that are no positive finite number drop out and do not end the rising test
        {"0@-1@abc@inf@nan@1e999@2@3", "1@1@1@1@1@1@20@30", false, {std::log10(2), std::log10(3)}, {20, 30}},
        {"1@nan@0.5@2", "10@20@30@40", false, {0, std::log10(2)}, {10, 40}},
        {"1@-inf@0.5", "10@20@30", false, {0}, {10}},
        // a broken first size gets no origin point
        {"0@2", "5@50", true, {std::log10(2)}, {50}},
        // a value that is no finite number drops its point
        {"1@2@3", "10@inf@nan", false, {0}, {10}},
        {"1@2@3", "10@1e999@30", false, {0, std::log10(3)}, {10, 30}},
    };
    // Each case starts from a KURVENDATEN whose kurveX is already filled, so the emptiness check
    // below shows that parsing clears it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.groessen) + (c.ursprung ? " with origin" : ""));
        KURVENDATEN k;
        k.kurveX = {1, 2};
        k.ParseSiebliste(c.groessen, c.werte, c.ursprung);
        // anzahl counts only measured points, while x and y each carry two spare entries beyond
        // them.
        ASSERT_EQ(k.anzahl, static_cast<int>(c.x.size()));
        ASSERT_EQ(k.x.size(), c.x.size() + 2);
        ASSERT_EQ(k.y.size(), c.x.size() + 2);
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            EXPECT_DOUBLE_EQ(k.x[i], c.x[i]) << i;
            EXPECT_DOUBLE_EQ(k.y[i], c.y[i]) << i;
        }
        // The spare entries are expected to hold x = -2 and y = 0 whatever the input.
        for (std::size_t i = c.x.size(); i < k.x.size(); ++i) {
            EXPECT_EQ(k.x[i], -2.0);
            EXPECT_EQ(k.y[i], 0.0);
        }
        EXPECT_TRUE(k.kurveX.empty());
        // With no measured points both bounds are expected to be 0.
        EXPECT_DOUBLE_EQ(k.ersterX, c.x.empty() ? 0.0 : c.x.front());
        EXPECT_DOUBLE_EQ(k.letzterX, c.x.empty() ? 0.0 : c.x.back());
    }
}

// GetReversedSubLists reads the '|'-separated fields at index 10 (sizes) and 12 (values) and
// writes them back reversed, each entry followed by '@'.
TEST(Siebliste, ReversedSubListsTurnSedimentationIntoRisingOrder)
{
    struct Case {
        // In the second case two sizes meet one value, so the expected value text starts with an
        // empty entry; with fewer than 11 fields both texts are a lone "@".
        const char* daten;
        const char* text1;
        const char* text2;
    } cases[] = {
        {"0|1|2|3|4|5|6|7|8|9|0.06@0.02@0.002|11|60@40@10", "0.002@0.02@0.06@", "10@40@60@"},
        {"0|1|2|3|4|5|6|7|8|9|0.06@0.02|11|60", "0.02@0.06@", "@60@"},
        {"0|1|2", "@", "@"},
    };
    for (const Case& c : cases) {
        std::string t1, t2;
        GetReversedSubLists(CDruckDaten(c.daten), t1, t2);
        EXPECT_EQ(t1, c.text1) << c.daten;
        EXPECT_EQ(t2, c.text2) << c.daten;
    }
    // An empty sedimentation list gives no point, not one at log 0.
    std::string t1, t2;
    GetReversedSubLists(CDruckDaten("0|1|2"), t1, t2);
    // Feeds the lone "@" texts back into the parser to show that an empty entry yields no point at
    // all.
    KURVENDATEN k;
    k.ParseSiebliste(t1, t2, false);
    EXPECT_EQ(k.anzahl, 0);
    EXPECT_TRUE(AlleEndlich(k.x));
}

// ---- Resampling ----

TEST(ResampleKurve, StepsByIndexAndRepeatsTheLastPoint)
{
    // Points 0 … 2 and a placeholder at index 3 that must never show up.
    const std::vector<double> x{0, 1, 2, 99};
    // The value 99 at index 3 plays the spare point; no expected output contains it.
    const std::vector<double> y{0, 10, 20, 99};
    // Expected outputs have schritte + 1 points; for 0..3 in 4 steps x advances by two thirds of
    // an index (0, 2/3, 4/3, 2), and the fifth point, at index 8/3, lies past the last measured
    // point and repeats it.
    struct Case {
        int start, end, schritte;
        std::vector<double> x, y;
    } cases[] = {
        {0, 3, 4, {0, 2.0 / 3, 4.0 / 3, 2, 2}, {0, 20.0 / 3, 40.0 / 3, 20, 20}},
        {0, 3, 3, {0, 1, 2, 2}, {0, 10, 20, 20}},
        {0, 3, 2, {0, 2, 2}, {0, 20, 20}},
        {0, 3, 1, {0, 2}, {0, 20}}, // one step spans the curve
        {0, 3, 0, {0}, {0}},
        {0, 0, 4, {}, {}},
        {1, 3, 2, {1, 2, 2}, {10, 20, 20}},
        {0, 1, 3, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {2, 1, 3, {}, {}},
        {0, 9, 3, {0}, {0}}, // steps past the array are left out
    };
    // Cases cover zero steps (one point), start = end and start past end (nothing), and end =
    // start + 1, where every step stays on the single point.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " in " << c.schritte);
        std::vector<double> ox, oy;
        ResampleKurve(x, y, c.start, c.end, c.schritte, ox, oy);
        ASSERT_EQ(ox.size(), c.x.size());
        ASSERT_EQ(oy.size(), c.y.size());
        for (std::size_t i = 0; i < ox.size(); ++i) {
            EXPECT_NEAR(ox[i], c.x[i], 1e-12) << i;
            EXPECT_NEAR(oy[i], c.y[i], 1e-12) << i;
        }
    }
}

TEST(ResampleKurve, NeverReachesTheSparePointsOfAList)
{
    // As many measured points as steps + 1: the last step lands exactly on the first spare point.
    for (int punkte : {3, 321}) {
        std::string groessen, werte;
        // Sizes 1, 2, 3 … rise strictly, so every point is kept; i % 100 keeps the values below
        // 100.
        for (int i = 1; i <= punkte; ++i) {
            groessen += std::to_string(i) + "@";
            werte += std::to_string(i % 100) + "@";
        }
        KURVENDATEN k;
        k.ParseSiebliste(groessen, werte, false);
        ASSERT_EQ(k.anzahl, punkte);
        // Both choices equal punkte - 1 steps, the case named in the comment above.
        const int schritte = punkte == 3 ? 2 : 320;
        std::vector<double> ox, oy;
        ResampleKurve(k.x, k.y, 0, k.anzahl, schritte, ox, oy);
        ASSERT_EQ(ox.size(), static_cast<std::size_t>(schritte + 1));
        EXPECT_EQ(ox.front(), k.x[0]);
        // The last output must be the last measured point, not a spare entry with x = -2.
        EXPECT_EQ(ox.back(), k.x[punkte - 1]) << punkte;
        EXPECT_EQ(oy.back(), k.y[punkte - 1]) << punkte;
    }
}

// ---- Splines ----

struct SplineFall {
    // One row of an expected spline table: which spline to call, the step count and the expected
    // output points.
    const char* name;
    bool korn;
    int schritte;
    std::vector<double> x, y;
};

TEST(Spline, HandWorkedValues)
{
    // Knots (0,0) (1,10) (2,30); the placeholder at 3 is replaced by the extrapolation (3, 70).
    const std::vector<double> x{0, 1, 2, 3};
    const std::vector<double> y{0, 10, 30, 60};
    // In both rows the final output y is expected to stay 0 rather than take the knot value; only
    // the points before it carry spline values.
    const SplineFall faelle[] = {
        {"grain size, divisor 15", true, 6, {0, 0.5, 1, 1.5, 2, 2.5, 3}, {0, 4.6328125, 10, 19.5703125, 30, 49.9375, 0}},
        {"Proctor, divisor 6", false, 4, {0, 0.5, 1, 1.5, 2}, {0, 4.140625, 10, 18.828125, 0}},
    };
    for (const SplineFall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::vector<double> ox, oy;
        // The grain-size spline is called with 15 and the Proctor spline with 6 as their last
        // numeric argument.
        if (f.korn) SplineKornverteilung(x, y, 0, 3, f.schritte, 15, ox, oy);
        else SplineProctor(x, y, 0, 3, f.schritte, 6, ox, oy);
        ASSERT_EQ(ox.size(), f.x.size());
        ASSERT_EQ(oy.size(), f.y.size());
        for (std::size_t j = 0; j < ox.size(); ++j) {
            EXPECT_NEAR(ox[j], f.x[j], 1e-12) << j;
            EXPECT_NEAR(oy[j], f.y[j], 1e-9) << j;
        }
    }
}

// Each failing input must still append schritte + 1 = 9 zero points, except a grain-size curve
// with start = end, which is expected to append none.
TEST(Spline, DegenerateInputLeavesZeros)
{
    struct Case {
        const char* name;
        bool korn;
        int start, end;
        std::vector<double> x, y;
        std::size_t laenge; // appended points
    } cases[] = {
        {"grain size, start = end", true, 1, 1, {0, 1, 2}, {0, 1, 2}, 0},
        {"grain size, three knots", true, 0, 2, {0, 1, 2}, {0, 10, 20}, 9},
        {"grain size, one point", true, 0, 1, {0, 1}, {0, 10}, 9},
        {"grain size, end past the array", true, 0, 5, {0, 1, 2}, {0, 10, 20}, 9},
        {"grain size, repeated x", true, 0, 3, {0, 1, 1, 3}, {0, 10, 20, 30}, 9},
        {"grain size, NaN knot", true, 0, 3, {0, kNaN, 2, 3}, {0, 10, 20, 30}, 9},
        {"Proctor, two intervals", false, 0, 2, {0, 1, 2}, {0, 10, 20}, 9},
        {"Proctor, start = end", false, 1, 1, {0, 1, 2}, {0, 1, 2}, 9},
        {"Proctor, repeated water content", false, 0, 3, {10, 12, 12, 14}, {1.8, 1.9, 1.85, 0}, 9},
        {"Proctor, falling back onto a knot", false, 0, 3, {10, 12, 10, 14}, {1.8, 1.9, 1.85, 0}, 9},
        {"Proctor, infinite density", false, 0, 3, {10, 12, 13, 14}, {1.8, kInf, 1.85, 0}, 9},
    };
    // All cases use 8 steps, which is why the expected lengths are 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> ox, oy;
        if (c.korn) SplineKornverteilung(c.x, c.y, c.start, c.end, 8, 15, ox, oy);
        else SplineProctor(c.x, c.y, c.start, c.end, 8, 6, ox, oy);
        EXPECT_EQ(ox.size(), c.laenge);
        EXPECT_EQ(oy.size(), c.laenge);
        EXPECT_TRUE(std::all_of(ox.begin(), ox.end(), [](double v) { return v == 0.0; }));
        EXPECT_TRUE(std::all_of(oy.begin(), oy.end(), [](double v) { return v == 0.0; }));
    }
}

// Random sieve curves: rising sizes, non-decreasing passing.
std::vector<KURVENDATEN> ZufallsKurven()
{
    // Fixed seed: the 200 curves are the same on every run.
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> schritt(0.02, 0.6);
    std::uniform_real_distribution<double> anstieg(0.0, 25.0);
    std::uniform_int_distribution<int> anzahl(3, 14);
    std::vector<KURVENDATEN> kurven;
    for (int n = 0; n < 200; ++n) {
        std::string groessen, werte;
        // Log size starts at -3.2 and rises by 0.02 to 0.6 per point, so sizes rise strictly;
        // passing starts at 0.
        double lg = -3.2, p = 0;
        const int punkte = anzahl(rng);
        for (int i = 0; i < punkte; ++i) {
            lg += schritt(rng);
            // Every fifth curve stays flat at 0, and passing is capped at 100.
            p = std::min(100.0, p + (n % 5 == 0 ? 0.0 : anstieg(rng)));
            // std::to_string prints six decimals, so the parsed values differ slightly from lg and
            // p; the tests therefore compare against k.x and k.y, not against these variables.
            groessen += std::to_string(std::pow(10.0, lg)) + "@";
            werte += std::to_string(p) + "@";
        }
        KURVENDATEN k;
        // Even-numbered curves get the origin point.
        k.ParseSiebliste(groessen, werte, n % 2 == 0);
        kurven.push_back(k);
    }
    return kurven;
}

TEST(Spline, GrainSizeCurveNeverFallsNorPassesTheNextPoint)
{
    for (const KURVENDATEN& k : ZufallsKurven()) {
        if (k.anzahl < 3) continue;
        std::vector<double> ox, oy;
        SplineKornverteilung(k.x, k.y, 0, k.anzahl, 320, 15, ox, oy);
        // 320 steps are expected to give 321 points.
        ASSERT_EQ(ox.size(), 321u);
        ASSERT_TRUE(AlleEndlich(ox));
        ASSERT_TRUE(AlleEndlich(oy));
        EXPECT_EQ(ox[0], k.x[0]);
        // Index 320 is left out of both checks, because the last output point is the one the
        // hand-worked test expects to stay 0.
        for (int j = 0; j < 320; ++j) {
            if (j > 0) {
                EXPECT_GE(oy[j], oy[j - 1]) << j;
            }
            // the next measured point bounds the curve from above
            for (int p = 0; p < k.anzahl; ++p) {
                // Only the first measured point to the right of the step bounds it; the break
                // stops at that point.
                if (k.x[p] > ox[j]) {
                    EXPECT_LE(oy[j], k.y[p] + 1e-9) << "step " << j << " point " << p;
                    break;
                }
            }
        }
    }
}

// ---- Clipping ----

constexpr double kX0 = 0, kX1 = 10, kY0 = 0, kY1 = 100;

// ClipPunkt returns whether the segment a→b meets the window edge and, if so, the crossing point;
// (5,50)→(15,60) meets x = 10 halfway, at y = 55.
TEST(Clip, PointOnTheEdgeThatIsReallyCrossed)
{
    struct Case {
        double ax, ay, bx, by;
        bool gefunden;
        double px, py;
    } cases[] = {
        {5, 50, 15, 60, true, 10, 55},   // out through the right edge
        {5, 50, 6, 150, true, 5.5, 100}, // out through the top
        {-5, 50, 5, 60, true, 0, 55},    // in through the left edge
        {5, 50, 5, 150, true, 5, 100},   // vertical
        {0, 50, 0, 150, true, 0, 100},   // vertical on x = 0
        {0, 150, 0, 50, true, 0, 100},
        {0, -20, 0, 50, true, 0, 0},
        {10, 50, 10, -50, true, 10, 0},
        {5, 0, 15, 0, true, 10, 0},      // horizontal on y = 0
        {5, 0, -5, 0, true, 0, 0},
        {15, 0, 5, 0, true, 10, 0},
        {-5, 70, 5, 70, true, 0, 70},
        {20, 50, 20, 150, false, 0, 0},  // vertical beside the window
        {5, 120, 15, 120, false, 0, 0},  // horizontal above it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.ax << "," << c.ay << ") -> (" << c.bx << "," << c.by << ")");
        // px and py are preset to -1 and read only when a point was found.
        double px = -1, py = -1;
        ASSERT_EQ(ClipPunkt(kX0, kX1, kY0, kY1, c.ax, c.ay, c.bx, c.by, px, py), c.gefunden);
        if (!c.gefunden) continue;
        EXPECT_NEAR(px, c.px, 1e-9);
        EXPECT_NEAR(py, c.py, 1e-9);
    }
}

// ClipKurve fills 1-based segment arrays of min(point count, punkte) + 2 entries and sets n to the
// number of visible pieces.
TEST(Clip, SegmentsOfAPolyline)
{
    struct Seg {
        double x1, y1, x2, y2;
    };
    struct Case {
        const char* name;
        std::vector<double> x, y;
        int punkte;
        std::vector<Seg> segmente;
    } cases[] = {
        {"both inside", {1, 2}, {10, 20}, 2, {{1, 10, 2, 20}}},
        {"same y, both inside", {1, 2}, {50, 50}, 2, {}},
        {"inside, then above", {5, 6}, {50, 150}, 2, {{5, 50, 5.5, 100}}},
        {"below, then inside", {5, 6}, {-50, 50}, 2, {{5.5, 0, 6, 50}}},
        {"straight down across at x = 0", {0, 0}, {150, -50}, 2, {{0, 100, 0, 0}}},
        {"across from left to right", {-5, 15}, {50, 70}, 2, {{0, 55, 10, 65}}},
        {"across from top to bottom", {5, 6}, {110, -10}, 2, {{5 + 10.0 / 120, 100, 5 + 110.0 / 120, 0}}},
        {"both above", {5, 6}, {110, 200}, 2, {}},
        {"both left", {-5, -1}, {50, 60}, 2, {}},
        {"over the corner and in", {8, 11}, {101, 98}, 2, {{9, 100, 10, 99}}},
        {"round the corner", {9, 12}, {102, 99}, 2, {}},
        {"both above in a longer curve", {-5, 1, 2}, {50, 150, 160}, 3, {}},
        {"non-finite points", {1, kNaN, 2, 3, kInf}, {1, 5, 3, 7, 9}, 5, {{2, 3, 3, 7}}},
        {"point limit", {1, 2, 3}, {10, 20, 30}, 2, {{1, 10, 2, 20}}},
        {"point limit below zero", {1, 2, 3}, {10, 20, 30}, -4, {}},
        {"one point", {1}, {10}, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KURVENSEGMENTE s;
        ClipKurve(kX0, kX1, kY0, kY1, c.x, c.y, c.punkte, s);
        // The expected array size clamps the point limit to the vector length and to at least 0,
        // plus the two extra entries.
        const std::size_t groesse = std::max(0, std::min(static_cast<int>(c.x.size()), c.punkte)) + 2;
        EXPECT_EQ(s.x1.size(), groesse);
        EXPECT_EQ(s.y2.size(), groesse);
        ASSERT_EQ(s.n, static_cast<int>(c.segmente.size()));
        for (int i = 1; i <= s.n; ++i) {
            const Seg& e = c.segmente[i - 1];
            EXPECT_NEAR(s.x1[i], e.x1, 1e-9) << i;
            EXPECT_NEAR(s.y1[i], e.y1, 1e-9) << i;
            EXPECT_NEAR(s.x2[i], e.x2, 1e-9) << i;
            EXPECT_NEAR(s.y2[i], e.y2, 1e-9) << i;
        }
    }
}

// Checks both ends of every segment against the window with a tolerance of 1e-9 of its width or
// height.
void ErwarteImFenster(const KURVENSEGMENTE& s, double x0, double x1, double y0, double y1)
{
    const double ex = 1e-9 * (x1 - x0), ey = 1e-9 * (y1 - y0);
    for (int i = 1; i <= s.n; ++i) {
        for (double x : {s.x1[i], s.x2[i]}) {
            EXPECT_TRUE(x >= x0 - ex && x <= x1 + ex) << "segment " << i << " x " << x;
        }
        for (double y : {s.y1[i], s.y2[i]}) {
            EXPECT_TRUE(y >= y0 - ey && y <= y1 + ey) << "segment " << i << " y " << y;
        }
    }
}

TEST(Clip, EverySegmentLiesInTheWindow)
{
    // Coordinates range past every side of the window so that pieces enter, leave and cross it.
    std::mt19937 rng(815);
    std::uniform_real_distribution<double> ux(-6, 16), uy(-60, 160);
    std::uniform_int_distribution<int> gerade(0, 3);
    for (int n = 0; n < 3000; ++n) {
        const int punkte = n % 2 == 0 ? 2 : 12;
        std::vector<double> x, y;
        for (int i = 0; i < punkte; ++i) {
            // now and then on an edge line or on the axes, where vertical and horizontal pieces lie
            const int g = gerade(rng);
            x.push_back(g == 0 && i > 0 ? x.back() : (g == 1 ? 0.0 : ux(rng)));
            y.push_back(g == 2 ? 0.0 : (g == 3 && i > 0 ? y.back() : uy(rng)));
        }
        KURVENSEGMENTE s;
        ClipKurve(kX0, kX1, kY0, kY1, x, y, punkte, s);
        ErwarteImFenster(s, kX0, kX1, kY0, kY1);
    }
    // computed grain-size curves in the window of the grain-size diagram
    for (const KURVENDATEN& k : ZufallsKurven()) {
        std::vector<double> ox, oy;
        SplineKornverteilung(k.x, k.y, 0, k.anzahl, 320, 15, ox, oy);
        KURVENSEGMENTE s;
        // Spline output is clipped to the window x -3 … 2, y 0 … 100 that the damaged-list test
        // also uses.
        ClipKurve(-3, 2, 0, 100, ox, oy, 320, s);
        ErwarteImFenster(s, -3, 2, 0, 100);
    }
}

// ---- Damaged lists from files ----

TEST(Kurven, DamagedListsGiveNoNonFiniteNumbers)
{
    // Each pair of size and value texts is parsed with and without the origin point.
    const char* faelle[][2] = {
        {"", ""},
        {"@", "@"},
        {"0@0@0", "1@2@3"},
        {"-1@-2", "5@6"},
        {"inf@nan@1e999", "1@2@3"},
        {"1@1@1@1", "10@20@30@40"},
        {"1@2@3", "nan@inf@-inf"},
        {"abc@def@2", "x@y@z"},
        {"0.002@0.002000001@5@5.000001", "1@2@3@4"},
        {"1e-300@1e300@5", "1e308@-1e308@3"},
        {"0.063@2@1@8", "10@50@40@90"},
        {"1@2@3@4@5", "1e999@20@nan@40@50"},
    };
    for (const auto& f : faelle) {
        for (bool ursprung : {false, true}) {
            SCOPED_TRACE(testing::Message() << f[0] << " / " << f[1] << (ursprung ? " with origin" : ""));
            KURVENDATEN k;
            k.ParseSiebliste(f[0], f[1], ursprung);
            EXPECT_TRUE(AlleEndlich(k.x));
            EXPECT_TRUE(AlleEndlich(k.y));
            // Whatever survives parsing must rise strictly in x.
            for (int i = 1; i < k.anzahl; ++i) EXPECT_GT(k.x[i], k.x[i - 1]);

            std::vector<double> rx, ry, sx, sy;
            ResampleKurve(k.x, k.y, 0, k.anzahl, 320, rx, ry);
            SplineKornverteilung(k.x, k.y, 0, k.anzahl, 320, 15, sx, sy);
            EXPECT_TRUE(AlleEndlich(rx) && AlleEndlich(ry));
            EXPECT_TRUE(AlleEndlich(sx) && AlleEndlich(sy));
            // Both the resampled and the spline curve go through ClipKurve; ky picks the y vector
            // that belongs to the chosen x vector.
            for (const auto* kurve : {&sx, &rx}) {
                const auto& ky = kurve == &sx ? sy : ry;
                KURVENSEGMENTE s;
                ClipKurve(-3, 2, 0, 100, *kurve, ky, 320, s);
                for (int i = 1; i <= s.n; ++i) {
                    EXPECT_TRUE(std::isfinite(s.x1[i]) && std::isfinite(s.y1[i]) && std::isfinite(s.x2[i]) &&
                                std::isfinite(s.y2[i]));
                }
            }
        }
    }
}

// ---- Parabola ----

TEST(FitParabel, CoefficientsOrNoFit)
{
    // FitParabel fits a0 + a1·x + a2·x² over the half-open index range start … end; the exact case
    // is 1 + 2x + 3x² at 0, 1, 2, giving 1, 6, 17.
    struct Case {
        const char* name;
        std::vector<double> x, y;
        int start, end;
        bool passt;
        double a0, a1, a2;
    } cases[] = {
        {"exact parabola", {0, 1, 2}, {1, 6, 17}, 0, 3, true, 1, 2, 3},
        {"symmetric x, centred third moment 0", {-1, 0, 1}, {3.5, 2, 1.5}, 0, 3, true, 2, -1, 0.5},
        {"range inside the arrays", {99, 0, 1, 2, 99}, {99, 1, 6, 17, 99}, 1, 4, true, 1, 2, 3},
        {"least squares", {0, 1, 2, 3}, {0, 1, 1, 0}, 0, 4, true, 0, 1.5, -0.5},
        {"two distinct x", {1, 1, 2, 2}, {1, 2, 3, 4}, 0, 4, false, 0, 0, 0},
        {"two points", {1, 2}, {1, 2}, 0, 2, false, 0, 0, 0},
        {"no points", {1, 2, 3}, {1, 2, 3}, 1, 1, false, 0, 0, 0},
        {"end past the array", {1, 2, 3}, {1, 2, 3}, 0, 4, false, 0, 0, 0},
        {"NaN value", {0, 1, 2}, {1, kNaN, 17}, 0, 3, false, 0, 0, 0},
        // Stresses that are not numbers are refused before they are put in order.
        {"NaN stresses", {kNaN, 3, kNaN, 1, kNaN, 2, kNaN, 0, kNaN, 5, kNaN, 4, kNaN, 7, kNaN, 6, kNaN, 9, kNaN},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 0, 19, false, 0, 0, 0},
        {"infinite stress", {0, 1, 2, std::numeric_limits<double>::infinity()}, {1, 6, 17, 1}, 0, 4, false, 0, 0, 0},
        {"three nearly equal x", {1, 1 + 1e-12, 1 + 2e-12}, {1, 2, 3}, 0, 3, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Outputs are preset to 7 so that a refused fit can be shown to leave them untouched.
        double a0 = 7, a1 = 7, a2 = 7;
        ASSERT_EQ(FitParabel(c.x, c.y, c.start, c.end, a0, a1, a2), c.passt);
        if (!c.passt) {
            EXPECT_EQ(a0, 7);
            EXPECT_EQ(a1, 7);
            EXPECT_EQ(a2, 7);
            continue;
        }
        EXPECT_NEAR(a0, c.a0, 1e-9);
        EXPECT_NEAR(a1, c.a1, 1e-9);
        EXPECT_NEAR(a2, c.a2, 1e-9);
    }
}

// ---- Evaluations ----

TEST(Kornkennwerte, FractionsAndIndex)
{
    struct Case {
        const char* name;
        // -1 marks an unknown passing value here and an unknown fraction or index in the expected
        // results.
        std::array<double, 6> durchgang; // 0.002, 0.01, 0.2, 2, 63, 0.063 mm
        double ton, schluff, sand, kies, steine, index;
    } cases[] = {
        {"all known", {10, 20, 40, 70, 95, 30}, 10, 20, 40, 25, 5, 10.0 / 7 + 2 + 20.0 / 3 + 12},
        {"fine values from 0.2 mm", {-1, -1, 40, 70, 95, 30}, 8, 22, 40, 25, 5, 8.0 / 7 + 2.4 + 20.0 / 3 + 12.8},
        {"no 2 and 63 mm", {10, 20, 40, -1, -1, 30}, 10, 20, 70, -1, -1, 10.0 / 7 + 2 + 20.0 / 3 + 12},
        {"2 mm above 63 mm", {10, 20, 40, 70, 60, 30}, 10, 20, 40, 30, 40, 10.0 / 7 + 2 + 20.0 / 3 + 12},
        {"nothing below 0.2 mm", {-1, -1, -1, 70, 100, -1}, -1, -1, -1, 30, 0, -1},
        {"zero fines: no index", {0, 0, 0, 70, 100, 0}, 0, 0, 70, 30, 0, -1},
    };
    // Each case fills only durchgang and checks the fractions and the index derived from it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KORNKENNWERTE w;
        w.durchgang = c.durchgang;
        ComputeKornfraktionen(w);
        EXPECT_NEAR(w.ton, c.ton, 1e-9);
        EXPECT_NEAR(w.schluff, c.schluff, 1e-9);
        EXPECT_NEAR(w.sand, c.sand, 1e-9);
        EXPECT_NEAR(w.kies, c.kies, 1e-9);
        EXPECT_NEAR(w.steine, c.steine, 1e-9);
        EXPECT_NEAR(w.index, c.index, 1e-9);
    }
}

TEST(Kornkennwerte, SedimentationLineAndEmptyBlocks)
{
    // Sedimentation only, stored from the largest size down: a straight line in log size.
    KORNKENNWERTE w;
    // Fields 2 and 3 are empty, so only the sedimentation pair 0.06 → 60 and 0.002 → 10 in fields
    // 10 and 12 forms the curve.
    EvaluateKornverteilung(CDruckDaten("0|1|||4|5|6|7|8|9|0.06@0.002|11|60@10"), w);
    const double a = std::log10(0.002), b = std::log10(0.06);
    EXPECT_NEAR(w.durchgang[0], 10, 1e-9);
    // Passing at 0.01 mm is expected by straight-line interpolation in log size between the two
    // points.
    EXPECT_NEAR(w.durchgang[1], 10 + 50 * (std::log10(0.01) - a) / (b - a), 1e-9);
    EXPECT_EQ(w.durchgang[5], -1) << "0.063 mm lies past the curve";
    EXPECT_NEAR(w.d[0], 0.002, 1e-5);
    EXPECT_NEAR(w.d[4], std::pow(10.0, a + 0.8 * (b - a)), 1e-4);
    EXPECT_EQ(w.d[6], -1);
    // The two derived values are expected to follow from d[0], d[3] and d[5] as written, with no
    // further rounding.
    EXPECT_NEAR(w.ungleichfoermigkeit, w.d[5] / w.d[0], 1e-12);
    EXPECT_NEAR(w.kruemmung, w.d[3] * w.d[3] / (w.d[5] * w.d[0]), 1e-12);

    // Empty data, unusable sizes and values, and repeated sizes must leave every d and every
    // derived value at -1.
    for (const char* daten : {"", "0|1|0@0|nan@inf|4|5|6|7|8|9|0@-1|11|x@y", "0|1|1@1@1|10@20@30"}) {
        KORNKENNWERTE leer;
        EvaluateKornverteilung(CDruckDaten(daten), leer);
        for (double d : leer.d) EXPECT_EQ(d, -1) << daten;
        EXPECT_EQ(leer.ungleichfoermigkeit, -1) << daten;
        EXPECT_EQ(leer.kruemmung, -1) << daten;
        EXPECT_EQ(leer.durchlaessigkeit, -1) << daten;
    }
}

TEST(Korrelation, ValuesAndInverseSearches)
{
    double wert = 0;
    ASSERT_TRUE(GetKorrelationWert(10, 20, wert));
    EXPECT_EQ(wert, -13); // F = -14.42403
    // Zero, a tiny value and NaN are refused by GetKorrelationWert, and both searches then return
    // 5.
    for (double a : {0.0, 1e-7, kNaN}) {
        EXPECT_FALSE(GetKorrelationWert(a, 20, wert)) << a;
        EXPECT_FALSE(GetKorrelationWert(20, a, wert)) << a;
        EXPECT_EQ(FindKorrelationY(a, 20), 5) << a;
        EXPECT_EQ(FindKorrelationX(20, a), 5) << a;
    }
    // rounded F(10, y) is 6 at y = 6, 5 at y = 7 and 3 at y = 8
    EXPECT_EQ(FindKorrelationY(10, 5), 7);
    // A target that is never reached makes FindKorrelationY return -1 and FindKorrelationX return
    // -999.
    EXPECT_EQ(FindKorrelationY(10, 1000), -1);
    // F(x, 20) is -0.02 at x = 20 and 1.34 at x = 21
    EXPECT_EQ(FindKorrelationX(20, 0.5), 20);
    EXPECT_EQ(FindKorrelationX(20, 1e6), -999);
}

TEST(Bindemittel, MessagesAndAmounts)
{
    struct Case {
        double g, m, u;
        const char *wasser, *temperatur, *menge;
        const char* ergebnis;
    } cases[] = {
        {0.5, 18, 1, "20", "", "", ""},
        {100, 18, 1, "", "15", "", "Wnat?"},
        {100, 18, 1, "20", "-1", "", "zu kalt!"},
        {100, 30, 1, "20", "", "", "Wasserzugabe!"},
        {100, 20.01, 1, "20", "", "1000", "Wasserzugabe!"}, // 1000 · 0.001 / 100 on top of 20
        {100, 18, 1, "20", "", "", "2.33"},                 // first 0.1 step 2.4, refined from 2.3
        {100, 18, 1, "20", "15", "", "2.33"},               // 15 degrees is the default
        {100, 19.9, 1, "20", "", "", "0.00"},               // qualifies at once: no amount below zero
        {100, 18, 0, "20", "", "", "nicht anwendbar"},
        {100, 18, 1, "nan", "", "", "nicht anwendbar"},
    };
    for (const Case& c : cases) {
        // The result is a text: an amount with two decimals, a message or an empty string.
        EXPECT_EQ(FindBindemittelmenge(c.g, c.m, c.u, c.wasser, c.temperatur, c.menge), c.ergebnis)
            << c.g << " " << c.m << " " << c.u << " " << c.wasser << " " << c.temperatur << " " << c.menge;
    }
}

} // namespace

// ClipWaagrecht cuts a level piece at height y to the x range and returns whether anything is left
// to draw; the y range is 0 … 20 in every case.
TEST(ClipWaagrecht, LevelPieceCutToTheXRangeEitherWayRound)
{
    // Shadows the namespace constant, since this test lies outside the unnamed namespace.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        // Exact comparisons are used because the cut ends are either the inputs or the range
        // bounds themselves.
        double xMin, xMax, ax, bx, y;
        bool drawn;
        double x1, x2;
    } cases[] = {
        {"inside", 0, 10, 2, 5, 3, true, 2, 5},
        {"cut at both ends", 0, 10, -4, 14, 3, true, 0, 10},
        {"falling x range", 10, 0, 14, 5, 3, true, 10, 5},
        {"outside the x range", 0, 10, 12, 14, 3, false, 0, 0},
        {"above the y range", 0, 10, 2, 5, 30, false, 0, 0},
        {"no length", 0, 10, 4, 4, 3, false, 0, 0},
        {"not a number", 0, 10, std::nan(""), 4, 3, false, 0, 0},
        {"infinite range", -kInf, kInf, kInf, 4, 3, false, 0, 0},
    };
    // With a falling x range, 14 is cut to 10 and 5 is kept, so the piece keeps its direction.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double x1 = 0, x2 = 0;
        ASSERT_EQ(ClipWaagrecht(c.xMin, c.xMax, 0, 20, c.ax, c.bx, c.y, x1, x2), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(x1, c.x1);
            EXPECT_EQ(x2, c.x2);
        }
    }
}
