#include "drawing/diagramme/Wasserdurchlaessigkeit.h"

#include "foundation/BlattTexte.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/drawing/DiagrammTestHilfe.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace diagrammtest;

// A marker's centre.
struct Punkt {
    int x = 0;
    int y = 0;
    friend bool operator==(const Punkt&, const Punkt&) = default;
};

std::ostream& operator<<(std::ostream& os, const Punkt& p) { return os << "(" << p.x << ", " << p.y << ")"; }

// The plot used throughout: 0 to 10 over 6100 units (610 per unit, so a point moved by 0.02 lies
// 12.2 units right and truncation cannot hide it), 1E-07 to 1E-03 m/s over 8000 units (2000 per
// decade).
const CRect kPlot{1000, 9000, 7100, 1000};
const std::string kX = "0@2@4@6@8@10";
const std::string kY = "1E-07@1E-06@1E-05@1E-04@1E-03";

std::string Daten(const std::string& x, const std::string& y, const std::string& px = "", const std::string& py = "",
                  const std::string& zeit = "0")
{
    return Verbinde(std::array<std::string, 5>{x, y, px, py, zeit});
}

class WasserdurchlaessigkeitTest : public DiagrammTest {
protected:
    WasserdurchlaessigkeitTest() { texte.Fill(); }

    void Zeichne(const std::string& daten, const CRect& plot = kPlot)
    {
        dc.Clear();
        DrawWasserdurchlaessigkeitDiagramm(&dc, plot, daten, texte, rahmenStift, rasterStift, schrift, senkrecht);
    }

    std::vector<Text> Texte(unsigned align) const
    {
        std::vector<Text> t;
        for (const RecordingDc::Call& c : dc.TextOuts())
            if (c.align == align) t.push_back({c.text, c.points[0], c.align, c.logFont.escapement});
        return t;
    }

    // The centres of the diagonal crosses (two strokes each, the first from the lower left).
    std::vector<Punkt> Marker() const
    {
        std::vector<Punkt> m;
        const auto polygone = dc.CallsOf(Kind::Polygon);
        for (std::size_t i = 0; i + 1 < polygone.size(); i += 2) {
            const auto& p = polygone[i].points;
            EXPECT_EQ(p.size(), 2u);
            EXPECT_EQ(polygone[i].pen, rahmenStift);
            m.push_back({(p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2});
            EXPECT_EQ(p[1].x - p[0].x, 140);
        }
        return m;
    }

    CBlattTexte texte;
    const CPen rahmenStift{PS_SOLID, 20, RGB(0, 0, 0)};
    const CPen rasterStift{PS_SOLID, 1, RGB(100, 100, 100)};
    const CFont schrift{LOGFONT{.faceName = "Tahoma", .height = 300}};
    const CFont senkrecht{LOGFONT{.faceName = "Tahoma", .height = 300, .escapement = 2700}};
};

const std::vector<Linie> kRahmen = {{{1000, 9000}, {7100, 9000}},
                                    {{7100, 9000}, {7100, 1000}},
                                    {{7100, 1000}, {1000, 1000}},
                                    {{1000, 1000}, {1000, 9000}}};

TEST_F(WasserdurchlaessigkeitTest, FrameTitlesScalesAndGrid)
{
    Zeichne(Daten(kX, kY));

    // Frame, then a tick below every x value and left of every y value, in the frame pen.
    std::vector<Linie> rahmen = kRahmen;
    for (int x : {1000, 2220, 3440, 4660, 5880, 7100}) rahmen.push_back({{x, 1000}, {x, 840}});
    for (int y : {1000, 3000, 5000, 7000, 9000}) rahmen.push_back({{1000, y}, {840, y}});
    EXPECT_EQ(LinienMit(rahmenStift), rahmen);

    // Grid lines at the inner scale values only: the frame stands at the ends.
    std::vector<Linie> raster;
    for (int x : {2220, 3440, 4660, 5880}) raster.push_back({{x, 1000}, {x, 9000}});
    for (int y : {3000, 5000, 7000}) raster.push_back({{1000, y}, {7100, y}});
    EXPECT_EQ(LinienMit(rasterStift), raster);

    EXPECT_EQ(Texte(TA_BASELINE | TA_CENTER),
              (std::vector<Text>{{"0", {1000, 540}, TA_BASELINE | TA_CENTER},
                                 {"2", {2220, 540}, TA_BASELINE | TA_CENTER},
                                 {"4", {3440, 540}, TA_BASELINE | TA_CENTER},
                                 {"6", {4660, 540}, TA_BASELINE | TA_CENTER},
                                 {"8", {5880, 540}, TA_BASELINE | TA_CENTER},
                                 {"10", {7100, 540}, TA_BASELINE | TA_CENTER}}));
    // The axis title of the x axis, then the y labels as stored, right-aligned left of the ticks.
    EXPECT_EQ(Texte(TA_BASELINE | TA_RIGHT),
              (std::vector<Text>{{"Nr", {7100, 200}, TA_BASELINE | TA_RIGHT},
                                 {"1E-07", {840, 900}, TA_BASELINE | TA_RIGHT},
                                 {"1E-06", {840, 2900}, TA_BASELINE | TA_RIGHT},
                                 {"1E-05", {840, 4900}, TA_BASELINE | TA_RIGHT},
                                 {"1E-04", {840, 6900}, TA_BASELINE | TA_RIGHT},
                                 {"1E-03", {840, 8900}, TA_BASELINE | TA_RIGHT}}));
    // The two lines of the y title, turned, left of the labels.
    EXPECT_EQ(Texte(TA_BOTTOM | TA_LEFT),
              (std::vector<Text>{{"Wasserdurchlässigkeits-", {-600, 6400}, TA_BOTTOM | TA_LEFT, 2700},
                                 {"beiwert [ m/s ]", {-300, 6400}, TA_BOTTOM | TA_LEFT, 2700}}));
    for (const RecordingDc::Call& c : dc.TextOuts())
        EXPECT_EQ(c.logFont.escapement, c.align == (TA_BOTTOM | TA_LEFT) ? 2700 : 0) << c.text;
    EXPECT_TRUE(Marker().empty());
}

TEST_F(WasserdurchlaessigkeitTest, DeviceCoordinatesAreTruncatedTowardZero)
{
    // On the page every y is negative: 1E-05 lies at -11000 + 10000 / 3 = -7666.7 and x 1 at
    // -7000 + 6000 / 7 = -6142.9; rounding down would give -7667 and -6143.
    Zeichne(Daten("0@1@7", "1E-06@1E-05@1E-03", "1", "1E-05"), CRect{-7000, -1000, -1000, -11000});
    ASSERT_EQ(Texte(TA_BASELINE | TA_CENTER).size(), 3u);
    EXPECT_EQ(Texte(TA_BASELINE | TA_CENTER)[1], (Text{"1", {-6142, -11460}, TA_BASELINE | TA_CENTER}));
    const std::vector<Text> y = Texte(TA_BASELINE | TA_RIGHT);
    ASSERT_EQ(y.size(), 4u);
    EXPECT_EQ(y[2], (Text{"1E-05", {-7160, -7766}, TA_BASELINE | TA_RIGHT}));
    EXPECT_EQ(Marker(), (std::vector<Punkt>{{-6142, -7666}}));
}

TEST_F(WasserdurchlaessigkeitTest, TimeAxisTitleOnlyForExactlyOne)
{
    const struct {
        std::string feld4;
        std::string titel;
    } faelle[] = {{"1", "Zeit [ h ]"}, {"0", "Nr"}, {"", "Nr"}, {"01", "Nr"}, {"1 ", "Nr"}};
    for (const auto& f : faelle) {
        Zeichne(Daten(kX, kY, "", "", f.feld4));
        const std::vector<Text> t = Texte(TA_BASELINE | TA_RIGHT);
        ASSERT_FALSE(t.empty()) << f.feld4;
        EXPECT_EQ(t[0], (Text{f.titel, {7100, 200}, TA_BASELINE | TA_RIGHT})) << "field 4 \"" << f.feld4 << "\"";
    }
}

TEST_F(WasserdurchlaessigkeitTest, MarkersPerPoint)
{
    const struct {
        const char* name;
        std::string x, y;
        std::vector<Punkt> marker;
    } faelle[] = {
        // Only a point whose predecessor, as placed, has the same x moves: the third of three
        // equal ones stays.
        {"equal x side by side", "2@2@2@4@4@5", "1E-05@1E-05@1E-05@1E-04@1E-04@1E-06",
         {{2220, 5000}, {2232, 5000}, {2220, 5000}, {3440, 7000}, {3452, 7000}, {4050, 3000}}},
        {"on the axis ends", "0@10@0@10", "1E-07@1E-07@1E-03@1E-03",
         {{1000, 1000}, {7100, 1000}, {1000, 9000}, {7100, 9000}}},
        // Moved past the last x value: outside the axis.
        {"second at the right end", "10@10", "1E-05@1E-05", {{7100, 5000}}},
        {"outside the ranges", "-0.1@10.1@5@5@5", "1E-05@1E-05@9E-08@1.1E-03@1E-05", {{4050, 5000}}},
        {"y not above 0 or missing", "1@2@3@4", "0@-1E-05@@1E-05", {{3440, 5000}}},
        {"not a number", "nan@inf@5@5", "1E-05@1E-05@nan@inf", {}},
        {"fewer y than x", "1@2@3", "1E-05", {{1610, 5000}}},
    };
    for (const auto& f : faelle) {
        Zeichne(Daten(kX, kY, f.x, f.y));
        EXPECT_EQ(Marker(), f.marker) << f.name;
        ExpectOnPage();
    }
}

TEST_F(WasserdurchlaessigkeitTest, FewerThanTwoScaleValuesDrawNothing)
{
    for (const std::string& daten : {Daten("5", kY, "5", "1E-05"), Daten(kX, "1E-05", "5", "1E-05"),
                                     Daten("", "", "5", "1E-05"), std::string()}) {
        Zeichne(daten);
        EXPECT_TRUE(dc.Calls().empty()) << daten;
    }
}

// An axis whose scale cannot be computed keeps its frame and title; it gets no ticks, labels or
// grid lines, and no point a marker. A single scale value without a place loses only its own.
TEST_F(WasserdurchlaessigkeitTest, AxesWithoutAUsableScale)
{
    const std::vector<int> xOk = {1000, 4050, 7100}; // "0@5@10"
    const std::vector<int> yOk = {1000, 5000, 9000}; // "1E-07@1E-05@1E-03"
    const std::vector<Punkt> alleMarker = {{1000, 1000}, {4050, 5000}, {7100, 9000}};
    const struct {
        const char* name;
        std::string x, y;
        std::vector<int> xTicks, yTicks;
        std::vector<Punkt> marker;
    } faelle[] = {
        {"both usable", "0@5@10", "1E-07@1E-05@1E-03", xOk, yOk, alleMarker},
        {"equal x ends", "5@5@5", "1E-07@1E-05@1E-03", {}, yOk, {}},
        {"x end infinite", "0@5@inf", "1E-07@1E-05@1E-03", {}, yOk, {}},
        {"x end overflows", "0@5@1e999", "1E-07@1E-05@1E-03", {}, yOk, {}},
        {"x end not a number", "nan@5@10", "1E-07@1E-05@1E-03", {}, yOk, {}},
        {"equal y ends", "0@5@10", "1E-05@1E-05", xOk, {}, {}},
        {"y starts at 0", "0@5@10", "0@1E-05@1E-03", xOk, {}, {}},
        {"y ends below 0", "0@5@10", "1E-07@1E-05@-1", xOk, {}, {}},
        {"y starts below 0", "0@5@10", "-1E-07@1E-05@1E-03", xOk, {}, {}},
        {"y end infinite", "0@5@10", "1E-07@1E-05@inf", xOk, {}, {}},
        {"y end not a number", "0@5@10", "nan@1E-05@1E-03", xOk, {}, {}},
        {"neither usable", "3@3", "0@0", {}, {}, {}},
        {"inner values without a place", "0@nan@5@1e12@10", "1E-07@0@1E-05@-1@1E-03", xOk, yOk, alleMarker},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Zeichne(Daten(f.x, f.y, "0@5@10", "1E-07@1E-05@1E-03"));
        ExpectOnPage();

        std::vector<Linie> rahmen = kRahmen;
        for (int x : f.xTicks) rahmen.push_back({{x, 1000}, {x, 840}});
        for (int y : f.yTicks) rahmen.push_back({{1000, y}, {840, y}});
        EXPECT_EQ(LinienMit(rahmenStift), rahmen);

        // Grid lines of the usable axis run from frame to frame.
        std::vector<Linie> raster;
        for (std::size_t i = 1; i + 1 < f.xTicks.size(); ++i) raster.push_back({{f.xTicks[i], 1000}, {f.xTicks[i], 9000}});
        for (std::size_t j = 1; j + 1 < f.yTicks.size(); ++j) raster.push_back({{1000, f.yTicks[j]}, {7100, f.yTicks[j]}});
        EXPECT_EQ(LinienMit(rasterStift), raster);

        std::vector<int> xLabels;
        for (const Text& t : Texte(TA_BASELINE | TA_CENTER)) xLabels.push_back(t.at.x);
        EXPECT_EQ(xLabels, f.xTicks);
        std::vector<int> yLabels;
        const std::vector<Text> rechts = Texte(TA_BASELINE | TA_RIGHT);
        ASSERT_FALSE(rechts.empty());
        EXPECT_EQ(rechts[0].text, "Nr");
        for (std::size_t j = 1; j < rechts.size(); ++j) yLabels.push_back(rechts[j].at.y + 100);
        EXPECT_EQ(yLabels, f.yTicks);
        EXPECT_EQ(Texte(TA_BOTTOM | TA_LEFT).size(), 2u);

        EXPECT_EQ(Marker(), f.marker);
    }
}

} // namespace
