// Proctor sheet: cylinder and compactor data, the ten single tests (masses, water contents and
// densities), the oversize-grain correction, the corrected values, the grain density, the Proctor
// diagram and the results at the degrees of compaction. Every value is printed as stored in sheet
// block 1; water contents, shares and their units pass through the share display. The diagram
// draws sheet block 2.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "drawing/diagramme/Proctor.h"
#include "foundation/Einstellungen.h"
#include "platform/gdi/Dc.h"

#include <array>
#include <string>

namespace {

// Fields of sheet block 1; in the per-test fields sub-value j is single test j.
enum Feld : int {
    Taramasse = 0,
    TaraTrocken = 1,
    TaraFeucht = 2,
    Wassergehalt = 3,
    ZylinderMasse = 4,
    Hoehe = 5,
    Volumen = 6,
    FeuchtZylinder = 7,
    TrockenZylinder = 8,
    DichteFeucht = 9,
    DichteTrocken = 10,
    UeberkornAnteil = 11,
    UeberkornWassergehalt = 12,
    UeberkornDichte = 13,
    WassergehaltKorr = 14,
    DichteTrockenKorr = 15,
    Korndichte = 16,
    ErgebnisWassergehalt = 19,
    ErgebnisDichte = 20,
    ErgebnisPorenGesamt = 21,
    ErgebnisPorenLuft = 22,
    Geraet = 25,
    GeraetWerte = 26, // ten values from here on
};

constexpr int kVersuche = 10;
constexpr int kGeraetWerte = 10;
// The cylinder captions carry mark-up up to here; the rest are plain words.
constexpr int kGeraetFormeln = 6;

// Edges of the ten test columns, two grid columns each.
constexpr std::array<double, kVersuche + 1> kVersuchKanten = {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30};
// The inner column edges of the test tables.
constexpr std::array<double, kVersuche - 1> kInnenKanten = {12, 14, 16, 18, 20, 22, 24, 26, 28};

// Label at 0, symbol at 6 (mark-up), unit right-aligned against the value columns at 10.
constexpr GROESSENSPALTEN kGroesse{.labelX = 0,
                                   .labelCode = Platz::LinksUnten,
                                   .symbolX = 6,
                                   .symbolCode = Platz::FormelLinksUnten,
                                   .einheitX = 10,
                                   .einheitCode = Platz::RechtsUnten};
// The two mass rows of table 2 have mark-up in their labels as well.
constexpr GROESSENSPALTEN kGroesseFormel{.labelX = 0,
                                         .labelCode = Platz::FormelLinksUnten,
                                         .symbolX = 6,
                                         .symbolCode = Platz::FormelLinksUnten,
                                         .einheitX = 10,
                                         .einheitCode = Platz::RechtsUnten};

// Block origins (grid rows).
constexpr double kGeraetY = 17;
constexpr double kTabelle1Y = 21;
constexpr double kTabelle2Y = 26;
constexpr double kUeberkornY = 34;
constexpr double kKorrigiertY = 37;
constexpr double kDiagrammY = 40;
constexpr double kKorndichteX = 22;
constexpr double kErgebnisY = 58;

std::string Anteil(std::string_view text) { return Einstellungen().FormatAnteil(text); }

// Sub-value j of the field as a share.
SPALTENTEXT AnteilUnterwerte(const CDruckDaten& daten, int feld)
{
    return [&daten, feld](int j) { return Anteil(daten.GetText(feld, j)); };
}

} // namespace

void CProtokollBlatt::DrawProctorBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1, const std::string& b2,
                                       const std::string& titel)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);
    const auto text = [this](std::string_view key, int n) { return texte.GetText(key, n); };
    // The left edges of the test columns.
    const std::vector<double> versuchsspalten = Linien(std::span(kVersuchKanten).first(kVersuche));

    DrawTitel(titel);

    // Cylinder and compactor: captions, units and values of the ten cylinder and test-condition
    // values beside the designation.
    raster.SetOrigin(0, kGeraetY);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = 4,
                      .laeufe = {{.stark = true, .zeilen = {1}, .x1 = 10},
                                 {.zeilen = {2}, .x1 = 10},
                                 {.stark = true, .zeilen = {3, 4}, .kanten = {10}},
                                 {.kanten = Linien(kInnenKanten), .y1 = 1},
                                 {.stark = true, .kanten = {18, 22}}}});

    dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
    raster.DrawTextAt(Platz::LinksUnten, 0, 1, "Versuchszylinder / Verdichtungsgerät");
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    raster.DrawTextAt(Platz::MitteUnten, 14, 1, "Versuchszylinder");
    raster.DrawTextAt(Platz::MitteUnten, 20, 1, "Verdichtungsgerät");
    raster.DrawTextAt(Platz::MitteUnten, 26, 1, "Versuchsbedingungen");
    for (int i = 0; i < kGeraetWerte; ++i)
        raster.DrawTextAt(i < kGeraetFormeln ? Platz::FormelRechtsUnten : Platz::MitteUnten, 11 + 2 * i, 2,
                          text("PROCTOR_ZYLINDER_DATEN", i));
    for (int i = 0; i < kGeraetWerte; ++i)
        raster.DrawTextAt(Platz::MitteUnten, 11 + 2 * i, 3, text("PROCTOR_ZYLINDER_EINHEITEN", i));
    // The designation stands beside the captions and again in the value row.
    dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
    raster.DrawTextAt(Platz::LinksUnten, 0, 4, daten.GetField(Geraet));
    raster.DrawTextAt(Platz::LinksUnten, 0, 2, daten.GetField(Geraet));
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    for (int i = 0; i < kGeraetWerte; ++i)
        raster.DrawTextAt(Platz::MitteUnten, 11 + 2 * i, 4, daten.GetField(GeraetWerte + i));

    // Table 1: the test numbers, the tare weighings and the water content.
    raster.SetOrigin(0, kTabelle1Y);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    DrawLinienkasten({.x1 = 0, .y1 = 0.3, .x2 = 30, .y2 = 5.3, .starkeZeilen = {1.3}, .zeilen = {2.3, 3.3},
                      .laeufe = {{.stark = true, .zeilen = {4.3}, .kanten = versuchsspalten}}});

    DrawSpaltenMitte(kVersuchKanten, 1.3, Platz::MitteUnten,
                     [&text](int j) { return text("PROCTOR_VERSUCHSNUMMERN", j); });
    // Unlike the symbols below, the tare mass's symbol is plain text.
    raster.DrawTextAt(kGroesse.labelCode, kGroesse.labelX, 2.3, "Taramasse");
    raster.DrawTextAt(Platz::LinksUnten, kGroesse.symbolX, 2.3, "mT");
    raster.DrawTextAt(kGroesse.einheitCode, kGroesse.einheitX, 2.3, "[g]");
    DrawSpaltenRechts(kVersuchKanten, 0, 2.3, Platz::RechtsUnten, Unterwerte(daten, Taramasse));
    DrawGroesse(kGroesse, 3.3, "Taramasse + Feuchtmasse", "mT + m<t>f", "[g]");
    DrawSpaltenRechts(kVersuchKanten, 0, 3.3, Platz::RechtsUnten, Unterwerte(daten, TaraFeucht));
    DrawGroesse(kGroesse, 4.3, "Taramasse + Trockenmasse", "mT + m<t>d", "[g]");
    DrawSpaltenRechts(kVersuchKanten, 0, 4.3, Platz::RechtsUnten, Unterwerte(daten, TaraTrocken));
    dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
    DrawGroesse(kGroesse, 5.3, text("WASSERGEHALT", 0), text("WASSERGEHALT", 1), {});
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    raster.DrawTextAt(Platz::RechtsUnten, 10, 5.3, Anteil(text("WASSERGEHALT", 2)));
    DrawSpaltenMitte(kVersuchKanten, 5.3, Platz::MitteUnten, AnteilUnterwerte(daten, Wassergehalt));

    // Table 2: cylinder, sample and the two densities.
    raster.SetOrigin(0, kTabelle2Y);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    DrawLinienkasten({.x1 = 0, .y1 = 0.6, .x2 = 30, .y2 = 7.6, .zeilen = {1.6, 2.6, 3.6, 4.6, 5.6},
                      .laeufe = {{.stark = true, .zeilen = {6.6}, .kanten = versuchsspalten}}});

    DrawGroesse(kGroesse, 1.6, text("PROCTOR_ZYLINDER_MASSE", 0), text("PROCTOR_ZYLINDER_MASSE", 1),
                text("PROCTOR_ZYLINDER_MASSE", 2));
    DrawSpaltenRechts(kVersuchKanten, 0, 1.6, Platz::RechtsUnten, Unterwerte(daten, ZylinderMasse));
    DrawGroesse(kGroesse, 2.6, "Höhe der Probe", "h", "[mm]");
    DrawSpaltenRechts(kVersuchKanten, 0, 2.6, Platz::RechtsUnten, Unterwerte(daten, Hoehe));
    DrawGroesse(kGroesse, 3.6, "Volumen der Probe", "V", "[cm³]");
    DrawSpaltenRechts(kVersuchKanten, 0, 3.6, Platz::RechtsUnten, Unterwerte(daten, Volumen));
    // The runs of blanks line the two "+ mz" up as the stored captions have them.
    DrawGroesse(kGroesseFormel, 4.6, "Feuchtmasse    + m<t>z", "m<t>z<n> + m<t>f", "[g]");
    DrawSpaltenRechts(kVersuchKanten, 0, 4.6, Platz::RechtsUnten, Unterwerte(daten, FeuchtZylinder));
    DrawGroesse(kGroesseFormel, 5.6, "Trockenmasse  + m<t>z", "m<t>z<n> + m<t>d", "[g]");
    DrawSpaltenRechts(kVersuchKanten, 0, 5.6, Platz::RechtsUnten, Unterwerte(daten, TrockenZylinder));
    DrawGroesse(kGroesse, 6.6, text("DICHTE_FEUCHT", 0), text("DICHTE_FEUCHT", 1), text("DICHTE_FEUCHT", 2));
    DrawSpaltenMitte(kVersuchKanten, 6.6, Platz::MitteUnten, Unterwerte(daten, DichteFeucht));
    dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
    raster.DrawTextAt(Platz::LinksUnten, 0, 7.6, text("DICHTE_TROCKEN", 0));
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    raster.DrawTextAt(Platz::FormelLinksUnten, 6, 7.6, text("DICHTE_TROCKEN", 1));
    raster.DrawTextAt(Platz::RechtsUnten, 10, 7.6, text("DICHTE_TROCKEN", 2));
    DrawSpaltenMitte(kVersuchKanten, 7.6, Platz::MitteUnten, Unterwerte(daten, DichteTrocken));

    // Oversize grain: fraction, its water content and its grain density.
    raster.SetOrigin(0, kUeberkornY);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 12, .y2 = 3, .zeilen = {1, 2},
                      .laeufe = {{.stark = true, .kanten = {10}}}});
    const struct {
        const char* key;
        int feld;
        bool anteil;
    } ueberkorn[] = {
        {"UEBERKORN_ANTEIL", UeberkornAnteil, true},
        {"UEBERKORN_WASSERGEHALT", UeberkornWassergehalt, true},
        {"UEBERKORN_DICHTE", UeberkornDichte, false},
    };
    for (int r = 0; r < 3; ++r) {
        const auto& u = ueberkorn[r];
        const double y = r + 1;
        const std::string einheit = text(u.key, 2);
        const std::string wert = daten.GetField(u.feld);
        DrawGroesse(kGroesse, y, text(u.key, 0), text(u.key, 1), u.anteil ? Anteil(einheit) : einheit);
        raster.DrawTextAt(Platz::MitteUnten, 11, y, u.anteil ? Anteil(wert) : wert);
    }

    // Values corrected for the oversize grain, per test.
    raster.SetOrigin(0, kKorrigiertY);
    DrawLinienkasten({.x1 = 0, .y1 = 0.5, .x2 = 30, .y2 = 2.5, .zeilen = {1.5},
                      .laeufe = {{.stark = true, .kanten = versuchsspalten}}});
    const struct {
        const char* key;
        int feld;
        bool anteil;
    } korrigiert[] = {
        {"DICHTE_TROCKEN_KORR", DichteTrockenKorr, false},
        {"WASSERGEHALT_KORR", WassergehaltKorr, true},
    };
    for (int r = 0; r < 2; ++r) {
        const auto& k = korrigiert[r];
        const double y = r + 1.5;
        dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
        raster.DrawTextAt(Platz::LinksUnten, 0, y, text(k.key, 0));
        dc->SelectObject(fonts[Schrift::Tahoma300]);
        raster.DrawTextAt(Platz::FormelLinksUnten, 6, y, text(k.key, 1));
        const std::string einheit = text(k.key, 2);
        raster.DrawTextAt(Platz::RechtsUnten, 10, y, k.anteil ? Anteil(einheit) : einheit);
        DrawSpaltenMitte(kVersuchKanten, y, Platz::MitteUnten,
                         k.anteil ? AnteilUnterwerte(daten, k.feld) : Unterwerte(daten, k.feld));
    }

    // Grain density, at the top right of the diagram frame.
    raster.SetOrigin(kKorndichteX, kDiagrammY);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    DrawGroesse({.labelX = 0, .labelCode = Platz::LinksUnten, .symbolX = 2.5, .symbolCode = Platz::FormelLinksUnten,
                 .einheitX = 6, .einheitCode = Platz::RechtsUnten},
                1.1, text("DICHTE_KORN", 0), text("DICHTE_KORN", 1), text("DICHTE_KORN", 2));
    raster.DrawTextAt(Platz::MitteUnten, 7, 1.1, daten.GetField(Korndichte));

    // Results: Proctor density, water contents and pore fractions at the degrees of compaction;
    // the 100 % column in bold. Under 98, 97 and 95 the water contents and air pore fractions
    // stand two to a column, in half cells.
    raster.SetOrigin(0, kErgebnisY);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = 5, .starkeZeilen = {1, 3}, .zeilen = {2, 4},
                      .laeufe = {{.stark = true, .kanten = {10, 14, 18, 22, 26}},
                                 {.kanten = {16, 20, 24, 28}, .y1 = 2, .y2 = 4}}});

    DrawGroesse(kGroesse, 1, text("VERDICHTUNGSGRAD", 0), text("VERDICHTUNGSGRAD", 1), text("VERDICHTUNGSGRAD", 2));
    DrawGroesse(kGroesse, 2, text("DICHTE_PROCTOR", 0), text("DICHTE_PROCTOR", 1), text("DICHTE_PROCTOR", 2));
    DrawGroesse(kGroesse, 3, text("WASSERGEHALT", 0), text("WASSERGEHALT", 1), Anteil(text("WASSERGEHALT", 2)));
    DrawGroesse(kGroesse, 4, text("ANTEI_POREN_LUFT", 0), text("ANTEI_POREN_LUFT", 1),
                Anteil(text("ANTEI_POREN_LUFT", 2)));
    DrawGroesse(kGroesse, 5, text("ANTEI_POREN_GESAMMT", 0), text("ANTEI_POREN_GESAMMT", 1),
                Anteil(text("ANTEI_POREN_GESAMMT", 2)));

    constexpr std::array<const char*, 5> kGrade = {"100", "98", "97", "95", ""};
    for (int i = 0; i < static_cast<int>(kGrade.size()); ++i) {
        const double x = 12 + 4 * i;
        dc->SelectObject(fonts[i == 0 ? Schrift::Tahoma300Fett : Schrift::Tahoma300]);
        raster.DrawTextAt(Platz::MitteUnten, x, 1, kGrade[static_cast<std::size_t>(i)]);
        raster.DrawTextAt(Platz::MitteUnten, x, 2, daten.GetText(ErgebnisDichte, i));
        raster.DrawTextAt(Platz::MitteUnten, x, 5, Anteil(daten.GetText(ErgebnisPorenGesamt, i)));
    }
    dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
    raster.DrawTextAt(Platz::MitteUnten, 12, 3, Anteil(daten.GetText(ErgebnisWassergehalt, 0)));
    raster.DrawTextAt(Platz::MitteUnten, 12, 4, Anteil(daten.GetText(ErgebnisPorenLuft, 0)));
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    for (int k = 1; k <= 6; ++k) {
        raster.DrawTextAt(Platz::MitteUnten, 13 + 2 * k, 3, Anteil(daten.GetText(ErgebnisWassergehalt, k)));
        raster.DrawTextAt(Platz::MitteUnten, 13 + 2 * k, 4, Anteil(daten.GetText(ErgebnisPorenLuft, k)));
    }

    // Diagram. A block 2 that begins with three empty fields holds no diagram: the frame stays empty.
    raster.SetOrigin(0, kDiagrammY);
    dc->SelectObject(pens[Stift::Schwarz20]);
    raster.DrawRect(0, 0, 30, 17.6);
    const CRect plot{raster.GetDeviceX(2.5), raster.GetDeviceY(1.2), raster.GetDeviceX(29), raster.GetDeviceY(14.6)};
    if (!b2.starts_with("|||"))
        DrawProctorDiagramm(dc, plot, b2, texte, pens[Stift::Schwarz20], RGB(0, 0, 0), pens[Stift::SchwarzPunktiert1],
                            fonts[Schrift::Tahoma300], fonts[Schrift::Tahoma300Gedreht], false);
}
