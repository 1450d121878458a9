// The four lights: their defaults, placement and colour.
#include "scene/light.h"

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

    Light light;
    light.vRotation = vRotation;
    light.hRotation = hRotation;
    light.distanceToOrigin = distance;
    ::placeLight(light);
    QVERIFY2(closeTo(light.position, position), qPrintable(QDebug::toString(light.position)));
    // The marker: its 5 x 5 base centred on the light, its apex 5 further out.
    const QVector3D outward = position.normalized();
    QVERIFY(closeTo(light.transformation.map(QVector3D(0, 1, 0)), position + 5 * outward));
    const QVector3D corner = light.transformation.map(QVector3D(0.5f, 0, 0.5f));
    QVERIFY(qAbs(QVector3D::dotProduct(corner - position, outward)) < 1e-3f);
    QVERIFY(qAbs((corner - position).length() - 5 / std::sqrt(2.0f)) < 1e-3f);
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
