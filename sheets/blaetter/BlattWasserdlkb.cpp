// Permeability sheet: the specimen's key values, the test run (constant or falling head, by the
// test's version) with up to 16 readings and the resulting coefficient, and the diagram of the
// coefficient of every reading. Every value is printed as stored; the sheet computes none of them.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "platform/gdi/Dc.h"
#include "res/resource.h"
#include "sheets/Vorlagen.h"
#include "sheets/versuche/Versuchsarten.h"

#include <string>

namespace {

// Column edges of the two tables.
constexpr double kKennwertKanten[6] = {0, 8.4, 12.6, 16.8, 21.0, 25.2};
constexpr double kVersuchKanten[8] = {0, 4.2, 8.4, 12.6, 16.8, 21.0, 25.2, 30.0};

// Rows of the cell table: the key values from the constructor, then the test run that the first
// drawing appends.
constexpr int kKennwertZeilen = 11;
constexpr int kVersuchZeilen = 24;
constexpr int kErsteMesszeile = 18;
constexpr int kMesszeilen = 16;
constexpr int kMessspalten = 7;

// Fields of sheet block 1.
constexpr int kKennwerte = 10;      // fields 0 … 9, one key value each
constexpr int kFeldVersuch = 10;    // the heading's value, then the three quantities of the test run
constexpr int kErsteMessung = 11;   // fields 11 … 26, one reading each
constexpr int kFeldK10 = 27;

// Falling head from this test-type version on, constant head below it.
constexpr int kVersionVeraenderlich = 2;

} // namespace

void CProtokollBlatt::DrawWasserdlkbBlatt(CVirtVersuch* test, CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                          const std::string& /*b2*/, const std::string& titel, CPPDruckDaten& tabelle)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);

    // The test run's rows come with the first drawing; later drawings only write the values again.
    if (tabelle.GetSize() == kKennwertZeilen) {
        const int version = test != nullptr ? test->GetPruefartVER() : 0;
        const int vorlage = version >= kVersionVeraenderlich ? IDD_WASSERDLKB_VERAENDERLICH : IDD_WASSERDLKB_KONSTANT;
        AddVorlagenZeilen(tabelle, vorlage, 40101, 8, kVersuchZeilen);
        tabelle.AddCellFlags(kKennwertZeilen, 0, kZelleZweiteSchrift);
    }

    for (int i = 0; i < kKennwerte; ++i) tabelle.SetCellText(i + 1, 2, daten.GetText(i, 0));
    tabelle.SetCellText(11, 3, daten.GetText(kFeldVersuch, 0));
    for (int k = 1; k <= 3; ++k) tabelle.SetCellText(11 + k, 4, daten.GetText(kFeldVersuch, k));
    tabelle.FillCellsFromDruckDaten(kErsteMesszeile, 0, kMesszeilen, kMessspalten, daten, kErsteMessung);
    tabelle.SetCellText(kKennwertZeilen + kVersuchZeilen - 1, 6, daten.GetText(kFeldK10, 0));

    DrawTitel(titel);

    raster.SetOrigin(0, 17);
    DrawTabelle(tabelle, kKennwertKanten, 0, 5, kKennwertZeilen, true);
    raster.SetOrigin(0, 28.5);
    DrawTabelle(tabelle, kVersuchKanten, kKennwertZeilen, 7, kVersuchZeilen, true);

    raster.SetOrigin(0, 53);
    if (dc != nullptr) dc->SelectObject(pens[Stift::Schwarz20]);
    raster.DrawRect(0, 0, 30, 10.5);
    // Only a permeability test carries the diagram's data.
    auto* wasserdlkb = dynamic_cast<CV_Wasserdlkb*>(test);
    if (wasserdlkb == nullptr) return;
    wasserdlkb->DrawWasserdlkbDiagramm(dc, raster.GetDeviceX(3.5), raster.GetDeviceY(1.0), raster.GetDeviceX(29.0),
                                       raster.GetDeviceY(7.5), texte, pens[Stift::Schwarz20], pens[Stift::Grau1],
                                       fonts[Schrift::Tahoma300], fonts[Schrift::Tahoma300Gedreht]);
}
