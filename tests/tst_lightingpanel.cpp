// The Lighting panel, driven through its combo box, check boxes and sliders.
#include "panelwindow.h"
#include "scene/light.h"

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

QTEST_MAIN(TestLightingPanel)
#include "tst_lightingpanel.moc"
