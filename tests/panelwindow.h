// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/mainwindow.h"
#include "mesh/mesh.h"
#include "scripteddialogs.h"
#include "view/glwidget.h"
#include "windowchild.h"

#include <QDir>
#include <QTemporaryDir>

// Four triangles spanning `x` along the x axis, `y` along y and `z` along z.
inline MeshGeometry tetrahedron(float x = 30, float y = 20, float z = 10)
{
    const QList<QVector3D> corners = {{0, 0, 0}, {x, 0, 0}, {0, y, 0}, {0, 0, z}};
    return {corners, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3}, QList<QVector3D>(4, {1, 1, 1})};
}

// A main window for the panel tests, started on a mesh of the test's own in an empty working
// directory (so that no start-up file is read), asking its questions of a script.
class PanelWindow
{
    struct Setup
    {
        QString previousDirectory = QDir::currentPath();
        QTemporaryDir workingDirectory;

        Setup(Mesh &mesh, MeshGeometry &&geometry)
        {
            QDir::setCurrent(workingDirectory.path());
            mesh.setGeometry(std::move(geometry));
        }
        ~Setup() { QDir::setCurrent(previousDirectory); }
    };

public:
    Mesh mesh;

private:
    Setup setup;

public:
    MainWindow window;
    ScriptedDialogs &dialogs;
    GLWidget &view;

    explicit PanelWindow(MeshGeometry geometry = tetrahedron())
        : setup(mesh, std::move(geometry))
        , window(mesh)
        , dialogs(*new ScriptedDialogs)
        , view(*window.glWidget)
    {
        window.dialogs.reset(&dialogs);
    }

    // The window's widget or action of that name.
    template <typename T> T *child(const char *name) const { return ::child<T>(window, name); }

    // The view as it is drawn now, in a window shown off screen.
    QImage frame()
    {
        if (!window.isVisible()) {
            window.setAttribute(Qt::WA_DontShowOnScreen);
            window.show();
        }
        view.updateGL();
        return view.grabFramebuffer();
    }
};
