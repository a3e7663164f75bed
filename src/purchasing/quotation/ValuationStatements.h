#pragma once
// The statements of the valuation of the quotation matrix, run for the workspace's save path
// and usable without any window: currency factors, unit conversions and the offered
// quantities against the requests, contracts in force, the writing of a row's items and the
// suppliers' items sums. Amounts go in and come out as DecimalExato; keys and codes as qint64.
//
// Two ways of talking to the server give the same rows: one statement per supplier and step
// (PorFornecedor), or one request per step for all suppliers (EmConjunto, the default).

#include "data/DecimalExato.h"
#include "purchasing/quotation/ProcessoCompra.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QVector>
#include <optional>

namespace korva {

class TDataSet;
class TField;
class TQuery;

namespace purchasing {

enum class ModoGravacao { PorFornecedor, EmConjunto };

// The values of one supplier's item as they are written (at their display scale).
struct ItemGravado
{
    qint64 idFornecedor = 0; // id_cotacao_compra_fornecedor
    std::optional<DecimalExato> quantidade, quantidadeCompra, unitario, ipi, icms, total, prazoEntrega, acrescimo,
        desconto, icmsSt;
    QVariant tipoImposto; // "%" or "$"
    QVariant marca;
};

// The quantity a supplier offers at a position, in the unit it offers it in.
struct QuantidadeOfertada
{
    int posicao = 0;
    QVariant unidade;
    std::optional<DecimalExato> quantidade;
};

// What is written for supplier n's item on the matrix's current row (each value at its
// family's scale, nulls kept).
ItemGravado LeItemGravado(const TDataSet *material, int n, qint64 idFornecedor);

// The supplier positions (1..n, increasing) whose items a post of the matrix's current row
// writes: those whose own cells (what the buyer types, the quoted quantity and the item
// total the row computes) differ from their old values -- the values read with the matrix,
// or those the server held after the row was last saved. A change of the row's own values
// (its quotation unit, the requested quantity) concerns every supplier: then all of 1..n.
// Writing only what changed keeps what another buyer saved for the other suppliers of the
// same row since this screen read it.
QList<int> PosicoesAGravar(const TDataSet *material, int n);
// The field's value differs from the one before this edit: amounts compared exactly,
// nulls equal only to nulls, texts as texts (false for a missing field).
bool Alterado(const TField *f);

class ComandosValorizacao : public QObject
{
    Q_OBJECT
public:
    explicit ComandosValorizacao(QObject *parent = nullptr);

    ModoGravacao Modo = ModoGravacao::EmConjunto;

    // Currency factor of each supplier (by position; a supplier without a row has no
    // currency): 1 for all when converter is "N".
    QVector<DecimalExato> FatoresConversao(
        const QString &converter, const QVector<std::optional<qint64>> &moedas, const QDateTime &dataBase);
    // The ideal value of a material from the suppliers' converted totals (ValorIdeal); the
    // per-supplier way has the server take the least of the positive ones.
    std::optional<DecimalExato> ValorIdeal(const QVector<DecimalExato> &convertidos);

    // The unit is one the material converts from.
    bool UnidadeConvertivel(qint64 material, const QString &unidade);
    // The offered quantity in the material's unit matches the requested one (both to 2
    // decimals, compared by the server).
    bool QuantidadeConfere(qint64 material, const ProcessoCompra &processo, const QuantidadeOfertada &oferta);
    // The same for several positions in one request: position -> matches.
    QHash<int, bool> QuantidadesConferem(
        qint64 material, const ProcessoCompra &processo, const QList<QuantidadeOfertada> &ofertas);
    // Drops the quantity justification of a supplier's item.
    void LimpaJustificativa(qint64 idFornecedor, qint64 material);
    // The supplier holds a contract in force for the material at the company.
    bool ContratoVigente(qint64 fornecedor, qint64 material, qint64 empresa);
    // Of the given suppliers, those holding a contract in force for the material.
    QSet<qint64> FornecedoresComContrato(const QList<qint64> &fornecedores, qint64 material, qint64 empresa);

    // Writes one supplier's item of the material (the per-supplier way). Refused
    // (EDatabaseError, ItemInexistente) when the supplier has no item of the material.
    void GravaItem(qint64 material, const QVariant &unidade, const ItemGravado &item);
    // Writes every supplier's item of the material in one request; answers the items sum of
    // each supplier written (id_cotacao_compra_fornecedor -> sum). The server refuses the
    // whole row when a supplier has no item of the material.
    QHash<qint64, DecimalExato> GravaItens(qint64 material, const QVariant &unidade, const QList<ItemGravado> &itens);
    // Sum of a supplier's item totals.
    DecimalExato SomaItensFornecedor(qint64 idFornecedor);

    // The refusal of an item that no longer exists (removed by another user since the
    // matrix was read), as the server words it.
    static QString ItemInexistente(qint64 material);

private:
    TQuery *Q_ValorIndice;
    TQuery *Q_ValorIndiceTodos;
    TQuery *Q_ConversaoUnidade;
    TQuery *Q_QuantidadeConvertida;
    TQuery *Q_QuantidadesConvertidas;
    TQuery *Q_LimpaJustificativa;
    TQuery *Q_ContratoVigente;
    TQuery *Q_ContratosVigentes;
    TQuery *Q_AtualizaItem;
    TQuery *Q_TotalItens;
    TQuery *Q_GravaItens;
};

} // namespace purchasing

} // namespace korva
