// kuvrender's print mode, run as a program on a project file built by the test.

#include "tests/KuvFixture.h"
#include "tests/Prozess.h"
#include "tests/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Runs kuvrender with the user's settings in a folder of the test's own, so that the print
// options of whoever runs the tests do not count.
ProzessErgebnis Render(const TempDir& dir, const std::vector<std::string>& args)
{
    return RunProzess(KUVRENDER_PATH, args, {{"XDG_CONFIG_HOME", dir.File("config")}});
}

std::string Protokoll(std::string_view id, std::string_view pruefart, std::string_view allgemein)
{
    return "<protokoll version=\"0.0.2\" ID=\"" + std::string(id) + "\" titel_ID=\"0\" pruefart_ID=\"" +
           std::string(pruefart) + "\" pruefart_VER=\"1\" pruefunterartKuerzel=\"\"><daten><daten_allgemein>" +
           std::string(allgemein) + "</daten_allgemein><daten_speziell>{}</daten_speziell></daten></protokoll>";
}

// The page objects of a PDF as Qt writes them ("/Type /Page", not "/Type /Pages").
int PdfSeiten(const std::string& path)
{
    const std::string pdf = ReadFileBytes(path);
    constexpr std::string_view kSeite = "/Type /Page";
    int seiten = 0;
    for (std::size_t pos = pdf.find(kSeite); pos != std::string::npos; pos = pdf.find(kSeite, pos + 1))
        if (pos + kSeite.size() < pdf.size() && pdf[pos + kSeite.size()] != 's') ++seiten;
    return seiten;
}

// Width and height of a PNG as its header states them; 0 × 0 for a file too short to have one.
std::pair<std::uint32_t, std::uint32_t> PngGroesse(const std::string& path)
{
    const std::string png = ReadFileBytes(path);
    if (png.size() < 24) return {0, 0};
    const auto be32 = [&](std::size_t i) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(png[i + k]);
        return v;
    };
    return {be32(16), be32(20)};
}

class Kuvrender : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteKuv(kuv, {
                          {2, MetadatenXml("<bezeichnung>Los 1</bezeichnung><fusstext>Fuß</fusstext>")},
                          {3, TitelListeXml({"1|A|1|"})},
                          {1, Protokoll("P-1", "1011", "{}{a||||||||17}{}{2}")}, // two pages
                          {1, Protokoll("P-2", "1019", "{}")},                   // no sheet
                          {1, Protokoll("P-3", "1020", "{}")},
                      });
    }

    TempDir dir;
    const std::string kuv = dir.File("projekt.kuv");
};

} // namespace

TEST_F(Kuvrender, PrintsEveryProtocolIntoOnePdf)
{
    const std::string pdf = dir.File("alle.pdf");
    const ProzessErgebnis r = Render(dir, {kuv, "-o", pdf});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(PdfSeiten(pdf), 3);
    // Skipped, and said so, with the file it is in.
    EXPECT_NE(r.err.find(kuv + ": Protokoll P-2 hat keine Prüfart mit Protokollblatt"), std::string::npos) << r.err;
}

TEST_F(Kuvrender, PrintsTheNamedProtocolsAsPngPages)
{
    const std::string ordner = dir.File("seiten/neu");
    const ProzessErgebnis r = Render(dir, {kuv, "--protocol", "P-3", "--protocol", "P-1", "--png", ordner, "--ohne-protokollnr"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Dateinamen(ordner), (std::vector<std::string>{"seite-001.png", "seite-002.png", "seite-003.png"}));

    // A4 at 150 dpi: the size stands in the PNG header.
    EXPECT_EQ(PngGroesse(ordner + "/seite-001.png"), (std::pair<std::uint32_t, std::uint32_t>{1240, 1754}));
}

TEST_F(Kuvrender, FailuresAreReportedAndWriteNothing)
{
    const std::string pdf = dir.File("nichts.pdf");
    const std::string leer = dir.File("leer.kuv");
    const std::string zufall = dir.File("zufall.kuv");
    WriteFileBytes(leer, "");
    WriteFileBytes(zufall, std::string("\xff\xfe\x00\x7fKUV?\x13\x37 kein Projekt", 22));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exit;
        std::string meldung;
    };
    const Case cases[] = {
        {"unbekanntes Protokoll", {kuv, "--protocol", "P-1", "--protocol", "P-9", "-o", pdf}, 1,
         kuv + ": Protokoll nicht gefunden: P-9"},
        {"keine Seiten", {kuv, "--protocol", "P-2", "-o", pdf}, 1, "keine Seiten: " + kuv},
        {"Datei fehlt", {dir.File("fehlt.kuv"), "-o", pdf}, 1, "kann nicht gelesen werden"},
        // As kuvdump and the window say of it.
        {"leere Datei", {leer, "-o", pdf}, 1, "kuvrender: Datei enthält keine Maßnahme: " + leer + "\n"},
        {"Zufallsbytes", {zufall, "-o", pdf}, 1, "kuvrender: Datei enthält keine Maßnahme: " + zufall + "\n"},
        {"PNG-Ordner unter einer Datei", {kuv, "--png", kuv + "/seiten"}, 1,
         "kuvrender: Ordner kann nicht angelegt werden: " + kuv + "/seiten: Ein Teil des Pfades ist kein Ordner.\n"},
        {"keine Ausgabe", {kuv}, 2, "Aufruf:"},
        {"Trace ohne Datei", {kuv, "-o", pdf, "--trace"}, 2, "Aufruf:"},
        {"Trace nicht schreibbar", {kuv, "--trace", dir.File("fehlt/t.json"), "-o", pdf}, 1,
         "kann nicht geschrieben werden: " + dir.File("fehlt/t.json")},
        {"PDF nicht schreibbar", {kuv, "-o", dir.File("fehlt/x.pdf")}, 1,
         "kann nicht geschrieben werden: " + dir.File("fehlt/x.pdf")},
        {"unbekannter Schalter", {kuv, "--farbig", "-o", pdf}, 2, "Aufruf:"},
        {"Protokoll ohne ID", {kuv, "-o", pdf, "--protocol"}, 2, "Aufruf:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProzessErgebnis r = Render(dir, c.args);
        EXPECT_EQ(r.exit, c.exit);
        EXPECT_NE(r.err.find(c.meldung), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(pdf));
    }
}

TEST_F(Kuvrender, CalibrationPageStillWorks)
{
    const std::string png = dir.File("kalibrierung.png");
    const ProzessErgebnis r = Render(dir, {"--calibration", png});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_GT(fs::file_size(png), 0u);
}

// The tool's standard error holds its own German lines only: Qt's log lines about the environment
// (here a runtime folder that is not set) appear only when asked for with Qt's own variables.
TEST_F(Kuvrender, QtLogLinesOnlyWhenAskedFor)
{
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        bool qtZeilen;
    } cases[] = {
        {"ungefragt", {}, false},
        {"QT_LOGGING_RULES", {{"QT_LOGGING_RULES", "default.warning=true"}}, true},
        {"QT_MESSAGE_PATTERN", {{"QT_MESSAGE_PATTERN", "%{message}"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> env = {{"XDG_CONFIG_HOME", dir.File("config")},
                                                                {"XDG_RUNTIME_DIR", ""}};
        env.insert(env.end(), c.env.begin(), c.env.end());
        const ProzessErgebnis r = RunProzess(KUVRENDER_PATH, {kuv, "--protocol", "P-3", "-o", dir.File("p3.pdf")}, env);
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR") != std::string::npos, c.qtZeilen) << r.err;
        if (!c.qtZeilen) {
            EXPECT_EQ(r.err, "");
        }
    }
}

// File names are the bytes given, also where they are no UTF-8 text, and no display is needed
// whatever platform the environment names (as over ssh with QT_QPA_PLATFORM=xcb and no display).
TEST_F(Kuvrender, NamesAreTheBytesGivenAndNoDisplayIsNeeded)
{
    const std::string projekt = dir.File("pr\xE4j.kuv");
    fs::copy_file(kuv, projekt);
    for (const char* plattform : {"xcb", "wayland", "offscreen"}) {
        SCOPED_TRACE(plattform);
        const std::string pdf = dir.File(std::string("aus\xE4-") + plattform + ".pdf");
        const std::string trace = dir.File(std::string("a\xF6-") + plattform + ".json");
        const ProzessErgebnis r = RunProzess(KUVRENDER_PATH, {projekt, "--protocol", "P-3", "-o", pdf, "--trace", trace},
                                             {{"XDG_CONFIG_HOME", dir.File("config")}, {"QT_QPA_PLATFORM", plattform},
                                              {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(PdfSeiten(pdf), 1);
        EXPECT_TRUE(fs::is_regular_file(trace));
    }
}

// A settings file that is no file (here a FIFO nobody writes) is named and passed over as if it
// were missing: the print options keep their defaults and the run does not wait.
TEST_F(Kuvrender, ASettingsFileThatIsNoFileIsNamedAndPassedOver)
{
    const std::string ordner = dir.File("config/Omrik Salde GmbH");
    fs::create_directories(ordner);
    ASSERT_EQ(::mkfifo((ordner + "/KUVLAB.n.conf").c_str(), 0600), 0);
    const std::string pdf = dir.File("p3.pdf");
    const ProzessErgebnis r = Render(dir, {kuv, "--protocol", "P-3", "-o", pdf});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(PdfSeiten(pdf), 1);
    EXPECT_NE(r.err.find("kuvrender: Einstellungsdatei kann nicht gelesen werden: " + ordner +
                         "/KUVLAB.n.conf: Das ist eine Pipe (FIFO), keine Datei."),
              std::string::npos)
        << r.err;
}

// One page of a sheet code that no test type prints, with sheet block 2 from a file: the older
// Proctor diagram layout shows the diagram's axis titles, the frame-only code does not.
TEST_F(Kuvrender, DrawsOneSheetCodeWithBlockTwoFromAFile)
{
    const std::string block = dir.File("block2.txt");
    WriteFileBytes(block, "0,06@0,08@0,10@0,12|1,80@1,90@2,00|0,07@0,09@0,11|1,85@1,95@1,88||||\n");
    const auto text = [&](const std::string& code) {
        const std::string pdf = dir.File("blatt" + code + ".pdf");
        const ProzessErgebnis r = Render(dir, {"--blatt", code, block, pdf});
        EXPECT_EQ(r.exit, 0) << r.err;
        return RunProzess("/usr/bin/pdftotext", {pdf, "-"}).out;
    };
    EXPECT_NE(text("25").find("Trockendichte"), std::string::npos);
    EXPECT_EQ(text("5").find("Trockendichte"), std::string::npos);

    const struct {
        std::vector<std::string> args;
        int exit;
        std::string meldung;
    } fehler[] = {
        {{"--blatt", "25", dir.File("fehlt.txt"), dir.File("x.pdf")}, 1, "kann nicht gelesen werden"},
        {{"--blatt", "25", dir.File("zufall.txt"), dir.File("x.pdf")}, 1,
         "kuvrender: Datei ist kein UTF-8-Text: " + dir.File("zufall.txt") + "\n"},
        {{"--blatt", "2x", block, dir.File("x.pdf")}, 2, "Aufruf:"},
        {{"--blatt", "25", block}, 2, "Aufruf:"},
        {{"--blatt", "25", block, dir.File("x.svg")}, 2, "Aufruf:"},
    };
    WriteFileBytes(dir.File("zufall.txt"), "0,06@0,08\xff\xfe|1,80");
    for (const auto& f : fehler) {
        const ProzessErgebnis r = Render(dir, f.args);
        EXPECT_EQ(r.exit, f.exit) << f.args[1];
        EXPECT_NE(r.err.find(f.meldung), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir.File("x.pdf")));
}

namespace {

using Json = nlohmann::json;

// The page grid every sheet frame is laid out on, in logical units (0.01 mm, y upwards).
int Spalte(double x) { return 2500 + static_cast<int>(std::trunc(16800.0 / 30 * x)); }
int Zeile(double y) { return -1620 - static_cast<int>(std::trunc(26000.0 / 67 * y)); }

Json Punkt(int x, int y) { return Json::array({x, y}); }

// The calls of a page with this kind and text (any text when empty).
std::vector<Json> Aufrufe(const Json& seite, std::string_view art, std::string_view text = {})
{
    std::vector<Json> found;
    for (const Json& a : seite["aufrufe"])
        if (a["art"] == art && (text.empty() || a.value("text", "") == text)) found.push_back(a);
    return found;
}

bool HatLinie(const Json& seite, Json von, Json bis, const Json& stift)
{
    for (const Json& a : Aufrufe(seite, "LineTo"))
        if (a["punkte"] == Json::array({von, bis}) && a["stift"] == stift) return true;
    return false;
}

} // namespace

TEST_F(Kuvrender, TraceRecordsEachPageInLogicalUnitsBesideThePdf)
{
    const std::string json = dir.File("trace.json");
    const std::string pdf = dir.File("alle.pdf");
    const ProzessErgebnis r = Render(dir, {kuv, "--trace", json, "-o", pdf});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(PdfSeiten(pdf), 3);

    const Json trace = Json::parse(ReadFileBytes(json));
    EXPECT_EQ(trace["datei"], kuv);
    ASSERT_EQ(trace["seiten"].size(), 3u);

    struct Erwartet {
        int seite;
        const char* protokoll;
        int seiteImProtokoll;
        bool mitBemerkung; // a memo (1020) has none
    };
    const Erwartet erwartet[] = {{1, "P-1", 1, true}, {2, "P-1", 2, true}, {3, "P-3", 1, false}};
    const Json dick = {{"stil", 0}, {"breite", 40}, {"farbe", "#000000"}};
    const Json duenn = {{"stil", 0}, {"breite", 20}, {"farbe", "#000000"}};
    for (std::size_t i = 0; i < std::size(erwartet); ++i) {
        const Json& seite = trace["seiten"][i];
        SCOPED_TRACE("Seite " + std::to_string(i + 1));
        EXPECT_EQ(seite["seite"], erwartet[i].seite);
        EXPECT_EQ(seite["protokoll"], erwartet[i].protokoll);
        EXPECT_EQ(seite["seiteImProtokoll"], erwartet[i].seiteImProtokoll);

        // The frame: its outline in the thick pen, corner to corner, and the remark's rule.
        const int links = Spalte(-0.16), rechts = Spalte(30.26), oben = Zeile(-1.6), unten = Zeile(68.0);
        EXPECT_TRUE(HatLinie(seite, Punkt(links, oben), Punkt(links, unten), dick));
        EXPECT_TRUE(HatLinie(seite, Punkt(links, unten), Punkt(rechts, unten), dick));
        EXPECT_TRUE(HatLinie(seite, Punkt(rechts, unten), Punkt(rechts, oben), dick));
        EXPECT_TRUE(HatLinie(seite, Punkt(rechts, oben), Punkt(links, oben), dick));
        EXPECT_EQ(HatLinie(seite, Punkt(links, Zeile(64.0)), Punkt(rechts, Zeile(64.0)), duenn),
                  erwartet[i].mitBemerkung);

        // The product line runs up the left margin.
        int gedreht = 0;
        for (const Json& t : Aufrufe(seite, "TextOut")) {
            if (t["schrift"]["winkel"] != 2700) continue;
            ++gedreht;
            EXPECT_EQ(t["punkte"], Json::array({Punkt(Spalte(-0.45) + 100, Zeile(68.1) + 50)}));
            EXPECT_EQ(t["schrift"]["hoehe"], 300);
        }
        EXPECT_EQ(gedreht, 1);

        // "Bemerkung:" left and bottom aligned 1 mm right of and 0.5 mm above its grid point, bold.
        const std::vector<Json> bemerkung = Aufrufe(seite, "TextOut", "Bemerkung:");
        ASSERT_EQ(bemerkung.size(), erwartet[i].mitBemerkung ? 1u : 0u);
        if (bemerkung.empty()) continue;
        EXPECT_EQ(bemerkung[0]["punkte"], Json::array({Punkt(Spalte(0) + 100, Zeile(65.2) + 50)}));
        EXPECT_EQ(bemerkung[0]["ausrichtung"], 8); // TA_LEFT | TA_BOTTOM
        EXPECT_EQ(bemerkung[0]["schrift"],
                  (Json{{"name", "Tahoma"}, {"hoehe", 300}, {"gewicht", 700}, {"kursiv", false}, {"winkel", 0}}));
        EXPECT_EQ(bemerkung[0]["textfarbe"], "#000000");
        EXPECT_EQ(bemerkung[0]["hintergrund"], "transparent");
    }
}

// The trace is written as the pages are drawn: a file it replaces holds the new document alone,
// and a pipe receives the same document.
TEST_F(Kuvrender, TraceReplacesAFileWholeAndStreamsToAPipe)
{
    const std::string json = dir.File("trace.json");
    WriteFileBytes(json, std::string(1 << 21, 'x')); // longer than the new trace
    ASSERT_EQ(Render(dir, {kuv, "--protocol", "P-3", "--trace", json}).exit, 0);
    const std::string datei = ReadFileBytes(json);
    const Json trace = Json::parse(datei);
    ASSERT_EQ(trace["seiten"].size(), 1u);
    EXPECT_EQ(trace["seiten"][0]["protokoll"], "P-3");

    // RunProzess reads stdout through a pipe.
    const ProzessErgebnis pipe = Render(dir, {kuv, "--protocol", "P-3", "--trace", "/dev/stdout"});
    ASSERT_EQ(pipe.exit, 0) << pipe.err;
    EXPECT_EQ(pipe.out, datei);
}

// The print options count in the trace as in the PDF: from the switches, otherwise from the
// user's settings.
TEST_F(Kuvrender, TraceFollowsThePrintOptions)
{
    struct Case {
        const char* name;
        std::vector<std::string> schalter;
        const char* einstellungen; // the user's KUVLAB.n.conf, none when null
        bool mitProtokollnr;
    };
    const Case cases[] = {
        {"Vorgabe", {}, nullptr, true},
        {"Schalter", {"--ohne-protokollnr"}, nullptr, false},
        {"Einstellungen", {}, "[General]\nprotokollnrDrucken=0\n", false},
        {"Schalter vor Einstellungen", {"--anteil-prozent"}, "[General]\nprotokollnrDrucken=0\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path ordner = fs::path(dir.File("config")) / "Omrik Salde GmbH";
        fs::remove_all(ordner);
        if (c.einstellungen) {
            fs::create_directories(ordner);
            WriteFileBytes((ordner / "KUVLAB.n.conf").string(), c.einstellungen);
        }
        const std::string json = dir.File("trace.json");
        std::vector<std::string> args = {kuv, "--protocol", "P-1", "--trace", json};
        args.insert(args.end(), c.schalter.begin(), c.schalter.end());
        const ProzessErgebnis r = Render(dir, args);
        ASSERT_EQ(r.exit, 0) << r.err;
        const Json trace = Json::parse(ReadFileBytes(json));
        ASSERT_EQ(trace["seiten"].size(), 2u);
        // P-1's number 17, without a prefix, in the header block of its first page.
        EXPECT_EQ(Aufrufe(trace["seiten"][0], "TextOut", "-17").size(), c.mitProtokollnr ? 1u : 0u);
    }
}

TEST_F(Kuvrender, WritesEveryOutputAskedFor)
{
    const std::string pdf = dir.File("alle.pdf");
    const std::string ordner = dir.File("png");
    const std::string json = dir.File("trace.json");
    const ProzessErgebnis r = Render(dir, {kuv, "--png", ordner, "--protocol", "P-3", "-o", pdf, "--trace", json});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(PdfSeiten(pdf), 1);
    EXPECT_EQ(Dateinamen(ordner), (std::vector<std::string>{"seite-001.png"}));
    EXPECT_EQ(Json::parse(ReadFileBytes(json))["seiten"].size(), 1u);
}

namespace {

// A protocol of test type 1003 with one measurement per station given, running numbers from 1.
std::string ProtokollMitMessungen(std::string_view id, const std::vector<std::string>& stationen)
{
    std::string xml = "<protokoll version=\"0.0.2\" ID=\"" + std::string(id) +
                      "\" titel_ID=\"0\" pruefart_ID=\"1003\" pruefart_VER=\"1\" pruefunterartKuerzel=\"LD\"><daten>"
                      "<daten_allgemein>{}{Damm||||Sand|Grube|feucht||17|20240102}</daten_allgemein>"
                      "<daten_speziell>{}</daten_speziell><daten_messungen>";
    int n = 1;
    for (const std::string& station : stationen)
        xml += "<messung lfdNr=\"" + std::to_string(n++) + "\" station=\"" + station +
               "\" schicht=\"\" lage=\"\">[EVD|48,2]</messung>";
    return xml + "</daten_messungen></daten></protokoll>";
}

// The stations of a summary page in the order its cells draw them ("X..." texts).
std::vector<std::string> Stationen(const Json& seite)
{
    std::vector<std::string> found;
    for (const Json& a : Aufrufe(seite, "DrawText"))
        if (a["text"].get<std::string>().starts_with("X")) found.push_back(a["text"]);
    return found;
}

class Zusammenstellung : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 45 one-line rows of one column scheme: more than the first page takes.
        std::vector<KuvRecord> records = {{2, MetadatenXml("<bezeichnung>Los 1</bezeichnung>")},
                                          {3, TitelListeXml({"1|A|1|"})}};
        for (int p = 1; p <= 3; ++p) {
            std::vector<std::string> stationen;
            for (int m = 1; m <= 15; ++m) stationen.push_back(std::string("X").append(std::to_string(p)).append("-").append(std::to_string(m)));
            records.push_back({1, ProtokollMitMessungen("P-" + std::to_string(p), stationen)});
        }
        records.push_back({1, Protokoll("P-4", "1003", "{}")}); // no measurement: no row
        WriteKuv(kuv, records);
    }

    TempDir dir;
    const std::string kuv = dir.File("projekt.kuv");
};

} // namespace

// Every measurement of every protocol, in load order, on A4 landscape: PDF, PNG and trace alike.
TEST_F(Zusammenstellung, AllMeasurementsInLandscape)
{
    const std::string pdf = dir.File("z.pdf");
    const std::string ordner = dir.File("png");
    const std::string json = dir.File("z.json");
    const ProzessErgebnis r = Render(dir, {kuv, "--zusammenstellung", "-o", pdf, "--png", ordner, "--trace", json});
    ASSERT_EQ(r.exit, 0) << r.err;

    EXPECT_EQ(PdfSeiten(pdf), 2);
    const std::string bytes = ReadFileBytes(pdf);
    EXPECT_NE(bytes.find("/MediaBox [0 0 842"), std::string::npos); // 297 mm wide, 210 mm high

    EXPECT_EQ(Dateinamen(ordner), (std::vector<std::string>{"seite-001.png", "seite-002.png"}));
    EXPECT_EQ(PngGroesse(ordner + "/seite-001.png"), (std::pair<std::uint32_t, std::uint32_t>{1754, 1240}));

    const Json trace = Json::parse(ReadFileBytes(json));
    ASSERT_EQ(trace["seiten"].size(), 2u);
    const Json& erste = trace["seiten"][0];
    EXPECT_EQ(erste["protokoll"], "");
    EXPECT_EQ(Aufrufe(erste, "DrawText", "Zusammenstellung der Prüfergebnisse").size(), 1u);
    EXPECT_EQ(Aufrufe(erste, "DrawText", "Seite 1 von 2").size(), 1u);
    EXPECT_EQ(Aufrufe(trace["seiten"][1], "DrawText", "Seite 2 von 2").size(), 1u);
    std::vector<std::string> alle = Stationen(erste);
    const std::vector<std::string> zweite = Stationen(trace["seiten"][1]);
    alle.insert(alle.end(), zweite.begin(), zweite.end());
    ASSERT_EQ(alle.size(), 45u);
    EXPECT_EQ(alle.front(), "X1-1");
    EXPECT_EQ(alle[15], "X2-1");
    EXPECT_EQ(alle.back(), "X3-15");
}

// Named measurements print in the order named, on one page.
TEST_F(Zusammenstellung, NamedMeasurementsInTheOrderGiven)
{
    const std::string json = dir.File("z.json");
    const ProzessErgebnis r = Render(dir, {kuv, "--zusammenstellung", "--messung", "P-3:2", "--messung", "P-1:15",
                                           "--ohne-protokollnr", "--trace", json});
    ASSERT_EQ(r.exit, 0) << r.err;
    const Json trace = Json::parse(ReadFileBytes(json));
    ASSERT_EQ(trace["seiten"].size(), 1u);
    EXPECT_EQ(Stationen(trace["seiten"][0]), (std::vector<std::string>{"X3-2", "X1-15"}));
    // Without the protocol number the caption "Protokoll-Nr." is left out.
    EXPECT_TRUE(Aufrufe(trace["seiten"][0], "DrawText", "Protokoll-Nr.").empty());
}

TEST_F(Zusammenstellung, FailuresAreReportedAndWriteNothing)
{
    const std::string pdf = dir.File("nichts.pdf");
    const std::string leer = dir.File("leer.kuv");
    WriteKuv(leer, {{2, MetadatenXml("")}, {1, Protokoll("P-1", "1003", "{}")}});
    const std::string zufall = dir.File("zufall.kuv");
    WriteFileBytes(zufall, std::string("\xff\xfe\x00\x7fKUV?\x13\x37 kein Projekt", 22));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exit;
        std::string meldung;
    };
    const Case cases[] = {
        {"unbekanntes Protokoll", {kuv, "--zusammenstellung", "--messung", "P-9:1", "-o", pdf}, 1,
         kuv + ": Protokoll nicht gefunden: P-9"},
        {"unbekannte Messung", {kuv, "--zusammenstellung", "--messung", "P-1:16", "-o", pdf}, 1,
         kuv + ": Messung nicht gefunden: P-1:16"},
        {"ohne laufende Nummer", {kuv, "--zusammenstellung", "--messung", "P-1", "-o", pdf}, 1, "ID:LFDNR"},
        {"keine Messungen", {leer, "--zusammenstellung", "-o", pdf}, 1, "Der Druckauftrag hat keine Seiten: " + leer},
        {"Zufallsbytes", {zufall, "--zusammenstellung", "-o", pdf}, 1,
         "kuvrender: Datei enthält keine Maßnahme: " + zufall + "\n"},
        {"PNG-Ordner unter einer Datei", {kuv, "--zusammenstellung", "--png", kuv + "/seiten"}, 1,
         "kuvrender: Ordner kann nicht angelegt werden: " + kuv + "/seiten: Ein Teil des Pfades ist kein Ordner.\n"},
        {"Messung ohne Zusammenstellung", {kuv, "--messung", "P-1:1", "-o", pdf}, 2, "Aufruf:"},
        {"Protokoll in der Zusammenstellung", {kuv, "--zusammenstellung", "--protocol", "P-1", "-o", pdf}, 2, "Aufruf:"},
        {"Messung ohne Wert", {kuv, "--zusammenstellung", "-o", pdf, "--messung"}, 2, "Aufruf:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProzessErgebnis r = Render(dir, c.args);
        EXPECT_EQ(r.exit, c.exit);
        EXPECT_NE(r.err.find(c.meldung), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(pdf));
    }
}
