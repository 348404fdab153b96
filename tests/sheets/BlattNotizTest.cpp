/*
 * Checks the memo sheet: its heading, page line and reference block, the body text running over
 * pages, and the attachment list placed after the body in three columns. Notiz builds block 1 from
 * the body and attachment texts joined by Verbinde. MitVersuch creates a test object and sets its
 * page count, and Zeichne draws one page of it. Koerper and AnlagenZeile then read the recorded
 * texts of the body area, whose origin is kKoerperX, kKoerperY.
 */
#include "sheets/ProtokollBlatt.h"

#include "sheets/versuche/Versuchsarten.h"
#include "tests/sheets/BlattTestHilfe.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace blatttest;

constexpr double kKoerperX = 1, kKoerperY = 13; // origin of the body lines

std::string Verbinde(const std::vector<std::string>& teile)
{
    std::string text;
    // Joins with the #CRLF# line break: {"a", "b"} gives "a#CRLF#b", and an empty list gives "".
    for (std::size_t i = 0; i < teile.size(); ++i) text += (i ? "#CRLF#" : "") + teile[i];
    return text;
}

std::vector<std::string> Nummeriert(const char* name, int n)
{
    std::vector<std::string> teile;
    // Nummeriert("Zeile", 2) gives "Zeile 1" and "Zeile 2", numbered from 1.
    for (int i = 1; i <= n; ++i) teile.push_back(fmt::format("{} {}", name, i));
    return teile;
}

// Sheet block 1 of a memo: fields 0 to 12.
std::string Notiz(const std::string& koerper, const std::string& anlagen, const std::string& seiten,
                  const std::string& datum = "20250918")
{
    // Field 3 joins the head text's "AB" into "AB-17"; field 4 is the date, 6 the body, 7 the
    // attachments and 12 the heading. Field 10 is the stored attachment page, which the page line
    // also prints as the total.
    return fmt::format("BA 2|Entwässerung|Rohrgraben Nord|17|{}|Berger|{}|{}|||{}||Baubesprechung vom 18.09.", datum,
                       koerper, anlagen, seiten);
}

class Notizblatt : public BlattTest {
protected:
    // A memo test of `seiten` pages ("" leaves the page count unset).
    void MitVersuch(const std::string& seiten)
    {
        versuch = CreateVersuch(1020, 0);
        ASSERT_NE(versuch, nullptr);
        // An empty count keeps the test object's default, which the cases below treat as one page.
        if (!seiten.empty()) versuch->SetAllgemeinField(3, 0, seiten);
    }

    void Zeichne(int seite, const std::string& b1)
    {
        // The page number is carried in the sheet code, so page 2 draws code 10202; versuch may be
        // null.
        ZeichneBlatt(10200 + seite, {"|", b1, ""}, "Titel", versuch.get(), KOPFTEXT{"Ortsumgehung", "", "Landkreis", "AB"},
                     "a|b|c|d|0");
    }

    // What is visible at that place of the body area: the body lines are drawn on every row,
    // empty or not, so empty texts are left out.
    std::string Koerper(double x, double zeile) const
    {
        std::string sichtbar;
        for (const auto& c : TextsAt(dc, 3, x, zeile, kKoerperX, kKoerperY))
            if (!c.text.empty()) sichtbar += (sichtbar.empty() ? "" : "+") + c.text;
        return sichtbar;
    }
    // The row of "Anlagen:" in the body area; -1 when it is not printed.
    int AnlagenZeile() const
    {
        // Scans body rows 0 to 59 for the first row holding exactly "Anlagen:".
        for (int i = 0; i < 60; ++i)
            if (Koerper(0, i) == "Anlagen:") return i;
        return -1;
    }

    std::unique_ptr<CVirtVersuch> versuch;
};

TEST_F(Notizblatt, HeadingPageLineAndReferenceBlock)
{
    // With the option on, the memo number line heads the right half of the reference block.
    protokollnrDrucken = true;
    MitVersuch("2");
    Zeichne(1, Notiz("Text", "", "2"));

    const auto kopf = TextsAt(dc, 3, 0, 1.2, 0, 6);
    ASSERT_EQ(kopf.size(), 1u);
    EXPECT_EQ(kopf[0].text, "Baubesprechung vom 18.09.");
    EXPECT_TRUE(SameFont(kopf[0].logFont, "Tahoma", 335, 700));
    const auto seite = TextsAt(dc, 9, 30.26, 1.2, 0, 6);
    ASSERT_EQ(seite.size(), 1u);
    EXPECT_EQ(seite[0].text, "Seite 1 von 2");
    EXPECT_TRUE(SameFont(seite[0].logFont, "Tahoma", 300, 400));
    const std::vector<LOGPEN> pen2 = {LOGPEN{PS_SOLID, 40, 0}};
    // Two rules in the 40-wide pen frame the heading line, measured from different origins.
    EXPECT_EQ(LinesBetween(dc, -0.16, 1.7, 30.26, 1.7, 0, 6), pen2);
    EXPECT_EQ(LinesBetween(dc, -0.16, 2.3, 30.26, 2.3, 0, 9), pen2);

    const struct {
        double labelX, wertX, y;
        const char* label;
        const char* wert;
    } eintraege[] = {
        {0, 5, 0, "Bereich / Bauabschnitt", "BA 2"}, {0, 5, 1, "Betreff", "Entwässerung"},
        {0, 5, 2, "hier", "Rohrgraben Nord"},         {23, 26, 0, "Notiz-Nr.", "AB-17"},
        {23, 26, 1, "Datum", "18.09.2025"},          {23, 26, 2, "Bearbeiter", "Berger"},
    };
    for (const auto& e : eintraege) {
        SCOPED_TRACE(e.label);
        EXPECT_EQ(TextAt(dc, 3, e.labelX, e.y, 0, 9), e.label);
        // Colon and value share the x wertX but use different placements.
        EXPECT_EQ(TextAt(dc, 6, e.wertX, e.y, 0, 9), ":");
        EXPECT_EQ(TextAt(dc, 3, e.wertX, e.y, 0, 9), e.wert);
    }
}

TEST_F(Notizblatt, WithoutTheProtocolNumberOptionTheMemoNumberLineIsLeftOut)
{
    protokollnrDrucken = false;
    MitVersuch("1");
    Zeichne(1, Notiz("Text", "", "1", "18.9.25"));
    EXPECT_FALSE(HasText(dc, "Notiz-Nr."));
    EXPECT_FALSE(HasText(dc, "AB-17"));
    // No colon is left where the memo number stood, and date and author keep rows 1 and 2.
    EXPECT_EQ(TextAt(dc, 6, 26, 0, 0, 9), std::nullopt);
    EXPECT_EQ(TextAt(dc, 3, 23, 1, 0, 9), "Datum");
    // The stored date is printed as is.
    EXPECT_EQ(TextAt(dc, 3, 26, 1, 0, 9), "18.9.25"); // not eight characters: as stored
    EXPECT_EQ(TextAt(dc, 3, 26, 2, 0, 9), "Berger");
}

TEST_F(Notizblatt, SecondPageContinuesTheBodyAndCarriesTheAttachmentsInThreeColumns)
{
    MitVersuch("2");
    const std::string b1 = Notiz(Verbinde(Nummeriert("Zeile", 75)), Verbinde(Nummeriert("Anlage", 7)), "2");

    Zeichne(1, b1);
    EXPECT_EQ(Koerper(0, 0), "Zeile 1");
    EXPECT_EQ(Koerper(0, 49), "Zeile 50");
    EXPECT_EQ(AnlagenZeile(), -1);
    EXPECT_FALSE(HasText(dc, "Anlage 1"));
    EXPECT_TRUE(SameFont(dc.FindText("Zeile 1")->logFont, "Courier New", 350, 400));

    Zeichne(2, b1);
    EXPECT_EQ(Koerper(0, 0), "Zeile 51");
    EXPECT_EQ(Koerper(0, 24), "Zeile 75");
    EXPECT_EQ(Koerper(0, 25), "");
    EXPECT_EQ(AnlagenZeile(), 26);
    EXPECT_TRUE(SameFont(dc.FindText("Anlagen:")->logFont, "Tahoma", 300, 400));
    const struct {
        double x;
        int zeile;
        const char* text;
    } anlagen[] = {
        {0, 27, "Anlage 1"}, {0, 28, "Anlage 2"}, {0, 29, "Anlage 3"}, {8, 27, "Anlage 4"}, {8, 28, "Anlage 5"},
        {8, 29, "Anlage 6"}, {16, 27, "Anlage 7"}, {16, 28, ""},       {16, 29, ""},
    };
    for (const auto& a : anlagen) EXPECT_EQ(Koerper(a.x, a.zeile), a.text) << a.x << " " << a.zeile;
    EXPECT_EQ(Koerper(0, 30), "");
    EXPECT_TRUE(SameFont(dc.FindText("Anlage 7")->logFont, "Courier New", 350, 400));
}

TEST_F(Notizblatt, AttachmentsFillColumnsFromTopToBottom)
{
    MitVersuch("1");
    const struct {
        int anzahl;
        std::vector<std::pair<double, int>> plaetze; // column x and row (after "Anlagen:") of each
    } cases[] = {
        {1, {{0, 0}}},
        {3, {{0, 0}, {8, 0}, {16, 0}}},
        {4, {{0, 0}, {0, 1}, {8, 0}, {8, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anzahl);
        Zeichne(1, Notiz("eine Zeile", Verbinde(Nummeriert("Anlage", c.anzahl)), "1"));
        // One body line on row 0 and a blank row put "Anlagen:" on row 2.
        ASSERT_EQ(AnlagenZeile(), 2);
        for (int i = 0; i < c.anzahl; ++i) {
            const auto& [x, reihe] = c.plaetze[static_cast<std::size_t>(i)];
            EXPECT_EQ(Koerper(x, 3 + reihe), fmt::format("Anlage {}", i + 1));
        }
    }
}

TEST_F(Notizblatt, AnEmptyBodyPutsTheAttachmentsAtTheTopOfTheBodyArea)
{
    MitVersuch("1");
    Zeichne(1, Notiz("", "Lageplan", "1"));
    // An empty body still puts the heading on row 2, as a one-line body does.
    EXPECT_EQ(AnlagenZeile(), 2);
    EXPECT_EQ(Koerper(0, 3), "Lageplan");
}

// The stored page of the attachments must name a printed page; otherwise they go on the test's
// last memo page instead of being lost.
TEST_F(Notizblatt, AttachmentsLandOnThePageTheyNameOrElseOnTheLastPage)
{
    const struct {
        const char* seitenzahl; // page count of the test
        const char* feld10;     // stored page of the attachments
        int seite;              // page that prints them
    } cases[] = {
        {"2", "2", 2},  {"2", "1", 1},  {"3", "2", 2},  {"2", "", 2},   {"2", "zwei", 2},
        {"2", "5", 2},  {"2", "0", 2},  {"2", "-1", 2}, {"1", "", 1},   {"12", "", 9},
        {"12", "11", 9}, {"", "", 1},   // no page count stored: the test's one default page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("Seiten {}, Feld 10 '{}'", c.seitenzahl, c.feld10));
        MitVersuch(c.seitenzahl);
        const std::string b1 = Notiz("Text", "Lageplan#CRLF#Fotos", c.feld10);
        // Only the expected one of pages 1 to 9 may print the heading and the attachments.
        for (int seite = 1; seite <= 9; ++seite) {
            Zeichne(seite, b1);
            EXPECT_EQ(HasText(dc, "Anlagen:"), seite == c.seite) << seite;
            EXPECT_EQ(HasText(dc, "Fotos"), seite == c.seite) << seite;
        }
        // The page line shows the stored text as it is.
        Zeichne(1, b1);
        // With an empty field 10 the line ends in "von ", whatever the test object's count.
        EXPECT_EQ(TextAt(dc, 9, 30.26, 1.2, 0, 6), fmt::format("Seite 1 von {}", c.feld10));
    }
}

TEST_F(Notizblatt, WithoutATestObjectTheStoredPageDecides)
{
    // Without MitVersuch, versuch stays null and field 10 alone places the attachments; an empty
    // field 10 keeps them off page 1.
    const std::string b1 = Notiz("Text", "Lageplan", "2");
    Zeichne(2, b1);
    EXPECT_TRUE(HasText(dc, "Lageplan"));
    Zeichne(1, b1);
    EXPECT_FALSE(HasText(dc, "Lageplan"));
    Zeichne(1, Notiz("Text", "Lageplan", ""));
    EXPECT_FALSE(HasText(dc, "Lageplan"));
}

} // namespace
