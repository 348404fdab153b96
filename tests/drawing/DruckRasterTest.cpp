#include "drawing/DruckRaster.h"

#include "platform/gdi/RecordingDc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Kind = RecordingDc::Kind;

// The grid of every protocol sheet: origin (2500, -1620), 16800 by 26000, 30 columns, 67 rows.
class SheetGrid : public ::testing::Test {
protected:
    SheetGrid()
    {
        grid.Init(2500, -1620, 16800, 26000, 30, 67);
        grid.SetDC(&dc);
        text.CreateFont(300, 0, 0, 0, FW_NORMAL, false, false, false, "Tahoma"); // 150 per character
        dc.SelectObject(text);
    }

    RecordingDc dc;
    CDruckRaster grid;
    CFont text;
};

TEST_F(SheetGrid, MapsGridPointsTruncatingTowardZero)
{
    struct Case {
        double x, y;
        CPoint device;
    };
    const Case cases[] = {
        {0, 0, {2500, -1620}},
        {30, 67, {19300, -27620}},
        {1, 1, {3060, -2008}},         // 560 across, 26000 / 67 = 388.06 down
        {0.5, 0.5, {2780, -1814}},     // 194.03 is cut to 194
        {20, 20, {13700, -9381}},      // 7761.19 -> 7761
        {-0.45, 68.1, {2248, -28046}}, // left of and below the grid, as the product line uses it
        {-0.001, -0.001, {2500, -1620}}, // toward zero, not down: -0.56 and -0.39 become 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(grid.GetDevicePoint(c.x, c.y), c.device);
        EXPECT_EQ(grid.GetDeviceX(c.x), c.device.x);
        EXPECT_EQ(grid.GetDeviceY(c.y), c.device.y);
    }
}

TEST_F(SheetGrid, SetOriginReplacesTheOffsetsAndInitClearsThem)
{
    grid.SetOrigin(5, 7);
    grid.SetOrigin(1, 1);
    EXPECT_EQ(grid.GetDevicePoint(0, 0), (CPoint{3060, -2008}));
    EXPECT_EQ(grid.GetDevicePoint(-1, -1), (CPoint{2500, -1620}));

    // The offset is added before truncation: 0.001 + 0.001 columns is one cut of 1.12, not two of 0.56.
    grid.SetOrigin(0.001, 0);
    EXPECT_EQ(grid.GetDeviceX(0.001), 2501);

    grid.Init(2500, -1620, 16800, 26000, 30, 67);
    EXPECT_EQ(grid.GetDevicePoint(0, 0), (CPoint{2500, -1620}));
    EXPECT_EQ(grid.GetDC(), &dc); // Init keeps the device context
}

TEST_F(SheetGrid, LinesAndRectanglesGoThroughTheMapping)
{
    grid.DrawLine(0, 0, 30, 67);
    grid.DrawRect(1, 1, 2, 2);

    const auto lines = dc.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].from, (CPoint{2500, -1620}));
    EXPECT_EQ(lines[0].to, (CPoint{19300, -27620}));
    // Outline: (x1, y1) -> (x1, y2) -> (x2, y2) -> (x2, y1) -> (x1, y1).
    const CPoint a = grid.GetDevicePoint(1, 1), b = grid.GetDevicePoint(1, 2), c = grid.GetDevicePoint(2, 2),
                 d = grid.GetDevicePoint(2, 1);
    const std::vector<std::pair<CPoint, CPoint>> outline = {{a, b}, {b, c}, {c, d}, {d, a}};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        EXPECT_EQ(lines[i + 1].from, outline[i].first) << i;
        EXPECT_EQ(lines[i + 1].to, outline[i].second) << i;
    }
    EXPECT_TRUE(dc.CallsOf(Kind::Rectangle).empty()); // nothing is filled
}

TEST_F(SheetGrid, GuideLines)
{
    grid.DrawGrid(2, 1.5, 3, 2);
    const auto lines = dc.Lines();
    ASSERT_EQ(lines.size(), 3u);
    // Inner column edges from row 0 to the last row, then the inner rows across all columns.
    EXPECT_EQ(lines[0].from, grid.GetDevicePoint(3.5, 0));
    EXPECT_EQ(lines[0].to, grid.GetDevicePoint(3.5, 2));
    EXPECT_EQ(lines[1].from, grid.GetDevicePoint(5, 0));
    EXPECT_EQ(lines[2].from, grid.GetDevicePoint(2, 1));
    EXPECT_EQ(lines[2].to, grid.GetDevicePoint(6.5, 1));
}

TEST_F(SheetGrid, RowAndColumnRulesInTheOrderGiven)
{
    grid.SetOrigin(0, 25);
    grid.DrawRowLines(0, 30, {2, 0});
    const double edges[] = {5.8, 17.4};
    grid.DrawColumnLines(edges, 0, 20);
    grid.DrawColumnLines({1}, 3, 4);
    const struct {
        double x1, y1, x2, y2;
    } expected[] = {{0, 2, 30, 2}, {0, 0, 30, 0}, {5.8, 0, 5.8, 20}, {17.4, 0, 17.4, 20}, {1, 3, 1, 4}};
    const auto lines = dc.Lines();
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].from, grid.GetDevicePoint(expected[i].x1, expected[i].y1)) << i;
        EXPECT_EQ(lines[i].to, grid.GetDevicePoint(expected[i].x2, expected[i].y2)) << i;
    }
}

TEST(GridSteps, EachStepIsComputedFromTheFirstNotAddedUp)
{
    // Adding 1.8 up drifts in the last bits, which can move a rule by one device unit.
    const std::vector<double> steps = GridSteps(2, 1.8, 11);
    ASSERT_EQ(steps.size(), 11u);
    for (int j = 0; j < 11; ++j) EXPECT_EQ(steps[static_cast<std::size_t>(j)], 2 + 1.8 * j) << j;
    EXPECT_TRUE(GridSteps(1, 1, 0).empty());
    EXPECT_TRUE(GridSteps(1, 1, -3).empty());
}

TEST_F(SheetGrid, EveryPlacementCode)
{
    struct Case {
        int code;
        unsigned align;
        int dx, dy;
    };
    const Case cases[] = {
        {1, TA_LEFT | TA_TOP, 100, -50},     {2, 0, 0, 0},
        {3, TA_LEFT | TA_BOTTOM, 100, 50},   {4, TA_CENTER | TA_TOP, 0, -50},
        {5, 0, 0, 0},                        {6, TA_CENTER | TA_BOTTOM, 0, 50},
        {7, TA_RIGHT | TA_TOP, -100, -50},   {8, 0, 0, 0},
        {9, TA_RIGHT | TA_BOTTOM, -100, 50},
        // Every unknown code draws left and top exactly at the point.
        {0, 0, 0, 0}, {10, 0, 0, 0}, {13, 0, 0, 0}, {20, 0, 0, 0}, {23, 0, 0, 0},
        {31, 0, 0, 0}, {34, 0, 0, 0}, {99, 0, 0, 0}, {-1, 0, 0, 0},
    };
    const CPoint p = grid.GetDevicePoint(10, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dc.Clear();
        dc.SetTextAlign(TA_BASELINE | TA_UPDATECP); // whatever was set before
        grid.DrawTextAt(c.code, 10, 20, "Wert");
        const auto texts = dc.TextOuts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Wert");
        EXPECT_EQ(texts[0].points[0], (CPoint{p.x + c.dx, p.y + c.dy}));
        EXPECT_EQ(texts[0].align, c.align);
        EXPECT_EQ(texts[0].font, text); // drawn in the current font
        EXPECT_EQ(dc.GetTextAlign(), c.align); // the alignment stays in force
    }
}

TEST_F(SheetGrid, CentredAndColumnTextsUseTheMiddle)
{
    const double edges[] = {2, 5};
    grid.DrawTextCentered(4, 2, 5, 10, "a");
    grid.DrawTextInColumn(4, edges, 10, "b");
    grid.DrawTextInColumn(4, nullptr, 10, "c");
    const auto texts = dc.TextOuts();
    ASSERT_EQ(texts.size(), 2u);
    const CPoint middle = grid.GetDevicePoint(3.5, 10);
    EXPECT_EQ(texts[0].points[0], (CPoint{middle.x, middle.y - 50}));
    EXPECT_EQ(texts[1].points[0], texts[0].points[0]);
}

TEST_F(SheetGrid, DecimalTextPutsTheLastSeparatorOnThePoint)
{
    struct Case {
        const char* text;
        int shift; // device x of the text's start = point - shift
    };
    // 150 per character: the shift is the integral part plus half a separator (75).
    const Case cases[] = {
        {"12.5", 375},
        {"12,5", 375},
        {"12", 375},       // ends half a ',' left of the point
        {"1.5", 225},
        {"-0.25", 375},
        {"1.000,5", 225},  // a '.' wins: the text is aligned on it
        {"1.2.3", 525},    // the last separator
        {"\u00E4.5", 225}, // characters, not bytes
        {"", 75},
    };
    const CPoint p = grid.GetDevicePoint(12, 30);
    for (const Case& c : cases) {
        for (int code : {11, 12}) {
            SCOPED_TRACE(testing::Message() << c.text << " code " << code);
            dc.Clear();
            grid.DrawTextAt(code, 12, 30, c.text);
            const auto texts = dc.TextOuts();
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, c.text); // the text as passed, no separator added
            EXPECT_EQ(texts[0].points[0], (CPoint{p.x - c.shift, code == 11 ? p.y - 50 : p.y + 50}));
            EXPECT_EQ(texts[0].align, code == 11 ? TA_TOP : TA_BOTTOM);
        }
    }
}

TEST_F(SheetGrid, CoordinatesOutsideTheIntRangeAreClamped)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Each product is clamped to an int, then the sum with the origin.
    EXPECT_EQ(grid.GetDevicePoint(1e300, -1e300), (CPoint{INT_MAX, -1620 - INT_MIN}));
    EXPECT_EQ(grid.GetDevicePoint(-inf, inf), (CPoint{INT_MIN + 2500, INT_MIN}));
    EXPECT_EQ(grid.GetDeviceX(3834792), INT_MAX); // the product fits an int, the sum does not

    // Shifts and mark-up steps past the edge stay at the edge.
    grid.SetOrigin(inf, inf);
    for (int code : {1, 3, 9, 11, 12, 21, 22, 32, 33}) {
        SCOPED_TRACE(code);
        dc.Clear();
        grid.DrawTextAt(code, 0, 0, "x<t>y");
        ASSERT_FALSE(dc.TextOuts().empty());
        for (const auto& t : dc.TextOuts()) {
            EXPECT_GT(t.points[0].x, INT_MAX - 1000);
            EXPECT_LT(t.points[0].y, INT_MIN + 1000);
        }
    }
    grid.SetOrigin(-inf, inf);
    dc.Clear();
    grid.DrawTextAt(32, 0, 0, std::string(1000, 'w'));
    ASSERT_FALSE(dc.TextOuts().empty());
    EXPECT_EQ(dc.TextOuts()[0].points[0].x, INT_MIN);

    // A rise that runs over the top.
    grid.SetOrigin(0, -inf);
    grid.SetFonts(&text, &text, INT_MAX);
    dc.Clear();
    grid.DrawTextAt(22, 0, 0, "<h>2");
    ASSERT_FALSE(dc.TextOuts().empty());
    EXPECT_EQ(dc.TextOuts()[0].points[0].y, INT_MAX);

    // A grid without columns or rows.
    CDruckRaster empty;
    empty.Init(100, 200, 16800, 26000, 0, 0);
    EXPECT_EQ(empty.GetDevicePoint(0, 0), (CPoint{100, 200}));
    EXPECT_EQ(empty.GetDevicePoint(1, 1), (CPoint{INT_MAX, 200 - INT_MAX}));
}

TEST_F(SheetGrid, NotANumberDrawsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(grid.GetDevicePoint(nan, nan), (CPoint{2500, -1620}));

    grid.MoveTo(1, 1);
    grid.LineTo(nan, 2);
    grid.DrawLine(nan, 0, 1, 1); // the move is skipped, the line runs from where the pen was
    for (int code : {1, 11, 22, 33})
        grid.DrawTextAt(code, 1, nan, "x");
    grid.SetOrigin(nan, 0);
    grid.DrawRect(0, 0, 1, 1);
    grid.DrawTextAt(2, 0, 0, "y");

    EXPECT_TRUE(dc.TextOuts().empty());
    const auto lines = dc.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].from, (CPoint{3060, -2008}));
    EXPECT_EQ(lines[0].to, (CPoint{3060, -2008}));
}

TEST(DruckRaster, WithoutDeviceContextNothingHappens)
{
    CDruckRaster grid;
    EXPECT_TRUE(grid.Init(2500, -1620, 16800, 26000, 30, 67));
    grid.DrawLine(0, 0, 1, 1);
    grid.DrawTextAt(1, 0, 0, "x");
    grid.DrawTextAt(11, 0, 0, "1.5");
    EXPECT_EQ(grid.DrawMarkupText(33, 0, 0, "<fs>r"), 1);
    EXPECT_EQ(GetMarkupTextWidth(nullptr, "abc", nullptr, nullptr), 0);
    CFormelText().Draw(nullptr, {}, 6, "x");
}

} // namespace
