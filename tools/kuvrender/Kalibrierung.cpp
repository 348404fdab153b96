#include "tools/kuvrender/Kalibrierung.h"

#include "drawing/Dib.h"
#include "drawing/DruckRaster.h"
#include "platform/gdi/Dc.h"
#include "sheets/ProtokollBlatt.h"

#include <fmt/core.h>

#include <string>

namespace {

// A small cross marking a grid point.
void Mark(CDruckRaster& raster, double x, double y)
{
    raster.DrawLine(x - 0.15, y, x + 0.15, y);
    raster.DrawLine(x, y - 0.4, x, y + 0.4);
}

} // namespace

void DrawKalibrierung(CDC* dc, CDib& logo)
{
    // The sheet toolkit's own fonts, pens and grid, so the page shows what the sheets draw with.
    CProtokollBlatt blatt;
    blatt.Init(nullptr);
    const CFont& font0 = blatt.Font(Schrift::Tahoma300);
    const CFont& font1 = blatt.Font(Schrift::Tahoma300Fett);
    const CFont& font3 = blatt.Font(Schrift::Tahoma335Fett);
    const CFont& font6 = blatt.Font(Schrift::Tahoma300Gedreht);
    const CFont& font8 = blatt.Font(Schrift::Symbol335);
    const CFont& font10 = blatt.Font(Schrift::Arial335);
    const CFont& font11 = blatt.Font(Schrift::Courier335);
    const CFont& font16 = blatt.Font(Schrift::Times310Gedreht);
    const auto& pens = blatt.pens;

    dc->SetBkMode(TRANSPARENT);
    CDruckRaster& raster = blatt.raster;
    raster.Init(2500, -1620, 16800, 26000, 30, 67);
    raster.SetFonts(&font0, &font8, 50);
    // Numbered guide lines over the whole grid.
    blatt.DrawRasterHilfe(dc);

    // Logo band and page rectangle of the sheet frame.
    dc->SelectObject(pens[2]);
    const CPoint logoTopLeft = raster.GetDevicePoint(-0.16, -1.6);
    const CPoint logoBottomRight = raster.GetDevicePoint(30.26, 3.0);
    logo.Draw(dc, CRect{logoTopLeft.x + 50, logoTopLeft.y - 50, logoBottomRight.x - 50, logoBottomRight.y + 50},
              CRect{0, 0, logo.GetWidth(), logo.GetHeight()});
    raster.DrawRect(-0.16, -1.6, 30.26, 68.0);
    raster.DrawLine(-0.16, 3.0, 30.26, 3.0);

    // Every placement code at a marked point, three per row.
    dc->SelectObject(pens[0]);
    dc->SelectObject(font0);
    const int codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 99};
    for (int n = 0; n < 12; ++n) {
        const double x = 3.0 + (n % 3) * 9.0;
        const double y = 6.0 + (n / 3) * 2.0;
        Mark(raster, x, y);
        raster.DrawTextAt(codes[n], x, y, fmt::format("Code {}", codes[n]));
    }

    // Decimal alignment: the separators' middles on the vertical line.
    dc->SelectObject(font3);
    raster.DrawLine(10.0, 14.5, 10.0, 20.5);
    const char* numbers[] = {"12.5", "12,5", "12", "1234,567"};
    for (int n = 0; n < 4; ++n) {
        raster.DrawTextAt(11, 10.0, 15.0 + n * 1.3, numbers[n]);
        raster.DrawTextAt(3, 1.0, 15.0 + n * 1.3 + 0.5, n == 0 ? "Dezimal (Code 11)" : "");
    }
    raster.DrawLine(22.0, 14.5, 22.0, 20.5);
    for (int n = 0; n < 4; ++n) raster.DrawTextAt(12, 22.0, 15.8 + n * 1.3, numbers[n]);
    dc->SelectObject(font0);
    raster.DrawTextAt(3, 14.0, 15.5, "Code 12");

    // Caption mark-up: rho with subscript, subscripts, centred and right-aligned by estimate.
    dc->SelectObject(font3);
    const char* markup[] = {"<fs>r<fn><t>Pr", "w<t>opt", "E<t>v2", "S<t>r", "<fs>r<fn><t>Pr<n> [g/cm<h>3<n>]"};
    for (int n = 0; n < 5; ++n) {
        const double y = 23.0 + n * 1.6;
        Mark(raster, 2.0, y);
        raster.DrawTextAt(21, 2.0, y, markup[n]);
        Mark(raster, 15.0, y);
        raster.DrawTextAt(33, 15.0, y, markup[n]);
        Mark(raster, 27.0, y);
        raster.DrawTextAt(32, 27.0, y, markup[n]);
    }
    dc->SelectObject(font0);
    raster.DrawTextAt(3, 2.0, 31.3, "Code 21");
    raster.DrawTextAt(6, 15.0, 31.3, "Code 33");
    raster.DrawTextAt(9, 27.0, 31.3, "Code 32");

    // The faces: Tahoma normal and bold, Symbol, Arial, Courier New.
    const struct {
        const CFont* font;
        const char* text;
    } faces[] = {
        {&font0, "Tahoma 300: Prüfdatum 12.03.2026, ÄÖÜ äöü ß ²³ µ °"},
        {&font1, "Tahoma 300 fett: Verdichtungsgrad"},
        {&font3, "Tahoma 335 fett: Proctorversuch nach DIN 18127"},
        {&font8, "Symbol: abgdrjw (alpha beta gamma delta rho phi omega)"},
        {&font10, "Arial 335: Fußzeile Erdbaulabor Salde"},
        {&font11, "Courier New 335: Fußzeile 0123456789"},
    };
    for (int n = 0; n < 6; ++n) {
        dc->SelectObject(*faces[n].font);
        raster.DrawTextAt(3, 1.0, 33.5 + n * 1.3, faces[n].text);
    }

    // The five pens, each labelled.
    dc->SelectObject(font0);
    const char* penNames[] = {"Stift 0: durchgezogen 1, grau", "Stift 1: durchgezogen 20", "Stift 2: durchgezogen 40",
                              "Stift 3: punktiert 20, hellgrau (zeichnet durchgezogen)", "Stift 4: punktiert 1"};
    for (int n = 0; n < 5; ++n) {
        const double y = 42.0 + n * 1.2;
        dc->SelectObject(pens[static_cast<std::size_t>(n)]);
        raster.DrawLine(1.0, y, 12.0, y);
        raster.DrawTextAt(3, 12.5, y + 0.3, penNames[n]);
    }

    // Shapes: outlined and filled with the default white brush, a grey brush and no brush.
    dc->SelectObject(pens[1]);
    const auto rect = [&](double x1, double y1, double x2, double y2) {
        const CPoint a = raster.GetDevicePoint(x1, y1);
        const CPoint b = raster.GetDevicePoint(x2, y2);
        return CRect{a.x, a.y, b.x, b.y};
    };
    const CRect r1 = rect(1, 49, 5, 53);
    dc->Rectangle(r1.left, r1.top, r1.right, r1.bottom);
    const CBrush grau(RGB(180, 180, 180));
    const CBrush vorher = dc->SelectObject(grau);
    const CRect r2 = rect(6, 49, 10, 53);
    dc->Ellipse(r2.left, r2.top, r2.right, r2.bottom);
    const CPoint dreieck[] = {raster.GetDevicePoint(11, 53), raster.GetDevicePoint(13, 49), raster.GetDevicePoint(15, 53)};
    dc->Polygon(dreieck, 3);
    dc->SelectObject(CBrush::Null());
    const CRect r3 = rect(16, 49, 20, 53);
    dc->Ellipse(r3.left, r3.top, r3.right, r3.bottom);
    dc->SelectObject(vorher);
    dc->FillRect(rect(21, 49, 25, 53), CBrush(RGB(0, 0, 160)));
    const CPoint kreuz1[] = {raster.GetDevicePoint(26, 49), raster.GetDevicePoint(29, 53)};
    const CPoint kreuz2[] = {raster.GetDevicePoint(26, 53), raster.GetDevicePoint(29, 49)};
    dc->Polygon(kreuz1, 2);
    dc->Polygon(kreuz2, 2);
    dc->SelectObject(font0);
    raster.DrawTextAt(4, 3, 53, "Rechteck");
    raster.DrawTextAt(4, 8, 53, "Ellipse grau");
    raster.DrawTextAt(4, 13, 53, "Polygon grau");
    raster.DrawTextAt(4, 18, 53, "Ellipse ohne Pinsel");
    raster.DrawTextAt(4, 23, 53, "FillRect blau");
    raster.DrawTextAt(4, 27.5, 53, "Kreuz");

    // Word-wrapped text in a box, as the results summary lays out its cells.
    dc->SelectObject(pens[0]);
    const CRect box = rect(1, 56, 10, 62);
    dc->SelectObject(CBrush::Null());
    dc->Rectangle(box.left, box.top, box.right, box.bottom);
    CRect textBox = box;
    dc->DrawText("Wasserdurchlässigkeitsbeiwert nach DIN 18130, zentriert und umbrochen", textBox,
                 DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);

    // Rotated texts: font 6 and font 16 read bottom to top.
    dc->SelectObject(font6);
    raster.DrawTextAt(3, 14.0, 62.0, "Schrift 6: von unten nach oben");
    dc->SelectObject(font16);
    raster.DrawTextAt(3, 16.0, 62.0, "Schrift 16: Times");

    // The footer area and the product line up the left margin, as on every sheet.
    dc->SelectObject(pens[2]);
    raster.DrawLine(-0.16, 65.4, 30.26, 65.4);
    raster.DrawLine(22.5, 65.4, 22.5, 68.0);
    dc->SelectObject(font10);
    raster.DrawTextAt(1, -0.16, 65.7, "Fußzeile 1 (Arial)");
    dc->SelectObject(font11);
    raster.DrawTextAt(1, -0.16, 66.6, "Fußzeile 2 (Courier New)");
    dc->SelectObject(font6);
    raster.DrawTextAt(3, -0.45, 68.1, "Projektdatenbank KUVLAB / KUVLAB.n  Kalibrierseite");
}
