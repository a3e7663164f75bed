/*
 * Lets the user pick suppliers to add as participants of a purchase quotation, from two lists that
 * share one base query: those linked to the process's materials and those that are not. Each
 * list's statement holds two marker lines; searching and sorting rewrite the text around them,
 * then bind the parameters and reopen the query. The quotation and process keys and Workspace must
 * be set before the dialog is shown, because showing it opens both lists with those keys.
 * Confirming walks the selected rows of one list, checks each supplier and hands it to Workspace
 * to insert. On a failure the dialog stays open, with the suppliers not yet added still selected.
 */
#include "purchasing/dialogs/participants/U_CotacaoCompraDetalheParticipante.h"

#include "purchasing/quotation/FieldValues.h"
#include "data/DbExceptions.h"
#include "framework/ExceptionHandler.h"
#include "module/GlobalRoutines.h"
#include "framework/MessageService.h"
#include "framework/search/SearchCommon.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "framework/U_Loading.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace korva {

using korva::search::LastLineContaining;
using korva::search::MarcadorOrderBy;
using korva::search::MarcadorWhere;
using korva::search::QuoteIdent;
using korva::search::WaitCursor;

// Points to the instance constructed last; the constructor sets it and the destructor clears it.
TF_CotacaoCompraDetalheParticipante *F_CotacaoCompraDetalheParticipante = nullptr;

namespace {

// Columns of the lists, as the statements name them (the column choices carry these).
const QString kColFornecedor = QStringLiteral("Fornecedor");
const QString kColRazao = QStringLiteral("Razão Social");
const QString kColFantasia = QStringLiteral("Nome Fantasia");
// Digits only, used for searching. The grid shows kColCnpjFormatado instead, so the searched and
// the displayed column differ.
const QString kColCnpj = QStringLiteral("CNPJ");
const QString kColCnpjFormatado = QStringLiteral("CNPJ_FORMATADO");

// These are keys kept as item data of the operator combos. The visible text is translated, while
// comparisons in the code use the key.
const QString kOpContendo = QStringLiteral("Contendo");
const QString kOpIniciado = QStringLiteral("Iniciado");
const QString kOpFinalizado = QStringLiteral("Finalizado");

// True for the three operators that become LIKE; the others ("=", "<" and so on) go into the SQL
// as they are.
bool operadorLike(const QString &op)
{
    return op == kOpContendo || op == kOpIniciado || op == kOpFinalizado;
}

// The linked suppliers of the process: by one of its requested materials, or by such a
// material's family and group.
const char *kVinculados =
    "                  (SELECT MF.codigo_fornecedor\n"
    "                     FROM korva_mat.material_fornecedor MF\n"
    "                     JOIN korva_mat.solicitacao_compra SOL ON SOL.codigo_material = MF.codigo_material\n"
    "                    WHERE SOL.ano_processo = :ano_processo\n"
    "                      AND SOL.numero_processo = :numero_processo\n"
    "                   UNION\n"
    "                   SELECT GF.codigo_fornecedor\n"
    "                     FROM korva_mat.grupo_fornecedor GF\n"
    "                     JOIN korva_mat.material M ON M.codigo_familia = GF.codigo_familia\n"
    "                                              AND M.codigo_grupo = GF.codigo_grupo\n"
    "                     JOIN korva_mat.solicitacao_compra SOL ON SOL.codigo_material = M.codigo_material\n"
    "                    WHERE SOL.ano_processo = :ano_processo\n"
    "                      AND SOL.numero_processo = :numero_processo)\n";

// Leaves the derived table open: the caller must append the closing ") X". Blocked suppliers
// (status 'B') and those already in the quotation are left out, so a supplier just added
// disappears when the list is reopened. The coalesce on the status keeps suppliers whose status is
// null. The flag switches between IN and NOT IN over the same linked set, so no supplier appears
// in both lists.
QString selectInterno(bool vinculados)
{
    return QString::fromUtf8("SELECT /*PRG #7128*/ X.*\n"
                             "  FROM (SELECT F.CODIGO_FORNECEDOR \"Fornecedor\",\n"
                             "               coalesce(F.RAZAO_SOCIAL, ' ') \"Razão Social\",\n"
                             "               coalesce(F.NOME_FANTASIA, ' ') \"Nome Fantasia\",\n"
                             "               korva.so_numero(F.CGC) \"CNPJ\",\n"
                             "               substr(case when F.TIPO_PESSOA = 'J' then korva.formata_cnpj(F.CGC)\n"
                             "                           else korva.formata_cpf(F.CGC) end, 1, 20) \"CNPJ_FORMATADO\"\n"
                             "          FROM korva_mat.fornecedor F\n"
                             "          JOIN korva_ven.v_entidade E ON E.id_entidade = F.id_entidade\n"
                             "         WHERE coalesce(korva_mat.situacao_fornecedor(F.CODIGO_FORNECEDOR), ' ') <> 'B'\n"
                             "           AND NOT EXISTS (SELECT 1 FROM korva_mat.cotacao_compra_fornecedor CF\n"
                             "                            WHERE CF.id_cotacao_compra = :id_cotacao_compra\n"
                             "                              AND CF.codigo_fornecedor = F.CODIGO_FORNECEDOR)\n")
        + (vinculados ? QStringLiteral("           AND F.CODIGO_FORNECEDOR IN\n")
                      : QStringLiteral("           AND F.CODIGO_FORNECEDOR NOT IN\n"))
        + QString::fromUtf8(kVinculados);
}

// Suggested: both markers after the outer query.
QString sqlSugerido()
{
    // With the marker outside the derived table, a search condition can use the quoted column
    // names of X, such as "Razão Social".
    return selectInterno(true) + QStringLiteral("       ) X\n") + MarcadorWhere + QLatin1Char('\n') + MarcadorOrderBy
        + QStringLiteral("\nORDER BY ") + QuoteIdent(kColRazao);
}

// All: the WHERE marker inside the inner query, before its closing line.
QString sqlTodos()
{
    // The marker sits where the inner WHERE still accepts another AND, so a search condition here
    // must name columns of F and not the aliases of X.
    return selectInterno(false) + MarcadorWhere + QStringLiteral("\n       ) X\n") + MarcadorOrderBy
        + QStringLiteral("\nORDER BY ") + QuoteIdent(kColRazao);
}

// The inner query's column compared by a search of the list of all suppliers.
QString colunaTodos(const QString &coluna, bool like)
{
    // The aliases of the inner SELECT can't be used in its own WHERE, so each choice maps back to
    // the source expression. The code is cast to text only for LIKE; with the other operators it
    // stays a number, matching the numeric parameter bound in pesquisa. Any other key falls back
    // to RAZAO_SOCIAL.
    if (coluna == kColFornecedor)
        return like ? QStringLiteral("CAST(F.CODIGO_FORNECEDOR AS varchar)") : QStringLiteral("F.CODIGO_FORNECEDOR");
    if (coluna == kColFantasia)
        return QStringLiteral("F.NOME_FANTASIA");
    if (coluna == kColCnpj)
        return QStringLiteral("korva.so_numero(F.CGC)"); // the stored number may carry its punctuation
    return QStringLiteral("F.RAZAO_SOCIAL");
}

// Puts a backslash before \, % and _, so "50%_A" becomes "50\%\_A". The statements carry no ESCAPE
// clause, so this relies on the database taking the backslash as the escape character of LIKE.
QString escapaLike(const QString &palavra)
{
    QString s;
    s.reserve(palavra.size() + 4);
    for (QChar c : palavra) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            s += QLatin1Char('\\');
        s += c;
    }
    return s;
}

// Rejects nothing: it rewrites the text in upper case as it is typed, since QLineEdit takes over
// the string the validator has changed.
class TCaixaAltaValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// Returns the selected rows in ascending order. The sort is needed because the selection model
// promises no order, and B_OKClick matches these rows by position with the supplier codes it
// collects.
QList<int> linhasSelecionadas(QTableView *grid)
{
    QList<int> rows;
    if (!grid->selectionModel())
        return rows;
    for (const QModelIndex &i : grid->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection with the given rows. Row numbers beyond the model's end are skipped, as
// the list may have become shorter since they were taken.
void selecionaLinhas(QTableView *grid, const QList<int> &rows)
{
    QItemSelectionModel *sm = grid->selectionModel();
    if (!sm || !grid->model())
        return;
    // The old selection is cleared first because the Select flag below adds to what is already
    // selected.
    sm->clearSelection();
    for (int r : rows)
        if (r < grid->model()->rowCount())
            sm->select(grid->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

TF_CotacaoCompraDetalheParticipante::TF_CotacaoCompraDetalheParticipante(QWidget *parent) : TFilter(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheParticipante"));
    resize(820, 600);

    // Builds a query with its three key parameters typed before the first open. The labels are set
    // in AfterOpen, so they are applied again each time a search or a sort reopens the query.
    auto newQuery = [this](const QString &name, const QString &sql) {
        auto *q = new TQuery(this);
        q->SetName(name);
        q->SetDatabaseName(QStringLiteral("Data_Base"));
        q->SQL.SetText(sql);
        for (const char *p : {"id_cotacao_compra", "ano_processo", "numero_processo"})
            q->ParamByName(QString::fromLatin1(p))->SetDataType(ftFloat);
        q->AfterOpen = [this](TDataSet *ds) {
            rotulos(static_cast<TQuery *>(ds));
        };
        return q;
    };
    Q_Sugerido = newQuery(QStringLiteral("Q_Sugerido"), sqlSugerido());
    Q_Todos = newQuery(QStringLiteral("Q_Todos"), sqlTodos());
    DS_Sugerido = new TDataSource(this);
    DS_Sugerido->SetName(QStringLiteral("DS_Sugerido"));
    DS_Sugerido->SetDataSet(Q_Sugerido);
    DS_Todos = new TDataSource(this);
    DS_Todos->SetName(QStringLiteral("DS_Todos"));
    DS_Todos->SetDataSet(Q_Todos);

    auto *outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(6, 6, 6, 6);

    // Builds one list: a search row above a grid. The widget pointers are passed by reference
    // because they are the dialog's members, filled in here. The data source must already have its
    // query, as the model is created on it.
    auto buildList = [&](QGroupBox *&group, const QString &groupName, QComboBox *&coluna, const QString &colName,
                         QComboBox *&operador, const QString &opName, QLineEdit *&palavra, const QString &wordName,
                         QToolButton *&botao, const QString &buttonName, QTableView *&grid, const QString &gridName,
                         TDataSource *source, TDataSetModel *&model) {
        group = new QGroupBox(ClientArea());
        group->setObjectName(groupName);
        auto *v = new QVBoxLayout(group);
        auto *h = new QHBoxLayout;
        coluna = new QComboBox(group);
        coluna->setObjectName(colName);
        operador = new QComboBox(group);
        operador->setObjectName(opName);
        palavra = new QLineEdit(group);
        palavra->setObjectName(wordName);
        palavra->setValidator(new TCaixaAltaValidator(palavra));
        botao = new QToolButton(group);
        botao->setObjectName(buttonName);
        botao->setAutoRaise(true);
        botao->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        h->addWidget(coluna);
        h->addWidget(operador);
        h->addWidget(palavra, 1);
        h->addWidget(botao);
        v->addLayout(h);
        grid = new QTableView(group);
        grid->setObjectName(gridName);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->setDefaultSectionSize(19);
        grid->horizontalHeader()->setSectionsClickable(true);
        grid->horizontalHeader()->setStretchLastSection(true);
        model = new TDataSetModel(source, this);
        // The digits-only CNPJ column is left out of the grid; it is only a search choice.
        model->SetColumns({kColFornecedor, kColRazao, kColFantasia, kColCnpjFormatado});
        model->ReadOnly = true;
        grid->setModel(model);
        // The dialog filters the keys of both the grid and the search field: eventFilter turns
        // Enter into OK in the grid and into a search in the field.
        grid->installEventFilter(this);
        palavra->installEventFilter(this);
        v->addWidget(grid, 1);
        outer->addWidget(group, 1);
        preencheEscolhas(coluna, operador);
    };
    buildList(GroupSugeridos, QStringLiteral("GroupSugeridos"), ComboBox1, QStringLiteral("ComboBox1"), ComboBox2,
        QStringLiteral("ComboBox2"), Word_Search1, QStringLiteral("Word_Search1"), B_PesquisaSugerido,
        QStringLiteral("B_PesquisaSugerido"), DBGrid1, QStringLiteral("DBGrid1"), DS_Sugerido, m_modelSugerido);
    buildList(GroupTodos, QStringLiteral("GroupTodos"), ComboBox3, QStringLiteral("ComboBox3"), ComboBox4,
        QStringLiteral("ComboBox4"), Word_Search2, QStringLiteral("Word_Search2"), B_PesquisaTodos,
        QStringLiteral("B_PesquisaTodos"), DBGrid2, QStringLiteral("DBGrid2"), DS_Todos, m_modelTodos);

    ConnectHandler(
        B_PesquisaSugerido, &QToolButton::clicked, this, &TF_CotacaoCompraDetalheParticipante::B_PesquisaSugeridoClick);
    ConnectHandler(
        B_PesquisaTodos, &QToolButton::clicked, this, &TF_CotacaoCompraDetalheParticipante::B_PesquisaTodosClick);
    ConnectHandler(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
        &TF_CotacaoCompraDetalheParticipante::DBGrid1TitleClick);
    ConnectHandler(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this,
        &TF_CotacaoCompraDetalheParticipante::DBGrid2TitleClick);
    ConnectHandler(DBGrid1, &QTableView::doubleClicked, this, [this] { B_OKClick(); });
    ConnectHandler(DBGrid2, &QTableView::doubleClicked, this, [this] { B_OKClick(); });

    F_CotacaoCompraDetalheParticipante = this;
    // Must come after both buildList calls, since retranslateUi uses the groups, buttons and
    // combos without checking for null. The call is qualified because a constructor does not
    // dispatch to overrides in further derived classes.
    TF_CotacaoCompraDetalheParticipante::retranslateUi();
}

TF_CotacaoCompraDetalheParticipante::~TF_CotacaoCompraDetalheParticipante()
{
    // Clears the global only if it still points here; if another instance was created later, its
    // pointer stays.
    if (F_CotacaoCompraDetalheParticipante == this)
        F_CotacaoCompraDetalheParticipante = nullptr;
}

// Fills both combos with a translated text and an untranslated key as item data. The search reads
// only the key, so column names and operators in the SQL come from these fixed choices and not
// from typed text.
void TF_CotacaoCompraDetalheParticipante::preencheEscolhas(QComboBox *coluna, QComboBox *operador)
{
    coluna->clear();
    coluna->addItem(tr("Fornecedor"), kColFornecedor);
    coluna->addItem(tr("Razão Social"), kColRazao);
    coluna->addItem(tr("Nome Fantasia"), kColFantasia);
    coluna->addItem(tr("CNPJ"), kColCnpj);
    operador->clear();
    operador->addItem(tr("Contendo"), kOpContendo);
    operador->addItem(tr("Iniciado"), kOpIniciado);
    operador->addItem(tr("Finalizado"), kOpFinalizado);
    for (const char *op : {"=", "<", "<=", ">", ">=", "<>"})
        operador->addItem(QString::fromLatin1(op), QString::fromLatin1(op));
}

// Renames the combo items in place by their key instead of refilling them, which keeps the user's
// current choices. The comparison symbols match no key below and stay unchanged.
void TF_CotacaoCompraDetalheParticipante::retranslateUi()
{
    TFilter::retranslateUi();
    setWindowTitle(tr("Adiciona Participante na Cotação de Compra"));
    GroupSugeridos->setTitle(tr("Sugeridos"));
    GroupTodos->setTitle(tr("Todos"));
    B_PesquisaSugerido->setText(tr("&Pesquisar"));
    // The mnemonic is on another letter than in the first list's button (Alt+E instead of Alt+P),
    // so the two shortcuts don't collide.
    B_PesquisaTodos->setText(tr("P&esquisar"));
    for (QComboBox *c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) {
        for (int i = 0; i < c->count(); ++i) {
            const QString key = c->itemData(i).toString();
            if (key == kColFornecedor)
                c->setItemText(i, tr("Fornecedor"));
            else if (key == kColRazao)
                c->setItemText(i, tr("Razão Social"));
            else if (key == kColFantasia)
                c->setItemText(i, tr("Nome Fantasia"));
            else if (key == kColCnpj)
                c->setItemText(i, tr("CNPJ"));
            else if (key == kOpContendo)
                c->setItemText(i, tr("Contendo"));
            else if (key == kOpIniciado)
                c->setItemText(i, tr("Iniciado"));
            else if (key == kOpFinalizado)
                c->setItemText(i, tr("Finalizado"));
        }
    }
    // An open query got its labels in the previous language when it was opened, so they are set
    // again. A closed one gets them at its next open.
    for (TQuery *q : {Q_Sugerido, Q_Todos})
        if (q && q->Active())
            rotulos(q);
}

// Sets the column titles on the fields of an open query; a field that is not in the result is
// skipped. The formatted column is labelled CPF/CNPJ because the query formats it as one or the
// other by the kind of person.
void TF_CotacaoCompraDetalheParticipante::rotulos(TQuery *q)
{
    auto label = [q](const QString &field, const QString &text) {
        if (TField *f = q->FindField(field))
            f->SetDisplayLabel(text);
    };
    label(kColFornecedor, tr("Fornecedor"));
    label(kColRazao, tr("Razão Social"));
    label(kColFantasia, tr("Nome Fantasia"));
    label(kColCnpjFormatado, tr("CPF/CNPJ"));
}

// Builds the right side of a condition around the parameter name in valor: "Contendo" gives "LIKE
// :pParametro" and "<=" gives "<= :pParametro".
QString TF_CotacaoCompraDetalheParticipante::Predicado(const QString &operador, const QString &valor)
{
    // The LIKE patterns ('%' before and/or after the word) are built with the bound value.
    if (operadorLike(operador))
        return QStringLiteral("LIKE ") + valor;
    return operador + QLatin1Char(' ') + valor.trimmed();
}

// Turns the typed word into the value to bind. For the CNPJ column only digits remain, so
// "12.345/0001" with "Iniciado" gives "123450001%". An empty word with "Contendo" gives "%%",
// which matches every value that is not null. The comparison operators get the word without
// wildcards or escapes.
QString TF_CotacaoCompraDetalheParticipante::ValorPesquisa(
    const QString &coluna, const QString &operador, const QString &palavra)
{
    QString w = palavra.toUpper();
    if (coluna == kColCnpj) {
        QString digitos;
        for (QChar c : w)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digitos += c;
        w = digitos;
    }
    if (!operadorLike(operador))
        return w;
    // The word is looked for as typed: its own % and _ are no wildcards.
    const QString e = escapaLike(w);
    if (operador == kOpIniciado)
        return e + QLatin1Char('%');
    if (operador == kOpFinalizado)
        return QLatin1Char('%') + e;
    return QLatin1Char('%') + e + QLatin1Char('%');
}

// Rewrites the statement's search condition, binds the word and reopens the list. The typed word
// reaches the database only as a parameter; the column and the operator come from the combo keys.
void TF_CotacaoCompraDetalheParticipante::pesquisa(
    TQuery *q, QComboBox *coluna, QComboBox *operador, QLineEdit *palavra, bool sugerido)
{
    WaitCursor wait;
    const QString col = coluna->currentData().toString();
    const QString op = operador->currentData().toString();
    const QString valor = ValorPesquisa(col, op, palavra->text());
    const bool like = operadorLike(op);
    // The code compares as a number in the list of all suppliers.
    const bool numerico = !sugerido && col == kColFornecedor && !like;
    qint64 numero = 0;
    if (numerico) {
        bool ok = false;
        numero = valor.trimmed().toLongLong(&ok);
        // An empty word also fails the conversion and ends here. This happens before the statement
        // is touched, so the list keeps its previous condition.
        if (!ok)
            DatabaseError(tr("Valor inválido para o código do fornecedor: %1").arg(valor));
    }

    // In the list of all suppliers, with the WHERE marker at index 30, ") X" at 31 and the ORDER
    // BY marker at 32, two lines are removed and two inserted, so the layout is the same for the
    // next search. In the suggested list the markers start out adjacent: the first search removes
    // one line and inserts two, later ones remove two.
    QStringList lines = q->SQL.Lines();
    const int where = LastLineContaining(lines, MarcadorWhere);
    const int order = LastLineContaining(lines, MarcadorOrderBy);
    // The removal below counts the lines from one marker to the other, so both must exist and be
    // in this order.
    if (where < 0 || order < 0 || order < where)
        DatabaseError(tr("Marcadores da consulta não encontrados."));
    // Drops the previous condition (and, in the list of all suppliers, the inner query's
    // closing line, which the new condition supplies again).
    for (int i = 0; i < order - where; ++i)
        lines.removeAt(where);
    QString condicao;
    if (sugerido) {
        condicao = QStringLiteral("WHERE UPPER(CAST(%1 AS varchar)) %2")
                       .arg(QuoteIdent(col), Predicado(op, QStringLiteral(":pParametro")));
    } else {
        // The ") X" closes the derived table in place of the line just removed. The condition must
        // stay a single line here, because the next search finds and replaces it by its position
        // between the markers.
        condicao = QStringLiteral("           AND %1 %2) X")
                       .arg(colunaTodos(col, like), Predicado(op, QStringLiteral(":pParametro")));
    }
    // The marker goes back in ahead of the condition; without it the next search could not find
    // its place.
    lines.insert(where, MarcadorWhere);
    lines.insert(where + 1, condicao);
    q->SQL.Assign(lines);

    // Bound after the assignment, because the parameter comes into the statement with the new
    // condition.
    TParam *p = q->ParamByName(QStringLiteral("pParametro"));
    if (numerico) {
        LigaCodigo(p, numero);
    } else {
        p->SetDataType(ftString);
        p->SetAsString(valor);
    }
    abre(q);
}

// Binds the quotation and process keys at each open, so callers can rewrite the SQL without taking
// care of them. Closing first makes the query run again with the new text and values.
void TF_CotacaoCompraDetalheParticipante::abre(TQuery *q)
{
    LigaCodigo(q->ParamByName(QStringLiteral("id_cotacao_compra")), id_cotacao_compra);
    LigaCodigo(q->ParamByName(QStringLiteral("ano_processo")), ano_processo);
    LigaCodigo(q->ParamByName(QStringLiteral("numero_processo")), numero_processo);
    q->Close();
    q->Open();
}

void TF_CotacaoCompraDetalheParticipante::B_PesquisaSugeridoClick()
{
    pesquisa(Q_Sugerido, ComboBox1, ComboBox2, Word_Search1, true);
}

void TF_CotacaoCompraDetalheParticipante::B_PesquisaTodosClick()
{
    pesquisa(Q_Todos, ComboBox3, ComboBox4, Word_Search2, false);
}

// Sorts by the clicked column, in ascending order, replacing the previous sort. The model
// translates the column number to a field; without a field nothing changes. The search condition
// survives because it stands before the ORDER BY marker.
void TF_CotacaoCompraDetalheParticipante::ordena(TQuery *q, QTableView *grid, int column)
{
    auto *model = qobject_cast<TDataSetModel *>(grid->model());
    TField *field = model ? model->FieldAt(column) : nullptr;
    if (!field)
        return;
    WaitCursor wait;
    QStringList lines = q->SQL.Lines();
    const int order = LastLineContaining(lines, MarcadorOrderBy);
    if (order < 0)
        DatabaseError(tr("Marcadores da consulta não encontrados."));
    // Everything from the marker to the end is dropped, so these statements can't carry any clause
    // after ORDER BY that should outlive a sort.
    while (lines.size() > order)
        lines.removeLast();
    lines << MarcadorOrderBy << QStringLiteral("ORDER BY ") + QuoteIdent(field->FieldName());
    q->SQL.Assign(lines);
    abre(q);
}

void TF_CotacaoCompraDetalheParticipante::DBGrid1TitleClick(int column)
{
    ordena(Q_Sugerido, DBGrid1, column);
}

void TF_CotacaoCompraDetalheParticipante::DBGrid2TitleClick(int column)
{
    ordena(Q_Todos, DBGrid2, column);
}

// Selects the default choices by key, which works in any language, then opens both lists. The
// columns are sized last because their width depends on the loaded rows.
void TF_CotacaoCompraDetalheParticipante::FormShow()
{
    ComboBox1->setCurrentIndex(ComboBox1->findData(kColRazao));
    ComboBox3->setCurrentIndex(ComboBox3->findData(kColRazao));
    ComboBox2->setCurrentIndex(ComboBox2->findData(kOpContendo));
    ComboBox4->setCurrentIndex(ComboBox4->findData(kOpContendo));
    abre(Q_Sugerido);
    abre(Q_Todos);
    DBGrid1->resizeColumnsToContents();
    DBGrid2->resizeColumnsToContents();
}

void TF_CotacaoCompraDetalheParticipante::showEvent(QShowEvent *e)
{
    TFilter::showEvent(e);
    // RunGuarded wraps the opening of the lists so that a database error is handled there and does
    // not leave a Qt event handler as an exception.
    RunGuarded([this] { FormShow(); });
}

bool TF_CotacaoCompraDetalheParticipante::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        // Both the main and the keypad Enter count, also with Shift; with Alt or Ctrl the key
        // takes its normal way. Returning true below consumes the key, so neither the widget nor a
        // default button of the dialog acts on it too.
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            && !(ke->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            if (watched == Word_Search1) {
                RunGuarded([this] { B_PesquisaSugeridoClick(); });
                return true;
            }
            if (watched == Word_Search2) {
                RunGuarded([this] { B_PesquisaTodosClick(); });
                return true;
            }
            if (watched == DBGrid1 || watched == DBGrid2) {
                RunGuarded([this] { B_OKClick(); });
                return true;
            }
        }
    }
    return TFilter::eventFilter(watched, e);
}

// Checks and inserts the supplier on the current row of lista, so the caller must position it
// first. Returns false after showing a message when a check refuses the supplier; a missing
// Workspace and database errors are raised instead. The insertion comes last, so a refused
// supplier leaves nothing behind in the quotation.
bool TF_CotacaoCompraDetalheParticipante::adiciona(TQuery *lista)
{
    TF_CotacaoCompraDetalhe *w = Workspace;
    if (!w)
        DatabaseError(tr("Janela da cotação não encontrada."));
    const qint64 codigo = korva::purchasing::Codigo(lista->FieldByName(kColFornecedor));
    const QVariant entidade = BuscaCampo(QStringLiteral("korva_mat.fornecedor"), QStringLiteral("id_entidade"),
        QStringLiteral("codigo_fornecedor"), codigo);
    if (EntidadeAtiva(entidade.toDouble()) == 0) {
        ShowError(
            tr("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "), this);
        return false;
    }
    // The type check and the material code further down both read this query, so it is opened here
    // if needed.
    if (!w->Q_Material->Active())
        w->Q_Material->Open();
    const bool brc = w->Q_Parametros->Active() && !w->Q_Parametros->IsEmpty()
        && w->Q_Parametros->FieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC"))->AsInteger() == 1;
    // The BRC checks apply only when the parameter is 1 and the quotation has tracked items. The
    // supplier needs a homologation (a result of at least 1), and then each material with a BRC
    // type must be covered by it. The first uncovered type refuses the supplier.
    if (brc && w->FItensRastreados > 0) {
        const int homologacao = w->VerificaHologBRCFornecedor(codigo);
        if (homologacao < 1) {
            ShowError(tr("ATENÇÃO! O Fornecedor não possui homologação BRC vigente. Por favor verifique."), this);
            return false;
        }
        TQuery *tipo = w->Q_TipoMaterialHomologBRC;
        for (w->Q_Material->First(); !w->Q_Material->Eof(); w->Q_Material->Next()) {
            TField *tipoMaterial = w->Q_Material->FieldByName(QStringLiteral("ID_TIPO_MATERIAL_BRC"));
            // A material without a BRC type is not tracked: there is nothing to homologate,
            // as the server also sees it when it generates the orders.
            if (Codigo(tipoMaterial) <= 0)
                continue;
            // The query is closed and run again for each material, as its parameters change with
            // the material's type.
            tipo->Close();
            LigaCodigo(tipo->ParamByName(QStringLiteral("id_tipo_material_brc")), Codigo(tipoMaterial));
            LigaCodigo(tipo->ParamByName(QStringLiteral("id_homolog_fornecedor")), homologacao);
            tipo->Open();
            // No row, no such field and a zero id all count as not homologated.
            TField *id = tipo->IsEmpty() ? nullptr : tipo->FindField(QStringLiteral("id_homolog_fornec_material"));
            if (id && Codigo(id) != 0)
                continue;
            // The supplier as the homologation names it, else as the list shows it.
            TField *codigoForn = tipo->IsEmpty() ? nullptr : tipo->FindField(QStringLiteral("CODIGO_FORNECEDOR"));
            TField *razao = tipo->IsEmpty() ? nullptr : tipo->FindField(QStringLiteral("RAZAO_SOCIAL"));
            const QString textoCodigo =
                codigoForn ? codigoForn->AsString() : lista->FieldByName(kColFornecedor)->AsString();
            const QString textoRazao = razao ? razao->AsString() : lista->FieldByName(kColRazao)->AsString();
            ShowError(tr("ATENÇÃO! O Tipo de Material ") + tipoMaterial->AsString() + QStringLiteral(" - ")
                    + w->Q_Material->FieldByName(QStringLiteral("DESC_TIPO_MATERIAL_BRC"))->AsString()
                    + tr(" não está homologado para o fornecedor ") + textoCodigo + QStringLiteral(" - ") + textoRazao
                    + tr(". Por favor verifique."),
                this);
            return false;
        }
    }
    TField *material = w->Q_Material->FindField(QStringLiteral("codigo_material"));
    // A material code of 0 is passed when the query has no such field.
    w->InsereFornecedor(codigo, material ? korva::purchasing::Codigo(material) : 0);
    return true;
}

void TF_CotacaoCompraDetalheParticipante::B_OKClick()
{
    // The suggested list is used only while its grid has the keyboard focus; with the focus
    // anywhere else, the selection of the other list counts.
    const bool sugerido = DBGrid1->hasFocus();
    QTableView *grid = sugerido ? DBGrid1 : DBGrid2;
    TQuery *lista = sugerido ? Q_Sugerido : Q_Todos;
    const QList<int> linhas = linhasSelecionadas(grid);
    if (linhas.isEmpty() || !lista->Active()) {
        ShowError(tr("Selecione pelo menos um Fornecedor"), this);
        return;
    }
    // Both exits below must call EnableControls again. Until then, moving through the rows is not
    // shown in the grid.
    lista->DisableControls();
    lista->First();
    if (Workspace && Workspace->FLoading)
        Workspace->FLoading->ExecutaLoading(
            Workspace, tr("Adicionando fornecedor(es). Por favor aguarde..."), Qt::black, 170);
    // The codes are collected in the same order as linhas, before anything is inserted. After a
    // partial failure the list is reopened and row numbers shift, so only the codes still identify
    // the suppliers.
    QList<qint64> codigos;
    for (int linha : linhas) {
        lista->GotoRow(linha);
        codigos << Codigo(lista->FieldByName(kColFornecedor));
    }
    bool concluido = false;
    int adicionados = 0;
    try {
        concluido = true;
        for (int linha : linhas) {
            lista->GotoRow(linha);
            if (!adiciona(lista)) {
                concluido = false;
                break;
            }
            // Counted only after a successful insertion, so it is also the index of the supplier
            // that stopped the pass.
            ++adicionados;
        }
    } catch (...) {
        // The pass ends here; suppliers added before stay added. The failure is shown
        // (not passed on), and the dialog stays open.
        concluido = false;
        HandleException(std::current_exception());
    }
    if (!concluido) {
        if (Workspace && Workspace->FLoading)
            Workspace->FLoading->close();
        lista->EnableControls();
        // Nothing was inserted, so the list has not been reopened and the original row numbers are
        // still valid.
        if (adicionados == 0) {
            selecionaLinhas(grid, linhas);
            return;
        }
        // The suppliers added so far are participants now: they leave the list; the
        // others stay selected.
        RunGuarded([&] {
            abre(lista);
            QList<int> restantes;
            for (int r = 0; r < lista->RowCount(); ++r) {
                lista->GotoRow(r);
                // With five suppliers selected and two added, mid(2) yields the last three codes,
                // including the one that failed. Rows with these codes are selected again, ready
                // for another try.
                if (codigos.mid(adicionados).contains(Codigo(lista->FieldByName(kColFornecedor))))
                    restantes << r;
            }
            lista->First();
            selecionaLinhas(grid, restantes);
        });
        return;
    }
    lista->EnableControls();
    // The base class's OK step is reached only when every selected supplier was added.
    TFilter::B_OKClick();
}

} // namespace korva
