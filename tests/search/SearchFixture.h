#pragma once
// A fresh database with a small table of people, the logical database "Data_Base" on it,
// and recorders for message boxes and modal dialogs.

#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/search/SearchCommon.h"
#include "data/TDatabase.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

using namespace korva;

struct SearchFixture
{
    TestDatabase tdb;
    std::unique_ptr<TDatabase> db;
    QStringList messages; // every message box text, in order

    SearchFixture()
    {
        tdb.exec(QStringLiteral("create table pessoa (codigo numeric primary key, nome varchar(60), cidade varchar(40),"
                                "  nascimento timestamp(0), ativo numeric);"
                                "insert into pessoa values"
                                " (1, 'ANA', 'RECIFE', '1990-05-01', 1),"
                                " (2, 'ABEL', 'NATAL', '1985-01-15', 1),"
                                " (3, 'BRUNO', 'RECIFE', '1979-12-31', 0),"
                                " (4, 'O''BRIEN', 'PORTO', '2000-02-29', 1),"
                                " (5, NULL, 'NATAL', NULL, 0),"
                                " (6, 'CARLA', NULL, '1990-05-01', 0);"
                                "create table vigia (n int);"
                                "create function apaga_pessoas() returns boolean language plpgsql volatile as"
                                " $$ begin delete from pessoa; insert into vigia values (1); return true; end $$;"));
        db = std::make_unique<TDatabase>();
        db->SetDatabaseName(QStringLiteral("Data_Base"));
        db->Params = QStringList {QStringLiteral("CONNINFO=") + tdb.conninfo()};
        db->Open();
        SetMessageResponder([this](MsgKind, const QString &text, MsgButtons) {
            messages << text;
            return MsgAnswer::Ok;
        });
        SetExceptionHandler([this](std::exception_ptr e) { messages << ExceptionMessage(e); });
    }
    ~SearchFixture()
    {
        SetMessageResponder({});
        SetModalHook({});
        SetExceptionHandler({});
        korva::search::SetInputResponder({});
    }

    int pessoas() const { return tdb.scalar(QStringLiteral("select count(*) from pessoa")).toInt(); }
    int vigia() const { return tdb.scalar(QStringLiteral("select count(*) from vigia")).toInt(); }

    // The next modal dialog is shown, driven by fn, and answers with its own result (the
    // result fn leaves, or what the dialog set itself).
    static void drive(std::function<void(QDialog *)> fn)
    {
        SetModalHook([fn](QDialog *d) {
            d->show();
            QApplication::processEvents();
            if (d->isVisible() && d->result() == 0)
                fn(d);
            const int r = d->result();
            d->hide();
            return r;
        });
    }
};
