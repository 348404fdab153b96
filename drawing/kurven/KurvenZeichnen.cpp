#include "drawing/kurven/KurvenZeichnen.h"

#include "drawing/DruckDaten.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Far beyond any page (an A3 sheet is 42000 units long) and far inside the int range, so that a
// marker's half-size or a device context's own offsets cannot overflow.
constexpr double kGeraeteGrenze = 1e7;

std::optional<CPoint> Geraet(double x, double y)
{
    const std::optional<int> gx = GeraetKoordinate(x);
    const std::optional<int> gy = GeraetKoordinate(y);
    if (!gx || !gy) return std::nullopt;
    return CPoint{*gx, *gy};
}

// The marker's rectangle (x − s, y − s) to (x + s, y + s); nothing when a corner is unusable.
std::optional<CRect> MarkerRechteck(int x, int y, int s)
{
    const double dx = x;
    const double dy = y;
    const double ds = s;
    const std::optional<CPoint> a = Geraet(dx - ds, dy - ds);
    const std::optional<CPoint> b = Geraet(dx + ds, dy + ds);
    if (!a || !b) return std::nullopt;
    return CRect{a->x, a->y, b->x, b->y};
}

// Where a point lies against the window: +1 inside the x range, +2 inside the y range.
int Lage(double x, double y, double xMin, double xMax, double yMin, double yMax)
{
    return (xMin <= x && x <= xMax ? 1 : 0) + (yMin <= y && y <= yMax ? 2 : 0);
}

} // namespace

std::optional<int> GeraetKoordinate(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > kGeraeteGrenze) return std::nullopt;
    return static_cast<int>(v);
}

void DrawLinie(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

std::optional<CPoint> ACHSENDATEN::GetDevicePoint(int links, int unten, double x, double y) const
{
    return Geraet(links + (x - xMin) * xFaktor, unten - (y - yMin) * yFaktor);
}

bool InitAchsen(const CRect& plot, const std::string& diagramm, ACHSENDATEN& achsen)
{
    if (diagramm.empty()) return false;
    const CDruckDaten daten(diagramm);
    achsen.xIntervalle = CountDelimitedFields(daten.GetField(0), "@") - 1;
    achsen.yIntervalle = CountDelimitedFields(daten.GetField(1), "@") - 1;
    achsen.punkte = CountDelimitedFields(daten.GetField(2), "@");
    achsen.punkte2 = CountDelimitedFields(daten.GetField(6), "@");
    if (achsen.xIntervalle < 1 || achsen.yIntervalle < 1) return false;

    const double xMin = ParseNumber(daten.GetText(0, 0));
    const double xMax = ParseNumber(daten.GetText(0, achsen.xIntervalle));
    const double yMin = ParseNumber(daten.GetText(1, 0));
    const double yMax = ParseNumber(daten.GetText(1, achsen.yIntervalle));
    // An axis whose ends coincide or are not numbers has no scale: every factor would divide by
    // zero and every point would map to infinity.
    const double xFaktor = (static_cast<double>(plot.right) - plot.left) / (xMax - xMin);
    const double yFaktor = (static_cast<double>(plot.bottom) - plot.top) / (yMax - yMin);
    if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax) ||
        xMin == xMax || yMin == yMax || !std::isfinite(xFaktor) || !std::isfinite(yFaktor)) {
        return false;
    }
    achsen.schritte = 320;
    achsen.xMin = xMin;
    achsen.xMax = xMax;
    achsen.yMin = yMin;
    achsen.yMax = yMax;
    achsen.xFaktor = xFaktor;
    achsen.yFaktor = yFaktor;
    return true;
}

void ACHSENDATEN::DrawKurve(CDC* dc, int markerTyp, COLORREF markerFarbe, KURVENDATEN& kurve, int links, int unten,
                            double xGrenzeOben, double xGrenzeUnten, bool interpolieren) const
{
    if (dc == nullptr) return;
    const std::size_t gemessen = std::min(kurve.x.size(), kurve.y.size());
    const int anzahl = std::max(kurve.anzahl, 0);

    // The curve runs through the points 0 … anzahl − 1; the point at anzahl is the spare one the
    // routines need after the last measured point. A record without it has no curve.
    if (static_cast<std::size_t>(anzahl) < gemessen) {
        if (interpolieren) {
            ResampleKurve(kurve.x, kurve.y, 0, anzahl, schritte, kurve.kurveX, kurve.kurveY);
        } else {
            SplineKornverteilung(kurve.x, kurve.y, 0, anzahl, schritte, 15.0, kurve.kurveX, kurve.kurveY);
        }
    }

    // The pieces in the order of the curve. ClipKurve never yields a piece of equal y (the Proctor
    // diagram relies on that), but a grain-size curve runs flat where it is held from falling or
    // has reached 100 %, and leaving those pieces out leaves holes in the printed line: they are
    // cut to the x range here. Every other piece is cut by ClipKurve, one neighbour pair at a time
    // so that the flat pieces keep their place between them.
    const int punkte = static_cast<int>(
        std::min({kurve.kurveX.size(), kurve.kurveY.size(), static_cast<std::size_t>(std::max(schritte, 0))}));
    struct Stueck {
        double x1, y1, x2, y2;
    };
    std::vector<Stueck> stuecke;
    for (int i = 0; i + 1 < punkte; ++i) {
        const double ax = kurve.kurveX[i];
        const double ay = kurve.kurveY[i];
        const double bx = kurve.kurveX[i + 1];
        const double by = kurve.kurveY[i + 1];
        if (ay == by) {
            double x1 = 0.0;
            double x2 = 0.0;
            if (ClipWaagrecht(xMin, xMax, yMin, yMax, ax, bx, ay, x1, x2)) stuecke.push_back({x1, ay, x2, by});
            continue;
        }
        // A pair that passes the window on one axis only yields a piece for a two-point curve.
        const int lageA = Lage(ax, ay, xMin, xMax, yMin, yMax);
        const int lageB = Lage(bx, by, xMin, xMax, yMin, yMax);
        if (punkte > 2 && lageA == lageB && (lageA == 1 || lageA == 2)) continue;
        KURVENSEGMENTE segmente;
        ClipKurve(xMin, xMax, yMin, yMax, {ax, bx}, {ay, by}, 2, segmente);
        for (int k = 1; k <= segmente.n; ++k) {
            stuecke.push_back({segmente.x1[k], segmente.y1[k], segmente.x2[k], segmente.y2[k]});
        }
    }

    // The curve never falls below the end of a falling piece: such a piece is drawn flat at its
    // start, and that height becomes the floor for the rest.
    double boden = -1.0;
    for (Stueck s : stuecke) {
        if (s.x1 > xGrenzeOben) break;
        if (s.x1 < xGrenzeUnten) continue;
        if (s.y1 < boden) s.y1 = boden;
        if (s.y2 < s.y1) {
            s.y2 = s.y1;
            boden = s.y1;
        }
        const std::optional<CPoint> a = GetDevicePoint(links, unten, s.x1, s.y1);
        const std::optional<CPoint> b = GetDevicePoint(links, unten, s.x2, s.y2);
        if (!a || !b) continue;
        dc->MoveTo(a->x, a->y);
        dc->LineTo(b->x, b->y);
    }

    // The markers sit 0.15 mm right of and below the measured points.
    const std::size_t marken = std::min(static_cast<std::size_t>(anzahl), gemessen);
    for (std::size_t j = 0; j < marken; ++j) {
        const double x = kurve.x[j];
        const double y = kurve.y[j];
        if (!(xMin <= x && x <= xMax && yMin <= y && y <= yMax)) continue;
        const std::optional<CPoint> p =
            Geraet(links + (x - xMin) * xFaktor + 15, unten - (y - yMin) * yFaktor - 15);
        if (!p) continue;
        DrawMarker(dc, markerTyp, markerFarbe, p->x, p->y, markergroesse);
    }
}

void DrawMarker(CDC* dc, int typ, COLORREF farbe, int x, int y, int s)
{
    if (dc == nullptr) return;
    const std::optional<CRect> r = MarkerRechteck(x, y, s);
    if (!r) return;
    switch (typ) {
    case Marker::Kreis:
        dc->Ellipse(r->left, r->top, r->right, r->bottom);
        break;
    case Marker::Kreuz: {
        const CPoint strich1[2] = {{r->left, r->top}, {r->right, r->bottom}};
        const CPoint strich2[2] = {{r->left, r->bottom}, {r->right, r->top}};
        dc->Polygon(strich1, 2);
        dc->Polygon(strich2, 2);
        break;
    }
    case Marker::Quadrat:
        dc->Rectangle(r->left, r->top, r->right, r->bottom);
        break;
    case Marker::KreisGefuellt: {
        CBrush pinsel(farbe);
        const CBrush vorher = dc->SelectObject(pinsel);
        dc->Ellipse(r->left, r->top, r->right, r->bottom);
        dc->SelectObject(vorher);
        pinsel.DeleteObject();
        break;
    }
    case Marker::Dreieck: {
        // y grows upwards, so the middle point at y + s is the tip on the page.
        const CPoint ecken[3] = {{r->left, r->top}, {x, r->bottom}, {r->right, r->top}};
        dc->Polygon(ecken, 3);
        break;
    }
    case Marker::QuadratGefuellt: {
        CBrush pinsel(farbe);
        dc->FillRect(*r, pinsel);
        pinsel.DeleteObject();
        break;
    }
    default:
        break;
    }
}

void DrawMarkerLine(CDC* dc, int typ, COLORREF farbe, int x1, int y1, int x2, int y2, int s)
{
    if (dc == nullptr) return;
    DrawMarker(dc, typ, farbe, x1, y1, s);
    const std::optional<CPoint> a = Geraet(x1, y1);
    const std::optional<CPoint> b = Geraet(x2, y2);
    if (a && b) {
        dc->MoveTo(a->x, a->y);
        dc->LineTo(b->x, b->y);
    }
    DrawMarker(dc, typ, farbe, x2, y2, s);
}

void DrawPlotRahmen(CDC* dc, const CRect& plot)
{
    if (dc == nullptr) return;
    dc->MoveTo(plot.left, plot.top);
    dc->LineTo(plot.right, plot.top);
    dc->LineTo(plot.right, plot.bottom);
    dc->LineTo(plot.left, plot.bottom);
    dc->LineTo(plot.left, plot.top);
}

void DrawLeer() {}

void DrawLeer(CDC* /*dc*/) {}
