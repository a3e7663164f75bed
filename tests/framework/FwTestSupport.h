#pragma once
// Shared helpers of the framework tests: a "Data_Base" connection on the test database,
// a small table of items with a dependent table, and recorders for questions and
// handled exceptions.

#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "TestDatabase.h"

#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"

#include <QStringList>
#include <QTest>
#include <memory>

using namespace korva;

struct FwConnection
{
    std::unique_ptr<TDatabase> db;
    explicit FwConnection(const TestDatabase &tdb) : db(new TDatabase)
    {
        db->SetDatabaseName(QStringLiteral("Data_Base"));
        db->Params = QStringList {QStringLiteral("CONNINFO=") + tdb.conninfo()};
        db->Open();
    }
    ~FwConnection() { db->Close(); }
};

// Items: id, nome; fw_item_nota rows depend on an item.
inline bool CreateItemTables(const TestDatabase &tdb)
{
    return tdb.exec(QStringLiteral("create table public.fw_item (id numeric primary key, nome varchar(40) not null,"
                                   " obs varchar(40));"
                                   "comment on table public.fw_item is 'Item de teste';"
                                   "create table public.fw_item_nota (id numeric not null references public.fw_item,"
                                   " nota varchar(40) not null);"));
}

// The list's dataset of items with cached updates and its update object.
struct ItemList
{
    std::unique_ptr<TQuery> q;
    std::unique_ptr<TUpdateSQL> upd;
    explicit ItemList(TDatabase *db, const QString &order = QStringLiteral("order by id"))
        : q(new TQuery), upd(new TUpdateSQL)
    {
        q->SetDatabase(db);
        q->SQL.Assign({QStringLiteral("select id, nome, obs from public.fw_item"), order});
        upd->InsertSQL.Assign({QStringLiteral("insert into public.fw_item (id, nome, obs) values (:ID, :NOME, :OBS)")});
        upd->ModifySQL.Assign({QStringLiteral("update public.fw_item set id = :ID, nome = :NOME, obs = :OBS"),
            QStringLiteral(" where id = :OLD_ID")});
        upd->DeleteSQL.Assign({QStringLiteral("delete from public.fw_item where id = :OLD_ID")});
        q->SetCachedUpdates(true);
        q->SetUpdateObject(upd.get());
    }
};

// Records every question and answers from a script (default answer when it runs out).
struct QuestionRecorder
{
    QStringList asked;
    QList<MsgKind> kinds;
    QList<MsgAnswer> answers;
    MsgAnswer fallback = MsgAnswer::No;
    QuestionRecorder()
    {
        SetMessageResponder([this](MsgKind k, const QString &t, MsgButtons) {
            asked << t;
            kinds << k;
            return answers.isEmpty() ? fallback : answers.takeFirst();
        });
    }
    ~QuestionRecorder() { SetMessageResponder({}); }
};

struct ErrorRecorder
{
    QStringList messages;
    ErrorRecorder()
    {
        SetExceptionHandler([this](std::exception_ptr e) { messages << ExceptionMessage(e); });
    }
    ~ErrorRecorder() { SetExceptionHandler({}); }
};

struct ModalHookGuard
{
    explicit ModalHookGuard(std::function<int(QDialog *)> h) { SetModalHook(std::move(h)); }
    ~ModalHookGuard() { SetModalHook({}); }
};
