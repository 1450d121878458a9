#pragma once

#include <QMatrix4x4>
#include <QSize>
#include <QVector3D>

// The radius of a sphere about the world origin that holds the sphere of `radius` about `centre`
// placed by `artefactMatrix`, which turns and moves but never scales: the smallest one where the
// artefact matrix puts `centre` at the origin.
double enclosingRadius(const QVector3D &centre, double radius, const QMatrix4x4 &artefactMatrix);

// The camera distance at which a sphere of `radius` about the point the camera looks at fills
// `fill` of the smaller side of a view of `size` pixels, with the view's 60 degrees vertical field
// of view; 0 for a radius of 0.
double fittingDistance(double radius, QSize size, double fill = 0.9);
