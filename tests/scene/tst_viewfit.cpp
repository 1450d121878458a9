// SPDX-License-Identifier: GPL-3.0-or-later
// Framing the artefact for Fit to view.
#include "scene/camera.h"
#include "scene/viewfit.h"

#include <QtTest>

#include <cmath>

class TestViewFit : public QObject
{
    Q_OBJECT

private slots:
    void fittingDistanceFillsTheSmallerSide_data();
    void fittingDistanceFillsTheSmallerSide();
    void lostArtefacts_data();
    void lostArtefacts();
    void enclosingRadiusOfTinyAndHugeMeshes_data();
    void enclosingRadiusOfTinyAndHugeMeshes();
};

void TestViewFit::fittingDistanceFillsTheSmallerSide_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("orthographic");

    for (const bool orthographic : {false, true}) {
        for (const double radius : {1e-3, 1.0, 5e3}) {
            for (const QSize size : {QSize(800, 600), QSize(600, 800), QSize(500, 500)})
                QTest::addRow("%s, radius %g, %dx%d", orthographic ? "orthographic" : "perspective",
                              radius, size.width(), size.height())
                    << radius << size << orthographic;
        }
    }
}

// Seen from the fitted distance through the view's own projection, the sphere's outline spans
// 90 % of the smaller side of the view, in a wide view and in a narrow one; and the coverage that
// decides whether a camera loses the artefact says so.
void TestViewFit::fittingDistanceFillsTheSmallerSide()
{
    QFETCH(double, radius);
    QFETCH(QSize, size);
    QFETCH(bool, orthographic);

    const double distance = fittingDistance(radius, size, orthographic);
    QVERIFY(qAbs(sphereCoverage(radius, distance, size, orthographic) - 0.9) < 1e-6);
    // Where the lines from the eye touch the sphere, in the plane through its centre.
    const float reach =
        orthographic ? float(radius) : float(distance * std::tan(std::asin(radius / distance)));
    const DepthRange depth{distance / 2, distance * 2};
    const QMatrix4x4 projection =
        orthographic
            ? orthographicProjection(
                  centredRegion(size.width(), size.height(), viewHalfHeight(distance)), depth)
            : perspectiveProjection(size.width(), size.height(), depth);
    const QMatrix4x4 toScreen = projection * orbitCamera(0, 0, distance, QVector3D()).view;
    const float width = toScreen.map(QVector3D(reach, 0, 0)).x() * float(size.width());
    const float height = toScreen.map(QVector3D(0, reach, 0)).y() * float(size.height());
    QVERIFY(qFuzzyCompare(width, height)); // a circle
    QVERIFY(qFuzzyCompare(width / float(std::min(size.width(), size.height())), 0.9f));
}

void TestViewFit::lostArtefacts_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("lost");
    // From the start camera, 150 away, in a view wider than high.
    QTest::newRow("the sample tablet, 50 x 70 x 20 mm") << 44.0 << false;
    QTest::newRow("a coin, 15 mm across") << 7.5 << true;
    QTest::newRow("a tablet in metres") << 0.044 << true;
    QTest::newRow("a statue in millimetres: the camera inside") << 820.0 << true;
    QTest::newRow("a bowl, 140 mm across") << 70.0 << false;
    QTest::newRow("a jug, 230 mm high, over the edges") << 115.0 << true;
}

// The camera plainly fails below a tenth of the smaller side and beyond the whole of it.
void TestViewFit::lostArtefacts()
{
    QFETCH(double, radius);
    QFETCH(bool, lost);
    QCOMPARE(cameraLosesArtefact(radius, 150, QSize(800, 600)), lost);
}

void TestViewFit::enclosingRadiusOfTinyAndHugeMeshes_data()
{
    QTest::addColumn<float>("scale");
    QTest::newRow("a coin in metres") << 0.01f;
    QTest::newRow("a temple in millimetres") << 2e4f;
}

// The sphere about the world origin that holds the artefact's bounding sphere, at any scale: the
// bounding sphere itself where the artefact is centred at the origin.
void TestViewFit::enclosingRadiusOfTinyAndHugeMeshes()
{
    QFETCH(float, scale);

    const QVector3D centre = QVector3D(3, 0, 4) * scale;
    const double radius = 2.0 * scale;
    QCOMPARE(float(enclosingRadius(centre, radius, QMatrix4x4())), 7 * scale);
    QMatrix4x4 centred;
    centred.rotate(90, 0, 1, 0);
    centred.translate(-centre);
    QCOMPARE(float(enclosingRadius(centre, radius, centred)), 2 * scale);
    // Placed elsewhere, (3, 0, 4) turns to (4, 0, -3) and moves to (4, 0, -4).
    QMatrix4x4 placed;
    placed.translate(QVector3D(0, 0, -1) * scale);
    placed.rotate(90, 0, 1, 0);
    QCOMPARE(float(enclosingRadius(centre, radius, placed)), (std::sqrt(32.0f) + 2) * scale);
    QCOMPARE(enclosingRadius(QVector3D(), 0, placed), double(scale));
    QCOMPARE(fittingDistance(0, QSize(800, 600)), 0.0);
}

QTEST_APPLESS_MAIN(TestViewFit)
#include "tst_viewfit.moc"
