#pragma once
// "Observações e Histórico": the buyer's observation on one supplier's proposal, the
// supplier's own observation and the log of changes to that supplier's item prices and
// quantities (written by the server for every change, whoever makes it), each change open to
// an annotation of the buyer. A record editor over the supplier row of the quotation
// workspace: the workspace binds both memos to the panel's data source, opens Q_Historico
// for the supplier and calls AlteraRegistro with the panel's supplier dataset.
//
// An annotation is written at once when its row is posted (leaving the grid, printing,
// closing), independently of saving the supplier row. The grid never gains rows. A closed
// supplier opens read-only (still printable).

#include "framework/C_DetailGrid.h"

#include <memory>

class QGroupBox;
class QLabel;
class QTableView;

namespace korva {

class TDataSetModel;
class TDataSource;
class TDBMemo;
class TQuery;
class TUpdateSQL;
class TF_Relatorio_Default;

class TF_CotacaoCompraObservacao : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraObservacao(QWidget *parent = nullptr);
    ~TF_CotacaoCompraObservacao() override;

    TDBMemo *DBMemo1 = nullptr; // OBSERVACAO: the buyer's text
    TDBMemo *DBMemo2 = nullptr; // OBSERVACAO_FORNECEDOR: read-only

    // The change log of the supplier :id_cotacao_compra_fornecedor.
    TQuery *Q_Historico = nullptr;
    TUpdateSQL *Upd_Historico = nullptr;
    TDataSource *DS_Historico = nullptr;
    QGroupBox *gbHistorico = nullptr;
    QTableView *cxGrid1DBTableView1 = nullptr;
    TDataSetModel *GridModel = nullptr;

    // The printout: log rows (quebra 1), the proposal's observation (2), the supplier's (3).
    TQuery *Q_Relatorio = nullptr;
    QToolButton *B_Print = nullptr;
    QAction *Imprime1 = nullptr;

    // Binds both memos to the supplier row's data source.
    void LigaMemos(TDataSource *fornecedor);
    // Builds the printout of the supplier (Q_Relatorio opened) with the process's text
    // ("2026/15") in its title.
    std::unique_ptr<TF_Relatorio_Default> MontaRelatorio(const QString &processo);

    void FormShow() override;
    void FormClose() override;
    void retranslateUi() override;

public slots:
    void B_PrintClick();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void postaHistorico();
    QString processoDaLista() const;
    QLabel *m_lblProposta = nullptr;
    QLabel *m_lblFornecedor = nullptr;
};

extern TF_CotacaoCompraObservacao *F_CotacaoCompraObservacao;

} // namespace korva
