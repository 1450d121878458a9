#include "mesh/stl/stlbinary.h"

#include "mesh/largearray.h"

#include <QtEndian>

#include <algorithm>
#include <type_traits>

static_assert(sizeof(QVector3D) == 3 * sizeof(float) && std::is_trivially_copyable_v<QVector3D>,
              "corners are copied straight from the file's records");

void readBinaryStlCorners(FileStream &file, MeshReadResult &result)
{
    const qint32 announced = qFromLittleEndian<qint32>(file.data() + 80);
    file.consume(binaryStlPreamble);

    // The count alone may be anything: only what the file holds is allocated and read.
    const qint64 held = file.remaining() / binaryStlRecord;
    qint64 count = std::max<qint64>(announced, 0);
    if (announced < 0)
        result.warnings
            << QStringLiteral("the header announces %1 triangles; none read").arg(announced);
    if (count > held) {
        if (held == 0) {
            result.error =
                QStringLiteral("the header announces %1 triangles but the file holds none")
                    .arg(announced);
            return;
        }
        result.warnings << QStringLiteral("the header announces %1 triangles but the file holds "
                                          "only %2 complete ones; %2 read")
                               .arg(announced)
                               .arg(held);
        count = held;
    }

    QList<QVector3D> &corners = result.geometry.vertices;
    allocateLarge(corners, 3 * count);
    QVector3D *corner = corners.data();
    qint64 left = count;
    while (left > 0 && file.require(binaryStlRecord)) {
        const qint64 batch = std::min<qint64>(left, file.available() / binaryStlRecord);
        const char *record = file.data();
        for (qint64 t = 0; t < batch; ++t, record += binaryStlRecord, corner += 3)
            qFromLittleEndian<float>(record + 12, 9, corner); // the stored normal is not used
        file.consume(batch * binaryStlRecord);
        left -= batch;
    }
    if (left > 0) { // the file shrank while being read
        corners.resize(3 * (count - left));
        result.warnings << QStringLiteral("the file ended after %1 triangles").arg(count - left);
    }
}
