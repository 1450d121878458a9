// SPDX-License-Identifier: GPL-3.0-or-later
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
