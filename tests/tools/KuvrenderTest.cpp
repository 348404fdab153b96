// kuvrender's print mode, run as a program on a project file built by the test.

#include "tests/KuvFixture.h"
#include "tests/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Result {
    int exit = -1;
    std::string err;
};

std::string Quote(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// Runs kuvrender with the user's settings in a folder of the test's own, so that the print
// options of whoever runs the tests do not count.
Result Render(const TempDir& dir, const std::vector<std::string>& args)
{
    std::string command = "XDG_CONFIG_HOME=";
    command += Quote(dir.File("config"));
    command += " ";
    command += Quote(KUVRENDER_PATH);
    for (const std::string& a : args) {
        command += ' ';
        command += Quote(a);
    }
    const std::string err = dir.File("stderr.txt");
    command += " >/dev/null 2>";
    command += Quote(err);
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(err)};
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

std::vector<std::string> Dateien(const std::string& ordner)
{
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner)) namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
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
    const Result r = Render(dir, {kuv, "-o", pdf});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(PdfSeiten(pdf), 3);
    EXPECT_NE(r.err.find("P-2"), std::string::npos) << r.err; // skipped, and said so
}

TEST_F(Kuvrender, PrintsTheNamedProtocolsAsPngPages)
{
    const std::string ordner = dir.File("seiten/neu");
    const Result r = Render(dir, {kuv, "--protocol", "P-3", "--protocol", "P-1", "--png", ordner, "--ohne-protokollnr"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Dateien(ordner), (std::vector<std::string>{"seite-001.png", "seite-002.png", "seite-003.png"}));

    // A4 at 150 dpi: the size stands in the PNG header.
    const std::string png = ReadFileBytes(ordner + "/seite-001.png");
    ASSERT_GE(png.size(), 24u);
    const auto be32 = [&](std::size_t i) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(png[i + k]);
        return v;
    };
    EXPECT_EQ(be32(16), 1240u);
    EXPECT_EQ(be32(20), 1754u);
}

TEST_F(Kuvrender, FailuresAreReportedAndWriteNothing)
{
    const std::string pdf = dir.File("nichts.pdf");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exit;
        const char* meldung;
    };
    const Case cases[] = {
        {"unbekanntes Protokoll", {kuv, "--protocol", "P-1", "--protocol", "P-9", "-o", pdf}, 1, "Protokoll nicht gefunden: P-9"},
        {"keine Seiten", {kuv, "--protocol", "P-2", "-o", pdf}, 1, "keine Seiten"},
        {"Datei fehlt", {dir.File("fehlt.kuv"), "-o", pdf}, 1, "kann nicht gelesen werden"},
        {"keine Ausgabe", {kuv}, 2, "Aufruf:"},
        {"zwei Ausgaben", {kuv, "-o", pdf, "--png", dir.File("p")}, 2, "Aufruf:"},
        {"unbekannter Schalter", {kuv, "--farbig", "-o", pdf}, 2, "Aufruf:"},
        {"Protokoll ohne ID", {kuv, "-o", pdf, "--protocol"}, 2, "Aufruf:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Render(dir, c.args);
        EXPECT_EQ(r.exit, c.exit);
        EXPECT_NE(r.err.find(c.meldung), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(pdf));
    }
}

TEST_F(Kuvrender, CalibrationPageStillWorks)
{
    const std::string png = dir.File("kalibrierung.png");
    const Result r = Render(dir, {"--calibration", png});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_GT(fs::file_size(png), 0u);
}
