// Grain-size distribution sheet: the sieve table, the method and sample lines, the table of
// characteristic values and the grain-size diagram. Every value is printed as stored in sheet
// block 1; the diagram draws sheet block 2.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "drawing/diagramme/Kornverteilung.h"
#include "platform/gdi/Dc.h"

#include <array>
#include <string>

namespace {

// Fields of sheet block 1. In the sieve fields sub-value 0 is the pan, 1 to 16 the sieves.
enum Feld : int {
    Siebweite = 0,
    RueckstandG = 1,
    RueckstandProzent = 2,
    Durchgang = 3,
    Minimum = 4,
    Maximum = 5,
    Abweichung = 6,
    Einwaage = 7,
    Siebverlust = 8,
    Arbeitsweise = 9,
    KennwertName = 12,
    KennwertSymbol = 13,
    KennwertEinheit = 14,
    KennwertWert = 15,
    BereichTeil1 = 17,
    BereichTeil2 = 18,
    BereichTeil3 = 19,
};

constexpr int kSiebe = 16;
// Which stored characteristic value each row of the table shows: the values read off the curve
// come first, the fractions after them.
constexpr std::array<int, 18> kKennwertReihenfolge = {6, 10, 11, 12, 13, 14, 15, 16, 1, 0, 2, 3, 4, 5, 17, 7, 8, 9};

constexpr double kTabelleY = 23;   // sieve table and characteristic values
constexpr double kKennwerteX = 17; // characteristic values
constexpr double kZeilenY = 18;    // method and sample lines
constexpr double kDiagrammY = 41;

// The designation of the grading range; nothing without its middle part.
std::string Sieblinienbereich(const CDruckDaten& daten)
{
    const std::string mitte = daten.GetField(BereichTeil2);
    if (mitte.empty()) return {};
    return daten.GetField(BereichTeil1) + "  " + mitte + "/" + daten.GetField(BereichTeil3);
}

} // namespace

void CProtokollBlatt::DrawKornverteilungBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                              const std::string& b2, const std::string& titel)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);
    const std::string bereich = Sieblinienbereich(daten);

    // Sieve table: column heads, units, the pan, then the sixteen sieves.
    raster.SetOrigin(0, kTabelleY);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    DrawLinienkasten({.x1 = 0, .y1 = -1, .x2 = 16, .y2 = 18, .zeilen = GridSteps(0, 1, 18),
                      .laeufe = {{.stark = true, .zeilen = {1}, .x2 = 10},
                                 {.stark = true, .zeilen = {2}, .x1 = 10},
                                 {.stark = true, .kanten = {3}},
                                 {.kanten = {6}, .y1 = 0},
                                 {.kanten = {8}, .y1 = 1},
                                 {.stark = true, .kanten = {8}, .y2 = 1},
                                 {.stark = true, .kanten = {10}, .y1 = 0},
                                 {.kanten = {12, 14}, .y1 = 1}}});

    raster.DrawTextAt(Platz::MitteUnten, 1.5, 0, "Siebweite");
    raster.DrawTextAt(Platz::MitteUnten, 1.5, 1, "[mm]");
    raster.DrawTextAt(Platz::MitteUnten, 1.5, 2, "Schale");
    for (int i = 1; i <= kSiebe; ++i) raster.DrawTextAt(Platz::DezimalUnten, 1.5, i + 2, daten.GetText(Siebweite, i));
    raster.DrawTextAt(Platz::MitteUnten, 5.5, 0, "Siebrückstand");
    raster.DrawTextAt(Platz::MitteUnten, 4.5, 1, "[g]");
    for (int i = 0; i <= kSiebe; ++i) raster.DrawTextAt(Platz::DezimalUnten, 5, i + 2, daten.GetText(RueckstandG, i));
    raster.DrawTextAt(Platz::MitteUnten, 7, 1, "[M.-%]");
    for (int i = 0; i <= kSiebe; ++i)
        raster.DrawTextAt(Platz::DezimalUnten, 7, i + 2, daten.GetText(RueckstandProzent, i));
    raster.DrawTextAt(Platz::MitteUnten, 12, 0, "Siebdurchgangssummen");
    raster.DrawTextAt(Platz::MitteUnten, 9, 1, "[M.-%]");
    raster.DrawTextAt(Platz::MitteUnten, 9.25, 2, "--");
    for (int i = 1; i <= kSiebe; ++i) raster.DrawTextAt(Platz::DezimalUnten, 9.25, i + 2, daten.GetText(Durchgang, i));
    raster.DrawTextAt(Platz::MitteUnten, 13, 1, "Grenzwerte [M.-%]");
    raster.DrawTextAt(Platz::MitteUnten, 11, 2, "min");
    for (int i = 1; i <= kSiebe; ++i) raster.DrawTextAt(Platz::DezimalUnten, 11.5, i + 2, daten.GetText(Minimum, i));
    raster.DrawTextAt(Platz::MitteUnten, 13, 2, "max");
    for (int i = 1; i <= kSiebe; ++i) raster.DrawTextAt(Platz::DezimalUnten, 13.5, i + 2, daten.GetText(Maximum, i));
    raster.DrawTextAt(Platz::MitteUnten, 15, 2, "Abw.");
    for (int i = 1; i <= kSiebe; ++i) raster.DrawTextAt(Platz::DezimalUnten, 15.5, i + 2, daten.GetText(Abweichung, i));

    DrawTitel(titel);
    dc->SelectObject(fonts[Schrift::Tahoma300]);

    // Method and sample lines. The grading range's label stands even when there is no range.
    raster.SetOrigin(0, kZeilenY);
    DrawFeld(0, 5, 0, "Arbeitsweise", daten.GetField(Arbeitsweise));
    if (!bereich.empty()) {
        DrawFeld(0, 5, 1, "Sieblinienbereich für", bereich);
    } else {
        raster.DrawTextAt(Platz::LinksUnten, 0, 1, "Sieblinienbereich für");
        raster.DrawTextAt(Platz::MitteUnten, 5, 1, ":");
    }
    DrawMesswert(0, 3, 5.5, 2.5, "Siebverlust", daten.GetField(Siebverlust), "g");
    DrawMesswert(0, 3, 5.5, 3.5, "Einwaage", daten.GetField(Einwaage), "g");

    // Characteristic values: a row whose name is empty stays blank, the rows below keep their place.
    raster.SetOrigin(kKennwerteX, kTabelleY);
    DrawLinienkasten({.x1 = -0.85, .y1 = -1, .x2 = 13, .y2 = 18, .rahmen = false, .zeilen = GridSteps(0, 1, 18),
                      .laeufe = {{.kanten = {5.5, 7.5}}, {.stark = true, .rahmen = true, .kanten = {9.5}}}});
    for (std::size_t i = 0; i < kKennwertReihenfolge.size(); ++i) {
        const int k = kKennwertReihenfolge[i];
        const std::string name = daten.GetText(KennwertName, k);
        if (name.empty()) continue;
        const double y = static_cast<double>(i);
        raster.DrawTextAt(Platz::LinksUnten, -0.8, y, name);
        raster.DrawTextAt(Platz::FormelMitteUnten, 6.5, y, daten.GetText(KennwertSymbol, k));
        raster.DrawTextAt(Platz::MitteUnten, 8.5, y, daten.GetText(KennwertEinheit, k));
        raster.DrawTextAt(Platz::DezimalUnten, 11, y, daten.GetText(KennwertWert, k));
    }

    // Diagram.
    raster.SetOrigin(0, kDiagrammY);
    dc->SelectObject(pens[Stift::Schwarz20]);
    if (!bereich.empty()) {
        raster.DrawTextAt(Platz::LinksUnten, 3, 1.8, "Sieblinienbereich für");
        raster.DrawTextAt(Platz::LinksUnten, 7.2, 1.8, bereich);
    }
    raster.DrawRect(0, 0.27, 30, 22.1);
    const CRect plot{raster.GetDeviceX(3), raster.GetDeviceY(2.27), raster.GetDeviceX(29), raster.GetDeviceY(19.1)};
    DrawKornverteilungDiagramm(dc, plot, b2, texte, pens[Stift::Schwarz20], pens[Stift::SchwarzPunktiert1],
                               fonts[Schrift::Tahoma300], fonts[Schrift::Tahoma300Gedreht], false);
}
