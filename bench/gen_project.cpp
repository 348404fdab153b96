/*
 * Writes project files for the benchmarks through CSatzDatei. GenerateProject builds a full
 * project of titles, metadata, preset data and protocols with measurements, then replaces and
 * removes some records, adds records of other types, and finally appends newer metadata and a
 * newer title list. GenerateTitelProject writes a given title list with bare plate load protocols.
 * Every random value comes from one Zufall with a fixed seed, drawn in a fixed order, so a given
 * protocol count gives the same file each run. The remaining functions serve the benchmark
 * programs: a private temporary folder removed at exit, memory figures from /proc/self/status,
 * timed loads and the choice of project file.
 */
#include "bench/gen_project.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>
#include <vector>

#include <stdlib.h>

#include <fmt/format.h>

#include "foundation/Codepage.h"
#include "foundation/Protokoll.h"
#include "foundation/Protokolle.h"
#include "foundation/Pruefarten.h"
#include "foundation/SatzDatei.h"
#include "foundation/Spalten.h"
#include "foundation/XmlCursor.h"

namespace {

// The test types of the generated protocols, with the short code of their catalogue row and the
// keys of the measured values their lists show: the measured-value columns of their column scheme,
// less those the type leaves empty.
struct Art {
    // The test type's number as text; it is written as the pruefart_ID attribute.
    std::string id;
    std::string_view kuerzel;
    std::vector<std::string_view> werte;
};

// The eight types are kept in a fixed order, because protocols pick their type by a random index
// into this vector.
std::vector<Art> MakeArten()
{
    std::vector<Art> arten;
    for (const Pruefart::Nr nr : {Pruefart::Proctor, Pruefart::Lastplatte, Pruefart::Zustandsgrenzen,
                                  Pruefart::Korndichte, Pruefart::Bindemittel, Pruefart::Bodenaustausch,
                                  Pruefart::Wassergehalt, Pruefart::Glueverlust}) {
        const PRUEFART& pruefart = *FindPruefart(nr);
        Art art{std::to_string(nr), pruefart.varianten[0].kuerzel, {}};
        const int schema = pruefart.spaltenSchema;
        for (int j = 0; j < GetSchemaSpaltenAnzahl(schema); ++j) {
            const int key = GetSchemaSpaltenKey(schema, j);
            // A column is kept only if it is flagged as a measured value and the type does not
            // leave it empty.
            if (Listenspalten[key].messwert && !pruefart.LaesstLeer(key))
                art.werte.push_back(Listenspalten[key].schluessel);
        }
        arten.push_back(std::move(art));
    }
    return arten;
}

constexpr std::array<const char*, 8> kSchichten = {
    "Planum", "1. Lage", "2. Lage", "3. Lage", "Unterbau", "Frostschutz", "Schottertragschicht", "Bodenaustausch",
};
constexpr std::array<const char*, 6> kLagen = {"Mitte", "Achse", "1,5 m re.", "2,0 m li.", "Böschungsfuß", "Bankett re."};
constexpr std::array<const char*, 6> kBoeden = {"GU", "GW", "SU*", "UL", "TM", "GT"};
constexpr std::array<const char*, 5> kEntnahmen = {
    "Seitenentnahme", "Lieferung Kieswerk Röderau", "anstehend", "Zwischenlager Süd", "Recycling RC 0/45",
};
constexpr std::array<const char*, 4> kZustaende = {"erdfeucht", "trocken", "nass", "steif"};
constexpr std::array<const char*, 4> kPruefer = {"Weiß", "Berger", "Özdemir", "Jäger"};

// Wraps one mt19937; every draw in this file goes through Zahl, so the sequence of calls decides
// the output.
class Zufall {
public:
    explicit Zufall(std::uint32_t seed) : m_engine(seed) {}
    // Plain modulo keeps the sequence the same with every standard library.
    int Zahl(int lo, int hi) { return lo + static_cast<int>(m_engine() % static_cast<std::uint32_t>(hi - lo + 1)); }
    // Picks one element with a single draw of Zahl over the array's indices.
    template <typename Array>
    const char* Aus(const Array& array) { return array[static_cast<std::size_t>(Zahl(0, static_cast<int>(array.size()) - 1))]; }
    // A decimal number with a comma, as the value strings hold them.
    std::string Dezimal(int lo, int hi, int stellen)
    {
        // One place gives 10, two give 100, and any other count gives 1000. For example,
        // Dezimal(100, 300, 1) drawing 157 gives 15.7, which is written as "15,7".
        const double teiler = stellen == 1 ? 10.0 : stellen == 2 ? 100.0 : 1000.0;
        std::string text = fmt::format("{:.{}f}", Zahl(lo, hi) / teiler, stellen);
        std::replace(text.begin(), text.end(), '.', ',');
        return text;
    }

private:
    std::mt19937 m_engine;
};

// Kilometre and metre, for example 8125 gives "8+125" and 250 gives "0+250".
std::string Station(int meter) { return fmt::format("{}+{:03}", meter / 1000, meter % 1000); }

struct Titel {
    std::string id;
    std::string text;
    int level;
};

// Eight construction stages at level 1, each with seven sections at level 2, and each section with
// three to five layers at level 3. Ids run consecutively from 1, so the list holds between 232 and
// 344 titles.
std::vector<Titel> MakeTitel(Zufall& zufall)
{
    std::vector<Titel> titel;
    int nummer = 1;
    for (int ba = 1; ba <= 8; ++ba) {
        titel.push_back({std::to_string(nummer++), fmt::format("BA {}: Großenhain – Öhringen", ba), 1});
        for (int abschnitt = 0; abschnitt < 7; ++abschnitt) {
            // For example, stage 2 and section 3 give 3000, so the text reads "Damm km 3+000 –
            // 3+200".
            const int km = ba * 1200 + abschnitt * 200;
            titel.push_back({std::to_string(nummer++), fmt::format("Damm km {} – {}", Station(km), Station(km + 200)), 2});
            const int lagen = zufall.Zahl(3, 5);
            for (int lage = 1; lage <= lagen; ++lage)
                titel.push_back({std::to_string(nummer++), fmt::format("{}. Lage", lage), 3});
        }
    }
    return titel;
}

// Each title is written as "id|text|level|" in its own titel element.
std::string TitelListeXml(const std::vector<Titel>& titel)
{
    CXmlCursor doc;
    doc.AddElem("titel_liste");
    for (const Titel& t : titel) doc.AddChildElem("titel", fmt::format("{}|{}|{}|", t.id, t.text, t.level));
    return doc.GetDoc();
}

// Only notiz varies between calls; the other fields and their order are fixed.
std::string MetadatenXml(std::string_view notiz)
{
    CXmlCursor doc;
    doc.AddElem("metadaten");
    const std::pair<const char*, std::string> werte[] = {
        {"ID", "M-2026-099"},
        {"bezeichnung", "Neubau der Ortsumgehung Großenhain, Erdbau und Oberbau"},
        {"protNrPraefix", "OU"},
        {"notiz", std::string(notiz)},
        {"weitereNotiz", ""},
        {"auftraggeber", "Landesamt für Straßenbau – Niederlassung Meißen|Brückenstraße 4|Großenhain"},
        {"auftragnr", "2026/4711"},
        {"datumAngelegt", "20260105"},
        {"datumBeendet", ""},
        {"ausfueFirma", "Tiefbau Müller & Söhne GmbH"},
        {"fusstext", "Erdbaulabor Salde · anerkannte Prüfstelle"},
        {"metameta", ""},
        {"unterschrift", "Dipl.-Ing. Jürgen Weiß"},
    };
    for (const auto& [key, value] : werte) doc.AddChildElem(key, value);
    return doc.GetDoc();
}

std::string VorgabedatenXml()
{
    CXmlCursor doc;
    doc.AddElem("vorgabedaten");
    const std::pair<const char*, const char*> werte[] = {
        {"bemerkung", "Die Prüfung erfolgte nach den einschlägigen Regeln.\r\nAbweichungen sind vermerkt."},
        {"pruefer", "J. Weiß"},
        {"geraet", "Leichtes Fallgewichtsgerät Nr. 3 (kalibriert 01/2026)"},
    };
    for (const auto& [id, text] : werte) {
        // SetChildAttrib puts the ID on the vorgabe element just added.
        doc.AddChildElem("vorgabe", text);
        doc.SetChildAttrib("ID", id);
    }
    return doc.GetDoc();
}

// Builds the protocol's general data as twenty brace-delimited items. Item 0 is empty and item 1
// holds the pipe-separated site fields. The doubled braces in the format string produce literal
// braces.
std::string DatenAllgemein(Zufall& zufall, int nummer, int station, const char* schicht)
{
    // One draw per statement: the order of function arguments is not fixed, the file's bytes are.
    const int ba = zufall.Zahl(1, 6);
    const char* lage = zufall.Aus(kLagen);
    const char* boden = zufall.Aus(kBoeden);
    const char* entnahme = zufall.Aus(kEntnahmen);
    const char* zustand = zufall.Aus(kZustaende);
    const int monat = zufall.Zahl(3, 11);
    const int tag = zufall.Zahl(1, 28);
    const int beginn = zufall.Zahl(7, 14);
    const int beginnMin = zufall.Zahl(0, 3) * 15;
    // The end lies one to three hours after the start, so it is at most 17.
    const int ende = beginn + zufall.Zahl(1, 3);
    const int endeMin = zufall.Zahl(0, 3) * 15;
    const char* pruefer = zufall.Aus(kPruefer);
    const char* helfer = zufall.Aus(kPruefer);
    std::string text = fmt::format("{{}}{{BA {} Damm|km {}|{}|{}|{}|{}|{}||{}|2026{:02}{:02}|{:02}:{:02}|{:02}:{:02}|{}|{}}}",
        ba, Station(station), schicht, lage, boden, entnahme, zustand, nummer, monat, tag, beginn, beginnMin, ende,
        endeMin, pruefer, helfer);

    // A grain size of 16, 24, 32, 40 or 48 mm.
    const int koernung = zufall.Zahl(2, 6) * 8;
    const int groesstkorn = zufall.Zahl(16, 63);
    text += fmt::format("{{Probe aus {}, Körnung < {} mm, Größtkorn {} mm}}", schicht, koernung, groesstkorn);
    // Item 3 holds the protocol's page count: one page, as most sheets print.
    text += "{1}";
    const int geraet = zufall.Zahl(1, 9);
    const int kalibriert = zufall.Zahl(1, 12);
    text += fmt::format("{{Gerät Nr. {}|kalibriert {:02}/2025}}", geraet, kalibriert);
    const std::string wasser = zufall.Dezimal(100, 300, 1);
    const std::string dichte = zufall.Dezimal(1500, 2300, 3);
    text += fmt::format("{{{}|{}}}", wasser, dichte);
    // Items 6 to 19 complete the twenty. Only items 10 and 15 get a number; the others stay empty.
    for (int item = 6; item < 20; ++item) text += item % 5 == 0 ? fmt::format("{{{}}}", zufall.Zahl(0, 99)) : "{}";
    return text;
}

// Runs of sub-values separated by '@', fields by '|': the sheet data of the protocol.
std::string Block(Zufall& zufall, int felder, int werte)
{
    // For example, two fields of two values give "a@b|c@d".
    std::string block;
    for (int feld = 0; feld < felder; ++feld) {
        if (feld > 0) block += '|';
        for (int i = 0; i < werte; ++i) {
            if (i > 0) block += '@';
            block += zufall.Dezimal(50, 400, 1);
        }
    }
    return block;
}

// Also twenty items: 0 and 1 are empty, 2 holds water content and density followed by empty
// fields, 3 is empty, 4 is a 16×8 block, 5 is a 10×6 block, and 6 to 19 are empty.
std::string DatenSpeziell(Zufall& zufall)
{
    std::string text = "{}{}{";
    text += zufall.Dezimal(100, 200, 1);
    text += '|';
    text += zufall.Dezimal(1800, 2200, 3);
    text += "||||||}{}{";
    text += Block(zufall, 16, 8);
    text += "}{";
    text += Block(zufall, 10, 6);
    text += '}';
    for (int item = 6; item < 20; ++item) text += "{}";
    return text;
}

// One "[key|value]" pair for each measured-value key of the type, in the type's column order.
std::string Messwerte(Zufall& zufall, const Art& art)
{
    std::string text;
    for (const std::string_view key : art.werte) text += fmt::format("[{}|{}]", key, zufall.Dezimal(10, 1200, 1));
    return text;
}

// Kept per protocol so that a later replacement reuses the same id, title, type, version and
// number. art points into the vector returned by MakeArten, which must outlive these entries.
struct ProtokollDaten {
    std::string id;
    std::string titelId;
    const Art* art;
    std::string version;
    int nummer;
};

// The header is parsed from XML first, so the protocol takes its id, title and type from those
// attributes. Data and measurements follow. Measurement i sits at the drawn station plus 25·i
// metres, and all measurements share one layer.
CProtokoll MakeProtokoll(Zufall& zufall, const ProtokollDaten& daten, int messungen)
{
    CXmlCursor kopf;
    kopf.AddElem("protokoll");
    kopf.SetAttrib("version", daten.version);
    kopf.SetAttrib("ID", daten.id);
    kopf.SetAttrib("titel_ID", daten.titelId);
    kopf.SetAttrib("pruefart_ID", daten.art->id);
    kopf.SetAttrib("pruefart_VER", 1);
    kopf.SetAttrib("pruefunterartKuerzel", daten.art->kuerzel);
    CProtokoll protokoll;
    protokoll.ParseXml(kopf.GetDoc());

    const int station = zufall.Zahl(0, 8000);
    const char* schicht = zufall.Aus(kSchichten);
    const std::string allgemein = DatenAllgemein(zufall, daten.nummer, station, schicht);
    const std::string speziell = DatenSpeziell(zufall);
    protokoll.SetDaten(allgemein, speziell);
    for (int i = 0; i < messungen; ++i) {
        MESSUNG m;
        m.lfdNr = std::to_string(i + 1);
        m.nLfdNr = i + 1;
        m.station = Station(station + i * 25);
        m.schicht = schicht;
        m.lage = zufall.Aus(kLagen);
        m.text = Messwerte(zufall, *daten.art);
        protokoll.AddMessung(m);
    }
    return protokoll;
}

} // namespace

bool GenerateProject(const std::string& path, int protokolle, GenStatistik& statistik, std::string& fehler)
{
    // The statistics start from zero on every call, including one that fails.
    statistik = {};
    std::error_code ec;
    // Any earlier file is removed; the error is ignored, since OpenWrite reports a real failure.
    std::filesystem::remove(path, ec);

    Zufall zufall(20260310u);
    CSatzDatei datei;
    datei.SetPath(path);
    if (!datei.OpenWrite()) {
        fehler = "cannot create " + path;
        return false;
    }

    // groessterSatz tracks the largest record as its CP1252 byte count, which is shorter than the
    // UTF-8 length wherever umlauts occur.
    auto merke = [&](std::string_view text) {
        statistik.groessterSatz = std::max(statistik.groessterSatz, static_cast<std::uint32_t>(Utf8ToCp1252(text).size()));
    };
    // Returns false, so each failing write can simply return its result.
    auto scheitert = [&](const std::string& was) {
        fehler = "writing " + was + " failed";
        return false;
    };

    const std::vector<Titel> titel = MakeTitel(zufall);
    const std::string metadaten = MetadatenXml("Erdbau 1. Bauabschnitt");
    const std::string titelListe = TitelListeXml(titel);
    const std::string vorgabedaten = VorgabedatenXml();
    for (const std::string* text : {&metadaten, &titelListe, &vorgabedaten}) merke(*text);
    if (datei.WriteMetadaten(metadaten) < 0) return scheitert("metadaten");
    if (datei.WriteTitelListe(titelListe) < 0) return scheitert("titel_liste");
    if (datei.WriteVorgabedaten(vorgabedaten) < 0) return scheitert("vorgabedaten");

    const std::vector<Art> arten = MakeArten();
    std::vector<ProtokollDaten> geschrieben;
    geschrieben.reserve(static_cast<std::size_t>(protokolle));
    for (int n = 0; n < protokolle; ++n) {
        ProtokollDaten daten;
        daten.id = fmt::format("P-{:05}", n + 1);
        // Most protocols sit on the deepest titles; a few on the project itself or on a title
        // that is no longer listed.
        const int wahl = zufall.Zahl(0, 99);
        // A draw of 0 gives the project itself ("0") and a draw of 1 gives an unlisted title
        // ("9999"); only the other 98 cases draw a title, so how many draws each protocol takes
        // depends on this value.
        daten.titelId = wahl == 0 ? "0" : wahl == 1 ? "9999" : titel[static_cast<std::size_t>(zufall.Zahl(0, static_cast<int>(titel.size()) - 1))].id;
        daten.art = &arten[static_cast<std::size_t>(zufall.Zahl(0, static_cast<int>(arten.size()) - 1))];
        // One protocol in fifty gets the older version string.
        daten.version = zufall.Zahl(0, 49) == 0 ? "0.0.1" : "0.0.2";
        daten.nummer = n + 1;
        const int messungen = zufall.Zahl(8, 14);
        const std::string xml = MakeProtokoll(zufall, daten, messungen).BuildXml();
        merke(xml);
        if (!datei.AddProtokollRecord(daten.id, xml)) return scheitert(daten.id);
        statistik.messungen += messungen;
        geschrieben.push_back(std::move(daten));
    }
    statistik.protokolle = protokolle;

    // Later corrections: every 400th protocol gets a new version, every 1000th is removed, and
    // a few records of types the reader skips sit among them.
    for (int n = 0; n < protokolle; n += 400) {
        const ProtokollDaten& daten = geschrieben[static_cast<std::size_t>(n)];
        const std::string xml = MakeProtokoll(zufall, daten, zufall.Zahl(8, 14)).BuildXml();
        merke(xml);
        if (!datei.ReplaceProtokollRecord(daten.id, xml)) return scheitert("replacing " + daten.id);
        ++statistik.ersetzt;
        ++statistik.protokolle;
    }
    // Index 999 is the thousandth protocol, P-01000; then every thousandth after it is removed.
    for (int n = 999; n < protokolle; n += 1000) {
        if (!datei.RemoveProtokollRecord(geschrieben[static_cast<std::size_t>(n)].id))
            return scheitert("removing " + geschrieben[static_cast<std::size_t>(n)].id);
        ++statistik.entfernt;
    }
    for (std::uint8_t typ : {std::uint8_t{4}, std::uint8_t{5}})
        if (!datei.WriteRecord(typ, "<sonstiges>nicht gelesen</sonstiges>")) return scheitert("record of type 4/5");

    // The current metadata and title list come last, as after an edit in the main program.
    std::vector<Titel> titelNeu = titel;
    // The new title's id continues the consecutive numbering at size + 1.
    titelNeu.push_back({std::to_string(titel.size() + 1), "Nachträge Bauüberwachung", 1});
    const std::string metadatenNeu = MetadatenXml("Erdbau 1. Bauabschnitt; Nachträge eingearbeitet");
    const std::string titelListeNeu = TitelListeXml(titelNeu);
    merke(metadatenNeu);
    merke(titelListeNeu);
    if (datei.WriteMetadaten(metadatenNeu) < 0) return scheitert("metadaten (2)");
    if (datei.WriteTitelListe(titelListeNeu) < 0) return scheitert("titel_liste (2)");
    statistik.titel = static_cast<int>(titelNeu.size());

    datei.Close();
    // The size is read only after Close, so it includes all written records.
    statistik.bytes = std::filesystem::file_size(path, ec);
    if (ec) {
        fehler = "cannot stat " + path;
        return false;
    }
    return true;
}

// For the deep form, title i sits at level i. Otherwise level 1 falls on every hundredth title,
// level 2 on every tenth and level 3 on the rest: i = 1 gives 1, 11 gives 2, 12 gives 3 and 101
// gives 1. The text is a single letter from A to Z.
std::vector<std::string> TitelEintraege(TitelForm form, int anzahl)
{
    std::vector<std::string> titel;
    // A negative count reserves nothing and the loop writes no titles.
    titel.reserve(static_cast<std::size_t>(std::max(anzahl, 0)));
    for (int i = 1; i <= anzahl; ++i) {
        const int level = form == TitelForm::Tief ? i : (i - 1) % 100 == 0 ? 1 : (i - 1) % 10 == 0 ? 2 : 3;
        titel.push_back(fmt::format("{}|{}|{}", i, static_cast<char>('A' + (i - 1) % 26), level));
    }
    return titel;
}

std::string TitelListeDokument(const std::vector<std::string>& titel)
{
    std::string xml = "<titel_liste>";
    // Entries are inserted as they stand, with no escaping.
    for (const std::string& entry : titel) xml += "<titel>" + entry + "</titel>";
    xml += "</titel_liste>";
    return xml;
}

bool GenerateTitelProject(const std::string& path, const std::vector<std::string>& titel, int protokolle, std::string& fehler)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
    CSatzDatei datei;
    datei.SetPath(path);
    if (!datei.OpenWrite()) {
        fehler = "cannot create " + path;
        return false;
    }
    if (datei.WriteMetadaten(MetadatenXml("Titelbaum")) < 0
        || datei.WriteTitelListe(TitelListeDokument(titel)) < 0) {
        fehler = "writing metadaten or titel_liste failed (" + std::to_string(titel.size()) + " titles)";
        return false;
    }
    // Every protocol a dynamic plate load test, as its row in the test-type table names it.
    const PRUEFART& art = *FindPruefart(Pruefart::Lastplatte);
    for (int n = 0; n < protokolle; ++n) {
        // Spread over the whole list, so that protocols sit on the deepest titles as well.
        const long long anzahl = static_cast<long long>(titel.size());
        // A stride of 7919 scatters protocols over the whole list. For example, with 100 titles, n
        // = 1 gives title 20 and n = 2 gives title 39. long long keeps n·7919 from overflowing,
        // and an empty list gives "0".
        const std::string titelId = anzahl == 0 ? "0" : std::to_string(1 + (static_cast<long long>(n) * 7919) % anzahl);
        CXmlCursor doc;
        doc.AddElem("protokoll");
        doc.SetAttrib("version", "0.0.2");
        doc.SetAttrib("ID", fmt::format("T-{:05}", n + 1));
        doc.SetAttrib("titel_ID", titelId);
        doc.SetAttrib("pruefart_ID", std::to_string(art.nr));
        doc.SetAttrib("pruefart_VER", 1);
        doc.SetAttrib("pruefunterartKuerzel", art.varianten[0].kuerzel);
        if (!datei.AddProtokollRecord(fmt::format("T-{:05}", n + 1), doc.GetDoc())) {
            fehler = "writing protocol " + std::to_string(n + 1) + " failed";
            return false;
        }
    }
    datei.Close();
    return true;
}

namespace {
std::filesystem::path g_benchTempDir;

void RemoveBenchTempDir()
{
    std::error_code ec;
    if (!g_benchTempDir.empty()) std::filesystem::remove_all(g_benchTempDir, ec);
}
} // namespace

// mkdtemp replaces the XXXXXX in the buffer in place. On failure the reason is printed and an
// empty path is returned.
std::filesystem::path MakeBenchTempDir(const char* programm)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(programm) + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror(programm);
        return {};
    }
    g_benchTempDir = pattern;
    // The folder and its contents are removed on normal exit, via the path stored in
    // g_benchTempDir.
    std::atexit(RemoveBenchTempDir);
    return g_benchTempDir;
}

namespace {

// Returns the number after the first line that starts with feld, in kB as the kernel reports it.
// strtol skips the spaces before the number. It returns -1 if the file or the line is missing.
long StatusKib(std::string_view feld)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(feld, 0) == 0) return std::strtol(line.c_str() + feld.size(), nullptr, 10);
    return -1;
}

} // namespace

// VmHWM is the process's peak resident size so far.
long PeakKib() { return StatusKib("VmHWM:"); }

// VmRSS is the current resident size.
long JetztKib() { return StatusKib("VmRSS:"); }

// Returns the median of laeufe loads, each into a fresh CProtokolle. With an even count the upper
// middle is taken, so four runs give the value at sorted index 2. It returns -1 if any load fails
// or laeufe is not positive.
double LadezeitMs(const std::string& path, int laeufe)
{
    std::vector<double> zeiten;
    for (int i = 0; i < laeufe; ++i) {
        CProtokolle protokolle;
        const auto start = std::chrono::steady_clock::now();
        if (!protokolle.Load(path)) return -1;
        zeiten.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (zeiten.empty()) return -1;
    std::nth_element(zeiten.begin(), zeiten.begin() + static_cast<std::ptrdiff_t>(zeiten.size() / 2), zeiten.end());
    return zeiten[zeiten.size() / 2];
}

// A non-empty KUV_BENCH_FILE is used as it stands, without generating anything. Otherwise
// bench.kuv is generated in ordner; on failure an empty string is returned after a message on
// stderr.
std::string BenchProjekt(const char* programm, const std::filesystem::path& ordner)
{
    if (const char* given = std::getenv("KUV_BENCH_FILE"); given && *given) return given;
    const std::string path = (ordner / "bench.kuv").string();
    GenStatistik statistik;
    std::string fehler;
    if (!GenerateProject(path, kStandardProtokolle, statistik, fehler)) {
        std::fprintf(stderr, "%s: %s\n", programm, fehler.c_str());
        return {};
    }
    std::fprintf(stderr, "%s: generated %llu bytes, %d protocol records, %d measurements\n", programm,
                 static_cast<unsigned long long>(statistik.bytes), statistik.protokolle, statistik.messungen);
    return path;
}
