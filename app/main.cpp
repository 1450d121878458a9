// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/exportcommand.h"
#include "app/infocommand.h"
#include "app/mainwindow.h"
#include "app/screenshotcommand.h"
#include "app/windowmemory.h"
#include "mesh/mesh.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QSurfaceFormat>
#include <QTextStream>

#include <climits>
#include <cstdio>
#include <unistd.h>

namespace {

// Also where the user's settings live: ~/.config/orvanex/orvanex.conf.
void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("orvanex"));
    QCoreApplication::setApplicationName(QStringLiteral("orvanex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANEX_VERSION));
}

int runConsole(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const CommandLine commandLine = CommandLine::parse(app);
    if (commandLine.mode == CommandLine::Mode::ExportMeasurements)
        return exportMeasurementsOf(commandLine.meshFile, commandLine.measurementsFile);
    QTextStream out(stdout);
    return printMeshInfo(commandLine.infoFiles, out, commandLine.units);
}

// Fresh memory costs dearly on some virtual machines, and the OpenGL driver takes plenty of it for
// every frame it draws on the CPU; huge pages for all of the C library's allocations make such
// frames faster (see the README). The C library reads that setting only when a process starts, so
// the program starts itself once more with it, unless ORVANEX_HUGE_PAGES=0 or the kernel gives
// no huge pages anyway.
void restartWithHugePages(char **argv)
{
    static const char setting[] = "glibc.malloc.hugetlb=1";
    const QByteArray tunables = qgetenv("GLIBC_TUNABLES");
    if (qgetenv("ORVANEX_HUGE_PAGES") == "0" || tunables.contains("glibc.malloc.hugetlb"))
        return;
    QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!mode.open(QIODevice::ReadOnly) || mode.readAll().contains("[never]"))
        return;
    // Started by its own path, not /proc/self/exe, so that it keeps its name for ps and kill.
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0 || length >= ssize_t(sizeof path) - 1) // none, or cut short
        return;
    path[length] = '\0';
    qputenv("GLIBC_TUNABLES", tunables.isEmpty() ? QByteArray(setting) : tunables + ':' + setting);
    execv(path, argv);
    // Where that fails (the program was replaced on disk, say), go on without.
}

bool hasWindowSystem()
{
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    setApplicationIdentity();
    if (CommandLine::isConsoleOnly(argc, argv))
        return runConsole(argc, argv);
    if (!hasWindowSystem()) {
        std::fprintf(stderr, "orvanex: no display found (DISPLAY is not set); to render without "
                             "one, run it under xvfb-run\n");
        return 1;
    }

    restartWithHugePages(argv);
    QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat());
    QApplication app(argc, argv);
    // Desktops match the window to its menu entry by this name (on X11 by the class "orvanex",
    // the entry's StartupWMClass); the icon is the installed one.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANEX_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("orvanex")));
    const CommandLine commandLine = CommandLine::parse(app);
    if (commandLine.mode == CommandLine::Mode::Screenshot) {
        const int status = saveScreenshot(*theMesh, commandLine);
        // The image is saved and nothing else is kept: taking the OpenGL driver and a large mesh
        // apart piece by piece would cost as much as writing the image.
        std::fflush(nullptr);
        _exit(status);
    }

    MainWindow window(*theMesh, commandLine.meshFile);
    showMainWindow(window);
    return app.exec();
}
