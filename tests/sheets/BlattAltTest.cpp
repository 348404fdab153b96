#include "sheets/ProtokollBlatt.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Codes 3 and 4 of the older numbering: the page of an unassigned code, with the caption fonts of
// the grid set up for a body that draws nothing.
TEST(AltBlatt, CodesThreeAndFourPrintFrameAndHeaderBlockOnly)
{
    const DATENBLOECKE bloecke{"|Bereich 1@km 1+200", "1@2|3", "x|y"};
    const KOPFTEXT kopf{"Ortsumgehung", "Bemerkung", "Landkreis", "AB"};
    auto seite = [&](int code, CProtokollBlatt& blatt) {
        RecordingDc dc;
        blatt.Init(nullptr);
        blatt.DrawBlatt(&dc, CRect{0, 0, 21000, -29700}, code, bloecke, kopf, "a|b|c|d|0", "Titel");
        return std::make_pair(dc.Texts(), dc.Lines().size());
    };
    CProtokollBlatt unbelegt;
    const auto fuenf = seite(5, unbelegt);
    for (int code : {3, 4}) {
        SCOPED_TRACE(code);
        CProtokollBlatt blatt;
        EXPECT_EQ(seite(code, blatt), fuenf);
        EXPECT_EQ(blatt.raster.GetFormel().normalFont, &blatt.fonts[0]);
        EXPECT_EQ(blatt.raster.GetFormel().symbolFont, &blatt.fonts[8]);
        EXPECT_EQ(blatt.raster.GetFormel().rise, 50);
        EXPECT_EQ(blatt.raster.GetFormel().drop, 50);
    }
    EXPECT_EQ(unbelegt.raster.GetFormel().normalFont, nullptr);
}

} // namespace
