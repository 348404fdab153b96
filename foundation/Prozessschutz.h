// What every program of the reader sets up first, before anything opens a file, so that no output
// ends without order:
// - descriptors 0, 1 and 2 are held (on /dev/null where one was closed), so that no file the
//   program opens later becomes its standard output by chance; a write to one that was closed is
//   refused as such (WarGeschlossen);
// - SIGPIPE and SIGXFSZ are ignored: a reader that goes away and a file-size limit make the write
//   fail, and the failure is reported like any other;
// - every other signal that ends a program from outside (SIGTERM, SIGINT, SIGHUP, SIGQUIT,
//   SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, the real-time signals, ...) first removes every unfinished
//   output file the program has announced (MeldeUnfertig), then ends the program as the signal
//   would have; while a hold is active (CSignalaufschub) it waits for the end of the last one. A
//   signal ignored when the program started (nohup) stays ignored. The signals of a
//   program's own failure (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS) are left
//   alone: after them nothing the program holds can be trusted.
#pragma once

#include <string>

#include <signal.h>

void SchuetzeProzess();

// True when descriptor 0, 1 or 2 was closed when the program started (it is held on /dev/null).
bool WarGeschlossen(int fd);

// Announces a file that is about to be made and must go when the program is ended by a signal:
// the name in the folder `ordner` (which stays open until VergissUnfertig). Announced and made
// within one CSignalaufschub, so that no moment is left in which the file stands unannounced. -1
// when none can be kept (the table holds 64): the file must then not be made.
int MeldeUnfertig(int ordner, const std::string& name);
void VergissUnfertig(int platz);

// Holds back, while it lives, every signal that ends the program from outside (the set above),
// for the whole process: in whichever thread such a signal lands, the handler notes it and
// returns, and the end of the last hold active in the process removes the announced unfinished
// files and ends the program with it. So a file written in place is either complete or as it was,
// and a file is never made without being announced. Holds nest and may be active in several
// threads at once. The signals are also blocked in the holding thread; where SchuetzeProzess set
// no handler, that is all that holds them.
class CSignalaufschub {
public:
    CSignalaufschub();
    ~CSignalaufschub();
    CSignalaufschub(const CSignalaufschub&) = delete;
    CSignalaufschub& operator=(const CSignalaufschub&) = delete;

private:
    sigset_t m_vorher;
};
