// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in in the real view: a mesh above a small triangle budget is drawn simplified while
// the mouse orbits or zooms or a slider moves, and in full after the pause or the release; picks
// always hit the full surface.
#include "hiddenview.h"
#include "mesh/mesh.h"
#include "meshfixtures.h"
#include "points/pointsetlist.h"
#include "view/glwidget.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

constexpr int columns = 40;
constexpr float step = 2.5f; // the grid spans -50 .. 50 in x and y
constexpr qsizetype fullTriangles = 2 * columns * columns;
constexpr qsizetype budget = 100;
const QPoint centre(150, 150);

float bumps(float x, float y)
{
    return 8 * std::sin(x / 4) * std::cos(y / 4);
}

// The height of the grid's own surface, linear within each of its triangles, at (x, y).
float gridHeight(float x, float y)
{
    const auto at = [](int column, int row) {
        return bumps((column - columns / 2.0f) * step, (row - columns / 2.0f) * step);
    };
    const float gx = x / step + columns / 2.0f, gy = y / step + columns / 2.0f;
    const int column = std::clamp(int(std::floor(gx)), 0, columns - 1);
    const int row = std::clamp(int(std::floor(gy)), 0, columns - 1);
    const float u = gx - column, v = gy - row;
    const float a = at(column, row), b = at(column + 1, row), c = at(column, row + 1),
                d = at(column + 1, row + 1);
    return u >= v ? a + u * (b - a) + v * (d - b) : a + v * (c - a) + u * (d - c);
}

void sendWheel(QWidget *view, int verticalDelta)
{
    const QPointF position(centre);
    QWheelEvent event(position, view->mapToGlobal(position), QPoint(), QPoint(0, verticalDelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

enum class Movement
{
    Orbit,
    Wheel,
    Slider
};

void move(GLWidget *view, Movement movement)
{
    switch (movement) {
    case Movement::Orbit:
        QTest::mousePress(view, Qt::RightButton, {}, centre);
        QTest::mouseMove(view, centre + QPoint(20, 5));
        break;
    case Movement::Wheel:
        sendWheel(view, 120);
        break;
    case Movement::Slider:
        view->noteMovement();
        view->updateGL();
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Movement)

class TestGLWidgetStandIn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void movementDrawsTheStandInUntilThePause_data();
    void movementDrawsTheStandInUntilThePause();
    void releaseDrawsTheFullMeshAtOnce();
    void clickDuringStandInFramesAddsAPointOfTheFullSurface();
    void recolouredStandInShowsTheNewColour();
    void motionFrameFillsTheViewAsTheFullFrameDoes();
    void smallMeshHasNoStandIn();

private:
    // The mesh in the view, with one frame drawn and its stand-in built.
    void show(const MeshGeometry &geometry);
    Mesh mesh;
    GLWidget *view = nullptr;
};

void TestGLWidgetStandIn::initTestCase()
{
    view = new GLWidget(mesh);
    view->setStandInBudget(budget);
    // Every picture here is complete after one turn, however loaded the machine.
    view->progressiveFrame.turnSeconds = 3600;
    const QString problem = showHidden(*view, QSize(300, 300));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestGLWidgetStandIn::cleanupTestCase()
{
    delete view;
}

void TestGLWidgetStandIn::init()
{
    show(gridGeometry(columns, columns, step, QVector3D(), bumps));
}

void TestGLWidgetStandIn::show(const MeshGeometry &geometry)
{
    showMesh(*view, mesh, geometry);
    view->standIns->waitForStandIn();
}

void TestGLWidgetStandIn::movementDrawsTheStandInUntilThePause_data()
{
    QTest::addColumn<Movement>("movement");
    // A drag held still past the pause counts as over.
    QTest::newRow("orbit") << Movement::Orbit;
    QTest::newRow("wheel") << Movement::Wheel;
    QTest::newRow("slider") << Movement::Slider;
}

void TestGLWidgetStandIn::movementDrawsTheStandInUntilThePause()
{
    QFETCH(Movement, movement);
    QCOMPARE(view->lastFrameTriangles(), fullTriangles);
    move(view, movement);
    const qsizetype moving = view->lastFrameTriangles();
    QVERIFY2(moving > 0 && moving <= budget, qPrintable(QString::number(moving)));
    // A second step draws the stand-in again, from the buffers it has.
    move(view, movement);
    QCOMPARE(view->lastFrameTriangles(), moving);
    // The view repaints by itself once the movement pauses.
    QTRY_COMPARE(view->lastFrameTriangles(), fullTriangles);
    QTest::mouseRelease(view, Qt::RightButton, {}, centre + QPoint(20, 5));
}

void TestGLWidgetStandIn::releaseDrawsTheFullMeshAtOnce()
{
    move(view, Movement::Orbit);
    QVERIFY(view->lastFrameTriangles() <= budget);
    QTest::mouseRelease(view, Qt::RightButton, {}, centre + QPoint(20, 5));
    // Whatever draws the next frame, well within the pause.
    view->updateGL();
    QCOMPARE(view->lastFrameTriangles(), fullTriangles);
}

void TestGLWidgetStandIn::clickDuringStandInFramesAddsAPointOfTheFullSurface()
{
    move(view, Movement::Wheel);
    QVERIFY(view->lastFrameTriangles() <= budget);
    QSignalSpy added(view, &GLWidget::pointAdded);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(170, 120));
    QCOMPARE(added.count(), 1);
    QVERIFY(view->lastFrameTriangles() <= budget);
    const QVector3D point = mesh.pointClouds.last().points.value(0);
    // The stand-in's coarse surface lies far from the full one here.
    QVERIFY2(std::abs(point.z() - gridHeight(point.x(), point.y())) < 1e-3f,
             qPrintable(QStringLiteral("(%1, %2, %3) off the surface, which is at %4")
                            .arg(point.x())
                            .arg(point.y())
                            .arg(point.z())
                            .arg(gridHeight(point.x(), point.y()))));
}

void TestGLWidgetStandIn::recolouredStandInShowsTheNewColour()
{
    // Drawn once in white, then in red after a colour change while it moves.
    move(view, Movement::Slider);
    mesh.flatColor = QVector3D(1, 0, 0);
    view->fillColorBuffer();
    move(view, Movement::Slider);
    QVERIFY(view->lastFrameTriangles() <= budget);
    const QImage frame = view->grabFramebuffer();
    const QColor shown = frame.pixelColor(centre);
    QVERIFY2(shown.red() > 0 && shown.green() == 0 && shown.blue() == 0, qPrintable(shown.name()));
    const StandIn *standIn = view->standIns->standIn(mesh);
    QVERIFY(standIn);
    QCOMPARE(standIn->mesh.flatColor, QVector3D(1, 0, 0));
}

// Drawn in fewer pixels and scaled up, a frame in motion shows the stand-in where a frame of it in
// all pixels does (as with multisampling, which takes no shortcut).
void TestGLWidgetStandIn::motionFrameFillsTheViewAsTheFullFrameDoes()
{
    view->backgroundLowerColor = view->backgroundUpperColor = QVector3D(0, 0, 1);
    const auto frameInMotion = [this](bool multisampling) {
        view->multisampling = multisampling;
        move(view, Movement::Slider);
        const QImage frame = view->grabFramebuffer();
        view->multisampling = false;
        return frame;
    };
    const QImage everyPixel = frameInMotion(true);
    const QImage scaledUp = frameInMotion(false);
    QVERIFY(view->lastFrameTriangles() <= budget);
    QCOMPARE(scaledUp.size(), everyPixel.size());
    const auto artefact = [](const QImage &image, int x, int y) {
        return image.pixelColor(x, y) != QColor(0, 0, 255);
    };
    int shown = 0, differing = 0;
    for (int y = 0; y < everyPixel.height(); ++y) {
        for (int x = 0; x < everyPixel.width(); ++x) {
            shown += artefact(everyPixel, x, y);
            differing += artefact(everyPixel, x, y) != artefact(scaledUp, x, y);
        }
    }
    const int pixels = everyPixel.width() * everyPixel.height();
    QVERIFY2(shown > pixels / 10 && shown < pixels * 9 / 10, qPrintable(QString::number(shown)));
    QVERIFY2(differing < shown / 20,
             qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(shown)));
}

void TestGLWidgetStandIn::smallMeshHasNoStandIn()
{
    show(gridGeometry(5, 5, 20, QVector3D(), bumps));
    QVERIFY(!view->standIns->standIn(mesh));
    move(view, Movement::Orbit);
    QCOMPARE(view->lastFrameTriangles(), 50);
    QTest::mouseRelease(view, Qt::RightButton, {}, centre + QPoint(20, 5));
}

QTEST_MAIN(TestGLWidgetStandIn)
#include "tst_glwidgetstandin.moc"
