/*
 * Ties one view to one model so that the view's current row and the dataset's cursor follow each
 * other. Two handlers share the model's m_syncing flag: one moves the view when the dataset's
 * cursor moves or the model resets, the other moves the dataset when another row becomes current
 * in the view. The flag stops a move from echoing back through the other handler.
 */
#include "framework/controls/BindView.h"

#include "framework/controls/FieldItemDelegate.h"
#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace korva {

void BindView(TDataSetModel *model, QAbstractItemView *view)
{
    view->setModel(model);
    if (view->itemDelegate() && view->itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject)
        view->setItemDelegate(new TFieldItemDelegate(view));
    // Moves the view to the given row but keeps its current column, limited to the last one.
    auto follow = [model, view](int row) {
        if (model->m_syncing || !view->selectionModel())
            return;
        model->m_syncing = true;
        const int col = qMax(0, view->currentIndex().column());
        if (row >= 0 && row < model->rowCount())
            view->selectionModel()->setCurrentIndex(model->index(row, qMin(col, qMax(0, model->columnCount() - 1))),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        model->m_syncing = false;
    };
    QObject::connect(model, &TDataSetModel::currentRowChanged, view, follow);
    QObject::connect(model, &QAbstractItemModel::modelReset, view, [model, follow] {
        if (TDataSet *ds = model->DataSet())
            follow(ds->CurrentRow());
    });
    // setModel has to run before this, since it gives the view the selection model listened to
    // here.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
        [model, follow](const QModelIndex &current, const QModelIndex &) {
            if (model->m_syncing || !current.isValid())
                return;
            TDataSet *ds = model->DataSet();
            if (!ds || !ds->Active() || ds->CurrentRow() == current.row())
                return;
            model->m_syncing = true;
            try {
                ds->GotoRow(current.row());
            } catch (...) {
                model->m_syncing = false;
                ReportDataError(std::current_exception());
                follow(ds->CurrentRow());
                return;
            }
            model->m_syncing = false;
            // When GotoRow returns without an error but the cursor is elsewhere, the view goes to
            // the cursor's row.
            if (ds->CurrentRow() != current.row())
                follow(ds->CurrentRow());
        });
    if (TDataSet *ds = model->DataSet(); ds && ds->Active())
        follow(ds->CurrentRow());
}

} // namespace korva
