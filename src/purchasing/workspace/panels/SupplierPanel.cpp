// A supplier position of the quotation workspace: its datasets, its panel and its state
// rules.

#include "purchasing/workspace/panels/SupplierPanel.h"

#include "framework/controls/DBControls.h"
#include "framework/ExceptionHandler.h"
#include "purchasing/quotation/FieldValues.h"
#include "framework/FocusEvents.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/workspace/panels/PanelGeometry.h"
#include "purchasing/quotation/ProcessoCompra.h"
#include "purchasing/quotation/SupplierStatements.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

namespace purchasing {

using namespace paineis;

namespace {

// A row of the conditions area: a fixed-height strip laid out left to right.
QHBoxLayout *linha(QWidget *bloco, int linhas = 1)
{
    // The strip becomes the real parent of the row's widgets: they are created on the block, and
    // adding them to this layout moves them into the strip.
    auto *strip = new QWidget(bloco);
    strip->setFixedHeight(linhas * AlturaLinha);
    auto *l = new QHBoxLayout(strip);
    l->setContentsMargins(2, 0, 2, 0);
    l->setSpacing(2);
    // The block needs its vertical layout by now, so pilha has to run on it before the first row;
    // without it the cast gives null. Rows appear in the order of the calls.
    qobject_cast<QVBoxLayout *>(bloco->layout())->addWidget(strip);
    return l;
}

// Margins and spacing are zero because the block heights are computed as plain sums of row
// heights; any gap would push the rows out of line with the legend.
QVBoxLayout *pilha(QWidget *w)
{
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

// A dataset that is missing, closed or empty counts as having no row.
bool temLinha(const TDataSet *ds)
{
    return ds && ds->Active() && !ds->IsEmpty();
}

// Paints what is typed into a widget and its parts.
void colore(QWidget *w, const QColor &cor)
{
    if (!w)
        return;
    QPalette p = w->palette();
    // Base is the background of entry fields, unlike the Window role that PintaFundo sets for
    // panels and labels.
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
    for (QWidget *c : w->findChildren<QWidget *>())
        c->setPalette(p);
}

// A null text means that the caption stays as it is and only the hint changes. The test is isNull
// and not isEmpty, so an empty but non-null text would clear the caption.
void textoBotao(QAbstractButton *b, const QString &texto, const QString &dica)
{
    if (!texto.isNull())
        b->setText(texto);
    b->setToolTip(dica);
}

} // namespace

// Appends the position number: "btnMoeda" at position 3 gives "btnMoeda_3".
QString SupplierPanel::nome(const char *base) const
{
    return QString::fromLatin1(base) + QLatin1Char('_') + QString::number(m_n);
}

// Creates a named widget and enters it in the map that Componente searches. The parent owns the
// widget; the map only points to it.
template<typename T> T *SupplierPanel::cria(const char *base, QWidget *parent)
{
    auto *c = new T(parent);
    c->setObjectName(nome(base));
    m_componentes.insert(c->objectName().toLower(), c);
    return c;
}

// The window owns the panel. constroi uses the window's scroll box, data sources, sending modes
// and grid connection, so these have to exist before a panel is created.
SupplierPanel::SupplierPanel(TF_CotacaoCompraDetalhe *w, int n) : QObject(w), m_w(w), m_n(n)
{
    setObjectName(nome("korvaPainelFornecedor"));
    constroi();
}

// Upper and lower case do not matter, since keys are stored and looked up in lower case. An
// unknown name gives null.
QObject *SupplierPanel::Componente(const QString &nomeComponente) const
{
    return m_componentes.value(nomeComponente.toLower());
}

// Builds the whole position in one pass, and the order counts: the datasets first, since the
// fields bind to them, then the blocks from top to bottom, then their stacking and tab order. No
// query is opened here; PreparaFornecedor and PreparaPrazos supply the parameter values later.
void SupplierPanel::constroi()
{
    // datasets of the position
    Upd_Fornecedor = new TUpdateSQL(this);
    Upd_Fornecedor->setObjectName(nome("Upd_Fornecedor"));
    // One statement each for changed, new and removed rows, used by the cached updates of
    // Q_Fornecedor through SetUpdateObject below.
    Upd_Fornecedor->ModifySQL.SetText(SqlAtualizaFornecedor());
    Upd_Fornecedor->InsertSQL.SetText(SqlInsereLinhaFornecedor());
    Upd_Fornecedor->DeleteSQL.SetText(SqlExcluiLinhaFornecedor());
    Q_Fornecedor = NovaConsulta(this, nome("Q_Fornecedor"), SqlFornecedor());
    Q_Fornecedor->ParamByName(QStringLiteral("ordem"))->SetDataType(ftInteger);
    Q_Fornecedor->ParamByName(QStringLiteral("ano_processo"))->SetDataType(ftFloat);
    Q_Fornecedor->ParamByName(QStringLiteral("numero_processo"))->SetDataType(ftFloat);
    Q_Fornecedor->SetCachedUpdates(true);
    Q_Fornecedor->SetUpdateObject(Upd_Fornecedor);
    // The handler passes on the dataset alone, so the window has to work out the position from it.
    Q_Fornecedor->AfterOpen = [this_w = m_w](TDataSet *ds) {
        this_w->Q_FornecedorAfterOpen(ds);
    };
    DS_Fornecedor = NovaFonte(this, nome("DS_Fornecedor"), Q_Fornecedor);
    Q_PrazoPagamento = NovaConsulta(this, nome("Q_PrazoPagamento"), SqlPrazoPagamento());
    Q_PrazoPagamento->ParamByName(QStringLiteral("codigo_fornecedor"))->SetDataType(ftFloat);
    DS_PrazoPagamento = NovaFonte(this, nome("DS_PrazoPagamento"), Q_PrazoPagamento);
    // These five are not made through cria, so they are entered in the map by hand; otherwise
    // Componente would not find them.
    for (QObject *c : std::initializer_list<QObject *> {
             Upd_Fornecedor, Q_Fornecedor, DS_Fornecedor, Q_PrazoPagamento, DS_PrazoPagamento})
        m_componentes.insert(c->objectName().toLower(), c);
    TDataSource *ds = DS_Fornecedor;

    const QColor cor = CorPainel(m_n);
    const QColor corCab = CorCabecalho(m_n);
    auto painel = [this](const char *base, QWidget *parent, const QColor &fundo) {
        auto *p = cria<QFrame>(base, parent);
        PintaFundo(p, fundo);
        return p;
    };
    // One pixel less than the row leaves a gap between buttons of neighbouring rows. The button
    // has no action yet; handlers are connected separately.
    auto botao = [this](const char *base, QWidget *parent, const QString &texto, const QString &dica = QString()) {
        auto *b = cria<QToolButton>(base, parent);
        b->setText(texto);
        b->setToolTip(dica);
        b->setAutoRaise(true);
        b->setFixedHeight(AlturaLinha - 1);
        return b;
    };
    // The source is a parameter because not all texts come from the supplier's row: the delivery
    // term reads DS_Parametros.
    auto texto = [this, cor](const char *base, QWidget *parent, TDataSource *fonte, const char *campo) {
        auto *t = cria<TDBText>(base, parent);
        t->SetDataSource(fonte);
        t->SetDataField(QString::fromLatin1(campo));
        PintaFundo(t, cor);
        return t;
    };
    // Binds a control to the supplier's row and returns it with its own type, so that creating,
    // binding and assigning fit in one statement.
    auto dado = [this, ds](auto *c, const char *campo) {
        c->SetDataSource(ds);
        c->SetDataField(QString::fromLatin1(campo));
        return c;
    };

    // the supplier panel in the scroll box
    QWidget *conteudo = m_w->ScrollBox1->widget();
    pnlFornecedor = painel("pnlFornecedor", conteudo, cor);
    pnlFornecedor->setFrameShape(QFrame::NoFrame);
    // -1 stands until AplicaEstado stores the homologacao value it is given.
    pnlFornecedor->setProperty("tag", -1);
    // The scroll box may have no useful height yet when the position is created, hence the lower
    // limit of 200.
    pnlFornecedor->setGeometry(0, 0, LarguraPainel, qMax(conteudo->height(), 200));
    pnlFornecedor->setMinimumWidth(LarguraPainel);
    // Hidden from the start. This class only hides the panel; showing it is left to its user.
    pnlFornecedor->hide();
    pnlFornecedor->installEventFilter(m_w); // resized: the side columns follow
    QVBoxLayout *pl = pilha(pnlFornecedor);

    // navigation panel: its buttons are never visible
    pnlMovimentacao = painel("pnlMovimentacao", pnlFornecedor, cor);
    // With height 0 and hidden buttons the panel takes no room, yet it stays the first block of
    // the stack and of the tab order.
    pnlMovimentacao->setFixedHeight(0);
    auto *ml = new QHBoxLayout(pnlMovimentacao);
    ml->setContentsMargins(0, 0, 0, 0);
    btnVolta = botao("btnVolta", pnlMovimentacao, QStringLiteral("<<"));
    btnAvanca = botao("btnAvanca", pnlMovimentacao, QStringLiteral(">>"));
    btnVolta->hide();
    btnAvanca->hide();
    ml->addWidget(btnVolta);
    ml->addWidget(btnAvanca);

    // header: name, salesperson, status picture and remove button
    PanelFornecedor = painel("PanelFornecedor", pnlFornecedor, corCab);
    PanelFornecedor->setFixedHeight(AlturaTopo);
    PanelFornecedor->setFrameShape(QFrame::Panel);
    PanelFornecedor->setFrameShadow(QFrame::Raised);
    auto *cl = new QHBoxLayout(PanelFornecedor);
    cl->setContentsMargins(4, 2, 2, 2);
    auto *nomes = new QVBoxLayout;
    nomes->setSpacing(0);
    txtRazaoFornecedor = cria<QLabel>("txtRazaoFornecedor", PanelFornecedor);
    QFont fr = txtRazaoFornecedor->font();
    fr.setBold(true);
    fr.setUnderline(true);
    txtRazaoFornecedor->setFont(fr);
    txtRazaoFornecedor->setCursor(Qt::PointingHandCursor);
    txtVendedorFornecedor = cria<QLabel>("txtVendedorFornecedor", PanelFornecedor);
    nomes->addWidget(txtRazaoFornecedor);
    nomes->addWidget(txtVendedorFornecedor);
    // The names take all the spare width, which keeps the picture and the remove button at the
    // right edge.
    cl->addLayout(nomes, 1);
    pnlBotoesFornecedor = painel("pnlBotoesFornecedor", PanelFornecedor, corCab);
    auto *bl = new QHBoxLayout(pnlBotoesFornecedor);
    bl->setContentsMargins(0, 0, 0, 0);
    imgFornecedor = cria<QLabel>("imgFornecedor", pnlBotoesFornecedor);
    imgFornecedor->setFixedSize(18, 18);
    // Imagem draws 16 by 16 pixels, and the label stretches that to its fixed 18 by 18.
    imgFornecedor->setScaledContents(true);
    btnExcluiFornecedor = botao("btnExcluiFornecedor", pnlBotoesFornecedor, QStringLiteral("X"),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Excluir Participante"));
    btnExcluiFornecedor->setIcon(QApplication::style()->standardIcon(QStyle::SP_TrashIcon));
    bl->addWidget(imgFornecedor);
    bl->addWidget(btnExcluiFornecedor);
    cl->addWidget(pnlBotoesFornecedor);
    // The handler captures the window and the position number and not the panel, so it does not
    // touch this object while the supplier is being removed.
    ConnectHandler(btnExcluiFornecedor, &QToolButton::clicked, m_w, [w = m_w, pos = m_n] { w->ExcluiFornecedor(pos); });

    // the grid over the shared matrix with the supplier's columns
    cxGrid = cria<QFrame>("cxGrid", pnlFornecedor);
    QVBoxLayout *gl = pilha(cxGrid);
    // The view takes its name in the constructor, which cria does not support, so it is registered
    // by hand like the datasets.
    cxGridFor = new TcxGridDBTableView(nome("cxGridFor"), cxGrid);
    m_componentes.insert(cxGridFor->objectName().toLower(), cxGridFor);
    // A bare object that carries only a name, so that a lookup of this component finds something.
    // The view is its parent and deletes it.
    cxGridLevel = new QObject(cxGridFor);
    cxGridLevel->setObjectName(nome("cxGridLevel"));
    m_componentes.insert(cxGridLevel->objectName().toLower(), cxGridLevel);
    const QString s = QString::number(m_n);
    // Columns are registered too, which makes each one reachable through Componente under its full
    // name.
    auto coluna = [this](const QString &nomeColuna, const QString &campo, const QString &titulo, int largura,
                      bool visivel) {
        TcxGridColumn *c = cxGridFor->AddColumn(nomeColuna, campo, titulo, largura, visivel);
        m_componentes.insert(c->objectName().toLower(), c);
    };
    // The position appears twice in the column name and once in the field. At position 2 the
    // quantity column is "cxGridFor_2QUANTIDADE_2" and shows the field "QUANTIDADE_COMPRA_2".
    for (const ColunaFornecedor &c : ColunasFornecedor())
        coluna(QStringLiteral("cxGridFor_") + s + QLatin1String(c.base) + s, QLatin1String(c.familia) + s,
            QCoreApplication::translate("TF_CotacaoCompraDetalhe", c.titulo), c.largura, true);
    // Two hidden columns carry winner values: VENCEDOR, the same field in every position, and
    // VENCEDOR_ with the position number, this supplier's own.
    coluna(QStringLiteral("cxGridFor_") + s + QStringLiteral("VENCEDOR"), QStringLiteral("VENCEDOR"), QString(), 54,
        false);
    coluna(QStringLiteral("cxGridFor_") + s + QStringLiteral("VENCEDOR_") + s, QStringLiteral("VENCEDOR_") + s,
        QString(), 54, false);
    // The view keeps a pointer to the style, so the style has to outlive it. It must be set before
    // the footer below, which reads its colour.
    cxGridFor->ContentStyle = &EstiloGrade(m_n % 2 == 1 ? QStringLiteral("AzulClaro") : QStringLiteral("AmereloClaro"));
    // All positions bind to the same material source: the rows are shared, and only the columns
    // differ from one supplier to the next.
    cxGridFor->Bind(m_w->DS_Material);
    cxGridFor->setProperty("posicao", m_n);
    cxGridFor->horizontalHeader()->setFixedHeight(AlturaCabecalhoGrade);
    cxGridFor->ColumnAutoWidth = true;
    // Bars inside the view would take room from its columns and rows, so both are switched off.
    cxGridFor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cxGridFor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gl->addWidget(cxGridFor);
    // the footer row of the grids (the ideal value shows its sum there)
    cxGridRodape = new QWidget(cxGrid);
    cxGridRodape->setObjectName(nome("cxGridRodape"));
    cxGridRodape->setFixedHeight(AlturaLinha);
    PintaFundo(cxGridRodape, cxGridFor->ContentStyle->Color);
    gl->addWidget(cxGridRodape);
    m_w->ConectaGrade(cxGridFor, true);

    // the supplier's conditions
    PanelFornecedorCotacao = painel("PanelFornecedorCotacao", pnlFornecedor, cor);
    // The sum of the three blocks inside, 11 + 1 + 1 = 13 lines by the table. A fixed height
    // leaves the changing part of the panel to the grid.
    PanelFornecedorCotacao->setFixedHeight(
        AlturaBloco(Bloco::Dados) + AlturaBloco(Bloco::Cotacao) + AlturaBloco(Bloco::Anexo));
    QVBoxLayout *cotl = pilha(PanelFornecedorCotacao);
    PanelFornecedorDados = painel("PanelFornecedorDados", PanelFornecedorCotacao, cor);
    QFrame *dados = PanelFornecedorDados;
    dados->setFixedHeight(AlturaBloco(Bloco::Dados));
    // Gives the block the vertical layout that linha looks for.
    pilha(dados);
    cotl->addWidget(dados);

    // From here each call of linha opens one row, in the order of LinhasCondicoes. The legend is
    // built from that list alone, so swapping two rows here would put them beside the wrong
    // captions.
    QHBoxLayout *r = linha(dados);
    edtLocalEntrega = dado(cria<TDBEdit>("edtLocalEntrega", dados), "SEQUENCIAL_LOCAL_ENTREGA");
    edtLocalEntrega->setFixedWidth(44);
    btnLocalEntrega = botao("btnLocalEntrega", dados, QStringLiteral("..."),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Pesquisar local de entrega (F3)"));
    txtLocalEntrega = texto("txtLocalEntrega", dados, ds, "DESCRICAO_LOCAL");
    r->addWidget(edtLocalEntrega);
    r->addWidget(btnLocalEntrega);
    r->addWidget(txtLocalEntrega, 1);

    r = linha(dados);
    edtPrazoEntrega = dado(cria<TDBEdit>("edtPrazoEntrega", dados), "PRAZO_ENTREGA");
    edtPrazoEntrega->setFixedWidth(44);
    // This text comes from the parameters and not from the supplier's row, so it is the same in
    // every position.
    txtPrazoEntrega = texto("txtPrazoEntrega", dados, m_w->DS_Parametros, "descricao_prazo_entrega");
    r->addWidget(edtPrazoEntrega);
    r->addWidget(txtPrazoEntrega, 1);

    r = linha(dados);
    edtValidade = dado(cria<TDBDateEdit>("edtValidade", dados), "DATA_VALIDADE");
    edtValidade->setFixedWidth(110);
    r->addWidget(edtValidade);
    r->addStretch(1);

    r = linha(dados);
    cmbPrazoPagamento = dado(cria<TDBLookupComboBox>("cmbPrazoPagamento", dados), "ID_CONDICAO_PAGAMENTO_COMPRA");
    // The supplier's field and the key of the list share this name. The list holds the terms of
    // one supplier, whose code PreparaPrazos binds.
    cmbPrazoPagamento->KeyField = QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA");
    cmbPrazoPagamento->ListField = QStringLiteral("DESCRICAO");
    cmbPrazoPagamento->SetListSource(DS_PrazoPagamento);
    // ComboPropostaClick shows or hides this button with the sending mode: hidden for web, shown
    // for the other two.
    btnCadastroPrazoPagamento = botao("btnCadastroPrazoPagamento", dados, QStringLiteral("+"),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Cadastrar Condições de Pagamento"));
    r->addWidget(cmbPrazoPagamento, 1);
    r->addWidget(btnCadastroPrazoPagamento);

    r = linha(dados);
    edtMoeda = dado(cria<TDBEdit>("edtMoeda", dados), "CODIGO_MOEDA");
    edtMoeda->setFixedWidth(44);
    btnMoeda = botao("btnMoeda", dados, QStringLiteral("..."),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Pesquisar moeda (F3)"));
    txtMoeda = texto("txtMoeda", dados, ds, "DESCRICAO_MOEDA");
    r->addWidget(edtMoeda);
    r->addWidget(btnMoeda);
    r->addWidget(txtMoeda, 1);

    r = linha(dados);
    rdgFretePorConta = dado(cria<TDBRadioGroup>("rdgFretePorConta", dados), "TIPO_FRETE");
    // The choices have to stand side by side to fit a strip one line high. The cast skips the
    // change if the group uses another kind of layout.
    if (auto *box = qobject_cast<QBoxLayout *>(rdgFretePorConta->layout()))
        box->setDirection(QBoxLayout::LeftToRight);
    // Values and captions match by index: "C" Emitente, "F" Destinatário, "R" A Retirar.
    // AplicaEstado compares with "F" to open the freight value, so the letters cannot be changed
    // here alone.
    rdgFretePorConta->Values = QStringList {QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("R")};
    rdgFretePorConta->SetItems({QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Emitente"),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Destinatário"),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "A Retirar")});
    r->addWidget(rdgFretePorConta, 1);

    r = linha(dados);
    edtValorFrete = dado(cria<TDBEdit>("edtValorFrete", dados), "VALOR_FRETE");
    edtValorFrete->setFixedWidth(90);
    r->addWidget(edtValorFrete);
    r->addStretch(1);

    // The only row of two lines, as in LinhasCondicoes; the memo is two pixels lower than the
    // strip.
    r = linha(dados, 2);
    r->setAlignment(Qt::AlignTop);
    edtObservacao = dado(cria<TDBMemo>("edtObservacao", dados), "OBSERVACAO_FORNECEDOR");
    edtObservacao->setFixedHeight(2 * AlturaLinha - 2);
    btnObservacao = botao("btnObservacao", dados, QStringLiteral("..."),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Alterar Observações"));
    r->addWidget(edtObservacao, 1);
    r->addWidget(btnObservacao, 0, Qt::AlignTop);

    r = linha(dados);
    edtDesconto = dado(cria<TDBEdit>("edtDesconto", dados), "DESCONTO");
    edtDesconto->setFixedWidth(90);
    edtTipoDesconto = dado(cria<TDBComboBox>("edtTipoDesconto", dados), "DESCRICAO_TIPO_DESCONTO");
    edtTipoDesconto->SetItems({QStringLiteral("%"), QStringLiteral("$")});
    edtTipoDesconto->setFixedWidth(44);
    r->addWidget(edtDesconto);
    r->addWidget(edtTipoDesconto);
    r->addStretch(1);

    r = linha(dados);
    edtAcrescimo = dado(cria<TDBEdit>("edtAcrescimo", dados), "ACRESCIMO");
    edtAcrescimo->setFixedWidth(90);
    edtTipoAcrescimo = dado(cria<TDBComboBox>("edtTipoAcrescimo", dados), "DESCRICAO_TIPO_ACRESCIMO");
    edtTipoAcrescimo->SetItems({QStringLiteral("%"), QStringLiteral("$")});
    edtTipoAcrescimo->setFixedWidth(44);
    r->addWidget(edtAcrescimo);
    r->addWidget(edtTipoAcrescimo);
    r->addStretch(1);

    // The total row goes straight into the outer block. The Dados block was added to that layout
    // before, so this row lands beneath it.
    r = linha(PanelFornecedorCotacao);
    QFont azul = PanelFornecedorCotacao->font();
    azul.setBold(true);
    txtCifraMoeda = texto("txtCifraMoeda", PanelFornecedorCotacao, ds, "CIFRA_MOEDA");
    txtValorTotal = texto("txtValorTotal", PanelFornecedorCotacao, ds, "VALOR_TOTAL");
    // The colour is added to a copy of the control's own palette, which keeps the background set
    // by PintaFundo. The inner label gets the palette as well, since it is the part that shows the
    // text.
    for (TDBText *t : {txtCifraMoeda, txtValorTotal}) {
        t->setFont(azul);
        QPalette p = t->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        t->setPalette(p);
        t->Label()->setPalette(p);
    }
    txtCifraMoeda->setFixedWidth(30);
    r->addWidget(txtCifraMoeda);
    r->addWidget(txtValorTotal, 1);

    pnlAnexoFornecedor = painel("pnlAnexoFornecedor", PanelFornecedorCotacao, cor);
    // This row has its own named panel instead of a strip, so margins, spacing and height repeat
    // those of linha to look alike.
    pnlAnexoFornecedor->setFixedHeight(AlturaBloco(Bloco::Anexo));
    auto *al = new QHBoxLayout(pnlAnexoFornecedor);
    al->setContentsMargins(2, 0, 2, 0);
    al->setSpacing(2);
    lblCaminhoDocumento = cria<QLabel>("lblCaminhoDocumento", pnlAnexoFornecedor);
    lblCaminhoDocumento->setText(QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Anexo"));
    PintaFundo(lblCaminhoDocumento, cor);
    btnAdicDocumento = botao("btnAdicDocumento", pnlAnexoFornecedor, QStringLiteral("+"),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Anexar documento"));
    btnExcDocumento = botao("btnExcDocumento", pnlAnexoFornecedor, QStringLiteral("-"),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Remover documento"));
    txtAnexo = texto("txtAnexo", pnlAnexoFornecedor, ds, "NOME_ANEXO");
    QFont sub = txtAnexo->font();
    sub.setUnderline(true);
    txtAnexo->setFont(sub);
    txtAnexo->setCursor(Qt::PointingHandCursor);
    al->addWidget(lblCaminhoDocumento);
    al->addWidget(btnAdicDocumento);
    al->addWidget(btnExcDocumento);
    al->addWidget(txtAnexo, 1);
    cotl->addWidget(pnlAnexoFornecedor);

    // action buttons
    PanelFornecedorBotoes = painel("PanelFornecedorBotoes", pnlFornecedor, cor);
    PanelFornecedorBotoes->setFixedHeight(AlturaBloco(Bloco::Botoes));
    pilha(PanelFornecedorBotoes);
    r = linha(PanelFornecedorBotoes);
    ComboProposta = cria<QComboBox>("ComboProposta", PanelFornecedorBotoes);
    // The window fills the combo because the entries depend on its parameters. The new combo ends
    // up at index 0.
    m_w->PreencheTiposEnvio(ComboProposta);
    cmbFormatoAnexo = cria<QComboBox>("cmbFormatoAnexo", PanelFornecedorBotoes);
    // The order matters: EnviarProposta takes index 1 as the spreadsheet.
    cmbFormatoAnexo->addItems({QStringLiteral("PDF"), QStringLiteral("Excel")});
    cmbFormatoAnexo->setCurrentIndex(0);
    // A starting text only; ComboPropostaClick replaces caption, hint and picture once a mode is
    // shown.
    btnEnviarProposta = botao("btnEnviarProposta", PanelFornecedorBotoes,
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Enviar Convite"),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Imprimir Proposta Compra"));
    r->addWidget(ComboProposta, 1);
    r->addWidget(cmbFormatoAnexo);
    r->addWidget(btnEnviarProposta);
    r = linha(PanelFornecedorBotoes);
    lblCreditoFornecedor = cria<QLabel>("lblCreditoFornecedor", PanelFornecedorBotoes);
    lblCreditoFornecedor->setText(QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Existem Créditos..."));
    QFont fc = lblCreditoFornecedor->font();
    fc.setUnderline(true);
    lblCreditoFornecedor->setFont(fc);
    QPalette pc = lblCreditoFornecedor->palette();
    pc.setColor(QPalette::WindowText, Qt::red);
    lblCreditoFornecedor->setPalette(pc);
    lblCreditoFornecedor->setCursor(Qt::PointingHandCursor);
    // Stays hidden until AplicaEstado finds a credit in the supplier's row.
    lblCreditoFornecedor->hide();
    btnAlteraVencedor = botao("btnAlteraVencedor", PanelFornecedorBotoes,
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Adicionar Vencedor"),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Adicionar/Remover Vencedor"));
    btnVencedor = botao("btnVencedor", PanelFornecedorBotoes,
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Alterar Vencedor"),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Alterar o vencedor"));
    r->addWidget(lblCreditoFornecedor);
    r->addStretch(1);
    r->addWidget(btnAlteraVencedor);
    r->addWidget(btnVencedor);
    r = linha(PanelFornecedorBotoes);
    btnEncerrarCotacao = botao("btnEncerrarCotacao", PanelFornecedorBotoes,
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Encerrar Cotação"));
    btnEncerrarCotacao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The "imagem" property is not set yet. Retraduz reads the missing value as an open quotation,
    // which matches this caption.
    btnEncerrarCotacao->setIcon(QIcon(Imagem(QStringLiteral("Image1"))));
    // This stretch and the one after the button keep it centred in its row.
    r->addStretch(1);
    r->addWidget(btnEncerrarCotacao);
    ConnectHandler(btnEncerrarCotacao, &QToolButton::clicked, m_w, [w = m_w, pos = m_n] { w->EncerrarCotacao(pos); });
    r->addStretch(1);
    // The separator is thinner than a row, so it is added to the stack directly; AlturaBloco
    // counts its height for this block.
    pnlLinha = painel("pnlLinha", PanelFornecedorBotoes, cor);
    pnlLinha->setFixedHeight(AlturaSeparador);
    pnlLinha->setFrameShape(QFrame::HLine);
    qobject_cast<QVBoxLayout *>(PanelFornecedorBotoes->layout())->addWidget(pnlLinha);

    // the five blocks stacked top to bottom, in tab order
    const QList<QWidget *> blocos {
        pnlMovimentacao, PanelFornecedor, cxGrid, PanelFornecedorCotacao, PanelFornecedorBotoes};
    // Only the grid stretches. The blocks under it keep fixed heights and so sit at the bottom,
    // level with the legend and the other panels, whatever the height of the window.
    for (QWidget *b : blocos)
        pl->addWidget(b, b == cxGrid ? 1 : 0);
    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs,
    // starting with the second block.
    for (int i = 1; i < blocos.size(); ++i)
        QWidget::setTabOrder(blocos[i - 1], blocos[i]);

    // leaving the conditions posts the supplier's row
    korva::OnExit(PanelFornecedorCotacao, [this] { RunGuarded([this] { Posta(); }); });
}

bool SupplierPanel::TemFornecedor() const
{
    return temLinha(Q_Fornecedor);
}

// Without a row the answer is false and the field is not read, so callers need no check of their
// own before asking.
bool SupplierPanel::Encerrado() const
{
    return TemFornecedor() && Q_Fornecedor->FieldByName(QStringLiteral("encerrada"))->AsInteger() == 1;
}

// Binds the query to a process and leaves it closed. The caller opens it, and the AfterOpen
// handler set in constroi then passes control to the window.
void SupplierPanel::PreparaFornecedor(const ProcessoCompra &processo)
{
    // another process (or the same one read again): no change of state to tell
    m_encerrado = -1;
    // The query is closed before its parameters change, so the next opening reads the new process
    // and not the old rows.
    Q_Fornecedor->Close();
    LigaCodigo(Q_Fornecedor->ParamByName(QStringLiteral("ano_processo")), processo.ano);
    LigaCodigo(Q_Fornecedor->ParamByName(QStringLiteral("numero_processo")), processo.numero);
    // The panel's own number is the search key, so each position finds at most the supplier stored
    // under that order.
    Q_Fornecedor->ParamByName(QStringLiteral("ordem"))->SetAsInteger(m_n);
}

// Points the list of payment terms at another supplier and leaves it closed for the caller to
// open. Code 0 means no supplier and is bound as null, not as the number 0.
void SupplierPanel::PreparaPrazos(qint64 fornecedor)
{
    Q_PrazoPagamento->Close();
    if (fornecedor != 0)
        LigaCodigo(Q_PrazoPagamento->ParamByName(QStringLiteral("codigo_fornecedor")), fornecedor);
    else
        Q_PrazoPagamento->ParamByName(QStringLiteral("codigo_fornecedor"))->Clear();
}

// Fills the panel from the row just read and tells whether the position is taken. An empty
// position is cleared and hidden; a taken one gets its contents, but the panel itself is not shown
// here.
bool SupplierPanel::MostraFornecedor()
{
    const bool tem = !Q_Fornecedor->IsEmpty();
    PanelFornecedorBotoes->setVisible(tem);
    PanelFornecedorCotacao->setVisible(tem);
    imgFornecedor->setVisible(tem);
    if (!tem) {
        txtRazaoFornecedor->clear();
        txtVendedorFornecedor->clear();
        pnlFornecedor->hide();
        return false;
    }
    // From here a row exists, which MostraNomes relies on since it reads the fields without a
    // check.
    MostraNomes();
    // the stored sending mode
    m_w->ExibeTipoEnvioFornecedor(
        Q_Fornecedor->FieldByName(QStringLiteral("tipo_envio_proposta"))->AsString(), ComboProposta);
    return true;
}

void SupplierPanel::MostraNomes()
{
    txtRazaoFornecedor->setText(Q_Fornecedor->FieldByName(QStringLiteral("razao_social_fornecedor"))->AsString());
    txtVendedorFornecedor->setText(Q_Fornecedor->FieldByName(QStringLiteral("Vendedor"))->AsString());
}

// Brings the controls in line with the supplier's row, so Q_Fornecedor has to be open on it.
// Closed and open quotations are handled in full in both directions, because the same panel moves
// back and forth between them. permiteAlterar matters only while the quotation is closed.
void SupplierPanel::AplicaEstado(bool permiteAlterar, int homologacao)
{
    const QColor corPainel = CorPainel(m_n);
    // The normal entry colour marks a field that can be typed in; the panel's colour makes a
    // locked one blend into the background.
    const QColor corJanela = QApplication::palette().color(QPalette::Base);
    const bool encerrada = Q_Fornecedor->FieldByName(QStringLiteral("encerrada"))->AsInteger() == 1;
    // Locked by the closing without exception. The mode combo and the send button are among them,
    // so a closed supplier cannot be invited from its own panel.
    const QList<QWidget *> travados {edtLocalEntrega, btnLocalEntrega, edtMoeda, btnMoeda, edtObservacao, edtValorFrete,
        edtValidade, rdgFretePorConta, ComboProposta, btnEnviarProposta, btnExcluiFornecedor, btnAdicDocumento,
        btnExcDocumento};
    const QList<QWidget *> coloridos {edtMoeda, edtObservacao, edtValorFrete, edtValidade, edtLocalEntrega};
    // Kept apart from the locked ones because delivery and payment terms may stay open after the
    // closing, if permiteAlterar says so.
    const QList<QWidget *> prazos {edtPrazoEntrega, cmbPrazoPagamento};
    // The picture's name is stored beside the pixmap because Retraduz chooses the hint from it. An
    // empty name clears picture, name and hint together.
    auto imagem = [this](const QString &nomeImagem, const QString &dica) {
        if (nomeImagem.isEmpty())
            imgFornecedor->clear();
        else
            imgFornecedor->setPixmap(Imagem(nomeImagem));
        imgFornecedor->setProperty("imagem", nomeImagem);
        imgFornecedor->setToolTip(dica);
    };
    const QString paridade = SufixoParidade(m_n);
    if (encerrada) {
        for (QWidget *c : travados)
            c->setEnabled(false);
        for (QWidget *c : prazos) {
            c->setEnabled(permiteAlterar);
            colore(c, permiteAlterar ? corJanela : corPainel);
        }
        for (QWidget *c : coloridos)
            colore(c, corPainel);
        btnEncerrarCotacao->setIcon(QIcon(Imagem(QStringLiteral("Image2"))));
        // Retraduz reads this name to tell which of the two captions the button needs, so icon,
        // name and caption have to change together.
        btnEncerrarCotacao->setProperty("imagem", QStringLiteral("Image2"));
        btnEncerrarCotacao->setText(
            QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Desfazer Encerramento Cotação"));
        imagem(QStringLiteral("ImageEncerrado") + paridade,
            QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Cotação encerrada"));
    } else {
        for (QWidget *c : prazos)
            c->setEnabled(true);
        // The freight field is in this list too, so its own rule has to come after the loop; run
        // earlier, it would be undone here.
        for (QWidget *c : travados)
            c->setEnabled(true);
        // the freight value is typed only when the recipient pays it
        edtValorFrete->setEnabled(
            Q_Fornecedor->FieldByName(QStringLiteral("tipo_frete"))->AsString() == QLatin1String("F"));
        for (QWidget *c : coloridos)
            colore(c, corJanela);
        for (QWidget *c : prazos)
            colore(c, corJanela);
        btnEncerrarCotacao->setIcon(QIcon(Imagem(QStringLiteral("Image1"))));
        btnEncerrarCotacao->setProperty("imagem", QStringLiteral("Image1"));
        btnEncerrarCotacao->setText(QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Encerrar Cotação"));
        // The first match wins: a supplier that finished typing on the web shows that picture even
        // if its invitation is also marked as sent. At position 1 with both fields at 1 the
        // picture is "ImageEncerradoWebAzul".
        if (Q_Fornecedor->FieldByName(QStringLiteral("encerrada_web"))->AsInteger() == 1)
            imagem(QStringLiteral("ImageEncerradoWeb") + paridade,
                QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Fornecedor finalizou digitação"));
        else if (Q_Fornecedor->FieldByName(QStringLiteral("enviou_proposta"))->AsInteger() != 1)
            imagem(QString(), QString());
        else
            imagem(QStringLiteral("ImageCotacao") + paridade,
                QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Liberado para digitação de preços"));
    }
    // Both a closed and an open quotation show the credit notice.
    lblCreditoFornecedor->setVisible(Q_Fornecedor->FieldByName(QStringLiteral("tem_credito"))->AsInteger() > 0);
    pnlFornecedor->setProperty("tag", homologacao);
    const int estado = encerrada ? 1 : 0;
    // m_encerrado is -1 after PreparaFornecedor, 0 for open and 1 for closed. Going from -1 to 1
    // is only remembered, as the first reading is no change; from 1 to 0 the signal is sent.
    if (estado != m_encerrado) {
        const bool antes = m_encerrado >= 0;
        // Stored before the signal goes out, so that a listener that leads back into this method
        // finds the state already equal and no second signal follows.
        m_encerrado = estado;
        if (antes)
            emit EncerramentoAlterado(m_n, encerrada);
    }
}

// Sets the buttons by the state of the whole process and not of this supplier. Undoing the closing
// is blocked as well while there are orders or a winner.
void SupplierPanel::AjustaSituacao(bool comOrdens, bool comVencedor)
{
    // with orders generated the supplier's buttons wait for the closing to be undone
    PanelFornecedorBotoes->setEnabled(!comOrdens);
    // A disabled panel in Qt also disables its children, so with orders these two stay out of
    // reach even when a winner exists; their own setting counts again once the panel is enabled.
    btnVencedor->setEnabled(comVencedor);
    btnAlteraVencedor->setEnabled(comVencedor);
    btnEncerrarCotacao->setEnabled(!comOrdens && !comVencedor);
}

// Shows the sent state at once, without running AplicaEstado. Picture, name and hint have to equal
// those of its last branch, or the display would change at the next refresh.
void SupplierPanel::MostraConviteEnviado()
{
    const QString nomeImagem = QStringLiteral("ImageCotacao") + SufixoParidade(m_n);
    imgFornecedor->setPixmap(Imagem(nomeImagem));
    imgFornecedor->setProperty("imagem", nomeImagem);
    imgFornecedor->setToolTip(
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Liberado para digitação de preços"));
}

// Resets the buttons for a new process: the winner buttons are off and the closing and document
// buttons on. The panel is in the list because AjustaSituacao may have disabled it as a whole.
void SupplierPanel::HabilitaNovo()
{
    btnVencedor->setEnabled(false);
    btnAlteraVencedor->setEnabled(false);
    for (QWidget *c :
        std::initializer_list<QWidget *> {btnEncerrarCotacao, btnAdicDocumento, btnExcDocumento, PanelFornecedorBotoes})
        c->setEnabled(true);
}

// Posts only a row in edit. In browse there is nothing to store, and a row being inserted is left
// alone, so leaving the conditions can call this at any time.
void SupplierPanel::Posta()
{
    if (Q_Fornecedor->Active() && Q_Fornecedor->State() == dsEdit)
        Q_Fornecedor->Post();
}

// Translates captions and hints again in the running panel. State comes from the picture names
// kept as properties and not from the dataset, so an empty position or a closed query does no
// harm.
void SupplierPanel::Retraduz()
{
    // The null text keeps the caption, as these buttons show a sign that needs no translation.
    textoBotao(
        btnExcluiFornecedor, QString(), QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Excluir Participante"));
    textoBotao(btnLocalEntrega, QString(),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Pesquisar local de entrega (F3)"));
    textoBotao(btnMoeda, QString(), QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Pesquisar moeda (F3)"));
    textoBotao(btnCadastroPrazoPagamento, QString(),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Cadastrar Condições de Pagamento"));
    textoBotao(btnObservacao, QString(), QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Alterar Observações"));
    textoBotao(btnAdicDocumento, QString(), QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Anexar documento"));
    textoBotao(btnExcDocumento, QString(), QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Remover documento"));
    m_w->PreencheTiposEnvio(ComboProposta);
    // The refill above runs with signals blocked and leaves the button alone, so its caption and
    // hint are renewed by this call.
    m_w->ComboPropostaClick(ComboProposta);
    textoBotao(btnAlteraVencedor, QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Adicionar Vencedor"),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Adicionar/Remover Vencedor"));
    textoBotao(btnVencedor, QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Alterar Vencedor"),
        QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Alterar o vencedor"));
    btnEncerrarCotacao->setText(btnEncerrarCotacao->property("imagem").toString() == QLatin1String("Image2")
            ? QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Desfazer Encerramento Cotação")
            : QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Encerrar Cotação"));
    lblCreditoFornecedor->setText(QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Existem Créditos..."));
    lblCaminhoDocumento->setText(QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Anexo"));
    const QString imagem = imgFornecedor->property("imagem").toString();
    // As in Imagem, the longer prefix comes first, or a supplier that finished on the web would
    // get the hint of a closed quotation. With no picture none of the cases applies and the hint
    // stays empty.
    if (imagem.startsWith(QLatin1String("ImageEncerradoWeb")))
        imgFornecedor->setToolTip(
            QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Fornecedor finalizou digitação"));
    else if (imagem.startsWith(QLatin1String("ImageEncerrado")))
        imgFornecedor->setToolTip(QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Cotação encerrada"));
    else if (imagem.startsWith(QLatin1String("ImageCotacao")))
        imgFornecedor->setToolTip(
            QCoreApplication::translate("TF_CotacaoCompraDetalhe", "Liberado para digitação de preços"));
    // Columns are found by field name, such as "VALOR_TOTAL_2" at position 2, and one that is not
    // found is skipped. The hidden winner columns have no caption and are not in this list.
    for (const ColunaFornecedor &c : ColunasFornecedor())
        if (TcxGridColumn *col = cxGridFor->ColumnByField(QLatin1String(c.familia) + QString::number(m_n)))
            col->Caption = QCoreApplication::translate("TF_CotacaoCompraDetalhe", c.titulo);
    // A header view paints on its viewport, so the repaint that brings up the new captions is
    // asked for there, once after the loop.
    cxGridFor->horizontalHeader()->viewport()->update();
}

} // namespace purchasing

} // namespace korva
