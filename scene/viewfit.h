#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QSize>
#include <QVector3D>

// The radius of the smallest sphere about the world origin that holds every vertex placed by
// `artefactMatrix`; 0 without vertices.
double enclosingRadius(const QList<QVector3D> &vertices, const QMatrix4x4 &artefactMatrix);

// The camera distance at which a sphere of `radius` about the point the camera looks at fills
// `fill` of the smaller side of a view of `size` pixels, with the view's 60 degrees vertical field
// of view; 0 for a radius of 0.
double fittingDistance(double radius, QSize size, double fill = 0.9);
