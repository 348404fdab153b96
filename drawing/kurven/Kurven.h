// Curve numerics of the diagrams: grain-size curves read from '@' lists and smoothed by a damped
// spline that never falls and never overshoots, Proctor curves smoothed by a cubic spline,
// least-squares parabolas, and the cutting of polylines to a plot window. Functions on arrays of
// doubles; nothing here draws.
//
// Grain-size x values are decimal logarithms of sizes in millimetres; y values are passing
// percentages. A curve built from points start … end reads start … end − 1 and treats the point
// at index end as a placeholder, so callers append a spare point after the last measured one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CDruckDaten;

// One measured curve: the measured points (followed by the spare points that ParseSiebliste
// appends), the computed curve that DrawKurve fills, the number of measured points and the first
// and last measured x.
struct KURVENDATEN {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> kurveX;
    std::vector<double> kurveY;
    int anzahl = 0;
    double ersterX = 0.0;
    double letzterX = 0.0;

    // Fills the measured points from a list of sieve sizes and one of passing percentages ('@'
    // separated); with `ursprung` an origin point leads the curve. A size that is not a positive
    // finite number, a value that is not finite, and a size not above the last kept one drop out.
    void ParseSiebliste(std::string_view groessen, std::string_view werte, bool ursprung);
};

// The segments of a polyline cut to a window: stored at indices 1 … n (index 0 unused).
struct KURVENSEGMENTE {
    std::vector<double> x1;
    std::vector<double> y1;
    std::vector<double> x2;
    std::vector<double> y2;
    int n = 0;
};

// Sub-values of field 10 in reverse order, each followed by "@", and those of field 12 at the same
// positions.
void GetReversedSubLists(const CDruckDaten& daten, std::string& text1, std::string& text2);

// The points start … end − 1 resampled by index into `schritte` equal steps (s + 1 points appended;
// the last step repeats point end − 1, one step spans the whole curve).
void ResampleKurve(const std::vector<double>& x, const std::vector<double>& y, int start, int end, int schritte,
                   std::vector<double>& outX, std::vector<double>& outY);
// Damped monotone cubic spline of a grain-size curve (the callers pass the divisor 15). Both splines
// append s + 1 points and leave them zero when there are too few knots or the knots repeat an x.
void SplineKornverteilung(const std::vector<double>& x, const std::vector<double>& y, int start, int end,
                          int schritte, double teiler, std::vector<double>& outX, std::vector<double>& outY);
// Cubic spline of a Proctor curve (the caller passes the divisor 6).
void SplineProctor(const std::vector<double>& x, const std::vector<double>& y, int start, int end, int schritte,
                   double teiler, std::vector<double>& outX, std::vector<double>& outY);

// Cuts the polyline of the first `punkte` points to the window. Horizontal pieces and pieces with a
// non-finite end give no segment; a piece with both ends outside gives one only when it crosses.
void ClipKurve(double xMin, double xMax, double yMin, double yMax, const std::vector<double>& x,
               const std::vector<double>& y, int punkte, KURVENSEGMENTE& segmente);
// A level piece (both ends at height y) cut to the window's x range, whichever way the range runs:
// false when y lies outside the y range or the cut piece has no length or is not finite. ClipKurve
// leaves such pieces out; curves that join their points draw them with this.
bool ClipWaagrecht(double xMin, double xMax, double yMin, double yMax, double ax, double bx, double y, double& x1,
                   double& x2);
// The point where the segment A → B meets the window's edge; false when a vertical or horizontal
// line misses the window or the point is not finite.
bool ClipPunkt(double xMin, double xMax, double yMin, double yMax, double ax, double ay, double bx, double by,
               double& px, double& py);

// Least-squares parabola y = a0 + a1·x + a2·x² through the points start … end − 1; false (and
// nothing to draw) when there is no fit.
bool FitParabel(const std::vector<double>& x, const std::vector<double>& y, int start, int end, double& a0,
                double& a1, double& a2);
