/*
 * Shows the pending credits of one supplier in a read-only grid and hands the current row to the
 * credit detail view. The constructor prepares the query but leaves it closed: the caller must
 * bind the supplier code and open it, and opening sets the number formats and column titles
 * through AfterOpen. The titles belong to the query's fields, so they can be set only while it is
 * open. The toolbar button and a double click on the grid end in the same slot.
 */
#include "purchasing/dialogs/credits/U_CotacaoCompraDetalheCredito.h"

#include "payments/credits/CreditStatements.h"
#include "payments/credits/U_IdentificacaoCreditoPagar.h"

#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "framework/ExceptionHandler.h"
#include "framework/controls/BindView.h"

#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

TF_CotacaoCompraDetalheCredito *F_CotacaoCompraDetalheCredito = nullptr;

namespace {

// The order matters: retranslateUi pairs these names by position with its own list of titles, so a
// column added or moved here must be added or moved there as well.
const QStringList &Colunas()
{
    static const QStringList c {QStringLiteral("DATA"), QStringLiteral("DOCUMENTO"), QStringLiteral("CIFRA_INDICE"),
        QStringLiteral("VALOR"), QStringLiteral("VALOR_PENDENTE")};
    return c;
}

} // namespace

TF_CotacaoCompraDetalheCredito::TF_CotacaoCompraDetalheCredito(QWidget *parent) : TF_Single_Form(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheCredito"));
    resize(620, 360);

    b_detalhes = AddToolButton(
        QStringLiteral("b_detalhes"), QString(), QString(), QStyle::SP_FileDialogDetailedView, true, B_Sair);
    ConnectHandler(b_detalhes, &QToolButton::clicked, this, &TF_CotacaoCompraDetalheCredito::b_detalhesClick);

    Q_Credito = new TQuery(this);
    Q_Credito->SetName(QStringLiteral("Q_Credito"));
    Q_Credito->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Credito->SQL.SetText(payments::SqlCreditosPendentes());
    Q_Credito->ParamByName(QStringLiteral("codigo_fornecedor"))->SetDataType(ftFloat);
    Q_Credito->SetReadOnly(true);
    Q_Credito->AfterOpen = [this](TDataSet *ds) {
        for (const char *campo : {"valor", "valor_pendente"})
            if (TField *f = ds->FindField(QString::fromLatin1(campo)))
                f->SetDisplayFormat(QStringLiteral(",0.00"));
        // The call at the end of the constructor finds the query still closed and skips the column
        // titles, so they are set here once the fields exist.
        retranslateUi();
    };
    DS_Credito = new TDataSource(this);
    DS_Credito->SetName(QStringLiteral("DS_Credito"));
    DS_Credito->SetDataSet(Q_Credito);

    auto *raiz = new QVBoxLayout(ClientArea());
    raiz->setContentsMargins(8, 8, 8, 8);
    cxGridCreditos = new QTableView(ClientArea());
    cxGridCreditos->setObjectName(QStringLiteral("cxGridCreditos"));
    ModelCreditos = new TDataSetModel(DS_Credito, cxGridCreditos);
    ModelCreditos->SetColumns(Colunas());
    ModelCreditos->ReadOnly = true;
    cxGridCreditos->setModel(ModelCreditos);
    BindView(ModelCreditos, cxGridCreditos);
    cxGridCreditos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridCreditos->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridCreditos->horizontalHeader()->setStretchLastSection(true);
    ConnectHandler(cxGridCreditos, &QTableView::doubleClicked, this, &TF_CotacaoCompraDetalheCredito::b_detalhesClick);
    raiz->addWidget(cxGridCreditos, 1);

    // The global points at the dialog built last.
    F_CotacaoCompraDetalheCredito = this;
    TF_CotacaoCompraDetalheCredito::retranslateUi();
}

TF_CotacaoCompraDetalheCredito::~TF_CotacaoCompraDetalheCredito()
{
    // Cleared only while it still points here: if a second dialog was built meanwhile, the global
    // belongs to that one and must outlast this destruction.
    if (F_CotacaoCompraDetalheCredito == this)
        F_CotacaoCompraDetalheCredito = nullptr;
}

void TF_CotacaoCompraDetalheCredito::retranslateUi()
{
    TF_Single_Form::retranslateUi();
    setWindowTitle(tr("Detalhes Créditos"));
    b_detalhes->setText(tr("&Detalhes"));
    b_detalhes->setToolTip(tr("Exibir detalhes do titulo"));
    if (Q_Credito->Active()) {
        const QStringList rotulos {tr("Data"), tr("Documento"), tr("Moeda"), tr("Valor"), tr("Pendente")};
        for (int i = 0; i < Colunas().size(); ++i)
            if (TField *f = Q_Credito->FindField(Colunas()[i]))
                f->SetDisplayLabel(rotulos[i]);
    }
}

void TF_CotacaoCompraDetalheCredito::b_detalhesClick()
{
    // A closed or empty query has no current row to read, so the click does nothing. The query
    // must select codigo_fornecedor and id_credito_pagar although the grid shows neither, because
    // the detail view is opened with them.
    if (!Q_Credito->Active() || Q_Credito->IsEmpty())
        return;
    AbreDetalheCredito(this, Q_Credito->FieldByName(QStringLiteral("codigo_fornecedor"))->Value(),
        Q_Credito->FieldByName(QStringLiteral("data"))->AsDateTime(),
        Q_Credito->FieldByName(QStringLiteral("id_credito_pagar"))->Value());
}

} // namespace korva
