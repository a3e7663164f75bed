#pragma once
// Statements of the purchase process list.
//
// The list's statement derives each process's status (1..9) on the server from the state
// of its purchase orders, as the server keeps it per process (the facts of
// korva_mat.processo_compra_situacao), and keeps only the statuses put in the IN-list of
// key 99. Parameters: codigo_empresa (float), data_inicial, data_final (dates).

#include <QList>
#include <QString>

namespace korva {

namespace ProcessList {

// Key of the IN-list that carries the statuses the list shows.
constexpr int ChaveSituacao = 99;

// Status texts by code (1..9); an empty string for any other code.
QString TextoSituacao(int codigo);
// The same text in the language the module shows.
QString TextoSituacaoTraduzido(int codigo);

// The list's statement (no program tag).
QString SqlMaintable();

// The status codes of the seven check boxes, in screen order: "Pendente", "Liberado
// Aprovação", "Aprovado", "Reprovado", "Aguardando Recebimento", "Recebidas", "Baixadas".
QList<int> CodigosDaCaixa(int caixa);

// Whether the orders of a process with this status can be sent: not while they are
// pending, awaiting approval or rejected (nor for an unknown status).
bool PermiteEnviarOrdens(int codigo);

// Colour key of the "Cotações" cell for closed and total suppliers.
QString CorCotacoes(int encerradas, int total);

} // namespace ProcessList

} // namespace korva
