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

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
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
        EXPECT_EQ(datei.GetGrund(), CAusgabeDatei::Systemtext(ENOSPC));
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
        EXPECT_EQ(datei.GetGrund(), CAusgabeDatei::Systemtext(ENOSPC));
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFileBytes(ziel), alt);
    EXPECT_EQ(Dateinamen(ordner), std::vector<std::string>{"ausgabe.pdf"});
    ::umount(ordner.c_str());
}

// The writer's reasons are German whatever the locale, and name what the system said.
TEST(AusgabeDateiGrund, SpeaksGerman)
{
    for (int nummer : {ENOSPC, EDQUOT, EACCES, EPIPE, EMFILE, EROFS, ENXIO, 9999}) {
        SCOPED_TRACE(nummer);
        const std::string text = CAusgabeDatei::Systemtext(nummer);
        EXPECT_FALSE(text.empty());
        EXPECT_NE(text, std::strerror(nummer));
    }
    EXPECT_NE(CAusgabeDatei::Systemtext(ENOSPC), CAusgabeDatei::Systemtext(EDQUOT));
}

// A path that names a descriptor of the process is that descriptor, written as a stream: what
// stood in a file opened for appending stays, and the file is not replaced.
TEST_F(AusgabeDateiTest, DescriptorPathsAreStreams)
{
    const std::string log = dir.File("x.log");
    WriteFileBytes(log, "A\nB\n");
    struct stat vorher {};
    ::stat(log.c_str(), &vorher);
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string eigener = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
    for (const std::string& name : {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd), eigener}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(CAusgabeDatei::Deskriptor(name), fd);
        CAusgabeDatei datei(name);
        ASSERT_TRUE(datei.Oeffne()) << datei.GetGrund();
        EXPECT_TRUE(datei.IstDirekt());
        EXPECT_TRUE(datei.Schreibe("C\n") && datei.Schliesse()) << datei.GetGrund();
    }
    EXPECT_EQ(ReadFileBytes(log), "A\nB\nC\nC\nC\n");
    struct stat nachher {};
    ::stat(log.c_str(), &nachher);
    EXPECT_EQ(nachher.st_ino, vorher.st_ino);
    EXPECT_EQ(Dateinamen(dir.Path()), std::vector<std::string>{"x.log"});
    EXPECT_EQ(::fcntl(fd, F_GETFD), FD_CLOEXEC) << "the caller's descriptor stays open";

    // The project reached through a descriptor is refused like by name.
    {
        CAusgabeDatei datei("/dev/fd/" + std::to_string(fd));
        datei.Schuetze(log);
        EXPECT_FALSE(datei.Oeffne());
        EXPECT_EQ(datei.GetFehlerart(), CAusgabeDatei::Fehlerart::Projektdatei);
    }
    ::close(fd);
    // A descriptor that is closed or only open for reading takes nothing.
    const int lesen = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    for (int n : {fd, lesen}) {
        CAusgabeDatei datei("/dev/fd/" + std::to_string(n));
        EXPECT_FALSE(datei.Oeffne());
        EXPECT_EQ(datei.GetFehlernummer(), EBADF);
    }
    ::close(lesen);
    for (const char* kein : {"/dev/fd/", "/dev/fd/1x", "/dev/stdoutx", "/proc/self/fd/-1", "/dev/null"})
        EXPECT_EQ(CAusgabeDatei::Deskriptor(kein), -1) << kein;
}

// A pipe whose reader went away is a reported failure (the process ignores SIGPIPE, as the
// programs do); a writer by name writes a private file that is passed on to the stream.
TEST_F(AusgabeDateiTest, PipesAndWritersByName)
{
    const auto alt_signal = std::signal(SIGPIPE, SIG_IGN);
    int rohr[2];
    ASSERT_EQ(::pipe2(rohr, O_CLOEXEC), 0);
    {
        ::close(rohr[0]);
        CAusgabeDatei datei("/dev/fd/" + std::to_string(rohr[1]));
        ASSERT_TRUE(datei.Oeffne());
        datei.Schreibe("etwas");
        EXPECT_FALSE(datei.Schliesse());
        EXPECT_EQ(datei.GetFehlernummer(), EPIPE);
        EXPECT_EQ(datei.GetGrund(), CAusgabeDatei::Systemtext(EPIPE));
    }
    ::close(rohr[1]);
    std::signal(SIGPIPE, alt_signal);

    ASSERT_EQ(::pipe2(rohr, O_CLOEXEC), 0);
    {
        CAusgabeDatei datei("/proc/self/fd/" + std::to_string(rohr[1]));
        datei.SetSchluss("%%EOF");
        ASSERT_TRUE(datei.Oeffne());
        const std::string name = datei.GetSchreibpfad();
        ASSERT_FALSE(name.empty());
        WriteFileBytes(name, "inhalt %%EOF\n");
        EXPECT_TRUE(datei.Schliesse()) << datei.GetGrund();
    }
    ::close(rohr[1]);
    std::string gelesen(64, '\0');
    gelesen.resize(static_cast<std::size_t>(std::max<ssize_t>(::read(rohr[0], gelesen.data(), gelesen.size()), 0)));
    ::close(rohr[0]);
    EXPECT_EQ(gelesen, "inhalt %%EOF\n");
}

// While it is written the new file is its owner's alone; it takes the old file's rights, owner
// and group (where the process may give them) only when it takes its place.
TEST_F(AusgabeDateiTest, PrivateWhileWritten)
{
    const std::string ziel = dir.File("ziel.txt");
    WriteFileBytes(ziel, alt);
    ::chmod(ziel.c_str(), 0644);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(ziel.c_str(), 65534, 65534), 0);
    }
    {
        CAusgabeDatei datei(ziel);
        ASSERT_TRUE(datei.Oeffne());
        EXPECT_EQ(Rechte(datei.GetSchreibpfad()), 0600u);
        ASSERT_TRUE(datei.Schreibe("neu") && datei.Schliesse()) << datei.GetGrund();
    }
    EXPECT_EQ(ReadFileBytes(ziel), "neu");
    EXPECT_EQ(Rechte(ziel), 0644u);
    struct stat st {};
    ::stat(ziel.c_str(), &st);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}

// Runs `tun` with the rights of another user where the test is root; its folder then refuses new
// files to that user. Otherwise the folder is made read-only for the test's own user.
void AlsAndererNutzer(const std::string& ordner, const std::function<void()>& tun)
{
    if (::geteuid() == 0) {
        ::chmod(ordner.c_str(), 0755);
        // The test's own folder is its owner's only.
        ::chmod(fs::path(ordner).parent_path().c_str(), 0755);
        ASSERT_EQ(::setegid(65534), 0);
        ASSERT_EQ(::seteuid(65534), 0);
        // Changing the user makes the process undumpable, which would hide /proc/self/fd from it.
        ::prctl(PR_SET_DUMPABLE, 1);
        tun();
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setegid(0), 0);
    } else {
        ::chmod(ordner.c_str(), 0555);
        tun();
        ::chmod(ordner.c_str(), 0755);
    }
}

// Where the folder refuses a new file, a file that may be written is written in place, but only
// once the whole content stands: every way a job ends before that leaves it as it was.
TEST_F(AusgabeDateiTest, FolderThatRefusesNewFilesTouchesTheTargetOnlyAtTheEnd)
{
    enum class Ende { Schliessen, Verwerfen, Abbrechen, OhneSchluss, PerName };
    const struct {
        const char* name;
        Ende ende;
        bool ersetzt;
    } cases[] = {
        {"geschlossen", Ende::Schliessen, true},
        {"verworfen", Ende::Verwerfen, false},
        {"zuletzt abgebrochen", Ende::Abbrechen, false},
        {"ohne Schlussmarke", Ende::OhneSchluss, false},
        {"vom Schreiber per Name", Ende::PerName, true},
    };
    const std::string ordner = dir.File("nurlesen");
    fs::create_directory(ordner);
    const std::string ziel = ordner + "/ausgabe.pdf";
    // Longer than the new content, so that a content written over it must also cut it.
    const std::string lang = alt + std::string(5000, '-');
    const std::string neu = std::string(3u << 20, 'x') + "\n%%EOF\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(ziel, c.ende == Ende::PerName ? lang : alt);
        ::chmod(ziel.c_str(), 0666);
        bool ok = false;
        AlsAndererNutzer(ordner, [&] {
            CAusgabeDatei datei(ziel);
            datei.SetSchluss("%%EOF");
            ASSERT_TRUE(datei.Oeffne()) << datei.GetGrund();
            EXPECT_TRUE(datei.IstEingesetzt());
            if (c.ende == Ende::PerName) WriteFileBytes(datei.GetSchreibpfad(), "klein %%EOF");
            else EXPECT_TRUE(datei.Schreibe(c.ende == Ende::OhneSchluss ? neu.substr(0, 1000) : neu));
            EXPECT_EQ(ReadFileBytes(ziel), c.ende == Ende::PerName ? lang : alt) << "untouched while written";
            if (c.ende == Ende::Verwerfen) datei.Verwirf();
            else ok = datei.Schliesse([&] { return c.ende != Ende::Abbrechen; });
        });
        EXPECT_EQ(ok, c.ersetzt);
        const std::string erwartet = c.ende == Ende::PerName ? "klein %%EOF" : c.ersetzt ? neu : alt;
        EXPECT_EQ(ReadFileBytes(ziel), erwartet);
        EXPECT_EQ(Dateinamen(ordner), std::vector<std::string>{"ausgabe.pdf"});
    }
    ::chmod(ordner.c_str(), 0755);
}

// Out of inodes or descriptors is no reason to write in place: the old file stays whole.
TEST_F(AusgabeDateiTest, NoInodeOrDescriptorLeftKeepsTheOldFile)
{
    const std::string ordner = dir.File("klein");
    fs::create_directory(ordner);
    if (::geteuid() != 0 || ::mount("tmpfs", ordner.c_str(), "tmpfs", 0, "size=1m,nr_inodes=4") != 0)
        GTEST_SKIP() << "no small file system can be made here";
    const std::string ziel = ordner + "/ausgabe.pdf";
    WriteFileBytes(ziel, alt);
    for (int i = 0; fs::exists(ordner) && i < 16; ++i) {
        const std::string fueller = ordner + "/f" + std::to_string(i);
        const int fd = ::open(fueller.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) break;
        ::close(fd);
    }
    const std::vector<std::string> vorher = Dateinamen(ordner);
    {
        CAusgabeDatei datei(ziel);
        EXPECT_FALSE(datei.Oeffne() && datei.Schreibe("neu") && datei.Schliesse());
        EXPECT_EQ(datei.GetFehlernummer(), ENOSPC);
    }
    EXPECT_EQ(ReadFileBytes(ziel), alt);
    EXPECT_EQ(Dateinamen(ordner), vorher);

    const std::string zweites = dir.File("zweites.pdf");
    WriteFileBytes(zweites, alt);
    rlimit grenze{};
    ::getrlimit(RLIMIT_NOFILE, &grenze);
    std::vector<int> offen;
    const rlimit eng{64, grenze.rlim_max};
    ::setrlimit(RLIMIT_NOFILE, &eng);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) offen.push_back(fd);
    {
        CAusgabeDatei datei(zweites);
        EXPECT_FALSE(datei.Oeffne());
        EXPECT_EQ(datei.GetFehlernummer(), EMFILE);
    }
    for (int fd : offen) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &grenze);
    EXPECT_EQ(ReadFileBytes(zweites), alt);
    ::umount(ordner.c_str());
}

// A file mounted on its own cannot be replaced by a rename: its content is written in.
TEST_F(AusgabeDateiTest, FileMountedOnItsOwnIsWrittenIn)
{
    const std::string ziel = dir.File("ziel.txt");
    const std::string quelle = dir.File("quelle.txt");
    WriteFileBytes(ziel, alt);
    WriteFileBytes(quelle, "darunter");
    if (::geteuid() != 0 || ::mount(quelle.c_str(), ziel.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no file can be mounted here";
    {
        CAusgabeDatei datei(ziel);
        ASSERT_TRUE(datei.Oeffne());
        EXPECT_TRUE(datei.Schreibe("neu") && datei.Schliesse()) << datei.GetGrund();
    }
    EXPECT_EQ(ReadFileBytes(ziel), "neu");
    ::umount(ziel.c_str());
    EXPECT_EQ(ReadFileBytes(quelle), "neu");
    EXPECT_EQ(Dateinamen(dir.Path()), (std::vector<std::string>{"quelle.txt", "ziel.txt"}));
}

// The name is checked again before the new file takes its place: a name that has come to reach
// the project meanwhile is refused, and a last "no" leaves the target as it was.
TEST_F(AusgabeDateiTest, LastChecksBeforeTheRename)
{
    const std::string projekt = dir.File("projekt.kuv");
    const std::string ziel = dir.File("ausgabe.pdf");
    WriteFileBytes(projekt, "projekt");
    WriteFileBytes(ziel, alt);
    {
        CAusgabeDatei datei(ziel);
        datei.Schuetze(projekt);
        ASSERT_TRUE(datei.Oeffne() && datei.Schreibe("neu"));
        fs::remove(ziel);
        fs::create_hard_link(projekt, ziel);
        EXPECT_FALSE(datei.Schliesse());
        EXPECT_EQ(datei.GetFehlerart(), CAusgabeDatei::Fehlerart::Projektdatei);
    }
    EXPECT_EQ(ReadFileBytes(projekt), "projekt");
    fs::remove(ziel);
    WriteFileBytes(ziel, alt);
    {
        CAusgabeDatei datei(ziel);
        ASSERT_TRUE(datei.Oeffne() && datei.Schreibe("neu"));
        EXPECT_FALSE(datei.Schliesse([] { return false; }));
        EXPECT_EQ(datei.GetFehlerart(), CAusgabeDatei::Fehlerart::Keiner);
    }
    EXPECT_EQ(ReadFileBytes(ziel), alt);
    EXPECT_EQ(Dateinamen(dir.Path()), (std::vector<std::string>{"ausgabe.pdf", "projekt.kuv"}));
}

// A writer by name that failed leaves its reason to be found: a full file system says so.
TEST_F(AusgabeDateiTest, ReasonOfAWriterByName)
{
    const std::string ordner = dir.File("klein");
    fs::create_directory(ordner);
    if (::geteuid() != 0 || ::mount("tmpfs", ordner.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be made here";
    const std::string ziel = ordner + "/ausgabe.pdf";
    {
        CAusgabeDatei datei(ziel);
        ASSERT_TRUE(datei.Oeffne());
        std::ofstream(datei.GetSchreibpfad(), std::ios::binary) << std::string(200u << 10, 'x');
        EXPECT_TRUE(datei.ErmittleGrund());
        EXPECT_EQ(datei.GetFehlernummer(), ENOSPC);
        datei.Verwirf();
    }
    EXPECT_EQ(Dateinamen(ordner), std::vector<std::string>{});
    {
        CAusgabeDatei datei(dir.File("gross.pdf"));
        ASSERT_TRUE(datei.Oeffne());
        EXPECT_FALSE(datei.ErmittleGrund());
        EXPECT_EQ(fs::file_size(datei.GetSchreibpfad()), 0u);
    }
    ::umount(ordner.c_str());
}

} // namespace
