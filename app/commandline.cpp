#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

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

} // namespace

bool CommandLine::isConsoleOnly(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option :
             {"--info", "--help", "--help-all", "-h", "-?", "--version", "-v"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

CommandLine CommandLine::parse(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Viewer for 3D-scanned artefacts in PLY and STL files."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption info(
        QStringLiteral("info"),
        QStringLiteral("Print the triangle count and dimensions of each FILE, without a window."));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save the view of MESH as the image FILE (PNG, JPEG or BMP by its suffix) "
                       "and exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Size of the screenshot in pixels (default "
                                                 "1024x768)."),
                                  QStringLiteral("WxH"));
    const QCommandLineOption fit(
        QStringLiteral("fit"),
        QStringLiteral("Frame the whole artefact in the view before --screenshot saves it."));
    parser.addOptions({info, screenshot, size, fit});
    parser.addPositionalArgument(
        QStringLiteral("MESH"),
        QStringLiteral("PLY or STL file to show; without it, input_klein.ply in the working "
                       "directory. With --info: the files to describe."),
        QStringLiteral("[MESH | --info FILE...]"));
    parser.process(app);

    CommandLine commandLine;
    const QStringList positional = parser.positionalArguments();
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
