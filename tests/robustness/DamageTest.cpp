/*
 * Damages copies of the packed sample project and checks that CProtokolle still loads each one,
 * reports no read error and answers every accessor consistently. Each test reads the sample
 * through Beispiel, writes a damaged variant into a TempDir and passes the path to LoadAndTouch,
 * which loads it and exercises each protocol. RecordOffsets splits the bytes into records by their
 * length headers, so cuts and overwritten lengths can land on record boundaries. The damage is
 * random byte changes, truncation at every length up to the fifth record, and impossible length
 * fields.
 */
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Protokolle.h"
#include "foundation/SatzDatei.h"
#include "tests/TestFiles.h"

namespace {

std::string Beispiel()
{
    const std::string bytes = ReadFileBytes(KUV_BEISPIEL_KUV);
    EXPECT_FALSE(bytes.empty()) << "the packed sample project is missing: " << KUV_BEISPIEL_KUV;
    return bytes;
}

// Offsets of the records of a sound file, in file order.
std::vector<std::size_t> RecordOffsets(const std::string& bytes)
{
    std::vector<std::size_t> offsets;
    std::size_t pos = 0;
    // Stops once fewer bytes than a header remain, so a trailing partial header gets no offset.
    while (bytes.size() - pos >= CSatzDatei::kKopfLaenge) {
        offsets.push_back(pos);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
        // The first four header bytes hold the body length, least significant byte first: bytes 10
        // 01 00 00 give 0x110 = 272, so the next record starts 272 bytes after this header ends.
        const std::uint32_t length = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        pos += CSatzDatei::kKopfLaenge + length;
    }
    return offsets;
}

struct Geladen {
    bool ok = false;
    int count = 0;
    std::vector<std::string> ids;
};

// Loads the file and uses every accessor of what was loaded.
Geladen LoadAndTouch(const std::string& path)
{
    Geladen result;
    CProtokolle protokolle;
    result.ok = protokolle.Load(path);
    // Damage is what the file holds: it is read to its end, so the tools name no read error.
    EXPECT_FALSE(protokolle.GetLesefehler()) << LesefehlerText(protokolle.GetLesefehler());
    result.count = protokolle.GetCount();
    for (int i = 0; i < protokolle.GetCount(); ++i) {
        const CProtokoll* p = protokolle.GetAt(i);
        if (p == nullptr) {
            ADD_FAILURE() << "GetAt(" << i << ") is null";
            continue;
        }
        result.ids.push_back(p->GetID());
        MESSUNG m;
        // Every index below GetMessungCount must yield a measurement, and the index just past it
        // must not.
        for (int k = 0; k < p->GetMessungCount(); ++k) EXPECT_TRUE(p->GetMessung(k, m));
        EXPECT_FALSE(p->GetMessung(p->GetMessungCount(), m));
        const std::string xml = p->BuildXml();
        // The XML must open with the protokoll element and parse back into a fresh CProtokoll.
        EXPECT_EQ(xml.rfind("<protokoll", 0), 0u) << xml;
        CProtokoll again;
        EXPECT_TRUE(again.ParseXml(xml)) << xml;
        // The results are discarded; these calls only have to run on damaged data.
        p->GetKopfblockDaten();
        p->GetProtokollNummer();
    }
    // One past the last protocol, GetAt must give null.
    EXPECT_EQ(protokolle.GetAt(protokolle.GetCount()), nullptr);
    return result;
}

TEST(Damage, SampleProjectLoadsIntact)
{
    const std::string bytes = Beispiel();
    ASSERT_FALSE(bytes.empty());
    TempDir dir;
    const std::string path = dir.File("intakt.kuv");
    WriteFileBytes(path, bytes);
    const Geladen geladen = LoadAndTouch(path);
    EXPECT_TRUE(geladen.ok);
    EXPECT_GT(geladen.count, 0) << "damaging a project without protocols would test little";
}

TEST(Damage, OnePercentOfTheBytesRandom)
{
    const std::string bytes = Beispiel();
    ASSERT_FALSE(bytes.empty());
    TempDir dir;
    const std::string path = dir.File("variante.kuv");
    // A fixed seed gives the same 200 variants on every run, so a failing variant number can be
    // reproduced.
    std::mt19937 rng(20260312u);
    // One change per hundred bytes, at least one: a 5000-byte file gets 50 and a 60-byte file gets
    // 1. Positions can repeat, so fewer distinct bytes may change.
    const std::size_t changes = std::max<std::size_t>(1, bytes.size() / 100);
    for (int variant = 0; variant < 200; ++variant) {
        std::string damaged = bytes;
        for (std::size_t n = 0; n < changes; ++n)
            damaged[rng() % damaged.size()] = static_cast<char>(rng() & 0xFF);
        WriteFileBytes(path, damaged);
        SCOPED_TRACE("variant " + std::to_string(variant));
        EXPECT_TRUE(LoadAndTouch(path).ok);
    }
}

// Every cut inside the first records: the project is whatever the complete records before the
// cut hold, never an error about the file.
TEST(Damage, CutOffAtEveryLengthWithinTheFirstRecords)
{
    const std::string bytes = Beispiel();
    const std::vector<std::size_t> offsets = RecordOffsets(bytes);
    ASSERT_GE(offsets.size(), 5u);
    TempDir dir;
    const std::string path = dir.File("abgeschnitten.kuv");
    // The bound is inclusive, so the lengths run from the empty file to a cut at the first byte of
    // the fifth record, covering every cut inside the first four records.
    for (std::size_t length = 0; length <= offsets[4]; ++length) {
        WriteFileBytes(path, std::string_view(bytes).substr(0, length));
        SCOPED_TRACE("cut at " + std::to_string(length));
        EXPECT_TRUE(LoadAndTouch(path).ok);
    }
}

// A length field that is impossible, or that points elsewhere, in the middle of the file.
TEST(Damage, ImpossibleLengthInTheMiddle)
{
    const std::string bytes = Beispiel();
    const std::vector<std::size_t> offsets = RecordOffsets(bytes);
    ASSERT_GE(offsets.size(), 3u);
    // The record at the middle index, for example the fourth of seven, gets its length field
    // overwritten.
    const std::size_t mitte = offsets[offsets.size() / 2];
    TempDir dir;
    const std::string path = dir.File("laenge.kuv");
    const std::string cut = dir.File("schnitt.kuv");

    struct Fall {
        const char* name;
        std::uint32_t length;
        bool endsScan; // the project is then the one of the file cut before the record
    };
    const Fall faelle[] = {
        {"0xFFFFFFFF", 0xFFFFFFFFu, true},
        {"16384", 16384u, true},
        {"0x7FFFFFFF", 0x7FFFFFFFu, true},
        {"0", 0u, false},
        {"1", 1u, false},
        {"16383", 16383u, false},
    };
    // This is the reference project: the file cut just before that record, which a scan-ending
    // length must reproduce.
    WriteFileBytes(cut, std::string_view(bytes).substr(0, mitte));
    const Geladen vorher = LoadAndTouch(cut);
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::string damaged = bytes;
        // Writes the length least significant byte first over the record's first four bytes, the
        // order RecordOffsets reads.
        for (int i = 0; i < 4; ++i) damaged[mitte + i] = static_cast<char>((fall.length >> (8 * i)) & 0xFF);
        WriteFileBytes(path, damaged);
        const Geladen geladen = LoadAndTouch(path);
        EXPECT_TRUE(geladen.ok);
        // Lengths of 16384 and above must give exactly the protocols of the cut file; for 16383
        // and below, only a successful load is required.
        if (fall.endsScan) {
            EXPECT_EQ(geladen.ids, vorher.ids);
        }
    }
}

} // namespace
