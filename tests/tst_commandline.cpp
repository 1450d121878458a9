// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screenshotcommand.h"
#include "fixturefile.h"
#include "generators/meshwriter.h"
#include "imageresolution.h"
#include "meshfixtures.h"
#include "view/scalebaroverlay.h"

#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the orvanex program itself, as a user would.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void infoPrintsCountsAndDimensions_data();
    void infoPrintsCountsAndDimensions();
    void infoGoesOnAfterAFailedFile();
    void infoOfAPointCloud();
    void infoWarnsOfAnUnreadableTexture();
    void infoOfJoinedStlCorners_data();
    void infoOfJoinedStlCorners();
    void consoleOptionsNeedNoDisplay_data();
    void consoleOptionsNeedNoDisplay();
    void helpLayout();
    void helpListsEachOption_data();
    void helpListsEachOption();
    void helpExamplesWork();
    void badArguments_data();
    void badArguments();
    void screenshotSavesTheFrame_data();
    void screenshotSavesTheFrame();
    void screenshotFailures_data();
    void screenshotFailures();
    void screenshotAppliesSettingsBesideTheMesh_data();
    void screenshotAppliesSettingsBesideTheMesh();
    void screenshotShowsTheTextureAsOpenDoes_data();
    void screenshotShowsTheTextureAsOpenDoes();
    void restartsWithHugePagesUnderItsOwnName();
    void rakingWritesASweep();
    void imageAtAStatedScale_data();
    void imageAtAStatedScale();
    void scaleBarInScreenshots();
    void fitFramesTinyAndHugeArtefacts_data();
    void fitFramesTinyAndHugeArtefacts();
    void exportMeasurementsWithoutAWindow();
    void exportMeasurementsFailures_data();
    void exportMeasurementsFailures();

private:
    struct Run
    {
        int status;
        QString out;
        QString err;
    };
    QProcessEnvironment environment() const;
    Run run(const QStringList &arguments, bool withDisplay = true) const;
    QStringList helpSection(const QString &heading) const;
    QString writeFile(const QString &name, const QByteArray &content) const;

    QTemporaryDir dir;
    QTemporaryDir runtimeDir;
    QTemporaryDir configDir; // the user's settings of the program run
    QString box;             // an ASCII PLY box 40 wide, 60 high and 80 deep
};

QProcessEnvironment TestCommandLine::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A session without a runtime folder makes Qt warn on standard error; give it one.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir.path());
    return environment;
}

TestCommandLine::Run TestCommandLine::run(const QStringList &arguments, bool withDisplay) const
{
    QProcess process;
    QProcessEnvironment environment = this->environment();
    if (!withDisplay) {
        for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(variable));
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(ORVANEX_BINARY), arguments);
    if (!process.waitForFinished(60000))
        return {-1, {}, QStringLiteral("did not finish")};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QString TestCommandLine::writeFile(const QString &name, const QByteArray &content) const
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write a fixture");
    return file.fileName();
}

// An ASCII PLY box `width` wide, `height` high and `depth` deep about the origin, times
// `scale`: eight corners and twelve triangles, counter-clockwise seen from outside.
static QByteArray boxPly(double scale, int width = 40, int height = 60, int depth = 80)
{
    QByteArray ply = "ply\nformat ascii 1.0\nelement vertex 8\nproperty float x\n"
                     "property float y\nproperty float z\nelement face 12\n"
                     "property list uchar int vertex_indices\nend_header\n";
    for (const int z : {-1, 1}) {
        for (const auto &[x, y] : {std::pair(-1, -1), {1, -1}, {1, 1}, {-1, 1}})
            ply += QByteArray::number(x * width / 2.0 * scale) + ' ' +
                   QByteArray::number(y * height / 2.0 * scale) + ' ' +
                   QByteArray::number(z * depth / 2.0 * scale) + '\n';
    }
    return ply + "3 0 2 1\n3 0 3 2\n3 4 5 6\n3 4 6 7\n3 0 1 5\n3 0 5 4\n"
                 "3 2 3 7\n3 2 7 6\n3 1 2 6\n3 1 6 5\n3 0 4 7\n3 0 7 3\n";
}

// The pixels brighter than the black background.
static QRect brightArea(const QImage &frame)
{
    QRect shown;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qGray(frame.pixel(x, y)) > 20)
                shown |= QRect(x, y, 1, 1);
    return shown;
}

void TestCommandLine::initTestCase()
{
    QVERIFY(dir.isValid());
    box = writeFile(QStringLiteral("box.ply"), boxPly(1));
}

void TestCommandLine::infoPrintsCountsAndDimensions_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QByteArray>("settings"); // beside the mesh; none when null
    QTest::addColumn<QString>("dimensions");
    QTest::newRow("millimetres") << 1.0 << QByteArray()
                                 << "  Height: 60 mm\n  Width: 40 mm\n  Depth: 80 mm\n  Unit: mm\n";
    QTest::newRow("metres guessed") << 0.001 << QByteArray()
                                    << "  Height: 60 mm\n  Width: 40 mm\n  Depth: 80 mm\n"
                                       "  Unit: m (guessed: less than 5 units across)\n";
    QTest::newRow("the unit the settings state")
        << 0.001 << QByteArray("<settings><misc lengthUnit=\"mm\"/></settings>")
        << "  Height: 0.06 mm\n  Width: 0.04 mm\n  Depth: 0.08 mm\n  Unit: mm\n";
}

void TestCommandLine::infoPrintsCountsAndDimensions()
{
    QFETCH(double, scale);
    QFETCH(QByteArray, settings);
    QFETCH(QString, dimensions);
    QTemporaryDir finds;
    const QString mesh = finds.filePath(QStringLiteral("box.ply"));
    QVERIFY(QFile::copy(writeFile(QStringLiteral("scaled.ply"), boxPly(scale)), mesh));
    if (!settings.isNull())
        writeFixtureFile(finds.filePath(QStringLiteral("box.xml")), settings);
    const Run result = run({QStringLiteral("--info"), mesh}, false);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, mesh + QStringLiteral("\n  Triangles: 12\n  Vertices: 8\n") + dimensions);
}

void TestCommandLine::infoGoesOnAfterAFailedFile()
{
    const QString broken = writeFile(QStringLiteral("broken.ply"), "plx\n");
    const Run result = run({QStringLiteral("--info"), broken, box}, false);
    QCOMPARE(result.status, 1);
    QVERIFY(!result.out.contains(broken));
    QVERIFY(result.out.startsWith(box + QStringLiteral("\n  Triangles: 12\n")));
    QVERIFY2(result.err.contains(broken), qPrintable(result.err));
}

void TestCommandLine::infoOfAPointCloud()
{
    const QString cloud = writeFile(QStringLiteral("cloud.ply"),
                                    "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                                    "property float y\nproperty float z\nend_header\n"
                                    "0 0 0\n10 0 0\n0 20 0\n");
    const Run result = run({QStringLiteral("--info"), cloud}, false);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, cloud + QStringLiteral("\n  Points: 3\n  Height: 20 mm\n  Width: 10 mm\n"
                                                "  Depth: 0 mm\n  Unit: mm\n"));
}

// The textures are looked at as far as their headers, for the warnings the window gives.
void TestCommandLine::infoWarnsOfAnUnreadableTexture()
{
    writeFile(QStringLiteral("skin.png"), "no image");
    const QString mesh = writeFile(
        QStringLiteral("skinned.ply"),
        "ply\nformat ascii 1.0\ncomment TextureFile skin.png\nelement vertex 3\n"
        "property float x\nproperty float y\nproperty float z\nproperty float u\n"
        "property float v\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
        "0 0 0 0 0\n10 0 0 1 0\n0 10 0 0 1\n3 0 1 2\n");
    const Run result = run({QStringLiteral("--info"), mesh}, false);
    QCOMPARE(result.status, 0);
    QVERIFY2(
        result.err.contains(QStringLiteral("The texture of material 'skin.png' cannot be read")),
        qPrintable(result.err));
    QVERIFY(result.out.startsWith(mesh + QStringLiteral("\n  Triangles: 1\n  Vertices: 3\n")));
}

void TestCommandLine::infoOfJoinedStlCorners_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("vertices");
    QTest::newRow("apart") << QByteArray() << 6;
    QTest::newRow("joined") << QByteArray("[options]\njoinStlCorners=true\n") << 4;
}

// Join STL corners, as the window last kept it, joins the corners of --info's STL files too; the
// triangles stay.
void TestCommandLine::infoOfJoinedStlCorners()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, vertices);
    QVERIFY(QDir(configDir.path()).mkpath(QStringLiteral("orvanex")));
    QFile config(configDir.filePath(QStringLiteral("orvanex/orvanex.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(settings);
    config.close();
    const QString stl = writeFile(QStringLiteral("square.stl"),
                                  "solid square\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
                                  "vertex 10 0 0\nvertex 10 10 0\nendloop\nendfacet\n"
                                  "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 10 0\n"
                                  "vertex 0 10 0\nendloop\nendfacet\nendsolid square\n");
    const Run result = run({QStringLiteral("--info"), stl}, false);
    QVERIFY(config.remove());
    QCOMPARE(result.err, QString());
    QVERIFY2(result.out.startsWith(
                 stl + QStringLiteral("\n  Triangles: 2\n  Vertices: %1\n").arg(vertices)),
             qPrintable(result.out));
}

void TestCommandLine::consoleOptionsNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << QStringLiteral("--info");
    QTest::newRow("version") << QStringList{QStringLiteral("--version")}
                             << QStringLiteral("orvanex 0.8");
}

void TestCommandLine::consoleOptionsNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    const Run result = run(arguments, false);
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.contains(output), qPrintable(result.out));
}

// The lines of one section of --help, from its heading to the next blank line.
QStringList TestCommandLine::helpSection(const QString &heading) const
{
    const QStringList lines = run({QStringLiteral("--help")}, false).out.split('\n');
    const qsizetype start = lines.indexOf(heading);
    if (start < 0)
        return {};
    const qsizetype end = lines.indexOf(QString(), start);
    return lines.mid(start + 1, end < 0 ? -1 : end - start - 1);
}

void TestCommandLine::helpLayout()
{
    const Run result = run({QStringLiteral("--help")}, false);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.startsWith(QStringLiteral("Usage: orvanex ")), qPrintable(result.out));
    for (const QString &line : result.out.split('\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
    // One line for each option, or two where the syntax is too wide for its column: a line
    // without a dash follows one that holds the syntax alone, else the description wrapped.
    const QStringList options = helpSection(QStringLiteral("Options:"));
    QVERIFY(!options.isEmpty());
    for (qsizetype i = 0; i < options.size(); ++i) {
        const bool ownLine = i > 0 && !options[i - 1].trimmed().contains(QStringLiteral("  "));
        QVERIFY2(options[i].startsWith(QStringLiteral("  -")) || ownLine, qPrintable(options[i]));
    }
}

void TestCommandLine::helpListsEachOption_data()
{
    QTest::addColumn<QString>("syntax");
    for (const char *syntax : {"--info", "--screenshot FILE", "--size WxH", "--fit", "--raking N",
                               "--export-measurements FILE", "-h, --help", "-v, --version"})
        QTest::newRow(syntax) << QString::fromLatin1(syntax);
}

void TestCommandLine::helpListsEachOption()
{
    QFETCH(QString, syntax);
    const QStringList lines =
        helpSection(QStringLiteral("Options:"))
            .filter(QRegularExpression(
                QStringLiteral("^  %1(  +\\S|$)").arg(QRegularExpression::escape(syntax))));
    QCOMPARE(lines.size(), 1);
}

// Settings beside a mesh with a distance over three points and a point annotation.
static QByteArray measuredSettings(const QByteArray &meshAttribute = QByteArray())
{
    return "<settings" + meshAttribute +
           "><domPointClouds>"
           "<domPointCloud text=\"Crack\" typeId=\"1\"><color red=\"255\"/><points>"
           "<point x=\"0\" y=\"0\" z=\"5\"/><point x=\"30\" y=\"0\" z=\"5\"/>"
           "<point x=\"30\" y=\"40\" z=\"5\"/></points></domPointCloud>"
           "<domPointCloud text=\"Glaze\" typeId=\"0\"><color green=\"128\"/><points>"
           "<point x=\"1\" y=\"2\" z=\"3\"/></points></domPointCloud>"
           "</domPointClouds></settings>";
}

// Each example that runs without a window does what it says, on files of the names it uses.
void TestCommandLine::helpExamplesWork()
{
    const QStringList examples = helpSection(QStringLiteral("Examples:"))
                                     .filter(QRegularExpression(QStringLiteral("^  orvanex ")));
    QVERIFY(!examples.isEmpty());
    QFile boxFile(box);
    QVERIFY(boxFile.open(QIODevice::ReadOnly));
    const QByteArray boxContent = boxFile.readAll();
    for (const QString &example : examples) {
        const QStringList arguments =
            example.trimmed().section(QStringLiteral("  "), 0, 0).split(' ').mid(1);
        const qsizetype exported = arguments.indexOf(QStringLiteral("--export-measurements"));
        if (!arguments.contains(QStringLiteral("--info")) &&
            !arguments.contains(QStringLiteral("--screenshot")) && exported < 0)
            continue;
        if (exported >= 0)
            writeFile(QFileInfo(arguments.last()).completeBaseName() + QStringLiteral(".xml"),
                      measuredSettings());
        for (const QString &argument : arguments) {
            if (argument.endsWith(QStringLiteral(".ply")))
                writeFile(argument, boxContent);
            else if (argument.endsWith(QStringLiteral(".stl")))
                writeFile(argument, "solid vase\nfacet normal 0 0 1\nouter loop\n"
                                    "vertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\n"
                                    "endloop\nendfacet\nendsolid vase\n");
        }
        const Run result = run(arguments);
        QVERIFY2(result.status == 0 && result.err.isEmpty(),
                 qPrintable(example + QStringLiteral(": ") + result.err));
        const qsizetype screenshot = arguments.indexOf(QStringLiteral("--screenshot"));
        if (screenshot >= 0) {
            QString image = arguments.value(screenshot + 1);
            if (arguments.contains(QStringLiteral("--raking")))
                image = numberedFileName(image, 0);
            QVERIFY2(!QImage(dir.filePath(image)).isNull(), qPrintable(image));
        }
        if (exported >= 0)
            QVERIFY(QFileInfo(dir.filePath(arguments.value(exported + 1))).size() > 0);
    }
}

void TestCommandLine::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("info without files")
        << QStringList{QStringLiteral("--info")} << QStringLiteral("at least one FILE");
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--info"), QStringLiteral("--frobnicate"), box}
        << QStringLiteral("frobnicate");
    QTest::newRow("size without screenshot")
        << QStringList{QStringLiteral("--size"), QStringLiteral("10x10"), box}
        << QStringLiteral("--size goes with --screenshot");
    QTest::newRow("malformed size")
        << QStringList{QStringLiteral("--screenshot"), QStringLiteral("a.png"),
                       QStringLiteral("--size"), QStringLiteral("0x5"), box}
        << QStringLiteral("WIDTHxHEIGHT");
    QTest::newRow("two meshes") << QStringList{box, box} << QStringLiteral("only one MESH");
    QTest::newRow("fit without screenshot") << QStringList{QStringLiteral("--fit"), box}
                                            << QStringLiteral("--fit goes with --screenshot");
    const auto picture = [this](const QStringList &options) {
        return QStringList{QStringLiteral("--screenshot"), QStringLiteral("a.png")} + options +
               QStringList{box};
    };
    QTest::newRow("scale without --ortho")
        << picture({QStringLiteral("--scale"), QStringLiteral("1:1")})
        << QStringLiteral("--scale needs --ortho");
    QTest::newRow("scale bar without --ortho")
        << picture({QStringLiteral("--scale-bar")}) << QStringLiteral("--scale-bar needs --ortho");
    QTest::newRow("malformed scale")
        << picture({QStringLiteral("--ortho"), QStringLiteral("--scale"), QStringLiteral("1/5")})
        << QStringLiteral("such as 1:5");
    QTest::newRow("fit and scale") << picture({QStringLiteral("--ortho"), QStringLiteral("--scale"),
                                               QStringLiteral("1:5"), QStringLiteral("--fit")})
                                   << QStringLiteral("--fit does not go with --scale");
    QTest::newRow("no resolution") << picture({QStringLiteral("--dpi"), QStringLiteral("0")})
                                   << QStringLiteral("from 1 to 100000");
    QTest::newRow("unknown side") << picture({QStringLiteral("--view"), QStringLiteral("side")})
                                  << QStringLiteral("front, back, left, right, top or bottom");
    QTest::newRow("unknown unit") << picture({QStringLiteral("--units"), QStringLiteral("ft")})
                                  << QStringLiteral("mm, cm, m or in");
    QTest::newRow("unit \"unknown\" has no scale")
        << picture({QStringLiteral("--units"), QStringLiteral("unknown")})
        << QStringLiteral("mm, cm, m or in");
    QTest::newRow("too large") << picture({QStringLiteral("--size"), QStringLiteral("30000x100")})
                               << QStringLiteral("20000 a side is the most");
    QTest::newRow("ortho without screenshot")
        << QStringList{QStringLiteral("--ortho"), box} << QStringLiteral("--ortho goes with");
    QTest::newRow("raking without screenshot")
        << QStringList{QStringLiteral("--raking"), QStringLiteral("4"), box}
        << QStringLiteral("--raking goes with --screenshot");
    QTest::newRow("raking without images")
        << QStringList{QStringLiteral("--raking"), QStringLiteral("0"),
                       QStringLiteral("--screenshot"), QStringLiteral("l%d.png"), box}
        << QStringLiteral("from 1 to 3600");
    QTest::newRow("raking without a number in the name")
        << QStringList{QStringLiteral("--raking"), QStringLiteral("4"),
                       QStringLiteral("--screenshot"), QStringLiteral("light.png"), box}
        << QStringLiteral("holds one %d");
    QTest::newRow("raking with two numbers in the name")
        << QStringList{QStringLiteral("--raking"), QStringLiteral("4"),
                       QStringLiteral("--screenshot"), QStringLiteral("l%d-%d.png"), box}
        << QStringLiteral("holds one %d");
    QTest::newRow("export without mesh")
        << QStringList{QStringLiteral("--export-measurements"), QStringLiteral("out.csv")}
        << QStringLiteral("needs one MESH");
    QTest::newRow("export with a screenshot")
        << QStringList{QStringLiteral("--export-measurements"), QStringLiteral("out.csv"),
                       QStringLiteral("--screenshot"), QStringLiteral("a.png"), box}
        << QStringLiteral("does not go with --screenshot");
}

void TestCommandLine::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run result = run(arguments);
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

void TestCommandLine::screenshotSavesTheFrame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("size");
    QTest::addColumn<QSize>("expectedSize");
    QTest::newRow("png, given size")
        << QStringLiteral("shot.png")
        << QStringList{QStringLiteral("--size"), QStringLiteral("160x120")} << QSize(160, 120);
    QTest::newRow("bmp, default size")
        << QStringLiteral("shot.BMP") << QStringList() << QSize(1024, 768);
    QTest::newRow("jpeg") << QStringLiteral("shot.jpg")
                          << QStringList{QStringLiteral("--size"), QStringLiteral("90x70")}
                          << QSize(90, 70);
}

void TestCommandLine::screenshotSavesTheFrame()
{
    QFETCH(QString, name);
    QFETCH(QStringList, size);
    QFETCH(QSize, expectedSize);
    const QString image = dir.filePath(name);
    const Run result =
        run(QStringList{QStringLiteral("--screenshot"), image} + size + QStringList{box});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, QString());
    QCOMPARE(result.status, 0);
    const QImage frame(image);
    QCOMPARE(frame.size(), expectedSize);
    // The centred box, white and lit, fills the middle; the default background is black.
    QVERIFY(qGray(frame.pixel(frame.width() / 2, frame.height() / 2)) > 60);
    QVERIFY(qGray(frame.pixel(1, 1)) < 8);
}

void TestCommandLine::screenshotFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown suffix")
        << QStringList{QStringLiteral("--screenshot"), QStringLiteral("failed.xyz"), box}
        << QStringLiteral("unknown image format");
    QTest::newRow("missing folder") << QStringList{QStringLiteral("--screenshot"),
                                                   QStringLiteral("no/such/dir/failed.png"), box}
                                    << QStringLiteral("not a writable folder");
    QTest::newRow("unreadable mesh")
        << QStringList{QStringLiteral("--screenshot"), QStringLiteral("failed.png"),
                       QStringLiteral("missing.ply")}
        << QStringLiteral("cannot read the mesh");
    // Every write to /dev/full fails as on a full disk.
    QFile::link(QStringLiteral("/dev/full"), dir.filePath(QStringLiteral("full.png")));
    QTest::newRow("full disk") << QStringList{QStringLiteral("--screenshot"),
                                              QStringLiteral("full.png"), box}
                               << QStringLiteral("No space left on device");
}

void TestCommandLine::screenshotFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run result = run(arguments);
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(QDir(dir.path()).entryList({QStringLiteral("failed.*")}).isEmpty());
}

void TestCommandLine::screenshotAppliesSettingsBesideTheMesh_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QColor>("corner");
    QTest::addColumn<QColor>("middle"); // invalid: not checked
    QTest::addColumn<QString>("warning");

    // Unlit, so that the artefact shows its flat colour as it is.
    QTest::newRow("settings") << QByteArray("<settings><misc lighting=\"0\">"
                                            "<background red=\"1\" green=\"0\" blue=\"0\"/>"
                                            "<background red=\"1\" green=\"0\" blue=\"0\"/>"
                                            "<flatColor red=\"0\" green=\"1\" blue=\"0\"/></misc>"
                                            "<view camDistanceToOrigin=\"150\"/></settings>")
                              << QColor(Qt::red) << QColor(Qt::green) << QString();
    QTest::newRow("settings of this mesh")
        << QByteArray("<settings mesh=\"box.final.ply\"><misc><background red=\"1\"/>"
                      "<background red=\"1\"/></misc></settings>")
        << QColor(Qt::red) << QColor() << QString();
    QTest::newRow("settings not well-formed")
        << QByteArray("<settings><misc lighting=\"0\">") << QColor(Qt::black) << QColor()
        << QStringLiteral("warning: settings '%1' not applied");
    // Nobody is there to agree to them.
    QTest::newRow("settings of another mesh")
        << QByteArray("<settings mesh=\"box.v1.ply\"><misc><background red=\"1\"/>"
                      "<background red=\"1\"/></misc></settings>")
        << QColor(Qt::black) << QColor()
        << QStringLiteral("warning: settings '%1' not applied: saved for 'box.v1.ply'");
}

void TestCommandLine::screenshotAppliesSettingsBesideTheMesh()
{
    QFETCH(QByteArray, settings);
    QFETCH(QColor, corner);
    QFETCH(QColor, middle);
    QFETCH(QString, warning);
    QTemporaryDir finds;
    QVERIFY(QFile::copy(box, finds.filePath(QStringLiteral("box.final.ply"))));
    const QString settingsFile = finds.filePath(QStringLiteral("box.xml"));
    QFile file(settingsFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();

    const QString image = dir.filePath(QStringLiteral("framed.png"));
    const Run result =
        run({QStringLiteral("--screenshot"), image, QStringLiteral("--size"),
             QStringLiteral("120x90"), finds.filePath(QStringLiteral("box.final.ply"))});
    QCOMPARE(result.status, 0);
    if (warning.isEmpty())
        QCOMPARE(result.err, QString());
    else
        QVERIFY2(result.err.contains(warning.arg(settingsFile)), qPrintable(result.err));
    const QImage frame(image);
    QCOMPARE(frame.pixelColor(1, 1), corner);
    if (middle.isValid())
        QCOMPARE(frame.pixelColor(60, 45), middle);
}

void TestCommandLine::screenshotShowsTheTextureAsOpenDoes_data()
{
    QTest::addColumn<QByteArray>("settings"); // empty: none
    QTest::addColumn<bool>("textured");
    QTest::newRow("without settings") << QByteArray() << true;
    QTest::newRow("settings with the colours off")
        << QByteArray("<settings><misc lighting=\"0\" vertexColors=\"0\">"
                      "<flatColor red=\"1\" green=\"1\" blue=\"1\"/></misc>"
                      "<view camDistanceToOrigin=\"150\"/></settings>")
        << false;
}

// A textured scan opens in its texture unless its settings say otherwise, here as in the window.
void TestCommandLine::screenshotShowsTheTextureAsOpenDoes()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, textured);
    QTemporaryDir finds;
    QImage texture(8, 8, QImage::Format_RGB32);
    texture.fill(QColor(40, 200, 40));
    const QString scan = finds.filePath(QStringLiteral("tile.glb"));
    QCOMPARE(writeMeshFile(texturedTile(40, texture), scan, MeshFileFormat::Glb), QString());
    if (!settings.isEmpty()) {
        QFile file(finds.filePath(QStringLiteral("tile.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
    }

    const QString image = dir.filePath(QStringLiteral("textured.png"));
    const Run result = run({QStringLiteral("--screenshot"), image, QStringLiteral("--size"),
                            QStringLiteral("120x90"), scan});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    const QColor middle = QImage(image).pixelColor(60, 45);
    const QString seen =
        QStringLiteral("%1, %2, %3").arg(middle.red()).arg(middle.green()).arg(middle.blue());
    if (textured) {
        QVERIFY2(middle.green() > 2 * std::max(middle.red(), middle.blue()) + 20, qPrintable(seen));
    } else {
        QVERIFY2(middle.green() > 40, qPrintable(seen));
        QVERIFY2(std::abs(middle.green() - middle.red()) < 8 &&
                     std::abs(middle.green() - middle.blue()) < 8,
                 qPrintable(seen));
    }
}

// The window starts itself once more with huge pages for the C library, as the same program:
// ps, top and kill know it by its name.
void TestCommandLine::restartsWithHugePagesUnderItsOwnName()
{
    QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!mode.open(QIODevice::ReadOnly) || mode.readAll().contains("[never]"))
        QSKIP("the kernel gives no huge pages here");
    QProcess window;
    QProcessEnvironment variables = environment();
    variables.remove(QStringLiteral("GLIBC_TUNABLES"));
    variables.remove(QStringLiteral("ORVANEX_HUGE_PAGES"));
    window.setProcessEnvironment(variables);
    window.setWorkingDirectory(dir.path());
    window.start(QStringLiteral(ORVANEX_BINARY), {box});
    QVERIFY(window.waitForStarted());
    const QString proc = QStringLiteral("/proc/%1/").arg(window.processId());
    const auto read = [&proc](const char *name) {
        QFile file(proc + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_VERIFY_WITH_TIMEOUT(read("environ").contains("GLIBC_TUNABLES=glibc.malloc.hugetlb=1"),
                             20000);
    QCOMPARE(read("comm"), QByteArray("orvanex\n"));
    window.kill();
    window.waitForFinished();
}

// Four images of a raking light from the top, the right, the bottom and the left of the view: the
// box's front shows the side the light comes from brighter.
void TestCommandLine::rakingWritesASweep()
{
    QTemporaryDir sweep;
    const Run result =
        run({QStringLiteral("--raking"), QStringLiteral("4"), QStringLiteral("--screenshot"),
             sweep.filePath(QStringLiteral("light-%02d.png")), QStringLiteral("--size"),
             QStringLiteral("160x120"), box});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(QDir(sweep.path()).entryList(QDir::Files),
             (QStringList{"light-00.png", "light-01.png", "light-02.png", "light-03.png"}));
    const QRect front(62, 37, 36, 46); // inside the box's front face
    const auto brightness = [](const QImage &image, const QRect &part) {
        int sum = 0;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                sum += qGray(image.pixel(x, y));
        return sum;
    };
    const QPoint toward[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int i = 0; i < 4; ++i) {
        const QImage image(
            sweep.filePath(QStringLiteral("light-%1.png").arg(i, 2, 10, QChar('0'))));
        const QPoint side = toward[i];
        const QRect lit =
            front.translated(side.x() * front.width() / 4, side.y() * front.height() / 4) & front;
        const QRect dark =
            front.translated(-side.x() * front.width() / 4, -side.y() * front.height() / 4) & front;
        QVERIFY2(brightness(image, lit) > brightness(image, dark) * 1.2,
                 qPrintable(QStringLiteral("image %1: %2 against %3")
                                .arg(i)
                                .arg(brightness(image, lit))
                                .arg(brightness(image, dark))));
    }
}

void TestCommandLine::imageAtAStatedScale_data()
{
    QTest::addColumn<double>("scale"); // of the 60 x 40 x 20 box: 0.01 makes it 0.6 m wide
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("boxPixels");
    QTest::addColumn<QSize>("imageSize"); // invalid: the box and margins
    QTest::addColumn<double>("dotsPerInch");
    const auto options = [](const char *scale, const char *dpi, const char *side = "front") {
        return QStringList{"--ortho",
                           "--view",
                           QString::fromLatin1(side),
                           "--scale",
                           QString::fromLatin1(scale),
                           "--dpi",
                           QString::fromLatin1(dpi)};
    };
    // 254 dots per inch are 10 per millimetre.
    QTest::newRow("1:1 at 254 dpi")
        << 1.0 << options("1:1", "254") << "box.png" << QSize(600, 400) << QSize() << 254.0;
    QTest::newRow("1:2, JPEG") << 1.0 << options("1:2", "254") << "box.jpg" << QSize(300, 200)
                               << QSize() << 254.0;
    QTest::newRow("2:1 at 127 dpi")
        << 1.0 << options("2:1", "127") << "box.png" << QSize(600, 400) << QSize() << 127.0;
    QTest::newRow("from the top: 60 wide, 20 deep")
        << 1.0 << options("1:1", "254", "top") << "box.png" << QSize(600, 200) << QSize() << 254.0;
    QTest::newRow("a metre scan at 1:10, its unit given")
        << 0.01 << options("1:10", "254") + QStringList{"--units", "m"} << "box.png"
        << QSize(600, 400) << QSize() << 254.0;
    QTest::newRow("a metre scan at 1:10, its unit guessed")
        << 0.01 << options("1:10", "254") << "box.png" << QSize(600, 400) << QSize() << 254.0;
    QTest::newRow("at a given size")
        << 1.0 << options("1:1", "254") + QStringList{"--size", "900x700"} << "box.png"
        << QSize(600, 400) << QSize(900, 700) << 254.0;
    QTest::newRow("300 dpi unless given")
        << 1.0 << QStringList{"--ortho", "--view", "front", "--scale", "1:1"} << "box.png"
        << QSize(709, 472) << QSize() << 300.0;
}

// The box's front, 60 x 40 mm, in an image at 1:1 and 254 dots per inch measures 600 x 400
// pixels, the resolution written into the file, whatever the scan's unit; without --size the
// image holds the box and a margin.
void TestCommandLine::imageAtAStatedScale()
{
    QFETCH(double, scale);
    QFETCH(QStringList, options);
    QFETCH(QString, name);
    QFETCH(QSize, boxPixels);
    QFETCH(QSize, imageSize);
    QFETCH(double, dotsPerInch);
    const QString mesh = writeFile(QStringLiteral("scalebox.ply"), boxPly(scale, 60, 40, 20));
    const QString image = dir.filePath(name);
    const Run result =
        run(QStringList{QStringLiteral("--screenshot"), image} + options + QStringList{mesh});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);

    const QImage picture(image);
    if (imageSize.isValid())
        QCOMPARE(picture.size(), imageSize);
    QVERIFY(QRect(QPoint(1, 1), picture.size() - QSize(2, 2)).contains(brightArea(picture)));
    // A JPEG blurs the edges a little.
    const int tolerance = name.endsWith(QLatin1String(".jpg")) ? 5 : 2;
    const QRect shown = brightArea(picture);
    QVERIFY2(qAbs(shown.width() - boxPixels.width()) <= tolerance &&
                 qAbs(shown.height() - boxPixels.height()) <= tolerance,
             qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
    const std::optional<double> stated = statedDotsPerInch(image);
    QVERIFY(stated);
    QVERIFY2(qAbs(*stated - dotsPerInch) < 0.01, qPrintable(QString::number(*stated)));
}

// In orthographic screenshots the scale bar shows where asked for, in a band below the artefact.
void TestCommandLine::scaleBarInScreenshots()
{
    const QString mesh = writeFile(QStringLiteral("scalebox.ply"), boxPly(1, 60, 40, 20));
    QList<QImage> images;
    for (const QStringList &bar : {QStringList(), QStringList{QStringLiteral("--scale-bar")}}) {
        const QString image = dir.filePath(QStringLiteral("bar.png"));
        const Run result =
            run(QStringList{QStringLiteral("--screenshot"), image, QStringLiteral("--ortho"),
                            QStringLiteral("--scale"), QStringLiteral("1:1"),
                            QStringLiteral("--dpi"), QStringLiteral("96"), mesh} +
                bar);
        QCOMPARE(result.status, 0);
        images << QImage(image);
    }
    QCOMPARE(images[1].height() - images[0].height(), scaleBarBand(1));
    const QRect band(0, images[0].height(), images[1].width(), scaleBarBand(1));
    QVERIFY(brightArea(images[1].copy(band)).width() > 20);
}

void TestCommandLine::fitFramesTinyAndHugeArtefacts_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<bool>("framed");
    QTest::newRow("in metres, --fit") << 0.001 << true << true;
    QTest::newRow("a hundred times larger, --fit") << 100.0 << true << true;
    // Beyond what fixed near and far planes could show.
    QTest::newRow("a hundred-thousandth, --fit") << 1e-5 << true << true;
    QTest::newRow("ten thousand times larger, --fit") << 1e4 << true << true;
    QTest::newRow("in metres: lost, framed") << 0.001 << false << true;
    QTest::newRow("1.6 m deep in millimetres: lost, framed") << 20.0 << false << true;
    QTest::newRow("in millimetres: the start view") << 1.0 << false << false;
}

// Framed, the box's enclosing sphere fills 90 % of the height: the box, 60 high of a diameter of
// about 108, spans more than half of the height and touches no border. Without --fit only a
// camera that loses the box (a speck, or inside it) is replaced; the start view shows the box in
// millimetres smaller, its front 110 away: 71 pixels high.
void TestCommandLine::fitFramesTinyAndHugeArtefacts()
{
    QFETCH(double, scale);
    QFETCH(bool, fit);
    QFETCH(bool, framed);
    const QString mesh = writeFile(QStringLiteral("scaled.ply"), boxPly(scale));
    const QString image = dir.filePath(QStringLiteral("fitted.png"));
    QStringList arguments{QStringLiteral("--screenshot"), image, QStringLiteral("--size"),
                          QStringLiteral("200x150"), mesh};
    if (fit)
        arguments.prepend(QStringLiteral("--fit"));
    const Run result = run(arguments);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);

    const QRect shown = brightArea(QImage(image));
    QVERIFY(QRect(1, 1, 198, 148).contains(shown));
    // Measured above the middle: the marker of the start light may show below it.
    const int height = 2 * (75 - shown.top());
    if (framed)
        QVERIFY2(height > 75 && height < 135, qPrintable(QString::number(height)));
    else
        QVERIFY2(height > 60 && height < 75, qPrintable(QString::number(height)));
}

// Without a display, as the window's File > Export measurements writes it; the SHA-256 in the
// annotations is the one sha256sum prints for the mesh. The settings file is not touched.
void TestCommandLine::exportMeasurementsWithoutAWindow()
{
    QTemporaryDir finds;
    const QString mesh = finds.filePath(QStringLiteral("tablet.ply"));
    QVERIFY(QFile::copy(box, mesh));
    const QString settings =
        writeFixtureFile(finds.filePath(QStringLiteral("tablet.xml")), measuredSettings());
    const QDateTime settingsTime = QFileInfo(settings).lastModified();

    const QString csv = finds.filePath(QStringLiteral("tablet.csv"));
    Run result = run({QStringLiteral("--export-measurements"), csv, mesh}, false);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QFile table(csv);
    QVERIFY(table.open(QIODevice::ReadOnly));
    const QByteArray rows = table.readAll();
    QVERIFY2(rows.contains("\r\n1,distance,Crack,70,mm,30;40,#ff0000,3,0,0,5,30,0,5,30,40,5\r\n"),
             rows.constData());

    const QString json = finds.filePath(QStringLiteral("tablet.json"));
    result = run({QStringLiteral("--export-measurements=") + json, mesh}, false);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QFile annotations(json);
    QVERIFY(annotations.open(QIODevice::ReadOnly));
    const QJsonObject page = QJsonDocument::fromJson(annotations.readAll()).object();
    QCOMPARE(page[QLatin1String("type")].toString(), QStringLiteral("AnnotationPage"));
    const QJsonArray items = page[QLatin1String("items")].toArray();
    QCOMPARE(items.size(), 2);
    const QJsonValue distance = items[0][QLatin1String("target")];
    QCOMPARE(distance[QLatin1String("selector")][0][QLatin1String("value")].toString(),
             QStringLiteral("LINESTRING Z (0 0 5, 30 0 5, 30 40 5)"));
    QCOMPARE(items[1][QLatin1String("target")][QLatin1String("selector")][0][QLatin1String("type")]
                 .toString(),
             QStringLiteral("PointSelector"));

    QProcess sha256sum;
    sha256sum.start(QStringLiteral("sha256sum"), {mesh});
    if (!sha256sum.waitForFinished())
        QSKIP("sha256sum is not there to compare with");
    const QByteArray printed = sha256sum.readAllStandardOutput().left(64);
    const QString id = distance[QLatin1String("source")][QLatin1String("id")].toString();
    QVERIFY(id.startsWith(QStringLiteral("ni:///sha-256;")));
    QCOMPARE(QByteArray::fromBase64(id.mid(14).toLatin1(), QByteArray::Base64UrlEncoding).toHex(),
             printed);
    QCOMPARE(QFileInfo(settings).lastModified(), settingsTime);
    QCOMPARE(QDir(finds.path()).entryList(QDir::Files).size(), 4);
}

void TestCommandLine::exportMeasurementsFailures_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("settings"); // beside the mesh; none when null
    QTest::addColumn<QString>("message");

    QTest::newRow("no settings") << "out.csv" << QByteArray() << "has no settings file";
    QTest::newRow("settings not well-formed")
        << "out.csv" << QByteArray("<settings>") << "cannot read the settings";
    // They would be tied to this scan by its hash.
    QTest::newRow("settings of another mesh")
        << "out.json" << measuredSettings(" mesh=\"tablet.v1.ply\"")
        << "were saved for 'tablet.v1.ply', not for 'tablet.ply'";
    QTest::newRow("neither csv nor json") << "out.txt" << measuredSettings() << ".csv or .json";
    QTest::newRow("missing folder") << "no/such/out.csv" << measuredSettings() << "cannot write";
}

void TestCommandLine::exportMeasurementsFailures()
{
    QFETCH(QString, output);
    QFETCH(QByteArray, settings);
    QFETCH(QString, message);
    QTemporaryDir finds;
    const QString mesh = finds.filePath(QStringLiteral("tablet.ply"));
    QVERIFY(QFile::copy(box, mesh));
    if (!settings.isNull())
        writeFixtureFile(finds.filePath(QStringLiteral("tablet.xml")), settings);
    const Run result =
        run({QStringLiteral("--export-measurements"), finds.filePath(output), mesh}, false);
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(finds.filePath(output)));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
