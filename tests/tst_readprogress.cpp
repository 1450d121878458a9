// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/meshfile.h"
#include "generators/heightfield.h"
#include "generators/meshwriter.h"
#include "mesh/readprogress.h"

#include <QTemporaryDir>
#include <QtTest>

// The readers count what they read into a ReadProgress and stop when it is cancelled.
class TestReadProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readCountsTheWholeFile_data() { formats_data(); }
    void readCountsTheWholeFile();
    void cancelledReadFails_data() { formats_data(); }
    void cancelledReadFails();

private:
    void formats_data();

    QTemporaryDir dir;
    MeshGeometry field;
};

void TestReadProgress::initTestCase()
{
    QVERIFY(dir.isValid());
    // Several read buffers long in every format.
    field = makeHeightField(200000);
}

void TestReadProgress::formats_data()
{
    QTest::addColumn<MeshFileFormat>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("binary PLY") << MeshFileFormat::PlyBinaryLittleEndian << "field-le.ply";
    QTest::newRow("ASCII PLY") << MeshFileFormat::PlyAscii << "field-ascii.ply";
    QTest::newRow("binary STL") << MeshFileFormat::StlBinary << "field.stl";
    QTest::newRow("OBJ, read in parts") << MeshFileFormat::Obj << "field.obj";
}

void TestReadProgress::readCountsTheWholeFile()
{
    QFETCH(MeshFileFormat, format);
    QFETCH(QString, name);
    const QString file = dir.filePath(name);
    QCOMPARE(writeMeshFile(field, file, format), QString());

    ReadProgress progress;
    QCOMPARE(progress.fraction(), -1.0);
    const MeshReadResult result = readMeshFile(file, &progress);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.geometry.indices.size(), field.indices.size());
    QCOMPARE(progress.fraction(), 1.0);
}

void TestReadProgress::cancelledReadFails()
{
    QFETCH(MeshFileFormat, format);
    QFETCH(QString, name);
    const QString file = dir.filePath(name);
    QCOMPARE(writeMeshFile(field, file, format), QString());

    ReadProgress progress;
    progress.cancel();
    const MeshReadResult result = readMeshFile(file, &progress);
    QCOMPARE(result.error, QStringLiteral("Reading was cancelled"));
    QVERIFY(result.geometry.vertices.isEmpty());
}

QTEST_GUILESS_MAIN(TestReadProgress)
#include "tst_readprogress.moc"
