/*
 * Switches the user interface between Portuguese source text and two embedded catalogues, holding
 * at most one translator for the module's texts and one for Qt's own. SetActiveLanguage does the
 * whole change: it publishes the locale, swaps Qt's catalogue, then the module's, and emits
 * languageChanged last. The two translators are compared and replaced separately, so one may
 * change while the other stays.
 */
#include "module/TranslationDispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace korva {

namespace {
QString catalogueFor(int language)
{
    switch (language) {
    case 2:
        return QStringLiteral(":/i18n/korva_es.qm");
    case 3:
        return QStringLiteral(":/i18n/korva_en.qm");
    default:
        return {};
    }
}
// The locale of a language: Qt's catalogue of it and the calendars' names.
QString localeFor(int language)
{
    switch (language) {
    case 2:
        return QStringLiteral("es_ES");
    case 3:
        return QStringLiteral("en_US");
    default:
        return QStringLiteral("pt_BR");
    }
}

// Qt's catalogue file for a locale: qtbase_pt_BR, qtbase_es, qtbase_en.
QString qtCatalogueFor(const QString &locale)
{
    return locale == QLatin1String("pt_BR") ? QStringLiteral("qtbase_pt_BR")
                                            : QStringLiteral("qtbase_") + locale.left(2);
}
} // namespace

TsiLangDispatcher::TsiLangDispatcher(QObject *parent) : QObject(parent)
{ }

TsiLangDispatcher::~TsiLangDispatcher()
{
    // QCoreApplication does not own installed translators, so both are taken out and deleted here.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator);
    delete m_translator;
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator);
    delete m_qtTranslator;
}

QStringList TsiLangDispatcher::LangNames() const
{
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

void TsiLangDispatcher::SetActiveLanguage(int language)
{
    const QString catalogue = catalogueFor(language);
    // Read before m_active changes, since it is the catalogue of the language being left.
    const QString current = catalogueFor(m_active);
    m_active = language;
    // Set before any catalogue changes, so that the date boxes read it on LanguageChange.
    const QString locale = localeFor(language);
    if (qApp)
        qApp->setProperty("korvaUiLocale", locale);
    // m_qtLocale starts empty, so the first call tries to load Qt's catalogue even for Portuguese.
    if (locale != m_qtLocale) {
        m_qtLocale = locale;
        if (m_qtTranslator) {
            QCoreApplication::removeTranslator(m_qtTranslator);
            delete m_qtTranslator;
            m_qtTranslator = nullptr;
        }
        auto *qt = new QTranslator;
        if (qt->load(qtCatalogueFor(locale), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            m_qtTranslator = qt;
            QCoreApplication::installTranslator(m_qtTranslator);
        } else {
            // Without the system's catalogue Qt's own texts stay in English.
            delete qt;
        }
    }
    // Ends early only when the wanted catalogue is already in place. Going from Portuguese to
    // language 7 changes just the number, with no signal, as neither has a catalogue; choosing
    // Spanish again after a failed load gets past this test and tries once more.
    if (catalogue == current && (catalogue.isEmpty() || m_translator))
        return;

    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator); // sends LanguageChange
        delete m_translator;
        m_translator = nullptr;
    }
    if (!catalogue.isEmpty()) {
        auto *translator = new QTranslator;
        if (translator->load(catalogue)) {
            m_translator = translator;
            QCoreApplication::installTranslator(m_translator); // sends LanguageChange
        } else {
            qWarning("Translation catalogue %s could not be loaded", qPrintable(catalogue));
            delete translator;
        }
    }
    emit languageChanged(language);
}

} // namespace korva
