// The static plate load diagram: normal stress along the upper edge, settlement growing downwards.
// The points of the first loading, the unloading and the second loading as crosses, a fitted
// parabola through the first loading (with the origin) and one through the second loading, and the
// unloading as a dotted polyline. Positions are device units (0.01 mm, y upwards), so the plot's
// top is the larger y.
//
// Diagram string fields: 0 stress ticks (first at the left edge), 1 settlement ticks (first at the
// upper edge), 2 and 3 the first loading, 4 and 5 the unloading, 6 and 7 the second loading.
#pragma once

#include "platform/gdi/Gdi.h"

#include <string>

class CDC;
class CBlattTexte;

// Frame, ticks, labels and titles, then, when the first loading has enough points, the points and
// curves. An axis of fewer than two values gets no ticks or labels; unless both axes have two
// finite, different end values no point or curve is drawn. A parabola is drawn only where the
// points allow a fit.
void DrawPlattendruckDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                              const CPen& kurvenStift, const CPen& punktStift, const CFont& schrift,
                              const CFont& hochSchrift);
// Whether curve 0 (first loading, at least 3 values), 1 (unloading, at least 2) or 2 (second
// loading, at least 3) has enough points; true for any other number.
bool HatKurvenpunkte(const std::string& daten, int kurve);
