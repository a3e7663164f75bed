#include "U_CotacaoCompraDetalhe.h"

#include "C_PesquisaGlobal2.h"
#include "DBControls.h"
#include "DbExceptions.h"
#include "ExceptionHandler.h"
#include "GlobalRoutines.h"
#include "MaterialQuery.h"
#include "AdicionaParticipantes.h"
#include "AdicionaSolicitacoes.h"
#include "MaterialValuation.h"
#include "SupplierConditions.h"
#include "TDataSet.h"
#include "TDataSetModel.h"
#include "TDataSource.h"
#include "TUpdateSQL.h"
#include "U_CotacaoCompra.h"
#include "U_Loading.h"

#include <QCheckBox>
#include <QShowEvent>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

TF_CotacaoCompraDetalhe *F_CotacaoCompraDetalhe = nullptr;

namespace {

TQuery *newQuery(QObject *owner, const QString &name, const QString &sql)
{
    auto *q = new TQuery(owner);
    q->SetName(name);
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    return q;
}

const char *kSqlFornecedor =
    "select /*PRG# 7131*/ CF.*,\n"
    "       I.descricao descricao_moeda, I.cifra cifra_moeda,\n"
    "       CP.descricao descricao_condicao_pagamento,\n"
    "       coalesce(F.nome_fantasia, F.razao_social) razao_social_fornecedor,\n"
    "       F.e_mail e_mail_fornecedor,\n"
    "       case when CF.tipo_desconto = 'P' then '%' else '$' end descricao_tipo_desconto,\n"
    "       case when CF.tipo_acrescimo = 'P' then '%' else '$' end descricao_tipo_acrescimo,\n"
    "       (select count(*) from korva_fin.credito_pagar CR\n"
    "         where CR.codigo_fornecedor = CF.codigo_fornecedor and CR.data_identificacao is null) tem_credito,\n"
    "       coalesce(CF.nome_vendedor, F.nome_vendedor)\n"
    "         || case when coalesce(CF.nome_vendedor, F.nome_vendedor) is not null\n"
    "                 then ' - ' || coalesce(CF.fone_vendedor, F.fone_vendedor, '') else '' end \"Vendedor\",\n"
    "       coalesce(CF.formato_envio, 'W') tipo_envio_proposta,\n"
    "       L.descricao_local,\n"
    "       0 ordem_compra,\n"
    "       F.id_entidade\n"
    "  from korva_mat.cotacao_compra_fornecedor CF\n"
    "  join korva_mat.cotacao_compra C on C.id_cotacao_compra = CF.id_cotacao_compra\n"
    "  join korva_fin.indice I on I.codigo_indice = CF.codigo_moeda\n"
    "  join korva_mat.fornecedor F on F.codigo_fornecedor = CF.codigo_fornecedor\n"
    "  left join korva_mat.condicao_pagamento_compra CP\n"
    "    on CP.id_condicao_pagamento_compra = CF.id_condicao_pagamento_compra\n"
    "  left join korva_mat.local_entrega L on L.sequencial_local_entrega = CF.sequencial_local_entrega\n"
    " where CF.ordem = :ordem\n"
    "   and C.ano_processo = :ano_processo\n"
    "   and C.numero_processo = :numero_processo";

// Turns what is typed into upper case.
class TUpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

TF_CotacaoCompraDetalhe::TF_CotacaoCompraDetalhe(QWidget *parent) : TF_DetailGrid2(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalhe"));
    resize(1056, 653);

    Q_Material = newQuery(this, QStringLiteral("Q_Material"), QString());
    Q_Material->SetCachedUpdates(true);
    Upd_Material = new TUpdateSQL(this);
    Upd_Material->setObjectName(QStringLiteral("Upd_Material"));
    Q_Material->SetUpdateObject(Upd_Material);
    Q_Material->BeforeOpen = [this](TDataSet *) { Q_MaterialBeforeOpen(); };
    Q_Material->AfterOpen = [this](TDataSet *) { Q_MaterialAfterOpen(); };
    DS_Material = new TDataSource(this);
    DS_Material->SetName(QStringLiteral("DS_Material"));
    DS_Material->SetDataSet(Q_Material);

    Q_Fornecedor = newQuery(this, QStringLiteral("Q_Fornecedor"), QString::fromUtf8(kSqlFornecedor));
    Q_Fornecedor->SetCachedUpdates(true);
    Upd_Fornecedor = new TUpdateSQL(this);
    Upd_Fornecedor->setObjectName(QStringLiteral("Upd_Fornecedor"));
    Upd_Fornecedor->ModifySQL.SetText(QStringLiteral(
        "update korva_mat.cotacao_compra_fornecedor set\n"
        "  CODIGO_MOEDA = :CODIGO_MOEDA, TIPO_FRETE = :TIPO_FRETE, VALOR_FRETE = :VALOR_FRETE,\n"
        "  DESCONTO = :DESCONTO, ACRESCIMO = :ACRESCIMO, TIPO_ACRESCIMO = :TIPO_ACRESCIMO,\n"
        "  PRAZO_ENTREGA = :PRAZO_ENTREGA, VALOR_TOTAL = :VALOR_TOTAL, ENCERRADA = :ENCERRADA,\n"
        "  TIPO_DESCONTO = :TIPO_DESCONTO, DATA_VALIDADE = :DATA_VALIDADE, OBSERVACAO = :OBSERVACAO,\n"
        "  ENVIOU_PROPOSTA = :ENVIOU_PROPOSTA, SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA,\n"
        "  ID_CONDICAO_PAGAMENTO_COMPRA = :ID_CONDICAO_PAGAMENTO_COMPRA, NOME_ANEXO = :NOME_ANEXO,\n"
        "  FORMATO_ENVIO = :FORMATO_ENVIO, OBSERVACAO_FORNECEDOR = :OBSERVACAO_FORNECEDOR\n"
        " where ID_COTACAO_COMPRA_FORNECEDOR = :OLD_ID_COTACAO_COMPRA_FORNECEDOR"));
    Upd_Fornecedor->InsertSQL.SetText(QStringLiteral(
        "insert into korva_mat.cotacao_compra_fornecedor\n"
        "  (ID_COTACAO_COMPRA_FORNECEDOR, ID_COTACAO_COMPRA, CODIGO_MOEDA, TIPO_FRETE, VALOR_FRETE, DESCONTO,\n"
        "   PRAZO_ENTREGA, VALOR_TOTAL, TIPO_DESCONTO, DATA_VALIDADE, ENVIOU_PROPOSTA, SEQUENCIAL_LOCAL_ENTREGA,\n"
        "   ID_CONDICAO_PAGAMENTO_COMPRA, ACRESCIMO, TIPO_ACRESCIMO, NOME_ANEXO, OBSERVACAO_FORNECEDOR)\n"
        "values\n"
        "  (:ID_COTACAO_COMPRA_FORNECEDOR, :ID_COTACAO_COMPRA, :CODIGO_MOEDA, :TIPO_FRETE, :VALOR_FRETE, :DESCONTO,\n"
        "   :PRAZO_ENTREGA, :VALOR_TOTAL, :TIPO_DESCONTO, :DATA_VALIDADE, :ENVIOU_PROPOSTA, :SEQUENCIAL_LOCAL_ENTREGA,\n"
        "   :ID_CONDICAO_PAGAMENTO_COMPRA, :ACRESCIMO, :TIPO_ACRESCIMO, :NOME_ANEXO, :OBSERVACAO_FORNECEDOR)"));
    Upd_Fornecedor->DeleteSQL.SetText(QStringLiteral(
        "delete from korva_mat.cotacao_compra_fornecedor\n"
        " where ID_COTACAO_COMPRA_FORNECEDOR = :OLD_ID_COTACAO_COMPRA_FORNECEDOR"));
    Q_Fornecedor->SetUpdateObject(Upd_Fornecedor);
    DS_Fornecedor = new TDataSource(this);
    DS_Fornecedor->SetName(QStringLiteral("DS_Fornecedor"));
    DS_Fornecedor->SetDataSet(Q_Fornecedor);

    Q_TotalFornecedores = newQuery(this, QStringLiteral("Q_TotalFornecedores"), QStringLiteral(
        "SELECT count(1) total_fornecedor\n"
        "  FROM korva_mat.cotacao_compra_fornecedor cf\n"
        "  JOIN korva_mat.cotacao_compra cc ON cc.id_cotacao_compra = cf.id_cotacao_compra\n"
        " WHERE cc.ano_processo = :ano_processo\n"
        "   AND cc.numero_processo = :numero_processo"));
    Q_VerificaConversao = newQuery(this, QStringLiteral("Q_VerificaConversao"), QStringLiteral(
        "select /*PRG# 7131*/ case count(distinct CF.codigo_moeda) when 1 then 'N' else 'S' end converter\n"
        "  from korva_mat.cotacao_compra_fornecedor CF\n"
        " where CF.id_cotacao_compra = :id_cotacao_compra"));
    Q_VerificaConversao->ParamByName(QStringLiteral("id_cotacao_compra"))->SetDataType(ftFloat);
    Q_Parametros = newQuery(this, QStringLiteral("Q_Parametros"), QStringLiteral(
        "select /*PRG# 7131*/ P.PERMITE_VARIOS_VENCEDORES, P.ID_PARAMETRO_MATERIAIS, P.UTILIZA_PROCESSO_WEB,\n"
        "       P.URL_PROCESSO_WEB, P.TIPO_TOLERANCIA_PRAZO_PAGTO, P.VALOR_TOLERANCIA_PRAZO_PAGTO,\n"
        "       P.UTILIZA_NORMATIVA_BRC,\n"
        "       coalesce(P.ATIVA_VALIDACAO_PAGAMENTO_OC, 0) ATIVA_VALIDACAO_PAGAMENTO_OC,\n"
        "       case coalesce(P.METODO_CALC_PRAZO_ENTREGA_OC, 'E')\n"
        "         when 'E' then 'dias a contar da Data Emissão da O.C.'\n"
        "         when 'A' then 'dias a contar da Data Aprovação da O.C.'\n"
        "         when 'V' then 'dias a contar da Data Envio da O.C.'\n"
        "         else 'dias' end descricao_prazo_entrega\n"
        "  from KORVA_MAT.PARAMETRO_MATERIAIS P\n"
        " where P.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetDataType(ftFloat);
    DS_Parametros = new TDataSource(this);
    DS_Parametros->SetName(QStringLiteral("DS_Parametros"));
    DS_Parametros->SetDataSet(Q_Parametros);
    Q_ExisteVencedor = newQuery(this, QStringLiteral("Q_ExisteVencedor"), QStringLiteral(
        "select /*PRG# 7131*/ 1\n"
        "  from korva_mat.cotacao_compra_material CM\n"
        "  join korva_mat.cotacao_compra_fornecedor CF\n"
        "    on CF.id_cotacao_compra_fornecedor = CM.id_cotacao_compra_fornecedor\n"
        " where CM.vencedor = 1\n"
        "   and CF.id_cotacao_compra = :id_cotacao_compra\n"
        " limit 1"));
    Q_ExisteVencedor->ParamByName(QStringLiteral("id_cotacao_compra"))->SetDataType(ftFloat);
    Q_ExisteOrdemCompra = newQuery(this, QStringLiteral("Q_ExisteOrdemCompra"), QStringLiteral(
        "select /*PRG# 7131*/ ano_ordem_compra || '/' || numero_ordem_compra ordem_compra\n"
        "  from korva_mat.ordem_compra\n"
        " where ano_processo    = :ano_processo\n"
        "   and numero_processo = :numero_processo\n"
        "order by numero_ordem_compra"));
    Q_Dados_Empresa = newQuery(this, QStringLiteral("Q_Dados_Empresa"), QStringLiteral(
        "select /*PRG# 7131*/ EMP.CODIGO_EMPRESA,\n"
        "       PR.HOST_SMTP, PR.PORTA_SMTP, PR.E_MAIL, PR.HOST_POP3, PR.PORTA_POP3,\n"
        "       PR.POSSUI_CONEXAO_SEGURA_SSL, PR.UTILIZA_AUTENTICACAO_SERVIDOR,\n"
        "       PR.SENHA_AUTENTICACAO, PR.GRAVAR_SENHA_AUTENTICACAO,\n"
        "       EMP.FONE FONE_EMPRESA, EMP.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,\n"
        "       EMP.ENDERECO || ' ' || coalesce(EMP.NUMERO, '') ENDERECO_EMPRESA,\n"
        "       EN.ID_ENTIDADE, EN.NOME NOME_COMPRADOR, EMP.E_MAIL_COMPRADOR,\n"
        "       PR.FORMATO_ASSUNTO_MAIL, PR.FORMATO_MENSAGEM_MAIL, PR.FORMATO_ASSUNTO_WEB,\n"
        "       PR.FORMATO_MENSAGEM_WEB, PR.LINK_COTACAO_WEB, PR.ASSUNTO_MAIL_ORDEM_COMPRA,\n"
        "       PR.MENSAGEM_MAIL_ORDEM_COMPRA,\n"
        "       PR.ID_AUTO_TEXTO_COTACAO, ATC.NOME NOME_AT_COTACAO, ATC.ASSUNTO ASSUNTO_AT_COTACAO,\n"
        "       ATC.MENSAGEM MENSAGEM_AT_COTACAO,\n"
        "       PR.ID_AUTO_TEXTO_ORDEM_COMPRA, ATO.NOME NOME_AT_ORDEM_COMPRA,\n"
        "       ATO.ASSUNTO ASSUNTO_AT_ORDEM_COMPRA, ATO.MENSAGEM MENSAGEM_AT_ORDEM_COMPRA,\n"
        "       ATW.NOME NOME_AT_PROCESSO_WEB, ATW.ASSUNTO ASSUNTO_AT_PROCESSO_WEB,\n"
        "       ATW.MENSAGEM MENSAGEM_AT_PROCESSO_WEB\n"
        "  from KORVA_FIS.EMPRESA EMP\n"
        "  left join KORVA_MAT.PARAMETRO_MATERIAIS PR on PR.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA\n"
        "  left join KORVA_RH.FUNCIONARIO FU on upper(FU.USERNAME) = korva.usuario()\n"
        "  left join KORVA_VEN.ENTIDADE EN on EN.ID_ENTIDADE = FU.ID_ENTIDADE\n"
        "  left join KORVA.AUTO_TEXTO ATC on ATC.ID_AUTO_TEXTO = PR.ID_AUTO_TEXTO_COTACAO\n"
        "  left join KORVA.AUTO_TEXTO ATO on ATO.ID_AUTO_TEXTO = PR.ID_AUTO_TEXTO_ORDEM_COMPRA\n"
        "  left join KORVA.AUTO_TEXTO ATW on ATW.ID_AUTO_TEXTO = PR.ID_AUTO_TEXTO_PROCESSO_WEB\n"
        " where EMP.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    Q_Dados_Empresa->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetDataType(ftFloat);

    DS_Maintable = new TDataSource(this);
    DS_Maintable->SetName(QStringLiteral("DS_Maintable"));

    buildUi();
    // The hover hint of the matrix hides after the hint controller's pause.
    TimerHint = new QTimer(this);
    TimerHint->setObjectName(QStringLiteral("TimerHint"));
    TimerHint->setInterval(5000);
    TimerHint->setSingleShot(true);
    FUltimoIndiceFornecedorCriado = 0;
    F_CotacaoCompraDetalhe = this;
    korva::purchasing::ConectaValorizacaoMaterial(this);
    connect(btnIncluirParticipante, &QPushButton::clicked, this,
            [this] { korva::purchasing::AdicionaParticipantes(this); });
    connect(btnIncluirSolicitacao, &QPushButton::clicked, this,
            [this] { korva::purchasing::AdicionaSolicitacoes(this); });
    retranslateUi();
}

TF_CotacaoCompraDetalhe::~TF_CotacaoCompraDetalhe()
{
    if (F_CotacaoCompraDetalhe == this)
        F_CotacaoCompraDetalhe = nullptr;
}

void TF_CotacaoCompraDetalhe::buildUi()
{
    B_Localiza = AddToolButton(QStringLiteral("B_Localiza"), QString(), QString(), QStyle::SP_BrowserReload, true);
    b_EnviarConvite = AddToolButton(QStringLiteral("b_EnviarConvite"), QString(), QString(), QStyle::SP_ArrowForward, true);
    b_vencedor = AddToolButton(QStringLiteral("b_vencedor"), QString(), QString(), QStyle::SP_DialogApplyButton, true);
    b_FecharCotacao = AddToolButton(QStringLiteral("b_FecharCotacao"), QString(), QString(), QStyle::SP_DialogOkButton, true);
    ConnectHandler(B_Localiza, &QToolButton::clicked, this, &TF_CotacaoCompraDetalhe::B_LocalizaClick);

    // Process header, bound to the process row.
    auto *header = new QWidget(ClientArea());
    header->setObjectName(QStringLiteral("PanelCabecalho"));
    auto *hl = new QGridLayout(header);
    m_lblProcesso = new QLabel(header);
    txtProcessoCompra = new TDBText(header);
    txtProcessoCompra->setObjectName(QStringLiteral("txtProcessoCompra"));
    txtProcessoCompra->SetDataSource(DS_Maintable);
    txtProcessoCompra->SetDataField(QStringLiteral("PROCESSO_COMPRA"));
    m_lblAbertura = new QLabel(header);
    txtDataAbertura = new TDBText(header);
    txtDataAbertura->setObjectName(QStringLiteral("txtDataAbertura"));
    txtDataAbertura->SetDataSource(DS_Maintable);
    txtDataAbertura->SetDataField(QStringLiteral("DATA_ABERTURA"));
    m_lblDescricao = new QLabel(header);
    edDescricao = new TDBEdit(header);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->SetDataSource(DS_Maintable);
    edDescricao->SetDataField(QStringLiteral("DESCRICAO"));
    edDescricao->MaxLength = 200;
    edDescricao->Editor()->setMaxLength(200);
    // The description is kept in upper case, as typed or pasted.
    edDescricao->Editor()->setValidator(new TUpperCaseValidator(edDescricao->Editor()));
    m_lblLocal = new QLabel(header);
    edLocalEntrega = new TDBEdit(header);
    edLocalEntrega->setObjectName(QStringLiteral("edLocalEntrega"));
    edLocalEntrega->SetDataSource(DS_Maintable);
    edLocalEntrega->SetDataField(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"));
    edLocalEntrega->setMaximumWidth(90);
    edLocalEntrega->Editor()->installEventFilter(this);
    SetOnExit(edLocalEntrega, [this](QWidget *) { edLocalEntregaExit(); });
    b_Local = new QToolButton(header);
    b_Local->setObjectName(QStringLiteral("b_Local"));
    b_Local->setText(QStringLiteral("..."));
    ConnectHandler(b_Local, &QToolButton::clicked, this, &TF_CotacaoCompraDetalhe::b_LocalClick);
    txtDescricaoLocal = new TDBText(header);
    txtDescricaoLocal->setObjectName(QStringLiteral("txtDescricaoLocal"));
    txtDescricaoLocal->SetDataSource(DS_Maintable);
    txtDescricaoLocal->SetDataField(QStringLiteral("DESCRICAO_LOCAL"));
    lblOrdemCompra = new QLabel(header);
    txtOrdemCompra = new TDBText(header);
    txtOrdemCompra->setObjectName(QStringLiteral("txtOrdemCompra"));
    txtOrdemCompra->SetDataSource(DS_Maintable);
    txtOrdemCompra->SetDataField(QStringLiteral("ORDEM_COMPRA"));
    chkRedespacho = new TDBCheckBox(header);
    chkRedespacho->setObjectName(QStringLiteral("chkRedespacho"));
    chkRedespacho->SetDataSource(DS_Maintable);
    chkRedespacho->SetDataField(QStringLiteral("REDESPACHO"));
    chkRedespacho->ValueChecked = 1.0;
    chkRedespacho->ValueUnchecked = 0.0;
    connect(chkRedespacho->CheckBox(), &QCheckBox::toggled, this, [this] { chkRedespachoClick(); });
    lblDestino = new QLabel(header);
    txtDestino = new TDBText(header);
    txtDestino->setObjectName(QStringLiteral("txtDestino"));
    txtDestino->SetDataField(QStringLiteral("RAZAO_SOCIAL"));
    btnInicioFornecedores = new QToolButton(header);
    btnInicioFornecedores->setObjectName(QStringLiteral("btnInicioFornecedores"));
    btnInicioFornecedores->setArrowType(Qt::LeftArrow);
    btnFinalFornecedores = new QToolButton(header);
    btnFinalFornecedores->setObjectName(QStringLiteral("btnFinalFornecedores"));
    btnFinalFornecedores->setArrowType(Qt::RightArrow);

    hl->addWidget(m_lblProcesso, 0, 0);
    hl->addWidget(txtProcessoCompra, 0, 1);
    hl->addWidget(m_lblAbertura, 0, 2);
    hl->addWidget(txtDataAbertura, 0, 3);
    hl->addWidget(lblOrdemCompra, 0, 4);
    hl->addWidget(txtOrdemCompra, 0, 5, 1, 3);
    hl->addWidget(m_lblDescricao, 1, 0);
    hl->addWidget(edDescricao, 1, 1, 1, 7);
    hl->addWidget(m_lblLocal, 2, 0);
    hl->addWidget(edLocalEntrega, 2, 1);
    hl->addWidget(b_Local, 2, 2);
    hl->addWidget(txtDescricaoLocal, 2, 3, 1, 2);
    hl->addWidget(chkRedespacho, 2, 5);
    hl->addWidget(lblDestino, 2, 6);
    hl->addWidget(txtDestino, 2, 7);
    hl->addWidget(btnInicioFornecedores, 2, 8);
    hl->addWidget(btnFinalFornecedores, 2, 9);
    hl->setColumnStretch(7, 1);

    // Matrix area: materials, ideal value, suppliers side by side.
    auto *matrix = new QWidget(ClientArea());
    auto *ml = new QHBoxLayout(matrix);
    ml->setContentsMargins(0, 0, 0, 0);
    auto *materialCol = new QWidget(matrix);
    auto *mcl = new QVBoxLayout(materialCol);
    mcl->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    btnIncluirSolicitacao = new QPushButton(materialCol);
    btnIncluirSolicitacao->setObjectName(QStringLiteral("btnIncluirSolicitacao"));
    btnExcluirSolicitacao = new QPushButton(materialCol);
    btnExcluirSolicitacao->setObjectName(QStringLiteral("btnExcluirSolicitacao"));
    btnIncluirParticipante = new QPushButton(materialCol);
    btnIncluirParticipante->setObjectName(QStringLiteral("btnIncluirParticipante"));
    imgBRCFOOD = new QLabel(materialCol);
    imgBRCFOOD->setObjectName(QStringLiteral("imgBRCFOOD"));
    imgBRCFOOD->setText(QStringLiteral("BRC"));
    imgBRCFOOD->setStyleSheet(QStringLiteral("color: white; background: #2e7d32; padding: 2px 6px; font-weight: bold;"));
    imgBRCFOOD->hide();
    buttons->addWidget(btnIncluirSolicitacao);
    buttons->addWidget(btnExcluirSolicitacao);
    buttons->addWidget(btnIncluirParticipante);
    buttons->addWidget(imgBRCFOOD);
    buttons->addStretch(1);
    mcl->addLayout(buttons);

    cxGridDBTableView5 = new QTableView(materialCol);
    cxGridDBTableView5->setObjectName(QStringLiteral("cxGridDBTableView5"));
    cxGridDBTableView5->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridDBTableView5->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridDBTableView5->verticalHeader()->hide();
    MarkAsGridPack(cxGridDBTableView5);
    m_materialModel = new TDataSetModel(DS_Material, this);
    m_materialModel->SetColumns({QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("NOME_MATERIAL"),
                                 QStringLiteral("QTDE_CONVERTIDA_SOLICITACAO"), QStringLiteral("CODIGO_UNIDADE_MEDIDA")});
    m_materialModel->ReadOnly = true;
    m_materialModel->Bind(cxGridDBTableView5);
    mcl->addWidget(cxGridDBTableView5, 1);

    auto *idealCol = new QWidget(matrix);
    auto *icl = new QVBoxLayout(idealCol);
    icl->setContentsMargins(0, 0, 0, 0);
    cxGridDBTableView4 = new QTableView(idealCol);
    cxGridDBTableView4->setObjectName(QStringLiteral("cxGridDBTableView4"));
    cxGridDBTableView4->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridDBTableView4->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridDBTableView4->verticalHeader()->hide();
    cxGridDBTableView4->setMaximumWidth(140);
    MarkAsGridPack(cxGridDBTableView4);
    m_idealModel = new TDataSetModel(DS_Material, this);
    m_idealModel->SetColumns({QStringLiteral("MENOR_VALOR")});
    m_idealModel->ReadOnly = true;
    m_idealModel->Bind(cxGridDBTableView4);
    cxGridDBTableView4->setStyleSheet(QStringLiteral("QTableView { background: #fff8e1; }"));
    lblTotalMenorValor = new QLabel(idealCol);
    lblTotalMenorValor->setObjectName(QStringLiteral("lblTotalMenorValor"));
    lblTotalMenorValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    icl->addSpacing(btnIncluirSolicitacao->sizeHint().height());
    icl->addWidget(cxGridDBTableView4, 1);
    icl->addWidget(lblTotalMenorValor);

    ScrollBox1 = new QScrollArea(matrix);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    auto *suppliers = new QWidget;
    suppliers->setObjectName(QStringLiteral("ScrollBox1Conteudo"));
    auto *sl = new QHBoxLayout(suppliers);
    sl->setContentsMargins(0, 0, 0, 0);
    pnlFornecedor = new QWidget(suppliers);
    pnlFornecedor->setObjectName(QStringLiteral("pnlFornecedor"));
    pnlFornecedor->hide();
    sl->addWidget(pnlFornecedor);
    sl->addStretch(1);
    ScrollBox1->setWidget(suppliers);
    connect(btnInicioFornecedores, &QToolButton::clicked, this,
            [this] { ScrollBox1->horizontalScrollBar()->setValue(0); });
    connect(btnFinalFornecedores, &QToolButton::clicked, this,
            [this] { ScrollBox1->horizontalScrollBar()->setValue(817); });

    ml->addWidget(materialCol, 3);
    ml->addWidget(idealCol, 0);
    ml->addWidget(ScrollBox1, 4);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(header);
    layout->addWidget(matrix, 1);
}

void TF_CotacaoCompraDetalhe::retranslateUi()
{
    TF_DetailGrid2::retranslateUi();
    setWindowTitle(tr("Detalhes Compra de Suprimentos"));
    if (!B_Localiza)
        return;
    B_Localiza->setText(tr("Localiza"));
    B_Localiza->setToolTip(tr("Atualiza Tela"));
    b_EnviarConvite->setText(tr("Enviar Convites"));
    b_EnviarConvite->setToolTip(tr("Enviar convites da orden de compra "));
    switch (m_situacao) {
    case SituacaoBarra::ComOrdens:
        b_FecharCotacao->setText(tr("&Reabrir Compra"));
        b_vencedor->setText(tr("Limpar Venced&or"));
        break;
    case SituacaoBarra::ComVencedor:
        b_FecharCotacao->setText(tr("&Fechar Compra"));
        b_vencedor->setText(tr("Limpar Venced&or"));
        break;
    case SituacaoBarra::SemVencedor:
        b_FecharCotacao->setText(tr("&Fechar Compra"));
        b_vencedor->setText(tr("&Obter Vencedor"));
        break;
    }
    m_lblProcesso->setText(tr("Processo Compra"));
    m_lblAbertura->setText(tr("Data Abertura"));
    m_lblDescricao->setText(tr("Descrição"));
    m_lblLocal->setText(tr("Local Entrega"));
    lblOrdemCompra->setText(tr("Ordem Compra"));
    chkRedespacho->SetCaption(tr("Redespacho"));
    lblDestino->setText(tr("Destino"));
    btnInicioFornecedores->setToolTip(tr("Inicio dos Fornecedores"));
    btnFinalFornecedores->setToolTip(tr("Final dos Fornecedores"));
    btnIncluirSolicitacao->setText(tr("Incluir Solicitação"));
    btnExcluirSolicitacao->setText(tr("Excluir Solicitação"));
    btnIncluirParticipante->setText(tr("Incluir Participante"));
    imgBRCFOOD->setToolTip(tr("BRC"));
}

double TF_CotacaoCompraDetalhe::valorMainTable(const char *field) const
{
    return MainTable->FieldByName(QString::fromLatin1(field))->AsFloat();
}

TQuery *TF_CotacaoCompraDetalhe::QueryFornecedor(int n) const
{
    return n >= 1 && n <= FornecedoresQueries.size() ? FornecedoresQueries[n - 1] : nullptr;
}

int TF_CotacaoCompraDetalhe::TotalFornecedores(bool AForcaAtualizacao)
{
    if (AForcaAtualizacao || !Q_TotalFornecedores->Active()) {
        Q_TotalFornecedores->Close();
        Q_TotalFornecedores->ParamByName(QStringLiteral("ano_processo"))->SetAsFloat(valorMainTable("ano_processo"));
        Q_TotalFornecedores->ParamByName(QStringLiteral("numero_processo"))->SetAsFloat(valorMainTable("numero_processo"));
        Q_TotalFornecedores->Open();
    }
    const int total = Q_TotalFornecedores->FieldByName(QStringLiteral("total_fornecedor"))->AsInteger();
    Q_TotalFornecedores->Close();
    return total >= 1 ? total : 0;
}

QObject *TF_CotacaoCompraDetalhe::BuscaComponenteFornecedor(const QString &ANome) const
{
    if (ANome.isEmpty())
        return nullptr;
    for (TQuery *q : FornecedoresQueries)
        if (q->Name().compare(ANome, Qt::CaseInsensitive) == 0)
            return q;
    return findChild<QObject *>(ANome);
}

void TF_CotacaoCompraDetalhe::CriaComponentesFornecedor(int n)
{
    while (FornecedoresQueries.size() < n) {
        const int pos = FornecedoresQueries.size() + 1;
        TQuery *q = newQuery(this, QStringLiteral("Q_Fornecedor_%1").arg(pos), Q_Fornecedor->SQL.Text());
        q->SetCachedUpdates(true);
        auto *upd = new TUpdateSQL(q);
        upd->setObjectName(QStringLiteral("Upd_Fornecedor_%1").arg(pos));
        upd->ModifySQL.Assign(Upd_Fornecedor->ModifySQL.Lines());
        upd->InsertSQL.Assign(Upd_Fornecedor->InsertSQL.Lines());
        upd->DeleteSQL.Assign(Upd_Fornecedor->DeleteSQL.Lines());
        q->SetUpdateObject(upd);
        FornecedoresQueries.append(q);
        korva::purchasing::ConectaCondicoesFornecedor(this, pos);
    }
    FUltimoIndiceFornecedorCriado = qMax(FUltimoIndiceFornecedorCriado, n);
}

void TF_CotacaoCompraDetalhe::OpenQueryFornecedor()
{
    const int n = TotalFornecedores(true);
    CriaComponentesFornecedor(n);
    for (int i = 1; i <= FornecedoresQueries.size(); ++i) {
        TQuery *q = FornecedoresQueries[i - 1];
        q->Close();
        if (i > n)
            continue;
        q->ParamByName(QStringLiteral("ordem"))->SetAsFloat(i);
        q->ParamByName(QStringLiteral("ano_processo"))->SetAsFloat(valorMainTable("ano_processo"));
        q->ParamByName(QStringLiteral("numero_processo"))->SetAsFloat(valorMainTable("numero_processo"));
        q->Open();
    }
}

void TF_CotacaoCompraDetalhe::MontarAbrirQueryMaterial()
{
    const int n = TotalFornecedores(true);
    Q_Material->Close();
    Q_Material->SQL.Clear();
    Q_Material->SQL.Assign(MaterialQuery::Montar(n));
    Q_Material->ParamByName(QStringLiteral("ano_processo"))->SetAsFloat(valorMainTable("ano_processo"));
    Q_Material->ParamByName(QStringLiteral("numero_processo"))->SetAsFloat(valorMainTable("numero_processo"));
    if (n > 0) {
        Q_Material->ParamByName(QStringLiteral("data_base"))
            ->SetAsDateTime(MainTable->FieldByName(QStringLiteral("data_abertura"))->AsDateTime());
        Q_VerificaConversao->Close();
        Q_VerificaConversao->ParamByName(QStringLiteral("id_cotacao_compra"))
            ->SetAsFloat(valorMainTable("id_cotacao_compra"));
        Q_VerificaConversao->Open();
        Q_Material->ParamByName(QStringLiteral("converter"))
            ->SetAsString(Q_VerificaConversao->FieldByName(QStringLiteral("converter"))->AsString());
    }
    Q_Material->Open();
}

void TF_CotacaoCompraDetalhe::Q_MaterialBeforeOpen()
{
    FConsultandoMaterial = true;
}

void TF_CotacaoCompraDetalhe::Q_MaterialAfterOpen()
{
    struct Clear
    {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{FConsultandoMaterial};
    if (FInserindoFornecedor)
        return;
    // One refresh of the grids for the whole formatting step, not one per field.
    Q_Material->DisableControls();
    struct Enable
    {
        TQuery *q;
        ~Enable() { q->EnableControls(); }
    } enable{Q_Material};
    auto format = [this](const QString &name, const QString &fmt) {
        if (TField *f = Q_Material->FindField(name))
            f->SetDisplayFormat(fmt);
    };
    format(QStringLiteral("menor_valor"), QStringLiteral(",0.00"));
    format(QStringLiteral("total_menor_valor"), QStringLiteral(",0.00"));
    format(QStringLiteral("valor_ultima_compra"), QStringLiteral(",0.00"));
    const int n = TotalFornecedores(false);
    for (int i = 1; i <= n; ++i) {
        for (const char *f : {"valor_imposto", "percentual_icms", "valor_total", "valor_acrescimo",
                              "valor_desconto", "valor_icms_st"})
            format(MaterialQuery::Coluna(QString::fromLatin1(f), i), QStringLiteral(",0.00"));
        format(MaterialQuery::Coluna(QStringLiteral("valor_unitario"), i), QStringLiteral(",0.00000"));
        TField *enc = Q_Material->FindField(MaterialQuery::Coluna(QStringLiteral("encerrada"), i));
        const bool writable = enc && !enc->IsNull() && enc->AsFloat() <= 0;
        for (const QString &fam : MaterialQuery::FamiliasEditaveis())
            if (TField *f = Q_Material->FindField(MaterialQuery::Coluna(fam, i)))
                f->SetReadOnly(!writable);
    }
    const bool brc = Q_Parametros->Active() && !Q_Parametros->IsEmpty()
        && Q_Parametros->FieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC"))->AsInteger() == 1;
    if (!brc) {
        imgBRCFOOD->hide();
        FItensRastreados = -1;
    } else if (Q_Material->IsEmpty()) {
        imgBRCFOOD->hide();
        FItensRastreados = -1;
    } else {
        const int itens = Q_Material->FieldByName(QStringLiteral("itens_brc_rastreado"))->AsInteger();
        imgBRCFOOD->setVisible(itens > 0);
        FItensRastreados = itens;
    }
    if (Q_Material->Active() && !Q_Material->IsEmpty())
        lblTotalMenorValor->setText(Q_Material->FieldByName(QStringLiteral("total_menor_valor"))->DisplayText());
    else
        lblTotalMenorValor->setText(QString());
}

void TF_CotacaoCompraDetalhe::HabilitaDesabilitaBotaoVencedor()
{
    const int n = TotalFornecedores(true);
    int participantes = 0;
    int encerrados = 0;
    for (int i = 1; i <= n; ++i) {
        TQuery *q = QueryFornecedor(i);
        if (!q || !q->Active() || q->IsEmpty())
            continue;
        ++participantes;
        if (q->FieldByName(QStringLiteral("encerrada"))->AsInteger() == 1)
            ++encerrados;
    }
    const bool todos = participantes > 0 && encerrados == participantes;
    b_vencedor->setEnabled(todos);
    btnIncluirSolicitacao->setEnabled(!todos);
    btnExcluirSolicitacao->setEnabled(!todos);
}

TF_CotacaoCompraDetalhe::SituacaoBarra TF_CotacaoCompraDetalhe::AjustaBarraFerramentas()
{
    Q_ExisteOrdemCompra->Close();
    Q_ExisteOrdemCompra->ParamByName(QStringLiteral("ano_processo"))->SetAsFloat(valorMainTable("ano_processo"));
    Q_ExisteOrdemCompra->ParamByName(QStringLiteral("numero_processo"))->SetAsFloat(valorMainTable("numero_processo"));
    Q_ExisteOrdemCompra->Open();
    if (!Q_ExisteOrdemCompra->IsEmpty()) {
        m_situacao = SituacaoBarra::ComOrdens;
        b_FecharCotacao->setEnabled(true);
        b_vencedor->setEnabled(false);
        b_EnviarConvite->setEnabled(false);
        btnIncluirParticipante->setEnabled(false);
        btnIncluirSolicitacao->setEnabled(false);
        btnExcluirSolicitacao->setEnabled(false);
        lblOrdemCompra->show();
        txtOrdemCompra->show();
        chkRedespacho->setEnabled(false);
    } else {
        HabilitaDesabilitaBotaoVencedor();
        Q_ExisteVencedor->Close();
        Q_ExisteVencedor->ParamByName(QStringLiteral("id_cotacao_compra"))->SetAsFloat(valorMainTable("id_cotacao_compra"));
        Q_ExisteVencedor->Open();
        const bool vencedor = !Q_ExisteVencedor->IsEmpty();
        m_situacao = vencedor ? SituacaoBarra::ComVencedor : SituacaoBarra::SemVencedor;
        b_FecharCotacao->setEnabled(vencedor);
        b_EnviarConvite->setEnabled(!vencedor);
        btnIncluirParticipante->setEnabled(!vencedor);
        lblOrdemCompra->hide();
        txtOrdemCompra->hide();
        chkRedespacho->setEnabled(true);
    }
    retranslateUi();
    return m_situacao;
}

void TF_CotacaoCompraDetalhe::FormShow()
{
    showMaximized();
    FirstTabField = edDescricao;
    DS_Maintable->SetDataSet(MainTable);
    if (auto *list = qobject_cast<TF_CotacaoCompra *>(parent()))
        DSEmpresa = list->DSEmpresa;
    txtDestino->SetDataSource(DSEmpresa);
    TF_DetailGrid2::FormShow();

    LoadingScope loading(this, tr("Carregando dados. Por favor aguarde..."), Qt::black, 170);
    FLoading = loading.loading();
    FInserindoFornecedor = false;
    FItensRastreados = -1;

    {
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL.SetText(QStringLiteral("select /*PRG#7131*/ PERMITE_PRORROGAR_ENTR_VENC  from korva_rh.funcionario\n"
                                     " where USERNAME    = :USERNAME"));
        q.ParamByName(QStringLiteral("USERNAME"))->SetAsString(UsuarioAtual());
        q.Open();
        v_permiteAlterar = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
    }

    Q_Parametros->Close();
    Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetAsFloat(valorMainTable("codigo_empresa"));
    Q_Parametros->Open();
    pnlFornecedor->hide();

    const int n = TotalFornecedores(true);
    CriaComponentesFornecedor(n);
    MontarAbrirQueryMaterial();
    OpenQueryFornecedor();
    AjustaBarraFerramentas();

    Q_Dados_Empresa->Close();
    Q_Dados_Empresa->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetAsFloat(valorMainTable("codigo_empresa"));
    Q_Dados_Empresa->Open();

    chkRedespachoClick();
    ScrollBox1->horizontalScrollBar()->setValue(0);
    FLoading = nullptr;
}

void TF_CotacaoCompraDetalhe::B_LocalizaClick()
{
    LoadingScope loading(this, tr("Carregando dados. Por favor aguarde..."), Qt::black, 170);
    MontarAbrirQueryMaterial();
    OpenQueryFornecedor();
}

void TF_CotacaoCompraDetalhe::b_LocalClick()
{
    if (!F_PesquisaGlobal2 || !MainTable)
        return;
    const QVariant v = F_PesquisaGlobal2->Open(
        QStringLiteral("SELECT /*PRG#7131*/ SEQUENCIAL_LOCAL_ENTREGA \"Código\", DESCRICAO_LOCAL \"Descrição\" FROM KORVA_MAT.LOCAL_ENTREGA"),
        1, 2, 1, pgWordSearch);
    if (v.isNull())
        return;
    if (MainTable->State() == dsBrowse)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("sequencial_local_entrega"))->SetValue(v);
    edLocalEntregaExit();
}

void TF_CotacaoCompraDetalhe::edLocalEntregaExit()
{
    if (!MainTable || !MainTable->Active())
        return;
    edLocalEntrega->UpdateData();
    TField *codigo = MainTable->FieldByName(QStringLiteral("sequencial_local_entrega"));
    const QVariant descricao = codigo->IsNull()
        ? QVariant()
        : BuscaCampo(QStringLiteral("KORVA_MAT.LOCAL_ENTREGA"), QStringLiteral("DESCRICAO_LOCAL"),
                     QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), codigo->AsFloat());
    TField *desc = MainTable->FieldByName(QStringLiteral("descricao_local"));
    if (desc->Value() == descricao)
        return;
    if (MainTable->State() == dsBrowse)
        MainTable->Edit();
    desc->SetValue(descricao);
}

void TF_CotacaoCompraDetalhe::chkRedespachoClick()
{
    const bool marcado = chkRedespacho->CheckBox()->isChecked();
    lblDestino->setVisible(marcado);
    txtDestino->setVisible(marcado);
}

bool TF_CotacaoCompraDetalhe::eventFilter(QObject *watched, QEvent *e)
{
    if (edLocalEntrega && watched == edLocalEntrega->Editor() && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F3) {
        if (b_Local->isEnabled())
            RunGuarded([this] { b_LocalClick(); });
        return true;
    }
    return TF_DetailGrid2::eventFilter(watched, e);
}

void TF_CotacaoCompraDetalhe::gravaPendentes()
{
    if (!MainTable || !MainTable->Active() || MainTable->FieldByName(QStringLiteral("id_cotacao_compra"))->IsNull())
        return;
    Q_ExisteVencedor->Close();
    Q_ExisteVencedor->ParamByName(QStringLiteral("id_cotacao_compra"))->SetAsFloat(valorMainTable("id_cotacao_compra"));
    Q_ExisteVencedor->Open();
    if (!Q_ExisteVencedor->IsEmpty())
        return;
    if (Q_Material->Active() && (Q_Material->UpdatesPending() || RegistroAlterado(Q_Material))) {
        if (Q_Material->State() == dsBrowse)
            Q_Material->Edit();
        Q_Material->Post();
    }
    for (TQuery *q : std::as_const(FornecedoresQueries)) {
        if (!q->Active() || !(q->UpdatesPending() || RegistroAlterado(q)))
            continue;
        if (q->State() == dsEdit || q->State() == dsInsert)
            q->Post();
        q->ApplyUpdates();
        q->CommitUpdates();
    }
}

void TF_CotacaoCompraDetalhe::closeEvent(QCloseEvent *e)
{
    TF_DetailGrid2::closeEvent(e);
    if (!e->isAccepted())
        return;
    RunGuarded([this] { gravaPendentes(); });
    if (MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert))
        RunGuarded([this] { MainTable->Cancel(); });
    if (auto *list = qobject_cast<TF_CotacaoCompra *>(parent()))
        RunGuarded([list] { list->B_LocalizaClick(); });
}

// A window coming back from the task bar (a spontaneous show) keeps what it shows; only
// an opening runs the show handler.
void TF_CotacaoCompraDetalhe::showEvent(QShowEvent *e)
{
    if (e->spontaneous())
        TF_FormBase::showEvent(e);
    else
        TF_DetailGrid2::showEvent(e);
}
