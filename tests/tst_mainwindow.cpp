// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about.h"
#include "app/mainwindow.h"
#include "files/meshfile.h"
#include "files/meshloader.h"
#include "mesh/mesh.h"
#include "points/pointsetlist.h"
#include "scripteddialogs.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"
#include "windowchild.h"

#include <QDataStream>
#include <QDialogButtonBox>
#include <QSpacerItem>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int unbounded = QWIDGETSIZE_MAX;

// Four triangles spanning 30 mm along x, 20 mm along y and 10 mm along z.
const QList<QVector3D> tetrahedronCorners = {{0, 0, 0}, {30, 0, 0}, {0, 20, 0}, {0, 0, 10}};
const QList<int> tetrahedronTriangles = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};

QByteArray asciiPly(const QList<QVector3D> &corners, const QList<int> &triangles)
{
    QByteArray ply = "ply\nformat ascii 1.0\n";
    ply += "element vertex " + QByteArray::number(corners.size()) + "\n";
    ply += "property float x\nproperty float y\nproperty float z\n";
    ply += "element face " + QByteArray::number(triangles.size() / 3) + "\n";
    ply += "property list uchar int vertex_indices\nend_header\n";
    for (const QVector3D &c : corners)
        ply += QByteArray::number(c.x()) + ' ' + QByteArray::number(c.y()) + ' ' +
               QByteArray::number(c.z()) + '\n';
    for (qsizetype i = 0; i < triangles.size(); i += 3)
        ply += "3 " + QByteArray::number(triangles[i]) + ' ' +
               QByteArray::number(triangles[i + 1]) + ' ' + QByteArray::number(triangles[i + 2]) +
               '\n';
    return ply;
}

QByteArray binaryStl(const QList<QVector3D> &corners, const QList<int> &triangles)
{
    QByteArray stl(80, '\0');
    QDataStream out(&stl, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint32(triangles.size() / 3);
    for (qsizetype i = 0; i < triangles.size(); i += 3) {
        out << 0.0f << 0.0f << 0.0f; // the reader computes its own normals
        for (qsizetype k = i; k < i + 3; ++k) {
            const QVector3D &c = corners[triangles[k]];
            out << c.x() << c.y() << c.z();
        }
        out << quint16(0);
    }
    return stl;
}

void writeFile(const QString &fileName, const QByteArray &contents)
{
    QFile file(fileName);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(fileName));
    QCOMPARE(file.write(contents), contents.size());
}

QFont headingFont()
{
    QFont font = QApplication::font();
    font.setPointSize(10);
    font.setBold(true);
    return font;
}

// Enumerations and flags as the property tables give them.
QVariant number(int value)
{
    return value;
}

// The mismatches between an object's properties and the expected ones. Enumerations are compared
// as numbers; "items" stands for the entries of a combo box.
QStringList propertyMismatches(const QObject *object, const QVariantMap &expected)
{
    QStringList mismatches;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QVariant actual;
        if (it.key() == QLatin1String("items")) {
            const auto *combo = qobject_cast<const QComboBox *>(object);
            QStringList items;
            for (int i = 0; combo && i < combo->count(); ++i)
                items << combo->itemText(i);
            actual = items;
        } else {
            actual = object->property(it.key().toLatin1());
            if (actual.metaType() != it.value().metaType())
                actual.convert(it.value().metaType());
        }
        if (actual != it.value())
            mismatches << QStringLiteral("%1: %2 instead of %3")
                              .arg(it.key(), QDebug::toString(actual),
                                   QDebug::toString(it.value()));
    }
    return mismatches;
}

// An item of a layout as the layout tests name it: the object name of a widget or a layout
// (the class name when it has none), "hspacer" / "vspacer" for the two standard spacers, and for
// grid items the cell after "@".
QString describeItem(QLayout *layout, int index)
{
    QLayoutItem *item = layout->itemAt(index);
    QString name;
    if (QSpacerItem *spacer = item->spacerItem()) {
        const QSizePolicy policy = spacer->sizePolicy();
        const auto policies = std::pair(policy.horizontalPolicy(), policy.verticalPolicy());
        if (spacer->sizeHint() == QSize(40, 20) &&
            policies == std::pair(QSizePolicy::Expanding, QSizePolicy::Minimum))
            name = QStringLiteral("hspacer");
        else if (spacer->sizeHint() == QSize(20, 40) &&
                 policies == std::pair(QSizePolicy::Minimum, QSizePolicy::Expanding))
            name = QStringLiteral("vspacer");
        else
            name = QStringLiteral("unexpected spacer");
    } else {
        const QObject *object = item->widget() ? static_cast<QObject *>(item->widget())
                                               : static_cast<QObject *>(item->layout());
        name = object->objectName().isEmpty()
                   ? QString::fromLatin1(object->metaObject()->className())
                   : object->objectName();
    }
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        name += QStringLiteral("@%1,%2").arg(row).arg(column);
    }
    return name;
}

// The named widgets and actions among an object's children, in the order they were created.
QStringList namedChildren(const QObject *parent)
{
    QStringList names;
    for (const QObject *child : parent->children()) {
        const bool widgetOrAction = child->isWidgetType() || qobject_cast<const QAction *>(child);
        if (widgetOrAction && !child->objectName().isEmpty() &&
            !child->objectName().startsWith(QLatin1String("qt_")))
            names << child->objectName();
    }
    return names;
}

QString actionName(const QAction *action)
{
    if (action->isSeparator())
        return QStringLiteral("-");
    return action->menu() ? action->menu()->objectName() : action->objectName();
}

// The form as setupUi builds it, before a MainWindow adds the view and loads the first light.
struct BareForm
{
    QMainWindow window;
    Ui::MainWindow ui;

    BareForm() { ui.setupUi(&window); }

    QObject *find(const QString &name)
    {
        return name == window.objectName() ? &window : window.findChild<QObject *>(name);
    }
};

} // namespace

Q_DECLARE_METATYPE(Light)

class TestMainWindow : public QObject
{
    Q_OBJECT

public:
    // The view's OpenGL needs, as the program sets them before its application object exists.
    static void initMain() { QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat()); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form_data();
    void form();
    void formLayouts_data();
    void formLayouts();
    void creationOrder_data();
    void creationOrder();
    void menus_data();
    void menus();
    void toolBarAndLanguageActionStayEmpty();
    void panelControlsHaveToolTips();

    void startUpInWorkingDirectory_data();
    void startUpInWorkingDirectory();
    void startUpState();
    void startUpWithMeshFile_data();
    void startUpWithMeshFile();
    void initialiseResetsPerFileState();
    void pointButtonsFollowTheCurrentSet_data();
    void pointButtonsFollowTheCurrentSet();
    void lightPanelShowsSelectedLight_data();
    void lightPanelShowsSelectedLight();
    void infoGroupMeasuresTransformedMesh();

    void windowCloses_data();
    void windowCloses();
    void shiftTracksPressedState();

    void aboutForm_data();
    void aboutForm();
    void aboutOkClosesDialog();
    void aboutActionShowsTitledDialog();

private:
    QString projectDirectory;
    Mesh mesh;
    std::unique_ptr<QTemporaryDir> workingDirectory;
};

void TestMainWindow::initTestCase()
{
    projectDirectory = QDir::currentPath();
}

// Every test starts with an empty mesh in an empty working directory.
void TestMainWindow::init()
{
    mesh = Mesh();
    workingDirectory = std::make_unique<QTemporaryDir>();
    QVERIFY(workingDirectory->isValid());
    QVERIFY(QDir::setCurrent(workingDirectory->path()));
}

void TestMainWindow::cleanup()
{
    QDir::setCurrent(projectDirectory);
    workingDirectory.reset();
}

void TestMainWindow::form_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QVariantMap>("properties");

    const auto row = [](const char *name, const char *className, const char *parentName,
                        const QVariantMap &properties) {
        QTest::newRow(name) << QString::fromLatin1(className) << QString::fromLatin1(parentName)
                            << properties;
    };
    const auto action = [&row](const char *name, const char *text, const char *toolTip) {
        row(name, "QAction", "MainWindow",
            {{"text", text},
             {"toolTip", toolTip},
             {"statusTip", QString()},
             {"shortcut", QKeySequence()}});
    };
    const auto lightSlider = [&row](const char *name, int orientation, int minimum, int maximum,
                                    int value) {
        row(name, "QSlider", "groupBox_lights",
            {{"orientation", number(orientation)},
             {"minimum", minimum},
             {"maximum", maximum},
             {"value", value}});
    };
    const auto rotationButton = [&row](const char *name, const char *text) {
        row(name, "QPushButton", "widget_panel", {{"text", text}, {"maximumSize", QSize(52, 40)}});
    };
    const auto stepButton = [&row](const char *name, const char *text, bool checked) {
        row(name, "QRadioButton", "widget_panel",
            {{"text", QString::fromUtf8(text)},
             {"checked", checked},
             {"autoExclusive", true},
             {"maximumSize", QSize(unbounded, unbounded)}});
    };
    const auto pointButton = [&row](const char *name, const char *text, int width,
                                    int maximumWidth) {
        row(name, "QPushButton", "widget_panel",
            {{"text", text},
             {"enabled", false},
             {"minimumSize", QSize(width, 20)},
             {"maximumSize", QSize(maximumWidth, 20)}});
    };
    const auto parameter = [&row](const char *label, const char *text, const char *slider,
                                  int maximum, int pageStep, int value, const char *lineEdit) {
        row(label, "QLabel", "widget_panel",
            {{"text", text},
             {"minimumSize", QSize(60, 0)},
             {"maximumSize", QSize(unbounded, unbounded)}});
        row(slider, "QSlider", "widget_panel",
            {{"orientation", number(Qt::Horizontal)},
             {"minimumSize", QSize(100, 20)},
             {"maximumSize", QSize(100, 20)},
             {"minimum", 0},
             {"maximum", maximum},
             {"singleStep", 1},
             {"pageStep", pageStep},
             {"value", value}});
        row(lineEdit, "QLineEdit", "widget_panel",
            {{"text", "0"},
             {"minimumSize", QSize(30, 0)},
             {"maximumSize", QSize(30, unbounded)},
             {"alignment", number(Qt::AlignRight | Qt::AlignVCenter)}});
    };
    const auto infoCaption = [&row](const char *name, const char *text) {
        row(name, "QLabel", "groupBox",
            {{"text", text},
             {"minimumSize", QSize(60, 0)},
             {"maximumSize", QSize(unbounded, unbounded)}});
    };
    const auto infoValue = [&row](const char *name, const char *text) {
        row(name, "QLabel", "groupBox",
            {{"text", text},
             {"minimumSize", QSize(110, 0)},
             {"maximumSize", QSize(unbounded, unbounded)},
             {"layoutDirection", number(Qt::LeftToRight)},
             {"alignment", number(Qt::AlignRight | Qt::AlignVCenter)}});
    };

    row("MainWindow", "QMainWindow", "", {{"windowTitle", "Orvanex"}, {"size", QSize(1178, 939)}});
    action("actionOpen", "Open", "Open a ply file and - if possbile - the corresponding xml file");
    action("actionSave", "Save", "Save current settings (rotation, lighting, etc.) in an xml file");
    action("actionClose", "Quit", "Quit the program");
    action("actionScreenshot", "Screenshot", "Make a screenshot of the viewport");
    action("actionBackground", "Background Color", "Set the background colors");
    action("actionArtefact", "Artefact Color",
           "Choose a color for the artefact in case vertex colors are off");
    action("actionAbout", "About", "Information about this program");
    action("actionLanguage", "Language", "Select the language for this program");
    row("actionFitToView", "QAction", "MainWindow",
        {{"text", "Fit to view"},
         {"toolTip", "Show the whole artefact, filling the view"},
         {"shortcut", QKeySequence(Qt::Key_F)}});
    row("centralWidget", "QWidget", "MainWindow", {{"enabled", true}});
    row("scrollArea_panel", "PanelScrollArea", "centralWidget",
        {{"frameShape", number(QFrame::NoFrame)},
         {"horizontalScrollBarPolicy", number(Qt::ScrollBarAlwaysOff)},
         {"widgetResizable", true}});
    row("widget_panel", "QWidget", "qt_scrollarea_viewport", {});

    row("label_lights", "QLabel", "widget_panel",
        {{"text", "Lighting"},
         {"sizePolicy", QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred)},
         {"maximumSize", QSize(200, 20)},
         {"font", headingFont()},
         {"mouseTracking", false}});
    row("checkBox_lightingSwitch", "QCheckBox", "widget_panel",
        {{"text", "Use Lighting"}, {"checked", true}, {"maximumSize", QSize(200, unbounded)}});
    row("groupBox_lights", "QGroupBox", "widget_panel",
        {{"title", "Lights"},
         {"enabled", true},
         {"minimumSize", QSize(200, 180)},
         {"maximumSize", QSize(unbounded, unbounded)}});
    row("comboBox", "QComboBox", "groupBox_lights",
        {{"maximumSize", QSize(40, unbounded)},
         {"items", QStringList{"1", "2", "3", "4"}},
         {"currentIndex", 0}});
    lightSlider("slider_lightVRotation", Qt::Vertical, -90, 90, 0);
    row("label_lightDistance", "QLabel", "groupBox_lights", {{"text", "Distance"}});
    lightSlider("slider_lightDistance", Qt::Horizontal, 0, 1000, 0);
    row("label_lightIntensity", "QLabel", "groupBox_lights", {{"text", "Intensity"}});
    lightSlider("slider_lightIntensity", Qt::Horizontal, 0, 255, 0);
    row("checkBox_lightSwitch", "QCheckBox", "groupBox_lights",
        {{"text", "Light on/off"}, {"checked", true}});
    row("checkBox_lightVisible", "QCheckBox", "groupBox_lights",
        {{"text", "Light visible"}, {"checked", true}});
    lightSlider("slider_lightHRotation", Qt::Horizontal, 0, 359, 30);
    row("label_lightHorizontalRotation", "QLabel", "groupBox_lights",
        {{"text", "Horizontal rotation"}});
    row("label_lightVerticalRotation", "QLabel", "groupBox_lights", {{"text", "Height"}});

    row("label_rotation", "QLabel", "widget_panel",
        {{"text", "Rotation"}, {"maximumSize", QSize(200, unbounded)}, {"font", headingFont()}});
    rotationButton("pushButton_left", "left");
    rotationButton("pushButton_up", "up");
    rotationButton("pushButton_down", "down");
    rotationButton("pushButton_right", "right");
    rotationButton("pushButton_center", "x");
    rotationButton("pushButton_clock", "clock");
    rotationButton("pushButton_cclock", "cclock");
    stepButton("radioButton", "1\u00b0", false);
    stepButton("radioButton_2", "10\u00b0", false);
    stepButton("radioButton_3", "45\u00b0", false);
    stepButton("radioButton_4", "90\u00b0", true);
    stepButton("radioButton_5", "180\u00b0", false);
    row("radioButton_6", "QRadioButton", "widget_panel",
        {{"text", QString()},
         {"checked", false},
         {"autoExclusive", true},
         {"layoutDirection", number(Qt::LeftToRight)}});
    row("lineEdit", "QLineEdit", "widget_panel",
        {{"text", QString()}, {"minimumSize", QSize(30, 20)}, {"maximumSize", QSize(30, 20)}});
    row("label", "QLabel", "widget_panel", {{"text", QString::fromUtf8("\u00b0")}});

    row("label_2", "QLabel", "widget_panel",
        {{"text", "Visual Enhancements"}, {"font", headingFont()}});
    row("comboBox_enhance", "QComboBox", "widget_panel",
        {{"items", QStringList{"no Enhancement", "dark edges", "bright edges", "dark valleys"}},
         {"currentIndex", 0},
         {"minimumSize", QSize(200, 20)},
         {"maximumSize", QSize(unbounded, 20)}});
    parameter("label_Param1", "Strength", "horizontalSlider_param1", 99, 10, 0, "lineEdit_param1");
    parameter("label_Param2", "Smooth", "horizontalSlider_param2", 10, 1, 3, "lineEdit_param2");
    row("checkBox_vertexColors", "QCheckBox", "widget_panel",
        {{"text", "Use vertex colors"},
         {"enabled", true},
         {"checked", false},
         {"maximumSize", QSize(200, unbounded)}});

    row("label_annotations", "QLabel", "widget_panel",
        {{"text", "Annotations"},
         {"font", headingFont()},
         {"minimumSize", QSize(200, 0)},
         {"maximumSize", QSize(unbounded, unbounded)}});
    row("checkBox_annotations", "QCheckBox", "widget_panel",
        {{"text", "Display points and annotations"},
         {"checked", false},
         {"minimumSize", QSize(200, 0)},
         {"maximumSize", QSize(unbounded, unbounded)}});
    pointButton("pushButton_rearrange", "Rearrange", 80, 80);
    pointButton("pushButton_editAnnotation", "Edit", 55, 55);
    pointButton("pushButton_delete", "Delete", 60, 60);
    row("label_points", "QLabel", "widget_panel",
        {{"text", "Points"},
         {"font", headingFont()},
         {"minimumSize", QSize(200, 0)},
         {"maximumSize", QSize(unbounded, unbounded)}});
    pointButton("pushButton_note", "Add annotation (1P)", 200, unbounded);
    pointButton("pushButton_distance", "Measure distance (2P+)", 200, unbounded);
    pointButton("pushButton_angle", "Measure angle (3P)", 200, unbounded);
    pointButton("pushButton_area", "Measure area (3P+)", 200, unbounded);
    pointButton("pushButton_removeLast", "Remove last", 90, 90);
    pointButton("pushButton_reset", "Delete all", 90, 90);

    row("groupBox", "QGroupBox", "widget_panel",
        {{"title", "Information"},
         {"minimumSize", QSize(200, 110)},
         {"maximumSize", QSize(unbounded, unbounded)}});
    infoCaption("label_infoTriangle", "Triangles:");
    infoCaption("label_infoHeight", "Height:");
    infoCaption("label_infoWidth", "Width:");
    infoCaption("label_infoDepth", "Depth:");
    infoValue("label_infoHeight_2", "0 mm");
    infoValue("label_infoDepth_2", "0 mm");
    infoValue("label_infoTriangle_2", "0");
    infoValue("label_infoWidth_2", "0 mm");

    row("menuBar", "QMenuBar", "MainWindow",
        {{"geometry", QRect(0, 0, 1178, 25)},
         {"locale", QLocale(QLocale::English, QLocale::UnitedStates)}});
    row("menuDatei", "QMenu", "menuBar", {{"title", "File  "}});
    row("menuWerkzeuge", "QMenu", "menuBar", {{"title", "Tools "}});
    row("menuEinstellungen", "QMenu", "menuBar", {{"title", "Options "}});
    row("menuHelp", "QMenu", "menuBar", {{"title", "Help "}});
    row("mainToolBar", "QToolBar", "MainWindow", {});
    row("statusBar", "QStatusBar", "MainWindow", {});
}

void TestMainWindow::form()
{
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QVariantMap, properties);

    BareForm form;
    const QObject *object = form.find(QString::fromLatin1(QTest::currentDataTag()));
    if (!object)
        QFAIL("no such object");
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
    QCOMPARE(object->parent() ? object->parent()->objectName() : QString(), parentName);
    const QStringList mismatches = propertyMismatches(object, properties);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1String("; "))));
}

void TestMainWindow::formLayouts_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QLayout::SizeConstraint>("constraint");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<int>>("stretches"); // empty: all 0

    const auto anySize = QLayout::SetDefaultConstraint;
    QTest::newRow("horizontalLayout")
        << "QHBoxLayout" << 6 << 11 << anySize
        << QStringList{"verticalLayout_2", "scrollArea_panel"} << QList<int>();
    QTest::newRow("verticalLayout_2")
        << "QVBoxLayout" << 6 << 0 << anySize << QStringList{"horizontalLayout_4"} << QList<int>();
    QTest::newRow("horizontalLayout_4")
        << "QHBoxLayout" << 6 << 0 << anySize << QStringList{"verticalLayout_4"} << QList<int>();
    QTest::newRow("verticalLayout_4")
        << "QVBoxLayout" << 6 << 0 << anySize << QStringList() << QList<int>();
    QTest::newRow("verticalLayout") << "QVBoxLayout" << 6 << 0 << QLayout::SetMinimumSize
                                    << QStringList{"label_lights",
                                                   "checkBox_lightingSwitch",
                                                   "groupBox_lights",
                                                   "label_rotation",
                                                   "horizontalLayout_2",
                                                   "label_2",
                                                   "comboBox_enhance",
                                                   "horizontalLayout_7",
                                                   "horizontalLayout_8",
                                                   "checkBox_vertexColors",
                                                   "verticalLayout_5",
                                                   "groupBox",
                                                   "vspacer"}
                                    << QList<int>{600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("gridLayout_lights") << "QGridLayout" << -1 << 6 << anySize
                                       << QStringList{"comboBox@0,0",
                                                      "slider_lightVRotation@1,2",
                                                      "label_lightDistance@4,0",
                                                      "slider_lightDistance@5,0",
                                                      "label_lightIntensity@2,0",
                                                      "slider_lightIntensity@3,0",
                                                      "checkBox_lightSwitch@0,1",
                                                      "checkBox_lightVisible@1,1",
                                                      "slider_lightHRotation@7,0",
                                                      "label_lightHorizontalRotation@6,0",
                                                      "label_lightVerticalRotation@0,2"}
                                       << QList<int>();
    QTest::newRow("horizontalLayout_2")
        << "QHBoxLayout" << 6 << 0 << QLayout::SetMaximumSize
        << QStringList{"gridLayout", "verticalLayout_3"} << QList<int>{200, 5000};
    QTest::newRow("gridLayout") << "QGridLayout" << 6 << 5 << anySize
                                << QStringList{"pushButton_left@1,0",   "pushButton_up@0,1",
                                               "pushButton_down@2,1",   "pushButton_right@1,2",
                                               "pushButton_center@1,1", "pushButton_clock@0,2",
                                               "pushButton_cclock@0,0"}
                                << QList<int>();
    QTest::newRow("verticalLayout_3")
        << "QVBoxLayout" << 0 << 0 << anySize
        << QStringList{"radioButton",   "radioButton_2", "radioButton_3",
                       "radioButton_4", "radioButton_5", "horizontalLayout_3"}
        << QList<int>();
    QTest::newRow("horizontalLayout_3")
        << "QHBoxLayout" << 0 << 0 << anySize
        << QStringList{"radioButton_6", "lineEdit", "label", "hspacer"} << QList<int>();
    QTest::newRow("horizontalLayout_7")
        << "QHBoxLayout" << 10 << 0 << anySize
        << QStringList{"label_Param1", "horizontalSlider_param1", "lineEdit_param1", "hspacer"}
        << QList<int>();
    QTest::newRow("horizontalLayout_8")
        << "QHBoxLayout" << 10 << 0 << anySize
        << QStringList{"label_Param2", "horizontalSlider_param2", "lineEdit_param2", "hspacer"}
        << QList<int>();
    QTest::newRow("verticalLayout_5")
        << "QVBoxLayout" << 6 << 0 << anySize
        << QStringList{"label_annotations", "checkBox_annotations", "horizontalLayout_5",
                       "label_points",      "pushButton_note",      "pushButton_distance",
                       "pushButton_angle",  "pushButton_area",      "horizontalLayout_6"}
        << QList<int>();
    QTest::newRow("horizontalLayout_5")
        << "QHBoxLayout" << 10 << 0 << anySize
        << QStringList{"pushButton_rearrange", "pushButton_editAnnotation", "pushButton_delete",
                       "hspacer"}
        << QList<int>();
    QTest::newRow("horizontalLayout_6")
        << "QHBoxLayout" << 10 << 0 << anySize
        << QStringList{"pushButton_removeLast", "pushButton_reset", "hspacer"} << QList<int>();
    QTest::newRow("gridLayout_info")
        << "QGridLayout" << -1 << 6 << anySize
        << QStringList{"label_infoTriangle@0,0",   "label_infoHeight@1,0",
                       "label_infoWidth@2,0",      "label_infoDepth@3,0",
                       "label_infoHeight_2@1,1",   "label_infoDepth_2@3,1",
                       "label_infoTriangle_2@0,1", "label_infoWidth_2@2,1"}
        << QList<int>();
}

void TestMainWindow::formLayouts()
{
    QFETCH(QString, className);
    QFETCH(int, spacing);
    QFETCH(int, margin);
    QFETCH(QLayout::SizeConstraint, constraint);
    QFETCH(QStringList, items);
    QFETCH(QList<int>, stretches);

    BareForm form;
    auto *layout = form.window.findChild<QLayout *>(QString::fromLatin1(QTest::currentDataTag()));
    if (!layout)
        QFAIL("no such layout");
    QCOMPARE(QString::fromLatin1(layout->metaObject()->className()), className);
    QCOMPARE(layout->spacing(), spacing);
    QCOMPARE(layout->contentsMargins(), QMargins(margin, margin, margin, margin));
    QCOMPARE(layout->sizeConstraint(), constraint);
    QStringList actualItems;
    for (int i = 0; i < layout->count(); ++i)
        actualItems << describeItem(layout, i);
    QCOMPARE(actualItems, items);
    if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
        QList<int> actualStretches;
        for (int i = 0; i < box->count(); ++i)
            actualStretches << box->stretch(i);
        if (stretches.isEmpty())
            stretches.fill(0, box->count());
        QCOMPARE(actualStretches, stretches);
    }
}

void TestMainWindow::creationOrder_data()
{
    QTest::addColumn<QStringList>("children");

    QTest::newRow("MainWindow") << QStringList{
        "actionOpen",     "actionSave",  "actionClose",    "actionScreenshot", "actionBackground",
        "actionArtefact", "actionAbout", "actionLanguage", "actionFitToView",  "centralWidget",
        "menuBar",        "mainToolBar", "statusBar"};
    QTest::newRow("centralWidget") << QStringList{"scrollArea_panel"};
    QTest::newRow("widget_panel") << QStringList{"label_lights",
                                                 "checkBox_lightingSwitch",
                                                 "groupBox_lights",
                                                 "label_rotation",
                                                 "pushButton_left",
                                                 "pushButton_up",
                                                 "pushButton_down",
                                                 "pushButton_right",
                                                 "pushButton_center",
                                                 "pushButton_clock",
                                                 "pushButton_cclock",
                                                 "radioButton",
                                                 "radioButton_2",
                                                 "radioButton_3",
                                                 "radioButton_4",
                                                 "radioButton_5",
                                                 "radioButton_6",
                                                 "lineEdit",
                                                 "label",
                                                 "label_2",
                                                 "comboBox_enhance",
                                                 "label_Param1",
                                                 "horizontalSlider_param1",
                                                 "lineEdit_param1",
                                                 "label_Param2",
                                                 "horizontalSlider_param2",
                                                 "lineEdit_param2",
                                                 "checkBox_vertexColors",
                                                 "label_annotations",
                                                 "checkBox_annotations",
                                                 "pushButton_rearrange",
                                                 "pushButton_editAnnotation",
                                                 "pushButton_delete",
                                                 "label_points",
                                                 "pushButton_note",
                                                 "pushButton_distance",
                                                 "pushButton_angle",
                                                 "pushButton_area",
                                                 "pushButton_removeLast",
                                                 "pushButton_reset",
                                                 "groupBox"};
    QTest::newRow("groupBox_lights") << QStringList{"comboBox",
                                                    "slider_lightVRotation",
                                                    "label_lightDistance",
                                                    "slider_lightDistance",
                                                    "label_lightIntensity",
                                                    "slider_lightIntensity",
                                                    "checkBox_lightSwitch",
                                                    "checkBox_lightVisible",
                                                    "slider_lightHRotation",
                                                    "label_lightHorizontalRotation",
                                                    "label_lightVerticalRotation"};
    QTest::newRow("groupBox") << QStringList{
        "label_infoTriangle", "label_infoHeight",  "label_infoWidth",      "label_infoDepth",
        "label_infoHeight_2", "label_infoDepth_2", "label_infoTriangle_2", "label_infoWidth_2"};
    QTest::newRow("menuBar") << QStringList{"menuDatei", "menuWerkzeuge", "menuEinstellungen",
                                            "menuHelp"};
    QTest::newRow("About") << QStringList{"buttonBox", "label", "label_2", "label_3"};
}

void TestMainWindow::creationOrder()
{
    QFETCH(QStringList, children);

    BareForm form;
    About about;
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QObject *parent = name == about.objectName() ? &about : form.find(name);
    if (!parent)
        QFAIL("no such object");
    QCOMPARE(namedChildren(parent), children);
}

void TestMainWindow::menus_data()
{
    QTest::addColumn<QStringList>("actions"); // "-" for a separator

    QTest::newRow("menuBar") << QStringList{"menuDatei", "menuWerkzeuge", "menuEinstellungen",
                                            "menuHelp"};
    QTest::newRow("menuDatei") << QStringList{"actionOpen", "actionSave", "-", "actionClose"};
    QTest::newRow("menuWerkzeuge") << QStringList{"actionScreenshot", "actionFitToView"};
    QTest::newRow("menuEinstellungen") << QStringList{"actionBackground", "actionArtefact"};
    QTest::newRow("menuHelp") << QStringList{"actionAbout"};
    QTest::newRow("mainToolBar") << QStringList();
}

void TestMainWindow::menus()
{
    QFETCH(QStringList, actions);

    BareForm form;
    auto *holder = qobject_cast<QWidget *>(form.find(QString::fromLatin1(QTest::currentDataTag())));
    if (!holder)
        QFAIL("no such widget");
    QStringList actual;
    for (const QAction *action : holder->actions())
        actual << actionName(action);
    QCOMPARE(actual, actions);
}

void TestMainWindow::toolBarAndLanguageActionStayEmpty()
{
    BareForm form;
    QCOMPARE(form.window.toolBarArea(form.ui.mainToolBar), Qt::TopToolBarArea);
    QVERIFY(form.ui.actionLanguage->associatedObjects().isEmpty());
    QCOMPARE(form.ui.statusBar->currentMessage(), QString());
}

// Every control of the panel says what it does, and its unit where it has one.
void TestMainWindow::panelControlsHaveToolTips()
{
    BareForm form;
    // The panel's own widgets and those of its boxes, not the parts Qt builds a widget of.
    QList<QWidget *> holders{form.ui.widget_panel};
    for (QGroupBox *box : form.ui.widget_panel->findChildren<QGroupBox *>())
        holders << box;
    QStringList without;
    for (const QWidget *holder : std::as_const(holders)) {
        for (const QWidget *widget :
             holder->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            const bool control = qobject_cast<const QAbstractButton *>(widget) ||
                                 qobject_cast<const QAbstractSlider *>(widget) ||
                                 qobject_cast<const QComboBox *>(widget) ||
                                 qobject_cast<const QLineEdit *>(widget);
            if (control && widget->toolTip().isEmpty())
                without << widget->objectName();
        }
    }
    QVERIFY2(without.isEmpty(), qPrintable(without.join(QLatin1String(", "))));
}

void TestMainWindow::startUpInWorkingDirectory_data()
{
    QTest::addColumn<QByteArray>("startUpFile"); // null: none
    QTest::addColumn<QStringList>("info");       // triangles, height, width, depth

    QTest::newRow("no start-up file") << QByteArray() << QStringList{"0", "0 mm", "0 mm", "0 mm"};
    QTest::newRow("start-up mesh") << asciiPly(tetrahedronCorners, tetrahedronTriangles)
                                   << QStringList{"4", "20 mm", "30 mm", "10 mm"};
    QTest::newRow("unreadable start-up file")
        << QByteArray("not a mesh\n") << QStringList{"0", "0 mm", "0 mm", "0 mm"};
}

// Whatever the start-up file holds, the window starts and its settings belong beside that file.
void TestMainWindow::startUpInWorkingDirectory()
{
    QFETCH(QByteArray, startUpFile);
    QFETCH(QStringList, info);

    if (!startUpFile.isNull())
        writeFile(QStringLiteral("input_klein.ply"), startUpFile);
    MainWindow window(mesh);
    QCOMPARE(window.basePath, QStringLiteral("input_klein"));
    QCOMPARE(window.xmlSettingsRead, false);
    const QStringList shown{child<QLabel>(window, "label_infoTriangle_2")->text(),
                            child<QLabel>(window, "label_infoHeight_2")->text(),
                            child<QLabel>(window, "label_infoWidth_2")->text(),
                            child<QLabel>(window, "label_infoDepth_2")->text()};
    QCOMPARE(shown, info);
}

void TestMainWindow::startUpState()
{
    MainWindow window(mesh);

    // The view sits beside the empty column the form left for it.
    QCOMPARE(child<QHBoxLayout>(window, "horizontalLayout_4")->count(), 2);
    QCOMPARE(child<QHBoxLayout>(window, "horizontalLayout_4")->itemAt(0)->layout(),
             child<QVBoxLayout>(window, "verticalLayout_4"));
    QCOMPARE(child<QHBoxLayout>(window, "horizontalLayout_4")->itemAt(1)->widget(),
             window.glWidget);
    QCOMPARE(window.glWidget->parentWidget(), child<QWidget>(window, "centralWidget"));

    QCOMPARE(mesh.pointClouds.size(), 1);
    const PointCloud &current = mesh.pointClouds.last();
    QVERIFY(current.points.isEmpty());
    QCOMPARE(current.color, QColor(0, 0, 255));
    QCOMPARE(current.typeId, 0);

    // The panel shows the first default light.
    QCOMPARE(child<QComboBox>(window, "comboBox")->currentIndex(), 0);
    QVERIFY(child<QCheckBox>(window, "checkBox_lightSwitch")->isChecked());
    QVERIFY(child<QCheckBox>(window, "checkBox_lightVisible")->isChecked());
    QCOMPARE(child<QSlider>(window, "slider_lightIntensity")->value(), 255);
    QCOMPARE(child<QSlider>(window, "slider_lightDistance")->value(), 100);
    QCOMPARE(child<QSlider>(window, "slider_lightHRotation")->value(), 0);
    QCOMPARE(child<QSlider>(window, "slider_lightVRotation")->value(), -10);

    QVERIFY(child<QCheckBox>(window, "checkBox_lightingSwitch")->isChecked());
    QVERIFY(child<QGroupBox>(window, "groupBox_lights")->isEnabled());
    QVERIFY(!child<QCheckBox>(window, "checkBox_vertexColors")->isChecked());
    QVERIFY(!child<QCheckBox>(window, "checkBox_annotations")->isChecked());
    QVERIFY(child<QRadioButton>(window, "radioButton_4")->isChecked());
    QCOMPARE(child<QLineEdit>(window, "lineEdit_param1")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(window, "lineEdit_param2")->text(), QStringLiteral("0"));
    QCOMPARE(child<QSlider>(window, "horizontalSlider_param2")->value(), 3);

    for (const QPushButton *button : {child<QPushButton>(window, "pushButton_note"),
                                      child<QPushButton>(window, "pushButton_distance"),
                                      child<QPushButton>(window, "pushButton_angle"),
                                      child<QPushButton>(window, "pushButton_area"),
                                      child<QPushButton>(window, "pushButton_removeLast"),
                                      child<QPushButton>(window, "pushButton_reset"),
                                      child<QPushButton>(window, "pushButton_rearrange"),
                                      child<QPushButton>(window, "pushButton_editAnnotation"),
                                      child<QPushButton>(window, "pushButton_delete")})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
}

void TestMainWindow::startUpWithMeshFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");

    QTest::newRow("PLY") << "scan.ply" << asciiPly(tetrahedronCorners, tetrahedronTriangles);
    QTest::newRow("STL") << "scan.stl" << binaryStl(tetrahedronCorners, tetrahedronTriangles);
}

// A mesh named at start-up replaces the start-up file and is centred on the origin.
void TestMainWindow::startUpWithMeshFile()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);

    writeFile(QStringLiteral("input_klein.ply"),
              asciiPly({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
    QTemporaryDir meshDirectory;
    const QString meshFile = meshDirectory.filePath(fileName);
    writeFile(meshFile, contents);

    MainWindow window(mesh, meshFile);
    // Read once the window runs, so that it shows at once.
    QVERIFY(mesh.vertices.isEmpty());
    QSignalSpy read(window.meshLoader.get(), &MeshLoader::finished);
    QVERIFY(read.wait());
    QCOMPARE(window.basePath, meshDirectory.filePath(QStringLiteral("scan")));
    QCOMPARE(child<QLabel>(window, "label_infoTriangle_2")->text(), QStringLiteral("4"));
    QCOMPARE(child<QLabel>(window, "label_infoWidth_2")->text(), QStringLiteral("30 mm"));
    QVERIFY(!mesh.center.isNull());
    QCOMPARE(window.glWidget->artefactMatrix, centringMatrix(mesh));
    QCOMPARE(window.glWidget->artefactMatrix.map(mesh.center), QVector3D());
    QCOMPARE(mesh.pointClouds.size(), 1);
}

void TestMainWindow::initialiseResetsPerFileState()
{
    writeFile(QStringLiteral("input_klein.ply"),
              asciiPly(tetrahedronCorners, tetrahedronTriangles));
    MainWindow window(mesh);
    window.xmlSettingsRead = true;
    PointCloud stored;
    stored.points = {{1, 2, 3}};
    mesh.pointClouds = {stored, stored, stored};
    window.updatePushButtons();
    QVERIFY(child<QPushButton>(window, "pushButton_rearrange")->isEnabled());
    child<QCheckBox>(window, "checkBox_lightingSwitch")->setChecked(false);
    child<QCheckBox>(window, "checkBox_vertexColors")->setChecked(true);
    child<QCheckBox>(window, "checkBox_annotations")->setChecked(true);
    child<QLabel>(window, "label_infoTriangle_2")->setText(QStringLiteral("stale"));

    window.initialise();
    QCOMPARE(window.xmlSettingsRead, false);
    QCOMPARE(mesh.pointClouds.size(), 1);
    QVERIFY(mesh.pointClouds[0].points.isEmpty());
    QCOMPARE(mesh.pointClouds[0].color, QColor(Qt::blue));
    QVERIFY(!child<QPushButton>(window, "pushButton_rearrange")->isEnabled());
    QVERIFY(!child<QPushButton>(window, "pushButton_note")->isEnabled());
    QCOMPARE(child<QLabel>(window, "label_infoTriangle_2")->text(), QStringLiteral("4"));
    QVERIFY(child<QCheckBox>(window, "checkBox_lightingSwitch")->isChecked());
    QVERIFY(!child<QCheckBox>(window, "checkBox_vertexColors")->isChecked());
    QVERIFY(!child<QCheckBox>(window, "checkBox_annotations")->isChecked());
}

void TestMainWindow::pointButtonsFollowTheCurrentSet_data()
{
    QTest::addColumn<int>("storedSets");
    QTest::addColumn<int>("pickedPoints");
    QTest::addColumn<QStringList>("enabled");

    QTest::newRow("nothing picked") << 0 << 0 << QStringList();
    QTest::newRow("one point") << 0 << 1
                               << QStringList{"pushButton_note", "pushButton_reset",
                                              "pushButton_removeLast"};
    QTest::newRow("two points") << 0 << 2
                                << QStringList{"pushButton_distance", "pushButton_reset",
                                               "pushButton_removeLast"};
    QTest::newRow("three points") << 0 << 3
                                  << QStringList{"pushButton_distance", "pushButton_angle",
                                                 "pushButton_area", "pushButton_reset",
                                                 "pushButton_removeLast"};
    QTest::newRow("four points") << 0 << 4
                                 << QStringList{"pushButton_distance", "pushButton_area",
                                                "pushButton_reset", "pushButton_removeLast"};
    QTest::newRow("one stored set") << 1 << 0 << QStringList();
    QTest::newRow("two stored sets") << 2 << 0 << QStringList{"pushButton_rearrange"};
    QTest::newRow("two stored sets, one point")
        << 2 << 1
        << QStringList{"pushButton_note", "pushButton_reset", "pushButton_removeLast",
                       "pushButton_rearrange"};
}

// Each state is reached from states that enable other buttons, so a button the rule leaves
// disabled must really be switched off. Edit and Delete belong to the label selection.
void TestMainWindow::pointButtonsFollowTheCurrentSet()
{
    QFETCH(int, storedSets);
    QFETCH(int, pickedPoints);
    QFETCH(QStringList, enabled);

    const auto setSets = [this](int stored, int picked) {
        PointCloud set;
        set.points = {{1, 0, 0}};
        mesh.pointClouds = QList<PointCloud>(stored, set);
        mesh.pointClouds << freshCurrentSet();
        mesh.pointClouds.last().points = QList<QVector3D>(picked, QVector3D(0, 1, 0));
    };
    const QStringList governed{
        "pushButton_note",  "pushButton_distance",   "pushButton_angle",    "pushButton_area",
        "pushButton_reset", "pushButton_removeLast", "pushButton_rearrange"};

    MainWindow window(mesh);
    window.currentAnnotationChanged();
    for (const auto &[stored, picked] : {std::pair(2, 3), std::pair(0, 1)}) {
        setSets(stored, picked);
        window.updatePushButtons();
        setSets(storedSets, pickedPoints);
        window.updatePushButtons();
        QStringList actual;
        for (const QString &name : governed) {
            if (window.findChild<QPushButton *>(name)->isEnabled())
                actual << name;
        }
        QCOMPARE(actual, enabled);
        QVERIFY(child<QPushButton>(window, "pushButton_editAnnotation")->isEnabled());
        QVERIFY(child<QPushButton>(window, "pushButton_delete")->isEnabled());
    }
}

void TestMainWindow::lightPanelShowsSelectedLight_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Light>("light");
    QTest::addColumn<QList<int>>("shown"); // switch, visible, intensity, distance, h, v

    const auto light = [](bool on, bool visible, int intensity, float distance, float h, float v) {
        Light l;
        l.isOn = on;
        l.isVisible = visible;
        l.intensity = intensity;
        l.distanceToOrigin = distance;
        l.hRotation = h;
        l.vRotation = v;
        return l;
    };
    QTest::newRow("light 4, off and hidden")
        << 3 << light(false, false, 40, 250, 120, 30) << QList<int>{0, 0, 40, 250, 120, -30};
    QTest::newRow("light 2, fractions truncated toward zero")
        << 1 << light(true, true, 200, 99.9f, 30.7f, -10.9f) << QList<int>{1, 1, 200, 99, 30, 10};
    QTest::newRow("light 3, negative vertical fraction")
        << 2 << light(true, false, 0, 0.5f, 359.9f, 10.9f) << QList<int>{1, 0, 0, 0, 359, -10};
    QTest::newRow("out of range, clamped by the sliders")
        << 1 << light(true, true, 300, 1500, 400, -120) << QList<int>{1, 1, 255, 1000, 359, 90};
    QTest::newRow("far beyond the integer range")
        << 2 << light(true, true, 255, 1e12f, -1e12f, 1e12f) << QList<int>{1, 1, 255, 1000, 0, -90};
}

void TestMainWindow::lightPanelShowsSelectedLight()
{
    QFETCH(int, index);
    QFETCH(Light, light);
    QFETCH(QList<int>, shown);

    MainWindow window(mesh);
    window.glWidget->lights[index] = light;
    child<QComboBox>(window, "comboBox")->setCurrentIndex(index);
    window.updateLightComboBox();
    const QList<int> actual{child<QCheckBox>(window, "checkBox_lightSwitch")->isChecked(),
                            child<QCheckBox>(window, "checkBox_lightVisible")->isChecked(),
                            child<QSlider>(window, "slider_lightIntensity")->value(),
                            child<QSlider>(window, "slider_lightDistance")->value(),
                            child<QSlider>(window, "slider_lightHRotation")->value(),
                            child<QSlider>(window, "slider_lightVRotation")->value()};
    QCOMPARE(actual, shown);
}

// The panel measures the artefact as it is turned, not as it was read.
void TestMainWindow::infoGroupMeasuresTransformedMesh()
{
    writeFile(QStringLiteral("input_klein.ply"),
              asciiPly(tetrahedronCorners, tetrahedronTriangles));
    MainWindow window(mesh);
    window.glWidget->artefactMatrix.rotate(90, 0, 0, 1);
    window.updateInfoGroup();
    QCOMPARE(child<QLabel>(window, "label_infoTriangle_2")->text(), QStringLiteral("4"));
    QCOMPARE(child<QLabel>(window, "label_infoHeight_2")->text(), QStringLiteral("30 mm"));
    QCOMPARE(child<QLabel>(window, "label_infoWidth_2")->text(), QStringLiteral("20 mm"));
    QCOMPARE(child<QLabel>(window, "label_infoDepth_2")->text(), QStringLiteral("10 mm"));
}

void TestMainWindow::windowCloses_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape") << true;
    QTest::newRow("Quit") << false;
}

void TestMainWindow::windowCloses()
{
    QFETCH(bool, byEscape);

    MainWindow window(mesh);
    window.show();
    QVERIFY(window.isVisible());
    if (byEscape)
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        child<QAction>(window, "actionClose")->trigger();
    QVERIFY(!window.isVisible());
}

// Shift switches the view's right-button drag while it is held; other keys end at the window.
void TestMainWindow::shiftTracksPressedState()
{
    MainWindow window(mesh);
    const auto send = [&window](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(&window, &event);
        return event.isAccepted();
    };

    QVERIFY(!window.glWidget->shiftPressed);
    send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QVERIFY(window.glWidget->shiftPressed);
    QVERIFY(send(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier));
    QVERIFY(send(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier));
    QVERIFY(window.glWidget->shiftPressed);
    send(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QVERIFY(!window.glWidget->shiftPressed);
    QVERIFY(send(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
    QVERIFY(!window.glWidget->shiftPressed);
}

void TestMainWindow::aboutForm_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QVariantMap>("properties");

    const auto label = [](const char *name, int y, const char *text) {
        QTest::newRow(name) << "QLabel"
                            << QVariantMap{{"geometry", QRect(30, y, 261, 16)},
                                           {"text", text},
                                           {"alignment", number(Qt::AlignLeft | Qt::AlignTop)},
                                           {"wordWrap", true}};
    };
    QTest::newRow("About") << "About"
                           << QVariantMap{{"windowTitle", "Dialog"}, {"size", QSize(259, 228)}};
    QTest::newRow("buttonBox") << "QDialogButtonBox"
                               << QVariantMap{{"geometry", QRect(70, 180, 101, 32)},
                                              {"maximumSize", QSize(200, unbounded)},
                                              {"orientation", number(Qt::Horizontal)},
                                              {"standardButtons", number(QDialogButtonBox::Ok)},
                                              {"centerButtons", true}};
    label("label", 30, "Orvanex was written by");
    label("label_2", 50, "The Orvanex developers");
    label("label_3", 100, "Version: 0.8 (2013)");
}

void TestMainWindow::aboutForm()
{
    QFETCH(QString, className);
    QFETCH(QVariantMap, properties);

    About about;
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QObject *object = name == about.objectName() ? &about : about.findChild<QObject *>(name);
    if (!object)
        QFAIL("no such object");
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
    const QStringList mismatches = propertyMismatches(object, properties);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1String("; "))));
}

void TestMainWindow::aboutOkClosesDialog()
{
    About about;
    about.open();
    QVERIFY(about.isVisible());
    QTest::mouseClick(about.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

// Each use of the Help entry opens a fresh, parentless dialog titled "About" and blocks until it
// is closed.
void TestMainWindow::aboutActionShowsTitledDialog()
{
    MainWindow window(mesh);
    auto *dialogs = new ScriptedDialogs;
    window.dialogs.reset(dialogs);
    dialogs->answers = {int(QDialog::Accepted), int(QDialog::Accepted)};
    child<QAction>(window, "actionAbout")->trigger();
    child<QAction>(window, "actionAbout")->trigger();
    QCOMPARE(dialogs->asked.size(), 2);
    for (const AskedDialog &asked : std::as_const(dialogs->asked)) {
        QCOMPARE(asked.kind, QStringLiteral("exec"));
        QCOMPARE(asked.text, QStringLiteral("About"));
        QCOMPARE(asked.title, QStringLiteral("About"));
        QVERIFY(!asked.parent);
    }
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(topLevels.cbegin(), topLevels.cend(),
                         [](QWidget *w) { return qobject_cast<About *>(w); }));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
