// The four diagrams of the consistency limits sheet, all drawn from one diagram string: the
// liquid-limit diagram (water content against blow count, logarithmic), the plastic-limit scale,
// the consistency-index scale and the plasticity chart. Positions are device units (0.01 mm, y
// upwards), so a plot's top is the larger y. Unless `roheWerte` is set, shares and their unit
// "[-]" are shown as the print options ask (in percent on request).
#pragma once

#include "platform/gdi/Gdi.h"

#include <string>

class CDC;
class CBlattTexte;

void DrawFliessgrenzeDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                              const CPen& kurvenStift, const CPen& punktStift, const CFont& schrift,
                              const CFont& hochSchrift, bool roheWerte);
void DrawAusrollgrenzeDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                               const CPen& kurvenStift, const CPen& punktStift, const CFont& schrift,
                               const CFont& hochSchrift, bool roheWerte);
void DrawKonsistenzzahlDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                                const CPen& kurvenStift, const CPen& punktStift, const CFont& schrift,
                                const CFont& hochSchrift, bool roheWerte);
void DrawPlastizitaetDiagramm(CDC* dc, CRect rect, const std::string& daten, const CBlattTexte& texte,
                              const CPen& kurvenStift, const CPen& punktStift, const CFont& schrift,
                              const CFont& hochSchrift, bool roheWerte);
