/*
 * Runs the mail queue over one libpq connection. open() connects, listens on the channel and
 * prepares the statements that the later calls run by name. takeNext() begins a transaction, locks
 * a row and, when it has a message, returns with the transaction still open. The caller then ends
 * it through one of the mark methods, which update the row and commit in finish(), or through
 * rollback(). takeNotifications() tells that something arrived, not which row.
 */
#include "services/mailer/MailQueue.h"

#include <QByteArray>

#include <libpq-fe.h>

namespace korva::mailer {

namespace {

// The failure text kept on the row is at most this long (ultimo_erro).
constexpr int FailureLength = 2000;

// A missing result, or one without a text, falls back on the connection's message. The text
// belongs to `r` or to the connection, so this has to be called before PQclear() or PQfinish().
QString resultError(PGconn *conn, PGresult *r)
{
    const char *message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
    return QString::fromUtf8(message && *message ? message : PQerrorMessage(conn)).trimmed();
}

// Picks the lowest id among the waiting rows whose next attempt is unset or already due. The left
// joins keep a message whose company has no settings row: its host then comes back null. "of n"
// limits the lock to the queue row, which PostgreSQL needs here, as it refuses to lock the
// nullable side of an outer join. The column order is the index order takeNext() reads by.
const char TakeNext[] =
    "select n.id_notificacao::text, n.remetente, n.destinatario, n.assunto, n.mensagem,\n"
    "       extract(epoch from n.data_criacao::timestamptz)::bigint, n.tentativas::int,\n"
    "       korva.remetente_permitido(n.id_notificacao),\n"
    "       pm.host_smtp, pm.porta_smtp::int, pm.e_mail, coalesce(pm.possui_conexao_segura_ssl, 0)::int,\n"
    "       coalesce(pm.utiliza_autenticacao_servidor, 0)::int, ps.senha_autenticacao\n"
    "  from korva.notificacao n\n"
    "  left join korva_mat.parametro_materiais pm on pm.codigo_empresa = n.codigo_empresa\n"
    "  left join korva_mat.parametro_materiais_senha ps on ps.codigo_empresa = n.codigo_empresa\n"
    " where n.enviado = 0 and n.tipo = 'E'\n"
    "   and (n.proxima_tentativa is null or n.proxima_tentativa <= korva.sysdate())\n"
    " order by n.id_notificacao\n"
    " limit 1\n"
    "   for update of n skip locked";

const char Attachments[] = "select nome_arquivo, anexo from korva.notificacao_anexo\n"
                           " where id_notificacao = $1::numeric\n"
                           " order by id_notificacao_anexo";

const char MarkSent[] =
    "update korva.notificacao\n"
    "   set enviado = 1, data_envio = korva.sysdate(), ultimo_erro = null, proxima_tentativa = null\n"
    " where id_notificacao = $1::numeric";

// Leaves enviado at 0, so the row stays in the queue, but a positive wait in $3 hides it from
// take_next until then: with 120 it is due again two minutes later.
const char MarkRetry[] = "update korva.notificacao\n"
                         "   set tentativas = tentativas + 1, ultimo_erro = $2,\n"
                         "       proxima_tentativa = korva.sysdate() + make_interval(secs => $3::int)\n"
                         " where id_notificacao = $1::numeric";

// With enviado at 2 the row no longer meets take_next's "enviado = 0", so it is not taken again.
// The last failure stays readable in ultimo_erro.
const char MarkGivenUp[] = "update korva.notificacao\n"
                           "   set enviado = 2, tentativas = tentativas + 1, ultimo_erro = $2,\n"
                           "       proxima_tentativa = null\n"
                           " where id_notificacao = $1::numeric";

// Reads row 0 only, so the caller checks first that there is a row. A null column gives a null
// QString, which toInt() then turns into 0.
QString text(PGresult *r, int column)
{
    return PQgetisnull(r, 0, column) ? QString() : QString::fromUtf8(PQgetvalue(r, 0, column));
}

} // namespace

MailQueue::~MailQueue()
{
    close();
}

bool MailQueue::open(const QString &conninfo, QString *error)
{
    // Opening again replaces the old connection, and its prepared statements and LISTEN go with
    // it.
    close();
    const QByteArray info = conninfo.toUtf8();
    const char *keys[] = {"dbname", "application_name", nullptr};
    const char *values[] = {info.constData(), "korva-mailer", nullptr};
    // The final 1 lets libpq expand "dbname" as a whole connection string. Later entries win over
    // earlier ones, so application_name overrides one given in that string.
    m_conn = PQconnectdbParams(keys, values, 1);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        *error = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()
                        : QStringLiteral("out of memory while connecting");
        // A failed connection is still an object that PQfinish() must free. The message is copied
        // out before this, since its memory belongs to the connection.
        close();
        return false;
    }
    if (!command("listen korva_notificacao", error)) {
        close();
        return false;
    }
    // Prepared once: the statements run for every message, their plans are kept.
    const struct
    {
        const char *name, *sql;
        int parameters;
    } statements[] = {{"take_next", TakeNext, 0}, {"attachments", Attachments, 1}, {"mark_sent", MarkSent, 1},
        {"mark_retry", MarkRetry, 3}, {"mark_given_up", MarkGivenUp, 2}};
    for (const auto &st : statements) {
        // Prepared statements belong to the session, so each new connection needs them again. No
        // parameter types are passed: the server takes them from the casts and columns in the SQL.
        PGresult *r = PQprepare(m_conn, st.name, st.sql, st.parameters, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok)
            *error = resultError(m_conn, r);
        PQclear(r);
        if (!ok) {
            close();
            return false;
        }
    }
    return true;
}

void MailQueue::close()
{
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
}

int MailQueue::socket() const
{
    return m_conn ? PQsocket(m_conn) : -1;
}

bool MailQueue::takeNotifications(bool *arrived, QString *error)
{
    *arrived = false;
    // PQconsumeInput() takes in what has arrived without waiting for more, so this can be called
    // whenever the socket turns readable.
    if (!m_conn || !PQconsumeInput(m_conn) || PQstatus(m_conn) != CONNECTION_OK) {
        *error = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed() : QStringLiteral("not connected");
        return false;
    }
    // Empties the whole list: three inserts notified together give one `arrived`. Each
    // notification is libpq's memory and is freed here.
    while (PGnotify *n = PQnotifies(m_conn)) {
        *arrived = true;
        PQfreemem(n);
    }
    return true;
}

bool MailQueue::command(const char *sql, QString *error)
{
    PGresult *r = PQexec(m_conn, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        *error = resultError(m_conn, r);
    PQclear(r);
    return ok;
}

void MailQueue::rollback()
{
    // Does nothing outside a transaction, so it can be called on any error path. It leaves *error
    // alone, and the first failure stays the one reported.
    if (m_conn && PQtransactionStatus(m_conn) != PQTRANS_IDLE) {
        PGresult *r = PQexec(m_conn, "rollback");
        PQclear(r);
    }
}

MailQueue::Claim MailQueue::takeNext(PendingMail *mail, QString *error)
{
    if (!m_conn) {
        *error = QStringLiteral("not connected");
        return Claim::Failed;
    }
    if (!command("begin", error))
        return Claim::Failed;
    PGresult *r = PQexecPrepared(m_conn, "take_next", 0, nullptr, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        *error = resultError(m_conn, r);
        PQclear(r);
        rollback();
        return Claim::Failed;
    }
    if (PQntuples(r) == 0) {
        PQclear(r);
        // Nothing was locked, but the transaction begun above still has to end, or the connection
        // would sit idle inside it.
        if (!command("commit", error))
            return Claim::Failed;
        return Claim::Empty;
    }
    PendingMail m;
    // The id travels as text both ways and is cast back to numeric in the SQL, so a large one
    // loses no digits.
    m.id = text(r, 0);
    m.sender = text(r, 1).trimmed();
    m.recipients = text(r, 2);
    m.subject = text(r, 3);
    m.body = text(r, 4);
    m.created = QDateTime::fromSecsSinceEpoch(text(r, 5).toLongLong());
    m.attempts = text(r, 6).toInt();
    // Only a true boolean counts: false and null both leave the sender refused.
    m.senderAllowed = text(r, 7) == QLatin1String("t");
    m.smtp.host = text(r, 8).trimmed();
    m.smtp.port = text(r, 9).toInt();
    m.smtp.account = text(r, 10).trimmed();
    m.smtp.secure = text(r, 11).toInt() == 1;
    m.smtp.authenticate = text(r, 12).toInt() == 1;
    m.smtp.password = text(r, 13);
    PQclear(r);

    const QByteArray id = m.id.toUtf8();
    const char *params[] = {id.constData()};
    // Binary results: the file's bytes as they are, no escaping.
    r = PQexecPrepared(m_conn, "attachments", 1, params, nullptr, nullptr, 1);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        *error = resultError(m_conn, r);
        PQclear(r);
        rollback();
        return Claim::Failed;
    }
    for (int i = 0; i < PQntuples(r); ++i) {
        MailAttachment a;
        // The length comes from PQgetlength(), because binary content may hold zero bytes that
        // would end a C string early. A null file keeps its name and gets empty content.
        a.fileName = QString::fromUtf8(PQgetvalue(r, i, 0), PQgetlength(r, i, 0));
        if (!PQgetisnull(r, i, 1))
            a.content = QByteArray(PQgetvalue(r, i, 1), PQgetlength(r, i, 1));
        m.attachments << a;
    }
    PQclear(r);
    *mail = m;
    // *mail is written only on this path. The row stays locked until a mark method or rollback()
    // ends the transaction.
    return Claim::Taken;
}

bool MailQueue::finish(const char *statement, int count, const char *const *values, QString *error)
{
    PGresult *r = PQexecPrepared(m_conn, statement, count, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        *error = resultError(m_conn, r);
    PQclear(r);
    // The failed update has aborted the transaction. Rolling back releases the row unchanged, so
    // it is still waiting, and frees the connection for the next "begin".
    if (!ok) {
        rollback();
        return false;
    }
    return command("commit", error);
}

bool MailQueue::markSent(const QString &id, QString *error)
{
    // `values` holds bare pointers, so the bytes need a variable that lives until finish()
    // returns.
    const QByteArray i = id.toUtf8();
    const char *values[] = {i.constData()};
    return finish("mark_sent", 1, values, error);
}

bool MailQueue::markRetry(const QString &id, const QString &failure, int delaySeconds, QString *error)
{
    const QByteArray i = id.toUtf8();
    // Cut before the encoding: the limit counts QString units, so a text with accents can be
    // longer than 2000 bytes in UTF-8.
    const QByteArray f = failure.left(FailureLength).toUtf8();
    const QByteArray d = QByteArray::number(delaySeconds);
    const char *values[] = {i.constData(), f.constData(), d.constData()};
    return finish("mark_retry", 3, values, error);
}

bool MailQueue::markGivenUp(const QString &id, const QString &failure, QString *error)
{
    const QByteArray i = id.toUtf8();
    const QByteArray f = failure.left(FailureLength).toUtf8();
    const char *values[] = {i.constData(), f.constData()};
    return finish("mark_given_up", 2, values, error);
}

} // namespace korva::mailer
