/*
 * Builds the printed proposal form as bands of positioned elements, with hooks that adapt them
 * while printing. The constructor binds the dataset and calls monta once, which adds every band
 * through small helpers for captions, fields, frames and rules. One column table drives both sets
 * of item headings and the detail boxes, so a column is moved or resized in a single place. During
 * printing the BeforePrint hooks hide the repeated headings on page one, shorten rows without an
 * observation and load the logo.
 */
#include "purchasing/documents/proposal/ProposalReport.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "module/GlobalRoutines.h"

#include <QCoreApplication>
#include <QFontMetricsF>

namespace korva {

namespace purchasing {

namespace {

// The item table: heading, left edge and width of each column (units), the field printed
// (none: an empty box for the supplier) and its alignment.
struct ColunaItem
{
    // Source text of the heading, only marked for translation here; adicionaTitulosItens
    // translates it when the band is built.
    const char *titulo;
    qreal x;
    qreal largura;
    // Null leaves the box empty for the supplier, except in the first column, where monta puts the
    // running count instead.
    const char *campo;
    Qt::Alignment alinhamento;
};

// Each column starts 2 units after the previous one ends: PRODUTO covers 28 to 260 and QTDE starts
// at 262. A change of width therefore means shifting every column to its right; the last one ends
// at 718.
const ColunaItem kColunas[] = {
    {QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "ITEM"), 0, 26, nullptr, Qt::AlignHCenter},
    {QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "PRODUTO"), 28, 232, "nome_produto", Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "QTDE"), 262, 58, "quantidade_compra", Qt::AlignRight},
    {QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "UND"), 322, 30, "unidade_compra", Qt::AlignHCenter},
    {QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "IMPOSTO"), 354, 52, nullptr, Qt::AlignHCenter},
    {QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "MARCA"), 408, 70, nullptr, Qt::AlignHCenter},
    {QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "VALOR UNIT."), 480, 64, nullptr, Qt::AlignHCenter},
    {QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "VALOR TOTAL"), 546, 66, nullptr, Qt::AlignHCenter},
    {QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "PRAZO ENTR."), 614, 54, nullptr, Qt::AlignHCenter},
    {QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "CÓD. INTERNO"), 670, 48, "codigo_material",
        Qt::AlignRight},
};

// Shared by the group header and the column header, so both sets of headings have the same height.
constexpr qreal kAlturaTitulos = 20;

// Free functions have no tr(), so the class context is spelled out. It must match the context in
// the QT_TRANSLATE_NOOP marks, or the lookup falls back to the source text.
QString traduz(const char *texto)
{
    return QCoreApplication::translate("korva::purchasing::ProposalReport", texto);
}

// The running count of the detail rows.
class TContadorItem : public TReportElement
{
public:
    // Rows count from 0, so row 0 prints "1"; without a valid row the text is empty.
    QString TextFor(const TReportContext &ctx) const override
    {
        return ctx.Row.IsValid() ? QString::number(ctx.Row.Row() + 1) : QString();
    }
};

// A caption; its box grows to hold the whole text (in any language).
TReportLabel *rotulo(TReportBand *b, const QRectF &r, const char *texto, qreal pontos = 7.5, bool negrito = true)
{
    auto *l = b->Add<TReportLabel>(r);
    l->Caption = traduz(texto);
    l->Font = ReportFont(pontos, negrito);
    // Measured on the translated caption in the font just set, plus 2 units of slack, so both must
    // be assigned first. The width passed in acts as a minimum: a box that is already wide enough
    // keeps it.
    const qreal largura = QFontMetricsF(l->Font).horizontalAdvance(l->Caption) + 2;
    if (l->Rect.width() < largura)
        l->Rect.setWidth(largura);
    return l;
}

// The element takes the field's name as its own name, which is how monta later finds the product
// box with FindElement.
TReportDBText *campo(TReportBand *b, const QRectF &r, const char *nome, qreal pontos = 7.5, bool negrito = false)
{
    auto *t = b->Add<TReportDBText>(r, QString::fromLatin1(nome));
    t->FieldName = QString::fromLatin1(nome);
    t->Font = ReportFont(pontos, negrito);
    return t;
}

// A caption and its field on one line.
void linha(
    TReportBand *b, qreal x, qreal y, qreal larguraRotulo, qreal larguraCampo, const char *texto, const char *nome)
{
    const TReportLabel *l = rotulo(b, QRectF(x, y, larguraRotulo, 13), texto);
    // What the caption grew by is taken from the field, so the right edge of the line stays put.
    // With x 4, caption 66 and field 220, a caption that grows to 80 gives a shift of 14: the
    // field starts at 86, is 204 wide and still ends at 290.
    const qreal deslocamento = l->Rect.width() - larguraRotulo;
    campo(b, QRectF(l->Rect.right() + 2, y, larguraCampo - deslocamento - 2, 13), nome);
}

// The default pen serves the item headings; the detail boxes pass a thinner one and the larger
// blocks a thicker one.
void moldura(TReportBand *b, const QRectF &r, qreal pena = 0.8)
{
    auto *s = b->Add<TReportShape>(r);
    s->Shape = TReportShape::Frame;
    s->PenWidth = pena;
}

// The rectangle only places the rule; the pen width is fixed, whatever height is passed.
void traco(TReportBand *b, const QRectF &r)
{
    auto *s = b->Add<TReportShape>(r);
    s->Shape = TReportShape::HorizontalLine;
    s->PenWidth = 0.6;
}

} // namespace

// m_report is created in the initializer list because monta dereferences it. The bands are built
// here once, and the rows are read through the dataset pointer handed to the report.
ProposalReport::ProposalReport(TDataSet *Q_Proposta, QObject *parent) : QObject(parent), m_report(new TReport)
{
    m_report->DataSet = Q_Proposta;
    m_report->Title = tr("Proposta Compra");
    monta();
}

ProposalReport::~ProposalReport() = default;

// Each field is looked up and skipped when the dataset lacks it, so a query without one of these
// columns still gets the other formats.
void ProposalReport::FormataCampos(TDataSet *Q_Proposta)
{
    if (TField *f = Q_Proposta->FindField(QStringLiteral("quantidade_compra")))
        f->SetDisplayFormat(QStringLiteral(",0.####"));
    if (TField *f = Q_Proposta->FindField(QStringLiteral("quantidade")))
        f->SetDisplayFormat(QStringLiteral(",0.####"));
    if (TField *f = Q_Proposta->FindField(QStringLiteral("data_entrega")))
        f->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
}

// Called with top 218 for the group header and 0 for the column header; the horizontal positions
// come from kColunas, so both line up with the detail boxes.
void ProposalReport::adicionaTitulosItens(TReportBand *band, qreal top)
{
    for (const ColunaItem &c : kColunas) {
        moldura(band, QRectF(c.x, top, c.largura, kAlturaTitulos));
        // a heading wider than its column takes two lines
        auto *l = band->Add<TReportLabel>(QRectF(c.x + 1, top + 1, c.largura - 2, kAlturaTitulos - 2));
        // c.titulo is a runtime string, which tr() can translate only because the table marks it
        // with QT_TRANSLATE_NOOP.
        l->Caption = tr(c.titulo);
        l->Font = ReportFont(6, true);
        l->WordWrap = true;
        l->Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    }
}

// Runs once, from the constructor. Positions are relative to the band, and widths written as w
// minus something follow the band width of the report.
void ProposalReport::monta()
{
    TReport &r = *m_report;
    const qreal w = r.BandWidth();

    // Group header: company, process, request, supplier, buyer, delivery date, headings.
    ppGroupHeaderBand1 = r.AddBand(TBandKind::GroupHeader, 262);
    // A change of supplier code between rows starts a new group, with its own header and footer.
    ppGroupHeaderBand1->GroupField = QStringLiteral("codigo_fornecedor");
    TReportBand *gh = ppGroupHeaderBand1;
    ppImage1 = gh->Add<TReportImage>(QRectF(0, 0, 130, 62), QStringLiteral("ppImage1"));
    ppImage1->Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    campo(gh, QRectF(140, 0, 400, 18), "razao_social_empresa", 11, true);
    linha(
        gh, 140, 20, 60, 340, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Endereço:"), "endereco_empresa");
    linha(gh, 140, 33, 60, 340, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Município:"),
        "municipio_empresa");
    linha(
        gh, 140, 46, 60, 340, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Fone/Fax:"), "fone_fax_empresa");
    linha(
        gh, 140, 59, 60, 340, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "CNPJ / I.E:"), "cnpj_ie_empresa");
    moldura(gh, QRectF(548, 18, w - 548, 40), 1.2);
    auto *proc = rotulo(gh, QRectF(552, 21, w - 556, 14),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Processo Compra:"), 8);
    proc->Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    auto *numero = campo(gh, QRectF(552, 37, w - 556, 18), "numero_processo", 10, true);
    numero->Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    traco(gh, QRectF(0, 76, w, 2));

    rotulo(gh, QRectF(0, 82, w, 14),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport",
            "Solicitamos proposta para fornecimento de materiais abaixo relacionados."),
        8.5, false);
    rotulo(gh, QRectF(0, 97, w, 14),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Obs: Devolver sua proposta neste mesmo impresso."),
        8.5);

    // supplier
    moldura(gh, QRectF(0, 116, w, 74), 1);
    linha(gh, 4, 119, 66, w - 74, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Fornecedor:"),
        "nome_fornecedor");
    linha(gh, 4, 133, 66, w - 74, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Endereço:"), "ENDERECO");
    linha(gh, 4, 147, 66, 300, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Cidade:"), "cidade");
    // Postal code without a caption. The city line ends at 370 even when its caption grows, so
    // starting at 372 keeps the two apart.
    campo(gh, QRectF(372, 147, 120, 13), "cep");
    linha(gh, 4, 161, 66, 220, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "CNPJ:"), "cgc");
    linha(gh, 300, 161, 84, 200, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Inscr. Estadual:"),
        "inscricao_estadual");
    linha(gh, 4, 175, 66, 220, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Vendedor(a):"), "nome_vendedor");
    linha(gh, 300, 175, 34, 170, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Fone:"), "fone");
    linha(gh, 510, 175, 28, w - 540, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Fax:"), "fax");

    // buyer and delivery date
    linha(gh, 4, 196, 40, 360, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "e-mail:"), "e_mail_comprador");
    linha(gh, 500, 196, 76, w - 576, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Data Entrega:"),
        "data_entrega");
    adicionaTitulosItens(gh, 218);
    // Replaces the provisional 262 given to AddBand: 218 + 20 + 2 = 240, so the band ends just
    // below the item headings.
    gh->Height = 218 + kAlturaTitulos + 2;

    // The item headings again at the top of every page after the first (the group header
    // holds them on the first).
    ppColumnHeaderBand1 = r.AddBand(TBandKind::ColumnHeader, kAlturaTitulos + 2);
    adicionaTitulosItens(ppColumnHeaderBand1, 0);
    // Decided at print time because the page number is not known while the bands are built.
    ppColumnHeaderBand1->BeforePrint = [](TReportBand &b, const TReportContext &ctx) {
        b.Visible = ctx.PageNumber > 1;
    };

    // Detail: one material.
    ppDetailBand1 = r.AddBand(TBandKind::Detail, AlturaDetalheComObservacao);
    TReportBand *d = ppDetailBand1;
    // The reference matters: the first column is recognised by comparing addresses with
    // kColunas[0], and a copy of the element would not match.
    for (const ColunaItem &c : kColunas) {
        // The boxes take their height from the short row (30 - 4 = 26), so they look the same
        // whether or not an observation is printed below them.
        moldura(d, QRectF(c.x, 2, c.largura, AlturaDetalheSemObservacao - 4), 0.6);
        TReportElement *e = nullptr;
        if (!c.campo && &c == &kColunas[0])
            e = d->Add<TContadorItem>(
                QRectF(c.x + 2, 2, c.largura - 4, AlturaDetalheSemObservacao - 4), QStringLiteral("ppContador"));
        else if (c.campo)
            e = campo(d, QRectF(c.x + 3, 2, c.largura - 6, AlturaDetalheSemObservacao - 4), c.campo);
        // Still null for the columns the supplier fills in; they get the frame and nothing inside
        // it.
        if (e) {
            // Overrides the alignment and font left by campo with those of the column, centred
            // vertically in the box.
            e->Alignment = c.alinhamento | Qt::AlignVCenter;
            e->Font = ReportFont(7.5);
        }
    }
    // a long product name takes two lines in its box
    if (auto *produto = d->FindElement(QStringLiteral("nome_produto"))) {
        // Has to come after the loop, which gives every filled column the 7.5 point font and would
        // undo the smaller one.
        produto->WordWrap = true;
        produto->Font = ReportFont(7);
    }
    TReportLabel *legendaObs = rotulo(d, QRectF(28, AlturaDetalheSemObservacao, 62, 13),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Observação:"), 7);
    // The BeforePrint hook below finds the caption by this name and uses the result unchecked, so
    // the two strings must stay equal.
    legendaObs->Name = QStringLiteral("ppLabelObservacao");
    // Taken from the caption's final right edge, so a longer translation pushes the memo to the
    // right instead of running into it.
    const qreal xMemo = legendaObs->Rect.right() + 4;
    ppDBMemoObservacao = d->Add<TReportDBText>(
        QRectF(xMemo, AlturaDetalheSemObservacao, w - xMemo, AlturaObservacao), QStringLiteral("ppDBMemoObservacao"));
    ppDBMemoObservacao->Font = ReportFont(7);
    ppDBMemoObservacao->WordWrap = true;
    ppDBMemoObservacao->AutoStretch = true;
    ppDBMemoObservacao->Alignment = Qt::AlignLeft | Qt::AlignTop;
    // Runs before each detail row and sets both visibility and height in either case, since the
    // same band object serves all rows and would otherwise keep the previous row's state. The
    // captured this stays valid because the object owns the report through m_report.
    ppDetailBand1->BeforePrint = [this](TReportBand &b, const TReportContext &ctx) {
        // without an observation the row is shorter and has no memo
        const bool vazia = ctx.Row.Text(QStringLiteral("observacao")).trimmed().isEmpty();
        // An observation made only of blanks counts as empty, because the text is trimmed first.
        ppDBMemoObservacao->Visible = !vazia;
        b.FindElement(QStringLiteral("ppLabelObservacao"))->Visible = !vazia;
        if (vazia) {
            b.Height = AlturaDetalheSemObservacao;
        } else {
            // Goes back to the starting height of 27 for every row with an observation, whatever
            // height the memo had after the row before.
            ppDBMemoObservacao->Rect.setHeight(AlturaObservacao);
            // The memo is created without a field and is bound here, on a row that has something
            // to print.
            ppDBMemoObservacao->FieldName = QStringLiteral("observacao");
            // 30 for the boxes, 27 for the memo and 1 spare make 58; a longer memo relies on
            // AutoStretch.
            b.Height = AlturaDetalheComObservacao;
        }
    };

    // Group footer: delivery place, process description, the supplier's conditions.
    ppGroupFooterBand1 = r.AddBand(TBandKind::GroupFooter, 204);
    TReportBand *gf = ppGroupFooterBand1;
    linha(gf, 0, 8, 92, w - 92, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Local de Entrega:"),
        "descricao_local");
    campo(gf, QRectF(92, 21, w - 92, 13), "endereco_entrega");
    campo(gf, QRectF(92, 34, w - 92, 13), "inscricao_entrega");
    rotulo(gf, QRectF(0, 52, 30, 13), QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "OBS:"));
    // Ends at 78, above the frame that starts at 84.
    auto *obs = campo(gf, QRectF(30, 52, w - 30, 26), "descricao_processo");
    obs->WordWrap = true;
    obs->Alignment = Qt::AlignLeft | Qt::AlignTop;

    moldura(gf, QRectF(0, 84, w, 116), 1);
    rotulo(gf, QRectF(4, 88, w - 8, 14),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Condições de Fornecimentos:"), 8.5);
    // a caption and the line the supplier writes on, up to `fim`
    auto aPreencher = [gf](qreal x, qreal y, qreal fim, const char *texto) {
        // The width of 10 is only a starting value: rotulo widens the box to the text, and the
        // writing line is placed from the resulting right edge.
        const TReportLabel *l = rotulo(gf, QRectF(x, y, 10, 13), texto);
        // Starts 4 units after the caption and ends at fim. A caption ending at 60 with fim 350
        // gives a line from 64, 286 wide.
        traco(gf, QRectF(l->Rect.right() + 4, y + 10, fim - l->Rect.right() - 4, 2));
    };
    aPreencher(4, 108, w - 8, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Pagamento:"));
    // Caption and choices form one translatable string, so a translation must keep the brackets
    // the supplier marks.
    rotulo(gf, QRectF(4, 128, w - 8, 13),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport",
            "Frete por Conta:      (  ) Emitente    (  ) Destinatário    (  ) A Retirar"));
    aPreencher(4, 150, 350, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Entrega Local:"));
    aPreencher(364, 150, w - 8, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Frete:"));
    aPreencher(4, 172, 350, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Valor Total:"));
    aPreencher(364, 172, w - 8, QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Prazo Entrega:"));

    // Page footer.
    ppFooterBand1 = r.AddBand(TBandKind::PageFooter, 26);
    TReportBand *pf = ppFooterBand1;
    traco(pf, QRectF(0, 0, w, 4));
    rotulo(pf, QRectF(0, 6, 300, 16),
        QT_TRANSLATE_NOOP("korva::purchasing::ProposalReport", "Korva - Compra de Suprimentos"), 7, false);
    // Ends at w - 130, 10 units before the page number begins.
    auto *emissao = pf->Add<TReportSysData>(QRectF(w - 330, 6, 200, 16), QStringLiteral("ppSystemVariableEmissao"));
    emissao->Data = TReportSysData::DateTime;
    emissao->Prefix = tr("Emissão: ");
    emissao->Font = ReportFont(7);
    auto *pagina = pf->Add<TReportSysData>(QRectF(w - 120, 6, 120, 16), QStringLiteral("ppSystemVariablePagina"));
    pagina->Data = TReportSysData::PageNumber;
    pagina->Prefix = tr("Página: ");
    pagina->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    pagina->Font = ReportFont(7);

    // The company logo, read once and only while its image is shown.
    r.BeforePrint = [this](TReport &) {
        if (ppImage1->Visible && ppImage1Tag == 0) {
            // Set before the read, so LogotipoEmpresa is called at most once per object, whatever
            // it returns. While the image is hidden the tag stays 0, and a later print with it
            // visible still loads the logo.
            ppImage1Tag = 1;
            ppImage1->Picture = LogotipoEmpresa();
        }
    };
}

} // namespace purchasing

} // namespace korva
