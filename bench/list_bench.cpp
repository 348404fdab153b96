// Filling the two overview lists from a loaded project of about 100 MB, and sorting the
// measurement list on a header click, against the load itself.
//
// The file is generated once per run into a private temporary folder, or taken from
// KUV_BENCH_FILE. The lists run in a QApplication on the offscreen platform (unless another one
// is chosen) with their settings in that temporary folder, never in the user's profile.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/Listen.h"
#include "app/MessungsListCtrl.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "app/ProtokollListCtrl.h"
#include "bench/BenchFenster.h"
#include "bench/gen_project.h"
#include "foundation/Protokolle.h"
#include "foundation/PruefartKatalog.h"

namespace {

std::string g_path;
std::filesystem::path g_tempDir;

bool MakeTempDir()
{
    g_tempDir = MakeBenchTempDir("list_bench");
    return !g_tempDir.empty();
}

// The loaded project and the two pages, as the window holds them.
struct Fenster {
    CProtokolle protokolle;
    CPruefartKatalog katalog;
    std::unique_ptr<CPage1> page1;
    std::unique_ptr<CPage3> page3;

    bool Lade()
    {
        katalog.Fill();
        if (!protokolle.Load(g_path)) return false;
        NeueSeiten();
        return true;
    }

    // Empty pages, as the window has them before its first project.
    void NeueSeiten()
    {
        page1.reset();
        page3.reset();
        QCoreApplication::processEvents();
        page1 = std::make_unique<CPage1>(protokolle, katalog);
        page3 = std::make_unique<CPage3>(protokolle, katalog);
        for (QWidget* page : {static_cast<QWidget*>(page1.get()), static_cast<QWidget*>(page3.get())}) {
            page->resize(1200, 700);
            page->show();
        }
        QCoreApplication::processEvents();
    }
};

Fenster* g_fenster = nullptr;
int Messungen(const CProtokolle& protokolle)
{
    int n = 0;
    for (int i = 0; i < protokolle.GetCount(); ++i) n += protokolle.GetAt(i)->GetMessungCount();
    return n;
}

// --- Benchmarks -----------------------------------------------------------------------------

// The reference: loading the project.
void BM_Load(benchmark::State& state)
{
    for (auto _ : state) {
        auto protokolle = std::make_unique<CProtokolle>();
        if (!protokolle->Load(g_path)) {
            state.SkipWithError("CProtokolle::Load failed");
            break;
        }
        benchmark::DoNotOptimize(protokolle->GetCount());
        state.PauseTiming();
        protokolle.reset();
        state.ResumeTiming();
    }
}

// Everything the view does with the lists after the first load: columns, both lists filled, both
// sorted by column 1, the views brought up to date.
void BM_FillBothListsFirst(benchmark::State& state)
{
    Fenster& f = *g_fenster;
    for (auto _ : state) {
        state.PauseTiming();
        f.NeueSeiten();
        state.ResumeTiming();
        FillListen(*f.page1, *f.page3);
        QCoreApplication::processEvents();
    }
    state.counters["protokoll_rows"] = f.page1->GetList().GetItemCount();
    state.counters["messung_rows"] = f.page3->GetList().GetItemCount();
}

// The same after another load (File -> Open): the lists hold the rows of the project before.
void BM_FillBothLists(benchmark::State& state)
{
    Fenster& f = *g_fenster;
    for (auto _ : state) {
        FillListen(*f.page1, *f.page3);
        QCoreApplication::processEvents();
    }
    state.counters["protokoll_rows"] = f.page1->GetList().GetItemCount();
    state.counters["messung_rows"] = f.page3->GetList().GetItemCount();
    state.counters["peak_MiB"] = static_cast<double>(PeakKib()) / 1024.0;
}

void BM_FillProtokollListe(benchmark::State& state)
{
    Fenster& f = *g_fenster;
    for (auto _ : state) {
        FillProtokollListe(f.page1->GetList());
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = f.page1->GetList().GetItemCount();
}

void BM_FillMessungsListe(benchmark::State& state)
{
    Fenster& f = *g_fenster;
    for (auto _ : state) {
        FillMessungsListe(f.page3->GetList(), std::string(), nullptr);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = f.page3->GetList().GetItemCount();
}

// A header click on the measurement list holding every measurement: column 1 (test type),
// column 4 (station), column 18 (a measured value).
void BM_SortMessungsListe(benchmark::State& state)
{
    Fenster& f = *g_fenster;
    CMessungsListCtrl& liste = f.page3->GetList();
    if (liste.GetItemCount() != Messungen(f.protokolle)) FillMessungsListe(liste, std::string(), nullptr);
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        liste.OnColumnClick(column);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = liste.GetItemCount();
}

// The same with every row selected ("Alles markieren"): the selection moves with its rows.
void BM_SortMessungsListeAllesMarkiert(benchmark::State& state)
{
    Fenster& f = *g_fenster;
    CMessungsListCtrl& liste = f.page3->GetList();
    if (liste.GetItemCount() != Messungen(f.protokolle)) FillMessungsListe(liste, std::string(), nullptr);
    f.page3->AllesMarkieren();
    for (auto _ : state) {
        liste.OnColumnClick(4);
        QCoreApplication::processEvents();
    }
    state.counters["selected"] = liste.GetSelectedCount();
    liste.clearSelection();
}

} // namespace

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillBothListsFirst)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillBothLists)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillProtokollListe)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillMessungsListe)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortMessungsListe)->Arg(1)->Arg(4)->Arg(18)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_SortMessungsListeAllesMarkiert)->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char** argv)
{
    if (!MakeTempDir()) return 1;
    BereiteFensterVor(g_tempDir);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    g_path = BenchProjekt("list_bench", g_tempDir);
    if (g_path.empty()) return 1;

    Fenster fenster;
    if (!fenster.Lade()) {
        std::fprintf(stderr, "list_bench: cannot load %s\n", g_path.c_str());
        return 1;
    }
    std::fprintf(stderr, "list_bench: %d protocols, %d measurements\n", fenster.protokolle.GetCount(),
                 Messungen(fenster.protokolle));
    g_fenster = &fenster;
    benchmark::RunSpecifiedBenchmarks();
    g_fenster = nullptr;
    benchmark::Shutdown();
    return 0;
}
