// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshreadresult.h"
#include "mesh/readprogress.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

// A mesh reader for a loader that has read 40 % of a file of known size, or some of one of
// unknown size, and waits there until it is cancelled; then it sets `stopped`.
struct StalledReader
{
    std::atomic<bool> *stopped;
    bool sizeKnown = true;

    MeshReadResult operator()(const QString &, ReadProgress *progress) const
    {
        progress->setTotal(sizeKnown ? 100 : -1);
        progress->advance(40);
        while (!progress->cancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        *stopped = true;
        return cancelledRead();
    }
};
