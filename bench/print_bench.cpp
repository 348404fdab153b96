// Printing the sample project's job (every protocol of beispiel.kuv, with the sample logo kuv.sys,
// both beside this program): to PDF in memory and to the recording device context, in pages per
// second, and the PDF's bytes per page.
//
// And the cost of one page that holds only the page frame (the second page of a two-page Proctor
// protocol: its sheet code has no layout), in a PDF: its bytes beyond the embedded fonts. The
// fonts are embedded once per document, so a PDF with that page twice minus a PDF with it once
// leaves what the page itself adds: its content stream and page objects.
#include <benchmark/benchmark.h>

#include "drawing/Dib.h"
#include "foundation/OptionStore.h"
#include "foundation/Protokolle.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/qt/QtDruckjob.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/Speicher.h"
#include "sheets/ProtokollBlatt.h"
#include "sheets/druck/Druckauftrag.h"
#include "sheets/druck/Druckseiten.h"
#include "sheets/versuche/Versuch.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <cstdio>
#include <string>

namespace {

struct Beispiel {
    CProtokolle projekt;
    CDruckseitenVerwaltung seiten;
    CDib logo;
    CRect rect;
    int rahmenseite = 0; // job page with the frame only
};

Beispiel* g_beispiel = nullptr;

QPageLayout A4() { return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()); }

bool Prepare(Beispiel& b)
{
    std::string folder;
    if (!GetProgramFolder(folder)) return false;
    const std::string kuv = folder + "/beispiel.kuv";
    if (!b.projekt.Load(kuv)) {
        std::fprintf(stderr, "print_bench: cannot read %s\n", kuv.c_str());
        return false;
    }
    if (!LoadFirmenlogo(b.logo, folder)) {
        std::fprintf(stderr, "print_bench: no logo kuv.sys in %s\n", folder.c_str());
        return false;
    }
    SetFirmenlogo(&b.logo);
    BuildDruckseitenAlle(b.seiten, b.projekt);
    const DRUCKBEREICH bereich = CQtDruckjob::GetDruckbereich(A4());
    b.rect = GetDruckRect(bereich.offsetX, bereich.offsetY, bereich.horzSize, bereich.vertSize);
    for (int n = 1; n <= b.seiten.GetDruckseitenCount(); ++n) {
        const DRUCKSEITE* s = b.seiten.GetDruckseite(n);
        if (s->versuch->GetID() == "P-0023" && s->seite == 2) b.rahmenseite = n;
    }
    if (b.rahmenseite == 0) {
        std::fprintf(stderr, "print_bench: the sample has no second page of P-0023\n");
        return false;
    }
    std::fprintf(stderr, "print_bench: %s, %d pages, frame-only page %d\n", kuv.c_str(), b.seiten.GetDruckseitenCount(),
                 b.rahmenseite);
    return true;
}

// The job's pages as a PDF in memory, as kuvrender writes it; page n of the PDF shows job page
// seite(n). Returns the PDF's size.
template <typename SeiteVon>
qsizetype PdfBytes(int seitenImPdf, SeiteVon seite)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(A4());
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("kuvrender"));
    CQtDruckjob job(seitenImPdf);
    const bool ok = job.Drucke(&writer, [&](CDC* dc, int n) {
        return g_beispiel->seiten.PrintDruckseite(seite(n), dc, g_beispiel->rect);
    });
    return ok ? buffer.size() : -1;
}

void BM_JobAlsPdf(benchmark::State& state)
{
    const int seiten = g_beispiel->seiten.GetDruckseitenCount();
    qsizetype bytes = 0;
    for (auto _ : state) {
        bytes = PdfBytes(seiten, [](int n) { return n; });
        if (bytes < 0) state.SkipWithError("PDF not written");
    }
    state.counters["Seiten/s"] = benchmark::Counter(static_cast<double>(seiten), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["Bytes/Seite"] = static_cast<double>(bytes) / seiten;
}
BENCHMARK(BM_JobAlsPdf)->Unit(benchmark::kMillisecond);

void BM_JobAufRecordingDc(benchmark::State& state)
{
    const int seiten = g_beispiel->seiten.GetDruckseitenCount();
    CQtDruckjob job(seiten);
    std::size_t aufrufe = 0;
    for (auto _ : state) {
        aufrufe = 0;
        job.FuerJedeSeite([&](int n) {
            RecordingDc dc;
            const bool ok = g_beispiel->seiten.PrintDruckseite(n, &dc, g_beispiel->rect);
            aufrufe += dc.Calls().size();
            return ok;
        });
        benchmark::DoNotOptimize(aufrufe);
    }
    state.counters["Seiten/s"] = benchmark::Counter(static_cast<double>(seiten), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["Aufrufe/Seite"] = static_cast<double>(aufrufe) / seiten;
}
BENCHMARK(BM_JobAufRecordingDc)->Unit(benchmark::kMillisecond);

void BM_RahmenseiteAlsPdf(benchmark::State& state)
{
    const int rahmen = g_beispiel->rahmenseite;
    qsizetype einmal = 0;
    qsizetype zweimal = 0;
    for (auto _ : state) {
        einmal = PdfBytes(1, [&](int) { return rahmen; });
        zweimal = PdfBytes(2, [&](int) { return rahmen; });
        if (einmal < 0 || zweimal < 0) state.SkipWithError("PDF not written");
    }
    state.counters["Bytes ohne Schriften"] = static_cast<double>(zweimal - einmal);
    state.counters["Bytes mit Schriften"] = static_cast<double>(einmal);
}
BENCHMARK(BM_RahmenseiteAlsPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // As kuvrender and the window print.
    SetzeSpeicherSchwellen();
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetUpFonts();
    // The print options' defaults, whatever the user's settings say.
    CMemoryOptionStore store;
    const COptionStoreScope scope(&store);

    Beispiel beispiel;
    if (!Prepare(beispiel)) return 1;
    g_beispiel = &beispiel;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetFirmenlogo(nullptr);
    return 0;
}
