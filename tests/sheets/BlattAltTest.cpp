#include "sheets/ProtokollBlatt.h"

#include "drawing/diagramme/Kornverteilung.h"
#include "drawing/diagramme/Proctor.h"
#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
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

// Codes 24 and 25 of the older numbering: below the page frame a 30 by 20 frame from row 6 in the
// pen the frame left selected, then the diagram of sheet block 2 in the plot from (3, 7) to
// (29, 23); no title. The diagram's calls are those of the diagram drawn on its own.
class AltDiagramm : public BlattTest {
protected:
    static constexpr const char* kKorn =
        "0,001@200|0@10@20@30@40@50@60@70@80@90@100|(0,063@0,125@0,25@0,5@1@2@4)|(8,5@19,0@41,0@68,5@86,0@96,5@100,0)"
        "|||||0|(0@@)";
    static constexpr const char* kProctor =
        "0,06@0,08@0,10@0,12@0,14|1,80@1,85@1,90@1,95@2,00|0,08@0,10@0,12@0,13|1,86@1,93@1,91@1,87|||0,10@0,12@0,14|"
        "1,98@1,92@1,86";

    // What a call leaves on paper, without the state it was drawn in.
    static std::vector<std::tuple<RecordingDc::Kind, std::vector<CPoint>, std::string>> Spur(
        const std::vector<RecordingDc::Call>& calls, std::size_t ab)
    {
        std::vector<std::tuple<RecordingDc::Kind, std::vector<CPoint>, std::string>> spur;
        for (std::size_t i = ab; i < calls.size(); ++i) spur.emplace_back(calls[i].kind, calls[i].points, calls[i].text);
        return spur;
    }
};

TEST_F(AltDiagramm, CodesTwentyFourAndTwentyFiveFrameTheDiagramOfBlockTwoWithoutTitle)
{
    ZeichneBlatt(5, {"|", "1@2", kKorn}, "Titel");
    const std::vector<RecordingDc::Call> rahmen = dc.Calls();
    const CRect plot{Device(3, 7).x, Device(3, 7).y, Device(29, 23).x, Device(29, 23).y};

    const struct {
        int code;
        const char* block2;
    } faelle[] = {{24, kKorn}, {25, kProctor}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.code);
        ZeichneBlatt(f.code, {"|", "1@2", f.block2}, "Titel");
        const std::vector<RecordingDc::Call>& calls = dc.Calls();
        ASSERT_GT(calls.size(), rahmen.size() + 5);
        EXPECT_EQ(Spur(std::vector<RecordingDc::Call>(calls.begin(), calls.begin() + rahmen.size()), 0), Spur(rahmen, 0));

        // The frame: a move and four lines around (0, 6)-(30, 26), in the frame's last pen.
        const std::vector<CPoint> ecken = {Device(0, 6), Device(0, 26), Device(30, 26), Device(30, 6), Device(0, 6)};
        for (std::size_t k = 0; k < ecken.size(); ++k) {
            const RecordingDc::Call& c = calls[rahmen.size() + k];
            EXPECT_EQ(c.kind, k == 0 ? RecordingDc::Kind::MoveTo : RecordingDc::Kind::LineTo);
            EXPECT_EQ(c.points.back(), ecken[k]);
            EXPECT_EQ(c.pen.GetLogPen(), rahmen.back().pen.GetLogPen());
        }
        EXPECT_EQ(TextAt(dc, Platz::LinksUnten, 0, 0.4, 0, 16), std::nullopt);

        RecordingDc allein;
        if (f.code == 24) {
            DrawKornverteilungDiagramm(&allein, plot, f.block2, blatt->texte, blatt->Pen(Stift::Schwarz20),
                                       blatt->Pen(Stift::SchwarzPunktiert1), blatt->Font(Schrift::Tahoma300),
                                       blatt->Font(Schrift::Tahoma300Gedreht), false);
        } else {
            DrawProctorDiagramm(&allein, plot, f.block2, blatt->texte, blatt->Pen(Stift::Schwarz20), RGB(0, 0, 0),
                                blatt->Pen(Stift::SchwarzPunktiert1), blatt->Font(Schrift::Tahoma300),
                                blatt->Font(Schrift::Tahoma300Gedreht), false);
        }
        EXPECT_EQ(Spur(calls, rahmen.size() + ecken.size()), Spur(allein.Calls(), 0));
    }
}

TEST_F(AltDiagramm, DiagramFrameAtTheRightOfThePage)
{
    ZeichneBlatt(5, {"|", "", ""}, "Titel");
    const std::size_t vorher = dc.Lines().size();
    blatt->DrawAltDiagrammRahmen(&dc, kSeite, "", "", "");
    EXPECT_EQ(dc.Lines().size(), vorher + 4);
    for (const auto& [x1, y1, x2, y2] : {std::array{15.0, 0.0, 15.0, 50.0}, std::array{15.0, 50.0, 30.0, 50.0},
                                         std::array{30.0, 50.0, 30.0, 0.0}, std::array{30.0, 0.0, 15.0, 0.0}})
        EXPECT_EQ(LinesBetween(dc, x1, y1, x2, y2, 0, 6).size(), 1u) << x1 << "," << y1 << " " << x2 << "," << y2;
}

} // namespace
