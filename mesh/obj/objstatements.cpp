// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/obj/objstatements.h"

#include "mesh/obj/objcorners.h"
#include "mesh/obj/objtext.h"

#include <QCoreApplication>

namespace {

// Keywords that an OBJ file may hold and a scan does not need: objects, groups, smoothing
// groups, merging groups.
bool meansNothingHere(const QByteArray &keyword)
{
    return keyword == "o" || keyword == "g" || keyword == "s" || keyword == "mg";
}

} // namespace

bool ObjTarget::resolveCorners(const int *positions, const int *texCoords, qsizetype count,
                               qsizetype positionCount, qsizetype texCoordCount,
                               int *positionIndices, int *texCoordIndices)
{
    bool valid = count >= 3;
    // A number as a list index: counted from 1, or from the end when negative.
    const auto index = [](qint64 number, qsizetype known) {
        const qint64 i = number > 0 ? number - 1 : known + number;
        return i >= 0 && i < known ? int(i) : -1;
    };
    for (qsizetype i = 0; i < count; ++i) {
        const bool hasTexCoord = texCoords[i] != noNumber;
        const int p = index(positions[i], positionCount);
        const int t = hasTexCoord ? index(texCoords[i], texCoordCount) : ObjCorners::noTexCoord;
        valid = valid && p >= 0 && (t >= 0 || !hasTexCoord);
        positionIndices[i] = p;
        texCoordIndices[i] = t;
    }
    return valid;
}

bool ObjStatements::fail(const QString &what, int lineNumber, int column)
{
    fault = what;
    faultLine = lineNumber;
    faultColumn = column;
    return false;
}

QString ObjStatements::error(int firstLine) const
{
    return QCoreApplication::translate("ObjReader", "%1 in line %2, column %3")
        .arg(fault)
        .arg(faultLine + firstLine - 1)
        .arg(faultColumn);
}

bool ObjStatements::statement(const char *begin, const char *end, int lineNumber)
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
    if (keyword == "l" || keyword == "p") {
        to.lineOrPoint(keyword == "l");
    } else if (keyword == "mtllib") {
        if (words.next())
            to.materialLibrary(QString::fromUtf8(words.rest()));
    } else if (keyword == "usemtl") {
        words.next();
        to.useMaterial(QString::fromUtf8(words.rest()), lineNumber);
    } else if (!meansNothingHere(keyword) && !keyword.startsWith('#')) {
        to.unknown(keyword, lineNumber, column);
    }
    return true;
}

bool ObjStatements::numbers(ObjWords &words, int lineNumber, float *values, int fewest, int most,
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

bool ObjStatements::vertex(ObjWords &words, int lineNumber)
{
    float values[6];
    int count = 0;
    if (!numbers(words, lineNumber, values, 3, 6, count))
        return false;
    if (count == 5)
        return fail(QCoreApplication::translate(
                        "ObjReader", "Vertex with 5 numbers (expected x y z, with w or r g b)"),
                    lineNumber, 1);
    if (!to.vertex(values, count))
        return fail(QCoreApplication::translate("ObjReader", "More vertices than a mesh can hold"),
                    lineNumber, 1);
    return true;
}

bool ObjStatements::texCoord(ObjWords &words, int lineNumber)
{
    // u, then v and w, both optional.
    float values[3] = {0, 0, 0};
    int count = 0;
    if (!numbers(words, lineNumber, values, 1, 3, count))
        return false;
    if (!to.texCoord(QVector2D(values[0], values[1])))
        return fail(QCoreApplication::translate("ObjReader",
                                                "More texture coordinates than a mesh can hold"),
                    lineNumber, 1);
    return true;
}

bool ObjStatements::normal(ObjWords &words, int lineNumber)
{
    float values[3];
    int count = 0;
    if (!numbers(words, lineNumber, values, 3, 3, count))
        return false;
    to.normal(QVector3D(values[0], values[1], values[2]));
    return true;
}

bool ObjStatements::face(ObjWords &words, int lineNumber)
{
    cornerPositions.clear();
    cornerTexCoords.clear();
    while (words.next()) {
        const ObjWords corner = words;
        qint64 position = 0, texCoord = ObjTarget::noNumber, normalNumber = 0;
        bool ok = words.integer(position);
        if (ok && words.take('/')) {
            words.integer(texCoord); // "1//2" has none
            if (words.take('/'))
                ok = words.integer(normalNumber);
        }
        if (!ok || !words.atWordEnd())
            return fail(QCoreApplication::translate("ObjReader", "Bad face corner '%1'")
                            .arg(corner.shownWord()),
                        lineNumber, corner.column());
        cornerPositions.push_back(int(position));
        cornerTexCoords.push_back(int(texCoord));
    }
    to.face(cornerPositions.data(), cornerTexCoords.data(), qsizetype(cornerPositions.size()));
    return true;
}
