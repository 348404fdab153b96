// Runs the fuzz target over every file of the folders given on the command line, in name order,
// so that the corpus and the saved findings replay as an ordinary test without libFuzzer.
// A file named *.hex holds its input as hexadecimal text (white space and '#' comment lines are
// skipped), so that a finding can be kept as readable text.
#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool DecodeHex(const std::string& text, std::string& bytes)
{
    bytes.clear();
    int high = -1;
    bool comment = false;
    for (char c : text) {
        if (comment) {
            comment = c != '\n';
            continue;
        }
        if (c == '#') {
            comment = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        const int v = HexValue(c);
        if (v < 0) return false;
        if (high < 0) {
            high = v;
        } else {
            bytes += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    return high < 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    // Each fuzz target has a replay program of its own; messages name the one running.
    const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "replay";
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER...\n", name.c_str());
        return 2;
    }
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], ec))
            if (entry.is_regular_file() && entry.path().filename() != "README.md") files.push_back(entry.path());
        if (ec) {
            std::fprintf(stderr, "%s: cannot read folder %s\n", name.c_str(), argv[i]);
            return 1;
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (!in.good() && !in.eof()) {
                std::fprintf(stderr, "%s: cannot read %s\n", name.c_str(), file.c_str());
                return 1;
            }
            if (file.extension() == ".hex") {
                std::string decoded;
                if (!DecodeHex(bytes, decoded)) {
                    std::fprintf(stderr, "%s: not hexadecimal text: %s\n", name.c_str(), file.c_str());
                    return 1;
                }
                bytes = std::move(decoded);
            }
            // Printed first, so that a crash names its input.
            std::fprintf(stderr, "%s\n", file.c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    std::printf("%s: %zu inputs replayed\n", name.c_str(), replayed);
    return 0;
}
