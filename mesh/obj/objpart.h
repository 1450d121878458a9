// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/obj/objstatements.h"
#include "mesh/obj/objvertices.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

class ObjBuilder;

// What a part of an OBJ file after its first says, kept for the reader of the whole file to take
// in file order: faces keep their corner numbers, with the counts of vertices and texture
// coordinates before them in the part, since negative numbers count back from there.
class ObjPart : public ObjTarget
{
public:
    // Makes room for the statements of that many bytes of text.
    void expect(qint64 bytes);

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
    // Turns the faces' corner numbers into indices into the whole file's lists, where the earlier
    // parts hold that many positions and texture coordinates.
    void resolve(qsizetype positionsBefore, qsizetype texCoordsBefore);

private:
    friend class ObjBuilder;

    // A "mtllib" or "usemtl" before the face that starts at faces[faceAt].
    struct Event
    {
        qsizetype faceAt;
        bool library;
        QString name;
        int lineNumber;
    };

    ObjVertices vertices;
    // Faces that follow each other with the same corner count, the same positions and texture
    // coordinates before them in the part and numbers of the same kind, from faces[at]: a file's
    // faces mostly come in one run.
    struct Run
    {
        size_t at;
        int corners;
        int positionsBefore, texCoordsBefore;
        // Numbers counted from the start alone, kept as indices already (missing texture
        // coordinates as ObjCorners::noTexCoord): the largest of them tell whether all hold.
        bool counted;
        int largestPosition = -1, largestTexCoord = -1;
    };
    // The runs' faces, each its corners' position numbers, then their texture coordinate
    // numbers. Once resolved, all are indices, and a face that is no face starts with a position
    // of -1.
    std::vector<int> faces;
    std::vector<Run> runs;
    // Calls visit(positions, run) for each face, in order; its texture coordinates follow them.
    template <typename Visit> void forEachFace(const Visit &visit)
    {
        for (size_t r = 0; r < runs.size(); ++r) {
            const Run &run = runs[r];
            const size_t end = r + 1 < runs.size() ? runs[r + 1].at : faces.size();
            for (size_t at = run.at; at < end; at += 2 * size_t(run.corners))
                visit(faces.data() + at, run);
        }
    }
    QList<Event> events;
    qsizetype lines = 0, points = 0;
    qsizetype unknownStatements = 0;
    QByteArray firstUnknown;
    int firstUnknownLine = 0, firstUnknownColumn = 0;
};
