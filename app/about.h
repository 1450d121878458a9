// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class About;
}

// The Help menu's small modal box with the program's authors and version.
class About : public QDialog
{
    Q_OBJECT

public:
    explicit About(QWidget *parent = nullptr);
    ~About() override;

private slots:
    void on_buttonBox_accepted();

private:
    const std::unique_ptr<Ui::About> ui;
};
