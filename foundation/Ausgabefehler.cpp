/*
 * Keeps only the first output failure and, for ENOSPC, tells a full inode table from a full disk.
 */
#include "foundation/Ausgabefehler.h"

#include <cerrno>
#include <sys/statvfs.h>

bool AUSGABEFEHLER::Setze(Ausgabefehler a, int n)
{
    if (art == Ausgabefehler::Keiner) {
        art = a;
        nummer = n;
    }
    return false;
}

bool AUSGABEFEHLER::Zwischenspeicher(int n, const std::string& ort, bool gemacht)
{
    if (Gesetzt()) return false;
    Setze(Ausgabefehler::Zwischenspeicher, n);
    ordner = ort;
    angelegt = gemacht;
    PruefeInode(ort);
    return false;
}

void AUSGABEFEHLER::PruefeInode(const std::string& ort)
{
    struct statvfs sv {};
    // An f_files of 0 means no inode count is reported, so an f_favail of 0 then proves nothing.
    if (nummer == ENOSPC && ::statvfs(ort.c_str(), &sv) == 0 && sv.f_files > 0 && sv.f_favail == 0) keinInode = true;
}
