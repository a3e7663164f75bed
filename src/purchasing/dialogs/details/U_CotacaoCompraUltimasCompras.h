#pragma once
// "Detalhes": what the buyer looks at about the workspace's current material while
// comparing quotes — its ten newest purchases (with a chart of the unit price over time),
// its stock per warehouse and the participants whose quoted quantity was adjusted, with
// their justification, which "Alterar Remessa" edits through the justification dialog.
// Created for one modal showing by the workspace (its owner), which it reads: the current
// material row and the process of MainTable.

#include "data/DecimalExato.h"
#include "framework/C_Form.h"

#include <QDateTime>
#include <QList>
#include <QPair>

class QChartView;
class QLabel;
class QTabWidget;
class QTableView;
class QToolButton;

namespace korva {

class TDataSetModel;
class TDataSource;
class TQuery;
class TF_CotacaoCompraDetalhe;

class TF_CotacaoCompraUltimasCompras : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraUltimasCompras(TF_CotacaoCompraDetalhe *workspace);
    ~TF_CotacaoCompraUltimasCompras() override;

    QLabel *lblMaterial = nullptr;  // CODIGO_MATERIAL
    QLabel *lblDescricao = nullptr; // NOME_MATERIAL
    QLabel *lbnTextQtde = nullptr;  // requested quantity and unit
    QTabWidget *PageControl1 = nullptr;

    TQuery *Q_UltimasCompras = nullptr;
    QTableView *GridUltimasCompras = nullptr;
    QChartView *GraficoPreco = nullptr;
    TQuery *Q_Estoque = nullptr;
    QTableView *GridEstoque = nullptr;
    TQuery *Q_QtdeAjustada = nullptr;
    QTableView *GridQtdeAjustada = nullptr;
    QToolButton *btnAlterar = nullptr;
    TQuery *Q_Fornecedor = nullptr;

    // Points of the price chart: (day, unit price), oldest first.
    QList<QPair<QDateTime, DecimalExato>> PontosDoGrafico() const;

    void retranslateUi() override;

public slots:
    void btnAlterarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void carrega();
    void desenhaGrafico();
    QTableView *novaGrade(const QString &nome, TDataSource *fonte, const QStringList &colunas, QWidget *pai);
    TF_CotacaoCompraDetalhe *m_workspace;
    QLabel *m_rotMaterial = nullptr;
    QLabel *m_rotDescricao = nullptr;
    QLabel *m_rotQtde = nullptr;
    QLabel *m_semCompras = nullptr;
    bool m_carregado = false;
};

extern TF_CotacaoCompraUltimasCompras *F_CotacaoCompraUltimasCompras;

// The "DETALHES" button of the material grid: brings the workspace's data up to date and
// shows the dialog modally, releasing it afterwards (also on failure).
void MostraDetalhesMaterial(TF_CotacaoCompraDetalhe *workspace);

} // namespace korva
