// The allocator's settings for printing. Writing a PDF allocates and frees buffers of some
// hundred kilobytes to several megabytes for every page; with glibc's defaults the heap gives that
// memory back to the system after each page and faults it in again for the next, which costs
// about half the time of a long job. Call once at the start of main, before other threads run.
#pragma once

// Keeps up to 64 MiB free at the top of the heap and serves blocks below 32 MiB from it (glibc
// only; elsewhere it does nothing).
void SetzeSpeicherSchwellen();
