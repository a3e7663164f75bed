/*
 * Lays out the common report page, with logo, title and footer, and turns a grid into a printable
 * listing on it. The listing classes add their column header and detail bands once, in the
 * constructor; CriaRelatorio then chooses the rules and CriaColunasListagem fills both bands from
 * the grid's columns, turning the page when they need more width. The title is set separately, and
 * Preview comes last. InstalaListagemNasListas registers this sequence as the listing hook of the
 * entry grids.
 */
#include "framework/reports/C_Relatorio_Default.h"

#include "framework/C_EntryGrid.h"
#include "framework/FormBase.h"
#include "framework/reports/U_Preview.h"
#include "module/GlobalRoutines.h"

#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TField.h"

#include <QHeaderView>
#include <QTableView>

namespace korva {

namespace {
constexpr qreal kHeaderHeight = 64;
constexpr qreal kFooterHeight = 26;
constexpr qreal kColumnHeaderHeight = 20;
constexpr qreal kDetailHeight = 15;
constexpr qreal kFooterShift = 328; // portrait to landscape, in units

// Keeps the horizontal part of an alignment stored in a variant: AlignRight | AlignVCenter (2 +
// 128 = 130) gives 2, AlignRight. A missing value, or one with vertical flags only, gives left.
Qt::Alignment horizontal(const QVariant &v)
{
    if (!v.isValid())
        return Qt::AlignLeft;
    const Qt::Alignment a = Qt::Alignment(v.toInt()) & Qt::AlignHorizontal_Mask;
    return a ? a : Qt::AlignLeft;
}
} // namespace

TF_Relatorio_Default::TF_Relatorio_Default(QObject *parent) : QObject(parent), m_report(new TReport)
{
    QuickRep1 = m_report.get();
    const qreal w = QuickRep1->BandWidth();
    PageHeaderBand1 = QuickRep1->AddBand(TBandKind::PageHeader, kHeaderHeight);
    QRImage1 = PageHeaderBand1->Add<TReportImage>(QRectF(0, 0, 130, 52), QStringLiteral("QRImage1"));
    QRImage1->Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QRLabel1 = PageHeaderBand1->Add<TReportLabel>(QRectF(140, 8, w - 140, 36), QStringLiteral("QRLabel1"));
    QRLabel1->Caption = tr("Título do Relatório");
    QRLabel1->Font = ReportFont(14, true);
    auto *line = PageHeaderBand1->Add<TReportShape>(QRectF(0, 56, w, 4), QStringLiteral("QRShapeCabecalho"));
    line->PenWidth = 1.5;

    PageFooterBand1 = QuickRep1->AddBand(TBandKind::PageFooter, kFooterHeight);
    PageFooterBand1->Add<TReportShape>(QRectF(0, 0, w, 4), QStringLiteral("QRShapeRodape"));
    QRLabelProduto = PageFooterBand1->Add<TReportLabel>(QRectF(0, 6, 300, 16), QStringLiteral("QRLabelProduto"));
    QRLabelProduto->Caption = tr("Korva - Compra de Suprimentos");
    QRLabelProduto->Font = ReportFont(7);
    QRSysDataEmissao =
        PageFooterBand1->Add<TReportSysData>(QRectF(w - 330, 6, 200, 16), QStringLiteral("QRSysDataEmissao"));
    QRSysDataEmissao->Data = TReportSysData::DateTime;
    QRSysDataEmissao->Prefix = tr("Emissão: ");
    QRSysDataEmissao->Font = ReportFont(7);
    QRSysDataPagina =
        PageFooterBand1->Add<TReportSysData>(QRectF(w - 120, 6, 120, 16), QStringLiteral("QRSysDataPagina"));
    QRSysDataPagina->Data = TReportSysData::PageNumber;
    QRSysDataPagina->Prefix = tr("Página: ");
    QRSysDataPagina->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    QRSysDataPagina->Font = ReportFont(7);

    QuickRep1->BeforePrint = [this](TReport &) {
        loadLogo();
    };
}

TF_Relatorio_Default::~TF_Relatorio_Default() = default;

void TF_Relatorio_Default::loadLogo()
{
    if (m_logoLoaded || !QRImage1->Visible)
        return;
    // Set before the read, so an unreadable logo is not tried again; a hidden image returns
    // earlier and can still load once it is made visible.
    m_logoLoaded = true;
    QRImage1->Picture = LogotipoEmpresa(); // empty when it cannot be read
}

void TF_Relatorio_Default::PaisagemComRodape()
{
    // A second call would move the two footer fields another 328 units, past the right edge.
    if (QuickRep1->Orientation == QPageLayout::Landscape)
        return;
    QuickRep1->Orientation = QPageLayout::Landscape;
    QRSysDataEmissao->Rect.translate(kFooterShift, 0);
    QRSysDataPagina->Rect.translate(kFooterShift, 0);
    // The rules and the title follow the wider page.
    const qreal w = QuickRep1->BandWidth();
    for (TReportBand *b : {PageHeaderBand1, PageFooterBand1})
        for (const auto &e : b->Elements)
            if (dynamic_cast<TReportShape *>(e.get()))
                e->Rect.setWidth(w);
    QRLabel1->Rect.setWidth(w - QRLabel1->Rect.left());
}

void TF_Relatorio_Default::Preview(QWidget *owner)
{
    TF_Preview preview(owner);
    preview.Execute(QuickRep1);
}

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject *parent) : TF_Relatorio_Default(parent)
{
    // Both this event and the report's own lead to loadLogo; whichever comes first reads the logo,
    // and m_logoLoaded stops the other.
    PageHeaderBand1->BeforePrint = [this](TReportBand &, const TReportContext &) {
        loadLogo();
    };
}

// Fills both bands with one title and one field per printed column and returns how many were
// placed. A grid without a dataset or a TDataSetModel gives 0 and leaves the bands as they were.
int CriaColunasListagem(TF_Relatorio_Default *rel, TReportBand *header, TReportBand *detail, QTableView *grid,
    const TListagemRegras &regras)
{
    TDataSet *ds = DataSetOfGrid(grid);
    auto *model = grid ? qobject_cast<TDataSetModel *>(grid->model()) : nullptr;
    if (!ds || !model)
        return 0;
    rel->QuickRep1->DataSet = ds;
    header->Elements.clear();
    detail->Elements.clear();
    QHeaderView *hv = grid->horizontalHeader();
    qreal left = 0;
    int placed = 0;
    for (int visual = 0; visual < hv->count(); ++visual) {
        // Walks the columns as the user sees them, so dragged columns print in their new order;
        // the model is asked by logical index.
        const int col = hv->logicalIndex(visual);
        const bool hidden = hv->isSectionHidden(col);
        if (hidden && regras.soVisiveis)
            continue;
        TField *field = model->FieldAt(col);
        if (!field)
            continue;
        // A hidden section reports size 0, so it takes the default width.
        const qreal width = hidden ? hv->defaultSectionSize() : hv->sectionSize(col);
        Qt::Alignment titleAlign = Qt::AlignLeft, textAlign = Qt::AlignLeft;
        if (regras.alinhaPeloGrid) {
            titleAlign = horizontal(model->headerData(col, Qt::Horizontal, Qt::TextAlignmentRole));
            // The first row speaks for the whole column; with no rows the text stays left.
            if (model->rowCount() > 0)
                textAlign = horizontal(model->data(model->index(0, col), Qt::TextAlignmentRole));
        } else {
            const TFieldType t = field->DataType();
            const bool right = IsNumericFieldType(t)
                || (regras.direitaTextoData
                    && (t == ftString || t == ftMemo || t == ftDate || t == ftDateTime || t == ftTime));
            titleAlign = textAlign = right ? Qt::AlignRight : Qt::AlignLeft;
        }
        const qreal right = left + width;
        // The page turns at the first column that overflows portrait, and the test below then uses
        // the new width. Columns already placed keep their positions.
        if (right > rel->QuickRep1->BandWidth() && rel->QuickRep1->Orientation == QPageLayout::Portrait)
            rel->PaisagemComRodape();
        if (right > rel->QuickRep1->BandWidth()) {
            // Moving on past the skipped column drops the later ones too, so the listing is cut at
            // one point. With a band of 1000, a column from 950 to 1050 is left out, and a
            // following one of 30 starts at 1050 instead of filling the gap at 950.
            left = right; // left out: it does not fit even in landscape
            continue;
        }
        // The 4 units taken off separate neighbours: a column of width 100 at 200 prints from 200
        // to 296, and the next starts at 300.
        auto *label = header->Add<TReportLabel>(
            QRectF(left, 2, width - 4, kColumnHeaderHeight - 6), QStringLiteral("QRLabel_") + field->FieldName());
        label->Caption = model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
        label->Font = ReportFont(8, true);
        label->Alignment = titleAlign | Qt::AlignVCenter;
        auto *text = detail->Add<TReportDBText>(
            QRectF(left, 1, width - 4, kDetailHeight - 2), QStringLiteral("QRDBText_") + field->FieldName());
        text->FieldName = field->FieldName();
        text->Alignment = textAlign | Qt::AlignVCenter;
        left = right;
        ++placed;
    }
    // Added after the loop, when the page width is final; PaisagemComRodape widens only the rules
    // of the page header and footer.
    auto *rule = header->Add<TReportShape>(QRectF(0, kColumnHeaderHeight - 3, rel->QuickRep1->BandWidth(), 2));
    rule->PenWidth = 0.75;
    return placed;
}

namespace {
void criaBandasListagem(TF_Relatorio_Default *rel, TReportBand *&header, TReportBand *&detail)
{
    header = rel->QuickRep1->AddBand(TBandKind::ColumnHeader, kColumnHeaderHeight);
    detail = rel->QuickRep1->AddBand(TBandKind::Detail, kDetailHeight);
}
} // namespace

TF_Listagem::TF_Listagem(QObject *parent) : TF_Relatorio_Default(parent)
{
    criaBandasListagem(this, ColumnHeaderBand1, DetailBand1);
}

void TF_Listagem::CriaRelatorio(QTableView *Grid)
{
    CriaColunasListagem(this, ColumnHeaderBand1, DetailBand1, Grid, TListagemRegras {true, true, false});
}

TF_Listagem5::TF_Listagem5(QObject *parent) : TF_Relatorio_Default5(parent)
{
    criaBandasListagem(this, ColumnHeaderBand1, DetailBand1);
}

void TF_Listagem5::CriaRelatorio(QTableView *Grid)
{
    CriaRelatorio(Grid, IsGridPack(Grid) ? TTipoGrade::Tabela : TTipoGrade::Simples);
}

void TF_Listagem5::CriaRelatorio(QTableView *Grid, TTipoGrade tipo)
{
    TListagemRegras r;
    // Only TabelaBandas leaves hidden columns out. Numbers go right in all kinds, text and dates
    // too except in Simples.
    r.soVisiveis = tipo == TTipoGrade::TabelaBandas;
    r.alinhaPeloGrid = false;
    r.direitaTextoData = tipo != TTipoGrade::Simples;
    CriaColunasListagem(this, ColumnHeaderBand1, DetailBand1, Grid, r);
}

void InstalaListagemNasListas()
{
    TF_EntryGridBase::SetListingHook([](QWidget *owner, QTableView *grid, const QString &title) {
        // The owner's class picks the listing rules. The report is a local object, so it lives
        // just until Preview returns.
        if (qobject_cast<TF_EntryGrid5 *>(owner)) {
            TF_Listagem5 rel;
            rel.CriaRelatorio(grid);
            rel.QRLabel1->Caption = title;
            rel.QuickRep1->Title = title;
            rel.Preview(owner);
        } else {
            TF_Listagem rel;
            rel.CriaRelatorio(grid);
            rel.QRLabel1->Caption = title;
            rel.QuickRep1->Title = title;
            rel.Preview(owner);
        }
    });
}

} // namespace korva
