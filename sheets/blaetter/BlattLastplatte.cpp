// Dynamic plate load sheet (10 kg and 15 kg device): the device data and two result tables of five
// test points each (settlements of the three drops, their mean, Evd measured and required, s/v).
// Every value is printed as the protocol stores it; the two devices differ only in their title.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <string>

namespace {

// Fields of sheet block 1. The point fields hold one '@' sub-value per test point.
enum Feld : int {
    Station = 0,    // two lines, "#CRLF#" between them
    Schicht = 1,    // two lines, "#CRLF#" between them
    Lage = 2,
    // 3 to 6: settlements of the three drops, then their mean
    EvdIst = 7,
    EvdSoll = 8,
    Belastung = 9,  // first device field
    Ausgleich = 17, // last labelled device field; 18 and 19 follow without a label
    Verhaeltnis = 20,
};

constexpr double kGeraetY = 18;
constexpr double kTabelleY = 25;
constexpr double kTabellenAbstand = 15;
constexpr int kTabellen = 2;
constexpr int kSpalten = 5; // test points per table
constexpr double kSpaltenBreite = 5;
constexpr double kTabelleBreite = 30;
constexpr double kTabelleHoehe = 12;

// One line of the device data: label, colon, value ending at wertX and its unit starting there.
struct GERAETEZEILE {
    double labelX, doppelpunktX, wertX;
    double y;
    const char* label;
    int feld;
    const char* einheit;
};

// Three groups side by side; the third leaves row 0 free.
constexpr GERAETEZEILE kGeraetedaten[] = {
    {0, 5.0, 7.0, 0, "Belastungsvorrichtung", Belastung, ""},
    {0, 5.0, 7.0, 1, "Fallgewicht", 10, "kg"},
    {0, 5.0, 7.0, 2, "Fallhöhe", 11, "cm"},
    {0, 5.0, 7.0, 3, "Plattendurchmesser", 12, "mm"},
    {11.0, 15.5, 17.5, 0, "Aufnehmer-Nr.", 13, ""},
    {11.0, 15.5, 17.5, 1, "Messbereich E<t>vd<n> min", 14, "MN/m²"},
    {11.0, 15.5, 17.5, 2, "Messbereich E<t>vd<n> max", 15, "MN/m²"},
    {11.0, 15.5, 17.5, 3, "Setzungsmessbereich", 16, "mm"},
    {21.8, 26.0, 28.0, 1, "Ausgleichsmaterial", Ausgleich, ""},
    {21.8, 26.0, 28.0, 2, "", 18, ""},
    {21.8, 26.0, 28.0, 3, "", 19, ""},
};

// Row labels of the result tables that are not sheet texts, with their code and font.
struct ZEILENTEXT {
    double y;
    const char* text;
    int code;
    int schrift;
};

constexpr ZEILENTEXT kZeilen[] = {
    {6.0, "S<t>1", Platz::FormelLinksUnten, Schrift::Tahoma300},
    {7.0, "S<t>2", Platz::FormelLinksUnten, Schrift::Tahoma300},
    {8.0, "S<t>3", Platz::FormelLinksUnten, Schrift::Tahoma300},
    {9.0, "S  i.M.", Platz::LinksUnten, Schrift::Tahoma300},
    {10.0, "E<t>vd <n>IST", Platz::FormelLinksUnten, Schrift::Tahoma300Fett},
    {11.0, "E<t>vd <n>SOLL >=", Platz::FormelLinksUnten, Schrift::Tahoma300},
    {12.0, "tv=s/v*1000", Platz::FormelLinksUnten, Schrift::Tahoma300},
};

struct EINHEIT {
    double y;
    const char* text;
};

constexpr EINHEIT kEinheiten[] = {
    {6.0, "[mm]"}, {7.0, "[mm]"}, {8.0, "[mm]"}, {9.0, "[mm]"}, {10.0, "[MN/m²]"}, {11.0, "[MN/m²]"}, {12.0, "[ms]"},
};

} // namespace

void CProtokollBlatt::DrawLastplatteBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                          const std::string& /*b2*/, const std::string& titel)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);

    DrawTitel(titel);
    raster.SetOrigin(0, kGeraetY);
    dc->SelectObject(fonts[Schrift::Tahoma300]);

    // The colon and value of the unlabelled lines stand all the same, so that a filled field
    // lines up with the one above it.
    for (const GERAETEZEILE& z : kGeraetedaten) {
        raster.DrawTextAt(Platz::FormelLinksUnten, z.labelX, z.y, z.label);
        raster.DrawTextAt(Platz::MitteUnten, z.doppelpunktX, z.y, ":");
        raster.DrawTextAt(Platz::RechtsUnten, z.wertX, z.y, daten.GetField(z.feld));
        raster.DrawTextAt(Platz::LinksUnten, z.wertX, z.y, z.einheit);
    }

    // Column edges are doubled for a stronger line; the strong row lines go over the thin ones.
    std::vector<double> doppelkanten;
    for (int c = 1; c <= kSpalten; ++c) {
        const double x = kSpaltenBreite * c;
        doppelkanten.insert(doppelkanten.end(), {x, x - 0.1});
    }
    for (int k = 0; k < kTabellen; ++k) {
        raster.SetOrigin(0, kTabelleY + kTabellenAbstand * k);
        DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = kTabelleBreite, .y2 = kTabelleHoehe, .starkeKanten = doppelkanten,
                          .laeufe = {{.kanten = {3}, .y1 = 5},
                                     {.zeilen = {2, 4, 6, 7, 8, 9, 10, 11}},
                                     {.stark = true, .zeilen = {5, 8, 9}}}});

        dc->SelectObject(fonts[Schrift::Tahoma300]);
        raster.DrawTextAt(Platz::LinksUnten, 0, 1.0, texte.GetText("KOPFBLOCK1", 1));
        raster.DrawTextAt(Platz::LinksUnten, 0, 3.0, texte.GetText("KOPFBLOCK1", 2));
        raster.DrawTextAt(Platz::LinksUnten, 0, 5.0, texte.GetText("KOPFBLOCK1", 3));
        for (const ZEILENTEXT& z : kZeilen) {
            dc->SelectObject(fonts[static_cast<std::size_t>(z.schrift)]);
            raster.DrawTextAt(z.code, 0, z.y, z.text);
        }
        dc->SelectObject(fonts[Schrift::Tahoma300]);
        for (const EINHEIT& e : kEinheiten) raster.DrawTextAt(Platz::MitteUnten, 4.0, e.y, e.text);

        for (int c = 0; c < kSpalten; ++c) {
            const int j = kSpalten * k + c;
            const double x = kSpaltenBreite * c + 7.5;
            const std::string station = daten.GetText(Station, j);
            raster.DrawTextAt(Platz::MitteUnten, x, 1.0, GetDelimitedField(station, kZeilenumbruch, 0));
            raster.DrawTextAt(Platz::MitteUnten, x, 2.0, GetDelimitedField(station, kZeilenumbruch, 1));
            const std::string schicht = daten.GetText(Schicht, j);
            raster.DrawTextAt(Platz::MitteUnten, x, 3.0, GetDelimitedField(schicht, kZeilenumbruch, 0));
            raster.DrawTextAt(Platz::MitteUnten, x, 4.0, GetDelimitedField(schicht, kZeilenumbruch, 1));
            for (int feld = Lage; feld <= EvdSoll; ++feld) {
                dc->SelectObject(fonts[feld == EvdIst ? Schrift::Tahoma300Fett : Schrift::Tahoma300]);
                raster.DrawTextAt(Platz::MitteUnten, x, feld + 3.0, daten.GetText(feld, j));
            }
            raster.DrawTextAt(Platz::MitteUnten, x, kTabelleHoehe, daten.GetText(Verhaeltnis, j));
        }
    }
}
