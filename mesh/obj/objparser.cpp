// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/objparser.h"

#include "mesh/finitetriangles.h"
#include "mesh/materialranges.h"
#include "mesh/obj/mtlreader.h"
#include "mesh/obj/objpaths.h"
#include "mesh/obj/objtext.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <climits>

namespace {

// Keywords that an OBJ file may hold and a scan does not need: objects, groups, smoothing
// groups, merging groups.
bool meansNothingHere(const QByteArray &keyword)
{
    return keyword == "o" || keyword == "g" || keyword == "s" || keyword == "mg";
}

} // namespace

ObjParser::ObjParser(const QString &objDirectory)
    : directory(objDirectory)
{}

bool ObjParser::fail(const QString &what, int lineNumber, int column)
{
    fault = QCoreApplication::translate("ObjReader", "%1 in line %2, column %3")
                .arg(what)
                .arg(lineNumber)
                .arg(column);
    return false;
}

bool ObjParser::statement(const char *begin, const char *end, int lineNumber)
{
    ObjWords words(begin, end);
    if (!words.next())
        return true;
    // The frequent statements first, without making a word of them.
    const char first = *begin == ' ' || *begin == '\t' ? 0 : *begin;
    const char second = end - begin > 1 ? begin[1] : 0;
    const bool shortWord = end - begin > 2 && (begin[2] == ' ' || begin[2] == '\t');
    if (first == 'v' && (second == ' ' || second == '\t')) {
        words.skipWord();
        return vertex(words, lineNumber);
    }
    if (first == 'f' && (second == ' ' || second == '\t')) {
        words.skipWord();
        return face(words, lineNumber);
    }
    if (first == 'v' && second == 't' && shortWord) {
        words.skipWord();
        return texCoord(words, lineNumber);
    }
    if (first == 'v' && second == 'n' && shortWord) {
        words.skipWord();
        return normal(words, lineNumber);
    }
    const int column = words.column();
    const QByteArray keyword = words.word();
    if (keyword == "v" || keyword == "f" || keyword == "vt" || keyword == "vn")
        return fail(QCoreApplication::translate("ObjReader", "'%1' without values")
                        .arg(QString::fromUtf8(keyword)),
                    lineNumber, words.column());
    if (keyword == "l")
        ++lines;
    else if (keyword == "p")
        ++points;
    else if (keyword == "mtllib")
        materialLibrary(words);
    else if (keyword == "usemtl")
        useMaterial(words, lineNumber);
    else if (!meansNothingHere(keyword) && !keyword.startsWith('#')) {
        if (unknownStatements++ == 0)
            firstUnknown = QCoreApplication::translate("ObjReader", "'%1' in line %2, column %3")
                               .arg(QString::fromUtf8(keyword.left(40)))
                               .arg(lineNumber)
                               .arg(column);
    }
    return true;
}

bool ObjParser::numbers(ObjWords &words, int lineNumber, float *values, int fewest, int most,
                        int &count)
{
    for (count = 0; count < most && words.next(); ++count) {
        if (!words.number(values[count]))
            return fail(
                QCoreApplication::translate("ObjReader", "Bad number '%1'").arg(words.shownWord()),
                lineNumber, words.column());
    }
    if (count < fewest)
        return fail(QCoreApplication::translate("ObjReader", "Too few numbers (%1 of %2)")
                        .arg(count)
                        .arg(fewest),
                    lineNumber, words.column());
    if (words.next())
        return fail(QCoreApplication::translate("ObjReader", "Too many numbers"), lineNumber,
                    words.column());
    return true;
}

bool ObjParser::vertex(ObjWords &words, int lineNumber)
{
    // x y z, then a weight w or a colour r g b.
    float values[6];
    int count = 0;
    if (!numbers(words, lineNumber, values, 3, 6, count))
        return false;
    if (count == 5)
        return fail(QCoreApplication::translate(
                        "ObjReader", "Vertex with 5 numbers (expected x y z, with w or r g b)"),
                    lineNumber, 1);
    if (positions.size() == INT_MAX)
        return fail(QCoreApplication::translate("ObjReader", "More vertices than a mesh can hold"),
                    lineNumber, 1);
    positions.append(QVector3D(values[0], values[1], values[2]));
    corners.addPosition();
    if (count == 6) {
        if (colours.isEmpty())
            colours = QList<QVector3D>(positions.size() - 1, QVector3D(1, 1, 1));
        colours.append(QVector3D(values[3], values[4], values[5]));
    } else if (!colours.isEmpty()) {
        colours.append(QVector3D(1, 1, 1));
    }
    return true;
}

bool ObjParser::texCoord(ObjWords &words, int lineNumber)
{
    // u, then v and w, both optional.
    float values[3] = {0, 0, 0};
    int count = 0;
    if (!numbers(words, lineNumber, values, 1, 3, count))
        return false;
    if (texCoords.size() == INT_MAX)
        return fail(QCoreApplication::translate("ObjReader",
                                                "More texture coordinates than a mesh can hold"),
                    lineNumber, 1);
    texCoords.append(QVector2D(values[0], values[1]));
    return true;
}

bool ObjParser::normal(ObjWords &words, int lineNumber)
{
    float values[3];
    int count = 0;
    if (!numbers(words, lineNumber, values, 3, 3, count))
        return false;
    ++normalCount;
    if (!faceSeen)
        normals.append(QVector3D(values[0], values[1], values[2]));
    return true;
}

bool ObjParser::face(ObjWords &words, int lineNumber)
{
    if (!faceSeen) {
        faceSeen = true;
        normals = QList<QVector3D>(); // only point clouds use them
    }
    cornerPositions.clear();
    cornerTexCoords.clear();
    bool valid = true;
    // A number as a list index: counted from 1, or from the end when negative.
    const auto resolve = [](qint64 number, qsizetype count) {
        const qint64 index = number > 0 ? number - 1 : count + number;
        return index >= 0 && index < count ? int(index) : -1;
    };
    while (words.next()) {
        const ObjWords corner = words;
        qint64 position = 0, texCoord = 0, normalNumber = 0;
        bool hasTexCoord = false;
        bool ok = words.integer(position);
        if (ok && words.take('/')) {
            hasTexCoord = words.integer(texCoord);
            if (words.take('/'))
                ok = words.integer(normalNumber);
        }
        if (!ok || !words.atWordEnd())
            return fail(QCoreApplication::translate("ObjReader", "Bad face corner '%1'")
                            .arg(corner.shownWord()),
                        lineNumber, corner.column());
        const int p = resolve(position, positions.size());
        const int t = hasTexCoord ? resolve(texCoord, texCoords.size()) : ObjCorners::noTexCoord;
        valid = valid && p >= 0 && (t >= 0 || !hasTexCoord);
        cornerPositions.push_back(p);
        cornerTexCoords.push_back(t);
    }
    if (!valid || cornerPositions.size() < 3) {
        ++skippedFaces;
        return true;
    }
    corners.polygon(cornerPositions.data(), cornerTexCoords.data(),
                    qsizetype(cornerPositions.size()));
    return true;
}

void ObjParser::materialLibrary(ObjWords &words)
{
    if (!words.next())
        return;
    // Several names may follow, or one with spaces in it.
    const QString whole = QString::fromUtf8(words.rest());
    QStringList names{whole};
    if (findReferencedFile(directory, whole).isEmpty())
        names = whole.split(QRegularExpression(QStringLiteral("[ \t]+")), Qt::SkipEmptyParts);
    for (const QString &name : std::as_const(names)) {
        if (libraryNames.contains(name))
            continue;
        libraryNames << name;
        const QString path = findReferencedFile(directory, name);
        librariesFound = librariesFound && !path.isEmpty();
        if (path.isEmpty())
            libraryWarnings << QCoreApplication::translate("ObjReader",
                                                           "Material library '%1' not found")
                                   .arg(name);
        else
            readMtl(path, name, library, libraryWarnings);
    }
}

void ObjParser::useMaterial(ObjWords &words, int lineNumber)
{
    words.next();
    const QString name = QString::fromUtf8(words.rest());
    int material = int(usedMaterials.indexOf(name));
    if (material < 0) {
        material = int(usedMaterials.size());
        usedMaterials << name;
        usedInLine << lineNumber;
    }
    if (material == currentMaterial)
        return;
    endRange();
    currentMaterial = material;
}

void ObjParser::endRange()
{
    const int triangles = int(corners.triangleCount());
    if (triangles > rangeStart)
        ranges.append({rangeStart, triangles - rangeStart, currentMaterial});
    rangeStart = triangles;
}

void ObjParser::resolveMaterials(MeshGeometry &geometry, QStringList &warnings)
{
    // Without a library, "usemtl" names nothing: many writers put "usemtl Default" in any case.
    if (libraryNames.isEmpty())
        return;
    QList<MeshMaterial> materials;
    bool anyDefined = false;
    for (qsizetype i = 0; i < usedMaterials.size(); ++i) {
        const auto found = library.constFind(usedMaterials[i]);
        anyDefined = anyDefined || found != library.cend();
        if (found != library.cend()) {
            materials << found.value();
        } else {
            // A library that was not found has been named already.
            if (librariesFound)
                warnings << QCoreApplication::translate(
                                "ObjReader", "Material '%1' not defined (used in line %2)")
                                .arg(usedMaterials[i])
                                .arg(usedInLine[i]);
            MeshMaterial undefined;
            undefined.name = usedMaterials[i];
            materials << undefined;
        }
    }
    if (!anyDefined)
        return;
    // Faces before any "usemtl" are white.
    const int unnamed = int(materials.size());
    for (MaterialRange &range : ranges) {
        if (range.material < 0)
            range.material = unnamed;
    }
    if (!ranges.isEmpty() && ranges.first().material == unnamed)
        materials << MeshMaterial();
    geometry.materials = std::move(materials);
    geometry.materialRanges = std::move(ranges);
}

MeshReadResult ObjParser::finish()
{
    MeshReadResult result;
    MeshGeometry &geometry = result.geometry;
    QStringList &warnings = result.warnings;
    warnings << libraryWarnings;
    const qsizetype positionCount = positions.size();
    endRange();
    const QList<int> splitPositions = corners.finish(positionCount, texCoords, geometry.indices,
                                                     geometry.texCoords, geometry.positionIds);
    texCoords = QList<QVector2D>();
    geometry.vertices = std::move(positions);
    if (colours.isEmpty())
        colours = QList<QVector3D>(positionCount, QVector3D(1, 1, 1));
    geometry.colors = std::move(colours);
    for (const int position : splitPositions) {
        geometry.vertices.append(geometry.vertices[position]);
        geometry.colors.append(geometry.colors[position]);
    }
    if (geometry.isPointCloud() && normals.size() == geometry.vertices.size())
        geometry.normals = std::move(normals);
    resolveMaterials(geometry, warnings);

    if (skippedFaces > 0)
        warnings << QCoreApplication::translate(
                        "ObjReader", "Faces skipped (fewer than three corners, or a corner "
                                     "number outside the vertices or texture coordinates before "
                                     "it): %1")
                        .arg(skippedFaces);
    if (lines > 0)
        warnings << QCoreApplication::translate("ObjReader", "Lines ('l') left out: %1").arg(lines);
    if (points > 0)
        warnings
            << QCoreApplication::translate("ObjReader", "Points ('p') left out: %1").arg(points);
    if (unknownStatements > 0)
        warnings << QCoreApplication::translate(
                        "ObjReader", "Statements not understood and left out: %1, the first %2")
                        .arg(unknownStatements)
                        .arg(firstUnknown);
    if (const qsizetype dropped = dropNonFiniteTriangles(geometry))
        warnings << nonFiniteTrianglesWarning(dropped);
    if (!geometry.materials.isEmpty())
        groupTrianglesByMaterial(geometry);
    return result;
}
