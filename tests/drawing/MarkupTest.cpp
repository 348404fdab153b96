#include "drawing/DruckRaster.h"

#include "platform/gdi/RecordingDc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One TextOut: its text, where it stands relative to a reference point, and its font.
struct Glyph {
    std::string text;
    int dx;
    int dy;
    char font; // 'N' normal, 'S' symbol, 'B' the font selected before
};

struct MarkupCase {
    int code;
    const char* text;
    std::vector<Glyph> glyphs; // relative to the device point of the grid point
};

// Fonts of the fixed test metric: normal 150 per character, symbol 167, the caller's font 262.
class Markup : public ::testing::Test {
protected:
    Markup()
    {
        normal.CreateFont(300, 0, 0, 0, FW_NORMAL, false, false, false, "Tahoma");
        symbol.CreateFont(335, 0, 1, 1, FW_NORMAL, false, false, false, "Symbol");
        before.CreateFont(525, 0, 0, 0, FW_BOLD, false, false, false, "Tahoma");
        grid.Init(2500, -1620, 16800, 26000, 30, 67);
        grid.SetDC(&dc);
        grid.SetFonts(&normal, &symbol, 50);
        dc.SelectObject(before);
    }

    char FontOf(const CFont& font) const
    {
        if (font == normal) return 'N';
        if (font == symbol) return 'S';
        if (font == before) return 'B';
        return '?';
    }

    void ExpectGlyphs(CPoint origin, const std::vector<Glyph>& expected, unsigned align)
    {
        const auto texts = dc.TextOuts();
        ASSERT_EQ(texts.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "glyph " << i << " '" << expected[i].text << "'");
            EXPECT_EQ(texts[i].text, expected[i].text);
            EXPECT_EQ(texts[i].points[0], (CPoint{origin.x + expected[i].dx, origin.y + expected[i].dy}));
            EXPECT_EQ(FontOf(texts[i].font), expected[i].font);
            EXPECT_EQ(texts[i].align, align);
        }
    }

    // Each case drawn at grid point (10, 20) over an alignment that the drawing must replace.
    void RunCases(const std::vector<MarkupCase>& cases)
    {
        const CPoint p = grid.GetDevicePoint(10, 20);
        for (const MarkupCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "code " << c.code << " \"" << c.text << "\"");
            dc.Clear();
            dc.SetTextAlign(TA_RIGHT | TA_TOP);
            grid.DrawTextAt(c.code, 10, 20, c.text);
            ExpectGlyphs(p, c.glyphs, TA_BOTTOM);
            EXPECT_EQ(dc.GetCurrentFont(), before); // the caller's font again
            EXPECT_EQ(dc.GetTextAlign(), TA_BOTTOM);
        }
    }

    RecordingDc dc;
    CDruckRaster grid;
    CFont normal;
    CFont symbol;
    CFont before;
};

TEST_F(Markup, GridLabelsDrawRunsOfOneStyle)
{
    const std::vector<MarkupCase> cases = {
        // Base line 50 above the point (22) or below it (21); a subscript moves 25 right, 50 down.
        {22, "S<t>r", {{"S", 100, 50, 'N'}, {"r", 275, 0, 'N'}}},
        {21, "S<t>r", {{"S", 100, -50, 'N'}, {"r", 275, -100, 'N'}}},
        // Rho in the symbol font, then the subscript Pr in the normal font.
        {22, "<fs>r<fn><t>Pr", {{"r", 100, 50, 'S'}, {"Pr", 292, 0, 'N'}}},
        // A superscript rises by 50; "<n>" returns without moving the pen.
        {22, "m<h>2<n>x", {{"m", 100, 50, 'N'}, {"2", 275, 100, 'N'}, {"x", 425, 50, 'N'}}},
        // Right-aligned by estimate: six characters, the tag counting two, 47 each.
        {32, "w<t>opt", {{"w", -182, 50, 'N'}, {"opt", -7, 0, 'N'}}},
        // Centred on the measured width 167 + 300 (the 25 of the subscript not counted).
        {33, "<fs>r<fn><t>Pr", {{"r", -233, 50, 'S'}, {"Pr", -41, 0, 'N'}}},
        {33, "abc", {{"abc", -225, 50, 'N'}}},
        // Characters, not bytes: each counts once for the estimate.
        {22, "\u03C1" "1", {{"\u03C1" "1", 100, 50, 'N'}}},
        // Every tag ends a run, also one that changes nothing.
        {22, "ab<n>cd<fn>e", {{"ab", 100, 50, 'N'}, {"cd", 400, 50, 'N'}, {"e", 700, 50, 'N'}}},
        {32, "\u00E4<t>b", {{"\u00E4", -88, 50, 'N'}, {"b", 87, 0, 'N'}}},
        // An empty text draws nothing.
        {22, "", {}},
    };
    RunCases(cases);
}

TEST_F(Markup, TextThatIsNoMarkupIsDrawnAsItStands)
{
    const std::vector<MarkupCase> cases = {
        {22, "a<=b", {{"a<=b", 100, 50, 'N'}}},
        {22, "x>=5", {{"x>=5", 100, 50, 'N'}}},
        {22, "a<b", {{"a<b", 100, 50, 'N'}}},
        {22, "<f>", {{"<f>", 100, 50, 'N'}}},
        // Underscores of stored values are drawn and swallow nothing.
        {22, "a_b", {{"a_b", 100, 50, 'N'}}},
        {22, "x_t", {{"x_t", 100, 50, 'N'}}},
        {22, "_<t>1", {{"_", 100, 50, 'N'}, {"1", 275, 0, 'N'}}},
        // A lone '<' or '_' at the end.
        {22, "a<", {{"a<", 100, 50, 'N'}}},
        {22, "a_", {{"a_", 100, 50, 'N'}}},
        // The estimate counts them as characters; the centring measures them.
        {32, "a_b", {{"a_b", -41, 50, 'N'}}},
        {33, "a<=b", {{"a<=b", -300, 50, 'N'}}},
        {33, "<fs", {{"<fs", -225, 50, 'N'}}},
    };
    RunCases(cases);
}

TEST_F(Markup, WithoutFontsTheCurrentFontDraws)
{
    grid.Init(2500, -1620, 16800, 26000, 30, 67); // no mark-up fonts, rise and drop 0
    const CPoint p = grid.GetDevicePoint(0, 0);
    EXPECT_EQ(grid.DrawMarkupText(22, 0, 0, "a<fs><t>b"), 1);
    ExpectGlyphs(p, {{"a", 100, 50, 'B'}, {"b", 387, 50, 'B'}}, TA_BOTTOM);
    EXPECT_EQ(dc.GetCurrentFont(), before);
}

// A device that kerns "AV" measures that pair narrower than its letters: a run stops before the
// letter it would misplace, and every letter stays where the widths of those before it put it.
class KerningDc : public RecordingDc {
public:
    CSize GetTextExtent(std::string_view text) const override
    {
        CSize size = RecordingDc::GetTextExtent(text);
        for (std::size_t p = text.find("AV"); p != std::string_view::npos; p = text.find("AV", p + 1)) size.cx -= 20;
        return size;
    }
};

TEST_F(Markup, RunsStopWhereWidthsDoNotAdd)
{
    KerningDc kerning;
    kerning.SelectObject(before);
    grid.SetDC(&kerning);
    const CPoint p = grid.GetDevicePoint(10, 20);
    const std::vector<MarkupCase> cases = {
        {22, "WAVE", {{"WA", 100, 50, 'N'}, {"VE", 400, 50, 'N'}}},
        {22, "AVAV<t>AV", {{"A", 100, 50, 'N'}, {"VA", 250, 50, 'N'}, {"V", 550, 50, 'N'}, {"A", 725, 0, 'N'},
                           {"V", 875, 0, 'N'}}},
        {22, "VA", {{"VA", 100, 50, 'N'}}},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.text);
        kerning.Clear();
        grid.DrawTextAt(c.code, 10, 20, c.text);
        const auto texts = kerning.TextOuts();
        ASSERT_EQ(texts.size(), c.glyphs.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.glyphs[i].text);
            EXPECT_EQ(texts[i].points[0], (CPoint{p.x + c.glyphs[i].dx, p.y + c.glyphs[i].dy}));
            EXPECT_EQ(FontOf(texts[i].font), c.glyphs[i].font);
        }
    }
}

TEST_F(Markup, MeasuredWidth)
{
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"<fs>r<fn>", 167},
        {"<fs>r<fn><t>Pr", 467},
        {"<fs>ab<fn>c", 484},
        {"m<h>2<n>", 2 * 262}, // no shifts counted
        {"a<fs>r", 262 + 167}, // text before a font tag is in the caller's font
        {"\u03C1<t>x", 2 * 262},
        {"", 0},
        // A '<' that starts no tag is measured as text; measuring always comes to an end.
        {"<", 262},
        {"a<=b", 4 * 262},
        {"a<b", 3 * 262},
        {"<x>", 3 * 262},
        {"<<fs>r", 262 + 167},
        {"<fs", 3 * 262},   // no closing '>': text, and the font stays
        {"<fn<", 4 * 262},
        {"a_b", 3 * 262},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetMarkupTextWidth(&dc, c.text, &normal, &symbol), c.width);
        EXPECT_EQ(dc.GetCurrentFont(), before);
    }
    EXPECT_EQ(GetMarkupTextWidth(&dc, "<fs>r<fn>s", nullptr, nullptr), 2 * 262);
    EXPECT_TRUE(dc.Calls().empty()); // measuring draws nothing
}

// The results summary's header cells.
class FormelText : public Markup {
protected:
    FormelText() : formel{&normal, &symbol, 50, 50} { dc.SetTextAlign(TA_RIGHT | TA_BASELINE); }

    CFormelText formel;
    // Middle at x 2000; base line 1500 + 300 / 4 (a quarter of the normal font's "X").
    const CRect cell{1000, 2000, 3000, 1500};
};

TEST_F(FormelText, DrawsRunsWithFixedShifts)
{
    // Width 5 × 150 + 167 = 917, so the text starts 458 left of the middle.
    formel.Draw(&dc, cell, 6, "a<h>2<n>b<t>c<fs>r<fn>d");
    const CPoint base{2000, 1575};
    ExpectGlyphs(base,
                 {
                     {"a", -458, 0, 'N'},
                     {"2", -308, 60, 'N'},  // superscript 60 up
                     {"b", -158, 0, 'N'},
                     {"c", -8, -60, 'N'},   // subscript 60 down
                     {"r", 142, -20, 'S'},  // symbol 40 up, still subscript
                     {"d", 309, -60, 'N'},
                 },
                 TA_UPDATECP | TA_BOTTOM);
    // Each run is drawn from the current position, which was moved there.
    const auto texts = dc.TextOuts();
    for (const auto& t : texts)
        EXPECT_EQ(t.position, t.points[0]);
    EXPECT_EQ(dc.GetTextAlign(), TA_RIGHT | TA_BASELINE);
    EXPECT_EQ(dc.GetCurrentFont(), before);
}

TEST_F(FormelText, CentresOnlyWithBothFlagBits)
{
    struct Case {
        unsigned flags;
        int start;
    };
    const Case cases[] = {{6, 1775}, {7, 1775}, {14, 1775}, {0, 2000}, {2, 2000}, {4, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        dc.Clear();
        formel.Draw(&dc, cell, c.flags, "abc");
        ASSERT_EQ(dc.TextOuts().size(), 1u); // one run
        EXPECT_EQ(dc.TextOuts()[0].points[0], (CPoint{c.start, 1575}));
    }
}

TEST_F(FormelText, TextThatIsNoTagIsDrawn)
{
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"a<=b", {"a<=b"}},
        {"x<y", {"x<y"}},
        {"a<", {"a<"}},
        {"Ton_1<t>x", {"Ton_1", "x"}},
        {"<b>c", {"c"}}, // a tag the cells do not know draws nothing
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dc.Clear();
        formel.Draw(&dc, cell, 6, c.text);
        EXPECT_EQ(dc.Texts(), c.runs);
        EXPECT_EQ(dc.GetTextAlign(), TA_RIGHT | TA_BASELINE);
        EXPECT_EQ(dc.GetCurrentFont(), before);
    }
}

} // namespace
