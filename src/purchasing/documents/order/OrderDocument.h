#pragma once
// The purchase-order document sent to a supplier: per order, the company heading with
// its logo and the "Faturar para:" block, "Ordem de Compra Nº", the supplier block, the
// terms (freight, delivery term, payment condition, currency, delivery place), the item
// table with the requests behind every item, the totals, the installments, the purchase
// conditions and the approval block. Each order starts on a new page.
//
// Rules:
//   - the logo is read once per document object (LogotipoEmpresa), only while shown;
//   - the total caption reads "Total USD:" for a currency described "DOLAR", "Total GS:"
//     for "GUARANI", else "Total:";
//   - the requests under each item are left out when the company's country
//     (codigo_pais_empresa) is Paraguay (5860); their account caption is "Empenho:" with
//     the unified chart of accounts (plano_contas_unificado = 1), else "Conta Contábil:";
//     "Aprovado Eletronicamente por:" and the request's observation only when they have
//     text;
//   - CNPJ numbers of supplier and company are shown with the mask mascara_cnpj;
//   - the order's special conditions (those of its material groups) replace the general
//     ones when it has any;
//   - an order approved in the workflow shows "Ordem de Compra Aprovada Eletronicamente
//     por: " and "Comprador(a):", otherwise the manual approval block ("Data", "Gerente",
//     "Aprovação");
//   - installments as days ("Dias Vencimento") or due dates ("Data Vencimento") by the
//     company's IMPRIME_PRAZO_PGTO_OC ('D': dates).
//
// Amounts are the server's numbers formatted from their exact decimals. Producing the
// document (PDF, printer or preview) calls OrdemProduzida once per order and document
// object, when the order's heading is laid out.

#include "framework/reports/Report.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <memory>

namespace korva {

class TQuery;

namespace purchasing {

// The digits of a number shown through a display mask ('9', '0' and '#' take a digit,
// other characters are literals, "\x" the literal x; a ";..." tail is ignored). When the
// number of digits is not the number of places of the mask, the digits are shown as
// they are.
QString AplicaMascara(const QString &digitos, const QString &mascara);

// The caption of an order's total for its currency's description.
QString LegendaTotal(const QString &descricaoMoeda);

} // namespace purchasing

class TOrderDocument : public QObject
{
    Q_OBJECT
public:
    explicit TOrderDocument(QObject *parent = nullptr);
    ~TOrderDocument() override;

    TQuery *Q_Relatorio = nullptr;
    TQuery *Q_Solicitacao = nullptr;
    TQuery *Q_CondicaoFE = nullptr;
    TQuery *Q_CondicaoF = nullptr;
    TQuery *Q_PagamentoCompra = nullptr;

    // Reopens the document for the orders of year `ano` in the IN-list of `chave` (all of
    // them when `numero` is 0, else that order only).
    void Abre(int chave, qint64 numero, qint64 ano);
    bool Vazio() const;

    TReport *Report() const { return m_report.get(); }
    // Runs once per order (year, number) the first time its heading is produced.
    std::function<void(qint64, qint64)> OrdemProduzida;

    // The logo and the installment column, exposed for tests of the layout.
    TReportImage *QRImageLogo = nullptr;
    TReportLabel *QRLabelVencimento = nullptr;

private:
    void montaBandas();
    void leParametros();
    void ajustaCamposNumericos();
    // Rows of an auxiliary dataset for an order (by year and number), in order.
    QList<int> linhasDaOrdem(TQuery *q, const QVariant &ano, const QVariant &numero) const;

    std::unique_ptr<TReport> m_report;
    bool m_parametrosLidos = false;
    bool m_logoLido = false;
    QVariant m_codigoPais;
    bool m_planoUnificado = false;
    QString m_mascaraCnpj;
    bool m_inicioDeOrdem = false;
    QSet<QString> m_produzidas;
};

} // namespace korva
