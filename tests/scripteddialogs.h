// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/dialogs.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QVariant>

#include <functional>

// One question the window asked, with the arguments it passed.
struct AskedDialog
{
    QString kind; // the Dialogs function: "getText", "getMultiLineText", "getColor", ...
    QWidget *parent = nullptr;
    QString title;    // title or caption
    QString text;     // label or message; the dialog's class name for exec
    QVariant initial; // initial text or colour, start directory
    QString filter;
    QMessageBox::StandardButtons buttons;
};

// Answers the window's questions from a script, front to back, and records every question. An
// answer is what the user gives: a QString (text, file name), a QColor, a button, an exec()
// result; a null QVariant cancels. Questions beyond the script are cancelled.
class ScriptedDialogs : public Dialogs
{
public:
    QList<QVariant> answers;
    QList<AskedDialog> asked;
    // Fills in a dialog of the program's own before exec() answers for it.
    std::function<void(QDialog &)> fill;

    std::optional<QString> getText(QWidget *parent, const QString &title, const QString &label,
                                   const QString &initial) override
    {
        const QVariant answer = next({"getText", parent, title, label, initial, {}, {}});
        if (answer.isNull())
            return std::nullopt;
        return answer.toString();
    }
    std::optional<QString> getMultiLineText(QWidget *parent, const QString &title,
                                            const QString &label, const QString &initial) override
    {
        const QVariant answer = next({"getMultiLineText", parent, title, label, initial, {}, {}});
        if (answer.isNull())
            return std::nullopt;
        return answer.toString();
    }
    QColor getColor(const QColor &initial, QWidget *parent, const QString &title) override
    {
        return next({"getColor", parent, title, {}, initial, {}, {}}).value<QColor>();
    }
    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons) override
    {
        return button(next({"question", parent, title, text, {}, {}, buttons}), buttons);
    }
    QMessageBox::StandardButton information(QWidget *parent, const QString &title,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons) override
    {
        return button(next({"information", parent, title, text, {}, {}, buttons}), buttons);
    }
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                            const QString &filter) override
    {
        return next({"getOpenFileName", parent, caption, {}, directory, filter, {}}).toString();
    }
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                            const QString &filter) override
    {
        return next({"getSaveFileName", parent, caption, {}, directory, filter, {}}).toString();
    }
    int exec(QDialog &dialog) override
    {
        if (fill)
            fill(dialog);
        const QVariant answer = next({"exec",
                                      dialog.parentWidget(),
                                      dialog.windowTitle(),
                                      QString::fromLatin1(dialog.metaObject()->className()),
                                      {},
                                      {},
                                      {}});
        return answer.isNull() ? int(QDialog::Rejected) : answer.toInt();
    }

private:
    QVariant next(const AskedDialog &question)
    {
        asked << question;
        return answers.isEmpty() ? QVariant() : answers.takeFirst();
    }
    // What a message box gives when it is closed without a choice: its escape button.
    static QMessageBox::StandardButton button(const QVariant &answer,
                                              QMessageBox::StandardButtons buttons)
    {
        if (!answer.isNull())
            return QMessageBox::StandardButton(answer.toInt());
        for (const auto escape : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok})
            if (buttons & escape)
                return escape;
        return QMessageBox::NoButton;
    }
};
