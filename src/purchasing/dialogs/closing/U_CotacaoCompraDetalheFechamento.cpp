/*
 * Shows the purchase orders created by closing a quotation, one tab per order, and lets the user
 * send them for approval or undo the closing. Selecting a tab goes through atualizaDados, which
 * binds the order's key to three queries and opens them: header with totals, approved items and
 * installments. Installments are edited through F_Condicao on the same dataset, whose BeforePost
 * checks the due date and whose AfterPost writes the row. Both final actions work on the whole
 * process, taken from the workspace's current row, and store the new status in that row.
 */
#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamento.h"

#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamentoCondicao.h"
#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamentoDadosBancarios.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/processes/ProcessListSql.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"
#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/controls/BindView.h"
#include "framework/controls/DBControls.h"
#include "module/GlobalRoutines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace korva {

using purchasing::Codigo;
using purchasing::LigaCodigo;

namespace {

// The query gets dono as its parent and is released with it. No parameter is bound here;
// atualizaDados and the button handlers do that before each opening.
TQuery *NovaConsulta(QObject *dono, const QString &nome, const QString &sql)
{
    auto *q = new TQuery(dono);
    q->SetName(nome);
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    return q;
}

// The order header: names, terms, and the totals to the cent. Only approved items count,
// as in the order's total on the server (korva_mat_pkg_cotacao_compra.total_ordem_compra)
// and in the item list below.
QString SqlOrdemCompra()
{
    // The inner select builds the parts, the outer one adds them. Example: subtotal 1000.00, IPI
    // 50.00, ICMS 0, ST 20.00, freight 30.00, discount 10.00 and no surcharge give total_ordem
    // 1090.00. The test on aprovado belongs in the join: moved to the WHERE, it would drop an
    // order that has no approved item, which now comes back with subtotal 0. IPI, freight,
    // discount and surcharge come from the order row, subtotal, ICMS and ST from its items.
    // Sending for approval compares total_ordem with the installments.
    return QStringLiteral(
        "select x.*,\n"
        "       round(x.subtotal + x.valor_ipi + x.total_icms + x.total_st + x.valor_frete - x.valor_desconto\n"
        "             + x.valor_acrescimo, 2) total_ordem\n"
        "  from (select oc.ano_ordem_compra || '/' || oc.numero_ordem_compra oc,\n"
        "               oc.ano_processo || ' / ' || oc.numero_processo processo,\n"
        "               f.codigo_fornecedor || ' - ' || f.razao_social fornecedor,\n"
        "               i.descricao,\n"
        "               case oc.tipo_frete when 'C' then 'CIF' when 'F' then 'FOB' else 'A Retirar' end tipo_frete,\n"
        "               oc.data_emissao,\n"
        "               oc.prazo_entrega || ' Dia(s)' previsao,\n"
        "               oc.previsao_entrega data_entrega,\n"
        "               case coalesce(pm.metodo_calc_prazo_entrega_oc, 'E')\n"
        "                 when 'E' then to_char(oc.previsao_entrega, 'DD/MM/YYYY')\n"
        "                 when 'A' then oc.prazo_entrega || ' dias a contar da Data Aprovação da O.C.'\n"
        "                 when 'V' then oc.prazo_entrega || ' dias a contar da Data Envio da O.C.'\n"
        "                 else oc.prazo_entrega || 'dias' end descricao_previsao_entrega,\n"
        "               oc.observacao,\n"
        "               coalesce(sum(round(ic.valor_total, 2)), 0) subtotal,\n"
        "               oc.frete valor_frete,\n"
        "               coalesce(sum(round(ic.valor_total, 2)\n"
        "                            + round(ic.quantidade * ic.valor_unitario * ic.percentual_ipi / 100, 2)\n"
        "                            + round(coalesce(ic.valor_icms_st, 0), 2)), 0) total_item_imposto,\n"
        "               oc.desconto, oc.acrescimos,\n"
        "               oc.ipi valor_ipi,\n"
        "               oc.valor_descontos valor_desconto,\n"
        "               oc.valor_acrescimos valor_acrescimo,\n"
        "               (select substr(max(cp.descricao), 1, 100)\n"
        "                  from korva_mat.cotacao_compra c\n"
        "                  join korva_mat.cotacao_compra_fornecedor cf on cf.id_cotacao_compra = c.id_cotacao_compra\n"
        "                  join korva_mat.condicao_pagamento_compra cp\n"
        "                    on cp.id_condicao_pagamento_compra = cf.id_condicao_pagamento_compra\n"
        "                 where c.ano_processo = oc.ano_processo\n"
        "                   and c.numero_processo = oc.numero_processo\n"
        "                   and cf.codigo_fornecedor = oc.codigo_fornecedor) condicao_pagamento,\n"
        "               oc.ano_ordem_compra, oc.numero_ordem_compra,\n"
        "               coalesce(sum(round(ic.quantidade * ic.valor_unitario * ic.percentual_icms / 100, 2)), 0)"
        " total_icms,\n"
        "               coalesce(sum(coalesce(ic.valor_icms_st, 0)), 0) total_st,\n"
        "               oc.codigo_fornecedor, oc.codigo_empresa\n"
        "          from korva_mat.ordem_compra oc\n"
        "          join korva_mat.fornecedor f on f.codigo_fornecedor = oc.codigo_fornecedor\n"
        "          join korva_fin.indice i on i.codigo_indice = oc.codigo_indice\n"
        "          left join korva_mat.item_compra ic\n"
        "            on ic.ano_ordem_compra = oc.ano_ordem_compra\n"
        "           and ic.numero_ordem_compra = oc.numero_ordem_compra\n"
        "           and ic.aprovado = 1\n"
        "          left join korva_mat.parametro_materiais pm on pm.codigo_empresa = oc.codigo_empresa\n"
        "         where oc.ano_ordem_compra = :ano_ordem_compra\n"
        "           and oc.numero_ordem_compra = :numero_ordem_compra\n"
        "         group by oc.ano_ordem_compra, oc.numero_ordem_compra, f.codigo_fornecedor, f.razao_social,\n"
        "                  i.descricao, pm.metodo_calc_prazo_entrega_oc) x");
}

// The order's approved items. The delivery place is joined for display only: an order
// without one still lists its items.
QString SqlMateriais()
{
    // Example for valor: 10 units at 20.00 with valor_total 200.00, IPI 5%, ICMS 12% and ST 3.00
    // give 200.00 + 10.00 + 24.00 + 3.00 = 237.00. The name comes from nome_material for this
    // supplier and falls back to the material's own name when that is null. The year parameter is
    // called :ano here and in the installments, but :ano_ordem_compra in the header.
    return QStringLiteral(
        "select I.codigo_material,\n"
        "       I.percentual_icms,\n"
        "       I.percentual_ipi,\n"
        "       (I.valor_total + round(((I.quantidade * I.valor_unitario) * I.percentual_ipi / 100), 2)\n"
        "        + round(((I.quantidade * I.valor_unitario) * I.percentual_icms / 100), 2) + I.valor_icms_st) valor,\n"
        "       I.marca,\n"
        "       substr(coalesce(korva_mat.nome_material(I.codigo_material, OC.codigo_fornecedor), M.nome), 1, 100)"
        " material,\n"
        "       I.codigo_unidade_medida unidade_medida,\n"
        "       I.quantidade,\n"
        "       I.valor_unitario,\n"
        "       I.valor_icms_st\n"
        "  from korva_mat.item_compra I\n"
        "  join korva_mat.ordem_compra OC\n"
        "    on OC.ano_ordem_compra = I.ano_ordem_compra and OC.numero_ordem_compra = I.numero_ordem_compra\n"
        "  join korva_mat.fornecedor F on F.codigo_fornecedor = OC.codigo_fornecedor\n"
        "  join korva_mat.material M on M.codigo_material = I.codigo_material\n"
        "  join korva_fis.empresa E on E.codigo_empresa = OC.codigo_empresa\n"
        "  left join korva_mat.local_entrega L on L.sequencial_local_entrega = OC.sequencial_local_entrega\n"
        "  left join korva_fin.cidade CI on CI.codigo_cidade = L.codigo_cidade\n"
        "  join korva_fin.indice N on N.codigo_indice = OC.codigo_indice\n"
        "  join korva_mat.cotacao_compra C\n"
        "    on C.ano_processo = OC.ano_processo and C.numero_processo = OC.numero_processo\n"
        " where I.numero_ordem_compra = :numero_ordem_compra\n"
        "   and I.ano_ordem_compra = :ano\n"
        "   and I.aprovado = 1\n"
        " order by I.codigo_material");
}

// The installments of the order's process and supplier; DIAS is the payment form's term
// and MEDIA the average term of the order's installments.
QString SqlCondicaoPagamento()
{
    // The window functions work over the rows returned, so MEDIA repeats the same figure on each
    // row: terms of 30, 60 and 90 days give 60. An installment without a payment form counts as 0
    // days and pulls the average down, so 0 and 30 give 15. BeforePost reads DIAS and MEDIA from
    // the row being edited, so both columns have to stay in the select.
    return QStringLiteral(
        "select P.ano_processo, P.numero_processo, P.codigo_fornecedor, P.codigo_forma_pagamento,\n"
        "       P.ano_ordem_compra, P.numero_ordem_compra, P.data_vencimento, P.valor_parcela,\n"
        "       (select max(CP.descricao)\n"
        "          from korva_mat.cotacao_compra C\n"
        "          join korva_mat.cotacao_compra_fornecedor CF on CF.id_cotacao_compra = C.id_cotacao_compra\n"
        "          join korva_mat.condicao_pagamento_compra CP\n"
        "            on CP.id_condicao_pagamento_compra = CF.id_condicao_pagamento_compra\n"
        "         where C.ano_processo = P.ano_processo\n"
        "           and C.numero_processo = P.numero_processo) descricao_pagamento,\n"
        "       coalesce(F.dias, 0) dias,\n"
        "       (sum(coalesce(F.dias, 0)) over () / count(1) over ()) media\n"
        "  from korva_mat.pagamento_compra P\n"
        "  join korva_mat.ordem_compra OC\n"
        "    on OC.ano_processo = P.ano_processo\n"
        "   and OC.numero_processo = P.numero_processo\n"
        "   and OC.codigo_fornecedor = P.codigo_fornecedor\n"
        "  left join korva_mat.forma_pagamento F on F.codigo_forma_pagamento = P.codigo_forma_pagamento\n"
        " where OC.ano_ordem_compra = :ano\n"
        "   and OC.numero_ordem_compra = :numero_ordem_compra\n"
        " order by P.data_vencimento");
}

// Changes how the numbers are shown, not their values. Names that the dataset lacks are skipped,
// so a list may include a column that a statement does not return.
void FormataValores(TDataSet *ds, const QStringList &campos, const QString &formato)
{
    for (const QString &c : campos)
        if (TField *f = ds->FindField(c))
            f->SetDisplayFormat(formato);
}

} // namespace

// The workspace is the parent and also the source of the process row and the purchasing
// parameters; this dialog reads both through m_workspace.
TF_CotacaoCompraDetalheFechamento::TF_CotacaoCompraDetalheFechamento(TF_CotacaoCompraDetalhe *workspace)
    : TF_Single_Form5(workspace), m_workspace(workspace)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheFechamento"));
    resize(900, 640);

    // The two action buttons are created without text, which retranslateUi supplies, so their
    // captions can change with the language.
    btnDesfazerFechamento = AddToolButton(
        QStringLiteral("btnDesfazerFechamento"), QString(), QString(), QStyle::SP_BrowserReload, true, B_Sair);
    btnEnviarParaAprovacao = AddToolButton(
        QStringLiteral("btnEnviarParaAprovacao"), QString(), QString(), QStyle::SP_DialogApplyButton, true, B_Sair);
    // The handlers raise errors through exceptions, hence the framework's ConnectHandler for the
    // buttons and RunGuarded for the tab signal further down.
    ConnectHandler(btnDesfazerFechamento, &QToolButton::clicked, this,
        &TF_CotacaoCompraDetalheFechamento::btnDesfazerFechamentoClick);
    ConnectHandler(btnEnviarParaAprovacao, &QToolButton::clicked, this,
        &TF_CotacaoCompraDetalheFechamento::btnEnviarParaAprovacaoClick);

    // Datasets.
    Q_OrdemCompra = NovaConsulta(this, QStringLiteral("Q_OrdemCompra"), SqlOrdemCompra());
    Q_OrdemCompra->AfterOpen = [this](TDataSet *ds) {
        Q_OrdemCompraAfterOpen(ds);
    };
    Q_Materiais = NovaConsulta(this, QStringLiteral("Q_Materiais"), SqlMateriais());
    Q_Materiais->SetReadOnly(true);
    Q_Materiais->AfterOpen = [this](TDataSet *ds) {
        Q_MateriaisAfterOpen(ds);
    };
    Q_CondicaoPagamento = NovaConsulta(this, QStringLiteral("Q_CondicaoPagamento"), SqlCondicaoPagamento());
    // Edits stay in the cache until AfterPost applies them, and CancelUpdates can still discard
    // them when another order is loaded.
    Q_CondicaoPagamento->SetCachedUpdates(true);
    updCondicaoPagamento = new TUpdateSQL(this);
    updCondicaoPagamento->setObjectName(QStringLiteral("updCondicaoPagamento"));
    // Only the due date and the amount are written. The OLD_ parameters carry the key as it was
    // read, so the row is located by its stored values and not by edited ones.
    updCondicaoPagamento->ModifySQL.SetText(
        QStringLiteral("update korva_mat.pagamento_compra\n"
                       "   set DATA_VENCIMENTO = :DATA_VENCIMENTO,\n"
                       "       VALOR_PARCELA = :VALOR_PARCELA\n"
                       " where ANO_PROCESSO = :OLD_ANO_PROCESSO\n"
                       "   and NUMERO_PROCESSO = :OLD_NUMERO_PROCESSO\n"
                       "   and CODIGO_FORMA_PAGAMENTO = :OLD_CODIGO_FORMA_PAGAMENTO\n"
                       "   and CODIGO_FORNECEDOR = :OLD_CODIGO_FORNECEDOR"));
    Q_CondicaoPagamento->SetUpdateObject(updCondicaoPagamento);
    Q_CondicaoPagamento->AfterOpen = [this](TDataSet *ds) {
        Q_CondicaoPagamentoAfterOpen(ds);
    };
    // BeforePost runs before the row is accepted and can refuse it or shift its date; AfterPost
    // then sends it to the server. Checks on an installment belong in the first, since by the
    // second the row is already posted.
    Q_CondicaoPagamento->BeforePost = [this](TDataSet *ds) {
        Q_CondicaoPagamentoBeforePost(ds);
    };
    Q_CondicaoPagamento->AfterPost = [this](TDataSet *ds) {
        Q_CondicaoPagamentoAfterPost(ds);
    };
    // Sums the installments on the server, by process and supplier, the same key that the
    // installment list joins on. Without installments the SUM is null, still in one row.
    Q_ValidaTotalOC = NovaConsulta(this, QStringLiteral("Q_ValidaTotalOC"),
        QStringLiteral(" select round(SUM(pc.VALOR_PARCELA),2) VALOR_PARCELA\n"
                       "   from korva_mat.pagamento_compra pc\n"
                       "  where pc.NUMERO_PROCESSO = :NUMERO_PROCESSO\n"
                       "    and pc.ANO_PROCESSO = :ANO_PROCESSO\n"
                       "    and pc.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR"));
    // Returns one row per order of the process whose supplier the server function reports with a
    // result of 1. An empty result means that no supplier holds back the approval.
    Qr_ExistePendenciaFormaPagamento = NovaConsulta(this, QStringLiteral("Qr_ExistePendenciaFormaPagamento"),
        QStringLiteral("select oc.codigo_fornecedor, oc.numero_ordem_compra, oc.ano_processo, oc.numero_processo,\n"
                       "       oc.ano_ordem_compra || '/' || oc.numero_ordem_compra ordem_compra,\n"
                       "       oc.ano_ordem_compra\n"
                       "  from korva_mat.ordem_compra oc\n"
                       " where oc.ano_processo = :ano_processo\n"
                       "   and oc.numero_processo = :numero_processo\n"
                       "   and korva_mat_pkg_fornecedor.verifica_pendencia_forma_pagto(oc.codigo_fornecedor) = 1\n"
                       " order by oc.numero_ordem_compra"));

    DS_OrdemCompra = new TDataSource(this);
    DS_OrdemCompra->SetName(QStringLiteral("DS_OrdemCompra"));
    DS_OrdemCompra->SetDataSet(Q_OrdemCompra);
    DS_Materiais = new TDataSource(this);
    DS_Materiais->SetName(QStringLiteral("DS_Materiais"));
    DS_Materiais->SetDataSet(Q_Materiais);
    DS_CondicaoPagamento = new TDataSource(this);
    DS_CondicaoPagamento->SetName(QStringLiteral("DS_CondicaoPagamento"));
    DS_CondicaoPagamento->SetDataSet(Q_CondicaoPagamento);

    // Layout.
    auto *raiz = new QVBoxLayout(ClientArea());
    raiz->setContentsMargins(6, 6, 6, 6);
    tabOC = new QTabBar(ClientArea());
    tabOC->setObjectName(QStringLiteral("tabOC"));
    tabOC->setDrawBase(false);
    tabOC->setExpanding(false);
    raiz->addWidget(tabOC);
    // Covers tab changes made by the user. Code in this class that selects a tab blocks the signal
    // and calls atualizaDados itself, so an order is not loaded twice.
    connect(tabOC, &QTabBar::currentChanged, this, [this](int i) { RunGuarded([&] { tabOCChange(i); }); });

    // Creates a value bound to the order header and files it in m_valores under the column name,
    // where Valor() finds it. The names passed in are upper case, which that lookup depends on.
    auto valor = [this](const QString &campo, QWidget *pai) {
        auto *t = new TDBText(pai);
        t->setObjectName(QStringLiteral("txt") + campo);
        t->SetDataSource(DS_OrdemCompra);
        t->SetDataField(campo);
        m_valores.insert(campo, t);
        return t;
    };
    // Creates a caption without text and files it under its column name; retranslateUi looks it up
    // there, so a name missing from its list leaves the caption blank.
    auto rotulo = [this](const QString &campo, QWidget *pai) {
        auto *l = new QLabel(pai);
        m_rotulos.insert(campo, l);
        return l;
    };

    auto *cabecalho = new QGridLayout;
    const QStringList camposCabecalho {QStringLiteral("PROCESSO"), QStringLiteral("FORNECEDOR"),
        QStringLiteral("DESCRICAO"), QStringLiteral("TIPO_FRETE"), QStringLiteral("PREVISAO"),
        QStringLiteral("DATA_EMISSAO"), QStringLiteral("DESCRICAO_PREVISAO_ENTREGA"), QStringLiteral("OC")};
    // Places two fields per row, each as a caption and a value. Example: i = 5 (DATA_EMISSAO)
    // gives row 2 and column 2, so the caption goes to column 2 and the value to column 3.
    for (int i = 0; i < camposCabecalho.size(); ++i) {
        const int linha = i / 2;
        const int coluna = (i % 2) * 2;
        cabecalho->addWidget(rotulo(camposCabecalho[i], ClientArea()), linha, coluna);
        cabecalho->addWidget(valor(camposCabecalho[i], ClientArea()), linha, coluna + 1);
    }
    raiz->addLayout(cabecalho);

    auto *meio = new QHBoxLayout;
    auto *condicao = new QVBoxLayout;
    m_grupoCondicao = new QLabel(ClientArea());
    condicao->addWidget(m_grupoCondicao);
    txtCondicaoPagamento = valor(QStringLiteral("CONDICAO_PAGAMENTO"), ClientArea());
    condicao->addWidget(txtCondicaoPagamento);
    grdParcelas = new QTableView(ClientArea());
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    MarkAsGridPack(grdParcelas);
    m_modeloParcelas = new TDataSetModel(DS_CondicaoPagamento, this);
    m_modeloParcelas->SetColumns({QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("VALOR_PARCELA")});
    // The grid only displays; dates and amounts are changed in F_Condicao, opened by
    // B_AlteraServico, which works on the same dataset.
    m_modeloParcelas->ReadOnly = true;
    grdParcelas->setModel(m_modeloParcelas);
    BindView(m_modeloParcelas, grdParcelas);
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdParcelas->horizontalHeader()->setStretchLastSection(true);
    condicao->addWidget(grdParcelas);
    auto *rodape = new QHBoxLayout;
    lblTotalParcelas = new QLabel(ClientArea());
    lblTotalParcelas->setObjectName(QStringLiteral("lblTotalParcelas"));
    lblTotalParcelas->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    B_AlteraServico = new QPushButton(ClientArea());
    B_AlteraServico->setObjectName(QStringLiteral("B_AlteraServico"));
    B_AlteraServico->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ConnectHandler(
        B_AlteraServico, &QPushButton::clicked, this, &TF_CotacaoCompraDetalheFechamento::B_AlteraServicoClick);
    rodape->addWidget(B_AlteraServico);
    rodape->addWidget(lblTotalParcelas, 1);
    condicao->addLayout(rodape);
    meio->addLayout(condicao, 1);

    auto *observacao = new QVBoxLayout;
    m_grupoObservacao = new QLabel(ClientArea());
    observacao->addWidget(m_grupoObservacao);
    // Bound to the order header like the values above, so the note changes with the tab, and set
    // read-only because this dialog does not write the order row.
    memoObservacao = new TDBMemo(ClientArea());
    memoObservacao->setObjectName(QStringLiteral("memoObservacao"));
    memoObservacao->SetDataSource(DS_OrdemCompra);
    memoObservacao->SetDataField(QStringLiteral("OBSERVACAO"));
    memoObservacao->SetReadOnly(true);
    observacao->addWidget(memoObservacao);
    meio->addLayout(observacao, 1);
    raiz->addLayout(meio);

    m_grupoItens = new QLabel(ClientArea());
    raiz->addWidget(m_grupoItens);
    grdItens = new QTableView(ClientArea());
    grdItens->setObjectName(QStringLiteral("grdItens"));
    MarkAsGridPack(grdItens);
    m_modeloItens = new TDataSetModel(DS_Materiais, this);
    // VALOR is the amount with taxes computed by SqlMateriais, not the stored valor_total. The
    // captions are set by name in Q_MateriaisAfterOpen, so the order here can change without
    // touching them.
    m_modeloItens->SetColumns({QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("MATERIAL"), QStringLiteral("MARCA"),
        QStringLiteral("QUANTIDADE"), QStringLiteral("UNIDADE_MEDIDA"), QStringLiteral("VALOR_UNITARIO"),
        QStringLiteral("PERCENTUAL_ICMS"), QStringLiteral("PERCENTUAL_IPI"), QStringLiteral("VALOR_ICMS_ST"),
        QStringLiteral("VALOR")});
    m_modeloItens->ReadOnly = true;
    grdItens->setModel(m_modeloItens);
    BindView(m_modeloItens, grdItens);
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(grdItens, 1);

    auto *totais = new QGridLayout;
    const QStringList camposTotais {QStringLiteral("SUBTOTAL"), QStringLiteral("VALOR_FRETE"),
        QStringLiteral("VALOR_DESCONTO"), QStringLiteral("VALOR_ACRESCIMO"), QStringLiteral("TOTAL_ICMS"),
        QStringLiteral("VALOR_IPI"), QStringLiteral("TOTAL_ST"), QStringLiteral("TOTAL_ORDEM")};
    // The empty first column takes the spare width and pushes the totals to the right edge.
    totais->setColumnStretch(0, 1);
    // Each total takes three cells: caption, value and sign. The sign label is filed under the
    // column name plus "_SINAL"; for SUBTOTAL and TOTAL_ORDEM retranslateUi has no sign, so theirs
    // stay blank.
    for (int i = 0; i < camposTotais.size(); ++i) {
        totais->addWidget(rotulo(camposTotais[i], ClientArea()), i, 1);
        TDBText *t = valor(camposTotais[i], ClientArea());
        t->Label()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totais->addWidget(t, i, 2);
        totais->addWidget(rotulo(camposTotais[i] + QStringLiteral("_SINAL"), ClientArea()), i, 3);
    }
    raiz->addLayout(totais);

    // The condition editor lives as long as the dialog.
    F_Condicao = new TF_CotacaoCompraDetalheFechamentoCondicao(this);

    TF_CotacaoCompraDetalheFechamento::retranslateUi();
}

TF_CotacaoCompraDetalheFechamento::~TF_CotacaoCompraDetalheFechamento() = default;

TDBText *TF_CotacaoCompraDetalheFechamento::Valor(const QString &campo) const
{
    // The lookup is made in upper case because the values were filed that way, so callers may use
    // either case. A column without a value on the form gives null.
    return m_valores.value(campo.toUpper());
}

// Sets the texts of the dialog, first from the constructor and again on a language change. It
// needs the widgets to exist, so the constructor calls it last.
void TF_CotacaoCompraDetalheFechamento::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Fechamento Cotação de Compra"));
    btnDesfazerFechamento->setText(tr("&Desfazer Fechamento"));
    btnDesfazerFechamento->setToolTip(tr("Desfazer Fechamento"));
    btnEnviarParaAprovacao->setText(tr("&Enviar Aprovação"));
    btnEnviarParaAprovacao->setToolTip(tr("Enviar para Aprovação"));
    B_AlteraServico->setToolTip(tr("Alterar Vencimentos"));
    m_grupoCondicao->setText(tr("Condição Pagamento"));
    m_grupoObservacao->setText(tr("Observação"));
    m_grupoItens->setText(tr("Itens Comprados"));
    const QList<QPair<QString, QString>> rotulos {{QStringLiteral("PROCESSO"), tr("Processo")},
        {QStringLiteral("FORNECEDOR"), tr("Fornecedor")}, {QStringLiteral("DESCRICAO"), tr("Moeda")},
        {QStringLiteral("TIPO_FRETE"), tr("Tipo Frete")}, {QStringLiteral("PREVISAO"), tr("Prazo Entrega")},
        {QStringLiteral("DATA_EMISSAO"), tr("Data Emissão OC")},
        {QStringLiteral("DESCRICAO_PREVISAO_ENTREGA"), tr("Previsão Entrega")}, {QStringLiteral("OC"), tr("OC")},
        {QStringLiteral("SUBTOTAL"), tr("SubTotal")}, {QStringLiteral("VALOR_FRETE"), tr("Valor Frete")},
        {QStringLiteral("VALOR_DESCONTO"), tr("Desconto")}, {QStringLiteral("VALOR_ACRESCIMO"), tr("Acréscimo")},
        {QStringLiteral("TOTAL_ICMS"), tr("ICMS")}, {QStringLiteral("VALOR_IPI"), tr("IPI")},
        {QStringLiteral("TOTAL_ST"), tr("ST")}, {QStringLiteral("TOTAL_ORDEM"), tr("Total Compra")}};
    // Captions are found by column name, and a name without a label is passed over, so the order
    // of this list does not matter.
    for (const auto &r : rotulos)
        if (QLabel *l = m_rotulos.value(r.first))
            l->setText(r.second);
    // The signs show how each amount enters total_ordem in SqlOrdemCompra: the discount is
    // subtracted, the others are added. They are not translated and have to follow that formula.
    const QList<QPair<QString, QString>> sinais {{QStringLiteral("VALOR_FRETE"), QStringLiteral("(+)")},
        {QStringLiteral("VALOR_DESCONTO"), QStringLiteral("(- )")},
        {QStringLiteral("VALOR_ACRESCIMO"), QStringLiteral("(+)")},
        {QStringLiteral("TOTAL_ICMS"), QStringLiteral("(+)")}, {QStringLiteral("VALOR_IPI"), QStringLiteral("(+)")},
        {QStringLiteral("TOTAL_ST"), QStringLiteral("(+)")}};
    for (const auto &s : sinais)
        if (QLabel *l = m_rotulos.value(s.first + QStringLiteral("_SINAL")))
            l->setText(s.second);
    // grid captions follow the language
    if (Q_CondicaoPagamento->Active())
        Q_CondicaoPagamentoAfterOpen(Q_CondicaoPagamento);
    // The captions belong to the open fields, so running the AfterOpen handlers again replaces
    // them without another trip to the server. A closed query gets its captions when it opens.
    if (Q_Materiais->Active())
        Q_MateriaisAfterOpen(Q_Materiais);
}

// A spontaneous show event comes from the window system, for example when a minimized window is
// restored. Loading then would throw the user back to the first order, so FormShow runs only for a
// show made by the program.
void TF_CotacaoCompraDetalheFechamento::showEvent(QShowEvent *e)
{
    TF_Single_Form5::showEvent(e);
    if (!e->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TF_CotacaoCompraDetalheFechamento::FormShow()
{
    // The first tab is selected and loaded even when it was selected already.
    {
        // Without the blocker, moving from another tab to the first would load the order through
        // currentChanged and then a second time below. If tab 0 is already current no signal comes
        // at all, so the explicit call is what guarantees the load.
        QSignalBlocker bloqueio(tabOC);
        if (tabOC->count() > 0)
            tabOC->setCurrentIndex(0);
    }
    if (tabOC->count() > 0)
        atualizaDados(0);
    // Sending and editing installments are open only while the process row carries the text of
    // status 1. The test compares the displayed text, so it has to come from the same
    // TextoSituacao that gravaSituacaoProcesso stores. Without a workspace or an open process row
    // both buttons stay disabled.
    const bool pendente = m_workspace && m_workspace->MainTable && m_workspace->MainTable->Active()
        && m_workspace->MainTable->FieldByName(QStringLiteral("situacao_compra"))->AsString()
            == ProcessList::TextoSituacao(1);
    btnEnviarParaAprovacao->setEnabled(pendente);
    B_AlteraServico->setEnabled(pendente);
}

void TF_CotacaoCompraDetalheFechamento::tabOCChange(int indice)
{
    // QTabBar reports -1 when no tab is left, for instance after the last one is removed, and
    // there is no order to load then.
    if (indice >= 0)
        atualizaDados(indice);
}

// Loads one order into the dialog. The tab, the header, the items and the installments have to
// describe the same order, since BeforePost and the approval check read from several of these
// datasets together.
void TF_CotacaoCompraDetalheFechamento::atualizaDados(int indice)
{
    qint64 ano = 0;
    qint64 numero = 0;
    // The key is taken from the tab's data when that holds the pair year and number. Otherwise it
    // is read from the caption: "2024/153" gives year 2024 and number 153. A caption without a
    // slash, with nothing before it or with text that is not a number leaves one of the flags
    // false and ends in an error, before any dataset is closed.
    const QVariantList chave = tabOC->tabData(indice).toList();
    if (chave.size() == 2) {
        ano = chave[0].toLongLong();
        numero = chave[1].toLongLong();
    } else {
        const QString texto = tabOC->tabText(indice);
        const qsizetype barra = texto.indexOf(QLatin1Char('/'));
        bool okAno = false;
        bool okNumero = false;
        if (barra > 0) {
            ano = texto.left(barra).trimmed().toLongLong(&okAno);
            numero = texto.mid(barra + 1).trimmed().toLongLong(&okNumero);
        }
        if (!okAno || !okNumero)
            DatabaseError(QStringLiteral("'%1' is not a valid purchase order").arg(texto));
    }
    Q_OrdemCompra->Close();
    Q_Materiais->Close();
    // Discards installment changes that were not applied, so they cannot be carried into the next
    // order. It has to come before Close, while the dataset still holds them.
    Q_CondicaoPagamento->CancelUpdates();
    Q_CondicaoPagamento->Close();
    // The parameters are bound while the queries are closed and before Prefetch, which sends the
    // three statements for this order.
    LigaCodigo(Q_OrdemCompra->ParamByName(QStringLiteral("ano_ordem_compra")), ano);
    LigaCodigo(Q_OrdemCompra->ParamByName(QStringLiteral("numero_ordem_compra")), numero);
    LigaCodigo(Q_Materiais->ParamByName(QStringLiteral("ano")), ano);
    LigaCodigo(Q_Materiais->ParamByName(QStringLiteral("numero_ordem_compra")), numero);
    LigaCodigo(Q_CondicaoPagamento->ParamByName(QStringLiteral("ano")), ano);
    LigaCodigo(Q_CondicaoPagamento->ParamByName(QStringLiteral("numero_ordem_compra")), numero);
    // the three statements of a tab travel in one request
    TQuery::Prefetch({Q_OrdemCompra, Q_Materiais, Q_CondicaoPagamento});
    Q_OrdemCompra->Open();
    Q_Materiais->Open();
    Q_CondicaoPagamento->Open();
}

void TF_CotacaoCompraDetalheFechamento::Q_OrdemCompraAfterOpen(TDataSet *ds)
{
    FormataValores(ds,
        {QStringLiteral("SUBTOTAL"), QStringLiteral("VALOR_DESCONTO"), QStringLiteral("VALOR_ACRESCIMO"),
            QStringLiteral("VALOR_FRETE"), QStringLiteral("TOTAL_ORDEM"), QStringLiteral("VALOR_IPI"),
            QStringLiteral("TOTAL_ICMS"), QStringLiteral("TOTAL_ST")},
        QStringLiteral(",0.00"));
}

// Called when the items open and again by retranslateUi, so it may do nothing that depends on
// running once.
void TF_CotacaoCompraDetalheFechamento::Q_MateriaisAfterOpen(TDataSet *ds)
{
    FormataValores(ds,
        {QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR"), QStringLiteral("PERCENTUAL_ICMS"),
            QStringLiteral("PERCENTUAL_IPI"), QStringLiteral("VALOR_ICMS_ST")},
        QStringLiteral(",0.00"));
    // Unit prices get five decimals because rounding them to cents on screen would hide why
    // quantity times price differs from the total. Example: 0.01250 would otherwise read 0.01.
    FormataValores(ds, {QStringLiteral("VALOR_UNITARIO")}, QStringLiteral(",0.00000"));
    const QList<QPair<QString, QString>> titulos {{QStringLiteral("CODIGO_MATERIAL"), tr("Material")},
        {QStringLiteral("MATERIAL"), tr("Descrição")}, {QStringLiteral("MARCA"), tr("Marca")},
        {QStringLiteral("QUANTIDADE"), tr("Qtde")}, {QStringLiteral("UNIDADE_MEDIDA"), tr("Und")},
        {QStringLiteral("VALOR_UNITARIO"), tr("Vlr. Unit.")}, {QStringLiteral("PERCENTUAL_ICMS"), tr("%ICMS")},
        {QStringLiteral("PERCENTUAL_IPI"), tr("%IPI")}, {QStringLiteral("VALOR_ICMS_ST"), tr("ST")},
        {QStringLiteral("VALOR"), tr("Valor Total")}};
    for (const auto &t : titulos)
        if (TField *f = ds->FindField(t.first))
            f->SetDisplayLabel(t.second);
}

// Sets format and captions, then refreshes the sum below the grid, which would otherwise still
// show the previous order's installments after a tab change.
void TF_CotacaoCompraDetalheFechamento::Q_CondicaoPagamentoAfterOpen(TDataSet *ds)
{
    FormataValores(ds, {QStringLiteral("VALOR_PARCELA")}, QStringLiteral(",0.00"));
    if (TField *f = ds->FindField(QStringLiteral("DATA_VENCIMENTO")))
        f->SetDisplayLabel(tr("Data Pagamento"));
    if (TField *f = ds->FindField(QStringLiteral("VALOR_PARCELA")))
        f->SetDisplayLabel(tr("Valor Parcela"));
    mostraTotalParcelas();
}

// Adds up the installments in the dataset, including edits that have been posted but not yet
// committed. Rows are read by index, with no First and Next loop that would move the current row
// under the grid or the editor. A row without an amount adds nothing: 100.00, null and 50.50 give
// 150.50. With the query closed the result is zero.
DecimalExato TF_CotacaoCompraDetalheFechamento::TotalParcelas() const
{
    DecimalExato soma;
    if (!Q_CondicaoPagamento->Active())
        return soma;
    const TField *valor = Q_CondicaoPagamento->FieldByName(QStringLiteral("VALOR_PARCELA"));
    for (int linha = 0; linha < Q_CondicaoPagamento->RowCount(); ++linha) {
        if (const auto v = purchasing::ValorNaLinha(Q_CondicaoPagamento, linha, valor))
            soma = soma + *v;
    }
    return soma;
}

void TF_CotacaoCompraDetalheFechamento::mostraTotalParcelas()
{
    lblTotalParcelas->setText(FormatDecimal(QStringLiteral("##,###,##0.00"), TotalParcelas()));
}

// Reads a number from the workspace's current process row. m_workspace and its MainTable are used
// without a test, so both have to exist and the table has to be open.
qint64 TF_CotacaoCompraDetalheFechamento::chaveProcesso(const char *campo) const
{
    return Codigo(m_workspace->MainTable->FieldByName(QString::fromLatin1(campo)));
}

// Decides whether a changed due date may be posted. It measures how far the entered date lies from
// the server's reference date, compares that with the tolerance in the purchasing parameters, and
// refuses the post through Abort. An accepted date is replaced by the valid due date that the
// server returns for it.
void TF_CotacaoCompraDetalheFechamento::Q_CondicaoPagamentoBeforePost(TDataSet *ds)
{
    TField *vencimento = ds->FieldByName(QStringLiteral("DATA_VENCIMENTO"));
    // Only the calendar day is compared with vDataOld, so changing just the amount of an
    // installment goes straight through without the server queries.
    const QDateTime novo = vencimento->AsDateTime();
    // Another time of the same day: no check, no adjustment.
    if (novo.isValid() && vDataOld.isValid() && novo.date() == vDataOld.date())
        return;

    // The reference due date: the expected delivery plus the payment form's days, moved by
    // the server to a valid due date of the company.
    TQuery referencia;
    referencia.SetDatabaseName(QStringLiteral("Data_Base"));
    // The issue date cancels out, leaving delivery plus term. Example: issued on 1 March, delivery
    // on 11 March and a 30-day term give 1 March + 30 + 10 days = 10 April, before the server
    // moves it. The order key comes from Q_OrdemCompra, so the header has to be open on the same
    // order as the installments.
    referencia.SQL.SetText(QStringLiteral(
        "SELECT  korva_fin_pkg_financeiro.vencimento_prorrogado( oc.codigo_empresa ,"
        "  oc.data_emissao + make_interval(days => (:dias_pagto)::int) + (oc.previsao_entrega - oc.data_emissao) )"
        " data_vencimento\n"
        "  from korva_mat.ordem_compra oc\n"
        " where oc.ano_ordem_compra = :ano_ordem_compra\n"
        "   and oc.numero_ordem_compra = :numero_ordem_compra"));
    LigaCodigo(referencia.ParamByName(QStringLiteral("dias_pagto")), Codigo(ds->FieldByName(QStringLiteral("DIAS"))));
    LigaCodigo(referencia.ParamByName(QStringLiteral("ano_ordem_compra")),
        Codigo(Q_OrdemCompra->FieldByName(QStringLiteral("ano_ordem_compra"))));
    LigaCodigo(referencia.ParamByName(QStringLiteral("numero_ordem_compra")),
        Codigo(Q_OrdemCompra->FieldByName(QStringLiteral("numero_ordem_compra"))));
    referencia.Open();
    // If the order is not found the reference stays invalid, and the deviation below remains 0.
    const QDateTime dataReferencia = referencia.IsEmpty() ? QDateTime() : referencia.Fields(0)->AsDateTime();

    qint64 desvio = 0;
    // The distance is absolute, so paying early counts like paying late: with a reference of 10
    // April, both 5 April and 15 April deviate by 5 days. The time of day is left out.
    if (novo.isValid() && dataReferencia.isValid())
        desvio = qAbs(dataReferencia.date().daysTo(novo.date()));
    const DecimalExato diasDesvio = DecimalExato::DeInteiro(desvio);

    TQuery *parametros = m_workspace->Q_Parametros;
    // Without a parameter row the type is empty and the tolerance zero. The percentage branch then
    // refuses a deviation of one day or more.
    const bool temParametros = parametros && parametros->Active() && !parametros->IsEmpty();
    const QString tipo = temParametros
        ? parametros->FieldByName(QStringLiteral("TIPO_TOLERANCIA_PRAZO_PAGTO"))->AsString().trimmed()
        : QString();
    const TField *campoTolerancia =
        temParametros ? parametros->FieldByName(QStringLiteral("VALOR_TOLERANCIA_PRAZO_PAGTO")) : nullptr;
    const DecimalExato tolerancia = campoTolerancia ? purchasing::Valor(campoTolerancia) : DecimalExato();
    // Kept as the field's own text for the warning, apart from the decimal used in the comparison.
    const QString textoTolerancia = campoTolerancia ? campoTolerancia->AsString() : QString();

    // 'D' means that the tolerance is a number of days; other values, including an empty one, are
    // handled as a percentage. The limit itself is allowed: with a tolerance of 5, a deviation of
    // 5 days passes and 6 is refused.
    if (tipo == QStringLiteral("D")) {
        if (tolerancia < diasDesvio) {
            ShowWarning(tr("Atenção! O prazo médio dos vencimentos ultrapassou o limite de dias de tolerância "
                           "parametrizado (")
                    + textoTolerancia + tr(" dias) nos parâmetros de Compra."),
                this);
            // Abort leaves by an exception, so the post is cancelled, AfterPost does not run and
            // nothing reaches the server. The row remains in the editor for correction.
            Abort();
        }
    } else {
        // tolerance x MEDIA / 100 < deviation, compared without the division
        const DecimalExato media = purchasing::Valor(ds->FieldByName(QStringLiteral("MEDIA")));
        // Example: a tolerance of 10% on a MEDIA of 30 days allows 3 days, since 10 x 30 = 300 is
        // not below 3 x 100. With 4 days, 300 is below 400 and the date is refused. Multiplying
        // both sides keeps the comparison exact, with no rounded quotient.
        if (tolerancia * media < diasDesvio * DecimalExato(100)) {
            ShowWarning(tr("Atenção! O prazo médio dos vencimentos ultrapassou o limite de dias de tolerância "
                           "parametrizado (")
                    + textoTolerancia + tr(" %) nos parâmetros de Compra."),
                this);
            Abort();
        }
    }

    // The entered date moved by the server to a valid due date of the company.
    TQuery prorrogado;
    prorrogado.SetDatabaseName(QStringLiteral("Data_Base"));
    prorrogado.SQL.SetText(
        QStringLiteral("SELECT  korva_fin_pkg_financeiro.vencimento_prorrogado( :codigo_empresa ,  :data_vencimento ) "
                       "data_vencimento  from dual"));
    // The company is taken from the process row, while the reference query above takes it from the
    // order itself.
    LigaCodigo(prorrogado.ParamByName(QStringLiteral("codigo_empresa")), chaveProcesso("codigo_empresa"));
    TParam *parametroData = prorrogado.ParamByName(QStringLiteral("data_vencimento"));
    // The type is set explicitly because an empty date is bound as null, and a null value alone
    // does not tell its type.
    parametroData->SetDataType(ftDateTime);
    parametroData->SetValue(novo.isValid() ? QVariant(novo) : QVariant());
    prorrogado.Open();
    // Set during BeforePost, so the shifted date is part of the same post. The tolerance was
    // measured on the date as entered, not on this one. An empty answer clears the due date.
    vencimento->SetValue(prorrogado.IsEmpty() ? QVariant() : prorrogado.Fields(0)->Value());
}

// Makes a posted installment permanent or leaves it to the surrounding transaction, then updates
// the sum on the form.
void TF_CotacaoCompraDetalheFechamento::Q_CondicaoPagamentoAfterPost(TDataSet *ds)
{
    // Written at once. Inside the editor's transaction the editor marks the cache applied
    // after its commit; on its own the change is committed here.
    ds->ApplyUpdates();
    // With a transaction open the cache must stay unsettled, because a rollback would otherwise
    // leave rows marked as saved that the server no longer has.
    TDatabase *db = ds->Database();
    if (db && !db->InTransaction())
        ds->CommitUpdates();
    mostraTotalParcelas();
}

void TF_CotacaoCompraDetalheFechamento::B_AlteraServicoClick()
{
    // The editor works on an existing row, so an order without installments ends here with a
    // message.
    if (!Q_CondicaoPagamento->Active() || Q_CondicaoPagamento->IsEmpty()) {
        ShowInformation(tr("Atenção! Não existem Parcelas cadastradas para a Condição de Pagamento informada. Por "
                           "favor, verifique!"),
            this);
        return;
    }
    // The editor receives this dialog's own dataset, so its posts pass through BeforePost and
    // AfterPost above. The sum is shown again afterwards because edits may also have been
    // cancelled, in which case AfterPost does not run.
    F_Condicao->AlteraRegistro(Q_CondicaoPagamento);
    mostraTotalParcelas();
}

// Stores a status text in the workspace's process row. Both final actions call it after the server
// call that changes the orders, so a failure there leaves the status untouched.
void TF_CotacaoCompraDetalheFechamento::gravaSituacaoProcesso(const QString &situacao)
{
    TDataSet *processo = m_workspace->MainTable;
    // Edit is called only when the row is not already being edited or inserted. If it is, Post
    // also saves the other changes the user has made to that row.
    if (processo->State() != dsEdit && processo->State() != dsInsert)
        processo->Edit();
    processo->FieldByName(QStringLiteral("situacao_compra"))->SetAsString(situacao);
    processo->Post();
    // The row goes back to edit mode, so callers find it in that state on return and not in browse
    // mode.
    processo->Edit();
}

// Sends the orders of the process for approval in three stages: the suppliers' payment data, the
// installment sum of each order, and the release on the server. A failed stage returns before the
// release, so orders are not sent in part by this handler.
void TF_CotacaoCompraDetalheFechamento::btnEnviarParaAprovacaoClick()
{
    if (!AskYesNo(tr("Todas as Ordens de Compra relacionadas a esse processo serão enviados para aprovação! "
                     "Confirma?"),
            this))
        return;

    // The process key is read once at the start and used by the checks and by the release, so all
    // of them refer to the same process.
    const qint64 anoProcesso = chaveProcesso("ano_processo");
    const qint64 numeroProcesso = chaveProcesso("numero_processo");

    TQuery *parametros = m_workspace->Q_Parametros;
    // The supplier check runs only when the parameter is 1. Without a parameter row it is skipped,
    // and the comparison of the installments still takes place.
    const bool validaPagamento = parametros && parametros->Active() && !parametros->IsEmpty()
        && parametros->FieldByName(QStringLiteral("ATIVA_VALIDACAO_PAGAMENTO_OC"))->AsInteger() == 1;
    if (validaPagamento) {
        // Used twice: to find the suppliers that hold back the approval, and after the dialog to
        // see whether any are left.
        auto abrePendencias = [&] {
            Qr_ExistePendenciaFormaPagamento->Close();
            LigaCodigo(Qr_ExistePendenciaFormaPagamento->ParamByName(QStringLiteral("ano_processo")), anoProcesso);
            LigaCodigo(
                Qr_ExistePendenciaFormaPagamento->ParamByName(QStringLiteral("numero_processo")), numeroProcesso);
            Qr_ExistePendenciaFormaPagamento->Open();
        };
        abrePendencias();
        if (!Qr_ExistePendenciaFormaPagamento->IsEmpty()) {
            auto bancarios = std::make_unique<TF_CotacaoCompraDetalheFechamentoDadosBancarios>(nullptr);
            // Tabs that the dialog brings along are removed first, so that it lists just the
            // orders found by the query.
            while (bancarios->TabOCFornecedor->count() > 0)
                bancarios->TabOCFornecedor->removeTab(0);
            QStringList ordens;
            QStringList fornecedores;
            TQuery *p = Qr_ExistePendenciaFormaPagamento;
            for (p->First(); !p->Eof(); p->Next()) {
                const int aba =
                    bancarios->TabOCFornecedor->addTab(p->FieldByName(QStringLiteral("ordem_compra"))->AsString());
                // The tab carries the order's year and number as a pair, the same layout that
                // atualizaDados reads from tabOC, so the order need not be parsed from the
                // caption.
                bancarios->TabOCFornecedor->setTabData(aba,
                    QVariantList {Codigo(p->FieldByName(QStringLiteral("ano_ordem_compra"))),
                        Codigo(p->FieldByName(QStringLiteral("numero_ordem_compra")))});
                // Collected for the warning text. A supplier with two orders in the process
                // appears twice, since the query returns one row per order.
                ordens << p->FieldByName(QStringLiteral("numero_ordem_compra"))->AsString();
                fornecedores << p->FieldByName(QStringLiteral("codigo_fornecedor"))->AsString();
            }
            const QString separador = QStringLiteral(" ,");
            if (p->RecordCount() == 1)
                ShowWarning(tr("Não foi possível Enviar a Ordem de Compra para Aprovação porque o Fornecedor ")
                        + fornecedores.join(separador)
                        + tr(" está com a Preferência de Pagamento e Dados Bancários incompletos! Por favor preencha "
                             "essas informações para prosseguir!"),
                    this);
            else
                ShowWarning(tr("Não foi possível Enviar as Ordens de Compra ") + ordens.join(separador)
                        + tr(" para aprovação porque os Fornecedores ") + fornecedores.join(separador)
                        + tr(" estão com a Preferência de Pagamento e Dados Bancários incompletos! Por favor "
                             "preencha essas informações para prosseguir!"),
                    this);
            ShowModal(bancarios.get());
            // The user may have completed the data in the dialog, so the server is asked again. If
            // no supplier is pending any more the approval goes on without a second click;
            // otherwise the handler ends here.
            abrePendencias();
            bancarios.reset();
            if (!Qr_ExistePendenciaFormaPagamento->IsEmpty())
                return;
        }
    }

    // Every order's installments must add up to the order's total, to the cent.
    for (int aba = 0; aba < tabOC->count(); ++aba) {
        {
            // The tab is switched without its signal, because atualizaDados is called directly
            // below. Loading each order in turn is what gives the check its TOTAL_ORDEM, and a
            // failed check leaves the user on the tab of the order concerned.
            QSignalBlocker bloqueio(tabOC);
            tabOC->setCurrentIndex(aba);
        }
        atualizaDados(aba);
        Q_ValidaTotalOC->Close();
        // Without installments there is no row to take the key from, so process and supplier come
        // from the process row and the order header. The sum is then null and counts as zero,
        // which lets an order pass only if its total is zero too.
        const bool semParcelas = Q_CondicaoPagamento->IsEmpty();
        LigaCodigo(Q_ValidaTotalOC->ParamByName(QStringLiteral("ANO_PROCESSO")),
            semParcelas ? anoProcesso : Codigo(Q_CondicaoPagamento->FieldByName(QStringLiteral("ANO_PROCESSO"))));
        LigaCodigo(Q_ValidaTotalOC->ParamByName(QStringLiteral("NUMERO_PROCESSO")),
            semParcelas ? numeroProcesso : Codigo(Q_CondicaoPagamento->FieldByName(QStringLiteral("NUMERO_PROCESSO"))));
        LigaCodigo(Q_ValidaTotalOC->ParamByName(QStringLiteral("CODIGO_FORNECEDOR")),
            Codigo(semParcelas ? Q_OrdemCompra->FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))
                               : Q_CondicaoPagamento->FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))));
        Q_ValidaTotalOC->Open();
        // no installment at all counts as 0
        const DecimalExato parcelas = purchasing::Valor(Q_ValidaTotalOC->FieldByName(QStringLiteral("VALOR_PARCELA")));
        const DecimalExato total = purchasing::Valor(Q_OrdemCompra->FieldByName(QStringLiteral("TOTAL_ORDEM")));
        // Closed before the comparison, so that the query does not stay open when the handler
        // returns with a warning.
        Q_ValidaTotalOC->Close();
        // The amounts must match exactly, as both were rounded to two places in SQL. Example:
        // three installments of 33.33 add up to 99.99 and are refused against a total of 100.00;
        // one of them has to be 33.34.
        if (parcelas != total) {
            ShowWarning(tr("Atenção! Ordem de Compra (") + Q_OrdemCompra->FieldByName(QStringLiteral("OC"))->AsString()
                    + tr("), não confere os valores das parcelas com os valores da compra, total das parcelas (")
                    + DecimalToStr(parcelas) + tr("), total da compra (") + DecimalToStr(total) + tr(")."),
                this);
            return;
        }
    }

    TQuery liberar;
    liberar.SetDatabaseName(QStringLiteral("Data_Base"));
    liberar.SQL.SetText(
        QStringLiteral("call korva_mat_pkg_cotacao_compra.liberar_ordem_compra( :ano_processo, :numero_processo )"));
    LigaCodigo(liberar.ParamByName(QStringLiteral("ano_processo")), anoProcesso);
    LigaCodigo(liberar.ParamByName(QStringLiteral("numero_processo")), numeroProcesso);
    // Reached once every tab has passed. The call takes the process and not an order, so it covers
    // all the orders of the process together.
    liberar.ExecSQL();

    // the process row as the list states it (status 2)
    gravaSituacaoProcesso(ProcessList::TextoSituacao(2));
    // Closes only after the status is stored; an exception in the release or in the post skips
    // this line and leaves the dialog open.
    close();
}

// Removes the orders of the process and returns it to status 1. The deletion is committed first;
// the audit record, the workspace and the status follow once a new query shows that no order is
// left.
void TF_CotacaoCompraDetalheFechamento::btnDesfazerFechamentoClick()
{
    if (!AskYesNo(tr("Este processo, cancelará as ordens de compra que foram liberadas para aprovação, deseja "
                     "continuar ?"),
            this))
        return;

    TDataSet *processo = m_workspace->MainTable;
    const qint64 anoProcesso = chaveProcesso("ano_processo");
    const qint64 numeroProcesso = chaveProcesso("numero_processo");
    // The connection comes from the header query and, failing that, is looked up by name. Without
    // one no transaction could be controlled, so the handler stops before deleting.
    TDatabase *db = Q_OrdemCompra->Database();
    if (!db)
        db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        DatabaseError(QStringLiteral("Data_Base: database not found"));
    // A transaction that is already open is used as it is, since a second one is not started on
    // the same connection.
    if (!db->InTransaction())
        db->StartTransaction();
    try {
        TQuery excluir;
        excluir.SetDatabaseName(QStringLiteral("Data_Base"));
        excluir.SQL.SetText(QStringLiteral(
            "call korva_mat_pkg_cotacao_compra.excluir_ordem_compra( :ano_processo, :numero_processo )"));
        LigaCodigo(excluir.ParamByName(QStringLiteral("ano_processo")), anoProcesso);
        LigaCodigo(excluir.ParamByName(QStringLiteral("numero_processo")), numeroProcesso);
        excluir.ExecSQL();

        // Reopened after the deletion and before the commit, so the workspace's materials are read
        // again as part of the same unit: if this fails, the deletion is rolled back too.
        m_workspace->Q_Material->Close();
        m_workspace->Q_Material->Open();
        if (db->InTransaction())
            db->Commit();

        // the orders the workspace listed before the undo
        QStringList anteriores;
        // The order names have to be collected before the query is closed and run again, because
        // afterwards the deleted orders are gone and the audit text could not name them. If the
        // workspace had not opened the query, the list stays empty.
        TQuery *ordens = m_workspace->Q_ExisteOrdemCompra;
        if (ordens->Active())
            for (ordens->First(); !ordens->Eof(); ordens->Next())
                anteriores << ordens->FieldByName(QStringLiteral("ordem_compra"))->AsString();

        ordens->Close();
        LigaCodigo(ordens->ParamByName(QStringLiteral("ano_processo")), anoProcesso);
        LigaCodigo(ordens->ParamByName(QStringLiteral("numero_processo")), numeroProcesso);
        ordens->Open();
        // Orders still present mean that the closing is not undone: no audit record is written,
        // the status stays and the dialog remains open.
        if (!ordens->IsEmpty())
            return;

        // the audit record is kept in Portuguese whatever language the window shows
        GravaLogAuditoria(QStringLiteral("Reaberto a cotaçao do Processo de Compra: ")
                + processo->FieldByName(QStringLiteral("processo_compra"))->AsString() + QStringLiteral(".\r")
                + QStringLiteral("Excluída as ordens de compra: ") + anteriores.join(QStringLiteral("; ")),
            QStringLiteral("UPDATE"), QStringLiteral("F_CotacaoCompraDetalhe"));
        // The workspace is told before the status is stored and the dialog closes, so it reacts
        // while the process row is still the one that was reopened.
        m_workspace->FechamentoDesfeito();
        gravaSituacaoProcesso(ProcessList::TextoSituacao(1));
        close();
    } catch (...) {
        // A transaction is still open here if the failure came before the commit, and the deletion
        // is then undone. After the commit there is normally none left, and the deletion stands.
        if (db->InTransaction()) {
            try {
                db->Rollback();
            } catch (...) {
                // the first failure is the one to report
            }
        }
        // Passes on the original exception, which the nested handler above did not replace, so the
        // user sees the cause and not a failed rollback.
        throw;
    }
}

} // namespace korva
