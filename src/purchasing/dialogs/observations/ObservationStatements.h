#pragma once
// Statements of the observation window: a supplier's change log (with the web process's
// database user shown as :usuario_fornecedor), the annotation of one log row and the
// printout's rows.

#include <QString>

namespace korva::purchasing {

// The database user the supplier web page writes with.
inline constexpr const char *kUsuarioProcessoWeb = "KORVA_WEB";

QString SqlHistoricoFornecedor();
QString SqlAnotaHistorico();
QString SqlRelatorioObservacoes();

} // namespace korva::purchasing
