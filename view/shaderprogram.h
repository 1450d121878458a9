// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QOpenGLShaderProgram>
#include <QString>

// Compiles the vertex and fragment shader in the two files (resource paths work) into `program`
// and links it, with the attribute `vertex` at location 0, which a compatibility context needs
// enabled to draw. `defines` (lines such as "#define TEXTURED") go in after each file's first
// line, its #version, so that one source serves several programs. Needs a current context. On
// failure writes the file names and the GL log to standard error (as a warning) and returns
// false.
bool buildProgram(QOpenGLShaderProgram &program, const QString &vertexFile,
                  const QString &fragmentFile, const QByteArray &defines = QByteArray());
