/*
 * Tests for four soil-consistency diagrams: liquid limit, plastic limit, consistency index and
 * plasticity chart. Each drawing function takes a rectangle and one data string, and draws into a
 * RecordingDc; the tests then compare the recorded lines, texts, rectangles, polygons and ellipses
 * with exact device coordinates worked out from the scales. The fixture holds the texts, pens and
 * fonts every call needs. Each diagram's subclass binds its function to a fixed rectangle, and
 * helpers such as Fliess or Ausroll fill only that diagram's fields of the shared 17-field string.
 * An AnteilProzent object set to true, combined with a false raw flag, is what turns share texts
 * into percent.
 */
#include "drawing/diagramme/Konsistenzgrenzen.h"

#include "foundation/BlattTexte.h"
#include "foundation/Einstellungen.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/drawing/DiagrammTestHilfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace diagrammtest;

// A diagram string of the fields 0 … 16; fields not given stay empty.
std::string Daten(const std::map<int, std::string>& felder)
{
    // Every field starts empty, and each map entry overwrites its own index, so a key must lie in
    // 0 … 16. Verbinde then joins the seventeen fields into the string the drawing functions
    // parse.
    std::array<std::string, 17> f;
    for (const auto& [n, wert] : felder) f[static_cast<std::size_t>(n)] = wert;
    return Verbinde(f);
}

// The frame in the order the diagrams are expected to draw it: top, right, bottom, left, clockwise
// from the top-left corner. Here top has the larger y.
std::vector<Linie> Rahmen(const CRect& r)
{
    return {{{r.left, r.top}, {r.right, r.top}},
            {{r.right, r.top}, {r.right, r.bottom}},
            {{r.right, r.bottom}, {r.left, r.bottom}},
            {{r.left, r.bottom}, {r.left, r.top}}};
}

// Allows one unit in each direction for points reached through logarithms or thirds, where the
// drawing may round differently from the test's own arithmetic.
bool Nahe(CPoint a, CPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

class KonsistenzTest : public DiagrammTest {
protected:
    KonsistenzTest() { texte.Fill(); }

    using Diagramm = void (*)(CDC*, CRect, const std::string&, const CBlattTexte&, const CPen&, const CPen&,
                              const CFont&, const CFont&, bool);

    void Zeichne(Diagramm diagramm, const CRect& rect, const std::string& daten, bool roh = false)
    {
        // The recording is cleared first, so a test that draws several times only ever inspects
        // the last drawing.
        dc.Clear();
        diagramm(&dc, rect, daten, texte, kurvenStift, punktStift, schrift, hochSchrift, roh);
    }

    // The TextOut of exactly this text; fails the test when there is none.
    std::optional<Text> Suche(const std::string& text) const
    {
        // The first TextOut with exactly this text wins, so a text drawn twice reports only its
        // first position.
        for (const RecordingDc::Call& c : dc.TextOuts()) {
            if (c.text == text) return Text{c.text, c.points[0], c.align, c.logFont.escapement};
        }
        // Tests use the empty result both to fail on a missing text and, through has_value(), to
        // prove that a text is absent.
        return std::nullopt;
    }

    // A TextOut of this text at this point, alignment and escapement (the same text may stand
    // elsewhere too).
    void ExpectText(const std::string& text, CPoint at, unsigned align, int escapement = 0) const
    {
        const Text erwartet{text, at, align, escapement};
        std::vector<Text> gefunden;
        // Every TextOut of the text is collected and only one of them has to match. A label such
        // as "0.5" can then also appear as an axis number elsewhere without failing.
        for (const RecordingDc::Call& c : dc.TextOuts()) {
            if (c.text == text) gefunden.push_back({c.text, c.points[0], c.align, c.logFont.escapement});
        }
        EXPECT_NE(std::find(gefunden.begin(), gefunden.end(), erwartet), gefunden.end())
            << "expected " << erwartet << ", found " << ::testing::PrintToString(gefunden);
    }

    // The texts in drawing order, so a test can pin the complete set and sequence of labels.
    std::vector<std::string> Textliste() const
    {
        std::vector<std::string> t;
        for (const RecordingDc::Call& c : dc.TextOuts()) t.push_back(c.text);
        return t;
    }

    bool HatLinie(const Linie& l, const CPen& stift) const
    {
        const std::vector<Linie> linien = LinienMit(stift);
        return std::find(linien.begin(), linien.end(), l) != linien.end();
    }

    // The crosses of half-size 50 among the curve pen's lines, by their centres.
    std::vector<CPoint> Kreuze() const
    {
        const std::vector<Linie> l = LinienMit(kurvenStift);
        std::vector<CPoint> k;
        // A cross is two consecutive curve-pen lines. The first runs from (m.x − 50, m.y + 50) to
        // (m.x + 50, m.y − 50), the second from (m.x + 50, m.y + 50) to (m.x − 50, m.y − 50). For
        // example, the centre (3806, 7500) gives (3756, 7550)→(3856, 7450), then (3856,
        // 7550)→(3756, 7450).
        for (std::size_t i = 0; i + 1 < l.size(); ++i) {
            // The centre is derived from the first stroke's start, and the three remaining end
            // points are then checked against it.
            const CPoint m{l[i].from.x + 50, l[i].from.y - 50};
            if (l[i].to == CPoint{m.x + 50, m.y - 50} && l[i + 1].from == CPoint{m.x + 50, m.y + 50} &&
                l[i + 1].to == CPoint{m.x - 50, m.y - 50}) {
                k.push_back(m);
                // Skips the second stroke so it is not tried as the start of another cross.
                ++i;
            }
        }
        return k;
    }

    // Counts recorded calls of one kind, for example rectangles or polygons, regardless of their
    // coordinates.
    std::size_t Anzahl(Kind kind) const { return dc.CallsOf(kind).size(); }

    CBlattTexte texte;
    const CPen kurvenStift{PS_SOLID, 20, RGB(0, 0, 0)};
    const CPen punktStift{PS_DOT, 1, RGB(0, 0, 0)};
    const CFont schrift{LOGFONT{.faceName = "Tahoma", .height = 300}};
    const CFont hochSchrift{LOGFONT{.faceName = "Tahoma", .height = 300, .escapement = 2700}};
};

constexpr unsigned kMitte = TA_BASELINE | TA_CENTER;
constexpr unsigned kRechts = TA_BASELINE | TA_RIGHT;
constexpr unsigned kLinks = TA_BASELINE | TA_LEFT;

// ---- Liquid limit ----

// Blow counts 10 to 100 over 6000 units (6000 per decade), water contents 0.25 to 0.75 over 6000
// units (12000 per unit of share, so the eighths below land on whole units).
const CRect kFliess{2000, 9000, 8000, 3000};
// Field 0, the blow-count ticks, separated by @. The first and last fix the logarithmic span: 10
// and 100 are one decade across the 6000 units.
const std::string kSchlagSkala = "10@20@25@50@100";
// Field 1, the water-content ticks, evenly spaced. A share w lands at y = 3000 + (w − 0.25) ·
// 12000.
const std::string kWasserSkala = "0.25@0.375@0.5@0.625@0.75";
// log10 20, 25 and 50 above the first decade, times 6000: 1806.2, 2387.6, 4193.8.
constexpr int kX20 = 3806;
// The drawing truncates rather than rounds: 4387.6 becomes 4387 and 6193.8 becomes 6193.
constexpr int kX25 = 4387;
constexpr int kX50 = 6193;

std::string Fliess(const std::string& schlaege, const std::string& wasser, const std::string& flusslinie,
                   const std::string& wl, const std::string& skala = kSchlagSkala,
                   const std::string& wasserSkala = kWasserSkala)
{
    // Fields 2 to 5 hold the test points' blow counts and water contents, the flow line's two end
    // points as count@content pairs, and the liquid limit.
    return Daten({{0, skala}, {1, wasserSkala}, {2, schlaege}, {3, wasser}, {4, flusslinie}, {5, wl}});
}

class FliessgrenzeTest : public KonsistenzTest {
protected:
    void Zeichne(const std::string& daten, bool roh = false)
    {
        KonsistenzTest::Zeichne(DrawFliessgrenzeDiagramm, kFliess, daten, roh);
    }
};

TEST_F(FliessgrenzeTest, AxesTicksAndLabelsOnTheLogarithmicScale)
{
    // Percent display is off, so every share below is expected as a plain decimal.
    AnteilProzent prozent(false);
    Zeichne(Fliess("", "", "", "0.5"));

    const std::vector<Linie> linien = Linien();
    ASSERT_GE(linien.size(), 4u);
    EXPECT_EQ(std::vector<Linie>(linien.begin(), linien.begin() + 4), Rahmen(kFliess));
    // Blow-count ticks hang 160 units below the lower edge at y 3000, at the logarithmic positions
    // of their values.
    for (int x : {2000, kX20, kX25, kX50, 8000}) EXPECT_TRUE(HatLinie({{x, 3000}, {x, 2840}}, kurvenStift)) << x;
    // Five water-content ticks share the 6000 units, so they stand 1500 apart from 9000 down to
    // 3000.
    for (int y : {9000, 7500, 6000, 4500, 3000})
        EXPECT_TRUE(HatLinie({{2000, y}, {1840, y}}, kurvenStift)) << y;

    ExpectText("Schlagzahl N [Stk]", {8000, 9150}, kRechts);
    ExpectText("Wassergehalt [-]", {1250, 7300}, TA_BOTTOM, 2700);
    const std::vector<std::pair<std::string, int>> unten = {
        {"10", 2000}, {"20", kX20}, {"25", kX25}, {"50", kX50}, {"100", 8000}};
    // Blow-count labels stand 460 below the lower edge: 3000 − 460 = 2540.
    for (const auto& [text, x] : unten) ExpectText(text, {x, 2540}, kMitte);
    // The highest value at the upper tick.
    const std::vector<std::pair<std::string, int>> links = {
        {"0.75", 8900}, {"0.625", 7400}, {"0.5", 5900}, {"0.375", 4400}, {"0.25", 2900}};
    // Water-content labels end 160 left of the axis and 100 below their tick, for example 9000 −
    // 100 = 8900 for 0.75.
    for (const auto& [text, y] : links) ExpectText(text, {1840, y}, kRechts);

    // The line at 25 blows and the dotted line from it to the liquid limit.
    EXPECT_TRUE(HatLinie({{kX25, 3000}, {kX25, 9000}}, kurvenStift));
    // The liquid limit 0.5 maps to y = 3000 + 0.25 · 12000 = 6000. The dotted line runs from the
    // 25-blow line back to the left edge.
    EXPECT_EQ(LinienMit(punktStift), (std::vector<Linie>{{{kX25, 6000}, {2000, 6000}}}));
    ExpectText("wl = 0.5", {2250, 9500}, kLinks);

    // All texts are drawn with a transparent background, and the curve pen is the one left
    // selected afterwards.
    for (const RecordingDc::Call& c : dc.TextOuts()) EXPECT_EQ(c.bkMode, TRANSPARENT) << c.text;
    EXPECT_EQ(dc.GetCurrentPen(), kurvenStift);
}

TEST_F(FliessgrenzeTest, SharesInPercentOrRaw)
{
    struct Fall {
        bool prozent;
        bool roh;
        std::string titel;
        std::string oben;
        std::string wl;
    };
    // Percent alone changes the title unit, the labels and the limit text (0.5 becomes "50.0 %").
    // Passing raw restores the plain form even with percent on.
    const std::vector<Fall> faelle = {
        {false, false, "Wassergehalt [-]", "0.75", "wl = 0.5"},
        {true, false, "Wassergehalt [%]", "75.0", "wl = 50.0 %"},
        {true, true, "Wassergehalt [-]", "0.75", "wl = 0.5"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel + " " + f.wl);
        AnteilProzent prozent(f.prozent);
        Zeichne(Fliess("", "", "", "0.5"), f.roh);
        ExpectText(f.titel, {1250, 7300}, TA_BOTTOM, 2700);
        ExpectText(f.oben, {1840, 8900}, kRechts);
        ExpectText(f.wl, {2250, 9500}, kLinks);
        // Blow counts are no shares.
        ExpectText("100", {8000, 2540}, kMitte);
    }
}

TEST_F(FliessgrenzeTest, TestPointsInsideTheWindowAndTheFlowLineFromFourPoints)
{
    // y: 0.625 → 7500, 0.5625 → 6750, 0.5 → 6000, 0.4375 → 5250.
    struct Fall {
        std::string schlaege;
        std::string wasser;
        std::vector<CPoint> kreuze;
        bool fliesslinie;
    };
    const std::vector<Fall> faelle = {
        {"20@25@50", "0.625@0.5625@0.5", {{kX20, 7500}, {kX25, 6750}, {kX50, 6000}}, false},
        {"20@25@50@50", "0.625@0.5625@0.5@0.4375", {{kX20, 7500}, {kX25, 6750}, {kX50, 6000}, {kX50, 5250}}, true},
        // The outer blow counts lie on the window's edge, not inside it; the water contents may.
        {"10@100@20@20", "0.5@0.5@0.25@0.75", {{kX20, 3000}, {kX20, 9000}}, true},
        // Water contents beyond the scale, and a point without a water content (read as 0).
        {"20@20@25@50", "0.8@0.2@0.5", {{kX25, 6000}}, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.schlaege + " / " + f.wasser);
        // The flow line runs from 10 blows at 0.6875 to 100 blows at 0.3125. That is y = 3000 +
        // 0.4375 · 12000 = 8250 on the left and 3000 + 0.0625 · 12000 = 3750 on the right, the
        // line every case checks for.
        Zeichne(Fliess(f.schlaege, f.wasser, "10@0.6875@100@0.3125", "0.5"));
        EXPECT_EQ(Kreuze(), f.kreuze);
        EXPECT_EQ(HatLinie({{2000, 8250}, {8000, 3750}}, kurvenStift), f.fliesslinie);
    }
}

TEST_F(FliessgrenzeTest, FlowLineIsCutToTheWindow)
{
    // From 1 blow (0.625) to 1000 blows (0.375): 0.625 − 0.25 / 3 at 10 blows, 0.375 + 0.25 / 3 at 100.
    Zeichne(Fliess("20@25@50@50", "0.5@0.5@0.5@0.5", "1@0.625@1000@0.375", "0.5"));
    const std::vector<Linie> l = LinienMit(kurvenStift);
    const bool geschnitten = std::any_of(l.begin(), l.end(), [](const Linie& s) {
        // Nahe is used because a third of 0.25 does not land on a whole unit.
        return Nahe(s.from, {2000, 6500}) && Nahe(s.to, {8000, 5500});
    });
    EXPECT_TRUE(geschnitten);
    ExpectOnPage();
}

TEST_F(FliessgrenzeTest, BlowCountsOfZeroNegativeOrNotANumber)
{
    // 0.001 to 10 blows over four decades (1500 units each): a count of 0 stands for 0.01, two
    // decades left of 1 blow.
    const std::string skala = "0.001@0.1@10";
    struct Fall {
        std::string schlaege;
        std::vector<CPoint> kreuze;
    };
    const std::vector<Fall> faelle = {
        {"0@1", {{3500, 6000}, {6500, 6000}}},
        {"-1@1", {{6500, 6000}}},
        {"nan@1", {{6500, 6000}}},
        {"inf@1", {{6500, 6000}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.schlaege);
        Zeichne(Fliess(f.schlaege, "0.5@0.5", "", "0.5", skala));
        const std::vector<CPoint> k = Kreuze();
        ASSERT_EQ(k.size(), f.kreuze.size());
        for (std::size_t i = 0; i < k.size(); ++i) EXPECT_TRUE(Nahe(k[i], f.kreuze[i])) << i;
        ExpectOnPage();
    }

    // The flow line from a count of 0 (0.625) to 10 blows (0.375); one from a negative count has
    // no place.
    Zeichne(Fliess("1@1@1@1", "0.5@0.5@0.5@0.5", "0@0.625@10@0.375", "0.5", skala));
    const std::vector<Linie> l = LinienMit(kurvenStift);
    EXPECT_TRUE(std::any_of(l.begin(), l.end(),
                            [](const Linie& s) { return Nahe(s.from, {3500, 7500}) && Nahe(s.to, {8000, 4500}); }));
    const std::size_t mitNull = l.size();
    Zeichne(Fliess("1@1@1@1", "0.5@0.5@0.5@0.5", "-1@0.625@10@0.375", "0.5", skala));
    // With a negative start count the flow line is the only curve-pen line that disappears.
    EXPECT_EQ(LinienMit(kurvenStift).size(), mitNull - 1);
    ExpectOnPage();

    // A tick of 0 stands at the left edge.
    Zeichne(Fliess("", "", "", "0.5", "0@1@10@100"));
    for (int x : {2000, 5000, 6500, 8000}) EXPECT_TRUE(HatLinie({{x, 3000}, {x, 2840}}, kurvenStift)) << x;
}

TEST_F(FliessgrenzeTest, LiquidLimitLineOnlyBetweenTheOuterTicks)
{
    struct Fall {
        std::string wl;
        std::optional<int> y;
    };
    // The dotted line appears only strictly between the outer ticks. 0.25 and 0.75 on the ticks
    // themselves give none, and neither do values beyond the scale, an empty entry or
    // not-a-number.
    const std::vector<Fall> faelle = {
        {"0.5", 6000}, {"0.375", 4500}, {"0.25", std::nullopt}, {"0.75", std::nullopt},
        {"0.8", std::nullopt}, {"", std::nullopt}, {"nan", std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wl);
        Zeichne(Fliess("", "", "", f.wl));
        const std::vector<Linie> punktiert = LinienMit(punktStift);
        if (f.y) {
            EXPECT_EQ(punktiert, (std::vector<Linie>{{{kX25, *f.y}, {2000, *f.y}}}));
        } else {
            EXPECT_TRUE(punktiert.empty());
        }
        // The limit text repeats the entered string unchanged, even when no line can be placed.
        ExpectText("wl = " + f.wl, {2250, 9500}, kLinks);
    }
}

TEST_F(FliessgrenzeTest, UnusableAxes)
{
    const std::string punkte = "20@25@50@50";
    const std::string wasser = "0.625@0.5625@0.5@0.4375";
    const std::string fliess = "10@0.6875@100@0.3125";

    // Fewer than two water-content ticks: nothing at all.
    for (const std::string& skala : {std::string(""), std::string("0.5")}) {
        Zeichne(Fliess(punkte, wasser, fliess, "0.5", kSchlagSkala, skala));
        EXPECT_TRUE(dc.Calls().empty()) << skala;
    }
    Zeichne("");
    EXPECT_TRUE(dc.Calls().empty());

    // A blow-count scale that places nothing: frame, titles, the water-content scale (set by
    // counting) and the liquid limit's text, no mark on the blow-count axis.
    for (const std::string& skala : {std::string("10"), std::string("25@25"), std::string("nan@100"),
                                     std::string("-1@100"), std::string("10@inf")}) {
        SCOPED_TRACE(skala);
        Zeichne(Fliess(punkte, wasser, fliess, "0.5", skala));
        std::vector<Linie> erwartet = Rahmen(kFliess);
        for (int y : {9000, 7500, 6000, 4500, 3000}) erwartet.push_back({{2000, y}, {1840, y}});
        // Exactly the frame and the five water-content ticks. There is no line at 25 blows, no
        // dotted limit, no cross and no flow line.
        EXPECT_EQ(Linien(), erwartet);
        EXPECT_EQ(Textliste(), (std::vector<std::string>{"Schlagzahl N [Stk]", "Wassergehalt [-]", "0.75", "0.625",
                                                          "0.5", "0.375", "0.25", "wl = 0.5"}));
        ExpectOnPage();
    }

    // Equal water-content ends: the blow-count ticks and the line at 25 blows, no points.
    Zeichne(Fliess(punkte, wasser, fliess, "0.5", kSchlagSkala, "0.5@0.5"));
    EXPECT_TRUE(Kreuze().empty());
    EXPECT_TRUE(LinienMit(punktStift).empty());
    EXPECT_TRUE(HatLinie({{kX25, 3000}, {kX25, 9000}}, kurvenStift));
    EXPECT_FALSE(HatLinie({{2000, 8250}, {8000, 3750}}, kurvenStift));
    ExpectOnPage();
}

// ---- Plastic limit ----

// 0 to 70 % over 7000 units.
const CRect kAusroll{1000, 5000, 8000, 4000};
// Field 7, with ticks read as percent. The span of 0.7 over 7000 units gives 10000 units per
// share.
const std::string kProzentSkala = "0@10@20@30@40@50@60@70";

std::string Ausroll(const std::string& wp, const std::string& wl, const std::string& ip,
                    const std::string& skala = kProzentSkala)
{
    // Fields 8, 9 and 10 are the plastic limit, the liquid limit and the plasticity index, shown
    // as entered.
    return Daten({{7, skala}, {8, wp}, {9, wl}, {10, ip}});
}

class AusrollgrenzeTest : public KonsistenzTest {
protected:
    void Zeichne(const std::string& daten, bool roh = false)
    {
        KonsistenzTest::Zeichne(DrawAusrollgrenzeDiagramm, kAusroll, daten, roh);
    }
};

TEST_F(AusrollgrenzeTest, PlasticityRangeBetweenTheLimits)
{
    AnteilProzent prozent(false);
    // The brush selected before drawing, used below to check that the diagram restores it.
    const CBrush vorher = dc.GetCurrentBrush();
    // wp 0.25 maps to x = 1000 + 0.25 · 10000 = 3500, and wl 0.5 to 6000.
    Zeichne(Ausroll("0.25", "0.5", "0.25"));

    const std::vector<Linie> linien = LinienMit(kurvenStift);
    std::vector<Linie> erwartet = Rahmen(kAusroll);
    // Eight ticks at 1000 … 8000, each 160 units below the lower edge.
    for (int x = 1000; x <= 8000; x += 1000) erwartet.push_back({{x, 4000}, {x, 3840}});
    // The limit lines start 160 units above the upper edge and run down to the lower one.
    erwartet.push_back({{3500, 5160}, {3500, 4000}});
    erwartet.push_back({{6000, 5160}, {6000, 4000}});
    EXPECT_EQ(linien, erwartet);

    ExpectText("Wassergehalt [-]", {8000, 3200}, kRechts);
    // Labels as shares under every tick but the last.
    const std::vector<std::string> labels = {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6"};
    for (std::size_t i = 0; i < labels.size(); ++i)
        ExpectText(labels[i], {1000 + 1000 * static_cast<int>(i), 3540}, kMitte);
    EXPECT_FALSE(Suche("0.7").has_value());

    const std::vector<RecordingDc::Call> rechtecke = dc.CallsOf(Kind::Rectangle);
    ASSERT_EQ(rechtecke.size(), 1u);
    // The range is filled from wp to wl, with its top 20 units below the frame's top edge.
    EXPECT_EQ(rechtecke[0].rect, (CRect{3500, 4980, 6000, 4000}));
    EXPECT_EQ(rechtecke[0].pen, CPen(PS_SOLID, 0, RGB(180, 180, 180)));
    EXPECT_EQ(rechtecke[0].brush, CBrush(RGB(180, 180, 180)));
    EXPECT_EQ(dc.GetCurrentBrush(), vorher);

    ExpectText("wp = 0.25", {1000, 5500}, kLinks);
    ExpectText("Ip = 0.25", {8000, 5500}, kRechts);
    ExpectText("wp", {3500, 5250}, kMitte);
    ExpectText("wl", {6000, 5250}, kMitte);
    // "Ip" is centred between the two limits: (3500 + 6000) / 2 = 4750.
    ExpectText("Ip", {4750, 4400}, kMitte);
    EXPECT_FALSE(Suche("Eingabefehler: wp > wl").has_value());
    for (const RecordingDc::Call& c : dc.TextOuts()) EXPECT_EQ(c.bkMode, TRANSPARENT) << c.text;
}

TEST_F(AusrollgrenzeTest, SharesInPercent)
{
    AnteilProzent prozent(true);
    Zeichne(Ausroll("0.25", "0.5", "0.25"));
    ExpectText("Wassergehalt [%]", {8000, 3200}, kRechts);
    ExpectText("0.0", {1000, 3540}, kMitte);
    ExpectText("60.0", {7000, 3540}, kMitte);
    ExpectText("wp = 25.0 %", {1000, 5500}, kLinks);
    ExpectText("Ip = 25.0 %", {8000, 5500}, kRechts);

    // Raw drawing with percent on brings back the plain title, the labels and the limit texts.
    Zeichne(Ausroll("0.25", "0.5", "0.25"), true);
    ExpectText("Wassergehalt [-]", {8000, 3200}, kRechts);
    ExpectText("0.6", {7000, 3540}, kMitte);
    ExpectText("wp = 0.25", {1000, 5500}, kLinks);
}

TEST_F(AusrollgrenzeTest, InputErrorWhenTheRangeIsEmptyOrOffTheScale)
{
    struct Fall {
        std::string wp;
        std::string wl;
        std::string skala;
        bool fehler;
        std::size_t ticks; // lower-edge ticks drawn
    };
    const std::vector<Fall> faelle = {
        {"0", "0.7", kProzentSkala, false, 8}, // on the outer ticks
        {"0.5", "0.5", kProzentSkala, true, 8},
        {"0.5", "0.25", kProzentSkala, true, 8},
        {"0.25", "0.75", kProzentSkala, true, 8},
        {"-0.05", "0.5", kProzentSkala, true, 8},
        {"25", "50", kProzentSkala, true, 8}, // stored in percent
        {"nan", "0.5", kProzentSkala, true, 8},
        {"0.25", "inf", kProzentSkala, true, 8},
        // Scales that place nothing.
        {"0.25", "0.5", "", true, 0},
        {"0.25", "0.5", "20", true, 0},
        {"0.25", "0.5", "20@20", true, 0},
        {"0.25", "0.5", "nan@70", true, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wp + " " + f.wl + " / " + f.skala);
        Zeichne(Ausroll(f.wp, f.wl, "0.25", f.skala));
        const std::optional<Text> fehler = Suche("Eingabefehler: wp > wl");
        EXPECT_EQ(fehler.has_value(), f.fehler);
        if (fehler) {
            // The error text ends at x 4500, 200 units above the frame, and replaces the filled
            // range, the limit lines and their labels.
            EXPECT_EQ(*fehler, (Text{"Eingabefehler: wp > wl", {4500, 5200}, kRechts, 0}));
            EXPECT_EQ(Anzahl(Kind::Rectangle), 0u);
            // Only the frame and the lower-edge ticks remain as lines.
            EXPECT_EQ(Linien().size(), 4 + f.ticks);
            EXPECT_FALSE(Suche("wp").has_value());
        } else {
            EXPECT_EQ(Anzahl(Kind::Rectangle), 1u);
        }
        ExpectOnPage();
    }
    Zeichne("");
    // Unlike the liquid-limit diagram, empty data still draws something here: at least the error
    // text.
    EXPECT_TRUE(Suche("Eingabefehler: wp > wl").has_value());
}

// ---- Consistency index ----

// Falling tick values 2.0 to 0 over 8000 units (4000 per unit).
const CRect kKonsistenz{1000, 5000, 9000, 4000};
// Field 12. A value v falls at x = 1000 + (2 − v) · 4000, so 0.375 lands at 7500 and 0.125 at 8500
// between the whole quarter steps.
const std::string kIcSkala = "2.0@1.75@1.5@1.25@1.00@0.75@0.50@0.375@0.25@0.125@0";

std::string Konsistenz(const std::string& ic, const std::string& skala = kIcSkala)
{
    return Daten({{12, skala}, {13, ic}});
}

class KonsistenzzahlTest : public KonsistenzTest {
protected:
    void Zeichne(const std::string& daten, bool roh = false)
    {
        KonsistenzTest::Zeichne(DrawKonsistenzzahlDiagramm, kKonsistenz, daten, roh);
    }
};

TEST_F(KonsistenzzahlTest, StatesTicksAndTheSamplesIndex)
{
    AnteilProzent prozent(false);
    Zeichne(Konsistenz("0.875"));

    const std::vector<int> X = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 7500, 8000, 8500, 9000};
    std::vector<Linie> erwartet = Rahmen(kKonsistenz);
    // All eleven ticks are drawn, 160 below the axis line.
    for (int x : X) erwartet.push_back({{x, 4000}, {x, 3840}});
    // Boundary lines rise from the axis 350 units at the five labelled values 1.25 … 0.25, and a
    // horizontal line at 4350 joins them.
    for (int x : {4000, 5000, 6000, 7000, 8000}) erwartet.push_back({{x, 4000}, {x, 4350}});
    erwartet.push_back({{1000, 4350}, {9000, 4350}});
    // Index 0.875 maps to x = 1000 + 1.125 · 4000 = 5500. Its line runs from 160 above the frame
    // down to the boundary line.
    erwartet.push_back({{5500, 5160}, {5500, 4350}});
    EXPECT_EQ(LinienMit(kurvenStift), erwartet);
    EXPECT_EQ(Linien().size(), erwartet.size());

    ExpectText("Konsistenzzahl [-]", {9000, 3200}, kRechts);
    ExpectText("1.25", {4000, 3540}, kMitte);
    ExpectText("1.00", {5000, 3540}, kMitte);
    ExpectText("0.75", {6000, 3540}, kMitte);
    ExpectText("0.50", {7000, 3540}, kMitte);
    // Only 1.25 … 0.25 are labelled, and the label of 0.25 stands 20 units right of its tick at
    // 8000.
    ExpectText("0.25", {8020, 3540}, kMitte);
    for (const char* ohne : {"2.0", "1.75", "1.5", "0.375", "0.125", "0"})
        EXPECT_FALSE(Suche(ohne).has_value()) << ohne;

    // Each state name is centred between its boundaries, for example "fest" at (1000 + 4000) / 2 =
    // 2500 and "flüssig" at (8000 + 9000) / 2 = 8500.
    const std::vector<std::pair<std::string, int>> zustaende = {{"fest", 2500},  {"halbf.", 4500}, {"steif", 5500},
                                                                {"weich", 6500}, {"breiig", 7500}, {"flüssig", 8500}};
    for (const auto& [name, x] : zustaende) ExpectText(name, {x, 4070}, kMitte);

    const std::vector<RecordingDc::Call> dreiecke = dc.CallsOf(Kind::Polygon);
    ASSERT_EQ(dreiecke.size(), 1u);
    // The triangle's tip touches the boundary line at the index, and its base is 150 lower and 160
    // wide.
    EXPECT_EQ(dreiecke[0].points, (std::vector<CPoint>{{5500, 4350}, {5420, 4500}, {5580, 4500}}));
    EXPECT_EQ(dreiecke[0].brush, CBrush(RGB(0, 0, 0)));
    EXPECT_EQ(dreiecke[0].pen, kurvenStift);

    ExpectText("Ic = (wl - w<0,4)/Ip  = 0.875", {1000, 5120}, kLinks);
    for (const RecordingDc::Call& c : dc.TextOuts()) EXPECT_EQ(c.bkMode, TRANSPARENT) << c.text;
}

TEST_F(KonsistenzzahlTest, IndexMarkedOnlyOnTheScale)
{
    struct Fall {
        std::string ic;
        std::optional<int> x;
    };
    const std::vector<Fall> faelle = {
        {"0.875", 5500}, {"2.0", 1000}, {"0", 9000}, {"", 9000}, {"2.25", std::nullopt},
        {"-0.25", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ic);
        Zeichne(Konsistenz(f.ic));
        const std::vector<RecordingDc::Call> dreiecke = dc.CallsOf(Kind::Polygon);
        if (f.x) {
            ASSERT_EQ(dreiecke.size(), 1u);
            EXPECT_EQ(dreiecke[0].points[0], (CPoint{*f.x, 4350}));
            EXPECT_TRUE(HatLinie({{*f.x, 5160}, {*f.x, 4350}}, kurvenStift));
        } else {
            EXPECT_TRUE(dreiecke.empty());
        }
        // The index text always repeats the entered string as it stands.
        ExpectText("Ic = (wl - w<0,4)/Ip  = " + f.ic, {1000, 5120}, kLinks);
        ExpectOnPage();
    }

    // Rising values place the same states from the other side.
    Zeichne(Konsistenz("0.25", "0@0.125@0.25@0.375@0.50@0.75@1.00@1.25@1.5@1.75@2.0"));
    const std::vector<RecordingDc::Call> dreiecke = dc.CallsOf(Kind::Polygon);
    ASSERT_EQ(dreiecke.size(), 1u);
    EXPECT_EQ(dreiecke[0].points[0], (CPoint{2000, 4350}));
}

TEST_F(KonsistenzzahlTest, IndexTextInPercentOrRaw)
{
    AnteilProzent prozent(true);
    Zeichne(Konsistenz("0.875"));
    ExpectText("Ic = (wl - w<0,4)/Ip  = 87.5 %", {1000, 5120}, kLinks);
    ExpectText("Konsistenzzahl [-]", {9000, 3200}, kRechts);
    Zeichne(Konsistenz("0.875"), true);
    ExpectText("Ic = (wl - w<0,4)/Ip  = 0.875", {1000, 5120}, kLinks);
}

TEST_F(KonsistenzzahlTest, ScalesThatPlaceNothingDrawFrameTitleAndText)
{
    for (const std::string& skala :
         {std::string("2.0@1.75@1.5@1.25@1.00@0.75@0.50@0.375@0.25@0"), std::string("1@2@3@4@5@6@7@8@9@10@1"),
          std::string("nan@1@2@3@4@5@6@7@8@9@10"), std::string("0@1@2@3@4@5@6@7@8@9@inf"), std::string("0")}) {
        SCOPED_TRACE(skala);
        Zeichne(Konsistenz("0.875", skala));
        EXPECT_EQ(Linien(), Rahmen(kKonsistenz));
        EXPECT_EQ(Textliste(), (std::vector<std::string>{"Konsistenzzahl [-]", "Ic = (wl - w<0,4)/Ip  = 0.875"}));
        EXPECT_EQ(Anzahl(Kind::Polygon), 0u);
    }
    Zeichne("");
    EXPECT_TRUE(dc.Calls().empty());

    // A damaged inner tick loses its tick, label and state names only.
    Zeichne(Konsistenz("0.875", "2.0@1.75@1.5@nan@1.00@0.75@0.50@0.375@0.25@0.125@0"));
    EXPECT_FALSE(Suche("fest").has_value());
    EXPECT_FALSE(Suche("halbf.").has_value());
    ExpectText("steif", {5500, 4070}, kMitte);
    EXPECT_EQ(Anzahl(Kind::Polygon), 1u);
    ExpectOnPage();
}

// ---- Plasticity chart ----

// Liquid limit 0 to 90 % and plasticity index 0 to 50 %, 100 units per percent.
const CRect kChart{1000, 6000, 10000, 1000};

// Fields 15 and 16 hold the sample's liquid limit and plasticity index as shares.
std::string Chart(const std::string& wl, const std::string& ip) { return Daten({{15, wl}, {16, ip}}); }

class PlastizitaetTest : public KonsistenzTest {
protected:
    void Zeichne(const std::string& daten, bool roh = false)
    {
        KonsistenzTest::Zeichne(DrawPlastizitaetDiagramm, kChart, daten, roh);
    }
};

TEST_F(PlastizitaetTest, ChartLinesAndGroupNames)
{
    AnteilProzent prozent(false);
    // The chart is expected to keep the caller's background mode, unlike the other diagrams, which
    // draw transparent.
    dc.SetBkMode(OPAQUE);
    DrawPlastizitaetDiagramm(&dc, kChart, "", texte, kurvenStift, punktStift, schrift, hochSchrift, false);

    std::vector<Linie> kurve = Rahmen(kChart);
    for (int x = 1000; x <= 10000; x += 1000) kurve.push_back({{x, 1000}, {x, 840}});
    for (int y = 6000; y >= 1000; y -= 1000) kurve.push_back({{1000, y}, {840, y}});
    // The end points fit Ip = 0.73 · (wl − 20) in percent. At x 3958, wl is 29.58 % and Ip is 0.73
    // · 9.58 = 7 %; at x 9849, wl is 88.49 % and Ip reaches the top at 50 %.
    kurve.push_back({{3958, 1700}, {9849, 6000}}); // the A-line
    EXPECT_EQ(LinienMit(kurvenStift), kurve);
    // The dotted lines continue the A-line down to Ip 4 %, draw horizontals at Ip 4 % and 7 % from
    // wl 3 %, and mark verticals at wl 35 % and 50 % up to Ip 46.5 %.
    EXPECT_EQ(LinienMit(punktStift), (std::vector<Linie>{{{3547, 1400}, {3958, 1700}},
                                                          {{1300, 1400}, {3547, 1400}},
                                                          {{1300, 1700}, {3958, 1700}},
                                                          {{4500, 1000}, {4500, 5650}},
                                                          {{6000, 1000}, {6000, 5650}}}));

    ExpectText("Fließgrenze wl[%]", {10000, 150}, kRechts);
    ExpectText("Plastizitätszahl Ip[%]", {250, 3700}, TA_BOTTOM, 2700);
    for (int v = 0; v <= 9; ++v) ExpectText("0." + std::to_string(v), {1000 + 1000 * v, 540}, kMitte);
    // The highest index at the upper tick.
    for (int j = 0; j <= 5; ++j) ExpectText("0." + std::to_string(5 - j), {840, 6000 - 1000 * j - 100}, kRechts);

    const std::vector<std::pair<std::string, CPoint>> gruppen = {
        {"leichtplastisch", {2750, 5700}}, {"mittelplastisch", {5250, 5700}}, {"ausgeprägtplastisch", {8000, 5700}},
        {"TL", {2750, 5200}}, {"TM", {5250, 5200}}, {"TA", {8000, 5200}},
        {"ST", {2750, 2200}}, {"OU", {5250, 2200}}, {"OT", {8000, 2200}},
        {"SU", {2750, 1150}}, {"UM", {5250, 1150}}, {"UA", {8000, 1150}},
        {"UL", {4200, 1450}},
    };
    for (const auto& [name, at] : gruppen) ExpectText(name, at, kMitte);
    for (const RecordingDc::Call& c : dc.TextOuts()) EXPECT_EQ(c.bkMode, OPAQUE) << c.text;
    EXPECT_EQ(Anzahl(Kind::Ellipse), 0u);
}

TEST_F(PlastizitaetTest, AxisLabelsInPercent)
{
    AnteilProzent prozent(true);
    Zeichne("");
    ExpectText("0.0", {1000, 540}, kMitte);
    ExpectText("90.0", {10000, 540}, kMitte);
    ExpectText("50.0", {840, 5900}, kRechts);
    ExpectText("Fließgrenze wl[%]", {10000, 150}, kRechts);
    Zeichne("", true);
    ExpectText("0.9", {10000, 540}, kMitte);
}

TEST_F(PlastizitaetTest, SamplePointOnlyInsideTheChart)
{
    struct Fall {
        std::string wl;
        std::string ip;
        std::optional<CPoint> punkt;
    };
    const std::vector<Fall> faelle = {
        {"0.45", "0.25", CPoint{5500, 3500}},
        {"0.9", "0.5", CPoint{10000, 6000}},
        {"0.001", "0.25", std::nullopt},
        {"0.45", "0", std::nullopt},
        {"45", "0.25", std::nullopt}, // stored in percent
        {"0.45", "25", std::nullopt},
        {"0.95", "0.25", std::nullopt},
        {"nan", "0.25", std::nullopt},
        {"0.45", "inf", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wl + " / " + f.ip);
        Zeichne(Chart(f.wl, f.ip));
        const std::vector<RecordingDc::Call> kreise = dc.CallsOf(Kind::Ellipse);
        if (!f.punkt) {
            EXPECT_TRUE(kreise.empty());
            // Without a sample only the 4 frame lines, the 10 and 6 ticks and the A-line use the
            // curve pen.
            EXPECT_EQ(LinienMit(kurvenStift).size(), 4u + 10u + 6u + 1u);
            continue;
        }
        const CPoint p = *f.punkt;
        ASSERT_EQ(kreise.size(), 2u);
        // A white circle of radius 145 with a black one of radius 70 on top. The order of the two
        // calls is part of what is checked.
        EXPECT_EQ(kreise[0].rect, (CRect{p.x - 145, p.y + 145, p.x + 145, p.y - 145}));
        EXPECT_EQ(kreise[0].brush, CBrush(RGB(255, 255, 255)));
        EXPECT_EQ(kreise[1].rect, (CRect{p.x - 70, p.y + 70, p.x + 70, p.y - 70}));
        EXPECT_EQ(kreise[1].brush, CBrush(RGB(0, 0, 0)));
        EXPECT_EQ(kreise[1].pen, kurvenStift);
        // Reading lines run from the lower edge up to the point, then from the point to the left
        // edge.
        EXPECT_TRUE(HatLinie({{p.x, 1000}, p}, kurvenStift));
        EXPECT_TRUE(HatLinie({p, {1000, p.y}}, kurvenStift));
        ExpectOnPage();
    }
}

} // namespace
