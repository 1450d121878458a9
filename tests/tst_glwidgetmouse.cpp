// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse in the real view: QTest mouse and wheel events on a view of a known size showing a
// square whose screen positions follow from the reset camera; the window's Shift key for panning.
#include "app/mainwindow.h"
#include "hiddenview.h"
#include "mesh/mesh.h"
#include "meshfixtures.h"
#include "points/pointsetlist.h"
#include "scene/windowprojection.h"
#include "view/glwidget.h"

#include "vectorcompare.h"
#include <QAction>
#include <QSignalSpy>

#include <QtTest>

#include <cmath>

namespace {

constexpr int viewWidth = 300;
constexpr int viewHeight = 450;
constexpr float half = 50; // the square spans -50 .. 50 in x and y, in the plane z = 0

// The point of the plane z = 0 that window position (x, y) shows at the reset camera: 150 in
// front of the origin, 60 degrees vertical field of view.
QVector3D planePoint(const QPoint &position)
{
    const double reach = 150 * std::tan(qDegreesToRadians(30.0));
    const double x = 2.0 * position.x() / viewWidth - 1;
    const double y = 1 - 2.0 * position.y() / viewHeight;
    return QVector3D(float(x * reach * viewWidth / viewHeight), float(y * reach), 0);
}

QString describe(const QVector3D &v)
{
    return QStringLiteral("(%1, %2, %3)").arg(v.x()).arg(v.y()).arg(v.z());
}

PointCloud storedSet(const QString &text, const QVector3D &point)
{
    PointCloud set;
    set.text = text;
    set.color = Qt::red;
    set.points = {point};
    return set;
}

void rightDrag(QWidget *view, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(view, Qt::RightButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::RightButton, {}, to);
}

void sendWheel(QWidget *view, int verticalDelta)
{
    const QPointF position(viewWidth / 2.0, viewHeight / 2.0);
    QWheelEvent event(position, view->mapToGlobal(position), QPoint(), QPoint(0, verticalDelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

} // namespace

class TestGLWidgetMouse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void viewIndexesEveryNewMesh();
    void leftClickAddsSurfacePoint_data();
    void leftClickAddsSurfacePoint();
    void pickedPointShowsWhereItWasClicked_data();
    void pickedPointShowsWhereItWasClicked();
    void leftPressChangesNothing_data();
    void leftPressChangesNothing();
    void labelClickSelectsWithoutAddingPoints();
    void labelClickAlsoGrabsANearPoint();
    void dragCarriesPointsOverTheSurface_data();
    void dragCarriesPointsOverTheSurface();
    void jumpAloneIsADrag();
    void pressAfterALostReleaseEndsTheDrag();
    void pressBeyondTheGrabRadiusAddsAPoint();
    void grabFollowsThePlacedArtefact();
    void cloudClickAddsTheNearestPoint();
    void rightDragOrbits();
    void wheelZooms_data();
    void wheelZooms();
    void shiftKeyOfTheWindowPans_data();
    void shiftKeyOfTheWindowPans();

private:
    QList<QVector3D> &currentPoints() { return mesh.pointClouds.last().points; }
    Mesh mesh;
    GLWidget *view = nullptr;
};

void TestGLWidgetMouse::initTestCase()
{
    view = new GLWidget(mesh);
    const QString problem = showHidden(*view, QSize(viewWidth, viewHeight));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestGLWidgetMouse::cleanupTestCase()
{
    delete view;
}

// The square in 10 x 10 cells, a fresh current set, the view reset with points shown and one
// frame drawn, which sets the matrices that picking uses.
void TestGLWidgetMouse::init()
{
    showMesh(*view, mesh, gridGeometry(10, 10, 2 * half / 10, QVector3D(), flat));
}

void TestGLWidgetMouse::viewIndexesEveryNewMesh()
{
    // init() gave the mesh new geometry and reset the view, which starts the index's build.
    view->surfacePicker.waitForIndex();
    QVERIFY(view->surfacePicker.hasIndex(mesh));
    QSignalSpy added(view, &GLWidget::pointAdded);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 150));
    QCOMPARE(added.count(), 1);
    QVERIFY(closeTo(currentPoints().value(0), planePoint(QPoint(100, 150))));
}

void TestGLWidgetMouse::leftClickAddsSurfacePoint_data()
{
    QTest::addColumn<QMatrix4x4>("artefact");
    QTest::addColumn<QPoint>("click");
    QTest::newRow("centre") << QMatrix4x4() << QPoint(150, 225);
    QTest::newRow("off centre") << QMatrix4x4() << QPoint(40, 330);
    // Stored in mesh coordinates: the artefact's own move is taken back.
    QMatrix4x4 moved;
    moved.translate(-10, 5, 0);
    QTest::newRow("moved artefact") << moved << QPoint(200, 100);
    QMatrix4x4 turned;
    turned.rotate(90, 0, 0, 1);
    QTest::newRow("turned artefact") << turned << QPoint(200, 100);
}

void TestGLWidgetMouse::leftClickAddsSurfacePoint()
{
    QFETCH(QMatrix4x4, artefact);
    QFETCH(QPoint, click);
    view->artefactMatrix = artefact;
    view->updateGL();
    QSignalSpy added(view, &GLWidget::pointAdded);
    QSignalSpy selected(view, &GLWidget::annotationSelected);
    QSignalSpy dragged(view, &GLWidget::pointsDragged);

    QTest::mouseClick(view, Qt::LeftButton, {}, click);
    QCOMPARE(added.count(), 1);
    QCOMPARE(currentPoints().size(), 1);
    const QVector3D expected = artefact.inverted().map(planePoint(click));
    QVERIFY2(closeTo(currentPoints()[0], expected), qPrintable(describe(currentPoints()[0])));
    QCOMPARE(selected.count(), 0);
    QCOMPARE(dragged.count(), 0);
    QCOMPARE(view->draggedPoint, -1);
}

void TestGLWidgetMouse::pickedPointShowsWhereItWasClicked_data()
{
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("orthographic");
    for (const bool orthographic : {false, true}) {
        const char *projection = orthographic ? "orthographic" : "perspective";
        QTest::addRow("%s, reset camera", projection) << 0.0 << 0.0 << 150.0 << orthographic;
        QTest::addRow("%s, turned", projection) << 35.0 << -25.0 << 150.0 << orthographic;
        QTest::addRow("%s, close up", projection) << 10.0 << 5.0 << 3.0 << orthographic;
        QTest::addRow("%s, farther, from below", projection)
            << 0.0 << 40.0 << 400.0 << orthographic;
    }
}

void TestGLWidgetMouse::pickedPointShowsWhereItWasClicked()
{
    // A float unprojection with the near plane at 0.001 tilts the ray by about 1 %, which puts
    // the point several pixels off the cursor at the reset camera.
    QFETCH(double, azimuth);
    QFETCH(double, elevation);
    QFETCH(double, distance);
    QFETCH(bool, orthographic);
    view->camHorizontalRotation = azimuth;
    view->camVerticalRotation = elevation;
    view->camDistanceToOrigin = distance;
    view->orthographic = orthographic;
    QMatrix4x4 turned;
    turned.rotate(20, 1, 1, 0);
    view->artefactMatrix = turned;
    view->updateGL();

    int picked = 0;
    for (int y = 5; y < viewHeight; y += 20) {
        for (int x = 5; x < viewWidth; x += 20) {
            QVector3D world;
            if (!view->pickSurfacePoint(x, y, &world))
                continue;
            ++picked;
            const std::optional<QPointF> shown =
                windowPosition(view->projectionMatrix * view->viewMatrix, world, view->size());
            QVERIFY(shown);
            QVERIFY2(QLineF(*shown, QPointF(x, y)).length() < 0.5,
                     qPrintable(QStringLiteral("%1, %2 shows at %3, %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(shown->x())
                                    .arg(shown->y())));
        }
    }
    QVERIFY(picked > 10);
}

void TestGLWidgetMouse::leftPressChangesNothing_data()
{
    QTest::addColumn<bool>("pointsShown");
    QTest::addColumn<QPoint>("click");
    QTest::newRow("points hidden") << false << QPoint(150, 225);
    QTest::newRow("background") << true << QPoint(295, 20);
}

void TestGLWidgetMouse::leftPressChangesNothing()
{
    QFETCH(bool, pointsShown);
    QFETCH(QPoint, click);
    view->paintAnnotations = pointsShown;
    currentPoints() = {planePoint(QPoint(150, 225))};
    mesh.pointClouds.prepend(storedSet(QStringLiteral("a"), QVector3D()));
    view->updateGL();
    QSignalSpy added(view, &GLWidget::pointAdded);
    QSignalSpy selected(view, &GLWidget::annotationSelected);
    QSignalSpy dragged(view, &GLWidget::pointsDragged);

    QTest::mouseClick(view, Qt::LeftButton, {}, click);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(50, 15)); // on the label, when shown
    QCOMPARE(currentPoints(), QList<QVector3D>{planePoint(QPoint(150, 225))});
    QCOMPARE(view->selectedAnnotation, pointsShown ? 0 : -1);
    QCOMPARE(added.count(), 0);
    QCOMPARE(selected.count(), pointsShown ? 1 : 0);
    QCOMPARE(dragged.count(), 0);
}

void TestGLWidgetMouse::labelClickSelectsWithoutAddingPoints()
{
    for (const char *text : {"first", "second", "third"})
        mesh.pointClouds.insert(mesh.pointClouds.size() - 1,
                                storedSet(QString::fromLatin1(text), QVector3D(40, 40, 0)));
    view->updateGL();
    QSignalSpy added(view, &GLWidget::pointAdded);
    QSignalSpy selected(view, &GLWidget::annotationSelected);

    // The boxes as the frame placed them, in list order for equal anchors; the surface lies
    // behind them.
    const QList<PlacedLabel> labels = view->labelLayout.labels;
    QCOMPARE(labels.size(), 3);
    QCOMPARE(labels[2].set, 2);
    QTest::mouseClick(view, Qt::LeftButton, {}, labels[2].box.center());
    QCOMPARE(view->selectedAnnotation, 2);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(added.count(), 0);
    QVERIFY(currentPoints().isEmpty());

    // Below the boxes: the surface, no label.
    const QPoint below(50, 200);
    QVERIFY(labels.last().box.bottom() < below.y());
    QTest::mouseClick(view, Qt::LeftButton, {}, below);
    QCOMPARE(view->selectedAnnotation, 2);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(added.count(), 1);
    QCOMPARE(currentPoints().size(), 1);
}

void TestGLWidgetMouse::labelClickAlsoGrabsANearPoint()
{
    // Lines enough to reach down over the surface, which begins at y = 95.
    mesh.pointClouds.prepend(storedSet(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"), QVector3D()));
    view->updateGL();
    QCOMPARE(view->labelLayout.labels.size(), 1);
    const QPoint onLabel(66, view->labelLayout.labels[0].box.bottom() - 6);
    QVERIFY(onLabel.y() > 105);
    currentPoints() = {planePoint(onLabel - QPoint(6, 0))};
    QSignalSpy added(view, &GLWidget::pointAdded);
    QSignalSpy selected(view, &GLWidget::annotationSelected);
    QSignalSpy dragged(view, &GLWidget::pointsDragged);

    QTest::mousePress(view, Qt::LeftButton, {}, onLabel);
    QCOMPARE(view->selectedAnnotation, 0);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(view->draggedPoint, 0);
    QVERIFY(closeTo(currentPoints().value(0), planePoint(onLabel)));
    QTest::mouseMove(view, QPoint(80, 120));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(80, 120));
    QCOMPARE(currentPoints().size(), 1);
    QVERIFY(closeTo(currentPoints()[0], planePoint(QPoint(80, 120))));
    QCOMPARE(added.count(), 0);
    QCOMPARE(dragged.count(), 1);
}

void TestGLWidgetMouse::dragCarriesPointsOverTheSurface_data()
{
    QTest::addColumn<bool>("orthographic");
    QTest::newRow("perspective") << false;
    // At the depth of the point the camera looks at it shows the plane as the perspective does.
    QTest::newRow("orthographic") << true;
}

void TestGLWidgetMouse::dragCarriesPointsOverTheSurface()
{
    QFETCH(bool, orthographic);
    view->orthographic = orthographic;
    view->updateGL();
    // Two points 5 pixels apart: a press between them grabs both; they jump to the surface under
    // the press, and the later one follows the mouse.
    currentPoints() = {planePoint(QPoint(150, 200)), planePoint(QPoint(155, 200))};
    QSignalSpy added(view, &GLWidget::pointAdded);
    QSignalSpy dragged(view, &GLWidget::pointsDragged);

    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(152, 200));
    QCOMPARE(view->draggedPoint, 1);
    const QVector3D jumped = planePoint(QPoint(152, 200));
    QVERIFY(closeTo(currentPoints()[0], jumped));
    QVERIFY(closeTo(currentPoints()[1], jumped));

    QTest::mouseMove(view, QPoint(170, 220));
    QVERIFY(closeTo(currentPoints()[1], planePoint(QPoint(170, 220))));
    // Off the artefact the point waits where it was.
    QTest::mouseMove(view, QPoint(295, 440));
    QVERIFY(closeTo(currentPoints()[1], planePoint(QPoint(170, 220))));
    // The right button comes and goes without ending the drag.
    QTest::mousePress(view, Qt::RightButton, {}, QPoint(295, 440));
    QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(295, 440));
    QCOMPARE(view->draggedPoint, 1);
    QCOMPARE(dragged.count(), 0);
    QTest::mouseMove(view, QPoint(180, 230));
    QVERIFY(closeTo(currentPoints()[1], planePoint(QPoint(180, 230))));
    QVERIFY(closeTo(currentPoints()[0], jumped));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(180, 230));
    QCOMPARE(view->draggedPoint, -1);
    QCOMPARE(dragged.count(), 1);
    QCOMPARE(added.count(), 0);

    // A click right on a point puts it where it is: nothing moved, no drag to undo.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(180, 230));
    QCOMPARE(dragged.count(), 1);
    QCOMPARE(added.count(), 0);
    QCOMPARE(currentPoints().size(), 2);
}

void TestGLWidgetMouse::jumpAloneIsADrag()
{
    // Pressed 10 pixels off and released without moving: the point moved all the same.
    currentPoints() = {planePoint(QPoint(150, 200))};
    QSignalSpy dragged(view, &GLWidget::pointsDragged);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(160, 200));
    QVERIFY(closeTo(currentPoints().value(0), planePoint(QPoint(160, 200))));
    QCOMPARE(dragged.count(), 1);
    QCOMPARE(currentPoints().size(), 1);
}

void TestGLWidgetMouse::pressAfterALostReleaseEndsTheDrag()
{
    // The release of a drag went elsewhere (a dialog took the mouse); the next press adds a
    // point far away, and its moves must not carry the old point along.
    currentPoints() = {planePoint(QPoint(150, 200))};
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(150, 200));
    QCOMPARE(view->draggedPoint, 0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 300),
                      view->mapToGlobal(QPointF(60, 300)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QCOMPARE(view->draggedPoint, -1);
    QTest::mouseMove(view, QPoint(100, 300));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(100, 300));
    QCOMPARE(currentPoints().size(), 2);
    QVERIFY(closeTo(currentPoints()[0], planePoint(QPoint(150, 200))));
    QVERIFY(closeTo(currentPoints()[1], planePoint(QPoint(60, 300))));
}

void TestGLWidgetMouse::pressBeyondTheGrabRadiusAddsAPoint()
{
    currentPoints() = {planePoint(QPoint(150, 200))};
    QSignalSpy added(view, &GLWidget::pointAdded);
    QSignalSpy dragged(view, &GLWidget::pointsDragged);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(164, 200));
    QCOMPARE(view->draggedPoint, -1);
    QTest::mouseMove(view, QPoint(180, 220));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(180, 220));
    QCOMPARE(added.count(), 1);
    QCOMPARE(dragged.count(), 0);
    QCOMPARE(currentPoints().size(), 2);
    QVERIFY(closeTo(currentPoints()[0], planePoint(QPoint(150, 200))));
    QVERIFY(closeTo(currentPoints()[1], planePoint(QPoint(164, 200))));
}

// Opened meshes are centred, so their placement is never the identity: a press beside a point
// grabs it where it shows, not where its mesh coordinates would show unplaced.
void TestGLWidgetMouse::grabFollowsThePlacedArtefact()
{
    view->artefactMatrix.translate(20, -10, 0);
    view->updateGL();
    QSignalSpy added(view, &GLWidget::pointAdded);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(150, 200));
    QCOMPARE(added.count(), 1);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(152, 200));
    QCOMPARE(view->draggedPoint, 0);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(152, 200));
    QCOMPARE(added.count(), 1);
    QCOMPARE(currentPoints().size(), 1);
}

// On a point cloud a click adds the point shown nearest to it within 14 pixels, as it is; a
// click farther from every point adds nothing.
void TestGLWidgetMouse::cloudClickAddsTheNearestPoint()
{
    MeshGeometry cloud;
    cloud.vertices = {{-20, 0, 0}, {20, 0, 0}, {0, 30, 0}};
    cloud.colors = QList<QVector3D>(3, QVector3D(1, 1, 1));
    mesh.setGeometry(std::move(cloud));
    view->initialise();
    view->paintAnnotations = true;
    view->fillBuffers();
    view->updateGL();
    const auto shown = [this](const QVector3D &point) {
        return windowPosition(view->modelViewProjection(), point, view->size())->toPoint();
    };

    QSignalSpy added(view, &GLWidget::pointAdded);
    QTest::mouseClick(view, Qt::LeftButton, {}, shown(mesh.vertices[1]) + QPoint(8, -9));
    QCOMPARE(added.count(), 1);
    QCOMPARE(currentPoints(), QList<QVector3D>{mesh.vertices[1]});
    QTest::mouseClick(view, Qt::LeftButton, {}, shown(mesh.vertices[0]) + QPoint(-11, 9));
    QCOMPARE(added.count(), 1);
    QVector3D picked;
    QVERIFY(view->pickSurfacePoint(shown(mesh.vertices[2]).x() + 3, shown(mesh.vertices[2]).y(),
                                   &picked));
    QCOMPARE(picked, mesh.vertices[2]); // the artefact matrix is the identity
}

void TestGLWidgetMouse::rightDragOrbits()
{
    currentPoints() = {planePoint(QPoint(150, 225))};
    QTest::mousePress(view, Qt::RightButton, {}, QPoint(150, 225));
    QTest::mouseMove(view, QPoint(190, 225));
    QCOMPARE(view->camHorizontalRotation, 350.0);
    QCOMPARE(view->camVerticalRotation, 0.0);
    view->camVerticalRotation = 10;
    QTest::mouseMove(view, QPoint(190, 625));
    QCOMPARE(view->camVerticalRotation, -40.0);
    QTest::mouseMove(view, QPoint(190, 1425));
    QCOMPARE(view->camVerticalRotation, -90.0);
    QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(190, 1425));
    QCOMPARE(view->camHorizontalRotation, 350.0);
    QCOMPARE(view->camCenter, QVector3D());
    // The frame followed the camera.
    QVERIFY(view->camPosition.y() > 149);
    QCOMPARE(currentPoints(), QList<QVector3D>{planePoint(QPoint(150, 225))});
}

void TestGLWidgetMouse::wheelZooms_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("distance");
    QTest::newRow("toward the user") << -120 << 150 * std::pow(1.1, 5);
    QTest::newRow("away") << 120 << 150 * std::pow(0.909090909, 5);
    QTest::newRow("sideways or a gesture's end") << 0 << 150.0;
}

void TestGLWidgetMouse::wheelZooms()
{
    QFETCH(int, delta);
    QFETCH(double, distance);
    for (int step = 0; step < 5; ++step)
        sendWheel(view, delta);
    QCOMPARE(view->camDistanceToOrigin, distance);
}

void TestGLWidgetMouse::shiftKeyOfTheWindowPans_data()
{
    QTest::addColumn<float>("size");
    QTest::newRow("a 2 mm artefact") << 2.0f;
    QTest::newRow("a 2 m artefact") << 2000.0f;
}

// The window's key handlers tell the view about Shift; with it a right drag pans, and the point
// the camera looks at follows the pointer pixel for pixel, whatever the artefact's size. Without
// Shift the drag orbits again.
void TestGLWidgetMouse::shiftKeyOfTheWindowPans()
{
    QFETCH(float, size);
    mesh.setGeometry(gridGeometry(4, 4, size / 4, QVector3D(), flat));
    MainWindow window(mesh);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    GLWidget *windowView = window.glWidget;
    window.findChild<QAction *>(QStringLiteral("actionFitToView"))->trigger();
    const auto shownAt = [windowView] {
        windowView->updateGL();
        return *windowPosition(windowView->projectionMatrix * windowView->viewMatrix, QVector3D(),
                               windowView->size());
    };
    const QPointF before = shownAt();

    QTest::keyPress(&window, Qt::Key_Shift);
    rightDrag(windowView, QPoint(100, 100), QPoint(180, 114));
    const QPointF moved = shownAt() - before;
    QVERIFY2(QLineF(moved, QPointF(80, 14)).length() < 0.5, qPrintable(QDebug::toString(moved)));
    QCOMPARE(windowView->camHorizontalRotation, 0.0);

    QTest::keyRelease(&window, Qt::Key_Shift);
    const QVector3D centre = windowView->camCenter;
    rightDrag(windowView, QPoint(100, 100), QPoint(140, 100));
    QCOMPARE(windowView->camCenter, centre);
    QCOMPARE(windowView->camHorizontalRotation, 350.0);
}

QTEST_MAIN(TestGLWidgetMouse)
#include "tst_glwidgetmouse.moc"
