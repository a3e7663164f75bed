#pragma once
// The statements that write a dataset's changed records to the server.
//
// ModifySQL, InsertSQL and DeleteSQL use ":FIELD" for the record's new value of a field
// and ":OLD_FIELD" for its value as read (names without regard to case), each bound with
// the field's type. An empty statement writes nothing (the change stays local). A modify
// or delete statement that reports 0 rows affected raises EDatabaseError "Update failed"
// (the row was changed or removed by someone else); commands that report no count
// (CALL, DO) are accepted as they are.

#include "data/DbTypes.h"
#include "data/TSQLStrings.h"

#include <QObject>
#include <QVariant>
#include <QVector>

namespace korva {

class TDataSet;

class TUpdateSQL : public QObject
{
    Q_OBJECT
public:
    explicit TUpdateSQL(QObject *parent = nullptr);

    TSQLStrings ModifySQL;
    TSQLStrings InsertSQL;
    TSQLStrings DeleteSQL;
    TSQLStrings &SQL(TUpdateKind kind);

    // The dataset that uses this object (set by TDataSet::SetUpdateObject).
    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *ds) { m_dataSet = ds; }

    // Runs the statement of the kind for the dataset's current record (one round trip);
    // nothing when the statement is empty.
    void Apply(TUpdateKind kind);
    // Runs the statement of the kind with the given record values (indexed like the
    // dataset's fields).
    void ApplyValues(TUpdateKind kind, const QVector<QVariant> &newValues, const QVector<QVariant> &oldValues);

    // Names of the parameters of a statement of this object.
    QStringList ParamNames(TUpdateKind kind) const;

private:
    TDataSet *m_dataSet = nullptr;
};

} // namespace korva
