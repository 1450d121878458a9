// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Mesh;

// Reads a PLY file into `mesh`, or into the program's one mesh; 0 on success, 1 on failure (the
// mesh then is unchanged). Messages go to standard error. (Mesh::loadStl does the same for STL.)
int loadPly(Mesh &mesh, const QString &fileName);
int loadPly(const QString &fileName);
