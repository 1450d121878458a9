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

// The farthest vertex from the origin after the artefact transformation, at any scale.
void TestViewFit::enclosingRadiusOfTinyAndHugeMeshes()
{
    QFETCH(float, scale);

    const QList<QVector3D> vertices = {QVector3D(1, 0, 0) * scale, QVector3D(0, 2, 0) * scale,
                                       QVector3D(-1, -1, 3) * scale};
    QMatrix4x4 placement;
    placement.translate(QVector3D(0, 0, -3) * scale);
    placement.rotate(90, 0, 1, 0);
    QCOMPARE(float(enclosingRadius(vertices, QMatrix4x4())), float(std::sqrt(11.0)) * scale);
    // (1, 0, 0) turns to (0, 0, -1), then moves to (0, 0, -4): the farthest now.
    QCOMPARE(float(enclosingRadius(vertices, placement)), 4 * scale);
    QCOMPARE(enclosingRadius({}, placement), 0.0);
    // A sample the scanner missed has no place.
    const QList<QVector3D> missed{vertices.first(), QVector3D(qInf(), 0, 0)};
    QCOMPARE(float(enclosingRadius(missed, QMatrix4x4())), scale);
    QCOMPARE(float(radiusAbout(missed + vertices, vertices.first())),
             float(std::sqrt(14.0)) * scale);
    QCOMPARE(fittingDistance(0, QSize(800, 600)), 0.0);
}

QTEST_APPLESS_MAIN(TestViewFit)
#include "tst_viewfit.moc"
