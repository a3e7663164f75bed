#pragma once
// "Preferência de Pagamento e Dados Bancários": the payment preference and bank data of the
// suppliers whose orders cannot be released for approval because those data are
// incomplete, one tab per order ("year/number"). The supplier master row is edited
// directly and written at once when saved.
//
// The opener adds one tab per order to TabOCFornecedor, with the text "year/number" and,
// preferably, the tab data QVariantList{year, number}; then shows the dialog with
// ShowModal. One order's supplier is loaded at a time, always being edited. Moving to
// another tab saves the data shown when they were changed (a refusal keeps the tab);
// "&Grava" saves every tab in turn and closes; "&Sair" closes without saving the tab shown.

#include "framework/C_Form5.h"
#include "purchasing/suppliers/DadosBancarios.h"

#include <QString>

class QKeyEvent;
class QLabel;
class QTabBar;
class QToolButton;

namespace korva {

class TDataSource;
class TDBEdit;
class TDBMemo;
class TDBRadioGroup;
class TDBText;
class TQuery;
class TUpdateSQL;

class TF_CotacaoCompraDetalheFechamentoDadosBancarios : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheFechamentoDadosBancarios(QWidget *parent = nullptr);
    ~TF_CotacaoCompraDetalheFechamentoDadosBancarios() override;

    void retranslateUi() override;

    // One tab per order, "year/number"; the opener fills it before showing the dialog.
    QTabBar *TabOCFornecedor = nullptr;

    // The data shown were changed since they were loaded.
    bool V_Alterou = false;
    // Tab whose data were changed last.
    int V_IndiceAbaErro = 0;
    // Each field as text (null: "0"; the key: empty) when loaded or when its control was
    // entered (Old_) and when loaded or when its control was left (New_).
    QString Old_FormaLancamento, Old_Banco, Old_Agencia, Old_ContaCorrente, Old_DigitoAgencia, Old_DigitoConta,
        Old_ChavePix, Old_TipoChavePix;
    QString New_FormaLancamento, New_Banco, New_Agencia, New_ContaCorrente, New_DigitoAgencia, New_DigitoConta,
        New_ChavePix, New_TipoChavePix;

    TQuery *Qr_FornecedorDadosBancario = nullptr;
    TUpdateSQL *UPD_FornecedorDadosBancario = nullptr;
    TDataSource *DS_FornecedorDadosBancario = nullptr;

    QToolButton *SpB_Gravar = nullptr;
    QLabel *LabelFornecedor = nullptr;
    TDBText *DBT_NomeFornecedor = nullptr;
    TDBRadioGroup *DBRG_FormaLancamento = nullptr;
    QLabel *LabelBanco = nullptr;
    TDBEdit *DBE_Banco = nullptr;
    QToolButton *SB_Banco = nullptr;
    TDBText *DBT_DescricaoBanco = nullptr;
    QLabel *LabelAgencia = nullptr;
    TDBEdit *DBE_Agencia = nullptr;
    QLabel *LabelDigitoAgencia = nullptr;
    TDBEdit *DBE_DigitoAgencia = nullptr;
    QLabel *LabelContaCorrente = nullptr;
    TDBEdit *DBE_ContaCorrente = nullptr;
    QLabel *LabelDigitoConta = nullptr;
    TDBEdit *DBE_DigitoConta = nullptr;
    TDBRadioGroup *DBRG_TipoChavePix = nullptr;
    QLabel *LabelChavePix = nullptr;
    TDBMemo *DBM_ChavePix = nullptr;

    // The statement of Qr_FornecedorDadosBancario and the modify statement of its update
    // object.
    static QString SqlFornecedorDadosBancario();
    static QString SqlAtualizaFornecedor();

public slots:
    void SpB_GravarClick();
    void SB_BancoClick();
    void TabOCFornecedorChange(int index);
    void DBRG_FormaLancamentoClick();
    void DBRG_TipoChavePixClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void FormShow();
    // Loads the order of the tab when flag is "N" (any other flag leaves the data alone).
    void CarregaAba(int index, const QString &flag);
    void Qr_FornecedorDadosBancarioAfterOpen();
    void Qr_FornecedorDadosBancarioAfterScroll();
    void Qr_FornecedorDadosBancarioBeforePost();
    void Qr_FornecedorDadosBancarioAfterPost();
    // The enabling rules for a payment form.
    void AplicaFormaLancamento(const QString &forma, bool limpaTipoChave);
    void DBRG_TipoChavePixPropertiesChange();
    // Leaving the bank edit: looks the bank up; refuses leaving when it does not exist.
    void DBE_BancoExit();
    // Posts the data shown (they are always being edited).
    void Posta();
    // Selects a tab without the tab-change handling.
    void SelecionaAba(int index);
    QWidget *ControleDe(purchasing::CampoBancario campo) const;
    QString TextoCampo(const char *campo, bool nuloVazio = false) const;
    // The key type of the row ("01".."04"), empty when none.
    QString TipoChave() const;
    // Change tracking of one control: Old_ on entering, New_ on leaving.
    void Acompanha(QWidget *control, const char *campo, QString *antigo, QString *novo, bool nuloVazio = false);
    // The key typed into the PIX key memo: digits only and the "+55" prefix for the types
    // that ask for them, at most the type's length. True when the key is swallowed.
    bool ChavePixKeyPress(QKeyEvent *e);

    bool m_selecionando = false;
    int m_abaCarregada = -1;
    bool m_bancoRecusado = false;
    int m_tamanhoChave = 0;
};

} // namespace korva
