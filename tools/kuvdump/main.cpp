// kuvdump: shows what a project file (.kuv) holds, and the program's built-in tables.
//
//   kuvdump FILE.kuv             the project as the reader loads it, as JSON; every measurement
//                                with the list columns of its protocol's scheme
//   kuvdump --records FILE.kuv   one line per record in file order, then the current offsets
//   kuvdump --tables             the built-in tables as JSON: list columns, column schemes,
//                                summary headers, test-type catalogue, sheet texts
//   kuvdump --export FILE.kuv [--messung ID:LFDNR]... [--zwischenablage] [--dezimal C] -o OUT
//                                the measurement export: the bytes of the "*.messungen" file the
//                                reader saves, or its clipboard text (UTF-8)

#include "foundation/AusgabeDatei.h"
#include "foundation/Prozessschutz.h"
#include "foundation/Standardkanaele.h"
#include "foundation/BlattTexte.h"
#include "foundation/Protokolle.h"
#include "foundation/PruefartKatalog.h"
#include "foundation/SatzDatei.h"
#include "foundation/Spalten.h"
#include "foundation/TextUtil.h"
#include "sheets/eckdaten/EckdatenZeile.h"

#include <nlohmann/json.hpp>

#include <fmt/core.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kFehler = 1;
constexpr int kAufruf = 2;

// A line on standard error. One that cannot be written (a closed or full standard error) is lost,
// but never ends the program by an exception: the exit status still says what happened.
template <typename... T>
void Melde(fmt::format_string<T...> format, T&&... args)
{
    const std::string zeile = fmt::format(format, std::forward<T>(args)...);
    std::fwrite(zeile.data(), 1, zeile.size(), stderr);
}

// Standard output goes through the one writer, as every output does: a descriptor closed at the
// start is refused as such, one that takes nothing for now is waited on. A failed write ends the
// command; main says why.
struct StandardausgabeFehlt {};

class CStandardausgabe {
public:
    void Schreibe(std::string_view text)
    {
        if (!m_benutzt) {
            m_benutzt = true;
            if (!m_datei.Oeffne()) throw StandardausgabeFehlt{};
        }
        if (!m_datei.Schreibe(text)) throw StandardausgabeFehlt{};
    }
    // What is still gathered may fail only now.
    void Schliesse()
    {
        if (m_benutzt && !m_datei.Schliesse()) throw StandardausgabeFehlt{};
    }
    std::string GetMeldung() const { return m_datei.GetMeldung("Datei", "Standardausgabe"); }

private:
    CAusgabeDatei m_datei{"/dev/stdout"};
    bool m_benutzt = false;
};

CStandardausgabe g_standardausgabe;

void Aus(std::string_view text) { g_standardausgabe.Schreibe(text); }

template <typename... T>
void Aus(fmt::format_string<T...> format, T&&... args)
{
    Aus(std::string_view(fmt::format(format, std::forward<T>(args)...)));
}

int Usage()
{
    Melde("Aufruf:\n"
          "  kuvdump DATEI.kuv\n"
          "      zeigt die Maßnahme, wie der Reader sie lädt, als JSON\n"
          "  kuvdump --records DATEI.kuv\n"
          "      listet jeden Satz (Offset, Typ, Löschbyte, Länge) und die aktuellen Sätze\n"
          "  kuvdump --tables\n"
          "      zeigt die eingebauten Tabellen (Listenspalten, Spaltenschemata, Eckdatenköpfe,\n"
          "      Prüfartkatalog, Blatttexte) als JSON\n"
          "  kuvdump --export DATEI.kuv [--messung ID:LFDNR]... [--zwischenablage] [--dezimal ZEICHEN] -o AUS\n"
          "      schreibt die Messungen, wie Strg+E im Reader sie speichert (mit --zwischenablage:\n"
          "      den Text, den Strg+C kopiert, in UTF-8); ohne --messung jede Messung jedes\n"
          "      Protokolls in Ladereihenfolge. Eine ID:LFDNR nennt die erste Messung des\n"
          "      Protokolls mit dieser laufenden Nummer (getrennt wird am letzten ':').\n"
          "      --dezimal setzt das Dezimalzeichen des Benutzers\n"
          "      (ein Zeichen; ohne die Angabe '.').\n");
    return kAufruf;
}

// Walks the records as the store's scan does and prints each; says why when the walk ends before
// the end of the file.
void PrintRecords(CSatzDatei& store)
{
    std::vector<char> text(CSatzDatei::kMaxTextLaenge);
    for (;;) {
        const std::int64_t offset = store.GetPosition();
        if (offset > std::numeric_limits<std::int32_t>::max()) {
            Aus("offset too large at offset {}\n", offset);
            return;
        }
        unsigned char kopf[CSatzDatei::kKopfLaenge];
        const std::size_t got = store.ReadBytes(kopf, sizeof kopf);
        if (got == 0) return;
        if (got < sizeof kopf) {
            Aus("truncated record at offset {} (header of {} bytes)\n", offset, got);
            return;
        }
        const std::uint32_t length = static_cast<std::uint32_t>(kopf[0]) | (static_cast<std::uint32_t>(kopf[1]) << 8)
            | (static_cast<std::uint32_t>(kopf[2]) << 16) | (static_cast<std::uint32_t>(kopf[3]) << 24);
        if (length > CSatzDatei::kMaxTextLaenge) {
            Aus("length too large at offset {} (length={})\n", offset, length);
            return;
        }
        const std::size_t textGot = store.ReadBytes(text.data(), length);
        if (textGot < length) {
            Aus("truncated record at offset {} (length={}, {} bytes present)\n", offset, length, textGot);
            return;
        }
        Aus("offset={} type={} deleted={} length={}\n", offset, kopf[4], kopf[5], length);
    }
}

int Unlesbar(const CSatzDatei& store)
{
    Melde("kuvdump: Datei kann nicht gelesen werden: {}: {}\n", store.GetPath(), LesefehlerText(store.GetLesefehler()));
    return kFehler;
}

// The records as they stand, then the current ones; a file that cannot be read, or that holds
// nothing of a project, is said so (status 1) after what was found.
int DumpRecords(const std::string& path)
{
    CSatzDatei store;
    store.SetPath(path);
    if (!store.OpenRead()) return Unlesbar(store);
    PrintRecords(store);
    store.Close();
    // A read that failed ended the list, or the scan, early.
    if (store.GetLesefehler() || !store.BuildIndex() || store.GetLesefehler()) return Unlesbar(store);
    Aus("metadaten={} titel_liste={} vorgabedaten={}\n", store.GetMetadatenOffset(),
               store.GetTitelListeOffset(), store.GetVorgabedatenOffset());
    if (!store.EnthaeltMassnahme()) {
        Melde("kuvdump: Datei enthält keine Maßnahme: {}\n", path);
        return kFehler;
    }
    return 0;
}

// Loads the project as the reader does. A file that cannot be read, or that holds nothing of a
// project (an empty file, random bytes), is no project, as in the reader's window: false, and the
// file named on stderr with the reason. A damaged metadata record or title list is named on stderr
// too, but what is sound is loaded: the command goes on and ends with status 1 (Beschaedigt).
bool Lade(CProtokolle& projekt, const std::string& path)
{
    const std::string fehler = LadeProjekt(projekt, path);
    for (const std::string& zeile : fehler.empty() ? SchadensMeldungen(projekt, path) : std::vector<std::string>())
        Melde("kuvdump: {}\n", zeile);
    if (fehler.empty()) return true;
    Melde("kuvdump: {}\n", fehler);
    return false;
}

// The status of a command that did its work on a loaded project: 1 when a record of it is damaged.
int Beschaedigt(const CProtokolle& projekt) { return projekt.GetBeschaedigteSaetze().empty() ? 0 : kFehler; }

// The list columns of one measurement, as the measurement list shows and sorts them.
nlohmann::ordered_json ColumnsJson(const CProtokoll& p, std::string_view praefix, const MESSUNG& m)
{
    nlohmann::ordered_json columns = nlohmann::ordered_json::array();
    const int schema = p.GetSpaltenSchema();
    for (int j = 0; j < GetSchemaSpaltenAnzahl(schema); ++j) {
        const int key = GetSchemaSpaltenKey(schema, j);
        std::string text;
        std::string sortKey;
        p.GetColumnTextAndKey(praefix, key, m, text, sortKey);
        columns.push_back({{"key", key}, {"caption", Listenspalten[key].titel}, {"text", text}, {"sortKey", sortKey}});
    }
    return columns;
}

nlohmann::ordered_json ProtokollJson(const CProtokoll& p, std::string_view praefix)
{
    nlohmann::ordered_json messungen = nlohmann::ordered_json::array();
    for (const MESSUNG& m : p.GetMessungen())
        messungen.push_back({{"lfdNr", m.lfdNr},
                             {"station", m.station},
                             {"schicht", m.schicht},
                             {"lage", m.lage},
                             {"text", m.text},
                             {"columns", ColumnsJson(p, praefix, m)}});
    return {
        {"ID", p.GetID()},
        {"titel_ID", p.GetTitelID()},
        {"pruefart_ID", p.GetPruefartID()},
        {"pruefart_VER", p.GetPruefartVER()},
        {"pruefunterartKuerzel", p.GetPruefunterartKuerzel()},
        {"version", p.GetVersion()},
        {"daten_allgemein", p.GetDatenAllgemein()},
        {"daten_speziell", p.GetDatenSpeziell()},
        {"messungen", std::move(messungen)},
    };
}

// Standard output as one JSON document written as it goes: byte for byte what the whole
// document's dump(2, ' ', false, replace) gives, while only one value is held at a time. Each value
// is dumped alone and every line after its first is indented by the depth it stands at; a dump's
// only line breaks are its own, since it escapes those inside strings. A container is opened
// apart from its elements: until the first one comes it may still end as "[]" or "{}".
class JsonStrom {
public:
    // An object ('{') or array ('[') at the next place, named when it stands in an object.
    void Oeffne(char klammer, std::string_view name = {})
    {
        Stelle(name);
        m_text += klammer;
        m_ebenen.push_back({klammer == '{' ? '}' : ']', true});
    }

    void Wert(const nlohmann::ordered_json& wert, std::string_view name = {})
    {
        Stelle(name);
        const std::string text = Dump(wert);
        std::size_t von = 0;
        for (std::size_t bruch = text.find('\n'); bruch != std::string::npos; bruch = text.find('\n', von)) {
            m_text.append(text, von, bruch + 1 - von);
            Einzug(m_ebenen.size());
            von = bruch + 1;
        }
        m_text.append(text, von);
        Leere();
    }

    // Closes the innermost container; the outermost ends the output's line.
    void Schliesse()
    {
        const Ebene ebene = m_ebenen.back();
        m_ebenen.pop_back();
        if (!ebene.leer) {
            m_text += '\n';
            Einzug(m_ebenen.size());
        }
        m_text += ebene.schliesst;
        if (m_ebenen.empty()) m_text += '\n';
        Leere();
    }

private:
    struct Ebene {
        char schliesst;
        bool leer;
    };

    static std::string Dump(const nlohmann::ordered_json& wert)
    {
        return wert.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    void Einzug(std::size_t tiefe) { m_text.append(2 * tiefe, ' '); }

    // What goes before the next value in the innermost container: the separator, the line's
    // indent and, in an object, the name.
    void Stelle(std::string_view name)
    {
        if (m_ebenen.empty()) return;
        Ebene& ebene = m_ebenen.back();
        m_text += ebene.leer ? "\n" : ",\n";
        ebene.leer = false;
        Einzug(m_ebenen.size());
        if (ebene.schliesst == '}') {
            m_text += Dump(name);
            m_text += ": ";
        }
    }

    void Leere()
    {
        Aus(std::string_view(m_text));
        m_text.clear();
    }

    std::vector<Ebene> m_ebenen;
    std::string m_text;
};

// Written as it goes, one protocol at a time: the whole document of a large project held at once
// takes many times the project's size.
int DumpProject(const std::string& path)
{
    CProtokolle projekt;
    const bool loaded = Lade(projekt, path);

    JsonStrom out;
    out.Oeffne('{');
    out.Wert(loaded, "loaded");
    // Only a damaged file has the field, so that the dump of a sound one stays as it was.
    if (!projekt.GetBeschaedigteSaetze().empty()) {
        out.Oeffne('[', "damaged");
        for (const BESCHAEDIGTER_SATZ& satz : projekt.GetBeschaedigteSaetze())
            out.Wert({{"type", satz.typ}, {"offset", satz.offset}, {"text", BeschaedigungText(satz)}});
        out.Schliesse();
    }
    out.Wert(projekt.GetMetadaten(), "metadata");
    out.Oeffne('[', "titles");
    for (const std::string& entry : projekt.GetTitelListe()) {
        const std::string id = GetField(entry, '|', 0);
        out.Wert({{"ID", id},
                  {"text", GetField(entry, '|', 1)},
                  {"level", ParseInt(GetField(entry, '|', 2))},
                  {"path", projekt.GetTitelPfad(id)}});
    }
    out.Schliesse();
    const auto praefix = projekt.GetMetadaten().find("massnahme_protNrPraefix");
    const std::string protNrPraefix = praefix == projekt.GetMetadaten().end() ? std::string() : praefix->second;
    out.Oeffne('[', "protocols");
    for (int i = 0; i < projekt.GetCount(); ++i) out.Wert(ProtokollJson(*projekt.GetAt(i), protNrPraefix));
    out.Schliesse();
    out.Schliesse();
    return loaded ? Beschaedigt(projekt) : kFehler;
}

int DumpTables()
{
    nlohmann::ordered_json columns = nlohmann::ordered_json::array();
    for (int key = 0; key < kListenspaltenAnzahl; ++key) {
        const LISTENSPALTE& s = Listenspalten[key];
        columns.push_back({{"key", key},
                           {"keyText", s.schluessel},
                           {"caption", s.titel},
                           {"text2", s.text2},
                           {"unit", s.einheit},
                           {"value1", s.wert1},
                           {"value2", s.wert2},
                           {"width", s.breite},
                           {"alignment", s.ausrichtung}});
    }

    nlohmann::ordered_json schemes = nlohmann::ordered_json::array();
    for (int schema = 0; schema < kSpaltenschemaAnzahl; ++schema) {
        const int count = GetSchemaSpaltenAnzahl(schema);
        nlohmann::ordered_json keys = nlohmann::ordered_json::array();
        for (int j = 0; j < count; ++j) keys.push_back(GetSchemaSpaltenKey(schema, j));
        schemes.push_back({{"scheme", schema}, {"count", count}, {"keys", std::move(keys)}});
    }

    nlohmann::ordered_json headers = nlohmann::ordered_json::array();
    for (const ECKDATENKOPF& kopf : Eckdatenkoepfe())
        headers.push_back({{"scheme", kopf.schema},
                           {"groups", kopf.gruppe},
                           {"subgroups", kopf.untergruppe},
                           {"columns", kopf.spalte},
                           {"units", kopf.einheit}});

    CPruefartKatalog katalog;
    katalog.Fill();
    nlohmann::ordered_json catalogue = nlohmann::ordered_json::array();
    for (int i = 0; i < katalog.GetCount(); ++i) {
        const std::string zeile = katalog.GetZeile(i);
        nlohmann::ordered_json row;
        int n = 0;
        for (const char* name : {"number", "code", "name", "title", "variant", "variantText", "listTitle"})
            row[name] = GetField(zeile, '|', n++);
        catalogue.push_back(std::move(row));
    }

    // The table hands out single fields only; each value is put together again from all the
    // fields its built-in line has, so that what is shown is what the table gives.
    CBlattTexte texte;
    texte.Fill();
    nlohmann::ordered_json sheetTexts = nlohmann::ordered_json::object();
    for (const std::string_view line : CBlattTexte::BuiltinLines()) {
        if (line.starts_with(";")) continue;
        const std::string key = GetField(line, '=', 0);
        if (key.empty()) continue;
        const int fields = CountFields(GetEnclosedItem(line, "{", "}", 0), '|');
        std::string value;
        for (int n = 0; n < fields; ++n) {
            if (n > 0) value += '|';
            value += texte.GetText(key, n);
        }
        sheetTexts[key] = value;
    }

    const nlohmann::ordered_json out = {
        {"columns", std::move(columns)},
        {"schemes", std::move(schemes)},
        {"summaryHeaders", std::move(headers)},
        {"catalogue", std::move(catalogue)},
        {"sheetTexts", std::move(sheetTexts)},
    };
    Aus("{}\n", out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return 0;
}

// kuvdump --export: the lines of the named measurements, or of every measurement.
int Export(const std::vector<std::string_view>& args)
{
    std::string datei;
    std::string ausgabe;
    std::vector<std::string> messungen;
    bool zwischenablage = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool mitWert = i + 1 < args.size();
        if (a == "--messung" && mitWert) {
            messungen.emplace_back(args[++i]);
        } else if (a == "--zwischenablage") {
            zwischenablage = true;
        } else if (a == "--dezimal" && mitWert) {
            const std::string_view zeichen = args[++i];
            SetUserDecimalSeparator(zeichen);
            // A separator of more than one character cannot be set.
            if (zeichen.empty() || GetUserDecimalSeparator() != zeichen) return Usage();
        } else if (a == "-o" && mitWert) {
            ausgabe = args[++i];
        } else if (!a.starts_with("-") && datei.empty()) {
            datei = a;
        } else {
            return Usage();
        }
    }
    if (datei.empty() || ausgabe.empty()) return Usage();

    CProtokolle projekt;
    if (!Lade(projekt, datei)) return kFehler;
    const std::string praefix = projekt.GetMetadatenValue("massnahme_protNrPraefix");
    std::vector<PROJEKTMESSUNG> auswahl = messungen.empty() ? GetAlleMessungen(projekt) : std::vector<PROJEKTMESSUNG>();
    for (const std::string& messung : messungen) {
        PROJEKTMESSUNG gefunden;
        const std::string id = messung.substr(0, messung.rfind(':'));
        switch (FindMessungNachName(projekt, messung, gefunden)) {
        case MESSUNGSNAME::Gefunden: auswahl.push_back(gefunden); break;
        case MESSUNGSNAME::Unlesbar: return Usage();
        case MESSUNGSNAME::KeinProtokoll:
            Melde("kuvdump: kein Protokoll mit der ID {} in {}\n", id, datei);
            return kFehler;
        case MESSUNGSNAME::KeineMessung:
            // A running number that names no measurement is a typing error here, as in kuvrender.
            Melde("kuvdump: keine Messung {} im Protokoll {} in {}\n", messung.substr(id.size() + 1), id, datei);
            return kFehler;
        }
    }

    // Each line goes out as it is built: a whole export held at once would be as large again as
    // the project's measurements.
    CAusgabeDatei out(ausgabe);
    out.Schuetze(datei);
    bool ok = out.Oeffne();
    std::string stueck;
    for (std::size_t i = 0; ok && i < auswahl.size(); ++i) {
        stueck.clear();
        AppendExportZeile(stueck, BuildExportZeile(*auswahl[i].protokoll, auswahl[i].messung, praefix, zwischenablage), i,
                          zwischenablage);
        ok = out.Schreibe(stueck);
    }
    if (!ok || !out.Schliesse()) {
        Melde("kuvdump: {}\n", out.GetMeldung("Datei", ausgabe));
        return kFehler;
    }
    return Beschaedigt(projekt);
}

int Befehl(const std::vector<std::string_view>& args)
{
    if (!args.empty() && args[0] == "--export")
        return Export(std::vector<std::string_view>(args.begin() + 1, args.end()));
    if (args.size() == 1 && args[0] == "--tables")
        return DumpTables();
    if (args.size() == 2 && args[0] == "--records")
        return DumpRecords(std::string(args[1]));
    if (args.size() == 1 && !args[0].starts_with("-"))
        return DumpProject(std::string(args[0]));
    return Usage();
}

// What a command line names to be read, whether or not it is right: every name but the output's.
// No line of the run may reach one of them through a standard stream.
std::vector<std::string> Eingaben(const std::vector<std::string_view>& args)
{
    std::vector<std::string> eingaben;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") ++i;
        else eingaben.emplace_back(args[i]);
    }
    return eingaben;
}

} // namespace

int main(int argc, char** argv)
{
    SchuetzeProzess();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // Before anything is said, the usage text included.
    if (!StandardkanaeleSchonen(Eingaben(args), "kuvdump", "die Projektdatei, die gelesen wird")) return kFehler;
    try {
        const int status = Befehl(args);
        // What is still gathered may fail only now.
        g_standardausgabe.Schliesse();
        return status;
    } catch (const StandardausgabeFehlt&) {
        // A reader of the standard output that went away: said, not a silent end.
        Melde("kuvdump: {}\n", g_standardausgabe.GetMeldung());
        return kFehler;
    }
}
