// The results summary of 10,000 measurements on the Qt device context of a PDF: measuring the rows
// and assigning pages (BuildPages), and printing the whole summary job to a landscape A4 PDF in
// memory through the page loop, in pages per second.
//
// The rows are a mix of the column schemes and of cell lengths as a project holds them: short
// stations and numbers, soil descriptions that wrap, long compound words that are hyphenated, and
// subject texts of notes.
//
// Hostile cells: a protocol number of a thousand or eight thousand hyphens, and a soil text whose
// word parts are cut one inside the other; eight times the characters should take about eight
// times as long.
//
// `eckdaten_bench --pdf OUT.pdf` writes a summary of a few rows instead (with the sample logo
// kuv.sys from beside the program when it is there), to look at.
#include <benchmark/benchmark.h>

#include "drawing/Dib.h"
#include "foundation/Einstellungen.h"
#include "foundation/OptionStore.h"
#include "foundation/Protokoll.h"
#include "foundation/Pruefarten.h"
#include "foundation/Spalten.h"
#include "foundation/TextUtil.h"
#include "platform/qt/QtDc.h"
#include "platform/qt/QtDruckjob.h"
#include "platform/qt/QtFonts.h"
#include "sheets/ProtokollBlatt.h"
#include "sheets/druck/Druckauftrag.h"
#include "sheets/eckdaten/EckdatenDruck.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kZeilen = 10'000;

QPageLayout A4Quer() { return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()); }

CRect DruckRect()
{
    const DRUCKBEREICH b = CQtDruckjob::GetDruckbereich(A4Quer());
    return GetDruckRect(b.offsetX, b.offsetY, b.horzSize, b.vertSize);
}

// One row and its protocol.
struct Messzeile {
    std::string zeile;
    CProtokoll protokoll;
};

// Test types of the schemes, about as often as projects hold them: plate load and Proctor tests
// most, notes and the rarer schemes now and then.
constexpr std::array<Pruefart::Nr, 12> kPruefarten = {
    Pruefart::Lastplatte, Pruefart::Lastplatte,     Pruefart::Lastplatte,     Pruefart::Proctor,
    Pruefart::Proctor,    Pruefart::Bindemittel,    Pruefart::Bodenaustausch, Pruefart::Terzaghi,
    Pruefart::Notiz,      Pruefart::Kornverteilung, Pruefart::Zustandsgrenzen, Pruefart::Korndichte,
};
constexpr std::array<const char*, 6> kBoeden = {"Kies", "Kiessand, schwach schluffig", "Frostschutzkiessand",
                                                "Unterbodenschicht", "Ton-Schluff", "Schotter 0/32"};
constexpr std::array<const char*, 4> kLagen = {"links", "Achse", "rechts 2,5 m", "Mitte Fahrbahn"};
constexpr std::array<const char*, 4> kSchichten = {"Planum", "FSS", "Tragschicht 1", "Bodenverbesserungsschicht"};

// The short code of a protocol's test type, as its catalogue row names it.
std::string_view Kuerzel(const CProtokoll& p) { return FindPruefart(p.GetPruefartNr())->varianten[0].kuerzel; }

std::vector<Messzeile> Messzeilen(int anzahl)
{
    std::mt19937 zufall(4711);
    const auto wahl = [&](const auto& liste) { return liste[zufall() % liste.size()]; };
    std::vector<Messzeile> zeilen;
    zeilen.reserve(static_cast<std::size_t>(anzahl));
    Pruefart::Nr pruefart = kPruefarten[0];
    for (int i = 0; i < anzahl; ++i) {
        Messzeile m;
        // A selection lists the measurements of a test type together, a few protocols at a time.
        if (i % 25 == 0) pruefart = wahl(kPruefarten);
        m.protokoll.Create(fmt::format("P-{}", i / 3), "1", std::to_string(pruefart));
        std::array<std::string, CEckdatenDruck::kZellen> z;
        z[0] = fmt::format("{}", 1000 + i / 3);
        z[1] = fmt::format("2024{:02}{:02}", 1 + i % 12, 1 + i % 28);
        z[2] = i % 7 == 0 ? "Bauabschnitt Nord, Los 2" : "BA 1";
        z[3] = fmt::format("{}+{:03}", i / 100, (i * 25) % 1000);
        z[4] = wahl(kSchichten);
        z[5] = wahl(kLagen);
        z[6] = wahl(kBoeden);
        z[7] = i % 5 == 0 ? "Seitenentnahme" : "Grube";
        z[8] = "erdfeucht";
        z[9] = Kuerzel(m.protokoll);
        if (m.protokoll.GetSpaltenSchema() == Spaltenschema::Notiz) {
            z[10] = "Nachverdichtung im Bereich der Leitungsgräben nach Rücksprache mit der Bauleitung";
        } else {
            z[10] = fmt::format("PV {}", i % 40);
            // Values in the cells of the scheme's own columns (list positions 17 on are cells 10 on).
            const int letzte = GetSchemaSpaltenAnzahl(m.protokoll.GetSpaltenSchema()) - 8;
            for (int c = 11; c <= letzte; ++c)
                if (zufall() % 3 != 0) z[static_cast<std::size_t>(c)] = fmt::format("{}.{}", 40 + zufall() % 160, zufall() % 10);
        }
        for (const std::string& zelle : z) {
            m.zeile += zelle;
            m.zeile += '|';
        }
        zeilen.push_back(std::move(m));
    }
    return zeilen;
}

void Fuelle(CEckdatenDruck& druck, const std::vector<Messzeile>& zeilen, const char* praefix = "OU")
{
    druck.RemoveAllRows();
    druck.SetBezeichnung("Ortsumgehung Musterstadt, 2. Bauabschnitt");
    druck.SetProtNrPraefix(praefix);
    for (const Messzeile& m : zeilen)
        druck.AddRow(m.zeile, m.protokoll);
}

// BuildPages on the device context of a PDF writer, as the view measures on its printer's.
int BuildPagesAufPdf(CEckdatenDruck& druck)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(A4Quer());
    writer.setResolution(1200);
    QPainter painter(&writer);
    CQtDc dc(&painter, writer.logicalDpiX());
    const int seiten = druck.BuildPages(&dc);
    painter.end();
    return seiten;
}

// The summary job as a PDF in memory; its size, -1 when it could not be written.
qsizetype JobAlsPdf(CEckdatenDruck& druck, int seiten, QBuffer& buffer)
{
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(A4Quer());
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("kuvreader"));
    const CRect rect = DruckRect();
    CQtDruckjob job(seiten);
    const bool ok = job.Drucke(&writer, [&](CDC* dc, int n) {
        druck.PrintPage(n, dc, rect);
        return true;
    });
    buffer.close();
    return ok ? buffer.size() : -1;
}

const std::vector<Messzeile>& Zeilen()
{
    static const std::vector<Messzeile> zeilen = Messzeilen(kZeilen);
    return zeilen;
}

void BM_BuildPages(benchmark::State& state)
{
    CEckdatenDruck druck;
    int seiten = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fuelle(druck, Zeilen()); // measuring wraps the rows in place: every pass starts afresh
        state.ResumeTiming();
        seiten = BuildPagesAufPdf(druck);
    }
    state.counters["Zeilen"] = kZeilen;
    state.counters["Seiten"] = seiten;
}
BENCHMARK(BM_BuildPages)->Unit(benchmark::kMillisecond);

void BM_ZusammenstellungAlsPdf(benchmark::State& state)
{
    CEckdatenDruck druck;
    Fuelle(druck, Zeilen());
    const int seiten = BuildPagesAufPdf(druck);
    qsizetype bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        bytes = JobAlsPdf(druck, seiten, buffer);
        if (bytes < 0) state.SkipWithError("PDF not written");
    }
    state.counters["Seiten"] = seiten;
    state.counters["Seiten/s"] = benchmark::Counter(static_cast<double>(seiten), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["Bytes/Seite"] = static_cast<double>(bytes) / std::max(seiten, 1);
}
BENCHMARK(BM_ZusammenstellungAlsPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// BuildPages of one row whose cell `zelle` is replaced by `text`.
void BuildPagesEinerZeile(benchmark::State& state, std::size_t zelle, const std::string& text)
{
    std::vector<Messzeile> zeilen = Messzeilen(1);
    std::vector<std::string> zellen(1);
    for (const char c : zeilen[0].zeile) {
        if (c == '|')
            zellen.emplace_back();
        else
            zellen.back() += c;
    }
    zellen[zelle] = text;
    zeilen[0].zeile.clear();
    for (const std::string& z : zellen) {
        zeilen[0].zeile += z;
        zeilen[0].zeile += '|';
    }
    CEckdatenDruck druck;
    for (auto _ : state) {
        state.PauseTiming();
        // A prefix of three characters: the hyphen after it is the first that may take a cut.
        Fuelle(druck, zeilen, "K17");
        state.ResumeTiming();
        benchmark::DoNotOptimize(BuildPagesAufPdf(druck));
    }
    state.counters["Zeichen"] = static_cast<double>(text.size());
}

// A protocol number of hyphens ("K17-" and the run): every hyphen may take a cut.
void BM_Bindestriche(benchmark::State& state)
{
    BuildPagesEinerZeile(state, 0, std::string(static_cast<std::size_t>(state.range(0)), '-'));
}
BENCHMARK(BM_Bindestriche)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// A soil text of word parts, each cut leaving a rest that begins with a part and is cut again.
void BM_Wortteile(benchmark::State& state)
{
    std::string boden = "xxx";
    while (boden.size() < static_cast<std::size_t>(state.range(0)))
        boden += "bergbau";
    BuildPagesEinerZeile(state, 6, boden);
}
BENCHMARK(BM_Wortteile)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// A few rows of several schemes, to look at.
int SchreibeBeispiel(const char* pfad)
{
    // Three rows of each of several test types.
    std::vector<Messzeile> alle = Messzeilen(250);
    std::vector<Messzeile> zeilen;
    for (std::size_t i = 0; i < alle.size(); ++i)
        if (i % 25 < 3) zeilen.push_back(std::move(alle[i]));
    // A row with a cell that wraps over several lines.
    zeilen[2].zeile = fmt::format("1002|20240305|BA 1|0+250|Bodenverbesserungsschicht|rechts 2,5 m|"
                                  "Frostschutzkiessand|Seitenentnahme|erdfeucht|{}|PV 12|2.105|7.8|9.1|1.95|",
                                  Kuerzel(zeilen[2].protokoll));
    CEckdatenDruck druck;
    Fuelle(druck, zeilen);
    const int seiten = BuildPagesAufPdf(druck);
    QBuffer buffer;
    const qsizetype bytes = JobAlsPdf(druck, seiten, buffer);
    if (bytes < 0) return 1;
    std::FILE* f = std::fopen(pfad, "wb");
    if (f == nullptr) return 1;
    const bool ok = std::fwrite(buffer.data().constData(), 1, static_cast<std::size_t>(bytes), f) == static_cast<std::size_t>(bytes);
    return std::fclose(f) == 0 && ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetUpFonts();
    // The print options' defaults (the protocol number printed), whatever the user's settings say.
    CMemoryOptionStore store;
    const COptionStoreScope scope(&store);
    Einstellungen().ReadDruckOptionen();
    CDib logo;
    std::string folder;
    if (GetProgramFolder(folder) && LoadFirmenlogo(logo, folder)) SetFirmenlogo(&logo);

    int rc = 0;
    if (argc == 3 && std::strcmp(argv[1], "--pdf") == 0) {
        rc = SchreibeBeispiel(argv[2]);
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    SetFirmenlogo(nullptr);
    return rc;
}
