#include "drawing/diagramme/Rammsondierung.h"

#include "drawing/DruckDaten.h"
#include "drawing/kurven/KurvenZeichnen.h"
#include "foundation/BlattTexte.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kTickLaenge = 160;
constexpr int kTickLaengeMeter = 320;
// Rows per metre: every tenth depth tick is a long one.
constexpr int kZeilenProMeter = 10;
// The bars start this far right of the left edge, so the frame line stays black.
constexpr int kBalkenEinzug = 16;
constexpr COLORREF kBalkenGrau = RGB(180, 180, 180);

// The layout of a depth axis: row height (0: a ninetieth of the plot), the rows it holds and where
// the depth labels stand relative to the axis and the row boundary.
struct Tiefenachse {
    int zeilenHoehe = 0;
    int maxZeilen = 0;
    int beschriftungAbstand = 0;
    int beschriftungTiefer = 0;
};

constexpr Tiefenachse kPlotHoch{0, 90, 320, 105};
constexpr Tiefenachse kFesteZeilen{279, 30, 260, 110};

void DrawDiagramm(CDC* dc, const CRect& rect, const std::string& daten, const CBlattTexte& texte,
                  const CPen& kurvenStift, const CPen& rasterStift, const CFont& schrift, const CFont& hochSchrift,
                  const Tiefenachse& achse)
{
    if (dc == nullptr) return;
    // A rectangle off any page has no place to draw in.
    if (!GeraetKoordinate(rect.left) || !GeraetKoordinate(rect.right) || !GeraetKoordinate(rect.top) || !GeraetKoordinate(rect.bottom)) return;

    const CDruckDaten felder(daten);
    // Each list is split once: a long list read value by value would be read again for each.
    const std::vector<std::string> skala = GetSubValues(felder.GetField(0));
    const std::vector<std::string> tiefen = GetSubValues(felder.GetField(1));
    const std::vector<std::string> schlaege = GetSubValues(felder.GetField(2));
    const int c0 = static_cast<int>(skala.size());
    // Rows past the plot's capacity would run below its lower edge: they are left out.
    const int zeilen = std::min(static_cast<int>(schlaege.size()), achse.maxZeilen);

    const int links = rect.left;
    const int rechts = rect.right;
    const int oben = rect.top;
    const int unten = rect.bottom;
    const double breite = static_cast<double>(rechts) - links;
    const int h = achse.zeilenHoehe > 0 ? achse.zeilenHoehe
                                        : static_cast<int>((static_cast<long long>(oben) - unten) / achse.maxZeilen);

    // The blow-count axis needs two ticks with finite, different ends; without it there are no
    // blow-count ticks, grid lines or bars, while frame, titles and depth axis are still drawn.
    const double xMin = ParseNumber(skala.front());
    const double xMax = ParseNumber(skala.back());
    const double xFaktor = breite / (xMax - xMin);
    const bool xBrauchbar = c0 >= 2 && std::isfinite(xMin) && std::isfinite(xMax) && xMin != xMax &&
                            std::isfinite(xFaktor);

    std::vector<std::optional<int>> X;
    if (xBrauchbar) {
        const long long schritt = (static_cast<long long>(rechts) - links) / (c0 - 1);
        for (int i = 0; i < c0; ++i) X.push_back(GeraetKoordinate(static_cast<double>(links + i * schritt)));
    }
    const int x0 = links;

    // The upper boundary of row j; nothing when it lies off any page.
    const auto zeileOben = [&](int j) { return GeraetKoordinate(static_cast<double>(oben) - static_cast<double>(j) * h); };

    dc->SelectObject(kurvenStift);
    DrawPlotRahmen(dc, rect);

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    dc->TextOut(rechts, oben + 700, texte.GetText("DIA_ACHS_BESCHR_RAMMSONDE", 0));
    dc->SelectObject(hochSchrift);
    dc->SetTextAlign(TA_BOTTOM);
    dc->TextOut(links - 900, oben - 1800, texte.GetText("DIA_ACHS_BESCHR_RAMMSONDE", 1));

    for (const std::optional<int>& x : X) {
        if (x) DrawLinie(dc, *x, oben, *x, oben + kTickLaenge);
    }
    for (int j = 0; j <= zeilen; ++j) {
        if (const std::optional<int> y = zeileOben(j)) DrawLinie(dc, x0, *y, x0 - kTickLaenge, *y);
    }
    for (int j = 0; j <= zeilen; j += kZeilenProMeter) {
        if (const std::optional<int> y = zeileOben(j)) DrawLinie(dc, x0, *y, x0 - kTickLaengeMeter, *y);
    }

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    for (std::size_t i = 0; i < X.size(); ++i) {
        if (X[i]) dc->TextOut(*X[i], oben + 260, skala[i]);
    }
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    for (int j = 0; j <= zeilen && j < static_cast<int>(tiefen.size()); j += 2) {
        if (const std::optional<int> y = zeileOben(j))
            dc->TextOut(x0 - achse.beschriftungAbstand, *y - achse.beschriftungTiefer,
                        tiefen[static_cast<std::size_t>(j)]);
    }

    dc->SelectObject(rasterStift);
    for (std::size_t i = 1; i + 1 < X.size(); ++i) {
        if (X[i]) DrawLinie(dc, *X[i], oben, *X[i], unten);
    }

    if (!xBrauchbar) {
        dc->SelectObject(kurvenStift);
        return;
    }

    // The right end of each bar: a count beyond the last tick is a full bar, and a bar never
    // leaves the plot to either side; a count that is not a number has no bar.
    std::vector<std::optional<int>> enden;
    for (int j = 0; j < zeilen; ++j) {
        double n = ParseNumber(schlaege[static_cast<std::size_t>(j)]);
        if (std::isnan(n)) {
            enden.push_back(std::nullopt);
            continue;
        }
        if (n > xMax) n = xMax;
        const double x = std::clamp(links + n * xFaktor, static_cast<double>(std::min(links, rechts)),
                                    static_cast<double>(std::max(links, rechts)));
        enden.push_back(GeraetKoordinate(x));
    }

    const CPen grauStift(PS_SOLID, 0, kBalkenGrau);
    const CBrush grauPinsel(kBalkenGrau);
    const CPen alterStift = dc->SelectObject(grauStift);
    const CBrush alterPinsel = dc->SelectObject(grauPinsel);
    for (int j = 0; j < zeilen; ++j) {
        const std::optional<int> y = zeileOben(j);
        const std::optional<int> yUnten = zeileOben(j + 1);
        if (enden[j] && y && yUnten) dc->Rectangle(links + kBalkenEinzug, *y, *enden[j], *yUnten);
    }
    dc->SelectObject(alterStift);
    dc->SelectObject(alterPinsel);

    // The outline without its left side: the frame stands there.
    dc->SelectObject(kurvenStift);
    for (int j = 0; j < zeilen; ++j) {
        const std::optional<int> y = zeileOben(j);
        const std::optional<int> yUnten = zeileOben(j + 1);
        if (!enden[j] || !y || !yUnten) continue;
        dc->MoveTo(links, *y);
        dc->LineTo(*enden[j], *y);
        dc->LineTo(*enden[j], *yUnten);
        dc->LineTo(links, *yUnten);
    }
}

} // namespace

void DrawRammsondierungDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                                const CPen& kurvenStift, const CPen& rasterStift, const CFont& schrift,
                                const CFont& hochSchrift)
{
    DrawDiagramm(dc, rect, daten, texte, kurvenStift, rasterStift, schrift, hochSchrift, kPlotHoch);
}

void DrawRammsondierungDiagramm2(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                                 const CPen& kurvenStift, const CPen& rasterStift, const CFont& schrift,
                                 const CFont& hochSchrift)
{
    DrawDiagramm(dc, rect, daten, texte, kurvenStift, rasterStift, schrift, hochSchrift, kFesteZeilen);
}
