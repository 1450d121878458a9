// SPDX-License-Identifier: GPL-3.0-or-later
// The Rotation panel and Fit to view, driven through the window's buttons, fields and menu.
#include "panelwindow.h"
#include "scene/camera.h"
#include "scene/viewfit.h"
#include "scene/windowprojection.h"

#include <QtTest>

#include <cmath>

namespace {

// Chooses the rotation step as a user does: a step button, or text typed into the custom field
// and Return.
void chooseStep(const QObject &window, const QString &step)
{
    for (QRadioButton *button : window.findChildren<QRadioButton *>()) {
        if (button->text() == step) {
            button->click();
            return;
        }
    }
    child<QLineEdit>(window, "lineEdit")->clear();
    QTest::keyClicks(child<QLineEdit>(window, "lineEdit"), step);
    QTest::keyClick(child<QLineEdit>(window, "lineEdit"), Qt::Key_Return);
}

QPushButton *button(const QObject &window, const QString &name)
{
    return child<QWidget>(window, "centralWidget")->findChild<QPushButton *>(name);
}

QStringList infoPanel(const QObject &window)
{
    return {child<QLabel>(window, "label_infoTriangle_2")->text(),
            child<QLabel>(window, "label_infoHeight_2")->text(),
            child<QLabel>(window, "label_infoWidth_2")->text(),
            child<QLabel>(window, "label_infoDepth_2")->text()};
}

// The smallest rectangle around the pixels that differ from the background colour of the
// top-left corner.
QRect artefactPixels(const QImage &image)
{
    const QRgb background = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The window shown off screen and made the active one, so that focus and shortcuts work as in
// front of a user, whatever other windows the display shows meanwhile.
void activate(PanelWindow &w)
{
    w.frame();
    QApplication::setActiveWindow(&w.window);
    QVERIFY(w.window.isActiveWindow());
}

// A flat diamond with its corners `radius` from the origin on the x and y axes, in the plane
// z = 0, facing the default camera.
MeshGeometry diamond(float radius)
{
    return {{{0, -radius, 0}, {radius, 0, 0}, {0, radius, 0}, {-radius, 0, 0}},
            {0, 1, 2, 0, 2, 3},
            QList<QVector3D>(4, {1, 1, 1})};
}

} // namespace

class TestRotationPanel : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat()); }

private slots:
    void cameraSteps_data();
    void cameraSteps();
    void customStepIsChosenWhenEditingEnds();
    void artefactTurnsAboutItsCentre_data();
    void artefactTurnsAboutItsCentre();
    void turnsRotateTheScreenImageAboutTheCentre_data();
    void turnsRotateTheScreenImageAboutTheCentre();
    void quarterTurnSwapsHeightAndWidth();
    void resetRefreshesTheInformation();
    void turnWithTheEyeAtTheOriginKeepsTheArtefactWhole();
    void resetAnswers_data();
    void resetAnswers();
    void infoPanelNumbers_data();
    void infoPanelNumbers();
    void fitToViewFramesTinyAndHugeArtefacts_data();
    void fitToViewFramesTinyAndHugeArtefacts();
    void standardViews_data();
    void standardViews();
};

void TestRotationPanel::cameraSteps_data()
{
    QTest::addColumn<QString>("step"); // a step button's text, else typed into the custom field
    QTest::addColumn<QString>("button");
    QTest::addColumn<double>("azimuth"); // before, then expected after
    QTest::addColumn<double>("elevation");
    QTest::addColumn<double>("expectedAzimuth");
    QTest::addColumn<double>("expectedElevation");

    const QString degrees = QStringLiteral("\u00b0");
    QTest::newRow("up 90 from 0") << "90" + degrees << "pushButton_up" << 0.0 << 0.0 << 0.0
                                  << -90.0;
    QTest::newRow("up again stays at -90")
        << "90" + degrees << "pushButton_up" << 0.0 << -90.0 << 0.0 << -90.0;
    QTest::newRow("down 10") << "10" + degrees << "pushButton_down" << 0.0 << 5.0 << 0.0 << 15.0;
    QTest::newRow("right 45 from 350")
        << "45" + degrees << "pushButton_right" << 350.0 << 0.0 << 35.0 << 0.0;
    QTest::newRow("left 1 from 0")
        << "1" + degrees << "pushButton_left" << 0.0 << 0.0 << 359.0 << 0.0;
    QTest::newRow("right 180") << "180" + degrees << "pushButton_right" << 270.0 << 0.0 << 90.0
                               << 0.0;
    QTest::newRow("custom 2.5e1 with blanks") << " 2.5e1 "
                                              << "pushButton_right" << 0.0 << 0.0 << 25.0 << 0.0;
    QTest::newRow("custom negative reverses") << "-30"
                                              << "pushButton_right" << 0.0 << 0.0 << 330.0 << 0.0;
    QTest::newRow("custom negative reverses up") << "-30"
                                                 << "pushButton_up" << 0.0 << 0.0 << 0.0 << 30.0;
    // What is no number in the C locale turns by 0.
    QTest::newRow("comma as decimal separator") << "12,5"
                                                << "pushButton_right" << 10.0 << 0.0 << 10.0 << 0.0;
    QTest::newRow("group separator") << "1,000"
                                     << "pushButton_left" << 10.0 << 0.0 << 10.0 << 0.0;
    QTest::newRow("letters") << "abc"
                             << "pushButton_down" << 10.0 << 20.0 << 10.0 << 20.0;
    QTest::newRow("empty") << ""
                           << "pushButton_right" << 10.0 << 0.0 << 10.0 << 0.0;
    QTest::newRow("infinity") << "inf"
                              << "pushButton_right" << 10.0 << 0.0 << 10.0 << 0.0;
    QTest::newRow("not a number") << "nan"
                                  << "pushButton_up" << 10.0 << 20.0 << 10.0 << 20.0;
    QTest::newRow("beyond single precision") << "1e39"
                                             << "pushButton_right" << 10.0 << 0.0 << 10.0 << 0.0;
    // Whole turns drop out: 1e30 in single precision is 120 more than a multiple of 360.
    QTest::newRow("huge step turns by its remainder")
        << "1e30"
        << "pushButton_right" << 10.0 << 0.0 << 130.0 << 0.0;
    QTest::newRow("huge negative step") << "-1e30"
                                        << "pushButton_right" << 10.0 << 0.0 << 250.0 << 0.0;
    // Only turns about the vertical are periodic: the elevation goes as far as it can.
    QTest::newRow("two turns and half a degree down")
        << "720.5"
        << "pushButton_down" << 0.0 << 10.0 << 0.0 << 90.0;
    QTest::newRow("two turns and half a degree right")
        << "720.5"
        << "pushButton_right" << 10.0 << 10.0 << 10.5 << 10.0;
}

void TestRotationPanel::cameraSteps()
{
    QFETCH(QString, step);
    QFETCH(QString, button);
    QFETCH(double, azimuth);
    QFETCH(double, elevation);
    QFETCH(double, expectedAzimuth);
    QFETCH(double, expectedElevation);

    PanelWindow w;
    w.view.camHorizontalRotation = azimuth;
    w.view.camVerticalRotation = elevation;
    const QMatrix4x4 artefact = w.view.artefactMatrix;
    chooseStep(w.window, step);
    ::button(w.window, button)->click();
    QCOMPARE(w.view.camHorizontalRotation, expectedAzimuth);
    QCOMPARE(w.view.camVerticalRotation, expectedElevation);
    QCOMPARE(w.view.artefactMatrix, artefact);
}

void TestRotationPanel::customStepIsChosenWhenEditingEnds()
{
    PanelWindow w;
    QTest::keyClicks(w.child<QLineEdit>("lineEdit"), QStringLiteral("5"));
    w.child<QPushButton>("pushButton_right")->click();
    QCOMPARE(w.view.camHorizontalRotation, 90.0); // still the 90 degrees step
    QVERIFY(w.child<QRadioButton>("radioButton_4")->isChecked());

    activate(w);
    w.child<QLineEdit>("lineEdit")->setFocus();
    w.child<QPushButton>("pushButton_left")->setFocus(); // focus leaves the field
    QVERIFY(w.child<QRadioButton>("radioButton_6")->isChecked());
    QVERIFY(!w.child<QRadioButton>("radioButton_4")->isChecked());
    w.child<QPushButton>("pushButton_left")->click();
    QCOMPARE(w.view.camHorizontalRotation, 85.0);
}

void TestRotationPanel::artefactTurnsAboutItsCentre_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("restored"); // the artefact ends as it began

    const QString degrees = QStringLiteral("\u00b0");
    QTest::newRow("clock and cclock")
        << "45" + degrees << QStringList{"pushButton_clock", "pushButton_cclock"} << true;
    QTest::newRow("twice 180") << "180" + degrees
                               << QStringList{"pushButton_clock", "pushButton_clock"} << true;
    QTest::newRow("custom 0") << "0" << QStringList{"pushButton_clock"} << true;
    QTest::newRow("custom -30 turns back") << "-30" << QStringList{"pushButton_clock"} << false;
    QTest::newRow("once 10") << "10" + degrees << QStringList{"pushButton_cclock"} << false;
}

void TestRotationPanel::artefactTurnsAboutItsCentre()
{
    QFETCH(QString, step);
    QFETCH(QStringList, buttons);
    QFETCH(bool, restored);

    PanelWindow w;
    w.view.camHorizontalRotation = 30;
    w.view.camVerticalRotation = -20;
    const QVector3D centre = w.mesh.center;
    const QMatrix4x4 before = w.view.artefactMatrix;
    chooseStep(w.window, step);
    for (const QString &name : buttons)
        button(w.window, name)->click();

    const QMatrix4x4 &after = w.view.artefactMatrix;
    QVERIFY((after.map(centre) - before.map(centre)).length() < 1e-4f);
    // About the eye's line to the origin: a point on that axis through the centre stays put.
    const QVector3D eye = orbitCamera(30, -20, 150, QVector3D()).position;
    QVERIFY((after.map(centre + eye) - before.map(centre + eye)).length() < 1e-3f);
    const bool same =
        (after.map(QVector3D(30, 0, 0)) - before.map(QVector3D(30, 0, 0))).length() < 1e-3f;
    QCOMPARE(same, restored);
}

void TestRotationPanel::turnsRotateTheScreenImageAboutTheCentre_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("before"); // buttons pressed first
    QTest::addColumn<QString>("turn");
    QTest::addColumn<double>("clockwise"); // degrees on screen

    const QString quarter = QStringLiteral("90\u00b0"), eighth = QStringLiteral("45\u00b0");
    QTest::newRow("clock at the reset camera")
        << quarter << QStringList() << "pushButton_clock" << 90.0;
    QTest::newRow("cclock at the reset camera")
        << quarter << QStringList() << "pushButton_cclock" << -90.0;
    // The turn went about the artefact's own axis: here about the vertical, across the view.
    QTest::newRow("clock after a turn and an orbit to azimuth 90")
        << quarter << QStringList{"pushButton_clock", "pushButton_right"} << "pushButton_clock"
        << 90.0;
    QTest::newRow("cclock after turns and orbits both ways")
        << eighth << QStringList{"pushButton_cclock", "pushButton_right", "pushButton_up",
                                 "pushButton_clock",  "pushButton_left",  "pushButton_up",
                                 "pushButton_cclock"}
        << "pushButton_cclock" << -45.0;
}

// "clock" turns the artefact about the line of sight: its centre stays where it shows, and its
// picture turns about it clockwise by the step, whatever turns and orbits came before.
void TestRotationPanel::turnsRotateTheScreenImageAboutTheCentre()
{
    QFETCH(QString, step);
    QFETCH(QStringList, before);
    QFETCH(QString, turn);
    QFETCH(double, clockwise);

    PanelWindow w;
    w.dialogs.answers = {int(QMessageBox::Yes)}; // centred, as every opened mesh is
    w.child<QPushButton>("pushButton_center")->click();
    chooseStep(w.window, step);
    for (const QString &name : before)
        button(w.window, name)->click();
    const QSize size(400, 300);
    const auto shown = [&w, size](const QVector3D &point) {
        const CameraPose camera =
            orbitCamera(w.view.camHorizontalRotation, w.view.camVerticalRotation,
                        w.view.camDistanceToOrigin, w.view.camCenter);
        const QMatrix4x4 mvp = perspectiveProjection(size.width(), size.height()) * camera.view *
                               w.view.artefactMatrix;
        return windowPosition(mvp, point, size).value_or(QPointF(qQNaN(), qQNaN()));
    };
    const QPointF centre = shown(w.mesh.center);
    QList<QPointF> corners;
    for (const QVector3D &corner : w.mesh.vertices)
        corners << shown(corner) - centre;

    button(w.window, turn)->click();
    QVERIFY((shown(w.mesh.center) - centre).manhattanLength() < 0.01);
    for (qsizetype i = 0; i < corners.size(); ++i) {
        const QPointF was = corners[i], is = shown(w.mesh.vertices[i]) - centre;
        QVERIFY2(std::fabs(std::hypot(is.x(), is.y()) - std::hypot(was.x(), was.y())) < 0.01,
                 qPrintable(QString::number(i)));
        // Window rows go down: clockwise adds to the angle from the x axis.
        const double turned =
            qRadiansToDegrees(std::atan2(is.y(), is.x()) - std::atan2(was.y(), was.x()));
        QVERIFY2(std::fabs(std::remainder(turned - clockwise, 360.0)) < 0.01,
                 qPrintable(QStringLiteral("corner %1 turned by %2").arg(i).arg(turned)));
    }
}

// Part of the information panel: after a reset with Yes, one quarter turn clockwise exchanges
// the height and the width; the camera buttons change nothing there.
void TestRotationPanel::quarterTurnSwapsHeightAndWidth()
{
    PanelWindow w;
    w.dialogs.answers = {int(QMessageBox::Yes)};
    w.child<QPushButton>("pushButton_center")->click();
    QCOMPARE(infoPanel(w.window), (QStringList{"4", "20 mm", "30 mm", "10 mm"}));
    w.child<QPushButton>("pushButton_clock")->click();
    QCOMPARE(infoPanel(w.window), (QStringList{"4", "30 mm", "20 mm", "10 mm"}));
    w.child<QPushButton>("pushButton_right")->click();
    w.child<QPushButton>("pushButton_up")->click();
    QCOMPARE(infoPanel(w.window), (QStringList{"4", "30 mm", "20 mm", "10 mm"}));
}

// A reset of the artefact puts its height and width back in the panel.
void TestRotationPanel::resetRefreshesTheInformation()
{
    PanelWindow w;
    w.child<QPushButton>("pushButton_clock")->click();
    QCOMPARE(infoPanel(w.window), (QStringList{"4", "30 mm", "20 mm", "10 mm"}));
    w.dialogs.answers = {int(QMessageBox::Yes)};
    w.child<QPushButton>("pushButton_center")->click();
    QCOMPARE(infoPanel(w.window), (QStringList{"4", "20 mm", "30 mm", "10 mm"}));
}

// Zoomed to the look-at point at the origin the eye has no direction to the origin; the turn
// then goes about the line of sight instead of flattening the artefact.
void TestRotationPanel::turnWithTheEyeAtTheOriginKeepsTheArtefactWhole()
{
    PanelWindow w;
    w.view.setZoomLevel(0, false);
    w.child<QPushButton>("pushButton_clock")->click();
    QCOMPARE(infoPanel(w.window), (QStringList{"4", "30 mm", "20 mm", "10 mm"}));
    QVERIFY(qFuzzyCompare(w.view.artefactMatrix.determinant(), 1.0));
}

void TestRotationPanel::resetAnswers_data()
{
    QTest::addColumn<QVariant>("answer"); // null: the box closed with Escape
    QTest::addColumn<bool>("artefactReset");
    QTest::addColumn<bool>("cameraReset");
    QTest::addColumn<float>("scale"); // of the tetrahedron

    QTest::newRow("Yes") << QVariant(int(QMessageBox::Yes)) << true << true << 1.0f;
    QTest::newRow("No") << QVariant(int(QMessageBox::No)) << false << true << 1.0f;
    QTest::newRow("Cancel") << QVariant(int(QMessageBox::Cancel)) << false << false << 1.0f;
    QTest::newRow("Escape") << QVariant() << false << false << 1.0f;
    QTest::newRow("Yes, a scan in metres: framed")
        << QVariant(int(QMessageBox::Yes)) << true << true << 0.001f;
}

void TestRotationPanel::resetAnswers()
{
    QFETCH(QVariant, answer);
    QFETCH(bool, artefactReset);
    QFETCH(bool, cameraReset);
    QFETCH(float, scale);

    PanelWindow w(tetrahedron(30 * scale, 20 * scale, 10 * scale));
    QMatrix4x4 turned;
    turned.rotate(40, 1, 1, 0);
    w.view.artefactMatrix = turned;
    w.view.camHorizontalRotation = 45;
    w.view.camVerticalRotation = 30;
    w.view.camDistanceToOrigin = 300;
    w.view.camCenter = QVector3D(1, 2, 3);
    w.dialogs.answers = {answer};
    w.child<QPushButton>("pushButton_center")->click();

    QCOMPARE(w.dialogs.asked.size(), 1);
    const AskedDialog &asked = w.dialogs.asked.first();
    QCOMPARE(asked.kind, QStringLiteral("question"));
    QCOMPARE(asked.parent, &w.window);
    QCOMPARE(asked.title, QStringLiteral("Reset rotation?"));
    QCOMPARE(asked.text, QStringLiteral("Camera rotation will be reset, shall the artefact "
                                        "rotation also be reset?"));
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

    QMatrix4x4 centred;
    centred.translate(-w.mesh.center);
    QCOMPARE(w.view.artefactMatrix, artefactReset ? centred : turned);
    const QList<double> camera{w.view.camHorizontalRotation, w.view.camVerticalRotation,
                               w.view.camDistanceToOrigin};
    // The start camera, unless it loses the artefact.
    const double start =
        scale == 1 ? 150
                   : fittingDistance(enclosingRadius(w.mesh.center, w.mesh.boundingRadius, centred),
                                     w.view.size());
    QCOMPARE(camera, (cameraReset ? QList<double>{0, 0, start} : QList<double>{45, 30, 300}));
    QCOMPARE(w.view.camCenter, cameraReset ? QVector3D() : QVector3D(1, 2, 3));
}

void TestRotationPanel::infoPanelNumbers_data()
{
    QTest::addColumn<MeshGeometry>("geometry");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("whole millimetres")
        << tetrahedron(30, 100, 10) << QStringList{"4", "100 mm", "30 mm", "10 mm"};
    QTest::newRow("fractions") << tetrahedron(0.5f, 0.25f, 1.5f)
                               << QStringList{"4", "0.25 mm", "0.5 mm", "1.5 mm"};
    QTest::newRow("six significant digits")
        << tetrahedron(123.45678f, 0.000123456789f, 99999.95f)
        << QStringList{"4", "0.000123457 mm", "123.457 mm", "100000 mm"};
    QTest::newRow("a million and more in exponent form")
        << tetrahedron(1e6f, 2.5e7f, 1) << QStringList{"4", "2.5e+07 mm", "1e+06 mm", "1 mm"};
    MeshGeometry twelve = tetrahedron();
    for (int copy = 0; copy < 2; ++copy)
        twelve.indices += tetrahedron().indices.mid(0, 12);
    QTest::newRow("twelve triangles") << twelve << QStringList{"12", "20 mm", "30 mm", "10 mm"};
    QTest::newRow("no mesh") << MeshGeometry() << QStringList{"0", "0 mm", "0 mm", "0 mm"};
}

void TestRotationPanel::infoPanelNumbers()
{
    QFETCH(MeshGeometry, geometry);
    QFETCH(QStringList, shown);

    QLocale::setDefault(QLocale(QLocale::German)); // decimal points in every locale
    PanelWindow w(geometry);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(infoPanel(w.window), shown);
}

void TestRotationPanel::fitToViewFramesTinyAndHugeArtefacts_data()
{
    QTest::addColumn<float>("radius");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("orthographic");

    for (const bool orthographic : {false, true}) {
        const char *projection = orthographic ? ", orthographic" : "";
        QTest::addRow("2 cm across in metres%s", projection) << 0.01f << false << orthographic;
        QTest::addRow("4 m across in millimetres%s", projection) << 2000.0f << true << orthographic;
        QTest::addRow("the default size%s", projection) << 60.0f << false << orthographic;
    }
}

// The camera keeps its angles and looks at the origin from where the diamond, turned to face it,
// spans 90 % of its enclosing sphere's outline on the smaller side of the view: in perspective the
// outline is a little wider than the sphere's middle, where the corners lie.
void TestRotationPanel::fitToViewFramesTinyAndHugeArtefacts()
{
    QFETCH(float, radius);
    QFETCH(bool, byKey);
    QFETCH(bool, orthographic);

    PanelWindow w(diamond(radius));
    w.child<QAction>("actionOrthographic")->setChecked(orthographic);
    w.child<QAction>("actionScaleBar")->setChecked(false);
    w.child<QCheckBox>("checkBox_lightingSwitch")
        ->click(); // unlit: the diamond shows in one colour
    w.view.camHorizontalRotation = 20;
    w.view.camVerticalRotation = -10;
    w.view.camCenter = QVector3D(5, 5, 5);
    QMatrix4x4 facingTheCamera;
    facingTheCamera.rotate(20, 0, 1, 0);
    facingTheCamera.rotate(-10, 1, 0, 0);
    w.view.artefactMatrix = facingTheCamera;
    activate(w);

    if (byKey)
        QTest::keyClick(&w.window, Qt::Key_F);
    else
        w.child<QAction>("actionFitToView")->trigger();
    QCOMPARE(w.view.camCenter, QVector3D());
    QCOMPARE(w.view.camHorizontalRotation, 20.0);
    QCOMPARE(w.view.camVerticalRotation, -10.0);
    const QImage image = w.frame();
    const QRect diamond = artefactPixels(image);
    const bool landscape = image.width() >= image.height();
    const double span = landscape ? diamond.height() : diamond.width();
    const double fill = span / std::min(image.width(), image.height());
    const double expected =
        orthographic ? 0.9 : 0.9 * std::cos(std::asin(radius / w.view.camDistanceToOrigin));
    QVERIFY2(std::abs(fill - expected) < 0.01, qPrintable(QString::number(fill)));
    QVERIFY(QRect(QPoint(1, 1), image.size() - QSize(2, 2)).contains(diamond));
}

void TestRotationPanel::standardViews_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("control");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("elevation");
    QTest::newRow("front") << "actionViewFront" << int(Qt::Key_1) << false << 0.0 << 0.0;
    QTest::newRow("back") << "actionViewBack" << int(Qt::Key_1) << true << 180.0 << 0.0;
    QTest::newRow("left") << "actionViewLeft" << int(Qt::Key_3) << false << 270.0 << 0.0;
    QTest::newRow("right") << "actionViewRight" << int(Qt::Key_3) << true << 90.0 << 0.0;
    QTest::newRow("top") << "actionViewTop" << int(Qt::Key_7) << false << 0.0 << -90.0;
    QTest::newRow("bottom") << "actionViewBottom" << int(Qt::Key_7) << true << 0.0 << 90.0;
}

// Each view, from the View menu or by its key, sets the camera's angles and frames the artefact,
// which keeps its own turns; 5 switches between the projections.
void TestRotationPanel::standardViews()
{
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(bool, control);
    QFETCH(double, azimuth);
    QFETCH(double, elevation);

    PanelWindow w(diamond(2000));
    QMatrix4x4 turned;
    turned.rotate(30, 0, 0, 1);
    w.view.artefactMatrix = turned;
    activate(w);
    const QSize size = w.view.size();
    const double framed =
        fittingDistance(enclosingRadius(w.mesh.center, w.mesh.boundingRadius, turned), size);
    for (const bool byKey : {false, true}) {
        w.view.setCamHorizontalRotation(11, false);
        w.view.setCamVerticalRotation(22, false);
        w.view.camCenter = QVector3D(1, 2, 3);
        if (byKey)
            QTest::keyClick(&w.window, Qt::Key(key),
                            control ? Qt::ControlModifier : Qt::NoModifier);
        else
            w.child<QAction>(action.toLatin1())->trigger();
        QCOMPARE(w.view.camHorizontalRotation, azimuth);
        QCOMPARE(w.view.camVerticalRotation, elevation);
        QCOMPARE(w.view.camCenter, QVector3D());
        QVERIFY(qFuzzyCompare(w.view.camDistanceToOrigin, framed));
        QCOMPARE(w.view.artefactMatrix, turned);
    }
    QTest::keyClick(&w.window, Qt::Key_5);
    QVERIFY(w.view.orthographic);
    QVERIFY(w.child<QAction>("actionOrthographic")->isChecked());
    QTest::keyClick(&w.window, Qt::Key_5);
    QVERIFY(!w.view.orthographic);
}

QTEST_MAIN(TestRotationPanel)
#include "tst_rotationpanel.moc"
