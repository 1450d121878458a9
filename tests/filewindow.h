// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/meshfile.h"
#include "files/meshloader.h"
#include "generators/meshwriter.h"
#include "panelwindow.h"

#include <QSignalSpy>
#include <QtTest>

// A panel window whose meshes come from files in its working directory, opened as a user opens
// them, on screen.
struct FileWindow : PanelWindow
{
    FileWindow()
    {
        window.resize(window.minimumSizeHint());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window is not shown");
    }

    // Writes `geometry` as `name` (in the working directory unless absolute); its absolute path.
    static QString writeMesh(const QString &name, const MeshGeometry &geometry = tetrahedron(),
                             MeshFileFormat format = MeshFileFormat::PlyAscii)
    {
        const QString fileName = QFileInfo(name).absoluteFilePath();
        if (!writeMeshFile(geometry, fileName, format).isEmpty())
            qFatal("cannot write %s", qPrintable(fileName));
        return fileName;
    }

    // Runs `command` and waits until the read of a mesh that it started has ended.
    template <typename Command> void read(Command command)
    {
        QSignalSpy finished(window.meshLoader.get(), &MeshLoader::finished);
        command();
        if (window.meshLoader->isLoading() && !finished.wait())
            qFatal("the read does not end");
    }

    // File > Open of `fileName`, after the answers to questions scripted so far.
    void open(const QString &fileName)
    {
        dialogs.answers << fileName;
        read([this] { child<QAction>("actionOpen")->trigger(); });
    }
};
