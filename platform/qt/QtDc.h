// The device context on a QPainter: printer, print preview, PDF writer and images draw alike.
//
// Logical units are 0.01 mm with y growing upwards; the device grows downwards. Every point is
// mapped here (device x = origin x + x × dpi / 2540, device y = origin y − y × dpi / 2540); the
// painter itself is never mirrored, which would mirror texts and pictures. Coordinates far
// outside any page are clamped, lines are cut to the painted area, so nothing absurd reaches Qt.
//
// Fonts: a positive height is the cell height (ascent + descent) of the face the sheets were laid
// out for; the em size comes from that face's metrics (QtFonts), not from the stand-in's, so texts
// keep their sizes and positions whichever font stands in. Texts are laid out in a font of a
// fixed size and scaled onto the device, so widths do not depend on the resolution and what
// GetTextExtent reports is what is drawn: one glyph per character with its own advance, no
// ligatures, no kerning (QtGlyphFont). DrawText lines come from the shared layout
// (platform/gdi/TextLayout.h), as on RecordingDc; its mnemonics are underlined. Escapement turns the text by tenths of a degree from
// the device's x axis towards its y axis: 2700 reads bottom to top on the page; 1 counts as 0.
//
// Pens follow GDI: width 0 or 1 is one device pixel; a wider pen is in logical units, drawn solid
// with round ends and joins; a dotted or dashed pen wider than 1 draws solid. Dots and dashes of
// thin pens are spaced in millimetres (a dot is 0.2 mm), so a PDF at any resolution shows them.
//
// Render hints (antialiasing) are left to the caller. Fonts need a QGuiApplication.
#pragma once

#include "platform/gdi/DcBase.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/TextLayout.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QImage;
class QPainter;
class QPen;
class QBrush;
class QtGlyphFont;
class CQtDibCache;

class CQtDc : public CDCBase {
public:
    // `painter` draws on the device and must stay active while this draws; it is not owned.
    // `dpi` is the device's resolution; `origin` is the device point of the logical origin (the
    // top-left corner of the printable area).
    CQtDc(QPainter* painter, double dpi, QPointF origin = QPointF());

    bool LineTo(int x, int y) override;
    bool Rectangle(int x1, int y1, int x2, int y2) override;
    bool Ellipse(int x1, int y1, int x2, int y2) override;
    bool Polygon(const CPoint* points, int count) override;
    void FillRect(const CRect& rect, const CBrush& brush) override;

    bool TextOut(int x, int y, std::string_view text) override;
    CSize GetTextExtent(std::string_view text) const override;
    int DrawText(std::string_view text, CRect& rect, unsigned format) override;
    // The lines DrawText draws, laid out in the selected font; draws nothing.
    LaidOutText LayOut(std::string_view text, const CRect& rect, unsigned format) const;

    int StretchDIBits(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                      const DibView& dib, unsigned usage, std::uint32_t rop) override;
    int SetDIBitsToDevice(int xDest, int yDest, int w, int h, int xSrc, int ySrc, int startScan, int lines,
                          const DibView& dib, unsigned usage) override;

    // Bitmaps are decoded through `cache` (not owned; it must outlive the drawing) and so decoded
    // once and, in a PDF, stored once however often they are drawn. Null: decoded on every call.
    void SetDibCache(CQtDibCache* cache) { m_dibCache = cache; }

    // The device point of a logical point, clamped to a range far beyond any page.
    QPointF ToDevice(double x, double y) const;
    double Dpi() const { return m_dpi; }

private:
    // The selected font as it is drawn: a QFont of a fixed pixel size and the scale from it to
    // logical units.
    struct FontSetup {
        LOGFONT logFont;
        QFont font;
        std::shared_ptr<const QtGlyphFont> glyphs; // how `font` sets texts
        bool mapSymbols = false;
        bool thicken = false;   // bold in a stand-in whose bold is not heavier
        double em = 0.0;        // logical units
        double ascent = 0.0;    // logical units
        double descent = 0.0;   // logical units
        double unitsPerPixel = 0.0; // logical units per pixel of `font`
    };
    const FontSetup& Font() const;
    QString TextFor(const FontSetup& font, std::string_view text) const;
    double AdvanceOf(const FontSetup& font, const QString& text) const; // logical units
    // Draws one line of text with its alignment point at the logical point; `underlines` are
    // stretches (start, width) along the text, in logical units from its start.
    void DrawTextLine(const FontSetup& font, const QString& text, double x, double y, double angle, unsigned align,
                      const std::vector<std::pair<double, double>>& underlines = {}) const;

    bool Active() const;
    QPen MakePen() const;
    QBrush MakeBrush(const CBrush& brush) const;
    // Draws a shape in the selected pen and brush.
    template <typename Draw>
    void DrawShape(const Draw& draw);
    double PenWidthInPixels() const;
    QRectF PaintedArea() const;
    QRectF DeviceRect(double x1, double y1, double x2, double y2) const;
    // The picture of a bitmap, through the cache when there is one.
    QImage DibImage(const DibView& dib) const;
    // The bitmap part (top-based rows of the whole bitmap) drawn into the device rectangle; the
    // decoded band holds the rows from `bandTop` on. Returns the rows drawn.
    int DrawDibPart(const QImage& band, int bandTop, QRectF source, QRectF target);

    QPainter* m_painter = nullptr;
    double m_dpi = 0.0;
    double m_scale = 0.0; // device pixels per logical unit
    QPointF m_origin;
    mutable std::optional<FontSetup> m_font;
    CQtDibCache* m_dibCache = nullptr;
};

// The printer's text metric for a recording device context: texts measured and laid out as CQtDc
// prints them (independently of the resolution), so that a recording shows the lines of the PDF.
class CQtTextmetrik : public RecordingDc::Textmetrik {
public:
    CQtTextmetrik();
    CSize Extent(const LOGFONT& font, std::string_view text) override;
    LaidOutText LayOut(const LOGFONT& font, std::string_view text, const CRect& rect, unsigned format) override;

private:
    CQtDc m_dc;
};
