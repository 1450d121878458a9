// SPDX-License-Identifier: GPL-3.0-or-later
// load-benchmark: how fast mesh files load, as a whole `orvanex --info` process against reading the
// file with cat, in process, and against other mesh tools when they are installed; with the free
// memory compacted and in pieces.

#include "bench/memorystate.h"
#include "bench/processstats.h"
#include "files/meshfile.h"
#include "files/meshloader.h"
#include "mesh/mesh.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

namespace {

// Another program that loads a mesh file and exits, for comparison.
struct OtherTool
{
    QString label;
    QStringList command; // the file name is appended
    QStringList environment;
};

// How a comparison ended when it gave no time.
enum class Outcome
{
    Measured,
    Failed,
    TimedOut
};

QList<OtherTool> installedOtherTools()
{
    QList<OtherTool> tools;
    if (!QStandardPaths::findExecutable(QStringLiteral("CloudCompare")).isEmpty())
        tools.append(
            {QStringLiteral("CloudCompare"),
             {QStringLiteral("CloudCompare"), QStringLiteral("-SILENT"), QStringLiteral("-O")},
             {QStringLiteral("QT_QPA_PLATFORM=offscreen")}});
    if (!QStandardPaths::findExecutable(QStringLiteral("meshlabserver")).isEmpty()) {
        // It insists on an OpenGL context, so it needs a display (run this under xvfb-run).
        if (qEnvironmentVariableIsSet("DISPLAY"))
            tools.append({QStringLiteral("meshlabserver"),
                          {QStringLiteral("meshlabserver"), QStringLiteral("-i")},
                          {}});
        else
            std::fprintf(stderr, "meshlabserver skipped: it needs a display (DISPLAY is unset)\n");
    }
    return tools;
}

struct OtherResult
{
    Outcome outcome = Outcome::Measured;
    QList<double> seconds;
};

struct FileResult
{
    qint64 triangles = 0;
    double ours = 0, cat = 0, inProcess = 0, worker = 0;
    // Median over the runs of worker / (the same read without progress) - 1, each pair in turn.
    double progressCost = 0;
    double cancelSeconds = 0; // median; negative when every read ended before half of it
    qint64 peakResidentBytes = 0;
    QList<OtherResult> others; // per tool
};

// Seconds of loading the file and its derived data into a mesh; negative when it cannot be read.
double loadInProcess(const QString &file, qint64 *triangles)
{
    Mesh mesh;
    QElapsedTimer timer;
    timer.start();
    if (loadMeshFile(mesh, file) != 0)
        return -1;
    const double seconds = double(timer.nsecsElapsed()) * 1e-9;
    *triangles = mesh.triangleCount();
    return seconds;
}

// Seconds of loading as the Open command does: on a worker thread, its progress counted and
// looked at every 10 ms (more often than the progress dialog looks), the mesh taken over at the
// end; without `watched` the same read counts no progress and nobody looks. Negative when the file
// cannot be read.
double loadOnWorker(const QString &file, bool watched)
{
    MeshLoader loader;
    if (!watched)
        loader.setReader([](const QString &name, ReadProgress *) { return readMeshFile(name); });
    QEventLoop loop;
    QTimer poll;
    double fraction = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] { fraction = loader.fraction(); });
    QObject::connect(&loader, &MeshLoader::finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    loader.start(file);
    if (watched)
        poll.start(10);
    loop.exec();
    LoadedMesh loaded = loader.takeResult();
    Mesh mesh;
    mesh.takeGeometry(loaded.mesh);
    const double seconds = double(timer.nsecsElapsed()) * 1e-9;
    return loaded.ok() ? seconds : -1;
}

// Seconds from cancelling a read on a worker, half through the file, to the end of its thread;
// negative when the read ended before.
double cancelHalfWay(const QString &file)
{
    MeshLoader loader;
    loader.start(file);
    while (loader.isLoading() && loader.fraction() < 0.5)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (!loader.isLoading())
        return -1;
    QElapsedTimer timer;
    timer.start();
    loader.cancel();
    while (loader.threadCount() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return double(timer.nsecsElapsed()) * 1e-9;
}

std::optional<FileResult> measure(const QString &file, const QString &orvanex, int runs,
                                  const QList<OtherTool> &others, double timeoutSeconds)
{
    runProcess({QStringLiteral("cat"), file}); // into the page cache
    QList<double> ours, cat, inProcess, worker, unwatched, progressCost, cancel;
    FileResult result;
    result.others.resize(others.size());
    for (int run = 0; run < runs; ++run) {
        const ProcessStats info = runProcess({orvanex, QStringLiteral("--info"), file});
        if (!info.succeeded()) {
            std::fprintf(stderr, "%s: orvanex --info failed (status %d)\n", qPrintable(file),
                         info.exitStatus);
            return std::nullopt;
        }
        ours << info.seconds;
        result.peakResidentBytes = qMax(result.peakResidentBytes, info.peakResidentBytes);
        cat << runProcess({QStringLiteral("cat"), file}).seconds;

        const double loaded = loadInProcess(file, &result.triangles);
        if (loaded < 0)
            return std::nullopt;
        inProcess << loaded;
        // In turns, so that neither profits from running second.
        for (const bool watched : {run % 2 == 1, run % 2 == 0}) {
            const double seconds = loadOnWorker(file, watched);
            if (seconds < 0)
                return std::nullopt;
            (watched ? worker : unwatched) << seconds;
        }
        // Pairs on a busy machine drift less than whole series.
        progressCost << worker.last() / unwatched.last() - 1;
        cancel << cancelHalfWay(file);

        for (qsizetype t = 0; t < others.size(); ++t) {
            OtherResult &other = result.others[t];
            if (other.outcome != Outcome::Measured)
                continue;
            ProcessOptions options;
            options.environment = others[t].environment;
            options.timeoutSeconds = timeoutSeconds;
            const ProcessStats stats = runProcess(others[t].command + QStringList{file}, options);
            if (stats.succeeded())
                other.seconds << stats.seconds;
            else if (stats.timedOut)
                other.outcome = Outcome::TimedOut;
            else
                other.outcome = Outcome::Failed;
            if (!stats.succeeded())
                std::fprintf(stderr, "%s: %s %s\n", qPrintable(file), qPrintable(others[t].label),
                             stats.timedOut ? "ran out of time" : "failed");
        }
    }
    result.ours = median(ours);
    result.cat = median(cat);
    result.inProcess = median(inProcess);
    result.worker = median(worker);
    result.progressCost = median(progressCost);
    result.cancelSeconds = median(cancel);
    return result;
}

// What the free memory is like when the files are measured.
enum class MemoryState
{
    AsIs,
    Compacted,
    Fragmented
};

struct MemoryStateName
{
    MemoryState state;
    const char *name;
};
constexpr MemoryStateName memoryStateNames[] = {{MemoryState::AsIs, "as-is"},
                                                {MemoryState::Compacted, "compacted"},
                                                {MemoryState::Fragmented, "fragmented"}};

const char *nameOf(MemoryState state)
{
    for (const MemoryStateName &entry : memoryStateNames) {
        if (entry.state == state)
            return entry.name;
    }
    return "";
}

std::optional<QList<MemoryState>> parseMemoryStates(const QString &text)
{
    QList<MemoryState> states;
    for (const QString &name : text.split(QLatin1Char(','))) {
        const auto *entry = std::find_if(std::begin(memoryStateNames), std::end(memoryStateNames),
                                         [&](const MemoryStateName &candidate) {
                                             return name == QLatin1String(candidate.name);
                                         });
        if (entry == std::end(memoryStateNames))
            return std::nullopt;
        states << entry->state;
    }
    return states;
}

void printHeader(const QList<OtherTool> &others)
{
    std::printf("%-10s %-28s %10s %7s %8s %7s %6s %6s %6s %7s %7s %6s %7s", "memory", "file",
                "triangles", "MB", "orvanex", "cat", "/cat", "MB/s", "B/tri", "load", "worker",
                "prog%", "cancel");
    for (const OtherTool &tool : others)
        std::printf(" %8.8s %6s", qPrintable(tool.label), "/ours");
    std::printf("\n");
}

void printRow(MemoryState state, const QString &file, const FileResult &result)
{
    const double megabytes = double(QFileInfo(file).size()) / 1e6;
    std::printf("%-10s %-28.28s %10lld %7.1f %8.3f %7.3f %6.1f %6.0f %6.1f %7.3f %7.3f %6.1f",
                nameOf(state), qPrintable(QFileInfo(file).fileName()), result.triangles, megabytes,
                result.ours, result.cat, result.ours / result.cat, megabytes / result.ours,
                double(result.peakResidentBytes) / double(qMax<qint64>(result.triangles, 1)),
                result.inProcess, result.worker, 100 * result.progressCost);
    if (result.cancelSeconds >= 0)
        std::printf(" %7.3f", result.cancelSeconds);
    else
        std::printf(" %7s", "-");
    for (const OtherResult &other : result.others) {
        if (other.outcome == Outcome::Measured) {
            const double seconds = median(other.seconds);
            std::printf(" %8.3f %6.1f", seconds, seconds / result.ours);
        } else {
            std::printf(" %8s %6s", other.outcome == Outcome::TimedOut ? "timeout" : "failed", "-");
        }
    }
    std::printf("\n");
    std::fflush(stdout);
}

// Bytes of the textures of a mesh file once decoded, as the program holds them (four per pixel).
qint64 decodedTextureBytes(const QString &file)
{
    const MeshReadResult read = readMeshFile(file);
    qint64 bytes = 0;
    for (const MeshMaterial &material : read.geometry.materials) {
        QByteArray data = material.textureData;
        QBuffer buffer(&data);
        QImageReader reader;
        if (!material.textureFile.isEmpty())
            reader.setFileName(material.textureFile);
        else
            reader.setDevice(&buffer);
        const QSize size = reader.size();
        bytes += 4 * qint64(qMax(size.width(), 0)) * qMax(size.height(), 0);
    }
    return bytes;
}

// The second file's orvanex time and peak memory over the first's; the memory also over the
// first's plus the second's decoded textures.
void printPair(const QString &first, const FileResult &a, const QString &second,
               const FileResult &b)
{
    const qint64 texture = decodedTextureBytes(second);
    std::printf("%s / %s: time %.2fx, peak memory %.2fx, over the first's plus %.1f MB of decoded "
                "texture %.2fx\n",
                qPrintable(QFileInfo(second).fileName()), qPrintable(QFileInfo(first).fileName()),
                b.ours / a.ours, double(b.peakResidentBytes) / double(a.peakResidentBytes),
                double(texture) / 1e6,
                double(b.peakResidentBytes) / double(a.peakResidentBytes + texture));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Median load times of mesh files. Columns: orvanex = seconds of a whole `orvanex --info` "
        "process; cat = seconds of `cat FILE`; /cat = their ratio; MB/s = file size over the "
        "orvanex time; B/tri = peak resident bytes of orvanex per triangle; load = seconds of "
        "loading plus derived data in process; worker = the same as the Open command loads, on a "
        "worker thread with its progress watched; prog% = what counting and watching the progress "
        "add to the worker's time, the median over the runs of each run's pair against the same "
        "read without progress; cancel = seconds from cancelling such a read half through the "
        "file to the end of its thread; then per other tool its seconds and its time over ours. "
        "Each file is measured in each memory state: compacted right before (needs root), or with "
        "the free memory taken in small pages and every other page given back, so that the "
        "kernel has few blocks left for huge pages, as on a desktop that has run for days."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Runs per file (default 5)."),
                                        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption orvanexOption(QStringLiteral("orvanex"),
                                           QStringLiteral("The orvanex program to measure."),
                                           QStringLiteral("PATH"));
    const QCommandLineOption aloneOption(QStringLiteral("no-others"),
                                         QStringLiteral("Do not run other mesh tools."));
    const QCommandLineOption timeoutOption(
        QStringLiteral("timeout"),
        QStringLiteral("Seconds after which another tool's run is given up (default 120)."),
        QStringLiteral("S"), QStringLiteral("120"));
    const QCommandLineOption pairOption(
        QStringLiteral("pair"),
        QStringLiteral("After each table, the second file's time and peak memory over the "
                       "first's (files counted from 1; repeatable)."),
        QStringLiteral("A:B"));
    const QCommandLineOption memoryOption(
        QStringLiteral("memory"),
        QStringLiteral("Memory states, separated by commas: as-is, compacted, fragmented (default "
                       "compacted,fragmented)."),
        QStringLiteral("STATES"), QStringLiteral("compacted,fragmented"));
    parser.addOptions(
        {runsOption, orvanexOption, aloneOption, timeoutOption, pairOption, memoryOption});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Mesh files."),
                                 QStringLiteral("FILE..."));
    parser.process(application);

    bool ok = false;
    const int runs = parser.value(runsOption).toInt(&ok);
    bool timeoutOk = false;
    const double timeout = parser.value(timeoutOption).toDouble(&timeoutOk);
    const QString orvanex = parser.value(orvanexOption);
    const QStringList files = parser.positionalArguments();
    const std::optional<QList<MemoryState>> states = parseMemoryStates(parser.value(memoryOption));
    if (!ok || runs < 1 || !timeoutOk || timeout <= 0 || orvanex.isEmpty() || files.isEmpty() ||
        !states) {
        std::fprintf(stderr, "usage: load-benchmark --orvanex PATH [--runs N] [--no-others] "
                             "[--timeout S] [--memory STATES] FILE...\n");
        return 2;
    }

    QList<std::pair<int, int>> pairs;
    for (const QString &pair : parser.values(pairOption)) {
        const int first = pair.section(QLatin1Char(':'), 0, 0).toInt();
        const int second = pair.section(QLatin1Char(':'), 1, 1).toInt();
        if (first < 1 || second < 1 || first > files.size() || second > files.size()) {
            std::fprintf(stderr, "--pair %s: two file numbers from 1 to %lld\n", qPrintable(pair),
                         qint64(files.size()));
            return 2;
        }
        pairs.append({first - 1, second - 1});
    }

    const QList<OtherTool> others =
        parser.isSet(aloneOption) ? QList<OtherTool>() : installedOtherTools();
    int status = 0;
    for (const MemoryState state : *states) {
        std::optional<MemoryFragmenter> fragmenter;
        if (state == MemoryState::Fragmented)
            fragmenter.emplace();
        if (state == MemoryState::Compacted && !compactMemory())
            std::printf("memory cannot be compacted here (it needs root): as it is\n");
        std::printf("memory %s: %lld free blocks of 2 MiB", nameOf(state), freeHugePageBlocks());
        if (fragmenter)
            std::printf(", %.1f GiB held in pieces", double(fragmenter->heldBytes()) / (1 << 30));
        std::printf("\n");
        printHeader(others);
        QList<std::optional<FileResult>> results;
        for (const QString &file : files) {
            // Loads leave the memory in pieces themselves.
            if (state == MemoryState::Compacted)
                compactMemory();
            results.append(measure(file, orvanex, runs, others, timeout));
            if (results.last())
                printRow(state, file, *results.last());
            else
                status = 1;
        }
        for (const auto &[first, second] : std::as_const(pairs)) {
            if (results[first] && results[second])
                printPair(files[first], *results[first], files[second], *results[second]);
        }
    }
    return status;
}
