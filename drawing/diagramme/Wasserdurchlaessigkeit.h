// The permeability diagram: the coefficient of permeability of every reading (logarithmic,
// vertical) against the reading's number or its time (linear, horizontal). Scale values and
// points come from the diagram string: field 0 the x scale values, field 1 the y scale values
// (the first and the last of each are the axis ends), fields 2 and 3 the points' x and y, field 4
// "1" for the time axis. Each point gets a diagonal cross; no line joins them. Positions are
// device units (0.01 mm, y upwards); the plot's top is the larger y.
#pragma once

#include "platform/gdi/Gdi.h"

#include <string>

class CDC;
class CBlattTexte;

// Frame, axis titles, scales, grid and markers in the plot rectangle. A string with fewer than two
// values on either scale draws nothing. An axis whose ends cannot carry a scale (equal ends,
// numbers that are not finite, or an end not above 0 on the logarithmic axis) keeps its frame and
// title but gets no ticks, labels or grid lines, and then no point gets a marker; a single scale
// value that has no place on its axis gets no tick, label or grid line. The frame pen and the label
// font stay selected.
void DrawWasserdurchlaessigkeitDiagramm(CDC* dc, const CRect& plot, const std::string& daten, const CBlattTexte& texte,
                                        const CPen& rahmenStift, const CPen& rasterStift, const CFont& schrift,
                                        const CFont& senkrechtSchrift);
