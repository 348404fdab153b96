#include "drawing/diagramme/Plattendruck.h"

#include "drawing/DruckDaten.h"
#include "drawing/kurven/Kurven.h"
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

// Half-size of a cross, length of a tick.
constexpr int kKreuz = 70;
constexpr int kTick = 160;
// A fitted parabola is sampled in this many steps; the clipping takes as many points, so the last
// sample is never drawn.
constexpr int kSchritte = 320;

// The points of one loading or unloading.
struct Punkte {
    std::vector<double> spannung;
    std::vector<double> setzung;
    int Anzahl() const { return static_cast<int>(spannung.size()); }
};

// The scale of the plot: stress from the left edge, settlement from the upper edge downwards. The
// axis record maps from a lower edge upwards, so it gets the upper edge and the negated factor,
// which places every point exactly where top + (s − yMin) · yFaktor would.
struct Skala {
    ACHSENDATEN achsen;
    int links = 0;
    int oben = 0;
    bool brauchbar = false;

    std::optional<CPoint> Punkt(double spannung, double setzung) const
    {
        return achsen.GetDevicePoint(links, oben, spannung, setzung);
    }
    bool Innen(double spannung, double setzung) const
    {
        return achsen.xMin <= spannung && spannung <= achsen.xMax && achsen.yMin <= setzung &&
               setzung <= achsen.yMax;
    }
};

// An axis can place points only with two finite, different end values; fewer than two tick values
// leave it without ticks too.
Skala LeseSkala(const CRect& rect, const std::vector<std::string>& xWerte, const std::vector<std::string>& yWerte)
{
    Skala skala;
    skala.links = rect.left;
    skala.oben = rect.top;
    if (xWerte.size() < 2 || yWerte.size() < 2) return skala;
    const double xMin = ParseNumber(xWerte.front());
    const double xMax = ParseNumber(xWerte.back());
    const double yMin = ParseNumber(yWerte.front());
    const double yMax = ParseNumber(yWerte.back());
    const double xFaktor = (static_cast<double>(rect.right) - rect.left) / (xMax - xMin);
    const double yFaktor = (static_cast<double>(rect.bottom) - rect.top) / (yMax - yMin);
    if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax) ||
        xMin == xMax || yMin == yMax || !std::isfinite(xFaktor) || !std::isfinite(yFaktor)) {
        return skala;
    }
    skala.achsen.xMin = xMin;
    skala.achsen.xMax = xMax;
    skala.achsen.yMin = yMin;
    skala.achsen.yMax = yMax;
    skala.achsen.xFaktor = xFaktor;
    skala.achsen.yFaktor = -yFaktor;
    skala.brauchbar = true;
    return skala;
}

// The first `anzahl` points of two '@' lists; a missing value reads as 0. Each list is split once.
Punkte LesePunkte(const std::string& spannungen, const std::string& setzungen, int anzahl)
{
    const std::vector<std::string> s = GetSubValues(spannungen);
    const std::vector<std::string> w = GetSubValues(setzungen);
    Punkte p;
    const std::size_t n = static_cast<std::size_t>(std::max(anzahl, 0));
    p.spannung.reserve(n);
    p.setzung.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        p.spannung.push_back(i < s.size() ? ParseNumber(s[i]) : 0.0);
        p.setzung.push_back(i < w.size() ? ParseNumber(w[i]) : 0.0);
    }
    return p;
}

void DrawKreuz(CDC* dc, const Skala& skala, double spannung, double setzung)
{
    if (!skala.Innen(spannung, setzung)) return;
    const std::optional<CPoint> p = skala.Punkt(spannung, setzung);
    if (!p) return;
    dc->MoveTo(p->x - kKreuz, p->y + kKreuz);
    dc->LineTo(p->x + kKreuz, p->y - kKreuz);
    dc->MoveTo(p->x + kKreuz, p->y + kKreuz);
    dc->LineTo(p->x - kKreuz, p->y - kKreuz);
}

// The polyline of the first `anzahl` points cut to the window, each piece a move and a line with
// the current pen.
void DrawSegmente(CDC* dc, const Skala& skala, const std::vector<double>& x, const std::vector<double>& y,
                  int anzahl)
{
    const ACHSENDATEN& a = skala.achsen;
    KURVENSEGMENTE segmente;
    ClipKurve(a.xMin, a.xMax, a.yMin, a.yMax, x, y, anzahl, segmente);
    for (int i = 1; i <= segmente.n; ++i) {
        const std::optional<CPoint> von = skala.Punkt(segmente.x1[i], segmente.y1[i]);
        const std::optional<CPoint> bis = skala.Punkt(segmente.x2[i], segmente.y2[i]);
        if (!von || !bis) continue;
        dc->MoveTo(von->x, von->y);
        dc->LineTo(bis->x, bis->y);
    }
}

// The pieces of a polyline of measured points at equal settlement. The clipping leaves level pieces
// out, which would leave a gap in a line that joins measured points: they are cut to the stress
// range and drawn here.
void DrawWaagrechteSegmente(CDC* dc, const Skala& skala, const std::vector<double>& x, const std::vector<double>& y,
                            int anzahl)
{
    const ACHSENDATEN& a = skala.achsen;
    for (int i = 0; i + 1 < anzahl; ++i) {
        double x1 = 0.0;
        double x2 = 0.0;
        if (y[i] != y[i + 1] || !ClipWaagrecht(a.xMin, a.xMax, a.yMin, a.yMax, x[i], x[i + 1], y[i], x1, x2)) continue;
        const std::optional<CPoint> von = skala.Punkt(x1, y[i]);
        const std::optional<CPoint> bis = skala.Punkt(x2, y[i]);
        if (!von || !bis) continue;
        dc->MoveTo(von->x, von->y);
        dc->LineTo(bis->x, bis->y);
    }
}

// The least-squares parabola through the points, from stress 0 to the stress of the last point.
// Points that allow no fit (fewer than three different stresses) give no curve.
void DrawParabel(CDC* dc, const Skala& skala, const Punkte& p)
{
    double a0 = 0.0, a1 = 0.0, a2 = 0.0;
    if (p.Anzahl() < 1 || !FitParabel(p.spannung, p.setzung, 0, p.Anzahl(), a0, a1, a2)) return;
    const double letzte = p.spannung.back();
    std::vector<double> x;
    std::vector<double> y;
    x.reserve(kSchritte + 1);
    y.reserve(kSchritte + 1);
    for (int k = 0; k <= kSchritte; ++k) {
        const double s = letzte * k / kSchritte;
        x.push_back(s);
        y.push_back(a0 + a1 * s + a2 * s * s);
    }
    DrawSegmente(dc, skala, x, y, kSchritte);
}

} // namespace

void DrawPlattendruckDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                              const CPen& kurvenStift, const CPen& punktStift, const CFont& schrift,
                              const CFont& hochSchrift)
{
    if (dc == nullptr) return;
    const CDruckDaten felder(daten);
    // The tick lists are split once: a long list read value by value would be read again for each.
    const std::vector<std::string> xWerte = GetSubValues(felder.GetField(0));
    const std::vector<std::string> yWerte = GetSubValues(felder.GetField(1));
    const int c0 = static_cast<int>(xWerte.size());
    const int c1 = static_cast<int>(yWerte.size());
    const Skala skala = LeseSkala(rect, xWerte, yWerte);

    dc->SelectObject(kurvenStift);
    DrawPlotRahmen(dc, rect);

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    dc->TextOut(rect.right, rect.top + 700, texte.GetText("DIA_ACHS_BESCHR_PLATTENDR", 0));
    dc->SelectObject(hochSchrift);
    dc->SetTextAlign(TA_BOTTOM);
    dc->TextOut(rect.left - 900, rect.top - 1950, texte.GetText("DIA_ACHS_BESCHR_PLATTENDR", 1));

    // Ticks at equal integer steps whatever their values are; the last one may fall a few units
    // short of the edge. An axis of one value has no steps and gets neither ticks nor labels.
    std::vector<int> X;
    std::vector<int> Y;
    if (c0 >= 2) {
        const int schritt = (rect.right - rect.left) / (c0 - 1);
        for (int i = 0; i < c0; ++i) X.push_back(rect.left + i * schritt);
    }
    if (c1 >= 2) {
        const int schritt = (rect.bottom - rect.top) / (c1 - 1);
        for (int j = 0; j < c1; ++j) Y.push_back(rect.top + j * schritt);
    }
    for (int x : X) {
        dc->MoveTo(x, rect.top);
        dc->LineTo(x, rect.top + kTick);
    }
    for (int y : Y) {
        dc->MoveTo(rect.left, y);
        dc->LineTo(rect.left - kTick, y);
    }

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    for (std::size_t i = 0; i < X.size(); ++i) dc->TextOut(X[i], rect.top + 260, xWerte[i]);
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    for (std::size_t j = 0; j < Y.size(); ++j) dc->TextOut(rect.left - kTick, Y[j] - 100, yWerte[j]);

    if (!skala.brauchbar || !HatKurvenpunkte(daten, 0)) return;

    // First loading: the origin leads the points into the fit but gets no cross.
    const int nE = CountDelimitedFields(felder.GetField(2), "@");
    Punkte erst = LesePunkte(felder.GetField(2), felder.GetField(3), nE);
    dc->SelectObject(kurvenStift);
    for (int i = 0; i < erst.Anzahl(); ++i) DrawKreuz(dc, skala, erst.spannung[i], erst.setzung[i]);
    erst.spannung.insert(erst.spannung.begin(), 0.0);
    erst.setzung.insert(erst.setzung.begin(), 0.0);
    DrawParabel(dc, skala, erst);

    // Second loading and unloading use at most as many points as the first loading has with the
    // origin.
    const int grenze = erst.Anzahl();
    const int nZ = std::min(CountDelimitedFields(felder.GetField(6), "@"), grenze);
    const Punkte zweit = LesePunkte(felder.GetField(6), felder.GetField(7), nZ);
    dc->SelectObject(kurvenStift);
    for (int i = 0; i < zweit.Anzahl(); ++i) DrawKreuz(dc, skala, zweit.spannung[i], zweit.setzung[i]);
    DrawParabel(dc, skala, zweit);

    // Unloading: crosses at the inner points only, the points joined by dotted straight lines.
    const int nU = std::min(CountDelimitedFields(felder.GetField(4), "@"), grenze);
    const Punkte ent = LesePunkte(felder.GetField(4), felder.GetField(5), nU);
    dc->SelectObject(kurvenStift);
    for (int i = 1; i + 1 < ent.Anzahl(); ++i) DrawKreuz(dc, skala, ent.spannung[i], ent.setzung[i]);
    dc->SelectObject(punktStift);
    DrawSegmente(dc, skala, ent.spannung, ent.setzung, ent.Anzahl());
    DrawWaagrechteSegmente(dc, skala, ent.spannung, ent.setzung, ent.Anzahl());
}

bool HatKurvenpunkte(const std::string& daten, int kurve)
{
    const CDruckDaten felder(daten);
    switch (kurve) {
    case 0:
        return CountDelimitedFields(felder.GetField(2), "@") >= 3;
    case 1:
        return CountDelimitedFields(felder.GetField(4), "@") >= 2;
    case 2:
        return CountDelimitedFields(felder.GetField(6), "@") >= 3;
    default:
        return true;
    }
}
