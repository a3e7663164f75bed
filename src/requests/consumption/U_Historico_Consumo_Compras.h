#pragma once
// "Consulta e Impressão de Solicitações de Compra": selects purchase requests by period,
// material, request range (year and number, compared as the year's digits followed by the
// number's digits) and company, and prints the consumption and purchase history of the
// chosen ones ("Solicitação de Compras").
//
// F3 in the material or company box opens its search; leaving a box shows the name.

#include "data/DecimalExato.h"
#include "framework/reports/C_Print_Form.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace korva {

class TDataSetModel;
class TDataSource;
class TDateEdit;
class TQuery;
class TF_Rel_Historico_Consumo_Compras;

class TF_Historico_Consumo_Compras : public TF_Print_Form
{
    Q_OBJECT
public:
    explicit TF_Historico_Consumo_Compras(QWidget *parent = nullptr);
    ~TF_Historico_Consumo_Compras() override;

    TQuery *Q_Solicitacao = nullptr;
    TDataSource *DS_Solicitacao = nullptr;
    TDataSetModel *ModelSolicitacao = nullptr;

    TDateEdit *DateEdit1 = nullptr;
    TDateEdit *DateEdit2 = nullptr;
    QLineEdit *Edit1 = nullptr; // material
    QToolButton *b_material = nullptr;
    QLabel *L_Material = nullptr;
    QSpinBox *AnoInicial = nullptr;
    QSpinBox *NumeroInicial = nullptr;
    QSpinBox *AnoFinal = nullptr;
    QSpinBox *NumeroFinal = nullptr;
    QLineEdit *Edit2 = nullptr; // company
    QToolButton *b_Empresa = nullptr;
    QLabel *L_Empresa = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *Button1 = nullptr; // "Selecionar tudo ..."
    QTableView *DBGrid1 = nullptr;

    // The report statement remembered at the first print.
    QString sql_test;

    // A date box's date; null when the box is empty.
    static QDate Data(const TDateEdit *e);
    static void SetData(TDateEdit *e, const QDate &d);
    // The year and number read as one number (year's digits followed by the number's).
    static DecimalExato Sequencial(int ano, int numero);

    void retranslateUi() override;

public slots:
    void SpeedButton2Click();
    void Button1Click();
    void b_materialClick();
    void b_EmpresaClick();
    void Edit1Exit();
    void Edit2Exit();
    // Both "&Visualiza" (preview) and "&Imprime" (print dialog, then the printer).
    void Imprime_Relatorio(bool visualiza);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void buildUi();
    QLabel *m_lblPeriodo = nullptr;
    QLabel *m_lblA = nullptr;
    QLabel *m_lblMaterial = nullptr;
    QLabel *m_lblSolicitacoes = nullptr;
    QLabel *m_lblAte = nullptr;
    QLabel *m_lblEmpresa = nullptr;
};

extern TF_Historico_Consumo_Compras *F_Historico_Consumo_Compras;

// "Últimas &Compras" of the request dialog: the history of one request's material over
// the six months up to the request's date, previewed; without requests in that period
// the information "Não Houve Compras no Período de ..." is shown.
void MostraHistoricoSolicitacao(QWidget *owner, qint64 codigoMaterial, qint64 codigoEmpresa, const QDate &data,
    int anoSolicitacao, int numeroSolicitacao);

} // namespace korva
