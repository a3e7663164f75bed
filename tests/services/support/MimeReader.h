#pragma once
// Reads an Internet message back for the tests, independently of the sender's builder:
// unfolds and decodes headers (RFC 2047 B and Q words), splits multipart bodies and
// decodes base64 and quoted-printable parts, and reads file names given as RFC 2231
// parameters (with continuations) or plain ones.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

struct MimePart
{
    QMap<QByteArray, QByteArray> rawHeaders;      // lower-case name -> unfolded raw value
    QByteArray body;                              // decoded content
    QString header(const QByteArray &name) const; // decoded text
    QByteArray contentType() const;               // lower case, without parameters
    QString parameter(const QByteArray &header, const QByteArray &name) const;
    QString fileName() const;
    QList<MimePart> parts;
};

// Splits headers and body; a multipart body is split into its parts recursively.
MimePart readMime(const QByteArray &message);

// Decodes the encoded words of an unfolded header value.
QString decodeHeaderValue(const QByteArray &value);

// Undoes the folding: CRLF followed by a blank.
QByteArray unfold(const QByteArray &value);
QByteArray decodeQuotedPrintable(const QByteArray &text);
