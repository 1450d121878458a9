// SPDX-License-Identifier: GPL-3.0-or-later
// Options > Language switches the whole window between English and German while it runs, the
// choice comes back at the next start, and the German translation kept in the repository is
// complete. Each test program keeps its settings in a folder of its own.
#include "app/languagechooser.h"
#include "app/measurementlistmodel.h"
#include "panelwindow.h"

#include <QRegularExpression>
#include <QSettings>
#include <QXmlStreamReader>
#include <QtTest>

#include <optional>

using Language = LanguageChooser::Language;

class TestLanguageChooser : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat()); }

private slots:
    void init() { QSettings().clear(); }
    void systemLanguage_data();
    void systemLanguage();
    void switchesTheWindow_data();
    void switchesTheWindow();
    void dialogsMadeLaterSpeakTheChoice();
    void choiceComesBackAtNextStart();
    void translationIsComplete();
};

void TestLanguageChooser::systemLanguage_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<Language>("expected");
    QTest::newRow("German") << QStringList{"de-DE", "en-US"} << Language::German;
    QTest::newRow("Swiss German") << QStringList{"de-CH"} << Language::German;
    QTest::newRow("English before German") << QStringList{"en-GB", "de"} << Language::English;
    QTest::newRow("German after one it lacks") << QStringList{"fr-FR", "de-AT"} << Language::German;
    QTest::newRow("none it speaks") << QStringList{"fr", "it"} << Language::English;
    QTest::newRow("none at all") << QStringList{} << Language::English;
}

void TestLanguageChooser::systemLanguage()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(Language, expected);
    QCOMPARE(LanguageChooser::languageFor(uiLanguages), expected);
}

// A text of the form, of code and of a question, in each language; back to English at the end.
void TestLanguageChooser::switchesTheWindow_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("lighting");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("pointSize");
    QTest::addColumn<QString>("kindHeader");
    QTest::addColumn<QString>("dock");
    QTest::addColumn<QString>("question");
    QTest::newRow("German") << "Datei  "
                            << "Beleuchtung"
                            << "Ansicht"
                            << "Punktgröße"
                            << "Art"
                            << "Messungen und Anmerkungen"
                            << "Drehung zurücksetzen?";
    QTest::newRow("English") << "File  "
                             << "Lighting"
                             << "View"
                             << "Point size"
                             << "Kind"
                             << "Measurements and annotations"
                             << "Reset rotation?";
}

void TestLanguageChooser::switchesTheWindow()
{
    QFETCH(QString, file);
    QFETCH(QString, lighting);
    QFETCH(QString, view);
    QFETCH(QString, pointSize);
    QFETCH(QString, kindHeader);
    QFETCH(QString, dock);
    QFETCH(QString, question);
    PanelWindow w;
    auto *language = w.child<QAction>("actionLanguage");
    QVERIFY(language->isVisible());
    QVERIFY(w.child<QMenu>("menuEinstellungen")->actions().contains(language));

    w.child<QComboBox>("comboBox_enhance")->setCurrentIndex(1);
    w.child<QSlider>("horizontalSlider_param1")->setValue(42);

    // German first, so that the English row switches back from it.
    w.child<QAction>("actionLanguageGerman")->trigger();
    if (QTest::currentDataTag() == QLatin1String("English"))
        w.child<QAction>("actionLanguageEnglish")->trigger();
    const bool german = QTest::currentDataTag() == QLatin1String("German");
    QCOMPARE(w.child<QAction>("actionLanguageGerman")->isChecked(), german);
    QCOMPARE(w.child<QAction>("actionLanguageEnglish")->isChecked(), !german);

    QCOMPARE(w.child<QMenu>("menuDatei")->title(), file);
    QCOMPARE(w.child<QLabel>("label_lights")->text(), lighting);
    QCOMPARE(w.child<QMenu>("menuView")->title(), view);
    QCOMPARE(w.child<QLabel>("label_pointSize")->text(), pointSize);
    const auto *list = w.child<QTableView>("tableView_measurements");
    QCOMPARE(list->model()->headerData(MeasurementListModel::KindColumn, Qt::Horizontal),
             QVariant(kindHeader));
    QCOMPARE(w.child<QDockWidget>("dockWidget_measurements")->windowTitle(), dock);
    // The form's values survive its texts being set again.
    QCOMPARE(w.child<QLineEdit>("lineEdit_param1")->text(), QStringLiteral("42"));

    w.child<QPushButton>("pushButton_center")->click();
    QCOMPARE(w.dialogs.asked.size(), 1);
    QCOMPARE(w.dialogs.asked[0].title, question);
    w.child<QAction>("actionLanguageEnglish")->trigger();
}

void TestLanguageChooser::dialogsMadeLaterSpeakTheChoice()
{
    PanelWindow w;
    w.child<QAction>("actionLanguageGerman")->trigger();
    w.child<QAction>("actionAbout")->trigger();
    QCOMPARE(w.dialogs.asked.size(), 1);
    QCOMPARE(w.dialogs.asked[0].title, QStringLiteral("Über"));
    // Qt's own texts (the buttons of message boxes) follow where the system has them.
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                      QStringLiteral("/qtbase_de.qm")))
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QStringLiteral("Abbrechen"));
    w.child<QAction>("actionLanguageEnglish")->trigger();
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

void TestLanguageChooser::choiceComesBackAtNextStart()
{
    {
        PanelWindow last;
        last.child<QAction>("actionLanguageGerman")->trigger();
    }
    // The last window took its translation with it.
    QCOMPARE(QCoreApplication::translate("MainWindow", "Lighting"), QStringLiteral("Lighting"));
    {
        PanelWindow next;
        QVERIFY(next.child<QAction>("actionLanguageGerman")->isChecked());
        QCOMPARE(next.child<QMenu>("menuHelp")->title(), QStringLiteral("Hilfe "));
        QCOMPARE(next.child<QLabel>("label_infoTriangle")->text(), QStringLiteral("Dreiecke:"));
        QCOMPARE(next.window.windowTitle(), QStringLiteral("Orvanex[*]"));
        next.child<QAction>("actionLanguageEnglish")->trigger();
    }
    PanelWindow english;
    QCOMPARE(english.child<QMenu>("menuHelp")->title(), QStringLiteral("Help "));
}

namespace {

// The placeholders of a text, in order of number: %1, %2, ... and %n.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    QStringList found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

} // namespace

// Every text of the program has a German translation with the same placeholders, and the file
// carries no texts the program no longer has.
void TestLanguageChooser::translationIsComplete()
{
    QFile file(QStringLiteral(ORVANEX_TRANSLATION_SOURCE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QXmlStreamReader ts(&file);
    int messages = 0;
    QString source;
    QStringList translations;
    std::optional<QString> type;
    const auto check = [&] {
        const QString where = QStringLiteral("\"%1\"").arg(source);
        QVERIFY2(!type, qPrintable(where + QStringLiteral(" is ") + *type));
        QVERIFY2(!translations.isEmpty(), qPrintable(where + QStringLiteral(" is untranslated")));
        for (const QString &translation : std::as_const(translations)) {
            QVERIFY2(!translation.isEmpty(),
                     qPrintable(where + QStringLiteral(" is untranslated")));
            QVERIFY2(placeholders(translation) == placeholders(source),
                     qPrintable(where + QStringLiteral(" changes its placeholders")));
        }
    };
    while (!ts.atEnd()) {
        ts.readNext();
        if (ts.isStartElement() && ts.name() == QLatin1String("message")) {
            ++messages;
            source.clear();
            translations.clear();
            type.reset();
        } else if (ts.isStartElement() && ts.name() == QLatin1String("source")) {
            source = ts.readElementText();
        } else if (ts.isStartElement() && ts.name() == QLatin1String("translation")) {
            if (ts.attributes().hasAttribute(QLatin1String("type")))
                type = ts.attributes().value(QLatin1String("type")).toString();
            // Plural forms come as numerusform elements; a plain translation is the text itself.
            QString text;
            while (!(ts.isEndElement() && ts.name() == QLatin1String("translation"))) {
                ts.readNext();
                if (ts.isCharacters() && !ts.isWhitespace())
                    text += ts.text();
                else if (ts.isStartElement() && ts.name() == QLatin1String("numerusform"))
                    translations << ts.readElementText();
            }
            if (!text.isEmpty() || translations.isEmpty())
                translations << text;
        } else if (ts.isEndElement() && ts.name() == QLatin1String("message")) {
            check();
            if (QTest::currentTestFailed())
                return;
        }
    }
    QVERIFY2(!ts.hasError(), qPrintable(ts.errorString()));
    QVERIFY(messages > 0);
}

QTEST_MAIN(TestLanguageChooser)
#include "tst_languagechooser.moc"
