// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// The parts of a glTF 2.0 document that a scan viewer reads, checked as they are parsed: every
// reference to another element exists, and every number has the kind glTF gives it. Buffers are
// described here; their bytes are loaded later.
struct GltfBuffer
{
    qint64 byteLength = 0;
    QString uri; // empty: the binary chunk of a GLB file
};

struct GltfBufferView
{
    int buffer = 0;
    qint64 byteOffset = 0;
    qint64 byteLength = 0;
    qint64 byteStride = 0; // 0: the elements lie packed
};

enum class GltfComponent
{
    Int8 = 5120,
    UInt8 = 5121,
    Int16 = 5122,
    UInt16 = 5123,
    UInt32 = 5125,
    Float = 5126
};

int gltfComponentSize(GltfComponent component);

struct GltfSparse
{
    qint64 count = 0;
    int indicesView = -1;
    qint64 indicesOffset = 0;
    GltfComponent indicesComponent = GltfComponent::UInt32;
    int valuesView = -1;
    qint64 valuesOffset = 0;
};

struct GltfAccessor
{
    int bufferView = -1; // -1: all zeros, unless sparse values replace some
    qint64 byteOffset = 0;
    GltfComponent component = GltfComponent::Float;
    bool normalized = false;
    qint64 count = 0;
    int components = 1; // 1 SCALAR, 2 VEC2, 3 VEC3, 4 VEC4 (and 4, 9, 16 for matrices)
    bool sparse = false;
    GltfSparse sparseValues;
};

// Draco compression of a primitive (KHR_draco_mesh_compression).
struct GltfDraco
{
    int bufferView = -1;
    QMap<QString, int> attributes; // attribute name to Draco's unique id
};

struct GltfPrimitive
{
    QMap<QString, int> attributes; // "POSITION", "COLOR_0", "TEXCOORD_0" ... to accessors
    int indices = -1;
    int material = -1;
    int mode = 4; // TRIANGLES
    bool draco = false;
    GltfDraco dracoData;
};

struct GltfMesh
{
    QList<GltfPrimitive> primitives;
};

struct GltfNode
{
    QList<int> children;
    int mesh = -1;
    QList<double> matrix; // 16 numbers, column by column
};

struct GltfMaterial
{
    QString name;
    QList<double> baseColorFactor; // red, green, blue, alpha, linear
    int baseColorTexture = -1;     // into textures
    int texCoord = 0;              // which TEXCOORD_n the texture uses
};

struct GltfImage
{
    QString uri;
    int bufferView = -1;
};

struct GltfDocument
{
    QList<GltfBuffer> buffers;
    QList<GltfBufferView> bufferViews;
    QList<GltfAccessor> accessors;
    QList<GltfMesh> meshes;
    QList<GltfNode> nodes;
    QList<QList<int>> scenes; // the root nodes of each
    int scene = -1;           // the default scene, -1 when not given
    QList<GltfMaterial> materials;
    QList<int> textureImages; // per texture its image, -1 when none we can show
    QList<GltfImage> images;
};

// Parses the JSON text of a glTF file; an empty string on success, else what is wrong.
QString parseGltfDocument(const QByteArray &jsonText, GltfDocument &document);
