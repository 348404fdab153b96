// Sheet functions of the older sheet numbering (codes 3 and 4). No test type produces these codes
// any more; a page with either shows its frame and header block only.
#include "sheets/ProtokollBlatt.h"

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
