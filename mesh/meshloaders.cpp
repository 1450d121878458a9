// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file straight into a mesh: the readers only return what they read, and these hand it
// to the mesh.
#include "mesh/meshloaders.h"

#include "mesh/mesh.h"
#include "mesh/ply/plyreader.h"
#include "mesh/stl/stlreader.h"

int loadPly(Mesh &mesh, const QString &fileName)
{
    return mesh.apply(readPly(fileName), fileName);
}

int loadPly(const QString &fileName)
{
    return loadPly(*theMesh, fileName);
}

int Mesh::loadStl(const QString &fileName)
{
    return apply(readStl(fileName), fileName);
}
