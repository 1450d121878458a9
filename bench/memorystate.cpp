// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/memorystate.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

// Plain system calls and no allocation: the fragmenting process is forked from one that may run
// other threads.

namespace {

constexpr size_t regionBytes = size_t(128) << 20;

// The start of a /proc file, at most `size` - 1 bytes, ending with 0; empty when unreadable.
void readProcFile(const char *name, char *text, size_t size)
{
    text[0] = 0;
    const int file = open(name, O_RDONLY);
    if (file < 0)
        return;
    size_t length = 0;
    for (ssize_t got = 1; got > 0 && length + 1 < size; length += size_t(got))
        got = read(file, text + length, size - 1 - length);
    close(file);
    text[length] = 0;
}

// MemAvailable of /proc/meminfo in bytes; 0 when unknown.
qint64 availableBytes()
{
    char text[4096];
    readProcFile("/proc/meminfo", text, sizeof text);
    const char *line = std::strstr(text, "MemAvailable:");
    return line ? std::strtoll(line + std::strlen("MemAvailable:"), nullptr, 10) * 1024 : 0;
}

// Takes free 2 MiB blocks as huge pages and gives each back but for one small page, region after
// region: the pages given back are too small for the next huge pages, so every region breaks up
// blocks of its own, and little memory is held. Returns the bytes it holds.
qint64 fragment(qint64 scarceBlocks, qint64 reserveBytes)
{
    constexpr size_t hugePage = size_t(2) << 20;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    qint64 held = 0;
    while (freeHugePageBlocks() >= scarceBlocks &&
           availableBytes() > reserveBytes + qint64(regionBytes)) {
        void *memory = mmap(nullptr, regionBytes + hugePage, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            break;
        auto *bytes = reinterpret_cast<char *>(
            (reinterpret_cast<uintptr_t>(memory) + hugePage - 1) & ~uintptr_t(hugePage - 1));
        madvise(bytes, regionBytes, MADV_HUGEPAGE);
        for (size_t offset = 0; offset < regionBytes; offset += page)
            bytes[offset] = 1;
        for (size_t offset = 0; offset < regionBytes; offset += hugePage)
            madvise(bytes + offset + page, hugePage - page, MADV_DONTNEED);
        held += qint64(regionBytes / hugePage * page);
    }
    return held;
}

} // namespace

qint64 freeHugePageBlocks()
{
    // Per zone the free blocks of order 0, 1, ... 10; with 4 KiB pages order 9 is 2 MiB.
    char text[4096];
    readProcFile("/proc/buddyinfo", text, sizeof text);
    if (!text[0] || sysconf(_SC_PAGESIZE) != 4096)
        return -1;
    qint64 blocks = 0;
    for (const char *zone = std::strstr(text, "zone"); zone; zone = std::strstr(zone + 1, "zone")) {
        const char *p = zone + 4;
        while (*p == ' ')
            ++p;
        while (*p && *p != ' ') // the zone's name
            ++p;
        char *next = nullptr;
        for (int order = 0;; ++order, p = next) {
            const qint64 count = std::strtoll(p, &next, 10);
            if (next == p)
                break;
            if (order >= 9)
                blocks += count << (order - 9);
        }
    }
    return blocks;
}

bool compactMemory()
{
    const int file = open("/proc/sys/vm/compact_memory", O_WRONLY);
    if (file < 0)
        return false;
    const bool written = write(file, "1\n", 2) == 2;
    close(file);
    return written;
}

MemoryFragmenter::MemoryFragmenter(qint64 scarceBlocks, qint64 reserveBytes)
{
    int ready[2], hold[2];
    if (pipe(ready) != 0)
        return;
    if (pipe(hold) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    child = fork();
    if (child == 0) {
        close(ready[0]);
        close(hold[1]);
        const qint64 bytes = fragment(scarceBlocks, reserveBytes);
        [[maybe_unused]] const ssize_t written = write(ready[1], &bytes, sizeof bytes);
        char end;
        while (read(hold[0], &end, 1) > 0) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    release = hold[1];
    if (child < 0 || read(ready[0], &held, sizeof held) != ssize_t(sizeof held))
        held = 0;
    close(ready[0]);
}

MemoryFragmenter::~MemoryFragmenter()
{
    if (release >= 0)
        close(release);
    if (child > 0)
        waitpid(child, nullptr, 0);
}
