/*
 * Tests CEinstellungen and its parts against an in-memory option store installed through
 * COptionStoreScope. The parts are the two print flags, the formatting of shares as percent, and
 * CRegistryZahl, one cached number in the store. Also covered is CPfade, which finds the program
 * folder and the data folder from datapfad.dat. Read and write counters on the store show how
 * often the code under test touches it. Tests without the fixture either install no store at all
 * or work only on files and strings.
 */
#include "foundation/Einstellungen.h"

#include "foundation/OptionStore.h"

#include "tests/TestFiles.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// kWertPfad joins the subkey and the value name "wert" with a backslash. CRegistryZahl splits it
// back, as RegistryZahlSplitsValuePath shows.
const std::string kKuvlab = "Software\\Omrik Salde GmbH\\KUVLAB.n";
const std::string kWertPfad = kKuvlab + "\\wert";

// scope is declared after store, so it is built after it and removed before it. The store it
// points at exists for the whole of its life.
class EinstellungenTest : public ::testing::Test {
protected:
    CMemoryOptionStore store;
    COptionStoreScope scope{&store};
};

// ---- print options ----

TEST_F(EinstellungenTest, DruckOptionenFromStore)
{
    struct Case {
        const char* name;
        std::optional<std::uint32_t> anteil;
        std::optional<std::uint32_t> protokollnr;
        bool keyFails;
        bool anteilAlsProzent;
        bool protokollnrDrucken;
    };
    // A missing value gives the defaults: shares not in percent, protocol number printed. Zero
    // means false and any other number true. A failing key gives the defaults even though values 1
    // and 0 are stored.
    const Case cases[] = {
        {"missing", std::nullopt, std::nullopt, false, false, true},
        {"zero", 0, 0, false, false, false},
        {"one", 1, 1, false, true, true},
        {"seven", 7, 7, false, true, true},
        {"only anteil", 1, std::nullopt, false, true, true},
        {"key fails", 1, 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A nested scope puts this case's own store in place of the fixture's until the end of the
        // loop body.
        CMemoryOptionStore local;
        COptionStoreScope localScope(&local);
        if (c.anteil) local.SetDword(kKuvlab, "anteilAlsProzent", *c.anteil);
        if (c.protokollnr) local.SetDword(kKuvlab, "protokollnrDrucken", *c.protokollnr);
        local.SetKeyFailing(kKuvlab, c.keyFails);
        CEinstellungen einstellungen;
        einstellungen.ReadDruckOptionen();
        EXPECT_EQ(einstellungen.GetAnteilAlsProzent(), c.anteilAlsProzent);
        EXPECT_EQ(einstellungen.GetProtokollnrDrucken(), c.protokollnrDrucken);
    }
}

// With no store, both flags start false and the data path is empty until Init. Reading then yields
// the same defaults as a missing value.
TEST(EinstellungenNoStore, FlagsStartFalseAndDefaultsApplyWithoutStore)
{
    COptionStoreScope none(nullptr);
    CEinstellungen einstellungen;
    EXPECT_FALSE(einstellungen.GetAnteilAlsProzent());
    EXPECT_FALSE(einstellungen.GetProtokollnrDrucken());
    EXPECT_TRUE(einstellungen.GetPfade().GetDatenPfad().empty());
    einstellungen.ReadDruckOptionen();
    EXPECT_FALSE(einstellungen.GetAnteilAlsProzent());
    EXPECT_TRUE(einstellungen.GetProtokollnrDrucken());
}

// A change made while the program runs counts from the next page on.
TEST_F(EinstellungenTest, ChangeBetweenTwoReadsIsSeen)
{
    CEinstellungen einstellungen;
    store.SetDword(kKuvlab, "anteilAlsProzent", 0);
    store.SetDword(kKuvlab, "protokollnrDrucken", 1);
    einstellungen.ReadDruckOptionen();
    EXPECT_FALSE(einstellungen.GetAnteilAlsProzent());
    EXPECT_TRUE(einstellungen.GetProtokollnrDrucken());

    store.SetDword(kKuvlab, "anteilAlsProzent", 1);
    store.SetDword(kKuvlab, "protokollnrDrucken", 0);
    einstellungen.ReadDruckOptionen();
    EXPECT_TRUE(einstellungen.GetAnteilAlsProzent());
    EXPECT_FALSE(einstellungen.GetProtokollnrDrucken());

    store.RemoveValue(kKuvlab, "anteilAlsProzent");
    store.RemoveValue(kKuvlab, "protokollnrDrucken");
    einstellungen.ReadDruckOptionen();
    EXPECT_FALSE(einstellungen.GetAnteilAlsProzent());
    EXPECT_TRUE(einstellungen.GetProtokollnrDrucken());
    // Reading the print options never writes to the store, not even to fill in missing defaults.
    EXPECT_EQ(store.GetWriteCount(), 0); // the reader never writes them
}

// ---- shares ----

TEST(EinstellungenAnteil, FormatAnteilAndSuffix)
{
    struct Case {
        const char* text;
        const char* prozent; // with shares as percent
    };
    // With percent off, every text comes back unchanged. With percent on, a text that reads whole
    // as a number is multiplied by 100 and given one decimal: 0.12345 becomes 12.345, shown as
    // 12.3, and 1E1 becomes 1000.0. A text holding "[-]" has each of its '-' turned into '%'.
    // Texts such as "12-14" or "-" are neither numbers nor units and stay as they are.
    const Case cases[] = {
        // A number, read whole: '.' or ',' as decimal point, a sign, an exponent.
        {"0,25", "25.0"},
        {" 0.057 ", "5.7"},
        {"\t1\t", "100.0"},
        {"0.12345", "12.3"},
        {"-0,01", "-1.0"},
        {"+,5", "50.0"},
        {"2.", "200.0"},
        {"2,5e-2", "2.5"},
        {"1E1", "1000.0"},
        // A unit, or a caption with one: every '-' becomes '%'.
        {"[-]", "[%]"},
        {" [-] ", "[%]"},
        {"w [-]", "w [%]"},
        {"Anteil 0-2 [-]", "Anteil 0%2 [%]"},
        // Any other text is not a share that can be read: it stays as it is.
        {"<0,01", "<0,01"},
        {"12-14", "12-14"},
        {"-", "-"},
        {"--", "--"},
        {"n.b.", "n.b."},
        {" n.b. ", " n.b. "},
        {"0,5 m", "0,5 m"},
        {"1.234,5", "1.234,5"},
        {"1e", "1e"},
        {".", "."},
        {"+", "+"},
        {"0x10", "0x10"},
        {"abc", "abc"},
        {"   ", "   "},
        {"", ""},
    };
    CEinstellungen einstellungen;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        einstellungen.SetAnteilAlsProzent(false);
        EXPECT_EQ(einstellungen.FormatAnteil(c.text), c.text);
        einstellungen.SetAnteilAlsProzent(true);
        EXPECT_EQ(einstellungen.FormatAnteil(c.text), c.prozent);
    }
    einstellungen.SetAnteilAlsProzent(false);
    EXPECT_EQ(einstellungen.GetAnteilSuffix(), "");
    einstellungen.SetAnteilAlsProzent(true);
    EXPECT_EQ(einstellungen.GetAnteilSuffix(), " %");
}

// ---- one number in the store ----

TEST_F(EinstellungenTest, RegistryZahlSplitsValuePath)
{
    struct Case {
        const char* path;
        const char* subkey;
        const char* name;
    };
    // The path is split at its last backslash. Leading and doubled backslashes are dropped from
    // the subkey, a trailing one leaves the value name empty, and without any backslash the subkey
    // is empty.
    const Case cases[] = {
        {"Software\\Omrik Salde GmbH\\KUVLAB.n\\anteilAlsProzent", "Software\\Omrik Salde GmbH\\KUVLAB.n", "anteilAlsProzent"},
        {"\\\\Software\\Firma\\Wert", "Software\\Firma", "Wert"},
        {"Software\\Firma\\\\Wert", "Software\\Firma", "Wert"},
        {"Software\\Firma\\Wert\\", "Software\\Firma\\Wert", ""},
        {"Wert", "", "Wert"},
        {"\\Wert", "", "Wert"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The default 0 and no re-reading are enough here, as only the split is checked.
        CRegistryZahl zahl(c.path, 0, false);
        EXPECT_EQ(zahl.GetSubkey(), c.subkey);
        EXPECT_EQ(zahl.GetValueName(), c.name);
    }
}

// Each constructor reads once. Without re-reading, Get keeps returning the cached 5 after the
// store changes to 6 and does not touch the store. With re-reading, every Get reads again, so two
// calls raise the count from 2 to 4. Read refreshes the cache.
TEST_F(EinstellungenTest, RegistryZahlGetCachesUnlessReReading)
{
    store.SetDword(kKuvlab, "wert", 5);
    CRegistryZahl cached(kWertPfad, 9, false);
    CRegistryZahl fresh(kWertPfad, 9, true);
    EXPECT_EQ(store.GetReadCount(), 2); // each constructor reads once
    EXPECT_TRUE(cached.IsReadOk());

    store.SetDword(kKuvlab, "wert", 6);
    EXPECT_EQ(cached.Get(), 5u);
    EXPECT_EQ(store.GetReadCount(), 2);
    EXPECT_EQ(fresh.Get(), 6u);
    EXPECT_EQ(fresh.Get(), 6u);
    EXPECT_EQ(store.GetReadCount(), 4);
    EXPECT_EQ(cached.Read(), 6u);
    EXPECT_EQ(cached.Get(), 6u);
}

// Without a successful read there is nothing to cache: every Get asks the store again.
TEST_F(EinstellungenTest, RegistryZahlGetRetriesUntilFirstRead)
{
    // While no read has succeeded, Get returns the default 9 and asks the store again on each
    // call. It picks up the value once it appears.
    CRegistryZahl zahl(kWertPfad, 9, false);
    EXPECT_FALSE(zahl.IsReadOk());
    EXPECT_EQ(zahl.Get(), 9u);
    store.SetDword(kKuvlab, "wert", 3);
    EXPECT_EQ(zahl.Get(), 3u);
    EXPECT_TRUE(zahl.IsReadOk());
}

// A failed read returns the default but leaves the cached 5 in place. The instance without
// re-reading keeps answering 5 from that cache. The re-reading one answers the default on a
// failing key and on a missing value alike.
TEST_F(EinstellungenTest, RegistryZahlFailedReadGivesDefaultAndKeepsCache)
{
    store.SetDword(kKuvlab, "wert", 5);
    CRegistryZahl cached(kWertPfad, 9, false);
    CRegistryZahl fresh(kWertPfad, 9, true);

    store.SetKeyFailing(kKuvlab, true);
    EXPECT_EQ(cached.Read(), 9u);
    EXPECT_EQ(cached.GetCachedValue(), 5u);
    EXPECT_EQ(cached.Get(), 5u); // an earlier read succeeded
    EXPECT_EQ(fresh.Get(), 9u);
    EXPECT_EQ(fresh.GetCachedValue(), 5u);

    store.SetKeyFailing(kKuvlab, false);
    store.RemoveValue(kKuvlab, "wert");
    EXPECT_EQ(fresh.Get(), 9u);
    EXPECT_EQ(fresh.GetCachedValue(), 5u);
}

TEST_F(EinstellungenTest, RegistryZahlSetWritesOnlyChanges)
{
    // Set compares with the cache, which holds 0 before any read, and writes only on a change. A
    // successful write counts as a read, so IsReadOk turns true.
    CRegistryZahl zahl(kWertPfad, 9, false);
    zahl.Set(0); // equal to the empty cache: nothing written
    EXPECT_EQ(store.GetWriteCount(), 0);
    EXPECT_FALSE(zahl.IsReadOk());

    zahl.Set(4);
    std::uint32_t stored = 0;
    ASSERT_TRUE(store.FindDword(kKuvlab, "wert", stored));
    EXPECT_EQ(stored, 4u);
    EXPECT_TRUE(zahl.IsReadOk());
    EXPECT_EQ(zahl.Get(), 4u);
    zahl.Set(4);
    EXPECT_EQ(store.GetWriteCount(), 1);

    // With re-reading on, the store may differ from the cache: always write.
    CRegistryZahl fresh(kWertPfad, 9, true);
    fresh.Set(4);
    EXPECT_EQ(store.GetWriteCount(), 2);
}

TEST_F(EinstellungenTest, RegistryZahlFailedWriteIsSilent)
{
    store.SetKeyFailing(kKuvlab, true);
    // With the key failing, Set still puts 4 in the cache, Write reports false and IsReadOk stays
    // false. Once the key works again, Write stores the cached 4.
    CRegistryZahl zahl(kWertPfad, 9, false);
    zahl.Set(4);
    EXPECT_FALSE(zahl.Write());
    EXPECT_FALSE(zahl.IsReadOk());
    EXPECT_EQ(zahl.GetCachedValue(), 4u);
    store.SetKeyFailing(kKuvlab, false);
    std::uint32_t stored = 0;
    EXPECT_FALSE(store.FindDword(kKuvlab, "wert", stored));
    EXPECT_TRUE(zahl.Write());
    EXPECT_TRUE(store.FindDword(kKuvlab, "wert", stored));
}

TEST_F(EinstellungenTest, RegistryZahlWithoutArgumentsReadsNothing)
{
    // A default-built number has no path, so it never reads: the cache is 0 and IsReadOk false.
    CRegistryZahl zahl;
    EXPECT_EQ(store.GetReadCount(), 0);
    EXPECT_TRUE(zahl.GetSubkey().empty());
    EXPECT_TRUE(zahl.GetValueName().empty());
    EXPECT_EQ(zahl.GetCachedValue(), 0u);
    EXPECT_FALSE(zahl.IsReadOk());
}

// ---- folders ----

TEST(EinstellungenPfade, DataFolderFromDatapfadDat)
{
    struct Case {
        const char* name;
        std::optional<std::string> datei; // bytes of datapfad.dat; none: no file
        std::string erwartet;             // "@" stands for the program folder
    };
    // Only the first line is used. Trailing blanks, tabs, CR, LF, backslashes and slashes are
    // trimmed, and the Windows-1252 bytes are turned into UTF-8. A missing file gives the program
    // folder plus "/data", while an empty file gives an empty data path.
    const Case cases[] = {
        {"no file", std::nullopt, "@/data"},
        {"blanks and backslash", std::string("/srv/kuv/daten   \\\r\n"), "/srv/kuv/daten"},
        {"slashes", std::string("/srv/kuv/daten//\n"), "/srv/kuv/daten"},
        {"first line only", std::string("/srv/a\n/srv/b\n"), "/srv/a"},
        {"no line end", std::string("/srv/a\t"), "/srv/a"},
        {"Windows-1252", std::string("/srv/Pr\xFC" "fung\r\n"), "/srv/Prüfung"},
        {"empty file", std::string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string folder = dir.Path().string();
        if (c.datei) WriteFileBytes(dir.File("datapfad.dat"), *c.datei);
        CPfade pfade;
        // The folder is passed with a trailing slash, and the program path comes back without it.
        EXPECT_TRUE(pfade.InitFrom(folder + "/"));
        EXPECT_EQ(pfade.GetProgrammPfad(), folder);
        std::string erwartet = c.erwartet;
        if (!erwartet.empty() && erwartet[0] == '@') erwartet.replace(0, 1, folder);
        EXPECT_EQ(pfade.GetDatenPfad(), erwartet);
    }
}

TEST(EinstellungenPfade, FolderNamedDatapfadDatIsNoFile)
{
    TempDir dir;
    // A directory named datapfad.dat is treated as no file, so the default data folder applies.
    std::filesystem::create_directory(dir.Path() / "datapfad.dat");
    CPfade pfade;
    pfade.InitFrom(dir.Path().string());
    EXPECT_EQ(pfade.GetDatenPfad(), dir.Path().string() + "/data");
}

TEST(EinstellungenPfade, InitUsesTheProgramFolder)
{
    CEinstellungen einstellungen;
    einstellungen.Init();
    // Init takes the folder of the running executable, read here through /proc/self/exe.
    const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(einstellungen.GetPfade().GetProgrammPfad(), folder);
    EXPECT_FALSE(einstellungen.GetPfade().GetDatenPfad().empty());
}

} // namespace
