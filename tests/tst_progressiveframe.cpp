// SPDX-License-Identifier: GPL-3.0-or-later
// Progressive frames in the real view: a mesh large enough for a stand-in, standing still, is
// drawn in full over several turns, a few slices in each, while the stand-in's picture is shown;
// any change of the scene starts it afresh, and a complete frame can be had at once.
#include "hiddenview.h"
#include "mesh/mesh.h"
#include "meshfixtures.h"
#include "view/glwidget.h"

#include <QtTest>

#include <cmath>
#include <functional>

namespace {

constexpr int columns = 40;
constexpr qsizetype fullTriangles = 2 * columns * columns;
constexpr qsizetype budget = 100;
// Eight slices; a turn of no time draws one of them, or none where it started the scene afresh.
constexpr int sliceTriangles = 400;
constexpr qsizetype sliceEntries = 3 * sliceTriangles;

float bumps(float x, float y)
{
    return 8 * std::sin(x / 4) * std::cos(y / 4);
}

using Change = std::function<void(GLWidget &, Mesh &)>;

} // namespace

Q_DECLARE_METATYPE(Change)

class TestProgressiveFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void newMeshIsDrawnProgressivelyBeforeItsStandIn();
    void completePictureEqualsOnePass_data();
    void completePictureEqualsOnePass();
    void changeStartsAfresh_data();
    void changeStartsAfresh();
    void movementDrawsTheStandIn();
    void grabCompleteFrameDrawsTheFullMeshAtOnce_data();
    void grabCompleteFrameDrawsTheFullMeshAtOnce();

private:
    // The first progressive frame, after a turn of the camera.
    void startProgressiveFrame();
    void verifyCompleteAsOnePass();
    // The view's picture drawn off screen, in one pass.
    QImage onePass();
    Mesh mesh;
    GLWidget *view = nullptr;
};

void TestProgressiveFrame::initTestCase()
{
    view = new GLWidget(mesh);
    view->setStandInBudget(budget);
    view->sliceTriangles = sliceTriangles;
    view->progressiveFrame.turnSeconds = 0;
    const QString problem = showHidden(*view, QSize(300, 300));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestProgressiveFrame::cleanupTestCase()
{
    delete view;
}

void TestProgressiveFrame::init()
{
    view->resize(300, 300);
    showMesh(*view, mesh, gridGeometry(columns, columns, 2.5f, QVector3D(), bumps));
    QTRY_COMPARE(view->lastFrameTriangles(), fullTriangles);
    view->standIns->waitForStandIn();
    // Points over the mesh are drawn on top of its picture.
    mesh.pointClouds.last().points = {QVector3D(0, 0, 8), QVector3D(10, 10, 8)};
}

void TestProgressiveFrame::startProgressiveFrame()
{
    view->setCamHorizontalRotation(20, true);
    const qsizetype shown = view->lastFrameTriangles();
    QVERIFY2(shown > 0 && shown <= budget, qPrintable(QString::number(shown)));
    QCOMPARE(view->progressiveFrame.drawnEntries(), 0);
    view->updateGL();
    QCOMPARE(view->progressiveFrame.drawnEntries(), sliceEntries);
    QCOMPARE(view->lastFrameTriangles(), shown);
}

void TestProgressiveFrame::verifyCompleteAsOnePass()
{
    QTRY_COMPARE(view->lastFrameTriangles(), fullTriangles);
    QVERIFY(view->progressiveFrame.complete());
    const QImage shown = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, onePass());
}

QImage TestProgressiveFrame::onePass()
{
    GLWidget::ImageRequest request;
    request.size = view->size();
    return view->renderImage(request);
}

void TestProgressiveFrame::newMeshIsDrawnProgressivelyBeforeItsStandIn()
{
    showMesh(*view, mesh, gridGeometry(columns, columns, 2, QVector3D(), bumps));
    // The scene without the mesh until the mesh is complete, also while the view moves.
    QCOMPARE(view->lastFrameTriangles(), 0);
    const QPoint centre(150, 150);
    QTest::mousePress(view, Qt::RightButton, {}, centre);
    QTest::mouseMove(view, centre + QPoint(20, 5));
    QCOMPARE(view->lastFrameTriangles(), 0);
    QCOMPARE(view->progressiveFrame.drawnEntries(), 0);
    QTest::mouseRelease(view, Qt::RightButton, {}, centre + QPoint(20, 5));
    verifyCompleteAsOnePass();
    // Its stand-in is built behind the complete frame.
    view->standIns->waitForStandIn();
    QVERIFY(view->standIns->standIn(mesh));
}

void TestProgressiveFrame::completePictureEqualsOnePass_data()
{
    QTest::addColumn<bool>("lighting");
    QTest::newRow("lit") << true;
    QTest::newRow("unlit") << false;
}

void TestProgressiveFrame::completePictureEqualsOnePass()
{
    QFETCH(bool, lighting);
    view->lighting = lighting;
    startProgressiveFrame();
    // A frame that changes nothing goes on with the next slice.
    view->updateGL();
    QCOMPARE(view->progressiveFrame.drawnEntries(), 2 * sliceEntries);
    verifyCompleteAsOnePass();
    view->lighting = true;
}

void TestProgressiveFrame::changeStartsAfresh_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("camera") << Change([](GLWidget &v, Mesh &) { v.setZoomLevel(0.9, true); });
    QTest::newRow("light") << Change(
        [](GLWidget &v, Mesh &) { v.setLightHorizontalRotation(0, 40); });
    QTest::newRow("colour") << Change([](GLWidget &v, Mesh &m) {
        m.flatColor = QVector3D(1, 0.5f, 0);
        v.fillColorBuffer();
        v.updateGL();
    });
    QTest::newRow("background") << Change([](GLWidget &v, Mesh &) {
        v.backgroundUpperColor = QVector3D(0, 0, 1);
        v.updateGL();
    });
    // A resize draws a frame by itself.
    QTest::newRow("size") << Change([](GLWidget &v, Mesh &) { v.resize(240, 200); });
}

void TestProgressiveFrame::changeStartsAfresh()
{
    QFETCH(Change, change);
    startProgressiveFrame();
    view->updateGL();
    change(*view, mesh);
    QCOMPARE(view->progressiveFrame.drawnEntries(), 0);
    QVERIFY(view->lastFrameTriangles() <= budget);
    verifyCompleteAsOnePass();
}

void TestProgressiveFrame::movementDrawsTheStandIn()
{
    startProgressiveFrame();
    view->noteMovement();
    view->setCamVerticalRotation(5, true);
    QVERIFY(view->lastFrameTriangles() <= budget);
    // After the pause the full picture of where the movement ended.
    verifyCompleteAsOnePass();
}

void TestProgressiveFrame::grabCompleteFrameDrawsTheFullMeshAtOnce_data()
{
    QTest::addColumn<bool>("moving");
    QTest::newRow("under way") << false;
    QTest::newRow("moving") << true;
}

void TestProgressiveFrame::grabCompleteFrameDrawsTheFullMeshAtOnce()
{
    QFETCH(bool, moving);
    startProgressiveFrame();
    if (moving)
        view->noteMovement();
    const QImage frame = view->grabCompleteFrame().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(view->lastFrameTriangles(), fullTriangles);
    QCOMPARE(frame, onePass());
}

QTEST_MAIN(TestProgressiveFrame)
#include "tst_progressiveframe.moc"
