// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/lengthunit.h"
#include "mesh/meshreadresult.h"

#include <QMatrix4x4>
#include <QString>
#include <QStringList>

#include <optional>

class Mesh;
class ReadProgress;

// The suffixes (lower case) of the mesh files that Open offers and a dropped file may have.
QStringList meshFileSuffixes();

// Reads a mesh file as the Open command does, by its suffix in any letter case: "ply" PLY, "obj"
// OBJ, "gltf" and "glb" glTF, any other STL. `progress`, when given, follows and may cancel the
// read.
MeshReadResult readMeshFile(const QString &fileName, ReadProgress *progress = nullptr);

// How the user wants files read, the same for every file.
struct MeshReadOptions
{
    // An STL file's triangles share the corners at one position, so that they are shaded
    // smoothly and the enhancements see edges; the triangles stay the same.
    bool joinStlCorners = false;
};

// What a successful read of the file becomes under the options.
void applyReadOptions(MeshReadResult &result, const QString &fileName,
                      const MeshReadOptions &options);

// Reads a mesh file into `mesh`. 0 on success, 1 on failure (the mesh then is unchanged);
// messages go to standard error.
int loadMeshFile(Mesh &mesh, const QString &fileName, const MeshReadOptions &options = {});

// Directory, "/" and base name (up to the first ".") of a mesh file: where its settings live. A
// name without a folder gives its base name alone.
QString basePathOf(const QString &fileName);

// The mesh the program starts with: the file named on the command line, else "input_klein.ply"
// from the working directory when it is there (its absence is no error).
struct StartupMesh
{
    bool loaded = false; // false also when there was nothing to read
    QString fileName;    // the file named or found, empty when there was none
    QString basePath;    // where the settings of the mesh live, without ".xml"
    // A file was read: it is centred and its settings apply as the Open command does it.
    bool centre = false;
};
StartupMesh loadStartupMesh(Mesh &mesh, const QString &meshFile,
                            const MeshReadOptions &options = {});

// The artefact transformation that puts the mesh's centre at the world origin, unrotated.
QMatrix4x4 centringMatrix(const Mesh &mesh);

// The length unit of an opened scan: the one its settings state, else the one its size suggests
// (`guessed` then set).
struct OpenedUnit
{
    LengthUnit unit = LengthUnit::Millimetre;
    bool guessed = false;
};
OpenedUnit openedUnit(const Mesh &mesh, std::optional<LengthUnit> stated);
// The same for a scan of the given untransformed extents.
OpenedUnit openedUnit(const QVector3D &extents, std::optional<LengthUnit> stated);
