// Comparison sheet: up to six grain-size curves, or up to six Proctor curves for version 2, of
// different tests on one set of axes, each in a colour of its own, and below the diagram a legend
// table that names each curve's protocol, date, location and soil. Unlike the other sheets it
// reads the test's special data block itself: item 2 holds the colours (field 1) and the legend
// texts (fields 4 to 9), item 6 the curves' diagram strings (fields 0 to 5, '|' stored as '#').
#include "sheets/ProtokollBlatt.h"

#include "drawing/diagramme/Kornverteilung.h"
#include "drawing/diagramme/Proctor.h"
#include "drawing/kurven/KurvenZeichnen.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"
#include "sheets/versuche/Versuch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr int kKurven = 6;
constexpr int kLegendenZeilen = 10;

// Places in daten_speziell.
constexpr int kItemLegende = 2;
constexpr int kFeldFarben = 1;
constexpr int kFeldLegendeBasis = 3; // + column (1 to 6)
constexpr int kItemKurven = 6;

constexpr double kDiagrammY = 17;
constexpr double kLegendeY = 40;

// Legend grid, relative to its origin: the title column, then one column per curve.
constexpr std::array<double, kKurven + 2> kSpalten = {0, 3.5, 7.9, 12.3, 16.7, 21.1, 25.5, 29.9};
constexpr std::array<double, kLegendenZeilen + 1> kZeilen = {0, 1.5, 2.7, 3.9, 6.7, 9.5, 12.3, 15.1, 17.9, 20.7, 23.5};

constexpr std::array<const char*, kLegendenZeilen> kZeilentitel = {
    "Linie",          "Protokoll Nr.",  "Prüfdatum", "Bereich / Bauabschnitt", "Station / Profil",
    "Schicht / Höhe", "Lage zur Achse", "Bodenart",  "Bodenherkunft",          "Kommentar"};

constexpr unsigned kTitelFormat = DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX;
constexpr unsigned kTextFormat = kTitelFormat | DT_CENTER;

constexpr int kKurvenStiftBreite = 20;
constexpr int kMusterStiftBreite = 40;
constexpr int kMusterMarker = 100;
// Grain-size strings this short hold no curve.
constexpr std::size_t kMinKornLaenge = 8;

// A stored colour: "0x" and a hexadecimal Windows colour value. Read into 64 bits, so that a long
// value cannot overflow, and cut to the colour's 24 bits; anything unreadable prints black.
COLORREF LeseFarbe(std::string_view text)
{
    if (text.size() < 3 || text.substr(0, 2) != "0x") return 0;
    std::uint64_t wert = 0;
    const char* anfang = text.data() + 2;
    const auto [ende, fehler] = std::from_chars(anfang, text.data() + text.size(), wert, 16);
    if (fehler != std::errc() || ende == anfang) return 0;
    return static_cast<COLORREF>(wert & 0xFFFFFFu);
}

// The number of '@' values of a field (an empty field has one).
int Werte(const CDruckDaten& daten, int feld) { return CountDelimitedFields(daten.GetField(feld), "@"); }

} // namespace

void CProtokollBlatt::DrawVergleichBlatt(CDC* dc, const CRect& /*rect*/, CVirtVersuch* test, const std::string& titel)
{
    if (dc == nullptr) return;
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
    dc->SelectObject(pens[Stift::Schwarz20]);
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    DrawTitel(titel);

    // Diagram frame and plot window.
    raster.SetOrigin(0, kDiagrammY);
    dc->SelectObject(pens[Stift::Schwarz20]);
    raster.DrawRect(0, 0.27, 30, 22.1);
    const CRect plot{raster.GetDeviceX(3), raster.GetDeviceY(2.27), raster.GetDeviceX(29), raster.GetDeviceY(19.1)};

    std::array<COLORREF, kKurven> farben{};
    if (test != nullptr)
        for (int i = 0; i < kKurven; ++i)
            farben[static_cast<std::size_t>(i)] = LeseFarbe(test->GetSpeziellSubField(kItemLegende, kFeldFarben, i));

    // Each curve draws with a pen of its own colour; the pen in force before is put back before
    // that pen goes, so no released pen stays selected.
    const auto mitKurvenStift = [this, dc](COLORREF farbe, const auto& zeichne) {
        const CPen stift(PS_SOLID, kKurvenStiftBreite, farbe);
        const CPen vorher = dc->SelectObject(stift);
        zeichne(stift);
        dc->SelectObject(vorher.IsCreated() ? vorher : pens[Stift::Schwarz20]);
    };

    if (test != nullptr && test->GetPruefartVER() == 2) {
        // Proctor curves: the axes of the first curve with data serve all of them. A curve on the
        // still empty window would find no place, so none is drawn when those axes fail.
        ACHSENDATEN achsen;
        achsen.schritte = 0;
        achsen.xMin = achsen.yMin = 999999999999999.0;
        achsen.xMax = achsen.yMax = 0;
        achsen.xFaktor = achsen.yFaktor = 1;
        achsen.xIntervalle = achsen.yIntervalle = 0;
        bool ersteKurve = true;
        bool achsenGezeichnet = false;
        for (int i = 0; i < kKurven; ++i) {
            const std::string s = test->GetSpeziellFieldUnescaped(kItemKurven, i);
            if (s.empty()) continue;
            if (ersteKurve) {
                ersteKurve = false;
                achsenGezeichnet = DrawProctorAchsen(dc, plot, s, texte, pens[Stift::Schwarz20],
                                                     pens[Stift::SchwarzPunktiert1], fonts[Schrift::Tahoma300],
                                                     fonts[Schrift::Tahoma300Gedreht], false, achsen);
            }
            if (!achsenGezeichnet) break;
            // The curve drawing takes its point counts from the record: each curve brings its own.
            const CDruckDaten daten(s);
            achsen.punkte = Werte(daten, 2);
            achsen.punkte2 = Werte(daten, 6);
            const COLORREF farbe = farben[static_cast<std::size_t>(i)];
            mitKurvenStift(farbe, [&](const CPen& stift) { DrawProctorKurve(dc, plot, stift, farbe, i, s, achsen); });
        }
    } else if (test != nullptr) {
        // Grain-size curves: grid and scale of the first curve with data, then every curve on it.
        ACHSENDATEN achsen;
        achsen.markergroesse = 80;
        CRect kurvenPlot = plot;
        bool ersteKurve = true;
        for (int i = 0; i < kKurven; ++i) {
            const std::string s = test->GetSpeziellFieldUnescaped(kItemKurven, i);
            if (s.size() <= kMinKornLaenge) continue;
            if (ersteKurve) {
                ersteKurve = false;
                DrawKornverteilungRaster(dc, plot, s, texte, pens[Stift::Schwarz20], pens[Stift::SchwarzPunktiert1],
                                         fonts[Schrift::Tahoma300], fonts[Schrift::Tahoma300Gedreht], achsen,
                                         kurvenPlot);
            }
            const COLORREF farbe = farben[static_cast<std::size_t>(i)];
            mitKurvenStift(farbe, [&](const CPen& stift) {
                DrawKornverteilungKurven(dc, kurvenPlot, stift, farbe, RGB(0, 0, 0), s, i, achsen);
            });
        }
    }

    // Legend frame and its inner rows and column edges.
    dc->SelectObject(fonts[Schrift::Tahoma300]);
    raster.SetOrigin(0, kLegendeY);
    DrawLinienkasten({.x1 = 0, .y1 = 0, .x2 = kSpalten.back(), .y2 = kZeilen.back(),
                      .zeilen = Linien(std::span(kZeilen).subspan(1, kLegendenZeilen - 1)),
                      .kanten = {{std::span(kSpalten).subspan(1, kKurven), 0, kZeilen.back()}}});
    if (test == nullptr) return;

    // Legend cells: the row titles, a sample of each curve's line, the curves' texts.
    for (int r = 0; r < kLegendenZeilen; ++r) {
        const double oben = kZeilen[static_cast<std::size_t>(r)] + (r == 0 ? 0.4 : 0.2);
        const double zeilenEnde = kZeilen[static_cast<std::size_t>(r) + 1];
        for (int c = 0; c <= kKurven; ++c) {
            const double links = kSpalten[static_cast<std::size_t>(c)];
            const double spaltenEnde = kSpalten[static_cast<std::size_t>(c) + 1];
            const CPoint a = raster.GetDevicePoint(links + 0.1, oben);
            const CPoint b = raster.GetDevicePoint(spaltenEnde + 0.1, zeilenEnde);
            CRect zelle{a.x, a.y, b.x, b.y};
            dc->SetTextAlign(0);
            if (c == 0) {
                dc->DrawText(kZeilentitel[static_cast<std::size_t>(r)], zelle, kTitelFormat);
            } else if (r == 0) {
                const int kurve = c - 1;
                const COLORREF farbe = farben[static_cast<std::size_t>(kurve)];
                const CPen stift(PS_SOLID, kMusterStiftBreite, farbe);
                const CPen vorher = dc->SelectObject(stift);
                const CPoint p1 = raster.GetDevicePoint(links + 1, kZeilen[0] + 0.8);
                const CPoint p2 = raster.GetDevicePoint(spaltenEnde - 1, kZeilen[0] + 0.8);
                DrawMarkerLine(dc, kurve, farbe, p1.x, p1.y, p2.x, p2.y, kMusterMarker);
                dc->SelectObject(vorher.IsCreated() ? vorher : pens[Stift::Grau1]);
            } else {
                dc->DrawText(test->GetSpeziellSubField(kItemLegende, kFeldLegendeBasis + c, r), zelle, kTextFormat);
            }
        }
    }
}
