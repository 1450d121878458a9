// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/objbuilder.h"

#include "mesh/finitetriangles.h"
#include "mesh/materialranges.h"
#include "mesh/obj/mtlreader.h"
#include "mesh/obj/objpart.h"
#include "mesh/obj/objpaths.h"

#include <QCoreApplication>
#include <QRegularExpression>

ObjBuilder::ObjBuilder(const QString &objDirectory)
    : directory(objDirectory)
{}

bool ObjBuilder::vertex(const float *values, int count)
{
    if (!vertices.addPosition(values, count))
        return false;
    corners.addPositions(1);
    return true;
}

bool ObjBuilder::texCoord(const QVector2D &coordinates)
{
    return vertices.addTexCoord(coordinates);
}

void ObjBuilder::normal(const QVector3D &normal)
{
    vertices.addNormal(normal);
}

void ObjBuilder::face(const int *positions, const int *texCoords, qsizetype count)
{
    vertices.faceCame();
    cornerPositions.resize(size_t(count));
    cornerTexCoords.resize(size_t(count));
    addFace(resolveCorners(positions, texCoords, count, vertices.positionCount(),
                           vertices.texCoordCount(), cornerPositions.data(),
                           cornerTexCoords.data()),
            cornerPositions.data(), cornerTexCoords.data(), count);
}

void ObjBuilder::addFace(bool valid, const int *positions, const int *texCoords, qsizetype count)
{
    if (valid)
        corners.polygon(positions, texCoords, count);
    else
        ++skippedFaces;
}

void ObjBuilder::lineOrPoint(bool line)
{
    ++(line ? lines : points);
}

void ObjBuilder::unknown(const QByteArray &keyword, int lineNumber, int column)
{
    if (unknownStatements++ == 0)
        firstUnknown = QCoreApplication::translate("ObjReader", "'%1' in line %2, column %3")
                           .arg(QString::fromUtf8(keyword.left(40)))
                           .arg(lineNumber)
                           .arg(column);
}

void ObjBuilder::append(ObjPart &&part, int firstLine)
{
    corners.addPositions(part.vertices.positionCount());
    vertices.append(std::move(part.vertices));
    const auto takeEvent = [&](const ObjPart::Event &event) {
        if (event.library)
            materialLibrary(event.name);
        else
            useMaterial(event.name, event.lineNumber + firstLine - 1);
    };
    auto event = part.events.cbegin();
    const int *faces = part.faces.data();
    part.forEachFace([&](const int *positions, const ObjPart::Run &run) {
        for (; event != part.events.cend() && event->faceAt == positions - faces; ++event)
            takeEvent(*event);
        addFace(positions[0] >= 0, positions, positions + run.corners, run.corners);
    });
    for (; event != part.events.cend(); ++event)
        takeEvent(*event);
    lines += part.lines;
    points += part.points;
    if (part.unknownStatements > 0) {
        unknown(part.firstUnknown, part.firstUnknownLine + firstLine - 1, part.firstUnknownColumn);
        unknownStatements += part.unknownStatements - 1;
    }
    part = ObjPart();
}

void ObjBuilder::materialLibrary(const QString &whole)
{
    // Several names may follow, or one with spaces in it.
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

void ObjBuilder::useMaterial(const QString &name, int lineNumber)
{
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

void ObjBuilder::endRange()
{
    const int triangles = int(corners.triangleCount());
    if (triangles > rangeStart)
        ranges.append({rangeStart, triangles - rangeStart, currentMaterial});
    rangeStart = triangles;
}

void ObjBuilder::resolveMaterials(MeshGeometry &geometry, QStringList &warnings)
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

MeshReadResult ObjBuilder::finish()
{
    MeshReadResult result;
    MeshGeometry &geometry = result.geometry;
    QStringList &warnings = result.warnings;
    warnings << libraryWarnings;
    const qsizetype positionCount = vertices.positionCount();
    endRange();
    const QList<int> splitPositions =
        corners.finish(positionCount, vertices.texCoords, geometry.indices, geometry.texCoords,
                       geometry.positionIds);
    vertices.texCoords = QList<QVector2D>();
    geometry.vertices = std::move(vertices.positions);
    if (vertices.colours.isEmpty())
        vertices.colours = QList<QVector3D>(positionCount, QVector3D(1, 1, 1));
    geometry.colors = std::move(vertices.colours);
    for (const int position : splitPositions) {
        geometry.vertices.append(geometry.vertices[position]);
        geometry.colors.append(geometry.colors[position]);
    }
    if (geometry.isPointCloud() && vertices.normals.size() == geometry.vertices.size())
        geometry.normals = std::move(vertices.normals);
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
