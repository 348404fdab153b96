// Small helpers for tests that build files: a private temporary folder and whole-file I/O.
#pragma once

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

class TempDir {
public:
    explicit TempDir(const std::filesystem::path& basis = std::filesystem::temp_directory_path())
    {
        std::string pattern = (basis / "kuvtest.XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data()))
            m_path = made;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(std::string_view name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline void WriteFileBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the entries of a folder, sorted.
inline std::vector<std::string> Dateinamen(const std::filesystem::path& ordner)
{
    std::vector<std::string> namen;
    for (const auto& e : std::filesystem::directory_iterator(ordner)) namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
}

// Lets files of this process grow to `bytes` only, while it lives: a write beyond fails with EFBIG
// as on a full disk. Programs started meanwhile inherit the limit and the ignored signal.
class Dateigrenze {
public:
    explicit Dateigrenze(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_vorher);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit grenze = m_vorher;
        grenze.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &grenze);
    }
    ~Dateigrenze()
    {
        setrlimit(RLIMIT_FSIZE, &m_vorher);
        std::signal(SIGXFSZ, m_signal);
    }
    Dateigrenze(const Dateigrenze&) = delete;
    Dateigrenze& operator=(const Dateigrenze&) = delete;

private:
    rlimit m_vorher{};
    void (*m_signal)(int) = SIG_DFL;
};

// Where a test puts the folders of another user: TMPDIR where every folder on the way to it may be
// searched by anyone, else the first such of /tmp, /var/tmp and /dev/shm. Empty when there is none.
inline std::filesystem::path OrtFuerAlle()
{
    const auto erreichbar = [](const std::filesystem::path& ort) {
        std::error_code ec;
        const std::filesystem::path echt = std::filesystem::canonical(ort, ec);
        if (ec) return false;
        for (std::filesystem::path p = echt;; p = p.parent_path()) {
            struct stat st {};
            if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & S_IXOTH) == 0) return false;
            if (p == p.parent_path()) return true;
        }
    };
    std::error_code ec;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (!ec && erreichbar(tmp)) return tmp;
    for (const char* ort : {"/tmp", "/var/tmp", "/dev/shm"})
        if (erreichbar(ort)) return ort;
    return {};
}

// Points TMPDIR at `ordner` while it lives (made if missing, open to all and sticky, as /tmp is),
// so that another user a test drops to has a temporary folder it may use.
class TmpdirFuer {
public:
    explicit TmpdirFuer(const std::filesystem::path& ordner)
    {
        if (const char* alt = std::getenv("TMPDIR")) m_alt = alt;
        std::filesystem::create_directories(ordner);
        ::chmod(ordner.c_str(), 01777);
        ::setenv("TMPDIR", ordner.c_str(), 1);
    }
    ~TmpdirFuer()
    {
        if (m_alt.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", m_alt.c_str(), 1);
    }
    TmpdirFuer(const TmpdirFuer&) = delete;
    TmpdirFuer& operator=(const TmpdirFuer&) = delete;

private:
    std::string m_alt;
};
