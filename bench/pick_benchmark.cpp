// SPDX-License-Identifier: GPL-3.0-or-later
// pick-benchmark: picking on a large mesh in process: the triangle index against testing every
// triangle, on rays through random pixels of a 1024 x 768 view at the reset camera; the index's
// build time and size; and one drag event of a point through the view's mouse handler. On a point
// cloud: one pick of the point nearest to a random pixel against one pass over the points.

#include "bench/processstats.h"
#include "files/meshfile.h"
#include "mesh/mesh.h"
#include "mesh/picking/cloudpick.h"
#include "mesh/picking/matrix4d.h"
#include "mesh/picking/triangleindex.h"
#include "points/pointsetlist.h"
#include "scene/camera.h"
#include "scene/windowprojection.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <optional>

namespace {

constexpr QSize viewSize(1024, 768);

double elapsedMilliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) * 1e-6;
}

bool sameResult(const std::optional<SurfaceHit> &a, const std::optional<SurfaceHit> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->triangle == b->triangle && a->point == b->point;
}

// What the machine allows at best: one pass over every triangle's corners, as testing every
// triangle needs at least.
double cornerPassMilliseconds(const Mesh &mesh)
{
    QElapsedTimer timer;
    timer.start();
    double sum = 0;
    const QVector3D *vertex = mesh.vertices.constData();
    for (const int corner : mesh.indices)
        sum += vertex[corner].x() + vertex[corner].y() + vertex[corner].z();
    const double milliseconds = elapsedMilliseconds(timer);
    std::fprintf(stderr, "(corner sum %g)\n", sum); // keeps the pass from being optimised away
    return milliseconds;
}

QMouseEvent mouseEvent(QEvent::Type type, const QPoint &position, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    return QMouseEvent(type, position, position, button, buttons, Qt::NoModifier);
}

// Median milliseconds of one mouse move that drags a point of the current set over the surface,
// through the view's handler with the index ready; the view is hidden, so nothing is painted.
double dragEventMilliseconds(Mesh &mesh, const QMatrix4x4 &artefact, const CameraPose &camera,
                             const QList<QPoint> &surfacePixels)
{
    GLWidget view(mesh);
    view.resize(viewSize);
    view.artefactMatrix = artefact;
    view.projectionMatrix = perspectiveProjection(viewSize.width(), viewSize.height());
    view.viewMatrix = camera.view;
    view.camPosition = camera.position;
    view.paintAnnotations = true;
    mesh.pointClouds = {freshCurrentSet()};
    view.surfacePicker.waitForIndex();

    const QPoint start = surfacePixels.first();
    for (const QEvent::Type type :
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress}) {
        QMouseEvent event = mouseEvent(
            type, start, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton);
        QApplication::sendEvent(&view, &event);
    }
    QList<double> milliseconds;
    int stuck = 0;
    const QList<QVector3D> &points = mesh.pointClouds.last().points;
    for (const QPoint &pixel : surfacePixels) {
        const QList<QVector3D> before = points;
        QMouseEvent move = mouseEvent(QEvent::MouseMove, pixel, Qt::LeftButton);
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(&view, &move);
        milliseconds << elapsedMilliseconds(timer);
        stuck += points.size() != 1 || (points == before && pixel != start);
    }
    if (stuck > 0)
        std::fprintf(stderr, "pick-benchmark: %d of the drag events did not move the point\n",
                     stuck);
    return median(milliseconds);
}

} // namespace

// Median milliseconds of one pick on the cloud at random pixels of the reset view, against one
// pass over its points, which any search without an index needs at least.
int benchmarkCloud(const Mesh &mesh, int clicks)
{
    const QMatrix4x4 projection = perspectiveProjection(viewSize.width(), viewSize.height());
    const Matrix4d meshToClip = Matrix4d(projection) *
                                Matrix4d(orbitCamera(0, 0, 150, QVector3D()).view) *
                                Matrix4d(centringMatrix(mesh));
    QRandomGenerator random(20240611);
    QList<double> milliseconds;
    int found = 0;
    for (int c = 0; c < clicks; ++c) {
        const QPointF click(random.bounded(viewSize.width()), random.bounded(viewSize.height()));
        QElapsedTimer timer;
        timer.start();
        found += pickCloudPoint(mesh.vertices, meshToClip, {click, viewSize, 14, 1.5}).has_value();
        milliseconds << elapsedMilliseconds(timer);
    }
    QElapsedTimer timer;
    timer.start();
    double sum = 0;
    for (const QVector3D &point : mesh.vertices)
        sum += point.x() + point.y() + point.z();
    const double pass = elapsedMilliseconds(timer);
    std::fprintf(stderr, "(point sum %g)\n", sum); // keeps the pass from being optimised away
    std::printf("cloud pick: %.1f ms (median of %d, %d found a point), one pass over the points "
                "%.1f ms, ratio %.1f\n",
                median(milliseconds), clicks, found, pass, median(milliseconds) / pass);
    return 0;
}

int main(int argc, char *argv[])
{
    // The view is never shown: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Median milliseconds of one pick on MESH with the triangle index and by "
                       "testing every triangle, over rays through random pixels of a 1024 x 768 "
                       "view at the reset camera; the index's build time and size; one drag "
                       "event."));
    parser.addHelpOption();
    const QCommandLineOption raysOption(QStringLiteral("rays"),
                                        QStringLiteral("Rays to cast (default 100)."),
                                        QStringLiteral("N"), QStringLiteral("100"));
    parser.addOption(raysOption);
    parser.addPositionalArgument(QStringLiteral("MESH"), QStringLiteral("A mesh file."));
    parser.process(application);
    bool ok = false;
    const int rays = parser.value(raysOption).toInt(&ok);
    if (!ok || rays < 1 || parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "usage: pick-benchmark MESH [--rays N]\n");
        return 2;
    }
    const QString file = parser.positionalArguments().constFirst();
    Mesh mesh;
    if (loadMeshFile(mesh, file) != 0)
        return 1;
    if (mesh.isPointCloud()) {
        std::printf("%s: %lld points\n", qPrintable(QFileInfo(file).fileName()),
                    qint64(mesh.vertices.size()));
        return benchmarkCloud(mesh, rays);
    }
    const qint64 triangles = mesh.triangleCount();
    std::printf("%s: %lld triangles\n", qPrintable(QFileInfo(file).fileName()), triangles);

    // The processor time beside the wall time shows how much the machine's other work held the
    // build back.
    QList<double> buildSeconds, buildProcessorSeconds;
    std::unique_ptr<TriangleIndex> index;
    const std::atomic<bool> notCancelled{false};
    for (int run = 0; run < 3; ++run) {
        index.reset();
        QElapsedTimer timer;
        timer.start();
        const std::clock_t processorStart = std::clock();
        index = TriangleIndex::build(mesh.vertices, mesh.indices, notCancelled);
        buildProcessorSeconds << double(std::clock() - processorStart) / CLOCKS_PER_SEC;
        buildSeconds << double(timer.nsecsElapsed()) * 1e-9;
    }
    const double build = median(buildSeconds);
    std::printf("build: %.2f s, %.2f s of processor time on %d cores (medians of 3)\n", build,
                median(buildProcessorSeconds), QThread::idealThreadCount());
    const double bytesPerTriangle =
        double(index->byteSize()) / double(std::max<qint64>(triangles, 1));

    // The view as Open leaves it: the artefact centred, the camera reset.
    const QMatrix4x4 artefact = centringMatrix(mesh);
    const CameraPose camera = orbitCamera(0, 0, 150, QVector3D());
    const QMatrix4x4 projection = perspectiveProjection(viewSize.width(), viewSize.height());
    const Matrix4d toMesh = *Matrix4d(artefact).inverted();

    QRandomGenerator random(20240611);
    QList<double> indexMilliseconds, bruteForceMilliseconds;
    QList<QPoint> surfacePixels;
    int agree = 0;
    for (int r = 0; r < rays; ++r) {
        const QPoint pixel(random.bounded(viewSize.width()), random.bounded(viewSize.height()));
        const Ray ray = toMesh.mapRay(*windowRay(projection, camera.view, pixel, viewSize));
        QElapsedTimer timer;
        timer.start();
        const std::optional<SurfaceHit> fast = index->castRay(ray);
        indexMilliseconds << elapsedMilliseconds(timer);
        timer.restart();
        const std::optional<SurfaceHit> slow =
            castRayThroughAllTriangles(mesh.vertices, mesh.indices, ray);
        bruteForceMilliseconds << elapsedMilliseconds(timer);
        agree += sameResult(fast, slow);
        if (slow)
            surfacePixels << pixel;
    }
    std::printf("rays: %lld hit the mesh, %lld missed\n", qint64(surfacePixels.size()),
                qint64(rays - surfacePixels.size()));
    std::printf("limit: one pass over every triangle's corners %.1f ms\n",
                cornerPassMilliseconds(mesh));
    if (!surfacePixels.isEmpty())
        std::printf("drag: one mouse move carrying a point over the surface %.4f ms (median of "
                    "%lld, no repaint)\n",
                    dragEventMilliseconds(mesh, artefact, camera, surfacePixels),
                    qint64(surfacePixels.size()));

    const double indexPick = median(indexMilliseconds);
    const double bruteForcePick = median(bruteForceMilliseconds);
    std::printf("pick: index %.4f ms, brute force %.1f ms, speed-up %.0f, agree %d/%d, build "
                "%.2f s, index %.1f B/triangle\n",
                indexPick, bruteForcePick, bruteForcePick / std::max(indexPick, 1e-9), agree, rays,
                build, bytesPerTriangle);
    return 0;
}
