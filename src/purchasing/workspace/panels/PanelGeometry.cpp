// Geometry, colours and pictures shared by the supplier panels and the side columns.

#include "purchasing/workspace/panels/PanelGeometry.h"

#include "data/TDataSource.h"
#include "purchasing/workspace/grid/WorkspaceGrid.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace korva {

using korva::purchasing::TcxGridColumn;
using korva::purchasing::TcxGridDBTableView;

namespace purchasing::paineis {

// The rows of the conditions area from top to bottom, with their height in lines and their block.
// Block heights and legend labels both come from this list, so a row added or moved here needs the
// same change in the rows that SupplierPanel::constroi builds, or captions and fields drift apart.
const QList<LinhaCondicao> &LinhasCondicoes()
{
    // The captions are stored untranslated, as QT_TRANSLATE_NOOP only marks them. An empty caption
    // still keeps the height of its row.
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

// Adds up the rows of one block. Dados has nine rows of one line and Observações with two, which
// gives 11 times AlturaLinha.
int AlturaBloco(Bloco bloco)
{
    int h = 0;
    for (const LinhaCondicao &l : LinhasCondicoes())
        if (l.bloco == bloco)
            h += l.linhas * AlturaLinha;
    // The thin line under the buttons belongs to this block: three rows plus AlturaSeparador.
    if (bloco == Bloco::Botoes)
        h += AlturaSeparador;
    return h;
}

// By the table this is 11 + 1 + 1 + 3 = 16 lines and one separator.
int AlturaCondicoes()
{
    return AlturaBloco(Bloco::Dados) + AlturaBloco(Bloco::Cotacao) + AlturaBloco(Bloco::Anexo)
        + AlturaBloco(Bloco::Botoes);
}

// Odd positions take the first colour and even ones the second. CorCabecalho and SufixoParidade
// split by the same parity and have to stay in step with it.
QColor CorPainel(int n)
{
    return CorWindows(n % 2 == 1 ? 16777175u : 13565951u);
}

QColor CorCabecalho(int n)
{
    return n % 2 == 1 ? QColor(0, 255, 255) : QColor(255, 255, 0);
}

// Completes picture names: position 2 turns "ImageCotacao" into "ImageCotacaoAmarelo", whose
// ending Imagem reads back as a colour.
QString SufixoParidade(int n)
{
    return n % 2 == 1 ? QStringLiteral("Azul") : QStringLiteral("Amarelo");
}

// Draws the pictures instead of loading them: a coloured disc with a white mark, chosen by name. A
// name that matches no case still gives a disc, without a mark.
QPixmap Imagem(const QString &nome)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Blue is the starting colour for all names not ending in "Amarelo"; the exact names below
    // replace it with their own.
    QColor fundo = nome.endsWith(QLatin1String("Amarelo")) ? QColor(230, 180, 0) : QColor(30, 100, 200);
    QString marca;
    // The longer prefix has to be tested first: "ImageEncerradoWebAzul" also starts with
    // "ImageEncerrado" and would get the "E".
    if (nome.startsWith(QLatin1String("ImageEncerradoWeb"))) {
        marca = QStringLiteral("W");
    } else if (nome.startsWith(QLatin1String("ImageEncerrado"))) {
        marca = QStringLiteral("E");
    } else if (nome.startsWith(QLatin1String("ImageCotacao"))) {
        marca = QStringLiteral("$");
    } else if (nome == QLatin1String("ImageFax")) {
        fundo = QColor(90, 90, 90);
        marca = QStringLiteral("P");
    } else if (nome == QLatin1String("ImageMail")) {
        fundo = QColor(0, 120, 170);
        marca = QStringLiteral("@");
    } else if (nome == QLatin1String("ImageWeb")) {
        fundo = QColor(0, 150, 136);
        marca = QStringLiteral("W");
    } else if (nome == QLatin1String("Image1")) {
        fundo = QColor(0, 140, 60);
        marca = QStringLiteral("✓");
    } else if (nome == QLatin1String("Image2")) {
        fundo = QColor(190, 40, 40);
        marca = QStringLiteral("↺");
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fundo);
    // Half a pixel of inset keeps the smoothed edge of the disc inside the 16 by 16 picture.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(Qt::white);
    QFont f = p.font();
    // The size is in pixels and not points, so the mark fits the disc at any screen resolution.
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
    // A child widget does not fill its background by default, so the palette colour alone would
    // not show.
    w->setAutoFillBackground(true);
}

// Column name and field name are kept apart because they can differ: the column "QUANTIDADE_"
// shows the field "QUANTIDADE_COMPRA_", and "ST_" shows "VALOR_ICMS_ST_". The position number is
// appended to both.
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

// Gives the wider of caption and sample value, each with its margins, so that neither is cut. The
// cell font comes by value, so making it bold does not touch the caller's font.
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

// Builds the caption column that stands beside the supplier panels, one label per row of the
// table.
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
        // The label holds only the translated text; the source text is kept with it so that it can
        // be translated again.
        lbl->setProperty("legenda", QByteArray(linha.legenda));
        lbl->setFont(negrito);
        lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl->setContentsMargins(0, 0, 6, 0);
        // The same height that the strips of the supplier panel use, two lines for Observações,
        // which keeps each caption level with its field.
        lbl->setFixedHeight(linha.linhas * AlturaLinha);
        l->addWidget(lbl);
    }
    // Fills the place of the line under the buttons. Labels and separator then add up to the fixed
    // height, leaving the layout nothing to spread between the rows.
    l->addSpacing(AlturaSeparador);
    return painel;
}

} // namespace purchasing::paineis

} // namespace korva
