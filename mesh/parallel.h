// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <thread>
#include <vector>

// The cores this process may run on: a process pinned to some (taskset, a container's cpuset)
// has fewer than the machine, and a thread for each of the others would only wait its turn.
inline qsizetype usableCores()
{
    return qsizetype(std::max(QThread::idealThreadCount(), 1));
}

// Splits [0, count) into consecutive parts, one per core but none smaller than `minimumPart`,
// runs work(first, last) on each part (the last on the calling thread) and returns when all are
// done. A count below twice `minimumPart` runs on the calling thread alone.
template <typename Work> void forEachPart(qsizetype count, qsizetype minimumPart, const Work &work)
{
    const qsizetype parts =
        std::clamp(count / std::max(minimumPart, qsizetype(1)), qsizetype(1), usableCores());
    std::vector<std::thread> threads;
    threads.reserve(size_t(parts - 1));
    for (qsizetype part = 0; part < parts; ++part) {
        const qsizetype first = count * part / parts;
        const qsizetype last = count * (part + 1) / parts;
        if (part + 1 < parts)
            threads.emplace_back(work, first, last);
        else
            work(first, last);
    }
    for (std::thread &thread : threads)
        thread.join();
}
