// The project being read is never written through standard output or standard error.
#pragma once

#include <string>
#include <vector>

// Where standard output or standard error is the project `pfad` (a regular file; a device such as
// /dev/null is never the project), it is put on /dev/null (nothing more reaches the project), the
// refusal is said on standard error, or on the terminal where standard error is the project, and
// the answer is false: the program ends with status 1. `programm` begins the message ("kuvdump").
bool StandardkanaeleSchonen(const std::string& pfad, const std::string& programm);

// The same for several files (each a regular file that exists; others are passed over), called
// first, before anything is printed, the usage text included: where standard output or standard
// error is one of them, the message names it as `was` (such as "eine Datei, die gelesen wird").
bool StandardkanaeleSchonen(const std::vector<std::string>& pfade, const std::string& programm, const std::string& was);
