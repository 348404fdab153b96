#include "drawing/diagramme/Empfehlungen.h"

#include "foundation/BlattTexte.h"
#include "foundation/Einstellungen.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/drawing/DiagrammTestHilfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using namespace diagrammtest;

using Zeichner = void (*)(CDC*, CRect, const std::string&, const CBlattTexte&, const CPen&, const CPen&,
                          const CFont&, const CFont&, bool);

// Binder quantity: 0 … 100 cm over 10000 units and 0 … 100 kg over 10000 units, so 1 cm and 1 kg
// are 100 units each; the ticks stand 1000 units (10 cm) and 500 units (5 kg) apart.
const CRect kBindemittelRect{1000, 12000, 11000, 2000};
// Soil replacement: 0 … 120 MN/m² over 12000 units and 0 … 110 cm over 11000 units, 100 units
// each; the ticks stand 1000 units apart both ways.
const CRect kBodenaustauschRect{1000, 13000, 13000, 2000};

class EmpfehlungenTest : public DiagrammTest {
protected:
    EmpfehlungenTest() { texte.Fill(); }

    void Zeichne(RecordingDc& ziel, Zeichner f, const std::string& daten, const CRect& rect, bool roh = true) const
    {
        f(&ziel, rect, daten, texte, kurvenStift, punktStift, schrift, hochSchrift, roh);
    }

    // Draws the diagram with the data, and returns the lines drawn beyond what the same diagram
    // draws without data (frame, axes, grid and, for soil replacement, the fixed curves), which
    // must come first and unchanged.
    std::vector<RecordingDc::Segment> Inhalt(Zeichner f, const std::string& daten, const CRect& rect)
    {
        RecordingDc leer;
        Zeichne(leer, f, "", rect);
        Zeichne(dc, f, daten, rect);
        const std::vector<RecordingDc::Segment> basis = leer.Lines();
        const std::vector<RecordingDc::Segment> alle = dc.Lines();
        EXPECT_GE(alle.size(), basis.size());
        std::vector<RecordingDc::Segment> rest;
        for (std::size_t i = 0; i < alle.size(); ++i) {
            if (i < basis.size()) {
                EXPECT_EQ((Linie{alle[i].from, alle[i].to}), (Linie{basis[i].from, basis[i].to})) << i;
            } else {
                rest.push_back(alle[i]);
            }
        }
        return rest;
    }

    std::vector<Linie> Mit(const std::vector<RecordingDc::Segment>& s, const CPen& stift) const
    {
        std::vector<Linie> l;
        for (const RecordingDc::Segment& seg : s) {
            if (seg.pen == stift.GetLogPen()) l.push_back({seg.from, seg.to});
        }
        return l;
    }

    // The first TextOut of a text; fails the test when there is none.
    const RecordingDc::Call* Finde(const std::string& text) const
    {
        const RecordingDc::Call* c = dc.FindText(text);
        EXPECT_NE(c, nullptr) << text;
        return c;
    }

    bool HatLinie(const Linie& l, const CPen& stift) const
    {
        const std::vector<Linie> linien = LinienMit(stift);
        return std::find(linien.begin(), linien.end(), l) != linien.end();
    }

    CBlattTexte texte;
    const CPen kurvenStift{PS_SOLID, 20, RGB(0, 0, 0)};
    const CPen punktStift{PS_DOT, 1, RGB(0, 0, 0)};
    const CFont schrift{LOGFONT{.faceName = "Tahoma", .height = 300}};
    const CFont hochSchrift{LOGFONT{.faceName = "Tahoma", .height = 300, .escapement = 2700}};
};

// ---- Frame, ticks, labels and grid ----

struct AchsenFall {
    const char* name;
    Zeichner zeichner;
    CRect rect;
    int xTicks;     // horizontal ticks
    int xAbstand;   // device units between them
    int yTicks;     // vertical ticks
    int yAbstand;   // device units between them (downwards from the top)
    int yTextSchritt; // number step of the vertical texts; the horizontal ones go in tens
    std::vector<Text> titel; // with alignment and escapement
};

const std::vector<AchsenFall>& AchsenFaelle()
{
    static const std::vector<AchsenFall> faelle = {
        {"Bindemittel",
         DrawBindemittelDiagramm,
         kBindemittelRect,
         11,
         1000,
         21,
         500,
         5,
         {
             {"Einbaustärke [cm]", {11000, 1100}, TA_BASELINE | TA_RIGHT, 0},
             {"Bindemittelzugabe [kg]", {100, 9500}, TA_BOTTOM, 2700},
         }},
        {"Bodenaustausch",
         DrawBodenaustauschDiagramm,
         kBodenaustauschRect,
         13,
         1000,
         12,
         1000,
         10,
         {
             {"Ev2 - SOLL - Werte [MN/m²]", {3000, 12600}, TA_BASELINE | TA_LEFT, 0},
             {"Ev2-Wert der Unterlage [MN/m²]", {13000, 1100}, TA_BASELINE | TA_RIGHT, 0},
             {"Einbaustärke [cm]", {100, 11100}, TA_BOTTOM, 2700},
         }},
    };
    return faelle;
}

TEST_F(EmpfehlungenTest, FrameTicksLabelsAndGridStandOnTheFixedAxes)
{
    for (const AchsenFall& f : AchsenFaelle()) {
        SCOPED_TRACE(f.name);
        dc = RecordingDc();
        Zeichne(dc, f.zeichner, "", f.rect);
        const CRect& r = f.rect;

        const std::vector<Linie> linien = Linien();
        ASSERT_GE(linien.size(), 4u);
        const std::vector<Linie> rahmen = {{{r.left, r.top}, {r.right, r.top}},
                                           {{r.right, r.top}, {r.right, r.bottom}},
                                           {{r.right, r.bottom}, {r.left, r.bottom}},
                                           {{r.left, r.bottom}, {r.left, r.top}}};
        EXPECT_EQ(std::vector<Linie>(linien.begin(), linien.begin() + 4), rahmen);
        for (const Linie& l : rahmen) EXPECT_TRUE(HatLinie(l, kurvenStift)) << l;

        std::vector<int> X;
        std::vector<int> Y;
        for (int i = 0; i < f.xTicks; ++i) X.push_back(r.left + i * f.xAbstand);
        for (int j = 0; j < f.yTicks; ++j) Y.push_back(r.top - j * f.yAbstand);
        EXPECT_EQ(X.back(), r.right);
        EXPECT_EQ(Y.back(), r.bottom);

        for (std::size_t i = 0; i < X.size(); ++i) {
            EXPECT_TRUE(HatLinie({{X[i], r.bottom}, {X[i], r.bottom - 160}}, kurvenStift)) << "x tick " << i;
            const std::string text = std::to_string(10 * i);
            const RecordingDc::Call* c = Finde(text);
            if (c == nullptr) continue;
            EXPECT_EQ(c->points[0], (CPoint{X[i], r.bottom - 460})) << text;
            EXPECT_EQ(c->align, TA_BASELINE | TA_CENTER) << text;
            EXPECT_EQ(c->logFont.escapement, 0) << text;
        }
        // The vertical texts: the largest number at the top. Their numbers repeat horizontal
        // ones, so they are looked up by position.
        for (std::size_t j = 0; j < Y.size(); ++j) {
            EXPECT_TRUE(HatLinie({{r.left, Y[j]}, {r.left - 160, Y[j]}}, kurvenStift)) << "y tick " << j;
            const std::string text = std::to_string(f.yTextSchritt * static_cast<int>(Y.size() - 1 - j));
            const CPoint an{r.left - 160, Y[j] - 100};
            const auto t = Texte();
            const auto it = std::find_if(t.begin(), t.end(), [&](const Text& x) { return x.at == an; });
            ASSERT_NE(it, t.end()) << "y text " << j;
            EXPECT_EQ(it->text, text);
        }

        std::vector<Linie> raster;
        for (std::size_t i = 1; i + 1 < X.size(); ++i) raster.push_back({{X[i], Y.front()}, {X[i], Y.back()}});
        for (std::size_t j = 1; j + 1 < Y.size(); ++j) raster.push_back({{X.front(), Y[j]}, {X.back(), Y[j]}});
        EXPECT_EQ(LinienMit(punktStift), raster);

        for (const Text& t : f.titel) {
            const RecordingDc::Call* c = Finde(t.text);
            if (c == nullptr) continue;
            EXPECT_EQ((Text{c->text, c->points[0], c->align, c->logFont.escapement}), t);
        }
        ExpectOnPage();
    }
}

// Ticks stand at whole steps of the rectangle's size divided by their intervals: a size that does
// not divide leaves the last tick and the grid short of the edge, while values still span it.
TEST_F(EmpfehlungenTest, TicksOfAnUnevenPlotFallShortOfTheEdgeWhileLinesReachIt)
{
    const CRect r{1000, 12010, 11007, 2000};
    const std::vector<RecordingDc::Segment> inhalt = Inhalt(DrawBindemittelDiagramm, "||100|", r);
    EXPECT_TRUE(HatLinie({{11000, 2000}, {11000, 1840}}, kurvenStift));
    EXPECT_FALSE(HatLinie({{11007, 2000}, {11007, 1840}}, kurvenStift));
    EXPECT_TRUE(HatLinie({{1000, 2010}, {840, 2010}}, kurvenStift));
    EXPECT_TRUE(HatLinie({{1000, 11510}, {11000, 11510}}, punktStift));
    EXPECT_EQ(Mit(inhalt, kurvenStift), (std::vector<Linie>{{{1000, 2000}, {11007, 12010}}}));
}

TEST_F(EmpfehlungenTest, HorizontalTickTextsAreSharesUnlessRaw)
{
    struct Fall {
        bool prozent;
        bool roh;
        const char* zehn; // the text of the tick at 10
    };
    const Fall faelle[] = {
        {false, false, "10"},
        {true, true, "10"},
        {true, false, "1000.0"},
    };
    for (const AchsenFall& a : AchsenFaelle()) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(testing::Message() << a.name << ", percent " << f.prozent << ", raw " << f.roh);
            const AnteilProzent prozent(f.prozent);
            dc = RecordingDc();
            Zeichne(dc, a.zeichner, "", a.rect, f.roh);
            const CPoint an{a.rect.left + a.xAbstand, a.rect.bottom - 460};
            const auto t = Texte();
            const auto it = std::find_if(t.begin(), t.end(), [&](const Text& x) { return x.at == an; });
            ASSERT_NE(it, t.end());
            EXPECT_EQ(it->text, f.zehn);
            // The vertical texts are never shares.
            const CPoint oben{a.rect.left - 160, a.rect.top - 100};
            const auto v = std::find_if(t.begin(), t.end(), [&](const Text& x) { return x.at == oben; });
            ASSERT_NE(v, t.end());
            EXPECT_EQ(v->text, std::to_string(a.yTextSchritt * (a.yTicks - 1)));
        }
    }
}

// ---- Binder quantity lines ----

TEST_F(EmpfehlungenTest, BinderLinesRunFromTheOriginAndStopAtTheWindow)
{
    struct Fall {
        const char* daten;
        std::vector<Linie> durchgezogen; // field 2, curve pen
        std::vector<Linie> punktiert;    // field 3, dotted pen
    };
    const CPoint o{1000, 2000};
    const Fall faelle[] = {
        {"||50|25", {{o, {11000, 7000}}}, {{o, {11000, 4500}}}},
        // 150 kg at 100 cm reaches the upper edge at 66.7 cm.
        {"||150|", {{o, {7666, 12000}}}, {}},
        {"||150|0", {{o, {7666, 12000}}}, {}},
        {"||0|80", {}, {{o, {11000, 10000}}}},
        {"||200 kg|100 kg", {{o, {6000, 12000}}}, {{o, {11000, 12000}}}},
        // Below the threshold nothing was entered; just above it a line is drawn.
        {"||0.000001|-0.000009", {}, {}},
        {"||0.00002|", {{o, {11000, 2000}}}, {}},
        {"", {}, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.daten);
        dc = RecordingDc();
        const std::vector<RecordingDc::Segment> inhalt = Inhalt(DrawBindemittelDiagramm, f.daten, kBindemittelRect);
        EXPECT_EQ(Mit(inhalt, kurvenStift), f.durchgezogen);
        EXPECT_EQ(Mit(inhalt, punktStift), f.punktiert);
        EXPECT_EQ(inhalt.size(), f.durchgezogen.size() + f.punktiert.size());
    }
}

// ---- Soil replacement curves and sample ----

// One curve per target value, lines from the tenth clipped piece on: with one point per MN/m² the
// first drawn piece runs from e = 9 to e = 10, and the label stands 100 units left of and below
// its start. The curve of 100 starts at 98.5 cm (e = 0) and ends at 0.36 cm (e = 99); the one of
// 30 starts at 43.4 cm; the one of 150 leaves the window at e = 120.
TEST_F(EmpfehlungenTest, SoilReplacementDrawsSevenLabelledCurves)
{
    struct Kurve {
        const char* soll;
        Linie erstes; // the first drawn piece
        CPoint ende;  // the end of the last one
    };
    const Kurve erwartet[] = {
        {"30", {{1900, 4892}, {2000, 4739}}, {3900, 2118}},
        {"45", {{1900, 6575}, {2000, 6422}}, {5400, 2094}},
        {"60", {{1900, 7969}, {2000, 7817}}, {6900, 2072}},
        {"80", {{1900, 9421}, {2000, 9271}}, {8900, 2049}},
        {"100", {{1900, 10465}, {2000, 10317}}, {10900, 2036}},
        {"120", {{1900, 11160}, {2000, 11015}}, {12900, 2036}},
        {"150", {{1900, 11685}, {2000, 11545}}, {13000, 2414}},
    };

    Zeichne(dc, DrawBodenaustauschDiagramm, "", kBodenaustauschRect);
    // The curves follow the grid: split the lines after the last dotted one where a piece does not
    // start at the end of the one before.
    const std::vector<RecordingDc::Segment> s = dc.Lines();
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].pen == punktStift.GetLogPen()) start = i + 1;
    }
    std::vector<std::vector<Linie>> kurven;
    for (std::size_t i = start; i < s.size(); ++i) {
        EXPECT_EQ(s[i].pen, kurvenStift.GetLogPen());
        if (kurven.empty() || kurven.back().back().to != s[i].from) kurven.emplace_back();
        kurven.back().push_back({s[i].from, s[i].to});
    }
    ASSERT_EQ(kurven.size(), std::size(erwartet));

    std::vector<Text> beschriftung;
    for (const Text& t : Texte()) {
        if (t.at.x == 1800) beschriftung.push_back(t);
    }
    ASSERT_EQ(beschriftung.size(), std::size(erwartet));

    for (std::size_t k = 0; k < kurven.size(); ++k) {
        const Kurve& e = erwartet[k];
        SCOPED_TRACE(e.soll);
        EXPECT_EQ(kurven[k].front(), e.erstes);
        EXPECT_EQ(kurven[k].back().to, e.ende);
        for (const Linie& l : kurven[k]) {
            // Falling, inside the window.
            EXPECT_LE(l.to.y, l.from.y) << l;
            EXPECT_TRUE(1000 <= l.from.x && l.to.x <= 13000 && 2000 <= l.to.y && l.from.y <= 13000) << l;
        }
        EXPECT_EQ(beschriftung[k].text, e.soll);
        EXPECT_EQ(beschriftung[k].at, (CPoint{e.erstes.from.x - 100, e.erstes.from.y - 100}));
        const std::vector<RecordingDc::Call> aufrufe = dc.TextOuts();
        const auto c = std::find_if(aufrufe.begin(), aufrufe.end(), [&](const RecordingDc::Call& call) {
            return call.text == e.soll && call.points[0].x == 1800;
        });
        ASSERT_NE(c, aufrufe.end());
        EXPECT_EQ(c->align, TA_BASELINE | TA_RIGHT);
        EXPECT_EQ(c->logFont.escapement, 0);
    }
}

TEST_F(EmpfehlungenTest, SampleGetsACrossAndReadingLinesOnlyInsideTheWindow)
{
    struct Fall {
        const char* daten;
        bool kreuz;
        CPoint punkt;
    };
    const Fall faelle[] = {
        {"||50|40", true, {6000, 6000}},
        {"||119.5|40", true, {12950, 6000}},
        {"||50|110", true, {6000, 13000}},
        {"||0.5|0.5", true, {1050, 2050}},
        // On the left or right edge, above the window, left of it, not entered.
        {"||0|40", false, {}},
        {"||120|40", false, {}},
        {"||130|40", false, {}},
        {"||50|110.5", false, {}},
        {"||-10|40", false, {}},
        {"||50|-5", false, {}},
        {"||50|0", false, {}},
        {"||0.00005|40", false, {}},
        {"||50|", false, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.daten);
        dc = RecordingDc();
        const std::vector<RecordingDc::Segment> inhalt = Inhalt(DrawBodenaustauschDiagramm, f.daten,
                                                                kBodenaustauschRect);
        std::vector<Linie> erwartet;
        if (f.kreuz) {
            const CPoint p = f.punkt;
            erwartet = {
                {{p.x - 55, p.y + 55}, {p.x + 55, p.y - 55}},
                {{p.x + 55, p.y + 55}, {p.x - 55, p.y - 55}},
                {{920, p.y}, p},
                {p, {p.x, 1880}},
            };
        }
        EXPECT_EQ(Mit(inhalt, kurvenStift), erwartet);
        EXPECT_EQ(inhalt.size(), erwartet.size());
    }
}

// ---- Damaged values and rectangles ----

TEST_F(EmpfehlungenTest, DamagedValuesDrawFrameAndTextsAndNothingUnsafe)
{
    struct Fall {
        const char* daten;
        bool inhalt; // whether anything beyond the empty diagram may be drawn
    };
    const Fall faelle[] = {
        {"||nan|nan", false},
        {"||1e999|1e999", false},
        {"||-1e999|1e999", false},
        {"||inf|-inf", false},
        // The finite value of the two may draw its binder line; no sample point is drawn.
        {"||nan|40", true},
        {"||40|nan", true},
        {"||1e999|40", true},
        {"||40|1e999", true},
        // Huge or negative finite values may draw, but only inside the window.
        {"||1e300|-1e300", true},
        {"||-50|-1e-300", true},
    };
    for (const AchsenFall& a : AchsenFaelle()) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(testing::Message() << a.name << ", " << f.daten);
            dc = RecordingDc();
            const std::vector<RecordingDc::Segment> inhalt = Inhalt(a.zeichner, f.daten, a.rect);
            if (!f.inhalt) {
                EXPECT_TRUE(inhalt.empty());
            }
            for (const RecordingDc::Segment& s : inhalt) {
                for (const CPoint& p : {s.from, s.to}) {
                    EXPECT_TRUE(a.rect.left <= p.x && p.x <= a.rect.right && a.rect.bottom <= p.y &&
                                p.y <= a.rect.top)
                        << p.x << ", " << p.y;
                }
            }
            for (const Text& t : a.titel) EXPECT_NE(dc.FindText(t.text), nullptr) << t.text;
            ExpectOnPage();
        }
    }
}

TEST_F(EmpfehlungenTest, DegenerateRectanglesDrawSafelyAndOffPageOnesNotAtAll)
{
    struct Fall {
        const char* name;
        CRect rect;
        bool gezeichnet;
    };
    const Fall faelle[] = {
        {"no width", {5000, 9000, 5000, 2000}, true},
        {"no height", {1000, 5000, 9000, 5000}, true},
        {"a point", {5000, 5000, 5000, 5000}, true},
        {"upside down", {1000, 2000, 11000, 12000}, true},
        {"off the page", {0, 2000000000, 100, 0}, false},
        {"far left", {-2000000000, 9000, 1000, 2000}, false},
    };
    for (const AchsenFall& a : AchsenFaelle()) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(testing::Message() << a.name << ", " << f.name);
            dc = RecordingDc();
            Zeichne(dc, a.zeichner, "||50|40", f.rect);
            ExpectOnPage();
            if (!f.gezeichnet) {
                EXPECT_TRUE(dc.Calls().empty());
                continue;
            }
            for (const Text& t : a.titel) EXPECT_NE(dc.FindText(t.text), nullptr) << t.text;
            const std::vector<Linie> l = Linien();
            ASSERT_GE(l.size(), 4u);
            EXPECT_EQ(l[0], (Linie{{f.rect.left, f.rect.top}, {f.rect.right, f.rect.top}}));
        }
    }
    // No device context: nothing to draw on, and no crash.
    DrawBindemittelDiagramm(nullptr, kBindemittelRect, "||50|40", texte, kurvenStift, punktStift, schrift,
                            hochSchrift, true);
    DrawBodenaustauschDiagramm(nullptr, kBodenaustauschRect, "||50|40", texte, kurvenStift, punktStift, schrift,
                               hochSchrift, true);
}

} // namespace
