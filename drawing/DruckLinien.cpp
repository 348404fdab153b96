/*
 * Draws straight lines in device units: move to the first point, then draw to the second, leaving
 * the current position there.
 */
#include "drawing/DruckLinien.h"

#include "platform/gdi/Dc.h"

void DrawHorizontalLine(CDC* dc, int x1, int y, int x2)
{
    dc->MoveTo(x1, y);
    dc->LineTo(x2, y);
}

void DrawVerticalLine(CDC* dc, int x, int y1, int y2)
{
    dc->MoveTo(x, y1);
    dc->LineTo(x, y2);
}

void DrawDeviceLine(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}
