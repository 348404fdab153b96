// The Proctor diagram: dry density (vertical) against water content (horizontal). A framed plot
// window with ticks, a dotted grid, tick labels and two axis titles; the test points as crosses
// and the Proctor curve through them, a second point set as smaller crosses and a second curve
// through its own points. Every value comes from the diagram string; positions are device units
// (0.01 mm, y upwards), so the plot's top is the larger y.
//
// Diagram string fields: 0 water-content ticks, 1 density ticks (first at the lower edge), 2 and
// 3 the test points, 4 and 5 the second point set (read with the test points' count), 6 and 7 the
// points of the second curve.
#pragma once

#include "drawing/kurven/KurvenZeichnen.h"
#include "platform/gdi/Gdi.h"

#include <string>

class CDC;
class CBlattTexte;

// Axes, then the points and curves with diagonal crosses. Unusable axes draw nothing.
void DrawProctorDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                         const CPen& rahmenStift, COLORREF markerFarbe, const CPen& rasterStift, const CFont& schrift,
                         const CFont& hochSchrift, bool roheBeschriftung);
// Fills the axis record and draws frame, ticks, grid, labels and titles. False, with nothing
// drawn, for an empty string or an axis that has no usable scale. Unless `roheBeschriftung` is
// set, the water-content labels are shown as shares (in percent on request).
bool DrawProctorAchsen(CDC* dc, const CRect& rect, const std::string& daten, const CBlattTexte& texte,
                       const CPen& rahmenStift, const CPen& rasterStift, const CFont& schrift, const CFont& hochSchrift,
                       bool roheBeschriftung, ACHSENDATEN& achsen);
// The points and curves of one diagram string on axes that DrawProctorAchsen set up; the point
// counts come from the record (punkte, punkte2), so a further string on the same axes sets them
// first. A record without a usable scale draws nothing.
void DrawProctorKurve(CDC* dc, const CRect& rect, const CPen& kurvenStift, COLORREF markerFarbe, int markerTyp,
                      const std::string& daten, const ACHSENDATEN& achsen);
