// Column values of the measurement lists: value runs, station sort keys, the text and sort key of
// every kind of column, the values each test type keeps in daten_speziell, and the summary header
// of each column scheme.

#include "foundation/Spalten.h"

#include "foundation/Protokoll.h"
#include "foundation/Pruefarten.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::string Join(const std::map<int, std::string>& parts, std::string_view open, std::string_view separator,
                 std::string_view close)
{
    std::string text;
    const int last = parts.empty() ? -1 : parts.rbegin()->first;
    for (int i = 0; i <= last; ++i) {
        if (i > 0) text += separator;
        const auto it = parts.find(i);
        text += std::string(open) + (it == parts.end() ? std::string() : it->second) + std::string(close);
    }
    return text;
}

// A value string with the given items ("{...}"), the ones between them empty.
std::string Items(const std::map<int, std::string>& items) { return Join(items, "{", "", "}"); }
// One item from the given fields ('|'), the ones between them empty.
std::string Fields(const std::map<int, std::string>& fields) { return Join(fields, "", "|", ""); }

CProtokoll Protocol(std::string_view pruefart, std::string_view allgemein, std::string_view speziell)
{
    CProtokoll p;
    EXPECT_TRUE(p.Create("P-1", "1", pruefart));
    p.SetDaten(allgemein, speziell);
    return p;
}

MESSUNG Messung(std::string_view run, std::string_view station = "1+250")
{
    MESSUNG m;
    m.lfdNr = "1";
    m.nLfdNr = 1;
    m.station = station;
    m.schicht = "1. Lage";
    m.lage = "re. Fahrstreifen";
    m.text = run;
    return m;
}

struct Column {
    std::string text;
    std::string sortKey;
};

Column ColumnOf(const CProtokoll& p, int key, const MESSUNG& m, std::string_view prefix = "")
{
    // Both outputs start stale: the text must be emptied and the sort key always set.
    Column c{"alt", "alt"};
    p.GetColumnTextAndKey(prefix, key, m, c.text, c.sortKey);
    return c;
}

// A header item 1 whose fields 1 to 3 must not show up: those columns come from the measurement.
const std::string kAllgemein =
    Items({{1, "Bereich ä|H1|H2|H3|GU|Grube Süd|steif|frei|17|20050107|08:00|09:30|Weiß|Berger öl"},
           {2, "Notiz über Ä|zweites Feld"}});

TEST(Spalten, MeasuredValueRun)
{
    struct Case {
        const char* run;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"[EV2|45,3][EV2|50]", "EV2", "45,3"},       // the first item wins
        {"[X|1][EV2|45,3]", "EV2", "45,3"},
        {"x[EV2|45]y", "EV2", "45"},                 // text between items does not count
        {"[WOPT|12][][EV2|7]", "EV2", ""},           // an empty item ends the run
        {"[WOPT|12][][EV2|7]", "WOPT", "12"},
        {"[WOPT|12]", "EV2", ""},                    // missing key
        {"", "EV2", ""},
        {"EV2|45", "EV2", ""},                       // no item at all
        {"[EV2_SOLL|45][EV2|50]", "EV2", "50"},      // keys compare exactly: no prefix match ...
        {"[EV2|45]", "EV2_SOLL", ""},
        {"[ev2|45]", "EV2", ""},                     // ... no case folding ...
        {"[EV2 |45]", "EV2", ""},                    // ... no trimming
        {"[EV2|45|x]", "EV2", "45"},                 // a further '|' ends the value
        {"[EV2]", "EV2", ""},
        {"[EV2|]", "EV2", ""},
        {"[EV2|45", "EV2", ""},                      // no ']': the item is empty and ends the run
        {"[WOPT|1][EV2|45", "EV2", ""},
        {"[EV2|4]5]", "EV2", "4"},
        {"[a[EV2|5]", "EV2", "5"},                   // items are counted by their '['
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.run) + " / " + c.key);
        EXPECT_EQ(GetMesswert(c.run, c.key), c.value);
    }
}

TEST(Spalten, StationSortKey)
{
    struct Case {
        std::string text;
        std::string key;
    };
    const Case cases[] = {
        {"1+250", "00001.2500"},
        {"0,5", "00000.5000"},
        {"-5", "00000.5000"}, // a leading '-' turns into a decimal point
        {"+5", "00000.5000"},
        {"12", "00012.0000"},
        {"0+000", "00000.0000"},
        {"1:5", "00001.5000"},
        {"1;5", "00001.5000"},
        {"1.5", "00001.5000"},
        {"1+250,5", "00001.2500"}, // reading stops where the number ends
        {"123456+789", "123456.7890"},
        // Anything that does not begin like a number or end in a digit stays as it is.
        {"", ""},
        {"km 1+250", "km 1+250"},
        {"1+250 re", "1+250 re"},
        {"1+250 ", "1+250 "},
        {"-", "-"},
        {"Ä1", "Ä1"},
        {"1Ä", "1Ä"},
        // Long digit runs neither wrap nor stop the program.
        {"1234567890123456789012345678901234567890", "1234567890123456846996462118072609669120.0000"},
        {std::string(400, '9'), "       inf"},
        {"1+" + std::string(400, '9'), "00002.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 50));
        EXPECT_EQ(BuildSortKey(c.text), c.key);
    }
}

TEST(Spalten, CommonColumnsComeFromTheHeaderAndTheMeasurement)
{
    struct Case {
        const char* prefix;
        int key;
        const char* text;
        const char* sortKey;
        const char* station = "1+250";
    };
    const Case cases[] = {
        {"", 3, "Bereich ä", "BEREICH Ä"},
        {"", 4, "1+250", "00001.2500"},
        {"", 4, "km 1+2", "KM 1+2", "km 1+2"},
        {"", 4, "", "", ""},
        {"", 5, "1. Lage", "1. LAGE"},
        {"", 6, "re. Fahrstreifen", "RE. FAHRSTREIFEN"},
        {"", 7, "GU", "GU"},
        {"", 8, "Grube Süd", "GRUBE SÜD"},
        {"", 9, "steif", "STEIF"},
        {"", 10, "frei", "FREI"},
        {"LP", 11, "LP-17", "LP-17"},
        {"", 11, "-17", "-17"},
        {"lp", 11, "lp-17", "LP-17"},
        {"", 12, "07.01.2005", "20050107"}, // sorted by the stored digits
        {"", 13, "08:00", "08:00"},
        {"", 14, "09:30", "09:30"},
        {"", 15, "Weiß", "WEIß"},
        {"", 16, "Berger öl", "BERGER ÖL"},
        {"", 28, "Notiz über Ä", "NOTIZ ÜBER Ä"},
        // The lists fill these themselves.
        {"", 0, "", ""},
        {"", 1, "", ""},
        {"", 2, "", ""},
    };
    const CProtokoll p = Protocol("1003", kAllgemein, "{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " " + c.station);
        const Column col = ColumnOf(p, c.key, Messung("[EV2|45]", c.station), c.prefix);
        EXPECT_EQ(col.text, c.text);
        EXPECT_EQ(col.sortKey, c.sortKey);
    }
}

TEST(Spalten, MeasuredColumnsReadTheRunAndSortAsNumbers)
{
    struct Case {
        int key;
        const char* text;
        const char* sortKey;
    };
    const Case cases[] = {
        {17, "-12,5", "-000012.5000"},
        {18, "45,3", "0000045.3000"},  // the first EV2 of the run
        {19, "2,5 MN", "0000002.5000"}, // a unit after the number does no harm
        {20, "0", "0"},                 // 0 and values up to 0.001 keep their text
        {21, "0,002", "0000000.0020"},
        {22, "0,001", "0,001"},
        {26, "-0,0005", "-0,0005"},
        {23, "pv 7", "pv 7"},           // no number: the text as it is, not upper-cased
        {24, "abc", "abc"},
        {29, "98", "0000098.0000"},
        {30, "100", "0000100.0000"},
        {32, "123456789", "123456789.0000"},
        {36, "7,5 %", "0000007.5000"},
        {60, "12", "0000012.0000"},
        {61, "3,4", "0000003.4000"},
        {25, "", ""}, // not in the run, nothing kept for this test type
        // These keys name run items too, but their columns never read the run.
        {37, "", ""},
        {39, "", ""},
        {41, "", ""},
    };
    const std::string run = "[EV1|-12,5][EV2|45,3][EV2|50][EV2EV1|2,5 MN][EVD|0][WOPT|0,002][RPR|0,001][PRNR|pv 7]"
                            "[VERDGRAD|abc][N|-0,0005][VERDR|98][EV2_SOLL|100][EVD_SOLL|123456789][UE|7,5 %]"
                            "[KALKGEH|12][GLVERL|3,4][WZUG|5][DICKEBA|30][WASSERDLKB|1E-5]";
    const CProtokoll p = Protocol("1003", kAllgemein, "{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Column col = ColumnOf(p, c.key, Messung(run));
        EXPECT_EQ(col.text, c.text);
        EXPECT_EQ(col.sortKey, c.sortKey);
    }
}

// daten_speziell with "Wert" at one place and a different text at every other item, field and
// sub-value, so that a read from the wrong place shows.
std::string SpeziellWith(int item, int field, int sub)
{
    std::map<int, std::string> items;
    for (int i = 0; i <= 5; ++i) {
        std::map<int, std::string> fields;
        for (int f = 0; f < 30; ++f) {
            if (i != item || f != field) {
                fields[f] = "i" + std::to_string(i) + "f" + std::to_string(f);
            } else if (sub < 0) {
                fields[f] = "Wert";
            } else {
                std::map<int, std::string> subs;
                for (int k = 0; k < 18; ++k) subs[k] = k == sub ? "Wert" : "s" + std::to_string(k);
                fields[f] = Join(subs, "", "@", "");
            }
        }
        items[i] = Fields(fields);
    }
    return Items(items);
}

struct SpeziellCase {
    int pruefart;
    int key;
    int item;
    int field;
    int sub; // -1: the whole field
    const char* text;
    const char* sortKey;
};

// Where each test type keeps its column values. Proctor (1001) and the grain-size D100 column
// depend on more than one place and have tests of their own.
const SpeziellCase kSpeziell[] = {
    {1000, 45, 4, 15, 0, "Wert", "WERT"},
    {1000, 46, 4, 15, 2, "Wert", "WERT"},
    {1000, 47, 4, 15, 3, "Wert", "WERT"},
    {1000, 48, 4, 15, 4, "Wert", "WERT"},
    {1000, 49, 4, 15, 5, "Wert", "WERT"},
    {1000, 58, 4, 15, 6, "Wert", "WERT"},
    {1000, 50, 4, 15, 10, "Wert", "WERT"},
    {1000, 51, 4, 15, 11, "Wert", "WERT"},
    {1000, 52, 4, 15, 12, "Wert", "WERT"},
    {1000, 53, 4, 15, 13, "Wert", "WERT"},
    {1000, 54, 4, 15, 14, "Wert", "WERT"},
    {1000, 55, 4, 15, 15, "Wert", "WERT"},
    {1000, 56, 4, 15, 16, "Wert", "WERT"},
    {1000, 59, 4, 15, 17, "Wert", "WERT"},
    {1006, 62, 4, 8, -1, "Wert", "WERT"},
    {1006, 63, 4, 9, -1, "Wert", "WERT"},
    {1006, 64, 4, 10, -1, "Wert", "WERT"},
    {1006, 65, 4, 18, -1, "Wert", "WERT"},
    {1006, 66, 4, 11, -1, "Wert", "WERT"},
    {1006, 67, 4, 12, -1, "Wert", "WERT"},
    {1006, 25, 4, 5, -1, "Wert", "Wert"}, // a measured column: no number keeps the text
    {1008, 40, 4, 9, -1, "Wert", "WERT"},
    {1009, 23, 2, 0, -1, "Wert", "Wert"},
    {1009, 21, 2, 2, -1, "Wert", "Wert"},
    {1009, 22, 2, 3, -1, "Wert", "Wert"},
    {1009, 25, 2, 4, -1, "Wert", "Wert"},
    {1009, 37, 2, 9, -1, "Wert", "WERT"},
    {1009, 68, 2, 6, -1, " Wert", " WERT"}, // the binder name with a leading blank
    {1009, 69, 2, 7, -1, "Wert", "WERT"},
    {1009, 70, 2, 8, -1, "Wert", "WERT"},
    {1010, 38, 2, 0, -1, "Wert", "WERT"},
    {1010, 18, 2, 2, -1, "Wert", "Wert"},
    {1010, 30, 2, 3, -1, "Wert", "Wert"},
    {1010, 39, 4, 6, -1, "Wert", "WERT"},
    {1013, 61, 4, 9, -1, "Wert", "Wert"},
    {1015, 42, 2, 4, 5, "Wert", "WERT"},
    {1015, 43, 2, 5, 5, "Wert", "WERT"},
    {1015, 44, 2, 6, 5, "Wert", "WERT"},
    {1016, 60, 4, 12, -1, "Wert", "Wert"},
    {1017, 41, 4, 27, 0, "Wert", "WERT"},
    {1020, 71, 4, 1, -1, "Wert", "WERT"},
};

TEST(Spalten, EachTestTypeReadsItsOwnPlaceInDatenSpeziell)
{
    const MESSUNG leer = Messung("");
    for (const SpeziellCase& c : kSpeziell) {
        SCOPED_TRACE(std::to_string(c.pruefart) + " key " + std::to_string(c.key));
        const CProtokoll p = Protocol(std::to_string(c.pruefart), "", SpeziellWith(c.item, c.field, c.sub));
        const Column col = ColumnOf(p, c.key, leer);
        EXPECT_EQ(col.text, c.text);
        EXPECT_EQ(col.sortKey, c.sortKey);

        std::string text = "alt";
        p.GetSpeziellColumnValue(c.key, 99, text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(Spalten, NoOtherTestTypeAndKeyGivesAValue)
{
    // Every item, field and sub-value holds text; only the places above may show it.
    std::map<int, std::string> fields;
    for (int f = 0; f < 30; ++f) fields[f] = "v@v@v@v@v@v@v@v@v@v@v@v@v@v@v@v@v@v";
    std::map<int, std::string> items;
    for (int i = 0; i <= 5; ++i) items[i] = Fields(fields);
    const std::string voll = Items(items);

    std::set<std::pair<int, int>> listed;
    for (const SpeziellCase& c : kSpeziell) listed.emplace(c.pruefart, c.key);
    listed.emplace(1000, 57);
    for (int key : {21, 22, 34, 35, 36}) listed.emplace(1001, key);

    std::vector<int> keys = {0, 1, 2, -1, -100, kListenspaltenAnzahl, 1000, INT_MIN, INT_MAX};
    for (int key = 17; key < kListenspaltenAnzahl; ++key)
        if (key != 28) keys.push_back(key);

    std::vector<int> pruefarten = {0, 4711};
    for (int pruefart = Pruefarten().front().nr; pruefart <= Pruefarten().back().nr + 1; ++pruefart)
        pruefarten.push_back(pruefart);

    const MESSUNG leer = Messung("");
    for (int pruefart : pruefarten) {
        const CProtokoll p = Protocol(std::to_string(pruefart), "", voll);
        for (int key : keys) {
            if (listed.contains({pruefart, key})) continue;
            SCOPED_TRACE(std::to_string(pruefart) + " key " + std::to_string(key));
            const Column col = ColumnOf(p, key, leer);
            EXPECT_EQ(col.text, "");
            EXPECT_EQ(col.sortKey, "");

            std::string text = "alt";
            p.GetSpeziellColumnValue(key, 1, text);
            EXPECT_EQ(text, "alt"); // no entry leaves the text as it was
        }
    }
}

TEST(Spalten, RunFirstThenDatenSpeziell)
{
    struct Case {
        const char* name;
        int pruefart;
        const char* ue; // item 2, field 7: the oversize fraction of a Proctor test
        const char* run;
        int key;
        const char* text;
        const char* sortKey;
    };
    const Case cases[] = {
        {"Proctor without oversize", 1001, "", "", 21, "12,4", "0000012.4000"},
        {"Proctor without oversize", 1001, "", "", 22, "1,952", "0000001.9520"},
        {"Proctor without oversize", 1001, "", "", 34, "", ""},
        {"Proctor without oversize", 1001, "", "", 35, "", ""},
        {"Proctor without oversize", 1001, "", "", 36, "", ""},
        {"Proctor with oversize", 1001, "0,12", "", 21, "", ""},
        {"Proctor with oversize", 1001, "0,12", "", 22, "", ""},
        {"Proctor with oversize", 1001, "0,12", "", 34, "12,4", "0000012.4000"},
        {"Proctor with oversize", 1001, "0,12", "", 35, "1,952", "0000001.9520"},
        {"Proctor with oversize", 1001, "0,12", "", 36, "0,12", "0000000.1200"},
        {"a value in the run wins", 1001, "0,12", "[WOPT|13]", 21, "13", "0000013.0000"},
        {"only Proctor switches", 1002, "0,12", "", 36, "", ""},
        {"RD of a Proctor test stays empty", 1001, "", "[VERDR|98]", 29, "", ""},
        {"RD of other test types", 1002, "", "[VERDR|98]", 29, "98", "0000098.0000"},
        {"[] ends the run, soil replacement falls back", 1010, "", "[WOPT|12][][EV2|7]", 18, "21,4", "0000021.4000"},
        {"soil replacement, value in the run", 1010, "", "[EV2|7]", 18, "7", "0000007.0000"},
        {"[] ends the run, nothing to fall back on", 1003, "", "[WOPT|12][][EV2|7]", 18, "", ""},
        {"binder name empty: the blank stays", 1009, "", "", 68, " ", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " key " + std::to_string(c.key));
        const std::string speziell =
            Items({{2, Fields({{2, "21,4"}, {7, c.ue}})}, {4, Fields({{19, "12,4@x"}, {20, "1,952@y"}})}});
        const CProtokoll p = Protocol(std::to_string(c.pruefart), "", speziell);
        const Column col = ColumnOf(p, c.key, Messung(c.run));
        EXPECT_EQ(col.text, c.text);
        EXPECT_EQ(col.sortKey, c.sortKey);
        // A copy reads the same, also one made over a protocol of another test type (the loader
        // copies the protocols it does not take over).
        CProtokoll kopie = Protocol("1000", "", "");
        kopie = p;
        const Column ausKopie = ColumnOf(kopie, c.key, Messung(c.run));
        EXPECT_EQ(ausKopie.text, c.text);
        EXPECT_EQ(ausKopie.sortKey, c.sortKey);
    }
}

TEST(Spalten, GrainSizeD100IsTheLastSieveInUse)
{
    std::string siebe;
    for (int k = 0; k <= 16; ++k) siebe += (k ? "@v" : "v") + std::to_string(k);
    struct Case {
        std::string item2;
        const char* text;
        const char* sortKey;
    };
    const Case cases[] = {
        {"a@b@c", "c", "C"},
        {"a@b@c@@@", "c", "C"},     // empty sieves after it do not count
        {"a", "", ""},              // sub-value 0 is no sieve
        {"", "", ""},
        {siebe, "v15", "V15"},      // sub-value 16 lies beyond the sieves
        {"a" + std::string(16, '@') + "x", "", ""},
        {"a@b|z@y", "b", "B"},      // only field 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item2);
        const CProtokoll p = Protocol("1000", "", Items({{2, c.item2}}));
        const Column col = ColumnOf(p, 57, Messung("[D100|99]"));
        EXPECT_EQ(col.text, c.text);
        EXPECT_EQ(col.sortKey, c.sortKey);
    }
}

TEST(Spalten, ColumnTextByPositionInTheScheme)
{
    struct Case {
        const char* pruefart;
        int position;
        const char* text;
    };
    const Case cases[] = {
        {"1003", 0, ""},
        {"1003", 3, "Bereich ä"},
        {"1003", 11, "-17"}, // no prefix here
        {"1003", 12, "07.01.2005"},
        {"1003", 17, "pv 7"},  // key 23
        {"1003", 31, "45"},    // key 32, the last column of the scheme
        {"1003", 32, ""},      // behind the last column: key 0
        // Positions outside the scheme read position 0 (key 0), not some other column.
        {"1003", 36, ""},
        {"1003", 39, ""},
        {"1003", 47, ""},
        {"1003", -1, ""},
        {"1003", -33, ""},
        {"1003", INT_MAX, ""},
        {"1003", INT_MIN, ""},
        // The scheme follows the test type.
        {"1010", 17, "LP 5"}, // key 38
        {"1010", 20, "30"},   // key 39
        {"1010", 21, ""},
    };
    const std::string speziell = Items({{2, "LP 5"}, {4, Fields({{6, "30"}})}});
    const MESSUNG m = Messung("[PRNR|pv 7][EVD_SOLL|45][EV2|50]");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pruefart) + " position " + std::to_string(c.position));
        const CProtokoll p = Protocol(c.pruefart, kAllgemein, speziell);
        EXPECT_EQ(p.GetColumnText(c.position, m), c.text);
    }
}

TEST(Spalten, SchemeAndSummaryHeaderFollowTheTestType)
{
    struct Case {
        const char* pruefart;
        int scheme;
        int count;
        int firstOwnKey; // position 17
        int lastKey;     // position count - 1
        const char* group1;
        const char* group2;
        const char* subgroup1;
        const char* column1;
        const char* unit1;
    };
    const Case cases[] = {
        {"1000", 7, 32, 58, 59, "Siebweite bei den Durchgangssummen", "Anteile der Kornfraktionen", "", "ungleichf.", "u"},
        {"1001", 1, 29, 23, 33, "Verdichtungsprüfungen", "", "Proctorversuch ohne ü", "PV-Nr.", ""},
        {"1002", 1, 29, 23, 33, "Verdichtungsprüfungen", "", "Proctorversuch ohne ü", "PV-Nr.", ""},
        {"1007", 1, 29, 23, 33, "Verdichtungsprüfungen", "", "Proctorversuch ohne ü", "PV-Nr.", ""},
        {"1006", 10, 24, 62, 67, "Zustandsgrenzen", "", "", "wl", ""},
        {"1008", 4, 18, 40, 40, "Korndichte", "", "Rohdichte", "im Mittel", "[g/cm³]"},
        {"1009", 2, 25, 23, 68, "Verdichtungsprüfungen", "", "Proctorversuch", "PV-Nr.", ""},
        {"1010", 3, 21, 38, 39, "Bodenaustausch", "", "", "LP-Nr.", ""},
        {"1013", 9, 18, 61, 61, "Glühverlust", "", "im Mittel", "V<t>gl", ""},
        {"1015", 6, 20, 42, 44, "Filterstabilität", "", "Kornverteilung", "Nr 1", ""},
        {"1016", 8, 18, 60, 60, "Kalkgehalt", "", "im Mittel", "V<t>Ca", "[%]"},
        {"1017", 5, 18, 41, 41, "Wasserdurchlässigkeitsbeiwert", "", "", "k10", "[m/s]"},
        {"1020", 11, 18, 71, 71, "", "", "Betreff", "", ""},
        {"1003", 0, 32, 23, 32, "Verdichtungsprüfungen", "Tragfähigkeitsprüfungen", "Proctorversuch ohne ü", "PV-Nr.", ""},
        {"1004", 0, 32, 23, 32, "Verdichtungsprüfungen", "Tragfähigkeitsprüfungen", "Proctorversuch ohne ü", "PV-Nr.", ""},
        {"1005", 0, 32, 23, 32, "Verdichtungsprüfungen", "Tragfähigkeitsprüfungen", "Proctorversuch ohne ü", "PV-Nr.", ""},
        {"1011", 0, 32, 23, 32, "Verdichtungsprüfungen", "Tragfähigkeitsprüfungen", "Proctorversuch ohne ü", "PV-Nr.", ""},
        {"1012", 0, 32, 23, 32, "Verdichtungsprüfungen", "Tragfähigkeitsprüfungen", "Proctorversuch ohne ü", "PV-Nr.", ""},
        {"1014", 0, 32, 23, 32, "Verdichtungsprüfungen", "Tragfähigkeitsprüfungen", "Proctorversuch ohne ü", "PV-Nr.", ""},
        {"1018", 0, 32, 23, 32, "Verdichtungsprüfungen", "Tragfähigkeitsprüfungen", "Proctorversuch ohne ü", "PV-Nr.", ""},
        {"1019", 0, 32, 23, 32, "Verdichtungsprüfungen", "Tragfähigkeitsprüfungen", "Proctorversuch ohne ü", "PV-Nr.", ""},
        {"4711", 0, 32, 23, 32, "Verdichtungsprüfungen", "Tragfähigkeitsprüfungen", "Proctorversuch ohne ü", "PV-Nr.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pruefart);
        const CProtokoll p = Protocol(c.pruefart, "", "");
        ASSERT_EQ(p.GetSpaltenSchema(), c.scheme);
        EXPECT_EQ(GetSchemaSpaltenAnzahl(c.scheme), c.count);
        for (int j = 0; j <= 16; ++j) EXPECT_EQ(GetSchemaSpaltenKey(c.scheme, j), j);
        EXPECT_EQ(GetSchemaSpaltenKey(c.scheme, 17), c.firstOwnKey);
        EXPECT_EQ(GetSchemaSpaltenKey(c.scheme, c.count - 1), c.lastKey);

        ECKDATENKOPF kopf;
        kopf.schema = Spaltenschema::Anzahl; // no scheme: GetEckdatenKopf sets it
        p.GetEckdatenKopf(kopf);
        EXPECT_EQ(kopf.schema, c.scheme);
        EXPECT_EQ(kopf.gruppe[0], c.group1);
        EXPECT_EQ(kopf.gruppe[1], c.group2);
        EXPECT_EQ(kopf.untergruppe[0], c.subgroup1);
        EXPECT_EQ(kopf.spalte[0], c.column1);
        EXPECT_EQ(kopf.einheit[0], c.unit1);
    }
}

// A scheme without its row in a table does not build; a row of keys that leaves out the common
// columns or names a column the table lacks does, and these catch it.
TEST(Spalten, EverySchemeHasItsRowsInEveryTable)
{
    for (int schema = 0; schema < kSpaltenschemaAnzahl; ++schema) {
        SCOPED_TRACE(schema);
        const auto s = static_cast<std::size_t>(schema);
        for (int j = 1; j <= 16; ++j) EXPECT_EQ(Spaltenschemata[s].keys[static_cast<std::size_t>(j)], j);
        for (int j = 0; j < GetSchemaSpaltenAnzahl(schema); ++j) {
            const int key = GetSchemaSpaltenKey(schema, j);
            ASSERT_TRUE(key >= 0 && key < kListenspaltenAnzahl) << key;
            // Column 10 is the one without a caption.
            EXPECT_TRUE(key == 10 || !Listenspalten[key].titel.empty()) << key;
        }
    }
}

TEST(Spalten, TestDateText)
{
    struct Case {
        const char* stored;
        const char* text;
    };
    const Case cases[] = {
        {"20050107", "07.01.2005"},
        {"20051231", "31.12.2005"},
        {"2005017", "17.01.2005"}, // day from the last two characters, month from the fifth and sixth
        {"", ""},
        {"7", "07.00.7"},          // too short: what is there is read, nothing more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CProtokoll p = Protocol("1003", Items({{1, Fields({{9, c.stored}})}}), "");
        EXPECT_EQ(p.GetPruefdatumText(), c.text);
    }
}

} // namespace
