// SPDX-License-Identifier: GPL-3.0-or-later
// image-benchmark: the time of an image of 8000 x 6000 pixels of a large mesh drawn off screen, in
// tiles of three sizes, against an image of 800 x 600 and against writing the large image as PNG
// and as BMP. In process, the mesh read and uploaded before. Needs a display.

#include "bench/meshbenchmarkarguments.h"
#include "bench/offscreenview.h"
#include "bench/processstats.h"
#include "files/imagefile.h"
#include "files/meshfile.h"
#include "mesh/mesh.h"
#include "scene/viewfit.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Median seconds of `runs` calls; false in `ok` when one failed.
double timed(int runs, const std::function<bool()> &call, bool &ok)
{
    QList<double> seconds;
    for (int run = 0; run < runs && ok; ++run) {
        QElapsedTimer timer;
        timer.start();
        ok = call();
        seconds << double(timer.nsecsElapsed()) * 1e-9;
    }
    return median(seconds);
}

} // namespace

int main(int argc, char *argv[])
{
    QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat());
    QApplication application(argc, argv);
    const auto arguments = parseMeshBenchmarkArguments(
        application,
        QStringLiteral("Median seconds of drawing MESH, framed, off screen as an image of 8000 x "
                       "6000 pixels in tiles of 2048, 4096 and 8192 pixels a side, against one "
                       "of 800 x 600, and of writing the large image as PNG and as BMP."),
        QStringLiteral("Images"));
    if (!arguments)
        return 2;
    const int runs = arguments->runs;
    Mesh mesh;
    if (loadMeshFile(mesh, arguments->mesh) != 0)
        return 1;

    GLWidget view(mesh);
    view.artefactMatrix = centringMatrix(mesh);
    if (const QString problem = showOffScreen(view, {800, 600}); !problem.isEmpty()) {
        std::fprintf(stderr, "image-benchmark: %s\n", qPrintable(problem));
        return 1;
    }
    view.camDistanceToOrigin = fittingDistance(
        enclosingRadius(mesh.center, mesh.boundingRadius, view.artefactMatrix), view.size());

    bool ok = true;
    QImage large;
    const auto draw = [&](QSize size, int maxTile) {
        return [&view, &large, size, maxTile] {
            large = view.renderImage({size, double(size.width()) / 800, std::nullopt, maxTile});
            return !large.isNull();
        };
    };
    std::printf("%s: %lld triangles, median of %d\n",
                qPrintable(QFileInfo(arguments->mesh).fileName()), qint64(mesh.triangleCount()),
                runs);
    const double small = timed(runs, draw(QSize(800, 600), 4096), ok);
    std::printf("  800 x 600:                 %8.3f s\n", small);
    for (const int tile : {2048, 4096, 8192}) {
        const double seconds = timed(runs, draw(QSize(8000, 6000), tile), ok);
        if (!ok)
            break;
        std::printf("  8000 x 6000, tiles of %4d: %8.3f s  %6.1f x the small image\n", tile,
                    seconds, seconds / small);
    }
    const QTemporaryDir directory;
    for (const char *suffix : {"png", "bmp"}) {
        const QString file = directory.filePath(QStringLiteral("large.") + QLatin1String(suffix));
        const double seconds = timed(
            runs, [&large, &file] { return writeImage(large, file).isEmpty(); }, ok);
        if (!ok)
            break;
        std::printf("  writing it as %s:           %8.3f s, %lld MB\n", suffix, seconds,
                    QFileInfo(file).size() >> 20);
    }
    if (!ok) {
        std::fprintf(stderr, "image-benchmark: an image could not be drawn or written\n");
        return 1;
    }
    return 0;
}
