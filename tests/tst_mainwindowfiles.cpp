// The File menu through the window: Open with its settings file, Save, the question about unsaved
// work on every way out, and the progress of a slow read.
#include "app/loadprogressdialog.h"
#include "app/mainwindow.h"
#include "app/settingsbinding.h"
#include "files/meshloader.h"
#include "files/settingscodec.h"
#include "generators/meshwriter.h"
#include "generators/tablet.h"
#include "mesh/mesh.h"
#include "scene/viewfit.h"
#include "scripteddialogs.h"
#include "stalledreader.h"
#include "testdata.h"
#include "view/glwidget.h"
#include "windowchild.h"

#include <QFileDialog>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

namespace {

// Four triangles spanning 30 mm along x, 20 mm along y and 10 mm along z.
const MeshGeometry tetrahedron{
    {{0, 0, 0}, {30, 0, 0}, {0, 20, 0}, {0, 0, 10}}, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3}, {}};
const MeshGeometry triangle{{{0, 0, 0}, {5, 0, 0}, {0, 5, 0}}, {0, 1, 2}, {}};

MeshGeometry scaled(MeshGeometry geometry, float factor)
{
    for (QVector3D &vertex : geometry.vertices)
        vertex *= factor;
    return geometry;
}

void writeFile(const QString &fileName, const QByteArray &contents)
{
    QFile file(fileName);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(fileName));
    QCOMPARE(file.write(contents), contents.size());
}

QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray settingsShown(const MainWindow &window, const Mesh &mesh)
{
    return settingsToXml(currentSettings(*window.glWidget, mesh));
}

// A stored annotation, so that there is work to lose.
void annotate(Mesh &mesh, const QString &text)
{
    PointCloud note;
    note.text = text;
    note.color = QColor(200, 100, 0);
    note.points = {{1, 2, 3}};
    mesh.pointClouds.insert(mesh.pointClouds.size() - 1, note);
}

// Answers from a script and notes what the window showed when an error box came up.
class WatchingDialogs : public ScriptedDialogs
{
public:
    std::function<void()> onInformation;

    QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons) override
    {
        if (onInformation)
            onInformation();
        return ScriptedDialogs::information(parent, title, text, buttons);
    }
};

} // namespace

class TestMainWindowFiles : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat()); }

private slots:
    void init();
    void cleanup();

    void saveAndOpenKeepEverySetting();
    void openSteps_data();
    void openSteps();
    void readerAndSettingsFromTheName_data();
    void readerAndSettingsFromTheName();
    void openRemembersTheFolder();
    void fileDialogShowsMeshFiles();
    void readerWarningsShowInTheStatusBar();
    void openFramesALostArtefact_data();
    void openFramesALostArtefact();
    void realScanInMetres();
    void unitOfAnOpenedScan_data();
    void unitOfAnOpenedScan();
    void meshOnTheCommandLine_data();
    void meshOnTheCommandLine();

    void saveQuestion_data();
    void saveQuestion();
    void failedSaveKeepsOldFile();
    void unsavedWork_data();
    void unsavedWork();

    void slowReadShowsProgressAndCancels_data();
    void slowReadShowsProgressAndCancels();

private:
    // A window that asks its questions of `dialogs`.
    MainWindow &makeWindow();
    // The window on screen, small, so that its frames cost little.
    void showSmall(MainWindow &window);
    // Chooses the file in the Open dialog after the answers given so far, and waits until the
    // read has ended.
    void open(MainWindow &window, const QString &fileName);
    QString writeMesh(const QString &name, const MeshGeometry &geometry,
                      MeshFileFormat format = MeshFileFormat::PlyAscii);

    std::unique_ptr<QTemporaryDir> dir;
    Mesh windowMesh;
    std::unique_ptr<MainWindow> testedWindow;
    WatchingDialogs *dialogs = nullptr; // the window's
    QString projectDirectory;
};

void TestMainWindowFiles::init()
{
    windowMesh = Mesh();
    projectDirectory = QDir::currentPath();
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir::setCurrent(dir->path()));
}

void TestMainWindowFiles::cleanup()
{
    testedWindow.reset();
    QDir::setCurrent(projectDirectory);
    dir.reset();
}

MainWindow &TestMainWindowFiles::makeWindow()
{
    testedWindow = std::make_unique<MainWindow>(windowMesh);
    dialogs = new WatchingDialogs;
    testedWindow->dialogs.reset(dialogs);
    return *testedWindow;
}

void TestMainWindowFiles::showSmall(MainWindow &window)
{
    window.resize(window.minimumSizeHint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void TestMainWindowFiles::open(MainWindow &window, const QString &fileName)
{
    QSignalSpy finished(window.meshLoader.get(), &MeshLoader::finished);
    dialogs->answers << fileName;
    child<QAction>(window, "actionOpen")->trigger();
    if (window.meshLoader->isLoading())
        QVERIFY(finished.wait());
}

QString TestMainWindowFiles::writeMesh(const QString &name, const MeshGeometry &geometry,
                                       MeshFileFormat format)
{
    const QString fileName = dir->filePath(name);
    QDir().mkpath(QFileInfo(fileName).path());
    if (!writeMeshFile(geometry, fileName, format).isEmpty())
        qFatal("cannot write a fixture");
    return fileName;
}

// Everything Save writes comes back with Open: switches with their check boxes, colours,
// camera, lights with the light panel, and the stored point sets with the point buttons.
void TestMainWindowFiles::saveAndOpenKeepEverySetting()
{
    const QString mesh = writeMesh(QStringLiteral("finds/bust.ply"), tetrahedron);
    MainWindow &window = makeWindow();
    open(window, mesh);
    GLWidget &view = *window.glWidget;
    view.lighting = false;
    view.vertexColors = true;
    view.paintAnnotations = true;
    view.backgroundLowerColor = QVector3D(0.2f, 0.4f, 0.6f);
    view.backgroundUpperColor = QVector3D(1, 0.5f, 0);
    windowMesh.flatColor = QVector3D(0.75f, 0.5f, 0.25f);
    view.camVerticalRotation = -12.5;
    view.camHorizontalRotation = 300.25;
    view.camDistanceToOrigin = 80;
    view.lights[1].isOn = true;
    view.lights[1].intensity = 100;
    view.lights[1].hRotation = 45;
    view.lights[3].isVisible = false;
    view.lights[3].distanceToOrigin = 250;
    view.lightsFollowCamera = true;
    view.orthographic = true;
    annotate(windowMesh, QStringLiteral("Gate \"B\" & <C>, \u00e4\u00df"));
    annotate(windowMesh, QStringLiteral("second"));
    windowMesh.pointClouds.last().points = {{0, 0, 0}}; // picked, not stored
    const QByteArray saved = settingsShown(window, windowMesh);
    child<QAction>(window, "actionSave")->trigger();
    QCOMPARE(readFile(dir->filePath(QStringLiteral("finds/bust.xml"))), saved);

    child<QComboBox>(window, "comboBox")->setCurrentIndex(1);
    open(window, mesh);
    QCOMPARE(dialogs->asked.size(), 2); // the two file dialogs: nothing else was asked
    QCOMPARE(settingsShown(window, windowMesh), saved);
    QVERIFY(window.xmlSettingsRead);
    QVERIFY(!child<QCheckBox>(window, "checkBox_lightingSwitch")->isChecked());
    QVERIFY(child<QCheckBox>(window, "checkBox_vertexColors")->isChecked());
    QVERIFY(child<QCheckBox>(window, "checkBox_annotations")->isChecked());
    QVERIFY(child<QCheckBox>(window, "checkBox_lightsFollowCamera")->isChecked());
    QVERIFY(child<QAction>(window, "actionOrthographic")->isChecked());
    QCOMPARE(child<QSlider>(window, "slider_lightIntensity")->value(), 100);
    QCOMPARE(child<QSlider>(window, "slider_lightHRotation")->value(), 45);
    QCOMPARE(windowMesh.pointClouds.size(), 3);
    QCOMPARE(windowMesh.pointClouds[0].text, QStringLiteral("Gate \"B\" & <C>, \u00e4\u00df"));
    QVERIFY(windowMesh.pointClouds.last().points.isEmpty());
    QCOMPARE(windowMesh.pointClouds.last().color, QColor(Qt::blue));
    QVERIFY(child<QPushButton>(window, "pushButton_rearrange")->isEnabled());
}

void TestMainWindowFiles::openSteps_data()
{
    QTest::addColumn<QString>("chosen");      // "" cancels the file dialog
    QTest::addColumn<QByteArray>("settings"); // at bust.xml; null: none, "folder": a folder
    QTest::addColumn<QString>("message");     // the error box, none when empty
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("settingsRead");
    QTest::addColumn<double>("distance"); // the camera's afterwards

    QTest::newRow("dialog cancelled") << "" << QByteArray() << "" << false << false << 40.0;
    QTest::newRow("mesh cannot be read") << "broken.ply" << QByteArray("<settings/>")
                                         << "Unable to read %1:\n%2" << false << false << 40.0;
    QTest::newRow("no settings file") << "bust.ply" << QByteArray() << "" << true << false << 150.0;
    QTest::newRow("settings file cannot be opened")
        << "bust.ply" << QByteArray("folder") << "Unable to open XML-file!" << true << true
        << 150.0;
    QTest::newRow("settings not well-formed")
        << "bust.ply" << QByteArray("<settings><view camDistanceToOrigin=\"80\">")
        << "Unable to read XML-file!" << true << true << 150.0;
    QTest::newRow("settings incomplete")
        << "bust.ply" << QByteArray("<settings><view camDistanceToOrigin=\"80\"/></settings>") << ""
        << true << true << 80.0;
}

// After each ending of Open the window holds either what it held before or the new mesh, reset
// and centred; an error box about the settings comes after the reset and before the centring.
void TestMainWindowFiles::openSteps()
{
    QFETCH(QString, chosen);
    QFETCH(QByteArray, settings);
    QFETCH(QString, message);
    QFETCH(bool, opened);
    QFETCH(bool, settingsRead);
    QFETCH(double, distance);

    writeMesh(QStringLiteral("bust.ply"), tetrahedron);
    writeFile(dir->filePath(QStringLiteral("broken.ply")), "ply\nformat ascii 1.0\nelement");
    if (settings == "folder")
        QVERIFY(QDir().mkdir(QStringLiteral("bust.xml")));
    else if (!settings.isNull())
        writeFile(dir->filePath(QStringLiteral("bust.xml")), settings);
    MainWindow &window = makeWindow();
    open(window, writeMesh(QStringLiteral("old/old.ply"), triangle));
    annotate(windowMesh, QStringLiteral("keep me"));
    window.glWidget->camDistanceToOrigin = 40;
    window.glWidget->artefactMatrix.rotate(90, 0, 0, 1);
    child<QCheckBox>(window, "checkBox_annotations")->setChecked(true);
    const QString oldBasePath = window.basePath;
    const QMatrix4x4 oldMatrix = window.glWidget->artefactMatrix;
    const QString oldHeight = child<QLabel>(window, "label_infoHeight_2")->text();

    QStringList atTheBox;
    dialogs->onInformation = [&] {
        atTheBox << QString::number(windowMesh.triangleCount()) << window.basePath
                 << QString::number(window.glWidget->camDistanceToOrigin)
                 << QString::number(windowMesh.pointClouds.size())
                 << QString::number(window.glWidget->artefactMatrix == oldMatrix);
    };
    // A Discard answer lets the stored annotation go.
    dialogs->answers << int(QMessageBox::Discard);
    open(window, chosen.isEmpty() ? QString() : dir->filePath(chosen));

    const QString filePath = dir->filePath(chosen);
    const QString boxText =
        message.contains(QLatin1String("%1"))
            ? message.arg(filePath, readMeshFile(dir->filePath(QStringLiteral("broken.ply"))).error)
            : message;
    QStringList boxes;
    for (const AskedDialog &asked : std::as_const(dialogs->asked)) {
        if (asked.kind == QLatin1String("information")) {
            QCOMPARE(asked.title, QStringLiteral("Error"));
            QCOMPARE(asked.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(asked.parent, &window);
            boxes << asked.text;
        }
    }
    QCOMPARE(boxes, message.isEmpty() ? QStringList() : QStringList{boxText});
    QCOMPARE(window.xmlSettingsRead, settingsRead);
    QCOMPARE(window.glWidget->camDistanceToOrigin, distance);
    if (opened) {
        QCOMPARE(windowMesh.triangleCount(), 4);
        QCOMPARE(window.basePath, dir->filePath(QStringLiteral("bust")));
        QCOMPARE(windowMesh.pointClouds.size(), 1);
        QCOMPARE(window.glWidget->artefactMatrix, centringMatrix(windowMesh));
        QCOMPARE(child<QLabel>(window, "label_infoTriangle_2")->text(), QStringLiteral("4"));
        QVERIFY(!child<QCheckBox>(window, "checkBox_annotations")->isChecked());
        if (!message.isEmpty())
            QCOMPARE(atTheBox, (QStringList{"4", window.basePath, "150", "1", "1"}));
    } else {
        QCOMPARE(windowMesh.triangleCount(), 1);
        QCOMPARE(window.basePath, oldBasePath);
        QCOMPARE(windowMesh.pointClouds.size(), 2);
        QCOMPARE(window.glWidget->artefactMatrix, oldMatrix);
        QCOMPARE(child<QLabel>(window, "label_infoHeight_2")->text(), oldHeight);
        QVERIFY(child<QCheckBox>(window, "checkBox_annotations")->isChecked());
    }
}

void TestMainWindowFiles::readerAndSettingsFromTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<MeshFileFormat>("format");
    QTest::newRow("PLY in capitals") << "Bust.PLY" << MeshFileFormat::PlyBinaryLittleEndian;
    QTest::newRow("stl") << "bust.stl" << MeshFileFormat::StlBinary;
    QTest::newRow("STL in capitals") << "BUST.STL" << MeshFileFormat::StlBinary;
    QTest::newRow("base name up to the first dot")
        << "bust.final.ply" << MeshFileFormat::PlyBinaryLittleEndian;
}

// The suffix picks the reader (the wrong one fails on these files), and the settings of a mesh lie
// beside it under its base name.
void TestMainWindowFiles::readerAndSettingsFromTheName()
{
    QFETCH(QString, name);
    QFETCH(MeshFileFormat, format);
    const QString mesh = writeMesh(QStringLiteral("finds/") + name, tetrahedron, format);
    const QString baseName = QFileInfo(name).baseName();
    writeFile(dir->filePath(QStringLiteral("finds/%1.xml").arg(baseName)),
              "<settings><view camDistanceToOrigin=\"80\"/></settings>");
    MainWindow &window = makeWindow();
    open(window, mesh);
    QCOMPARE(window.basePath, dir->filePath(QStringLiteral("finds/") + baseName));
    QCOMPARE(windowMesh.triangleCount(), 4);
    QCOMPARE(window.glWidget->camDistanceToOrigin, 80.0);
}

void TestMainWindowFiles::openRemembersTheFolder()
{
    const QString first = writeMesh(QStringLiteral("finds/bust.ply"), tetrahedron);
    MainWindow &window = makeWindow();
    open(window, QString());
    open(window, first);
    open(window, QString());
    QCOMPARE(dialogs->asked.size(), 3);
    for (const AskedDialog &asked : std::as_const(dialogs->asked)) {
        QCOMPARE(asked.kind, QStringLiteral("getOpenFileName"));
        QCOMPARE(asked.parent, &window);
        QCOMPARE(asked.title, QStringLiteral("Open file"));
        QCOMPARE(asked.filter, QStringLiteral("*.ply *.stl"));
    }
    QCOMPARE(dialogs->asked[0].initial.toString(), QStringLiteral("."));
    QCOMPARE(dialogs->asked[1].initial.toString(), QStringLiteral("."));
    QCOMPARE(dialogs->asked[2].initial.toString(), dir->filePath(QStringLiteral("finds")));
}

// The filter the window gives, in Qt's own file dialog: meshes in either case, nothing else.
void TestMainWindowFiles::fileDialogShowsMeshFiles()
{
    const QStringList meshes{"a.ply", "b.stl", "Bust.PLY", "c.STL"}; // in the order shown
    for (const QString &name : meshes + QStringList{"notes.txt", "a.ply.xml"})
        writeFile(dir->filePath(name), "");
    MainWindow &window = makeWindow();
    open(window, QString());
    QFileDialog dialog(&window, QString(), dir->path(), dialogs->asked.last().filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    QVERIFY(view);
    const auto shown = [view] {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        names.sort(Qt::CaseInsensitive);
        return names;
    };
    QTRY_COMPARE(shown(), meshes);
}

void TestMainWindowFiles::readerWarningsShowInTheStatusBar()
{
    // The second face has a corner outside the mesh.
    const QString mesh = dir->filePath(QStringLiteral("faulty.ply"));
    writeFile(mesh, "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                    "property float y\nproperty float z\nelement face 2\n"
                    "property list uchar int vertex_indices\nend_header\n"
                    "0 0 0\n5 0 0\n0 5 0\n3 0 1 2\n3 0 1 9\n");
    MainWindow &window = makeWindow();
    open(window, mesh);
    QCOMPARE(windowMesh.triangleCount(), 1);
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("faulty.ply: ") +
                 readMeshFile(mesh).warnings.join(QLatin1String("; ")));
    QCOMPARE(dialogs->asked.size(), 1);

    open(window, writeMesh(QStringLiteral("fine.ply"), tetrahedron));
    QCOMPARE(window.statusBar()->currentMessage(), QString());
}

void TestMainWindowFiles::openFramesALostArtefact_data()
{
    QTest::addColumn<MeshGeometry>("geometry");
    QTest::addColumn<QByteArray>("settings"); // beside the mesh; none when null
    QTest::addColumn<bool>("framed");
    const MeshGeometry tablet = makeTablet(2000);
    QTest::newRow("the sample tablet: the start view") << tablet << QByteArray() << false;
    QTest::newRow("the tablet in metres") << scaled(tablet, 0.001f) << QByteArray() << true;
    QTest::newRow("a statue 1.6 m high in millimetres")
        << scaled(tetrahedron, 80) << QByteArray() << true;
    QTest::newRow("a camera from the settings stays")
        << scaled(tablet, 0.001f)
        << QByteArray("<settings><view camDistanceToOrigin=\"150\"/>"
                      "</settings>")
        << false;
}

// Without a camera from a settings file, a scan that the start view shows as a speck or from
// inside is framed as Fit to view frames it; the sample tablet keeps the start view.
void TestMainWindowFiles::openFramesALostArtefact()
{
    QFETCH(MeshGeometry, geometry);
    QFETCH(QByteArray, settings);
    QFETCH(bool, framed);
    const QString mesh =
        writeMesh(QStringLiteral("scan.ply"), geometry, MeshFileFormat::PlyBinaryLittleEndian);
    if (!settings.isNull())
        writeFile(dir->filePath(QStringLiteral("scan.xml")), settings);
    MainWindow &window = makeWindow();
    showSmall(window);
    open(window, mesh);
    const GLWidget &view = *window.glWidget;
    const double coverage =
        sphereCoverage(enclosingRadius(windowMesh.vertices, view.artefactMatrix),
                       view.camDistanceToOrigin, view.size());
    if (framed)
        QVERIFY2(qAbs(coverage - 0.9) < 1e-3, qPrintable(QString::number(coverage)));
    else
        QCOMPARE(view.camDistanceToOrigin, 150.0);
}

// The Stanford bunny, a real scan stored in metres, opens framed, its unit taken to be metres and
// its size shown in millimetres.
void TestMainWindowFiles::realScanInMetres()
{
    const QString bunny =
        QDir(projectDirectory)
            .filePath(sharedTestFile(QStringLiteral("stanford-bunny/bun_zipper_res4.ply")));
    if (!QFileInfo::exists(bunny))
        QSKIP("../shared/testdata is absent: tests on real files skipped");
    MainWindow &window = makeWindow();
    showSmall(window);
    open(window, bunny);
    QCOMPARE(child<QComboBox>(window, "comboBox_unit")->currentText(), QStringLiteral("metres"));
    QVERIFY(window.statusBar()->currentMessage().contains(QLatin1String("metres")));
    QCOMPARE(child<QLabel>(window, "label_infoHeight_2")->text(), QStringLiteral("148.277 mm"));
    const GLWidget &view = *window.glWidget;
    const double coverage =
        sphereCoverage(enclosingRadius(windowMesh.vertices, view.artefactMatrix),
                       view.camDistanceToOrigin, view.size());
    QVERIFY2(qAbs(coverage - 0.9) < 1e-3, qPrintable(QString::number(coverage)));
}

void TestMainWindowFiles::unitOfAnOpenedScan_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<QByteArray>("settings"); // beside the mesh; none when null
    QTest::addColumn<QString>("unit");        // as the Information box shows it
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("noted"); // the status bar says the unit was guessed

    QTest::newRow("millimetres") << 1.0f << QByteArray() << "millimetres"
                                 << "20 mm" << false;
    QTest::newRow("less than 5 across: metres") << 0.001f << QByteArray() << "metres"
                                                << "20 mm" << true;
    QTest::newRow("stated in the settings")
        << 0.001f << QByteArray("<settings><misc lengthUnit=\"mm\"/></settings>") << "millimetres"
        << "0.02 mm" << false;
    QTest::newRow("settings of the older form: guessed")
        << 0.001f << QByteArray("<settings><view camDistanceToOrigin=\"0.2\"/></settings>")
        << "metres"
        << "20 mm" << true;
    QTest::newRow("unknown") << 0.001f
                             << QByteArray("<settings><misc lengthUnit=\"unknown\"/></settings>")
                             << "unknown"
                             << "0.02 units" << false;
}

// An opened scan gets the unit its settings state, else metres when it is less than 5 units
// across, said in the status bar; the Information box shows it and converts its lengths. A unit
// chosen there is work to save, and comes back with the settings.
void TestMainWindowFiles::unitOfAnOpenedScan()
{
    QFETCH(float, scale);
    QFETCH(QByteArray, settings);
    QFETCH(QString, unit);
    QFETCH(QString, height);
    QFETCH(bool, noted);
    const QString mesh = writeMesh(QStringLiteral("tablet.ply"), scaled(tetrahedron, scale));
    if (!settings.isNull())
        writeFile(dir->filePath(QStringLiteral("tablet.xml")), settings);
    MainWindow &window = makeWindow();
    open(window, mesh);
    auto *unitBox = child<QComboBox>(window, "comboBox_unit");
    QCOMPARE(unitBox->currentText(), unit);
    QCOMPARE(child<QLabel>(window, "label_infoHeight_2")->text(), height);
    QCOMPARE(window.statusBar()->currentMessage().contains(QLatin1String("metres")), noted);
    QCOMPARE(dialogs->asked.size(), 1); // only the file dialog

    unitBox->setCurrentText(QStringLiteral("centimetres"));
    QCOMPARE(child<QLabel>(window, "label_infoHeight_2")->text(),
             QString::number(200 * double(scale)) + QStringLiteral(" mm"));
    dialogs->answers << int(QMessageBox::Save);
    if (!settings.isNull())
        dialogs->answers << int(QMessageBox::Yes); // overwrite what was read
    open(window, mesh);
    QCOMPARE(dialogs->asked[1].title, QStringLiteral("Save changes?"));
    QCOMPARE(unitBox->currentText(), QStringLiteral("centimetres"));
    QCOMPARE(window.statusBar()->currentMessage(), QString());
}

void TestMainWindowFiles::meshOnTheCommandLine_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("settings") << QByteArray("<settings><view camDistanceToOrigin=\"80\"/>"
                                            "<domPointClouds><domPointCloud text=\"a\"/>"
                                            "</domPointClouds></settings>")
                              << QStringList();
    QTest::newRow("settings not well-formed")
        << QByteArray("<settings>") << QStringList{QStringLiteral("Unable to read XML-file!")};
}

// `orvanex MESH` opens the mesh as Open does; an error box waits until the window runs.
void TestMainWindowFiles::meshOnTheCommandLine()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, boxes);
    const QString mesh = writeMesh(QStringLiteral("bust.ply"), tetrahedron);
    writeFile(dir->filePath(QStringLiteral("bust.xml")), settings);
    MainWindow window(windowMesh, mesh);
    auto *scripted = new ScriptedDialogs;
    window.dialogs.reset(scripted);
    QVERIFY(window.xmlSettingsRead);
    QCOMPARE(window.glWidget->artefactMatrix, centringMatrix(windowMesh));
    QCOMPARE(windowMesh.pointClouds.size(), boxes.isEmpty() ? 2 : 1);
    QCOMPARE(window.glWidget->camDistanceToOrigin, boxes.isEmpty() ? 80.0 : 150.0);
    QCoreApplication::processEvents();
    QStringList shown;
    for (const AskedDialog &asked : std::as_const(scripted->asked))
        shown << asked.text;
    QCOMPARE(shown, boxes);
    // What was opened counts as saved.
    child<QAction>(window, "actionClose")->trigger();
    QCOMPARE(scripted->asked.size(), boxes.size());
}

void TestMainWindowFiles::saveQuestion_data()
{
    QTest::addColumn<bool>("settingsBeside"); // when the mesh was opened
    QTest::addColumn<QVariant>("answer");     // null: the box closed without an answer
    QTest::addColumn<bool>("written");
    QTest::newRow("no settings were read: no question") << false << QVariant() << true;
    QTest::newRow("settings were read, Yes") << true << QVariant(int(QMessageBox::Yes)) << true;
    QTest::newRow("settings were read, No") << true << QVariant(int(QMessageBox::No)) << false;
    QTest::newRow("settings were read, box closed") << true << QVariant() << false;
}

void TestMainWindowFiles::saveQuestion()
{
    QFETCH(bool, settingsBeside);
    QFETCH(QVariant, answer);
    QFETCH(bool, written);
    const QString mesh = writeMesh(QStringLiteral("bust.ply"), tetrahedron);
    const QString settingsFile = dir->filePath(QStringLiteral("bust.xml"));
    const QByteArray old = "<settings><misc lighting=\"1\"/>\n</settings>\n";
    if (settingsBeside)
        writeFile(settingsFile, old);
    MainWindow &window = makeWindow();
    open(window, mesh);
    annotate(windowMesh, QStringLiteral("new"));
    dialogs->asked.clear();
    if (settingsBeside)
        dialogs->answers << answer << answer;

    child<QAction>(window, "actionSave")->trigger();
    QCOMPARE(dialogs->asked.isEmpty(), !settingsBeside);
    if (settingsBeside) {
        const AskedDialog &asked = dialogs->asked.first();
        QCOMPARE(asked.kind, QStringLiteral("question"));
        QCOMPARE(asked.parent, &window);
        QCOMPARE(asked.title, QStringLiteral("Overwrite settings?"));
        QCOMPARE(asked.text,
                 QStringLiteral("While opening the current file additional informations "
                                "stored in XML concerning rotation and light settings "
                                "have been read. Do you want to overwrite them now with "
                                "the current values?"));
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    }
    const QByteArray text = readFile(settingsFile);
    QCOMPARE(text, written ? settingsShown(window, windowMesh) : old);
    // Saved settings are no unsaved work; refused ones are. A second Save writes the same again,
    // asking again when settings had been read.
    dialogs->asked.clear();
    child<QAction>(window, "actionSave")->trigger();
    QCOMPARE(readFile(settingsFile), text);
    QCOMPARE(dialogs->asked.size(), settingsBeside ? 1 : 0);
}

void TestMainWindowFiles::failedSaveKeepsOldFile()
{
    MainWindow &window = makeWindow();
    open(window, writeMesh(QStringLiteral("bust.ply"), tetrahedron));
    // A folder where the settings file belongs cannot be replaced, by root neither.
    QVERIFY(QDir().mkpath(QStringLiteral("bust.xml/inside")));
    annotate(windowMesh, QStringLiteral("new"));
    child<QAction>(window, "actionSave")->trigger();
    QCOMPARE(dialogs->asked.size(), 2);
    const AskedDialog &asked = dialogs->asked.last();
    QCOMPARE(asked.kind, QStringLiteral("information"));
    QCOMPARE(asked.title, QStringLiteral("Error"));
    QCOMPARE(asked.text, QStringLiteral("Unable to save file!"));
    QVERIFY(QFileInfo(QStringLiteral("bust.xml/inside")).isDir());
    // The work is still unsaved.
    child<QAction>(window, "actionClose")->trigger();
    QCOMPARE(dialogs->asked.last().title, QStringLiteral("Save changes?"));
}

void TestMainWindowFiles::unsavedWork_data()
{
    QTest::addColumn<QString>("way");          // Open, Quit, Escape, close button
    QTest::addColumn<QString>("change");       // what the user did since opening
    QTest::addColumn<QVariantList>("answers"); // to "Save changes?" and what follows
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saved");

    for (const char *way : {"Open", "Quit", "Escape", "close button"}) {
        const auto row = [way](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", way, name) << QString::fromLatin1(way);
        };
        row("nothing changed") << "nothing" << QVariantList() << true << false;
        row("a point picked") << "picked" << QVariantList() << true << false;
        row("annotation, Save") << "annotation" << QVariantList{int(QMessageBox::Save)} << true
                                << true;
        row("camera, Discard") << "camera" << QVariantList{int(QMessageBox::Discard)} << true
                               << false;
        row("light, Cancel") << "light" << QVariantList{int(QMessageBox::Cancel)} << false << false;
        row("annotation, box closed") << "annotation" << QVariantList() << false << false;
    }
    QTest::newRow("Quit, settings read, Save, overwrite refused")
        << "Quit"
        << "settings read" << QVariantList{int(QMessageBox::Save), int(QMessageBox::No)} << false
        << false;
    QTest::newRow("Quit, settings read, Save, overwrite")
        << "Quit"
        << "settings read" << QVariantList{int(QMessageBox::Save), int(QMessageBox::Yes)} << true
        << true;
}

void TestMainWindowFiles::unsavedWork()
{
    QFETCH(QString, way);
    QFETCH(QString, change);
    QFETCH(QVariantList, answers);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);

    const QString settingsFile = dir->filePath(QStringLiteral("bust.xml"));
    const QByteArray old = "<settings><view camDistanceToOrigin=\"150\"/></settings>";
    if (change == QLatin1String("settings read"))
        writeFile(settingsFile, old);
    MainWindow &window = makeWindow();
    showSmall(window);
    open(window, writeMesh(QStringLiteral("bust.ply"), tetrahedron));
    window.glWidget->updateGL(); // a frame, which places the lights
    if (change == QLatin1String("picked"))
        windowMesh.pointClouds.last().points << QVector3D(1, 1, 1);
    else if (change == QLatin1String("annotation") || change == QLatin1String("settings read"))
        annotate(windowMesh, QStringLiteral("new"));
    else if (change == QLatin1String("camera"))
        window.glWidget->setCamHorizontalRotation(10, true);
    else if (change == QLatin1String("light"))
        window.glWidget->lights[2].isOn = true;
    const QByteArray changed = settingsShown(window, windowMesh);
    dialogs->asked.clear();
    dialogs->answers = answers;

    if (way == QLatin1String("Open")) {
        child<QAction>(window, "actionOpen")->trigger();
    } else if (way == QLatin1String("Quit")) {
        child<QAction>(window, "actionClose")->trigger();
    } else if (way == QLatin1String("Escape")) {
        QTest::keyClick(&window, Qt::Key_Escape);
    } else {
        window.windowHandle()->close();
    }

    const bool asked = change != QLatin1String("nothing") && change != QLatin1String("picked");
    QStringList questions;
    for (const AskedDialog &question : std::as_const(dialogs->asked))
        questions << question.title;
    QStringList expected;
    if (asked)
        expected << QStringLiteral("Save changes?");
    if (asked && answers.value(0) == int(QMessageBox::Save) &&
        change == QLatin1String("settings read"))
        expected << QStringLiteral("Overwrite settings?");
    if (way == QLatin1String("Open") && goesOn)
        expected << QStringLiteral("Open file");
    QCOMPARE(questions, expected);
    if (asked) {
        const AskedDialog &question = dialogs->asked.first();
        QCOMPARE(question.parent, &window);
        QCOMPARE(question.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    }
    if (way != QLatin1String("Open"))
        QCOMPARE(window.isVisible(), !goesOn);
    const QByteArray file = readFile(settingsFile);
    QCOMPARE(file, saved ? changed : change == QLatin1String("settings read") ? old : QByteArray());
}

void TestMainWindowFiles::slowReadShowsProgressAndCancels_data()
{
    QTest::addColumn<bool>("sizeKnown");
    QTest::addColumn<int>("maximum"); // of the progress bar: 0 is a busy indicator
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("size known, Cancel") << true << 1000 << 400 << "Cancel";
    QTest::newRow("size unknown, Escape") << false << 0 << 0 << "Escape";
    QTest::newRow("window closed") << true << 1000 << 400 << "close";
}

// While a large mesh is read the window repaints; the progress shows after a moment, and a
// cancelled read leaves everything as it was and ends its thread.
void TestMainWindowFiles::slowReadShowsProgressAndCancels()
{
    QFETCH(bool, sizeKnown);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, cancel);

    MainWindow &window = makeWindow();
    showSmall(window);
    open(window, writeMesh(QStringLiteral("small.ply"), triangle));
    const QString basePath = window.basePath;
    std::atomic<bool> stopped = false;
    window.meshLoader->setReader(StalledReader{&stopped, sizeKnown});
    dialogs->answers << dir->filePath(QStringLiteral("large.ply"));
    child<QAction>(window, "actionOpen")->trigger();
    QVERIFY(window.meshLoader->isLoading());

    QSignalSpy frames(window.glWidget, &QOpenGLWidget::frameSwapped);
    window.glWidget->update();
    QVERIFY(frames.wait());

    QProgressDialog *progress = nullptr;
    QTRY_VERIFY((progress = window.findChild<LoadProgressDialog *>()) && progress->isVisible());
    QVERIFY(progress->isModal());
    QCOMPARE(progress->labelText(), QStringLiteral("Reading large.ply"));
    QTRY_COMPARE(progress->maximum(), maximum);
    QTRY_COMPARE(progress->value(), value);

    if (cancel == QLatin1String("Escape"))
        QTest::keyClick(progress, Qt::Key_Escape);
    else if (cancel == QLatin1String("Cancel"))
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    else
        QVERIFY(window.close());
    QVERIFY(!window.meshLoader->isLoading());
    QTRY_VERIFY(!window.findChild<LoadProgressDialog *>());
    QTRY_COMPARE(window.meshLoader->threadCount(), 0);
    QVERIFY(stopped);
    QCOMPARE(windowMesh.triangleCount(), 1);
    QCOMPARE(window.basePath, basePath);
    QCOMPARE(dialogs->asked.size(), 2); // the two file dialogs
}

QTEST_MAIN(TestMainWindowFiles)
#include "tst_mainwindowfiles.moc"
