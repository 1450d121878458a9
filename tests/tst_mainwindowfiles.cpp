// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu through the window: Open with its settings file, Save, the question about unsaved
// work on every way out, and the progress of a slow read.
#include "app/loadprogressdialog.h"
#include "app/mainwindow.h"
#include "app/settingsbinding.h"
#include "files/meshfile.h"
#include "files/meshloader.h"
#include "files/settingscodec.h"
#include "files/settingsfile.h"
#include "generators/meshwriter.h"
#include "generators/tablet.h"
#include "mesh/mesh.h"
#include "meshfixtures.h"
#include "scene/viewfit.h"
#include "scripteddialogs.h"
#include "stalledreader.h"
#include "testdata.h"
#include "view/glwidget.h"
#include "windowchild.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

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

// What Save writes for the mesh `meshFile`.
QByteArray settingsShown(const MainWindow &window, const Mesh &mesh,
                         const QString &meshFile = QStringLiteral("bust.ply"))
{
    Settings settings = currentSettings(*window.glWidget, mesh);
    settings.meshFile = meshFile;
    return settingsToXml(settings);
}

// Settings with `notes` stored annotations and the camera at `distance`, saved for `meshFile`.
QByteArray storedSettings(int notes, double distance, const QString &meshFile = QString())
{
    Settings settings;
    settings.meshFile = meshFile;
    settings.camDistanceToOrigin = distance;
    for (int i = 0; i < notes; ++i) {
        PointCloud note;
        note.text = QStringLiteral("note %1").arg(i);
        note.color = Qt::red;
        note.points = {{1, 2, 3}};
        settings.pointClouds << note;
    }
    return settingsToXml(settings);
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
    void shortcuts_data();
    void shortcuts();
    void droppedFile_data();
    void droppedFile();
    void readerWarningsShowInTheStatusBar();
    void openFramesALostArtefact_data();
    void openFramesALostArtefact();
    void realScanInMetres();
    void unitOfAnOpenedScan_data();
    void unitOfAnOpenedScan();
    void meshOnTheCommandLine_data();
    void meshOnTheCommandLine();
    void pointCloudOpens();
    void texturedScanOpensInItsTexture_data();
    void texturedScanOpensInItsTexture();
    void joinStlCornersThroughTheMenu();

    void saveQuestion_data();
    void saveQuestion();
    void failedSaveKeepsOldFile();
    void unsavedWork_data();
    void unsavedWork();

    void slowReadShowsProgressAndCancels_data();
    void slowReadShowsProgressAndCancels();
    void failedReadLeavesNoProgressOverTheErrorBox();
    void progressStaysUntilTheNewMeshShows_data();
    void progressStaysUntilTheNewMeshShows();

    void startUpMeshOpensWithItsSettings();
    void saveAsksBeforeReplacingSettingsItDidNotRead_data();
    void saveAsksBeforeReplacingSettingsItDidNotRead();
    void settingsOfAnotherMesh_data();
    void settingsOfAnotherMesh();
    void openShowsTheEnhancementTheViewShows();
    void openRefreshesTheViewAndTheInformation();

private:
    // A window that asks its questions of `dialogs`.
    MainWindow &makeWindow();
    // The window on screen, small, so that its frames cost little.
    void showSmall(MainWindow &window);
    // Chooses the file in the Open dialog after the answers given so far, answers the questions
    // after it with `later`, and waits until the read has ended.
    void open(MainWindow &window, const QString &fileName, const QVariantList &later = {});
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
    QSettings().clear(); // what earlier tests left: the recent files, the folder of Open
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

void TestMainWindowFiles::open(MainWindow &window, const QString &fileName,
                               const QVariantList &later)
{
    QSignalSpy finished(window.meshLoader.get(), &MeshLoader::finished);
    dialogs->answers << fileName;
    dialogs->answers.append(later);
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
    dialogs->answers << int(QMessageBox::Discard); // the picked point, which is never saved
    open(window, mesh);
    QCOMPARE(dialogs->asked.size(), 3); // and the two file dialogs: nothing else was asked
    QCOMPARE(dialogs->asked[1].title, QStringLiteral("Save changes?"));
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
        << "bust.ply" << QByteArray("folder") << "Unable to open XML-file!\n%3: not a regular file"
        << true << true << 150.0;
    QTest::newRow("settings not well-formed")
        << "bust.ply" << QByteArray("<settings><view camDistanceToOrigin=\"80\">")
        << "Unable to read XML-file!\n%3: line 1, column 42: no element found" << true << true
        << 150.0;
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
                 << QString::number(window.glWidget->artefactMatrix == centringMatrix(windowMesh));
    };
    // A Discard answer lets the stored annotation go.
    dialogs->answers << int(QMessageBox::Discard);
    open(window, chosen.isEmpty() ? QString() : dir->filePath(chosen));

    const QString filePath = dir->filePath(chosen);
    QString boxText = message;
    if (message.contains(QLatin1String("%1")))
        boxText =
            message.arg(filePath, readMeshFile(dir->filePath(QStringLiteral("broken.ply"))).error);
    else if (message.contains(QLatin1String("%3")))
        boxText = message.arg(dir->filePath(QStringLiteral("bust.xml")));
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
        QCOMPARE(asked.filter, QStringLiteral("*.ply *.stl *.obj *.gltf *.glb"));
    }
    QCOMPARE(dialogs->asked[0].initial.toString(), QStringLiteral("."));
    QCOMPARE(dialogs->asked[1].initial.toString(), QStringLiteral("."));
    QCOMPARE(dialogs->asked[2].initial.toString(), dir->filePath(QStringLiteral("finds")));

    // The next run starts there too.
    MainWindow &next = makeWindow();
    open(next, QString());
    QCOMPARE(dialogs->asked[0].initial.toString(), dir->filePath(QStringLiteral("finds")));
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

void TestMainWindowFiles::shortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("effect");
    QTest::newRow("Open") << QKeySequence(Qt::CTRL | Qt::Key_O) << "getOpenFileName";
    QTest::newRow("Save") << QKeySequence(Qt::CTRL | Qt::Key_S) << "saved";
    QTest::newRow("Screenshot") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)
                                << "getSaveFileName";
    QTest::newRow("Quit") << QKeySequence(Qt::CTRL | Qt::Key_Q) << "closed";
}

// The File and Tools commands from the keyboard, as a user presses the keys in the window.
void TestMainWindowFiles::shortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, effect);

    MainWindow &window = makeWindow();
    showSmall(window);
    QApplication::setActiveWindow(&window);
    QVERIFY(window.isActiveWindow());
    QTest::keySequence(&window, keys);

    QString seen;
    if (!window.isVisible())
        seen = QStringLiteral("closed");
    else if (QFileInfo::exists(settingsFileName(window.basePath)))
        seen = QStringLiteral("saved");
    else if (!dialogs->asked.isEmpty())
        seen = dialogs->asked.first().kind;
    QCOMPARE(seen, effect);
    QCOMPARE(dialogs->asked.size(), effect.startsWith(QLatin1String("get")) ? 1 : 0);
}

void TestMainWindowFiles::droppedFile_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("opens");
    QTest::newRow("PLY") << QStringList{"bust.ply"} << true;
    QTest::newRow("STL in capitals") << QStringList{"BUST.STL"} << true;
    QTest::newRow("not a mesh") << QStringList{"bust.txt"} << false;
    QTest::newRow("two meshes") << QStringList{"bust.ply", "BUST.STL"} << false;
    QTest::newRow("gone") << QStringList{"gone.ply"} << false;
}

// A mesh file dropped on the window opens as Open opens it, after the question about unsaved
// work; anything else is refused when the drag enters.
void TestMainWindowFiles::droppedFile()
{
    QFETCH(QStringList, names);
    QFETCH(bool, opens);

    writeMesh(QStringLiteral("bust.ply"), tetrahedron);
    writeMesh(QStringLiteral("BUST.STL"), tetrahedron, MeshFileFormat::StlBinary);
    writeFile(dir->filePath(QStringLiteral("bust.txt")), "ply\n");
    MainWindow &window = makeWindow();
    QVERIFY(window.acceptDrops()); // else a real drag never reaches the window
    open(window, writeMesh(QStringLiteral("old/old.ply"), triangle));
    annotate(windowMesh, QStringLiteral("unsaved"));
    dialogs->asked.clear();
    dialogs->answers = {int(QMessageBox::Discard)};

    QMimeData data;
    QList<QUrl> urls;
    for (const QString &name : std::as_const(names))
        urls << QUrl::fromLocalFile(dir->filePath(name));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QCOMPARE(enter.isAccepted(), opens);
    QSignalSpy finished(window.meshLoader.get(), &MeshLoader::finished);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QCOMPARE(drop.isAccepted(), opens);
    if (!opens) {
        QCoreApplication::processEvents();
        QVERIFY(dialogs->asked.isEmpty());
        QCOMPARE(windowMesh.triangleCount(), 1);
        return;
    }
    QVERIFY(finished.wait());
    QCOMPARE(dialogs->asked.size(), 1);
    QCOMPARE(dialogs->asked.first().title, QStringLiteral("Save changes?"));
    QCOMPARE(windowMesh.triangleCount(), 4);
    QCOMPARE(window.basePath, basePathOf(dir->filePath(names.first())));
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
    const double coverage = sphereCoverage(
        enclosingRadius(windowMesh.center, windowMesh.boundingRadius, view.artefactMatrix),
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
    const double coverage = sphereCoverage(
        enclosingRadius(windowMesh.center, windowMesh.boundingRadius, view.artefactMatrix),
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
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("settings") << QByteArray("<settings><view camDistanceToOrigin=\"80\"/>"
                                            "<domPointClouds><domPointCloud text=\"a\"/>"
                                            "</domPointClouds></settings>")
                              << true << QStringList();
    QTest::newRow("settings not well-formed")
        << QByteArray("<settings>") << true
        << QStringList{QStringLiteral("Unable to read XML-file!\n%1/bust.xml: line 1, column 11: "
                                      "no element found")};
    QTest::newRow("mesh cannot be read")
        << QByteArray() << false
        << QStringList{QStringLiteral("Unable to read %1/bust.ply:\nMalformed 'element' line in "
                                      "header line 3")};
}

// `orvanex MESH` shows the window at once and opens the mesh as Open does, behind its progress
// dialog; boxes come once the window runs.
void TestMainWindowFiles::meshOnTheCommandLine()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, readable);
    QFETCH(QStringList, boxes);
    const QString mesh = writeMesh(QStringLiteral("bust.ply"), tetrahedron);
    if (!readable)
        writeFile(mesh, "ply\nformat ascii 1.0\nelement");
    if (!settings.isEmpty())
        writeFile(dir->filePath(QStringLiteral("bust.xml")), settings);
    MainWindow window(windowMesh, mesh);
    auto *scripted = new ScriptedDialogs;
    window.dialogs.reset(scripted);
    QVERIFY(windowMesh.vertices.isEmpty());
    QSignalSpy read(window.meshLoader.get(), &MeshLoader::finished);
    QVERIFY(read.wait());
    QCOMPARE(window.xmlSettingsRead, readable);
    if (readable) {
        QCOMPARE(window.glWidget->artefactMatrix, centringMatrix(windowMesh));
        QCOMPARE(windowMesh.pointClouds.size(), boxes.isEmpty() ? 2 : 1);
        QCOMPARE(window.glWidget->camDistanceToOrigin, boxes.isEmpty() ? 80.0 : 150.0);
    }
    QStringList shown;
    for (const AskedDialog &asked : std::as_const(scripted->asked))
        shown << asked.text;
    for (QString &box : boxes)
        box = box.arg(QDir::toNativeSeparators(dir->path()));
    QCOMPARE(shown, boxes);
    // What was opened counts as saved.
    child<QAction>(window, "actionClose")->trigger();
    QCOMPARE(scripted->asked.size(), boxes.size());
}

// A PLY of points without faces: the Information box counts its points and the status bar says
// why the Visual Enhancements are off; a mesh opened next counts its triangles again.
void TestMainWindowFiles::pointCloudOpens()
{
    MeshGeometry cloud;
    cloud.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 20, 0}};
    MainWindow &window = makeWindow();
    open(window, writeMesh(QStringLiteral("statue.ply"), cloud));
    QVERIFY(windowMesh.isPointCloud());
    QCOMPARE(child<QLabel>(window, "label_infoTriangle")->text(), QStringLiteral("Points:"));
    QCOMPARE(child<QLabel>(window, "label_infoTriangle_2")->text(), QStringLiteral("3"));
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("A point cloud: the Visual Enhancements need a surface."));
    QVERIFY(!child<QComboBox>(window, "comboBox_enhance")->isEnabled());

    open(window, writeMesh(QStringLiteral("bust.ply"), tetrahedron));
    QCOMPARE(child<QLabel>(window, "label_infoTriangle")->text(), QStringLiteral("Triangles:"));
    QCOMPARE(child<QLabel>(window, "label_infoTriangle_2")->text(), QStringLiteral("4"));
    QCOMPARE(window.statusBar()->currentMessage(), QString());
    QVERIFY(child<QComboBox>(window, "comboBox_enhance")->isEnabled());
}

void TestMainWindowFiles::texturedScanOpensInItsTexture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<MeshFileFormat>("format");
    QTest::newRow("OBJ, texture beside") << "tile.obj" << MeshFileFormat::Obj;
    QTest::newRow("GLB, texture inside") << "tile.glb" << MeshFileFormat::Glb;
}

// A textured scan shows its texture at once; a saved choice against it holds at the next Open,
// and an untextured scan opens in the artefact colour as before.
void TestMainWindowFiles::texturedScanOpensInItsTexture()
{
    QFETCH(QString, name);
    QFETCH(MeshFileFormat, format);
    QImage texture(4, 4, QImage::Format_RGB32);
    texture.fill(Qt::darkGreen);
    const QString scan = writeMesh(name, texturedTile(10, texture), format);
    MainWindow &window = makeWindow();
    auto *vertexColors = child<QCheckBox>(window, "checkBox_vertexColors");

    open(window, scan);
    QVERIFY(vertexColors->isChecked());
    QVERIFY(window.glWidget->vertexColors);
    QVERIFY(!window.isWindowModified());

    vertexColors->setChecked(false);
    child<QAction>(window, "actionSave")->trigger();
    open(window, writeMesh(QStringLiteral("bust.ply"), tetrahedron));
    QVERIFY(!vertexColors->isChecked());
    open(window, scan);
    QVERIFY(!vertexColors->isChecked());
}

// Off at first; checked, it joins the corners of the STL files opened from then on, and the next
// window starts with it checked. The triangles, and the point a click picks, stay the same.
void TestMainWindowFiles::joinStlCornersThroughTheMenu()
{
    const QString stl =
        writeMesh(QStringLiteral("bust.stl"), tetrahedron, MeshFileFormat::StlBinary);
    MainWindow &window = makeWindow();
    QAction *join = child<QAction>(window, "actionJoinStlCorners");
    QVERIFY(child<QMenu>(window, "menuEinstellungen")->actions().contains(join));
    QVERIFY(join->isCheckable());
    QVERIFY(!join->isChecked());
    showSmall(window);

    const auto corners = [this] {
        QList<QVector3D> positions;
        for (const int index : std::as_const(windowMesh.indices))
            positions << windowMesh.vertices[index];
        return positions;
    };
    const QPoint middle(window.glWidget->width() / 2, window.glWidget->height() / 2);
    QVector3D apartPick, joinedPick;
    open(window, stl);
    QCOMPARE(windowMesh.vertices.size(), 12);
    const QList<QVector3D> apart = corners();
    window.glWidget->grabFramebuffer(); // a frame sets the matrices that picking uses
    QVERIFY(window.glWidget->pickSurfacePoint(middle.x(), middle.y(), &apartPick));
    const QMatrix4x4 placement = window.glWidget->artefactMatrix;

    join->trigger();
    open(window, stl);
    QCOMPARE(windowMesh.vertices.size(), 4);
    QCOMPARE(corners(), apart);
    // Joining may move the centre, the mean of the vertices: placed alike, they show alike.
    window.glWidget->artefactMatrix = placement;
    window.glWidget->grabFramebuffer();
    QVERIFY(window.glWidget->pickSurfacePoint(middle.x(), middle.y(), &joinedPick));
    QCOMPARE(joinedPick, apartPick);

    // A PLY file keeps its vertices as they are.
    MeshGeometry separate;
    separate.vertices = {{0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {0, 0, 0}, {0, 5, 0}, {-5, 0, 0}};
    separate.indices = {0, 1, 2, 3, 4, 5};
    open(window, writeMesh(QStringLiteral("separate.ply"), separate));
    QCOMPARE(windowMesh.vertices.size(), 6);

    testedWindow.reset();
    QVERIFY(child<QAction>(makeWindow(), "actionJoinStlCorners")->isChecked());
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
    // It says why, as the system does.
    QCOMPARE(asked.text, QStringLiteral("Unable to save file!\n%1: %2")
                             .arg(dir->filePath(QStringLiteral("bust.xml")),
                                  writeSettingsFile(QStringLiteral("bust.xml"), "x")));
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
        // Picked points are never saved: the question names them, and offers no Save.
        row("a point picked, Discard")
            << "picked" << QVariantList{int(QMessageBox::Discard)} << true << false;
        row("a point picked, box closed") << "picked" << QVariantList() << false << false;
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

    const bool asked = change != QLatin1String("nothing");
    const bool picked = change == QLatin1String("picked");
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
        QCOMPARE(question.buttons,
                 picked ? QMessageBox::Discard | QMessageBox::Cancel
                        : QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(question.text.contains(QLatin1String("The point picked")), picked);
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

    if (cancel == QLatin1String("Escape")) {
        // As a user presses it: in the dialog in front.
        progress->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(progress));
        QTest::keyClick(progress, Qt::Key_Escape);
    } else if (cancel == QLatin1String("Cancel")) {
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    } else {
        QVERIFY(window.close());
    }
    QTRY_VERIFY(!window.meshLoader->isLoading());
    QTRY_VERIFY(!window.findChild<LoadProgressDialog *>());
    QTRY_COMPARE(window.meshLoader->threadCount(), 0);
    QVERIFY(stopped);
    QCOMPARE(windowMesh.triangleCount(), 1);
    QCOMPARE(window.basePath, basePath);
    QCOMPARE(dialogs->asked.size(), 2); // the two file dialogs
}

// A read that fails at once: the progress dialog's own timer, due after its minimum duration,
// must not bring it back over the error box while the box waits for the user.
void TestMainWindowFiles::failedReadLeavesNoProgressOverTheErrorBox()
{
    const QString broken = dir->filePath(QStringLiteral("broken.ply"));
    writeFile(broken, "ply\nformat binary_little_endian 1.0\nelement vertex 1000\n"
                      "property float x\nend_header\n");
    MainWindow &window = makeWindow();
    showSmall(window);
    bool progressOverTheBox = false;
    dialogs->onInformation = [&] {
        // The box's own event loop, as long as a user takes to read it.
        QEventLoop box;
        QTimer::singleShot(800, &box, &QEventLoop::quit);
        box.exec();
        for (const QProgressDialog *progress : window.findChildren<QProgressDialog *>())
            progressOverTheBox = progressOverTheBox || progress->isVisible();
    };
    open(window, broken);
    QCOMPARE(dialogs->asked.last().kind, QStringLiteral("information"));
    QVERIFY(!progressOverTheBox);
}

void TestMainWindowFiles::progressStaysUntilTheNewMeshShows_data()
{
    QTest::addColumn<bool>("inTurns");
    QTest::newRow("drawn at once") << false;
    QTest::newRow("built up over several turns") << true;
}

// The progress of a read stays, busy, until the new mesh is drawn whole, so that the old mesh is
// never on screen as if it were the new one, nor an empty view without a word; then it goes.
void TestMainWindowFiles::progressStaysUntilTheNewMeshShows()
{
    QFETCH(bool, inTurns);
    MainWindow &window = makeWindow();
    showSmall(window);
    open(window, writeMesh(QStringLiteral("small.ply"), triangle));
    if (inTurns) {
        // The tetrahedron counts as large and is drawn a triangle a turn.
        window.glWidget->setStandInBudget(1);
        window.glWidget->sliceTriangles = 1;
        window.glWidget->progressiveFrame.turnSeconds = 0;
    }
    std::atomic<bool> release = false;
    window.meshLoader->setReader([&release](const QString &fileName, ReadProgress *progress) {
        progress->setTotal(100);
        progress->advance(40);
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return readMeshFile(fileName);
    });
    dialogs->answers << writeMesh(QStringLiteral("large.ply"), tetrahedron);
    child<QAction>(window, "actionOpen")->trigger();
    QProgressDialog *progress = nullptr;
    QTRY_VERIFY((progress = window.findChild<LoadProgressDialog *>()) && progress->isVisible());

    // Whether the progress showed at each frame of the new mesh that did not show it whole.
    QList<bool> progressAtPartFrames;
    connect(window.glWidget, &QOpenGLWidget::aboutToCompose, this, [&] {
        if (windowMesh.triangleCount() == 4 && window.glWidget->lastFrameTriangles() < 4)
            progressAtPartFrames << (window.findChild<LoadProgressDialog *>() &&
                                     window.findChild<LoadProgressDialog *>()->isVisible());
    });
    // And when the new mesh first shows whole.
    std::optional<bool> progressWhenWhole;
    connect(window.glWidget, &GLWidget::fullMeshShown, this, [&] {
        if (windowMesh.triangleCount() == 4 && !progressWhenWhole)
            progressWhenWhole = window.findChild<LoadProgressDialog *>() &&
                                window.findChild<LoadProgressDialog *>()->isVisible();
    });
    release = true;
    QTRY_VERIFY(!window.meshLoader->isLoading());
    QTRY_VERIFY(!window.findChild<LoadProgressDialog *>());
    QCOMPARE(progressWhenWhole, std::optional<bool>(true));
    QCOMPARE(progressAtPartFrames, QList<bool>(progressAtPartFrames.size(), true));
    QCOMPARE(!progressAtPartFrames.isEmpty(), inTurns);
    QCOMPARE(windowMesh.triangleCount(), 4);
}

// Started without a name in a folder holding the start-up mesh and its settings, the program
// shows them; a Save on the way out keeps what the file held.
void TestMainWindowFiles::startUpMeshOpensWithItsSettings()
{
    writeMesh(QStringLiteral("input_klein.ply"), tetrahedron);
    writeFile(QStringLiteral("input_klein.xml"), storedSettings(3, 80));
    MainWindow window(windowMesh);
    auto *scripted = new ScriptedDialogs;
    window.dialogs.reset(scripted);
    QCOMPARE(window.basePath, QStringLiteral("input_klein"));
    QVERIFY(window.xmlSettingsRead);
    QCOMPARE(windowMesh.pointClouds.size(), 4);
    QCOMPARE(window.glWidget->camDistanceToOrigin, 80.0);
    QCOMPARE(window.glWidget->artefactMatrix, centringMatrix(windowMesh));

    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.glWidget, &wheel);
    scripted->answers << int(QMessageBox::Save) << int(QMessageBox::Yes);
    child<QAction>(window, "actionClose")->trigger();
    QCOMPARE(scripted->asked.size(), 2);
    QCOMPARE(scripted->asked[1].title, QStringLiteral("Overwrite settings?"));
    const std::optional<Settings> saved = settingsFromXml(readFile("input_klein.xml"));
    QVERIFY(saved);
    QCOMPARE(saved->pointClouds.size(), 3);
    QVERIFY(saved->camDistanceToOrigin != 80.0);
    QCOMPARE(saved->meshFile, QStringLiteral("input_klein.ply"));
}

void TestMainWindowFiles::saveAsksBeforeReplacingSettingsItDidNotRead_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("named"); // in the question beside the settings file
    QTest::addColumn<bool>("overwrite");
    for (const bool overwrite : {false, true}) {
        const char *answer = overwrite ? "Yes" : "No";
        QTest::addRow("start-up settings without their mesh, %s", answer) << "start-up"
                                                                          << "" << overwrite;
        QTest::addRow("settings written by another session after Open, %s", answer)
            << "written since"
            << "" << overwrite;
        QTest::addRow("settings changed by another session after Open, %s", answer)
            << "changed since"
            << "" << overwrite;
        QTest::addRow("settings of another mesh, %s", answer) << "another mesh"
                                                              << "bust.v1.ply" << overwrite;
    }
}

// Settings this session did not read, or no longer as it read them, and settings of another
// mesh are replaced only when the user agrees to a question that names the file.
void TestMainWindowFiles::saveAsksBeforeReplacingSettingsItDidNotRead()
{
    QFETCH(QString, situation);
    QFETCH(QString, named);
    QFETCH(bool, overwrite);

    const QString meshName = situation == "start-up"       ? QStringLiteral("input_klein.ply")
                             : situation == "another mesh" ? QStringLiteral("bust.v2.ply")
                                                           : QStringLiteral("bust.ply");
    const QString settingsFile =
        situation == "start-up" ? QStringLiteral("input_klein.xml") : QStringLiteral("bust.xml");
    const QByteArray theirs = storedSettings(3, 80, named);
    if (situation != "written since" && situation != "start-up")
        writeFile(dir->filePath(settingsFile), storedSettings(2, 70, named));
    if (situation == "start-up")
        writeFile(settingsFile, theirs); // no input_klein.ply beside it
    MainWindow &window = makeWindow();
    if (situation == "another mesh") // not to apply its settings
        open(window, writeMesh(meshName, tetrahedron), {int(QMessageBox::No)});
    else if (situation != "start-up")
        open(window, writeMesh(meshName, tetrahedron));
    if (situation == "written since" || situation == "changed since")
        writeFile(dir->filePath(settingsFile), theirs);
    const QByteArray before = readFile(dir->filePath(settingsFile));
    annotate(windowMesh, QStringLiteral("mine"));
    dialogs->asked.clear();
    dialogs->answers = {int(overwrite ? QMessageBox::Yes : QMessageBox::No)};

    child<QAction>(window, "actionSave")->trigger();
    QCOMPARE(dialogs->asked.size(), 1);
    const AskedDialog &asked = dialogs->asked.first();
    QCOMPARE(asked.title, QStringLiteral("Overwrite settings?"));
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY2(asked.text.contains(QDir::toNativeSeparators(dir->filePath(settingsFile))) ||
                 asked.text.contains(settingsFile),
             qPrintable(asked.text));
    QVERIFY2(asked.text.contains(named), qPrintable(asked.text));
    const QByteArray after = readFile(dir->filePath(settingsFile));
    QCOMPARE(after, overwrite ? settingsShown(window, windowMesh,
                                              situation == "start-up" ? QString() : meshName)
                              : before);
}

void TestMainWindowFiles::settingsOfAnotherMesh_data()
{
    QTest::addColumn<bool>("atStartUp"); // named on the command line, else opened
    QTest::addColumn<bool>("apply");
    QTest::newRow("Open, applied") << false << true;
    QTest::newRow("Open, refused") << false << false;
    QTest::newRow("command line, applied") << true << true;
    QTest::newRow("command line, refused") << true << false;
}

// scan.v1.ply and scan.v2.ply share scan.xml: the settings say which of them they were saved for,
// and another mesh gets them only when the user agrees.
void TestMainWindowFiles::settingsOfAnotherMesh()
{
    QFETCH(bool, atStartUp);
    QFETCH(bool, apply);
    writeMesh(QStringLiteral("scan.v1.ply"), tetrahedron);
    MainWindow &window = makeWindow();
    open(window, dir->filePath(QStringLiteral("scan.v1.ply")));
    annotate(windowMesh, QStringLiteral("on v1"));
    window.glWidget->camDistanceToOrigin = 80;
    child<QAction>(window, "actionSave")->trigger();
    QVERIFY(readFile(QStringLiteral("scan.xml")).startsWith("<settings mesh=\"scan.v1.ply\">"));

    const QString v2 = writeMesh(QStringLiteral("scan.v2.ply"), triangle);
    std::unique_ptr<MainWindow> started;
    MainWindow *shown = &window;
    ScriptedDialogs *asking = dialogs;
    if (atStartUp) {
        testedWindow.reset();
        started = std::make_unique<MainWindow>(windowMesh, v2);
        shown = started.get();
        asking = new ScriptedDialogs;
        shown->dialogs.reset(asking);
        asking->answers << int(apply ? QMessageBox::Yes : QMessageBox::No);
        // The read, and with it the question, waits for the window to run.
        QSignalSpy read(shown->meshLoader.get(), &MeshLoader::finished);
        QVERIFY(read.wait());
    } else {
        dialogs->asked.clear();
        open(window, v2, {int(apply ? QMessageBox::Yes : QMessageBox::No)});
        dialogs->asked.removeFirst(); // the file dialog
    }
    QCOMPARE(asking->asked.size(), 1);
    const AskedDialog &asked = asking->asked.first();
    QCOMPARE(asked.title, QStringLiteral("Settings of another mesh?"));
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY2(asked.text.contains(QLatin1String("scan.v1.ply")) &&
                 asked.text.contains(QLatin1String("scan.v2.ply")),
             qPrintable(asked.text));
    QCOMPARE(windowMesh.triangleCount(), 1);
    QCOMPARE(windowMesh.pointClouds.size(), apply ? 2 : 1);
    QCOMPARE(shown->glWidget->camDistanceToOrigin, apply ? 80.0 : 150.0);
    // What the window shows now counts as saved.
    asking->asked.clear();
    child<QAction>(*shown, "actionClose")->trigger();
    QCOMPARE(asking->asked.size(), 0);
}

// Open puts the enhancement panel back with the view: the mode it shows can be chosen again.
void TestMainWindowFiles::openShowsTheEnhancementTheViewShows()
{
    const QString mesh = writeMesh(QStringLiteral("bust.ply"), tetrahedron);
    MainWindow &window = makeWindow();
    open(window, mesh);
    auto *mode = child<QComboBox>(window, "comboBox_enhance");
    mode->setCurrentIndex(3);
    QCOMPARE(window.glWidget->enhancementMode, 3);
    QCOMPARE(child<QSlider>(window, "horizontalSlider_param1")->value(), 60);

    open(window, mesh);
    QCOMPARE(window.glWidget->enhancementMode, 0);
    QCOMPARE(mode->currentIndex(), 0);
    const QList<int> shown{child<QSlider>(window, "horizontalSlider_param1")->value(),
                           child<QSlider>(window, "horizontalSlider_param2")->value(),
                           child<QLineEdit>(window, "lineEdit_param1")->text().toInt(),
                           child<QLineEdit>(window, "lineEdit_param2")->text().toInt()};
    QCOMPARE(shown, (QList<int>{0, 0, 0, 0}));
    mode->setCurrentIndex(3);
    QCOMPARE(window.glWidget->enhancementMode, 3);
    QCOMPARE(child<QSlider>(window, "horizontalSlider_param1")->value(), 60);
}

// The second mesh opened is drawn and measured, not the first: Open refills the view's buffers
// and the information, both after a turn of the artefact.
void TestMainWindowFiles::openRefreshesTheViewAndTheInformation()
{
    // A rectangle across the middle of the view, then two small triangles far left and right.
    const MeshGeometry rectangle{
        {{-60, -30, 0}, {60, -30, 0}, {60, 30, 0}, {-60, 30, 0}}, {0, 1, 2, 0, 2, 3}, {}};
    const MeshGeometry apart{
        {{-60, -5, 0}, {-50, -5, 0}, {-55, 5, 0}, {50, -5, 0}, {60, -5, 0}, {55, 5, 0}},
        {0, 1, 2, 3, 4, 5},
        {}};
    MainWindow &window = makeWindow();
    showSmall(window);
    open(window, writeMesh(QStringLiteral("rectangle.ply"), rectangle));
    const auto centre = [&window] {
        window.glWidget->updateGL();
        const QImage frame = window.glWidget->grabFramebuffer();
        return qGray(frame.pixel(frame.width() / 2, frame.height() / 2));
    };
    QVERIFY(centre() > 60);
    child<QPushButton>(window, "pushButton_clock")->click(); // a quarter turn
    QCOMPARE(child<QLabel>(window, "label_infoWidth_2")->text(), QStringLiteral("60 mm"));

    open(window, writeMesh(QStringLiteral("apart.ply"), apart));
    QVERIFY(centre() < 10);
    QCOMPARE(child<QLabel>(window, "label_infoWidth_2")->text(), QStringLiteral("120 mm"));
    QCOMPARE(child<QLabel>(window, "label_infoHeight_2")->text(), QStringLiteral("10 mm"));
}

QTEST_MAIN(TestMainWindowFiles)
#include "tst_mainwindowfiles.moc"
