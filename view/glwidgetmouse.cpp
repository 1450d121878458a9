// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse in the view: the right button orbits (with Shift it pans), the wheel zooms, and while
// points are shown the left button selects labels and adds and drags points of the current set.
#include "view/glwidget.h"

#include "mesh/mesh.h"
#include "mesh/picking/cloudpick.h"
#include "mesh/picking/matrix4d.h"
#include "scene/camera.h"
#include "scene/labellayout.h"
#include "scene/navigation.h"
#include "scene/pointgrab.h"
#include "scene/windowprojection.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <utility>

void GLWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (event->buttons() & Qt::RightButton)
        lastMousePosition = position;
    else if ((event->buttons() & Qt::LeftButton) && paintAnnotations && pressLeftButton(position))
        updateGL();
    event->accept();
}

void GLWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    const QPoint drag = position - lastMousePosition;
    bool changed = false;
    bool moved = false;
    if (event->buttons() & Qt::LeftButton) {
        // Over the background the point stays where it was.
        if (draggedPoint >= 0) {
            if (const std::optional<QVector3D> surface = meshPointUnder(position))
                changed = moved = movePoint(draggedPoint, *surface);
        }
    } else if ((event->buttons() & Qt::RightButton) && !shiftPressed) {
        const CameraAngles angles = orbited({camHorizontalRotation, camVerticalRotation}, drag);
        camHorizontalRotation = angles.azimuth;
        camVerticalRotation = angles.elevation;
        changed = true;
    } else if (event->buttons() & Qt::RightButton) {
        camCenter = panned(camCenter, cameraRotationMatrix, drag,
                           viewHalfHeight(camDistanceToOrigin), height());
        changed = true;
    }
    lastMousePosition = position;
    event->accept();
    if (changed && draggedPoint < 0)
        noteMovement();
    if (changed)
        updateGL();
    if (moved)
        emit pointMoved();
}

void GLWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // The end of an orbit or a pan: the full mesh at once.
        if (event->button() == Qt::RightButton)
            standInFrames.end();
        return;
    }
    draggedPoint = -1;
    if (std::exchange(dragMovedPoints, false))
        emit pointsDragged();
}

void GLWidget::wheelEvent(QWheelEvent *event)
{
    const double factor = wheelZoomFactor(event->angleDelta().y());
    if (factor == 1)
        return;
    camDistanceToOrigin *= factor;
    noteMovement();
    updateGL();
}

bool GLWidget::pickSurfacePoint(int x, int y, QVector3D *point)
{
    const std::optional<SurfaceHit> hit = surfaceHit(QPoint(x, y));
    if (!hit)
        return false;
    *point = Matrix4d(artefactMatrix).mapPoint(hit->point).toQVector3D();
    return true;
}

std::optional<SurfaceHit> GLWidget::surfaceHit(const QPoint &position)
{
    if (mesh.isPointCloud())
        return cloudHit(position);
    const std::optional<Ray> ray = windowRay(projectionMatrix, viewMatrix, position, size());
    return ray ? surfacePicker.pick(mesh, *ray, artefactMatrix) : std::nullopt;
}

std::optional<SurfaceHit> GLWidget::cloudHit(const QPoint &position)
{
    const Matrix4d meshToClip =
        Matrix4d(projectionMatrix) * Matrix4d(viewMatrix) * Matrix4d(artefactMatrix);
    const std::optional<qsizetype> picked = pickCloudPoint(
        mesh.vertices, meshToClip, {position, size(), double(grabRadius), pointSize / 2.0});
    if (!picked)
        return std::nullopt;
    SurfaceHit hit;
    hit.point = Vec3d(mesh.vertices[*picked]);
    return hit;
}

std::optional<QVector3D> GLWidget::meshPointUnder(const QPoint &position)
{
    const std::optional<SurfaceHit> hit = surfaceHit(position);
    return hit ? std::optional(hit->point.toQVector3D()) : std::nullopt;
}

// A label box selects its stored set; points of the current set near the press jump to the
// surface under it and the last of them follows the mouse; a press that does neither adds a
// point. True when something changed.
bool GLWidget::pressLeftButton(const QPoint &position)
{
    // A release that went to another window must not leave a drag behind.
    draggedPoint = -1;
    dragMovedPoints = false;
    QList<PointCloud> &sets = mesh.pointClouds;
    if (sets.isEmpty())
        return false;

    bool handled = false;
    // The last frame's labels; the sets may have changed since.
    const int label = labelAt(labelLayout, position);
    if (label >= 0 && label < int(sets.size()) - 1) {
        selectedAnnotation = label;
        handled = true;
        emit annotationSelected();
    }
    bool changed = handled;

    const QList<int> grabbed =
        grabbedPoints(sets.last().points, modelViewProjection(), size(), position);
    if (!grabbed.isEmpty()) {
        handled = true;
        draggedPoint = grabbed.last();
        if (const std::optional<QVector3D> surface = meshPointUnder(position)) {
            for (const int i : grabbed)
                changed = movePoint(i, *surface) || changed;
        }
    }

    if (!handled) {
        if (const std::optional<QVector3D> surface = meshPointUnder(position)) {
            sets.last().points << *surface;
            emit pointAdded();
            changed = true;
        }
    }
    return changed;
}

bool GLWidget::movePoint(int i, const QVector3D &point)
{
    QList<QVector3D> &points = mesh.pointClouds.last().points;
    // The current set may have changed under a drag (a command, a new mesh).
    if (i >= points.size() || points[i] == point)
        return false;
    points[i] = point;
    dragMovedPoints = true;
    return true;
}
