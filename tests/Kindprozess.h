// What a test must not do to its own process: become another user for good, or have system calls
// fail. Each runs in a child process, which reports back what went other than expected.
#pragma once

#include "foundation/Prozessschutz.h"

#include "tests/TestFiles.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <initializer_list>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Runs `tun` in a child process; its answer comes back: empty when all went as expected, else
// what did not. A child that ends otherwise is reported too.
inline std::string ImKind(const std::function<std::string()>& tun)
{
    int rohr[2];
    if (::pipe2(rohr, O_CLOEXEC) != 0) return "keine Pipe";
    const pid_t kind = ::fork();
    if (kind < 0) return "kein Kindprozess";
    if (kind == 0) {
        ::close(rohr[0]);
        const std::string antwort = tun();
        (void)!::write(rohr[1], antwort.data(), antwort.size());
        ::_exit(0);
    }
    ::close(rohr[1]);
    std::string antwort;
    char stueck[4096];
    for (ssize_t n; (n = ::read(rohr[0], stueck, sizeof stueck)) > 0;) antwort.append(stueck, static_cast<std::size_t>(n));
    ::close(rohr[0]);
    int status = 0;
    ::waitpid(kind, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) antwort += " (Kindprozess endete mit Status " + std::to_string(status) + ")";
    return antwort;
}

// Becomes user `uid` with group `gid` and no other groups, for good: in a child only, as root.
inline bool WerdeNutzer(uid_t uid, gid_t gid)
{
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0) return false;
    // Changing the user makes the process undumpable, which would hide /proc/self/fd from it.
    ::prctl(PR_SET_DUMPABLE, 1);
    return true;
}

// From now on the system calls `nummern` fail with `fehler`, whatever they are asked: in a child
// only. False where no filter can be set here.
inline bool VerweigereSystemaufrufe(const std::vector<long>& nummern, int fehler)
{
#if defined(__x86_64__)
    constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
    (void)nummern;
    (void)fehler;
    return false;
#endif
#if defined(__x86_64__) || defined(__aarch64__)
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (long nummer : nummern) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(nummer), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(fehler) & SECCOMP_RET_DATA)));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog programm{static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programm) == 0;
#endif
}

// A second thread that holds back no signal, as the window's and kuvrender's other threads: a
// signal sent to the process while the writing thread holds it back lands there. Sende sends one
// to the whole process, as `kill` does, and returns once a handler has run for it in that thread
// (at most after 10 s, where none does: the handler ended the program, or the signal was held
// back in every thread). In a child only: the thread runs until the process ends.
class CSignalnehmer {
public:
    CSignalnehmer()
    {
        std::thread([this] {
            m_thread.store(::gettid());
            for (;;) {
                ::pause();
                m_genommen.fetch_add(1);
            }
        }).detach();
        // Until it sleeps in pause(): a handler run before would not wake it.
        for (int i = 0; i < 10000 && !Schlaeft(); ++i) ::usleep(1000);
    }
    void Sende(int signal)
    {
        const int vorher = m_genommen.load();
        ::kill(::getpid(), signal);
        for (int i = 0; i < 10000 && m_genommen.load() == vorher; ++i) ::usleep(1000);
    }

private:
    bool Schlaeft() const
    {
        const pid_t thread = m_thread.load();
        if (thread == 0) return false;
        const std::string stat = ReadFileBytes("/proc/self/task/" + std::to_string(thread) + "/stat");
        const std::size_t name = stat.rfind(')');
        return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'S';
    }

    std::atomic<pid_t> m_thread{0};
    std::atomic<int> m_genommen{0};
};

// Runs `tun` in a child that sets itself up as the programs do (SchuetzeProzess), leaves no core
// file and has a CSignalnehmer; the child's wait status, -1 where no child could be made. A child
// that comes back from `tun` ends with status 0.
inline int SignalImKind(const std::function<void(CSignalnehmer&)>& tun)
{
    const pid_t kind = ::fork();
    if (kind < 0) return -1;
    if (kind == 0) {
        const rlimit keinKern{0, 0};
        ::setrlimit(RLIMIT_CORE, &keinKern);
        SchuetzeProzess();
        CSignalnehmer nehmer;
        tun(nehmer);
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(kind, &status, 0) == kind ? status : -1;
}

// A file system mounted on the folder or file `ziel` while it lives (root only), and taken off
// again on every path, also where an assertion ends the test before its last line.
class Einhaengung {
public:
    Einhaengung(std::string ziel, const char* quelle, const char* typ, unsigned long flags, const char* optionen)
        : m_ziel(std::move(ziel))
    {
        m_gelungen = ::geteuid() == 0 && ::mount(quelle, m_ziel.c_str(), typ, flags, optionen) == 0;
    }
    ~Einhaengung()
    {
        if (m_gelungen) ::umount(m_ziel.c_str());
    }
    Einhaengung(const Einhaengung&) = delete;
    Einhaengung& operator=(const Einhaengung&) = delete;

    bool Gelungen() const { return m_gelungen; }

private:
    std::string m_ziel;
    bool m_gelungen = false;
};

// A machine-wide switch under /proc/sys set to `wert` while it lives, and put back on every path.
class Systemschalter {
public:
    Systemschalter(std::string pfad, const std::string& wert) : m_pfad(std::move(pfad)), m_vorher(ReadFileBytes(m_pfad))
    {
        if (m_vorher.empty() || ::geteuid() != 0) return;
        WriteFileBytes(m_pfad, wert);
        m_gesetzt = ReadFileBytes(m_pfad).rfind(wert, 0) == 0;
    }
    ~Systemschalter()
    {
        if (!m_vorher.empty() && ::geteuid() == 0) WriteFileBytes(m_pfad, m_vorher);
    }
    Systemschalter(const Systemschalter&) = delete;
    Systemschalter& operator=(const Systemschalter&) = delete;

    bool Gesetzt() const { return m_gesetzt; }

private:
    std::string m_pfad;
    std::string m_vorher;
    bool m_gesetzt = false;
};
