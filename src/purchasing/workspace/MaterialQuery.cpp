/*
 * Builds the text of the SQL query behind a matrix with one row per material and a block of
 * columns per supplier position; it runs nothing. Montar stacks three levels: V gathers the quoted
 * items by material, the middle level joins them to the purchase requests, and the outer level
 * adds the requests up and compares each supplier with the lowest total. Coluna makes the column
 * names, which tie the levels to each other and to whoever reads the result. The caller binds
 * :ano_processo and :numero_processo, and also :converter and :data_base when there is at least
 * one position.
 */
#include "purchasing/workspace/MaterialQuery.h"

namespace korva {

namespace MaterialQuery {

namespace {

// Families read as MAX(family_n) at both levels, before percentual_menor_valor_n...
const QStringList kAntes = {
    QStringLiteral("unidade_compra"),
    QStringLiteral("quantidade"),
    QStringLiteral("quantidade_compra"),
    QStringLiteral("valor_unitario"),
    QStringLiteral("tipo_imposto"),
    QStringLiteral("valor_imposto"),
    QStringLiteral("percentual_icms"),
    QStringLiteral("valor_acrescimo"),
    QStringLiteral("valor_desconto"),
    QStringLiteral("valor_icms_st"),
    QStringLiteral("valor_total"),
    QStringLiteral("valor_total_convertido"),
};
// ... and after it.
const QStringList kDepois = {
    QStringLiteral("encerrada"),
    QStringLiteral("prazo_entrega"),
    QStringLiteral("marca"),
    QStringLiteral("vencedor"),
};

// Value and default of each family in the innermost level: per material, the value of
// the item quoted by the supplier at position n.
QString valorInterno(const QString &familia, int n)
{
    // V groups the items of all suppliers by material, so each column picks its own supplier with
    // a CASE and MAX folds the rows into one. With totals of 10 at position 1 and 12 at position
    // 2, valor_total_1 is the maximum of 10 and 0, and valor_total_2 that of 0 and 12. The text
    // families and encerrada fall back to NULL, which MAX skips, so a position without an item
    // stays null there instead of reading as a value.
    const QString when = QStringLiteral("CASE WHEN CF.ordem = %1 THEN ").arg(n);
    auto expr = [&](const QString &value, const QString &fallback) {
        return QStringLiteral("        ,MAX(%1%2 ELSE %3 END) %4").arg(when, value, fallback, Coluna(familia, n));
    };
    if (familia == QLatin1String("unidade_compra"))
        return expr(QStringLiteral("CM.codigo_unidade_medida"), QStringLiteral("NULL"));
    if (familia == QLatin1String("tipo_imposto"))
        return expr(QStringLiteral("(CASE WHEN CM.tipo_imposto = 'P' THEN '%' ELSE '$' END)"), QStringLiteral("NULL"));
    // With :converter equal to 'N' the total stays in the supplier's currency; otherwise it is
    // multiplied by the index of that currency for :data_base and rounded to two decimals. The
    // lowest value and the percentages are computed from this column, not from valor_total.
    if (familia == QLatin1String("valor_total_convertido"))
        return expr(
            QStringLiteral("(CASE WHEN :converter = 'N' THEN CM.valor_total"
                           " ELSE ROUND(CM.valor_total * korva_fin.valor_indice(CF.codigo_moeda, :data_base), 2) END)"),
            QStringLiteral("0"));
    if (familia == QLatin1String("encerrada"))
        return expr(QStringLiteral("CF.encerrada"), QStringLiteral("NULL"));
    if (familia == QLatin1String("marca"))
        return expr(QStringLiteral("CM.marca"), QStringLiteral("NULL"));
    // quantidade, quantidade_compra, valor_*, percentual_icms, prazo_entrega, vencedor
    return expr(QStringLiteral("CM.") + familia, QStringLiteral("0"));
}

// The alias repeats the column name so that the next level can read it under the same name. V has
// one row per material, so the values in a group are equal and MAX merely satisfies GROUP BY. The
// single arg call fills both %1 markers.
QString maxLinha(const QString &familia, int n)
{
    const QString c = Coluna(familia, n);
    return QStringLiteral("      ,MAX(%1) %1").arg(c);
}

} // namespace

// Positions count from 1 and match CF.ordem: "valor_total" at position 2 is valor_total_2.
QString Coluna(const QString &familia, int posicao)
{
    return familia + QLatin1Char('_') + QString::number(posicao);
}

// Lists the families in the order in which the outer level of Montar writes them for each
// position; a change to one has to be made in the other. The percentage stands apart from the two
// lists because it exists only in the outer level.
QStringList Familias()
{
    QStringList all = kAntes;
    all << QStringLiteral("percentual_menor_valor");
    all << kDepois;
    return all;
}

// A subset of Familias in an order of its own. It leaves out quantidade, both totals, the
// percentage, encerrada and vencedor.
QStringList FamiliasEditaveis()
{
    return {QStringLiteral("quantidade_compra"), QStringLiteral("unidade_compra"), QStringLiteral("valor_unitario"),
        QStringLiteral("valor_imposto"), QStringLiteral("percentual_icms"), QStringLiteral("tipo_imposto"),
        QStringLiteral("marca"), QStringLiteral("prazo_entrega"), QStringLiteral("valor_acrescimo"),
        QStringLiteral("valor_desconto"), QStringLiteral("valor_icms_st")};
}

// Returns the query as lines, for n supplier positions; n must be 0 or more, and a supplier whose
// ordem is above n gets no columns. The outer sums with OVER() run over the already grouped rows
// without a partition, so total_menor_valor and itens_brc_rastreado carry the same overall figure
// on every row.
QStringList Montar(int n)
{
    QStringList s;
    // Innermost level, computed once: the quoted items of the process, one row per
    // material with the columns of every position.
    if (n > 0) {
        // MATERIALIZED keeps PostgreSQL from merging V into the main query. The first select item
        // has no comma before it, because every line from valorInterno starts with one.
        s << QStringLiteral("WITH V AS MATERIALIZED ( ")
          << QStringLiteral("        select CM.codigo_material codigo_material ");
        for (int i = 1; i <= n; ++i)
            for (const QString &f : kAntes + kDepois)
                s << valorInterno(f, i);
        s << QStringLiteral("          FROM korva_mat.cotacao_compra_material CM")
          << QStringLiteral("          JOIN korva_mat.cotacao_compra_fornecedor CF")
          << QStringLiteral("            ON CF.id_cotacao_compra_fornecedor = CM.id_cotacao_compra_fornecedor")
          << QStringLiteral("          JOIN korva_mat.cotacao_compra C2 ON C2.id_cotacao_compra = CF.id_cotacao_compra")
          << QStringLiteral("         WHERE C2.ano_processo = :ano_processo")
          << QStringLiteral("           AND C2.numero_processo = :numero_processo")
          << QStringLiteral("         GROUP BY CM.codigo_material") << QStringLiteral("       )");
    }
    // Outer level: one row per material.
    s << QStringLiteral("SELECT X.codigo_material") << QStringLiteral("      ,X.nome_material")
      << QStringLiteral("      ,SUM(X.quantidade_solicitacao) quantidade_solicitacao")
      << QStringLiteral("      ,SUM(X.qtde_convertida_solicitacao) qtde_convertida_solicitacao")
      << QStringLiteral("      ,MAX(X.marca_solicitacao) marca_solicitacao")
      << QStringLiteral("      ,X.codigo_unidade_medida") << QStringLiteral("      ,X.id_tipo_material_brc")
      << QStringLiteral("      ,X.desc_tipo_material_brc")
      << QStringLiteral("      ,MAX(uc.razao_social) fornecedor_ultima_compra")
      << QStringLiteral("      ,MAX(uc.valor_ultima_compra) valor_ultima_compra")
      << QStringLiteral("      ,MAX(uc.data_entrada) data_ultima_compra")
      << QStringLiteral("      ,MAX(X.vencedor) vencedor") << QStringLiteral("      ,MAX(X.menor_valor) menor_valor")
      << QStringLiteral("      ,SUM(MAX(X.menor_valor)) OVER() total_menor_valor")
      << QStringLiteral(
             "      ,SUM(CASE WHEN X.id_tipo_material_brc IS NULL THEN 0 ELSE 1 END) OVER() itens_brc_rastreado");
    // Each position writes its whole block before the next one starts: the families of kAntes, the
    // percentage, then those of kDepois.
    for (int i = 1; i <= n; ++i) {
        for (const QString &f : kAntes)
            s << maxLinha(f, i);
        const QString t = QStringLiteral("MAX(%1)").arg(Coluna(QStringLiteral("valor_total_convertido"), i));
        const QString m = QStringLiteral("MAX(X.menor_valor)");
        // Percentage by which this supplier's total is above the lowest: with a lowest of 100, a
        // total of 125 gives 25 and a total of 100 gives 0. A total of 0 means no price and gives
        // NULL, so it does not look like the best offer. A material without a row in V has a null
        // total, for which no comparison holds, and gets the 0 of the ELSE. NULLIF avoids a
        // division by zero.
        s << QStringLiteral("      ,CASE WHEN %1 = 0 THEN NULL").arg(t)
          << QStringLiteral("            WHEN %1 = %2 THEN 0").arg(t, m)
          << QStringLiteral("            WHEN %1 > %2 THEN ((%1 - %2) * 100) / NULLIF(%2, 0)").arg(t, m)
          << QStringLiteral("            WHEN %1 < %2 THEN (100 - (%1 * 100) / NULLIF(%2, 0)) * (-1)").arg(t, m)
          << QStringLiteral("            ELSE 0 END %1").arg(Coluna(QStringLiteral("percentual_menor_valor"), i));
        for (const QString &f : kDepois)
            s << maxLinha(f, i);
    }

    // Middle level: one row per request of the process.
    s << QStringLiteral("from ( ") << QStringLiteral("select s.codigo_material ")
      << QStringLiteral("      ,substr(M.nome, 1, 250) nome_material")
      << QStringLiteral("      ,s.quantidade quantidade_solicitacao")
      << QStringLiteral("      ,korva_mat_pkg_cotacao_compra_material.retorna_unidade_cotacao(C.id_cotacao_compra, "
                        "S.codigo_material, MAX(S.codigo_unidade_medida)) codigo_unidade_medida")
      << QStringLiteral("      ,m.id_tipo_material_brc") << QStringLiteral("      ,B.descricao  desc_tipo_material_brc")
      << QStringLiteral("      ,CASE WHEN korva_mat.f_fator_conversao_compra(S.codigo_material,")
      << QStringLiteral(
             "                   korva_mat_pkg_cotacao_compra_material.retorna_unidade_cotacao(C.id_cotacao_compra, "
             "S.codigo_material,")
      << QStringLiteral(
             "                     korva_mat_pkg_cotacao_compra_material.retorna_unidade_cotacao(C.id_cotacao_compra, "
             "S.codigo_material, MAX(S.codigo_unidade_medida)))) = 1")
      << QStringLiteral("            THEN S.quantidade")
      << QStringLiteral("            ELSE (S.quantidade / "
                        "KORVA_MAT.F_Fator_Conversao_Compra(S.codigo_material,MAX(S.codigo_unidade_medida))) END "
                        "qtde_convertida_solicitacao")
      << QStringLiteral("      ,S.ano_solicitacao") << QStringLiteral("      ,S.numero_solicitacao")
      << QStringLiteral("      ,S.marca marca_solicitacao");
    // Carries every column of V up to the request rows. A requested material that nobody quoted
    // has nulls here, because V is joined with LEFT JOIN.
    for (int i = 1; i <= n; ++i)
        for (const QString &f : kAntes + kDepois)
            s << maxLinha(f, i);
    // Without positions there is no V to read from, yet the outer level still selects X.vencedor
    // and X.menor_valor, so constants take their place.
    if (n == 0) {
        s << QStringLiteral("      ,0 vencedor ");
        s << QStringLiteral("      ,0 menor_valor ");
    } else {
        // Turns the flags of the positions into one position number: flags 0, 1, 0 give 2, and no
        // flag gives 0. The CASE stops at its first match, so if several positions were flagged
        // the lowest would be returned.
        s << QStringLiteral("      ,MAX(case ");
        for (int i = 1; i <= n; ++i)
            s << QStringLiteral("      when %1 = 1 then %2").arg(Coluna(QStringLiteral("vencedor"), i)).arg(i);
        s << QStringLiteral("         else 0  end  ) vencedor ");
        // The ideal value: the lowest converted total, a zero total standing in for the
        // first non-zero one of the others, so that it never wins unless all are zero.
        s << QStringLiteral("      ,LEAST(");
        // Writes one CASE per position as the arguments of LEAST. With totals 0, 50 and 40 the
        // first yields 50, borrowed from position 2, the others yield 50 and 40, and the result is
        // 40. Each CASE names all positions, so this part of the text grows with the square of n.
        for (int i = 1; i <= n; ++i) {
            auto total = [](int k) {
                return QStringLiteral("MAX(%1)").arg(Coluna(QStringLiteral("valor_total_convertido"), k));
            };
            // The comma goes before every argument except the first, since LEAST accepts no empty
            // argument.
            s << QStringLiteral("        %1CASE WHEN %2 <> 0 THEN %2")
                     .arg(i == 1 ? QString() : QStringLiteral(","), total(i));
            for (int k = 1; k <= n; ++k)
                if (k != i)
                    s << QStringLiteral("              WHEN %1 <> 0 THEN %1").arg(total(k));
            s << QStringLiteral("              ELSE 0 END");
        }
        s << QStringLiteral("      ) menor_valor ");
    }

    s << QStringLiteral("  FROM korva_mat.solicitacao_compra S") << QStringLiteral("  JOIN korva_mat.cotacao_compra C")
      << QStringLiteral("    ON S.ano_processo = C.ano_processo AND S.numero_processo = C.numero_processo")
      << QStringLiteral("  JOIN korva_mat.material M ON M.codigo_material = S.codigo_material")
      << QStringLiteral("  LEFT JOIN korva_mat.brc_tipo_material B ON B.id_tipo_material_brc = M.id_tipo_material_brc");
    // The WITH clause is written only for n above 0, so the join has to depend on the same
    // condition.
    if (n > 0)
        s << QStringLiteral("  LEFT JOIN V ON V.codigo_material = S.codigo_material");
    // Year and number of the request are part of the grouping, so two requests for the same
    // material and quantity stay two rows: 10 and 10 reach the outer SUM as 20, not as 10. Any
    // plain column added to the middle select has to be added here too.
    s << QStringLiteral(" WHERE C.ano_processo = :ano_processo")
      << QStringLiteral("   AND C.numero_processo = :numero_processo")
      << QStringLiteral(" GROUP BY S.codigo_material, substr(M.nome, 1, 250), S.quantidade, S.ano_solicitacao,")
      << QStringLiteral("          S.numero_solicitacao, S.marca, m.codigo_unidade_medida, C.id_cotacao_compra,")
      << QStringLiteral("          m.id_tipo_material_brc, B.descricao") << QStringLiteral("      ) X");

    // The last purchase of each material from a supplier of this quotation.
    s << QStringLiteral("  LEFT JOIN (")
      << QStringLiteral("       select I.codigo_material, MAX(NE.data_entrada) data_entrada,")
      << QStringLiteral(
             "              MAX(NE.sequencial_nota_entrada) sequencial_nota_entrada, MAX(F.razao_social) razao_social,")
      << QStringLiteral("              MAX(I.valor_total / CASE WHEN I.quantidade = 0 THEN 1 ELSE I.quantidade END) "
                        "valor_ultima_compra")
      << QStringLiteral(
             "         from (select distinct on (I2.codigo_material) I2.codigo_material, NE2.sequencial_nota_entrada")
      << QStringLiteral("                 from korva_mat.item_entrada I2")
      << QStringLiteral("                 join korva_mat.nota_entrada NE2 ON NE2.sequencial_nota_entrada = "
                        "I2.sequencial_nota_entrada")
      << QStringLiteral("                where I2.codigo_material in (select S3.codigo_material from "
                        "korva_mat.solicitacao_compra S3")
      << QStringLiteral("                                              where S3.ano_processo = :ano_processo")
      << QStringLiteral("                                                and S3.numero_processo = :numero_processo)")
      << QStringLiteral(
             "                order by I2.codigo_material, NE2.data_entrada desc, NE2.sequencial_nota_entrada desc) U")
      << QStringLiteral(
             "         join korva_mat.nota_entrada NE ON NE.sequencial_nota_entrada = U.sequencial_nota_entrada")
      << QStringLiteral(
             "         join korva_mat.item_entrada I ON I.sequencial_nota_entrada = NE.sequencial_nota_entrada")
      << QStringLiteral("                                      AND I.codigo_material = U.codigo_material")
      << QStringLiteral("         join korva_mat.fornecedor F ON F.codigo_fornecedor = NE.codigo_fornecedor")
      << QStringLiteral("        where NE.codigo_fornecedor in (select CF3.codigo_fornecedor")
      << QStringLiteral("                                         from korva_mat.cotacao_compra_fornecedor CF3")
      << QStringLiteral("                                         join korva_mat.cotacao_compra C3 ON "
                        "C3.id_cotacao_compra = CF3.id_cotacao_compra")
      << QStringLiteral("                                        where C3.ano_processo = :ano_processo")
      << QStringLiteral("                                          and C3.numero_processo = :numero_processo)")
      << QStringLiteral("        group by I.codigo_material")
      << QStringLiteral("       ) uc ON X.codigo_material = uc.codigo_material");
    // The subquery uc is grouped by material and so joins at most one row, which keeps the outer
    // sums from being multiplied; its columns are read through MAX because they are not in this
    // GROUP BY. Inside it, DISTINCT ON picks the latest entry of a material before the supplier
    // filter applies, so the last purchase is filled in only when that latest entry came from a
    // supplier of this process.
    s << QStringLiteral(" GROUP BY X.codigo_material, X.nome_material, X.codigo_unidade_medida,")
      << QStringLiteral("          X.id_tipo_material_brc, X.desc_tipo_material_brc")
      << QStringLiteral(" ORDER BY X.nome_material");
    return s;
}

} // namespace MaterialQuery

} // namespace korva
