// SPDX-License-Identifier: GPL-3.0-or-later
// The enhancement of a large mesh on the worker, through the window's controls: the window goes
// on at once, only the last of the requests made meanwhile is computed, and the view shows the
// result when it is done; a result for geometry replaced meanwhile is dropped.
#include "app/enhancementworker.h"
#include "meshfixtures.h"
#include "panelwindow.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <cmath>

namespace {

float waves(float x, float y)
{
    return 6 * std::sin(x / 5) * std::cos(y / 7);
}

MeshGeometry wavyGrid()
{
    return gridGeometry(30, 30, 3, QVector3D(), waves);
}

// The window's worker, made to take every mesh however small.
EnhancementWorker *workerOf(PanelWindow &w)
{
    auto *worker = w.window.findChild<EnhancementWorker *>(QStringLiteral("enhancementWorker"));
    if (worker)
        worker->setInlineVertices(0);
    return worker;
}

} // namespace

class TestEnhancementWorker : public QObject
{
    Q_OBJECT

private slots:
    void sliderStepsComputeOnlyTheLast_data();
    void sliderStepsComputeOnlyTheLast();
    void viewShowsTheResultWhenDone();
    void resultForReplacedGeometryIsDropped();
};

void TestEnhancementWorker::sliderStepsComputeOnlyTheLast_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("strength");
    QTest::addColumn<int>("smooth");
    QTest::newRow("strength") << "horizontalSlider_param1" << QList<int>{70, 50, 30, 12} << 12 << 5;
    QTest::newRow("smooth") << "horizontalSlider_param2" << QList<int>{4, 3, 1, 2} << 60 << 2;
}

void TestEnhancementWorker::sliderStepsComputeOnlyTheLast()
{
    QFETCH(QString, slider);
    QFETCH(QList<int>, steps);
    QFETCH(int, strength);
    QFETCH(int, smooth);
    PanelWindow w(wavyGrid());
    EnhancementWorker *worker = workerOf(w);
    QVERIFY(worker);
    QSignalSpy enhanced(worker, &EnhancementWorker::enhanced);
    const QList<float> before = w.mesh.enhancementFactors;

    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(3);
    for (const int step : steps)
        w.child<QSlider>(qPrintable(slider))->setValue(step);
    // Nothing computed yet: the window went on at once, with the parameters stored.
    QVERIFY(worker->busy());
    QCOMPARE(w.mesh.enhancementFactors, before);
    QCOMPARE(w.view.enhancementParameters[3].strength, strength);
    QCOMPARE(w.view.enhancementParameters[3].smooth, smooth);

    QTRY_VERIFY(!worker->busy());
    // The mode change, then the last step alone.
    QCOMPARE(enhanced.count(), 2);
    Mesh expected;
    expected.setGeometry(wavyGrid());
    expected.enhance(3, strength, smooth);
    QCOMPARE(w.mesh.enhancementFactors, expected.enhancementFactors);
    // The neighbour lists built on the worker came back to the mesh.
    QVERIFY(w.mesh.neighbours.isBuiltFor(w.mesh.vertices.size()));
}

void TestEnhancementWorker::viewShowsTheResultWhenDone()
{
    PanelWindow w(wavyGrid());
    EnhancementWorker *worker = workerOf(w);
    QVERIFY(worker);
    const QImage plain = w.frame();
    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(1);
    w.child<QSlider>("horizontalSlider_param1")->setValue(1);
    QTRY_VERIFY(!worker->busy());
    // Drawn by the window itself, without a request of the test's.
    QTRY_VERIFY(w.view.grabFramebuffer() != plain);
}

void TestEnhancementWorker::resultForReplacedGeometryIsDropped()
{
    PanelWindow w(wavyGrid());
    EnhancementWorker *worker = workerOf(w);
    QVERIFY(worker);
    QSignalSpy enhanced(worker, &EnhancementWorker::enhanced);
    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(3);
    const MeshGeometry other = gridGeometry(4, 4, 10, QVector3D(), waves);
    w.mesh.setGeometry(MeshGeometry(other));
    const QList<float> fresh = w.mesh.enhancementFactors;
    QTRY_VERIFY(!worker->busy());
    QCOMPARE(enhanced.count(), 0);
    QCOMPARE(w.mesh.enhancementFactors, fresh);
}

QTEST_MAIN(TestEnhancementWorker)
#include "tst_enhancementworker.moc"
