/*
 * Derives grain-size values from a sheet data block: EvaluateKornverteilung resets the record,
 * then builds a spline of the sieve curve and a resampled sedimentation curve.
 * ComputeAbschnittKennwerte takes the segments of each curve that lie on its own side of the
 * largest sedimentation size. The d values then give permeability, uniformity and curvature, and
 * ComputeKornfraktionen derives the fractions. The remaining functions round and search a fixed
 * two-variable polynomial in whole steps, and search a binder amount on a 0.1 grid refined by
 * 0.01.
 */
#include "drawing/kurven/KurvenAuswertung.h"

#include "drawing/DruckDaten.h"
#include "drawing/kurven/Kurven.h"
#include "foundation/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kSchritte = 320;

// -1 marks a value not found; zero counts as known.
bool Bekannt(double v) { return v >= 0.0; }

double Korrelation(double x, double y)
{
    return 1.267e-5 * x * x * x - 0.00822 * x * x + 1.68053 * x + (8e-6 * x * x + 4e-5 * x - 1.6804) * y +
           (0.00811 - 2e-5 * x) * y * y;
}

// NaN counts as not given, like a value at or below the threshold.
bool Gegeben(double v) { return v > 1e-7; }

bool Bindet(double w, double m, double o, double t, double c, double g, double u)
{
    return m - 0.0004 * w * w + 0.015 * w > o - (t + 0.009 * c * w * w + 0.003 * g * w) * u;
}

} // namespace

void ComputeAbschnittKennwerte(const std::vector<double>& x, const std::vector<double>& y, int punkte, double vonX,
                               double bisX, KORNKENNWERTE& werte)
{
    // The smallest of the three bounds the loop, so a short vector is never read past its end.
    const int n = std::min<long long>({static_cast<long long>(punkte), static_cast<long long>(x.size()),
                                       static_cast<long long>(y.size())});
    for (int i = 0; i + 1 < n; ++i) {
        const double a = x[i], b = x[i + 1], c = y[i], d = y[i + 1];
        if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d)) continue;
        // A segment must lie wholly inside [vonX, bisX]. One that straddles the shared boundary
        // belongs to neither curve.
        if (a < vonX || b > bisX) continue;
        for (std::size_t p = 0; p < KORNKENNWERTE::kProzente.size(); ++p) {
            const double prozent = KORNKENNWERTE::kProzente[p];
            // Each segment sets at most its first matching percentage, and a later segment
            // overwrites it. Example: with a = 0, b = 1, c = 5 and d = 15, 10 % gives 10 −
            // 9·5/10.00001 ≈ 5.5 mm. The 0.00001 keeps a flat segment from dividing by zero.
            if (c <= prozent && prozent <= d) {
                const double gb = std::pow(10.0, b);
                werte.d[p] = gb - (gb - std::pow(10.0, a)) * (d - prozent) / (d - c + 0.00001);
                break;
            }
        }
        if (b == a) continue; // no width to interpolate over
        for (std::size_t s = 0; s < KORNKENNWERTE::kGroessen.size(); ++s) {
            const double lg = std::log10(KORNKENNWERTE::kGroessen[s]);
            // The bound is half-open, so a size on a shared knot comes from the segment that
            // starts there.
            if (a <= lg && lg < b) werte.durchgang[s] = d - (d - c) * (b - lg) / (b - a);
        }
    }
}

void ComputeKornfraktionen(KORNKENNWERTE& werte)
{
    double& p0002 = werte.durchgang[0];
    double& p001 = werte.durchgang[1];
    const double p02 = werte.durchgang[2];
    const double p2 = werte.durchgang[3];
    const double p63 = werte.durchgang[4];
    const double p0063 = werte.durchgang[5];
    if (Bekannt(p02)) {
        // The 0.002 and 0.01 mm values are estimated from the 0.2 mm value, as p02/5 and p02/2.
        // They are written back through the references.
        if (!Bekannt(p0002)) p0002 = p02 / 5.0;
        if (!Bekannt(p001)) p001 = p02 * 0.5;
    }
    if (Bekannt(p0002)) werte.ton = p0002;
    if (Bekannt(p0063) && Bekannt(p0002)) werte.schluff = p0063 - p0002;
    if (Bekannt(p0063)) werte.sand = (Bekannt(p2) ? p2 : 100.0) - p0063;
    // Gravel reaches up to 63 mm only when that passing lies above the 2 mm one; otherwise it
    // reaches up to 100.
    if (Bekannt(p2)) werte.kies = (Bekannt(p63) && p2 < p63 ? p63 : 100.0) - p2;
    if (Bekannt(p63)) werte.steine = 100.0 - p63;
    if (p02 > 0.0 && p001 > 0.0 && p0002 > 0.0) {
        // The strict > 0 tests leave the index at -1 when any of the three values is zero.
        werte.index = p0002 / 7.0 + (p001 - p0002) / 5.0 + (p02 - p001) / 3.0 + (100.0 - p02 - p001 - p0002) / 2.5;
    }
}

void EvaluateKornverteilung(const CDruckDaten& daten, KORNKENNWERTE& werte)
{
    werte = KORNKENNWERTE{};
    std::string sedGroessen, sedWerte;
    GetReversedSubLists(daten, sedGroessen, sedWerte);
    const int sedEintraege = CountFields(daten.GetField(10), '@');

    KURVENDATEN sieb;
    sieb.ParseSiebliste(daten.GetField(2), daten.GetField(3), sedEintraege <= 1);
    KURVENDATEN sed;
    sed.ParseSiebliste(sedGroessen, sedWerte, false);

    // The sieve curve holds above the largest sedimentation size, the sedimentation curve below.
    const double grenze = sed.anzahl > 0 ? sed.letzterX : -std::numeric_limits<double>::infinity();
    constexpr double kAlles = std::numeric_limits<double>::infinity();

    std::vector<double> kx, ky;
    SplineKornverteilung(sieb.x, sieb.y, 0, sieb.anzahl, kSchritte, 15.0, kx, ky);
    // The last spline point is left at zero: it is no point of the curve.
    ComputeAbschnittKennwerte(kx, ky, kSchritte, grenze, kAlles, werte);

    if (sed.anzahl > 0) {
        std::vector<double> rx, ry;
        ResampleKurve(sed.x, sed.y, 0, sed.anzahl, kSchritte, rx, ry);
        // The whole resampled curve is used, not just kSchritte points.
        ComputeAbschnittKennwerte(rx, ry, static_cast<int>(rx.size()), -kAlles, grenze, werte);
    }

    const double d10 = werte.d[0], d30 = werte.d[3], d60 = werte.d[5];
    if (d10 > 0.0) {
        werte.durchlaessigkeitD10 = 0.0116 * d10 * d10;
        if (d60 > 0.0) {
            werte.durchlaessigkeit = 0.0116 * 0.8 * d10 * d10 * std::pow(d60 / d10, -0.201);
            werte.ungleichfoermigkeit = d60 / d10;
            if (Bekannt(d30)) werte.kruemmung = d30 * d30 / (d60 * d10);
        }
    }
    ComputeKornfraktionen(werte);
}

bool GetKorrelationWert(double a, double b, double& wert)
{
    if (!Gegeben(a) || !Gegeben(b)) return false;
    wert = std::trunc(Korrelation(a, b) + 0.5);
    return std::isfinite(wert);
}

int FindKorrelationY(double a, double b)
{
    if (!Gegeben(a) || !Gegeben(b)) return 5;
    for (int y = 0; y <= 120; ++y) {
        // The first y at which b exceeds the rounded value gives y − 1, which is -1 already at y =
        // 0.
        if (b > std::trunc(Korrelation(a, y) + 0.5)) return y - 1;
    }
    return 0;
}

int FindKorrelationX(double a, double b)
{
    if (!Gegeben(a) || !Gegeben(b)) return 5;
    for (int x = 0; x <= 180; ++x) {
        if (Korrelation(x, a) > b) return x - 1;
    }
    return -999;
}

std::string FindBindemittelmenge(double g, double m, double u, std::string_view wassergehalt,
                                 std::string_view temperatur, std::string_view menge)
{
    if (g < 1.0) return {};
    if (wassergehalt.empty()) return "Wnat?";
    // Without a temperature, 15 is used.
    double temp = 15.0;
    if (!temperatur.empty()) {
        temp = ParseNumber(temperatur);
        if (temp < 0.0) return "zu kalt!";
    }
    const double c = ParseNumber(wassergehalt);
    const double o = ParseNumber(menge) * 0.001 / g + c;
    // When m already reaches the target o, no binder is needed, only water.
    if (m >= o) return "Wasserzugabe!";
    const double t = c * 0.001 * temp;
    // Counted in whole steps so that the grid does not drift.
    for (int i = 0; i <= 250; ++i) {
        const double w = i * 0.1;
        if (!Bindet(w, m, o, t, c, g, u)) continue;
        // No amount below zero: the refinement starts at 0 when w itself is 0.
        const double von = std::max(w - 0.1, 0.0);
        // The refinement scans from w − 0.1 up to w in steps of 0.01 and returns the first amount
        // that binds. If rounding makes von + 0.1 miss w, w itself is returned.
        for (int j = 0; j <= 10; ++j) {
            const double wf = von + j * 0.01;
            if (Bindet(wf, m, o, t, c, g, u)) return FormatNumber(wf, 2);
        }
        return FormatNumber(w, 2);
    }
    return "nicht anwendbar";
}
