// Water content sheet: up to ten determinations with their masses and water contents, and the
// mean. Every number is printed as the protocol stores it.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

namespace {
constexpr double kKanten[8] = {0, 5.8, 11.6, 17.4, 20.4, 23.6, 26.8, 30};
constexpr const char* kZeilenumbruch = "#CRLF#";
} // namespace

void CProtokollBlatt::DrawWassergehaltBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                            const std::string& /*b2*/, const std::string& titel)
{
    const CDruckDaten daten(b1);
    std::uint32_t flags = 0;

    dc->SelectObject(fonts[3]);
    raster.SetOrigin(0, 16);
    raster.DrawTextAt(3, 0, 0.4, titel);

    raster.SetOrigin(0, 25);
    dc->SelectObject(pens[0]);
    for (double x : kKanten) raster.DrawLine(x, 0, x, 20);
    raster.DrawLine(0, 0, 30, 0);
    for (int j = 0; j <= 10; ++j) raster.DrawLine(0, 2 + 1.8 * j, 30, 2 + 1.8 * j);

    dc->SelectObject(pens[1]);
    raster.DrawLine(17.4, 0, 17.4, 20);
    raster.DrawLine(26.8, 0, 26.8, 20);
    raster.DrawRect(0, 0, 30, 20);
    raster.DrawLine(0, 2, 30, 2);
    raster.DrawRect(23.6, 20.4, 30, 21.4);
    raster.DrawLine(26.8, 20.4, 26.8, 21.4);

    dc->SelectObject(fonts[0]);
    raster.DrawTextAt(4, 2.9, 0.5, daten.GetField(6));
    raster.DrawTextAt(4, 8.7, 0.5, daten.GetField(7));
    raster.DrawTextAt(4, 14.5, 0.5, daten.GetField(8));
    const struct {
        double x;
        const char* name;
        const char* einheit;
    } koepfe[] = {
        {18.9, "Taramasse", "mT [g]"},
        {22.0, "Feuchtmasse", "mt + mf [g]"},
        {25.2, "Trockenmasse", "mT + md [g]"},
        {28.4, "Wassergehalt", "w [-]"},
    };
    for (const auto& k : koepfe) {
        raster.DrawTextAt(4, k.x, 0.0, k.name);
        raster.DrawTextAt(4, k.x, 0.8, k.einheit);
    }

    for (int r = 0; r < 10; ++r) {
        const double y = 2 + 1.8 * r;
        // Free columns: a text with a line break uses two lines of the row, the rest is dropped.
        for (int f = 0; f < 3; ++f) {
            const std::string text = daten.GetText(f, r, flags);
            if (text.find(kZeilenumbruch) != std::string::npos) {
                raster.DrawTextAt(1, kKanten[f], y, GetDelimitedField(text, kZeilenumbruch, 0));
                raster.DrawTextAt(1, kKanten[f], y + 0.8, GetDelimitedField(text, kZeilenumbruch, 1));
            } else {
                raster.DrawTextAt(1, kKanten[f], y + 0.3, text);
            }
        }
        const int felder[4] = {3, 4, 5, 9};
        for (int s = 0; s < 4; ++s) raster.DrawTextAt(7, kKanten[s + 4], y + 0.5, daten.GetText(felder[s], r, flags));
    }

    raster.DrawTextAt(1, 23.6, 20.4, "Mittelwert:");
    raster.DrawTextAt(7, 30, 20.4, daten.GetField(10));
}
