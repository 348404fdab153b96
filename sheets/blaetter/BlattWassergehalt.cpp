// Water content sheet: up to ten determinations with their masses and water contents, and the
// mean. Every number is printed as the protocol stores it.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

namespace {
constexpr double kKanten[8] = {0, 5.8, 11.6, 17.4, 20.4, 23.6, 26.8, 30};
} // namespace

void CProtokollBlatt::DrawWassergehaltBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                            const std::string& /*b2*/, const std::string& titel)
{
    const CDruckDaten daten(b1);

    DrawTitel(titel);

    // The thin rules first, so that the strong ones stand on top of them; the mean in a box of
    // its own below.
    raster.SetOrigin(0, 25);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = 20, .rahmen = false,
                      .laeufe = {{.kanten = Linien(kKanten)},
                                 {.zeilen = {0}},
                                 {.zeilen = GridSteps(2, 1.8, 11)},
                                 {.stark = true, .kanten = {17.4, 26.8}},
                                 {.stark = true, .rahmen = true, .zeilen = {2}}}});
    DrawLinienkasten({.x1 = 23.6, .y1 = 20.4, .x2 = 30, .y2 = 21.4, .starkeKanten = {26.8}});

    dc->SelectObject(fonts[Schrift::Tahoma300]);
    raster.DrawTextAt(Platz::MitteOben, 2.9, 0.5, daten.GetField(6));
    raster.DrawTextAt(Platz::MitteOben, 8.7, 0.5, daten.GetField(7));
    raster.DrawTextAt(Platz::MitteOben, 14.5, 0.5, daten.GetField(8));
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
        raster.DrawTextAt(Platz::MitteOben, k.x, 0.0, k.name);
        raster.DrawTextAt(Platz::MitteOben, k.x, 0.8, k.einheit);
    }

    for (int r = 0; r < 10; ++r) {
        const double y = 2 + 1.8 * r;
        // Free columns: a text with a line break uses two lines of the row, the rest is dropped.
        for (int f = 0; f < 3; ++f) {
            const std::string text = daten.GetText(f, r);
            if (CountZeilen(text) > 1) {
                raster.DrawTextAt(Platz::LinksOben, kKanten[f], y, GetZeile(text, 0));
                raster.DrawTextAt(Platz::LinksOben, kKanten[f], y + 0.8, GetZeile(text, 1));
            } else {
                raster.DrawTextAt(Platz::LinksOben, kKanten[f], y + 0.3, text);
            }
        }
        const int felder[4] = {3, 4, 5, 9};
        for (int s = 0; s < 4; ++s) raster.DrawTextAt(Platz::RechtsOben, kKanten[s + 4], y + 0.5, daten.GetText(felder[s], r));
    }

    raster.DrawTextAt(Platz::LinksOben, 23.6, 20.4, "Mittelwert:");
    raster.DrawTextAt(Platz::RechtsOben, 30, 20.4, daten.GetField(10));
}
