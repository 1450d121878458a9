// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/picking/matrix4d.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QVector3D>

#include <optional>

// Where a click lands on a point cloud, whose points are drawn as squares of some pixels with
// nothing between them.
struct CloudPick
{
    QPointF position;   // the click, in pixels from the top left of the window
    QSizeF windowSize;  // in pixels
    double radius;      // how far from the click a point may show, in pixels
    double drawnRadius; // half the drawn size of a point, in pixels
};

// The point (its position in `points`) that a click picks: of the points shown within the
// radius of the click (in front of the camera and between its near and far planes, under
// `meshToClip`), the one shown nearest to it. Every point drawn over the click counts as at the
// drawn radius, so that of those the one nearest to the eye wins, which is the one seen there;
// the lower position breaks a tie. None when no point shows that close. Runs on all cores.
std::optional<qsizetype> pickCloudPoint(const QList<QVector3D> &points, const Matrix4d &meshToClip,
                                        const CloudPick &click);
