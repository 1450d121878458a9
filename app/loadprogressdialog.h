#pragma once

#include <QProgressDialog>
#include <QTimer>

class MeshLoader;

// Shows how much of its file a mesh loader has read, from the moment the read looks like taking
// longer than about 0.3 s, and cancels the read on request. It hides and deletes itself when the
// read ends or is cancelled, here or elsewhere.
class LoadProgressDialog : public QProgressDialog
{
    Q_OBJECT

public:
    LoadProgressDialog(MeshLoader &loader, const QString &fileName, QWidget *parent);

private:
    void showFraction();

    MeshLoader &loader;
    QTimer timer;
};
