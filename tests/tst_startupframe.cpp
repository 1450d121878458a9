// SPDX-License-Identifier: GPL-3.0-or-later
// The window's first frame shows the mesh it started on: read before the view has a GL context,
// it must reach the GPU when that context comes.
#include "app/mainwindow.h"
#include "files/meshloader.h"
#include "mesh/mesh.h"
#include "view/glwidget.h"

#include <QTemporaryDir>
#include <QtTest>

class TestStartupFrame : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat()); }

private slots:
    void startMeshIsDrawn_data();
    void startMeshIsDrawn();
};

void TestStartupFrame::startMeshIsDrawn_data()
{
    QTest::addColumn<QString>("meshFile"); // empty: "input_klein.ply" in the working directory
    QTest::newRow("input_klein.ply") << QString();
    QTest::newRow("named on the command line") << QStringLiteral("scan.ply");
}

void TestStartupFrame::startMeshIsDrawn()
{
    QFETCH(QString, meshFile);
    // A white square of 100 mm facing the camera, around the origin.
    const QByteArray square = "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\n"
                              "property float y\nproperty float z\nelement face 1\n"
                              "property list uchar int vertex_indices\nend_header\n"
                              "-50 -50 0\n50 -50 0\n50 50 0\n-50 50 0\n4 0 1 2 3\n";
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(meshFile.isEmpty() ? "input_klein.ply" : meshFile);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(square), square.size());
    file.close();
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(directory.path()));

    Mesh mesh;
    MainWindow window(mesh, meshFile.isEmpty() ? QString() : path);
    QDir::setCurrent(previous);
    QSignalSpy read(window.meshLoader.get(), &MeshLoader::finished);
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A named file is read once the window runs.
    if (!meshFile.isEmpty())
        QVERIFY(!read.isEmpty() || read.wait());
    const QImage frame = window.glWidget->grabFramebuffer();
    QVERIFY2(window.glWidget->glProblem().isEmpty(), qPrintable(window.glWidget->glProblem()));
    // The background starts black; the lit square is bright.
    const QRgb centre = frame.pixel(frame.width() / 2, frame.height() / 2);
    QVERIFY2(qGray(centre) > 100, qPrintable(QString::number(qGray(centre))));
}

QTEST_MAIN(TestStartupFrame)
#include "tst_startupframe.moc"
