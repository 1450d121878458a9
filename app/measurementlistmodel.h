// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/lengthunit.h"
#include "mesh/pointcloud.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// The stored point sets as a table, a row per set in list order: its place in the list, kind,
// value, text, colour and number of points. Sorting is left to a proxy, by sortRole.
class MeasurementListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        IndexColumn,
        KindColumn,
        ValueColumn,
        TextColumn,
        ColorColumn,
        PointsColumn,
        ColumnCount
    };
    // What a column sorts by: numbers for the place, value and points, else the text shown.
    static constexpr int sortRole = Qt::UserRole;

    explicit MeasurementListModel(QObject *parent = nullptr);

    // Lists the stored sets of `sets` (all but the last, the current set) with their values in
    // `unit`; nothing happens when they are listed so already.
    void setSets(const QList<PointCloud> &sets, LengthUnit unit);
    // The kinds, values and headers in the language now in place.
    void retranslate();

    // A row as a spreadsheet takes it from the clipboard: the columns as shown, the whole text,
    // the colour as #rrggbb, separated by tabs; a field with a tab, a line break or a quote in
    // quotes, its quotes doubled.
    QString rowText(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        QString kind;
        QString value;  // empty for annotations
        double number;  // the value, to sort by; below all values for none
        int pointCount; // as picked: an area's corners
    };

    QString field(int row, int column) const;
    void makeRows();

    QList<PointCloud> stored;
    LengthUnit unit = LengthUnit::Millimetre;
    QList<Row> rows;
};
