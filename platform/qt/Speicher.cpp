#include "platform/qt/Speicher.h"

#include <cstdlib> // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void SetzeSpeicherSchwellen()
{
#if defined(__GLIBC__)
    // Fixed values also end glibc's own adjustment of the mmap threshold, which starts at 128 kB.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}
