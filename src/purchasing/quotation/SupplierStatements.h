#pragma once
// The statements about the suppliers of a quotation: their datasets, the payment conditions
// they may take, adding and removing them, their BRC homologations. Texts have their one
// home here; the few calls that stand on their own run here too (keys and codes as qint64).

#include "data/DecimalExato.h"

#include <QString>
#include <optional>

namespace korva {

namespace purchasing {

struct ProcessoCompra;

// A supplier of the quotation by position (:ordem) in a process, with its names, currency,
// payment condition, delivery place and whether it has credits to identify.
QString SqlFornecedor();
// Writes a supplier row of the quotation (the dataset's modify statement).
QString SqlAtualizaFornecedor();
// Inserts a supplier row (the dataset's insert statement).
QString SqlInsereLinhaFornecedor();
// Deletes a supplier row (the dataset's delete statement).
QString SqlExcluiLinhaFornecedor();
// Number of suppliers of a process.
QString SqlTotalFornecedores();
// Payment conditions a supplier may take: its own and the general ones.
QString SqlPrazoPagamento();
// Adds a supplier and its material rows to a quotation.
QString SqlInsereFornecedor();
// Creates the quotation rows of a new supplier (tipo F) or material.
QString SqlGeraCotacao();
// BRC homologations of a supplier, the latest first.
QString SqlHomologacaoFornecedor();
// A homologation and its entry for a BRC material type.
QString SqlHomologacaoTipoMaterial();
// The latest BRC homologation of every supplier of a process.
QString SqlHomologacoesDoProcesso();
// Supplier codes of a process by position.
QString SqlCodigosPorPosicao();
// The position a new supplier of a quotation takes.
QString SqlProximaOrdem();
// Row and position of a supplier in a quotation.
QString SqlFornecedorNaCotacao();
// Numbers the positions of a quotation's suppliers again from 1.
QString SqlReorganizaOrdem();
// Description and symbol of a currency (:codigo_moeda).
QString SqlMoeda();
// A payment condition the supplier may take: its own or a general one.
QString SqlCondicaoPagamento();
// "S" when the quotation's suppliers would quote in more than one currency with this supplier
// in :moeda_atual, else "N".
QString SqlConverteComMoeda();
// Stores a supplier's attached document and its name.
QString SqlGravaAnexo();
// Drops a supplier's attached document.
QString SqlRemoveAnexo();
// A supplier's attached document and its name.
QString SqlLeAnexo();

// Where a supplier added to a quotation stands.
struct FornecedorInserido
{
    int ordem = 0;     // its position (0: it could not be added)
    qint64 chave = 0;  // id_cotacao_compra_fornecedor of its row
    bool novo = false; // a new row (else the supplier was there already and keeps its row)
};
// Adds a supplier to a quotation with the material rows it quotes; a supplier already in
// the quotation keeps its row and position. The quotation rows of a new supplier are made.
FornecedorInserido InsereFornecedorNaCotacao(qint64 idCotacao, qint64 fornecedor, qint64 material, qint64 empresa);
// The supplier's BRC homologation in force: its id, 0 when none, -1 for a code <= 0.
int HomologacaoBRCVigente(qint64 fornecedor);
// Numbers the positions of a quotation's suppliers again from 1.
void ReorganizaOrdemFornecedores(qint64 idCotacao);
// Number of suppliers of a process.
int ContaFornecedores(const ProcessoCompra &processo);
// Recomputes and stores a supplier's header total on the server (freight + items +
// surcharge - discount) from the items as stored, with the supplier row locked, so that
// several users writing items of one supplier at once leave the total of all of them.
// Answers the total; none when the supplier no longer takes part.
std::optional<DecimalExato> AtualizaTotalFornecedor(qint64 idCotacaoCompraFornecedor);
// Takes the supplier's quotation shared until the end of the transaction (the lock order:
// the quotation before its supplier rows and items); nothing for a row not stored yet.
void BloqueiaCotacaoDoFornecedor(qint64 idCotacaoCompraFornecedor);

} // namespace purchasing

} // namespace korva
