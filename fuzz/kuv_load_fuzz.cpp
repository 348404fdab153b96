// Fuzz target: the bytes are a project file. Everything the reader does with a file it did not
// write runs on them: the scan, reading single records at any offset, and loading the project,
// then every accessor of what was loaded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Protokoll.h"
#include "foundation/Protokolle.h"
#include "foundation/Spalten.h"
#include "foundation/SatzDatei.h"
#include "fuzz/FuzzDatei.h"

namespace {

// Fails loudly: a fuzzer only notices what crashes.
void Check(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "kuv_load_fuzz: %s\n", what);
    std::abort();
}

// Assembles four bytes from pos as a little-endian value, counting bytes past the end as zero, so
// with two bytes 01 02 left it gives 0x0201 = 513; memcpy reinterprets the bits as signed, so FF
// FF FF FF gives -1.
std::int32_t Int32At(const std::uint8_t* data, std::size_t size, std::size_t pos)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && pos + i < size; ++i) v |= static_cast<std::uint32_t>(data[pos + i]) << (8 * i);
    std::int32_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

void ReadRecords(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    CSatzDatei datei;
    datei.SetPath(path);
    // Both must succeed on any file that exists, however damaged, since the fuzz file is always
    // written before this runs.
    Check(datei.BuildIndex(), "BuildIndex failed on an existing file");
    Check(datei.OpenRead(), "OpenRead failed on an existing file");

    std::string text;
    // Each indexed record must read back at its offset with the very text the scan stored for it.
    for (const CSatzDatei::ProtokollEintrag& entry : datei.GetProtokollIndex()) {
        Check(datei.ReadRecordAt(entry.offset, text), "an indexed record cannot be read");
        Check(text == entry.text, "an indexed record reads back differently");
    }
    for (std::int32_t offset : {datei.GetMetadatenOffset(), datei.GetTitelListeOffset(), datei.GetVorgabedatenOffset()}) {
        // A read must succeed exactly when the offset is not negative, so a negative offset is the
        // only one allowed to fail here.
        const bool ok = datei.ReadRecordAt(offset, text);
        Check(ok == (offset >= 0), "a current record cannot be read");
    }
    datei.ReadMetadaten();
    datei.ReadTitelListe();
    datei.ReadVorgabedaten();

    // Offsets a damaged file could point at: the int32 limits, the file's end and its neighbours,
    // the last place a whole header could start, values read from the input's own first and last
    // bytes, and bytes folded into 0..end (data[0] = 7 with size 5 gives 7 % 6 = 1).
    const auto end = static_cast<std::int64_t>(size);
    const std::vector<std::int64_t> offsets = {
        -1,
        std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max(),
        end,
        end + 1,
        end - 1,
        end - static_cast<std::int64_t>(CSatzDatei::kKopfLaenge),
        Int32At(data, size, 0),
        Int32At(data, size, size > 4 ? size - 4 : 0),
        size > 0 ? data[0] % (end + 1) : 0,
        size > 1 ? (data[size - 1] * 131) % (end + 1) : 0,
    };
    for (std::int64_t offset : offsets) {
        // ReadRecordAt takes an int32, so values such as end + 1 past its range are skipped
        // instead of wrapped.
        if (offset < std::numeric_limits<std::int32_t>::min() || offset > std::numeric_limits<std::int32_t>::max()) continue;
        const bool ok = datei.ReadRecordAt(static_cast<std::int32_t>(offset), text);
        // A failed read must leave the text empty, and a successful one needs a whole header
        // inside the file.
        Check(ok || text.empty(), "a failed read left a text");
        Check(!ok || (offset >= 0 && offset + static_cast<std::int64_t>(CSatzDatei::kKopfLaenge) <= end),
            "a record was read outside the file");
    }
    datei.Close();
    // Runs on the closed file; its result is not checked, only that it does not crash.
    CSatzDatei::CheckLength(path);
}

void TouchProtokoll(const CProtokoll& p)
{
    // Summing the sizes keeps every accessor's result in use; the field and item indices are fixed
    // probes into the protocol data.
    std::size_t sum = p.GetID().size() + p.GetTitelID().size() + p.GetPruefartID().size() + p.GetVersion().size()
        + p.GetPruefunterartKuerzel().size() + p.GetProtokollNummer().size() + p.GetPruefdatum().size()
        + p.GetKopfblockDaten().size() + p.GetBlattDaten1().size() + p.GetBlattDaten2().size()
        + p.GetAllgemeinField(1, 8).size() + p.GetSpeziellField(4, 2).size() + p.GetSpeziellSubField(4, 0, 1).size()
        + p.GetSpeziellItem(19).size() + p.GetExportZeile().size();
    sum += static_cast<std::size_t>(p.GetPruefartNr() + p.GetSpaltenSchema() + p.GetPruefartVER());
    Check(p.GetSpaltenSchema() >= 0 && p.GetSpaltenSchema() < kSpaltenschemaAnzahl, "column scheme out of range");

    MESSUNG m;
    for (int i = 0; i < p.GetMessungCount(); ++i) {
        Check(p.GetMessung(i, m), "a measurement in range cannot be read");
        sum += m.text.size() + m.lfdNr.size() + m.station.size() + m.schicht.size() + m.lage.size();
    }
    // Both neighbours of the valid range, -1 and the count, must be refused.
    Check(!p.GetMessung(-1, m) && !p.GetMessung(p.GetMessungCount(), m), "a measurement out of range was read");

    // What BuildXml writes must read back as the same protocol.
    const std::string xml = p.BuildXml();
    CProtokoll again;
    Check(again.ParseXml(xml), "BuildXml wrote a document that does not parse");
    Check(again.BuildXml() == xml, "BuildXml -> ParseXml -> BuildXml changed the document");
    CProtokoll copy(p);
    Check(copy.BuildXml() == xml, "a copied protocol differs");
    // sum equals 1 only by chance; the test makes the result observable.
    if (sum == 1) std::fputc(' ', stderr); // keeps the calls from being dropped
}

void LoadProject(const std::string& path)
{
    CProtokolle protokolle;
    // Load must succeed on any existing file, like BuildIndex above.
    Check(protokolle.Load(path), "Load failed on an existing file");
    for (int i = 0; i < protokolle.GetCount(); ++i) {
        const CProtokoll* p = protokolle.GetAt(i);
        Check(p != nullptr, "GetAt returned nothing in range");
        TouchProtokoll(*p);
        // With duplicate IDs the lookup may find another protocol, but it must find one.
        Check(protokolle.FindProtokoll(p->GetID()) != nullptr, "a loaded ID is not found");
        protokolle.GetTitelPfad(p->GetTitelID());
    }
    Check(protokolle.GetAt(-1) == nullptr && protokolle.GetAt(protokolle.GetCount()) == nullptr, "GetAt out of range");
    for (const std::string& entry : protokolle.GetTitelListe()) {
        // The title ID is the text before the first '|'; without one, find gives npos and substr
        // keeps the whole entry.
        const std::string id = entry.substr(0, entry.find('|'));
        protokolle.GetTitelText(id);
        protokolle.GetParentTitelID(id);
        protokolle.GetTitelPfad(id);
    }
    protokolle.GetErsterGewaehlterTitel();
    for (const auto& [key, value] : protokolle.GetMetadaten()) (void)key, (void)value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so one folder serves every input and is removed at process exit; each Write
    // truncates the file.
    static FuzzDatei datei;
    const std::string& path = datei.Write(data, size);
    // ReadRecords closes its reader before LoadProject opens the same path.
    ReadRecords(path, data, size);
    LoadProject(path);
    return 0;
}
