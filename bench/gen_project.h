// A synthetic project file of realistic shape and size for the load benchmark: protocols with
// full value strings and measurement runs, a title tree, metadata and default texts, and a few
// later versions and deleted records, all written through the record store's writers.
#pragma once

#include <cstdint>
#include <string>

struct GenStatistik {
    std::uint64_t bytes = 0;     // file size
    int protokolle = 0;          // protocol records written, later versions included
    int ersetzt = 0;             // protocols replaced by a later version
    int entfernt = 0;            // protocols marked deleted
    int messungen = 0;           // measurements of the first versions
    int titel = 0;               // entries of the current title list
    std::uint32_t groessterSatz = 0; // longest record text, Windows-1252 bytes
};

// Writes a new project file at `path` (an existing file is replaced) with `protokolle` protocols.
// The same arguments always give the same bytes. False, with a reason in `fehler`, when a write
// fails or a record would be too long.
bool GenerateProject(const std::string& path, int protokolle, GenStatistik& statistik, std::string& fehler);

// The protocol count that gives a file of about 100 MB.
inline constexpr int kStandardProtokolle = 30000;
