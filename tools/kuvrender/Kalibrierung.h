// The calibration page of kuvrender: what the sheets draw with (page grid, placement codes,
// decimal alignment, caption mark-up, the rotated font, pens, shapes, the logo), on one A4 page,
// so that a device context can be checked by eye against the grid.
#pragma once

class CDC;
class CDib;

void DrawKalibrierung(CDC* dc, CDib& logo);
