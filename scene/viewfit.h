#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QSize>
#include <QVector3D>

// The radius of the smallest sphere about the world origin that holds every vertex placed by
// `artefactMatrix`; 0 without vertices. Vertices that are no finite point have no place.
double enclosingRadius(const QList<QVector3D> &vertices, const QMatrix4x4 &artefactMatrix);

// The radius of the smallest sphere about `centre` that holds every finite vertex; 0 without.
double radiusAbout(const QList<QVector3D> &vertices, const QVector3D &centre);

// The camera distance at which a sphere of `radius` about the point the camera looks at fills
// `fill` of the smaller side of a view of `size` pixels, with the view's 60 degrees vertical field
// of view or, orthographic, the same height at the centre's depth (viewHalfHeight); 0 for a
// radius of 0.
double fittingDistance(double radius, QSize size, bool orthographic = false, double fill = 0.9);

// How much of the smaller side of a view of `size` the outline of a sphere of `radius` about the
// point the camera looks at covers from `distance` away: 1 where it touches both edges; infinite
// where the camera stands inside the sphere.
double sphereCoverage(double radius, double distance, QSize size, bool orthographic = false);

// Whether a camera at `distance` plainly fails to show an artefact of `radius`: a speck covering
// less than a tenth of the smaller side of the view, or more than all of it.
bool cameraLosesArtefact(double radius, double distance, QSize size, bool orthographic = false);
