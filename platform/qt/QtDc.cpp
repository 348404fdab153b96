#include "platform/qt/QtDc.h"

#include "platform/qt/QtDibCache.h"
#include "platform/qt/QtFonts.h"
#include "platform/gdi/TextLayout.h"

#include <QBrush>
#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double kLogicalPerInch = 2540.0;
// Texts are laid out in a font of this many pixels per em and scaled onto the device: the
// advances then are the design units of the faces, the same on every device.
constexpr double kLayoutPixels = 2048.0;
// Device coordinates are kept within this range: far beyond any page at any resolution, well
// inside what Qt's rasteriser and the PDF writer take.
constexpr double kDeviceLimit = 1.0e6;
// Bold in a stand-in without a heavy bold: the glyphs are drawn again this far (per em) to either
// side along the text, which thickens the stems by about half. Two copies of a glyph cost a PDF a
// few bytes where a stroked outline cost it the whole outline. Copies across the text would
// thicken horizontal strokes as well, but rasterisers (ours for images and the preview, and PDF
// viewers on screen) place glyphs in whole pixels across the base line: a shift below a pixel
// would thicken one line by a whole pixel and the next not at all.
constexpr double kBoldOffset = 0.0225;
// One dot of a dotted pen, in millimetres.
constexpr double kDotMillimetres = 0.2;
constexpr int kHalftone = 4; // SetStretchBltMode: smooth stretching

double Clamp(double v, double limit)
{
    if (std::isnan(v)) return 0.0;
    return std::clamp(v, -limit, limit);
}

int ToInt(double v)
{
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing of it lies inside. `cut`
// receives how far the start moved, so that dash patterns keep their phase.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box, double& cut)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF start = a;
    cut = t0 * std::hypot(dx, dy);
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

// GDI's proportions of its styles (dash 18:6, dot 3:3, ...) with a dot of kDotMillimetres.
QList<qreal> DashPattern(int style, double dot)
{
    switch (style) {
    case PS_DASH: return {6 * dot, 2 * dot};
    case PS_DOT: return {dot, dot};
    case PS_DASHDOT: return {3 * dot, 2 * dot, dot, 2 * dot};
    case PS_DASHDOTDOT: return {3 * dot, dot, dot, dot, dot, dot};
    default: return {};
    }
}

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t Utf8Length(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

} // namespace

CQtDc::CQtDc(QPainter* painter, double dpi, QPointF origin)
    : m_painter(painter), m_dpi(std::isfinite(dpi) && dpi > 0.0 ? dpi : 96.0), m_origin(origin)
{
    m_scale = m_dpi / kLogicalPerInch;
    SetUpFonts();
}

QPointF CQtDc::ToDevice(double x, double y) const
{
    return QPointF(Clamp(m_origin.x() + x * m_scale, kDeviceLimit), Clamp(m_origin.y() - y * m_scale, kDeviceLimit));
}

bool CQtDc::Active() const { return m_painter != nullptr && m_painter->isActive(); }

// ---- Fonts and texts --------------------------------------------------------------------------

const CQtDc::FontSetup& CQtDc::Font() const
{
    const LOGFONT lf = GetEffectiveFont();
    if (m_font && m_font->logFont == lf) return *m_font;

    const QtFace& face = ResolveFace(lf.faceName);
    FontSetup setup;
    setup.logFont = lf;
    setup.mapSymbols = face.mapSymbols;
    const bool bold = lf.weight >= FW_SEMIBOLD;
    // Bold in a stand-in without a heavy bold: its heavier copy, or thickened where there is none.
    const bool heavierCopy = bold && face.synthesizeBold && !face.boldFamily.isEmpty();
    setup.thicken = bold && face.synthesizeBold && !heavierCopy;
    const double cellPerEm = face.ascent + face.descent;
    // In doubles: a height of INT_MIN has no int negation.
    const double height = lf.height == 0 ? 300.0 : static_cast<double>(lf.height);
    setup.em = height > 0.0 ? height / cellPerEm : -height;
    setup.ascent = setup.em * face.ascent;
    setup.descent = setup.em * face.descent;
    setup.unitsPerPixel = setup.em / kLayoutPixels;

    QFont font(heavierCopy ? face.boldFamily : face.family);
    font.setPixelSize(static_cast<int>(kLayoutPixels));
    font.setWeight(static_cast<QFont::Weight>(lf.weight <= 0 ? FW_NORMAL : std::min(lf.weight, 1000)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false); // TextOut and GetTextExtent do not kern
    setup.font = font;
    setup.glyphs = GlyphFontFor(font);
    m_font = setup;
    return *m_font;
}

QString CQtDc::TextFor(const FontSetup& font, std::string_view text) const
{
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return font.mapSymbols ? MapSymbolText(s) : s;
}

double CQtDc::AdvanceOf(const FontSetup& font, const QString& text) const
{
    if (text.isEmpty()) return 0.0;
    return font.glyphs->Advance(text) * font.unitsPerPixel;
}

CSize CQtDc::GetTextExtent(std::string_view text) const
{
    const FontSetup& font = Font();
    return CSize{ToInt(AdvanceOf(font, TextFor(font, text))), ToInt(font.ascent + font.descent)};
}

void CQtDc::DrawTextLine(const FontSetup& font, const QString& text, double x, double y, double angle, unsigned align,
                         const std::vector<std::pair<double, double>>& underlines) const
{
    if (text.isEmpty() || !Active()) return;
    const double devX = m_origin.x() + x * m_scale;
    const double devY = m_origin.y() - y * m_scale;
    if (std::abs(devX) >= kDeviceLimit || std::abs(devY) >= kDeviceLimit) return;
    const double scale = font.unitsPerPixel * m_scale; // device pixels per layout pixel
    // A letter larger than the range of device coordinates shows nothing sensible.
    if (!(scale > 0.0) || scale * kLayoutPixels > kDeviceLimit) return;

    // Everything below is in layout pixels along the (turned) text; y grows downwards.
    double advance = 0.0;
    const QList<QGlyphRun> runs = font.glyphs->Runs(text, &advance);
    const double ascent = font.ascent / font.unitsPerPixel;
    const double descent = font.descent / font.unitsPerPixel;
    double left = 0.0;
    const unsigned horizontal = align & TA_HORZ_MASK;
    if (horizontal == TA_CENTER)
        left = -advance / 2.0;
    else if (horizontal == TA_RIGHT)
        left = -advance;
    double baseline = ascent; // TA_TOP: the cell's top at the point
    const unsigned vertical = align & TA_VERT_MASK;
    if (vertical == TA_BASELINE)
        baseline = 0.0;
    else if (vertical == TA_BOTTOM)
        baseline = -descent;

    // The transform is set and put back rather than saved and restored: a restore makes a PDF
    // write the painter's whole state at once, even when nothing is drawn before the next text.
    const QTransform previous = m_painter->worldTransform();
    QTransform placement = previous;
    placement.translate(devX, devY);
    if (angle != 0.0) placement.rotate(angle);
    placement.scale(scale, scale);
    m_painter->setWorldTransform(placement);
    if (GetBkMode() == OPAQUE)
        m_painter->fillRect(QRectF(left, baseline - ascent, advance, ascent + descent), ToQColor(GetBkColor()));
    const QColor color = ToQColor(GetTextColor());
    m_painter->setPen(QPen(color));
    // The glyphs as measured, one run per font: drawText would join letters into ligatures.
    const QPointF origin(left, baseline);
    for (QGlyphRun run : runs) {
        run.setUnderline(font.font.underline());
        run.setStrikeOut(font.font.strikeOut());
        m_painter->drawGlyphRun(origin, run);
    }
    if (!underlines.empty()) {
        const QRawFont& raw = font.glyphs->RawFont();
        const double thickness = std::max(raw.lineThickness(), 1.0);
        for (const auto& [from, width] : underlines)
            m_painter->fillRect(QRectF(left + from / font.unitsPerPixel, baseline + raw.underlinePosition(),
                                       width / font.unitsPerPixel, thickness),
                                color);
    }
    if (font.thicken) {
        // Both copies in one run per font: one text object in a PDF.
        const double offset = kBoldOffset * kLayoutPixels;
        for (const QGlyphRun& run : runs) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            QList<QPointF> placed;
            placed.reserve(2 * positions.size());
            for (const double shift : {-offset, offset})
                for (const QPointF& at : positions) placed.append(at + QPointF(shift, 0.0));
            QGlyphRun copies;
            copies.setRawFont(run.rawFont());
            copies.setGlyphIndexes(glyphs + glyphs);
            copies.setPositions(placed);
            m_painter->drawGlyphRun(origin, copies);
        }
    }
    m_painter->setWorldTransform(previous);
}

bool CQtDc::TextOut(int x, int y, std::string_view text)
{
    const FontSetup& font = Font();
    const QString s = TextFor(font, text);
    const unsigned align = GetTextAlign();
    const bool updateCp = (align & TA_UPDATECP) != 0;
    const CPoint at = updateCp ? GetCurrentPosition() : CPoint{x, y};

    int escapement = font.logFont.escapement % 3600;
    if (escapement == 1) escapement = 0; // the sheets' "no turn"
    const double angle = escapement / 10.0;
    DrawTextLine(font, s, at.x, at.y, angle, align);

    if (updateCp) {
        // The position moves along the text: forwards for left-aligned, backwards for
        // right-aligned, not at all for centred text.
        const unsigned horizontal = align & TA_HORZ_MASK;
        double along = 0.0;
        if (horizontal == TA_LEFT)
            along = AdvanceOf(font, s);
        else if (horizontal == TA_RIGHT)
            along = -AdvanceOf(font, s);
        const double radians = angle * std::numbers::pi / 180.0;
        // Device y grows downwards, logical y upwards.
        SetCurrentPosition(CPoint{ToInt(at.x + along * std::cos(radians)), ToInt(at.y - along * std::sin(radians))});
    }
    return true;
}

LaidOutText CQtDc::LayOut(std::string_view text, const CRect& rect, unsigned format) const
{
    // The selected font as the shared layout asks for it.
    class Measure : public TextMeasure {
    public:
        Measure(const CQtDc& dc, const FontSetup& font) : m_dc(dc), m_font(font) {}
        double Width(std::string_view s) const override { return m_dc.AdvanceOf(m_font, m_dc.TextFor(m_font, s)); }
        double LineHeight() const override { return m_font.ascent + m_font.descent; }

    private:
        const CQtDc& m_dc;
        const FontSetup& m_font;
    };
    return LayOutText(Measure(*this, Font()), text, rect, format);
}

int CQtDc::DrawText(std::string_view text, CRect& rect, unsigned format)
{
    const FontSetup& font = Font();
    const LaidOutText layout = LayOut(text, rect, format);
    if (format & DT_CALCRECT) {
        rect = layout.CalcRect(rect);
        return layout.Result();
    }
    if (!Active()) return layout.Result();

    m_painter->save();
    if ((format & DT_NOCLIP) == 0)
        m_painter->setClipRect(DeviceRect(rect.left, rect.top, rect.right, rect.bottom), Qt::IntersectClip);
    std::vector<std::pair<double, double>> underlines;
    for (const LaidOutText::Line& line : layout.lines) {
        underlines.clear();
        for (const std::size_t offset : line.mnemonics) {
            const std::string_view all(line.text);
            const std::size_t length = Utf8Length(static_cast<unsigned char>(all[offset]));
            underlines.emplace_back(AdvanceOf(font, TextFor(font, all.substr(0, offset))),
                                    AdvanceOf(font, TextFor(font, all.substr(offset, length))));
        }
        DrawTextLine(font, TextFor(font, line.text), line.left, line.top, 0.0, TA_LEFT | TA_TOP, underlines);
    }
    m_painter->restore();
    return layout.Result();
}

// ---- Pens, brushes and shapes -----------------------------------------------------------------

double CQtDc::PenWidthInPixels() const
{
    const LOGPEN& pen = GetCurrentPen().GetLogPen();
    if (pen.width <= 1) return 1.0;
    return std::max(1.0, std::min(pen.width * m_scale, kDeviceLimit));
}

QPen CQtDc::MakePen() const
{
    const LOGPEN& lp = GetCurrentPen().GetLogPen();
    if (lp.style == PS_NULL) return QPen(Qt::NoPen);
    const QColor color = ToQColor(lp.color);
    const double width = lp.width * m_scale;
    if (lp.width <= 1 || width < 1.0) {
        QPen pen(color, 0); // one device pixel
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        if (lp.width <= 1) {
            // A cosmetic pen's dashes are counted in device pixels.
            const double dot = std::max(1.0, kDotMillimetres * m_dpi / 25.4);
            const QList<qreal> pattern = DashPattern(lp.style, dot);
            if (!pattern.isEmpty()) pen.setDashPattern(pattern);
        }
        return pen;
    }
    return QPen(color, std::min(width, kDeviceLimit), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QBrush CQtDc::MakeBrush(const CBrush& brush) const
{
    const LOGBRUSH& lb = brush.GetLogBrush();
    if (!brush.IsCreated() || lb.style == BS_NULL) return QBrush(Qt::NoBrush);
    return QBrush(ToQColor(lb.color));
}

QRectF CQtDc::PaintedArea() const
{
    QRectF area(m_painter->window());
    bool invertible = false;
    const QTransform inverse = m_painter->worldTransform().inverted(&invertible);
    if (invertible) area = inverse.mapRect(area);
    const double margin = PenWidthInPixels() + 2.0;
    return area.adjusted(-margin, -margin, margin, margin);
}

QRectF CQtDc::DeviceRect(double x1, double y1, double x2, double y2) const
{
    return QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized();
}

bool CQtDc::LineTo(int x, int y)
{
    const CPoint from = GetCurrentPosition();
    SetCurrentPosition({x, y});
    if (!Active()) return false;
    const QPen pen = MakePen();
    if (pen.style() == Qt::NoPen) return true;
    // Cut before clamping, so that the part on the page keeps its direction.
    QPointF a(m_origin.x() + from.x * m_scale, m_origin.y() - from.y * m_scale);
    QPointF b(m_origin.x() + x * m_scale, m_origin.y() - y * m_scale);
    double cut = 0.0;
    if (!ClipSegment(a, b, PaintedArea(), cut)) return true;
    QPen drawn = pen;
    if (pen.style() == Qt::CustomDashLine) drawn.setDashOffset(cut);
    // The pen stays in the painter: a PDF writes it only when the next one differs.
    m_painter->setPen(drawn);
    m_painter->drawLine(a, b);
    return true;
}

template <typename Draw>
void CQtDc::DrawShape(const Draw& draw)
{
    // The pen stays in the painter as a line leaves it; the brush goes again, since a PDF writes
    // a brush anew with every text's placement.
    m_painter->setPen(MakePen());
    m_painter->setBrush(MakeBrush(GetCurrentBrush()));
    draw();
    m_painter->setBrush(Qt::NoBrush);
}

bool CQtDc::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!Active()) return false;
    DrawShape([&] { m_painter->drawRect(DeviceRect(x1, y1, x2, y2)); });
    return true;
}

bool CQtDc::Ellipse(int x1, int y1, int x2, int y2)
{
    if (!Active()) return false;
    DrawShape([&] { m_painter->drawEllipse(DeviceRect(x1, y1, x2, y2)); });
    return true;
}

bool CQtDc::Polygon(const CPoint* points, int count)
{
    if (points == nullptr || count < 2 || !Active()) return false;
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i) polygon << ToDevice(points[i].x, points[i].y);
    DrawShape([&] { m_painter->drawPolygon(polygon, Qt::OddEvenFill); });
    return true;
}

void CQtDc::FillRect(const CRect& rect, const CBrush& brush)
{
    if (!Active()) return;
    const QBrush fill = MakeBrush(brush);
    if (fill.style() == Qt::NoBrush) return;
    m_painter->fillRect(DeviceRect(rect.left, rect.top, rect.right, rect.bottom), fill);
}

// ---- Bitmaps ----------------------------------------------------------------------------------

namespace {

// A source rectangle in the bitmap's own terms (rows counted from the bottom for a bottom-up
// bitmap, from the top for a top-down one) as rows counted from the top; corners in any order.
QRectF TopBasedSource(double x, double y, double w, double h, double height, bool topDown)
{
    const double x0 = std::min(x, x + w);
    const double x1 = std::max(x, x + w);
    const double y0 = std::min(y, y + h);
    const double y1 = std::max(y, y + h);
    if (topDown) return QRectF(QPointF(x0, y0), QPointF(x1, y1));
    return QRectF(QPointF(x0, height - y1), QPointF(x1, height - y0));
}

// The info bytes of the bitmap with its height set to `rows` (negative: top-down), so that it
// decodes as the band of scan lines its bits hold.
std::vector<std::uint8_t> InfoWithRows(const DibView& dib, const DibHeader& header, std::int32_t rows)
{
    std::vector<std::uint8_t> info(dib.info, dib.info + dib.infoSize);
    if (header.headerSize == 12) { // BITMAPCOREHEADER: 16 bits at offset 6
        info[6] = static_cast<std::uint8_t>(rows);
        info[7] = static_cast<std::uint8_t>(rows >> 8);
    } else {
        for (int i = 0; i < 4; ++i)
            info[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(rows) >> (8 * i));
    }
    return info;
}

} // namespace

QImage CQtDc::DibImage(const DibView& dib) const
{
    return m_dibCache != nullptr ? m_dibCache->Image(dib) : DecodeDibImage(dib);
}

int CQtDc::DrawDibPart(const QImage& band, int bandTop, QRectF source, QRectF target)
{
    if (!Active() || band.isNull() || source.isEmpty() || target.isEmpty()) return 0;
    const QRectF available(0.0, bandTop, band.width(), band.height());
    const QRectF part = source.intersected(available);
    if (part.isEmpty()) return 0;
    // The part that exists keeps its place in the target.
    const double sx = target.width() / source.width();
    const double sy = target.height() / source.height();
    const QRectF to(target.left() + (part.left() - source.left()) * sx, target.top() + (part.top() - source.top()) * sy,
                    part.width() * sx, part.height() * sy);

    const QRect rows(static_cast<int>(part.left()), static_cast<int>(part.top()) - bandTop,
                     static_cast<int>(part.width()), static_cast<int>(part.height()));
    m_painter->save();
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, GetStretchBltMode() == kHalftone);
    // A PDF keeps the picture as it is (Flate, not JPEG).
    m_painter->setRenderHint(QPainter::LosslessImageRendering, true);
    if (rows == band.rect()) {
        // The image whole, never a copy: the PDF writer stores one image per cacheKey().
        m_painter->drawImage(to, band);
    } else {
        // A copy of its own: a print preview keeps the image after this returns.
        m_painter->drawImage(to, band.copy(rows));
    }
    m_painter->restore();
    return rows.height();
}

int CQtDc::StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                         const DibView& dib, unsigned usage, std::uint32_t /*rop: always a copy*/)
{
    if (usage != DIB_RGB_COLORS || !Active()) return 0;
    DibHeader header;
    if (!ReadDibHeader(dib, header)) return 0;
    const QImage image = DibImage(dib);
    if (image.isNull()) return 0;
    const QRectF source = TopBasedSource(xSrc, ySrc, wSrc, hSrc, header.height, header.topDown);
    // Upright whatever the signs: the picture's top row at the top of the page.
    const QRectF target =
        DeviceRect(xDest, yDest, static_cast<double>(xDest) + wDest, static_cast<double>(yDest) + hDest);
    return DrawDibPart(image, 0, source, target);
}

int CQtDc::SetDIBitsToDevice(int xDest, int yDest, int w, int h, int xSrc, int ySrc, int startScan, int lines,
                             const DibView& dib, unsigned usage)
{
    if (usage != DIB_RGB_COLORS || !Active() || startScan < 0 || lines <= 0) return 0;
    DibHeader header;
    if (!ReadDibHeader(dib, header)) return 0;
    const int fullHeight = header.height;
    if (startScan >= fullHeight) return 0;
    const int bandRows = std::min(lines, fullHeight - startScan);
    const bool topDown = header.topDown;

    QImage band;
    int bandTop = 0;
    if (header.compression == BI_RLE8 || header.compression == BI_RLE4) {
        // A run-length stream always holds the whole picture.
        band = DibImage(dib);
    } else if (startScan == 0 && bandRows == fullHeight) {
        band = DibImage(dib);
    } else {
        // The bits hold scan lines startScan to startScan + bandRows - 1 only: decode them as a
        // bitmap of that height.
        const std::vector<std::uint8_t> info = InfoWithRows(dib, header, topDown ? -bandRows : bandRows);
        band = DibImage(DibView{info.data(), info.size(), dib.bits, dib.bitsSize});
        bandTop = topDown ? startScan : fullHeight - startScan - bandRows;
    }
    if (band.isNull()) return 0;

    const QRectF source = TopBasedSource(xSrc, ySrc, w, h, fullHeight, topDown);
    // One bitmap pixel on one device pixel, the top-left corner at the point.
    const QPointF corner = ToDevice(xDest, yDest);
    const QRectF target(corner, QSizeF(source.width(), source.height()));
    return DrawDibPart(band, bandTop, source, target);
}

// ---- The printer's metric for recordings --------------------------------------------------------

// Texts are laid out independently of the resolution, so measuring needs no painter.
CQtTextmetrik::CQtTextmetrik() : m_dc(nullptr, 1200.0) {}

CSize CQtTextmetrik::Extent(const LOGFONT& font, std::string_view text)
{
    m_dc.SelectObject(CFont(font));
    return m_dc.GetTextExtent(text);
}

LaidOutText CQtTextmetrik::LayOut(const LOGFONT& font, std::string_view text, const CRect& rect, unsigned format)
{
    m_dc.SelectObject(CFont(font));
    return m_dc.LayOut(text, rect, format);
}
