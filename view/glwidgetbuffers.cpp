// How the global mesh and the light-marker model reach the GPU.
#include "view/glwidget.h"

#include "mesh/mesh.h"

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
    const Mesh &mesh = *theMesh;
    if (mesh.geometryGeneration != uploadedGeometryGeneration ||
        mesh.vertices.size() != uploadedVertexCount)
        uploadMesh();
    else
        uploadColors();
}

void GLWidget::recreateBuffer(QOpenGLBuffer &buffer, const void *contents, qsizetype bytes)
{
    buffer.destroy();
    buffer.create();
    buffer.bind();
    // Straight through GL: QOpenGLBuffer::allocate() counts bytes in an int.
    glBufferData(GLenum(buffer.type()), GLsizeiptr(bytes), contents, GL_STATIC_DRAW);
}

void GLWidget::uploadMesh()
{
    const Mesh &mesh = *theMesh;
    Q_ASSERT(mesh.normals.size() == mesh.vertices.size());

    // Positions, normals and indices go up straight from the mesh's lists: a scan of ten million
    // triangles has no memory to spare for copies of them.
    recreateBuffer(vertexBuffer, mesh.vertices.constData(),
                   mesh.vertices.size() * qsizetype(sizeof(QVector3D)));
    vertexBuffer.release();
    uploadColors();
    recreateBuffer(normalBuffer, mesh.normals.constData(),
                   mesh.normals.size() * qsizetype(sizeof(QVector3D)));
    normalBuffer.release();
    recreateBuffer(indexBuffer, mesh.indices.constData(),
                   mesh.indices.size() * qsizetype(sizeof(int)));
    indexBuffer.release();
    uploadedIndexCount = int(mesh.indices.size());
    uploadedVertexCount = mesh.vertices.size();
    uploadedGeometryGeneration = mesh.geometryGeneration;

    // The marker model never changes after start-up; one upload per context serves every frame.
    if (!markerVertexBuffer.isCreated())
        uploadMarkers();
}

void GLWidget::uploadColors()
{
    const Mesh &mesh = *theMesh;
    Q_ASSERT(mesh.colors.size() == mesh.vertices.size() &&
             mesh.enhancementFactors.size() == mesh.vertices.size());
    const qsizetype count = std::min(mesh.colors.size(), mesh.enhancementFactors.size());
    recreateBuffer(colorBuffer, nullptr, count * qsizetype(sizeof(QVector3D)));

    // Final colours in slices through a small scratch array, never a full-size copy.
    constexpr qsizetype slice = 65536;
    std::vector<QVector3D> scratch(size_t(std::min(count, slice)));
    for (qsizetype first = 0; first < count; first += slice) {
        const qsizetype n = std::min(slice, count - first);
        const float *factor = mesh.enhancementFactors.constData() + first;
        if (vertexColors) {
            const QVector3D *color = mesh.colors.constData() + first;
            for (qsizetype i = 0; i < n; ++i)
                scratch[size_t(i)] = color[i] * factor[i];
        } else {
            for (qsizetype i = 0; i < n; ++i)
                scratch[size_t(i)] = mesh.flatColor * factor[i];
        }
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(first * qsizetype(sizeof(QVector3D))),
                        GLsizeiptr(n * qsizetype(sizeof(QVector3D))), scratch.data());
    }
    colorBuffer.release();
}

void GLWidget::uploadMarkers()
{
    const Mesh &mesh = *theMesh;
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
