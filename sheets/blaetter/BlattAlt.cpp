// Sheet functions of the older sheet numbering. No test type produces these codes any more: codes
// 3 and 4 show the frame and header block only, codes 24 and 25 a framed diagram of sheet block 2
// without title, labels or values. The diagram frames are drawn in the pen the page frame left
// selected.
#include "sheets/ProtokollBlatt.h"

#include "drawing/diagramme/Kornverteilung.h"
#include "drawing/diagramme/Proctor.h"

namespace {

// Grid row of the diagram block, below the header block of the older frame.
constexpr double kAltDiagrammY = 6;

} // namespace

void CProtokollBlatt::DrawAltBlatt3(CDC* /*dc*/, const CRect& /*rect*/, const std::string& /*b1*/,
                                    const std::string& /*b2*/, const std::string& /*titel*/)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
}

void CProtokollBlatt::DrawAltBlatt4(CDC* /*dc*/, const CRect& /*rect*/, const std::string& /*b1*/,
                                    const std::string& /*b2*/, const std::string& /*titel*/)
{
    raster.SetFonts(&fonts[Schrift::Tahoma300], &fonts[Schrift::Symbol335], 50);
}

void CProtokollBlatt::DrawKornverteilungAltBlatt(CDC* dc, const CRect& /*rect*/, const std::string& /*b1*/,
                                                 const std::string& b2, const std::string& /*titel*/)
{
    raster.SetOrigin(0, kAltDiagrammY);
    const CRect plot{raster.GetDeviceX(3), raster.GetDeviceY(1), raster.GetDeviceX(29), raster.GetDeviceY(17)};
    raster.DrawRect(0, 0, 30, 20);
    DrawKornverteilungDiagramm(dc, plot, b2, texte, pens[Stift::Schwarz20], pens[Stift::SchwarzPunktiert1],
                               fonts[Schrift::Tahoma300], fonts[Schrift::Tahoma300Gedreht], false);
}

void CProtokollBlatt::DrawProctorAltBlatt(CDC* dc, const CRect& /*rect*/, const std::string& /*b1*/,
                                          const std::string& b2, const std::string& /*titel*/)
{
    raster.SetOrigin(0, kAltDiagrammY);
    const CRect plot{raster.GetDeviceX(3), raster.GetDeviceY(1), raster.GetDeviceX(29), raster.GetDeviceY(17)};
    raster.DrawRect(0, 0, 30, 20);
    DrawProctorDiagramm(dc, plot, b2, texte, pens[Stift::Schwarz20], RGB(0, 0, 0), pens[Stift::SchwarzPunktiert1],
                        fonts[Schrift::Tahoma300], fonts[Schrift::Tahoma300Gedreht], false);
}

// A frame for a diagram at the right of the page; nothing calls it.
void CProtokollBlatt::DrawAltDiagrammRahmen(CDC* /*dc*/, const CRect& /*rect*/, const std::string& /*b1*/,
                                            const std::string& /*b2*/, const std::string& /*titel*/)
{
    raster.SetOrigin(0, kAltDiagrammY);
    raster.DrawRect(15, 0, 30, 50);
}
