#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QCoreApplication;

// What the program was asked to do on its command line.
struct CommandLine
{
    enum class Mode
    {
        Window,
        Info,
        Screenshot,
        ExportMeasurements
    };

    Mode mode = Mode::Window;
    QStringList infoFiles;
    QString screenshotFile;
    QSize screenshotSize{1024, 768};
    bool fit = false;         // frame the whole artefact before the screenshot
    QString measurementsFile; // where --export-measurements writes
    QString meshFile;         // empty: "input_klein.ply" from the working directory

    // Whether the arguments ask for something that needs no display (--info,
    // --export-measurements, --help, --version), so that the program can start without a window
    // system.
    static bool isConsoleOnly(int argc, char **argv);
    // Parses the application's arguments (Qt's own options already taken out). Help, version
    // and errors are printed and end the process, as QCommandLineParser does.
    static CommandLine parse(const QCoreApplication &app);
};
