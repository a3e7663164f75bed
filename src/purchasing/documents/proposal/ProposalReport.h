#pragma once
// The proposal form a supplier is invited to fill in ("Solicitamos proposta para
// fornecimento de materiais abaixo relacionados."), an A4 document over the proposal rows
// of one supplier (quotation/ProposalStatements: SqlProposta, one row per material).
//
// The workspace keeps two of them with the same content: ppReport1 for the preview and
// printing, ppReportMail for the PDF file sent by e-mail.
//
//   group header   the company logo and data, the process, the request sentences, the
//                  supplier block, the buyer's e-mail, the delivery date and the item
//                  headings (the headings are repeated at the top of every further page)
//   detail         running count, product, quantity, unit, empty boxes for tax, brand,
//                  unit value, total value and delivery term, the material's code, and
//                  the "Observação:" memo; a row without observation prints a shorter
//                  band without the memo
//   group footer   the delivery place, the process description and the supply conditions
//                  the supplier fills in
//   page footer    product line, "Emissão:" with date and time, page number
//
// The company logo (LogotipoEmpresa) is read once per report, the first time the report
// prints while its image is visible; a logo that cannot be read leaves the image empty.

#include "framework/reports/Report.h"

#include <QObject>
#include <memory>

namespace korva {

class TDataSet;

namespace purchasing {

class ProposalReport : public QObject
{
    Q_OBJECT
public:
    // Band heights in report units (1/96 inch): a detail row without observation is
    // 0.3125 inch; the observation memo is 0.2815 inch.
    static constexpr qreal AlturaDetalheSemObservacao = 30;
    static constexpr qreal AlturaObservacao = 27;
    static constexpr qreal AlturaDetalheComObservacao = AlturaDetalheSemObservacao + AlturaObservacao + 1;

    explicit ProposalReport(TDataSet *Q_Proposta, QObject *parent = nullptr);
    ~ProposalReport() override;

    TReport *Report() const { return m_report.get(); }

    // Bands and the elements the print rules change.
    TReportBand *ppGroupHeaderBand1 = nullptr;
    TReportBand *ppColumnHeaderBand1 = nullptr; // item headings from the second page on
    TReportBand *ppDetailBand1 = nullptr;
    TReportBand *ppGroupFooterBand1 = nullptr;
    TReportBand *ppFooterBand1 = nullptr;
    TReportImage *ppImage1 = nullptr; // company logo
    TReportDBText *ppDBMemoObservacao = nullptr;
    // Set once the logo was read into ppImage1.
    int ppImage1Tag = 0;

    // Display formats of the proposal rows (quantities, delivery date); run after the rows
    // are opened.
    static void FormataCampos(TDataSet *Q_Proposta);

private:
    void monta();
    void adicionaTitulosItens(TReportBand *band, qreal top);
    std::unique_ptr<TReport> m_report;
};

} // namespace purchasing

} // namespace korva
