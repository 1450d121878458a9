// SPDX-License-Identifier: GPL-3.0-or-later
// The four lights: their defaults, placement and colour.
#include "scene/light.h"

#include "scene/camera.h"

#include "tests/vectorcompare.h"

#include <QtTest>

#include <cmath>

class TestLight : public QObject
{
    Q_OBJECT

private slots:
    void defaultLights();
    void placeLight_data();
    void placeLight();
    void distanceScale();
    void followingTheCamera();
    void anglesPlaceTheLightThere_data();
    void anglesPlaceTheLightThere();
    void lightColor();
};

void TestLight::defaultLights()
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

void TestLight::placeLight_data()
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

void TestLight::placeLight()
{
    QFETCH(float, vRotation);
    QFETCH(float, hRotation);
    QFETCH(float, distance);
    QFETCH(QVector3D, position);

    // Scaled for a large artefact, the light and its marker grow alike.
    for (const float scale : {1.0f, 16.0f}) {
        Light light;
        light.vRotation = vRotation;
        light.hRotation = hRotation;
        light.distanceToOrigin = distance;
        ::placeLight(light, scale);
        QVERIFY2(closeTo(light.position, scale * position),
                 qPrintable(QDebug::toString(light.position)));
        // The marker: its 5 x 5 base centred on the light, its apex 5 further out.
        const QVector3D outward = position.normalized();
        QVERIFY(closeTo(light.transformation.map(QVector3D(0, 1, 0)),
                        scale * (position + 5 * outward)));
        const QVector3D corner = light.transformation.map(QVector3D(0.5f, 0, 0.5f));
        QVERIFY(qAbs(QVector3D::dotProduct(corner - scale * position, outward)) < 1e-2f);
        QVERIFY(qAbs((corner - scale * position).length() - scale * 5 / std::sqrt(2.0f)) < 1e-2f);
        QVERIFY(markerRadius(scale) >= (corner - scale * position).length());
    }
}

// The lights stand outside the artefact: as they are up to the sample tablet's size, further out
// in proportion beyond.
void TestLight::distanceScale()
{
    QCOMPARE(lightDistanceScale(0), 1.0f);
    QCOMPARE(lightDistanceScale(44), 1.0f);
    QCOMPARE(lightDistanceScale(800), 16.0f);
    for (const double radius : {44.0, 800.0, 1e5})
        QVERIFY(100 * lightDistanceScale(radius) >= 2 * radius);
}

// Lights that follow the camera stand toward the eye as the camera turns and moves; with the
// camera at its start they stand where the world puts them.
void TestLight::followingTheCamera()
{
    Light light;
    light.hRotation = 90; // to the right of the line of sight from the start
    ::placeLight(light, 1, followingFrame(QMatrix4x4(), {}));
    QVERIFY(closeTo(light.position, QVector3D(100, 0, 0)));

    const CameraPose camera = orbitCamera(180, -30, 150, QVector3D(5, 0, 0));
    ::placeLight(light, 1, followingFrame(camera.rotation, QVector3D(5, 0, 0)));
    const QVector3D seen = camera.view.map(light.position);
    QVERIFY2(closeTo(seen, QVector3D(100, 0, -150)), qPrintable(QDebug::toString(seen)));

    // Switching the frame keeps the light's direction from the centre.
    const LightAngles inWorld = anglesInNewFrame(light, camera.rotation, QMatrix4x4());
    Light world = light;
    world.hRotation = inWorld.hRotation;
    world.vRotation = inWorld.vRotation;
    ::placeLight(world);
    QVERIFY2(closeTo(world.position, light.position - QVector3D(5, 0, 0), 1e-2f),
             qPrintable(QDebug::toString(world.position)));
}

void TestLight::anglesPlaceTheLightThere_data()
{
    QTest::addColumn<QVector3D>("direction");
    QTest::addColumn<float>("hRotation");
    QTest::addColumn<float>("vRotation");
    QTest::newRow("ahead") << QVector3D(0, 0, 1) << 0.0f << 0.0f;
    QTest::newRow("right") << QVector3D(2, 0, 0) << 90.0f << 0.0f;
    QTest::newRow("left: within 0 to 360") << QVector3D(-1, 0, 0) << 270.0f << 0.0f;
    QTest::newRow("above: negative vertical angle") << QVector3D(0, 1, 1) << 0.0f << -45.0f;
    QTest::newRow("straight down") << QVector3D(0, -1e-6f, 0) << 0.0f << 90.0f;
}

void TestLight::anglesPlaceTheLightThere()
{
    QFETCH(QVector3D, direction);
    QFETCH(float, hRotation);
    QFETCH(float, vRotation);
    const LightAngles angles = lightAnglesToward(direction);
    QCOMPARE(angles.hRotation, hRotation);
    QCOMPARE(angles.vRotation, vRotation);
}

void TestLight::lightColor()
{
    Light light;
    light.intensity = 51;
    light.isOn = true;
    QCOMPARE(::lightColor(light), QVector4D(0.2f, 0.2f, 0.2f, 1));
    light.isOn = false;
    QCOMPARE(::lightColor(light), QVector4D(0, 0, 0, 1));
}

QTEST_APPLESS_MAIN(TestLight)
#include "tst_light.moc"
