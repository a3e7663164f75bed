/*
 * Makes and verifies link tokens by keyed hash, with no state beyond the key. `make` signs an id
 * and an expiry; `check` undoes the encoding, compares the signature, then reads the fields and
 * the clock, and fills its output only for a valid token. The anti-forgery value is a second hash
 * over the token text, so it is recomputed instead of kept.
 */
#include "services/portal/PortalToken.h"

#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>

namespace korva::portal {

namespace {

constexpr auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Unused trailing bits let Base64 spell the same bytes in several ways: "QQ" and "QR" both stand
// for "A", and only "QQ" passes here.
bool decodeStrict(const QByteArray &text, QByteArray *out)
{
    const auto result = QByteArray::fromBase64Encoding(text, Base64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    // One spelling per value: re-encoding must give the same text.
    if ((*result).toBase64(Base64Url) != text)
        return false;
    *out = *result;
    return true;
}

bool parsePositive(const QByteArray &digits, qint64 *value)
{
    // Eighteen digits fit a qint64, so the conversion below cannot overflow.
    if (digits.isEmpty() || digits.size() > 18)
        return false;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return false;
    if (digits.size() > 1 && digits.at(0) == '0')
        return false;
    bool ok = false;
    *value = digits.toLongLong(&ok);
    return ok && *value > 0;
}

} // namespace

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

PortalToken::PortalToken(QByteArray key) : m_key(std::move(key))
{ }

// The purpose goes in front of the data, so a signature made for a link does not pass as an
// anti-forgery value, or the other way round.
QByteArray PortalToken::mac(const QByteArray &purpose, const QByteArray &data) const
{
    return QMessageAuthenticationCode::hash(purpose + '|' + data, m_key, QCryptographicHash::Sha256);
}

QString PortalToken::make(qint64 idFornecedor, const QDateTime &expiresAt) const
{
    const QByteArray payload =
        QByteArray::number(idFornecedor) + '.' + QByteArray::number(expiresAt.toSecsSinceEpoch());
    return QString::fromLatin1(payload.toBase64(Base64Url) + '.' + mac("link", payload).toBase64(Base64Url));
}

TokenCheck PortalToken::check(const QString &token, const QDateTime &now, TokenContent *content) const
{
    if (token.size() > 200)
        return TokenCheck::Malformed;
    const QByteArray text = token.toLatin1();
    if (QString::fromLatin1(text) != token)
        return TokenCheck::Malformed;
    const QList<QByteArray> parts = text.split('.');
    QByteArray payload, signature;
    if (parts.size() != 2 || !decodeStrict(parts.at(0), &payload) || !decodeStrict(parts.at(1), &signature))
        return TokenCheck::Malformed;
    // The signature comes first: fields are parsed and the expiry is told only for a payload
    // signed with this key.
    if (!constantTimeEquals(signature, mac("link", payload)))
        return TokenCheck::BadSignature;
    const QList<QByteArray> fields = payload.split('.');
    TokenContent c;
    if (fields.size() != 2 || !parsePositive(fields.at(0), &c.idFornecedor)
        || !parsePositive(fields.at(1), &c.expiresAt))
        return TokenCheck::Malformed;
    // The expiry second itself already counts as expired.
    if (now.toSecsSinceEpoch() >= c.expiresAt)
        return TokenCheck::Expired;
    *content = c;
    return TokenCheck::Valid;
}

QString PortalToken::csrfFor(const QString &token) const
{
    return QString::fromLatin1(mac("csrf", token.toLatin1()).toBase64(Base64Url));
}

bool PortalToken::csrfMatches(const QString &token, const QString &csrf) const
{
    return constantTimeEquals(csrfFor(token).toLatin1(), csrf.toLatin1());
}

} // namespace korva::portal
