#pragma once
// Queries and data sources of the request windows, on the module's logical database
// "Data_Base", named so that the window finds them by name.

#include "data/TDataSet.h"
#include "data/TDataSource.h"

#include <QString>

namespace korva::requests {

inline TQuery *NovaConsulta(QObject *owner, const QString &name, const QString &sql = QString())
{
    auto *q = new TQuery(owner);
    q->SetName(name);
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    if (!sql.isEmpty())
        q->SQL.SetText(sql);
    return q;
}

inline TDataSource *NovaFonte(QObject *owner, const QString &name, TDataSet *dataset)
{
    auto *ds = new TDataSource(owner);
    ds->SetName(name);
    ds->SetDataSet(dataset);
    return ds;
}

} // namespace korva::requests
