#include "foundation/Pruefarten.h"
#include "foundation/Spalten.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

TEST(Pruefarten, EachConstantFindsTheRowOfItsNumber)
{
    // A constant bound to the wrong row shows as a code that does not belong to the number.
    struct Case {
        Pruefart::Nr konstante;
        int nr;
        const char* katalogKuerzel;
        const char* kuerzel;
    };
    const Case cases[] = {
        {Pruefart::Kornverteilung, 1000, "KV", "KV"}, {Pruefart::Proctor, 1001, "PV", "PV"},
        {Pruefart::Verdichtung, 1002, "D_", "D?"},    {Pruefart::Lastplatte, 1003, "LD", "LD"},
        {Pruefart::Rammsondierung, 1004, "RS", "RS"}, {Pruefart::Plattendruck, 1005, "LP", "LP"},
        {Pruefart::Zustandsgrenzen, 1006, "ZG", "ZG"}, {Pruefart::Troxler, 1007, "DT", "DT"},
        {Pruefart::Korndichte, 1008, "KD", "KD"},     {Pruefart::Bindemittel, 1009, "BV", "BV"},
        {Pruefart::Bodenaustausch, 1010, "BA", "BA"}, {Pruefart::Wassergehalt, 1011, "WG", "WG"},
        {Pruefart::Lastplatte15kg, 1012, "L5", "L5"}, {Pruefart::Glueverlust, 1013, "GV", "GV"},
        {Pruefart::Sedimentation, 1014, "SE", "SE"},  {Pruefart::Terzaghi, 1015, "FT", "FT"},
        {Pruefart::Kalkgehalt, 1016, "CA", "CA"},     {Pruefart::Wasserdlkb, 1017, "WD", "WD"},
        {Pruefart::Vergleich, 1018, "GK", "GK"},      {Pruefart::Notiz, 1020, "AN", "AN"},
    };
    ASSERT_EQ(Pruefarten().size(), std::size(cases)) << "every test type needs its case here";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nr);
        EXPECT_EQ(static_cast<int>(c.konstante), c.nr);
        const PRUEFART* art = FindPruefart(c.nr);
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->nr, c.konstante);
        EXPECT_EQ(art->varianten[0].kuerzel, c.katalogKuerzel);
        EXPECT_EQ(art->GetBlatt(0).kuerzel, c.kuerzel);
        // Sheet codes of a type follow its number, ten to a type.
        EXPECT_EQ(art->blattcodeBasis, 10000 + 10 * (c.nr - 1000));
    }
}

TEST(Pruefarten, OnlyTheTwoTypesWithSubTypesHaveTwoVariants)
{
    for (const PRUEFART& art : Pruefarten()) {
        const bool zwei = art.nr == Pruefart::Wasserdlkb || art.nr == Pruefart::Vergleich;
        EXPECT_EQ(art.HatVarianten(), zwei) << art.nr;
    }
    // Version 2 picks the second object only where there is one.
    EXPECT_EQ(FindPruefart(Pruefart::Vergleich)->GetBlatt(2).kuerzel, "GP");
    EXPECT_EQ(FindPruefart(Pruefart::Vergleich)->GetBlatt(3).kuerzel, "GK");
    EXPECT_EQ(FindPruefart(Pruefart::Wasserdlkb)->GetBlatt(2).kuerzel, "WD");
}

TEST(Pruefarten, NumbersWithoutATestTypeFindNothing)
{
    const int vorDerErsten = Pruefarten().front().nr - 1;
    const int nachDerLetzten = Pruefarten().back().nr + 1;
    for (const int nr : {1019, vorDerErsten, nachDerLetzten, 0, -1001, INT_MAX, INT_MIN})
        EXPECT_EQ(FindPruefart(nr), nullptr) << nr;
}

TEST(Pruefarten, ShortCodesFindTheTypeOfTheirCatalogueRow)
{
    struct Case {
        const char* kuerzel;
        int nr; // 0: none
    };
    // Only catalogue codes count ("D?" is the object's); an empty code never matches the empty
    // second row of a type without sub-types.
    const Case cases[] = {{"KV", 1000}, {"RS", 1004}, {"D_", 1002}, {"GK", 1018}, {"GP", 1018}, {"WD", 1017},
                          {"AN", 1020}, {"D?", 0},    {"", 0},      {"kv", 0},    {"KVX", 0},   {"DP", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kuerzel);
        const PRUEFART* art = FindPruefartNachKuerzel(c.kuerzel);
        EXPECT_EQ(art != nullptr ? static_cast<int>(art->nr) : 0, c.nr);
    }
}

// What a row adds to the lists must name columns of its scheme (no other is shown), each once; the
// columns a type leaves empty are measured-value columns, the only ones that would show a value of
// the measurement.
TEST(Pruefarten, OwnValuesNameColumnsOfItsSchemeOnce)
{
    for (const PRUEFART& art : Pruefarten()) {
        SCOPED_TRACE(art.nr);
        std::set<int> schema;
        for (int j = 0; j < GetSchemaSpaltenAnzahl(art.spaltenSchema); ++j)
            schema.insert(GetSchemaSpaltenKey(art.spaltenSchema, j));
        std::set<int> keys;
        for (const EIGENERWERT& wert : art.eigeneWerte) {
            EXPECT_TRUE(schema.contains(wert.key)) << wert.key;
            EXPECT_TRUE(keys.insert(wert.key).second) << "twice: " << wert.key;
            EXPECT_GE(wert.item, 0);
            EXPECT_GE(wert.feld, 0);
        }
        for (const int key : art.ohneMesswert) {
            ASSERT_TRUE(schema.contains(key)) << key;
            EXPECT_TRUE(Listenspalten[key].messwert) << key;
        }
    }
}

} // namespace
