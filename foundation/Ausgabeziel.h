// Where an output goes, found by the kernel's own walk, so that the system's guards on links
// (a link planted in a sticky folder) and mounts apply as they do to any other program; what was
// reached is judged on the open descriptor, never on a name looked up again:
// - an entry of this process's own descriptor folder (/dev/stdout, /dev//stdout, /dev/fd/3,
//   /proc/self/fd/3, a link to one of them, ...) is that descriptor, written to as a stream;
// - a pipe, socket or device is a stream to what was opened;
// - a folder is refused, and so is a file that must never be written (the project being read);
// - a regular file, or a name that is free, is in a folder held open from now on, by the name
//   the walk ended on (a link's own name is not replaced, the file it leads to is).
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

// An owned descriptor.
class CDeskriptor {
public:
    CDeskriptor() = default;
    explicit CDeskriptor(int fd) : m_fd(fd) {}
    ~CDeskriptor() { Schliesse(); }
    CDeskriptor(CDeskriptor&& anderer) noexcept : m_fd(std::exchange(anderer.m_fd, -1)) {}
    CDeskriptor& operator=(CDeskriptor&& anderer) noexcept;
    CDeskriptor(const CDeskriptor&) = delete;
    CDeskriptor& operator=(const CDeskriptor&) = delete;

    int Get() const { return m_fd; }
    bool Gueltig() const { return m_fd >= 0; }
    int Gib() { return std::exchange(m_fd, -1); }
    // Closes it; the system's answer, 0 or an error number.
    int Schliesse();

private:
    int m_fd = -1;
};

enum class Ausgabefehler {
    Keiner,
    Projektdatei,     // the target is a file that must not be written
    Ordner,           // the target is a folder
    Unvollstaendig,   // everything was written, yet the content lacks its closing mark
    System,           // the system refused (errno in nummer)
    Zwischenspeicher, // the private file in the temporary folder could not be made (errno in nummer)
};

struct AUSGABEFEHLER {
    Ausgabefehler art = Ausgabefehler::Keiner;
    int nummer = 0;
    bool keinInode = false; // ENOSPC where the file system has no free inode left
    std::string ordner;     // the temporary folder, for Zwischenspeicher

    // Keeps the first failure only; always false, so that `return fehler.Setze(...)` reads as a failure.
    bool Setze(Ausgabefehler a, int n = 0);
    bool System(int n) { return Setze(Ausgabefehler::System, n); }
    bool Gesetzt() const { return art != Ausgabefehler::Keiner; }
};

// The name by which the system opens descriptor `fd` anew, also one opened with O_PATH.
std::string FdPfad(int fd);

using GESCHUETZT = std::vector<std::pair<dev_t, ino_t>>;
bool IstGeschuetzt(const GESCHUETZT& geschuetzt, const struct stat& st);

struct AUSGABEZIEL {
    enum class Art { Keine, Strom, Datei, Neu };
    Art art = Art::Keine;
    CDeskriptor fd;     // Strom: what is written to; Datei: the file itself (O_PATH)
    CDeskriptor ordner; // Datei, Neu: the folder the name stands in
    std::string name;   // Datei, Neu: the name the walk ended on
    struct stat st {};  // Strom, Datei: what was reached
};

// Finds the target of `pfad`; false with the reason (nothing was written or made).
bool FindeAusgabeziel(const std::string& pfad, const GESCHUETZT& geschuetzt, AUSGABEZIEL& ziel, AUSGABEFEHLER& fehler);
