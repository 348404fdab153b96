/*
 * Tests for CSatzDatei, a store of length-prefixed records, written through TempDir scratch files
 * and byte-for-byte checks. Raw and Rec build the expected bytes: a 4-byte little-endian length, a
 * type byte, a deleted byte, then the text. Each test scans with BuildIndex, reads with OpenRead,
 * or writes after OpenWrite or OpenAppend, then checks the file bytes or the index. The first
 * fixture covers scanning, reading, writers, Compact and CheckLength. SatzDateiAnhangTest covers
 * in-place appends under size limits, injected call faults, signals and file locks.
 */
#include "foundation/SatzDatei.h"

#include "foundation/Prozessschutz.h"

#include "tests/Kindprozess.h"
#include "tests/foundation/Systemeingriff.h"
#include "tests/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One record as it lies in the file; `text` may be shorter than `length` to build a cut-off file.
std::string Raw(std::uint32_t length, std::uint8_t type, std::uint8_t deleted, std::string_view text)
{
    // The length goes out low byte first, so 19 becomes 13 00 00 00; with the type and deleted
    // bytes the header is 6 bytes before the text.
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((length >> (8 * i)) & 0xFF);
    out += static_cast<char>(type);
    out += static_cast<char>(deleted);
    out.append(text);
    return out;
}

// The length field always equals the text size, so a record takes 6 + size bytes; a 19-byte
// protocol text gives the 25-byte record that many offsets below rely on.
std::string Rec(std::uint8_t type, std::string_view text, std::uint8_t deleted = 0)
{
    return Raw(static_cast<std::uint32_t>(text.size()), type, deleted, text);
}

using Index = std::vector<std::pair<std::int32_t, std::string>>;

// Copies the index into plain pairs so that EXPECT_EQ can compare whole indexes and print them on
// failure.
Index IndexOf(const CSatzDatei& store)
{
    Index out;
    for (const auto& e : store.GetProtokollIndex())
        out.emplace_back(e.offset, e.text);
    return out;
}

class SatzDateiTest : public ::testing::Test {
protected:
    TempDir dir;
    // `path` is built from `dir`, so `dir` must stay declared above it; members are initialised in
    // declaration order.
    std::string path = dir.File("projekt.kuv");

    // Scans `bytes` written to the test file; returns the scan's result.
    bool Scan(CSatzDatei& store, std::string_view bytes)
    {
        WriteFileBytes(path, bytes);
        store.SetPath(path);
        return store.BuildIndex();
    }
};

// ---- Scan and reading ----

TEST_F(SatzDateiTest, MixedFileIndexesLiveProtocolsAndLastLiveCurrentRecords)
{
    std::int32_t p1 = -1, p3 = -1, m2 = -1, v = -1;
    {
        CSatzDatei w;
        w.SetPath(path);
        ASSERT_TRUE(w.OpenWrite());
        // A previous offset of -1 marks nothing, and on an empty file the first append lands at
        // offset 0.
        ASSERT_EQ(w.AppendRecord(2, "<metadaten>eins</metadaten>", -1), 0);
        p1 = w.AppendRecord(1, "<protokoll ID=\"P1\"/>", -1);
        const std::int32_t p2 = w.AppendRecord(1, "<protokoll ID=\"P2\"/>", -1);
        ASSERT_TRUE(w.WriteRecord(4, "<vier/>"));
        ASSERT_TRUE(w.WriteRecord(5, "<fuenf/>"));
        m2 = w.AppendRecord(2, "<metadaten>zwei</metadaten>", -1);
        v = w.AppendRecord(6, "<vorgabedaten/>", -1);
        const std::int32_t m3 = w.AppendRecord(2, "<metadaten>drei</metadaten>", -1);
        p3 = w.AppendRecord(1, "<protokoll ID=\"P3\"/>", -1);
        // P2 and M3 are marked after every append, so the scan must skip records whose deleted
        // byte was set later.
        ASSERT_TRUE(w.MarkDeleted(p2));
        ASSERT_TRUE(w.MarkDeleted(m3));
        w.Close();
    }

    CSatzDatei store;
    store.SetPath(path);
    // The scan opens the file itself and leaves it closed afterwards, as IsOpen shows.
    ASSERT_TRUE(store.BuildIndex());
    EXPECT_FALSE(store.IsOpen());
    // Deleted P2 is absent, and the type 4 and 5 records written by WriteRecord do not show up in
    // the protocol index.
    EXPECT_EQ(IndexOf(store), (Index{{p1, "<protokoll ID=\"P1\"/>"}, {p3, "<protokoll ID=\"P3\"/>"}}));
    // M3 is deleted, so the last live metadaten record is M2; no type 3 record exists, so the
    // titel offset stays -1.
    EXPECT_EQ(store.GetMetadatenOffset(), m2);
    EXPECT_EQ(store.GetTitelListeOffset(), -1);
    EXPECT_EQ(store.GetVorgabedatenOffset(), v);

    ASSERT_TRUE(store.OpenRead());
    EXPECT_EQ(store.ReadMetadaten(), "<metadaten>zwei</metadaten>");
    EXPECT_EQ(store.ReadTitelListe(), "");
    EXPECT_EQ(store.ReadVorgabedaten(), "<vorgabedaten/>");
    EXPECT_TRUE(store.Close());
    EXPECT_TRUE(CSatzDatei::CheckLength(path));
}

TEST_F(SatzDateiTest, LengthFieldLimits)
{
    struct Case {
        const char* name;
        std::uint32_t length;
        std::size_t textSize;
        bool readable; // indexed and readable; otherwise it ends the scan
    };
    // 16383 is the largest accepted length. 0xFFFFFFFF comes with only 20 bytes of text, so it is
    // rejected for its size, not for a short file.
    const Case cases[] = {
        {"0", 0, 0, true},
        {"16383", 16383, 16383, true},
        {"16384", 16384, 16384, false},
        {"0xFFFFFFFF", 0xFFFFFFFFu, 20, false}, // a negative length counts as too long
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Rec(1, "<protokoll ID=\"vor\"/>");
        const std::string text(c.textSize, 'x');
        const std::string after = Rec(1, "<protokoll ID=\"nach\"/>") + Rec(2, "<metadaten/>");
        const auto offset = static_cast<std::int32_t>(before.size());
        // `before` is 27 bytes, so the tested record starts at 27; with length 0 the next record
        // starts at 27 + 6 + 0 = 33.
        const auto afterOffset = static_cast<std::int32_t>(before.size() + 6 + text.size());

        CSatzDatei store;
        ASSERT_TRUE(Scan(store, before + Raw(c.length, 1, 0, text) + after));
        if (c.readable) {
            EXPECT_EQ(IndexOf(store), (Index{{0, "<protokoll ID=\"vor\"/>"}, {offset, text},
                                             {afterOffset, "<protokoll ID=\"nach\"/>"}}));
            // The metadaten record follows the 25-byte "nach" protocol, so it sits at 33 + 25 = 58
            // in the zero-length case.
            EXPECT_EQ(store.GetMetadatenOffset(), afterOffset + static_cast<std::int32_t>(Rec(1, "<protokoll ID=\"nach\"/>").size()));
        } else {
            // An oversized length stops the scan, so the valid records behind it are never
            // indexed.
            EXPECT_EQ(IndexOf(store), (Index{{0, "<protokoll ID=\"vor\"/>"}}));
            EXPECT_EQ(store.GetMetadatenOffset(), -1);
        }

        ASSERT_TRUE(store.OpenRead());
        std::string read = "alt";
        // ReadRecordAt enforces the same length limit as the scan, and on failure it empties the
        // output string instead of leaving "alt".
        EXPECT_EQ(store.ReadRecordAt(offset, read), c.readable);
        EXPECT_EQ(read, c.readable ? text : "");
    }
}

TEST_F(SatzDateiTest, EmptyMissingAndNoRegularFile)
{
    struct Case {
        const char* name;
        std::function<std::string(const TempDir&)> make; // returns the path to scan
        bool opens;
    };
    const Case cases[] = {
        {"empty", [](const TempDir& d) { WriteFileBytes(d.File("leer.kuv"), ""); return d.File("leer.kuv"); }, true},
        {"missing", [](const TempDir& d) { return d.File("fehlt.kuv"); }, false},
        {"folder", [](const TempDir& d) { return d.Path().string(); }, false},
        {"no path", [](const TempDir&) { return std::string(); }, false},
        // Opening these would wait for a writer, or read for ever.
        {"FIFO", [](const TempDir& d) { ::mkfifo(d.File("x.kuv").c_str(), 0600); return d.File("x.kuv"); }, false},
        {"endless device", [](const TempDir&) { return std::string("/dev/zero"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSatzDatei store;
        store.SetPath(c.make(dir));
        EXPECT_EQ(store.BuildIndex(), c.opens);
        // Whether or not the file opened, the index stays empty, every offset is -1 and every
        // typed read returns an empty string.
        EXPECT_TRUE(store.GetProtokollIndex().empty());
        EXPECT_EQ(store.GetMetadatenOffset(), -1);
        EXPECT_EQ(store.GetTitelListeOffset(), -1);
        EXPECT_EQ(store.GetVorgabedatenOffset(), -1);
        EXPECT_EQ(store.OpenRead(), c.opens);
        EXPECT_EQ(store.ReadMetadaten(), "");
        EXPECT_EQ(store.ReadTitelListe(), "");
        EXPECT_EQ(store.ReadVorgabedaten(), "");
        EXPECT_EQ(CSatzDatei::CheckLength(store.GetPath()), c.opens);
    }
}

TEST_F(SatzDateiTest, FileEndingInsideARecordKeepsTheCompleteOnes)
{
    // The offsets follow from the record sizes: metadaten is 33 bytes, the titel list 20, the
    // protocol 25 and vorgabedaten 21, so `cut` is 99.
    const std::string complete = Rec(2, "<metadaten>eins</metadaten>") + Rec(3, "<titel_liste/>")
        + Rec(1, "<protokoll ID=\"A\"/>") + Rec(6, "<vorgabedaten/>");
    const auto cut = static_cast<std::int32_t>(complete.size());
    struct Case {
        const char* name;
        std::string tail;
    };
    // Each tail ends the file partway through a sixth record, whether in its length field, its
    // header or its text.
    const Case cases[] = {
        {"in the length field", Raw(10, 2, 0, "").substr(0, 3)},
        {"in the header", Raw(10, 2, 0, "").substr(0, 5)},
        {"in the text of a metadaten record", Raw(10, 2, 0, "<meta")},
        {"in the text of a protocol", Raw(30, 1, 0, "<protokoll ID=\"B\"/>")},
        {"before the text", Raw(10, 3, 0, "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSatzDatei store;
        ASSERT_TRUE(Scan(store, complete + c.tail));
        const auto protokoll = static_cast<std::int32_t>(Rec(2, "<metadaten>eins</metadaten>").size() + Rec(3, "<titel_liste/>").size());
        EXPECT_EQ(IndexOf(store), (Index{{protokoll, "<protokoll ID=\"A\"/>"}}));
        EXPECT_EQ(store.GetMetadatenOffset(), 0);
        EXPECT_EQ(store.GetTitelListeOffset(), static_cast<std::int32_t>(Rec(2, "<metadaten>eins</metadaten>").size()));
        // The vorgabedaten record is the last complete one, so its offset is the cut minus its own
        // 21 bytes.
        EXPECT_EQ(store.GetVorgabedatenOffset(), cut - static_cast<std::int32_t>(Rec(6, "<vorgabedaten/>").size()));

        ASSERT_TRUE(store.OpenRead());
        EXPECT_EQ(store.ReadMetadaten(), "<metadaten>eins</metadaten>");
        std::string text = "alt";
        EXPECT_FALSE(store.ReadRecordAt(cut, text));
        EXPECT_EQ(text, "");
        // CheckLength fails because the records do not add up to the file size, even though every
        // complete record stays readable.
        EXPECT_FALSE(CSatzDatei::CheckLength(path));
    }
}

TEST_F(SatzDateiTest, ReadRecordAtReadsAnyRecordAndRefusesOutsideOffsets)
{
    const std::string first = Rec(9, "<neun/>", 1);
    const std::string bytes = first + Rec(1, "<protokoll/>");
    CSatzDatei store;
    ASSERT_TRUE(Scan(store, bytes));
    std::string text;
    EXPECT_FALSE(store.ReadRecordAt(0, text)) << "not open";

    ASSERT_TRUE(store.OpenRead());
    EXPECT_TRUE(store.ReadRecordAt(0, text)); // type and deleted byte are not looked at
    EXPECT_EQ(text, "<neun/>");
    // -1, the exact file end and any offset past it are all refused, and each refusal clears the
    // text.
    const std::int32_t outside[] = {-1, static_cast<std::int32_t>(bytes.size()),
                                    static_cast<std::int32_t>(bytes.size()) + 100};
    for (std::int32_t offset : outside) {
        SCOPED_TRACE(offset);
        text = "alt";
        EXPECT_FALSE(store.ReadRecordAt(offset, text));
        EXPECT_EQ(text, "");
    }
}

// Offsets are 32-bit. The file over 2 GiB is sparse, not written to disk: its hole reads as zeros,
// and six zero bytes are an empty record of no type, so the scan walks it record by record.
TEST_F(SatzDateiTest, RecordBeyondTheOffsetRangeEndsTheScan)
{
    const std::string gross = dir.File("gross.kuv");
    constexpr std::int64_t kLeer = CSatzDatei::kKopfLaenge;
    // With a 6-byte header, INT32_MAX / 6 * 6 = 2147483646. The zero-filled hole is walked in
    // 6-byte steps, so a record can start exactly there.
    const std::int64_t lastFitting = INT32_MAX / kLeer * kLeer; // the last record that starts below 2^31
    const std::string tail = Rec(2, std::string(CSatzDatei::kMaxTextLaenge, 'm')) // starts below 2^31
        + Rec(2, "<metadaten/>")                                                   // starts beyond
        + Rec(1, "<protokoll/>");
    const int fd = ::open(gross.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // pwrite at a far offset creates the hole without writing it, so the test needs almost no disk
    // space.
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(lastFitting)), static_cast<ssize_t>(tail.size()));
    ::close(fd);

    CSatzDatei store;
    store.SetPath(gross);
    EXPECT_TRUE(store.BuildIndex());
    // The first tail record starts below 2^31 and is indexed as metadaten. Its maximum-length text
    // pushes the next start past INT32_MAX, so the scan ends before the protocol is reached.
    EXPECT_EQ(store.GetMetadatenOffset(), lastFitting);
    EXPECT_TRUE(store.GetProtokollIndex().empty());
}

TEST_F(SatzDateiTest, SecondScanDoesNotEmptyTheIndex)
{
    CSatzDatei store;
    ASSERT_TRUE(Scan(store, Rec(1, "<protokoll ID=\"A\"/>")));
    ASSERT_TRUE(store.OpenWrite());
    ASSERT_TRUE(store.WriteRecord(1, "<protokoll ID=\"B\"/>"));
    ASSERT_TRUE(store.MarkDeleted(0));
    store.Close();
    ASSERT_TRUE(store.BuildIndex());
    // The first scan's entry for A stays although A is now marked deleted, and the second scan
    // adds B at 25, right behind A's 25 bytes.
    EXPECT_EQ(IndexOf(store), (Index{{0, "<protokoll ID=\"A\"/>"}, {25, "<protokoll ID=\"B\"/>"}}));
}

TEST_F(SatzDateiTest, IndexTextsCanBeTakenAndKeysMapped)
{
    CSatzDatei store;
    ASSERT_TRUE(Scan(store, Rec(1, "<protokoll ID=\"A\"/>") + Rec(1, "<protokoll ID=\"B\"/>")));
    ASSERT_NE(store.FindIndexText(25), nullptr);
    EXPECT_EQ(*store.FindIndexText(25), "<protokoll ID=\"B\"/>");
    // Lookups need the exact start of a record; offset 3 lies inside A and finds nothing.
    EXPECT_EQ(store.FindIndexText(3), nullptr);
    EXPECT_EQ(store.TakeIndexText(25), "<protokoll ID=\"B\"/>");
    // TakeIndexText moves the text out and leaves the entry in place with an empty text. Taking it
    // again, or taking an unknown offset, yields "".
    EXPECT_EQ(store.TakeIndexText(25), "");
    EXPECT_EQ(store.TakeIndexText(7), "");
    EXPECT_EQ(IndexOf(store), (Index{{0, "<protokoll ID=\"A\"/>"}, {25, ""}}));

    std::int32_t offset = -7;
    // A failed key lookup leaves the output value untouched, as -7 shows. The key map is separate
    // from the offset index.
    EXPECT_FALSE(store.GetKeyOffset("B", offset));
    EXPECT_EQ(offset, -7);
    store.SetKeyOffset("B", 25);
    EXPECT_TRUE(store.GetKeyOffset("B", offset));
    EXPECT_EQ(offset, 25);
}

TEST_F(SatzDateiTest, RawPositionAndReads)
{
    CSatzDatei store;
    EXPECT_EQ(store.GetPosition(), -1);
    char buffer[16] = {};
    // With nothing open, position is -1 and a read returns 0 bytes.
    EXPECT_EQ(store.ReadBytes(buffer, sizeof buffer), 0u);
    ASSERT_TRUE(Scan(store, Rec(1, "abcdef")));
    ASSERT_TRUE(store.OpenRead());
    EXPECT_EQ(store.GetPosition(), 0);
    ASSERT_TRUE(store.Seek(8));
    // Seeking to 8 skips the 6-byte header and "ab", so 4 of the 12 bytes remain and the position
    // ends at 12.
    EXPECT_EQ(store.ReadBytes(buffer, sizeof buffer), 4u); // only what is left
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    EXPECT_EQ(store.GetPosition(), 12);
    EXPECT_FALSE(store.Seek(-1));
}

// The scan reads the file in blocks: records of every length, ones that straddle two blocks,
// deleted ones and a text with a NUL must come out as when read one by one, from a file and
// from a pipe that hands the bytes over in odd pieces.
TEST_F(SatzDateiTest, ScanOfAFileOfManyBlocks)
{
    struct Record {
        std::uint8_t type;
        bool deleted;
        std::string stored; // Windows-1252
        std::string text;   // what the index holds
    };
    std::vector<Record> records;
    const std::size_t lengths[] = {0, 1, 7, 8, 31, 33, 100, 4099, 16383, 12000, 65};
    for (int i = 0; records.size() < 400; ++i) {
        // Every seventh record is type 4 and every eleventh is deleted, so only live type 1
        // records are expected in the index.
        Record r{static_cast<std::uint8_t>(i % 7 == 3 ? 4 : 1), i % 11 == 5, {}, {}};
        const std::size_t length = lengths[static_cast<std::size_t>(i) % std::size(lengths)];
        // The stored text grows in 3-byte groups up to the chosen length: 7 gives 6 bytes and
        // 16383 gives exactly 16383. Lengths below 3 stay empty.
        while (r.stored.size() + 3 <= length) {
            const bool high = (r.stored.size() + static_cast<std::size_t>(i)) % 13 == 0;
            r.stored += high ? "\xE4\x80z" : "abc";
            r.text += high ? "\xC3\xA4\xE2\x82\xACz" : "abc";
        }
        // Record 18 is type 1, not deleted, with a 4098-byte body. The index text is cut at the
        // NUL, so only "<" of its tail remains.
        if (i == 18) { // a live protocol: its text ends at the NUL
            r.stored += std::string_view("<\0>", 3);
            r.text += "<";
        }
        records.push_back(std::move(r));
    }
    std::string bytes;
    Index expected;
    for (const Record& r : records) {
        if (r.type == 1 && !r.deleted) expected.emplace_back(static_cast<std::int32_t>(bytes.size()), r.text);
        bytes += Rec(r.type, r.stored, r.deleted ? 1 : 0);
    }
    // More than a megabyte guarantees that records straddle the scan's read blocks.
    ASSERT_GT(bytes.size(), 1000000u);

    // A truncated final record must end the scan without losing any complete record before it.
    WriteFileBytes(path, bytes + Raw(50, 1, 0, "cut off"));
    CSatzDatei store;
    store.SetPath(path);
    ASSERT_TRUE(store.BuildIndex());
    EXPECT_EQ(IndexOf(store), expected);
}

// A scan can hand each protocol text to a reader as it goes; what the reader takes is not kept.
TEST_F(SatzDateiTest, ScanOffersProtocolTextsInFileOrder)
{
    const std::string bytes = Rec(1, "<protokoll ID=\"A\"/>") + Rec(2, "<metadaten/>") + Rec(1, "<protokoll ID=\"\xC4\"/>")
        + Rec(1, "<protokoll ID=\"weg\"/>", 1) + Rec(1, "<protokoll ID=\"C\"/>");
    WriteFileBytes(path, bytes);
    // B follows A (25) and the metadaten record (18); C follows B (25) and the deleted "weg"
    // record (27), so C is at 95.
    const std::int32_t b = 25 + 18;
    const std::int32_t c = b + 25 + 27;

    CSatzDatei store;
    store.SetPath(path);
    Index offered;
    ASSERT_TRUE(store.BuildIndex([&](std::int32_t offset, std::string& text) {
        offered.emplace_back(offset, text);
        // Returning true takes the text, leaving an empty entry; returning false keeps it. The
        // deleted record is never offered.
        return offset != b; // B stays in the index
    }));
    EXPECT_EQ(offered, (Index{{0, "<protokoll ID=\"A\"/>"}, {b, "<protokoll ID=\"\u00C4\"/>"}, {c, "<protokoll ID=\"C\"/>"}}));
    EXPECT_EQ(IndexOf(store), (Index{{0, ""}, {b, "<protokoll ID=\"\u00C4\"/>"}, {c, ""}}));
    EXPECT_EQ(store.GetMetadatenOffset(), 25);
}

// ---- Windows-1252 through the store ----

TEST_F(SatzDateiTest, TextsAreStoredAsWindows1252AndReadAsUtf8)
{
    const std::string text = "<metadaten>€ Ÿ \u0081 Größe äöü ÄÖÜ</metadaten>";
    const std::string stored = "<metadaten>\x80 \x9F \x81 Gr\xF6\xDF" "e \xE4\xF6\xFC \xC4\xD6\xDC</metadaten>";
    {
        CSatzDatei w;
        w.SetPath(path);
        ASSERT_TRUE(w.OpenWrite());
        ASSERT_EQ(w.WriteMetadaten(text), 0);
        // Leaving the block destroys the writer, and the file bytes are checked only after that.
        ASSERT_TRUE(w.AddProtokollRecord("P", "<protokoll>ρ</protokoll>")); // no Windows-1252 form
    }
    // The character with no Windows-1252 form is stored as a single '?'.
    EXPECT_EQ(ReadFileBytes(path), Rec(2, stored) + Rec(1, "<protokoll>?</protokoll>"));

    CSatzDatei store;
    store.SetPath(path);
    ASSERT_TRUE(store.BuildIndex());
    ASSERT_TRUE(store.OpenRead());
    EXPECT_EQ(store.ReadMetadaten(), text);
    // The protocol starts right after the metadaten record, at the stored text size plus the
    // 6-byte header.
    EXPECT_EQ(IndexOf(store), (Index{{static_cast<std::int32_t>(stored.size() + 6), "<protokoll>?</protokoll>"}}));

    // Bytes written by other programs decode through the Windows-1252 table, not Latin-1.
    struct Case {
        unsigned char byte;
        const char* utf8;
    };
    const Case cases[] = {{0x80, "€"}, {0x9F, "Ÿ"}, {0x81, "\u0081"}, {0x84, "„"}, {0xE4, "ä"}, {0xDF, "ß"}};
    std::string raw;
    Index expected;
    for (const Case& c : cases) {
        // Each one-byte record is 7 bytes long, so the expected offsets are 0, 7, 14 and so on.
        expected.emplace_back(static_cast<std::int32_t>(raw.size()), c.utf8);
        raw += Rec(1, std::string(1, static_cast<char>(c.byte)));
    }
    CSatzDatei fremd;
    ASSERT_TRUE(Scan(fremd, raw));
    EXPECT_EQ(IndexOf(fremd), expected);
}

// ---- Writers ----

TEST_F(SatzDateiTest, NewVersionIsAppendedBeforeTheOldOneIsMarked)
{
    CSatzDatei store;
    store.SetPath(path);
    ASSERT_TRUE(store.OpenWrite());
    const std::int32_t first = store.WriteMetadaten("<metadaten>1</metadaten>");
    const std::int32_t second = store.WriteMetadaten("<metadaten>2</metadaten>");
    ASSERT_EQ(first, 0);
    // The first metadaten record is 30 bytes (6 + 24), so the second version starts at 30 and the
    // first is marked.
    ASSERT_EQ(second, 30);
    EXPECT_EQ(store.GetMetadatenOffset(), second);
    EXPECT_EQ(ReadFileBytes(path), Rec(2, "<metadaten>1</metadaten>", 1) + Rec(2, "<metadaten>2</metadaten>"));

    // The order shows when the previous offset is where the new record lands: appending first
    // puts a record there to mark; marking first finds nothing there and leaves the new one live.
    const std::int32_t end = 60;
    // The file ends at 60, so passing 60 as the previous offset makes the new titel record mark
    // itself deleted.
    EXPECT_EQ(store.AppendRecord(3, "<titel_liste/>", end), end);
    EXPECT_EQ(ReadFileBytes(path).substr(end), Rec(3, "<titel_liste/>", 1));

    // The 20-byte titel record ends the file at 80, so key P points at the spot where the
    // replacement lands; the replacement stays live.
    const std::int32_t replaceAt = end + 20;
    store.SetKeyOffset("P", replaceAt);
    ASSERT_TRUE(store.ReplaceProtokollRecord("P", "<protokoll/>"));
    EXPECT_EQ(ReadFileBytes(path).substr(replaceAt), Rec(1, "<protokoll/>"));
}

TEST_F(SatzDateiTest, ProtocolWritersMarkAndMapByKey)
{
    CSatzDatei store;
    store.SetPath(path);
    ASSERT_TRUE(store.OpenWrite());
    ASSERT_TRUE(store.AddProtokollRecord("A", "<a/>"));
    ASSERT_TRUE(store.AddProtokollRecord("B", "<b/>"));
    ASSERT_TRUE(store.ReplaceProtokollRecord("A", "<a2/>"));
    // "<a/>" and "<b/>" take 10 bytes each, so A's replacement lands at 20 and the 11-byte "<a2/>"
    // puts C at 31.
    ASSERT_TRUE(store.ReplaceProtokollRecord("C", "<c/>")); // unmapped: appends, marks nothing
    std::int32_t offset = -1;
    ASSERT_TRUE(store.GetKeyOffset("A", offset));
    EXPECT_EQ(offset, 20);
    ASSERT_TRUE(store.GetKeyOffset("C", offset));
    EXPECT_EQ(offset, 31);

    const std::string before = ReadFileBytes(path);
    // An unknown key is refused and the file is not touched.
    EXPECT_FALSE(store.RemoveProtokollRecord("X"));
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_TRUE(store.RemoveProtokollRecord("B"));
    EXPECT_FALSE(store.GetKeyOffset("B", offset));
    store.Close();

    // Removing B only sets its deleted byte and drops its key; no record is taken out of the file.
    EXPECT_EQ(ReadFileBytes(path),
              Rec(1, "<a/>", 1) + Rec(1, "<b/>", 1) + Rec(1, "<a2/>") + Rec(1, "<c/>"));
    CSatzDatei reader;
    reader.SetPath(path);
    ASSERT_TRUE(reader.BuildIndex());
    EXPECT_EQ(IndexOf(reader), (Index{{20, "<a2/>"}, {31, "<c/>"}}));
}

// Each writer, run on a store; returns whether it reported success.
struct Writer {
    const char* name;
    std::function<bool(CSatzDatei&, const std::string&)> write;
};

const Writer kWriters[] = {
    {"WriteRecord", [](CSatzDatei& s, const std::string& t) { return s.WriteRecord(4, t); }},
    {"AppendRecord", [](CSatzDatei& s, const std::string& t) { return s.AppendRecord(2, t, 0) >= 0; }},
    {"WriteMetadaten", [](CSatzDatei& s, const std::string& t) { return s.WriteMetadaten(t) >= 0; }},
    {"WriteTitelListe", [](CSatzDatei& s, const std::string& t) { return s.WriteTitelListe(t) >= 0; }},
    {"WriteVorgabedaten", [](CSatzDatei& s, const std::string& t) { return s.WriteVorgabedaten(t) >= 0; }},
    {"AddProtokollRecord", [](CSatzDatei& s, const std::string& t) { return s.AddProtokollRecord("A", t); }},
    {"ReplaceProtokollRecord", [](CSatzDatei& s, const std::string& t) { return s.ReplaceProtokollRecord("A", t); }},
};

TEST_F(SatzDateiTest, WritersNeedAStoreOpenedForWriting)
{
    const std::string bytes = Rec(2, "<metadaten/>") + Rec(1, "<protokoll ID=\"A\"/>");
    for (const Writer& w : kWriters) {
        for (bool openRead : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (openRead ? " after OpenRead" : " closed"));
            CSatzDatei store;
            ASSERT_TRUE(Scan(store, bytes));
            // Key A is mapped to the protocol at 18, the size of the metadaten record, so the
            // replace writer has an old record to mark.
            store.SetKeyOffset("A", 18);
            if (openRead) {
                ASSERT_TRUE(store.OpenRead());
            }
            // Closed or opened only for reading, every writer, MarkDeleted and
            // RemoveProtokollRecord fail, and the file and the cached metadaten offset stay
            // unchanged.
            EXPECT_FALSE(w.write(store, "<neu/>"));
            EXPECT_FALSE(store.MarkDeleted(0));
            EXPECT_FALSE(store.RemoveProtokollRecord("A"));
            EXPECT_EQ(ReadFileBytes(path), bytes);
            EXPECT_EQ(store.GetMetadatenOffset(), 0);
        }
    }
}

TEST_F(SatzDateiTest, WritersRefuseTextsLongerThanARecordHolds)
{
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
        std::size_t storedLength;
    };
    // The limit counts stored bytes. A 2-byte UTF-8 umlaut stores as 1 byte, so 16383 of them fit;
    // 16384 single-byte euro signs do not.
    const Case cases[] = {
        {"16383 bytes", std::string(16383, 'a'), true, 16383},
        {"16384 bytes", std::string(16384, 'a'), false, 0},
        {"16383 umlauts, one byte each when stored", [] { std::string s; for (int i = 0; i < 16383; ++i) s += "ä"; return s; }(), true, 16383},
        {"16384 euro signs", [] { std::string s; for (int i = 0; i < 16384; ++i) s += "€"; return s; }(), false, 0},
        {"long, but a NUL ends it early", std::string("kurz") + '\0' + std::string(20000, 'b'), true, 4},
    };
    const std::string bytes = Rec(2, "<metadaten/>") + Rec(1, "<protokoll ID=\"A\"/>");
    for (const Writer& w : kWriters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.name);
            CSatzDatei store;
            ASSERT_TRUE(Scan(store, bytes));
            store.SetKeyOffset("A", 18);
            ASSERT_TRUE(store.OpenWrite());
            EXPECT_EQ(w.write(store, c.text), c.accepted);
            store.Close();
            const std::string after = ReadFileBytes(path);
            if (!c.accepted) {
                EXPECT_EQ(after, bytes); // nothing written, nothing marked
                continue;
            }
            // An accepted write adds exactly one record of 6 + stored length bytes. Marks change a
            // byte in place and add nothing.
            ASSERT_EQ(after.size(), bytes.size() + 6 + c.storedLength);
            CSatzDatei reader;
            reader.SetPath(path);
            ASSERT_TRUE(reader.OpenRead());
            std::string read;
            ASSERT_TRUE(reader.ReadRecordAt(static_cast<std::int32_t>(bytes.size()), read));
            // Read back as UTF-8, the record holds the text up to its first NUL.
            EXPECT_EQ(read, c.text.substr(0, c.text.find('\0')));
        }
    }
}

TEST_F(SatzDateiTest, MarkDeletedRefusesOffsetsOutsideTheFile)
{
    const std::string bytes = Rec(2, "<metadaten/>");
    CSatzDatei store;
    ASSERT_TRUE(Scan(store, bytes));
    ASSERT_TRUE(store.OpenWrite());
    // Offset 13 leaves only 5 bytes, too few for a 6-byte header, so it is refused like the
    // offsets outside the file.
    for (std::int32_t offset : {-1, static_cast<std::int32_t>(bytes.size()) - 5, static_cast<std::int32_t>(bytes.size()), 1000}) {
        SCOPED_TRACE(offset);
        EXPECT_FALSE(store.MarkDeleted(offset));
    }
    store.Close();
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

// ---- Compact and length check ----

TEST_F(SatzDateiTest, CompactCopiesLiveRecordsUnchanged)
{
    const std::string live = Rec(2, "<metadaten>\xE4</metadaten>") + Rec(200, "<x/>", 0) + Rec(1, "<protokoll/>");
    const std::string source = Rec(1, "<alt/>", 1) + Rec(2, "<metadaten>\xE4</metadaten>") + Rec(200, "<x/>", 0)
        + Rec(3, "<titel_liste/>", 7) + Rec(1, "<protokoll/>");
    struct Case {
        const char* name;
        std::string tail;
        bool ok;
    };
    const Case cases[] = {
        {"whole file", "", true},
        {"ends in a length field", std::string("\x05\x00", 2), false},
        {"ends in a text", Raw(50, 1, 0, "<protokoll"), false},
        {"length too large", Raw(16384, 1, 0, std::string(16384, 'x')) + Rec(1, "<nach/>"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, source + c.tail);
        const std::string destination = dir.File("kompakt.kuv");
        // The destination starts with other contents to show that Compact replaces them.
        WriteFileBytes(destination, "old contents");
        EXPECT_EQ(CSatzDatei::Compact(path, destination), c.ok);
        // Even when the source is damaged, the destination gets the live records found before the
        // damage, and its lengths add up.
        EXPECT_EQ(ReadFileBytes(destination), live);
        EXPECT_TRUE(CSatzDatei::CheckLength(destination));
    }

    const std::string untouched = dir.File("unberuehrt.kuv");
    WriteFileBytes(untouched, "bleibt");
    // A missing source fails before the destination is opened, so the destination keeps its
    // contents.
    EXPECT_FALSE(CSatzDatei::Compact(dir.File("fehlt.kuv"), untouched));
    EXPECT_EQ(ReadFileBytes(untouched), "bleibt");
    EXPECT_FALSE(CSatzDatei::Compact(path, dir.File("fehlt/ziel.kuv")));
}

TEST_F(SatzDateiTest, CheckLengthAddsUpRecords)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    // 0xFFFFFFFF + 6 wraps to 5 in 32 bits, where a zero length field then "completes" the file.
    const std::string wraps = Raw(0xFFFFFFFFu, 1, 0, "").substr(0, 5) + std::string(6, '\0');
    const Case cases[] = {
        {"empty", "", true},
        {"exact", Rec(2, "<metadaten/>") + Rec(1, "") + Rec(7, "abc", 1), true},
        {"record longer than the limit, but exact", Rec(1, std::string(20000, 'y')), true},
        {"trailing header without text", Rec(2, "<metadaten/>") + Raw(10, 1, 0, ""), false},
        {"trailing partial length", Rec(2, "<metadaten/>") + "\x01\x00", false},
        {"length that wraps in 32 bits", wraps, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(CSatzDatei::CheckLength(path), c.ok);
    }
}

} // namespace

namespace {

class SatzDateiAnhangTest : public ::testing::Test {
protected:
    // A project of metadata and one protocol, scanned and open for appending in place.
    bool ZumAnhaengenGeoeffnet(CSatzDatei& store, const std::string& bytes)
    {
        WriteFileBytes(path, bytes);
        store.SetPath(path);
        LESEFEHLER fehler;
        // The read error from OpenAppend is dropped; callers see only the combined result.
        return store.BuildIndex() && store.OpenAppend(fehler);
    }

    TempDir dir;
    std::string path = dir.File("projekt.kuv");
};

// A replace that cannot append its new record marks nothing: the old version stays live. The old
// code marked the old record first and lost the protocol.
TEST_F(SatzDateiAnhangTest, FailedReplaceLeavesTheOldVersionLive)
{
    const std::string bytes = Rec(2, "<metadaten/>") + Rec(1, "<protokoll ID=\"A\"/>");
    WriteFileBytes(path, bytes);
    CSatzDatei store;
    store.SetPath(path);
    ASSERT_TRUE(store.OpenWrite());
    store.SetKeyOffset("A", 18);
    {
        // The limit allows only 10 bytes past the current end, fewer than the 37 bytes of the new
        // record. The limit ends with the block, before Close.
        const Dateigrenze grenze(bytes.size() + 10);
        EXPECT_FALSE(store.ReplaceProtokollRecord("A", "<protokoll ID=\"A\" version=\"2\"/>"));
    }
    store.Close();
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

// The scan says where and why it stopped; a record is appended in place only behind a scan that
// reached the end.
TEST_F(SatzDateiAnhangTest, ScanSaysWhereAndWhyItStopped)
{
    const std::string good = Rec(2, "<metadaten/>") + Rec(1, "<protokoll ID=\"A\"/>");
    const auto n = static_cast<std::int64_t>(good.size());
    struct Case {
        const char* name;
        std::string bytes;
        CSatzDatei::ScanHalt halt;
        std::int64_t ende;
    };
    // "ende" is where the last complete record ends and GetScanLaenge the file size. A gap between
    // the two means the scan did not reach the end.
    const Case cases[] = {
        {"whole", good, CSatzDatei::ScanHalt::Ende, n},
        {"empty", "", CSatzDatei::ScanHalt::Ende, 0},
        {"a stray byte", good + "X", CSatzDatei::ScanHalt::KopfAbgeschnitten, n},
        {"a length too large", good + Raw(16384, 1, 0, "abc"), CSatzDatei::ScanHalt::LaengeZuGross, n},
        {"cut inside a text", good + Raw(10, 1, 0, "abc"), CSatzDatei::ScanHalt::SatzAbgeschnitten, n},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.bytes);
        CSatzDatei store;
        store.SetPath(path);
        ASSERT_TRUE(store.BuildIndex());
        EXPECT_EQ(store.GetScanHalt(), c.halt);
        EXPECT_EQ(store.GetScanEnde(), c.ende);
        EXPECT_EQ(store.GetScanLaenge(), static_cast<std::int64_t>(c.bytes.size()));
    }
}

TEST_F(SatzDateiAnhangTest, AppendInPlaceAppendsThenMarks)
{
    const std::string bytes = Rec(2, "<metadaten/>") + Rec(1, "<protokoll ID=\"A\"/>");
    CSatzDatei store;
    ASSERT_TRUE(ZumAnhaengenGeoeffnet(store, bytes));
    EXPECT_TRUE(store.UnveraendertSeitScan());
    int nummer = -1;
    bool zurueck = false;
    // The new version lands at the old end, 43, and the record at 18 is marked afterwards; nummer
    // is 0 after a success.
    EXPECT_EQ(store.AppendInPlace(1, "<protokoll ID=\"A\" v=\"2\"/>", 18, false, nummer, zurueck),
              static_cast<std::int32_t>(bytes.size()));
    EXPECT_EQ(nummer, 0);
    // After the append, the file no longer matches what the scan saw.
    EXPECT_FALSE(store.UnveraendertSeitScan());
    store.Close();
    EXPECT_EQ(ReadFileBytes(path),
              Rec(2, "<metadaten/>") + Rec(1, "<protokoll ID=\"A\"/>", 1) + Rec(1, "<protokoll ID=\"A\" v=\"2\"/>"));
}

// A size limit (as a full disk) in the middle of the new record: the file as it was, the old
// record live, and the system's reason.
TEST_F(SatzDateiAnhangTest, AppendInPlaceThatCannotFinishLeavesTheFileAsItWas)
{
    const std::string bytes = Rec(2, "<metadaten/>") + Rec(1, "<protokoll ID=\"A\"/>");
    CSatzDatei store;
    ASSERT_TRUE(ZumAnhaengenGeoeffnet(store, bytes));
    int nummer = 0;
    bool zurueck = false;
    {
        const Dateigrenze grenze(bytes.size() + 10);
        EXPECT_EQ(store.AppendInPlace(1, "<protokoll ID=\"A\" version=\"2\"/>", 18, false, nummer, zurueck), -1);
    }
    // The size limit surfaces as EFBIG in nummer, and zurueck is true while the file bytes stay
    // unchanged.
    EXPECT_EQ(nummer, EFBIG);
    EXPECT_TRUE(zurueck);
    store.Close();
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

// A fault at each write and flush of the append, also the last flush after the mark: the file as
// it was, the old record live, and the system's reason.
TEST_F(SatzDateiAnhangTest, AppendInPlaceUndoesEveryStepOnAFault)
{
    const std::string bytes = Rec(2, "<metadaten/>") + Rec(1, "<protokoll ID=\"A\"/>");
    struct Case {
        const char* name;
        Aufruf aufruf;
        int wann;
    };
    // `wann` picks which call of that kind fails. The first pwrite and fdatasync belong to the
    // record, the second ones to the mark.
    const Case cases[] = {
        {"writing the record", Aufruf::Pwrite, 1},
        {"flushing the record", Aufruf::Fdatasync, 1},
        {"writing the mark", Aufruf::Pwrite, 2},
        {"flushing the mark", Aufruf::Fdatasync, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSatzDatei store;
        ASSERT_TRUE(ZumAnhaengenGeoeffnet(store, bytes));
        int nummer = 0;
        bool zurueck = false;
        {
            // The injected call fails with EIO, and Getroffen confirms that the fault really hit a
            // call during the append.
            const CEingriff eingriff(c.aufruf, c.wann, EIO);
            EXPECT_EQ(store.AppendInPlace(1, "<protokoll ID=\"A\" v=\"2\"/>", 18, false, nummer, zurueck), -1);
            EXPECT_TRUE(eingriff.Getroffen());
        }
        EXPECT_EQ(nummer, EIO);
        EXPECT_TRUE(zurueck);
        store.Close();
        EXPECT_EQ(ReadFileBytes(path), bytes);
    }
}

// A signal that ends the program while a record is appended, sent to the process as `kill` sends
// it and taken by a thread that holds nothing back: it waits until the append is complete. The old
// hold kept it from the appending thread only; the other thread ended the program with the new
// version written and the old one still live (two current versions of one protocol).
TEST_F(SatzDateiAnhangTest, ASignalDuringAnAppendWaitsUntilItIsComplete)
{
    const std::string bytes = Rec(2, "<metadaten/>") + Rec(1, "<protokoll ID=\"A\"/>");
    const SIGNAL_BEI_AUFRUF cases[] = {
        {"SIGTERM at the record's flush", SIGTERM, Aufruf::Fdatasync, 1},
        {"SIGINT at the mark", SIGINT, Aufruf::Pwrite, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The append runs in a child process, and the status is the child's wait status. If setup
        // fails, _exit(1) gives an exit status rather than a signal, so the check fails.
        const int status = SignalImKind([&](CSignalnehmer& nehmer) {
            CSatzDatei store;
            if (!ZumAnhaengenGeoeffnet(store, bytes)) ::_exit(1);
            int nummer = 0;
            bool zurueck = false;
            // With error 0 the call goes through, and the callback sends the signal at that call.
            const CEingriff eingriff(c.aufruf, c.wann, 0, [&] { nehmer.Sende(c.signal); });
            store.AppendInPlace(1, "<protokoll ID=\"A\" v=\"2\"/>", 18, false, nummer, zurueck);
        });
        // The child must die by that signal, but only after both the new record and the mark are
        // on disk.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_EQ(ReadFileBytes(path),
                  Rec(2, "<metadaten/>") + Rec(1, "<protokoll ID=\"A\"/>", 1) + Rec(1, "<protokoll ID=\"A\" v=\"2\"/>"));
    }
}

// The lock of an append: held by the store until released, against every other lock on the file;
// a file that cannot be read fails as the scan would; and only the locked file is appended to,
// not one that took its name after the lock.
TEST_F(SatzDateiAnhangTest, AnAppendHoldsTheFileItLockedAndOnlyThatOne)
{
    const std::string bytes = Rec(2, "<metadaten/>") + Rec(1, "<protokoll ID=\"A\"/>");
    WriteFileBytes(path, bytes);
    const int anderer = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(anderer, 0);
    CSatzDatei store;
    store.SetPath(path);
    int fehler = -1;
    ASSERT_TRUE(store.Sperre(fehler));
    EXPECT_EQ(fehler, 0);
    // A second open file description cannot take an exclusive lock while the store holds it.
    EXPECT_NE(::flock(anderer, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(store.BuildIndex());
    LESEFEHLER offen;
    ASSERT_TRUE(store.OpenAppend(offen));
    EXPECT_TRUE(store.UnveraendertSeitScan());
    store.Close();
    EXPECT_NE(::flock(anderer, LOCK_EX | LOCK_NB), 0) << "the scan's end releases nothing";

    // Another file takes the name after the lock, as a pack that replaces the project would.
    const std::string neu = dir.File("neu.kuv");
    WriteFileBytes(neu, bytes);
    // rename gives the path a new file, while `anderer` still refers to the locked original.
    ASSERT_EQ(::rename(neu.c_str(), path.c_str()), 0);
    ASSERT_TRUE(store.BuildIndex());
    ASSERT_TRUE(store.OpenAppend(offen));
    // The new file under the path is not the locked one, so the store reports it as changed since
    // the scan.
    EXPECT_FALSE(store.UnveraendertSeitScan());
    store.Close();
    store.Entsperre();
    // Only Entsperre frees the original file, which `anderer` can then lock.
    EXPECT_EQ(::flock(anderer, LOCK_EX | LOCK_NB), 0);
    ::close(anderer);

    const std::pair<std::string, int> unlesbar[] = {{dir.File("fehlt.kuv"), ENOENT}, {dir.Path().string(), EISDIR}};
    for (const auto& [name, nummer] : unlesbar) {
        CSatzDatei gesperrt;
        gesperrt.SetPath(name);
        EXPECT_FALSE(gesperrt.Sperre(fehler)) << name;
        // For a file that cannot be read, Sperre fails with fehler still 0, and the system error
        // shows in GetLesefehler.
        EXPECT_EQ(fehler, 0) << name;
        EXPECT_EQ(gesperrt.GetLesefehler().nummer, nummer) << name;
    }
}

TEST_F(SatzDateiAnhangTest, OpenAppendTakesARegularFileOnly)
{
    LESEFEHLER fehler;
    CSatzDatei store;
    store.SetPath(dir.File("fehlt.kuv"));
    EXPECT_FALSE(store.OpenAppend(fehler));
    EXPECT_EQ(fehler.nummer, ENOENT);
    ASSERT_EQ(::mkfifo(dir.File("rohr").c_str(), 0600), 0);
    store.SetPath(dir.File("rohr"));
    EXPECT_FALSE(store.OpenAppend(fehler));
    // For a FIFO, the error records the file type found instead of an error number.
    EXPECT_EQ(fehler.art, static_cast<mode_t>(S_IFIFO));
    store.SetPath(dir.Path().string());
    EXPECT_FALSE(store.OpenAppend(fehler));
    EXPECT_EQ(fehler.nummer, EISDIR);
}

// Packing in memory gives the bytes the file writers give.
TEST_F(SatzDateiAnhangTest, MemoryGivesTheBytesOfAFile)
{
    const auto schreibe = [](CSatzDatei& s) {
        s.WriteMetadaten("<metadaten/>");
        s.AddProtokollRecord("A", "<protokoll ID=\"A\"/>");
        s.ReplaceProtokollRecord("A", "<protokoll ID=\"A\" v=\"2\"/>");
        s.WriteMetadaten("<metadaten>2</metadaten>");
    };
    CSatzDatei datei;
    datei.SetPath(path);
    ASSERT_TRUE(datei.OpenWrite());
    schreibe(datei);
    datei.Close();
    CSatzDatei speicher;
    // After OpenMemory the same writer calls build the file bytes in memory, and GetSpeicher
    // returns them.
    speicher.OpenMemory();
    schreibe(speicher);
    EXPECT_EQ(speicher.GetSpeicher(), ReadFileBytes(path));
}

} // namespace
