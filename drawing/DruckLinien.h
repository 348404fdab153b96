// Lines in device units, for the results summary.
#pragma once

class CDC;

void DrawHorizontalLine(CDC* dc, int x1, int y, int x2);
void DrawVerticalLine(CDC* dc, int x, int y1, int y2);
void DrawDeviceLine(CDC* dc, int x1, int y1, int x2, int y2);
