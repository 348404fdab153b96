/*
 * Checks RecordingDc, a CDC that draws nothing and records drawing calls together with the font,
 * pen, brush, alignment, colours and position in force, for tests to read back through Calls,
 * CallsOf, TextOuts, Lines and Texts. Text is measured from the selected font's height alone, half
 * the height per character, with y growing upwards. The cases trace text extents and cells, the
 * current position, and DrawText wrapping and placement. They also trace which objects and calls
 * change the recorded state, SaveDC and RestoreDC levels, and the checks on bitmap headers.
 */
#include "platform/gdi/RecordingDc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Kind = RecordingDc::Kind;

// Sets only the height and the face; width and angles stay 0, weight is normal, and italic,
// underline and strike-out are off.
CFont Font(int height, const char* face = "Tahoma")
{
    CFont font;
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, false, false, false, face);
    return font;
}

TEST(RecordingDc, TextMetricCountsCharactersNotBytes)
{
    struct Case {
        int fontHeight; // 0: no font selected
        const char* text;
        CSize expected;
    };
    // A character is half the font height wide, rounded down: 335 gives 167, so "ab" is 334, and
    // -400 gives 200 each. "\xE2\x82" is two bytes of a cut-off sequence, so two characters of
    // 150, 300 wide.
    const Case cases[] = {
        {0, "abc", {450, 300}},           // default face, 300 high
        {300, "", {0, 300}},              // the empty text still has a height
        {335, "ab", {334, 335}},          // 167 per character
        {-400, "ab", {400, 400}},         // negative heights count by their size
        {300, "\u00E4\u20AC\u03C1", {450, 300}}, // three characters of two and three bytes
        {300, "\xFF" "a", {300, 300}},    // a malformed byte counts as one character
        {300, "\xE2\x82", {300, 300}},    // a cut-off sequence: one per byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingDc dc;
        if (c.fontHeight != 0) dc.SelectObject(Font(c.fontHeight));
        EXPECT_EQ(dc.GetTextExtent(c.text), c.expected);
    }
}

TEST(RecordingDc, TextCellFollowsTheAlignmentWithYUp)
{
    struct Case {
        unsigned align;
        CRect box; // left, top (larger y), right, bottom
    };
    // "ab" in a 300 font: 300 wide, 300 high, base line 60 above the bottom.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, {1000, 2000, 1300, 1700}},
        {TA_LEFT | TA_BOTTOM, {1000, 2300, 1300, 2000}},
        {TA_CENTER | TA_TOP, {850, 2000, 1150, 1700}},
        {TA_CENTER | TA_BOTTOM, {850, 2300, 1150, 2000}},
        {TA_RIGHT | TA_TOP, {700, 2000, 1000, 1700}},
        {TA_RIGHT | TA_BASELINE, {700, 2240, 1000, 1940}},
    };
    // The cell is 300 by 300 at the point (1000, 2000): TA_TOP puts its top there and its bottom
    // 300 lower at 1700, and TA_BOTTOM lifts it to 2000–2300. TA_CENTER starts it 150 to the left
    // at 850, TA_RIGHT 300 to the left at 700, and TA_BASELINE puts its bottom 60 under the point,
    // 1940 to 2240.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        RecordingDc dc;
        dc.SelectObject(Font(300));
        dc.SetTextAlign(c.align);
        dc.TextOut(1000, 2000, "ab");
        ASSERT_EQ(dc.TextOuts().size(), 1u);
        EXPECT_EQ(dc.TextOuts()[0].box, c.box);
        EXPECT_EQ(dc.TextOuts()[0].points[0], (CPoint{1000, 2000}));
        EXPECT_EQ(dc.TextOuts()[0].align, c.align);
    }
}

TEST(RecordingDc, UpdateCurrentPositionUsesAndAdvancesThePosition)
{
    struct Case {
        unsigned align;
        int xAfter;
    };
    // After "ab" (300 wide) drawn from x 100, TA_LEFT leaves the position at the text's right end,
    // 400, and TA_RIGHT at its left end, -200. TA_CENTER keeps 100, on which the text is centred.
    // Without TA_UPDATECP the given (999, 999) is the reference point, and the position stays
    // where MoveTo put it.
    const Case cases[] = {
        {TA_UPDATECP | TA_LEFT | TA_BOTTOM, 400},
        {TA_UPDATECP | TA_RIGHT | TA_BOTTOM, -200},
        {TA_UPDATECP | TA_CENTER | TA_BOTTOM, 100},
        {TA_LEFT | TA_BOTTOM, 100}, // without update-current-position nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        RecordingDc dc;
        dc.SelectObject(Font(300));
        dc.MoveTo(100, 50);
        dc.SetTextAlign(c.align);
        dc.TextOut(999, 999, "ab");
        ASSERT_EQ(dc.TextOuts().size(), 1u);
        const CPoint expectedRef = (c.align & TA_UPDATECP) ? CPoint{100, 50} : CPoint{999, 999};
        EXPECT_EQ(dc.TextOuts()[0].points[0], expectedRef);
        EXPECT_EQ(dc.GetCurrentPosition(), (CPoint{c.xAfter, 50}));
    }
}

TEST(RecordingDc, DrawTextCalcRectMeasuresWrappedLinesAndDrawsNothing)
{
    RecordingDc dc;
    dc.SelectObject(Font(300)); // 150 per character
    struct Case {
        const char* text;
        unsigned format;
        int right;
        int bottom;
    };
    // The rectangle is 800 wide and 1000 high, 150 per character: "aa bb" (750) fits one line,
    // "cc" takes a second, and "dddddd" (900) a third, which widens the right edge to 900. Three
    // lines of 300 put the bottom at 100. The right edge also shrinks to the widest line, 750 for
    // "aa bb"; on a single line all 15 characters make 2250.
    const Case cases[] = {
        // "aa bb" fits 800; "cc" goes on; the long word stands alone and widens the rectangle.
        {"aa bb cc dddddd", DT_WORDBREAK, 900, 100},
        {"aa bb", DT_WORDBREAK, 750, 700},
        {"aa bb cc dddddd", DT_SINGLELINE, 2250, 700},
        {"ab\r\ncd\nef", 0, 300, 100},               // line ends break without word wrap
        {"ab\r\ncd", DT_SINGLELINE, 600, 700},       // ... but not on a single line, where they have no width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CRect rect{0, 1000, 800, 0};
        const int height = dc.DrawText(c.text, rect, c.format | DT_CALCRECT);
        EXPECT_EQ(rect.right, c.right);
        EXPECT_EQ(rect.bottom, c.bottom);
        // DrawText returns the height used: the top, 1000, minus the new bottom.
        EXPECT_EQ(height, 1000 - c.bottom);
    }
    // DT_CALCRECT records nothing.
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(RecordingDc, DrawTextPlacesEachLine)
{
    RecordingDc dc;
    dc.SelectObject(Font(300));
    CRect rect{0, 1000, 800, 0};
    EXPECT_EQ(dc.DrawText("aa bb cc dddddd", rect, DT_WORDBREAK | DT_CENTER), 900);
    // Single-line "abc" is 450 wide and 300 high. Centred, it starts at (800 - 450) / 2 = 175 with
    // its top at 1000 - (1000 - 300) / 2 = 650. The call returns 300.
    EXPECT_EQ(dc.DrawText("abc", rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER), 300);
    // Right and bottom: the left edge is at 800 - 450 = 350, and the top 300 above the bottom edge
    // at 0.
    dc.DrawText("abc", rect, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);

    const auto calls = dc.CallsOf(Kind::DrawText);
    ASSERT_EQ(calls.size(), 3u);
    ASSERT_EQ(calls[0].lines.size(), 3u);
    EXPECT_EQ(calls[0].lines[0].text, "aa bb");
    EXPECT_EQ(calls[0].lines[0].topLeft, (CPoint{25, 1000}));
    EXPECT_EQ(calls[0].lines[1].text, "cc");
    EXPECT_EQ(calls[0].lines[1].topLeft, (CPoint{250, 700}));
    EXPECT_EQ(calls[0].lines[2].topLeft, (CPoint{-50, 400})); // wider than the rectangle
    EXPECT_EQ(calls[0].box, (CRect{-50, 1000, 850, 100}));
    // Without DT_CALCRECT the rectangle passed in is recorded unchanged.
    EXPECT_EQ(calls[0].rect, rect);

    EXPECT_EQ(calls[1].lines[0].topLeft, (CPoint{175, 650})); // centred both ways
    EXPECT_EQ(calls[2].lines[0].topLeft, (CPoint{350, 300})); // on the bottom, right-aligned
    EXPECT_EQ(dc.Texts(), (std::vector<std::string>{"aa bb cc dddddd", "abc", "abc"}));
}

TEST(RecordingDc, RecordsTheStateOfEachPrimitive)
{
    RecordingDc dc;
    const CPen thick(PS_SOLID, 20, RGB(0, 0, 0));
    const CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
    const CBrush grey(RGB(200, 200, 200));
    dc.SelectObject(thick);
    dc.MoveTo(0, 0);
    dc.LineTo(100, 0);
    dc.SelectObject(dotted);
    // LineTo continues from the end of the previous line, (100, 0), and uses the pen selected now.
    dc.LineTo(100, -100);
    dc.FillRect({0, 0, 10, -10}, grey); // the brush passed, not the selected one
    // No brush was selected, so the rectangle records the default brush.
    dc.Rectangle(0, 0, 10, -10);
    const CPoint triangle[] = {{0, 0}, {10, 0}, {5, 5}};
    dc.Polygon(triangle, 3);
    EXPECT_FALSE(dc.Polygon(triangle, 1));

    const auto lines = dc.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, (CPoint{0, 0}));
    EXPECT_EQ(lines[0].to, (CPoint{100, 0}));
    EXPECT_EQ(lines[0].pen, thick.GetLogPen());
    EXPECT_EQ(lines[1].from, (CPoint{100, 0}));
    EXPECT_EQ(lines[1].pen, dotted.GetLogPen());
    ASSERT_EQ(dc.CallsOf(Kind::FillRect).size(), 1u);
    ASSERT_EQ(dc.CallsOf(Kind::Rectangle).size(), 1u);
    ASSERT_EQ(dc.CallsOf(Kind::Polygon).size(), 1u); // a one-point polygon draws nothing
    EXPECT_EQ(dc.CallsOf(Kind::FillRect)[0].brush, grey);
    EXPECT_EQ(dc.CallsOf(Kind::Rectangle)[0].brush.GetLogBrush().color, RGB(255, 255, 255)); // default white
    EXPECT_EQ(dc.CallsOf(Kind::Polygon)[0].points.size(), 3u);

    dc.Clear();
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_EQ(dc.GetCurrentPen(), dotted); // clearing forgets calls, not state
}

TEST(RecordingDc, EmptyObjectsChangeNothing)
{
    RecordingDc dc;
    const CFont tahoma = Font(300);
    const CPen pen(PS_SOLID, 20, RGB(1, 2, 3));
    dc.SelectObject(tahoma);
    dc.SelectObject(pen);

    // Selecting an object that was never created returns an object that is not created and keeps
    // the selection, so the text and line below still use tahoma and pen.
    EXPECT_FALSE(dc.SelectObject(CFont()).IsCreated());
    EXPECT_FALSE(dc.SelectObject(CPen()).IsCreated());
    EXPECT_FALSE(dc.SelectObject(CBrush()).IsCreated());
    dc.TextOut(0, 0, "x");
    dc.LineTo(1, 1);
    ASSERT_EQ(dc.TextOuts().size(), 1u);
    ASSERT_EQ(dc.Lines().size(), 1u);
    EXPECT_EQ(dc.TextOuts()[0].font, tahoma);
    EXPECT_EQ(dc.Lines()[0].pen, pen.GetLogPen());

    // A font deleted while selected is harmless: the device context keeps its own copy.
    CFont temporary = Font(525);
    dc.SelectObject(temporary);
    temporary.DeleteObject();
    dc.TextOut(0, 0, "y");
    ASSERT_EQ(dc.TextOuts().size(), 2u);
    // The text records the height of the deleted font, 525.
    EXPECT_EQ(dc.TextOuts()[1].logFont.height, 525);
}

TEST(RecordingDc, SaveAndRestoreBringBackTheRecordedState)
{
    RecordingDc dc;
    const CFont small = Font(300);
    const CFont large = Font(525);
    dc.SelectObject(small);
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(10, 20);
    // SaveDC numbers its levels from 1; each level holds the whole state recorded at that moment.
    const int level = dc.SaveDC();
    EXPECT_EQ(level, 1);

    dc.SelectObject(large);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetTextColor(RGB(0, 0, 255));
    dc.SetBkMode(OPAQUE);
    dc.MoveTo(99, 99);
    EXPECT_EQ(dc.SaveDC(), 2);

    // Only two levels exist, so 3 fails; restoring level 1 drops level 2 as well, after which -1
    // finds nothing to restore.
    EXPECT_FALSE(dc.RestoreDC(3));
    EXPECT_TRUE(dc.RestoreDC(level)); // drops level 2 as well
    EXPECT_FALSE(dc.RestoreDC(-1));

    dc.TextOut(0, 0, "x");
    ASSERT_EQ(dc.TextOuts().size(), 1u);
    // Everything set before the first SaveDC is back: font, alignment, text colour, background
    // mode and position.
    const RecordingDc::Call text = dc.TextOuts()[0];
    EXPECT_EQ(text.font, small);
    EXPECT_EQ(text.align, TA_RIGHT | TA_BOTTOM);
    EXPECT_EQ(text.textColor, RGB(255, 0, 0));
    EXPECT_EQ(text.bkMode, TRANSPARENT);
    EXPECT_EQ(text.position, (CPoint{10, 20}));
}

std::vector<std::uint8_t> InfoHeader(int width, int height)
{
    // A 40-byte header in which only the size (40, at offset 0), the width (offset 4) and the
    // height (offset 8) are filled, each four bytes with the low byte first; a negative height
    // goes in as its 32-bit two's complement, so -3 becomes 0xFFFFFFFD.
    std::vector<std::uint8_t> info(40, 0);
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            info[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, 40);
    put(4, static_cast<std::uint32_t>(width));
    put(8, static_cast<std::uint32_t>(height));
    return info;
}

TEST(RecordingDc, BitmapCallsNeedAReadableHeader)
{
    const std::vector<std::uint8_t> bits(64, 0);
    const std::vector<std::uint8_t> upright = InfoHeader(2, 3);
    const std::vector<std::uint8_t> topDown = InfoHeader(2, -3);
    RecordingDc dc;

    // The destination x, y, width and height of 10, 20, 200 and 300 become the rectangle {10, 20,
    // 210, 320}; the call returns the source's 3 scan lines.
    EXPECT_EQ(dc.StretchDIBits(10, 20, 200, 300, 0, 0, 2, 3, {upright.data(), upright.size(), bits.data(), bits.size()},
                               DIB_RGB_COLORS, SRCCOPY),
              3);
    // A negative height, rows from the top down, is accepted and recorded as -3.
    EXPECT_EQ(dc.SetDIBitsToDevice(10, 20, 2, 3, 0, 0, 0, 3, {topDown.data(), topDown.size(), bits.data(), bits.size()},
                                   DIB_RGB_COLORS),
              3);
    // Too short for its header, or no pixels at all: nothing is drawn.
    EXPECT_EQ(dc.StretchDIBits(0, 0, 1, 1, 0, 0, 1, 1, {upright.data(), 20, bits.data(), bits.size()}, DIB_RGB_COLORS,
                               SRCCOPY),
              0);
    EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, 1, 1, 0, 0, 0, 1, {upright.data(), upright.size(), nullptr, 0}, DIB_RGB_COLORS), 0);

    // Only the two calls with a full header and pixel data were recorded.
    ASSERT_EQ(dc.Calls().size(), 2u);
    const RecordingDc::Call& stretch = dc.Calls()[0];
    EXPECT_EQ(stretch.kind, Kind::StretchDIBits);
    EXPECT_EQ(stretch.rect, (CRect{10, 20, 210, 320}));
    EXPECT_EQ(stretch.source, (CRect{0, 0, 2, 3}));
    EXPECT_EQ(stretch.bitmapWidth, 2);
    const RecordingDc::Call& direct = dc.Calls()[1];
    EXPECT_EQ(direct.kind, Kind::SetDIBitsToDevice);
    EXPECT_EQ(direct.bitmapHeight, -3);
    EXPECT_EQ(direct.scanLines, 3);
}

} // namespace
