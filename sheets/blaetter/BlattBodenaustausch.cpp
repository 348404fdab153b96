// Soil replacement thickness sheet: the plate load values of the subgrade, the required Ev2 value
// and the planned thickness, three sentences with the values to be expected, and the diagram of
// the thickness curves. Every value is printed as stored in sheet block 1; the diagram draws
// sheet block 2.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "drawing/diagramme/Empfehlungen.h"
#include "foundation/Einstellungen.h"
#include "platform/gdi/Dc.h"

#include <string>

namespace {

// Fields of sheet block 1.
enum Feld : int {
    Plattendruckversuch = 0,
    Ev1 = 1,
    Ev2 = 2,
    Ev2Soll = 3,
    GeplanteDicke = 4,
    Ev2Ev1 = 5,
    NoetigeDicke = 6,
    Ev2Erwartet = 7,
    Ev2UnterlageNoetig = 8,
};

// Block origins (grid rows).
constexpr double kEingabeY = 18;
constexpr double kErwartungY = 23;
constexpr double kDiagrammY = 31;

// Label, colon and value columns of the left and the right column of values.
constexpr double kLinksLabelX = 0, kLinksDoppelpunktX = 5, kLinksWertX = 7;
constexpr double kRechtsLabelX = 21, kRechtsDoppelpunktX = 26, kRechtsWertX = 28;

} // namespace

void CProtokollBlatt::DrawBodenaustauschBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                              const std::string& b2, const std::string& titel)
{
    const CDruckDaten daten(b1);
    const auto feld = [&daten](int n) { return daten.GetField(n); };

    DrawTitel(titel);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    dc->SelectObject(pens[Stift::Schwarz20]);

    // Input values; the plate load test is named only with the protocol numbers, and the left
    // column then moves down by one row.
    raster.SetOrigin(0, kEingabeY);
    double a = 0;
    if (Einstellungen().GetProtokollnrDrucken()) {
        DrawFeld(kLinksLabelX, kLinksDoppelpunktX, 0, "Plattendruckversuch Nr.", feld(Plattendruckversuch));
        a = 1;
    }
    DrawMesswert(kLinksLabelX, kLinksDoppelpunktX, kLinksWertX, a, "Ev1", feld(Ev1), "MN/m²");
    DrawMesswert(kLinksLabelX, kLinksDoppelpunktX, kLinksWertX, a + 1, "Ev2", feld(Ev2), "MN/m²");
    DrawMesswert(kLinksLabelX, kLinksDoppelpunktX, kLinksWertX, a + 2, "Ev2 / Ev1", feld(Ev2Ev1), "");
    DrawMesswert(kRechtsLabelX, kRechtsDoppelpunktX, kRechtsWertX, 0, "geforderter Ev2 - Wert", feld(Ev2Soll),
                 "MN/m²");
    DrawMesswert(kRechtsLabelX, kRechtsDoppelpunktX, kRechtsWertX, 1, "geplante Einbaustärke", feld(GeplanteDicke),
                 "cm");

    // The values to be expected, one sentence per line; the runs of blanks around the inserted
    // values are the sheet's own.
    raster.SetOrigin(0, kErwartungY);
    dc->SelectObject(fonts[Schrift::Tahoma335Fett]);
    raster.DrawTextAt(Platz::LinksUnten, 0, 0, "Erfahrungsgemäß zu erwartende Werte unter den gegebenen Bedingungen :");
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    const struct {
        double x, y;
        std::string text;
    } saetze[] = {
        {0, 1.5, "1) "},
        {1, 1.5,
         "Zum Erreichen eines Ev2-Wertes von " + feld(Ev2Soll) + " MN/m²  bei der Tragfähigkeit der Unterlage von Ev2  = " +
             feld(Ev2) + "  MN/m²"},
        {1, 2.5, "wäre eine Einbaustärke von   " + feld(NoetigeDicke) + "   cm notwendig."},
        {0, 4, "2) "},
        {1, 4,
         "Mit der hier geplanten Einbaustärke von " + feld(GeplanteDicke) +
             " cm bei der Tragfähigkeit der Unterlage von Ev2  = " + feld(Ev2) + "  MN/m²"},
        {1, 5, "wäre ein Ev2-Wert von   " + feld(Ev2Erwartet) + "   MN/m² zu erwarten."},
        {0, 6.5, "3) "},
        {1, 6.5,
         "Zum Erreichen eines Ev2 - Wertes von " + feld(Ev2Soll) + " MN/m²  mit der hier geplanten Einbaustärke von " +
             feld(GeplanteDicke) + "  cm"},
        {1, 7.5, "wäre ein Ev2 - Wert der Unterlage von   " + feld(Ev2UnterlageNoetig) + "   MN/m² notwendig."},
    };
    for (const auto& s : saetze) raster.DrawTextAt(Platz::LinksUnten, s.x, s.y, s.text);

    // Diagram in its frame; the plot window leaves room for the tick texts and axis titles.
    raster.SetOrigin(0, kDiagrammY);
    dc->SelectObject(pens[Stift::Schwarz20]);
    raster.DrawRect(0, 0, 30, 32.75);
    const CRect plot{raster.GetDeviceX(3), raster.GetDeviceY(2), raster.GetDeviceX(29), raster.GetDeviceY(29.75)};
    DrawBodenaustauschDiagramm(dc, plot, b2, texte, pens[Stift::Schwarz20], pens[Stift::SchwarzPunktiert1],
                               fonts[Schrift::Tahoma300], fonts[Schrift::Tahoma300Gedreht], true);
}
