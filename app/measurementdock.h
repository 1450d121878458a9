// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mesh/lengthunit.h"
#include "mesh/pointcloud.h"

#include <QDockWidget>
#include <QList>

class MeasurementListModel;
class QAction;
class QSortFilterProxyModel;
class QTableView;

// The dock "Measurements and annotations": every stored point set in a table that sorts by any
// column. It reports what the user does with its rows and leaves the changes to the window:
// selecting a row, double-clicking one (the colour column edits the colour, any other the text),
// Delete on the selected rows. Ctrl+C copies the selected rows, or all, for a spreadsheet.
class MeasurementDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit MeasurementDock(QWidget *parent);

    // Lists the stored sets of `sets` and selects the row of the stored set `selected` (none for
    // -1), without reporting that as the user's choice.
    void showSets(const QList<PointCloud> &sets, LengthUnit unit, int selected);
    // The selected rows, or all when none is, top to bottom as shown, one per line.
    QString copiedText() const;

    QTableView *table() const { return view; }
    QSortFilterProxyModel *sortedModel() const { return sorted; }
    MeasurementListModel *listModel() const { return list; }

signals:
    void setChosen(int set);
    void textEditRequested(int set);
    void colorEditRequested(int set);
    // The stored sets to delete, in ascending order.
    void deleteRequested(const QList<int> &sets);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void selectSet(int set);
    QList<int> selectedSets() const;

    MeasurementListModel *list;
    QSortFilterProxyModel *sorted;
    QTableView *view;
    QAction *remove;
    QAction *copy;
    bool showing = false;  // while the window's selection is shown, which is no choice of the user
    bool choosing = false; // while the window takes the user's choice of a row
};
