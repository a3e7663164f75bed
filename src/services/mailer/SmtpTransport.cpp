/*
 * Sends one message per call through a libcurl handle that outlives the call. send() builds the
 * URL with serverUrl(), resets the handle and sets its options anew, lets readMessage feed the
 * body and watchReplies catch the server's complaint, then sorts the result into sent, retry or
 * refused. A success leaves the handle, and with it the open connection, to the next call; a
 * failed transfer throws it away. The handle is used without a lock, so one object must not serve
 * two threads at once.
 */
#include "services/mailer/SmtpTransport.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace korva::mailer {

namespace {

// The read position in the message; data points to the caller's bytes, which must outlive the
// transfer.
struct Upload
{
    const QByteArray *data;
    qsizetype offset = 0;
};

// libcurl calls this for the next piece, and 0 marks the end. 1000 bytes with room for 600 go as
// 600 and 400; a further call gives 0.
size_t readMessage(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = qMin(room, upload->data->size() - upload->offset);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, upload->data->constData() + upload->offset, size_t(n));
    upload->offset += n;
    return size_t(n);
}

// Keeps the server's last failure reply (4xx, 5xx): what a later command (RSET, QUIT) is
// answered does not hide it. Only what the server says is looked at: the commands going
// out (AUTH carries the password) are never kept.
int watchReplies(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    // The data has no terminating zero, so its size is checked before the first digit is read.
    if (type == CURLINFO_HEADER_IN && size >= 3 && (data[0] == '4' || data[0] == '5')) {
        auto *last = static_cast<QByteArray *>(user);
        *last = QByteArray(data, qsizetype(qMin<size_t>(size, 500))).trimmed();
    }
    return 0;
}

// libcurl takes the URL's path as the EHLO name, so characters with no place in a host name are
// dropped: "srv_01" becomes "srv01".
QByteArray ehloName()
{
    QByteArray name = QSysInfo::machineHostName().toLatin1();
    name.removeIf([](char c) {
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-');
    });
    return name.isEmpty() ? QByteArrayLiteral("localhost") : name;
}

// send() tests this before the 5xx range, because these replies fall into it and would otherwise
// refuse the message for good.
bool isAuthenticationFailure(CURLcode code, long reply)
{
    return code == CURLE_LOGIN_DENIED || reply == 530 || reply == 534 || reply == 535 || reply == 538;
}

} // namespace

SmtpTransport::SmtpTransport()
{
    // The global set-up of libcurl is done once per process, however many transports are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

SmtpTransport::~SmtpTransport()
{
    dropConnection();
}

void SmtpTransport::dropConnection()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL *>(m_curl));
    m_curl = nullptr;
}

QByteArray SmtpTransport::serverUrl(const SmtpSettings &settings)
{
    // The patterns leave no room for "/", "@" or blanks, so the host setting cannot alter the rest
    // of the URL.
    const QString host = settings.host.trimmed();
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    static const QRegularExpression literal(QStringLiteral("^\\[[0-9A-Fa-f:.]+\\]$"));
    if (!name.match(host).hasMatch() && !literal.match(host).hasMatch())
        return {};
    // Secure with port 0 gives smtps on 465; secure with 587 gives smtp on 587, where send() asks
    // for STARTTLS; not secure with port 0 gives smtp on 25.
    const bool implicitTls = settings.secure && (settings.port == 465 || settings.port <= 0);
    const int port = settings.port > 0 ? settings.port : (implicitTls ? 465 : 25);
    return (implicitTls ? "smtps://" : "smtp://") + host.toLatin1() + ':' + QByteArray::number(port) + '/' + ehloName();
}

SendResult SmtpTransport::send(
    const SmtpSettings &settings, const QString &envelopeFrom, const QStringList &recipients, const QByteArray &message)
{
    SendResult result;
    const QByteArray url = serverUrl(settings);
    if (url.isEmpty()) {
        result.outcome = SendResult::Retry;
        result.error = QStringLiteral("the mail server's name is not valid: %1").arg(settings.host);
        return result;
    }
    if (!m_curl)
        m_curl = curl_easy_init();
    CURL *curl = static_cast<CURL *>(m_curl);
    if (!curl) {
        result.error = QStringLiteral("the SMTP library could not start");
        return result;
    }
    // Settings of the previous message go; the connection cache stays.
    curl_easy_reset(curl);

    const QByteArray from = '<' + envelopeFrom.toLatin1() + '>';
    QList<QByteArray> rcptStorage;
    curl_slist *rcpt = nullptr;
    for (const QString &r : recipients) {
        rcptStorage << '<' + r.toLatin1() + '>';
        rcpt = curl_slist_append(rcpt, rcptStorage.last().constData());
    }
    const QByteArray user = settings.account.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    // libcurl keeps pointers to upload, lastReply, errorBuffer and the recipient list, so all of
    // them must live until the transfer ends.
    Upload upload {&message};
    QByteArray lastReply;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its timeouts, which does not go well with threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops answering is given up after two minutes without progress.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 120L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // CURLUSESSL_ALL makes the transfer fail when STARTTLS cannot be had, instead of going on in
    // the clear.
    if (settings.secure && !url.startsWith("smtps:"))
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (settings.authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    // Attachments of hundreds of kilobytes go in few large writes.
    curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, watchReplies);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &lastReply);
    // The debug callback runs only in verbose mode, so lastReply would stay empty without this.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.code);
    // The buffers the handle points to end here.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, nullptr);
    curl_slist_free_all(rcpt);

    if (code == CURLE_OK) {
        result.outcome = SendResult::Sent;
        return result;
    }
    // The server's own words are preferred, then libcurl's detail, then its general text for the
    // code.
    const QString transfer = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code)).trimmed();
    result.error = lastReply.isEmpty() ? transfer : QString::fromUtf8(lastReply);
    if (isAuthenticationFailure(code, result.code)) {
        // The company's login, not this message, is wrong: the message waits for it.
        result.outcome = SendResult::Retry;
        result.error = QStringLiteral("login refused by the mail server: %1").arg(result.error);
    } else if (result.code >= 500 && result.code < 600) {
        // A 550 ends here as Refused; a 451, or 0 when no reply came, goes on to Retry.
        result.outcome = SendResult::Refused;
    } else {
        result.outcome = SendResult::Retry;
    }
    dropConnection();
    return result;
}

} // namespace korva::mailer
