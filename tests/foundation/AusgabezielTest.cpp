// The walk to an output's target: what each kind of path reaches, and by which name in which
// folder a file is replaced.
#include "foundation/Ausgabeziel.h"

#include "tests/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string OrdnerVon(const AUSGABEZIEL& ziel)
{
    return fs::read_symlink("/proc/self/fd/" + std::to_string(ziel.ordner.Get())).string();
}

TEST(Ausgabeziel, WhatEachPathReaches)
{
    TempDir dir;
    const std::string d = fs::canonical(dir.Path()).string();
    fs::create_directory(d + "/unter");
    WriteFileBytes(d + "/datei.pdf", "alt");
    WriteFileBytes(d + "/unter/tief.pdf", "alt");
    fs::create_symlink("unter/tief.pdf", d + "/link.pdf");
    fs::create_symlink("link.pdf", d + "/link2.pdf");
    fs::create_symlink("unter/neu.pdf", d + "/leer.pdf");
    fs::create_symlink("schleife", d + "/schleife");
    fs::create_symlink("/dev/stdout", d + "/aus.lnk");
    ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0600), 0);
    const int fd = ::open((d + "/log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    using Art = AUSGABEZIEL::Art;
    const struct {
        std::string pfad;
        Art art;              // Keine: refused
        std::string ordner;   // Datei, Neu: the folder the name is in
        std::string name;
        Ausgabefehler fehler; // Keine: what refused it
        int nummer;
    } cases[] = {
        {d + "/datei.pdf", Art::Datei, d, "datei.pdf", Ausgabefehler::Keiner, 0},
        {d + "//./datei.pdf", Art::Datei, d, "datei.pdf", Ausgabefehler::Keiner, 0},
        {d + "/neu.pdf", Art::Neu, d, "neu.pdf", Ausgabefehler::Keiner, 0},
        {d + "/link2.pdf", Art::Datei, d + "/unter", "tief.pdf", Ausgabefehler::Keiner, 0},
        {d + "/leer.pdf", Art::Neu, d + "/unter", "neu.pdf", Ausgabefehler::Keiner, 0},
        {"/dev/null", Art::Strom, "", "", Ausgabefehler::Keiner, 0},
        {"/dev/fd/" + std::to_string(fd), Art::Strom, "", "", Ausgabefehler::Keiner, 0},
        {"/proc/self/fd/./" + std::to_string(fd), Art::Strom, "", "", Ausgabefehler::Keiner, 0},
        {d + "/aus.lnk", Art::Strom, "", "", Ausgabefehler::Keiner, 0},
        {d, Art::Keine, "", "", Ausgabefehler::Ordner, EISDIR},
        {d + "/unter/", Art::Keine, "", "", Ausgabefehler::Ordner, EISDIR},
        {d + "/datei.pdf/", Art::Keine, "", "", Ausgabefehler::System, ENOTDIR},
        {d + "/fehlt/neu.pdf", Art::Keine, "", "", Ausgabefehler::System, ENOENT},
        {d + "/datei.pdf/neu.pdf", Art::Keine, "", "", Ausgabefehler::System, ENOTDIR},
        {d + "/schleife", Art::Keine, "", "", Ausgabefehler::System, ELOOP},
        {d + "/fifo", Art::Keine, "", "", Ausgabefehler::System, ENXIO},
        {"/dev/fd/999", Art::Keine, "", "", Ausgabefehler::System, EBADF},
        {"", Art::Keine, "", "", Ausgabefehler::System, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pfad);
        AUSGABEZIEL ziel;
        AUSGABEFEHLER fehler;
        const bool gefunden = FindeAusgabeziel(c.pfad, {}, ziel, fehler);
        EXPECT_EQ(gefunden, c.art != Art::Keine);
        EXPECT_EQ(ziel.art, c.art);
        EXPECT_EQ(fehler.art, c.fehler);
        EXPECT_EQ(fehler.nummer, c.nummer);
        if (c.art == Art::Datei || c.art == Art::Neu) {
            EXPECT_EQ(OrdnerVon(ziel), c.ordner);
            EXPECT_EQ(ziel.name, c.name);
        }
    }

    // The protected file is refused by every way that reaches it.
    struct stat st {};
    ASSERT_EQ(::stat((d + "/unter/tief.pdf").c_str(), &st), 0);
    const GESCHUETZT geschuetzt{{st.st_dev, st.st_ino}};
    const int lesen = ::open((d + "/unter/tief.pdf").c_str(), O_RDONLY | O_CLOEXEC);
    for (const std::string& pfad : {d + "/unter/tief.pdf", d + "/link2.pdf", "/dev/fd/" + std::to_string(lesen)}) {
        AUSGABEZIEL ziel;
        AUSGABEFEHLER fehler;
        EXPECT_FALSE(FindeAusgabeziel(pfad, geschuetzt, ziel, fehler)) << pfad;
        EXPECT_EQ(fehler.art, Ausgabefehler::Projektdatei) << pfad;
    }
    ::close(lesen);
    ::close(fd);
}

// A link whose text names another file than the one the system reached by it is refused: another
// process's descriptor of a deleted file, beside whose old name a file of the name the text now
// gives stands, never leads to that file.
TEST(Ausgabeziel, ALinkLeadsOnlyWhereTheSystemWent)
{
    TempDir dir;
    const std::string d = fs::canonical(dir.Path()).string();
    WriteFileBytes(d + "/x.pdf", "alt");
    int bereit[2];
    ASSERT_EQ(::pipe2(bereit, O_CLOEXEC), 0);
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        const int fd = ::open((d + "/x.pdf").c_str(), O_WRONLY);
        const std::string nummer = std::to_string(fd);
        (void)!::write(bereit[1], nummer.data(), nummer.size());
        ::close(bereit[1]);
        for (;;) ::pause();
    }
    ::close(bereit[1]);
    std::string nummer(16, '\0');
    nummer.resize(static_cast<std::size_t>(std::max<ssize_t>(::read(bereit[0], nummer.data(), nummer.size()), 0)));
    ::close(bereit[0]);
    fs::remove(d + "/x.pdf");
    WriteFileBytes(d + "/x.pdf (deleted)", "daneben");
    const std::string link = "/proc/" + std::to_string(kind) + "/fd/" + nummer;
    ASSERT_EQ(fs::read_symlink(link).string(), d + "/x.pdf (deleted)");
    AUSGABEZIEL ziel;
    AUSGABEFEHLER fehler;
    EXPECT_FALSE(FindeAusgabeziel(link, {}, ziel, fehler));
    EXPECT_EQ(fehler.nummer, ENOENT);
    ::kill(kind, SIGKILL);
    ::waitpid(kind, nullptr, 0);
    EXPECT_EQ(ReadFileBytes(d + "/x.pdf (deleted)"), "daneben");
}

} // namespace
