// SPDX-License-Identifier: GPL-3.0-or-later
// The triangles a software rasteriser is spared: those it would light no pixel of, and only those,
// wherever float rounding puts their corners.
#include "scene/coveringtriangles.h"

#include <QRandomGenerator>
#include <QtTest>

#include <array>
#include <cmath>

namespace {

using Corner = std::array<double, 2>; // window pixels

// Window position of `p` under `mvp` in `viewport`, in double or, as a vertex stage does, in float.
template <typename Real>
Corner windowCorner(const QMatrix4x4 &mvp, const QVector3D &p, const QRect &viewport)
{
    const float *m = mvp.constData();
    Real clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = Real(m[row]) * Real(p.x()) + Real(m[4 + row]) * Real(p.y()) +
                    Real(m[8 + row]) * Real(p.z()) + Real(m[12 + row]);
    return {double(viewport.x() + (clip[0] / clip[3] + 1) * Real(0.5) * Real(viewport.width())),
            double(viewport.y() + (clip[1] / clip[3] + 1) * Real(0.5) * Real(viewport.height()))};
}

// Whether the closed triangle holds a pixel centre of the viewport; one of no area holds none.
bool coversPixelCentre(const std::array<Corner, 3> &c, const QRect &viewport)
{
    const auto edge = [](const Corner &a, const Corner &b, double x, double y) {
        return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
    };
    if (edge(c[0], c[1], c[2][0], c[2][1]) == 0)
        return false;
    const double left = std::min({c[0][0], c[1][0], c[2][0]});
    const double right = std::max({c[0][0], c[1][0], c[2][0]});
    const double bottom = std::min({c[0][1], c[1][1], c[2][1]});
    const double top = std::max({c[0][1], c[1][1], c[2][1]});
    for (int x = std::max(int(std::floor(left)) - 1, viewport.left());
         x <= std::min(int(std::ceil(right)) + 1, viewport.right()); ++x) {
        for (int y = std::max(int(std::floor(bottom)) - 1, viewport.top());
             y <= std::min(int(std::ceil(top)) + 1, viewport.bottom()); ++y) {
            const double e0 = edge(c[0], c[1], x + 0.5, y + 0.5);
            const double e1 = edge(c[1], c[2], x + 0.5, y + 0.5);
            const double e2 = edge(c[2], c[0], x + 0.5, y + 0.5);
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                return true;
        }
    }
    return false;
}

} // namespace

class TestCoveringTriangles : public QObject
{
    Q_OBJECT

private slots:
    void droppedTrianglesCoverNoPixelCentre_data();
    void droppedTrianglesCoverNoPixelCentre();
    void allCoresKeepWhatOneKeeps();
    void cornersBehindTheEyeAreLeftToTheClipper();
    void withoutPlacesEveryTriangleIsKept();
};

void TestCoveringTriangles::droppedTrianglesCoverNoPixelCentre_data()
{
    QTest::addColumn<QMatrix4x4>("mvp");
    QTest::addColumn<QVector3D>("origin"); // of the triangles, in scan units
    QTest::addColumn<float>("pixel");      // one pixel, in scan units near the origin
    QTest::addColumn<QRect>("viewport");
    QTest::addColumn<double>("droppedShare"); // at least

    const QRect viewport(0, 0, 64, 48);
    QMatrix4x4 parallel;
    parallel.ortho(0, 64, 0, 48, -1, 1);
    QTest::newRow("parallel") << parallel << QVector3D(32, 24, 0) << 1.0f << viewport << 0.4;
    QTest::newRow("parallel, viewport off the origin")
        << parallel << QVector3D(32, 24, 0) << 1.0f << QRect(17, 5, 64, 48) << 0.4;
    QMatrix4x4 perspective;
    perspective.perspective(40, 64.0f / 48, 0.1f, 100);
    perspective.lookAt({0, 0, 10}, {}, {0, 1, 0});
    QTest::newRow("perspective") << perspective << QVector3D() << 7.28f / 48 << viewport << 0.4;
    // Scan coordinates far from the origin, taken back by the matrix: a float vertex stage rounds
    // them by pixels, and what it would make of these triangles is too uncertain to drop any.
    QMatrix4x4 far;
    far.ortho(0, 48, 0, 36, -1, 1);
    far.translate(-1e6f + 24, -2e6f + 18, 0);
    QTest::newRow("far from the origin")
        << far << QVector3D(1e6f, 2e6f, 0) << 0.75f << viewport << 0.0;
}

// Triangles a third of a pixel across, half of them with a corner within a thousandth of a pixel
// of a centre: every triangle dropped covers none, in exact arithmetic or a float vertex stage's,
// and many are dropped.
void TestCoveringTriangles::droppedTrianglesCoverNoPixelCentre()
{
    QFETCH(QMatrix4x4, mvp);
    QFETCH(QVector3D, origin);
    QFETCH(float, pixel);
    QFETCH(QRect, viewport);
    QFETCH(double, droppedShare);

    QRandomGenerator random(7);
    const auto near = [&](float range) { return float(random.bounded(2.0) - 1) * range; };
    QList<QVector3D> vertices;
    QList<int> indices;
    for (int t = 0; t < 20000; ++t) {
        // At a pixel centre or a point at random, within the viewport or a little beyond it, a
        // right angle whose legs run either way: at a centre, the centre is in the triangle or
        // just outside it by the corner's offset.
        QVector3D corner(near(36), near(28), 0);
        if (t % 2 == 0)
            corner = QVector3D(std::round(corner.x()) + 0.5f + near(1e-3f),
                               std::round(corner.y()) + 0.5f + near(1e-3f), 0);
        const QVector3D across(near(0.35f), 0, 0), up(0, near(0.35f), 0);
        indices << int(vertices.size()) << int(vertices.size()) + 1 << int(vertices.size()) + 2;
        vertices << origin + corner * pixel << origin + (corner + across) * pixel
                 << origin + (corner + up) * pixel;
    }

    CoveringTriangles covering;
    covering.place(vertices, mvp, viewport);
    QList<int> kept(indices.size());
    kept.resize(covering.keep(indices.constData(), indices.size(), kept.data()));

    qsizetype next = 0; // in `kept`
    int dropped = 0;
    for (qsizetype t = 0; t < indices.size(); t += 3) {
        if (next < kept.size() && kept[next] == indices[t]) {
            QCOMPARE(kept[next + 1], indices[t + 1]);
            QCOMPARE(kept[next + 2], indices[t + 2]);
            next += 3;
            continue;
        }
        ++dropped;
        std::array<Corner, 3> exact, rounded;
        for (int corner = 0; corner < 3; ++corner) {
            exact[corner] = windowCorner<double>(mvp, vertices[indices[t + corner]], viewport);
            rounded[corner] = windowCorner<float>(mvp, vertices[indices[t + corner]], viewport);
        }
        QVERIFY2(!coversPixelCentre(exact, viewport) && !coversPixelCentre(rounded, viewport),
                 qPrintable(QStringLiteral("triangle %1 dropped").arg(t / 3)));
    }
    QCOMPARE(next, kept.size()); // in their order, each once
    QVERIFY2(dropped >= droppedShare * double(indices.size() / 3),
             qPrintable(QString::number(dropped)));
}

// A frame drawn whole shares the test among the cores: the same triangles, in the same order.
void TestCoveringTriangles::allCoresKeepWhatOneKeeps()
{
    QList<QVector3D> vertices;
    QList<int> indices;
    constexpr int side = 400; // cells of a third of a pixel, some of the grid beyond the view
    for (int row = 0; row <= side; ++row)
        for (int column = 0; column <= side; ++column)
            vertices << QVector3D(column / 3.0f - 10, row / 3.0f - 5, 0);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const int a = row * (side + 1) + column, b = a + 1, c = a + side + 1, d = c + 1;
            indices << a << b << d << a << d << c;
        }
    }
    QMatrix4x4 mvp;
    mvp.ortho(0, 120, 0, 90, -1, 1);
    const QRect viewport(0, 0, 120, 90);

    CoveringTriangles one, all;
    one.place(vertices, mvp, viewport);
    all.place(vertices, mvp, viewport);
    QList<int> keptByOne(indices.size()), keptByAll(indices.size());
    keptByOne.resize(one.keep(indices.constData(), indices.size(), keptByOne.data()));
    keptByAll.resize(all.keepOnAllCores(indices.constData(), indices.size(), keptByAll.data()));
    QVERIFY(keptByOne.size() < indices.size() / 2);
    QCOMPARE(keptByAll, keptByOne);
}

void TestCoveringTriangles::cornersBehindTheEyeAreLeftToTheClipper()
{
    QMatrix4x4 mvp;
    mvp.perspective(40, 1, 0.1f, 100);
    // Tiny, but one corner behind the eye: clipped, its picture is no longer that of its corners.
    const QList<QVector3D> vertices = {{0, 0, -5}, {0.001f, 0, -5}, {0, 0.001f, 1}};
    const QList<int> indices = {0, 1, 2};
    CoveringTriangles covering;
    covering.place(vertices, mvp, QRect(0, 0, 100, 100));
    int kept[3];
    QCOMPARE(covering.keep(indices.constData(), 3, kept), qsizetype(3));
}

void TestCoveringTriangles::withoutPlacesEveryTriangleIsKept()
{
    // Between the centres of a viewport 100 pixels wide.
    const QList<QVector3D> vertices = {
        {0.101f, 0.101f, 0}, {0.1015f, 0.101f, 0}, {0.101f, 0.1015f, 0}};
    const QList<int> indices = {0, 1, 2};
    CoveringTriangles covering;
    int kept[3];
    QCOMPARE(covering.keep(indices.constData(), 3, kept), qsizetype(3));
    covering.place(vertices, QMatrix4x4(), QRect(0, 0, 100, 100));
    QCOMPARE(covering.keep(indices.constData(), 3, kept), qsizetype(0));
    for (const QRect &viewport : {QRect(0, 0, 0, 100), QRect(0, 0, 40000, 100)}) {
        covering.place(vertices, QMatrix4x4(), viewport); // empty, or wider than spans count
        QCOMPARE(covering.keep(indices.constData(), 3, kept), qsizetype(3));
    }
}

QTEST_APPLESS_MAIN(TestCoveringTriangles)
#include "tst_coveringtriangles.moc"
