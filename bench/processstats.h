// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What one run of a child process cost.
struct ProcessStats
{
    bool started = false;         // false when the program could not be started at all
    bool timedOut = false;        // killed when its time was up
    int exitStatus = -1;          // the exit code, or 128 + the signal that ended it
    double seconds = 0;           // wall time from spawning to reaping
    qint64 peakResidentBytes = 0; // the child's peak resident set size

    bool succeeded() const { return started && !timedOut && exitStatus == 0; }
};

struct ProcessOptions
{
    QStringList environment; // NAME=value entries added to or replacing the inherited ones
    QString outputFile = QStringLiteral("/dev/null"); // standard output goes here
    QString errorFile = QStringLiteral("/dev/null");  // standard error goes here
    double timeoutSeconds = 0;                        // 0: wait as long as it takes
};

// Runs `command` (the program, looked up in PATH, then its arguments) and waits for it to end,
// killing it when it runs out of time.
ProcessStats runProcess(const QStringList &command, const ProcessOptions &options = {});

// The middle value, or the mean of the two middle values; 0 for no values.
double median(QList<double> values);
