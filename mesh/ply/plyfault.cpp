// SPDX-License-Identifier: GPL-3.0-or-later
#include "mesh/ply/plyfault.h"

#include "mesh/filestream.h"

#include <QCoreApplication>

bool PlyFaultRecord::fail(PlyFault what, const QByteArray &text)
{
    fault = what;
    detail = text;
    return false;
}

bool PlyFaultRecord::checkListCount(qint64 count, qint64 entryBytes, qint64 slack,
                                    FileStream &stream)
{
    if (count < 0)
        return fail(PlyFault::NegativeCount, QByteArray::number(count));
    if (count > 0 && !stream.holds(count * entryBytes - slack))
        return fail(PlyFault::OversizedCount, QByteArray::number(count));
    return true;
}

QString describePlyFault(const PlyFaultRecord &fault, const PlyElement &element,
                         const PlyPosition &position)
{
    const QString record =
        QCoreApplication::translate("PlyReader", "element '%1', record %2 of %3")
            .arg(QString::fromUtf8(element.name), QString::number(position.record + 1),
                 QString::number(element.count));
    if (fault.fault == PlyFault::EndOfFile)
        return QCoreApplication::translate("PlyReader", "Unexpected end of file in %1").arg(record);
    const QString detail = QString::fromUtf8(fault.detail);
    QString what;
    switch (fault.fault) {
    case PlyFault::BadNumber:
        what = QCoreApplication::translate("PlyReader", "Bad number '%1'").arg(detail);
        break;
    case PlyFault::NegativeCount:
        what = QCoreApplication::translate("PlyReader", "Negative list count %1").arg(detail);
        break;
    case PlyFault::OversizedCount:
        what =
            QCoreApplication::translate("PlyReader", "List count %1 runs past the end of the file")
                .arg(detail);
        break;
    case PlyFault::None:
    case PlyFault::EndOfFile:
        break;
    }
    return QCoreApplication::translate("PlyReader", "%1 in %2, property '%3'")
        .arg(what, record, QString::fromUtf8(element.properties[position.property].name));
}
