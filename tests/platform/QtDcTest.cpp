/*
 * Tests CQtDc, a drawing context with GDI-style calls that paints through a QPainter: pens,
 * brushes, fonts, text alignment, DrawText and device-independent bitmaps. The fixture paints on a
 * white 300 dpi QImage with the logical origin at device pixel (100, 100); a logical unit is 0.01
 * mm, and logical y grows upwards. Each test draws and then calls Image, which destroys the CQtDc
 * and the painter so that the image can be read. FindInk then gives the box and count of the dark
 * pixels. The last test checks that a RecordingDc given a CQtTextmetrik measures and breaks text
 * as a printer CQtDc does.
 */
#include "platform/qt/QtDc.h"

#include "platform/qt/QtFonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One inch of 2540 logical units is 300 pixels, so 1000 units, 10 mm, are about 118.1 pixels.
constexpr double kDpi = 300.0;

// Device pixels of a length in logical units at 300 dpi.
double Px(double logical) { return logical * kDpi / 2540.0; }

// The box of the pixels darker than `threshold` (inclusive bounds), and how many there are.
struct Ink {
    // The extreme start values let the first dark pixel set all four bounds; Width and Height mean
    // nothing while count is zero.
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    int count = 0;
    bool Empty() const { return count == 0; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Ink FindInk(const QImage& image, int threshold = 160, QRect region = QRect())
{
    // A null region means the whole image; any other is cut to the image, so pixel() is only asked
    // inside it.
    region = region.isNull() ? image.rect() : region.intersected(image.rect());
    Ink ink;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

// A white 300 dpi image with the logical origin at (kOx, kOy); logical y grows upwards.
class QtDcTest : public ::testing::Test {
protected:
    // The origin 100 pixels in from the corner leaves room above and to the left, while negative
    // logical y reaches down the page.
    static constexpr int kOx = 100;
    static constexpr int kOy = 100;

    void SetUp() override { Reset(); }
    void TearDown() override { Finish(); }

    // Reset ends any earlier painting before it replaces the image, so each case starts on a fresh
    // white page with a new painter and a new CQtDc.
    void Reset(int width = 1200, int height = 900)
    {
        Finish();
        m_image = QImage(width, height, QImage::Format_RGB32);
        m_image.fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&m_image);
        m_dc = std::make_unique<CQtDc>(m_painter.get(), kDpi, QPointF(kOx, kOy));
        // A transparent background is the fixture's default, so text fills no cell unless a test
        // sets OPAQUE.
        m_dc->SetBkMode(TRANSPARENT);
    }
    // Ends the painting so that the image can be read.
    const QImage& Image()
    {
        Finish();
        return m_image;
    }
    void Finish()
    {
        // The CQtDc goes before the painter it was given; both pointers are then null, so Finish
        // may run again, as TearDown does after Image.
        m_dc.reset();
        m_painter.reset();
    }
    CQtDc& Dc() { return *m_dc; }
    // The device point of a logical point.
    static double DevX(double x) { return kOx + Px(x); }
    // Device y runs down, so the pixels are subtracted: DevY(-1000) is 100 + 118.1.
    static double DevY(double y) { return kOy - Px(y); }

    // The escapement is passed both as the third and the fourth argument of CreateFont.
    void Select(const char* face, int height, int escapement = 0, int weight = FW_NORMAL)
    {
        CFont font;
        font.CreateFont(height, 0, escapement, escapement, weight, false, false, false, face);
        Dc().SelectObject(font);
    }

    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<CQtDc> m_dc;
};

TEST_F(QtDcTest, LogicalPointsMapToDevicePixelsWithYDown)
{
    EXPECT_EQ(Dc().ToDevice(0, 0), QPointF(kOx, kOy));
    const QPointF p = Dc().ToDevice(2540, -2540); // one inch right, one inch down
    EXPECT_DOUBLE_EQ(p.x(), kOx + 300.0);
    EXPECT_DOUBLE_EQ(p.y(), kOy + 300.0);
    // Far beyond any page: clamped, never infinite.
    const QPointF far = Dc().ToDevice(1e300, -1e300);
    EXPECT_TRUE(std::isfinite(far.x()) && std::isfinite(far.y()));
    EXPECT_GT(far.x(), 1e5);
    EXPECT_GT(far.y(), 1e5);

    // A cosmetic line 10 mm below the origin lands on that pixel row.
    Dc().MoveTo(0, -1000);
    Dc().LineTo(2000, -1000);
    const Ink ink = FindInk(Image());
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR(ink.top, DevY(-1000), 1.0);
    // The line is one device pixel high.
    EXPECT_EQ(ink.Height(), 1);
    EXPECT_NEAR(ink.left, DevX(0), 1.0);
    // 2000 units are 236.2 pixels, so the right end falls inside a pixel and gets a wider
    // tolerance.
    EXPECT_NEAR(ink.right, DevX(2000), 1.5);
}

// A text aligned at a point has its ink on the side of the point that the alignment says.
TEST_F(QtDcTest, TextAlignmentPlacesTheInkAroundThePoint)
{
    struct Case {
        const char* name;
        unsigned align;
        int horizontal; // -1 ink left of the point, 0 centred on it, +1 right of it
        int vertical;   // -1 ink above the point, 0 on the base line at the point, +1 below it
    };
    const Case cases[] = {
        {"left top", TA_LEFT | TA_TOP, +1, +1},
        {"left baseline", TA_LEFT | TA_BASELINE, +1, 0},
        {"left bottom", TA_LEFT | TA_BOTTOM, +1, -1},
        {"right top", TA_RIGHT | TA_TOP, -1, +1},
        {"right bottom", TA_RIGHT | TA_BOTTOM, -1, -1},
        {"centre top", TA_CENTER | TA_TOP, 0, +1},
        {"centre baseline", TA_CENTER | TA_BASELINE, 0, 0},
        {"centre bottom", TA_CENTER | TA_BOTTOM, 0, -1},
    };
    // x 4000 and y -3000 lie 472.4 pixels right of and 354.3 below the origin, far enough in that
    // ink on any side stays on the image.
    const int x = 4000;
    const int y = -3000;
    const double px = DevX(x);
    const double py = DevY(y);
    // cell is the 300-unit font height in pixels, about 35.4, and bounds the ink below a
    // top-aligned point and above a bottom-aligned one.
    const double cell = Px(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Select("Tahoma", 300);
        Dc().SetTextAlign(c.align);
        Dc().TextOut(x, y, "HEIZUNG"); // capitals: no descender, flat base line
        const double width = Px(Dc().GetTextExtent("HEIZUNG").cx);
        const Ink ink = FindInk(Image());
        ASSERT_FALSE(ink.Empty());
        if (c.horizontal > 0) {
            EXPECT_GE(ink.left, px - 1);
            // Left-aligned ink starts at the point, with up to a tenth of the text width allowed
            // for the side bearing.
            EXPECT_LT(ink.left, px + 0.1 * width);
        } else if (c.horizontal < 0) {
            EXPECT_LE(ink.right, px + 1);
            EXPECT_GT(ink.right, px - 0.1 * width);
        } else {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, px, 2.0);
        }
        if (c.vertical > 0) {
            EXPECT_GE(ink.top, py - 1);
            EXPECT_LT(ink.bottom, py + cell + 1);
        } else if (c.vertical < 0) {
            EXPECT_LE(ink.bottom, py + 1);
            EXPECT_GT(ink.top, py - cell - 1);
        } else {
            // On the base line, the bottom of the capitals is the point's row.
            EXPECT_NEAR(ink.bottom, py, 1.5);
        }
    }
}

// The cell height of the original face decides the size: top- and bottom-aligned texts at one
// point lie one cell apart, and the letters have the em size that cell implies.
TEST_F(QtDcTest, CellHeightBecomesTheEmOfTheOriginalFace)
{
    struct Case {
        const char* face;
        int height;
        double ascent; // per 2048 units, of the face the sheets were laid out for
        double descent;
    };
    const Case cases[] = {
        {"Tahoma", 300, 2049, 423},
        {"Tahoma", 525, 2049, 423},
        {"Arial", 335, 1854, 434},
        {"Courier New", 350, 1705, 615},
        {"Times New Roman", 310, 1825, 443},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        Reset();
        Select(c.face, c.height);
        // The extent's height is the requested cell height itself, in logical units.
        EXPECT_EQ(Dc().GetTextExtent("H").cy, c.height);
        Dc().SetTextAlign(TA_LEFT | TA_TOP);
        // The two H stand at the same y, at x 1000 and 3000, and x 2500 splits the image between
        // them.
        Dc().TextOut(1000, -1000, "H");
        Dc().SetTextAlign(TA_LEFT | TA_BOTTOM);
        Dc().TextOut(3000, -1000, "H");
        const QImage& image = Image();
        const Ink top = FindInk(image, 160, QRect(0, 0, static_cast<int>(DevX(2500)), image.height()));
        const Ink bottom = FindInk(image, 160, QRect(static_cast<int>(DevX(2500)), 0, image.width(), image.height()));
        ASSERT_FALSE(top.Empty());
        ASSERT_FALSE(bottom.Empty());
        // The bottoms differ by the cell height in pixels, about 35.4 for a height of 300.
        EXPECT_NEAR(top.bottom - bottom.bottom, Px(c.height), 1.5);

        // The stand-in's capital H at the em size that the cell implies.
        const double em = Px(c.height) * 2048.0 / (c.ascent + c.descent);
        // ResolveFace gives the family drawn for the named face; at pixel size 2048 its cap height
        // divided by 2048 is the share of the em.
        QFont stand(ResolveFace(c.face).family);
        stand.setPixelSize(2048);
        const double capHeight = QFontMetricsF(stand).capHeight() / 2048.0 * em;
        EXPECT_NEAR(top.Height(), capHeight, 1.5);
    }
}

TEST_F(QtDcTest, TextExtentMatchesTheInkWidth)
{
    const char* const faces[] = {"Tahoma", "Arial", "Courier New", "Times New Roman"};
    const char* const text = "Wassergehalt nach DIN 18121";
    for (const char* face : faces) {
        for (int weight : {FW_NORMAL, FW_BOLD}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(weight));
            Reset(2000, 400);
            // Height 335 is about 39.6 pixels.
            Select(face, 335, 0, weight);
            Dc().SetTextAlign(TA_LEFT | TA_BASELINE);
            Dc().TextOut(0, -1000, text);
            const CSize extent = Dc().GetTextExtent(text);
            // Threshold 200 also counts the lighter edge pixels, which brings the ink width closer
            // to the extent.
            const Ink ink = FindInk(Image(), 200);
            ASSERT_FALSE(ink.Empty());
            // The ink lies within the advance; side bearings take a little.
            EXPECT_NEAR(ink.Width(), Px(extent.cx), 0.03 * Px(extent.cx));
            // The extent height stays the requested 335 for the bold weight too.
            EXPECT_EQ(extent.cy, 335);
        }
    }
}

TEST_F(QtDcTest, BoldDrawsHeavierThanNormal)
{
    const struct {
        const char* face;
        int weight;
    } cases[] = {{"Tahoma", FW_BOLD}, {"Courier New", FW_SEMIBOLD}, {"Arial", FW_BOLD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        Reset();
        Select(c.face, 335, 0, FW_NORMAL);
        Dc().TextOut(0, 0, "Bodenprobe");
        const int normal = FindInk(Image()).count;
        Reset();
        Select(c.face, 335, 0, c.weight);
        Dc().TextOut(0, 0, "Bodenprobe");
        const int heavy = FindInk(Image()).count;
        // The heavier weight must give more than a fifth more dark pixels; one face is compared at
        // semi-bold.
        EXPECT_GT(heavy, normal * 1.2);
    }
}

// Escapement 2700 (and 2701) turns the text to read bottom to top; 1 counts as no turn.
TEST_F(QtDcTest, EscapementTurnsTextToReadUpwards)
{
    struct Case {
        int escapement;
        bool upwards;
    };
    const Case cases[] = {{0, false}, {1, false}, {2700, true}, {2701, true}};
    const int x = 3000;
    const int y = -5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escapement);
        Reset();
        Select("Tahoma", 300, c.escapement);
        Dc().SetTextAlign(TA_LEFT | TA_TOP);
        // The tall stroke of the I comes first; the dots that follow are small.
        Dc().TextOut(x, y, "I.......");
        const QImage& image = Image();
        const Ink ink = FindInk(image);
        ASSERT_FALSE(ink.Empty());
        if (!c.upwards) {
            // Unturned text is wider than high and starts at or below the point, as top alignment
            // says.
            EXPECT_GT(ink.Width(), ink.Height());
            EXPECT_GE(ink.top, DevY(y) - 1);
            continue;
        }
        // Turned text stands more than three times as high as it is wide.
        EXPECT_GT(ink.Height(), 3 * ink.Width());
        // Upwards from the point; the cell's top is on the left, so the ink lies right of it.
        EXPECT_LE(ink.bottom, DevY(y) + 1);
        EXPECT_GE(ink.left, DevX(x) - 1);
        EXPECT_LT(ink.left, DevX(x) + Px(300));
        // The row with most ink is the I, lying across the column at its bottom end.
        int widestRow = ink.top;
        int widest = 0;
        for (int row = ink.top; row <= ink.bottom; ++row) {
            const int inRow = FindInk(image, 160, QRect(ink.left, row, ink.Width(), 1)).count;
            if (inRow > widest) {
                widest = inRow;
                widestRow = row;
            }
        }
        // The widest row must lie in the lowest sixth of the ink, so the text begins at the bottom
        // and reads upwards.
        EXPECT_GT(widestRow, ink.bottom - ink.Height() / 6);
        EXPECT_GT(widest, ink.Width() / 2);
    }
}

// "r" in the Symbol face is a rho: it reaches below the base line, Tahoma's r does not.
TEST_F(QtDcTest, SymbolFaceDrawsGreekLetters)
{
    Dc().SetTextAlign(TA_LEFT | TA_BASELINE);
    Select("Symbol", 335);
    // Both letters sit on one base line at y -1000, and the split at x 2500 separates their ink.
    Dc().TextOut(1000, -1000, "r");
    Select("Tahoma", 335);
    Dc().TextOut(3000, -1000, "r");
    const QImage& image = Image();
    const int split = static_cast<int>(DevX(2500));
    const Ink symbol = FindInk(image, 160, QRect(0, 0, split, image.height()));
    const Ink latin = FindInk(image, 160, QRect(split, 0, image.width() - split, image.height()));
    ASSERT_FALSE(symbol.Empty());
    ASSERT_FALSE(latin.Empty());
    const double baseline = DevY(-1000);
    // The Symbol letter must reach more than a tenth of the cell, about 4 pixels, below the base
    // line.
    EXPECT_GT(symbol.bottom, baseline + Px(335) * 0.1);
    EXPECT_LE(latin.bottom, baseline + 1);
}

TEST_F(QtDcTest, OpaqueBackgroundFillsTheTextCell)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode);
        Reset();
        Select("Tahoma", 300);
        Dc().SetBkMode(mode);
        Dc().SetBkColor(RGB(255, 0, 0));
        Dc().SetTextAlign(TA_LEFT | TA_TOP);
        Dc().TextOut(1000, -1000, "ab");
        const CSize extent = Dc().GetTextExtent("ab");
        const QImage& image = Image();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(255, 0, 0)) ++red;
        // With OPAQUE, exactly red pixels must cover at least half the text cell, the rest being
        // letter ink; with TRANSPARENT, no pixel may be red.
        if (mode == OPAQUE)
            EXPECT_GT(red, Px(extent.cx) * Px(extent.cy) * 0.5);
        else
            EXPECT_EQ(red, 0);
    }
}

TEST_F(QtDcTest, UpdateCurrentPositionDrawsAtItAndMovesIt)
{
    Select("Tahoma", 300);
    // With TA_UPDATECP the x and y passed to TextOut are not used: the text is drawn at the
    // current position, which then moves.
    Dc().SetTextAlign(TA_UPDATECP | TA_BOTTOM);
    Dc().MoveTo(1000, -1000);
    ASSERT_TRUE(Dc().TextOut(9999, 9999, "Pr"));
    const int width = Dc().GetTextExtent("Pr").cx;
    // Left-aligned, the position moves right by the extent while y stays.
    EXPECT_EQ(Dc().GetCurrentPosition(), (CPoint{1000 + width, -1000}));
    // Right-aligned, the text ends at the position, and the position moves back to the text's left
    // end, here 1000 again.
    Dc().SetTextAlign(TA_UPDATECP | TA_RIGHT | TA_BOTTOM);
    Dc().TextOut(0, 0, "Pr");
    EXPECT_EQ(Dc().GetCurrentPosition(), (CPoint{1000, -1000}));
    const Ink ink = FindInk(Image());
    ASSERT_FALSE(ink.Empty());
    // The second text covers the first, so all ink starts at x 1000 and ends at y -1000.
    EXPECT_GE(ink.left, DevX(1000) - 1);
    EXPECT_LE(ink.bottom, DevY(-1000) + 1);
}

TEST_F(QtDcTest, DrawTextMeasuresAndBreaksLines)
{
    Select("Tahoma", 300);
    // The widths are measured once and used as cell widths, so each case sits just at, below or
    // above a break.
    const int word = Dc().GetTextExtent("Schluff").cx;
    const int two = Dc().GetTextExtent("Schluff Schluff").cx;
    struct Case {
        const char* name;
        std::string text;
        int width;
        unsigned format;
        int lines;
        int right; // expected right - left
    };
    const Case cases[] = {
        {"one line", "Schluff", 10000, DT_SINGLELINE, 1, word},
        {"fits on one line", "Schluff Schluff", two, DT_WORDBREAK, 1, two},
        {"one word a line", "Schluff Schluff Schluff", two - 1, DT_WORDBREAK | DT_CENTER, 3, word},
        {"two words, then one", "Schluff Schluff Schluff", two + 1, DT_WORDBREAK, 2, two},
        {"a word wider than the cell", "Unterbodenschicht", word, DT_WORDBREAK,
         1, Dc().GetTextExtent("Unterbodenschicht").cx},
        {"line feeds", "Schluff\nSchluff\r\nSchluff", 10000, DT_WORDBREAK, 3, word},
        {"no word break: one line", "Schluff Schluff", 10, 0, 1, two},
        {"empty: one empty line", "", 1000, DT_WORDBREAK, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rectangle reaches from y 0 down to -10000, since y grows upwards; DT_CALCRECT makes
        // DrawText set its right and bottom to what the text needs.
        CRect rect{500, 0, 500 + c.width, -10000};
        const int height = Dc().DrawText(c.text, rect, c.format | DT_CALCRECT | DT_NOPREFIX | DT_NOCLIP);
        // DrawText returns the height of all lines, 300 per line for this font.
        EXPECT_EQ(height, c.lines * 300);
        EXPECT_EQ(rect.left, 500);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.bottom, -c.lines * 300); // y grows upwards: the rectangle grows down
        EXPECT_NEAR(rect.right - rect.left, c.right, 1);
    }
    // Measuring draws nothing.
    EXPECT_TRUE(FindInk(Image()).Empty());
}

TEST_F(QtDcTest, DrawTextPlacesLinesInTheRectangle)
{
    Select("Tahoma", 300);
    // The cell runs from y -1000 down to -2000, so its centre is (3000, -1500).
    const CRect cell{1000, -1000, 5000, -2000};
    const int centreX = static_cast<int>(DevX(3000));
    struct Case {
        const char* name;
        unsigned format;
    };
    const Case cases[] = {
        {"centred", DT_CENTER | DT_VCENTER | DT_SINGLELINE},
        {"left, top", DT_SINGLELINE},
        {"right", DT_RIGHT | DT_SINGLELINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Select("Tahoma", 300);
        CRect rect = cell;
        // Without DT_CALCRECT the rectangle comes back unchanged, and the return is still one
        // line's height.
        EXPECT_EQ(Dc().DrawText("HEIZUNG", rect, c.format | DT_NOPREFIX), 300);
        EXPECT_EQ(rect, cell);
        const Ink ink = FindInk(Image());
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.left, DevX(cell.left) - 1);
        EXPECT_LE(ink.right, DevX(cell.right) + 1);
        EXPECT_GE(ink.top, DevY(cell.top) - 1);
        EXPECT_LE(ink.bottom, DevY(cell.bottom) + 1);
        if (c.format & DT_CENTER) {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, centreX, 2.0);
            // The vertical centre gets a quarter of the cell as tolerance, since capitals do not
            // fill the line height.
            EXPECT_NEAR((ink.top + ink.bottom) / 2.0, DevY(-1500), Px(300) * 0.25);
        } else if (c.format & DT_RIGHT) {
            EXPECT_GT(ink.right, DevX(cell.right) - Px(100));
        } else {
            EXPECT_LT(ink.left, DevX(cell.left) + Px(100));
            EXPECT_LT(ink.top, DevY(cell.top) + Px(150));
        }
    }

    // Without DT_NOCLIP the text is cut at the rectangle; with it, it is not.
    for (unsigned noclip : {0u, DT_NOCLIP}) {
        Reset();
        Select("Tahoma", 300);
        // The cell is 200 units wide, far less than the word.
        CRect narrow{1000, -1000, 1200, -1300};
        Dc().DrawText("Unterbodenschicht", narrow, DT_SINGLELINE | DT_NOPREFIX | noclip);
        const Ink ink = FindInk(Image());
        if (noclip)
            EXPECT_GT(ink.right, DevX(1200) + Px(500));
        else
            EXPECT_LE(ink.right, DevX(1200) + 1);
    }
}

TEST_F(QtDcTest, DrawTextTreatsAmpersandsAsPrefixesUnlessTold)
{
    Select("Tahoma", 300);
    CRect withPrefix{0, 0, 10000, -1000};
    CRect without = withPrefix;
    // With prefixes, && prints one & and a single & vanishes, marking the next letter, so the
    // measured text is A&BC.
    Dc().DrawText("A&&B&C", withPrefix, DT_SINGLELINE | DT_CALCRECT);
    Dc().DrawText("A&&B&C", without, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(withPrefix.right, Dc().GetTextExtent("A&BC").cx);
    EXPECT_EQ(without.right, Dc().GetTextExtent("A&&B&C").cx);
}

// GDI's pens: width 0 and 1 are one device pixel, wider ones are logical units.
TEST_F(QtDcTest, PenWidthsFollowGdi)
{
    struct Case {
        int style;
        int width;
        double pixels;
    };
    const Case cases[] = {
        {PS_SOLID, 0, 1}, {PS_SOLID, 1, 1}, {PS_SOLID, 20, Px(20)}, {PS_SOLID, 40, Px(40)},
        {PS_DOT, 1, 1},   {PS_DOT, 20, Px(20)}, // a dotted pen wider than 1 draws solid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + "/" + std::to_string(c.width));
        Reset();
        Dc().SelectObject(CPen(c.style, c.width, RGB(0, 0, 0)));
        Dc().MoveTo(1000, -1000);
        Dc().LineTo(6000, -1000);
        const QImage& image = Image();
        const Ink ink = FindInk(image, 200);
        ASSERT_FALSE(ink.Empty());
        // The line is as high as its width in pixels: 20 units give about 2.4, while 0 and 1 give
        // one pixel.
        EXPECT_NEAR(ink.Height(), c.pixels, 1.0);
        if (c.width > 1) {
            // Solid: every column along the line has ink.
            const int mid = (ink.top + ink.bottom) / 2;
            int gaps = 0;
            // Every column along the middle row must be dark, three pixels in from each end.
            for (int x = static_cast<int>(DevX(1000)) + 3; x < static_cast<int>(DevX(6000)) - 3; ++x)
                if (qGray(image.pixel(x, mid)) >= 200) ++gaps;
            EXPECT_EQ(gaps, 0);
        }
    }
}

// A thin dotted pen shows dots of 0.2 mm with gaps of 0.2 mm, whatever the resolution.
TEST(QtDcPen, DottedPenIsSpacedInMillimetres)
{
    // Each resolution paints on its own image with its own CQtDc, and the block ends the painter
    // before the image is read.
    for (double dpi : {150.0, 300.0, 600.0}) {
        SCOPED_TRACE(dpi);
        const double perMm = dpi / 25.4;
        // The image is 70 mm wide and 40 pixels high with the origin at (0, 20), so the line at y
        // 0 runs along row 20 from 10 to 60 mm.
        QImage image(static_cast<int>(70 * perMm), 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            CQtDc dc(&painter, dpi, QPointF(0, 20));
            dc.SelectObject(CPen(PS_DOT, 1, RGB(0, 0, 0)));
            dc.MoveTo(1000, 0);
            dc.LineTo(6000, 0);
        }
        const Ink ink = FindInk(image);
        ASSERT_FALSE(ink.Empty());
        EXPECT_EQ(ink.Height(), 1);
        EXPECT_NEAR(ink.left, 10 * perMm, 1.5);
        EXPECT_NEAR(ink.right, 60 * perMm, perMm * 0.4);
        // Dots along the 50 mm: one every 0.4 mm.
        int dots = 0;
        bool previous = false;
        for (int x = ink.left; x <= ink.right; ++x) {
            const bool isInk = qGray(image.pixel(x, ink.top)) < 160;
            if (isInk && !previous) ++dots;
            previous = isInk;
        }
        // 50 mm with one dot every 0.4 mm gives 125 dots at each of the three resolutions.
        EXPECT_NEAR(dots, 125, 3);
    }
}

TEST_F(QtDcTest, ShapesFillWithTheBrushAndOutlineWithThePen)
{
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb white = qRgb(255, 255, 255);
    struct Case {
        const char* name;
        CPen pen;
        CBrush brush;
        QRgb inside;
        QRgb edge;
    };
    // With a null brush the inside stays white; with a null pen the fill reaches the edge, so the
    // pixel just inside it is red.
    const Case cases[] = {
        {"pen and brush", CPen(PS_SOLID, 40, RGB(0, 0, 255)), CBrush(RGB(255, 0, 0)), red, blue},
        {"null brush", CPen(PS_SOLID, 40, RGB(0, 0, 255)), CBrush::Null(), white, blue},
        {"null pen", CPen(PS_NULL, 40, RGB(0, 0, 255)), CBrush(RGB(255, 0, 0)), red, red},
    };
    const int left = 1000, top = -1000, right = 4000, bottom = -3000;
    // edgeX lies one pixel inside the left side, within the 40-unit, 4.7-pixel pen; midX and midY
    // are the centre.
    const int edgeX = static_cast<int>(DevX(left)) + 1;
    const int midY = static_cast<int>(DevY((top + bottom) / 2));
    const int midX = static_cast<int>(DevX((left + right) / 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int shape = 0; shape < 3; ++shape) {
            Reset();
            Dc().SelectObject(c.pen);
            Dc().SelectObject(c.brush);
            if (shape == 0) {
                Dc().Rectangle(left, top, right, bottom);
            } else if (shape == 1) {
                Dc().Ellipse(right, bottom, left, top); // corners in any order
            } else {
                const CPoint points[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
                Dc().Polygon(points, 4);
            }
            const QImage& image = Image();
            EXPECT_EQ(image.pixel(midX, midY), c.inside) << "shape " << shape;
            EXPECT_EQ(image.pixel(edgeX, midY), c.edge) << "shape " << shape;
        }
    }

    // The default brush is white; FillRect fills with its own brush and draws no outline.
    Reset();
    Dc().FillRect(CRect{left, top, right, bottom}, CBrush(RGB(0, 0, 255)));
    // The second FillRect covers the band below with a null brush and must leave it white.
    Dc().FillRect(CRect{left, bottom, right, bottom - 1000}, CBrush::Null());
    const QImage& image = Image();
    EXPECT_EQ(image.pixel(midX, midY), blue);
    EXPECT_EQ(image.pixel(edgeX, midY), blue);
    EXPECT_EQ(image.pixel(midX, static_cast<int>(DevY(bottom - 500))), white);
}

TEST_F(QtDcTest, NullPenDrawsNoLineButMoves)
{
    Dc().SelectObject(CPen(PS_NULL, 1, RGB(0, 0, 0)));
    Dc().MoveTo(0, 0);
    // LineTo reports success and moves the position, though the null pen draws nothing.
    EXPECT_TRUE(Dc().LineTo(5000, -5000));
    EXPECT_EQ(Dc().GetCurrentPosition(), (CPoint{5000, -5000}));
    EXPECT_TRUE(FindInk(Image()).Empty());
}

// A 2 × 2 bitmap, 24 bits, stored bottom-up: top row red, green; bottom row blue, white.
struct SmallDib {
    std::vector<std::uint8_t> info;
    std::vector<std::uint8_t> bits;
    // The header holds only size 40, width 2, height at offset 8, planes 1 and bit count 24; rows
    // are 6 bytes padded to 8, and a top-down bitmap stores its top row first.
    explicit SmallDib(bool topDown = false)
    {
        info.assign(40, 0);
        info[0] = 40;
        info[4] = 2;
        const std::int32_t height = topDown ? -2 : 2;
        for (int i = 0; i < 4; ++i)
            info[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> (8 * i));
        info[12] = 1;
        info[14] = 24;
        const std::vector<std::uint8_t> top = {0, 0, 255, 0, 255, 0, 0, 0};       // red, green (B, G, R)
        const std::vector<std::uint8_t> bottom = {255, 0, 0, 255, 255, 255, 0, 0}; // blue, white
        bits = topDown ? top : bottom;
        const auto& second = topDown ? bottom : top;
        bits.insert(bits.end(), second.begin(), second.end());
    }
    DibView View() const { return DibView{info.data(), info.size(), bits.data(), bits.size()}; }
};

TEST_F(QtDcTest, BitmapsAreDrawnUpright)
{
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    struct Case {
        const char* name;
        bool topDown;
        int x, y, w, h; // destination as passed
    };
    // The destination comes with a negative height as the sheets pass it, or with top and bottom
    // swapped through a positive height from -3000; both must give the same upright image.
    const Case cases[] = {
        {"rectangle as the sheets pass it (top above bottom)", false, 1000, -1000, 2000, -2000},
        {"rectangle with its corners swapped", false, 1000, -3000, 2000, 2000},
        {"top-down bitmap", true, 1000, -1000, 2000, -2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        const SmallDib dib(c.topDown);
        // StretchDIBits returns the number of source rows drawn, 2 here.
        EXPECT_EQ(Dc().StretchDIBits(c.x, c.y, c.w, c.h, 0, 0, 2, 2, dib.View(), DIB_RGB_COLORS, SRCCOPY), 2);
        const QImage& image = Image();
        // Quarter points of the 20 mm square from (1000, -1000) to (3000, -3000).
        const auto at = [&image](int x, int y) {
            return image.pixel(static_cast<int>(DevX(x)), static_cast<int>(DevY(y)));
        };
        EXPECT_EQ(at(1500, -1500), red);
        EXPECT_EQ(at(2500, -1500), green);
        EXPECT_EQ(at(1500, -2500), blue);
        EXPECT_EQ(at(2500, -2500), white);
        EXPECT_EQ(at(900, -1500), white); // nothing outside
    }

    // Part of the source: row 1 counted from the bottom of a bottom-up bitmap is the top row.
    Reset();
    const SmallDib dib;
    // One source row from row 1 is the top row, red and green, stretched over the 10 mm high
    // destination.
    EXPECT_EQ(Dc().StretchDIBits(1000, -1000, 2000, -1000, 0, 1, 2, 1, dib.View(), DIB_RGB_COLORS, SRCCOPY), 1);
    const QImage& image = Image();
    EXPECT_EQ(image.pixel(static_cast<int>(DevX(1500)), static_cast<int>(DevY(-1500))), red);
    EXPECT_EQ(image.pixel(static_cast<int>(DevX(2500)), static_cast<int>(DevY(-1500))), green);
    // Below the destination nothing was drawn.
    EXPECT_EQ(image.pixel(static_cast<int>(DevX(1500)), static_cast<int>(DevY(-2500))), white);
}

TEST_F(QtDcTest, SetDIBitsToDeviceCopiesPixelForPixel)
{
    const SmallDib dib;
    // SetDIBitsToDevice draws one source pixel per device pixel, starting at the rounded device
    // point of (1000, -1000).
    EXPECT_EQ(Dc().SetDIBitsToDevice(1000, -1000, 2, 2, 0, 0, 0, 2, dib.View(), DIB_RGB_COLORS), 2);
    const QImage& image = Image();
    const int x = static_cast<int>(std::round(DevX(1000)));
    const int y = static_cast<int>(std::round(DevY(-1000)));
    EXPECT_EQ(image.pixel(x, y), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(x + 1, y), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(x, y + 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(x + 1, y + 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(x + 2, y), qRgb(255, 255, 255));
    // The ink is two pixels wide, so nothing was stretched.
    EXPECT_EQ(FindInk(image, 250).Width(), 2);
}

TEST_F(QtDcTest, BitmapsThatCannotBeDecodedDrawNothing)
{
    SmallDib dib;
    // Five bytes cannot hold two 8-byte rows, so both calls return 0.
    dib.bits.resize(5);
    EXPECT_EQ(Dc().StretchDIBits(0, 0, 1000, -1000, 0, 0, 2, 2, dib.View(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(Dc().SetDIBitsToDevice(0, 0, 2, 2, 0, 0, 0, 2, dib.View(), DIB_RGB_COLORS), 0);
    const SmallDib good;
    EXPECT_EQ(Dc().SetDIBitsToDevice(0, 0, 2, 2, 0, 0, 5, 2, good.View(), DIB_RGB_COLORS), 0); // no such scan line
    // A source rectangle starting at (5, 5) lies outside the 2 × 2 bitmap.
    EXPECT_EQ(Dc().StretchDIBits(0, 0, 1000, -1000, 5, 5, 2, 2, good.View(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(FindInk(Image(), 250).count, 0);
}

// Coordinates at the ends of the integer range draw what lies on the page and nothing absurd.
TEST_F(QtDcTest, HugeCoordinatesAreClampedOrCut)
{
    // The calls mix extreme values in different ways: a dotted line over the whole x range, a pen
    // of width INT_MAX, a polygon and an ellipse over the range, and fonts of height INT_MIN and
    // INT_MAX.
    Dc().SelectObject(CBrush(RGB(0, 0, 255)));
    Dc().SelectObject(CPen(PS_DOT, 1, RGB(0, 0, 0)));
    Dc().MoveTo(INT_MIN, -1000);
    EXPECT_TRUE(Dc().LineTo(INT_MAX, -1000));
    Dc().SelectObject(CPen(PS_SOLID, INT_MAX, RGB(0, 0, 0)));
    Dc().MoveTo(INT_MIN, INT_MIN);
    EXPECT_TRUE(Dc().LineTo(INT_MAX, INT_MAX));
    const CPoint points[] = {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}};
    EXPECT_TRUE(Dc().Polygon(points, 3));
    EXPECT_TRUE(Dc().Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    Select("Tahoma", INT_MIN);
    EXPECT_TRUE(Dc().TextOut(INT_MAX, INT_MIN, "x"));
    EXPECT_TRUE(Dc().TextOut(1000, -1000, "x"));
    Select("Tahoma", INT_MAX);
    EXPECT_TRUE(Dc().TextOut(1000, -1000, "x"));
    // The extent height is the requested INT_MAX itself.
    EXPECT_EQ(Dc().GetTextExtent("x").cy, INT_MAX);
    Select("Tahoma", 300);
    Dc().SetTextAlign(TA_UPDATECP);
    // Moving on from INT_MAX by the text width would overflow; the position is expected to stay at
    // INT_MAX.
    Dc().MoveTo(INT_MAX, 0);
    EXPECT_TRUE(Dc().TextOut(0, 0, "xx")); // the position stays a valid integer
    EXPECT_EQ(Dc().GetCurrentPosition().x, INT_MAX);
    const SmallDib dib;
    // No result is checked for these two calls; they only have to return.
    Dc().StretchDIBits(INT_MIN, INT_MAX, INT_MAX, INT_MIN, 0, 0, 2, 2, dib.View(), DIB_RGB_COLORS, SRCCOPY);
    CRect rect{INT_MIN, INT_MAX, INT_MAX, INT_MIN};
    Dc().DrawText("Schluff", rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    // A rectangle over the whole range covers the page.
    Dc().SelectObject(CPen(PS_NULL, 0, RGB(0, 0, 0)));
    // A rectangle over the whole range with a null pen must fill every page pixel with the blue
    // brush, corners included.
    EXPECT_TRUE(Dc().Rectangle(INT_MIN, INT_MAX, INT_MAX, INT_MIN));
    const QImage& image = Image();
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), qRgb(0, 0, 255));
}

TEST_F(QtDcTest, NothingIsDrawnWithoutAnActivePainter)
{
    // With a null painter, drawing calls fail, but LineTo still moves the position.
    CQtDc dc(nullptr, kDpi);
    EXPECT_FALSE(dc.LineTo(100, 100));
    EXPECT_EQ(dc.GetCurrentPosition(), (CPoint{100, 100}));
    EXPECT_FALSE(dc.Rectangle(0, 0, 10, 10));
    // TextOut still returns true without a painter.
    EXPECT_TRUE(dc.TextOut(0, 0, "x"));
    // Measuring needs no painter.
    EXPECT_GT(dc.GetTextExtent("Schluff").cx, 0);
    CRect rect{0, 0, 1000, -1000};
    // DrawText returns one line's height, 300, with no painter.
    EXPECT_EQ(dc.DrawText("Schluff", rect, DT_SINGLELINE), 300);
}

} // namespace

// A recording that takes over the printer's metric records the extents and the DrawText lines the
// printer lays out, not those of the fixed test metric.
TEST(QtTextmetrik, ARecordingMeasuresAndBreaksAsThePrinterDoes)
{
    // metrik is a CQtTextmetrik, drucker a CQtDc at 1200 dpi with no painter that only measures
    // and lays out, and aufnahme a RecordingDc that is given metrik.
    CQtTextmetrik metrik;
    CQtDc drucker(nullptr, 1200);
    RecordingDc aufnahme;
    aufnahme.SetTextmetrik(&metrik);
    struct Fall {
        const char* schrift;
        int hoehe;
        std::string text;
        int breite;
        unsigned format;
    };
    const Fall faelle[] = {
        // Narrow letters in a cell just wide enough for the printer: the fixed metric wraps them.
        {"Tahoma", 180, "lila Linie illiquid", 0, DT_WORDBREAK | DT_CENTER},
        {"Tahoma", 180, "Kiessand, schwach schluffig", 1000, DT_WORDBREAK | DT_CENTER},
        {"Arial", 300, "Frostschutzkiessand über Planum", 1500, DT_WORDBREAK},
        {"Tahoma", 200, "eine Zeile\nzwei Zeilen", 5000, DT_WORDBREAK | DT_RIGHT},
    };
    bool andersAlsFest = false;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        CFont font;
        font.CreateFont(f.hoehe, 0, 0, 0, 400, false, false, false, f.schrift);
        drucker.SelectObject(font);
        aufnahme.SelectObject(font);
        // Clear empties the recording, so CallsOf finds only this case's DrawText at index 0.
        aufnahme.Clear();
        // Extents must equal the printer's for the same font.
        EXPECT_EQ(aufnahme.GetTextExtent(f.text), drucker.GetTextExtent(f.text));

        const int breite = f.breite > 0 ? f.breite : drucker.GetTextExtent(f.text).cx + 10;
        const CRect rect{1000, -2000, 1000 + breite, -9000};
        CRect r = rect;
        aufnahme.DrawText(f.text, r, f.format | DT_NOPREFIX);
        // LayOut gives the printer's lines with fractional positions, and each recorded top-left
        // must equal them rounded by RoundToInt.
        const LaidOutText soll = drucker.LayOut(f.text, rect, f.format | DT_NOPREFIX);
        const auto zeilen = aufnahme.CallsOf(RecordingDc::Kind::DrawText).at(0).lines;
        ASSERT_EQ(zeilen.size(), soll.lines.size());
        for (std::size_t i = 0; i < zeilen.size(); ++i) {
            EXPECT_EQ(zeilen[i].text, soll.lines[i].text);
            EXPECT_EQ(zeilen[i].topLeft, (CPoint{RoundToInt(soll.lines[i].left), RoundToInt(soll.lines[i].top)}));
        }
        // fest lays out the same text with a TextMeasure whose widths come from
        // RecordingDc::MeasureText and whose line height is the font height.
        const LaidOutText fest = LayOutText(
            [&] {
                struct Fest : TextMeasure {
                    int h;
                    explicit Fest(int hh) : h(hh) {}
                    double Width(std::string_view s) const override { return RecordingDc::MeasureText(s, h).cx; }
                    double LineHeight() const override { return h; }
                };
                return Fest(f.hoehe);
            }(),
            f.text, rect, f.format | DT_NOPREFIX);
        // The flag is set when the fixed metric gives another number of lines for any case.
        if (fest.lines.size() != soll.lines.size()) andersAlsFest = true;
    }
    // The cases show the difference: at least one breaks differently in the fixed metric.
    EXPECT_TRUE(andersAlsFest);
    // Without it, the fixed metric again.
    aufnahme.SetTextmetrik(nullptr);
    // With the metric removed, extents come from MeasureText at height 200, the font of the last
    // case.
    EXPECT_EQ(aufnahme.GetTextExtent("abc"), RecordingDc::MeasureText("abc", 200));
}
