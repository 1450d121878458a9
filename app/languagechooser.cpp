// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/languagechooser.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QSettings>
#include <QWidget>

namespace {

constexpr QLatin1String languageKey("options/language");

struct LanguageEntry
{
    LanguageChooser::Language language;
    const char *code; // as kept in the settings and as QLocale names it
    const char *name; // in the language itself, so that anyone finds their own
    const char *objectName;
};

const LanguageEntry languages[] = {
    {LanguageChooser::Language::English, "en", "English", "actionLanguageEnglish"},
    {LanguageChooser::Language::German, "de", "Deutsch", "actionLanguageGerman"},
};

} // namespace

LanguageChooser::LanguageChooser(QAction &action, QWidget &window)
    : QObject(&window)
    , choices(new QActionGroup(this))
{
    auto *menu = new QMenu(&window);
    menu->setObjectName(QStringLiteral("menuLanguage"));
    for (const LanguageEntry &entry : languages) {
        QAction *choice = menu->addAction(QString::fromUtf8(entry.name));
        choice->setObjectName(QLatin1String(entry.objectName));
        choice->setCheckable(true);
        choices->addAction(choice);
        const Language language = entry.language;
        connect(choice, &QAction::triggered, this, [this, language] { choose(language); });
    }
    action.setMenu(menu);
    action.setVisible(true);
    install(rememberedLanguage());
}

void LanguageChooser::choose(Language language)
{
    for (const LanguageEntry &entry : languages) {
        if (entry.language == language)
            QSettings().setValue(languageKey, QLatin1String(entry.code));
    }
    install(language);
}

LanguageChooser::Language LanguageChooser::rememberedLanguage()
{
    const QString stored = QSettings().value(languageKey).toString();
    for (const LanguageEntry &entry : languages) {
        if (stored == QLatin1String(entry.code))
            return entry.language;
    }
    return languageFor(QLocale::system().uiLanguages());
}

LanguageChooser::Language LanguageChooser::languageFor(const QStringList &uiLanguages)
{
    for (const QString &name : uiLanguages) {
        const QLocale::Language spoken = QLocale(name).language();
        if (spoken == QLocale::German)
            return Language::German;
        if (spoken == QLocale::English)
            return Language::English;
    }
    return Language::English;
}

void LanguageChooser::install(Language language)
{
    const QList<QAction *> entries = choices->actions();
    for (qsizetype i = 0; i < entries.size(); ++i)
        entries[i]->setChecked(languages[i].language == language);
    QCoreApplication::removeTranslator(&program);
    QCoreApplication::removeTranslator(&qt);
    if (language == Language::German) {
        if (program.load(QStringLiteral(":/languages/translation_de.qm")))
            QCoreApplication::installTranslator(&program);
        // Debian keeps Qt's own in qt6-translations-l10n; without it the buttons stay English.
        if (qt.load(QStringLiteral("qtbase_de"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qt);
    }
    // Every window sets its texts again before the choice returns, not at the next turn of the
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}
