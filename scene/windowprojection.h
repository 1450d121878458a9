// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/picking/ray.h"

#include <QMatrix4x4>
#include <QPointF>
#include <QSize>
#include <QVector3D>

#include <optional>

// Between window positions (pixels from the top left of a view of `size`) and the world.

// The ray from the eye through a window position, in world coordinates and double precision,
// from the projection and view matrices a frame was drawn with: it starts on the near plane and
// has length 1. None when the matrices cannot be inverted (a camera standing on its centre).
std::optional<Ray> windowRay(const QMatrix4x4 &projection, const QMatrix4x4 &view,
                             const QPointF &position, const QSize &size);

// Where `point` shows in the window under `mvp`; none when it lies in or behind the camera's
// plane, where it has no place on screen.
std::optional<QPointF> windowPosition(const QMatrix4x4 &mvp, const QVector3D &point,
                                      const QSize &size);
