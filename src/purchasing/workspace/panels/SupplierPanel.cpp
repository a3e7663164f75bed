// The supplier panels of the quotation workspace: one column family of the matrix per
// supplier position n, with the supplier's header dataset Q_Fornecedor_n, its panel in
// ScrollBox1 (header, grid over the shared matrix, conditions editors, attachment and
// buttons), found again by name ("_" n appended to the template name).

#include "purchasing/workspace/panels/SupplierPanel.h"
#include "purchasing/ModuleQuery.h"

#include "data/DBControls.h"
#include "framework/ExceptionHandler.h"
#include "framework/FocusEvents.h"
#include "module/GlobalRoutines.h"
#include "framework/MessageService.h"
#include "purchasing/workspace/conditions/SupplierConditions.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "framework/U_Loading.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

using korva::purchasing::TcxGridColumn;
using korva::purchasing::TcxGridDBTableView;

namespace purchasing::paineis {

const QList<LinhaCondicao> &LinhasCondicoes()
{
    static const QList<LinhaCondicao> linhas {
        {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Local Entrega"), 1, Bloco::Dados},
        {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Prazo Entrega"), 1, Bloco::Dados},
        {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Validade"), 1, Bloco::Dados},
        {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Prazo Pagamento"), 1, Bloco::Dados},
        {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Moeda"), 1, Bloco::Dados},
        {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Frete por Conta"), 1, Bloco::Dados},
        {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Valor Frete"), 1, Bloco::Dados},
        {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Observações"), 2, Bloco::Dados},
        {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Desconto"), 1, Bloco::Dados},
        {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Acréscimo"), 1, Bloco::Dados},
        {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Total"), 1, Bloco::Cotacao},
        {"", 1, Bloco::Anexo},
        {QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Formato Envio"), 1, Bloco::Botoes},
        {"", 1, Bloco::Botoes},
        {"", 1, Bloco::Botoes},
    };
    return linhas;
}

int AlturaBloco(Bloco bloco)
{
    int h = 0;
    for (const LinhaCondicao &l : LinhasCondicoes())
        if (l.bloco == bloco)
            h += l.linhas * AlturaLinha;
    if (bloco == Bloco::Botoes)
        h += AlturaSeparador;
    return h;
}

int AlturaCondicoes()
{
    return AlturaBloco(Bloco::Dados) + AlturaBloco(Bloco::Cotacao) + AlturaBloco(Bloco::Anexo)
        + AlturaBloco(Bloco::Botoes);
}

QColor CorPainel(int n)
{
    return CorWindows(n % 2 == 1 ? 16777175u : 13565951u);
}

QColor CorCabecalho(int n)
{
    return n % 2 == 1 ? QColor(0, 255, 255) : QColor(255, 255, 0);
}

QString SufixoParidade(int n)
{
    return n % 2 == 1 ? QStringLiteral("Azul") : QStringLiteral("Amarelo");
}

QPixmap Imagem(const QString &nome)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fundo = nome.endsWith(QLatin1String("Amarelo")) ? QColor(230, 180, 0) : QColor(30, 100, 200);
    QString marca;
    if (nome.startsWith(QLatin1String("ImageEncerradoWeb"))) {
        marca = QStringLiteral("W");
    } else if (nome.startsWith(QLatin1String("ImageEncerrado"))) {
        marca = QStringLiteral("E");
    } else if (nome.startsWith(QLatin1String("ImageCotacao"))) {
        marca = QStringLiteral("$");
    } else if (nome == QLatin1String("Image1")) {
        fundo = QColor(0, 140, 60);
        marca = QStringLiteral("✓");
    } else if (nome == QLatin1String("Image2")) {
        fundo = QColor(190, 40, 40);
        marca = QStringLiteral("↺");
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fundo);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, marca);
    return pm;
}

void PintaFundo(QWidget *w, const QColor &cor)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, cor);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

const QList<ColunaFornecedor> &ColunasFornecedor()
{
    // samples: the widest values the module's number formats give for each column
    static const QList<ColunaFornecedor> colunas {
        {"QUANTIDADE_", "QUANTIDADE_COMPRA_", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Disp."), 26, "999.999,99"},
        {"VALOR_UNITARIO_", "VALOR_UNITARIO_", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Unitário"), 50,
            "99.999,99999"},
        {"PERCENTUAL_ICMS_", "PERCENTUAL_ICMS_", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "%ICMS"), 40, "100,00"},
        {"VALOR_IMPOSTO_", "VALOR_IMPOSTO_", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "IPI"), 33, "99.999,99"},
        {"ST_", "VALOR_ICMS_ST_", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "ST"), 28, "99.999,99"},
        {"TIPO_IMPOSTO_", "TIPO_IMPOSTO_", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Tipo"), 23, "%"},
        {"ACRESCIMO_", "VALOR_ACRESCIMO_", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Acresc"), 36, "99.999,99"},
        {"DESCONTO_", "VALOR_DESCONTO_", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Desc"), 31, "99.999,99"},
        {"VALOR_TOTAL_", "VALOR_TOTAL_", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Total"), 62, "9.999.999,99"},
        {"MARCA_", "MARCA_", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Marca"), 34, "MARCA"},
    };
    return colunas;
}

int LarguraColuna(const QTableView *view, const QString &titulo, const QString &amostra, QFont fonteCelula)
{
    const QStyle *estilo = view->style();
    const QHeaderView *cabecalho = view->horizontalHeader();
    // the header leaves a margin on each side of its caption; the cell a frame margin
    // and the grid line
    const int larguraTitulo = QFontMetrics(cabecalho->font()).horizontalAdvance(titulo)
        + 2 * estilo->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho) + 4;
    fonteCelula.setBold(true); // winners show bold
    const int larguraValor = QFontMetrics(fonteCelula).horizontalAdvance(amostra)
        + 2 * (estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    return qMax(larguraTitulo, larguraValor);
}

QWidget *CriaLegendaCondicoes(QWidget *parent)
{
    auto *painel = new QWidget(parent);
    painel->setObjectName(QStringLiteral("pnlLegendaCondicoes"));
    painel->setFixedHeight(AlturaCondicoes());
    auto *l = new QVBoxLayout(painel);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    QFont negrito = painel->font();
    negrito.setBold(true);
    for (const LinhaCondicao &linha : LinhasCondicoes()) {
        auto *lbl = new QLabel(QCoreApplication::translate("TF_CotacaoCompraDetalhe", linha.legenda), painel);
        lbl->setProperty("legenda", QByteArray(linha.legenda));
        lbl->setFont(negrito);
        lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl->setContentsMargins(0, 0, 6, 0);
        lbl->setFixedHeight(linha.linhas * AlturaLinha);
        l->addWidget(lbl);
    }
    l->addSpacing(AlturaSeparador);
    return painel;
}

} // namespace purchasing::paineis

using namespace korva::purchasing;
using namespace korva::purchasing::paineis;

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TF_CotacaoCompraDetalhe", text);
}

// One position's builder: creates the named components of position n on the window, each
// registered for the lookup by name.
class ConstrutorPainel
{
    // its texts are the workspace's (one context in the translation files)
    Q_DECLARE_TR_FUNCTIONS(TF_CotacaoCompraDetalhe)

public:
    ConstrutorPainel(TF_CotacaoCompraDetalhe *w, int n) : w(w), n(n) { }

    QString nome(const char *base) const { return QString::fromLatin1(base) + QLatin1Char('_') + QString::number(n); }

    template<typename T> T *cria(const char *base, QWidget *parent)
    {
        auto *c = new T(parent);
        c->setObjectName(nome(base));
        w->RegistraComponente(c);
        return c;
    }

    QFrame *painel(const char *base, QWidget *parent, const QColor &cor)
    {
        auto *p = cria<QFrame>(base, parent);
        PintaFundo(p, cor);
        return p;
    }

    QToolButton *botao(const char *base, QWidget *parent, const QString &texto, const QString &dica = QString())
    {
        auto *b = cria<QToolButton>(base, parent);
        b->setText(texto);
        b->setToolTip(dica);
        b->setAutoRaise(true);
        b->setFixedHeight(AlturaLinha - 1);
        return b;
    }

    template<typename T> T *dado(const char *base, QWidget *parent, TDataSource *ds, const char *campo)
    {
        auto *c = cria<T>(base, parent);
        c->SetDataSource(ds);
        c->SetDataField(QString::fromLatin1(campo));
        return c;
    }

    TDBText *texto(const char *base, QWidget *parent, TDataSource *ds, const char *campo)
    {
        auto *t = dado<TDBText>(base, parent, ds, campo);
        PintaFundo(t, CorPainel(n));
        return t;
    }

    // A row of the conditions area: a fixed-height strip laid out left to right.
    QHBoxLayout *linha(QWidget *bloco, int linhas = 1)
    {
        auto *strip = new QWidget(bloco);
        strip->setFixedHeight(linhas * AlturaLinha);
        auto *l = new QHBoxLayout(strip);
        l->setContentsMargins(2, 0, 2, 0);
        l->setSpacing(2);
        qobject_cast<QVBoxLayout *>(bloco->layout())->addWidget(strip);
        return l;
    }

    static QVBoxLayout *pilha(QWidget *w)
    {
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        return l;
    }

    void constroi();

    TF_CotacaoCompraDetalhe *w;
    int n;
};

void ConstrutorPainel::constroi()
{
    // datasets of the position, copied from the templates
    auto *upd = new TUpdateSQL(w);
    upd->setObjectName(nome("Upd_Fornecedor"));
    upd->ModifySQL.Assign(w->Upd_Fornecedor->ModifySQL.Lines());
    upd->InsertSQL.Assign(w->Upd_Fornecedor->InsertSQL.Lines());
    upd->DeleteSQL.Assign(w->Upd_Fornecedor->DeleteSQL.Lines());
    w->RegistraComponente(upd);
    auto *q = new TQuery(w);
    q->SetName(nome("Q_Fornecedor"));
    q->SetDatabaseName(w->Q_Fornecedor->DatabaseName());
    q->SQL.Assign(w->Q_Fornecedor->SQL.Lines());
    q->ParamByName(QStringLiteral("ordem"))->SetDataType(ftInteger);
    q->ParamByName(QStringLiteral("ano_processo"))->SetDataType(ftFloat);
    q->ParamByName(QStringLiteral("numero_processo"))->SetDataType(ftFloat);
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd);
    q->AfterOpen = [this_w = w](TDataSet *ds) {
        this_w->Q_FornecedorAfterOpen(ds);
    };
    w->RegistraComponente(q);
    w->FornecedoresQueries.append(q);
    auto *ds = new TDataSource(w);
    ds->SetName(nome("DS_Fornecedor"));
    ds->SetDataSet(q);
    w->RegistraComponente(ds);

    const QColor cor = CorPainel(n);
    const QColor corCab = CorCabecalho(n);

    // the supplier panel in the scroll box
    QWidget *conteudo = w->ScrollBox1->widget();
    QFrame *pnl = painel("pnlFornecedor", conteudo, cor);
    pnl->setFrameShape(QFrame::NoFrame);
    pnl->setProperty("tag", -1);
    pnl->setGeometry(0, 0, LarguraPainel, qMax(conteudo->height(), 200));
    pnl->setMinimumWidth(LarguraPainel);
    pnl->hide();
    pnl->installEventFilter(w); // resized: the side columns follow
    QVBoxLayout *pl = pilha(pnl);

    // navigation panel: its buttons are never visible
    QFrame *mov = painel("pnlMovimentacao", pnl, cor);
    mov->setFixedHeight(0);
    auto *ml = new QHBoxLayout(mov);
    ml->setContentsMargins(0, 0, 0, 0);
    QToolButton *volta = botao("btnVolta", mov, QStringLiteral("<<"));
    QToolButton *avanca = botao("btnAvanca", mov, QStringLiteral(">>"));
    volta->hide();
    avanca->hide();
    ml->addWidget(volta);
    ml->addWidget(avanca);

    // header: name, salesperson, status picture and remove button
    QFrame *cab = painel("PanelFornecedor", pnl, corCab);
    cab->setFixedHeight(AlturaTopo);
    cab->setFrameShape(QFrame::Panel);
    cab->setFrameShadow(QFrame::Raised);
    auto *cl = new QHBoxLayout(cab);
    cl->setContentsMargins(4, 2, 2, 2);
    auto *nomes = new QVBoxLayout;
    nomes->setSpacing(0);
    QLabel *razao = cria<QLabel>("txtRazaoFornecedor", cab);
    QFont fr = razao->font();
    fr.setBold(true);
    fr.setUnderline(true);
    razao->setFont(fr);
    razao->setCursor(Qt::PointingHandCursor);
    QLabel *vendedor = cria<QLabel>("txtVendedorFornecedor", cab);
    nomes->addWidget(razao);
    nomes->addWidget(vendedor);
    cl->addLayout(nomes, 1);
    QFrame *botoesCab = painel("pnlBotoesFornecedor", cab, corCab);
    auto *bl = new QHBoxLayout(botoesCab);
    bl->setContentsMargins(0, 0, 0, 0);
    QLabel *img = cria<QLabel>("imgFornecedor", botoesCab);
    img->setFixedSize(18, 18);
    img->setScaledContents(true);
    QToolButton *exclui = botao("btnExcluiFornecedor", botoesCab, QStringLiteral("X"), tr("Excluir Participante"));
    exclui->setIcon(QApplication::style()->standardIcon(QStyle::SP_TrashIcon));
    bl->addWidget(img);
    bl->addWidget(exclui);
    cl->addWidget(botoesCab);
    const int pos = n;
    ConnectHandler(exclui, &QToolButton::clicked, w, [w = w, pos] { w->ExcluiFornecedor(pos); });

    // the grid over the shared matrix with the supplier's columns
    QFrame *grid = cria<QFrame>("cxGrid", pnl);
    QVBoxLayout *gl = pilha(grid);
    auto *view = new TcxGridDBTableView(nome("cxGridFor"), grid);
    w->RegistraComponente(view);
    auto *level = new QObject(view);
    level->setObjectName(nome("cxGridLevel"));
    w->RegistraComponente(level);
    const QString s = QString::number(n);
    for (const ColunaFornecedor &c : ColunasFornecedor())
        w->RegistraComponente(view->AddColumn(QStringLiteral("cxGridFor_") + s + QLatin1String(c.base) + s,
            QLatin1String(c.familia) + s, tr(c.titulo), c.largura, true));
    w->RegistraComponente(view->AddColumn(QStringLiteral("cxGridFor_") + s + QStringLiteral("VENCEDOR"),
        QStringLiteral("VENCEDOR"), QString(), 54, false));
    w->RegistraComponente(view->AddColumn(QStringLiteral("cxGridFor_") + s + QStringLiteral("VENCEDOR_") + s,
        QStringLiteral("VENCEDOR_") + s, QString(), 54, false));
    view->ContentStyle = &EstiloGrade(n % 2 == 1 ? QStringLiteral("AzulClaro") : QStringLiteral("AmereloClaro"));
    view->Bind(w->DS_Material);
    view->setProperty("posicao", n);
    view->horizontalHeader()->setFixedHeight(AlturaCabecalhoGrade);
    view->ColumnAutoWidth = true;
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gl->addWidget(view);
    // the footer row of the grids (the ideal value shows its sum there)
    auto *rodape = new QWidget(grid);
    rodape->setObjectName(nome("cxGridRodape"));
    rodape->setFixedHeight(AlturaLinha);
    PintaFundo(rodape, view->ContentStyle->Color);
    gl->addWidget(rodape);
    w->ConectaGrade(view, true);

    // the supplier's conditions
    QFrame *cot = painel("PanelFornecedorCotacao", pnl, cor);
    cot->setFixedHeight(AlturaBloco(Bloco::Dados) + AlturaBloco(Bloco::Cotacao) + AlturaBloco(Bloco::Anexo));
    QVBoxLayout *cotl = pilha(cot);
    QFrame *dados = painel("PanelFornecedorDados", cot, cor);
    dados->setFixedHeight(AlturaBloco(Bloco::Dados));
    pilha(dados);
    cotl->addWidget(dados);

    QHBoxLayout *r = linha(dados);
    auto *edtLocal = dado<TDBEdit>("edtLocalEntrega", dados, ds, "SEQUENCIAL_LOCAL_ENTREGA");
    edtLocal->setFixedWidth(44);
    QToolButton *btnLocal =
        botao("btnLocalEntrega", dados, QStringLiteral("..."), tr("Pesquisar local de entrega (F3)"));
    r->addWidget(edtLocal);
    r->addWidget(btnLocal);
    r->addWidget(texto("txtLocalEntrega", dados, ds, "DESCRICAO_LOCAL"), 1);

    r = linha(dados);
    auto *edtPrazo = dado<TDBEdit>("edtPrazoEntrega", dados, ds, "PRAZO_ENTREGA");
    edtPrazo->setFixedWidth(44);
    r->addWidget(edtPrazo);
    r->addWidget(texto("txtPrazoEntrega", dados, w->DS_Parametros, "descricao_prazo_entrega"), 1);

    r = linha(dados);
    auto *validade = dado<TDBDateEdit>("edtValidade", dados, ds, "DATA_VALIDADE");
    validade->setFixedWidth(110);
    r->addWidget(validade);
    r->addStretch(1);

    auto *qPrazo = new TQuery(w);
    qPrazo->SetName(nome("Q_PrazoPagamento"));
    qPrazo->SetDatabaseName(w->Q_PrazoPagamento->DatabaseName());
    qPrazo->SQL.Assign(w->Q_PrazoPagamento->SQL.Lines());
    qPrazo->ParamByName(QStringLiteral("codigo_fornecedor"))->SetDataType(ftFloat);
    w->RegistraComponente(qPrazo);
    auto *dsPrazo = new TDataSource(w);
    dsPrazo->SetName(nome("DS_PrazoPagamento"));
    dsPrazo->SetDataSet(qPrazo);
    w->RegistraComponente(dsPrazo);
    r = linha(dados);
    auto *cmbPrazo = dado<TDBLookupComboBox>("cmbPrazoPagamento", dados, ds, "ID_CONDICAO_PAGAMENTO_COMPRA");
    cmbPrazo->KeyField = QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA");
    cmbPrazo->ListField = QStringLiteral("DESCRICAO");
    cmbPrazo->SetListSource(dsPrazo);
    r->addWidget(cmbPrazo, 1);
    r->addWidget(
        botao("btnCadastroPrazoPagamento", dados, QStringLiteral("+"), tr("Cadastrar Condições de Pagamento")));

    r = linha(dados);
    auto *edtMoeda = dado<TDBEdit>("edtMoeda", dados, ds, "CODIGO_MOEDA");
    edtMoeda->setFixedWidth(44);
    r->addWidget(edtMoeda);
    r->addWidget(botao("btnMoeda", dados, QStringLiteral("..."), tr("Pesquisar moeda (F3)")));
    r->addWidget(texto("txtMoeda", dados, ds, "DESCRICAO_MOEDA"), 1);

    r = linha(dados);
    auto *frete = dado<TDBRadioGroup>("rdgFretePorConta", dados, ds, "TIPO_FRETE");
    if (auto *box = qobject_cast<QBoxLayout *>(frete->layout()))
        box->setDirection(QBoxLayout::LeftToRight);
    frete->Values = QStringList {QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("R")};
    frete->SetItems({tr("Emitente"), tr("Destinatário"), tr("A Retirar")});
    r->addWidget(frete, 1);

    r = linha(dados);
    auto *vlFrete = dado<TDBEdit>("edtValorFrete", dados, ds, "VALOR_FRETE");
    vlFrete->setFixedWidth(90);
    r->addWidget(vlFrete);
    r->addStretch(1);

    r = linha(dados, 2);
    r->setAlignment(Qt::AlignTop);
    auto *obs = dado<TDBMemo>("edtObservacao", dados, ds, "OBSERVACAO_FORNECEDOR");
    obs->setFixedHeight(2 * AlturaLinha - 2);
    QToolButton *btnObs = botao("btnObservacao", dados, QStringLiteral("..."), tr("Alterar Observações"));
    r->addWidget(obs, 1);
    r->addWidget(btnObs, 0, Qt::AlignTop);

    r = linha(dados);
    auto *desc = dado<TDBEdit>("edtDesconto", dados, ds, "DESCONTO");
    desc->setFixedWidth(90);
    auto *tipoDesc = dado<TDBComboBox>("edtTipoDesconto", dados, ds, "DESCRICAO_TIPO_DESCONTO");
    tipoDesc->SetItems({QStringLiteral("%"), QStringLiteral("$")});
    tipoDesc->setFixedWidth(44);
    r->addWidget(desc);
    r->addWidget(tipoDesc);
    r->addStretch(1);

    r = linha(dados);
    auto *acr = dado<TDBEdit>("edtAcrescimo", dados, ds, "ACRESCIMO");
    acr->setFixedWidth(90);
    auto *tipoAcr = dado<TDBComboBox>("edtTipoAcrescimo", dados, ds, "DESCRICAO_TIPO_ACRESCIMO");
    tipoAcr->SetItems({QStringLiteral("%"), QStringLiteral("$")});
    tipoAcr->setFixedWidth(44);
    r->addWidget(acr);
    r->addWidget(tipoAcr);
    r->addStretch(1);

    r = linha(cot);
    QFont azul = cot->font();
    azul.setBold(true);
    TDBText *cifra = texto("txtCifraMoeda", cot, ds, "CIFRA_MOEDA");
    TDBText *total = texto("txtValorTotal", cot, ds, "VALOR_TOTAL");
    for (TDBText *t : {cifra, total}) {
        t->setFont(azul);
        QPalette p = t->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        t->setPalette(p);
        t->Label()->setPalette(p);
    }
    cifra->setFixedWidth(30);
    r->addWidget(cifra);
    r->addWidget(total, 1);

    QFrame *anexo = painel("pnlAnexoFornecedor", cot, cor);
    anexo->setFixedHeight(AlturaBloco(Bloco::Anexo));
    auto *al = new QHBoxLayout(anexo);
    al->setContentsMargins(2, 0, 2, 0);
    al->setSpacing(2);
    QLabel *lblAnexo = cria<QLabel>("lblCaminhoDocumento", anexo);
    lblAnexo->setText(tr("Anexo"));
    PintaFundo(lblAnexo, cor);
    QToolButton *mais = botao("btnAdicDocumento", anexo, QStringLiteral("+"), tr("Anexar documento"));
    QToolButton *menos = botao("btnExcDocumento", anexo, QStringLiteral("-"), tr("Remover documento"));
    TDBText *txtAnexo = texto("txtAnexo", anexo, ds, "NOME_ANEXO");
    QFont sub = txtAnexo->font();
    sub.setUnderline(true);
    txtAnexo->setFont(sub);
    txtAnexo->setCursor(Qt::PointingHandCursor);
    al->addWidget(lblAnexo);
    al->addWidget(mais);
    al->addWidget(menos);
    al->addWidget(txtAnexo, 1);
    cotl->addWidget(anexo);

    // action buttons
    QFrame *botoes = painel("PanelFornecedorBotoes", pnl, cor);
    botoes->setFixedHeight(AlturaBloco(Bloco::Botoes));
    pilha(botoes);
    r = linha(botoes);
    QComboBox *proposta = cria<QComboBox>("ComboProposta", botoes);
    proposta->addItems({tr("Fax"), tr("E-Mail"), tr("Web")});
    QComboBox *formato = cria<QComboBox>("cmbFormatoAnexo", botoes);
    formato->addItems({QStringLiteral("PDF"), QStringLiteral("Excel")});
    formato->setCurrentIndex(0);
    QToolButton *enviar = botao("btnEnviarProposta", botoes, tr("Enviar Convite"), tr("Imprimir Proposta Compra"));
    r->addWidget(proposta, 1);
    r->addWidget(formato);
    r->addWidget(enviar);
    r = linha(botoes);
    QLabel *credito = cria<QLabel>("lblCreditoFornecedor", botoes);
    credito->setText(tr("Existem Créditos..."));
    QFont fc = credito->font();
    fc.setUnderline(true);
    credito->setFont(fc);
    QPalette pc = credito->palette();
    pc.setColor(QPalette::WindowText, Qt::red);
    credito->setPalette(pc);
    credito->setCursor(Qt::PointingHandCursor);
    credito->hide();
    r->addWidget(credito);
    r->addStretch(1);
    r->addWidget(botao("btnAlteraVencedor", botoes, tr("Adicionar Vencedor"), tr("Adicionar/Remover Vencedor")));
    r->addWidget(botao("btnVencedor", botoes, tr("Alterar Vencedor"), tr("Alterar o vencedor")));
    r = linha(botoes);
    QToolButton *encerrar = botao("btnEncerrarCotacao", botoes, tr("Encerrar Cotação"));
    encerrar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    encerrar->setIcon(QIcon(Imagem(QStringLiteral("Image1"))));
    r->addStretch(1);
    r->addWidget(encerrar);
    r->addStretch(1);
    QFrame *sep = painel("pnlLinha", botoes, cor);
    sep->setFixedHeight(AlturaSeparador);
    sep->setFrameShape(QFrame::HLine);
    qobject_cast<QVBoxLayout *>(botoes->layout())->addWidget(sep);

    // the five blocks stacked top to bottom, in tab order
    const QList<QWidget *> blocos {mov, cab, grid, cot, botoes};
    for (QWidget *b : blocos)
        pl->addWidget(b, b == grid ? 1 : 0);
    for (int i = 1; i < blocos.size(); ++i)
        QWidget::setTabOrder(blocos[i - 1], blocos[i]);

    // leaving the conditions posts the supplier's row
    korva::OnExit(cot, [w = w, pos] { RunGuarded([w, pos] { w->AtualizaDadosFornecedor(pos); }); });
}

} // namespace

// ---- the window's supplier operations ----------------------------------------------------

QString TF_CotacaoCompraDetalhe::SufixoNomeComponente(const QString &ANome)
{
    const int i = int(ANome.lastIndexOf(QLatin1Char('_')));
    return i < 0 ? ANome : ANome.mid(i);
}

int TF_CotacaoCompraDetalhe::PosicaoComponente(const QString &ANome)
{
    QString sufixo = SufixoNomeComponente(ANome);
    if (sufixo.startsWith(QLatin1Char('_')))
        sufixo.remove(0, 1);
    bool ok = false;
    const int n = sufixo.toInt(&ok);
    return ok ? n : 0;
}

void TF_CotacaoCompraDetalhe::RegistraComponente(QObject *componente)
{
    m_componentes.insert(componente->objectName().toLower(), componente);
}

QObject *TF_CotacaoCompraDetalhe::BuscaComponenteFornecedor(const QString &ANome) const
{
    if (ANome.isEmpty())
        return nullptr;
    if (QObject *c = m_componentes.value(ANome.toLower()))
        return c;
    return findChild<QObject *>(ANome);
}

void TF_CotacaoCompraDetalhe::CriaComponentesFornecedor(int n)
{
    const int antes = FUltimoIndiceFornecedorCriado;
    struct Larguras
    {
        TF_CotacaoCompraDetalhe *w;
        int antes;
        ~Larguras()
        {
            if (w->FUltimoIndiceFornecedorCriado > antes)
                w->ajustaLargurasPaineis();
        }
    } larguras {this, antes};
    for (int pos = FUltimoIndiceFornecedorCriado + 1; pos <= n; ++pos)
        criaComponentesPosicao(pos);
}

void TF_CotacaoCompraDetalhe::criaComponentesPosicao(int n)
{
    if (n < 1 || m_componentes.contains(QStringLiteral("upd_fornecedor_%1").arg(n)))
        return;
    // the matrix is rebuilt with the new column family
    if (Q_Material->Active())
        Q_Material->Close();
    struct Conta
    {
        TF_CotacaoCompraDetalhe *w;
        int n;
        ~Conta()
        {
            // a failure part-way still counts the position as created
            w->FUltimoIndiceFornecedorCriado = qMax(w->FUltimoIndiceFornecedorCriado, n);
        }
    } conta {this, n};
    ConstrutorPainel(this, n).constroi();
    korva::purchasing::ConectaCondicoesFornecedor(this, n);
}

void TF_CotacaoCompraDetalhe::OrganizaPaineisFornecedores(bool hideAll)
{
    const int total = hideAll ? 0 : TotalFornecedores(true);
    int x = 0;
    for (int k = 1; k <= FUltimoIndiceFornecedorCriado; ++k) {
        auto *pnl = qobject_cast<QWidget *>(BuscaComponenteFornecedor(QStringLiteral("pnlFornecedor_%1").arg(k)));
        if (!pnl)
            continue;
        if (hideAll || k > total) {
            pnl->hide();
            continue;
        }
        pnl->move(x, 0);
        pnl->show();
        x += pnl->width();
    }
    ScrollBox1->widget()->setMinimumWidth(x);
    ajustaAlturaPaineis();
}

void TF_CotacaoCompraDetalhe::ajustaAlturaPaineis()
{
    QWidget *conteudo = ScrollBox1->widget();
    const int h = conteudo->height();
    for (int k = 1; k <= FUltimoIndiceFornecedorCriado; ++k)
        if (auto *pnl = qobject_cast<QWidget *>(BuscaComponenteFornecedor(QStringLiteral("pnlFornecedor_%1").arg(k))))
            if (pnl->height() != h)
                pnl->resize(pnl->width(), h);
}

void TF_CotacaoCompraDetalhe::AlinhaColunasLaterais(QWidget *painel)
{
    if (!painel || !pnlColunaMaterial || !pnlColunaValorIdeal)
        return;
    const int margem = qMax(0, ScrollBox1->height() - painel->height());
    for (QWidget *coluna : {pnlColunaMaterial, pnlColunaValorIdeal})
        if (QLayout *l = coluna->layout()) {
            const QMargins m = l->contentsMargins();
            if (m.bottom() != margem) {
                l->setContentsMargins(m.left(), m.top(), m.right(), margem);
                l->activate();
            }
        }
}

void TF_CotacaoCompraDetalhe::OpenQueryFornecedor()
{
    struct Organiza
    {
        TF_CotacaoCompraDetalhe *w;
        ~Organiza()
        {
            RunGuarded([this] { w->OrganizaPaineisFornecedores(false); });
        }
    };
    OrganizaPaineisFornecedores(true);
    Organiza organiza {this};
    const int total = TotalFornecedores(true);
    CriaComponentesFornecedor(total);
    // the BRC homologation in force of every supplier of the process, in one statement
    struct Homologacoes
    {
        TF_CotacaoCompraDetalhe *w;
        ~Homologacoes()
        {
            w->m_homologacoesLidas = false;
            w->m_homologacoes.clear();
        }
    } homologacoes {this};
    {
        TQuery h;
        PreparaConsulta(h,
            QStringLiteral("select distinct on (v.codigo_fornecedor) v.codigo_fornecedor, v.id_homolog_fornecedor, "
                           "v.descricao_situacao\n"
                           "  from korva_mat.v_brc_homolog_forncedor v\n"
                           " where v.codigo_fornecedor in (select cf.codigo_fornecedor\n"
                           "                                 from korva_mat.cotacao_compra_fornecedor cf\n"
                           "                                 join korva_mat.cotacao_compra c on c.id_cotacao_compra = "
                           "cf.id_cotacao_compra\n"
                           "                                where c.ano_processo = :ano_processo\n"
                           "                                  and c.numero_processo = :numero_processo)\n"
                           " order by v.codigo_fornecedor, v.data_final desc"));
        h.ParamByName(QStringLiteral("ano_processo"))->SetAsFloat(valorMainTable("ano_processo"));
        h.ParamByName(QStringLiteral("numero_processo"))->SetAsFloat(valorMainTable("numero_processo"));
        // The homologations, the supplier codes by position and every supplier dataset go to
        // the server in one request; then every payment-condition list in another. The
        // datasets below open from these answers (same statements, same parameters).
        TQuery codigos;
        PreparaConsulta(codigos,
            QStringLiteral("select cf.ordem, cf.codigo_fornecedor\n"
                           "  from korva_mat.cotacao_compra_fornecedor cf\n"
                           "  join korva_mat.cotacao_compra c on c.id_cotacao_compra = cf.id_cotacao_compra\n"
                           " where c.ano_processo = :ano_processo\n"
                           "   and c.numero_processo = :numero_processo"));
        codigos.ParamByName(QStringLiteral("ano_processo"))->SetAsFloat(valorMainTable("ano_processo"));
        codigos.ParamByName(QStringLiteral("numero_processo"))->SetAsFloat(valorMainTable("numero_processo"));
        QList<TQuery *> lote {&h, &codigos};
        for (int n = 1; n <= total; ++n)
            if (TQuery *q = QueryFornecedor(n)) {
                q->Close();
                q->ParamByName(QStringLiteral("ano_processo"))->SetAsFloat(valorMainTable("ano_processo"));
                q->ParamByName(QStringLiteral("numero_processo"))->SetAsFloat(valorMainTable("numero_processo"));
                q->ParamByName(QStringLiteral("ordem"))->SetAsInteger(n);
                lote << q;
            }
        TQuery::Prefetch(lote);
        codigos.Open();
        QHash<int, double> codigoLido;
        for (codigos.First(); !codigos.Eof(); codigos.Next())
            if (!codigos.Fields(1)->IsNull())
                codigoLido.insert(codigos.Fields(0)->AsInteger(), codigos.Fields(1)->AsFloat());
        QList<TQuery *> prazos;
        for (int n = 1; n <= total; ++n)
            if (auto *qPrazo =
                    qobject_cast<TQuery *>(BuscaComponenteFornecedor(QStringLiteral("Q_PrazoPagamento_%1").arg(n)))) {
                qPrazo->Close();
                if (codigoLido.contains(n))
                    qPrazo->ParamByName(QStringLiteral("codigo_fornecedor"))->SetAsFloat(codigoLido.value(n));
                else
                    qPrazo->ParamByName(QStringLiteral("codigo_fornecedor"))->Clear();
                prazos << qPrazo;
            }
        TQuery::Prefetch(prazos);
        h.Open();
        for (h.First(); !h.Eof(); h.Next()) {
            const bool vigente =
                h.FieldByName(QStringLiteral("descricao_situacao"))->AsString().toUpper() == QLatin1String("VIGENTE");
            m_homologacoes.insert(qint64(h.FieldByName(QStringLiteral("codigo_fornecedor"))->AsFloat()),
                vigente ? h.FieldByName(QStringLiteral("id_homolog_fornecedor"))->AsInteger() : 0);
        }
        m_homologacoesLidas = true;
    }
    int x = 0;
    for (int n = 1; n <= total; ++n) {
        TQuery *q = QueryFornecedor(n);
        if (!q)
            continue;
        q->Close();
        q->ParamByName(QStringLiteral("ano_processo"))->SetAsFloat(valorMainTable("ano_processo"));
        q->ParamByName(QStringLiteral("numero_processo"))->SetAsFloat(valorMainTable("numero_processo"));
        q->ParamByName(QStringLiteral("ordem"))->SetAsInteger(n);
        q->Open();
        auto find = [this, n](const char *base) {
            return qobject_cast<QWidget *>(
                BuscaComponenteFornecedor(QString::fromLatin1(base) + QLatin1Char('_') + QString::number(n)));
        };
        auto *razao = qobject_cast<QLabel *>(find("txtRazaoFornecedor"));
        auto *vendedor = qobject_cast<QLabel *>(find("txtVendedorFornecedor"));
        QWidget *pnl = find("pnlFornecedor");
        if (!q->IsEmpty()) {
            razao->setText(q->FieldByName(QStringLiteral("razao_social_fornecedor"))->AsString());
            vendedor->setText(q->FieldByName(QStringLiteral("Vendedor"))->AsString());
            find("PanelFornecedorBotoes")->show();
            find("PanelFornecedorCotacao")->show();
            find("imgFornecedor")->show();
            pnl->move(x, 0);
            pnl->show();
            // the stored sending mode
            if (auto *combo = qobject_cast<QComboBox *>(find("ComboProposta"))) {
                const QString modo = q->FieldByName(QStringLiteral("tipo_envio_proposta"))->AsString();
                const int i = modo == QLatin1String("I") ? 0 : modo == QLatin1String("E") ? 1 : 2;
                combo->setCurrentIndex(qMin(i, combo->count() - 1));
            }
            x += pnl->width();
        } else {
            razao->clear();
            vendedor->clear();
            find("PanelFornecedorBotoes")->hide();
            find("PanelFornecedorCotacao")->hide();
            find("imgFornecedor")->hide();
            pnl->hide();
        }
    }
}

void TF_CotacaoCompraDetalhe::Q_FornecedorAfterOpen(TDataSet *DataSet)
{
    const int n = PosicaoComponente(DataSet->Name());
    if (n <= 0)
        return;
    for (const char *campo : {"desconto", "acrescimo", "valor_frete", "valor_total"})
        if (TField *f = DataSet->FindField(QString::fromLatin1(campo)))
            f->SetDisplayFormat(QStringLiteral(",0.00"));
    auto find = [this, n](const char *base) {
        return qobject_cast<QWidget *>(
            BuscaComponenteFornecedor(QString::fromLatin1(base) + QLatin1Char('_') + QString::number(n)));
    };
    // the payment conditions of this supplier and the general ones
    if (auto *qPrazo =
            qobject_cast<TQuery *>(BuscaComponenteFornecedor(QStringLiteral("Q_PrazoPagamento_%1").arg(n)))) {
        qPrazo->Close();
        TField *codigo = DataSet->FindField(QStringLiteral("codigo_fornecedor"));
        if (codigo && !codigo->IsNull())
            qPrazo->ParamByName(QStringLiteral("codigo_fornecedor"))->SetAsFloat(codigo->AsFloat());
        else
            qPrazo->ParamByName(QStringLiteral("codigo_fornecedor"))->Clear();
        qPrazo->Open();
    }
    if (DataSet->IsEmpty())
        return;
    const QColor corPainel = paineis::CorPainel(n);
    const QColor corJanela = QApplication::palette().color(QPalette::Base);
    auto colore = [](QWidget *w, const QColor &cor) {
        if (!w)
            return;
        QPalette p = w->palette();
        p.setColor(QPalette::Base, cor);
        w->setPalette(p);
        for (QWidget *c : w->findChildren<QWidget *>())
            c->setPalette(p);
    };
    const bool encerrada = DataSet->FieldByName(QStringLiteral("encerrada"))->AsInteger() == 1;
    const QStringList travados {QStringLiteral("edtLocalEntrega"), QStringLiteral("btnLocalEntrega"),
        QStringLiteral("edtMoeda"), QStringLiteral("btnMoeda"), QStringLiteral("edtObservacao"),
        QStringLiteral("edtValorFrete"), QStringLiteral("edtValidade"), QStringLiteral("rdgFretePorConta"),
        QStringLiteral("ComboProposta"), QStringLiteral("btnEnviarProposta"), QStringLiteral("btnExcluiFornecedor"),
        QStringLiteral("btnAdicDocumento"), QStringLiteral("btnExcDocumento")};
    const QStringList coloridos {QStringLiteral("edtMoeda"), QStringLiteral("edtObservacao"),
        QStringLiteral("edtValorFrete"), QStringLiteral("edtValidade"), QStringLiteral("edtLocalEntrega")};
    auto *encerrar = qobject_cast<QAbstractButton *>(find("btnEncerrarCotacao"));
    auto *img = qobject_cast<QLabel *>(find("imgFornecedor"));
    auto imagem = [img](const QString &nome, const QString &dica) {
        if (!img)
            return;
        if (nome.isEmpty())
            img->clear();
        else
            img->setPixmap(paineis::Imagem(nome));
        img->setProperty("imagem", nome);
        img->setToolTip(dica);
    };
    const QString paridade = paineis::SufixoParidade(n);
    if (encerrada) {
        for (const QString &b : travados)
            if (QWidget *c = find(b.toLatin1().constData()))
                c->setEnabled(false);
        for (const char *b : {"edtPrazoEntrega", "cmbPrazoPagamento"}) {
            QWidget *c = find(b);
            if (!c)
                continue;
            c->setEnabled(v_permiteAlterar != 0);
            colore(c, v_permiteAlterar != 0 ? corJanela : corPainel);
        }
        for (const QString &b : coloridos)
            colore(find(b.toLatin1().constData()), corPainel);
        if (encerrar) {
            encerrar->setIcon(QIcon(paineis::Imagem(QStringLiteral("Image2"))));
            encerrar->setProperty("imagem", QStringLiteral("Image2"));
            encerrar->setText(tr("Desfazer Encerramento Cotação"));
        }
        imagem(QStringLiteral("ImageEncerrado") + paridade, tr("Cotação encerrada"));
    } else {
        for (const char *b : {"edtPrazoEntrega", "cmbPrazoPagamento"})
            if (QWidget *c = find(b))
                c->setEnabled(true);
        for (const QString &b : travados)
            if (QWidget *c = find(b.toLatin1().constData()))
                c->setEnabled(true);
        // the freight value is typed only when the recipient pays it
        if (QWidget *frete = find("edtValorFrete"))
            frete->setEnabled(DataSet->FieldByName(QStringLiteral("tipo_frete"))->AsString() == QLatin1String("F"));
        for (const QString &b : coloridos)
            colore(find(b.toLatin1().constData()), corJanela);
        for (const char *b : {"edtPrazoEntrega", "cmbPrazoPagamento"})
            colore(find(b), corJanela);
        if (encerrar) {
            encerrar->setIcon(QIcon(paineis::Imagem(QStringLiteral("Image1"))));
            encerrar->setProperty("imagem", QStringLiteral("Image1"));
            encerrar->setText(tr("Encerrar Cotação"));
        }
        if (DataSet->FieldByName(QStringLiteral("encerrada_web"))->AsInteger() == 1)
            imagem(QStringLiteral("ImageEncerradoWeb") + paridade, tr("Fornecedor finalizou digitação"));
        else if (DataSet->FieldByName(QStringLiteral("enviou_proposta"))->AsInteger() != 1)
            imagem(QString(), QString());
        else
            imagem(QStringLiteral("ImageCotacao") + paridade, tr("Liberado para digitação de preços"));
    }
    if (QWidget *credito = find("lblCreditoFornecedor"))
        credito->setVisible(DataSet->FieldByName(QStringLiteral("tem_credito"))->AsFloat() > 0);
    if (QWidget *pnl = find("pnlFornecedor")) {
        const double codigo = DataSet->FieldByName(QStringLiteral("codigo_fornecedor"))->AsFloat();
        // read with the other suppliers' when the datasets reopen together
        const int homologacao = m_homologacoesLidas && codigo > 0 ? m_homologacoes.value(qint64(codigo), 0)
                                                                  : VerificaHologBRCFornecedor(codigo);
        pnl->setProperty("tag", homologacao);
    }
}

void TF_CotacaoCompraDetalhe::AtualizaDadosFornecedor(int AIndiceFornecedor)
{
    auto posta = [this](int n) {
        TQuery *q = QueryFornecedor(n);
        if (q && q->Active() && q->State() == dsEdit)
            q->Post();
    };
    if (AIndiceFornecedor != 0) {
        posta(AIndiceFornecedor);
        return;
    }
    const int total = TotalFornecedores(true);
    for (int n = 1; n <= total; ++n)
        posta(n);
}

int TF_CotacaoCompraDetalhe::InsereFornecedor(double codigo_fornecedor, double codigo_material)
{
    TDataSet *processo = MainTable;
    if (F_CotacaoCompra && F_CotacaoCompra->Q_Maintable && F_CotacaoCompra->Q_Maintable->Active())
        processo = F_CotacaoCompra->Q_Maintable;
    const double idCotacao = processo->FieldByName(QStringLiteral("id_cotacao_compra"))->AsFloat();

    TQuery ordem;
    PreparaConsulta(ordem,
        QStringLiteral("select coalesce(max(ordem),0) + 1 ordem\n"
                       "  from korva_mat.cotacao_compra_fornecedor\n"
                       " where id_cotacao_compra = :id_cotacao_compra"));
    ordem.ParamByName(QStringLiteral("id_cotacao_compra"))->SetAsFloat(idCotacao);
    ordem.Open();
    const int proxima = ordem.FieldByName(QStringLiteral("ordem"))->AsInteger();
    const double chave = ProximoSequencial(QStringLiteral("korva_mat.sq_cotacao_compra_fornecedor"));

    Q_InsereFornecedor->ParamByName(QStringLiteral("id_cotacao_compra_fornecedor"))->SetAsFloat(chave);
    Q_InsereFornecedor->ParamByName(QStringLiteral("id_cotacao_compra"))->SetAsFloat(idCotacao);
    Q_InsereFornecedor->ParamByName(QStringLiteral("codigo_fornecedor"))->SetAsFloat(codigo_fornecedor);
    Q_InsereFornecedor->ParamByName(QStringLiteral("ordem"))->SetAsFloat(proxima);
    Q_InsereFornecedor->ParamByName(QStringLiteral("codigo_material"))->SetAsFloat(codigo_material);
    Q_InsereFornecedor->ParamByName(QStringLiteral("codigo_empresa"))->SetAsFloat(valorMainTable("codigo_empresa"));
    Q_InsereFornecedor->ExecSQL();

    // a supplier already in the quotation keeps its row and position
    TQuery existe;
    PreparaConsulta(existe,
        QStringLiteral("select id_cotacao_compra_fornecedor, ordem\n"
                       "  from korva_mat.cotacao_compra_fornecedor\n"
                       " where id_cotacao_compra = :id_cotacao_compra\n"
                       "   and codigo_fornecedor = :codigo_fornecedor"));
    existe.ParamByName(QStringLiteral("id_cotacao_compra"))->SetAsFloat(idCotacao);
    existe.ParamByName(QStringLiteral("codigo_fornecedor"))->SetAsFloat(codigo_fornecedor);
    existe.Open();
    if (existe.IsEmpty() || existe.FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))->AsFloat() != chave)
        return existe.IsEmpty() ? 0 : existe.FieldByName(QStringLiteral("ordem"))->AsInteger();

    Q_GeraCotacao->ParamByName(QStringLiteral("id_cotacao_compra"))->SetAsFloat(idCotacao);
    Q_GeraCotacao->ParamByName(QStringLiteral("tipo"))->SetAsString(QStringLiteral("F"));
    Q_GeraCotacao->ParamByName(QStringLiteral("chave"))->SetAsFloat(chave);
    Q_GeraCotacao->ExecSQL();

    if (MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert)) {
        Grava();
        if (MainTable->State() == dsBrowse)
            MainTable->Edit();
    }

    CriaComponentesFornecedor(proxima);
    auto find = [this, proxima](const char *base) {
        return qobject_cast<QWidget *>(
            BuscaComponenteFornecedor(QString::fromLatin1(base) + QLatin1Char('_') + QString::number(proxima)));
    };
    for (const char *b : {"btnVencedor", "btnAlteraVencedor"})
        if (QWidget *c = find(b))
            c->setEnabled(false);
    for (const char *b : {"btnEncerrarCotacao", "btnAdicDocumento", "btnExcDocumento", "PanelFornecedorBotoes"})
        if (QWidget *c = find(b))
            c->setEnabled(true);
    return proxima;
}

int TF_CotacaoCompraDetalhe::VerificaHologBRCFornecedor(double codigoFornecedor)
{
    if (codigoFornecedor <= 0)
        return -1;
    Q_FornecedorHomologBRC->Close();
    Q_FornecedorHomologBRC->ParamByName(QStringLiteral("codigo_fornecedor"))->SetAsFloat(codigoFornecedor);
    Q_FornecedorHomologBRC->Open();
    struct Fecha
    {
        TQuery *q;
        ~Fecha() { q->Close(); }
    } fecha {Q_FornecedorHomologBRC};
    if (Q_FornecedorHomologBRC->IsEmpty())
        return 0;
    Q_FornecedorHomologBRC->First();
    if (Q_FornecedorHomologBRC->FieldByName(QStringLiteral("DESCRICAO_SITUACAO"))->AsString().toUpper()
        != QLatin1String("VIGENTE"))
        return 0;
    return Q_FornecedorHomologBRC->FieldByName(QStringLiteral("ID_HOMOLOG_FORNECEDOR"))->AsInteger();
}

void TF_CotacaoCompraDetalhe::ExcluiFornecedor(int n)
{
    TQuery *q = QueryFornecedor(n);
    if (!q)
        return;
    if (MainTable && MainTable->State() == dsInsert) {
        Grava();
        if (MainTable->State() == dsBrowse)
            MainTable->Edit();
    }
    if (!q->Active() || q->IsEmpty())
        return;
    if (!AskYesNo(tr("Deseja excluir o participante ")
                + q->FieldByName(QStringLiteral("razao_social_fornecedor"))->AsString() + QStringLiteral(" ?"),
            this))
        return;
    LoadingScope loading(this, tr("Excluindo participante. Por favor aguarde..."), Qt::black, 170);
    TDatabase *db = q->Database();
    const bool propria = !db->InTransaction();
    try {
        if (propria)
            db->StartTransaction();
        if (q->State() == dsEdit || q->State() == dsInsert)
            q->Cancel();
        q->Delete();
        q->ApplyUpdates();
        if (propria)
            db->Commit();
    } catch (...) {
        if (propria && db->InTransaction())
            db->Rollback();
        q->CancelUpdates();
        throw;
    }
    q->CommitUpdates();

    TQuery reorganiza;
    PreparaConsulta(reorganiza,
        QStringLiteral("call korva_mat_pkg_cotacao_compra_fornecedor.reorganiza_ordem(:id_cotacao_compra)"));
    reorganiza.ParamByName(QStringLiteral("id_cotacao_compra"))->SetAsFloat(valorMainTable("id_cotacao_compra"));
    reorganiza.ExecSQL();

    if (auto *pnl = qobject_cast<QWidget *>(BuscaComponenteFornecedor(QStringLiteral("pnlFornecedor_%1").arg(n))))
        pnl->hide();
    MontarAbrirQueryMaterial();
    OpenQueryFornecedor();
    HabilitaDesabilitaBotaoVencedor();
}

// Texts of the supplier panels in the current language (the state-dependent texts follow
// the state the panel shows).
void TF_CotacaoCompraDetalhe::retraduzPaineis()
{
    for (int n = 1; n <= FUltimoIndiceFornecedorCriado; ++n) {
        auto find = [this, n](const char *base) {
            return BuscaComponenteFornecedor(QString::fromLatin1(base) + QLatin1Char('_') + QString::number(n));
        };
        auto texto = [&find](const char *base, const QString &text, const QString &hint) {
            if (auto *b = qobject_cast<QAbstractButton *>(find(base))) {
                if (!text.isNull())
                    b->setText(text);
                b->setToolTip(hint);
            }
        };
        texto("btnExcluiFornecedor", QString(), tr("Excluir Participante"));
        texto("btnLocalEntrega", QString(), tr("Pesquisar local de entrega (F3)"));
        texto("btnMoeda", QString(), tr("Pesquisar moeda (F3)"));
        texto("btnCadastroPrazoPagamento", QString(), tr("Cadastrar Condições de Pagamento"));
        texto("btnObservacao", QString(), tr("Alterar Observações"));
        texto("btnAdicDocumento", QString(), tr("Anexar documento"));
        texto("btnExcDocumento", QString(), tr("Remover documento"));
        texto("btnEnviarProposta", tr("Enviar Convite"), tr("Imprimir Proposta Compra"));
        texto("btnAlteraVencedor", tr("Adicionar Vencedor"), tr("Adicionar/Remover Vencedor"));
        texto("btnVencedor", tr("Alterar Vencedor"), tr("Alterar o vencedor"));
        if (auto *b = qobject_cast<QAbstractButton *>(find("btnEncerrarCotacao")))
            b->setText(b->property("imagem").toString() == QLatin1String("Image2") ? tr("Desfazer Encerramento Cotação")
                                                                                   : tr("Encerrar Cotação"));
        if (auto *l = qobject_cast<QLabel *>(find("lblCreditoFornecedor")))
            l->setText(tr("Existem Créditos..."));
        if (auto *l = qobject_cast<QLabel *>(find("lblCaminhoDocumento")))
            l->setText(tr("Anexo"));
        if (auto *img = qobject_cast<QLabel *>(find("imgFornecedor"))) {
            const QString imagem = img->property("imagem").toString();
            if (imagem.startsWith(QLatin1String("ImageEncerradoWeb")))
                img->setToolTip(tr("Fornecedor finalizou digitação"));
            else if (imagem.startsWith(QLatin1String("ImageEncerrado")))
                img->setToolTip(tr("Cotação encerrada"));
            else if (imagem.startsWith(QLatin1String("ImageCotacao")))
                img->setToolTip(tr("Liberado para digitação de preços"));
        }
        if (auto *view = qobject_cast<TcxGridDBTableView *>(find("cxGridFor"))) {
            for (const ColunaFornecedor &c : ColunasFornecedor())
                if (TcxGridColumn *col = view->ColumnByField(QLatin1String(c.familia) + QString::number(n)))
                    col->Caption = tr(c.titulo);
            view->horizontalHeader()->viewport()->update();
        }
    }
    ajustaLargurasPaineis();
}

// The supplier columns take at least the width their caption and their widest value need
// (in the window's language and fonts); the panels widen to hold them.
void TF_CotacaoCompraDetalhe::ajustaLargurasPaineis()
{
    // the designed widths (TcxGridColumn::Width) stay as they are; the sections get at
    // least the measured width, the panel's spare width shared in proportion to the design
    int largura = LarguraPainel;
    QHash<TcxGridColumn *, int> minimas;
    for (int n = 1; n <= FUltimoIndiceFornecedorCriado; ++n) {
        auto *view =
            qobject_cast<TcxGridDBTableView *>(BuscaComponenteFornecedor(QStringLiteral("cxGridFor_%1").arg(n)));
        if (!view)
            continue;
        const QFont fonte = view->ContentStyle ? view->ContentStyle->Font : view->font();
        int soma = 0;
        for (const ColunaFornecedor &c : ColunasFornecedor())
            if (TcxGridColumn *col = view->ColumnByField(QLatin1String(c.familia) + QString::number(n))) {
                const int minima =
                    qMax(col->Width, LarguraColuna(view, col->Caption, QString::fromLatin1(c.amostra), fonte));
                minimas.insert(col, minima);
                if (col->Visible)
                    soma += minima;
            }
        largura = qMax(largura, soma + 2 * view->frameWidth() + 2);
    }
    int x = 0;
    for (int n = 1; n <= FUltimoIndiceFornecedorCriado; ++n) {
        auto *pnl = qobject_cast<QWidget *>(BuscaComponenteFornecedor(QStringLiteral("pnlFornecedor_%1").arg(n)));
        if (!pnl)
            continue;
        pnl->setMinimumWidth(largura);
        pnl->resize(largura, pnl->height());
        if (!pnl->isHidden()) {
            pnl->move(x, 0);
            x += largura;
        }
        auto *view =
            qobject_cast<TcxGridDBTableView *>(BuscaComponenteFornecedor(QStringLiteral("cxGridFor_%1").arg(n)));
        if (!view)
            continue;
        view->ColumnAutoWidth = false;
        const int disponivel = largura - 2 * view->frameWidth() - 2;
        auto aplica = [view, minimas, disponivel] {
            if (!view->Model())
                return;
            int soma = 0, desenho = 0;
            for (TcxGridColumn *c : view->Columns())
                if (c->Visible && minimas.contains(c)) {
                    soma += minimas.value(c);
                    desenho += c->Width;
                }
            const int sobra = qMax(0, disponivel - soma);
            for (TcxGridColumn *c : view->Columns()) {
                const int col = view->Model()->ColumnOf(c->FieldName);
                if (col < 0 || !c->Visible || !minimas.contains(c))
                    continue;
                view->setColumnWidth(col, minimas.value(c) + (desenho > 0 ? sobra * c->Width / desenho : 0));
            }
        };
        aplica();
        // one width rule per view, replaced when the widths are measured again
        static QHash<QObject *, QMetaObject::Connection> regras;
        QObject::disconnect(regras.value(view));
        regras.insert(view, connect(view->Model(), &QAbstractItemModel::modelReset, view, aplica));
    }
    if (ScrollBox1 && x > 0)
        ScrollBox1->widget()->setMinimumWidth(x);
}

} // namespace korva
