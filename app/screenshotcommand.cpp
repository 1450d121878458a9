#include "app/screenshotcommand.h"

#include "app/commandline.h"
#include "app/fittoview.h"
#include "app/settingsbinding.h"
#include "files/imagefile.h"
#include "files/meshfile.h"
#include "files/settingsfile.h"
#include "mesh/mesh.h"
#include "scene/rakinglight.h"
#include "view/glwidget.h"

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

// As the Open command applies them; settings that cannot be read leave the view as it is. True
// when they were applied.
bool applySettingsBeside(GLWidget &view, Mesh &mesh, const QString &basePath)
{
    const QString fileName = settingsFileName(basePath);
    const SettingsFileRead read = readSettingsFile(fileName);
    if (read.status == SettingsFileRead::Status::Read)
        applySettings(view, mesh, read.settings);
    else if (read.status != SettingsFileRead::Status::Absent)
        std::fprintf(stderr, "orvanex: warning: settings '%s' not applied: %s\n",
                     qPrintable(fileName), qPrintable(read.problem));
    mesh.lengthUnit =
        openedUnit(mesh, read.status == SettingsFileRead::Status::Read ? read.settings.lengthUnit
                                                                       : std::nullopt)
            .unit;
    return read.status == SettingsFileRead::Status::Read;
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
    // its shaders; the view's first frame, of the still empty mesh, costs next to nothing.
    Mesh loaded;
    StartupMesh startup;
    std::thread reader([&] { startup = loadStartupMesh(loaded, meshFile); });
    GLWidget view(mesh);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(commandLine.screenshotSize);
    view.show();
    reader.join();
    if (!view.glProblem().isEmpty())
        return failure(view.glProblem());
    if (!meshFile.isEmpty() && !startup.loaded)
        return failure(QStringLiteral("cannot read the mesh '%1'").arg(meshFile));

    mesh.takeGeometry(loaded);
    if (startup.centre) {
        view.artefactMatrix = centringMatrix(mesh);
        // As in the window: a camera that loses the artefact gives way to a framed view.
        if (!applySettingsBeside(view, mesh, startup.basePath) && !commandLine.fit)
            fitWhereLost(view, mesh);
    }
    if (commandLine.fit)
        fitToView(view, mesh);
    view.fillBuffers();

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
        const QImage frame = view.grabFramebuffer();
        if (frame.isNull())
            return failure(QStringLiteral("the view could not be rendered"));
        const QString problem = writeImage(frame.convertToFormat(QImage::Format_RGB32), fileName);
        if (!problem.isEmpty())
            return failure(QStringLiteral("cannot save '%1': %2").arg(fileName, problem));
    }
    return 0;
}
