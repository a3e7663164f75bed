/*
 * Turns an asynchronous Qt network request into a blocking call: a local event loop runs until the
 * reply finishes or a timer aborts it, and failures leave as exceptions. The credentials are read
 * separately and passed in by the caller.
 */
#include "purchasing/processes/WebLinkClient.h"

#include "module/ModuleSettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace korva {

WebServiceCredentials ReadWebServiceCredentials()
{
    WebServiceCredentials c;
    QSettings file(ModuleSettingsFile(), QSettings::IniFormat);
    c.user = file.value(QStringLiteral("web_process/user")).toString();
    c.password = file.value(QStringLiteral("web_process/password")).toString();
    // Each variable overrides its own key independently, and one that is set but empty still
    // replaces the file's value.
    if (qEnvironmentVariableIsSet("KORVA_WEB_USER"))
        c.user = qEnvironmentVariable("KORVA_WEB_USER");
    if (qEnvironmentVariableIsSet("KORVA_WEB_PASSWORD"))
        c.password = qEnvironmentVariable("KORVA_WEB_PASSWORD");
    return c;
}

QString FetchQuotedToken(const QString &url, const WebServiceCredentials &credentials, int timeoutMs)
{
    const QUrl target(url);
    if (!target.isValid() || (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https")))
        throw std::runtime_error("invalid web process address");

    QNetworkAccessManager manager;
    QNetworkRequest request(target);
    // The header is built here so the secret never travels inside the URL.
    const QByteArray pair = credentials.user.toUtf8() + ':' + credentials.password.toUtf8();
    request.setRawHeader("Authorization", "Basic " + pair.toBase64());
    // A redirect is not followed, so its 3xx status ends in the refusal below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    // The flag is set before abort() because abort() emits finished, which quits the loop; it then
    // tells a time-out from other errors.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // With finished already emitted, nothing would quit the loop.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    // Without an HTTP response the attribute is empty and gives 0, which fails the range check.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QByteArray body = reply->readAll();
    reply->deleteLater();

    if (timedOut)
        throw std::runtime_error("web process service timed out");
    if (error != QNetworkReply::NoError || status < 200 || status > 299)
        throw std::runtime_error("web process service refused the request");
    const QString text = QString::fromUtf8(body);
    if (text.size() < 3)
        throw std::runtime_error("web process answer too short");
    // A five-character answer "abc", quotes included, gives mid(1, 3), which is abc.
    return text.mid(1, text.size() - 2);
}

} // namespace korva
