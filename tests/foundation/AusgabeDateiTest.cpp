// The output file written whole or not at all: the target keeps its old bytes on every path that
// fails or gives up, no new file is left beside it, links are followed, rights are kept, and a
// protected file, a folder and a FIFO without a reader are refused before anything is written.
#include "foundation/AusgabeDatei.h"

#include "tests/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

mode_t Rechte(const std::string& pfad)
{
    struct stat st {};
    ::stat(pfad.c_str(), &st);
    return st.st_mode & 07777;
}

mode_t NeueRechte()
{
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return 0666 & ~maske;
}

class AusgabeDateiTest : public ::testing::Test {
protected:
    TempDir dir;
    const std::string alt = "alter Inhalt";
};

// Every way a job can end: the new bytes take the target's place only when all went well.
TEST_F(AusgabeDateiTest, ReplacesTheTargetOnlyWhenAllWasWritten)
{
    enum class Ende { Schliessen, Verwerfen, Grenze, OhneSchluss };
    struct Case {
        const char* name;
        bool vorhanden;
        Ende ende;
        bool ersetzt;
        CAusgabeDatei::Fehlerart fehler;
    };
    const Case cases[] = {
        {"neue Datei", false, Ende::Schliessen, true, CAusgabeDatei::Fehlerart::Keiner},
        {"vorhandene Datei", true, Ende::Schliessen, true, CAusgabeDatei::Fehlerart::Keiner},
        {"verworfen, neu", false, Ende::Verwerfen, false, CAusgabeDatei::Fehlerart::Keiner},
        {"verworfen, vorhanden", true, Ende::Verwerfen, false, CAusgabeDatei::Fehlerart::Keiner},
        {"Schreibfehler nach dem ersten MiB", true, Ende::Grenze, false, CAusgabeDatei::Fehlerart::System},
        {"Schreibfehler, neu", false, Ende::Grenze, false, CAusgabeDatei::Fehlerart::System},
        {"ohne Schlussmarke", true, Ende::OhneSchluss, false, CAusgabeDatei::Fehlerart::Unvollstaendig},
    };
    // More than the writer gathers before it writes, so that a write fails while the job runs.
    const std::string neu = std::string(3u << 20, 'x') + "\n%%EOF\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ziel = dir.File("ausgabe.pdf");
        fs::remove(ziel);
        if (c.vorhanden) WriteFileBytes(ziel, alt);
        bool ok = false;
        {
            CAusgabeDatei datei(ziel);
            datei.SetSchluss("%%EOF");
            ASSERT_TRUE(datei.Oeffne());
            EXPECT_EQ(fs::path(datei.GetSchreibpfad()).filename().string().rfind("ausgabe.pdf.unvollstaendig-", 0), 0u)
                << datei.GetSchreibpfad();
            EXPECT_FALSE(datei.IstDirekt());
            std::optional<Dateigrenze> grenze;
            if (c.ende == Ende::Grenze) grenze.emplace(1u << 20);
            const bool geschrieben = datei.Schreibe(c.ende == Ende::OhneSchluss ? neu.substr(0, 1000) : neu);
            EXPECT_EQ(geschrieben, c.ende != Ende::Grenze);
            if (c.ende == Ende::Verwerfen) datei.Verwirf();
            else ok = datei.Schliesse();
            EXPECT_EQ(datei.GetFehlerart(), c.fehler);
            EXPECT_EQ(datei.GetGrund().empty(), c.fehler == CAusgabeDatei::Fehlerart::Keiner);
        }
        EXPECT_EQ(ok, c.ersetzt);
        if (c.ersetzt) EXPECT_EQ(ReadFileBytes(ziel), neu);
        else if (c.vorhanden) EXPECT_EQ(ReadFileBytes(ziel), alt);
        else EXPECT_FALSE(fs::exists(ziel));
        EXPECT_EQ(Dateinamen(dir.Path()), (c.ersetzt || c.vorhanden ? std::vector<std::string>{"ausgabe.pdf"}
                                                               : std::vector<std::string>{}));
    }
}

TEST_F(AusgabeDateiTest, KeepsRightsAndFollowsLinks)
{
    const std::string ziel = dir.File("ziel.txt");
    WriteFileBytes(ziel, alt);
    ::chmod(ziel.c_str(), 0640);
    const std::string link = dir.File("link.txt");
    fs::create_symlink("ziel.txt", link);
    {
        CAusgabeDatei datei(link);
        ASSERT_TRUE(datei.Oeffne() && datei.Schreibe("neu") && datei.Schliesse()) << datei.GetGrund();
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(ziel), "neu");
    EXPECT_EQ(Rechte(ziel), 0640u);

    // A link to nothing yet: the file is made where it points, with the rights of any new file.
    const std::string leer = dir.File("leer.txt");
    fs::create_symlink("neu.txt", leer);
    {
        CAusgabeDatei datei(leer);
        ASSERT_TRUE(datei.Oeffne() && datei.Schreibe("eins") && datei.Schliesse()) << datei.GetGrund();
    }
    EXPECT_TRUE(fs::is_symlink(leer));
    EXPECT_EQ(ReadFileBytes(dir.File("neu.txt")), "eins");
    EXPECT_EQ(Rechte(dir.File("neu.txt")), NeueRechte());
}

// The project read is never replaced, by whatever name the target reaches it; nothing is made
// beside it either.
TEST_F(AusgabeDateiTest, RefusesAProtectedFile)
{
    const std::string projekt = dir.File("projekt.kuv");
    WriteFileBytes(projekt, alt);
    fs::create_symlink("projekt.kuv", dir.File("link.pdf"));
    fs::create_hard_link(projekt, dir.File("hart.pdf"));
    for (const char* name : {"projekt.kuv", "link.pdf", "hart.pdf", "./projekt.kuv"}) {
        SCOPED_TRACE(name);
        CAusgabeDatei datei(dir.File(name));
        datei.Schuetze(projekt);
        EXPECT_FALSE(datei.Oeffne());
        EXPECT_EQ(datei.GetFehlerart(), CAusgabeDatei::Fehlerart::Projektdatei);
        EXPECT_FALSE(datei.Schreibe("neu"));
        EXPECT_FALSE(datei.Schliesse());
    }
    EXPECT_EQ(ReadFileBytes(projekt), alt);
    EXPECT_EQ(Dateinamen(dir.Path()), (std::vector<std::string>{"hart.pdf", "link.pdf", "projekt.kuv"}));
}

// What is no regular file: a folder is refused; a FIFO nobody reads is refused at once instead of
// waiting; a device is written directly, and a write it refuses is reported.
TEST_F(AusgabeDateiTest, TargetsThatAreNoRegularFile)
{
    {
        CAusgabeDatei datei(dir.Path().string());
        EXPECT_FALSE(datei.Oeffne());
        EXPECT_EQ(datei.GetFehlerart(), CAusgabeDatei::Fehlerart::Ordner);
    }
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        CAusgabeDatei datei(fifo);
        EXPECT_FALSE(datei.Oeffne());
        EXPECT_EQ(datei.GetFehlerart(), CAusgabeDatei::Fehlerart::System);
    }
    {
        CAusgabeDatei datei("/dev/full");
        ASSERT_TRUE(datei.Oeffne());
        EXPECT_TRUE(datei.IstDirekt());
        datei.Schreibe("neu");
        EXPECT_FALSE(datei.Schliesse());
        EXPECT_EQ(datei.GetGrund(), std::strerror(ENOSPC));
    }
    {
        CAusgabeDatei datei("/dev/null");
        ASSERT_TRUE(datei.Oeffne());
        EXPECT_TRUE(datei.Schreibe("neu") && datei.Schliesse());
    }
    EXPECT_EQ(Dateinamen(dir.Path()), std::vector<std::string>{"fifo"});
}

// A disk that is really full, where the test may make one (as root): the data may fail only at
// the flush to the disk or at close, and the old file stays all the same.
TEST_F(AusgabeDateiTest, FullFileSystemKeepsTheOldFile)
{
    const std::string ordner = dir.File("klein");
    fs::create_directory(ordner);
    if (::geteuid() != 0 || ::mount("tmpfs", ordner.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no small file system can be made here";
    const std::string ziel = ordner + "/ausgabe.pdf";
    WriteFileBytes(ziel, alt);
    bool ok = true;
    {
        CAusgabeDatei datei(ziel);
        ASSERT_TRUE(datei.Oeffne());
        datei.Schreibe(std::string(200u << 10, 'x'));
        datei.Schreibe(std::string(200u << 10, 'y'));
        ok = datei.Schliesse();
        EXPECT_EQ(datei.GetGrund(), std::strerror(ENOSPC));
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFileBytes(ziel), alt);
    EXPECT_EQ(Dateinamen(ordner), std::vector<std::string>{"ausgabe.pdf"});
    ::umount(ordner.c_str());
}

} // namespace
