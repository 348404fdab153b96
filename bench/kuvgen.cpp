// kuvgen OUT.kuv [protocols]: writes the synthetic project of the load benchmark, for looking at
// it with the tools or for profiling a load of a smaller file.
#include <charconv>
#include <cstdio>
#include <string_view>

#include "bench/gen_project.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: kuvgen OUT.kuv [protocols]\n");
        return 2;
    }
    int protokolle = kStandardProtokolle;
    if (argc == 3) {
        const std::string_view arg = argv[2];
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), protokolle);
        if (ec != std::errc() || end != arg.data() + arg.size() || protokolle < 0) {
            std::fprintf(stderr, "kuvgen: not a protocol count: %s\n", argv[2]);
            return 2;
        }
    }
    GenStatistik statistik;
    std::string fehler;
    if (!GenerateProject(argv[1], protokolle, statistik, fehler)) {
        std::fprintf(stderr, "kuvgen: %s\n", fehler.c_str());
        return 1;
    }
    std::printf("%s: %llu bytes, %d protocol records (%d replaced, %d removed), %d measurements, %d titles, "
                "longest record %u bytes\n",
        argv[1], static_cast<unsigned long long>(statistik.bytes), statistik.protokolle, statistik.ersetzt,
        statistik.entfernt, statistik.messungen, statistik.titel, statistik.groessterSatz);
    return 0;
}
