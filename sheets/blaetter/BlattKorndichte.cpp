// Grain density sheet (pycnometer): up to five partial tests, one flask each, and the resulting
// density. Only the running numbers of the partial tests are made here; every value is printed
// as stored.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

namespace {

constexpr double kKanten[9] = {0, 9, 10.5, 12.5, 16, 19.5, 23, 26.5, 30};

struct Zeile {
    double y;
    const char* label;
    const char* symbol;
    const char* einheit;
};

} // namespace

void CProtokollBlatt::DrawKorndichteBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                          const std::string& /*b2*/, const std::string& titel)
{
    raster.SetFonts(&fonts[0], &fonts[8], 50);
    const CDruckDaten daten(b1);
    std::uint32_t flags = 0;

    dc->SelectObject(fonts[3]);
    raster.SetOrigin(0, 16);
    raster.DrawTextAt(3, 0, 0.4, titel);
    dc->SelectObject(fonts[0]);

    auto zeile = [&](const Zeile& z) {
        raster.DrawTextAt(3, 0, z.y, z.label);
        if (*z.symbol) raster.DrawTextAt(22, 9, z.y, z.symbol);
        if (*z.einheit) raster.DrawTextAt(6, 11.5, z.y, z.einheit);
    };
    // Masses, volume and temperature line up on their decimal separator; the densities, which
    // may carry more decimals, end half a unit inside the column.
    auto werte = [&](int feld, double y, int code, double abstand) {
        for (int j = 0; j < 5; ++j) raster.DrawTextAt(code, kKanten[j + 4] - abstand, y, daten.GetText(feld, j, flags));
    };

    // Block 1: flasks.
    raster.SetOrigin(0, 18);
    dc->SelectObject(pens[1]);
    raster.DrawRect(0, 0, 30, 4);
    raster.DrawLine(12.5, 0, 12.5, 4);
    dc->SelectObject(pens[0]);
    for (int i = 1; i <= 3; ++i) raster.DrawLine(0, i, 30, i);
    for (int e = 1; e <= 7; ++e) raster.DrawLine(kKanten[e], 0, kKanten[e], 4);

    zeile({1, "Teilversuch Nummer", "", ""});
    for (int j = 0; j < 5; ++j) raster.DrawTextInColumn(6, &kKanten[j + 3], 1, FormatNumber(j + 1, 0));
    zeile({2, "Kolben-Nr.", "", ""});
    for (int j = 0; j < 5; ++j) raster.DrawTextInColumn(6, &kKanten[j + 3], 2, daten.GetText(0, j, flags));
    zeile({3, "Masse Kolben", "m1", "[g]"});
    werte(1, 3, 12, 1);
    zeile({4, "Volumen Kolben", "V", "[cm³]"});
    werte(2, 4, 12, 1);

    // Block 2: test liquid and masses.
    raster.SetOrigin(0, 22.3);
    dc->SelectObject(pens[1]);
    raster.DrawRect(0, 0, 30, 6);
    raster.DrawLine(12.5, 0, 12.5, 6);
    dc->SelectObject(pens[0]);
    for (int i = 1; i <= 5; ++i) raster.DrawLine(0, i, 30, i);
    for (int e = 1; e <= 7; ++e) raster.DrawLine(kKanten[e], 1, kKanten[e], 6);

    zeile({1, "Prüfflüssigkeit", "", ""});
    raster.DrawTextAt(6, 21.25, 1, "Wasser");
    zeile({2, "Prüftemperatur", "c", "[°C]"});
    werte(3, 2, 12, 1);
    zeile({3, "Dichte des Wassers bei c", "<fs>r<fn><t>wc", "[g/cm³]"});
    werte(4, 3, 9, 0.5);
    zeile({4, "Masse Kolben + Probe", "m2", "[g]"});
    werte(5, 4, 12, 1);
    zeile({5, "Masse Kolben + Probe + Prüfflüssigkeit", "m3", "[g]"});
    werte(6, 5, 12, 1);
    zeile({6, "Rohdichte (Teilversuch)", "<fs>r<fn>", "[g/cm³]"});
    werte(7, 6, 9, 0.5);

    // Block 3: the result.
    raster.SetOrigin(0, 28.6);
    dc->SelectObject(pens[1]);
    raster.DrawLine(0, 0, 30, 0);
    raster.DrawLine(0, 1, 30, 1);
    for (double x : {0.0, 12.5, 30.0}) raster.DrawLine(x, 0, x, 1);
    dc->SelectObject(pens[0]);
    raster.DrawLine(9, 0, 9, 1);
    raster.DrawLine(10.5, 0, 10.5, 1);
    zeile({1, "Rohdichte", "<fs>r<fn>", "[g/cm³]"});
    raster.DrawTextAt(6, 21.25, 1, daten.GetField(9));
}
