// SPDX-License-Identifier: GPL-3.0-or-later
// The Lighting panel, driven through its combo box, check boxes and sliders.
#include "app/rakinglighttool.h"
#include "meshfixtures.h"
#include "panelwindow.h"
#include "scene/light.h"
#include "vectorcompare.h"

#include <QtTest>

Q_DECLARE_METATYPE(Light)

namespace {

Light light(float distance, float hRotation, float vRotation, int intensity = 200)
{
    Light l;
    l.isOn = true;
    l.isVisible = false;
    l.intensity = intensity;
    l.distanceToOrigin = distance;
    l.hRotation = hRotation;
    l.vRotation = vRotation;
    return l;
}

// The fields the panel edits, in a form QCOMPARE shows.
QList<double> fields(const Light &l)
{
    return {double(l.isOn),     double(l.isVisible), double(l.intensity),
            l.distanceToOrigin, l.hRotation,         l.vRotation};
}

// A closed cube of side 40 about the origin, counter-clockwise seen from outside.
MeshGeometry cube()
{
    MeshGeometry geometry;
    for (int i = 0; i < 8; ++i) {
        geometry.vertices << QVector3D(i & 1 ? 20 : -20, i & 2 ? 20 : -20, i & 4 ? 20 : -20);
        geometry.colors << QVector3D(1, 1, 1);
    }
    geometry.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return geometry;
}

// Where a light stands as the camera sees it: its elevation above the plane across the line of
// sight and its direction clockwise from the top, in degrees.
QPointF seenDirection(const GLWidget &view, int index)
{
    const QVector3D toLight =
        view.camera().view.mapVector(view.placedLights()[index].position).normalized();
    return QPointF(qRadiansToDegrees(std::asin(toLight.z())),
                   qRadiansToDegrees(std::atan2(toLight.x(), toLight.y())));
}

} // namespace

class TestLightingPanel : public QObject
{
    Q_OBJECT

private slots:
    void selectedLightIsShownAndEdited();
    void verticalSliderRunsAgainstTheRotation();
    void lightingSwitchGreysOutTheEditor();
    void loadingWritesBackWhatTheWidgetsShow_data();
    void loadingWritesBackWhatTheWidgetsShow();
    void followingLightsKeepTheSeenSideLit_data();
    void followingLightsKeepTheSeenSideLit();
    void followingStartsWhereTheLightsStand();
    void rakingLightSweepsAroundTheLineOfSight();
};

// Choosing "3" shows light 2; a slider then changes that light only.
void TestLightingPanel::selectedLightIsShownAndEdited()
{
    PanelWindow w;
    w.view.lights[2] = light(250, 120, -30, 40);
    const QList<Light> before = w.view.lights;
    w.child<QComboBox>("comboBox")->setCurrentIndex(2);
    QCOMPARE(w.child<QSlider>("slider_lightIntensity")->value(), 40);
    QCOMPARE(w.child<QSlider>("slider_lightDistance")->value(), 250);
    QCOMPARE(w.child<QSlider>("slider_lightHRotation")->value(), 120);
    QCOMPARE(w.child<QSlider>("slider_lightVRotation")->value(), 30);
    QVERIFY(w.child<QCheckBox>("checkBox_lightSwitch")->isChecked());
    QVERIFY(!w.child<QCheckBox>("checkBox_lightVisible")->isChecked());

    w.child<QSlider>("slider_lightDistance")->setValue(400);
    w.child<QCheckBox>("checkBox_lightSwitch")->click();
    w.child<QCheckBox>("checkBox_lightVisible")->click();
    w.child<QSlider>("slider_lightIntensity")->setValue(99);
    w.child<QSlider>("slider_lightHRotation")->setValue(10);
    QCOMPARE(fields(w.view.lights[2]), (QList<double>{0, 1, 99, 400, 10, -30}));
    for (const int other : {0, 1, 3})
        QCOMPARE(fields(w.view.lights[other]), fields(before[other]));
}

void TestLightingPanel::verticalSliderRunsAgainstTheRotation()
{
    PanelWindow w;
    w.child<QSlider>("slider_lightVRotation")->setValue(90);
    QCOMPARE(w.view.lights[0].vRotation, -90.0f);
    w.child<QSlider>("slider_lightVRotation")->setValue(-45);
    QCOMPARE(w.view.lights[0].vRotation, 45.0f);
}

// Lighting off greys out the whole Lights box; on again, the box shows the selected light anew.
void TestLightingPanel::lightingSwitchGreysOutTheEditor()
{
    PanelWindow w;
    w.child<QCheckBox>("checkBox_lightingSwitch")->click();
    QVERIFY(!w.view.lighting);
    QVERIFY(!w.child<QGroupBox>("groupBox_lights")->isEnabled());

    w.view.lights[0].intensity = 17; // changed elsewhere while the editor was off
    w.child<QCheckBox>("checkBox_lightingSwitch")->click();
    QVERIFY(w.view.lighting);
    QVERIFY(w.child<QGroupBox>("groupBox_lights")->isEnabled());
    QCOMPARE(w.child<QSlider>("slider_lightIntensity")->value(), 17);
}

void TestLightingPanel::loadingWritesBackWhatTheWidgetsShow_data()
{
    QTest::addColumn<Light>("shownBefore"); // the light the panel shows first
    QTest::addColumn<Light>("loaded");      // then this one, as a settings file may bring it
    QTest::addColumn<Light>("stored");      // what the light holds afterwards

    QTest::newRow("horizontal 400 shown at 359 and stored so")
        << light(100, 0, 0) << light(100, 400, 0) << light(100, 359, 0);
    QTest::newRow("horizontal 400 over a slider already at 359 stays 400")
        << light(100, 359, 0) << light(100, 400, 0) << light(100, 400, 0);
    QTest::newRow("fractions dropped where the slider moves")
        << light(100, 0, 0) << light(99.9f, 30.7f, -10.9f) << light(99, 30, -10);
    QTest::newRow("fractions kept where it does not")
        << light(99, 30, -10) << light(99.9f, 30.7f, -10.9f) << light(99.9f, 30.7f, -10.9f);
    QTest::newRow("distance 1500 becomes 1000")
        << light(100, 0, 0) << light(1500, 0, 0) << light(1000, 0, 0);
    QTest::newRow("vertical beyond the slider")
        << light(100, 0, 0) << light(100, 0, -120) << light(100, 0, -90);
    QTest::newRow("intensity 300 becomes 255")
        << light(100, 0, 0, 0) << light(100, 0, 0, 300) << light(100, 0, 0, 255);
}

// Loading a light into the panel stores back every value whose widget shows it differently
// from what the widget showed before; a value whose widget stays put keeps its exact value.
void TestLightingPanel::loadingWritesBackWhatTheWidgetsShow()
{
    QFETCH(Light, shownBefore);
    QFETCH(Light, loaded);
    QFETCH(Light, stored);

    PanelWindow w;
    w.view.lights[0] = shownBefore;
    w.view.lights[1] = loaded;
    w.child<QComboBox>("comboBox")->setCurrentIndex(0);
    w.window.updateLightComboBox();
    w.child<QComboBox>("comboBox")->setCurrentIndex(1);
    QCOMPARE(fields(w.view.lights[1]), fields(stored));
    QCOMPARE(fields(w.view.lights[0]), fields(shownBefore));
}

void TestLightingPanel::followingLightsKeepTheSeenSideLit_data()
{
    QTest::addColumn<bool>("follow");
    QTest::newRow("lights in the world") << false;
    QTest::newRow("lights following the camera") << true;
}

// After the camera turns half round the cube, the face it sees is lit as the first one was while
// the lights follow, and only by the ambient light while they stay.
void TestLightingPanel::followingLightsKeepTheSeenSideLit()
{
    QFETCH(bool, follow);
    PanelWindow w(cube());
    w.window.resize(900, 700);
    if (follow)
        w.child<QCheckBox>("checkBox_lightsFollowCamera")->click();
    QCOMPARE(w.view.lightsFollowCamera, follow);
    const auto middle = [&w] {
        const QImage frame = w.frame();
        return qGray(frame.pixel(frame.width() / 2, frame.height() / 2));
    };
    const int front = middle();
    QVERIFY(front > 150);
    w.child<QRadioButton>("radioButton_5")->click(); // 180 degrees
    w.child<QPushButton>("pushButton_right")->click();
    QCOMPARE(w.view.camHorizontalRotation, 180.0);
    const int back = middle();
    if (follow)
        QVERIFY2(qAbs(back - front) <= 2,
                 qPrintable(QStringLiteral("%1, %2").arg(front).arg(back)));
    else
        QVERIFY2(back < 40, qPrintable(QString::number(back)));
}

// Switched on or off with the camera turned, the lights stay where they stand; the panel shows
// their new angles.
void TestLightingPanel::followingStartsWhereTheLightsStand()
{
    PanelWindow w;
    w.view.setCamHorizontalRotation(70, false);
    w.view.setCamVerticalRotation(-25, false);
    QCheckBox *follow = w.child<QCheckBox>("checkBox_lightsFollowCamera");
    const QVector3D standing = w.view.placedLights()[0].position;
    follow->click();
    QVERIFY(closeTo(w.view.placedLights()[0].position, standing, 1e-2f));
    QCOMPARE(w.child<QSlider>("slider_lightHRotation")->value(), int(w.view.lights[0].hRotation));
    follow->click();
    QVERIFY(closeTo(w.view.placedLights()[0].position, standing, 1e-2f));
}

// The tool, from the Tools menu or the button beside the lights, puts the selected light 10
// degrees above the surface as seen, from the upper left; Left and Right on its slider sweep it
// around the line of sight, round past the top, and the picture follows at once.
void TestLightingPanel::rakingLightSweepsAroundTheLineOfSight()
{
    PanelWindow w(cube());
    w.window.resize(900, 700);
    w.view.setCamHorizontalRotation(30, false);
    w.child<QComboBox>("comboBox")->setCurrentIndex(2);
    // Off, the Lights box is greyed out with its button; the menu turns lighting on.
    w.child<QCheckBox>("checkBox_lightingSwitch")->click();
    w.child<QAction>("actionRakingLight")->trigger();
    auto *tool = w.window.findChild<RakingLightTool *>();
    QVERIFY(tool && tool->isVisible());
    QVERIFY(w.view.lighting);
    QVERIFY(w.view.lights[2].isOn);
    QVERIFY(closeTo(QVector3D(seenDirection(w.view, 2)), QVector3D(10, -45, 0), 1e-2f));

    const QImage before = w.frame();
    auto *direction = tool->findChild<QSlider *>(QStringLiteral("slider_rakingDirection"));
    QTest::keyClick(direction, Qt::Key_Right);
    QVERIFY(closeTo(QVector3D(seenDirection(w.view, 2)), QVector3D(10, -40, 0), 1e-2f));
    QVERIFY(w.frame() != before);
    direction->setValue(360);
    QTest::keyClick(direction, Qt::Key_Right);
    QCOMPARE(direction->value(), 5);
    QTest::keyClick(direction, Qt::Key_Left);
    QTest::keyClick(direction, Qt::Key_Left);
    QCOMPARE(direction->value(), 355);
    tool->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_rakingElevation"))
        ->setValue(25);
    QVERIFY(closeTo(QVector3D(seenDirection(w.view, 2)), QVector3D(25, -5, 0), 1e-2f));
    for (const int other : {0, 1, 3})
        QCOMPARE(w.view.lights[other].hRotation, defaultLights()[other].hRotation);
    // The same tool from the button.
    tool->hide();
    w.child<QPushButton>("pushButton_rakingLight")->click();
    QVERIFY(tool->isVisible());
    QCOMPARE(w.window.findChildren<RakingLightTool *>().size(), 1);
}

QTEST_MAIN(TestLightingPanel)
#include "tst_lightingpanel.moc"
