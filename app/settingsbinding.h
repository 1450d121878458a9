// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/settings.h"

class GLWidget;
class Mesh;

// The settings as the view and the mesh hold them now. The lights' placements are derived from
// their angles and distances, as the next lit frame derives them, so that they do not depend on
// whether a frame was drawn since.
Settings currentSettings(const GLWidget &view, const Mesh &mesh);

// Applies settings read from a file to the view and the mesh: the view switches, the colours, the
// camera, the lights, the stored point sets and a fresh current set, and what the file states of
// the length unit, the lights' following and the projection. Values are stored as read,
// without the clamping of the camera setters.
void applySettings(GLWidget &view, Mesh &mesh, const Settings &settings);
