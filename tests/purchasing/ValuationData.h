/*
 * Builds SQL text for the valuation tests and leaves running it to the caller; no function here
 * touches the database. The pieces meet through ids computed from k and posicao: item and
 * condicoes find their supplier row by the id that fornecedor wrote. The texts belong in the order
 * processo, fornecedor, item, condicoes; the last is an update and changes nothing when the
 * supplier row is not there yet.
 */
#pragma once
// Quotation data of the valuation tests: a process with its requests, supplier rows and
// their items, numbered from PurchasingFixture::Base.

#include "PurchasingFixture.h"

#include <QList>
#include <QPair>
#include <QString>

namespace valuationdata {

constexpr int Base = PurchasingFixture::Base;

// Process 2000/(Base + k), opened today, its quotation (id Base + k) and one request per
// material.
inline QString processo(int k, const QList<QPair<int, double>> &pedidos)
{
    QString sql = QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, %1, date_trunc('day', korva.sysdate()), 'VALORIZACAO', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (%1, 2000, "
        "%1);")
                      .arg(Base + k);
    // Request numbers are 900000 + k * 100 + i with i counted from 1, so k = 2 gives 900201,
    // 900202 and so on; beyond 99 requests they would run into those of k + 1.
    int i = 0;
    for (const auto &p : pedidos)
        sql += QStringLiteral(
            "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
            " codigo_material, quantidade, aprovado, ano_processo, numero_processo)"
            " values (2000, %1, 1, date_trunc('day', korva.sysdate()), %2, %3, 'S', 2000, %4);")
                   .arg(900000 + k * 100 + ++i)
                   .arg(p.first)
                   .arg(p.second)
                   .arg(Base + k);
    return sql;
}

inline int idFornecedor(int k, int posicao)
{
    // k = 2 and posicao 3 give 90203; posicao has to stay below 100 or the id meets one of the
    // next k.
    return Base + k * 100 + posicao;
}

inline QString fornecedor(int k, int posicao, int codigo, int moeda = 1)
{
    return QStringLiteral(
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
        " codigo_fornecedor, ordem, codigo_moeda, encerrada) values (%1, %2, %3, %4, %5, 0);")
        .arg(idFornecedor(k, posicao))
        .arg(Base + k)
        .arg(codigo)
        .arg(posicao)
        .arg(moeda);
}

inline QString item(int k, int posicao, int material, double unitario, double total, const QString &unidade = "KG",
    double quantidade = 10)
{
    // One quantity fills both quantidade and quantidade_compra, and the total is taken as given,
    // not worked out from the unit price.
    return QStringLiteral(
        "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
        " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total)"
        " values (%1, %2, '%3', %4, %4, %5, %6);")
        .arg(idFornecedor(k, posicao))
        .arg(material)
        .arg(unidade)
        .arg(quantidade)
        .arg(unitario)
        .arg(total);
}

// The conditions of the supplier at a position (its header total cleared).
inline QString condicoes(int k, int posicao, double desconto, const QString &tipoDesconto, double acrescimo,
    const QString &tipoAcrescimo, double frete)
{
    // Unlike the inserts, this text ends without a semicolon, so anything joined after it has to
    // bring one.
    return QStringLiteral("update korva_mat.cotacao_compra_fornecedor set desconto = %1, tipo_desconto = '%2',"
                          " acrescimo = %3, tipo_acrescimo = '%4', valor_frete = %5, valor_total = 0"
                          " where id_cotacao_compra_fornecedor = %6")
        .arg(desconto)
        .arg(tipoDesconto)
        .arg(acrescimo)
        .arg(tipoAcrescimo)
        .arg(frete)
        .arg(idFornecedor(k, posicao));
}

} // namespace valuationdata
