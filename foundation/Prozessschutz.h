// What every program of the reader sets up first, before anything opens a file, so that no output
// ends without order:
// - descriptors 0, 1 and 2 are held (on /dev/null where one was closed), so that no file the
//   program opens later becomes its standard output by chance; a write to one that was closed is
//   refused as such (WarGeschlossen);
// - SIGPIPE and SIGXFSZ are ignored: a reader that goes away and a file-size limit make the write
//   fail, and the failure is reported like any other;
// - SIGTERM, SIGINT and SIGHUP remove every unfinished output file the program has announced
//   (MeldeUnfertig), then end the program as the signal would have.
#pragma once

#include <string>

void SchuetzeProzess();

// True when descriptor 0, 1 or 2 was closed when the program started (it is held on /dev/null).
bool WarGeschlossen(int fd);

// Announces a file that is being written and must go when the program is ended by a signal: the
// name in the folder `ordner` (which stays open until VergissUnfertig). -1 when none can be kept.
int MeldeUnfertig(int ordner, const std::string& name);
void VergissUnfertig(int platz);

// The project being read is never written through standard output or standard error: where either
// is the project `pfad`, it is put on /dev/null (nothing more reaches the project), the refusal is
// said on standard error, or on the terminal where standard error is the project, and the answer
// is false: the program ends with status 1. `programm` begins the message ("kuvdump").
bool StandardkanaeleSchonen(const std::string& pfad, const std::string& programm);
