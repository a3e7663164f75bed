#pragma once
// The module's translation dispatcher. Portuguese is the source text of every window;
// Spanish and English come from the Qt Linguist catalogues embedded in the module
// (":/i18n/korva_es.qm", ":/i18n/korva_en.qm"). Setting the active language installs
// the catalogue's translator in the application (or removes it for Portuguese); Qt
// then sends QEvent::LanguageChange to every widget, and windows retranslate their
// texts in changeEvent. Windows created later pick up the installed catalogue when
// they build their texts with tr().
// Qt's own texts (message-box buttons, file dialogs, context menus) follow the same
// language through Qt's catalogues of the system (qtbase_pt_BR, qtbase_es, qtbase_en in
// QLibraryInfo's translations folder), and the application property "korvaUiLocale"
// names the language's locale for the calendars of the date boxes.

#include <QObject>
#include <QStringList>

class QTranslator;

namespace korva {

class TsiLangDispatcher : public QObject
{
    Q_OBJECT
public:
    explicit TsiLangDispatcher(QObject *parent = nullptr);
    ~TsiLangDispatcher() override;

    // "Portuguese", "Spanish", "English", in this order (1-based).
    QStringList LangNames() const;
    int ActiveLanguage() const { return m_active; }
    // 1 Portuguese, 2 Spanish, 3 English. Values outside 1..3 are kept as the active
    // number but show Portuguese (no catalogue installed).
    void SetActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    int m_active = 1;
    QTranslator *m_translator = nullptr;
    QTranslator *m_qtTranslator = nullptr;
    QString m_qtLocale;
};

} // namespace korva
