// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/viewfit.h"

#include "mesh/finitepoint.h"
#include "mesh/unitvector.h"
#include "scene/camera.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Half the smaller side of the view, in units of the view's half height at the centre's depth.
double smallerHalfSide(QSize size)
{
    const double aspect = double(std::max(size.width(), 1)) / std::max(size.height(), 1);
    return std::min(aspect, 1.0);
}

} // namespace

double enclosingRadius(const QVector3D &centre, double radius, const QMatrix4x4 &artefactMatrix)
{
    return preciseLength(artefactMatrix.map(centre)) + radius;
}

double fittingDistance(double radius, QSize size, bool orthographic, double fill)
{
    const double halfSide = fill * smallerHalfSide(size);
    if (orthographic)
        return radius / halfSide / viewHalfHeight(1);
    // The sphere's outline on the screen is a circle of tan(asin(radius / distance)) in units of
    // the distance to the image plane; the smaller half side of the view spans tan(30 degrees),
    // times the aspect where the view is narrower than high.
    return radius / std::sin(std::atan(halfSide * viewHalfHeight(1)));
}

double sphereCoverage(double radius, double distance, QSize size, bool orthographic)
{
    const double halfSide = smallerHalfSide(size) * viewHalfHeight(1);
    if (orthographic)
        return radius / distance / halfSide;
    if (radius >= distance)
        return std::numeric_limits<double>::infinity();
    return std::tan(std::asin(radius / distance)) / halfSide;
}

bool cameraLosesArtefact(double radius, double distance, QSize size, bool orthographic)
{
    const double coverage = sphereCoverage(radius, distance, size, orthographic);
    return !(coverage >= 0.1 && coverage <= 1);
}
