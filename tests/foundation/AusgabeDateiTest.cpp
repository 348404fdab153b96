// The output file written whole or not at all: the target keeps its old bytes on every path that
// fails or gives up, no new file is left beside it, links are followed, rights are kept, and a
// protected file, a folder and a FIFO without a reader are refused before anything is written.
#include "foundation/AusgabeDatei.h"
#include "foundation/Prozessschutz.h"

#include "tests/Kindprozess.h"
#include "tests/TestFiles.h"
#include "tests/foundation/Systemeingriff.h"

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
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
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

// The target holds `inhalt` (none: it is not there), and nothing else stands in its folder.
void ErwarteNurZiel(const std::string& ziel, const std::optional<std::string>& inhalt)
{
    const fs::path pfad(ziel);
    if (inhalt) EXPECT_EQ(ReadFileBytes(ziel), *inhalt);
    else EXPECT_FALSE(fs::exists(ziel));
    EXPECT_EQ(Dateinamen(pfad.parent_path()),
              inhalt ? std::vector<std::string>{pfad.filename().string()} : std::vector<std::string>{});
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
            // A writer by name is handed the open new file itself, which stands beside the target.
            const std::vector<std::string> namen = Dateinamen(dir.Path());
            const auto neu_name = std::find_if(namen.begin(), namen.end(), [](const std::string& n) {
                return n.rfind("ausgabe.pdf.unvollstaendig-", 0) == 0;
            });
            ASSERT_NE(neu_name, namen.end());
            EXPECT_EQ(datei.GetSchreibpfad().rfind("/proc/self/fd/", 0), 0u) << datei.GetSchreibpfad();
            EXPECT_TRUE(fs::equivalent(datei.GetSchreibpfad(), dir.File(*neu_name)));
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
        ErwarteNurZiel(ziel, c.ersetzt ? std::optional(neu) : c.vorhanden ? std::optional(alt) : std::nullopt);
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

// The raw value of a POSIX ACL in the system's extended attribute: a version, then per entry its
// tag, rights and id. Built here so that the test needs no ACL tools.
std::string Acl(std::initializer_list<std::tuple<int, int, unsigned>> eintraege)
{
    std::string wert{'\x02', '\0', '\0', '\0'};
    for (const auto& [marke, recht, id] : eintraege) {
        const unsigned char e[8] = {static_cast<unsigned char>(marke), static_cast<unsigned char>(marke >> 8),
                                    static_cast<unsigned char>(recht), 0,
                                    static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8),
                                    static_cast<unsigned char>(id >> 16), static_cast<unsigned char>(id >> 24)};
        wert.append(reinterpret_cast<const char*>(e), sizeof e);
    }
    return wert;
}

std::string Attribut(const std::string& pfad, const char* name)
{
    std::string wert(4096, '\0');
    const ssize_t n = ::getxattr(pfad.c_str(), name, wert.data(), wert.size());
    wert.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return wert;
}

// A replaced file keeps what guards it beyond its mode: an ACL entry that shuts a user out and an
// extended attribute; a file capability goes, as any write takes it (the shell's `>` too). A new
// file in a folder with a default ACL gets the rights that ACL gives, as any new file there does
// (the umask does not apply).
TEST_F(AusgabeDateiTest, KeepsTheAclAndExtendedAttributes)
{
    constexpr int kBesitzer = 0x01, kNutzer = 0x02, kGruppe = 0x04, kMaske = 0x10, kAndere = 0x20;
    const std::string ziel = dir.File("ziel.txt");
    WriteFileBytes(ziel, alt);
    ::chmod(ziel.c_str(), 0644);
    const std::string acl = Acl({{kBesitzer, 6, ~0u}, {kNutzer, 0, 65534}, {kGruppe, 4, ~0u}, {kMaske, 4, ~0u}, {kAndere, 4, ~0u}});
    if (::setxattr(ziel.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(ziel.c_str(), "user.kuv", "wert", 4, 0) != 0)
        GTEST_SKIP() << "no ACL or extended attributes here: " << std::strerror(errno);
    // cap_net_raw=ep as setcap writes it: revision 2 with the effective flag, then the permitted
    // and inheritable sets; only root may set it.
    const unsigned char faehigkeit[20] = {0x01, 0, 0, 0x02, 0, 0x20, 0, 0};
    const bool mitFaehigkeit = ::setxattr(ziel.c_str(), "security.capability", faehigkeit, sizeof faehigkeit, 0) == 0;
    if (::geteuid() == 0) {
        EXPECT_TRUE(mitFaehigkeit) << std::strerror(errno);
    }
    {
        CAusgabeDatei datei(ziel);
        ASSERT_TRUE(datei.Oeffne() && datei.Schreibe("neu") && datei.Schliesse()) << datei.GetGrund();
    }
    EXPECT_EQ(ReadFileBytes(ziel), "neu");
    EXPECT_EQ(Attribut(ziel, "system.posix_acl_access"), acl);
    EXPECT_EQ(Attribut(ziel, "user.kuv"), "wert");
    EXPECT_EQ(Attribut(ziel, "security.capability"), "");
    EXPECT_EQ(Rechte(ziel), 0644u);

    const std::string ordner = dir.File("vorgabe");
    fs::create_directory(ordner);
    const std::string vorgabe = Acl({{kBesitzer, 7, ~0u}, {kGruppe, 7, ~0u}, {kMaske, 7, ~0u}, {kAndere, 0, ~0u}});
    ASSERT_EQ(::setxattr(ordner.c_str(), "system.posix_acl_default", vorgabe.data(), vorgabe.size(), 0), 0);
    const mode_t maske = ::umask(077);
    {
        CAusgabeDatei datei(ordner + "/neu.txt");
        EXPECT_TRUE(datei.Oeffne() && datei.Schreibe("neu") && datei.Schliesse()) << datei.GetGrund();
    }
    ::umask(maske);
    EXPECT_EQ(Rechte(ordner + "/neu.txt"), 0660u);
}

// A link another user planted in a sticky folder open to all is refused where the system refuses
// to follow it, and the file it points to stays as it was.
TEST_F(AusgabeDateiTest, PlantedLinkInAStickyFolderIsRefusedAsTheSystemRefusesIt)
{
    const Systemschalter schalter("/proc/sys/fs/protected_symlinks", "1");
    if (!schalter.Gesetzt()) GTEST_SKIP() << "needs root and fs.protected_symlinks";
    const std::string opfer = dir.File("opfer.txt");
    WriteFileBytes(opfer, alt);
    const std::string sticky = dir.File("sticky");
    fs::create_directory(sticky);
    ::chmod(sticky.c_str(), 01777);
    ::chmod(dir.Path().c_str(), 0755);
    const std::string link = sticky + "/boese.pdf";
    fs::create_symlink(opfer, link);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    for (const std::string& name : {link, sticky + "/./boese.pdf"}) {
        CAusgabeDatei datei(name);
        const bool ok = datei.Oeffne() && datei.Schreibe("neu") && datei.Schliesse();
        EXPECT_FALSE(ok) << name;
        EXPECT_EQ(datei.GetFehlernummer(), EACCES) << name << ": " << datei.GetGrund();
    }
    EXPECT_EQ(ReadFileBytes(opfer), alt);
    EXPECT_EQ(Dateinamen(sticky), std::vector<std::string>{"boese.pdf"});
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
    // A socket by name takes no file; it is refused with a reason of its own.
    const std::string socket = dir.File("sock");
    const int lauscher = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    if (socket.size() < sizeof adresse.sun_path) {
        std::copy(socket.begin(), socket.end(), adresse.sun_path);
        ASSERT_EQ(::bind(lauscher, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
        ASSERT_EQ(::listen(lauscher, 1), 0);
        CAusgabeDatei datei(socket);
        EXPECT_FALSE(datei.Oeffne());
        EXPECT_EQ(datei.GetFehlerart(), CAusgabeDatei::Fehlerart::Socket);
        EXPECT_NE(datei.GetGrund().find("Socket"), std::string::npos) << datei.GetGrund();
        fs::remove(socket);
    }
    ::close(lauscher);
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

// The writer's reasons are German whatever the locale, and name what the system said.
TEST(AusgabeDateiGrund, SpeaksGerman)
{
    const struct {
        int nummer;
        const char* wort;
    } cases[] = {
        {ENOSPC, "Speicherplatz"}, {EDQUOT, "Speicherkontingent"}, {EACCES, "Berechtigung"}, {EPIPE, "Leser"},
        {EMFILE, "offene Dateien"}, {EROFS, "nur lesbar"}, {ENXIO, "liest"}, {EFBIG, "zu groß"},
        {9999, "Systemfehler Nr. 9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nummer);
        EXPECT_NE(CAusgabeDatei::Systemtext(c.nummer).find(c.wort), std::string::npos) << CAusgabeDatei::Systemtext(c.nummer);
    }
}

// A descriptor of the process, by whatever name, spelling or link the path reaches it, is that
// descriptor, written as a stream: what stood in a file opened for appending stays, and the file
// is not replaced.
TEST_F(AusgabeDateiTest, DescriptorPathsAreStreams)
{
    const std::string log = dir.File("x.log");
    WriteFileBytes(log, "A\nB\n");
    struct stat vorher {};
    ::stat(log.c_str(), &vorher);
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string n = std::to_string(fd);
    fs::create_symlink("/dev/fd/" + n, dir.File("aus.lnk"));
    fs::create_symlink("aus.lnk", dir.File("aus2.lnk"));
    const std::vector<std::string> namen = {
        "/dev/fd/" + n, "/dev//fd/" + n, "/dev/./fd/" + n, "/proc/self/fd/" + n, "/proc/self/fd//" + n,
        "/proc/" + std::to_string(::getpid()) + "/fd/" + n, "/proc/thread-self/fd/" + n, dir.File("aus.lnk"),
        dir.File("aus2.lnk"),
    };
    std::string erwartet = "A\nB\n";
    for (const std::string& name : namen) {
        SCOPED_TRACE(name);
        CAusgabeDatei datei(name);
        ASSERT_TRUE(datei.Oeffne()) << datei.GetGrund();
        EXPECT_TRUE(datei.IstDirekt());
        EXPECT_TRUE(datei.Schreibe("C\n") && datei.Schliesse()) << datei.GetGrund();
        erwartet += "C\n";
    }
    EXPECT_EQ(ReadFileBytes(log), erwartet);
    struct stat nachher {};
    ::stat(log.c_str(), &nachher);
    EXPECT_EQ(nachher.st_ino, vorher.st_ino);
    EXPECT_EQ(Dateinamen(dir.Path()), (std::vector<std::string>{"aus.lnk", "aus2.lnk", "x.log"}));
    EXPECT_EQ(::fcntl(fd, F_GETFD), FD_CLOEXEC) << "the caller's descriptor stays open";

    // The project reached through a descriptor is refused like by name, by any spelling.
    for (const std::string& name : {"/dev/fd/" + n, "/dev//fd/" + n, dir.File("aus2.lnk")}) {
        CAusgabeDatei datei(name);
        datei.Schuetze(log);
        EXPECT_FALSE(datei.Oeffne()) << name;
        EXPECT_EQ(datei.GetFehlerart(), CAusgabeDatei::Fehlerart::Projektdatei) << name;
    }
    ::close(fd);
    // A descriptor that is closed or only open for reading takes nothing.
    const int lesen = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    for (const std::string& name : {"/dev/fd/" + n, "/dev/fd/" + std::to_string(lesen), "/proc/self/fd//" + std::to_string(lesen)}) {
        CAusgabeDatei datei(name);
        EXPECT_FALSE(datei.Oeffne()) << name;
        EXPECT_EQ(datei.GetFehlernummer(), EBADF) << name << ": " << datei.GetGrund();
    }
    ::close(lesen);
    EXPECT_EQ(ReadFileBytes(log), erwartet);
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

// A stream that is set not to block, with a reader slower than the writer, is waited on: every
// byte arrives.
TEST_F(AusgabeDateiTest, NonBlockingStreamIsWaitedOn)
{
    int rohr[2];
    ASSERT_EQ(::pipe2(rohr, O_CLOEXEC), 0);
    ASSERT_EQ(::fcntl(rohr[1], F_SETFL, O_NONBLOCK), 0);
    std::size_t gelesen = 0;
    std::thread leser([&] {
        char stueck[4096];
        for (ssize_t n; (n = ::read(rohr[0], stueck, sizeof stueck)) != 0;) {
            if (n > 0) gelesen += static_cast<std::size_t>(n);
            ::usleep(50);
        }
    });
    const std::string inhalt(3u << 20, 'x');
    bool ok = false;
    {
        CAusgabeDatei datei("/dev/fd/" + std::to_string(rohr[1]));
        ok = datei.Oeffne() && datei.Schreibe(inhalt) && datei.Schliesse();
        EXPECT_TRUE(ok) << datei.GetGrund();
    }
    ::close(rohr[1]);
    leser.join();
    ::close(rohr[0]);
    EXPECT_EQ(gelesen, inhalt.size());
}

// A program ended by a signal while it writes: every signal that ends a program from outside
// (Ctrl+C, Ctrl+\, a hang-up, kill, a CPU limit, a timer, ...) removes the unfinished file and
// ends it as the signal does; a size limit (SIGXFSZ) is a reported failure. A standard
// output that was closed at the start is refused as such. Each case runs in a child process that
// sets itself up as the programs do.
TEST_F(AusgabeDateiTest, SignalsAndClosedDescriptorsEndInOrder)
{
    const std::string ziel = dir.File("ausgabe.pdf");
    enum class Fall { Signal, Dateigrenze, OhneStandardausgabe };
    const struct {
        const char* name;
        Fall fall;
        int signal;
    } cases[] = {
        {"SIGTERM", Fall::Signal, SIGTERM},
        {"SIGINT", Fall::Signal, SIGINT},
        {"SIGHUP", Fall::Signal, SIGHUP},
        {"SIGQUIT", Fall::Signal, SIGQUIT},
        {"SIGUSR1", Fall::Signal, SIGUSR1},
        {"SIGALRM", Fall::Signal, SIGALRM},
        {"SIGXCPU", Fall::Signal, SIGXCPU},
        {"SIGRTMIN", Fall::Signal, SIGRTMIN},
        {"SIGXFSZ", Fall::Dateigrenze, 0},
        {"geschlossene Standardausgabe", Fall::OhneStandardausgabe, 0},
    };
    constexpr int kRichtigerGrund = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(ziel, alt);
        int bereit[2];
        ASSERT_EQ(::pipe2(bereit, O_CLOEXEC), 0);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            ::close(bereit[0]);
            // Signals that dump core leave no core file behind.
            const rlimit keinKern{0, 0};
            ::setrlimit(RLIMIT_CORE, &keinKern);
            if (c.fall == Fall::OhneStandardausgabe) ::close(1);
            if (c.fall == Fall::Dateigrenze) {
                const rlimit grenze{1u << 20, RLIM_INFINITY};
                ::setrlimit(RLIMIT_FSIZE, &grenze);
            }
            std::signal(SIGXFSZ, SIG_DFL);
            SchuetzeProzess();
            if (c.fall == Fall::OhneStandardausgabe) {
                CAusgabeDatei datei("/dev/stdout");
                const bool gehalten = ::fcntl(1, F_GETFD) >= 0;
                ::_exit(!datei.Oeffne() && datei.GetFehlernummer() == EBADF && gehalten ? kRichtigerGrund : 1);
            }
            int ende = 1;
            {
                CAusgabeDatei datei(ziel);
                const bool geschrieben = datei.Oeffne() && datei.Schreibe(std::string(3u << 20, 'x'));
                if (geschrieben && c.fall == Fall::Signal) {
                    (void)!::write(bereit[1], "x", 1);
                    for (;;) ::pause();
                }
                if (!(geschrieben && datei.Schliesse()) && datei.GetFehlernummer() == EFBIG) ende = kRichtigerGrund;
            }
            ::_exit(ende);
        }
        ::close(bereit[1]);
        char b = 0;
        if (c.fall == Fall::Signal) {
            ASSERT_EQ(::read(bereit[0], &b, 1), 1);
            EXPECT_EQ(Dateinamen(dir.Path()).size(), 2u) << "the unfinished file stands beside the target";
            ::kill(kind, c.signal);
        }
        ::close(bereit[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        if (c.fall == Fall::Signal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kRichtigerGrund) << status;
        }
        EXPECT_EQ(ReadFileBytes(ziel), alt);
        EXPECT_EQ(Dateinamen(dir.Path()), std::vector<std::string>{"ausgabe.pdf"});
    }
}

// Where no more unfinished files can be announced (64 at once), no new file is made: one made
// unannounced would stay behind when a signal ends the program. The old code made it all the same.
TEST_F(AusgabeDateiTest, NoNewFileWhereNoMoreCanBeAnnounced)
{
    const std::string ziel = dir.File("ausgabe.pdf");
    for (const bool vorhanden : {true, false}) {
        SCOPED_TRACE(vorhanden ? "existing target" : "new target");
        fs::remove(ziel);
        if (vorhanden) WriteFileBytes(ziel, alt);
        const std::string antwort = ImKind([&]() -> std::string {
            const int ordner = ::open(dir.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            while (MeldeUnfertig(ordner, "belegt") >= 0) {}
            CAusgabeDatei datei(ziel);
            if (datei.Oeffne()) return "opened";
            return datei.GetFehlernummer() == EMFILE ? datei.GetGrund() : "error " + std::to_string(datei.GetFehlernummer());
        });
        EXPECT_EQ(antwort, "Zu viele offene Dateien.");
        EXPECT_EQ(Dateinamen(dir.Path()), vorhanden ? std::vector<std::string>{"ausgabe.pdf"} : std::vector<std::string>{});
        EXPECT_EQ(ReadFileBytes(ziel), vorhanden ? alt : "");
    }
}

// While it is written the new file is its owner's alone (the old file's owner, where the process
// gives it away); it takes the old file's rights only when it takes its place.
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
// files to that user, who is given a temporary folder of its own. Otherwise the folder is made
// read-only for the test's own user.
void AlsAndererNutzer(const std::string& ordner, const std::function<void()>& tun)
{
    if (::geteuid() == 0) {
        ::chmod(ordner.c_str(), 0755);
        // The test's own folder is its owner's only.
        ::chmod(fs::path(ordner).parent_path().c_str(), 0755);
        const TmpdirFuer tmp(fs::path(ordner).parent_path() / "tmp");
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

// A folder for AlsAndererNutzer: where that user can reach it, whatever TMPDIR is.
class FremderOrdnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (basis.empty()) GTEST_SKIP() << "no folder that another user can reach";
    }
    const fs::path basis = OrtFuerAlle();
    TempDir dir{basis.empty() ? fs::temp_directory_path() : basis};
    const std::string alt = "alter Inhalt";
};

// Where the folder refuses a new file, a file that may be written is written in place, but only
// once the whole content stands: every way a job ends before that leaves it as it was.
TEST_F(FremderOrdnerTest, FolderThatRefusesNewFilesTouchesTheTargetOnlyAtTheEnd)
{
    enum class Ende { Schliessen, Verwerfen, Abbrechen, OhneSchluss, PerName, OhneZwischenordner };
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
        {"Ordner für Zwischendateien fehlt", Ende::OhneZwischenordner, false},
    };
    const std::string ordner = dir.File("nurlesen");
    fs::create_directory(ordner);
    const std::string ziel = ordner + "/ausgabe.pdf";
    // Longer than the new content, so that a content written over it must also cut it.
    const std::string lang = alt + std::string(5000, '-');
    const std::string neu = std::string(3u << 20, 'x') + "\n%%EOF\n";
    const std::string fehlt = dir.File("fehlt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(ziel, c.ende == Ende::PerName ? lang : alt);
        ::chmod(ziel.c_str(), 0666);
        bool ok = false;
        AlsAndererNutzer(ordner, [&] {
            CAusgabeDatei datei(ziel);
            datei.SetSchluss("%%EOF");
            if (c.ende == Ende::OhneZwischenordner) {
                // The folder that failed is named, not the target.
                const char* vorher = std::getenv("TMPDIR");
                const std::string tmp = vorher != nullptr ? vorher : "";
                ::setenv("TMPDIR", fehlt.c_str(), 1);
                EXPECT_FALSE(datei.Oeffne());
                if (vorher != nullptr) ::setenv("TMPDIR", tmp.c_str(), 1);
                else ::unsetenv("TMPDIR");
                EXPECT_EQ(datei.GetFehlerart(), CAusgabeDatei::Fehlerart::Zwischenspeicher);
                EXPECT_NE(datei.GetGrund().find(fehlt + " kann keine Datei angelegt werden: Die Datei oder der Ordner existiert nicht."),
                          std::string::npos)
                    << datei.GetGrund();
                return;
            }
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

// A fault while the content is written in comes once the target is being changed: the failure
// says that the file may now be part old, part new, or, at the flush once all of it stands in the
// file, that it was written but not confirmed.
TEST_F(FremderOrdnerTest, ALateFaultWritingInSaysWhatTheFileHolds)
{
    const std::string ordner = dir.File("nurlesen");
    fs::create_directory(ordner);
    const std::string ziel = ordner + "/ausgabe.pdf";
    const struct {
        const char* name;
        Aufruf aufruf;
        Ausgabefehler art;
        const char* grund;
    } cases[] = {
        {"Schreiben", Aufruf::Pwrite, Ausgabefehler::Teilweise, "teils alt, teils neu"},
        {"Kürzen", Aufruf::Ftruncate, Ausgabefehler::Teilweise, "teils alt, teils neu"},
        {"Flush", Aufruf::Fsync, Ausgabefehler::Unbestaetigt, "wurde geschrieben"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(ziel, alt + std::string(5000, '-'));
        ::chmod(ziel.c_str(), 0666);
        AlsAndererNutzer(ordner, [&] {
            CAusgabeDatei datei(ziel);
            ASSERT_TRUE(datei.Oeffne()) << datei.GetGrund();
            EXPECT_TRUE(datei.IstEingesetzt());
            EXPECT_TRUE(datei.Schreibe("neu"));
            const CEingriff eingriff(c.aufruf, 1, EIO);
            EXPECT_FALSE(datei.Schliesse());
            EXPECT_EQ(datei.GetFehlerart(), c.art);
            EXPECT_NE(datei.GetGrund().find(c.grund), std::string::npos) << datei.GetGrund();
        });
        EXPECT_EQ(Dateinamen(ordner), std::vector<std::string>{"ausgabe.pdf"});
    }
    ::chmod(ordner.c_str(), 0755);
}

// An ending signal while a file is written in, sent to the process as `kill` sends it and taken
// by a thread that holds nothing back (as the window's and kuvrender's other threads): the file is
// written whole and cut to its length, and only then does the signal end the program. The old code
// held nothing there: the program ended with the first MiB new and the rest old, or with the new
// content and the old one's tail.
TEST_F(FremderOrdnerTest, ASignalWhileAFileIsWrittenInWaitsUntilItIsComplete)
{
    const SIGNAL_BEI_AUFRUF cases[] = {
        {"SIGTERM at the second write", SIGTERM, Aufruf::Pwrite, 2},
        {"SIGINT at the cut", SIGINT, Aufruf::Ftruncate, 1},
    };
    const std::string ordner = dir.File("nurlesen");
    fs::create_directory(ordner);
    const std::string ziel = ordner + "/ausgabe.txt";
    // Longer than the new content, so that it must be cut.
    const std::string lang(4u << 20, 'o');
    const std::string neu(3u << 20, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(ziel, lang);
        ::chmod(ziel.c_str(), 0666);
        const int status = SignalImKind([&](CSignalnehmer& nehmer) {
            AlsAndererNutzer(ordner, [&] {
                CAusgabeDatei datei(ziel);
                if (!datei.Oeffne() || !datei.IstEingesetzt() || !datei.Schreibe(neu)) ::_exit(1);
                const CEingriff eingriff(c.aufruf, c.wann, 0, [&] { nehmer.Sende(c.signal); });
                datei.Schliesse();
            });
        });
        ::chmod(ordner.c_str(), 0755);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        const std::string inhalt = ReadFileBytes(ziel);
        EXPECT_TRUE(inhalt == neu) << inhalt.size() << " bytes, " << std::count(inhalt.begin(), inhalt.end(), 'x') << " new";
        EXPECT_EQ(Dateinamen(ordner), std::vector<std::string>{"ausgabe.txt"});
    }
}

// A disk that is really full, where the test may make one (as root): replacing, the data may fail
// only at the flush to the disk or at close; written in, the reservation of the final length fails
// before the first old byte is overwritten. The old file stays all the same.
TEST_F(FremderOrdnerTest, FullFileSystemKeepsTheOldFile)
{
    const std::string ordner = dir.File("klein");
    fs::create_directory(ordner);
    const Einhaengung einhaengung(ordner, "tmpfs", "tmpfs", 0, "size=256k,mode=0755");
    if (!einhaengung.Gelungen())
        GTEST_SKIP() << "no small file system can be made here";
    const std::string ziel = ordner + "/ausgabe.pdf";
    for (const bool einsetzen : {false, true}) {
        SCOPED_TRACE(einsetzen ? "eingesetzt" : "ersetzt");
        WriteFileBytes(ziel, alt);
        ::chmod(ziel.c_str(), 0666);
        bool ok = true;
        const auto schreibe = [&] {
            CAusgabeDatei datei(ziel);
            ASSERT_TRUE(datei.Oeffne()) << datei.GetGrund();
            EXPECT_EQ(datei.IstEingesetzt(), einsetzen);
            datei.Schreibe(std::string(200u << 10, 'x'));
            datei.Schreibe(std::string(200u << 10, 'y'));
            ok = datei.Schliesse();
            EXPECT_EQ(datei.GetGrund(), CAusgabeDatei::Systemtext(ENOSPC));
        };
        if (einsetzen) AlsAndererNutzer(ordner, schreibe);
        else schreibe();
        EXPECT_FALSE(ok);
        EXPECT_EQ(ReadFileBytes(ziel), alt);
        EXPECT_EQ(Dateinamen(ordner), std::vector<std::string>{"ausgabe.pdf"});
    }
}

// Out of inodes is no reason to write in place: the old file stays whole, and the reason says
// that inodes ran out, not space.
TEST_F(AusgabeDateiTest, NoInodeLeftKeepsTheOldFile)
{
    const std::string ordner = dir.File("klein");
    fs::create_directory(ordner);
    const Einhaengung einhaengung(ordner, "tmpfs", "tmpfs", 0, "size=1m,nr_inodes=4");
    if (!einhaengung.Gelungen())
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
        EXPECT_NE(datei.GetGrund().find("Inode"), std::string::npos) << datei.GetGrund();
    }
    // A folder that cannot be made there says so too (kuvrender --png).
    EXPECT_NE(CAusgabeDatei::Systemtext(ENOSPC, ordner + "/png/tief/").find("Inode"), std::string::npos);
    EXPECT_EQ(CAusgabeDatei::Systemtext(ENOSPC, dir.File("fehlt/png")), CAusgabeDatei::Systemtext(ENOSPC));
    EXPECT_EQ(ReadFileBytes(ziel), alt);
    EXPECT_EQ(Dateinamen(ordner), vorher);
}

// Out of descriptors at any step of the way is no reason to write in place: with one descriptor
// more free each time, every attempt fails for want of one (the new file included) until the
// file is replaced as usual.
TEST_F(AusgabeDateiTest, NoDescriptorLeftKeepsTheOldFile)
{
    const std::string ziel = dir.File("ausgabe.pdf");
    // The old file by the writer itself: the sanitizers' type checks then know its classes and
    // need no descriptor for them later.
    {
        CAusgabeDatei datei(ziel);
        ASSERT_TRUE(datei.Oeffne() && datei.Schreibe(alt) && datei.Schliesse()) << datei.GetGrund();
    }
    // Read through a descriptor opened before, so that looking needs none of the few left.
    const int lesen = ::open(ziel.c_str(), O_RDONLY | O_CLOEXEC);
    const auto inhalt = [&] {
        std::string text(64, '\0');
        const ssize_t n = ::pread(lesen, text.data(), text.size(), 0);
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return text;
    };
    rlimit grenze{};
    ::getrlimit(RLIMIT_NOFILE, &grenze);
    const rlimit eng{64, grenze.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &eng), 0);
    std::vector<int> offen;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) offen.push_back(fd);
    bool ersetzt = false;
    int fehlschlaege = 0;
    while (!ersetzt && !offen.empty()) {
        CAusgabeDatei datei(ziel);
        if (datei.Oeffne() && datei.Schreibe("neu") && datei.Schliesse()) {
            EXPECT_FALSE(datei.IstEingesetzt());
            ersetzt = true;
            break;
        }
        ++fehlschlaege;
        EXPECT_EQ(datei.GetFehlernummer(), EMFILE) << datei.GetGrund();
        EXPECT_FALSE(datei.IstEingesetzt());
        EXPECT_EQ(inhalt(), alt);
        ::close(offen.back());
        offen.pop_back();
    }
    ::close(lesen);
    for (int fd : offen) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &grenze);
    EXPECT_TRUE(ersetzt);
    EXPECT_GT(fehlschlaege, 2) << "the walk and the new file each need a descriptor";
    EXPECT_EQ(ReadFileBytes(ziel), "neu");
    EXPECT_EQ(Dateinamen(dir.Path()), std::vector<std::string>{"ausgabe.pdf"});
}

// A file that the rename cannot replace, though it may be written, has its content written in:
// a file mounted on its own, and another user's file open to all in a sticky folder.
TEST_F(FremderOrdnerTest, FilesTheRenameCannotReplaceAreWrittenIn)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a file and to act as another user";
    const std::string ziel = dir.File("ziel.txt");
    const std::string quelle = dir.File("quelle.txt");
    WriteFileBytes(ziel, alt);
    WriteFileBytes(quelle, "darunter");
    {
        const Einhaengung einhaengung(ziel, quelle.c_str(), nullptr, MS_BIND, nullptr);
        if (!einhaengung.Gelungen()) GTEST_SKIP() << "no file can be mounted here";
        {
            CAusgabeDatei datei(ziel);
            ASSERT_TRUE(datei.Oeffne());
            EXPECT_TRUE(datei.IstEingesetzt());
            EXPECT_TRUE(datei.Schreibe("neu") && datei.Schliesse()) << datei.GetGrund();
        }
        EXPECT_EQ(ReadFileBytes(ziel), "neu");
    }
    EXPECT_EQ(ReadFileBytes(quelle), "neu");

    const std::string sticky = dir.File("sticky");
    fs::create_directory(sticky);
    ::chmod(sticky.c_str(), 01777);
    ::chmod(dir.Path().c_str(), 0755);
    const std::string fremd = sticky + "/fremd.txt";
    WriteFileBytes(fremd, alt + std::string(100, '-'));
    ::chmod(fremd.c_str(), 0666);
    bool ok = false;
    {
        const TmpdirFuer tmp(dir.Path() / "tmp");
        ASSERT_EQ(::setegid(65534), 0);
        ASSERT_EQ(::seteuid(65534), 0);
        ::prctl(PR_SET_DUMPABLE, 1);
        CAusgabeDatei datei(fremd);
        ok = datei.Oeffne() && datei.Schreibe("neu") && datei.Schliesse();
        EXPECT_TRUE(ok) << datei.GetGrund();
        EXPECT_TRUE(datei.IstEingesetzt());
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setegid(0), 0);
    }
    EXPECT_EQ(ReadFileBytes(fremd), "neu");
    struct stat st {};
    ::stat(fremd.c_str(), &st);
    EXPECT_EQ(st.st_uid, 0u) << "still the other user's file";
    EXPECT_EQ(Dateinamen(sticky), std::vector<std::string>{"fremd.txt"});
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
    const Einhaengung einhaengung(ordner, "tmpfs", "tmpfs", 0, "size=64k");
    if (!einhaengung.Gelungen())
        GTEST_SKIP() << "no small file system can be made here";
    const std::string ziel = ordner + "/ausgabe.pdf";
    {
        CAusgabeDatei datei(ziel);
        ASSERT_TRUE(datei.Oeffne());
        std::ofstream(datei.GetSchreibpfad(), std::ios::binary) << std::string(200u << 10, 'x');
        EXPECT_TRUE(datei.SchreibeProbe());
        EXPECT_EQ(datei.GetFehlernummer(), ENOSPC);
        datei.Verwirf();
    }
    EXPECT_EQ(Dateinamen(ordner), std::vector<std::string>{});
    {
        CAusgabeDatei datei(dir.File("gross.pdf"));
        ASSERT_TRUE(datei.Oeffne());
        EXPECT_FALSE(datei.SchreibeProbe());
        EXPECT_EQ(datei.GetFehlerart(), CAusgabeDatei::Fehlerart::Keiner);
        EXPECT_EQ(fs::file_size(datei.GetSchreibpfad()), 0u);
    }
}

// The name of the new file beside the target while it is written.
std::string Unfertig(const fs::path& ordner)
{
    for (const std::string& name : Dateinamen(ordner))
        if (name.find(".unvollstaendig-") != std::string::npos) return name;
    return {};
}

// Writes "neu" to `ziel` in a child process as user `nutzer` (0: as root), and says what went
// other than expected: written, or refused for want of rights; written in, or replaced.
std::string SchreibeAls(uid_t nutzer, const std::string& ziel, bool geschrieben, bool eingesetzt)
{
    return ImKind([&] {
        if (nutzer != 0 && !WerdeNutzer(nutzer, nutzer)) return std::string("kein Nutzerwechsel");
        CAusgabeDatei datei(ziel);
        const bool ok = datei.Oeffne() && datei.Schreibe("neu") && datei.Schliesse();
        std::string falsch;
        if (ok != geschrieben) falsch += "geschrieben: " + std::to_string(ok) + ", " + datei.GetGrund() + "; ";
        if (!ok && datei.GetFehlernummer() != EACCES) falsch += "Grund: " + datei.GetGrund() + "; ";
        if (ok && datei.IstEingesetzt() != eingesetzt) falsch += "eingesetzt: " + std::to_string(!eingesetzt);
        return falsch;
    });
}

constexpr int kAclBesitzer = 0x01, kAclNutzer = 0x02, kAclGruppe = 0x04, kAclMaske = 0x10, kAclAndere = 0x20;

// What the shell's `>` refuses, every way of writing refuses: with fs.protected_regular and
// fs.protected_fifos set, a third user's file or FIFO in a sticky folder open to all is refused to
// root and to another user alike. With the guards off, root replaces the file with its owner kept,
// another user (who cannot give a new file that owner) writes it in, and the FIFO takes the bytes.
TEST_F(FremderOrdnerTest, TheSystemsCreateTimeGuardsApplyToEveryWay)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to own files as others and to set the guards";
    const std::string sticky = dir.File("st");
    fs::create_directory(sticky);
    ::chmod(sticky.c_str(), 01777);
    ::chmod(dir.Path().c_str(), 0755);
    const TmpdirFuer tmp(dir.Path() / "tmp");
    const std::string datei = sticky + "/af";
    const std::string fifo = sticky + "/fifo";
    constexpr uid_t kDritter = 65533;
    const struct {
        const char* name;
        bool schutz;
        uid_t schreiber;
        bool istFifo;
        bool geschrieben;
        bool eingesetzt;
    } cases[] = {
        {"Datei, Schutz aus, root", false, 0, false, true, false},
        {"Datei, Schutz aus, anderer Nutzer", false, 65534, false, true, true},
        {"Datei, Schutz an, root", true, 0, false, false, false},
        {"Datei, Schutz an, anderer Nutzer", true, 65534, false, false, false},
        {"FIFO, Schutz aus, anderer Nutzer", false, 65534, true, true, false},
        {"FIFO, Schutz an, anderer Nutzer", true, 65534, true, false, false},
        {"FIFO, Schutz an, root", true, 0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Systemschalter regulaer("/proc/sys/fs/protected_regular", c.schutz ? "1" : "0");
        const Systemschalter fifos("/proc/sys/fs/protected_fifos", c.schutz ? "1" : "0");
        if (!regulaer.Gesetzt() || !fifos.Gesetzt()) GTEST_SKIP() << "the guards cannot be set here";
        fs::remove(datei);
        fs::remove(fifo);
        WriteFileBytes(datei, alt);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
        for (const std::string& pfad : {datei, fifo}) {
            ASSERT_EQ(::chmod(pfad.c_str(), 0666), 0);
            ASSERT_EQ(::chown(pfad.c_str(), kDritter, kDritter), 0);
        }
        // The FIFO has a reader all along.
        const int leser = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(leser, 0);
        const std::string antwort = SchreibeAls(c.schreiber, c.istFifo ? fifo : datei, c.geschrieben, c.eingesetzt);
        EXPECT_EQ(antwort, "");
        std::string gelesen(16, '\0');
        gelesen.resize(static_cast<std::size_t>(std::max<ssize_t>(::read(leser, gelesen.data(), gelesen.size()), 0)));
        ::close(leser);
        EXPECT_EQ(gelesen, c.istFifo && c.geschrieben ? "neu" : "");
        EXPECT_EQ(ReadFileBytes(datei), !c.istFifo && c.geschrieben ? "neu" : alt);
        struct stat st {};
        ASSERT_EQ(::stat(datei.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kDritter);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
        EXPECT_EQ(Dateinamen(sticky), (std::vector<std::string>{"af", "fifo"}));
    }
}

// A replace changes the content, never who may read it: where a new file could not get the old
// one's owner, group or ACL, the content is written in, and the file keeps them all. A file the
// user may not write is refused, as the shell refuses it.
TEST_F(FremderOrdnerTest, AReplaceNeverChangesWhoMayRead)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const std::string ordner = dir.File("nutzer");
    fs::create_directory(ordner);
    ::chmod(dir.Path().c_str(), 0755);
    ASSERT_EQ(::chown(ordner.c_str(), 65534, 65534), 0);
    const TmpdirFuer tmp(dir.Path() / "tmp");
    const std::string ziel = ordner + "/ziel.txt";
    // The user may write through a named entry only.
    const std::string acl = Acl({{kAclBesitzer, 6, ~0u}, {kAclNutzer, 6, 65534}, {kAclGruppe, 0, ~0u}, {kAclMaske, 6, ~0u},
                                 {kAclAndere, 0, ~0u}});
    const struct {
        const char* name;
        uid_t besitzer;
        gid_t gruppe;
        mode_t rechte;
        bool mitAcl;
        bool geschrieben;
        bool eingesetzt;
    } cases[] = {
        {"eigene Datei", 65534, 65534, 0640, false, true, false},
        {"Gruppe, der der Nutzer nicht angehört", 65534, 0, 0640, false, true, true},
        {"fremde Datei, für alle schreibbar", 0, 0, 0666, false, true, true},
        {"fremde Datei, schreibbar durch die ACL", 0, 0, 0660, true, true, true},
        {"eigene Datei, schreibgeschützt", 65534, 65534, 0444, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(ziel);
        WriteFileBytes(ziel, alt);
        ASSERT_EQ(::chown(ziel.c_str(), c.besitzer, c.gruppe), 0);
        ASSERT_EQ(::chmod(ziel.c_str(), c.rechte), 0);
        if (c.mitAcl && ::setxattr(ziel.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "no ACL here: " << std::strerror(errno);
        const std::string antwort = SchreibeAls(65534, ziel, c.geschrieben, c.eingesetzt);
        EXPECT_EQ(antwort, "");
        EXPECT_EQ(ReadFileBytes(ziel), c.geschrieben ? "neu" : alt);
        struct stat st {};
        ASSERT_EQ(::stat(ziel.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.besitzer);
        EXPECT_EQ(st.st_gid, c.gruppe);
        EXPECT_EQ(st.st_mode & 07777, c.rechte);
        if (c.mitAcl) {
            EXPECT_EQ(Attribut(ziel, "system.posix_acl_access"), acl);
        }
        EXPECT_EQ(Dateinamen(ordner), std::vector<std::string>{"ziel.txt"});
    }
}

// A full temporary folder is named as what is full, not the target's disk.
TEST_F(FremderOrdnerTest, AFullTemporaryFolderIsNamed)
{
    const std::string klein = dir.File("klein");
    fs::create_directory(klein);
    const Einhaengung einhaengung(klein, "tmpfs", "tmpfs", 0, "size=64k,mode=01777");
    if (!einhaengung.Gelungen())
        GTEST_SKIP() << "no small file system can be made here";
    const std::string ordner = dir.File("nutzer");
    fs::create_directory(ordner);
    ::chmod(dir.Path().c_str(), 0755);
    ASSERT_EQ(::chown(ordner.c_str(), 65534, 65534), 0);
    const std::string ziel = ordner + "/ziel.txt";
    WriteFileBytes(ziel, alt);
    ::chmod(ziel.c_str(), 0666);
    const TmpdirFuer tmp(klein);
    const std::string antwort = ImKind([&] {
        if (!WerdeNutzer(65534, 65534)) return std::string("kein Nutzerwechsel");
        CAusgabeDatei datei(ziel);
        if (!datei.Oeffne() || !datei.IstEingesetzt()) return "nicht eingesetzt: " + datei.GetGrund();
        datei.Schreibe(std::string(200u << 10, 'x'));
        if (datei.Schliesse()) return std::string("geschrieben");
        const std::string erwartet = "In die Zwischendatei im Ordner " + klein + " kann nicht geschrieben werden: " +
                                     CAusgabeDatei::Systemtext(ENOSPC);
        return datei.GetGrund() == erwartet ? std::string() : datei.GetGrund();
    });
    EXPECT_EQ(antwort, "");
    EXPECT_EQ(ReadFileBytes(ziel), alt);
    EXPECT_EQ(Dateinamen(ordner), std::vector<std::string>{"ziel.txt"});
}

// Faults the system may give at the last steps, made real by a filter on the system calls: a
// rename that fails, for whatever reason, fails the write (the old file stays, nothing is written
// in instead); an ACL that cannot be set on a new file has the content written in, so the ACL
// stays, and where that shows only at the end, the write fails; a stream that is a regular file and cannot be flushed fails; a writer by name whose file
// cannot be passed on to a stream fails.
TEST_F(AusgabeDateiTest, FaultsAtTheLastStepsAreFailures)
{
    std::vector<long> umbenennen = {SYS_renameat, SYS_renameat2};
    std::vector<long> attribute = {SYS_fsetxattr, SYS_setxattr, SYS_lsetxattr};
#ifdef SYS_rename
    umbenennen.push_back(SYS_rename);
#endif
#ifdef SYS_setxattrat
    attribute.push_back(SYS_setxattrat);
#endif
    enum class Fall { Umbenennen, Acl, AclZuletzt, Flush, Weitergabe };
    const struct {
        const char* name;
        Fall fall;
        std::vector<long> aufrufe;
        int fehler;
    } cases[] = {
        {"rename: EIO", Fall::Umbenennen, umbenennen, EIO},
        {"rename: EPERM", Fall::Umbenennen, umbenennen, EPERM},
        {"rename: EBUSY", Fall::Umbenennen, umbenennen, EBUSY},
        {"ACL schon beim Öffnen nicht setzbar", Fall::Acl, attribute, EOPNOTSUPP},
        {"ACL erst zuletzt nicht setzbar", Fall::AclZuletzt, attribute, EOPNOTSUPP},
        {"Strom in eine Datei, fsync", Fall::Flush, {SYS_fsync}, EIO},
        {"Schreiber per Name in einen Strom ohne Leser", Fall::Weitergabe, {}, EPIPE},
    };
    const std::string ziel = dir.File("ziel.txt");
    const std::string log = dir.File("x.log");
    const std::string acl = Acl({{kAclBesitzer, 6, ~0u}, {kAclNutzer, 0, 65534}, {kAclGruppe, 4, ~0u}, {kAclMaske, 4, ~0u},
                                 {kAclAndere, 4, ~0u}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(ziel, alt);
        ::chmod(ziel.c_str(), 0644);
        WriteFileBytes(log, "A\n");
        const bool mitAcl = c.fall == Fall::Acl || c.fall == Fall::AclZuletzt;
        if (mitAcl && ::setxattr(ziel.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "no ACL here: " << std::strerror(errno);
        const std::string antwort = ImKind([&] {
            if (c.fall == Fall::Acl && !VerweigereSystemaufrufe(c.aufrufe, c.fehler)) return std::string("kein Filter");
            int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (c.fall == Fall::Weitergabe) {
                // A pipe whose reader has gone.
                int rohr[2];
                if (::pipe2(rohr, O_CLOEXEC) != 0) return std::string("keine Pipe");
                ::close(rohr[0]);
                std::signal(SIGPIPE, SIG_IGN);
                fd = rohr[1];
            }
            const bool strom = c.fall == Fall::Flush || c.fall == Fall::Weitergabe;
            CAusgabeDatei datei(strom ? "/dev/fd/" + std::to_string(fd) : ziel);
            if (!datei.Oeffne()) return "nicht geöffnet: " + datei.GetGrund();
            bool ok = false;
            if (c.fall == Fall::Weitergabe) {
                WriteFileBytes(datei.GetSchreibpfad(), "neu");
                ok = datei.Schliesse();
            } else {
                if (c.fall != Fall::Acl && !VerweigereSystemaufrufe(c.aufrufe, c.fehler)) return std::string("kein Filter");
                ok = datei.Schreibe("neu") && datei.Schliesse();
            }
            if (c.fall == Fall::Acl) return ok && datei.IstEingesetzt() ? std::string() : "nicht eingesetzt: " + datei.GetGrund();
            if (ok) return std::string("geschrieben");
            if (datei.GetFehlernummer() != c.fehler) return "Grund: " + datei.GetGrund();
            return datei.IstEingesetzt() ? std::string("eingesetzt") : std::string();
        });
        if (antwort == "kein Filter") GTEST_SKIP() << "no system call filter here";
        EXPECT_EQ(antwort, "");
        EXPECT_EQ(ReadFileBytes(ziel), c.fall == Fall::Acl ? "neu" : alt);
        if (mitAcl) {
            EXPECT_EQ(Attribut(ziel, "system.posix_acl_access"), acl);
        }
        EXPECT_EQ(ReadFileBytes(log), c.fall == Fall::Flush ? "A\nneu" : "A\n");
        EXPECT_EQ(Dateinamen(dir.Path()), (std::vector<std::string>{"x.log", "ziel.txt"}));
        fs::remove(ziel);
    }
}

// A writer by name is handed the open file itself: whoever may write in the folder and swaps the
// new file's name for a link reaches nothing through it, and what stands in the new file's place
// is not put in the target's place, nor removed.
TEST_F(AusgabeDateiTest, AWriterByNameWritesTheOpenFileWhateverItsNameBecomes)
{
    const std::string ziel = dir.File("ausgabe.pdf");
    const std::string opfer = dir.File("opfer.txt");
    WriteFileBytes(ziel, alt);
    WriteFileBytes(opfer, "opfer");
    {
        CAusgabeDatei datei(ziel);
        ASSERT_TRUE(datei.Oeffne());
        const std::string pfad = datei.GetSchreibpfad();
        const std::string unfertig = Unfertig(dir.Path());
        ASSERT_FALSE(unfertig.empty());
        fs::rename(dir.File(unfertig), dir.File("weg"));
        fs::create_symlink(opfer, dir.File(unfertig));
        WriteFileBytes(pfad, "inhalt");
        EXPECT_EQ(ReadFileBytes(dir.File("weg")), "inhalt");
        EXPECT_FALSE(datei.Schliesse());
        EXPECT_TRUE(fs::is_symlink(dir.File(unfertig)));
    }
    EXPECT_EQ(ReadFileBytes(opfer), "opfer");
    EXPECT_EQ(ReadFileBytes(ziel), alt);
    EXPECT_FALSE(fs::is_symlink(ziel));
}

// The flushes of a replace: the new file's, before the rename, fails the write and keeps the old
// file; the folder's, after the rename, comes when the new content already stands, and the failure
// says so. A new target alike.
TEST_F(AusgabeDateiTest, AFailedFlushSaysWhatTheTargetHolds)
{
    const std::string ziel = dir.File("f.messungen");
    const struct {
        const char* name;
        bool vorhanden;
        int wann; // which fsync fails: 1 the new file's, 2 the folder's
        bool geschrieben;
    } cases[] = {
        {"Datei, vor dem Umbenennen", true, 1, false},
        {"Datei, nach dem Umbenennen", true, 2, true},
        {"neu, vor dem Umbenennen", false, 1, false},
        {"neu, nach dem Umbenennen", false, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(ziel);
        if (c.vorhanden) WriteFileBytes(ziel, alt);
        {
            CAusgabeDatei datei(ziel);
            ASSERT_TRUE(datei.Oeffne() && datei.Schreibe("neu")) << datei.GetGrund();
            const CEingriff eingriff(Aufruf::Fsync, c.wann, EIO);
            EXPECT_FALSE(datei.Schliesse());
            EXPECT_TRUE(eingriff.Getroffen());
            EXPECT_EQ(datei.GetFehlernummer(), EIO);
            EXPECT_EQ(datei.IstUnbestaetigt(), c.geschrieben);
            const std::string systemtext = CAusgabeDatei::Systemtext(EIO);
            EXPECT_EQ(datei.GetMeldung("Datei", "f.messungen"),
                      c.geschrieben ? "Die Datei f.messungen wurde geschrieben, aber der Datenträger hat das Schreiben nicht bestätigt: " + systemtext
                                    : "Datei kann nicht geschrieben werden: f.messungen: " + systemtext);
        }
        ErwarteNurZiel(ziel, c.geschrieben ? std::optional<std::string>("neu") : c.vorhanden ? std::optional(alt) : std::nullopt);
    }
}

// Between the walk's look at the target and the shell-like open, the name changes: a link put in
// its place is walked as a link (the open never follows it, so the link's own name is not
// replaced); a target that went is made by that open as the shell's `>` makes it, with the rights
// any new file gets, and it is the target then (nothing of it is removed by name).
TEST_F(AusgabeDateiTest, TheShellLikeOpenTakesOnlyWhatItReached)
{
    const std::string ziel = dir.File("ziel.txt");
    const std::string opfer = dir.File("opfer.txt");
    enum class Aenderung { Link, Weg };
    for (const Aenderung aenderung : {Aenderung::Link, Aenderung::Weg}) {
        SCOPED_TRACE(aenderung == Aenderung::Link ? "Link" : "weg");
        fs::remove(ziel);
        WriteFileBytes(ziel, alt);
        ::chmod(ziel.c_str(), 0604);
        WriteFileBytes(opfer, "opfer");
        ::chmod(opfer.c_str(), 0640);
        const auto aendere = [&] {
            fs::remove(ziel);
            if (aenderung == Aenderung::Link) fs::create_symlink("opfer.txt", ziel);
        };
        bool ok = false;
        {
            // The walk opens the name twice: to look at it (O_PATH), then as the shell does.
            const CEingriff eingriff(Aufruf::Openat, 2, 0, aendere, "ziel.txt");
            CAusgabeDatei datei(ziel);
            ok = datei.Oeffne() && datei.Schreibe("neu") && datei.Schliesse();
            EXPECT_TRUE(eingriff.Getroffen());
            EXPECT_TRUE(ok) << datei.GetGrund();
        }
        if (aenderung == Aenderung::Link) {
            EXPECT_TRUE(fs::is_symlink(ziel));
            EXPECT_EQ(ReadFileBytes(opfer), "neu");
            EXPECT_EQ(Rechte(opfer), 0640u);
        } else {
            EXPECT_EQ(ReadFileBytes(ziel), "neu");
            EXPECT_EQ(Rechte(ziel), NeueRechte());
            EXPECT_EQ(ReadFileBytes(opfer), "opfer");
        }
        EXPECT_EQ(Dateinamen(dir.Path()), (std::vector<std::string>{"opfer.txt", "ziel.txt"}));
    }
}

// What appears at the target's name while the new file is written is judged as any target before
// anything replaces it: a file of the writer's own that may be written is replaced with its rights
// kept; a link is left as it stands. An existing target swapped for a link meanwhile is not
// replaced either. A file system without the rename's flags never replaces what appeared.
TEST_F(AusgabeDateiTest, ANameFilledMeanwhileIsJudgedFirst)
{
    const std::string ziel = dir.File("ziel.txt");
    const std::string opfer = dir.File("opfer.txt");
    enum class Was { Datei, Link };
    const struct {
        const char* name;
        bool vorhanden;
        Was was;
        bool ohneFlags; // renameat2 refuses its flags (EINVAL), as NFS does
        bool geschrieben;
    } cases[] = {
        {"neu, eigene Datei erscheint", false, Was::Datei, false, true},
        {"neu, Link erscheint", false, Was::Link, false, false},
        {"neu ohne Flags, eigene Datei erscheint", false, Was::Datei, true, true},
        {"neu ohne Flags, Link erscheint", false, Was::Link, true, false},
        {"neu ohne Flags, nichts erscheint", false, Was::Datei, true, true},
        {"vorhanden, durch einen Link ersetzt", true, Was::Link, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(ziel);
        if (c.vorhanden) WriteFileBytes(ziel, alt);
        WriteFileBytes(opfer, "opfer");
        const bool erscheint = std::string_view(c.name).find("nichts") == std::string_view::npos;
        const auto fuelle = [&] {
            if (!erscheint) return;
            fs::remove(ziel);
            if (c.was == Was::Link) {
                fs::create_symlink("opfer.txt", ziel);
            } else {
                WriteFileBytes(ziel, "dazwischen");
                ::chmod(ziel.c_str(), 0604);
            }
        };
        bool ok = false;
        {
            CAusgabeDatei datei(ziel);
            ASSERT_TRUE(datei.Oeffne() && datei.Schreibe("neu")) << datei.GetGrund();
            // A new target is filled just before it is placed; an existing one before the last look at its name.
            std::optional<CEingriff> platz;
            std::optional<CEingriff> link;
            std::optional<CEingriff> flush;
            if (c.vorhanden) flush.emplace(Aufruf::Fsync, 1, 0, fuelle);
            else if (!c.ohneFlags) platz.emplace(Aufruf::Renameat2, 1, 0, fuelle, "ziel.txt");
            else {
                platz.emplace(Aufruf::Renameat2, 1, EINVAL, std::function<void()>{}, "ziel.txt");
                link.emplace(Aufruf::Linkat, 1, 0, fuelle, "ziel.txt");
            }
            ok = datei.Schliesse();
            EXPECT_EQ(ok, c.geschrieben) << datei.GetGrund();
            if (!ok) {
                EXPECT_EQ(datei.GetFehlernummer(), EEXIST) << datei.GetGrund();
            }
        }
        EXPECT_EQ(fs::is_symlink(ziel), c.was == Was::Link);
        EXPECT_EQ(ReadFileBytes(opfer), "opfer");
        if (c.geschrieben) {
            EXPECT_EQ(ReadFileBytes(ziel), "neu");
        }
        if (c.geschrieben && erscheint) {
            EXPECT_EQ(Rechte(ziel), 0604u);
        }
        EXPECT_EQ(Dateinamen(dir.Path()), (std::vector<std::string>{"opfer.txt", "ziel.txt"}));
        fs::remove(ziel);
    }
}

// Another user's file that appears at a new target's name in a sticky folder open to all, while
// root writes: with fs.protected_regular set, the shell's `>` would be refused, and so is the
// rename (the file stays that user's, as it was); with the guard off, root replaces it as it
// replaces any file there, with its owner and rights kept.
TEST_F(AusgabeDateiTest, AnotherUsersFileThatAppearsIsJudgedByTheSystemsGuards)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to own files as another and to set the guard";
    const std::string sticky = dir.File("st");
    fs::create_directory(sticky);
    ::chmod(sticky.c_str(), 01777);
    const std::string ziel = sticky + "/f.messungen";
    for (const bool schutz : {true, false}) {
        SCOPED_TRACE(schutz ? "Schutz an" : "Schutz aus");
        const Systemschalter regulaer("/proc/sys/fs/protected_regular", schutz ? "1" : "0");
        if (!regulaer.Gesetzt()) GTEST_SKIP() << "the guard cannot be set here";
        fs::remove(ziel);
        const auto fuelle = [&] {
            WriteFileBytes(ziel, "fremd");
            ::chmod(ziel.c_str(), 0666);
            ::chown(ziel.c_str(), 65533, 65533);
        };
        CAusgabeDatei datei(ziel);
        ASSERT_TRUE(datei.Oeffne() && datei.Schreibe("neu")) << datei.GetGrund();
        const CEingriff eingriff(Aufruf::Renameat2, 1, 0, fuelle, "f.messungen");
        EXPECT_EQ(datei.Schliesse(), !schutz) << datei.GetGrund();
        EXPECT_TRUE(eingriff.Getroffen());
        if (schutz) {
            EXPECT_EQ(datei.GetFehlernummer(), EACCES) << datei.GetGrund();
        }
        EXPECT_EQ(ReadFileBytes(ziel), schutz ? "fremd" : "neu");
        struct stat st {};
        ASSERT_EQ(::stat(ziel.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65533u);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
        EXPECT_EQ(Dateinamen(sticky), std::vector<std::string>{"f.messungen"});
    }
}

} // namespace
