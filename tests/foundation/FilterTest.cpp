// The column filters of the measurement list: each operator, "und" and "oder", and the column
// flags.
#include "foundation/Filter.h"
#include "foundation/Listenmodell.h"

#include <gtest/gtest.h>

#include <string>

TEST(Filter, Condition)
{
    struct Case {
        const char* name;
        int op;
        const char* operand;
        const char* wert;
        bool passt;
    };
    // Contains and not contains test whether the operand is a substring of the value. The
    // comparisons set the value against the operand as texts, so kGroesser passes when the value
    // is greater. An empty operand is contained in every value, while an empty value contains no
    // non-empty operand. Operators outside the known set, such as 7 or -1, pass every value.
    const Case cases[] = {
        {"enthält", kEnthaelt, "AM", "DAMM", true},
        {"enthält nicht vorhanden", kEnthaelt, "XY", "DAMM", false},
        {"enthält nicht", kEnthaeltNicht, "XY", "DAMM", true},
        {"enthält nicht, doch enthalten", kEnthaeltNicht, "AM", "DAMM", false},
        {"größer", kGroesser, "B", "C", true},
        {"größer, gleich", kGroesser, "C", "C", false},
        {"größer gleich, gleich", kGroesserGleich, "C", "C", true},
        {"größer gleich, kleiner", kGroesserGleich, "D", "C", false},
        {"kleiner", kKleiner, "D", "C", true},
        {"kleiner, gleich", kKleiner, "C", "C", false},
        {"kleiner gleich, gleich", kKleinerGleich, "C", "C", true},
        {"kleiner gleich, größer", kKleinerGleich, "B", "C", false},
        // Texts, not numbers: "9" is greater than "10".
        {"Text: 9 > 10", kGroesser, "10", "9", true},
        {"Text: 9 < 10 nicht", kKleiner, "10", "9", false},
        {"Umlaut als Text", kEnthaelt, "ÖH", "ÖHRINGEN", true},
        {"leerer Operand", kEnthaelt, "", "DAMM", true},
        {"leerer Wert", kEnthaelt, "A", "", false},
        {"unbekannter Operator", 7, "A", "B", true},
        {"kein Operator", -1, "A", "B", true},
    };
    for (const Case& c : cases) EXPECT_EQ(EvalCondition(c.op, c.operand, c.wert), c.passt) << c.name;
}

TEST(Filter, UndOder)
{
    struct Case {
        const char* name;
        bool oder;
        int op1;
        const char* wert1;
        int op2;
        const char* wert2;
        const char* wert;
        bool passt;
    };
    // With "und", both conditions must pass, but an empty second kEnthaelt passes anything, so
    // only the first decides. With "oder", an empty operand on either side is left out, so "erster
    // Wert leer" depends on kEnthaeltNicht "SENKE" alone and fails. A filter with both operands
    // empty passes every value.
    const Case cases[] = {
        // "größer 10 und kleiner 20" as texts.
        {"und: beide", false, kGroesser, "10", kKleiner, "20", "15", true},
        {"und: eine", false, kGroesser, "10", kKleiner, "20", "25", false},
        {"und: 9 als Text", false, kGroesser, "10", kKleiner, "20", "9", false},
        {"und: zweiter Wert leer", false, kEnthaelt, "A", kEnthaelt, "", "BA", true},
        {"und: zweiter Wert leer, erste nicht", false, kEnthaelt, "A", kEnthaelt, "", "B", false},
        {"oder: erste", true, kEnthaelt, "DAMM", kEnthaelt, "PLANUM", "BA 1 DAMM", true},
        {"oder: zweite", true, kEnthaelt, "DAMM", kEnthaelt, "PLANUM", "BA 1 PLANUM", true},
        {"oder: keine", true, kEnthaelt, "DAMM", kEnthaelt, "PLANUM", "BA 2 SENKE", false},
        // "oder" with an empty second value tests the first condition alone (the empty one would
        // pass every value).
        {"oder: zweiter Wert leer, erste nicht", true, kEnthaelt, "DAMM", kEnthaelt, "", "BA 2 SENKE", false},
        {"oder: zweiter Wert leer, erste ja", true, kEnthaelt, "DAMM", kEnthaelt, "", "BA 1 DAMM", true},
        {"oder: erster Wert leer", true, kEnthaelt, "", kEnthaeltNicht, "SENKE", "BA 2 SENKE", false},
        {"leerer Filter", true, kEnthaelt, "", kEnthaelt, "", "IRGENDWAS", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvalFilter(CSpaltenFilter{c.oder, c.op1, c.wert1, c.op2, c.wert2}, c.wert), c.passt) << c.name;
}

TEST(Filter, SpaltenFlags)
{
    CSpaltenFilterListe filters;
    // The flags cover columns 0 to 17.
    for (const std::size_t spalte : {5, 17, 18}) filters[spalte] = CSpaltenFilter{false, kEnthaelt, std::string("A"), kEnthaelt, {}};
    // Each column from 0 to 17 gives one '|', preceded by '1' when it has a filter. That is 5
    // bars, then "1|", then 11 bars, then "1|". With no filters, the result is 18 bars.
    EXPECT_EQ(BuildSpaltenFlags(filters), "|||||1||||||||||||1|");
    EXPECT_EQ(BuildSpaltenFlags(CSpaltenFilterListe{}), std::string(18, '|'));
}

// The captions of the filter dialog and of the protocol list, as the window has always shown them:
// the column table's captions where the columns are the table's keys, and their own elsewhere.
TEST(Filter, SpaltenTitel)
{
    // The filter table has 19 captions and the protocol table 20. They differ at column 0 ("LEER"
    // against empty), at column 1 ("ART" against "Prüfart") and in column 19, which only the
    // protocol list has.
    const char* const filter[kFilterSpalten] = {
        "LEER",     "ART",           "Titel",        "Bereich/Bauabschnitt", "Station/Profil", "Schicht/Höhe", "Lage zur Achse",
        "Bodenart", "Bodenherkunft", "Bodenzustand", "",                     "Protokoll-Nr.",  "Prüfdatum",    "von",
        "bis",      "Prüfer",        "Bearbeiter",   "",                     "",
    };
    const char* const protokoll[kProtokollSpalten] = {
        "",         "Prüfart",       "Titel",        "Bereich/Bauabschnitt", "Station/Profil", "Schicht/Höhe", "Lage zur Achse",
        "Bodenart", "Bodenherkunft", "Bodenzustand", "",                     "Protokoll-Nr.",  "Prüfdatum",    "von",
        "bis",      "Prüfer",        "Bearbeiter",   "",                     "",               "interne Notiz",
    };
    // The loop runs from -1 through kProtokollSpalten, so an index below and above each table is
    // checked and must give an empty caption.
    for (int i = -1; i <= kProtokollSpalten; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FilterSpaltenTitel(i), i >= 0 && i < kFilterSpalten ? filter[i] : "");
        EXPECT_EQ(ProtokollSpaltenTitel(i), i >= 0 && i < kProtokollSpalten ? protokoll[i] : "");
    }
}
