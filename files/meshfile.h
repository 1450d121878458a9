#pragma once

#include "mesh/meshreadresult.h"

#include <QMatrix4x4>
#include <QString>
#include <QStringList>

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

// Directory, "/" and base name (up to the first ".") of a mesh file: where its settings live.
QString basePathOf(const QString &fileName);

// The mesh the program starts with: the file named on the command line, else "input_klein.ply"
// from the working directory when it is there (its absence is no error).
struct StartupMesh
{
    bool loaded = false; // false also when there was nothing to read
    QString basePath;    // where the settings of the mesh live, without ".xml"
    bool centre = false; // a named mesh is centred as the Open command centres it
    QString fileName;    // the file read, empty when none was
};
StartupMesh loadStartupMesh(Mesh &mesh, const QString &meshFile,
                            const MeshReadOptions &options = {});

// The artefact transformation that puts the mesh's centre at the world origin, unrotated.
QMatrix4x4 centringMatrix(const Mesh &mesh);
