// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

std::optional<QString> QtDialogs::getText(QWidget *parent, const QString &title,
                                          const QString &label, const QString &initial)
{
    bool accepted = false;
    const QString text =
        QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDialogs::getMultiLineText(QWidget *parent, const QString &title,
                                                   const QString &label, const QString &initial)
{
    bool accepted = false;
    const QString text = QInputDialog::getMultiLineText(parent, title, label, initial, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

QColor QtDialogs::getColor(const QColor &initial, QWidget *parent, const QString &title)
{
    return QColorDialog::getColor(initial, parent, title);
}

QMessageBox::StandardButton QtDialogs::question(QWidget *parent, const QString &title,
                                                const QString &text,
                                                QMessageBox::StandardButtons buttons)
{
    return QMessageBox::question(parent, title, text, buttons, QMessageBox::NoButton);
}

QMessageBox::StandardButton QtDialogs::information(QWidget *parent, const QString &title,
                                                   const QString &text,
                                                   QMessageBox::StandardButtons buttons)
{
    return QMessageBox::information(parent, title, text, buttons, QMessageBox::NoButton);
}

QString QtDialogs::getOpenFileName(QWidget *parent, const QString &caption,
                                   const QString &directory, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString QtDialogs::getSaveFileName(QWidget *parent, const QString &caption,
                                   const QString &directory, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

int QtDialogs::exec(QDialog &dialog)
{
    return dialog.exec();
}
