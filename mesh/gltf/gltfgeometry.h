#pragma once

#include "mesh/gltf/gltfaccessors.h"
#include "mesh/gltf/gltfscene.h"
#include "mesh/meshreadresult.h"

#include <QHash>

// Builds the mesh of a glTF scene: every triangle primitive (modes TRIANGLES, TRIANGLE_STRIP and
// TRIANGLE_FAN) of every placed mesh with its positions transformed, its COLOR_0, and the
// texture coordinates and material of its base colour. Coordinates keep their numbers, as those
// of the other formats do: exporters write the same numbers into OBJ and glTF files of a scan,
// whatever glTF says of metres, and a scan must measure the same in both.
// Primitives of points make a point cloud when there are no triangles; lines are left out.
class GltfGeometryBuilder
{
public:
    GltfGeometryBuilder(const GltfDocument &document, GltfBuffers &buffers,
                        const QString &directory);

    // Empty on success, else what is wrong.
    QString add(const GltfInstance &instance);
    // The geometry, with the warnings of the whole scene.
    MeshReadResult finish();

private:
    // What one primitive holds, read from its accessors or its Draco data.
    struct PrimitiveData
    {
        std::vector<float> positions, colours, texCoords, normals;
        std::vector<quint32> indices;
        bool indexed = false;
        qint64 vertexCount = 0;
    };

    QString addPrimitive(const GltfPrimitive &primitive, const QString &name,
                         const GltfMatrix &matrix);
    QString read(const GltfPrimitive &primitive, const QString &name, bool asPoints,
                 int texCoordSet, PrimitiveData &data);
    QString attribute(const GltfPrimitive &primitive, const QString &key, int components,
                      std::vector<float> &out);
    int materialFor(int gltfMaterial);
    // Appends the vertices to `geometry` (transformed) and returns the number of the first.
    qsizetype appendVertices(MeshGeometry &target, const PrimitiveData &data,
                             const GltfMatrix &matrix, bool withNormals);

    const GltfDocument &gltf;
    GltfBuffers &buffers;
    GltfAccessors accessors;
    QString folder;
    MeshGeometry triangles;
    MeshGeometry points; // a point cloud's, kept apart until it is known whether there are triangles
    QHash<int, int> materialIndex; // glTF material (-1 for none) to ours
    QStringList warnings;
    qsizetype lineCount = 0;
    qsizetype unknownModes = 0;
};
