// Sending a process's approved purchase orders ("Enviar Orden(s) de Compra") and the
// order document.
//
// The document is produced as a PDF and read back with pdftotext: captions, values, the
// totals against the server's order total, installments as days or dates, one page per
// order, the requests hidden for Paraguay, the currency's total caption, special
// conditions replacing the general ones, the approval block. The window is driven with
// keys where a buyer would (Space on "Enviar", Ctrl+L, Ctrl+E, Esc): printed orders in one
// preview of the last row's year, e-mailed ones ("E-Mail" and "Web") queued as
// notifications with their PDF and the requests' attachments within the size limit, every
// refusal ending the whole send, orders marked sent, the list's status text.

#include "ProcessListFixture.h"
#include "PurchasingFixture.h"
#include "../framework/ReportTestSupport.h"

#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "framework/PrivateFiles.h"
#include "framework/reports/U_Preview.h"
#include "module/GlobalRoutines.h"
#include "purchasing/documents/order/OrderDocument.h"
#include "purchasing/processes/sending/U_CotacaoCompraEnviarOrdemCompra.h"

#include <QAction>
#include <QBuffer>
#include <QPainter>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace korva;

namespace {

// Orders and process are numbered upwards from the fixture's Base. The process and the e-mail
// order get the same number, Base + 1, so a text such as "2000/N" in a document can mean either.
// Checks that must tell them apart look for the number together with its caption ("Processo:" or
// "Ordem de Compra Nº").
constexpr int Base = PurchasingFixture::Base;
const int Processo = Base + 1;
// Orders of the process: e-mail (103), printed (110) and web (108).
const int OrdemEmail = Base + 1;
// The printed and the web order have numbers that differ from the process number, so for these two
// the bare "2000/N" is enough to prove that the order is in a document or left out of it.
const int OrdemImpressa = Base + 2;
const int OrdemWeb = Base + 3;

// One approved order of process 2000/Processo: two items (sugar with a price of four
// decimals, so that its total has more than two; toner with IPI, ICMS and ST), freight,
// discount and surcharge, two installments adding up to the order's total, a request
// behind each item (the sugar's raised in 1999, approved by the manager, with an
// observation; the toner's approved by its own requester).
QString ordem(int numero, int fornecedor, int idFornecedorCotacao, int ano = 2000)
{
    // The statements build on each other. Items come before the update that sums their rounded IPI
    // into the order (960.45 * 10 / 100 = 96.045, stored as 96.05), and that comes before the
    // installments, because the second one is total_ordem_compra less 2000.00. The requests come
    // last since they select id_item_compra from the items. Changing the order would give wrong
    // totals or requests without items. The order year is %4, while the process year stays 2000.
    return QStringLiteral(
        "insert into korva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo,"
        " codigo_fornecedor, codigo_empresa, id_cotacao_compra_fornecedor, id_condicao_pagamento_compra, codigo_indice,"
        " tipo_frete, data_emissao, prazo_entrega, previsao_entrega, observacao, frete, valor_descontos,"
        " valor_acrescimos, ipi, sequencial_local_entrega, codigo_usuario, codigo_funcionario, liberada, aprovado,"
        " data_aprovacao, enviada)"
        " values (%4, %1, 2000, %5, %2, 1, %3, 3, 1, 'F', '2000-03-05', 10, '2000-03-15',"
        " 'Entregar em horário comercial.', 15.50, 5.00, 2.25, 0, 1, 'POSTGRES', 1, 1, 'S', '2000-03-06 10:00', 0);"
        "insert into korva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material,"
        " codigo_unidade_medida, quantidade, valor_unitario, valor_total, percentual_ipi, percentual_icms,"
        " valor_icms_st, marca) values"
        " (%4, %1, 1003, 'KG', 1234.5, 3.1234, 3855.8373, 0, 12, 0, 'SANTA HELENA'),"
        " (%4, %1, 4003, 'UN', 3, 320.15, 960.45, 10, 18, 12.34, 'HP');"
        "update korva_mat.ordem_compra o set ipi = (select sum(round(i.quantidade * i.valor_unitario"
        " * i.percentual_ipi / 100, 2)) from korva_mat.item_compra i where i.ano_ordem_compra = o.ano_ordem_compra"
        " and i.numero_ordem_compra = o.numero_ordem_compra) where o.ano_ordem_compra = %4 and o.numero_ordem_compra = "
        "%1;"
        "insert into korva_mat.pagamento_compra (ano_processo, numero_processo, codigo_fornecedor,"
        " codigo_forma_pagamento, ano_ordem_compra, numero_ordem_compra, dias, data_vencimento, valor_parcela)"
        " select 2000, %5, %2, 3, %4, %1, 30, timestamp '2000-04-14', 2000.00 union all"
        " select 2000, %5, %2, 5, %4, %1, 60, timestamp '2000-05-14',"
        "   korva_mat_pkg_cotacao_compra.total_ordem_compra(%4, %1) - 2000.00;"
        "insert into korva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,"
        " codigo_material, codigo_unidade_medida, quantidade, aprovado, data_aprovacao, autorizante, codigo_usuario,"
        " codigo_funcionario, observacao, codigo_objeto_custo, codigo_empenho, ano_processo, numero_processo,"
        " id_item_compra)"
        " select 1999, %1, 1, timestamp '1999-12-20', 1003, 'KG', 1234.5, 'S', timestamp '1999-12-21 09:30', "
        "'GERENTE_COMPRAS',"
        "   'COMPRADOR', 2, 'Urgente para a produção.', 110, 3101, 2000, %5, i.id_item_compra"
        "   from korva_mat.item_compra i where i.ano_ordem_compra = %4 and i.numero_ordem_compra = %1"
        "    and i.codigo_material = 1003 union all"
        " select 2000, %1, 1, timestamp '2000-02-20', 4003, 'UN', 3, 'S', timestamp '2000-02-21 09:30', 'COMPRADOR',"
        "   'COMPRADOR', 1, null, 310, 3301, 2000, %5, i.id_item_compra"
        "   from korva_mat.item_compra i where i.ano_ordem_compra = %4 and i.numero_ordem_compra = %1"
        "    and i.codigo_material = 4003;")
        .arg(numero)
        .arg(fornecedor)
        .arg(idFornecedorCotacao)
        .arg(ano)
        .arg(Processo);
}

// Process 2000/Processo, closed, with the three suppliers of its quotation and their
// approved orders; the last order of the given year.
QString cenario(int anoUltimaOrdem = 2000)
{
    // The three supplier rows get the ids Processo + 10 to + 12, and the same ids are handed to
    // ordem(), which ties an order to its supplier row. The formats 'E', 'I' and 'W' are what the
    // grid shows as "E-Mail", "Impresso" and "Web". Only the web order takes anoUltimaOrdem:
    // cenario(2001) leaves the other two in 2000 and makes the last grid row one of 2001.
    return QStringLiteral(
               "insert into korva_mat.processo_compra (ano_processo, numero_processo, data_abertura, descricao, "
               "situacao,"
               " codigo_usuario, codigo_empresa, sequencial_local_entrega)"
               " values (2000, %1, '2000-03-01', 'TESTE ENVIO', 'E', 'POSTGRES', 1, 1);"
               "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
               " values (%1, 2000, %1);"
               "insert into korva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor, id_cotacao_compra,"
               " codigo_fornecedor, ordem, codigo_moeda, formato_envio, id_condicao_pagamento_compra, encerrada,"
               " nome_vendedor) values"
               " (%1 + 10, %1, 103, 1, 1, 'E', 3, 1, 'Marcos Prado'),"
               " (%1 + 11, %1, 110, 2, 1, 'I', 3, 1, null),"
               " (%1 + 12, %1, 108, 3, 1, 'W', 3, 1, null);")
               .arg(Processo)
        + ordem(OrdemEmail, 103, Processo + 10) + ordem(OrdemImpressa, 110, Processo + 11)
        + ordem(OrdemWeb, 108, Processo + 12, anoUltimaOrdem);
}

// A request attachment of the sugar request (1999/OrdemEmail) with the given name, size
// and flag.
QString anexo(int id, const QString &nome, int tamanho, int enviar = 1, const QString &letra = QStringLiteral("a"))
{
    // The content is letra repeated tamanho times, so one ASCII letter gives exactly tamanho
    // bytes, which the size limit tests count on. The name is put between quotes as it is, and the
    // later .arg calls scan it as well, so nome must hold neither a single quote nor a percent
    // sign followed by a digit. With enviar = 0 the attachment is stored but not meant for the
    // supplier.
    return QStringLiteral("insert into korva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
                          " ano_solicitacao, numero_solicitacao, nome_arquivo, anexo, enviar_fornecedor)"
                          " values (%1, 1999, %2, '%3', convert_to(repeat('%6', %4), 'UTF8'), %5);")
        .arg(Base + id)
        .arg(OrdemEmail)
        .arg(nome)
        .arg(tamanho)
        .arg(enviar)
        .arg(letra);
}

// pdftotext gives the ligatures of the font as single characters ("ﬁ").
QString semLigaturas(QString t)
{
    // The argument is a copy, so the caller's text stays as it was. Without this step an expected
    // text such as "certificado de análise" would not be found, because the PDF may give its "fi"
    // as one character.
    return t.replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"))
        .replace(QChar(0xFB00), QStringLiteral("ff"))
        .replace(QChar(0xFB03), QStringLiteral("ffi"))
        .replace(QChar(0xFB04), QStringLiteral("ffl"));
}

// Turns a figure read from the server as text into the form the document prints, for example
// 4816.29 into 4.816,29. It goes through DecimalExato and not through a double, so no cent can
// change on the way to the comparison.
QString dinheiro(const QString &valor)
{
    return FormatDecimal(QStringLiteral(",0.00"), DecimalExato::DeTexto(valor));
}

// Lines of a text that contain every part, in order.
bool temLinha(const QString &texto, const QStringList &partes)
{
    // The search for a part starts where the previous one ended, so parts can't overlap: in "1
    // 1.234,5 KG" the part "1" takes the first character and "1.234,5" is found after it. Taking
    // the leftmost match can't miss an order that exists. Parts are plain substrings, so "Total:"
    // is also found inside "Sub Total:", and a short part such as "1" proves little without its
    // neighbours.
    for (const QString &linha : texto.split(QLatin1Char('\n'))) {
        qsizetype pos = 0;
        bool todas = true;
        for (const QString &p : partes) {
            pos = linha.indexOf(p, pos);
            if (pos < 0) {
                todas = false;
                break;
            }
            pos += p.size();
        }
        if (todas)
            return true;
    }
    return false;
}

// Produces the document of the given orders (IN-list key 1) as a PDF and reads it back.
struct Documento
{
    // The temporary folder belongs to the struct, so the PDF exists as long as the Documento does.
    // texto and paginas are replaced by a new run, but produzidas is only appended to; the tests
    // therefore take a fresh Documento for a further run.
    QTemporaryDir dir;
    QString arquivo;
    QString texto;
    int paginas = 0;
    QList<QPair<qint64, qint64>> produzidas;

    // ano must be the year of the orders, since an order of another year is not produced even when
    // its number is in the list. numero = 0 takes the orders of the list; another value narrows
    // the run to that one order.
    void produz(const QList<int> &ordens, qint64 ano = 2000, qint64 numero = 0)
    {
        // Key 1 is shared by successive runs of a test. Without clearing it, a second Documento
        // would also print the orders that the first one had put there.
        LimpaClausulaIn(1);
        for (int o : ordens)
            InsereClausulaIn(1, o);
        TOrderDocument doc;
        // The callback is set before Abre and ExportPdf, so a report from either step is recorded.
        // It captures this, which holds because doc is local to produz and ends before the
        // Documento.
        doc.OrdemProduzida = [this](qint64 a, qint64 n) {
            produzidas << qMakePair(a, n);
        };
        // The arguments are key, order number and year, so number and year stand the other way
        // round than in produz. Both are qint64, and the compiler would not notice if they were
        // swapped.
        doc.Abre(1, numero, ano);
        arquivo = dir.filePath(QStringLiteral("ordem.pdf"));
        doc.Report()->ExportPdf(arquivo);
        // ligatures ("ﬁ") read as their letters
        texto = semLigaturas(PdfText(arquivo));
        paginas = PdfPages(arquivo);
    }
};

// Records every message with its kind; answers from a script (Yes when it runs out).
struct Mensagens
{
    // textos and tipos grow together, so the same index in both means the same message. respostas
    // is consumed from the front, one answer per message and not per question: a refusal or a
    // warning takes an answer too.
    QStringList textos;
    QList<MsgKind> tipos;
    QList<MsgAnswer> respostas;
    // The responder keeps a pointer to this object. Create it before the action whose messages are
    // wanted, and keep it alive until the last message of the test has been answered.
    Mensagens()
    {
        SetMessageResponder([this](MsgKind k, const QString &t, MsgButtons) {
            textos << t;
            tipos << k;
            return respostas.isEmpty() ? MsgAnswer::Yes : respostas.takeFirst();
        });
    }
};

// Opens the sending window of the test process; `corpo` runs in the shown window,
// `preview` in each preview it opens (closed afterwards).
struct Envio
{
    // The counters are not reset by executa, so a second send in the same test takes a new Envio
    // if it wants to count its own previews. paginasPreview holds the page count of the latest
    // preview.
    int previews = 0;
    QStringList textosPreview;
    int paginasPreview = 0;
    bool aberta = false;

    // The handler is installed first because MostraEnvioOrdemCompra opens the window as a dialog
    // and the handler has to be waiting for it. Then corpo acts in the window; a preview opened by
    // its click on "Enviar" arrives at the same handler, which is why the dialog's type is looked
    // at first. Whatever corpo must compare with the open window has to happen inside it.
    void executa(const std::function<void(TF_CotacaoCompraEnviarOrdemCompra *)> &corpo,
        const std::function<void(TF_Preview *)> &preview = {})
    {
        PurchasingFixture::drive([&](QDialog *d) {
            if (auto *p = qobject_cast<TF_Preview *>(d)) {
                ++previews;
                paginasPreview = p->PageCount();
                if (preview)
                    preview(p);
                return;
            }
            auto *w = qobject_cast<TF_CotacaoCompraEnviarOrdemCompra *>(d);
            // Inside a lambda QVERIFY leaves the lambda alone: the failure is recorded, but the
            // test function goes on after executa. aberta is set after this check, so a test can
            // ask it whether the window was really reached.
            QVERIFY(w);
            aberta = true;
            // Qt delivers shortcuts such as Ctrl+L and Ctrl+E to the active window, so corpo must
            // not send keys before the activation has taken effect.
            w->activateWindow();
            QApplication::setActiveWindow(w);
            QVERIFY(QTest::qWaitForWindowActive(w));
            corpo(w);
        });
        MostraEnvioOrdemCompra(2000, Processo);
        // The handler refers to corpo and preview, which end with this call. Removing it keeps a
        // later dialog from calling into them.
        SetModalHook({});
    }
};

// Marks or clears "Enviar" and sets "Formato Envio" of the row of an order, through the
// grid's model as the cell editors do.
void escolhe(TF_CotacaoCompraEnviarOrdemCompra *w, int ordemCompra, bool enviar, const QString &formato = {})
{
    // The row found in the dataset is used as the row of the grid's model, so both must keep the
    // same order. Rows are matched by order number without the year, which is enough because the
    // three numbers differ even when the last order is of 2001. An empty formato leaves the row's
    // format alone; otherwise it is the text shown in the grid, such as "Impresso", not the stored
    // letter.
    QAbstractItemModel *m = w->cxGrid1DBTableView1->model();
    TDataSet *q = w->Q_Fornecedor;
    for (int r = 0; r < q->RowCount(); ++r) {
        if (q->RowValue(r, q->FieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))->Index()).toInt() != ordemCompra)
            continue;
        QVERIFY(m->setData(m->index(r, TF_CotacaoCompraEnviarOrdemCompra::ColEnviar),
            enviar ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
        if (!formato.isEmpty())
            QVERIFY(m->setData(m->index(r, TF_CotacaoCompraEnviarOrdemCompra::ColFormatoEnvio), formato, Qt::EditRole));
        return;
    }
    // Reached when no row has the number. QFAIL leaves this helper only, so the caller goes on
    // with the failure already recorded.
    QFAIL("order not in the grid");
}

// The window opens with its three rows marked, so a test that wants an empty selection has to
// clear them first.
void todosDesmarcados(TF_CotacaoCompraEnviarOrdemCompra *w)
{
    for (int o : {OrdemEmail, OrdemImpressa, OrdemWeb})
        escolhe(w, o, false);
}

QString enviada(const PurchasingFixture &f, int ordemCompra, int ano = 2000)
{
    // rows() joins the columns with '|' and writes a null as "<null>": an order not sent reads
    // "0|<null>", a sent one "1|" and the date. An order that is not found gives an empty string,
    // so for the web order of cenario(2001) the year must be passed.
    const QStringList r = f.tdb.rows(QStringLiteral("select enviada, to_char(data_envio, 'YYYY-MM-DD HH24:MI:SS')"
                                                    " from korva_mat.ordem_compra"
                                                    " where ano_ordem_compra = %1 and numero_ordem_compra = %2")
                                         .arg(ano)
                                         .arg(ordemCompra));
    return r.isEmpty() ? QString() : r.first();
}

QString hoje(const PurchasingFixture &f)
{
    // The day comes from the server's clock and not from the test's machine, because data_envio is
    // compared with it. It is cut to midnight: a sent order is expected to carry the date with the
    // time 00:00:00.
    return f.tdb.scalar(QStringLiteral("select to_char(date_trunc('day', korva.sysdate()), 'YYYY-MM-DD HH24:MI:SS')"));
}

// The notifications queued for the test's orders: key, recipients, sender and the
// attachments' names.
QStringList notificacoes(const PurchasingFixture &f)
{
    // The key is the year directly followed by the order number, so the filter '2000%' keeps
    // orders of 2000. Ordering by id gives the notifications in the order they were queued, and
    // string_agg does the same for the attachments, so the tests compare the sequence too. A
    // notification without attachments ends in an empty column and not in "<null>".
    return f.tdb.rows(QStringLiteral(
        "select n.chave, n.destinatario, n.remetente, n.tabela, n.id_processo_notificacao,"
        "       coalesce((select string_agg(a.nome_arquivo, ',' order by a.id_notificacao_anexo)"
        "                   from korva.notificacao_anexo a where a.id_notificacao = n.id_notificacao), '')"
        "  from korva.notificacao n"
        " where n.tabela = 'KORVA_MAT.ORDEM_COMPRA' and n.chave like '2000%'"
        " order by n.id_notificacao"));
}

} // namespace

// QtTest runs a slot once for each row of the slot with the same name and "_data". The mask and
// caption tests call plain functions and need no database. The document tests build the report
// without the sending window, and from tecladoMarcaEEnvia on that window is opened, in the last
// test through the list's own shortcut.
class TstPurchasingOrderSending : public QObject
{
    Q_OBJECT
private slots:
    void mascaraCnpj_data();
    void mascaraCnpj();
    void legendaTotal_data();
    void legendaTotal();

    void documentoLeComoOrdemDeCompra();
    void documentoParcelas_data();
    void documentoParcelas();
    void documentoUmaPaginaPorOrdem();
    void documentoSolicitacoes_data();
    void documentoSolicitacoes();
    void documentoMoedaDolar();
    void documentoCondicoesEspeciaisSubstituemGerais();
    void documentoAprovacaoManual();
    void documentoLongoContinua();
    void documentoImagem();

    void tecladoMarcaEEnvia();
    void nenhumaMarcadaRecusa();
    void naoEnviaEmailMasImprime();
    void impressasDoAnoDaUltimaLinha();
    void emailEWebEnfileirados();
    void recusasEncerramEnvio_data();
    void recusasEncerramEnvio();
    void anexoAcimaDoLimite();
    void pdfAcimaDoLimite();
    void nomesDeAnexoFicamNaPastaPrivada();
    void listaMostraAguardandoRecebimento();
};

// The rows fix one rule: a mask is applied when the digits fill its places, and otherwise the
// digits come back untouched. With 14 digits and 14 places, 12345678000195 becomes
// 12.345.678/0001-95.
void TstPurchasingOrderSending::mascaraCnpj_data()
{
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("cnpj") << "12345678000195"
                          << "99.999.999/9999-99"
                          << "12.345.678/0001-95";
    // A mask in edit mask form has "0" as the digit place and a tail after the first semicolon.
    // The tail must be dropped, otherwise ";0;_" would show up in the result or count as one more
    // place.
    QTest::newRow("edit mask tail") << "12345678000195"
                                    << "00.000.000/0000-00;0;_"
                                    << "12.345.678/0001-95";
    // The C++ literal is the mask \9-99.99. The backslash makes the first 9 a character to print,
    // so four places remain for 1234: 9, then "-12", then ".34".
    QTest::newRow("escaped literal") << "1234"
                                     << "\\9-99.99"
                                     << "9-12.34";
    // Nine digits for fourteen places: the number is printed as it is, not half filled or padded.
    // The next row does the same with the eleven digits of a CPF, which a supplier who is a person
    // may have.
    QTest::newRow("too few digits") << "678901234"
                                    << "99.999.999/9999-99"
                                    << "678901234";
    QTest::newRow("cpf with cnpj mask") << "67890123450"
                                        << "99.999.999/9999-99"
                                        << "67890123450";
    QTest::newRow("no mask") << "12345678000195"
                             << ""
                             << "12345678000195";
}

void TstPurchasingOrderSending::mascaraCnpj()
{
    QFETCH(QString, digitos);
    QFETCH(QString, mascara);
    QFETCH(QString, esperado);
    QCOMPARE(purchasing::AplicaMascara(digitos, mascara), esperado);
}

// The caption depends on the currency's name, compared without case, accents or outer blanks. A
// name that is not recognised, the empty one included, falls back to the plain "Total:".
void TstPurchasingOrderSending::legendaTotal_data()
{
    QTest::addColumn<QString>("moeda");
    QTest::addColumn<QString>("legenda");
    QTest::newRow("dolar") << "DOLAR"
                           << "Total USD:";
    QTest::newRow("dolar with accent and blanks") << " dólar "
                                                  << "Total USD:";
    QTest::newRow("guarani") << "GUARANI"
                             << "Total GS:";
    QTest::newRow("real") << "REAL"
                          << "Total:";
    // The whole name must match, not its beginning: after the accent is removed this is "DOLAR
    // AMERICANO", which is not "DOLAR", so the caption stays neutral.
    QTest::newRow("american dollar") << "DÓLAR AMERICANO"
                                     << "Total:";
    QTest::newRow("empty") << ""
                           << "Total:";
}

void TstPurchasingOrderSending::legendaTotal()
{
    QFETCH(QString, moeda);
    QFETCH(QString, legenda);
    QCOMPARE(purchasing::LegendaTotal(moeda), legenda);
}

void TstPurchasingOrderSending::documentoLeComoOrdemDeCompra()
{
    // The e-mail order is read from top to bottom of its page. The supplier comes from supplier
    // row Processo + 10, the one with a seller's name, and the items, installments and requests
    // are those written by ordem().
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    Documento d;
    d.produz({OrdemEmail});
    QCOMPARE(d.paginas, 1);
    // The callback must report the order once, with year and number. The sending window needs to
    // know which orders were really produced, and this is the report's way of saying so.
    QCOMPARE(d.produzidas, (QList<QPair<qint64, qint64>> {{2000, OrdemEmail}}));
    const QString &t = d.texto;
    // heading, company and billing
    QVERIFY2(t.contains(QStringLiteral("ORDEM DE COMPRA")), qPrintable(t));
    QVERIFY(temLinha(t, {QStringLiteral("Ordem de Compra Nº"), QStringLiteral("2000/%1").arg(OrdemEmail)}));
    QVERIFY(temLinha(t, {QStringLiteral("Processo:"), QStringLiteral("2000/%1").arg(Processo)}));
    QVERIFY(temLinha(t, {QStringLiteral("KORVA ALIMENTOS S.A.")}));
    QVERIFY(temLinha(t,
        {QStringLiteral("Faturar para:"), QStringLiteral("KORVA ALIMENTOS S.A."),
            QStringLiteral("CNPJ: 12.345.678/0001-95")}));
    // supplier, its CNPJ through the mask
    QVERIFY(temLinha(t, {QStringLiteral("Fornecedor:"), QStringLiteral("103 - USINA AÇUCAREIRA SANTA HELENA S.A.")}));
    QVERIFY(temLinha(t, {QStringLiteral("CNPJ:"), QStringLiteral("61.234.567/0001-80")}));
    QVERIFY(temLinha(t, {QStringLiteral("Vendedor(a):"), QStringLiteral("Marcos Prado")}));
    // terms: freight FOB, ten days from the issue date, the installments' text, currency, place
    QVERIFY(temLinha(t, {QStringLiteral("Frete:"), QStringLiteral("FOB")}));
    QVERIFY(temLinha(t, {QStringLiteral("Prazo de Entrega:"), QStringLiteral("10 Dia(s) (15/03/2000)")}));
    QVERIFY(temLinha(t, {QStringLiteral("Condição de Pagamento:"), QStringLiteral("30 DIAS 14/04/2000")}));
    QVERIFY(temLinha(t, {QStringLiteral("Moeda:"), QStringLiteral("REAL")}));
    QVERIFY(temLinha(t, {QStringLiteral("Local de Entrega:"), QStringLiteral("FÁBRICA CAMPINAS")}));
    // the item table: the supplier's name of the sugar, quantities and prices as typed
    QVERIFY(temLinha(t,
        {QStringLiteral("SEQ."), QStringLiteral("QTDE"), QStringLiteral("UND"), QStringLiteral("PRODUTO"),
            QStringLiteral("MARCA"), QStringLiteral("IPI"), QStringLiteral("ICMS"), QStringLiteral("ST"),
            QStringLiteral("TOTAL")}));
    QVERIFY(
        temLinha(t, {QStringLiteral("COD.")}) && temLinha(t, {QStringLiteral("INTERNO"), QStringLiteral("UNITÁRIO")}));
    // The quantity and the price keep the decimals they were given: 1234.5 prints as 1.234,5 and
    // 3.1234 as 3,1234, not rounded to cents. Amounts such as the line total have two decimals.
    QVERIFY(temLinha(t,
        {QStringLiteral("1"), QStringLiteral("1.234,5"), QStringLiteral("KG"), QStringLiteral("1003"),
            QStringLiteral("AÇÚCAR CRISTAL SANTA HELENA SC 50KG"), QStringLiteral("SANTA HELENA"),
            QStringLiteral("3,1234")}));
    // the toner: IPI 96,05, ICMS 172,88, ST 12,34, total 960,45 + 96,05 + 172,88 + 12,34
    QVERIFY(temLinha(t,
        {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("UN"), QStringLiteral("4003"),
            QStringLiteral("320,15"), QStringLiteral("96,05"), QStringLiteral("172,88"), QStringLiteral("12,34"),
            QStringLiteral("1.241,72")}));

    // totals: each line against the server's figures, the total the server's order total
    const QStringList s = f.tdb.rows(QStringLiteral(
        "select sum(round(i.valor_total, 2)), o.frete, o.ipi,"
        "       sum(round(i.quantidade * i.valor_unitario * i.percentual_icms / 100, 2)),"
        "       sum(round(i.valor_icms_st, 2)), o.valor_descontos, o.valor_acrescimos,"
        "       korva_mat_pkg_cotacao_compra.total_ordem_compra(o.ano_ordem_compra, o.numero_ordem_compra)"
        "  from korva_mat.ordem_compra o join korva_mat.item_compra i using (ano_ordem_compra, numero_ordem_compra)"
        " where o.ano_ordem_compra = 2000 and o.numero_ordem_compra = %1"
        " group by o.ano_ordem_compra, o.numero_ordem_compra, o.frete, o.ipi, o.valor_descontos, o.valor_acrescimos")
                                         .arg(OrdemEmail));
    // The group by gives one row for the order. Were it missing, s.first() below would have
    // nothing to return.
    QCOMPARE(s.size(), 1);
    const QStringList v = s.first().split(QLatin1Char('|'));
    // The captions stand in the order of the query's eight columns, so v[i] is the figure for
    // legendas[i]; a change to one needs the same change in the other. For the last caption the
    // amount matters, since "Total:" alone would also match the "Sub Total:" line.
    const char *legendas[] = {"Sub Total:", "Frete:", "IPI:", "ICMS:", "ST:", "Descontos:", "Acréscimos:", "Total:"};
    for (int i = 0; i < 8; ++i)
        QVERIFY2(temLinha(t, {QString::fromUtf8(legendas[i]), dinheiro(v[i])}),
            qPrintable(QStringLiteral("%1 %2\n%3").arg(QString::fromUtf8(legendas[i]), dinheiro(v[i]), t)));
    // the sugar's total rounded as the server rounds it (3.855,84), not cut (3.855,83)
    QVERIFY(temLinha(t, {QStringLiteral("Sub Total:"), QStringLiteral("4.816,29")}));
    // The figure can be followed by hand: 4816.29 for the items, plus freight 15.50, IPI 96.05,
    // ICMS 635.58 (462.70 for the sugar and 172.88 for the toner) and ST 12.34, less the discount
    // 5.00, plus the surcharge 2.25, gives 5573.01.
    QVERIFY(temLinha(t, {QStringLiteral("Total:"), QStringLiteral("5.573,01")}));

    // the requests behind the items, with the ledger account (no unified chart)
    QVERIFY(temLinha(t,
        {QStringLiteral("Solicitação:"), QStringLiteral("1999 / %1").arg(OrdemEmail), QStringLiteral("Solicitante:"),
            QStringLiteral("CARLOS EDUARDO MARTINS")}));
    QVERIFY(temLinha(t, {QStringLiteral("Conta Contábil:"), QStringLiteral("1.1.04.001 - MATÉRIAS-PRIMAS")}));
    QVERIFY(!t.contains(QStringLiteral("Empenho:")));
    QVERIFY(temLinha(t,
        {QStringLiteral("Aprovado Eletronicamente por:"),
            QStringLiteral("ROBERTO NOGUEIRA SANTOS (GERENTE_COMPRAS) - 21/12/1999 09:30")}));
    // Both requests are approved, but the toner's has COMPRADOR as user and as approver. An
    // approval by the requester is not printed, which leaves the sugar's line as the single one.
    QCOMPARE(t.count(QStringLiteral("Aprovado Eletronicamente por:")), 1); // the toner's own requester approved
    QVERIFY(temLinha(t, {QStringLiteral("Observação:"), QStringLiteral("Urgente para a produção.")}));
    // the special condition of the sugar's group in place of the company's general ones
    QVERIFY(t.contains(QStringLiteral("LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO")));
    QVERIFY(temLinha(t, {QStringLiteral("1."), QStringLiteral("Açúcar com certificado de análise por lote")}));
    QVERIFY(!t.contains(QStringLiteral("A nota fiscal deverá mencionar")));
    // no approval recorded for the order: the manual approval block
    QVERIFY(temLinha(t, {QStringLiteral("Data"), QStringLiteral("Gerente"), QStringLiteral("Aprovação")}));
    QVERIFY(!t.contains(QStringLiteral("Aprovada Eletronicamente")));
}

// ordem() stores both the days (30 and 60) and the due dates (14/04 and 14/05/2000) of the
// installments. The company's parameter only chooses which of the two columns is printed and under
// which caption, so the amounts are the same in both rows.
void TstPurchasingOrderSending::documentoParcelas_data()
{
    QTest::addColumn<int>("imprimePrazo");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("primeira");
    QTest::addColumn<QString>("segunda");
    QTest::newRow("days") << 0 << "Dias Vencimento"
                          << "30"
                          << "60";
    QTest::newRow("dates") << 1 << "Data Vencimento"
                           << "14/04/2000"
                           << "14/05/2000";
}

void TstPurchasingOrderSending::documentoParcelas()
{
    QFETCH(int, imprimePrazo);
    QFETCH(QString, legenda);
    QFETCH(QString, primeira);
    QFETCH(QString, segunda);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    QVERIFY(f.tdb.exec(
        QStringLiteral("update korva_mat.parametro_materiais set imprime_prazo_pgto_oc = %1 where codigo_empresa = 1")
            .arg(imprimePrazo)));
    Documento d;
    d.produz({OrdemImpressa});
    // The expected second amount is what remains after the first 2000.00. With the order's total
    // of 5573.01 this is 3.573,01, the same figure ordem() stored.
    const QString segundaParcela = dinheiro(f.tdb.scalar(
        QStringLiteral("select korva_mat_pkg_cotacao_compra.total_ordem_compra(2000, %1) - 2000").arg(OrdemImpressa)));
    QVERIFY2(temLinha(d.texto, {QStringLiteral("Parcela"), legenda, QStringLiteral("Valor")}), qPrintable(d.texto));
    QVERIFY(temLinha(d.texto, {QStringLiteral("1"), primeira, QStringLiteral("2.000,00")}));
    QVERIFY(temLinha(d.texto, {QStringLiteral("2"), segunda, segundaParcela}));
    // The caption of the other setting must be absent; otherwise a document printing both columns
    // would pass.
    QVERIFY(!d.texto.contains(imprimePrazo ? QStringLiteral("Dias Vencimento") : QStringLiteral("Data Vencimento")));
}

void TstPurchasingOrderSending::documentoUmaPaginaPorOrdem()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    Documento d;
    d.produz({OrdemEmail, OrdemImpressa, OrdemWeb});
    QCOMPARE(d.paginas, 3);
    QCOMPARE(
        d.produzidas, (QList<QPair<qint64, qint64>> {{2000, OrdemEmail}, {2000, OrdemImpressa}, {2000, OrdemWeb}}));
    // pdftotext ends a page with a form feed, so three pages split into their three texts and an
    // empty piece at the end. For that reason the size is checked with "at least" and pages are
    // taken by index from the front.
    const QStringList paginas = d.texto.split(QLatin1Char('\f'));
    QVERIFY(paginas.size() >= 3);
    const int ordens[] = {OrdemEmail, OrdemImpressa, OrdemWeb};
    const char *fornecedores[] = {"USINA AÇUCAREIRA", "PAPELARIA E INFORMÁTICA CENTRAL", "ELETRO INDUSTRIAL PAULISTA"};
    // The three arrays run in step: page i must belong to order i and to supplier i, in the
    // sequence the orders were put into the list. One "Sub Total:" on a page shows that no totals
    // have slipped over from its neighbour.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(temLinha(paginas[i], {QStringLiteral("Ordem de Compra Nº"), QStringLiteral("2000/%1").arg(ordens[i])}));
        QVERIFY(paginas[i].contains(QString::fromUtf8(fornecedores[i])));
        QCOMPARE(paginas[i].count(QStringLiteral("Sub Total:")), 1);
    }
    // one order alone (numero), the others of the IN-list left out
    Documento um;
    um.produz({OrdemEmail, OrdemImpressa, OrdemWeb}, 2000, OrdemImpressa);
    QCOMPARE(um.paginas, 1);
    QVERIFY(um.texto.contains(QStringLiteral("2000/%1").arg(OrdemImpressa)));
    // The web order is the one to look for here. The e-mail order's number equals the process
    // number, which is printed on the page anyway, so its absence can't be shown with the bare
    // number.
    QVERIFY(!um.texto.contains(QStringLiteral("2000/%1").arg(OrdemWeb)));
    // an order of another year than the run's is not in it
    Documento outroAno;
    outroAno.produz({OrdemEmail}, 2001);
    // The order exists and is in the list, but the run is for 2001. Nothing is reported as
    // produced, so a caller that marks orders as sent from these reports would mark none.
    QCOMPARE(outroAno.produzidas.size(), 0);
    QVERIFY(!outroAno.texto.contains(QStringLiteral("Ordem de Compra Nº")));
}

// conta is the caption expected for the account line of a request. An empty value stands for the
// case in which the requests are not printed, and the test branches on that.
void TstPurchasingOrderSending::documentoSolicitacoes_data()
{
    QTest::addColumn<int>("pais");
    QTest::addColumn<int>("planoUnificado");
    QTest::addColumn<QString>("conta");
    QTest::newRow("brazil, ledger account") << 1058 << 0 << "Conta Contábil:";
    QTest::newRow("brazil, unified chart") << 1058 << 1 << "Empenho:";
    QTest::newRow("paraguay") << 5860 << 0 << "";
}

void TstPurchasingOrderSending::documentoSolicitacoes()
{
    QFETCH(int, pais);
    QFETCH(int, planoUnificado);
    QFETCH(QString, conta);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    QVERIFY(
        f.tdb.exec(QStringLiteral("update korva.config_korva set codigo_pais_empresa = %1, plano_contas_unificado = %2")
                       .arg(pais)
                       .arg(planoUnificado)));
    Documento d;
    d.produz({OrdemEmail});
    const QString solicitacao = QStringLiteral("1999 / %1").arg(OrdemEmail);
    // The request of the e-mail order has a number, an observation and a caption of its own, and
    // none of them may remain. The check on the sugar's name makes sure that the page was produced
    // and isn't merely blank.
    if (conta.isEmpty()) {
        // Paraguay: no request under the items; the items themselves are there
        QVERIFY(!d.texto.contains(QStringLiteral("Solicitação:")));
        QVERIFY(!d.texto.contains(solicitacao));
        QVERIFY(!d.texto.contains(QStringLiteral("Urgente para a produção.")));
        QVERIFY(d.texto.contains(QStringLiteral("AÇÚCAR CRISTAL SANTA HELENA SC 50KG")));
        return;
    }
    QVERIFY(temLinha(d.texto, {QStringLiteral("Solicitação:"), solicitacao}));
    // The order has two items with a request behind each, so the caption must occur twice. With
    // the unified chart it introduces the request's codigo_empenho (3101 for the sugar) instead of
    // the ledger account.
    QCOMPARE(d.texto.count(conta), 2);
    if (planoUnificado)
        QVERIFY2(temLinha(d.texto, {QStringLiteral("Empenho:"), QStringLiteral("3101 - ")}), qPrintable(d.texto));
    else
        QVERIFY(!d.texto.contains(QStringLiteral("Empenho:")));
}

void TstPurchasingOrderSending::documentoMoedaDolar()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    // The e-mail order gets the dollar and the web order the guarani, while the printed one keeps
    // the REAL set by ordem(). One run over the three shows that the caption is chosen anew for an
    // order and not carried over from the one before.
    QVERIFY(f.tdb.exec(
        QStringLiteral("insert into korva_fin.indice (codigo_indice, descricao, cifra) values (90, 'DOLAR', 'US$'), "
                       "(91, 'GUARANI', 'Gs');"
                       "update korva_mat.ordem_compra set codigo_indice = 90 where numero_ordem_compra = %1;"
                       "update korva_mat.ordem_compra set codigo_indice = 91 where numero_ordem_compra = %2;")
            .arg(OrdemEmail)
            .arg(OrdemWeb)));
    Documento d;
    d.produz({OrdemEmail, OrdemImpressa, OrdemWeb});
    const QStringList paginas = d.texto.split(QLatin1Char('\f'));
    const QString total = dinheiro(f.tdb.scalar(
        QStringLiteral("select korva_mat_pkg_cotacao_compra.total_ordem_compra(2000, %1)").arg(OrdemEmail)));
    // The amount is the server's order total as it stands. The currency changes the caption, not
    // the figure: nothing is converted.
    QVERIFY2(temLinha(paginas[0], {QStringLiteral("Total USD:"), total}), qPrintable(paginas[0]));
    QVERIFY(temLinha(paginas[0], {QStringLiteral("Moeda:"), QStringLiteral("DOLAR - US$")}));
    QVERIFY(temLinha(paginas[1], {QStringLiteral("Total:")}));
    // This is the check that counts for the order in REAL, because the "Total:" looked for above
    // is also part of "Sub Total:".
    QVERIFY(!paginas[1].contains(QStringLiteral("Total USD:")));
    QVERIFY(temLinha(paginas[2], {QStringLiteral("Total GS:")}));
}

void TstPurchasingOrderSending::documentoCondicoesEspeciaisSubstituemGerais()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    // the toner's group (4/1) gets a special condition on the e-mail order only
    QVERIFY(f.tdb.exec(QStringLiteral(
        "insert into korva_mat.condicao_compra_grupo (codigo_empresa, codigo_familia, codigo_grupo, sequencia, texto)"
        " values (1, 4, 1, 1, 'Toner original do fabricante, com nota de garantia.');"
        "delete from korva_mat.item_compra where numero_ordem_compra = %1 and codigo_material = 4003;")
                           .arg(OrdemImpressa)));
    // The order with both items comes first and the one without toner second, in the same run. A
    // text kept from the first order would therefore be seen on the second page.
    Documento d;
    d.produz({OrdemEmail, OrdemImpressa});
    const QStringList paginas = d.texto.split(QLatin1Char('\f'));
    // the sugar's group (1/2) has the demo's special condition too: both special texts, no general one
    QVERIFY(paginas[0].contains(QStringLiteral("Toner original do fabricante")));
    QVERIFY(paginas[0].contains(QStringLiteral("Açúcar com certificado de análise por lote")));
    QVERIFY(!paginas[0].contains(QStringLiteral("A nota fiscal deverá mencionar")));
    // the other order: sugar only, the sugar's special condition
    QVERIFY(!paginas[1].contains(QStringLiteral("Toner original do fabricante")));
    QVERIFY(paginas[1].contains(QStringLiteral("Açúcar com certificado")));
    // without special conditions the general ones
    QVERIFY(f.tdb.exec(QStringLiteral("delete from korva_mat.condicao_compra_grupo")));
    // The conditions have three levels, and the test takes them away one after the other: those of
    // the items' groups, then those of the company, then none. The deletes stay in force for the
    // following runs, so the steps depend on their sequence. In the last one the heading must go
    // as well.
    Documento g;
    g.produz({OrdemEmail});
    QVERIFY(g.texto.contains(QStringLiteral("LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO")));
    QVERIFY(g.texto.contains(QStringLiteral("Os preços são fixos e irreajustáveis")));
    // and nothing at all when the company has none
    QVERIFY(f.tdb.exec(QStringLiteral("delete from korva_mat.condicao_compra_empresa")));
    Documento n;
    n.produz({OrdemEmail});
    QVERIFY(!n.texto.contains(QStringLiteral("LER COM ATENÇÃO")));
}

void TstPurchasingOrderSending::documentoAprovacaoManual()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    // The three orders get three different approval records: the e-mail order a row in
    // aprovacao_ordem_compra, the web order workflow answers, the printed order neither. The last
    // answer is an 'R', put there to prove that it is not listed among the approvers.
    QVERIFY(f.tdb.exec(QStringLiteral(
        "insert into korva_mat.aprovacao_ordem_compra (ano_ordem_compra, numero_ordem_compra, aprovado, data_aprovacao,"
        " usuario, codigo_funcionario) values (2000, %1, 'S', '2000-03-06 10:00', 'GERENTE_COMPRAS', 4);"
        "insert into korva_ger.historico_wf (id_tabela_base, chave_1, chave_2, usuario, resposta, data_resposta) values"
        " (2, 2000, %2, 'GERENTE_COMPRAS', 'A', '2000-03-06 11:15'), (2, 2000, %2, 'COMPRADOR', 'A', '2000-03-06 "
        "12:40'),"
        " (2, 2000, %2, 'POSTGRES', 'R', '2000-03-06 13:00');")
                           .arg(OrdemEmail)
                           .arg(OrdemWeb)));
    Documento d;
    d.produz({OrdemEmail, OrdemImpressa, OrdemWeb});
    const QStringList paginas = d.texto.split(QLatin1Char('\f'));
    // the latest approval's employee
    QVERIFY2(temLinha(paginas[0],
                 {QStringLiteral("Ordem de Compra Aprovada Eletronicamente por:"),
                     QStringLiteral("ROBERTO NOGUEIRA SANTOS")}),
        qPrintable(paginas[0]));
    QVERIFY(temLinha(paginas[0], {QStringLiteral("Comprador(a):"), QStringLiteral("MARIANA COSTA RIBEIRO")}));
    QVERIFY(!paginas[0].contains(QStringLiteral("Gerente")));
    // no approval recorded: the manual block
    QVERIFY(!paginas[1].contains(QStringLiteral("Aprovada Eletronicamente")));
    QVERIFY(temLinha(paginas[1], {QStringLiteral("Data"), QStringLiteral("Gerente"), QStringLiteral("Aprovação")}));
    // the workflow's approvers (answer 'A'), each with user and time
    QVERIFY(temLinha(paginas[2], {QStringLiteral("ROBERTO NOGUEIRA SANTOS (GERENTE_COMPRAS) - 06/03/2000 11:15")}));
    QVERIFY(paginas[2].contains(QStringLiteral("MARIANA COSTA RIBEIRO")));
    QVERIFY(paginas[2].contains(QStringLiteral("(COMPRADOR) - 06/03/2000 12:40")));
    // POSTGRES is the user of the 'R' answer, but also the user who issued the order. The check
    // therefore holds only as long as the document does not print that login elsewhere on the
    // page.
    QVERIFY(!paginas[2].contains(QStringLiteral("POSTGRES")));
}

void TstPurchasingOrderSending::documentoLongoContinua()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    // sixty more items on the printed order
    QVERIFY(f.tdb.exec(QStringLiteral(
        "insert into korva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material,"
        " codigo_unidade_medida, quantidade, valor_unitario, valor_total)"
        " select 2000, %1, m.codigo_material, m.codigo_unidade_medida, 2, 1.5, 3"
        "   from korva_mat.material m where m.codigo_material not in (1003, 4003);"
        "insert into korva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_unidade_medida)"
        " select 95000 + g, 'MATERIAL DE TESTE ' || g, 4, 1, 'UN' from generate_series(1, 40) g;"
        "insert into korva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material,"
        " codigo_unidade_medida, quantidade, valor_unitario, valor_total)"
        " select 2000, %1, 95000 + g, 'UN', g, 1.25, g * 1.25 from generate_series(1, 40) g;")
                           .arg(OrdemImpressa)));
    // The order holds sugar, toner, the demo's other materials and forty generated ones. The
    // demo's materials are added before the forty are created; the other way round these would be
    // on the order twice. To exceed sixty items the demo must have at least nineteen materials
    // besides sugar and toner.
    const int itens =
        f.tdb
            .scalar(QStringLiteral("select count(*) from korva_mat.item_compra where numero_ordem_compra = %1")
                        .arg(OrdemImpressa))
            .toInt();
    QVERIFY(itens > 60);
    Documento d;
    d.produz({OrdemImpressa, OrdemWeb});
    // Two pages at least for the long order and one for the web order. The exact count is left
    // open because it depends on how many materials the demo has.
    QVERIFY2(d.paginas >= 3, qPrintable(QString::number(d.paginas)));
    const QStringList paginas = d.texto.split(QLatin1Char('\f'));
    // the second page of the long order carries its number, the totals come once
    QVERIFY2(paginas[1].contains(QStringLiteral("Ordem de Compra Nº 2000/%1").arg(OrdemImpressa))
            && paginas[1].contains(QStringLiteral("(continuação)")),
        qPrintable(paginas[1]));
    // Two orders, so two subtotals in the whole text, although the first order covers several
    // pages: the totals belong to the order and not to the page.
    QCOMPARE(d.texto.count(QStringLiteral("Sub Total:")), 2);
    // The last generated material carries the highest sequence number, equal to the number of
    // items. This shows that the numbering runs on across the page breaks and that no item was
    // lost at one.
    QVERIFY(temLinha(d.texto, {QString::number(itens), QStringLiteral("MATERIAL DE TESTE 40")}));
    // the next order begins on a page of its own, without the continuation line
    const QString &ultima = paginas[d.paginas - 1];
    QVERIFY(ultima.contains(QStringLiteral("2000/%1").arg(OrdemWeb)));
    QVERIFY(!ultima.contains(QStringLiteral("(continuação)")));
    // The long order is reported once, not once for each of its pages.
    QCOMPARE(d.produzidas.size(), 2);
}

// The first page with the company's logo, drawn as the preview draws it; with
// KORVA_SCREENSHOT_DIR set it is written there as purchase-order-document.png.
void TstPurchasingOrderSending::documentoImagem()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    QImage logo(240, 96, QImage::Format_RGB32);
    logo.fill(QColor(0, 51, 102));
    {
        // The painter has a block of its own so that it is finished before the image is saved to
        // PNG below.
        QPainter p(&logo);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 30, QFont::Bold));
        p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("KORVA"));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    // The PNG goes into the statement as hexadecimal text, which needs no quoting, and decode()
    // turns it back into bytes. It has to be stored before Abre, which reads the company's data
    // for the report.
    QVERIFY(f.tdb.exec(
        QStringLiteral("update korva_fis.empresa set logotipo = decode('%1', 'hex') where codigo_empresa = 1")
            .arg(QString::fromLatin1(png.toHex()))));
    LimpaClausulaIn(1);
    InsereClausulaIn(1, OrdemEmail);
    // doc is declared before preview and so is destroyed after it. The preview works on doc's
    // report and must not outlive it.
    TOrderDocument doc;
    doc.Abre(1, 0, 2000);
    TF_Preview preview;
    preview.Attach(doc.Report());
    QCOMPARE(preview.PageCount(), 1);
    QVERIFY(!doc.QRImageLogo->Picture.isNull());
    // The image and the painter use the same factor, so a point (x, y) of the page lands at pixel
    // (1.5x, 1.5y). The point (34, 61) checked below is pixel (51, 92) after rounding.
    QImage pagina(QSize(794, 1123) * 1.5, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    {
        QPainter painter(&pagina);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(1.5, 1.5);
        painter.drawPicture(0, 0, preview.Page(1));
    }
    // the logo's blue in the top left corner of the page
    QCOMPARE(pagina.pixelColor(qRound((30 + 4) * 1.5), qRound((30 + 31) * 1.5)), QColor(0, 51, 102));
    // Without the variable nothing is written and the test ends with the pixel check. With it, a
    // folder that can't be written to fails the test.
    const QString dir = qEnvironmentVariable("KORVA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(pagina.save(QDir(dir).filePath(QStringLiteral("purchase-order-document.png"))));
}

void TstPurchasingOrderSending::tecladoMarcaEEnvia()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    Mensagens msg;
    Envio e;
    // Filled while the window is open and compared after executa, because a QCOMPARE that fails
    // inside the lambda would leave just the lambda.
    QStringList estado;
    e.executa(
        [&](TF_CotacaoCompraEnviarOrdemCompra *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Enviar Orden(s) de Compra"));
            QCOMPARE(w->B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
            QCOMPARE(w->Sair1->text(), QStringLiteral("&Sair"));
            QCOMPARE(w->b_Enviar->text(), QStringLiteral("&Enviar"));
            QCOMPARE(w->b_SelecionarTodos->text(), QStringLiteral("Se&lecionar Todos"));
            QCOMPARE(w->Enviar1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
            QCOMPARE(w->SelecionarTodos1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
            // the default sender of purchase orders
            QCOMPARE(w->cmbRemetente->currentText(), QStringLiteral("compras@korvaalimentos.com.br"));
            // The rows come in the order of the suppliers in the quotation. The last part of each
            // text is the check state, and 2 is Qt::Checked: the window opens with its suppliers
            // already marked for sending.
            QAbstractItemModel *m = w->cxGrid1DBTableView1->model();
            QCOMPARE(m->rowCount(), 3);
            QStringList linhas;
            for (int r = 0; r < 3; ++r)
                linhas << QStringLiteral("%1|%2|%3|%4")
                              .arg(m->index(r, 0).data().toString(), m->index(r, 1).data().toString(),
                                  m->index(r, 2).data().toString(),
                                  QString::number(m->index(r, 3).data(Qt::CheckStateRole).toInt()));
            QCOMPARE(linhas,
                (QStringList {QStringLiteral("103|Usina Santa Helena|E-Mail|2"),
                    QStringLiteral("110|Central Papelaria|Impresso|2"), QStringLiteral("108|Eletro Paulista|Web|2")}));
            QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Formato Envio"));
            QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Enviar"));

            // Space on "Enviar" clears the first and the third supplier
            QTableView *g = w->cxGrid1DBTableView1;
            // Space acts on the current cell of the focused grid, so focus and cell are set before
            // each key. Ctrl+L goes to the window, and the focus is set again after it.
            g->setFocus();
            g->setCurrentIndex(m->index(0, TF_CotacaoCompraEnviarOrdemCompra::ColEnviar));
            QTest::keyClick(g, Qt::Key_Space);
            g->setCurrentIndex(m->index(2, TF_CotacaoCompraEnviarOrdemCompra::ColEnviar));
            QTest::keyClick(g, Qt::Key_Space);
            QCOMPARE(m->index(0, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
            QCOMPARE(m->index(1, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
            QCOMPARE(m->index(2, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
            // Ctrl+L ticks them all again; Space clears two once more
            QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
            // Two rows were clear and one was marked. That the three are marked now shows that
            // Ctrl+L sets the mark and does not invert it, which would have cleared the second
            // row.
            for (int r = 0; r < 3; ++r)
                QCOMPARE(m->index(r, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
            g->setFocus();
            g->setCurrentIndex(m->index(0, TF_CotacaoCompraEnviarOrdemCompra::ColEnviar));
            QTest::keyClick(g, Qt::Key_Space);
            g->setCurrentIndex(m->index(2, TF_CotacaoCompraEnviarOrdemCompra::ColEnviar));
            QTest::keyClick(g, Qt::Key_Space);
            // Ctrl+E sends the printed one: no e-mail question, the preview
            QTest::keyClick(w, Qt::Key_E, Qt::ControlModifier);
            // The states are read as soon as the key returns, with the window still open: the
            // order is marked by the send itself and not by closing the window.
            estado << enviada(f, OrdemEmail) << enviada(f, OrdemImpressa) << enviada(f, OrdemWeb);
            // Esc closes the window
            w->activateWindow();
            // The preview had taken over as active window. Without making this one active again,
            // Esc might not reach it.
            QApplication::setActiveWindow(w);
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        },
        [&](TF_Preview *p) { QCOMPARE(p->PageCount(), 1); });
    QVERIFY(e.aberta);
    QCOMPARE(e.previews, 1);
    // No message at all: the question about e-mails is asked when there is something to e-mail,
    // and here just the printed order was marked.
    QVERIFY2(msg.textos.isEmpty(), qPrintable(msg.textos.join(QLatin1Char('\n'))));
    QCOMPARE(
        estado, (QStringList {QStringLiteral("0|<null>"), QStringLiteral("1|") + hoje(f), QStringLiteral("0|<null>")}));
    QVERIFY(notificacoes(f).isEmpty());
    // IN-list key 1 held the printed order
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.ordem_compra where enviada = 1"
                                         " and ano_ordem_compra = 2000")),
        QStringLiteral("1"));
}

void TstPurchasingOrderSending::nenhumaMarcadaRecusa()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    Mensagens msg;
    Envio e;
    e.executa([&](TF_CotacaoCompraEnviarOrdemCompra *w) {
        // The window opens with its rows marked, so the refusal can't be reached without clearing
        // them.
        todosDesmarcados(w);
        w->b_Enviar->click();
    });
    QCOMPARE(msg.textos,
        QStringList {
            QStringLiteral("É necessário informar o(s) fornecedor(es) que deseja enviar a ordem de compra !")});
    QCOMPARE(msg.tipos, QList<MsgKind> {MsgKind::Error});
    QCOMPARE(e.previews, 0);
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) from korva_mat.ordem_compra where enviada = 1"
                                         " and ano_ordem_compra = 2000")),
        QStringLiteral("0"));
}

void TstPurchasingOrderSending::naoEnviaEmailMasImprime()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    Mensagens msg;
    // The send asks one question, and this is its answer. "No" holds back the two orders to be
    // e-mailed, yet the printed order goes on to its preview and is marked as sent.
    msg.respostas = {MsgAnswer::No};
    Envio e;
    e.executa([&](TF_CotacaoCompraEnviarOrdemCompra *w) { w->b_Enviar->click(); });
    QCOMPARE(
        msg.textos, QStringList {QStringLiteral("Deseja enviar o E-Mail para todos os fornecedores selecionados ?")});
    QCOMPARE(msg.tipos, QList<MsgKind> {MsgKind::Confirmation});
    QCOMPARE(e.previews, 1);
    QCOMPARE(e.paginasPreview, 1);
    QVERIFY(notificacoes(f).isEmpty());
    QCOMPARE(enviada(f, OrdemImpressa), QStringLiteral("1|") + hoje(f));
    // The orders held back remain unsent without a date, so they can be sent on another occasion.
    QCOMPARE(enviada(f, OrdemEmail), QStringLiteral("0|<null>"));
    QCOMPARE(enviada(f, OrdemWeb), QStringLiteral("0|<null>"));
    // the orders to e-mail stayed in key 2
    QCOMPARE(f.tdb.scalar(QStringLiteral("select count(*) from korva.clausula_in_sessao where chave = 2")),
        QStringLiteral("2"));
}

void TstPurchasingOrderSending::impressasDoAnoDaUltimaLinha()
{
    PurchasingFixture f;
    // The web order is the last row of the grid and now belongs to 2001. The year of that last row
    // is used for the whole print run, whether the row is marked or not.
    QVERIFY(f.tdb.exec(cenario(2001)));
    Mensagens msg;
    // two printed orders of 2000 marked, the last row (2001) left out: nothing of 2001 to print
    Envio e;
    // Two orders of 2000 are put on the print list, but the run looks for them in 2001 and finds
    // neither. No preview is opened, no message is shown, and the orders stay unsent because none
    // was produced.
    e.executa([&](TF_CotacaoCompraEnviarOrdemCompra *w) {
        escolhe(w, OrdemEmail, true, QStringLiteral("Impresso"));
        escolhe(w, OrdemImpressa, true, QStringLiteral("Impresso"));
        escolhe(w, OrdemWeb, false);
        w->b_Enviar->click();
    });
    QVERIFY2(msg.textos.isEmpty(), qPrintable(msg.textos.join(QLatin1Char('\n'))));
    QCOMPARE(e.previews, 0);
    QCOMPARE(enviada(f, OrdemEmail), QStringLiteral("0|<null>"));
    QCOMPARE(enviada(f, OrdemImpressa), QStringLiteral("0|<null>"));
    // the last row printed too: only it, of its year
    Envio e2;
    // Now the list has three numbers and the run is again for 2001, which matches the web order
    // alone: one preview of one page. The two orders of 2000 were marked in the grid but not
    // produced, so they are not set as sent.
    e2.executa([&](TF_CotacaoCompraEnviarOrdemCompra *w) {
        escolhe(w, OrdemEmail, true, QStringLiteral("Impresso"));
        escolhe(w, OrdemImpressa, true, QStringLiteral("Impresso"));
        escolhe(w, OrdemWeb, true, QStringLiteral("Impresso"));
        w->b_Enviar->click();
    });
    QCOMPARE(e2.previews, 1);
    QCOMPARE(e2.paginasPreview, 1);
    // The order has to be looked up in 2001; with the default year enviada() would find no row and
    // return an empty string.
    QCOMPARE(enviada(f, OrdemWeb, 2001), QStringLiteral("1|") + hoje(f));
    QCOMPARE(enviada(f, OrdemEmail), QStringLiteral("0|<null>"));
    QCOMPARE(enviada(f, OrdemImpressa), QStringLiteral("0|<null>"));
}

void TstPurchasingOrderSending::emailEWebEnfileirados()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    // The first attachment may go to the supplier, the second has the flag 0 and must be missing
    // from the notifications. Both belong to the request of the e-mail order, yet the web order's
    // notification is expected to carry the first one too: the attachments go with the suppliers
    // of the process, not just with the order raised from that request.
    QVERIFY(f.tdb.exec(
        anexo(1, QStringLiteral("especificacao.txt"), 100) + anexo(2, QStringLiteral("interno.txt"), 50, 0)));
    Mensagens msg;
    Envio e;
    e.executa([&](TF_CotacaoCompraEnviarOrdemCompra *w) { w->b_Enviar->click(); });
    QCOMPARE(
        msg.textos, QStringList {QStringLiteral("Deseja enviar o E-Mail para todos os fornecedores selecionados ?")});
    // "E-Mail" and "Web" alike, in grid order, each with its PDF and the request's attachment
    QCOMPARE(notificacoes(f),
        (QStringList {QStringLiteral("2000%1|marcos.prado@usinasantahelena.com.br|compras@korvaalimentos.com.br|"
                                     "KORVA_MAT.ORDEM_COMPRA|2|ORDEM_COMPRA.PDF,especificacao.txt")
                          .arg(OrdemEmail),
            QStringLiteral("2000%1|renata.oliveira@eletropaulista.com.br|compras@korvaalimentos.com.br|"
                           "KORVA_MAT.ORDEM_COMPRA|2|ORDEM_COMPRA.PDF,especificacao.txt")
                .arg(OrdemWeb)}));
    // the queued PDF is the order's document, the attachment its content
    const QString pdf = f.tdb.scalar(QStringLiteral("select encode(a.anexo, 'base64') from korva.notificacao_anexo a "
                                                    "join korva.notificacao n using (id_notificacao)"
                                                    " where n.chave = '2000%1' and a.nome_arquivo = 'ORDEM_COMPRA.PDF'")
                                         .arg(OrdemWeb));
    // The attachment was read from the queue as base64 text and is written back to a file, because
    // pdftotext needs one. The test thus reads what the supplier would receive and not a document
    // produced anew.
    QTemporaryDir dir;
    QFile arquivo(dir.filePath(QStringLiteral("fila.pdf")));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QByteArray::fromBase64(pdf.toLatin1()));
    arquivo.close();
    const QString texto = semLigaturas(PdfText(arquivo.fileName()));
    QVERIFY2(temLinha(texto, {QStringLiteral("Ordem de Compra Nº"), QStringLiteral("2000/%1").arg(OrdemWeb)}),
        qPrintable(texto));
    // The search includes "Nº" because the e-mail order has the same number as the process, which
    // is printed on the web order's page as well.
    QVERIFY(!texto.contains(QStringLiteral("Nº 2000/%1").arg(OrdemEmail)));
    QCOMPARE(f.tdb.scalar(QStringLiteral("select length(a.anexo) from korva.notificacao_anexo a"
                                         " join korva.notificacao n using (id_notificacao)"
                                         " where n.chave = '2000%1' and a.nome_arquivo = 'especificacao.txt'")
                              .arg(OrdemEmail)),
        QStringLiteral("100"));
    // the auto text of purchase orders with the order's tags filled in
    QCOMPARE(
        f.tdb.scalar(QStringLiteral("select assunto from korva.notificacao where chave = '2000%1'").arg(OrdemEmail)),
        QStringLiteral("Ordem de compra 2000/%1 - KORVA ALIMENTOS S.A.").arg(OrdemEmail));
    // value(0) gives an empty string if there is no notification, so the check below fails with a
    // message instead of reading past the end of the list.
    const QString mensagem =
        f.tdb.rows(QStringLiteral("select mensagem from korva.notificacao where chave = '2000%1'").arg(OrdemEmail))
            .value(0);
    QVERIFY2(mensagem.startsWith(QStringLiteral("Prezado(a) Marcos Prado,")), qPrintable(mensagem));
    QVERIFY2(
        mensagem.contains(QStringLiteral("Segue anexa a ordem de compra 2000/%1 do processo 2000/%2, aprovada para "
                                         "a Usina Santa Helena (arquivos: ORDEM_COMPRA.PDF; especificacao.txt).")
                              .arg(OrdemEmail)
                              .arg(Processo)),
        qPrintable(mensagem));
    QVERIFY(mensagem.contains(QStringLiteral("Rodovia Anhanguera, km 98 s/n")));
    QVERIFY(!mensagem.contains(QLatin1Char('<')));
    // both marked sent, the printed one too
    for (int o : {OrdemEmail, OrdemImpressa, OrdemWeb})
        QCOMPARE(enviada(f, o), QStringLiteral("1|") + hoje(f));
    // The same click also printed the third order. Its preview is the single one: the e-mailed
    // documents are produced without being shown.
    QCOMPARE(e.previews, 1);
}

// preparo breaks one piece of the setup that an e-mail needs, and mensagem is the refusal it must
// lead to. The kind is kept as an int, a type QtTest's columns take without registration.
void TstPurchasingOrderSending::recusasEncerramEnvio_data()
{
    QTest::addColumn<QString>("preparo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("tipo");
    QTest::newRow("no order auto text")
        << "update korva_mat.parametro_materiais set id_auto_texto_ordem_compra = null where codigo_empresa = 1"
        << "ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra, aba Compras nos Parâmetros Materiais. Por "
           "favor verifique."
        << int(MsgKind::Error);
    // Without the company's parameter row the result is the same as with an empty auto text, so
    // the missing row must not be taken for a setting.
    QTest::newRow("no purchasing parameters")
        << "delete from korva_mat.parametro_materiais where codigo_empresa = 1"
        << "ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra, aba Compras nos Parâmetros Materiais. Por "
           "favor verifique."
        << int(MsgKind::Error);
    // The auto text exists, but belongs to notification process 1, while purchase orders are
    // queued under process 2. Having some auto text is not enough; it must be one of the right
    // process.
    QTest::newRow("auto text of another notification process")
        << "update korva_mat.parametro_materiais set id_auto_texto_ordem_compra ="
           " (select min(id_auto_texto) from korva.auto_texto where id_processo_notificacao = 1)"
           " where codigo_empresa = 1"
        << "ATENÇÃO! Não foi encontrado o cadastro de Processo de Notificação. Por favor verifique."
        << int(MsgKind::Error);
    QTest::newRow("no sender")
        << "update korva.processo_notificacao set remetente_default = null where id_processo_notificacao = 2"
        << "ATENÇÃO! O Remetente não foi informado no cadastro de Processo notificação. Por favor verifique."
        << int(MsgKind::Error);
    // An auto text numbered 0 is created here, and for the right process, so it is the number
    // itself that is refused. The message differs from the one for null in that it does not
    // mention "aba Compras".
    QTest::newRow("auto text 0")
        << "insert into korva.auto_texto (id_auto_texto, id_processo_notificacao, nome, assunto, mensagem)"
           " values (0, 2, 'Zero', 'Ordem', 'Segue a ordem.');"
           "update korva_mat.parametro_materiais set id_auto_texto_ordem_compra = 0 where codigo_empresa = 1"
        << "ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra nos Parâmetros Materiais. Por favor "
           "verifique."
        << int(MsgKind::Error);
    // Supplier 103 is the first row of the grid. Its refusal comes before the web supplier's turn,
    // which shows that the send stops and does not skip to the next supplier.
    QTest::newRow("supplier without purchasing address")
        << "delete from korva_ven.entidade_email where id_entidade = 103 and tipo_mail = 'CP'"
        << "ATENÇÃO! O fornecedor USINA AÇUCAREIRA SANTA HELENA S.A. não possui e-mail de Compras cadastrado. Por "
           "favor verifique."
        << int(MsgKind::Error);
}

void TstPurchasingOrderSending::recusasEncerramEnvio()
{
    QFETCH(QString, preparo);
    QFETCH(QString, mensagem);
    QFETCH(int, tipo);
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    // preparo runs after the scenario, so it changes a setup that would otherwise send without
    // trouble, as emailEWebEnfileirados shows.
    QVERIFY(f.tdb.exec(preparo));
    Mensagens msg;
    Envio e;
    e.executa([&](TF_CotacaoCompraEnviarOrdemCompra *w) { w->b_Enviar->click(); });
    // the question, then the refusal alone: the web supplier is not e-mailed, nothing printed
    QCOMPARE(msg.textos,
        (QStringList {QStringLiteral("Deseja enviar o E-Mail para todos os fornecedores selecionados ?"), mensagem}));
    QCOMPARE(int(msg.tipos.last()), tipo);
    // The printed order needs no e-mail and still is not printed. The e-mails come before the
    // print run, and a refusal there ends the send as a whole.
    QCOMPARE(e.previews, 0);
    QVERIFY(notificacoes(f).isEmpty());
    // a refused e-mail leaves its order to be sent again
    for (int o : {OrdemEmail, OrdemImpressa, OrdemWeb})
        QCOMPARE(enviada(f, o), QStringLiteral("0|<null>"));
}

void TstPurchasingOrderSending::anexoAcimaDoLimite()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    // The limit of 1 Mb is 1048576 bytes. desenho.dwg is one byte larger and is refused; ficha.txt
    // has exactly the limit and passes, so the comparison must be "greater than".
    QVERIFY(f.tdb.exec(QStringLiteral("update korva.config_korva set tamanho_maximo_anexo = 1;")
        + anexo(1, QStringLiteral("desenho.dwg"), 1048577) + anexo(2, QStringLiteral("ficha.txt"), 1048576)));
    Mensagens msg;
    Envio e;
    // Just the e-mail order stays marked. The web order would receive the same attachments and
    // bring a second warning, and the printed one would open a preview.
    e.executa([&](TF_CotacaoCompraEnviarOrdemCompra *w) {
        escolhe(w, OrdemImpressa, false);
        escolhe(w, OrdemWeb, false);
        w->b_Enviar->click();
    });
    QCOMPARE(msg.textos,
        (QStringList {QStringLiteral("Deseja enviar o E-Mail para todos os fornecedores selecionados ?"),
            QStringLiteral("ATENÇÃO: Cada arquivo anexado deverá ter no máximo 1 Mb.\nOs Arquivos abaixo não serão "
                           "anexados.\nArquivo: desenho.dwg Solicitação: 1999/%1")
                .arg(OrdemEmail)}));
    // A file that is too large gives a warning and not an error: it is left out, while the e-mail
    // is queued with the rest and the order is marked as sent.
    QCOMPARE(msg.tipos.last(), MsgKind::Warning);
    // the order's PDF and the attachment of exactly the limit are queued, the larger one not
    const QStringList n = notificacoes(f);
    QCOMPARE(n.size(), 1);
    QVERIFY2(n.first().endsWith(QStringLiteral("|ORDEM_COMPRA.PDF,ficha.txt")), qPrintable(n.first()));
    QCOMPARE(enviada(f, OrdemEmail), QStringLiteral("1|") + hoje(f));
}

void TstPurchasingOrderSending::pdfAcimaDoLimite()
{
    // a limit below the PDF's size refuses the PDF too, naming the process
    PurchasingFixture g;
    QVERIFY(g.tdb.exec(cenario()));
    // 0.001 Mb is a little over 1048 bytes. The ten bytes of nota.txt are below that, the PDF is
    // not, so this time the attachment is queued without the document.
    QVERIFY(g.tdb.exec(QStringLiteral("update korva.config_korva set tamanho_maximo_anexo = 0.001;")
        + anexo(1, QStringLiteral("nota.txt"), 10)));
    Mensagens msg;
    Envio e;
    e.executa([&](TF_CotacaoCompraEnviarOrdemCompra *w) {
        escolhe(w, OrdemImpressa, false);
        escolhe(w, OrdemWeb, false);
        w->b_Enviar->click();
    });
    // One question and one warning. The PDF belongs to no request, so the warning names the
    // process where it would otherwise name the request of the attachment.
    QCOMPARE(msg.textos.size(), 2);
    QCOMPARE(msg.textos.last(),
        QStringLiteral("ATENÇÃO: Cada arquivo anexado deverá ter no máximo 0,001 Mb.\nOs Arquivos abaixo não serão "
                       "anexados.\nArquivo: ORDEM_COMPRA.PDF Processo: 2000/%1")
            .arg(Processo));
    const QStringList n = notificacoes(g);
    QCOMPARE(n.size(), 1);
    QVERIFY2(n.first().endsWith(QStringLiteral("|nota.txt")), qPrintable(n.first()));
}

void TstPurchasingOrderSending::nomesDeAnexoFicamNaPastaPrivada()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    QTemporaryDir trabalho;
    // The test works in an empty folder of its own, so a file written under a relative name would
    // show up there and be found by the check further down. The previous folder is remembered
    // because the working folder belongs to the whole test program.
    const QString anterior = QDir::currentPath();
    QVERIFY(QDir::setCurrent(trabalho.path()));
    // The process id makes the name unique to this run. A file left in the temporary folder by
    // another one can't be mistaken for something written here.
    const QString marca = QStringLiteral("korva-teste-%1").arg(QCoreApplication::applicationPid());
    // names with folders and "..", and two attachments of one name with different contents
    QVERIFY(f.tdb.exec(anexo(1, QStringLiteral("../../") + marca + QStringLiteral(".txt"), 10, 1, QStringLiteral("x"))
        + anexo(2, QStringLiteral("/tmp/") + marca + QStringLiteral("-abs.txt"), 20, 1, QStringLiteral("y"))
        + anexo(3, QStringLiteral("pasta\\\\sub\\\\spec.txt"), 30, 1, QStringLiteral("p"))
        + anexo(4, QStringLiteral("spec.txt"), 40, 1, QStringLiteral("q"))));
    Mensagens msg;
    Envio e;
    QString pasta;
    QStringList arquivos;
    e.executa([&](TF_CotacaoCompraEnviarOrdemCompra *w) {
        escolhe(w, OrdemImpressa, false);
        escolhe(w, OrdemWeb, false);
        w->b_Enviar->click();
        // The folder is listed while the window is open, as it disappears together with the
        // window. canonicalFilePath also needs existing files, since it returns an empty string
        // for others; it resolves links on both sides, so that the paths can be compared by their
        // beginning.
        pasta = w->PastaTemporaria();
        QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            arquivos << QFileInfo(it.next()).canonicalFilePath();
        pasta = QFileInfo(pasta).canonicalFilePath();
    });
    // The working folder is put back before the checks below, because a failing one ends the
    // function at once and would leave the following tests in a folder that is about to be
    // deleted.
    QDir::setCurrent(anterior);
    QVERIFY(!pasta.isEmpty());
    QCOMPARE(arquivos.size(), 5); // the PDF and the four attachments
    // The slash after the folder's name matters: without it a neighbouring folder whose name
    // begins in the same way would count as inside.
    for (const QString &a : arquivos)
        QVERIFY2(a.startsWith(pasta + QLatin1Char('/')), qPrintable(a));
    // nothing was written where the names pointed, nor in the working folder
    QVERIFY(!QFile::exists(QDir::temp().filePath(marca + QStringLiteral(".txt"))));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/") + marca + QStringLiteral("-abs.txt")));
    // The working folder is still empty, so the relative names were not used as paths either. The
    // two attachments called spec.txt are told apart below by content, 30 times "p" and 40 times
    // "q": neither has overwritten the other.
    QVERIFY(QDir(trabalho.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    // the private folder goes with the window
    QVERIFY(!QFileInfo::exists(pasta));
    // queued under their plain names, each with its own content
    QCOMPARE(
        f.tdb.rows(QStringLiteral("select a.nome_arquivo, convert_from(a.anexo, 'UTF8')"
                                  "  from korva.notificacao_anexo a join korva.notificacao n using (id_notificacao)"
                                  " where n.chave = '2000%1' and a.nome_arquivo <> 'ORDEM_COMPRA.PDF'"
                                  " order by a.id_notificacao_anexo")
                       .arg(OrdemEmail)),
        (QStringList {marca + QStringLiteral(".txt|") + QString(10, QLatin1Char('x')),
            marca + QStringLiteral("-abs.txt|") + QString(20, QLatin1Char('y')),
            QStringLiteral("spec.txt|") + QString(30, QLatin1Char('p')),
            QStringLiteral("spec.txt|") + QString(40, QLatin1Char('q'))}));
}

void TstPurchasingOrderSending::listaMostraAguardandoRecebimento()
{
    PurchasingFixture f;
    QVERIFY(f.tdb.exec(cenario()));
    Mensagens msg;
    // "No" to the e-mail question leaves the printed order as the one that is sent. That is enough
    // to change the status shown for the process.
    msg.respostas = {MsgAnswer::No};
    TF_CotacaoCompra list;
    F_CotacaoCompra = &list; // as the module's entry point sets it
    // The list is opened with a date a year ahead, and Locate then puts the cursor on the test's
    // process. The buyer's shortcut acts on the current row, so it must stand there before Ctrl+O.
    MostraTodaLista(list, QDate::currentDate().addYears(1));
    QVERIFY(list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(Processo)));
    QApplication::processEvents();
    QCOMPARE(list.Q_Maintable->FieldByName(QStringLiteral("situacao_compra"))->AsString(), QStringLiteral("Aprovado"));
    QVERIFY(list.b_EnviarOrdemCompra->isEnabled());
    QString durante;
    bool aberta = false;
    int previews = 0;
    // This test drives the dialogs itself instead of using Envio, because the window must be
    // opened from the list and not by a direct call.
    PurchasingFixture::drive([&](QDialog *d) {
        if (qobject_cast<TF_Preview *>(d)) {
            ++previews;
            return;
        }
        auto *w = qobject_cast<TF_CotacaoCompraEnviarOrdemCompra *>(d);
        QVERIFY(w);
        aberta = true;
        QCOMPARE(w->Q_Fornecedor->RowCount(), 3);
        // The click returns when the send is over and the window is still open. The status read
        // next is the one written into the list's row for display, before the list has fetched its
        // rows again.
        w->b_Enviar->click();
        // display only, before the list's refresh
        durante = list.Q_Maintable->FieldByName(QStringLiteral("situacao_compra"))->AsString();
    });
    // Ctrl+O on the list ("Enviar O.C.")
    list.activateWindow();
    QApplication::setActiveWindow(&list);
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QTest::keyClick(&list, Qt::Key_O, Qt::ControlModifier);
    // The handler refers to local variables of this test, so it is removed as soon as the window
    // is closed.
    SetModalHook({});
    QVERIFY(aberta);
    QCOMPARE(previews, 1);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
    QCOMPARE(durante, QStringLiteral("Aguardando Recebimento"));
    // refreshed afterwards: the server's status of a sent order whose delivery date has passed
    QVERIFY(list.Q_Maintable->Locate(QStringLiteral("numero_processo"), double(Processo)));
    // The row is located again because the refresh has loaded the list anew. The status is now the
    // server's own: the order's delivery was due on 15/03/2000, long past, so it differs from the
    // text that was shown while the window was open.
    QCOMPARE(list.Q_Maintable->FieldByName(QStringLiteral("codigo_situacao_compra"))->AsInteger(), 6);
    QCOMPARE(enviada(f, OrdemImpressa), QStringLiteral("1|") + hoje(f));
}

QTEST_MAIN(TstPurchasingOrderSending)
#include "tst_purchasing_order_sending.moc"
