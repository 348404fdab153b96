#include "drawing/diagramme/Proctor.h"

#include "drawing/DruckDaten.h"
#include "foundation/BlattTexte.h"
#include "foundation/Einstellungen.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Half-widths of the crosses: test points and the second point set.
constexpr int kPunktGroesse = 100;
constexpr int kPunkt2Groesse = 70;
// The divisor the Proctor spline is evaluated with.
constexpr double kSplineTeiler = 6.0;

// Whether the record holds a scale the points can be placed on: finite ends that differ and
// finite factors. A record that DrawProctorAchsen could not set up has none, and nothing is drawn
// on it.
bool AchsenBrauchbar(const ACHSENDATEN& a)
{
    return std::isfinite(a.xMin) && std::isfinite(a.xMax) && std::isfinite(a.yMin) && std::isfinite(a.yMax) &&
           a.xMin != a.xMax && a.yMin != a.yMax && std::isfinite(a.xFaktor) && std::isfinite(a.yFaktor) &&
           a.xFaktor != 0.0 && a.yFaktor != 0.0;
}

// The first `anzahl` sub-values of a field as numbers; missing ones read as 0.
std::vector<double> LeseWerte(const std::string& feld, int anzahl)
{
    std::vector<double> werte(static_cast<std::size_t>(std::max(anzahl, 0)), 0.0);
    std::string_view rest = feld;
    for (double& w : werte) {
        const std::size_t ende = rest.find('@');
        w = ParseNumber(rest.substr(0, ende));
        if (ende == std::string_view::npos) break;
        rest.remove_prefix(ende + 1);
    }
    return werte;
}

// The pieces of a polyline cut to the window, each drawn as a move and a line with the current pen.
void DrawSegmente(CDC* dc, const CRect& rect, const ACHSENDATEN& achsen, const std::vector<double>& x,
                  const std::vector<double>& y, int punkte)
{
    KURVENSEGMENTE segmente;
    ClipKurve(achsen.xMin, achsen.xMax, achsen.yMin, achsen.yMax, x, y, punkte, segmente);
    for (int i = 1; i <= segmente.n; ++i) {
        const std::optional<CPoint> a = achsen.GetDevicePoint(rect.left, rect.bottom, segmente.x1[i], segmente.y1[i]);
        const std::optional<CPoint> b = achsen.GetDevicePoint(rect.left, rect.bottom, segmente.x2[i], segmente.y2[i]);
        if (!a || !b) continue;
        dc->MoveTo(a->x, a->y);
        dc->LineTo(b->x, b->y);
    }
}

// The spline through the points, cut to the window and drawn. The spline replaces the point after
// the last one by an extrapolation, so a spare point is appended; its last output point is left
// at 0 and is not part of the curve, which therefore ends at the last point.
void DrawSpline(CDC* dc, const CRect& rect, const ACHSENDATEN& achsen, std::vector<double> x, std::vector<double> y)
{
    const int anzahl = static_cast<int>(std::min(x.size(), y.size()));
    if (anzahl < 3 || achsen.schritte < 1) return;
    x.resize(static_cast<std::size_t>(anzahl) + 1, 0.0);
    y.resize(static_cast<std::size_t>(anzahl) + 1, 0.0);
    std::vector<double> kurveX;
    std::vector<double> kurveY;
    SplineProctor(x, y, 0, anzahl, achsen.schritte, kSplineTeiler, kurveX, kurveY);
    DrawSegmente(dc, rect, achsen, kurveX, kurveY, achsen.schritte);
}

} // namespace

void DrawProctorDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                         const CPen& rahmenStift, COLORREF markerFarbe, const CPen& rasterStift, const CFont& schrift,
                         const CFont& hochSchrift, bool roheBeschriftung)
{
    if (dc == nullptr) return;
    ACHSENDATEN achsen;
    if (!DrawProctorAchsen(dc, rect, daten, texte, rahmenStift, rasterStift, schrift, hochSchrift, roheBeschriftung,
                           achsen)) {
        return;
    }
    DrawProctorKurve(dc, rect, rahmenStift, markerFarbe, Marker::Kreuz, daten, achsen);
}

bool DrawProctorAchsen(CDC* dc, const CRect& rect, const std::string& daten, const CBlattTexte& texte,
                       const CPen& rahmenStift, const CPen& rasterStift, const CFont& schrift, const CFont& hochSchrift,
                       bool roheBeschriftung, ACHSENDATEN& achsen)
{
    if (dc == nullptr) return false;
    // Coinciding or unreadable axis ends give no scale: the diagram is left out like one without
    // an axis.
    if (!InitAchsen(rect, daten, achsen)) return false;
    const CDruckDaten felder(daten);
    const int nX = achsen.xIntervalle;
    const int nY = achsen.yIntervalle;

    dc->SelectObject(rahmenStift);
    DrawPlotRahmen(dc, rect);

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    dc->TextOut(rect.right, rect.bottom - 900,
                Einstellungen().FormatAnteil(texte.GetText("DIA_ACHS_BESCHR_PROCTOR", 1)));
    dc->SelectObject(hochSchrift);
    dc->SetTextAlign(TA_BOTTOM);
    dc->TextOut(rect.left - 900, rect.top - 2400, texte.GetText("DIA_ACHS_BESCHR_PROCTOR", 0));
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);

    // The ticks stand at equal steps whatever their values are; the last one may fall a few units
    // short of the edge.
    const int schrittX = (rect.right - rect.left) / nX;
    const int schrittY = (rect.bottom - rect.top) / nY;
    std::vector<int> X;
    std::vector<int> Y;
    for (int i = 0; i <= nX; ++i) X.push_back(rect.left + i * schrittX);
    for (int j = 0; j <= nY; ++j) Y.push_back(rect.top + j * schrittY);

    for (int x : X) {
        dc->MoveTo(x, rect.bottom);
        dc->LineTo(x, rect.bottom - 160);
    }
    for (int y : Y) {
        dc->MoveTo(X[0], y);
        dc->LineTo(X[0] - 160, y);
    }

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    // The tick lists are split once: a long list read value by value would be read again for each.
    const std::vector<std::string> feld0 = GetSubValues(felder.GetField(0));
    const std::vector<std::string> feld1 = GetSubValues(felder.GetField(1));
    for (int i = 0; i <= nX && i < static_cast<int>(feld0.size()); ++i) {
        const std::string& wert = feld0[static_cast<std::size_t>(i)];
        dc->TextOut(X[i], rect.bottom - 460, roheBeschriftung ? wert : Einstellungen().FormatAnteil(wert));
    }
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    for (int j = 0; j <= nY && nY - j < static_cast<int>(feld1.size()); ++j)
        dc->TextOut(X[0] - 160, Y[j] - 100, feld1[static_cast<std::size_t>(nY - j)]);

    dc->SelectObject(rasterStift);
    for (int i = 1; i < nX; ++i) {
        dc->MoveTo(X[i], Y[0]);
        dc->LineTo(X[i], Y[nY]);
    }
    for (int j = 1; j < nY; ++j) {
        dc->MoveTo(X[0], Y[j]);
        dc->LineTo(X[nX], Y[j]);
    }
    return true;
}

void DrawProctorKurve(CDC* dc, const CRect& rect, const CPen& kurvenStift, COLORREF markerFarbe, int markerTyp,
                      const std::string& daten, const ACHSENDATEN& achsen)
{
    if (dc == nullptr || !AchsenBrauchbar(achsen)) return;
    const CDruckDaten felder(daten);
    std::vector<double> wasser = LeseWerte(felder.GetField(2), achsen.punkte);
    const std::vector<double> dichte = LeseWerte(felder.GetField(3), achsen.punkte);
    const std::vector<double> wasser2 = LeseWerte(felder.GetField(4), achsen.punkte);
    const std::vector<double> dichte2 = LeseWerte(felder.GetField(5), achsen.punkte);

    // The spline needs rising water contents: a repeated one moves a little to the right.
    for (std::size_t i = 1; i < wasser.size(); ++i) {
        if (wasser[i] == wasser[i - 1]) wasser[i] += 0.02;
    }

    dc->SelectObject(kurvenStift);

    // A point on the left or right edge gets no cross, one on the lower or upper edge does.
    const auto kreuze = [&](const std::vector<double>& x, const std::vector<double>& y, int groesse) {
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
            if (!(achsen.xMin < x[i] && x[i] < achsen.xMax) || !(achsen.yMin <= y[i] && y[i] <= achsen.yMax)) continue;
            const std::optional<CPoint> p = achsen.GetDevicePoint(rect.left, rect.bottom, x[i], y[i]);
            if (p) DrawMarker(dc, markerTyp, markerFarbe, p->x, p->y, groesse);
        }
    };
    kreuze(wasser2, dichte2, kPunkt2Groesse);
    kreuze(wasser, dichte, kPunktGroesse);

    // Two points are joined by a straight line, more by the spline; one point is a cross only.
    if (wasser.size() == 2) {
        DrawSegmente(dc, rect, achsen, wasser, dichte, 2);
    } else {
        DrawSpline(dc, rect, achsen, wasser, dichte);
    }

    const std::vector<double> kurveWasser = LeseWerte(felder.GetField(6), achsen.punkte2);
    const std::vector<double> kurveDichte = LeseWerte(felder.GetField(7), achsen.punkte2);
    dc->SelectObject(kurvenStift);
    DrawSpline(dc, rect, achsen, kurveWasser, kurveDichte);
}
