#pragma once
// The rules of a quotation's amounts, exact and without any window: the item total of a
// supplier position, its total converted to the process currency, the ideal value of a
// material (the lowest quoted converted total), each supplier's distance from it in percent,
// and a supplier's header total from its items, freight, discount and surcharge.
//
// The matrix row's values of a position are read through FieldValues (LeItem), so that the
// same rules serve the workspace's save path and whoever computes a quotation elsewhere.

#include "data/DecimalExato.h"

#include <QString>
#include <QVector>
#include <optional>

namespace korva {

class TDataSet;

namespace purchasing {

// The typed values of one supplier position on one matrix row, at their display scale.
struct ValoresItem
{
    DecimalExato quantidade;        // quantidade_compra
    DecimalExato unitario;          // valor_unitario (5 decimals)
    DecimalExato ipi;               // valor_imposto
    DecimalExato icms;              // percentual_icms
    DecimalExato icmsSt;            // valor_icms_st
    DecimalExato desconto;          // valor_desconto
    DecimalExato acrescimo;         // valor_acrescimo
    bool impostoPercentual = false; // tipo_imposto "%": IPI and ICMS are rates of the gross value
};

// The header values of a supplier that its total depends on.
struct CondicoesFornecedor
{
    DecimalExato frete;
    DecimalExato desconto;
    DecimalExato acrescimo;
    bool descontoPercentual = false;  // "%": a rate of the items' sum, else an amount
    bool acrescimoPercentual = false; // likewise
};

// Decimals a column family of the matrix is stored and shown with (-1: as typed).
int CasasDaFamilia(const QString &familia);
// A value at its family's scale, rounded half away from zero.
DecimalExato NaEscala(const QString &familia, const DecimalExato &valor);

// Item total: quantity * unit price, plus taxes (rates of the gross value when the tax type
// is "%", else amounts), plus ICMS ST, minus discount, plus surcharge; to the cent.
DecimalExato TotalItem(const ValoresItem &item);
// An item total in the process currency: factor * total, to the cent.
DecimalExato TotalConvertido(const DecimalExato &fator, const DecimalExato &total);
// The ideal value of a material: the lowest of the positive converted totals; nothing when
// no supplier quotes it (the row keeps the ideal value it had).
std::optional<DecimalExato> ValorIdeal(const QVector<DecimalExato> &convertidos);
// Distance in percent of a converted total from the ideal value, to the cent: nothing for a
// total of 0 (or no ideal value), positive above the ideal value, negative below it.
std::optional<DecimalExato> PercentualMenorValor(const DecimalExato &total, const DecimalExato &ideal);
// A supplier's header total: freight + items + surcharge - discount, to the cent.
DecimalExato TotalFornecedor(const CondicoesFornecedor &condicoes, const DecimalExato &somaItens);
// Sum of the ideal values of the rows, to the cent.
DecimalExato SomaValoresIdeais(const QVector<DecimalExato> &ideais);

// The values of position n on the current row of the matrix, each at its family's scale.
ValoresItem LeItem(const TDataSet *material, int n);
// The header values of a supplier dataset's current row.
CondicoesFornecedor LeCondicoes(const TDataSet *fornecedor);

} // namespace purchasing

} // namespace korva
