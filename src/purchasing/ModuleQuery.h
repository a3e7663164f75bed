#pragma once
// Queries of the purchasing windows: every statement runs on the module's logical database
// "Data_Base".

#include "data/TDataSet.h"

#include <QString>

namespace korva {

namespace purchasing {

// A query owned by a window, named so the window finds it by name.
inline TQuery *NovaConsulta(QObject *owner, const QString &name, const QString &sql = QString())
{
    auto *q = new TQuery(owner);
    q->SetName(name);
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    if (!sql.isEmpty())
        q->SQL.SetText(sql);
    return q;
}

// A local query of a routine, on the logical database.
inline void PreparaConsulta(TQuery &q, const QString &sql)
{
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(sql);
}

} // namespace purchasing

} // namespace korva
