// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/dialogs.h"
#include "app/retranslation.h"
#include "mesh/lengthunit.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class EnhancementWorker;
class GLWidget;
class LoadProgressDialog;
class Mesh;
class MeasurementDock;
class MeshLoader;
class PointEditing;
class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class RakingLightTool;
class QKeyEvent;
class QLabel;
class QMenu;
class RecentFilesMenu;
class WindowTitle;
struct Light;
struct Settings;
enum class StandardView;

namespace Ui {
class MainWindow;
}

// The program's one window: the 3D view of `mesh` on the left, the control panel on the right.
// Panel slots write the view's and the mesh's state directly and repaint. The slots of each panel
// area live in their own source file, named in the groups below. Tests reach the widgets through
// their object names.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Without meshFile the window starts on "input_klein.ply" in the working directory, if any;
    // with one it opens that file as the Open command does.
    explicit MainWindow(Mesh &mesh, const QString &meshFile = QString(), QWidget *parent = nullptr);
    ~MainWindow() override;

    QString basePath; // directory and base name of the mesh file; its settings add ".xml"
    bool xmlSettingsRead = false; // a settings file was read for the current mesh
    GLWidget *glWidget = nullptr; // owned by the window as its Qt child
    // Every modal question goes through it; tests replace it with scripted answers.
    std::unique_ptr<Dialogs> dialogs = std::make_unique<QtDialogs>();
    // Reads the meshes that Open opens on a worker thread; tests give it a slow reader.
    const std::unique_ptr<MeshLoader> meshLoader;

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
    // A change of language sets the form's texts and those set in code again.
    void changeEvent(QEvent *event) override;
    // The one place that asks about unsaved work before the program ends.
    void closeEvent(QCloseEvent *event) override;
    // A mesh file dropped on the window opens as Open opens it.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void on_actionClose_triggered();
    void on_actionAbout_triggered();

    // Files: Open, Save and the question about unsaved work (mainwindowfiles.cpp)
    void on_actionOpen_triggered();
    void on_actionSave_triggered();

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

    // Point sets, measurements and their undo history (mainwindowpoints.cpp)
    void on_pushButton_note_clicked();
    void on_pushButton_reset_clicked();
    void on_pushButton_delete_clicked();
    void on_pushButton_editAnnotation_clicked();
    void on_pushButton_rearrange_clicked();
    void on_pushButton_distance_clicked();
    void on_pushButton_angle_clicked();
    void on_pushButton_area_clicked();
    void on_pushButton_removeLast_clicked();
    void showPointSets();

    // The list of measurements and annotations, the readout while picking, the export
    // (mainwindowmeasurements.cpp)
    void exportMeasurements();
    void showReadout();

private:
    Mesh &mesh;
    const std::unique_ptr<Ui::MainWindow> ui;
    // Texts set in code, again at each change of language: use it for every text not in the form.
    Retranslation retranslation;

    // Files
    // Open Recent, the shortcuts of the File menu, the title, dropped files.
    void setUpFileHandling();
    // Open Recent and a dropped file: the question about unsaved work, then the read.
    void openMeshFile(const QString &fileName);
    // Removes the entry with a message when its file is gone.
    void openRecentFile(const QString &fileName);
    // Starts the read on the worker, behind its progress dialog.
    void readMesh(const QString &fileName);
    // Takes over the mesh the loader read, or says why it could not be read.
    void meshRead();
    // Hides the progress of the Open under way, if any: before a box, or once the mesh shows.
    void endLoadProgress();
    QPointer<LoadProgressDialog> loadProgress;
    // The Open command's steps after the read, the mesh being in place: reset, settings, refresh.
    // Notes in the status bar what it assumed, if anything.
    void showOpenedMesh(const QString &fileName, bool atStartUp);
    // Settings saved for another mesh (named `owner`) apply only when the user agrees.
    bool mayApplyOtherMeshSettings(const QString &settingsFile, const QString &owner);
    // The Save command; false when nothing was written.
    bool saveSettings();
    // Asks before Save replaces settings this session did not read or write, settings of another
    // mesh, or settings read at Open; true when there is nothing to ask or the user agrees.
    bool mayReplaceSettings(const QString &settingsFile);
    // True when nothing changed since the last Open or Save, or the user saved or discarded it.
    bool mayDiscardWork();
    // Something changed since the last Open or Save.
    bool hasUnsavedWork() const;
    QByteArray settingsNow() const; // as Save would write them
    // Settings read from a file, into the view, the mesh and the panel.
    void applySettings(const Settings &settings);
    void showError(const QString &text);
    // Says in the status bar what was written where.
    void reportWritten(const QString &message);
    // Adds to what the status bar says about the mesh just opened.
    void addStatusNote(const QString &note);
    // Options > Join STL corners, for the reads to come.
    void setUpReadOptions();

    QByteArray savedSettings; // as of the last Open or Save, for the question about unsaved work
    RecentFilesMenu *recentFiles = nullptr; // owned by the File menu
    WindowTitle *title = nullptr;           // owned by the window
    QString meshFileName;                   // the file name of the mesh shown, which Save records
    // Fingerprint of the settings file as this session last read or wrote it; empty when none.
    QByteArray knownSettingsFile;
    QString settingsOwner; // the other mesh the settings file was saved for, if any

    // Rotation, lighting and appearance
    float rotationStep() const;
    float periodicRotationStep() const; // the step less its whole turns
    void turnArtefact(float degrees);
    Light &selectedLight();
    void setUpLightingTools();
    void showLightsFollowing();
    void setLightsFollowCamera(bool follow);
    // The selected light in the panel, without the panel writing its rounded values back.
    void showLightQuietly();
    void showRakingLightTool();
    QCheckBox *followBox = nullptr;             // owned by the Lights box
    RakingLightTool *rakingLightTool = nullptr; // made when first asked for; a child
    void showParameterSliders();
    void setUpEnhancement();
    void showEnhancement();
    EnhancementWorker *enhancement = nullptr; // a child
    // The enhancement controls show the view's mode and parameters, without recomputing.
    void showEnhancementControls();

    void setUpSaveImage();
    void saveImage();

    // The View menu (mainwindowview.cpp)
    void setUpViewMenu();
    // The View menu, made by whoever first needs it.
    QMenu *viewMenu();
    void showProjection();
    void showStandardView(StandardView view);
    QAction *orthographicAction = nullptr; // owned by the window

    // The scan's length unit (mainwindowunits.cpp)
    void setUpUnitChooser();
    void showLengthUnit();
    // Gives the opened mesh the unit its settings state, else one guessed from its size; returns
    // a note for the status bar when the guess is not the usual millimetres.
    QString takeOpenedUnit(const QString &fileName, std::optional<LengthUnit> stated);
    QComboBox *unitBox = nullptr; // owned by the Information box

    // The point size slider, added to the panel below the colour switch.
    void setUpPointSize();
    // Enhancements for a surface, the point size for a point cloud.
    void showSurfaceTools();

    // Point sets
    void setUpPointEditing();
    void measureCurrentSet(int typeId);
    // The colour a new annotation's colour question starts at: one that stands out on the
    // artefact as the view colours it.
    QColor newAnnotationColor() const;

    PointEditing *pointEditing = nullptr; // owned by the window as its Qt child

    // The list of measurements and annotations, the readout and the export
    void setUpMeasurements();
    // Shown when the opened mesh has stored sets, else hidden.
    void showMeasurementListByDefault();
    void chooseSet(int set);
    // Turns the camera's centre to the set's anchor when it is off screen.
    void centreOnSet(int set);
    void editSetText(int set);
    void editSetColor(int set);
    void deleteSets(const QList<int> &sets);

    MeasurementDock *measurementDock = nullptr; // owned by the window
    QLabel *readout = nullptr;                  // owned by the status bar
    qsizetype listedSets = 0;                   // stored sets when the list was last shown
    QString meshPath;                           // the file the mesh was read from
};
