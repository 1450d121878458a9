// SPDX-License-Identifier: GPL-3.0-or-later
// enhance-benchmark: how long the Visual Enhancements take to recompute on a large mesh, per mode
// at the window's default parameters and for one change of mode in the window as the user makes
// it (the view hidden, so without uploading and repainting), against reading the inputs once.
// Uploading the colours is timed apart where OpenGL is available. Needs a display.

#include "app/mainwindow.h"
#include "bench/meshbenchmarkarguments.h"
#include "bench/offscreenview.h"
#include "bench/processstats.h"
#include "bench/windowread.h"
#include "mesh/mesh.h"
#include "mesh/parallel.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Seconds of the process's processor time, all threads together.
double processorSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

// The median seconds of `work` on the clock and of processor time, each run after `prepare`.
struct Timing
{
    double seconds;
    double processor;
};

Timing timeRuns(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    QList<double> seconds, processor;
    for (int run = 0; run < runs; ++run) {
        prepare();
        QElapsedTimer timer;
        const double start = processorSeconds();
        timer.start();
        work();
        seconds << double(timer.nsecsElapsed()) * 1e-9;
        processor << processorSeconds() - start;
    }
    return {median(seconds), median(processor)};
}

// The least any recompute must do: read the positions, normals and corners once, on all cores.
void readInputs(const Mesh &mesh)
{
    std::atomic<quint32> sink{0};
    const auto words = [](const auto &list) {
        return std::pair(reinterpret_cast<const quint32 *>(list.constData()),
                         qsizetype(list.size() * qsizetype(sizeof(list[0]) / 4)));
    };
    for (const auto &[data, count] :
         {words(mesh.vertices), words(mesh.normals), words(mesh.indices)}) {
        forEachPart(count, 1 << 16, [&, data = data](qsizetype first, qsizetype last) {
            quint32 x = 0;
            for (qsizetype i = first; i < last; ++i)
                x ^= data[i];
            sink ^= x;
        });
    }
}

// Seconds of one colour upload and of one full upload of the mesh, each until the OpenGL
// implementation has finished it; none without OpenGL.
std::optional<std::pair<double, double>> uploadSeconds(Mesh &mesh, int runs)
{
    GLWidget view(mesh);
    if (const QString problem = showOffScreen(view, {64, 64}); !problem.isEmpty()) {
        std::printf("uploads not measured: %s\n", qPrintable(problem));
        return std::nullopt;
    }
    const auto finished = [&view](void (GLWidget::*upload)()) {
        return [&view, upload] {
            (view.*upload)();
            view.makeCurrent();
            view.context()->functions()->glFinish();
        };
    };
    const auto nothing = [] {};
    return std::pair(timeRuns(runs, nothing, finished(&GLWidget::fillColorBuffer)).seconds,
                     timeRuns(runs, nothing, finished(&GLWidget::fillBuffers)).seconds);
}

} // namespace

int main(int argc, char *argv[])
{
    QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat());
    QApplication application(argc, argv);
    const auto arguments = parseMeshBenchmarkArguments(
        application,
        QStringLiteral("Median seconds of recomputing the Visual Enhancements of MESH in each mode "
                       "and of one change of mode in the window."),
        QStringLiteral("Runs"));
    if (!arguments)
        return 2;
    const int runs = arguments->runs;
    const QString &meshFile = arguments->mesh;
    if (!QFileInfo(meshFile).isFile()) {
        std::fprintf(stderr, "enhance-benchmark: no such file: %s\n", qPrintable(meshFile));
        return 1;
    }

    Mesh mesh;
    MainWindow window(mesh, meshFile);
    waitForStartUpRead(window);
    if (mesh.vertices.isEmpty()) {
        std::fprintf(stderr, "enhance-benchmark: %s holds no mesh\n", qPrintable(meshFile));
        return 1;
    }
    std::printf("%s: %lld triangles, %lld vertices, %lld cores\n",
                qPrintable(QFileInfo(meshFile).fileName()), qint64(mesh.triangleCount()),
                qint64(mesh.vertices.size()), qint64(usableCores()));

    const auto noEnhancement = [&mesh] { mesh.enhance(0, 0, 0); };
    const double first = timeRuns(1, noEnhancement, [&mesh] { mesh.enhance(1, 25, 2); }).seconds;
    std::printf("first recompute, building the neighbour lists: %.3f s\n", first);
    // Built again and again: the memory of the lists before is given back and taken anew.
    const Timing neighbours = timeRuns(
        runs, [&mesh] { mesh.neighbours.clear(); }, [&mesh] { mesh.computeNeighbours(); });
    std::printf("neighbour lists alone: %.3f s (%.3f s of processor time)\n", neighbours.seconds,
                neighbours.processor);
    const double read = timeRuns(
                            runs, [] {}, [&mesh] { readInputs(mesh); })
                            .seconds;
    std::printf("reading the inputs once on all cores: %.3f s\n", read);

    double modeSeconds[4] = {};
    const auto &parameters = window.glWidget->enhancementParameters;
    for (int mode = 1; mode <= 3; ++mode) {
        const auto [strength, smooth] = parameters[size_t(mode)];
        const Timing timing =
            timeRuns(runs, noEnhancement,
                     [&mesh, mode, s = strength, n = smooth] { mesh.enhance(mode, s, n); });
        modeSeconds[mode] = timing.seconds;
        std::printf("mode %d (strength %d, smooth %d): %.3f s (%.3f s of processor time), %.1f "
                    "times reading the inputs\n",
                    mode, strength, smooth, timing.seconds, timing.processor,
                    timing.seconds / read);
    }

    auto *modes = window.findChild<QComboBox *>(QStringLiteral("comboBox_enhance"));
    const double change =
        timeRuns(
            runs, [modes] { modes->setCurrentIndex(0); }, [modes] { modes->setCurrentIndex(3); })
            .seconds;
    std::printf("mode change from 0 to 3: %.2f times one recompute in mode 3\n",
                change / modeSeconds[3]);

    if (const auto uploads = uploadSeconds(mesh, runs))
        std::printf("colour upload: %.3f s, full upload: %.3f s\n", uploads->first,
                    uploads->second);

    std::printf("enhance: mode 1 %.3f s, mode 2 %.3f s, mode 3 %.3f s, mode change %.3f s\n",
                modeSeconds[1], modeSeconds[2], modeSeconds[3], change);
    return 0;
}
