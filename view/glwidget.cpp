// SPDX-License-Identifier: GPL-3.0-or-later
// The view's state, its reset, the camera and light slots and the set-up of its GL context.
#include "view/glwidget.h"

#include "mesh/mesh.h"
#include "scene/camera.h"
#include "scene/viewfit.h"
#include "view/renderer.h"
#include "view/shaderprogram.h"

#include <QOpenGLContext>

#include <algorithm>

QSurfaceFormat GLWidget::surfaceFormat()
{
    QSurfaceFormat format;
    // The background quad and the point sets come from client memory: a compatibility profile.
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(3, 0);
    // Else Qt asks for a forward-compatible context, which drivers may answer with a core one.
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    // No samples here: the view draws into a multisampled framebuffer of its own where the GPU
    // affords it (see `multisampling`).
    return format;
}

GLWidget::GLWidget(Mesh &shownMesh, QWidget *parent)
    : QOpenGLWidget(parent)
    , mesh(shownMesh)
    , problem(tr("no OpenGL context has been made for the view yet"))
{
    setFormat(surfaceFormat());
    connect(&standInFrames, &StandInFrames::settled, this, qOverload<>(&QWidget::update));
    progressiveTurns.setSingleShot(true);
    progressiveTurns.setInterval(1);
    progressiveTurns.setTimerType(Qt::PreciseTimer);
    connect(&progressiveTurns, &QTimer::timeout, this, &GLWidget::continueProgressiveFrame);
    mesh.buildLightMarker();
    initialise();
}

GLWidget::~GLWidget()
{
    releaseGL();
}

QSize GLWidget::sizeHint() const
{
    return QSize(2000, 2000);
}

QSize GLWidget::minimumSizeHint() const
{
    return QSize(200, 200);
}

void GLWidget::initialise()
{
    lightMarkerMatrix.setToIdentity();
    viewMatrix.setToIdentity();
    cameraRotationMatrix.setToIdentity();
    camVerticalRotation = 0;
    camHorizontalRotation = 0;
    camCenter = QVector3D();
    camDistanceToOrigin = 150;
    enhancementParameters = {{{0, 0}, {25, 2}, {25, 2}, {60, 5}}};
    backgroundLowerColor = QVector3D();
    backgroundUpperColor = QVector3D();
    lighting = true;
    vertexColors = false;
    enhancementMode = 0;
    paintAnnotations = false;
    orthographic = false;
    lightsFollowCamera = false;
    selectedAnnotation = -1;
    shiftPressed = false;
    draggedPoint = -1;
    dragMovedPoints = false;
    mesh.flatColor = QVector3D(1, 1, 1);
    lights = defaultLights();
    // A new mesh comes with a call here: its triangle index is built while the view starts.
    surfacePicker.prepare(mesh);
    // The stand-in of the last mesh goes, its build stopped; the new one's starts after its first
    // frame, which it would slow down.
    standIns = std::make_unique<StandInBuilder>(standInBudget);
    standInDue = false;
    uploadedStandIn = nullptr;
    standInFrames.end();
    emit glWidgetInitialised();
}

QMatrix4x4 GLWidget::modelViewProjection() const
{
    return projectionMatrix * viewMatrix * artefactMatrix;
}

void GLWidget::updateGL()
{
    repaint();
}

QString GLWidget::glProblem() const
{
    return problem;
}

CameraPose GLWidget::camera() const
{
    return orbitCamera(camHorizontalRotation, camVerticalRotation, camDistanceToOrigin, camCenter);
}

Sphere GLWidget::artefactSphere() const
{
    // The artefact matrix moves and turns the artefact, and may scale it.
    float scale = 0;
    for (int axis = 0; axis < 3; ++axis)
        scale = std::max(scale, artefactMatrix.column(axis).toVector3D().length());
    return {artefactMatrix.map(mesh.center), mesh.boundingRadius * scale};
}

QList<Light> GLWidget::placedLights() const
{
    const float scale = lightDistanceScale(artefactSphere().radius);
    const QMatrix4x4 frame =
        lightsFollowCamera ? followingFrame(camera().rotation, camCenter) : QMatrix4x4();
    QList<Light> placed = lights;
    for (Light &light : placed)
        placeLight(light, scale, frame);
    return placed;
}

QMatrix4x4 GLWidget::frameProjection(const CameraPose &pose, const QSize &size,
                                     const std::optional<ViewRegion> &region) const
{
    const Sphere artefact = artefactSphere();
    QList<Sphere> markers;
    if (lighting) {
        const float radius = markerRadius(lightDistanceScale(artefact.radius));
        for (const Light &light : lights) {
            if (light.isVisible)
                markers << Sphere{light.position, radius};
        }
    }
    const DepthRange depth = depthRange(pose, artefact, markers, orthographic);
    if (!orthographic)
        return perspectiveProjection(size.width(), size.height(), depth);
    return orthographicProjection(
        region.value_or(
            centredRegion(size.width(), size.height(), viewHalfHeight(camDistanceToOrigin))),
        depth);
}

void GLWidget::setZoomLevel(double level, bool relative)
{
    camDistanceToOrigin = relative ? camDistanceToOrigin * level : level;
    updateGL();
}

void GLWidget::setCamVerticalRotation(double radius, bool relative)
{
    camVerticalRotation = turnedElevation(camVerticalRotation, radius, relative);
    updateGL();
}

void GLWidget::setCamHorizontalRotation(double radius, bool relative)
{
    camHorizontalRotation = turnedAzimuth(camHorizontalRotation, radius, relative);
    updateGL();
}

void GLWidget::setLightHorizontalRotation(int index, double position)
{
    if (index < 0 || index >= lights.size())
        return;
    lights[index].hRotation = float(position);
    updateGL();
}

void GLWidget::setLightVerticalRotation(int index, double position)
{
    if (index < 0 || index >= lights.size())
        return;
    lights[index].vRotation = float(position);
    updateGL();
}

void GLWidget::initializeGL()
{
    // Qt replaces the context when the widget moves to another window; the GL objects go with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GLWidget::releaseGL,
            Qt::UniqueConnection);

    const QSurfaceFormat actual = context()->format();
    if (context()->isOpenGLES() || actual.version() < qMakePair(3, 0) ||
        !initializeOpenGLFunctions()) {
        const bool core = actual.profile() == QSurfaceFormat::CoreProfile;
        problem = tr("OpenGL 3.0 is not available (got %1%2.%3%4)")
                      .arg(context()->isOpenGLES() ? QStringLiteral("OpenGL ES ") : QString())
                      .arg(actual.majorVersion())
                      .arg(actual.minorVersion())
                      .arg(core ? tr(" core profile") : QString());
        return;
    }

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // On a CPU renderer four samples cost every frame two and a half times its time (measured
    // at two million triangles); a GPU gives them for free.
    drawsFromLists = isSoftwareRenderer(reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    multisampling = !drawsFromLists;

    const QStringList broken = buildPrograms({{lightingProgram, "lighting", {}},
                                              {coloringProgram, "coloring", {}},
                                              {singleColorProgram, "singleColor", {}}});
    if (!broken.isEmpty()) {
        problem = tr("the shader programs %1 could not be built (see the messages above)")
                      .arg(broken.join(QStringLiteral(", ")));
        return;
    }

    problem.clear();
    uploadMesh();
}

QStringList GLWidget::buildPrograms(std::initializer_list<ProgramSource> sources)
{
    QStringList broken;
    for (const ProgramSource &source : sources) {
        source.program.emplace();
        const QString name = QString::fromLatin1(source.name);
        if (!buildProgram(*source.program, QStringLiteral(":/%1VertexShader.vsh").arg(name),
                          QStringLiteral(":/%1FragmentShader.fsh").arg(name), source.defines)) {
            source.program.reset();
            broken << name;
        }
    }
    return broken;
}

void GLWidget::resizeGL(int, int)
{
    // QOpenGLWidget sets the viewport to its framebuffer before every paint, and every frame
    // sets its own projection.
}

void GLWidget::releaseGL()
{
    if (!context())
        return;
    makeCurrent();
    meshBuffers.release();
    standInBuffers.release();
    uploadedStandIn = nullptr;
    for (QOpenGLBuffer *buffer :
         {&texCoordBuffer, &markerVertexBuffer, &markerOnColorBuffer, &markerOffColorBuffer})
        buffer->destroy();
    texCoords = {};
    gpuMaterials.release(*this);
    uploadedMaterialRanges = {};
    multisampleFramebuffer.reset();
    motionFramebuffer.reset();
    progressiveFrame.release();
    for (auto *program : {&lightingProgram, &coloringProgram, &singleColorProgram,
                          &texturedLightingProgram, &texturedColoringProgram})
        program->reset();
    uploadedMarkerVertexCount = 0;
    problem = tr("the view's OpenGL context is gone");
    doneCurrent();
    // The context outlives this widget's part of the object when QOpenGLWidget destroys it.
    disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GLWidget::releaseGL);
}
