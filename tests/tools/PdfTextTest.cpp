// The sample project printed to PDF and read back by a PDF reader (poppler's pdftotext): the
// headings of every sheet are text that a reader finds and copies as whole words, each once. A
// sheet is found by its protocol and page, through the trace of the same job.

#include "foundation/Protokoll.h"
#include "foundation/Protokolle.h"
#include "foundation/Pruefarten.h"

#include "tests/Prozess.h"
#include "tests/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The words of each page in reading order, as `pdftotext -bbox` reports them.
std::vector<std::vector<std::string>> WoerterJeSeite(const std::string& pdf)
{
    // Runs pdftotext with -bbox, which writes an XHTML document holding one <page> element per
    // page and one <word> element per word. The "-" output sends it to standard output, where it
    // arrives in r.out. A failing run is reported, but parsing still goes on with whatever came
    // back.
    const ProzessErgebnis r = RunProzess("/usr/bin/pdftotext", {"-bbox", pdf, "-"});
    EXPECT_EQ(r.exit, 0) << r.err;
    std::vector<std::vector<std::string>> seiten;
    std::size_t pos = 0;
    // start is assigned in the condition, so each pass takes the next "<page " at or after pos,
    // and the loop ends as soon as no further page opens.
    for (std::size_t start; (start = r.out.find("<page ", pos)) != std::string::npos;) {
        const std::size_t ende = r.out.find("</page>", start);
        // With no closing tag, ende is npos, and substr then takes the rest of the output as the
        // page.
        const std::string seite = r.out.substr(start, ende - start);
        std::vector<std::string> woerter;
        for (std::size_t w = seite.find("<word "); w != std::string::npos; w = seite.find("<word ", w + 1)) {
            // The word's text starts after the '>' that closes its opening tag, whose attributes
            // carry the box coordinates, and runs up to "</word>".
            const std::size_t von = seite.find('>', w) + 1;
            std::string wort = seite.substr(von, seite.find("</word>", von) - von);
            // pdftotext escapes markup characters, so a heading such as "Überkorn [<25%]" arrives
            // as "[&lt;25%]". Turning the five XML entities back into their characters lets it
            // compare equal to the heading as the table below writes it.
            for (const auto& [entity, zeichen] :
                 {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}})
                for (std::size_t p; (p = wort.find(entity)) != std::string::npos;)
                    wort.replace(p, std::string(entity).size(), zeichen);
            woerter.push_back(wort);
        }
        seiten.push_back(std::move(woerter));
        // The next search starts from this page's closing tag. With no closing tag, pos jumps to
        // the end, which ends the loop.
        pos = ende == std::string::npos ? r.out.size() : ende;
    }
    return seiten;
}

// Splits a heading into words at spaces and skips empty pieces, so doubled spaces yield no empty
// word. For "a  b": pos 0 gives "a", the empty piece at 2 is dropped, and pos 3 gives "b".
std::vector<std::string> Woerter(const std::string& text)
{
    std::vector<std::string> woerter;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // find returns npos for the last word. min turns that into the text's end, so substr stops
        // there and pos moves past the end.
        const std::size_t ende = std::min(text.find(' ', pos), text.size());
        if (ende > pos) woerter.push_back(text.substr(pos, ende - pos));
        pos = ende + 1;
    }
    return woerter;
}

// How often the heading's words stand one after the other on the page.
int Vorkommen(const std::vector<std::string>& seite, const std::string& ueberschrift)
{
    const std::vector<std::string> gesucht = Woerter(ueberschrift);
    int n = 0;
    // Every start i at which the whole word sequence still fits is tried, so overlapping matches
    // each count. A page shorter than the heading gives 0.
    for (std::size_t i = 0; i + gesucht.size() <= seite.size(); ++i) {
        bool gleich = true;
        for (std::size_t k = 0; k < gesucht.size() && gleich; ++k) gleich = seite[i + k] == gesucht[k];
        n += gleich;
    }
    return n;
}

// A page of a protocol (from 1) and the headings it shows.
struct Seite {
    std::string protokoll;
    int seite;
    // Each heading must stand exactly once on that page, as consecutive words.
    std::vector<std::string> ueberschriften;
};

TEST(PdfText, HeadingsOfEverySheetAreWholeWordsOnce)
{
    TempDir dir;
    const std::string pdf = dir.File("beispiel.pdf");
    const std::string trace = dir.File("beispiel.json");
    // The renderer prints the sample project to the PDF and writes the job's page list to the
    // trace file. XDG_CONFIG_HOME points into the temp folder, so configuration looked up by the
    // XDG rules resolves there and not in the home of the user running the test.
    const ProzessErgebnis r = RunProzess(KUVRENDER_PATH, {KUV_SAMPLE_PROJECT, "-o", pdf, "--trace", trace},
                                         {{"XDG_CONFIG_HOME", dir.File("config")}});
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto seiten = WoerterJeSeite(pdf);

    // The job's pages, as its trace names them: the PDF has each of them, in order; every
    // protocol of the sample that has a test type prints, in load order, its pages from 1 on.
    const nlohmann::json job = nlohmann::json::parse(ReadFileBytes(trace));
    // ASSERT, not EXPECT: equal counts are what make every index stored in seiteIm a valid
    // position in seiten further down.
    ASSERT_EQ(seiten.size(), job["seiten"].size());
    // Maps (protocol ID, page within that protocol) to the zero-based page index in the PDF. The
    // headings table uses it for its lookups.
    std::map<std::pair<std::string, int>, std::size_t> seiteIm;
    std::vector<std::string> gedruckt;
    for (std::size_t i = 0; i < job["seiten"].size(); ++i) {
        const nlohmann::json& s = job["seiten"][i];
        const std::string protokoll = s["protokoll"].get<std::string>();
        const int seite = s["seiteImProtokoll"].get<int>();
        // The trace's "seite" is the 1-based position in the whole job, so it must equal i + 1.
        EXPECT_EQ(s["seite"], i + 1);
        // A page 1 starts a protocol. Any later page must follow its own previous page and belong
        // to the protocol started last. Example: P-0004/1, P-0004/2, P-0050/1 give gedruckt
        // {P-0004, P-0050}. A P-0004/3 after them fails, because gedruckt.back() is P-0050.
        if (seite == 1) {
            gedruckt.push_back(protokoll);
        } else {
            EXPECT_TRUE(seiteIm.contains({protokoll, seite - 1}) && !gedruckt.empty() && gedruckt.back() == protokoll)
                << "page " << i + 1;
        }
        seiteIm[{protokoll, seite}] = i;
    }
    CProtokolle projekt;
    ASSERT_TRUE(projekt.Load(KUV_SAMPLE_PROJECT));
    std::vector<std::string> erwartet;
    // A protocol whose test-type number FindPruefart does not know gets nullptr. It is then not
    // expected among the printed protocols.
    for (int i = 0; i < projekt.GetCount(); ++i)
        if (FindPruefart(projekt.GetAt(i)->GetPruefartNr()) != nullptr) erwartet.push_back(projekt.GetAt(i)->GetID());
    EXPECT_EQ(gedruckt, erwartet);

    // Every sheet's frame.
    for (std::size_t i = 0; i < seiten.size(); ++i)
        EXPECT_EQ(Vorkommen(seiten[i], "Baumaßnahme"), 1) << "page " << i + 1;

    // Multi-word headings are split by Woerter and must stand as consecutive words, so a heading
    // that the PDF breaks apart or shows twice fails.
    const std::vector<Seite> tabelle = {
        {"P-0004", 1,
         {"Bestimmung der Dichte des Bodens (Feldversuche) nach DIN 18125 Teil 2",
          "Bestimmung der Dichte des Bodens durch Ersatzverfahren", "Prüfpunktbeschreibung",
          "Bestimmung des Wassergehaltes", "Bestimmung des Volumens"}},
        {"P-0050", 1, {"Bestimmung der Dichte des Bodens mit Ausstechzylinder", "Bodenkennwerte", "Bezugsproctor"}},
        {"P-0051", 1, {"Bestimmung der Dichte des Bodens durch Ballonverfahren"}},
        {"P-0009", 1, {"Aktennotiz zur Baubesprechung vom 21.03.2026"}},
        {"P-0001", 1, {"Proctorversuch nach DIN 18127", "Versuchszylinder / Verdichtungsgerät"}},
        {"P-0005", 1, {"Bestimmung der Korngrößenverteilung nach DIN 18123"}},
        {"P-0011", 1, {"Überkorn [<25%]", "Ausrollgrenze wp"}},
        {"P-0013", 1, {"Bestimmung der Rohdichte mit Pyknometer nach TPMin-StB Teil 3.2.1/2"}},
        {"P-0017", 1, {"Sedimentation nach DIN 18123-6 (Schlämmanalyse)"}},
        {"P-0019", 1, {"Bestimmung des Kalkgehaltes nach DIN 18129"}},
        {"P-0021", 1, {"Kornverteilungen vergleichen"}},
        {"P-0037", 1, {"Proctorversuche vergleichen"}},
        {"P-0003", 1, {"Plattendruckversuch nach DIN 18134"}},
        {"P-0010", 1, {"Erkundung durch Sondierung nach DIN 4094"}},
        {"P-0012", 1,
         {"Radiometrische Dichtebestimmung des Boden nach TP BF-StB Teil B 4.3", "Gerätedaten",
          "Bestimmung der Trockendichte"}},
        {"P-0015", 1, {"Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3 (15kg)"}},
        {"P-0022", 1, {"Bestimmung des Wassergehaltes nach DIN 18121"}},
        {"P-0025", 1, {"Erkundung durch Sondierung nach DIN EN ISO 22476-2"}},
        {"P-0006", 1,
         {"Empfehlung für die Bodenaustauschdicke",
          "Erfahrungsgemäß zu erwartende Werte unter den gegebenen Bedingungen :"}},
        {"P-0014", 1, {"Empfehlung für die Bindemittelmenge"}},
        {"P-0016", 1, {"Bestimmung des Glühverlustes nach DIN 18128"}},
        {"P-0018", 1, {"Nachweis der Filterstabilität nach Terzaghi"}},
        {"P-0020", 1,
         {"Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130", "Kennwerte",
          "Versuch mit veränderlichem hydraulischen Gefälle"}},
        {"P-0036", 1,
         {"Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130", "Kennwerte",
          "Versuch mit konstantem hydraulischen Gefälle"}},
    };
    for (const Seite& s : tabelle) {
        const auto it = seiteIm.find({s.protokoll, s.seite});
        // A listed page missing from the trace stops the test, because its index is needed to pick
        // the page from seiten.
        ASSERT_NE(it, seiteIm.end()) << s.protokoll << " page " << s.seite << " is not printed";
        // it->second is below seiten.size(), since the page counts were asserted equal.
        for (const std::string& u : s.ueberschriften)
            EXPECT_EQ(Vorkommen(seiten[it->second], u), 1)
                << s.protokoll << " page " << s.seite << " (page " << it->second + 1 << "): \"" << u << "\"";
    }
}

} // namespace
