// A synthetic project file of realistic shape and size for the load benchmark: protocols with
// full value strings and measurement runs, a title tree, metadata and default texts, and a few
// later versions and deleted records, all written through the record store's writers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

// Shapes of title list for the title benchmarks: each title one level below the one before, or
// a broad tree of three levels (a few parts, many sections, the most titles at the bottom).
enum class TitelForm { Tief, Breit };

// `anzahl` title entries ("ID|text|level") of that shape, with one-letter texts so that the deep
// list of the longest legal title list record (690 titles) fits.
std::vector<std::string> TitelEintraege(TitelForm form, int anzahl);

// The titel_liste document of the entries, without white space between the elements.
std::string TitelListeDokument(const std::vector<std::string>& titel);

// Writes a small project at `path` with the title list and `protokolle` protocols without
// measurements spread over its titles. False, with a reason, when a record is too long.
bool GenerateTitelProject(const std::string& path, const std::vector<std::string>& titel, int protokolle,
                          std::string& fehler);

// A new private folder under the system's temporary folder for one benchmark run, removed with
// everything in it when the program ends; empty (with a message on stderr) when it cannot be made.
std::filesystem::path MakeBenchTempDir(const char* programm);

// The process's peak resident memory so far (VmHWM), in KiB; -1 where it cannot be read.
long PeakKib();
// The process's resident memory now (VmRSS), in KiB; -1 where it cannot be read.
long JetztKib();

// The median time of `laeufe` loads of the project at `path` in milliseconds, the reference the
// benchmarks state their times against; -1 when the file does not load.
double LadezeitMs(const std::string& path, int laeufe);

// The project the window's benchmarks run on: the file KUV_BENCH_FILE names, else one of
// kStandardProtokolle protocols generated into `ordner`. Empty, with the reason on stderr, when it
// cannot be written.
std::string BenchProjekt(const char* programm, const std::filesystem::path& ordner);
