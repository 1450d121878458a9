// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/gltf/gltfaccessors.h"
#include "mesh/gltf/gltfdraco.h"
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
    QString addPrimitive(const GltfPrimitive &primitive, const QString &name,
                         const GltfMatrix &matrix);
    // Reads an attribute of `components` floats per vertex into `out`: from the Draco data when
    // it holds it, else from its accessor, which must have `vertexCount` elements. False when
    // the primitive has no such attribute.
    bool attribute(const GltfPrimitive &primitive, const QString &key, int components,
                   qint64 vertexCount, float *out, QString &error);
    int materialFor(int gltfMaterial);
    QString addTriangles(const GltfPrimitive &primitive, const QString &name, qint64 vertexCount,
                         int first, bool mirrored);

    const GltfDocument &gltf;
    GltfBuffers &buffers;
    GltfAccessors accessors;
    QString folder;
    GltfDracoPrimitive draco; // of the primitive being added, when it is compressed
    MeshGeometry triangles;
    MeshGeometry
        points; // a point cloud's, kept apart until it is known whether there are triangles
    QHash<int, int> materialIndex; // glTF material (-1 for none) to ours
    QStringList warnings;
    qsizetype lineCount = 0;
    qsizetype unknownModes = 0;
};
