/*
 * Looks up the page's words in a JSON object, read once at construction, that holds one object of
 * texts per language code. `language` turns the request header into one of those codes, which
 * `text` and `all` then take; both fall back to Portuguese.
 */
#include "services/portal/PortalTexts.h"

#include <QFile>
#include <QJsonDocument>
#include <QList>

namespace korva::portal {

PortalTexts::PortalTexts()
{
    QFile file(QStringLiteral(":/korva-portal/textos.json"));
    if (file.open(QIODevice::ReadOnly))
        m_texts = QJsonDocument::fromJson(file.readAll()).object();
}

QString PortalTexts::language(const QByteArray &acceptLanguage)
{
    QString best = QStringLiteral("pt");
    double bestQ = 0;
    for (const QByteArray &entry : acceptLanguage.split(',')) {
        const QList<QByteArray> parts = entry.split(';');
        const QString tag = QString::fromLatin1(parts.value(0).trimmed()).toLower();
        const QString primary = tag.section(QLatin1Char('-'), 0, 0);
        double q = 1;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QByteArray p = parts.at(i).trimmed();
            if (p.startsWith("q=")) {
                bool ok = false;
                q = p.mid(2).toDouble(&ok);
                if (!ok)
                    q = 0;
            }
        }
        // The strict comparison keeps the first of equal weights and shuts out q=0, since bestQ
        // starts at 0. So "fr,es-AR;q=0.8,en;q=0.9" skips fr, takes es at 0.8, then en at 0.9.
        if ((primary == QLatin1String("pt") || primary == QLatin1String("es") || primary == QLatin1String("en"))
            && q > bestQ) {
            best = primary;
            bestQ = q;
        }
    }
    return best;
}

QString PortalTexts::text(const QString &lang, const QString &key) const
{
    // An unknown language gives an empty object here, so the lookup falls through to Portuguese.
    const QJsonValue v = m_texts.value(lang).toObject().value(key);
    if (v.isString())
        return v.toString();
    const QJsonValue pt = m_texts.value(QStringLiteral("pt")).toObject().value(key);
    return pt.isString() ? pt.toString() : key;
}

QJsonObject PortalTexts::all(const QString &lang) const
{
    const QJsonValue v = m_texts.value(lang);
    return v.isObject() ? v.toObject() : m_texts.value(QStringLiteral("pt")).toObject();
}

} // namespace korva::portal
