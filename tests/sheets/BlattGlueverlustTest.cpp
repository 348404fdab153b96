// Loss-on-ignition sheet: the fixed texts and rules of both tables, every value of the five
// partial tests and the mean at its grid position, and the body on every page of the test.
#include "sheets/ProtokollBlatt.h"
#include "sheets/versuche/Versuchsarten.h"

#include "tests/sheets/BlattTestHilfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace blatttest;

// Column edges: partial test j owns kE[j + 3] to kE[j + 4].
constexpr double kE[9] = {0, 9, 10.5, 12.5, 16, 19.5, 23, 26.5, 30};
constexpr double kTabelle1 = 18, kTabelle2 = 24.3;
constexpr const char* kTitel = "Bestimmung des Glühverlustes nach DIN 18128";

const LOGPEN kPen0{PS_SOLID, 1, RGB(100, 100, 100)};
const LOGPEN kPen1{PS_SOLID, 20, 0};

// Three partial tests as the program stores them; fields 6 to 8 and block 2 are never printed.
const std::string kDreiTeilversuche = Block({"T 4@T 7@T 12@@", "18,524@19,107@18,866@@", "43,611@45,280@44,095@@",
                                             "42,758@44,364@43,262@@", "0,853@0,916@0,833@@", "0,034@0,035@0,033@@",
                                             "Feld 6", "Feld 7", "Feld 8", "0,034"});

std::string Doc(const std::string& b1, const std::string& b2, const std::string& seiten)
{
    return R"(<protokoll version="0.0.2" ID="P-1" titel_ID="5" pruefart_ID="1013" pruefart_VER="1" )"
           R"(pruefunterartKuerzel="GV"><daten><daten_allgemein>{}{}{}{)" +
           seiten + "}</daten_allgemein><daten_speziell>{}{}{}{}{" + b1 + "}{" + b2 +
           "}</daten_speziell><daten_messungen/></daten></protokoll>";
}

// A line as it lies on the device: end points in order, and its pen.
using Linie = std::tuple<int, int, int, int, int, int, COLORREF>;

Linie AlsLinie(CPoint a, CPoint b, const LOGPEN& pen)
{
    if (std::tie(b.x, b.y) < std::tie(a.x, a.y)) std::swap(a, b);
    return {a.x, a.y, b.x, b.y, pen.style, pen.width, pen.color};
}

class Glueverlust : public BlattTest {
protected:
    void Drucke(const std::string& b1, const std::string& b2 = "", const std::string& seiten = "", int seite = 1)
    {
        ASSERT_TRUE(versuch.ParseXml(Doc(b1, b2, seiten), false));
        ZeichneSeite(versuch, seite);
        // The fonts the page was drawn with, for the mark-up checks.
        blatt = std::make_unique<CProtokollBlatt>();
        blatt->Init(nullptr);
    }

    // A value aligned on its decimal separator (code 12) at the grid point of a table.
    bool Dezimal(double x, double y, double oy, const std::string& text) const
    {
        return DezimalAn(dc, Platz::DezimalUnten, x, y, 0, oy, text);
    }

    // Every line drawn inside the table from row 0 to row `hoehe` at origin (0, oy).
    std::vector<Linie> LinienIn(double oy, double hoehe) const
    {
        const CPoint lo = Device(0, 0, 0, oy);
        const CPoint ru = Device(30, hoehe, 0, oy);
        const auto innen = [&](CPoint p) { return p.x >= lo.x && p.x <= ru.x && p.y <= lo.y && p.y >= ru.y; };
        std::vector<Linie> linien;
        for (const RecordingDc::Segment& s : dc.Lines())
            if (innen(s.from) && innen(s.to)) linien.push_back(AlsLinie(s.from, s.to, s.pen));
        std::sort(linien.begin(), linien.end());
        return linien;
    }

    CV_Glueverlust versuch;
};

TEST_F(Glueverlust, PrintsEachPartialTestInItsColumnAndTheMean)
{
    Drucke(kDreiTeilversuche, "Block 2");
    PruefeTitel(dc, kTitel);

    // The stored sub-values of each field, partial tests 4 and 5 empty.
    const struct {
        double oy, y;
        int feld;
        const char* werte[5];
    } zeilen[] = {
        {kTabelle1, 3, 1, {"18,524", "19,107", "18,866", "", ""}},
        {kTabelle1, 4, 2, {"43,611", "45,280", "44,095", "", ""}},
        {kTabelle1, 5, 3, {"42,758", "44,364", "43,262", "", ""}},
        {kTabelle2, 1, 4, {"0,853", "0,916", "0,833", "", ""}},
        {kTabelle2, 2, 5, {"0,034", "0,035", "0,033", "", ""}},
    };
    const char* tiegel[5] = {"T 4", "T 7", "T 12", "", ""};
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        const double mitte = (kE[j + 3] + kE[j + 4]) * 0.5;
        // The running numbers stand in all five columns, whether the test has them or not.
        EXPECT_EQ(TextAt(dc, 6, mitte, 1, 0, kTabelle1), std::to_string(j + 1));
        EXPECT_EQ(TextAt(dc, 6, mitte, 2, 0, kTabelle1), tiegel[j]);
        for (const auto& z : zeilen)
            EXPECT_TRUE(Dezimal(kE[j + 4] - 1, z.y, z.oy, z.werte[j])) << "field " << z.feld;
    }
    // The mean on its separator in the middle of the one value cell.
    EXPECT_TRUE(Dezimal(21.25, 3, kTabelle2, "0,034"));
    EXPECT_TRUE(SameFont(dc.FindText("43,611")->logFont, "Tahoma", 300, 400));
    for (const char* nie : {"Feld 6", "Feld 7", "Feld 8", "Block 2"}) EXPECT_FALSE(HasText(dc, nie)) << nie;
}

TEST_F(Glueverlust, ValuesAlignOnTheirLastSeparatorAsStored)
{
    // Comma, point, both (the point counts), none, and a value too long for its column: each is
    // drawn as it stands and only the separator decides where.
    const std::vector<std::string> werte = {"12,5", "7.25", "1.234,5", "100", "123456789,123456"};
    std::string m1;
    for (const std::string& w : werte) {
        if (!m1.empty()) m1 += '@';
        m1 += w;
    }
    Drucke(Block({"", m1, "", "", "", "", "", "", "", "3.4"}));
    for (int j = 0; j < 5; ++j) EXPECT_TRUE(Dezimal(kE[j + 4] - 1, 3, kTabelle1, werte[static_cast<std::size_t>(j)])) << j;
    EXPECT_TRUE(Dezimal(21.25, 3, kTabelle2, "3.4"));
}

TEST_F(Glueverlust, LabelsSymbolsAndUnitsOfBothTables)
{
    Drucke("");
    const struct {
        double oy, y;
        const char* label;
        const char* symbol;  // nullptr: the row has none
        bool markup;         // the symbol is caption mark-up (code 22) rather than plain text
        const char* einheit; // nullptr: the row has none
    } zeilen[] = {
        {kTabelle1, 1, "Teilversuch Nummer", nullptr, false, nullptr},
        {kTabelle1, 2, "Tiegel-Nr.", nullptr, false, nullptr},
        {kTabelle1, 3, "Masse Tiegel", "m1", true, "[g]"},
        {kTabelle1, 4, "Masse Tiegel + ungeglühte Probe", "m2", true, "[g]"},
        {kTabelle1, 5, "Masse Tiegel + geglühte Probe", "m3", true, "[g]"},
        {kTabelle2, 1, "Masseverlust", "m4", false, "[g]"},
        {kTabelle2, 2, "Glühverlust (Teilversuch)", "Vgl", false, nullptr},
        {kTabelle2, 3, "Glühverlust Mittelwert", "Vgl", false, nullptr},
    };
    for (const auto& z : zeilen) {
        SCOPED_TRACE(z.label);
        EXPECT_EQ(TextAt(dc, 3, 0, z.y, 0, z.oy), z.label);
        EXPECT_TRUE(SameFont(TextsAt(dc, 3, 0, z.y, 0, z.oy).at(0).logFont, "Tahoma", 300, 400));
        EXPECT_EQ(TextAt(dc, 6, 11.5, z.y, 0, z.oy), z.einheit ? std::optional<std::string>(z.einheit) : std::nullopt);
        if (z.symbol == nullptr) {
            EXPECT_EQ(TextAt(dc, 3, 9, z.y, 0, z.oy), std::nullopt);
            EXPECT_FALSE(MarkupAn(22, 9, z.y, 0, z.oy, "m"));
        } else if (z.markup) {
            EXPECT_TRUE(MarkupAn(22, 9, z.y, 0, z.oy, z.symbol, true));
        } else {
            EXPECT_EQ(TextAt(dc, 3, 9, z.y, 0, z.oy), z.symbol);
        }
    }
}

TEST_F(Glueverlust, RulesOfBothTablesAndNoOthers)
{
    Drucke(kDreiTeilversuche);
    struct Soll {
        double x1, y1, x2, y2;
        LOGPEN pen;
    };
    const auto erwartet = [](double oy, const std::vector<Soll>& soll) {
        std::vector<Linie> linien;
        for (const Soll& s : soll) linien.push_back(AlsLinie(Device(s.x1, s.y1, 0, oy), Device(s.x2, s.y2, 0, oy), s.pen));
        std::sort(linien.begin(), linien.end());
        return linien;
    };
    const std::vector<Soll> tabelle1 = {
        // Outline and the strong edge after the unit column.
        {0, 0, 0, 5, kPen1}, {0, 5, 30, 5, kPen1}, {30, 5, 30, 0, kPen1}, {30, 0, 0, 0, kPen1}, {12.5, 0, 12.5, 5, kPen1},
        // Rows.
        {0, 1, 30, 1, kPen0}, {0, 2, 30, 2, kPen0}, {0, 3, 30, 3, kPen0}, {0, 4, 30, 4, kPen0},
        // Symbol and unit columns only in the weighing rows; the value columns all the way.
        {9, 2, 9, 5, kPen0}, {10.5, 2, 10.5, 5, kPen0}, {12.5, 0, 12.5, 5, kPen0}, {16, 0, 16, 5, kPen0},
        {19.5, 0, 19.5, 5, kPen0}, {23, 0, 23, 5, kPen0}, {26.5, 0, 26.5, 5, kPen0},
    };
    const std::vector<Soll> tabelle2 = {
        {0, 0, 0, 3, kPen1}, {0, 3, 30, 3, kPen1}, {30, 3, 30, 0, kPen1}, {30, 0, 0, 0, kPen1}, {12.5, 0, 12.5, 3, kPen1},
        {0, 1, 30, 1, kPen0}, {0, 2, 30, 2, kPen0},
        {9, 0, 9, 3, kPen0}, {10.5, 0, 10.5, 3, kPen0}, {12.5, 0, 12.5, 3, kPen0},
        // The mean row has one value cell from 12.5 to 30.
        {16, 0, 16, 2, kPen0}, {19.5, 0, 19.5, 2, kPen0}, {23, 0, 23, 2, kPen0}, {26.5, 0, 26.5, 2, kPen0},
    };
    EXPECT_EQ(LinienIn(kTabelle1, 5), erwartet(kTabelle1, tabelle1));
    EXPECT_EQ(LinienIn(kTabelle2, 3), erwartet(kTabelle2, tabelle2));
}

TEST_F(Glueverlust, DamagedOrMissingDataFillsNoOtherCell)
{
    const struct {
        const char* name;
        std::string b1;
    } faelle[] = {
        {"empty block", ""},
        {"only the mean", Block({"", "", "", "", "", "", "", "", "", "0,041"})},
        // More sub-values than the sheet has columns: the sixth and later are not printed.
        {"seven partial tests", Block({"A@B@C@D@E@F@G", "1,1@2,2@3,3@4,4@5,5@6,6@7,7"})},
        {"ragged fields", Block({"A", "1,1@2,2@3,3@4,4@5,5@6,6", "@@@@@@@@@@@@", "", "", "x@@@@@y"})},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Drucke(f.b1);
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(TextAt(dc, 6, (kE[j + 3] + kE[j + 4]) * 0.5, 1, 0, kTabelle1), std::to_string(j + 1));
        for (const char* nie : {"F", "G", "6", "6,6", "7,7", "y"}) EXPECT_FALSE(HasText(dc, nie)) << nie;
        EXPECT_EQ(TextAt(dc, 3, 0, 3, 0, kTabelle2), "Glühverlust Mittelwert");
    }
    // A long list of sub-values prints its first five.
    std::string lang;
    for (int i = 0; i < 5000; ++i) {
        if (i > 0) lang += '@';
        lang += std::to_string(i);
        lang += ",5";
    }
    Drucke(Block({"", lang}));
    for (int j = 0; j < 5; ++j) EXPECT_TRUE(Dezimal(kE[j + 4] - 1, 3, kTabelle1, std::to_string(j) + ",5")) << j;
    EXPECT_FALSE(HasText(dc, "5,5"));
}

TEST_F(Glueverlust, EveryPageOfTheTestPrintsTheSameBody)
{
    // The body follows the frame: from the title on, page 2 draws what page 1 draws.
    const auto abTitel = [this] {
        const auto& calls = dc.Calls();
        std::size_t ab = calls.size();
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].kind == RecordingDc::Kind::TextOut && calls[i].text == kTitel) ab = i;
        EXPECT_LT(ab, calls.size());
        return Aufrufe(calls, ab);
    };
    Drucke(kDreiTeilversuche, "", "2", 1);
    EXPECT_EQ(versuch.GetPageCount(), 2);
    const auto seite1 = abTitel();
    Drucke(kDreiTeilversuche, "", "2", 2);
    EXPECT_EQ(abTitel(), seite1);
    EXPECT_TRUE(Dezimal(21.25, 3, kTabelle2, "0,034"));
    EXPECT_EQ(TextAt(dc, 6, (kE[5] + kE[6]) * 0.5, 2, 0, kTabelle1), "T 12");
}

} // namespace
