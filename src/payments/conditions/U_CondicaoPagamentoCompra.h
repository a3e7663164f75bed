#pragma once
// "Condições Pagamento": the register of purchase payment conditions, opened modally from
// a supplier panel of the quotation workspace. The "Grupo" combo shows either the global
// conditions (entry 0, "Globais") or those of one supplier that owns conditions; "&Novo",
// "&Altera" and "&Exclui" go to the editor (TF_CondicaoPagamentoCompraDetalhe), which the
// list creates with itself and releases with itself.
//
// MainTable (cached, written by the editor's save): the conditions of the chosen group with
// the supplier's legal name. A new condition takes its key from
// korva_mat.sq_condicao_pagamento_compra and discount 0; a condition of a supplier whose
// entity is inactive is refused when posted.

#include "framework/C_EntryGrid.h"

class QComboBox;
class QLabel;
class QTableView;

namespace korva {

class TDataSet;
class TDataSetModel;
class TDataSource;
class TQuery;
class TF_CondicaoPagamentoCompraDetalhe;

class TF_CondicaoPagamentoCompra : public TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_CondicaoPagamentoCompra(QWidget *parent = nullptr);
    ~TF_CondicaoPagamentoCompra() override;

    TQuery *Q_Grupo = nullptr;              // 0 "Globais", then the suppliers owning conditions
    QComboBox *DBLookupComboBox1 = nullptr; // "Grupo"; item data: the supplier code (0: global)
    QTableView *DBGrid1 = nullptr;
    TDataSetModel *GridModel = nullptr;
    TF_CondicaoPagamentoCompraDetalhe *Detalhe = nullptr;

    // Code of the chosen group (0: the global conditions).
    qint64 GrupoAtual() const;
    // Chooses the group entry of a supplier code (0: "Globais") and reopens the list.
    void SelecionaGrupo(qint64 codigo);

    void MainTableAfterInsert(TDataSet *DataSet);
    void MainTableBeforePost(TDataSet *DataSet);

    void FormShow() override;
    void retranslateUi() override;

public slots:
    void B_NovoClick();
    void B_AlteraClick();
    void B_ExcluiClick();
    void B_LocalizaGrupoClick();
    void DBLookupComboBox1CloseUp();

private:
    void carregaGrupos(qint64 manter);
    void abreLista(qint64 codigo);
    QLabel *m_lblGrupo = nullptr;
};

extern TF_CondicaoPagamentoCompra *F_CondicaoPagamentoCompra;

// The mark of an inactive supplier: its entity is inactive (korva_ven.entidade.ativa = 0).
// True when the supplier's entity is active (or the code is empty or 0).
bool FornecedorComEntidadeAtiva(qint64 codigoFornecedor);

} // namespace korva
