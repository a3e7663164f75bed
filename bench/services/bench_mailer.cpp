// The mail sender's throughput: 1 000 queued notifications with one 200 KB attachment each,
// delivered to the loopback test SMTP server by one sender and by two side by side (each
// with its own database connection and SMTP connection, as two korva-mailer processes).
// Prints messages per second and megabytes per second for each run.
//
//   KORVA_BENCH_CONNINFO="host=/tmp/korva-bench dbname=bench user=postgres" bench_mailer [messages]
//
// The database needs the schema (db/install.sh). The benchmark uses a company of its own
// (9901, "EMPRESA DE BANCADA DO ENVIO") whose mail server is the loopback server, and
// removes its notifications at the start and at the end of each run.
#include "TestSmtpServer.h"

#include "services/mailer/MailLog.h"
#include "services/mailer/MailQueue.h"
#include "services/mailer/MailSender.h"
#include "services/mailer/SmtpTransport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <memory>
#include <vector>

using namespace korva::mailer;

namespace {

// Each insert, update and delete of the benchmark is keyed on this company, so notifications of
// other companies in the same database are left alone.
constexpr int Company = 9901;
constexpr int AttachmentSize = 200 * 1024;

// Runs one text command and accepts either success status, with or without result rows. The error
// is printed before PQclear, because the message belongs to the result.
bool run(PGconn *c, const QByteArray &sql)
{
    PGresult *r = PQexec(c, sql.constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

bool cleanUp(PGconn *c)
{
    return run(c, QByteArray("delete from korva.notificacao where codigo_empresa = ") + QByteArray::number(Company));
}

// Fills the queue in two statements: generate_series makes the notifications, then one attachment
// row is added per notification. The second statement picks its rows by company alone, so the
// delete at the start is what keeps leftovers of an earlier run from getting an attachment and
// being counted.
bool queue(PGconn *c, int count)
{
    if (!cleanUp(c))
        return false;
    // The buffer starts uninitialised; the loop below gives every byte a value before it is sent.
    QByteArray content(AttachmentSize, Qt::Uninitialized);
    for (char &b : content)
        b = char(QRandomGenerator::global()->bounded(256));
    const QByteArray company = QByteArray::number(Company);
    const QByteArray n = QByteArray::number(count);
    if (!run(c,
            "insert into korva.notificacao (id_notificacao, id_processo_notificacao, destinatario, assunto,"
            " mensagem, codigo_empresa)"
            " select nextval('korva.sq_notificacao'), null, 'fornecedor' || g || '@exemplo.com.br',"
            " 'Cotação de bancada nº ' || g, 'Prezado fornecedor, segue a cotação.', "
                + company + " from generate_series(1, " + n + ") g"))
        return false;
    // The attachment crosses the connection once as a parameter, and the select repeats it for
    // every notification. It goes in binary format (1) with an explicit length, since random
    // content contains zero bytes, at which a text parameter would end.
    const char *values[] = {content.constData()};
    const int lengths[] = {int(content.size())};
    const int formats[] = {1};
    PGresult *r = PQexecParams(c,
        ("insert into korva.notificacao_anexo (id_notificacao_anexo, id_notificacao, anexo, nome_arquivo)"
         " select nextval('korva.sq_notificacao_anexo'), id_notificacao, $1::bytea, 'Cotação de bancada.pdf'"
         " from korva.notificacao where codigo_empresa = "
            + company)
            .constData(),
        1, nullptr, values, lengths, formats, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

// One sender: its own connections, delivering until nothing is due.
class SenderThread : public QThread
{
public:
    // The log is kept by reference and shared by all senders, so it must outlive the thread.
    SenderThread(QByteArray conninfo, const MailLog &log, QString outbox)
        : m_conninfo(std::move(conninfo)), m_log(log), m_outbox(std::move(outbox))
    { }
    // Both results are written by run() inside the thread; read them only after wait() has
    // returned.
    MailSender::Totals totals;
    bool ok = false;

protected:
    // Queue, transport and sender are locals of the thread, so two senders never share a
    // connection. If the queue cannot be opened, ok stays false and measure() reports failure.
    void run() override
    {
        MailQueue queue;
        SmtpTransport transport;
        QString error;
        if (!queue.open(QString::fromUtf8(m_conninfo), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        SenderSettings settings;
        settings.outboxOnly = !m_outbox.isEmpty();
        settings.outboxDir = m_outbox;
        MailSender sender(queue, transport, m_log, settings);
        bool more = false;
        ok = sender.drain(0, &totals, &more);
    }

private:
    QByteArray m_conninfo;
    const MailLog &m_log;
    QString m_outbox;
};

// `outbox` not empty: into that folder instead of the SMTP server (the queue's own cost).
bool measure(PGconn *c, const QByteArray &conninfo, int messages, int senders, const MailLog &log, TestSmtpServer &smtp,
    const QString &outbox = QString())
{
    if (!queue(c, messages))
        return false;
    // The server's list keeps growing from run to run, hence the difference: with 1000 messages,
    // the second run starts at 1000, ends at 2000 and counts 1000 received.
    const int before = int(smtp.messages().size());
    std::vector<std::unique_ptr<SenderThread>> threads;
    for (int i = 0; i < senders; ++i)
        threads.push_back(std::make_unique<SenderThread>(conninfo, log, outbox));
    // Filling the queue is not timed, but starting the threads and opening their database
    // connections is.
    QElapsedTimer clock;
    clock.start();
    for (auto &t : threads)
        t->start();
    int delivered = 0;
    QByteArray shares;
    // Waiting in order is enough: the loop ends once the slowest sender has finished, and only
    // then is the clock read.
    for (auto &t : threads) {
        t->wait();
        if (!t->ok)
            return false;
        delivered += t->totals.delivered;
        shares += (shares.isEmpty() ? "" : " + ") + QByteArray::number(t->totals.delivered);
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // A run into the outbox bypasses the SMTP server, so there the senders' own count stands in.
    // For the rate below, 1000 messages in 20 s give 50 messages/s and 1000 * 204800 / 1048576 /
    // 20 = 9.8 MB/s.
    const int received = outbox.isEmpty() ? int(smtp.messages().size()) - before : delivered;
    std::printf("%d sender(s)%s: %d messages in %.2f s: %.1f messages/s, %.1f MB/s of attachments"
                " (delivered %s, received %d)\n",
        senders, outbox.isEmpty() ? "" : " into the outbox", delivered, seconds, delivered / seconds,
        delivered * double(AttachmentSize) / 1048576.0 / seconds, shares.constData(), received);
    // Both counts must match exactly, so a message lost or sent twice fails the run.
    return delivered == messages && received == messages && cleanUp(c);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so a run has at least one message.
    const int messages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const QByteArray conninfo = qgetenv("KORVA_BENCH_CONNINFO");
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "set KORVA_BENCH_CONNINFO to a libpq connection string\n");
        return 2;
    }
    PGconn *c = PQconnectdb(conninfo.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        return 2;
    }
    TestSmtpServer smtp;
    smtp.recordHeadersOnly(true);
    const QByteArray company = QByteArray::number(Company);
    // The order matters: the update needs the parameter row that the second insert ensures.
    // Existing rows are kept, while the update always runs, because the port is that of the server
    // just started.
    if (!run(c,
            "insert into korva_fis.empresa (codigo_empresa, razao_social) values (" + company
                + ", 'EMPRESA DE BANCADA DO ENVIO') on conflict do nothing")
        || !run(c,
            "insert into korva_mat.parametro_materiais (codigo_empresa) values (" + company
                + ") on conflict (codigo_empresa) do nothing")
        || !run(c,
            "update korva_mat.parametro_materiais set host_smtp = '127.0.0.1', porta_smtp = "
                + QByteArray::number(smtp.port())
                + ", e_mail = 'bancada@empresa.example', possui_conexao_segura_ssl = 0,"
                  " utiliza_autenticacao_servidor = 0 where codigo_empresa = "
                + company)) {
        PQfinish(c);
        return 1;
    }
    const MailLog log(LogLevel::Warning);
    std::printf("%d notifications, one %d KB attachment each, loopback SMTP server\n", messages, AttachmentSize / 1024);
    QTemporaryDir outbox;
    // Runs in this order and stops at the first failure: one sender, two senders, then one sender
    // writing to the temporary folder.
    const bool ok = measure(c, conninfo, messages, 1, log, smtp) && measure(c, conninfo, messages, 2, log, smtp)
        && measure(c, conninfo, messages, 1, log, smtp, outbox.path());
    PQfinish(c);
    return ok ? 0 : 1;
}
