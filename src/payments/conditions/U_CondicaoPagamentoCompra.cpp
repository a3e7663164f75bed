/*
 * Shows purchase payment conditions by supplier group and hands adding, changing and deleting to
 * the detail window. The combo box holds supplier codes; picking one binds it to codigo_grupo and
 * reopens MainTable, with code 0 meaning the conditions without a supplier. The groups come from
 * Q_Grupo, whose current row is moved to the chosen entry. The detail window works on the same
 * MainTable, so the insert and post handlers here apply to its edits too.
 */
#include "payments/conditions/U_CondicaoPagamentoCompra.h"

#include "payments/conditions/U_CondicaoPagamentoCompraDetalhe.h"

#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"
#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/controls/BindView.h"
#include "module/GlobalRoutines.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

TF_CondicaoPagamentoCompra *F_CondicaoPagamentoCompra = nullptr;

namespace {

// Only marked here and translated by tr at the point of use; the context must match the class name
// or the lookup finds nothing.
const char *const kInativo = QT_TRANSLATE_NOOP("korva::TF_CondicaoPagamentoCompra",
    "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");

// A null supplier counts as 0, so :codigo_grupo = 0 lists the conditions without supplier and 12
// lists those of supplier 12. The LEFT JOIN keeps rows that have no supplier, which an inner join
// would drop.
QString SqlCondicoes()
{
    return QStringLiteral("SELECT /* PRG #7408 */ C.id_condicao_pagamento_compra,\n"
                          "       C.descricao,\n"
                          "       C.desconto,\n"
                          "       C.codigo_fornecedor,\n"
                          "       F.razao_social razao_social_fornecedor\n"
                          "  FROM korva_mat.condicao_pagamento_compra C\n"
                          "  LEFT JOIN korva_mat.fornecedor F ON F.codigo_fornecedor = C.codigo_fornecedor\n"
                          " WHERE COALESCE(C.codigo_fornecedor, 0) = :codigo_grupo\n"
                          "/* Clausula WHERE */\n"
                          "/* Clausula ORDER BY */\n"
                          " ORDER BY C.descricao");
}

// Entry 0 stands for the conditions without supplier; its caption is the window's.
QString SqlGrupos()
{
    // ordem puts the fixed entry 0 ahead of the suppliers, which follow by name. The inner join
    // offers only suppliers that have a condition, and the cast gives PostgreSQL the type of the
    // :globais parameter.
    return QStringLiteral("SELECT /* PRG #7408 */ codigo_fornecedor, razao_social\n"
                          "  FROM (SELECT 0 codigo_fornecedor, CAST(:globais AS varchar) razao_social, 0 ordem\n"
                          "        UNION\n"
                          "        SELECT DISTINCT F.codigo_fornecedor, F.razao_social, 1 ordem\n"
                          "          FROM korva_mat.condicao_pagamento_compra C\n"
                          "          JOIN korva_mat.fornecedor F ON F.codigo_fornecedor = C.codigo_fornecedor) G\n"
                          " ORDER BY ordem, razao_social");
}

} // namespace

// Code 0 means no supplier and passes without a query. Otherwise two lookups run in turn, from
// supplier to entity and from entity to its state; a null entity reaches the second as 0.
bool FornecedorComEntidadeAtiva(qint64 codigoFornecedor)
{
    if (codigoFornecedor == 0)
        return true;
    const QVariant entidade = BuscaCampo(QStringLiteral("korva_mat.fornecedor"), QStringLiteral("id_entidade"),
        QStringLiteral("codigo_fornecedor"), codigoFornecedor);
    return EntidadeAtiva(entidade.toLongLong()) != 0;
}

TF_CondicaoPagamentoCompra::TF_CondicaoPagamentoCompra(QWidget *parent) : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_CondicaoPagamentoCompra"));
    resize(640, 460);

    MainTable->SQL.SetText(SqlCondicoes());
    MainTable->ParamByName(QStringLiteral("codigo_grupo"))->SetDataType(ftFloat);
    LigaCodigo(MainTable->ParamByName(QStringLiteral("codigo_grupo")), 0);
    // The update and insert write only the table's own columns; the joined supplier name is
    // display data.
    UPD_MainTable->ModifySQL.SetText(
        QStringLiteral("UPDATE /* PRG #7408 */ korva_mat.condicao_pagamento_compra\n"
                       "   SET DESCRICAO = :DESCRICAO,\n"
                       "       DESCONTO = :DESCONTO,\n"
                       "       CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR\n"
                       " WHERE ID_CONDICAO_PAGAMENTO_COMPRA = :OLD_ID_CONDICAO_PAGAMENTO_COMPRA"));
    UPD_MainTable->InsertSQL.SetText(
        QStringLiteral("INSERT /* PRG #7408 */ INTO korva_mat.condicao_pagamento_compra\n"
                       "  (ID_CONDICAO_PAGAMENTO_COMPRA, DESCRICAO, DESCONTO, CODIGO_FORNECEDOR)\n"
                       "VALUES (:ID_CONDICAO_PAGAMENTO_COMPRA, :DESCRICAO, :DESCONTO, :CODIGO_FORNECEDOR)"));
    UPD_MainTable->DeleteSQL.SetText(
        QStringLiteral("DELETE /* PRG #7408 */ FROM korva_mat.condicao_pagamento_compra\n"
                       " WHERE ID_CONDICAO_PAGAMENTO_COMPRA = :OLD_ID_CONDICAO_PAGAMENTO_COMPRA"));
    // Runs at each opening, and the list is reopened on every group change, so the number format
    // and column captions are applied again each time.
    MainTable->AfterOpen = [this](TDataSet *ds) {
        if (TField *f = ds->FindField(QStringLiteral("desconto")))
            f->SetDisplayFormat(QStringLiteral(",0.00"));
        retranslateUi();
    };
    MainTable->AfterInsert = [this](TDataSet *ds) {
        MainTableAfterInsert(ds);
    };
    MainTable->BeforePost = [this](TDataSet *ds) {
        MainTableBeforePost(ds);
    };

    Q_Grupo = new TQuery(this);
    Q_Grupo->SetName(QStringLiteral("Q_Grupo"));
    Q_Grupo->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Grupo->SQL.SetText(SqlGrupos());
    Q_Grupo->ParamByName(QStringLiteral("globais"))->SetDataType(ftString);

    auto *raiz = new QVBoxLayout(ClientArea());
    raiz->setContentsMargins(8, 8, 8, 8);
    auto *linha = new QHBoxLayout;
    m_lblGrupo = new QLabel(ClientArea());
    DBLookupComboBox1 = new QComboBox(ClientArea());
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(320);
    m_lblGrupo->setBuddy(DBLookupComboBox1);
    linha->addWidget(m_lblGrupo);
    linha->addWidget(DBLookupComboBox1, 1);
    raiz->addLayout(linha);
    // activated fires for a choice by the user and not for setCurrentIndex, so code that moves the
    // selection has to reopen the list itself.
    ConnectHandler(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1CloseUp(); });

    DBGrid1 = new QTableView(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    GridModel = new TDataSetModel(DS_MainTable, DBGrid1);
    GridModel->SetColumns(
        {QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"), QStringLiteral("DESCRICAO"), QStringLiteral("DESCONTO")});
    GridModel->ReadOnly = true;
    DBGrid1->setModel(GridModel);
    BindView(GridModel, DBGrid1);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    ConnectTitleClicks(DBGrid1);
    ConnectHandler(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (B_Altera->isEnabled())
            B_AlteraClick();
    });
    raiz->addWidget(DBGrid1, 1);
    Grid = DBGrid1;

    ConnectHandler(B_Novo, &QToolButton::clicked, this, &TF_CondicaoPagamentoCompra::B_NovoClick);
    ConnectHandler(B_Altera, &QToolButton::clicked, this, &TF_CondicaoPagamentoCompra::B_AlteraClick);
    ConnectHandler(B_Exclui, &QToolButton::clicked, this, &TF_CondicaoPagamentoCompra::B_ExcluiClick);
    // after the template's own handling of the button
    ConnectHandler(B_Localiza, &QToolButton::clicked, this, &TF_CondicaoPagamentoCompra::B_LocalizaGrupoClick);

    Detalhe = new TF_CondicaoPagamentoCompraDetalhe(this, DS_MainTable);
    F_CondicaoPagamentoCompra = this;
    TF_CondicaoPagamentoCompra::retranslateUi();
}

TF_CondicaoPagamentoCompra::~TF_CondicaoPagamentoCompra()
{
    // Deleted ahead of the base destructor: the detail window was built on DS_MainTable, and at
    // this point the template part of this window still exists.
    delete Detalhe;
    Detalhe = nullptr;
    if (F_CondicaoPagamentoCompra == this)
        F_CondicaoPagamentoCompra = nullptr;
}

void TF_CondicaoPagamentoCompra::retranslateUi()
{
    TF_EntryGrid5::retranslateUi();
    setWindowTitle(tr("Condições Pagamento"));
    if (m_lblGrupo)
        m_lblGrupo->setText(tr("Grupo"));
    // Only the entry with code 0 takes its caption from the program; the others are supplier names
    // from the database and stay as they are.
    if (DBLookupComboBox1 && DBLookupComboBox1->count() > 0 && DBLookupComboBox1->itemData(0).toDouble() == 0)
        DBLookupComboBox1->setItemText(0, tr("Globais"));
    if (MainTable && MainTable->Active()) {
        const QList<QPair<const char *, QString>> rotulos {{"ID_CONDICAO_PAGAMENTO_COMPRA", tr("Código")},
            {"DESCRICAO", tr("Descrição")}, {"DESCONTO", tr("Desconto(%)")}};
        for (const auto &r : rotulos)
            if (TField *f = MainTable->FindField(QString::fromLatin1(r.first)))
                f->SetDisplayLabel(r.second);
    }
}

qint64 TF_CondicaoPagamentoCompra::GrupoAtual() const
{
    const int i = DBLookupComboBox1->currentIndex();
    return i < 0 ? 0 : DBLookupComboBox1->itemData(i).toLongLong();
}

// Reloads the combo box and tries to keep the group manter. The index is taken before the item is
// added: with codes 0, 12, 30 and manter 30, two items are present when 30 is read, giving index
// 2. A code no longer in the list leaves index 0, the global entry.
void TF_CondicaoPagamentoCompra::carregaGrupos(qint64 manter)
{
    Q_Grupo->Close();
    Q_Grupo->ParamByName(QStringLiteral("globais"))->SetAsString(tr("Globais"));
    Q_Grupo->Open();
    QSignalBlocker bloqueio(DBLookupComboBox1);
    DBLookupComboBox1->clear();
    int escolhido = 0;
    for (Q_Grupo->First(); !Q_Grupo->Eof(); Q_Grupo->Next()) {
        const qint64 codigo = Codigo(Q_Grupo->FieldByName(QStringLiteral("codigo_fornecedor")));
        if (codigo == manter)
            escolhido = DBLookupComboBox1->count();
        DBLookupComboBox1->addItem(Q_Grupo->FieldByName(QStringLiteral("razao_social"))->AsString(), codigo);
    }
    DBLookupComboBox1->setCurrentIndex(escolhido);
    // the current group row follows the chosen entry
    Q_Grupo->Locate(QStringLiteral("codigo_fornecedor"), GrupoAtual());
}

void TF_CondicaoPagamentoCompra::abreLista(qint64 codigo)
{
    MainTable->Close();
    LigaCodigo(MainTable->ParamByName(QStringLiteral("codigo_grupo")), codigo);
    MainTable->Open();
}

void TF_CondicaoPagamentoCompra::FormShow()
{
    // Set before the template's FormShow so that anything it does with MainTable meets group 0,
    // the entry carregaGrupos(0) selects afterwards.
    LigaCodigo(MainTable->ParamByName(QStringLiteral("codigo_grupo")), 0);
    TF_EntryGrid5::FormShow();
    carregaGrupos(0);
}

// Selects by code and then takes the same path as a user's choice. An unknown code leaves the
// selection alone, and the list is reopened for the group already shown.
void TF_CondicaoPagamentoCompra::SelecionaGrupo(qint64 codigo)
{
    for (int i = 0; i < DBLookupComboBox1->count(); ++i)
        if (DBLookupComboBox1->itemData(i).toLongLong() == codigo) {
            DBLookupComboBox1->setCurrentIndex(i);
            break;
        }
    DBLookupComboBox1CloseUp();
}

void TF_CondicaoPagamentoCompra::DBLookupComboBox1CloseUp()
{
    const qint64 codigo = GrupoAtual();
    Q_Grupo->Locate(QStringLiteral("codigo_fornecedor"), codigo);
    abreLista(codigo);
}

void TF_CondicaoPagamentoCompra::B_LocalizaGrupoClick()
{
    const qint64 codigo = GrupoAtual();
    carregaGrupos(codigo);
    // Asked again instead of using codigo: if supplier 12 lost its last condition, the reload
    // drops it and selects 0, and the list must follow the combo box.
    abreLista(GrupoAtual());
}

void TF_CondicaoPagamentoCompra::B_NovoClick()
{
    Detalhe->NovoRegistro(MainTable);
}

void TF_CondicaoPagamentoCompra::B_AlteraClick()
{
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    Detalhe->AlteraRegistro(MainTable);
}

void TF_CondicaoPagamentoCompra::B_ExcluiClick()
{
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    Detalhe->ExcluiRegistro(MainTable);
}

// The key is fetched when the row is created, not when it is posted, so the new row already
// carries its code while being edited.
void TF_CondicaoPagamentoCompra::MainTableAfterInsert(TDataSet *DataSet)
{
    DataSet->FieldByName(QStringLiteral("id_condicao_pagamento_compra"))
        ->SetValue(ProximoSequencial(QStringLiteral("korva_mat.sq_condicao_pagamento_compra")));
    DataSet->FieldByName(QStringLiteral("desconto"))->SetAsInteger(0);
}

void TF_CondicaoPagamentoCompra::MainTableBeforePost(TDataSet *DataSet)
{
    TField *fornecedor = DataSet->FieldByName(QStringLiteral("codigo_fornecedor"));
    if (Codigo(fornecedor) == 0)
        return;
    // The check runs on inserts and changes alike unless the supplier is 0. Abort breaks off the
    // post after the message, so the row is not written.
    if (!FornecedorComEntidadeAtiva(Codigo(fornecedor))) {
        ShowMessageBox(MsgKind::Error, tr(kInativo), MsgButtons::Ok, this);
        Abort();
    }
}

} // namespace korva
