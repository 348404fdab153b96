// The diagrams on the recording device context with long lists in their diagram strings: N tick
// values on the x axis and N points, N from 1,000 to 16,000. A damaged or unusual file can carry
// such lists; the time per diagram should grow with N, not with N². One recording device context
// serves all runs of a case, so that its growth is not what is measured.
#include <benchmark/benchmark.h>

#include "drawing/diagramme/Kornverteilung.h"
#include "drawing/diagramme/Proctor.h"
#include "drawing/diagramme/Wasserdurchlaessigkeit.h"
#include "foundation/BlattTexte.h"
#include "platform/gdi/RecordingDc.h"

#include <string>

namespace {

const CRect kPlot{4000, -18000, 18000, -26000};

// "0@1@2@…" with n values, each scaled by `faktor`.
std::string Liste(int n, double faktor)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i > 0) s += '@';
        s += std::to_string(i * faktor);
    }
    return s;
}

struct Werkzeug {
    Werkzeug() { texte.Fill(); }
    CBlattTexte texte;
    CPen rahmen{PS_SOLID, 20, 0};
    CPen raster{PS_DOT, 1, 0};
    CFont schrift{LOGFONT{.faceName = "Tahoma", .height = 300}};
    CFont hoch{LOGFONT{.faceName = "Tahoma", .height = 300, .escapement = 2700}};
};

void BM_Proctor(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Werkzeug w;
    const std::string daten = Liste(n, 0.01) + "|1,80@2,00|" + Liste(n, 0.01) + "|" + Liste(n, 0.00001) + "||||";
    RecordingDc dc;
    for (auto _ : state) {
        dc.Clear();
        DrawProctorDiagramm(&dc, kPlot, daten, w.texte, w.rahmen, 0, w.raster, w.schrift, w.hoch, false);
        benchmark::DoNotOptimize(dc.Calls().size());
    }
    state.SetComplexityN(n);
}

void BM_Wasserdurchlaessigkeit(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Werkzeug w;
    const std::string daten = Liste(n, 1) + "|1E-06@1E-05@1E-04|" + Liste(n, 1) + "|" + Liste(n, 0) + "|0";
    RecordingDc dc;
    for (auto _ : state) {
        dc.Clear();
        DrawWasserdurchlaessigkeitDiagramm(&dc, kPlot, daten, w.texte, w.rahmen, w.raster, w.schrift, w.hoch);
        benchmark::DoNotOptimize(dc.Calls().size());
    }
    state.SetComplexityN(n);
}

void BM_Kornverteilung(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Werkzeug w;
    // The plain layout (field 8 "1"), whose ticks come from the data; n sizes, n marks.
    const std::string daten = Liste(n, 1) + "|0@50@100|(" + Liste(n, 0.001) + ")|(" + Liste(n, 0.001) + ")|" +
                              Liste(n, 0.001) + "|" + Liste(n, 0) + "|||1";
    RecordingDc dc;
    for (auto _ : state) {
        dc.Clear();
        DrawKornverteilungDiagramm(&dc, kPlot, daten, w.texte, w.rahmen, w.raster, w.schrift, w.hoch, false);
        benchmark::DoNotOptimize(dc.Calls().size());
    }
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_Proctor)->RangeMultiplier(4)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Wasserdurchlaessigkeit)->RangeMultiplier(4)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Kornverteilung)->RangeMultiplier(4)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
