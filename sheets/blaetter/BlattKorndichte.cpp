// Grain density sheet (pycnometer): up to five partial tests, one flask each, and the resulting
// density. Only the running numbers of the partial tests are made here; every value is printed
// as stored.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <span>

namespace {

// Label, symbol and unit columns, then the five partial tests.
constexpr double kKanten[9] = {0, 9, 10.5, 12.5, 16, 19.5, 23, 26.5, 30};
// The columns of the partial tests: test j runs from kKanten[j + 3] to kKanten[j + 4].
constexpr std::span<const double> kTeilversuche(kKanten + 3, 6);
// The thin column edges between label and the last partial test.
constexpr std::span<const double> kInnenkanten(kKanten + 1, 7);
constexpr GROESSENSPALTEN kGroesse{.labelX = 0, .symbolX = 9, .einheitX = 11.5};

} // namespace

void CProtokollBlatt::DrawKorndichteBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                          const std::string& /*b2*/, const std::string& titel)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);

    DrawTitel(titel);
    dc->SelectObject(fonts[Schrift::Tahoma300]);

    // Masses, volume and temperature line up on their decimal separator; the densities, which
    // may carry more decimals, end half a unit inside the column.
    auto massen = [&](int feld, double y) { DrawSpaltenRechts(kTeilversuche, 1, y, Platz::DezimalUnten, Unterwerte(daten, feld)); };
    auto dichten = [&](int feld, double y) { DrawSpaltenRechts(kTeilversuche, 0.5, y, Platz::RechtsUnten, Unterwerte(daten, feld)); };

    // Block 1: flasks.
    raster.SetOrigin(0, 18);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = 4, .starkeKanten = {12.5}, .zeilen = {1, 2, 3},
                      .kanten = {{kInnenkanten, 0, 4}}});

    DrawGroesse(kGroesse, 1, "Teilversuch Nummer", "", "");
    DrawSpaltenMitte(kTeilversuche, 1, Platz::MitteUnten, [](int j) { return FormatNumber(j + 1, 0); });
    DrawGroesse(kGroesse, 2, "Kolben-Nr.", "", "");
    DrawSpaltenMitte(kTeilversuche, 2, Platz::MitteUnten, Unterwerte(daten, 0));
    DrawGroesse(kGroesse, 3, "Masse Kolben", "m1", "[g]");
    massen(1, 3);
    DrawGroesse(kGroesse, 4, "Volumen Kolben", "V", "[cm³]");
    massen(2, 4);

    // Block 2: test liquid and masses. The row of the test liquid has no column edges.
    raster.SetOrigin(0, 22.3);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = 6, .starkeKanten = {12.5}, .zeilen = {1, 2, 3, 4, 5},
                      .kanten = {{kInnenkanten, 1, 6}}});

    DrawGroesse(kGroesse, 1, "Prüfflüssigkeit", "", "");
    raster.DrawTextAt(Platz::MitteUnten, 21.25, 1, "Wasser");
    DrawGroesse(kGroesse, 2, "Prüftemperatur", "c", "[°C]");
    massen(3, 2);
    DrawGroesse(kGroesse, 3, "Dichte des Wassers bei c", "<fs>r<fn><t>wc", "[g/cm³]");
    dichten(4, 3);
    DrawGroesse(kGroesse, 4, "Masse Kolben + Probe", "m2", "[g]");
    massen(5, 4);
    DrawGroesse(kGroesse, 5, "Masse Kolben + Probe + Prüfflüssigkeit", "m3", "[g]");
    massen(6, 5);
    DrawGroesse(kGroesse, 6, "Rohdichte (Teilversuch)", "<fs>r<fn>", "[g/cm³]");
    dichten(7, 6);

    // Block 3: the result.
    raster.SetOrigin(0, 28.6);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = 1, .rahmen = false, .starkeZeilen = {0, 1},
                      .starkeKanten = {0, 12.5, 30}, .laeufe = {{.kanten = {9, 10.5}}}});
    DrawGroesse(kGroesse, 1, "Rohdichte", "<fs>r<fn>", "[g/cm³]");
    raster.DrawTextAt(Platz::MitteUnten, 21.25, 1, daten.GetField(9));
}
