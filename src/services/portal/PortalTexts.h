#pragma once
// The page's texts in Portuguese, Spanish and English (web/textos.json, built into the
// program), and the choice of one by the browser's Accept-Language (Portuguese when
// none of the three is asked for).

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace korva::portal {

class PortalTexts
{
public:
    PortalTexts();
    // "pt", "es" or "en" for an Accept-Language header.
    static QString language(const QByteArray &acceptLanguage);
    // The text of `key` in `lang` (Portuguese when missing there; the key when unknown).
    QString text(const QString &lang, const QString &key) const;
    // Every text of a language, for the page.
    QJsonObject all(const QString &lang) const;

private:
    QJsonObject m_texts;
};

} // namespace korva::portal
