// The print preview of a large job, as the user starts it: every protocol selected on the tab
// "Protokolle" (a job of over a thousand pages), or every measurement on the tab "Messungen" (the
// results summary), then "Seitenansicht". Timed from the command to the first page drawn in the
// preview window (job built, window shown, page drawn), also as a multiple of the project's load
// measured in the same run (x_load), with the process's peak memory, and the memory the process
// holds after the preview closed, against what it held before it opened (after_close_MiB, of the
// last run: the job is handed back; after_first_close_MiB, of the first run, which also loads
// fonts and caches). The summary preview cancelled half-way through its pagination likewise
// (after_cancel_MiB).
//
// The project is the sample project beispiel.kuv (beside this program) with copies of its
// protocols under new IDs appended until their sheets make more than a thousand pages; it is
// written once per run into a private temporary folder, or taken from KUV_BENCH_FILE. The window
// runs on the offscreen platform unless another is chosen, with its settings in the temporary
// folder. The logo kuv.sys is taken from beside this program.
#include <benchmark/benchmark.h>

#include "bench/BenchFenster.h"
#include "bench/gen_project.h"

#include "app/DruckVorschau.h"
#include "app/FortschrittsDialog.h"
#include "app/MessungsListCtrl.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "app/ProtokollListCtrl.h"
#include "app/VersucheApp.h"
#include "app/VersucheView.h"
#include "foundation/Protokolle.h"
#include "foundation/SatzDatei.h"
#include "foundation/TextUtil.h"
#include "sheets/druck/Druckauftrag.h"
#include "sheets/versuche/Versuch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// Pages of the protocol job at least.
constexpr int kSeiten = 1000;

std::string g_path;
std::filesystem::path g_tempDir;
CVersucheApp* g_app = nullptr;
double g_ladeMs = 0; // the project's load, the reference

bool MakeTempDir()
{
    g_tempDir = MakeBenchTempDir("vorschau_bench");
    return !g_tempDir.empty();
}

bool PrepareFile()
{
    if (const char* given = std::getenv("KUV_BENCH_FILE"); given && *given) {
        g_path = given;
        return true;
    }
    std::string ordner;
    GetProgramFolder(ordner);
    const std::string beispiel = ordner + "/beispiel.kuv";
    CProtokolle projekt;
    if (!projekt.Load(beispiel)) {
        std::fprintf(stderr, "vorschau_bench: cannot read %s\n", beispiel.c_str());
        return false;
    }
    g_path = (g_tempDir / "vorschau.kuv").string();
    std::error_code ec;
    std::filesystem::copy_file(beispiel, g_path, ec);
    CSatzDatei datei;
    datei.SetPath(g_path);
    if (ec || !datei.OpenWrite()) {
        std::fprintf(stderr, "vorschau_bench: cannot write %s\n", g_path.c_str());
        return false;
    }
    int seiten = 0;
    for (int runde = 1; seiten < kSeiten; ++runde) {
        int dieseRunde = 0;
        for (int i = 0; i < projekt.GetCount(); ++i) {
            const CProtokoll& p = *projekt.GetAt(i);
            const std::unique_ptr<CVirtVersuch> versuch = CreateDruckVersuch(p, projekt);
            if (!versuch) continue;
            std::string xml = p.BuildXml();
            const std::string alt = "ID=\"" + p.GetID() + "\"";
            const std::size_t pos = xml.find(alt);
            if (pos == std::string::npos) continue;
            xml.replace(pos, alt.size(), "ID=\"" + p.GetID() + "-" + std::to_string(runde) + "\"");
            if (!datei.WriteRecord(1, xml)) {
                std::fprintf(stderr, "vorschau_bench: cannot write %s\n", g_path.c_str());
                return false;
            }
            dieseRunde += versuch->GetPageCount();
        }
        if (dieseRunde == 0) {
            std::fprintf(stderr, "vorschau_bench: the sample has no page to print\n");
            return false;
        }
        seiten += dieseRunde;
    }
    return true;
}

// Every row of the tab selected and shown, as the user would start a job.
void WaehleAlles(int tab)
{
    CVersucheView& view = *g_app->m_pView;
    view.GetTab()->setCurrentIndex(tab);
    if (tab == 0)
        view.GetPage1()->GetList().SelectAll();
    else
        view.GetPage3()->GetList().SelectAll();
    QCoreApplication::processEvents();
}

// Starts the preview on the tab with every row selected and waits until its first page is drawn;
// the milliseconds that took, or -1 when no preview came.
double ErsteSeite(int tab, int& seiten)
{
    CVersucheView& view = *g_app->m_pView;
    WaehleAlles(tab);

    QElapsedTimer uhr;
    uhr.start();
    view.OnFilePrintPreview();
    CDruckVorschau* vorschau = view.GetVorschau();
    if (vorschau == nullptr) return -1;
    while (vorschau->GetSeiten().GetGezeichnet() == 0 && uhr.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double ms = static_cast<double>(uhr.nsecsElapsed()) / 1e6;
    seiten = vorschau->GetSeitenCount();
    const bool gezeichnet = vorschau->GetSeiten().GetGezeichnet() > 0;
    delete vorschau;
    QCoreApplication::processEvents();
    return gezeichnet ? ms : -1;
}


void Vorschau(benchmark::State& state, int tab)
{
    int seiten = 0;
    double summe = 0;
    double groesste = 0;
    int laeufe = 0;
    long mehrKib = 0;
    long mehrErsteKib = -1;
    for (auto _ : state) {
        const long vorherKib = JetztKib();
        const double ms = ErsteSeite(tab, seiten);
        mehrKib = JetztKib() - vorherKib;
        if (mehrErsteKib < 0) mehrErsteKib = mehrKib;
        if (ms < 0) {
            state.SkipWithError("no page drawn in the preview");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        summe += ms;
        groesste = std::max(groesste, ms);
        ++laeufe;
    }
    state.counters["pages"] = seiten;
    state.counters["first_page_ms_max"] = groesste;
    state.counters["first_page_ms_mean"] = laeufe > 0 ? summe / laeufe : 0;
    state.counters["first_page_x_load_max"] = groesste / g_ladeMs;
    state.counters["first_page_x_load_mean"] = laeufe > 0 ? summe / laeufe / g_ladeMs : 0;
    state.counters["peak_MiB"] = static_cast<double>(PeakKib()) / 1024.0;
    // The first preview loads fonts and the preview's own caches once; every later one hands back
    // all it took.
    state.counters["after_first_close_MiB"] = static_cast<double>(mehrErsteKib) / 1024.0;
    state.counters["after_close_MiB"] = static_cast<double>(mehrKib) / 1024.0;
}

void BM_VorschauProtokolle(benchmark::State& state) { Vorschau(state, 0); }
void BM_VorschauZusammenstellung(benchmark::State& state) { Vorschau(state, 1); }

// The summary preview cancelled half-way through its pagination: the memory held afterwards,
// against what the process held before the command (the largest difference of the runs).
void BM_VorschauZusammenstellungAbgebrochen(benchmark::State& state)
{
    long mehrKib = 0;
    bool geoeffnet = false;
    const FortschrittHook vorher = SetFortschrittHook([](const QString& text, long long erledigt, long long gesamt) {
        return !(text.contains(QLatin1String("verteilt")) && erledigt >= gesamt / 2);
    });
    for (auto _ : state) {
        WaehleAlles(1);
        const long vorherKib = JetztKib();
        QElapsedTimer uhr;
        uhr.start();
        g_app->m_pView->OnFilePrintPreview();
        QCoreApplication::processEvents();
        state.SetIterationTime(static_cast<double>(uhr.nsecsElapsed()) / 1e9);
        geoeffnet = geoeffnet || g_app->m_pView->GetVorschau() != nullptr;
        mehrKib = std::max(mehrKib, JetztKib() - vorherKib);
    }
    SetFortschrittHook(vorher);
    if (geoeffnet) state.SkipWithError("the cancelled preview opened");
    state.counters["after_cancel_MiB"] = static_cast<double>(mehrKib) / 1024.0;
}

} // namespace

BENCHMARK(BM_VorschauProtokolle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VorschauZusammenstellung)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VorschauZusammenstellungAbgebrochen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (!MakeTempDir()) return 1;
    BereiteFensterVor(g_tempDir);
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!PrepareFile()) return 1;
    return LaufeImFenster("vorschau_bench", g_path, 5, g_ladeMs, g_app);
}
