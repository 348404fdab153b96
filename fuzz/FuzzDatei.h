// The private file that a fuzz target writes every input to, so that the project reader opens it
// as it opens a user's file. One per process, removed with its folder at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

class FuzzDatei {
public:
    FuzzDatei()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kuvfuzz.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("fuzz: mkdtemp");
            std::abort();
        }
        m_dir = pattern;
        m_path = m_dir + "/input.kuv";
    }
    ~FuzzDatei()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    FuzzDatei(const FuzzDatei&) = delete;
    FuzzDatei& operator=(const FuzzDatei&) = delete;

    const std::string& Write(const std::uint8_t* data, std::size_t size)
    {
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            std::perror("fuzz: open");
            std::abort();
        }
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n <= 0) {
                std::perror("fuzz: write");
                std::abort();
            }
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        return m_path;
    }

private:
    std::string m_dir;
    std::string m_path;
};
