/*
 * Lets tests make chosen file system calls misbehave: each wrapper asks Greift whether its call is
 * armed and otherwise forwards to the next definition of the same symbol, found with dlsym. A
 * CEingriff arms one kind of call for its lifetime, with the number of the matching call to act
 * on, an optional errno value, an optional callback and an optional path filter. All entries live
 * in one array, one slot per Aufruf, guarded by one mutex, while g_scharf counts armed entries for
 * a lock-free early exit.
 */
#include "tests/foundation/Systemeingriff.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/types.h>
#include <unistd.h>

namespace {

// One slot for each Aufruf value from 0 up to Linkat.
constexpr std::size_t kArten = static_cast<std::size_t>(Aufruf::Linkat) + 1;

// wann is 1-based against aufrufe: with wann 2 the first matching call passes, the second runs
// vorher and fails, and the third and later pass again. A fehler of 0 only runs vorher.
struct SEINGRIFF {
    bool scharf = false;
    int wann = 0;
    int fehler = 0;
    int aufrufe = 0;
    std::function<void()> vorher;
    std::string name;
};

// Whether any call is armed: read without the lock, so that a call made from a signal handler
// (the writer's cleanup unlinks) never waits for a lock its own thread may hold.
std::atomic<int> g_scharf{0};

// Function-local statics are built on first use, so a wrapped call that arrives before the tests
// set anything up still finds an initialised lock and table.
std::mutex& Sperre()
{
    static std::mutex sperre;
    return sperre;
}

std::array<SEINGRIFF, kArten>& Eingriffe()
{
    static std::array<SEINGRIFF, kArten> eingriffe;
    return eingriffe;
}

// Whether this call is the one armed; then `vorher` has run and the call fails where `fehler` is
// set (-1 with errno). Called from any thread; `vorher` runs outside the lock, so that it may
// make calls of its own.
bool Greift(Aufruf aufruf, const char* name1, const char* name2, int& ergebnis)
{
    // Nothing armed anywhere: skip the lock and the table entirely.
    if (g_scharf.load() == 0) return false;
    std::function<void()> vorher;
    int fehler = 0;
    {
        const std::lock_guard sperre(Sperre());
        SEINGRIFF& e = Eingriffe()[static_cast<std::size_t>(aufruf)];
        if (!e.scharf) return false;
        const auto passt = [&](const char* n) { return n != nullptr && e.name == n; };
        // An empty name matches every call of this kind. Otherwise one of the path arguments must
        // equal it exactly, so a named entry never matches write, fsync and the other calls that
        // pass nullptr twice.
        if (!e.name.empty() && !passt(name1) && !passt(name2)) return false;
        // Only calls that pass the name filter are counted.
        if (++e.aufrufe != e.wann) return false;
        vorher = e.vorher;
        fehler = e.fehler;
    }
    if (vorher) vorher();
    if (fehler == 0) return false;
    errno = fehler;
    ergebnis = -1;
    return true;
}

// RTLD_NEXT skips this program's definition and returns the next one in lookup order, normally the
// C library's.
template <typename Funktion>
Funktion* Echt(const char* name)
{
    return reinterpret_cast<Funktion*>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// Arming a kind of call replaces any earlier entry for it and restarts its count at 0.
CEingriff::CEingriff(Aufruf aufruf, int wann, int fehler, std::function<void()> vorher, std::string name)
    : m_aufruf(aufruf), m_wann(wann)
{
    const std::lock_guard sperre(Sperre());
    Eingriffe()[static_cast<std::size_t>(aufruf)] = SEINGRIFF{true, wann, fehler, 0, std::move(vorher), std::move(name)};
    ++g_scharf;
}

// Clears the whole slot for this kind of call and lowers the armed count.
CEingriff::~CEingriff()
{
    const std::lock_guard sperre(Sperre());
    Eingriffe()[static_cast<std::size_t>(m_aufruf)] = SEINGRIFF{};
    --g_scharf;
}

// Counts every matching call since arming, including those after the one at wann.
int CEingriff::Aufrufe() const
{
    const std::lock_guard sperre(Sperre());
    return Eingriffe()[static_cast<std::size_t>(m_aufruf)].aufrufe;
}

// The stand-ins: the test program's own definitions come before the C library's for every call
// the program makes.
extern "C" {

int openat(int ordner, const char* name, int flags, ...)
{
    mode_t modus = 0;
    // The mode argument exists only with O_CREAT or O_TMPFILE, so va_arg is read just then; other
    // calls forward 0.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        modus = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    int ergebnis = 0;
    if (Greift(Aufruf::Openat, name, nullptr, ergebnis)) return ergebnis;
    // Looked up once, on the first call; the language makes that initialisation thread-safe.
    static auto* const echt = Echt<int(int, const char*, int, ...)>("openat");
    return echt(ordner, name, flags, modus);
}

ssize_t write(int fd, const void* daten, size_t laenge)
{
    int ergebnis = 0;
    if (Greift(Aufruf::Write, nullptr, nullptr, ergebnis)) return ergebnis;
    static auto* const echt = Echt<ssize_t(int, const void*, size_t)>("write");
    return echt(fd, daten, laenge);
}

ssize_t pwrite(int fd, const void* daten, size_t laenge, off_t wo)
{
    int ergebnis = 0;
    if (Greift(Aufruf::Pwrite, nullptr, nullptr, ergebnis)) return ergebnis;
    static auto* const echt = Echt<ssize_t(int, const void*, size_t, off_t)>("pwrite");
    return echt(fd, daten, laenge, wo);
}

int fsync(int fd)
{
    int ergebnis = 0;
    if (Greift(Aufruf::Fsync, nullptr, nullptr, ergebnis)) return ergebnis;
    static auto* const echt = Echt<int(int)>("fsync");
    return echt(fd);
}

int fdatasync(int fd)
{
    int ergebnis = 0;
    if (Greift(Aufruf::Fdatasync, nullptr, nullptr, ergebnis)) return ergebnis;
    static auto* const echt = Echt<int(int)>("fdatasync");
    return echt(fd);
}

int syncfs(int fd)
{
    int ergebnis = 0;
    if (Greift(Aufruf::Syncfs, nullptr, nullptr, ergebnis)) return ergebnis;
    static auto* const echt = Echt<int(int)>("syncfs");
    return echt(fd);
}

int ftruncate(int fd, off_t laenge)
{
    int ergebnis = 0;
    if (Greift(Aufruf::Ftruncate, nullptr, nullptr, ergebnis)) return ergebnis;
    static auto* const echt = Echt<int(int, off_t)>("ftruncate");
    return echt(fd, laenge);
}

int fallocate(int fd, int modus, off_t wo, off_t laenge)
{
    int ergebnis = 0;
    if (Greift(Aufruf::Fallocate, nullptr, nullptr, ergebnis)) return ergebnis;
    static auto* const echt = Echt<int(int, int, off_t, off_t)>("fallocate");
    return echt(fd, modus, wo, laenge);
}

int renameat(int altOrdner, const char* alt, int neuOrdner, const char* neu)
{
    int ergebnis = 0;
    // Either the old or the new path may match the filter.
    if (Greift(Aufruf::Renameat, alt, neu, ergebnis)) return ergebnis;
    static auto* const echt = Echt<int(int, const char*, int, const char*)>("renameat");
    return echt(altOrdner, alt, neuOrdner, neu);
}

int renameat2(int altOrdner, const char* alt, int neuOrdner, const char* neu, unsigned int flags)
{
    int ergebnis = 0;
    if (Greift(Aufruf::Renameat2, alt, neu, ergebnis)) return ergebnis;
    static auto* const echt = Echt<int(int, const char*, int, const char*, unsigned int)>("renameat2");
    return echt(altOrdner, alt, neuOrdner, neu, flags);
}

int unlinkat(int ordner, const char* name, int flags)
{
    int ergebnis = 0;
    if (Greift(Aufruf::Unlinkat, name, nullptr, ergebnis)) return ergebnis;
    static auto* const echt = Echt<int(int, const char*, int)>("unlinkat");
    return echt(ordner, name, flags);
}

int linkat(int altOrdner, const char* alt, int neuOrdner, const char* neu, int flags)
{
    int ergebnis = 0;
    if (Greift(Aufruf::Linkat, alt, neu, ergebnis)) return ergebnis;
    static auto* const echt = Echt<int(int, const char*, int, const char*, int)>("linkat");
    return echt(altOrdner, alt, neuOrdner, neu, flags);
}

} // extern "C"
