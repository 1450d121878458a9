// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/objpart.h"

#include "mesh/largearray.h"
#include "mesh/obj/objcorners.h"

#include <algorithm>

bool ObjPart::vertex(const float *values, int count)
{
    return vertices.addPosition(values, count);
}

bool ObjPart::texCoord(const QVector2D &coordinates)
{
    return vertices.addTexCoord(coordinates);
}

void ObjPart::normal(const QVector3D &normal)
{
    vertices.addNormal(normal);
}

void ObjPart::expect(qint64 bytes)
{
    // As many bytes as the text: more than most files' faces take, so that the faces are not
    // copied as they grow.
    faces.reserve(size_t(bytes) / sizeof(int));
    adviseHugePages(faces.data(), faces.capacity() * sizeof(int));
}

void ObjPart::face(const int *positions, const int *texCoords, qsizetype count)
{
    vertices.faceCame();
    // Most files count corners from the start: their numbers become indices here, on this part's
    // thread, and whether they all hold is told by their largest once the parts before are read.
    bool counted = count >= 3;
    for (qsizetype i = 0; i < count; ++i)
        counted = counted && positions[i] > 0 && (texCoords[i] > 0 || texCoords[i] == noNumber);
    const size_t at = faces.size();
    const Run run{at, int(count), int(vertices.positionCount()), int(vertices.texCoordCount()),
                  counted};
    if (runs.empty() || runs.back().corners != run.corners ||
        runs.back().positionsBefore != run.positionsBefore ||
        runs.back().texCoordsBefore != run.texCoordsBefore || runs.back().counted != counted)
        runs.push_back(run);
    faces.resize(at + 2 * size_t(count));
    int *record = faces.data() + at;
    if (!counted) {
        std::copy(texCoords, texCoords + count, std::copy(positions, positions + count, record));
        return;
    }
    Run &last = runs.back();
    for (qsizetype i = 0; i < count; ++i) {
        record[i] = positions[i] - 1;
        record[count + i] = texCoords[i] == noNumber ? ObjCorners::noTexCoord : texCoords[i] - 1;
        last.largestPosition = std::max(last.largestPosition, record[i]);
        last.largestTexCoord = std::max(last.largestTexCoord, record[count + i]);
    }
}

void ObjPart::resolve(qsizetype positionsBefore, qsizetype texCoordsBefore)
{
    for (size_t r = 0; r < runs.size(); ++r) {
        const Run &run = runs[r];
        const qsizetype knownPositions = positionsBefore + run.positionsBefore;
        const qsizetype knownTexCoords = texCoordsBefore + run.texCoordsBefore;
        if (run.counted && run.largestPosition < knownPositions &&
            run.largestTexCoord < knownTexCoords)
            continue; // every corner holds
        const size_t end = r + 1 < runs.size() ? runs[r + 1].at : faces.size();
        for (size_t at = run.at; at < end; at += 2 * size_t(run.corners)) {
            int *positions = faces.data() + at;
            int *texCoords = positions + run.corners;
            const bool valid =
                run.counted ? std::all_of(positions, texCoords,
                                          [&](int p) { return p < knownPositions; }) &&
                                  std::all_of(texCoords, texCoords + run.corners,
                                              [&](int t) { return t < knownTexCoords; })
                            : resolveCorners(positions, texCoords, run.corners, knownPositions,
                                             knownTexCoords, positions, texCoords);
            if (!valid)
                positions[0] = -1;
        }
    }
}

void ObjPart::materialLibrary(const QString &names)
{
    events.append({qsizetype(faces.size()), true, names, 0});
}

void ObjPart::useMaterial(const QString &name, int lineNumber)
{
    events.append({qsizetype(faces.size()), false, name, lineNumber});
}

void ObjPart::lineOrPoint(bool line)
{
    ++(line ? lines : points);
}

void ObjPart::unknown(const QByteArray &keyword, int lineNumber, int column)
{
    if (unknownStatements++ > 0)
        return;
    firstUnknown = keyword;
    firstUnknownLine = lineNumber;
    firstUnknownColumn = column;
}
