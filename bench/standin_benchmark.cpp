// SPDX-License-Identifier: GPL-3.0-or-later
// standin-benchmark: the stand-in of a large mesh, the simplified copy the view draws while it
// moves: how long it takes to build on its worker thread, how many triangles it has, and one frame
// of it against one frame of the full mesh in a 1024 x 768 view. Needs a display.

#include "bench/processstats.h"
#include "files/meshfile.h"
#include "mesh/mesh.h"
#include "mesh/standin/standinbuilder.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <cstdio>
#include <limits>

namespace {

// Median seconds of turning the camera by 5 degrees and drawing the view's mesh to the end. The
// turns go back and forth, so that every mesh is seen from the same side.
double frameSeconds(GLWidget &view, int runs)
{
    view.fillBuffers();
    view.grabFramebuffer(); // the first frame after an upload is not the one that counts
    QList<double> seconds;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        view.setCamHorizontalRotation(run % 2 == 0 ? 5 : -5, true);
        view.makeCurrent();
        view.context()->functions()->glFinish();
        seconds << double(timer.nsecsElapsed()) * 1e-9;
        view.doneCurrent();
    }
    return median(seconds);
}

// Puts `shown` in place of the view's mesh, as the window does while it moves.
void show(Mesh &viewed, const Mesh &shown)
{
    Mesh copy;
    copy.vertices = shown.vertices;
    copy.indices = shown.indices;
    copy.normals = shown.normals;
    copy.colors = shown.colors;
    copy.enhancementFactors = shown.enhancementFactors;
    copy.center = shown.center;
    copy.boundingRadius = shown.boundingRadius;
    viewed.takeGeometry(copy);
}

} // namespace

int main(int argc, char *argv[])
{
    QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat());
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Median seconds of building the stand-in of MESH on its worker thread, its triangles, and "
        "the median frame of the stand-in and of the full mesh after a camera move (1024 x 768). "
        "With --budget, stand-ins of other sizes."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Builds and frames to measure (default 5)."),
                                        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption budgetOption(
        QStringLiteral("budget"),
        QStringLiteral("Stand-in triangles (default %1); may be given more than once.")
            .arg(StandInBuilder::frameBudget),
        QStringLiteral("TRIANGLES"));
    parser.addOptions({runsOption, budgetOption});
    parser.addPositionalArgument(QStringLiteral("MESH"), QStringLiteral("A mesh file."));
    parser.process(application);

    bool ok = false;
    const int runs = parser.value(runsOption).toInt(&ok);
    QList<qsizetype> budgets;
    for (const QString &value : parser.values(budgetOption)) {
        bool budgetOk = false;
        budgets << value.toLongLong(&budgetOk);
        ok = ok && budgetOk && budgets.last() > 0;
    }
    if (budgets.isEmpty())
        budgets << StandInBuilder::frameBudget;
    if (!ok || runs < 1 || parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "usage: standin-benchmark [--runs N] [--budget TRIANGLES]... MESH\n");
        return 2;
    }
    const QString file = parser.positionalArguments().constFirst();

    Mesh full;
    if (loadMeshFile(full, file) != 0)
        return 1;
    Mesh viewed;
    GLWidget view(viewed);
    // Frames of the full mesh drawn at once, not built up over several as the window's are.
    view.setStandInBudget(std::numeric_limits<qsizetype>::max());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1024, 768);
    view.artefactMatrix = centringMatrix(full);
    view.show();
    show(viewed, full);
    const double fullFrame = frameSeconds(view, runs);
    if (!view.glProblem().isEmpty()) {
        std::fprintf(stderr, "standin-benchmark: %s\n", qPrintable(view.glProblem()));
        return 1;
    }

    const QString name = QFileInfo(file).fileName();
    for (const qsizetype budget : std::as_const(budgets)) {
        QList<double> builds;
        qsizetype triangles = 0;
        double frame = 0;
        for (int run = 0; run < runs; ++run) {
            StandInBuilder builder(budget);
            QElapsedTimer timer;
            timer.start();
            builder.prepare(full);
            builder.waitForStandIn();
            const StandIn *standIn = builder.standIn(full);
            builds << double(timer.nsecsElapsed()) * 1e-9;
            if (!standIn) {
                std::fprintf(stderr, "%s: no stand-in for a budget of %lld triangles\n",
                             qPrintable(name), qint64(budget));
                return 1;
            }
            if (run == 0) {
                triangles = standIn->mesh.triangleCount();
                show(viewed, standIn->mesh);
                frame = frameSeconds(view, runs);
            }
        }
        std::printf("%s: %lld triangles; stand-in of %lld triangles built in %.3f s, frame "
                    "%.4f s (full mesh %.4f s, %.1fx)\n",
                    qPrintable(name), qint64(full.triangleCount()), qint64(triangles),
                    median(builds), frame, fullFrame, fullFrame / frame);
        std::fflush(stdout);
    }
    return 0;
}
