#pragma once
// The printout of a supplier's observations and change log: title "Observações e Histórico
// do Processo <process>", the supplier, then the sections "Histórico Alterações Materiais"
// (rows of quebra 1), "Observações Proposta" (2) and "Observações Fornecedor" (3), each
// heading shown only over its own rows.

#include <QString>
#include <memory>

namespace korva {
class TDataSet;
class TF_Relatorio_Default;
} // namespace korva

namespace korva::purchasing {

// Builds the document over the open rows of `q` (QUEBRA, NOME_MATERIAL, DATA_ALTERACAO,
// USUARIO, NOME_CAMPO, VALOR_ANTERIOR, VALOR_ATUAL, OBSERVACAO).
std::unique_ptr<TF_Relatorio_Default> CriaRelatorioObservacoes(
    TDataSet *q, const QString &processo, const QString &fornecedor);

} // namespace korva::purchasing
