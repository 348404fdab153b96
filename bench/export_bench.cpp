// The export of every measurement from the window, as the user does it: "Alles markieren" on the
// tab "Messungen", then Ctrl+C (the clipboard) or Ctrl+E (a "*.messungen" file; the save dialog is
// answered with a file in a temporary folder). Timed from the key press until the export is done,
// also as a multiple of the project's load measured in the same run (x_load).
//
// The project is generated once per run (about 100 MB, as for list_bench) into a private temporary
// folder, or taken from KUV_BENCH_FILE. The window runs on the offscreen platform unless another
// is chosen, with its settings in the temporary folder.
#include <benchmark/benchmark.h>

#include "bench/BenchFenster.h"
#include "bench/gen_project.h"

#include "app/Export.h"
#include "app/MessungsListCtrl.h"
#include "app/Page3.h"
#include "app/VersucheApp.h"
#include "app/VersucheView.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTabWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

std::string g_path;
std::filesystem::path g_tempDir;
CVersucheApp* g_app = nullptr;
double g_ladeMs = 0; // the project's load, the reference
int g_meldungen = 0; // message boxes shown: an export that failed

CMessungsListCtrl& Liste() { return g_app->m_pView->GetPage3()->GetList(); }

// The key press on the measurement list, as the keyboard delivers it; the milliseconds until the
// export returned.
double DrueckeStrg(Qt::Key key)
{
    QKeyEvent druck(QEvent::KeyPress, key, Qt::ControlModifier);
    const auto start = std::chrono::steady_clock::now();
    QCoreApplication::sendEvent(&Liste(), &druck);
    QCoreApplication::processEvents();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Export(benchmark::State& state, Qt::Key key, const std::function<double()>& bytes)
{
    g_app->m_pView->GetTab()->setCurrentIndex(1);
    g_app->m_pView->GetPage3()->AllesMarkieren();
    QCoreApplication::processEvents();
    const int zeilen = Liste().GetSelectedCount();
    double summe = 0;
    int laeufe = 0;
    for (auto _ : state) {
        const int vorher = g_meldungen;
        const double ms = DrueckeStrg(key);
        if (g_meldungen != vorher) {
            state.SkipWithError("the export reported a failure");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        summe += ms;
        ++laeufe;
    }
    state.counters["rows"] = zeilen;
    state.counters["bytes"] = bytes();
    state.counters["x_load"] = laeufe > 0 ? summe / laeufe / g_ladeMs : 0;
    state.counters["peak_MiB"] = static_cast<double>(PeakKib()) / 1024.0;
}

void BM_Zwischenablage(benchmark::State& state)
{
    QGuiApplication::clipboard()->clear();
    Export(state, Qt::Key_C, [] { return static_cast<double>(QGuiApplication::clipboard()->text().toUtf8().size()); });
}

void BM_Datei(benchmark::State& state)
{
    const QString pfad = QString::fromStdString((g_tempDir / "alle.messungen").string());
    const ExportDialogHook vorher = SetExportDialogHook([&](QWidget*, const QString&) { return pfad; });
    Export(state, Qt::Key_E, [&] { return static_cast<double>(QFileInfo(pfad).size()); });
    SetExportDialogHook(vorher);
}

} // namespace

BENCHMARK(BM_Zwischenablage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Datei)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    g_tempDir = MakeBenchTempDir("export_bench");
    if (g_tempDir.empty()) return 1;
    BereiteFensterVor(g_tempDir);
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_path = BenchProjekt("export_bench", g_tempDir);
    if (g_path.empty()) return 1;
    return LaufeImFenster("export_bench", g_path, 3, g_ladeMs, g_app, &g_meldungen);
}
