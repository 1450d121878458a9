#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What one run of a child process cost.
struct ProcessStats
{
    bool started = false;         // false when the program could not be started at all
    int exitStatus = -1;          // the exit code, or 128 + the signal that ended it
    double seconds = 0;           // wall time from spawning to reaping
    qint64 peakResidentBytes = 0; // the child's peak resident set size

    bool succeeded() const { return started && exitStatus == 0; }
};

// Runs `command` (the program, looked up in PATH, then its arguments) and waits for it. Its
// standard output goes to `outputFile`, its standard error to `errorFile`; `environment` holds
// NAME=value entries that are added to or replace the inherited ones.
ProcessStats runProcess(const QStringList &command, const QStringList &environment = {},
                        const QString &outputFile = QStringLiteral("/dev/null"),
                        const QString &errorFile = QStringLiteral("/dev/null"));

// The middle value, or the mean of the two middle values; 0 for no values.
double median(QList<double> values);
