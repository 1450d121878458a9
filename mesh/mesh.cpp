#include "mesh/mesh.h"

#include <utility>

Mesh *const theMesh = new Mesh;

void Mesh::buildLightMarker()
{
    const QVector3D apex(0, 1, 0);
    const QVector3D backLeft(-0.5f, 0, -0.5f), frontLeft(-0.5f, 0, 0.5f);
    const QVector3D frontRight(0.5f, 0, 0.5f), backRight(0.5f, 0, -0.5f);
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
    ++geometryGeneration;
    neighbours.clear();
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
    boundingRadius = std::exchange(other.boundingRadius, 0.0f);
    ++geometryGeneration;
    ++other.geometryGeneration;
}

int Mesh::apply(MeshReadResult &&result, const QString &fileName)
{
    reportReadMessages(result, fileName);
    if (!result.ok())
        return 1;
    setGeometry(std::move(result.geometry));
    return 0;
}
