// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/lengthunit.h"
#include "scene/standardview.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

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
    bool sizeGiven = false; // else, at a scale, the image fits the artefact
    bool fit = false;       // frame the whole artefact before the screenshot
    bool orthographic = false;
    std::optional<StandardView> view; // look from that side, framed
    std::optional<double> scale;      // the image's size over the true size (orthographic)
    std::optional<double> dotsPerInch;
    bool scaleBar = false;
    std::optional<LengthUnit> units; // over what the settings state or the size suggests
    // Images of a raking light swept round in this many steps, named by screenshotFile with its
    // number (see numberedFileName); 0 for one plain screenshot.
    int rakingSteps = 0;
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
