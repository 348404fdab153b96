// Binder quantity sheet: the input values of the recommendation (reference Proctor test, grain
// density, natural water content, outside temperature), the binder diagram and the recommended
// binder and water additions. Every value is printed as stored in sheet block 1; the two water
// contents pass through the share display. The diagram draws sheet block 2.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "drawing/diagramme/Empfehlungen.h"
#include "foundation/Einstellungen.h"
#include "platform/gdi/Dc.h"

#include <string>

namespace {

// Fields of sheet block 1.
enum Feld : int {
    Proctorversuch = 0,
    Proctordichte = 1,
    OptimalerWassergehalt = 2,
    Korndichte = 3,
    NatuerlicherWassergehalt = 4,
    Aussentemperatur = 5,
    Bindemittel = 6,
    ZugabeProzent = 7,
    ZugabeMenge = 8,
    Wasserzugabe = 9,
};

// Block origins (grid rows).
constexpr double kEingabeY = 18;
constexpr double kDiagrammY = 22;
constexpr double kEmpfehlungY = 59;

// Label, colon and value columns of the left and the right column of values.
constexpr double kLinksLabelX = 0, kLinksDoppelpunktX = 5, kLinksWertX = 7;
constexpr double kRechtsLabelX = 23, kRechtsDoppelpunktX = 26, kRechtsWertX = 28;

} // namespace

void CProtokollBlatt::DrawBindemittelBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                           const std::string& b2, const std::string& titel)
{
    const CDruckDaten daten(b1);
    const CEinstellungen& einstellungen = Einstellungen();
    const auto anteil = [&](int feld) { return einstellungen.FormatAnteil(daten.GetField(feld)); };
    const std::string anteilEinheit = einstellungen.GetAnteilSuffix();

    DrawTitel(titel);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    dc->SelectObject(pens[Stift::Schwarz20]);

    // Input values; the reference Proctor test is named only with the protocol numbers, and the
    // left column then moves down by one row.
    raster.SetOrigin(0, kEingabeY);
    double a = 0;
    if (einstellungen.GetProtokollnrDrucken()) {
        DrawFeld(kLinksLabelX, kLinksDoppelpunktX, 0, "Werte lt. Proctorversuch", daten.GetField(Proctorversuch));
        a = 1;
    }
    DrawMesswert(kLinksLabelX, kLinksDoppelpunktX, kLinksWertX, a, "Proctordichte", daten.GetField(Proctordichte),
                 "g/cm³");
    DrawMesswert(kLinksLabelX, kLinksDoppelpunktX, kLinksWertX, a + 1, "wopt", anteil(OptimalerWassergehalt),
                 anteilEinheit);
    DrawMesswert(kLinksLabelX, kLinksDoppelpunktX, kLinksWertX, a + 2, "Korndichte", daten.GetField(Korndichte),
                 "g/cm³");
    DrawMesswert(kRechtsLabelX, kRechtsDoppelpunktX, kRechtsWertX, 0, "wnat", anteil(NatuerlicherWassergehalt),
                 anteilEinheit);
    DrawMesswert(kRechtsLabelX, kRechtsDoppelpunktX, kRechtsWertX, 1, "Außentemp.", daten.GetField(Aussentemperatur),
                 "°C");

    // The recommendation. The binder addition in percent is a percentage of its own, not a share.
    raster.SetOrigin(0, kEmpfehlungY);
    raster.DrawTextAt(Platz::LinksUnten, kLinksLabelX, 0, "Bindemittel");
    raster.DrawTextAt(Platz::MitteUnten, kLinksDoppelpunktX, 0, ":");
    raster.DrawTextAt(Platz::LinksUnten, 5.5, 0, daten.GetField(Bindemittel));
    DrawMesswert(kLinksLabelX, kLinksDoppelpunktX, kLinksWertX, 1, "Bindemittelzugabe", daten.GetField(ZugabeProzent),
                 "%");
    DrawMesswert(kLinksLabelX, kLinksDoppelpunktX, kLinksWertX, 2, "Bindemittelzugabe", daten.GetField(ZugabeMenge),
                 "Kg/m³");
    DrawMesswert(kLinksLabelX, kLinksDoppelpunktX, kLinksWertX, 3, "Wasserzugabe", daten.GetField(Wasserzugabe),
                 "L/m³");

    // Diagram in its frame; the plot window leaves room for the tick texts and axis titles.
    raster.SetOrigin(0, kDiagrammY);
    dc->SelectObject(pens[Stift::Schwarz20]);
    raster.DrawRect(0, 0, 30, 35);
    const CRect plot{raster.GetDeviceX(3), raster.GetDeviceY(2), raster.GetDeviceX(29), raster.GetDeviceY(32)};
    DrawBindemittelDiagramm(dc, plot, b2, texte, pens[Stift::Schwarz20], pens[Stift::SchwarzPunktiert1],
                            fonts[Schrift::Tahoma300], fonts[Schrift::Tahoma300Gedreht], true);
}
