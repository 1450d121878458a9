// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurementlistmodel.h"

#include "points/setvalue.h"

#include <QColor>

#include <algorithm>
#include <limits>

namespace {

QString kindName(int typeId)
{
    switch (typeId) {
    case PointCloud::Annotation:
        return MeasurementListModel::tr("Annotation");
    case PointCloud::Distance:
        return MeasurementListModel::tr("Distance");
    case PointCloud::Angle:
        return MeasurementListModel::tr("Angle");
    case PointCloud::Area:
        return MeasurementListModel::tr("Area");
    default:
        return MeasurementListModel::tr("Points");
    }
}

QString spreadsheetField(QString text)
{
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('"')))
        return text;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

MeasurementListModel::MeasurementListModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void MeasurementListModel::setSets(const QList<PointCloud> &sets, LengthUnit newUnit)
{
    const QList<PointCloud> newStored = sets.mid(0, std::max<qsizetype>(sets.size() - 1, 0));
    if (newStored == stored && newUnit == unit && rows.size() == stored.size())
        return;
    beginResetModel();
    stored = newStored;
    unit = newUnit;
    makeRows();
    endResetModel();
}

void MeasurementListModel::retranslate()
{
    makeRows();
    if (!rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows.size()) - 1, ColumnCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void MeasurementListModel::makeRows()
{
    rows.clear();
    rows.reserve(stored.size());
    for (const PointCloud &set : std::as_const(stored)) {
        const std::optional<SetValue> value = storedSetValue(set, unit);
        rows << Row{kindName(set.typeId), value ? valueText(*value) : QString(),
                    value ? value->total.value : -std::numeric_limits<double>::infinity(),
                    int(pickedPoints(set).size())};
    }
}

int MeasurementListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int MeasurementListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString MeasurementListModel::field(int row, int column) const
{
    const PointCloud &set = stored[row];
    switch (column) {
    case IndexColumn:
        return QString::number(row + 1);
    case KindColumn:
        return rows[row].kind;
    case ValueColumn:
        return rows[row].value;
    case TextColumn:
        return set.text;
    case ColorColumn:
        return set.color.isValid() ? set.color.name() : QString();
    default:
        return QString::number(rows[row].pointCount);
    }
}

QVariant MeasurementListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // One line per row; the whole text is in its tooltip.
        if (column == TextColumn)
            return QString(stored[row].text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return field(row, column);
    case Qt::ToolTipRole:
        return column == TextColumn ? QVariant(stored[row].text) : QVariant();
    case Qt::DecorationRole:
        return column == ColorColumn ? QVariant(stored[row].color) : QVariant();
    case Qt::TextAlignmentRole:
        return column == IndexColumn || column == PointsColumn
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    case sortRole:
        switch (column) {
        case IndexColumn:
            return row;
        case ValueColumn:
            return rows[row].number;
        case PointsColumn:
            return rows[row].pointCount;
        default:
            return field(row, column);
        }
    default:
        return QVariant();
    }
}

QVariant MeasurementListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case IndexColumn:
        return tr("#");
    case KindColumn:
        return tr("Kind");
    case ValueColumn:
        return tr("Value");
    case TextColumn:
        return tr("Text");
    case ColorColumn:
        return tr("Colour");
    case PointsColumn:
        return tr("Points");
    default:
        return QVariant();
    }
}

QString MeasurementListModel::rowText(int row) const
{
    QStringList fields;
    for (int column = 0; column < ColumnCount; ++column)
        fields << spreadsheetField(field(row, column));
    return fields.join(QLatin1Char('\t'));
}
