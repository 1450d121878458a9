#pragma once

#include <QMatrix4x4>
#include <QString>

class Mesh;

// Reads a mesh file as the Open command does: PLY when the suffix is "ply" in any case, else
// STL. 0 on success, 1 on failure (the mesh then is unchanged); messages go to standard error.
int loadMeshFile(Mesh &mesh, const QString &fileName);

// Directory, "/" and base name (up to the first ".") of a mesh file: where its settings live.
QString basePathOf(const QString &fileName);

// The artefact transformation that puts the mesh's centre at the world origin, unrotated.
QMatrix4x4 centringMatrix(const Mesh &mesh);
