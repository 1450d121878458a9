// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshgeometry.h"

#include <QString>

class BufferedFile;

// The writers of the formats that carry textures, for writeMeshFile().

// Where the first material has a texture image, writes it as JPEG beside `meshFile` (its name
// with the suffix ".jpg") and sets `textureName` to the file's name; else leaves it empty.
// Returns an empty string on success, else why not.
QString writeTextureBeside(const MeshGeometry &geometry, const QString &meshFile,
                           QString &textureName);

// Writes an OBJ file, and a material library beside it (".mtl") naming the texture when there
// is one. Returns an empty string on success, else why not.
QString writeObj(const MeshGeometry &geometry, const QString &fileName, const QString &texture,
                 BufferedFile &out);

// Writes a binary glTF file: positions, texture coordinates, triangles and the first material's
// texture image as JPEG, all in its binary chunk.
void writeGlb(const MeshGeometry &geometry, BufferedFile &out);
