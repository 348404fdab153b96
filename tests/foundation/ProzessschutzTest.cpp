// The hold on the signals that end a program, for the whole process: a signal that comes while a
// hold is active anywhere waits for the end of the last one, whichever thread it lands in, and then
// removes the announced unfinished files and ends the program. A signal the program was started
// with ignored stays ignored.
#include "foundation/Prozessschutz.h"

#include "tests/Kindprozess.h"
#include "tests/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each case runs in a child that sets itself up as the programs do, with a thread that holds
// nothing back, and tells through a pipe how far it came: 'w' after the signal was sent within a
// hold, 'i' after an inner hold ended, 'a' after a hold ended while another thread still held,
// 't' in that thread just before its hold ends, 'n' after the last hold ended (never: the signal
// ends the program there). The old hold kept the signal from its own thread only: the other
// thread took it and ended the program at once.
TEST(ProzessschutzTest, ASignalWaitsForTheLastHoldOfTheProcess)
{
    enum class Art { Einfach, Verschachtelt, ZweiThreads };
    const struct {
        const char* name;
        Art art;
        int signal;
        const char* erwartet;
    } cases[] = {
        {"one hold, SIGTERM", Art::Einfach, SIGTERM, "w"},
        {"nested holds, SIGINT", Art::Verschachtelt, SIGINT, "wi"},
        {"holds in two threads, SIGHUP", Art::ZweiThreads, SIGHUP, "wat"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int rohr[2];
        ASSERT_EQ(::pipe2(rohr, O_CLOEXEC), 0);
        const int status = SignalImKind([&](CSignalnehmer& nehmer) {
            ::close(rohr[0]);
            const auto melde = [&](char was) { (void)!::write(rohr[1], &was, 1); };
            // An unfinished file, which the end removes.
            const int ordner = ::open(dir.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            {
                const CSignalaufschub aufschub;
                if (MeldeUnfertig(ordner, "unfertig") < 0) ::_exit(1);
                ::close(::openat(ordner, "unfertig", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            }
            switch (c.art) {
            case Art::Einfach: {
                const CSignalaufschub aufschub;
                nehmer.Sende(c.signal);
                melde('w');
                break;
            }
            case Art::Verschachtelt: {
                const CSignalaufschub aussen;
                {
                    const CSignalaufschub innen;
                    nehmer.Sende(c.signal);
                    melde('w');
                }
                melde('i');
                break;
            }
            case Art::ZweiThreads: {
                std::atomic<int> schritt{0};
                std::thread anderer([&] {
                    const CSignalaufschub aufschub;
                    schritt = 1;
                    while (schritt != 2) ::usleep(1000);
                    melde('t');
                });
                {
                    const CSignalaufschub aufschub;
                    while (schritt != 1) ::usleep(1000);
                    nehmer.Sende(c.signal);
                    melde('w');
                }
                melde('a');
                schritt = 2;
                anderer.join();
                break;
            }
            }
            melde('n');
        });
        ::close(rohr[1]);
        std::string gemeldet;
        char b = 0;
        while (::read(rohr[0], &b, 1) == 1) gemeldet += b;
        ::close(rohr[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_EQ(gemeldet, c.erwartet);
        EXPECT_EQ(Dateinamen(dir.Path()), std::vector<std::string>{}) << "the unfinished file is removed";
    }
}

// A signal ignored when the program started (nohup, a background job of a shell without job
// control) stays ignored: it ends the program neither outside a hold nor at a hold's end, and
// removes no unfinished file.
TEST(ProzessschutzTest, ASignalIgnoredAtTheStartStaysIgnored)
{
    TempDir dir;
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(signal);
        const std::string antwort = ImKind([&]() -> std::string {
            std::signal(signal, SIG_IGN);
            SchuetzeProzess();
            const int ordner = ::open(dir.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            {
                const CSignalaufschub aufschub;
                MeldeUnfertig(ordner, "unfertig");
                ::close(::openat(ordner, "unfertig", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
            }
            ::kill(::getpid(), signal);
            {
                const CSignalaufschub aufschub;
                ::kill(::getpid(), signal);
            }
            struct sigaction jetzt {};
            ::sigaction(signal, nullptr, &jetzt);
            return jetzt.sa_handler == SIG_IGN ? "" : "no longer ignored";
        });
        EXPECT_EQ(antwort, "");
        EXPECT_EQ(Dateinamen(dir.Path()), std::vector<std::string>{"unfertig"});
        fs::remove(dir.File("unfertig"));
    }
}

} // namespace
