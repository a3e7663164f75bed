#pragma once
// The module's standard A4 report: a page header with the company logo (QRImage1) and the
// title (QRLabel1), a page footer with the product line, "Emissão:" with the print date
// and time and "Página:" with the page number. The listings add a column header band and
// a detail band that CriaRelatorio fills from a grid's columns.
//
// TF_Relatorio_Default loads the logo once before the report prints; TF_Relatorio_Default5
// also tries before its page header prints. A logo that cannot be read leaves the image
// empty.

#include "framework/reports/Report.h"

#include <QObject>
#include <memory>

class QTableView;
class QWidget;

namespace korva {

class TF_Relatorio_Default : public QObject
{
    Q_OBJECT
public:
    explicit TF_Relatorio_Default(QObject *parent = nullptr);
    ~TF_Relatorio_Default() override;

    TReport *QuickRep1 = nullptr;
    TReportBand *PageHeaderBand1 = nullptr;
    TReportBand *PageFooterBand1 = nullptr;
    TReportImage *QRImage1 = nullptr;
    TReportLabel *QRLabel1 = nullptr;
    TReportLabel *QRLabelProduto = nullptr;
    TReportSysData *QRSysDataEmissao = nullptr;
    TReportSysData *QRSysDataPagina = nullptr;

    // Shows the report in a preview owned by owner, released afterwards.
    void Preview(QWidget *owner);
    // Turns the page to landscape, the footer's date and page texts moving along.
    void PaisagemComRodape();

protected:
    void loadLogo();
    std::unique_ptr<TReport> m_report;
    bool m_logoLoaded = false;
};

class TF_Relatorio_Default5 : public TF_Relatorio_Default
{
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject *parent = nullptr);
};

// The grid the listing reads: a plain data grid, a grid pack table view or a grid pack
// banded view.
enum class TTipoGrade { Simples, Tabela, TabelaBandas };

// Shared by both listings: fills the column header and detail bands from the grid.
struct TListagemRegras
{
    bool soVisiveis = true;        // only the visible columns
    bool alinhaPeloGrid = true;    // alignment from the grid's title and column
    bool direitaTextoData = false; // right-align text and date-time fields too
};

class TF_Listagem : public TF_Relatorio_Default
{
    Q_OBJECT
public:
    explicit TF_Listagem(QObject *parent = nullptr);
    TReportBand *ColumnHeaderBand1 = nullptr;
    TReportBand *DetailBand1 = nullptr;
    void CriaRelatorio(QTableView *Grid);
};

class TF_Listagem5 : public TF_Relatorio_Default5
{
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject *parent = nullptr);
    TReportBand *ColumnHeaderBand1 = nullptr;
    TReportBand *DetailBand1 = nullptr;
    // Without a kind, a grid marked as grid pack is a table view, else a plain grid.
    void CriaRelatorio(QTableView *Grid);
    void CriaRelatorio(QTableView *Grid, TTipoGrade tipo);
};

// Builds the columns of a listing (header labels and field texts); returns the number of
// columns placed. The page turns to landscape once when a column passes a portrait page;
// columns that still do not fit are left out.
int CriaColunasListagem(TF_Relatorio_Default *rel, TReportBand *header, TReportBand *detail, QTableView *grid,
    const TListagemRegras &regras);

// Installs the listing as the print action of every record list ("&Imprime").
void InstalaListagemNasListas();

} // namespace korva
