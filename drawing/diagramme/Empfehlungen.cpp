#include "drawing/diagramme/Empfehlungen.h"

#include "drawing/DruckDaten.h"
#include "drawing/kurven/KurvenZeichnen.h"
#include "foundation/Einstellungen.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kTickLaenge = 160;
// Half-size of the cross that marks the sample.
constexpr int kKreuzGroesse = 55;
// Values this close to zero are "not entered": no line, no point.
constexpr double kBindemittelSchwelle = 0.00001;
constexpr double kProbeSchwelle = 0.0001;
// Target Ev2 values of the soil replacement curves, in MN/m².
constexpr std::array<int, 7> kSollWerte = {30, 45, 60, 80, 100, 120, 150};
// The first clipped pieces of a curve are left out: the curve's label stands there.
constexpr int kErstesGezeichnetesSegment = 10;

// A fixed axis: `anzahl` ticks labelled 0, schritt, 2·schritt, …
struct Skala {
    int schritt = 0;
    int anzahl = 0;

    int Letzter() const { return schritt * (anzahl - 1); }
    std::string Text(int i) const { return std::to_string(i * schritt); }
};

constexpr Skala kBindemittelX{10, 11};
constexpr Skala kBindemittelY{5, 21};
constexpr Skala kBodenaustauschX{10, 13};
constexpr Skala kBodenaustauschY{10, 12};

bool AufSeite(const CRect& r)
{
    return GeraetKoordinate(r.left) && GeraetKoordinate(r.right) && GeraetKoordinate(r.top) &&
           GeraetKoordinate(r.bottom);
}

// The value mapping of a plot with fixed axes that start at 0.
ACHSENDATEN Abbildung(const CRect& r, const Skala& x, const Skala& y)
{
    ACHSENDATEN a;
    a.xMax = x.Letzter();
    a.yMax = y.Letzter();
    a.xFaktor = (static_cast<double>(r.right) - r.left) / a.xMax;
    a.yFaktor = (static_cast<double>(r.bottom) - r.top) / a.yMax;
    a.xIntervalle = x.anzahl - 1;
    a.yIntervalle = y.anzahl - 1;
    return a;
}

// Ticks, their texts and the inner grid. The ticks stand at whole steps, so the last one may fall
// a few units short of the edge.
void DrawAchsen(CDC* dc, const CRect& r, const Skala& sx, const Skala& sy, const CPen& kurvenStift,
                const CPen& punktStift, const CFont& schrift, bool roheBeschriftung)
{
    const long long schrittX = (static_cast<long long>(r.right) - r.left) / (sx.anzahl - 1);
    const long long schrittY = (static_cast<long long>(r.bottom) - r.top) / (sy.anzahl - 1);
    std::vector<int> X;
    std::vector<int> Y;
    for (int i = 0; i < sx.anzahl; ++i) X.push_back(static_cast<int>(r.left + i * schrittX));
    for (int j = 0; j < sy.anzahl; ++j) Y.push_back(static_cast<int>(r.top + j * schrittY));

    dc->SelectObject(kurvenStift);
    for (int x : X) DrawLinie(dc, x, r.bottom, x, r.bottom - kTickLaenge);
    for (int y : Y) DrawLinie(dc, X.front(), y, X.front() - kTickLaenge, y);

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    for (int i = 0; i < sx.anzahl; ++i) {
        const std::string text = sx.Text(i);
        dc->TextOut(X[i], r.bottom - 460, roheBeschriftung ? text : Einstellungen().FormatAnteil(text));
    }
    // The largest number stands at the upper edge.
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    for (int j = 0; j < sy.anzahl; ++j) dc->TextOut(X.front() - kTickLaenge, Y[j] - 100, sy.Text(sy.anzahl - 1 - j));

    dc->SelectObject(punktStift);
    for (int i = 1; i + 1 < sx.anzahl; ++i) DrawLinie(dc, X[i], Y.front(), X[i], Y.back());
    for (int j = 1; j + 1 < sy.anzahl; ++j) DrawLinie(dc, X.front(), Y[j], X.back(), Y[j]);
}

// The pieces of a polyline cut to the plot window, from piece `erstes` (counted from 1) on, with
// the current pen. Returns the pieces.
KURVENSEGMENTE DrawGeschnitten(CDC* dc, const CRect& r, const ACHSENDATEN& a, const std::vector<double>& x,
                               const std::vector<double>& y, int erstes)
{
    KURVENSEGMENTE segmente;
    ClipKurve(a.xMin, a.xMax, a.yMin, a.yMax, x, y, static_cast<int>(x.size()), segmente);
    for (int i = erstes; i <= segmente.n; ++i) {
        const std::optional<CPoint> p = a.GetDevicePoint(r.left, r.bottom, segmente.x1[i], segmente.y1[i]);
        const std::optional<CPoint> q = a.GetDevicePoint(r.left, r.bottom, segmente.x2[i], segmente.y2[i]);
        if (p && q) DrawLinie(dc, p->x, p->y, q->x, q->y);
    }
    return segmente;
}

// The line of a binder quantity from the origin to `kg` at 100 cm, when one was entered.
void DrawBindemittelLinie(CDC* dc, const CRect& r, const ACHSENDATEN& a, double kg, const CPen& stift)
{
    if (!(std::fabs(kg) > kBindemittelSchwelle)) return;
    dc->SelectObject(stift);
    DrawGeschnitten(dc, r, a, {0.0, a.xMax}, {0.0, kg}, 1);
}

// The thickness the correlation gives for target value E on a subgrade of value e.
double Dicke(double E, double e)
{
    return (0.00811 - 2e-5 * E) * e * e + (8e-6 * E * E + 4e-5 * E - 1.6804) * e +
           (1.267e-5 * E * E * E - 0.00822 * E * E + 1.68053 * E);
}

} // namespace

void DrawBindemittelDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte&,
                             const CPen& kurvenStift, const CPen& punktStift, const CFont& schrift,
                             const CFont& hochSchrift, bool roheBeschriftung)
{
    if (dc == nullptr || !AufSeite(rect)) return;
    const CDruckDaten felder(daten);
    const ACHSENDATEN achsen = Abbildung(rect, kBindemittelX, kBindemittelY);

    dc->SelectObject(kurvenStift);
    DrawPlotRahmen(dc, rect);

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    dc->TextOut(rect.right, rect.bottom - 900, "Einbaustärke [cm]");
    dc->SelectObject(hochSchrift);
    dc->SetTextAlign(TA_BOTTOM);
    dc->TextOut(rect.left - 900, rect.top - 2500, "Bindemittelzugabe [kg]");

    DrawAchsen(dc, rect, kBindemittelX, kBindemittelY, kurvenStift, punktStift, schrift, roheBeschriftung);

    DrawBindemittelLinie(dc, rect, achsen, ParseNumber(felder.GetField(2)), kurvenStift);
    DrawBindemittelLinie(dc, rect, achsen, ParseNumber(felder.GetField(3)), punktStift);
}

void DrawBodenaustauschDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte&,
                                const CPen& kurvenStift, const CPen& punktStift, const CFont& schrift,
                                const CFont& hochSchrift, bool roheBeschriftung)
{
    if (dc == nullptr || !AufSeite(rect)) return;
    const CDruckDaten felder(daten);
    const ACHSENDATEN achsen = Abbildung(rect, kBodenaustauschX, kBodenaustauschY);

    dc->SelectObject(kurvenStift);
    DrawPlotRahmen(dc, rect);

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    dc->TextOut(rect.left + 2000, rect.top - 400, "Ev2 - SOLL - Werte [MN/m²]");
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    dc->TextOut(rect.right, rect.bottom - 900, "Ev2-Wert der Unterlage [MN/m²]");
    dc->SelectObject(hochSchrift);
    dc->SetTextAlign(TA_BOTTOM);
    dc->TextOut(rect.left - 900, rect.top - 1900, "Einbaustärke [cm]");

    DrawAchsen(dc, rect, kBodenaustauschX, kBodenaustauschY, kurvenStift, punktStift, schrift, roheBeschriftung);

    // One curve per target value, one point per MN/m² of the subgrade below it; each is labelled
    // at the start of its first drawn piece.
    dc->SelectObject(kurvenStift);
    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    for (int soll : kSollWerte) {
        std::vector<double> x;
        std::vector<double> y;
        for (int e = 0; e < soll; ++e) {
            x.push_back(e);
            y.push_back(Dicke(soll, e));
        }
        const KURVENSEGMENTE segmente = DrawGeschnitten(dc, rect, achsen, x, y, kErstesGezeichnetesSegment);
        if (segmente.n < kErstesGezeichnetesSegment) continue;
        const std::optional<CPoint> start = achsen.GetDevicePoint(
            rect.left, rect.bottom, segmente.x1[kErstesGezeichnetesSegment], segmente.y1[kErstesGezeichnetesSegment]);
        if (start) dc->TextOut(start->x - 100, start->y - 100, std::to_string(soll));
    }

    // The sample: a cross with reading lines to both axes, only inside the window (a subgrade
    // value on either vertical edge gets none).
    const double e = ParseNumber(felder.GetField(2));
    const double d = ParseNumber(felder.GetField(3));
    if (!(std::fabs(e) > kProbeSchwelle) || !(std::fabs(d) > kProbeSchwelle)) return;
    dc->SelectObject(kurvenStift);
    if (!(0.0 <= d && d <= achsen.yMax && 0.0 < e && e < achsen.xMax)) return;
    const std::optional<CPoint> p = achsen.GetDevicePoint(rect.left, rect.bottom, e, d);
    if (!p) return;
    DrawLinie(dc, p->x - kKreuzGroesse, p->y + kKreuzGroesse, p->x + kKreuzGroesse, p->y - kKreuzGroesse);
    DrawLinie(dc, p->x + kKreuzGroesse, p->y + kKreuzGroesse, p->x - kKreuzGroesse, p->y - kKreuzGroesse);
    DrawLinie(dc, rect.left - 80, p->y, p->x, p->y);
    DrawLinie(dc, p->x, p->y, p->x, rect.bottom - 120);
}
