// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector2D>
#include <QVector3D>

#include <climits>
#include <vector>

class ObjWords;

// What the statements of an OBJ file say, taken by the reader of the whole file or of a part.
class ObjTarget
{
public:
    // A face corner without texture coordinates; file numbers never reach it.
    static constexpr int noNumber = INT_MIN;

    virtual ~ObjTarget() = default;
    // Turns a face's corner numbers, counted back from `positionCount` and `texCoordCount` when
    // negative, into list indices (texture coordinates ObjCorners::noTexCoord where there are
    // none), written to `positionIndices` and `texCoordIndices`, which may be the numbers. False
    // for fewer than three corners or a corner outside the lists.
    static bool resolveCorners(const int *positions, const int *texCoords, qsizetype count,
                               qsizetype positionCount, qsizetype texCoordCount,
                               int *positionIndices, int *texCoordIndices);

    // x y z, then a weight w or a colour r g b: 3, 4 or 6 values. False when no more fit.
    virtual bool vertex(const float *values, int count) = 0;
    virtual bool texCoord(const QVector2D &coordinates) = 0;
    virtual void normal(const QVector3D &normal) = 0;
    // The corners' numbers as the file gives them: from 1, or from the end when negative.
    virtual void face(const int *positions, const int *texCoords, qsizetype count) = 0;
    virtual void materialLibrary(const QString &names) = 0;
    virtual void useMaterial(const QString &name, int lineNumber) = 0;
    // "l" and "p".
    virtual void lineOrPoint(bool line) = 0;
    virtual void unknown(const QByteArray &keyword, int lineNumber, int column) = 0;
};

// Reads OBJ statements one by one into a target: "v" (with an optional colour), "vt", "vn", "f"
// in all four corner forms, "mtllib" and "usemtl"; "o", "g" and "s" mean nothing to a scan.
class ObjStatements
{
public:
    explicit ObjStatements(ObjTarget &target)
        : to(target)
    {}

    // One statement, its line continuations joined. False on an error, which error() tells.
    bool statement(const char *begin, const char *end, int lineNumber);
    // Records an error at the place; returns false.
    bool fail(const QString &what, int lineNumber, int column);
    bool failed() const { return !fault.isEmpty(); }
    // The error with its line, counted on from `firstLine` (that of a part's first line).
    QString error(int firstLine = 1) const;

private:
    bool vertex(ObjWords &words, int lineNumber);
    bool texCoord(ObjWords &words, int lineNumber);
    bool normal(ObjWords &words, int lineNumber);
    bool face(ObjWords &words, int lineNumber);
    bool numbers(ObjWords &words, int lineNumber, float *values, int fewest, int most, int &count);

    ObjTarget &to;
    QString fault;
    int faultLine = 0;
    int faultColumn = 0;
    std::vector<int> cornerPositions, cornerTexCoords;
};
