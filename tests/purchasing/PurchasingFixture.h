#pragma once
// Demo database, the logical database "Data_Base" on it (as the test cluster's superuser,
// with the demo companies permitted and company 1 current), and recorders for questions,
// errors and modal windows.

#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "TestDatabase.h"

#include "data/DbExceptions.h"
#include "data/TDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

using namespace korva;

struct PurchasingFixture
{
    TestDatabase tdb {TestDatabase::Demo};
    std::unique_ptr<TDatabase> db;
    QStringList messages;     // every message box and handled error, in order
    QList<MsgAnswer> answers; // answers to the next questions (Yes when empty)

    PurchasingFixture()
    {
        tdb.exec(QStringLiteral("insert into korva.empresa_usuario (usuario, codigo_empresa)"
                                " select 'POSTGRES', codigo_empresa from korva_fis.empresa on conflict do nothing"));
        db = std::make_unique<TDatabase>();
        db->SetDatabaseName(QStringLiteral("Data_Base"));
        db->Params = QStringList {QStringLiteral("CONNINFO=") + tdb.conninfo()};
        db->Open();
        db->Execute(QStringLiteral("call korva_pkg_korva.set_empresa(1)"));
        SetMessageResponder([this](MsgKind, const QString &text, MsgButtons) {
            messages << text;
            return answers.isEmpty() ? MsgAnswer::Yes : answers.takeFirst();
        });
        SetExceptionHandler([this](std::exception_ptr e) { messages << ExceptionMessage(e); });
        // as the module does at start-up: errors met by grids and data-bound controls
        // reach the same handler
        RouteDataErrors();
    }
    ~PurchasingFixture()
    {
        SetMessageResponder({});
        SetModalHook({});
        SetExceptionHandler({});
        SetDataErrorHandler({});
        db->Close();
    }

    // The next modal windows are shown and handed to fn, which closes them.
    static void drive(std::function<void(QDialog *)> fn)
    {
        SetModalHook([fn](QDialog *d) {
            d->show();
            QApplication::processEvents();
            fn(d);
            if (d->isVisible())
                d->close();
            return d->result();
        });
    }

    // Numbers of the fixture's processes, quotations, supplier rows and orders start here,
    // above whatever the demo data uses.
    static constexpr int Base = 90000;

    // A process of company 1 opened on the given day, with its quotation (id = number);
    // numero is counted from Base.
    QString process(int numero, const QString &abertura, const QString &situacao = QStringLiteral("D")) const
    {
        return QStringLiteral(
            "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao,"
            " situacao, codigo_usuario, codigo_empresa, sequencial_local_entrega)"
            " values (2000, %1, '%2', 'TESTE %1', '%3', 'POSTGRES', 1, 1);"
            "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
            " values (%1, 2000, %1);")
            .arg(Base + numero)
            .arg(abertura, situacao);
    }

    // An order of a process with one item of 10 units (nothing received, not approved);
    // process and order numbers are counted from Base.
    static QString order(int processo, int numero, int fornecedor, int material)
    {
        return QStringLiteral(
            "insert into korva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, ano_processo,"
            " numero_processo, codigo_fornecedor, codigo_empresa, codigo_indice, data_emissao,"
            " previsao_entrega, codigo_usuario)"
            " values (2000, %2, 2000, %1, %3, 1, 1, korva.sysdate(), korva.sysdate() + interval '10 days', 'POSTGRES');"
            "insert into korva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade)"
            " values (2000, %2, %4, 10);")
            .arg(Base + processo)
            .arg(Base + numero)
            .arg(fornecedor)
            .arg(material);
    }
};
