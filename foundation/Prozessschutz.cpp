#include "foundation/Prozessschutz.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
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
std::array<UNFERTIG, 64> g_unfertig;

// The signals whose default action ends the program and that come from outside it.
sigset_t EndendeSignale()
{
    sigset_t menge;
    sigemptyset(&menge);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO})
        sigaddset(&menge, signal);
#ifdef SIGPWR
    sigaddset(&menge, SIGPWR);
#endif
#ifdef SIGSTKFLT
    sigaddset(&menge, SIGSTKFLT);
#endif
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&menge, signal);
    return menge;
}

void Beende(int signal)
{
    for (UNFERTIG& u : g_unfertig)
        if (u.zustand.load(std::memory_order_acquire) == Gueltig) ::unlinkat(u.ordner, u.name, 0);
    // The signal stays blocked until the handler returns, and then ends the program as usual.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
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
    const sigset_t endende = EndendeSignale();
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&endende, signal) != 1) continue;
        struct sigaction alt {};
        // Only where the default stands: one the caller chose to ignore (nohup) stays ignored, and
        // a handler someone set up before (a sanitizer) stays too.
        if (::sigaction(signal, nullptr, &alt) != 0 || (alt.sa_flags & SA_SIGINFO) != 0 || alt.sa_handler != SIG_DFL)
            continue;
        struct sigaction neu {};
        neu.sa_handler = Beende;
        // Two signals at once clean up one after the other.
        neu.sa_mask = endende;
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

CSignalaufschub::CSignalaufschub()
{
    const sigset_t endende = EndendeSignale();
    ::pthread_sigmask(SIG_BLOCK, &endende, &m_vorher);
}

CSignalaufschub::~CSignalaufschub()
{
    ::pthread_sigmask(SIG_SETMASK, &m_vorher, nullptr);
}
