// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>

#include <optional>

class QDialog;
class QWidget;

// Every modal question the main window asks. The window owns one; the default asks the user
// through Qt's standard dialogs, tests install scripted answers so that nothing waits for a person.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The entered text, or none when the dialog was cancelled.
    virtual std::optional<QString> getText(QWidget *parent, const QString &title,
                                           const QString &label, const QString &initial) = 0;
    // The same for a text that may have several lines.
    virtual std::optional<QString> getMultiLineText(QWidget *parent, const QString &title,
                                                    const QString &label,
                                                    const QString &initial) = 0;
    // The chosen colour; an invalid colour when the dialog was cancelled.
    virtual QColor getColor(const QColor &initial, QWidget *parent, const QString &title) = 0;
    // The button pressed; Escape and the close button give the escape button, or NoButton.
    virtual QMessageBox::StandardButton question(QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons) = 0;
    virtual QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                                    const QString &text,
                                                    QMessageBox::StandardButtons buttons) = 0;
    // The chosen file, or an empty name when the dialog was cancelled.
    virtual QString getOpenFileName(QWidget *parent, const QString &caption,
                                    const QString &directory, const QString &filter) = 0;
    virtual QString getSaveFileName(QWidget *parent, const QString &caption,
                                    const QString &directory, const QString &filter) = 0;
    // Runs a dialog of the program's own modally and returns its result code.
    virtual int exec(QDialog &dialog) = 0;
};

// Asks through Qt's standard dialogs, with exactly the arguments it is given.
class QtDialogs : public Dialogs
{
public:
    std::optional<QString> getText(QWidget *parent, const QString &title, const QString &label,
                                   const QString &initial) override;
    std::optional<QString> getMultiLineText(QWidget *parent, const QString &title,
                                            const QString &label, const QString &initial) override;
    QColor getColor(const QColor &initial, QWidget *parent, const QString &title) override;
    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons) override;
    QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons) override;
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                            const QString &filter) override;
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                            const QString &filter) override;
    int exec(QDialog &dialog) override;
};
