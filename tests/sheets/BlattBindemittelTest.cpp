#include "sheets/ProtokollBlatt.h"

#include "drawing/diagramme/Empfehlungen.h"
#include "tests/sheets/BlattTestHilfe.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace blatttest;

// Block origins of the sheet: input values, diagram, recommendation.
constexpr double kEingabeY = 18, kDiagrammY = 22, kEmpfehlungY = 59;

const LOGPEN kPen1{PS_SOLID, 20, 0};

// Sheet block 1 with every printed field; each value is distinct, so a value in the wrong place
// shows.
std::string Block1()
{
    return Block({"K17-24", "1,874", "0,131", "2,68", "0,194", "12", "Mischbinder 70/30", "3,0", "52", "6,3"});
}

// A diagram string with a steep first line and a second one.
const std::string kDiagramm = "||150|60";

class Bindemittel : public BlattTest {
protected:
    void Zeichne(const std::string& b1 = Block1(), const std::string& b2 = kDiagramm, int code = 10091)
    {
        ZeichneBlatt(code, {"|", b1, b2}, kTitel);
    }

    static constexpr const char* kTitel = "Empfehlung für die Bindemittelmenge";
};

TEST_F(Bindemittel, InputValuesWithAndWithoutTheProctorTest)
{
    // With the protocol numbers the reference Proctor test heads the left column, which then
    // starts one row lower; the right column stays.
    const struct {
        bool nummer;
        double a;
        std::optional<std::string> proctor, proctorDoppelpunkt, proctorWert;
    } faelle[] = {
        {true, 1, "Werte lt. Proctorversuch", ":", "K17-24"},
        {false, 0, "Proctordichte", ":", std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nummer);
        protokollnrDrucken = f.nummer;
        Zeichne();
        PruefeTitel(dc, kTitel);
        PruefeTexte(dc, 0, kEingabeY,
                    {{3, 0, 0, f.proctor}, {6, 5, 0, f.proctorDoppelpunkt}, {3, 5, 0, f.proctorWert}});
        // Left column from row a on: label, colon, value ending at 7, unit from there.
        PruefeMesswert(dc, 0, kEingabeY, 0, 5, 7, f.a, "Proctordichte", "1,874", "g/cm³");
        PruefeMesswert(dc, 0, kEingabeY, 0, 5, 7, f.a + 1, "wopt", "0,131", "");
        PruefeMesswert(dc, 0, kEingabeY, 0, 5, 7, f.a + 2, "Korndichte", "2,68", "g/cm³");
        // Right column.
        PruefeMesswert(dc, 0, kEingabeY, 23, 26, 28, 0, "wnat", "0,194", "");
        PruefeMesswert(dc, 0, kEingabeY, 23, 26, 28, 1, "Außentemp.", "12", "°C");
        // Nothing stands below the left column.
        PruefeTexte(dc, 0, kEingabeY, {{3, 0, f.a + 3, std::nullopt}, {9, 7, f.a + 3, std::nullopt}});
        if (!f.nummer) {
            EXPECT_FALSE(HasText(dc, "K17-24"));
        }
    }
}

TEST_F(Bindemittel, RecommendationLines)
{
    Zeichne();
    PruefeTexte(dc, 0, kEmpfehlungY,
                {{3, 0, 0, "Bindemittel"},
                 {6, 5, 0, ":"},
                 {3, 5.5, 0, "Mischbinder 70/30"},
                 {3, 0, 1, "Bindemittelzugabe"},
                 {6, 5, 1, ":"},
                 {9, 7, 1, "3,0"},
                 {3, 7, 1, "%"},
                 {3, 0, 2, "Bindemittelzugabe"},
                 {6, 5, 2, ":"},
                 {9, 7, 2, "52"},
                 {3, 7, 2, "Kg/m³"},
                 {3, 0, 3, "Wasserzugabe"},
                 {6, 5, 3, ":"},
                 {9, 7, 3, "6,3"},
                 {3, 7, 3, "L/m³"}});
    // The binder is not a value with a unit: nothing ends at 7 on its row.
    PruefeTexte(dc, 0, kEmpfehlungY, {{9, 7, 0, std::nullopt}, {3, 5, 0, std::nullopt}});
}

TEST_F(Bindemittel, TextsInTheSheetFonts)
{
    protokollnrDrucken = true;
    Zeichne();
    for (const char* text : {"Werte lt. Proctorversuch", "K17-24", "Proctordichte", "1,874", "g/cm³", "wnat", "°C",
                             "Mischbinder 70/30", "Wasserzugabe", "Kg/m³", "L/m³"}) {
        ASSERT_NE(dc.FindText(text), nullptr) << text;
        EXPECT_TRUE(SameFont(dc.FindText(text)->logFont, "Tahoma", 300, 400)) << text;
    }
}

TEST_F(Bindemittel, WaterContentsFollowTheShareOptionTheBinderPercentDoesNot)
{
    const struct {
        bool prozent;
        const char *wopt, *wnat, *einheit;
    } faelle[] = {
        {false, "0,131", "0,194", ""},
        {true, "13.1", "19.4", " %"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.prozent);
        anteilAlsProzent = f.prozent;
        Zeichne();
        PruefeTexte(dc, 0, kEingabeY,
                    {{9, 7, 1, f.wopt}, {3, 7, 1, f.einheit}, {9, 28, 0, f.wnat}, {3, 28, 0, f.einheit}});
        // Densities, temperature and the additions are printed as stored.
        PruefeTexte(dc, 0, kEingabeY, {{9, 7, 0, "1,874"}, {9, 7, 2, "2,68"}, {9, 28, 1, "12"}});
        PruefeTexte(dc, 0, kEmpfehlungY, {{9, 7, 1, "3,0"}, {3, 7, 1, "%"}, {9, 7, 2, "52"}});
    }
}

TEST_F(Bindemittel, EmptyFieldsLeaveTheirPlacesEmpty)
{
    Zeichne(Block({}));
    PruefeTexte(dc, 0, kEingabeY, {{9, 7, 0, ""}, {3, 7, 0, "g/cm³"}, {9, 28, 1, ""}, {3, 28, 1, "°C"}});
    PruefeTexte(dc, 0, kEmpfehlungY, {{3, 5.5, 0, ""}, {9, 7, 1, ""}, {3, 7, 1, "%"}});
}

TEST_F(Bindemittel, DiagramFrameAndPlotWindow)
{
    Zeichne();
    PruefeRechteck(dc, 0, 0, 30, 35, 0, kDiagrammY, kPen1);

    // The plot window's outline, drawn by the diagram in the curve pen: columns 3 to 29, rows 24
    // to 54 of the page.
    PruefeRechteck(dc, 3, 24, 29, 54, 0, 0, kPen1);
}

TEST_F(Bindemittel, DiagramIsTheDirectCallWithTheSheetsArguments)
{
    // Block 2 goes to the diagram as it is, an empty one included.
    const std::string diagramme[] = {kDiagramm, "", "||40|0", "||-20|250", "|x|1e300|nan|||"};
    for (const std::string& b2 : diagramme) {
        SCOPED_TRACE(b2);
        Zeichne(Block1(), b2);

        RecordingDc direkt;
        DiagrammAllein(direkt, DrawBindemittelDiagramm, b2, 3, 24, 29, 54, true);

        // The diagram is the last thing the sheet draws, right after its frame; it always draws
        // at least its own frame and axes.
        ASSERT_FALSE(direkt.Calls().empty());
        const RecordingDc::Call* davor = PruefeSchluss(dc, direkt);
        ASSERT_NE(davor, nullptr);
        EXPECT_EQ(davor->kind, RecordingDc::Kind::LineTo);
        EXPECT_EQ(davor->points.back(), Device(0, 0, 0, kDiagrammY));
    }
}

TEST_F(Bindemittel, LegacyCodeDrawsTheSameSheet)
{
    Zeichne(Block1(), kDiagramm, 10091);
    const auto neu = Aufrufe(dc.Calls(), 0);
    Zeichne(Block1(), kDiagramm, 28);
    EXPECT_EQ(Aufrufe(dc.Calls(), 0), neu);
    EXPECT_TRUE(HasText(dc, "Mischbinder 70/30"));
}

TEST_F(Bindemittel, PageRectangleDoesNotMoveAnything)
{
    Zeichne();
    PruefeSeitenrechteckOhneWirkung(
        [&](const CRect& rect) { blatt->DrawBindemittelBlatt(&dc, rect, Block1(), kDiagramm, kTitel); });
}

} // namespace
