#include "purchasing/processes/ProcessListSql.h"

#include <QCoreApplication>
#include <QStringList>
#include <iterator>

namespace korva {

namespace ProcessList {

namespace {
// The texts the statement carries (Portuguese); the list shows them in the module's
// language (TextoSituacaoTraduzido).
const char *const kSituacoes[] = {
    QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Pendente"),
    QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Liberado Aprovação"),
    QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Aprovado"),
    QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Reprovado"),
    QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Aguardando Recebimento"),
    QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Recebimento em Atraso"),
    QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Recebimento Parcial"),
    QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Recebimento Integral"),
    QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Baixadas"),
};
} // namespace

QString TextoSituacao(int codigo)
{
    if (codigo < 1 || codigo > int(std::size(kSituacoes)))
        return QString();
    return QString::fromUtf8(kSituacoes[codigo - 1]);
}

QString TextoSituacaoTraduzido(int codigo)
{
    if (codigo < 1 || codigo > int(std::size(kSituacoes)))
        return QString();
    return QCoreApplication::translate("TF_CotacaoCompra", kSituacoes[codigo - 1]);
}

QList<int> CodigosDaCaixa(int caixa)
{
    switch (caixa) {
    case 0:
        return {1};
    case 1:
        return {2};
    case 2:
        return {3};
    case 3:
        return {4};
    case 4:
        return {5};
    case 5:
        return {6, 7, 8};
    case 6:
        return {9};
    default:
        return {};
    }
}

bool PermiteEnviarOrdens(int codigo)
{
    return !TextoSituacao(codigo).isEmpty() && codigo != 1 && codigo != 2 && codigo != 4;
}

QString CorCotacoes(int encerradas, int total)
{
    if (encerradas == 0)
        return QStringLiteral("vermelho");
    if (encerradas == total)
        return QStringLiteral("verde");
    return QStringLiteral("amarelo");
}

QString SqlMaintable()
{
    // The server keeps one row per process (korva_mat.processo_compra_situacao, recomputed
    // by triggers whenever the rows it is made of change) with the facts the status rules
    // read from the orders, items and receipts, the quotation's supplier and history
    // counts, and the process's company, opening date and quotation. The list reads the
    // period's rows of both tables by their (company, opening date) indexes and joins
    // them by key; the two rules that depend on the day (late, awaiting receipt) compare
    // the kept expected deliveries with today here. The status is the first rule that
    // holds, from 9 down.
    QStringList s;
    // The period's kept rows, read by their own (company, opening date) index and taken
    // as a whole, so that they are joined to the period's processes in one pass rather
    // than looked up process by process. A process without its quotation is not listed.
    s << QStringLiteral("with s as materialized (")
      << QStringLiteral("  select * from korva_mat.processo_compra_situacao")
      << QStringLiteral("   where codigo_empresa = :codigo_empresa")
      << QStringLiteral("     and data_abertura between :data_inicial and :data_final")
      << QStringLiteral("     and id_cotacao_compra is not null)") << QStringLiteral("select x.*,")
      << QStringLiteral("       case x.codigo_situacao_compra");
    for (int c = 1; c <= 9; ++c)
        s << QStringLiteral("         when %1 then '%2'").arg(c).arg(TextoSituacao(c));
    s << QStringLiteral("       end situacao_compra") << QStringLiteral("  from (") << QStringLiteral("select p.*,")
      << QStringLiteral("       p.ano_processo || '-' || p.numero_processo documento,")
      << QStringLiteral("       to_char(p.data_abertura, 'MM') mes_abertura,")
      << QStringLiteral("       to_char(p.data_abertura, 'YYYY') ano_abertura,")
      << QStringLiteral("       s.id_cotacao_compra,")
      << QStringLiteral("       p.ano_processo || '/' || p.numero_processo processo_compra,")
      << QStringLiteral("       l.descricao_local,") << QStringLiteral("       u.username nome_usuario,")
      << QStringLiteral("       substr(s.ordens, 1, 100) ordem_compra,") << QStringLiteral("       case")
      << QStringLiteral("         when s.baixada_sem_recebimento then 9")
      << QStringLiteral("         when s.qtde_ordens > 0 and s.recebida_integral then 8")
      << QStringLiteral("         when s.recebida_parcial then 7")
      << QStringLiteral("         when s.previsao_pendente_min < hoje.d then 6")
      << QStringLiteral("         when s.previsao_pendente_max >= hoje.d then 5")
      << QStringLiteral("         when s.qtde_ordens > 0 and s.reprovada then 4")
      << QStringLiteral("         when s.aprovada_nao_enviada then 3")
      << QStringLiteral("         when p.situacao = 'E' and s.aguardando_aprovacao then 2")
      << QStringLiteral("         when s.qtde_ordens = 0 or p.situacao <> 'E' then 1")
      << QStringLiteral("       end codigo_situacao_compra,")
      << QStringLiteral("       s.qtde_historico existe_historico,") << QStringLiteral("       s.qtde_encerrada,")
      << QStringLiteral("       s.qtde_total,")
      << QStringLiteral("       s.qtde_encerrada || '/' || s.qtde_total qtde_grid,")
      << QStringLiteral("       case when s.qtde_encerrada = 0 then 'vermelho'")
      << QStringLiteral("            when s.qtde_encerrada = s.qtde_total then 'verde'")
      << QStringLiteral("            else 'amarelo' end situacao_cor_grid")
      << QStringLiteral("  from korva_mat.processo_compra p")
      << QStringLiteral("  join s on s.ano_processo = p.ano_processo and s.numero_processo = p.numero_processo")
      << QStringLiteral("  join all_users u on u.username = p.codigo_usuario")
      << QStringLiteral(
             "  left join korva_mat.local_entrega l on l.sequencial_local_entrega = p.sequencial_local_entrega")
      << QStringLiteral("  cross join (select date_trunc('day', korva.sysdate()) d) hoje")
      << QStringLiteral(" where p.codigo_empresa = :codigo_empresa")
      << QStringLiteral("   and p.data_abertura between :data_inicial and :data_final")
      << QStringLiteral("       ) x")
      // the IN-list is read once, not probed row by row
      << QStringLiteral(
             " where x.codigo_situacao_compra = any (array(select numero from korva.clausula_in where chave = 99))")
      << QStringLiteral(" order by x.id_cotacao_compra desc");
    return s.join(QLatin1Char('\n'));
}

} // namespace ProcessList

} // namespace korva
