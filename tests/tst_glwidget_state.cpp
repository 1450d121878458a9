// The view's state without a GL context: camera and light maths, the slots, the reset and the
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

// The plain reduction, for the angles where it finishes.
double wrappedByLoop(double angle)
{
    while (angle < 0)
        angle += 360;
    while (angle >= 360)
        angle -= 360;
    return angle;
}

bool fuzzyEqual(const QVector3D &a, const QVector3D &b, float tolerance = 1e-3f)
{
    return (a - b).length() <= tolerance;
}

} // namespace

class TestGLWidgetState : public QObject
{
    Q_OBJECT

private slots:
    void wrapAngle_data();
    void wrapAngle();
    void cameraSlots_data();
    void cameraSlots();
    void orbitCamera_data();
    void orbitCamera();
    void projection_data();
    void projection();
    void initialiseRestoresDefaults();
    void defaultLights();
    void placeLight_data();
    void placeLight();
    void lightColor();
    void lightSlots();
    void labelGeometry();
    void screenPoint_data();
    void screenPoint();
    void screenPointNearCameraPlane();
    void softwareRenderers_data();
    void softwareRenderers();
};

void TestGLWidgetState::wrapAngle_data()
{
    QTest::addColumn<double>("angle");
    for (double angle :
         {-30.0, 0.0, 359.75, 360.0, 720.0, -720.0, -1e-20, 1000.3, -12345.678, 1e9 + 0.5})
        QTest::addRow("%g", angle) << angle;
}

void TestGLWidgetState::wrapAngle()
{
    QFETCH(double, angle);
    const double wrapped = ::wrapAngle(angle);
    QCOMPARE(wrapped, wrappedByLoop(angle));
    QVERIFY(wrapped >= 0 && wrapped < 360);
    QVERIFY(!std::signbit(wrapped)); // no "-0" in the panel
}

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

void TestGLWidgetState::orbitCamera_data()
{
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QVector3D>("center");
    QTest::addColumn<QVector3D>("position");
    QTest::addColumn<QVector3D>("up");

    const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;
    QTest::newRow("default") << 0.0 << 0.0 << 150.0 << QVector3D() << QVector3D(0, 0, 150)
                             << QVector3D(0, 1, 0);
    QTest::newRow("azimuth 90, off-centre")
        << 90.0 << 0.0 << 10.0 << QVector3D(1, 2, 3) << QVector3D(11, 2, 3) << QVector3D(0, 1, 0);
    QTest::newRow("elevation 30 puts the eye below")
        << 0.0 << 30.0 << 100.0 << QVector3D() << QVector3D(0, -100 * s30, 100 * c30)
        << QVector3D(0, c30, s30);
    QTest::newRow("azimuth 90, elevation -30")
        << 90.0 << -30.0 << 100.0 << QVector3D() << QVector3D(100 * c30, 100 * s30, 0)
        << QVector3D(-s30, c30, 0);
}

void TestGLWidgetState::orbitCamera()
{
    QFETCH(double, azimuth);
    QFETCH(double, elevation);
    QFETCH(double, distance);
    QFETCH(QVector3D, center);
    QFETCH(QVector3D, position);
    QFETCH(QVector3D, up);

    const CameraPose pose = ::orbitCamera(azimuth, elevation, distance, center);
    QVERIFY2(fuzzyEqual(pose.position, position), qPrintable(QDebug::toString(pose.position)));
    QVERIFY2(fuzzyEqual(pose.up, up), qPrintable(QDebug::toString(pose.up)));
    // The view puts the eye at the origin and the centre straight ahead, `up` upward.
    QVERIFY(fuzzyEqual(pose.view.map(position), QVector3D()));
    QVERIFY(fuzzyEqual(pose.view.map(center), QVector3D(0, 0, -float(distance))));
    QVERIFY(fuzzyEqual(pose.view.mapVector(up), QVector3D(0, 1, 0)));
}

void TestGLWidgetState::projection_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("aspect");
    QTest::newRow("200 x 100") << QSize(200, 100) << 2.0;
    QTest::newRow("odd sizes keep the fraction") << QSize(201, 200) << 1.005;
    QTest::newRow("height 0 counts as 1") << QSize(300, 0) << 300.0;
}

void TestGLWidgetState::projection()
{
    QFETCH(QSize, size);
    QFETCH(double, aspect);
    const QMatrix4x4 m = perspectiveProjection(size.width(), size.height());
    const double focal = 1 / std::tan(30 * M_PI / 180); // 60 degrees vertically
    QVERIFY(qAbs(m(1, 1) - focal) < 1e-5);
    QVERIFY(qAbs(m(1, 1) / m(0, 0) - aspect) < 1e-4 * aspect);
    // The near plane at 0.001 maps to depth -1, the far one at 100000 to 1.
    const auto depth = [&m](float z) { return m.map(QVector3D(0, 0, -z)).z(); };
    QVERIFY(qAbs(depth(0.001f) + 1) < 1e-3);
    QVERIFY(qAbs(depth(100000) - 1) < 1e-3);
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

void TestGLWidgetState::defaultLights()
{
    const QList<Light> lights = ::defaultLights();
    QCOMPARE(lights.size(), 4);
    const struct
    {
        bool isOn;
        float vRotation, hRotation;
    } expected[] = {{true, 10, 0}, {false, 10, 180}, {false, -10, 270}, {false, -10, 90}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(lights[i].isOn, expected[i].isOn);
        QCOMPARE(lights[i].vRotation, expected[i].vRotation);
        QCOMPARE(lights[i].hRotation, expected[i].hRotation);
        QVERIFY(lights[i].isVisible);
        QCOMPARE(lights[i].intensity, 255);
        QCOMPARE(lights[i].distanceToOrigin, 100.0f);
    }
}

void TestGLWidgetState::placeLight_data()
{
    QTest::addColumn<float>("vRotation");
    QTest::addColumn<float>("hRotation");
    QTest::addColumn<float>("distance");
    QTest::addColumn<QVector3D>("position");

    QTest::newRow("default light 0")
        << 10.0f << 0.0f << 100.0f << QVector3D(0, -17.3648f, 98.4808f);
    QTest::newRow("on the x axis") << 0.0f << 90.0f << 100.0f << QVector3D(100, 0, 0);
    QTest::newRow("400 is 40") << 0.0f << 400.0f << 50.0f
                               << QVector3D(50 * std::sin(qDegreesToRadians(40.0f)), 0,
                                            50 * std::cos(qDegreesToRadians(40.0f)));
    QTest::newRow("above, behind")
        << -45.0f << 180.0f << 10.0f << QVector3D(0, 7.07107f, -7.07107f);
}

void TestGLWidgetState::placeLight()
{
    QFETCH(float, vRotation);
    QFETCH(float, hRotation);
    QFETCH(float, distance);
    QFETCH(QVector3D, position);

    Light light;
    light.vRotation = vRotation;
    light.hRotation = hRotation;
    light.distanceToOrigin = distance;
    ::placeLight(light);
    QVERIFY2(fuzzyEqual(light.position, position), qPrintable(QDebug::toString(light.position)));
    // The marker: its 5 x 5 base centred on the light, its apex 5 further out.
    const QVector3D outward = position.normalized();
    QVERIFY(fuzzyEqual(light.transformation.map(QVector3D(0, 1, 0)), position + 5 * outward));
    const QVector3D corner = light.transformation.map(QVector3D(0.5f, 0, 0.5f));
    QVERIFY(qAbs(QVector3D::dotProduct(corner - position, outward)) < 1e-3f);
    QVERIFY(qAbs((corner - position).length() - 5 / std::sqrt(2.0f)) < 1e-3f);
}

void TestGLWidgetState::lightColor()
{
    Light light;
    light.intensity = 51;
    light.isOn = true;
    QCOMPARE(::lightColor(light), QVector4D(0.2f, 0.2f, 0.2f, 1));
    light.isOn = false;
    QCOMPARE(::lightColor(light), QVector4D(0, 0, 0, 1));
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

void TestGLWidgetState::labelGeometry()
{
    QCOMPARE(labelBoxRect(0), QRect(5, 5, 130, 130));
    QCOMPARE(labelBoxRect(2), QRect(5, 275, 130, 130));
    QCOMPARE(labelTextRect(1), QRect(10, 145, 120, 120));
    QCOMPARE(leaderLineStart(0), QPoint(140, 40));
    QCOMPARE(leaderLineStart(2), QPoint(140, 310));
}

void TestGLWidgetState::screenPoint_data()
{
    QTest::addColumn<QVector3D>("point");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QPoint>("pixel");

    // The default camera 150 in front of the origin; the view is 200 x 150.
    const double halfHeight = 150 * std::tan(30 * M_PI / 180);
    QTest::newRow("origin at the centre") << QVector3D() << true << QPoint(100, 75);
    QTest::newRow("top edge") << QVector3D(0, float(halfHeight), 0) << true << QPoint(100, 0);
    QTest::newRow("left of the view, truncated toward zero")
        << QVector3D(-1.505f * float(halfHeight) * 4 / 3, 0, 0) << true << QPoint(-50, 75);
    QTest::newRow("in the camera's plane") << QVector3D(10, 0, 150) << false << QPoint();
    QTest::newRow("behind the camera") << QVector3D(0, 0, 300) << false << QPoint();
    QTest::newRow("not finite") << QVector3D(qInf(), 0, 0) << false << QPoint();
}

void TestGLWidgetState::screenPoint()
{
    QFETCH(QVector3D, point);
    QFETCH(bool, shown);
    QFETCH(QPoint, pixel);

    const QMatrix4x4 mvp =
        perspectiveProjection(200, 150) * ::orbitCamera(0, 0, 150, QVector3D()).view;
    const std::optional<QPoint> mapped = ::screenPoint(mvp, point, QSize(200, 150));
    QCOMPARE(mapped.has_value(), shown);
    if (shown)
        QCOMPARE(*mapped, pixel);
}

void TestGLWidgetState::screenPointNearCameraPlane()
{
    // A hair in front of the eye, up and to the right: millions of pixels out, kept in range
    // along the same direction (up-right at 45 degrees in this 4:3 view).
    const QMatrix4x4 mvp =
        perspectiveProjection(200, 150) * ::orbitCamera(0, 0, 150, QVector3D()).view;
    const std::optional<QPoint> mapped =
        ::screenPoint(mvp, QVector3D(10, 10, 149.99998f), QSize(200, 150));
    QVERIFY(mapped);
    QCOMPARE(mapped->x(), 1 << 20);
    QVERIFY2(qAbs(mapped->y() + mapped->x()) < mapped->x() / 100,
             qPrintable(QDebug::toString(*mapped)));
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
