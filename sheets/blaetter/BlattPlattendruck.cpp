// Static plate load sheet: the device data, the reading table of the three load cycles (first
// loading, unloading, second loading), the load-settlement diagram and the table of the results.
// Every value is printed as stored in sheet block 1; the diagram draws sheet block 2.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "drawing/diagramme/Plattendruck.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <algorithm>
#include <string>

namespace {

// Fields of sheet block 1; the three load cycles (step count and readings) are in kZyklen.
enum Feld : int {
    Ev1A0 = 14, // a0, a1, a2 of the first-loading curve follow
    Ev1 = 17,
    Ev2A0 = 18, // a0, a1, a2 of the second-loading curve follow
    Ev2 = 21,
    Ev2Ev1 = 22,
    Uebersetzungsfaktor = 25,
    Plattendurchmesser = 26,
    Plattenunterlage = 27,
    GeraetZusatz = 28, // a further device line without a label
    Geraetetyp = 29,
    Geraetenummer = 30,
    Aufnehmer = 31,
    Aufnehmernummer = 32,
    Ev2Soll = 34,
    Ev2Ev1Soll = 35,
};

// Decimal columns of the reading table: normal stress, reading s, s * Ü.
constexpr double kLesungX[3] = {0.7, 3.5, 5.5};

// One load cycle of the reading table: its step-count field is followed by its three reading fields.
struct ZYKLUS {
    const char* titel;
    int feld;
    double oy;      // origin row; rows j = 0, 1, ... of the cycle stand there
    double kopfY;   // top of the caption box
    double zeilen;  // rows of the table, the last one its bottom edge
    int maxZeilen;  // the reading rows the table has room for
};

constexpr ZYKLUS kZyklen[3] = {
    {"Erstbelastung", 0, 27, -3, 14, 15},
    {"Entlastung", 4, 43, -2, 4, 5},
    {"Zweitbelastung", 8, 49, -2, 14, 15},
};

} // namespace

void CProtokollBlatt::DrawPlattendruckBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                            const std::string& b2, const std::string& titel)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);

    DrawTitel(titel);

    // Device data: two groups of four lines, each value starting just right of its colon.
    raster.SetOrigin(0, 18);
    dc->SelectObject(pens[Stift::Schwarz20]);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    const struct {
        const char* label;
        std::string wert;
    } geraet[2][4] = {
        {{"Übersetzungsfaktor   Ü", daten.GetField(Uebersetzungsfaktor)},
         {"Plattendurchmesser", daten.GetField(Plattendurchmesser) + " mm"},
         {"Plattenunterlage", daten.GetField(Plattenunterlage)},
         {"", daten.GetField(GeraetZusatz)}},
        {{"Gerätetyp", daten.GetField(Geraetetyp)},
         {"Gerätenummer", daten.GetField(Geraetenummer)},
         {"Aufnehmer", daten.GetField(Aufnehmer)},
         {"Aufnehmernummer", daten.GetField(Aufnehmernummer)}},
    };
    const double labelX[2] = {0, 21.0};
    const double wertX[2] = {5.0, 26.0};
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < 4; ++i) DrawFeld(labelX[g], wertX[g], i - 0.2, geraet[g][i].label, geraet[g][i].wert);

    // Head of the reading table; the thin row lines run on down through the three cycles.
    raster.SetOrigin(0, 22);
    DrawLinienkasten({.x1 = 0, .y1 = -1, .x2 = 6, .y2 = 2, .rahmen = false, .zeilen = GridSteps(0, 1, 41),
                      .laeufe = {{.stark = true, .rahmen = true, .kanten = {2}}, {.kanten = {4}, .y1 = 0, .y2 = 1}}});
    raster.DrawTextAt(Platz::LinksUnten, 0, 0, "N - Spg.");
    raster.DrawTextAt(Platz::LinksUnten, 3.0, 0, "Setzung ");
    raster.DrawTextAt(Platz::MitteUnten, 3.0, 1, "s");
    raster.DrawTextAt(Platz::MitteUnten, 5.0, 1, "s * Ü");
    raster.DrawTextAt(Platz::MitteUnten, 1.0, 2, "MN/m²");
    raster.DrawTextAt(Platz::MitteUnten, 4.0, 2, "0.01 * mm");

    // The load cycles: a step count of n prints the rows 0 to n, as far as the table reaches. The
    // count is read saturating, so a huge one fills the table and stops there.
    for (const ZYKLUS& z : kZyklen) {
        raster.SetOrigin(0, z.oy);
        DrawLinienkasten({.x1 = 0, .y1 = z.kopfY, .x2 = 6, .y2 = z.zeilen, .rahmen = false,
                          .laeufe = {{.stark = true, .rahmen = true, .y2 = z.kopfY + 1},
                                     {.stark = true, .rahmen = true, .kanten = {2}, .y1 = z.kopfY + 1},
                                     {.kanten = {4}, .y1 = z.kopfY + 1}}});
        raster.DrawTextAt(Platz::MitteUnten, 3.0, z.kopfY + 1, z.titel);
        if (z.feld == 0)
            for (double x : kLesungX) raster.DrawTextAt(Platz::DezimalUnten, x, -1, "0");

        const int letzte = std::min(ParseInt(daten.GetField(z.feld)), z.maxZeilen - 1);
        // Each field is cut out once; only its first sub-values are read.
        const std::string werte[3] = {daten.GetField(z.feld + 1), daten.GetField(z.feld + 2), daten.GetField(z.feld + 3)};
        for (int j = 0; j <= letzte; ++j)
            for (int s = 0; s < 3; ++s) raster.DrawTextAt(Platz::DezimalUnten, kLesungX[s], j, GetSubValue(werte[s], j));
    }

    // Results: the curve coefficients, Ev1 and Ev2 with the required Ev2, and Ev2/Ev1 with its limit.
    raster.SetOrigin(6, 60);
    DrawLinienkasten({.x1 = 0.25, .y1 = -1, .x2 = 24, .y2 = 3, .starkeZeilen = {1},
                      .laeufe = {{.zeilen = {0}, .x1 = 11, .x2 = 19},
                                 {.zeilen = {2}, .x2 = 15},
                                 {.kanten = {2, 5, 8}},
                                 {.kanten = {13, 17}, .y1 = 0},
                                 {.stark = true, .kanten = {11, 15, 19}}}});

    raster.DrawTextAt(Platz::FormelLinksUnten, 0.5, 2, "E<t>v1");
    raster.DrawTextAt(Platz::FormelLinksUnten, 0.5, 3, "E<t>v2");
    const double koeffX[3] = {3.5, 6.5, 9.5};
    const char* koeffName[3] = {"a0", "a1", "a2"};
    for (int k = 0; k < 3; ++k) {
        raster.DrawTextAt(Platz::MitteUnten, koeffX[k], 1, koeffName[k]);
        raster.DrawTextAt(Platz::DezimalUnten, koeffX[k], 2, daten.GetField(Ev1A0 + k));
        raster.DrawTextAt(Platz::DezimalUnten, koeffX[k], 3, daten.GetField(Ev2A0 + k));
    }
    raster.DrawTextAt(Platz::FormelRechtsUnten, 12.7, 0, "E<t>v<n>-Werte [MN/m²]");
    raster.DrawTextAt(Platz::MitteUnten, 12.0, 1, "IST");
    raster.DrawTextAt(Platz::MitteUnten, 14.0, 1, "SOLL");
    raster.DrawTextAt(Platz::FormelRechtsUnten, 17.3, 0, "E<t>v2<n> / E<t>v1 <n>[-]");
    raster.DrawTextAt(Platz::MitteUnten, 16.0, 1, "IST");
    raster.DrawTextAt(Platz::MitteUnten, 18.0, 1, "SOLL");
    // The measured values in bold; the first loading has no required value.
    dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
    raster.DrawTextAt(Platz::RechtsUnten, 13.0, 2, daten.GetField(Ev1));
    raster.DrawTextAt(Platz::RechtsUnten, 13.0, 3, daten.GetField(Ev2));
    raster.DrawTextAt(Platz::MitteUnten, 16.0, 2.5, daten.GetField(Ev2Ev1));
    // A required value that is not stored leaves its cell empty, without a lone ">=" or "<=".
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    if (const std::string soll = daten.GetField(Ev2Soll); !soll.empty())
        raster.DrawTextAt(Platz::RechtsUnten, 15.0, 3, ">=" + soll);
    if (const std::string soll = daten.GetField(Ev2Ev1Soll); !soll.empty())
        raster.DrawTextAt(Platz::MitteUnten, 18.0, 2.5, "<=" + soll);

    // Diagram in its frame.
    raster.SetOrigin(6, 21);
    dc->SelectObject(pens[Stift::Schwarz20]);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    raster.DrawRect(0.25, 0, 24, 37.65);
    const CRect plot{raster.GetDeviceX(3.25), raster.GetDeviceY(3.0), raster.GetDeviceX(23.0), raster.GetDeviceY(36.15)};
    DrawPlattendruckDiagramm(dc, plot, b2, texte, pens[Stift::Schwarz20], pens[Stift::SchwarzPunktiert1],
                             fonts[Schrift::Tahoma300], fonts[Schrift::Tahoma300Gedreht]);
}
