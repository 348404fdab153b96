/*
 * Implements the recording device context: each drawing override takes a snapshot of the current
 * state through NewCall, fills in its own fields, appends the call to m_calls and returns a fixed
 * or computed result without drawing. Text extents come from the Textmetrik when one is set;
 * otherwise they come from the fixed metric, which is CountChars times half the cell height.
 * DrawText hands the same choice to the shared layout and turns its lines into recorded ones. The
 * bitmap calls read only the header sides, through ReadDibSize. The query methods then filter
 * m_calls in recording order.
 */
#include "platform/gdi/RecordingDc.h"

#include "platform/gdi/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

int Clamp(long long v)
{
    // Saturates instead of wrapping, so coordinate sums done in long long, such as x + w near
    // INT_MAX, end up in int range.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Characters as the foundation's UTF-8 helpers count them: a well-formed sequence is one
// character, every byte of a malformed one counts alone. (This library does not link foundation.)
long long CountChars(std::string_view text)
{
    long long n = 0;
    std::size_t pos = 0;
    // Each pass counts one character and advances by the sequence length when it is well formed,
    // else by one byte: "\xC3A" counts 2.
    while (pos < text.size()) {
        ++n;
        const unsigned char b0 = static_cast<unsigned char>(text[pos]);
        std::size_t len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b0 < 0x80) { ++pos; continue; }
        if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
        else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
        else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
        // A stray continuation byte or an invalid lead byte leaves len at 0, and so does a
        // sequence cut off by the end of the text; either way one byte counts alone.
        bool ok = len != 0 && pos + len <= text.size();
        for (std::size_t i = 1; ok && i < len; ++i) {
            const unsigned char b = static_cast<unsigned char>(text[pos + i]);
            if ((b & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms (below the minimum for their length), values above U+10FFFF and
        // surrogates are malformed too.
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        pos += ok ? len : 1;
    }
    return n;
}

// The cell of a text of extent `size` placed by `align` around the reference point.
CRect TextBox(CPoint ref, unsigned align, CSize size)
{
    long long left = ref.x;
    const unsigned horz = align & TA_HORZ_MASK;
    // With cx 450 and TA_CENTER the cell spans x - 225 to x + 225; TA_RIGHT ends it at x.
    if (horz == TA_CENTER) left -= size.cx / 2;
    else if (horz == TA_RIGHT) left -= size.cx;

    long long top = ref.y;
    const unsigned vert = align & TA_VERT_MASK;
    // top is the larger y: TA_BASELINE raises it by the ascent (cy 300: the cell spans y + 240
    // down to y - 60), and TA_BOTTOM raises it by the whole height.
    if (vert == TA_BASELINE) top += size.cy - size.cy / 5;
    else if (vert == TA_BOTTOM) top += size.cy;

    return {Clamp(left), Clamp(top), Clamp(left + size.cx), Clamp(top - size.cy)};
}

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Width and height from the info header; false when it cannot be read.
bool ReadDibSize(const DibView& dib, int& width, int& height)
{
    // Both pointers must be set, though only the info bytes are read; 12 bytes cover the header
    // size and a core header's sides.
    if (dib.info == nullptr || dib.bits == nullptr || dib.infoSize < 12) return false;
    const std::uint32_t headerSize = ReadU32(dib.info);
    if (headerSize == 12) {
        // A core header's sides are unsigned 16-bit values, so they are never negative here.
        width = dib.info[4] | (dib.info[5] << 8);
        height = dib.info[6] | (dib.info[7] << 8);
        return true;
    }
    if (headerSize < 40 || dib.infoSize < 40) return false;
    // Read as signed 32-bit values, so a top-down bitmap keeps its negative height.
    width = static_cast<std::int32_t>(ReadU32(dib.info + 4));
    height = static_cast<std::int32_t>(ReadU32(dib.info + 8));
    return true;
}

} // namespace

int RecordingDc::CharWidth(int cellHeight)
{
    return cellHeight / 2;
}

CSize RecordingDc::MeasureText(std::string_view text, int cellHeight)
{
    return {Clamp(CountChars(text) * CharWidth(cellHeight)), cellHeight};
}

int RecordingDc::CellHeight() const
{
    // Taken as long long so that negating an INT_MIN height cannot overflow before the clamp.
    const long long h = GetEffectiveFont().height;
    if (h == 0) return 300;
    return Clamp(h < 0 ? -h : h);
}

RecordingDc::Call RecordingDc::NewCall(Kind kind) const
{
    // The snapshot is taken before the primitive changes anything, so `position` is the position
    // before the call.
    const State& s = CurrentState();
    Call call;
    call.kind = kind;
    call.font = s.font;
    call.logFont = GetEffectiveFont();
    call.pen = s.pen;
    call.brush = s.brush;
    call.align = s.align;
    call.textColor = s.textColor;
    call.bkMode = s.bkMode;
    call.bkColor = s.bkColor;
    call.position = s.position;
    return call;
}

CPoint RecordingDc::MoveTo(int x, int y)
{
    Call call = NewCall(Kind::MoveTo);
    call.points = {{x, y}};
    m_calls.push_back(std::move(call));
    // Recorded before delegating, so the record keeps the old position.
    return CDCBase::MoveTo(x, y);
}

bool RecordingDc::LineTo(int x, int y)
{
    Call call = NewCall(Kind::LineTo);
    // Starts at the current position, then moves it to the end point, so consecutive LineTo calls
    // record connected segments.
    call.points = {GetCurrentPosition(), {x, y}};
    m_calls.push_back(std::move(call));
    SetCurrentPosition({x, y});
    return true;
}

bool RecordingDc::Rectangle(int x1, int y1, int x2, int y2)
{
    Call call = NewCall(Kind::Rectangle);
    call.points = {{x1, y1}, {x2, y2}};
    call.rect = {x1, y1, x2, y2};
    m_calls.push_back(std::move(call));
    return true;
}

bool RecordingDc::Ellipse(int x1, int y1, int x2, int y2)
{
    Call call = NewCall(Kind::Ellipse);
    call.points = {{x1, y1}, {x2, y2}};
    call.rect = {x1, y1, x2, y2};
    m_calls.push_back(std::move(call));
    return true;
}

bool RecordingDc::Polygon(const CPoint* points, int count)
{
    // A null array or fewer than two points records nothing.
    if (points == nullptr || count < 2) return false;
    Call call = NewCall(Kind::Polygon);
    call.points.assign(points, points + count);
    m_calls.push_back(std::move(call));
    return true;
}

void RecordingDc::FillRect(const CRect& rect, const CBrush& brush)
{
    Call call = NewCall(Kind::FillRect);
    call.rect = rect;
    call.brush = brush;
    m_calls.push_back(std::move(call));
}

bool RecordingDc::TextOut(int x, int y, std::string_view text)
{
    Call call = NewCall(Kind::TextOut);
    const unsigned align = call.align;
    const bool updateCp = (align & TA_UPDATECP) != 0;
    // Under TA_UPDATECP the passed x and y are ignored.
    const CPoint ref = updateCp ? GetCurrentPosition() : CPoint{x, y};
    call.points = {ref};
    call.text = std::string(text);
    call.extent = Extent(text);
    call.box = TextBox(ref, align, call.extent);
    // Only x moves. For example, position (100, 0) with "abc" in a 300 font and
    // TA_UPDATECP|TA_LEFT gives an extent of 450 and a new position of (550, 0).
    if (updateCp) {
        const unsigned horz = align & TA_HORZ_MASK;
        long long nx = ref.x;
        if (horz == TA_LEFT) nx += call.extent.cx;
        else if (horz == TA_RIGHT) nx -= call.extent.cx;
        SetCurrentPosition({Clamp(nx), ref.y});
    }
    m_calls.push_back(std::move(call));
    return true;
}

CSize RecordingDc::Extent(std::string_view text) const
{
    return m_metrik != nullptr ? m_metrik->Extent(GetEffectiveFont(), text) : MeasureText(text, CellHeight());
}

CSize RecordingDc::GetTextExtent(std::string_view text) const { return Extent(text); }

int RecordingDc::DrawText(std::string_view text, CRect& rect, unsigned format)
{
    // The fixed metric as the shared layout asks for it.
    class Measure : public TextMeasure {
    public:
        // Adapts the fixed metric to TextMeasure, so the shared layout breaks lines on the same
        // whole-unit widths that MeasureText gives.
        explicit Measure(int h) : m_h(h) {}
        double Width(std::string_view s) const override { return MeasureText(s, m_h).cx; }
        double LineHeight() const override { return m_h; }

    private:
        int m_h;
    };
    const LaidOutText layout = m_metrik != nullptr ? m_metrik->LayOut(GetEffectiveFont(), text, rect, format)
                                                   : LayOutText(Measure(CellHeight()), text, rect, format);
    // Only resizes `rect`; nothing is recorded.
    if (format & DT_CALCRECT) {
        rect = layout.CalcRect(rect);
        return layout.Result();
    }

    Call call = NewCall(Kind::DrawText);
    call.rect = rect;
    call.text = std::string(text);
    call.format = format;
    double boxLeft = 0.0;
    double boxRight = 0.0;
    for (const LaidOutText::Line& line : layout.lines) {
        // The first line sets both bounds, since call.lines is still empty then.
        boxLeft = call.lines.empty() ? line.left : std::min(boxLeft, line.left);
        boxRight = call.lines.empty() ? line.left + line.width : std::max(boxRight, line.left + line.width);
        // Mnemonic offsets are bytes into the line and are turned into character indices: a mark
        // after the two-byte "Ö" at offset 2 becomes 1.
        TextLine recorded{line.text, {RoundToInt(line.left), RoundToInt(line.top)}, {}};
        for (const std::size_t offset : line.mnemonics)
            recorded.underlined.push_back(static_cast<int>(CountChars(std::string_view(line.text).substr(0, offset))));
        call.lines.push_back(std::move(recorded));
    }
    // With no lines, the box starts at the rectangle's top.
    const double top = layout.lines.empty() ? rect.top : layout.lines.front().top;
    call.box = {RoundToInt(boxLeft), RoundToInt(top), RoundToInt(boxRight), RoundToInt(top - layout.Height())};
    m_calls.push_back(std::move(call));
    return layout.Result();
}

int RecordingDc::StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                               const DibView& dib, unsigned /*usage*/, std::uint32_t /*rop*/)
{
    int bw = 0;
    int bh = 0;
    if (!ReadDibSize(dib, bw, bh)) return 0;
    Call call = NewCall(Kind::StretchDIBits);
    // Right and bottom are summed in long long and clamped to the int range.
    call.rect = {xDest, yDest, Clamp(static_cast<long long>(xDest) + wDest), Clamp(static_cast<long long>(yDest) + hDest)};
    call.source = {xSrc, ySrc, Clamp(static_cast<long long>(xSrc) + wSrc), Clamp(static_cast<long long>(ySrc) + hSrc)};
    call.bitmapWidth = bw;
    call.bitmapHeight = bh;
    m_calls.push_back(std::move(call));
    // A top-down bitmap's negative height still returns a positive line count.
    const long long lines = bh < 0 ? -static_cast<long long>(bh) : bh;
    return Clamp(lines);
}

int RecordingDc::SetDIBitsToDevice(int xDest, int yDest, int w, int h, int xSrc, int ySrc, int startScan, int lines,
                                   const DibView& dib, unsigned /*usage*/)
{
    int bw = 0;
    int bh = 0;
    if (!ReadDibSize(dib, bw, bh)) return 0;
    Call call = NewCall(Kind::SetDIBitsToDevice);
    call.rect = {xDest, yDest, Clamp(static_cast<long long>(xDest) + w), Clamp(static_cast<long long>(yDest) + h)};
    // The source uses the destination's width and height, since this call does not stretch.
    call.source = {xSrc, ySrc, Clamp(static_cast<long long>(xSrc) + w), Clamp(static_cast<long long>(ySrc) + h)};
    call.startScan = startScan;
    call.scanLines = lines;
    call.bitmapWidth = bw;
    call.bitmapHeight = bh;
    m_calls.push_back(std::move(call));
    // Negative requests return 0; startScan does not limit the count.
    return std::max(lines, 0);
}

std::vector<RecordingDc::Call> RecordingDc::CallsOf(Kind kind) const
{
    // The matches are copied, so they stay valid after later recording or Clear.
    std::vector<Call> out;
    for (const Call& call : m_calls)
        if (call.kind == kind) out.push_back(call);
    return out;
}

std::vector<std::string> RecordingDc::Texts() const
{
    std::vector<std::string> out;
    for (const Call& call : m_calls)
        if (call.kind == Kind::TextOut || call.kind == Kind::DrawText) out.push_back(call.text);
    return out;
}

std::vector<RecordingDc::Segment> RecordingDc::Lines() const
{
    std::vector<Segment> out;
    for (const Call& call : m_calls)
        if (call.kind == Kind::LineTo) out.push_back({call.points[0], call.points[1], call.pen.GetLogPen()});
    return out;
}

const RecordingDc::Call* RecordingDc::FindText(std::string_view text) const
{
    // Only TextOut records match. The pointer refers into m_calls, so a later recorded call or
    // Clear can invalidate it.
    for (const Call& call : m_calls)
        if (call.kind == Kind::TextOut && call.text == text) return &call;
    return nullptr;
}
