// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel as a user sees it: every text whole, every control reachable on a laptop
// screen, and on a tall screen no scroll bar.
#include "panelwindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QtTest>

namespace {

// Where a widget's text is drawn, in its own coordinates.
QRect textRoom(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle::SubElement element =
            qobject_cast<const QCheckBox *>(button)      ? QStyle::SE_CheckBoxContents
            : qobject_cast<const QRadioButton *>(button) ? QStyle::SE_RadioButtonContents
                                                         : QStyle::SE_PushButtonContents;
        const QRect room = button->style()->subElementRect(element, &option, button);
        if (element != QStyle::SE_PushButtonContents)
            return room;
        // A push button's text needs a margin to stand clear of its frame.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin) / 2;
        return room.adjusted(margin, 0, -margin, 0);
    }
    return static_cast<const QLabel *>(widget)->contentsRect();
}

// The panel's labels and buttons whose texts do not fit where they are drawn.
QStringList cutOffTexts(const QWidget *panel)
{
    QStringList cut;
    QList<QWidget *> widgets;
    for (QLabel *label : panel->findChildren<QLabel *>())
        widgets << label;
    for (QAbstractButton *button : panel->findChildren<QAbstractButton *>())
        widgets << button;
    for (const QWidget *widget : std::as_const(widgets)) {
        const QString text = widget->property("text").toString();
        if (text.isEmpty())
            continue;
        const QSize needed = widget->fontMetrics().size(Qt::TextSingleLine, text);
        const QRect room = textRoom(widget);
        if (needed.width() > room.width() || needed.height() > room.height())
            cut << QStringLiteral("%1 \"%2\": %3x%4 in %5x%6")
                       .arg(widget->objectName(), text)
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(room.width())
                       .arg(room.height());
    }
    return cut;
}

// The window as the program shows it on a screen of `size`: filling the screen.
void showFilling(MainWindow &window, QSize size)
{
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setGeometry(QRect(QPoint(0, 0), size));
    window.show();
    QApplication::processEvents();
}

} // namespace

class TestPanelLayout : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat()); }

private slots:
    void textsAreShownWhole_data();
    void textsAreShownWhole();
    void panelScrollsOnShortScreens_data();
    void panelScrollsOnShortScreens();
};

void TestPanelLayout::textsAreShownWhole_data()
{
    QTest::addColumn<QFont>("font");
    QTest::newRow("application default") << QApplication::font();
    // A wide font at the size current desktops default to.
    QTest::newRow("DejaVu Sans 10 pt") << QFont(QStringLiteral("DejaVu Sans"), 10);
}

void TestPanelLayout::textsAreShownWhole()
{

    QFETCH(QFont, font);
    const QFont before = QApplication::font();
    QApplication::setFont(font);
    {
        PanelWindow w;
        showFilling(w.window, QSize(1600, 1200));
        const QStringList cut = cutOffTexts(w.child<QWidget>("centralWidget"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("; "))));
    }
    QApplication::setFont(before);
}

void TestPanelLayout::panelScrollsOnShortScreens_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("1280x720") << QSize(1280, 720) << true;
    QTest::newRow("1366x768") << QSize(1366, 768) << true;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << false;
}

// Where the panel is taller than the window, it scrolls, and the Information box at its bottom
// can be scrolled into view; the window itself fits the screen. Where it is not, the panel shows
// whole, without a scroll bar.
void TestPanelLayout::panelScrollsOnShortScreens()
{
    QFETCH(QSize, screen);
    QFETCH(bool, scrolls);

    PanelWindow w;
    showFilling(w.window, screen);
    QCOMPARE(w.window.size(), screen);
    auto *scrollArea = w.window.findChild<QScrollArea *>();
    QVERIFY(scrollArea);
    QCOMPARE(scrollArea->verticalScrollBar()->isVisible(), scrolls);
    QVERIFY(!scrollArea->horizontalScrollBar()->isVisible());
    // The panel is never squeezed: it keeps its width beside the scroll bar.
    QCOMPARE(scrollArea->viewport()->width(), scrollArea->widget()->width());

    const auto shown = [scrollArea](const QWidget *widget) {
        const QRect place(widget->mapTo(scrollArea->viewport(), QPoint()), widget->size());
        return scrollArea->viewport()->rect().contains(place);
    };
    QCOMPARE(shown(w.child<QGroupBox>("groupBox")), !scrolls);
    scrollArea->ensureWidgetVisible(w.child<QGroupBox>("groupBox"));
    QVERIFY(shown(w.child<QGroupBox>("groupBox")));
    scrollArea->ensureWidgetVisible(w.child<QLabel>("label_lights"));
    QVERIFY(shown(w.child<QLabel>("label_lights")));
}

QTEST_MAIN(TestPanelLayout)
#include "tst_panellayout.moc"
