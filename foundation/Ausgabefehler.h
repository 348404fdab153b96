// Why an output could not be written: the kind, the system's error number, and where it helps,
// the folder it happened in. Every part of the writer keeps its first failure here.
#pragma once

#include <string>

enum class Ausgabefehler {
    Keiner,
    Projektdatei,     // the target is a file that must not be written
    Ordner,           // the target is a folder
    Socket,           // the target is a socket by name, which no file can be written into
    Unvollstaendig,   // everything was written, yet the content lacks its closing mark
    System,           // the system refused (errno in nummer)
    Zwischenspeicher, // the private file in the temporary folder `ordner` failed (errno in nummer)
    // After the point of no return: the target is no longer as it was (errno in nummer).
    Unbestaetigt,     // the whole content stands in the target, but the disk did not confirm it
    Teilweise,        // written in: a failure once the target was being written, which may now be part old, part new
};

struct AUSGABEFEHLER {
    Ausgabefehler art = Ausgabefehler::Keiner;
    int nummer = 0;
    bool keinInode = false;   // ENOSPC where the file system has no free inode left
    std::string ordner;       // the temporary folder, for Zwischenspeicher
    bool angelegt = false;    // Zwischenspeicher: the file was made, a write to it failed

    // Keeps the first failure only; always false, so that `return fehler.Setze(...)` reads as a failure.
    bool Setze(Ausgabefehler a, int n = 0);
    bool System(int n) { return Setze(Ausgabefehler::System, n); }
    // A failure in the temporary folder `ordner`; `angelegt` as above.
    bool Zwischenspeicher(int n, const std::string& ordner, bool angelegt);
    bool Gesetzt() const { return art != Ausgabefehler::Keiner; }
    // Where ENOSPC is the reason and the file system at `ort` has no free inode, says so.
    void PruefeInode(const std::string& ort);
};
