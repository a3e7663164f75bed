/*
 * Builds the editor window for one payment condition and drives its two datasets: the header,
 * which belongs to the list and is merely edited here, and the installments in Q_PagamentoItem.
 * Grid input goes through a model and a delegate to the current installment; writing the form code
 * triggers a lookup that fills the dependent fields, and the dataset hooks then run in order: save
 * the header, fill defaults, check, store. The header must stand on its record before the window
 * is shown, because the installments are opened by its key. Abort is used throughout to stop an
 * action after the user has been told why.
 */
#include "payments/conditions/U_CondicaoPagamentoCompraDetalhe.h"

#include "data/DbExceptions.h"
#include "data/DecimalExato.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"
#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/controls/BindView.h"
#include "framework/controls/DBControls.h"
#include "framework/controls/FieldItemDelegate.h"
#include "framework/search/C_PesquisaGlobal5.h"
#include "module/GlobalRoutines.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace korva {

// Points to the editor built last: the constructor sets it, and the destructor clears it if it
// still refers to that same object.
TF_CondicaoPagamentoCompraDetalhe *F_CondicaoPagamentoCompraDetalhe = nullptr;

namespace {

// Must equal the context given to each QT_TRANSLATE_NOOP below, since tr2 looks the texts up under
// this name; with a different one the messages would appear untranslated.
const char *const kContexto = "korva::TF_CondicaoPagamentoCompraDetalhe";
const char *const kInativo = QT_TRANSLATE_NOOP("korva::TF_CondicaoPagamentoCompraDetalhe",
    "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
const char *const kInexistente =
    QT_TRANSLATE_NOOP("korva::TF_CondicaoPagamentoCompraDetalhe", "Fornecedor inexistente ou inativo!");
const char *const kFormaNaoCadastrada =
    QT_TRANSLATE_NOOP("korva::TF_CondicaoPagamentoCompraDetalhe", "Atenção! Forma de Pagamento não cadatrada!");
const char *const kAdiantamento = QT_TRANSLATE_NOOP("korva::TF_CondicaoPagamentoCompraDetalhe",
    "Atenção! Não é permitido selecionar Gerar Adiantamento em Condição de Pagamento diferente de à vista");
const char *const kExcluir = QT_TRANSLATE_NOOP("korva::TF_CondicaoPagamentoCompraDetalhe", "Deseja excluir registro?");
const char *const kSoma =
    QT_TRANSLATE_NOOP("korva::TF_CondicaoPagamentoCompraDetalhe", "Soma do percentual das parcelas não atingiu 100%");

QString tr2(const char *texto)
{
    return QCoreApplication::translate(kContexto, texto);
}

// The order here is the grid's column order, and both ColunaDe and the labels in retranslateUi
// depend on it. Names stay in upper case because ParcelasModel compares them exactly and ColunaDe
// upper-cases its argument before searching.
const QStringList &Colunas()
{
    static const QStringList c {QStringLiteral("CODIGO_FORMA_PAGAMENTO"), QStringLiteral("DESCRICAO_FORMA_PAGAMENTO"),
        QStringLiteral("PERCENTUAL_PAGAMENTO"), QStringLiteral("DATA"), QStringLiteral("GERAR_ADIANTAMENTO")};
    return c;
}

// True while a record has unposted input, whether changed or new; a null dataset counts as not
// editing. Callers use it to avoid calling Edit on a record already being edited or inserted.
bool editando(const TDataSet *ds)
{
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

// The LEFT JOIN keeps installments whose payment form is missing. The description, tipo and
// data_forma_pagamento come from the form and are not written back; note that I.data is the
// installment's date while F.data is the flag telling whether the form asks for one. COALESCE
// turns null flags into 0.
QString SqlParcelas()
{
    return QStringLiteral(
        "SELECT /* PRG #7408 */ I.id_condicao_pagamento_compra_i,\n"
        "       I.id_condicao_pagamento_compra,\n"
        "       I.codigo_forma_pagamento,\n"
        "       F.descricao descricao_forma_pagamento,\n"
        "       I.percentual_pagamento,\n"
        "       I.data,\n"
        "       COALESCE(I.gerar_adiantamento, 0) gerar_adiantamento,\n"
        "       F.tipo,\n"
        "       COALESCE(F.data, 0) data_forma_pagamento\n"
        "  FROM korva_mat.condicao_pagamento_compra_item I\n"
        "  LEFT JOIN korva_mat.forma_pagamento F ON F.codigo_forma_pagamento = I.codigo_forma_pagamento\n"
        " WHERE I.id_condicao_pagamento_compra = :id_condicao_pagamento_compra\n"
        " ORDER BY I.id_condicao_pagamento_compra_i");
}

// The installment grid: the description is read-only, the date is typed only for a form
// that asks for one, "Gerar Adiantamento" is a check box stored as 1/0 and posted at once.
class ParcelasModel : public TDataSetModel
{
public:
    ParcelasModel(TDataSource *fonte, QObject *pai, std::function<void(bool)> marca)
        : TDataSetModel(fonte, pai), m_marca(std::move(marca))
    { }

    // Reads by row number, so painting does not move the current record. For the check box column
    // the text roles return nothing, otherwise the cell would show 1 or 0 beside the box; any
    // stored value other than 1 shows as unchecked.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.isValid() && Columns().value(index.column()) == QLatin1String("GERAR_ADIANTAMENTO")) {
            TDataSet *ds = DataSet();
            if (!ds || !ds->Active())
                return {};
            const QVariant v = ds->RowValue(index.row(), FieldAt(index.column())->Index());
            if (role == Qt::CheckStateRole)
                return v.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return {};
        }
        return TDataSetModel::data(index, role);
    }

    // Starts from what the base model allows and removes rights by column, so a cell the base
    // refuses to edit stays locked here too.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags fl = TDataSetModel::flags(index);
        if (!index.isValid())
            return fl;
        const QString coluna = Columns().value(index.column());
        if (coluna == QLatin1String("DESCRICAO_FORMA_PAGAMENTO"))
            fl &= ~Qt::ItemIsEditable;
        else if (coluna == QLatin1String("GERAR_ADIANTAMENTO")) {
            // The right to edit is remembered before it is removed: the cell must not open a text
            // editor, but its box may be ticked when the base model would have allowed editing.
            const bool podeEditar = fl.testFlag(Qt::ItemIsEditable);
            fl &= ~Qt::ItemIsEditable;
            if (podeEditar)
                fl |= Qt::ItemIsUserCheckable;
        } else if (coluna == QLatin1String("DATA")) {
            TDataSet *ds = DataSet();
            TField *flag = ds && ds->Active() ? ds->FindField(QStringLiteral("data_forma_pagamento")) : nullptr;
            // The flag is read from the row being asked about, not from the current record, so
            // rows with and without a date form can be locked differently at the same time.
            if (!flag || ds->RowValue(index.row(), flag->Index()).toInt() != 1)
                fl &= ~Qt::ItemIsEditable;
        }
        return fl;
    }

    // Handles the tick of "Gerar Adiantamento" itself and leaves the other writes to the base
    // model. The result is true only if the callback that edits and posts the row ran to its end.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role == Qt::CheckStateRole && index.isValid()
            && Columns().value(index.column()) == QLatin1String("GERAR_ADIANTAMENTO")) {
            TDataSet *ds = DataSet();
            if (!ds || !ds->Active())
                return false;
            bool ok = false;
            RunGuarded([&] {
                ds->GotoRow(index.row());
                // If the dataset did not land on the clicked row, nothing is written; going on
                // would set the mark on another installment.
                if (ds->CurrentRow() != index.row())
                    return;
                m_marca(value.toInt() == Qt::Checked);
                ok = true;
            });
            // Sent even when the write did not succeed, so the view repaints the box from the
            // dataset's value instead of keeping the user's click.
            emit dataChanged(index, index);
            return ok;
        }
        return TDataSetModel::setData(index, value, role);
    }

private:
    std::function<void(bool)> m_marca;
};

// The payment form's cell: a text edit with a "..." button that opens the search.
class FormaPagamentoDelegate : public TFieldItemDelegate
{
public:
    FormaPagamentoDelegate(QObject *pai, std::function<void()> botao)
        : TFieldItemDelegate(pai), m_botao(std::move(botao))
    { }

    // Extends the base editor for the form code column alone, and only when that editor is a line
    // edit; other cells get the base editor unchanged.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = TFieldItemDelegate::createEditor(parent, option, index);
        auto *linha = qobject_cast<QLineEdit *>(editor);
        if (linha
            && index.column()
                == TF_CondicaoPagamentoCompraDetalhe::ColunaDe(QStringLiteral("CODIGO_FORMA_PAGAMENTO"))) {
            QAction *reticencias = linha->addAction(
                linha->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
            reticencias->setObjectName(QStringLiteral("BotaoFormaPagamento"));
            reticencias->setText(QStringLiteral("..."));
            // createEditor is const, but the lambda must emit closeEditor on this delegate, which
            // needs a non-const pointer.
            auto *self = const_cast<FormaPagamentoDelegate *>(this);
            // The view owns and may delete the editor, so the lambda checks through QPointer that
            // it still exists before closing it.
            QPointer<QLineEdit> alvo(linha);
            QObject::connect(reticencias, &QAction::triggered, self, [self, alvo] {
                // the cell's text is dropped: the search chooses the value
                if (alvo)
                    emit self->closeEditor(alvo, QAbstractItemDelegate::RevertModelCache);
                self->m_botao();
            });
        }
        return editor;
    }

private:
    std::function<void()> m_botao;
};

} // namespace

// Works in either letter case: "percentual_pagamento" gives 2. A field that is not a grid column,
// such as "tipo", gives -1.
int TF_CondicaoPagamentoCompraDetalhe::ColunaDe(const QString &campo)
{
    return int(Colunas().indexOf(campo.toUpper()));
}

// Creates the queries and their hooks first, then the header controls, then the grid. The header
// source is borrowed from the list; the queries created here are children of this window and are
// destroyed with it. Q_PagamentoItem is not opened until FormShow.
TF_CondicaoPagamentoCompraDetalhe::TF_CondicaoPagamentoCompraDetalhe(QWidget *parent, TDataSource *header)
    : TF_DetailGrid5(parent), DS_MainTable(header)
{
    setObjectName(QStringLiteral("F_CondicaoPagamentoCompraDetalhe"));
    resize(720, 480);

    Q_PagamentoItem = new TQuery(this);
    Q_PagamentoItem->SetName(QStringLiteral("Q_PagamentoItem"));
    Q_PagamentoItem->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_PagamentoItem->SQL.SetText(SqlParcelas());
    Q_PagamentoItem->ParamByName(QStringLiteral("id_condicao_pagamento_compra"))->SetDataType(ftFloat);
    // Posting changes only the cache; the SQL statements below run when ApplyUpdates is called, in
    // Q_PagamentoItemAfterPost or B_ExcluiClick.
    Q_PagamentoItem->SetCachedUpdates(true);
    Upd_PagamentoItem = new TUpdateSQL(this);
    Upd_PagamentoItem->setObjectName(QStringLiteral("Upd_PagamentoItem"));
    // The row is found by the OLD_ value of its key, the one it had when read. A new stored column
    // has to be added to SqlParcelas and to both the update and the insert statement.
    Upd_PagamentoItem->ModifySQL.SetText(
        QStringLiteral("UPDATE /* PRG #7408 */ korva_mat.condicao_pagamento_compra_item\n"
                       "   SET ID_CONDICAO_PAGAMENTO_COMPRA = :ID_CONDICAO_PAGAMENTO_COMPRA,\n"
                       "       CODIGO_FORMA_PAGAMENTO = :CODIGO_FORMA_PAGAMENTO,\n"
                       "       DATA = :DATA,\n"
                       "       PERCENTUAL_PAGAMENTO = :PERCENTUAL_PAGAMENTO,\n"
                       "       GERAR_ADIANTAMENTO = :GERAR_ADIANTAMENTO\n"
                       " WHERE ID_CONDICAO_PAGAMENTO_COMPRA_I = :OLD_ID_CONDICAO_PAGAMENTO_COMPRA_I"));
    Upd_PagamentoItem->InsertSQL.SetText(QStringLiteral(
        "INSERT /* PRG #7408 */ INTO korva_mat.condicao_pagamento_compra_item\n"
        "  (ID_CONDICAO_PAGAMENTO_COMPRA_I, ID_CONDICAO_PAGAMENTO_COMPRA, CODIGO_FORMA_PAGAMENTO, DATA,\n"
        "   PERCENTUAL_PAGAMENTO, GERAR_ADIANTAMENTO)\n"
        "VALUES (:ID_CONDICAO_PAGAMENTO_COMPRA_I, :ID_CONDICAO_PAGAMENTO_COMPRA, :CODIGO_FORMA_PAGAMENTO,\n"
        "        :DATA, :PERCENTUAL_PAGAMENTO, :GERAR_ADIANTAMENTO)"));
    Upd_PagamentoItem->DeleteSQL.SetText(
        QStringLiteral("DELETE /* PRG #7408 */ FROM korva_mat.condicao_pagamento_compra_item\n"
                       " WHERE ID_CONDICAO_PAGAMENTO_COMPRA_I = :OLD_ID_CONDICAO_PAGAMENTO_COMPRA_I"));
    Q_PagamentoItem->SetUpdateObject(Upd_PagamentoItem);
    // Runs at each opening and applies formats, the change hook and the labels to the fields of
    // the open query. Hooking the form code here means that typed and programmatic writes go
    // through the same lookup.
    Q_PagamentoItem->AfterOpen = [this](TDataSet *ds) {
        if (TField *f = ds->FindField(QStringLiteral("percentual_pagamento")))
            f->SetDisplayFormat(QStringLiteral(",0.00%"));
        if (TField *f = ds->FindField(QStringLiteral("data")))
            f->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
        if (TField *f = ds->FindField(QStringLiteral("codigo_forma_pagamento")))
            f->OnChange = [this](TField *campo) {
                ValidaFormaPagamento(campo);
            };
        retranslateUi();
    };
    // For a new row the hooks fire in this order: BeforeInsert makes sure the condition is stored,
    // AfterInsert gives the key and defaults, BeforePost may refuse, AfterPost writes to the
    // database.
    Q_PagamentoItem->BeforeInsert = [this](TDataSet *ds) {
        Q_PagamentoItemBeforeInsert(ds);
    };
    Q_PagamentoItem->AfterInsert = [this](TDataSet *ds) {
        Q_PagamentoItemAfterInsert(ds);
    };
    Q_PagamentoItem->BeforePost = [this](TDataSet *ds) {
        Q_PagamentoItemBeforePost(ds);
    };
    Q_PagamentoItem->AfterPost = [this](TDataSet *ds) {
        Q_PagamentoItemAfterPost(ds);
    };
    DS_PagamentoItem = new TDataSource(this);
    DS_PagamentoItem->SetName(QStringLiteral("DS_PagamentoItem"));
    DS_PagamentoItem->SetDataSet(Q_PagamentoItem);

    Q_FormaPagamento = new TQuery(this);
    Q_FormaPagamento->SetName(QStringLiteral("Q_FormaPagamento"));
    Q_FormaPagamento->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_FormaPagamento->SQL.Assign({QStringLiteral(" select f.descricao  "), QStringLiteral("       ,f.data   "),
        QStringLiteral("       ,f.tipo   "), QStringLiteral("   from korva_mat.forma_pagamento f"),
        QStringLiteral("  where f.codigo_forma_pagamento = :codigo_forma_pagamento")});
    Q_FormaPagamento->ParamByName(QStringLiteral("codigo_forma_pagamento"))->SetDataType(ftFloat);

    Q_SomaPercentual = new TQuery(this);
    Q_SomaPercentual->SetName(QStringLiteral("Q_SomaPercentual"));
    Q_SomaPercentual->SetDatabaseName(QStringLiteral("Data_Base"));
    // Adds up the percentages stored for a condition, leaving out one installment by key. It reads
    // the table, so input still waiting in the grid is not counted.
    Q_SomaPercentual->SQL.SetText(
        QStringLiteral("select sum(percentual_pagamento) percentual from korva_mat.condicao_pagamento_compra_item c\n"
                       " where c.id_condicao_pagamento_compra = :id_condicao_pagamento_compra\n"
                       "   and c.id_condicao_pagamento_compra_i <> :id_condicao_pagamento_compra_i"));
    Q_SomaPercentual->ParamByName(QStringLiteral("id_condicao_pagamento_compra"))->SetDataType(ftFloat);
    Q_SomaPercentual->ParamByName(QStringLiteral("id_condicao_pagamento_compra_i"))->SetDataType(ftFloat);

    // Header.
    auto novoEdit = [this](const char *nome, const char *campo) {
        auto *e = new TDBEdit(ClientArea());
        e->setObjectName(QString::fromLatin1(nome));
        e->SetDataSource(DS_MainTable);
        e->SetDataField(QString::fromLatin1(campo));
        return e;
    };
    DBEditCodigo = novoEdit("DBEditCodigo", "ID_CONDICAO_PAGAMENTO_COMPRA");
    DBEditCodigo->SetReadOnly(true);
    // The key is generated, so the field takes no focus by click or Tab.
    DBEditCodigo->Editor()->setFocusPolicy(Qt::NoFocus);
    DBEdit1 = novoEdit("DBEdit1", "DESCRICAO");
    DBEdit1->Editor()->setMaxLength(200);
    DBEdit2 = novoEdit("DBEdit2", "DESCONTO");
    DBEdit3 = novoEdit("DBEdit3", "CODIGO_FORNECEDOR");
    b_fornecedor = new QToolButton(ClientArea());
    b_fornecedor->setObjectName(QStringLiteral("b_fornecedor"));
    b_fornecedor->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Without focus of its own, the button does not pull the user out of the supplier field when
    // clicked, so the exit check does not run on a half-typed code before the search opens.
    b_fornecedor->setFocusPolicy(Qt::NoFocus);
    DBTextFornecedor = new TDBText(ClientArea());
    DBTextFornecedor->setObjectName(QStringLiteral("DBTextFornecedor"));
    DBTextFornecedor->SetDataSource(DS_MainTable);
    DBTextFornecedor->SetDataField(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));

    auto *raiz = new QVBoxLayout(ClientArea());
    raiz->setContentsMargins(8, 8, 8, 8);
    auto *cab = new QGridLayout;
    m_lblCodigo = new QLabel(ClientArea());
    m_lblDescricao = new QLabel(ClientArea());
    m_lblDesconto = new QLabel(ClientArea());
    m_lblPercento = new QLabel(QStringLiteral("%"), ClientArea());
    m_lblFornecedor = new QLabel(ClientArea());
    m_lblDescricao->setBuddy(DBEdit1->Editor());
    m_lblDesconto->setBuddy(DBEdit2->Editor());
    m_lblFornecedor->setBuddy(DBEdit3->Editor());
    cab->addWidget(m_lblCodigo, 0, 0);
    cab->addWidget(DBEditCodigo, 0, 1);
    cab->addWidget(m_lblDescricao, 1, 0);
    cab->addWidget(DBEdit1, 1, 1, 1, 4);
    cab->addWidget(m_lblDesconto, 2, 0);
    auto *desconto = new QHBoxLayout;
    desconto->addWidget(DBEdit2);
    desconto->addWidget(m_lblPercento);
    desconto->addStretch(1);
    cab->addLayout(desconto, 2, 1);
    cab->addWidget(m_lblFornecedor, 3, 0);
    cab->addWidget(DBEdit3, 3, 1);
    cab->addWidget(b_fornecedor, 3, 2);
    cab->addWidget(DBTextFornecedor, 3, 3, 1, 2);
    cab->setColumnStretch(3, 1);
    raiz->addLayout(cab);

    GroupParcelas = new QGroupBox(ClientArea());
    GroupParcelas->setObjectName(QStringLiteral("GroupParcelas"));
    auto *parcelas = new QVBoxLayout(GroupParcelas);
    auto *botoes = new QHBoxLayout;
    B_Adiciona = new QToolButton(GroupParcelas);
    B_Adiciona->setObjectName(QStringLiteral("B_Adiciona"));
    B_Adiciona->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    B_Adiciona->setFocusPolicy(Qt::NoFocus);
    B_Exclui = new QToolButton(GroupParcelas);
    B_Exclui->setObjectName(QStringLiteral("B_Exclui"));
    B_Exclui->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    B_Exclui->setFocusPolicy(Qt::NoFocus);
    botoes->addWidget(B_Adiciona);
    botoes->addWidget(B_Exclui);
    botoes->addStretch(1);
    parcelas->addLayout(botoes);
    cxGridParcelas = new QTableView(GroupParcelas);
    cxGridParcelas->setObjectName(QStringLiteral("cxGridParcelas"));
    // Called by ParcelasModel once the clicked row is current. Post runs the cash-form check and
    // then stores the row, so a refused mark leaves by exception and setData returns false.
    ModelParcelas = new ParcelasModel(DS_PagamentoItem, this, [this](bool marcado) {
        Q_PagamentoItem->Edit();
        Q_PagamentoItem->FieldByName(QStringLiteral("gerar_adiantamento"))->SetAsInteger(marcado ? 1 : 0);
        Q_PagamentoItem->Post();
    });
    ModelParcelas->SetColumns(Colunas());
    cxGridParcelas->setModel(ModelParcelas);
    // The search is queued rather than called directly: the request comes from an action inside
    // the cell editor that has just been closed, and that signal should finish before a modal
    // window starts. The QPointer covers the window being destroyed in between.
    cxGridParcelas->setItemDelegate(new FormaPagamentoDelegate(cxGridParcelas, [this] {
        QPointer<TF_CondicaoPagamentoCompraDetalhe> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    RunGuarded([&] { self->FormaPagamentoBotaoClick(); });
            },
            Qt::QueuedConnection);
    }));
    BindView(ModelParcelas, cxGridParcelas);
    cxGridParcelas->setEditTriggers(
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    cxGridParcelas->horizontalHeader()->setStretchLastSection(true);
    parcelas->addWidget(cxGridParcelas, 1);
    raiz->addWidget(GroupParcelas, 1);

    ConnectHandler(b_fornecedor, &QToolButton::clicked, this, &TF_CondicaoPagamentoCompraDetalhe::b_fornecedorClick);
    ConnectHandler(B_Adiciona, &QToolButton::clicked, this, &TF_CondicaoPagamentoCompraDetalhe::B_AdicionaClick);
    ConnectHandler(B_Exclui, &QToolButton::clicked, this, &TF_CondicaoPagamentoCompraDetalhe::B_ExcluiClick);
    // Leaving the supplier field validates the code; b_fornecedorClick calls the same routine
    // after a search, since writing the field from code is not leaving it.
    SetOnExit(DBEdit3, [this](QWidget *) { DBEdit3Exit(); });
    DBEdit3->Editor()->installEventFilter(this);

    FirstTabField = DBEdit1;
    setTabOrder(DBEdit1->Editor(), DBEdit2->Editor());
    setTabOrder(DBEdit2->Editor(), DBEdit3->Editor());
    setTabOrder(DBEdit3->Editor(), cxGridParcelas);

    F_CondicaoPagamentoCompraDetalhe = this;
    // The class name is spelled out because a virtual call inside a constructor goes to this class
    // anyway, not to an override in a derived one.
    TF_CondicaoPagamentoCompraDetalhe::retranslateUi();
}

TF_CondicaoPagamentoCompraDetalhe::~TF_CondicaoPagamentoCompraDetalhe()
{
    // Another editor may have taken over the pointer since, and it must not be cleared on that
    // one's behalf.
    if (F_CondicaoPagamentoCompraDetalhe == this)
        F_CondicaoPagamentoCompraDetalhe = nullptr;
}

// Can run again at any time. The column labels belong to the fields of the open query, which is
// why AfterOpen calls this method too.
void TF_CondicaoPagamentoCompraDetalhe::retranslateUi()
{
    TF_DetailGrid5::retranslateUi();
    setWindowTitle(tr("Detalhes Condição Pagamento"));
    // Before the constructor has created the labels there is nothing more to translate than the
    // title.
    if (!m_lblCodigo)
        return;
    m_lblCodigo->setText(tr("Código"));
    m_lblDescricao->setText(tr("Descrição"));
    m_lblDesconto->setText(tr("Desconto"));
    m_lblFornecedor->setText(tr("Fornecedor"));
    GroupParcelas->setTitle(tr("Parcelas"));
    B_Adiciona->setToolTip(tr("Inclui Itens Pedido"));
    B_Exclui->setToolTip(tr("Exclui Itens Pedido"));
    if (Q_PagamentoItem->Active()) {
        // Parallel to Colunas(): index 2, for example, pairs PERCENTUAL_PAGAMENTO with
        // "Percentual". Changing one list without the other puts labels on the wrong columns.
        const QStringList rotulos {
            tr("Forma Pagamento"), tr("Descrição"), tr("Percentual"), tr("Data"), tr("Gerar Adiantamento")};
        for (int i = 0; i < Colunas().size(); ++i)
            if (TField *f = Q_PagamentoItem->FindField(Colunas()[i]))
                f->SetDisplayLabel(rotulos[i]);
    }
}

// Makes F3 in the supplier field act as a click on the search button. The key is consumed even if
// the button is disabled, so it does not reach other handlers.
bool TF_CondicaoPagamentoCompraDetalhe::eventFilter(QObject *watched, QEvent *e)
{
    if (DBEdit3 && watched == DBEdit3->Editor() && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F3) {
        // b_fornecedorClick can end in Abort, and exceptions must not travel through Qt's event
        // delivery, hence the guard.
        if (b_fornecedor->isEnabled())
            RunGuarded([this] { b_fornecedorClick(); });
        return true;
    }
    return TF_DetailGrid5::eventFilter(watched, e);
}

// Reloads the installments for the key the header has now; the parameter is bound once, so a
// change of header record calls for another run. A header still being inserted normally yields an
// empty grid, as no installment has been stored under its new key.
void TF_CondicaoPagamentoCompraDetalhe::abreParcelas()
{
    Q_PagamentoItem->Close();
    TDataSet *cab = DS_MainTable->DataSet();
    LigaCodigo(Q_PagamentoItem->ParamByName(QStringLiteral("id_condicao_pagamento_compra")),
        Codigo(cab->FieldByName(QStringLiteral("id_condicao_pagamento_compra"))));
    Q_PagamentoItem->Open();
}

void TF_CondicaoPagamentoCompraDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    abreParcelas();
}

// ---- Supplier -----------------------------------------------------------------------------

void TF_CondicaoPagamentoCompraDetalhe::b_fornecedorClick()
{
    DBEdit3->Editor()->setFocus();
    // Uses the shared search window if there is one; otherwise a temporary one is owned here and
    // released on return.
    std::unique_ptr<TF_PesquisaGlobal5> proprio;
    TF_PesquisaGlobal5 *pesquisa = F_PesquisaGlobal5;
    if (!pesquisa) {
        proprio = std::make_unique<TF_PesquisaGlobal5>(this);
        pesquisa = proprio.get();
    }
    // Offers active suppliers that have a matching entity. An inactive entity is not filtered out
    // by this condition on situacao; DBEdit3Exit checks that for the chosen code.
    const QVariant codigo =
        pesquisa->Open(QStringLiteral("SELECT /* PRG #7408 */ f.codigo_fornecedor \"Código\",\n"
                                      "       f.razao_social \"Razão Social\"\n"
                                      "  FROM korva_mat.fornecedor f\n"
                                      "  JOIN korva_ven.v_entidade e ON e.id_entidade = f.id_entidade\n"
                                      " WHERE f.situacao = 'A'"),
            1, 1, 3, pgWordSearch);
    // A null result means nothing was chosen, and the header is left as it was, without entering
    // edit state.
    if (codigo.isNull())
        return;
    TDataSet *cab = DS_MainTable->DataSet();
    if (!editando(cab))
        cab->Edit();
    cab->FieldByName(QStringLiteral("codigo_fornecedor"))->SetValue(codigo);
    DBEdit3Exit();
}

// Brings the supplier name in line with the code. Three outcomes: no code clears the name, a code
// found among active suppliers fills it, and anything else clears both and reports it. A supplier
// with an inactive entity is reported and the action aborted, with code and name still in the
// record.
void TF_CondicaoPagamentoCompraDetalhe::DBEdit3Exit()
{
    TDataSet *cab = DS_MainTable->DataSet();
    if (!cab || !cab->Active())
        return;
    TField *codigo = cab->FieldByName(QStringLiteral("codigo_fornecedor"));
    TField *razao = cab->FieldByName(QStringLiteral("razao_social_fornecedor"));
    const QString texto = DBEdit3->Text().trimmed();
    // Both are tested because text may stand in the control while the field is null; that case is
    // not treated as empty but falls through to the "inexistente" message.
    if (codigo->IsNull() && texto.isEmpty()) {
        // Edit is called only if there is a name to remove, so tabbing through an empty supplier
        // field does not mark the header as changed.
        if (!razao->IsNull()) {
            if (!editando(cab))
                cab->Edit();
            razao->Clear();
        }
        return;
    }
    const QVariant nome = codigo->IsNull()
        ? QVariant()
        : BuscaCampo(QStringLiteral("korva_mat.fornecedor"), QStringLiteral("razao_social"),
            QStringLiteral("codigo_fornecedor"), Codigo(codigo), QStringLiteral("SITUACAO = 'A' "));
    if (!editando(cab))
        cab->Edit();
    if (!nome.isNull()) {
        razao->SetAsString(nome.toString());
        if (!nome.toString().isEmpty()) {
            const QVariant entidade = BuscaCampo(QStringLiteral("korva_mat.fornecedor"), QStringLiteral("id_entidade"),
                QStringLiteral("codigo_fornecedor"), Codigo(codigo));
            if (EntidadeAtiva(entidade.toLongLong()) == 0) {
                ShowMessageBox(MsgKind::Error, tr2(kInativo), MsgButtons::Ok, this);
                DBEdit3->Editor()->setFocus();
                // Stops the caller as well, so focus stays in the supplier field for another code.
                Abort();
            }
        }
        return;
    }
    razao->Clear();
    codigo->Clear();
    ShowMessageBox(MsgKind::Error, tr2(kInexistente), MsgButtons::Ok, this);
}

// ---- Installments -------------------------------------------------------------------------

void TF_CondicaoPagamentoCompraDetalhe::B_AdicionaClick()
{
    cxGridParcelas->setFocus();
    Q_PagamentoItem->Append();
    // Puts the cursor on the new row's first column, the payment form code, which is where typing
    // starts.
    cxGridParcelas->setCurrentIndex(ModelParcelas->index(Q_PagamentoItem->CurrentRow(), 0));
}

void TF_CondicaoPagamentoCompraDetalhe::Q_PagamentoItemBeforeInsert(TDataSet *)
{
    // Installments always refer to a stored condition: a new one is saved first.
    TDataSet *cab = DS_MainTable->DataSet();
    // A condition in dsEdit already exists in the table, so only dsInsert needs saving. If Grava
    // throws, the insertion of the installment does not take place. Afterwards the header returns
    // to edit state so the user can go on changing it.
    if (cab->State() == dsInsert) {
        Grava();
        if (!editando(cab))
            cab->Edit();
    }
}

void TF_CondicaoPagamentoCompraDetalhe::Q_PagamentoItemAfterInsert(TDataSet *DataSet)
{
    TDataSet *cab = DS_MainTable->DataSet();
    // The key is taken when the row is created, not when it is stored, so cancelling the row
    // leaves a gap in the sequence.
    DataSet->FieldByName(QStringLiteral("id_condicao_pagamento_compra_i"))
        ->SetValue(ProximoSequencial(QStringLiteral("korva_mat.sq_condicao_pagamento_compra_i")));
    DataSet->FieldByName(QStringLiteral("id_condicao_pagamento_compra"))
        ->SetValue(cab->FieldByName(QStringLiteral("id_condicao_pagamento_compra"))->Value());
    DataSet->FieldByName(QStringLiteral("percentual_pagamento"))->SetAsInteger(0);
    DataSet->FieldByName(QStringLiteral("gerar_adiantamento"))->SetAsInteger(0);
    // With the flag at 0 the date cell stays locked until a form that asks for a date is chosen.
    DataSet->FieldByName(QStringLiteral("data_forma_pagamento"))->SetAsInteger(0);
}

void TF_CondicaoPagamentoCompraDetalhe::FormaPagamentoBotaoClick()
{
    if (!Q_PagamentoItem->Active())
        return;
    // On an empty grid there is no row to receive the code, unless a new one is being inserted.
    if (Q_PagamentoItem->IsEmpty() && !editando(Q_PagamentoItem))
        return;
    // Edit state is entered before the search because ValidaFormaPagamento ignores changes made
    // outside it.
    if (!editando(Q_PagamentoItem))
        Q_PagamentoItem->Edit();
    std::unique_ptr<TF_PesquisaGlobal5> proprio;
    TF_PesquisaGlobal5 *pesquisa = F_PesquisaGlobal5;
    if (!pesquisa) {
        proprio = std::make_unique<TF_PesquisaGlobal5>(this);
        pesquisa = proprio.get();
    }
    const QVariant codigo = pesquisa->Open(QStringLiteral("SELECT /* PRG #7408 */ codigo_forma_pagamento \"Código\",\n"
                                                          "       descricao \"Descrição\"\n"
                                                          "  FROM korva_mat.forma_pagamento"),
        1, 2, 3, pgWordSearch);
    if (codigo.isNull())
        return;
    // writing the code looks the form up (ValidaFormaPagamento)
    Q_PagamentoItem->FieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO"))->SetValue(codigo);
}

// Fills the description, tipo and date flag of the installment from the payment form's code, so
// the grid and the later cash-form check are right without reading the row again. These fields are
// for display and checking; of the fields touched here, only the installment's date is stored.
void TF_CondicaoPagamentoCompraDetalhe::ValidaFormaPagamento(TField *Sender)
{
    TDataSet *ds = Sender->DataSet();
    if (!editando(ds))
        return;
    TField *descricao = ds->FieldByName(QStringLiteral("descricao_forma_pagamento"));
    TField *tipo = ds->FieldByName(QStringLiteral("tipo"));
    TField *dataForma = ds->FieldByName(QStringLiteral("data_forma_pagamento"));
    TField *dataParcela = ds->FieldByName(QStringLiteral("data"));
    if (Sender->IsNull()) {
        descricao->Clear();
        tipo->Clear();
        dataForma->SetAsInteger(0);
        dataParcela->Clear();
        return;
    }
    Q_FormaPagamento->Close();
    LigaCodigo(Q_FormaPagamento->ParamByName(QStringLiteral("codigo_forma_pagamento")), Codigo(Sender));
    Q_FormaPagamento->Open();
    // Closes the lookup query on each way out, including an exception or the early return below.
    // Values must therefore be copied before the method ends.
    struct Fecha
    {
        TQuery *q;
        ~Fecha() { q->Close(); }
    } fecha {Q_FormaPagamento};
    if (Q_FormaPagamento->IsEmpty()) {
        // An unknown code must not keep the data of the previous form: an old "VI" in tipo would
        // let the advance mark through at posting.
        descricao->Clear();
        tipo->Clear();
        dataForma->SetAsInteger(0);
        dataParcela->Clear();
        ShowMessageBox(MsgKind::Warning, tr2(kFormaNaoCadastrada), MsgButtons::Ok, this);
        return;
    }
    descricao->SetValue(Q_FormaPagamento->FieldByName(QStringLiteral("descricao"))->Value());
    tipo->SetValue(Q_FormaPagamento->FieldByName(QStringLiteral("tipo"))->Value());
    // A flag of 1 unlocks the date cell and keeps a date already typed; 0 or null gives 0 and
    // clears it.
    const bool comData = Q_FormaPagamento->FieldByName(QStringLiteral("data"))->AsInteger() == 1;
    dataForma->SetAsInteger(comData ? 1 : 0);
    // a form without its own date leaves the installment without one
    if (!comData)
        dataParcela->Clear();
}

// Runs before each post, whether from the check box, the grid or FormClose. For example, mark 1
// with tipo "VI" passes, mark 1 with an empty tipo is aborted, and mark 0 passes with any tipo.
// The percentage is not examined here, because the total can be judged only when all rows are in.
void TF_CondicaoPagamentoCompraDetalhe::Q_PagamentoItemBeforePost(TDataSet *DataSet)
{
    const bool adiantamento = DataSet->FieldByName(QStringLiteral("gerar_adiantamento"))->AsInteger() == 1;
    const QString tipo = DataSet->FieldByName(QStringLiteral("tipo"))->AsString().trimmed();
    if (adiantamento && tipo != QLatin1String("VI")) {
        ShowMessageBox(MsgKind::Warning, tr2(kAdiantamento), MsgButtons::Ok, this);
        Abort();
    }
}

void TF_CondicaoPagamentoCompraDetalhe::Q_PagamentoItemAfterPost(TDataSet *DataSet)
{
    // ApplyUpdates must come first: it sends the cached row to the database, and CommitUpdates
    // then clears the cache's record of the change.
    DataSet->ApplyUpdates();
    DataSet->CommitUpdates();
}

// Removes the current installment from the database at once, after confirmation. The remaining
// percentages may then not reach 100; this is tolerated until FormClose checks the total.
void TF_CondicaoPagamentoCompraDetalhe::B_ExcluiClick()
{
    if (!Q_PagamentoItem->Active())
        return;
    if (Q_PagamentoItem->State() == dsInsert) {
        // an installment not yet stored is only dropped
        Q_PagamentoItem->Cancel();
        return;
    }
    if (Q_PagamentoItem->IsEmpty())
        return;
    if (!AskYesNo(tr2(kExcluir), this))
        return;
    TDatabase *db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw EDatabaseError(QStringLiteral("Data_Base"));
    // A transaction is opened, and later committed, here only if none is running; otherwise the
    // commit is left to whoever started it.
    const bool proprio = !db->InTransaction();
    // Its destructor runs after the commit, or after the handler has cancelled the cached changes,
    // and clears the cache's log once nothing is pending. The guard is there because a destructor
    // running during an exception must not throw another.
    struct Confirma
    {
        TQuery *q;
        ~Confirma()
        {
            RunGuarded([this] {
                if (q->Active() && !q->UpdatesPending())
                    q->CommitUpdates();
            });
        }
    } confirma {Q_PagamentoItem};
    if (proprio)
        db->StartTransaction();
    try {
        // Unposted changes to a row about to be deleted are dropped, so they are not posted and
        // checked first.
        if (editando(Q_PagamentoItem))
            Q_PagamentoItem->Cancel();
        Q_PagamentoItem->Delete();
        Q_PagamentoItem->ApplyUpdates();
        if (proprio)
            db->Commit();
    } catch (...) {
        if (db->InTransaction())
            db->Rollback();
        // Puts the row back in the grid, since the deletion had so far been made in the cache, and
        // the error then goes on to the caller.
        Q_PagamentoItem->CancelUpdates();
        throw;
    }
}

// Settles the row still being edited, then compares the stored total with 100. The order matters:
// the sum is read from the table, so an unposted installment would be missing from it. A refusal
// while posting also interrupts the closing.
void TF_CondicaoPagamentoCompraDetalhe::FormClose()
{
    TDataSet *cab = DS_MainTable->DataSet();
    if (!Q_PagamentoItem->Active() || !cab || !cab->Active() || cab->IsEmpty())
        return;
    if (editando(Q_PagamentoItem)) {
        if (!Q_PagamentoItem->FieldByName(QStringLiteral("codigo_forma_pagamento"))->IsNull())
            Q_PagamentoItem->Post();
        else
            Q_PagamentoItem->Cancel(); // a row without payment form cannot be stored
    }
    // A condition without installments may be closed; the total is required once there is at least
    // one.
    if (Q_PagamentoItem->IsEmpty())
        return;
    Q_SomaPercentual->Close();
    LigaCodigo(Q_SomaPercentual->ParamByName(QStringLiteral("id_condicao_pagamento_compra")),
        Codigo(cab->FieldByName(QStringLiteral("id_condicao_pagamento_compra"))));
    // Key 0 stands for no exclusion, so the sum takes in the installments numbered by the
    // sequence.
    LigaCodigo(Q_SomaPercentual->ParamByName(QStringLiteral("id_condicao_pagamento_compra_i")), 0);
    Q_SomaPercentual->Open();
    const DecimalExato soma = Q_SomaPercentual->FieldByName(QStringLiteral("percentual"))->AsDecimal();
    Q_SomaPercentual->Close();
    // Compared in decimal without tolerance: 33.33 + 33.33 + 33.34 gives 100 and closes, while
    // three times 33.33 gives 99.99 and does not.
    if (soma != DecimalExato(100)) {
        ShowMessageBox(MsgKind::Error, tr2(kSoma), MsgButtons::Ok, this);
        // The header goes back to edit state so that work can continue in the window, and Abort
        // then stops the closing.
        if (!editando(cab))
            cab->Edit();
        Abort();
    }
}

} // namespace korva
