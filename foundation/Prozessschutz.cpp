#include "foundation/Prozessschutz.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::array<bool, 3> g_geschlossen{};

// A fixed table, so that the signal handler reads it without allocating or locking.
enum Zustand : int { Frei = 0, Belegt = 1, Gueltig = 2 };
struct UNFERTIG {
    std::atomic<int> zustand{Frei};
    int ordner = -1;
    char name[NAME_MAX + 1] = {};
};
std::array<UNFERTIG, 32> g_unfertig;

void Beende(int signal)
{
    for (UNFERTIG& u : g_unfertig)
        if (u.zustand.load(std::memory_order_acquire) == Gueltig) ::unlinkat(u.ordner, u.name, 0);
    // The signal stays blocked until the handler returns, and then ends the program as usual.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void SchuetzeProzess()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        g_geschlossen[static_cast<std::size_t>(fd)] = true;
        // The lowest free number is taken, which is this one: the lower ones are open by now.
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction alt {};
        ::sigaction(signal, nullptr, &alt);
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (alt.sa_handler == SIG_IGN) continue;
        struct sigaction neu {};
        neu.sa_handler = Beende;
        sigemptyset(&neu.sa_mask);
        ::sigaction(signal, &neu, nullptr);
    }
}

bool WarGeschlossen(int fd)
{
    return fd >= 0 && fd <= 2 && g_geschlossen[static_cast<std::size_t>(fd)];
}

int MeldeUnfertig(int ordner, const std::string& name)
{
    if (ordner < 0 || name.size() > NAME_MAX) return -1;
    for (std::size_t i = 0; i < g_unfertig.size(); ++i) {
        int frei = Frei;
        if (!g_unfertig[i].zustand.compare_exchange_strong(frei, Belegt)) continue;
        g_unfertig[i].ordner = ordner;
        std::memcpy(g_unfertig[i].name, name.c_str(), name.size() + 1);
        g_unfertig[i].zustand.store(Gueltig, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

void VergissUnfertig(int platz)
{
    if (platz >= 0 && static_cast<std::size_t>(platz) < g_unfertig.size())
        g_unfertig[static_cast<std::size_t>(platz)].zustand.store(Frei, std::memory_order_release);
}

bool StandardkanaeleSchonen(const std::string& pfad, const std::string& programm)
{
    struct stat projekt {};
    if (pfad.empty() || ::stat(pfad.c_str(), &projekt) != 0) return true;
    const auto istProjekt = [&](int fd) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 && st.st_dev == projekt.st_dev && st.st_ino == projekt.st_ino;
    };
    const bool ausgabe = istProjekt(1);
    const bool fehler = istProjekt(2);
    if (!ausgabe && !fehler) return true;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        if (ausgabe) ::dup2(null, 1);
        if (fehler) ::dup2(null, 2);
        ::close(null);
    }
    const std::string kanal = ausgabe && fehler ? "Die Standardausgabe und die Standardfehlerausgabe sind"
                              : ausgabe         ? "Die Standardausgabe ist"
                                                : "Die Standardfehlerausgabe ist";
    const std::string meldung = programm + ": " + kanal + " die Projektdatei, die gelesen wird; sie wird nicht beschrieben: " + pfad + "\n";
    // Where standard error is the project, only the terminal is left to say it on.
    const int ziel = fehler ? ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC) : 2;
    if (ziel >= 0) {
        (void)!::write(ziel, meldung.data(), meldung.size());
        if (ziel != 2) ::close(ziel);
    }
    return false;
}
