// SPDX-License-Identifier: GPL-3.0-or-later
// screenshot-benchmark: the time from starting the program to a saved first frame, as whole
// `orvanex --screenshot` processes against f3d when it is installed. Needs a display.

#include "bench/processstats.h"
#include "files/meshfile.h"
#include "mesh/mesh.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Renderer
{
    QString label;
    QStringList command; // with %IMAGE% and %MESH% to fill in
};

struct Timing
{
    bool ok = true;
    QList<double> seconds;
    qint64 peakResidentBytes = 0;
};

bool render(const Renderer &renderer, const QString &mesh, const QString &image, Timing &timing)
{
    QFile::remove(image);
    QStringList command = renderer.command;
    command.replaceInStrings(QStringLiteral("%IMAGE%"), image);
    command.replaceInStrings(QStringLiteral("%MESH%"), mesh);
    ProcessOptions options;
    options.timeoutSeconds = 600; // generous: only a hung renderer takes this long
    const ProcessStats stats = runProcess(command, options);
    if (!stats.succeeded() || !QFileInfo(image).size()) {
        std::fprintf(stderr, "%s: %s %s\n", qPrintable(mesh), qPrintable(renderer.label),
                     stats.timedOut ? "ran out of time" : "failed");
        return false;
    }
    timing.seconds << stats.seconds;
    timing.peakResidentBytes = qMax(timing.peakResidentBytes, stats.peakResidentBytes);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Median seconds from the start of a process to its saved screenshot of each MESH, and its "
        "peak resident bytes per triangle; for f3d also its time over ours. From the second MESH "
        "on, 'xfirst' is our time over that of the first MESH, beside the ratio of their "
        "triangles: a ratio of times above that of triangles grows faster than the mesh."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Runs per mesh (default 5)."),
                                        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption orvanexOption(QStringLiteral("orvanex"),
                                           QStringLiteral("The orvanex program to measure."),
                                           QStringLiteral("PATH"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("Image size (default 1024x768)."),
                                        QStringLiteral("WxH"), QStringLiteral("1024x768"));
    parser.addOptions({runsOption, orvanexOption, sizeOption});
    parser.addPositionalArgument(QStringLiteral("MESH"), QStringLiteral("Mesh files."),
                                 QStringLiteral("MESH..."));
    parser.process(application);

    bool ok = false;
    const int runs = parser.value(runsOption).toInt(&ok);
    const QString orvanex = parser.value(orvanexOption);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(parser.value(sizeOption));
    const QStringList meshes = parser.positionalArguments();
    if (!ok || runs < 1 || orvanex.isEmpty() || !size.hasMatch() || meshes.isEmpty()) {
        std::fprintf(stderr, "usage: screenshot-benchmark --orvanex PATH [--runs N] [--size WxH] "
                             "MESH...\n");
        return 2;
    }

    QList<Renderer> renderers = {
        {QStringLiteral("orvanex"),
         {orvanex, QStringLiteral("--screenshot"), QStringLiteral("%IMAGE%"),
          QStringLiteral("--size"), parser.value(sizeOption), QStringLiteral("%MESH%")}}};
    if (!QStandardPaths::findExecutable(QStringLiteral("f3d")).isEmpty())
        renderers.append(
            {QStringLiteral("f3d"),
             {QStringLiteral("f3d"), QStringLiteral("--output"), QStringLiteral("%IMAGE%"),
              QStringLiteral("--resolution"),
              size.captured(1) + QLatin1Char(',') + size.captured(2), QStringLiteral("%MESH%")}});

    const QTemporaryDir images;
    const QString image = images.filePath(QStringLiteral("frame.png"));
    std::printf("%-28s %10s %9s %7s", "mesh", "triangles", "orvanex", "B/tri");
    for (qsizetype r = 1; r < renderers.size(); ++r)
        std::printf(" %9s %7s %6s", qPrintable(renderers[r].label), "B/tri", "/ours");
    std::printf(" %7s %7s\n", "xfirst", "tri");
    double firstSeconds = 0;
    qint64 firstTriangles = 0;

    int status = 0;
    for (const QString &mesh : meshes) {
        qint64 triangles = 0;
        {
            Mesh loaded;
            if (loadMeshFile(loaded, mesh) != 0) {
                status = 1;
                continue;
            }
            triangles = loaded.triangleCount();
        }
        // Every other round in the reverse order (A B, B A, A B, ...): a process runs measurably
        // slower right after f3d on some machines, and this way each program follows each as
        // often.
        QList<Timing> timings(renderers.size());
        for (int run = 0; run < runs; ++run) {
            for (qsizetype i = 0; i < renderers.size(); ++i) {
                const qsizetype r = run % 2 ? renderers.size() - 1 - i : i;
                if (timings[r].ok)
                    timings[r].ok = render(renderers[r], mesh, image, timings[r]);
            }
        }
        if (!timings[0].ok) {
            status = 1;
            continue;
        }
        const auto perTriangle = [&](const Timing &timing) {
            return double(timing.peakResidentBytes) / double(qMax<qint64>(triangles, 1));
        };
        const double ours = median(timings[0].seconds);
        std::printf("%-28.28s %10lld %9.3f %7.1f", qPrintable(QFileInfo(mesh).fileName()),
                    triangles, ours, perTriangle(timings[0]));
        for (qsizetype r = 1; r < renderers.size(); ++r) {
            if (timings[r].ok)
                std::printf(" %9.3f %7.1f %6.1f", median(timings[r].seconds),
                            perTriangle(timings[r]), median(timings[r].seconds) / ours);
            else
                std::printf(" %9s %7s %6s", "failed", "-", "-");
        }
        if (firstTriangles == 0) {
            firstSeconds = ours;
            firstTriangles = triangles;
            std::printf("\n");
        } else {
            std::printf(" %7.2f %7.2f\n", ours / firstSeconds,
                        double(triangles) / double(firstTriangles));
        }
        std::fflush(stdout);
    }
    return status;
}
