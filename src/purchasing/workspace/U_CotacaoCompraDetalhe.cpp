/*
 * Runs the detail window of one purchase process: a matrix with the materials on the left, their
 * ideal value in the middle and one panel per supplier position on the right. The constructor
 * creates the queries and data sources before the widgets that bind to them, and FormShow fills
 * them in a fixed order: parameters, panels, material matrix, supplier queries, toolbar. The
 * material statement depends on the number of suppliers, so it is prepared anew at each opening
 * and its fields are formatted and locked afterwards. The toolbar follows a situation kept in
 * m_situacao (orders exist, winner chosen, no winner), which also decides the button captions. On
 * closing, pending entries are posted unless a winner is recorded, and the list window that opened
 * this one is refreshed.
 */
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/ModuleQuery.h"

#include "framework/search/C_PesquisaGlobal2.h"
#include "framework/controls/DBControls.h"
#include "data/DbExceptions.h"
#include "framework/ExceptionHandler.h"
#include "module/GlobalRoutines.h"
#include "purchasing/quotation/MaterialQuery.h"
#include "purchasing/quotation/ProposalStatements.h"
#include "purchasing/documents/proposal/ProposalReport.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/quotation/QuotationStatements.h"
#include "purchasing/quotation/SupplierStatements.h"
#include "purchasing/dialogs/participants/AdicionaParticipantes.h"
#include "purchasing/dialogs/requests/AdicionaSolicitacoes.h"
#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamento.h"
#include "purchasing/workspace/valuation/MaterialValuation.h"
#include "purchasing/workspace/conditions/SupplierConditions.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TUpdateSQL.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "framework/U_Loading.h"
#include "framework/FocusEvents.h"
#include "purchasing/workspace/panels/PanelGeometry.h"
#include "purchasing/dialogs/details/U_CotacaoCompraUltimasCompras.h"
#include "purchasing/dialogs/observations/U_CotacaoCompraObservacao.h"
#include "purchasing/workspace/panels/SupplierPanel.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include <QCheckBox>
#include <QCoreApplication>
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

namespace korva {

// Points to the window constructed last; the constructor sets it and the destructor clears it, so
// it is null while no such window exists.
TF_CotacaoCompraDetalhe *F_CotacaoCompraDetalhe = nullptr;

using namespace korva::purchasing;

namespace {

// Turns what is typed into upper case.
class TUpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // The text is rewritten in place and the answer is Acceptable whatever was typed, so this
    // validator changes input but does not reject it. The cursor position is left alone.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

// The order matters here: datasets and data sources come first because buildUi binds grids and
// header controls to them, the button connections come after buildUi because it creates the
// buttons, and the captions are set last.
TF_CotacaoCompraDetalhe::TF_CotacaoCompraDetalhe(QWidget *parent) : TF_DetailGrid2(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalhe"));
    resize(1056, 653);
    // the matrix grids go to their next cell on Enter themselves
    setEnterRule({true, true, true});

    Q_Material = NovaConsulta(this, QStringLiteral("Q_Material"), QString());
    // Changes to the matrix rows are cached in the dataset, with Upd_Material as its update
    // object. This is why gravaPendentes looks at UpdatesPending as well as at the current row.
    Q_Material->SetCachedUpdates(true);
    Upd_Material = new TUpdateSQL(this);
    Upd_Material->setObjectName(QStringLiteral("Upd_Material"));
    Q_Material->SetUpdateObject(Upd_Material);
    // BeforeOpen and AfterOpen work as a pair around every opening of the matrix: the first raises
    // FConsultandoMaterial, the second formats the fields and lowers it again.
    Q_Material->BeforeOpen = [this](TDataSet *) {
        Q_MaterialBeforeOpen();
    };
    Q_Material->AfterOpen = [this](TDataSet *) {
        Q_MaterialAfterOpen();
    };
    DS_Material = new TDataSource(this);
    DS_Material->SetName(QStringLiteral("DS_Material"));
    DS_Material->SetDataSet(Q_Material);

    Q_Parametros = NovaConsulta(this, QStringLiteral("Q_Parametros"), SqlParametros());
    // The parameter type is fixed here once; the value is bound in FormShow, when the company of
    // the process row is known.
    Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetDataType(ftFloat);
    DS_Parametros = new TDataSource(this);
    DS_Parametros->SetName(QStringLiteral("DS_Parametros"));
    DS_Parametros->SetDataSet(Q_Parametros);
    Q_ExisteOrdemCompra = NovaConsulta(this, QStringLiteral("Q_ExisteOrdemCompra"), SqlOrdensDoProcesso());
    Q_Dados_Empresa = NovaConsulta(this, QStringLiteral("Q_Dados_Empresa"), SqlDadosEmpresa());
    Q_Dados_Empresa->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetDataType(ftFloat);
    FFechamento = new TF_CotacaoCompraDetalheFechamento(this);
    FObservacao = new TF_CotacaoCompraObservacao(this);

    // Created without a dataset. The header controls bind to it in buildUi and show data only
    // after FormShow connects it to MainTable.
    DS_Maintable = new TDataSource(this);
    DS_Maintable->SetName(QStringLiteral("DS_Maintable"));

    Q_GeraCotacao = NovaConsulta(this, QStringLiteral("Q_GeraCotacao"), SqlGeraCotacao());
    Q_GeraCotacao->ParamByName(QStringLiteral("id_cotacao_compra"))->SetDataType(ftFloat);
    Q_GeraCotacao->ParamByName(QStringLiteral("tipo"))->SetDataType(ftString);
    Q_GeraCotacao->ParamByName(QStringLiteral("chave"))->SetDataType(ftFloat);
    Q_Proposta = NovaConsulta(this, QStringLiteral("Q_Proposta"), SqlProposta());
    Q_Proposta->ParamByName(QStringLiteral("id_cotacao_compra_fornecedor"))->SetDataType(ftFloat);
    // Both reports read the same Q_Proposta, so each prints whatever supplier the query was last
    // opened for. Reopening it for one report changes the rows of the other.
    ppReport1 = new korva::purchasing::ProposalReport(Q_Proposta, this);
    ppReport1->setObjectName(QStringLiteral("ppReport1"));
    ppReportMail = new korva::purchasing::ProposalReport(Q_Proposta, this);
    ppReportMail->setObjectName(QStringLiteral("ppReportMail"));
    Q_TipoMaterialHomologBRC =
        NovaConsulta(this, QStringLiteral("Q_TipoMaterialHomologBRC"), SqlHomologacaoTipoMaterial());
    Q_TipoMaterialHomologBRC->ParamByName(QStringLiteral("id_tipo_material_brc"))->SetDataType(ftFloat);
    Q_TipoMaterialHomologBRC->ParamByName(QStringLiteral("id_homolog_fornecedor"))->SetDataType(ftFloat);
    // Rows of the matrix come only from the process's requests.
    Q_Material->AfterInsert = [this](TDataSet *ds) {
        Q_MaterialAfterInsert(ds);
    };

    // Has to exist before the timer below, which takes its interval from HintHidePause.
    cxHintStyleController = new korva::purchasing::TcxHintStyleController(this);
    cxHintStyleController->HintHidePause = 5000;
    buildUi();
    // Hides a shown cell hint after the hint controller's pause.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    // The pause is copied once, 5000 ms here. A later change of HintHidePause does not reach the
    // timer by itself.
    Timer1->setInterval(cxHintStyleController->HintHidePause);
    connect(Timer1, &QTimer::timeout, this, [this] { RunGuarded([this] { Timer1Timer(); }); });
    // Zero stands for no supplier position created so far, as positions count from 1.
    FUltimoIndiceFornecedorCriado = 0;
    F_CotacaoCompraDetalhe = this;
    korva::purchasing::ConectaValorizacaoMaterial(this);
    connect(btnIncluirParticipante, &QPushButton::clicked, this,
        [this] { korva::purchasing::AdicionaParticipantes(this); });
    connect(
        btnIncluirSolicitacao, &QPushButton::clicked, this, [this] { korva::purchasing::AdicionaSolicitacoes(this); });
    ConnectHandler(
        btnExcluirSolicitacao, &QPushButton::clicked, this, &TF_CotacaoCompraDetalhe::b_ExcluiSolicitacaoClick);
    // The widgets were built without captions, so this first call gives them their texts and also
    // measures the side columns.
    retranslateUi();
}

TF_CotacaoCompraDetalhe::~TF_CotacaoCompraDetalhe()
{
    // A newer window may have taken over the global pointer in the meantime; in that case it must
    // stay as it is.
    if (F_CotacaoCompraDetalhe == this)
        F_CotacaoCompraDetalhe = nullptr;
}

// Creates and places all fixed widgets and binds them to the data sources. Most texts are left
// empty on purpose, since retranslateUi sets them and has to be able to set them again. The
// supplier panels are not made here but in FormShow, when their number is known.
void TF_CotacaoCompraDetalhe::buildUi()
{
    B_Localiza = AddToolButton(QStringLiteral("B_Localiza"), QString(), QString(), QStyle::SP_BrowserReload, true);
    b_EnviarConvite =
        AddToolButton(QStringLiteral("b_EnviarConvite"), QString(), QString(), QStyle::SP_ArrowForward, true);
    b_vencedor = AddToolButton(QStringLiteral("b_vencedor"), QString(), QString(), QStyle::SP_DialogApplyButton, true);
    b_FecharCotacao =
        AddToolButton(QStringLiteral("b_FecharCotacao"), QString(), QString(), QStyle::SP_DialogOkButton, true);
    ConnectHandler(B_Localiza, &QToolButton::clicked, this, &TF_CotacaoCompraDetalhe::B_LocalizaClick);
    ConnectHandler(b_vencedor, &QToolButton::clicked, this, &TF_CotacaoCompraDetalhe::b_vencedorClick);
    ConnectHandler(b_FecharCotacao, &QToolButton::clicked, this, &TF_CotacaoCompraDetalhe::b_FecharCotacaoClick);
    ConnectHandler(b_EnviarConvite, &QToolButton::clicked, this, &TF_CotacaoCompraDetalhe::b_EnviarConviteClick);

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
    // The limit is set on the inner editor as well as on the control, so that typing stops at 200
    // characters.
    edDescricao->Editor()->setMaxLength(200);
    // The description is kept in upper case, as typed or pasted.
    edDescricao->Editor()->setValidator(new TUpperCaseValidator(edDescricao->Editor()));
    m_lblLocal = new QLabel(header);
    edLocalEntrega = new TDBEdit(header);
    edLocalEntrega->setObjectName(QStringLiteral("edLocalEntrega"));
    edLocalEntrega->SetDataSource(DS_Maintable);
    edLocalEntrega->SetDataField(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"));
    edLocalEntrega->setMaximumWidth(90);
    // The filter catches F3 in this editor and opens the same search as the button beside it; see
    // eventFilter.
    edLocalEntrega->Editor()->installEventFilter(this);
    // Leaving the field looks up the description of the typed code, so code and description in the
    // process row stay together.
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
    // The field is numeric, so the two states are written as 1 and 0 rather than as booleans.
    chkRedespacho->ValueChecked = 1.0;
    chkRedespacho->ValueUnchecked = 0.0;
    // Qt emits toggled for changes made by code as well as by the user, so the destination also
    // follows when the process row sets the box.
    connect(chkRedespacho->CheckBox(), &QCheckBox::toggled, this, [this] { chkRedespachoClick(); });
    lblDestino = new QLabel(header);
    txtDestino = new TDBText(header);
    txtDestino->setObjectName(QStringLiteral("txtDestino"));
    // Only the field name is set here. The data source comes from the list window and is attached
    // in FormShow.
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

    // Matrix area: materials, ideal value, suppliers side by side. The three columns share
    // the height above the grids, the grids' header height and the conditions area below,
    // so that every grid row and every condition row stays level across them.
    using namespace korva::purchasing;
    auto *matrix = new QWidget(ClientArea());
    auto *ml = new QHBoxLayout(matrix);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->setSpacing(2);
    pnlColunaMaterial = new QWidget(matrix);
    pnlColunaMaterial->setObjectName(QStringLiteral("pnlColunaMaterial"));
    auto *mcl = new QVBoxLayout(pnlColunaMaterial);
    mcl->setContentsMargins(0, 0, 0, 0);
    mcl->setSpacing(0);
    auto *topo = new QWidget(pnlColunaMaterial);
    // The ideal value column leaves a gap of the same height at its top instead of a button strip.
    // If the two differ, the grid rows are no longer level.
    topo->setFixedHeight(paineis::AlturaTopo);
    // two rows of buttons above the material grid, so their captions fit the column
    auto *buttons = new QGridLayout(topo);
    buttons->setContentsMargins(0, 1, 0, 1);
    buttons->setSpacing(2);
    btnIncluirSolicitacao = new QPushButton(topo);
    btnIncluirSolicitacao->setObjectName(QStringLiteral("btnIncluirSolicitacao"));
    btnExcluirSolicitacao = new QPushButton(topo);
    btnExcluirSolicitacao->setObjectName(QStringLiteral("btnExcluirSolicitacao"));
    btnIncluirParticipante = new QPushButton(topo);
    btnIncluirParticipante->setObjectName(QStringLiteral("btnIncluirParticipante"));
    imgBRCFOOD = new QLabel(topo);
    imgBRCFOOD->setObjectName(QStringLiteral("imgBRCFOOD"));
    imgBRCFOOD->setText(QStringLiteral("BRC"));
    imgBRCFOOD->setStyleSheet(
        QStringLiteral("color: white; background: #2e7d32; padding: 2px 6px; font-weight: bold;"));
    imgBRCFOOD->hide();
    // The 4 pixels are the strip's top and bottom margins (1 + 1) and the spacing between its two
    // rows (2). In a strip of 50 pixels each button gets 23, and 1 + 23 + 2 + 23 + 1 fills it
    // exactly.
    for (QPushButton *b : {btnIncluirSolicitacao, btnExcluirSolicitacao, btnIncluirParticipante})
        b->setFixedHeight((paineis::AlturaTopo - 4) / 2);
    buttons->addWidget(btnIncluirSolicitacao, 0, 0);
    buttons->addWidget(btnExcluirSolicitacao, 0, 1);
    buttons->addWidget(btnIncluirParticipante, 1, 0);
    auto *extras = new QHBoxLayout;
    extras->setContentsMargins(0, 0, 0, 0);
    extras->addWidget(imgBRCFOOD);
    extras->addStretch(1);
    buttons->addLayout(extras, 1, 1);
    mcl->addWidget(topo);

    auto *cxGrid6 = new QFrame(pnlColunaMaterial);
    cxGrid6->setObjectName(QStringLiteral("cxGrid6"));
    auto *g6 = new QVBoxLayout(cxGrid6);
    g6->setContentsMargins(0, 0, 0, 0);
    g6->setSpacing(0);
    auto *materiais = new TcxGridDBTableView(QStringLiteral("cxGridDBTableView5"), cxGrid6);
    materiais->AddColumn(
        QStringLiteral("cxGridDBTableView5NOME_MATERIAL"), QStringLiteral("NOME_MATERIAL"), tr("Material"), 138);
    materiais->AddColumn(QStringLiteral("cxGridDBTableView5QUANTIDADE_SOLICITACAO"),
        QStringLiteral("QUANTIDADE_SOLICITACAO"), tr("Qtde"), 33);
    materiais->AddColumn(QStringLiteral("cxGridDBTableView5CODIGO_UNIDADE_MEDIDA"),
        QStringLiteral("CODIGO_UNIDADE_MEDIDA"), tr("Und"), 27);
    materiais->AddColumn(QStringLiteral("cxGridDBTableView5CODIGO_MATERIAL"), QStringLiteral("CODIGO_MATERIAL"),
        tr("Código"), 50, false);
    // The grid keeps the address of the style, not a copy, so the style object has to live at
    // least as long as the grid.
    materiais->ContentStyle = &EstiloGrade(QStringLiteral("Padrao"));
    materiais->Bind(DS_Material);
    // Editing is switched off in the view and, further down, in the model too: this grid only
    // shows the materials, while values are typed in the supplier grids.
    materiais->Editing = false;
    materiais->setSelectionBehavior(QAbstractItemView::SelectRows);
    materiais->horizontalHeader()->setFixedHeight(paineis::AlturaCabecalhoGrade);
    // the material's name takes the width the other columns leave
    connect(materiais->Model(), &QAbstractItemModel::modelReset, materiais, [materiais] {
        if (materiais->Model()->columnCount() > 0)
            materiais->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    });
    materiais->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    materiais->setMouseTracking(true);
    MarkAsGridPack(materiais);
    cxGridDBTableView5 = materiais;
    m_materialModel = materiais->Model();
    m_materialModel->ReadOnly = true;
    g6->addWidget(materiais);
    // the footer row of the grids, level with the ideal value's sum
    auto *rodape = new QWidget(cxGrid6);
    rodape->setObjectName(QStringLiteral("cxGrid6Rodape"));
    rodape->setFixedHeight(paineis::AlturaLinha);
    g6->addWidget(rodape);
    mcl->addWidget(cxGrid6, 1);
    // details of the current material: last purchases, stock, adjusted quantities
    auto *detalhes = new QToolButton(topo);
    detalhes->setObjectName(QStringLiteral("cxGridDBTableView5DETALHES"));
    detalhes->setText(QStringLiteral("..."));
    detalhes->setToolTip(tr("Últimas compras e créditos do material"));
    // The dialog works on the current material, so nothing happens while the matrix is closed or
    // has no rows.
    ConnectHandler(detalhes, &QToolButton::clicked, this, [this] {
        if (Q_Material->Active() && !Q_Material->IsEmpty())
            MostraDetalhesMaterial(this);
    });
    detalhes->setFixedHeight((paineis::AlturaTopo - 4) / 2);
    // Inserted before the trailing stretch, not after it, so the button stays next to the BRC
    // label. The layout holds the label and the stretch at this point, so count() - 1 gives index
    // 1, between the two.
    extras->insertWidget(extras->count() - 1, detalhes);
    pnlLegendaCondicoes = paineis::CriaLegendaCondicoes(pnlColunaMaterial);
    mcl->addWidget(pnlLegendaCondicoes);
    ConectaGrade(materiais, false);

    pnlColunaValorIdeal = new QWidget(matrix);
    pnlColunaValorIdeal->setObjectName(QStringLiteral("pnlColunaValorIdeal"));
    // A starting width only; ajustaLargurasColunasLaterais sets it again when the captions or the
    // language change, with 110 as the lower limit.
    pnlColunaValorIdeal->setFixedWidth(110);
    auto *icl = new QVBoxLayout(pnlColunaValorIdeal);
    icl->setContentsMargins(0, 0, 0, 0);
    icl->setSpacing(0);
    icl->addSpacing(paineis::AlturaTopo);
    auto *ideal = new TcxGridDBTableView(QStringLiteral("cxGridDBTableView4"), pnlColunaValorIdeal);
    ideal->AddColumn(
        QStringLiteral("cxGridDBTableView4MENOR_VALOR"), QStringLiteral("MENOR_VALOR"), tr("Valor Ideal"), 100);
    ideal->ContentStyle = &EstiloGrade(QStringLiteral("Valor_Ideal"));
    ideal->Bind(DS_Material);
    ideal->Editing = false;
    ideal->setSelectionBehavior(QAbstractItemView::SelectRows);
    ideal->horizontalHeader()->setFixedHeight(paineis::AlturaCabecalhoGrade);
    ideal->horizontalHeader()->setStretchLastSection(true);
    ideal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars hidden the user cannot scroll this grid by a bar of its own, so its
    // rows have to be moved along with the other grids to stay level.
    ideal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MarkAsGridPack(ideal);
    cxGridDBTableView4 = ideal;
    // Both side grids bind to DS_Material but each has its own model, so settings such as ReadOnly
    // must be made on both.
    m_idealModel = ideal->Model();
    m_idealModel->ReadOnly = true;
    icl->addWidget(ideal, 1);
    SincronizaRolagem(ideal);
    lblTotalMenorValor = new QLabel(pnlColunaValorIdeal);
    lblTotalMenorValor->setObjectName(QStringLiteral("lblTotalMenorValor"));
    lblTotalMenorValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalMenorValor->setFixedHeight(paineis::AlturaLinha);
    paineis::PintaFundo(lblTotalMenorValor, EstiloGrade(QStringLiteral("Valor_Ideal")).Color);
    lblTotalMenorValor->setFont(EstiloGrade(QStringLiteral("Valor_Ideal")).Font);
    icl->addWidget(lblTotalMenorValor);
    // Stands in for the condition captions under the material grid, so that the footer with the
    // sum ends at the same height as the other columns' footers.
    icl->addSpacing(paineis::AlturaCondicoes());

    ScrollBox1 = new QScrollArea(matrix);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // the panels are placed side by side by position (no layout)
    auto *suppliers = new QWidget;
    suppliers->setObjectName(QStringLiteral("ScrollBox1Conteudo"));
    // Room for the top strip, the grid header, three grid rows of 19 pixels (57 in total), the
    // footer and the conditions. Below this height the content stops shrinking with the window.
    suppliers->setMinimumHeight(paineis::AlturaTopo + paineis::AlturaCabecalhoGrade + 3 * 19 + paineis::AlturaLinha
        + paineis::AlturaCondicoes());
    pnlFornecedor = new QWidget(suppliers);
    pnlFornecedor->setObjectName(QStringLiteral("pnlFornecedor"));
    pnlFornecedor->hide();
    // The scroll area takes ownership of the content widget, which was created without a parent.
    ScrollBox1->setWidget(suppliers);
    // As the panels have no layout, their height has to be adjusted by code; the resize event of
    // their container is the trigger.
    suppliers->installEventFilter(this);
    connect(
        btnInicioFornecedores, &QToolButton::clicked, this, [this] { ScrollBox1->horizontalScrollBar()->setValue(0); });
    connect(btnFinalFornecedores, &QToolButton::clicked, this,
        [this] { ScrollBox1->horizontalScrollBar()->setValue(817); });

    // the material column keeps about the width of its columns; the suppliers take the rest
    pnlColunaMaterial->setMinimumWidth(240);
    pnlColunaMaterial->setMaximumWidth(340);
    ml->addWidget(pnlColunaMaterial, 1);
    ml->addWidget(pnlColunaValorIdeal, 0);
    ml->addWidget(ScrollBox1, 4);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(header);
    layout->addWidget(matrix, 1);
}

// The texts the parameter statement gives after the delivery term, for the translation files.
[[maybe_unused]] const char *const kDescricoesPrazoEntrega[] = {
    QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "dias a contar da Data Emissão da O.C."),
    QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "dias a contar da Data Aprovação da O.C."),
    QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "dias a contar da Data Envio da O.C."),
    QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "dias"),
};

// Runs at construction, when the language changes and at the end of AjustaBarraFerramentas,
// because two captions depend on the situation as well as on the language. It must therefore be
// repeatable and must not rely on the text a widget shows at the moment.
void TF_CotacaoCompraDetalhe::retranslateUi()
{
    TF_DetailGrid2::retranslateUi();
    if (DS_Parametros)
        emit DS_Parametros->fieldsChanged(); // the delivery-term texts follow the language
    setWindowTitle(tr("Detalhes Compra de Suprimentos"));
    // Until buildUi has made the toolbar there is nothing more to translate than the window title.
    if (!B_Localiza)
        return;
    B_Localiza->setText(tr("Localiza"));
    B_Localiza->setToolTip(tr("Atualiza Tela"));
    b_EnviarConvite->setText(tr("Enviar Convites"));
    b_EnviarConvite->setToolTip(tr("Enviar convites da orden de compra "));
    // The same two buttons do opposite things depending on the situation: one closes or reopens
    // the purchase, the other obtains or clears the winner. The captions must be kept in step with
    // m_situacao, or the user reads the wrong action.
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
    // Each caption label carries its untranslated source text in the property "legenda".
    // Translating from that and not from the shown text lets the language be switched any number
    // of times.
    if (pnlLegendaCondicoes)
        for (QLabel *l : pnlLegendaCondicoes->findChildren<QLabel *>())
            l->setText(QCoreApplication::translate(
                "TF_CotacaoCompraDetalhe", l->property("legenda").toByteArray().constData()));
    if (auto *materiais = qobject_cast<korva::purchasing::TcxGridDBTableView *>(cxGridDBTableView5)) {
        const QList<QPair<const char *, QString>> titulos {{"NOME_MATERIAL", tr("Material")},
            {"QUANTIDADE_SOLICITACAO", tr("Qtde")}, {"CODIGO_UNIDADE_MEDIDA", tr("Und")},
            {"CODIGO_MATERIAL", tr("Código")}};
        // Columns are found by field name and skipped when absent, so the table of titles does not
        // depend on the order in which the columns were added.
        for (const auto &t : titulos)
            if (auto *c = materiais->ColumnByField(QString::fromLatin1(t.first)))
                c->Caption = t.second;
    }
    if (auto *ideal = qobject_cast<korva::purchasing::TcxGridDBTableView *>(cxGridDBTableView4))
        if (auto *c = ideal->ColumnByField(QStringLiteral("MENOR_VALOR")))
            c->Caption = tr("Valor Ideal");
    retraduzPaineis();
    // Must come after the captions above, because their translated length takes part in the
    // measured widths.
    ajustaLargurasColunasLaterais();
}

// The material column and the ideal value take the width their captions and numbers need
// in the window's language.
void TF_CotacaoCompraDetalhe::ajustaLargurasColunasLaterais()
{
    using namespace korva::purchasing;
    if (!pnlColunaMaterial || !pnlColunaValorIdeal)
        return;
    // Widens one column to fit its caption and a sample text, and returns the width so that the
    // caller can size the panel around it. A missing grid or column gives 0, which leaves the sums
    // and maxima below unaffected.
    auto ajusta = [](TcxGridDBTableView *view, const char *campo, const QString &amostra) {
        TcxGridColumn *c = view ? view->ColumnByField(QString::fromLatin1(campo)) : nullptr;
        if (!c)
            return 0;
        const QFont fonte = view->ContentStyle ? view->ContentStyle->Font : view->font();
        // the designed width stays; the section gets at least the measured width, also
        // after the matrix reopens
        const int largura = qMax(c->Width, paineis::LarguraColuna(view, c->Caption, amostra, fonte));
        const QString nome = QString::fromLatin1(campo);
        auto aplica = [view, nome, largura] {
            const int col = view->Model() ? view->Model()->ColumnOf(nome) : -1;
            // The section is only ever made wider here, so a column that already has more room
            // keeps it.
            if (col >= 0 && view->columnWidth(col) < largura)
                view->setColumnWidth(col, largura);
        };
        aplica();
        // one width rule per column, replaced when the widths are measured again
        static QHash<QString, QMetaObject::Connection> regras;
        // The key joins grid and field, for example cxGridDBTableView5QUANTIDADE_SOLICITACAO, so
        // each column has its own rule.
        const QString chave = view->objectName() + nome;
        // Without this, every change of language would add another rule, and an old one could
        // bring back a width measured for other captions. On the first call the map returns an
        // empty connection, and disconnecting that does nothing.
        QObject::disconnect(regras.value(chave));
        if (view->Model())
            regras.insert(chave, QObject::connect(view->Model(), &QAbstractItemModel::modelReset, view, aplica));
        view->horizontalHeader()->viewport()->update();
        return largura;
    };
    auto *materiais = qobject_cast<TcxGridDBTableView *>(cxGridDBTableView5);
    // The samples are the widest values expected in the columns, not values read from the data, so
    // the widths do not jump when another process is opened.
    const int larguraNumeros = ajusta(materiais, "QUANTIDADE_SOLICITACAO", QStringLiteral("999.999,99"))
        + ajusta(materiais, "CODIGO_UNIDADE_MEDIDA", QStringLiteral("UND"));
    // the condition captions below the grid share the column
    int larguraLegendas = 0;
    if (pnlLegendaCondicoes)
        for (QLabel *l : pnlLegendaCondicoes->findChildren<QLabel *>())
            larguraLegendas = qMax(larguraLegendas,
                l->fontMetrics().horizontalAdvance(l->text()) + l->contentsMargins().left()
                    + l->contentsMargins().right() + 4);
    // The 100 pixels are what the material name keeps beside the number columns. With numbers of
    // 102 and captions of 180 the candidates are 202 and 180, so the floor of 240 applies;
    // captions of 265 give 265.
    const int minima = qMax(240, qMax(larguraLegendas, larguraNumeros + 100));
    pnlColunaMaterial->setMinimumWidth(minima);
    // The maximum must not fall below the minimum: a minimum of 265 keeps the limit of 340, while
    // a minimum of 360 raises it to 360.
    pnlColunaMaterial->setMaximumWidth(qMax(340, minima));

    auto *ideal = qobject_cast<TcxGridDBTableView *>(cxGridDBTableView4);
    // the footer shows the sum of the column, larger than any row
    const int larguraIdeal = ajusta(ideal, "MENOR_VALOR", QStringLiteral("99.999.999,99"));
    // The grid's frame on both sides and 2 spare pixels are added to the column. A column of 120
    // with a frame of 1 gives 120 + 2 + 2 = 124, while a result under 110 is raised to 110.
    if (ideal)
        pnlColunaValorIdeal->setFixedWidth(qMax(110, larguraIdeal + 2 * ideal->frameWidth() + 2));
}

// Reads a key of the current process row as an integer. MainTable must be assigned, since it is
// used here without a check.
qint64 TF_CotacaoCompraDetalhe::chaveMainTable(const char *field) const
{
    return Codigo(MainTable->FieldByName(QString::fromLatin1(field)));
}

// Year and number together identify the process for the supplier count and the material statement;
// neither is enough alone.
ProcessoCompra TF_CotacaoCompraDetalhe::processo() const
{
    return {chaveMainTable("ano_processo"), chaveMainTable("numero_processo")};
}

void TF_CotacaoCompraDetalhe::MostraTotalMenorValor(const QString &texto)
{
    if (lblTotalMenorValor)
        lblTotalMenorValor->setText(texto);
}

// Positions count from 1. If there is no panel for the position, the focus stays where it is.
void TF_CotacaoCompraDetalhe::FocaGradeFornecedor(int n)
{
    if (SupplierPanel *p = Painel(n))
        p->cxGrid->setFocus();
}

int TF_CotacaoCompraDetalhe::TotalFornecedores(bool)
{
    // always read again: suppliers come and go from the dialogs and other windows
    return ContaFornecedores(processo());
}

// The supplier count comes first because it decides which column families the statement has. The
// converter flag is looked up only when there are suppliers, as the statement takes that parameter
// only then. The date handed over is the opening date of the process, not today's.
void TF_CotacaoCompraDetalhe::MontarAbrirQueryMaterial()
{
    const int n = TotalFornecedores(true);
    const QString converter = n > 0 ? ConverteMoedas(chaveMainTable("id_cotacao_compra")) : QString();
    MaterialQuery::Prepara(
        Q_Material, n, processo(), MainTable->FieldByName(QStringLiteral("data_abertura"))->AsDateTime(), converter);
    Q_Material->Open();
}

// Raised for the whole opening, so that other code can tell a row change caused by loading from
// one made by the user.
void TF_CotacaoCompraDetalhe::Q_MaterialBeforeOpen()
{
    FConsultandoMaterial = true;
}

// Prepares the freshly opened matrix: display formats, write protection per supplier position, the
// BRC label and the total of the ideal values. The fields belong to the statement just opened, so
// these settings have to be made after each opening.
void TF_CotacaoCompraDetalhe::Q_MaterialAfterOpen()
{
    // Lowers the flag on every way out, including the early return below and an exception. It is
    // declared before the guard that enables the controls, so it is destroyed after it: the grids
    // refresh while FConsultandoMaterial is still set.
    struct Clear
    {
        bool &flag;
        ~Clear() { flag = false; }
    } clear {FConsultandoMaterial};
    // While a supplier is being inserted the formatting is skipped, but the flag is still lowered
    // by the guard above.
    if (FInserindoFornecedor)
        return;
    // One refresh of the grids for the whole formatting step, not one per field.
    Q_Material->DisableControls();
    struct Enable
    {
        TQuery *q;
        ~Enable() { q->EnableControls(); }
    } enable {Q_Material};
    // Fields are looked up with FindField, so a column the current statement does not have is
    // passed over instead of stopping the opening.
    auto format = [this](const QString &name, const QString &fmt) {
        if (TField *f = Q_Material->FindField(name))
            f->SetDisplayFormat(fmt);
    };
    format(QStringLiteral("menor_valor"), QStringLiteral(",0.00"));
    format(QStringLiteral("total_menor_valor"), QStringLiteral(",0.00"));
    format(QStringLiteral("valor_ultima_compra"), QStringLiteral(",0.00"));
    const int n = TotalFornecedores(false);
    for (int i = 1; i <= n; ++i) {
        // The field name is built from family and position: valor_total for position 2 becomes
        // valor_total_2. These amounts show two decimals, while the unit price below shows five.
        for (const char *f :
            {"valor_imposto", "percentual_icms", "valor_total", "valor_acrescimo", "valor_desconto", "valor_icms_st"})
            format(MaterialQuery::Coluna(QString::fromLatin1(f), i), QStringLiteral(",0.00"));
        format(MaterialQuery::Coluna(QStringLiteral("valor_unitario"), i), QStringLiteral(",0.00000"));
        TField *enc = Q_Material->FindField(MaterialQuery::Coluna(QStringLiteral("encerrada"), i));
        // Prices may be typed only when the closed marker exists, is not null and is zero or less.
        // So encerrada_2 = 0 opens position 2 for typing, while 1, null or a missing column locks
        // it.
        const bool writable = enc && !enc->IsNull() && Codigo(enc) <= 0;
        for (const QString &fam : MaterialQuery::FamiliasEditaveis())
            if (TField *f = Q_Material->FindField(MaterialQuery::Coluna(fam, i)))
                f->SetReadOnly(!writable);
    }
    // Needs Q_Parametros open already. With the parameters closed or empty, the company counts as
    // one that does not use the BRC rules.
    const bool brc = Q_Parametros->Active() && !Q_Parametros->IsEmpty()
        && Q_Parametros->FieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC"))->AsInteger() == 1;
    if (!brc) {
        imgBRCFOOD->hide();
        // -1 means that no count applies, which differs from 0: that is a BRC process without
        // tracked items.
        FItensRastreados = -1;
    } else if (Q_Material->IsEmpty()) {
        imgBRCFOOD->hide();
        FItensRastreados = -1;
    } else {
        const int itens = Q_Material->FieldByName(QStringLiteral("itens_brc_rastreado"))->AsInteger();
        imgBRCFOOD->setVisible(itens > 0);
        FItensRastreados = itens;
    }
    // The sum comes as a column of the rows, so the current row is enough. DisplayText applies the
    // format set above, and therefore this step has to follow the formatting.
    if (Q_Material->Active() && !Q_Material->IsEmpty())
        lblTotalMenorValor->setText(Q_Material->FieldByName(QStringLiteral("total_menor_valor"))->DisplayText());
    else
        lblTotalMenorValor->setText(QString());
}

// Looks at the supplier queries, which must be open by now. Once all participating suppliers are
// closed the winner can be determined, and from then on requests can no longer be added or
// removed.
void TF_CotacaoCompraDetalhe::HabilitaDesabilitaBotaoVencedor()
{
    const int n = TotalFornecedores(true);
    int participantes = 0;
    int encerrados = 0;
    for (int i = 1; i <= n; ++i) {
        // Positions without an open query or without a row do not count as participants. With
        // three positions, one empty and two closed, 2 of 2 are closed and the winner button is
        // enabled.
        TQuery *q = QueryFornecedor(i);
        if (!q || !q->Active() || q->IsEmpty())
            continue;
        ++participantes;
        if (q->FieldByName(QStringLiteral("encerrada"))->AsInteger() == 1)
            ++encerrados;
    }
    // The first condition keeps a process without participants from passing as complete, since 0
    // == 0 would hold.
    const bool todos = participantes > 0 && encerrados == participantes;
    b_vencedor->setEnabled(todos);
    btnIncluirSolicitacao->setEnabled(!todos);
    btnExcluirSolicitacao->setEnabled(!todos);
}

// Decides the situation of the process and sets everything that depends on it. Purchase orders
// take precedence: when there are any, the winner is not looked up at all. Call it after the
// supplier queries are open.
TF_CotacaoCompraDetalhe::SituacaoBarra TF_CotacaoCompraDetalhe::AjustaBarraFerramentas()
{
    // Closed first so that the parameters are bound for the current process and the answer is read
    // again from the database.
    Q_ExisteOrdemCompra->Close();
    LigaCodigo(Q_ExisteOrdemCompra->ParamByName(QStringLiteral("ano_processo")), chaveMainTable("ano_processo"));
    LigaCodigo(Q_ExisteOrdemCompra->ParamByName(QStringLiteral("numero_processo")), chaveMainTable("numero_processo"));
    Q_ExisteOrdemCompra->Open();
    if (!Q_ExisteOrdemCompra->IsEmpty()) {
        m_situacao = SituacaoBarra::ComOrdens;
        // Stays enabled although all else is locked, because in this situation the button reopens
        // the purchase.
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
        // Comes first as it sets the winner and request buttons from the state of the suppliers;
        // the lines below handle only the buttons that depend on a winner.
        HabilitaDesabilitaBotaoVencedor();
        const bool vencedor = ExisteVencedor(chaveMainTable("id_cotacao_compra"));
        m_situacao = vencedor ? SituacaoBarra::ComVencedor : SituacaoBarra::SemVencedor;
        // Closing needs a winner, while invitations and new participants are possible only as long
        // as there is none. Clearing the winner therefore opens these two again.
        b_FecharCotacao->setEnabled(vencedor);
        b_EnviarConvite->setEnabled(!vencedor);
        btnIncluirParticipante->setEnabled(!vencedor);
        lblOrdemCompra->hide();
        txtOrdemCompra->hide();
        chkRedespacho->setEnabled(true);
    }
    // the buttons of every supplier position follow the situation
    for (SupplierPanel *p : std::as_const(m_paineis))
        p->AjustaSituacao(m_situacao == SituacaoBarra::ComOrdens, m_situacao == SituacaoBarra::ComVencedor);
    // Refreshes the captions that depend on the situation just set; the side columns are measured
    // again as part of it.
    retranslateUi();
    return m_situacao;
}

// Loads the window for the process row in MainTable. The sequence counts: parameters before the
// matrix, whose AfterOpen reads them; panels before the supplier queries; and the toolbar after
// those queries, because it counts the closed suppliers.
void TF_CotacaoCompraDetalhe::FormShow()
{
    showMaximized();
    FirstTabField = edDescricao;
    // Connected before the inherited handler runs, so that the header controls already have their
    // row.
    DS_Maintable->SetDataSet(MainTable);
    // The company data belongs to the list window. With another parent, DSEmpresa keeps the value
    // it had.
    if (auto *list = qobject_cast<TF_CotacaoCompra *>(parent()))
        DSEmpresa = list->DSEmpresa;
    txtDestino->SetDataSource(DSEmpresa);
    TF_DetailGrid2::FormShow();

    LoadingScope loading(this, tr("Carregando dados. Por favor aguarde..."), Qt::black, 170);
    // Makes the loading window reachable for the methods called below; the pointer is valid only
    // while the scope object of this method lives.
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
        // A user without an employee row gets 0, the same as one without the permission.
        v_permiteAlterar = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
    }

    Q_Parametros->Close();
    LigaCodigo(Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")), chaveMainTable("codigo_empresa"));
    Q_Parametros->Open();
    // The text after every supplier's delivery term comes from the statement in Portuguese
    // and is shown in the module's language.
    if (TField *prazo = Q_Parametros->FindField(QStringLiteral("descricao_prazo_entrega")))
        prazo->OnGetText = [](const TField *, const QVariant &v) {
            return QCoreApplication::translate("TF_CotacaoCompraDetalhe", v.toString().toUtf8().constData());
        };
    pnlFornecedor->hide();

    const int n = TotalFornecedores(true);
    // One panel per position has to be there before the loop below, OpenQueryFornecedor and the
    // toolbar can work with them.
    CriaComponentesFornecedor(n);
    // the sending modes of this company (the web process on or off)
    for (SupplierPanel *p : std::as_const(m_paineis))
        PreencheTiposEnvio(p->ComboProposta);
    MontarAbrirQueryMaterial();
    OpenQueryFornecedor();
    AjustaBarraFerramentas();

    Q_Dados_Empresa->Close();
    LigaCodigo(Q_Dados_Empresa->ParamByName(QStringLiteral("CODIGO_EMPRESA")), chaveMainTable("codigo_empresa"));
    Q_Dados_Empresa->Open();

    // Called directly because toggled fires only on a change: if the box was unchecked and stays
    // so, the destination would remain visible.
    chkRedespachoClick();
    ScrollBox1->horizontalScrollBar()->setValue(0);
    // Reset before the scope object ends and takes the loading window with it, so that no dangling
    // pointer remains.
    FLoading = nullptr;
}

// Reads the matrix and the supplier queries again. The panels are not rebuilt and the toolbar
// situation is not determined again here.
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
    const QVariant v =
        F_PesquisaGlobal2->Open(QStringLiteral("SELECT /*PRG#7131*/ SEQUENCIAL_LOCAL_ENTREGA \"Código\", "
                                               "DESCRICAO_LOCAL \"Descrição\" FROM KORVA_MAT.LOCAL_ENTREGA"),
            1, 2, 1, pgWordSearch);
    // A null result means nothing was chosen, and the process row stays untouched.
    if (v.isNull())
        return;
    // Only a row in browse state is switched to editing; one that is already being edited or
    // inserted keeps its state and its other changes.
    if (MainTable->State() == dsBrowse)
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("sequencial_local_entrega"))->SetValue(v);
    // The code was set by the program, so the description is fetched at once instead of waiting
    // until the focus leaves the field.
    edLocalEntregaExit();
}

void TF_CotacaoCompraDetalhe::edLocalEntregaExit()
{
    if (!MainTable || !MainTable->Active())
        return;
    // Brings the typed text into the field first; otherwise the lookup would use the previous
    // code.
    edLocalEntrega->UpdateData();
    TField *codigo = MainTable->FieldByName(QStringLiteral("sequencial_local_entrega"));
    // An empty code gives an empty description, so clearing the code also clears the text beside
    // it.
    const QVariant descricao = codigo->IsNull()
        ? QVariant()
        : BuscaCampo(QStringLiteral("KORVA_MAT.LOCAL_ENTREGA"), QStringLiteral("DESCRICAO_LOCAL"),
            QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), Codigo(codigo));
    TField *desc = MainTable->FieldByName(QStringLiteral("descricao_local"));
    // Passing through the field without a change must not put the row into edit state, or closing
    // would have a change to deal with where there is none.
    if (desc->Value() == descricao)
        return;
    if (MainTable->State() == dsBrowse)
        MainTable->Edit();
    desc->SetValue(descricao);
}

void TF_CotacaoCompraDetalhe::chkRedespachoClick()
{
    // Reads the box itself and not the field, because the field may not have received the new
    // state yet when the click is handled.
    const bool marcado = chkRedespacho->CheckBox()->isChecked();
    lblDestino->setVisible(marcado);
    txtDestino->setVisible(marcado);
}

// Serves three cases: the supplier area changed its size, a supplier panel changed its size, or F3
// was pressed in the delivery place field. Resize events are still passed on to the inherited
// filter.
bool TF_CotacaoCompraDetalhe::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::Resize && ScrollBox1) {
        if (watched == ScrollBox1->widget()) {
            ajustaAlturaPaineis();
        } else if (watched->objectName().startsWith(QLatin1String("pnlFornecedor_"))) {
            AlinhaColunasLaterais(static_cast<QWidget *>(watched));
        }
    }
    if (edLocalEntrega && watched == edLocalEntrega->Editor() && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F3) {
        if (b_Local->isEnabled())
            RunGuarded([this] { b_LocalClick(); });
        // F3 is consumed even when the button is disabled, so the key has no other effect in this
        // field.
        return true;
    }
    return TF_DetailGrid2::eventFilter(watched, e);
}

// Stores what is still pending, first the matrix and then each supplier's conditions. Exceptions
// are not caught here, so a refused row ends the method and reaches the caller, which lets the
// closing be called off.
void TF_CotacaoCompraDetalhe::gravaPendentes()
{
    // Without an open process row that has its key there is nothing the entries could belong to.
    if (!MainTable || !MainTable->Active() || MainTable->FieldByName(QStringLiteral("id_cotacao_compra"))->IsNull())
        return;
    // With a winner recorded the quotation is settled, so later entries are left unsaved.
    if (ExisteVencedor(chaveMainTable("id_cotacao_compra")))
        return;
    // Both checks are needed: the first covers rows already in the cache, the second the current
    // row whose edits have not been posted.
    if (Q_Material->Active() && (Q_Material->UpdatesPending() || RegistroAlterado(Q_Material))) {
        // Post belongs to a row being edited. When only cached changes are left the row is in
        // browse state, so it is put into editing first and Post has something to act on.
        if (Q_Material->State() == dsBrowse)
            Q_Material->Edit();
        Q_Material->Post();
    }
    for (SupplierPanel *p : std::as_const(m_paineis)) {
        TQuery *q = p->Q_Fornecedor;
        if (!q->Active() || !(q->UpdatesPending() || RegistroAlterado(q)))
            continue;
        // Unlike the matrix above, a query in browse state skips Post, since its cached changes go
        // out with ApplyUpdates anyway.
        if (q->State() == dsEdit || q->State() == dsInsert)
            q->Post();
        q->ApplyUpdates();
        // Empties the cache and so must follow ApplyUpdates. If applying raises an exception this
        // line is not reached, and the changes remain pending for another try.
        q->CommitUpdates();
    }
}

// Closing: after the template's question about the process row, what the buyer typed in
// the matrix and in the supplier conditions is stored (unless winners are recorded). A row
// the server or a check refuses calls the closing off, so that it can be corrected.
void TF_CotacaoCompraDetalhe::FormClose()
{
    gravaPendentes();
}

void TF_CotacaoCompraDetalhe::closeEvent(QCloseEvent *e)
{
    // The inherited handler comes first, as it can refuse the closing; nothing may be cancelled or
    // refreshed while the window stays open.
    TF_DetailGrid2::closeEvent(e);
    if (!e->isAccepted())
        return;
    // A row still in editing after the closing was accepted is not going to be saved, so its
    // changes are dropped before the list reads its rows again.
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

} // namespace korva
