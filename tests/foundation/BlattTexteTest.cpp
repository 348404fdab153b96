#include "foundation/BlattTexte.h"

#include "foundation/TextUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

CBlattTexte Filled()
{
    CBlattTexte texte;
    EXPECT_TRUE(texte.Fill());
    return texte;
}

TEST(BlattTexte, FieldsOfChosenKeys)
{
    struct Case {
        const char* key;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        // Titles keep their leading blank and their wording.
        {"DIN_Proctor", 0, " Proctorversuch nach DIN 18127"},
        {"DIN_Troxler", 0, " Radiometrische Dichtebestimmung des Boden nach TP BF-StB Teil B 4.3"},
        {"DIN_Kornverteilung", 1, ""},
        {"KOPFBLOCK0", 0, "Baumaßnahme"},
        // Header block: empty fields in the middle and at the end, nothing past the end.
        {"KOPFBLOCK1", 0, "Bereich / Bauabschnitt"},
        {"KOPFBLOCK1", 7, ""},
        {"KOPFBLOCK1", 8, "Protokoll Nr."},
        {"KOPFBLOCK1", 13, "Bearbeiter"},
        {"KOPFBLOCK1", 14, ""},
        {"KOPFBLOCK1", 20, ""},
        // A quantity: label, symbol with mark-up, unit, format; no fifth field.
        {"DICHTE_PROCTOR_KORR", 0, "Proctordichte '"},
        {"DICHTE_PROCTOR_KORR", 1, "<fs>r<fn>'<t>Pr"},
        {"DICHTE_PROCTOR_KORR", 2, "[g/cm³]"},
        {"DICHTE_PROCTOR_KORR", 3, "%.1f"},
        {"DICHTE_PROCTOR_KORR", 4, ""},
        {"DICHTE_PROCTOR_KORR", -1, ""},
        {"WASSERGEHALT_PROCTOR_KORR", 1, "w<t>opt<fn><n>'"},
        // Keys with umlauts; the length reads "Höhe".
        {"LÄNGE", 0, "Höhe"},
        {"LÄNGE", 1, "l"},
        {"SÄTTIGUNGSZAHL", 1, "S<t>r"},
        {"ANTEI_POREN_GESAMMT", 0, "Porenanteil"},
        // The symbol of the target value is one blank, not an empty text.
        {"VERDICHTUNGSGRAD_SOLL", 1, " "},
        {"VERDICHTUNGSGRAD_SOLL", 2, "[%]"},
        // '=' inside the value belongs to the value; double blanks stay.
        {"WASSERGEHALT_n12", 0, "w  für na = 12%"},
        {"DIA_ACHS_BESCHR_RAMMSONDE", 0, "Schläge für 0,1m Eindringtiefe  N10"},
        // The axis title split over two lines, then the time axis.
        {"DIA_ACHS_BESCHR_WASSDLK", 0, "Wasserdurchlässigkeits-"},
        {"DIA_ACHS_BESCHR_WASSDLK", 1, "beiwert [ m/s ]"},
        {"DIA_ACHS_BESCHR_WASSDLK", 2, "Zeit [ h ]"},
        {"DIA_ACHS_BESCHR_WASSDLK", 3, ""},
        {"DIA_ACHS_BESCHR_PLATTENDR", 0, "Normalspannung [MN/m²]"},
        {"PROCTOR_ZYLINDER_DATEN", 2, "<fn>V"},
        {"PROCTOR_ZYLINDER_DATEN", 9, "Überkorn"},
        {"PROCTOR_VERSUCHSNUMMERN", 9, "10"},
    };
    const CBlattTexte texte = Filled();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.n));
        EXPECT_EQ(texte.GetText(c.key, c.n), c.expected);
    }
}

TEST(BlattTexte, SampleLinesHaveTheirShape)
{
    const CBlattTexte texte = Filled();
    EXPECT_FALSE(texte.GetText("MESSNAHME", 0).empty());
    EXPECT_EQ(texte.GetText("MESSNAHME", 1), "");
    for (int n = 0; n < 4; ++n) EXPECT_FALSE(texte.GetText("FIRMA", n).empty()) << n;
    EXPECT_EQ(texte.GetText("FIRMA", 4), "");
}

TEST(BlattTexte, MissingKeyIsFehlerForEveryField)
{
    const CBlattTexte texte = Filled();
    // Keys are exact: no case folding, no spelling repaired, no umlaut spelt out.
    for (const char* key : {"", "UNBEKANNT", "din_proctor", "ANTEIL_POREN_GESAMT", "LAENGE", "KOPFBLOCK1 ", "LÄNGE="}) {
        for (const int n : {INT_MIN, -1, 0, 3, 20}) {
            SCOPED_TRACE(std::string(key) + " " + std::to_string(n));
            EXPECT_EQ(texte.GetText(key, n), "FEHLER");
        }
    }
}

TEST(BlattTexte, EveryBuiltinKeyIsPresentAfterFillAndNoneBefore)
{
    const CBlattTexte leer;
    const CBlattTexte texte = Filled();
    std::set<std::string> keys;
    for (const std::string_view line : CBlattTexte::BuiltinLines()) {
        const std::string key = GetField(line, '=', 0);
        SCOPED_TRACE(key);
        ASSERT_FALSE(key.empty());
        EXPECT_TRUE(keys.insert(key).second) << "key repeated";
        EXPECT_EQ(leer.GetText(key, 0), "FEHLER");
        EXPECT_NE(texte.GetText(key, 0), "FEHLER");
    }
    EXPECT_EQ(keys.size(), 59u);
}

TEST(BlattTexte, FillingAgainChangesNothing)
{
    CBlattTexte texte = Filled();
    EXPECT_TRUE(texte.Fill());
    EXPECT_EQ(texte.GetText("KOPFBLOCK1", 8), "Protokoll Nr.");
    EXPECT_EQ(texte.GetText("DIN_Proctor", 0), " Proctorversuch nach DIN 18127");
}

} // namespace
