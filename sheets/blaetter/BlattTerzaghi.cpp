// Filter stability sheet after Terzaghi: a soil against two filter materials. The grain-size
// diagram of the three curves with a marker legend, the sieve tables of the three materials, their
// characteristic diameters and the two criteria tables (soil against filter 1, filter 1 against
// filter 2). Every number and verdict is printed as stored; the sheet computes none of them.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "drawing/diagramme/Kornverteilung.h"
#include "drawing/kurven/KurvenZeichnen.h"
#include "platform/gdi/Dc.h"

#include <string>

namespace {

// Column edges of every table; the right half's tables use the first five with the origin moved.
constexpr double kKanten[7] = {0, 2.8, 5.6, 8.4, 11.2, 14.0, 16.8};
constexpr double kRechteHaelfte = 17.3;

// Fields of sheet block 1.
constexpr int kFeldKennwerte = 6; // soil; filter 1 and filter 2 follow
constexpr int kFeldUrteile = 14;
// Sub-values of a characteristic-diameter field.
constexpr int kD15 = 0;
constexpr int kA = 4;       // d15 * 4
constexpr int kAStrich = 5; // d85 * 4
constexpr int kName = 6;

// The legend's line keeps this far inside the material's two columns (device units).
constexpr int kLegendeEinzug = 800;

// One criteria table: the captions of its two conditions, the fields whose values it compares and
// the verdicts' sub-values in field 14.
struct KRITERIUM {
    double oy;
    const char* d85Oben; // the coarser material's "d85 * 4" caption
    const char* d15Oben; // its "d15 * 4" caption
    const char* d15Unten; // the finer-pored material's d15 caption
    int feldOben;
    int feldUnten;
    int sperrUrteil;
    int durchflUrteil;
};

constexpr KRITERIUM kKriterien[2] = {
    {50.6, "d85<t>Boden<n>*4", "d15<t>Boden<n>*4", "d15<t>Filter 1", kFeldKennwerte, kFeldKennwerte + 1, 0, 1},
    {57.6, "d85<t>Filter 1<n>*4", "d15<t>Filter 1<n>*4", "d15<t>Filter 2", kFeldKennwerte + 1, kFeldKennwerte + 2, 2, 3},
};

} // namespace

void CProtokollBlatt::DrawTerzaghiBlatt(CDC* dc, const CRect& /*rect*/, std::string b1, std::string b2,
                                        std::string titel, CPPDruckDaten& tabelle)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    DrawTitel(titel);

    // Diagram; its frame takes the pen the header block left selected.
    CPen kurvenStift(PS_SOLID, 20, RGB(0, 0, 0));
    raster.SetOrigin(0, 16.9);
    raster.DrawRect(0, 0.27, 30, 20.1);
    const CRect plot{raster.GetDeviceX(3.0), raster.GetDeviceY(2.27), raster.GetDeviceX(29.0), raster.GetDeviceY(17.1)};
    DrawKornverteilungDiagramm(dc, plot, b2, texte, kurvenStift, pens[Stift::SchwarzPunktiert1], fonts[Schrift::Tahoma300],
                               fonts[Schrift::Tahoma300Gedreht], false);

    // Legend above each material's two columns, only when the diagram has range bars.
    if (!CDruckDaten(b2).GetField(9).empty()) {
        raster.SetOrigin(0, 38.5);
        for (int i = 0; i < 3; ++i) {
            const CPoint von = raster.GetDevicePoint(kKanten[2 * i], 0);
            const CPoint bis = raster.GetDevicePoint(kKanten[2 * i + 2], 0);
            DrawMarkerLine(dc, i, RGB(0, 0, 0), von.x + kLegendeEinzug, von.y, bis.x - kLegendeEinzug, bis.y, 100);
        }
    }

    const CDruckDaten daten(b1);
    const CDruckDatenInv siebe(b1);

    // Material heads and sieve tables: row r holds sieve point r of the three materials.
    for (int m = 0; m < 3; ++m) tabelle.SetCellText(1, 2 * m, daten.GetText(kFeldKennwerte + m, kName));
    raster.SetOrigin(0, 39.5);
    DrawTabelle(tabelle, kKanten, 0, 6, 3, true);
    raster.SetOrigin(0, 42.6);
    DrawTabelle(siebe, kKanten, 0, 6, 21, true);

    // Characteristic diameters. The template's "Anzeigen" row has buttons in the program; on
    // paper it stays an empty row.
    raster.SetOrigin(kRechteHaelfte, 39.5);
    DrawTabelle(tabelle, kKanten, 3, 4, 3, true);
    tabelle.SetCellText(9, 0, "");
    for (int c = 0; c < 6; ++c)
        for (int k = 1; k <= 3; ++k)
            tabelle.SetCellText(6 + c, k, c == 3 ? std::string() : daten.GetText(kFeldKennwerte - 1 + k, c));
    raster.SetOrigin(kRechteHaelfte, 42.6);
    DrawTabelle(tabelle, kKanten, 6, 4, 6, true);

    // Criteria: retention and permeability, each with its values and the stored verdict below.
    CDruckDaten kriterien;
    for (const KRITERIUM& k : kKriterien) {
        const std::string zeilen[6][4] = {
            {"Sperrbed.", k.d85Oben, ">=", k.d15Unten},
            {"", daten.GetText(k.feldOben, kAStrich), ">=", daten.GetText(k.feldUnten, kD15)},
            {"", "", daten.GetText(kFeldUrteile, k.sperrUrteil), ""},
            {"Durchfl.", k.d15Oben, "<=", k.d15Unten},
            {"", daten.GetText(k.feldOben, kA), "<=", daten.GetText(k.feldUnten, kD15)},
            {"", "", daten.GetText(kFeldUrteile, k.durchflUrteil), ""},
        };
        for (int z = 0; z < 6; ++z)
            for (int s = 0; s < 4; ++s) kriterien.SetSubValue(6 + z, s, zeilen[z][s]);
        raster.SetOrigin(kRechteHaelfte, k.oy);
        DrawTabelle(kriterien, kKanten, 6, 4, 6, true);
    }
}
