// Field density sheet: up to five test points side by side in eight stacked blocks (description,
// water content, volume by the method the protocol names, soil sample, soil parameters, reference
// Proctor test, oversize correction, degree of compaction). Every value is printed as stored;
// shares go through the share display of the settings. The sheet computes nothing.
#include "sheets/ProtokollBlatt.h"

#include "drawing/DruckDaten.h"
#include "foundation/Einstellungen.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <span>
#include <string>

namespace {

// Fields of sheet block 1 that the layout treats specially; every other row names its field in
// the row tables below. Each point field holds one '@' sub-value per test point.
enum Feld : int {
    Station = 0, // two lines, "#CRLF#" between them
    Schicht = 1, // two lines, "#CRLF#" between them
    Lage = 2,
    ErsteVolumenmessung = 7, // 7, 8 and 9: the method's three measured quantities
    ProctorNr = 24,
    Verfahren = 37, // the volume method code, from the start of the field
};

// Test points: only the first five sub-values have a column.
constexpr int kPruefpunkte = 5;
constexpr double kSpaltenKanten[kPruefpunkte + 1] = {10, 14, 18, 22, 26, 30};
constexpr double kBreite = 30;
constexpr double kLabelBreite = 10;
// Label, symbol and unit of a row.
constexpr double kSymbolX = 6.0;
constexpr double kEinheitX = 9.0;
// The edges of the symbol and unit columns inside a block.
constexpr double kTrennerX[2] = {6, 8.1};

// The column grid runs through all blocks: rows 19 to 63 of the page.
constexpr double kRasterY = 21;
constexpr double kRasterOben = -2;
constexpr double kRasterUnten = 42;

// Volume methods: the sub-title's suffix and the texts of volume rows 1 to 3, each
// "label|symbol|unit".
struct VERFAHREN {
    int code;
    const char* zusatz;
    const char* zeilen[3];
};

constexpr VERFAHREN kVerfahren[] = {
    {3001, " durch Ausmessen", {"Länge|L|[cm]", "Breite|b|[cm]", "Höhe|h|[cm]"}},
    {3002, " mit Ausstechzylinder", {"Zylinderdurchmesser|d|[cm]", "Zylinderhöhe|h|[cm]", ""}},
    {3003, " durch Ballonverfahren", {"Ablesung|L0|[cm]", "Ablesung|L1|[cm]", "Volumenausgleich||[cm³]"}},
    {3004, " durch Ersatzverfahren", {"Dichte Ersatz|<fs>r<t><fn>e|[g/cm³]", "Masse Ersatz|m<t><fn>e|[g]", ""}},
    {3005, " durch Ersatzverfahren", {"Dichte Ersatz|<fs>r<t><fn>e|[g/cm³]", "Masse Ersatz|m<t><fn>e|[g]", ""}},
};
// An unknown code names no method: the volume rows keep their values but lose their labels.
constexpr VERFAHREN kOhneVerfahren{0, "", {"", "", ""}};

const VERFAHREN& GetVerfahren(int code)
{
    for (const VERFAHREN& v : kVerfahren)
        if (v.code == code) return v;
    return kOhneVerfahren;
}

// What a row prints.
enum class Art {
    Wert,           // label, symbol and unit as given; the value as stored
    Anteil,         // a share: the unit and the value go through the share display
    Verfahrenstext, // label, symbol and unit from the method's text; the value as stored
    ProctorNr,      // only with the protocol number option: label, and the value centred
};

struct ZEILE {
    double y;
    Art art;
    const char* label;
    const char* symbol;
    const char* einheit;
    int feld;
    bool fett = false;
    int symbolCode = Platz::FormelLinksUnten;
};

constexpr const char* kAnteilEinheit = "[-]";

constexpr ZEILE kWassergehalt[] = {
    {0.25, Art::Wert, "Taramasse", "mT", "[g]", 3},
    {1.25, Art::Wert, "Taramasse + Feuchtmasse", "mT + m<t>f", "[g]", 4},
    {2.25, Art::Wert, "Taramasse + Trockenmasse", "mT + m<t>d", "[g]", 5},
    {3.25, Art::Anteil, "Wassergehalt", "w", kAnteilEinheit, 6, true},
};
constexpr ZEILE kVolumen[] = {
    {0.5, Art::Verfahrenstext, "", "", "", ErsteVolumenmessung},
    {1.5, Art::Verfahrenstext, "", "", "", ErsteVolumenmessung + 1},
    {2.5, Art::Verfahrenstext, "", "", "", ErsteVolumenmessung + 2},
    {3.5, Art::Wert, "Volumen", "V", "[cm³]", 10, false, Platz::LinksUnten},
};
constexpr ZEILE kBodenprobe[] = {
    {0.75, Art::Wert, "Taramasse", "mT", "[g]", 11},
    {1.75, Art::Wert, "Taramasse + Feuchtmasse", "mT + m<t>f", "[g]", 34},
    {2.75, Art::Wert, "Feuchtdichte", "<fs>r<fn><t>f", "[g/cm³]", 13},
    {3.75, Art::Wert, "Trockendichte", "<fs>r<fn><t>d", "[g/cm³]", 14, true},
};
constexpr ZEILE kKennwerte[] = {
    {0, Art::Wert, "Korndichte", "<fs>r<fn><t>s", "[g/cm³]", 17},
    {1, Art::Anteil, "Porenanteil", "n", kAnteilEinheit, 18},
    {2, Art::Anteil, "Luftporenanteil", "n<t>a", kAnteilEinheit, 19},
    {3, Art::Anteil, "Wasserporenanteil", "n<t>w", kAnteilEinheit, 20},
    {4, Art::Wert, "Porenzahl", "e", "[-]", 21},
    {5, Art::Wert, "Sättigungszahl", "S<t>r", "[-]", 22},
};
constexpr ZEILE kBezugsproctor[] = {
    {0.25, Art::ProctorNr, "Proctorversuch Nr.", "", "", ProctorNr},
    {1.25, Art::Wert, "Proctordichte", "<fs>r<fn><t>Pr", "[g/cm³]", 25},
    {2.25, Art::Anteil, "optimaler Wassergehalt", "w<t>opt", kAnteilEinheit, 26},
};
constexpr ZEILE kUeberkorn[] = {
    {0.5, Art::Anteil, "Überkornanteil", "ü", kAnteilEinheit, 27},
    {1.5, Art::Anteil, "Wassergehalt ü", "w<t>ü", kAnteilEinheit, 28},
    {2.5, Art::Wert, "Korndichte ü", "<fs>r<fn><t>ü", "[g/cm³]", 29},
    {3.5, Art::Wert, "Proctordichte '", "<fs>r<fn><t>Pr '", "[g/cm³]", 30},
    {4.5, Art::Anteil, "optimaler Wassergehalt '", "w<t>opt '", kAnteilEinheit, 31},
};
constexpr ZEILE kVerdichtungsgrad[] = {
    {0, Art::Wert, "Verdichtungsgrad", "DPr IST", "[%]", 32, true, Platz::LinksUnten},
    {1, Art::Wert, "Verdichtungsgrad", "DPr SOLL >=", "[%]", 33, false, Platz::LinksUnten},
};

// One block: heading, origin row, frame top and bottom, the rows of its lines (the first is the
// heading's), whether the symbol and unit columns are ruled, and its label rows.
struct BLOCK {
    const char* titel;
    double oy;
    double oben;
    double unten;
    std::span<const double> linien;
    bool mitTrennern;
    std::span<const ZEILE> zeilen;
};

constexpr double kBeschreibungLinien[] = {-1, 1, 3};
constexpr double kWassergehaltLinien[] = {-0.75, 0.25, 1.25, 2.25};
constexpr double kVolumenLinien[] = {-0.5, 0.5, 1.5, 2.5};
constexpr double kBodenprobeLinien[] = {-0.25, 0.75, 1.75, 2.75};
constexpr double kKennwerteLinien[] = {-1, 0, 1, 2, 3, 4};
constexpr double kBezugsproctorLinien[] = {-0.75, 0.25, 1.25};
constexpr double kUeberkornLinien[] = {-0.5, 0.5, 1.5, 2.5, 3.5};
constexpr double kVerdichtungsgradLinien[] = {-1, 0};

// The description block comes first; its rows are drawn on their own.
constexpr BLOCK kBeschreibung{"Prüfpunktbeschreibung", 21, -2, 4, kBeschreibungLinien, false, {}};
constexpr BLOCK kBloecke[] = {
    {"Bestimmung des Wassergehaltes", 27, -1.75, 3.25, kWassergehaltLinien, true, kWassergehalt},
    {"Bestimmung des Volumens", 32, -1.5, 3.5, kVolumenLinien, true, kVolumen},
    {"Bodenprobe", 37, -1.25, 3.75, kBodenprobeLinien, true, kBodenprobe},
    {"Bodenkennwerte", 43, -2, 5, kKennwerteLinien, true, kKennwerte},
    {"Bezugsproctor", 50, -1.75, 2.25, kBezugsproctorLinien, true, kBezugsproctor},
    {"Überkorn", 54, -1.5, 4.5, kUeberkornLinien, true, kUeberkorn},
    {"Berechnung des Verdichtungsgrades", 62, -2, 1, kVerdichtungsgradLinien, false, kVerdichtungsgrad},
};

} // namespace

void CProtokollBlatt::DrawVerdichtungBlatt(CDC* dc, const CRect& /*rect*/, const std::string& b1,
                                           const std::string& /*b2*/, const std::string& titel)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    const CDruckDaten daten(b1);
    const VERFAHREN& verfahren = GetVerfahren(ParseInt(daten.GetField(Verfahren)));
    const CEinstellungen& einstellungen = Einstellungen();

    DrawTitel(titel);
    raster.SetOrigin(0, 18);
    dc->SelectObject(fonts[Schrift::Tahoma335Fett]);
    raster.DrawTextAt(Platz::MitteUnten, 15.0, 0.25, std::string("Bestimmung der Dichte des Bodens") + verfahren.zusatz);

    raster.SetOrigin(0, kRasterY);
    dc->SelectObject(pens[Stift::Grau1]);
    raster.DrawColumnLines(kSpaltenKanten, kRasterOben, kRasterUnten);

    // Frame, lines and heading of a block at its origin.
    const auto rahmen = [&](const BLOCK& b) {
        raster.SetOrigin(0, b.oy);
        LINIENKASTEN kasten{.x1 = 0, .y1 = b.oben, .x2 = kBreite, .y2 = b.unten, .rahmen = false,
                            .laeufe = {{.stark = true, .rahmen = true, .x2 = kLabelBreite},
                                       {.stark = true, .rahmen = true, .x1 = kLabelBreite},
                                       {.zeilen = Linien(b.linien)}}};
        if (b.mitTrennern) kasten.laeufe.push_back({.kanten = Linien(kTrennerX), .y1 = b.linien.front()});
        DrawLinienkasten(kasten);
        dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
        raster.DrawTextAt(Platz::LinksUnten, 0, b.linien.front(), b.titel);
    };

    // Description of the test points: three labels from the sheet texts, the values from the
    // left edge of each column, station and layer on two lines each.
    rahmen(kBeschreibung);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    for (int k = 1; k <= 3; ++k) raster.DrawTextAt(Platz::LinksUnten, 0, 2.0 * (k - 1), texte.GetText("KOPFBLOCK1", k));
    for (int c = 0; c < kPruefpunkte; ++c) {
        const double x = kSpaltenKanten[c];
        const std::string station = daten.GetText(Station, c);
        raster.DrawTextAt(Platz::LinksUnten, x, 0.0, GetDelimitedField(station, kZeilenumbruch, 0));
        raster.DrawTextAt(Platz::LinksUnten, x, 1.0, GetDelimitedField(station, kZeilenumbruch, 1));
        const std::string schicht = daten.GetText(Schicht, c);
        raster.DrawTextAt(Platz::LinksUnten, x, 2.0, GetDelimitedField(schicht, kZeilenumbruch, 0));
        raster.DrawTextAt(Platz::LinksUnten, x, 3.0, GetDelimitedField(schicht, kZeilenumbruch, 1));
        raster.DrawTextAt(Platz::LinksUnten, x, 4.0, daten.GetText(Lage, c));
    }

    const bool mitProctorNr = einstellungen.GetProtokollnrDrucken();
    for (const BLOCK& b : kBloecke) {
        rahmen(b);

        dc->SelectObject(fonts[Schrift::Tahoma300]);
        for (const ZEILE& z : b.zeilen) {
            const GROESSENSPALTEN spalten{0, Platz::LinksUnten, kSymbolX, z.symbolCode, kEinheitX, Platz::MitteUnten};
            switch (z.art) {
            case Art::Wert: DrawGroesse(spalten, z.y, z.label, z.symbol, z.einheit); break;
            case Art::Anteil: DrawGroesse(spalten, z.y, z.label, z.symbol, einstellungen.FormatAnteil(z.einheit)); break;
            case Art::Verfahrenstext: {
                const std::string text = verfahren.zeilen[z.feld - ErsteVolumenmessung];
                DrawGroesse(spalten, z.y, GetDelimitedField(text, "|", 0), GetDelimitedField(text, "|", 1),
                            GetDelimitedField(text, "|", 2));
                break;
            }
            case Art::ProctorNr: DrawGroesse(spalten, z.y, mitProctorNr ? z.label : "", z.symbol, z.einheit); break;
            }
        }

        for (const ZEILE& z : b.zeilen) {
            if (z.art == Art::ProctorNr) {
                if (mitProctorNr) DrawSpaltenMitte(kSpaltenKanten, z.y, Platz::MitteUnten, Unterwerte(daten, z.feld));
                continue;
            }
            if (z.fett) dc->SelectObject(fonts[Schrift::Tahoma300Fett]);
            if (z.art == Art::Anteil) {
                DrawSpaltenMitte(kSpaltenKanten, z.y, Platz::DezimalUnten,
                                 [&](int c) { return einstellungen.FormatAnteil(daten.GetText(z.feld, c)); });
            } else {
                DrawSpaltenMitte(kSpaltenKanten, z.y, Platz::DezimalUnten, Unterwerte(daten, z.feld));
            }
            if (z.fett) dc->SelectObject(fonts[Schrift::Tahoma300]);
        }
    }
}
