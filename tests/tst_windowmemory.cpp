// SPDX-License-Identifier: GPL-3.0-or-later
// The window comes back as the user left it: size, position, maximised, tool bars, and the panel
// choices that belong to no scan. Each test program keeps its settings in a folder of its own.
#include "app/windowmemory.h"
#include "panelwindow.h"

#include <QSettings>
#include <QtTest>

class TestWindowMemory : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat()); }

private slots:
    void init() { QSettings().clear(); }
    void firstRunFillsTheScreen();
    void placementComesBack_data();
    void placementComesBack();
    void rotationStepComesBack();
    void pointSizeComesBack();
};

// The view asks for more room than a screen has.
void TestWindowMemory::firstRunFillsTheScreen()
{
    PanelWindow w;
    showMainWindow(w.window);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QVERIFY(w.window.isMaximized());
}

void TestWindowMemory::placementComesBack_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

void TestWindowMemory::placementComesBack()
{
    QFETCH(bool, maximised);
    const QRect placed(70, 90, 900, 650);
    {
        PanelWindow last;
        // Placed before it is shown: without a window manager, as under xvfb-run, nobody takes
        // back a maximised window's state once it is on screen.
        last.window.setGeometry(placed);
        if (maximised)
            last.window.setWindowState(Qt::WindowMaximized);
        last.child<QToolBar>("mainToolBar")->hide();
        last.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&last.window));
        QVERIFY(last.window.close());
    }
    PanelWindow next;
    showMainWindow(next.window);
    QVERIFY(QTest::qWaitForWindowExposed(&next.window));
    QCOMPARE(next.window.isMaximized(), maximised);
    QCOMPARE(next.window.normalGeometry(), placed);
    QVERIFY(!next.child<QToolBar>("mainToolBar")->isVisible());
}

// The step of the rotation buttons is the user's habit, not part of a scan.
void TestWindowMemory::rotationStepComesBack()
{
    {
        PanelWindow last;
        showMainWindow(last.window);
        last.child<QRadioButton>("radioButton_6")->click();
        last.child<QLineEdit>("lineEdit")->setText(QStringLiteral("12.5"));
        QVERIFY(last.window.close());
    }
    PanelWindow next;
    QVERIFY(next.child<QRadioButton>("radioButton_4")->isChecked());
    showMainWindow(next.window);
    QVERIFY(next.child<QRadioButton>("radioButton_6")->isChecked());
    QCOMPARE(next.child<QLineEdit>("lineEdit")->text(), QStringLiteral("12.5"));
    next.child<QPushButton>("pushButton_left")->click();
    QCOMPARE(next.view.camHorizontalRotation, 347.5);
}

void TestWindowMemory::pointSizeComesBack()
{
    {
        PanelWindow last;
        showMainWindow(last.window);
        last.child<QSlider>("horizontalSlider_pointSize")->setValue(7);
        QVERIFY(last.window.close());
    }
    PanelWindow next;
    showMainWindow(next.window);
    QCOMPARE(next.child<QSlider>("horizontalSlider_pointSize")->value(), 7);
    QCOMPARE(next.view.pointSize, 7);
}

QTEST_MAIN(TestWindowMemory)
#include "tst_windowmemory.moc"
