/*
 * Lists the open purchase requests of one material in a read-only grid and keeps their total in a
 * footer label. atualiza_Grid drives it: it closes the query, binds the six parameters and opens
 * the query again. The AfterOpen and AfterClose handlers then label the fields and recompute the
 * footer, so callers need not refresh the total themselves. One column table ties the field names
 * of the SQL to the grid, the titles and the header clicks, so a change to the select list must be
 * matched there.
 */
#include "requests/pending/U_SolicitacoesPendentes.h"

#include "data/DbFormat.h"
#include "data/TDataSetModel.h"
#include "data/TField.h"
#include "data/TParams.h"
#include "framework/ExceptionHandler.h"
#include "framework/controls/BindView.h"
#include "requests/RequestsQuery.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

TF_SolicitacoesPendentes *F_SolicitacoesPendentes = nullptr;

namespace {

// Conditions both alternatives share: the material, the company and warehouse (0: any),
// approved or awaiting approval, not yet an order item, of a company the user may see.
const char *kCondicoes = "   AND S.CODIGO_MATERIAL = :p_codigo_material\n"
                         "   AND (:p_codigo_empresa = 0 OR S.CODIGO_EMPRESA = :p_codigo_empresa)\n"
                         "   AND (:p_codigo_almoxarifado = 0 OR S.CODIGO_ALMOXARIFADO = :p_codigo_almoxarifado)\n"
                         "   AND S.APROVADO IN ('S', 'P')\n"
                         "   AND S.ID_ITEM_COMPRA IS NULL\n"
                         "   AND korva.permissao_empresa(S.CODIGO_EMPRESA) = 1\n";

// Two alternatives joined by UNION ALL; the write-off setting lets only one return rows: 1 the
// first, 0 or null the second. In the first, a request of 10 dated day 5 and written off on day 20
// gives 10 - 0 = 10 for base day 10, and 10 - 10 = 0 for base day 25. A null DATA_BAIXA fails its
// comparison, so nothing is subtracted. The row stays listed even at 0, since no condition tests
// the result.
QString sqlSolicitacoesPendentes()
{
    // kCondicoes goes into both halves, so its parameters occur twice in the text though
    // atualiza_Grid sets each name once. In the second half a request with no process number
    // matches no order and therefore stays listed.
    return QStringLiteral("SELECT /*PRG# 1680*/ codigo_empresa, numero_solicitacao, ano_solicitacao, data, quantidade\n"
                          "  FROM (SELECT S.CODIGO_EMPRESA, S.NUMERO_SOLICITACAO, S.ANO_SOLICITACAO, S.DATA,\n"
                          "               SUM(CASE WHEN date_trunc('day', S.DATA) <= :p_data_base\n"
                          "                        THEN S.QUANTIDADE ELSE 0 END)\n"
                          "             - SUM(CASE WHEN date_trunc('day', S.DATA_BAIXA) <= :p_data_base\n"
                          "                        THEN S.QUANTIDADE ELSE 0 END) QUANTIDADE\n"
                          "          FROM KORVA_MAT.SOLICITACAO_COMPRA S\n"
                          "         WHERE (SELECT C.UTILIZA_BAIXA_SOLICIT_COMPRA FROM KORVA.CONFIG_KORVA C) = 1\n"
                          "           AND EXISTS (SELECT 1 FROM KORVA_MAT.ESTOQUE E\n"
                          "                        WHERE E.CODIGO_MATERIAL = S.CODIGO_MATERIAL)\n")
        + QString::fromLatin1(kCondicoes)
        + QStringLiteral(
            "         GROUP BY S.CODIGO_EMPRESA, S.NUMERO_SOLICITACAO, S.ANO_SOLICITACAO, S.DATA\n"
            "        UNION ALL\n"
            "        SELECT S.CODIGO_EMPRESA, S.NUMERO_SOLICITACAO, S.ANO_SOLICITACAO, S.DATA,\n"
            "               S.QUANTIDADE\n"
            "          FROM KORVA_MAT.SOLICITACAO_COMPRA S\n"
            "         WHERE COALESCE((SELECT C.UTILIZA_BAIXA_SOLICIT_COMPRA FROM KORVA.CONFIG_KORVA C), 0) "
            "= 0\n"
            "           AND date_trunc('day', S.DATA) <= :p_data_base\n"
            "           AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.ORDEM_COMPRA O\n"
            "                            WHERE O.ANO_PROCESSO = S.ANO_PROCESSO\n"
            "                              AND O.NUMERO_PROCESSO = S.NUMERO_PROCESSO)\n"
            "           AND NOT (S.ANO_SOLICITACAO = :p_ano_solicitacao\n"
            "                    AND S.NUMERO_SOLICITACAO = :p_numero_solicitacao)\n")
        + QString::fromLatin1(kCondicoes)
        + QStringLiteral("       ) PENDENTES\n"
                         "/* Clausula WHERE */\n"
                         "/* Clausula ORDER BY */\n"
                         "ORDER BY codigo_empresa, data, numero_solicitacao, ano_solicitacao");
}

// campo is the dataset field name; titulo is the untranslated title, passed through tr() wherever
// it is shown.
struct Coluna
{
    const char *campo;
    const char *titulo;
};

// The order here is the order of the grid columns, and the header click handler indexes this array
// with the clicked section. The translation context must stay the class name, because tr() in the
// form looks the titles up under it.
const Coluna kColunas[] = {
    {"codigo_empresa", QT_TRANSLATE_NOOP("korva::TF_SolicitacoesPendentes", "Empresa")},
    {"data", QT_TRANSLATE_NOOP("korva::TF_SolicitacoesPendentes", "Data")},
    {"ano_solicitacao", QT_TRANSLATE_NOOP("korva::TF_SolicitacoesPendentes", "Ano")},
    {"numero_solicitacao", QT_TRANSLATE_NOOP("korva::TF_SolicitacoesPendentes", "Número")},
    {"quantidade", QT_TRANSLATE_NOOP("korva::TF_SolicitacoesPendentes", "Quantidade")},
};

const QString kFormatoQuantidade = QStringLiteral("###,##0.00");
const QString kFormatoTotal = QStringLiteral(" ,0.00;- ,0.00");

} // namespace

TF_SolicitacoesPendentes::TF_SolicitacoesPendentes(QWidget *parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_SolicitacoesPendentes"));
    SetBotaoVisivel(B_Localizar, false);
    SetBotaoVisivel(B_Detalhes, false);
    SetBotaoVisivel(B_Imprime, false);

    Q_SolicitacoesPendentes =
        requests::NovaConsulta(this, QStringLiteral("Q_SolicitacoesPendentes"), sqlSolicitacoesPendentes());
    // Format and titles are set again on every opening, before the footer is computed from the new
    // rows.
    Q_SolicitacoesPendentes->AfterOpen = [this](TDataSet *ds) {
        if (TField *q = ds->FindField(QStringLiteral("quantidade")))
            q->SetDisplayFormat(kFormatoQuantidade);
        for (const Coluna &c : kColunas)
            if (TField *f = ds->FindField(QString::fromLatin1(c.campo)))
                f->SetDisplayLabel(tr(c.titulo));
        atualizaRodape();
    };
    // With the query closed, Total() returns its initial value, so the footer does not keep the
    // sum of the previous material.
    Q_SolicitacoesPendentes->AfterClose = [this](TDataSet *) {
        atualizaRodape();
    };
    DS_SolicitacoesPendentes =
        requests::NovaFonte(this, QStringLiteral("DS_SolicitacoesPendentes"), Q_SolicitacoesPendentes);

    auto *root = new QVBoxLayout(ClientArea());
    cxGrid1DBTableView1 = new QTableView(ClientArea());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    ModelSolicitacoes = new TDataSetModel(DS_SolicitacoesPendentes, this);
    QStringList campos;
    for (const Coluna &c : kColunas)
        campos << QString::fromLatin1(c.campo);
    ModelSolicitacoes->SetColumns(campos);
    ModelSolicitacoes->ReadOnly = true;
    cxGrid1DBTableView1->setModel(ModelSolicitacoes);
    BindView(ModelSolicitacoes, cxGrid1DBTableView1);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->verticalHeader()->setDefaultSectionSize(20);
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    root->addWidget(cxGrid1DBTableView1);
    L_Total = new QLabel(ClientArea());
    L_Total->setObjectName(QStringLiteral("L_Total"));
    L_Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    root->addWidget(L_Total);
    // The section number is the model's column index, which equals the index in kColunas because
    // SetColumns received the fields in that order.
    ConnectHandler(cxGrid1DBTableView1->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int c) { CliqueTitulo(Q_SolicitacoesPendentes, QString::fromLatin1(kColunas[c].campo)); });

    resize(480, 360);
    F_SolicitacoesPendentes = this;
    retranslateUi();
}

TF_SolicitacoesPendentes::~TF_SolicitacoesPendentes()
{
    // A newer instance may have taken over the global pointer; only the form it still points at
    // may clear it.
    if (F_SolicitacoesPendentes == this)
        F_SolicitacoesPendentes = nullptr;
}

void TF_SolicitacoesPendentes::retranslateUi()
{
    TF_Consult_Form5::retranslateUi();
    setWindowTitle(tr("Solicitações Pendentes"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    // Titles of an open query are replaced at once. A closed one needs nothing here, since
    // AfterOpen translates them at the next opening.
    if (Q_SolicitacoesPendentes && Q_SolicitacoesPendentes->Active())
        for (const Coluna &c : kColunas)
            if (TField *f = Q_SolicitacoesPendentes->FindField(QString::fromLatin1(c.campo)))
                f->SetDisplayLabel(tr(c.titulo));
}

// The request number and year are used only by the alternative without write-offs, to leave out
// the request being edited. The other four parameters apply to both alternatives.
void TF_SolicitacoesPendentes::atualiza_Grid(qint64 numeroSolicitacao, qint64 anoSolicitacao, const QDateTime &dataBase,
    qint64 codigoAlmoxarifado, qint64 codigoEmpresa, qint64 codigoMaterial)
{
    TQuery *q = Q_SolicitacoesPendentes;
    q->Close();
    LigaCodigo(q->ParamByName(QStringLiteral("p_codigo_material")), codigoMaterial);
    LigaCodigo(q->ParamByName(QStringLiteral("p_codigo_empresa")), codigoEmpresa);
    LigaCodigo(q->ParamByName(QStringLiteral("p_codigo_almoxarifado")), codigoAlmoxarifado);
    // The time is cut off so that whole days are compared, as the SQL truncates its dates too: a
    // base of day 10 at 14:30 becomes day 10 at 00:00, and a request made that day at 16:00 still
    // counts.
    q->ParamByName(QStringLiteral("p_data_base"))->SetAsDateTime(QDateTime(dataBase.date(), QTime(0, 0)));
    LigaCodigo(q->ParamByName(QStringLiteral("p_ano_solicitacao")), anoSolicitacao);
    LigaCodigo(q->ParamByName(QStringLiteral("p_numero_solicitacao")), numeroSolicitacao);
    q->Open();
}

// Adds the values from their text as exact decimals, so 10.50 and 2.25 give 12.75 without passing
// through binary floating point here. Null quantities are skipped, and a closed query yields the
// initial value.
DecimalExato TF_SolicitacoesPendentes::Total() const
{
    DecimalExato total;
    TQuery *q = Q_SolicitacoesPendentes;
    if (!q->Active())
        return total;
    TField *f = q->FieldByName(QStringLiteral("quantidade"));
    for (int r = 0; r < q->RecordCount(); ++r) {
        const QVariant v = q->RowValue(r, f->Index());
        if (!v.isNull())
            total = total + DecimalExato::DeTexto(v.toString());
    }
    return total;
}

void TF_SolicitacoesPendentes::atualizaRodape()
{
    // The query handlers are installed before the constructor creates the label, hence the test.
    if (L_Total)
        L_Total->setText(FormatDecimal(kFormatoTotal, Total()));
}

} // namespace korva
