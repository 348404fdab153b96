// Dynamic probing sheet: the probing equipment and the starting point, a table of blow counts per
// 0.1 m of penetration down to 9 m (three column groups of three metre blocks, each block ten steps
// and a rotation row), the water and fill levels, and the probing diagram at the right. Values are
// printed as stored in sheet block 1; only the depth labels of the table are made here. The
// diagram draws sheet block 2.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "drawing/diagramme/Rammsondierung.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <fmt/printf.h>

#include <string>
#include <vector>

namespace {

// Fields of sheet block 1.
enum Feld : int {
    Schlagzahl = 0, // N10 per step, sub-value m
    Bemerkung = 1,  // remark per step, sub-value m
    Drehbar = 2,    // rotation entry per metre, sub-value j
    Sondiergeraet = 3,
    Spitzenquerschnitt = 4,
    Spitzendurchmesser = 5,
    Fallgewicht = 6,
    Rammenergie = 7,
    Ansatzpunkt = 8,
    NNHoehe = 9,
    Wasseranschnitt = 10,
    Auffuellung = 11,
    LeitungszoneVon = 12,
    LeitungszoneBis = 13,
    Norm = 36, // "1" names the standard in the title
};

constexpr const char* kNormTitel = " Erkundung durch Sondierung nach DIN EN ISO 22476-2";

// Block origins (page rows).
constexpr double kGeraetY = 18;
constexpr double kTabelleY = 23;
constexpr double kPegelY = 57;
constexpr double kDiagrammY = 21;

// The table: three groups of three metre blocks of ten steps each.
constexpr int kGruppen = 3;
constexpr int kBloecke = 3;
constexpr int kSchritte = 10;
constexpr double kGruppenBreite = 6;
constexpr double kTiefeBreite = 1;  // depth column
constexpr double kSchlagBis = 2.5;  // N10 column ends, the remark column starts
constexpr double kBlockHoehe = 11;  // ten steps and the rotation row
constexpr int kTabellenZeilen = 32; // thin row lines 0 .. 32

// Sub-value m of an '@' list; empty past its end.
const std::string& Wert(const std::vector<std::string>& werte, int m)
{
    static const std::string leer;
    return m < static_cast<int>(werte.size()) ? werte[static_cast<std::size_t>(m)] : leer;
}

} // namespace

void CProtokollBlatt::DrawRammsondierungBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                              const std::string& b2, const std::string& titel)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);

    // Only exactly "1" names the standard; "01" or "1 " keep the sheet title.
    DrawTitel(daten.GetField(Norm) == "1" ? std::string(kNormTitel) : titel);

    // Equipment and starting point.
    raster.SetOrigin(0, kGeraetY);
    dc->SelectObject(pens[Stift::Schwarz20]);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    const struct {
        double labelX, doppelpunktX, wertX, y;
        const char* label;
        int feld;
        const char* einheit; // right-aligned at wertX + 2
    } geraet[] = {
        {0, 5, 7, 0.3, "Sondiergerät", Sondiergeraet, ""},
        {0, 5, 7, 1.3, "Spitzenquerschnitt", Spitzenquerschnitt, "cm²"},
        {0, 5, 7, 2.3, "Spitzendurchmesser", Spitzendurchmesser, "mm"},
        {11.5, 14.5, 16, 0.3, "Fallgewicht", Fallgewicht, "kg"},
        {11.5, 14.5, 16, 1.3, "Rammenergie", Rammenergie, "kJ/m²"},
    };
    for (const auto& z : geraet) {
        raster.DrawTextAt(Platz::LinksUnten, z.labelX, z.y, z.label);
        raster.DrawTextAt(Platz::MitteUnten, z.doppelpunktX, z.y, ":");
        raster.DrawTextAt(Platz::RechtsUnten, z.wertX, z.y, daten.GetField(z.feld));
        if (*z.einheit != '\0') raster.DrawTextAt(Platz::RechtsUnten, z.wertX + 2, z.y, z.einheit);
    }
    raster.DrawRect(18.3, -1, 30, 3);
    raster.DrawTextAt(Platz::LinksUnten, 18.5, 0.3, "Anzsatzpunkt 'AP'");
    raster.DrawTextAt(Platz::LinksUnten, 18.5, 1.3, "NN-Höhe AP");
    raster.DrawTextAt(Platz::MitteUnten, 22.5, 0.3, ":");
    raster.DrawTextAt(Platz::MitteUnten, 22.5, 1.3, ":");
    raster.DrawTextAt(Platz::LinksUnten, 22.7, 0.3, daten.GetField(Ansatzpunkt));
    raster.DrawTextAt(Platz::LinksUnten, 22.7, 1.3, daten.GetField(NNHoehe));

    // Table grid: thin row lines across all groups, then each group's heading band, blocks and
    // rotation rows in the strong pen.
    raster.SetOrigin(0, kTabelleY);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    LINIENKASTEN gitter{.x1 = 0, .y1 = -2, .x2 = kGruppen * kGruppenBreite, .y2 = kTabellenZeilen, .rahmen = false,
                        .zeilen = GridSteps(0, 1, kTabellenZeilen + 1)};
    for (int g = 0; g < kGruppen; ++g) {
        const double x0 = g * kGruppenBreite;
        const double x1 = x0 + kGruppenBreite;
        gitter.laeufe.insert(gitter.laeufe.end(),
                             {{.stark = true, .rahmen = true, .x1 = x0, .y1 = -2, .x2 = x1, .y2 = -1},
                              {.stark = true, .kanten = {x0 + kTiefeBreite}, .y1 = -2, .y2 = 0}});
        for (int k = 0; k < kBloecke; ++k) {
            const double e = 9 + kBlockHoehe * k; // top of the rotation row
            gitter.laeufe.insert(gitter.laeufe.end(),
                                 {{.stark = true, .rahmen = true, .x1 = x0, .y1 = e, .x2 = x1, .y2 = e + 1},
                                  {.stark = true, .rahmen = true, .x1 = x0, .y1 = e - 10, .x2 = x1, .y2 = e + 1},
                                  {.stark = true, .kanten = {x0 + kTiefeBreite}, .y1 = e - 10, .y2 = e},
                                  {.stark = true, .kanten = {x0 + kSchlagBis}, .y1 = e - 11, .y2 = e + 1}});
        }
    }
    DrawLinienkasten(gitter);

    // Table texts. The step counter runs on across blocks and groups: 90 steps, nine metres.
    const std::vector<std::string> schlaege = GetSubValues(daten.GetField(Schlagzahl));
    const std::vector<std::string> bemerkungen = GetSubValues(daten.GetField(Bemerkung));
    const std::vector<std::string> drehbar = GetSubValues(daten.GetField(Drehbar));
    int m = 0;
    for (int g = 0; g < kGruppen; ++g) {
        const double x0 = g * kGruppenBreite;
        raster.DrawTextAt(Platz::MitteUnten, x0 + 0.5, -1, "T");
        raster.DrawTextAt(Platz::FormelRechtsUnten, x0 + 1.65, -1, "N<t>10");
        raster.DrawTextAt(Platz::LinksUnten, x0 + 3, -1, "Bemerkung");
        for (int k = 0; k < kBloecke; ++k) {
            const double b = kBlockHoehe * k;
            for (int i = 0; i < kSchritte; ++i, ++m) {
                const double y = b + i;
                raster.DrawTextAt(Platz::RechtsUnten, x0 + kTiefeBreite, y, fmt::sprintf("%.1f", (m + 1) / 10.0));
                raster.DrawTextAt(Platz::RechtsUnten, x0 + kSchlagBis, y, Wert(schlaege, m));
                raster.DrawTextAt(Platz::LinksUnten, x0 + kSchlagBis, y, Wert(bemerkungen, m));
            }
            raster.DrawTextAt(Platz::LinksUnten, x0, b + kSchritte, "drehbar");
            raster.DrawTextAt(Platz::LinksUnten, x0 + kSchlagBis, b + kSchritte, Wert(drehbar, kBloecke * g + k));
        }
    }

    // Water and fill levels; each depth stands right-aligned before its "m".
    raster.SetOrigin(0, kPegelY);
    const struct {
        const char* label;
        int feld;
    } pegel[] = {{"Wasseranschnitt", Wasseranschnitt}, {"Auffüllung", Auffuellung}, {"Leitungszone", LeitungszoneVon}};
    for (int z = 0; z < 3; ++z) {
        const double y = z;
        raster.DrawTextAt(Platz::LinksUnten, 0, y, pegel[z].label);
        raster.DrawTextAt(Platz::LinksUnten, 4, y, "unter AP");
        raster.DrawTextAt(Platz::MitteUnten, 6, y, ":");
        raster.DrawTextAt(Platz::LinksUnten, 8, y, "m");
        raster.DrawTextAt(Platz::RechtsUnten, 8, y, daten.GetField(pegel[z].feld));
    }
    raster.DrawTextAt(Platz::LinksUnten, 9, 2, "bis");
    raster.DrawTextAt(Platz::LinksUnten, 11, 2, "m");
    raster.DrawTextAt(Platz::RechtsUnten, 11, 2, daten.GetField(LeitungszoneBis));

    // Diagram at the right of the table; drawn for every protocol, with or without counts.
    raster.SetOrigin(0, kDiagrammY);
    dc->SelectObject(pens[Stift::Schwarz20]);
    raster.DrawRect(18.3, 0, 30, 42);
    const CRect plot{raster.GetDeviceX(20.8), raster.GetDeviceY(3), raster.GetDeviceX(29.7), raster.GetDeviceY(41.5)};
    DrawRammsondierungDiagramm(dc, plot, b2, texte, pens[Stift::Schwarz20], pens[Stift::SchwarzPunktiert1],
                               fonts[Schrift::Tahoma300], fonts[Schrift::Tahoma300Gedreht]);
}
