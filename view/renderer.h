// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Whether an OpenGL renderer, named as glGetString(GL_RENDERER) names it, draws on the CPU
// (Mesa's llvmpipe and the like).
bool isSoftwareRenderer(const QByteArray &rendererName);
