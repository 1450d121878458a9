// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/lengthunit.h"
#include "mesh/meshgeometry.h"
#include "mesh/meshreadresult.h"
#include "mesh/neighbourlists.h"
#include "mesh/pointcloud.h"

#include <QList>
#include <QMatrix4x4>
#include <QString>
#include <QVector3D>

#include <optional>

// The one artefact the viewer shows: its triangles, the per-vertex data derived from them, the
// artefact colour, the light-marker model and the point sets picked on it.
class Mesh
{
public:
    QList<QVector3D> vertices; // in lengthUnit
    QList<int> indices;        // three per triangle, each below vertices.size()
    QList<QVector3D> normals;  // mean of the unit normals of the triangles at a vertex
    QList<QVector3D> colors;   // red, green, blue in 0..1
    QList<float> enhancementFactors;
    NeighbourLists neighbours; // built when an enhancement first needs them
    QVector3D flatColor;       // red, green, blue in 0..1
    QList<QVector3D> markerVertices;
    QList<QVector3D> markerOnColors;
    QList<QVector3D> markerOffColors;
    QVector3D center;
    float boundingRadius = 0; // of the smallest sphere about `center` holding every finite vertex
    QVector3D boxSize;        // extents of the finite vertices along x, y and z, about `center`
    QList<PointCloud> pointClouds; // the last one is the current set being picked
    // As in MeshGeometry: texture coordinates, the vertices at shared positions, the materials and
    // their triangles; all empty for a mesh in vertex colours without seams.
    QList<QVector2D> texCoords;
    QList<int> positionIds;
    QList<MeshMaterial> materials;
    QList<MaterialRange> materialRanges;
    // What the coordinates measure; set by whoever opens the scan, kept by a new geometry.
    LengthUnit lengthUnit = LengthUnit::Millimetre;
    // Counts every replacement of the geometry, so that what is derived elsewhere from it (a
    // spatial index, a cached enhancement) knows when it is stale.
    quint64 geometryGeneration = 0;

    qsizetype triangleCount() const { return indices.size() / 3; }
    // Vertices without triangles: drawn as points, with nothing to enhance.
    bool isPointCloud() const { return indices.isEmpty() && !vertices.isEmpty(); }
    // Whether a material has a decoded texture to show: such a scan opens in its own colours.
    bool hasTextures() const;
    // The triangles as normals, neighbours and enhancement see them: corners split by a texture
    // seam are one vertex there (see positionIds).
    const QList<int> &surfaceIndices() const
    {
        return positionIds.isEmpty() ? indices : weldedIndices;
    }

    // Builds the light-marker model afresh; any number of views may ask for it.
    void buildLightMarker();

    // Replaces the geometry and rebuilds everything derived from it.
    void setGeometry(MeshGeometry &&geometry);
    // The same, with the materials' textures decoded meanwhile (on a second thread); returns the
    // warnings about textures that cannot be read.
    QStringList setGeometryAndTextures(MeshGeometry &&geometry);
    // Takes the geometry of a successful read with its textures decoded; a failed one leaves the
    // mesh as it was. Either way the messages go to standard error. Returns 0 on success and 1
    // on failure.
    int apply(MeshReadResult &&result, const QString &fileName);
    int loadStl(const QString &fileName);
    // Takes over the geometry and all that is derived from it from a mesh read elsewhere (in
    // another thread, say); `other` is left empty. Colour, markers and point sets stay.
    void takeGeometry(Mesh &other);

    void computeNormals();
    void computeNeighbours();
    // The centre, the bounding radius and the box size.
    void computeCenter();

    // Extents of the finite vertices transformed by m, along y, x and z; 0 without vertices.
    float height(const QMatrix4x4 &m) const { return extents(m).y(); }
    float width(const QMatrix4x4 &m) const { return extents(m).x(); }
    float depth(const QMatrix4x4 &m) const { return extents(m).z(); }
    QVector3D extents(const QMatrix4x4 &m) const;

    // Whether q lies inside triangle (a, b, c) seen along n, edges and corners included.
    static bool isInsideTriangle(const QVector3D &a, const QVector3D &b, const QVector3D &c,
                                 const QVector3D &n, const QVector3D &q);

    // Modes: 0 none, 1 dark edges, 2 bright edges, 3 dark valleys; any other acts as 0. A call
    // with the inputs of the last one on the same geometry changes nothing and returns at once.
    void enhance(int mode, int strength, int smooth);
    // Takes the enhancement factors that a copy of this mesh computed (on another thread, say),
    // with the neighbour lists it built, if the geometry is still the copy's; false otherwise.
    bool takeEnhancement(Mesh &copy);

private:
    struct EnhancementInputs
    {
        int mode;
        int strength;
        int smooth;
        quint64 geometryGeneration;

        bool operator==(const EnhancementInputs &other) const;
    };
    std::optional<EnhancementInputs> enhancedFrom; // what enhancementFactors were made from
    QList<int> weldedIndices;                      // indices through positionIds

    // Gives every vertex split by a seam the value of the vertex that stands for its position.
    template <typename T> void spreadOverSeams(QList<T> &perVertex) const;
};

template <typename T> void Mesh::spreadOverSeams(QList<T> &perVertex) const
{
    const int *id = positionIds.constData();
    for (qsizetype v = 0; v < positionIds.size(); ++v) {
        if (id[v] != v)
            perVertex[v] = perVertex[id[v]];
    }
}

// The one mesh of the program; it lives as long as the process.
extern Mesh *const theMesh;
