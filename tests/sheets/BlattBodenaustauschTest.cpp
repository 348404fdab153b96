#include "sheets/ProtokollBlatt.h"

#include "drawing/diagramme/Empfehlungen.h"
#include "tests/sheets/BlattTestHilfe.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace blatttest;

// Block origins of the sheet: input values, expected values, diagram.
constexpr double kEingabeY = 18, kErwartungY = 23, kDiagrammY = 31;

const LOGPEN kPen1{PS_SOLID, 20, 0};

// Sheet block 1 with every printed field; each value is distinct, so a value in the wrong place
// shows.
std::string Block1()
{
    return Block({"LP 17", "12,3", "21,4", "45", "40", "1,74", "55", "36,2", "29,8"});
}

// A diagram string with the sample inside the window.
const std::string kDiagramm = "||21,4|55";

class Bodenaustausch : public BlattTest {
protected:
    void Zeichne(const std::string& b1 = Block1(), const std::string& b2 = kDiagramm, int code = 10101)
    {
        ZeichneBlatt(code, {"|", b1, b2}, kTitel);
    }

    static constexpr const char* kTitel = "Empfehlung für die Bodenaustauschdicke";
};

TEST_F(Bodenaustausch, InputValuesWithAndWithoutThePlateLoadTest)
{
    // With the protocol numbers the plate load test heads the left column, which then starts one
    // row lower; the right column stays.
    const struct {
        bool nummer;
        double a;
        std::optional<std::string> versuch, versuchDoppelpunkt, versuchWert;
    } faelle[] = {
        {true, 1, "Plattendruckversuch Nr.", ":", "LP 17"},
        {false, 0, "Ev1", ":", std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nummer);
        protokollnrDrucken = f.nummer;
        Zeichne();
        PruefeTitel(dc, kTitel);
        PruefeTexte(dc, 0, kEingabeY,
                    {{3, 0, 0, f.versuch}, {6, 5, 0, f.versuchDoppelpunkt}, {3, 5, 0, f.versuchWert}});
        // Left column from row a on: label, colon, value ending at 7, unit from there.
        PruefeMesswert(dc, 0, kEingabeY, 0, 5, 7, f.a, "Ev1", "12,3", "MN/m²");
        PruefeMesswert(dc, 0, kEingabeY, 0, 5, 7, f.a + 1, "Ev2", "21,4", "MN/m²");
        // The ratio has no unit.
        PruefeMesswert(dc, 0, kEingabeY, 0, 5, 7, f.a + 2, "Ev2 / Ev1", "1,74", "");
        // Right column.
        PruefeMesswert(dc, 0, kEingabeY, 21, 26, 28, 0, "geforderter Ev2 - Wert", "45", "MN/m²");
        PruefeMesswert(dc, 0, kEingabeY, 21, 26, 28, 1, "geplante Einbaustärke", "40", "cm");
        PruefeTexte(dc, 0, kEingabeY, {{3, 0, f.a + 3, std::nullopt}, {9, 7, f.a + 3, std::nullopt}});
        if (!f.nummer) {
            EXPECT_FALSE(HasText(dc, "LP 17"));
        }
    }
}

TEST_F(Bodenaustausch, ExpectedValuesInThreeSentences)
{
    Zeichne();
    const std::vector<TextErwartet> saetze = {
        {3, 0, 1.5, "1) "},
        {3, 1, 1.5, "Zum Erreichen eines Ev2-Wertes von 45 MN/m²  bei der Tragfähigkeit der Unterlage von Ev2  = 21,4  MN/m²"},
        {3, 1, 2.5, "wäre eine Einbaustärke von   55   cm notwendig."},
        {3, 0, 4, "2) "},
        {3, 1, 4, "Mit der hier geplanten Einbaustärke von 40 cm bei der Tragfähigkeit der Unterlage von Ev2  = 21,4  MN/m²"},
        {3, 1, 5, "wäre ein Ev2-Wert von   36,2   MN/m² zu erwarten."},
        {3, 0, 6.5, "3) "},
        {3, 1, 6.5, "Zum Erreichen eines Ev2 - Wertes von 45 MN/m²  mit der hier geplanten Einbaustärke von 40  cm"},
        {3, 1, 7.5, "wäre ein Ev2 - Wert der Unterlage von   29,8   MN/m² notwendig."},
    };
    PruefeTexte(dc, 0, kErwartungY, saetze);
    PruefeTexte(dc, 0, kErwartungY,
                {{3, 0, 0, "Erfahrungsgemäß zu erwartende Werte unter den gegebenen Bedingungen :"}});
    // The heading in bold, the sentences in the normal font.
    EXPECT_TRUE(SameFont(dc.FindText("Erfahrungsgemäß zu erwartende Werte unter den gegebenen Bedingungen :")->logFont,
                         "Tahoma", 335, 700));
    for (const auto& s : saetze) {
        const auto texte = TextsAt(dc, s.code, s.x, s.y, 0, kErwartungY);
        ASSERT_EQ(texte.size(), 1u) << *s.text;
        EXPECT_TRUE(SameFont(texte[0].logFont, "Tahoma", 300, 400)) << *s.text;
    }
}

TEST_F(Bodenaustausch, EmptyFieldsLeaveTheirPlaceInTheSentences)
{
    Zeichne(Block({}));
    PruefeTexte(dc, 0, kErwartungY,
                {{3, 1, 1.5, "Zum Erreichen eines Ev2-Wertes von  MN/m²  bei der Tragfähigkeit der Unterlage von Ev2  =   MN/m²"},
                 {3, 1, 2.5, "wäre eine Einbaustärke von      cm notwendig."},
                 {3, 1, 4, "Mit der hier geplanten Einbaustärke von  cm bei der Tragfähigkeit der Unterlage von Ev2  =   MN/m²"},
                 {3, 1, 5, "wäre ein Ev2-Wert von      MN/m² zu erwarten."},
                 {3, 1, 6.5, "Zum Erreichen eines Ev2 - Wertes von  MN/m²  mit der hier geplanten Einbaustärke von   cm"},
                 {3, 1, 7.5, "wäre ein Ev2 - Wert der Unterlage von      MN/m² notwendig."}});
    PruefeTexte(dc, 0, kEingabeY, {{9, 7, 0, ""}, {3, 7, 0, "MN/m²"}, {9, 28, 1, ""}, {3, 28, 1, "cm"}});
}

TEST_F(Bodenaustausch, ValuesArePrintedAsStoredWhateverTheShareOption)
{
    const std::string block = Block({"LP 3", "0,25", "0,5", "0,75", "0,4", "2,0", "0,55", "0,62", "0,3"});
    for (bool prozent : {false, true}) {
        SCOPED_TRACE(prozent);
        anteilAlsProzent = prozent;
        Zeichne(block);
        PruefeTexte(dc, 0, kEingabeY, {{9, 7, 0, "0,25"}, {9, 7, 1, "0,5"}, {9, 7, 2, "2,0"}, {3, 7, 2, ""},
                                       {9, 28, 0, "0,75"}, {9, 28, 1, "0,4"}});
        PruefeTexte(dc, 0, kErwartungY, {{3, 1, 2.5, "wäre eine Einbaustärke von   0,55   cm notwendig."}});
    }
}

TEST_F(Bodenaustausch, DiagramFrameAndPlotWindow)
{
    Zeichne();
    PruefeRechteck(dc, 0, 0, 30, 32.75, 0, kDiagrammY, kPen1);

    // The plot window's outline, drawn by the diagram in the curve pen: columns 3 to 29, rows 33
    // to 60.75 of the page.
    PruefeRechteck(dc, 3, 33, 29, 60.75, 0, 0, kPen1);
}

TEST_F(Bodenaustausch, DiagramIsTheDirectCallWithTheSheetsArguments)
{
    // Block 2 goes to the diagram as it is: a sample inside, on either end of the window, an
    // empty and an unreadable one.
    const std::string diagramme[] = {kDiagramm, "", "||0|60", "||120|30", "||60|-5", "|x|inf|nan|||"};
    for (const std::string& b2 : diagramme) {
        SCOPED_TRACE(b2);
        Zeichne(Block1(), b2);

        RecordingDc direkt;
        DiagrammAllein(direkt, DrawBodenaustauschDiagramm, b2, 3, 33, 29, 60.75, true);

        // The diagram is the last thing the sheet draws, right after its frame; it always draws
        // at least its own frame, axes and curves.
        ASSERT_FALSE(direkt.Calls().empty());
        const RecordingDc::Call* davor = PruefeSchluss(dc, direkt);
        ASSERT_NE(davor, nullptr);
        EXPECT_EQ(davor->kind, RecordingDc::Kind::LineTo);
        EXPECT_EQ(davor->points.back(), Device(0, 0, 0, kDiagrammY));
    }
}

TEST_F(Bodenaustausch, LegacyCodeDrawsTheSameSheet)
{
    Zeichne(Block1(), kDiagramm, 10101);
    const auto neu = Aufrufe(dc.Calls(), 0);
    Zeichne(Block1(), kDiagramm, 29);
    EXPECT_EQ(Aufrufe(dc.Calls(), 0), neu);
    EXPECT_TRUE(HasText(dc, "geplante Einbaustärke"));
}

TEST_F(Bodenaustausch, PageRectangleDoesNotMoveAnything)
{
    Zeichne();
    PruefeSeitenrechteckOhneWirkung(
        [&](const CRect& rect) { blatt->DrawBodenaustauschBlatt(&dc, rect, Block1(), kDiagramm, kTitel); });
}

} // namespace
