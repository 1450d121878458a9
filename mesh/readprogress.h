// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <atomic>

// How far a reader has come through its file, and the request to stop it, shared between the
// reader's thread and the one that watches it. Readers check the request at every buffer they
// read, so a cancelled read ends within one buffer.
class ReadProgress
{
public:
    // Bytes read so far against the file's size; -1 while the size is unknown (a pipe).
    double fraction() const
    {
        const qint64 size = total.load(std::memory_order_relaxed);
        if (size <= 0)
            return size == 0 ? 1.0 : -1.0;
        return std::min(1.0, double(done.load(std::memory_order_relaxed)) / double(size));
    }
    void cancel() { stop.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return stop.load(std::memory_order_relaxed); }

    // For the reader.
    void setTotal(qint64 bytes) { total.store(bytes, std::memory_order_relaxed); }
    void advance(qint64 bytes) { done.fetch_add(bytes, std::memory_order_relaxed); }

private:
    std::atomic<qint64> total{-1};
    std::atomic<qint64> done{0};
    std::atomic<bool> stop{false};
};
