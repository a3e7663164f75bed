/*
 * Shows the workspace's current material on three pages: last purchases with a price chart, stock,
 * and participants whose quoted quantity differs. MostraDetalhesMaterial posts a pending edit,
 * builds the dialog and shows it; the first show event runs carrega, which reads the workspace's
 * current rows, binds the parameters and opens the three grid queries. Their AfterOpen handlers
 * set formats and titles from the column tables below, which also choose the grid columns. The
 * fourth query is opened only to change a justification, after which the list of adjusted
 * quantities is read again.
 */
#include "purchasing/dialogs/details/U_CotacaoCompraUltimasCompras.h"

#include "data/DecimalExato.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "framework/ExceptionHandler.h"
#include "framework/ModalService.h"
#include "framework/controls/BindView.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/dialogs/details/LastPurchasesStatements.h"
#include "purchasing/dialogs/details/PriceChart.h"
#include "purchasing/dialogs/justification/U_CotacaoCompraDetalheJustificativa.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include <QAction>
#include <QChartView>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace korva {

using namespace korva::purchasing;

TF_CotacaoCompraUltimasCompras *F_CotacaoCompraUltimasCompras = nullptr;

namespace {

// One grid column: the field name and its title as source text. The title is only marked for
// translation here; rotula looks the translation up at run time, so the same table serves a change
// of language.
struct Coluna
{
    const char *campo;
    const char *titulo;
};

const Coluna kUltimasCompras[] = {{"DATA", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Data")},
    {"CODIGO_EMPRESA", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Empresa")},
    {"NOTA_ENTRADA", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Nota Entrada")},
    {"QUANTIDADE_CONVERSAO", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Quantidade")},
    {"CODIGO_UNIDADE_MEDIDA", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Und")},
    {"VALOR_ULTIMA_COMPRA", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Valor")},
    {"FORNECEDOR_ULTIMA_COMPRA", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Fornecedor")}};
const Coluna kEstoque[] = {
    {"CODIGO_EMPRESA", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Código Empresa")},
    {"CODIGO_ALMOXARIFADO", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Código")},
    {"NOME", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Almoxarifado")},
    {"QUANTIDADE_ATUAL", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Quantidade")},
    {"CODIGO_UNIDADE_MEDIDA", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Und")}};
const Coluna kQtdeAjustada[] = {
    {"CODIGO_FORNECEDOR", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Código")},
    {"RAZAO_SOCIAL", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Participante")},
    {"QUANTIDADE_AJUSTADA", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Qtde Ajustada")},
    {"CODIGO_UNIDADE_MEDIDA", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Und")},
    {"JUSTIFICATIVA_QUANTIDADE", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraUltimasCompras", "Justiticativa")}};

// Taking the array by reference keeps its length in the type, so the loop covers a table of
// whatever size without a separate count.
template<size_t N> QStringList campos(const Coluna (&colunas)[N])
{
    QStringList l;
    for (const Coluna &c : colunas)
        l << QString::fromLatin1(c.campo);
    return l;
}

// Called after each opening and on a change of language. A closed query is skipped, since its
// titles will be set when it opens, and so is a column that the result does not have.
template<size_t N> void rotula(TQuery *q, const Coluna (&colunas)[N])
{
    if (!q->Active())
        return;
    for (const Coluna &c : colunas)
        if (TField *f = q->FindField(QString::fromLatin1(c.campo)))
            f->SetDisplayLabel(QCoreApplication::translate("korva::TF_CotacaoCompraUltimasCompras", c.titulo));
}

// Only the display changes: a unit price of 33.333333 is shown with two decimals, while the field
// keeps its six.
void formata(TQuery *q, std::initializer_list<const char *> nomes)
{
    for (const char *n : nomes)
        if (TField *f = q->FindField(QString::fromLatin1(n)))
            f->SetDisplayFormat(QStringLiteral(",0.00"));
}

// The header's columns can be hidden and shown again by the user (right click).
void ColunasOcultaveis(QTableView *v)
{
    QHeaderView *h = v->horizontalHeader();
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is the context object of the connection, so the connection ends with the grid and
    // the captured pointers are not used afterwards.
    QObject::connect(h, &QHeaderView::customContextMenuRequested, v, [v, h](const QPoint &pos) {
        // Built anew for each request, so it shows the current titles and hidden columns. Living
        // on the stack is enough because exec returns only once the menu is closed.
        QMenu menu(v);
        QAbstractItemModel *m = v->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            QAction *a = menu.addAction(m->headerData(c, Qt::Horizontal).toString());
            a->setCheckable(true);
            a->setChecked(!v->isColumnHidden(c));
            // Connected after the check mark is set, so that filling the menu does not itself hide
            // or show a column.
            QObject::connect(a, &QAction::toggled, v, [v, c](bool on) { v->setColumnHidden(c, !on); });
        }
        menu.exec(h->mapToGlobal(pos));
    });
}

} // namespace

// The workspace is both the parent and the source of the data read later through m_workspace, so
// it must outlive the dialog. Nothing is opened here; the queries are created first because the
// grids' data sources need them.
TF_CotacaoCompraUltimasCompras::TF_CotacaoCompraUltimasCompras(TF_CotacaoCompraDetalhe *workspace)
    : TF_Single_Form(workspace), m_workspace(workspace)
{
    setObjectName(QStringLiteral("F_CotacaoCompraUltimasCompras"));
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(900, 600);

    Q_UltimasCompras = NovaConsulta(this, QStringLiteral("Q_UltimasCompras"), SqlUltimasCompras());
    Q_Estoque = NovaConsulta(this, QStringLiteral("Q_Estoque"), SqlEstoqueMaterial());
    Q_QtdeAjustada = NovaConsulta(this, QStringLiteral("Q_QtdeAjustada"), SqlQuantidadesAjustadas());
    Q_Fornecedor = NovaConsulta(this, QStringLiteral("Q_Fornecedor"), SqlFornecedorDoProcesso());
    // The casts in these handlers rely on each being called with the query it is set on.
    Q_UltimasCompras->AfterOpen = [](TDataSet *ds) {
        formata(static_cast<TQuery *>(ds), {"VALOR_ULTIMA_COMPRA", "QUANTIDADE_CONVERSAO"});
        rotula(static_cast<TQuery *>(ds), kUltimasCompras);
    };
    Q_Estoque->AfterOpen = [](TDataSet *ds) {
        formata(static_cast<TQuery *>(ds), {"QUANTIDADE_ATUAL"});
        rotula(static_cast<TQuery *>(ds), kEstoque);
    };
    Q_QtdeAjustada->AfterOpen = [](TDataSet *ds) {
        formata(static_cast<TQuery *>(ds), {"QUANTIDADE_AJUSTADA"});
        rotula(static_cast<TQuery *>(ds), kQtdeAjustada);
    };

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    auto *cabecalho = new QGridLayout;
    m_rotMaterial = new QLabel(ClientArea());
    m_rotDescricao = new QLabel(ClientArea());
    m_rotQtde = new QLabel(ClientArea());
    lblMaterial = new QLabel(ClientArea());
    lblMaterial->setObjectName(QStringLiteral("lblMaterial"));
    lblDescricao = new QLabel(ClientArea());
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    lbnTextQtde = new QLabel(ClientArea());
    lbnTextQtde->setObjectName(QStringLiteral("lbnTextQtde"));
    for (QLabel *l : {lblMaterial, lblDescricao, lbnTextQtde}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    cabecalho->addWidget(m_rotMaterial, 0, 0);
    cabecalho->addWidget(m_rotDescricao, 0, 1);
    cabecalho->addWidget(m_rotQtde, 0, 2);
    cabecalho->addWidget(lblMaterial, 1, 0);
    cabecalho->addWidget(lblDescricao, 1, 1);
    cabecalho->addWidget(lbnTextQtde, 1, 2);
    cabecalho->setColumnStretch(1, 1);
    layout->addLayout(cabecalho);

    PageControl1 = new QTabWidget(ClientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    // last purchases: the table and the unit price over time beside it
    auto *paginaCompras = new QSplitter(Qt::Horizontal, PageControl1);
    paginaCompras->setObjectName(QStringLiteral("TabUltimasCompras"));
    // A widget created with a splitter as its parent joins the splitter by itself. Creation order
    // therefore makes the grid pane 0 and the chart pane 1, which the stretch factors below count
    // on.
    GridUltimasCompras = novaGrade(QStringLiteral("GridUltimasCompras"),
        NovaFonte(this, QStringLiteral("DS_UltimasCompras"), Q_UltimasCompras), campos(kUltimasCompras), paginaCompras);
    auto *grafico = new QWidget(paginaCompras);
    auto *gl = new QVBoxLayout(grafico);
    gl->setContentsMargins(0, 0, 0, 0);
    GraficoPreco = CriaGraficoPreco(grafico);
    GraficoPreco->setObjectName(QStringLiteral("GraficoPreco"));
    // Shares the pane with the chart; desenhaGrafico shows one or the other.
    m_semCompras = new QLabel(grafico);
    m_semCompras->setAlignment(Qt::AlignCenter);
    gl->addWidget(GraficoPreco, 1);
    gl->addWidget(m_semCompras);
    paginaCompras->setStretchFactor(0, 3);
    paginaCompras->setStretchFactor(1, 2);
    // The tabs are added without a title and retranslateUi names them by index, so the order of
    // the three addTab calls must match the indexes used there.
    PageControl1->addTab(paginaCompras, QString());

    GridEstoque = novaGrade(QStringLiteral("GridEstoque"), NovaFonte(this, QStringLiteral("DS_Estoque"), Q_Estoque),
        campos(kEstoque), PageControl1);
    PageControl1->addTab(GridEstoque, QString());

    auto *paginaAjustes = new QWidget(PageControl1);
    paginaAjustes->setObjectName(QStringLiteral("TabQtdeAjustada"));
    auto *al = new QVBoxLayout(paginaAjustes);
    al->setContentsMargins(0, 0, 0, 0);
    auto *barra = new QHBoxLayout;
    btnAlterar = new QToolButton(paginaAjustes);
    btnAlterar->setObjectName(QStringLiteral("btnAlterar"));
    btnAlterar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnAlterar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    barra->addWidget(btnAlterar);
    barra->addStretch(1);
    al->addLayout(barra);
    GridQtdeAjustada = novaGrade(QStringLiteral("GridQtdeAjustada"),
        NovaFonte(this, QStringLiteral("DS_QtdeAjustada"), Q_QtdeAjustada), campos(kQtdeAjustada), paginaAjustes);
    GridQtdeAjustada->setWordWrap(true);
    ColunasOcultaveis(GridQtdeAjustada);
    al->addWidget(GridQtdeAjustada, 1);
    PageControl1->addTab(paginaAjustes, QString());
    ConnectHandler(btnAlterar, &QToolButton::clicked, this, &TF_CotacaoCompraUltimasCompras::btnAlterarClick);

    F_CotacaoCompraUltimasCompras = this;
    // Comes last because it writes to the widgets created above, whose texts were left empty until
    // now.
    TF_CotacaoCompraUltimasCompras::retranslateUi();
}

TF_CotacaoCompraUltimasCompras::~TF_CotacaoCompraUltimasCompras()
{
    // A dialog built later may have taken over the global, which then must not be cleared.
    if (F_CotacaoCompraUltimasCompras == this)
        F_CotacaoCompraUltimasCompras = nullptr;
}

// Builds one grid over a data source. Editing is shut off twice, in the model and in the view's
// triggers. The grid is only given a parent here; a caller that uses a layout or a tab must still
// add it there.
QTableView *TF_CotacaoCompraUltimasCompras::novaGrade(
    const QString &nome, TDataSource *fonte, const QStringList &colunas, QWidget *pai)
{
    auto *modelo = new TDataSetModel(fonte, this);
    modelo->ReadOnly = true;
    modelo->SetColumns(colunas);
    auto *v = new QTableView(pai);
    v->setObjectName(nome);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setStretchLastSection(true);
    BindView(modelo, v);
    return v;
}

void TF_CotacaoCompraUltimasCompras::retranslateUi()
{
    TF_Single_Form::retranslateUi();
    setWindowTitle(tr("Detalhes"));
    // A call that arrives before the pages exist stops here; the one at the end of the constructor
    // sets the texts.
    if (!PageControl1)
        return;
    m_rotMaterial->setText(tr("Material"));
    m_rotDescricao->setText(tr("Descrição"));
    m_rotQtde->setText(tr("Qtde Solicitada"));
    PageControl1->setTabText(0, tr("Últimas Compras"));
    PageControl1->setTabText(1, tr("Estoque"));
    PageControl1->setTabText(2, tr("Quantidades Ajustadas"));
    btnAlterar->setText(tr("Alterar"));
    btnAlterar->setToolTip(tr("Alterar Remessa"));
    m_semCompras->setText(tr("Nenhuma compra registrada para o material."));
    // These matter when the language changes while the dialog is open; during construction the
    // queries are closed and rotula returns at once.
    rotula(Q_UltimasCompras, kUltimasCompras);
    rotula(Q_Estoque, kEstoque);
    rotula(Q_QtdeAjustada, kQtdeAjustada);
    AtualizaTitulosGraficoPreco(GraficoPreco);
}

void TF_CotacaoCompraUltimasCompras::showEvent(QShowEvent *e)
{
    TF_Single_Form::showEvent(e);
    // A window can receive several show events, and only the first may load. The flag is raised
    // before loading, so a load that fails is not tried again by the next event.
    if (!m_carregado) {
        m_carregado = true;
        RunGuarded([this] { carrega(); });
    }
}

// Takes the material and the process from the workspace's current rows. MainTable must already
// stand on the process, as its year and number are read directly.
void TF_CotacaoCompraUltimasCompras::carrega()
{
    TDataSet *material = m_workspace->Q_Material;
    TDataSet *processo = m_workspace->MainTable;
    // Without a current material the header labels stay blank and the code passed on is 0.
    const bool temMaterial = material && material->Active() && !material->IsEmpty();
    const qint64 codigo =
        temMaterial ? material->FieldByName(QStringLiteral("codigo_material"))->AsDecimal().ParaInteiro() : 0;
    if (temMaterial) {
        lblMaterial->setText(QString::number(codigo));
        lblDescricao->setText(material->FieldByName(QStringLiteral("nome_material"))->AsString());
        // DisplayText keeps the number format of the workspace's field, and the unit follows after
        // a space: a quantity shown as 5,00 in KG reads "5,00 KG".
        lbnTextQtde->setText(material->FieldByName(QStringLiteral("quantidade_solicitacao"))->DisplayText()
            + QLatin1Char(' ') + material->FieldByName(QStringLiteral("codigo_unidade_medida"))->AsString());
    }
    for (TQuery *q : {Q_UltimasCompras, Q_Estoque})
        LigaCodigo(q->ParamByName(QStringLiteral("codigo_material")), codigo);
    // Q_Fornecedor receives the process here but stays closed; its supplier code depends on the
    // row chosen when btnAlterarClick runs.
    for (TQuery *q : {Q_QtdeAjustada, Q_Fornecedor}) {
        LigaCodigo(q->ParamByName(QStringLiteral("ano_processo")),
            processo->FieldByName(QStringLiteral("ano_processo"))->AsDecimal().ParaInteiro());
        LigaCodigo(q->ParamByName(QStringLiteral("numero_processo")),
            processo->FieldByName(QStringLiteral("numero_processo"))->AsDecimal().ParaInteiro());
    }
    LigaCodigo(Q_QtdeAjustada->ParamByName(QStringLiteral("codigo_material")), codigo);
    // The parameters must all be bound by now. Opening also sets formats and titles through
    // AfterOpen, so the column widths below are measured on the final texts.
    Q_UltimasCompras->Open();
    Q_Estoque->Open();
    Q_QtdeAjustada->Open();
    // columns as wide as what they show; the last one takes the rest
    for (QTableView *v : {GridUltimasCompras, GridEstoque, GridQtdeAjustada})
        v->resizeColumnsToContents();
    PageControl1->setCurrentIndex(0);
    // Must follow the opening of Q_UltimasCompras, whose rows supply the points.
    desenhaGrafico();
}

// Turns the loaded purchases into date and price pairs, addressing rows by number. With ten rows
// the loop runs from 9, the oldest, down to 0, the newest; with none it starts at -1 and the list
// stays empty. The prices remain exact decimals until the chart converts them.
QList<QPair<QDateTime, DecimalExato>> TF_CotacaoCompraUltimasCompras::PontosDoGrafico() const
{
    QList<QPair<QDateTime, DecimalExato>> pontos;
    if (!Q_UltimasCompras->Active())
        return pontos;
    const int colData = Q_UltimasCompras->FieldByName(QStringLiteral("DATA"))->Index();
    const int valor = Q_UltimasCompras->FieldByName(QStringLiteral("VALOR_ULTIMA_COMPRA"))->Index();
    // newest first on the page: the chart reads them oldest first
    for (int r = Q_UltimasCompras->RecordCount() - 1; r >= 0; --r)
        pontos.append({Q_UltimasCompras->RowValue(r, colData).toDateTime(),
            Q_UltimasCompras->RowValue(r, valor).value<DecimalExato>()});
    return pontos;
}

void TF_CotacaoCompraUltimasCompras::desenhaGrafico()
{
    const auto pontos = PontosDoGrafico();
    // Also called with an empty list, which clears whatever the chart held before it is hidden in
    // favour of the notice.
    PreencheGraficoPreco(GraficoPreco, pontos);
    GraficoPreco->setVisible(!pontos.isEmpty());
    m_semCompras->setVisible(pontos.isEmpty());
}

// Opens the justification of the selected participant for change and then reads the list again.
// Without a selected row there is nothing to change and the click is ignored.
void TF_CotacaoCompraUltimasCompras::btnAlterarClick()
{
    if (!Q_QtdeAjustada->Active() || Q_QtdeAjustada->IsEmpty())
        return;
    // The query may still be open from an earlier click and would keep that supplier's row;
    // closing it first lets the new code take effect.
    Q_Fornecedor->Close();
    LigaCodigo(Q_Fornecedor->ParamByName(QStringLiteral("codigo_fornecedor")),
        Q_QtdeAjustada->FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))->AsDecimal().ParaInteiro());
    Q_Fornecedor->Open();
    {
        // The dialog gets its query, flags and text before it is shown. The inner block destroys
        // it before the list below is closed and reopened.
        std::unique_ptr<TF_CotacaoCompraDetalheJustificativa> j(new TF_CotacaoCompraDetalheJustificativa(this));
        j->QueryFornecedor = Q_Fornecedor;
        j->vencedor = false;
        j->alteracaoJustificativa = true;
        j->Memo1->setPlainText(Q_QtdeAjustada->FieldByName(QStringLiteral("JUSTIFICATIVA_QUANTIDADE"))->AsString());
        ShowModal(j.get());
    }
    // Closing loses the current row, so its supplier code is kept to find the participant again.
    // If the two quantities have become equal meanwhile, the participant has left the list and
    // there is no row to return to.
    const QVariant fornecedor = Q_QtdeAjustada->FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))->Value();
    Q_QtdeAjustada->Close();
    // Runs with the process and material bound in carrega, and AfterOpen sets the formats and
    // titles again.
    Q_QtdeAjustada->Open();
    Q_QtdeAjustada->Locate(QStringLiteral("CODIGO_FORNECEDOR"), fornecedor);
}

// Entry point for the workspace: creates the dialog, shows it modally and destroys it on return.
void MostraDetalhesMaterial(TF_CotacaoCompraDetalhe *workspace)
{
    TDataSet *material = workspace->Q_Material;
    // Only a row being edited or inserted is posted, and this happens before the dialog exists, so
    // the details are read after the user's pending changes were written.
    if (material->Active() && (material->State() == dsEdit || material->State() == dsInsert))
        material->Post();
    workspace->AtualizaDadosFornecedor(0);
    // The dialog has a parent, yet it is destroyed as soon as this function ends, even by an
    // exception; otherwise one dialog per call would remain until the workspace closes.
    std::unique_ptr<TF_CotacaoCompraUltimasCompras> dlg(new TF_CotacaoCompraUltimasCompras(workspace));
    ShowModal(dlg.get());
}

} // namespace korva
