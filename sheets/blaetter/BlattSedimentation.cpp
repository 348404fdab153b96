// Sedimentation sheet (hydrometer analysis): the hydrometer and sample constants in two small
// tables and the twelve hydrometer readings below them. Captions come from the test's cell table,
// every value is printed as stored; the sheet computes none of them.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <span>
#include <string>
#include <vector>

namespace {

// Rows of the cell table.
constexpr int kZeileName = 0;          // hydrometer name; rows 1-3 the left half's constants
constexpr int kZeileKorndichte = 7;
constexpr int kZeileTrockenmasse = 8;
constexpr int kZeileGruppen = 9;       // column groups of the readings
constexpr int kZeileSymbole = 10;
constexpr int kZeileEinheiten = 11;
constexpr int kZeileDmax = 12;

// Sub-values of field 0 of sheet block 1.
constexpr int kName = 0;
constexpr int kKorndichte = 7;
constexpr int kTrockenmasse = 8;
// Fields 1 to 12: one reading each.
constexpr int kLesungen = 12;

// The constants' right half: cell-table row and sub-value of field 0 for rows 1 to 4.
struct RECHTS {
    int zeile;
    int wert;
};
constexpr RECHTS kRechts[4] = {{kZeileDmax, 9}, {4, 4}, {5, 5}, {6, 6}};

// Constants tables: label, symbol, unit and value, twice across the page.
constexpr double kKonstantenKanten[] = {9, 16, 23, 24.5, 26.5};
constexpr double kKonstantenInnen[] = {10.5, 12.5};
constexpr double kKonstanten2Kanten[] = {9, 10.5, 12.5, 16, 23, 24.5, 26.5};
constexpr double kWertLinks = 14.25;  // middle of 12.5-16
constexpr double kWertRechts = 28.25; // middle of 26.5-30
constexpr GROESSENSPALTEN kLinks{.labelX = 0, .symbolX = 9.75, .symbolCode = Platz::MitteUnten, .einheitX = 11.5};
constexpr GROESSENSPALTEN kLinksFormel{.labelX = 0, .symbolX = 9.75, .symbolCode = Platz::FormelMitteUnten, .einheitX = 11.5};
constexpr GROESSENSPALTEN kRechtsFormel{.labelX = 16, .symbolX = 23.75, .symbolCode = Platz::FormelMitteUnten, .einheitX = 25.5};
constexpr GROESSENSPALTEN kRechtsText{.labelX = 16, .symbolX = 23.75, .symbolCode = Platz::MitteUnten, .einheitX = 25.5};

// Readings table: the column groups of the first header row, the nine columns, and the same with
// the time split into hours and minutes (the unit row and the readings).
constexpr double kGruppen[] = {0, 3.6, 9, 12.5, 16, 23, 30};
constexpr double kSpalten[] = {0, 3.6, 6, 9, 12.5, 16, 19.5, 23, 26.5, 30};
constexpr double kWerteSpalten[] = {0, 1.8, 3.6, 6, 9, 12.5, 16, 19.5, 23, 26.5, 30};
constexpr double kLesungKanten[] = {3.6, 9, 12.5, 16, 23, 30};
constexpr double kLesungInnen[] = {6, 19.5, 26.5};
constexpr double kZeitKante[] = {1.8};

// Sub-value k of a split field; empty past its end.
std::string Wert(const std::vector<std::string>& werte, int k)
{
    return k >= 0 && static_cast<std::size_t>(k) < werte.size() ? werte[static_cast<std::size_t>(k)] : std::string();
}

} // namespace

void CProtokollBlatt::DrawSedimentationBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                             const std::string& /*b2*/, const std::string& titel,
                                             CPPDruckDaten& tabelle)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);
    const std::vector<std::string> konstanten = GetSubValues(daten.GetField(0));

    DrawTitel(titel);
    if (dc != nullptr) dc->SelectObject(fonts[Schrift::Tahoma300]);

    // Table 1: the hydrometer. Its name spans symbol, unit and value of the first row.
    raster.SetOrigin(0, 18);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = 4, .zeilen = {1, 2, 3},
                      .kanten = {{kKonstantenKanten, 0, 4}, {kKonstantenInnen, 1, 4}}});
    DrawGroesse(kLinks, 1, tabelle.GetText(kZeileName, 0), "", "");
    raster.DrawTextAt(Platz::FormelLinksUnten, 9, 1, Wert(konstanten, kName));
    for (int y = 2; y <= 4; ++y) {
        DrawGroesse(kLinks, y, tabelle.GetText(y - 1, 0), tabelle.GetText(y - 1, 1), tabelle.GetText(y - 1, 2));
        raster.DrawTextAt(Platz::DezimalUnten, kWertLinks, y, Wert(konstanten, y - 1));
    }
    for (int y = 1; y <= 4; ++y) {
        const RECHTS& r = kRechts[y - 1];
        DrawGroesse(kRechtsFormel, y, tabelle.GetText(r.zeile, 0), tabelle.GetText(r.zeile, 1),
                    tabelle.GetText(r.zeile, 2));
        raster.DrawTextAt(Platz::MitteUnten, kWertRechts, y, Wert(konstanten, r.wert));
    }

    // Table 2: the sample.
    raster.SetOrigin(0, 22.5);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = 1, .zeilen = {1}, .kanten = {{kKonstanten2Kanten, 0, 1}}});
    DrawGroesse(kLinksFormel, 1, tabelle.GetText(kZeileKorndichte, 0), tabelle.GetText(kZeileKorndichte, 1),
                tabelle.GetText(kZeileKorndichte, 2));
    raster.DrawTextAt(Platz::DezimalUnten, kWertLinks, 1, Wert(konstanten, kKorndichte));
    DrawGroesse(kRechtsText, 1, tabelle.GetText(kZeileTrockenmasse, 0), tabelle.GetText(kZeileTrockenmasse, 1),
                tabelle.GetText(kZeileTrockenmasse, 2));
    raster.DrawTextAt(Platz::DezimalUnten, kWertRechts, 1, Wert(konstanten, kTrockenmasse));

    // Table 3: three header rows, then one row per reading; rows without a reading keep their lines.
    raster.SetOrigin(0, 24.3);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = kLesungen + 3, .zeilen = GridSteps(1, 1, kLesungen + 2),
                      .kanten = {{kLesungKanten, 0, kLesungen + 3}, {kLesungInnen, 1, kLesungen + 3}, {kZeitKante, 2, kLesungen + 3}}});
    DrawSpaltenMitte(kGruppen, 1, Platz::MitteUnten, [&](int j) { return tabelle.GetText(kZeileGruppen, j); });
    DrawSpaltenMitte(kSpalten, 2, Platz::FormelMitteUnten, [&](int j) { return tabelle.GetText(kZeileSymbole, j); });
    DrawSpaltenMitte(kWerteSpalten, 3, Platz::FormelMitteUnten, [&](int j) { return tabelle.GetText(kZeileEinheiten, j); });
    for (int r = 1; r <= kLesungen; ++r) {
        const std::vector<std::string> lesung = GetSubValues(daten.GetField(r));
        DrawSpaltenMitte(kWerteSpalten, r + 3, Platz::MitteUnten, [&](int j) { return Wert(lesung, j); });
    }
}
