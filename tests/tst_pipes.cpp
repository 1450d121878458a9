// SPDX-License-Identifier: GPL-3.0-or-later
// Mesh files that do not tell their size (named pipes, process substitution, /dev/stdin) read as
// the same file on disk does: same geometry, same warnings, same errors.
#include "files/meshfile.h"
#include "fixturefile.h"
#include "generators/heightfield.h"
#include "generators/meshwriter.h"
#include "mesh/readprogress.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

QByteArray meshFileBytes(const MeshGeometry &geometry, MeshFileFormat format)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mesh"));
    if (!writeMeshFile(geometry, path, format).isEmpty())
        qFatal("cannot write the fixture");
    return fileContents(path);
}

QByteArray asciiStl(const MeshGeometry &geometry)
{
    QByteArray text = "solid field\n";
    for (qsizetype t = 0; t < geometry.indices.size(); t += 3) {
        text += "facet normal 0 0 1\nouter loop\n";
        for (qsizetype k = t; k < t + 3; ++k) {
            const QVector3D &v = geometry.vertices[geometry.indices[k]];
            text += "vertex " + QByteArray::number(v.x(), 'g', 9) + ' ' +
                    QByteArray::number(v.y(), 'g', 9) + ' ' + QByteArray::number(v.z(), 'g', 9) +
                    '\n';
        }
        text += "endloop\nendfacet\n";
    }
    return text + "endsolid field\n";
}

// Bit for bit, so that nan equals nan.
template <typename T> bool sameBytes(const QList<T> &a, const QList<T> &b)
{
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.constData(), b.constData(),
                                                               size_t(a.size()) * sizeof(T)) == 0);
}

// Feeds `bytes` into a named pipe from a thread of its own, as a shell's `cat file |` would.
class PipeWriter
{
public:
    PipeWriter(const QString &path, const QByteArray &bytes)
        : thread([path, bytes] { write(path, bytes); })
    {}
    ~PipeWriter() { thread.join(); }

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        // Blocks until the reader opens its end.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        if (fd < 0)
            return;
        // A reader that stops early closes its end: the write then fails with EPIPE.
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t written =
                ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (written <= 0)
                break;
            done += written;
        }
        ::close(fd);
    }

    std::thread thread;
};

} // namespace

class TestPipes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readLikeTheFile_data();
    void readLikeTheFile();
    void progressHasNoFraction();
    void cancelledReadFails();

private:
    QString fifo(const QString &name);

    QTemporaryDir dir;
};

void TestPipes::initTestCase()
{
    QVERIFY(dir.isValid());
    std::signal(SIGPIPE, SIG_IGN);
}

QString TestPipes::fifo(const QString &name)
{
    const QString path = dir.filePath(QStringLiteral("pipe-") + name);
    QFile::remove(path);
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        qFatal("mkfifo failed");
    return path;
}

void TestPipes::readLikeTheFile_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("bytes");

    // Several read buffers long; the ASCII vertices are large enough for the reader's second
    // thread on a file that can be opened twice.
    const MeshGeometry large = makeHeightField(400000);
    const MeshGeometry small = makeHeightField(12000);
    QTest::newRow("PLY, ASCII") << "ply" << meshFileBytes(large, MeshFileFormat::PlyAscii);
    QTest::newRow("PLY, binary") << "ply"
                                 << meshFileBytes(large, MeshFileFormat::PlyBinaryLittleEndian);
    const QByteArray bigEndian = meshFileBytes(small, MeshFileFormat::PlyBinaryBigEndian);
    QTest::newRow("PLY, binary big-endian") << "ply" << bigEndian;
    QTest::newRow("STL, binary") << "stl" << meshFileBytes(large, MeshFileFormat::StlBinary);
    QTest::newRow("STL, ASCII") << "stl" << asciiStl(small);

    // Faults: the same messages, with the records and counts that only the end of the file tells.
    const QByteArray ascii = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                             "property float y\nproperty float z\n";
    const QByteArray binary = QByteArray(ascii).replace("ascii", "binary_little_endian");
    const QByteArray nineFloats(36, '\0');
    QTest::newRow("PLY, vertices end early") << "ply" << bigEndian.chopped(1000);
    QTest::newRow("PLY, list count beyond the file")
        << "ply"
        << ascii + "element face 1\nproperty list uint int vertex_indices\nend_header\n"
                   "0 0 0\n1 1 1\n2 2 2\n1000 0 1 2\n";
    QTest::newRow("PLY, binary list count beyond the file")
        << "ply"
        << binary + "element face 1\nproperty list uint int vertex_indices\nend_header\n" +
               nineFloats + QByteArray::fromHex("ffffff0f00000000");
    QTest::newRow("PLY, skipped element ends early")
        << "ply"
        << binary + "element edge 1000000000\nproperty int a\nproperty int b\nend_header\n" +
               nineFloats + QByteArray(100, '\1');
    QTest::newRow("PLY, header claims a billion vertices")
        << "ply"
        << QByteArray(binary).replace("vertex 3", "vertex 1000000000") + "end_header\n" +
               nineFloats;
    QTest::newRow("PLY, non-finite vertex")
        << "ply"
        << ascii + "element face 2\nproperty list uchar int vertex_indices\nend_header\n"
                   "0 0 0\n1 0 nan\n0 1 0\n3 0 1 2\n3 0 2 2\n";
    QTest::newRow("PLY, empty") << "ply" << QByteArray();
    const QByteArray stl = meshFileBytes(small, MeshFileFormat::StlBinary);
    QTest::newRow("STL, count beyond the data") << "stl" << stl.chopped(1025);
    QTest::newRow("STL, count without data") << "stl" << stl.left(90);
    QTest::newRow("STL, too short") << "stl" << stl.left(83);
    QByteArray paddedSolid = stl;
    paddedSolid.replace(0, 80, QByteArray("solid field").leftJustified(80, ' '));
    QTest::newRow("STL, 'solid' header and a count beyond the data")
        << "stl" << paddedSolid.chopped(1025);
    QTest::newRow("STL, 'solid' header, whole")
        << "stl" << paddedSolid.replace(80, 4, QByteArray::fromHex("e0dd0000").append('\1'));
    QTest::newRow("STL, text that fails")
        << "stl" << QByteArray(asciiStl(small)).replace("vertex", "vortex");
    QTest::newRow("STL, text without 'endsolid'") << "stl" << asciiStl(small).chopped(500);

    const QByteArray obj = meshFileBytes(large, MeshFileFormat::Obj);
    QTest::newRow("OBJ") << "obj" << obj;
    QTest::newRow("OBJ, textured, library not beside it")
        << "obj" << meshFileBytes(makeTexturedHeightField(12000, 16), MeshFileFormat::Obj);
    QTest::newRow("OBJ, bad number in the last line") << "obj" << obj + "v 1 2 3x";
    QTest::newRow("OBJ, face beyond the vertices, continued")
        << "obj" << obj + "f 1 2 \\\n-1 9999999\n";
    QTest::newRow("OBJ, UTF-16") << "obj" << QByteArray::fromHex("feff0076");

    // A file on disk is read a part at a time, its index accessor in more than one piece; a pipe
    // whole.
    const QByteArray glb = meshFileBytes(makeTexturedHeightField(400000, 16), MeshFileFormat::Glb);
    QTest::newRow("GLB, textured") << "glb" << glb;
    QTest::newRow("GLB, cut in its binary chunk") << "glb" << glb.chopped(1000);
}

void TestPipes::readLikeTheFile()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, bytes);
    const MeshReadResult expected =
        readMeshFile(writeFixtureFile(dir.filePath(QStringLiteral("file.") + suffix), bytes));

    const QString pipe = fifo(QStringLiteral("mesh.") + suffix);
    MeshReadResult read;
    {
        PipeWriter writer(pipe, bytes);
        read = readMeshFile(pipe);
    }
    QCOMPARE(read.error, expected.error);
    QCOMPARE(read.warnings, expected.warnings);
    if (!expected.ok())
        return;
    QCOMPARE(read.geometry.vertices.size(), expected.geometry.vertices.size());
    QVERIFY(sameBytes(read.geometry.vertices, expected.geometry.vertices));
    QVERIFY(sameBytes(read.geometry.colors, expected.geometry.colors));
    QVERIFY(sameBytes(read.geometry.texCoords, expected.geometry.texCoords));
    QVERIFY(read.geometry.indices == expected.geometry.indices);
    QCOMPARE(read.geometry.materials.size(), expected.geometry.materials.size());
    for (qsizetype m = 0; m < read.geometry.materials.size(); ++m)
        QCOMPARE(read.geometry.materials[m].textureData,
                 expected.geometry.materials[m].textureData);
}

void TestPipes::progressHasNoFraction()
{
    const QString pipe = fifo(QStringLiteral("progress.ply"));
    const MeshGeometry field = makeHeightField(20000);
    ReadProgress progress;
    MeshReadResult read;
    {
        PipeWriter writer(pipe, meshFileBytes(field, MeshFileFormat::PlyBinaryLittleEndian));
        read = readMeshFile(pipe, &progress);
    }
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.geometry.indices.size(), field.indices.size());
    QCOMPARE(progress.fraction(), -1.0);
}

void TestPipes::cancelledReadFails()
{
    const QString pipe = fifo(QStringLiteral("cancelled.stl"));
    ReadProgress progress;
    progress.cancel();
    MeshReadResult read;
    {
        PipeWriter writer(pipe, meshFileBytes(makeHeightField(20000), MeshFileFormat::StlBinary));
        read = readMeshFile(pipe, &progress);
    }
    QCOMPARE(read.error, QStringLiteral("Reading was cancelled"));
    QVERIFY(read.geometry.vertices.isEmpty());
}

QTEST_GUILESS_MAIN(TestPipes)
#include "tst_pipes.moc"
