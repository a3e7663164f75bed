// Sending 20 approved purchase orders of 50 items each by e-mail from "Enviar Orden(s) de
// Compra": the whole "&Enviar" click (20 PDFs rendered, 20 notifications queued with their
// PDF, the orders marked sent). Prints the wall time, the round trips of the module's
// connection and the size of the queued PDFs. The process is created at the start of each
// run and removed at the end with its orders and notifications.
//
//   KORVA_BENCH_CONNINFO=... QT_QPA_PLATFORM=offscreen bench_purchasing_order_sending [rounds]

#include "BenchSupport.h"

#include "framework/ModalService.h"
#include "purchasing/processes/sending/U_CotacaoCompraEnviarOrdemCompra.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QToolButton>
#include <algorithm>
#include <vector>

namespace {

// Times the sending dialog by driving it through a modal hook instead of a user, then checks in
// the database what the click left behind. Each round removes old notifications, builds the
// process from the statements of processo(), reads its generated key back and opens the dialog
// with MostraEnvioOrdemCompra, which runs the hook. The description below is the only link between
// creation, lookup, notification removal and final cleanup, so all of them must use the same text.
// Notifications are found through the orders, so they have to be removed while the orders still
// exist.
const QString kDescricao = QStringLiteral("BANCADA ENVIO DE ORDENS 20x50");

// The process with 20 suppliers ("E-Mail") and one approved order of 50 items each, two
// installments per order.
QStringList processo()
{
    // The statements depend on their order and on sharing one transaction: the two temporary
    // tables hold the keys drawn from the sequences and vanish at commit. Items need the orders,
    // the ipi update needs the items, and the installments come last because they ask the server
    // for the order total. For n = 1 and g = 1 an item has quantity 11, unit price 3.3456 and
    // total 36.8016, and adds 1.84 to ipi. Each installment is half the total rounded on its own,
    // so an odd cent shows twice: 100.01 gives 50.01 and 50.01.
    return {BenchSuppliersSql(20), BenchMaterialsSql("MATERIAL DE BANCADA", 500, 3),
        QStringLiteral("create temporary table bancada_processo on commit drop as"
                       " select extract(year from korva.sysdate()) as ano,"
                       "        nextval('korva_mat.sq_numero_processo_compra') as numero,"
                       "        nextval('korva_mat.sq_cotacao_compra') as id_cotacao"),
        QStringLiteral("insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao,"
                       "                                       situacao, codigo_usuario, codigo_empresa,"
                       "                                       sequencial_local_entrega)"
                       " select ano, numero, date_trunc('day', korva.sysdate()), %1, 'E', korva.usuario(), 1, 1"
                       "   from bancada_processo")
            .arg(BenchDescricoesSql({kDescricao})),
        QStringLiteral("insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
                       " select id_cotacao, ano, numero from bancada_processo"),
        QStringLiteral("create temporary table bancada_fornecedor on commit drop as"
                       " select nextval('korva_mat.sq_cotacao_compra_fornecedor') as id, f.n, f.codigo_fornecedor,"
                       "        nextval('korva_mat.sq_numero_ordem_compra') as ordem"
                       "   from (%1 order by 1) f")
            .arg(BenchSuppliersSelect(20)),
        QStringLiteral(
            "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
            " id_cotacao_compra, codigo_fornecedor, ordem, formato_envio, encerrada, id_condicao_pagamento_compra)"
            " select f.id, p.id_cotacao, f.codigo_fornecedor, f.n, 'E', 1, 3"
            "   from bancada_fornecedor f, bancada_processo p"),
        QStringLiteral("insert into korva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, ano_processo,"
                       " numero_processo, codigo_fornecedor, codigo_empresa, id_cotacao_compra_fornecedor,"
                       " id_condicao_pagamento_compra, codigo_indice, tipo_frete, data_emissao, prazo_entrega,"
                       " previsao_entrega, frete, sequencial_local_entrega, codigo_usuario, liberada, aprovado,"
                       " data_aprovacao)"
                       " select p.ano, f.ordem, p.ano, p.numero, f.codigo_fornecedor, 1, f.id, 3, 1, 'C',"
                       "        date_trunc('day', korva.sysdate()), 10, date_trunc('day', korva.sysdate()) + interval"
                       " '10 days', 25.40, 1, korva.usuario(), 1, 'S', korva.sysdate()"
                       "   from bancada_fornecedor f, bancada_processo p"),
        QStringLiteral(
            "insert into korva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material,"
            " codigo_unidade_medida, quantidade, valor_unitario, valor_total, percentual_ipi, percentual_icms)"
            " select p.ano, f.ordem, m.codigo_material, 'KG', 10 + m.g, 2.3456 + f.n,"
            "        (10 + m.g) * (2.3456 + f.n), 5, 12"
            "   from bancada_fornecedor f, bancada_processo p, (%1) m")
            .arg(BenchMaterialsSelect("MATERIAL DE BANCADA", 50)),
        QStringLiteral(
            "update korva_mat.ordem_compra o set ipi = (select sum(round(i.quantidade * i.valor_unitario"
            " * i.percentual_ipi / 100, 2)) from korva_mat.item_compra i"
            " where i.ano_ordem_compra = o.ano_ordem_compra and i.numero_ordem_compra = o.numero_ordem_compra)"
            " from bancada_processo p where o.ano_processo = p.ano and o.numero_processo = p.numero"),
        QStringLiteral("insert into korva_mat.pagamento_compra (ano_processo, numero_processo, codigo_fornecedor,"
                       " codigo_forma_pagamento, ano_ordem_compra, numero_ordem_compra, dias, data_vencimento,"
                       " valor_parcela)"
                       " select p.ano, p.numero, f.codigo_fornecedor, x.forma, p.ano, f.ordem, x.dias,"
                       "        date_trunc('day', korva.sysdate()) + x.dias * interval '1 day',"
                       "        round(korva_mat_pkg_cotacao_compra.total_ordem_compra(p.ano, f.ordem) / 2, 2)"
                       "   from bancada_fornecedor f, bancada_processo p, (values (3, 30), (5, 60)) x(forma, dias)")};
}

// Must run before the orders are deleted: a notification carries only a table name and a text key,
// and without the order rows the join would match nothing and leave it behind.
void removeNotificacoes(TDatabase &db)
{
    // The key is year and number joined without a separator, so order 77 of 2025 is looked up as
    // "202577". Restricting by the process description keeps notifications of other orders
    // untouched.
    db.Execute(
        QStringLiteral("delete from korva.notificacao n using korva_mat.ordem_compra o, korva_mat.processo_compra p"
                       " where n.tabela = 'KORVA_MAT.ORDEM_COMPRA'"
                       "   and n.chave = o.ano_ordem_compra::text || o.numero_ordem_compra::text"
                       "   and p.ano_processo = o.ano_processo and p.numero_processo = o.numero_processo"
                       "   and p.descricao = %1")
            .arg(BenchDescricoesSql({kDescricao})));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Without an argument there are 3 rounds. Text that is not a number converts to 0 and is
    // raised to 1, so the median below always has a value to read.
    const int rounds = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    std::unique_ptr<TDatabase> db = BenchConnect();
    if (!db)
        return 1;
    // "Deseja enviar o E-Mail ...": yes
    SetMessageResponder([](MsgKind, const QString &t, MsgButtons b) {
        // A message with only an Ok button asks nothing, so its text goes to stderr, where a
        // refusal by the dialog can be seen next to the figures.
        if (b == MsgButtons::Ok)
            std::fprintf(stderr, "message: %s\n", qPrintable(t));
        return MsgAnswer::Yes;
    });
    // Declared after db, so it is destroyed first, while the connection it was given is still
    // open.
    BenchCleanup cleanup(*db, {kDescricao});
    std::vector<double> tempos;
    for (int round = 0; round < rounds; ++round) {
        // Clears what an interrupted run may have left, while its orders can still be joined. With
        // nothing left over it deletes no rows.
        removeNotificacoes(*db);
        BenchCreateProcesses(*db, {kDescricao}, processo());
        TQuery q;
        q.SetDatabase(db.get());
        q.SQL.SetText(QStringLiteral("select ano_processo, numero_processo from korva_mat.processo_compra"
                                     " where descricao = %1")
                          .arg(BenchDescricoesSql({kDescricao})));
        q.Open();
        // Year and number come from the server's date and a sequence, so they are known only by
        // reading them back. Only the first row is used, which relies on one process having this
        // description.
        const qint64 ano = q.Fields(0)->AsDecimal().ParaInteiro();
        const qint64 numero = q.Fields(1)->AsDecimal().ParaInteiro();

        // Both are filled from inside the hook and stay 0 when the dialog it receives is of
        // another class.
        qint64 ms = 0;
        quint64 idas = 0;
        SetModalHook([&](QDialog *d) {
            auto *w = qobject_cast<TF_CotacaoCompraEnviarOrdemCompra *>(d);
            if (!w)
                return 0;
            // Showing the dialog and handling its pending events first keeps its opening out of
            // both the time and the round trips.
            w->show();
            QApplication::processEvents();
            const quint64 antes = db->RoundTrips();
            QElapsedTimer t;
            t.start();
            // click() returns after the directly connected slots have run, so the elapsed time
            // covers their work and not just the posting of an event.
            w->b_Enviar->click();
            ms = t.elapsed();
            // The counter runs on for the whole connection, so the click's share is a difference:
            // 150 before and 190 after means 40.
            idas = db->RoundTrips() - antes;
            w->close();
            return 0;
        });
        MostraEnvioOrdemCompra(ano, numero);
        // The hook holds references to ms and idas, which end with this round, so it must be
        // dropped before they do.
        SetModalHook({});

        TQuery r;
        r.SetDatabase(db.get());
        // The left join keeps notifications without an attachment and repeats those with several,
        // hence the distinct count: one notification with two attachments gives two rows, counted
        // as 1 and 2. The sum becomes 0 instead of null when there is no attachment.
        r.SQL.SetText(
            QStringLiteral("select count(distinct n.id_notificacao), count(a.id_notificacao_anexo),"
                           "       coalesce(sum(length(a.anexo)), 0),"
                           "       (select count(*) from korva_mat.ordem_compra o"
                           "         where o.ano_processo = %1 and o.numero_processo = %2 and o.enviada = 1)"
                           "  from korva.notificacao n left join korva.notificacao_anexo a using (id_notificacao)"
                           " where n.tabela = 'KORVA_MAT.ORDEM_COMPRA'"
                           "   and n.chave in (select o.ano_ordem_compra::text || o.numero_ordem_compra::text"
                           "                     from korva_mat.ordem_compra o"
                           "                    where o.ano_processo = %1 and o.numero_processo = %2)")
                .arg(ano)
                .arg(numero));
        r.Open();
        // A complete send of the 20 orders, with one PDF each, shows 20 notifications, 20
        // attachments and 20 orders here. The time alone would not reveal a click that stopped
        // early.
        std::printf("round %d: %lld ms, %llu round trips, %d notifications, %d attachments (%lld bytes), %d orders "
                    "marked sent\n",
            round + 1, static_cast<long long>(ms), static_cast<unsigned long long>(idas), r.Fields(0)->AsInteger(),
            r.Fields(1)->AsInteger(), static_cast<long long>(r.Fields(2)->AsDecimal().ParaInteiro()),
            r.Fields(3)->AsInteger());
        tempos.push_back(double(ms));
        // Done after the counts are read and before the cleanup removes the orders that the delete
        // joins to.
        removeNotificacoes(*db);
    }
    std::sort(tempos.begin(), tempos.end());
    // With an even number of rounds this takes the upper of the two middle values: for 4 rounds,
    // the third smallest.
    std::printf("median %.0f ms over %d rounds (goal 5000 ms)\n", tempos[tempos.size() / 2], rounds);
    return 0;
}
