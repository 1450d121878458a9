#include "app/commandline.h"
#include "app/infocommand.h"
#include "app/mainwindow.h"
#include "app/screenshotcommand.h"
#include "view/glwidget.h"

#include <QApplication>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTextStream>

#include <cstdio>

namespace {

void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("orvanex"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.8"));
}

int runConsole(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const CommandLine commandLine = CommandLine::parse(app);
    QTextStream out(stdout);
    return printMeshInfo(commandLine.infoFiles, out);
}

bool hasWindowSystem()
{
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    return false;
}

// A normal window of its preferred size when the screen has room to spare, else maximised.
void showMainWindow(MainWindow &window)
{
    window.resize(window.sizeHint());
    const QSize screen = window.screen()->geometry().size();
    const double ratio = double(window.width() * window.height()) /
                         double(screen.width() * screen.height());
    if (ratio < 0.75)
        window.show();
    else
        window.showMaximized();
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

    QSurfaceFormat::setDefaultFormat(GLWidget::surfaceFormat());
    QApplication app(argc, argv);
    const CommandLine commandLine = CommandLine::parse(app);
    if (commandLine.mode == CommandLine::Mode::Screenshot)
        return saveScreenshot(commandLine.screenshotFile, commandLine.screenshotSize,
                              commandLine.meshFile);

    MainWindow window(nullptr, commandLine.meshFile);
    showMainWindow(window);
    return app.exec();
}
