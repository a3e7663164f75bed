/*
 * Writes one record's change by running the modify, insert or delete statement for it. Apply takes
 * the current record's new and old values from the dataset and hands them to ApplyValues, which
 * turns named parameters into positional ones, picks each value through the matching field, runs
 * the statement on the dataset's database and checks the affected row count. SetDataSet must come
 * before either call when there is a statement to run.
 */
#include "data/TUpdateSQL.h"

#include "data/DbExceptions.h"
#include "data/SqlParams.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"

#include <libpq-fe.h>

namespace korva {

TUpdateSQL::TUpdateSQL(QObject *parent) : QObject(parent)
{ }

TSQLStrings &TUpdateSQL::SQL(TUpdateKind kind)
{
    switch (kind) {
    case ukModify:
        return ModifySQL;
    case ukInsert:
        return InsertSQL;
    case ukDelete:
        return DeleteSQL;
    }
    return ModifySQL;
}

QStringList TUpdateSQL::ParamNames(TUpdateKind kind) const
{
    const TSQLStrings &s = kind == ukModify ? ModifySQL : kind == ukInsert ? InsertSQL : DeleteSQL;
    return ParseSqlParams(s.Text()).names;
}

void TUpdateSQL::Apply(TUpdateKind kind)
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("%1: no dataset").arg(objectName()));
    ApplyValues(kind, m_dataSet->CurrentValues(), m_dataSet->CurrentOldValues());
}

void TUpdateSQL::ApplyValues(TUpdateKind kind, const QVector<QVariant> &newValues, const QVector<QVariant> &oldValues)
{
    TSQLStrings &statement = SQL(kind);
    if (statement.IsEmpty())
        return;
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("%1: no dataset").arg(objectName()));
    const ParsedSql parsed = ParseSqlParams(statement.Text());
    std::vector<TBoundValue> values;
    values.reserve(size_t(parsed.names.size()));
    for (const QString &name : parsed.names) {
        const TField *field = nullptr;
        bool old = false;
        // For ":OLD_PRICE", a field PRICE gives its old value; if there is none, the whole name is
        // looked up below and a field OLD_PRICE gives its new value.
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
            field = m_dataSet->FindField(name.mid(4));
            old = field != nullptr;
        }
        if (!field)
            field = m_dataSet->FindField(name);
        if (!field)
            throw EDatabaseError(
                QStringLiteral("%1: parameter '%2' has no field to take its value from").arg(m_dataSet->Name(), name));
        const QVariant v = (old ? oldValues : newValues).value(field->Index());
        values.push_back(BindValue(field->DataType(), v, name));
    }
    TDatabase *db = m_dataSet->Database();
    if (!db || !db->Connected())
        throw EDatabaseError(QStringLiteral("%1: database is not connected").arg(m_dataSet->Name()));
    PGresult *res = db->ExecPositional(parsed.text, values);
    // Status and count point into the result, so both are copied before PQclear frees it.
    const QByteArray status(PQcmdStatus(res));
    const QByteArray tuples(PQcmdTuples(res));
    PQclear(res);
    const bool dml = status.startsWith("UPDATE") || status.startsWith("DELETE") || status.startsWith("INSERT");
    // The count is text: "UPDATE 0" gives "0", while a command without a count, such as CALL,
    // gives an empty string and passes. An INSERT that adds no row is refused too.
    if (dml && tuples == "0")
        throw EDatabaseError(QStringLiteral("%1: Update failed (the record was changed or removed by another user)")
                                 .arg(m_dataSet->Name()));
}

} // namespace korva
