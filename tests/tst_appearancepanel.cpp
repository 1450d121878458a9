// SPDX-License-Identifier: GPL-3.0-or-later
// Colours, display switches, the Visual Enhancements and the screenshot, driven through the
// window's menus, fields and sliders and checked in the view's picture and in the files written.
#include "app/saveimagedialog.h"
#include "filesizelimit.h"
#include "fixturefile.h"
#include "imageresolution.h"
#include "meshfixtures.h"
#include "panelwindow.h"
#include "points/pointsetlist.h"

#include <QImageReader>
#include <QtTest>

#include <optional>

namespace {

// A square of side 80 around the origin in the plane z = 0, facing the default camera, with two
// triangles in each quarter so that no corner of the square lies in the middle of the view.
MeshGeometry square(const QVector3D &color = QVector3D(1, 1, 1))
{
    MeshGeometry geometry;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            geometry.vertices << QVector3D(40.0f * float(x), 40.0f * float(y), 0);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            const int v = 3 * y + x;
            geometry.indices << v << v + 1 << v + 4 << v << v + 4 << v + 3;
        }
    }
    geometry.colors = QList<QVector3D>(geometry.vertices.size(), color);
    return geometry;
}

// A roof: two slopes meeting along a ridge, so that the enhancements have a crease to show.
MeshGeometry roof()
{
    return {{{-40, -40, 0}, {0, -40, 20}, {40, -40, 0}, {-40, 40, 0}, {0, 40, 20}, {40, 40, 0}},
            {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4},
            QList<QVector3D>(6, QVector3D(1, 1, 1))};
}

QRgb middle(const QImage &image)
{
    return image.pixel(image.width() / 2 + 7, image.height() / 2 + 5);
}

bool near(QRgb pixel, const QColor &expected, int tolerance = 3)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance &&
           qAbs(qGreen(pixel) - expected.green()) <= tolerance &&
           qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

QString describe(QRgb pixel)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

void typeInto(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

QList<int> shownParameters(const QObject &window)
{
    return {child<QSlider>(window, "horizontalSlider_param1")->value(),
            child<QLineEdit>(window, "lineEdit_param1")->text().toInt(),
            child<QSlider>(window, "horizontalSlider_param2")->value(),
            child<QLineEdit>(window, "lineEdit_param2")->text().toInt()};
}

} // namespace

class TestAppearancePanel : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat()); }

private slots:
    void colourChoicesShow();
    void vertexColoursAndEnhancementReachThePicture();
    void cancelledColourDialogsChangeNothing_data();
    void cancelledColourDialogsChangeNothing();
    void annotationsSwitch();
    void eachModeKeepsItsParameters();
    void slidersRecomputeTheEnhancement();
    void modeBeyondTheFourStaysInItsPairs();
    void parameterFields_data();
    void parameterFields();
    void screenshotWritesTheView_data();
    void screenshotWritesTheView();
    void screenshotFailuresAreReported_data();
    void screenshotFailuresAreReported();
    void pointCloudHasPointSizeNotEnhancements();
    void largeImageIsTheViewInMorePixels();
    void imageAtAScale_data();
    void imageAtAScale();
};

// The artefact colour shows on the unlit mesh, the two background colours at the bottom and the
// top of the view; the dialogs start at white and black, the background ones titled and parented.
void TestAppearancePanel::colourChoicesShow()
{
    PanelWindow w(square());
    w.child<QCheckBox>("checkBox_lightingSwitch")->click();
    w.dialogs.answers = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 255, 0)};
    w.frame();
    w.child<QAction>("actionArtefact")->trigger();
    w.child<QAction>("actionBackground")->trigger();
    const QImage image = w.frame();

    QVERIFY2(near(middle(image), QColor(255, 0, 0)), qPrintable(describe(middle(image))));
    const QRgb bottom = image.pixel(2, image.height() - 1), top = image.pixel(2, 0);
    QVERIFY2(qBlue(bottom) > 240 && qGreen(bottom) < 15, qPrintable(describe(bottom)));
    QVERIFY2(qGreen(top) > 240 && qBlue(top) < 15, qPrintable(describe(top)));

    QCOMPARE(w.dialogs.asked.size(), 3);
    const AskedDialog &artefact = w.dialogs.asked[0];
    QCOMPARE(artefact.kind, QStringLiteral("getColor"));
    QCOMPARE(artefact.initial.value<QColor>(), QColor(Qt::white));
    QVERIFY(!artefact.parent);
    QCOMPARE(artefact.title, QString());
    const QStringList titles{QStringLiteral("Choose the color for the lower half of the viewport"),
                             QStringLiteral("Choose the color for the upper half of the viewport")};
    for (int i = 0; i < 2; ++i) {
        const AskedDialog &background = w.dialogs.asked[i + 1];
        QCOMPARE(background.initial.value<QColor>(), QColor(Qt::black));
        QCOMPARE(background.parent, &w.window);
        QCOMPARE(background.title, titles[i]);
    }

    // The dialogs start at white and black whatever the colours are now.
    w.dialogs.asked.clear();
    w.child<QAction>("actionArtefact")->trigger();
    w.child<QAction>("actionBackground")->trigger();
    QCOMPARE(w.dialogs.asked[0].initial.value<QColor>(), QColor(Qt::white));
    QCOMPARE(w.dialogs.asked[1].initial.value<QColor>(), QColor(Qt::black));
}

// Both reach the GPU: the vertex colours replace the flat colour, and an enhancement recolours
// the surface ("bright edges" turns a flat one black).
void TestAppearancePanel::vertexColoursAndEnhancementReachThePicture()
{
    PanelWindow w(square(QVector3D(0, 1, 0)));
    w.child<QCheckBox>("checkBox_lightingSwitch")->click();
    QVERIFY(near(middle(w.frame()), Qt::white));
    w.child<QCheckBox>("checkBox_vertexColors")->click();
    QVERIFY(w.view.vertexColors);
    QVERIFY2(near(middle(w.frame()), Qt::green), qPrintable(describe(middle(w.frame()))));
    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(2);
    QVERIFY2(near(middle(w.frame()), Qt::black), qPrintable(describe(middle(w.frame()))));
    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(0);
    w.child<QCheckBox>("checkBox_vertexColors")->click();
    QVERIFY(near(middle(w.frame()), Qt::white));
}

void TestAppearancePanel::cancelledColourDialogsChangeNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariantList>("answers"); // a null entry cancels
    QTest::addColumn<QVector3D>("flatColor");
    QTest::addColumn<QVector3D>("lower");
    QTest::addColumn<QVector3D>("upper");

    const QVector3D red(1, 0, 0), grey(0.5f, 0.5f, 0.5f), white(1, 1, 1), blue(0, 0, 1);
    QTest::newRow("artefact cancelled")
        << "actionArtefact" << QVariantList{QVariant()} << red << grey << grey;
    QTest::newRow("artefact chosen")
        << "actionArtefact" << QVariantList{QColor(Qt::white)} << white << grey << grey;
    QTest::newRow("lower background cancelled")
        << "actionBackground" << QVariantList{QVariant(), QColor(Qt::blue)} << red << grey << grey;
    QTest::newRow("upper background cancelled")
        << "actionBackground" << QVariantList{QColor(Qt::blue), QVariant()} << red << blue << grey;
    QTest::newRow("both backgrounds chosen")
        << "actionBackground" << QVariantList{QColor(Qt::blue), QColor(Qt::white)} << red << blue
        << white;
}

void TestAppearancePanel::cancelledColourDialogsChangeNothing()
{
    QFETCH(QString, action);
    QFETCH(QVariantList, answers);
    QFETCH(QVector3D, flatColor);
    QFETCH(QVector3D, lower);
    QFETCH(QVector3D, upper);

    PanelWindow w;
    w.mesh.flatColor = QVector3D(1, 0, 0);
    w.view.backgroundLowerColor = w.view.backgroundUpperColor = QVector3D(0.5f, 0.5f, 0.5f);
    w.dialogs.answers = answers;
    w.window.findChild<QAction *>(action)->trigger();
    QCOMPARE(w.mesh.flatColor, flatColor);
    QVERIFY(qFuzzyCompare(w.view.backgroundLowerColor, lower));
    QVERIFY(qFuzzyCompare(w.view.backgroundUpperColor, upper));
}

void TestAppearancePanel::annotationsSwitch()
{
    PanelWindow w;
    w.child<QCheckBox>("checkBox_annotations")->click();
    QVERIFY(w.view.paintAnnotations);
    w.child<QCheckBox>("checkBox_annotations")->click();
    QVERIFY(!w.view.paintAnnotations);
}

// "dark valleys" shows 60 and 5, "dark edges" 25 and 2; a changed value stays with its mode;
// choosing the mode already shown changes nothing.
void TestAppearancePanel::eachModeKeepsItsParameters()
{
    PanelWindow w(roof());
    const QList<float> none = w.mesh.enhancementFactors;
    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(3);
    QCOMPARE(w.view.enhancementMode, 3);
    QCOMPARE(shownParameters(w.window), (QList<int>{60, 60, 5, 5}));
    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(1);
    QCOMPARE(shownParameters(w.window), (QList<int>{25, 25, 2, 2}));
    w.child<QSlider>("horizontalSlider_param1")->setValue(40);
    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(2);
    QCOMPARE(shownParameters(w.window), (QList<int>{25, 25, 2, 2}));
    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(1);
    QCOMPARE(shownParameters(w.window), (QList<int>{40, 40, 2, 2}));
    QCOMPARE(w.view.enhancementParameters[1].strength, 40);
    QCOMPARE(w.view.enhancementParameters[2].strength, 25);

    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(0);
    QCOMPARE(w.mesh.enhancementFactors, none);
    QCOMPARE(shownParameters(w.window), (QList<int>{0, 0, 0, 0}));

    w.mesh.enhancementFactors.fill(0.5f);
    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(0);
    QCOMPARE(w.mesh.enhancementFactors, QList<float>(6, 0.5f));
}

// Every slider move recomputes the enhancement of the current mode with its new value.
void TestAppearancePanel::slidersRecomputeTheEnhancement()
{
    PanelWindow w(roof());
    Mesh expected;
    expected.setGeometry(roof());
    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(3);
    expected.enhance(3, 60, 5);
    QCOMPARE(w.mesh.enhancementFactors, expected.enhancementFactors);
    w.child<QSlider>("horizontalSlider_param1")->setValue(10);
    expected.enhance(3, 10, 5);
    QCOMPARE(w.mesh.enhancementFactors, expected.enhancementFactors);
    QCOMPARE(w.child<QLineEdit>("lineEdit_param1")->text(), QStringLiteral("10"));
    w.child<QSlider>("horizontalSlider_param2")->setValue(0);
    expected.enhance(3, 10, 0);
    QCOMPARE(w.mesh.enhancementFactors, expected.enhancementFactors);
    QCOMPARE(w.child<QLineEdit>("lineEdit_param2")->text(), QStringLiteral("0"));
    QVERIFY(expected.enhancementFactors != QList<float>(6, 1.0f));
}

// A mode no combo item has (from a hand-edited settings file, say) acts as no enhancement, and
// the sliders reach the last pair, never the memory beyond the four.
void TestAppearancePanel::modeBeyondTheFourStaysInItsPairs()
{
    PanelWindow w(roof());
    w.view.enhancementMode = 7;
    w.child<QSlider>("horizontalSlider_param1")->setValue(30);
    QCOMPARE(w.view.enhancementParameters[3].strength, 30);
    QCOMPARE(w.child<QLineEdit>("lineEdit_param1")->text(), QStringLiteral("30"));
    QCOMPARE(w.mesh.enhancementFactors, QList<float>(6, 1.0f));
}

void TestAppearancePanel::parameterFields_data()
{
    QTest::addColumn<int>("mode"); // chosen before typing
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");

    QTest::newRow("strength above 99") << 1 << "lineEdit_param1"
                                       << "150"
                                       << "99" << 99;
    QTest::newRow("strength below 0") << 1 << "lineEdit_param1"
                                      << "-5"
                                      << "0" << 0;
    QTest::newRow("strength in range") << 1 << "lineEdit_param1"
                                       << "37"
                                       << "37" << 37;
    QTest::newRow("blanks and a sign") << 1 << "lineEdit_param1"
                                       << " +8 "
                                       << "8" << 8;
    QTest::newRow("smooth above 10") << 3 << "lineEdit_param2"
                                     << "12"
                                     << "10" << 10;
    QTest::newRow("smooth below 0") << 3 << "lineEdit_param2"
                                    << "-1"
                                    << "0" << 0;
    QTest::newRow("letters store 0, the slider moves and shows it") << 1 << "lineEdit_param1"
                                                                    << "abc"
                                                                    << "0" << 0;
    QTest::newRow("a fraction is no integer") << 1 << "lineEdit_param1"
                                              << "3.5"
                                              << "0" << 0;
    QTest::newRow("too large for an int") << 1 << "lineEdit_param1"
                                          << "99999999999"
                                          << "0" << 0;
    // Nothing moves the slider, already at 0, so the field keeps what was typed.
    QTest::newRow("letters over a slider at 0 stay") << 0 << "lineEdit_param1"
                                                     << "abc"
                                                     << "abc" << 0;
}

void TestAppearancePanel::parameterFields()
{
    QFETCH(int, mode);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, stored);

    PanelWindow w(roof());
    w.child<QComboBox>("comboBox_enhance")
        ->setCurrentIndex(1); // the sliders now show the pair of the mode
    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(mode);
    const bool strength = field == QLatin1String("lineEdit_param1");
    typeInto(w.window.findChild<QLineEdit *>(field), typed);

    const GLWidget::EnhancementParameters &parameters = w.view.enhancementParameters[size_t(mode)];
    QCOMPARE(strength ? parameters.strength : parameters.smooth, stored);
    QCOMPARE(
        (strength ? w.child<QLineEdit>("lineEdit_param1") : w.child<QLineEdit>("lineEdit_param2"))
            ->text(),
        shown);
    QCOMPARE((strength ? w.child<QSlider>("horizontalSlider_param1")
                       : w.child<QSlider>("horizontalSlider_param2"))
                 ->value(),
             stored);
    Mesh expected;
    expected.setGeometry(roof());
    expected.enhance(mode, parameters.strength, parameters.smooth);
    QCOMPARE(w.mesh.enhancementFactors, expected.enhancementFactors);
}

void TestAppearancePanel::screenshotWritesTheView_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("PNG") << "shot.png"
                         << "shot.png" << QByteArray("png");
    QTest::newRow("JPEG") << "shot.jpg"
                          << "shot.jpg" << QByteArray("jpeg");
    QTest::newRow("BMP in capitals") << "SHOT.BMP"
                                     << "SHOT.BMP" << QByteArray("bmp");
    QTest::newRow("no suffix gets .png") << "shot"
                                         << "shot.png" << QByteArray("png");
    QTest::newRow("a trailing dot too") << "shot."
                                        << "shot.png" << QByteArray("png");
}

void TestAppearancePanel::screenshotWritesTheView()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);

    PanelWindow w(square());
    const QSize viewSize = w.frame().size();
    QTemporaryDir directory;
    w.dialogs.answers = {directory.filePath(name)};
    w.child<QAction>("actionScreenshot")->trigger();

    QCOMPARE(w.dialogs.asked.size(), 1);
    const AskedDialog &asked = w.dialogs.asked.first();
    QCOMPARE(asked.kind, QStringLiteral("getSaveFileName"));
    QCOMPARE(asked.parent, &w.window);
    QCOMPARE(asked.title, QStringLiteral("Abbild speichern"));
    QCOMPARE(asked.initial.toString(), QString());
    QCOMPARE(asked.filter, QStringLiteral("Bilddateien (*.jpg *.png *.bmp)"));

    QCOMPARE(QDir(directory.path()).entryList(QDir::Files), QStringList{written});
    QImageReader reader(directory.filePath(written));
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QCOMPARE(image.size(), viewSize);
    QVERIFY(qGray(middle(image)) > 60); // the lit square
    QVERIFY(qGray(image.pixel(1, 1)) < 8);
    QCOMPARE(w.window.statusBar()->currentMessage(),
             QStringLiteral("Saved screenshot to ") + written);
}

void TestAppearancePanel::screenshotFailuresAreReported_data()
{
    QTest::addColumn<QString>("name");   // in a fresh folder holding "file", "full.png", "old.png"
    QTest::addColumn<bool>("sizeLimit"); // files may not grow beyond 4 KiB while it is written
    QTest::addColumn<QString>("reason");

    QTest::newRow("unknown suffix") << "shot.xyz" << false << "\"xyz\" names no image format";
    QTest::newRow("folder that is a file") << "file/shot.png" << false << "Not a directory";
    QTest::newRow("full disk") << "full.png" << false << "No space left on device";
    // The old image stays whole, and the box says why, not "Unknown error".
    QTest::newRow("over an old image, disk full") << "old.png" << true << "File too large";
}

// The user learns which file failed and why; no file is left behind, and none is damaged.
void TestAppearancePanel::screenshotFailuresAreReported()
{
    QFETCH(QString, name);
    QFETCH(bool, sizeLimit);
    QFETCH(QString, reason);

    QTemporaryDir directory;
    QFile(directory.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    QVERIFY(
        QFile::link(QStringLiteral("/dev/full"), directory.filePath(QStringLiteral("full.png"))));
    const QByteArray old(1000, 'o');
    writeFixtureFile(directory.filePath(QStringLiteral("old.png")), old);
    const QStringList before = QDir(directory.path()).entryList(QDir::Files | QDir::System);

    PanelWindow w(square());
    w.frame();
    const QString fileName = directory.filePath(name);
    w.dialogs.answers = {fileName};
    {
        std::optional<FileSizeLimit> limit;
        if (sizeLimit)
            limit.emplace(4096);
        w.child<QAction>("actionScreenshot")->trigger();
    }

    QCOMPARE(w.dialogs.asked.size(), 2);
    const AskedDialog &error = w.dialogs.asked.last();
    QCOMPARE(error.kind, QStringLiteral("information"));
    QCOMPARE(error.parent, &w.window);
    QCOMPARE(error.title, QStringLiteral("Error"));
    QCOMPARE(error.buttons, QMessageBox::Ok);
    QVERIFY2(error.text.contains(fileName) && error.text.contains(reason), qPrintable(error.text));
    QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::System), before);
    QFile kept(directory.filePath(QStringLiteral("old.png")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
    QVERIFY(QFileInfo(directory.filePath(QStringLiteral("full.png"))).isSymLink());
    QCOMPARE(w.window.statusBar()->currentMessage(), QString());
}

// The slider sizes the drawn points; the enhancement controls, which need a surface, are off
// while a point cloud is shown, and the other way round for a mesh.
void TestAppearancePanel::pointCloudHasPointSizeNotEnhancements()
{
    MeshGeometry cloud;
    cloud.vertices = {{0, 0, 0}};
    cloud.colors = {{1, 1, 1}};
    PanelWindow w(cloud);
    auto *slider = w.child<QSlider>("horizontalSlider_pointSize");
    QVERIFY(slider->isEnabled());
    for (const char *name : {"comboBox_enhance", "horizontalSlider_param1", "lineEdit_param2"})
        QVERIFY2(!w.child<QWidget>(name)->isEnabled(), name);

    // The white point at the centre of the view, in pixels across on the middle row.
    const auto drawnWidth = [&w] {
        const QImage image = w.frame();
        const int row = image.height() / 2;
        int width = 0;
        for (int x = 0; x < image.width(); ++x)
            width += qGray(image.pixel(x, row)) > 128;
        return width;
    };
    slider->setValue(4);
    QCOMPARE(w.view.pointSize, 4);
    QCOMPARE(w.child<QLabel>("label_pointSizeValue")->text(), QStringLiteral("4 px"));
    QCOMPARE(drawnWidth(), 4);
    slider->setValue(12);
    QCOMPARE(drawnWidth(), 12);

    w.mesh.setGeometry(square());
    w.window.initialise();
    QVERIFY(!slider->isEnabled());
    QVERIFY(w.child<QWidget>("comboBox_enhance")->isEnabled());
}

// "Save image..." asks its dialog, then a file name, and draws the image off screen. An image of
// 8000 x 6000 pixels, labels and points grown alike, equals the one of 800 x 600 scaled down, but
// for a little at the edges.
void TestAppearancePanel::largeImageIsTheViewInMorePixels()
{
    PanelWindow w(square(QVector3D(0.9f, 0.6f, 0.3f)));
    w.view.backgroundUpperColor = QVector3D(0.1f, 0.2f, 0.6f);
    w.child<QCheckBox>("checkBox_annotations")->click();
    PointCloud label = freshCurrentSet();
    label.text = QStringLiteral("Rim");
    label.color = Qt::red;
    label.points = {{20, 10, 0}, {-30, -25, 0}};
    label.typeId = PointCloud::Distance;
    w.mesh.pointClouds.prepend(label);
    w.frame();
    QTemporaryDir directory;
    QList<QImage> images;
    QImageReader::setAllocationLimit(512); // megabytes; the large image takes 192
    for (const QSize &size : {QSize(800, 600), QSize(8000, 6000)}) {
        w.dialogs.fill = [size](QDialog &dialog) {
            dialog.findChild<QCheckBox *>(QStringLiteral("checkBox_imageSameShape"))
                ->setChecked(false);
            dialog.findChild<QSpinBox *>(QStringLiteral("spinBox_imageWidth"))
                ->setValue(size.width());
            dialog.findChild<QSpinBox *>(QStringLiteral("spinBox_imageHeight"))
                ->setValue(size.height());
        };
        const QString file = directory.filePath(QStringLiteral("image%1.bmp").arg(size.width()));
        w.dialogs.answers = {int(QDialog::Accepted), file};
        w.child<QAction>("actionSaveImage")->trigger();
        images << QImage(file);
        QCOMPARE(images.last().size(), size);
    }
    QCOMPARE(w.dialogs.asked[0].kind, QStringLiteral("exec"));
    QCOMPARE(w.dialogs.asked[0].text, QStringLiteral("SaveImageDialog"));
    QCOMPARE(w.dialogs.asked[1].kind, QStringLiteral("getSaveFileName"));
    QCOMPARE(w.dialogs.asked[1].title, QStringLiteral("Save image"));

    const QImage small = images[0].convertToFormat(QImage::Format_RGB32);
    const QImage reduced =
        images[1]
            .scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    qint64 total = 0;
    int far = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const QRgb a = small.pixel(x, y), b = reduced.pixel(x, y);
            const int difference = std::max(
                {qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
            total += difference;
            far += difference > 24;
        }
    }
    const double mean = double(total) / (small.width() * small.height());
    // Edges of lines, markers and letters: half a percent of the pixels here.
    QVERIFY2(mean < 1.5 && far < small.width() * small.height() / 100,
             qPrintable(QStringLiteral("mean %1, %2 far off").arg(mean).arg(far)));
}

void TestAppearancePanel::imageAtAScale_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("dotsPerInch");
    QTest::addColumn<double>("pixelsPerMillimetre");
    QTest::newRow("1:2 at 254 dpi") << "1:2" << 254 << 5.0;
    QTest::newRow("typed 1:4 at 508 dpi") << "1:4" << 508 << 5.0;
    QTest::newRow("2:1 at 127 dpi") << "2:1" << 127 << 10.0;
}

// In an orthographic view the dialog offers a scale and a resolution: the square, 80 mm a side,
// measures 80 mm at that scale when the image is printed at its resolution, which the file states.
// Perspective views, and scans of unknown unit, offer no scale.
void TestAppearancePanel::imageAtAScale()
{
    QFETCH(QString, scale);
    QFETCH(int, dotsPerInch);
    QFETCH(double, pixelsPerMillimetre);

    PanelWindow w(square());
    w.child<QAction>("actionScaleBar")->setChecked(false);
    QTemporaryDir directory;
    bool offered = true;
    const auto noteOffered = [&offered](QDialog &dialog) {
        offered =
            dialog.findChild<QRadioButton *>(QStringLiteral("radioButton_imageScale"))->isEnabled();
    };
    w.dialogs.fill = noteOffered;
    w.dialogs.answers = {QVariant()};
    w.child<QAction>("actionSaveImage")->trigger();
    QVERIFY(!offered);

    w.child<QAction>("actionOrthographic")->trigger();
    w.frame();
    const QString file = directory.filePath(QStringLiteral("scaled"));
    w.dialogs.fill = [&](QDialog &dialog) {
        noteOffered(dialog);
        dialog.findChild<QRadioButton *>(QStringLiteral("radioButton_imageScale"))->click();
        dialog.findChild<QComboBox *>(QStringLiteral("comboBox_imageScale"))->setCurrentText(scale);
        dialog.findChild<QSpinBox *>(QStringLiteral("spinBox_imageDpi"))->setValue(dotsPerInch);
    };
    w.dialogs.answers = {int(QDialog::Accepted), file};
    w.child<QAction>("actionSaveImage")->trigger();
    QVERIFY(offered);
    const QImage image(file + QStringLiteral(".png"));
    QVERIFY(!image.isNull());
    const QSizeF shown = QSizeF(w.view.size()) / w.view.pixelsPerUnit(w.view.height());
    QCOMPARE(image.size(), (shown * pixelsPerMillimetre).toSize());
    QRect square;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 20)
                square |= QRect(x, y, 1, 1);
    QVERIFY2(qAbs(square.width() - 80 * pixelsPerMillimetre) <= 2,
             qPrintable(QString::number(square.width())));
    const std::optional<double> stated = statedDotsPerInch(file + QStringLiteral(".png"));
    QVERIFY(stated && qAbs(*stated - dotsPerInch) < 0.01);

    w.child<QComboBox>("comboBox_unit")->setCurrentText(QStringLiteral("unknown"));
    w.dialogs.fill = noteOffered;
    w.dialogs.answers = {QVariant()};
    w.child<QAction>("actionSaveImage")->trigger();
    QVERIFY(!offered);
}

QTEST_MAIN(TestAppearancePanel)
#include "tst_appearancepanel.moc"
