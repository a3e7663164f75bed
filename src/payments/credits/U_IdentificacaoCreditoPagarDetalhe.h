#pragma once
// "Detalhes Crédito Fornecedor": the read-only view of one supplier credit — its supplier,
// return document, settlement type, value and pending value in the credit's currency —
// and the title payments identified against it ("Títulos") with their net total. The
// search box and the settlement buttons of the group stay disabled: nothing here changes
// data. Closing recomputes the pending value of the credit row in memory from the total.

#include "framework/C_DetailGrid.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace korva {

class TDataSetModel;
class TDataSource;
class TDBEdit;
class TDBText;
class TQuery;

class TF_IdentificacaoCreditoPagarDetalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    // credit: the list's data source over Q_Credito
    TF_IdentificacaoCreditoPagarDetalhe(QWidget *parent, TDataSource *credito);
    ~TF_IdentificacaoCreditoPagarDetalhe() override;

    TDataSource *DS_Credito = nullptr;
    TDBEdit *edData = nullptr;
    TDBEdit *edCodigoFornecedor = nullptr;
    TDBEdit *edRazaoFornecedor = nullptr;
    TDBEdit *edDocumento = nullptr;
    TDBEdit *edCodigoTipoBaixa = nullptr;
    TDBEdit *edDescricaoTipoBaixa = nullptr;
    TDBEdit *edValor = nullptr;
    TDBEdit *edValorPendente = nullptr;
    TDBText *txtCifraValor = nullptr;
    TDBText *txtCifraPendente = nullptr;

    QGroupBox *GroupTitulos = nullptr;
    QComboBox *ComboBox1 = nullptr; // "&Critério"
    QLineEdit *edPesquisa = nullptr;
    QToolButton *btnBaixar = nullptr;
    QToolButton *btnBaixarDetalhes = nullptr;
    QToolButton *btnModifica = nullptr;
    QToolButton *btnExclui = nullptr;
    QTableView *cxGridTitulos = nullptr;
    TDataSetModel *ModelTitulos = nullptr;
    TDBText *txtTotal = nullptr; // VALOR_TOTAL

    TQuery *Q_Titulo = nullptr;
    TDataSource *DS_Titulo = nullptr;
    TQuery *Q_Total = nullptr;
    TDataSource *DS_Total = nullptr;

    void FormShow() override;
    void FormClose() override;
    void retranslateUi() override;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void abreTitulos();
    QList<QLabel *> m_rotulos;
    QLabel *m_lblCriterio = nullptr;
    QLabel *m_lblTotal = nullptr;
};

extern TF_IdentificacaoCreditoPagarDetalhe *F_IdentificacaoCreditoPagarDetalhe;

} // namespace korva
