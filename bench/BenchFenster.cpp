/*
 * Sets up and runs the benchmarks that drive the window. BereiteFensterVor must run before the
 * QApplication exists. LaufeImFenster starts a CVersucheApp on the project and exposes it through
 * `app` only while RunSpecifiedBenchmarks runs.
 */
#include "bench/BenchFenster.h"

#include "app/VersucheApp.h"
#include "bench/gen_project.h"
#include "foundation/TextUtil.h"
#include "platform/qt/Speicher.h"

#include <QSettings>
#include <benchmark/benchmark.h>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

void BereiteFensterVor(const std::filesystem::path& ordner)
{
    SetzeSpeicherSchwellen();
    // The third argument 1 lets setenv overwrite, so the getenv check is what keeps a platform
    // already chosen.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string settings = (ordner / "settings").string();
    std::filesystem::create_directories(settings);
    // XDG_CONFIG_HOME and both QSettings formats point at the same folder, so this run's settings
    // stay out of the user's profile.
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settings));
}

int LaufeImFenster(const char* programm, const std::string& path, int ladeLaeufe, double& ladeMs, CVersucheApp*& app,
                   int* meldungen)
{
    ladeMs = LadezeitMs(path, ladeLaeufe);
    // A load time of zero or less counts as a failed load, and the window is never started then.
    if (ladeMs <= 0) {
        std::fprintf(stderr, "%s: cannot load %s\n", programm, path.c_str());
        return 1;
    }
    SetMessageBoxHook([programm, meldungen](const QString& text) {
        if (meldungen != nullptr) ++*meldungen;
        std::fprintf(stderr, "%s: %s\n", programm, qPrintable(text));
    });
    auto fenster = std::make_unique<CVersucheApp>();
    std::string ordner;
    GetProgramFolder(ordner);
    fenster->SetProgrammOrdner(ordner);
    if (!fenster->InitInstance({QString::fromUtf8(programm), QString::fromStdString(path)}) ||
        fenster->m_pView == nullptr) {
        std::fprintf(stderr, "%s: the window did not start on %s\n", programm, path.c_str());
        return 1;
    }
    std::fprintf(stderr, "%s: %s, %d protocols, load %.1f ms, peak %ld KiB after loading\n", programm, path.c_str(),
                 fenster->m_protokolle.GetCount(), ladeMs, PeakKib());
    app = fenster.get();
    benchmark::RunSpecifiedBenchmarks();
    // Cleared before Shutdown and ExitInstance, so no benchmark can reach the window once it
    // closes.
    app = nullptr;
    benchmark::Shutdown();
    fenster->ExitInstance();
    return 0;
}
