// Where an output goes, found by the kernel's own walk, so that the system's guards on links
// (a link planted in a sticky folder) and mounts apply as they do to any other program; what was
// reached is judged on the open descriptor, never on a name looked up again:
// - an entry of this process's own descriptor folder (/dev/stdout, /dev//stdout, /dev/fd/3,
//   /proc/self/fd/3, a link to one of them, ...) is that descriptor, written to as a stream (a
//   socket too: one the program was given is written like a pipe);
// - a folder is refused, and so is a file that must never be written (the project being read) and
//   a socket by name (no file can be opened on it);
// - a regular file, FIFO or device is opened for writing by its name in its folder, as the shell's
//   `>` opens it (never through a link), so that the system's create-time guards
//   (fs.protected_regular, fs.protected_fifos) and the rights to write it apply; where the name
//   went meanwhile, the file that open made (with the shell's rights) is the target;
// - a FIFO or device is then a stream to what was opened;
// - a regular file, or a name that is free, is in a folder held open from now on, by the name
//   the walk ended on (a link's own name is not replaced, the file it leads to is).
#pragma once

#include "foundation/Ausgabefehler.h"
#include "foundation/Dateizugriff.h"
#include "foundation/Deskriptor.h"

#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

using GESCHUETZT = std::vector<std::pair<dev_t, ino_t>>;
bool IstGeschuetzt(const GESCHUETZT& geschuetzt, const struct stat& st);

struct AUSGABEZIEL {
    enum class Art { Keine, Strom, Datei, Neu };
    Art art = Art::Keine;
    CDeskriptor fd;     // Strom: what is written to; Datei: the file itself, open for writing
    CDeskriptor ordner; // Datei, Neu: the folder the name stands in
    std::string name;   // Datei, Neu: the name the walk ended on
    struct stat st {};  // Strom, Datei: what was reached
};

// Finds the target of `pfad`; false with the reason (nothing was written or made).
bool FindeAusgabeziel(const std::string& pfad, const GESCHUETZT& geschuetzt, AUSGABEZIEL& ziel, AUSGABEFEHLER& fehler);
// The same for `name` in the folder `ordner`, held open: what now stands there judged as the walk
// judges any target.
bool FindeAusgabeziel(int ordner, const std::string& name, const GESCHUETZT& geschuetzt, AUSGABEZIEL& ziel,
                      AUSGABEFEHLER& fehler);
