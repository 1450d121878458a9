#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// Installs the program into a temporary prefix, as a user or a package does, and checks what a
// desktop and a software centre find there: the program, its menu entry, AppStream entry, icons,
// file types and licence.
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

    QTemporaryDir prefix;
    QTemporaryDir files;
    QHash<QString, QString> desktopEntry;
};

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

    // The file types as a desktop sees them: the system's database with the installed package.
    const QByteArray system = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", installed("share").toLocal8Bit() + ':' +
                                 (system.isEmpty() ? "/usr/local/share:/usr/share" : system));
    qputenv("XDG_DATA_HOME", files.path().toLocal8Bit());
    const Run update = run(QStringLiteral("update-mime-database"), {installed("share/mime")});
    QVERIFY2(update.status == 0 && update.output.isEmpty(), qPrintable(update.output));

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

    const QStringList types =
        desktopEntry.value(QStringLiteral("MimeType")).split(';', Qt::SkipEmptyParts);
    QCOMPARE(types, (QStringList{QStringLiteral("model/x-ply"), QStringLiteral("model/stl"),
                                 QStringLiteral("model/obj"), QStringLiteral("model/gltf+json"),
                                 QStringLiteral("model/gltf-binary")}));
    for (const QString &type : types)
        QVERIFY2(QMimeDatabase().mimeTypeForName(type).isValid(), qPrintable(type));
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
    QCOMPARE(types, desktopEntry.value(QStringLiteral("MimeType")).split(';', Qt::SkipEmptyParts));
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
    QFile file(files.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    QCOMPARE(QMimeDatabase().mimeTypeForFile(file.fileName()).name(), type);
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
