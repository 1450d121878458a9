// SPDX-License-Identifier: GPL-3.0-or-later
// interact-benchmark: a user's session on a large mesh in the window, scripted: orbit steps,
// wheel steps, a click that adds a point, a change of enhancement mode, Strength steps, Fit to
// view and the Open of a second mesh. Measures the frames drawn while the view moves (the
// stand-in) against the time to the complete full picture after a change, the stand-in's build,
// and the longest time the event loop was blocked (how late a repeating timer fired) after the
// first frame. Needs a display.

#include "app/dialogs.h"
#include "app/enhancementworker.h"
#include "app/mainwindow.h"
#include "bench/processstats.h"
#include "bench/windowread.h"
#include "mesh/mesh.h"
#include "mesh/standin/standinbuilder.h"
#include "view/glwidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>

#include <cstdio>
#include <functional>
#include <map>

namespace {

constexpr int stepMilliseconds = 40; // between two steps of a drag or a slider
constexpr int settleMilliseconds = 400;

// Answers Open with the second mesh and lets the work on the first go.
class ScriptDialogs : public QtDialogs
{
public:
    explicit ScriptDialogs(QString second)
        : secondMesh(std::move(second))
    {}
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return secondMesh;
    }
    QMessageBox::StandardButton question(QWidget *, const QString &, const QString &,
                                         QMessageBox::StandardButtons) override
    {
        return QMessageBox::Discard;
    }

private:
    QString secondMesh;
};

// How late a timer that should fire every 10 ms fires: the time the event loop could not run.
class BlockWatch : public QObject
{
public:
    BlockWatch()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(interval);
        QObject::connect(&timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        clock.start();
        last = 0;
        timer.start();
    }
    // Time the script itself takes, not the program, is left out.
    void suspend() { timer.stop(); }
    void resume() { start(); }
    void setPhase(const char *name) { phase = name; }
    double longest() const { return worst; }
    const std::map<std::string, double> &byPhase() const { return phases; }

private:
    void tick()
    {
        const qint64 now = clock.nsecsElapsed();
        const double late = double(now - last) * 1e-9 - interval / 1000.0;
        last = now;
        worst = std::max(worst, late);
        double &mine = phases[phase];
        mine = std::max(mine, late);
    }
    static constexpr int interval = 10;
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    double worst = 0;
    std::string phase = "start";
    std::map<std::string, double> phases;
};

void pause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()> &done, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000)
            return false;
        pause(5);
    }
    return true;
}

void finish(GLWidget &view)
{
    view.makeCurrent();
    view.context()->functions()->glFinish();
    view.doneCurrent();
}

// Seconds from sending the event to the end of the frame it asked for. The window system paces
// the frames of a burst, so a frame may come after the event has returned.
double timedEvent(GLWidget &view, QEvent &event)
{
    QElapsedTimer clock;
    clock.start();
    bool drawn = false;
    QEventLoop frame;
    const QMetaObject::Connection connection =
        QObject::connect(&view, &QOpenGLWidget::frameSwapped, &frame, [&] {
            drawn = true;
            frame.quit();
        });
    QApplication::sendEvent(&view, &event);
    if (!drawn) {
        QTimer::singleShot(10000, &frame, &QEventLoop::quit);
        frame.exec();
    }
    QObject::disconnect(connection);
    finish(view);
    return double(clock.nsecsElapsed()) * 1e-9;
}

void sendMouse(GLWidget &view, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               const QPointF &position)
{
    QMouseEvent event(type, position, view.mapToGlobal(position), button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

} // namespace

int main(int argc, char *argv[])
{
    QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat());
    QApplication application(argc, argv);
    const QStringList files = application.arguments().mid(1);
    if (files.size() != 2 || !QFileInfo(files[0]).isFile() || !QFileInfo(files[1]).isFile()) {
        std::fprintf(stderr, "usage: interact-benchmark MESH SECOND-MESH\n");
        return 2;
    }

    Mesh mesh;
    MainWindow window(mesh, files[0]);
    window.dialogs = std::make_unique<ScriptDialogs>(files[1]);
    GLWidget &view = *window.glWidget;
    window.show();
    waitForStartUpRead(window);
    pause(100);
    window.resize(window.size() + QSize(1024, 768) - view.size());
    const qsizetype fullTriangles = mesh.triangleCount();
    if (!waitFor([&] { return view.lastFrameTriangles() == fullTriangles; }, 120)) {
        std::fprintf(stderr, "interact-benchmark: no first frame\n");
        return 1;
    }
    std::printf("%s: %lld triangles in a %d x %d view\n",
                qPrintable(QFileInfo(files[0]).fileName()), qint64(fullTriangles), view.width(),
                view.height());

    // The view's own build started behind the first frame and may be over already: one more,
    // timed, as the view makes it.
    double build = 0;
    {
        QElapsedTimer clock;
        clock.start();
        StandInBuilder builder;
        builder.prepare(mesh);
        builder.waitForStandIn();
        if (!builder.standIn(mesh)) {
            std::fprintf(stderr, "interact-benchmark: no stand-in\n");
            return 1;
        }
        build = double(clock.nsecsElapsed()) * 1e-9;
    }

    BlockWatch watch;
    watch.start();
    watch.setPhase("stand-in build");
    waitFor([&] { return view.standIns->standIn(mesh) != nullptr; }, 60);

    // From a small turn of the camera while the view stands still to the frame that shows the
    // full mesh complete, which may be built over several frames.
    QList<double> fullFrames;
    watch.setPhase("full frame");
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        bool complete = false;
        QEventLoop frames;
        const QMetaObject::Connection connection =
            QObject::connect(&view, &QOpenGLWidget::frameSwapped, &frames, [&] {
                if (view.lastFrameTriangles() == fullTriangles) {
                    complete = true;
                    frames.quit();
                }
            });
        view.setCamHorizontalRotation(run % 2 ? -1 : 1, true);
        if (!complete) {
            QTimer::singleShot(60000, &frames, &QEventLoop::quit);
            frames.exec();
        }
        QObject::disconnect(connection);
        finish(view);
        fullFrames << double(clock.nsecsElapsed()) * 1e-9;
        pause(settleMilliseconds);
    }
    // The same frame drawn at once, as Screenshot draws it: what building it up costs. It holds
    // up the event loop by design.
    QList<double> onePassFrames;
    watch.suspend();
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        view.camHorizontalRotation += run % 2 ? -1 : 1;
        view.grabCompleteFrame();
        onePassFrames << double(clock.nsecsElapsed()) * 1e-9;
    }
    view.update();
    watch.resume();

    QList<double> standInFrames;
    qsizetype standInTriangles = 0;
    const auto note = [&](double seconds) {
        if (view.lastFrameTriangles() < fullTriangles) {
            standInFrames << seconds;
            standInTriangles = view.lastFrameTriangles();
        }
    };
    const QPointF centre(view.width() / 2.0, view.height() / 2.0);

    watch.setPhase("orbit");
    sendMouse(view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, centre);
    for (int step = 1; step <= 20; ++step) {
        const QPointF at = centre + QPointF(8 * step, 2 * step);
        QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::RightButton,
                         Qt::NoModifier);
        note(timedEvent(view, move));
        pause(stepMilliseconds);
    }
    sendMouse(view, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton,
              centre + QPointF(160, 40));
    pause(settleMilliseconds);

    watch.setPhase("wheel");
    for (int step = 0; step < 10; ++step) {
        QWheelEvent wheel(centre, view.mapToGlobal(centre), QPoint(),
                          QPoint(0, step < 5 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        note(timedEvent(view, wheel));
        pause(stepMilliseconds);
    }
    pause(settleMilliseconds);

    watch.setPhase("click");
    window.findChild<QCheckBox *>(QStringLiteral("checkBox_annotations"))->setChecked(true);
    pause(settleMilliseconds);
    const qsizetype pointsBefore = mesh.pointClouds.last().points.size();
    sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre);
    sendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre);
    const bool pointAdded = mesh.pointClouds.last().points.size() == pointsBefore + 1;
    pause(settleMilliseconds);

    auto *enhancement = window.findChild<EnhancementWorker *>(QStringLiteral("enhancementWorker"));
    watch.setPhase("enhancement mode");
    window.findChild<QComboBox *>(QStringLiteral("comboBox_enhance"))->setCurrentIndex(1);
    waitFor([&] { return !enhancement->busy(); }, 60);
    pause(settleMilliseconds);

    watch.setPhase("strength");
    auto *strength = window.findChild<QSlider *>(QStringLiteral("horizontalSlider_param1"));
    for (int step = 0; step < 10; ++step) {
        strength->setValue(strength->value() + 2);
        pause(stepMilliseconds);
    }
    waitFor([&] { return !enhancement->busy(); }, 60);
    pause(settleMilliseconds);

    watch.setPhase("fit to view");
    window.findChild<QAction *>(QStringLiteral("actionFitToView"))->trigger();
    pause(settleMilliseconds);

    watch.setPhase("open");
    const quint64 generation = mesh.geometryGeneration;
    window.findChild<QAction *>(QStringLiteral("actionOpen"))->trigger();
    const bool opened = waitFor(
        [&] {
            return mesh.geometryGeneration != generation &&
                   view.lastFrameTriangles() == mesh.triangleCount();
        },
        300);
    pause(settleMilliseconds);
    watch.suspend();

    std::printf("full frames %lld, median %.3f s; stand-in frames %lld, median %.3f s\n",
                qint64(fullFrames.size()), median(fullFrames), qint64(standInFrames.size()),
                standInFrames.isEmpty() ? 0.0 : median(standInFrames));
    std::printf("full frame drawn at once (and read back): median %.3f s\n", median(onePassFrames));
    std::printf("click added a point: %s; second mesh opened: %s\n", pointAdded ? "yes" : "no",
                opened ? "yes" : "no");
    for (const auto &[phase, seconds] : watch.byPhase())
        std::printf("longest block in %s: %.3f s\n", phase.c_str(), seconds);
    std::printf("interact: stand-in frame %.3f s, full frame %.3f s, stand-in triangles %lld, "
                "stand-in build %.3f s, longest block %.3f s\n",
                standInFrames.isEmpty() ? 0.0 : median(standInFrames), median(fullFrames),
                qint64(standInTriangles), build, watch.longest());
    return pointAdded && opened ? 0 : 1;
}
