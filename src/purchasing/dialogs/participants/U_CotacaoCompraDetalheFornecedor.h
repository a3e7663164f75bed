#pragma once
// "Detalhes Participante": the contact data of one participant (telephone, fax, e-mail,
// salesperson). Saving writes them to the supplier's entity and to every role record of
// that entity (customer, representative, supplier, carrier, employee) in one transaction.
//
//   dlg.Q_Fornecedor->ParamByName("codigo_fornecedor")->SetAsFloat(codigo);
//   dlg.Q_Fornecedor->Open();
//   dlg.AlteraRegistro(dlg.Q_Fornecedor);
//
// Q_Fornecedor caches its change and applies nothing itself (its modify statement is
// empty): its after-post step (Q_FornecedorAfterPost) does the writing. Closing asks nothing.

#include "framework/C_DetailGrid.h"

class QLabel;

namespace korva {

class TDataSet;
class TDataSource;
class TDBEdit;
class TQuery;
class TUpdateSQL;

class TF_CotacaoCompraDetalheFornecedor : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheFornecedor(QWidget *parent = nullptr);
    ~TF_CotacaoCompraDetalheFornecedor() override;

    TQuery *Q_Fornecedor = nullptr;
    TUpdateSQL *Upd_Fornecedor = nullptr;
    TDataSource *DS_Fornecedor = nullptr;
    TQuery *Q_AtualizaDados = nullptr;

    TDBEdit *DBEditCodigo = nullptr; // CODIGO_FORNECEDOR, read-only
    TDBEdit *DBEditCGC = nullptr;    // CGC, read-only
    TDBEdit *DBEdit1 = nullptr;      // RAZAO_SOCIAL
    TDBEdit *DBEdit2 = nullptr;      // NOME_FANTASIA
    TDBEdit *DBEdit3 = nullptr;      // FONE
    TDBEdit *DBEdit6 = nullptr;      // FAX
    TDBEdit *DBEdit4 = nullptr;      // E_MAIL
    TDBEdit *DBEdit5 = nullptr;      // NOME_VENDEDOR

    // Writes the posted contact data to the entity and its role records.
    void Q_FornecedorAfterPost(TDataSet *DataSet);

    void FormShow() override;
    void retranslateUi() override;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QLabel *m_lblCodigo = nullptr;
    QLabel *m_lblCgc = nullptr;
    QLabel *m_lblRazao = nullptr;
    QLabel *m_lblFantasia = nullptr;
    QLabel *m_lblFone = nullptr;
    QLabel *m_lblFax = nullptr;
    QLabel *m_lblEmail = nullptr;
    QLabel *m_lblVendedor = nullptr;
};

extern TF_CotacaoCompraDetalheFornecedor *F_CotacaoCompraDetalheFornecedor;

} // namespace korva
