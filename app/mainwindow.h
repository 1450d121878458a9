#pragma once

#include "app/dialogs.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class GLWidget;
class QKeyEvent;
struct Light;

namespace Ui {
class MainWindow;
}

// The program's one window: the 3D view on the left, the control panel on the right. Panel slots
// write the view's and the mesh's state directly and repaint.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Without meshFile the window starts on "input_klein.ply" in the working directory, if any;
    // with one it starts on that file, centred.
    explicit MainWindow(QWidget *parent = nullptr, const QString &meshFile = QString());
    ~MainWindow() override;

    QString basePath; // directory and base name of the mesh file; its settings add ".xml"
    bool xmlSettingsRead = false; // a settings file was read for the current mesh
    GLWidget *glWidget = nullptr; // owned by the window as its Qt child
    const std::unique_ptr<Ui::MainWindow> ui;
    // Every modal question goes through it; tests replace it with scripted answers.
    std::unique_ptr<Dialogs> dialogs = std::make_unique<QtDialogs>();

public slots:
    void updatePushButtons();
    void updateInfoGroup();
    void updateLightComboBox();
    void updateParamSliders();
    void updateParamLineEdits();
    void currentAnnotationChanged();
    // Forgets the per-file state: the point sets, the settings flag and the display switches.
    void initialise();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private slots:
    void on_actionClose_triggered();
    void on_actionAbout_triggered();

    // Rotation panel and Fit to view (mainwindowrotation.cpp)
    void on_pushButton_up_clicked();
    void on_pushButton_down_clicked();
    void on_pushButton_right_clicked();
    void on_pushButton_left_clicked();
    void on_pushButton_center_clicked();
    void on_pushButton_clock_clicked();
    void on_pushButton_cclock_clicked();
    void on_lineEdit_editingFinished();
    void on_actionFitToView_triggered();

    // Lighting panel (mainwindowlighting.cpp)
    void on_comboBox_currentIndexChanged(int index);
    void on_checkBox_lightingSwitch_toggled(bool checked);
    void on_checkBox_lightingSwitch_clicked();
    void on_checkBox_lightSwitch_toggled(bool checked);
    void on_checkBox_lightVisible_toggled(bool checked);
    void on_slider_lightIntensity_valueChanged(int value);
    void on_slider_lightDistance_valueChanged(int value);
    void on_slider_lightHRotation_valueChanged(int value);
    void on_slider_lightVRotation_valueChanged(int value);

    // Colours, display switches, enhancement and screenshot (mainwindowappearance.cpp)
    void on_checkBox_vertexColors_toggled(bool checked);
    void on_checkBox_annotations_toggled(bool checked);
    void on_actionArtefact_triggered();
    void on_actionBackground_triggered();
    void on_comboBox_enhance_currentIndexChanged(int index);
    void on_horizontalSlider_param1_valueChanged(int value);
    void on_horizontalSlider_param2_valueChanged(int value);
    void on_lineEdit_param1_editingFinished();
    void on_lineEdit_param2_editingFinished();
    void on_actionScreenshot_triggered();

private:
    float rotationStep() const;
    void turnArtefact(float degrees);
    Light &selectedLight();
    void showParameterSliders();
    void showEnhancement();
};
