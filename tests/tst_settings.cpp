// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/settingscodec.h"
#include "files/settingsfile.h"
#include "filesizelimit.h"
#include "generators/hostilesettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Every field away from its default; the first light shows every number form the file uses.
Settings sample()
{
    Settings s;
    s.lighting = true;
    s.paintAnnotations = true;
    s.backgroundLowerColor = QVector3D(0.2f, 0.5f, 1);
    s.backgroundUpperColor = QVector3D(0, 0.25f, 0);
    s.flatColor = QVector3D(1, 1, 0.75f);
    s.camVerticalRotation = -10.5;
    s.camHorizontalRotation = 0.1;
    s.camDistanceToOrigin = 150;
    s.lights[0].isOn = true;
    s.lights[0].vRotation = 10;
    s.lights[0].hRotation = -10;
    s.lights[0].distanceToOrigin = 1e6f;
    s.lights[0].position = QVector3D(12.5f, -3, 40);
    s.lights[1].isVisible = false;
    s.lights[1].intensity = 7;
    s.lights[1].hRotation = 0.5f;
    s.lights[1].transformation.translate(1, 2, 3);
    s.lights[2].intensity = 0;
    s.lights[2].vRotation = -90;
    s.lights[3].isOn = true;
    s.lights[3].distanceToOrigin = 0.001f;
    PointCloud distance;
    distance.text = QStringLiteral("Inscription \"A\" & <B> \u00e4\u00df");
    distance.typeId = PointCloud::Distance;
    distance.color = QColor(255, 0, 10);
    distance.points = {{1.5f, -2, 0.5f}, {123456.7f, 0, 1e-7f}};
    PointCloud unknownKind;
    unknownKind.typeId = 7;
    unknownKind.color = QColor(0, 0, 0);
    s.pointClouds = {distance, unknownKind};
    return s;
}

const QByteArray sampleHead =
    "<settings>\n"
    " <misc lighting=\"1\" vertexColors=\"0\" paintAnnotations=\"1\">\n"
    "  <background red=\"0.2000000029802322\" green=\"0.5\" blue=\"1\"/>\n"
    "  <background red=\"0\" green=\"0.25\" blue=\"0\"/>\n"
    "  <flatColor red=\"1\" green=\"1\" blue=\"0.75\"/>\n"
    " </misc>\n"
    " <view camVerticalRotation=\"-10.5\" camHorizontalRotation=\"0.1\" "
    "camDistanceToOrigin=\"150\"/>\n"
    " <light0 isOn=\"1\" isVisible=\"1\" intensity=\"255\" vRotation=\"10\" hRotation=\"-10\" "
    "distanceToOrigin=\"1e+06\" transformation=\"1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1\" "
    "position=\"12.5,-3,40,0\"/>\n"
    " <light1 isOn=\"0\" isVisible=\"0\" intensity=\"7\" vRotation=\"0\" hRotation=\"0.5\" "
    "distanceToOrigin=\"100\" transformation=\"1,0,0,1,0,1,0,2,0,0,1,3,0,0,0,1\" "
    "position=\"0,0,0,0\"/>\n"
    " <light2 isOn=\"0\" isVisible=\"1\" intensity=\"0\" vRotation=\"-90\" hRotation=\"0\" "
    "distanceToOrigin=\"100\" transformation=\"1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1\" "
    "position=\"0,0,0,0\"/>\n"
    " <light3 isOn=\"1\" isVisible=\"1\" intensity=\"255\" vRotation=\"0\" hRotation=\"0\" "
    "distanceToOrigin=\"0.001\" transformation=\"1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1\" "
    "position=\"0,0,0,0\"/>\n";

// What a text that names nothing reads as: everything 0, off or empty.
Settings nothing()
{
    Settings s;
    for (Light &light : s.lights) {
        light.isVisible = false;
        light.intensity = 0;
        light.distanceToOrigin = 0;
        light.transformation = QMatrix4x4(QMatrix4x4().data()) * 0;
    }
    return s;
}

QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeFile(const QString &fileName, const QByteArray &contents)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

Q_DECLARE_METATYPE(Settings)

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void writtenText_data();
    void writtenText();
    void roundTripKeepsEveryField();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void addedAttributes_data();
    void addedAttributes();
    void readingRules_data();
    void readingRules();
    void malformedText_data();
    void malformedText();

    void readingFiles_data();
    void readingFiles();
    void unusualFiles_data();
    void unusualFiles();
    void writingReplacesTheFile();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
};

void TestSettings::writtenText_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("point sets") << sample()
                                << sampleHead +
                                       " <domPointClouds>\n"
                                       "  <domPointCloud text=\"Inscription &quot;A&quot; &amp; "
                                       "&lt;B&gt; \xc3\xa4\xc3\x9f\" typeId=\"1\">\n"
                                       "   <color red=\"255\" green=\"0\" blue=\"10\"/>\n"
                                       "   <points>\n"
                                       "    <point x=\"1.5\" y=\"-2\" z=\"0.5\"/>\n"
                                       "    <point x=\"123457\" y=\"0\" z=\"1e-07\"/>\n"
                                       "   </points>\n"
                                       "  </domPointCloud>\n"
                                       "  <domPointCloud text=\"\" typeId=\"7\">\n"
                                       "   <color red=\"0\" green=\"0\" blue=\"0\"/>\n"
                                       "   <points/>\n"
                                       "  </domPointCloud>\n"
                                       " </domPointClouds>\n"
                                       "</settings>\n";
    Settings empty = sample();
    empty.pointClouds.clear();
    QTest::newRow("no point sets") << empty << sampleHead + " <domPointClouds/>\n</settings>\n";
    // An attribute that older versions ignore; files without it are written as before.
    Settings forMesh = empty;
    forMesh.meshFile = QStringLiteral("bust \"v2\" & <\u00e4>.ply");
    QTest::newRow("the mesh they were saved for")
        << forMesh
        << "<settings mesh=\"bust &quot;v2&quot; &amp; &lt;\xc3\xa4&gt;.ply\">" +
               sampleHead.mid(sampleHead.indexOf('\n')) + " <domPointClouds/>\n</settings>\n";
}

void TestSettings::writtenText()
{
    QFETCH(Settings, settings);
    QFETCH(QByteArray, text);
    // Line by line, so that a difference names its line.
    QCOMPARE(settingsToXml(settings).split('\n'), text.split('\n'));
}

void TestSettings::roundTripKeepsEveryField()
{
    Settings written = sample();
    written.meshFile = QStringLiteral("bust.final.ply");
    const std::optional<Settings> read = settingsFromXml(settingsToXml(written));
    QVERIFY(read);
    QCOMPARE(read->meshFile, written.meshFile);
    QCOMPARE(read->lighting, written.lighting);
    QCOMPARE(read->vertexColors, written.vertexColors);
    QCOMPARE(read->paintAnnotations, written.paintAnnotations);
    QCOMPARE(read->backgroundLowerColor, written.backgroundLowerColor);
    QCOMPARE(read->backgroundUpperColor, written.backgroundUpperColor);
    QCOMPARE(read->flatColor, written.flatColor);
    // Written in double precision, read in single.
    QCOMPARE(read->camVerticalRotation, written.camVerticalRotation);
    QCOMPARE(read->camHorizontalRotation, double(0.1f));
    QCOMPARE(read->camDistanceToOrigin, written.camDistanceToOrigin);
    for (std::size_t i = 0; i < written.lights.size(); ++i) {
        const Light &expected = written.lights[i];
        const Light &actual = read->lights[i];
        QCOMPARE(actual.isOn, expected.isOn);
        QCOMPARE(actual.isVisible, expected.isVisible);
        QCOMPARE(actual.intensity, expected.intensity);
        QCOMPARE(actual.vRotation, expected.vRotation);
        QCOMPARE(actual.hRotation, expected.hRotation);
        QCOMPARE(actual.distanceToOrigin, expected.distanceToOrigin);
        QCOMPARE(actual.transformation, expected.transformation);
        QCOMPARE(actual.position, expected.position);
    }
    QCOMPARE(read->pointClouds.size(), written.pointClouds.size());
    for (qsizetype i = 0; i < written.pointClouds.size(); ++i) {
        const PointCloud &expected = written.pointClouds[i];
        const PointCloud &actual = read->pointClouds[i];
        QCOMPARE(actual.text, expected.text);
        QCOMPARE(actual.typeId, expected.typeId);
        QCOMPARE(actual.color, expected.color);
        // Six significant digits: 123456.7 comes back as 123457.
        QCOMPARE(actual.points.size(), expected.points.size());
        for (qsizetype p = 0; p < expected.points.size(); ++p)
            QVERIFY(qFuzzyCompare(actual.points[p], expected.points[p]));
    }
}

void TestSettings::textsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");

    const auto same = [](const char *name, const QString &text) {
        QTest::newRow(name) << text << text;
    };
    same("double quote", QStringLiteral("the \"lion\" gate"));
    same("ampersand", QStringLiteral("Smith & Sons"));
    same("less-than and greater-than", QStringLiteral("a < b > c"));
    same("umlaut and sharp s", QStringLiteral("Stra\u00dfe, H\u00e4user"));
    same("line break, tab, carriage return", QStringLiteral("line 1\nline 2\tcolumn\r"));
    same("outside the basic plane", QStringLiteral("\U0001F3FA amphora"));
    same("empty", QString());
    QTest::newRow("characters XML cannot hold")
        << QStringLiteral("a\x01z\x1f") + QChar(0xFFFF) + QChar(0xD800)
        << QStringLiteral("a\uFFFDz\uFFFD\uFFFD\uFFFD");
}

void TestSettings::textsRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    Settings settings;
    PointCloud set;
    set.text = text;
    set.color = Qt::red;
    settings.pointClouds = {set};
    const std::optional<Settings> read = settingsFromXml(settingsToXml(settings));
    QVERIFY(read);
    QCOMPARE(read->pointClouds.size(), 1);
    QCOMPARE(read->pointClouds[0].text, readBack);
}

void TestSettings::addedAttributes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<LengthUnit>>("unit");
    QTest::addColumn<std::optional<bool>>("follow");
    QTest::addColumn<std::optional<bool>>("orthographic");

    QTest::newRow("the older form states none")
        << QByteArray(sampleHead + "</settings>") << std::optional<LengthUnit>()
        << std::optional<bool>() << std::optional<bool>();
    QTest::newRow("stated") << QByteArray("<settings><misc lengthUnit=\"m\" "
                                          "lightsFollowCamera=\"1\"/><view orthographic=\"0\"/>"
                                          "</settings>")
                            << std::optional(LengthUnit::Metre) << std::optional(true)
                            << std::optional(false);
    QTest::newRow("unknown unit") << QByteArray("<settings><misc lengthUnit=\"unknown\"/>"
                                                "<view orthographic=\"1\"/></settings>")
                                  << std::optional(LengthUnit::Unknown) << std::optional<bool>()
                                  << std::optional(true);
    QTest::newRow("a unit this program does not know counts as none")
        << QByteArray("<settings><misc lengthUnit=\"furlong\"/></settings>")
        << std::optional<LengthUnit>() << std::optional<bool>() << std::optional<bool>();
}

// The length unit, the lights' following and the projection came after the first form: read
// where stated, none where not, and written back only where the settings hold them (so that
// settings of the older form keep their text, as writtenText shows).
void TestSettings::addedAttributes()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<LengthUnit>, unit);
    QFETCH(std::optional<bool>, follow);
    QFETCH(std::optional<bool>, orthographic);
    const std::optional<Settings> read = settingsFromXml(text);
    QVERIFY(read);
    QCOMPARE(read->lengthUnit, unit);
    QCOMPARE(read->lightsFollowCamera, follow);
    QCOMPARE(read->orthographic, orthographic);
    const std::optional<Settings> again = settingsFromXml(settingsToXml(*read));
    QVERIFY(again);
    QCOMPARE(again->lengthUnit, unit);
    QCOMPARE(again->lightsFollowCamera, follow);
    QCOMPARE(again->orthographic, orthographic);
}

void TestSettings::readingRules_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Settings>("expected");

    QTest::newRow("nothing but the root") << QByteArray("<settings/>") << nothing();
    {
        Settings s = nothing();
        s.lighting = true;
        QTest::newRow("root of another name, unknown elements and attributes")
            << QByteArray("<orvanex version=\"2\"><unknown a=\"1\"/>"
                          "<misc lighting=\"1\" brightness=\"3\"/></orvanex>")
            << s;
    }
    // Where the format puts them, and no deeper: a deeper one would be read once more for every
    // element around it.
    QTest::newRow("elements looked up among the direct children only")
        << QByteArray("<settings><group><misc lighting=\"1\"/><view camDistanceToOrigin=\"5\"/>"
                      "</group><misc><group><background red=\"1\"/></group></misc></settings>")
        << nothing();
    {
        Settings s = nothing();
        s.vertexColors = true;
        QTest::newRow("only \"1\" switches on")
            << QByteArray("<settings><misc lighting=\"true\" vertexColors=\"1\" "
                          "paintAnnotations=\" 1\"/></settings>")
            << s;
    }
    {
        Settings s = nothing();
        s.backgroundLowerColor = QVector3D(0.5f, 0, 1);
        QTest::newRow("one background: the upper colour reads 0")
            << QByteArray("<settings><misc><background red=\"0.5\" blue=\"1\"/></misc></settings>")
            << s;
    }
    QTest::newRow("not numbers read 0")
        << QByteArray("<settings><view camVerticalRotation=\"abc\" camHorizontalRotation=\"1,5\" "
                      "camDistanceToOrigin=\"\"/><misc><flatColor red=\"0x1\"/></misc></settings>")
        << nothing();
    QTest::newRow("numbers that are not finite read 0")
        << QByteArray("<settings><view camVerticalRotation=\"nan\" camHorizontalRotation=\"inf\" "
                      "camDistanceToOrigin=\"-inf\"/><misc><background red=\"1e39\"/></misc>"
                      "<light0 vRotation=\"NaN\" position=\"inf,1,nan\" "
                      "transformation=\"nan,2\"/><domPointClouds><domPointCloud><points>"
                      "<point x=\"nan\" y=\"1e40\" z=\"3\"/></points></domPointCloud>"
                      "</domPointClouds></settings>")
        << [] {
               Settings s = nothing();
               s.lights[0].position = QVector3D(0, 1, 0);
               s.lights[0].transformation(0, 1) = 2;
               PointCloud set;
               set.color = QColor(0, 0, 0);
               set.points = {{0, 0, 3}};
               s.pointClouds = {set};
               return s;
           }();
    {
        Settings s = nothing();
        s.lights[1].intensity = 12;
        s.lights[1].vRotation = 400;
        s.lights[1].position = QVector3D(1, 2, 0);
        s.lights[2].intensity = 255;
        s.lights[2].position = QVector3D(1, 2, 3);
        s.lights[2].transformation =
            QMatrix4x4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        s.lights[3].isOn = true;
        QTest::newRow("light numbers: truncated, unbounded angles, short and long lists")
            << QByteArray("<settings><light1 intensity=\"12.9\" vRotation=\"400\" "
                          "position=\"1,,2\" transformation=\"\"/>"
                          "<light2 intensity=\"1e30\" position=\"1,2,3,4,5\" "
                          "transformation=\"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\"/>"
                          "<light3 isOn=\"1\" intensity=\"-3\"/></settings>")
            << s;
    }
    {
        Settings s = nothing();
        PointCloud first;
        first.text = QStringLiteral("first");
        first.typeId = 7;
        first.color = QColor(0, 255, 0);
        first.points = {{2, 0, 0}, {0, 0, -1.5f}};
        PointCloud second;
        second.color = QColor(0, 0, 0);
        s.pointClouds = {first, second};
        QTest::newRow("point sets: document order, colours clamped, points only below points")
            << QByteArray("<settings><domPointClouds>"
                          "<domPointCloud text=\"first\" typeId=\"7\">"
                          "<color red=\"-5\" green=\"300\" blue=\"x\"/><point x=\"9\"/>"
                          "<points><point x=\"2\"/><point z=\"-1.5\"/></points></domPointCloud>"
                          "<domPointCloud typeId=\"two\"/></domPointClouds>"
                          "<domPointCloud text=\"outside the list\"/></settings>")
            << s;
    }
    {
        Settings s = nothing();
        PointCloud set;
        set.text = QStringLiteral("Br\u00fccke");
        set.color = QColor(0, 0, 0);
        s.pointClouds = {set};
        QTest::newRow("encoding declaration")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                          "<settings><domPointClouds><domPointCloud text=\"Br\xfc"
                          "cke\"/></domPointClouds></settings>")
            << s;
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xef\xbb\xbf<settings><domPointClouds><domPointCloud text=\"Br\xc3\xbc"
                          "cke\"/></domPointClouds></settings>")
            << s;
    }
}

// Compared as written, which names every field and was checked above.
void TestSettings::readingRules()
{
    QFETCH(QByteArray, text);
    QFETCH(Settings, expected);
    QString error;
    const std::optional<Settings> read = settingsFromXml(text, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(settingsToXml(*read).split('\n'), settingsToXml(expected).split('\n'));
}

void TestSettings::malformedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not XML") << QByteArray("lighting=1\n");
    QTest::newRow("unclosed element") << QByteArray("<settings>\n <misc lighting=\"1\">\n");
    QTest::newRow("mismatched end") << QByteArray("<settings></misc>");
    QTest::newRow("character XML cannot hold") << QByteArray("<settings a=\"&#1;\"/>");
    QTest::newRow("two roots") << QByteArray("<settings/><settings/>");
}

void TestSettings::malformedText()
{
    QFETCH(QByteArray, text);
    QString error;
    QVERIFY(!settingsFromXml(text, &error));
    QVERIFY2(error.startsWith(QLatin1String("line ")), qPrintable(error));
}

void TestSettings::readingFiles_data()
{
    QTest::addColumn<QString>("kind"); // what lies at the settings path
    QTest::addColumn<SettingsFileRead::Status>("status");
    QTest::newRow("nothing") << "nothing" << SettingsFileRead::Status::Absent;
    QTest::newRow("a folder") << "folder" << SettingsFileRead::Status::CannotOpen;
    QTest::newRow("not XML") << "malformed" << SettingsFileRead::Status::Malformed;
    QTest::newRow("settings") << "settings" << SettingsFileRead::Status::Read;
}

void TestSettings::readingFiles()
{
    QFETCH(QString, kind);
    QFETCH(SettingsFileRead::Status, status);
    QTemporaryDir dir;
    const QString fileName = settingsFileName(dir.filePath(QStringLiteral("bust")));
    QCOMPARE(fileName, dir.filePath(QStringLiteral("bust.xml")));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(fileName));
    else if (kind == QLatin1String("malformed"))
        QVERIFY(writeFile(fileName, "<settings>"));
    else if (kind == QLatin1String("settings"))
        QVERIFY(writeFile(fileName, settingsToXml(sample())));

    const SettingsFileRead read = readSettingsFile(fileName);
    QCOMPARE(read.status, status);
    QCOMPARE(read.problem.isEmpty(), status == SettingsFileRead::Status::Absent ||
                                         status == SettingsFileRead::Status::Read);
    if (status == SettingsFileRead::Status::Read)
        QCOMPARE(read.settings.pointClouds.size(), sample().pointClouds.size());
}

void TestSettings::unusualFiles_data()
{
    QTest::addColumn<QString>("kind"); // "text", or what else lies at the settings path
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<SettingsFileRead::Status>("status");
    QTest::addColumn<QString>("problem"); // a part of it
    QTest::addColumn<int>("sets");        // read

    const auto cannotOpen = SettingsFileRead::Status::CannotOpen;
    const auto malformed = SettingsFileRead::Status::Malformed;
    const auto read = SettingsFileRead::Status::Read;
    // Opening a pipe would wait for a writer; reading a device or a huge file would not end
    // before the memory does.
    QTest::newRow("named pipe") << "pipe" << QByteArray() << cannotOpen << "not a regular file"
                                << 0;
    QTest::newRow("link to /dev/zero")
        << "zero" << QByteArray() << cannotOpen << "not a regular file" << 0;
    QTest::newRow("larger than any settings file")
        << "huge" << QByteArray() << cannotOpen << "larger than 64 MB" << 0;
    // Read in binary: text mode drops the bytes 0x0D that UTF-16 is full of.
    const QString lines = QString::fromUtf8(settingsToXml(sample())).replace('\n', "\r\n");
    QByteArray utf16("\xff\xfe");
    utf16 += QByteArray(reinterpret_cast<const char *>(lines.utf16()), lines.size() * 2);
    QTest::newRow("UTF-16 with Windows line ends")
        << "text" << utf16 << read << "" << int(sample().pointClouds.size());
    // Each nested set was read once more for every set around it (1000 took 10 s); only the
    // outermost is where the format puts sets.
    QTest::newRow("point sets nested in points")
        << "text" << nestedPointClouds(100) << read << "" << 1;
    QTest::newRow("nesting far deeper than the format")
        << "text" << deepNesting(100000) << malformed << "nested deeper than 256 levels" << 0;
    // A few kilobytes that would expand to 8 million characters.
    QTest::newRow("entity expanding to megabytes")
        << "text" << entityExpansion(4096, 2000) << malformed << "amplification" << 0;
}

// Files that once hung the program or took gigabytes: each gives the settings or says why not.
void TestSettings::unusualFiles()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, text);
    QFETCH(SettingsFileRead::Status, status);
    QFETCH(QString, problem);
    QFETCH(int, sets);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("bust.xml"));
    if (kind == QLatin1String("pipe")) {
        QVERIFY(mkfifo(QFile::encodeName(fileName).constData(), 0600) == 0);
    } else if (kind == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), fileName));
    } else if (kind == QLatin1String("huge")) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(maxSettingsFileSize + 1)); // sparse: no disk space taken
    } else {
        QVERIFY(writeFile(fileName, text));
    }

    const SettingsFileRead read = readSettingsFile(fileName);
    QCOMPARE(read.status, status);
    QVERIFY2(read.problem.contains(problem, Qt::CaseInsensitive), qPrintable(read.problem));
    QCOMPARE(read.settings.pointClouds.size(), sets);
    if (QTest::currentDataTag() == QLatin1String("UTF-16 with Windows line ends"))
        QCOMPARE(settingsToXml(read.settings),
                 settingsToXml(*settingsFromXml(settingsToXml(sample()))));
}

void TestSettings::writingReplacesTheFile()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("bust.xml"));
    QVERIFY(writeFile(fileName, QByteArray(10000, 'x')));
    const QByteArray text = settingsToXml(sample());
    QCOMPARE(writeSettingsFile(fileName, text), QString());
    QCOMPARE(readFile(fileName), text);
    // Nothing else is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("bust.xml")});
}

void TestSettings::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("read-only file") << "read-only file";
    QTest::newRow("read-only folder") << "read-only folder";
    // These fail for root as well, who may write whatever the permission bits say.
    QTest::newRow("disk full while writing") << "size limit";
    QTest::newRow("settings path is a folder") << "folder";
    QTest::newRow("folder path is a file") << "file";
}

// The old settings stay whole, byte for byte, and nothing is left beside them.
void TestSettings::failedWriteKeepsOldFile()
{
    QFETCH(QString, obstacle);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("finds"));
    QVERIFY(QDir().mkdir(folder));
    QString fileName = folder + QStringLiteral("/bust.xml");
    QString kept = fileName; // the file that must stay as it is
    const QByteArray old = "<settings><misc lighting=\"1\"/></settings>\n";
    QVERIFY(writeFile(fileName, old));

    QString error;
    if (obstacle == QLatin1String("read-only file")) {
        QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner | QFile::ReadGroup));
        if (QFileInfo(fileName).isWritable())
            QSKIP("this user writes read-only files (root); the size limit row fails for root");
        error = writeSettingsFile(fileName, settingsToXml(sample()));
    } else if (obstacle == QLatin1String("read-only folder")) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const bool writable = QFileInfo(folder).isWritable();
        if (!writable)
            error = writeSettingsFile(fileName, settingsToXml(sample()));
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (writable)
            QSKIP("this user writes into read-only folders (root); the size limit row fails for "
                  "root");
    } else if (obstacle == QLatin1String("size limit")) {
        const QByteArray text = settingsToXml(sample());
        QVERIFY(text.size() > 2 * old.size());
        const FileSizeLimit limit(rlim_t(old.size()) + 10);
        error = writeSettingsFile(fileName, text);
    } else if (obstacle == QLatin1String("folder")) {
        QVERIFY(QFile::remove(fileName));
        QVERIFY(QDir().mkdir(fileName));
        kept = fileName + QStringLiteral("/notes.txt");
        QVERIFY(writeFile(kept, old));
        error = writeSettingsFile(fileName, settingsToXml(sample()));
    } else {
        kept = folder + QStringLiteral("/bust.ply");
        QVERIFY(writeFile(kept, old));
        fileName = kept + QStringLiteral("/bust.xml");
        error = writeSettingsFile(fileName, settingsToXml(sample()));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(kept), old);
    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
             obstacle == QLatin1String("file") ? 2 : 1);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
