#include "TranslationDispatcher.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {
QString catalogueFor(int language)
{
    switch (language) {
    case 2: return QStringLiteral(":/i18n/korva_es.qm");
    case 3: return QStringLiteral(":/i18n/korva_en.qm");
    default: return {};
    }
}
} // namespace

TsiLangDispatcher::TsiLangDispatcher(QObject *parent) : QObject(parent) {}

TsiLangDispatcher::~TsiLangDispatcher()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator);
    delete m_translator;
}

QStringList TsiLangDispatcher::LangNames() const
{
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

void TsiLangDispatcher::SetActiveLanguage(int language)
{
    const QString catalogue = catalogueFor(language);
    const QString current = catalogueFor(m_active);
    m_active = language;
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
