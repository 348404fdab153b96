#include "drawing/diagramme/Rammsondierung.h"

#include "foundation/BlattTexte.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/drawing/DiagrammTestHilfe.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace diagrammtest;

// The plot used throughout: 6000 units wide (200 per blow on 0 to 30), 9000 high (rows of 100).
const CRect kPlot{2000, 9000, 8000, 0};
const std::string kSkala = "0@10@20@30";
const COLORREF kGrau = RGB(180, 180, 180);

std::string Daten(const std::string& skala, const std::string& tiefen, const std::string& schlaege)
{
    return Verbinde(std::array<std::string, 4>{skala, tiefen, schlaege, ""});
}

// n values joined with '@', value j given by `wert`.
std::string Liste(int n, const std::function<std::string(int)>& wert)
{
    std::string s;
    for (int j = 0; j < n; ++j) {
        if (j > 0) s += '@';
        s += wert(j);
    }
    return s;
}

// The depth label of boundary j as a sheet writes it ("1,5" for 15 rows).
std::string Tiefe(int j) { return IntToText(j / 10) + "," + IntToText(j % 10); }

std::vector<Linie> Rahmen(const CRect& r)
{
    return {{{r.left, r.top}, {r.right, r.top}},
            {{r.right, r.top}, {r.right, r.bottom}},
            {{r.right, r.bottom}, {r.left, r.bottom}},
            {{r.left, r.bottom}, {r.left, r.top}}};
}

class RammsondierungTest : public DiagrammTest {
protected:
    RammsondierungTest() { texte.Fill(); }

    void Zeichne(const std::string& daten, const CRect& plot = kPlot, bool zweiteForm = false)
    {
        dc.Clear();
        if (zweiteForm)
            DrawRammsondierungDiagramm2(&dc, plot, daten, texte, kurvenStift, rasterStift, schrift, hochSchrift);
        else
            DrawRammsondierungDiagramm(&dc, plot, daten, texte, kurvenStift, rasterStift, schrift, hochSchrift);
    }

    std::vector<Text> Texte(unsigned align) const
    {
        std::vector<Text> t;
        for (const RecordingDc::Call& c : dc.TextOuts())
            if (c.align == align) t.push_back({c.text, c.points[0], c.align, c.logFont.escapement});
        return t;
    }

    // The filled bars as passed; each drawn in the grey pen and brush.
    std::vector<CRect> Balken() const
    {
        std::vector<CRect> b;
        for (const RecordingDc::Call& c : dc.CallsOf(Kind::Rectangle)) {
            EXPECT_EQ(c.pen, CPen(PS_SOLID, 0, kGrau));
            EXPECT_EQ(c.brush, CBrush(kGrau));
            b.push_back(c.rect);
        }
        return b;
    }

    // The depth ticks (short and long) at row boundaries `ys`, then the long ones at every tenth.
    static std::vector<Linie> Tiefenticks(const std::vector<int>& ys, int x0 = kPlot.left)
    {
        std::vector<Linie> t;
        for (int y : ys) t.push_back({{x0, y}, {x0 - 160, y}});
        for (std::size_t j = 0; j < ys.size(); j += 10) t.push_back({{x0, ys[j]}, {x0 - 320, ys[j]}});
        return t;
    }

    static std::vector<int> Grenzen(int anzahl, int oben, int h)
    {
        std::vector<int> ys;
        for (int j = 0; j < anzahl; ++j) ys.push_back(oben - j * h);
        return ys;
    }

    CBlattTexte texte;
    const CPen kurvenStift{PS_SOLID, 20, RGB(0, 0, 0)};
    const CPen rasterStift{PS_DOT, 1, RGB(0, 0, 0)};
    const CFont schrift{LOGFONT{.faceName = "Tahoma", .height = 300}};
    const CFont hochSchrift{LOGFONT{.faceName = "Tahoma", .height = 300, .escapement = 2700}};
};

TEST_F(RammsondierungTest, FifteenRowsFromTheUpperEdgeDown)
{
    const std::vector<int> anzahl = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 20, 25, 30};
    Zeichne(Daten(kSkala, Liste(16, Tiefe), Liste(15, [&](int j) { return IntToText(anzahl[j]); })));

    // Frame, blow-count ticks up from the upper edge, depth ticks at the 16 row boundaries with
    // long ones at 0 and 1 m, then each bar's outline without its left side.
    std::vector<Linie> kurve = Rahmen(kPlot);
    for (int x : {2000, 4000, 6000, 8000}) kurve.push_back({{x, 9000}, {x, 9160}});
    const std::vector<Linie> tiefe = Tiefenticks(Grenzen(16, 9000, 100));
    kurve.insert(kurve.end(), tiefe.begin(), tiefe.end());
    std::vector<CRect> balken;
    for (int j = 0; j < 15; ++j) {
        const int y = 9000 - 100 * j;
        const int x = 2000 + 200 * anzahl[j];
        balken.push_back({2016, y, x, y - 100});
        kurve.push_back({{2000, y}, {x, y}});
        kurve.push_back({{x, y}, {x, y - 100}});
        kurve.push_back({{x, y - 100}, {2000, y - 100}});
    }
    EXPECT_EQ(LinienMit(kurvenStift), kurve);
    EXPECT_EQ(Balken(), balken);
    // Grid lines at the inner ticks only, over the whole plot height.
    EXPECT_EQ(LinienMit(rasterStift), (std::vector<Linie>{{{4000, 9000}, {4000, 0}}, {{6000, 9000}, {6000, 0}}}));

    EXPECT_EQ(Texte(TA_BOTTOM), (std::vector<Text>{{"Eindringtiefe T [m]", {1100, 7200}, TA_BOTTOM, 2700}}));
    EXPECT_EQ(Texte(TA_BASELINE | TA_CENTER), (std::vector<Text>{{"0", {2000, 9260}, TA_BASELINE | TA_CENTER},
                                                                  {"10", {4000, 9260}, TA_BASELINE | TA_CENTER},
                                                                  {"20", {6000, 9260}, TA_BASELINE | TA_CENTER},
                                                                  {"30", {8000, 9260}, TA_BASELINE | TA_CENTER}}));
    std::vector<Text> rechts = {
        {"Schläge für 0,1m Eindringtiefe  N10", {8000, 9700}, TA_BASELINE | TA_RIGHT}};
    for (int j = 0; j <= 14; j += 2) rechts.push_back({Tiefe(j), {1680, 8895 - 100 * j}, TA_BASELINE | TA_RIGHT});
    EXPECT_EQ(Texte(TA_BASELINE | TA_RIGHT), rechts);
    for (const RecordingDc::Call& c : dc.TextOuts())
        EXPECT_EQ(c.font, c.align == TA_BOTTOM ? hochSchrift : schrift) << c.text;
}

TEST_F(RammsondierungTest, GreyPenAndBrushAreSelectedBackAfterTheBars)
{
    const CBrush vorher(RGB(1, 2, 3));
    dc.SelectObject(vorher);
    Zeichne(Daten(kSkala, "0,0", "5@10"));
    ASSERT_EQ(Balken().size(), 2u);
    // The outlines follow in the curve pen with the caller's brush; the curve pen stays selected.
    const RecordingDc::Call& letzter = dc.Calls().back();
    EXPECT_EQ(letzter.pen, kurvenStift);
    EXPECT_EQ(letzter.brush, vorher);
    EXPECT_EQ(dc.GetCurrentBrush(), vorher);
    EXPECT_EQ(dc.GetCurrentPen(), kurvenStift);
}

// Where one bar ends, and the outline that goes with it: the fill always starts 16 units right of
// the left edge, so a bar at the left edge is a grey sliver and its outline the edge itself.
TEST_F(RammsondierungTest, BarEnds)
{
    const struct {
        std::string skala;
        std::string anzahl;
        int x; // -1: no bar
    } faelle[] = {
        {kSkala, "0", 2000},
        {kSkala, "", 2000},
        {kSkala, "7", 3400},
        {kSkala, "2,5", 2500},
        {kSkala, "30", 8000},
        {kSkala, "45", 8000},       // beyond the last tick: a full bar
        {kSkala, "1e999", 8000},    // out of range, read as infinite
        {kSkala, "inf", 8000},
        {kSkala, "-5", 2000},       // never left of the frame
        {kSkala, "-1e999", 2000},
        {kSkala, "nan", -1},
        {kSkala, "abc", 2000},      // no number: 0
        // The left edge stands for 0 blows, whatever the first tick says; bars stay in the plot.
        {"10@20@30", "25", 8000},
        {"10@20@30", "10", 5000},
        {"-10@0@10@20@30", "30", 6500},
        {"-10@0@10@20@30", "-20", 2000},
        // A falling scale: every count above its last value is cut to it.
        {"30@20@10@0", "12", 2000},
    };
    for (const auto& f : faelle) {
        Zeichne(Daten(f.skala, "0,0", f.anzahl));
        const std::string name = f.skala + " / " + f.anzahl;
        if (f.x < 0) {
            EXPECT_TRUE(Balken().empty()) << name;
        } else {
            EXPECT_EQ(Balken(), (std::vector<CRect>{{2016, 9000, f.x, 8900}})) << name;
            const std::vector<Linie> kurve = LinienMit(kurvenStift);
            ASSERT_GE(kurve.size(), 3u) << name;
            EXPECT_EQ(std::vector<Linie>(kurve.end() - 3, kurve.end()),
                      (std::vector<Linie>{{{2000, 9000}, {f.x, 9000}}, {{f.x, 9000}, {f.x, 8900}},
                                          {{f.x, 8900}, {2000, 8900}}}))
                << name;
        }
        for (const Linie& l : Linien()) {
            EXPECT_TRUE(l.from.x >= 1680 && l.from.x <= 8000 && l.to.x >= 1680 && l.to.x <= 8000) << name << " " << l;
        }
        ExpectOnPage();
    }
}

TEST_F(RammsondierungTest, DeviceCoordinatesAreTruncatedTowardZero)
{
    // Width 6001 on a page of negative coordinates: the ticks step by 6001 div 3 = 2000 and the
    // last stands one unit left of the edge; 5 blows end at -9000 + 5 · 200.033 = -7999.8 (-8000
    // when rounded down), 30 blows at the right edge. Rows: 9050 div 90 = 100.
    const CRect plot{-9000, -1000, -2999, -10050};
    Zeichne(Daten(kSkala, "0,0", "5@30@45"), plot);
    EXPECT_EQ(Balken(), (std::vector<CRect>{{-8984, -1000, -7999, -1100},
                                            {-8984, -1100, -2999, -1200},
                                            {-8984, -1200, -2999, -1300}}));
    std::vector<Text> skala = Texte(TA_BASELINE | TA_CENTER);
    ASSERT_EQ(skala.size(), 4u);
    EXPECT_EQ(skala.back(), (Text{"30", {-3000, -740}, TA_BASELINE | TA_CENTER}));
}

TEST_F(RammsondierungTest, MoreThanNinetyRowsDrawTheFirstNinety)
{
    for (int zeilen : {90, 95, 1000}) {
        Zeichne(Daten(kSkala, Liste(zeilen + 1, Tiefe), Liste(zeilen, [](int j) { return IntToText(j % 31); })));
        const std::vector<CRect> balken = Balken();
        ASSERT_EQ(balken.size(), 90u) << zeilen;
        EXPECT_EQ(balken.back(), (CRect{2016, 100, 2000 + 200 * (89 % 31), 0})) << zeilen;
        // 91 boundaries, the last on the lower edge, ten long ticks and labels at every second.
        const std::vector<Linie> tiefe = Tiefenticks(Grenzen(91, 9000, 100));
        const std::vector<Linie> kurve = LinienMit(kurvenStift);
        EXPECT_EQ(std::vector<Linie>(kurve.begin() + 8, kurve.begin() + 8 + static_cast<long>(tiefe.size())), tiefe)
            << zeilen;
        const std::vector<Text> rechts = Texte(TA_BASELINE | TA_RIGHT);
        ASSERT_EQ(rechts.size(), 1u + 46u) << zeilen;
        EXPECT_EQ(rechts.back(), (Text{"9,0", {1680, -105}, TA_BASELINE | TA_RIGHT})) << zeilen;
        for (const Linie& l : Linien()) EXPECT_TRUE(l.from.y >= 0 && l.to.y >= 0) << zeilen << " " << l;
    }
}

// Without a usable blow-count axis there is no scale for the bars: frame, titles and the depth
// axis stay, the blow-count ticks, their labels, the grid and the bars go.
TEST_F(RammsondierungTest, AxisWithoutAUsableScale)
{
    for (const std::string skala : {"30", "", "10@10", "0@10@0", "0@nan", "inf@30", "0@10@1e999", "abc@def"}) {
        Zeichne(Daten(skala, Liste(4, Tiefe), "5@10@15"), kPlot);
        std::vector<Linie> kurve = Rahmen(kPlot);
        const std::vector<Linie> tiefe = Tiefenticks(Grenzen(4, 9000, 100));
        kurve.insert(kurve.end(), tiefe.begin(), tiefe.end());
        EXPECT_EQ(Linien(), kurve) << skala;
        EXPECT_TRUE(dc.CallsOf(Kind::Rectangle).empty()) << skala;
        EXPECT_TRUE(Texte(TA_BASELINE | TA_CENTER).empty()) << skala;
        EXPECT_EQ(Texte(TA_BASELINE | TA_RIGHT),
                  (std::vector<Text>{{"Schläge für 0,1m Eindringtiefe  N10", {8000, 9700}, TA_BASELINE | TA_RIGHT},
                                     {"0,0", {1680, 8895}, TA_BASELINE | TA_RIGHT},
                                     {"0,2", {1680, 8695}, TA_BASELINE | TA_RIGHT}}))
            << skala;
        EXPECT_EQ(Texte(TA_BOTTOM).size(), 1u) << skala;
        EXPECT_EQ(dc.GetCurrentPen(), kurvenStift) << skala;
    }
}

// An empty string still has one row: an empty field counts as a single 0.
TEST_F(RammsondierungTest, EmptyFieldsAndMissingLabels)
{
    Zeichne(Daten(kSkala, "", ""));
    EXPECT_EQ(Balken(), (std::vector<CRect>{{2016, 9000, 2000, 8900}}));
    // Field 1 holds one (empty) label: only boundary 0 is labelled.
    EXPECT_EQ(Texte(TA_BASELINE | TA_RIGHT).size(), 2u);

    Zeichne(Daten(kSkala, "0,0@0,1", "1@2@3@4@5@6"));
    EXPECT_EQ(Balken().size(), 6u);
    const std::vector<Text> rechts = Texte(TA_BASELINE | TA_RIGHT);
    EXPECT_EQ(std::vector<Text>(rechts.begin() + 1, rechts.end()),
              (std::vector<Text>{{"0,0", {1680, 8895}, TA_BASELINE | TA_RIGHT}}));

    Zeichne("");
    std::vector<Linie> linien = Rahmen(kPlot);
    const std::vector<Linie> tiefe = Tiefenticks(Grenzen(2, 9000, 100));
    linien.insert(linien.end(), tiefe.begin(), tiefe.end());
    EXPECT_EQ(Linien(), linien);
    EXPECT_TRUE(dc.CallsOf(Kind::Rectangle).empty());
}

TEST_F(RammsondierungTest, SecondFormHasRowsOfFixedHeight)
{
    const struct {
        int zeilen;
        CRect plot;
        int gezeichnet;
    } faelle[] = {
        {12, kPlot, 12},
        {30, kPlot, 30},
        {35, kPlot, 30},
        // The row height does not follow the plot: a low plot gets the same rows.
        {35, CRect{2000, 9000, 8000, 5000}, 30},
    };
    for (const auto& f : faelle) {
        Zeichne(Daten(kSkala, Liste(31, Tiefe), Liste(f.zeilen, [](int) { return "10"; })), f.plot, true);
        std::vector<CRect> balken;
        for (int j = 0; j < f.gezeichnet; ++j) balken.push_back({2016, 9000 - 279 * j, 4000, 9000 - 279 * (j + 1)});
        EXPECT_EQ(Balken(), balken) << f.zeilen;

        const std::vector<Linie> tiefe = Tiefenticks(Grenzen(f.gezeichnet + 1, 9000, 279));
        const std::vector<Linie> kurve = LinienMit(kurvenStift);
        ASSERT_GE(kurve.size(), 8 + tiefe.size());
        EXPECT_EQ(std::vector<Linie>(kurve.begin() + 8, kurve.begin() + 8 + static_cast<long>(tiefe.size())), tiefe)
            << f.zeilen;

        std::vector<Text> rechts = {
            {"Schläge für 0,1m Eindringtiefe  N10", {8000, 9700}, TA_BASELINE | TA_RIGHT}};
        for (int j = 0; j <= f.gezeichnet; j += 2)
            rechts.push_back({Tiefe(j), {1740, 9000 - 279 * j - 110}, TA_BASELINE | TA_RIGHT});
        EXPECT_EQ(Texte(TA_BASELINE | TA_RIGHT), rechts) << f.zeilen;
        // The blow-count axis and grid are those of the first form.
        EXPECT_EQ(LinienMit(rasterStift), (std::vector<Linie>{{{4000, 9000}, {4000, f.plot.bottom}},
                                                              {{6000, 9000}, {6000, f.plot.bottom}}}));
    }
}

TEST_F(RammsondierungTest, NothingOffThePage)
{
    const struct {
        const char* name;
        CRect plot;
        std::string daten;
    } faelle[] = {
        {"plot far off", CRect{2000000000, 2000000000, 2100000000, -2000000000}, Daten(kSkala, "0,0", "5@10")},
        {"tiny scale", kPlot, Daten("0@1e-300", "0,0", "1@1e-300@-1")},
        {"many ticks", kPlot, Daten(Liste(7000, IntToText), "0,0", "6999@3500")},
    };
    for (const auto& f : faelle) {
        Zeichne(f.daten, f.plot);
        ExpectOnPage();
        for (const CRect& r : Balken())
            EXPECT_TRUE(r.right >= f.plot.left && r.right <= f.plot.right) << f.name;
        Zeichne(f.daten, f.plot, true);
        ExpectOnPage();
    }
    DrawRammsondierungDiagramm(nullptr, kPlot, Daten(kSkala, "", "1"), texte, kurvenStift, rasterStift, schrift,
                               hochSchrift);
}

} // namespace
