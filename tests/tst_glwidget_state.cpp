// SPDX-License-Identifier: GPL-3.0-or-later
// The view's state without a GL context: the camera and light slots, the reset and the
// geometry of the label column.
#include "mesh/mesh.h"
#include "scene/camera.h"
#include "scene/labelgeometry.h"
#include "scene/light.h"
#include "view/glwidget.h"
#include "view/renderer.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestGLWidgetState : public QObject
{
    Q_OBJECT

private slots:
    void cameraSlots_data();
    void cameraSlots();
    void initialiseRestoresDefaults();
    void lightSlots();
    void softwareRenderers_data();
    void softwareRenderers();
};

enum CameraSlot
{
    Zoom,
    Vertical,
    Horizontal
};

void TestGLWidgetState::cameraSlots_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("argument");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<double>("after");

    QTest::newRow("vertical above 90") << int(Vertical) << 0.0 << 120.0 << false << 90.0;
    QTest::newRow("vertical by -5 at -88") << int(Vertical) << -88.0 << -5.0 << true << -90.0;
    QTest::newRow("vertical 90") << int(Vertical) << 0.0 << 90.0 << false << 90.0;
    QTest::newRow("vertical -90") << int(Vertical) << 0.0 << -90.0 << false << -90.0;
    QTest::newRow("vertical by 15 at 10") << int(Vertical) << 10.0 << 15.0 << true << 25.0;
    QTest::newRow("vertical huge") << int(Vertical) << 10.0 << 1e300 << true << 90.0;
    QTest::newRow("vertical NaN") << int(Vertical) << 10.0 << notANumber << false << 10.0;
    QTest::newRow("vertical by infinity") << int(Vertical) << 10.0 << infinity << true << 10.0;
    QTest::newRow("horizontal -30") << int(Horizontal) << 0.0 << -30.0 << false << 330.0;
    QTest::newRow("horizontal 720") << int(Horizontal) << 0.0 << 720.0 << false << 0.0;
    QTest::newRow("horizontal by 350 at 20") << int(Horizontal) << 20.0 << 350.0 << true << 10.0;
    for (double huge : {1e300, -1e300, -1.234e300, 7e200}) {
        const double remainder = std::fmod(huge, 360.0);
        QTest::addRow("horizontal %g", huge) << int(Horizontal) << 20.0 << huge << false
                                             << (remainder < 0 ? remainder + 360 : remainder);
    }
    QTest::newRow("horizontal NaN") << int(Horizontal) << 20.0 << notANumber << false << 20.0;
    QTest::newRow("horizontal -infinity") << int(Horizontal) << 20.0 << -infinity << true << 20.0;
    QTest::newRow("horizontal by the largest double")
        << int(Horizontal) << 20.0 << std::numeric_limits<double>::max() << true
        << std::fmod(std::numeric_limits<double>::max() + 20, 360.0);
    QTest::newRow("zoom twice") << int(Zoom) << 150.0 << 2.0 << true << 300.0;
    QTest::newRow("zoom to 50") << int(Zoom) << 150.0 << 50.0 << false << 50.0;
    QTest::newRow("zoom to -3, unbounded") << int(Zoom) << 150.0 << -3.0 << false << -3.0;
}

void TestGLWidgetState::cameraSlots()
{
    QFETCH(int, slot);
    QFETCH(double, before);
    QFETCH(double, argument);
    QFETCH(bool, relative);
    QFETCH(double, after);

    Mesh mesh;
    GLWidget view(mesh);
    double *field = slot == Zoom       ? &view.camDistanceToOrigin
                    : slot == Vertical ? &view.camVerticalRotation
                                       : &view.camHorizontalRotation;
    *field = before;
    switch (slot) {
    case Zoom:
        view.setZoomLevel(argument, relative);
        break;
    case Vertical:
        view.setCamVerticalRotation(argument, relative);
        break;
    default:
        view.setCamHorizontalRotation(argument, relative);
    }
    QCOMPARE(*field, after);
}

void TestGLWidgetState::initialiseRestoresDefaults()
{
    Mesh mesh;
    GLWidget view(mesh);
    GLWidget secondView(mesh);
    QCOMPARE(mesh.markerVertices.size(), 18); // one marker model, however many views show it
    QMatrix4x4 turned;
    turned.rotate(30, 0, 1, 0);
    view.artefactMatrix = turned;
    view.lighting = false;
    view.vertexColors = true;
    view.paintAnnotations = true;
    view.enhancementMode = 2;
    view.enhancementParameters[1] = {3, 4};
    view.camDistanceToOrigin = 10;
    view.camCenter = QVector3D(1, 2, 3);
    view.backgroundUpperColor = QVector3D(1, 1, 1);
    view.selectedAnnotation = 2;
    view.draggedPoint = 1;
    view.shiftPressed = true;
    view.lights[1].isOn = true;
    mesh.flatColor = QVector3D(1, 0, 0);

    QSignalSpy initialised(&view, &GLWidget::glWidgetInitialised);
    view.initialise();
    QCOMPARE(initialised.count(), 1);
    QCOMPARE(view.artefactMatrix, turned);
    QVERIFY(view.lighting);
    QVERIFY(!view.vertexColors);
    QVERIFY(!view.paintAnnotations);
    QCOMPARE(view.enhancementMode, 0);
    const int expected[4][2] = {{0, 0}, {25, 2}, {25, 2}, {60, 5}};
    for (int mode = 0; mode < 4; ++mode) {
        QCOMPARE(view.enhancementParameters[mode].strength, expected[mode][0]);
        QCOMPARE(view.enhancementParameters[mode].smooth, expected[mode][1]);
    }
    QCOMPARE(view.camDistanceToOrigin, 150.0);
    QCOMPARE(view.camCenter, QVector3D());
    QCOMPARE(view.backgroundUpperColor, QVector3D());
    QCOMPARE(view.selectedAnnotation, -1);
    QCOMPARE(view.draggedPoint, -1);
    QVERIFY(!view.shiftPressed);
    QVERIFY(!view.lights[1].isOn);
    QCOMPARE(mesh.flatColor, QVector3D(1, 1, 1));
}

void TestGLWidgetState::lightSlots()
{
    Mesh mesh;
    GLWidget view(mesh);
    view.setLightHorizontalRotation(2, 400);
    view.setLightVerticalRotation(3, -200);
    QCOMPARE(view.lights[2].hRotation, 400.0f); // stored as given, no wrapping
    QCOMPARE(view.lights[3].vRotation, -200.0f);

    const auto angles = [&view] {
        QList<QPair<float, float>> all;
        for (const Light &light : std::as_const(view.lights))
            all << qMakePair(light.vRotation, light.hRotation);
        return all;
    };
    const auto before = angles();
    for (int index : {-1, 4, 1000}) {
        view.setLightHorizontalRotation(index, 12);
        view.setLightVerticalRotation(index, 34);
    }
    QCOMPARE(angles(), before);
}

void TestGLWidgetState::softwareRenderers_data()
{
    QTest::addColumn<QByteArray>("renderer");
    QTest::addColumn<bool>("software");
    QTest::newRow("llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
    QTest::newRow("softpipe") << QByteArray("softpipe") << true;
    QTest::newRow("Windows") << QByteArray("GDI Generic / Software Rasterizer") << true;
    QTest::newRow("Intel") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
    QTest::newRow("NVIDIA") << QByteArray("NVIDIA GeForce RTX 3060/PCIe/SSE2") << false;
}

void TestGLWidgetState::softwareRenderers()
{
    QFETCH(QByteArray, renderer);
    QFETCH(bool, software);
    QCOMPARE(isSoftwareRenderer(renderer), software);
}

QTEST_MAIN(TestGLWidgetState)
#include "tst_glwidget_state.moc"
