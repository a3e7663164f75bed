#pragma once
// Shared data of the purchase-process routine tests: one company, three suppliers,
// three materials (10 bought also by the box of 10, 11 of a BRC type), two currencies
// (1 the base, 2 worth 5 on the opening date), payment forms of 30/60/90 days and a
// process 2026/1 with its quotation 50 and requests for materials 10 and 12.

#include "TestDatabase.h"

#include <QString>
#include <QStringList>
#include <libpq-fe.h>

namespace purchasing {

inline const char *baseData()
{
    return R"SQL(
insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'EMPRESA UM');
insert into korva_mat.unidade_medida values ('UN', 'Unidade'), ('CX', 'Caixa');
insert into korva_mat.familia (codigo_familia, nome) values (1, 'FAMILIA');
insert into korva_mat.grupo (codigo_familia, codigo_grupo, nome) values (1, 1, 'GRUPO');
insert into korva_mat.brc_tipo_material (id_tipo_material_brc, descricao) values (7, 'ALIMENTO'), (8, 'EMBALAGEM');
insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida, id_tipo_material_brc)
  values (10, 'PARAFUSO', 1, 1, 'UN', null), (11, 'FARINHA', 1, 1, 'UN', 7), (12, 'PORCA', 1, 1, 'UN', null);
insert into korva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao) values (10, 'CX', 10);
insert into korva_ven.entidade (id_entidade, nome) values (1, 'FORN A'), (2, 'FORN B'), (3, 'FORN C');
insert into korva_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social)
  values (100, 1, 'FORN A'), (101, 2, 'FORN B'), (102, 3, 'FORN C');
insert into korva_fin.indice (codigo_indice, descricao, moeda_base) values (1, 'REAL', 1), (2, 'DOLAR', 0);
insert into korva_fin.indice_valor (codigo_indice, data, valor) values (2, '2026-01-01', 5);
insert into korva_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias)
  values (1, '30 DIAS', 30), (2, '60 DIAS', 60), (3, '90 DIAS', 90), (4, 'A VISTA', 0);
insert into korva_mat.condicao_pagamento_compra (id_condicao_pagamento_compra, descricao) values (1, '30/60/90'), (2, 'A VISTA');
insert into korva_mat.condicao_pagamento_compra_item
  (id_condicao_pagamento_compra_i, id_condicao_pagamento_compra, codigo_forma_pagamento, percentual_pagamento)
  values (1, 1, 1, 33.33), (2, 1, 2, 33.33), (3, 1, 3, 33.34), (4, 2, 4, 100);
insert into korva_mat.parametro_materiais (codigo_empresa) values (1);
insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, codigo_empresa)
  values (2026, 1, '2026-12-01', 1);
insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (50, 2026, 1);
insert into korva_mat.solicitacao_compra
  (ano_solicitacao, numero_solicitacao, codigo_empresa, data, codigo_material, codigo_unidade_medida, quantidade,
   aprovado, ano_processo, numero_processo)
  values (2026, 1, 1, '2026-11-30', 10, 'UN', 100, 'S', 2026, 1),
         (2026, 2, 1, '2026-11-30', 12, 'UN', 7, 'S', 2026, 1);
)SQL";
}

// A further request `numero` of the process for a material.
inline QString addRequest(int numero, int material, const QString &unit, int quantity)
{
    return QStringLiteral(
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, codigo_unidade_medida, quantidade, aprovado, ano_processo, numero_processo)"
        " values (2026, %1, 1, '2026-11-30', %2, '%3', %4, 'S', 2026, 1);")
        .arg(numero)
        .arg(material)
        .arg(unit)
        .arg(quantity);
}

// Adds supplier `codigo` (100..102) at position `ordem` as row id 500 + ordem and
// creates its material rows.
inline QString addSupplier(int codigo, int ordem, int prazo = 10, int moeda = 1, int condicao = 1)
{
    return QStringLiteral(
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
        " codigo_fornecedor, ordem, prazo_entrega, codigo_moeda, id_condicao_pagamento_compra)"
        " values (%1, 50, %2, %3, %4, %5, %6);"
        "call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(50, 'F', %1);")
        .arg(500 + ordem)
        .arg(codigo)
        .arg(ordem)
        .arg(prazo)
        .arg(moeda)
        .arg(condicao);
}

// Quotes a material for the supplier row at `ordem`: unit price, total = quantity x price.
inline QString quote(int ordem, int material, const QString &price)
{
    return QStringLiteral("update korva_mat.cotacao_compra_material set valor_unitario = %3,"
                          " valor_total = quantidade_compra * %3"
                          " where id_cotacao_compra_fornecedor = %1 and codigo_material = %2;")
        .arg(500 + ordem)
        .arg(material)
        .arg(price);
}

inline QString closeAll()
{
    return QStringLiteral("update korva_mat.cotacao_compra_fornecedor set encerrada = 1 where id_cotacao_compra = 50;");
}

// Primary message of the error a statement raises ("" when it succeeds).
inline QString errorOf(PGconn *c, const QString &sql)
{
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    QString msg;
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        msg = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
    PQclear(r);
    return msg;
}

inline QString errorOf(const TestDatabase &db, const QString &sql)
{
    PGconn *c = db.connect();
    const QString msg = errorOf(c, sql);
    PQfinish(c);
    return msg;
}

// First column of the first row on a given connection.
inline QString scalarOn(PGconn *c, const QString &sql)
{
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    QString v;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
        v = QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
    return v;
}

} // namespace purchasing
