// The grain-size distribution diagram: passing percentage (linear, vertical) against sieve size in
// millimetres (logarithmic, horizontal). The standard layout carries the band of soil fraction
// names, twelve fixed sieve sizes as ticks and grid lines at the fraction boundaries; a switch in
// the data selects a plain layout whose ticks come from the data. Curves with point markers,
// triangle marks, range bars at 15 % passing and the sedimentation curve come from the diagram
// string. Positions are device units (0.01 mm, y upwards); the plot's top is the larger y.
#pragma once

#include "drawing/kurven/KurvenZeichnen.h"
#include "platform/gdi/Gdi.h"

#include <string>

class CDC;
class CBlattTexte;

// The whole diagram: grid, band and labels, then the marks and curves of the string.
void DrawKornverteilungDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                                const CPen& kurvenStift, const CPen& rasterStift, const CFont& schrift,
                                const CFont& hochSchrift, bool hervorgehoben);
// Everything but the curves; fills the axis record and lowers the plot rectangle below the band.
void DrawKornverteilungRaster(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                              const CPen& kurvenStift, const CPen& rasterStift, const CFont& schrift,
                              const CFont& hochSchrift, ACHSENDATEN& achsen, CRect& plot);
// The marks and curves of one diagram string on axes that DrawKornverteilungRaster set up; marker
// type -1 gives each curve its index as marker type. Axes without a usable scale draw nothing.
void DrawKornverteilungKurven(CDC* dc, CRect& plot, const CPen& kurvenStift, COLORREF markerFarbe,
                              COLORREF dreieckFarbe, const std::string& daten, int markerTyp, ACHSENDATEN& achsen);
// A filled triangle at (x, y), pointing down with `nachUnten`; the previous pen and brush stay.
void DrawDreieck(CDC* dc, COLORREF farbe, double x, double y, bool nachUnten);
