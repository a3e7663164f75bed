#pragma once
// Binding a view to a data-set model: the view shows the model, its current row and the
// dataset's cursor move together (a row the dataset refuses to leave puts the view back),
// and the view gets the field editor (FieldItemDelegate.h) unless it has a delegate of its own.

class QAbstractItemView;

namespace korva {

class TDataSetModel;

void BindView(TDataSetModel *model, QAbstractItemView *view);

} // namespace korva
