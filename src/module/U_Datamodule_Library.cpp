/*
 * Sets up the module's shared database object and translation dispatcher, and prepares each
 * session the module opens itself. The constructor fills Database1's parameters and hooks
 * AfterConnect, whose handler sets role, language conventions and company in that order.
 * ParamValue reads the same "NAME=value" lines that StoredConnectionParams assembles.
 * LeParametrosSessao fetches the host's parameters from a table instead, and clears them there.
 */
#include "module/U_Datamodule_Library.h"

#include "data/DbExceptions.h"
#include "module/GlobalRoutines.h"
#include "module/ModuleSettings.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/DecimalExato.h"
#include "data/TField.h"
#include "module/TranslationDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <limits>
#include <memory>

namespace korva {

TDataModule_Library *DataModule_Library = nullptr;

namespace {
// Engine settings of the stand-alone connection; the deployment settings (server, user,
// password, company) are added from ModuleSettings.
const char *const kEngineParams[] = {
    "NET PROTOCOL=TNS",
    "OPEN MODE=READ/WRITE",
    "SCHEMA CACHE SIZE=8",
    "LANGDRIVER=BLLT1PT0",
    "SQLQRYMODE=SERVER",
    "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
    "SCHEMA CACHE TIME=-1",
    "MAX ROWS=-1",
    "BATCH COUNT=200",
    "ENABLE SCHEMA CACHE=FALSE",
    "ENABLE BCD=FALSE",
    "ENABLE INTEGERS=FALSE",
    "LIST SYNONYMS=NONE",
    "ROWSET SIZE=20",
    "BLOBS TO CACHE=6144",
    "BLOB SIZE=8192",
};

const QString kBdePrefix = QStringLiteral("*BDE*");

} // namespace

TDataModule_Library::TDataModule_Library(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main = new TsiLangDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));

    Database1 = new TDatabase(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->SetDatabaseName(QStringLiteral("Data_Base"));
    Database1->LoginPrompt = false;
    // The settings file and the environment are read here once; later edits to them do not reach
    // this object's Params by themselves.
    Database1->Params = StoredConnectionParams();
    Database1->AfterConnect = [this](TDatabase *) {
        Database1AfterConnect();
    };

    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // Database1 is a child: deleting it closes an owned connection and only forgets a
    // borrowed one.
    if (DataModule_Library == this)
        DataModule_Library = nullptr;
}

// Splits each line at its first equals sign and returns on the first matching name. From
// "CONNINFO=host=a port=1" the value is "host=a port=1", with later signs and spaces kept; lines
// without a sign are skipped.
QString TDataModule_Library::ParamValue(const QStringList &params, const QString &name)
{
    for (const QString &line : params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

QStringList TDataModule_Library::StoredConnectionParams()
{
    QStringList params;
    for (const char *p : kEngineParams)
        params << QLatin1String(p);
    params << ReadDeploymentParams();
    return params;
}

// Reading comes before deleting, so an exception while reading leaves the rows for another
// attempt. Each query lives in its own block and is gone before the next step. A row "*BDE*PORT"
// holding 5432 gives "PORT=5432".
QString TDataModule_Library::LeParametrosSessao()
{
    QStringList lines;
    {
        TQuery q;
        q.SetDatabase(Database1);
        q.SQL.Add(QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const QString name =
                SubstituiTexto(q.FieldByName(QStringLiteral("NAME"))->AsString(), kBdePrefix, QString());
            lines << name + QLatin1Char('=') + q.FieldByName(QStringLiteral("C_VALUE"))->AsString();
        }
    }
    {
        TQuery d;
        d.SetDatabase(Database1);
        d.SQL.Add(QStringLiteral("delete from korva.korva_session where name like '*BDE*%'"));
        d.ExecSQL();
    }
    return lines.join(QStringLiteral("\r\n"));
}

void TDataModule_Library::Database1AfterConnect()
{
    // The role: PostgreSQL enables a role for a login that is a member of it; the
    // membership granted by the administrator takes the place of a role password.
    {
        // The role comes first because the two calls after it are then made under it. PostgreSQL
        // folds the unquoted name to lower case.
        TQuery q;
        q.SetDatabase(Database1);
        q.SQL.Add(QStringLiteral("SET ROLE KORVA_USER"));
        q.ExecSQL();
    }
    {
        TQuery q;
        q.SetDatabase(Database1);
        q.SQL.Add(QStringLiteral("CALL KORVA.SET_NLS_PARAMETERS()"));
        q.ExecSQL();
    }
    {
        // A whole number ("2", also written "2.0" by older hosts); company 1 otherwise.
        const QString texto = ParamValue(Database1->Params, QStringLiteral("DEFAULT COMPANY")).trimmed();
        bool ok = false;
        qint64 empresa = texto.toLongLong(&ok);
        // Text that is not a plain integer is tried as an exact decimal: only scale 0 and a
        // magnitude below the qint64 maximum pass, which keeps ParaInteiro within range.
        if (!ok) {
            DecimalExato lido;
            empresa = DecimalExato::TentaTexto(texto, lido) && lido.Escala() == 0
                    && lido.Absoluto() < DecimalExato::DeInteiro(std::numeric_limits<qint64>::max())
                ? lido.ParaInteiro()
                : 1;
        }
        TQuery q;
        q.SetDatabase(Database1);
        q.SQL.Add(QStringLiteral("CALL KORVA_PKG_KORVA.SET_EMPRESA(:empresa)"));
        LigaCodigo(q.ParamByName(QStringLiteral("empresa")), empresa);
        q.ExecSQL();
    }
}

void TDataModule_Library::DataModuleCreate()
{
    // Without an application object the directory stays empty, and the test below then keeps a
    // relative path from matching a file in the current directory.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const QString file = QDir(dir).filePath(QStringLiteral("traducaodevexpress.ini"));
    m_localizerFile = (!dir.isEmpty() && QFileInfo::exists(file)) ? file : QString();
}

} // namespace korva
