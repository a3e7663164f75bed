#pragma once
// The token of a supplier's link: the supplier row of the quotation and the moment the link
// expires, signed with HMAC-SHA256 under the installation's key. Without the key a token
// can be neither made nor changed; it names one supplier row and nothing else.
//
//   token = base64url("<id>.<expiry, seconds since 1970 UTC>") "." base64url(HMAC)
//
// The same key signs the form's anti-forgery value, bound to the token.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace korva::portal {

enum class TokenCheck { Valid, Malformed, BadSignature, Expired };

struct TokenContent
{
    qint64 idFornecedor = 0; // id_cotacao_compra_fornecedor
    qint64 expiresAt = 0;    // seconds since 1970 UTC
};

class PortalToken
{
public:
    explicit PortalToken(QByteArray key);

    QString make(qint64 idFornecedor, const QDateTime &expiresAt) const;
    TokenCheck check(const QString &token, const QDateTime &now, TokenContent *content) const;

    // The anti-forgery value of the page opened with `token`.
    QString csrfFor(const QString &token) const;
    bool csrfMatches(const QString &token, const QString &csrf) const;

private:
    QByteArray mac(const QByteArray &purpose, const QByteArray &data) const;
    QByteArray m_key;
};

// Equal bytes, in a time that does not depend on where they differ.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace korva::portal
