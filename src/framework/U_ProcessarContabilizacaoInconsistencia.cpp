/*
 * Lists the accounting inconsistencies found by the error handler and prints them as a report. The
 * constructor chains query, data source, model and grid but leaves the query closed; the opener
 * opens it and decides whether the window is worth showing. The print button builds a report on
 * that same query, so the paper and the grid share one set of rows.
 */
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/ExceptionHandler.h"

#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "framework/controls/BindView.h"
#include "framework/ModalService.h"
#include "framework/reports/C_Relatorio_Default.h"
#include "data/DbFormat.h"
#include "module/GlobalRoutines.h"

#include <QPrintDialog>
#include <QPrinter>

#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName("F_ProcessarContabilizacaoInconsistencia");
    resize(760, 420);
    // Placed before B_Sair with no texts yet; retranslateUi fills them in.
    B_Imprime = AddToolButton("B_Imprime", QString(), QString(), QStyle::SP_FileDialogDetailedView, true, B_Sair);
    ConnectHandler(B_Imprime, &QToolButton::clicked, this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);

    Q_Inconsistencia = new TQuery(this);
    Q_Inconsistencia->SetName("Q_Inconsistencia");
    Q_Inconsistencia->SetDatabaseName("Data_Base");
    // The error text is selected twice: whole, and cut to 250 characters as descricao, which is
    // the column the grid and the report use.
    Q_Inconsistencia->SQL.Assign({
        "select i.codigo_empresa, i.data, i.chave, i.especie, i.documento, i.descricao_erro,",
        "       i.usuario, i.id_inconsistencia, substr(i.descricao_erro, 1, 250) descricao",
        "  from korva_fis.inconsistencia_contabilizacao i",
        " order by i.data, i.especie",
    });
    DS_Inconsistencia = new TDataSource(this);
    DS_Inconsistencia->SetDataSet(Q_Inconsistencia);
    Model_Inconsistencia = new TDataSetModel(DS_Inconsistencia, this);
    // The order here is tied to the titles in retranslateUi, which are assigned by position. A
    // column added or moved must change in both places.
    Model_Inconsistencia->SetColumns({"codigo_empresa", "data", "chave", "especie", "documento", "descricao"});
    Model_Inconsistencia->ReadOnly = true;
    cxGrid1 = new QTableView(ClientArea());
    cxGrid1->setObjectName("cxGrid1");
    // Keeps the grid from counting as a plain data grid, for which the Enter key steps through the
    // columns.
    MarkAsGridPack(cxGrid1);
    cxGrid1->setModel(Model_Inconsistencia);
    BindView(Model_Inconsistencia, cxGrid1);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    auto *lay = new QVBoxLayout(ClientArea());
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addWidget(cxGrid1);
    // Must follow the creation of the button and the model, since it writes the texts of both.
    TF_ProcessarContabilizacaoInconsistencia::retranslateUi();
    // The company and the period the report names. The window is opened by the error
    // handler: a failure here must not hide the inconsistencies, the texts stay empty.
    try {
        // Set before the server's date is asked for, so the company name survives a failure of the
        // date.
        sEmpresaContabil = NomeEmpresa(EmpresaAtual().toLongLong());
        // The period starts and ends on the server's current day, so the same date stands on both
        // sides.
        const QString hoje = DateToStr(DataHoraServidor());
        sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
    } catch (...) { }
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // Closed while the window's members are still intact; the query object itself is deleted
    // later, as a child of the window.
    Q_Inconsistencia->Close();
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    const QStringList titles {tr("Empresa"), tr("Data"), tr("Chave"), tr("Espécie"), tr("Documento"), tr("Descrição")};
    for (int i = 0; i < titles.size(); ++i)
        Model_Inconsistencia->setHeaderData(i, Qt::Horizontal, titles[i]);
}

// Builds the report without printing it. The result reads this window's query, so it must not be
// used after the window is gone.
std::unique_ptr<TF_Relatorio_Default5> TF_ProcessarContabilizacaoInconsistencia::CriaRelatorio()
{
    auto rel = std::make_unique<TF_Relatorio_Default5>();
    TReport *r = rel->QuickRep1;
    r->Title = tr("Relação Inconsistências Contabilização");
    r->DataSet = Q_Inconsistencia;
    rel->QRLabel1->Caption = r->Title;
    const qreal w = r->BandWidth();
    TReportBand *title = r->AddBand(TBandKind::Title, 40);
    auto addLabel = [](TReportBand *b, const QRectF &rect, const QString &text, bool bold) {
        auto *l = b->Add<TReportLabel>(rect);
        l->Caption = text;
        l->Font = ReportFont(8, bold);
        return l;
    };
    addLabel(title, QRectF(0, 2, 70, 16), tr("Empresa:"), true);
    addLabel(title, QRectF(70, 2, w - 70, 16), sEmpresaContabil, false);
    addLabel(title, QRectF(0, 20, 70, 16), tr("Período:"), true);
    addLabel(title, QRectF(70, 20, w - 70, 16), sPeriodoContabil, false);

    struct Col
    {
        const char *field;
        QString caption;
        qreal width;
    };
    // Width 0 marks the column that takes what is left. The others add up to 400, so the
    // description gets w - 400. It must stay last, because the rest is computed from the left edge
    // reached so far.
    const QList<Col> cols {{"codigo_empresa", tr("Empresa"), 50}, {"data", tr("Data"), 110}, {"chave", tr("Chave"), 90},
        {"especie", tr("Espécie"), 60}, {"documento", tr("Documento"), 90}, {"descricao", tr("Descrição"), 0}};
    TReportBand *header = r->AddBand(TBandKind::ColumnHeader, 20);
    TReportBand *detail = r->AddBand(TBandKind::Detail, 15);
    qreal left = 0;
    for (const Col &c : cols) {
        const qreal width = c.width > 0 ? c.width : w - left;
        // Heading and field share the same left edge and width so that they line up; the 4 units
        // taken off leave a gap before the next column.
        addLabel(header, QRectF(left, 2, width - 4, 14), c.caption, true);
        auto *t = detail->Add<TReportDBText>(QRectF(left, 1, width - 4, 13));
        t->FieldName = QString::fromLatin1(c.field);
        if (c.width == 0) {
            // The description wraps and the row grows to hold it.
            t->WordWrap = true;
            t->AutoStretch = true;
            t->Alignment = Qt::AlignLeft | Qt::AlignTop;
        }
        left += width;
    }
    // A thin line across the full width, under the headings.
    header->Add<TReportShape>(QRectF(0, 17, w, 2));
    return rel;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // Built before the dialog because its title names the print job. If the user cancels, the
    // unique_ptr releases it.
    std::unique_ptr<TF_Relatorio_Default5> rel = CriaRelatorio();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(rel->QuickRep1->Title);
    QPrintDialog dlg(&printer, this);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Goes through ShowModal so that an installed hook can answer the print dialog too. The dialog
    // works on the printer object passed to it, so the user's choices are in place for Print.
    if (ShowModal(&dlg) != QDialog::Accepted)
        return;
    rel->QuickRep1->Print(&printer);
}

} // namespace korva
