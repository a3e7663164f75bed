// The rules of winner selection without a window: suppliers still open, materials
// without any value, the minimum number of participants by value range, computing with
// the BRC coverage check (rolled back when a material is left without winner), and the
// winners computed or cleared by another session meanwhile.

#include "PurchasingFixture.h"
#include "purchasing/quotation/Winners.h"

#include <QtTest>

using namespace korva;

using korva::purchasing::VencedoresCotacao;
namespace TextosVencedor = korva::purchasing::TextosVencedor;

namespace {

constexpr int Base = PurchasingFixture::Base;
// The same number serves as numero_processo and as id_cotacao_compra, so it can key the process
// row, the quotation row and the VencedoresCotacao built from it.
const int Processo = Base + 1;

// Process Base + 1 (company 1) with flour (1001, a BRC type) and crystal sugar (1003)
// requested and suppliers 101 to 104 at positions 1 to 4 (rows Base + 101 ...), all
// closed; `precos` holds "supplier:material:total" entries, 0 elsewhere.
QString cotacao(const QStringList &precos)
{
    // The cross join of four suppliers and two materials gives eight item rows, each with quantity
    // 10 and value 0. Supplier 103, for example, gets the key Base + 103 and position 3. The
    // inserts follow the dependency order: process, quotation, suppliers, items.
    QString sql = QStringLiteral(
        "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, situacao,"
        " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
        " values (2000, %1, date_trunc('day', korva.sysdate()), 'VENCEDORES', 'D', 'POSTGRES', 1, 1);"
        "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo) values (%1, 2000, %1);"
        "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
        " codigo_fornecedor, ordem, codigo_moeda, encerrada)"
        " select %2 + f, %1, f, f - 100, 1, 1 from generate_series(101, 104) f;"
        "insert into korva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor, codigo_material,"
        " codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario, valor_total)"
        " select %2 + f, m, 'KG', 10, 10, 0, 0 from generate_series(101, 104) f, unnest(array[1001, 1003]) m;")
                      .arg(Processo)
                      .arg(Base);
    // An entry must have all three parts. "101:1003:60" sets a total of 60 and a unit price of 6
    // for sugar at supplier 101, which agrees with the quantity of 10.
    for (const QString &p : precos) {
        const QStringList c = p.split(QLatin1Char(':'));
        sql += QStringLiteral("update korva_mat.cotacao_compra_material set valor_unitario = %3 / 10, valor_total = %3"
                              " where id_cotacao_compra_fornecedor = %1 and codigo_material = %2;")
                   .arg(Base + c[0].toInt())
                   .arg(c[1], c[2]);
    }
    // each supplier's total: the sum of its items
    sql += QStringLiteral("update korva_mat.cotacao_compra_fornecedor f set valor_total = (select sum(m.valor_total)"
                          " from korva_mat.cotacao_compra_material m where m.id_cotacao_compra_fornecedor = "
                          "f.id_cotacao_compra_fornecedor)"
                          " where f.id_cotacao_compra = %1;")
               .arg(Processo);
    // The totals come last in the text because they sum the item rows updated just before. A
    // supplier without any entry still has items worth 0, so its total becomes 0 and not null. The
    // tests that need an empty total set it themselves.
    return sql;
}

// Reads the winners straight from the item table as "material:supplier" pairs, so a test does not
// depend on what VencedoresCotacao says about its own work. Sorting by the pair's text makes the
// result comparable with a fixed string such as "1001:102 1003:101". No winners gives an empty
// string.
QString vencedores(PurchasingFixture &f)
{
    return f.tdb
        .rows(QStringLiteral("select m.codigo_material || ':' || f.codigo_fornecedor"
                             " from korva_mat.cotacao_compra_material m join korva_mat.cotacao_compra_fornecedor f"
                             " using (id_cotacao_compra_fornecedor) where f.id_cotacao_compra = %1 and m.vencedor = 1"
                             " order by 1")
                  .arg(Processo))
        .join(QLatin1Char(' '));
}

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Every test function builds its own PurchasingFixture and loads the quotation with
// cotacao() before it creates a VencedoresCotacao, and this happens again for each data row.
class TstQuotationWinners : public QObject
{
    Q_OBJECT
private slots:
    void suppliersStillOpen_data();
    void suppliersStillOpen();
    void materialWithOnlyZeros();
    void minimumParticipants_data();
    void minimumParticipants();
    void computingWithBRC_data();
    void computingWithBRC();
    void serverErrorRollsBack();
    void changedByAnotherSession();
};

void TstQuotationWinners::suppliersStillOpen_data()
{
    QTest::addColumn<QString>("abertos"); // supplier codes set open
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("all closed") << ""
                                << "";
    QTest::newRow("one open") << "102"
                              << "Os participantes (VALE DO IGUAÇU) ainda não encerraram a cotação !";
    // Supplier 101 is at position 1 and 103 at position 3, so the name of 101 is expected first
    // although the codes are listed the other way round.
    QTest::newRow("two open, by position, trade names upper case")
        << "103, 101"
        << "Os participantes (MOINHO SÃO JORGE; USINA SANTA HELENA) ainda não encerraram a cotação !";
}

void TstQuotationWinners::suppliersStillOpen()
{
    QFETCH(QString, abertos);
    QFETCH(QString, mensagem);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao({"101:1001:100", "101:1003:100"})));
    // With no codes the statement would end in "in ()", which PostgreSQL rejects, so the row where
    // all are closed skips the update.
    if (!abertos.isEmpty())
        QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set encerrada = 0"
                                          " where id_cotacao_compra = %1 and codigo_fornecedor in (%2)")
                               .arg(Processo)
                               .arg(abertos)));
    VencedoresCotacao v(Processo);
    QCOMPARE(v.ConfereParticipantesAbertos(), mensagem);
    // The number of codes is the number of commas plus one: "103, 101" has one comma and gives 2.
    // An empty text would also give 1, hence the separate case for 0.
    QCOMPARE(v.ParticipantesAbertos().size(), abertos.isEmpty() ? 0 : int(abertos.count(',') + 1));
}

void TstQuotationWinners::materialWithOnlyZeros()
{
    PurchasingFixture f;
    // Only flour gets prices, so sugar stays at 0 for all four suppliers and is the one material
    // the message may name.
    QVERIFY(f.tdb.exec(cotacao({"101:1001:100", "102:1001:90"})));
    VencedoresCotacao v(Processo);
    QCOMPARE(v.ConfereMaterialSemValor(),
        QStringLiteral("ATENÇÃO: Não foi digitado valor em nenhuma cotação para o material AÇÚCAR CRISTAL."));
    // One cent from a single supplier is enough for the material to count as quoted.
    QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_material set valor_total = 0.01"
                                      " where id_cotacao_compra_fornecedor = %1 and codigo_material = 1003")
                           .arg(Base + 104)));
    // The same object is asked again after the update, so the check has to read the items at each
    // call and not keep its first answer.
    QCOMPARE(v.ConfereMaterialSemValor(), QString());
}

void TstQuotationWinners::minimumParticipants_data()
{
    QTest::addColumn<bool>("faixas");
    QTest::addColumn<QStringList>("precos");
    QTest::addColumn<bool>("semTotal"); // supplier 104's total left empty
    QTest::addColumn<int>("exigido");
    QTest::addColumn<int>("participantes");
    QTest::addColumn<QString>("mensagem");
    const QString cinco = QStringLiteral(
        "ATENÇÃO. De acordo com o valor das cotações deste processo será necessário haver 5 fornecedores "
        "participantes. Por favor, adicione mais participantes ao processo para prosseguir");
    // The supplier totals are 1500, 900, 800 and 700. The highest one picks the range, and 1500
    // lies in the one that asks for five.
    const QStringList ate1500 {"101:1001:1000", "101:1003:500", "102:1001:900", "103:1001:800", "104:1003:700"};
    QTest::newRow("highest 1500, four suppliers: five required") << true << ate1500 << false << 5 << 4 << cinco;
    // Supplier 101 adds up to 600 + 400 = 1000, exactly the end of the first range, so the upper
    // limit has to be inclusive.
    QTest::newRow("highest 1000: three required, four suffice")
        << true << QStringList {"101:1001:600", "101:1003:400", "102:1001:900", "103:1001:800", "104:1003:700"} << false
        << 3 << 4 << "";
    // One cent more, 600 + 400.01 = 1000.01, is the first value of the second range and raises the
    // requirement from 3 to 5.
    QTest::newRow("highest 1000.01: the upper range")
        << true << QStringList {"101:1001:600", "101:1003:400.01", "102:1001:900", "103:1001:800", "104:1003:7"}
        << false << 5 << 4 << cinco;
    // The highest total is 900, so three are required. Supplier 104 has a null total, which leaves
    // exactly the three participants needed and no message.
    QTest::newRow("a supplier without total does not count")
        << true << QStringList {"101:1001:600", "101:1003:300", "102:1001:900", "103:1001:800"} << true << 3 << 3 << "";
    QTest::newRow("no ranges: no minimum") << false << ate1500 << false << 0 << 0 << "";
}

void TstQuotationWinners::minimumParticipants()
{
    QFETCH(bool, faixas);
    QFETCH(QStringList, precos);
    QFETCH(bool, semTotal);
    QFETCH(int, exigido);
    QFETCH(int, participantes);
    QFETCH(QString, mensagem);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao(precos)));
    // Ranges already stored for this parameter record would mix with those of the row, so they are
    // removed first. The row without ranges depends on this delete alone.
    QVERIFY(f.tdb.exec("delete from korva_mat.parametro_cotacao_participante where id_parametro_materiais = 1"));
    // The two ranges meet without a gap at cent precision: up to 1000 asks for 3 participants,
    // from 1000.01 on asks for 5.
    if (faixas)
        QVERIFY(f.tdb.exec("insert into korva_mat.parametro_cotacao_participante (id_param_cotacao_participante,"
                           " id_parametro_materiais, valor_inicial, valor_final, quantidade_participante)"
                           " values (91001, 1, 0, 1000, 3), (91002, 1, 1000.01, 999999999999, 5)"));
    if (semTotal)
        QVERIFY(f.tdb.exec(QStringLiteral("update korva_mat.cotacao_compra_fornecedor set valor_total = null"
                                          " where id_cotacao_compra_fornecedor = %1")
                               .arg(Base + 104)));
    VencedoresCotacao v(Processo);
    const VencedoresCotacao::Minimo m = v.MinimoParticipantes(1.0);
    QCOMPARE(m.exigido, exigido);
    // Without a requirement the number of participants has no bearing on the outcome, so the test
    // leaves it open.
    if (exigido > 0)
        QCOMPARE(m.participantes, participantes);
    QCOMPARE(v.ConfereMinimoParticipantes(1.0), mensagem);
    // another company's parameters have no ranges here
    QCOMPARE(v.ConfereMinimoParticipantes(2.0), QString());
}

void TstQuotationWinners::computingWithBRC_data()
{
    QTest::addColumn<bool>("verificaBRC");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("esperados");
    // The list of winners is empty even though sugar could have had one: the refusal for flour
    // undoes the whole computation, not just its own material.
    QTest::newRow("BRC rules: rolled back")
        << true
        << "ATENÇÃO. Não foi possível obter o Vendedor para o Material (1001-FARINHA DE TRIGO TIPO 1, não há "
           "fornecedor(es) informado(s) com homologação BRC Vigente."
        << "";
    // Sugar goes to 103, whose 50 is below the 60 of supplier 101. Flour is left without winner
    // here too, but nobody objects.
    QTest::newRow("no BRC check: the other material keeps its winner") << false << ""
                                                                       << "1003:103";
}

// Flour is quoted only by the supplier whose BRC homologation expired (104): the server
// leaves it without winner.
void TstQuotationWinners::computingWithBRC()
{
    QFETCH(bool, verificaBRC);
    QFETCH(QString, mensagem);
    QFETCH(QString, esperados);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao({"104:1001:100", "103:1003:50", "101:1003:60"})));
    // The BRC rule is switched on for the company in both rows, so the server applies it either
    // way. The flag passed to Apura decides only whether a material left without winner is
    // refused.
    QVERIFY(f.tdb.exec("update korva_mat.parametro_materiais set utiliza_normativa_brc = 1 where codigo_empresa = 1"));
    VencedoresCotacao v(Processo);
    int chamadas = 0;
    bool viuVencedores = false;
    // The callback runs inside Apura's transaction, after the winners are written and before a
    // refusal rolls them back. That is why it sees a winner in both rows, including the one that
    // ends with none.
    const QString m = v.Apura(QDateTime(QDate::currentDate(), QTime()), QStringLiteral("N"), verificaBRC, [&] {
        ++chamadas;
        viuVencedores = v.ExisteVencedor();
    });
    QCOMPARE(m, mensagem);
    QCOMPARE(chamadas, 1);
    QVERIFY(viuVencedores); // inside the transaction the winners were there
    QVERIFY(!f.db->InTransaction());
    QCOMPARE(vencedores(f), esperados);
    // After the call the object must agree with the table: no winner once rolled back, one once
    // committed.
    QCOMPARE(v.ExisteVencedor(), !esperados.isEmpty());
}

void TstQuotationWinners::serverErrorRollsBack()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao({"101:1001:100", "101:1003:60"})));
    VencedoresCotacao v(Processo);
    // the currencies are converted, and there is no date to convert with
    QVERIFY_THROWS_EXCEPTION(EDBEngineError, v.Apura(QDateTime(), QStringLiteral("S"), false));
    // Tested before the next call because PostgreSQL refuses further statements in a failed
    // transaction. One left open here would also spoil the second half of the test.
    QVERIFY(!f.db->InTransaction());
    QCOMPARE(vencedores(f), QString());
    // a failure of the workspace's own step inside the transaction rolls the winners back
    QVERIFY_THROWS_EXCEPTION(
        EAbort, v.Apura(QDateTime(QDate::currentDate(), QTime()), QStringLiteral("N"), false, [] { Abort(); }));
    QVERIFY(!f.db->InTransaction());
    QCOMPARE(vencedores(f), QString());
}

// The button's caption against what another session did meanwhile.
void TstQuotationWinners::changedByAnotherSession()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cotacao({"101:1001:100", "102:1001:90", "101:1003:60"})));
    VencedoresCotacao v(Processo);
    // The argument tells what the user is about to do: true to compute, false to clear. With no
    // winners recorded, computing is allowed and clearing is refused.
    QCOMPARE(v.ConfereSituacao(true), QString());
    QCOMPARE(v.ConfereSituacao(false), TextosVencedor::CanceladoPorOutroUsuario());
    QCOMPARE(v.Apura(QDateTime(QDate::currentDate(), QTime()), QStringLiteral("N"), true), QString());
    // For flour 90 from supplier 102 beats 100 from 101. Sugar was priced only by 101, and the
    // zeros of the others do not win as lowest values.
    QCOMPARE(vencedores(f), QString("1001:102 1003:101"));
    QCOMPARE(v.ConfereSituacao(false), QString());
    // another session clears them
    QVERIFY(
        f.tdb.exec(QStringLiteral("call korva_mat_pkg_cotacao_compra.cancelar_apuracao_vencedor(%1)").arg(Processo)));
    // The expected text is spelled out here, trailing space included, while the earlier check
    // compares with the constant. Together they hold both the choice of message and its wording.
    QCOMPARE(v.ConfereSituacao(false),
        QStringLiteral("O processo de cancelamento da Apuração do Vencedor já foi feito por outro usuário! Por favor, "
                       "saia e entre novamente neste Processo de Compra para Atualizar sua tela! "));
    // and computes them again
    QVERIFY(f.tdb.exec(
        QStringLiteral("call korva_mat_pkg_cotacao_compra.apurar_vencedor(%1, korva.sysdate(), 'N')").arg(Processo)));
    QCOMPARE(v.ConfereSituacao(true),
        QStringLiteral("O Vencedor já foi apurado por outro usuário! Por favor, saia e entre novamente neste "
                       "Processo de Compra para Atualizar sua tela! "));
    // clearing here
    int chamadas = 0;
    // Clearing takes a callback just as computing does, and it must run exactly once.
    v.Cancela([&] { ++chamadas; });
    QCOMPARE(chamadas, 1);
    QVERIFY(!f.db->InTransaction());
    QCOMPARE(vencedores(f), QString());
    // A count gives a row even when nothing matches, so this "0" shows that the query ran, which
    // an empty list alone does not.
    QCOMPARE(
        f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.cotacao_compra_material m"
                                    " join korva_mat.cotacao_compra_fornecedor f using (id_cotacao_compra_fornecedor)"
                                    " where f.id_cotacao_compra = %1 and m.vencedor = 1")
                         .arg(Processo)),
        QString("0"));
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included at
// its end for the test to link.
QTEST_MAIN(TstQuotationWinners)
#include "tst_quotation_winners.moc"
