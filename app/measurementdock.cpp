// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/measurementdock.h"

#include "app/measurementlistmodel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <algorithm>

MeasurementDock::MeasurementDock(QWidget *parent)
    : QDockWidget(parent)
    , list(new MeasurementListModel(this))
    , sorted(new QSortFilterProxyModel(this))
    , view(new QTableView(this))
    , remove(new QAction(view))
    , copy(new QAction(view))
{
    setObjectName(QStringLiteral("dockWidget_measurements"));
    sorted->setSourceModel(list);
    sorted->setSortRole(MeasurementListModel::sortRole);
    sorted->setSortCaseSensitivity(Qt::CaseInsensitive);

    view->setObjectName(QStringLiteral("tableView_measurements"));
    view->setModel(sorted);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setSortingEnabled(true);
    view->sortByColumn(MeasurementListModel::IndexColumn, Qt::AscendingOrder);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(false);
    view->horizontalHeader()->setSectionResizeMode(MeasurementListModel::TextColumn,
                                                   QHeaderView::Stretch);
    setWidget(view);

    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (showing || !current.isValid())
                    return;
                // The view goes on to select the rows its way (Ctrl adds one, Shift a range).
                choosing = true;
                emit setChosen(sorted->mapToSource(current).row());
                choosing = false;
            });
    connect(view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        const int set = sorted->mapToSource(index).row();
        if (index.column() == MeasurementListModel::ColorColumn)
            emit colorEditRequested(set);
        else
            emit textEditRequested(set);
    });

    remove->setObjectName(QStringLiteral("actionDeleteMeasurements"));
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this, [this] {
        const QList<int> sets = selectedSets();
        if (!sets.isEmpty())
            emit deleteRequested(sets);
    });
    copy->setObjectName(QStringLiteral("actionCopyMeasurements"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(copiedText()); });
    view->addActions({remove, copy});
    retranslate();
}

void MeasurementDock::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        list->retranslate();
    }
    QDockWidget::changeEvent(event);
}

void MeasurementDock::retranslate()
{
    setWindowTitle(tr("Measurements and annotations"));
    view->setToolTip(tr("Every stored measurement and annotation. Click a row to select its "
                        "label, double-click to edit its text (or, on the colour, its colour), "
                        "Delete to delete it, Ctrl+C to copy rows for a spreadsheet"));
    remove->setText(tr("Delete"));
    copy->setText(tr("Copy"));
}

void MeasurementDock::showSets(const QList<PointCloud> &sets, LengthUnit unit, int selected)
{
    showing = true;
    list->setSets(sets, unit);
    if (!choosing)
        selectSet(selected);
    showing = false;
}

void MeasurementDock::selectSet(int set)
{
    const QModelIndex index = sorted->mapFromSource(list->index(set, 0));
    QItemSelectionModel *selection = view->selectionModel();
    if (!index.isValid()) {
        selection->clear();
        return;
    }
    if (selection->currentIndex().row() == index.row() && selection->isRowSelected(index.row()))
        return; // a row among several selected ones keeps the others
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

QList<int> MeasurementDock::selectedSets() const
{
    QList<int> sets;
    for (const QModelIndex &row : view->selectionModel()->selectedRows())
        sets << sorted->mapToSource(row).row();
    std::sort(sets.begin(), sets.end());
    return sets;
}

QString MeasurementDock::copiedText() const
{
    QList<int> rows;
    for (const QModelIndex &row : view->selectionModel()->selectedRows())
        rows << row.row();
    if (rows.isEmpty()) {
        for (int row = 0; row < sorted->rowCount(); ++row)
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    QString text;
    for (const int row : std::as_const(rows))
        text += list->rowText(sorted->mapToSource(sorted->index(row, 0)).row()) + QLatin1Char('\n');
    return text;
}
