/*
 * Maps a grid of cells onto device coordinates and draws lines and text labels in it. CDruckRaster
 * is set up by Init with the device origin, extent and column and row counts, then optionally
 * SetOrigin to shift grid coordinates and SetFonts for formula labels. Every grid point goes
 * through Map, where x grows to the right and y grows toward smaller device y. DrawTextAt picks a
 * placement by its Platz code and hands decimal and formula codes to DrawDecimalText and
 * DrawMarkupText, which read tags for sub- and superscripts and font changes. CFormelText draws
 * the looser cell mark-up of the summary, measured by GetMarkupTextWidth; the calls that select
 * fonts put back the one they found.
 */
#include "drawing/DruckRaster.h"

#include "foundation/Codepage.h"
#include "platform/gdi/Dc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

namespace {

int Clamp(long long v)
{
    // Narrows a long long sum to the int range, so coordinate arithmetic never wraps when stored
    // back as int.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Truncation toward zero that stays defined for values outside the int range: those are clamped,
// and NaN gives nothing.
std::optional<int> TruncToInt(double v)
{
    if (std::isnan(v)) return std::nullopt;
    // Infinity and values at or past either limit give that limit; the cast below only sees values
    // strictly inside the range.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

int Width(CDC* dc, std::string_view text)
{
    // Measured in whatever font is selected, so a caller must select the font before measuring.
    return dc->GetTextExtent(text).cx;
}

// ---- Mark-up of grid labels ----

enum class Tag { None, Subscript, Superscript, BaseLine, NormalFont, SymbolFont };

// The tag that starts at byte `pos`, with its length in bytes.
Tag MatchTag(std::string_view text, std::size_t pos, std::size_t& length)
{
    struct Entry {
        std::string_view name;
        Tag tag;
    };
    // Tags match exactly and case-sensitively, including the closing '>'.
    static constexpr Entry kTags[] = {
        {"<t>", Tag::Subscript}, {"<h>", Tag::Superscript}, {"<n>", Tag::BaseLine},
        {"<fn>", Tag::NormalFont}, {"<fs>", Tag::SymbolFont},
    };
    // Callers pass pos < text.size(), so this read is in range.
    if (text[pos] != '<') return Tag::None;
    for (const Entry& e : kTags) {
        if (text.substr(pos, e.name.size()) == e.name) {
            length = e.name.size();
            return e.tag;
        }
    }
    return Tag::None;
}

// The length used to right-align a label by estimate: characters, each tag counting as two.
long long MarkupEstimateLength(std::string_view text)
{
    long long n = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = 0;
        // Example: "a<t>b" estimates 1 + 2 + 1 = 4.
        if (MatchTag(text, pos, length) != Tag::None) {
            n += 2;
            pos += length;
        } else {
            // Utf8Next moves pos past one character, which counts as one.
            Utf8Next(text, pos);
            ++n;
        }
    }
    return n;
}

// ---- Mark-up of the summary cells ----

// In a summary cell a '<' followed by a letter opens a tag that runs to the next '>'; tags other
// than the known ones draw nothing. A '<' without both is text. `lastClose` is the position of
// the text's last '>' (npos when there is none).
bool IsCellTag(std::string_view text, std::size_t pos, std::size_t lastClose)
{
    // Example: "<x>" at position 0 with its '>' at 2 is a tag; "a<b" has no '>' and is text; "<1>"
    // is text because '1' is no letter.
    if (text[pos] != '<' || pos + 1 >= text.size()) return false;
    const char c = text[pos + 1];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Only the text's last '>' is checked, so a '>' at or past pos + 2 anywhere makes a later
    // search for '>' succeed.
    return letter && lastClose != std::string_view::npos && lastClose >= pos + 2;
}

} // namespace

// ---- GetMarkupTextWidth ----

int GetMarkupTextWidth(CDC* dc, std::string_view text, const CFont* normalFont, const CFont* symbolFont)
{
    if (dc == nullptr) return 0;
    // The selected font is kept so that a font tag's selection can be undone at the end.
    const CFont kept = dc->GetCurrentFont();
    bool replaced = false;
    long long width = 0;
    const std::size_t lastClose = text.rfind('>');
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = std::string_view::npos;
        if (text[pos] == '<') {
            const std::string_view rest = text.substr(pos);
            // A font tag needs its closing '>'; without one the '<' is text.
            const bool closed = lastClose != std::string_view::npos && lastClose > pos;
            if ((rest.starts_with("<fn") || rest.starts_with("<fs")) && closed) {
                // This search succeeds because the text's last '>' lies after pos.
                const std::size_t close = text.find('>', pos);
                // rest[2] is 'n' or 's'; a missing font leaves the current font selected, but the
                // tag is still skipped.
                const CFont* font = rest[2] == 'n' ? normalFont : symbolFont;
                if (font != nullptr) {
                    dc->SelectObject(*font);
                    replaced = true;
                }
                pos = close + 1;
                continue;
            }
            // Script tags change neither font nor width here, so the measured width leaves raising
            // and lowering out.
            if (rest.starts_with("<n>") || rest.starts_with("<t>") || rest.starts_with("<h>")) {
                pos += 3;
                continue;
            }
            // A '<' that starts no tag is text; its run reaches to the next '<' after it.
            end = text.find('<', pos + 1);
        } else {
            end = text.find('<', pos);
        }
        // A run with no '<' after it reaches the end of the text.
        if (end == std::string_view::npos) end = text.size();
        width += Width(dc, text.substr(pos, end - pos));
        // The sum is capped at each step, so long text cannot grow it without bound.
        width = std::min<long long>(width, INT_MAX);
        pos = end;
    }
    if (replaced) dc->SelectObject(kept);
    return Clamp(width);
}

// ---- CFormelText ----

void CFormelText::Draw(CDC* dc, const CRect& rect, unsigned flags, std::string_view text) const
{
    if (dc == nullptr) return;
    const unsigned keptAlign = dc->GetTextAlign();
    const CFont keptFont = dc->GetCurrentFont();
    // Selected before "X" is measured below, so the baseline depends on the normal font's height.
    if (normalFont != nullptr) dc->SelectObject(*normalFont);

    // Baseline: rect.bottom plus a quarter of the height of "X"; bottom 1000 and height 80 give
    // 1020.
    const long long baseLine = static_cast<long long>(rect.bottom) + dc->GetTextExtent("X").cy / 4;
    long long pen = rect.left + (static_cast<long long>(rect.right) - rect.left) / 2;
    // With both flag bits 2 and 4 set, the pen moves left by half the mark-up width, so a rect
    // from 100 to 300 and width 80 starts at 160; otherwise drawing starts at the centre, 200.
    if ((flags & 6) == 6) pen -= GetMarkupTextWidth(dc, text, normalFont, symbolFont) / 2;

    int fontShift = 0;
    int scriptShift = 0;
    const std::size_t lastClose = text.rfind('>');
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Each tag sets an offset that is subtracted from the baseline: symbol font -40,
        // superscript -60, subscript 60. With baseline 1000, text after "<fs><h>" stands at y =
        // 1000 + 40 + 60 = 1100. Unknown tags are skipped.
        if (IsCellTag(text, pos, lastClose)) {
            const char c1 = text[pos + 1];
            const char c2 = pos + 2 < text.size() ? text[pos + 2] : '\0';
            if (c1 == 'f' && c2 == 'n') {
                if (normalFont != nullptr) dc->SelectObject(*normalFont);
                fontShift = 0;
            } else if (c1 == 'f' && c2 == 's') {
                if (symbolFont != nullptr) dc->SelectObject(*symbolFont);
                fontShift = -40;
            } else if (c1 == 'h') {
                scriptShift = -60;
            } else if (c1 == 'n') {
                scriptShift = 0;
            } else if (c1 == 't') {
                scriptShift = 60;
            }
            // IsCellTag required a '>' at or past pos + 2, so this search does not fail.
            pos = text.find('>', pos + 2) + 1;
            continue;
        }
        // The run starts at pos + 1, so a '<' that is no tag is drawn with the text after it.
        std::size_t end = pos + 1;
        while (end < text.size() && !IsCellTag(text, end, lastClose))
            ++end;
        const std::string_view run = text.substr(pos, end - pos);
        const int x = Clamp(pen);
        const int y = Clamp(baseLine - fontShift - scriptShift);
        // With TA_UPDATECP the text goes to the current position set by MoveTo; the pen is
        // advanced by the measured width rather than read back.
        dc->SetTextAlign(TA_UPDATECP | TA_BOTTOM);
        dc->MoveTo(x, y);
        dc->TextOut(x, y, run);
        pen = Clamp(pen + Width(dc, run));
        pos = end;
    }

    // Font and alignment are put back so the caller's later text is unaffected.
    dc->SelectObject(keptFont);
    dc->SetTextAlign(keptAlign);
}

// ---- CDruckRaster ----

bool CDruckRaster::Init(int originX, int originY, int width, int height, int columns, int rows)
{
    m_originX = originX;
    m_originY = originY;
    m_width = width;
    m_height = height;
    m_columns = columns;
    m_rows = rows;
    // Offsets and formula fonts return to their defaults, so SetOrigin and SetFonts must come
    // after Init.
    m_offsetX = 0.0;
    m_offsetY = 0.0;
    m_formel = CFormelText();
    return true;
}

void CDruckRaster::SetOrigin(double offsetX, double offsetY)
{
    m_offsetX = offsetX;
    m_offsetY = offsetY;
}

void CDruckRaster::SetFonts(const CFont* normalFont, const CFont* symbolFont, int value)
{
    m_formel.normalFont = normalFont;
    m_formel.symbolFont = symbolFont;
    // One value serves both: superscripts and subscripts move away from the baseline by the same
    // amount.
    m_formel.rise = value;
    m_formel.drop = value;
}

namespace {

std::optional<int> MapX(int origin, int extent, double cells, double x)
{
    // Example: origin 500, extent 1000, 10 columns and x = 2.5 give 500 + 1000 / 10 × 2.5 = 750.
    // With zero cells the quotient is infinite, or NaN when the extent is zero too, so the result
    // is a clamped limit or nothing.
    const std::optional<int> d = TruncToInt(static_cast<double>(extent) / cells * x);
    if (!d) return std::nullopt;
    return Clamp(static_cast<long long>(origin) + *d);
}

std::optional<int> MapY(int origin, int extent, double cells, double y)
{
    const std::optional<int> d = TruncToInt(static_cast<double>(extent) / cells * y);
    if (!d) return std::nullopt;
    // Device y falls as grid y rises: origin 2000, extent 1500, 15 rows and y = 4 give 2000 - 400
    // = 1600.
    return Clamp(static_cast<long long>(origin) - *d);
}

} // namespace

int CDruckRaster::GetDeviceX(double x) const
{
    // A coordinate that is not a number has no place; the origin stands in for it.
    return MapX(m_originX, m_width, m_columns, x + m_offsetX).value_or(m_originX);
}

int CDruckRaster::GetDeviceY(double y) const
{
    // The same fallback as GetDeviceX, with the vertical origin.
    return MapY(m_originY, m_height, m_rows, y + m_offsetY).value_or(m_originY);
}

CPoint CDruckRaster::GetDevicePoint(double x, double y) const
{
    return {GetDeviceX(x), GetDeviceY(y)};
}

std::optional<CPoint> CDruckRaster::Map(double x, double y) const
{
    const std::optional<int> dx = MapX(m_originX, m_width, m_columns, x + m_offsetX);
    const std::optional<int> dy = MapY(m_originY, m_height, m_rows, y + m_offsetY);
    // A NaN in either coordinate yields nothing, and the drawing calls then skip the point.
    if (!dx || !dy) return std::nullopt;
    return CPoint{*dx, *dy};
}

void CDruckRaster::MoveTo(double x, double y)
{
    if (m_dc == nullptr) return;
    // A skipped move leaves the current position where it was, so a following LineTo starts from
    // the earlier point.
    if (const auto p = Map(x, y)) m_dc->MoveTo(p->x, p->y);
}

void CDruckRaster::LineTo(double x, double y)
{
    if (m_dc == nullptr) return;
    if (const auto p = Map(x, y)) m_dc->LineTo(p->x, p->y);
}

void CDruckRaster::DrawLine(double x1, double y1, double x2, double y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void CDruckRaster::DrawRect(double x1, double y1, double x2, double y2)
{
    // Traces the outline from (x1, y1) through (x1, y2), (x2, y2) and (x2, y1) back to the start.
    MoveTo(x1, y1);
    LineTo(x1, y2);
    LineTo(x2, y2);
    LineTo(x2, y1);
    LineTo(x1, y1);
}

void CDruckRaster::DrawTextAt(int code, double x, double y, std::string_view text)
{
    switch (code) {
    // These codes are handed on before the device check; the two drawing methods make their own.
    case Platz::DezimalOben:
    case Platz::DezimalUnten:
        DrawDecimalText(code, x, y, text);
        return;
    case Platz::FormelLinksTief:
    case Platz::FormelLinksUnten:
    case Platz::FormelRechtsUnten:
    case Platz::FormelMitteUnten:
        DrawMarkupText(code, x, y, text);
        return;
    default:
        break;
    }
    if (m_dc == nullptr) return;
    const auto p = Map(x, y);
    if (!p) return;

    struct Placement {
        unsigned align;
        int dx;
        int dy;
    };
    // Offsets are 100 across and 50 in y from the mapped point: RechtsUnten at device (700, 400)
    // puts the text's right edge at 600 and its bottom at 450.
    Placement placement{TA_LEFT | TA_TOP, 0, 0};
    switch (code) {
    case Platz::LinksOben: placement = {TA_LEFT | TA_TOP, 100, -50}; break;
    case Platz::LinksUnten: placement = {TA_LEFT | TA_BOTTOM, 100, 50}; break;
    case Platz::MitteOben: placement = {TA_CENTER | TA_TOP, 0, -50}; break;
    case Platz::MitteUnten: placement = {TA_CENTER | TA_BOTTOM, 0, 50}; break;
    case Platz::RechtsOben: placement = {TA_RIGHT | TA_TOP, -100, -50}; break;
    case Platz::RechtsUnten: placement = {TA_RIGHT | TA_BOTTOM, -100, 50}; break;
    default: break; // 2, 5, 8 and every unknown code: left and top at the point
    }
    m_dc->SetTextAlign(placement.align);
    m_dc->TextOut(Clamp(static_cast<long long>(p->x) + placement.dx), Clamp(static_cast<long long>(p->y) + placement.dy),
                  text);
}

void CDruckRaster::DrawTextCentered(int code, double x1, double x2, double y, std::string_view text)
{
    DrawTextAt(code, (x1 + x2) * 0.5, y, text);
}

void CDruckRaster::DrawTextInColumn(int code, const double* edges, double y, std::string_view text)
{
    // At least two edges are read; the text is centred between the first two.
    if (edges == nullptr) return;
    DrawTextAt(code, (edges[1] + edges[0]) * 0.5, y, text);
}

void CDruckRaster::DrawDecimalText(int code, double x, double y, std::string_view text)
{
    if (m_dc == nullptr) return;
    const auto p = Map(x, y);
    if (!p) return;

    // The separator is '.' when the text has one, else ','; one is appended when it is missing, so
    // "7" reads as integral part "7".
    const char separator = text.find('.') != std::string_view::npos ? '.' : ',';
    std::string copy(text);
    if (copy.find(separator) == std::string::npos) copy += separator;
    const std::string_view integral = std::string_view(copy).substr(0, copy.rfind(separator));
    // The shift puts the separator's middle on the point: "12,5" starts width("12") + width(",") /
    // 2 left of x. The integral part ends at the last separator, so "1.234.5" measures "1.234".
    const long long shift = static_cast<long long>(Width(m_dc, integral)) + Width(m_dc, std::string_view(&separator, 1)) / 2;

    const bool bottom = code == Platz::DezimalUnten;
    m_dc->SetTextAlign(bottom ? TA_BOTTOM : TA_TOP);
    // DezimalUnten puts the bottom at y + 50, DezimalOben the top at y - 50.
    m_dc->TextOut(Clamp(p->x - shift), Clamp(static_cast<long long>(p->y) + (bottom ? 50 : -50)), text);
}

int CDruckRaster::DrawMarkupText(int code, double x, double y, std::string_view text)
{
    // Returns 1 on every path, whether drawn or not.
    if (m_dc == nullptr) return 1;
    const auto p = Map(x, y);
    if (!p) return 1;

    // The baseline is the mapped y minus 50 for FormelLinksTief and plus 50 for the other formula
    // codes.
    const long long baseLine = static_cast<long long>(p->y) + (code == Platz::FormelLinksTief ? -50 : 50);
    long long px = p->x;
    // Right alignment is estimated at 47 units per character: "m<h>2" estimates 4 and moves 188
    // left, before the 100 added below.
    if (code == Platz::FormelRechtsUnten) px -= 47 * MarkupEstimateLength(text);

    m_dc->SetTextAlign(TA_BOTTOM);
    const CFont kept = m_dc->GetCurrentFont();
    if (m_formel.normalFont != nullptr) m_dc->SelectObject(*m_formel.normalFont);

    long long pen = px + 100;
    // Centred on the point by the measured width; neither the estimate nor the 100 offset applies.
    if (code == Platz::FormelMitteUnten) pen = p->x - GetMarkupTextWidth(m_dc, text, m_formel.normalFont, m_formel.symbolFont) / 2;
    pen = Clamp(pen);

    // Characters of one style are drawn as one text from the first one's place, so that a PDF
    // reader finds the words. Each character still stands where the widths of those before it
    // put it, which holds while the run's width stays the sum of its characters' widths; a
    // character that would break that (a device that kerns) starts a run of its own.
    long long currentY = baseLine;
    std::string run;
    long long runX = 0;
    const auto flush = [&] {
        if (!run.empty()) m_dc->TextOut(Clamp(runX), Clamp(currentY), run);
        run.clear();
    };

    // Tags are read where they stand rather than rewritten into escapes first, so that an
    // underscore in a stored value is drawn and nothing after it is lost.
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = 0;
        const Tag tag = MatchTag(text, pos, length);
        // A tag ends the pending run, so it is drawn at its own height and in its own font.
        if (tag != Tag::None) flush();
        switch (tag) {
        case Tag::BaseLine:
            currentY = baseLine;
            break;
        case Tag::Superscript:
            // Superscript and subscript also move the pen 25 right; rise and drop come from
            // SetFonts.
            pen = Clamp(pen + 25);
            currentY = baseLine + m_formel.rise;
            break;
        case Tag::Subscript:
            pen = Clamp(pen + 25);
            currentY = baseLine - m_formel.drop;
            break;
        case Tag::NormalFont:
            if (m_formel.normalFont != nullptr) m_dc->SelectObject(*m_formel.normalFont);
            break;
        case Tag::SymbolFont:
            if (m_formel.symbolFont != nullptr) m_dc->SelectObject(*m_formel.symbolFont);
            break;
        case Tag::None: {
            const std::size_t start = pos;
            Utf8Next(text, pos);
            const std::string_view character = text.substr(start, pos - start);
            const int width = Width(m_dc, character);
            // Example: run "A" at runX 100 with pen 160 after it, and V 70 wide. If "AV" measures
            // 130, 100 + 130 equals 160 + 70 and V joins; if kerning makes it 120, the run is
            // drawn and V starts a new one at 160.
            if (!run.empty() && runX + Width(m_dc, run + std::string(character)) != pen + width) flush();
            if (run.empty()) runX = pen;
            run.append(character);
            pen = Clamp(pen + width);
            // Utf8Next has already moved pos, so the tag-length step below is skipped.
            continue;
        }
        }
        pos += length;
    }
    // Draws whatever run is still pending at the end.
    flush();

    // The font is restored; the text alignment stays TA_BOTTOM.
    m_dc->SelectObject(kept);
    return 1;
}

std::vector<double> GridSteps(double first, double step, int count)
{
    std::vector<double> steps;
    // Each value is computed from first rather than summed, so rounding does not build up: first
    // 1, step 0.5 and count 3 give 1, 1.5, 2; a count of 0 or less gives none.
    for (int i = 0; i < count; ++i) steps.push_back(first + step * i);
    return steps;
}

void CDruckRaster::DrawRowLines(double x1, double x2, std::span<const double> rows)
{
    // Each y gets a horizontal line from x1 to x2 in grid units.
    for (double y : rows) DrawLine(x1, y, x2, y);
}

void CDruckRaster::DrawRowLines(double x1, double x2, std::initializer_list<double> rows)
{
    DrawRowLines(x1, x2, std::span<const double>(rows.begin(), rows.size()));
}

void CDruckRaster::DrawColumnLines(std::span<const double> edges, double y1, double y2)
{
    // Each x gets a vertical line from y1 to y2.
    for (double x : edges) DrawLine(x, y1, x, y2);
}

void CDruckRaster::DrawColumnLines(std::initializer_list<double> edges, double y1, double y2)
{
    DrawColumnLines(std::span<const double>(edges.begin(), edges.size()), y1, y2);
}

void CDruckRaster::DrawGrid(double xStart, double columnWidth, int columns, int rows)
{
    // Only inner lines are drawn: columns - 1 verticals from y 0 to rows and rows - 1 horizontals.
    // xStart 2, width 1.5, 3 columns and 4 rows give verticals at 3.5 and 5, and horizontals at y
    // 1, 2 and 3 from 2 to 6.5.
    for (int i = 1; i < columns; ++i) {
        const double x = xStart + i * columnWidth;
        DrawLine(x, 0.0, x, rows);
    }
    const double xEnd = xStart + columns * columnWidth;
    for (int j = 1; j < rows; ++j)
        DrawLine(xStart, j, xEnd, j);
}
