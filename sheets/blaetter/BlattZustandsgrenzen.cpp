// Consistency limits sheet: the determinations of the liquid limit, the plastic limit and the
// natural water content, the oversize-grain correction, the table of results and the four
// consistency diagrams. Every value is printed as stored in sheet block 1; water contents, limits,
// the plasticity index and their units pass through the share display. The diagrams draw sheet
// block 2, handed on unchanged.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "drawing/diagramme/Konsistenzgrenzen.h"
#include "foundation/Einstellungen.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Fields of sheet block 1. Fields 0 to 4 hold one sub-value per determination: 0 to 6 the liquid
// limit, 7 to 9 the natural water content, 10 to 14 the plastic limit.
enum Feld : int {
    Taramasse = 0,
    TaraFeucht = 1,
    TaraTrocken = 2,
    Wassergehalt = 3,
    Schlagzahl = 4,
    WnatMittel = 5,
    Wnat = 7,
    Fliessgrenze = 8,
    Ausrollgrenze = 9,
    Plastizitaetszahl = 10,
    Konsistenzzahl = 11,
    Liquiditaetszahl = 12,
    Trockenmasse = 15,
    UeberkornMasse = 16,
    UeberkornWassergehalt = 17,
    UeberkornAnteil = 18,
    WnatFein = 19,
};
constexpr int kBestimmungsFelder = 5;

// First sub-value and number of determinations of each table.
constexpr int kFliessgrenzeErste = 0, kFliessgrenzeAnzahl = 7;
constexpr int kWnatErste = 7, kWnatAnzahl = 3;
constexpr int kAusrollgrenzeErste = 10, kAusrollgrenzeAnzahl = 5;

// Units and values stand centred; units at this column, determination k at 6 + 2k.
constexpr double kEinheitX = 4.55;
constexpr double WertX(int k) { return 6.0 + 2.0 * k; }

std::string Anteil(std::string_view text) { return Einstellungen().FormatAnteil(text); }

// Sub-value k of a field that was split once; empty past its last sub-value.
const std::string& Unterwert(const std::vector<std::string>& werte, int k)
{
    static const std::string leer;
    return k >= 0 && static_cast<std::size_t>(k) < werte.size() ? werte[static_cast<std::size_t>(k)] : leer;
}

} // namespace

void CProtokollBlatt::DrawZustandsgrenzenBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                               const std::string& b2, const std::string& titel)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);
    // The determination fields hold fifteen sub-values each: split every one once.
    std::array<std::vector<std::string>, kBestimmungsFelder> bestimmung;
    for (int f = 0; f < kBestimmungsFelder; ++f) bestimmung[static_cast<std::size_t>(f)] = GetSubValues(daten.GetField(f));

    DrawTitel(titel);

    // The rules of one table at its block origin: a strong line under the heading, and the
    // strong line at x 5 from there down after the thin ones. Its texts start in the table font.
    const auto linien = [&](const LINIENKASTEN& kasten) {
        DrawLinienkasten(kasten);
        dc->SelectObject(fonts[Schrift::Tahoma300]);
    };
    // A row label with its unit; a share unit reads "[%]" when shares are shown in percent.
    const auto zeile = [&](int code, double x, double y, std::string_view label, std::string_view einheit,
                           bool anteil) {
        raster.DrawTextAt(code, x, y, label);
        raster.DrawTextAt(Platz::MitteUnten, kEinheitX, y, anteil ? Anteil(einheit) : std::string(einheit));
    };
    // The determinations of one table in their columns.
    const auto werte = [&](int feld, int erste, int anzahl, double y, bool anteil) {
        const std::vector<std::string>& w = bestimmung[static_cast<std::size_t>(feld)];
        for (int k = 0; k < anzahl; ++k) {
            const std::string& text = Unterwert(w, erste + k);
            raster.DrawTextAt(Platz::MitteUnten, WertX(k), y, anteil ? Anteil(text) : text);
        }
    };
    // A single value is sub-value 0 of its field: a field holding a list prints its first entry.
    const auto einzelwert = [&](double x, double y, int feld, bool anteil) {
        const std::string text = GetSubValue(daten.GetField(feld), 0);
        raster.DrawTextAt(Platz::MitteUnten, x, y, anteil ? Anteil(text) : text);
    };
    const auto kopf = [&](int code, double x, double y, std::string_view text) {
        if (code == Platz::LinksUnten) dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
        raster.DrawTextAt(code, x, y, text);
        dc->SelectObject(fonts[Schrift::Tahoma300]);
    };

    // Table A: liquid limit.
    raster.SetOrigin(0, 17);
    linien({.x1 = 0, .y1 = 0, .x2 = 19, .y2 = 6, .starkeZeilen = {1}, .zeilen = {2, 3, 4, 5},
            .laeufe = {{.kanten = {4, 5, 7, 9, 11, 13, 15, 17}, .y1 = 1}, {.stark = true, .kanten = {5}, .y1 = 1}}});
    kopf(Platz::FormelLinksUnten, 0, 1, "Fließgrenze wl");
    zeile(Platz::FormelLinksUnten, 0, 2, "mT (Taramasse)", "[g]", false);
    werte(Taramasse, kFliessgrenzeErste, kFliessgrenzeAnzahl, 2, false);
    zeile(Platz::FormelLinksUnten, 0, 3, "mT + m<t>f", "[g]", false);
    werte(TaraFeucht, kFliessgrenzeErste, kFliessgrenzeAnzahl, 3, false);
    zeile(Platz::FormelLinksUnten, 0, 4, "mT + m<t>d", "[g]", false);
    werte(TaraTrocken, kFliessgrenzeErste, kFliessgrenzeAnzahl, 4, false);
    zeile(Platz::LinksUnten, 0, 5, "w", "[-]", true);
    werte(Wassergehalt, kFliessgrenzeErste, kFliessgrenzeAnzahl, 5, true);
    zeile(Platz::LinksUnten, 0, 6, "Schlagzahl", "[Stk]", false);
    werte(Schlagzahl, kFliessgrenzeErste, kFliessgrenzeAnzahl, 6, false);

    // Table B: plastic limit.
    raster.SetOrigin(0, 34);
    linien({.x1 = 0, .y1 = 0, .x2 = 15, .y2 = 5, .starkeZeilen = {1}, .zeilen = {2, 3, 4},
            .laeufe = {{.kanten = {4, 5, 7, 9, 11, 13}, .y1 = 1}, {.stark = true, .kanten = {5}, .y1 = 1}}});
    kopf(Platz::LinksUnten, 0, 1, "Ausrollgrenze wp");
    zeile(Platz::LinksUnten, 0, 2, "mT (Taramasse)", "[g]", false);
    werte(Taramasse, kAusrollgrenzeErste, kAusrollgrenzeAnzahl, 2, false);
    zeile(Platz::FormelLinksUnten, 0, 3, "mT + m<t>f", "[g]", false);
    werte(TaraFeucht, kAusrollgrenzeErste, kAusrollgrenzeAnzahl, 3, false);
    zeile(Platz::FormelLinksUnten, 0, 4, "mT + m<t>d", "[g]", false);
    werte(TaraTrocken, kAusrollgrenzeErste, kAusrollgrenzeAnzahl, 4, false);
    zeile(Platz::LinksUnten, 0, 5, "w", "[-]", true);
    werte(Wassergehalt, kAusrollgrenzeErste, kAusrollgrenzeAnzahl, 5, true);

    // Table C: natural water content, with the mean below the three determinations.
    raster.SetOrigin(19, 17);
    linien({.x1 = 0.2, .y1 = 0, .x2 = 11, .y2 = 6, .starkeZeilen = {1}, .zeilen = {2, 3, 4, 5},
            .laeufe = {{.kanten = {5, 7, 9}, .y1 = 1, .y2 = 5},
                       {.kanten = {4}, .y1 = 1},
                       {.stark = true, .kanten = {5}, .y1 = 1}}});
    kopf(Platz::FormelLinksUnten, 0.2, 1, "natürlicher Wassergehalt  w<t>nat");
    zeile(Platz::LinksUnten, 0.2, 2, "mT (Taramasse)", "[g]", false);
    werte(Taramasse, kWnatErste, kWnatAnzahl, 2, false);
    zeile(Platz::FormelLinksUnten, 0.2, 3, "mT + m<t>f", "[g]", false);
    werte(TaraFeucht, kWnatErste, kWnatAnzahl, 3, false);
    zeile(Platz::FormelLinksUnten, 0.2, 4, "mT + m<t>d", "[g]", false);
    werte(TaraTrocken, kWnatErste, kWnatAnzahl, 4, false);
    zeile(Platz::FormelLinksUnten, 0.2, 5, "w<t>nat", "[-]", true);
    werte(Wassergehalt, kWnatErste, kWnatAnzahl, 5, true);
    zeile(Platz::FormelLinksUnten, 0.2, 6, "w<t>nat <n> i.M.", "[-]", true);
    einzelwert(8, 6, WnatMittel, true);

    // Table D: oversize grain; its last row, the water content of the fine fraction, reaches
    // across the full width in a box of its own.
    raster.SetOrigin(19, 23);
    linien({.x1 = 0.2, .y1 = 0.25, .x2 = 7, .y2 = 5.25, .starkeZeilen = {1.25}, .zeilen = {2.25, 3.25, 4.25},
            .laeufe = {{.kanten = {5}, .y1 = 1.25, .y2 = 4.25},
                       {.kanten = {4}, .y1 = 1.25, .y2 = 6.25},
                       {.stark = true, .kanten = {5}, .y1 = 1.25, .y2 = 6.25},
                       {.stark = true, .rahmen = true, .y1 = 5.25, .x2 = 11, .y2 = 6.25}}});
    kopf(Platz::LinksUnten, 0.2, 1.25, "Überkorn [<25%]");
    zeile(Platz::FormelLinksUnten, 0.2, 2.25, "m<t>d", "[g]", false);
    einzelwert(6.2, 2.25, Trockenmasse, false);
    zeile(Platz::FormelLinksUnten, 0.2, 3.25, "m<t>ü <n>> 0,4 mm", "[g]", false);
    einzelwert(6.2, 3.25, UeberkornMasse, false);
    zeile(Platz::FormelLinksUnten, 0.2, 4.25, "w<t>ü <n>> 0,4 mm", "[-]", true);
    einzelwert(6.2, 4.25, UeberkornWassergehalt, true);
    zeile(Platz::FormelLinksUnten, 0.2, 5.25, "ü    > 0,4 mm", "[-]", true);
    einzelwert(6.2, 5.25, UeberkornAnteil, true);
    zeile(Platz::FormelLinksUnten, 0.2, 6.25, "w<t>nat <n>< 0,4 mm", "[-]", true);
    einzelwert(8, 6.25, WnatFein, true);

    // Table E: results under the sheet title.
    raster.SetOrigin(19, 45);
    linien({.x1 = 0.2, .y1 = 0.25, .x2 = 11, .y2 = 10.25, .starkeZeilen = {1.25}, .zeilen = GridSteps(2.25, 1, 8),
            .laeufe = {{.kanten = {4, 5, 7}, .y1 = 1.25}, {.stark = true, .kanten = {5}, .y1 = 1.25}}});
    kopf(Platz::LinksUnten, 0.2, 1.25, titel);
    const struct {
        const char* label;
        const char* symbol;
        int symbolCode;
        int feld;
        bool anteil;
    } ergebnisse[] = {
        {"nat. Wassergehalt", "w<t>nat", Platz::FormelRechtsUnten, Wnat, true},
        {"Fließgrenze", "wl", Platz::MitteUnten, Fliessgrenze, true},
        {"Ausrollgrenze", "wp", Platz::MitteUnten, Ausrollgrenze, true},
        {"Plastizitätszahl", "Ip", Platz::MitteUnten, Plastizitaetszahl, true},
        {"Konsistenzzahl", "Ic", Platz::MitteUnten, Konsistenzzahl, false},
        {"Liquiditätszahl", "IL", Platz::MitteUnten, Liquiditaetszahl, false},
    };
    double y = 2.25;
    for (const auto& e : ergebnisse) {
        zeile(Platz::LinksUnten, 0.2, y, e.label, "[-]", e.anteil);
        raster.DrawTextAt(e.symbolCode, 6, y, e.symbol);
        einzelwert(9, y, e.feld, e.anteil);
        y += 1;
    }

    // Diagrams: each in its frame, with the plot rectangle between two grid points.
    using Diagramm = void (*)(CDC*, CRect, const std::string&, const CBlattTexte&, const CPen&, const CPen&,
                              const CFont&, const CFont&, bool);
    const struct {
        Diagramm zeichne;
        double ox, oy;
        double rx1, ry1, rx2, ry2; // frame
        double px1, py1, px2, py2; // plot rectangle: left, top and right, bottom
    } diagramme[] = {
        {DrawFliessgrenzeDiagramm, 0, 23, 0, 0.25, 19, 10.7, 2, 2.5, 18.5, 8.95},
        {DrawAusrollgrenzeDiagramm, 0, 39, 0, 0.25, 15, 6, 0.5, 2.5, 14.5, 3.5},
        {DrawKonsistenzzahlDiagramm, 15, 39, 0.2, 0.25, 15, 6, 0.7, 1.5, 14.5, 3.5},
        {DrawPlastizitaetDiagramm, 0, 45, 0, 0.25, 19, 18.75, 2, 1, 18.5, 16.25},
    };
    for (const auto& d : diagramme) {
        raster.SetOrigin(d.ox, d.oy);
        dc->SelectObject(pens[Stift::Schwarz20]);
        raster.DrawRect(d.rx1, d.ry1, d.rx2, d.ry2);
        const CRect plot{raster.GetDeviceX(d.px1), raster.GetDeviceY(d.py1), raster.GetDeviceX(d.px2),
                         raster.GetDeviceY(d.py2)};
        d.zeichne(dc, plot, b2, texte, pens[Stift::Schwarz20], pens[Stift::SchwarzPunktiert1], fonts[Schrift::Tahoma300],
                  fonts[Schrift::Tahoma300Gedreht], false);
    }

    raster.SetOrigin(0, 50);
}
