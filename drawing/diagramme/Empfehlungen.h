// The diagrams of the two recommendation sheets: the binder quantity and the soil replacement
// thickness. Positions are device units (0.01 mm, y upwards), so a plot's top is the larger y.
// Unless `roheBeschriftung` is set, the horizontal tick texts are shown as shares.
#pragma once

#include "platform/gdi/Gdi.h"

#include <string>

class CDC;
class CBlattTexte;

void DrawBindemittelDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                             const CPen& kurvenStift, const CPen& punktStift, const CFont& schrift,
                             const CFont& hochSchrift, bool roheBeschriftung);
void DrawBodenaustauschDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                                const CPen& kurvenStift, const CPen& punktStift, const CFont& schrift,
                                const CFont& hochSchrift, bool roheBeschriftung);
