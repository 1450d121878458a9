// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/mesh.h"

#include "mesh/largearray.h"
#include "mesh/meshtextures.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

Mesh *const theMesh = new Mesh;

void Mesh::buildLightMarker()
{
    const QVector3D apex(0, 1, 0);
    const QVector3D backLeft(-0.5f, 0, -0.5f), frontLeft(-0.5f, 0, 0.5f);
    const QVector3D frontRight(0.5f, 0, 0.5f), backRight(0.5f, 0, -0.5f);
    markerVertices = {};
    markerOnColors = {};
    markerOffColors = {};
    markerVertices << apex << backLeft << frontLeft      // sides
                   << apex << frontLeft << frontRight    //
                   << apex << frontRight << backRight    //
                   << apex << backRight << backLeft      //
                   << backLeft << backRight << frontLeft // base
                   << frontRight << frontLeft << backRight;
    for (int corner = 0; corner < 18; ++corner) {
        const bool side = corner < 12;
        markerOnColors << (side ? QVector3D(0.4f, 0.4f, 0.2f) : QVector3D(1.1f, 1.1f, 0.8f));
        markerOffColors << (side ? QVector3D(0.1f, 0.1f, 0.1f) : QVector3D(0.3f, 0.3f, 0.3f));
    }
}

void Mesh::setGeometry(MeshGeometry &&geometry)
{
    vertices = std::move(geometry.vertices);
    indices = std::move(geometry.indices);
    colors = std::move(geometry.colors);
    texCoords = std::move(geometry.texCoords);
    positionIds = std::move(geometry.positionIds);
    materials = std::move(geometry.materials);
    materialRanges = std::move(geometry.materialRanges);
    weldedIndices = QList<int>();
    if (!positionIds.isEmpty()) {
        allocateLarge(weldedIndices, indices.size());
        std::transform(indices.cbegin(), indices.cend(), weldedIndices.begin(),
                       [this](int v) { return positionIds[v]; });
    }
    ++geometryGeneration;
    neighbours.clear();
    // A point cloud has no triangles to derive normals from; its file may have them.
    if (isPointCloud() && geometry.normals.size() == vertices.size())
        normals = std::move(geometry.normals);
    else
        computeNormals();
    enhance(0, 5, 3);
    computeCenter();
}

void Mesh::takeGeometry(Mesh &other)
{
    vertices = std::exchange(other.vertices, {});
    indices = std::exchange(other.indices, {});
    normals = std::exchange(other.normals, {});
    colors = std::exchange(other.colors, {});
    enhancementFactors = std::exchange(other.enhancementFactors, {});
    neighbours = std::exchange(other.neighbours, {});
    center = std::exchange(other.center, {});
    texCoords = std::exchange(other.texCoords, {});
    positionIds = std::exchange(other.positionIds, {});
    materials = std::exchange(other.materials, {});
    materialRanges = std::exchange(other.materialRanges, {});
    weldedIndices = std::exchange(other.weldedIndices, {});
    boundingRadius = std::exchange(other.boundingRadius, 0.0f);
    boxSize = std::exchange(other.boxSize, {});
    ++geometryGeneration;
    ++other.geometryGeneration;
}

bool Mesh::hasTextures() const
{
    return std::any_of(materials.cbegin(), materials.cend(),
                       [](const MeshMaterial &material) { return !material.texture.isNull(); });
}

QStringList Mesh::setGeometryAndTextures(MeshGeometry &&geometry)
{
    QList<MeshMaterial> decoded = std::exchange(geometry.materials, {});
    QStringList warnings;
    std::thread decoder;
    // Decoding a large texture takes as long as deriving the normals: both at once.
    if (std::any_of(decoded.cbegin(), decoded.cend(), std::mem_fn(&MeshMaterial::hasTexture)))
        decoder = std::thread([&decoded, &warnings] { warnings = loadTextures(decoded); });
    setGeometry(std::move(geometry));
    if (decoder.joinable())
        decoder.join();
    else
        warnings = loadTextures(decoded);
    materials = std::move(decoded);
    return warnings;
}

int Mesh::apply(MeshReadResult &&result, const QString &fileName)
{
    if (result.ok())
        result.warnings << setGeometryAndTextures(std::move(result.geometry));
    reportReadMessages(result, fileName);
    return result.ok() ? 0 : 1;
}
