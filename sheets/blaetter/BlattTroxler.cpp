// Radiometric density sheet: one table of up to five test points in five value columns. The gauge
// data, the description of each point, three readings of two measured quantities, the results,
// the soil parameters, the reference Proctor values, the oversize-grain correction and the degree
// of compaction. Which two quantities were read is chosen by a code stored with the protocol.
// Every value is printed as stored in sheet block 1; shares pass through the share display.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "foundation/Einstellungen.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Fields of sheet block 1; the per-point fields hold one sub-value per test point.
enum Feld : int {
    Station = 0,
    Schicht = 1,
    Lage = 2,
    AblesungA1 = 3, // 4 and 5 follow
    Wassergehalt = 6,
    AblesungB1 = 7, // 8 and 9 follow
    Trockendichte = 10,
    Korndichte = 13,
    Porenanteil = 14,
    Luftporenanteil = 15,
    Wasserporenanteil = 16,
    Porenzahl = 17,
    Saettigungszahl = 18,
    ProctorNr = 20,
    Proctordichte = 21,
    WOpt = 22,
    UeberkornAnteil = 23,
    UeberkornWassergehalt = 24,
    UeberkornKorndichte = 25,
    ProctordichteKorr = 26,
    WOptKorr = 27,
    VerdichtungsgradIst = 28,
    VerdichtungsgradSoll = 29,
    Sonde = 31, // model, source 1 and source 2 follow
    Feuchtdichte = 35,
    Messkombination = 36,
};

// The point columns: point k + 1 owns the column from kKanten[k] to kKanten[k + 1]; its numbers
// stand decimal-aligned in the middle.
constexpr int kPunkte = 5;
constexpr std::array<double, kPunkte + 1> kKanten = {10, 14, 18, 22, 26, 30};
constexpr double PunktX(int k) { return 10.0 + 4.0 * k; }

// One row of a label table: label, symbol (caption mark-up) and unit.
struct GROESSE {
    const char* label;
    const char* symbol;
    const char* einheit;
};

// A label table: the heading, the three readings and the result row. With `anteil` the readings,
// the result and their unit are shares.
struct ABLESETABELLE {
    std::array<GROESSE, 5> zeilen;
    bool anteil;
};

constexpr ABLESETABELLE kWassergehalt = {{{{"Bestimmung des Wassergehaltes", "", ""},
                                           {"Ablesung 1", "w1", "[-]"},
                                           {"Ablesung 2", "w2", "[-]"},
                                           {"Ablesung 3", "w3", "[-]"},
                                           {"Wassergehalt", "w", "[-]"}}},
                                         true};
constexpr ABLESETABELLE kTrockendichte = {{{{"Bestimmung der Trockendichte", "", ""},
                                            {"Ablesung 1", "<fs>r<fn><t>d1", "[g/cm³]"},
                                            {"Ablesung 2", "<fs>r<fn><t>d2", "[g/cm³]"},
                                            {"Ablesung 3", "<fs>r<fn><t>d3", "[g/cm³]"},
                                            {"Trockendichte", "<fs>r<fn><t>d", "[g/cm³]"}}},
                                          false};
constexpr ABLESETABELLE kFeuchtdichte = {{{{"Bestimmung der Feuchtdichte", "", ""},
                                           {"Ablesung 1", "<fs>r<fn><t>f1", "[g/cm³]"},
                                           {"Ablesung 2", "<fs>r<fn><t>f2", "[g/cm³]"},
                                           {"Ablesung 3", "<fs>r<fn><t>f3", "[g/cm³]"},
                                           {"Feuchtdichte", "<fs>r<fn><t>f", "[g/cm³]"}}},
                                         false};

// A row of the further blocks: row y, label, symbol, unit and field; `anteil` marks a share
// value with a share unit.
struct BLOCKZEILE {
    double y;
    const char* label;
    const char* symbol;
    const char* einheit;
    int feld;
    bool anteil;
};

constexpr BLOCKZEILE kBodenkennwerte[] = {
    {0, "Korndichte", "<fs>r<fn><t>s", "[g/cm³]", Korndichte, false},
    {1, "Porenanteil", "n", "[-]", Porenanteil, true},
    {2, "Luftporenanteil", "n<t>a", "[-]", Luftporenanteil, true},
    {3, "Wasserporenanteil", "n<t>w", "[-]", Wasserporenanteil, true},
    {4, "Porenzahl", "e", "[-]", Porenzahl, false},
    {5, "Sättigungszahl", "S<t>r", "[-]", Saettigungszahl, false},
};
constexpr BLOCKZEILE kBezugsproctor[] = {
    {1.25, "Proctordichte", "<fs>r<fn><t>Pr", "[g/cm³]", Proctordichte, false},
    {2.25, "optimaler Wassergehalt", "w<t>opt", "[-]", WOpt, true},
};
constexpr BLOCKZEILE kUeberkorn[] = {
    {0.5, "Überkornanteil", "ü", "[-]", UeberkornAnteil, true},
    {1.5, "Wassergehalt ü", "w<t>ü", "[-]", UeberkornWassergehalt, true},
    {2.5, "Korndichte ü", "<fs>r<fn><t>ü", "[g/cm³]", UeberkornKorndichte, false},
    {3.5, "Proctordichte '", "<fs>r<fn><t>Pr'", "[g/cm³]", ProctordichteKorr, false},
    {4.5, "optimaler Wassergehalt '", "w<t>opt'", "[-]", WOptKorr, true},
};

// A block's frame from row `oben` to row `unten`, its inner row lines, and whether the columns
// of symbol and unit are ruled (from `kantenAb` down).
struct BLOCKRAHMEN {
    double oben, unten;
    std::vector<double> zeilen;
    bool mitKanten;
    double kantenAb;
};

constexpr GROESSENSPALTEN kSpalten{0, Platz::LinksUnten, 6, Platz::FormelLinksUnten, 9, Platz::MitteUnten};

std::string Anteil(std::string_view text) { return Einstellungen().FormatAnteil(text); }

} // namespace

void CProtokollBlatt::DrawTroxlerBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                       const std::string& /*b2*/, const std::string& titel)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);

    // The points of a field, split once; a field with more sub-values than points shows the first.
    const auto punkte = [&](int feld) {
        std::vector<std::string> werte = GetSubValues(daten.GetField(feld));
        werte.resize(kPunkte);
        return werte;
    };
    const auto werteZeile = [&](int feld, double y, bool anteil) {
        const std::vector<std::string> werte = punkte(feld);
        DrawSpaltenMitte(kKanten, y, Platz::DezimalUnten,
                         [&](int k) { return anteil ? Anteil(werte[static_cast<std::size_t>(k)]) : werte[static_cast<std::size_t>(k)]; });
    };
    // Labels and values framed apart, thin rows across both.
    const auto rahmen = [&](const BLOCKRAHMEN& r) {
        LINIENKASTEN kasten{.x1 = 0, .y1 = r.oben, .x2 = 30, .y2 = r.unten, .rahmen = false,
                            .laeufe = {{.stark = true, .rahmen = true, .x2 = 10},
                                       {.stark = true, .rahmen = true, .x1 = 10},
                                       {.zeilen = r.zeilen}}};
        if (r.mitKanten) kasten.laeufe.push_back({.kanten = {6, 8.1}, .y1 = r.kantenAb});
        DrawLinienkasten(kasten);
    };
    const auto ueberschrift = [&](double y, std::string_view text) {
        dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
        raster.DrawTextAt(Platz::LinksUnten, 0, y, text);
        dc->SelectObject(fonts[Schrift::Tahoma300]);
    };
    const auto zeile = [&](const GROESSE& g, bool anteil, double y, int feld) {
        DrawGroesse(kSpalten, y, g.label, g.symbol, anteil ? Anteil(g.einheit) : std::string(g.einheit));
        werteZeile(feld, y, anteil);
    };
    const auto blockzeilen = [&](std::span<const BLOCKZEILE> zeilen) {
        for (const BLOCKZEILE& z : zeilen) zeile({z.label, z.symbol, z.einheit}, z.anteil, z.y, z.feld);
    };

    // Which two quantities were read: 1 water content and wet density, 2 wet and dry density,
    // anything else (a missing code included) water content and dry density.
    const int kombination = ParseInt(daten.GetField(Messkombination));
    const ABLESETABELLE& tabelleA = kombination == 2 ? kFeuchtdichte : kWassergehalt;
    const ABLESETABELLE& tabelleB = kombination == 1 ? kFeuchtdichte : kTrockendichte;

    DrawTitel(titel);

    // Column grid of the five points, from the description down to the degree of compaction.
    raster.SetOrigin(0, 26);
    dc->SelectObject(pens[Stift::Grau1]);
    raster.DrawColumnLines(kKanten, -2, 37);

    // Gauge data.
    raster.SetOrigin(0, 20);
    DrawLinienkasten({.x1 = 0, .y1 = -2.5, .x2 = 10, .y2 = 2.5,
                      .laeufe = {{.kanten = {6}, .y1 = -1.5}, {.zeilen = {-1.5, -0.5, 0.5, 1.5}}}});
    ueberschrift(-1.5, "Gerätedaten");
    const char* const geraet[] = {"Sonde", "Modell", "Strahler 1", "Strahler 2"};
    for (int i = 0; i < 4; ++i) {
        const double y = -0.5 + i;
        raster.DrawTextAt(Platz::LinksUnten, 0, y, geraet[i]);
        raster.DrawTextAt(Platz::LinksUnten, 6, y, daten.GetText(Sonde + i, 0));
    }

    // Description of each test point; station and layer take up to two lines each.
    raster.SetOrigin(0, 25);
    rahmen({-2, 4, {-1, 1, 3}, false, 0});
    ueberschrift(-1, "Prüfpunktbeschreibung");
    for (int i = 0; i < 3; ++i) raster.DrawTextAt(Platz::LinksUnten, 0, 2 * i, texte.GetText("KOPFBLOCK1", i + 1));
    const std::vector<std::string> station = punkte(Station);
    const std::vector<std::string> schicht = punkte(Schicht);
    const std::vector<std::string> lage = punkte(Lage);
    for (int k = 0; k < kPunkte; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const double x = PunktX(k);
        raster.DrawTextAt(Platz::LinksUnten, x, 0, GetZeile(station[i], 0));
        raster.DrawTextAt(Platz::LinksUnten, x, 1, GetZeile(station[i], 1));
        raster.DrawTextAt(Platz::LinksUnten, x, 2, GetZeile(schicht[i], 0));
        raster.DrawTextAt(Platz::LinksUnten, x, 3, GetZeile(schicht[i], 1));
        raster.DrawTextAt(Platz::LinksUnten, x, 4, lage[i]);
    }

    // The two reading blocks; water-content readings are shares, densities stand as stored.
    const auto ablesungen = [&](const ABLESETABELLE& t, bool anteil, double oy, const BLOCKRAHMEN& r, double y0,
                                int feld) {
        raster.SetOrigin(0, oy);
        rahmen(r);
        ueberschrift(r.oben + 1, t.zeilen[0].label);
        for (int i = 1; i <= 3; ++i) zeile(t.zeilen[static_cast<std::size_t>(i)], anteil, y0 + (i - 1), feld + i - 1);
    };
    ablesungen(tabelleA, tabelleA.anteil, 31, {-1.75, 2.25, {-0.75, 0.25, 1.25}, true, -0.75}, 0.25, AblesungA1);
    ablesungen(tabelleB, false, 35, {-1.5, 2.5, {-0.5, 0.5, 1.5}, true, -0.5}, 0.5, AblesungB1);

    // Results, in bold throughout.
    raster.SetOrigin(0, 39);
    rahmen({-1.25, 1.75, {-0.25, 0.75}, true, -1.25});
    dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
    zeile(kFeuchtdichte.zeilen[4], false, -0.25, Feuchtdichte);
    zeile(kTrockendichte.zeilen[4], false, 0.75, Trockendichte);
    zeile(kWassergehalt.zeilen[4], true, 1.75, Wassergehalt);
    dc->SelectObject(fonts[Schrift::Tahoma300]);

    // Soil parameters.
    raster.SetOrigin(0, 43);
    rahmen({-2, 5, {-1, 0, 1, 2, 3, 4}, true, -1});
    ueberschrift(-1, "Bodenkennwerte");
    blockzeilen(kBodenkennwerte);

    // Reference Proctor test; its number row keeps its lines when protocol numbers are not printed.
    raster.SetOrigin(0, 50);
    rahmen({-1.75, 2.25, {-0.75, 0.25, 1.25}, true, -0.75});
    ueberschrift(-0.75, "Bezugsproctor");
    const bool mitNr = Einstellungen().GetProtokollnrDrucken();
    raster.DrawTextAt(Platz::LinksUnten, 0, 0.25, mitNr ? "Proctorversuch Nr." : "");
    if (mitNr) {
        const std::vector<std::string> nr = punkte(ProctorNr);
        for (int k = 0; k < kPunkte; ++k)
            raster.DrawTextAt(Platz::MitteUnten, PunktX(k) + 2, 0.25, nr[static_cast<std::size_t>(k)]);
    }
    blockzeilen(kBezugsproctor);

    // Oversize-grain correction.
    raster.SetOrigin(0, 54);
    rahmen({-1.5, 4.5, {-0.5, 0.5, 1.5, 2.5, 3.5}, true, -0.5});
    ueberschrift(-0.5, "Überkorn");
    blockzeilen(kUeberkorn);

    // Degree of compaction: reached in bold, required below it.
    raster.SetOrigin(0, 62);
    rahmen({-2, 1, {-1, 0}, false, 0});
    ueberschrift(-1, "Berechnung des Verdichtungsgrades");
    const struct {
        double y;
        const char* symbol;
        int feld;
        int schrift;
    } verdichtung[] = {
        {0, "DPr IST", VerdichtungsgradIst, Schrift::Tahoma300Fett},
        {1, "DPr SOLL >=", VerdichtungsgradSoll, Schrift::Tahoma300},
    };
    for (const auto& v : verdichtung) {
        raster.DrawTextAt(Platz::LinksUnten, 0, v.y, "Verdichtungsgrad");
        raster.DrawTextAt(Platz::LinksUnten, 5, v.y, v.symbol);
        raster.DrawTextAt(Platz::MitteUnten, 9, v.y, "[%]");
        dc->SelectObject(fonts[static_cast<std::size_t>(v.schrift)]);
        werteZeile(v.feld, v.y, false);
        dc->SelectObject(fonts[Schrift::Tahoma300]);
    }
}
