// The device context that sheets, diagrams and the results summary draw on: the operations of a
// Windows device context in MM_HIMETRIC that they use, with the same state rules. Logical units
// are 0.01 mm, y grows upwards, the origin is the top-left corner of the printable area.
//
// State: the selected font, pen and brush (copies), the current position, text alignment, text
// colour, background mode and colour, stretch mode. A new device context has no font selected
// (texts then use a default face of 300 units), a black pen of width 0, a white solid brush,
// alignment TA_LEFT|TA_TOP, black text, opaque background in white.
#pragma once

#include "platform/gdi/Gdi.h"

#include <string_view>

class CDC {
public:
    virtual ~CDC() = default;

    // Select* return the object selected before. Selecting an empty object changes nothing and
    // returns an empty object.
    virtual CFont SelectObject(const CFont& font) = 0;
    virtual CPen SelectObject(const CPen& pen) = 0;
    virtual CBrush SelectObject(const CBrush& brush) = 0;
    virtual const CFont& GetCurrentFont() const = 0;
    virtual const CPen& GetCurrentPen() const = 0;
    virtual const CBrush& GetCurrentBrush() const = 0;

    // Returns the previous position.
    virtual CPoint MoveTo(int x, int y) = 0;
    virtual CPoint GetCurrentPosition() const = 0;
    // Draws with the pen from the current position, which then moves to the end point.
    virtual bool LineTo(int x, int y) = 0;
    // Outline with the pen, inside filled with the brush. Corners may come in any order.
    virtual bool Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual bool Ellipse(int x1, int y1, int x2, int y2) = 0;
    // A closed polygon; two points draw a line.
    virtual bool Polygon(const CPoint* points, int count) = 0;
    // Fills with the brush, no outline.
    virtual void FillRect(const CRect& rect, const CBrush& brush) = 0;

    virtual unsigned SetTextAlign(unsigned align) = 0; // returns the previous alignment
    virtual unsigned GetTextAlign() const = 0;
    virtual COLORREF SetTextColor(COLORREF color) = 0;
    virtual COLORREF GetTextColor() const = 0;
    virtual int SetBkMode(int mode) = 0;
    virtual int GetBkMode() const = 0;
    virtual COLORREF SetBkColor(COLORREF color) = 0;
    virtual int SetStretchBltMode(int mode) = 0;

    // Draws the text at the point by the alignment; with TA_UPDATECP at the current position,
    // which then advances by the text's width. One glyph per character, '&' included.
    virtual bool TextOut(int x, int y, std::string_view text) = 0;
    // Width and height of the text in the selected font, in logical units (both positive); the
    // empty text is 0 wide and one line high.
    virtual CSize GetTextExtent(std::string_view text) const = 0;
    // Draws the text into the rectangle by the DT_ flags, laid out as TextLayout.h says (prefixes,
    // line ends, word break); with DT_CALCRECT it only measures and sets the rectangle's right and
    // bottom. Returns the height of the text.
    virtual int DrawText(std::string_view text, CRect& rect, unsigned format) = 0;

    // The bitmap part (xSrc, ySrc, wSrc, hSrc; y counted from the bottom row, as in the file)
    // drawn into the destination rectangle. Returns the number of scan lines, 0 when nothing was
    // drawn.
    virtual int StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                              const DibView& dib, unsigned usage, std::uint32_t rop) = 0;
    // The bitmap part drawn 1:1 at (xDest, yDest) as its top-left corner; scan lines startScan to
    // startScan + lines - 1 of the bitmap are given. Returns the number of scan lines drawn.
    virtual int SetDIBitsToDevice(int xDest, int yDest, int w, int h, int xSrc, int ySrc, int startScan, int lines,
                                  const DibView& dib, unsigned usage) = 0;

    // Saves the whole state; returns its level (from 1), 0 on failure.
    virtual int SaveDC() = 0;
    // Restores the state of that level (negative: relative to the latest) and drops the later
    // ones. False when there is no such level.
    virtual bool RestoreDC(int level) = 0;
};
