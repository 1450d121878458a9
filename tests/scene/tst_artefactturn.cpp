// SPDX-License-Identifier: GPL-3.0-or-later
// Turning the artefact about its centre.
#include "scene/artefactturn.h"

#include <QtTest>

class TestArtefactTurn : public QObject
{
    Q_OBJECT

private slots:
    void turnKeepsTheCentreAndTheAxis();
    void turnAxisWithTheEyeAtTheOrigin();
};

// The turn goes about an axis through the artefact's centre as it is placed, the axis given in
// world coordinates: the placed centre stays put, and so does a world point on that axis.
void TestArtefactTurn::turnKeepsTheCentreAndTheAxis()
{
    QMatrix4x4 placed;
    placed.translate(-5, 2, 1);
    placed.rotate(30, 1, 0, 0);
    const QVector3D centre(5, -2, 7);
    const QVector3D axis(1, 2, 3);
    const QMatrix4x4 turned = turnedArtefact(placed, centre, 70, axis);
    const QVector3D onAxis = placed.inverted().map(placed.map(centre) + 4 * axis);
    QVERIFY((turned.map(centre) - placed.map(centre)).length() < 1e-4f);
    QVERIFY((turned.map(onAxis) - placed.map(onAxis)).length() < 1e-4f);
    QVERIFY((turned.map(centre + QVector3D(1, 0, 0)) - placed.map(centre + QVector3D(1, 0, 0)))
                .length() > 0.5f);
    QCOMPARE(turnedArtefact(placed, centre, 70, QVector3D()), placed);
    // A short axis, as a scan in metres gives with the camera close, turns all the same.
    QVERIFY(qFuzzyCompare(turnedArtefact(placed, centre, 70, axis * 1e-7f), turned));
}

// From the eye to the origin as a rule; with the eye at the origin, along the line of sight.
void TestArtefactTurn::turnAxisWithTheEyeAtTheOrigin()
{
    const CameraPose far = orbitCamera(90, 0, 150, QVector3D());
    QVERIFY((artefactTurnAxis(far) - QVector3D(-150, 0, 0)).length() < 1e-3f);
    const CameraPose atOrigin = orbitCamera(90, 0, 0, QVector3D());
    QVERIFY((artefactTurnAxis(atOrigin) - QVector3D(-1, 0, 0)).length() < 1e-6f);
}

QTEST_APPLESS_MAIN(TestArtefactTurn)
#include "tst_artefactturn.moc"
