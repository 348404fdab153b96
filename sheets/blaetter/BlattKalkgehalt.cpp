// Lime content sheet: one table of the gas-volumetric determination for up to five partial tests
// and the mean lime content. The captions come from the test's cell table; the values are written
// into it from sheet block 1 as stored, the sheet computes none of them.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"

#include <string>

namespace {

// Column edges: label, symbol, unit, then the five partial tests.
constexpr double kKanten[9] = {0, 8.4, 11.2, 14.0, 16.8, 19.6, 22.4, 25.2, 28.0};
constexpr int kSpalten = 8;
constexpr int kZeilen = 14;

// Field k of sheet block 1 fills row k + 1, its sub-values the partial tests. The last row's mean
// is sub-value 0 of the last field; its cell spans the five test columns, the others take nothing.
constexpr int kErsteWertzeile = 1;
constexpr int kErsteWertspalte = 3;
constexpr int kWertzeilen = 13;
constexpr int kTeilversuche = 5;

} // namespace

void CProtokollBlatt::DrawKalkgehaltBlatt(CDC* /*dc*/, const CRect& /*rect*/, const std::string& b1,
                                          const std::string& /*b2*/, const std::string& titel, CPPDruckDaten& tabelle)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);

    DrawTitel(titel);

    tabelle.FillCellsFromDruckDaten(kErsteWertzeile, kErsteWertspalte, kWertzeilen, kTeilversuche, daten, 0);

    raster.SetOrigin(0, 17);
    DrawTabelle(tabelle, kKanten, 0, kSpalten, kZeilen, true);
}
