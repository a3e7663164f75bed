#pragma once
// Shared start-up of the purchasing benchmarks: the application, "Data_Base" on the
// database named by KORVA_BENCH_CONNINFO (schema, demo and scale data), company 1, and
// message boxes and errors printed instead of shown.

#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>

using namespace korva;

inline std::unique_ptr<TDatabase> BenchConnect()
{
    const QString conninfo = qEnvironmentVariable("KORVA_BENCH_CONNINFO");
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "set KORVA_BENCH_CONNINFO to the bench database (see bench/README.md)\n");
        return nullptr;
    }
    auto db = std::make_unique<TDatabase>();
    db->SetDatabaseName(QStringLiteral("Data_Base"));
    db->Params = QStringList {QStringLiteral("CONNINFO=") + conninfo};
    db->Open();
    db->Execute(
        QStringLiteral("insert into korva.empresa_usuario (usuario, codigo_empresa)"
                       " select korva.usuario(), codigo_empresa from korva_fis.empresa on conflict do nothing"));
    db->Execute(QStringLiteral("call korva_pkg_korva.set_empresa(1)"));
    SetMessageResponder([](MsgKind, const QString &t, MsgButtons) {
        std::fprintf(stderr, "message: %s\n", qPrintable(t));
        return MsgAnswer::No;
    });
    SetExceptionHandler(
        [](std::exception_ptr e) { std::fprintf(stderr, "error: %s\n", qPrintable(ExceptionMessage(e))); });
    return db;
}

// Creates the benchmark's process with setupSql (statements separated by ";") in one
// transaction, unless process number numeroProcesso exists already.
inline void BenchEnsureProcess(TDatabase &db, int numeroProcesso, const char *setupSql)
{
    TQuery exists;
    exists.SetDatabaseName(QStringLiteral("Data_Base"));
    exists.SQL.SetText(QStringLiteral("select count(*) from korva_mat.processo_compra where numero_processo = %1")
                           .arg(numeroProcesso));
    exists.Open();
    if (exists.Fields(0)->AsInteger() != 0)
        return;
    db.StartTransaction();
    for (const QString &statement : QString::fromUtf8(setupSql).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            db.Execute(statement);
    db.Commit();
}
