// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"

#include <QString>
#include <QStringView>

#include <optional>

enum class MeshFileFormat
{
    PlyBinaryLittleEndian,
    PlyBinaryBigEndian,
    PlyAscii,
    StlBinary,
    Obj,
    Glb
};

// The format by its command-line name: "ply-le", "ply-be", "ply-ascii", "stl", "obj" or "glb".
std::optional<MeshFileFormat> meshFileFormatNamed(QStringView name);

// Writes the geometry as a mesh file. PLY stores the colours when there is one per vertex,
// texture coordinates ("s", "t") and a point cloud's normals when there are; STL stores no
// colours, and the unit normal of each triangle. OBJ stores positions, texture coordinates
// ("vt") and faces, and the colours ("v x y z r g b") of an untextured mesh. GLB stores
// positions, texture coordinates and triangles. Where the first material has a texture image,
// OBJ writes it with its material library (".mtl") beside the file, PLY beside the file under
// "comment TextureFile", each as JPEG named as the file with the suffix ".jpg", and GLB inside
// the file. Returns an empty string on success, else why nothing or only part of the file was
// written.
QString writeMeshFile(const MeshGeometry &geometry, const QString &fileName, MeshFileFormat format);
