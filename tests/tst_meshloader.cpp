// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/meshloader.h"
#include "stalledreader.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray tetrahedron = "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\n"
                               "property float y\nproperty float z\nelement face 4\n"
                               "property list uchar int vertex_indices\nend_header\n"
                               "0 0 0\n30 0 0\n0 20 0\n0 0 10\n"
                               "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n";

// A loader whose reads stall until they are cancelled, with its signals watched.
struct StalledLoader
{
    std::atomic<bool> stopped = false;
    MeshLoader loader;
    QSignalSpy finished{&loader, &MeshLoader::finished};
    QSignalSpy cancelled{&loader, &MeshLoader::cancelled};

    StalledLoader() { loader.setReader(StalledReader{&stopped}); }
};

} // namespace

class TestMeshLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsOnAWorker_data();
    void readsOnAWorker();
    void cancelAbandonsTheRead();
    void startAbandonsTheRunningRead();
    void destructionEndsRunningReads();

private:
    QString write(const QString &name, const QByteArray &contents);

    QTemporaryDir dir;
};

QString TestMeshLoader::write(const QString &name, const QByteArray &contents)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write a fixture");
    return file.fileName();
}

void TestMeshLoader::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestMeshLoader::readsOnAWorker_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("mesh") << tetrahedron << 4 << QString() << QStringList();
    QTest::newRow("mesh with a warning")
        << QByteArray(tetrahedron).replace("3 1 2 3\n", "3 1 2 9\n") << 3 << QString()
        << QStringList{QStringLiteral("Faces skipped (fewer than three corners, or a corner "
                                      "outside the 4 vertices): 1")};
    QTest::newRow("not a mesh") << QByteArray("plx\n") << 0
                                << readMeshFile(write(QStringLiteral("probe.ply"), "plx\n")).error
                                << QStringList();
}

// The reader's result comes back with everything a loaded mesh derives from its geometry.
void TestMeshLoader::readsOnAWorker()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, triangles);
    QFETCH(QString, error);
    QFETCH(QStringList, warnings);
    QVERIFY(!error.isNull() || triangles > 0);

    const QString file = write(QStringLiteral("scan.ply"), contents);
    MeshLoader loader;
    QSignalSpy finished(&loader, &MeshLoader::finished);
    loader.start(file);
    QVERIFY(loader.isLoading());
    QVERIFY(finished.wait());
    QCOMPARE(finished.count(), 1);
    QVERIFY(!loader.isLoading());
    QCOMPARE(loader.threadCount(), 0);

    LoadedMesh loaded = loader.takeResult();
    QCOMPARE(loaded.fileName, file);
    QCOMPARE(loaded.error, error);
    QCOMPARE(loaded.warnings, warnings);
    QCOMPARE(loaded.mesh.triangleCount(), triangles);
    QCOMPARE(loaded.mesh.normals.size(), loaded.mesh.vertices.size());
    QCOMPARE(loaded.mesh.enhancementFactors.size(), loaded.mesh.vertices.size());
    if (triangles == 4)
        QCOMPARE(loaded.mesh.center, QVector3D(7.5f, 5, 2.5f));
    QVERIFY(loader.takeResult().mesh.vertices.isEmpty());
}

void TestMeshLoader::cancelAbandonsTheRead()
{
    StalledLoader stalled;
    MeshLoader &loader = stalled.loader;
    loader.start(QStringLiteral("large.ply"));
    QTRY_COMPARE(loader.fraction(), 0.4);

    loader.cancel();
    loader.cancel();
    QCOMPARE(stalled.cancelled.count(), 1);
    QVERIFY(!loader.isLoading());
    QCOMPARE(loader.fraction(), -1.0);
    QTRY_COMPARE(loader.threadCount(), 0);
    QVERIFY(stalled.stopped);
    QCoreApplication::processEvents();
    QCOMPARE(stalled.finished.count(), 0);
}

void TestMeshLoader::startAbandonsTheRunningRead()
{
    StalledLoader stalled;
    MeshLoader &loader = stalled.loader;
    loader.start(QStringLiteral("large.ply"));

    loader.setReader(readMeshFile);
    const QString file = write(QStringLiteral("small.ply"), tetrahedron);
    loader.start(file);
    QCOMPARE(stalled.cancelled.count(), 1);
    QVERIFY(stalled.finished.wait());
    QTRY_COMPARE(loader.threadCount(), 0);
    QVERIFY(stalled.stopped);
    QCOMPARE(stalled.finished.count(), 1);
    const LoadedMesh loaded = loader.takeResult();
    QCOMPARE(loaded.fileName, file);
    QCOMPARE(loaded.mesh.triangleCount(), 4);
}

// Closing the program in the middle of a read stops the read and waits for its thread.
void TestMeshLoader::destructionEndsRunningReads()
{
    std::atomic<bool> stopped = false;
    {
        MeshLoader loader;
        loader.setReader(StalledReader{&stopped});
        loader.start(QStringLiteral("large.ply"));
        QTRY_COMPARE(loader.fraction(), 0.4);
    }
    QVERIFY(stopped);
}

QTEST_GUILESS_MAIN(TestMeshLoader)
#include "tst_meshloader.moc"
