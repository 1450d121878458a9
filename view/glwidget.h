#pragma once

#include "mesh/picking/surfacepicker.h"
#include "scene/labellayout.h"
#include "scene/light.h"

#include <QList>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_3_0>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QPoint>
#include <QString>
#include <QSurfaceFormat>
#include <QVector3D>

#include <array>
#include <memory>
#include <optional>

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
    // The artefact's surface point under window position (x, y), in world coordinates, as the
    // last frame showed it; false and `point` untouched over the background.
    bool pickSurfacePoint(int x, int y, QVector3D *point);
    // Empty once the first frame found OpenGL 3.0 and built its shader programs; otherwise one
    // line saying what is missing. The view then paints nothing but a cleared frame.
    QString glProblem() const;

    bool shiftPressed = false;
    bool lighting = true;
    bool vertexColors = false;
    int enhancementMode = 0;
    std::array<EnhancementParameters, 4> enhancementParameters{};
    bool paintAnnotations = false;
    QMatrix4x4 artefactMatrix;        // not touched by initialise()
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
    QOpenGLBuffer vertexBuffer;
    QOpenGLBuffer colorBuffer;
    QOpenGLBuffer normalBuffer;
    QOpenGLBuffer indexBuffer{QOpenGLBuffer::IndexBuffer};
    QOpenGLBuffer markerVertexBuffer;
    QOpenGLBuffer markerOnColorBuffer;
    QOpenGLBuffer markerOffColorBuffer;
    // Finds the surface under the mouse; builds its triangle index after every new mesh.
    SurfacePicker surfacePicker;
    // Frames are drawn with four samples per pixel and resolved: set by the first frame where a
    // GPU draws, clear on a CPU renderer.
    bool multisampling = false;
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

signals:
    void annotationSelected();
    void glWidgetInitialised();
    void pointAdded();
    // The left button was released after a drag that moved points of the current set.
    void pointsDragged();
    // A drag moved a point of the current set, and the view shows it there.
    void pointMoved();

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
    std::optional<QVector3D> meshPointUnder(const QPoint &position);
    bool pressLeftButton(const QPoint &position);
    // Moves point i of the current set; false when it was there already.
    bool movePoint(int i, const QVector3D &point);

    void releaseGL();
    void uploadMesh();
    void uploadColors();
    void writeColors(); // into the bound colour buffer, which holds one colour per vertex
    void uploadMarkers();
    void recreateBuffer(QOpenGLBuffer &buffer, const void *contents, qsizetype bytes);

    bool bindMultisampleFramebuffer();
    void resolveMultisampleFramebuffer();
    void paintBackground();
    void paintLitMesh();
    void paintLightMarkers();
    void paintUnlitMesh();
    void drawMeshTriangles();
    // Which stored sets have their anchors on the far side of the surface, as a ray cast from the
    // eye finds them; at most a few hundred are tested in a frame.
    void findFarSideSets();
    bool hiddenBySurface(const QVector3D &point);
    void paintPointSets();
    void paintLabelOverlay();

    QString problem;
    bool dragMovedPoints = false; // since the left button went down
    std::unique_ptr<QOpenGLFramebufferObject> multisampleFramebuffer;
    // What the mesh buffers hold: a frame draws these, whatever the mesh has become since.
    int uploadedIndexCount = 0;
    qsizetype uploadedVertexCount = 0;
    quint64 uploadedGeometryGeneration = 0;
    int uploadedMarkerVertexCount = 0;
};
