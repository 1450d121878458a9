// SPDX-License-Identifier: GPL-3.0-or-later
// The window's list of measurements and annotations, the readout while picking, the labels a
// user reaches, the colour offered for a new annotation, multi-line texts and the export.
#include "app/measurementdock.h"
#include "filewindow.h"
#include "fixturefile.h"
#include "meshfixtures.h"
#include "points/annotationcolor.h"
#include "points/pointsetlist.h"
#include "pointsetfixtures.h"
#include "scene/labelgeometry.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSortFilterProxyModel>
#include <QtTest>

namespace {

const QList<QVector3D> rightAngle{{0, 0, 5}, {30, 0, 5}, {30, 40, 5}};

// A plane wider than the view at the reset camera, so that every click lands on the surface.
MeshGeometry plane()
{
    return gridGeometry(40, 40, 10, QVector3D(), flat);
}

QString readAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestMainWindowMeasurements : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat()); }

private slots:
    void listFollowsEveryChange();
    void listShownWhenTheMeshHasStoredSets();
    void rowAndLabelSelectEachOther();
    void choosingAnOffScreenSetCentresIt();
    void doubleClickEdits_data();
    void doubleClickEdits();
    void deleteKeyDeletesWithUndo();
    void sortingByColumns();
    void copyGivesTabSeparatedRows();
    void readoutWhilePicking();
    void nineAnnotationsInAShortWindowAllReachable();
    void noCrossingAfterAddingSetsInACrossingOrder();
    void colourOffered_data();
    void colourOffered();
    void multiLineTextThroughSaveAndOpen();
    void exportFromTheFileMenu_data();
    void exportFromTheFileMenu();
    void exportFailureSaysWhy();
};

namespace {

MeasurementDock &dockOf(PanelWindow &w)
{
    return *w.child<MeasurementDock>("dockWidget_measurements");
}

// The rows as the table shows them, top to bottom: "#|kind|value|text|colour|points".
QStringList listed(PanelWindow &w)
{
    const QAbstractItemModel *model = w.child<QTableView>("tableView_measurements")->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < model->columnCount(); ++column)
            fields << model->index(row, column).data().toString();
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// Stored sets as a settings file leaves them, shown as every change shows them.
void setSets(PanelWindow &w, const QList<PointCloud> &stored)
{
    w.mesh.pointClouds = stored;
    w.mesh.pointClouds << freshCurrentSet();
    QMetaObject::invokeMethod(&w.window, "showPointSets");
    w.view.updateGL();
}

// Points the view adds as a left click on the surface adds them.
void pick(PanelWindow &w, const QList<QVector3D> &points)
{
    for (const QVector3D &point : points) {
        w.mesh.pointClouds.last().points << point;
        emit w.view.pointAdded();
    }
}

// Stores the current set with the button: the result answered Yes, then the text and colour.
void store(PanelWindow &w, const char *button, const QString &text, const QColor &color)
{
    if (QByteArray(button) != "pushButton_note")
        w.dialogs.answers << int(QMessageBox::Yes);
    w.dialogs.answers << text << color;
    w.child<QPushButton>(button)->click();
}

// A window on the plane with points and labels shown, drawn once.
struct LabelWindow : PanelWindow
{
    explicit LabelWindow(const QSize &size = QSize(1100, 750))
        : PanelWindow(plane())
    {
        window.resize(size);
        child<QCheckBox>("checkBox_annotations")->setChecked(true);
        frame();
    }

    QPoint rowCentre(int set)
    {
        auto *table = child<QTableView>("tableView_measurements");
        const auto *sorted = static_cast<QSortFilterProxyModel *>(table->model());
        return table->visualRect(sorted->mapFromSource(sorted->sourceModel()->index(set, 0)))
            .center();
    }
    void clickRow(int set)
    {
        QTest::mouseClick(child<QTableView>("tableView_measurements")->viewport(), Qt::LeftButton,
                          {}, rowCentre(set));
    }
    // A real click on the surface where the mesh point shows.
    void clickOn(const QVector3D &point)
    {
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          *screenPoint(view.modelViewProjection(), point, view.size()));
    }
};

} // namespace

// Add, edit, delete, rearrange, undo, redo: the list shows the sets as they are after each.
void TestMainWindowMeasurements::listFollowsEveryChange()
{
    LabelWindow w;
    QCOMPARE(listed(w), QStringList());
    pick(w, {{0, -40, 0}});
    store(w, "pushButton_note", QStringLiteral("Rim"), Qt::red);
    pick(w, rightAngle);
    store(w, "pushButton_distance", QStringLiteral("Crack"), Qt::green);
    pick(w, {{0, 0, 0}, {30, 0, 0}, {30, 40, 0}});
    store(w, "pushButton_area", QStringLiteral("Flake"), Qt::blue);
    const QStringList stored{"1|Annotation||Rim|#ff0000|1",
                             "2|Distance|70 mm (30 + 40)|Crack|#00ff00|3",
                             "3|Area|6 square centimeters|Flake|#0000ff|3"};
    QCOMPARE(listed(w), stored);

    w.view.selectedAnnotation = 1;
    emit w.view.annotationSelected();
    w.dialogs.answers << QStringLiteral("Long crack") << QVariant();
    w.child<QPushButton>("pushButton_editAnnotation")->click();
    QCOMPARE(listed(w)[1], QStringLiteral("2|Distance|70 mm (30 + 40)|Long crack|#00ff00|3"));
    w.child<QPushButton>("pushButton_delete")->click();
    QCOMPARE(listed(w), (QStringList{stored[0], "2|Area|6 square centimeters|Flake|#0000ff|3"}));
    // The annotation lies lowest on screen: it goes last.
    w.child<QPushButton>("pushButton_rearrange")->click();
    QCOMPARE(listed(w), (QStringList{"1|Area|6 square centimeters|Flake|#0000ff|3",
                                     "2|Annotation||Rim|#ff0000|1"}));
    for (int step = 0; step < 3; ++step)
        w.child<QAction>("actionUndo")->trigger();
    QCOMPARE(listed(w), stored);
    w.child<QAction>("actionRedo")->trigger();
    QCOMPARE(listed(w)[1], QStringLiteral("2|Distance|70 mm (30 + 40)|Long crack|#00ff00|3"));

    // A change of the scan's unit converts the values.
    w.child<QComboBox>("comboBox_unit")->setCurrentText(QStringLiteral("centimetres"));
    QCOMPARE(listed(w)[1], QStringLiteral("2|Distance|700 mm (300 + 400)|Long crack|#00ff00|3"));
}

// Open shows the list for a mesh with stored sets and hides it for one without; the View menu
// toggles it; the first set stored in a session brings it up.
void TestMainWindowMeasurements::listShownWhenTheMeshHasStoredSets()
{
    FileWindow w;
    const QString bare = FileWindow::writeMesh(QStringLiteral("bare.ply"));
    const QString noted = FileWindow::writeMesh(QStringLiteral("noted.ply"));
    writeFixtureFile(QStringLiteral("noted.xml"),
                     "<settings><domPointClouds><domPointCloud text=\"Rim\" typeId=\"0\">"
                     "<color red=\"255\"/><points><point x=\"1\" y=\"2\" z=\"3\"/></points>"
                     "</domPointCloud></domPointClouds></settings>");
    MeasurementDock &dock = dockOf(w);
    QAction *toggle = w.child<QAction>("actionMeasurementList");
    QVERIFY(w.child<QMenu>("menuView")->actions().contains(toggle));
    QCOMPARE(toggle->text(), QStringLiteral("Measurements and annotations"));

    w.open(noted);
    QVERIFY(dock.isVisible());
    QCOMPARE(listed(w), QStringList{"1|Annotation||Rim|#ff0000|1"});
    w.open(bare);
    QVERIFY(!dock.isVisible());
    QCOMPARE(listed(w), QStringList());
    toggle->trigger();
    QVERIFY(dock.isVisible());
    toggle->trigger();
    QVERIFY(!dock.isVisible());

    pick(w, {{0, 0, 0}});
    store(w, "pushButton_note", QStringLiteral("First"), Qt::red);
    QVERIFY(dock.isVisible());
}

void TestMainWindowMeasurements::rowAndLabelSelectEachOther()
{
    LabelWindow w;
    pick(w, {{-30, 30, 0}});
    store(w, "pushButton_note", QStringLiteral("A"), Qt::red);
    pick(w, {{30, -30, 0}});
    store(w, "pushButton_note", QStringLiteral("B"), Qt::blue);
    auto *table = w.child<QTableView>("tableView_measurements");
    QVERIFY(!w.child<QPushButton>("pushButton_delete")->isEnabled());

    w.clickRow(1);
    QCOMPARE(w.view.selectedAnnotation, 1);
    QVERIFY(w.child<QPushButton>("pushButton_delete")->isEnabled());
    QVERIFY(w.child<QPushButton>("pushButton_editAnnotation")->isEnabled());

    // A click on the other label selects its row.
    const QList<PlacedLabel> &labels = w.view.labelLayout.labels;
    const auto label =
        std::find_if(labels.begin(), labels.end(), [](const PlacedLabel &l) { return l.set == 0; });
    QVERIFY(label != labels.end());
    QTest::mouseClick(&w.view, Qt::LeftButton, {}, label->box.center());
    QCOMPARE(w.view.selectedAnnotation, 0);
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().first().data().toString(),
             QStringLiteral("1"));

    // Delete clears the selection in both.
    w.child<QPushButton>("pushButton_delete")->click();
    QVERIFY(table->selectionModel()->selectedRows().isEmpty());
}

// A set whose anchor is outside the view turns the camera's centre to it; one in view leaves the
// camera alone.
void TestMainWindowMeasurements::choosingAnOffScreenSetCentresIt()
{
    LabelWindow w;
    setSets(w, {storedSet("In view", 0, {{10, 10, 0}}), storedSet("Far out", 0, {{180, 0, 0}})});

    w.clickRow(0);
    QCOMPARE(w.view.camCenter, QVector3D());
    w.clickRow(1);
    QCOMPARE(w.view.camCenter, QVector3D(180, 0, 0));
    const std::optional<QPoint> shown =
        screenPoint(w.view.modelViewProjection(), QVector3D(180, 0, 0), w.view.size());
    QVERIFY(shown && QLineF(*shown, w.view.rect().center()).length() < 2);
}

void TestMainWindowMeasurements::doubleClickEdits_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("row");

    QTest::newRow("text") << 3 << QVariant(QStringLiteral("Rim\nnorth side"))
                          << "getMultiLineText Rim"
                          << "1|Annotation||Rim north side|#ff0000|1";
    QTest::newRow("text cancelled") << 1 << QVariant() << "getMultiLineText Rim"
                                    << "1|Annotation||Rim|#ff0000|1";
    QTest::newRow("colour") << 4 << QVariant(QColor(Qt::green)) << "getColor #ff0000"
                            << "1|Annotation||Rim|#00ff00|1";
}

void TestMainWindowMeasurements::doubleClickEdits()
{
    QFETCH(int, column);
    QFETCH(QVariant, answer);
    QFETCH(QString, asked);
    QFETCH(QString, row);

    LabelWindow w;
    pick(w, {{0, 0, 0}});
    store(w, "pushButton_note", QStringLiteral("Rim"), Qt::red);
    w.dialogs.asked.clear();
    w.dialogs.answers = {answer};
    auto *table = w.child<QTableView>("tableView_measurements");
    const QRect cell = table->visualRect(table->model()->index(0, column));
    // As the window system sends it: a click, then the second press as a double click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    w.dialogs.asked.clear();
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());

    QCOMPARE(w.dialogs.asked.size(), 1);
    const AskedDialog question = w.dialogs.asked.first();
    const QString initial = question.initial.metaType() == QMetaType::fromType<QColor>()
                                ? question.initial.value<QColor>().name()
                                : question.initial.toString();
    QCOMPARE(question.kind + ' ' + initial, asked);
    QCOMPARE(listed(w), QStringList{row});
    QCOMPARE(w.child<QAction>("actionUndo")->text(), answer.isValid()
                                                         ? QStringLiteral("Undo Edit annotation")
                                                         : QStringLiteral("Undo Add annotation"));
}

// Delete on the list deletes every selected set in one step, which Undo brings back.
void TestMainWindowMeasurements::deleteKeyDeletesWithUndo()
{
    LabelWindow w;
    for (const char *text : {"A", "B", "C"}) {
        pick(w, {{0, 0, 0}});
        store(w, "pushButton_note", QString::fromLatin1(text), Qt::red);
    }
    const QList<PointCloud> before = w.mesh.pointClouds;
    auto *table = w.child<QTableView>("tableView_measurements");
    QApplication::setActiveWindow(&w.window);
    w.clickRow(0);
    table->setFocus();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, w.rowCentre(2));
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(labelOrder(w.mesh.pointClouds), QStringLiteral("B-"));
    QCOMPARE(w.view.selectedAnnotation, -1);
    QCOMPARE(w.child<QAction>("actionUndo")->text(), QStringLiteral("Undo Delete annotations"));
    w.child<QAction>("actionUndo")->trigger();
    QCOMPARE(w.mesh.pointClouds, before);
}

// A click on a column's header sorts by it; values by their numbers, not their texts.
void TestMainWindowMeasurements::sortingByColumns()
{
    LabelWindow w;
    setSets(w, {storedSet("b", 1, {{0, 0, 0}, {9, 0, 0}}),
                storedSet("C", 1, {{0, 0, 0}, {10, 0, 0}}), storedSet("a", 0, {{0, 0, 0}})});
    auto *table = w.child<QTableView>("tableView_measurements");
    QHeaderView *header = table->horizontalHeader();
    const auto sortBy = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
        QStringList texts;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            texts << table->model()->index(row, 3).data().toString();
        return texts.join(QString());
    };
    QCOMPARE(sortBy(2), QStringLiteral("abC")); // no value, 9 mm, 10 mm
    QCOMPARE(sortBy(2), QStringLiteral("Cba"));
    QCOMPARE(sortBy(3), QStringLiteral("abC")); // texts, whatever their case
    QCOMPARE(sortBy(0), QStringLiteral("bCa")); // list order
}

// Ctrl+C on the list: the selected rows, or all, tab-separated, a text of several lines quoted.
void TestMainWindowMeasurements::copyGivesTabSeparatedRows()
{
    LabelWindow w;
    setSets(w, {storedSet("Crack", 1, rightAngle),
                storedSet("Rim\n\"north\"", 0, {{1, 2, 3}}, Qt::blue)});
    auto *table = w.child<QTableView>("tableView_measurements");
    QApplication::setActiveWindow(&w.window);
    table->setFocus();
    table->clearSelection();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("1\tDistance\t70 mm (30 + 40)\tCrack\t#ff0000\t3\n"
                            "2\tAnnotation\t\t\"Rim\n\"\"north\"\"\"\t#0000ff\t1\n"));
    w.clickRow(1);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("2\tAnnotation")));
}

// While points are picked the status bar says what they measure; a dragged point updates it.
void TestMainWindowMeasurements::readoutWhilePicking()
{
    LabelWindow w;
    auto *readout = w.child<QLabel>("label_measurementReadout");
    QVERIFY(w.window.statusBar()->isAncestorOf(readout));
    pick(w, {{0, 0, 0}});
    QCOMPARE(readout->text(), QString());
    pick(w, {{30, 0, 0}});
    QCOMPARE(readout->text(), QStringLiteral("Length: 30 mm"));
    pick(w, {{30, 40, 0}});
    QCOMPARE(readout->text(), QStringLiteral("Length: 70 mm (30 + 40) \u00b7 Angle: 90 degrees "
                                             "\u00b7 Area: 6 square centimeters"));
    pick(w, {{0, 40, 0}});
    QCOMPARE(readout->text(), QStringLiteral("Length: 100 mm (30 + 40 + 30) \u00b7 Area: 12 "
                                             "square centimeters"));
    w.child<QPushButton>("pushButton_reset")->click();
    QCOMPARE(readout->text(), QString());

    // Real clicks, then the second point dragged farther away.
    w.clickOn({0, 0, 0});
    w.clickOn({20, 0, 0});
    const QString clicked = readout->text();
    const QRegularExpressionMatch length =
        QRegularExpression(QStringLiteral("^Length: ([0-9.]+) mm$")).match(clicked);
    QVERIFY2(length.hasMatch() && qAbs(length.captured(1).toDouble() - 20) < 0.5,
             qPrintable(clicked));
    const QPoint second = *screenPoint(w.view.modelViewProjection(), {20, 0, 0}, w.view.size());
    QTest::mousePress(&w.view, Qt::LeftButton, {}, second);
    QTest::mouseMove(&w.view, second + QPoint(60, 0));
    QVERIFY2(readout->text() != clicked && readout->text().startsWith(QStringLiteral("Length: ")),
             qPrintable(readout->text()));
    QTest::mouseRelease(&w.view, Qt::LeftButton, {}, second + QPoint(60, 0));
}

// Nine annotations of six lines each in a short window: each is selected by a click on its
// label, or, where the view says how many have no room, through the list.
void TestMainWindowMeasurements::nineAnnotationsInAShortWindowAllReachable()
{
    LabelWindow w(QSize(1100, 330));
    for (int i = 0; i < 9; ++i) {
        pick(w, {{-80.0f + 20 * i, 20.0f - 5 * i, 0}});
        store(w, "pushButton_note",
              QStringLiteral("Find %1\nlayer %2\nsherd\nrim\nglazed\nbox %3")
                  .arg(i)
                  .arg(i + 2)
                  .arg(i * 7),
              Qt::red);
    }
    const LabelLayout layout = w.view.labelLayout;
    // Both columns in use, and not all of them shown.
    QVERIFY(std::any_of(layout.labels.begin(), layout.labels.end(),
                        [](const PlacedLabel &l) { return l.rightColumn; }));
    QVERIFY2(layout.notShown > 0, "the window is not short enough for the test");
    QCOMPARE(layout.labels.size() + layout.notShown, 9);
    QVERIFY(layout.note.bottom() < w.view.height());

    int byLabel = 0, byList = 0;
    for (int set = 0; set < 9; ++set) {
        w.view.selectedAnnotation = -1;
        w.view.updateGL();
        const LabelLayout shown = w.view.labelLayout;
        const auto label = std::find_if(shown.labels.begin(), shown.labels.end(),
                                        [set](const PlacedLabel &l) { return l.set == set; });
        if (label != shown.labels.end()) {
            QVERIFY(w.view.rect().contains(label->box));
            QTest::mouseClick(&w.view, Qt::LeftButton, {}, label->box.center());
            ++byLabel;
        } else {
            w.clickRow(set);
            ++byList;
        }
        QCOMPARE(w.view.selectedAnnotation, set);
        // The selected set has its label in view.
        QVERIFY(std::any_of(w.view.labelLayout.labels.begin(), w.view.labelLayout.labels.end(),
                            [set](const PlacedLabel &l) { return l.set == set; }));
    }
    QCOMPARE(byList, layout.notShown);
    QCOMPARE(byLabel + byList, 9);
}

// Annotations clicked onto the surface from the bottom up, each below the last label: in list
// order their leader lines cross; ordered like their anchors they do not.
void TestMainWindowMeasurements::noCrossingAfterAddingSetsInACrossingOrder()
{
    LabelWindow w;
    for (int i = 0; i < 4; ++i) {
        w.clickOn({-20.0f + 15 * i, -60.0f + 35 * i, 0});
        store(w, "pushButton_note", QStringLiteral("Find %1").arg(i), Qt::red);
    }
    QCOMPARE(w.mesh.pointClouds.size(), 5);
    const QList<PlacedLabel> labels = w.view.labelLayout.labels;
    QCOMPARE(labels.size(), 4);

    // The same places taken in list order from the top, as the column stood before.
    QList<PlacedLabel> inListOrder = labels;
    for (const PlacedLabel &label : labels)
        inListOrder[label.set].anchor = label.anchor;
    int crossedBefore = 0, crossedNow = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            crossedBefore += leadersCross(inListOrder[i], inListOrder[j]) ? 1 : 0;
            crossedNow += leadersCross(labels[i], labels[j]) ? 1 : 0;
        }
    }
    QVERIFY(crossedBefore > 0);
    QCOMPARE(crossedNow, 0);
}

void TestMainWindowMeasurements::colourOffered_data()
{
    QTest::addColumn<QColor>("artefact"); // chosen under Options; invalid: as the scan starts
    QTest::newRow("white scan") << QColor();
    QTest::newRow("black scan") << QColor(Qt::black);
    QTest::newRow("clay") << QColor(180, 120, 80);
}

// The colour question of a new annotation starts at a colour that stands out on the artefact,
// that of a set being edited at the set's own.
void TestMainWindowMeasurements::colourOffered()
{
    QFETCH(QColor, artefact);
    LabelWindow w;
    if (artefact.isValid()) {
        w.dialogs.answers << artefact;
        w.child<QAction>("actionArtefact")->trigger();
    }
    const QColor shown = artefact.isValid() ? artefact : QColor(Qt::white);
    pick(w, {{0, 0, 0}});
    w.dialogs.asked.clear();
    store(w, "pushButton_note", QStringLiteral("Rim"), Qt::green);
    const QColor offered = w.dialogs.asked.last().initial.value<QColor>();
    QVERIFY2(contrastRatio(offered, shown) >= 2.5, qPrintable(offered.name()));

    w.view.selectedAnnotation = 0;
    emit w.view.annotationSelected();
    w.dialogs.answers << QStringLiteral("Rim") << QVariant();
    w.child<QPushButton>("pushButton_editAnnotation")->click();
    QCOMPARE(w.dialogs.asked.last().initial.value<QColor>(), QColor(Qt::green));
}

// A text of several lines is stored whole, shown in a box as tall as its lines, and comes back
// from the settings file as it was.
void TestMainWindowMeasurements::multiLineTextThroughSaveAndOpen()
{
    FileWindow w;
    const QString mesh = FileWindow::writeMesh(QStringLiteral("tablet.ply"), plane());
    w.open(mesh);
    w.child<QCheckBox>("checkBox_annotations")->setChecked(true);
    const QString text = QStringLiteral("Rim, north side\n\tglaze flaking\r\nsee photo 12");
    pick(w, {{0, 0, 0}});
    w.dialogs.asked.clear();
    store(w, "pushButton_note", text, Qt::red);
    QCOMPARE(w.dialogs.asked[0].kind, QStringLiteral("getMultiLineText"));
    w.child<QAction>("actionSave")->trigger();

    w.open(mesh);
    QCOMPARE(w.mesh.pointClouds.size(), 2);
    QCOMPARE(w.mesh.pointClouds[0].text, text);
    w.view.updateGL();
    QCOMPARE(w.view.labelLayout.labels.size(), 1);
    QVERIFY(w.view.labelLayout.labels[0].box.height() > 3 * QFontMetrics(QFont()).height());
}

void TestMainWindowMeasurements::exportFromTheFileMenu_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("table") << "tablet-measurements.csv";
    QTest::newRow("web annotations") << "tablet-measurements.json";
}

// The distance over three points and a point annotation, as a user exports them; the settings
// file and the unsaved mark stay as they were.
void TestMainWindowMeasurements::exportFromTheFileMenu()
{
    QFETCH(QString, name);
    FileWindow w;
    const QString mesh = FileWindow::writeMesh(QStringLiteral("tablet.ply"), plane());
    w.open(mesh);
    pick(w, rightAngle);
    store(w, "pushButton_distance", QStringLiteral("Crack"), Qt::red);
    pick(w, {{1, 2, 3}});
    store(w, "pushButton_note", QStringLiteral("Glaze"), Qt::green);
    const QString title = w.window.windowTitle();
    QAction *action = w.child<QAction>("actionExportMeasurements");
    const QList<QAction *> file = w.child<QMenu>("menuDatei")->actions();
    QCOMPARE(file.indexOf(action), file.indexOf(w.child<QAction>("actionSave")) + 1);

    w.dialogs.asked.clear();
    const QString fileName = QDir::current().absoluteFilePath(name);
    w.dialogs.answers << fileName;
    action->trigger();
    QCOMPARE(w.dialogs.asked.size(), 1);
    QCOMPARE(w.dialogs.asked[0].kind, QStringLiteral("getSaveFileName"));
    QCOMPARE(w.dialogs.asked[0].initial.toString(),
             QDir::current().absoluteFilePath(QStringLiteral("tablet-measurements.csv")));
    QVERIFY(w.window.statusBar()->currentMessage().contains(name));
    QVERIFY(!QFileInfo::exists(QStringLiteral("tablet.xml")));
    QCOMPARE(w.window.windowTitle(), title);

    const QString written = readAll(fileName);
    if (name.endsWith(QLatin1String(".csv"))) {
        QVERIFY2(written.contains(QStringLiteral(
                     "1,distance,Crack,70,mm,30;40,#ff0000,3,0,0,5,30,0,5,30,40,5\r\n")),
                 qPrintable(written));
        QVERIFY(written.contains(QStringLiteral("2,annotation,Glaze,,,,#00ff00,1,1,2,3,")));
        return;
    }
    const QJsonArray items = QJsonDocument::fromJson(written.toUtf8())["items"].toArray();
    QCOMPARE(items.size(), 2);
    const QJsonObject distance = items[0]["target"]["selector"][0].toObject();
    QCOMPARE(distance["value"].toString(), QStringLiteral("LINESTRING Z (0 0 5, 30 0 5, 30 40 5)"));
    QVERIFY(items[0]["body"]["value"].toString().contains(QStringLiteral("70 mm (30 + 40)")));
    QCOMPARE(items[1]["target"]["selector"][0]["type"].toString(), QStringLiteral("PointSelector"));
    QFile scan(mesh);
    QVERIFY(scan.open(QIODevice::ReadOnly));
    const QString id = items[1]["target"]["source"]["id"].toString();
    QCOMPARE(id, QStringLiteral("ni:///sha-256;") +
                     QCryptographicHash::hash(scan.readAll(), QCryptographicHash::Sha256)
                         .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void TestMainWindowMeasurements::exportFailureSaysWhy()
{
    LabelWindow w;
    w.dialogs.answers << QDir::current().absoluteFilePath(QStringLiteral("notes.txt"));
    w.child<QAction>("actionExportMeasurements")->trigger();
    QCOMPARE(w.dialogs.asked.last().kind, QStringLiteral("information"));
    QVERIFY(w.dialogs.asked.last().text.contains(QStringLiteral(".csv or .json")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("notes.txt")));
    // Cancelled: nothing asked beyond the file.
    w.dialogs.asked.clear();
    w.child<QAction>("actionExportMeasurements")->trigger();
    QCOMPARE(w.dialogs.asked.size(), 1);
}

QTEST_MAIN(TestMainWindowMeasurements)
#include "tst_mainwindowmeasurements.moc"
