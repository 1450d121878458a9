// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QTranslator>

class QAction;
class QActionGroup;
class QWidget;

// Options > Language: English or German, switched while the program runs. German installs the
// program's translation and Qt's own (the buttons of message boxes), when the system has it; every
// window and dialog then gets a change of language event and sets its texts again. The choice
// is kept in the user's settings (QSettings); without one the program speaks the system's language.
class LanguageChooser : public QObject
{
    Q_OBJECT

public:
    enum class Language
    {
        English,
        German
    };

    // Shows `action` with a menu of the languages, each named in itself, and puts the remembered
    // language in place. The translations live as long as the chooser.
    LanguageChooser(QAction &action, QWidget &window);

    // Switches and remembers the choice.
    void choose(Language language);

    // The first of the user interface languages (as QLocale::uiLanguages() lists them) that the
    // program speaks; English when none is.
    static Language languageFor(const QStringList &uiLanguages);

private:
    // The user's last choice, else the system's.
    static Language rememberedLanguage();
    // Puts the translations of `language` in place and checks its entry.
    void install(Language language);

    QTranslator program;
    QTranslator qt;
    QActionGroup *choices = nullptr; // owned by the chooser
};
