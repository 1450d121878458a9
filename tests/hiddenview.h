// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/mesh.h"
#include "points/pointsetlist.h"
#include "view/glwidget.h"

#include <QSize>
#include <QString>

// Shows the view at `size` as if on screen, though it never is there, and draws its first frame,
// which makes its GL context. Empty when it draws, else what keeps it from drawing.
inline QString showHidden(GLWidget &view, const QSize &size)
{
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(size);
    view.show();
    if (view.grabFramebuffer().isNull())
        return QStringLiteral("the view drew no frame");
    return view.glProblem();
}

// Gives the view `geometry` with a fresh current set, the artefact unturned and points shown, and
// draws one frame, which sets the matrices that picking uses.
inline void showMesh(GLWidget &view, Mesh &mesh, MeshGeometry geometry)
{
    mesh.setGeometry(std::move(geometry));
    mesh.pointClouds = {freshCurrentSet()};
    view.initialise();
    view.artefactMatrix.setToIdentity();
    view.paintAnnotations = true;
    view.fillBuffers();
    view.updateGL();
}
