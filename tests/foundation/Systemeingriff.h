// The foundation tests stand in for the system calls by which the writer and the record file put
// bytes on the disk and names in a folder, so that a test can make one particular call fail, or
// act (a signal, a file put in the way) just before it is made: the faults that a real disk, a
// real signal or another process bring only now and then, made at the exact call every time.
#pragma once

#include <functional>
#include <string>

enum class Aufruf {
    Openat,
    Write,
    Pwrite,
    Fsync,
    Fdatasync,
    Syncfs,
    Ftruncate,
    Fallocate,
    Renameat,
    Renameat2,
    Unlinkat,
    Linkat,
};

// A signal sent at the `wann`-th call of `aufruf`, as a case of a table.
struct SIGNAL_BEI_AUFRUF {
    const char* name;
    int signal;
    Aufruf aufruf;
    int wann;
};

// Armed while it lives: the `wann`-th call of `aufruf` from now on (1 is the next) first runs
// `vorher` and then fails with `fehler`, or is made as usual where `fehler` is 0. Where `name` is
// given, only calls on that name count (a call that takes a name in a folder: openat, renameat
// and renameat2 by either name, unlinkat, linkat by either name); the others count every call.
// One of a kind at a time.
class CEingriff {
public:
    CEingriff(Aufruf aufruf, int wann, int fehler, std::function<void()> vorher = {}, std::string name = {});
    ~CEingriff();
    CEingriff(const CEingriff&) = delete;
    CEingriff& operator=(const CEingriff&) = delete;

    // How many calls of the kind (on the name) came while armed, and whether the `wann`-th came.
    int Aufrufe() const;
    bool Getroffen() const { return Aufrufe() >= m_wann; }

private:
    Aufruf m_aufruf;
    int m_wann;
};
