/*
 * Holds one supplier credit in a cached query and shows it through a detail window.
 * AbreDetalheCredito builds the hidden list, has AbreCredito bind and open Q_Credito, then locks
 * down the detail window that the list's constructor made and runs it modally. The detail window
 * reads the same dataset through DS_Credito, so the list has to outlive it.
 */
#include "payments/credits/U_IdentificacaoCreditoPagar.h"

#include "payments/credits/CreditStatements.h"
#include "payments/credits/U_IdentificacaoCreditoPagarDetalhe.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"
#include "framework/ModalService.h"
#include "module/GlobalRoutines.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace korva {

TF_IdentificacaoCreditoPagar *F_IdentificacaoCreditoPagar = nullptr;

TF_IdentificacaoCreditoPagar::TF_IdentificacaoCreditoPagar(QWidget *parent) : TF_EntryGrid2(parent)
{
    setObjectName(QStringLiteral("F_IdentificacaoCreditoPagar"));

    Q_Credito = new TQuery(this);
    Q_Credito->SetName(QStringLiteral("Q_Credito"));
    Q_Credito->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Credito->SQL.SetText(payments::SqlCreditos());
    Q_Credito->ParamByName(QStringLiteral("data_inicial"))->SetDataType(ftDateTime);
    Q_Credito->ParamByName(QStringLiteral("data_final"))->SetDataType(ftDateTime);
    Q_Credito->ParamByName(QStringLiteral("codigo_fornecedor"))->SetDataType(ftFloat);
    Q_Credito->ParamByName(QStringLiteral("chave"))->SetDataType(ftFloat);
    // The detail window edits valor_pendente in this row when it closes. Cached updates keep that
    // change in memory, since the column is computed by the select and has no place in the table.
    Q_Credito->SetCachedUpdates(true);
    // Nothing is ever written from the credit row.
    Upd_Credito = new TUpdateSQL(this);
    Upd_Credito->setObjectName(QStringLiteral("Upd_Credito"));
    Upd_Credito->ModifySQL.SetText(QStringLiteral("UPDATE DUAL SET DUMMY = DUMMY"));
    Q_Credito->SetUpdateObject(Upd_Credito);
    Q_Credito->AfterOpen = [](TDataSet *ds) {
        for (const char *campo : {"valor", "valor_pendente"})
            if (TField *f = ds->FindField(QString::fromLatin1(campo)))
                f->SetDisplayFormat(QStringLiteral(",0.00"));
    };
    DS_Credito = new TDataSource(this);
    DS_Credito->SetName(QStringLiteral("DS_Credito"));
    DS_Credito->SetDataSet(Q_Credito);
    MainTable = Q_Credito;

    Detalhe = new TF_IdentificacaoCreditoPagarDetalhe(this, DS_Credito);
    F_IdentificacaoCreditoPagar = this;
    TF_IdentificacaoCreditoPagar::retranslateUi();
}

TF_IdentificacaoCreditoPagar::~TF_IdentificacaoCreditoPagar()
{
    // Deleted before the base class releases the remaining child objects, because the view is
    // bound to DS_Credito, which belongs to this window.
    delete Detalhe;
    Detalhe = nullptr;
    if (F_IdentificacaoCreditoPagar == this)
        F_IdentificacaoCreditoPagar = nullptr;
}

void TF_IdentificacaoCreditoPagar::retranslateUi()
{
    TF_EntryGrid2::retranslateUi();
    setWindowTitle(tr("Identificação Crédito Fornecedor"));
}

void TF_IdentificacaoCreditoPagar::AbreCredito(
    const QVariant &codigoFornecedor, const QDateTime &dataCredito, const QVariant &idCredito)
{
    Q_Credito->Close();
    // Both sections go: together they match no row, and the credit must be found whether or not it
    // is identified.
    AlternaSecoesSQL(Q_Credito, {QStringLiteral("PENDENTE"), QStringLiteral("IDENTIFICADO")}, false);
    LigaCodigo(Q_Credito->ParamByName(QStringLiteral("codigo_fornecedor")), codigoFornecedor.toLongLong());
    // The same instant bounds both ends of the BETWEEN, so dataCredito has to equal the credit's
    // stored date, time of day included.
    Q_Credito->ParamByName(QStringLiteral("data_inicial"))->SetAsDateTime(dataCredito);
    Q_Credito->ParamByName(QStringLiteral("data_final"))->SetAsDateTime(dataCredito);
    LigaCodigo(Q_Credito->ParamByName(QStringLiteral("chave")), idCredito.toLongLong());
    Q_Credito->Open();
}

void AbreDetalheCredito(
    QWidget *owner, const QVariant &codigoFornecedor, const QDateTime &dataCredito, const QVariant &idCredito)
{
    std::unique_ptr<TF_IdentificacaoCreditoPagar> lista(new TF_IdentificacaoCreditoPagar(owner));
    lista->AbreCredito(codigoFornecedor, dataCredito, idCredito);
    TF_IdentificacaoCreditoPagarDetalhe *d = lista->Detalhe;
    // Runs before B_Sair and Sair1 are enabled again; in the other order the window would be left
    // without its exit controls.
    HabilitaControles(d, false);
    d->MainTable = lista->Q_Credito;
    d->B_Sair->setEnabled(true);
    d->Sair1->setEnabled(true);
    // A widget placed in a QToolBar is shown or hidden through its QAction, so the action has to
    // be looked up from the button.
    for (QAction *a : d->ToolBar1->actions()) {
        QWidget *w = d->ToolBar1->widgetForAction(a);
        if (w == d->B_Novo || w == d->B_Grava)
            a->setVisible(false);
    }
    d->B_Novo->hide();
    d->B_Grava->hide();
    d->B_Grava->setEnabled(false);
    d->Novo1->setVisible(false);
    d->Grava1->setVisible(false);
    d->Grava1->setEnabled(false);
    ShowModal(d);
}

} // namespace korva
