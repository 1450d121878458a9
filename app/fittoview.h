// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class GLWidget;
class Mesh;

// Points the view's camera at the world origin from the distance at which the artefact, placed by
// the view's artefact matrix, fills about 90 % of the smaller side of the view, in the view's
// projection; the camera keeps its angles. Without an artefact of some size the distance stays.
// Does not repaint.
void fitToView(GLWidget &view, const Mesh &mesh);

// Fits the view as fitToView does where its camera plainly fails to show the artefact: a speck,
// or seen from inside (see cameraLosesArtefact). True when it did.
bool fitWhereLost(GLWidget &view, const Mesh &mesh);
