#pragma once
// The statements of the sending of a process's purchase orders.

#include <QString>

namespace korva {

namespace purchasing {

// Q_Fornecedor: one row per approved order of the process (:ano_processo,
// :numero_processo) with its supplier, the sending format chosen for that supplier in the
// quotation ("Impresso", "E-Mail", "Web"; else from the supplier's register: 'F' printed,
// anything else e-mail) and whether it is still to be sent (enviar_ordem 1).
QString SqlFornecedoresOrdemCompra();
// qryRemetente: the senders offered for a notification process (:id_processo) and user
// (:usuario): the process's default sender first, then the user's employee addresses.
QString SqlRemetentes();
// The attachment size limit of e-mails (megabytes; null when not set).
QString SqlTamanhoMaximoAnexo();
// qryDadosEmail: what the e-mail of one order (:ano_ordem_compra, :numero_ordem_compra)
// needs: its key, the order auto text of the company's purchasing parameters linked to
// notification process 2, the process's default sender, the supplier and the size limit.
// No row when something of it is missing.
QString SqlDadosEmail();
// Why SqlDadosEmail found no row: the auto text of the parameters
// (id_auto_texto_ordem_compra) and the notification process it belongs to.
QString SqlDiagnosticoDadosEmail();
// qryEntidade: the purchasing ('CP') e-mail addresses of an entity (:id_entidade).
QString SqlEmailsCompraEntidade();
// qryAnexos: the attachments to be sent to suppliers of the requests of a process
// (:ano_processo, :numero_processo), with their content.
QString SqlAnexosSolicitacoes();
// Marks an order (:ano, :numero) sent today.
QString SqlMarcaOrdemEnviada();

} // namespace purchasing

} // namespace korva
