/*
 * Closes an owned descriptor at most once: each path that drops it first swaps in -1, so a later
 * Schliesse does nothing.
 */
#include "foundation/Deskriptor.h"

#include <cerrno>
#include <unistd.h>

CDeskriptor& CDeskriptor::operator=(CDeskriptor&& anderer) noexcept
{
    if (this != &anderer) {
        Schliesse();
        m_fd = std::exchange(anderer.m_fd, -1);
    }
    return *this;
}

int CDeskriptor::Schliesse()
{
    if (m_fd < 0) return 0;
    return ::close(std::exchange(m_fd, -1)) == 0 ? 0 : errno;
}

std::string FdPfad(int fd) { return "/proc/self/fd/" + std::to_string(fd); }
