#pragma once
// The quotation-link service of the web process: one HTTP GET with basic authentication
// whose answer is a token in quotes.
//
// The service's user name and password are installation settings, read from the module's
// settings file (group [web_process], keys user and password) or from the environment
// (KORVA_WEB_USER, KORVA_WEB_PASSWORD, which win). They are never logged, shown or put in
// a message.

#include <QString>

namespace korva {

struct WebServiceCredentials
{
    QString user;
    QString password;
};

// The installed credentials (empty strings when none are configured).
WebServiceCredentials ReadWebServiceCredentials();

// GET url with basic authentication; returns the token (the answer without its first and
// last character). Throws std::runtime_error on a transport error, a non-2xx answer, a
// time-out (timeoutMs) or an answer too short to hold a quoted token (fewer than three
// characters).
QString FetchQuotedToken(const QString &url, const WebServiceCredentials &credentials, int timeoutMs = 5000);

} // namespace korva
