// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshreadresult.h"
#include "mesh/obj/objcorners.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector2D>
#include <QVector3D>

#include <vector>

class ObjWords;

// Reads the statements of an OBJ file one by one: "v" (with an optional colour), "vt", "vn",
// "f" in all four corner forms with negative (relative) numbers, "mtllib" and "usemtl"; "o", "g"
// and "s" mean nothing to a scan, "l" and "p" are counted and left out. The material libraries
// are read as they are named, beside the OBJ file.
class ObjParser
{
public:
    explicit ObjParser(const QString &objDirectory);

    // One statement, its line continuations joined. False on an error, which error() tells.
    bool statement(const char *begin, const char *end, int lineNumber);
    const QString &error() const { return fault; }
    // Records an error at the place; returns false.
    bool fail(const QString &what, int lineNumber, int column);

    // The geometry and the warnings of the whole file.
    MeshReadResult finish();

private:
    bool vertex(ObjWords &words, int lineNumber);
    bool texCoord(ObjWords &words, int lineNumber);
    bool normal(ObjWords &words, int lineNumber);
    bool face(ObjWords &words, int lineNumber);
    bool numbers(ObjWords &words, int lineNumber, float *values, int fewest, int most, int &count);
    void materialLibrary(ObjWords &words);
    void useMaterial(ObjWords &words, int lineNumber);
    void endRange();
    void resolveMaterials(MeshGeometry &geometry, QStringList &warnings);

    QString directory;
    QString fault;

    QList<QVector3D> positions;
    QList<QVector3D> colours; // empty until a vertex has a colour
    QList<QVector2D> texCoords;
    QList<QVector3D> normals; // kept only while no face came: a point cloud's
    qsizetype normalCount = 0;
    bool faceSeen = false;
    ObjCorners corners;
    std::vector<int> cornerPositions, cornerTexCoords;
    qsizetype skippedFaces = 0;
    qsizetype lines = 0, points = 0;
    qsizetype unknownStatements = 0;
    QString firstUnknown; // the first unknown statement, with its line

    QStringList libraryNames; // as the file names them, each once
    bool librariesFound = true;
    QHash<QString, MeshMaterial> library;
    QStringList libraryWarnings;
    QStringList usedMaterials; // in the order of their first "usemtl"
    QList<int> usedInLine;
    int currentMaterial = -1; // into usedMaterials; -1 before any "usemtl"
    int rangeStart = 0;
    QList<MaterialRange> ranges; // material -1 for faces before any "usemtl"
};
