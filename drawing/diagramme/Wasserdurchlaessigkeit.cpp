#include "drawing/diagramme/Wasserdurchlaessigkeit.h"

#include "drawing/DruckDaten.h"
#include "drawing/kurven/KurvenZeichnen.h"
#include "foundation/BlattTexte.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/Dc.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kTickLaenge = 160;
constexpr int kMarkerGroesse = 70;
// Points of equal x are set this far apart so that their markers do not cover each other.
constexpr double kVersatzGleichesX = 0.02;

// One axis: where a value lies on it, or nothing when the axis has no usable scale or the value
// no place on it. The x axis is linear, the y axis logarithmic.
class Achse {
public:
    Achse(double anfang, double min, double max, double laenge, bool logarithmisch)
        : m_anfang(anfang), m_log(logarithmisch)
    {
        m_min = Wert(min);
        const double max2 = Wert(max);
        m_faktor = laenge / (max2 - m_min);
        // Equal ends divide by zero, an end not above 0 has no logarithm: no scale at all then.
        m_brauchbar = std::isfinite(m_min) && std::isfinite(max2) && m_min != max2 && std::isfinite(m_faktor);
    }

    bool Brauchbar() const { return m_brauchbar; }

    std::optional<int> Position(double v) const
    {
        if (!m_brauchbar) return std::nullopt;
        const double w = Wert(v);
        if (!std::isfinite(w)) return std::nullopt;
        return GeraetKoordinate(m_anfang + (w - m_min) * m_faktor);
    }

private:
    double Wert(double v) const { return m_log ? std::log10(v) : v; }

    double m_anfang;
    bool m_log;
    double m_min = 0.0;
    double m_faktor = 0.0;
    bool m_brauchbar = false;
};

} // namespace

void DrawWasserdurchlaessigkeitDiagramm(CDC* dc, const CRect& plot, const std::string& daten, const CBlattTexte& texte,
                                        const CPen& rahmenStift, const CPen& rasterStift, const CFont& schrift,
                                        const CFont& senkrechtSchrift)
{
    if (dc == nullptr || daten.empty()) return;
    const CDruckDaten felder(daten);
    // Each list is split once: a long list read value by value would be read again for each.
    const std::vector<std::string> xSkala = GetSubValues(felder.GetField(0));
    const std::vector<std::string> ySkala = GetSubValues(felder.GetField(1));
    const std::vector<std::string> xPunkte = GetSubValues(felder.GetField(2));
    std::vector<std::string> yPunkte = GetSubValues(felder.GetField(3));
    const int nX = static_cast<int>(xSkala.size()) - 1;
    const int nY = static_cast<int>(ySkala.size()) - 1;
    const int nP = static_cast<int>(xPunkte.size());
    yPunkte.resize(xPunkte.size());
    if (nX < 1 || nY < 1) return;
    const bool zeitachse = felder.GetField(4) == "1";

    const double xMin = ParseNumber(xSkala.front());
    const double xMax = ParseNumber(xSkala.back());
    const double yMin = ParseNumber(ySkala.front());
    const double yMax = ParseNumber(ySkala.back());
    const Achse xAchse(plot.left, xMin, xMax, static_cast<double>(plot.right) - plot.left, false);
    const Achse yAchse(plot.bottom, yMin, yMax, static_cast<double>(plot.top) - plot.bottom, true);

    dc->SelectObject(rahmenStift);
    DrawPlotRahmen(dc, plot);

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    dc->TextOut(plot.right, plot.bottom - 800, zeitachse ? texte.GetText("DIA_ACHS_BESCHR_WASSDLK", 2) : "Nr");
    dc->SelectObject(senkrechtSchrift);
    dc->SetTextAlign(TA_BOTTOM | TA_LEFT);
    dc->TextOut(plot.left - 1600, plot.top - 2600, texte.GetText("DIA_ACHS_BESCHR_WASSDLK", 0));
    dc->TextOut(plot.left - 1300, plot.top - 2600, texte.GetText("DIA_ACHS_BESCHR_WASSDLK", 1));

    std::vector<std::optional<int>> X;
    for (int i = 0; i <= nX; ++i) X.push_back(xAchse.Position(ParseNumber(xSkala[static_cast<std::size_t>(i)])));
    std::vector<std::optional<int>> Y;
    for (int j = 0; j <= nY; ++j) Y.push_back(yAchse.Position(ParseNumber(ySkala[static_cast<std::size_t>(j)])));
    // The axis ends lie on the frame; when one axis has no scale the other's ticks and grid lines
    // still run from frame to frame.
    const int x0 = xAchse.Brauchbar() && X.front() ? *X.front() : plot.left;
    const int xN = xAchse.Brauchbar() && X.back() ? *X.back() : plot.right;
    const int y0 = yAchse.Brauchbar() && Y.front() ? *Y.front() : plot.bottom;
    const int yN = yAchse.Brauchbar() && Y.back() ? *Y.back() : plot.top;

    dc->SelectObject(schrift);
    dc->SetTextAlign(TA_BASELINE | TA_CENTER);
    for (int i = 0; i <= nX; ++i) {
        if (!X[i]) continue;
        DrawLinie(dc, *X[i], plot.bottom, *X[i], plot.bottom - kTickLaenge);
        dc->TextOut(*X[i], plot.bottom - 460, xSkala[static_cast<std::size_t>(i)]);
    }
    dc->SetTextAlign(TA_BASELINE | TA_RIGHT);
    for (int j = 0; j <= nY; ++j) {
        if (!Y[j]) continue;
        DrawLinie(dc, x0, *Y[j], x0 - kTickLaenge, *Y[j]);
        dc->TextOut(x0 - kTickLaenge, *Y[j] - 100, ySkala[static_cast<std::size_t>(j)]);
    }

    dc->SelectObject(rasterStift);
    for (int i = 1; i < nX; ++i) {
        if (X[i]) DrawLinie(dc, *X[i], y0, *X[i], yN);
    }
    for (int j = 1; j < nY; ++j) {
        if (Y[j]) DrawLinie(dc, x0, *Y[j], xN, *Y[j]);
    }

    // Points of equal x side by side: a point moves when its predecessor, as placed, has the same x.
    std::vector<double> px;
    std::vector<double> py;
    for (int k = 0; k < nP; ++k) {
        px.push_back(ParseNumber(xPunkte[static_cast<std::size_t>(k)]));
        py.push_back(ParseNumber(yPunkte[static_cast<std::size_t>(k)]));
    }
    for (int k = 1; k < nP; ++k) {
        if (px[k] == px[k - 1]) px[k] += kVersatzGleichesX;
    }

    dc->SelectObject(rahmenStift);
    if (!xAchse.Brauchbar() || !yAchse.Brauchbar()) return;
    for (int k = 0; k < nP; ++k) {
        if (!(yMin <= py[k] && py[k] <= yMax && xMin <= px[k] && px[k] <= xMax)) continue;
        const std::optional<int> x = xAchse.Position(px[k]);
        const std::optional<int> y = yAchse.Position(py[k]);
        if (x && y) DrawMarker(dc, Marker::Kreuz, RGB(0, 0, 0), *x, *y, kMarkerGroesse);
    }
}
