/*
 * Lists purchase requests that are approved and still belong to no process, and attaches the
 * selected ones to the process open in the workspace. The upper grid holds family and group pairs
 * and drives the lower one: each scroll there reopens the requests of the current pair, and the
 * handlers that run before a query opens bind the company, the check boxes and the pair. Adding
 * takes the selected rows one by one, from checks to stored request, generated quotation rows and
 * contract suppliers, before the next row starts. A refused check raises an abort that ends the
 * batch but keeps the rows already attached. Process keys, the tracked item count and the progress
 * indicator are read from the workspace throughout.
 */
#include "purchasing/dialogs/requests/U_CotacaoCompraDetalheSolicitacao.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/ModuleQuery.h"

#include "framework/search/C_FiltroGlobal.h"
#include "framework/search/C_PesquisaGlobal.h"
#include "data/DbExceptions.h"
#include "framework/ExceptionHandler.h"
#include "framework/search/FilterSql.h"
#include "framework/MessageService.h"
#include "framework/search/SearchCommon.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "requests/editor/U_Detalhe_Solicitacao_Compra2_Novo.h"
#include "requests/list/U_Solicitacao_Compra2_Novo.h"
#include "framework/U_Loading.h"
#include "framework/controls/BindView.h"
#include "requests/consumption/U_Historico_Consumo_Compras.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korva {

// Refers to the dialog built last, without owning it; null once that dialog is destroyed.
TF_CotacaoCompraDetalheSolicitacao *F_CotacaoCompraDetalheSolicitacao = nullptr;

namespace {

using korva::purchasing::NovaConsulta;

// The conditions every listed request meets; :EMPRESA 0 stands for every permitted company.
const char *kCondicoesSolicitacao =
    "   AND SOL.ANO_PROCESSO IS NULL\n"
    "   AND SOL.NUMERO_PROCESSO IS NULL\n"
    "   AND SOL.FORMA = 1\n"
    "   AND SOL.APROVADO = 'S'\n"
    "   AND SOL.DATA_BAIXA IS NULL\n"
    "   AND SOL.USUARIO_BAIXA IS NULL\n"
    "   AND SOL.CODIGO_EMPRESA = CASE WHEN :EMPRESA = 0 THEN SOL.CODIGO_EMPRESA ELSE :EMPRESA END\n"
    "   AND SOL.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS EP)\n";

// Builds the statement of the upper grid. EXISTS gives one row per family and group however many
// requests stand behind the pair: ten pending requests for one group still list it once, and a
// group without any is left out.
QString sqlFamiliaGrupo()
{
    // The pieces depend on each other: the first leaves the EXISTS subquery open, the shared
    // conditions begin with AND and use the alias SOL, and the last piece closes the subquery
    // before the ORDER BY. A change to the alias or to the brackets has to be made across all
    // three.
    return QStringLiteral("SELECT /*PRG# 7129*/ FAMILIA.CODIGO_FAMILIA\n"
                          "     , FAMILIA.NOME NOME_FAMILIA\n"
                          "     , GRUPO.CODIGO_GRUPO\n"
                          "     , GRUPO.NOME NOME_GRUPO\n"
                          "     , :EMPRESA EMPRESA\n"
                          "  FROM KORVA_MAT.FAMILIA FAMILIA\n"
                          "  JOIN KORVA_MAT.GRUPO GRUPO ON GRUPO.CODIGO_FAMILIA = FAMILIA.CODIGO_FAMILIA\n"
                          " WHERE EXISTS (SELECT 1\n"
                          "                 FROM KORVA_MAT.SOLICITACAO_COMPRA SOL\n"
                          "                 JOIN KORVA_MAT.MATERIAL MAT ON MAT.CODIGO_MATERIAL = SOL.CODIGO_MATERIAL\n"
                          "                WHERE MAT.CODIGO_FAMILIA = FAMILIA.CODIGO_FAMILIA\n"
                          "                  AND MAT.CODIGO_GRUPO = GRUPO.CODIGO_GRUPO\n")
        + QString::fromLatin1(kCondicoesSolicitacao)
        + QStringLiteral(
            "                  AND ((SOL.TIPO = 1 AND :ESTOQUE = 1) OR (SOL.TIPO = 2 AND :APLICACAO_DIRETA = 1)))\n"
            " ORDER BY FAMILIA.CODIGO_FAMILIA, GRUPO.CODIGO_GRUPO");
}

// One part (stock or direct application) of the pending requests.
QString parteSolicitacao(int tipo, const char *parametro)
{
    // The literal type and the switch parameter go together. With tipo 2 and APLICACAO_DIRETA the
    // text reads SOL.TIPO = 2 AND :APLICACAO_DIRETA = 1, so a cleared box binds 0 and this half
    // returns no rows. A family or group bound as 0 compares the column with itself and restricts
    // nothing. Both halves of the union come from this one text, which keeps their column lists
    // equal.
    return QStringLiteral(
               "SELECT /*PRG# 7129*/ SOL.ANO_PROCESSO, SOL.NUMERO_PROCESSO, SOL.DATA, SOL.CODIGO_MATERIAL,\n"
               "       MAT.NOME NOME_MATERIAL, SOL.CODIGO_UNIDADE_MEDIDA, SOL.QUANTIDADE, SOL.MARCA,\n"
               "       SOL.ANO_SOLICITACAO, SOL.NUMERO_SOLICITACAO,\n"
               "       SOL.ANO_SOLICITACAO || '/' || SOL.NUMERO_SOLICITACAO SOLICITACAO,\n"
               "       SOL.APROVADO, SOL.CODIGO_FUNCIONARIO, SOL.PRIORIDADE, FUN.NOME NOME_FUNCIONARIO,\n"
               "       MAT.MINIMO_PARTICIPANTE, SOL.CODIGO_EMPRESA,\n"
               "       CASE SOL.TIPO WHEN 1 THEN 'Não' WHEN 2 THEN 'Sim' END APLICAO_DIRETA,\n"
               "       SOL.TIPO, FAMILIA.NOME NOME_FAMILIA, GRUPO.NOME NOME_GRUPO, SOL.OBSERVACAO,\n"
               "       SOL.PREVISAO_ENTREGA, SUBSTR(SOL.USO_INTERNO, 1, 150) USO_INTERNO, SOL.FORMA,\n"
               "       SOL.CODIGO_OBJETO_CUSTO_ORCAMENTO, SOL.CODIGO_EMPENHO,\n"
               "       MAT.CODIGO_FAMILIA, MAT.CODIGO_GRUPO,\n"
               "       COALESCE(MAT.ID_TIPO_MATERIAL_BRC, 0) ID_TIPO_MATERIAL_BRC,\n"
               "       TM.DESCRICAO DESC_TIPO_MATERIAL_BRC, OBC.DESCRICAO DESCRICAO_OBJETO_CUSTO\n"
               "  FROM KORVA_MAT.SOLICITACAO_COMPRA SOL\n"
               "  JOIN KORVA_MAT.MATERIAL MAT ON MAT.CODIGO_MATERIAL = SOL.CODIGO_MATERIAL\n"
               "  JOIN KORVA_MAT.FAMILIA FAMILIA ON FAMILIA.CODIGO_FAMILIA = MAT.CODIGO_FAMILIA\n"
               "  JOIN KORVA_MAT.GRUPO GRUPO ON GRUPO.CODIGO_FAMILIA = MAT.CODIGO_FAMILIA\n"
               "                           AND GRUPO.CODIGO_GRUPO = MAT.CODIGO_GRUPO\n"
               "  LEFT JOIN KORVA_RH.FUNCIONARIO FUN ON FUN.CODIGO_FUNCIONARIO = SOL.CODIGO_FUNCIONARIO\n"
               "  LEFT JOIN KORVA_MAT.BRC_TIPO_MATERIAL TM ON TM.ID_TIPO_MATERIAL_BRC = MAT.ID_TIPO_MATERIAL_BRC\n"
               "  LEFT JOIN KORVA_GER.OBJETO_CUSTO OBC ON OBC.CODIGO_OBJETO_CUSTO = SOL.CODIGO_OBJETO_CUSTO_ORCAMENTO\n"
               " WHERE SOL.TIPO = %1\n"
               "   AND :%2 = 1\n"
               "   AND MAT.CODIGO_FAMILIA = CASE WHEN :CODIGO_FAMILIA = 0 THEN MAT.CODIGO_FAMILIA ELSE :CODIGO_FAMILIA "
               "END\n"
               "   AND MAT.CODIGO_GRUPO = CASE WHEN :CODIGO_GRUPO = 0 THEN MAT.CODIGO_GRUPO ELSE :CODIGO_GRUPO END\n")
               .arg(tipo)
               .arg(QLatin1String(parametro))
        + QString::fromLatin1(kCondicoesSolicitacao);
}

// Ordered by process (empty for every listed request) and then by request, so that the
// grid's order, and the order in which a batch is added, does not vary between openings.
QString sqlSolicitacaoPendente()
{
    // The sort numbers are positions in the select list of parteSolicitacao: 1 and 2 are the
    // process year and number, 9 and 10 the request year and number. A column inserted ahead of
    // the tenth shifts them. UNION ALL cannot repeat a request here, because the two halves ask
    // for different values of TIPO.
    return parteSolicitacao(1, "ESTOQUE") + QStringLiteral(" UNION ALL\n") + parteSolicitacao(2, "APLICACAO_DIRETA")
        + QStringLiteral(" ORDER BY 1, 2, 9, 10");
}

// Ties a grid title to a query field, so that the same table yields both the column order of the
// model and the labels of the fields.
struct Coluna
{
    // Source text in the form the translation files know it; it is translated at the moment of
    // labelling, which lets a language change reuse the table.
    const char *titulo;
    // Has to equal a column name or alias of the query, since the field is looked up by this text.
    const char *campo;
};

// Entry order is the grid's column order. The title "Nome" occurs twice on purpose of the layout,
// once for the family and once for the group, and the field name tells them apart.
const Coluna kColunasFamiliaGrupo[] = {
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Família"), "CODIGO_FAMILIA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Nome"), "NOME_FAMILIA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Grupo"), "CODIGO_GRUPO"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Nome"), "NOME_GRUPO"},
};

// Holds just the visible columns. The query also fetches fields such as TIPO, CODIGO_FAMILIA and
// ID_TIPO_MATERIAL_BRC, which the checks in B_OKClick read, so a column missing here is not a
// column that can be dropped from the SQL. APLICAO_DIRETA is spelled as the SQL alias is, and
// verificaAlcadas reads it under that spelling too.
const Coluna kColunasSolicitacao[] = {
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Empresa"), "CODIGO_EMPRESA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Solicitação"), "SOLICITACAO"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Data"), "DATA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Material"), "CODIGO_MATERIAL"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Nome Material"), "NOME_MATERIAL"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Und"), "CODIGO_UNIDADE_MEDIDA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Quantidade"), "QUANTIDADE"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Aplicação Direta"), "APLICAO_DIRETA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Prioridade"), "PRIORIDADE"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Marca"), "MARCA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Funcionário"), "CODIGO_FUNCIONARIO"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Nome Funcionário"), "NOME_FUNCIONARIO"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalheSolicitacao", "Uso Interno"), "USO_INTERNO"},
};

// Takes the array by reference, so its length N is deduced and a new table entry needs no count to
// be updated.
template<size_t N> QStringList camposDe(const Coluna (&colunas)[N])
{
    // Keeps the table order, which SetColumns receives as the order of the grid's columns.
    QStringList l;
    for (const Coluna &c : colunas)
        l << QString::fromLatin1(c.campo);
    return l;
}

// Puts the translated titles on the fields of a query. It needs an open query, so it runs after
// each opening and again from retranslateUi when the language changes; a title whose field is not
// found is passed over.
template<size_t N> void rotulaColunas(TDataSet *q, const Coluna (&colunas)[N])
{
    for (const Coluna &c : colunas)
        if (TField *f = q->FindField(QString::fromLatin1(c.campo)))
            f->SetDisplayLabel(QCoreApplication::translate("TF_CotacaoCompraDetalheSolicitacao", c.titulo));
}

// A code or number as the user reads it (no exponent, no trailing zeros).
QString texto(double v)
{
    // Six decimals are always written first, so there is a decimal point to stop at: 12.5 becomes
    // 12.500000 and then 12.5, 7 becomes 7.000000 and then 7, and 100 keeps its own zeros because
    // the match must reach the end of the text and cannot cross the point. Values are rounded to
    // six decimals.
    return QString::number(v, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// Null gives an empty text rather than 0. Strings pass unchanged, so leading zeros in a textual
// code survive, while other types go through the numeric form above.
QString texto(TField *f)
{
    return f->IsNull() ? QString() : f->DataType() == ftString ? f->AsString() : texto(f->AsFloat());
}

} // namespace

// ---------------------------------------------------------------------------------------

QColor TSolicitacaoPrioridadeDelegate::CorTexto(bool prioritaria, bool selecionada, bool gridComFoco)
{
    // An invalid colour is the signal for "leave the style's own colours alone"; initStyleOption
    // tests for it.
    if (!prioritaria)
        return QColor();
    // White applies just to a selected row in the focused grid. A selected priority row turns red
    // again as soon as the focus moves to another control.
    return selecionada && gridComFoco ? QColor(Qt::white) : QColor(Qt::red);
}

// Colours the text of priority requests. The priority is looked up by row and not by the painted
// column, so each cell of the row gets the same colour, also when PRIORIDADE itself is not among
// the visible columns.
void TSolicitacaoPrioridadeDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The cast holds while the grid is set directly on a TDataSetModel. With a proxy model in
    // between it gives null, and the cells simply keep their normal colours.
    auto *model = qobject_cast<const TDataSetModel *>(index.model());
    TDataSet *ds = model ? model->DataSet() : nullptr;
    TField *prioridade = ds && ds->Active() ? ds->FindField(QStringLiteral("PRIORIDADE")) : nullptr;
    if (!prioridade)
        return;
    // Reads the value by the painted row's number instead of from the current record, which is
    // usually a different row. A null value converts to 0 and so counts as normal priority.
    const bool prioritaria = ds->RowValue(index.row(), prioridade->Index()).toDouble() == 1;
    // The focus is asked of the delegate's parent, so the delegate has to be constructed with its
    // grid as parent, as buildUi does. Any other parent counts as a grid without focus.
    const auto *view = qobject_cast<const QAbstractItemView *>(parent());
    const bool selecionada = option->state.testFlag(QStyle::State_Selected);
    const QColor cor = CorTexto(prioritaria, selecionada, view && view->hasFocus());
    if (!cor.isValid())
        return;
    // Both roles are set because a style draws selected cells with HighlightedText and the others
    // with Text; setting one alone would lose the colour in the other state.
    option->palette.setColor(QPalette::Text, cor);
    option->palette.setColor(QPalette::HighlightedText, cor);
}

// ---------------------------------------------------------------------------------------

TF_CotacaoCompraDetalheSolicitacao::TF_CotacaoCompraDetalheSolicitacao(TF_CotacaoCompraDetalhe *workspace)
    : TFilter(workspace), m_workspace(workspace)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheSolicitacao"));
    resize(980, 620);

    // Row 0 is added to the permitted companies as the choice of all of them, matching the meaning
    // the request conditions give to :EMPRESA 0. The number format pads to two digits behind a
    // sign position, so company 3 is shown as ( 03) followed by its name.
    Q_Empresa = NovaConsulta(this, QStringLiteral("Q_Empresa"),
        QStringLiteral("SELECT /*PRG# 7129*/ E.CODIGO_EMPRESA,\n"
                       "       '(' || to_char(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL\n"
                       "  FROM KORVA_FIS.EMPRESA E\n"
                       " WHERE E.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS EP)\n"
                       " UNION ALL\n"
                       "SELECT 0, '(0) <Todas>'\n"
                       " ORDER BY 2"));

    // Kept apart from the query because B_FiltroClick replaces the query's text and needs the
    // plain statement again when the criterion is emptied.
    m_sqlFamiliaGrupo = sqlFamiliaGrupo();
    Q_Familia_Grupo = NovaConsulta(this, QStringLiteral("Q_Familia_Grupo"), m_sqlFamiliaGrupo);
    // Parameters are bound at each opening, so the code that changes a choice has nothing to do
    // but close and open the query.
    Q_Familia_Grupo->BeforeOpen = [this](TDataSet *) {
        Q_Familia_GrupoBeforeOpen();
    };
    Q_Familia_Grupo->AfterOpen = [](TDataSet *ds) {
        rotulaColunas(ds, kColunasFamiliaGrupo);
    };
    // The request list is a detail of the selected pair.
    Q_Familia_Grupo->AfterScroll = [this](TDataSet *) {
        abreSolicitacoes();
    };
    DS_Familia_Grupo = new TDataSource(this);
    DS_Familia_Grupo->SetName(QStringLiteral("DS_Familia_Grupo"));
    DS_Familia_Grupo->SetDataSet(Q_Familia_Grupo);

    Q_Solicitacao_Pendente = NovaConsulta(this, QStringLiteral("Q_Solicitacao_Pendente"), sqlSolicitacaoPendente());
    // Edits stay in memory until ApplyUpdates, which lets B_OKClick store one request at a time
    // and discard a change the database refused.
    Q_Solicitacao_Pendente->SetCachedUpdates(true);
    Q_Solicitacao_Pendente->BeforeOpen = [this](TDataSet *) {
        Q_Solicitacao_PendenteBeforeOpen();
    };
    Q_Solicitacao_Pendente->AfterOpen = [](TDataSet *ds) {
        rotulaColunas(ds, kColunasSolicitacao);
    };
    UpdateSQL1 = new TUpdateSQL(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    // A request another buyer attached meanwhile is not taken from that process: the
    // statement then changes no row and the update fails.
    UpdateSQL1->ModifySQL.SetText(QStringLiteral("update /*PRG# 7129*/ KORVA_MAT.SOLICITACAO_COMPRA\n"
                                                 "   set ANO_PROCESSO = :ANO_PROCESSO,\n"
                                                 "       NUMERO_PROCESSO = :NUMERO_PROCESSO\n"
                                                 " where ANO_SOLICITACAO = :OLD_ANO_SOLICITACAO\n"
                                                 "   and NUMERO_SOLICITACAO = :OLD_NUMERO_SOLICITACAO\n"
                                                 "   and ANO_PROCESSO is null\n"
                                                 "   and NUMERO_PROCESSO is null"));
    // The joined union cannot be written back by itself, so ApplyUpdates goes through this
    // statement. It stores the two process columns and finds the request by its key as it was
    // read; a change to another field of the row would not reach the database.
    Q_Solicitacao_Pendente->SetUpdateObject(UpdateSQL1);
    DS_Solicitacao_Pendente = new TDataSource(this);
    DS_Solicitacao_Pendente->SetName(QStringLiteral("DS_Solicitacao_Pendente"));
    DS_Solicitacao_Pendente->SetDataSet(Q_Solicitacao_Pendente);

    // Suppliers with a contract in force for the material, of the process's company, not
    // yet in the quotation.
    Q_ContratoDisponivel = NovaConsulta(this, QStringLiteral("Q_ContratoDisponivel"),
        QStringLiteral(
            "SELECT /*PRG# 7129*/ DISTINCT F.CODIGO_FORNECEDOR\n"
            "  FROM KORVA_MAT.CONTRATO_FORNECEDOR F\n"
            "  JOIN KORVA_MAT.CONTRATO_FORNECEDOR_ITEM I ON I.ID_CONTRATO_FORNECEDOR = F.ID_CONTRATO_FORNECEDOR\n"
            " WHERE F.DATA_VALIDADE >= date_trunc('day', korva.sysdate())\n"
            "   AND F.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
            "   AND I.CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
            "   AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF\n"
            "                    WHERE CF.ID_COTACAO_COMPRA = :ID_COTACAO_COMPRA\n"
            "                      AND CF.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR)\n"
            " ORDER BY F.CODIGO_FORNECEDOR"));

    // The request behind the earliest material of the process (the lowest quotation row;
    // a request without quotation rows yet comes after those, by its date and number).
    Q_DadosPrimeiroItemIncluido = NovaConsulta(this, QStringLiteral("Q_DadosPrimeiroItemIncluido"),
        QStringLiteral(
            "SELECT /*PRG# 7129*/ COALESCE(S.CODIGO_OBJETO_CUSTO_ORCAMENTO, 0) CODIGO_OBJETO_CUSTO_ORCAMENTO,\n"
            "       COALESCE(M.CODIGO_FAMILIA, 0) CODIGO_FAMILIA, COALESCE(M.CODIGO_GRUPO, 0) CODIGO_GRUPO, S.TIPO\n"
            "  FROM KORVA_MAT.SOLICITACAO_COMPRA S\n"
            "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = S.CODIGO_MATERIAL\n"
            "  LEFT JOIN (SELECT CM.CODIGO_MATERIAL, MIN(CM.ID_COTACAO_COMPRA_MATERIAL) ID_COTACAO_COMPRA_MATERIAL\n"
            "               FROM KORVA_MAT.COTACAO_COMPRA C\n"
            "               JOIN KORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF ON CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA\n"
            "               JOIN KORVA_MAT.COTACAO_COMPRA_MATERIAL CM\n"
            "                 ON CM.ID_COTACAO_COMPRA_FORNECEDOR = CF.ID_COTACAO_COMPRA_FORNECEDOR\n"
            "              WHERE C.ANO_PROCESSO = :ANO_PROCESSO AND C.NUMERO_PROCESSO = :NUMERO_PROCESSO\n"
            "              GROUP BY CM.CODIGO_MATERIAL) Q ON Q.CODIGO_MATERIAL = S.CODIGO_MATERIAL\n"
            " WHERE S.ANO_PROCESSO = :ANO_PROCESSO\n"
            "   AND S.NUMERO_PROCESSO = :NUMERO_PROCESSO\n"
            "   AND S.TIPO = :TIPO\n"
            " ORDER BY Q.ID_COTACAO_COMPRA_MATERIAL NULLS LAST, S.DATA, S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO\n"
            " LIMIT 1"));
    Q_DadosPrimeiroItemIncluido->ParamByName(QStringLiteral("TIPO"))->SetDataType(ftInteger);

    Q_GeraCotacao = NovaConsulta(this, QStringLiteral("Q_GeraCotacao"),
        QStringLiteral(
            "call /*PRG# 7129*/ korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(:id_cotacao_compra,\n"
            "       :tipo, :chave)"));

    // The queries and data sources have to exist by now, since the grid models are built on them.
    // retranslateUi comes last because it writes to the widgets made here and asks both list
    // queries whether they are open.
    buildUi();
    F_CotacaoCompraDetalheSolicitacao = this;
    retranslateUi();
}

// Clears the global pointer just when it still refers to this dialog; one built later has already
// replaced it and must stay reachable.
TF_CotacaoCompraDetalheSolicitacao::~TF_CotacaoCompraDetalheSolicitacao()
{
    if (F_CotacaoCompraDetalheSolicitacao == this)
        F_CotacaoCompraDetalheSolicitacao = nullptr;
}

// Creates the controls without texts, which retranslateUi supplies, so first display and language
// change share one path. Nothing is opened here: the data waits for FormShow.
void TF_CotacaoCompraDetalheSolicitacao::buildUi()
{
    B_Filtro = AddToolButton(QStringLiteral("B_Filtro"), QString(), QString(), QStyle::SP_FileDialogContentsView);
    BtnDetalhe = AddToolButton(QStringLiteral("BtnDetalhe"), QString(), QString(), QStyle::SP_FileDialogDetailedView);
    b_UltimaCompra =
        AddToolButton(QStringLiteral("b_UltimaCompra"), QString(), QString(), QStyle::SP_FileDialogInfoView);
    setButtonHeight(25);
    ConnectHandler(B_Filtro, &QToolButton::clicked, this, &TF_CotacaoCompraDetalheSolicitacao::B_FiltroClick);
    ConnectHandler(BtnDetalhe, &QToolButton::clicked, this, &TF_CotacaoCompraDetalheSolicitacao::BtnDetalheClick);
    ConnectHandler(
        b_UltimaCompra, &QToolButton::clicked, this, &TF_CotacaoCompraDetalheSolicitacao::b_UltimaCompraClick);

    auto *root = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout;
    m_lblEmpresa = new QLabel(ClientArea());
    DBLookupComboBox1 = new QComboBox(ClientArea());
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(320);
    // Makes the shortcut letter of the label move the focus to the company list, as a label cannot
    // take the focus itself.
    m_lblEmpresa->setBuddy(DBLookupComboBox1);
    cbEstoque = new QCheckBox(ClientArea());
    cbEstoque->setObjectName(QStringLiteral("cbEstoque"));
    // Both kinds of request are listed at the start. The box is set before its handler is
    // connected, and clicked is not emitted by setChecked in any case, so no query opens while the
    // dialog is being built.
    cbEstoque->setChecked(true);
    cbAplicacaoDireta = new QCheckBox(ClientArea());
    cbAplicacaoDireta->setObjectName(QStringLiteral("cbAplicacaoDireta"));
    cbAplicacaoDireta->setChecked(true);
    top->addWidget(m_lblEmpresa);
    top->addWidget(DBLookupComboBox1);
    top->addSpacing(16);
    top->addWidget(cbEstoque);
    top->addWidget(cbAplicacaoDireta);
    top->addStretch();
    root->addLayout(top);
    // activated fires for a choice made by the user and not for an index set by code, so filling
    // and presetting the list in FormShow does not reopen the queries. Picking the same company
    // again does reopen them, which serves as a refresh.
    ConnectHandler(DBLookupComboBox1, qOverload<int>(&QComboBox::activated), this,
        &TF_CotacaoCompraDetalheSolicitacao::DBLookupComboBox1CloseUp);
    ConnectHandler(cbEstoque, &QCheckBox::clicked, this, &TF_CotacaoCompraDetalheSolicitacao::cbEstoqueClick);
    ConnectHandler(
        cbAplicacaoDireta, &QCheckBox::clicked, this, &TF_CotacaoCompraDetalheSolicitacao::cbAplicacaoDiretaClick);

    auto *split = new QSplitter(Qt::Vertical, ClientArea());
    auto *upper = new QWidget(split);
    auto *ul = new QVBoxLayout(upper);
    ul->setContentsMargins(0, 0, 0, 0);
    m_lblFamiliaGrupo = new QLabel(upper);
    DBGrid3 = new QTableView(upper);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    ModelFamiliaGrupo = new TDataSetModel(DS_Familia_Grupo, this);
    ModelFamiliaGrupo->SetColumns(camposDe(kColunasFamiliaGrupo));
    ModelFamiliaGrupo->ReadOnly = true;
    DBGrid3->setModel(ModelFamiliaGrupo);
    BindView(ModelFamiliaGrupo, DBGrid3);
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One pair at a time, because the current pair is the master record for the request list
    // below.
    DBGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid3->verticalHeader()->setDefaultSectionSize(20);
    DBGrid3->horizontalHeader()->setStretchLastSection(true);
    ul->addWidget(m_lblFamiliaGrupo);
    ul->addWidget(DBGrid3);

    auto *lower = new QWidget(split);
    auto *ll = new QVBoxLayout(lower);
    ll->setContentsMargins(0, 0, 0, 0);
    m_lblSolicitacoes = new QLabel(lower);
    DBGrid1 = new QTableView(lower);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ModelSolicitacao = new TDataSetModel(DS_Solicitacao_Pendente, this);
    ModelSolicitacao->SetColumns(camposDe(kColunasSolicitacao));
    ModelSolicitacao->ReadOnly = true;
    // The parent given here does two jobs: it deletes the delegate, which setItemDelegate does not
    // take over, and it is the view whose focus decides the text colour.
    DBGrid1->setItemDelegate(new TSolicitacaoPrioridadeDelegate(DBGrid1));
    DBGrid1->setModel(ModelSolicitacao);
    BindView(ModelSolicitacao, DBGrid1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several requests may be marked, with Ctrl or Shift, and B_OKClick adds them in one pass.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    ll->addWidget(m_lblSolicitacoes);
    ll->addWidget(DBGrid1);
    split->addWidget(upper);
    split->addWidget(lower);
    // When the window grows, about a quarter of the added height goes to the pairs and three
    // quarters to the requests.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    root->addWidget(split);

    // A click on a column title orders that grid's query by the column.
    ConnectHandler(DBGrid3->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int c) { OrdenarGridPorColuna(DBGrid3, c); });
    ConnectHandler(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int c) { OrdenarGridPorColuna(DBGrid1, c); });
}

void TF_CotacaoCompraDetalheSolicitacao::retranslateUi()
{
    TFilter::retranslateUi();
    setWindowTitle(tr("Adiciona Solicitação na Cotação de Compra"));
    B_OK->setText(tr("&Adicionar"));
    B_Cancela->setText(tr("&Sair"));
    B_Filtro->setText(tr("&Filtro"));
    B_Filtro->setToolTip(tr("Filtra os dados"));
    BtnDetalhe->setText(tr("&Detalhe Solicitação"));
    b_UltimaCompra->setText(tr("Últimas &Compras"));
    m_lblEmpresa->setText(tr("E&mpresa"));
    cbEstoque->setText(tr("Estoque"));
    cbAplicacaoDireta->setText(tr("Aplicação Direta"));
    m_lblFamiliaGrupo->setText(tr("Família / Grupo"));
    m_lblSolicitacoes->setText(tr("Solicitações de Compra Pendentes"));
    // Labels sit on the fields of an open query, so a closed one is skipped here and receives them
    // when it opens. The call from the constructor finds both closed.
    if (Q_Familia_Grupo->Active())
        rotulaColunas(Q_Familia_Grupo, kColunasFamiliaGrupo);
    if (Q_Solicitacao_Pendente->Active())
        rotulaColunas(Q_Solicitacao_Pendente, kColunasSolicitacao);
}

// Shows the consumption history for the material of the current request. It works on the current
// record, not on the marked rows, so with several rows marked just one of them counts.
void TF_CotacaoCompraDetalheSolicitacao::b_UltimaCompraClick()
{
    TQuery *q = Q_Solicitacao_Pendente;
    // A closed or empty list has no record to read the material from, so the click does nothing.
    if (!q->Active() || q->RecordCount() == 0)
        return;
    auto valor = [q](const char *campo) {
        return q->FieldByName(QString::fromLatin1(campo));
    };
    MostraHistoricoSolicitacao(this, Codigo(valor("CODIGO_MATERIAL")), Codigo(valor("CODIGO_EMPRESA")),
        valor("DATA")->AsDateTime().date(), valor("ANO_SOLICITACAO")->AsInteger(),
        valor("NUMERO_SOLICITACAO")->AsInteger());
}

// Chooses the query that the filter and the detail button work on. It has to be called before the
// first show: FormShow takes this query's text as the unfiltered statement, and falls back to the
// pending requests when none was set.
void TF_CotacaoCompraDetalheSolicitacao::SetMaintableFiltro(TQuery *query)
{
    MainTableFiltro = query;
}

void TF_CotacaoCompraDetalheSolicitacao::showEvent(QShowEvent *e)
{
    TFilter::showEvent(e);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Together with m_shown this limits the loading to the first real show, so the
    // user's company, filter and selection are not reset later.
    if (e->spontaneous() || m_shown)
        return;
    // Set ahead of the loading, so a load that fails is not started again by the next show event.
    m_shown = true;
    RunGuarded([this] { FormShow(); });
}

// Reads a field of the workspace's current process at the moment of the call, and gives 0 when
// there is no workspace or no main table. The value is not kept, so callers see the process as it
// now stands.
double TF_CotacaoCompraDetalheSolicitacao::processo(const char *field) const
{
    if (!m_workspace || !m_workspace->MainTable)
        return 0;
    return m_workspace->MainTable->FieldByName(QString::fromLatin1(field))->AsFloat();
}

// The company chosen in the process list (the process's own company when there is no list).
double TF_CotacaoCompraDetalheSolicitacao::empresaDoProcesso() const
{
    if (F_CotacaoCompra) {
        // Just a null choice falls back to the process's own company; a 0 is handed on as 0. The
        // result presets the company list and selects the parameters and approval rules in
        // B_OKClick, whereas the contract search uses the company stored in the process.
        const QVariant v = F_CotacaoCompra->EmpresaSelecionada();
        if (!v.isNull())
            return v.toDouble();
    }
    return processo("codigo_empresa");
}

// The code travels as item data, independent of the displayed name. An empty list has index -1 and
// yields 0, which the queries read as every permitted company.
double TF_CotacaoCompraDetalheSolicitacao::EmpresaSelecionada() const
{
    const int i = DBLookupComboBox1->currentIndex();
    return i >= 0 ? DBLookupComboBox1->itemData(i).toDouble() : 0;
}

// Moves the list and Q_Empresa to a company together. A company that is not offered returns false
// and changes neither of them.
bool TF_CotacaoCompraDetalheSolicitacao::SelecionaEmpresa(double codigoEmpresa)
{
    // The search compares with the item data, which FormShow stores as double, so the argument is
    // a double as well.
    const int i = DBLookupComboBox1->findData(codigoEmpresa);
    if (i < 0)
        return false;
    const QSignalBlocker block(DBLookupComboBox1);
    DBLookupComboBox1->setCurrentIndex(i);
    Q_Empresa->Locate(QStringLiteral("codigo_empresa"), codigoEmpresa);
    return true;
}

// The statements compare the parameter with 1, so 0 switches off the requests of that type.
int TF_CotacaoCompraDetalheSolicitacao::checkBoxValue(QCheckBox *c) const
{
    return c->isChecked() ? 1 : 0;
}

// Loads the dialog in a fixed order: note the unfiltered statement, fill the companies, preselect
// one, open the lists. The lists come last because their parameters are read from the company
// control.
void TF_CotacaoCompraDetalheSolicitacao::FormShow()
{
    if (!MainTableFiltro)
        SetMaintableFiltro(Q_Solicitacao_Pendente);
    // Taken before any filter has touched the statement. B_FiltroClick hands it over as the
    // starting text, so a new criterion begins from the plain statement and not from the
    // previously filtered one.
    SQL_INICIAL_Filtro = MainTableFiltro->SQL.Text();

    Q_Empresa->Close();
    Q_Empresa->Open();
    {
        // Clearing and filling change the current index several times; the blocker keeps those
        // steps from being signalled until the list is complete.
        const QSignalBlocker block(DBLookupComboBox1);
        DBLookupComboBox1->clear();
        const int ci = Q_Empresa->FieldByName(QStringLiteral("codigo_empresa"))->Index();
        const int ri = Q_Empresa->FieldByName(QStringLiteral("razao_social"))->Index();
        for (int r = 0; r < Q_Empresa->RowCount(); ++r)
            DBLookupComboBox1->addItem(Q_Empresa->RowValue(r, ri).toString(), Q_Empresa->RowValue(r, ci).toDouble());
    }
    // The answer is not needed: when the company is not among those permitted, the list stays on
    // its first entry, and the queries open for that one.
    SelecionaEmpresa(empresaDoProcesso());
    AbreConsultas();
}

// Reloads both grids after a change of company or type.
void TF_CotacaoCompraDetalheSolicitacao::AbreConsultas()
{
    Q_Familia_Grupo->Close();
    // The requests are closed too, because the test after the opening relies on it: a list still
    // open from before would look as if the scroll had already refreshed it.
    Q_Solicitacao_Pendente->Close();
    Q_Familia_Grupo->Open(); // its scroll opens the requests of the first pair
    // Covers an opening of the pairs that did not trigger the request list. With no pair to
    // select, the requests open with null keys and the grid is empty.
    if (!Q_Solicitacao_Pendente->Active())
        abreSolicitacoes();
}

// Brings Q_Empresa to the chosen row before the lists reload, so the record and the control name
// the same company.
void TF_CotacaoCompraDetalheSolicitacao::DBLookupComboBox1CloseUp()
{
    Q_Empresa->Locate(QStringLiteral("codigo_empresa"), EmpresaSelecionada());
    AbreConsultas();
}

// The new state needs no passing on, since the handlers that run before opening read the boxes
// themselves.
void TF_CotacaoCompraDetalheSolicitacao::cbEstoqueClick()
{
    AbreConsultas();
}

void TF_CotacaoCompraDetalheSolicitacao::cbAplicacaoDiretaClick()
{
    AbreConsultas();
}

// Serves two statements. The plain one has no family or group parameter, while the one built by
// B_FiltroClick brings them in with the embedded request statement; hence those two are looked up
// in a way that allows them to be absent.
void TF_CotacaoCompraDetalheSolicitacao::Q_Familia_GrupoBeforeOpen()
{
    Q_Familia_Grupo->ParamByName(QStringLiteral("EMPRESA"))->SetAsFloat(EmpresaSelecionada());
    Q_Familia_Grupo->ParamByName(QStringLiteral("ESTOQUE"))->SetAsInteger(checkBoxValue(cbEstoque));
    Q_Familia_Grupo->ParamByName(QStringLiteral("APLICACAO_DIRETA"))->SetAsInteger(checkBoxValue(cbAplicacaoDireta));
    // With the filtered requests embedded, every pair of theirs counts.
    for (const char *p : {"CODIGO_FAMILIA", "CODIGO_GRUPO"})
        if (TParam *param = Q_Familia_Grupo->Params.FindParam(QString::fromLatin1(p)))
            param->SetAsFloat(0);
}

// Binds the request list to the controls and to the current pair, so its rows always belong to the
// pair marked at the time of opening.
void TF_CotacaoCompraDetalheSolicitacao::Q_Solicitacao_PendenteBeforeOpen()
{
    Q_Solicitacao_Pendente->ParamByName(QStringLiteral("EMPRESA"))->SetAsFloat(EmpresaSelecionada());
    Q_Solicitacao_Pendente->ParamByName(QStringLiteral("ESTOQUE"))->SetAsInteger(checkBoxValue(cbEstoque));
    Q_Solicitacao_Pendente->ParamByName(QStringLiteral("APLICACAO_DIRETA"))
        ->SetAsInteger(checkBoxValue(cbAplicacaoDireta));
    // The selected pair; none selected (no pair listed) matches nothing.
    TParam *familia = Q_Solicitacao_Pendente->ParamByName(QStringLiteral("CODIGO_FAMILIA"));
    TParam *grupo = Q_Solicitacao_Pendente->ParamByName(QStringLiteral("CODIGO_GRUPO"));
    // The type is stated explicitly because the branch below may leave both values null, and a
    // null says nothing about its own type.
    familia->SetDataType(ftFloat);
    grupo->SetDataType(ftFloat);
    if (Q_Familia_Grupo->Active() && !Q_Familia_Grupo->IsEmpty()) {
        familia->SetAsFloat(Q_Familia_Grupo->FieldByName(QStringLiteral("CODIGO_FAMILIA"))->AsFloat());
        grupo->SetAsFloat(Q_Familia_Grupo->FieldByName(QStringLiteral("CODIGO_GRUPO"))->AsFloat());
    } else {
        // Null and 0 act in opposite ways here. In the statement, null = 0 is not true, so the
        // CASE yields the null key, and a comparison with null accepts no row. Binding 0 instead
        // would list the requests of every pair.
        familia->Clear();
        grupo->Clear();
    }
}

void TF_CotacaoCompraDetalheSolicitacao::abreSolicitacoes()
{
    // Without an open pair query there is no master record to follow, so a scroll reported in that
    // state leaves the requests alone.
    if (!Q_Familia_Grupo->Active())
        return;
    TQuery *q = Q_Solicitacao_Pendente;
    q->Close();
    q->Open();
    // A selection is kept as row numbers, and after reopening those numbers stand for other
    // requests. Left in place, it could make B_OKClick attach rows the user never marked.
    if (DBGrid1)
        DBGrid1->clearSelection();
}

// Applies the general filter to the request list and then narrows the pairs to those that still
// have a matching request.
void TF_CotacaoCompraDetalheSolicitacao::B_FiltroClick()
{
    // The filter works on a copy of the stored state. When it reports false, the method leaves at
    // once and the remembered criterion and order stay as they were.
    TEstadoFiltro estado {SQL_INICIAL_Filtro, ULTIMO_CRITERIO_Filtro, ULTIMO_ORDER_BY_Filtro, ULTIMA_CONDICAO_EXTRA};
    if (!AplicaFiltroGlobal(MainTableFiltro, estado, false, QString(), this))
        return;
    ULTIMO_CRITERIO_Filtro = estado.ULTIMO_CRITERIO_Filtro;
    ULTIMO_ORDER_BY_Filtro = estado.ULTIMO_ORDER_BY_Filtro;

    korva::search::WaitCursor wait;
    // The pairs follow the filtered requests; the requests show the first pair's again.
    Q_Familia_Grupo->Close();
    if (!ULTIMO_CRITERIO_Filtro.trimmed().isEmpty()) {
        // The filtered request statement becomes the inner table s, and a pair is kept when s
        // holds a row with its keys. That is why the select list in parteSolicitacao must go on
        // returning CODIGO_FAMILIA and CODIGO_GRUPO, though neither is shown in the request grid.
        Q_Familia_Grupo->SQL.SetText(QStringLiteral(" SELECT /*PRG# 7129*/ FAMILIA.CODIGO_FAMILIA   \n"
                                                    "      , FAMILIA.NOME NOME_FAMILIA \n"
                                                    "      , GRUPO.CODIGO_GRUPO \n"
                                                    "      , GRUPO.NOME NOME_GRUPO \n"
                                                    "      ,:EMPRESA EMPRESA \n"
                                                    "   FROM KORVA_MAT.FAMILIA FAMILIA \n"
                                                    "      , KORVA_MAT.GRUPO GRUPO \n"
                                                    "  WHERE GRUPO.CODIGO_FAMILIA = FAMILIA.CODIGO_FAMILIA \n"
                                                    "    AND EXISTS ( SELECT s.* \n"
                                                    "                   from ( \n")
            + MainTableFiltro->SQL.Text()
            + QStringLiteral("\n"
                             "                   )s \n"
                             "                 where s.codigo_familia = familia.codigo_familia \n"
                             "                   and s.codigo_grupo = grupo.codigo_grupo ) \n"
                             " ORDER BY FAMILIA.CODIGO_FAMILIA, GRUPO.CODIGO_GRUPO "));
        // The filtered statement's saved parameters (the criterion cannot add any).
        korva::search::RestoreParamsByName(Q_Familia_Grupo, korva::search::SaveParams(MainTableFiltro));
        // Declared in this block so that it is still alive during the opening below and ends with
        // the branch.
        korva::search::ReadOnlyScope readOnly(korva::search::QueryDatabase(Q_Familia_Grupo));
        Q_Familia_Grupo->Open();
    } else {
        // With no criterion left, the plain statement goes back in, and no part of an earlier
        // filter remains in the pair list.
        Q_Familia_Grupo->SQL.SetText(m_sqlFamiliaGrupo);
        Q_Familia_Grupo->Open();
    }
}

// Refuses a request that does not fit the quotation's tracking: tracked and untracked materials
// may not be mixed, and a tracked material needs a valid homologation from the quotation's
// suppliers. Each refusal shows its message and then aborts, which B_OKClick catches to end the
// batch.
void TF_CotacaoCompraDetalheSolicitacao::verificaBRC(int idTipoMaterialBrc, const QString &descTipo)
{
    TF_CotacaoCompraDetalhe *w = m_workspace;
    // FItensRastreados has three meaningful ranges. At 2, a material of type 0 is refused here; at
    // 0, a material of type 5 is refused by the next test; a negative count passes both, so either
    // kind may be added.
    if (w->FItensRastreados > 0 && idTipoMaterialBrc <= 0) {
        ShowError(tr("ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir um item não rastreado. "
                     "Por favor verifique."),
            this);
        Abort();
    }
    if (w->FItensRastreados == 0 && idTipoMaterialBrc > 0) {
        ShowError(tr("ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido inserir um item rastreado. "
                     "Por favor verifique."),
            this);
        Abort();
    }
    // An untracked material needs no homologation, so the suppliers are not examined.
    if (idTipoMaterialBrc <= 0)
        return;
    // The suppliers in position order with their BRC homologation in force (the newest one,
    // when it is in force; 0 when there is none).
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(
        QStringLiteral("select /*PRG# 7129*/ CF.ORDEM, CF.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL,\n"
                       "       coalesce((select case when upper(V.DESCRICAO_SITUACAO) = 'VIGENTE' then "
                       "V.ID_HOMOLOG_FORNECEDOR else 0 end\n"
                       "                   from KORVA_MAT.V_BRC_HOMOLOG_FORNCEDOR V\n"
                       "                  where V.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR\n"
                       "                  order by V.DATA_FINAL desc\n"
                       "                  limit 1), 0) ID_HOMOLOG_FORNECEDOR,\n"
                       "       (select HM.ID_HOMOLOG_FORNEC_MATERIAL\n"
                       "          from KORVA_MAT.BRC_HOMOLOG_FORNEC_MATERIAL HM\n"
                       "         where HM.ID_TIPO_MATERIAL_BRC = :ID_TIPO_MATERIAL_BRC\n"
                       "           and HM.ID_HOMOLOG_FORNECEDOR =\n"
                       "               (select V.ID_HOMOLOG_FORNECEDOR from KORVA_MAT.V_BRC_HOMOLOG_FORNCEDOR V\n"
                       "                 where V.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR\n"
                       "                 order by V.DATA_FINAL desc limit 1)) ID_HOMOLOG_FORNEC_MATERIAL\n"
                       "  from KORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF\n"
                       "  join KORVA_MAT.FORNECEDOR F on F.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR\n"
                       " where CF.ID_COTACAO_COMPRA = :ID_COTACAO_COMPRA\n"
                       " order by CF.ORDEM"));
    // The material type affects just the second subselect. Both subselects take the homologation
    // with the latest final date, so an older one that is still in force does not help a supplier
    // whose newest one is not.
    q.ParamByName(QStringLiteral("ID_TIPO_MATERIAL_BRC"))->SetAsFloat(idTipoMaterialBrc);
    q.ParamByName(QStringLiteral("ID_COTACAO_COMPRA"))->SetAsFloat(processo("id_cotacao_compra"));
    q.Open();
    // Stops at the first supplier that fails, in position order. A quotation without suppliers
    // passes, as there is nobody to check.
    for (q.First(); !q.Eof(); q.Next()) {
        if (q.FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))->AsFloat() <= 0)
            continue;
        const double homologacao = q.FieldByName(QStringLiteral("ID_HOMOLOG_FORNECEDOR"))->AsFloat();
        // 0 stands for two cases that are treated alike: the supplier has no homologation, or its
        // newest one is not in force.
        if (homologacao == 0) {
            ShowError(tr("ATENÇÃO! Não é permitido inserir um item rastreado pois existe(m) fornecedor(es) com "
                         "homologação BRC não vigente . Por favor verifique."),
                this);
            Abort();
        }
        TField *tipo = q.FieldByName(QStringLiteral("ID_HOMOLOG_FORNEC_MATERIAL"));
        // The homologation is in force but does not cover this material type. For example,
        // homologation 40 without a row for type 5 gives null here, and the message names type 5
        // and the supplier.
        if (homologacao >= 1 && (tipo->IsNull() || tipo->AsFloat() == 0)) {
            ShowError(tr("ATENÇÃO! O Tipo de Material ") + texto(idTipoMaterialBrc) + QStringLiteral(" - ") + descTipo
                    + tr(" não está homologado para o fornecedor ")
                    + texto(q.FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))) + QStringLiteral(" - ")
                    + q.FieldByName(QStringLiteral("RAZAO_SOCIAL"))->AsString() + tr(". Por favor verifique."),
                this);
            Abort();
        }
    }
}

// Requires the request to have approval rules and, where the process already holds an item of the
// same type, requires those rules to equal the first item's. A stock request is matched by family
// and group, a direct application by cost object.
void TF_CotacaoCompraDetalheSolicitacao::verificaAlcadas(double empresa)
{
    TQuery *sol = Q_Solicitacao_Pendente;
    // Read again for each request, because an earlier row of the same batch may by now be the
    // first item of the process.
    Q_DadosPrimeiroItemIncluido->Close();
    Q_DadosPrimeiroItemIncluido->ParamByName(QStringLiteral("ANO_PROCESSO"))->SetAsFloat(processo("ano_processo"));
    Q_DadosPrimeiroItemIncluido->ParamByName(QStringLiteral("NUMERO_PROCESSO"))
        ->SetAsFloat(processo("numero_processo"));
    // Limits the comparison to items of the request's own type, since the two types look up their
    // rules by different keys.
    Q_DadosPrimeiroItemIncluido->ParamByName(QStringLiteral("TIPO"))
        ->SetAsInteger(sol->FieldByName(QStringLiteral("TIPO"))->AsInteger());
    Q_DadosPrimeiroItemIncluido->Open();
    const bool temPrimeiro = !Q_DadosPrimeiroItemIncluido->IsEmpty();
    auto primeiro = [this](const char *f) {
        return Q_DadosPrimeiroItemIncluido->FieldByName(QString::fromLatin1(f))->AsFloat();
    };

    const bool aplicacaoDireta = sol->FieldByName(QStringLiteral("APLICAO_DIRETA"))->AsString() == QLatin1String("Sim");
    // The rules of a key (family and group, or cost object) of the company; the request's
    // rules must exist and, once an item is included, equal the rules of the first one.
    const QString regras = aplicacaoDireta
        ? QStringLiteral("select a.alcada_valor, a.nivel_1, a.nivel_2, a.nivel_3, a.nivel_4\n"
                         "  from korva_ger.alcada_wf_custo a, korva_ger.alcada_wf w\n"
                         " where a.id_alcada_wf = w.id_alcada_wf\n"
                         "   and w.codigo_empresa = :codigo_empresa\n"
                         "   and a.codigo_objeto_custo = :%1_objeto_custo\n")
        : QStringLiteral("select a.alcada_valor, a.nivel_1, a.nivel_2, a.nivel_3, a.nivel_4\n"
                         "  from korva_ger.alcada_wf_grupo a, korva_ger.alcada_wf w\n"
                         " where a.id_alcada_wf = w.id_alcada_wf\n"
                         "   and w.codigo_empresa = :codigo_empresa\n"
                         "   and a.codigo_familia = :%1_familia\n"
                         "   and a.codigo_grupo = :%1_grupo\n");
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    // EXCEPT is taken in both directions because one alone would miss rules that exist just on the
    // other side. If the request has rules A and B and the first item has A, the first direction
    // yields B and the count is 1; equal sets give 0. EXCEPT also drops duplicates, so repeated
    // identical rules do not count as a difference. The prefixes sol and pri keep the parameters
    // of the two sides apart.
    q.SQL.SetText(QStringLiteral("select /*PRG# 7129*/\n"
                                 "  (select count(*) from (%1) r) regras_solicitacao,\n"
                                 "  (select count(*) from (%2) r) regras_primeiro,\n"
                                 "  (select count(*) from ((%1 except %2) union all (%2 except %1)) r) divergentes")
                      .arg(regras.arg(QStringLiteral("sol")), regras.arg(QStringLiteral("pri"))));
    q.ParamByName(QStringLiteral("codigo_empresa"))->SetAsFloat(empresa);
    if (aplicacaoDireta) {
        q.ParamByName(QStringLiteral("sol_objeto_custo"))
            ->SetAsFloat(sol->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"))->AsFloat());
        // With no item of this type yet, the key is bound as 0. As long as no rules are stored
        // under 0, regras_primeiro is 0 and the comparison further down is skipped.
        q.ParamByName(QStringLiteral("pri_objeto_custo"))
            ->SetAsFloat(temPrimeiro ? primeiro("CODIGO_OBJETO_CUSTO_ORCAMENTO") : 0);
    } else {
        q.ParamByName(QStringLiteral("sol_familia"))
            ->SetAsFloat(sol->FieldByName(QStringLiteral("CODIGO_FAMILIA"))->AsFloat());
        q.ParamByName(QStringLiteral("sol_grupo"))
            ->SetAsFloat(sol->FieldByName(QStringLiteral("CODIGO_GRUPO"))->AsFloat());
        q.ParamByName(QStringLiteral("pri_familia"))->SetAsFloat(temPrimeiro ? primeiro("CODIGO_FAMILIA") : 0);
        q.ParamByName(QStringLiteral("pri_grupo"))->SetAsFloat(temPrimeiro ? primeiro("CODIGO_GRUPO") : 0);
    }
    q.Open();
    const QString inicio = tr("Essa solicitação não pode ser incluída no processo de compras porque não possui "
                              "Regras de Alçada de compras tipo ");
    // The indicator goes before the warning.
    auto escondeIndicador = [this] {
        if (m_workspace && m_workspace->FLoading)
            m_workspace->FLoading->hide();
    };
    // Missing rules are reported ahead of a difference, because a request without rules would also
    // differ from a first item that has some, and the user would read the less useful message.
    if (q.FieldByName(QStringLiteral("regras_solicitacao"))->AsInteger() == 0) {
        escondeIndicador();
        if (aplicacaoDireta)
            ShowWarning(inicio + QStringLiteral("\"") + tr("Aplicação Direta") + QStringLiteral("\"") + tr(" para o ")
                    + QStringLiteral("\r") + tr("Objeto de Custo: ")
                    + texto(sol->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"))) + QStringLiteral(" - ")
                    + sol->FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO"))->AsString(),
                this);
        else
            ShowWarning(inicio + QStringLiteral("\"") + tr("Estoque") + QStringLiteral("\"") + tr(" para a Família: ")
                    + texto(sol->FieldByName(QStringLiteral("CODIGO_FAMILIA"))) + QStringLiteral(" - ")
                    + sol->FieldByName(QStringLiteral("NOME_FAMILIA"))->AsString() + tr(" e o ") + tr("Grupo: ")
                    + texto(sol->FieldByName(QStringLiteral("CODIGO_GRUPO"))) + QStringLiteral(" - ")
                    + sol->FieldByName(QStringLiteral("NOME_GRUPO"))->AsString(),
                this);
        Abort();
    }
    // A first item without rules gives nothing to compare with, so the request passes on the
    // strength of its own rules.
    if (q.FieldByName(QStringLiteral("regras_primeiro"))->AsInteger() > 0
        && q.FieldByName(QStringLiteral("divergentes"))->AsInteger() > 0) {
        escondeIndicador();
        if (aplicacaoDireta)
            ShowWarning(tr("Essa solicitação não pode ser incluída no processo de compras porque a Regra de Alçada "
                           "para o Objeto de Custo ")
                    + texto(sol->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"))) + QStringLiteral(" - ")
                    + sol->FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO"))->AsString()
                    + tr(" diverge da regra dos ítens já incluídos!"),
                this);
        else
            ShowWarning(tr("Essa solicitação não pode ser incluída no processo de compras porque a Regra de Alçada "
                           "para a Família ")
                    + texto(sol->FieldByName(QStringLiteral("CODIGO_FAMILIA"))) + QStringLiteral(" - ")
                    + sol->FieldByName(QStringLiteral("NOME_FAMILIA"))->AsString() + tr(" e Grupo ")
                    + texto(sol->FieldByName(QStringLiteral("CODIGO_GRUPO"))) + QStringLiteral(" - ")
                    + sol->FieldByName(QStringLiteral("NOME_GRUPO"))->AsString()
                    + tr(" diverge da regra dos ítens já incluídos!"),
                this);
        Abort();
    }
}

// Brings the suppliers that hold a contract for the material into the quotation, then recalculates
// that material in the workspace. Finding none, or too many, ends this step without an abort, so
// the batch goes on to its next request.
void TF_CotacaoCompraDetalheSolicitacao::adicionaFornecedoresContrato(double codigoMaterial)
{
    TF_CotacaoCompraDetalhe *w = m_workspace;
    const double cotacao = processo("id_cotacao_compra");
    Q_ContratoDisponivel->Close();
    Q_ContratoDisponivel->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetAsFloat(processo("codigo_empresa"));
    Q_ContratoDisponivel->ParamByName(QStringLiteral("CODIGO_MATERIAL"))->SetAsFloat(codigoMaterial);
    Q_ContratoDisponivel->ParamByName(QStringLiteral("ID_COTACAO_COMPRA"))->SetAsFloat(cotacao);
    Q_ContratoDisponivel->Open();
    if (Q_ContratoDisponivel->IsEmpty())
        return;

    TQuery livres;
    livres.SetDatabaseName(QStringLiteral("Data_Base"));
    livres.SQL.SetText(QStringLiteral("select (5 - coalesce(max(ordem),0)) qtd_disponivel \n"
                                      "  from korva_mat.cotacao_compra_fornecedor    \n"
                                      " where id_cotacao_compra = :id_cotacao_compra "));
    livres.ParamByName(QStringLiteral("id_cotacao_compra"))->SetAsFloat(cotacao);
    livres.Open();
    // Free places are counted from the highest position in use: with a highest position of 3 there
    // are 2 left, even if position 2 is empty. Three suppliers would not fit, and then none is
    // added instead of the first two. A quotation without suppliers has 5 places.
    if (Q_ContratoDisponivel->RecordCount() > livres.FieldByName(QStringLiteral("qtd_disponivel"))->AsInteger()) {
        ShowWarning(tr("Não é possivel adicionar todos os fornecedores com contrato automaticamente, pois ultrapassa "
                       "o limite máximo de 5 fornecedores na cotação. Por favor, adicione manualmente!"),
            this);
        return;
    }
    ShowInformation(tr("Existe fornecedor com contrato para esse material. Será incluso automaticamente."), this);
    // The codes are copied out first, so the inserts do not run while the result that supplies
    // them is still being walked.
    QList<qint64> fornecedores;
    for (Q_ContratoDisponivel->First(); !Q_ContratoDisponivel->Eof(); Q_ContratoDisponivel->Next())
        fornecedores << korva::purchasing::Codigo(
            Q_ContratoDisponivel->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")));
    for (qint64 fornecedor : std::as_const(fornecedores))
        w->InsereFornecedor(fornecedor, qRound64(codigoMaterial));
    // Reopened after the inserts so that the workspace's materials include the rows of the new
    // suppliers.
    w->MontarAbrirQueryMaterial();
    if (!w->Q_Material->IsEmpty()) {
        // Reopening does not promise the earlier position, and the recalculation is meant for this
        // material, so the record is located first.
        w->Q_Material->Locate(QStringLiteral("codigo_material"), codigoMaterial);
        w->Q_Material->Edit();
        w->RecalculaTotalItem();
        w->Q_MaterialAfterPost(w->Q_Material);
    }
}

// Recomputes and stores the total of each supplier of the quotation after items were attached.
void TF_CotacaoCompraDetalheSolicitacao::recalculaFornecedores()
{
    TF_CotacaoCompraDetalhe *w = m_workspace;
    w->MontarAbrirQueryMaterial();
    const int total = w->TotalFornecedores(true);
    for (int n = 1; n <= total; ++n) {
        // The supplier queries are reopened on each pass, so a supplier is edited on freshly read
        // data and not on what was loaded before the previous Post. Suppliers are numbered from 1.
        w->OpenQueryFornecedor();
        TQuery *q = w->QueryFornecedor(n);
        // A position without an open query or record is passed over, and the remaining suppliers
        // are still handled.
        if (!q || !q->Active() || q->IsEmpty())
            continue;
        q->Edit();
        w->ValorTotalFornecedor(q);
        q->Post();
    }
    // One more opening after the loop, so the workspace shows the totals stored by the last pass
    // as well.
    w->OpenQueryFornecedor();
}

// Attaches the marked requests to the process. With rows 2, 5 and 7 marked and row 5 refused, row
// 2 stays attached, row 7 is not tried, and the lists and totals are refreshed for what was done.
void TF_CotacaoCompraDetalheSolicitacao::B_OKClick()
{
    TF_CotacaoCompraDetalhe *w = m_workspace;
    if (!w)
        return;
    QList<int> linhas;
    // The grid shows the model directly, so its row numbers serve as the row numbers for GotoRow.
    for (const QModelIndex &i : DBGrid1->selectionModel()->selectedRows())
        linhas << i.row();
    if (linhas.isEmpty()) {
        ShowError(tr("Selecione pelo menos uma Solicitação"), this);
        return;
    }
    // The selection model returns rows in no promised order. Sorting makes the batch follow the
    // grid, which matters because the first item attached sets the approval rules for the later
    // ones.
    std::sort(linhas.begin(), linhas.end());

    if (w->FLoading)
        w->FLoading->ExecutaLoading(w, tr("Adicionando material(is). Por favor aguarde..."), Qt::black, 170);
    // Hides the indicator on each way out, exceptions included. The QPointer turns null if the
    // indicator has been destroyed in the meantime.
    struct Esconde
    {
        QPointer<TF_Loading> loading;
        ~Esconde()
        {
            if (loading)
                loading->hide();
        }
    } esconde {w->FLoading};

    const double empresa = empresaDoProcesso();
    bool alcadas = false;
    {
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL.SetText(QStringLiteral("select coalesce(ativar_alcadas_compras,0) ativar_alcadas_compra \n"
                                     "  from korva_mat.parametro_materiais\n"
                                     " where codigo_empresa = :codigo_empresa"));
        q.ParamByName(QStringLiteral("codigo_empresa"))->SetAsFloat(empresa);
        q.Open();
        // A company without a parameter row, or with a null setting, works without the approval
        // rule check.
        alcadas = !q.IsEmpty() && q.Fields(0)->AsInteger() == 1;
    }
    // The tracking check applies when the workspace's parameters are open, hold a row and carry
    // the value 1; otherwise it is left out.
    const bool brc = w->Q_Parametros->Active() && !w->Q_Parametros->IsEmpty()
        && w->Q_Parametros->FieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC"))->AsInteger() == 1;

    TQuery *sol = Q_Solicitacao_Pendente;
    int anexadas = 0;
    bool interrompida = false;
    // Keeps the grid from following the cursor through the batch. Both the failure branch and the
    // normal end have to undo it.
    sol->DisableControls();
    try {
        for (int linha : std::as_const(linhas)) {
            // The numbers were collected before the loop, so the request query must not be
            // reopened inside it. Attached rows stay in the open result until the end, and the
            // later numbers remain valid.
            sol->GotoRow(linha);
            // The checks precede the first change to the row, so a refused request is left exactly
            // as it was.
            if (brc)
                verificaBRC(sol->FieldByName(QStringLiteral("ID_TIPO_MATERIAL_BRC"))->AsInteger(),
                    sol->FieldByName(QStringLiteral("DESC_TIPO_MATERIAL_BRC"))->AsString());
            if (alcadas)
                verificaAlcadas(empresa);

            // Fetched before the row is changed and used afterwards, both to generate the
            // quotation rows and to look for contracts.
            const double material = sol->FieldByName(QStringLiteral("CODIGO_MATERIAL"))->AsFloat();
            sol->Edit();
            sol->FieldByName(QStringLiteral("NUMERO_PROCESSO"))->SetAsFloat(processo("numero_processo"));
            sol->FieldByName(QStringLiteral("ANO_PROCESSO"))->SetAsFloat(processo("ano_processo"));
            sol->Post();
            try {
                sol->ApplyUpdates();
            } catch (...) {
                // Drops the refused change from memory; otherwise the row would look attached and
                // the next ApplyUpdates would send it again.
                sol->CancelUpdates();
                throw;
            }
            // Marks the change as stored, so the next pass sends just its own row.
            sol->CommitUpdates();
            // Counted as soon as the request is stored. If a later step of this row fails, the
            // refresh still takes place, because the request already belongs to the process.
            ++anexadas;

            // The workspace's statement when it has one, else the dialog's own (the same call).
            TQuery *gera = w->Q_GeraCotacao ? w->Q_GeraCotacao : Q_GeraCotacao;
            gera->ParamByName(QStringLiteral("id_cotacao_compra"))->SetAsFloat(processo("id_cotacao_compra"));
            gera->ParamByName(QStringLiteral("tipo"))->SetAsString(QStringLiteral("M"));
            gera->ParamByName(QStringLiteral("chave"))->SetAsFloat(material);
            // Runs once per attached request, with that request's material as the key.
            gera->ExecSQL();

            adicionaFornecedoresContrato(material);
        }
    } catch (const EAbort &) {
        // The message was shown before the abort, so the stop is noted and not passed on.
        interrompida = true;
    } catch (...) {
        // Controls come back on before the failure leaves the method, as the lines after the
        // handlers are not reached in this case.
        sol->EnableControls();
        // What was attached before the failure is shown as it now is.
        if (anexadas > 0)
            RunGuarded([this] {
                abreSolicitacoes();
                recalculaFornecedores();
            });
        // Passes the original failure on to the caller once the lists show the rows attached
        // before it.
        throw;
    }

    // Requests attached before a stop stay attached: the lists show them where they are.
    if (!interrompida || anexadas > 0) {
        sol->CommitUpdates();
        // Attached requests now have a process and no longer meet the list's conditions, so
        // reopening removes them. This happens while the controls are still off, and the grid is
        // redrawn once.
        abreSolicitacoes();
        sol->First();
    }
    sol->EnableControls();
    // Also done when the first row was refused and nothing was reloaded, so a new attempt starts
    // from a fresh selection.
    DBGrid1->clearSelection();
    // A stop at the very first request changed nothing, so the supplier totals are left alone
    // then.
    if (!interrompida || anexadas > 0)
        recalculaFornecedores();
}

// The request editor shows the current request read-only, through a request list that is
// created for it without being shown and narrowed to that request.
void TF_CotacaoCompraDetalheSolicitacao::BtnDetalheClick()
{
    // Uses the filter's query when one is set, as that is the query whose current record the user
    // sees as the request.
    TQuery *fonte = MainTableFiltro ? MainTableFiltro : Q_Solicitacao_Pendente;
    if (!fonte || !fonte->Active() || fonte->IsEmpty())
        return;
    // Lives on the stack, so the list and the editor belonging to it are gone when the method
    // returns.
    TF_Solicitacao_Compra2_Novo lista(this);
    TQuery *q = lista.Q_Solicitacao_Compra;
    QStringList linhas = q->SQL.Lines();
    // The lines are appended to the end of the list's statement, so that statement has to end
    // inside its WHERE clause and use the alias S for the request.
    linhas << QStringLiteral("AND S.ANO_SOLICITACAO = :CHAVE") << QStringLiteral("AND S.NUMERO_SOLICITACAO = :CHAVE2");
    q->SQL.Assign(linhas);
    q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetDataType(ftFloat);
    // The company comes from the request and not from the company list, which may stand on the
    // entry for all companies.
    q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        ->SetAsFloat(fonte->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->AsFloat());
    // Each status switch is turned on, so the request is found whatever its current status is.
    for (const char *p : {"AGUARDANDO", "APROVADA", "NAO_APROVADA", "EM_COMPRA", "COMPRADA"}) {
        q->ParamByName(QString::fromLatin1(p))->SetDataType(ftString);
        q->ParamByName(QString::fromLatin1(p))->SetAsString(QStringLiteral("S"));
    }
    q->ParamByName(QStringLiteral("CHAVE"))->SetDataType(ftFloat);
    q->ParamByName(QStringLiteral("CHAVE"))
        ->SetAsFloat(fonte->FieldByName(QStringLiteral("ANO_SOLICITACAO"))->AsFloat());
    q->ParamByName(QStringLiteral("CHAVE2"))->SetDataType(ftFloat);
    q->ParamByName(QStringLiteral("CHAVE2"))
        ->SetAsFloat(fonte->FieldByName(QStringLiteral("NUMERO_SOLICITACAO"))->AsFloat());
    q->Open();
    // If the request can no longer be found, the editor is not opened and no message appears.
    if (q->IsEmpty())
        return;
    lista.Detalhe->Consulta(q);
}

} // namespace korva
