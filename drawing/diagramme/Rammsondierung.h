// The dynamic probing diagram: one horizontal bar per 0.1 m of penetration, the depth growing
// downwards from the upper edge and the blow count growing to the right along the upper edge.
// Positions are device units (0.01 mm, y upwards), so the plot's top is the larger y.
//
// Diagram string fields: 0 blow-count ticks (the left edge stands for 0 blows), 1 depth labels (one
// per row, every second printed), 2 blow counts per row, 3 read with field 2 and not drawn.
//
// A count beyond the last tick is a full bar; no bar leaves the plot to the left or right, and a
// count that is not a number has none. Without two ticks of finite, different ends the frame,
// titles and depth axis are drawn but no blow-count ticks, grid lines or bars. Both leave the
// curve pen selected.
#pragma once

#include "platform/gdi/Gdi.h"

#include <string>

class CDC;
class CBlattTexte;

// The plot holds 90 rows (9 m): the row height is a ninetieth of the plot; further rows are left
// out.
void DrawRammsondierungDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                                const CPen& kurvenStift, const CPen& rasterStift, const CFont& schrift,
                                const CFont& hochSchrift);
// The same with a fixed row height of 2.79 mm and at most 30 rows (3 m); nothing calls it.
void DrawRammsondierungDiagramm2(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                                 const CPen& kurvenStift, const CPen& rasterStift, const CFont& schrift,
                                 const CFont& hochSchrift);
