// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixturefile.h"
#include "mesh/mesh.h"
#include "mesh/meshloaders.h"
#include "mesh/ply/plyreader.h"
#include "testdata.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Tests describe a PLY file as a list of elements with their records; plyFile encodes that list in
// one of these three encodings, and the result is written to a temporary directory and read back
// through readPly or loadPly. Most data functions make one row per encoding from the same records,
// so the expected geometry, warnings and errors must not depend on the encoding. Tests about
// damaged or oddly laid out files start from such correct bytes, or from header text written out
// by hand, and then cut or patch them.
enum class Format
{
    Ascii,
    LittleEndian,
    BigEndian
};

const char *formatName(Format format)
{
    switch (format) {
    case Format::LittleEndian:
        return "binary_little_endian";
    case Format::BigEndian:
        return "binary_big_endian";
    case Format::Ascii:
        // Leaves the switch for the return at the end, so the function returns a name on every
        // path.
        break;
    }
    return "ascii";
}

// A property of a fixture: a scalar, or a list when it has a count type.
struct Property
{
    QByteArray type;
    QByteArray name;
    QByteArray countType;
};

// An element of a fixture. A record holds its values in header order, a list as its count
// followed by its entries.
struct Element
{
    QByteArray name;
    QList<Property> properties;
    // A double holds every 32-bit integer and every float exactly, so one value type serves all
    // property types, 4294967295 in a uint included.
    QList<QList<double>> records;
};

// Converts the value to T and appends its bytes in the order the format asks for. The value must
// fit in T, since converting a double outside the range of an integer type is undefined.
template <typename T> void appendBinary(QByteArray &out, Format format, double value)
{
    const T stored = T(value);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &stored, sizeof(T));
    // Bytes are reversed only when the file's order differs from the machine's. On a little-endian
    // machine a quint16 of 258 lies in memory as 02 01 and goes into a big-endian file as 01 02.
    if ((format == Format::BigEndian) != (Q_BYTE_ORDER == Q_BIG_ENDIAN))
        std::reverse(bytes, bytes + sizeof(T));
    out.append(bytes, sizeof(T));
}

// Writes one value as the named type, in either spelling of the type names. In ASCII only the
// distinction between floating and integer types matters; in binary the type also decides the
// width.
void appendValue(QByteArray &out, Format format, const QByteArray &type, double value)
{
    const bool isFloat = type.startsWith("float") || type == "double";
    if (format == Format::Ascii) {
        // Seventeen significant digits bring every double back unchanged, so tests can compare
        // positions exactly. Integers go through qint64, which holds the whole uint range and
        // prints without an exponent.
        out += isFloat ? QByteArray::number(value, 'g', 17) : QByteArray::number(qint64(value));
        // Each value is followed by a space, the last of a record too, so ASCII lines end in a
        // space before the line feed.
        out += ' ';
    } else if (type == "char" || type == "int8") {
        appendBinary<qint8>(out, format, value);
    } else if (type == "uchar" || type == "uint8") {
        appendBinary<quint8>(out, format, value);
    } else if (type == "short" || type == "int16") {
        appendBinary<qint16>(out, format, value);
    } else if (type == "ushort" || type == "uint16") {
        appendBinary<quint16>(out, format, value);
    } else if (type == "int" || type == "int32") {
        appendBinary<qint32>(out, format, value);
    } else if (type == "uint" || type == "uint32") {
        appendBinary<quint32>(out, format, value);
    } else if (type == "float" || type == "float32") {
        appendBinary<float>(out, format, value);
    } else {
        // Takes "double" and "float64". A misspelt type would also end up here and be written as
        // eight bytes, so fixtures have to use the exact names.
        appendBinary<double>(out, format, value);
    }
}

// Writes the header from the elements' declarations, then the records in the same order. Counts in
// the header come from the number of records, so the file is consistent by construction; tests
// that need a false count or a short body change the bytes afterwards.
QByteArray plyFile(Format format, const QList<Element> &elements)
{
    QByteArray out = QByteArray("ply\nformat ") + formatName(format) + " 1.0\n";
    for (const Element &element : elements) {
        out += "element " + element.name + ' ' + QByteArray::number(element.records.size()) + '\n';
        for (const Property &property : element.properties) {
            out += "property ";
            if (!property.countType.isEmpty())
                out += "list " + property.countType + ' ';
            out += property.type + ' ' + property.name + '\n';
        }
    }
    out += "end_header\n";
    for (const Element &element : elements) {
        for (const QList<double> &record : element.records) {
            // Index of the next unread value. A record is flat, so lists of different lengths
            // shift the values behind them: in {3, 0, 1, 2, 9} with one list and one scalar, the
            // scalar is found at index 4.
            qsizetype next = 0;
            for (const Property &property : element.properties) {
                // A scalar counts as one entry, so the loop below writes scalars and lists alike.
                qint64 count = 1;
                if (!property.countType.isEmpty()) {
                    // The record must hold as many entries as its count says. A negative count is
                    // written like any other and then writes no entries, which is how the rows
                    // with a list count of -1 are made.
                    count = qint64(record[next]);
                    appendValue(out, format, property.countType, record[next++]);
                }
                for (qint64 i = 0; i < count; ++i)
                    appendValue(out, format, property.type, record[next++]);
            }
            // Ends the line even for an element without properties, whose records become blank
            // lines in ASCII and take no bytes at all in binary.
            if (format == Format::Ascii)
                out += '\n';
        }
    }
    return out;
}

// Three floats, thus 12 bytes for each binary vertex. The byte counts by which tests cut files
// rest on this.
const QList<Property> xyz = {{"float", "x", {}}, {"float", "y", {}}, {"float", "z", {}}};

// Four vertices (i, 10 + i, 20 + i).
Element fourVertices()
{
    return {"vertex", xyz, {{0, 10, 20}, {1, 11, 21}, {2, 12, 22}, {3, 13, 23}}};
}

// Makes a face element with the single list vertex_indices. The declaration gives the count type
// first and the entry type second, as a PLY header does: "uchar int" becomes "property list uchar
// int vertex_indices".
Element faceElement(const QList<QList<double>> &records,
                    const QByteArray &declaration = "uchar int")
{
    const QList<QByteArray> types = declaration.split(' ');
    return {"face", {{types[1], "vertex_indices", types[0]}}, records};
}

// Data functions loop over this list to make one row for each encoding.
const QList<Format> allFormats = {Format::Ascii, Format::LittleEndian, Format::BigEndian};

// Names a row after its case and its encoding, which keeps the names of one case distinct across
// the three formats.
QByteArray rowName(const QByteArray &name, Format format)
{
    return name + " / " + formatName(format);
}

// What a read of fourVertices must return. The two lists of numbers have to be changed together.
// No coordinate value occurs twice, so swapped axes or vertices show up in a comparison.
QList<QVector3D> fourVertexPositions()
{
    return {{0, 10, 20}, {1, 11, 21}, {2, 12, 22}, {3, 13, 23}};
}

// The mesh's lists that a read must replace together or not at all.
struct MeshLists
{
    QList<QVector3D> vertices;
    QList<int> indices;
    QList<QVector3D> colors;
    QList<QVector3D> normals;
    QList<float> enhancementFactors;
    QVector3D center;

    // Copies the lists, so a snapshot taken before a read keeps its values whatever the read then
    // does to the mesh.
    explicit MeshLists(const Mesh &mesh)
        : vertices(mesh.vertices)
        , indices(mesh.indices)
        , colors(mesh.colors)
        , normals(mesh.normals)
        , enhancementFactors(mesh.enhancementFactors)
        , center(mesh.center)
    {}
    // Compares every list and the centre, so a read that replaced just one of them before failing
    // is noticed.
    bool operator==(const MeshLists &other) const
    {
        return vertices == other.vertices && indices == other.indices && colors == other.colors &&
               normals == other.normals && enhancementFactors == other.enhancementFactors &&
               center == other.center;
    }
};

// Several megabytes of records of uneven length, so that records and numbers are cut at every
// kind of place by the reader's buffer: 160000 vertices, 159599 faces.
struct LargeMesh
{
    QByteArray contents;
    QList<QVector3D> positions;
    QList<int> indices;
};

// Builds a grid of 400 by 400 vertices and, beside the file, the positions and triangle indices
// that reading it must give. The expected lists are made in the same loops as the records, so both
// must follow the same rule for splitting quads.
LargeMesh largeMesh(Format format)
{
    const int side = 400;
    LargeMesh mesh;
    Element vertices{"vertex", xyz, {}};
    // The extra byte makes a binary vertex 13 bytes long, so records do not line up with buffer
    // sizes that are powers of two.
    vertices.properties.append({"uchar", "red", {}});
    for (int i = 0; i < side * side; ++i) {
        // The factors give coordinates whose decimal texts differ in length. They are floats from
        // the start, and the file receives exactly these floats, so the test can ask for equality
        // instead of closeness.
        const QVector3D p(float(i % side) * 0.37f, float(i / side) * 1.3e-3f, float(i) * 7.1f);
        mesh.positions.append(p);
        vertices.records.append({p.x(), p.y(), p.z(), double(i % 256)});
    }
    Element polygons = faceElement({});
    // The largest corner used is i + side + 1, and the condition keeps it below 160000. The last i
    // is thus 159598, which makes 159599 faces.
    for (int i = 0; i + side + 1 < side * side; ++i) {
        // Every third face is a quad, so binary face records alternate between 17 bytes and twice
        // 13 bytes, and no fixed record size fits them.
        if (i % 3 == 0) {
            polygons.records.append(
                {4, double(i), double(i + 1), double(i + side + 1), double(i + side)});
            // The quad as a fan around its first corner: (i, i + 1, i + side + 1), then (i, i +
            // side + 1, i + side).
            mesh.indices << i << i + 1 << i + side + 1 << i << i + side + 1 << i + side;
        } else {
            polygons.records.append({3, double(i), double(i + 1), double(i + side)});
            mesh.indices << i << i + 1 << i + side;
        }
    }
    mesh.contents = plyFile(format, {vertices, polygons});
    return mesh;
}

} // namespace

// Lets rows carry these types through addColumn and QFETCH. The macro specialises a template in
// the global namespace and therefore has to stand outside the anonymous one.
Q_DECLARE_METATYPE(Format)
Q_DECLARE_METATYPE(Element)

class TestPlyReader : public QObject
{
    Q_OBJECT
private slots:
    // QtTest finds the private slots through the meta-object and runs this one first. For a test
    // slot X it calls X_data beforehand, when there is one, and then runs X once for each row.
    void initTestCase();

    void headerErrors_data();
    void headerErrors();
    void bodyErrors_data();
    void bodyErrors();
    void everyTypeName_data();
    void everyTypeName();
    void colours_data();
    void colours();
    void faces_data();
    void faces();
    void nonFiniteVerticesSkipTheirTriangles_data();
    void nonFiniteVerticesSkipTheirTriangles();
    void headersOfManyLinesAreChecked_data();
    void headersOfManyLinesAreChecked();
    void triangleStrips_data();
    void triangleStrips();
    void asciiNumbersRoundLikeTheCLibrary_data();
    void asciiNumbersRoundLikeTheCLibrary();
    void lineEndsAroundTheBody_data();
    void lineEndsAroundTheBody();
    void otherElementsAndPropertiesAreSkipped_data();
    void otherElementsAndPropertiesAreSkipped();
    void largeFileCrossesBufferWindows_data();
    void largeFileCrossesBufferWindows();
    void largeAsciiFileLaidOutOddly_data();
    void largeAsciiFileLaidOutOddly();
    void largeBinaryFileCutShort_data();
    void largeBinaryFileCutShort();
    void failedReadLeavesTheMeshAsItWas_data();
    void failedReadLeavesTheMeshAsItWas();
    void unicodeFileNameOpens();
    void vertexTextureCoordinates_data();
    void vertexTextureCoordinates();
    void faceTextureCoordinatesSplitSeams_data();
    void faceTextureCoordinatesSplitSeams();
    void pointCloudNormals_data();
    void pointCloudNormals();

    void sameMeshInThreeEncodings();
    void realFiles_data();
    void realFiles();
    void faultyRealFilesFailCleanly_data();
    void faultyRealFilesFailCleanly();

private:
    // Reads the row's elements and compares its triangles and the warning about skipped faces.
    void readsTriangles();
    // Expects the read to end with the row's error text. An empty text expects a read without
    // error.
    void readFailsWithError();
    void readsOneColouredVertex();
    // One row per format.
    void formats_data();
    // The default name is used over and over, so a later call replaces the file of an earlier one.
    // A test that needs two files at once has to name one of them.
    QString write(const QByteArray &contents, const QString &name = QStringLiteral("mesh.ply"));
    // One directory serves all tests and is removed with the test object. Files stay in it from
    // one row to the next, which matters where a test depends on a file being absent.
    QTemporaryDir dir;
};

void TestPlyReader::initTestCase()
{
    // A failure here ends the whole run, since no test can write its fixture without the
    // directory.
    QVERIFY(dir.isValid());
    // strtod, the reference for ASCII numbers, follows the locale.
    std::setlocale(LC_NUMERIC, "C");
}

QString TestPlyReader::write(const QByteArray &contents, const QString &name)
{
    return writeFixtureFile(dir.filePath(name), contents);
}

void TestPlyReader::headerErrors_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("error");
    const QByteArray start = "ply\nformat ascii 1.0\n";
    const QByteArray vertices = "element vertex 0\nproperty float x\nproperty float y\n"
                                "property float z\n";
    QTest::newRow("empty file") << QByteArray() << "Wrong magic number. Expected 'ply'";
    // mid(4) drops the original "ply" and its line end, so the magic number differs in its case
    // alone.
    QTest::newRow("other magic") << "PLY\n" + start.mid(4) + "end_header\n"
                                 << "Wrong magic number. Expected 'ply'";
    QTest::newRow("no end") << start + vertices
                            << "Unterminated header: the file ends before 'end_header'";
    QTest::newRow("unknown keyword") << start + "remark made by hand\nend_header\n"
                                     << "Unknown keyword 'remark' in header line 3";
    // "binary" without a byte order is not a format name.
    QTest::newRow("unknown format") << QByteArray("ply\nformat binary 1.0\nend_header\n")
                                    << "Unknown format 'binary' in header line 2";
    QTest::newRow("other version") << QByteArray("ply\nformat ascii 2.0\nend_header\n")
                                   << "Unsupported version '2.0' in header line 2";
    QTest::newRow("no format") << QByteArray("ply\ncomment none\nend_header\n")
                               << "No 'format' line before 'end_header' in header line 3";
    QTest::newRow("property first") << start + "property float x\nend_header\n"
                                    << "Property before any element in header line 3";
    QTest::newRow("bad count") << start + "element vertex many\nend_header\n"
                               << "Bad element count 'many' in header line 3";
    QTest::newRow("negative count") << start + "element vertex -3\nend_header\n"
                                    << "Bad element count '-3' in header line 3";
    QTest::newRow("unknown type") << start + "element vertex 0\nproperty half x\nend_header\n"
                                  << "Unknown type 'half' in header line 4";
    QTest::newRow("float count") << start + "element face 0\n"
                                            "property list float int vertex_indices\nend_header\n"
                                 << "List count type 'float' is not an integer type in header "
                                    "line 4";
    QTest::newRow("second vertex element") << start + vertices + vertices + "end_header\n"
                                           << "Second element 'vertex' in header line 7";
    QTest::newRow("no z") << start + "element vertex 0\nproperty float x\nproperty float y\n"
                                     "end_header\n"
                          << "Element 'vertex' has no property 'z'";
    QTest::newRow("x is a list") << start + "element vertex 0\nproperty list uchar float x\n"
                                            "property float y\nproperty float z\nend_header\n"
                                 << "Property 'x' of element 'vertex' is a list";
    QTest::newRow("corners not a list")
        << start + vertices + "element face 0\nproperty int vertex_indices\nend_header\n"
        << "Property 'vertex_indices' of element 'face' is not a list";
    // Vertex indices are ints, which end at 2147483647. The copy is needed because replace changes
    // the array in place.
    QTest::newRow("more vertices than int")
        << start + QByteArray(vertices).replace("vertex 0", "vertex 3000000000") + "end_header\n"
        << "Element 'vertex' has 3000000000 vertices, more than can be shown";
}

void TestPlyReader::headerErrors()
{
    readFailsWithError();
}

// Rows have a correct header and a faulty body. Messages name the element and the record, counted
// from 1, and the property where a single value is at fault.
void TestPlyReader::bodyErrors_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("error");
    const QByteArray ascii = "ply\nformat ascii 1.0\n";
    const QByteArray vertex = "element vertex 3\nproperty float x\nproperty float y\n"
                              "property float z\n";
    // Two complete records are there, so the end of the file is met in the third.
    QTest::newRow("ascii vertices end early")
        << ascii + vertex + "end_header\n0 0 0\n1 1 1\n"
        << "Unexpected end of file in element 'vertex', record 3 of 3";
    // The text starts like a number; the whole of it up to the next blank has to be one.
    QTest::newRow("ascii bad number")
        << ascii + vertex + "end_header\n0 0 0\n1 1x 1\n2 2 2\n"
        << "Bad number '1x' in element 'vertex', record 2 of 3, property 'y'";
    // The records that the file could still hold are fewer than the header says.
    QTest::newRow("ascii bad number where the file ends")
        << ascii + vertex +
               "property uchar red\nproperty uchar green\nend_header\n"
               "0 0 1 1 5\n4 1 2 6 5\n0 4 7J"
        << "Bad number '7J' in element 'vertex', record 3 of 3, property 'z'";
    QTest::newRow("ascii integer with a fraction")
        << ascii + vertex + "property uchar red\nend_header\n0 0 0 1\n1 1 1 2.5\n2 2 2 3\n"
        << "Bad number '2.5' in element 'vertex', record 2 of 3, property 'red'";
    // A uchar ends at 255, so the value must be refused and not wrapped around to 0.
    QTest::newRow("ascii integer outside its type")
        << ascii + vertex + "property uchar red\nend_header\n0 0 0 1\n1 1 1 256\n2 2 2 3\n"
        << "Bad number '256' in element 'vertex', record 2 of 3, property 'red'";
    // The count type is signed, so -1 is a valid char and has to be refused as a count.
    QTest::newRow("ascii negative list count")
        << ascii + vertex +
               "element face 1\nproperty list char int vertex_indices\n"
               "end_header\n0 0 0\n1 1 1\n2 2 2\n-1 0 1 2\n"
        << "Negative list count -1 in element 'face', record 1 of 1, property 'vertex_indices'";
    // The count is a valid uint, but only three values follow it. The reader has to notice this
    // from what is left of the file.
    QTest::newRow("ascii list count beyond the file")
        << ascii + vertex +
               "element face 1\nproperty list uint int vertex_indices\n"
               "end_header\n0 0 0\n1 1 1\n2 2 2\n1000 0 1 2\n"
        << "List count 1000 runs past the end of the file in element 'face', record 1 "
           "of 1, property 'vertex_indices'";
    // No mesh data comes from an edge element, yet its records must be complete for the file to be
    // read.
    QTest::newRow("ascii skipped element ends early")
        << ascii + "element edge 2\nproperty int vertex1\nproperty int vertex2\n"
                   "end_header\n0 1\n"
        << "Unexpected end of file in element 'edge', record 2 of 2";

    // Encodes the elements and then takes the given number of bytes off the end, while the header
    // goes on claiming all records.
    const auto binary = [](Format format, const QList<Element> &elements, int chopped) {
        QByteArray contents = plyFile(format, elements);
        contents.chop(chopped);
        return contents;
    };
    const QList<QList<double>> twoTriangles = {{3, 0, 1, 2}, {3, 1, 2, 3}};
    // A triangle record takes 1 + 3 * 4 = 13 bytes. With one byte gone the second count can still
    // be read, but only 11 of its 12 bytes of corners follow.
    QTest::newRow("binary faces end early")
        << binary(Format::LittleEndian, {fourVertices(), faceElement(twoTriangles)}, 1)
        << "List count 3 runs past the end of the file in element 'face', record 2 of 2, "
           "property 'vertex_indices'";
    // Taking off 13 bytes removes the second record entirely, so not even its count is there and
    // the message differs from the row before.
    QTest::newRow("binary faces end at a record")
        << binary(Format::LittleEndian, {fourVertices(), faceElement(twoTriangles)}, 13)
        << "Unexpected end of file in element 'face', record 2 of 2";
    // With a colour byte behind the list the record has 14 bytes. Cutting one byte leaves the list
    // whole and takes only the colour, so the error is the end of the file and not the list count.
    Element facesWithColour = faceElement(twoTriangles);
    facesWithColour.properties.append({"uchar", "red", {}});
    facesWithColour.records = {{3, 0, 1, 2, 9}, {3, 1, 2, 3, 9}};
    QTest::newRow("binary faces with colour end early")
        << binary(Format::BigEndian, {fourVertices(), facesWithColour}, 1)
        << "Unexpected end of file in element 'face', record 2 of 2";
    // Four vertices take 48 bytes, of which 35 are left: two whole records and 11 bytes of the
    // third.
    QTest::newRow("binary vertices end early")
        << binary(Format::LittleEndian, {fourVertices()}, 13)
        << "Unexpected end of file in element 'vertex', record 3 of 4";
    // The count type is int because a uchar could not hold -1. The record consists of its count
    // alone.
    QTest::newRow("binary negative list count")
        << binary(Format::LittleEndian, {fourVertices(), faceElement({{-1}}, "int int")}, 0)
        << "Negative list count -1 in element 'face', record 1 of 1, property 'vertex_indices'";
    // The only face has an empty list, so the last four bytes of the file are its count and can be
    // overwritten in place.
    QByteArray hugeCount =
        plyFile(Format::BigEndian, {fourVertices(), faceElement({{0}}, "uint int")});
    hugeCount.replace(hugeCount.size() - 4, 4, QByteArray::fromHex("ee6b2800")); // 4e9
    QTest::newRow("binary list count beyond the file")
        << hugeCount
        << "List count 4000000000 runs past the end of the file in element 'face', record "
           "1 of 1, property 'vertex_indices'";

    // Reserving what such headers claim would take gigabytes.
    QByteArray manyVertices = plyFile(Format::LittleEndian, {fourVertices()});
    // Four records are in the body, so the read must stop at the fifth.
    manyVertices.replace("vertex 4", "vertex 1000000000");
    QTest::newRow("header claims a billion vertices")
        << manyVertices << "Unexpected end of file in element 'vertex', record 5 of 1000000000";
    QByteArray manyFaces =
        plyFile(Format::LittleEndian, {fourVertices(), faceElement(twoTriangles)});
    // Two complete faces are in the body, so the third is the one reported.
    manyFaces.replace("face 2", "face 2000000000");
    QTest::newRow("header claims two billion faces")
        << manyFaces << "Unexpected end of file in element 'face', record 3 of 2000000000";
}

void TestPlyReader::bodyErrors()
{
    readFailsWithError();
}

// Shared by the error tests: writes the row's contents, reads them and compares the whole message.
void TestPlyReader::readFailsWithError()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, error);
    const MeshReadResult result = readPly(write(contents));
    QCOMPARE(result.error, error);
}

// Runs each of the sixteen type names, old and sized, through every encoding, as the type of the
// coordinates and of the corner indices. Integer names serve as the list's count type as well. All
// values lie between 0 and 23 and thus fit every type.
void TestPlyReader::everyTypeName_data()
{
    QTest::addColumn<QByteArray>("contents");
    const QList<QByteArray> names = {"char",   "int8",    "uchar",  "uint8",  "short", "int16",
                                     "ushort", "uint16",  "int",    "int32",  "uint",  "uint32",
                                     "float",  "float32", "double", "float64"};
    for (const Format format : allFormats) {
        for (const QByteArray &name : names) {
            // Positions and corner lists of the type; lists need an integer count type.
            const bool isFloat = name.startsWith("float") || name == "double";
            const Property position[] = {{name, "x", {}}, {name, "y", {}}, {name, "z", {}}};
            const Element vertices{"vertex",
                                   {position[0], position[1], position[2]},
                                   {{0, 10, 20}, {1, 11, 21}, {2, 12, 22}, {3, 13, 23}}};
            const Element corners = faceElement(
                {{3, 0, 1, 2}, {3, 3, 2, 1}}, (isFloat ? QByteArray("uchar") : name) + ' ' + name);
            QTest::newRow(rowName(name, format).constData())
                << plyFile(format, {vertices, corners});
        }
    }
}

void TestPlyReader::everyTypeName()
{
    QFETCH(QByteArray, contents);
    const MeshReadResult result = readPly(write(contents));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.geometry.vertices, fourVertexPositions());
    QCOMPARE(result.geometry.indices, QList<int>({0, 1, 2, 3, 2, 1}));
    // A file without colours gives one black colour for each vertex, not an empty list.
    QCOMPARE(result.geometry.colors, QList<QVector3D>(4));
}

// Each row stores one vertex whose three colours have the row's type. An integer colour is
// expected as its share of the largest value of its type, a floating one as it was stored.
void TestPlyReader::colours_data()
{
    QTest::addColumn<QByteArray>("contents");
    // QVector3D has no metatype without a GUI application.
    QTest::addColumn<QList<float>>("colour");
    struct Case
    {
        QByteArray type;
        double red, green, blue;
        QList<float> colour;
    };
    // For example a uchar 128 becomes 128 / 255, and a char 64 becomes 64 / 127. The largest value
    // of each integer type must give exactly 1. Signed types are divided by their positive
    // maximum, not by that of the unsigned type of the same width.
    const Case cases[] = {
        {"uchar", 255, 128, 0, {1.0f, float(128 / 255.0), 0}},
        {"ushort", 65535, 1, 32768, {1.0f, float(1 / 65535.0), float(32768 / 65535.0)}},
        {"char", 127, 64, 0, {1.0f, float(64 / 127.0), 0}},
        {"short", 32767, 100, 0, {1.0f, float(100 / 32767.0), 0}},
        {"int", 2147483647, 1000, 0, {1.0f, float(1000 / 2147483647.0), 0}},
        {"uint", 4294967295.0, 7, 0, {1.0f, float(7 / 4294967295.0), 0}},
        {"float", 0.5, 0.25, 1, {0.5f, 0.25f, 1.0f}},
        {"double", 0.1, 0.2, 0.3, {0.1f, 0.2f, 0.3f}},
    };
    for (const Format format : allFormats) {
        for (const Case &c : cases) {
            // Colours first and x last: properties are found by name.
            const Element vertex{"vertex",
                                 {{c.type, "blue", {}},
                                  {c.type, "green", {}},
                                  {c.type, "red", {}},
                                  {"float", "z", {}},
                                  {"float", "y", {}},
                                  {"float", "x", {}}},
                                 {{c.blue, c.green, c.red, 3, 2, 1}}};
            QTest::newRow(rowName(c.type, format).constData())
                << plyFile(format, {vertex}) << c.colour;
        }
    }
}

void TestPlyReader::colours()
{
    readsOneColouredVertex();
}

// The row's file holds one vertex at (1, 2, 3) with the row's colour.
void TestPlyReader::readsOneColouredVertex()
{
    QFETCH(QByteArray, contents);
    QFETCH(QList<float>, colour);
    const MeshReadResult result = readPly(write(contents));
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The coordinates differ from each other, so a reader that took properties by position instead
    // of by name would fail here.
    QCOMPARE(result.geometry.vertices, QList<QVector3D>({{1, 2, 3}}));
    // The row's list has to hold red, green and blue in this order, whatever the order in the
    // file.
    QCOMPARE(result.geometry.colors, QList<QVector3D>({{colour[0], colour[1], colour[2]}}));
}

// Covers how face lists become triangles and which faces are left out with a warning. Rows hold
// the elements themselves, and readsTriangles encodes them.
void TestPlyReader::faces_data()
{
    QTest::addColumn<QList<Element>>("elements");
    QTest::addColumn<Format>("format");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<int>("skipped");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The list is found under the name vertex_index as well as vertex_indices.
    Element vertexIndex = faceElement({{4, 0, 1, 2, 3}});
    vertexIndex.properties[0].name = "vertex_index";
    // A list of another name is read past and gives neither triangles nor a warning.
    Element otherName = faceElement({{3, 0, 1, 2}});
    otherName.properties[0].name = "corners";
    // A second list follows the corners: two entries in the first face, none in the second. The
    // corners of the second face are found only if the list before it was skipped at its true
    // length.
    Element withTexture = faceElement({{3, 0, 1, 2, 2, 0.5, 0.5}, {3, 1, 2, 3, 0}});
    withTexture.properties.append({"float", "texcoord", "uchar"});
    struct Case
    {
        const char *name;
        QList<Element> elements;
        QList<int> indices;
        int skipped;
    };
    // A polygon becomes a fan around its first corner: {3, 0, 1, 2, 0} gives (3,0,1), (3,1,2),
    // (3,2,0). One bad corner drops the whole face, so {0, 1, 2, 9} leaves nothing of its good
    // half. Float corners lose their fraction, 1.9 becoming 1, and nan counts as outside. Faces
    // may come before the vertices, so corners can be judged only against the count known at the
    // end. Without a vertex element every corner is outside.
    const Case cases[] = {
        {"triangles",
         {fourVertices(), faceElement({{3, 0, 1, 2}, {3, 2, 1, 3}})},
         {0, 1, 2, 2, 1, 3},
         0},
        {"quad becomes a fan",
         {fourVertices(), faceElement({{4, 0, 1, 2, 3}})},
         {0, 1, 2, 0, 2, 3},
         0},
        {"pentagon becomes a fan",
         {fourVertices(), faceElement({{5, 3, 0, 1, 2, 0}})},
         {3, 0, 1, 3, 1, 2, 3, 2, 0},
         0},
        {"short faces skipped",
         {fourVertices(), faceElement({{0}, {1, 0}, {2, 0, 1}, {3, 0, 1, 2}})},
         {0, 1, 2},
         3},
        {"corners outside skipped",
         {fourVertices(), faceElement({{3, 0, 1, 4}, {3, 0, 1, 2}, {4, 0, 1, 2, 9}})},
         {0, 1, 2},
         2},
        {"negative corners skipped",
         {fourVertices(), faceElement({{3, -1, 0, 1}, {3, 1, 2, 3}}, "uchar int")},
         {1, 2, 3},
         1},
        {"large unsigned corners skipped",
         {fourVertices(), faceElement({{3, 4294967295.0, 0, 1}, {3, 1, 2, 3}}, "uchar uint")},
         {1, 2, 3},
         1},
        {"float corners truncated",
         {fourVertices(), faceElement({{3, 0.5, 1.9, 2.9}, {3, 0, 1, nan}}, "uchar float")},
         {0, 1, 2},
         1},
        {"faces before vertices", {faceElement({{3, 3, 2, 1}}), fourVertices()}, {3, 2, 1}, 0},
        {"list called vertex_index", {fourVertices(), vertexIndex}, {0, 1, 2, 0, 2, 3}, 0},
        {"other list name holds no faces", {fourVertices(), otherName}, {}, 0},
        {"faces with more properties", {fourVertices(), withTexture}, {0, 1, 2, 1, 2, 3}, 0},
        {"ushort counts",
         {fourVertices(), faceElement({{3, 0, 1, 2}}, "ushort uint")},
         {0, 1, 2},
         0},
        {"no vertex element", {faceElement({{3, 0, 1, 2}})}, {}, 1},
    };
    for (const Format format : allFormats) {
        for (const Case &c : cases)
            QTest::newRow(rowName(c.name, format).constData())
                << c.elements << format << c.indices << c.skipped;
    }
}

void TestPlyReader::faces()
{
    readsTriangles();
}

void TestPlyReader::readsTriangles()
{
    QFETCH(QList<Element>, elements);
    QFETCH(Format, format);
    QFETCH(QList<int>, indices);
    QFETCH(int, skipped);
    const MeshReadResult result = readPly(write(plyFile(format, elements)));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.geometry.indices, indices);
    // The warning quotes the number of vertices read, which is 0 for the row without a vertex
    // element.
    const qsizetype vertexCount = result.geometry.vertices.size();
    // Nothing skipped must also mean no warning of any other kind.
    if (skipped == 0) {
        QCOMPARE(result.warnings, QStringList());
    } else {
        // Expects this one warning alone. A list with a second entry would not compare equal.
        QCOMPARE(result.warnings,
                 QStringList(QStringLiteral("Faces skipped (fewer than three corners, or a corner "
                                            "outside the %1 vertices): %2")
                                 .arg(vertexCount)
                                 .arg(skipped)));
    }
}

void TestPlyReader::nonFiniteVerticesSkipTheirTriangles_data()
{
    formats_data();
}

// Scanners write nan or inf for samples they missed.
void TestPlyReader::nonFiniteVerticesSkipTheirTriangles()
{
    QFETCH(Format, format);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Vertices 1 and 3 each have one coordinate that is not finite. This rules out the faces
    // (0,1,2), (0,2,3) and (3,2,0).
    const Element vertices{"vertex", xyz, {{0, 0, 0}, {1, nan, 0}, {1, 1, 0}, {0, 1, -inf}}};
    const MeshReadResult result = readPly(write(
        plyFile(format, {vertices,
                         faceElement({{3, 0, 1, 2}, {3, 0, 2, 3}, {3, 3, 2, 0}, {3, 0, 2, 2}})})));
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The bad vertices stay in the list. Removing them would shift the indices of the vertices
    // behind them.
    QCOMPARE(result.geometry.vertices.size(), 4);
    // The remaining face repeats corner 2 and is kept all the same: only corners that are not
    // finite count here.
    QCOMPARE(result.geometry.indices, QList<int>({0, 2, 2}));
    QCOMPARE(result.warnings,
             QStringList(QStringLiteral("Triangles skipped (a corner is not a finite number): 3")));
}

void TestPlyReader::headersOfManyLinesAreChecked_data()
{
    // Megabyte headers, where checking each name against all before it took seconds.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("error");
    QByteArray properties = "ply\nformat ascii 1.0\nelement vertex 0\n";
    for (int i = 0; i < 50000; ++i)
        properties += "property float p" + QByteArray::number(i) + '\n';
    properties += "property float x\nproperty float y\nproperty float z\n";
    QByteArray elements = "ply\nformat ascii 1.0\n";
    for (int i = 0; i < 50000; ++i)
        elements += "element e" + QByteArray::number(i) + " 0\n";
    QTest::newRow("50000 properties") << properties + "end_header\n" << QString();
    QTest::newRow("50000 properties, the last a second one")
        << properties + "property float p1\nend_header\n"
        << "Second property 'p1' in element 'vertex' in header line 50007";
    QTest::newRow("50000 elements") << elements + "end_header\n" << QString();
    QTest::newRow("50000 elements, the last a second one")
        << elements + "element e7 0\nend_header\n"
        << "Second element 'e7' in header line 50003";
    // Property names have to be unique within their element only, so the set of names must start
    // afresh with each element.
    QTest::newRow("a property name again in the next element")
        << QByteArray("ply\nformat ascii 1.0\nelement a 0\nproperty int n\nelement b 0\n"
                      "property int n\nend_header\n")
        << QString();
}

void TestPlyReader::headersOfManyLinesAreChecked()
{
    // The rows with an empty error expect the header to be accepted. The time taken is not
    // measured here.
    readFailsWithError();
}

void TestPlyReader::triangleStrips_data()
{
    QTest::addColumn<QList<Element>>("elements");
    QTest::addColumn<Format>("format");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<int>("skipped");
    // Puts the strips into an element of its own kind instead of faces. The list has signed
    // entries, as -1 marks a restart.
    const auto strips = [](const QList<QList<double>> &records) {
        return Element{"tristrips", {{"int", "vertex_indices", "int"}}, records};
    };
    struct Case
    {
        const char *name;
        QList<QList<double>> records;
        QList<int> indices;
        // Counts triangles, not records: in {0, 1, 2, 9, 3} both (2,1,9) and (2,9,3) touch corner
        // 9, which makes 2. Triangles with a repeated corner are not counted. They still take part
        // in the alternation: {0, 1, 2, 2, 3, 1} drops triangles 1 and 2, and triangle 3, being
        // odd, comes out as (3,2,1). After a restart the alternation begins again at even. A strip
        // too short for a triangle gives no warning, unlike a short face.
        int skipped;
    };
    // Triangle j of a strip s is (s[j], s[j+1], s[j+2]) for even j, (s[j+1], s[j], s[j+2]) else.
    const Case cases[] = {
        {"one strip", {{5, 0, 1, 2, 3, 0}}, {0, 1, 2, 2, 1, 3, 2, 3, 0}, 0},
        {"restart", {{7, 0, 1, 2, -1, 3, 2, 1}}, {0, 1, 2, 3, 2, 1}, 0},
        {"each record starts a strip", {{3, 0, 1, 2}, {3, 1, 2, 3}}, {0, 1, 2, 1, 2, 3}, 0},
        {"repeated corners dropped silently", {{6, 0, 1, 2, 2, 3, 1}}, {0, 1, 2, 3, 2, 1}, 0},
        {"corners outside counted", {{5, 0, 1, 2, 9, 3}}, {0, 1, 2}, 2},
        {"too short for a triangle", {{2, 0, 1}, {0}}, {}, 0},
    };
    for (const Format format : allFormats) {
        for (const Case &c : cases)
            QTest::newRow(rowName(c.name, format).constData())
                << QList<Element>{fourVertices(), strips(c.records)} << format << c.indices
                << c.skipped;
    }
}

void TestPlyReader::triangleStrips()
{
    readsTriangles();
}

// The numbers cover signs, a missing integer or fraction part, more digits than a double can hold,
// the largest float, a value below the normal float range, and inf and nan.
void TestPlyReader::asciiNumbersRoundLikeTheCLibrary_data()
{
    QTest::addColumn<QByteArray>("number");
    for (const char *number :
         {"0.1", "-0", "+2", "7.0000001", "1.5e-3", "-2.5E+2", ".5", "5.", "0.000000000001234",
          "123456789.123456", "1e22", "1e23", "12345678901234567890", "0.30000000000000004",
          "3.4028235e38", "1e-40", "inf", "-nan"})
        QTest::newRow(number) << QByteArray(number);
}

void TestPlyReader::asciiNumbersRoundLikeTheCLibrary()
{
    QFETCH(QByteArray, number);
    // The same text is read once as a float property and once as a double. Both must end in the
    // same float of the mesh.
    const QByteArray contents = "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\n"
                                "property double y\nproperty float z\nend_header\n" +
                                number + ' ' + number + " 0\n";
    const MeshReadResult result = readPly(write(contents));
    QVERIFY2(result.ok(), qPrintable(result.error));
    // Rounds twice, first to double and then to float. A reader that rounded directly to float
    // could differ in the last bit for some inputs.
    const float expected = float(std::strtod(number.constData(), nullptr));
    const QVector3D vertex = result.geometry.vertices.value(0);
    for (const float read : {vertex.x(), vertex.y()}) {
        // Comparing bytes tells -0 from 0, which == would call equal. Any nan is accepted for nan,
        // because its sign and payload bits may differ.
        QVERIFY2(std::memcmp(&read, &expected, sizeof(float)) == 0 ||
                     (std::isnan(read) && std::isnan(expected)),
                 qPrintable(QStringLiteral("%1 read as %2").arg(number).arg(read, 0, 'g', 9)));
    }
}

// Checks where the header ends and the body begins, with both kinds of line end. The files have no
// blue, which must then read as 0.
void TestPlyReader::lineEndsAroundTheBody_data()
{
    QTest::addColumn<QByteArray>("contents");
    // QVector3D has no metatype without a GUI application.
    QTest::addColumn<QList<float>>("colour");
    const QByteArray ascii = "ply\r\nformat ascii 1.0\r\ncomment made on Windows\r\n"
                             "element vertex 1\r\nproperty float x\r\nproperty float y\r\n"
                             "property float z\r\nproperty uchar red\r\nproperty uchar green\r\n"
                             "end_header\r\n";
    // The colours 13 and 10 are the codes of CR and LF, but here they are written as digits and
    // must be read as ordinary numbers.
    QTest::newRow("ascii CR LF") << ascii + "1 2 3\r\n13 10\r\n"
                                 << QList<float>{float(13 / 255.0), float(10 / 255.0), 0};
    // Binary bodies whose first bytes look like line ends: red 10 is "\n", red 13 and green 10
    // are "\r\n". Exactly one line end belongs to the header.
    const QByteArray binary = "ply\nformat binary_little_endian 1.0\nelement vertex 1\n"
                              "property uchar red\nproperty uchar green\nproperty float x\n"
                              "property float y\nproperty float z\nend_header";
    // Positions follow the two colour bytes, so a body starting one byte too early or too late
    // would spoil the coordinates as well as the colours.
    QByteArray positions;
    for (const float value : {1.0f, 2.0f, 3.0f})
        appendBinary<float>(positions, Format::LittleEndian, value);
    // The length is given because the second byte is a zero, at which a plain string would end.
    // The body starts with red 10 and green 0 right behind the header's CR LF.
    QTest::newRow("binary after CR LF, body starts with LF")
        << QByteArray(binary).replace("\n", "\r\n") + "\r\n" + QByteArray("\n\0", 2) + positions
        << QList<float>{float(10 / 255.0), 0, 0};
    // The header ends in a single LF, and the CR LF behind it is data. Skipping every line end
    // character here would swallow both colours.
    QTest::newRow("binary after LF, body starts with CR LF")
        << binary + "\n" + "\r\n" + positions
        << QList<float>{float(13 / 255.0), float(10 / 255.0), 0};
}

void TestPlyReader::lineEndsAroundTheBody()
{
    readsOneColouredVertex();
}

void TestPlyReader::otherElementsAndPropertiesAreSkipped_data()
{
    QTest::addColumn<QByteArray>("contents");
    // A vertex element of variable size between elements nothing uses, with lists among them.
    const Element points{"point", {{"double", "a", {}}, {"uchar", "b", {}}}, {{1.5, 2}}};
    // The list between x and y has 2, 0, 1 and 0 entries, so each record has to be walked to find
    // y and z. Neither a fixed offset nor a fixed record size works.
    const Element vertices{"vertex",
                           {{"double", "confidence", {}},
                            {"float", "x", {}},
                            {"int", "neighbours", "uchar"},
                            {"float", "y", {}},
                            {"float", "z", {}},
                            {"short", "intensity", {}}},
                           {{0.5, 0, 2, 7, 8, 10, 20, -1},
                            {0.5, 1, 0, 11, 21, -1},
                            {0.5, 2, 1, 9, 12, 22, -1},
                            {0.5, 3, 0, 13, 23, -1}}};
    // Its list has the same name as the corners of a face, but the element is no face, so its two
    // entries must not become indices or a skipped face.
    const Element rangeGrid{"range_grid", {{"int", "vertex_indices", "uchar"}}, {{0}, {2, 1, 2}}};
    const Element edges{"edge", {{"int", "vertex1", {}}, {"int", "vertex2", {}}}, {{0, 1}}};
    // Three records without any property: nothing to read in binary, three blank lines in ASCII.
    const Element empty{"nothing", {}, {{}, {}, {}}};
    for (const Format format : allFormats) {
        QTest::newRow(formatName(format)) << plyFile(
            format, {points, empty, vertices, rangeGrid, faceElement({{3, 0, 1, 2}}), edges});
    }
}

void TestPlyReader::otherElementsAndPropertiesAreSkipped()
{
    QFETCH(QByteArray, contents);
    // Adds an obj_info and a comment line as the last lines of the header, which have to be passed
    // over.
    contents.replace("end_header", "obj_info scanner 2\ncomment skipped too\nend_header");
    const MeshReadResult result = readPly(write(contents));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.geometry.vertices, fourVertexPositions());
    QCOMPARE(result.geometry.indices, QList<int>({0, 1, 2}));
}

void TestPlyReader::largeFileCrossesBufferWindows_data()
{
    formats_data();
}

// Serves the tests that build their contents themselves and need nothing but the encoding from
// their row.
void TestPlyReader::formats_data()
{
    QTest::addColumn<Format>("format");
    for (const Format format : allFormats)
        QTest::newRow(formatName(format)) << format;
}

void TestPlyReader::largeFileCrossesBufferWindows()
{
    QFETCH(Format, format);
    const LargeMesh mesh = largeMesh(format);
    const MeshReadResult result = readPly(write(mesh.contents));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.geometry.vertices.size(), mesh.positions.size());
    QVERIFY(result.geometry.vertices == mesh.positions);
    // Vertex 300 was given red 300 % 256 = 44. Checking one colour behind the first 256 also shows
    // that the byte values wrapped as intended.
    QCOMPARE(result.geometry.colors.value(300), QVector3D(float(44 / 255.0), 0, 0));
    QCOMPARE(result.geometry.indices.size(), mesh.indices.size());
    QVERIFY(result.geometry.indices == mesh.indices);
}

void TestPlyReader::largeAsciiFileLaidOutOddly_data()
{
    // Writers put one record on a line, and large files are read on that assumption; these
    // break it, or hold faults for the reader to report as it would without it.
    QTest::addColumn<QByteArray>("find");
    QTest::addColumn<int>("line"); // the change applies after this line end of the body
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QString>("error");
    // Joins records 1001 and 1002 by turning the line end between them into a space.
    QTest::newRow("two records on a line")
        << QByteArray("\n") << 1000 << QByteArray(" ") << QString();
    QTest::newRow("record over two lines")
        << QByteArray(" ") << 1000 << QByteArray("\n") << QString();
    QTest::newRow("blank line") << QByteArray("\n") << 1000 << QByteArray("\n\n") << QString();
    QTest::newRow("bad number late among the vertices")
        << QByteArray(" ") << 150000 << QByteArray("x ")
        << "in element 'vertex', record 150001 of 160000, property 'x'";
    QTest::newRow("bad number in the faces")
        << QByteArray(" ") << 200000 << QByteArray("x ")
        << "in element 'face', record 40001 of 159599, property 'vertex_indices'";
}

void TestPlyReader::largeAsciiFileLaidOutOddly()
{
    QFETCH(QByteArray, find);
    QFETCH(int, line);
    QFETCH(QByteArray, replacement);
    QFETCH(QString, error);
    const LargeMesh mesh = largeMesh(Format::Ascii);
    QByteArray contents = mesh.contents;
    // "end_header" has ten characters, so this is the index of the line end itself and the loop
    // starts with the first body line.
    qsizetype at = contents.indexOf("end_header\n") + 10; // its line end
    for (int i = 0; i < line; ++i)
        at = contents.indexOf('\n', at + 1);
    contents.replace(contents.indexOf(find, at + 1), find.size(), replacement);

    const MeshReadResult result = readPly(write(contents));
    if (!error.isEmpty()) {
        // Only the end is compared, because the message begins with the bad text itself, which
        // depends on the generated coordinates.
        QVERIFY2(result.error.endsWith(error), qPrintable(result.error));
        return;
    }
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(result.geometry.vertices == mesh.positions);
    // A changed layout must give the same mesh as the regular file, since line ends and spaces
    // separate values equally.
    QVERIFY(result.geometry.indices == mesh.indices);
}

void TestPlyReader::largeBinaryFileCutShort_data()
{
    // Large binary vertices are read beside the faces: where the file is too short for either,
    // the error is the one of reading them in turn.
    QTest::addColumn<Format>("format");
    QTest::addColumn<qsizetype>("kept"); // bytes of the body
    QTest::addColumn<QString>("error");
    for (const Format format : {Format::LittleEndian, Format::BigEndian}) {
        const QByteArray name = formatName(format);
        // Three faces take 17 + 13 + 13 = 43 bytes, so 1000 bytes hold 23 such groups, or 69 faces
        // in 989 bytes. Face 70 is a quad again: behind its count byte, 10 of the 16 bytes of
        // corners are left.
        QTest::newRow(name + " in the faces")
            << format << qsizetype(160000 * 13 + 1000)
            << "List count 4 runs past the end of the file in element 'face', record 70 of 159599, "
               "property 'vertex_indices'";
        // The cut leaves 150000 whole vertices and 5 bytes of the next. No face is there either,
        // but the vertices come first in the file and so decide the error.
        QTest::newRow(name + " in the vertices")
            << format << qsizetype(150000 * 13 + 5)
            << "Unexpected end of file in element 'vertex', record 150001 of 160000";
    }
}

void TestPlyReader::largeBinaryFileCutShort()
{
    QFETCH(Format, format);
    QFETCH(qsizetype, kept);
    QFETCH(QString, error);
    QByteArray contents = largeMesh(format).contents;
    // The 11 skips "end_header" with its line end, so the kept bytes are counted from the start of
    // the body.
    contents.truncate(contents.indexOf("end_header\n") + 11 + kept);
    const MeshReadResult result = readPly(write(contents));
    QVERIFY2(result.error.endsWith(error), qPrintable(result.error));
}

// Each row fails at a different stage: in the header, at the end of a file whose vertices were
// complete, and on a value in the faces after all vertices had been read.
void TestPlyReader::failedReadLeavesTheMeshAsItWas_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("bad header") << QByteArray("ply\nformat ascii 1.0\nelement vertex 1\n");
    QByteArray truncated =
        plyFile(Format::LittleEndian, {fourVertices(), faceElement({{3, 0, 1, 2}, {3, 1, 2, 3}})});
    // Cuts into the corners of the second face, so a whole triangle has been read before the
    // failure.
    truncated.chop(5);
    QTest::newRow("faces end early") << truncated;
    QByteArray badNumber = plyFile(Format::Ascii, {fourVertices(), faceElement({{3, 0, 1, 2}})});
    badNumber.replace("3 0 1 2", "3 0 one 2");
    QTest::newRow("bad number in the faces") << badNumber;
}

void TestPlyReader::failedReadLeavesTheMeshAsItWas()
{
    QFETCH(QByteArray, contents);
    Mesh mesh;
    const QByteArray good =
        plyFile(Format::LittleEndian, {fourVertices(), faceElement({{4, 0, 1, 2, 3}})});
    // loadPly returns 0 for success and 1 for failure. The good file has its own name, so the
    // faulty one does not overwrite it.
    QCOMPARE(loadPly(mesh, write(good, QStringLiteral("good.ply"))), 0);
    const MeshLists before(mesh);
    // Makes sure that the snapshot holds something. With an empty mesh the comparison at the end
    // would prove nothing.
    QCOMPARE(before.vertices.size(), 4);
    QCOMPARE(loadPly(mesh, write(contents)), 1);
    QVERIFY(MeshLists(mesh) == before);
}

void TestPlyReader::unicodeFileNameOpens()
{
    // The name has letters outside ASCII and a space, so it survives only if the path is passed on
    // without a lossy conversion.
    const QString path =
        write(plyFile(Format::Ascii, {fourVertices(), faceElement({{3, 0, 1, 2}})}),
              QStringLiteral("B\u00fcste \u20ac.ply"));
    const MeshReadResult result = readPly(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.geometry.vertices.size(), 4);
}

// Covers the accepted names of the coordinate pair and the case where the texture named in the
// header does not exist.
void TestPlyReader::vertexTextureCoordinates_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QByteArray>("u");
    QTest::addColumn<QByteArray>("v");
    QTest::addColumn<bool>("textureThere");
    for (const Format format : allFormats) {
        QTest::newRow(rowName("s t", format))
            << format << QByteArray("s") << QByteArray("t") << true;
        QTest::newRow(rowName("u v, texture missing", format))
            << format << QByteArray("u") << QByteArray("v") << false;
    }
    QTest::newRow("texture_u texture_v as doubles")
        << Format::LittleEndian << QByteArray("texture_u") << QByteArray("texture_v") << true;
}

void TestPlyReader::vertexTextureCoordinates()
{
    QFETCH(Format, format);
    QFETCH(QByteArray, u);
    QFETCH(QByteArray, v);
    QFETCH(bool, textureThere);
    // The longer names are tested as doubles, the one-letter ones as floats.
    const QByteArray type = u.startsWith("texture") ? "double" : "float";
    Element vertices{"vertex", xyz, {}};
    vertices.properties << Property{type, u, {}} << Property{type, v, {}};
    // Gives vertex i the pair (0.25 i, 1 - 0.25 i). Those are exact in binary and differ between u
    // and v, so the two cannot be mixed up unnoticed.
    for (int i = 0; i < 4; ++i)
        vertices.records.append({double(i), 10.0 + i, 20.0 + i, 0.25 * i, 1 - 0.25 * i});
    QByteArray contents = plyFile(format, {vertices, faceElement({{4, 0, 1, 2, 3}})});
    contents.replace("1.0\n", "1.0\ncomment TextureFile bark.png\n");
    // An earlier row may have left the texture in the shared directory, and the row that expects
    // it to be missing would then fail.
    QFile::remove(dir.filePath(QStringLiteral("bark.png")));
    // The content is no real image. This test asks only whether the file is found beside the mesh.
    if (textureThere)
        write("png", QStringLiteral("bark.png"));
    const MeshReadResult result = readPly(write(contents));
    QVERIFY2(result.ok(), qPrintable(result.error));
    const MeshGeometry &geometry = result.geometry;
    QCOMPARE(geometry.vertices, fourVertexPositions());
    if (!textureThere) { // without their texture the coordinates mean nothing
        QCOMPARE(result.warnings, QStringList{"Texture 'bark.png' not found"});
        QVERIFY(geometry.texCoords.isEmpty());
        QVERIFY(geometry.materials.isEmpty());
        QCOMPARE(geometry.colors, QList<QVector3D>(4)); // black as any PLY without colours
        return;
    }
    // The coordinates arrive as they stand in the file, without v being flipped.
    QCOMPARE(geometry.texCoords,
             (QList<QVector2D>{{0, 1}, {0.25f, 0.75f}, {0.5f, 0.5f}, {0.75f, 0.25f}}));
    // No vertex had to be split, as each has just one pair of coordinates, so the list that maps
    // vertices to positions stays empty.
    QVERIFY(geometry.positionIds.isEmpty());
    QCOMPARE(result.warnings, QStringList());
    QCOMPARE(geometry.materials.size(), 1);
    QCOMPARE(geometry.materials[0].textureFile,
             QFileInfo(dir.filePath(QStringLiteral("bark.png"))).absoluteFilePath());
    QCOMPARE(geometry.materialRanges, (QList<MaterialRange>{{0, 2, 0}}));
    // Without colours of its own the texture shows as it is.
    QCOMPARE(geometry.colors, QList<QVector3D>(4, QVector3D(1, 1, 1)));
}

void TestPlyReader::faceTextureCoordinatesSplitSeams_data()
{
    formats_data();
}

void TestPlyReader::faceTextureCoordinatesSplitSeams()
{
    // Two triangles sharing the edge 0-2, whose corner 2 has other coordinates in the second: a
    // seam. A quad's coordinates follow its fan.
    QFETCH(Format, format);
    Element faces{"face", {{"int", "vertex_indices", "uchar"}, {"float", "texcoord", "uchar"}}, {}};
    // Behind the corners stands a count of two values for each corner, 6 or 8. Corner 2 has (1, 1)
    // in the first face and (0.5, 0.5) in the second, so it needs a second vertex. The quad uses
    // (1, 1) again and has to find the first one instead of making a third.
    faces.records = {{3, 0, 1, 2, 6, 0, 0, 1, 0, 1, 1},
                     {3, 0, 2, 3, 6, 0, 0, 0.5, 0.5, 0, 1},
                     {4, 0, 1, 2, 3, 8, 0, 0, 1, 0, 1, 1, 0, 1}};
    QByteArray contents = plyFile(format, {fourVertices(), faces});
    // The texture is there before either read, so only the header comment makes the difference
    // between them.
    write("jpeg", QStringLiteral("face.jpg"));
    const MeshReadResult plain = readPly(write(contents));
    QVERIFY(plain.ok() && plain.geometry.texCoords.isEmpty()); // no texture, nothing split
    contents.replace("1.0\n", "1.0\ncomment TextureFile face.jpg\n");
    const MeshReadResult result = readPly(write(contents));
    QVERIFY2(result.ok(), qPrintable(result.error));
    const MeshGeometry &geometry = result.geometry;
    QCOMPARE(geometry.vertices.size(), 5);
    QCOMPARE(geometry.vertices[4], geometry.vertices[2]);
    // Names the position each vertex stands for. The added vertex 4 is a copy of vertex 2, which
    // lets later code treat both as one point.
    QCOMPARE(geometry.positionIds, (QList<int>{0, 1, 2, 3, 2}));
    // Only the second face changes, from (0,2,3) to (0,4,3).
    QCOMPARE(geometry.indices, (QList<int>{0, 1, 2, 0, 4, 3, 0, 1, 2, 0, 2, 3}));
    QCOMPARE(geometry.texCoords, (QList<QVector2D>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}}));
    // Every list with one entry per vertex has to grow with the split, the colours too.
    QCOMPARE(geometry.colors.size(), 5);
}

// Normals of the file count only where there are no faces to derive them from.
void TestPlyReader::pointCloudNormals_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("withFaces");
    for (const Format format : allFormats)
        QTest::newRow(rowName("cloud", format)) << format << false;
    QTest::newRow("mesh: its normals are derived") << Format::Ascii << true;
}

void TestPlyReader::pointCloudNormals()
{
    QFETCH(Format, format);
    QFETCH(bool, withFaces);
    Element vertices{"vertex", xyz, {}};
    for (const char *name : {"nx", "ny", "nz"})
        vertices.properties << Property{"float", name, {}};
    // Each vertex has another normal, and two of them do not fit the plane z = 0 in which all
    // three points lie. Stored and derived normals can thus be told apart.
    vertices.records = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0}, {0, 1, 0, 1, 0, 0}};
    // The face element is declared but has no records. The mesh must still count as a point cloud.
    QList<Element> elements = {vertices, faceElement({})};
    if (withFaces)
        elements[1] = faceElement({{3, 0, 1, 2}});
    // This goes through loadPly because the normals of a mesh with faces are found on the Mesh
    // that it fills.
    Mesh mesh;
    QCOMPARE(loadPly(mesh, write(plyFile(format, elements))), 0);
    QCOMPARE(mesh.isPointCloud(), !withFaces);
    const QList<QVector3D> expected = withFaces ? QList<QVector3D>(3, QVector3D(0, 0, 1))
                                                : QList<QVector3D>{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    QCOMPARE(mesh.normals, expected);
}

void TestPlyReader::sameMeshInThreeEncodings()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    QList<MeshReadResult> results;
    for (const char *name : {"happly/platonic_shelf.ply", "happly/platonic_shelf_ascii.ply",
                             "happly/platonic_shelf_big_endian.ply"}) {
        results.append(readPly(sharedTestFile(QLatin1String(name))));
        QVERIFY2(results.last().ok(), qPrintable(results.last().error));
    }
    // 80 triangles have three indices each, thus 240.
    QCOMPARE(results[0].geometry.vertices.size(), 50);
    QCOMPARE(results[0].geometry.indices.size(), 3 * 80);
    // The results must be equal, not merely close, so the ASCII file has to round to the same
    // floats as the binary ones.
    for (const MeshReadResult &other : {results[1], results[2]}) {
        QCOMPARE(other.geometry.vertices, results[0].geometry.vertices);
        QCOMPARE(other.geometry.indices, results[0].geometry.indices);
    }
}

// Gives the counts of vertices and triangles expected of each file. Triangles are counted after
// polygons and strips are split, so the cube with 8 vertices has 12. Files without faces have 0.
void TestPlyReader::realFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("vertices");
    QTest::addColumn<int>("triangles");
    QTest::newRow("bunny") << "stanford-bunny/bun_zipper.ply" << 35947 << 69451;
    QTest::newRow("bunny, type names with sizes") << "tinyply/bunny.ply" << 35947 << 69451;
    QTest::newRow("all type names in a point element")
        << "ply-rs/all_atomic_types_ok_ascii.ply" << 0 << 0;
    QTest::newRow("range grid of a raw scan") << "stanford-bunny/bun000.ply" << 40256 << 0;
    QTest::newRow("triangle strips") << "tinyply/elephant.ply" << 19753 << 39290;
    QTest::newRow("quads under vertex_index") << "assimp-upstream/cube_test.ply" << 8 << 12;
    QTest::newRow("body starting with a line feed")
        << "assimp-upstream/cube_binary_starts_with_nl.ply" << 8 << 12;
    QTest::newRow("s and t without a texture")
        << "nfdi4culture-mesh/cube-ply-1.0_binary-unmodified-unknown.ply" << 14 << 12;
    QTest::newRow("point cloud with normals")
        << "nfdi4culture-point-cloud/cube-ply-1.0_ascii-unmodified-unknown.ply" << 8 << 0;
}

void TestPlyReader::realFiles()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    QFETCH(QString, file);
    QFETCH(int, vertices);
    QFETCH(int, triangles);
    const MeshReadResult result = readPly(sharedTestFile(file));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.warnings, QStringList());
    QCOMPARE(result.geometry.vertices.size(), vertices);
    // Colours are filled in even for files that have none.
    QCOMPARE(result.geometry.colors.size(), vertices);
    QCOMPARE(result.geometry.indices.size(), 3 * triangles);
    // Code that uses the indices may then look up vertices without checking each one.
    for (const int index : result.geometry.indices)
        QVERIFY(index >= 0 && index < vertices);
    // These lists are optional, but when present they must have an entry for every vertex.
    QVERIFY(result.geometry.texCoords.isEmpty() || result.geometry.texCoords.size() == vertices);
    QVERIFY(result.geometry.normals.isEmpty() || result.geometry.normals.size() == vertices);
}

// Takes its rows from the manifest of the shared files instead of a fixed list, so a faulty PLY
// file added there is tested without a change here.
void TestPlyReader::faultyRealFilesFailCleanly_data()
{
    QTest::addColumn<QString>("file");
    // Without the manifest one placeholder row is added, so the test function still runs and
    // reaches its own skip at the start.
    if (!QFileInfo::exists(sharedTestFile(QStringLiteral("MANIFEST.tsv")))) {
        QTest::newRow("no shared test data") << QString();
        return;
    }
    QFile manifest(sharedTestFile(QStringLiteral("MANIFEST.tsv")));
    QVERIFY(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!manifest.atEnd()) {
        const QString line = QString::fromUtf8(manifest.readLine());
        // The manifest is separated by tabs. The file name is the first field and the notes are
        // the last, whatever number of fields lies between them.
        const QString file = line.section(QLatin1Char('\t'), 0, 0);
        const QString notes = line.section(QLatin1Char('\t'), -1);
        // The marks are matched in capitals, so a note that merely mentions "invalid" in running
        // text does not make a file faulty.
        const bool faulty = notes.contains(QLatin1String("MALFORMED")) ||
                            notes.contains(QLatin1String("INVALID")) ||
                            notes.contains(QLatin1String("TRUNCATED")) ||
                            notes.contains(QLatin1String("CORRUPTED"));
        if (faulty && file.endsWith(QLatin1String(".ply"), Qt::CaseInsensitive))
            QTest::newRow(qPrintable(file)) << file;
    }
}

void TestPlyReader::faultyRealFilesFailCleanly()
{
    SKIP_WITHOUT_SHARED_TESTDATA();
    QFETCH(QString, file);
    // The mesh starts with a good file, so there is content that a failed load could damage.
    Mesh mesh;
    const QByteArray good = plyFile(Format::Ascii, {fourVertices(), faceElement({{3, 0, 1, 2}})});
    QCOMPARE(loadPly(mesh, write(good, QStringLiteral("good.ply"))), 0);
    const MeshLists before(mesh);

    const MeshReadResult result = readPly(sharedTestFile(file));
    // A faulty file may still be read in part, but not silently: there has to be an error or at
    // least a warning.
    QVERIFY(!result.ok() || !result.warnings.isEmpty());
    // For a file read with warnings loadPly would rightly replace the mesh, so the unchanged mesh
    // is demanded only after an error.
    if (!result.ok()) {
        QCOMPARE(loadPly(mesh, sharedTestFile(file)), 1);
        QVERIFY(MeshLists(mesh) == before);
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. This is also why colours travel
// through the rows as lists of floats.
QTEST_GUILESS_MAIN(TestPlyReader)
#include "tst_plyreader.moc"
