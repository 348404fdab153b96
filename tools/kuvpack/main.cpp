// kuvpack: builds a project file (.kuv) from records kept in readable form (UTF-8 XML files),
// through the record store's own writers.
//
//   kuvpack FOLDER OUT.kuv
//   kuvpack --append OUT.kuv FILE.xml
//   kuvpack --raw OUT.kuv TYPE FILE [--deleted]

#include "foundation/AusgabeDatei.h"
#include "foundation/Prozessschutz.h"
#include "foundation/Codepage.h"
#include "foundation/SatzDatei.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

// A record's text from a file; prints why when it cannot be used.
bool LoadRecordText(const fs::path& file, std::string& text)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Fail("Datei nicht gefunden", file);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) {
        Fail("Datei kann nicht gelesen werden", file);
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
        Fail(std::string("kein wohlgeformtes XML (") + result.description() + ")", file);
        return false;
    }
    root.name = element.name();
    root.id = element.attribute("ID").value();
    return true;
}

// The *.xml files of a folder in file-name order; a missing folder gives none.
std::vector<fs::path> XmlFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".xml" && entry.is_regular_file(ec))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

// A record to write: its source, text and, for a later version, its root.
struct Input {
    fs::path file;
    std::string text;
    Root root;
};

// Appends a later version of a record; its root element picks the type. The store's current
// offsets and key map tell which earlier version becomes deleted.
bool AppendVersion(CSatzDatei& store, const Input& input)
{
    const std::string& name = input.root.name;
    bool ok = false;
    if (name == "metadaten") {
        ok = store.WriteMetadaten(input.text) >= 0;
    } else if (name == "titel_liste") {
        ok = store.WriteTitelListe(input.text) >= 0;
    } else if (name == "vorgabedaten") {
        ok = store.WriteVorgabedaten(input.text) >= 0;
    } else if (name == "protokoll") {
        ok = store.ReplaceProtokollRecord(input.root.id, input.text);
    } else {
        Fail("unbekanntes Wurzelelement <" + name + ">", input.file);
        return false;
    }
    if (!ok) Fail("Schreiben fehlgeschlagen", input.file);
    return ok;
}

bool IsKnownRoot(const std::string& name)
{
    return name == "metadaten" || name == "titel_liste" || name == "vorgabedaten" || name == "protokoll";
}

int PackFolder(const fs::path& folder, const fs::path& out)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Fail("Ordner nicht gefunden", folder);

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
    std::vector<std::pair<const Current*, Input>> firsts;
    for (const Current& c : currents) {
        const fs::path file = folder / c.file;
        if (!fs::exists(file, ec)) continue;
        Input input{file, {}, {}};
        if (!LoadRecordText(file, input.text)) return kFehler;
        firsts.emplace_back(&c, std::move(input));
    }
    std::vector<Input> protokolle;
    for (const fs::path& file : XmlFiles(folder / "protokolle")) {
        Input input{file, {}, {}};
        if (!LoadRecordText(file, input.text) || !ParseRoot(input.text, file, input.root)) return kFehler;
        protokolle.push_back(std::move(input));
    }
    std::vector<Input> nachtraege;
    for (const fs::path& file : XmlFiles(folder / "nachtraege")) {
        Input input{file, {}, {}};
        if (!LoadRecordText(file, input.text) || !ParseRoot(input.text, file, input.root)) return kFehler;
        if (!IsKnownRoot(input.root.name)) return Fail("unbekanntes Wurzelelement <" + input.root.name + ">", file);
        nachtraege.push_back(std::move(input));
    }

    fs::remove(out, ec);
    CSatzDatei store;
    store.SetPath(out.string());
    if (!store.OpenWrite()) return Fail("Projektdatei kann nicht angelegt werden", out);
    const auto written = [](bool done, const Input& input) {
        if (!done) Fail("Schreiben fehlgeschlagen", input.file);
        return done;
    };
    bool ok = true;
    for (const auto& [current, input] : firsts)
        ok = ok && written((store.*(current->write))(input.text) >= 0, input);
    for (const Input& input : protokolle)
        ok = ok && written(store.AddProtokollRecord(input.root.id, input.text), input);
    for (const Input& input : nachtraege)
        ok = ok && AppendVersion(store, input);
    store.Close();
    if (!ok) {
        fs::remove(out, ec);
        return kFehler;
    }
    return 0;
}

int AppendFile(const fs::path& out, const fs::path& file)
{
    Input input{file, {}, {}};
    if (!LoadRecordText(file, input.text) || !ParseRoot(input.text, file, input.root)) return kFehler;
    if (!IsKnownRoot(input.root.name)) return Fail("unbekanntes Wurzelelement <" + input.root.name + ">", file);

    CSatzDatei store;
    store.SetPath(out.string());
    if (!store.BuildIndex()) return Fail("Projektdatei kann nicht geöffnet werden", out);
    // The earlier version of a protocol is found by the ID of the scanned ones.
    for (const CSatzDatei::ProtokollEintrag& entry : store.GetProtokollIndex()) {
        pugi::xml_document doc;
        if (doc.load_buffer(entry.text.data(), entry.text.size(), pugi::parse_default, pugi::encoding_utf8)) {
            const pugi::xml_attribute id = doc.document_element().attribute("ID");
            if (id) store.SetKeyOffset(id.value(), entry.offset);
        }
    }
    if (!store.OpenWrite()) return Fail("Projektdatei kann nicht geschrieben werden", out);
    const bool ok = AppendVersion(store, input);
    store.Close();
    return ok ? 0 : kFehler;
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

    std::error_code sizeError;
    const std::uintmax_t size = fs::exists(out, sizeError) ? fs::file_size(out, sizeError) : 0;
    if (sizeError) return Fail("Projektdatei kann nicht geöffnet werden", out);
    CSatzDatei store;
    store.SetPath(out.string());
    if (!store.OpenWrite()) return Fail("Projektdatei kann nicht geschrieben werden", out);
    bool ok = store.WriteRecord(static_cast<std::uint8_t>(type), text);
    if (ok && deleted) ok = store.MarkDeleted(static_cast<std::int32_t>(size));
    store.Close();
    return ok ? 0 : Fail("Schreiben fehlgeschlagen", out);
}

} // namespace

int main(int argc, char** argv)
{
    SchuetzeProzess();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 2 && !args[0].starts_with("--") && !args[1].starts_with("--"))
        return PackFolder(fs::path(args[0]), fs::path(args[1]));
    if (args.size() == 3 && args[0] == "--append")
        return AppendFile(fs::path(args[1]), fs::path(args[2]));
    if ((args.size() == 4 || (args.size() == 5 && args[4] == "--deleted")) && args[0] == "--raw")
        return AppendRaw(fs::path(args[1]), args[2], fs::path(args[3]), args.size() == 5);
    return Usage();
}
