#pragma once
// "Solicitação de Compras": for each chosen purchase request, the request itself, the
// material's consumption of the last six months (as text and as a small bar chart), its
// stock figures, its last three purchases and its last four open requests or undelivered
// orders. A4 portrait on the module's standard report.
//
// The requests reach the statement through the IN-list key 1679 (LimpaClausulaIn /
// InsereClausulaIn), bound as values, never written into the statement's text.

#include "data/DecimalExato.h"
#include "framework/reports/C_Relatorio_Default.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

namespace korva {

class TQuery;

// One month of consumption: the month as the server writes it ("MON/YYYY") and the
// quantity that left the company's warehouses.
struct TConsumoMes
{
    QString mes;
    DecimalExato valor;
};

// The six entries of the consumption text (newest month first; months the material has
// no movement for are empty entries with 0), and their average over six.
struct TConsumoSeisMeses
{
    QList<TConsumoMes> meses; // always six
    DecimalExato media;
    QString Texto() const; // "MON/YYYY: 1.234,00 - ..." as printed
};
TConsumoSeisMeses ConsumoSeisMeses(const QList<TConsumoMes> &linhas);

// The monthly consumption as bars, oldest month on the left, in a picture of the given
// size (report units).
QImage GraficoConsumo(const QList<TConsumoMes> &meses, const QSize &tamanho);

class TF_Rel_Historico_Consumo_Compras : public TF_Relatorio_Default
{
    Q_OBJECT
public:
    explicit TF_Rel_Historico_Consumo_Compras(QObject *parent = nullptr);
    ~TF_Rel_Historico_Consumo_Compras() override;

    TQuery *Q_Relatorio = nullptr;
    TQuery *Q_Mes = nullptr;
    TQuery *Q_Dados = nullptr;
    TQuery *Q_Ultima_Compra = nullptr;
    TQuery *Q_Ultimo_Pedido = nullptr;
    TReportBand *DetailBand1 = nullptr;

    // The report's own statement (the window remembers it at the first print).
    static QString SqlPadrao();
    // Opens the report for the requests (year-and-number values) on the statement given.
    void Abre(const QString &sql, const QList<DecimalExato> &sequenciais);
    // Opens the last purchases and the open requests of a material.
    void AbreHistoricoMaterial(qint64 codigoMaterial);

private:
    void montaBanda();
    void antesDaBanda(TReportBand &band, const TReportContext &ctx);
    QList<TConsumoMes> consumo(qint64 codigoMaterial, qint64 codigoEmpresa);
};

extern TF_Rel_Historico_Consumo_Compras *F_Rel_Historico_Consumo_Compras;

} // namespace korva
