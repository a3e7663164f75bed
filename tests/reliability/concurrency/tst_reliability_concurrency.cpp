// Twenty buyers on one quotation at once, each a child process of this program with its
// own connection, through the quotation layer (see QuotationSessions.h): no price written
// is lost, no refusal lands, every refusal carries the system's message, no session is left
// waiting, and the stored totals, positions, closing states and winners agree with a fresh
// computation. Before that, the one-step operations the sessions rely on, one at a time:
// closing a supplier twice, a position taken meanwhile, the supplier total.

#include "PurchasingFixture.h"
#include "QuotationSessions.h"

#include "purchasing/quotation/Closing.h"
#include "purchasing/quotation/SupplierStatements.h"

#include <QCoreApplication>
#include <QtTest>

using namespace korva::purchasing;

namespace {

concurrency::Cenario cenario(const TestDatabase &tdb)
{
    concurrency::Cenario c;
    c.conninfo = tdb.conninfo();
    return c;
}

QString setup(const concurrency::Cenario &c)
{
    return QStringLiteral("insert into korva.empresa_usuario (usuario, codigo_empresa)"
                          " select 'POSTGRES', codigo_empresa from korva_fis.empresa on conflict do nothing;")
        + concurrency::SqlCenario(c);
}

} // namespace

class TstReliabilityConcurrency : public QObject
{
    Q_OBJECT
private slots:
    void closingTwiceTellsTheSecond();
    void positionTakenMeanwhile();
    void supplierTotal_data();
    void supplierTotal();
    void twentyBuyersOnOneQuotation();
};

// Of two buyers closing (or reopening) the same supplier, the second is told; closing a
// supplier without values is refused; with winners recorded nothing changes.
void TstReliabilityConcurrency::closingTwiceTellsTheSecond()
{
    PurchasingFixture f;
    const concurrency::Cenario c = cenario(f.tdb);
    QVERIFY(f.tdb.exec(setup(c)));
    const qint64 primeiro = qint64(c.processo) * 100 + 1;
    QCOMPARE(MudaEncerramento(primeiro, true), MudancaEncerramento::SemValores);
    QCOMPARE(MensagemEncerramento(MudancaEncerramento::SemValores, true), TextosEncerramento::DigitarValores());
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_material set valor_unitario = 2,"
                                      " valor_total = 20 where id_cotacao_compra_fornecedor = %1")
                           .arg(primeiro)));
    QCOMPARE(MudaEncerramento(primeiro, true), MudancaEncerramento::Feita);
    QCOMPARE(EncerradaGravada(primeiro), 1);
    QCOMPARE(MudaEncerramento(primeiro, true), MudancaEncerramento::JaFeita);
    QCOMPARE(MensagemEncerramento(MudancaEncerramento::JaFeita, true), TextosEncerramento::EncerradaPorOutroUsuario());
    QCOMPARE(MudaEncerramento(primeiro, false), MudancaEncerramento::Feita);
    QCOMPARE(MudaEncerramento(primeiro, false), MudancaEncerramento::JaFeita);
    QCOMPARE(MensagemEncerramento(MudancaEncerramento::JaFeita, false), TextosEncerramento::DesfeitaPorOutroUsuario());
    QCOMPARE(MudaEncerramento(-5, true), MudancaEncerramento::ForaDaCotacao);
    QCOMPARE(MensagemEncerramento(MudancaEncerramento::Feita, true), QString());
    // winners recorded: refused with the workspace's message, the state kept
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_material set vencedor = 1"
                                      " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1001")
                           .arg(primeiro)));
    try {
        MudaEncerramento(primeiro, true);
        QFAIL("closing with winners recorded was not refused");
    } catch (const EDBEngineError &e) {
        QCOMPARE(e.Message(), QStringLiteral("Não é possível alterar os dados, a cotação está encerrada!"));
    }
    QCOMPARE(EncerradaGravada(primeiro), 0);
}

// A supplier that joins at a position another supplier took meanwhile (both read the same
// next position) joins at the next free one, and the caller learns where.
void TstReliabilityConcurrency::positionTakenMeanwhile()
{
    PurchasingFixture f;
    const concurrency::Cenario c = cenario(f.tdb);
    QVERIFY(f.tdb.exec(setup(c)));
    // another session's supplier 109 takes position 7 the way the layer adds it
    QVERIFY(f.tdb.exec(QStringLiteral("call korva_mat_pkg_cotacao_compra_fornecedor.insere_fornecedor("
                                      "%1 * 100 + 7, %1, 109, 7, 1001, 1)")
                           .arg(c.processo)));
    // this session read 7 as well: its supplier 110 goes to 8
    QVERIFY(f.tdb.exec(QStringLiteral("call korva_mat_pkg_cotacao_compra_fornecedor.insere_fornecedor("
                                      "%1 * 100 + 8, %1, 110, 7, 1001, 1)")
                           .arg(c.processo)));
    QCOMPARE(f.tdb.rows(QStringLiteral("select codigo_fornecedor, ordem from korva_mat.cotacao_compra_fornecedor"
                                       " where id_cotacao_compra = %1 and ordem > 6 order by ordem")
                            .arg(c.processo)),
        QStringList({"109|7", "110|8"}));
    // through the layer: a new supplier at 9 with its rows; one already there keeps its place
    const FornecedorInserido novo = InsereFornecedorNaCotacao(c.processo, 111, 1001, 1);
    QVERIFY(novo.novo);
    QCOMPARE(novo.ordem, 9);
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.cotacao_compra_material"
                                         " where id_cotacao_compra_fornecedor = %1")
                              .arg(novo.chave)),
        QString("4"));
    const FornecedorInserido outra = InsereFornecedorNaCotacao(c.processo, 109, 1001, 1);
    QVERIFY(!outra.novo);
    QCOMPARE(outra.ordem, 7);
}

void TstReliabilityConcurrency::supplierTotal_data()
{
    QTest::addColumn<QString>("condicoes");
    QTest::addColumn<QString>("total");
    // items 1000 (four items of 250)
    QTest::newRow("items only") << "valor_frete = 0, desconto = 0, acrescimo = 0"
                                << "1000";
    QTest::newRow("discount 10 %, surcharge 50, freight 30")
        << "valor_frete = 30, desconto = 10, tipo_desconto = 'P', acrescimo = 50, tipo_acrescimo = 'V'"
        << "980";
    QTest::newRow("discount 100 as an amount, surcharge 2.5 %")
        << "valor_frete = 0, desconto = 100, tipo_desconto = 'V', acrescimo = 2.5, tipo_acrescimo = 'P'"
        << "925";
    QTest::newRow("empty conditions") << "valor_frete = null, desconto = null, acrescimo = null"
                                      << "1000";
}

// The header total the sessions store: freight + items + surcharge - discount.
void TstReliabilityConcurrency::supplierTotal()
{
    QFETCH(QString, condicoes);
    QFETCH(QString, total);
    PurchasingFixture f;
    const concurrency::Cenario c = cenario(f.tdb);
    QVERIFY(f.tdb.exec(setup(c)));
    const qint64 id = qint64(c.processo) * 100 + 2;
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_material set valor_unitario = 25,"
                                      " valor_total = 250 where id_cotacao_compra_fornecedor = %1;"
                                      "update korva_mat.cotacao_compra_fornecedor set %2"
                                      " where id_cotacao_compra_fornecedor = %1")
                           .arg(id)
                           .arg(condicoes)));
    const std::optional<DecimalExato> t = AtualizaTotalFornecedor(id);
    QVERIFY(t.has_value());
    QCOMPARE(*t, DecimalExato::DeTexto(total));
    QCOMPARE(f.tdb.scalar(QStringLiteral("select valor_total = %2 from korva_mat.cotacao_compra_fornecedor"
                                         " where id_cotacao_compra_fornecedor = %1")
                              .arg(id)
                              .arg(total)),
        QString("t"));
    QVERIFY(!AtualizaTotalFornecedor(-1).has_value());
}

void TstReliabilityConcurrency::twentyBuyersOnOneQuotation()
{
    TestDatabase tdb(TestDatabase::Demo);
    concurrency::Cenario c = cenario(tdb);
    QVERIFY(tdb.exec(setup(c)));
    const concurrency::Resultado r = concurrency::Executa(c, QCoreApplication::applicationFilePath(), 50000);
    qInfo("%d sessions, %d actions in %lld ms: %d prices written, %d closings/reopenings, %d winner computations,"
          " %d clearings, %d suppliers added, %d refused with a message, %d deadlocks retried",
        r.sessoesConcluidas, r.acoes, r.milissegundos, r.precosGravados, r.encerramentos, r.apuracoes, r.cancelamentos,
        r.inclusoes, r.recusas, r.deadlocks);
    QVERIFY2(r.falhas.isEmpty(), qPrintable(r.falhas.mid(0, 20).join(QLatin1Char('\n'))));
    QCOMPARE(r.sessoesConcluidas, c.sessoes);
    QCOMPARE(r.acoes, c.sessoes * c.acoes);
    QCOMPARE(r.perdidas, 0);
    QCOMPARE(r.fantasmas, 0);
    // the run did what it is meant to: prices landed, suppliers were closed and reopened,
    // winners computed and refusals met
    QVERIFY(r.precosGravados > c.sessoes);
    QVERIFY(r.encerramentos > 0);
    QVERIFY(r.apuracoes + r.cancelamentos > 0);
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--sessao") == 0) {
        QCoreApplication app(argc, argv);
        return concurrency::ExecutaSessao(app.arguments().mid(2));
    }
    QApplication app(argc, argv);
    TstReliabilityConcurrency t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_reliability_concurrency.moc"
