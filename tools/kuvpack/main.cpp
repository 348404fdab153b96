// kuvpack: builds a project file (.kuv) from records kept in readable form (UTF-8 XML files),
// through the record store's own writers.
//
//   kuvpack FOLDER OUT.kuv
//   kuvpack --append OUT.kuv FILE.xml
//   kuvpack --raw OUT.kuv TYPE FILE [--deleted]

#include "foundation/AusgabeDatei.h"
#include "foundation/Codepage.h"
#include "foundation/Prozessschutz.h"
#include "foundation/Standardkanaele.h"
#include "foundation/SatzDatei.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kFehler = 1;
constexpr int kAufruf = 2;

int Usage()
{
    std::cerr << "Aufruf:\n"
                 "  kuvpack ORDNER AUSGABE.kuv\n"
                 "      packt ORDNER/metadaten.xml, titel_liste.xml, vorgabedaten.xml,\n"
                 "      ORDNER/protokolle/*.xml und ORDNER/nachtraege/*.xml in eine neue Projektdatei\n"
                 "  kuvpack --append AUSGABE.kuv DATEI.xml\n"
                 "      hängt eine neue Fassung eines Satzes an und markiert die alte als gelöscht\n"
                 "  kuvpack --raw AUSGABE.kuv TYP DATEI [--deleted]\n"
                 "      hängt den Text von DATEI als Satz des Typs TYP (0-255) an\n";
    return kAufruf;
}

int Fail(std::string_view message, const fs::path& what)
{
    std::cerr << "kuvpack: " << message << ": " << what.string() << '\n';
    return kFehler;
}

// A file or folder that cannot be read or written, named with the reason.
int Fail(std::string_view message, const fs::path& what, const LESEFEHLER& fehler)
{
    return Fail(message, what.string() + ": " + LesefehlerText(fehler));
}

// A file named with a reason already in words.
int Fail(std::string_view message, const fs::path& what, std::string_view grund)
{
    return Fail(message, what.string() + ": " + std::string(grund));
}

int Fail(std::string_view message, const fs::path& what, const std::error_code& ec)
{
    return Fail(message, what, LESEFEHLER{ec.value(), 0});
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The record text of a file: without a UTF-8 byte-order mark and a leading XML declaration (the
// store holds Windows-1252, so a declared encoding would be wrong), without surrounding blanks.
// It is a part of the file's text, so that a place in it can be named by the file's line.
std::string_view RecordText(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    text = Trim(text);
    if (text.starts_with("<?xml") && (text.size() == 5 || IsBlank(text[5]) || text[5] == '?')) {
        const std::size_t end = text.find("?>");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return Trim(text);
}

// The line (from 1) of byte `offset` as an editor counts it: after LF, CR LF or a lone CR.
std::size_t LineAt(std::string_view text, std::size_t offset)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
    return line;
}

// Why a record's text cannot be stored in Windows-1252 as it stands: the store would hold '?'
// in its place and the reader show it. Empty when it can.
std::string Cp1252Problem(std::string_view raw, std::string_view record)
{
    const std::optional<NonCp1252Char> found = FindNonCp1252(record);
    if (!found) return {};
    const std::size_t offset = static_cast<std::size_t>(record.data() - raw.data()) + found->offset;
    std::string problem = "Zeile " + std::to_string(LineAt(raw, offset)) + ": ";
    if (found->malformed) {
        problem.append(fmt::format("Byte 0x{:02X} ist kein gültiges UTF-8", static_cast<std::uint32_t>(found->codePoint)));
        return problem;
    }
    problem.append("Zeichen ");
    // A C1 control character has no glyph to show.
    if (found->codePoint >= 0xA0) problem.append("\"").append(record.substr(found->offset, found->length)).append("\" ");
    problem.append(fmt::format("(U+{:04X}) gibt es in Windows-1252 nicht", static_cast<std::uint32_t>(found->codePoint)));
    return problem;
}

// A record's text from a file; prints why when it cannot be used. With `fehlend`, a missing file
// is no error: false, nothing printed, and *fehlend set.
bool LoadRecordText(const fs::path& file, std::string& text, bool* fehlend = nullptr)
{
    std::string raw;
    LESEFEHLER fehler;
    if (!ReadWholeFile(file.string(), raw, &fehler)) {
        if (fehlend != nullptr) *fehlend = fehler.nummer == ENOENT;
        if (fehlend == nullptr || !*fehlend) Fail("Datei kann nicht gelesen werden", file, fehler);
        return false;
    }
    const std::string_view record = RecordText(raw);
    if (const std::string problem = Cp1252Problem(raw, record); !problem.empty()) {
        Fail(problem, file);
        return false;
    }
    text = std::string(record);
    std::string stored = Utf8ToCp1252(text);
    stored.resize(std::min(stored.find('\0'), stored.size()));
    if (stored.size() > CSatzDatei::kMaxTextLaenge) {
        Fail("Text zu lang (" + std::to_string(stored.size()) + " Bytes, höchstens "
                 + std::to_string(CSatzDatei::kMaxTextLaenge) + ")",
             file);
        return false;
    }
    return true;
}

// What the XML parser found wrong, in German.
std::string XmlFehler(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_out_of_memory: return "nicht genügend Arbeitsspeicher";
    case pugi::status_unrecognized_tag: return "unbekanntes Tag";
    case pugi::status_bad_pi: return "fehlerhafte Verarbeitungsanweisung";
    case pugi::status_bad_comment: return "fehlerhafter Kommentar";
    case pugi::status_bad_cdata: return "fehlerhafter CDATA-Abschnitt";
    case pugi::status_bad_doctype: return "fehlerhafte Dokumenttyp-Deklaration";
    case pugi::status_bad_pcdata: return "fehlerhafter Text";
    case pugi::status_bad_start_element: return "fehlerhaftes Start-Tag";
    case pugi::status_bad_attribute: return "fehlerhaftes Attribut";
    case pugi::status_bad_end_element: return "fehlerhaftes End-Tag";
    case pugi::status_end_element_mismatch: return "End-Tag passt nicht zum Start-Tag";
    case pugi::status_ok:
    case pugi::status_no_document_element: return "kein Wurzelelement";
    default: break;
    }
    return "Fehler Nr. " + std::to_string(static_cast<int>(status));
}

// Root element name and its `ID` attribute (empty when missing).
struct Root {
    std::string name;
    std::string id;
};

bool ParseRoot(const std::string& text, const fs::path& file, Root& root)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    const pugi::xml_node element = doc.document_element();
    if (!result || !element) {
        Fail("kein wohlgeformtes XML (" + XmlFehler(result.status) + ")", file);
        return false;
    }
    root.name = element.name();
    root.id = element.attribute("ID").value();
    return true;
}

// The *.xml entries of a folder in file-name order, each an input to be read (one that is no
// regular file is refused when it is read); a missing folder gives none. False, with the reason on
// stderr, when the folder cannot be read.
bool XmlFiles(const fs::path& folder, std::vector<fs::path>& files)
{
    files.clear();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec == std::errc::no_such_file_or_directory) return true;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".xml") files.push_back(it->path());
    if (ec) {
        Fail("Ordner kann nicht gelesen werden", folder, ec);
        return false;
    }
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return true;
}

// A record to write: its source, text and, for a later version, its root.
struct Input {
    fs::path file;
    std::string text;
    Root root;
};

// Appends a later version of a record to the store; its root element picks the type. The store's
// current offsets and key map tell which earlier version becomes deleted.
bool AppendVersion(CSatzDatei& store, const Input& input)
{
    const std::string& name = input.root.name;
    if (name == "metadaten") return store.WriteMetadaten(input.text) >= 0;
    if (name == "titel_liste") return store.WriteTitelListe(input.text) >= 0;
    if (name == "vorgabedaten") return store.WriteVorgabedaten(input.text) >= 0;
    return store.ReplaceProtokollRecord(input.root.id, input.text);
}

bool IsKnownRoot(const std::string& name)
{
    return name == "metadaten" || name == "titel_liste" || name == "vorgabedaten" || name == "protokoll";
}

// A project built in memory, written to OUT whole or not at all by the writer of every output.
int SchreibeGanz(const CSatzDatei& store, const fs::path& out, const std::vector<fs::path>& eingaben = {})
{
    CAusgabeDatei datei(out.string());
    for (const fs::path& eingabe : eingaben) datei.Schuetze(eingabe.string());
    datei.SetSchutzgrund("Das ist eine der Dateien, die gepackt werden; sie wird nicht überschrieben.");
    if (!datei.Oeffne()) return Fail("Projektdatei kann nicht angelegt werden", out, datei.GetGrund());
    if (!datei.Schreibe(store.GetSpeicher()) || !datei.Schliesse()) {
        std::cerr << "kuvpack: " << datei.GetMeldung("Projektdatei", out.string()) << '\n';
        return kFehler;
    }
    return 0;
}

int PackFolder(const fs::path& folder, const fs::path& out)
{
    // A folder that cannot be read would pack into an empty project without a word.
    const int ordner = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (ordner < 0) return Fail("Ordner kann nicht gelesen werden", folder, LESEFEHLER{errno, 0});
    ::close(ordner);

    // Read and check everything first, so that a bad input leaves no half-written file behind.
    struct Current {
        const char* file;
        std::int32_t (CSatzDatei::*write)(std::string_view);
    };
    const Current currents[] = {
        {"metadaten.xml", &CSatzDatei::WriteMetadaten},
        {"titel_liste.xml", &CSatzDatei::WriteTitelListe},
        {"vorgabedaten.xml", &CSatzDatei::WriteVorgabedaten},
    };
    std::vector<fs::path> gelesen;
    std::vector<std::pair<const Current*, Input>> firsts;
    for (const Current& c : currents) {
        const fs::path file = folder / c.file;
        Input input{file, {}, {}};
        bool fehlt = false;
        if (!LoadRecordText(file, input.text, &fehlt)) {
            if (fehlt) continue;
            return kFehler;
        }
        gelesen.push_back(file);
        firsts.emplace_back(&c, std::move(input));
    }
    std::vector<fs::path> files;
    if (!XmlFiles(folder / "protokolle", files)) return kFehler;
    std::vector<Input> protokolle;
    for (const fs::path& file : files) {
        Input input{file, {}, {}};
        if (!LoadRecordText(file, input.text) || !ParseRoot(input.text, file, input.root)) return kFehler;
        gelesen.push_back(file);
        protokolle.push_back(std::move(input));
    }
    if (!XmlFiles(folder / "nachtraege", files)) return kFehler;
    std::vector<Input> nachtraege;
    for (const fs::path& file : files) {
        Input input{file, {}, {}};
        if (!LoadRecordText(file, input.text) || !ParseRoot(input.text, file, input.root)) return kFehler;
        if (!IsKnownRoot(input.root.name)) return Fail("unbekanntes Wurzelelement <" + input.root.name + ">", file);
        gelesen.push_back(file);
        nachtraege.push_back(std::move(input));
    }

    // A folder without a single record would pack into a file that holds no project.
    if (firsts.empty() && protokolle.empty() && nachtraege.empty()) return Fail("Ordner enthält keine Maßnahme", folder);

    // The project is built in memory by the store's writers, then written whole or not at all by
    // the one writer of every output: the old OUT stays until the new one is complete.
    CSatzDatei store;
    store.OpenMemory();
    bool ok = true;
    for (const auto& [current, input] : firsts) ok = ok && (store.*(current->write))(input.text) >= 0;
    for (const Input& input : protokolle) ok = ok && store.AddProtokollRecord(input.root.id, input.text);
    for (const Input& input : nachtraege) ok = ok && AppendVersion(store, input);
    // Every text was checked when it was read: only offsets beyond 32 bits remain to fail.
    if (!ok) return Fail("Projektdatei kann nicht angelegt werden", out, LESEFEHLER{EFBIG, 0});

    // A record file among the inputs is not replaced by the project packed from it.
    return SchreibeGanz(store, out, gelesen);
}

// Why a record appended to a file whose scan stopped early would never be read; empty when the
// scan reached the file's end.
std::string NichtAnhaengbar(const CSatzDatei& store)
{
    const std::string offset = std::to_string(store.GetScanEnde());
    switch (store.GetScanHalt()) {
    case CSatzDatei::ScanHalt::Ende:
        if (store.GetScanEnde() == store.GetScanLaenge()) return {};
        return "Bei Offset " + offset + " endet das Lesen vor dem Dateiende";
    case CSatzDatei::ScanHalt::KopfAbgeschnitten:
        return "Bei Offset " + offset + " steht nur ein Teil eines Satzkopfs (die Datei ist abgeschnitten oder hat überzählige Bytes)";
    case CSatzDatei::ScanHalt::LaengeZuGross: return "Bei Offset " + offset + " steht eine zu große Satzlänge";
    case CSatzDatei::ScanHalt::SatzAbgeschnitten:
        return "Der Satz bei Offset " + offset + " reicht über das Dateiende hinaus (die Datei ist abgeschnitten)";
    case CSatzDatei::ScanHalt::ZuWeit: return "Ab Offset " + offset + " kann kein Satz mehr stehen (über 2 GiB)";
    case CSatzDatei::ScanHalt::Lesefehler: break;
    }
    return "Bei Offset " + offset + " kann nicht weitergelesen werden";
}

// Locks the project against every other kuvpack that appends, waiting while one does, and then
// scans it: what the scan found still holds when the record is appended. The lock lasts as long
// as `store`. Prints why when it cannot.
bool SperreUndLies(CSatzDatei& store, const fs::path& out)
{
    store.SetPath(out.string());
    int fehler = 0;
    if (!store.Sperre(fehler)) {
        if (fehler != 0)
            Fail("Projektdatei kann nicht gesperrt werden", out, CAusgabeDatei::Systemtext(fehler, out.string()));
        else
            Fail("Projektdatei kann nicht gelesen werden", out, store.GetLesefehler());
        return false;
    }
    if (!store.BuildIndex() || store.GetLesefehler()) {
        Fail("Projektdatei kann nicht gelesen werden", out, store.GetLesefehler());
        return false;
    }
    return true;
}

// Appends one record to the scanned project `store` in place, whole or not at all; prints why
// when it cannot.
int AppendInPlace(CSatzDatei& store, const fs::path& out, std::uint8_t type, std::string_view text,
                  std::int32_t previousOffset, bool deleted)
{
    if (const std::string grund = NichtAnhaengbar(store); !grund.empty())
        return Fail("Projektdatei kann nicht ergänzt werden", out, grund + "; ein angehängter Satz würde nie gelesen.");
    LESEFEHLER offen;
    if (!store.OpenAppend(offen)) return Fail("Projektdatei kann nicht geschrieben werden", out, offen);
    if (!store.UnveraendertSeitScan())
        return Fail("Projektdatei kann nicht ergänzt werden", out, std::string_view("Die Datei wurde während des Lesens geändert."));
    int fehler = 0;
    bool zurueck = true;
    const bool ok = store.AppendInPlace(type, text, previousOffset, deleted, fehler, zurueck) >= 0;
    store.Close();
    if (ok) return 0;
    Fail("Projektdatei kann nicht geschrieben werden", out, CAusgabeDatei::Systemtext(fehler, out.string()));
    if (!zurueck)
        Fail("Projektdatei konnte nicht in ihren alten Stand zurückversetzt werden", out,
             std::string_view("Bitte prüfen (kuvdump --records)."));
    return kFehler;
}

int AppendFile(const fs::path& out, const fs::path& file)
{
    Input input{file, {}, {}};
    if (!LoadRecordText(file, input.text) || !ParseRoot(input.text, file, input.root)) return kFehler;
    if (!IsKnownRoot(input.root.name)) return Fail("unbekanntes Wurzelelement <" + input.root.name + ">", file);

    CSatzDatei store;
    if (!SperreUndLies(store, out)) return kFehler;
    // A record appended to a file that holds no project would not be found behind what is there.
    if (!store.EnthaeltMassnahme()) return Fail("Datei enthält keine Maßnahme", out);
    // The earlier version of a protocol is found by the ID of the scanned ones.
    for (const CSatzDatei::ProtokollEintrag& entry : store.GetProtokollIndex()) {
        pugi::xml_document doc;
        if (doc.load_buffer(entry.text.data(), entry.text.size(), pugi::parse_default, pugi::encoding_utf8)) {
            const pugi::xml_attribute id = doc.document_element().attribute("ID");
            if (id) store.SetKeyOffset(id.value(), entry.offset);
        }
    }
    const std::string& name = input.root.name;
    std::uint8_t type = CSatzDatei::kTypProtokoll;
    std::int32_t previous = -1;
    if (name == "metadaten") {
        type = CSatzDatei::kTypMetadaten;
        previous = store.GetMetadatenOffset();
    } else if (name == "titel_liste") {
        type = CSatzDatei::kTypTitelListe;
        previous = store.GetTitelListeOffset();
    } else if (name == "vorgabedaten") {
        type = CSatzDatei::kTypVorgabedaten;
        previous = store.GetVorgabedatenOffset();
    } else if (!store.GetKeyOffset(input.root.id, previous)) {
        previous = -1;
    }
    return AppendInPlace(store, out, type, input.text, previous, false);
}

int AppendRaw(const fs::path& out, std::string_view typeText, const fs::path& file, bool deleted)
{
    int type = -1;
    const auto [end, ec] = std::from_chars(typeText.data(), typeText.data() + typeText.size(), type);
    if (ec != std::errc() || end != typeText.data() + typeText.size() || type < 0 || type > 255) {
        std::cerr << "kuvpack: ungültiger Satztyp (0-255): " << typeText << '\n';
        return Usage();
    }
    std::string text;
    if (!LoadRecordText(file, text)) return kFehler;

    // Only a regular file takes records; a FIFO would wait for a reader when opened.
    struct stat st {};
    bool vorhanden = false;
    if (::stat(out.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return Fail("Projektdatei kann nicht geöffnet werden", out,
                        S_ISDIR(st.st_mode) ? LESEFEHLER{EISDIR, 0} : LESEFEHLER{0, st.st_mode & S_IFMT});
        vorhanden = true;
    } else if (errno != ENOENT) {
        return Fail("Projektdatei kann nicht geöffnet werden", out, LESEFEHLER{errno, 0});
    }
    if (!vorhanden) {
        // A new file: the one record, written whole or not at all by the writer of every output.
        CSatzDatei store;
        store.OpenMemory();
        if (!store.WriteRecord(static_cast<std::uint8_t>(type), text) || (deleted && !store.MarkDeleted(0)))
            return Fail("Projektdatei kann nicht angelegt werden", out, LESEFEHLER{EFBIG, 0});
        return SchreibeGanz(store, out);
    }
    CSatzDatei store;
    if (!SperreUndLies(store, out)) return kFehler;
    return AppendInPlace(store, out, static_cast<std::uint8_t>(type), text, -1, deleted);
}

// The files a pack of `folder` reads, as far as they can be listed: its three first records and
// the *.xml of its two folders.
std::vector<std::string> PackEingaben(const fs::path& folder)
{
    std::vector<std::string> files{folder.string()};
    for (const char* name : {"metadaten.xml", "titel_liste.xml", "vorgabedaten.xml"}) files.push_back((folder / name).string());
    for (const char* sub : {"protokolle", "nachtraege"}) {
        std::error_code ec;
        for (fs::directory_iterator it(folder / sub, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            if (it->path().extension() == ".xml") files.push_back(it->path().string());
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    SchuetzeProzess();
    // Arguments are taken as the bytes given: a file name need not be UTF-8.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool packen = args.size() == 2 && !args[0].starts_with("--") && !args[1].starts_with("--");
    const bool anhaengen = args.size() == 3 && args[0] == "--append";
    const bool roh = (args.size() == 4 || (args.size() == 5 && args[4] == "--deleted")) && args[0] == "--raw";

    // Before anything is printed, the usage text too: no line of this program may land in a file it
    // reads. A project that is appended to is read too.
    const std::string programm = "kuvpack";
    const std::string gelesen = "eine Datei, die gelesen wird";
    if (args.size() >= 2 && (args[0] == "--append" || args[0] == "--raw") && !StandardkanaeleSchonen(args[1], programm))
        return kFehler;
    if (anhaengen && !StandardkanaeleSchonen({args[2]}, programm, gelesen)) return kFehler;
    if (roh && !StandardkanaeleSchonen({args[3]}, programm, gelesen)) return kFehler;
    if (packen) {
        // OUT is not among them: `kuvpack DIR /dev/stdout > P.kuv` is how a pack goes to standard output.
        if (!StandardkanaeleSchonen(PackEingaben(args[0]), programm, "eine Datei, die gepackt wird")) return kFehler;
        return PackFolder(fs::path(args[0]), fs::path(args[1]));
    }
    if (anhaengen) return AppendFile(fs::path(args[1]), fs::path(args[2]));
    if (roh) return AppendRaw(fs::path(args[1]), args[2], fs::path(args[3]), args.size() == 5);
    // A command line too wrong to say which file is read: no argument that names a file takes the usage.
    if (!StandardkanaeleSchonen(args, programm, "eine Datei, die auf der Befehlszeile steht")) return kFehler;
    return Usage();
}
