// The request editor's searches (the buttons beside the fields and F3 in them) and the
// list of accounts a material may take under the unified chart of accounts. Every value
// of the request row put into a search statement (company, material, warehouse, account)
// travels as a bound parameter.

#include "requests/editor/U_Detalhe_Solicitacao_Compra2_Novo.h"

#include "requests/list/U_Solicitacao_Compra2_Novo.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "data/TParams.h"
#include "framework/ExceptionHandler.h"
#include "framework/controls/DBControls.h"
#include "framework/search/C_PesquisaGlobal.h"
#include "module/GlobalRoutines.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

namespace korva {

namespace {

// True while the row can take field values, whether an existing row in edit or a new one in
// insert. A null data set counts as not editing.
bool editando(const TDataSet *ds)
{
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

// The module's shared dialog of variant 2, or one of the editor's own without the module.
QVariant pesquisa2(
    QWidget *dono, const QString &sql, const QVariantMap &parametros, int resultado, int coluna, int operador)
{
    // The shared dialog belongs to the module and is only borrowed. A dialog created here must
    // outlive the search, so proprio holds it until Open has returned its value. Take resultado as
    // a position in the SELECT list counted from 1: with "Código, Descrição" a 1 gives the code,
    // with "Nome, Almoxarifado" a 2 does.
    std::unique_ptr<TF_PesquisaGlobal2> proprio;
    TF_PesquisaGlobal2 *p = F_PesquisaGlobal2;
    if (!p) {
        proprio = std::make_unique<TF_PesquisaGlobal2>(dono);
        p = proprio.get();
    }
    return p->Open(sql, parametros, resultado, coluna, operador, pgWordSearch);
}

// Variant 1: the statement carries :WordSearch on the searched column; its other
// parameters are bound here, whole numbers as keys.
QVariant pesquisa1(QWidget *dono, const QString &sql, const QVariantMap &parametros, int resultado)
{
    // Same ownership as in pesquisa2: the module's dialog is borrowed, and one made here is
    // destroyed when the function returns.
    std::unique_ptr<TF_PesquisaGlobal> proprio;
    TF_PesquisaGlobal *p = F_PesquisaGlobal;
    if (!p) {
        proprio = std::make_unique<TF_PesquisaGlobal>(dono);
        p = proprio.get();
    }
    // The shared dialog may still hold the statement of an earlier search, so its query is closed
    // before the text is replaced. Parameters are looked up only after SetText, because they
    // belong to the new statement.
    p->Query->Close();
    p->Query->SQL.SetText(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) {
        TParam *par = p->Query->ParamByName(it.key());
        // The type of the QVariant picks the binding. A QString such as the user name goes as
        // text, and everything else is read with toLongLong as a code. A value that is neither
        // text nor a whole number needs a branch of its own here. Each key of the map must also be
        // a parameter of the statement.
        if (it.value().typeId() == QMetaType::QString) {
            par->SetDataType(ftString);
            par->SetAsString(it.value().toString());
        } else {
            LigaCodigo(par, it.value().toLongLong());
        }
    }
    // Only the type of WordSearch is set here, not a value. Every statement given to pesquisa1
    // therefore has to contain :WordSearch, and parametros should leave it out.
    p->Query->ParamByName(QStringLiteral("WordSearch"))->SetDataType(ftString);
    p->ResultField = resultado;
    p->WordSearch = true;
    return p->Open();
}

// F3 in a field clicks its search button when the button is enabled; the key goes no
// further either way.
class TeclaF3 : public QObject
{
public:
    // The filter is a child of the object passed as dono, so Qt deletes it together with that
    // object. The button is a plain pointer that must stay valid as long as the filter can receive
    // keys.
    TeclaF3(QObject *dono, QToolButton *botao) : QObject(dono), m_botao(botao) { }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, e);
        auto *k = static_cast<QKeyEvent *>(e);
        // Only the bare key counts. F3 with Shift, Ctrl or Alt goes on to the field as usual.
        if (k->key() != Qt::Key_F3 || k->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(watched, e);
        // isVisible is also false when a parent of the button is hidden, so a field in a hidden
        // group does not start its search. Qt does not support exceptions leaving an event
        // handler, which is why the click runs through RunGuarded.
        if (m_botao->isEnabled() && m_botao->isVisible())
            RunGuarded([b = m_botao] { b->click(); });
        return true;
    }

private:
    QToolButton *m_botao;
};

// Puts a chosen value into the request row (edit state first) and runs the field's exit.
void poe(TDataSet *ds, const char *campo, const QVariant &valor)
{
    // Calling Edit only outside edit and insert keeps a request that is still being inserted in
    // insert state.
    if (!editando(ds))
        ds->Edit();
    // The code goes through qint64 into an exact decimal. A null QVariant would become 0 here, so
    // the click handlers return on a null result before they call this.
    ds->FieldByName(QString::fromLatin1(campo))->SetAsDecimal(DecimalExato::DeInteiro(valor.toLongLong()));
}

} // namespace

// The caller must bind :empresa, :familia, :grupo and :codigo_material in both forms, and
// :CODIGO_EMPENHO as well when umaConta is true. The family and group have to be those of the same
// material: the first half of the union reads them from parameters, while the second finds them
// through the material.
QString TF_Detalhe_Solicitacao_Compra2_Novo::SqlContasPermitidas(bool umaConta)
{
    // accounts of the company or of the company it is a branch of, leaf accounts only
    const QString daEmpresa = QStringLiteral(
        "(CC.CODIGO_EMPRESA = :empresa OR CC.CODIGO_EMPRESA IN\n"
        "   (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))\n"
        " AND korva_fis_pkg_conta_contabil.possui_filhos(CC.CODIGO_CONTA_CONTABIL) = 0");
    // The first half yields rows only when the group has no account list and no account of its own
    // with PERMITE_TODAS_CONTAS_CONSUMO = 0. The second takes the listed accounts, that single
    // account, or every active one when the flag is 1. For a group with flag 0, account 50 and no
    // list, the first half is empty and the second gives 50 with ORDEM 0, provided 50 passes the
    // company condition. That condition replaces both %1 marks, so a change to it affects both
    // halves.
    QString sql = QStringLiteral(
        "SELECT * FROM (\n"
        "SELECT /*PRG #1597*/ '0' MENSAGEM, E.DESCRICAO \"DESCRIÇÃO\", E.CODIGO_EMPENHO \"CÓDIGO\", 1 ORDEM\n"
        "  FROM KORVA_GER.EMPENHO E JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CONTA = E.CONTA\n"
        " WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND %1\n"
        "   AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.GRUPO_OBJETO_EMPENHO GO\n"
        "                    WHERE GO.CODIGO_FAMILIA = :familia AND GO.CODIGO_GRUPO = :grupo)\n"
        "   AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.GRUPO G WHERE G.CODIGO_FAMILIA = :familia\n"
        "                      AND G.CODIGO_GRUPO = :grupo AND G.CODIGO_EMPENHO IS NOT NULL\n"
        "                      AND G.PERMITE_TODAS_CONTAS_CONSUMO = 0)\n"
        "UNION\n"
        "SELECT '1', E.DESCRICAO, E.CODIGO_EMPENHO,\n"
        "       CASE WHEN E.CODIGO_EMPENHO IN (SELECT GO.CODIGO_EMPENHO FROM KORVA_MAT.GRUPO_OBJETO_EMPENHO GO\n"
        "                                       WHERE GO.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
        "                                         AND GO.CODIGO_GRUPO = M.CODIGO_GRUPO)\n"
        "              OR E.CODIGO_EMPENHO = G.CODIGO_EMPENHO THEN 0 ELSE 1 END\n"
        "  FROM KORVA_MAT.MATERIAL M\n"
        "  JOIN KORVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
        "  JOIN KORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO IN (SELECT GO.CODIGO_EMPENHO\n"
        "                                                   FROM KORVA_MAT.GRUPO_OBJETO_EMPENHO GO\n"
        "                                                  WHERE GO.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
        "                                                    AND GO.CODIGO_GRUPO = M.CODIGO_GRUPO)\n"
        "       OR (G.PERMITE_TODAS_CONTAS_CONSUMO = 0 AND E.CODIGO_EMPENHO = G.CODIGO_EMPENHO)\n"
        "       OR (G.PERMITE_TODAS_CONTAS_CONSUMO = 1 AND E.ATIVO = 1)\n"
        "  JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CONTA = E.CONTA\n"
        " WHERE M.CODIGO_MATERIAL = :codigo_material AND %1\n"
        ") CONTAS\n")
                      .arg(daEmpresa);
    // the last line: one account tested, or every allowed one listed
    sql +=
        umaConta ? QStringLiteral("WHERE \"CÓDIGO\" = :CODIGO_EMPENHO") : QStringLiteral("ORDER BY ORDEM, \"CÓDIGO\"");
    return sql;
}

void TF_Detalhe_Solicitacao_Compra2_Novo::LigaPesquisasF3()
{
    // Pairs each search field with the button that F3 clicks. Fields and buttons must already be
    // created, because their pointers are used at once. A new search field needs its pair here.
    const QList<QPair<TDBEdit *, QToolButton *>> campos {{DBEdit2, SpeedButton6}, {DBEdit1, b_Empresa},
        {DBEdit13, B_Almoxarifado}, {edtOrdemServico, btnOrdemServico}, {DBEdit11, b_usuario}, {DBEdit12, SpeedButton4},
        {DBEdit14, SpeedButton5}};
    for (const auto &c : campos)
        c.first->Editor()->installEventFilter(new TeclaF3(c.first->Editor(), c.second));
}

// Offers materials with a stock record whose group is active and open to the user for purchase
// requests. The newest entry of the block history decides: type B leaves the material out, and a
// material without history counts as D and stays in.
void TF_Detalhe_Solicitacao_Compra2_Novo::SpeedButton6Click()
{
    TDataSet *ds = Lista->Q_Solicitacao_Compra;
    QString sql = QStringLiteral(
        "SELECT DISTINCT /*PRG #1597*/ M.CODIGO_MATERIAL \"Código\", M.NOME \"Descrição\"\n"
        "  FROM KORVA_MAT.ESTOQUE E\n"
        "  JOIN KORVA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"
        "  LEFT JOIN KORVA_MAT.ENDERECO_ALMOXARIFADO EA ON EA.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"
        "   AND EA.ENDERECO_ALMOXARIFADO = E.ENDERECO_ALMOXARIFADO\n"
        "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL\n"
        "  JOIN KORVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
        "  JOIN KORVA_MAT.GRUPO_USUARIO U ON U.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND U.CODIGO_GRUPO = G.CODIGO_GRUPO\n"
        " WHERE G.ATIVO = 1 AND U.USUARIO = TRIM(:usuario) AND U.SOLICITA_COMPRA = 1\n"
        "   AND COALESCE((SELECT H.TIPO FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL H\n"
        "                   WHERE H.CODIGO_MATERIAL = M.CODIGO_MATERIAL ORDER BY H.DATA DESC LIMIT 1), 'D') <> 'B'\n");
    // U.USUARIO is compared as it is stored, without UPPER on the column, so the name is put in
    // capitals here.
    QVariantMap parametros {{QStringLiteral("usuario"), UsuarioAtual().toUpper()}};
    // A request of type 1, "Estoque", leaves out materials marked for direct application. A
    // material with no mark counts as 0 and stays in the list.
    if (ds->FieldByName(QStringLiteral("TIPO"))->AsInteger() == 1)
        sql += QStringLiteral("   AND COALESCE(M.APLICACAO_DIRETA, 0) = 0\n");
    // The warehouse narrows the search only once one is chosen; code 0 searches the stock of all
    // of them. The parameter is added together with its condition, since binding a name the
    // statement lacks would not match.
    const qint64 almoxarifado = Codigo(ds->FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")));
    if (almoxarifado != 0) {
        sql += QStringLiteral("   AND E.CODIGO_ALMOXARIFADO = :almoxarifado\n");
        parametros.insert(QStringLiteral("almoxarifado"), almoxarifado);
    }
    // The order comes last because the optional conditions above still extend the WHERE clause.
    sql += QStringLiteral(" ORDER BY 2");
    DBEdit2->Editor()->setFocus();
    const QVariant v = pesquisa2(this, sql, parametros, 1, 2, 1);
    if (v.isNull())
        return;
    poe(ds, "CODIGO_MATERIAL", v);
    // poe only writes the field. The exit handler is called here so that a material picked from
    // the list goes through the same handling as one typed in.
    DBEdit2Exit();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::b_EmpresaClick()
{
    DBEdit1->Editor()->setFocus();
    // The database function permissao_empresa filters the rows, so the user is offered only
    // companies it answers 1 for.
    const QVariant v = pesquisa2(this,
        QStringLiteral("SELECT /*PRG #1597*/ E.CODIGO_EMPRESA \"Código Empresa\", E.RAZAO_SOCIAL \"Razão Social\"\n"
                       "  FROM KORVA_FIS.EMPRESA E WHERE korva.permissao_empresa(E.CODIGO_EMPRESA) = 1"),
        {}, 1, 2, 1);
    if (v.isNull())
        return;
    poe(Lista->Q_Solicitacao_Compra, "CODIGO_EMPRESA", v);
    DBEdit1Exit();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::B_AlmoxarifadoClick()
{
    TDataSet *ds = Lista->Q_Solicitacao_Compra;
    DBEdit13->Editor()->setFocus();
    // One warehouse has a stock row per material, so DISTINCT keeps it from repeating. Material 0
    // switches the material condition off, the same rule ValidaAlmoxarifado follows. The name
    // comes first in this SELECT, hence result column 2 and coluna 1, the reverse of the material
    // and company searches.
    const QVariant v = pesquisa2(this,
        QStringLiteral("SELECT DISTINCT /*PRG #1597*/ A.NOME \"Nome\", A.CODIGO_ALMOXARIFADO \"Almoxarifado\"\n"
                       "  FROM KORVA_MAT.V_ALMOXARIFADO A\n"
                       "  JOIN KORVA_MAT.ESTOQUE E ON E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO\n"
                       " WHERE A.CODIGO_EMPRESA = :empresa AND E.ATIVO = 1\n"
                       "   AND (:material = 0 OR E.CODIGO_MATERIAL = :material)"),
        {{QStringLiteral("empresa"), Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPRESA")))},
            {QStringLiteral("material"), Codigo(ds->FieldByName(QStringLiteral("CODIGO_MATERIAL")))}},
        2, 1, 1);
    if (v.isNull())
        return;
    poe(ds, "CODIGO_ALMOXARIFADO", v);
    DBEdit13Exit();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::btnOrdemServicoClick()
{
    edtOrdemServico->Editor()->setFocus();
    // Lists only service orders with neither a pre-closing nor a closing date, newest first. The
    // code in column 1 serves as both resultado and coluna.
    const QVariant v = pesquisa2(this,
        QStringLiteral("SELECT /*PRG #1597*/ SEQUENCIAL_ORDEM_SERVICO \"Código\", DATA_ABERTURA \"Data Abertura\",\n"
                       "       DESCRICAO \"Descrição\"\n"
                       "  FROM korva_man.ordem_servico\n"
                       " WHERE DATA_PRE_FECHAMENTO IS NULL AND DATA_FECHAMENTO IS NULL\n"
                       " ORDER BY DATA_ABERTURA DESC"),
        {}, 1, 1, 1);
    if (v.isNull())
        return;
    poe(Lista->Q_Solicitacao_Compra, "SEQUENCIAL_ORDEM_SERVICO", v);
    edtOrdemServicoExit();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::b_usuarioClick()
{
    DBEdit11->Editor()->setFocus();
    // The name is the first column and the code the second, so 2 returns the code that goes into
    // CODIGO_FUNCIONARIO.
    const QVariant v = pesquisa1(this,
        QStringLiteral("SELECT /*PRG #1597*/ NOME \"Nome\", CODIGO_FUNCIONARIO \"Código\" FROM KORVA_RH.FUNCIONARIO\n"
                       " WHERE UPPER(NOME) LIKE :WordSearch ORDER BY NOME"),
        {}, 2);
    if (v.isNull())
        return;
    poe(Lista->Q_Solicitacao_Compra, "CODIGO_FUNCIONARIO", v);
    DBEdit11Exit();
}

// Offers active cost objects tied to the user in either of two ways: through
// OBJETO_CUSTO_FUNCIONARIO or as the cost object on the user's own employee record. Under the
// unified chart the request's account can narrow the list further.
void TF_Detalhe_Solicitacao_Compra2_Novo::SpeedButton4Click()
{
    TDataSet *ds = Lista->Q_Solicitacao_Compra;
    DBEdit12->Editor()->setFocus();
    QString sql = QStringLiteral(
        "SELECT DISTINCT /*PRG #1597*/ O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Objeto de Custo\"\n"
        "  FROM KORVA_GER.OBJETO_CUSTO O\n"
        " WHERE O.ATIVO = 1\n"
        "   AND (O.CODIGO_OBJETO_CUSTO IN (SELECT OCF.CODIGO_OBJETO_CUSTO FROM KORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF\n"
        "          JOIN KORVA_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO\n"
        "         WHERE UPPER(F.USERNAME) = UPPER(:usuario))\n"
        "     OR O.CODIGO_OBJETO_CUSTO IN (SELECT F.CODIGO_OBJETO_CUSTO FROM KORVA_RH.FUNCIONARIO F\n"
        "         WHERE UPPER(F.USERNAME) = UPPER(:usuario)))\n"
        "   AND UPPER(O.DESCRICAO) LIKE :WordSearch\n");
    QVariantMap parametros {{QStringLiteral("usuario"), UsuarioAtual()}};
    if (plano_contas_unificado == 1) {
        // This has to run before Q_ContaContabil is read, as it reloads that query for the row's
        // current account. It also puts the row in edit state and may change the cost object, and
        // that stays even when the search ends without a choice.
        verifica_conta_contabil(Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPENHO"))));
        // The field is a count. With 3 cost objects the list is cut to those 3; with 0 or 1 no
        // restriction is added, because a single one is already taken by verifica_conta_contabil.
        if (Q_ContaContabil->FieldByName(QStringLiteral("possui_objeto_custo"))->AsInteger() > 1) {
            sql += QStringLiteral("   AND O.CODIGO_OBJETO_CUSTO IN (SELECT R.CODIGO_OBJETO_CUSTO\n"
                                  "         FROM korva_fis.conta_contabil_objeto_custo R\n"
                                  "        WHERE R.CODIGO_CONTA_CONTABIL = :conta)\n");
            parametros.insert(
                QStringLiteral("conta"), Codigo(Q_ContaContabil->FieldByName(QStringLiteral("codigo_conta_contabil"))));
        }
    }
    sql += QStringLiteral(" ORDER BY 1");
    const QVariant v = pesquisa1(this, sql, parametros, 2);
    if (v.isNull())
        return;
    poe(ds, "CODIGO_OBJETO_CUSTO_ORCAMENTO", v);
    DBEdit12Exit();
}

// Under the unified chart the accounts depend on the request's company and on the material's
// group. Otherwise every active financial account is offered, whatever the company or material.
void TF_Detalhe_Solicitacao_Compra2_Novo::SpeedButton5Click()
{
    TDataSet *ds = Lista->Q_Solicitacao_Compra;
    DBEdit14->Editor()->setFocus();
    QVariant v;
    if (plano_contas_unificado == 1) {
        // The request row gives the material code, but the permitted-accounts statement also needs
        // the material's family and group, so they are read first.
        auto m = std::make_unique<TQuery>();
        m->SetDatabaseName(QStringLiteral("Data_Base"));
        m->SQL.SetText(QStringLiteral("select codigo_familia, codigo_grupo from korva_mat.material\n"
                                      " where codigo_material = :material"));
        const qint64 material = Codigo(ds->FieldByName(QStringLiteral("CODIGO_MATERIAL")));
        LigaCodigo(m->ParamByName(QStringLiteral("material")), material);
        m->Open();
        const QString lista = SqlContasPermitidas(false);
        // The union is wrapped in an outer SELECT so that the :WordSearch condition applies to
        // both halves at once. The quoted names must match the aliases in SqlContasPermitidas
        // exactly, accents included. The outer ORDER BY settles the order shown, which is by
        // description.
        v = pesquisa1(this,
            QStringLiteral("SELECT \"DESCRIÇÃO\" \"Descrição\", \"CÓDIGO\" \"Código\" FROM (\n%1\n) PERMITIDAS\n"
                           " WHERE UPPER(TRIM(\"DESCRIÇÃO\")) LIKE :WordSearch ORDER BY 1")
                .arg(lista),
            {{QStringLiteral("empresa"), Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPRESA")))},
                {QStringLiteral("familia"), Codigo(m->FieldByName(QStringLiteral("codigo_familia")))},
                {QStringLiteral("grupo"), Codigo(m->FieldByName(QStringLiteral("codigo_grupo")))},
                {QStringLiteral("codigo_material"), material}},
            2);
    } else {
        v = pesquisa1(this,
            QStringLiteral("SELECT /*PRG #1597*/ DESCRICAO \"Descrição\", CODIGO_EMPENHO \"Código\"\n"
                           "  FROM KORVA_GER.EMPENHO WHERE ATIVO = 1 AND TIPO_EMPENHO_FINANCEIRO = 1\n"
                           "   AND UPPER(TRIM(DESCRICAO)) LIKE :WordSearch ORDER BY DESCRICAO"),
            {}, 2);
    }
    if (v.isNull())
        return;
    poe(ds, "CODIGO_EMPENHO", v);
    DBEdit14Exit();
}

// The order of steps matters: the table is opened before its permissions are read, and the values
// are set only after Insert has started the new row. The return value is that of ShowAndSettle.
int TF_Detalhe_Solicitacao_Compra2_Novo::CriaSolicitacao(
    TDataSet *MTable, qint64 requisitante, qint64 objetoCusto, const DecimalExato &quantidade, qint64 material)
{
    MainTable = MTable;
    if (!MTable->Active())
        MTable->Open();
    ReadPermissions(MTable);
    Unlock();
    // Set before Insert, so whatever Insert triggers already finds "N" in the list's situacao.
    Lista->situacao = QStringLiteral("N");
    MTable->Insert();
    auto poeCodigo = [MTable](const char *campo, qint64 valor) {
        MTable->FieldByName(QString::fromLatin1(campo))->SetAsDecimal(DecimalExato::DeInteiro(valor));
    };
    poeCodigo("codigo_material", material);
    MTable->FieldByName(QStringLiteral("quantidade"))->SetAsDecimal(quantidade);
    poeCodigo("codigo_objeto_custo_orcamento", objetoCusto);
    // The requester is stored as an employee code, in the same field that b_usuarioClick fills.
    poeCodigo("codigo_funcionario", requisitante);
    return ShowAndSettle();
}

} // namespace korva
