// SPDX-License-Identifier: GPL-3.0-or-later
// Colours, the display switches, the Visual Enhancements, the screenshot and "Save image...".
#include "app/enhancementworker.h"
#include "app/imageexport.h"
#include "app/mainwindow.h"
#include "app/panelinput.h"
#include "app/saveimagedialog.h"
#include "files/imagefile.h"
#include "mesh/mesh.h"
#include "scene/imagescale.h"
#include "ui_mainwindow.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>

#include <algorithm>

namespace {

QVector3D rgb(const QColor &color)
{
    return QVector3D(color.redF(), color.greenF(), color.blueF());
}

// The strength and smooth of the enhancement the view shows; a mode out of range (from a
// hand-edited settings file, say) reaches no memory beyond the four pairs.
GLWidget::EnhancementParameters &currentParameters(GLWidget &view)
{
    const int last = int(view.enhancementParameters.size()) - 1;
    return view.enhancementParameters[size_t(std::clamp(view.enhancementMode, 0, last))];
}

// A parameter field at the end of editing: clamps what it shows to the slider's range and stores
// its value.
void takeEntry(QLineEdit *field, const QSlider *slider, int &parameter)
{
    const ParameterEntry entry = parameterEntry(field->text(), slider->maximum());
    if (entry.shownText)
        field->setText(*entry.shownText);
    parameter = entry.value;
}

// A chosen file name, with ".png" where it names no format.
QString withSuffix(QString fileName)
{
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName +=
            fileName.endsWith(QLatin1Char('.')) ? QLatin1String("png") : QLatin1String(".png");
    return fileName;
}

} // namespace

void MainWindow::on_checkBox_vertexColors_toggled(bool checked)
{
    glWidget->vertexColors = checked;
    glWidget->fillColorBuffer();
    glWidget->updateGL();
}

void MainWindow::setUpPointSize()
{
    auto *label = new QLabel(ui->widget_panel);
    label->setObjectName(QStringLiteral("label_pointSize"));
    auto *slider = new QSlider(Qt::Horizontal, ui->widget_panel);
    slider->setObjectName(QStringLiteral("horizontalSlider_pointSize"));
    slider->setRange(1, 20);
    slider->setPageStep(1);
    slider->setValue(glWidget->pointSize);
    auto *shown = new QLabel(ui->widget_panel);
    shown->setObjectName(QStringLiteral("label_pointSizeValue"));
    retranslation.add([label, slider, shown] {
        label->setText(tr("Point size"));
        slider->setToolTip(
            tr("Size of the points of a point cloud on screen, in pixels (1 to 20)"));
        shown->setText(tr("%1 px").arg(slider->value()));
    });
    const auto show = [this, shown](int pixels) {
        shown->setText(tr("%1 px").arg(pixels));
        glWidget->pointSize = pixels;
    };
    show(slider->value());
    connect(slider, &QSlider::valueChanged, this, [this, show](int pixels) {
        show(pixels);
        glWidget->updateGL();
    });
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(slider, 1);
    row->addWidget(shown);
    ui->verticalLayout->insertLayout(ui->verticalLayout->indexOf(ui->checkBox_vertexColors) + 1,
                                     row);
}

void MainWindow::showSurfaceTools()
{
    // A point cloud has no surface to enhance, and a mesh no points to size.
    const bool cloud = mesh.isPointCloud();
    for (QWidget *widget : std::initializer_list<QWidget *>{
             ui->comboBox_enhance, ui->label_Param1, ui->horizontalSlider_param1,
             ui->lineEdit_param1, ui->label_Param2, ui->horizontalSlider_param2,
             ui->lineEdit_param2})
        widget->setEnabled(!cloud);
    for (const char *name :
         {"label_pointSize", "horizontalSlider_pointSize", "label_pointSizeValue"})
        findChild<QWidget *>(QLatin1String(name))->setEnabled(cloud);
}

void MainWindow::on_checkBox_annotations_toggled(bool checked)
{
    glWidget->paintAnnotations = checked;
    glWidget->updateGL();
}

void MainWindow::on_actionArtefact_triggered()
{
    // The standard dialog's own title and no parent window.
    const QColor color = dialogs->getColor(Qt::white, nullptr, QString());
    if (!color.isValid()) // cancelled
        return;
    mesh.flatColor = rgb(color);
    glWidget->fillColorBuffer();
    glWidget->updateGL();
}

void MainWindow::on_actionBackground_triggered()
{
    const QColor lower = dialogs->getColor(
        Qt::black, this, tr("Choose the color for the lower half of the viewport"));
    if (!lower.isValid())
        return;
    glWidget->backgroundLowerColor = rgb(lower);
    const QColor upper = dialogs->getColor(
        Qt::black, this, tr("Choose the color for the upper half of the viewport"));
    if (upper.isValid())
        glWidget->backgroundUpperColor = rgb(upper);
    glWidget->updateGL();
}

void MainWindow::setUpEnhancement()
{
    enhancement = new EnhancementWorker(mesh, this);
    enhancement->setObjectName(QStringLiteral("enhancementWorker"));
    // A frame scheduled, not drawn at once: it joins the one due when a slider's movement ends.
    connect(enhancement, &EnhancementWorker::enhanced, this, [this] {
        glWidget->fillColorBuffer();
        glWidget->update();
    });
}

void MainWindow::showEnhancement()
{
    const GLWidget::EnhancementParameters &parameters = currentParameters(*glWidget);
    enhancement->request(glWidget->enhancementMode, parameters.strength, parameters.smooth);
    updateParamLineEdits();
}

void MainWindow::showParameterSliders()
{
    // Without the sliders' slots, which would only recompute, upload and repaint what the caller
    // does next. A value a slider cannot show is stored as it shows it, as its slot would store it.
    GLWidget::EnhancementParameters &parameters = currentParameters(*glWidget);
    const std::pair<QSlider *, int *> sliders[] = {
        {ui->horizontalSlider_param1, &parameters.strength},
        {ui->horizontalSlider_param2, &parameters.smooth}};
    for (const auto &[slider, value] : sliders) {
        const QSignalBlocker blocker(slider);
        const int shown = slider->value();
        slider->setValue(*value);
        if (slider->value() != shown)
            *value = slider->value();
    }
}

void MainWindow::showEnhancementControls()
{
    {
        const QSignalBlocker blocker(ui->comboBox_enhance);
        ui->comboBox_enhance->setCurrentIndex(glWidget->enhancementMode);
    }
    showParameterSliders();
    updateParamLineEdits();
}

void MainWindow::on_comboBox_enhance_currentIndexChanged(int index)
{
    glWidget->enhancementMode = index;
    showParameterSliders();
    showEnhancement();
}

void MainWindow::on_horizontalSlider_param1_valueChanged(int value)
{
    currentParameters(*glWidget).strength = value;
    glWidget->noteMovement();
    showEnhancement();
}

void MainWindow::on_horizontalSlider_param2_valueChanged(int value)
{
    currentParameters(*glWidget).smooth = value;
    glWidget->noteMovement();
    showEnhancement();
}

void MainWindow::on_lineEdit_param1_editingFinished()
{
    takeEntry(ui->lineEdit_param1, ui->horizontalSlider_param1,
              currentParameters(*glWidget).strength);
    updateParamSliders();
}

void MainWindow::on_lineEdit_param2_editingFinished()
{
    takeEntry(ui->lineEdit_param2, ui->horizontalSlider_param2,
              currentParameters(*glWidget).smooth);
    updateParamSliders();
}

void MainWindow::updateParamLineEdits()
{
    const GLWidget::EnhancementParameters &parameters = currentParameters(*glWidget);
    ui->lineEdit_param1->setText(QString::number(parameters.strength));
    ui->lineEdit_param2->setText(QString::number(parameters.smooth));
}

void MainWindow::updateParamSliders()
{
    const GLWidget::EnhancementParameters &parameters = currentParameters(*glWidget);
    ui->horizontalSlider_param1->setValue(parameters.strength);
    ui->horizontalSlider_param2->setValue(parameters.smooth);
}

void MainWindow::on_actionScreenshot_triggered()
{
    // Caption and filter are fixed texts, outside the translation lookup.
    QString fileName = dialogs->getSaveFileName(this, QStringLiteral("Abbild speichern"), QString(),
                                                QStringLiteral("Bilddateien (*.jpg *.png *.bmp)"));
    if (fileName.isEmpty())
        return;
    fileName = withSuffix(fileName);
    const QImage frame = glWidget->grabCompleteFrame();
    const QString problem = frame.isNull()
                                ? tr("the view could not be drawn")
                                : writeImage(frame.convertToFormat(QImage::Format_RGB32), fileName);
    if (problem.isEmpty())
        reportWritten(tr("Saved screenshot to %1").arg(QFileInfo(fileName).fileName()));
    else
        dialogs->information(this, tr("Error"),
                             tr("The screenshot could not be saved as %1: %2.")
                                 .arg(QDir::toNativeSeparators(fileName), problem),
                             QMessageBox::Ok);
}

void MainWindow::setUpSaveImage()
{
    auto *action = new QAction(this);
    action->setObjectName(QStringLiteral("actionSaveImage"));
    retranslation.add([action] {
        action->setText(tr("Save image\u2026"));
        action->setToolTip(tr("Save the view as an image of any size, or in orthographic views at "
                              "a scale for print"));
    });
    ui->menuWerkzeuge->insertAction(ui->actionFitToView, action);
    connect(action, &QAction::triggered, this, &MainWindow::saveImage);
}

void MainWindow::saveImage()
{
    const QSize viewSize = glWidget->size();
    const double shownHeight = viewSize.height() / glWidget->pixelsPerUnit(viewSize.height());
    SaveImageDialog dialog(viewSize,
                           QSizeF(shownHeight * viewSize.width() / viewSize.height(), shownHeight),
                           millimetresPerUnit(mesh.lengthUnit), glWidget->orthographic, this);
    if (dialogs->exec(dialog) != QDialog::Accepted)
        return;
    const std::optional<SaveImageDialog::Choice> choice = dialog.choice();
    if (!choice)
        return;
    const QString fileName = dialogs->getSaveFileName(this, tr("Save image"), QString(),
                                                      tr("Images (*.png *.jpg *.bmp)"));
    if (fileName.isEmpty())
        return;

    GLWidget::ImageRequest request{choice->size, 1, std::nullopt, 4096};
    std::optional<double> dotsPerInch;
    if (choice->atScale) {
        dotsPerInch = choice->atScale->dotsPerInch;
        request.overlayScale = overlayScaleFor(*dotsPerInch);
        request.region = regionAtScale(choice->size, choice->atScale->pixelsPerUnit);
    } else {
        // Labels and points as large in the picture as in the view.
        request.overlayScale = std::min(double(choice->size.width()) / viewSize.width(),
                                        double(choice->size.height()) / viewSize.height());
    }
    statusBar()->showMessage(tr("Drawing the image\u2026"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString problem = exportImage(*glWidget, request, dotsPerInch, withSuffix(fileName));
    QApplication::restoreOverrideCursor();
    statusBar()->clearMessage();
    if (!problem.isEmpty())
        dialogs->information(this, tr("Error"),
                             tr("The image could not be saved as %1: %2.")
                                 .arg(QDir::toNativeSeparators(withSuffix(fileName)), problem),
                             QMessageBox::Ok);
}
