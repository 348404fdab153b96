// Plain reading and writing of descriptors and whole files, shared by the record file, the writer,
// the bitmap code and the tools: every loop here goes on over short counts and interrupted calls,
// a file that is read must be a regular one, and a failure keeps the system's error number. Also
// how two looks are known to have reached one file, and the system's error numbers in German.
#pragma once

#include <cstddef>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

// Why a file could not be read: the system's error number of the open or read that failed, or,
// for a file that opens but is no regular one, what it is (a folder counts as EISDIR, the error
// reading it gives). Empty when nothing failed.
struct LESEFEHLER {
    int nummer = 0; // errno
    mode_t art = 0; // S_IFIFO, S_IFCHR, S_IFBLK or S_IFSOCK
    explicit operator bool() const { return nummer != 0 || art != 0; }
};
// The reason as a short German text, as the tools name it after the file.
std::string LesefehlerText(const LESEFEHLER& fehler);

// A system error number as a short German text, whatever the process locale.
std::string Systemtext(int nummer);

// Whether two looks (stat, fstat) reached one and the same file.
bool GleicheDatei(const struct stat& a, const struct stat& b);

// Opens a file for reading: only a regular file, and without waiting for a FIFO's writer; -1 for
// anything else (a FIFO, a device, a folder, a file that cannot be opened), and then the reason
// in `fehler` when given.
int OpenForReading(const std::string& path, LESEFEHLER* fehler = nullptr);
// The whole content of a regular file; false when it is none or cannot be read, and then the
// reason in `fehler` when given.
bool ReadWholeFile(const std::string& path, std::string& bytes, LESEFEHLER* fehler = nullptr);

// Reads from the descriptor's position until `anzahl` bytes are in or the file ends; the bytes
// read. A read that fails ends it and sets `fehler`.
std::size_t LiesAlles(int fd, void* puffer, std::size_t anzahl, LESEFEHLER& fehler);

// Writes every byte, at `*position` (which moves on) or as a stream; a stream that takes nothing
// for now is waited on. false with errno set.
bool SchreibeAlles(int fd, const char* daten, std::size_t laenge, off_t* position);
