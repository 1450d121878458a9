// SPDX-License-Identifier: GPL-3.0-or-later
// settings-benchmark: what reading unusual settings files costs, each case in a child process of
// its own, so that its peak memory is its own: wall time (median of the runs) and peak resident
// memory, against reading the same file with `cat` and against the program reading no settings
// file at all. The files are those the tests read (tests/hostilesettings.h), in their full sizes.

#include "bench/processstats.h"
#include "files/settingsfile.h"
#include "generators/hostilesettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace {

// The child: reads one settings file as the Open command does and tells how it went.
int readOne(const QString &fileName)
{
    const SettingsFileRead read = readSettingsFile(fileName);
    static const char *const names[] = {"absent", "refused", "malformed", "read"};
    std::printf("%s, %lld sets%s%s\n", names[int(read.status)],
                qlonglong(read.settings.pointClouds.size()), read.problem.isEmpty() ? "" : ": ",
                qPrintable(read.problem));
    return 0;
}

struct Case
{
    const char *name;
    // Written as the file, unless kind says otherwise, by a child process: a child spawned from
    // this one starts its peak memory count at this one's size, which must stay small.
    std::function<QByteArray()> text;
    const char *kind; // "text", "pipe", "zero", "sparse"
};

const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        {"named pipe", {}, "pipe"},
        {"link to /dev/zero", {}, "zero"},
        {"2 GB sparse file", {}, "sparse"},
        {"1,000 sets nested in points", [] { return nestedPointClouds(1000); }, "text"},
        {"100 sets nested in points", [] { return nestedPointClouds(100); }, "text"},
        {"16,000 levels", [] { return deepNesting(16000); }, "text"},
        {"100,000 levels", [] { return deepNesting(100000); }, "text"},
        {"4,096 characters x 10,000 references", [] { return entityExpansion(4096, 10000); },
         "text"},
        {"1,000,000 points", [] { return manyPoints(1000000); }, "text"},
        {"100,000 sets", [] { return manySets(100000); }, "text"},
    };
    return all;
}

// The child that makes the file of case `index`.
int writeOne(int index, const QString &fileName)
{
    const Case &c = cases()[std::size_t(index)];
    if (qstrcmp(c.kind, "pipe") == 0) {
        mkfifo(QFile::encodeName(fileName).constData(), 0600);
    } else if (qstrcmp(c.kind, "zero") == 0) {
        QFile::link(QStringLiteral("/dev/zero"), fileName);
    } else {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(fileName));
        if (qstrcmp(c.kind, "sparse") == 0)
            file.resize(qint64(2) << 30);
        else
            file.write(c.text());
    }
    return 0;
}

struct Measured
{
    double seconds;
    qint64 peakBytes;
    QString outcome;
};

Measured measure(const QStringList &command, int runs, const QString &outputFile = QString())
{
    QList<double> seconds;
    qint64 peak = 0;
    ProcessOptions options;
    options.timeoutSeconds = 60;
    if (!outputFile.isEmpty())
        options.outputFile = outputFile;
    for (int run = 0; run < runs; ++run) {
        const ProcessStats stats = runProcess(command, options);
        if (!stats.succeeded())
            return {stats.seconds, stats.peakResidentBytes,
                    stats.timedOut ? QStringLiteral("timed out") : QStringLiteral("failed")};
        seconds << stats.seconds;
        peak = std::max(peak, stats.peakResidentBytes);
    }
    QString outcome;
    if (!outputFile.isEmpty()) {
        QFile output(outputFile);
        if (output.open(QIODevice::ReadOnly))
            outcome = QString::fromUtf8(output.readAll()).trimmed().left(70);
    }
    return {median(seconds), peak, outcome};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--read"))
        return readOne(arguments[2]);
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--write"))
        return writeOne(arguments[2].toInt(), arguments[3]);
    const int runs = arguments.size() == 3 && arguments[1] == QLatin1String("--runs")
                         ? std::max(1, arguments[2].toInt())
                         : 5;

    QTemporaryDir dir;
    const QString self = QCoreApplication::applicationFilePath();
    const QString output = dir.filePath(QStringLiteral("output.txt"));
    const Measured none =
        measure({self, QStringLiteral("--read"), dir.filePath("absent.xml")}, runs, output);
    std::printf("%d runs each; reading no file: %.3f s, peak %.1f MB\n\n", runs, none.seconds,
                double(none.peakBytes) / 1e6);
    std::printf("%-38s %9s %9s %9s %9s %9s  %s\n", "case", "file MB", "read s", "peak MB",
                "extra/file", "cat s", "outcome");
    for (int i = 0; i < int(cases().size()); ++i) {
        const Case &c = cases()[std::size_t(i)];
        const QString fileName = dir.filePath(QStringLiteral("case%1.xml").arg(i));
        runProcess({self, QStringLiteral("--write"), QString::number(i), fileName});
        const Measured read = measure({self, QStringLiteral("--read"), fileName}, runs, output);
        const bool text = qstrcmp(c.kind, "text") == 0;
        const double fileBytes = double(QFileInfo(fileName).size());
        const Measured cat =
            text ? measure({QStringLiteral("cat"), fileName}, runs) : Measured{0, 0, QString()};
        const double extra = double(read.peakBytes - none.peakBytes);
        std::printf("%-38s %9.3f %9.3f %9.1f %9s %9s  %s\n", c.name, fileBytes / 1e6, read.seconds,
                    double(read.peakBytes) / 1e6,
                    text ? qPrintable(QString::number(extra / fileBytes, 'f', 1)) : "-",
                    text ? qPrintable(QString::number(cat.seconds, 'f', 3)) : "-",
                    qPrintable(read.outcome));
    }
    return 0;
}
