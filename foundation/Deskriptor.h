// An owned descriptor, and the name by which the system opens one anew.
#pragma once

#include <string>
#include <utility>

class CDeskriptor {
public:
    CDeskriptor() = default;
    explicit CDeskriptor(int fd) : m_fd(fd) {}
    ~CDeskriptor() { Schliesse(); }
    CDeskriptor(CDeskriptor&& anderer) noexcept : m_fd(std::exchange(anderer.m_fd, -1)) {}
    CDeskriptor& operator=(CDeskriptor&& anderer) noexcept;
    CDeskriptor(const CDeskriptor&) = delete;
    CDeskriptor& operator=(const CDeskriptor&) = delete;

    int Get() const { return m_fd; }
    bool Gueltig() const { return m_fd >= 0; }
    int Gib() { return std::exchange(m_fd, -1); }
    // Closes it; the system's answer, 0 or an error number.
    int Schliesse();

private:
    int m_fd = -1;
};

// The name by which the system opens descriptor `fd` anew, also one opened with O_PATH: it reaches
// what the descriptor holds, whatever name that has by now.
std::string FdPfad(int fd);
