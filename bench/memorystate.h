// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <sys/types.h>

// The state of the machine's free memory that a measurement starts from. A desktop that has run
// for days has its free memory in small pieces, and the kernel then has few blocks left to back
// transparent huge pages; right after compacting it has many.

// How many free blocks of 2 MiB or more the kernel holds (from /proc/buddyinfo); -1 when unknown.
qint64 freeHugePageBlocks();

// Asks the kernel to compact all free memory into large blocks (/proc/sys/vm/compact_memory,
// root only); false when that is not possible here.
bool compactMemory();

// While it lives, a process of its own holds one small page of every free 2 MiB block it found, so
// that the kernel's free memory lies in pieces too small for huge pages (until the kernel moves
// those pages to make room for one). In a process of its own, so that what it holds counts
// neither in this process nor in the peaks of the processes this one starts.
class MemoryFragmenter
{
public:
    // Takes memory until fewer than `scarceBlocks` free 2 MiB blocks remain, or until only
    // `reserveBytes` of memory are left for other programs.
    explicit MemoryFragmenter(qint64 scarceBlocks = 32, qint64 reserveBytes = qint64(3) << 30);
    ~MemoryFragmenter();
    MemoryFragmenter(const MemoryFragmenter &) = delete;
    MemoryFragmenter &operator=(const MemoryFragmenter &) = delete;

    qint64 heldBytes() const { return held; }

private:
    pid_t child = -1;
    int release = -1; // closing it ends the process
    qint64 held = 0;
};
