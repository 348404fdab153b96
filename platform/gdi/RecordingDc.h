// The device context of the tests: draws nothing, records every primitive with the state it was
// drawn in, and measures text with a fixed metric so that a test can compute where a text stands.
//
// Text metric (the selected font's cell height h = |height|; 300 when no font is selected or the
// height is 0):
//   - every character (Unicode code point; each byte of a malformed UTF-8 sequence counts as one)
//     is h / 2 wide (integer division), so GetTextExtent("abc") in a 300 font is (450, 300);
//   - every text is h high, the empty text too; the base line lies h / 5 above the bottom of the
//     cell (ascent h - h / 5);
//   - escapement is ignored for extents and boxes: a rotated text measures as an upright one.
//
// TextOut places the text's cell by the alignment around the reference point (y grows upwards:
// TA_TOP puts the cell below the point, TA_BOTTOM above it). With TA_UPDATECP the current
// position is the reference point and the coordinates passed are ignored; afterwards the position
// moves by the text's width: to the right for TA_LEFT, to the left for TA_RIGHT, not at all for
// TA_CENTER.
//
// DrawText lays the text out with the layout every device context shares (TextLayout.h), in lines
// of h each, and records the lines as drawn, each with the top-left corner of its cell rounded to
// whole units and its mnemonics. DT_CALCRECT draws and records nothing.
//
// The bitmap calls do not decode pixels: a bitmap whose info header (BITMAPINFOHEADER or larger,
// or BITMAPCOREHEADER) cannot be read draws nothing and returns 0; otherwise the call is recorded
// with the bitmap's size as its header gives it and returns the number of scan lines. Every form
// is recorded alike, compressed or not: a core header gives its 16-bit width and height, a
// top-down bitmap its negative height. (A CDib hands over a core header as the equivalent 40-byte
// header, so from a CDib the height is positive unless the rows are top-down.)
#pragma once

#include "platform/gdi/DcBase.h"
#include "platform/gdi/TextLayout.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class RecordingDc : public CDCBase {
public:
    enum class Kind {
        MoveTo,
        LineTo,
        Rectangle,
        Ellipse,
        Polygon,
        FillRect,
        TextOut,
        DrawText,
        StretchDIBits,
        SetDIBitsToDevice,
    };

    // One line that DrawText placed: its text as drawn (without prefixes), the left/top corner of
    // its cell, and the characters (counted from 0) it underlines as mnemonics.
    struct TextLine {
        std::string text;
        CPoint topLeft;
        std::vector<int> underlined;
    };

    struct Call {
        Kind kind = Kind::MoveTo;
        // MoveTo: the target. LineTo: start and end. Rectangle, Ellipse: the two corners as passed.
        // Polygon: the points. TextOut: the reference point used (the current position under
        // TA_UPDATECP). DrawText: empty.
        std::vector<CPoint> points;
        // Rectangle, Ellipse, FillRect: as passed. DrawText: the formatting rectangle as passed.
        // Bitmap calls: the destination (left = x, top = y, right = x + w, bottom = y + h).
        CRect rect;
        // TextOut and DrawText: the text as passed.
        std::string text;
        // TextOut: the cell the text occupies; DrawText: the cell of all its lines (top is the
        // larger y).
        CRect box;
        CSize extent;                // TextOut: the text's extent
        std::vector<TextLine> lines; // DrawText: the lines as placed
        unsigned format = 0;         // DrawText: the DT_ flags

        // Bitmap calls: the source part, the first scan line and line count (SetDIBitsToDevice),
        // and the bitmap's size from its header (height negative for a top-down bitmap; a core
        // header's 16-bit sides as they stand).
        CRect source; // left = xSrc, top = ySrc, right = xSrc + wSrc, bottom = ySrc + hSrc
        int startScan = 0;
        int scanLines = 0;
        int bitmapWidth = 0;
        int bitmapHeight = 0;

        // The state at the time of the call. `font` is empty when none was selected; `logFont`
        // is what texts used (the default face then). FillRect records the brush passed.
        CFont font;
        LOGFONT logFont;
        CPen pen;
        CBrush brush;
        unsigned align = 0;
        COLORREF textColor = 0;
        int bkMode = 0;
        COLORREF bkColor = 0;
        CPoint position; // the current position before the call
    };

    // A segment drawn by LineTo, with the pen it was drawn with.
    struct Segment {
        CPoint from;
        CPoint to;
        LOGPEN pen;
    };

    // Another device's text metric, which a recording can take over so that its extents and
    // DrawText lines are those the other device prints (kuvrender's trace measures as the PDF does).
    class Textmetrik {
    public:
        virtual ~Textmetrik() = default;
        virtual CSize Extent(const LOGFONT& font, std::string_view text) = 0;
        virtual LaidOutText LayOut(const LOGFONT& font, std::string_view text, const CRect& rect, unsigned format) = 0;
    };
    // From now on texts are measured with `metrik` (not owned; it must outlive the drawing);
    // null: the fixed metric above again.
    void SetTextmetrik(Textmetrik* metrik) { m_metrik = metrik; }

    // The metric above, for tests that compute positions.
    static int CharWidth(int cellHeight);
    static CSize MeasureText(std::string_view text, int cellHeight);
    // The cell height the current font gives texts.
    int CellHeight() const;

    // ---- CDC ----
    CPoint MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    bool Rectangle(int x1, int y1, int x2, int y2) override;
    bool Ellipse(int x1, int y1, int x2, int y2) override;
    bool Polygon(const CPoint* points, int count) override;
    void FillRect(const CRect& rect, const CBrush& brush) override;
    bool TextOut(int x, int y, std::string_view text) override;
    CSize GetTextExtent(std::string_view text) const override;
    int DrawText(std::string_view text, CRect& rect, unsigned format) override;
    int StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                      const DibView& dib, unsigned usage, std::uint32_t rop) override;
    int SetDIBitsToDevice(int xDest, int yDest, int w, int h, int xSrc, int ySrc, int startScan, int lines,
                          const DibView& dib, unsigned usage) override;

    // ---- What was recorded ----
    const std::vector<Call>& Calls() const { return m_calls; }
    // Calls of one kind, in order.
    std::vector<Call> CallsOf(Kind kind) const;
    // The texts of TextOut and DrawText calls, in order.
    std::vector<std::string> Texts() const;
    // The TextOut calls, in order.
    std::vector<Call> TextOuts() const { return CallsOf(Kind::TextOut); }
    // The segments drawn by LineTo, in order.
    std::vector<Segment> Lines() const;
    // The first TextOut of exactly this text; null when there is none.
    const Call* FindText(std::string_view text) const;
    // Forgets the recorded calls; the state stays.
    void Clear() { m_calls.clear(); }

private:
    Call NewCall(Kind kind) const;
    // The extent of a text in the metric in use.
    CSize Extent(std::string_view text) const;

    std::vector<Call> m_calls;
    Textmetrik* m_metrik = nullptr;
};
