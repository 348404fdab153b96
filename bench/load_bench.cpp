// Loading a project of about 100 MB: CProtokolle::Load against the floor of reading the file and
// parsing every record text with pugixml alone, and the peak memory of one load. Then the title
// paths of small projects with deep and wide title lists, as kuvdump and the lists ask for them.
//
// The file is generated once per run into a private temporary folder, or taken from
// KUV_BENCH_FILE. The peak memory is measured in a fresh child process (this program started
// again with --kuv-peak-child), as VmHWM after one load minus VmHWM of a child that loads nothing.
// The title cases make their own small files; `--benchmark_filter=titel` with KUV_BENCH_FILE set
// to any small project runs them without generating the large one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pugixml.hpp>

#include "bench/gen_project.h"
#include "foundation/Protokolle.h"
#include "foundation/SatzDatei.h"
#include "foundation/TextUtil.h"

namespace {

constexpr const char* kPeakChild = "--kuv-peak-child";

struct BenchDatei {
    std::string path;
    std::uint64_t bytes = 0;
    std::filesystem::path tempDir; // empty when the file was given
};

BenchDatei g_datei;

bool PrepareFile()
{
    if (const char* given = std::getenv("KUV_BENCH_FILE"); given && *given) {
        std::error_code ec;
        g_datei.path = given;
        g_datei.bytes = std::filesystem::file_size(g_datei.path, ec);
        if (ec) {
            std::fprintf(stderr, "load_bench: cannot read KUV_BENCH_FILE %s\n", given);
            return false;
        }
        std::fprintf(stderr, "load_bench: %s, %llu bytes\n", given, static_cast<unsigned long long>(g_datei.bytes));
        return true;
    }
    g_datei.tempDir = MakeBenchTempDir("load_bench");
    if (g_datei.tempDir.empty()) return false;
    g_datei.path = (g_datei.tempDir / "bench.kuv").string();

    GenStatistik statistik;
    std::string fehler;
    if (!GenerateProject(g_datei.path, kStandardProtokolle, statistik, fehler)) {
        std::fprintf(stderr, "load_bench: %s\n", fehler.c_str());
        return false;
    }
    g_datei.bytes = statistik.bytes;
    std::fprintf(stderr,
        "load_bench: generated %llu bytes, %d protocol records (%d replaced, %d removed), %d measurements, "
        "%d titles, longest record %u bytes\n",
        static_cast<unsigned long long>(statistik.bytes), statistik.protokolle, statistik.ersetzt, statistik.entfernt,
        statistik.messungen, statistik.titel, statistik.groessterSatz);
    return true;
}

// --- Peak memory -----------------------------------------------------------------------------

// The child: load once (or nothing for the baseline) and print the high-water mark in kB.
int PeakChild(const char* path)
{
    int count = 0;
    if (path != nullptr) {
        CProtokolle protokolle;
        if (!protokolle.Load(path)) return 1;
        count = protokolle.GetCount();
        std::printf("%ld %d\n", PeakKib(), count);
        return 0;
    }
    std::printf("%ld %d\n", PeakKib(), count);
    return 0;
}

// Starts this program again as a child so that its high-water mark holds nothing of this process.
std::optional<long> ChildHwmKb(const char* path)
{
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        if (path != nullptr)
            ::execl("/proc/self/exe", "load_bench", kPeakChild, path, static_cast<char*>(nullptr));
        else
            ::execl("/proc/self/exe", "load_bench", kPeakChild, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    const long kb = std::strtol(out.c_str(), nullptr, 10);
    return kb > 0 ? std::optional<long>(kb) : std::nullopt;
}

struct Peak {
    bool ok = false;
    double loadMiB = 0;      // growth of the high-water mark through the load
    double baselineMiB = 0;  // high-water mark of a child that loads nothing
    double ratio = 0;        // load growth / file size
};

Peak g_peak;

void MeasurePeak()
{
    const auto basis = ChildHwmKb(nullptr);
    const auto load = ChildHwmKb(g_datei.path.c_str());
    if (!basis || !load) {
        std::fprintf(stderr, "load_bench: peak-memory child failed\n");
        return;
    }
    g_peak.ok = true;
    g_peak.baselineMiB = static_cast<double>(*basis) / 1024.0;
    g_peak.loadMiB = static_cast<double>(*load - *basis) / 1024.0;
    g_peak.ratio = static_cast<double>(*load - *basis) * 1024.0 / static_cast<double>(g_datei.bytes);
}

// --- Benchmarks -----------------------------------------------------------------------------

void BM_Load(benchmark::State& state)
{
    int count = 0;
    for (auto _ : state) {
        auto protokolle = std::make_unique<CProtokolle>();
        if (!protokolle->Load(g_datei.path)) {
            state.SkipWithError("CProtokolle::Load failed");
            break;
        }
        count = protokolle->GetCount();
        benchmark::DoNotOptimize(count);
        // Freeing the project is not part of the load.
        state.PauseTiming();
        protokolle.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(g_datei.bytes));
    state.counters["protokolle"] = count;
    if (g_peak.ok) {
        state.counters["peak_MiB"] = g_peak.loadMiB;
        state.counters["peak_x_file"] = g_peak.ratio;
    }
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ok = got == bytes.size();
    }
    ::close(fd);
    return ok;
}

// The least any reader of the file must do: read it and parse each live record's text, with the
// parse options of the program's XML cursor. `latin1` lets pugixml turn the single-byte text into
// UTF-8 as well, the counterpart of the Windows-1252 decoding the program does.
void BM_Floor(benchmark::State& state, bool latin1)
{
    constexpr unsigned kOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata;
    const pugi::xml_encoding encoding = latin1 ? pugi::encoding_latin1 : pugi::encoding_utf8;
    std::size_t documents = 0;
    std::string bytes;
    for (auto _ : state) {
        if (!ReadWholeFile(g_datei.path, bytes)) {
            state.SkipWithError("cannot read the file");
            break;
        }
        documents = 0;
        pugi::xml_document doc;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        std::size_t pos = 0;
        while (bytes.size() - pos >= CSatzDatei::kKopfLaenge) {
            const std::uint32_t length = p[pos] | (p[pos + 1] << 8) | (p[pos + 2] << 16) | (static_cast<std::uint32_t>(p[pos + 3]) << 24);
            const bool live = p[pos + 5] == 0;
            pos += CSatzDatei::kKopfLaenge;
            if (length > CSatzDatei::kMaxTextLaenge || bytes.size() - pos < length) break;
            if (live) {
                if (doc.load_buffer(bytes.data() + pos, length, kOptions, encoding)) ++documents;
                benchmark::DoNotOptimize(doc.first_child());
            }
            pos += length;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(g_datei.bytes));
    state.counters["dokumente"] = static_cast<double>(documents);
}

// --- Title paths --------------------------------------------------------------------------------

// A loaded project asked for the path of every title: what kuvdump and the lists do. The deepest
// title list a project file can hold has 690 titles (one record of at most 16383 bytes); deeper
// and wider lists come through the overview document, which has no such bound.
struct TitelFall {
    const char* name;
    TitelForm form;
    int anzahl;
    bool uebersicht; // through CProtokolle::LoadFromUebersicht instead of a project file
    std::string quelle; // the project file or the overview document
};

std::filesystem::path g_titelDir;
std::vector<TitelFall> g_titelFaelle = {
    {"titel_tief_690", TitelForm::Tief, 690, false, {}},
    {"titel_breit_690", TitelForm::Breit, 690, false, {}},
    {"titel_tief_2000", TitelForm::Tief, 2000, true, {}},
    {"titel_breit_20000", TitelForm::Breit, 20000, true, {}},
};

void RemoveTitelDir()
{
    if (g_titelDir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(g_titelDir, ec);
}

bool PrepareTitelFaelle()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kuvtitel.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("load_bench: mkdtemp");
        return false;
    }
    g_titelDir = pattern;
    std::atexit(RemoveTitelDir);
    for (TitelFall& fall : g_titelFaelle) {
        const std::vector<std::string> titel = TitelEintraege(fall.form, fall.anzahl);
        if (fall.uebersicht) {
            std::string xml = "<protokolle4uebersicht version=\"0.0.1\"><titelbaum>";
            for (const std::string& entry : titel) xml += "<titel>" + entry + "</titel>";
            xml += "</titelbaum><gewaehlteTitel><titel_ID>0</titel_ID></gewaehlteTitel></protokolle4uebersicht>";
            fall.quelle = std::move(xml);
            continue;
        }
        fall.quelle = (g_titelDir / (std::string(fall.name) + ".kuv")).string();
        std::string fehler;
        if (!GenerateTitelProject(fall.quelle, titel, 200, fehler)) {
            std::fprintf(stderr, "load_bench: %s: %s\n", fall.name, fehler.c_str());
            return false;
        }
    }
    return true;
}

void BM_TitelPfade(benchmark::State& state, const TitelFall* fall)
{
    std::size_t bytes = 0;
    std::size_t titel = 0;
    for (auto _ : state) {
        CProtokolle protokolle;
        const bool ok =
            fall->uebersicht ? protokolle.LoadFromUebersicht(fall->quelle) : protokolle.Load(fall->quelle);
        if (!ok) {
            state.SkipWithError("loading the title list failed");
            break;
        }
        bytes = 0;
        titel = protokolle.GetTitelListe().size();
        for (const std::string& entry : protokolle.GetTitelListe())
            bytes += protokolle.GetTitelPfad(GetField(entry, '|', 0)).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["titel"] = static_cast<double>(titel);
    state.counters["pfad_bytes"] = static_cast<double>(bytes);
}

// Passes everything to the console and keeps each benchmark's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
            m_ms[run.run_name.function_name] = run.GetAdjustedRealTime() * TimeFactor(run.time_unit);
        }
    }
    std::optional<double> Ms(const std::string& name) const
    {
        const auto it = m_ms.find(name);
        return it == m_ms.end() ? std::nullopt : std::optional<double>(it->second);
    }

private:
    static double TimeFactor(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1.0;
        case benchmark::kSecond: return 1e3;
        }
        return 1.0;
    }
    std::map<std::string, double> m_ms;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], kPeakChild) == 0) return PeakChild(argc >= 3 ? argv[2] : nullptr);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!PrepareFile()) return 1;
    MeasurePeak();

    benchmark::RegisterBenchmark("load", BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
    benchmark::RegisterBenchmark("floor_pugixml", BM_Floor, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
    benchmark::RegisterBenchmark("floor_pugixml_latin1", BM_Floor, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

    if (!PrepareTitelFaelle()) return 1;
    for (const TitelFall& fall : g_titelFaelle)
        benchmark::RegisterBenchmark(fall.name, BM_TitelPfade, &fall)->Unit(benchmark::kMillisecond)->UseRealTime();

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double fileMiB = static_cast<double>(g_datei.bytes) / (1024.0 * 1024.0);
    std::printf("\nfile: %.1f MiB\n", fileMiB);
    const auto load = reporter.Ms("load");
    if (load) {
        std::printf("load: %.0f ms\n", *load);
        for (const char* floor : {"floor_pugixml", "floor_pugixml_latin1"})
            if (const auto ms = reporter.Ms(floor)) std::printf("%s: %.0f ms, load/floor = %.2f (target <= 2)\n", floor, *ms, *load / *ms);
    }
    if (g_peak.ok)
        std::printf("peak memory of a load: %.1f MiB above a baseline of %.1f MiB = %.2f x file size (target < 3)\n",
            g_peak.loadMiB, g_peak.baselineMiB, g_peak.ratio);
    return 0;
}
