// SPDX-License-Identifier: GPL-3.0-or-later
// The view's pictures, read back from a hidden widget of a known size: background, mesh shading,
// light markers, point sets and the label column.
#include "hiddenview.h"
#include "mesh/gltf/gltfreader.h"
#include "mesh/mesh.h"
#include "meshfixtures.h"
#include "points/pointsetlist.h"
#include "scene/labelgeometry.h"
#include "view/glwidget.h"
#include "view/shaderprogram.h"

#include "testdata.h"
#include "vectorcompare.h"
#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QtTest>

#include <algorithm>
#include <cmath>

Q_DECLARE_METATYPE(Light)

namespace {

constexpr int viewWidth = 200;
constexpr int viewHeight = 150;

// A square of side 2 x `half` in the plane z = 0, facing +z (counter-clockwise from there),
// moved by `placement`; one colour at every corner.
MeshGeometry square(float half, const QMatrix4x4 &placement = QMatrix4x4(),
                    const QVector3D &color = QVector3D(1, 1, 1))
{
    MeshGeometry geometry;
    for (const QVector3D &corner : {QVector3D(-half, -half, 0), QVector3D(half, -half, 0),
                                    QVector3D(half, half, 0), QVector3D(-half, half, 0)}) {
        geometry.vertices << placement.map(corner);
        geometry.colors << color;
    }
    geometry.indices = {0, 1, 2, 0, 2, 3};
    return geometry;
}

// The square of side 140 with texture coordinates (0, 0) at its bottom left corner to (1, 1) at
// its top right, all in material 0, `base` times `texture`.
MeshGeometry texturedSquare(const QImage &texture, const QVector3D &base = {1, 1, 1},
                            const QVector3D &color = {1, 1, 1})
{
    MeshGeometry geometry = square(70, QMatrix4x4(), color);
    geometry.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    MeshMaterial material;
    material.baseColor = base;
    material.texture = texture;
    geometry.materials = {material};
    geometry.materialRanges = {{0, 2, 0}};
    return geometry;
}

// Four by four pixels in quarters: red, green at the top, blue, yellow at the bottom.
QImage quadrants()
{
    QImage image(4, 4, QImage::Format_RGB32);
    const QColor colors[2][2] = {{Qt::red, Qt::green}, {Qt::blue, Qt::yellow}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixelColor(x, y, colors[y / 2][x / 2]);
    return image;
}

QImage filled(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The middles of the four quarters of texturedSquare() on screen: top left, top right, bottom
// left, bottom right.
const QPoint quarterMiddles[] = {{70, 45}, {130, 45}, {70, 105}, {130, 105}};

QList<Light> lightsOff()
{
    QList<Light> lights = defaultLights();
    for (Light &light : lights) {
        light.isOn = false;
        light.isVisible = false;
    }
    return lights;
}

Light lightAt(float vRotation, float hRotation, int intensity)
{
    Light light;
    light.isOn = true;
    light.isVisible = false;
    light.vRotation = vRotation;
    light.hRotation = hRotation;
    light.intensity = intensity;
    return light;
}

QString describe(QRgb pixel)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

bool near(QRgb pixel, const QColor &expected, int tolerance = 2)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance &&
           qAbs(qGreen(pixel) - expected.green()) <= tolerance &&
           qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

// The point of the plane z = 0 behind the centre of a pixel, for the default camera: 150 in
// front of the origin, 60 degrees vertical field of view.
QVector3D surfacePoint(const QPoint &pixel)
{
    const double reach = 150 * std::tan(qDegreesToRadians(30.0));
    const double x = (pixel.x() + 0.5) / viewWidth * 2 - 1;
    const double y = 1 - (pixel.y() + 0.5) / viewHeight * 2;
    return QVector3D(float(x * reach * viewWidth / viewHeight), float(y * reach), 0);
}

// The translucent red of a leader line, as it shows over the grey background of these tests.
bool isLeaderRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qRed(pixel) - qGreen(pixel) > 60 && qRed(pixel) - qBlue(pixel) > 60;
}

bool anyPixel(const QImage &image, const QRect &area, bool (*test)(QRgb))
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixel(x, y)))
                return true;
    return false;
}

} // namespace

class TestGLWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void initTestCase();
    void init();
    void cleanupTestCase();

    void backgroundGradient();
    void edgesAreSmoothedOnlyWhenMultisampled();
    void unlitMesh_data();
    void unlitMesh();
    void litMesh_data();
    void litMesh();
    void backFacesAreCulled_data();
    void backFacesAreCulled();
    void frameUpdatesCameraAndLights();
    void framesDrawTheUploadedMesh();
    void lightMarker_data();
    void lightMarker();
    void pointSets_data();
    void pointSets();
    void concaveAreaIsFilledWithinItsOutline();
    void labelBox_data();
    void labelBox();
    void leaderLine_data();
    void leaderLine();
    void leaderLinesInTheirSetsColours();
    void labelsWithoutRoomAreCounted();
    void farSidePointIsDimmed();
    void scaleBarInOrthographicViews_data();
    void scaleBarInOrthographicViews();
    void tilesMakeTheSameImage_data();
    void tilesMakeTheSameImage();
    void trianglesBetweenPixelCentresChangeNothing_data();
    void trianglesBetweenPixelCentresChangeNothing();
    void brokenShadersAreReported_data();
    void brokenShadersAreReported();
    void texturedMesh_data();
    void texturedMesh();
    void materialsDrawTheirOwnTextures();
    void texturesAreMipmapped();
    void oversizedTexturesAreScaledDown();
    void texturedBox_data();
    void texturedBox();
    void pointCloud_data();
    void pointCloud();

private:
    QImage frame();
    void setMesh(MeshGeometry geometry);
    void useGreyBackground();

    Mesh mesh;
    GLWidget *view = nullptr;
};

// Every picture twice: as on a CPU renderer, drawn straight into the widget from the mesh's own
// lists, and as on a GPU, from buffers through the view's own multisampled framebuffer.
void TestGLWidget::initTestCase_data()
{
    QTest::addColumn<bool>("multisampling");
    QTest::addColumn<bool>("drawsFromLists");
    QTest::newRow("direct, from the lists") << false << true;
    QTest::newRow("multisampled, from buffers") << true << false;
}

void TestGLWidget::initTestCase()
{
    view = new GLWidget(mesh);
    const QString problem = showHidden(*view, QSize(viewWidth, viewHeight));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestGLWidget::cleanupTestCase()
{
    delete view;
}

void TestGLWidget::init()
{
    QFETCH_GLOBAL(bool, multisampling);
    QFETCH_GLOBAL(bool, drawsFromLists);
    view->multisampling = multisampling;
    view->drawsFromLists = drawsFromLists;
    setMesh(MeshGeometry());
    mesh.pointClouds = {freshCurrentSet()};
    view->initialise();
    view->artefactMatrix.setToIdentity();
}

QImage TestGLWidget::frame()
{
    const QImage image = view->grabFramebuffer();
    if (image.size() != QSize(viewWidth, viewHeight))
        qFatal("the view rendered %dx%d", image.width(), image.height());
    return image;
}

void TestGLWidget::setMesh(MeshGeometry geometry)
{
    mesh.setGeometry(std::move(geometry));
    view->fillBuffers();
}

void TestGLWidget::useGreyBackground()
{
    view->backgroundLowerColor = view->backgroundUpperColor = QVector3D(0.5f, 0.5f, 0.5f);
}

void TestGLWidget::backgroundGradient()
{
    view->backgroundLowerColor = QVector3D(1, 0, 0);
    view->backgroundUpperColor = QVector3D(0, 0, 1);
    const QImage image = frame();
    for (int x : {0, viewWidth / 2, viewWidth - 1}) {
        QVERIFY2(near(image.pixel(x, 0), QColor(0, 0, 255)),
                 qPrintable(describe(image.pixel(x, 0))));
        const QRgb bottom = image.pixel(x, viewHeight - 1);
        QVERIFY2(near(bottom, QColor(255, 0, 0)), qPrintable(describe(bottom)));
        const QRgb middle = image.pixel(x, viewHeight / 2);
        QVERIFY2(near(middle, QColor(127, 0, 127)), qPrintable(describe(middle)));
    }
}

void TestGLWidget::edgesAreSmoothedOnlyWhenMultisampled()
{
    // A white square turned by 30 degrees on black: its slanted edges cross pixels partly.
    QMatrix4x4 turned;
    turned.rotate(30, 0, 0, 1);
    setMesh(square(40, turned));
    view->lighting = false;
    view->fillBuffers();
    const QImage image = frame();
    int blended = 0;
    for (int y = 0; y < viewHeight; ++y)
        for (int x = 0; x < viewWidth; ++x)
            blended += qGray(image.pixel(x, y)) > 20 && qGray(image.pixel(x, y)) < 235;
    QFETCH_GLOBAL(bool, multisampling);
    if (multisampling)
        QVERIFY2(blended > 100, qPrintable(QString::number(blended)));
    else
        QCOMPARE(blended, 0);
}

void TestGLWidget::unlitMesh_data()
{
    QTest::addColumn<bool>("vertexColors");
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("unusedVertices");
    QTest::addColumn<int>("hiddenTriangles");
    QTest::addColumn<QColor>("expected");

    // Vertex colour (0.2, 0.4, 0.8), flat colour (0.9, 0.5, 0.1).
    QTest::newRow("flat colour") << false << 1.0f << 0 << 0 << QColor(230, 128, 26);
    QTest::newRow("flat colour, enhanced") << false << 0.5f << 0 << 0 << QColor(115, 64, 13);
    QTest::newRow("vertex colours") << true << 1.0f << 0 << 0 << QColor(51, 102, 204);
    QTest::newRow("vertex colours, enhanced") << true << 0.5f << 0 << 0 << QColor(26, 51, 102);
    // Colours go up and large meshes are drawn in slices; the square comes after the first ones.
    QTest::newRow("corners past the first colour slices")
        << true << 0.5f << 200000 << 0 << QColor(26, 51, 102);
    QTest::newRow("triangles past the first draw slices")
        << true << 0.5f << 1 << 600000 << QColor(26, 51, 102);
}

void TestGLWidget::unlitMesh()
{
    QFETCH(bool, vertexColors);
    QFETCH(float, factor);
    QFETCH(int, unusedVertices);
    QFETCH(int, hiddenTriangles);
    QFETCH(QColor, expected);

    MeshGeometry geometry;
    geometry.vertices.fill(QVector3D(0, 0, -1000), unusedVertices);
    geometry.colors.fill(QVector3D(1, 0, 1), unusedVertices);
    geometry.indices.fill(0, 3 * hiddenTriangles); // degenerate: they cover no pixel
    const MeshGeometry visible = square(70, QMatrix4x4(), QVector3D(0.2f, 0.4f, 0.8f));
    geometry.vertices << visible.vertices;
    geometry.colors << visible.colors;
    for (int index : visible.indices)
        geometry.indices << unusedVertices + index;
    mesh.setGeometry(std::move(geometry));
    mesh.enhancementFactors.fill(factor);

    view->lighting = false;
    view->vertexColors = vertexColors;
    mesh.flatColor = QVector3D(0.9f, 0.5f, 0.1f);
    view->fillBuffers();
    const QImage image = frame();
    for (const QPoint &pixel : {QPoint(100, 75), QPoint(60, 40), QPoint(140, 110)})
        QVERIFY2(near(image.pixel(pixel), expected), qPrintable(describe(image.pixel(pixel))));
    // Unlit: no light markers, though light 0 is visible in front of the square.
    QVERIFY(near(image.pixel(100, 118), expected));
}

void TestGLWidget::backFacesAreCulled_data()
{
    QTest::addColumn<bool>("lighting");
    QTest::addColumn<bool>("facingAway");
    for (const bool lighting : {true, false}) {
        const char *shading = lighting ? "lit" : "unlit";
        QTest::addRow("%s, facing the camera", shading) << lighting << false;
        QTest::addRow("%s, facing away", shading) << lighting << true;
    }
}

// A surface seen from behind (its corners clockwise on the screen) is not drawn.
void TestGLWidget::backFacesAreCulled()
{
    QFETCH(bool, lighting);
    QFETCH(bool, facingAway);
    QMatrix4x4 turned;
    if (facingAway)
        turned.rotate(180, 0, 1, 0);
    setMesh(square(40, turned));
    useGreyBackground();
    view->lighting = lighting;
    const QRgb centre = frame().pixel(viewWidth / 2, viewHeight / 2);
    const QColor background(128, 128, 128);
    QVERIFY2(near(centre, background) == facingAway, qPrintable(describe(centre)));
}

void TestGLWidget::litMesh_data()
{
    QTest::addColumn<QList<Light>>("lights");
    QTest::addColumn<bool>("turnedArtefact");

    QList<Light> lights = lightsOff();
    lights[0] = lightAt(10, 0, 100); // the default place, slightly below the camera's line
    QTest::newRow("default light 0 at 100") << lights << false;
    QTest::newRow("artefact turned toward the light") << lights << true;
    lights[3] = lightAt(-30, 45, 120);
    QTest::newRow("two lights add up") << lights << false;

    lights = lightsOff();
    lights[1] = lightAt(0, 0, 150);
    QTest::newRow("light straight ahead") << lights << false;
    lights[1].intensity = 255;
    QTest::newRow("saturated") << lights << false;
    lights[1].hRotation = 180;
    QTest::newRow("light behind the surface: ambient only") << lights << false;
    QTest::newRow("all lights off: ambient only") << lightsOff() << false;
}

// Until the buffers are filled again, frames show the mesh as it was uploaded, whatever it has
// become since: a frame drawn from the lists must not mix the new positions with the uploaded
// colours (fewer here than the new vertices).
void TestGLWidget::framesDrawTheUploadedMesh()
{
    setMesh(square(40, QMatrix4x4(), QVector3D(0, 1, 0)));
    view->lighting = false;
    view->vertexColors = true;
    view->fillBuffers();
    MeshGeometry larger = square(70, QMatrix4x4(), QVector3D(1, 0, 0));
    larger.vertices << larger.vertices;
    larger.colors << larger.colors;
    larger.indices = {4, 5, 6, 4, 6, 7};
    mesh.setGeometry(std::move(larger));
    QImage image = frame();
    QVERIFY2(near(image.pixel(100, 75), QColor(0, 255, 0)),
             qPrintable(describe(image.pixel(100, 75))));
    QVERIFY2(near(image.pixel(40, 30), QColor(0, 0, 0)), qPrintable(describe(image.pixel(40, 30))));

    view->fillBuffers();
    image = frame();
    QVERIFY2(near(image.pixel(40, 30), QColor(255, 0, 0)),
             qPrintable(describe(image.pixel(40, 30))));
}

void TestGLWidget::litMesh()
{
    QFETCH(QList<Light>, lights);
    QFETCH(bool, turnedArtefact);

    // The white square lies in z = 0 facing the camera; built facing +x, the artefact's own
    // turn brings it there, and its normals with it.
    QMatrix4x4 facingX;
    facingX.rotate(90, 0, 1, 0);
    setMesh(square(120, turnedArtefact ? facingX : QMatrix4x4()));
    if (turnedArtefact)
        view->artefactMatrix.rotate(-90, 0, 1, 0);
    view->lights = lights;
    const QImage image = frame();

    for (const QPoint &pixel : {QPoint(100, 75), QPoint(10, 10), QPoint(190, 140)}) {
        const QVector3D surface = surfacePoint(pixel);
        double shade = 30.0 / 255;
        for (const Light &light : std::as_const(lights)) {
            if (!light.isOn)
                continue;
            const double v = qDegreesToRadians(double(light.vRotation));
            const double h = qDegreesToRadians(double(light.hRotation));
            // The square reaches 170 from its centre: the lights stand further out.
            const double d = light.distanceToOrigin * lightDistanceScale(120 * std::sqrt(2.0));
            const QVector3D position(float(d * std::cos(v) * std::sin(h)), float(-d * std::sin(v)),
                                     float(d * std::cos(v) * std::cos(h)));
            const double facing = (position - surface).normalized().z();
            shade += light.intensity / 255.0 * std::max(0.0, facing);
        }
        const int grey = qRound(255 * std::min(1.0, shade));
        QVERIFY2(near(image.pixel(pixel), QColor(grey, grey, grey), 3),
                 qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                .arg(pixel.x())
                                .arg(pixel.y())
                                .arg(describe(image.pixel(pixel)))
                                .arg(grey)));
    }
}

void TestGLWidget::frameUpdatesCameraAndLights()
{
    view->camHorizontalRotation = 90;
    view->lights[0].hRotation = 90;
    view->lights[0].vRotation = 0;
    frame();
    QVERIFY(closeTo(view->camPosition, QVector3D(150, 0, 0)));
    QVERIFY(closeTo(view->lights[0].position, QVector3D(100, 0, 0)));

    // Unlit frames leave the lights where the last lit frame put them.
    view->lighting = false;
    view->lights[0].hRotation = 0;
    frame();
    QVERIFY(closeTo(view->lights[0].position, QVector3D(100, 0, 0)));
}

void TestGLWidget::lightMarker_data()
{
    QTest::addColumn<bool>("isOn");
    QTest::addColumn<bool>("isVisible");
    QTest::addColumn<bool>("lighting");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("switched on") << true << true << true << QColor(102, 102, 51);
    QTest::newRow("switched off: dark") << false << true << true << QColor(26, 26, 26);
    QTest::newRow("hidden") << true << false << true << QColor(0, 0, 0);
    QTest::newRow("no lighting, no marker") << true << true << false << QColor(0, 0, 0);
}

void TestGLWidget::lightMarker()
{
    QFETCH(bool, isOn);
    QFETCH(bool, isVisible);
    QFETCH(bool, lighting);
    QFETCH(QColor, expected);

    // Light 0 straight between the camera and the origin: the camera looks at the marker's
    // apex and its four sides; the base faces away.
    view->lights = lightsOff();
    view->lights[0].isOn = isOn;
    view->lights[0].isVisible = isVisible;
    view->lights[0].vRotation = 0;
    view->lighting = lighting;
    const QImage image = frame();
    for (const QPoint &pixel : {QPoint(100, 75), QPoint(97, 73), QPoint(103, 78)})
        QVERIFY2(near(image.pixel(pixel), expected), qPrintable(describe(image.pixel(pixel))));
}

void TestGLWidget::pointSets_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QVector3D>>("points");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("drawn");

    // Everything 10 behind the grey square, which must not hide it.
    const QVector3D centre(0, 0, -10), left(-30, 0, -10), right(30, 0, -10);
    const QList<QVector3D> around = {centre,
                                     QVector3D(-30, -30, -10),
                                     QVector3D(30, -30, -10),
                                     QVector3D(30, 30, -10),
                                     QVector3D(-30, 30, -10),
                                     QVector3D(-30, -30, -10)};
    QTest::newRow("point") << 0 << QList<QVector3D>{centre} << true << true;
    QTest::newRow("point, annotations hidden") << 0 << QList<QVector3D>{centre} << false << false;
    QTest::newRow("distance line") << 1 << QList<QVector3D>{left, right} << true << true;
    QTest::newRow("angle lines") << 2 << QList<QVector3D>{left, right, QVector3D(30, 30, -10)}
                                 << true << true;
    QTest::newRow("area fan") << 3 << around << true << true;
    QTest::newRow("unknown kind") << 7 << around << true << false;
    QTest::newRow("empty set") << 1 << QList<QVector3D>{} << true << false;
}

void TestGLWidget::pointSets()
{
    QFETCH(int, typeId);
    QFETCH(QList<QVector3D>, points);
    QFETCH(bool, shown);
    QFETCH(bool, drawn);

    setMesh(square(80));
    mesh.flatColor = QVector3D(0.5f, 0.5f, 0.5f);
    view->fillBuffers();
    view->lighting = false;
    view->paintAnnotations = shown;
    PointCloud &set = mesh.pointClouds.last();
    set.typeId = typeId;
    set.points = points;
    set.color = QColor(0, 0, 255, 10); // its own alpha does not count: sets are drawn 60 % opaque
    const QImage image = frame();
    const QColor expected = drawn ? QColor(51, 51, 204) : QColor(128, 128, 128);
    QVERIFY2(near(image.pixel(100, 75), expected), qPrintable(describe(image.pixel(100, 75))));
}

// The pixel that shows the point of the plane z = 0 at the default camera (see surfacePoint).
QPoint pixelOf(const QVector3D &point)
{
    const double reach = 150 * std::tan(qDegreesToRadians(30.0));
    const double x = point.x() / (reach * viewWidth / viewHeight);
    const double y = point.y() / reach;
    return QPoint(int((x + 1) / 2 * viewWidth), int((1 - y) / 2 * viewHeight));
}

// A U-shaped area, stored as the area command stores it: filled in its arms, not in its notch,
// where its centroid lies and a fan around it would reach.
void TestGLWidget::concaveAreaIsFilledWithinItsOutline()
{
    useGreyBackground();
    view->paintAnnotations = true;
    // As the current set, which has no label box over the picture.
    PointCloud &area = mesh.pointClouds.last();
    area.typeId = PointCloud::Area;
    area.color = QColor(0, 0, 255);
    const QList<QVector3D> u{{-30, -30, 0}, {30, -30, 0},  {30, 30, 0},  {10, 30, 0},
                             {10, -10, 0},  {-10, -10, 0}, {-10, 30, 0}, {-30, 30, 0}};
    area.points = QList<QVector3D>{{0, 0, 0}} + u + QList<QVector3D>{u.first()};
    const QImage image = frame();
    const QColor blue(51, 51, 204), grey(128, 128, 128);
    for (const QVector3D &inside :
         {QVector3D(-20, 20, 0), QVector3D(20, 20, 0), QVector3D(0, -20, 0)})
        QVERIFY2(near(image.pixel(pixelOf(inside)), blue),
                 qPrintable(describe(image.pixel(pixelOf(inside)))));
    for (const QVector3D &notch : {QVector3D(0, 0, 0), QVector3D(0, 20, 0), QVector3D(-5, 10, 0)})
        QVERIFY2(near(image.pixel(pixelOf(notch)), grey),
                 qPrintable(describe(image.pixel(pixelOf(notch)))));
}

void TestGLWidget::labelBox_data()
{
    QTest::addColumn<int>("selected");
    QTest::newRow("not selected") << -1;
    QTest::newRow("selected") << 0;
}

// A box as tall as its one line of text at the top left, its leader line red for a set without a
// colour of its own.
void TestGLWidget::labelBox()
{
    QFETCH(int, selected);

    useGreyBackground();
    view->paintAnnotations = true;
    view->selectedAnnotation = selected;
    PointCloud annotation;
    annotation.text = QStringLiteral("MMMMMMMM");
    annotation.points = {QVector3D()}; // at the centre of the view, (100, 75)
    mesh.pointClouds.prepend(annotation);
    const QImage image = frame();

    QCOMPARE(view->labelLayout.labels.size(), 1);
    const PlacedLabel label = view->labelLayout.labels[0];
    const int height = QFontMetrics(QFont()).height() + 10;
    QCOMPARE(label.box, QRect(5, 5, 130, height));
    const QColor fill(88, 88, 88);
    for (const QPoint &pixel : {QPoint(20, height - 2), QPoint(130, 8)})
        QVERIFY2(near(image.pixel(pixel), fill, 3), qPrintable(describe(image.pixel(pixel))));
    QVERIFY(near(image.pixel(60, height + 10), QColor(128, 128, 128))); // below the box
    QVERIFY(near(image.pixel(2, 10), QColor(128, 128, 128)));           // left of it

    // Its outline: a black hairline, or white for the selected label.
    const auto outline = [&image](int x, int y) { return qGreen(image.pixel(x, y)); };
    for (const QPoint &edge :
         {QPoint(5, height / 2), QPoint(70, 5), QPoint(135, height / 2), QPoint(70, 5 + height)}) {
        const int darkest = std::min({outline(edge.x(), edge.y()), outline(edge.x() - 1, edge.y()),
                                      outline(edge.x(), edge.y() - 1)});
        const int brightest =
            std::max({outline(edge.x(), edge.y()), outline(edge.x() - 1, edge.y()),
                      outline(edge.x(), edge.y() - 1)});
        if (selected == 0)
            QVERIFY2(brightest > 150, qPrintable(QString::number(brightest)));
        else
            QVERIFY2(darkest < 60, qPrintable(QString::number(darkest)));
    }

    QVERIFY(anyPixel(image, label.text, [](QRgb p) { return qGray(p) > 200; }));

    // The leader line from beside the box, level with its middle, to the anchor at (100, 75).
    QCOMPARE(label.leaderStart, QPoint(140, 5 + height / 2));
    QCOMPARE(label.anchor, std::optional(QPoint(100, 75)));
    const QPoint middle = (label.leaderStart + QPoint(100, 75)) / 2;
    QVERIFY(anyPixel(image, QRect(middle - QPoint(1, 1), QSize(3, 3)), isLeaderRed));
    QVERIFY(!anyPixel(image, QRect(150, 0, 50, 150), isLeaderRed));
}

void TestGLWidget::leaderLine_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QVector3D>>("points");
    QTest::addColumn<bool>("hasLine");
    QTest::addColumn<bool>("towardCentre");

    const QVector3D centre, aside(30, 30, 0);
    QTest::newRow("first point") << 1 << QList<QVector3D>{centre, aside} << true << true;
    QTest::newRow("angle: the middle point")
        << 2 << QList<QVector3D>{aside, centre, aside} << true << true;
    QTest::newRow("anchor outside the view, in front")
        << 0 << QList<QVector3D>{{400, 0, 0}} << true << false;
    QTest::newRow("anchor behind the camera")
        << 0 << QList<QVector3D>{{0, 0, 300}} << false << false;
    QTest::newRow("anchor in the camera's plane")
        << 0 << QList<QVector3D>{{20, 0, 150}} << false << false;
    QTest::newRow("no points") << 0 << QList<QVector3D>{} << false << false;
    QTest::newRow("angle without its middle point")
        << 2 << QList<QVector3D>{centre} << false << false;
}

void TestGLWidget::leaderLine()
{
    QFETCH(int, typeId);
    QFETCH(QList<QVector3D>, points);
    QFETCH(bool, hasLine);
    QFETCH(bool, towardCentre);

    useGreyBackground();
    view->paintAnnotations = true;
    PointCloud stored;
    stored.typeId = typeId;
    stored.points = points;
    stored.text = QStringLiteral("x");
    mesh.pointClouds.prepend(stored);
    const QImage image = frame();

    QCOMPARE(view->labelLayout.labels.size(), 1); // the box is there regardless
    const PlacedLabel label = view->labelLayout.labels[0];
    QVERIFY(near(image.pixel(label.box.topLeft() + QPoint(15, 5)), QColor(88, 88, 88), 3));
    QCOMPARE(anyPixel(image, image.rect(), isLeaderRed), hasLine);
    const QPoint middle = (label.leaderStart + QPoint(100, 75)) / 2;
    QCOMPARE(anyPixel(image, QRect(middle - QPoint(1, 1), QSize(3, 3)), isLeaderRed), towardCentre);
}

// Each line in its set's colour, translucent over the grey: green, blue and, without a colour of
// its own, red.
void TestGLWidget::leaderLinesInTheirSetsColours()
{
    useGreyBackground();
    view->paintAnnotations = true;
    const QList<QColor> colors{Qt::green, Qt::blue, QColor()};
    const QList<QVector3D> anchors{{40, 40, 0}, {40, 0, 0}, {40, -40, 0}};
    for (int i = 0; i < 3; ++i) {
        PointCloud set;
        set.text = QStringLiteral("x");
        set.color = colors[i];
        set.points = {anchors[i]};
        mesh.pointClouds.insert(i, set);
    }
    const QImage image = frame();

    QCOMPARE(view->labelLayout.labels.size(), 3);
    for (const PlacedLabel &label : view->labelLayout.labels) {
        const QColor drawn = colors[label.set].isValid() ? colors[label.set] : QColor(Qt::red);
        // Alpha 130 of 255 over the grey.
        const QColor expected((drawn.red() * 130 + 128 * 125) / 255,
                              (drawn.green() * 130 + 128 * 125) / 255,
                              (drawn.blue() * 130 + 128 * 125) / 255);
        const QPoint middle = (label.leaderStart + *label.anchor) / 2;
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            found = near(image.pixel(middle + QPoint(0, dy)), expected, 6);
        QVERIFY2(found, qPrintable(describe(image.pixel(middle)) + " for " + drawn.name()));
    }
}

// Six labels in a view 150 high: a column holds three or four of them above the note, which
// counts the others; the view is too narrow for a second column.
void TestGLWidget::labelsWithoutRoomAreCounted()
{
    useGreyBackground();
    view->paintAnnotations = true;
    PointCloud stored;
    stored.text = QStringLiteral("x");
    stored.points = {QVector3D()};
    mesh.pointClouds = {stored, stored, stored, stored, stored, stored, freshCurrentSet()};
    const QImage image = frame();

    const LabelLayout &layout = view->labelLayout;
    QVERIFY(layout.labels.size() >= 3);
    QVERIFY(layout.notShown > 0);
    QCOMPARE(layout.labels.size() + layout.notShown, 6);
    QVERIFY(layout.note.bottom() < viewHeight);
    QVERIFY(layout.labels.last().box.bottom() < layout.note.top());
    QVERIFY(near(image.pixel(layout.note.topLeft() + QPoint(125, 3)), QColor(88, 88, 88), 3));
    QVERIFY(anyPixel(image, layout.note, [](QRgb p) { return qGray(p) > 200; }));
}

// Point A lies on the grey square, point B behind it: B and its label are drawn fainter, its
// leader line dashed.
void TestGLWidget::farSidePointIsDimmed()
{
    setMesh(square(80));
    mesh.flatColor = QVector3D(0.5f, 0.5f, 0.5f);
    view->fillBuffers();
    view->lighting = false;
    useGreyBackground();
    view->paintAnnotations = true;
    const QVector3D a(-30, -30, 0), b(30, -30, -10);
    PointCloud set;
    set.text = QStringLiteral("x");
    set.color = Qt::red;
    set.points = {a};
    mesh.pointClouds.prepend(set);
    set.points = {b};
    mesh.pointClouds.insert(1, set);
    const QImage image = frame();

    QCOMPARE(view->farSideSets, (QList<bool>{false, true}));
    // Beside the anchors, away from the leader lines that come from above.
    const QPoint pixelA =
        *screenPoint(view->modelViewProjection(), a, view->size()) + QPoint(-2, 2);
    const QPoint pixelB =
        *screenPoint(view->modelViewProjection(), b, view->size()) + QPoint(-2, 2);
    QVERIFY2(near(image.pixel(pixelA), QColor(204, 51, 51), 3),
             qPrintable(describe(image.pixel(pixelA)))); // 60 % opaque
    QVERIFY2(near(image.pixel(pixelB), QColor(153, 102, 102), 3),
             qPrintable(describe(image.pixel(pixelB)))); // 20 %

    // Along each leader line, between its box and its anchor: solid, or with gaps. Each sample
    // looks a pixel to either side of the line, not along it.
    for (const PlacedLabel &label : view->labelLayout.labels) {
        const QPointF start(label.leaderStart), end(*label.anchor);
        const QPointF along = (end - start) / QLineF(start, end).length();
        const QPointF across(-along.y(), along.x());
        int drawn = 0;
        constexpr int samples = 40;
        for (int i = 0; i < samples; ++i) {
            const QPointF at = start + (end - start) * (0.1 + 0.6 * i / samples);
            bool red = false;
            for (const int side : {-1, 0, 1}) {
                const QRgb p = image.pixel((at + across * side).toPoint());
                red = red || (qRed(p) > 150 && qRed(p) - qGreen(p) > 40);
            }
            drawn += red ? 1 : 0;
        }
        // The solid line may cross the outline of the other box.
        if (label.set == 0)
            QVERIFY2(drawn >= samples - 3, qPrintable(QString::number(drawn)));
        else
            QVERIFY2(drawn > samples / 4 && drawn < samples * 4 / 5,
                     qPrintable(QString::number(drawn)));
    }
}

void TestGLWidget::scaleBarInOrthographicViews_data()
{
    QTest::addColumn<bool>("orthographic");
    QTest::addColumn<QVector3D>("background");
    QTest::newRow("perspective: none") << false << QVector3D(0, 0, 0);
    QTest::newRow("orthographic, dark background") << true << QVector3D(0, 0, 0);
    QTest::newRow("orthographic, light background") << true << QVector3D(1, 1, 1);
}

// In an 800 x 600 picture of the view, 3.46 pixels a millimetre at the centre's depth: a bar of
// 5 cm, 173 pixels, in the lower right corner, white with a dark outline, so that it shows on any
// background, its length written above it. Perspective views have none.
void TestGLWidget::scaleBarInOrthographicViews()
{
    QFETCH(bool, orthographic);
    QFETCH(QVector3D, background);
    view->orthographic = orthographic;
    view->backgroundLowerColor = view->backgroundUpperColor = background;
    QString problem;
    const QImage image = view->renderImage({QSize(800, 600), 1, std::nullopt, 4096}, &problem);
    QVERIFY2(!image.isNull(), qPrintable(problem));
    const QRgb backgroundPixel = image.pixel(700, 10);
    // The longest run of pixels apart from the background in a row of the lowest band: white
    // inside on a dark background, the outline on a light one.
    int longest = 0;
    for (int y = 570; y < 600; ++y) {
        int run = 0;
        for (int x = 500; x < 800; ++x) {
            run = near(image.pixel(x, y), QColor(backgroundPixel), 40) ? 0 : run + 1;
            longest = std::max(longest, run);
        }
    }
    bool text = false;
    for (int y = 540; y < 570 && !text; ++y)
        for (int x = 600; x < 784 && !text; ++x)
            text = !near(image.pixel(x, y), QColor(backgroundPixel), 40);
    if (!orthographic) {
        QCOMPARE(longest, 0);
        QVERIFY(!text);
        return;
    }
    const double expected = 50 * view->pixelsPerUnit(600);
    QVERIFY2(qAbs(longest - expected) <= 3,
             qPrintable(QStringLiteral("%1 of %2").arg(longest).arg(expected)));
    QVERIFY(text);
}

void TestGLWidget::tilesMakeTheSameImage_data()
{
    QTest::addColumn<bool>("orthographic");
    QTest::newRow("perspective") << false;
    QTest::newRow("orthographic, with its scale bar") << true;
}

// Drawn in tiles, with the label column, its leader lines, point sets and the scale bar crossing
// their edges, the picture is the one drawn whole.
void TestGLWidget::tilesMakeTheSameImage()
{
    QFETCH(bool, orthographic);
    view->orthographic = orthographic;
    useGreyBackground();
    view->backgroundUpperColor = QVector3D(0, 0, 0.8f);
    setMesh(square(50));
    view->paintAnnotations = true;
    PointCloud stored = freshCurrentSet();
    stored.text = QStringLiteral("Edge of the\nfirst line");
    stored.typeId = PointCloud::Distance;
    stored.color = Qt::green;
    stored.points = {{-40, -30, 0}, {45, 40, 0}};
    mesh.pointClouds.prepend(stored);
    mesh.pointClouds.last().points = {{10, -10, 0}};

    const GLWidget::ImageRequest whole{QSize(430, 310), 1.5, std::nullopt, 4096};
    GLWidget::ImageRequest tiled = whole;
    tiled.maxTile = 100;
    const QImage expected = view->renderImage(whole);
    const QImage drawn = view->renderImage(tiled);
    QCOMPARE(drawn.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += !near(drawn.pixel(x, y), QColor(expected.pixel(x, y)), 8);
    // Lines cut at a tile's edge may differ in their antialiased pixels.
    QVERIFY2(differing < 40, qPrintable(QString::number(differing)));
}

void TestGLWidget::trianglesBetweenPixelCentresChangeNothing_data()
{
    QTest::addColumn<bool>("lighting");
    QTest::addColumn<double>("elevation"); // of the camera, degrees
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("maxTile");
    QTest::newRow("lit, seen whole") << true << 0.0 << 150.0 << 4096;
    QTest::newRow("unlit, seen whole") << false << 0.0 << 150.0 << 4096;
    QTest::newRow("along the surface, part of it behind the eye") << true << 80.0 << 15.0 << 4096;
    QTest::newRow("in tiles") << true << 30.0 << 150.0 << 64;
}

// On a CPU renderer the view leaves out the triangles that fall between pixel centres: its
// pictures of a relief of cells half a pixel wide are those that every triangle makes, drawn from
// buffers.
void TestGLWidget::trianglesBetweenPixelCentresChangeNothing()
{
    if (view->multisampling)
        QSKIP("multisampled frames are given every triangle");
    QFETCH(bool, lighting);
    QFETCH(double, elevation);
    QFETCH(double, distance);
    QFETCH(int, maxTile);
    useGreyBackground();
    setMesh(gridGeometry(500, 400, 0.5f, QVector3D(),
                         [](float x, float y) { return 5 * std::sin(x / 7) * std::cos(y / 5); }));
    view->lighting = lighting;
    view->camVerticalRotation = elevation;
    view->camDistanceToOrigin = distance;
    const GLWidget::ImageRequest request{QSize(240, 180), 1, std::nullopt, maxTile};
    const QImage spared = view->renderImage(request);
    view->drawsFromLists = false;
    view->fillBuffers();
    const QImage everyTriangle = view->renderImage(request);

    int surfacePixels = 0;
    for (int y = 0; y < spared.height(); ++y)
        for (int x = 0; x < spared.width(); ++x)
            surfacePixels += !near(everyTriangle.pixel(x, y), QColor(128, 128, 128), 0);
    QVERIFY2(surfacePixels > spared.width() * spared.height() / 4,
             qPrintable(QString::number(surfacePixels)));
    QVERIFY(spared == everyTriangle);
}

void TestGLWidget::brokenShadersAreReported_data()
{
    QTest::addColumn<QByteArray>("vertexSource");
    QTest::addColumn<QByteArray>("fragmentSource");
    QTest::addColumn<QString>("message");

    const QByteArray vertex = "#version 130\nin vec4 vertex;\nout vec4 tint;\n"
                              "void main() { tint = vertex; gl_Position = vertex; }\n";
    const QByteArray fragment = "#version 130\nin vec4 tint;\nout vec4 fragColor;\n"
                                "void main() { fragColor = tint; }\n";
    QTest::newRow("builds") << vertex << fragment << QString();
    QTest::newRow("vertex stage does not compile")
        << QByteArray(vertex).replace("tint = vertex", "tint = vertx") << fragment
        << QStringLiteral("test\\.vsh does not compile:.*vertx");
    QTest::newRow("fragment stage does not compile")
        << vertex << QByteArray(fragment).replace("}", "")
        << QStringLiteral("test\\.fsh does not compile:.*\\S");
    QTest::newRow("stages do not link")
        << vertex << QByteArray(fragment).replace("main", "paint")
        << QStringLiteral("test\\.vsh and .*test\\.fsh do not link:.*main");
}

void TestGLWidget::brokenShadersAreReported()
{
    QFETCH(QByteArray, vertexSource);
    QFETCH(QByteArray, fragmentSource);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString vertexFile = dir.filePath(QStringLiteral("test.vsh"));
    const QString fragmentFile = dir.filePath(QStringLiteral("test.fsh"));
    for (const auto &[file, source] :
         {std::pair{vertexFile, vertexSource}, std::pair{fragmentFile, fragmentSource}}) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(source);
    }

    QOpenGLContext context;
    context.setFormat(GLWidget::surfaceFormat());
    QVERIFY(context.create());
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    QVERIFY(context.makeCurrent(&surface));

    // Qt adds warnings of its own; ours must be among them, with the GL log.
    if (!message.isEmpty())
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(message, QRegularExpression::DotMatchesEverythingOption));
    QOpenGLShaderProgram program;
    QCOMPARE(buildProgram(program, vertexFile, fragmentFile), message.isEmpty());
    context.doneCurrent();
}

void TestGLWidget::texturedMesh_data()
{
    QTest::addColumn<bool>("lighting");
    QTest::addColumn<bool>("vertexColors");
    QTest::addColumn<float>("factor");
    QTest::addColumn<QVector3D>("base");
    QTest::addColumn<QVector3D>("color");
    QTest::addColumn<QList<QColor>>("expected"); // in the order of quarterMiddles

    const QVector3D white(1, 1, 1);
    const QList<QColor> texture = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QTest::newRow("texture") << false << true << 1.0f << white << white << texture;
    // The flat colour (0.9, 0.5, 0.1), as on a mesh in vertex colours.
    QTest::newRow("flat colour without vertex colours")
        << false << false << 1.0f << white << white << QList<QColor>(4, QColor(230, 128, 26));
    QTest::newRow("enhancement darkens the texture")
        << false << true << 0.5f << white << white
        << QList<QColor>{{128, 0, 0}, {0, 128, 0}, {0, 0, 128}, {128, 128, 0}};
    QTest::newRow("base colour and vertex colour tint the texture")
        << false << true << 1.0f << QVector3D(1, 0.5f, 1) << QVector3D(0.5f, 1, 1)
        << QList<QColor>{{128, 0, 0}, {0, 128, 0}, {0, 0, 255}, {128, 128, 0}};
    // With every light off the ambient share alone: 30 / 255 of each colour.
    QTest::newRow("lighting modulates the texture")
        << true << true << 1.0f << white << white
        << QList<QColor>{{30, 0, 0}, {0, 30, 0}, {0, 0, 30}, {30, 30, 0}};
}

void TestGLWidget::texturedMesh()
{
    QFETCH(bool, lighting);
    QFETCH(bool, vertexColors);
    QFETCH(float, factor);
    QFETCH(QVector3D, base);
    QFETCH(QVector3D, color);
    QFETCH(QList<QColor>, expected);

    mesh.setGeometry(texturedSquare(quadrants(), base, color));
    mesh.enhancementFactors.fill(factor);
    mesh.flatColor = QVector3D(0.9f, 0.5f, 0.1f);
    view->lighting = lighting;
    view->lights = lightsOff();
    view->vertexColors = vertexColors;
    view->fillBuffers();
    const QImage image = frame();
    for (int i = 0; i < 4; ++i) {
        const QRgb pixel = image.pixel(quarterMiddles[i]);
        QVERIFY2(near(pixel, expected[i]),
                 qPrintable(QStringLiteral("quarter %1 is %2").arg(i).arg(describe(pixel))));
    }
}

// The upper left triangle of the square in one material, the lower right one in another: a
// texture of its own, or a base colour alone.
void TestGLWidget::materialsDrawTheirOwnTextures()
{
    MeshGeometry geometry = texturedSquare(filled(1, 1, Qt::red));
    MeshMaterial blue;
    blue.baseColor = QVector3D(0, 0, 1);
    MeshMaterial green;
    green.texture = filled(4, 4, Qt::green);
    geometry.materials = {blue, green};
    geometry.materialRanges = {{0, 1, 1}, {1, 1, 0}};
    setMesh(geometry);
    view->lighting = false;
    view->vertexColors = true;
    view->fillColorBuffer();
    const QImage image = frame();
    QVERIFY2(near(image.pixel(130, 105), Qt::green), qPrintable(describe(image.pixel(130, 105))));
    QVERIFY2(near(image.pixel(70, 45), Qt::blue), qPrintable(describe(image.pixel(70, 45))));
}

// A fine black and white checker seen small shows grey, not a pattern of its own.
void TestGLWidget::texturesAreMipmapped()
{
    QImage checker(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < checker.height(); ++y)
        for (int x = 0; x < checker.width(); ++x)
            checker.setPixel(x, y, (x + y) % 2 ? 0xffffffff : 0xff000000);
    setMesh(texturedSquare(checker));
    view->lighting = false;
    view->vertexColors = true;
    view->fillColorBuffer();
    const QImage image = frame();
    for (int y = 30; y <= 120; y += 7) {
        for (int x = 50; x <= 150; x += 9) {
            const int grey = qGreen(image.pixel(x, y));
            QVERIFY2(std::abs(grey - 128) < 40,
                     qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(grey)));
        }
    }
}

void TestGLWidget::oversizedTexturesAreScaledDown()
{
    view->makeCurrent();
    GLint largest = 0;
    view->context()->functions()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    view->doneCurrent();
    QVERIFY(largest > 0);

    QSignalSpy scaled(view, &GLWidget::texturesScaledDown);
    setMesh(texturedSquare(filled(largest + 1, 1, Qt::red)));
    QCOMPARE(scaled.count(), 1);
    QCOMPARE(scaled.first().first().toStringList(),
             QStringList(QStringLiteral("The texture of material '' has %1 x 1 pixels, more than "
                                        "the graphics driver takes; it is shown with %2 x 1.")
                             .arg(largest + 1)
                             .arg(largest)));
    view->lighting = false;
    view->vertexColors = true;
    view->fillColorBuffer();
    QVERIFY(near(frame().pixel(100, 75), Qt::red));

    // One that fits goes up as it is, without a word.
    setMesh(texturedSquare(filled(largest, 1, Qt::red)));
    QCOMPARE(scaled.count(), 1);
}

void TestGLWidget::texturedBox_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("glTF") << QStringLiteral("BoxTextured-glTF/BoxTextured.gltf");
    QTest::newRow("GLB") << QStringLiteral("BoxTextured-glTF-Binary/BoxTextured.glb");
    QTest::newRow("embedded") << QStringLiteral("BoxTextured-glTF-Embedded/BoxTextured.gltf");
}

// The box of side 1, 100 times as large, unlit: its front face shows the texture, a landscape in
// a grey square, upright and mirrored, as the file maps it on that face: blue sky, the white sun
// on the left, green land.
void TestGLWidget::texturedBox()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    QFETCH(QString, file);
    MeshReadResult read =
        readGltf(sharedTestFile(QStringLiteral("debian-assimp-testmodels/gltf2/") + file));
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(mesh.setGeometryAndTextures(std::move(read.geometry)), QStringList());
    view->fillBuffers();
    view->artefactMatrix.scale(100);
    view->lighting = false;
    view->vertexColors = true;
    view->fillColorBuffer();
    const QImage image = frame();

    const QColor sky(108, 173, 223), sun(255, 255, 255), land(92, 135, 39), grey(220, 220, 220);
    const struct
    {
        QPoint pixel;
        QColor color;
    } known[] = {{{100, 30}, sky},   {{80, 47}, sun},  {{119, 47}, sky},
                 {{100, 125}, land}, {{40, 15}, grey}, {{160, 135}, grey}};
    for (const auto &[pixel, color] : known)
        QVERIFY2(near(image.pixel(pixel), color, 12),
                 qPrintable(QStringLiteral("%1,%2 is %3")
                                .arg(pixel.x())
                                .arg(pixel.y())
                                .arg(describe(image.pixel(pixel)))));
}

void TestGLWidget::pointCloud_data()
{
    QTest::addColumn<bool>("lighting");
    QTest::addColumn<bool>("vertexColors");
    QTest::addColumn<QList<QVector3D>>("normals");
    QTest::addColumn<QColor>("expected");

    // The point's colour (0.2, 0.4, 0.8), the flat colour (0.9, 0.5, 0.1); light 1 straight
    // ahead at 150 of 255, the others off.
    const QList<QVector3D> towardCamera = {{0, 0, 1}};
    QTest::newRow("vertex colour, unlit") << false << true << towardCamera << QColor(51, 102, 204);
    QTest::newRow("flat colour, unlit") << false << false << towardCamera << QColor(230, 128, 26);
    QTest::newRow("lit by its normal") << true << true << towardCamera << QColor(36, 72, 144);
    QTest::newRow("normal away from the light")
        << true << true << QList<QVector3D>{{0, 0, -1}} << QColor(6, 12, 24);
    QTest::newRow("no normals: its colour as it is")
        << true << true << QList<QVector3D>{} << QColor(51, 102, 204);
}

// One point at the centre of the view, 9 pixels wide.
void TestGLWidget::pointCloud()
{
    QFETCH(bool, lighting);
    QFETCH(bool, vertexColors);
    QFETCH(QList<QVector3D>, normals);
    QFETCH(QColor, expected);

    MeshGeometry cloud;
    cloud.vertices = {QVector3D(0, 0, 0)};
    cloud.colors = {QVector3D(0.2f, 0.4f, 0.8f)};
    cloud.normals = normals;
    mesh.setGeometry(std::move(cloud));
    mesh.flatColor = QVector3D(0.9f, 0.5f, 0.1f);
    view->lighting = lighting;
    view->vertexColors = vertexColors;
    view->lights = lightsOff();
    view->lights[1] = lightAt(0, 0, 150);
    view->pointSize = 9;
    view->fillBuffers();
    const QImage image = frame();
    for (const QPoint &pixel : {QPoint(100, 75), QPoint(97, 72), QPoint(103, 78)})
        QVERIFY2(near(image.pixel(pixel), expected, 3), qPrintable(describe(image.pixel(pixel))));
    for (const QPoint &pixel : {QPoint(94, 75), QPoint(106, 75), QPoint(100, 69), QPoint(100, 81)})
        QVERIFY2(near(image.pixel(pixel), Qt::black), qPrintable(describe(image.pixel(pixel))));
}

int main(int argc, char *argv[])
{
    QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat());
    QApplication app(argc, argv);
    TestGLWidget test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_glwidget.moc"
