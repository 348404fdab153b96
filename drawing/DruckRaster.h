// The page grid that protocol sheets and diagrams are laid out on, and caption mark-up.
//
// A grid point is a column x and a row y (doubles; rows count downwards on the page). The grid
// maps it to device units (0.01 mm, y growing upwards) and draws lines, rectangles and texts
// there. A text is placed by a placement code that fixes its alignment and a small shift away
// from the point (see DrawTextAt).
//
// Caption mark-up inside label texts: "<t>" starts a subscript, "<h>" a superscript, "<n>"
// returns to the base line; "<fs>" switches to the symbol font, "<fn>" back to the normal font.
// Every other character, a '<' that starts no tag and '_' included, is drawn as it stands.
//
// Device coordinates that do not fit an int (huge, infinite or overflowing values) are clamped
// to the int range. A grid coordinate that is not a number draws nothing (GetDevicePoint gives
// the origin for it).
#pragma once

#include "platform/gdi/Gdi.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class CDC;

// Text placement codes of CDruckRaster::DrawTextAt, named after where the text stands against
// the grid point. The values are the codes the layouts are written in, so a plain number still
// works (the diagrams pass computed codes). "Unten" texts sit on a line 0.5 mm above the point,
// "Oben" texts hang from a line 0.5 mm below it; left- and right-aligned texts keep 1 mm away.
namespace Platz {
enum Code : int {
    LinksOben = 1,   // starts 1 mm right of the point, top 0.5 mm below it
    AmPunkt = 2,     // left and top exactly at the point (as every code without a name)
    LinksUnten = 3,  // starts 1 mm right of the point, bottom 0.5 mm above it
    MitteOben = 4,   // centred on the point, top 0.5 mm below
    MitteUnten = 6,  // centred on the point, bottom 0.5 mm above
    RechtsOben = 7,  // ends 1 mm left of the point, top 0.5 mm below
    RechtsUnten = 9, // ends 1 mm left of the point, bottom 0.5 mm above
    DezimalOben = 11,  // decimal separator centred on the point, top 0.5 mm below
    DezimalUnten = 12, // decimal separator centred on the point, bottom 0.5 mm above
    // Caption mark-up (DrawMarkupText); all of these are bottom-aligned on their base line.
    FormelLinksTief = 21,   // starts 1 mm right, base line 0.5 mm below the point
    FormelLinksUnten = 22,  // starts 1 mm right, base line 0.5 mm above the point
    FormelRechtsUnten = 32, // right-aligned by an estimate of 0.47 mm per character
    FormelMitteUnten = 33,  // centred on its measured width
};
} // namespace Platz

// `count` grid positions from `first` on, `step` apart (first + i * step), for evenly spaced
// rules.
std::vector<double> GridSteps(double first, double step, int count);

// Draws mark-up into a cell of the results summary. The fonts belong to the caller.
struct CFormelText {
    const CFont* normalFont = nullptr;
    const CFont* symbolFont = nullptr;
    int rise = 0; // superscript rise (device units); Draw uses fixed shifts instead
    int drop = 0; // subscript drop (device units); Draw uses fixed shifts instead

    // Draws the text with its base line a quarter of the height of "X" above the rectangle's
    // bottom, starting at the rectangle's middle; with (flags & 6) == 6 the text is centred
    // there. Superscripts stand 60 units above the base line, subscripts 60 below, symbol-font
    // text 40 higher than normal text. The device context's font and alignment are restored.
    void Draw(CDC* dc, const CRect& rect, unsigned flags, std::string_view text) const;
};

// Width in device units of mark-up text as drawn (the 25-unit shifts of sub- and superscripts
// not counted). Leaves the font that was selected before the call.
int GetMarkupTextWidth(CDC* dc, std::string_view text, const CFont* normalFont, const CFont* symbolFont);

class CDruckRaster {
public:
    // Origin (the device point of grid point (0, 0)), width and height in device units, and the
    // number of columns and rows. Offsets become 0, fonts none, rise and drop 0; the device
    // context stays. Returns true.
    bool Init(int originX, int originY, int width, int height, int columns, int rows);
    void SetDC(CDC* dc) { m_dc = dc; }
    CDC* GetDC() const { return m_dc; }
    // Offsets added to every grid coordinate before mapping; each call replaces both.
    void SetOrigin(double offsetX, double offsetY);
    // The fonts of mark-up texts (not owned); rise and drop both become `value`.
    void SetFonts(const CFont* normalFont, const CFont* symbolFont, int value);
    // The mark-up fonts, rise and drop now in force (a table cell swaps the normal font briefly).
    const CFormelText& GetFormel() const { return m_formel; }

    CPoint GetDevicePoint(double x, double y) const;
    int GetDeviceX(double x) const;
    int GetDeviceY(double y) const;

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void DrawLine(double x1, double y1, double x2, double y2);
    // Closed outline through (x1, y1), (x1, y2), (x2, y2), (x2, y1); nothing is filled.
    void DrawRect(double x1, double y1, double x2, double y2);

    // Draws the text at the grid point in the device context's current font. The alignment set
    // stays in force afterwards.
    //   code  alignment            x shift               y shift
    //   1     left, top            +100                  -50
    //   3     left, bottom         +100                  +50
    //   4     centre, top          0                     -50
    //   6     centre, bottom       0                     +50
    //   7     right, top           -100                  -50
    //   9     right, bottom        -100                  +50
    //   11    top                  decimal alignment     -50    (DrawDecimalText)
    //   12    bottom               decimal alignment     +50    (DrawDecimalText)
    //   21    bottom, mark-up      +100                  -50    (DrawMarkupText)
    //   22    bottom, mark-up      +100                  +50    (DrawMarkupText)
    //   32    bottom, mark-up      +100 - 47 * L         +50    right-aligned by estimate
    //   33    bottom, mark-up      centred on its width  +50
    //   any other code: left and top exactly at the point.
    void DrawTextAt(int code, double x, double y, std::string_view text);
    // DrawTextAt in the middle between x1 and x2.
    void DrawTextCentered(int code, double x1, double x2, double y, std::string_view text);
    // DrawTextAt in the middle of the column between edges[0] and edges[1].
    void DrawTextInColumn(int code, const double* edges, double y, std::string_view text);
    // A number text whose (last) decimal separator is centred on the point: '.' when the text
    // holds one, otherwise ','. A number without a separator ends half a separator's width left
    // of the point. Code 12 is bottom-aligned 50 above the point, any other top-aligned 50 below.
    void DrawDecimalText(int code, double x, double y, std::string_view text);
    // Mark-up text, bottom-aligned (codes 21, 22, 32, 33; see DrawTextAt). Each character stands
    // where the widths of those before it put it; the characters between two tags are drawn as
    // one TextOut where the device's width of them is the sum of theirs. Sub- and superscripts move 25 units right and `drop` down or `rise` up; they
    // last until "<n>". Restores the font selected before. Returns 1.
    int DrawMarkupText(int code, double x, double y, std::string_view text);
    // Horizontal lines from x1 to x2 at each of the rows, in order.
    void DrawRowLines(double x1, double x2, std::span<const double> rows);
    void DrawRowLines(double x1, double x2, std::initializer_list<double> rows);
    // Vertical lines from y1 to y2 at each of the column edges, in order.
    void DrawColumnLines(std::span<const double> edges, double y1, double y2);
    void DrawColumnLines(std::initializer_list<double> edges, double y1, double y2);
    // Guide lines: vertical lines at xStart + i * columnWidth (i = 1 .. columns - 1) from row 0
    // to row `rows`, horizontal lines at rows 1 .. rows - 1 from xStart to the last column.
    void DrawGrid(double xStart, double columnWidth, int columns, int rows);

private:
    // The device point for drawing; nothing when a coordinate is not a number.
    std::optional<CPoint> Map(double x, double y) const;

    int m_width = 0;
    int m_height = 0;
    int m_originX = 0;
    int m_originY = 0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    double m_columns = 0.0;
    double m_rows = 0.0;
    CDC* m_dc = nullptr;
    CFormelText m_formel;
};
