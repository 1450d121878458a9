// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include "app/imageexport.h"
#include "app/screenshotcommand.h"
#include "scene/imagescale.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The window system's threads may be running by now: an exit that destroys Qt's globals under
// them can crash on its way out. What was printed is all there is to keep.
[[noreturn]] void leave(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(message));
    leave(1);
}

QSize parseSize(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([1-9][0-9]{0,4})x([1-9][0-9]{0,4})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        fail(QStringLiteral("--size takes WIDTHxHEIGHT in pixels, for example 1024x768, not '%1'")
                 .arg(text));
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (const std::optional<QString> tooLarge = imageTooLarge(size))
        fail(QStringLiteral("--size %1: %2").arg(text, *tooLarge));
    return size;
}

StandardView parseView(const QString &text)
{
    const std::optional<StandardView> view = standardViewFromName(text);
    if (!view)
        fail(QStringLiteral("--view takes front, back, left, right, top or bottom, not '%1'")
                 .arg(text));
    return *view;
}

double parseScaleOption(const QString &text)
{
    const std::optional<double> scale = parseScale(text);
    if (!scale)
        fail(QStringLiteral("--scale takes a scale such as 1:5 or 2:1, not '%1'").arg(text));
    return *scale;
}

double parseDotsPerInch(const QString &text)
{
    bool ok = false;
    const double dots = text.toDouble(&ok);
    if (!ok || !(dots >= 1 && dots <= 100000))
        fail(QStringLiteral("--dpi takes dots per inch from 1 to 100000, not '%1'").arg(text));
    return dots;
}

LengthUnit parseUnits(const QString &text)
{
    const std::optional<LengthUnit> unit = unitFromKey(text);
    if (!unit || *unit == LengthUnit::Unknown)
        fail(QStringLiteral("--units takes mm, cm, m or in, not '%1'").arg(text));
    return *unit;
}

// Every option, each with its one line in --help: a new option is one more entry here.
QList<QCommandLineOption> options()
{
    return {
        {QStringLiteral("info"),
         QStringLiteral("print the counts and size of each FILE, no window")},
        {QStringLiteral("screenshot"),
         QStringLiteral("save the view of MESH as FILE (PNG, JPEG or BMP) and exit"),
         QStringLiteral("FILE")},
        {QStringLiteral("size"),
         QStringLiteral("size of the screenshot in pixels (default 1024x768)"),
         QStringLiteral("WxH")},
        {QStringLiteral("ortho"), QStringLiteral("project orthographically, without perspective")},
        {QStringLiteral("view"),
         QStringLiteral("look from the front, back, left, right, top or bottom"),
         QStringLiteral("SIDE")},
        {QStringLiteral("scale"),
         QStringLiteral("with --ortho, the artefact at 1:N when printed at --dpi"),
         QStringLiteral("1:N")},
        {QStringLiteral("dpi"),
         QStringLiteral("resolution written into the image (300 with --scale)"),
         QStringLiteral("D")},
        {QStringLiteral("scale-bar"), QStringLiteral("with --ortho, draw a scale bar")},
        {QStringLiteral("units"),
         QStringLiteral("the scan's unit: mm, cm, m or in (else saved or guessed)"),
         QStringLiteral("UNIT")},
        {QStringLiteral("fit"),
         QStringLiteral("frame the whole artefact before --screenshot saves it")},
        {QStringLiteral("raking"),
         QStringLiteral("N images of a raking light swept round; FILE holds a %d"),
         QStringLiteral("N")},
        {QStringLiteral("export-measurements"),
         QStringLiteral("write the stored measurements of MESH to FILE (.csv, .json)"),
         QStringLiteral("FILE")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("show this help and exit")},
        {{QStringLiteral("v"), QStringLiteral("version")},
         QStringLiteral("show the version and exit")},
    };
}

struct HelpRow
{
    QString term;
    QString description;
};

QList<HelpRow> examples()
{
    return {
        {QStringLiteral("orvanex tablet.ply"), QStringLiteral("open tablet.ply in the viewer")},
        {QStringLiteral("orvanex --info tablet.ply vase.stl"),
         QStringLiteral("print the size of both scans")},
        {QStringLiteral("orvanex --screenshot tablet.png --size 1600x1200 tablet.ply"),
         QStringLiteral("save tablet.ply as a 1600x1200 picture")},
        {QStringLiteral("orvanex --screenshot vase.png --fit vase.stl"),
         QStringLiteral("save vase.stl framed to fill the picture")},
        {QStringLiteral(
             "orvanex --screenshot front.png --ortho --view front --scale 1:1 tablet.ply"),
         QStringLiteral("its front at true size, printed at 300 dpi")},
        {QStringLiteral("orvanex --screenshot top.png --ortho --view top --scale-bar tablet.ply"),
         QStringLiteral("its top with a scale bar")},
        {QStringLiteral("orvanex --raking 24 --screenshot light-%02d.png tablet.ply"),
         QStringLiteral("light-00.png to -23.png, 15 degrees apart")},
        {QStringLiteral("orvanex --export-measurements tablet.json tablet.ply"),
         QStringLiteral("write tablet.ply's annotations as JSON-LD")},
    };
}

QString syntax(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names += (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    const QString value = option.valueName();
    return names.join(QStringLiteral(", ")) + (value.isEmpty() ? QString() : ' ' + value);
}

// Two columns, as GNU tools print them: a term wider than `widest` gets a line of its own, with
// its description below.
QString helpTable(const QList<HelpRow> &rows, qsizetype widest)
{
    qsizetype width = 0;
    for (const HelpRow &row : rows) {
        if (row.term.size() <= widest)
            width = std::max(width, row.term.size());
    }
    QString text;
    for (const HelpRow &row : rows) {
        const bool ownLine = row.term.size() > width;
        text +=
            QStringLiteral("  ") + row.term +
            (ownLine ? '\n' + QString(width + 4, ' ') : QString(width - row.term.size() + 2, ' ')) +
            row.description + '\n';
    }
    return text;
}

[[noreturn]] void showHelp()
{
    QList<HelpRow> optionRows;
    for (const QCommandLineOption &option : options())
        optionRows.append({syntax(option), option.description()});
    const QString text =
        QStringLiteral(
            "Usage: orvanex [OPTION]... [MESH]\n"
            "  or:  orvanex --info [--units UNIT] FILE...\n"
            "  or:  orvanex --export-measurements FILE MESH\n"
            "Show a 3D-scanned artefact in a window. MESH is a PLY, STL, OBJ (with its MTL\n"
            "file and textures), glTF or GLB file, a mesh or a point cloud; the suffix\n"
            "chooses the reader, and any other suffix is read as STL. Without MESH,\n"
            "input_klein.ply in the working directory. The settings saved beside MESH (its\n"
            "name with .xml) are applied, in the window and to --screenshot.\n"
            "\n"
            "Options:\n") +
        helpTable(optionRows, 24) +
        QStringLiteral(
            "\nThe window and --screenshot also take Qt's options, such as -display NAME.\n"
            "\nExamples:\n") +
        helpTable(examples(), 34);
    std::fputs(qPrintable(text), stdout);
    leave(0);
}

// The version and the licence, in the form GNU tools print them (help2man takes the manual page's
// copyright section from it).
[[noreturn]] void showVersion()
{
    const QString text =
        QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() +
        QStringLiteral("\nCopyright (C) 2013-2026 The Orvanex developers\n"
                       "License GPL-3.0-or-later: GNU GPL version 3 or later "
                       "<https://gnu.org/licenses/gpl.html>.\n"
                       "This is free software: you are free to change and redistribute it.\n"
                       "There is NO WARRANTY, to the extent permitted by law.\n");
    std::fputs(qPrintable(text), stdout);
    leave(0);
}

} // namespace

bool CommandLine::isConsoleOnly(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"--info", "--help", "-h", "--version", "-v"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
        // Also in the form --export-measurements=FILE.
        constexpr char exportOption[] = "--export-measurements";
        if (std::strncmp(argv[i], exportOption, sizeof exportOption - 1) == 0 &&
            (argv[i][sizeof exportOption - 1] == '\0' || argv[i][sizeof exportOption - 1] == '='))
            return true;
    }
    return false;
}

CommandLine CommandLine::parse(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.addOptions(options());
    parser.process(app);
    if (parser.isSet(QStringLiteral("help")))
        showHelp();
    if (parser.isSet(QStringLiteral("version")))
        showVersion();

    const QString info = QStringLiteral("info");
    const QString screenshot = QStringLiteral("screenshot");
    const QString size = QStringLiteral("size");
    const QString fit = QStringLiteral("fit");
    const QString raking = QStringLiteral("raking");
    const QString ortho = QStringLiteral("ortho");
    const QString view = QStringLiteral("view");
    const QString scale = QStringLiteral("scale");
    const QString dpi = QStringLiteral("dpi");
    const QString scaleBar = QStringLiteral("scale-bar");
    const QString units = QStringLiteral("units");
    // What only makes pictures.
    const QStringList pictureOptions{size, fit, raking, ortho, view, scale, dpi, scaleBar};
    const QString measurements = QStringLiteral("export-measurements");
    CommandLine commandLine;
    if (parser.isSet(units))
        commandLine.units = parseUnits(parser.value(units));
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(measurements)) {
        for (const QString &option : QStringList{info, screenshot} + pictureOptions) {
            if (parser.isSet(option))
                fail(QStringLiteral("--export-measurements does not go with --%1").arg(option));
        }
        if (positional.size() != 1)
            fail(QStringLiteral("--export-measurements needs one MESH"));
        commandLine.mode = Mode::ExportMeasurements;
        commandLine.measurementsFile = parser.value(measurements);
        commandLine.meshFile = positional.first();
        return commandLine;
    }
    if (parser.isSet(info)) {
        for (const QString &option : QStringList{screenshot} + pictureOptions) {
            if (parser.isSet(option))
                fail(QStringLiteral("--info does not go with --%1").arg(option));
        }
        if (positional.isEmpty())
            fail(QStringLiteral("--info needs at least one FILE"));
        commandLine.mode = Mode::Info;
        commandLine.infoFiles = positional;
        return commandLine;
    }
    if (positional.size() > 1)
        fail(QStringLiteral("only one MESH can be shown at a time"));
    commandLine.meshFile = positional.value(0);
    for (const QString &option : pictureOptions + QStringList{units}) {
        if (parser.isSet(option) && !parser.isSet(screenshot))
            fail(QStringLiteral("--%1 goes with --screenshot").arg(option));
    }
    for (const QString &option : {scale, scaleBar}) {
        // Perspective has no one scale.
        if (parser.isSet(option) && !parser.isSet(ortho))
            fail(QStringLiteral("--%1 needs --ortho").arg(option));
    }
    if (parser.isSet(scale) && parser.isSet(fit))
        fail(QStringLiteral("--fit does not go with --scale, which sets the size itself"));
    if (parser.isSet(screenshot)) {
        commandLine.mode = Mode::Screenshot;
        commandLine.screenshotFile = parser.value(screenshot);
        commandLine.sizeGiven = parser.isSet(size);
        if (commandLine.sizeGiven)
            commandLine.screenshotSize = parseSize(parser.value(size));
        commandLine.fit = parser.isSet(fit);
        commandLine.orthographic = parser.isSet(ortho);
        commandLine.scaleBar = parser.isSet(scaleBar);
        if (parser.isSet(view))
            commandLine.view = parseView(parser.value(view));
        if (parser.isSet(scale))
            commandLine.scale = parseScaleOption(parser.value(scale));
        if (parser.isSet(dpi))
            commandLine.dotsPerInch = parseDotsPerInch(parser.value(dpi));
        if (parser.isSet(raking)) {
            bool ok = false;
            commandLine.rakingSteps = parser.value(raking).toInt(&ok);
            if (!ok || commandLine.rakingSteps < 1 || commandLine.rakingSteps > 3600)
                fail(QStringLiteral("--raking takes a number of images from 1 to 3600, not '%1'")
                         .arg(parser.value(raking)));
            if (!isNumberedPattern(commandLine.screenshotFile))
                fail(QStringLiteral("with --raking the FILE of --screenshot holds one %d (or "
                                    "%02d and the like) for the image's number, as in "
                                    "light-%d.png, not '%1'")
                         .arg(commandLine.screenshotFile));
        }
    }
    return commandLine;
}
