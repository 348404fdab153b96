/*
 * Checks CQtOptionStore, which answers registry-style DWORD reads and writes under
 * HKEY_CURRENT_USER from QSettings files. The fixture points both QSettings scopes at one
 * temporary folder for the whole suite. It empties the user part before each test and writes files
 * with ever later dates through WriteLater. The cases cover which texts count as numbers and which
 * key paths map to a file. They also cover that the organisation's file is not used, that changes
 * made elsewhere show on the next read, that writes land in the file or report failure, and the
 * print options read through CEinstellungen.
 */
#include "platform/qt/QtOptionStore.h"

#include "foundation/Einstellungen.h"
#include "foundation/OptionStore.h"

#include "tests/TestFiles.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

namespace {

// The application's key path: the cases below show that a read fails when its leading Software
// part or its application part is missing or empty.
const std::string kKuvlab = "Software\\Omrik Salde GmbH\\KUVLAB.n";

// QSettings keeps the user's files in a private folder for the whole program; the path has to be
// set before the first QSettings object exists.
class QtOptionStoreTest : public ::testing::Test {
protected:
    // Runs once before the first test, so the paths are set before any QSettings object exists;
    // both scopes lie in the temporary folder, so no real user or system settings are read or
    // changed.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<TempDir>();
        const QString path = QString::fromStdString(s_dir->Path().string());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path + "/user");
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, path + "/system");
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    // Each test starts from an empty organisation folder, so a file written by an earlier test
    // cannot answer a later read.
    void SetUp() override
    {
        std::filesystem::remove_all(UserFolder());
        std::filesystem::create_directories(UserFolder() / "Omrik Salde GmbH");
    }

    static std::filesystem::path UserFolder() { return s_dir->Path() / "user"; }
    static std::string KuvlabFile() { return (UserFolder() / "Omrik Salde GmbH" / "KUVLAB.n.conf").string(); }

    // Writes a settings file as another program would, dated later than anything before, so that
    // a rewrite of the same size within the same instant still counts as a change.
    static void WriteLater(const std::string& path, std::string_view text)
    {
        WriteFileBytes(path, text);
        // s_stamp is shared by every test, so dates keep rising across the whole run: two writes
        // get the start time plus 2 s and plus 4 s, never the same date twice.
        s_stamp += std::chrono::seconds(2);
        std::filesystem::last_write_time(path, s_stamp);
    }

    std::optional<std::uint32_t> Read(const std::string& subkey, const std::string& name)
    {
        std::uint32_t value = 0;
        // A failed read becomes std::nullopt, so a missing value and a stored 0 stay apart in the
        // comparisons below.
        if (!store.ReadDword(HKEY_CURRENT_USER, subkey, name, value)) return std::nullopt;
        return value;
    }

    CQtOptionStore store;

    static std::unique_ptr<TempDir> s_dir;
    static std::filesystem::file_time_type s_stamp;
};

std::unique_ptr<TempDir> QtOptionStoreTest::s_dir;
std::filesystem::file_time_type QtOptionStoreTest::s_stamp = std::filesystem::file_time_type::clock::now();

TEST_F(QtOptionStoreTest, ReadsNumbersOnly)
{
    struct Case {
        const char* name;
        const char* file; // nullptr: no file
        std::string subkey;
        const char* valueName;
        std::optional<std::uint32_t> expected;
    };
    // The largest 32-bit value is read, and one more is refused rather than wrapped to 0; text, an
    // empty value, a doubled backslash (an empty key part) and an empty value name all read as
    // missing.
    const Case cases[] = {
        {"no file", nullptr, kKuvlab, "anteilAlsProzent", std::nullopt},
        {"missing value", "[General]\nprotokollnrDrucken=0\n", kKuvlab, "anteilAlsProzent", std::nullopt},
        {"number", "[General]\nanteilAlsProzent=7\n", kKuvlab, "anteilAlsProzent", 7},
        {"largest", "[General]\nanteilAlsProzent=4294967295\n", kKuvlab, "anteilAlsProzent", 4294967295u},
        {"no number", "[General]\nanteilAlsProzent=abc\n", kKuvlab, "anteilAlsProzent", std::nullopt},
        {"empty", "[General]\nanteilAlsProzent=\n", kKuvlab, "anteilAlsProzent", std::nullopt},
        {"too large", "[General]\nanteilAlsProzent=4294967296\n", kKuvlab, "anteilAlsProzent", std::nullopt},
        {"group", "[Druck]\nseiten=3\n", kKuvlab + "\\Druck", "seiten", 3},
        {"no Software", "[General]\nanteilAlsProzent=1\n", "Omrik Salde GmbH\\KUVLAB.n", "anteilAlsProzent", std::nullopt},
        {"no application", "[General]\nanteilAlsProzent=1\n", "Software\\Omrik Salde GmbH", "anteilAlsProzent", std::nullopt},
        {"empty key name", "[General]\nanteilAlsProzent=1\n", "Software\\Omrik Salde GmbH\\\\KUVLAB.n", "anteilAlsProzent", std::nullopt},
        {"no value name", "[General]\nanteilAlsProzent=1\n", kKuvlab, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, so the no-file case cannot be answered by the previous
        // case's file.
        std::filesystem::remove(KuvlabFile());
        if (c.file) WriteLater(KuvlabFile(), c.file);
        EXPECT_EQ(Read(c.subkey, c.valueName), c.expected);
    }
}

// Only the user's own file counts, as only the user's own key would.
TEST_F(QtOptionStoreTest, OrganisationFileIsNoFallback)
{
    // This file sits beside the organisation folder, not in it; the read must still report
    // nothing.
    WriteLater((UserFolder() / "Omrik Salde GmbH.conf").string(), "[General]\nanteilAlsProzent=1\n");
    EXPECT_EQ(Read(kKuvlab, "anteilAlsProzent"), std::nullopt);
}

TEST_F(QtOptionStoreTest, SeesValueWrittenBySecondSettingsObject)
{
    {
        // The block ends the QSettings object, whose destructor writes its changes to the file
        // before the store reads.
        QSettings other(QStringLiteral("Omrik Salde GmbH"), QStringLiteral("KUVLAB.n"));
        other.setValue(QStringLiteral("anteilAlsProzent"), 0);
    }
    EXPECT_EQ(Read(kKuvlab, "anteilAlsProzent"), 0u);
    {
        QSettings other(QStringLiteral("Omrik Salde GmbH"), QStringLiteral("KUVLAB.n"));
        other.setValue(QStringLiteral("anteilAlsProzent"), 1);
    }
    EXPECT_EQ(Read(kKuvlab, "anteilAlsProzent"), 1u);
}

TEST_F(QtOptionStoreTest, SeesFileRewrittenByAnotherProgram)
{
    WriteLater(KuvlabFile(), "[General]\nanteilAlsProzent=0\n");
    EXPECT_EQ(Read(kKuvlab, "anteilAlsProzent"), 0u);
    WriteLater(KuvlabFile(), "[General]\nanteilAlsProzent=1\n");
    EXPECT_EQ(Read(kKuvlab, "anteilAlsProzent"), 1u);
    std::filesystem::remove(KuvlabFile());
    // Once the file is gone the read fails, so nothing is kept from the earlier read.
    EXPECT_EQ(Read(kKuvlab, "anteilAlsProzent"), std::nullopt);
}

TEST_F(QtOptionStoreTest, WriteThenRead)
{
    // The largest 32-bit value goes out and comes back unchanged, and the file holds it as decimal
    // text.
    ASSERT_TRUE(store.WriteDword(HKEY_CURRENT_USER, kKuvlab + "\\Druck", "seiten", 4294967295u));
    EXPECT_EQ(Read(kKuvlab + "\\Druck", "seiten"), 4294967295u);
    EXPECT_NE(ReadFileBytes(KuvlabFile()).find("seiten=4294967295"), std::string::npos);
    // A key path without the application part cannot be written, just as it cannot be read.
    EXPECT_FALSE(store.WriteDword(HKEY_CURRENT_USER, "Software\\Omrik Salde GmbH", "seiten", 1));
}

TEST_F(QtOptionStoreTest, WriteFailureIsReported)
{
    // A folder where the file would go cannot be written over.
    std::filesystem::create_directories(KuvlabFile());
    EXPECT_FALSE(store.WriteDword(HKEY_CURRENT_USER, kKuvlab, "anteilAlsProzent", 1));
    // The value that could not be stored must not turn up in a later read.
    std::filesystem::remove_all(KuvlabFile());
    // Removing the folder leaves no file, so any value read here could only come from the failed
    // write.
    EXPECT_EQ(Read(kKuvlab, "anteilAlsProzent"), std::nullopt);
}

// The view reads the options before every page; a change in between shows on the next page.
TEST_F(QtOptionStoreTest, DruckOptionenEndToEnd)
{
    // For the scope's lifetime the option reads of CEinstellungen go to this store.
    COptionStoreScope scope(&store);
    CEinstellungen einstellungen;
    einstellungen.ReadDruckOptionen();
    // With no file, GetAnteilAlsProzent is false and GetProtokollnrDrucken true.
    EXPECT_FALSE(einstellungen.GetAnteilAlsProzent());
    EXPECT_TRUE(einstellungen.GetProtokollnrDrucken());

    WriteLater(KuvlabFile(), "[General]\nanteilAlsProzent=1\nprotokollnrDrucken=0\n");
    einstellungen.ReadDruckOptionen();
    EXPECT_TRUE(einstellungen.GetAnteilAlsProzent());
    EXPECT_FALSE(einstellungen.GetProtokollnrDrucken());
    EXPECT_EQ(einstellungen.FormatAnteil("0,25"), "25.0");

    // protokollnrDrucken=2 reads as true, like 1.
    WriteLater(KuvlabFile(), "[General]\nanteilAlsProzent=0\nprotokollnrDrucken=2\n");
    einstellungen.ReadDruckOptionen();
    EXPECT_FALSE(einstellungen.GetAnteilAlsProzent());
    EXPECT_TRUE(einstellungen.GetProtokollnrDrucken());
}

} // namespace
