// SPDX-License-Identifier: GPL-3.0-or-later
// The point and annotation buttons of the main window, the measurements with their questions,
// the undo history of the point sets, and what the view draws of a stored measurement.
#include "app/mainwindow.h"
#include "mesh/mesh.h"
#include "meshfixtures.h"
#include "points/annotationcolor.h"
#include "points/pointsetlist.h"
#include "pointsetfixtures.h"
#include "scene/labelgeometry.h"
#include "scene/windowprojection.h"
#include "scripteddialogs.h"
#include "view/glwidget.h"
#include "windowchild.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QList<QVector3D> rightTriangle{{0, 0, 0}, {30, 0, 0}, {30, 40, 0}};

const QStringList allButtons{
    "pushButton_note",      "pushButton_distance",       "pushButton_angle",
    "pushButton_area",      "pushButton_removeLast",     "pushButton_reset",
    "pushButton_rearrange", "pushButton_editAnnotation", "pushButton_delete"};

bool near(QRgb pixel, const QColor &expected, int tolerance = 3)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance &&
           qAbs(qGreen(pixel) - expected.green()) <= tolerance &&
           qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

// The translucent green of a green set's leader line over the grey background of the picture
// tests.
bool isLeaderGreen(QRgb pixel)
{
    return qGreen(pixel) > 150 && qGreen(pixel) - qRed(pixel) > 60 &&
           qGreen(pixel) - qBlue(pixel) > 60;
}

bool anyPixelAround(const QImage &image, const QPoint &centre, bool (*test)(QRgb))
{
    for (int y = centre.y() - 2; y <= centre.y() + 2; ++y)
        for (int x = centre.x() - 2; x <= centre.x() + 2; ++x)
            if (test(image.pixel(x, y)))
                return true;
    return false;
}

} // namespace

class TestPointCommands : public QObject
{
    Q_OBJECT

public:
    // The view's OpenGL needs, as the program sets them before its application object exists.
    static void initMain() { QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat()); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void measurementAsksAndStores_data();
    void measurementAsksAndStores();
    void measurementsInTheScansUnit_data();
    void measurementsInTheScansUnit();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void answeringNoKeepsThePointsForAnotherCommand();
    void editChangesTheSelectedSet_data();
    void editChangesTheSelectedSet();
    void deleteRemovesTheSelectedSet_data();
    void deleteRemovesTheSelectedSet();
    void rearrangeOrdersLabelsLikeTheScreen();
    void currentSetCommands_data();
    void currentSetCommands();

    void undoRedoRoundTrip_data();
    void undoRedoRoundTrip();
    void editAndViewMenusBetweenFileAndTools();
    void shortcutsUndoAndRedo();
    void openingAnotherMeshClearsHistory();
    void undoEndsADragUnderWay();
    void mouseChangesAreUndoneOneByOne();

    void storedMeasurementIsDrawn_data();
    void storedMeasurementIsDrawn();
    void pointCloudIsMeasured();

private:
    // As the view does on a left click on the surface.
    void pick(const QList<QVector3D> &points);
    // Stored sets, then a current set with `picked`, and the label `selected` clicked.
    void setSets(const QList<PointCloud> &stored, const QList<QVector3D> &picked,
                 int selected = -1);
    void click(const QString &button);
    QStringList enabledButtons() const;
    QString describeAsked() const;
    QAction *action(const char *name) const;

    QString projectDirectory;
    std::unique_ptr<QTemporaryDir> workingDirectory;
    Mesh mesh;
    std::unique_ptr<MainWindow> window;
    ScriptedDialogs *dialogs = nullptr;
};

// No start-up mesh: the working directory is empty.
void TestPointCommands::initTestCase()
{
    projectDirectory = QDir::currentPath();
    workingDirectory = std::make_unique<QTemporaryDir>();
    QVERIFY(workingDirectory->isValid());
    QVERIFY(QDir::setCurrent(workingDirectory->path()));
}

void TestPointCommands::init()
{
    mesh = Mesh();
    window = std::make_unique<MainWindow>(mesh);
    dialogs = new ScriptedDialogs;
    window->dialogs.reset(dialogs);
}

void TestPointCommands::cleanup()
{
    window.reset();
}

void TestPointCommands::cleanupTestCase()
{
    QDir::setCurrent(projectDirectory);
}

void TestPointCommands::pick(const QList<QVector3D> &points)
{
    for (const QVector3D &point : points) {
        mesh.pointClouds.last().points << point;
        emit window->glWidget->pointAdded();
    }
}

void TestPointCommands::setSets(const QList<PointCloud> &stored, const QList<QVector3D> &picked,
                                int selected)
{
    mesh.pointClouds = stored;
    mesh.pointClouds << freshCurrentSet();
    mesh.pointClouds.last().points = picked;
    window->updatePushButtons();
    if (selected != -1) {
        window->glWidget->selectedAnnotation = selected;
        emit window->glWidget->annotationSelected();
    }
}

void TestPointCommands::click(const QString &button)
{
    auto *pushButton = window->findChild<QPushButton *>(button);
    QVERIFY2(pushButton, qPrintable(button));
    QVERIFY2(pushButton->isEnabled(), qPrintable(button + " is disabled"));
    pushButton->click();
}

QStringList TestPointCommands::enabledButtons() const
{
    QStringList enabled;
    for (const QString &name : allButtons)
        if (window->findChild<QPushButton *>(name)->isEnabled())
            enabled << name;
    return enabled;
}

// One line per question the window asked: what, parent, title, text, initial value, buttons.
QString TestPointCommands::describeAsked() const
{
    QStringList lines;
    for (const AskedDialog &asked : dialogs->asked) {
        const QString parent = asked.parent == window.get() ? QStringLiteral("window")
                               : asked.parent               ? QStringLiteral("other")
                                                            : QStringLiteral("none");
        const QString initial = asked.initial.metaType() == QMetaType::fromType<QColor>()
                                    ? asked.initial.value<QColor>().name()
                                    : asked.initial.toString();
        lines << QStringList{asked.kind, parent,  asked.title,
                             asked.text, initial, QString::number(asked.buttons.toInt())}
                     .join(QLatin1String(" | "));
    }
    return lines.join(QLatin1Char('\n'));
}

QAction *TestPointCommands::action(const char *name) const
{
    return window->findChild<QAction *>(QLatin1String(name));
}

void TestPointCommands::measurementAsksAndStores_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<QVector3D>>("picked");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QVector3D>>("stored");
    QTest::addColumn<QString>("undoText");

    const QString yesNo = QString::number(int(QMessageBox::Yes | QMessageBox::No));
    const auto result = [&yesNo](const char *title, const char *text) {
        return QStringLiteral("information | window | %1 | %2 |  | %3").arg(title, text, yesNo);
    };
    const auto text = [](const char *initial) {
        return QStringLiteral("getMultiLineText | window | Annotation | Please enter annotation "
                              "text | %1 | 0")
            .arg(initial);
    };
    // One that stands out on the white artefact.
    const QString color =
        QStringLiteral("getColor | none |  |  | %1 | 0").arg(contrastingColor(Qt::white).name());

    QTest::newRow("annotation") << "pushButton_note" << QList<QVector3D>{{1, 2, 3}}
                                << QStringList{text(""), color} << int(PointCloud::Annotation)
                                << QList<QVector3D>{{1, 2, 3}} << "Undo Add annotation";
    QTest::newRow("distance")
        << "pushButton_distance" << rightTriangle
        << QStringList{result("Measured length",
                              "Length: 70 mm (30 + 40). Generate an annotation for this?"),
                       text("Length: 70 mm (30 + 40)"), color}
        << int(PointCloud::Distance) << rightTriangle << "Undo Measure distance";
    QTest::newRow("angle") << "pushButton_angle" << rightTriangle
                           << QStringList{result("Measured angle",
                                                 "Angle: 90 degrees. Generate an annotation for "
                                                 "this?"),
                                          text("Angle: 90 degrees"), color}
                           << int(PointCloud::Angle) << rightTriangle << "Undo Measure angle";
    QTest::newRow("area")
        << "pushButton_area" << rightTriangle
        << QStringList{result("Measured area", "Area: 6 square centimeters. Generate an annotation "
                                               "for this?"),
                       text("Area: 6 square centimeters"), color}
        << int(PointCloud::Area)
        << QList<QVector3D>{{20, 40.0f / 3, 0}, {0, 0, 0}, {30, 0, 0}, {30, 40, 0}, {0, 0, 0}}
        << "Undo Measure area";
}

// The new set goes below the existing label, which stays selected; a fresh current set opens.
void TestPointCommands::measurementAsksAndStores()
{
    QFETCH(QString, button);
    QFETCH(QList<QVector3D>, picked);
    QFETCH(QStringList, asked);
    QFETCH(int, typeId);
    QFETCH(QList<QVector3D>, stored);
    QFETCH(QString, undoText);

    setSets({storedSet("Old", PointCloud::Annotation, {{5, 5, 5}})}, {}, 0);
    pick(picked);
    if (button != QLatin1String("pushButton_note"))
        dialogs->answers << int(QMessageBox::Yes);
    dialogs->answers << QStringLiteral("Edge") << QColor(Qt::green);
    click(button);

    QCOMPARE(describeAsked(), asked.join(QLatin1Char('\n')));
    const QList<PointCloud> &sets = mesh.pointClouds;
    QCOMPARE(sets.size(), 3);
    QCOMPARE(sets[0].text, QStringLiteral("Old"));
    QCOMPARE(sets[1], storedSet("Edge", typeId, stored, Qt::green));
    QCOMPARE(sets[2], freshCurrentSet());
    QCOMPARE(window->glWidget->selectedAnnotation, 0);
    QCOMPARE(enabledButtons(), (QStringList{"pushButton_rearrange", "pushButton_editAnnotation",
                                            "pushButton_delete"}));
    QCOMPARE(action("actionUndo")->text(), undoText);
}

void TestPointCommands::measurementsInTheScansUnit_data()
{
    QTest::addColumn<QString>("unit"); // as the Information box names it
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown"); // in the result and as the label's first text
    QTest::newRow("length in metres") << "metres"
                                      << "pushButton_distance"
                                      << "Length: 70 mm (30 + 40)";
    QTest::newRow("area in metres") << "metres"
                                    << "pushButton_area"
                                    << "Area: 6 square centimeters";
    QTest::newRow("length, unit unknown") << "unknown"
                                          << "pushButton_distance"
                                          << "Length: 0.07 units (0.03 + 0.04)";
    QTest::newRow("area, unit unknown") << "unknown"
                                        << "pushButton_area"
                                        << "Area: 0.0006 square units";
    QTest::newRow("angle") << "metres"
                           << "pushButton_angle"
                           << "Angle: 90 degrees";
}

// A scan in metres measures in millimetres and square centimetres; one of unknown unit in units.
// The stored text keeps the value it had when a later change of unit changes what is shown.
void TestPointCommands::measurementsInTheScansUnit()
{
    QFETCH(QString, unit);
    QFETCH(QString, button);
    QFETCH(QString, shown);

    auto *unitBox = window->findChild<QComboBox *>(QStringLiteral("comboBox_unit"));
    QVERIFY(unitBox);
    unitBox->setCurrentText(unit);
    QCOMPARE(unitBox->currentText(), unit);
    QList<QVector3D> picked;
    for (const QVector3D &point : rightTriangle)
        picked << point / 1000;
    pick(picked);
    dialogs->answers << int(QMessageBox::Yes) << shown << QColor(Qt::green);
    click(button);
    QCOMPARE(dialogs->asked.size(), 3);
    QCOMPARE(dialogs->asked[0].text, shown + QStringLiteral(". Generate an annotation for this?"));
    QCOMPARE(dialogs->asked[1].initial.toString(), shown);

    unitBox->setCurrentText(QStringLiteral("millimetres"));
    QCOMPARE(mesh.pointClouds[0].text, shown);
}

void TestPointCommands::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<int>("questions");

    const QVariant yes = int(QMessageBox::Yes);
    const QVariant text = QStringLiteral("Edge");
    const QVariant empty = QString();
    QTest::newRow("annotation: text cancelled") << "pushButton_note" << 1 << QVariantList{} << 1;
    QTest::newRow("annotation: empty text") << "pushButton_note" << 1 << QVariantList{empty} << 1;
    QTest::newRow("annotation: colour cancelled")
        << "pushButton_note" << 1 << QVariantList{text, QVariant()} << 2;
    for (const char *button : {"pushButton_distance", "pushButton_angle", "pushButton_area"}) {
        const auto row = [button](const char *cancel) -> QTestData & {
            return QTest::addRow("%s: %s", button + 11, cancel) << QString::fromLatin1(button) << 3;
        };
        row("answered No") << QVariantList{int(QMessageBox::No)} << 1;
        row("result closed") << QVariantList{} << 1;
        row("text cancelled") << QVariantList{yes, QVariant()} << 2;
        row("empty text") << QVariantList{yes, empty} << 2;
        row("colour cancelled") << QVariantList{yes, text, QVariant()} << 3;
    }
}

void TestPointCommands::cancelChangesNothing()
{
    QFETCH(QString, button);
    QFETCH(int, picked);
    QFETCH(QVariantList, answers);
    QFETCH(int, questions);

    setSets({storedSet("Old", PointCloud::Distance, {{5, 5, 5}, {6, 6, 6}})},
            rightTriangle.first(picked), 0);
    const QList<PointCloud> before = mesh.pointClouds;
    const QStringList enabled = enabledButtons();
    dialogs->answers = answers;
    click(button);

    QCOMPARE(dialogs->asked.size(), questions);
    QCOMPARE(mesh.pointClouds, before);
    QCOMPARE(window->glWidget->selectedAnnotation, 0);
    QCOMPARE(enabledButtons(), enabled);
    QVERIFY(!action("actionUndo")->isEnabled());
}

void TestPointCommands::answeringNoKeepsThePointsForAnotherCommand()
{
    pick(rightTriangle);
    dialogs->answers << int(QMessageBox::No) << int(QMessageBox::Yes) << QStringLiteral("Side")
                     << QColor(Qt::yellow);
    click(QStringLiteral("pushButton_angle"));
    click(QStringLiteral("pushButton_distance"));

    QCOMPARE(dialogs->asked[1].text,
             QStringLiteral("Length: 70 mm (30 + 40). Generate an annotation "
                            "for this?"));
    QCOMPARE(mesh.pointClouds.size(), 2);
    QCOMPARE(mesh.pointClouds[0].points, rightTriangle);
    QCOMPARE(mesh.pointClouds[0].typeId, int(PointCloud::Distance));
}

void TestPointCommands::editChangesTheSelectedSet_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");

    const QVariant newText = QStringLiteral("Rim");
    QTest::newRow("text and colour")
        << 1 << QVariantList{newText, QColor(Qt::green)} << 2 << "Rim" << QColor(Qt::green);
    QTest::newRow("colour cancelled keeps the colour")
        << 1 << QVariantList{newText, QVariant()} << 2 << "Rim" << QColor(Qt::blue);
    QTest::newRow("text cancelled") << 1 << QVariantList{} << 1 << "B" << QColor(Qt::blue);
    QTest::newRow("empty text") << 1 << QVariantList{QString()} << 1 << "B" << QColor(Qt::blue);
    QTest::newRow("nothing selected") << -1 << QVariantList{} << 0 << "B" << QColor(Qt::blue);
    QTest::newRow("the current set selected")
        << 2 << QVariantList{} << 0 << "B" << QColor(Qt::blue);
}

void TestPointCommands::editChangesTheSelectedSet()
{
    QFETCH(int, selected);
    QFETCH(QVariantList, answers);
    QFETCH(int, questions);
    QFETCH(QString, text);
    QFETCH(QColor, color);

    const PointCloud other = storedSet("A", PointCloud::Annotation, {{1, 1, 1}});
    setSets({other, storedSet("B", PointCloud::Angle, rightTriangle, Qt::blue)}, {{9, 9, 9}});
    // A label click as the view reports it, whatever index it leaves.
    window->glWidget->selectedAnnotation = selected;
    emit window->glWidget->annotationSelected();
    dialogs->answers = answers;
    click(QStringLiteral("pushButton_editAnnotation"));

    QCOMPARE(dialogs->asked.size(), questions);
    if (questions > 0)
        QCOMPARE(dialogs->asked[0].initial.toString(), QStringLiteral("B"));
    const QList<PointCloud> &sets = mesh.pointClouds;
    QCOMPARE(sets.size(), 3);
    QCOMPARE(sets[0], other);
    QCOMPARE(sets[1], storedSet(text, PointCloud::Angle, rightTriangle, color));
    QCOMPARE(sets[2].points, (QList<QVector3D>{{9, 9, 9}}));
    QCOMPARE(window->glWidget->selectedAnnotation, selected);
}

void TestPointCommands::deleteRemovesTheSelectedSet_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("order");

    QTest::newRow("first") << 0 << "BC-";
    QTest::newRow("last stored") << 2 << "AB-";
    QTest::newRow("nothing selected") << -1 << "ABC-";
    QTest::newRow("the current set selected") << 3 << "ABC-";
}

// Whatever was removed, the selection and the Edit and Delete buttons are cleared.
void TestPointCommands::deleteRemovesTheSelectedSet()
{
    QFETCH(int, selected);
    QFETCH(QString, order);

    const QList<QVector3D> point{{1, 2, 3}};
    setSets({storedSet("A", 0, point), storedSet("B", 0, point), storedSet("C", 0, point)},
            rightTriangle.first(2));
    window->glWidget->selectedAnnotation = selected;
    emit window->glWidget->annotationSelected();
    click(QStringLiteral("pushButton_delete"));

    QCOMPARE(labelOrder(mesh.pointClouds), order);
    QCOMPARE(mesh.pointClouds.last().points, rightTriangle.first(2));
    QCOMPARE(window->glWidget->selectedAnnotation, -1);
    QCOMPARE(enabledButtons(), (QStringList{"pushButton_distance", "pushButton_removeLast",
                                            "pushButton_reset", "pushButton_rearrange"}));
    QCOMPARE(action("actionUndo")->isEnabled(), order.size() < 4);

    // Rearrange follows the number of stored sets left at once.
    window->glWidget->selectedAnnotation = 0;
    emit window->glWidget->annotationSelected();
    click(QStringLiteral("pushButton_delete"));
    QCOMPARE(child<QPushButton>(*window, "pushButton_rearrange")->isEnabled(),
             mesh.pointClouds.size() > 2);
}

// The label of the set shown highest comes first, as the last frame showed them: the artefact
// is turned upside down, so the set lower in mesh coordinates shows higher.
void TestPointCommands::rearrangeOrdersLabelsLikeTheScreen()
{
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    window->glWidget->artefactMatrix.rotate(180, 0, 0, 1);
    QVERIFY(!window->glWidget->grabFramebuffer().isNull());
    setSets({storedSet("A", PointCloud::Distance, {{0, 60, 0}, {0, -80, 0}}),
             storedSet("B", PointCloud::Angle, {{0, 20, 0}, {0, 90, 0}, {5, 5, 0}}),
             storedSet("C", PointCloud::Annotation, {{0, -60, 0}})},
            {}, 1);
    click(QStringLiteral("pushButton_rearrange"));

    QCOMPARE(labelOrder(mesh.pointClouds), QStringLiteral("CBA-"));
    QCOMPARE(window->glWidget->selectedAnnotation, -1);
    QCOMPARE(enabledButtons(), QStringList{"pushButton_rearrange"});
    QCOMPARE(action("actionUndo")->text(), QStringLiteral("Undo Rearrange annotations"));
}

void TestPointCommands::currentSetCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("left");
    QTest::addColumn<QStringList>("enabled");

    QTest::newRow("remove last") << "pushButton_removeLast" << 2
                                 << QStringList{"pushButton_distance", "pushButton_removeLast",
                                                "pushButton_reset", "pushButton_rearrange"};
    QTest::newRow("delete all") << "pushButton_reset" << 0 << QStringList{"pushButton_rearrange"};
}

// Both work on the picked points only; the three stored annotations stay.
void TestPointCommands::currentSetCommands()
{
    QFETCH(QString, button);
    QFETCH(int, left);
    QFETCH(QStringList, enabled);

    const QList<PointCloud> stored{storedSet("A", 0, {{1, 0, 0}}), storedSet("B", 0, {{2, 0, 0}}),
                                   storedSet("C", 0, {{3, 0, 0}})};
    setSets(stored, rightTriangle);
    click(button);

    QCOMPARE(mesh.pointClouds.first(3), stored);
    QCOMPARE(mesh.pointClouds.last().points, rightTriangle.first(left));
    QCOMPARE(enabledButtons(), enabled);
}

void TestPointCommands::undoRedoRoundTrip_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<QString>("undoText");

    const QVariant yes = int(QMessageBox::Yes);
    const QVariantList label{QStringLiteral("New"), QColor(Qt::green)};
    QTest::newRow("point added") << "add point" << 2 << QVariantList{} << "Undo Add point";
    QTest::newRow("point dragged") << "drag" << 2 << QVariantList{} << "Undo Move point";
    QTest::newRow("last removed") << "pushButton_removeLast" << 3 << QVariantList{}
                                  << "Undo Remove last point";
    QTest::newRow("all removed") << "pushButton_reset" << 3 << QVariantList{}
                                 << "Undo Delete all points";
    QTest::newRow("annotation stored") << "pushButton_note" << 1 << label << "Undo Add annotation";
    QTest::newRow("distance stored")
        << "pushButton_distance" << 3 << (QVariantList{yes} << label) << "Undo Measure distance";
    QTest::newRow("angle stored") << "pushButton_angle" << 3 << (QVariantList{yes} << label)
                                  << "Undo Measure angle";
    QTest::newRow("area stored") << "pushButton_area" << 3 << (QVariantList{yes} << label)
                                 << "Undo Measure area";
    QTest::newRow("edited") << "pushButton_editAnnotation" << 0 << label << "Undo Edit annotation";
    QTest::newRow("deleted") << "pushButton_delete" << 0 << QVariantList{}
                             << "Undo Delete annotation";
    QTest::newRow("rearranged") << "pushButton_rearrange" << 0 << QVariantList{}
                                << "Undo Rearrange annotations";
}

// Undo brings back the exact sets, the selected label and the buttons as they were; redo the
// state after the change.
void TestPointCommands::undoRedoRoundTrip()
{
    QFETCH(QString, change);
    QFETCH(int, picked);
    QFETCH(QVariantList, answers);
    QFETCH(QString, undoText);

    GLWidget *view = window->glWidget;
    setSets({storedSet("A", PointCloud::Annotation, {{0, -10, 0}}, Qt::red),
             storedSet("B", PointCloud::Distance, {{0, 10, 0}, {5, 10, 0}}, Qt::blue)},
            rightTriangle.first(picked), 1);
    const QList<PointCloud> before = mesh.pointClouds;
    const QStringList enabledBefore = enabledButtons();
    QVERIFY(!action("actionUndo")->isEnabled());

    dialogs->answers = answers;
    if (change == QLatin1String("add point")) {
        pick({{7, 7, 7}});
    } else if (change == QLatin1String("drag")) {
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        mesh.pointClouds.last().points[1] = QVector3D(8, 8, 8);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        emit view->pointsDragged();
    } else {
        click(change);
    }
    const QList<PointCloud> after = mesh.pointClouds;
    const int selectedAfter = view->selectedAnnotation;
    const QStringList enabledAfter = enabledButtons();
    QVERIFY(after != before);
    QCOMPARE(action("actionUndo")->text(), undoText);

    action("actionUndo")->trigger();
    QCOMPARE(mesh.pointClouds, before);
    QCOMPARE(view->selectedAnnotation, 1);
    QCOMPARE(enabledButtons(), enabledBefore);
    QVERIFY(!action("actionUndo")->isEnabled());
    QCOMPARE(action("actionRedo")->text(), undoText.replace(QLatin1String("Undo"), "Redo"));

    action("actionRedo")->trigger();
    QCOMPARE(mesh.pointClouds, after);
    QCOMPARE(view->selectedAnnotation, selectedAfter);
    QCOMPARE(enabledButtons(), enabledAfter);
    QVERIFY(!action("actionRedo")->isEnabled());
}

void TestPointCommands::editAndViewMenusBetweenFileAndTools()
{
    QStringList menus;
    for (const QAction *entry : window->menuBar()->actions())
        menus << entry->menu()->objectName();
    QCOMPARE(menus.mid(0, 4), (QStringList{"menuDatei", "menuEdit", "menuView", "menuWerkzeuge"}));

    const QMenu *edit = window->findChild<QMenu *>(QStringLiteral("menuEdit"));
    QCOMPARE(edit->title(), QStringLiteral("Edit"));
    QCOMPARE(edit->actions(), (QList<QAction *>{action("actionUndo"), action("actionRedo")}));
    QCOMPARE(action("actionUndo")->text(), QStringLiteral("Undo"));
    QCOMPARE(action("actionRedo")->text(), QStringLiteral("Redo"));
    QVERIFY(!action("actionUndo")->isEnabled());
    QVERIFY(!action("actionRedo")->isEnabled());
    QVERIFY(action("actionUndo")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    QVERIFY(
        action("actionRedo")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
}

void TestPointCommands::shortcutsUndoAndRedo()
{
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    QApplication::setActiveWindow(window.get());
    pick({{1, 2, 3}, {4, 5, 6}});

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(mesh.pointClouds.last().points, (QList<QVector3D>{{1, 2, 3}}));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(mesh.pointClouds.last().points, (QList<QVector3D>{{1, 2, 3}, {4, 5, 6}}));
}

void TestPointCommands::openingAnotherMeshClearsHistory()
{
    setSets({storedSet("A", 0, {{1, 0, 0}})}, {{2, 0, 0}}, 0);
    click(QStringLiteral("pushButton_delete"));
    pick({{3, 0, 0}});
    action("actionUndo")->trigger();
    QVERIFY(action("actionRedo")->isEnabled());

    window->initialise();
    QVERIFY(!action("actionUndo")->isEnabled());
    QVERIFY(!action("actionRedo")->isEnabled());
    QCOMPARE(mesh.pointClouds, QList<PointCloud>{freshCurrentSet()});
    QCOMPARE(enabledButtons(), QStringList());
}

// The point a drag holds may be gone after an undo; the drag ends with it and records nothing.
void TestPointCommands::undoEndsADragUnderWay()
{
    GLWidget *view = window->glWidget;
    pick({{1, 0, 0}, {2, 0, 0}});
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    view->draggedPoint = 1;
    action("actionUndo")->trigger();
    QCOMPARE(view->draggedPoint, -1);
    QCOMPARE(mesh.pointClouds.last().points.size(), 1);

    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    emit view->pointsDragged();
    QVERIFY(action("actionRedo")->isEnabled());
    QCOMPARE(action("actionUndo")->text(), QStringLiteral("Undo Add point"));
}

// Points clicked onto the surface and dragged across it with the real mouse: one step each.
void TestPointCommands::mouseChangesAreUndoneOneByOne()
{
    mesh.setGeometry(gridGeometry(10, 10, 10, QVector3D(), flat));
    window->initialise();
    window->glWidget->initialise();
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(1200, 900);
    window->show();
    GLWidget *view = window->glWidget;
    view->paintAnnotations = true;
    view->updateGL();

    const QPoint centre(view->width() / 2, view->height() / 2);
    const QPoint second = centre + QPoint(60, 0);
    QTest::mouseClick(view, Qt::LeftButton, {}, centre);
    QTest::mouseClick(view, Qt::LeftButton, {}, second);
    const QList<QVector3D> clicked = mesh.pointClouds.last().points;
    QCOMPARE(clicked.size(), 2);
    QTest::mousePress(view, Qt::LeftButton, {}, second);
    QTest::mouseMove(view, second + QPoint(0, 40));
    QTest::mouseRelease(view, Qt::LeftButton, {}, second + QPoint(0, 40));
    const QList<QVector3D> dragged = mesh.pointClouds.last().points;
    QCOMPARE(dragged.size(), 2);
    QVERIFY(dragged[1] != clicked[1]);

    const QList<QList<QVector3D>> undone{clicked, clicked.first(1), {}};
    const QStringList undoTexts{"Undo Move point", "Undo Add point", "Undo Add point"};
    for (int step = 0; step < 3; ++step) {
        QCOMPARE(action("actionUndo")->text(), undoTexts[step]);
        action("actionUndo")->trigger();
        QCOMPARE(mesh.pointClouds.last().points, undone[step]);
    }
    QVERIFY(!action("actionUndo")->isEnabled());
    for (int step = 0; step < 3; ++step)
        action("actionRedo")->trigger();
    QCOMPARE(mesh.pointClouds.last().points, dragged);
}

void TestPointCommands::storedMeasurementIsDrawn_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<QVector3D>>("picked");
    QTest::addColumn<QList<QVector3D>>("covered"); // points of the drawn set, mesh coordinates
    QTest::addColumn<QVector3D>("anchor");
    QTest::addColumn<bool>("orthographic");

    const QVector3D a(0, -20, 0), b(40, -20, 0), c(40, 20, 0), d(0, 20, 0);
    for (const bool orthographic : {false, true}) {
        const char *projection = orthographic ? ", orthographic" : "";
        QTest::addRow("distance%s", projection)
            << "pushButton_distance" << QList<QVector3D>{a, b, c}
            << QList<QVector3D>{(a + b) / 2, (b + c) / 2} << a << orthographic;
        QTest::addRow("angle%s", projection)
            << "pushButton_angle" << QList<QVector3D>{a, b, c}
            << QList<QVector3D>{(a + b) / 2, (b + c) / 2} << b << orthographic;
        QTest::addRow("area%s", projection)
            << "pushButton_area" << QList<QVector3D>{a, b, c, d}
            << QList<QVector3D>{QVector3D(10, -10, 0), QVector3D(30, 10, 0)} << QVector3D(20, 0, 0)
            << orthographic;
    }
}

// A stored set shows in its colour, 60 % opaque over the grey background, with its label in the
// first box and a leader line toward its anchor.
void TestPointCommands::storedMeasurementIsDrawn()
{
    QFETCH(QString, button);
    QFETCH(QList<QVector3D>, picked);
    QFETCH(QList<QVector3D>, covered);
    QFETCH(QVector3D, anchor);
    QFETCH(bool, orthographic);

    GLWidget *view = window->glWidget;
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    action("actionOrthographic")->setChecked(orthographic);
    action("actionScaleBar")->setChecked(false); // nothing over the label column's corner
    view->lighting = false;                      // no light markers over the sets
    view->backgroundLowerColor = view->backgroundUpperColor = QVector3D(0.5f, 0.5f, 0.5f);
    view->paintAnnotations = true;
    pick(picked);
    dialogs->answers << int(QMessageBox::Yes) << QStringLiteral("Measured") << QColor(Qt::green);
    click(button);
    const QImage image = view->grabFramebuffer();
    QVERIFY2(view->glProblem().isEmpty(), qPrintable(view->glProblem()));

    const QMatrix4x4 mvp = view->modelViewProjection();
    const auto pixel = [&](const QVector3D &point) {
        return *screenPoint(mvp, point, view->size());
    };
    for (const QVector3D &point : covered)
        QVERIFY2(near(image.pixel(pixel(point)), QColor(51, 204, 51)),
                 qPrintable(QStringLiteral("%1, %2").arg(pixel(point).x()).arg(pixel(point).y())));
    QVERIFY(near(image.pixel(pixel(QVector3D(20, 40, 0))), QColor(128, 128, 128)));

    QCOMPARE(view->labelLayout.labels.size(), 1);
    const PlacedLabel &label = view->labelLayout.labels.first();
    QVERIFY(near(image.pixel(label.box.bottomLeft() + QPoint(10, -2)), QColor(88, 88, 88)));
    bool text = false;
    for (int x = label.text.left(); x < label.text.right() && !text; ++x)
        for (int y = label.text.top(); y < label.text.bottom() && !text; ++y)
            text = qGray(image.pixel(x, y)) > 200;
    QVERIFY(text);
    const QPoint start = label.leaderStart, end = pixel(anchor);
    QCOMPARE(label.anchor, end);
    QVERIFY(anyPixelAround(image, start + (end - start) * 0.3, isLeaderGreen));
    QVERIFY(anyPixelAround(image, start + (end - start) * 0.5, isLeaderGreen));
}

// Clicks near points of a cloud pick the points themselves, which the distance then measures.
void TestPointCommands::pointCloudIsMeasured()
{
    const QVector3D first(-30, 0, 0), second(0, 40, 0);
    MeshGeometry cloud;
    cloud.vertices = {first, {-30, -40, 0}, second};
    cloud.colors = QList<QVector3D>(3, QVector3D(1, 1, 1));
    mesh.setGeometry(std::move(cloud));
    GLWidget *view = window->glWidget;
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    view->fillBuffers();
    window->findChild<QCheckBox *>(QStringLiteral("checkBox_annotations"))->setChecked(true);
    view->grabFramebuffer(); // a frame sets the matrices that picking uses

    for (const QVector3D &point : {first, second}) {
        const QPointF shown = *windowPosition(view->modelViewProjection(), point, view->size());
        QTest::mouseClick(view, Qt::LeftButton, {}, (shown + QPointF(6, -5)).toPoint());
    }
    QCOMPARE(mesh.pointClouds.last().points, (QList<QVector3D>{first, second}));
    dialogs->answers << int(QMessageBox::Yes) << QStringLiteral("Span") << QColor(Qt::green);
    click(QStringLiteral("pushButton_distance"));
    QCOMPARE(mesh.pointClouds.first().points, (QList<QVector3D>{first, second}));
    QCOMPARE(dialogs->asked.first().text,
             QStringLiteral("Length: 50 mm. Generate an annotation for this?"));
}

QTEST_MAIN(TestPointCommands)
#include "tst_pointcommands.moc"
