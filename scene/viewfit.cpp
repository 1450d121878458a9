#include "scene/viewfit.h"

#include "mesh/unitvector.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

double enclosingRadius(const QVector3D &centre, double radius, const QMatrix4x4 &artefactMatrix)
{
    return preciseLength(artefactMatrix.map(centre)) + radius;
}

double fittingDistance(double radius, QSize size, double fill)
{
    // The sphere's outline on the screen is a circle of tan(asin(radius / distance)) in units of
    // the distance to the image plane; the smaller half side of the view spans tan(30 degrees),
    // times the aspect where the view is narrower than high.
    const double aspect = double(std::max(size.width(), 1)) / std::max(size.height(), 1);
    const double halfSide = std::tan(qDegreesToRadians(30.0)) * std::min(aspect, 1.0);
    return radius / std::sin(std::atan(fill * halfSide));
}
