// kuvdump: shows what a project file (.kuv) holds.
//
//   kuvdump FILE.kuv             the project as the reader loads it, as JSON
//   kuvdump --records FILE.kuv   one line per record in file order, then the current offsets

#include "foundation/Protokolle.h"
#include "foundation/SatzDatei.h"
#include "foundation/TextUtil.h"

#include <nlohmann/json.hpp>

#include <fmt/core.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kFehler = 1;
constexpr int kAufruf = 2;

int Usage()
{
    fmt::print(stderr,
               "Aufruf:\n"
               "  kuvdump DATEI.kuv\n"
               "      zeigt die Maßnahme, wie der Reader sie lädt, als JSON\n"
               "  kuvdump --records DATEI.kuv\n"
               "      listet jeden Satz (Offset, Typ, Löschbyte, Länge) und die aktuellen Sätze\n");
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
            fmt::print("offset too large at offset {}\n", offset);
            return;
        }
        unsigned char kopf[CSatzDatei::kKopfLaenge];
        const std::size_t got = store.ReadBytes(kopf, sizeof kopf);
        if (got == 0) return;
        if (got < sizeof kopf) {
            fmt::print("truncated record at offset {} (header of {} bytes)\n", offset, got);
            return;
        }
        const std::uint32_t length = static_cast<std::uint32_t>(kopf[0]) | (static_cast<std::uint32_t>(kopf[1]) << 8)
            | (static_cast<std::uint32_t>(kopf[2]) << 16) | (static_cast<std::uint32_t>(kopf[3]) << 24);
        if (length > CSatzDatei::kMaxTextLaenge) {
            fmt::print("length too large at offset {} (length={})\n", offset, length);
            return;
        }
        const std::size_t textGot = store.ReadBytes(text.data(), length);
        if (textGot < length) {
            fmt::print("truncated record at offset {} (length={}, {} bytes present)\n", offset, length, textGot);
            return;
        }
        fmt::print("offset={} type={} deleted={} length={}\n", offset, kopf[4], kopf[5], length);
    }
}

int DumpRecords(const std::string& path)
{
    CSatzDatei store;
    store.SetPath(path);
    if (!store.OpenRead()) {
        fmt::print(stderr, "kuvdump: Datei kann nicht geöffnet werden: {}\n", path);
        return kFehler;
    }
    PrintRecords(store);
    store.Close();
    if (!store.BuildIndex()) {
        fmt::print(stderr, "kuvdump: Datei kann nicht geöffnet werden: {}\n", path);
        return kFehler;
    }
    fmt::print("metadaten={} titel_liste={} vorgabedaten={}\n", store.GetMetadatenOffset(),
               store.GetTitelListeOffset(), store.GetVorgabedatenOffset());
    return 0;
}

nlohmann::ordered_json ProtokollJson(const CProtokoll& p)
{
    nlohmann::ordered_json messungen = nlohmann::ordered_json::array();
    for (const MESSUNG& m : p.GetMessungen())
        messungen.push_back({{"lfdNr", m.lfdNr}, {"station", m.station}, {"schicht", m.schicht}, {"lage", m.lage}, {"text", m.text}});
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

int DumpProject(const std::string& path)
{
    CProtokolle projekt;
    const bool loaded = projekt.Load(path);

    nlohmann::ordered_json titles = nlohmann::ordered_json::array();
    for (const std::string& entry : projekt.GetTitelListe()) {
        const std::string id = GetField(entry, '|', 0);
        titles.push_back({{"ID", id},
                          {"text", GetField(entry, '|', 1)},
                          {"level", ParseInt(GetField(entry, '|', 2))},
                          {"path", projekt.GetTitelPfad(id)}});
    }
    nlohmann::ordered_json protocols = nlohmann::ordered_json::array();
    for (int i = 0; i < projekt.GetCount(); ++i) protocols.push_back(ProtokollJson(*projekt.GetAt(i)));

    const nlohmann::ordered_json out = {
        {"loaded", loaded},
        {"metadata", projekt.GetMetadaten()},
        {"titles", std::move(titles)},
        {"protocols", std::move(protocols)},
    };
    fmt::print("{}\n", out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    if (!loaded) fmt::print(stderr, "kuvdump: Datei kann nicht gelesen werden: {}\n", path);
    return loaded ? 0 : kFehler;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--records")
        return DumpRecords(std::string(args[1]));
    if (args.size() == 1 && !args[0].starts_with("-"))
        return DumpProject(std::string(args[0]));
    return Usage();
}
