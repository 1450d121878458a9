// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QVector2D>
#include <QVector3D>

// How a group of triangles is coloured. The drawn colour is the vertex colour times `baseColor`
// times the texture's colour at the vertex's texture coordinates (white without a texture).
struct MeshMaterial
{
    QString name;
    QVector3D baseColor{1, 1, 1}; // red, green, blue in 0..1, as shown (not linear light)
    // The texture, either an image file or an encoded image (PNG, JPEG) held in the mesh file; a
    // texture that could not be found is neither, and its reader gave a warning.
    QString textureFile; // absolute path
    QByteArray textureData;
    // The texture decoded, once loadTextures() ran; null when there is none or it cannot be read.
    QImage texture = {};

    bool hasTexture() const { return !textureFile.isEmpty() || !textureData.isEmpty(); }
};

// The triangles [firstTriangle, firstTriangle + triangleCount) of the index list use `material`.
struct MaterialRange
{
    int firstTriangle = 0;
    int triangleCount = 0;
    int material = 0; // into MeshGeometry::materials

    bool operator==(const MaterialRange &other) const
    {
        return firstTriangle == other.firstTriangle && triangleCount == other.triangleCount &&
               material == other.material;
    }
};

// What a mesh file holds: the raw geometry a reader produces before the mesh derives anything.
// Vertices, indices and colours are all a PLY or STL file without texture coordinates fills;
// the other lists stay empty then.
struct MeshGeometry
{
    QList<QVector3D> vertices;
    QList<int> indices;      // three per triangle
    QList<QVector3D> colors; // one per vertex, red, green, blue in 0..1

    // Texture coordinates, one per vertex, or none: u to the right and v upwards from the
    // bottom-left corner of the image (as OBJ and PLY store them). Textures repeat outside 0..1.
    QList<QVector2D> texCoords = {};
    // Corners at one position with different texture coordinates (on a texture seam) are
    // vertices of their own, as drawing needs them. Where there are such, this holds for every
    // vertex the first vertex at its position (itself for most), so that the normals, neighbours
    // and enhancement see one surface without seams; empty where every vertex stands alone.
    QList<int> positionIds = {};

    // Empty: every triangle in its vertex colours. Else `materialRanges` cover all triangles in
    // index order, one range per material used.
    QList<MeshMaterial> materials = {};
    QList<MaterialRange> materialRanges = {};

    // A point cloud's normals from its file, one per vertex, or none. Meshes derive their own.
    QList<QVector3D> normals = {};

    // Vertices without triangles: a laser scanner's points.
    bool isPointCloud() const { return indices.isEmpty() && !vertices.isEmpty(); }
};
