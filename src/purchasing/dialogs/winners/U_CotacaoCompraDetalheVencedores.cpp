/*
 * Lists the suppliers that quoted a positive quantity for the workspace's current material and
 * lets the user edit each quantity and tick the winners. The rows come from Q_Vencedores, which
 * FormShow binds to the workspace's process and material and reopens. A typed quantity goes
 * through the grid model to Post, whose AfterPost handler writes it to the database, so quantities
 * are stored before OK is pressed. OK then gathers the previous and current winners, fills three
 * IN lists, compares the converted total with the requested quantity and opens the justification
 * dialog. The workspace must exist with its Q_Material open, otherwise loading and confirming both
 * raise a database error.
 */
#include "purchasing/dialogs/winners/U_CotacaoCompraDetalheVencedores.h"

#include "data/DbExceptions.h"
#include "data/DecimalExato.h"
#include "module/GlobalRoutines.h"
#include "framework/ModalService.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/dialogs/winners/U_CotacaoCompraDetalheVencedoresJustificativa.h"
#include "framework/controls/BindView.h"
#include "framework/controls/CheckColumnModel.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace korva {

// Non-owning pointer to the dialog created last; the constructor sets it and the destructor clears
// it.
TF_CotacaoCompraDetalheVencedores *F_CotacaoCompraDetalheVencedores = nullptr;

using korva::DecimalExato;

namespace purchasing {

// The winner list's grid: "Código", "Fornecedor", "Quantidade" (typed) and "Vencedor" (a
// check box that posts its row at once); winners' rows in light cyan.
class ModeloVencedores : public CheckColumnModel
{
public:
    // These values are the column numbers, so their order must match the field list given to
    // SetColumns and the cases in headerData.
    enum Coluna { Codigo, Fornecedor, Quantidade, Vencedor };

    ModeloVencedores(TDataSource *source, QObject *parent)
        : CheckColumnModel(source, parent, Vencedor, QStringLiteral("VENCEDOR"))
    {
        SetColumns({QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("NOME_FANTASIA"), QStringLiteral("QUANTIDADE"),
            QStringLiteral("VENCEDOR")});
        EditableColumns = {Quantidade};
        // The background of all four cells depends on the check box, so a change in that one cell
        // has to redraw the whole row.
        RepaintWholeRow = true;
    }

    // Titles are translated on every request, in the dialog's own translation context. After a
    // language change it is enough to announce that the headers changed, as retranslateUi does.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return TDataSetModel::headerData(section, orientation, role);
        switch (section) {
        case Codigo:
            return TF_CotacaoCompraDetalheVencedores::tr("Código");
        case Fornecedor:
            return TF_CotacaoCompraDetalheVencedores::tr("Fornecedor");
        case Quantidade:
            return TF_CotacaoCompraDetalheVencedores::tr("Quantidade");
        case Vencedor:
            return TF_CotacaoCompraDetalheVencedores::tr("Vencedor");
        }
        return {};
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // An empty QVariant leaves a row that is not ticked with the view's normal background.
        if (index.isValid() && role == Qt::BackgroundRole)
            return Checked(index.row()) ? QVariant(TF_CotacaoCompraDetalheVencedores::AzulClaro()) : QVariant();
        return CheckColumnModel::data(index, role);
    }

    // Handles only the quantity column; the check box and any other column go to the base class.
    // Post fires AfterPost, so one edit runs the UPDATE too. An exception at any step is reported
    // here and turned into false, because Qt does not support exceptions passing through its event
    // handling.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        TDataSet *ds = DataSet();
        if (!index.isValid() || !ds || index.column() != Quantidade)
            return CheckColumnModel::setData(index, value, role);
        if (role != Qt::EditRole)
            return false;
        try {
            if (!CheckColumnModel::setData(index, value, role))
                return false;
            // the typed quantity is stored at once
            if (ds->State() == dsEdit)
                ds->Post();
            return true;
        } catch (...) {
            ReportDataError(std::current_exception());
            // Cancel applies only while the row is still being edited; a failure may also arrive
            // after it has left that state.
            if (ds->State() == dsEdit)
                ds->Cancel();
        }
        return false;
    }
};

} // namespace purchasing

namespace {

// Depends on DatabaseError throwing: past the check the pointer is used without another test. The
// query stays the property of the workspace.
TQuery *MaterialAtual()
{
    if (!F_CotacaoCompraDetalhe || !F_CotacaoCompraDetalhe->Q_Material || !F_CotacaoCompraDetalhe->Q_Material->Active())
        DatabaseError(QStringLiteral("Q_Material: Cannot perform this operation on a closed dataset"));
    return F_CotacaoCompraDetalhe->Q_Material;
}

// Checks only that the process dataset exists, not that it is open or has a row.
TDataSet *Processo()
{
    if (!F_CotacaoCompraDetalhe || !F_CotacaoCompraDetalhe->MainTable)
        DatabaseError(QStringLiteral("MainTable: no process"));
    return F_CotacaoCompraDetalhe->MainTable;
}

} // namespace

TF_CotacaoCompraDetalheVencedores::TF_CotacaoCompraDetalheVencedores(QWidget *parent) : TFilter(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheVencedores"));
    resize(520, 300);

    Q_Vencedores = new TQuery(this);
    Q_Vencedores->setObjectName(QStringLiteral("Q_Vencedores"));
    Q_Vencedores->SetDatabaseName(QStringLiteral("Data_Base"));
    // Only rows with a quantity above 0 are listed, so a supplier whose quantity is set to 0 is
    // gone the next time the query opens. A supplier with a null Nome_Fantasia appears under its
    // razao_social.
    Q_Vencedores->SQL.SetText(
        QStringLiteral("select /*PRG# 8006*/ CM.codigo_material,\n"
                       "       CM.codigo_unidade_medida unidade_compra,\n"
                       "       CF.ordem,\n"
                       "       CF.codigo_fornecedor,\n"
                       "       coalesce(F.Nome_Fantasia, F.razao_social) Nome_Fantasia,\n"
                       "       CM.quantidade,\n"
                       "       CM.quantidade_compra,\n"
                       "       CM.vencedor,\n"
                       "       CM.id_cotacao_compra_fornecedor\n"
                       "  from korva_mat.cotacao_compra_material CM\n"
                       "  join korva_mat.cotacao_compra_fornecedor CF\n"
                       "    on CM.id_cotacao_compra_fornecedor = CF.id_cotacao_compra_fornecedor\n"
                       "  join korva_mat.cotacao_compra C on CF.id_cotacao_compra = C.id_cotacao_compra\n"
                       "  join korva_mat.fornecedor F on CF.codigo_fornecedor = F.codigo_fornecedor\n"
                       " where C.ano_processo = :ano_processo\n"
                       "   and C.numero_processo = :numero_processo\n"
                       "   and CM.codigo_material = :codigo_material\n"
                       "   and CM.Quantidade > 0\n"
                       " order by CF.ordem"));
    for (const char *p : {"ano_processo", "numero_processo", "codigo_material"})
        Q_Vencedores->ParamByName(QString::fromLatin1(p))->SetDataType(ftFloat);
    // Kept in the cache only: each posted row is written by its own statement below.
    Q_Vencedores->SetCachedUpdates(true);
    // Hooking AfterPost covers every way a row gets posted: a typed quantity, a ticked box or the
    // final Post in B_OKClick.
    Q_Vencedores->AfterPost = [this](TDataSet *) {
        Q_VencedoresAfterPost();
    };
    DS_Vencedores = new TDataSource(this);
    DS_Vencedores->SetName(QStringLiteral("DS_Vencedores"));
    DS_Vencedores->SetDataSet(Q_Vencedores);

    Q_Conversao = new TQuery(this);
    Q_Conversao->setObjectName(QStringLiteral("Q_Conversao"));
    Q_Conversao->SetDatabaseName(QStringLiteral("Data_Base"));
    // Multiplies the quantity by the material's factor for the purchase unit and rounds to 2
    // decimals: 10 with a factor of 12 gives 120, and with a factor of 1 stays 10. A null factor
    // falls into the ELSE branch and gives null.
    Q_Conversao->SQL.SetText(
        QStringLiteral("SELECT /*PRG#8006*/ ROUND( CASE WHEN "
                       "KORVA_MAT.F_Fator_Conversao_Compra(:codigo_material,:unidade_medida) = 1\n"
                       "                           THEN :quantidade\n"
                       "                           ELSE (:quantidade * "
                       "KORVA_MAT.F_Fator_Conversao_Compra(:codigo_material,:unidade_medida)) END ,2)"
                       "  quantidade_convertida\n"
                       "  from dual"));
    Q_Conversao->ParamByName(QStringLiteral("codigo_material"))->SetDataType(ftFloat);
    Q_Conversao->ParamByName(QStringLiteral("unidade_medida"))->SetDataType(ftString);
    Q_Conversao->ParamByName(QStringLiteral("quantidade"))->SetDataType(ftFloat);

    auto *layout = new QVBoxLayout(ClientArea());
    cxGrid1DBTableView1 = new QTableView(ClientArea());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_modelo = new korva::purchasing::ModeloVencedores(DS_Vencedores, this);
    cxGrid1DBTableView1->setModel(m_modelo);
    BindView(m_modelo, cxGrid1DBTableView1);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectItems);
    cxGrid1DBTableView1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    cxGrid1DBTableView1->setTabKeyNavigation(true);
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(false);
    // The filter sees key presses before the grid does, which lets eventFilter take over Enter.
    cxGrid1DBTableView1->installEventFilter(this);
    layout->addWidget(cxGrid1DBTableView1);

    F_CotacaoCompraDetalheVencedores = this;
    // Must follow the creation of the model, whose headers it refreshes. The qualified name makes
    // plain that no override in a derived class runs during construction.
    TF_CotacaoCompraDetalheVencedores::retranslateUi();
}

TF_CotacaoCompraDetalheVencedores::~TF_CotacaoCompraDetalheVencedores()
{
    // If a newer dialog has already registered itself, destroying this one must not clear that
    // pointer.
    if (F_CotacaoCompraDetalheVencedores == this)
        F_CotacaoCompraDetalheVencedores = nullptr;
}

QColor TF_CotacaoCompraDetalheVencedores::AzulClaro()
{
    // TColor 16777175 ($00FFFFD7: blue FF, green FF, red D7)
    return QColor(0xD7, 0xFF, 0xFF);
}

void TF_CotacaoCompraDetalheVencedores::retranslateUi()
{
    TFilter::retranslateUi();
    setWindowTitle(tr("Vencedores"));
    if (m_modelo)
        emit m_modelo->headerDataChanged(Qt::Horizontal, 0, m_modelo->columnCount() - 1);
}

void TF_CotacaoCompraDetalheVencedores::showEvent(QShowEvent *e)
{
    TFilter::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; reloading then would reset the list and the current cell.
    if (!e->spontaneous())
        FormShow();
}

// The process is fetched before Close, so a missing one raises an error with the list untouched; a
// missing material raises it after the list has been closed.
void TF_CotacaoCompraDetalheVencedores::FormShow()
{
    TDataSet *processo = Processo();
    Q_Vencedores->Close();
    LigaCodigo(Q_Vencedores->ParamByName(QStringLiteral("ano_processo")),
        Codigo(processo->FieldByName(QStringLiteral("ano_processo"))));
    LigaCodigo(Q_Vencedores->ParamByName(QStringLiteral("numero_processo")),
        Codigo(processo->FieldByName(QStringLiteral("numero_processo"))));
    LigaCodigo(Q_Vencedores->ParamByName(QStringLiteral("codigo_material")),
        Codigo(MaterialAtual()->FieldByName(QStringLiteral("codigo_material"))));
    Q_Vencedores->Open();
    cxGrid1DBTableView1->resizeColumnsToContents();
    cxGrid1DBTableView1->setFocus();
    // Starts on the first row's quantity so typing can begin at once; an empty list gets no
    // current cell.
    if (m_modelo->rowCount() > 0)
        cxGrid1DBTableView1->setCurrentIndex(m_modelo->index(0, korva::purchasing::ModeloVencedores::Quantidade));
}

bool TF_CotacaoCompraDetalheVencedores::eventFilter(QObject *watched, QEvent *e)
{
    // Enter moves from cell to cell, as Tab does.
    if (watched == cxGrid1DBTableView1 && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // While an editor is open on the current cell, indexWidget returns it and Enter is left to
        // normal handling, so the typed value can be committed.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && !cxGrid1DBTableView1->indexWidget(cxGrid1DBTableView1->currentIndex())) {
            const QModelIndex atual = cxGrid1DBTableView1->currentIndex();
            int linha = qMax(atual.row(), 0);
            // From Quantidade (2) Enter goes to Vencedor (3); from there 4 reaches the column
            // count and wraps to column 0 of the next row, or of the same row if it is the last.
            // With no current cell, row and column are -1 and the move lands on row 0, column 0.
            int coluna = atual.column() + 1;
            if (coluna >= m_modelo->columnCount()) {
                coluna = 0;
                linha = qMin(linha + 1, m_modelo->rowCount() - 1);
            }
            if (m_modelo->rowCount() > 0)
                cxGrid1DBTableView1->setCurrentIndex(m_modelo->index(linha, coluna));
            return true;
        }
    }
    return TFilter::eventFilter(watched, e);
}

// Reads the key and the quantity from the current record, so the cursor must still be on the row
// just posted. Only quantidade is written; the winner mark stays in the dataset, where B_OKClick
// reads it.
void TF_CotacaoCompraDetalheVencedores::Q_VencedoresAfterPost()
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("UPDATE  /*PRG# 8006*/ korva_mat.cotacao_compra_material\n"
                                 "   SET quantidade = :quantidade\n"
                                 " WHERE id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor\n"
                                 "   AND codigo_material = :codigo_material"));
    TParam *parametroQuantidade = q.ParamByName(QStringLiteral("quantidade"));
    parametroQuantidade->SetDataType(ftFMTBcd);
    parametroQuantidade->SetValue(Q_Vencedores->FieldByName(QStringLiteral("quantidade"))->Value());
    LigaCodigo(q.ParamByName(QStringLiteral("id_cotacao_compra_fornecedor")),
        Codigo(Q_Vencedores->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))));
    LigaCodigo(q.ParamByName(QStringLiteral("codigo_material")),
        Codigo(Q_Vencedores->FieldByName(QStringLiteral("codigo_material"))));
    q.ExecSQL();
}

void TF_CotacaoCompraDetalheVencedores::B_OKClick()
{
    // A quantity still being typed is taken (and stored) first.
    if (QWidget *editor = cxGrid1DBTableView1->indexWidget(cxGrid1DBTableView1->currentIndex())) {
        // The commit has to come before the close, since closing the editor alone would drop the
        // typed text.
        emit cxGrid1DBTableView1->itemDelegate()->commitData(editor);
        emit cxGrid1DBTableView1->itemDelegate()->closeEditor(editor);
    }
    // Catches a row still in edit state, so that the loop below reads stored values.
    if (Q_Vencedores->Active() && Q_Vencedores->State() == dsEdit)
        Q_Vencedores->Post();

    TFilter::B_OKClick();

    TQuery *material = MaterialAtual();
    vencedores_anteriores.clear();
    vencedores_atuais.clear();
    QStringList anteriores;
    // The previous winners come from the workspace's Q_Material flags, not from this list. With
    // vencedor_1 = 1, vencedor_2 = 0, vencedor_3 = 1 and supplier codes 12, 30 and 45, the text is
    // "12, 45". A missing flag field, or a supplier dataset that is closed or empty, is skipped
    // silently.
    const int total = F_CotacaoCompraDetalhe->TotalFornecedores(false);
    for (int n = 1; n <= total; ++n) {
        TField *flag = material->FindField(QStringLiteral("vencedor_%1").arg(n));
        if (!flag || flag->AsInteger() != 1)
            continue;
        if (auto *f = qobject_cast<TDataSet *>(
                F_CotacaoCompraDetalhe->BuscaComponenteFornecedor(QStringLiteral("Q_Fornecedor_%1").arg(n)));
            f && f->Active() && !f->IsEmpty())
            anteriores << f->FieldByName(QStringLiteral("codigo_fornecedor"))->AsString();
    }
    vencedores_anteriores = anteriores.join(QStringLiteral(", "));

    // List 0 takes the ids of winning rows, list 2 those of the other rows, and list 1 the
    // material code of every row. They are emptied first so that a second OK does not add to the
    // results of an earlier one.
    LimpaClausulaIn(0);
    LimpaClausulaIn(1);
    LimpaClausulaIn(2);
    DecimalExato soma;
    // Keeps the grid from following the cursor during the loop; both the normal and the error path
    // must enable it again.
    Q_Vencedores->DisableControls();
    try {
        for (Q_Vencedores->First(); !Q_Vencedores->Eof(); Q_Vencedores->Next()) {
            const QVariant id = Codigo(Q_Vencedores->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor")));
            const qint64 codigoMaterial = Codigo(Q_Vencedores->FieldByName(QStringLiteral("codigo_material")));
            if (Q_Vencedores->FieldByName(QStringLiteral("vencedor"))->AsInteger() == 1) {
                InsereClausulaIn(0, id);
                InsereClausulaIn(1, codigoMaterial);
                vencedores_atuais +=
                    Q_Vencedores->FieldByName(QStringLiteral("codigo_fornecedor"))->AsString() + QStringLiteral(", ");
                Q_Conversao->Close();
                LigaCodigo(Q_Conversao->ParamByName(QStringLiteral("codigo_material")), codigoMaterial);
                Q_Conversao->ParamByName(QStringLiteral("unidade_medida"))
                    ->SetAsString(Q_Vencedores->FieldByName(QStringLiteral("unidade_compra"))->AsString());
                Q_Conversao->ParamByName(QStringLiteral("quantidade"))
                    ->SetValue(Q_Vencedores->FieldByName(QStringLiteral("quantidade"))->Value());
                Q_Conversao->Open();
                // Each row is rounded before it is added, so three winners converting to 0.333 add
                // up to 0.99, not 1.00.
                soma = soma + Q_Conversao->Fields(0)->AsDecimal();
                Q_Conversao->Close();
            } else {
                InsereClausulaIn(2, id);
                InsereClausulaIn(1, codigoMaterial);
            }
        }
    } catch (...) {
        Q_Vencedores->EnableControls();
        throw;
    }
    Q_Vencedores->EnableControls();
    // The comparison is strict: with 100 requested, winners of 60 and 40 leave the flag alone,
    // while 60 and 50 set it.
    if (material->FieldByName(QStringLiteral("QUANTIDADE_SOLICITACAO"))->AsDecimal() < soma)
        quantidade = true;

    // The dialog is also a Qt child of this one; deleting it through the unique_ptr removes it
    // from its parent, so it is not deleted twice.
    auto justificativa = std::make_unique<TF_CotacaoCompraDetalheVencedoresJustificativa>(this);
    ShowModal(justificativa.get());
}

} // namespace korva
