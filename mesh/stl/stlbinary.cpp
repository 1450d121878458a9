// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/stl/stlbinary.h"

#include "mesh/largearray.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <type_traits>

static_assert(sizeof(QVector3D) == 3 * sizeof(float) && std::is_trivially_copyable_v<QVector3D>,
              "corners are copied straight from the file's records");

namespace {

// How many triangles the corner list makes room for, `done` being read. The count alone may be
// anything: only what the file holds is allocated; where its size is unknown the room doubles as
// triangles come.
qint64 triangleRoom(const FileStream &file, qint64 count, qint64 done)
{
    if (file.sizeKnown())
        return std::min(count, done + file.remaining() / binaryStlRecord);
    return doubledRoom(done, count);
}

} // namespace

void readBinaryStlCorners(FileStream &file, MeshReadResult &result)
{
    const qint32 announced = qFromLittleEndian<qint32>(file.data() + 80);
    file.consume(binaryStlPreamble);
    if (announced < 0)
        result.warnings << QCoreApplication::translate(
                               "StlReader", "The header announces %1 triangles; none read")
                               .arg(announced);
    const qint64 count = std::max<qint64>(announced, 0);

    QList<QVector3D> &corners = result.geometry.vertices;
    qint64 done = 0;
    for (qint64 room = triangleRoom(file, count, 0); room > done;
         room = triangleRoom(file, count, done)) {
        growLarge(corners, 3 * room);
        QVector3D *corner = corners.data() + 3 * done;
        while (done < room && file.require(binaryStlRecord)) {
            const qint64 batch = std::min<qint64>(room - done, file.available() / binaryStlRecord);
            const char *record = file.data();
            for (qint64 t = 0; t < batch; ++t, record += binaryStlRecord, corner += 3)
                qFromLittleEndian<float>(record + 12, 9, corner); // the stored normal is not used
            file.consume(batch * binaryStlRecord);
            done += batch;
        }
        if (done < room)
            break;
    }
    corners.resize(3 * done);
    if (done == count)
        return;
    if (done == 0)
        result.error = QCoreApplication::translate(
                           "StlReader", "The header announces %1 triangles but the file holds none")
                           .arg(announced);
    else
        result.warnings << QCoreApplication::translate(
                               "StlReader", "The header announces %1 triangles but the file holds "
                                            "only %2 complete ones; %2 read")
                               .arg(announced)
                               .arg(done);
}
