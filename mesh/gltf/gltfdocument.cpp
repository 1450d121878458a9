// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/gltf/gltfdocument.h"

#include "mesh/gltf/gltfjson.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>

namespace {

using Json = nlohmann::json;

// Extensions a file may require that this reader understands.
bool understood(const QString &extension)
{
    return extension == QLatin1String("KHR_draco_mesh_compression") ||
           extension == QLatin1String("KHR_mesh_quantization");
}

// JSON nested deeper than this is no glTF; parsing and freeing it would recurse that deep.
constexpr int deepestNesting = 64;

bool nestedTooDeep(const QByteArray &text)
{
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepestNesting)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

QString named(const char *kind, qsizetype index)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(index);
}

// Runs parse(element, name) on every element of the top-level array `key`.
template <typename Parse>
void forEachElement(GltfObject &root, const char *key, const char *kind, QString &error,
                    Parse parse)
{
    const Json *array = root.array(key);
    if (!array)
        return;
    qsizetype i = 0;
    for (const Json &element : *array) {
        if (!error.isEmpty())
            return;
        GltfObject object(&element, named(kind, i), error);
        parse(object, i);
        ++i;
    }
}

int componentsOf(const QString &type)
{
    static const struct
    {
        const char *name;
        int components;
    } types[] = {{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4},
                 {"MAT2", 4},   {"MAT3", 9}, {"MAT4", 16}};
    for (const auto &known : types) {
        if (type == QLatin1String(known.name))
            return known.components;
    }
    return 0;
}

bool componentNamed(qint64 code, GltfComponent &component)
{
    switch (code) {
    case 5120:
    case 5121:
    case 5122:
    case 5123:
    case 5125:
    case 5126:
        component = GltfComponent(code);
        return true;
    default:
        return false;
    }
}

// The node's transform as one matrix, column by column: "matrix", or translation, rotation and
// scale in that order of application from the outside in.
QList<double> nodeMatrix(GltfObject &node)
{
    const QList<double> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (node.has("matrix"))
        return node.numbers("matrix", 16, identity);
    const QList<double> t = node.numbers("translation", 3, {0, 0, 0});
    const QList<double> r = node.numbers("rotation", 4, {0, 0, 0, 1});
    const QList<double> s = node.numbers("scale", 3, {1, 1, 1});
    const double length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
    const double x = length > 0 ? r[0] / length : 0, y = length > 0 ? r[1] / length : 0,
                 z = length > 0 ? r[2] / length : 0, w = length > 0 ? r[3] / length : 1;
    const double rotation[3][3] = {
        {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
        {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
        {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    QList<double> m(16, 0);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row)
            m[4 * column + row] = rotation[row][column] * s[column];
    }
    m[12] = t[0];
    m[13] = t[1];
    m[14] = t[2];
    m[15] = 1;
    return m;
}

class DocumentParser
{
public:
    DocumentParser(GltfDocument &target, QString &error)
        : document(target)
        , fault(error)
    {}

    void parse(const Json &json);

private:
    void buffer(GltfObject &object);
    void bufferView(GltfObject &object);
    void accessor(GltfObject &object);
    void material(GltfObject &object, qsizetype index);
    void primitive(GltfObject &object, GltfMesh &mesh, const QString &name);
    void node(GltfObject &object);
    void scene(GltfObject &object);

    GltfDocument &document;
    QString &fault;
};

void DocumentParser::parse(const Json &json)
{
    GltfObject root(&json, QCoreApplication::translate("GltfReader", "The document"), fault);
    GltfObject asset = root.member("asset", QCoreApplication::translate("GltfReader", "The asset"));
    const QString version = asset.string("version");
    if (!fault.isEmpty())
        return;
    if (!asset.exists() || version.isEmpty()) {
        fault = QCoreApplication::translate("GltfReader",
                                            "No 'asset' with a 'version': not a glTF file");
        return;
    }
    if (!version.startsWith(QLatin1String("2."))) {
        fault = QCoreApplication::translate("GltfReader", "glTF version %1; only 2.0 is read")
                    .arg(version);
        return;
    }
    if (const Json *required = root.array("extensionsRequired")) {
        for (const Json &extension : *required) {
            const QString name = extension.is_string()
                                     ? QString::fromStdString(extension.get<std::string>())
                                     : QString::fromStdString(extension.dump());
            if (!understood(name)) {
                fault = QCoreApplication::translate(
                            "GltfReader", "The file needs the extension '%1', which is not read")
                            .arg(name);
                return;
            }
        }
    }

    forEachElement(root, "buffers", "Buffer", fault,
                   [this](GltfObject &object, qsizetype) { buffer(object); });
    forEachElement(root, "bufferViews", "Buffer view", fault,
                   [this](GltfObject &object, qsizetype) { bufferView(object); });
    forEachElement(root, "accessors", "Accessor", fault,
                   [this](GltfObject &object, qsizetype) { accessor(object); });
    forEachElement(root, "images", "Image", fault, [this](GltfObject &object, qsizetype) {
        GltfImage image;
        image.uri = object.string("uri");
        image.bufferView = object.index("bufferView", document.bufferViews.size(), "buffer view");
        document.images << image;
    });
    forEachElement(root, "textures", "Texture", fault, [this](GltfObject &object, qsizetype) {
        document.textureImages << object.index("source", document.images.size(), "image");
    });
    forEachElement(root, "materials", "Material", fault,
                   [this](GltfObject &object, qsizetype index) { material(object, index); });
    forEachElement(root, "meshes", "Mesh", fault, [this](GltfObject &object, qsizetype index) {
        GltfMesh mesh;
        qsizetype p = 0;
        if (const Json *primitives = object.array("primitives")) {
            for (const Json &element : *primitives) {
                const QString name =
                    QCoreApplication::translate("GltfReader", "Mesh %1, primitive %2")
                        .arg(index)
                        .arg(p++);
                GltfObject primitiveObject(&element, name, fault);
                primitive(primitiveObject, mesh, name);
            }
        }
        document.meshes << mesh;
    });
    // Nodes refer to each other: their count must be known before the first is read.
    if (const Json *nodes = root.array("nodes"))
        document.nodes.reserve(qsizetype(nodes->size()));
    const qsizetype nodeCount = root.array("nodes") ? qsizetype(root.array("nodes")->size()) : 0;
    forEachElement(root, "nodes", "Node", fault, [this, nodeCount](GltfObject &object, qsizetype) {
        GltfNode node;
        node.mesh = object.index("mesh", document.meshes.size(), "mesh");
        if (const Json *children = object.array("children")) {
            for (const Json &child : *children) {
                if (!child.is_number_integer() || child.get<qint64>() < 0 ||
                    child.get<qint64>() >= nodeCount) {
                    fault = QCoreApplication::translate(
                                "GltfReader", "Node %1 has the child %2, but there are %3 nodes")
                                .arg(document.nodes.size())
                                .arg(QString::fromStdString(child.dump()))
                                .arg(nodeCount);
                    return;
                }
                node.children << int(child.get<qint64>());
            }
        }
        node.matrix = nodeMatrix(object);
        document.nodes << node;
    });
    forEachElement(root, "scenes", "Scene", fault, [this](GltfObject &object, qsizetype index) {
        QList<int> roots;
        if (const Json *nodes = object.array("nodes")) {
            for (const Json &node : *nodes) {
                if (!node.is_number_integer() || node.get<qint64>() < 0 ||
                    node.get<qint64>() >= document.nodes.size()) {
                    fault = QCoreApplication::translate(
                                "GltfReader", "Scene %1 has the node %2, but there are %3 nodes")
                                .arg(index)
                                .arg(QString::fromStdString(node.dump()))
                                .arg(document.nodes.size());
                    return;
                }
                roots << int(node.get<qint64>());
            }
        }
        document.scenes << roots;
    });
    // Writers name a default scene 0 of none: that is the file without scenes.
    if (!document.scenes.isEmpty())
        document.scene = root.index("scene", document.scenes.size(), "scene");
}

void DocumentParser::buffer(GltfObject &object)
{
    GltfBuffer buffer;
    buffer.byteLength = object.whole("byteLength", 0, true);
    buffer.uri = object.string("uri");
    document.buffers << buffer;
}

void DocumentParser::bufferView(GltfObject &object)
{
    GltfBufferView view;
    view.buffer = object.index("buffer", document.buffers.size(), "buffer", true);
    view.byteOffset = object.whole("byteOffset", 0);
    view.byteLength = object.whole("byteLength", 0, true);
    view.byteStride = object.whole("byteStride", 0);
    document.bufferViews << view;
}

void DocumentParser::accessor(GltfObject &object)
{
    GltfAccessor accessor;
    const qsizetype views = document.bufferViews.size();
    accessor.bufferView = object.index("bufferView", views, "buffer view");
    accessor.byteOffset = object.whole("byteOffset", 0);
    const qint64 component = object.whole("componentType", 0, true);
    accessor.normalized = object.boolean("normalized", false);
    accessor.count = object.whole("count", 0, true);
    const QString type = object.string("type");
    GltfObject sparse = object.member(
        "sparse", QCoreApplication::translate("GltfReader", "The sparse part of an accessor"));
    if (sparse.exists()) {
        accessor.sparse = true;
        GltfSparse &values = accessor.sparseValues;
        values.count = sparse.whole("count", 0, true);
        GltfObject indices =
            sparse.member("indices", QCoreApplication::translate("GltfReader", "Sparse indices"));
        GltfObject sparseData =
            sparse.member("values", QCoreApplication::translate("GltfReader", "Sparse values"));
        values.indicesView = indices.index("bufferView", views, "buffer view", true);
        values.indicesOffset = indices.whole("byteOffset", 0);
        const qint64 indicesComponent = indices.whole("componentType", 0, true);
        values.valuesView = sparseData.index("bufferView", views, "buffer view", true);
        values.valuesOffset = sparseData.whole("byteOffset", 0);
        if (fault.isEmpty() && (!indices.exists() || !sparseData.exists()))
            fault = QCoreApplication::translate("GltfReader",
                                                "Accessor %1 is sparse without indices or values")
                        .arg(document.accessors.size());
        if (fault.isEmpty() && (!componentNamed(indicesComponent, values.indicesComponent) ||
                                values.indicesComponent == GltfComponent::Int8 ||
                                values.indicesComponent == GltfComponent::Int16 ||
                                values.indicesComponent == GltfComponent::Float))
            fault = QCoreApplication::translate(
                        "GltfReader", "Accessor %1 has sparse indices of component type %2")
                        .arg(document.accessors.size())
                        .arg(indicesComponent);
    }
    if (!fault.isEmpty())
        return;
    accessor.components = componentsOf(type);
    if (accessor.components == 0)
        fault = QCoreApplication::translate("GltfReader", "Accessor %1 has the type '%2'")
                    .arg(document.accessors.size())
                    .arg(type);
    else if (!componentNamed(component, accessor.component))
        fault = QCoreApplication::translate("GltfReader", "Accessor %1 has the component type %2")
                    .arg(document.accessors.size())
                    .arg(component);
    document.accessors << accessor;
}

void DocumentParser::material(GltfObject &object, qsizetype index)
{
    GltfMaterial material;
    material.name = object.string("name");
    if (material.name.isEmpty())
        material.name = named("material", index);
    GltfObject pbr = object.member("pbrMetallicRoughness", named("Material", index));
    material.baseColorFactor = pbr.numbers("baseColorFactor", 4, {1, 1, 1, 1});
    GltfObject texture = pbr.member("baseColorTexture", named("Material", index));
    material.baseColorTexture =
        texture.index("index", document.textureImages.size(), "texture", texture.exists());
    material.texCoord = int(qMin<qint64>(texture.whole("texCoord", 0), 1 << 20));
    document.materials << material;
}

void DocumentParser::primitive(GltfObject &object, GltfMesh &mesh, const QString &name)
{
    GltfPrimitive primitive;
    const qsizetype accessors = document.accessors.size();
    GltfObject attributes = object.member("attributes", name);
    if (attributes.exists()) {
        for (auto it = attributes.json()->begin(); it != attributes.json()->end(); ++it)
            primitive.attributes.insert(QString::fromStdString(it.key()),
                                        attributes.index(it.key().c_str(), accessors, "accessor"));
    }
    primitive.indices = object.index("indices", accessors, "accessor");
    primitive.material = object.index("material", document.materials.size(), "material");
    primitive.mode = int(object.whole("mode", 4));
    GltfObject extensions = object.member("extensions", name);
    GltfObject draco = extensions.member("KHR_draco_mesh_compression", name);
    if (draco.exists()) {
        primitive.draco = true;
        primitive.dracoData.bufferView =
            draco.index("bufferView", document.bufferViews.size(), "buffer view", true);
        GltfObject ids = draco.member("attributes", name);
        if (ids.exists()) {
            for (auto it = ids.json()->begin(); it != ids.json()->end(); ++it)
                primitive.dracoData.attributes.insert(QString::fromStdString(it.key()),
                                                      int(ids.whole(it.key().c_str(), 0)));
        }
    }
    mesh.primitives << primitive;
}

} // namespace

int gltfComponentSize(GltfComponent component)
{
    switch (component) {
    case GltfComponent::Int8:
    case GltfComponent::UInt8:
        return 1;
    case GltfComponent::Int16:
    case GltfComponent::UInt16:
        return 2;
    case GltfComponent::UInt32:
    case GltfComponent::Float:
        break;
    }
    return 4;
}

QString parseGltfDocument(const QByteArray &jsonText, GltfDocument &document)
{
    if (nestedTooDeep(jsonText))
        return QCoreApplication::translate("GltfReader", "JSON nested deeper than %1 levels")
            .arg(deepestNesting);
    Json json;
    try {
        json = Json::parse(jsonText.cbegin(), jsonText.cend());
    } catch (const Json::exception &error) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ...", or a number
        // beyond a double's range: "[json.exception.out_of_range.406] number overflow ..."
        QString what = QString::fromUtf8(error.what());
        what.remove(QRegularExpression(QStringLiteral("^\\[[^]]*\\] ")));
        return QCoreApplication::translate("GltfReader", "JSON %1").arg(what);
    }
    QString error;
    DocumentParser(document, error).parse(json);
    return error;
}
