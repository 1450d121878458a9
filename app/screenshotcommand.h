// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Mesh;
struct CommandLine;

// Reads the start-up mesh (see loadStartupMesh) into `mesh`, renders the frame the window's view
// would show of it at the size the command line asks for, with the settings file beside a named
// mesh applied (and a camera that loses the artefact replaced by a framed one, as in the window)
// and the whole artefact framed when it asks for --fit, and saves it in the format the file's
// suffix names; with --raking, one image per step of a raking light swept round. Prints nothing
// on success and returns 0 (a settings file that cannot be read is a warning); otherwise says why
// on standard error and returns 1.
int saveScreenshot(Mesh &mesh, const CommandLine &commandLine);

// Whether `pattern` holds exactly one number field, "%d" or "%0Nd" (N a digit), and no other "%".
bool isNumberedPattern(const QString &pattern);
// The pattern with its number field replaced by `number`.
QString numberedFileName(const QString &pattern, int number);
