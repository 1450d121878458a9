// SPDX-License-Identifier: GPL-3.0-or-later
// The raking light: a low light swept around the line of sight.
#include "scene/rakinglight.h"

#include "scene/camera.h"
#include "scene/light.h"

#include <QtTest>

#include <cmath>

class TestRakingLight : public QObject
{
    Q_OBJECT

private slots:
    void rakingLightAsSeen_data();
    void rakingLightAsSeen();
};

void TestRakingLight::rakingLightAsSeen_data()
{
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<bool>("follows");
    for (const bool follows : {false, true}) {
        QTest::addRow("front%s", follows ? ", following" : "") << 0.0 << 0.0 << follows;
        QTest::addRow("turned%s", follows ? ", following" : "") << 130.0 << -35.0 << follows;
        QTest::addRow("from above%s", follows ? ", following" : "") << 0.0 << -90.0 << follows;
    }
}

// Placed with the angles, the light stands, as the camera sees it, at the elevation above the
// plane across the line of sight and in the direction asked: 0 at the top, 90 at the right.
void TestRakingLight::rakingLightAsSeen()
{
    QFETCH(double, azimuth);
    QFETCH(double, elevation);
    QFETCH(bool, follows);
    const CameraPose camera = orbitCamera(azimuth, elevation, 150, QVector3D());
    for (const double direction : {0.0, 90.0, 225.0}) {
        const LightAngles angles = rakingLightAngles(10, direction, camera.rotation, follows);
        Light light;
        light.hRotation = angles.hRotation;
        light.vRotation = angles.vRotation;
        placeLight(light, 1, follows ? followingFrame(camera.rotation, {}) : QMatrix4x4());
        // Toward the light from the origin, in the camera's frame.
        const QVector3D seen = camera.view.mapVector(light.position).normalized();
        QVERIFY2(qAbs(qRadiansToDegrees(std::asin(seen.z())) - 10) < 1e-3,
                 qPrintable(QDebug::toString(seen)));
        const double clockwiseFromTop = qRadiansToDegrees(std::atan2(seen.x(), seen.y()));
        QVERIFY2(qAbs(std::remainder(clockwiseFromTop - direction, 360)) < 1e-3,
                 qPrintable(QString::number(clockwiseFromTop)));
    }
}

QTEST_APPLESS_MAIN(TestRakingLight)
#include "tst_rakinglight.moc"
