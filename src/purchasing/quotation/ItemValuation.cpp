/*
 * Computes item totals, ideal values, percentages and supplier totals in exact decimals. LeItem
 * and LeCondicoes turn dataset rows into plain structures, rounding amounts as they are read, and
 * the calculations then work on those structures or on values passed in. Sums and products are
 * rounded once, at the end, so intermediate steps lose nothing.
 */
#include "purchasing/quotation/ItemValuation.h"

#include "purchasing/quotation/FieldValues.h"
#include "purchasing/quotation/MaterialQuery.h"
#include "data/TDataSet.h"
#include "data/TField.h"

namespace korva {

namespace purchasing {

namespace {

// Built from text so that the hundredth is exact, and multiplied so that percentages need no
// division.
DecimalExato centesimo()
{
    return DecimalExato::DeTexto(QStringLiteral("0.01"));
}

// A rate of a base ("%") or an amount.
DecimalExato taxaOuValor(const DecimalExato &valor, bool percentual, const DecimalExato &base)
{
    if (valor.Zero())
        return DecimalExato();
    // With a base of 200, a value of 5 gives 10 as a percentage and 5 as an amount.
    return percentual ? valor * base * centesimo() : valor;
}

} // namespace

// Expects the column family without its supplier number; -1 means that no fixed scale applies.
int CasasDaFamilia(const QString &familia)
{
    if (familia == QLatin1String("valor_unitario"))
        return CasasValorUnitario;
    for (const char *c : {"valor_imposto", "percentual_icms", "valor_total", "valor_acrescimo", "valor_desconto",
             "valor_icms_st", "valor_total_convertido"})
        if (familia == QLatin1String(c))
            return CasasValor;
    return -1;
}

DecimalExato NaEscala(const QString &familia, const DecimalExato &valor)
{
    const int casas = CasasDaFamilia(familia);
    // quantidade_compra has no scale in CasasDaFamilia, so LeItem keeps it unrounded.
    return casas < 0 ? valor : valor.Arredondado(casas);
}

DecimalExato TotalItem(const ValoresItem &item)
{
    const DecimalExato bruto = item.quantidade * item.unitario;
    // For 10 units at 20 with icms 18 and ipi 5, taxes are 46 as percentages or 23 as amounts.
    // With icmsSt 4, discount 10 and surcharge 5, the total is 245 or 222.
    const DecimalExato impostos =
        item.impostoPercentual ? bruto * (item.icms + item.ipi) * centesimo() : item.ipi + item.icms;
    return (bruto + impostos + item.icmsSt - item.desconto + item.acrescimo).Arredondado(CasasValor);
}

DecimalExato TotalConvertido(const DecimalExato &fator, const DecimalExato &total)
{
    return (fator * total).Arredondado(CasasValor);
}

std::optional<DecimalExato> ValorIdeal(const QVector<DecimalExato> &convertidos)
{
    std::optional<DecimalExato> menor;
    // Zero and negative totals are skipped so that an unpriced item cannot become the lowest: 0,
    // 15 and 12 give 12. Without a positive total the result is empty.
    for (const DecimalExato &c : convertidos)
        if (c.Sinal() > 0 && (!menor || c < *menor))
            menor = c;
    return menor;
}

// Empty means no comparison is possible, which also prevents division by zero; 0 means equal to
// the ideal. Against an ideal of 100, 110 gives 10 and 90 gives -10.
std::optional<DecimalExato> PercentualMenorValor(const DecimalExato &total, const DecimalExato &ideal)
{
    if (total.Zero() || ideal.Zero())
        return std::nullopt;
    if (total == ideal)
        return DecimalExato();
    // (c - m) * 100 / m above the ideal value; (100 - c * 100 / m) * (-1), the same number,
    // below it.
    return DecimalExato::Divide((total - ideal) * DecimalExato(100), ideal, CasasValor);
}

// Both rates apply to the item sum alone, not to freight or to each other: items 1000, freight 50,
// surcharge 5% and discount 10% give 50 + 1000 + 50 - 100 = 1000.
DecimalExato TotalFornecedor(const CondicoesFornecedor &condicoes, const DecimalExato &somaItens)
{
    const DecimalExato d = taxaOuValor(condicoes.desconto, condicoes.descontoPercentual, somaItens);
    const DecimalExato a = taxaOuValor(condicoes.acrescimo, condicoes.acrescimoPercentual, somaItens);
    return (condicoes.frete + somaItens + a - d).Arredondado(CasasValor);
}

DecimalExato SomaValoresIdeais(const QVector<DecimalExato> &ideais)
{
    DecimalExato soma;
    for (const DecimalExato &v : ideais)
        soma = soma + v;
    return soma.Arredondado(CasasValor);
}

ValoresItem LeItem(const TDataSet *material, int n)
{
    auto valor = [material, n](const char *familia) {
        const QString f = QString::fromLatin1(familia);
        return NaEscala(f, Valor(material->FieldByName(MaterialQuery::Coluna(f, n))));
    };
    ValoresItem item;
    item.quantidade = valor("quantidade_compra");
    item.unitario = valor("valor_unitario");
    item.ipi = valor("valor_imposto");
    item.icms = valor("percentual_icms");
    item.icmsSt = valor("valor_icms_st");
    item.desconto = valor("valor_desconto");
    item.acrescimo = valor("valor_acrescimo");
    // One flag governs both ipi and icms; any text other than "%" makes them amounts.
    item.impostoPercentual = material->FieldByName(MaterialQuery::Coluna(QStringLiteral("tipo_imposto"), n))->AsString()
        == QLatin1String("%");
    return item;
}

CondicoesFornecedor LeCondicoes(const TDataSet *fornecedor)
{
    auto valor = [fornecedor](const char *nome) {
        return Valor(fornecedor->FieldByName(QString::fromLatin1(nome))).Arredondado(CasasValor);
    };
    // Discount and surcharge each have their own type column, so one may be a percentage and the
    // other an amount.
    auto percentual = [fornecedor](const char *nome) {
        return fornecedor->FieldByName(QString::fromLatin1(nome))->AsString() == QLatin1String("%");
    };
    CondicoesFornecedor c;
    c.frete = valor("valor_frete");
    c.desconto = valor("desconto");
    c.acrescimo = valor("acrescimo");
    c.descontoPercentual = percentual("descricao_tipo_desconto");
    c.acrescimoPercentual = percentual("descricao_tipo_acrescimo");
    return c;
}

} // namespace purchasing

} // namespace korva
