/*
 * Prints one detail band per purchase request, with its data, six months of consumption, stock,
 * last purchases and last requests. The constructor creates the queries and lays the band out once
 * with named elements; Abre then stores the chosen requests and opens Q_Relatorio, which drives
 * the report. Before each band antesDaBanda reopens the other queries for that row's material and
 * company and writes the results into the elements by name. Those names are the only link between
 * layout and data, and the queries hold the data of the latest row only.
 */
#include "requests/consumption/U_Rel_Historico_Consumo_Compras.h"

#include "data/DbFormat.h"
#include "data/TField.h"
#include "data/TParams.h"
#include "module/GlobalRoutines.h"
#include "requests/RequestsQuery.h"
#include "requests/consumption/ConsumptionStatements.h"

#include <QPainter>

namespace korva {

// Set by the constructor to the report built last, and cleared when that report is destroyed.
TF_Rel_Historico_Consumo_Compras *F_Rel_Historico_Consumo_Compras = nullptr;

namespace {

// The format with grouping commas is also used for the stock levels and for the quantities of the
// last requests; kFormatoQtdReq is for the quantities of the last purchases.
const QString kFormatoValor = QStringLiteral("##,###,###,##0.00");
const QString kFormatoQuantidade = QStringLiteral("#########0.00");
const QString kFormatoQtdReq = QStringLiteral("######0.00");

// Null becomes a default DecimalExato, so callers that want a blank must test for null first, as
// numero does. Other types are converted through their text.
DecimalExato decimal(const QVariant &v)
{
    if (v.isNull())
        return DecimalExato();
    if (EhDecimal(v))
        return v.value<DecimalExato>();
    return DecimalExato::DeTexto(v.toString());
}

// A null date prints as blank.
QString data(const QVariant &v)
{
    return v.isNull() ? QString() : DateToStr(v.toDateTime());
}

// Tests for null before converting, so that a missing value prints as blank and not as a number.
QString numero(const QVariant &v)
{
    return v.isNull() ? QString() : decimal(v).Texto();
}

// Reads a value by row number. An unknown field name gives a null value instead of an error, so a
// misspelt name shows up only as a blank in the report.
QVariant valorDaLinha(TQuery *q, int linha, const char *campo)
{
    TField *f = q->FindField(QString::fromLatin1(campo));
    return f ? q->RowValue(linha, f->Index()) : QVariant();
}

// Adds a fixed caption. It has no element name, as nothing changes it after the layout.
TReportLabel *rotulo(TReportBand *b, const QRectF &r, const QString &texto, bool negrito = true, qreal pontos = 7)
{
    auto *l = b->Add<TReportLabel>(r);
    l->Caption = texto;
    l->Font = ReportFont(pontos, negrito);
    return l;
}

// Adds an empty label under a name by which poe fills it before each band. The label is returned
// so that the caller can adjust its font, wrapping or alignment.
TReportLabel *campo(TReportBand *b, const QString &nome, const QRectF &r, qreal pontos = 7)
{
    auto *l = b->Add<TReportLabel>(r, nome);
    l->Font = ReportFont(pontos, false);
    return l;
}

// Writes a text into the named label. A name that is not found is skipped silently, so names here
// and in montaBanda have to be changed together.
void poe(TReportBand &b, const QString &nome, const QString &texto)
{
    if (auto *l = dynamic_cast<TReportLabel *>(b.FindElement(nome)))
        l->Caption = texto;
}

// Columns of the last purchases: field, header, left, width.
struct ColunaCompra
{
    // Start of the element name; the row number is appended, so "compra_data" becomes compra_data0
    // to compra_data2.
    const char *nome;
    const char *titulo;
    qreal x;
    qreal largura;
};
// A new column also needs its own poe call in antesDaBanda, or it stays empty. The last column
// ends at 642 + 76 = 718, the length of the line that closes the band.
const ColunaCompra kColunasCompra[] = {
    {"compra_data", QT_TRANSLATE_NOOP("korva::TF_Rel_Historico_Consumo_Compras", "Data"), 0, 52},
    {"compra_cgc", QT_TRANSLATE_NOOP("korva::TF_Rel_Historico_Consumo_Compras", "CNPJ / CPF"), 54, 92},
    {"compra_fornecedor", QT_TRANSLATE_NOOP("korva::TF_Rel_Historico_Consumo_Compras", "Fornecedor"), 148, 150},
    {"compra_previsao", QT_TRANSLATE_NOOP("korva::TF_Rel_Historico_Consumo_Compras", "Prev. Ent."), 300, 52},
    {"compra_qtd", QT_TRANSLATE_NOOP("korva::TF_Rel_Historico_Consumo_Compras", "Qtd. Req."), 354, 52},
    {"compra_valor", QT_TRANSLATE_NOOP("korva::TF_Rel_Historico_Consumo_Compras", "Valor"), 408, 66},
    {"compra_contato", QT_TRANSLATE_NOOP("korva::TF_Rel_Historico_Consumo_Compras", "Contato:"), 478, 86},
    {"compra_fone", QT_TRANSLATE_NOOP("korva::TF_Rel_Historico_Consumo_Compras", "Telefone:"), 566, 74},
    {"compra_ordem", QT_TRANSLATE_NOOP("korva::TF_Rel_Historico_Consumo_Compras", "Ordem Compra:"), 642, 76},
};

constexpr qreal kLinha = 14;
constexpr qreal kTopoCompras = 226;
// Title and headers take 22, three rows take 3 * 14 = 42 and the gap 10, so this block starts at
// 226 + 22 + 42 + 10 = 300.
constexpr qreal kTopoPedidos = kTopoCompras + 22 + 3 * kLinha + 10;
// 300 + 22 + 4 * 14 + 10 = 388. A change in the number of rows has to be made here and in the
// loops of montaBanda and antesDaBanda.
constexpr qreal kAlturaBanda = kTopoPedidos + 22 + 4 * kLinha + 10;

} // namespace

// Joins the months into one line in the order of the list. Months that ConsumoSeisMeses added as
// padding appear too, with an empty name.
QString TConsumoSeisMeses::Texto() const
{
    QString t;
    for (const TConsumoMes &m : meses)
        t += m.mes + QStringLiteral(": ") + FormatDecimal(kFormatoValor, m.valor) + QStringLiteral(" - ");
    return t;
}

// Brings the list to exactly six months: missing ones are added empty and further ones are
// ignored.
TConsumoSeisMeses ConsumoSeisMeses(const QList<TConsumoMes> &linhas)
{
    TConsumoSeisMeses r;
    DecimalExato soma;
    for (int i = 0; i < 6; ++i) {
        const TConsumoMes m = i < linhas.size() ? linhas.at(i) : TConsumoMes {};
        r.meses << m;
        soma = soma + m.valor;
    }
    // The divisor is 6 even when fewer months have data: 300 and 150 alone give 450 / 6 = 75, not
    // 225.
    r.media = DecimalExato::Divide(soma, DecimalExato(6), 2);
    return r;
}

// Draws one bar per month, scaled to the largest amount, with the month's name below. The list is
// expected with the newest month first, as it is walked backwards.
QImage GraficoConsumo(const QList<TConsumoMes> &meses, const QSize &tamanho)
{
    // drawn at four times the report's units so that it stays sharp on paper
    const int escala = 4;
    QImage img(tamanho * escala, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in report units; a chart of 238 by 78 fills an image of 952 by
    // 312 pixels.
    p.scale(escala, escala);
    const qreal w = tamanho.width();
    const qreal h = tamanho.height();
    // Leaves 14 units under the axis for the names of the months.
    const qreal base = h - 14;
    p.setPen(QPen(Qt::black, 0.5));
    p.drawLine(QPointF(2, base), QPointF(w - 2, base));
    // bar heights only: the amounts themselves are printed exactly in the table
    qreal maior = 0;
    for (const TConsumoMes &m : meses)
        maior = std::max(maior, m.valor.ParaDouble());
    const int n = int(meses.size());
    // Without months only the axis is drawn; returning here also avoids the division by n.
    if (n == 0)
        return img;
    // The bars share the full width: with a width of 238, six months get (238 - 4) / 6 = 39 units
    // each, two months get 117.
    const qreal passo = (w - 4) / n;
    QFont f = ReportFont(5);
    p.setFont(f);
    for (int i = 0; i < n; ++i) {
        // oldest month on the left
        const TConsumoMes &m = meses.at(n - 1 - i);
        // The largest amount reaches base - 10, leaving 10 units free at the top. At a height of
        // 78 that is 54 units, and half the amount gives 27. If no amount is above zero the height
        // is 0, which avoids dividing by zero.
        const qreal altura = maior > 0 ? (base - 10) * m.valor.ParaDouble() / maior : 0;
        const QRectF barra(2 + i * passo + passo * 0.15, base - altura, passo * 0.7, altura);
        p.fillRect(barra, QColor(31, 78, 121));
        p.setPen(Qt::black);
        p.drawText(QRectF(2 + i * passo, base + 1, passo, 12), Qt::AlignHCenter | Qt::AlignTop, m.mes);
    }
    return img;
}

// Creates the queries without opening them. Q_Relatorio must exist before it becomes the report's
// dataset, and Abre replaces its text before opening it.
TF_Rel_Historico_Consumo_Compras::TF_Rel_Historico_Consumo_Compras(QObject *parent) : TF_Relatorio_Default(parent)
{
    setObjectName(QStringLiteral("F_Rel_Historico_Consumo_Compras"));
    QRLabel1->Caption = tr("Solicitação de Compras");
    QuickRep1->Title = QRLabel1->Caption;
    QuickRep1->Orientation = QPageLayout::Portrait;
    Q_Relatorio = requests::NovaConsulta(this, QStringLiteral("Q_Relatorio"), SqlPadrao());
    Q_Mes = requests::NovaConsulta(this, QStringLiteral("Q_Mes"), requests::SqlConsumoMensal());
    Q_Dados = requests::NovaConsulta(this, QStringLiteral("Q_Dados"), requests::SqlDadosEstoque());
    Q_Ultima_Compra =
        requests::NovaConsulta(this, QStringLiteral("Q_Ultima_Compra"), requests::SqlUltimasComprasMaterial());
    Q_Ultimo_Pedido =
        requests::NovaConsulta(this, QStringLiteral("Q_Ultimo_Pedido"), requests::SqlUltimosPedidosMaterial());
    QuickRep1->DataSet = Q_Relatorio;
    montaBanda();
    F_Rel_Historico_Consumo_Compras = this;
}

TF_Rel_Historico_Consumo_Compras::~TF_Rel_Historico_Consumo_Compras()
{
    // Leaves the pointer alone when a report built later has already taken it over.
    if (F_Rel_Historico_Consumo_Compras == this)
        F_Rel_Historico_Consumo_Compras = nullptr;
}

// Callable without a report object. The window keeps this text and passes it back to Abre.
QString TF_Rel_Historico_Consumo_Compras::SqlPadrao()
{
    return requests::SqlRelatorioHistorico();
}

// Opens the report's main query for the chosen requests. Their numbers go into the IN-list rows
// and not into the statement's text, so the statement is the same for one request or many.
void TF_Rel_Historico_Consumo_Compras::Abre(const QString &sql, const QList<DecimalExato> &sequenciais)
{
    // Rows left from an earlier print under the same key would bring those requests into this
    // report, so they are removed before the new ones are inserted.
    LimpaClausulaIn(requests::kChaveSolicitacoesRelatorio);
    for (const DecimalExato &s : sequenciais)
        InsereClausulaIn(requests::kChaveSolicitacoesRelatorio, QVariant::fromValue(s));
    Q_Relatorio->Close();
    Q_Relatorio->SQL.SetText(sql);
    // The restriction is appended as the last line, so the given text must end where such a line
    // still fits; a closing ORDER BY, for example, would get in its way.
    Q_Relatorio->SQL.Add(requests::LinhaSolicitacoesEscolhidas());
    // chave_in belongs to the line just added, so it can be bound only after that line is in the
    // text.
    Q_Relatorio->ParamByName(QStringLiteral("chave_in"))->SetAsInteger(requests::kChaveSolicitacoesRelatorio);
    Q_Relatorio->Open();
}

// Opens the last purchases and last requests by material alone, whatever the company. Each call
// replaces the rows of the one before, and antesDaBanda calls it again for each band.
void TF_Rel_Historico_Consumo_Compras::AbreHistoricoMaterial(qint64 codigoMaterial)
{
    for (TQuery *q : {Q_Ultima_Compra, Q_Ultimo_Pedido}) {
        q->Close();
        LigaCodigo(q->ParamByName(QStringLiteral("codigo_material")), codigoMaterial);
        q->Open();
    }
}

// Returns at most six months, in the order in which the statement delivers them. The list may be
// shorter or empty; the padding is left to ConsumoSeisMeses.
QList<TConsumoMes> TF_Rel_Historico_Consumo_Compras::consumo(qint64 codigoMaterial, qint64 codigoEmpresa)
{
    Q_Mes->Close();
    LigaCodigo(Q_Mes->ParamByName(QStringLiteral("codigo_material")), codigoMaterial);
    LigaCodigo(Q_Mes->ParamByName(QStringLiteral("codigo_empresa")), codigoEmpresa);
    Q_Mes->Open();
    QList<TConsumoMes> l;
    for (int r = 0; r < Q_Mes->RecordCount() && r < 6; ++r)
        l << TConsumoMes {valorDaLinha(Q_Mes, r, "data").toString(), decimal(valorDaLinha(Q_Mes, r, "valor"))};
    return l;
}

// Lays out the band once. Positions are relative to the band, and the contents follow later
// through the element names.
void TF_Rel_Historico_Consumo_Compras::montaBanda()
{
    TReportBand *b = DetailBand1 = QuickRep1->AddBand(TBandKind::Detail, kAlturaBanda);
    // the request
    rotulo(b, QRectF(0, 2, 62, kLinha), tr("Solicitação:"));
    // The request number stands out in bold, so the plain font set by campo is replaced.
    campo(b, QStringLiteral("solicitacao"), QRectF(64, 2, 90, kLinha), 8)->Font = ReportFont(8, true);
    rotulo(b, QRectF(300, 2, 50, kLinha), tr("Empresa:"));
    campo(b, QStringLiteral("empresa"), QRectF(352, 2, 366, kLinha));
    rotulo(b, QRectF(0, 18, 62, kLinha), tr("Solicitante:"));
    campo(b, QStringLiteral("solicitante"), QRectF(64, 18, 230, kLinha));
    rotulo(b, QRectF(300, 18, 50, kLinha), tr("Data:"));
    campo(b, QStringLiteral("data"), QRectF(352, 18, 90, kLinha));
    rotulo(b, QRectF(0, 34, 62, kLinha), tr("Material:"));
    campo(b, QStringLiteral("material"), QRectF(64, 34, 654, kLinha));
    rotulo(b, QRectF(0, 50, 62, kLinha), tr("Grupo:"));
    campo(b, QStringLiteral("grupo"), QRectF(64, 50, 230, kLinha));
    rotulo(b, QRectF(300, 50, 50, kLinha), tr("Família:"));
    campo(b, QStringLiteral("familia"), QRectF(352, 50, 366, kLinha));
    rotulo(b, QRectF(0, 66, 112, kLinha), tr("Data de Necessidade:"));
    campo(b, QStringLiteral("necessidade"), QRectF(114, 66, 90, kLinha));
    rotulo(b, QRectF(300, 66, 60, kLinha), tr("Quantidade:"));
    campo(b, QStringLiteral("quantidade"), QRectF(362, 66, 150, kLinha));
    rotulo(b, QRectF(0, 82, 72, kLinha), tr("ICMS Entrada:"));
    campo(b, QStringLiteral("icms_entrada"), QRectF(74, 82, 100, kLinha));
    rotulo(b, QRectF(180, 82, 62, kLinha), tr("IPI Entrada:"));
    campo(b, QStringLiteral("ipi_entrada"), QRectF(244, 82, 100, kLinha));
    rotulo(b, QRectF(350, 82, 62, kLinha), tr("ICMS Saída:"));
    campo(b, QStringLiteral("icms_saida"), QRectF(414, 82, 100, kLinha));
    rotulo(b, QRectF(520, 82, 56, kLinha), tr("IPI Saída:"));
    campo(b, QStringLiteral("ipi_saida"), QRectF(578, 82, 100, kLinha));
    rotulo(b, QRectF(0, 98, 72, kLinha), tr("Observação:"));
    auto *obs = campo(b, QStringLiteral("observacao"), QRectF(74, 98, 644, 28));
    // The box is 28 high, two lines of 14, so longer remarks have to wrap inside it.
    obs->WordWrap = true;
    // consumption and stock
    rotulo(b, QRectF(0, 130, 300, kLinha), tr("Consumo nos últimos 6 meses"), true, 8);
    auto *consumo = campo(b, QStringLiteral("consumo"), QRectF(0, 146, 470, 42));
    consumo->WordWrap = true;
    // The size must match the one antesDaBanda passes to GraficoConsumo. It ends at 480 + 238 =
    // 718, level with the right edge of the purchase columns.
    b->Add<TReportImage>(QRectF(480, 128, 238, 78), QStringLiteral("grafico"));
    rotulo(b, QRectF(0, 192, 100, kLinha), tr("Média de Consumo:"));
    campo(b, QStringLiteral("media"), QRectF(102, 192, 110, kLinha));
    rotulo(b, QRectF(0, 208, 70, kLinha), tr("Est. Mínimo:"));
    campo(b, QStringLiteral("estoque_minimo"), QRectF(72, 208, 100, kLinha));
    rotulo(b, QRectF(180, 208, 70, kLinha), tr("Qtd Estoque:"));
    campo(b, QStringLiteral("estoque_atual"), QRectF(252, 208, 100, kLinha));
    rotulo(b, QRectF(360, 208, 60, kLinha), tr("Lead Time:"));
    campo(b, QStringLiteral("lead_time"), QRectF(422, 208, 80, kLinha));
    // last three purchases
    rotulo(b, QRectF(0, kTopoCompras, 300, kLinha), tr("3 Últimas Compras"), true, 8);
    // Headers sit 16 below the block's title and the rows start at 30. The third row ends at 226 +
    // 30 + 28 + 12 = 296, just above the next block at 300.
    for (const ColunaCompra &c : kColunasCompra) {
        rotulo(b, QRectF(c.x, kTopoCompras + 16, c.largura, 12), tr(c.titulo), true, 6);
        for (int i = 0; i < 3; ++i)
            campo(b, QString::fromLatin1(c.nome) + QString::number(i),
                QRectF(c.x, kTopoCompras + 30 + i * kLinha, c.largura, 12), 6);
    }
    // last four open requests or undelivered orders
    rotulo(b, QRectF(0, kTopoPedidos, 300, kLinha), tr("4 Últimas Solicitações"), true, 8);
    rotulo(b, QRectF(0, kTopoPedidos + 16, 60, 12), tr("Data"), true, 6);
    rotulo(b, QRectF(62, kTopoPedidos + 16, 90, 12), tr("Qtde Solicitada"), true, 6);
    rotulo(b, QRectF(160, kTopoPedidos + 16, 400, 12), tr("Situação"), true, 6);
    for (int i = 0; i < 4; ++i) {
        // The fourth row starts at 300 + 30 + 42 = 372 and ends at 384, where the closing line is
        // drawn.
        const qreal y = kTopoPedidos + 30 + i * kLinha;
        campo(b, QStringLiteral("pedido_data") + QString::number(i), QRectF(0, y, 60, 12), 6);
        campo(b, QStringLiteral("pedido_qtd") + QString::number(i), QRectF(62, y, 90, 12), 6)->Alignment =
            Qt::AlignRight | Qt::AlignVCenter;
        campo(b, QStringLiteral("pedido_situacao") + QString::number(i), QRectF(160, y, 558, 12), 6);
    }
    b->Add<TReportShape>(QRectF(0, kAlturaBanda - 4, 718, 1));
    // Hooks the filling in before each band is printed; the lambda keeps this, so the report
    // object has to live as long as printing goes on.
    b->BeforePrint = [this](TReportBand &band, const TReportContext &ctx) {
        antesDaBanda(band, ctx);
    };
}

// Fills the band for one request. The same elements serve each row, so each of them must be
// written every time, even with a blank, or the previous request's value would be printed again.
void TF_Rel_Historico_Consumo_Compras::antesDaBanda(TReportBand &b, const TReportContext &ctx)
{
    const TReportRow &r = ctx.Row;
    const qint64 material = decimal(r.Value(QStringLiteral("codigo_material"))).ParaInteiro();
    const qint64 empresa = decimal(r.Value(QStringLiteral("codigo_empresa"))).ParaInteiro();
    // Year and number are joined with a slash: 2000 and 45 print as 2000/45.
    poe(b, QStringLiteral("solicitacao"),
        numero(r.Value(QStringLiteral("ano_solicitacao"))) + QLatin1Char('/')
            + numero(r.Value(QStringLiteral("numero_solicitacao"))));
    poe(b, QStringLiteral("empresa"), r.Value(QStringLiteral("razao_social")).toString());
    poe(b, QStringLiteral("solicitante"), r.Value(QStringLiteral("solicitante")).toString());
    poe(b, QStringLiteral("data"), data(r.Value(QStringLiteral("data"))));
    poe(b, QStringLiteral("material"),
        numero(r.Value(QStringLiteral("codigo_material"))) + QStringLiteral(" - ")
            + r.Value(QStringLiteral("material")).toString());
    poe(b, QStringLiteral("grupo"), r.Value(QStringLiteral("grupo")).toString());
    poe(b, QStringLiteral("familia"), r.Value(QStringLiteral("familia")).toString());
    poe(b, QStringLiteral("necessidade"), data(r.Value(QStringLiteral("previsao_entrega"))));
    poe(b, QStringLiteral("quantidade"),
        FormatDecimal(kFormatoQuantidade, decimal(r.Value(QStringLiteral("quantidade")))) + QLatin1Char(' ')
            + r.Value(QStringLiteral("codigo_unidade_medida")).toString());
    // These labels carry the same names as their fields, so one loop serves all four.
    for (const char *c : {"icms_entrada", "ipi_entrada", "icms_saida", "ipi_saida"})
        poe(b, QString::fromLatin1(c), numero(r.Value(QString::fromLatin1(c))));
    poe(b, QStringLiteral("observacao"), r.Value(QStringLiteral("observacao")).toString());

    const QList<TConsumoMes> meses = consumo(material, empresa);
    const TConsumoSeisMeses seis = ConsumoSeisMeses(meses);
    poe(b, QStringLiteral("consumo"), seis.Texto());
    poe(b, QStringLiteral("media"), FormatDecimal(kFormatoValor, seis.media));
    // The chart gets the months actually found, without padding. With none, an empty image removes
    // the chart of the previous request.
    if (auto *g = dynamic_cast<TReportImage *>(b.FindElement(QStringLiteral("grafico"))))
        g->Picture = meses.isEmpty() ? QImage() : GraficoConsumo(meses, QSize(238, 78));

    Q_Dados->Close();
    LigaCodigo(Q_Dados->ParamByName(QStringLiteral("codigo_material")), material);
    LigaCodigo(Q_Dados->ParamByName(QStringLiteral("codigo_empresa")), empresa);
    Q_Dados->Open();
    // Without a stock row the three values are left blank, so that missing data is not mistaken
    // for a stock of zero.
    const bool temDados = Q_Dados->RecordCount() > 0;
    poe(b, QStringLiteral("estoque_minimo"),
        temDados ? FormatDecimal(kFormatoValor, decimal(valorDaLinha(Q_Dados, 0, "estoque_minimo"))) : QString());
    poe(b, QStringLiteral("estoque_atual"),
        temDados ? FormatDecimal(kFormatoValor, decimal(valorDaLinha(Q_Dados, 0, "estoque_atual"))) : QString());
    poe(b, QStringLiteral("lead_time"), temDados ? numero(valorDaLinha(Q_Dados, 0, "lead_time")) : QString());

    // The material can change from row to row, so both history queries are reopened here before
    // their rows are read.
    AbreHistoricoMaterial(material);
    // All three rows are written even when fewer purchases exist: past the last record v returns
    // null, which clears the texts of the previous request.
    for (int i = 0; i < 3; ++i) {
        const bool tem = i < Q_Ultima_Compra->RecordCount();
        auto v = [&](const char *c) {
            return tem ? valorDaLinha(Q_Ultima_Compra, i, c) : QVariant();
        };
        const QString n = QString::number(i);
        poe(b, QStringLiteral("compra_data") + n, data(v("data_entrada")));
        poe(b, QStringLiteral("compra_cgc") + n, v("cgc").toString());
        poe(b, QStringLiteral("compra_fornecedor") + n, v("fornecedor").toString());
        poe(b, QStringLiteral("compra_previsao") + n, data(v("previsao_entrega")));
        // The amounts test tem themselves, because decimal turns null into a number and an unused
        // row would print it.
        poe(b, QStringLiteral("compra_qtd") + n,
            tem ? FormatDecimal(kFormatoQtdReq, decimal(v("quantidade"))) : QString());
        poe(b, QStringLiteral("compra_valor") + n,
            tem ? FormatDecimal(kFormatoValor, decimal(v("valor_unitario"))) : QString());
        poe(b, QStringLiteral("compra_contato") + n, v("vendedor").toString());
        poe(b, QStringLiteral("compra_fone") + n, v("fone").toString());
        poe(b, QStringLiteral("compra_ordem") + n, v("ordem_compra").toString());
    }
    // Same scheme for the four last requests: rows beyond the record count are blanked.
    for (int i = 0; i < 4; ++i) {
        const bool tem = i < Q_Ultimo_Pedido->RecordCount();
        auto v = [&](const char *c) {
            return tem ? valorDaLinha(Q_Ultimo_Pedido, i, c) : QVariant();
        };
        const QString n = QString::number(i);
        poe(b, QStringLiteral("pedido_data") + n, data(v("data")));
        poe(b, QStringLiteral("pedido_qtd") + n,
            tem ? FormatDecimal(kFormatoValor, decimal(v("quantidade"))) : QString());
        poe(b, QStringLiteral("pedido_situacao") + n, v("situacao").toString());
    }
}

} // namespace korva
