#include "sheets/ProtokollBlatt.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace blatttest;

// Codes 3 and 4 of the older numbering: the page of an unassigned code, with the caption fonts of
// the grid set up for a body that draws nothing.
class AltBlatt : public BlattTest {
protected:
    std::pair<std::vector<std::string>, std::size_t> Seite(int code)
    {
        ZeichneBlatt(code, {"|Bereich 1@km 1+200", "1@2|3", "x|y"}, "Titel", nullptr,
                     KOPFTEXT{"Ortsumgehung", "Bemerkung", "Landkreis", "AB"}, "a|b|c|d|0");
        return {dc.Texts(), dc.Lines().size()};
    }
};

TEST_F(AltBlatt, CodesThreeAndFourPrintFrameAndHeaderBlockOnly)
{
    const auto fuenf = Seite(5);
    EXPECT_EQ(blatt->raster.GetFormel().normalFont, nullptr);
    for (int code : {3, 4}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Seite(code), fuenf);
        const CFormelText& formel = blatt->raster.GetFormel();
        EXPECT_EQ(formel.normalFont, &blatt->Font(Schrift::Tahoma300));
        EXPECT_EQ(formel.symbolFont, &blatt->Font(Schrift::Symbol335));
        EXPECT_EQ(formel.rise, 50);
        EXPECT_EQ(formel.drop, 50);
    }
}

} // namespace
