// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about.h"

#include "ui_about.h"

About::About(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::About>())
{
    ui->setupUi(this);
}

About::~About() = default;

void About::on_buttonBox_accepted()
{
    close();
}
