// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/meshreadresult.h"
#include "mesh/obj/objcorners.h"
#include "mesh/obj/objstatements.h"
#include "mesh/obj/objvertices.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class ObjPart;

// Builds the mesh of a whole OBJ file from its statements, taken one by one or a part at a time:
// "l" and "p" are counted and left out. The material libraries are read as they are named,
// beside the OBJ file.
class ObjBuilder : public ObjTarget
{
public:
    explicit ObjBuilder(const QString &objDirectory);

    bool vertex(const float *values, int count) override;
    bool texCoord(const QVector2D &coordinates) override;
    void normal(const QVector3D &normal) override;
    void face(const int *positions, const int *texCoords, qsizetype count) override;
    void materialLibrary(const QString &names) override;
    void useMaterial(const QString &name, int lineNumber) override;
    void lineOrPoint(bool line) override;
    void unknown(const QByteArray &keyword, int lineNumber, int column) override;

    qsizetype positionCount() const { return vertices.positionCount(); }
    qsizetype texCoordCount() const { return vertices.texCoordCount(); }
    // The statements of the part after those taken so far, resolved against the counts here, whose
    // first line is `firstLine`.
    void append(ObjPart &&part, int firstLine);

    // The geometry and the warnings of the whole file.
    MeshReadResult finish();

private:
    void addFace(bool valid, const int *positions, const int *texCoords, qsizetype count);
    void endRange();
    void resolveMaterials(MeshGeometry &geometry, QStringList &warnings);

    QString directory;

    ObjVertices vertices;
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
