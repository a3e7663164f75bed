/*
 * Lays out and fills the printed purchase order, one or several orders per run. The constructor
 * creates five queries and builds the report's bands once; Abre then binds the same key, number
 * and year to every query and opens them. Q_Relatorio drives the report row by row, while the
 * other queries are read as lists, matched to the printed row by a text key of year, number and,
 * for requests, material. Band callbacks run during printing and either fill named labels or
 * rebuild the band's elements and height. The company parameters must be read before the queries
 * open, because the country decides whether requests are loaded.
 */
#include "purchasing/documents/order/OrderDocument.h"

#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "module/GlobalRoutines.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/documents/order/OrderDocumentSql.h"
#include "purchasing/quotation/FieldValues.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace korva {

namespace purchasing {

namespace {

// Paraguay: the requests behind the items are not printed.
constexpr int kPaisSemSolicitacoes = 5860;

constexpr qreal kLinha = 12;     // one line of 7-point text
constexpr qreal kLinhaItem = 13; // one item row

// The context must equal the one in the QT_TRANSLATE_NOOP tables below; with another one the
// lookup finds nothing and the source text is printed.
QString tr(const char *texto)
{
    return QCoreApplication::translate("korva::TOrderDocument", texto);
}

// Item table columns: caption, field, left edge, width, alignment.
struct Coluna
{
    const char *legenda;
    const char *campo;
    qreal x;
    qreal largura;
    Qt::Alignment alinhamento;
};
// Shared by the heading band and the item band, so captions and values stay aligned. Edges are
// absolute: the last column ends at 654 + 64 = 718, and PRODUTO starts at 148 although the column
// before it ends at 100 + 46 = 146, which leaves a gap of 2. Widening a column means moving each
// one to its right.
const Coluna kColunas[] = {
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "SEQ."), "SEQ", 0, 22, Qt::AlignHCenter},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "QTDE"), "QUANTIDADE", 22, 52, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "UND"), "UNIDADE", 74, 26, Qt::AlignHCenter},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "COD. INTERNO"), "CODIGO_MATERIAL", 100, 46, Qt::AlignHCenter},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "PRODUTO"), "MATERIAL", 148, 218, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "MARCA"), "MARCA", 368, 82, Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "VALOR UNITÁRIO"), "VALOR_UNITARIO", 450, 62, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "IPI"), "VALOR_IPI", 512, 48, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "ICMS"), "VALOR_ICMS", 560, 50, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "ST"), "VALOR_ICMS_ST", 610, 44, Qt::AlignRight},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "TOTAL"), "VALOR", 654, 64, Qt::AlignRight},
};

// The lines of the totals block: caption and field.
struct LinhaTotal
{
    const char *legenda;
    const char *campo;
};
// Printed in this order, one text line each, above the grand total. The height of the totals band
// is a fixed sum, so a line added here needs more height there.
const LinhaTotal kTotais[] = {
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "Sub Total:"), "TOTAL_ITEM"},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "Frete:"), "FRETE"},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "IPI:"), "TOTAL_IPI"},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "ICMS:"), "TOTAL_ICMS"},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "ST:"), "TOTAL_ST"},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "Descontos:"), "VALOR_DESCONTO"},
    {QT_TRANSLATE_NOOP("korva::TOrderDocument", "Acréscimos:"), "VALOR_ACRESCIMO"},
};

// Returns the new label so that the caller can name it for a later lookup or turn on wrapping.
TReportLabel *rotulo(TReportBand &b, const QRectF &r, const QString &texto, qreal pontos = 7, bool negrito = false,
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = b.Add<TReportLabel>(r);
    l->Caption = texto;
    l->Font = ReportFont(pontos, negrito);
    l->Alignment = alinhamento;
    return l;
}

// The element takes the field's name as its own name too; its text comes from the report's current
// row when the band prints.
TReportDBText *campo(TReportBand &b, const QRectF &r, const char *nome, qreal pontos = 7, bool negrito = false,
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *t = b.Add<TReportDBText>(r, QString::fromLatin1(nome));
    t->FieldName = QString::fromLatin1(nome);
    t->Font = ReportFont(pontos, negrito);
    t->Alignment = alinhamento;
    return t;
}

// A caption in bold and its text beside it, wrapped within the width left; returns the
// height the pair takes.
qreal par(TReportBand &b, const TReportContext &ctx, qreal x, qreal y, qreal larguraLegenda, qreal larguraTotal,
    const QString &legenda, const QString &texto)
{
    // Caption and text are aligned to the top so that the caption stays beside the first line when
    // the text wraps.
    rotulo(b, QRectF(x, y, larguraLegenda, kLinha), legenda, 7, true, Qt::AlignLeft | Qt::AlignTop);
    auto *t = rotulo(b, QRectF(x + larguraLegenda, y, larguraTotal - larguraLegenda, kLinha), texto, 7, false,
        Qt::AlignLeft | Qt::AlignTop);
    t->WordWrap = true;
    t->AutoStretch = true;
    // The context is needed to measure the wrapped text. A short or empty text still takes one
    // line, so the caller can add the result to its y position without overlapping the caption.
    return qMax(kLinha, t->NeededHeight(ctx));
}

// A text wrapped within a width at (x, y); returns its height.
qreal paragrafo(
    TReportBand &b, const TReportContext &ctx, qreal x, qreal y, qreal largura, const QString &texto, qreal pontos = 7)
{
    auto *t = rotulo(b, QRectF(x, y, largura, kLinha), texto, pontos, false, Qt::AlignLeft | Qt::AlignTop);
    t->WordWrap = true;
    t->AutoStretch = true;
    return qMax(kLinha, t->NeededHeight(ctx));
}

// Joins the parts that hold something, trimmed, so no separator is left hanging: "Rua A", "" and
// "Centro" with " - " give "Rua A - Centro", and blank parts alone give an empty text.
QString juntos(const QStringList &partes, const QString &separador)
{
    QStringList cheias;
    for (const QString &p : partes)
        if (!p.trimmed().isEmpty())
            cheias << p.trimmed();
    return cheias.join(separador);
}

// The key of an order (and material) on a row of an auxiliary dataset.
QString chaveLinha(const TDataSet *q, int linha, bool comMaterial)
{
    // Numbers pass through a decimal to an integer, so the same order gives the same text whatever
    // numeric type the column has. A missing field, a null or a value that cannot be converted
    // becomes an empty part.
    auto valor = [&](const char *nome) {
        const TField *f = q->FindField(QString::fromLatin1(nome));
        const QVariant v = f ? q->RowValue(linha, f->Index()) : QVariant();
        DecimalExato d;
        return (!v.isNull() && VariantToDecimal(v, d)) ? QString::number(d.ParaInteiro()) : QString();
    };
    // Year 2024, order 15 and material 301 give "2024/15/301", or "2024/15" without the material.
    QString k = valor("ANO_ORDEM_COMPRA") + QLatin1Char('/') + valor("NUMERO_ORDEM_COMPRA");
    if (comMaterial)
        k += QLatin1Char('/') + valor("CODIGO_MATERIAL");
    return k;
}

// The same key taken from the report's row. It is compared as text with the result of chaveLinha,
// so the two must keep the same fields, order and separator.
QString chaveRow(const TReportRow &row, bool comMaterial)
{
    auto valor = [&](const char *nome) {
        const QVariant v = row.Value(QString::fromLatin1(nome));
        DecimalExato d;
        return (!v.isNull() && VariantToDecimal(v, d)) ? QString::number(d.ParaInteiro()) : QString();
    };
    QString k = valor("ANO_ORDEM_COMPRA") + QLatin1Char('/') + valor("NUMERO_ORDEM_COMPRA");
    if (comMaterial)
        k += QLatin1Char('/') + valor("CODIGO_MATERIAL");
    return k;
}

// The text of a field on a row of a dataset, formatted by the field.
QString textoNaLinha(const TDataSet *q, int linha, const char *nome)
{
    // Reads the given row by its index; a field that the dataset lacks gives an empty text.
    const TField *f = q->FindField(QString::fromLatin1(nome));
    return f ? f->FormatValue(q->RowValue(linha, f->Index())) : QString();
}

void formato(TDataSet *q, const char *nome, const QString &formato)
{
    // A name that the dataset lacks is skipped without an error.
    if (TField *f = q->FindField(QString::fromLatin1(nome)))
        f->SetDisplayFormat(formato);
}

} // namespace

// Spreads the characters over the mask's places and copies the mask's other characters: "1234567"
// with "00.000-00" gives "12.345-67". The text comes back unchanged when it or the mask is empty,
// or when its length differs from the number of places.
QString AplicaMascara(const QString &digitos, const QString &mascara)
{
    // The mask itself is the part before the first semicolon; what follows it is dropped.
    const QString m = mascara.section(QLatin1Char(';'), 0, 0);
    if (m.isEmpty() || digitos.isEmpty())
        return digitos;
    auto lugar = [](QChar c) {
        return c == QLatin1Char('9') || c == QLatin1Char('0') || c == QLatin1Char('#');
    };
    int lugares = 0;
    for (int i = 0; i < m.size(); ++i) {
        // A backslash makes the next character literal, so "\0" prints a zero and takes no digit.
        // Both loops must treat it alike, or the count would not match the filling.
        if (m.at(i) == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (lugar(m.at(i)))
            ++lugares;
    }
    // This equality also keeps digitos.at(d++) below within range, since the second loop takes one
    // character per counted place.
    if (lugares != digitos.size())
        return digitos;
    QString r;
    int d = 0;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 < m.size())
                r += m.at(++i);
        } else if (lugar(c)) {
            r += digitos.at(d++);
        } else {
            r += c;
        }
    }
    return r;
}

// Picks the grand total's caption from the currency's name. The whole name must match after
// trimming, upper-casing and removing accents: " Dólar " gives "Total USD:", while "Dolar
// Americano" falls through to the plain "Total:".
QString LegendaTotal(const QString &descricaoMoeda)
{
    // compared without accents, so that "DÓLAR" reads as "DOLAR"
    QString d = descricaoMoeda.trimmed().toUpper().normalized(QString::NormalizationForm_D);
    // The decomposed form has split "Ó" into "O" and a combining mark, and this removes the marks.
    d.remove(QRegularExpression(QStringLiteral("\\p{Mn}")));
    if (d == QLatin1String("DOLAR"))
        return tr("Total USD:");
    if (d == QLatin1String("GUARANI"))
        return tr("Total GS:");
    return tr("Total:");
}

} // namespace purchasing

using namespace purchasing;

TOrderDocument::TOrderDocument(QObject *parent) : QObject(parent), m_report(new TReport)
{
    Q_Relatorio = NovaConsulta(this, QStringLiteral("Q_Relatorio"), SqlRelatorioOrdemCompra());
    Q_Solicitacao = NovaConsulta(this, QStringLiteral("Q_Solicitacao"), SqlSolicitacoesOrdemCompra());
    Q_CondicaoFE = NovaConsulta(this, QStringLiteral("Q_CondicaoFE"), SqlCondicoesEspeciaisOrdemCompra());
    Q_CondicaoF = NovaConsulta(this, QStringLiteral("Q_CondicaoF"), SqlCondicoesGeraisOrdemCompra());
    Q_PagamentoCompra = NovaConsulta(this, QStringLiteral("Q_PagamentoCompra"), SqlPagamentosOrdemCompra());
    // Every query has the same three parameters, which lets Abre bind them in a single loop; a
    // query added to the document must declare them too.
    for (TQuery *q : {Q_Relatorio, Q_Solicitacao, Q_CondicaoFE, Q_CondicaoF, Q_PagamentoCompra}) {
        q->ParamByName(QStringLiteral("chave"))->SetDataType(ftInteger);
        q->ParamByName(QStringLiteral("numero"))->SetDataType(ftFloat);
        q->ParamByName(QStringLiteral("ano"))->SetDataType(ftFloat);
    }
    m_report->Title = tr("Ordem de Compra");
    m_report->DataSet = Q_Relatorio;
    m_report->Margin = 30;
    // Comes after the queries exist and the margin is set. The bands are laid out once, and the
    // data is read later, in their callbacks.
    montaBandas();
}

TOrderDocument::~TOrderDocument() = default;

// Can be called again for another order: each query is closed and bound anew. When no order is
// found it returns with the auxiliary queries closed, and Vazio then answers true.
void TOrderDocument::Abre(int chave, qint64 numero, qint64 ano)
{
    // Must come first, because the country read here decides below whether the requests are
    // opened.
    leParametros();
    for (TQuery *q : {Q_Relatorio, Q_Solicitacao, Q_CondicaoFE, Q_CondicaoF, Q_PagamentoCompra}) {
        q->Close();
        q->ParamByName(QStringLiteral("chave"))->SetAsInteger(chave);
        LigaCodigo(q->ParamByName(QStringLiteral("numero")), numero);
        LigaCodigo(q->ParamByName(QStringLiteral("ano")), ano);
    }
    Q_Relatorio->Open();
    if (Q_Relatorio->IsEmpty())
        return;
    // the lists printed inside each order
    Q_PagamentoCompra->Open();
    Q_CondicaoFE->Open();
    Q_CondicaoF->Open();
    // An unknown country counts as one that prints requests. When the query is not opened it stays
    // closed from the loop above, and the requests band hides itself.
    if (m_codigoPais.isNull() || m_codigoPais.toInt() != kPaisSemSolicitacoes)
        Q_Solicitacao->Open();
    // Formats are set on the fields of the opened datasets, so this follows the opening and
    // precedes printing.
    ajustaCamposNumericos();
}

bool TOrderDocument::Vazio() const
{
    // Also true before Abre has run, when the query is not open yet.
    return !Q_Relatorio->Active() || Q_Relatorio->IsEmpty();
}

void TOrderDocument::leParametros()
{
    // Read once per document object; later calls of Abre reuse the values.
    if (m_parametrosLidos)
        return;
    TQuery q;
    PreparaConsulta(q, SqlParametrosDocumento());
    q.Open();
    // Without a parameter row the country stays null, and the account flag and the mask keep the
    // values they had.
    if (!q.IsEmpty()) {
        TField *pais = q.FieldByName(QStringLiteral("CODIGO_PAIS_EMPRESA"));
        if (!pais->IsNull())
            m_codigoPais = int(pais->AsDecimal().ParaInteiro());
        TField *plano = q.FieldByName(QStringLiteral("PLANO_CONTAS_UNIFICADO"));
        m_planoUnificado = !plano->IsNull() && plano->AsDecimal().ParaInteiro() == 1;
        m_mascaraCnpj = q.FieldByName(QStringLiteral("MASCARA_CNPJ"))->AsString();
    }
    // Set last, so that a failure while reading leaves the flag false and the next Abre tries
    // again.
    m_parametrosLidos = true;
}

void TOrderDocument::ajustaCamposNumericos()
{
    const QString dinheiro = QStringLiteral(",0.00");
    for (const char *nome : {"FRETE", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "TOTAL_IPI", "TOTAL_ITEM", "TOTAL_ICMS",
             "TOTAL_ST", "VALOR_TOTAL_ORDEM", "VALOR_IPI", "VALOR_ICMS", "VALOR_ICMS_ST", "VALOR_TOTAL", "VALOR"})
        formato(Q_Relatorio, nome, dinheiro);
    // Unit prices show at least two decimals and up to four, so a price of 0.1234 is not rounded
    // to cents.
    formato(Q_Relatorio, "VALOR_UNITARIO", QStringLiteral(",0.00##"));
    // Quantities show up to four decimals and none when the number is whole.
    formato(Q_Relatorio, "QUANTIDADE", QStringLiteral(",0.####"));
    formato(Q_Relatorio, "SEQ", QStringLiteral("0"));
    formato(Q_Relatorio, "CODIGO_MATERIAL", QStringLiteral("0"));
    formato(Q_PagamentoCompra, "VALOR_PARCELA", dinheiro);
    formato(Q_PagamentoCompra, "DIAS", QStringLiteral("0"));
    // The requests may not have been opened for this country.
    if (Q_Solicitacao->Active())
        formato(Q_Solicitacao, "QUANTIDADE", QStringLiteral(",0.####"));
}

// Returns the row indexes, in dataset order, that belong to the given order, by scanning the whole
// list. Callers treat an empty result as "nothing to print".
QList<int> TOrderDocument::linhasDaOrdem(TQuery *q, const QVariant &ano, const QVariant &numero) const
{
    QList<int> linhas;
    if (!q->Active())
        return linhas;
    DecimalExato a, n;
    // Without this check a null year and number would have to be compared as empty parts and could
    // match rows that have no order either.
    if (!VariantToDecimal(ano, a) || !VariantToDecimal(numero, n))
        return linhas;
    const QString k = QString::number(a.ParaInteiro()) + QLatin1Char('/') + QString::number(n.ParaInteiro());
    for (int i = 0; i < q->RowCount(); ++i)
        if (chaveLinha(q, i, false) == k)
            linhas << i;
    return linhas;
}

// Adds the bands in the order the report needs and gives each its callback. Bands of fixed shape
// keep their elements and change captions; those whose lines depend on the data clear their
// elements and place them again, with y as the running position and the band's height set from it
// at the end.
void TOrderDocument::montaBandas()
{
    TReport &r = *m_report;
    // Read once and captured by value in the callbacks, so a width changed later would not move
    // what is laid out here.
    const qreal w = r.BandWidth();

    r.BeforePrint = [this](TReport &) {
        // the logo once per document, only while it is shown; a logo that cannot be read
        // leaves the picture empty
        if (!m_logoLido && QRImageLogo->Visible) {
            // Set before loading, so a logo that comes back empty is not fetched again for the
            // next page.
            m_logoLido = true;
            QRImageLogo->Picture = LogotipoEmpresa();
        }
    };

    // Continuation pages of a long order: its number and supplier.
    TReportBand *continua = r.AddBand(TBandKind::PageHeader, 18);
    rotulo(*continua, QRectF(0, 0, w, 14), QString(), 8, true)->Name = QStringLiteral("QRLabelContinuacao");
    continua->Add<TReportShape>(QRectF(0, 14, w, 4));
    continua->BeforePrint = [this](TReportBand &b, const TReportContext &ctx) {
        // The order's heading sets m_inicioDeOrdem and the supplier band clears it. A page begun
        // between the two opens an order and needs no continuation line; a page begun later does.
        b.Visible = ctx.Row.IsValid() && !m_inicioDeOrdem;
        if (b.Visible)
            static_cast<TReportLabel *>(b.FindElement(QStringLiteral("QRLabelContinuacao")))->Caption =
                tr("Ordem de Compra Nº %1 - %2 (continuação)")
                    .arg(
                        ctx.Row.Text(QStringLiteral("ORDEM_COMPRA")), ctx.Row.Text(QStringLiteral("FOR_RAZAO_SOCIAL")));
    };

    // Heading: logo, company, the order's number and dates, "Faturar para:".
    TReportBand *cab = r.AddBand(TBandKind::GroupHeader, 104);
    // The four group headers share this field, so they print together when the order changes.
    cab->GroupField = QStringLiteral("ORDEM_COMPRA");
    cab->ForceNewPage = true;
    QRImageLogo = cab->Add<TReportImage>(QRectF(0, 0, 120, 62), QStringLiteral("QRImageLogo"));
    QRImageLogo->Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The text starts at 128 and is w - 376 wide, so it ends at w - 248, 8 units before the number
    // box.
    campo(*cab, QRectF(128, 0, w - 376, 16), "EMP_RAZAO_SOCIAL", 10, true);
    // Empty labels at 18, 30, 42 and 54, filled by name in the callback. The last one ends at 66,
    // level with the bottom of the number box.
    for (int i = 0; i < 4; ++i)
        rotulo(*cab, QRectF(128, 18 + i * kLinha, w - 376, kLinha), QString())->Name =
            QStringLiteral("QRLabelEmpresa%1").arg(i);
    const qreal caixa = w - 240;
    cab->Add<TReportShape>(QRectF(caixa, 0, 240, 66))->Shape = TReportShape::Frame;
    rotulo(*cab, QRectF(caixa, 3, 240, 16), tr("ORDEM DE COMPRA"), 11, true, Qt::AlignCenter);
    rotulo(*cab, QRectF(caixa, 21, 240, 16), QString(), 9, true, Qt::AlignCenter)->Name =
        QStringLiteral("QRLabelNumero");
    rotulo(*cab, QRectF(caixa + 2, 39, 104, kLinha), tr("Emissão:"), 7, true, Qt::AlignRight | Qt::AlignVCenter);
    campo(*cab, QRectF(caixa + 110, 39, 110, kLinha), "DATA_EMISSAO");
    rotulo(*cab, QRectF(caixa + 2, 51, 104, kLinha), tr("Processo:"), 7, true, Qt::AlignRight | Qt::AlignVCenter);
    campo(*cab, QRectF(caixa + 110, 51, 110, kLinha), "PROCESSO_COMPRA");
    cab->Add<TReportShape>(QRectF(0, 68, w, 4));
    rotulo(*cab, QRectF(0, 74, 80, kLinha), tr("Faturar para:"), 7, true);
    rotulo(*cab, QRectF(80, 74, w - 80, kLinha), QString())->Name = QStringLiteral("QRLabelFaturar0");
    rotulo(*cab, QRectF(80, 74 + kLinha, w - 80, kLinha), QString())->Name = QStringLiteral("QRLabelFaturar1");
    cab->BeforePrint = [this](TReportBand &b, const TReportContext &ctx) {
        // Raised here, before the supplier band lowers it, so that the page header can tell an
        // order's first page from a continuation.
        m_inicioDeOrdem = true;
        const TReportRow &row = ctx.Row;
        auto t = [&](const char *nome) {
            return row.Text(QString::fromLatin1(nome));
        };
        // The names passed in must match those given to the labels when they were added above,
        // including the digit at the end.
        auto set = [&](const QString &nome, const QString &texto) {
            static_cast<TReportLabel *>(b.FindElement(nome))->Caption = texto;
        };
        set(QStringLiteral("QRLabelNumero"), tr("Ordem de Compra Nº") + QLatin1Char(' ') + t("ORDEM_COMPRA"));
        const QString cnpj = AplicaMascara(t("EMP_CNPJ"), m_mascaraCnpj);
        // The city and state are joined first and used as one part in two lines, so an empty pair
        // adds no separator there.
        const QString cidade = juntos({t("EMP_CIDADE"), t("EMP_UF")}, QStringLiteral("/"));
        set(QStringLiteral("QRLabelEmpresa0"), juntos({t("EMP_ENDERECO"), t("EMP_BAIRRO")}, QStringLiteral(" - ")));
        set(QStringLiteral("QRLabelEmpresa1"),
            juntos(
                {t("EMP_CEP").isEmpty() ? QString() : tr("CEP: %1").arg(t("EMP_CEP")), cidade}, QStringLiteral(" - ")));
        set(QStringLiteral("QRLabelEmpresa2"),
            juntos(
                {t("EMP_FONE").isEmpty() ? QString() : tr("Fone: %1").arg(t("EMP_FONE")),
                    t("EMP_FAX").isEmpty() ? QString() : tr("Fax: %1").arg(t("EMP_FAX")),
                    t("EMP_E_MAIL_COMPRADOR").isEmpty() ? QString() : tr("E-mail: %1").arg(t("EMP_E_MAIL_COMPRADOR"))},
                QStringLiteral("   ")));
        set(QStringLiteral("QRLabelEmpresa3"),
            juntos({cnpj.isEmpty() ? QString() : tr("CNPJ: %1").arg(cnpj),
                       t("EMP_IE").isEmpty() ? QString() : tr("I.E.: %1").arg(t("EMP_IE"))},
                QStringLiteral("   ")));
        set(QStringLiteral("QRLabelFaturar0"),
            juntos({t("EMP_RAZAO_SOCIAL"), cnpj.isEmpty() ? QString() : tr("CNPJ: %1").arg(cnpj),
                       t("EMP_IE").isEmpty() ? QString() : tr("I.E.: %1").arg(t("EMP_IE"))},
                QStringLiteral(" - ")));
        set(QStringLiteral("QRLabelFaturar1"),
            juntos({t("EMP_ENDERECO"), t("EMP_BAIRRO"), t("EMP_CEP"), cidade}, QStringLiteral(" - ")));
        // the order's page is being produced
        if (row.IsValid()) {
            const QString chave = chaveRow(row, false);
            // The heading can be prepared more than once for the same order, as when it is printed
            // again; a key already in the set does not notify a second time.
            if (!m_produzidas.contains(chave)) {
                m_produzidas.insert(chave);
                // The callback is optional. It receives the year first and then the number,
                // converted to integers.
                if (OrdemProduzida) {
                    DecimalExato ano, numero;
                    VariantToDecimal(row.Value(QStringLiteral("ANO_ORDEM_COMPRA")), ano);
                    VariantToDecimal(row.Value(QStringLiteral("NUMERO_ORDEM_COMPRA")), numero);
                    OrdemProduzida(ano.ParaInteiro(), numero.ParaInteiro());
                }
            }
        }
    };

    // Supplier.
    TReportBand *forn = r.AddBand(TBandKind::GroupHeader, 80);
    forn->GroupField = QStringLiteral("ORDEM_COMPRA");
    forn->BeforePrint = [this, w](TReportBand &b, const TReportContext &ctx) {
        // From here on, a new page for the same order is a continuation.
        m_inicioDeOrdem = false;
        // The callback runs for each order, so the elements of the previous supplier are removed
        // before the new ones are placed.
        b.Elements.clear();
        const TReportRow &row = ctx.Row;
        auto t = [&](const char *nome) {
            return row.Text(QString::fromLatin1(nome));
        };
        const qreal meio = w / 2;
        qreal y = 4;
        rotulo(b, QRectF(4, y, 74, kLinha), tr("Fornecedor:"), 7, true);
        rotulo(b, QRectF(78, y, w - 82, kLinha),
            juntos({t("CODIGO_FORNECEDOR"), t("FOR_RAZAO_SOCIAL")}, QStringLiteral(" - ")), 8, true);
        y += kLinha + 1;
        rotulo(b, QRectF(4, y, 74, kLinha), tr("Endereço:"), 7, true);
        rotulo(b, QRectF(78, y, meio - 82, kLinha), t("FOR_ENDERECO"));
        rotulo(b, QRectF(meio, y, 50, kLinha), tr("Bairro:"), 7, true);
        rotulo(b, QRectF(meio + 50, y, meio - 54, kLinha), t("FOR_BAIRRO"));
        y += kLinha;
        rotulo(b, QRectF(4, y, 74, kLinha), tr("Cidade:"), 7, true);
        rotulo(b, QRectF(78, y, meio - 82, kLinha), juntos({t("FOR_CIDADE"), t("FOR_UF")}, QStringLiteral("/")));
        rotulo(b, QRectF(meio, y, 50, kLinha), tr("CEP:"), 7, true);
        rotulo(b, QRectF(meio + 50, y, meio - 54, kLinha), t("FOR_CEP"));
        y += kLinha;
        // A person's number is printed as stored under "CPF:"; for other suppliers the company
        // mask is applied, which leaves the number unchanged if its length does not fit.
        const bool pessoaFisica = t("FOR_TIPO_PESSOA") == QLatin1String("F");
        rotulo(b, QRectF(4, y, 74, kLinha), pessoaFisica ? tr("CPF:") : tr("CNPJ:"), 7, true);
        rotulo(b, QRectF(78, y, meio - 82, kLinha),
            pessoaFisica ? t("FOR_CGC") : AplicaMascara(t("FOR_CGC"), m_mascaraCnpj));
        rotulo(b, QRectF(meio, y, 80, kLinha), tr("Inscr. Estadual:"), 7, true);
        rotulo(b, QRectF(meio + 80, y, meio - 84, kLinha), t("FOR_INSCRICAO_ESTADUAL"));
        y += kLinha;
        rotulo(b, QRectF(4, y, 74, kLinha), tr("Fone:"), 7, true);
        rotulo(b, QRectF(78, y, 120, kLinha), t("FOR_FONE"));
        rotulo(b, QRectF(190, y, 30, kLinha), tr("Fax:"), 7, true);
        rotulo(b, QRectF(220, y, meio - 224, kLinha), t("FOR_FAX"));
        rotulo(b, QRectF(meio, y, 50, kLinha), tr("E-mail:"), 7, true);
        rotulo(b, QRectF(meio + 50, y, meio - 54, kLinha), t("FOR_E_MAIL"));
        y += kLinha;
        rotulo(b, QRectF(4, y, 74, kLinha), tr("Vendedor(a):"), 7, true);
        rotulo(b, QRectF(78, y, meio - 82, kLinha), t("NOME_VENDEDOR"));
        rotulo(b, QRectF(meio, y, 50, kLinha), tr("Fone:"), 7, true);
        rotulo(b, QRectF(meio + 50, y, meio - 54, kLinha), t("FONE_VENDEDOR"));
        y += kLinha + 4;
        // Added last because its height is known only now: the lines start at 4, five steps bring
        // y to 65, and the last one brings it to 81. The band then ends at 85.
        b.Add<TReportShape>(QRectF(0, 0, w, y))->Shape = TReportShape::Frame;
        b.Height = y + 4;
    };

    // Terms of the order.
    TReportBand *termos = r.AddBand(TBandKind::GroupHeader, 60);
    termos->GroupField = QStringLiteral("ORDEM_COMPRA");
    termos->BeforePrint = [w](TReportBand &b, const TReportContext &ctx) {
        // Payment terms, delivery place and note may wrap, so the elements and the height are
        // worked out again for each order.
        b.Elements.clear();
        const TReportRow &row = ctx.Row;
        auto t = [&](const char *nome) {
            return row.Text(QString::fromLatin1(nome));
        };
        const qreal meio = w / 2;
        const qreal leg = 132;
        qreal y = 0;
        rotulo(b, QRectF(0, y, leg, kLinha), tr("Frete:"), 7, true);
        rotulo(b, QRectF(leg, y, meio - leg, kLinha), t("TIPO_FRETE"));
        rotulo(b, QRectF(meio, y, 100, kLinha), tr("Prazo de Entrega:"), 7, true);
        rotulo(b, QRectF(meio + 100, y, meio - 100, kLinha), t("PREVISAO"));
        y += kLinha;
        rotulo(b, QRectF(0, y, leg, kLinha), tr("Moeda:"), 7, true);
        rotulo(b, QRectF(leg, y, meio - leg, kLinha), juntos({t("MOEDA"), t("CIFRA")}, QStringLiteral(" - ")));
        y += kLinha;
        // The height returned by par moves the next line down: terms that need 36 units push the
        // delivery place down by 36 instead of 12.
        y += par(b, ctx, 0, y, leg, w, tr("Condição de Pagamento:"), t("CONDICAO_PAGAMENTO"));
        // City and state form one part with "/", and the outer join adds " - " between the parts
        // that are filled.
        const QString local = juntos({t("DESCRICAO_LOCAL"), t("LOCAL_ENDERECO"), t("LOCAL_BAIRRO"), t("LOCAL_CEP"),
                                         juntos({t("LOCAL_CIDADE"), t("LOCAL_UF")}, QStringLiteral("/"))},
            QStringLiteral(" - "));
        y += par(b, ctx, 0, y, leg, w, tr("Local de Entrega:"), local);
        // A blank note takes no line and shows no caption.
        if (!t("OBSERVACAO_ORDEM").trimmed().isEmpty())
            y += par(b, ctx, 0, y, leg, w, tr("Observação:"), t("OBSERVACAO_ORDEM").trimmed());
        b.Height = y + 4;
    };

    // Item table heading.
    TReportBand *colunas = r.AddBand(TBandKind::GroupHeader, 24);
    colunas->GroupField = QStringLiteral("ORDEM_COMPRA");
    colunas->Add<TReportShape>(QRectF(0, 0, w, 22))->Shape = TReportShape::Frame;
    // Each cell is inset by 1 on both sides, here and in the item band, so neighbouring texts do
    // not touch.
    for (const Coluna &c : kColunas)
        rotulo(
            *colunas, QRectF(c.x + 1, 1, c.largura - 2, 20), tr(c.legenda), 6, true, c.alinhamento | Qt::AlignVCenter)
            ->WordWrap = true;

    // One item.
    TReportBand *item = r.AddBand(TBandKind::Detail, kLinhaItem);
    for (const Coluna &c : kColunas) {
        auto *t = campo(
            *item, QRectF(c.x + 1, 1, c.largura - 2, kLinhaItem - 1), c.campo, 7, false, c.alinhamento | Qt::AlignTop);
        // These two columns may grow to several lines; the others keep the height of one row. The
        // names are C strings, so they are compared by content and not with ==, which would
        // compare addresses.
        if (qstrcmp(c.campo, "MATERIAL") == 0 || qstrcmp(c.campo, "MARCA") == 0) {
            t->WordWrap = true;
            t->AutoStretch = true;
        }
    }

    // The requests behind the item.
    TReportBand *solicitacoes = r.AddBand(TBandKind::Detail, 0);
    // Prints under each item the requests whose year, number and material equal the item's. The
    // band stays hidden when the requests were not opened, when there is no valid row or when
    // nothing matches.
    solicitacoes->BeforePrint = [this, w](TReportBand &b, const TReportContext &ctx) {
        b.Elements.clear();
        b.Visible = false;
        if (!Q_Solicitacao->Active() || !ctx.Row.IsValid())
            return;
        const QString chave = chaveRow(ctx.Row, true);
        qreal y = 0;
        const qreal x = 24;
        const QString legendaConta = m_planoUnificado ? tr("Empenho:") : tr("Conta Contábil:");
        for (int i = 0; i < Q_Solicitacao->RowCount(); ++i) {
            // The whole list is scanned for each item, so the rows need no particular order; they
            // print in the order the query returned them.
            if (chaveLinha(Q_Solicitacao, i, true) != chave)
                continue;
            auto t = [&](const char *nome) {
                return textoNaLinha(Q_Solicitacao, i, nome).trimmed();
            };
            rotulo(b, QRectF(x, y, 60, kLinha - 1), tr("Solicitação:"), 6, true);
            rotulo(b, QRectF(x + 60, y, 70, kLinha - 1), t("SOLICITACAO"), 6);
            rotulo(b, QRectF(x + 130, y, 34, kLinha - 1), tr("Qtde:"), 6, true);
            rotulo(
                b, QRectF(x + 164, y, 60, kLinha - 1), juntos({t("QUANTIDADE"), t("UNIDADE")}, QStringLiteral(" ")), 6);
            rotulo(b, QRectF(x + 226, y, 56, kLinha - 1), tr("Solicitante:"), 6, true);
            rotulo(b, QRectF(x + 282, y, w - x - 282, kLinha - 1), t("SOLICITANTE"), 6);
            y += kLinha - 1;
            rotulo(b, QRectF(x, y, 66, kLinha - 1), tr("Objeto Custo:"), 6, true);
            rotulo(b, QRectF(x + 66, y, 244, kLinha - 1), t("OBJETO_CUSTO"), 6);
            rotulo(b, QRectF(x + 312, y, 76, kLinha - 1), legendaConta, 6, true);
            rotulo(b, QRectF(x + 388, y, w - x - 388, kLinha - 1), t("CONTA"), 6);
            y += kLinha - 1;
            // The approver's line appears only when a name is present, so nothing is reserved for
            // it.
            if (!t("APROV_ELETRONICAMENTE_POR").isEmpty()) {
                rotulo(b, QRectF(x, y, 150, kLinha - 1), tr("Aprovado Eletronicamente por:"), 6, true);
                rotulo(b, QRectF(x + 150, y, w - x - 150, kLinha - 1), t("APROV_ELETRONICAMENTE_POR"), 6);
                y += kLinha - 1;
            }
            const TField *obs = Q_Solicitacao->FindField(QStringLiteral("OBSERVACAO"));
            // The test is for null, not for blank: a note that is stored but empty still prints
            // its caption.
            if (obs && !Q_Solicitacao->RowValue(i, obs->Index()).isNull()) {
                rotulo(b, QRectF(x, y, 60, kLinha - 1), tr("Observação:"), 6, true, Qt::AlignLeft | Qt::AlignTop);
                auto *o = rotulo(b, QRectF(x + 60, y, w - x - 60, kLinha - 1), t("OBSERVACAO"), 6, false,
                    Qt::AlignLeft | Qt::AlignTop);
                o->WordWrap = true;
                o->AutoStretch = true;
                y += qMax(kLinha - 1, o->NeededHeight(ctx));
            }
            // A gap between requests. One without approver or note takes 11 + 11 + 2 = 24 units;
            // the approver adds 11 and the note at least 11.
            y += 2;
        }
        // y has moved only if a request matched, so it also tells whether there is anything to
        // show.
        if (y > 0) {
            b.Add<TReportShape>(QRectF(x, y, w - x, 2));
            b.Height = y + 2;
            b.Visible = true;
        }
    };

    // Totals (group footers print from the last added to the first).
    TReportBand *aprovacao = r.AddBand(TBandKind::GroupFooter, 60);
    TReportBand *condicoes = r.AddBand(TBandKind::GroupFooter, 0);
    TReportBand *parcelas = r.AddBand(TBandKind::GroupFooter, 0);
    // 8 * 12 + 12 = 108 units. Seven lines starting at 6 end at 90, and the grand total, 14 high,
    // ends at 104.
    TReportBand *totais = r.AddBand(TBandKind::GroupFooter, 8 * kLinha + 12);
    // (four footers for the four group headers above: heading, supplier, terms, columns)

    totais->Add<TReportShape>(QRectF(0, 0, w, 4));
    {
        // Captions end at w - 102 and values start at w - 100, flush with the right edge.
        const qreal xl = w - 230, xv = w - 100;
        qreal y = 6;
        for (const LinhaTotal &l : kTotais) {
            rotulo(*totais, QRectF(xl, y, 128, kLinha), tr(l.legenda), 7, true, Qt::AlignRight | Qt::AlignVCenter);
            campo(*totais, QRectF(xv, y, 100, kLinha), l.campo, 7, false, Qt::AlignRight | Qt::AlignVCenter);
            y += kLinha;
        }
        rotulo(*totais, QRectF(xl, y, 128, kLinha + 2), QString(), 8, true, Qt::AlignRight | Qt::AlignVCenter)->Name =
            QStringLiteral("QRLabelTotal");
        campo(*totais, QRectF(xv, y, 100, kLinha + 2), "VALOR_TOTAL_ORDEM", 8, true, Qt::AlignRight | Qt::AlignVCenter);
        totais->Add<TReportShape>(QRectF(xl + 40, y - 1, 230 - 40, 2));
    }
    totais->BeforePrint = [](TReportBand &b, const TReportContext &ctx) {
        static_cast<TReportLabel *>(b.FindElement(QStringLiteral("QRLabelTotal")))->Caption =
            LegendaTotal(ctx.Row.Text(QStringLiteral("MOEDA")));
    };

    // The band owns the label through Elements, and the member is a plain pointer to it.
    QRLabelVencimento = new TReportLabel; // kept by the installments band below
    parcelas->Elements.emplace_back(QRLabelVencimento);
    parcelas->BeforePrint = [this](TReportBand &b, const TReportContext &ctx) {
        // every element but the due-date caption is rebuilt
        std::unique_ptr<TReportElement> vencimento;
        // Moves the label out before the clear, which would otherwise destroy it and leave
        // QRLabelVencimento dangling. It goes back in before the early return, so a hidden band
        // keeps it too.
        for (auto &e : b.Elements)
            if (e.get() == QRLabelVencimento)
                vencimento = std::move(e);
        b.Elements.clear();
        b.Elements.push_back(std::move(vencimento));
        const QList<int> linhas = linhasDaOrdem(Q_PagamentoCompra, ctx.Row.Value(QStringLiteral("ANO_ORDEM_COMPRA")),
            ctx.Row.Value(QStringLiteral("NUMERO_ORDEM_COMPRA")));
        b.Visible = !linhas.isEmpty();
        if (!b.Visible)
            return;
        // "D" prints due dates; any other value prints the number of days. The same choice sets
        // the caption and the field shown in the rows.
        const bool datas = ctx.Row.Text(QStringLiteral("IMPRIME_PRAZO_PGTO_OC")) == QLatin1String("D");
        QRLabelVencimento->Caption = datas ? tr("Data Vencimento") : tr("Dias Vencimento");
        QRLabelVencimento->Font = ReportFont(7, true);
        QRLabelVencimento->Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        QRLabelVencimento->Rect = QRectF(50, 14, 100, kLinha);
        rotulo(b, QRectF(0, 0, 250, 13), tr("Parcelas"), 8, true);
        rotulo(b, QRectF(0, 14, 50, kLinha), tr("Parcela"), 7, true, Qt::AlignHCenter | Qt::AlignVCenter);
        rotulo(b, QRectF(150, 14, 100, kLinha), tr("Valor"), 7, true, Qt::AlignRight | Qt::AlignVCenter);
        b.Add<TReportShape>(QRectF(0, 14 + kLinha, 250, 2));
        // Captions start at 14 and the rule at 26, so the first installment is at 28. Three of
        // them bring y to 64 and the height to 70.
        qreal y = 16 + kLinha;
        // The number shown is the installment's position among the order's rows, not a field, so
        // it follows the order the query returns.
        int n = 0;
        for (int linha : linhas) {
            ++n;
            rotulo(b, QRectF(0, y, 50, kLinha), QString::number(n), 7, false, Qt::AlignHCenter | Qt::AlignVCenter);
            rotulo(b, QRectF(50, y, 100, kLinha),
                textoNaLinha(Q_PagamentoCompra, linha, datas ? "DATA_VENCIMENTO" : "DIAS"), 7, false,
                Qt::AlignHCenter | Qt::AlignVCenter);
            rotulo(b, QRectF(150, y, 100, kLinha), textoNaLinha(Q_PagamentoCompra, linha, "VALOR_PARCELA"), 7, false,
                Qt::AlignRight | Qt::AlignVCenter);
            y += kLinha;
        }
        b.Height = y + 6;
    };

    condicoes->BeforePrint = [this, w](TReportBand &b, const TReportContext &ctx) {
        b.Elements.clear();
        const QVariant ano = ctx.Row.Value(QStringLiteral("ANO_ORDEM_COMPRA"));
        const QVariant numero = ctx.Row.Value(QStringLiteral("NUMERO_ORDEM_COMPRA"));
        QStringList textos;
        // the special conditions of the order's material groups replace the general ones
        for (int linha : linhasDaOrdem(Q_CondicaoFE, ano, numero))
            textos << textoNaLinha(Q_CondicaoFE, linha, "TEXTO").trimmed();
        // The general conditions are used only when the order has no special row at all; one
        // special row is enough to keep them out.
        if (textos.isEmpty() && Q_CondicaoF->Active()) {
            const QString empresa = ctx.Row.Text(QStringLiteral("CODIGO_EMPRESA"));
            const TField *f = Q_CondicaoF->FindField(QStringLiteral("CODIGO_EMPRESA"));
            // Matched by company code, compared as formatted text on both sides. Without the field
            // f is null and the loop does not run.
            for (int i = 0; f && i < Q_CondicaoF->RowCount(); ++i)
                if (f->FormatValue(Q_CondicaoF->RowValue(i, f->Index())) == empresa)
                    textos << textoNaLinha(Q_CondicaoF, i, "TEXTO").trimmed();
        }
        b.Visible = !textos.isEmpty();
        if (!b.Visible)
            return;
        qreal y = 4;
        rotulo(b, QRectF(0, y, w, 14), tr("LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO"), 8, true);
        y += 16;
        int n = 0;
        for (const QString &texto : textos) {
            rotulo(
                b, QRectF(0, y, 16, kLinha), QStringLiteral("%1.").arg(++n), 7, false, Qt::AlignRight | Qt::AlignTop);
            // Advances by the wrapped height plus 1, so a long condition pushes the following ones
            // down.
            y += paragrafo(b, ctx, 20, y, w - 20, texto) + 1;
        }
        b.Height = y + 4;
    };

    // Chooses between two layouts: the names of approver and buyer when an electronic approval is
    // recorded, or three lines to sign on.
    aprovacao->BeforePrint = [w](TReportBand &b, const TReportContext &ctx) {
        b.Elements.clear();
        const QString aprovadores = ctx.Row.Text(QStringLiteral("USUARIO_APROVACAO")).trimmed();
        qreal y = 6;
        if (!aprovadores.isEmpty()) {
            y += par(b, ctx, 0, y, 280, w, tr("Ordem de Compra Aprovada Eletronicamente por: "), aprovadores);
            y += par(b, ctx, 0, y, 280, w, tr("Comprador(a):"), ctx.Row.Text(QStringLiteral("NOME_COMPRADOR")));
            b.Height = y + 6;
            return;
        }
        // manual approval: a place to sign for each
        const char *const campos[] = {QT_TRANSLATE_NOOP("korva::TOrderDocument", "Data"),
            QT_TRANSLATE_NOOP("korva::TOrderDocument", "Gerente"),
            QT_TRANSLATE_NOOP("korva::TOrderDocument", "Aprovação")};
        // Three equal lines with two gaps of 20 fill the width: for a width of 700 each is 220
        // long, starting at 0, 240 and 480.
        const qreal largura = (w - 40) / 3;
        // Leaves room above the lines for writing.
        y += 30;
        for (int i = 0; i < 3; ++i) {
            const qreal x = i * (largura + 20);
            b.Add<TReportShape>(QRectF(x, y, largura, 2));
            rotulo(b, QRectF(x, y + 3, largura, kLinha), tr(campos[i]), 7, true, Qt::AlignHCenter | Qt::AlignVCenter);
        }
        b.Height = y + kLinha + 10;
    };

    // Page footer.
    TReportBand *rodape = r.AddBand(TBandKind::PageFooter, 24);
    rodape->Add<TReportShape>(QRectF(0, 0, w, 4));
    rotulo(*rodape, QRectF(0, 6, 300, 14), tr("Korva - Compra de Suprimentos"), 6);
    // The date here is the report's system date and time, not the DATA_EMISSAO field that the
    // heading shows under the same caption. It ends at w - 130, before the page number at w - 120.
    auto *emissao = rodape->Add<TReportSysData>(QRectF(w - 330, 6, 200, 14));
    emissao->Data = TReportSysData::DateTime;
    emissao->Prefix = tr("Emissão: ");
    emissao->Font = ReportFont(6);
    auto *pagina = rodape->Add<TReportSysData>(QRectF(w - 120, 6, 120, 14));
    pagina->Data = TReportSysData::PageNumber;
    pagina->Prefix = tr("Página: ");
    pagina->Font = ReportFont(6);
    pagina->Alignment = Qt::AlignRight | Qt::AlignVCenter;
}

} // namespace korva
