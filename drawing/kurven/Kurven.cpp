/*
 * Turns '@' lists of sieve sizes into rising log-size points and smooths grain-size and Proctor
 * curves by splines. It also resamples polylines, cuts them to a plot window and fits
 * least-squares parabolas. Both splines follow one order: check the range, grow the outputs, build
 * knots, let ExtrapoliereEnde overwrite the placeholder knot, solve the moments with Momente, then
 * evaluate per step with Intervall and SplineWert. ParseSiebliste appends two spare points, so the
 * placeholder index `end` exists. ClipKurve relies on ClipPunkt and TrifftFenster and writes
 * segments from index 1 on.
 */
#include "drawing/kurven/Kurven.h"

#include "drawing/DruckDaten.h"
#include "foundation/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The x of the origin point that leads a grain-size curve: just below 0.001 mm.
const double kUrsprungX = std::log10(0.00099);

// True when every index start … end, the placeholder at end included, lies inside both vectors.
bool GueltigerBereich(const std::vector<double>& x, const std::vector<double>& y, int start, int end)
{
    // Signed width, so the comparison with the int `end` never turns unsigned.
    const auto size = static_cast<long long>(std::min(x.size(), y.size()));
    return start >= 0 && end >= start && end < size;
}

// An empty list counts as all finite.
bool AlleEndlich(const std::vector<double>& werte)
{
    return std::all_of(werte.begin(), werte.end(), [](double v) { return std::isfinite(v); });
}

// Replaces the last knot by an extrapolation from the three before it (i >= 3).
void ExtrapoliereEnde(std::vector<double>& g, std::vector<double>& f, std::size_t i)
{
    // Example with i = 3, g = 0, 1, 2 and f = 0, 10, 15: dg = 1 and r = |1 / 1| = 1, so g3 = 3.
    // Then e = 5, teiler = 10 and m = 0.5 ≥ 0, so f3 = 15 + 0.5 · 5 = 17.5.
    const double dg = g[i - 1] - g[i - 2];
    const double r = (g[i - 2] == g[i - 3]) ? std::fabs(dg) : std::fabs(dg / (g[i - 2] - g[i - 3]));
    g[i] = g[i - 1] + r * dg;
    const double e = f[i - 1] - f[i - 2];
    const double teiler = f[i - 2] - f[i - 3];
    const double m = e / (teiler == 0.0 ? 1.0 : teiler);
    f[i] = (m >= 0.0) ? f[i - 1] + std::fabs(m) * e : f[i - 1] + e * r / std::fabs(m);
}

// Index of the knot interval that holds x: (first knot above x) - 1, 0 when no knot lies above.
int Intervall(const std::vector<double>& g, std::size_t letzter, double x)
{
    // Linear scan. For g = 0, 1, 2, 3 and x = 1.5 the first knot above is index 2, giving interval
    // 1. An x below g[0] gives 0, and so does an x at or past the last knot.
    for (std::size_t k = 0; k <= letzter; ++k) {
        if (g[k] > x) return std::max(static_cast<int>(k) - 1, 0);
    }
    return 0;
}

double SplineWert(const std::vector<double>& g, const std::vector<double>& f, const std::vector<double>& m,
                  std::size_t k, double x, double teiler)
{
    // t runs from 0 to 1 across the interval. The cubic term carries the factor (t − 1)·t, so the
    // value equals f[k] and f[k + 1] at the knots; teiler only scales the bend between them.
    const double h = g[k + 1] - g[k];
    const double t = (x - g[k]) / h;
    return ((t + 1.0) * m[k + 1] - (t - 2.0) * m[k]) * (t - 1.0) * t * h * h / teiler + f[k] +
           t * (f[k + 1] - f[k]);
}

// Second derivatives at the knots 0 … i. Only rows 1 … i − 2 are eliminated and row i − 1 keeps
// its plain slope: that damping is what keeps the curve from swinging. False when the knots give
// a zero interval or pivot (repeated or falling x from a file), leaving nothing to evaluate.
bool Momente(const std::vector<double>& g, const std::vector<double>& f, std::size_t i, double diagFaktor,
             double rFaktor, bool diagAbstand, std::vector<double>& m)
{
    // r[p] first holds the slope of the interval ending at knot p.
    std::vector<double> h(i + 1, 0.0), diag(i + 1, 0.0), r(i + 1, 0.0);
    for (std::size_t p = 1; p <= i; ++p) {
        h[p - 1] = g[p] - g[p - 1];
        if (h[p - 1] == 0.0) return false;
        r[p] = (f[p] - f[p - 1]) / h[p - 1];
    }
    // Rows 1 … i − 1 are the only ones solved; row i would need a knot past the last one.
    for (std::size_t p = 1; p + 1 <= i; ++p) {
        // Diagonal of row p: diagFaktor times the width of the two intervals beside knot p.
        diag[p] = diagFaktor * (g[p + 1] - g[p - 1]);
        // Neighbouring equal diagonals are nudged apart by 1e-11.
        if (diagAbstand && p >= 2 && diag[p] == diag[p - 1]) diag[p] += 1e-11;
    }
    for (std::size_t p = 1; p + 2 <= i; ++p) r[p] = rFaktor * (r[p + 1] - r[p]);
    // Forward elimination of the tridiagonal system; the off-diagonals are the interval widths h.
    for (std::size_t p = 2; p + 2 <= i; ++p) {
        if (diag[p - 1] == 0.0) return false;
        r[p] -= h[p - 1] * r[p - 1] / diag[p - 1];
        diag[p] -= h[p - 1] * h[p - 1] / diag[p - 1];
    }
    // m[0] and m[i] stay 0, so the curve has no bend at its ends. Callers pass i ≥ 3, so i − 1
    // does not wrap.
    m.assign(i + 1, 0.0);
    // Back substitution. For p = i − 1 it reads m[i] = 0; the unsigned p stops after row 1.
    for (std::size_t p = i - 1; p >= 1; --p) {
        if (diag[p] == 0.0) return false;
        m[p] = (r[p] - h[p] * m[p + 1]) / diag[p];
    }
    return AlleEndlich(m);
}

} // namespace

void KURVENDATEN::ParseSiebliste(std::string_view groessen, std::string_view werte, bool ursprung)
{
    // Split once: a long list read value by value would be read again for each value.
    const std::vector<std::string> groessenListe = groessen.empty() ? std::vector<std::string>{} : GetSubValues(groessen);
    // Padded so that every size index has a value entry.
    std::vector<std::string> werteListe = GetSubValues(werte);
    werteListe.resize(std::max(werteListe.size(), groessenListe.size()));
    const int k = static_cast<int>(groessenListe.size());
    x.clear();
    y.clear();
    kurveX.clear();
    kurveY.clear();
    anzahl = 0;
    ersterX = 0.0;
    letzterX = 0.0;

    for (int i = 0; i < k; ++i) {
        const double s = ParseNumber(groessenListe[static_cast<std::size_t>(i)]);
        const double wert = ParseNumber(werteListe[static_cast<std::size_t>(i)]);
        // A size that is no positive finite number has no log and would end the rising-size test.
        if (!(s > 0.0) || !std::isfinite(s) || !std::isfinite(wert)) continue;
        // The origin comes only when entry 0 itself is kept and lies above 0.001 mm. Its x,
        // log10(0.00099), is below log10(0.001) = −3, so the first size still rises above it.
        if (ursprung && i == 0 && s > 0.001) {
            x.push_back(kUrsprungX);
            y.push_back(0.0);
            ersterX = kUrsprungX;
            letzterX = kUrsprungX;
            ++anzahl;
        }
        const double lx = std::log10(s);
        // Example: sizes 2 and 1 mm keep only 2, because log10(1) = 0 is not above log10(2).
        if (anzahl > 0 && lx <= letzterX) continue; // sizes must rise
        if (anzahl == 0) ersterX = lx;
        x.push_back(lx);
        y.push_back(wert);
        ++anzahl;
        letzterX = lx;
    }
    // The two spare points (x −2, y 0) give the placeholder at index `end` that the spline
    // builders read.
    for (int spare = 0; spare < 2; ++spare) {
        x.push_back(-2.0);
        y.push_back(0.0);
    }
    for (int i = 1; i < anzahl; ++i) {
        if (x[i] == x[i - 1]) x[i] += 0.001;
    }
}

void GetReversedSubLists(const CDruckDaten& daten, std::string& text1, std::string& text2)
{
    // Field 12 is padded so each field-10 index has a partner.
    const std::vector<std::string> feld10 = GetSubValues(daten.GetField(10));
    std::vector<std::string> feld12 = GetSubValues(daten.GetField(12));
    feld12.resize(std::max(feld12.size(), feld10.size()));
    // `i-- > 0` walks from the last index down to 0 without unsigned wrap. The texts are appended
    // to and not cleared.
    for (std::size_t i = feld10.size(); i-- > 0;) {
        text1 += feld10[i];
        text1 += '@';
        text2 += feld12[i];
        text2 += '@';
    }
}

void ResampleKurve(const std::vector<double>& x, const std::vector<double>& y, int start, int end, int schritte,
                   std::vector<double>& outX, std::vector<double>& outY)
{
    if (start == end) return;
    const long long size = static_cast<long long>(std::min(x.size(), y.size()));
    // c is the offset of the last measured point. d is the index distance per step, negative when
    // end < start; such steps are skipped at the next check.
    const long long c = static_cast<long long>(end) - start - 1;
    // One step has nothing to divide: it spans the whole curve.
    const double d = schritte > 1 ? static_cast<double>(c) / (schritte - 1) : static_cast<double>(c);
    for (long long i = 0; i <= schritte; ++i) {
        const double f = static_cast<double>(i) * d;
        if (!(f >= 0.0)) continue;
        // Past the last point the step repeats it; the placeholder at `end` is never read.
        const long long kr = std::min(static_cast<long long>(f), c);
        const long long k = start + kr;
        const long long k2 = start + std::min(kr + 1, c);
        if (k < start || k < 0 || k >= size || k2 < 0 || k2 >= size) continue;
        const double anteil = f - static_cast<double>(kr);
        // lerp: no overflow between far-apart values of opposite sign
        outX.push_back(std::lerp(x[k], x[k2], anteil));
        outY.push_back(std::lerp(y[k], y[k2], anteil));
    }
}

void SplineKornverteilung(const std::vector<double>& x, const std::vector<double>& y, int start, int end,
                          int schritte, double teiler, std::vector<double>& outX, std::vector<double>& outY)
{
    if (start == end || schritte < 0) return;
    // The outputs grow before the range check, so a failed spline still leaves schritte + 1 zero
    // entries.
    outX.resize(outX.size() + schritte + 1, 0.0);
    outY.resize(outY.size() + schritte + 1, 0.0);
    if (!GueltigerBereich(x, y, start, end)) return;

    const int n = end - start;
    auto px = [&](int m) { return x[start + m]; };
    auto py = [&](int m) { return y[start + m]; };
    std::vector<double> g{px(0)};
    std::vector<double> f{py(0)};
    // Every inner point becomes a knot. Where the piece before it rises with slope below 1, a knot
    // follows a tenth of the next interval later, raised by a thirty-fifth of its rise. Where the
    // piece after the next point is flat, a knot precedes that point the same way. The + 0.001
    // keeps a zero width from dividing by zero. For m = n − 1, px(m + 1) is the placeholder.
    for (int m = 2; m <= n - 1; ++m) {
        const double breite = px(m) - px(m - 1);
        const double anstieg = py(m) - py(m - 1);
        g.push_back(px(m - 1));
        f.push_back(py(m - 1));
        if ((py(m - 1) - py(m - 2)) / (px(m - 1) - px(m - 2) + 0.001) < 1.0) {
            g.push_back(px(m - 1) + breite / 10.0);
            f.push_back(py(m - 1) + anstieg / 35.0);
        }
        if ((py(m + 1) - py(m)) / (px(m + 1) - px(m) + 0.001) < 1.0) {
            g.push_back(px(m) - breite / 10.0);
            f.push_back(py(m) - anstieg / 35.0);
        }
    }
    // The last measured point and the placeholder end the knot list; ExtrapoliereEnde then
    // replaces the placeholder.
    g.push_back(px(n - 1));
    f.push_back(py(n - 1));
    g.push_back(px(n));
    f.push_back(py(n));
    const std::size_t i = g.size() - 1;
    // Fewer than four knots cannot feed the extrapolation from three knots before the last.
    if (i < 3) return;
    ExtrapoliereEnde(g, f, i);
    if (!AlleEndlich(g) || !AlleEndlich(f)) return;

    std::vector<double> momente;
    if (!Momente(g, f, i, 4.0, 12.0, true, momente)) return;

    outX[0] = g[0];
    // The steps run evenly from the first knot to the extrapolated last one.
    for (int j = 1; j <= schritte; ++j) outX[j] = outX[j - 1] + (g[i] - g[0]) / schritte;
    for (int j = 0; j < schritte; ++j) {
        const std::size_t k = static_cast<std::size_t>(Intervall(g, i, outX[j]));
        double wert = SplineWert(g, f, momente, k, outX[j], teiler);
        // A value above the next knot is pulled back to this knot's value, and a value below the
        // previous step is raised to it. The curve therefore never overshoots and never falls.
        if (wert > f[k + 1]) wert = f[k];
        if (j > 0 && outY[j - 1] > wert) wert = outY[j - 1];
        outY[j] = wert;
    }
}

void SplineProctor(const std::vector<double>& x, const std::vector<double>& y, int start, int end, int schritte,
                   double teiler, std::vector<double>& outX, std::vector<double>& outY)
{
    if (schritte < 0) return;
    outX.resize(outX.size() + schritte + 1, 0.0);
    outY.resize(outY.size() + schritte + 1, 0.0);
    const int n = end - start;
    // At least three measured points are needed, so that i = n ≥ 3 for the extrapolation.
    if (n < 3 || !GueltigerBereich(x, y, start, end)) return;

    // The copy includes the placeholder at end, which ExtrapoliereEnde overwrites.
    std::vector<double> g(x.begin() + start, x.begin() + end + 1);
    std::vector<double> f(y.begin() + start, y.begin() + end + 1);
    const std::size_t i = static_cast<std::size_t>(n);
    ExtrapoliereEnde(g, f, i);
    if (!AlleEndlich(g) || !AlleEndlich(f)) return;

    std::vector<double> momente;
    if (!Momente(g, f, i, 2.0, 6.0, false, momente)) return;

    outX[0] = g[0];
    // The steps stop at the last measured knot, g[i − 1]. The extrapolated knot only shapes the
    // moments.
    for (int j = 1; j <= schritte; ++j) outX[j] = outX[j - 1] + (g[i - 1] - g[0]) / schritte;
    for (int j = 0; j < schritte; ++j) {
        const std::size_t k = static_cast<std::size_t>(Intervall(g, i, outX[j]));
        outY[j] = SplineWert(g, f, momente, k, outX[j], teiler);
    }
}

bool ClipWaagrecht(double xMin, double xMax, double yMin, double yMax, double ax, double bx, double y, double& x1,
                   double& x2)
{
    if (!(yMin <= y && y <= yMax)) return false;
    // min and max let a window whose x range runs backwards work the same way.
    x1 = std::clamp(ax, std::min(xMin, xMax), std::max(xMin, xMax));
    x2 = std::clamp(bx, std::min(xMin, xMax), std::max(xMin, xMax));
    // Example: window 0 … 10 with ax = 12 and bx = 15 clamps both ends to 10, giving no length and
    // false.
    return std::isfinite(x1) && std::isfinite(x2) && x1 != x2;
}

bool ClipPunkt(double xMin, double xMax, double yMin, double yMax, double ax, double ay, double bx, double by,
               double& px, double& py)
{
    const bool aInnen = xMin <= ax && ax <= xMax && yMin <= ay && ay <= yMax;
    if (ax == bx) {
        // Vertical: leaves toward B from inside, enters on A's side from outside.
        if (!(xMin <= ax && ax <= xMax) || ay == by) return false;
        // From outside, the entry edge is on A's side: when A is above B the piece enters at yMax.
        const bool oben = aInnen ? by > ay : ay > by;
        px = ax;
        py = oben ? yMax : yMin;
        return true;
    }
    if (ay == by) {
        if (!(yMin <= ay && ay <= yMax)) return false;
        const bool rechts = aInnen ? bx > ax : ax > bx;
        px = rechts ? xMax : xMin;
        py = ay;
        return true;
    }
    // k is the x change per unit of y.
    const double k = (ax - bx) / (ay - by);
    const double kante = aInnen ? (ax < bx ? xMax : xMin) : (ax > bx ? xMax : xMin);
    // The line is first met with the chosen x edge; clamping y switches to a y edge when that one
    // comes first. Example: window 0 … 10, A(5, 5) inside, B(20, 25): k = 0.75, kante = 10 and
    // yKante = 11.67, clamped to 10, so px = 5 + 5 · 0.75 = 8.75.
    const double yKante = std::clamp(ay - (ax - kante) / k, yMin, yMax);
    px = ax + (yKante - ay) * k;
    py = yKante;
    return std::isfinite(px) && std::isfinite(py);
}

namespace {

// Whether the segment A → B meets the closed window at all.
bool TrifftFenster(double xMin, double xMax, double yMin, double yMax, double ax, double ay, double bx, double by)
{
    // Parametric test: each edge narrows the span [t0, t1] of A → B inside the window. An edge
    // parallel to the piece rejects it only when A lies outside that edge.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - xMin, xMax - ax, ay - yMin, yMax - ay};
    for (int e = 0; e < 4; ++e) {
        if (p[e] == 0.0) {
            if (q[e] < 0.0) return false;
            continue;
        }
        const double t = q[e] / p[e];
        if (p[e] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

} // namespace

void ClipKurve(double xMin, double xMax, double yMin, double yMax, const std::vector<double>& x,
               const std::vector<double>& y, int punkte, KURVENSEGMENTE& segmente)
{
    const long long vorhanden = static_cast<long long>(std::min(x.size(), y.size()));
    // The point count is clamped between 0 and the available points.
    const int anzahl = static_cast<int>(std::max(0LL, std::min(vorhanden, static_cast<long long>(punkte))));
    // At most anzahl − 1 segments land from index 1 on, so the arrays have room.
    const std::size_t groesse = static_cast<std::size_t>(anzahl) + 2;
    segmente.x1.assign(groesse, 0.0);
    segmente.y1.assign(groesse, 0.0);
    segmente.x2.assign(groesse, 0.0);
    segmente.y2.assign(groesse, 0.0);
    segmente.n = 0;
    if (anzahl < 2) return;

    // 1 means x within range, 2 means y within range, 3 means inside.
    auto code = [&](double px, double py) {
        return (xMin <= px && px <= xMax ? 1 : 0) + (yMin <= py && py <= yMax ? 2 : 0);
    };
    auto speichere = [&](double x1, double y1, double x2, double y2) {
        ++segmente.n;
        segmente.x1[segmente.n] = x1;
        segmente.y1[segmente.n] = y1;
        segmente.x2[segmente.n] = x2;
        segmente.y2[segmente.n] = y2;
    };
    for (int i = 0; i + 1 < anzahl; ++i) {
        const double ax = x[i], ay = y[i], bx = x[i + 1], by = y[i + 1];
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) continue;
        if (ay == by) continue; // horizontal pieces are never drawn
        const int ca = code(ax, ay);
        const int cb = code(bx, by);
        double cx = 0.0, cy = 0.0, dx = 0.0, dy = 0.0;
        if (ca == 3 && cb == 3) {
            speichere(ax, ay, bx, by);
        } else if (ca == 3) {
            if (ClipPunkt(xMin, xMax, yMin, yMax, ax, ay, bx, by, cx, cy)) speichere(ax, ay, cx, cy);
        } else if (cb == 3) {
            if (ClipPunkt(xMin, xMax, yMin, yMax, ax, ay, bx, by, cx, cy)) speichere(cx, cy, bx, by);
        } else if ((ca == 1 && cb == 2) || (ca == 2 && cb == 1) ||
                   (ca == cb && (ca == 1 || ca == 2) && anzahl == 2)) {
            // Both ends outside: the piece may pass the window by, then there is nothing to draw.
            if (!TrifftFenster(xMin, xMax, yMin, yMax, ax, ay, bx, by)) continue;
            // The entry point C lies on the closed window's edge and so counts as inside; the
            // second call finds the exit D toward B.
            if (ClipPunkt(xMin, xMax, yMin, yMax, ax, ay, bx, by, cx, cy) &&
                ClipPunkt(xMin, xMax, yMin, yMax, cx, cy, bx, by, dx, dy))
                speichere(cx, cy, dx, dy);
        }
    }
}

bool FitParabel(const std::vector<double>& x, const std::vector<double>& y, int start, int end, double& a0,
                double& a1, double& a2)
{
    // Here end is exclusive and no placeholder is read.
    if (start < 0 || end <= start || static_cast<std::size_t>(end) > std::min(x.size(), y.size())) return false;
    std::vector<double> xs(x.begin() + start, x.begin() + end);
    // A value that is not a number has no place in the order the sort needs, and no fit anyway.
    if (!std::all_of(xs.begin(), xs.end(), [](double v) { return std::isfinite(v); })) return false;
    std::sort(xs.begin(), xs.end());
    // Fewer than three distinct x leave the parabola undetermined.
    if (std::unique(xs.begin(), xs.end()) - xs.begin() < 3) return false;

    const double m = end - start;
    double sx = 0, sx2 = 0, sx3 = 0, sx4 = 0, sy = 0, sxy = 0, sx2y = 0;
    for (int i = start; i < end; ++i) {
        const double xi = x[i], yi = y[i], xq = xi * xi;
        sx += xi;
        sx2 += xq;
        sx3 += xq * xi;
        sx4 += xq * xq;
        sy += yi;
        sxy += xi * yi;
        sx2y += xq * yi;
    }
    // Centred sums remove a0, leaving a 2 × 2 system for a2 and a1. Example: (0, 0), (1, 1), (2,
    // 4) give cxx = 2, cxy = 4, cx3 = 4, cx2y = cx4 = 26/3 and det = 4/3, so a2 = 1, a1 = 0 and a0
    // = 0.
    const double cxx = sx2 - sx * sx / m;
    const double cxy = sxy - sx * sy / m;
    const double cx3 = sx3 - sx2 * sx / m;
    const double cx2y = sx2y - sx2 * sy / m;
    const double cx4 = sx4 - sx2 * sx2 / m;
    const double det = cx4 * cxx - cx3 * cx3;
    // Three distinct x give a positive determinant; what is left after cancellation is noise.
    if (!(std::fabs(det) > 1e-10 * std::fabs(cx4 * cxx))) return false;
    const double b2 = (cx2y * cxx - cxy * cx3) / det;
    const double b1 = (cxy - b2 * cx3) / cxx;
    const double b0 = (sy - b1 * sx - b2 * sx2) / m;
    if (!std::isfinite(b0) || !std::isfinite(b1) || !std::isfinite(b2)) return false;
    a0 = b0;
    a1 = b1;
    a2 = b2;
    return true;
}
