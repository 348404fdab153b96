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

// The holds active anywhere in the process (the low bits) and the ending signal that came
// meanwhile (above them), in one word: a signal that comes just as the last hold ends is taken
// either by the handler or by that end, never by both and never by neither.
std::atomic<unsigned> g_aufschub{0};
constexpr unsigned kHalte = 0xFFFF;
constexpr int kSignalStelle = 16;

// Removes every announced unfinished file and ends the program as `signal` would have.
void Ende(int signal)
{
    for (UNFERTIG& u : g_unfertig)
        if (u.zustand.load(std::memory_order_acquire) == Gueltig) ::unlinkat(u.ordner, u.name, 0);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    // Blocked in the handler and in a hold of this thread: it ends the program as soon as it is
    // let through.
    ::raise(signal);
    sigset_t nur;
    sigemptyset(&nur);
    sigaddset(&nur, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &nur, nullptr);
}

void Beende(int signal)
{
    unsigned wort = g_aufschub.load();
    while ((wort & kHalte) != 0) {
        // A hold is active: the signal is noted for the end of the last one. One noted is enough,
        // the program ends with it.
        if ((wort >> kSignalStelle) != 0) return;
        if (g_aufschub.compare_exchange_weak(wort, wort | (static_cast<unsigned>(signal) << kSignalStelle))) return;
    }
    Ende(signal);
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
        // Two signals at once clean up one after the other. A signal held while another thread
        // writes must not cut the calls of the thread it lands in.
        neu.sa_mask = endende;
        neu.sa_flags = SA_RESTART;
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
    g_aufschub.fetch_add(1);
    // Also kept from this thread, so that a program without the handler (or a signal with
    // someone else's) is held at least here, and the writing thread's calls are never cut.
    const sigset_t endende = EndendeSignale();
    ::pthread_sigmask(SIG_BLOCK, &endende, &m_vorher);
}

CSignalaufschub::~CSignalaufschub()
{
    unsigned wort = g_aufschub.load();
    while (!g_aufschub.compare_exchange_weak(wort, (wort & kHalte) == 1 ? 0 : wort - 1)) {}
    const int signal = static_cast<int>(wort >> kSignalStelle);
    if ((wort & kHalte) == 1 && signal != 0) Ende(signal);
    // One that came to this thread alone meanwhile is delivered here, and held by another hold
    // that is still active, or ends the program.
    ::pthread_sigmask(SIG_SETMASK, &m_vorher, nullptr);
}
