// SPDX-License-Identifier: GPL-3.0-or-later
// A view that gets an OpenGL older than 3.0 says so and stays harmless. Mesa can be told to offer
// no more than OpenGL 2.1; other drivers ignore that, and the test skips.
#include "mesh/mesh.h"
#include "points/pointsetlist.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QtTest>

class TestGLWidgetLegacyGL : public QObject
{
    Q_OBJECT

private slots:
    void reportsMissingOpenGL3();
};

void TestGLWidgetLegacyGL::reportsMissingOpenGL3()
{
    MeshGeometry triangle;
    triangle.vertices = {QVector3D(0, 0, 0), QVector3D(10, 0, 0), QVector3D(0, 10, 0)};
    triangle.colors = {QVector3D(1, 1, 1), QVector3D(1, 1, 1), QVector3D(1, 1, 1)};
    triangle.indices = {0, 1, 2};
    Mesh mesh;
    mesh.setGeometry(std::move(triangle));
    mesh.pointClouds = {freshCurrentSet()};
    mesh.pointClouds.first().points = {QVector3D()};

    GLWidget view(mesh);
    QVERIFY(!view.glProblem().isEmpty()); // nothing is known before the first frame
    view.paintAnnotations = true;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(64, 48);
    view.show();
    const QImage image = view.grabFramebuffer();
    if (view.context() && view.context()->format().version() >= qMakePair(3, 0))
        QSKIP("the driver offers OpenGL 3.0 or newer regardless");

    QCOMPARE(view.glProblem(), QStringLiteral("OpenGL 3.0 is not available (got 2.1)"));
    view.fillBuffers(); // nothing to upload with, and no harm done
    view.updateGL();
    QCOMPARE(view.grabFramebuffer().size(), QSize(64, 48));
}

int main(int argc, char *argv[])
{
    qputenv("MESA_GL_VERSION_OVERRIDE", "2.1");
    QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat());
    QApplication app(argc, argv);
    TestGLWidgetLegacyGL test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_glwidget_legacygl.moc"
