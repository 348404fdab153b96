// What the benchmarks that drive the window share: a private profile and the window started on a
// project as the program's main starts it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

class CVersucheApp;

// Before the QApplication: the offscreen platform unless another is chosen, the allocator settings
// of the window's main, and this run's settings in `ordner`/settings, never in the user's profile.
void BereiteFensterVor(const std::filesystem::path& ordner);

// The window on the project, its program folder the one of this program (with the sample logo);
// names the project, its protocols, the load time `ladeMs` and the peak memory on stderr. Message
// boxes go to stderr, counted in `meldungen` when given, so that none waits for a click. Null,
// with the reason on stderr, when the window does not start.
std::unique_ptr<CVersucheApp> StarteFenster(const char* programm, const std::string& path, double ladeMs,
                                            int* meldungen = nullptr);
