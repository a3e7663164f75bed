/*
 * Gives a test a database and an SMTP server that are tied together: prepare() writes the server's
 * port into the settings of company 1, so it has to succeed before a notification is queued. A
 * test then adds rows with queue() and attach(), lets a sender connect with senderConninfo(), and
 * checks the outcome from both ends, the row with state() and the delivered mail with received().
 * The helpers keep nothing between calls; what they share lives in the database and the SMTP
 * server, linked by the notification id that the test picks.
 */
#pragma once
// Shared set-up of the mail sender's tests: a fresh database with two companies (1 with
// its mail server on the test SMTP server, 2 without any), the notification process 1
// whose default sender is cotacao@empresa.example, and the login the sender connects
// as (member of korva_mailer only).

#include "MimeReader.h"
#include "TestDatabase.h"
#include "TestSmtpServer.h"

#include <QByteArray>
#include <QString>
#include <QTest>

#include <libpq-fe.h>

namespace mailertest {

// Goes unquoted into create role, where PostgreSQL folds it to lower case, but is passed to
// db.conninfo() as written, so it must stay a plain lower-case identifier.
inline const char SenderLogin[] = "korva_tst_envio";
inline const char BuyerLogin[] = "korva_tst_comprador";
inline const char Account[] = "compras@empresa.example";
inline const char DefaultSender[] = "cotacao@empresa.example";

struct MailerFixture
{
    TestDatabase db;
    TestSmtpServer smtp;

    // Creates the logins (once per cluster) and the companies.
    bool prepare() const
    {
        // The port is needed below as the value of porta_smtp, so nothing is written unless both
        // halves are up.
        if (!db.isValid() || smtp.port() == 0)
            return false;
        // Roles belong to the cluster; another test may be making them at this moment.
        const QString roles = QStringLiteral("do $$ begin create role %1 login in role korva_mailer;"
                                             " exception when duplicate_object or unique_violation then null; end $$;"
                                             "do $$ begin create role %2 login in role korva_user;"
                                             " exception when duplicate_object or unique_violation then null; end $$;")
                                  .arg(QLatin1String(SenderLogin), QLatin1String(BuyerLogin));
        // Each role has its own DO block, so finding the first one already there does not skip the
        // second. The inserts run only if this succeeds. There, arg(port) fills %1 first and the
        // three-argument arg() then fills %2, %3 and %4 together.
        return db.exec(roles)
            && db.exec(QStringLiteral(
                "insert into korva_fis.empresa (codigo_empresa, razao_social) values (1, 'EMPRESA UM'),"
                " (2, 'EMPRESA DOIS');"
                "insert into korva_mat.parametro_materiais (codigo_empresa, host_smtp, porta_smtp, e_mail,"
                " possui_conexao_segura_ssl, utiliza_autenticacao_servidor) values"
                " (1, '127.0.0.1', %1, '%2', 0, 0), (2, null, null, null, 0, 0);"
                "insert into korva.processo_notificacao (id_processo_notificacao, descricao, remetente_default)"
                " values (1, 'Cotação de compra', '%3');"
                "insert into korva_ven.entidade (id_entidade, nome) values (1, 'COMPRADORA');"
                "insert into korva_ven.entidade_email (id_entidade, email, tipo_mail) values"
                " (1, 'compradora@empresa.example', 'PE');"
                "insert into korva_rh.funcionario (codigo_funcionario, nome, id_entidade, username) values"
                " (1, 'COMPRADORA', 1, upper('%4'));")
                           .arg(smtp.port())
                           .arg(QLatin1String(Account), QLatin1String(DefaultSender), QLatin1String(BuyerLogin)));
    }

    QString senderConninfo() const { return db.conninfo(QString::fromLatin1(SenderLogin)); }

    // Queues a notification as the desktop does (process 1), as the superuser.
    bool queue(int id, const QString &recipients, const QString &subject, const QString &body,
        const QString &sender = QString::fromLatin1(DefaultSender), int company = 1) const
    {
        PGconn *c = db.connect();
        // These arrays must live until PQexecParams() returns, because values[] only points into
        // them.
        const QByteArray i = QByteArray::number(id), r = recipients.toUtf8(), s = subject.toUtf8(), b = body.toUtf8(),
                         f = sender.toUtf8(), e = QByteArray::number(company);
        // A null sender is stored as SQL NULL, while an empty but non-null one is stored as ''.
        // The order here follows $1 to $6, not the column list: the sender is $5.
        const char *values[] = {i.constData(), r.constData(), s.constData(), b.constData(),
            sender.isNull() ? nullptr : f.constData(), e.constData()};
        PGresult *res = PQexecParams(c,
            "insert into korva.notificacao (id_notificacao, id_processo_notificacao, tipo, remetente, destinatario,"
            " assunto, mensagem, enviado, tabela, chave, codigo_empresa)"
            " values ($1::numeric, 1, 'E', $5, $2, $3, $4, 0, 'KORVA_MAT.PROCESSO_COMPRA', '1', $6::numeric)",
            6, nullptr, values, nullptr, nullptr, 0);
        // A null result, which libpq gives when the connection is unusable, counts as
        // PGRES_FATAL_ERROR here and so also ends in false.
        const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
        if (!ok)
            qWarning("%s", PQresultErrorMessage(res));
        PQclear(res);
        PQfinish(c);
        return ok;
    }

    bool attach(int id, const QString &name, const QByteArray &content) const
    {
        PGconn *c = db.connect();
        const QByteArray i = QByteArray::number(id), n = name.toUtf8();
        const char *values[] = {i.constData(), content.constData(), n.constData()};
        // Only the content is sent in binary format (1), so it may hold zero bytes and needs its
        // length. libpq ignores the lengths of the text parameters, which end at their zero byte.
        const int lengths[] = {0, int(content.size()), 0};
        const int formats[] = {0, 1, 0};
        PGresult *res = PQexecParams(c,
            "insert into korva.notificacao_anexo (id_notificacao_anexo, id_notificacao, anexo, nome_arquivo)"
            " values (nextval('korva.sq_notificacao_anexo'), $1::numeric, $2::bytea, $3)",
            3, nullptr, values, lengths, formats, 0);
        const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
        if (!ok)
            qWarning("%s", PQresultErrorMessage(res));
        PQclear(res);
        PQfinish(c);
        return ok;
    }

    // "enviado|tentativas|ultimo_erro" of a notification.
    QString state(int id) const
    {
        // Without a recorded error the last field is empty rather than null. An id that has no row
        // gives an empty string.
        return db
            .rows(QStringLiteral("select enviado, tentativas, coalesce(ultimo_erro, '')"
                                 " from korva.notificacao where id_notificacao = %1")
                      .arg(id))
            .value(0);
    }

    // Makes a deferred notification due now.
    bool makeDue(int id) const
    {
        // The time comes from the database, not from the test's clock, and lies a second back so
        // that it has already passed when the sender looks.
        return db.exec(QStringLiteral("update korva.notificacao set proxima_tentativa = korva.sysdate() - interval "
                                      "'1 second' where id_notificacao = %1")
                           .arg(id));
    }

    // The messages the server received for one notification.
    int received(int id) const
    {
        int n = 0;
        // Counts instead of stopping at the first match, so a message delivered twice shows up as
        // 2. Mail without the header yields an empty string, which equals no id.
        for (const ReceivedMail &m : smtp.messages())
            n += readMime(m.data).header("X-Korva-Notificacao") == QString::number(id) ? 1 : 0;
        return n;
    }
};

} // namespace mailertest
