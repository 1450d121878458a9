#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(message));
    std::exit(1);
}

QSize parseSize(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([1-9][0-9]{0,4})x([1-9][0-9]{0,4})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        fail(QStringLiteral("--size takes WIDTHxHEIGHT in pixels, for example 1024x768, not '%1'")
                 .arg(text));
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

// Every option, each with its one line in --help: a new option is one more entry here.
QList<QCommandLineOption> options()
{
    return {
        {QStringLiteral("info"),
         QStringLiteral("print triangle count and size of each FILE, no window")},
        {QStringLiteral("screenshot"),
         QStringLiteral("save the view of MESH as FILE (PNG, JPEG or BMP) and exit"),
         QStringLiteral("FILE")},
        {QStringLiteral("size"),
         QStringLiteral("size of the screenshot in pixels (default 1024x768)"),
         QStringLiteral("WxH")},
        {QStringLiteral("fit"),
         QStringLiteral("frame the whole artefact before --screenshot saves it")},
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
            "  or:  orvanex --info FILE...\n"
            "  or:  orvanex --export-measurements FILE MESH\n"
            "Show a 3D-scanned artefact in a window. MESH is a PLY or STL file; without it,\n"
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
    std::exit(0);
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
    std::exit(0);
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
    const QString measurements = QStringLiteral("export-measurements");
    CommandLine commandLine;
    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(measurements)) {
        if (parser.isSet(info) || parser.isSet(screenshot) || parser.isSet(size) ||
            parser.isSet(fit))
            fail(QStringLiteral(
                "--export-measurements goes with neither --info, --screenshot, --size nor --fit"));
        if (positional.size() != 1)
            fail(QStringLiteral("--export-measurements needs one MESH"));
        commandLine.mode = Mode::ExportMeasurements;
        commandLine.measurementsFile = parser.value(measurements);
        commandLine.meshFile = positional.first();
        return commandLine;
    }
    if (parser.isSet(info)) {
        if (parser.isSet(screenshot) || parser.isSet(size) || parser.isSet(fit))
            fail(QStringLiteral("--info goes with neither --screenshot, --size nor --fit"));
        if (positional.isEmpty())
            fail(QStringLiteral("--info needs at least one FILE"));
        commandLine.mode = Mode::Info;
        commandLine.infoFiles = positional;
        return commandLine;
    }
    if (positional.size() > 1)
        fail(QStringLiteral("only one MESH can be shown at a time"));
    commandLine.meshFile = positional.value(0);
    if (parser.isSet(size) && !parser.isSet(screenshot))
        fail(QStringLiteral("--size goes with --screenshot"));
    if (parser.isSet(fit) && !parser.isSet(screenshot))
        fail(QStringLiteral("--fit goes with --screenshot"));
    if (parser.isSet(screenshot)) {
        commandLine.mode = Mode::Screenshot;
        commandLine.screenshotFile = parser.value(screenshot);
        if (parser.isSet(size))
            commandLine.screenshotSize = parseSize(parser.value(size));
        commandLine.fit = parser.isSet(fit);
    }
    return commandLine;
}
