/*
 * Draws the grain-size distribution diagram, with a logarithmic size axis against passing values
 * read from one diagram string. DrawKornverteilungDiagramm first calls DrawKornverteilungRaster,
 * which fills the shared ACHSENDATEN (log range, factors, interval counts) from fields 0 and 1.
 * That call may lower the plot's top below a band of soil fraction names, then draws frame, ticks,
 * labels and grid. DrawKornverteilungKurven then uses that same axis record and the adjusted plot
 * rectangle for triangle marks, sieve curves, range bars and a sedimentation curve. So the curves
 * must be drawn after the raster, whose factors and plot top they rely on.
 */
#include "drawing/diagramme/Kornverteilung.h"

#include "drawing/DruckDaten.h"
#include "foundation/BlattTexte.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// The fixed sieve sizes of the standard layout, as ticks and labels.
constexpr std::array<std::string_view, 12> kSiebweiten = {"0.001", "0.002", "0.006", "0.02", "0.06", "0.2",
                                                          "0.6",   "2",     "6.3",   "20",   "63",   "200"};

// The device x of a logarithmic value; nothing when it is not a number or off any page.
std::optional<int> GeraetX(const ACHSENDATEN& achsen, int links, double lx)
{
    // Linear in the logarithm: with xMin = log10(0.001) = −3 and xFaktor 1000 per decade, a size
    // of 0.06 (lx ≈ −1.22) lands at links + 1778.
    return GeraetKoordinate(links + (lx - achsen.xMin) * achsen.xFaktor);
}

std::optional<int> GeraetY(const ACHSENDATEN& achsen, int unten, double y)
{
    // With yFaktor = (bottom − top)/(yMax − yMin), yMin lands on `unten` and yMax on the plot's
    // top edge, since unten − (bottom − top) = top when unten is plot.bottom.
    return GeraetKoordinate(unten - (y - achsen.yMin) * achsen.yFaktor);
}

// Whether the record holds a scale both axes can be drawn on: at least two values each, finite
// ends that differ and finite factors. Anything else would divide by zero or map every point to
// infinity; the unit scale of a one-value size axis has no intervals and counts as unusable too.
bool AchsenBrauchbar(const ACHSENDATEN& a)
{
    return a.xIntervalle >= 1 && a.yIntervalle >= 1 && std::isfinite(a.xMin) && std::isfinite(a.xMax) &&
           std::isfinite(a.yMin) && std::isfinite(a.yMax) && a.xMin != a.xMax && a.yMin != a.yMax &&
           std::isfinite(a.xFaktor) && std::isfinite(a.yFaktor);
}

// The three rows of soil fraction names above the plot; `oben` is the band's upper edge.
void DrawFraktionsband(CDC* dc, const CRect& r, const ACHSENDATEN& achsen, int oben, const CFont& schrift)
{
    // The band is 1300 units tall, split into three rows of about 433 units; the second row line
    // is truncated from oben − 866.67.
    const int unten = oben - 1300;
    const int zeile1 = oben - 433;
    const int zeile2 = static_cast<int>(oben - 866.67);

    // The outline uses whichever pen is currently selected in the DC.
    dc->MoveTo(r.left, oben);
    dc->LineTo(r.right, oben);
    dc->LineTo(r.right, unten);
    dc->LineTo(r.left, unten);
    dc->LineTo(r.left, oben);

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);

    const auto x = [&](double groesse) { return GeraetX(achsen, r.left, std::log10(groesse)); };
    // Each division runs from its row's upper line `von` down to the band's lower edge, so a size
    // repeated in a lower row only redraws part of an existing line.
    const auto senkrechte = [&](std::initializer_list<double> groessen, int von) {
        for (double g : groessen) {
            if (const std::optional<int> gx = x(g)) DrawLinie(dc, *gx, von, *gx, unten);
        }
    };
    // Each name centred between its two bounds, on the row's base line.
    const auto namen = [&](const std::vector<double>& grenzen, const std::vector<std::string_view>& texte, int y) {
        // Names pair with consecutive bounds; surplus bounds or names are ignored, and a name
        // whose bound has no device x is skipped.
        for (std::size_t i = 0; i < texte.size() && i + 1 < grenzen.size(); ++i) {
            const std::optional<int> a = x(grenzen[i]);
            const std::optional<int> b = x(grenzen[i + 1]);
            if (a && b) dc->TextOut((*a + *b) / 2, y, texte[i]);
        }
    };

    DrawLinie(dc, r.left, zeile1, r.right, zeile1);
    senkrechte({0.001, 0.06}, oben);
    // Baselines 108 above a row's lower line put each name inside that row.
    namen({0.001, 0.06, 200}, {"Schlämmkorn", "Siebkorn"}, zeile1 + 108);

    DrawLinie(dc, r.left, zeile2, r.right, zeile2);
    senkrechte({0.001, 0.002, 0.06, 2, 63}, zeile1);
    namen({0.001, 0.002, 0.06, 2, 63, 200}, {"Ton", "Schluffkorn", "Sandkorn", "Kieskorn", "Steine"}, zeile2 + 108);

    senkrechte({0.001, 0.002, 0.006, 0.02, 0.06, 0.2, 0.6, 2, 6.3, 20}, zeile2);
    // Clay has no parts: its place in the third row stays empty.
    namen({0.001, 0.002, 0.006, 0.02, 0.06, 0.2, 0.6, 2, 6.3, 20, 63},
          {"", "Fein", "Mittel", "Grob", "Fein", "Mittel", "Grob", "Fein", "Mittel", "Grob"}, unten + 108);
}

} // namespace

void DrawKornverteilungDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                                const CPen& kurvenStift, const CPen& rasterStift, const CFont& schrift,
                                const CFont& hochSchrift, bool hervorgehoben)
{
    if (dc == nullptr) return;
    ACHSENDATEN achsen;
    // Highlighted diagrams get larger markers and blue curves; markerTyp −1 lets each curve use
    // its own index as marker type.
    achsen.markergroesse = hervorgehoben ? 100 : 80;
    CRect plot = rect;
    // `plot` starts as a copy of `rect` and is passed by reference so the raster can lower its
    // top; the curves then draw into the same area.
    DrawKornverteilungRaster(dc, plot, daten, texte, kurvenStift, rasterStift, schrift, hochSchrift, achsen, plot);
    const COLORREF farbe = hervorgehoben ? RGB(0, 0, 255) : RGB(0, 0, 0);
    DrawKornverteilungKurven(dc, plot, kurvenStift, farbe, farbe, daten, -1, achsen);
}

void DrawKornverteilungRaster(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                              const CPen& kurvenStift, const CPen& rasterStift, const CFont& schrift,
                              const CFont& hochSchrift, ACHSENDATEN& achsen, CRect& plot)
{
    if (dc == nullptr) return;
    const CDruckDaten felder(daten);
    const std::string feld0 = felder.GetField(0);
    const std::string feld1 = felder.GetField(1);
    // The count of '@'-separated values minus one: a list of three sizes gives two intervals.
    const int nX = CountFields(feld0, '@') - 1;
    const int nY = CountFields(feld1, '@') - 1;
    achsen.schritte = 320;
    achsen.xIntervalle = nX;
    achsen.yIntervalle = nY;
    // Without two sizes a unit scale is stored and nothing is drawn; AchsenBrauchbar rejects this
    // record, so the curves draw nothing either.
    if (nX < 1) {
        achsen.xMin = 0.0;
        achsen.xMax = 1.0;
        achsen.yMin = 0.0;
        achsen.yMax = 1.0;
        achsen.xFaktor = 1.0;
        achsen.yFaktor = 1.0;
        return;
    }

    double erster = ParseNumber(GetSubValue(feld0, 0));
    // A first size of 0 is read as 0.001 so the axis starts at log10 = −3 instead of minus
    // infinity.
    if (erster == 0.0) erster = 0.001;
    achsen.xMin = std::log10(erster);
    achsen.xMax = std::log10(ParseNumber(GetSubValue(feld0, nX)));
    achsen.yMin = ParseNumber(GetSubValue(feld1, 0));
    // std::max keeps the index from going negative when nY is below zero.
    achsen.yMax = ParseNumber(GetSubValue(feld1, std::max(nY, 0)));
    // Device units per decade and per passing unit; the vertical factor is computed again below
    // when the band takes space.
    achsen.xFaktor = (static_cast<double>(rect.right) - rect.left) / (achsen.xMax - achsen.xMin);
    achsen.yFaktor = (static_cast<double>(rect.bottom) - rect.top) / (achsen.yMax - achsen.yMin);

    // A '1' anywhere in field 8 selects the plain layout: no fraction band, tick texts taken from
    // field 0.
    const bool schlicht = FindChar(felder.GetField(8), U'1') >= 0;
    const bool brauchbar = AchsenBrauchbar(achsen);

    if (!schlicht) {
        // The band's upper edge is 220 above rect.top; the frame top then moves 1300 down, leaving
        // 220 between band and frame.
        const int oben = rect.top + 220;
        if (brauchbar) DrawFraktionsband(dc, rect, achsen, oben, schrift);
        // The frame keeps its place below the band even when there is no scale to draw on.
        rect.top = oben - 1520;
        // plot.top must follow, and yFaktor is recomputed for the shorter height, or the curves
        // would overshoot the frame.
        plot.top = rect.top;
        achsen.yFaktor = (static_cast<double>(rect.bottom) - rect.top) / (achsen.yMax - achsen.yMin);
    }

    dc->SelectObject(kurvenStift);
    DrawPlotRahmen(dc, rect);

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    dc->TextOut(rect.right, rect.bottom - 900, texte.GetText("DIA_ACHS_BESCHR_KORNVERT", 0));
    dc->SelectObject(hochSchrift);
    dc->SetTextAlign(TA_BOTTOM);
    dc->TextOut(rect.left - 900, rect.top - 2500, texte.GetText("DIA_ACHS_BESCHR_KORNVERT", 1));

    // Without a usable scale ticks, labels and grid have no place.
    if (!brauchbar) return;

    // The horizontal ticks: their texts and device x. A size without a logarithm stands at the
    // left edge; one off any page has no tick.
    std::vector<std::string> tickTexte;
    // The plain layout takes nX + 1 tick texts, padding or cutting field 0's list to that count;
    // otherwise the 12 fixed sieve sizes are used and the last index is 11.
    if (schlicht) {
        tickTexte = GetSubValues(feld0);
        tickTexte.resize(static_cast<std::size_t>(nX) + 1);
    } else {
        for (std::string_view t : kSiebweiten) tickTexte.emplace_back(t);
    }
    std::vector<std::optional<int>> X;
    for (const std::string& t : tickTexte) {
        const double lx = std::log10(ParseNumber(t));
        X.push_back(std::isfinite(lx) ? GeraetX(achsen, rect.left, lx) : std::optional<int>(rect.left));
    }
    const int letzter = schlicht ? nX : 11;

    std::vector<int> Y;
    // brauchbar guarantees nY ≥ 1, so the division is safe; the integer step can leave Y[nY] a few
    // units short of rect.bottom.
    const int schritt = (rect.bottom - rect.top) / nY;
    for (int j = 0; j <= nY; ++j) Y.push_back(rect.top + j * schritt);

    dc->SelectObject(kurvenStift);
    for (const std::optional<int>& x : X) {
        if (x) DrawLinie(dc, *x, rect.bottom, *x, rect.bottom - 160);
    }
    // Vertical ticks and their labels hang left of the first horizontal tick, so they need its
    // device x.
    if (X[0]) {
        for (int y : Y) DrawLinie(dc, *X[0], y, *X[0] - 160, y);
    }

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    for (std::size_t i = 0; i < X.size(); ++i) {
        if (X[i]) dc->TextOut(*X[i], rect.bottom - 460, tickTexte[i]);
    }
    if (X[0]) {
        dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
        const std::vector<std::string> yTexte = GetSubValues(feld1);
        // Labels run in reverse: Y[0], the top, gets value nY, the largest index; a list with
        // fewer values leaves lower ticks unlabelled.
        for (int j = 0; j <= nY && nY - j < static_cast<int>(yTexte.size()); ++j)
            dc->TextOut(*X[0] - 160, Y[j] - 100, yTexte[static_cast<std::size_t>(nY - j)]);
    }

    dc->SelectObject(rasterStift);
    // Grid lines skip the first and last tick, which coincide with the frame sides; horizontal
    // lines likewise skip the top and bottom ticks.
    for (int i = 1; i < letzter; ++i) {
        if (X[i]) DrawLinie(dc, *X[i], Y[0], *X[i], Y[nY]);
    }
    if (X[0] && X[letzter]) {
        for (int j = 1; j < nY; ++j) DrawLinie(dc, *X[0], Y[j], *X[letzter], Y[j]);
    }
}

void DrawKornverteilungKurven(CDC* dc, CRect& plot, const CPen& kurvenStift, COLORREF markerFarbe,
                              COLORREF dreieckFarbe, const std::string& daten, int markerTyp, ACHSENDATEN& achsen)
{
    // The record must come from DrawKornverteilungRaster; with an unusable scale nothing is drawn.
    if (dc == nullptr || !AchsenBrauchbar(achsen)) return;
    const CDruckDaten felder(daten);
    // Ordered bounds make the range test work whichever end of the y scale is larger.
    const double yUnten = std::min(achsen.yMin, achsen.yMax);
    const double yOben = std::max(achsen.yMin, achsen.yMax);

    // Triangle marks, down from fields 4 and 5, up from fields 6 and 7; only inside the plot.
    const auto marken = [&](int feldX, int feldY, bool nachUnten) {
        const std::vector<std::string> groessen = GetSubValues(felder.GetField(feldX));
        const std::vector<std::string> werte = GetSubValues(felder.GetField(feldY));
        for (std::size_t i = 0; i < groessen.size(); ++i) {
            const std::string& g = groessen[i];
            // An empty size ends the list; a size without a matching value counts as 0.
            if (g.empty()) break;
            const double x = std::log10(ParseNumber(g));
            const double y = i < werte.size() ? ParseNumber(werte[i]) : 0.0;
            // Points exactly on the x bounds, or sizes without a logarithm (NaN), fail the test
            // and are skipped.
            if (!(achsen.xMin < x && x < achsen.xMax) || !(yUnten <= y && y <= yOben)) continue;
            DrawDreieck(dc, dreieckFarbe, plot.left + (x - achsen.xMin) * achsen.xFaktor,
                        plot.bottom - (y - achsen.yMin) * achsen.yFaktor, nachUnten);
        }
    };
    marken(4, 5, true);
    marken(6, 7, false);

    const std::string feld2 = felder.GetField(2);
    const std::string feld3 = felder.GetField(3);
    const std::string feld9 = felder.GetField(9);
    // A field 2 starting with '(' holds several curves as "(…),(…)" groups; field 3 is split the
    // same way.
    const bool gruppen = !feld2.empty() && feld2.front() == '(';
    const int kurven = gruppen ? CountDelimitedFields(feld2, "),(") : 1;
    // With a sedimentation curve the sieve curves start at their first sieve, not at the origin.
    const bool sedimentation = CountFields(felder.GetField(10), '@') > 1;

    for (int c = 0; c < kurven; ++c) {
        const int typ = markerTyp == -1 ? c : markerTyp;
        KURVENDATEN kurve;
        if (gruppen) {
            kurve.ParseSiebliste(GetEnclosedItem(feld2, "(", ")", c), GetEnclosedItem(feld3, "(", ")", c),
                                 !sedimentation);
        } else {
            kurve.ParseSiebliste(feld2, feld3, !sedimentation);
        }
        dc->SelectObject(kurvenStift);
        achsen.DrawKurve(dc, typ, markerFarbe, kurve, plot.left, plot.bottom, 99999.9, kurve.ersterX, false);

        // The range bar at 15 % passing, cut to the size range.
        if (feld9.empty()) continue;
        const std::string bereich = GetEnclosedItem(feld9, "(", ")", c);
        // The bar is drawn only when the group's first character is '1'; values 1 and 2 are its
        // sizes, and 0 is read as 0.01.
        if (bereich.empty() || bereich.front() != '1') continue;
        double a = ParseNumber(GetSubValue(bereich, 1));
        double b = ParseNumber(GetSubValue(bereich, 2));
        if (a == 0.0) a = 0.01;
        if (b == 0.0) b = 0.01;
        const double la = std::log10(a);
        const double lb = std::log10(b);
        if (!std::isfinite(la) || !std::isfinite(lb)) continue; // a size below zero has no place
        // Clipped to the axis: sizes 0.002 and 500 with xMax = log10(200) draw from log10(0.002) ≈
        // −2.7 to 2.3.
        const double xa = std::max(achsen.xMin, la);
        const double xb = std::min(achsen.xMax, lb);
        if (xa > xb) continue; // nothing of the range lies in the window
        const std::optional<int> x1 = GeraetX(achsen, plot.left, xa);
        const std::optional<int> x2 = GeraetX(achsen, plot.left, xb);
        const std::optional<int> y = GeraetY(achsen, plot.bottom, 15.0);
        if (!x1 || !x2 || !y) continue;
        DrawMarkerLine(dc, typ, markerFarbe, *x1, *y, *x2, *y, achsen.markergroesse);
    }

    // The sedimentation curve is built from field lists read in reverse order and uses marker type
    // 2 when each curve takes its own index.
    if (sedimentation) {
        std::string groessen;
        std::string werte;
        GetReversedSubLists(felder, groessen, werte);
        KURVENDATEN kurve;
        kurve.ParseSiebliste(groessen, werte, false);
        if (kurve.anzahl > 0) {
            achsen.DrawKurve(dc, markerTyp == -1 ? 2 : markerTyp, markerFarbe, kurve, plot.left, plot.bottom,
                             kurve.letzterX, kurve.ersterX, true);
        }
    }
}

void DrawDreieck(CDC* dc, COLORREF farbe, double x, double y, bool nachUnten)
{
    if (dc == nullptr) return;
    // The apex sits at (x, y) and the 200-wide base 150 units away; with y growing upwards,
    // nachUnten places the base above so the triangle points down.
    const double h = nachUnten ? 150.0 : -150.0;
    const std::optional<int> x0 = GeraetKoordinate(x);
    const std::optional<int> y0 = GeraetKoordinate(y);
    const std::optional<int> xl = GeraetKoordinate(x - 100);
    const std::optional<int> xr = GeraetKoordinate(x + 100);
    const std::optional<int> yb = GeraetKoordinate(y + h);
    // If any corner has no device coordinate, no triangle is drawn.
    if (!x0 || !y0 || !xl || !xr || !yb) return;

    const CPoint ecken[3] = {{*x0, *y0}, {*xl, *yb}, {*xr, *yb}};
    const CPen stift(PS_SOLID, 0, farbe);
    const CBrush pinsel(farbe);
    // The previous pen and brush are put back so the caller's selection remains unchanged.
    const CPen alterStift = dc->SelectObject(stift);
    const CBrush alterPinsel = dc->SelectObject(pinsel);
    dc->Polygon(ecken, 3);
    dc->SelectObject(alterStift);
    dc->SelectObject(alterPinsel);
}
