// A damaged metadata record or title list (cut XML, a NUL byte, an unclosed tag, another root
// element): the sound protocols still load, and the loaded project, kuvdump, its export and
// kuvrender name the damaged record by its type and offset. The window's message is checked in
// tests/app (AppTest).
#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/Protokolle.h"
#include "foundation/SatzDatei.h"
#include "tests/KuvFixture.h"
#include "tests/Prozess.h"
#include "tests/TestFiles.h"

namespace {

const std::string kMetadaten =
    MetadatenXml("<bezeichnung>Los 7</bezeichnung><protNrPraefix>LP</protNrPraefix><auftraggeber>Stadt||Ort</auftraggeber>");
const std::string kTitelListe = TitelListeXml({"1|Abschnitt A|1|", "2|Abschnitt B|1|"});

// One measurement each, so that every protocol has an export line; 1020 has a sheet of one page.
std::string Protokoll(std::string_view id, std::string_view titel)
{
    return ProtokollXml(id, titel, "1020", "{}", {"[EVD|48,2]"});
}

// The protocols in file order: title 2 comes before title 1 in the file, and title 9 is in no list.
const std::vector<KuvRecord> kProtokolle = {
    {1, Protokoll("P-B1", "2")}, {1, Protokoll("P-0", "0")}, {1, Protokoll("P-A1", "1")},
    {1, Protokoll("P-B2", "2")}, {1, Protokoll("P-X", "9")},
};
// Title "0" first, then the title list.
const std::vector<std::string> kMitTiteln = {"P-0", "P-A1", "P-B1", "P-B2"};
// Without a readable title list: "0" first, then each title in the order its first protocol
// stands in the file; none is lost.
const std::vector<std::string> kOhneTitel = {"P-0", "P-B1", "P-B2", "P-A1", "P-X"};

std::string MitNul(const std::string& text)
{
    std::string damaged = text;
    damaged.insert(text.size() / 2, 1, '\0');
    return damaged;
}

std::string Abgeschnitten(const std::string& text) { return text.substr(0, text.size() - 5); }

struct Fall {
    const char* name;
    std::string metadaten;
    std::string titelListe;
    // Expected: which records are named (with "wohlgeformt" for another root element).
    bool metadatenBeschaedigt = false;
    bool titelBeschaedigt = false;
    bool wohlgeformt = false;
};

const Fall kFaelle[] = {
    {"sound", kMetadaten, kTitelListe},
    {"metadata cut", Abgeschnitten(kMetadaten), kTitelListe, true},
    {"metadata with a NUL byte", MitNul(kMetadaten), kTitelListe, true},
    {"metadata with an unclosed tag", "<metadaten><bezeichnung>Los 7</metadaten>", kTitelListe, true},
    {"metadata with another root", "<titel_liste/>", kTitelListe, true, false, true},
    {"title list cut", kMetadaten, Abgeschnitten(kTitelListe), false, true},
    {"title list with a NUL byte", kMetadaten, MitNul(kTitelListe), false, true},
    {"title list with an unclosed tag", kMetadaten, "<titel_liste><titel>1|Abschnitt A|1|</titel_liste>", false, true},
    {"title list with another root", kMetadaten, "<metadaten/>", false, true, true},
    {"both cut", Abgeschnitten(kMetadaten), Abgeschnitten(kTitelListe), true, true},
};

void PrintTo(const Fall& fall, std::ostream* os) { *os << fall.name; }

class Kopfsatz : public ::testing::TestWithParam<Fall> {
protected:
    // Writes the case's project; the offset of its title list.
    std::int32_t Schreibe(const Fall& fall)
    {
        std::vector<KuvRecord> records{{2, fall.metadaten}, {3, fall.titelListe}};
        records.insert(records.end(), kProtokolle.begin(), kProtokolle.end());
        WriteKuv(kuv, records);
        // The NUL byte is stored as it is; the text ends there.
        if (fall.metadaten.find('\0') != std::string::npos || fall.titelListe.find('\0') != std::string::npos) {
            EXPECT_NE(ReadFileBytes(kuv).find(std::string_view("\0", 1)), std::string::npos);
        }
        return static_cast<std::int32_t>(KuvRecordBytes(records[0]).size());
    }

    // The expected records and the lines that name them.
    std::vector<BESCHAEDIGTER_SATZ> Beschaedigt(const Fall& fall, std::int32_t titelOffset) const
    {
        std::vector<BESCHAEDIGTER_SATZ> saetze;
        if (fall.metadatenBeschaedigt) saetze.push_back({CSatzDatei::kTypMetadaten, 0, fall.wohlgeformt});
        if (fall.titelBeschaedigt) saetze.push_back({CSatzDatei::kTypTitelListe, titelOffset, fall.wohlgeformt});
        return saetze;
    }

    std::vector<std::string> Texte(const Fall& fall, std::int32_t titelOffset) const
    {
        std::vector<std::string> texte;
        if (fall.metadatenBeschaedigt)
            texte.push_back(fall.wohlgeformt ? "Der Satz der Metadaten (Typ 2, Offset 0) hat nicht das Wurzelelement <metadaten>."
                                             : "Der Satz der Metadaten (Typ 2, Offset 0) ist kein wohlgeformtes XML.");
        if (fall.titelBeschaedigt)
            texte.push_back("Der Satz der Titelliste (Typ 3, Offset " + std::to_string(titelOffset) + ") "
                            + (fall.wohlgeformt ? "hat nicht das Wurzelelement <titel_liste>." : "ist kein wohlgeformtes XML."));
        return texte;
    }

    std::string Stderr(const char* tool, const std::vector<std::string>& texte) const
    {
        std::string err;
        for (const std::string& text : texte) err += std::string(tool) + ": Datei ist beschädigt: " + kuv + ": " + text + "\n";
        return err;
    }

    TempDir dir;
    const std::string kuv = dir.File("kopf.kuv");
};

std::vector<std::string> Ids(const CProtokolle& p)
{
    std::vector<std::string> ids;
    for (int i = 0; i < p.GetCount(); ++i) ids.push_back(p.GetAt(i)->GetID());
    return ids;
}

TEST_P(Kopfsatz, SoundProtocolsLoadAndTheRecordIsNamed)
{
    const Fall& fall = GetParam();
    const std::int32_t titelOffset = Schreibe(fall);
    const std::vector<std::string> texte = Texte(fall, titelOffset);

    CProtokolle p;
    EXPECT_EQ(LadeProjekt(p, kuv), "");
    EXPECT_FALSE(p.GetLesefehler());
    EXPECT_TRUE(p.EnthaeltMassnahme());
    EXPECT_EQ(p.GetBeschaedigteSaetze(), Beschaedigt(fall, titelOffset));
    EXPECT_EQ(Ids(p), fall.titelBeschaedigt ? kOhneTitel : kMitTiteln);
    // A damaged record reads as empty; the other one is read.
    EXPECT_EQ(p.GetMetadatenValue("massnahme_bezeichnung"), fall.metadatenBeschaedigt ? "" : "Los 7");
    EXPECT_EQ(p.GetTitelListe().size(), fall.titelBeschaedigt ? 0u : 2u);
    EXPECT_EQ(p.GetTitelPfad("2"), fall.titelBeschaedigt ? "" : "Abschnitt B");
    std::vector<std::string> zeilen;
    for (const std::string& text : texte) zeilen.push_back("Datei ist beschädigt: " + kuv + ": " + text);
    EXPECT_EQ(SchadensMeldungen(p, kuv), zeilen);
    // Loading a sound file afterwards leaves nothing of the damage.
    p.Clear();
    EXPECT_TRUE(p.GetBeschaedigteSaetze().empty());
}

// kuvdump shows what is sound, names each damaged record on stderr and in the field "damaged"
// (only a damaged file has it) and ends with status 1; its export writes every sound measurement.
TEST_P(Kopfsatz, KuvdumpNamesTheRecord)
{
    const Fall& fall = GetParam();
    const std::int32_t titelOffset = Schreibe(fall);
    const std::vector<std::string> texte = Texte(fall, titelOffset);
    const int status = texte.empty() ? 0 : 1;
    const std::vector<std::string> ids = fall.titelBeschaedigt ? kOhneTitel : kMitTiteln;

    const ProzessErgebnis dump = RunProzess(KUVDUMP_PATH, {kuv});
    EXPECT_EQ(dump.exit, status) << dump.err;
    EXPECT_EQ(dump.err, Stderr("kuvdump", texte));
    const auto json = nlohmann::ordered_json::parse(dump.out);
    EXPECT_EQ(dump.out, json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    EXPECT_TRUE(json["loaded"].get<bool>());
    std::vector<std::string> names;
    for (const auto& [name, wert] : json.items()) names.push_back(name);
    if (texte.empty()) {
        EXPECT_EQ(names, (std::vector<std::string>{"loaded", "metadata", "titles", "protocols"}));
    } else {
        EXPECT_EQ(names, (std::vector<std::string>{"loaded", "damaged", "metadata", "titles", "protocols"}));
        nlohmann::ordered_json damaged = nlohmann::ordered_json::array();
        const std::vector<BESCHAEDIGTER_SATZ> saetze = Beschaedigt(fall, titelOffset);
        for (std::size_t i = 0; i < saetze.size(); ++i)
            damaged.push_back({{"type", saetze[i].typ}, {"offset", saetze[i].offset}, {"text", texte[i]}});
        EXPECT_EQ(json["damaged"], damaged);
    }
    std::vector<std::string> protokolle;
    for (const auto& p : json["protocols"]) protokolle.push_back(p["ID"].get<std::string>());
    EXPECT_EQ(protokolle, ids);
    EXPECT_EQ(json["metadata"]["massnahme_bezeichnung"], fall.metadatenBeschaedigt ? "" : "Los 7");
    EXPECT_EQ(json["titles"].size(), fall.titelBeschaedigt ? 0u : 2u);

    for (const bool zwischenablage : {false, true}) {
        SCOPED_TRACE(zwischenablage ? "clipboard" : "file");
        const std::string aus = dir.File("aus.messungen");
        std::vector<std::string> args{"--export", kuv, "-o", aus};
        if (zwischenablage) args.push_back("--zwischenablage");
        const ProzessErgebnis r = RunProzess(KUVDUMP_PATH, args);
        EXPECT_EQ(r.exit, status) << r.err;
        EXPECT_EQ(r.err, Stderr("kuvdump", texte));
        // One line per measurement (the clipboard text has no line end after its last one).
        const std::string lines = ReadFileBytes(aus);
        std::size_t count = lines.empty() ? 0 : 1;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) count += lines[i] == '\n';
        EXPECT_EQ(count, ids.size()) << lines;
    }
}

// kuvrender prints the sheets of every sound protocol, names each damaged record and ends with
// status 1.
TEST_P(Kopfsatz, KuvrenderNamesTheRecord)
{
    const Fall& fall = GetParam();
    const std::int32_t titelOffset = Schreibe(fall);
    const std::vector<std::string> texte = Texte(fall, titelOffset);
    const std::vector<std::string> ids = fall.titelBeschaedigt ? kOhneTitel : kMitTiteln;

    const std::string trace = dir.File("spur.json");
    const ProzessErgebnis r = RunProzess(KUVRENDER_PATH, {kuv, "--trace", trace}, {{"XDG_CONFIG_HOME", dir.File("config")}});
    EXPECT_EQ(r.exit, texte.empty() ? 0 : 1) << r.err;
    EXPECT_EQ(r.err, Stderr("kuvrender", texte));
    const auto json = nlohmann::json::parse(ReadFileBytes(trace));
    std::vector<std::string> gedruckt;
    for (const auto& seite : json["seiten"])
        if (gedruckt.empty() || gedruckt.back() != seite["protokoll"].get<std::string>())
            gedruckt.push_back(seite["protokoll"].get<std::string>());
    EXPECT_EQ(gedruckt, ids);
}

INSTANTIATE_TEST_SUITE_P(Damage, Kopfsatz, ::testing::ValuesIn(kFaelle), [](const ::testing::TestParamInfo<Fall>& info) {
    std::string name;
    for (const char c : std::string_view(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

} // namespace
