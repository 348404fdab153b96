// Drawing of measured curves and point markers in a diagram's own plot rectangle, in device
// units of the printer mapping (0.01 mm, y growing upwards, so a plot's top lies above its
// bottom).
//
// A value (x, y) maps to the device point (trunc(left + (x − xMin) · xFaktor),
// trunc(bottom − (y − yMin) · yFaktor)): yMin lies on the lower edge, yMax on the upper one.
// Every device coordinate is checked before it is drawn: a primitive with a coordinate that is
// not a number or lies far off any page is left out, so damaged values never reach the device.
#pragma once

#include "drawing/kurven/Kurven.h"
#include "platform/gdi/Gdi.h"

#include <optional>
#include <string>

class CDC;

// The axis record of a diagram, filled by InitAchsen from a diagram string whose field 0 holds the
// x tick values, field 1 the y tick values, field 2 the x values of the first point set and field
// 6 those of a second curve.
struct ACHSENDATEN {
    int schritte = 0;     // curve steps
    double xMin = 0.0;    // first x tick value
    double xMax = 0.0;    // last x tick value
    double yMin = 0.0;    // first y tick value
    double yMax = 0.0;    // last y tick value
    double xFaktor = 0.0; // device units per x unit
    double yFaktor = 0.0; // device units per y unit (negative: top lies above bottom)
    int xIntervalle = 0;  // x tick values minus 1
    int yIntervalle = 0;  // y tick values minus 1
    int punkte = 0;       // values of field 2
    int punkte2 = 0;      // values of field 6
    int markergroesse = 0; // half-size of the markers DrawKurve draws; set by the calling diagram

    // Computes the curve from the measured points 0 … anzahl (a resampled polyline with
    // `interpolieren`, else the damped grain-size spline), cuts it to the window and draws it with
    // the current pen, then a marker at every measured point inside the window, 15 units right of
    // and below it. Segments starting right of `xGrenzeOben` end the curve, those starting left of
    // `xGrenzeUnten` are left out, and a piece never falls below the end of the last falling one.
    // Flat pieces (neighbours of equal y) are cut to the x range and drawn too. Appends to
    // kurveX / kurveY, so each curve is drawn once.
    void DrawKurve(CDC* dc, int markerTyp, COLORREF markerFarbe, KURVENDATEN& kurve, int links, int unten,
                   double xGrenzeOben, double xGrenzeUnten, bool interpolieren) const;

    // The device point of a value; nothing when it is not a number or lies far off any page.
    std::optional<CPoint> GetDevicePoint(int links, int unten, double x, double y) const;
};

// Fills the axis record from the diagram string and the plot rectangle (left, top, right, bottom
// in device units). An empty string returns false and changes nothing. Otherwise the interval and
// point counts are set; the steps (320), ends and factors only when both axes are usable: at least
// two values, finite ends and a first value that differs from the last. Returns whether they are.
bool InitAchsen(const CRect& plot, const std::string& diagramm, ACHSENDATEN& achsen);

// The one conversion of a computed device coordinate: truncated toward zero; nothing when it is
// not a number or lies far off any page, so damaged values never reach the device.
std::optional<int> GeraetKoordinate(double v);
// A line from (x1, y1) to (x2, y2) with the current pen.
void DrawLinie(CDC* dc, int x1, int y1, int x2, int y2);

// Marker types of DrawMarker.
namespace Marker {
enum Typ : int {
    Kreis = 0,           // circle
    Kreuz = 1,           // diagonal cross (pen only)
    Quadrat = 2,         // square
    KreisGefuellt = 3,   // circle filled in the colour
    Dreieck = 4,         // triangle pointing up
    QuadratGefuellt = 5, // square filled in the colour, no outline
};
} // namespace Marker

// One marker centred on (x, y) with half-size s. Outlines use the current pen and the shapes the
// current brush; the filled types fill in the colour and leave the caller's brush selected. Other
// types draw nothing.
void DrawMarker(CDC* dc, int typ, COLORREF farbe, int x, int y, int s);
// A marker at each end and a line between them with the current pen.
void DrawMarkerLine(CDC* dc, int typ, COLORREF farbe, int x1, int y1, int x2, int y2, int s);
// The outline of a plot window, clockwise from its top left corner, with the current pen.
void DrawPlotRahmen(CDC* dc, const CRect& plot);

// Drawing hooks that draw nothing: the permeability diagram calls the one with a device context.
void DrawLeer();
void DrawLeer(CDC* dc);
