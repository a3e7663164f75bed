/*
 * Lays out a banded printout over a dataset the caller has already opened, with QUEBRA on each row
 * choosing the section. kColunas drives both the captions of the group heading and the fields of
 * the detail band, so the two stay aligned. The group heading and the detail band each carry a
 * BeforePrint hook that reads QUEBRA from the current row and switches between a seven-column log
 * layout and one text across the full width.
 */
#include "purchasing/dialogs/observations/ObservationReport.h"

#include "framework/reports/C_Relatorio_Default.h"
#include "framework/reports/Report.h"

#include <QCoreApplication>

namespace korva::purchasing {

namespace {

// A free function has no class context for translation, so the window's class name is given; the
// captions then share the window's catalogue entries.
QString tr(const char *text)
{
    return QCoreApplication::translate("korva::TF_CotacaoCompraObservacao", text);
}

struct Coluna
{
    // Doubles as the dataset field, the name of the detail element and, after cab_, the name of
    // the caption, so a rename must match the select list of SqlRelatorioObservacoes.
    const char *campo;
    const char *titulo;
    qreal x;
    qreal largura;
};

// x and width in report units over a band of about 718 units (A4 portrait).
const Coluna kColunas[] = {
    {"NOME_MATERIAL", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraObservacao", "Material"), 0, 150},
    {"DATA_ALTERACAO", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraObservacao", "Data"), 152, 100},
    {"USUARIO", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraObservacao", "Usuário"), 254, 70},
    {"NOME_CAMPO", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraObservacao", "Campo"), 326, 88},
    {"VALOR_ANTERIOR", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraObservacao", "Valor Anterior"), 416, 78},
    {"VALOR_ATUAL", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraObservacao", "Valor Novo"), 496, 64},
    {"OBSERVACAO", QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraObservacao", "Observações"), 562, 156},
};

int quebra(const TReportContext &ctx)
{
    return ctx.Row.Value(QStringLiteral("QUEBRA")).toInt();
}

} // namespace

std::unique_ptr<TF_Relatorio_Default> CriaRelatorioObservacoes(
    TDataSet *q, const QString &processo, const QString &fornecedor)
{
    auto doc = std::make_unique<TF_Relatorio_Default>();
    TReport &r = *doc->QuickRep1;
    r.DataSet = q;
    r.Title = tr("Observações e Histórico do Processo ") + processo;
    doc->QRLabel1->Caption = r.Title;
    doc->QRSysDataPagina->Prefix = tr("Pag.: ");
    const qreal w = r.BandWidth();

    TReportBand *titulo = r.AddBand(TBandKind::Title, 26);
    auto *rotulo = titulo->Add<TReportLabel>(QRectF(0, 4, 96, 18), QStringLiteral("lblFornecedor"));
    rotulo->Caption = tr("Fornecedor:");
    rotulo->Font = ReportFont(9, true);
    auto *nome = titulo->Add<TReportLabel>(QRectF(98, 4, w - 98, 18), QStringLiteral("txtFornecedor"));
    nome->Caption = fornecedor;
    nome->Font = ReportFont(9);

    // One heading per kind of row; the log's heading carries its column captions.
    TReportBand *cabecalho = r.AddBand(TBandKind::GroupHeader, 42);
    // A heading is printed when QUEBRA changes, so the rows must arrive sorted by it.
    cabecalho->GroupField = QStringLiteral("QUEBRA");
    auto *secao = cabecalho->Add<TReportLabel>(QRectF(0, 6, w, 18), QStringLiteral("lblSecao"));
    secao->Font = ReportFont(10, true);
    for (const Coluna &c : kColunas) {
        auto *l = cabecalho->Add<TReportLabel>(
            QRectF(c.x, 26, c.largura, 14), QStringLiteral("cab_") + QString::fromLatin1(c.campo));
        l->Caption = tr(c.titulo);
        l->Font = ReportFont(7, true);
    }
    // The one band object serves the three sections, so each run sets caption, visibility and
    // height anew instead of inheriting them from the section before.
    cabecalho->BeforePrint = [](TReportBand &b, const TReportContext &ctx) {
        const int k = quebra(ctx);
        auto *s = static_cast<TReportLabel *>(b.FindElement(QStringLiteral("lblSecao")));
        s->Caption = k == 1 ? tr("Histórico Alterações Materiais")
            : k == 2        ? tr("Observações Proposta")
                            : tr("Observações Fornecedor");
        for (const Coluna &c : kColunas)
            b.FindElement(QStringLiteral("cab_") + QString::fromLatin1(c.campo))->Visible = k == 1;
        // The captions start at 26 and are 14 high, ending at 40 inside the 42 of the log heading;
        // without them the band stops at 26.
        b.Height = k == 1 ? 42 : 26;
    };

    TReportBand *detalhe = r.AddBand(TBandKind::Detail, 16);
    for (const Coluna &c : kColunas) {
        auto *t = detalhe->Add<TReportDBText>(QRectF(c.x, 1, c.largura, 14), QString::fromLatin1(c.campo));
        t->FieldName = QString::fromLatin1(c.campo);
        t->Font = ReportFont(7);
    }
    TReportElement *obs = detalhe->FindElement(QStringLiteral("OBSERVACAO"));
    obs->WordWrap = true;
    obs->AutoStretch = true;
    // Lies over the same area as the columns; the hook below shows either this text or the
    // columns, so the two do not print together.
    auto *texto = detalhe->Add<TReportDBText>(QRectF(0, 1, w, 14), QStringLiteral("texto"));
    texto->FieldName = QStringLiteral("OBSERVACAO");
    texto->Font = ReportFont(8);
    texto->WordWrap = true;
    texto->AutoStretch = true;
    detalhe->BeforePrint = [](TReportBand &b, const TReportContext &ctx) {
        const bool log = quebra(ctx) == 1;
        for (const Coluna &c : kColunas)
            b.FindElement(QString::fromLatin1(c.campo))->Visible = log;
        b.FindElement(QStringLiteral("texto"))->Visible = !log;
    };
    return doc;
}

} // namespace korva::purchasing
