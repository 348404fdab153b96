#include "foundation/PruefartKatalog.h"

#include "foundation/Pruefarten.h"
#include "foundation/TextUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

CPruefartKatalog Filled()
{
    CPruefartKatalog katalog;
    EXPECT_TRUE(katalog.Fill());
    return katalog;
}

int VariantenVon(const PRUEFART& art)
{
    return static_cast<int>(std::ranges::count_if(art.varianten, [](const PRUEFARTVARIANTE& v) { return !v.kuerzel.empty(); }));
}

// The catalogue row of a test type's variant (from 1), counted in the table of test types: a row
// for each variant of each type, in the table's order. -1 for a number that is no test type.
int Zeile(int nr, int variante)
{
    int zeile = 0;
    for (const PRUEFART& art : Pruefarten()) {
        if (art.nr == nr) return zeile + variante - 1;
        zeile += VariantenVon(art);
    }
    return -1;
}

int Zeilen()
{
    int n = 0;
    for (const PRUEFART& art : Pruefarten()) n += VariantenVon(art);
    return n;
}

TEST(PruefartKatalog, FillGivesTheRowsOnceEvenWhenRepeated)
{
    CPruefartKatalog katalog;
    EXPECT_EQ(katalog.GetCount(), 0);
    EXPECT_EQ(katalog.GetID(0), "");
    ASSERT_TRUE(katalog.Fill());
    ASSERT_EQ(katalog.GetCount(), Zeilen());
    ASSERT_TRUE(katalog.Fill());
    ASSERT_EQ(katalog.GetCount(), Zeilen());
    EXPECT_EQ(katalog.GetZeile(Zeile(1001, 1)), "1001|PV|Proctorversuch|Proctorversuch nach DIN 18127|1||Proctorversuch");

    // One row for each variant of each test type, in the order of the table.
    int i = 0;
    for (const PRUEFART& art : Pruefarten()) {
        for (int v = 0; v < VariantenVon(art); ++v, ++i) {
            SCOPED_TRACE(std::to_string(art.nr) + "/" + std::to_string(v + 1));
            const PRUEFARTVARIANTE& variante = art.varianten[static_cast<std::size_t>(v)];
            EXPECT_EQ(katalog.GetID(i), std::to_string(art.nr));
            EXPECT_EQ(katalog.GetKuerzel(i), variante.kuerzel);
            EXPECT_EQ(GetField(katalog.GetZeile(i), '|', 2), variante.name);
            EXPECT_EQ(katalog.GetVariante(i), std::to_string(v + 1));
        }
    }
    EXPECT_EQ(i, katalog.GetCount());
}

TEST(PruefartKatalog, RowGetters)
{
    struct Case {
        int row;
        const char* id;
        const char* kuerzel;
        const char* titel;
        const char* variante;
        const char* listentitel;
        const char* anzeige;
    };
    const Case cases[] = {
        {Zeile(1000, 1), "1000", "KV", "Bestimmung der Korngrößenverteilung", "1", "Bestimmung der Korngrößenverteilung", "KV"},
        {Zeile(1002, 1), "1002", "D_", "Bestimmung der Dichte des Bodens (Feldversuche)", "1", "Bestimmung der Dichte des Bodens", "D_"},
        {Zeile(1012, 1), "1012", "L5", "Dynamischer Plattendruckversuch (15kg)", "1", "Dynamischer Plattendruckversuch (15kg)", "L5"},
        {Zeile(1017, 2), "1017", "WD", "Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130 v", "2",
         "Bestimmung des Wasserdurchlässigkeitsbeiw.", "WD"},
        // Both comparisons show one code.
        {Zeile(1018, 1), "1018", "GK", "Kornverteilungen vergleichen", "1", "Kornverteilungen oder Proctorversuche vergl.", "GK/GP"},
        {Zeile(1018, 2), "1018", "GP", "Proctorversuche vergleichen", "2", "Kornverteilungen oder Proctorversuche vergl.", "GK/GP"},
        {Zeile(1020, 1), "1020", "AN", "Aktennotiz", "1", "Aktennotiz", "AN"},
        // Outside the rows: nothing is read, every getter is empty.
        {-1, "", "", "", "", "", ""},
        {Zeilen(), "", "", "", "", "", ""},
        {INT_MAX, "", "", "", "", "", ""},
        {INT_MIN, "", "", "", "", "", ""},
    };
    const CPruefartKatalog katalog = Filled();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(katalog.GetID(c.row), c.id);
        EXPECT_EQ(katalog.GetKuerzel(c.row), c.kuerzel);
        EXPECT_EQ(katalog.GetTitel(c.row), c.titel);
        EXPECT_EQ(katalog.GetVariante(c.row), c.variante);
        EXPECT_EQ(katalog.GetListentitel(c.row), c.listentitel);
        EXPECT_EQ(katalog.GetKuerzelAnzeige(c.row), c.anzeige);
        if (c.id[0] == '\0') {
            EXPECT_EQ(katalog.GetZeile(c.row), "");
        }
    }
    EXPECT_EQ(GetField(katalog.GetZeile(Zeile(1017, 2)), '|', 5), "veränderliches Gefälle");
}

TEST(PruefartKatalog, SelectByNumberAndVariant)
{
    struct Case {
        const char* nummer;
        int variante;
        int row; // -1: nothing found
    };
    const Case cases[] = {
        // The variant only matters for 1017 and 1018 ...
        {"1001", 7, Zeile(1001, 1)},
        {"1001", 0, Zeile(1001, 1)},
        {"1020", -3, Zeile(1020, 1)},
        // ... where 0 takes the first row of the number and any other unknown variant misses.
        {"1017", 0, Zeile(1017, 1)},
        {"1017", 1, Zeile(1017, 1)},
        {"1017", 2, Zeile(1017, 2)},
        {"1017", 3, -1},
        {"1017", -1, -1},
        {"1018", 0, Zeile(1018, 1)},
        {"1018", 1, Zeile(1018, 1)},
        {"1018", 2, Zeile(1018, 2)},
        {"1018", 3, -1},
        // The number is compared as text, exactly.
        {"1019", 0, -1},
        {"1019", 1, -1},
        {"", 0, -1},
        {" 1001", 0, -1},
        {"1001 ", 0, -1},
        {"01001", 0, -1},
    };
    CPruefartKatalog katalog = Filled();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nummer) + " " + std::to_string(c.variante));
        // A selection beforehand shows that a miss empties the selected texts.
        ASSERT_TRUE(katalog.Select("1005", 0));
        EXPECT_EQ(katalog.Select(c.nummer, c.variante), c.row >= 0);
        const std::string zeile = katalog.GetZeile(c.row);
        EXPECT_EQ(katalog.GetSelectedID(), GetField(zeile, '|', 0));
        EXPECT_EQ(katalog.GetSelectedKuerzel(), GetField(zeile, '|', 1));
        EXPECT_EQ(katalog.GetSelectedName(), GetField(zeile, '|', 2));
        EXPECT_EQ(katalog.GetSelectedVariante(), GetField(zeile, '|', 4));
        // The lookup that keeps no state finds the same row.
        const std::optional<std::string_view> name = CPruefartKatalog::FindName(c.nummer, c.variante);
        EXPECT_EQ(name.has_value(), c.row >= 0);
        EXPECT_EQ(std::string(name.value_or("")), GetField(zeile, '|', 2));
    }
    ASSERT_TRUE(katalog.Select("1017", 2));
    EXPECT_EQ(katalog.GetSelectedName(), "Wasserdurchlässigkeitsbeiwert v");
}

TEST(PruefartKatalog, SelectedKuerzelAnzeige)
{
    CPruefartKatalog katalog = Filled();
    // Every row of 1018 shows "GK/KP" here, unlike GetKuerzelAnzeige.
    for (const int variante : {0, 1, 2}) {
        ASSERT_TRUE(katalog.Select("1018", variante)) << variante;
        EXPECT_EQ(katalog.GetSelectedKuerzelAnzeige(), "GK/KP") << variante;
    }
    EXPECT_FALSE(katalog.Select("1018", 3));
    EXPECT_EQ(katalog.GetSelectedKuerzelAnzeige(), "");
    ASSERT_TRUE(katalog.Select("1017", 2));
    EXPECT_EQ(katalog.GetSelectedKuerzelAnzeige(), "WD");
}

TEST(PruefartKatalog, SelectBeforeFillFindsNothing)
{
    CPruefartKatalog katalog;
    EXPECT_FALSE(katalog.Select("1001", 0));
    EXPECT_EQ(katalog.GetSelectedID(), "");
}

} // namespace
