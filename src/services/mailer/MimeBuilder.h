#pragma once
// Builds the Internet message of one notification: headers in UTF-8 as encoded words
// (RFC 2047), folded to 78 columns; a multipart/mixed body with the text as
// quoted-printable UTF-8 and every attachment in base64 with its content type guessed
// from its name and its file name as RFC 2231 parameters. Lines end in CRLF.

#include "services/mailer/OutgoingMail.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace korva::mailer {

struct MailAddress
{
    QString displayName;
    QString address;
};

// A mailbox address the sender accepts: local part "@" domain, printable ASCII without
// spaces, angle brackets, quotes or separators, the domain with a dot or a literal.
bool isAcceptableAddress(const QString &address);

// Splits a list of addresses separated by ";" or "," (line breaks and blanks around
// them ignored); each may be "a@b.c" or "Name <a@b.c>". Returns false with the first
// unacceptable entry in *bad.
bool parseAddressList(const QString &text, QList<MailAddress> *addresses, QString *bad);

// The header value for free text, `used` columns of the first line being taken by the
// header's name: plain folded ASCII when the text allows it, else encoded words. Line
// breaks in the text become blanks, so a value can never start a header of its own.
QByteArray encodeHeaderText(const QString &text, int used);

// "Name <a@b.c>" with the name quoted or encoded as needed, or "<a@b.c>" alone.
QByteArray formatAddress(const MailAddress &address, int used);

// The content type of a file judged by its name; application/octet-stream when unknown.
QByteArray contentTypeForFileName(const QString &fileName);

// The name part of a stored file name: folders dropped, control characters removed,
// "anexo" when nothing usable is left.
QString attachmentBaseName(const QString &fileName);

// The file-name parameters of an attachment: `filename="..."` for plain short ASCII,
// otherwise RFC 2231 `filename*=UTF-8''...` (split into filename*0*, filename*1*... on
// long names), each parameter on a folded line of its own. Starts with ";".
QByteArray dispositionFileName(const QString &fileName);

// The `name` parameter of the Content-Type (for mail readers that ignore RFC 2231).
// Starts with ";".
QByteArray contentTypeName(const QString &fileName);

QByteArray quotedPrintable(const QString &text);
// Base64 in lines of 76 characters, CRLF between them.
QByteArray base64Lines(const QByteArray &data);
void appendBase64Lines(QByteArray &out, const QByteArray &data);
// "Tue, 01 Dec 2026 10:00:00 -0300".
QByteArray rfc5322Date(const QDateTime &when);

struct MimeMessage
{
    QString id; // the notification's id: X-Korva-Notificacao and the Message-ID
    MailAddress from;
    QList<MailAddress> to;
    QString subject;
    QString body;
    QDateTime date;
    QList<MailAttachment> attachments;
};

// The whole message. `boundary` empty: a random one.
QByteArray buildMessage(const MimeMessage &message, const QByteArray &boundary = QByteArray());

} // namespace korva::mailer
