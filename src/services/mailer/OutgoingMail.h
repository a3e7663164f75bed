#pragma once
// One e-mail of the notification queue as the sender hands it on: the row of
// korva.notificacao, its attachments and the mail settings of its company.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace korva::mailer {

struct MailAttachment
{
    QString fileName;   // as stored (nome_arquivo)
    QByteArray content; // the file's bytes
};

// The company's mail server (korva_mat.parametro_materiais and its password table).
struct SmtpSettings
{
    QString host;
    int port = 0;              // 0: the protocol's default (25, or 465 for a secure connection)
    QString account;           // e_mail: the mail account, also the login
    bool secure = false;       // possui_conexao_segura_ssl: SSL on 465, STARTTLS otherwise
    bool authenticate = false; // utiliza_autenticacao_servidor
    QString password;          // never logged

    bool configured() const { return !host.trimmed().isEmpty(); }
};

struct PendingMail
{
    QString id;         // id_notificacao
    QString sender;     // remetente
    QString recipients; // destinatario: addresses separated by ";"
    QString subject;    // assunto
    QString body;       // mensagem
    QDateTime created;  // data_criacao
    int attempts = 0;   // tentativas already failed
    bool senderAllowed = true;
    SmtpSettings smtp;
    QList<MailAttachment> attachments;
};

} // namespace korva::mailer
