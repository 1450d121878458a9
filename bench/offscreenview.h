// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

class GLWidget;

// Shows `view` off screen at `size` and draws its first frame, which creates the context and
// uploads the buffers; returns why OpenGL cannot draw, or nothing when it can.
QString showOffScreen(GLWidget &view, const QSize &size);
