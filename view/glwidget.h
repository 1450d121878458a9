// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/picking/surfacepicker.h"
#include "mesh/standin/standinbuilder.h"
#include "scene/camera.h"
#include "scene/labellayout.h"
#include "scene/light.h"
#include "view/gpumaterials.h"
#include "view/progressiveframe.h"
#include "view/standinframes.h"
#include "view/surfacebuffers.h"

#include <QImage>
#include <QList>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_3_0>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QSurfaceFormat>
#include <QTimer>
#include <QVector2D>
#include <QVector3D>

#include <array>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class Mesh;

// The 3D view: draws the mesh it is given, the four lights, the picked point sets and the
// annotation labels. It holds view state only; panel slots write its fields and then call
// updateGL().
class GLWidget : public QOpenGLWidget, protected QOpenGLFunctions_3_0
{
    Q_OBJECT

public:
    struct EnhancementParameters
    {
        int strength;
        int smooth;
    };

    // What the view needs from OpenGL. Set it as the default format before the application
    // object exists, so that the window composing the view shares it.
    static QSurfaceFormat surfaceFormat();

    explicit GLWidget(Mesh &mesh, QWidget *parent = nullptr);
    ~GLWidget() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Restores the reset values of the view and the four default lights, then emits
    // glWidgetInitialised(). Neither repaints nor refills buffers.
    void initialise();
    // projectionMatrix x viewMatrix x artefactMatrix, with the view matrix of the last frame.
    QMatrix4x4 modelViewProjection() const;
    // Paints the frame at once.
    void updateGL();
    // The view's frame as grabFramebuffer() gives it, but with the full mesh complete, drawn at
    // once even while the view moves or a progressive picture is under way.
    QImage grabCompleteFrame();
    // The artefact's surface point under window position (x, y), in world coordinates, as the
    // last frame showed it; false and `point` untouched over the background.
    bool pickSurfacePoint(int x, int y, QVector3D *point);
    // Empty once the first frame found OpenGL 3.0 and built its shader programs; otherwise one
    // line saying what is missing. The view then paints nothing but a cleared frame.
    QString glProblem() const;
    // Triangles of the mesh or of its stand-in that the last frame on screen drew.
    qsizetype lastFrameTriangles() const { return frameTriangles; }
    // Whether the mesh last uploaded is still to show whole on screen, fullMeshShown() to come:
    // its first frame is due, or its picture is being built over several turns.
    bool fullMeshToShow() const
    {
        return problem.isEmpty() && shownGeometryGeneration != uploadedGeometryGeneration;
    }
    // Meshes of more than `triangles` get a stand-in, built after their first complete frame,
    // and are drawn over several turns while the view stands still; takes effect with the next
    // mesh (initialise()).
    void setStandInBudget(qsizetype triangles) { standInBudget = triangles; }
    // The camera as it stands now; frames draw with it (the fields of the last frame may lag).
    CameraPose camera() const;
    // The ball about the artefact's centre that holds it, in world coordinates.
    Sphere artefactSphere() const;
    // The four lights placed as the next lit frame places them: at their distances times the
    // artefact's light distance scale, in the world or, while they follow it, the camera's frame.
    QList<Light> placedLights() const;

    // An image of what the view shows, drawn off screen at any size (in tiles of at most
    // `maxTile` pixels a side), whatever the view's own size: the camera sees as much as it would
    // in a view of the image's shape, or, orthographic with a `region`, exactly that part of the
    // plane it looks at. Points, lines, labels and the scale bar grow by `overlayScale`.
    struct ImageRequest
    {
        QSize size;
        double overlayScale = 1;
        std::optional<ViewRegion> region;
        int maxTile = 4096;
    };
    // A null image where it cannot be drawn; `problem` then says why.
    QImage renderImage(const ImageRequest &request, QString *problem = nullptr);
    // How many pixels of a frame of `height` pixels a scan unit spans at the point the camera
    // looks at; what the scale bar shows in orthographic views.
    double pixelsPerUnit(int height) const;

    bool shiftPressed = false;
    bool lighting = true;
    bool vertexColors = false; // the scan's own colours: its texture or vertex colours
    int enhancementMode = 0;
    std::array<EnhancementParameters, 4> enhancementParameters{};
    bool paintAnnotations = false;
    bool orthographic = false;       // parallel projection (viewHalfHeight) instead of perspective
    bool lightsFollowCamera = false; // the lights keep their place toward the eye
    bool showScaleBar = true;        // in orthographic frames; not touched by initialise()
    int pointSize = 3;         // pixels, of a point cloud's points; not touched by initialise()
    QMatrix4x4 artefactMatrix; // not touched by initialise()
    double camVerticalRotation = 0;   // degrees, within [-90, 90]
    double camHorizontalRotation = 0; // degrees, within [0, 360)
    double camDistanceToOrigin = 150;
    QVector3D camCenter;
    QVector3D camPosition;          // eye position of the last frame
    QVector3D backgroundLowerColor; // red, green, blue in 0..1
    QVector3D backgroundUpperColor;
    int selectedAnnotation = -1; // index of the selected stored point set, -1 for none
    QList<Light> lights;
    QPoint lastMousePosition;
    int draggedPoint = -1; // index in the current point set of the point being dragged, -1 for none
    QMatrix4x4 projectionMatrix;
    QMatrix4x4 viewMatrix;
    QMatrix4x4 lightMarkerMatrix;
    QMatrix4x4 cameraRotationMatrix;
    // Built with each GL context, which Qt may replace when the widget changes windows.
    std::optional<QOpenGLShaderProgram> lightingProgram;
    std::optional<QOpenGLShaderProgram> coloringProgram;
    std::optional<QOpenGLShaderProgram> singleColorProgram;
    // The lighting and coloring programs once more, times the material's colour and texture; built
    // with the first mesh that has materials.
    std::optional<QOpenGLShaderProgram> texturedLightingProgram;
    std::optional<QOpenGLShaderProgram> texturedColoringProgram;
    SurfaceBuffers meshBuffers;
    // Two floats per vertex; none without texture coordinates. A CPU renderer draws from the
    // mesh's own list, as it does the positions.
    QOpenGLBuffer texCoordBuffer;
    QList<QVector2D> texCoords;
    QOpenGLBuffer markerVertexBuffer;
    QOpenGLBuffer markerOnColorBuffer;
    QOpenGLBuffer markerOffColorBuffer;
    // Finds the surface under the mouse; builds its triangle index after every new mesh.
    SurfacePicker surfacePicker;
    // Builds the simplified copy drawn while the view moves; made afresh for every new mesh.
    std::unique_ptr<StandInBuilder> standIns;
    // Large meshes are drawn in slices of at most this many triangles, each finished before the
    // next is sent.
    int sliceTriangles = 1 << 18;
    // Of a slice, the triangles a software rasteriser is given go in batches of at most this many.
    int coveredBatchTriangles = 1 << 14;
    // A mesh that gets a stand-in is drawn in full over several turns when the view stands still.
    ProgressiveFrame progressiveFrame;
    // Frames are drawn with four samples per pixel and resolved: set by the first frame where a
    // GPU draws, clear on a CPU renderer.
    bool multisampling = false;
    // On a CPU renderer a buffer is a copy of the mesh's list in the same memory, made slowly
    // into fresh pages: frames draw the positions, normals and indices from the lists themselves,
    // shared with the mesh at each upload. Set by the first frame on a CPU renderer.
    bool drawsFromLists = false;
    // The labels as the last frame placed them, where a click selects them; none while point sets
    // are not shown.
    LabelLayout labelLayout;
    // For each stored set of the last frame, whether the surface hides its anchor: such sets and
    // their labels are drawn dimmed.
    QList<bool> farSideSets;

public slots:
    void setZoomLevel(double level, bool relative);
    void setCamVerticalRotation(double radius, bool relative);
    void setCamHorizontalRotation(double radius, bool relative);
    // Both ignore an index outside 0..3.
    void setLightHorizontalRotation(int index, double position);
    void setLightVerticalRotation(int index, double position);
    // Uploads the mesh and the light-marker model. Before the view's first frame there is
    // nothing to upload to; that frame uploads the mesh as it is then.
    void fillBuffers();
    // Uploads only the final colours, after a change of enhancement, artefact colour or vertex
    // colour switch; everything when the geometry changed since the last upload.
    void fillColorBuffer();
    // A change that goes on, as a slider's: frames draw the stand-in, where there is one, until
    // a short pause after the last call.
    void noteMovement();

signals:
    void annotationSelected();
    void glWidgetInitialised();
    void pointAdded();
    // The left button was released after a drag that moved points of the current set.
    void pointsDragged();
    // Textures of the mesh just uploaded were too large for the GL implementation; one warning
    // for each.
    void texturesScaledDown(const QStringList &warnings);
    // A drag moved a point of the current set, and the view shows it there.
    void pointMoved();
    // A frame on screen showed the full mesh complete.
    void fullMeshShown();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    Mesh &mesh;

    // The surface under a window position, as the last frame showed it; the point in mesh
    // coordinates.
    std::optional<SurfaceHit> surfaceHit(const QPoint &position);
    // The same on a point cloud: the point picked there, within the grab radius.
    std::optional<SurfaceHit> cloudHit(const QPoint &position);
    std::optional<QVector3D> meshPointUnder(const QPoint &position);
    bool pressLeftButton(const QPoint &position);
    // Moves point i of the current set; false when it was there already.
    bool movePoint(int i, const QVector3D &point);

    struct ProgramSource
    {
        std::optional<QOpenGLShaderProgram> &program;
        const char *name; // of the shader files
        QByteArray defines;
    };
    // Builds the programs from their sources; returns the names of those that failed, which are
    // left empty.
    QStringList buildPrograms(std::initializer_list<ProgramSource> sources);

    void releaseGL();
    void uploadMesh();
    void uploadColors();
    void uploadMaterials(); // texture coordinates, material colours and textures
    // Into the bound colour buffer, which holds one colour per vertex of `source`.
    void writeColors(const Mesh &source);
    void uploadMarkers();
    // The stand-in's buffers, uploaded once it is built and recoloured when its colours changed;
    // null while there is none to draw (a small mesh, a cloud, a textured mesh, a build not yet
    // started or under way).
    SurfaceBuffers *standInBuffersToDraw();
    // After a frame that showed the full mesh complete.
    void meshShownComplete();
    void uploadStandIn(const StandIn &standIn);
    void recreateBuffer(QOpenGLBuffer &buffer, const void *contents, qsizetype bytes);
    // Makes the list, or the buffer that holds it, the source of the program's attribute `name`.
    void sourceMeshAttribute(QOpenGLShaderProgram &program, const char *name, QOpenGLBuffer &buffer,
                             const QList<QVector3D> &list);

    // What one frame is drawn for: the view itself, or one tile of a larger image, into the
    // bound framebuffer, whose viewport covers the tile.
    struct FrameTarget
    {
        QSize imageSize; // logical pixels of the whole picture
        QRect tile;      // the part drawn now, in those pixels
        QSize devicePixels;
        double overlayScale = 1;
        std::optional<ViewRegion> region;
    };
    void paintFrame(const FrameTarget &target);
    // A frame of the stand-in while the view moves, on a framebuffer of one sample.
    void paintMotionFrame(const FrameTarget &target);
    // Whether the view's frames, while it stands still, build the full mesh over several turns
    // (see progressiveFrame): a large mesh of triangles.
    bool drawnProgressively() const;
    // The view's own frame, with the full mesh built over several turns and its stand-in, if
    // it has one yet, shown until it is complete.
    void paintProgressiveFrame(const FrameTarget &target, SurfaceBuffers *standIn);
    // Slices of the full mesh into the progressive picture until the turn's time is spent; at
    // least one unless `mayDrawNone`, all of them for grabCompleteFrame().
    void drawSlices(bool mayDrawNone);
    // A turn of the progressive picture between frames; the frame after the last shows it.
    void continueProgressiveFrame();
    struct FrameMatrices
    {
        QMatrix4x4 tile;  // takes the whole picture's clip space to the tile's
        QMatrix4x4 image; // the whole picture's projection
    };
    // Places the camera and the lights of the frame and sets the matrices.
    FrameMatrices placeFrame(const FrameTarget &target);
    // What the mesh's picture depends on, beyond its framebuffer, in the frame placed last.
    QByteArray sceneKey() const;
    // Background, mesh and light markers into the bound framebuffer.
    void paintScene(const QMatrix4x4 &tileMatrix);
    // The mesh alone, with depth test and culling on.
    void paintSurface();
    // Point sets, labels and the scale bar, over the scene.
    void paintOnTop(const FrameTarget &target, const FrameMatrices &matrices);

    bool bindMultisampleFramebuffer();
    void resolveMultisampleFramebuffer();
    void copyFramebuffer(GLuint from, GLuint to, const QSize &pixels);
    // Scaled to `toPixels`, smoothly, where the sizes differ.
    void copyFramebuffer(GLuint from, const QSize &fromPixels, GLuint to, const QSize &toPixels);
    // Clears colour and depth, and fills the frame from the lower colour to the upper one.
    void paintBackground(const QMatrix4x4 &tileMatrix);
    void paintLitMesh();
    void paintLightMarkers();
    void paintUnlitMesh();
    // With the program bound and its attributes sourced, except the texture coordinates.
    void drawMesh(QOpenGLShaderProgram &program, const QMatrix4x4 &mvp);
    // Triangles [first / 3, (first + count) / 3) of the uploaded index list.
    void drawTriangles(qsizetype first, qsizetype count, const QMatrix4x4 &mvp);
    // Whether the mesh is drawn with its materials' colours and textures.
    bool drawsMaterials() const;
    // Which stored sets have their anchors on the far side of the surface in a frame of `size`
    // pixels seen through `projection`, as a ray cast from the eye finds them; at most a few
    // hundred are tested in a frame.
    void findFarSideSets(const QMatrix4x4 &projection, const QSize &size);
    bool hiddenBySurface(const QVector3D &point, const QMatrix4x4 &projection, const QSize &size);
    void paintPointSets(double overlayScale);
    void paintOverlay(const FrameTarget &target, const QMatrix4x4 &imageProjection);

    // The projection of a frame of `size` logical pixels: perspective, or orthographic showing
    // `region` (by default the view's own), deep enough for the artefact and the light markers
    // drawn; after the lights are placed.
    QMatrix4x4 frameProjection(const CameraPose &camera, const QSize &size,
                               const std::optional<ViewRegion> &region) const;

    QString problem;
    bool dragMovedPoints = false; // since the left button went down
    std::unique_ptr<QOpenGLFramebufferObject> multisampleFramebuffer;
    std::unique_ptr<QOpenGLFramebufferObject> motionFramebuffer; // the scene of motion frames
    // What the frame draws: meshBuffers, or standInBuffers while the view moves; of it the
    // triangles of the index entries [first, end).
    SurfaceBuffers *drawnSurface = &meshBuffers;
    struct EntryRange
    {
        qsizetype first = 0;
        qsizetype end = std::numeric_limits<qsizetype>::max();
    };
    EntryRange drawnEntries;
    bool completeFrameWanted = false; // by grabCompleteFrame()
    quint64 colorUploads = 0;         // changes the picture of the same geometry
    SurfaceBuffers standInBuffers;
    const StandIn *uploadedStandIn = nullptr; // what standInBuffers hold, if anything
    bool standInDue = false; // the mesh was shown complete: its stand-in's build may start
    quint64 uploadedStandInGeneration = 0;
    bool standInColorsStale = true;
    qsizetype standInBudget = StandInBuilder::frameBudget;
    StandInFrames standInFrames;
    // Starts the next turn of the progressive picture between frames: a timer, not an event
    // posted at once, which would go before the timers and the input that wait, turn after turn.
    QTimer progressiveTurns;
    qsizetype frameTriangles = 0;
    qsizetype uploadedVertexCount = 0;
    quint64 uploadedGeometryGeneration = 0;
    quint64 shownGeometryGeneration = 0; // of the last frame that showed the full mesh whole
    int uploadedMarkerVertexCount = 0;
    bool uploadedVertexColors = false; // what the colour buffer holds
    bool uploadedPoints = false;       // a point cloud, drawn as points
    bool normalsToLightBy = false;     // a cloud may have none
    QList<MaterialRange> uploadedMaterialRanges;
    GpuMaterials gpuMaterials;
    // On a CPU renderer, the triangles of a slice that can light a pixel.
    std::vector<int> coveredIndices;
};
