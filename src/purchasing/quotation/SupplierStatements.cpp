#include "purchasing/quotation/SupplierStatements.h"

#include "purchasing/quotation/FieldValues.h"
#include "module/GlobalRoutines.h"
#include "purchasing/ModuleQuery.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "purchasing/quotation/ProcessoCompra.h"

#include <cmath>

namespace korva {

namespace purchasing {

// A supplier of the quotation by position (:ordem) in a process, with its names, currency,
// payment condition, delivery place and whether it has credits to identify.
QString SqlFornecedor()
{
    return QStringLiteral(
        "select /*PRG# 7131*/ CF.*,\n"
        "       I.descricao descricao_moeda, I.cifra cifra_moeda,\n"
        "       CP.descricao descricao_condicao_pagamento,\n"
        "       coalesce(F.nome_fantasia, F.razao_social) razao_social_fornecedor,\n"
        "       F.e_mail e_mail_fornecedor,\n"
        "       case when CF.tipo_desconto = 'P' then '%' else '$' end descricao_tipo_desconto,\n"
        "       case when CF.tipo_acrescimo = 'P' then '%' else '$' end descricao_tipo_acrescimo,\n"
        "       (select count(*) from korva_fin.credito_pagar CR\n"
        "         where CR.codigo_fornecedor = CF.codigo_fornecedor and CR.data_identificacao is null) tem_credito,\n"
        "       coalesce(CF.nome_vendedor, F.nome_vendedor)\n"
        "         || case when coalesce(CF.nome_vendedor, F.nome_vendedor) is not null\n"
        "                 then ' - ' || coalesce(CF.fone_vendedor, F.fone_vendedor, '') else '' end \"Vendedor\",\n"
        "       coalesce(CF.formato_envio, 'W') tipo_envio_proposta,\n"
        "       L.descricao_local,\n"
        "       0 ordem_compra,\n"
        "       F.id_entidade\n"
        "  from korva_mat.cotacao_compra_fornecedor CF\n"
        "  join korva_mat.cotacao_compra C on C.id_cotacao_compra = CF.id_cotacao_compra\n"
        "  join korva_fin.indice I on I.codigo_indice = CF.codigo_moeda\n"
        "  join korva_mat.fornecedor F on F.codigo_fornecedor = CF.codigo_fornecedor\n"
        "  left join korva_mat.condicao_pagamento_compra CP\n"
        "    on CP.id_condicao_pagamento_compra = CF.id_condicao_pagamento_compra\n"
        "  left join korva_mat.local_entrega L on L.sequencial_local_entrega = CF.sequencial_local_entrega\n"
        " where CF.ordem = :ordem\n"
        "   and C.ano_processo = :ano_processo\n"
        "   and C.numero_processo = :numero_processo");
}

// Writes a supplier row of the quotation (the dataset's modify statement). Each condition
// is written only when this screen changed it (its value differs from the one read): two
// buyers changing different conditions of one supplier keep both changes, and a save of
// the conditions never reopens a supplier that another buyer closed after this screen read
// the row. A kind and its amount (freight, discount, surcharge) are one condition, written
// together. The same condition changed by both: the last save wins. The header total
// this screen computed is written when it changed; after the save the server values it
// again from the conditions and items as stored (AtualizaTotalFornecedor, in the same
// transaction), which corrects it only when another buyer's change made it differ.
QString SqlAtualizaFornecedor()
{
    struct Coluna
    {
        const char *nome;
        const char *tipo;
    };
    // Each group is one condition.
    static const QVector<QVector<Coluna>> condicoes = {{{"CODIGO_MOEDA", "numeric"}},
        {{"TIPO_FRETE", "varchar"}, {"VALOR_FRETE", "numeric"}},
        {{"TIPO_DESCONTO", "varchar"}, {"DESCONTO", "numeric"}},
        {{"TIPO_ACRESCIMO", "varchar"}, {"ACRESCIMO", "numeric"}}, {{"PRAZO_ENTREGA", "numeric"}},
        {{"VALOR_TOTAL", "numeric"}}, {{"ENCERRADA", "numeric"}}, {{"DATA_VALIDADE", "timestamp"}},
        {{"OBSERVACAO", "text"}}, {{"ENVIOU_PROPOSTA", "numeric"}}, {{"SEQUENCIAL_LOCAL_ENTREGA", "numeric"}},
        {{"ID_CONDICAO_PAGAMENTO_COMPRA", "numeric"}}, {{"NOME_ANEXO", "varchar"}}, {{"FORMATO_ENVIO", "varchar"}},
        {{"OBSERVACAO_FORNECEDOR", "text"}}};
    QStringList sets;
    for (const QVector<Coluna> &condicao : condicoes) {
        QStringList novos, lidos;
        for (const Coluna &c : condicao) {
            novos << QStringLiteral(":%1::%2").arg(QLatin1String(c.nome), QLatin1String(c.tipo));
            lidos << QStringLiteral(":OLD_%1::%2").arg(QLatin1String(c.nome), QLatin1String(c.tipo));
        }
        const QString igual = QStringLiteral("(%1) is not distinct from (%2)")
                                  .arg(novos.join(QStringLiteral(", ")), lidos.join(QStringLiteral(", ")));
        for (const Coluna &c : condicao)
            sets << QStringLiteral("  %1 = case when %2 then %1 else :%1::%3 end")
                        .arg(QLatin1String(c.nome), igual, QLatin1String(c.tipo));
    }
    return QStringLiteral("update korva_mat.cotacao_compra_fornecedor set\n") + sets.join(QStringLiteral(",\n"))
        + QStringLiteral("\n where ID_COTACAO_COMPRA_FORNECEDOR = :OLD_ID_COTACAO_COMPRA_FORNECEDOR");
}

// Inserts a supplier row (the dataset's insert statement).
QString SqlInsereLinhaFornecedor()
{
    return QStringLiteral(
        "insert into korva_mat.cotacao_compra_fornecedor\n"
        "  (ID_COTACAO_COMPRA_FORNECEDOR, ID_COTACAO_COMPRA, CODIGO_MOEDA, TIPO_FRETE, VALOR_FRETE, DESCONTO,\n"
        "   PRAZO_ENTREGA, VALOR_TOTAL, TIPO_DESCONTO, DATA_VALIDADE, ENVIOU_PROPOSTA, SEQUENCIAL_LOCAL_ENTREGA,\n"
        "   ID_CONDICAO_PAGAMENTO_COMPRA, ACRESCIMO, TIPO_ACRESCIMO, NOME_ANEXO, OBSERVACAO_FORNECEDOR)\n"
        "values\n"
        "  (:ID_COTACAO_COMPRA_FORNECEDOR, :ID_COTACAO_COMPRA, :CODIGO_MOEDA, :TIPO_FRETE, :VALOR_FRETE, :DESCONTO,\n"
        "   :PRAZO_ENTREGA, :VALOR_TOTAL, :TIPO_DESCONTO, :DATA_VALIDADE, :ENVIOU_PROPOSTA, "
        ":SEQUENCIAL_LOCAL_ENTREGA,\n"
        "   :ID_CONDICAO_PAGAMENTO_COMPRA, :ACRESCIMO, :TIPO_ACRESCIMO, :NOME_ANEXO, :OBSERVACAO_FORNECEDOR)");
}

// Deletes a supplier row (the dataset's delete statement).
QString SqlExcluiLinhaFornecedor()
{
    return QStringLiteral("delete from korva_mat.cotacao_compra_fornecedor\n"
                          " where ID_COTACAO_COMPRA_FORNECEDOR = :OLD_ID_COTACAO_COMPRA_FORNECEDOR");
}

// Number of suppliers of a process.
QString SqlTotalFornecedores()
{
    return QStringLiteral("SELECT count(1) total_fornecedor\n"
                          "  FROM korva_mat.cotacao_compra_fornecedor cf\n"
                          "  JOIN korva_mat.cotacao_compra cc ON cc.id_cotacao_compra = cf.id_cotacao_compra\n"
                          " WHERE cc.ano_processo = :ano_processo\n"
                          "   AND cc.numero_processo = :numero_processo");
}

// Payment conditions a supplier may take: its own and the general ones.
QString SqlPrazoPagamento()
{
    return QStringLiteral("SELECT P.id_condicao_pagamento_compra, P.descricao, P.desconto\n"
                          "  FROM korva_mat.condicao_pagamento_compra P\n"
                          " WHERE ((P.codigo_fornecedor is null) or\n"
                          "       (P.codigo_fornecedor = :codigo_fornecedor))\n"
                          " ORDER BY p.descricao");
}

// Adds a supplier and its material rows to a quotation.
QString SqlInsereFornecedor()
{
    return QStringLiteral("call /*PRG #7128*/ korva_mat_pkg_cotacao_compra_fornecedor.insere_fornecedor(\n"
                          "  :id_cotacao_compra_fornecedor, :id_cotacao_compra, :codigo_fornecedor, :ordem,\n"
                          "  :codigo_material, :codigo_empresa)");
}

// Creates the quotation rows of a new supplier (tipo F) or material.
QString SqlGeraCotacao()
{
    return QStringLiteral(
        "call korva_mat_pkg_cotacao_compra_material.gera_cotacao_material(:id_cotacao_compra, :tipo, :chave)");
}

// BRC homologations of a supplier, the latest first.
QString SqlHomologacaoFornecedor()
{
    return QStringLiteral("SELECT v.*\n"
                          "  FROM korva_mat.v_brc_homolog_forncedor v\n"
                          " WHERE v.codigo_fornecedor = :codigo_fornecedor\n"
                          " ORDER BY v.data_final desc");
}

// A homologation and its entry for a BRC material type.
QString SqlHomologacaoTipoMaterial()
{
    return QStringLiteral("SELECT h.id_homolog_fornecedor, h.codigo_fornecedor, h.data_inicial, h.data_final,\n"
                          "       hm.id_homolog_fornec_material\n"
                          "  FROM korva_mat.brc_homolog_fornecedor h\n"
                          "  LEFT JOIN korva_mat.brc_homolog_fornec_material hm\n"
                          "    ON hm.id_homolog_fornecedor = h.id_homolog_fornecedor\n"
                          "   AND hm.id_tipo_material_brc = :id_tipo_material_brc\n"
                          " WHERE h.id_homolog_fornecedor = :id_homolog_fornecedor");
}

// The latest BRC homologation of every supplier of a process.
QString SqlHomologacoesDoProcesso()
{
    return QStringLiteral("select distinct on (v.codigo_fornecedor) v.codigo_fornecedor, v.id_homolog_fornecedor, "
                          "v.descricao_situacao\n"
                          "  from korva_mat.v_brc_homolog_forncedor v\n"
                          " where v.codigo_fornecedor in (select cf.codigo_fornecedor\n"
                          "                                 from korva_mat.cotacao_compra_fornecedor cf\n"
                          "                                 join korva_mat.cotacao_compra c on c.id_cotacao_compra = "
                          "cf.id_cotacao_compra\n"
                          "                                where c.ano_processo = :ano_processo\n"
                          "                                  and c.numero_processo = :numero_processo)\n"
                          " order by v.codigo_fornecedor, v.data_final desc");
}

// Supplier codes of a process by position.
QString SqlCodigosPorPosicao()
{
    return QStringLiteral("select cf.ordem, cf.codigo_fornecedor\n"
                          "  from korva_mat.cotacao_compra_fornecedor cf\n"
                          "  join korva_mat.cotacao_compra c on c.id_cotacao_compra = cf.id_cotacao_compra\n"
                          " where c.ano_processo = :ano_processo\n"
                          "   and c.numero_processo = :numero_processo");
}

// The position a new supplier of a quotation takes.
QString SqlProximaOrdem()
{
    return QStringLiteral("select coalesce(max(ordem),0) + 1 ordem\n"
                          "  from korva_mat.cotacao_compra_fornecedor\n"
                          " where id_cotacao_compra = :id_cotacao_compra");
}

// Row and position of a supplier in a quotation.
QString SqlFornecedorNaCotacao()
{
    return QStringLiteral("select id_cotacao_compra_fornecedor, ordem\n"
                          "  from korva_mat.cotacao_compra_fornecedor\n"
                          " where id_cotacao_compra = :id_cotacao_compra\n"
                          "   and codigo_fornecedor = :codigo_fornecedor");
}

// Numbers the positions of a quotation's suppliers again from 1.
QString SqlReorganizaOrdem()
{
    return QStringLiteral("call korva_mat_pkg_cotacao_compra_fornecedor.reorganiza_ordem(:id_cotacao_compra)");
}

// Description and symbol of a currency (:codigo_moeda).
QString SqlMoeda()
{
    return QStringLiteral(
        "select /*PRG#7131*/ descricao, cifra from korva_fin.indice where codigo_indice = :codigo_moeda");
}

// A payment condition the supplier may take: its own or a general one.
QString SqlCondicaoPagamento()
{
    return QStringLiteral("SELECT P.id_condicao_pagamento_compra, \n"
                          "       P.descricao, \n"
                          "       P.desconto \n"
                          "  FROM korva_mat.condicao_pagamento_compra P \n"
                          " WHERE P.id_condicao_pagamento_compra = :id_condicao_pagamento_compra \n"
                          "   AND ((P.codigo_fornecedor is null) or (P.codigo_fornecedor = :codigo_fornecedor)) ");
}

// "S" when the quotation's suppliers would quote in more than one currency with this supplier
// in :moeda_atual, else "N".
QString SqlConverteComMoeda()
{
    return QStringLiteral(
        "select /*PRG#7131*/ case count(distinct codigo_moeda) when 1 then 'N' else 'S' end converter \n"
        "  from ( \n"
        "         select codigo_moeda from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra "
        "= :id_cotacao_compra and id_cotacao_compra_fornecedor <> :id_cotacao_compra_fornecedor \n"
        "         union all \n"
        "         select :moeda_atual codigo_moeda from dual \n"
        "        ) x");
}

// Stores a supplier's attached document and its name.
QString SqlGravaAnexo()
{
    return QStringLiteral("UPDATE KORVA_MAT.COTACAO_COMPRA_FORNECEDOR\n"
                          " SET  ANEXO = :ANEXO\n"
                          "     ,NOME_ANEXO = :NOME_ANEXO\n"
                          "WHERE ID_COTACAO_COMPRA_FORNECEDOR = :ID_COTACAO_COMPRA_FORNECEDOR");
}

// Drops a supplier's attached document.
QString SqlRemoveAnexo()
{
    return QStringLiteral("UPDATE KORVA_MAT.COTACAO_COMPRA_FORNECEDOR\n"
                          " SET ANEXO = NULL\n"
                          "    ,NOME_ANEXO = NULL\n"
                          "WHERE ID_COTACAO_COMPRA_FORNECEDOR = :ID_COTACAO_COMPRA_FORNECEDOR");
}

// A supplier's attached document and its name.
QString SqlLeAnexo()
{
    return QStringLiteral("select anexo, nome_anexo from korva_mat.cotacao_compra_fornecedor where "
                          "id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor");
}

namespace {

void ligaCodigo(TQuery &q, const char *param, qint64 codigo)
{
    LigaCodigo(q.ParamByName(QString::fromLatin1(param)), codigo);
}

} // namespace

namespace {
FornecedorInserido insereFornecedor(qint64 idCotacao, qint64 fornecedor, qint64 material, qint64 empresa)
{
    FornecedorInserido r;
    TQuery ordem;
    PreparaConsulta(ordem, SqlProximaOrdem());
    ligaCodigo(ordem, "id_cotacao_compra", idCotacao);
    ordem.Open();
    const int proxima = ordem.FieldByName(QStringLiteral("ordem"))->AsInteger();
    const qint64 chave = ProximoSequencial(QStringLiteral("korva_mat.sq_cotacao_compra_fornecedor"));

    TQuery insere;
    PreparaConsulta(insere, SqlInsereFornecedor());
    ligaCodigo(insere, "id_cotacao_compra_fornecedor", chave);
    ligaCodigo(insere, "id_cotacao_compra", idCotacao);
    ligaCodigo(insere, "codigo_fornecedor", fornecedor);
    ligaCodigo(insere, "ordem", proxima);
    ligaCodigo(insere, "codigo_material", material);
    ligaCodigo(insere, "codigo_empresa", empresa);
    insere.ExecSQL();

    // a supplier already in the quotation keeps its row and position
    TQuery existe;
    PreparaConsulta(existe, SqlFornecedorNaCotacao());
    ligaCodigo(existe, "id_cotacao_compra", idCotacao);
    ligaCodigo(existe, "codigo_fornecedor", fornecedor);
    existe.Open();
    if (existe.IsEmpty())
        return r;
    r.ordem = existe.FieldByName(QStringLiteral("ordem"))->AsInteger();
    r.chave = Codigo(existe.FieldByName(QStringLiteral("id_cotacao_compra_fornecedor")));
    if (r.chave != chave)
        return r;
    // the position the server gave it (the next free one when another supplier took
    // `proxima` meanwhile)
    r.novo = true;
    TQuery gera;
    PreparaConsulta(gera, SqlGeraCotacao());
    ligaCodigo(gera, "id_cotacao_compra", idCotacao);
    gera.ParamByName(QStringLiteral("tipo"))->SetAsString(QStringLiteral("F"));
    ligaCodigo(gera, "chave", chave);
    gera.ExecSQL();
    return r;
}

} // namespace

// The supplier's row and its material rows are committed together: another session never
// sees the supplier without its items (a price typed for it meanwhile would write nothing).
FornecedorInserido InsereFornecedorNaCotacao(qint64 idCotacao, qint64 fornecedor, qint64 material, qint64 empresa)
{
    TDatabase *db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    const bool propria = db && !db->InTransaction();
    if (propria)
        db->StartTransaction();
    try {
        const FornecedorInserido r = insereFornecedor(idCotacao, fornecedor, material, empresa);
        if (propria)
            db->Commit();
        return r;
    } catch (...) {
        if (propria && db->InTransaction())
            db->Rollback();
        throw;
    }
}

int HomologacaoBRCVigente(qint64 fornecedor)
{
    if (fornecedor <= 0)
        return -1;
    TQuery q;
    PreparaConsulta(q, SqlHomologacaoFornecedor());
    ligaCodigo(q, "codigo_fornecedor", fornecedor);
    q.Open();
    if (q.IsEmpty())
        return 0;
    q.First();
    if (q.FieldByName(QStringLiteral("DESCRICAO_SITUACAO"))->AsString().toUpper() != QLatin1String("VIGENTE"))
        return 0;
    return q.FieldByName(QStringLiteral("ID_HOMOLOG_FORNECEDOR"))->AsInteger();
}

void ReorganizaOrdemFornecedores(qint64 idCotacao)
{
    TQuery q;
    PreparaConsulta(q, SqlReorganizaOrdem());
    ligaCodigo(q, "id_cotacao_compra", idCotacao);
    q.ExecSQL();
}

int ContaFornecedores(const ProcessoCompra &processo)
{
    TQuery q;
    PreparaConsulta(q, SqlTotalFornecedores());
    ligaCodigo(q, "ano_processo", processo.ano);
    ligaCodigo(q, "numero_processo", processo.numero);
    q.Open();
    const int total = q.FieldByName(QStringLiteral("total_fornecedor"))->AsInteger();
    return total >= 1 ? total : 0;
}

void BloqueiaCotacaoDoFornecedor(qint64 idCotacaoCompraFornecedor)
{
    TQuery q;
    PreparaConsulta(q,
        QStringLiteral("select korva_mat_pkg_cotacao_compra.bloqueia_cotacao(f.id_cotacao_compra, false)\n"
                       "  from korva_mat.cotacao_compra_fornecedor f\n"
                       " where f.id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor"));
    ligaCodigo(q, "id_cotacao_compra_fornecedor", idCotacaoCompraFornecedor);
    q.Open();
}

std::optional<DecimalExato> AtualizaTotalFornecedor(qint64 idCotacaoCompraFornecedor)
{
    TQuery q;
    PreparaConsulta(q,
        QStringLiteral("select korva_mat_pkg_cotacao_compra_fornecedor.atualiza_total(\n"
                       "         :id_cotacao_compra_fornecedor) valor_total"));
    ligaCodigo(q, "id_cotacao_compra_fornecedor", idCotacaoCompraFornecedor);
    q.Open();
    TField *total = q.FieldByName(QStringLiteral("valor_total"));
    if (total->IsNull())
        return std::nullopt;
    return total->AsDecimal();
}

} // namespace purchasing

} // namespace korva
