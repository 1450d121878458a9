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
    StlBinary
};

// The format by its command-line name: "ply-le", "ply-be", "ply-ascii" or "stl".
std::optional<MeshFileFormat> meshFileFormatNamed(QStringView name);

// Writes the geometry as a mesh file. PLY stores the colours when there is one per vertex; STL
// stores none, and the unit normal of each triangle. Returns an empty string on success, else
// why nothing or only part of the file was written.
QString writeMeshFile(const MeshGeometry &geometry, const QString &fileName, MeshFileFormat format);
