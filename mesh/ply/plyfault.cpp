#include "mesh/ply/plyfault.h"

#include "mesh/filestream.h"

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
    const QString record = QStringLiteral("element '%1', record %2 of %3")
                               .arg(QString::fromUtf8(element.name))
                               .arg(position.record + 1)
                               .arg(element.count);
    if (fault.fault == PlyFault::EndOfFile)
        return QStringLiteral("Unexpected end of file in ") + record;
    const QString where =
        QStringLiteral(" in %1, property '%2'")
            .arg(record, QString::fromUtf8(element.properties[position.property].name));
    const QString detail = QString::fromUtf8(fault.detail);
    QString what;
    switch (fault.fault) {
    case PlyFault::BadNumber:
        what = QStringLiteral("Bad number '%1'").arg(detail);
        break;
    case PlyFault::NegativeCount:
        what = QStringLiteral("Negative list count %1").arg(detail);
        break;
    case PlyFault::OversizedCount:
        what = QStringLiteral("List count %1 runs past the end of the file").arg(detail);
        break;
    case PlyFault::None:
    case PlyFault::EndOfFile:
        break;
    }
    return what + where;
}
