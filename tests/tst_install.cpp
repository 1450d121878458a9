// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cstdio>

namespace {

// A MIME package as another program on the user's machine might install it: its own type for
// every STL file, its own magic for PLY.
const QByteArray otherViewersTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/sla\">\n"
    "    <comment>Stereolithography file</comment>\n"
    "    <glob pattern=\"*.stl\"/>\n"
    "  </mime-type>\n"
    "  <mime-type type=\"model/x-ply\">\n"
    "    <comment>Polygon file</comment>\n"
    "    <glob pattern=\"*.ply\"/>\n"
    "    <magic><match type=\"string\" value=\"ply\" offset=\"0\"/></magic>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

// Run as `TST_INSTALL_MIME_QUERY=1 tst_install file:PATH name:TYPE ...`, the test prints one line
// per argument: the type of the file, or the type the name resolves to (empty when unknown), as
// Qt finds them in the database of XDG_DATA_DIRS. A database is read once per process.
int answerMimeQueries(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QMimeDatabase database;
    for (const QString &argument : QCoreApplication::arguments().mid(1)) {
        const QString value = argument.section(QLatin1Char(':'), 1);
        const QMimeType type = argument.startsWith(QLatin1String("file:"))
                                   ? database.mimeTypeForFile(value)
                                   : database.mimeTypeForName(value);
        std::printf("%s\n", qPrintable(type.isValid() ? type.name() : QString()));
    }
    return 0;
}

} // namespace

// Installs the program into a temporary prefix, as a user or a package does, and checks what a
// desktop and a software centre find there: the program, its menu entry, AppStream entry, icons,
// file types and licence. File types are looked up in databases of the test's own, built from the
// freedesktop.org package and ours (and, for some checks, another program's), so that nothing else
// installed on the machine counts.
class TestInstall : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void installedProgramRuns();
    void iconSizes_data();
    void iconSizes();
    void desktopEntryValidates();
    void desktopEntryOpensMeshes();
    void metainfoValidates();
    void metainfoAgreesWithThePackage();
    void copyrightNamesTheLicence();
    void fileTypes_data();
    void fileTypes();
    void desktopEntryOffersEveryMeshType_data();
    void desktopEntryOffersEveryMeshType();

private:
    struct Run
    {
        int status;
        QString output;
    };
    static Run run(const QString &program, const QStringList &arguments);
    QString installed(const QString &path) const { return prefix.filePath(path); }
    static QString desktopEntryPath()
    {
        return QStringLiteral("share/applications/" ORVANEX_APP_ID ".desktop");
    }
    static QString metainfoPath()
    {
        return QStringLiteral("share/metainfo/" ORVANEX_APP_ID ".metainfo.xml");
    }
    // A database in `name` below `databases` built from these packages; its data folder.
    QString mimeDatabase(const QString &name, const QList<QByteArray> &packages);
    // Answers of answerMimeQueries() in the database of `dataFolder`, one per query.
    QStringList mimeQueries(const QString &dataFolder, const QStringList &queries);
    QString writeSample(const QString &name, const QByteArray &content);
    QStringList entryTypes() const
    {
        return desktopEntry.value(QStringLiteral("MimeType")).split(';', Qt::SkipEmptyParts);
    }

    QTemporaryDir prefix;
    QTemporaryDir files;
    QTemporaryDir databases;
    QString freedesktopAndOurs; // data folder of the database of those two packages
    QString withAnotherViewer;  // and another program's
    QHash<QString, QString> desktopEntry;
};

QString TestInstall::mimeDatabase(const QString &name, const QList<QByteArray> &packages)
{
    const QString data = databases.filePath(name);
    const QString mime = data + QStringLiteral("/mime");
    QDir().mkpath(mime + QStringLiteral("/packages"));
    for (int i = 0; i < packages.size(); ++i) {
        QFile package(mime + QStringLiteral("/packages/%1.xml").arg(i));
        if (!package.open(QIODevice::WriteOnly) || package.write(packages[i]) != packages[i].size())
            qFatal("cannot write a MIME package");
    }
    QProcess update;
    update.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), data); // else it warns about the path
    update.setProcessEnvironment(environment);
    update.start(QStringLiteral("update-mime-database"), {mime});
    if (!update.waitForFinished(60000) || update.exitCode() != 0 || !update.readAll().isEmpty())
        qFatal("update-mime-database failed on %s", qPrintable(mime));
    return data;
}

QStringList TestInstall::mimeQueries(const QString &dataFolder, const QStringList &queries)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TST_INSTALL_MIME_QUERY"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataFolder);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), files.filePath(QStringLiteral("home")));
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), queries);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("(the query failed)")};
    QStringList answers = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    answers.removeLast(); // after the last line end
    return answers;
}

QString TestInstall::writeSample(const QString &name, const QByteArray &content)
{
    QFile file(files.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write a sample file");
    return file.fileName();
}

TestInstall::Run TestInstall::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {-1, program + QStringLiteral(" did not run: ") + process.errorString()};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput())};
}

void TestInstall::initTestCase()
{
    QVERIFY(prefix.isValid() && files.isValid());
    const Run install = run(QStringLiteral(CMAKE_COMMAND),
                            {QStringLiteral("--install"), QStringLiteral(ORVANEX_BUILD_DIR),
                             QStringLiteral("--prefix"), prefix.path()});
    QVERIFY2(install.status == 0, qPrintable(install.output));

    QFile freedesktop(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"));
    QVERIFY2(freedesktop.open(QIODevice::ReadOnly), "the freedesktop.org MIME package "
                                                    "(shared-mime-info) is not installed");
    const QByteArray common = freedesktop.readAll();
    QFile ours(installed("share/mime/packages/orvanex.xml"));
    QVERIFY(ours.open(QIODevice::ReadOnly));
    const QByteArray installedTypes = ours.readAll();
    freedesktopAndOurs = mimeDatabase(QStringLiteral("ours"), {common, installedTypes});
    withAnotherViewer =
        mimeDatabase(QStringLiteral("other"), {common, installedTypes, otherViewersTypes});

    QFile entry(installed(desktopEntryPath()));
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QByteArray &line : entry.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            desktopEntry.insert(QString::fromUtf8(line.left(equals)),
                                QString::fromUtf8(line.mid(equals + 1)));
    }
}

void TestInstall::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &path : {QStringLiteral("bin/orvanex"), desktopEntryPath(), metainfoPath(),
                                QStringLiteral("share/mime/packages/orvanex.xml"),
                                QStringLiteral("share/icons/hicolor/scalable/apps/orvanex.svg"),
                                QStringLiteral("share/man/man1/orvanex.1.gz"),
                                QStringLiteral("share/doc/orvanex/README.md"),
                                QStringLiteral("share/doc/orvanex/copyright"),
                                QStringLiteral("share/doc/orvanex/changelog.gz")})
        QTest::newRow(qPrintable(path)) << path;
}

void TestInstall::installedFiles()
{
    QFETCH(QString, path);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile() && file.size() > 0, qPrintable(file.filePath()));
}

// The installed program runs, and tells the version that the package carries and its licence.
void TestInstall::installedProgramRuns()
{
    const Run version = run(installed("bin/orvanex"), {QStringLiteral("--version")});
    QCOMPARE(version.status, 0);
    const QStringList lines = version.output.split('\n');
    QCOMPARE(lines.first(), QStringLiteral("orvanex " ORVANEX_VERSION));
    QVERIFY2(lines.filter(QStringLiteral("License GPL-3.0-or-later")).size() == 1,
             qPrintable(version.output));
}

void TestInstall::iconSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("%1x%1").arg(size))) << size;
}

void TestInstall::iconSizes()
{
    QFETCH(int, size);
    const QImage icon(
        installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/orvanex.png").arg(size)));
    QCOMPARE(icon.size(), QSize(size, size));
    // Drawn on a transparent ground, filled in the middle.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) > 200);
}

void TestInstall::desktopEntryValidates()
{
    const Run validate =
        run(QStringLiteral("desktop-file-validate"), {installed(desktopEntryPath())});
    QVERIFY2(validate.status == 0 && validate.output.isEmpty(), qPrintable(validate.output));
}

// The entry starts the installed program on a file and offers it for every type it lists, which
// the database must know.
void TestInstall::desktopEntryOpensMeshes()
{
    QCOMPARE(desktopEntry.value(QStringLiteral("Exec")), QStringLiteral("orvanex %f"));
    QCOMPARE(desktopEntry.value(QStringLiteral("Terminal")), QStringLiteral("false"));
    QVERIFY(QFileInfo(installed("bin/orvanex")).isExecutable());
    const QString icon = desktopEntry.value(QStringLiteral("Icon"));
    QVERIFY(QFileInfo::exists(installed("share/icons/hicolor/scalable/apps/" + icon + ".svg")));

    // Every type it lists is one the databases in use know, in ours or in another program's.
    const QStringList types = entryTypes();
    for (const char *type :
         {"model/x-ply", "model/stl", "model/obj", "model/gltf+json", "model/gltf-binary"})
        QVERIFY2(types.contains(QLatin1String(type)), type);
    QStringList queries;
    for (const QString &type : types)
        queries << QStringLiteral("name:") + type;
    const QStringList ours = mimeQueries(freedesktopAndOurs, queries);
    const QStringList other = mimeQueries(withAnotherViewer, queries);
    QCOMPARE(ours.size(), types.size());
    QCOMPARE(other.size(), types.size());
    for (qsizetype i = 0; i < types.size(); ++i)
        QVERIFY2(!ours[i].isEmpty() || !other[i].isEmpty(), qPrintable(types[i]));
}

// Pedantic, and with its desktop entry and icon; the screenshot's web address is not fetched.
void TestInstall::metainfoValidates()
{
    const Run validate = run(QStringLiteral("appstreamcli"),
                             {QStringLiteral("validate-tree"), QStringLiteral("--pedantic"),
                              QStringLiteral("--no-net"), prefix.path()});
    QVERIFY2(validate.status == 0, qPrintable(validate.output));
    for (const QString &line : validate.output.split('\n', Qt::SkipEmptyParts))
        QVERIFY2(line.startsWith(QStringLiteral("✔")), qPrintable(validate.output));
}

// The software centre's entry names the desktop entry, the file types it opens, the version the
// package carries and the screenshot kept in the repository.
void TestInstall::metainfoAgreesWithThePackage()
{
    QFile file(installed(metainfoPath()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString id;
    QString launchable;
    QStringList releases;
    QStringList types;
    QString screenshot;
    QSize screenshotSize;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("id"))
            id = xml.readElementText();
        else if (xml.name() == QLatin1String("launchable"))
            launchable = xml.readElementText();
        else if (xml.name() == QLatin1String("mediatype"))
            types << xml.readElementText();
        else if (xml.name() == QLatin1String("release"))
            releases << xml.attributes().value(QLatin1String("version")).toString();
        else if (xml.name() == QLatin1String("image")) {
            screenshotSize = QSize(xml.attributes().value(QLatin1String("width")).toInt(),
                                   xml.attributes().value(QLatin1String("height")).toInt());
            screenshot = xml.readElementText();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(id, QStringLiteral(ORVANEX_APP_ID));
    QCOMPARE(launchable, QFileInfo(desktopEntryPath()).fileName());
    QCOMPARE(types, entryTypes());
    // Newest first.
    QVERIFY(!releases.isEmpty());
    QCOMPARE(releases.first(), QStringLiteral(ORVANEX_VERSION));
    // The screenshot is published from the repository's copy, as large as the entry says.
    const QString published = QFileInfo(QUrl(screenshot).path()).fileName();
    QCOMPARE(QImage(QStringLiteral("resources/desktop/screenshots/") + published).size(),
             screenshotSize);
}

// Debian's machine-readable form, pointing to the system's copy of the licence.
void TestInstall::copyrightNamesTheLicence()
{
    QFile file(installed("share/doc/orvanex/copyright"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.startsWith(QStringLiteral(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
    QVERIFY(text.contains(QStringLiteral("\nLicense: GPL-3+\n")));
    QVERIFY(text.contains(QStringLiteral("/usr/share/common-licenses/GPL-3")));
}

void TestInstall::fileTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");
    const auto row = [](const char *tag, const char *name, const QByteArray &content,
                        const char *type) {
        QTest::newRow(tag) << QString::fromLatin1(name) << content << QString::fromLatin1(type);
    };
    const QByteArray asciiPly = "ply\nformat ascii 1.0\nelement vertex 0\nend_header\n";
    row("ply", "scan.ply", asciiPly, "model/x-ply");
    row("PLY, upper case", "SCAN.PLY", asciiPly, "model/x-ply");
    row("ply without suffix", "scan", "ply\nformat binary_little_endian 1.0\n", "model/x-ply");
    row("ply with Windows line ends", "scan-crlf", "ply\r\nformat ascii 1.0\r\n", "model/x-ply");
    row("text that starts with ply", "notes", "plywood, 4 mm\n", "text/plain");
    row("binary stl", "part.stl", QByteArray(84, '\0'), "model/stl");
    row("ascii stl", "PART.STL", "solid part\nendsolid part\n", "model/stl");
    // An OBJ file need not name a material library, which would tell it by its content.
    row("obj", "scan.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "model/obj");
    row("obj with materials", "Scan.OBJ", "# scan\nmtllib scan.mtl\nv 0 0 0\n", "model/obj");
    row("gltf", "scan.gltf", "{\"asset\": {\"version\": \"2.0\"}}\n", "model/gltf+json");
    row("glb", "scan.glb", QByteArray("glTF\x02\0\0\0", 8), "model/gltf-binary");
    row("glb without suffix", "scan-glb", QByteArray("glTF\x02\0\0\0", 8), "model/gltf-binary");
}

void TestInstall::fileTypes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    const QString file = writeSample(name, content);
    QCOMPARE(mimeQueries(freedesktopAndOurs, {QStringLiteral("file:") + file}), QStringList{type});
}

void TestInstall::desktopEntryOffersEveryMeshType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    const QByteArray binaryStl =
        QByteArray(80, ' ') + QByteArray("\1\0\0\0", 4) + QByteArray(50, '\0');
    QTest::newRow("binary STL") << "part.stl" << binaryStl;
    QTest::newRow("ASCII STL") << "part2.stl" << QByteArray("solid part\nendsolid part\n");
    QTest::newRow("ASCII PLY") << "scan.ply"
                               << QByteArray("ply\nformat ascii 1.0\nelement vertex 0\n"
                                             "end_header\n");
    QTest::newRow("binary PLY without suffix")
        << "scan" << QByteArray("ply\nformat binary_little_endian 1.0\n");
}

// Whatever type the databases give a mesh file, the file manager offers the program for it.
void TestInstall::desktopEntryOffersEveryMeshType()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString query = QStringLiteral("file:") + writeSample(name, content);
    for (const QString &database : {freedesktopAndOurs, withAnotherViewer}) {
        const QStringList type = mimeQueries(database, {query});
        QCOMPARE(type.size(), 1);
        QVERIFY2(entryTypes().contains(type.first()), qPrintable(type.first()));
    }
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("TST_INSTALL_MIME_QUERY"))
        return answerMimeQueries(argc, argv);
    QCoreApplication app(argc, argv);
    TestInstall test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_install.moc"
