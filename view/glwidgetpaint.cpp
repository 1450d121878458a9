// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of the view: background, mesh, light markers, point sets and labels.
#include "view/glwidget.h"

#include "mesh/mesh.h"
#include "mesh/picking/matrix4d.h"
#include "points/measurement.h"
#include "points/pointsetlist.h"
#include "scene/camera.h"
#include "scene/indexslices.h"
#include "scene/windowprojection.h"
#include "view/labeloverlay.h"
#include "view/scalebaroverlay.h"

#include <QDataStream>
#include <QIODevice>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// Makes `buffer` (tightly packed float triples) the source of the program's attribute `name`.
void sourceAttribute(QOpenGLShaderProgram &program, const char *name, QOpenGLBuffer &buffer)
{
    buffer.bind();
    program.setAttributeBuffer(name, GL_FLOAT, 0, 3);
    program.enableAttributeArray(name);
    buffer.release();
}

// Keeps at most two slices of a draw in the rasteriser: the one it works on and the one binned
// meanwhile, so that both are under way at once while the memory stays bounded.
class SliceFences
{
public:
    explicit SliceFences(QOpenGLContext &context)
        : gl(context.hasExtension("GL_ARB_sync") ? context.extraFunctions() : nullptr)
        , plain(context.functions())
    {}
    SliceFences(const SliceFences &) = delete;
    SliceFences &operator=(const SliceFences &) = delete;
    ~SliceFences()
    {
        if (gl && sent)
            gl->glDeleteSync(sent);
    }

    // Called before each slice but the first: waits for the slice before the last one.
    void next()
    {
        if (!gl) {
            plain->glFinish();
            return;
        }
        GLsync latest = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (sent) {
            gl->glClientWaitSync(sent, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
            gl->glDeleteSync(sent);
        }
        sent = latest;
        plain->glFlush();
    }

private:
    QOpenGLExtraFunctions *gl;
    QOpenGLFunctions *plain;
    GLsync sent = nullptr;
};

// The name of entry `light` of the uniform array `name`.
QByteArray lightUniform(const char *name, int light)
{
    return name + ('[' + QByteArray::number(light) + ']');
}

} // namespace

void GLWidget::paintGL()
{
    if (!problem.isEmpty()) {
        QOpenGLFunctions *gl = context()->functions();
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    const FrameTarget target{size(), rect(), size() * devicePixelRatio(), 1, std::nullopt};
    SurfaceBuffers *standIn = standInBuffersToDraw();
    // While the view moves the stand-in is drawn, once there is one.
    if ((!standInFrames.active() || !standIn) && drawnProgressively()) {
        paintProgressiveFrame(target, standIn);
        return;
    }
    drawnSurface = standIn && !completeFrameWanted ? standIn : &meshBuffers;
    const bool resolve = bindMultisampleFramebuffer();
    if (drawnSurface == standIn && !resolve)
        paintMotionFrame(target);
    else
        paintFrame(target);
    if (resolve)
        resolveMultisampleFramebuffer();
    frameTriangles = uploadedPoints ? 0 : drawnSurface->indexCount / 3;
    if (drawnSurface == &meshBuffers)
        meshShownComplete();
    else
        progressiveTurns.stop(); // the picture under way is of a scene the movement leaves
    // Images drawn off screen show the full mesh.
    drawnSurface = &meshBuffers;
}

void GLWidget::meshShownComplete()
{
    // Built behind the first complete frame of a mesh, which it would slow, ready for the first
    // movement.
    standInDue = true;
    shownGeometryGeneration = uploadedGeometryGeneration;
    standIns->prepare(mesh);
    emit fullMeshShown();
}

QImage GLWidget::grabCompleteFrame()
{
    completeFrameWanted = true;
    const QImage frame = grabFramebuffer();
    completeFrameWanted = false;
    return frame;
}

bool GLWidget::drawnProgressively() const
{
    return !uploadedPoints && !drawsMaterials() && meshBuffers.indexCount / 3 > standInBudget;
}

void GLWidget::paintProgressiveFrame(const FrameTarget &target, SurfaceBuffers *standIn)
{
    const bool resolve = bindMultisampleFramebuffer();
    const GLuint shown = resolve ? multisampleFramebuffer->handle() : defaultFramebufferObject();
    const FrameMatrices matrices = placeFrame(target);
    const bool fresh = progressiveFrame.begin(sceneKey(), target.devicePixels,
                                              multisampling ? 4 : 0, meshBuffers.indexCount);
    if (fresh) {
        // Before its stand-in is built, a mesh's first frames show the scene without it.
        progressiveFrame.preview().bind();
        drawnSurface = standIn ? standIn : &meshBuffers;
        drawnEntries = standIn ? EntryRange() : EntryRange{0, 0};
        paintScene(matrices.tile);
        // The full picture starts as the scene without the mesh.
        progressiveFrame.picture().bind();
        drawnSurface = &meshBuffers;
        drawnEntries = {0, 0};
        paintScene(matrices.tile);
    }
    drawnSurface = &meshBuffers;
    // The turn that drew the stand-in's picture may have taken its time already.
    drawSlices(fresh);
    const bool complete = progressiveFrame.complete();
    copyFramebuffer((complete ? progressiveFrame.picture() : progressiveFrame.preview()).handle(),
                    shown, target.devicePixels);
    glBindFramebuffer(GL_FRAMEBUFFER, shown);
    paintOnTop(target, matrices);
    if (resolve)
        resolveMultisampleFramebuffer();
    frameTriangles = complete ? meshBuffers.indexCount / 3 : standIn ? standIn->indexCount / 3 : 0;
    if (complete)
        meshShownComplete();
    else
        progressiveTurns.start();
}

void GLWidget::drawSlices(bool mayDrawNone)
{
    progressiveFrame.picture().bind();
    // Each slice is waited for: the clock then tells the time it took to draw.
    for (bool more = !mayDrawNone || !progressiveFrame.turnSpent();
         !progressiveFrame.complete() && (more || completeFrameWanted);
         more = !progressiveFrame.turnSpent()) {
        const IndexSlice slice = progressiveFrame.nextSlice(sliceTriangles);
        drawnEntries = {slice.first, slice.first + slice.count};
        paintSurface();
        glFinish();
        progressiveFrame.sliceDrawn(slice);
    }
    drawnEntries = {};
}

void GLWidget::continueProgressiveFrame()
{
    // Between the frames on screen, which would each cost the window's composition: the scene of
    // the last one, whose matrices and lights stay until the next; a frame that finds the scene
    // changed starts afresh.
    if (!context() || !problem.isEmpty() || progressiveFrame.complete())
        return;
    makeCurrent();
    progressiveFrame.startTurn();
    const QSize pixels = progressiveFrame.picture().size();
    glViewport(0, 0, pixels.width(), pixels.height());
    drawSlices(false);
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    doneCurrent();
    if (progressiveFrame.complete())
        update();
    else
        progressiveTurns.start();
}

void GLWidget::paintFrame(const FrameTarget &target)
{
    const FrameMatrices matrices = placeFrame(target);
    paintScene(matrices.tile);
    paintOnTop(target, matrices);
}

void GLWidget::paintMotionFrame(const FrameTarget &target)
{
    // The eye takes in less while the view moves: the scene in half the pixels each way, scaled
    // up, with the points and labels sharp over it. It keeps a frame of the stand-in within the
    // time the software renderer gives.
    const QSize pixels = (target.devicePixels / 2).expandedTo(QSize(1, 1));
    if (!motionFramebuffer || motionFramebuffer->size() != pixels)
        motionFramebuffer =
            std::make_unique<QOpenGLFramebufferObject>(pixels, QOpenGLFramebufferObject::Depth);
    const FrameMatrices matrices = placeFrame(target);
    motionFramebuffer->bind();
    glViewport(0, 0, pixels.width(), pixels.height());
    paintScene(matrices.tile);
    const GLuint shown = defaultFramebufferObject();
    copyFramebuffer(motionFramebuffer->handle(), pixels, shown, target.devicePixels);
    glBindFramebuffer(GL_FRAMEBUFFER, shown);
    glViewport(0, 0, target.devicePixels.width(), target.devicePixels.height());
    paintOnTop(target, matrices);
}

GLWidget::FrameMatrices GLWidget::placeFrame(const FrameTarget &target)
{
    const QRectF image(QPointF(), QSizeF(target.imageSize));
    const QRectF tile(target.tile);
    QMatrix4x4 tileMatrix;
    tileMatrix.scale(float(image.width() / tile.width()), float(image.height() / tile.height()));
    tileMatrix.translate(float(1 - 2 * tile.center().x() / image.width()),
                         float(2 * tile.center().y() / image.height() - 1));
    const CameraPose pose = camera();
    cameraRotationMatrix = pose.rotation;
    camPosition = pose.position;
    viewMatrix = pose.view;
    // Lights move only in lit frames.
    if (lighting)
        lights = placedLights();
    const QMatrix4x4 imageProjection = frameProjection(pose, target.imageSize, target.region);
    projectionMatrix = tileMatrix * imageProjection;
    return {tileMatrix, imageProjection};
}

QByteArray GLWidget::sceneKey() const
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << projectionMatrix << viewMatrix << artefactMatrix << lighting << normalsToLightBy
        << backgroundLowerColor << backgroundUpperColor << quint64(uploadedGeometryGeneration)
        << quint64(colorUploads);
    for (const Light &light : lights)
        out << light.transformation << lightColor(light) << light.isOn << light.isVisible;
    return key;
}

void GLWidget::paintScene(const QMatrix4x4 &tileMatrix)
{
    glDisable(GL_BLEND);
    paintBackground(tileMatrix);
    paintSurface();
    if (lighting)
        paintLightMarkers();
}

void GLWidget::paintSurface()
{
    // Point sets of the last frame left blending on; the mesh is drawn opaque.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // A cloud without normals has nothing to light: it shows its colours as they are.
    if (lighting && normalsToLightBy)
        paintLitMesh();
    else
        paintUnlitMesh();
}

void GLWidget::paintOnTop(const FrameTarget &target, const FrameMatrices &matrices)
{
    if (paintAnnotations) {
        findFarSideSets(matrices.image, target.imageSize);
        paintPointSets(target.overlayScale);
    } else {
        labelLayout = LabelLayout();
        farSideSets.clear();
    }
    paintOverlay(target, matrices.image);
}

bool GLWidget::bindMultisampleFramebuffer()
{
    if (!multisampling) {
        multisampleFramebuffer.reset();
        return false;
    }
    const QSize pixels = size() * devicePixelRatio();
    if (!multisampleFramebuffer || multisampleFramebuffer->size() != pixels) {
        QOpenGLFramebufferObjectFormat format;
        format.setSamples(4);
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        multisampleFramebuffer = std::make_unique<QOpenGLFramebufferObject>(pixels, format);
    }
    return multisampleFramebuffer->bind();
}

void GLWidget::resolveMultisampleFramebuffer()
{
    copyFramebuffer(multisampleFramebuffer->handle(), defaultFramebufferObject(),
                    multisampleFramebuffer->size());
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

void GLWidget::copyFramebuffer(GLuint from, GLuint to, const QSize &pixels)
{
    copyFramebuffer(from, pixels, to, pixels);
}

void GLWidget::copyFramebuffer(GLuint from, const QSize &fromPixels, GLuint to,
                               const QSize &toPixels)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, fromPixels.width(), fromPixels.height(), 0, 0, toPixels.width(),
                      toPixels.height(), GL_COLOR_BUFFER_BIT,
                      fromPixels == toPixels ? GL_NEAREST : GL_LINEAR);
}

void GLWidget::paintBackground(const QMatrix4x4 &tileMatrix)
{
    // One colour is a clear alone: a software renderer shades no full-frame quad for it.
    const QVector3D &lower = backgroundLowerColor;
    glClearColor(lower.x(), lower.y(), lower.z(), 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (backgroundUpperColor == lower)
        return;
    glDisable(GL_DEPTH_TEST);
    const GLfloat corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    const QVector3D colors[] = {backgroundLowerColor, backgroundLowerColor, backgroundUpperColor,
                                backgroundUpperColor};
    QOpenGLShaderProgram &program = *coloringProgram;
    program.bind();
    program.setUniformValue("mvpMatrix", tileMatrix);
    program.setAttributeArray("vertex", corners, 2);
    program.enableAttributeArray("vertex");
    program.setAttributeArray("color", colors);
    program.enableAttributeArray("color");
    glDrawArrays(GL_QUADS, 0, 4);
    program.disableAttributeArray("vertex");
    program.disableAttributeArray("color");
    program.release();
}

void GLWidget::paintLitMesh()
{
    QOpenGLShaderProgram &program = drawsMaterials() ? *texturedLightingProgram : *lightingProgram;
    program.bind();
    const QMatrix4x4 modelView = viewMatrix * artefactMatrix;
    const QMatrix4x4 mvp = projectionMatrix * modelView;
    program.setUniformValue("mvpMatrix", mvp);
    program.setUniformValue("mvMatrix", modelView);
    program.setUniformValue("normalMatrix", modelView.normalMatrix());
    program.setUniformValue("ambientColor", QColor(30, 30, 30, 255));
    // A light that is off adds nothing: the shader is given those that are on, in their order.
    int lit = 0;
    for (const Light &light : std::as_const(lights)) {
        if (!light.isOn)
            continue;
        const QVector4D color = lightColor(light);
        program.setUniformValue(lightUniform("lightPositions", lit).constData(),
                                viewMatrix.map(light.position));
        program.setUniformValue(lightUniform("diffuseColors", lit).constData(), color);
        program.setUniformValue(lightUniform("specularColors", lit).constData(), color);
        ++lit;
    }
    program.setUniformValue("lightCount", lit);
    program.setUniformValue("ambientReflection", 1.0f);
    program.setUniformValue("diffuseReflection", 1.0f);
    program.setUniformValue("specularReflection", 0.0f);
    program.setUniformValue("shininess", 10.0f);

    sourceMeshAttribute(program, "vertex", drawnSurface->vertexBuffer, drawnSurface->vertices);
    sourceAttribute(program, "color", drawnSurface->colorBuffer);
    sourceMeshAttribute(program, "normal", drawnSurface->normalBuffer, drawnSurface->normals);
    drawMesh(program, mvp);
    program.disableAttributeArray("normal");
    program.disableAttributeArray("color");
    program.disableAttributeArray("vertex");
    program.release();
}

void GLWidget::paintLightMarkers()
{
    QOpenGLShaderProgram &program = *coloringProgram;
    for (const Light &light : std::as_const(lights)) {
        if (!light.isVisible)
            continue;
        // Lights live in world coordinates: the artefact's own turn does not move them.
        lightMarkerMatrix = light.transformation;
        program.bind();
        program.setUniformValue("mvpMatrix", projectionMatrix * viewMatrix * lightMarkerMatrix);
        sourceAttribute(program, "vertex", markerVertexBuffer);
        sourceAttribute(program, "color", light.isOn ? markerOnColorBuffer : markerOffColorBuffer);
        glDrawArrays(GL_TRIANGLES, 0, uploadedMarkerVertexCount);
        program.disableAttributeArray("vertex");
        program.disableAttributeArray("color");
        program.release();
    }
}

void GLWidget::paintUnlitMesh()
{
    QOpenGLShaderProgram &program = drawsMaterials() ? *texturedColoringProgram : *coloringProgram;
    program.bind();
    const QMatrix4x4 mvp = modelViewProjection();
    program.setUniformValue("mvpMatrix", mvp);
    sourceMeshAttribute(program, "vertex", drawnSurface->vertexBuffer, drawnSurface->vertices);
    sourceAttribute(program, "color", drawnSurface->colorBuffer);
    drawMesh(program, mvp);
    program.disableAttributeArray("color");
    program.disableAttributeArray("vertex");
    program.release();
}

bool GLWidget::drawsMaterials() const
{
    return uploadedVertexColors && !uploadedMaterialRanges.isEmpty() && texturedLightingProgram;
}

void GLWidget::drawMesh(QOpenGLShaderProgram &program, const QMatrix4x4 &mvp)
{
    if (uploadedPoints) {
        glPointSize(GLfloat(pointSize));
        glDrawArrays(GL_POINTS, 0, GLsizei(uploadedVertexCount));
        return;
    }
    if (!drawsFromLists)
        drawnSurface->indexBuffer.bind();
    if (!drawsMaterials()) {
        drawTriangles(0, drawnSurface->indexCount, mvp);
    } else {
        if (!texCoords.isEmpty()) {
            program.setAttributeArray("texCoord", texCoords.constData());
            program.enableAttributeArray("texCoord");
        } else if (texCoordBuffer.isCreated()) {
            texCoordBuffer.bind();
            program.setAttributeBuffer("texCoord", GL_FLOAT, 0, 2);
            program.enableAttributeArray("texCoord");
            texCoordBuffer.release();
        } else {
            program.setAttributeValue("texCoord", 0.0f, 0.0f);
        }
        for (const MaterialRange &range : std::as_const(uploadedMaterialRanges)) {
            gpuMaterials.use(*this, program, range.material);
            drawTriangles(3 * qsizetype(range.firstTriangle), 3 * qsizetype(range.triangleCount),
                          mvp);
        }
        program.disableAttributeArray("texCoord");
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (!drawsFromLists)
        drawnSurface->indexBuffer.release();
}

void GLWidget::drawTriangles(qsizetype first, qsizetype count, const QMatrix4x4 &mvp)
{
    // Large meshes go in slices, at most two of them under way at once: a software rasteriser
    // otherwise queues the binned triangles of the whole mesh at once, several hundred bytes each
    // with multisampling, which would cost more memory than the mesh and its buffers together.
    const qsizetype end = std::min(first + count, drawnEntries.end);
    first = std::max(first, drawnEntries.first);
    // A software rasteriser is given only the triangles that can light a pixel.
    const bool covering = drawsFromLists && !multisampling && end > first;
    const bool wholeFrame = drawnEntries.end == EntryRange().end;
    if (covering) {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        drawnSurface->covering.place(drawnSurface->vertices, mvp,
                                     QRect(viewport[0], viewport[1], viewport[2], viewport[3]));
        coveredIndices.resize(
            size_t(std::min<qsizetype>(end - first, 3 * qsizetype(sliceTriangles))));
    }
    SliceFences fences(*context());
    bool sent = false;
    for (IndexSlice slice = indexSliceAt(first, end, sliceTriangles); slice.count > 0;
         slice = indexSliceAt(slice.first + slice.count, end, sliceTriangles)) {
        // From the list itself, or at an offset into the bound index buffer; the driver has read
        // a list of the program's own by the time the call returns.
        const void *indices =
            drawsFromLists
                ? static_cast<const void *>(drawnSurface->indices.constData() + slice.first)
                : reinterpret_cast<const void *>(qintptr(slice.byteOffset()));
        GLsizei entries = slice.count;
        if (covering) {
            const int *listed = drawnSurface->indices.constData() + slice.first;
            // A frame drawn whole shares the test among the cores; one drawn in turns places its
            // vertices as its slices come.
            entries = GLsizei(wholeFrame ? drawnSurface->covering.keepOnAllCores(
                                               listed, slice.count, coveredIndices.data())
                                         : drawnSurface->covering.keep(listed, slice.count,
                                                                       coveredIndices.data()));
        }
        // The triangles kept go in batches of their own, as slices do: the rasteriser then holds
        // fewer binned triangles at once, in fewer fresh pages (measured faster at 16384 than at
        // a slice's 40000 or so of a dense scan).
        const GLsizei batch = covering ? GLsizei(3 * coveredBatchTriangles) : entries;
        for (GLsizei done = 0; done < entries; done += batch) {
            if (sent)
                fences.next();
            const GLsizei sending = std::min(batch, entries - done);
            glDrawElements(GL_TRIANGLES, sending, GL_UNSIGNED_INT,
                           covering ? static_cast<const void *>(coveredIndices.data() + done)
                                    : indices);
            sent = true;
        }
    }
}

void GLWidget::findFarSideSets(const QMatrix4x4 &projection, const QSize &size)
{
    // Without the triangle index every test visits every triangle.
    constexpr qsizetype maxTests = 256;
    constexpr qsizetype maxTrianglesWithoutIndex = 20000;
    const qsizetype stored = std::max<qsizetype>(mesh.pointClouds.size() - 1, 0);
    farSideSets = QList<bool>(stored, false);
    if (!surfacePicker.hasIndex(mesh) && mesh.triangleCount() > maxTrianglesWithoutIndex)
        return;
    qsizetype tests = 0;
    const auto test = [&](qsizetype i) {
        const std::optional<QVector3D> anchor = anchorPoint(mesh.pointClouds[i]);
        if (anchor && tests++ < maxTests)
            farSideSets[i] = hiddenBySurface(*anchor, projection, size);
    };
    if (selectedAnnotation >= 0 && selectedAnnotation < stored)
        test(selectedAnnotation);
    for (qsizetype i = 0; i < stored && tests < maxTests; ++i) {
        if (i != selectedAnnotation)
            test(i);
    }
}

bool GLWidget::hiddenBySurface(const QVector3D &point, const QMatrix4x4 &projection,
                               const QSize &size)
{
    const std::optional<QPointF> position =
        windowPosition(projection * viewMatrix * artefactMatrix, point, size);
    if (!position || !QRectF(QPointF(), QSizeF(size)).contains(*position))
        return false;
    const std::optional<Ray> ray = windowRay(projection, viewMatrix, *position, size);
    if (!ray)
        return false;
    const std::optional<SurfaceHit> hit = surfacePicker.pick(mesh, *ray, artefactMatrix);
    if (!hit)
        return false;
    // The point lies on the surface itself, where rounding puts the hit a little before or after
    // it: only a surface clearly nearer hides it.
    const double along =
        dot(Matrix4d(artefactMatrix).mapPoint(Vec3d(point)) - ray->origin, ray->direction);
    return hit->t < along * (1 - 1e-3);
}

void GLWidget::paintPointSets(double overlayScale)
{
    // Over the mesh even where the surface hides them, and see-through.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    QOpenGLShaderProgram &program = *singleColorProgram;
    program.bind();
    program.setUniformValue("mvpMatrix", modelViewProjection());
    for (qsizetype i = 0; i < mesh.pointClouds.size(); ++i) {
        const PointCloud &set = mesh.pointClouds[i];
        GLenum primitive;
        switch (set.typeId) {
        case PointCloud::Annotation:
            glPointSize(GLfloat(7 * overlayScale));
            primitive = GL_POINTS;
            break;
        case PointCloud::Distance:
        case PointCloud::Angle:
            glLineWidth(GLfloat(4 * overlayScale));
            primitive = GL_LINE_STRIP;
            break;
        case PointCloud::Area:
            primitive = GL_TRIANGLES;
            break;
        default:
            continue; // a kind only a settings file can name: kept, not drawn
        }
        if (set.points.isEmpty())
            continue;
        // Sets behind the surface show through it, fainter.
        const float alpha = farSideSets.value(i) ? 0.2f : 0.6f;
        program.setUniformValue("color",
                                QVector4D(float(set.color.redF()), float(set.color.greenF()),
                                          float(set.color.blueF()), alpha));
        program.setAttributeArray("vertex", set.points.constData());
        program.enableAttributeArray("vertex");
        if (primitive == GL_TRIANGLES) {
            // Filled within its outline, also where the outline is concave.
            const QList<int> triangles = areaSetTriangles(set.points);
            glDrawElements(GL_TRIANGLES, GLsizei(triangles.size()), GL_UNSIGNED_INT,
                           triangles.constData());
        } else {
            glDrawArrays(primitive, 0, GLsizei(set.points.size()));
        }
        program.disableAttributeArray("vertex");
    }
    program.release();
}

void GLWidget::paintOverlay(const FrameTarget &target, const QMatrix4x4 &imageProjection)
{
    const bool scaleBarShown = orthographic && showScaleBar;
    if (!paintAnnotations && !scaleBarShown)
        return;
    // Over everything, whichever way its outlines wind.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Into the framebuffer the frame is drawn in, multisampled or not, in the whole picture's
    // pixels.
    QOpenGLPaintDevice device(target.devicePixels);
    device.setDevicePixelRatio(double(target.devicePixels.width()) / target.tile.width());
    QPainter painter(&device);
    painter.translate(-target.tile.topLeft());
    if (paintAnnotations) {
        const double scale = target.overlayScale;
        painter.save();
        painter.scale(scale, scale);
        const LabelLayout layout = labelLayoutFor(painter, mesh.pointClouds, selectedAnnotation,
                                                  imageProjection * viewMatrix * artefactMatrix,
                                                  (QSizeF(target.imageSize) / scale).toSize());
        paintLabels(painter, mesh.pointClouds, layout, selectedAnnotation, farSideSets);
        painter.restore();
        // Clicks select the labels of the window's own frames.
        if (target.tile == rect() && target.imageSize == size())
            labelLayout = layout;
    }
    if (scaleBarShown) {
        const double perUnit =
            target.region ? target.imageSize.height() / (target.region->top - target.region->bottom)
                          : pixelsPerUnit(target.imageSize.height());
        paintScaleBar(painter, perUnit, mesh.lengthUnit, target.imageSize, target.overlayScale);
    }
}
