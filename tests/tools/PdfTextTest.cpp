// The sample project printed to PDF and read back by a PDF reader (poppler's pdftotext): the
// headings of every sheet are text that a reader finds and copies as whole words, each once.

#include "tests/Prozess.h"
#include "tests/TestFiles.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The words of each page in reading order, as `pdftotext -bbox` reports them.
std::vector<std::vector<std::string>> WoerterJeSeite(const std::string& pdf)
{
    const ProzessErgebnis r = RunProzess("/usr/bin/pdftotext", {"-bbox", pdf, "-"});
    EXPECT_EQ(r.exit, 0) << r.err;
    std::vector<std::vector<std::string>> seiten;
    std::size_t pos = 0;
    for (std::size_t start; (start = r.out.find("<page ", pos)) != std::string::npos;) {
        const std::size_t ende = r.out.find("</page>", start);
        const std::string seite = r.out.substr(start, ende - start);
        std::vector<std::string> woerter;
        for (std::size_t w = seite.find("<word "); w != std::string::npos; w = seite.find("<word ", w + 1)) {
            const std::size_t von = seite.find('>', w) + 1;
            std::string wort = seite.substr(von, seite.find("</word>", von) - von);
            for (const auto& [entity, zeichen] :
                 {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}})
                for (std::size_t p; (p = wort.find(entity)) != std::string::npos;)
                    wort.replace(p, std::string(entity).size(), zeichen);
            woerter.push_back(wort);
        }
        seiten.push_back(std::move(woerter));
        pos = ende == std::string::npos ? r.out.size() : ende;
    }
    return seiten;
}

std::vector<std::string> Woerter(const std::string& text)
{
    std::vector<std::string> woerter;
    std::size_t pos = 0;
    while (pos < text.size()) {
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
    for (std::size_t i = 0; i + gesucht.size() <= seite.size(); ++i) {
        bool gleich = true;
        for (std::size_t k = 0; k < gesucht.size() && gleich; ++k) gleich = seite[i + k] == gesucht[k];
        n += gleich;
    }
    return n;
}

struct Seite {
    int nummer; // from 1
    std::vector<std::string> ueberschriften;
};

TEST(PdfText, HeadingsOfEverySheetAreWholeWordsOnce)
{
    TempDir dir;
    const std::string pdf = dir.File("beispiel.pdf");
    const ProzessErgebnis r = RunProzess(KUVRENDER_PATH, {KUV_SAMPLE_PROJECT, "-o", pdf},
                                         {{"XDG_CONFIG_HOME", dir.File("config")}});
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto seiten = WoerterJeSeite(pdf);
    ASSERT_EQ(seiten.size(), 51u);

    // Every sheet's frame.
    for (std::size_t i = 0; i < seiten.size(); ++i)
        EXPECT_EQ(Vorkommen(seiten[i], "Baumaßnahme"), 1) << "page " << i + 1;

    const std::vector<Seite> tabelle = {
        {1,
         {"Bestimmung der Dichte des Bodens (Feldversuche) nach DIN 18125 Teil 2",
          "Bestimmung der Dichte des Bodens durch Ersatzverfahren", "Prüfpunktbeschreibung",
          "Bestimmung des Wassergehaltes", "Bestimmung des Volumens"}},
        {2, {"Bestimmung der Dichte des Bodens mit Ausstechzylinder", "Bodenkennwerte", "Bezugsproctor"}},
        {3, {"Bestimmung der Dichte des Bodens durch Ballonverfahren"}},
        {4, {"Aktennotiz zur Baubesprechung vom 21.03.2026"}},
        {6, {"Proctorversuch nach DIN 18127", "Versuchszylinder / Verdichtungsgerät"}},
        {7, {"Bestimmung der Korngrößenverteilung nach DIN 18123"}},
        {8, {"Überkorn [<25%]", "Ausrollgrenze wp"}},
        {9, {"Bestimmung der Rohdichte mit Pyknometer nach TPMin-StB Teil 3.2.1/2"}},
        {10, {"Sedimentation nach DIN 18123-6 (Schlämmanalyse)"}},
        {11, {"Bestimmung des Kalkgehaltes nach DIN 18129"}},
        {12, {"Kornverteilungen vergleichen"}},
        {21, {"Proctorversuche vergleichen"}},
        {24, {"Plattendruckversuch nach DIN 18134"}},
        {25, {"Erkundung durch Sondierung nach DIN 4094"}},
        {26,
         {"Radiometrische Dichtebestimmung des Boden nach TP BF-StB Teil B 4.3", "Gerätedaten",
          "Bestimmung der Trockendichte"}},
        {27, {"Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3 (15kg)"}},
        {28, {"Bestimmung des Wassergehaltes nach DIN 18121"}},
        {29, {"Erkundung durch Sondierung nach DIN EN ISO 22476-2"}},
        {38,
         {"Empfehlung für die Bodenaustauschdicke",
          "Erfahrungsgemäß zu erwartende Werte unter den gegebenen Bedingungen :"}},
        {39, {"Empfehlung für die Bindemittelmenge"}},
        {40, {"Bestimmung des Glühverlustes nach DIN 18128"}},
        {41, {"Nachweis der Filterstabilität nach Terzaghi"}},
        {42,
         {"Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130", "Kennwerte",
          "Versuch mit veränderlichem hydraulischen Gefälle"}},
        {46,
         {"Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130", "Kennwerte",
          "Versuch mit konstantem hydraulischen Gefälle"}},
    };
    for (const Seite& s : tabelle)
        for (const std::string& u : s.ueberschriften)
            EXPECT_EQ(Vorkommen(seiten[s.nummer - 1], u), 1) << "page " << s.nummer << ": \"" << u << "\"";
}

} // namespace
