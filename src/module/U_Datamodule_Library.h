#pragma once
// The module's one shared non-visual container: the database object Database1
// ("Data_Base") through which every query of the module reaches the server, the
// translation dispatcher that switches every window between Portuguese, Spanish and
// English, and the grid localizer file found next to the host's program.
//
// One instance, DataModule_Library, is created at start-up and deleted by LibExit.
// Database1 either borrows the host's open connection (DBSync) or, used without
// DBSync, connects by itself with the stored parameters and prepares the session
// (role, language conventions, company) in Database1AfterConnect.

#include <QObject>
#include <QString>
#include <QStringList>

namespace korva {

class TDatabase;
class TsiLangDispatcher;

class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *owner = nullptr);
    ~TDataModule_Library() override;

    // Logical database "Data_Base"; every dataset of the module names it.
    TDatabase *Database1 = nullptr;
    // Active language 1 Portuguese, 2 Spanish, 3 English.
    TsiLangDispatcher *siLangDispatcher_Main = nullptr;

    // The host's connection parameters from korva.korva_session (rows named "*BDE*..."),
    // as "NAME=value" lines joined by CR LF in n_value order; the rows are deleted.
    // Runs on the attached connection; failures propagate.
    QString LeParametrosSessao();

    // Runs when Database1 opens a connection of its own (never for an attached handle):
    // enables the role, sets the session's language conventions and the company taken
    // from the parameter "DEFAULT COMPANY" (1 when missing or not a number).
    void Database1AfterConnect();

    // Runs once at creation: looks for "traducaodevexpress.ini" next to the program.
    void DataModuleCreate();
    // The localizer file in use, empty when none was found (localizer inactive).
    QString LocalizerFile() const { return m_localizerFile; }
    bool LocalizerActive() const { return !m_localizerFile.isEmpty(); }

    // The parameters Database1 connects with when it connects by itself: the fixed
    // engine settings plus the deployment settings (service/host, user, password), read
    // from the settings file or the environment, never from the program text.
    static QStringList StoredConnectionParams();
    // Value of NAME in a list of "NAME=value" lines (name without regard to case); a null
    // string when absent.
    static QString ParamValue(const QStringList &params, const QString &name);

private:
    QString m_localizerFile;
};

extern TDataModule_Library *DataModule_Library;

} // namespace korva
