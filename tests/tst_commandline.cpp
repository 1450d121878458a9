#include "fixturefile.h"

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
    Run run(const QStringList &arguments, bool withDisplay = true) const;
    QStringList helpSection(const QString &heading) const;
    QString writeFile(const QString &name, const QByteArray &content) const;

    QTemporaryDir dir;
    QTemporaryDir runtimeDir;
    QString box; // an ASCII PLY box 40 wide, 60 high and 80 deep
};

TestCommandLine::Run TestCommandLine::run(const QStringList &arguments, bool withDisplay) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A session without a runtime folder makes Qt warn on standard error; give it one.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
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

// An ASCII PLY box 40 wide, 60 high and 80 deep, times `scale`: eight corners and twelve
// triangles, counter-clockwise seen from outside.
static QByteArray boxPly(double scale)
{
    QByteArray ply = "ply\nformat ascii 1.0\nelement vertex 8\nproperty float x\n"
                     "property float y\nproperty float z\nelement face 12\n"
                     "property list uchar int vertex_indices\nend_header\n";
    for (const int z : {-40, 40}) {
        for (const auto &[x, y] : {std::pair(-20, -30), {20, -30}, {20, 30}, {-20, 30}})
            ply += QByteArray::number(x * scale) + ' ' + QByteArray::number(y * scale) + ' ' +
                   QByteArray::number(z * scale) + '\n';
    }
    return ply + "3 0 2 1\n3 0 3 2\n3 4 5 6\n3 4 6 7\n3 0 1 5\n3 0 5 4\n"
                 "3 2 3 7\n3 2 7 6\n3 1 2 6\n3 1 6 5\n3 0 4 7\n3 0 7 3\n";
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
    for (const char *syntax : {"--info", "--screenshot FILE", "--size WxH", "--fit",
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
        if (screenshot >= 0)
            QVERIFY(!QImage(dir.filePath(arguments.value(screenshot + 1))).isNull());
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
    QTest::newRow("export without mesh")
        << QStringList{QStringLiteral("--export-measurements"), QStringLiteral("out.csv")}
        << QStringLiteral("needs one MESH");
    QTest::newRow("export with a screenshot")
        << QStringList{QStringLiteral("--export-measurements"), QStringLiteral("out.csv"),
                       QStringLiteral("--screenshot"), QStringLiteral("a.png"), box}
        << QStringLiteral("goes with neither");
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

void TestCommandLine::fitFramesTinyAndHugeArtefacts_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("in metres") << 0.001;
    QTest::newRow("a hundred times larger") << 100.0;
}

// With --fit the box's enclosing sphere fills 90 % of the height: the box, 60 high of a diameter
// of about 108, spans more than half of the height and touches no border. (Without, the one is
// a speck and the other surrounds the camera.)
void TestCommandLine::fitFramesTinyAndHugeArtefacts()
{
    QFETCH(double, scale);
    const QString mesh = writeFile(QStringLiteral("scaled.ply"), boxPly(scale));
    const QString image = dir.filePath(QStringLiteral("fitted.png"));
    const Run result = run({QStringLiteral("--screenshot"), image, QStringLiteral("--size"),
                            QStringLiteral("200x150"), QStringLiteral("--fit"), mesh});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);

    const QImage frame(image);
    QRect shown; // the pixels brighter than the black background
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qGray(frame.pixel(x, y)) > 20)
                shown |= QRect(x, y, 1, 1);
    QVERIFY2(shown.height() > 75 && shown.height() < 135,
             qPrintable(QString::number(shown.height())));
    QVERIFY(QRect(1, 1, 198, 148).contains(shown));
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
