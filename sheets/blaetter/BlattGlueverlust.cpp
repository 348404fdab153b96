// Loss-on-ignition sheet: up to five partial tests side by side, each with its crucible, the three
// weighings, the mass loss and the loss on ignition, and the mean below. Only the running numbers
// of the partial tests are made here; every value is printed as stored.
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
// Symbol and unit edges, and the edges of the value columns.
constexpr std::span<const double> kSymbolkanten(kKanten + 1, 2);
constexpr std::span<const double> kWertkanten(kKanten + 3, 5);
// The mean row has one value cell, so its edges stop at the partial tests' rows.
constexpr std::span<const double> kVorspaltenkanten(kKanten + 1, 3);
constexpr std::span<const double> kInnereWertkanten(kKanten + 4, 4);

constexpr GROESSENSPALTEN kWaegung{.labelX = 0, .symbolX = 9, .einheitX = 11.5};
// The results' symbols are plain text.
constexpr GROESSENSPALTEN kErgebnis{.labelX = 0, .symbolX = 9, .symbolCode = Platz::LinksUnten, .einheitX = 11.5};

// Fields of sheet block 1: one row each, sub-value j is partial test j.
constexpr int kFeldTiegel = 0;
constexpr int kFeldM1 = 1;
constexpr int kFeldM2 = 2;
constexpr int kFeldM3 = 3;
constexpr int kFeldM4 = 4;
constexpr int kFeldVgl = 5;
constexpr int kFeldMittelwert = 9;

// The mean's separator stands in the middle of the third partial test's column.
constexpr double kMittelwertX = 21.25;

} // namespace

void CProtokollBlatt::DrawGlueverlustBlatt(CDC* /*dc*/, const CRect& /*rect*/, const std::string& b1,
                                           const std::string& /*b2*/, const std::string& titel)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);
    const auto tabellenschrift = [this] {
        if (CDC* dc = raster.GetDC()) dc->SelectObject(fonts[Schrift::Tahoma300]);
    };
    // Masses and losses line up on their decimal separator one unit inside the column.
    const auto werte = [&](int feld, double y) {
        DrawSpaltenRechts(kTeilversuche, 1, y, Platz::DezimalUnten, Unterwerte(daten, feld));
    };

    DrawTitel(titel);

    // Table 1: crucibles and weighings.
    raster.SetOrigin(0, 18);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = 5, .starkeKanten = {12.5}, .zeilen = {1, 2, 3, 4},
                      .kanten = {{kSymbolkanten, 2, 5}, {kWertkanten, 0, 5}}});
    tabellenschrift();

    DrawGroesse(kWaegung, 1, "Teilversuch Nummer", "", "");
    DrawSpaltenMitte(kTeilversuche, 1, Platz::MitteUnten, [](int j) { return FormatNumber(j + 1, 0); });
    DrawGroesse(kWaegung, 2, "Tiegel-Nr.", "", "");
    DrawSpaltenMitte(kTeilversuche, 2, Platz::MitteUnten, Unterwerte(daten, kFeldTiegel));
    DrawGroesse(kWaegung, 3, "Masse Tiegel", "m1", "[g]");
    werte(kFeldM1, 3);
    DrawGroesse(kWaegung, 4, "Masse Tiegel + ungeglühte Probe", "m2", "[g]");
    werte(kFeldM2, 4);
    DrawGroesse(kWaegung, 5, "Masse Tiegel + geglühte Probe", "m3", "[g]");
    werte(kFeldM3, 5);

    // Table 2: mass loss, loss on ignition of each partial test and their mean.
    raster.SetOrigin(0, 24.3);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = 30, .y2 = 3, .starkeKanten = {12.5}, .zeilen = {1, 2},
                      .kanten = {{kVorspaltenkanten, 0, 3}, {kInnereWertkanten, 0, 2}}});
    tabellenschrift();

    DrawGroesse(kErgebnis, 1, "Masseverlust", "m4", "[g]");
    werte(kFeldM4, 1);
    DrawGroesse(kErgebnis, 2, "Glühverlust (Teilversuch)", "Vgl", "");
    werte(kFeldVgl, 2);
    DrawGroesse(kErgebnis, 3, "Glühverlust Mittelwert", "Vgl", "");
    raster.DrawTextAt(Platz::DezimalUnten, kMittelwertX, 3, daten.GetField(kFeldMittelwert));
}
