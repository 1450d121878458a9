// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/windowread.h"

#include "app/mainwindow.h"
#include "files/meshloader.h"

#include <QEventLoop>

void waitForStartUpRead(MainWindow &window)
{
    QEventLoop loop;
    // Connected before the window's own handling, which runs before the loop returns.
    QObject::connect(window.meshLoader.get(), &MeshLoader::finished, &loop, &QEventLoop::quit);
    QObject::connect(window.meshLoader.get(), &MeshLoader::cancelled, &loop, &QEventLoop::quit);
    loop.exec();
}
