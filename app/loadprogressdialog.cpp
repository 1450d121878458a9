// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/loadprogressdialog.h"

#include "files/meshloader.h"

#include <QFileInfo>

namespace {

constexpr int steps = 1000;

} // namespace

LoadProgressDialog::LoadProgressDialog(MeshLoader &meshLoader, const QString &fileName,
                                       QWidget *parent)
    : QProgressDialog(tr("Reading %1").arg(QFileInfo(fileName).fileName()), tr("Cancel"), 0, steps,
                      parent)
    , loader(meshLoader)
{
    setWindowTitle(tr("Open file"));
    setWindowModality(Qt::WindowModal);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(300);
    setValue(0); // the minimum duration counts from here
    connect(&timer, &QTimer::timeout, this, &LoadProgressDialog::showFraction);
    timer.start(50);
    connect(this, &QProgressDialog::canceled, &loader, &MeshLoader::cancel);
    connect(&loader, &MeshLoader::cancelled, this, &LoadProgressDialog::finish);
    // The file is read; the new mesh is still to be shown, which takes a while for a large one.
    connect(&loader, &MeshLoader::finished, this, [this] {
        timer.stop();
        setMaximum(0);
    });
}

void LoadProgressDialog::finish()
{
    // Deleted later: the read may end while setValue() lets events through, and a box's own event
    // loop defers the deletion until it closes. cancel() hides the dialog and also stops its own
    // timer, which would otherwise show it over that box once the minimum duration has passed.
    timer.stop();
    cancel();
    deleteLater();
}

void LoadProgressDialog::showFraction()
{
    const double fraction = loader.fraction();
    // An unknown size, or the whole file read and its derived data being computed: busy.
    const bool busy = fraction < 0 || fraction >= 1;
    setMaximum(busy ? 0 : steps);
    if (!busy)
        setValue(int(fraction * steps));
}
