// The summary row of a measurement and the export lines, clipboard text and file bytes built
// from it.
#include "sheets/eckdaten/EckdatenZeile.h"

#include "foundation/TextUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The cells of a row: the texts before each '|'. A row that ends in '|' has nothing after it.
std::vector<std::string> Zellen(const std::string& zeile)
{
    std::vector<std::string> zellen;
    std::size_t anfang = 0;
    for (std::size_t strich = zeile.find('|'); strich != std::string::npos; strich = zeile.find('|', anfang)) {
        zellen.push_back(zeile.substr(anfang, strich - anfang));
        anfang = strich + 1;
    }
    EXPECT_EQ(anfang, zeile.size()) << "text after the last cell: " << zeile;
    return zellen;
}

MESSUNG Messung(const char* lfdNr, const char* station, const char* schicht = "", const char* lage = "",
                const char* text = "")
{
    MESSUNG m;
    m.lfdNr = lfdNr;
    m.nLfdNr = ParseInt(lfdNr);
    m.station = station;
    m.schicht = schicht;
    m.lage = lage;
    m.text = text;
    return m;
}

// Item 1 of daten_allgemein: area, -, -, -, soil, origin, state, -, number, date.
constexpr const char* kAllgemein = "{}{Damm Nord||||Sand|Grube|erdfeucht||17|20240131}";

// A plate load protocol (scheme 0): position 26 is Ev2 (key 18), position 30 Evd (key 20).
CProtokoll Plattendruck(const std::vector<MESSUNG>& messungen, const char* speziell = "")
{
    CProtokoll p;
    p.Create("P1", "1", "1003");
    p.SetPruefunterartKuerzel("LD");
    p.SetDaten(kAllgemein, speziell);
    for (const MESSUNG& m : messungen) p.AddMessung(m);
    return p;
}

// A protocol of a test type by its code, with daten_speziell and one measurement.
CProtokoll Pruefart(const char* pruefart, const char* kuerzel, const std::string& speziell)
{
    CProtokoll p;
    p.Create("P2", "1", pruefart);
    p.SetPruefunterartKuerzel(kuerzel);
    p.SetDaten(kAllgemein, speziell);
    p.AddMessung(Messung("1", "0+100"));
    return p;
}

// Tests set the user's decimal separator; each leaves it as it found it.
class Messungszeile : public ::testing::Test {
protected:
    void SetUp() override { m_vorher = GetUserDecimalSeparator(); }
    void TearDown() override { SetUserDecimalSeparator(m_vorher); }

private:
    std::string m_vorher;
};

TEST_F(Messungszeile, CellsForPrintAndFileAndForTheClipboard)
{
    SetUserDecimalSeparator(",");
    const CProtokoll p = Plattendruck({Messung("1", "0+100", "OK Planum", "links", "[EV2|45.3][EVD|48.25]")});

    const std::vector<std::string> gespeichert = Zellen(BuildEckdatenZeile(p, {"1", 0}, false));
    ASSERT_EQ(gespeichert.size(), 25u);
    const std::vector<std::string> kopf = {"17", "20240131", "Damm Nord", "0+100", "OK Planum",
                                           "links", "Sand",     "Grube",     "erdfeucht", "LD"};
    EXPECT_EQ(std::vector<std::string>(gespeichert.begin(), gespeichert.begin() + 10), kopf);
    EXPECT_EQ(gespeichert[19], "45.3");  // position 26: Ev2, as stored
    EXPECT_EQ(gespeichert[23], "48.25"); // position 30: Evd

    // The clipboard shows the date day.month.year and the user's separator.
    const std::vector<std::string> export_ = Zellen(BuildEckdatenZeile(p, {"1", 0}, true));
    ASSERT_EQ(export_.size(), 25u);
    EXPECT_EQ(export_[1], "31.01.2024");
    EXPECT_EQ(export_[19], "45,3");
    EXPECT_EQ(export_[23], "48,25");
}

// The row names its measurement by position and running number: two measurements with the same
// running number each give their own values; an unknown running number takes the last one.
TEST_F(Messungszeile, RowFindsItsMeasurement)
{
    const CProtokoll p = Plattendruck({Messung("1", "A", "", "", "[EV2|10]"), Messung("2", "B", "", "", "[EV2|20]"),
                                       Messung("2", "C", "", "", "[EV2|30]")});
    struct Fall {
        const char* name;
        MESSUNGSWAHL wahl;
        const char* station;
        const char* ev2;
    };
    const Fall faelle[] = {
        {"second of two with the same number", {"2", 2}, "C", "30"},
        {"first of two with the same number", {"2", 1}, "B", "20"},
        {"no position: first with the number", {"2", -1}, "B", "20"},
        {"position of another number", {"1", 2}, "A", "10"},
        {"position past the end", {"1", 7}, "A", "10"},
        {"unknown number: the last", {"9", -1}, "C", "30"},
        {"unknown number at a position: the last", {"9", 0}, "C", "30"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::vector<std::string> zellen = Zellen(BuildEckdatenZeile(p, f.wahl, false));
        ASSERT_EQ(zellen.size(), 25u);
        EXPECT_EQ(zellen[3], f.station);
        EXPECT_EQ(zellen[19], f.ev2);
    }
}

TEST_F(Messungszeile, ProtocolWithoutMeasurementsGivesEmptyMeasurementCells)
{
    // The test type's own values still fill the value cells (soil replacement: Ev2 in item 2).
    SetUserDecimalSeparator(".");
    CProtokoll p;
    p.Create("P3", "1", "1010");
    p.SetPruefunterartKuerzel("BA");
    p.SetDaten(kAllgemein, "{}{}{LP 4||62,5}");
    for (const bool fuerExport : {false, true}) {
        SCOPED_TRACE(fuerExport);
        const std::vector<std::string> zellen = Zellen(BuildEckdatenZeile(p, {"1", 0}, fuerExport));
        ASSERT_EQ(zellen.size(), 25u);
        EXPECT_EQ(zellen[2], "Damm Nord");
        EXPECT_EQ(zellen[3], "");
        EXPECT_EQ(zellen[4], "");
        EXPECT_EQ(zellen[5], "");
        EXPECT_EQ(zellen[10], "LP 4"); // scheme 3, position 17: LP number
        EXPECT_EQ(zellen[11], fuerExport ? "62.5" : "62,5");
    }
}

// Values that hold the row's own separators stay one cell each.
TEST_F(Messungszeile, SeparatorsInsideValuesKeepTheCells)
{
    const CProtokoll p = Plattendruck({Messung("1", "0+1|00", "oben\r\nunten", "links\tRand", "[EV2|4\n5]")});
    for (const bool fuerExport : {false, true}) {
        SCOPED_TRACE(fuerExport);
        const std::vector<std::string> zellen = Zellen(BuildEckdatenZeile(p, {"1", 0}, fuerExport));
        ASSERT_EQ(zellen.size(), 25u);
        EXPECT_EQ(zellen[3], "0+1#00");
        EXPECT_EQ(zellen[4], "oben unten");
        EXPECT_EQ(zellen[5], "links Rand");
        EXPECT_EQ(zellen[19], "4 5");
    }

    // The prefix too; the clipboard then has 1 + 25 + 1 fields per line.
    const std::string zeile = BuildExportZeile(p, {"1", 0}, "K|1\n7", true);
    EXPECT_TRUE(zeile.starts_with("K#1 7-17|")) << zeile;
    const std::string text = BuildZwischenablageText({zeile});
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 25);
}

TEST(FindLastEmptyRun, CountsTheValuesUpToTheLastFilledOne)
{
    const std::string dreissig = [] {
        std::string t = "1";
        for (int i = 2; i <= 30; ++i) t += "@" + std::to_string(i);
        return t;
    }();
    struct Fall {
        std::string text;
        int n;
        int anzahl;
    };
    const Fall faelle[] = {
        {"", 5, 0},
        {"@@@@", 5, 0},
        {"1@2@3", 5, 3},
        {"1@2@3@@", 5, 3},
        {"1@2@3@4@5", 5, 5},     // all five filled
        {"1@2@3@4@5@6", 5, 5},   // fields after the first n do not count
        {"1@@3", 5, 3},          // a gap before a filled value
        {"@@@@@7", 5, 0},        // the only value lies past the first n
        {dreissig, 30, 30},      // a full probing: 3.0 m
        {"1@2", 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text + " n=" + std::to_string(f.n));
        EXPECT_EQ(FindLastEmptyRun(f.text, '@', f.n), f.anzahl);
    }
    EXPECT_EQ(FindLastEmptyRun("a|b||", '|', 4), 2);
}

// The values each test type adds after the summary row (an empty field first).
TEST_F(Messungszeile, ExportLineEndsWithTheValuesOfItsTestType)
{
    std::string schlaege = "3@4@5@6@7@8@9@10@11@12@13@14";
    for (int i = 12; i < 30; ++i) schlaege += "@";
    std::string voll = "1";
    for (int i = 2; i <= 30; ++i) voll += "@9";
    struct Fall {
        const char* name;
        const char* pruefart;
        const char* kuerzel;
        std::string speziell;
        const char* separator;
        bool zwischenablage;
        const char* ende;
    };
    const Fall faelle[] = {
        {"RS, 12 blow counts, comma", "1011", "RS", "{}{}{" + schlaege + "|||DPH}", ",", true, "||1,2|DPH"},
        {"RS in the file: the user's separator too", "1011", "RS", "{}{}{" + schlaege + "|||DPH}", ",", false,
         "||1,2|DPH"},
        {"RS, point", "1011", "RS", "{}{}{" + schlaege + "|||DPH}", ".", true, "||1.2|DPH"},
        {"RS, all 30 filled", "1011", "RS", "{}{}{" + voll + "}", ",", false, "||3,0|"},
        {"RS without blows", "1011", "RS", "{}{}{}", ",", false, "||0,0|"},
        {"KV on the clipboard: every separator", "1000", "KV", "{}{}{}{}{0.063@1.5|x|y|2.0}", ",", true,
         "||0,063@1,5|2,0"},
        {"KV in the file: as stored", "1000", "KV", "{}{}{}{}{0.063@1.5|x|y|2.0}", ",", false, "||0.063@1.5|2.0"},
        {"CA", "1016", "CA", "{}{}{|||||||||||1@2@3@4@5}", ",", false, "||5"},
        {"GV", "1013", "GV", "{}{}{}{}{|||||1@2@@}", ",", false, "||2"},
        {"KD", "1008", "KD", "{}{}{}{}{|||||||1}", ",", false, "||1"},
        {"WG", "1012", "WG", "{}{}{}{}{}", ",", false, "||0"},
        {"other test type: nothing", "1003", "LD", "{}{}{1@2}", ",", false, "|"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        SetUserDecimalSeparator(f.separator);
        const CProtokoll p = Pruefart(f.pruefart, f.kuerzel, f.speziell);
        const std::string zeile = BuildExportZeile(p, {"1", 0}, "K17", f.zwischenablage);
        EXPECT_TRUE(zeile.starts_with("K17-17|")) << zeile;
        EXPECT_TRUE(zeile.ends_with(f.ende)) << zeile;
    }
}

TEST_F(Messungszeile, ClipboardTextAndFileBytes)
{
    SetUserDecimalSeparator(",");
    const CProtokoll p = Plattendruck({Messung("1", "0+100", "", "", "[EVD|48.2]"), Messung("2", "0+200")});
    const std::vector<std::string> ablage = {BuildExportZeile(p, {"1", 0}, "K17", true),
                                             BuildExportZeile(p, {"2", 1}, "K17", true)};
    const std::string text = BuildZwischenablageText(ablage);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_FALSE(text.ends_with("\n"));
    EXPECT_EQ(text.find('|'), std::string::npos);
    EXPECT_TRUE(text.starts_with("K17-17\t31.01.2024\tDamm Nord\t0+100\t")) << text;
    EXPECT_NE(text.find("\t48,2\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\nK17-17\t31.01.2024\tDamm Nord\t0+200\t"), std::string::npos) << text;
    EXPECT_EQ(BuildZwischenablageText({}), "");

    // The file: the date and separators as stored, quotes, CR LF, Windows-1252.
    const std::vector<std::string> datei = {BuildExportZeile(p, {"1", 0}, "K17", false),
                                            BuildExportZeile(p, {"2", 1}, "", false)};
    const std::string bytes = BuildExportDatei(datei);
    EXPECT_TRUE(bytes.starts_with("\"K17-17|20240131|Damm Nord|0+100|")) << bytes;
    EXPECT_NE(bytes.find("|48.2|"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("|\"\r\n\"-17|20240131|Damm Nord|0+200|"), std::string::npos) << bytes;
    EXPECT_TRUE(bytes.ends_with("|\"\r\n")) << bytes;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 2);

    EXPECT_EQ(BuildExportDatei({"Grüße €|Ω"}), "\"Gr\xFC\xDF" "e \x80|?\"\r\n");
    EXPECT_EQ(BuildExportDatei({}), "");
}

} // namespace
