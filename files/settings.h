// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/lengthunit.h"
#include "mesh/pointcloud.h"
#include "scene/light.h"

#include <QList>
#include <QString>
#include <QVector3D>

#include <array>
#include <optional>

// What the settings file beside a mesh holds: the view switches, colours, camera, the four lights,
// the stored point sets and the scan's length unit.
struct Settings
{
    // The file name (without folder) of the mesh they were saved for; empty in files of older
    // versions. Several meshes may share one settings file name (it ends at the first dot).
    QString meshFile;
    bool lighting = false;
    bool vertexColors = false;
    bool paintAnnotations = false;
    QVector3D backgroundLowerColor; // red, green, blue in 0..1
    QVector3D backgroundUpperColor;
    QVector3D flatColor;
    double camVerticalRotation = 0; // degrees
    double camHorizontalRotation = 0;
    double camDistanceToOrigin = 0;
    std::array<Light, 4> lights;
    QList<PointCloud> pointClouds; // the stored sets in label order, without the current set

    // Added later: files of the older form lack them, and their readers ignore them. None where
    // the file does not say.
    std::optional<LengthUnit> lengthUnit;
    std::optional<bool> lightsFollowCamera;
    std::optional<bool> orthographic;
};
