// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProgressDialog>
#include <QTimer>

class MeshLoader;

// Shows how much of its file a mesh loader has read, from the moment the read looks like taking
// longer than about 0.3 s, and cancels the read on request. Once the file is read it stays, busy,
// until finish() (the new mesh is on screen, or a box must show); a cancelled read, here or
// elsewhere, hides and deletes it at once.
class LoadProgressDialog : public QProgressDialog
{
    Q_OBJECT

public:
    LoadProgressDialog(MeshLoader &loader, const QString &fileName, QWidget *parent);

    // Hides the dialog for good and deletes it later.
    void finish();

private:
    void showFraction();

    MeshLoader &loader;
    QTimer timer;
};
