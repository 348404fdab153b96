// What the benchmarks that drive the window share: a private profile and the window started on a
// project as the program's main starts it.
#pragma once

#include <filesystem>
#include <string>

class CVersucheApp;

// Before the QApplication: the offscreen platform unless another is chosen, the allocator settings
// of the window's main, and this run's settings in `ordner`/settings, never in the user's profile.
void BereiteFensterVor(const std::filesystem::path& ordner);

// Measures the project's load (the mean of `ladeLaeufe` loads: `ladeMs`, the reference of the
// ratios), starts the window on it, its program folder the one of this program (with the sample
// logo), hands it to `app` while the registered benchmarks run and closes it again. Names the
// project, its protocols, the load and the peak memory on stderr. Message boxes go to stderr,
// counted in `meldungen` when given, so that none waits for a click. Returns the program's exit
// code: 1, with the reason on stderr, when the project does not load or the window does not start.
int LaufeImFenster(const char* programm, const std::string& path, int ladeLaeufe, double& ladeMs, CVersucheApp*& app,
                   int* meldungen = nullptr);
