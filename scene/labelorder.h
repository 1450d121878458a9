// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/pointcloud.h"

#include <QList>
#include <QMatrix4x4>

// Orders the stored sets so that the label column runs down the screen like their first points.
// An exchange sort, highest first: for each position i, each later position j whose set stands
// strictly higher swaps with i. Sets without a place on screen (no points, or the first point in
// or behind the camera's plane) follow all others, in the order they had. The current set stays
// last.
void rearrangeStoredSets(QList<PointCloud> &sets, const QMatrix4x4 &mvp);
