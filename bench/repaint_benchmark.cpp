// SPDX-License-Identifier: GPL-3.0-or-later
// repaint-benchmark: the time of one frame of a large mesh in the view after a camera move, in
// process, with the frame finished by the OpenGL implementation. Needs a display.

#include "bench/meshbenchmarkarguments.h"
#include "bench/offscreenview.h"
#include "bench/processstats.h"
#include "files/meshfile.h"
#include "mesh/mesh.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <cstdio>
#include <limits>

int main(int argc, char *argv[])
{
    QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat());
    QApplication application(argc, argv);
    const auto arguments = parseMeshBenchmarkArguments(
        application,
        QStringLiteral("Median seconds of turning the camera by 5 degrees and repainting the view "
                       "(1024 x 768) with MESH, until the frame is finished."),
        QStringLiteral("Repaints"));
    if (!arguments)
        return 2;
    const int runs = arguments->runs;
    const QString &meshFile = arguments->mesh;
    Mesh mesh;
    if (loadMeshFile(mesh, meshFile) != 0)
        return 1;

    GLWidget view(mesh);
    // Frames of the full mesh drawn at once, not built up over several as the window's are.
    view.setStandInBudget(std::numeric_limits<qsizetype>::max());
    view.artefactMatrix = centringMatrix(mesh);
    if (const QString problem = showOffScreen(view, {1024, 768}); !problem.isEmpty()) {
        std::fprintf(stderr, "repaint-benchmark: %s\n", qPrintable(problem));
        return 1;
    }

    QList<double> seconds;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        view.setCamHorizontalRotation(5, true);
        // Drawing calls only queue the work; the frame is done when the implementation says so.
        view.makeCurrent();
        view.context()->functions()->glFinish();
        seconds << double(timer.nsecsElapsed()) * 1e-9;
        view.doneCurrent();
    }
    std::printf("%s: %lld triangles, repaint after a camera move: %.4f s (median of %d)\n",
                qPrintable(QFileInfo(meshFile).fileName()), qint64(mesh.triangleCount()),
                median(seconds), runs);
    return 0;
}
