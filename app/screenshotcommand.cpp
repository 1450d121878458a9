// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screenshotcommand.h"

#include "app/commandline.h"
#include "app/fittoview.h"
#include "app/imageexport.h"
#include "app/readoptions.h"
#include "app/settingsbinding.h"
#include "files/meshfile.h"
#include "files/settingsfile.h"
#include "mesh/mesh.h"
#include "scene/imagescale.h"
#include "scene/rakinglight.h"
#include "scene/standardview.h"
#include "view/glwidget.h"
#include "view/scalebaroverlay.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

const QRegularExpression &numberField()
{
    static const QRegularExpression field(QStringLiteral("%(0[1-9])?d"));
    return field;
}

int failure(const QString &message)
{
    std::fprintf(stderr, "orvanex: %s\n", qPrintable(message));
    return 1;
}

// As the Open command applies them; settings that cannot be read leave the view as it is, and so
// do those saved for another mesh: nobody is there to agree. True when they were applied.
bool applySettingsBeside(GLWidget &view, Mesh &mesh, const StartupMesh &startup)
{
    const QString fileName = settingsFileName(startup.basePath);
    const SettingsFileRead read = readSettingsFile(fileName);
    const QString meshName = QFileInfo(startup.fileName).fileName();
    const bool applies = read.status == SettingsFileRead::Status::Read &&
                         (read.settings.meshFile.isEmpty() || read.settings.meshFile == meshName);
    if (applies)
        applySettings(view, mesh, read.settings);
    else if (read.status == SettingsFileRead::Status::Read)
        std::fprintf(stderr, "orvanex: warning: settings '%s' not applied: saved for '%s'\n",
                     qPrintable(fileName), qPrintable(read.settings.meshFile));
    else if (read.status != SettingsFileRead::Status::Absent)
        std::fprintf(stderr, "orvanex: warning: settings '%s' not applied: %s\n",
                     qPrintable(fileName), qPrintable(read.problem));
    mesh.lengthUnit = openedUnit(mesh, applies ? read.settings.lengthUnit : std::nullopt).unit;
    return applies;
}

} // namespace

bool isNumberedPattern(const QString &pattern)
{
    const QRegularExpressionMatch match = numberField().match(pattern);
    return match.hasMatch() && pattern.count(QLatin1Char('%')) == 1;
}

QString numberedFileName(const QString &pattern, int number)
{
    const QRegularExpressionMatch match = numberField().match(pattern);
    const int width = match.captured(1).isEmpty() ? 0 : match.captured(1).mid(1).toInt();
    QString name = pattern;
    return name.replace(match.capturedStart(), match.capturedLength(),
                        QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0')));
}

int saveScreenshot(Mesh &mesh, const CommandLine &commandLine)
{
    const QString &imageFile = commandLine.screenshotFile;
    const QString &meshFile = commandLine.meshFile;
    // Refuse what cannot be written before spending time on a large mesh.
    const QByteArray format = QFileInfo(imageFile).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        return failure(QStringLiteral("cannot save '%1': unknown image format '%2' (use .png, "
                                      ".jpg or .bmp)")
                           .arg(imageFile, QString::fromLatin1(format)));
    const QFileInfo directory(QFileInfo(imageFile).absolutePath());
    if (!directory.isDir() || !directory.isWritable())
        return failure(QStringLiteral("cannot save '%1': %2 is not a writable folder")
                           .arg(imageFile, directory.filePath()));

    // Reading the mesh needs no OpenGL, so it runs while the view makes its context and compiles
    // its shaders. The view gives the picture its shape, which framing needs; the image itself is
    // drawn off screen at its own size, so the view paints no frames of its own.
    Mesh loaded;
    StartupMesh startup;
    std::thread reader([&, options = rememberedReadOptions()] {
        startup = loadStartupMesh(loaded, meshFile, options);
    });
    GLWidget view(mesh);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setUpdatesEnabled(false);
    view.resize(commandLine.screenshotSize.scaled(1024, 1024, Qt::KeepAspectRatio));
    view.show();
    reader.join();
    if (!view.glProblem().isEmpty())
        return failure(view.glProblem());
    if (!meshFile.isEmpty() && !startup.loaded)
        return failure(QStringLiteral("cannot read the mesh '%1'").arg(meshFile));

    mesh.takeGeometry(loaded);
    view.orthographic = commandLine.orthographic;
    // As Open shows it: a textured scan in its texture, unless its settings say otherwise.
    view.vertexColors = mesh.hasTextures();
    const bool framed = commandLine.fit || commandLine.view || commandLine.scale;
    if (startup.centre) {
        view.artefactMatrix = centringMatrix(mesh);
        // As in the window: a camera that loses the artefact gives way to a framed view.
        if (!applySettingsBeside(view, mesh, startup) && !framed)
            fitWhereLost(view, mesh);
    }
    if (commandLine.units)
        mesh.lengthUnit = *commandLine.units;
    // Over the settings' projection.
    view.orthographic = view.orthographic || commandLine.orthographic;
    view.showScaleBar = commandLine.scaleBar;
    if (commandLine.view) {
        const CameraAngles angles = standardViewAngles(*commandLine.view);
        view.camHorizontalRotation = angles.azimuth;
        view.camVerticalRotation = angles.elevation;
    }
    if (framed)
        fitToView(view, mesh);
    view.fillBuffers();

    GLWidget::ImageRequest request{commandLine.screenshotSize, 1, std::nullopt, 4096};
    std::optional<double> dotsPerInch = commandLine.dotsPerInch;
    if (commandLine.scale) {
        const std::optional<double> millimetres = millimetresPerUnit(mesh.lengthUnit);
        if (!millimetres)
            return failure(QStringLiteral("the unit of '%1' is unknown, so it has no scale: give "
                                          "it with --units")
                               .arg(meshFile));
        dotsPerInch = dotsPerInch.value_or(300);
        request.overlayScale = overlayScaleFor(*dotsPerInch);
        const double perUnit = pixelsPerUnitAt(*commandLine.scale, *dotsPerInch, *millimetres);
        if (commandLine.sizeGiven) {
            request.region = regionAtScale(request.size, perUnit);
        } else {
            const ScaledImage image = imageAroundOutline(
                artefactOutline(mesh.vertices, view.artefactMatrix, view.camera()), perUnit, 0.05,
                commandLine.scaleBar ? scaleBarBand(request.overlayScale) : 0);
            request.size = image.size;
            request.region = image.region;
        }
        if (const std::optional<QString> tooLarge = imageTooLarge(request.size))
            return failure(*tooLarge);
    } else if (dotsPerInch) {
        request.overlayScale = overlayScaleFor(*dotsPerInch);
    }

    // The first light sweeps round from the top of the view, clockwise.
    const int images = std::max(commandLine.rakingSteps, 1);
    for (int i = 0; i < images; ++i) {
        QString fileName = imageFile;
        if (commandLine.rakingSteps > 0) {
            fileName = numberedFileName(imageFile, i);
            const LightAngles angles = rakingLightAngles(
                10, 360.0 * i / images, view.camera().rotation, view.lightsFollowCamera);
            view.lighting = true;
            view.lights[0].hRotation = angles.hRotation;
            view.lights[0].vRotation = angles.vRotation;
            view.lights[0].isOn = true;
        }
        const QString problem = exportImage(view, request, dotsPerInch, fileName);
        if (!problem.isEmpty())
            return failure(QStringLiteral("cannot save '%1': %2").arg(fileName, problem));
    }
    return 0;
}
