// SPDX-License-Identifier: GPL-3.0-or-later
// How the mesh and the light-marker model reach the GPU.
#include "view/glwidget.h"

#include "mesh/mesh.h"
#include "mesh/parallel.h"

#include <algorithm>
#include <vector>

void GLWidget::fillBuffers()
{
    if (!context() || !problem.isEmpty())
        return;
    makeCurrent();
    uploadMesh();
}

void GLWidget::fillColorBuffer()
{
    if (!context() || !problem.isEmpty())
        return;
    makeCurrent();
    if (mesh.geometryGeneration != uploadedGeometryGeneration ||
        mesh.vertices.size() != uploadedVertexCount || !meshBuffers.colorBuffer.isCreated()) {
        uploadMesh();
    } else {
        // Same size as before: the buffer's storage takes the new colours in place.
        meshBuffers.colorBuffer.bind();
        writeColors(mesh);
    }
    standIns->recolour(mesh);
    standInColorsStale = true;
}

void GLWidget::noteMovement()
{
    // A mesh without a stand-in draws as it did, without a repaint after the pause.
    if (mesh.triangleCount() > standInBudget)
        standInFrames.moved();
}

void GLWidget::recreateBuffer(QOpenGLBuffer &buffer, const void *contents, qsizetype bytes)
{
    buffer.destroy();
    buffer.create();
    buffer.bind();
    // Straight through GL: QOpenGLBuffer::allocate() counts bytes in an int.
    glBufferData(GLenum(buffer.type()), GLsizeiptr(bytes), contents, GL_STATIC_DRAW);
}

void GLWidget::sourceMeshAttribute(QOpenGLShaderProgram &program, const char *name,
                                   QOpenGLBuffer &buffer, const QList<QVector3D> &list)
{
    if (drawsFromLists) {
        program.setAttributeArray(name, list.constData());
    } else {
        buffer.bind();
        program.setAttributeBuffer(name, GL_FLOAT, 0, 3);
        buffer.release();
    }
    program.enableAttributeArray(name);
}

void GLWidget::uploadMesh()
{
    Q_ASSERT(mesh.normals.size() == mesh.vertices.size());

    // Positions, normals and indices go up straight from the mesh's lists: a scan of ten million
    // triangles has no memory to spare for copies of them. A CPU renderer takes no copies at
    // all: at a hundred million triangles they would cost half the memory and the time to the
    // first frame.
    const bool copies = !drawsFromLists;
    meshBuffers.covering.clear(); // the old vertices go with their mesh
    meshBuffers.vertices = copies ? QList<QVector3D>() : mesh.vertices;
    meshBuffers.normals = copies ? QList<QVector3D>() : mesh.normals;
    meshBuffers.indices = copies ? QList<int>() : mesh.indices;
    recreateBuffer(meshBuffers.vertexBuffer, mesh.vertices.constData(),
                   copies ? mesh.vertices.size() * qsizetype(sizeof(QVector3D)) : 0);
    meshBuffers.vertexBuffer.release();
    uploadColors();
    recreateBuffer(meshBuffers.normalBuffer, mesh.normals.constData(),
                   copies ? mesh.normals.size() * qsizetype(sizeof(QVector3D)) : 0);
    meshBuffers.normalBuffer.release();
    recreateBuffer(meshBuffers.indexBuffer, mesh.indices.constData(),
                   copies ? mesh.indices.size() * qsizetype(sizeof(int)) : 0);
    meshBuffers.indexBuffer.release();
    meshBuffers.indexCount = mesh.indices.size();
    uploadedVertexCount = mesh.vertices.size();
    uploadedGeometryGeneration = mesh.geometryGeneration;
    uploadedStandIn = nullptr;
    uploadedPoints = mesh.isPointCloud();
    // A cloud's normals come from its file, if at all; without, they are all zero.
    normalsToLightBy =
        !uploadedPoints || std::any_of(mesh.normals.cbegin(), mesh.normals.cend(),
                                       [](const QVector3D &n) { return !n.isNull(); });
    uploadMaterials();

    // The marker model never changes after start-up; one upload per context serves every frame.
    if (!markerVertexBuffer.isCreated())
        uploadMarkers();
}

void GLWidget::uploadMaterials()
{
    // Nothing at all for a mesh in vertex colours alone: its frames stay as they were.
    const bool hasTexCoords =
        mesh.texCoords.size() == mesh.vertices.size() && !mesh.texCoords.isEmpty();
    texCoords = hasTexCoords && drawsFromLists ? mesh.texCoords : QList<QVector2D>();
    if (hasTexCoords && !drawsFromLists) {
        recreateBuffer(texCoordBuffer, mesh.texCoords.constData(),
                       mesh.texCoords.size() * qsizetype(sizeof(QVector2D)));
        texCoordBuffer.release();
    } else {
        texCoordBuffer.destroy();
    }
    uploadedMaterialRanges = mesh.materialRanges;
    // Built when first needed: a mesh in vertex colours alone costs no time for them.
    if (!uploadedMaterialRanges.isEmpty() && !texturedLightingProgram && !texturedColoringProgram) {
        const QByteArray textured = "#define TEXTURED";
        if (!buildPrograms({{texturedLightingProgram, "lighting", textured},
                            {texturedColoringProgram, "coloring", textured}})
                 .isEmpty()) {
            // The messages went to standard error; the materials show their vertex colours.
            texturedLightingProgram.reset();
            texturedColoringProgram.reset();
        }
    }
    const QStringList warnings = gpuMaterials.upload(*this, mesh.materials);
    if (!warnings.isEmpty())
        emit texturesScaledDown(warnings);
}

namespace {

// The final colours of the vertices in [first, last): the vertex colour or the flat colour, times
// the vertex's enhancement factor.
void finalColors(const Mesh &mesh, bool vertexColors, qsizetype first, qsizetype last,
                 QVector3D *out)
{
    const float *factor = mesh.enhancementFactors.constData();
    if (vertexColors) {
        const QVector3D *color = mesh.colors.constData();
        for (qsizetype i = first; i < last; ++i)
            out[i - first] = color[i] * factor[i];
    } else {
        for (qsizetype i = first; i < last; ++i)
            out[i - first] = mesh.flatColor * factor[i];
    }
}

} // namespace

void GLWidget::uploadColors()
{
    Q_ASSERT(mesh.colors.size() == mesh.vertices.size() &&
             mesh.enhancementFactors.size() == mesh.vertices.size());
    const qsizetype count = std::min(mesh.colors.size(), mesh.enhancementFactors.size());
    // A scan of the last one's size takes its colours in the last one's storage: no fresh pages
    // of that size to clear while the window waits.
    if (meshBuffers.colorBuffer.isCreated() && count == uploadedVertexCount)
        meshBuffers.colorBuffer.bind();
    else
        recreateBuffer(meshBuffers.colorBuffer, nullptr, count * qsizetype(sizeof(QVector3D)));
    writeColors(mesh);
}

void GLWidget::writeColors(const Mesh &source)
{
    const qsizetype count = std::min(source.colors.size(), source.enhancementFactors.size());
    const qsizetype bytes = count * qsizetype(sizeof(QVector3D));
    if (&source == &mesh) {
        uploadedVertexColors = vertexColors;
        ++colorUploads;
    }

    // Written in place on all cores where the buffer can be mapped: no copy of its size, and the
    // recolouring after each enhancement step takes a fraction of the time.
    constexpr qsizetype slice = 65536;
    if (auto *mapped = static_cast<QVector3D *>(
            count == 0
                ? nullptr
                : glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), GL_MAP_WRITE_BIT))) {
        forEachPart(count, slice, [&](qsizetype first, qsizetype last) {
            finalColors(source, vertexColors, first, last, mapped + first);
        });
        if (glUnmapBuffer(GL_ARRAY_BUFFER)) {
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            return;
        }
        // The driver lost the contents while they were mapped; write them once more below.
    }

    // Else in slices through a small scratch array, never a full-size copy.
    std::vector<QVector3D> scratch(size_t(std::min(count, slice)));
    for (qsizetype first = 0; first < count; first += slice) {
        const qsizetype n = std::min(slice, count - first);
        finalColors(source, vertexColors, first, first + n, scratch.data());
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(first * qsizetype(sizeof(QVector3D))),
                        GLsizeiptr(n * qsizetype(sizeof(QVector3D))), scratch.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GLWidget::uploadMarkers()
{
    const std::pair<QOpenGLBuffer *, const QList<QVector3D> *> markers[] = {
        {&markerVertexBuffer, &mesh.markerVertices},
        {&markerOnColorBuffer, &mesh.markerOnColors},
        {&markerOffColorBuffer, &mesh.markerOffColors}};
    for (const auto &[buffer, model] : markers) {
        recreateBuffer(*buffer, model->constData(), model->size() * qsizetype(sizeof(QVector3D)));
        buffer->release();
    }
    uploadedMarkerVertexCount = int(mesh.markerVertices.size());
}

SurfaceBuffers *GLWidget::standInBuffersToDraw()
{
    // A textured mesh keeps its look, a cloud has no triangles to simplify.
    if (!standInDue || uploadedPoints || drawsMaterials())
        return nullptr;
    const StandIn *standIn = standIns->standIn(mesh);
    // Only the stand-in of what the mesh buffers hold.
    if (!standIn || standIn->mesh.geometryGeneration != uploadedGeometryGeneration)
        return nullptr;
    if (standIn != uploadedStandIn || standIn->mesh.geometryGeneration != uploadedStandInGeneration)
        uploadStandIn(*standIn);
    if (standInColorsStale) {
        const Mesh &source = standIn->mesh;
        recreateBuffer(standInBuffers.colorBuffer, nullptr,
                       source.vertices.size() * qsizetype(sizeof(QVector3D)));
        writeColors(source);
        standInColorsStale = false;
    }
    return &standInBuffers;
}

void GLWidget::uploadStandIn(const StandIn &standIn)
{
    const Mesh &source = standIn.mesh;
    const bool copies = !drawsFromLists;
    standInBuffers.vertices = copies ? QList<QVector3D>() : source.vertices;
    standInBuffers.normals = copies ? QList<QVector3D>() : source.normals;
    standInBuffers.indices = copies ? QList<int>() : source.indices;
    const std::pair<QOpenGLBuffer *, const QList<QVector3D> *> lists[] = {
        {&standInBuffers.vertexBuffer, &source.vertices},
        {&standInBuffers.normalBuffer, &source.normals}};
    for (const auto &[buffer, list] : lists) {
        recreateBuffer(*buffer, list->constData(),
                       copies ? list->size() * qsizetype(sizeof(QVector3D)) : 0);
        buffer->release();
    }
    recreateBuffer(standInBuffers.indexBuffer, source.indices.constData(),
                   copies ? source.indices.size() * qsizetype(sizeof(int)) : 0);
    standInBuffers.indexBuffer.release();
    standInBuffers.indexCount = source.indices.size();
    standInBuffers.covering.clear();
    uploadedStandIn = &standIn;
    uploadedStandInGeneration = source.geometryGeneration;
    standInColorsStale = true;
}
