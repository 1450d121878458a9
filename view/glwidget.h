#pragma once

#include "view/light.h"

#include <QList>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions_3_0>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QPoint>
#include <QVector3D>

#include <array>

// The 3D view: draws the global mesh, the four lights, the picked point sets and the annotation
// labels. It holds view state only; panel slots write its fields and then call updateGL().
class GLWidget : public QOpenGLWidget, protected QOpenGLFunctions_3_0
{
    Q_OBJECT

public:
    struct EnhancementParameters
    {
        int strength;
        int smooth;
    };

    explicit GLWidget(QWidget *parent = nullptr);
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

    bool shiftPressed = false;
    bool lighting = true;
    bool vertexColors = false;
    int enhancementMode = 0;
    std::array<EnhancementParameters, 4> enhancementParameters{};
    bool paintAnnotations = false;
    QMatrix4x4 artefactMatrix; // not touched by initialise()
    double camVerticalRotation = 0; // degrees, within [-90, 90]
    double camHorizontalRotation = 0; // degrees, within [0, 360)
    double camDistanceToOrigin = 150;
    QVector3D camCenter;
    QVector3D camPosition; // eye position of the last frame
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
    QOpenGLShaderProgram lightingProgram;
    QOpenGLShaderProgram coloringProgram;
    QOpenGLShaderProgram singleColorProgram;
    QOpenGLBuffer vertexBuffer;
    QOpenGLBuffer colorBuffer;
    QOpenGLBuffer normalBuffer;
    QOpenGLBuffer indexBuffer{QOpenGLBuffer::IndexBuffer};
    QOpenGLBuffer markerVertexBuffer;
    QOpenGLBuffer markerOnColorBuffer;
    QOpenGLBuffer markerOffColorBuffer;

public slots:
    void setZoomLevel(double level, bool relative);
    void setCamVerticalRotation(double radius, bool relative);
    void setCamHorizontalRotation(double radius, bool relative);
    void setLightHorizontalRotation(int index, double position);
    void setLightVerticalRotation(int index, double position);
    // Uploads the global mesh and the light-marker model; needs the context current.
    void fillBuffers();

signals:
    void annotationSelected();
    void glWidgetInitialised();
    void pointAdded();

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
};
