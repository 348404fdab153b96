// kuvpack, kuvdump and kuvscramble, run as programs on files they build and read.

#include "foundation/Codepage.h"
#include "foundation/Pruefarten.h"
#include "foundation/SatzDatei.h"
#include "foundation/Spalten.h"

#include "tests/Kindprozess.h"
#include "tests/KuvFixture.h"
#include "tests/Prozess.h"
#include "tests/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Result = ProzessErgebnis;

// Runs the built kuvpack with these arguments. The tests read the exit status and the captured
// standard output and error.
Result Pack(const std::vector<std::string>& args) { return RunProzess(KUVPACK_PATH, args); }
Result Dump(const std::vector<std::string>& args) { return RunProzess(KUVDUMP_PATH, args); }

struct Record {
    // Byte position of the record's 6-byte header in the file.
    std::int64_t offset;
    // Header byte 4. These tests use 1 for protocols, 2 for metadata, 3 for the title list and 6
    // for default data.
    int type;
    // Header byte 5. It is set to 1 on a record that a later version supersedes.
    int deleted;
    // Header bytes 0 to 3, read as a little-endian count of the text bytes that follow the header.
    std::uint32_t length;
    std::string text; // Windows-1252 bytes as stored
};

// The records of a well-formed file, read here independently of the store.
std::vector<Record> Walk(const std::string& bytes)
{
    // Reads header after header from offset 0 and stops where no whole record follows: fewer than
    // 6 bytes left, a length over 16383, or text running past the end. Only what stands before
    // that point is returned, so callers compare counts to notice damage. Example:
    // "\x03\0\0\0\x02\0abc" gives offset 0, length 3, type 2, deleted 0 and text "abc", and the
    // next header is looked for at 9.
    std::vector<Record> records;
    std::size_t pos = 0;
    while (pos + 6 <= bytes.size()) {
        // Each byte passes through unsigned char before widening. A byte such as 0xC4 thus becomes
        // 196, not a sign-extended negative value that would spoil the OR of the length.
        const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + i])); };
        Record r{static_cast<std::int64_t>(pos), static_cast<int>(b(4)), static_cast<int>(b(5)),
                 b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24), {}};
        // 16383 is the largest length accepted. The "length too large" tail below has 0x40 in byte
        // 1, which gives 16384 and ends the walk.
        if (r.length > 16383 || pos + 6 + r.length > bytes.size()) break;
        r.text = bytes.substr(pos + 6, r.length);
        records.push_back(r);
        // The 6 header bytes plus the text lead to the next header.
        pos += 6 + r.length;
    }
    return records;
}

// Writes one line per record, in exactly the format kuvdump --records prints, so its output can be
// compared as a whole.
std::string RecordLines(const std::vector<Record>& records)
{
    std::string lines;
    for (const Record& r : records)
        lines += "offset=" + std::to_string(r.offset) + " type=" + std::to_string(r.type) + " deleted="
            + std::to_string(r.deleted) + " length=" + std::to_string(r.length) + "\n";
    return lines;
}

// Builds the last line of kuvdump --records from the store's own index. It holds the offsets of
// the metadaten, titel_liste and vorgabedaten records the store takes as current, and -1 where
// there is none, as the damaged-file test expects.
std::string CurrentLine(const std::string& kuv)
{
    CSatzDatei store;
    store.SetPath(kuv);
    EXPECT_TRUE(store.BuildIndex());
    return "metadaten=" + std::to_string(store.GetMetadatenOffset()) + " titel_liste="
        + std::to_string(store.GetTitelListeOffset()) + " vorgabedaten=" + std::to_string(store.GetVorgabedatenOffset()) + "\n";
}

// Counts the .xml entries directly in the folder, not in its subfolders. A missing folder counts
// 0, so an absent nachtraege folder adds nothing.
std::size_t CountXml(const fs::path& folder)
{
    std::size_t n = 0;
    if (fs::is_directory(folder))
        for (const auto& e : fs::directory_iterator(folder))
            n += e.path().extension() == ".xml";
    return n;
}

TEST(ToolsTest, SampleProjectPacksAndEveryRecordIsListed)
{
    TempDir dir;
    const fs::path beispiel = fs::path(KUV_EXAMPLES_DIR) / "beispiel";
    const std::string kuv = dir.File("beispiel.kuv");
    const Result pack = Pack({beispiel.string(), kuv});
    ASSERT_EQ(pack.exit, 0) << pack.err;

    const std::string bytes = ReadFileBytes(kuv);
    const std::vector<Record> records = Walk(bytes);
    EXPECT_TRUE(CSatzDatei::CheckLength(kuv));
    // The top level and the two subfolders are counted one by one, because CountXml does not
    // descend.
    const std::size_t files = CountXml(beispiel) + CountXml(beispiel / "protokolle") + CountXml(beispiel / "nachtraege");
    EXPECT_EQ(records.size(), files);

    const Result dump = Dump({"--records", kuv});
    ASSERT_EQ(dump.exit, 0) << dump.err;
    // Walk and CSatzDatei read the file without kuvdump, so a mismatch points at kuvdump's
    // listing.
    EXPECT_EQ(dump.out, RecordLines(records) + CurrentLine(kuv));
}

TEST(ToolsTest, DumpSaysWhyTheWalkEndsEarly)
{
    TempDir dir;
    // One intact record: length 3, type 2 (metadata), not deleted, text "abc". It ends at offset
    // 9, where each tail begins.
    const std::string good = std::string("\x03\0\0\0\x02\0abc", 9);
    struct Case {
        const char* name;
        std::string tail;
        std::string line;
    };
    // "cut in the header" leaves 3 of the 6 header bytes. "cut in the text" announces 5 text bytes
    // but supplies 2. "length too large" announces 16384. The first two share the truncation
    // message.
    const Case cases[] = {
        {"cut in the header", std::string("\x05\0\0", 3), "truncated record at offset 9"},
        {"cut in the text", std::string("\x05\0\0\0\x01\0ab", 8), "truncated record at offset 9"},
        {"length too large", std::string("\0\x40\0\0\x01\0", 6), "length too large at offset 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string kuv = dir.File("kaputt.kuv");
        WriteFileBytes(kuv, good + c.tail);
        const Result dump = Dump({"--records", kuv});
        // A damaged tail is no failure for the listing: kuvdump still exits 0 after saying where
        // and why its walk ended.
        ASSERT_EQ(dump.exit, 0) << dump.err;
        EXPECT_TRUE(dump.out.starts_with("offset=0 type=2 deleted=0 length=3\n" + c.line)) << dump.out;
        // The good record is type 2, so the store indexes it as the current metadata at offset 0.
        // No title list or default data exist.
        EXPECT_TRUE(dump.out.ends_with("metadaten=0 titel_liste=-1 vorgabedaten=-1\n")) << dump.out;
    }

    // A file that does not exist, in contrast, makes kuvdump fail with status 1 and a message.
    const Result missing = Dump({"--records", dir.File("fehlt.kuv")});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_FALSE(missing.err.empty());
}

class ToolsAppendTest : public ::testing::Test {
protected:
    // dir comes first: members initialize in declaration order, and folder and kuv are built from
    // it.
    TempDir dir;
    std::string folder = dir.File("projekt");
    std::string kuv = dir.File("projekt.kuv");

    void SetUp() override
    {
        // create_directories also creates the projekt folder itself.
        fs::create_directories(fs::path(folder) / "protokolle");
        // A byte-order mark and an XML declaration are not part of the record.
        WriteFileBytes(folder + "/metadaten.xml",
                       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadaten><bezeichnung>Größe</bezeichnung></metadaten>\n");
        WriteFileBytes(folder + "/titel_liste.xml", "<titel_liste><titel>1|Eins|1|</titel></titel_liste>");
        WriteFileBytes(folder + "/vorgabedaten.xml", "<vorgabedaten/>");
        // b.xml is written before a.xml, so a packed order of a then b cannot simply repeat the
        // order of writing.
        WriteFileBytes(folder + "/protokolle/b.xml", "<protokoll ID=\"B\"/>");
        WriteFileBytes(folder + "/protokolle/a.xml", "<protokoll ID=\"A\"/>");
        // Every test of this fixture starts from this packed file. An ASSERT failing here skips
        // the test body.
        const Result pack = Pack({folder, kuv});
        ASSERT_EQ(pack.exit, 0) << pack.err;
    }
};

TEST_F(ToolsAppendTest, FolderIsPackedInOrderAsWindows1252)
{
    const std::vector<Record> records = Walk(ReadFileBytes(kuv));
    // Three top-level records and two protocols.
    ASSERT_EQ(records.size(), 5u);
    // Neither the BOM, nor the declaration, nor the surrounding newlines are stored. "Größe" is
    // converted from UTF-8 to the single Windows-1252 bytes 0xF6 and 0xDF.
    EXPECT_EQ(records[0].text, "<metadaten><bezeichnung>Gr\xF6\xDF" "e</bezeichnung></metadaten>");
    // The title list follows the metadata, and the default data follow the title list, before any
    // protocol.
    EXPECT_EQ(records[1].type, 3);
    EXPECT_EQ(records[2].type, 6);
    EXPECT_EQ(records[3].text, "<protokoll ID=\"A\"/>"); // file-name order
    EXPECT_EQ(records[4].text, "<protokoll ID=\"B\"/>");
}

TEST_F(ToolsAppendTest, LaterVersionReplacesTheCurrentOne)
{
    struct Case {
        const char* name;
        std::string xml;
        int type;
        std::int64_t earlier; // index of the record that becomes deleted, -1 for none
    };
    // earlier is an index in the fixture's packed order: 0 metadata, 1 title list, 2 default data,
    // 3 protocol A, 4 protocol B. The known protocol B supersedes record 4; the new ID C
    // supersedes nothing.
    const Case cases[] = {
        {"metadaten", "<metadaten><bezeichnung>neu</bezeichnung></metadaten>", 2, 0},
        {"titel_liste", "<titel_liste/>", 3, 1},
        {"vorgabedaten", "<vorgabedaten><vorgabe ID=\"x\">y</vorgabe></vorgabedaten>", 6, 2},
        {"known protocol", "<protokoll ID=\"B\" version=\"2\"/>", 1, 4},
        {"new protocol", "<protokoll ID=\"C\"/>", 1, -1},
    };
    const std::string packed = ReadFileBytes(kuv);
    const std::vector<Record> before = Walk(packed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The packed file is restored before each case, so every append starts from the same five
        // records.
        WriteFileBytes(kuv, packed);
        const std::string file = dir.File("neu.xml");
        WriteFileBytes(file, c.xml);
        const Result append = Pack({"--append", kuv, file});
        ASSERT_EQ(append.exit, 0) << append.err;

        const std::vector<Record> after = Walk(ReadFileBytes(kuv));
        // An append only adds: exactly one record more, at the end.
        ASSERT_EQ(after.size(), before.size() + 1);
        const Record& added = after.back();
        EXPECT_EQ(added.type, c.type);
        EXPECT_EQ(added.deleted, 0);
        EXPECT_EQ(added.text, c.xml);
        // Only the superseded record gets its deleted byte set. Every other earlier record keeps
        // 0.
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i].deleted, static_cast<std::int64_t>(i) == c.earlier ? 1 : 0) << i;

        CSatzDatei store;
        store.SetPath(kuv);
        ASSERT_TRUE(store.BuildIndex());
        // Indexed by record type: slots 2, 3 and 6 hold the store's current offsets for metadata,
        // title list and default data, and the -1 slots are never looked up here. For the metadata
        // case, type 2, current[2] must equal the new record's offset.
        const std::int32_t current[] = {-1, -1, store.GetMetadatenOffset(), store.GetTitelListeOffset(),
                                        -1, -1, store.GetVorgabedatenOffset()};
        // Protocols have no single current slot. FindIndexText must find the new record's offset
        // among the indexed protocol texts instead.
        if (c.type == 1)
            EXPECT_NE(store.FindIndexText(static_cast<std::int32_t>(added.offset)), nullptr);
        else
            EXPECT_EQ(current[c.type], added.offset);
    }
}

TEST_F(ToolsAppendTest, RawRecordsOfAnyType)
{
    // The old file size is where the first raw record must start.
    const std::size_t size = ReadFileBytes(kuv).size();
    const std::string file = dir.File("roh.txt");
    WriteFileBytes(file, "  Ärger  \n");
    // 255 is accepted as a type; 256 is refused in the bad-input test.
    ASSERT_EQ(Pack({"--raw", kuv, "255", file}).exit, 0);
    // --deleted after the file writes the record with its deleted byte already set.
    ASSERT_EQ(Pack({"--raw", kuv, "2", file, "--deleted"}).exit, 0);

    const std::vector<Record> records = Walk(ReadFileBytes(kuv));
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[5].offset, static_cast<std::int64_t>(size));
    EXPECT_EQ(records[5].type, 255);
    EXPECT_EQ(records[5].deleted, 0);
    // The spaces around the word and the newline are gone, and Ä is stored as the Windows-1252
    // byte 0xC4.
    EXPECT_EQ(records[5].text, "\xC4rger");
    EXPECT_EQ(records[6].type, 2);
    EXPECT_EQ(records[6].deleted, 1);
    // Neither raw record changes what the store takes as current. The deleted type-2 record does
    // not replace the metadata at 0, and the title list and default data stay at records 1 and 2.
    EXPECT_EQ(CurrentLine(kuv), "metadaten=0 titel_liste=" + std::to_string(records[1].offset)
                                    + " vorgabedaten=" + std::to_string(records[2].offset) + "\n");
}

TEST_F(ToolsAppendTest, BadInputIsRefused)
{
    const std::string packed = ReadFileBytes(kuv);
    const std::string out = dir.File("neu.kuv");
    WriteFileBytes(dir.File("datei.txt"), "<protokoll ID=\"Z\"/>");
    WriteFileBytes(dir.File("fremd.xml"), "<fremd/>");
    // 16400 filler characters push the text past the 16383-byte record limit.
    WriteFileBytes(dir.File("lang.xml"), "<protokoll ID=\"L\">" + std::string(16400, 'x') + "</protokoll>");
    fs::create_directories(dir.Path() / "kaputt" / "protokolle");
    // An opening tag that is never closed: not well-formed XML.
    WriteFileBytes(dir.File("kaputt/protokolle/p.xml"), "<protokoll ID=\"P\">");
    fs::create_directories(dir.Path() / "zulang" / "protokolle");
    // The same overlong protocol, this time inside a folder to pack.
    WriteFileBytes(dir.File("zulang/protokolle/p.xml"), ReadFileBytes(dir.File("lang.xml")));
    fs::create_directories(dir.Path() / "leer");
    // A FIFO among the protocols is one of the inputs: refused at once, not waited on nor passed over.
    fs::create_directories(dir.Path() / "rohr" / "protokolle");
    WriteFileBytes(dir.File("rohr/metadaten.xml"), "<metadaten/>");
    // An open for reading on a FIFO blocks until a writer opens it, so a tool that simply read
    // this protocol would hang the test. rohr.kuv is a second FIFO, used as the project file of a
    // raw append.
    ASSERT_EQ(::mkfifo(dir.File("rohr/protokolle/p.xml").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.File("rohr.kuv").c_str(), 0600), 0);
    const std::string leer = dir.File("leer.kuv");
    const std::string zufall = dir.File("zufall.kuv");
    // The length 22 is given because the bytes contain a NUL, at which construction from a plain C
    // string would stop.
    const std::string zufallsbytes("\xff\xfe\x00\x7fKUV?\x13\x37 kein Projekt", 22);
    WriteFileBytes(leer, "");
    WriteFileBytes(zufall, zufallsbytes);

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err = {}; // the whole message, where the case names it
    };
    const Case cases[] = {
        {"no arguments", {}},
        {"missing folder", {dir.File("fehlt"), out}},
        {"folder is a file", {dir.File("datei.txt"), out}},
        {"malformed protocol", {dir.File("kaputt"), out}},
        {"protocol too long", {dir.File("zulang"), out}},
        {"empty folder", {dir.File("leer"), out}, "kuvpack: Ordner enthält keine Maßnahme: " + dir.File("leer") + "\n"},
        {"a FIFO among the protocols", {dir.File("rohr"), out},
         "kuvpack: Datei kann nicht gelesen werden: " + dir.File("rohr/protokolle/p.xml") +
             ": Das ist eine Pipe (FIFO), keine Datei.\n"},
        {"append to a missing file", {"--append", dir.File("fehlt.kuv"), dir.File("datei.txt")}},
        {"append to an empty file", {"--append", leer, dir.File("datei.txt")},
         "kuvpack: Datei enthält keine Maßnahme: " + leer + "\n"},
        {"append to random bytes", {"--append", zufall, dir.File("datei.txt")},
         "kuvpack: Datei enthält keine Maßnahme: " + zufall + "\n"},
        {"append an unknown root", {"--append", kuv, dir.File("fremd.xml")}},
        {"append a missing file", {"--append", kuv, dir.File("fehlt.xml")}},
        {"append an empty file", {"--append", kuv, leer},
         "kuvpack: kein wohlgeformtes XML (kein Wurzelelement): " + leer + "\n"},
        {"append too long", {"--append", kuv, dir.File("lang.xml")}},
        {"raw type out of range", {"--raw", kuv, "256", dir.File("datei.txt")}},
        {"raw type not a number", {"--raw", kuv, "x", dir.File("datei.txt")}},
        {"raw with a stray option", {"--raw", kuv, "1", dir.File("datei.txt"), "--geloescht"}},
        {"raw into a FIFO", {"--raw", dir.File("rohr.kuv"), "1", dir.File("datei.txt")},
         "kuvpack: Projektdatei kann nicht geöffnet werden: " + dir.File("rohr.kuv") +
             ": Das ist eine Pipe (FIFO), keine Datei.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Pack(c.args);
        // Every case fails and prints something. Only where the message is given are the exact
        // status and text checked.
        EXPECT_NE(r.exit, 0);
        EXPECT_FALSE(r.err.empty());
        if (!c.err.empty()) {
            // 1 is the status that goes with each named refusal.
            EXPECT_EQ(r.exit, 1);
            EXPECT_EQ(r.err, c.err);
        }
        // After every case, nothing new exists and none of the existing files changed, the refused
        // appends to kuv, leer and zufall included.
        EXPECT_FALSE(fs::exists(out));
        EXPECT_EQ(ReadFileBytes(kuv), packed);
        EXPECT_EQ(ReadFileBytes(leer), "");
        EXPECT_EQ(ReadFileBytes(zufall), zufallsbytes);
    }
}

// The store holds Windows-1252: a character it lacks would become '?' without a word, so every
// mode refuses the file, names where the character stands as an editor shows it, and writes nothing.
TEST_F(ToolsAppendTest, CharactersWithoutAWindows1252FormAreRefused)
{
    // Folder packs a copy of the fixture's folder with the case's file added. Append and Raw add
    // the file to the packed project.
    enum class Mode { Folder, Append, Raw };
    struct Case {
        const char* name;
        Mode mode;
        std::string file; // in a copy of the project folder (Folder) or beside it
        std::string bytes;
        std::string stored; // the new last record's text when the file packs
        std::string error;  // the message before ": FILE" when it is refused
    };
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // "Über – 5 €" becomes 0xDC, 0x96 and 0x80, since the en dash and the euro sign sit in the
    // 0x80–0x9F range of Windows-1252. U+0081, which Windows-1252 leaves unassigned, is stored as
    // the byte 0x81. U+0080 is refused, because the byte 0x80 already stands for the euro sign. CR
    // LF counts as one line break, and a lone CR counts as one too.
    const Case cases[] = {
        {"folder, Windows-1252 only", Mode::Folder, "protokolle/c.xml",
         declaration + "\n<protokoll ID=\"C\" titel=\"Über – 5 €\">dünn\u0081</protokoll>\n",
         "<protokoll ID=\"C\" titel=\"\xDC" "ber \x96 5 \x80\">d\xFCnn\x81</protokoll>", ""},
        {"append, Windows-1252 only", Mode::Append, "neu.xml", "<protokoll ID=\"C\">„ä“ – €</protokoll>",
         "<protokoll ID=\"C\">\x84\xE4\x93 \x96 \x80</protokoll>", ""},
        {"raw, Windows-1252 only", Mode::Raw, "roh.txt", "Grüße – € ?", "Gr\xFC\xDF" "e \x96 \x80 ?", ""},
        {"folder, rho on line 1", Mode::Folder, "protokolle/c.xml", "<protokoll ID=\"C\">wopt_ρPr_1,9</protokoll>", "",
         "Zeile 1: Zeichen \"ρ\" (U+03C1) gibt es in Windows-1252 nicht"},
        {"folder, attribute of a first record after a declaration", Mode::Folder, "metadaten.xml",
         "\xEF\xBB\xBF" + declaration + "\n<metadaten bezeichnung=\"x ≤ 3\"/>\n", "",
         "Zeile 2: Zeichen \"≤\" (U+2264) gibt es in Windows-1252 nicht"},
        {"folder, malformed later version", Mode::Folder, "nachtraege/n.xml", "<protokoll ID=\"A\">\n\xC3</protokoll>", "",
         "Zeile 2: Byte 0xC3 ist kein gültiges UTF-8"},
        {"append, rho after a declaration, CR LF", Mode::Append, "neu.xml",
         declaration + "\r\n<protokoll ID=\"B\">\r\n  <wert>ρPr</wert>\r\n</protokoll>\r\n", "",
         "Zeile 3: Zeichen \"ρ\" (U+03C1) gibt es in Windows-1252 nicht"},
        {"append, attribute, lone CR", Mode::Append, "neu.xml", "<protokoll\r\rID=\"ρ\"/>", "",
         "Zeile 3: Zeichen \"ρ\" (U+03C1) gibt es in Windows-1252 nicht"},
        {"raw, emoji on a later line", Mode::Raw, "roh.txt", "Text\n\nmit \U0001F600\n", "",
         "Zeile 3: Zeichen \"\U0001F600\" (U+1F600) gibt es in Windows-1252 nicht"},
        {"raw, Windows-1252 bytes instead of UTF-8", Mode::Raw, "roh.txt", "Gr\xF6\xDF" "e", "",
         "Zeile 1: Byte 0xF6 ist kein gültiges UTF-8"},
        {"raw, C1 control", Mode::Raw, "roh.txt", "a\u0080", "", "Zeile 1: Zeichen (U+0080) gibt es in Windows-1252 nicht"},
    };
    const std::string packed = ReadFileBytes(kuv);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored so that every append case starts from the fixture's file, and every refused
        // case can be compared with it.
        WriteFileBytes(kuv, packed);
        const std::string copy = dir.File("kopie");
        const std::string out = dir.File("kopie.kuv");
        // Removing the previous case's copy and output keeps a folder case from packing an earlier
        // case's file or finding an earlier output.
        fs::remove_all(copy);
        fs::remove(out);
        Result r;
        std::string file;
        if (c.mode == Mode::Folder) {
            fs::copy(folder, copy, fs::copy_options::recursive);
            // The fixture folder has no nachtraege folder. It is created so that the later-version
            // case can place its file there.
            fs::create_directories(fs::path(copy) / "nachtraege");
            // In the successful folder case, c.xml sorts after a.xml and b.xml, so its record
            // comes last.
            file = copy + "/" + c.file;
            WriteFileBytes(file, c.bytes);
            r = Pack({copy, out});
        } else {
            file = dir.File(c.file);
            WriteFileBytes(file, c.bytes);
            // Raw records are written as type 1 here.
            r = c.mode == Mode::Append ? Pack({"--append", kuv, file}) : Pack({"--raw", kuv, "1", file});
        }
        // Folder cases write a new file; append and raw cases change the project itself.
        const std::string result = c.mode == Mode::Folder ? out : kuv;

        if (c.error.empty()) {
            ASSERT_EQ(r.exit, 0) << r.err;
            const std::vector<Record> records = Walk(ReadFileBytes(result));
            ASSERT_FALSE(records.empty());
            EXPECT_EQ(records.back().text, c.stored);
            continue;
        }
        EXPECT_EQ(r.exit, 1);
        // The whole message: prefix, the reason with the line as an editor counts it, then the
        // file that holds the character.
        EXPECT_EQ(r.err, "kuvpack: " + c.error + ": " + file + "\n");
        EXPECT_FALSE(fs::exists(out));
        // In every refused case the project stays as packed, append and raw included.
        EXPECT_EQ(ReadFileBytes(kuv), packed);
    }
}

// What the reader loads of a packed project, read here from its records without the reader.
struct Geladen {
    // The protocol's ID attribute.
    std::string id;
    // The title ID the protocol is loaded under.
    std::string titelId;
    // Its number of messung elements, with or without attributes.
    std::size_t messungen;
};

// The value of attribute `name` in the opening tag at the start of an XML text; empty without it.
std::string Attribut(const std::string& xml, const std::string& name)
{
    // Only the text up to the first '>' is searched, so attributes of inner elements are never
    // found.
    const std::string tag = xml.substr(0, xml.find('>'));
    // The leading space in the pattern keeps "ID" from matching inside "titel_ID=".
    const std::size_t pos = tag.find(" " + name + "=\"");
    if (pos == std::string::npos) return {};
    // von skips the space, the name, '=' and the opening quote. In `<protokoll ID="A"` the pattern
    // starts at 10, so von = 10 + 2 + 3 = 15, the 'A'. The value ends at the next quote.
    const std::size_t von = pos + name.size() + 3;
    return tag.substr(von, tag.find('"', von) - von);
}

std::size_t Vorkommen(const std::string& text, const std::string& gesucht)
{
    std::size_t n = 0;
    // The search resumes one past each hit, so overlapping occurrences all count.
    for (std::size_t pos = text.find(gesucht); pos != std::string::npos; pos = text.find(gesucht, pos + 1)) ++n;
    return n;
}

// The live protocol records of title "0", then of each title of the current title list in its
// order, each title's in file order; a protocol of a title not listed is not loaded.
std::vector<Geladen> GeladeneProtokolle(const std::vector<Record>& records)
{
    // Title "0" is always loaded first, whatever the list holds.
    std::vector<std::string> titel{"0"};
    for (const Record& r : records) {
        // Only live title lists count. Each one resets the list to "0", so the last live title
        // list in file order decides.
        if (r.type != 3 || r.deleted != 0) continue;
        titel.resize(1);
        for (std::size_t pos = r.text.find("<titel>"); pos != std::string::npos; pos = r.text.find("<titel>", pos + 1)) {
            const std::size_t von = pos + 7;
            // The ID is the text after "<titel>" up to the first '|' or '<':
            // "<titel>1|Eins|1|</titel>" gives "1". A repeated ID is kept once.
            const std::string id = r.text.substr(von, r.text.find_first_of("|<", von) - von);
            if (std::ranges::find(titel, id) == titel.end()) titel.push_back(id);
        }
    }
    std::vector<Geladen> geladen;
    // Titles go in list order, and within a title the live protocol records go in file order. A
    // protocol whose titel_ID is not listed is never reached.
    for (const std::string& t : titel)
        for (const Record& r : records)
            if (r.type == 1 && r.deleted == 0 && Attribut(r.text, "titel_ID") == t)
                geladen.push_back({Attribut(r.text, "ID"), t, Vorkommen(r.text, "<messung ") + Vorkommen(r.text, "<messung>")});
    return geladen;
}

// kuvdump's JSON, checked to be byte for byte what nlohmann writes of the whole document (indent
// 2, invalid UTF-8 replaced), though kuvdump writes it a protocol at a time.
nlohmann::ordered_json DumpDokument(const Result& r)
{
    // ordered_json keeps keys in the order they were read, so dumping the document again can
    // reproduce kuvdump's bytes. The plain json type would return the keys sorted.
    const auto json = nlohmann::ordered_json::parse(r.out);
    // Indent 2 with spaces, ensure_ascii false so that non-ASCII stays UTF-8, and invalid UTF-8
    // replaced by U+FFFD. The trailing newline is kuvdump's own.
    EXPECT_EQ(r.out, json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    return json;
}

TEST(ToolsTest, DumpShowsTheSampleProjectAsTheReaderLoadsIt)
{
    TempDir dir;
    const std::string kuv = dir.File("beispiel.kuv");
    // The sample folder is packed, then read back by kuvdump the way the reader loads it.
    ASSERT_EQ(Pack({std::string(KUV_EXAMPLES_DIR) + "/beispiel", kuv}).exit, 0);
    const Result r = Dump({kuv});
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto json = DumpDokument(r);
    EXPECT_TRUE(json["loaded"].get<bool>());
    EXPECT_EQ(json["metadata"]["massnahme_auftraggeber"], "Landkreis Meißen – Straßenbauamt, Großenhain");
    EXPECT_EQ(json["titles"].size(), 5u);
    EXPECT_EQ(json["titles"][1]["path"], "Bauabschnitt 1: Großenhain – Zabeltitz -> Dammschüttung km 0+000 bis 1+200");

    // The protocols in the order the packed records give: title "0" first, then the list; the
    // protocol under an unknown title (P-0008) is left out, and P-0002 loads as its later version,
    // appended to the file after every other protocol of its title.
    const std::vector<Record> records = Walk(ReadFileBytes(kuv));
    // The expected load order comes from the raw records, read without the reader.
    const std::vector<Geladen> erwartet = GeladeneProtokolle(records);
    std::vector<std::string> ids;
    std::vector<std::string> erwarteteIds;
    for (const auto& p : json["protocols"]) ids.push_back(p["ID"]);
    for (const Geladen& g : erwartet) erwarteteIds.push_back(g.id);
    EXPECT_EQ(ids, erwarteteIds);
    // P-0008 is in the file as a record, yet must not appear among the loaded protocols.
    EXPECT_TRUE(std::ranges::any_of(records, [](const Record& r) { return Attribut(r.text, "ID") == "P-0008"; }));
    EXPECT_EQ(std::ranges::count(ids, "P-0008"), 0);
    std::vector<std::string> titel3;
    for (const Geladen& g : erwartet)
        if (g.titelId == "3") titel3.push_back(g.id);
    ASSERT_FALSE(titel3.empty());
    // The later version of P-0002 is the last protocol loaded under title 3.
    EXPECT_EQ(titel3.back(), "P-0002");
    // Measurement counts are compared only up to the shorter list. A length difference already
    // fails the ID comparison above.
    for (std::size_t i = 0; i < std::min(erwartet.size(), json["protocols"].size()); ++i)
        EXPECT_EQ(json["protocols"][i]["messungen"].size(), erwartet[i].messungen) << erwartet[i].id;

    for (const auto& p : json["protocols"]) {
        if (p["ID"] == "P-0007") {
            EXPECT_EQ(p["version"], "0.0.2"); // stored as 0.0.1, converted on reading
            EXPECT_NE(p["daten_allgemein"].get<std::string>().find("||7|20250918|"), std::string::npos);
        }
        if (p["ID"] == "P-0002") { // the later version counts
            ASSERT_EQ(p["messungen"].size(), 4u);
            EXPECT_EQ(p["messungen"][2]["text"], "[EVD|46,3][EVD_SOLL|45]");
        }
    }

    // A missing project still yields a complete JSON document: status 1, loaded false, empty
    // metadata.
    const Result missing = Dump({dir.File("fehlt.kuv")});
    EXPECT_EQ(missing.exit, 1);
    const auto nichts = DumpDokument(missing);
    EXPECT_FALSE(nichts["loaded"].get<bool>());
    EXPECT_EQ(nichts["metadata"], nlohmann::ordered_json::object());
}

nlohmann::ordered_json Tables()
{
    // --tables needs no project. Parsing as ordered_json keeps kuvdump's key order, which the
    // sheet-text checks rely on.
    const Result r = Dump({"--tables"});
    EXPECT_EQ(r.exit, 0) << r.err;
    return nlohmann::ordered_json::parse(r.out);
}

TEST(ToolsTest, DumpTablesShowsTheBuiltInTables)
{
    const nlohmann::ordered_json json = Tables();
    // The number of schemes comes from the built-in constant, so the checks follow the tables
    // themselves.
    const auto schemata = static_cast<std::size_t>(kSpaltenschemaAnzahl);
    ASSERT_EQ(json["columns"].size(), static_cast<std::size_t>(kListenspaltenAnzahl));
    ASSERT_EQ(json["schemes"].size(), schemata);
    ASSERT_EQ(json["summaryHeaders"].size(), schemata);
    // The built-in sheet texts have 59 entries.
    ASSERT_EQ(json["sheetTexts"].size(), 59u);
    using J = nlohmann::ordered_json;

    // List columns: the row number is the key.
    for (std::size_t k = 0; k < json["columns"].size(); ++k) EXPECT_EQ(json["columns"][k]["key"], k);
    // Column 41 in full: width and alignment are numbers, and unit and caption are texts.
    EXPECT_EQ(json["columns"][41], J::parse(R"({"key": 41, "keyText": "WASSERDLKB", "caption": "k10", "text2": "",
        "unit": "[m/s]", "value1": 0, "value2": 0, "width": 55, "alignment": 2})"));
    // Key 10 is a row with every text empty and every number 0.
    EXPECT_EQ(json["columns"][10], J::parse(R"({"key": 10, "keyText": "", "caption": "", "text2": "",
        "unit": "", "value1": 0, "value2": 0, "width": 0, "alignment": 0})"));
    EXPECT_EQ(json["columns"][70], J::parse(R"({"key": 70, "keyText": ".", "caption": "Zugabe [kg/m³]", "text2": "",
        "unit": "kg/m³", "value1": 0, "value2": 0, "width": 90, "alignment": 2})"));
    // Two columns share the key text of the protocol number.
    EXPECT_EQ(json["columns"][23]["keyText"], "PRNR");
    EXPECT_EQ(json["columns"][23]["caption"], "PV- Nr.");
    EXPECT_EQ(json["columns"][38]["keyText"], "PRNR");
    EXPECT_EQ(json["columns"][38]["caption"], "LP Nr.");

    // Schemes: keys 0 to 16, then the scheme's own keys, each scheme as the column tables hold
    // it; the number of columns of the first twelve written out.
    const int counts[] = {32, 29, 25, 21, 18, 18, 20, 32, 18, 18, 24, 18};
    for (std::size_t s = 0; s < schemata; ++s) {
        SCOPED_TRACE(s);
        const auto& scheme = json["schemes"][s];
        const int schema = static_cast<int>(s);
        EXPECT_EQ(scheme["scheme"], s);
        // The count must match GetSchemaSpaltenAnzahl, and the key list must have that many
        // entries before it is indexed.
        EXPECT_EQ(scheme["count"], GetSchemaSpaltenAnzahl(schema));
        if (s < std::size(counts)) {
            EXPECT_EQ(scheme["count"], counts[s]);
        }
        ASSERT_EQ(scheme["keys"].size(), static_cast<std::size_t>(GetSchemaSpaltenAnzahl(schema)));
        // Every scheme starts with the same seventeen keys, 0 to 16.
        for (std::size_t j = 0; j <= 16; ++j) EXPECT_EQ(scheme["keys"][j], j);
        for (std::size_t j = 0; j < scheme["keys"].size(); ++j)
            EXPECT_EQ(scheme["keys"][j], GetSchemaSpaltenKey(schema, static_cast<int>(j))) << j;
        // The summary picks a scheme's header by this number.
        EXPECT_EQ(json["summaryHeaders"][s]["scheme"], s);
    }
    // Scheme 7 in full: after 0 to 16 come its own keys, not in ascending order.
    EXPECT_EQ(json["schemes"][7]["keys"],
              J::parse("[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, "
                       "58, 50, 51, 52, 53, 54, 55, 56, 57, 45, 46, 47, 48, 49, 59]"));

    // Summary headers: row 5 in full, single cells of others.
    J empty15 = J::array();
    for (int i = 0; i < 15; ++i) empty15.push_back("");
    J columns5 = empty15;
    J units5 = empty15;
    columns5[0] = "k10";
    units5[0] = "[m/s]";
    // Scheme 5's summary header has two groups, six subgroups, and fifteen column and unit cells.
    // All of them are blank except the first column, "k10", with unit "[m/s]".
    EXPECT_EQ(json["summaryHeaders"][5], (J{{"scheme", 5},
                                            {"groups", {"Wasserdurchlässigkeitsbeiwert", ""}},
                                            {"subgroups", {"", "", "", "", "", ""}},
                                            {"columns", columns5},
                                            {"units", units5}}));
    EXPECT_EQ(json["summaryHeaders"][7]["columns"][14], "<fs>j<fn>");
    EXPECT_EQ(json["summaryHeaders"][7]["units"][14], "[°]");
    EXPECT_EQ(json["summaryHeaders"][1]["units"][7], "[g/cm]");
    EXPECT_EQ(json["summaryHeaders"][0]["subgroups"][5], "Evd");
    EXPECT_EQ(json["summaryHeaders"][11]["subgroups"][0], "Betreff");
    // Scheme 11's header has no column captions at all.
    EXPECT_EQ(json["summaryHeaders"][11]["columns"], empty15);

    // Test-type catalogue: a row for each variant of each test type, in the table's order.
    std::size_t zeile = 0;
    for (const PRUEFART& art : Pruefarten()) {
        for (std::size_t v = 0; v < art.varianten.size(); ++v) {
            // A variant without a code has no catalogue row, so zeile does not advance for it.
            if (art.varianten[v].kuerzel.empty()) continue;
            SCOPED_TRACE(std::to_string(art.nr) + "/" + std::to_string(v + 1));
            // The index is checked against the array size before the row is read.
            ASSERT_LT(zeile, json["catalogue"].size());
            const J& row = json["catalogue"][zeile++];
            // Number and variant are written as strings, and the variant counts from 1.
            EXPECT_EQ(row["number"], std::to_string(art.nr));
            EXPECT_EQ(row["code"], std::string(art.varianten[v].kuerzel));
            EXPECT_EQ(row["variant"], std::to_string(v + 1));
        }
    }
    // The catalogue has no rows beyond the coded variants.
    EXPECT_EQ(json["catalogue"].size(), zeile);
    // Looks up a row by number and variant. It returns a null J when none matches, so the
    // comparison below fails with a readable difference.
    const auto katalogZeile = [&](const std::string& number, const std::string& variant) {
        for (const J& row : json["catalogue"])
            if (row["number"] == number && row["variant"] == variant) return row;
        return J();
    };
    EXPECT_EQ(katalogZeile("1017", "2"), J::parse(R"({"number": "1017", "code": "WD",
        "name": "Wasserdurchlässigkeitsbeiwert v",
        "title": "Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130 v", "variant": "2",
        "variantText": "veränderliches Gefälle", "listTitle": "Bestimmung des Wasserdurchlässigkeitsbeiw."})"));
    EXPECT_EQ(katalogZeile("1001", "1"), J::parse(R"({"number": "1001", "code": "PV", "name": "Proctorversuch",
        "title": "Proctorversuch nach DIN 18127", "variant": "1", "variantText": "", "listTitle": "Proctorversuch"})"));

    // Sheet texts, in the order of the built-in lines.
    const J& texte = json["sheetTexts"];
    // The first and last keys are those of the first and last built-in lines, which only an
    // order-keeping type can show.
    EXPECT_EQ(texte.begin().key(), "DIN_Plattendruck");
    EXPECT_EQ((--texte.end()).key(), "DIA_ACHS_BESCHR_WASSDLK");
    EXPECT_EQ(texte["LÄNGE"], "Höhe|l|[cm]|%.1f");
    EXPECT_EQ(texte["VERDICHTUNGSGRAD_SOLL"], "SOLL| |[%]|%.1f");
    EXPECT_EQ(texte["DIN_Proctor"], " Proctorversuch nach DIN 18127");
    EXPECT_EQ(texte["KOPFBLOCK1"], "Bereich / Bauabschnitt|Station / Profil|Schicht / Höhe|Lage zur Achse|Bodenart|"
                                   "Bodenherkunft|Bodenzustand||Protokoll Nr.|Datum|von|bis|Prüfer|Bearbeiter|||");
    EXPECT_EQ(texte["WASSERGEHALT_n12"], "w  für na = 12%|w<t>na12|[-]|%.1f");

    // An extra argument after --tables is a command-line error: status 2 and a message naming the
    // option.
    const Result extra = Dump({"--tables", "x"});
    EXPECT_EQ(extra.exit, 2);
    EXPECT_NE(extra.err.find("--tables"), std::string::npos);
}

TEST(ToolsTest, DumpShowsTheListColumnsOfEachMeasurement)
{
    TempDir dir;
    const std::string kuv = dir.File("beispiel.kuv");
    ASSERT_EQ(Pack({std::string(KUV_EXAMPLES_DIR) + "/beispiel", kuv}).exit, 0);
    const Result r = Dump({kuv});
    ASSERT_EQ(r.exit, 0) << r.err;
    using J = nlohmann::ordered_json;
    const J json = J::parse(r.out);
    // The column table from the same kuvdump serves to check each caption.
    const J tables = Tables();

    // Every measurement has the columns of one scheme, captioned from the column table.
    std::size_t measurements = 0;
    for (const auto& p : json["protocols"]) {
        for (const auto& m : p["messungen"]) {
            SCOPED_TRACE(p["ID"].get<std::string>() + " " + m["lfdNr"].get<std::string>());
            J keys = J::array();
            // Collects the measurement's keys and checks each caption against the column-table row
            // of that key.
            for (const auto& c : m["columns"]) {
                keys.push_back(c["key"]);
                EXPECT_EQ(c["caption"], tables["columns"][c["key"].get<std::size_t>()]["caption"]);
            }
            bool known = false;
            // The key list must equal one scheme's key list exactly, order included.
            for (const auto& s : tables["schemes"]) known = known || keys == s["keys"];
            EXPECT_TRUE(known) << keys.dump();
            ++measurements;
        }
    }
    // Guards against the loop passing without a single measurement.
    EXPECT_GT(measurements, 0u);

    for (const auto& p : json["protocols"]) {
        if (p["ID"] != "P-0002") continue;
        ASSERT_GE(p["messungen"].size(), 3u);
        const auto& columns = p["messungen"][2]["columns"]; // [EVD|46,3][EVD_SOLL|45] at 0+200
        // 32 columns: the whole key list of its scheme.
        ASSERT_EQ(columns.size(), 32u);
        const auto column = [](int key, const char* caption, const char* text, const char* sortKey) {
            return J{{"key", key}, {"caption", caption}, {"text", text}, {"sortKey", sortKey}};
        };
        // Sort keys are laid out so that string order follows value order. "0+200" becomes
        // "00000.2000", the date "12.03.2026" becomes "20260312", and "46,3" becomes
        // "0000046.3000", with the comma taken as decimal mark.
        EXPECT_EQ(columns[4], column(4, "Station/Profil", "0+200", "00000.2000"));
        EXPECT_EQ(columns[11], column(11, "Protokoll-Nr.", "K17-13", "K17-13")); // the project's prefix
        EXPECT_EQ(columns[12], column(12, "Prüfdatum", "12.03.2026", "20260312"));
        // Positions 30 and 31 hold keys 20 and 32: a column's position in the list is not its key.
        EXPECT_EQ(columns[30], column(20, "Evd-Ist", "46,3", "0000046.3000"));
        EXPECT_EQ(columns[31], column(32, "Evd-Soll", "45", "0000045.0000"));
    }
}

} // namespace

namespace {

// One line per column of every measurement: ID, running number, key, caption, text, sort key.
std::vector<std::string> ColumnLines(const nlohmann::ordered_json& json)
{
    // One tab-separated line per column, in the dump's order of protocols, measurements and
    // columns.
    std::vector<std::string> lines;
    for (const auto& p : json["protocols"]) {
        for (const auto& m : p["messungen"]) {
            for (const auto& c : m["columns"]) {
                lines.push_back(p["ID"].get<std::string>() + "\t" + m["lfdNr"].get<std::string>() + "\t"
                                + std::to_string(c["key"].get<int>()) + "\t" + c["caption"].get<std::string>() + "\t"
                                + c["text"].get<std::string>() + "\t" + c["sortKey"].get<std::string>());
            }
        }
    }
    return lines;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    // Splits at '\n'. A final newline adds no empty line, but an inner empty line is kept:
    // "a\n\nb\n" gives "a", "", "b". Empty text gives no lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // The last line has no newline after it, and the loop ends there.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

} // namespace

// The column texts and sort keys of the sample project, checked by hand against the column
// tables once; any change to them shows here line by line. KUV_UPDATE_GOLDEN=1 rewrites the file.
TEST(ToolsTest, DumpColumnsOfTheSampleProjectMatchTheGoldenFile)
{
    TempDir dir;
    const std::string kuv = dir.File("beispiel.kuv");
    ASSERT_EQ(Pack({std::string(KUV_EXAMPLES_DIR) + "/beispiel", kuv}).exit, 0);
    const Result r = Dump({kuv});
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::vector<std::string> lines = ColumnLines(nlohmann::ordered_json::parse(r.out));

    const std::string golden = std::string(KUV_GOLDEN_DIR) + "/beispiel_spalten.tsv";
    // With KUV_UPDATE_GOLDEN=1, the file is rewritten from this run before the comparison. That
    // run then compares its output with itself and passes, and the change shows in the golden
    // file.
    if (const char* update = std::getenv("KUV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        WriteFileBytes(golden, text);
    }
    const std::vector<std::string> expected = SplitLines(ReadFileBytes(golden));
    // A golden file with no lines stops the test here.
    ASSERT_FALSE(expected.empty()) << "missing golden file " << golden;
    // Stops at the first differing line and names it. Lists that agree but differ in length fail
    // on the size check after the loop.
    for (std::size_t i = 0; i < std::min(lines.size(), expected.size()); ++i)
        ASSERT_EQ(lines[i], expected[i]) << "line " << i + 1 << " of " << golden;
    EXPECT_EQ(lines.size(), expected.size());
}

namespace {

// A project of two protocols for the export: P-1 (plate load) with two measurements numbered 2,
// P-2 (dynamic probing) with 12 of 30 blow counts filled.
std::string ExportProjekt(const TempDir& dir)
{
    const auto protokoll = [](const std::string& id, const std::string& pruefart, const std::string& kuerzel,
                              const std::string& allgemein, const std::string& speziell, const std::string& messungen) {
        // Every protocol of this project is version 0.0.2 under title 1. The test type, its code
        // and the three data blocks vary.
        return "<protokoll version=\"0.0.2\" ID=\"" + id + "\" titel_ID=\"1\" pruefart_ID=\"" + pruefart +
               "\" pruefart_VER=\"1\" pruefunterartKuerzel=\"" + kuerzel + "\"><daten><daten_allgemein>" + allgemein +
               "</daten_allgemein><daten_speziell>" + speziell + "</daten_speziell><daten_messungen>" + messungen +
               "</daten_messungen></daten></protokoll>";
    };
    const auto messung = [](const std::string& lfdNr, const std::string& station, const std::string& run) {
        // schicht and lage are empty; run is the value text such as "[EVD|48.2]".
        return "<messung lfdNr=\"" + lfdNr + "\" station=\"" + station + "\" schicht=\"\" lage=\"\">" + run + "</messung>";
    };
    const std::string kuv = dir.File("export.kuv");
    // Records of type 2, 3, 1 and 1, in this order. The prefix LP in the metadata starts every
    // protocol number in the exports.
    WriteKuv(kuv, {{2, MetadatenXml("<protNrPraefix>LP</protNrPraefix>")},
                   {3, TitelListeXml({"1|Abschnitt|1|"})},
                   {1, protokoll("P-1", "1003", "LD", "{}{Damm Süd||||Sand|Grube|feucht||17|20260312}", "{}",
                                 messung("1", "0+100", "[EVD|48.2]") + messung("2", "0+200", "[EVD|50]") +
                                     messung("2", "0+300", "[EVD|52,7]"))},
                   {1, protokoll("P-2", "1011", "RS", "{}{Damm Süd||||Kies|Lager|nass||18|20260313}",
                                 "{}{}{3@4@5@6@7@8@9@10@11@12@13@14@@@|||DPH}", messung("1", "1+000", ""))}});
    return kuv;
}

TEST(ToolsTest, ExportWritesTheMeasurementFileOfTheReader)
{
    TempDir dir;
    const std::string kuv = ExportProjekt(dir);
    const std::string out = dir.File("alle.messungen");
    // --dezimal "," sets the separator the export uses where it forms a number itself.
    const Result r = Dump({"--export", kuv, "--dezimal", ",", "-o", out});
    ASSERT_EQ(r.exit, 0) << r.err;
    // Every measurement in load order; the date and the value cells as stored, the depth of the
    // probing with the user's separator; Windows-1252 and CR LF.
    const std::string p1 = "\"LP-17|20260312|Damm S\xFC" "d|";
    // The fixed fields after the station, ending in the test code LD, then thirteen separators
    // before the value cells.
    const std::string p1Ende = "|||Sand|Grube|feucht|LD|" + std::string(13, '|');
    // Both measurements numbered 2 appear, and the values 48.2 and 52,7 keep the decimal mark each
    // was stored with.
    EXPECT_EQ(ReadFileBytes(out), p1 + "0+100" + p1Ende + "48.2||\"\r\n" +
                                      p1 + "0+200" + p1Ende + "50||\"\r\n" +
                                      p1 + "0+300" + p1Ende + "52,7||\"\r\n" +
                                      "\"LP-18|20260313|Damm S\xFC" "d|1+000|||Kies|Lager|nass|RS|" + std::string(15, '|') +
                                      "|1,2|DPH\"\r\n");
}

TEST(ToolsTest, ExportWritesTheClipboardTextOfNamedMeasurements)
{
    TempDir dir;
    const std::string kuv = ExportProjekt(dir);
    const std::string out = dir.File("ablage.txt");
    // P-1:2 is the first measurement numbered 2.
    const Result r = Dump({"--export", kuv, "--messung", "P-2:1", "--messung", "P-1:2", "--zwischenablage",
                           "--dezimal", ",", "-o", out});
    ASSERT_EQ(r.exit, 0) << r.err;
    // The clipboard text is UTF-8 with tabs and the date as 12.03.2026. The measurements come in
    // the order the --messung options name them, P-2:1 first.
    const std::string p1 = "LP-17\t12.03.2026\tDamm Süd\t";
    const std::string p1Ende = "\t\t\tSand\tGrube\tfeucht\tLD\t" + std::string(13, '\t');
    // Lines are separated by "\n", and the last line has none.
    EXPECT_EQ(ReadFileBytes(out), "LP-18\t13.03.2026\tDamm Süd\t1+000\t\t\tKies\tLager\tnass\tRS\t" +
                                      std::string(15, '\t') + "\t1,2\tDPH\n" +
                                      p1 + "0+200" + p1Ende + "50\t\t");

    // Without --dezimal the separator is '.'.
    ASSERT_EQ(Dump({"--export", kuv, "--messung", "P-2:1", "--zwischenablage", "-o", out}).exit, 0);
    EXPECT_TRUE(ReadFileBytes(out).ends_with("\t1.2\tDPH")) << ReadFileBytes(out);
}

// Character references to no character, packed as the ASCII they are: the clipboard text holds
// one U+FFFD for each and is UTF-8 throughout; the measurement file writes a '?' for each, as for
// any character that Windows-1252 lacks. A valid reference stays the character it names.
TEST(ToolsTest, ExportOfReferencesToNoCharacterIsWellFormed)
{
    TempDir dir;
    const std::string folder = dir.File("projekt");
    fs::create_directories(fs::path(folder) / "protokolle");
    WriteFileBytes(folder + "/metadaten.xml", "<metadaten><protNrPraefix>LP</protNrPraefix></metadaten>");
    WriteFileBytes(folder + "/titel_liste.xml", "<titel_liste><titel>1|Abschnitt|1|</titel></titel_liste>");
    WriteFileBytes(folder + "/vorgabedaten.xml", "<vorgabedaten/>");
    // &#x110000; lies beyond U+10FFFF, &#99999999999; is larger still, &#xD800; is a surrogate,
    // and &#0; is NUL; none names a character. &#x20AC; (€) and &#x1F600; (an emoji) are valid.
    WriteFileBytes(folder + "/protokolle/p1.xml",
                   "<protokoll version=\"0.0.2\" ID=\"P-1\" titel_ID=\"1\" pruefart_ID=\"1003\" pruefart_VER=\"1\" "
                   "pruefunterartKuerzel=\"L&#x20AC;\"><daten><daten_allgemein>{}{Damm &#x110000;||||Sand &#99999999999;|"
                   "Grube &#xD800;|feucht||17|20260312}</daten_allgemein><daten_speziell>{}</daten_speziell>"
                   "<daten_messungen><messung lfdNr=\"1\" station=\"0+&#x1F600;100\" schicht=\"\" lage=\"a&#0;b\">[EVD|48.2]"
                   "</messung></daten_messungen></daten></protokoll>");
    const std::string kuv = dir.File("projekt.kuv");
    // The references are plain ASCII in the file, so the Windows-1252 check lets the pack through.
    const Result pack = Pack({folder, kuv});
    ASSERT_EQ(pack.exit, 0) << pack.err;

    const std::string ablage = dir.File("ablage.txt");
    const Result r = Dump({"--export", kuv, "--zwischenablage", "-o", ablage});
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string text = ReadFileBytes(ablage);
    // The whole clipboard text must be valid UTF-8, the replacements included.
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_EQ(text, "LP-17\t12.03.2026\tDamm \uFFFD\t0+\U0001F600" "100\t\ta\uFFFD" "b\tSand \uFFFD\tGrube \uFFFD\tfeucht\tL€\t" +
                        std::string(13, '\t') + "48.2\t\t");

    const std::string datei = dir.File("alle.messungen");
    ASSERT_EQ(Dump({"--export", kuv, "-o", datei}).exit, 0);
    // In the measurement file, each invalid reference and the emoji become '?', while the euro
    // sign becomes the Windows-1252 byte 0x80.
    EXPECT_EQ(ReadFileBytes(datei), "\"LP-17|20260312|Damm ?|0+?100||a?b|Sand ?|Grube ?|feucht|L\x80|" +
                                        std::string(13, '|') + "48.2||\"\r\n");
}

TEST(ToolsTest, ExportRefusesWhatItCannotDo)
{
    TempDir dir;
    const std::string kuv = ExportProjekt(dir);
    const std::string out = dir.File("aus.messungen");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exit;
    };
    // Status 1 is expected where the project lacks the named measurement or cannot be read. Status
    // 2 is expected where the command line is wrong in itself.
    const std::vector<Case> cases = {
        {"unknown protocol", {"--export", kuv, "--messung", "P-9:1", "-o", out}, 1},
        {"unknown running number", {"--export", kuv, "--messung", "P-1:9", "-o", out}, 1},
        {"no running number", {"--export", kuv, "--messung", "P-1", "-o", out}, 2},
        {"unreadable project", {"--export", dir.File("fehlt.kuv"), "-o", out}, 1},
        {"no output", {"--export", kuv}, 2},
        {"no project", {"--export", "-o", out}, 2},
        {"separator of two characters", {"--export", kuv, "--dezimal", ",,", "-o", out}, 2},
        {"unknown switch", {"--export", kuv, "--alle", "-o", out}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Dump(c.args);
        EXPECT_EQ(r.exit, c.exit);
        EXPECT_FALSE(r.err.empty());
        // No case leaves an output file behind.
        EXPECT_FALSE(fs::exists(out));
    }
    const Result unbekannt = Dump({"--export", kuv, "--messung", "P-9:1", "-o", out});
    // The message names the protocol that was not found.
    EXPECT_NE(unbekannt.err.find("P-9"), std::string::npos) << unbekannt.err;
}

// A file that holds nothing of a project is no project, as the window says of it: kuvdump shows it
// as not loaded and its export fails, naming the file. A project that merely has no measurements
// exports an empty file.
TEST(ToolsTest, FileWithoutAProjectIsNoProjectButOneWithoutMeasurementsExportsNothing)
{
    TempDir dir;
    const std::string protokollOhneMessung =
        "<protokoll version=\"0.0.2\" ID=\"P-1\" titel_ID=\"1\" pruefart_ID=\"1003\" pruefart_VER=\"1\" "
        "pruefunterartKuerzel=\"LD\"><daten><daten_allgemein>{}{}</daten_allgemein><daten_speziell>{}</daten_speziell>"
        "<daten_messungen/></daten></protokoll>";
    struct Case {
        const char* name;
        std::vector<KuvRecord> records;
        std::string bytes; // written instead of records when not empty
        bool projekt;
        std::size_t protokolle;
    };
    // A file with only a deleted protocol is no project, while metadata and a title list alone
    // make one. The empty-file case has no bytes either, so WriteKuv writes it with no records.
    const Case cases[] = {
        {"empty file", {}, "", false, 0},
        {"random bytes", {}, std::string("\xff\xfe\x00\x7fKUV?\x13\x37 kein Projekt", 22), false, 0},
        {"only a deleted protocol", {{1, protokollOhneMessung, true}}, "", false, 0},
        {"metadata and titles only", {{2, MetadatenXml("")}, {3, TitelListeXml({"1|Abschnitt|1|"})}}, "", true, 0},
        {"a protocol without measurements",
         {{2, MetadatenXml("")}, {3, TitelListeXml({"1|Abschnitt|1|"})}, {1, protokollOhneMessung}}, "", true, 1},
        {"two protocols without measurements",
         {{2, MetadatenXml("")},
          {3, TitelListeXml({"1|Abschnitt|1|"})},
          {1, protokollOhneMessung},
          {1, ProtokollXml("P-2", "1")}},
         "",
         true,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file name that is no UTF-8 shows with U+FFFD, as any such text.
        const std::string kuv = dir.File("projekt\xFF.kuv");
        if (c.bytes.empty()) WriteKuv(kuv, c.records);
        else WriteFileBytes(kuv, c.bytes);

        const Result dump = Dump({kuv});
        // Status 1 for no project and 0 for a project; DumpDokument below parses the document in
        // both cases.
        EXPECT_EQ(dump.exit, c.projekt ? 0 : 1) << dump.err;
        const auto json = DumpDokument(dump);
        EXPECT_EQ(json["loaded"].get<bool>(), c.projekt);
        EXPECT_EQ(json["protocols"].size(), c.protokolle);
        // The name shows with U+FFFD in place of the 0xFF byte.
        EXPECT_EQ(json["metadata"]["massnahme_dateiname"], "projekt\uFFFD.kuv");
        // The record list shows what there is, then says that it is no project.
        const Result records = Dump({"--records", kuv});
        EXPECT_EQ(records.exit, c.projekt ? 0 : 1) << records.err;
        // No case holds default data, so the listing always ends with vorgabedaten=-1.
        EXPECT_TRUE(records.out.ends_with("vorgabedaten=-1\n")) << records.out;

        for (const bool zwischenablage : {false, true}) {
            SCOPED_TRACE(zwischenablage ? "clipboard" : "file");
            const std::string out = dir.File("aus.messungen");
            // A leftover output from the other form would hide a missing file.
            fs::remove(out);
            std::vector<std::string> args = {"--export", kuv, "-o", out};
            if (zwischenablage) args.push_back("--zwischenablage");
            const Result r = Dump(args);
            if (c.projekt) {
                EXPECT_EQ(r.exit, 0) << r.err;
                EXPECT_EQ(r.err, "");
                ASSERT_TRUE(fs::exists(out));
                // A project without measurements still creates the output, with no bytes in it.
                EXPECT_EQ(fs::file_size(out), 0u);
            } else {
                EXPECT_EQ(r.exit, 1);
                EXPECT_EQ(r.err, "kuvdump: Datei enthält keine Maßnahme: " + kuv + "\n");
                EXPECT_FALSE(fs::exists(out));
            }
        }
        if (!c.projekt) {
            EXPECT_EQ(dump.err, "kuvdump: Datei enthält keine Maßnahme: " + kuv + "\n");
            // kuvdump and kuvdump --records name the file in the same words.
            EXPECT_EQ(records.err, dump.err);
        }

        // A later version is appended to a project only: behind bytes that are none, the store's
        // scan would never reach it.
        const std::string vorher = ReadFileBytes(kuv);
        const std::string xml = dir.File("neu.xml");
        WriteFileBytes(xml, "<metadaten/>");
        // For a project the append succeeds; for no project it fails and leaves the bytes as they
        // were.
        const Result append = Pack({"--append", kuv, xml});
        EXPECT_EQ(append.exit, c.projekt ? 0 : 1) << append.err;
        if (!c.projekt) {
            EXPECT_EQ(append.err, "kuvpack: Datei enthält keine Maßnahme: " + kuv + "\n");
            EXPECT_EQ(ReadFileBytes(kuv), vorher);
        }
    }
}

// A standard error that takes nothing (a full disk) loses the tool's message, but the tool still
// ends with its status instead of an abort.
TEST(ToolsTest, MessageThatCannotBeWrittenStillEndsWithTheStatus)
{
    TempDir dir;
    const std::string fehlt = dir.File("fehlt");
    const struct {
        std::vector<std::string> aufruf;
        int exit;
    } cases[] = {
        {{KUVDUMP_PATH, "--export", fehlt, "-o", dir.File("x")}, 1},
        {{KUVDUMP_PATH, "--records", fehlt}, 1},
        {{KUVDUMP_PATH, "--unbekannt"}, 2},
        {{KUVSCRAMBLE_PATH, fehlt, dir.File("x")}, 1},
        {{KUVSCRAMBLE_PATH}, 2},
        {{KUVPACK_PATH, fehlt, dir.File("x")}, 1},
    };
    for (const auto& c : cases) {
        // exec 2>/dev/full makes the standard error of the shell, and so of the tool it execs, a
        // device on which every write fails for lack of space.
        std::string befehl = "exec 2>/dev/full;";
        // Each argument is single-quoted, so the paths reach the tool unchanged.
        for (const std::string& a : c.aufruf) befehl += " '" + a + "'";
        SCOPED_TRACE(befehl);
        // The expected status is the one the tool gives with a working standard error: 1 for a
        // failing file, 2 for a usage error.
        EXPECT_EQ(RunProzess("/bin/sh", {"-c", befehl}).exit, c.exit);
    }
}

// kuvscramble names what it reads and writes as what it is: a BMP, a logo file, a shape list;
// never a project file, also when the output would replace its own input.
TEST(ToolsTest, ScrambleNamesItsBmpOrLogoFile)
{
    TempDir dir;
    const std::string formen = dir.File("formen.txt");
    const std::string bmp = dir.File("logo.bmp");
    const std::string logo = dir.File("kuv.sys");
    // A shape list: a 3 by 2 picture with one rectangle.
    WriteFileBytes(formen, "size 3 2\nrect 102030 0 0 2 2\n");
    // --sample draws the shape list into a BMP. The next call scrambles that BMP into a logo file.
    ASSERT_EQ(RunProzess(KUVSCRAMBLE_PATH, {"--sample", formen, bmp}).exit, 0);
    ASSERT_EQ(RunProzess(KUVSCRAMBLE_PATH, {bmp, logo}).exit, 0);
    const std::string bmpBytes = ReadFileBytes(bmp);
    const std::string logoBytes = ReadFileBytes(logo);
    // "BM" is the BMP file signature, and the logo file must differ from the BMP it came from.
    ASSERT_TRUE(bmpBytes.starts_with("BM"));
    ASSERT_NE(logoBytes, bmpBytes);

    const std::string fehlt = dir.File("fehlt/aus");
    const std::string eigen = " kann nicht geschrieben werden: ";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err; // what stderr begins with; empty for success
    };
    // Each message names the file by the role the direction gives it: from a BMP the output is a
    // logo file, while from a logo file or a shape list the output is a BMP.
    const Case cases[] = {
        {"BMP to a logo file", {bmp, dir.File("neu.sys")}, ""},
        {"logo file to a BMP", {logo, dir.File("neu.bmp")}, ""},
        {"BMP over itself", {bmp, bmp},
         "kuvscramble: Logo-Datei" + eigen + bmp + ": Das ist die BMP-Datei, die gelesen wird; die Ausgabe würde sie ersetzen.\n"},
        {"logo file over itself by a link", {logo, dir.File("link.sys")},
         "kuvscramble: BMP-Datei" + eigen + dir.File("link.sys") +
             ": Das ist die Logo-Datei, die gelesen wird; die Ausgabe würde sie ersetzen.\n"},
        {"shape list over itself", {"--sample", formen, formen},
         "kuvscramble: BMP-Datei" + eigen + formen + ": Das ist die Formenliste, die gelesen wird; die Ausgabe würde sie ersetzen.\n"},
        {"BMP into a missing folder", {bmp, fehlt}, "kuvscramble: Logo-Datei" + eigen + fehlt + ": "},
        {"logo file into a missing folder", {logo, fehlt}, "kuvscramble: BMP-Datei" + eigen + fehlt + ": "},
        {"missing input", {dir.File("fehlt.bmp"), dir.File("neu.sys")},
         "kuvscramble: BMP- oder Logo-Datei kann nicht gelesen werden: " + dir.File("fehlt.bmp") +
             ": Die Datei oder der Ordner existiert nicht.\n"},
        {"missing shape list", {"--sample", dir.File("fehlt.txt"), dir.File("neu.bmp")},
         "kuvscramble: Formenliste kann nicht gelesen werden: " + dir.File("fehlt.txt") +
             ": Die Datei oder der Ordner existiert nicht.\n"},
        // What is neither would turn into a file that the reader cannot show.
        {"empty input", {dir.File("leer"), dir.File("neu.sys")},
         "kuvscramble: BMP- oder Logo-Datei enthält kein Bild: " + dir.File("leer") + "\n"},
        {"random bytes", {dir.File("zufall"), dir.File("neu.sys")},
         "kuvscramble: BMP- oder Logo-Datei enthält kein Bild: " + dir.File("zufall") + "\n"},
        {"BMP that is no picture", {dir.File("kaputt.bmp"), dir.File("neu.sys")},
         "kuvscramble: BMP-Datei enthält kein Bild: " + dir.File("kaputt.bmp") + "\n"},
        {"empty shape list", {"--sample", dir.File("leer"), dir.File("neu.bmp")},
         "kuvscramble: " + dir.File("leer") + ":0: keine Zeile \"size\"\n"},
    };
    // Only the paths were needed for the table; the files themselves are created now, before the
    // loop.
    WriteFileBytes(dir.File("leer"), "");
    WriteFileBytes(dir.File("zufall"), std::string("\xff\xfe\x00\x7fKUV?\x13\x37 kein Logo", 20));
    // The first 20 bytes of a valid BMP start with "BM", so they are named as a BMP, yet hold no
    // picture.
    WriteFileBytes(dir.File("kaputt.bmp"), bmpBytes.substr(0, 20));
    // link.sys points at the logo file, so writing through it would replace the input.
    fs::create_symlink(logo, dir.File("link.sys"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = RunProzess(KUVSCRAMBLE_PATH, c.args);
        EXPECT_EQ(r.exit, c.err.empty() ? 0 : 1) << r.err;
        EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
        if (!c.err.empty()) {
            // A failure gives exactly one line, and its newline is the only one.
            EXPECT_TRUE(r.err.ends_with("\n") && r.err.find('\n') + 1 == r.err.size()) << r.err;
        }
        EXPECT_EQ(r.err.find("Projekt"), std::string::npos) << r.err;
        // No case, failed or not, changes the two inputs.
        EXPECT_EQ(ReadFileBytes(bmp), bmpBytes);
        EXPECT_EQ(ReadFileBytes(logo), logoBytes);
    }
    // Scrambled both ways, each is the other.
    EXPECT_EQ(ReadFileBytes(dir.File("neu.sys")), logoBytes);
    EXPECT_EQ(ReadFileBytes(dir.File("neu.bmp")), bmpBytes);
}

} // namespace

namespace {

// The project unchanged and a message that names it with the system's reason, where an append
// cannot finish (a size limit stands for a full disk). The old code marked the earlier version of a
// protocol first and lost it, and named the XML without a reason.
TEST_F(ToolsAppendTest, AppendThatCannotFinishLeavesTheProjectAsItWasAndSaysWhy)
{
    const std::string packed = ReadFileBytes(kuv);
    const std::string xml = dir.File("neu.xml");
    // With 200 filler characters, the new record alone exceeds the 100 bytes above the packed
    // size.
    WriteFileBytes(xml, "<protokoll ID=\"B\" version=\"2\" text=\"" + std::string(200, 'x') + "\"/>");
    const std::vector<std::vector<std::string>> aufrufe = {{"--append", kuv, xml}, {"--raw", kuv, "1", xml}};
    for (const auto& args : aufrufe) {
        SCOPED_TRACE(args[0]);
        Result r;
        {
            // The limit is held only inside these braces, so the reads below are not affected.
            const Dateigrenze grenze(packed.size() + 100);
            r = Pack(args);
        }
        EXPECT_EQ(r.exit, 1);
        // The message names the project file and the system's reason.
        EXPECT_EQ(r.err, "kuvpack: Projektdatei kann nicht geschrieben werden: " + kuv + ": Die Datei wird zu groß.\n");
        // Nothing was marked deleted, and nothing was added.
        EXPECT_EQ(ReadFileBytes(kuv), packed);
    }
}

// Behind bytes the reader's scan never passes, an appended record would never be read, and the
// earlier version marked deleted would be lost: refused, naming the offset. The old code appended.
TEST_F(ToolsAppendTest, AppendOnlyWhereTheScanEndsAtTheEndOfTheFile)
{
    const std::string packed = ReadFileBytes(kuv);
    const std::string n = std::to_string(packed.size());
    // The offset of the last record, which the cut case's message names.
    const std::string cutAt = std::to_string(Walk(packed).back().offset);
    const std::string xml = dir.File("neu.xml");
    WriteFileBytes(xml, "<protokoll ID=\"B\" version=\"2\"/>");
    const std::string nie = "; ein angehängter Satz würde nie gelesen.\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string grund;
    } cases[] = {
        {"a stray byte", packed + "X",
         "Bei Offset " + n + " steht nur ein Teil eines Satzkopfs (die Datei ist abgeschnitten oder hat überzählige Bytes)"},
        {"a length too large", packed + std::string("\xFF\xFF\x00\x00\x01\x00xyz", 9), "Bei Offset " + n + " steht eine zu große Satzlänge"},
        {"cut inside the last record", packed.substr(0, packed.size() - 3),
         "Der Satz bei Offset " + cutAt + " reicht über das Dateiende hinaus (die Datei ist abgeschnitten)"},
    };
    for (const auto& c : cases) {
        // Both ways of appending must refuse in the same words.
        for (const bool roh : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (roh ? " --raw" : " --append"));
            WriteFileBytes(kuv, c.bytes);
            const Result r = roh ? Pack({"--raw", kuv, "1", xml}) : Pack({"--append", kuv, xml});
            EXPECT_EQ(r.exit, 1);
            EXPECT_EQ(r.err, "kuvpack: Projektdatei kann nicht ergänzt werden: " + kuv + ": " + c.grund + nie);
            // The damaged file stays as it was, byte for byte.
            EXPECT_EQ(ReadFileBytes(kuv), c.bytes);
        }
    }
}

// A pack that cannot finish leaves the old OUT as it was and names OUT with the reason; the old
// code removed OUT first and named an input XML.
TEST_F(ToolsAppendTest, PackThatCannotFinishKeepsTheOldProject)
{
    const std::string packed = ReadFileBytes(kuv);
    // A 4000-character protocol makes the new project larger than the 1000 bytes above the old
    // size.
    WriteFileBytes(folder + "/protokolle/c.xml", "<protokoll ID=\"C\" text=\"" + std::string(4000, 'x') + "\"/>");
    Result r;
    {
        const Dateigrenze grenze(packed.size() + 1000);
        r = Pack({folder, kuv});
    }
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "kuvpack: Projektdatei kann nicht geschrieben werden: " + kuv + ": Die Datei wird zu groß.\n");
    EXPECT_EQ(ReadFileBytes(kuv), packed);
    // Only the folder and the project remain in the temp folder, so no partial or temporary file
    // is left.
    EXPECT_EQ(Dateinamen(dir.Path()), (std::vector<std::string>{"projekt", "projekt.kuv"}));
}

// OUT goes through the one writer: a link is followed and stays a link, the file's rights stay, a
// FIFO without a reader and a folder are refused and stay, the program's own standard output takes
// the bytes.
TEST_F(ToolsAppendTest, PackWritesAnyOutputAsEveryOtherOutputIsWritten)
{
    const std::string packed = ReadFileBytes(kuv);
    const std::string ziel = dir.File("ziel.kuv");
    const std::string link = dir.File("link.kuv");
    WriteFileBytes(ziel, "alt");
    ::chmod(ziel.c_str(), 0640);
    // A relative link target resolves against the link's own folder, here dir.
    fs::create_symlink("ziel.kuv", link);
    Result r = Pack({folder, link});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(link));
    // The packed project landed in the link's target.
    EXPECT_EQ(ReadFileBytes(ziel), packed);
    // 0640 means owner read and write plus group read, as set before the pack.
    EXPECT_EQ(fs::status(ziel).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const std::string rohr = dir.File("rohr.kuv");
    ASSERT_EQ(::mkfifo(rohr.c_str(), 0600), 0);
    // No process has this FIFO open for reading.
    r = Pack({folder, rohr});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "kuvpack: Projektdatei kann nicht angelegt werden: " + rohr + ": Niemand liest aus der Pipe (oder das Gerät fehlt).\n");
    EXPECT_TRUE(fs::is_fifo(rohr));

    const std::string ordner = dir.File("ordner.kuv");
    fs::create_directories(ordner);
    r = Pack({folder, ordner});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "kuvpack: Projektdatei kann nicht angelegt werden: " + ordner + ": Das ist ein Ordner.\n");
    EXPECT_TRUE(fs::is_directory(ordner));

    // A link to the program's own standard output, as /dev/stdout is (a link of the test's own,
    // so that a kuvpack that removes its OUT first cannot take the system's /dev/stdout with it).
    const std::string stdoutLink = dir.File("stdout.lnk");
    // /proc/self names the process that resolves the path, so inside kuvpack the link leads to
    // kuvpack's own standard output, which RunProzess captures.
    fs::create_symlink("/proc/self/fd/1", stdoutLink);
    r = Pack({folder, stdoutLink});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, packed);
    EXPECT_TRUE(fs::is_symlink(stdoutLink));
    // Also where the standard output is a file: OUT is written, not refused as a file that is read.
    const std::string umgeleitet = dir.File("umgeleitet.kuv");
    // The shell sends standard output to a file before exec, so the link leads to that file, and
    // the project must be written there.
    r = RunProzess("/bin/sh", {"-c", std::string("exec '") + KUVPACK_PATH + "' '" + folder + "' '" + stdoutLink + "' > '" + umgeleitet + "'"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(umgeleitet), packed);

    // A record file of the folder is not replaced by the project packed from it.
    const std::string a = folder + "/protokolle/a.xml";
    const std::string aBytes = ReadFileBytes(a);
    // a.xml is one of the files read for this very pack.
    r = Pack({folder, a});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "kuvpack: Projektdatei kann nicht angelegt werden: " + a
                         + ": Das ist eine der Dateien, die gepackt werden; sie wird nicht überschrieben.\n");
    EXPECT_EQ(ReadFileBytes(a), aBytes);
}

// No line of kuvpack, the usage text included, lands in a file it reads, however wrong the command line.
TEST_F(ToolsAppendTest, NothingPrintedLandsInAFileItReads)
{
    const std::string packed = ReadFileBytes(kuv);
    const std::string xml = dir.File("neu.xml");
    const std::string xmlBytes = "<protokoll ID=\"B\" version=\"2\"/>";
    WriteFileBytes(xml, xmlBytes);
    const std::string meta = folder + "/metadaten.xml";
    const std::string metaBytes = ReadFileBytes(meta);
    const std::string pack = std::string("'") + KUVPACK_PATH + "'";
    // Each command sends kuvpack's standard error, or once its standard output, to a file it
    // reads: the project, the XML to append, or a file of the folder. Some calls are wrong
    // besides; others would succeed but for the redirection. All must end with status 1.
    const std::vector<std::string> befehle = {
        pack + " --append '" + kuv + "' 2>>'" + kuv + "'",
        pack + " --append '" + kuv + "' 1>>'" + kuv + "'",
        pack + " --append '" + kuv + "' '" + xml + "' zuviel 2>>'" + kuv + "'",
        pack + " --raw '" + kuv + "' 256 '" + xml + "' 2>>'" + kuv + "'",
        pack + " --raw '" + kuv + "' 2>>'" + kuv + "'",
        pack + " --unbekannt '" + kuv + "' 2>>'" + kuv + "'",
        pack + " '" + kuv + "' 2>>'" + kuv + "'",
        pack + " --append '" + kuv + "' '" + xml + "' 2>>'" + xml + "'",
        pack + " --raw '" + kuv + "' 1 '" + xml + "' 2>>'" + xml + "'",
        pack + " --unbekannt '" + xml + "' 2>>'" + xml + "'",
        pack + " '" + folder + "' '" + dir.File("neu.kuv") + "' 2>>'" + meta + "'",
    };
    for (const std::string& befehl : befehle) {
        SCOPED_TRACE(befehl);
        const Result r = RunProzess("/bin/sh", {"-c", befehl});
        EXPECT_EQ(r.exit, 1);
        EXPECT_EQ(ReadFileBytes(kuv), packed);
        EXPECT_EQ(ReadFileBytes(xml), xmlBytes);
        EXPECT_EQ(ReadFileBytes(meta), metaBytes);
        // No command creates the new project.
        EXPECT_FALSE(fs::exists(dir.File("neu.kuv")));
    }
}

// A full disk: the append and the pack leave the project as it was and say so, naming it.
TEST_F(ToolsAppendTest, FullDiskLeavesTheProjectAsItWas)
{
    const std::string klein = dir.File("klein");
    fs::create_directories(klein);
    // A 64 KiB tmpfs on klein; without the rights to mount it, the test is skipped.
    const Einhaengung einhaengung(klein, "tmpfs", "tmpfs", 0, "size=64k");
    if (!einhaengung.Gelungen())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string p = klein + "/p.kuv";
    const std::string packed = ReadFileBytes(kuv);
    WriteFileBytes(p, packed);
    // The rest of the disk filled up.
    {
        const std::string fuell = klein + "/fuell";
        const int fd = ::open(fuell.c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'f');
        // Writes 4096-byte blocks until a write fails or writes nothing, then single bytes to take
        // any room below a block. A failed open skips the filling.
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {}
        while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {}
        if (fd >= 0) ::close(fd);
    }
    const std::string xml = dir.File("neu.xml");
    // A record of 5000 characters cannot fit on the full file system.
    WriteFileBytes(xml, "<protokoll ID=\"B\" version=\"2\" text=\"" + std::string(5000, 'x') + "\"/>");
    const std::string voll = "Auf dem Datenträger ist kein Speicherplatz mehr frei.\n";
    Result r = Pack({"--append", p, xml});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "kuvpack: Projektdatei kann nicht geschrieben werden: " + p + ": " + voll);
    EXPECT_EQ(ReadFileBytes(p), packed);

    // An 8000-character protocol makes the pack need more room than the full file system has.
    WriteFileBytes(folder + "/protokolle/c.xml", "<protokoll ID=\"C\" text=\"" + std::string(8000, 'x') + "\"/>");
    r = Pack({folder, p});
    EXPECT_EQ(r.exit, 1);
    // Only the start, the project's name and the reason are fixed; the verb in between is left
    // open.
    EXPECT_TRUE(r.err.starts_with("kuvpack: Projektdatei kann ")) << r.err;
    EXPECT_TRUE(r.err.find(p) != std::string::npos) << r.err;
    EXPECT_TRUE(r.err.ends_with(voll)) << r.err;
    EXPECT_EQ(ReadFileBytes(p), packed);
}

// File names are the bytes given: no UTF-8 needed for a folder, an output or a record file.
TEST_F(ToolsAppendTest, FileNamesAreTakenAsTheBytesGiven)
{
    const std::string packed = ReadFileBytes(kuv);
    // 0xFF, 0xFE, 0xFD and 0xFC are not valid UTF-8 in any position.
    const std::string ordner = dir.File("ordner\xFF");
    fs::copy(folder, ordner, fs::copy_options::recursive);
    const std::string out = dir.File("aus\xFE.kuv");
    Result r = Pack({ordner, out});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(out), packed);
    const std::string xml = dir.File("neu\xFD.xml");
    WriteFileBytes(xml, "<protokoll ID=\"B\" version=\"2\"/>");
    r = Pack({"--append", out, xml});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Walk(ReadFileBytes(out)).size(), Walk(packed).size() + 1);
    const std::string fehlt = dir.File("fehlt\xFC.xml");
    r = Pack({"--append", out, fehlt});
    // The message repeats the name's bytes as given.
    EXPECT_EQ(r.err, "kuvpack: Datei kann nicht gelesen werden: " + fehlt + ": Die Datei oder der Ordner existiert nicht.\n");
}

} // namespace

namespace {

// Whether process `pid` waits for a lock on a file, as /proc/locks lists it ("-> FLOCK ... PID").
bool WartetAufSperre(pid_t pid)
{
    // Each line of /proc/locks describes one lock. A process blocked waiting for one is listed on
    // a line marked "->", followed by the lock type and its PID.
    const std::string locks = ReadFileBytes("/proc/locks");
    // The spaces around the PID keep 12 from matching inside 123.
    const std::string kennung = " " + std::to_string(pid) + " ";
    for (std::size_t anfang = 0; anfang < locks.size();) {
        std::size_t ende = locks.find('\n', anfang);
        // The last line may have no newline.
        if (ende == std::string::npos) ende = locks.size();
        const std::string_view zeile(locks.data() + anfang, ende - anfang);
        if (zeile.find("-> FLOCK") != std::string_view::npos && zeile.find(kennung) != std::string_view::npos) return true;
        anfang = ende + 1;
    }
    return false;
}

// Two appends at once: while another holds the project (here the test, as a kuvpack that has
// scanned it and writes its record behind the end it found), a second kuvpack waits, and scans
// only once the first is done. The old code appended at once, and the first append then wrote its
// record over the second's: a protocol lost, both with status 0.
TEST_F(ToolsAppendTest, AnAppendWaitsWhileAnotherAppendsToTheProject)
{
    // O_CLOEXEC keeps the descriptor from reaching the spawned kuvpack. A flock lock belongs to
    // the open file description, so an inherited copy would keep the lock alive after the test
    // closes its own descriptor, and kuvpack would wait on it without end.
    const int erster = ::open(kuv.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(erster, 0);
    // The exclusive lock is held before the second kuvpack starts, so its append finds the project
    // taken.
    ASSERT_EQ(::flock(erster, LOCK_EX), 0);
    struct stat st {};
    // st.st_size is the end the first append has scanned, and its record goes there.
    ASSERT_EQ(::fstat(erster, &st), 0);

    const std::string xml = dir.File("c.xml");
    WriteFileBytes(xml, "<protokoll ID=\"C\"/>");
    const std::string meldungen = dir.File("meldungen.txt");
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    // The second kuvpack's standard error goes to a file, shown if it does not end with status 0.
    posix_spawn_file_actions_addopen(&aktionen, 2, meldungen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args = {KUVPACK_PATH, "--append", kuv, xml};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t zweiter = -1;
    ASSERT_EQ(::posix_spawn(&zweiter, KUVPACK_PATH, &aktionen, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&aktionen);

    // Until it waits for the lock, or has ended without waiting (at most 30 s).
    int status = 0;
    bool beendet = false;
    bool wartet = false;
    // Polls every 1 ms, at most 30000 times, until /proc/locks shows the child waiting or it has
    // already ended.
    for (int i = 0; i < 30000 && !beendet && !wartet; ++i) {
        wartet = WartetAufSperre(zweiter);
        // waitpid with WNOHANG reaps only a child that has ended. A reaped child must not be
        // waited for again, hence the check on beendet below.
        beendet = !wartet && ::waitpid(zweiter, &status, WNOHANG) == zweiter;
        if (!wartet && !beendet) ::usleep(1000);
    }
    EXPECT_TRUE(wartet) << "the second kuvpack did not wait for the first";

    // The first writes its record behind the end it scanned, and is done.
    const std::string d = KuvRecordBytes({1, "<protokoll ID=\"D\"/>"});
    // The first append's record goes at the old end. The close then releases the lock and lets the
    // second kuvpack scan.
    ASSERT_EQ(::pwrite(erster, d.data(), d.size(), st.st_size), static_cast<ssize_t>(d.size()));
    ::close(erster);
    if (!beendet) {
        ASSERT_EQ(::waitpid(zweiter, &status, 0), zweiter);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ": " << ReadFileBytes(meldungen);

    const std::vector<Record> records = Walk(ReadFileBytes(kuv));
    // The fixture's five records, then D, then C: the second kuvpack scanned after D was there and
    // appended behind it.
    ASSERT_EQ(records.size(), 7u) << RecordLines(records);
    EXPECT_EQ(records[5].text, "<protokoll ID=\"D\"/>");
    EXPECT_EQ(records[6].text, "<protokoll ID=\"C\"/>");
    // The file ends exactly where C ends, so nothing was written over another record or left past
    // it.
    EXPECT_EQ(ReadFileBytes(kuv).size(), static_cast<std::size_t>(records[6].offset) + 6 + records[6].length);
}

} // namespace
