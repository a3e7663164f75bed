/*
 * Runs a private PostgreSQL server inside one data folder, reachable through a Unix socket in that
 * folder, and fills it with the korva schema and demo data. start() claims the folder, takes a
 * lock file in it, creates the cluster when needed, writes the settings, clears leftovers of a
 * killed run, starts the server and loads the database; each step relies on the ones before it.
 * Progress survives between runs as files: a marker that tells whether creation finished, and a
 * stamp of the scripts the database was loaded from. stop() undoes the running state in reverse,
 * with the lock released last.
 */
#include "host/EmbeddedCluster.h"

#include "host/HostSession.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <libpq-fe.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace korva {

namespace {

// Its presence marks the folder as belonging to this program; prepareFolder refuses a non-empty
// folder without it.
const char MarkerName[] = ".korva-compras";
const char MarkerText[] = "Embedded database of korva-compras. Folder managed by korva-host.\n";
// Appended to the marker text once initdb has succeeded. A marker without this line means that
// creation was interrupted, and the cluster is made again.
const char ReadyLine[] = "cluster: ready\n";
const char LockName[] = "korva-host.lock";
const char SettingsName[] = "korva-host.conf";
// The relative name resolves against the folder of postgresql.conf, so the line stays valid when
// the data folder is moved.
const char IncludeLine[] = "include_if_exists = 'korva-host.conf'";
// With TCP switched off, the number serves to name the socket file, .s.PGSQL.5432. The server
// settings, conninfo() and the path length check must all use the same value.
const int Port = 5432;

// PostgreSQL refuses to run as root, so as root the server tools, and the files they need, go to
// the SuperUser system account instead.
bool runningAsRoot()
{
    return geteuid() == 0;
}

// Null when the account does not exist. The result points to storage that the next getpw* call may
// overwrite, so read it at once and do not keep it.
const passwd *serverAccount()
{
    return getpwnam(EmbeddedCluster::SuperUser);
}

void printProgress(const QString &text)
{
    QTextStream(stderr) << "korva-host: " << text << Qt::endl;
}

// KORVA_PG_BIN is taken as given, without a check. Otherwise the first candidate with an
// executable initdb wins; if none has one, the first path is returned anyway and the failure shows
// when a tool is run.
QString postgresBinDir()
{
    const QString overridden = qEnvironmentVariable("KORVA_PG_BIN");
    if (!overridden.isEmpty())
        return overridden;
    for (const char *candidate : {"/usr/lib/postgresql/15/bin", "/usr/local/pgsql/bin"}) {
        if (QFileInfo(QString::fromLatin1(candidate) + QStringLiteral("/initdb")).isExecutable())
            return QString::fromLatin1(candidate);
    }
    return QStringLiteral("/usr/lib/postgresql/15/bin");
}

// Fingerprint of what the loader installs (schema and demo scripts): a database loaded
// from other scripts is replaced at the next start.
QByteArray schemaStamp(const QString &dbDir)
{
    QStringList files;
    for (const char *sub : {"schema", "demo"}) {
        QDirIterator it(dbDir + QLatin1Char('/') + QLatin1String(sub), {QStringLiteral("*.sql")}, QDir::Files);
        while (it.hasNext())
            files << it.next();
    }
    // An empty result means that no fingerprint could be made, here or for an unreadable file
    // below. loadDatabase then keeps an existing database instead of replacing it.
    if (files.isEmpty())
        return {};
    // Directory iteration has no guaranteed order, and the hash depends on it; without sorting,
    // the same scripts could give different stamps.
    files.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &f : files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The bare file name is hashed along with the content: renaming a script changes the
        // stamp, while moving the whole script folder leaves it as it was.
        hash.addData(QFileInfo(f).fileName().toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result().toHex();
}

// The first match wins: KORVA_DB_DIR, then the folder relative to the executable if it holds
// install.sh, then the path fixed at build time.
QString dbSourceDir()
{
    const QString overridden = qEnvironmentVariable("KORVA_DB_DIR");
    if (!overridden.isEmpty())
        return overridden;
    // An installed program uses the scripts installed with it.
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(KORVA_INSTALLED_DB_DIR));
    if (QFileInfo(installed + QStringLiteral("/install.sh")).isFile())
        return QDir::cleanPath(installed);
    return QStringLiteral(KORVA_DEFAULT_DB_DIR);
}

// Single-quoted string of a postgresql.conf setting.
QString confString(const QString &value)
{
    // Inner quotes are doubled, as postgresql.conf expects: /srv/d'or becomes '/srv/d''or'.
    QString v = value;
    v.replace(QLatin1String("'"), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Both postmaster.pid and the socket's lock file carry the process number on their first line. A
// missing, unreadable or non-numeric file gives 0.
qint64 pidInLockFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = f.readLine().trimmed().toLongLong(&ok);
    return ok ? pid : 0;
}

QString firstLines(const QString &text, int count)
{
    const QStringList lines = text.trimmed().split(QLatin1Char('\n'));
    return lines.mid(0, count).join(QLatin1Char('\n'));
}

} // namespace

// The path is made absolute because the tools run with another working directory, and because
// libpq takes a host as a socket folder when it starts with a slash.
EmbeddedCluster::EmbeddedCluster(const QString &dir)
    : m_dir(QDir::cleanPath(QDir(dir).absolutePath())), m_pgdata(m_dir + QStringLiteral("/pgdata")),
      m_binDir(postgresBinDir())
{ }

EmbeddedCluster::~EmbeddedCluster()
{
    stop();
}

// As root the folder goes below the server account's home, which that account can reach, unlike
// root's own home as a rule. Otherwise the XDG data folder is used, and a relative XDG_DATA_HOME
// is ignored as that standard demands.
QString EmbeddedCluster::defaultDir()
{
    if (runningAsRoot()) {
        if (const passwd *pw = serverAccount())
            return QDir(QString::fromLocal8Bit(pw->pw_dir)).filePath(QStringLiteral("korva-compras"));
    }
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/korva-compras");
}

QString EmbeddedCluster::logFile() const
{
    return m_dir + QStringLiteral("/server.log");
}

QString EmbeddedCluster::conninfo(const QString &user, const QString &dbname) const
{
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
        .arg(conninfoValue(m_dir))
        .arg(Port)
        .arg(conninfoValue(dbname), conninfoValue(user));
}

// Picks the login to offer by asking the running server. Whatever goes wrong, from a failed
// connection to no matching role, the answer falls back to the superuser.
QString EmbeddedCluster::defaultUser() const
{
    const QString superUser = QString::fromLatin1(SuperUser);
    QString error;
    PGconn *c = openHostConnection(conninfo(superUser), QString(), &error);
    if (!c)
        return superUser;
    const passwd *pw = getpwuid(geteuid());
    // Lower case matches how PostgreSQL stores role names that were created without quotes.
    const QByteArray osUser = pw ? QByteArray(pw->pw_name).toLower() : QByteArray();
    // A buyer login: member of the role the purchasing rights are granted to, not a
    // superuser. The one named after the operating-system user wins, then the demo's
    // buyer.
    const char *params[] = {osUser.constData(), DemoBuyer};
    // The comparison in "order by" yields true or false, and descending order puts true first.
    // When both the system user and the demo buyer qualify, row 0 is therefore the system user.
    // Without a korva_user role no row qualifies.
    PGresult *r = PQexecParams(c,
        "select r.rolname"
        "  from pg_roles r"
        " where r.rolname in ($1, $2) and r.rolcanlogin and not r.rolsuper"
        "   and exists (select 1 from pg_roles k where k.rolname = 'korva_user'"
        "                  and pg_has_role(r.oid, k.oid, 'MEMBER'))"
        " order by r.rolname = $1 desc",
        2, nullptr, params, nullptr, nullptr, 0);
    QString user = superUser;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
        user = QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
    PQfinish(c);
    return user;
}

// "fast" disconnects the clients and shuts down in order; "immediate" aborts the server, which
// then recovers from its log at the next start. pg_ctl waits up to 60 seconds for the end, so true
// means that the server is gone.
bool EmbeddedCluster::stopServer(const char *mode, QString *output) const
{
    return runServerTool(QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), m_pgdata, QStringLiteral("-m"), QString::fromLatin1(mode), QStringLiteral("-w"),
            QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("stop")},
        output);
}

// Runs one PostgreSQL program to its end and returns true only if it started, finished in time and
// exited normally with code 0. The output, standard error included, is filled in on failure too,
// so callers can show it.
bool EmbeddedCluster::runServerTool(const QString &tool, const QStringList &args, QString *output, int timeoutMs) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The server account must be able to enter the working directory, which is not certain of the
    // folder root was started from. The data folder must therefore exist before any tool is run.
    p.setWorkingDirectory(m_dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed locale keeps the tools' messages independent of the user's language settings, and
    // dropping PGDATA leaves the -D argument as the one source of the cluster's path.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("PGDATA"));
    p.setProcessEnvironment(env);
    const QString program = m_binDir + QLatin1Char('/') + tool;
    // The "--" ends runuser's own options, so that those in args reach the program.
    if (runningAsRoot())
        p.start(QStringLiteral("runuser"),
            QStringList {QStringLiteral("-u"), QString::fromLatin1(SuperUser), QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    if (!p.waitForStarted()) {
        if (output)
            *output = QStringLiteral("cannot run %1: %2").arg(program, p.errorString());
        return false;
    }
    const bool finished = p.waitForFinished(timeoutMs);
    if (!finished) {
        p.kill();
        p.waitForFinished();
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Changes the owner of this one path, not of what lies below it. A failure is reported but does
// not stop the start; for the data folder, prepareFolder tests the access afterwards.
void EmbeddedCluster::giveToServerUser(const QString &path) const
{
    if (!runningAsRoot())
        return;
    if (const passwd *pw = serverAccount()) {
        if (::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) != 0)
            printProgress(QStringLiteral("cannot hand %1 to the %2 user").arg(path, QString::fromLatin1(SuperUser)));
    }
}

// A process number from a lock file may since have passed to an unrelated process, so it counts as
// this cluster's server only when that process works in this pgdata folder.
bool EmbeddedCluster::ownPostmaster(qint64 pid) const
{
    return WorksInDataFolder(pid, m_pgdata);
}

// Decides whether the folder may be used before changing anything in it, then creates it if
// needed, restricts it to its owner and places the marker. isCluster reports a finished cluster;
// createdFolder tells later failure paths whether the whole folder is theirs to delete.
bool EmbeddedCluster::prepareFolder(bool *isCluster, bool *createdFolder, QString *error)
{
    // A Unix socket address holds little more than 100 bytes, and a longer path would fail only
    // when the server starts. The suffix /.s.PGSQL.5432 takes 14, which leaves 86 for the folder.
    // Encoded bytes are counted, so an accented letter in UTF-8 takes two.
    const QByteArray socketPath = QFile::encodeName(m_dir + QStringLiteral("/.s.PGSQL.%1").arg(Port));
    if (socketPath.size() > 100) {
        *error =
            QStringLiteral("the data folder's path is too long for the database's socket (%1 characters at most): %2")
                .arg(100 - (socketPath.size() - QFile::encodeName(m_dir).size()))
                .arg(m_dir);
        return false;
    }
    if (runningAsRoot() && !serverAccount()) {
        *error = QStringLiteral("running as root, the embedded database needs the '%1' system user "
                                "(install postgresql-15), or use --database")
                     .arg(QString::fromLatin1(SuperUser));
        return false;
    }

    const QFileInfo info(m_dir);
    *createdFolder = false;
    // A cluster whose creation did not end (a killed run) is not one: it is made again.
    QFile readMarker(m_dir + QLatin1Char('/') + QLatin1String(MarkerName));
    *isCluster = QFileInfo::exists(m_pgdata + QStringLiteral("/PG_VERSION")) && readMarker.open(QIODevice::ReadOnly)
        && readMarker.readAll().contains(ReadyLine);
    if (info.exists() && !info.isDir()) {
        *error = QStringLiteral("%1 is not a folder; nothing was changed").arg(m_dir);
        return false;
    }
    if (info.exists()) {
        // Hidden and system entries count as content, so a folder holding nothing but dot files or
        // sockets is refused as well. An empty folder is accepted without a marker.
        const bool ours = QFileInfo::exists(m_dir + QLatin1Char('/') + QLatin1String(MarkerName));
        const bool empty = QDir(m_dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        if (!ours && !empty) {
            *error = QStringLiteral("%1 is not empty and does not hold a korva-compras database; nothing was changed. "
                                    "Choose an empty or new folder with --data-dir.")
                         .arg(m_dir);
            return false;
        }
    } else {
        if (!QDir().mkpath(m_dir)) {
            *error = QStringLiteral("cannot create the data folder %1").arg(m_dir);
            return false;
        }
        *createdFolder = true;
    }
    ::chmod(QFile::encodeName(m_dir).constData(), 0700);
    giveToServerUser(m_dir);
    // The test runs as the server account because root would pass it regardless. It also catches a
    // parent folder that this account cannot enter, which changing the owner of the last folder
    // does not cure.
    if (runningAsRoot()
        && QProcess::execute(QStringLiteral("runuser"),
               {QStringLiteral("-u"), QString::fromLatin1(SuperUser), QStringLiteral("--"), QStringLiteral("test"),
                   QStringLiteral("-w"), m_dir})
            != 0) {
        *error = QStringLiteral("running as root, the embedded database belongs to the %1 system user, who cannot "
                                "reach %2; choose a folder that user can reach")
                     .arg(QString::fromLatin1(SuperUser), m_dir);
        if (*createdFolder)
            QDir(m_dir).removeRecursively();
        return false;
    }
    QFile marker(m_dir + QLatin1Char('/') + QLatin1String(MarkerName));
    // A new marker gets the text without the ready line: the folder is claimed, but its cluster
    // does not yet count as finished. An existing marker is left alone, so a ready line in it
    // survives.
    if (!marker.exists()) {
        if (!marker.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write in the data folder %1: %2").arg(m_dir, marker.errorString());
            if (*createdFolder)
                QDir(m_dir).removeRecursively();
            return false;
        }
        marker.write(MarkerText);
    }
    return true;
}

// Expects start() to hold the lock, since it deletes any pgdata folder it finds; initdb would
// refuse one that is not empty.
bool EmbeddedCluster::createCluster(bool createdFolder, QString *error)
{
    printProgress(QStringLiteral("creating the embedded database in %1").arg(m_dir));
    // What a run killed during creation left behind is incomplete and is made again.
    if (QFileInfo::exists(m_pgdata))
        QDir(m_pgdata).removeRecursively();
    QString output;
    // Trust authentication asks for no password. Who may connect is governed by the 0700
    // permissions of the folder and the socket, and by TCP being off in the settings written next.
    const bool ok = runServerTool(QStringLiteral("initdb"),
        {QStringLiteral("-D"), m_pgdata, QStringLiteral("-U"), QString::fromLatin1(SuperUser),
            QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
            QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--locale-provider=icu"),
            QStringLiteral("--icu-locale=pt-BR")},
        &output);
    if (!ok) {
        *error = QStringLiteral("could not create the embedded database in %1:\n%2").arg(m_dir, output.trimmed());
        // The lock file lies inside the folder about to be cleared, so it is released first.
        m_lock.reset();
        if (createdFolder) {
            QDir(m_dir).removeRecursively();
        } else {
            // A folder that existed before is kept and loses just the cluster, the lock and the
            // marker. One that was empty is empty again and can be chosen at the next start.
            QDir(m_pgdata).removeRecursively();
            QFile::remove(m_dir + QLatin1Char('/') + QLatin1String(LockName));
            QFile::remove(m_dir + QLatin1Char('/') + QLatin1String(MarkerName));
        }
        return false;
    }
    // Written after initdb has succeeded and flushed before success is reported. A run killed
    // earlier leaves the marker without the ready line, and prepareFolder then reports no cluster.
    QFile marker(m_dir + QLatin1Char('/') + QLatin1String(MarkerName));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || marker.write(QByteArray(MarkerText) + ReadyLine) <= 0 || !marker.flush()) {
        *error = QStringLiteral("cannot write in the data folder %1: %2").arg(m_dir, marker.errorString());
        return false;
    }
    return true;
}

bool EmbeddedCluster::writeServerSettings(QString *error)
{
    // The main configuration includes our settings file, rewritten at every start so
    // that the socket follows the folder if it was moved.
    QFile conf(m_pgdata + QStringLiteral("/postgresql.conf"));
    if (!conf.open(QIODevice::ReadWrite | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1: %2").arg(conf.fileName(), conf.errorString());
        return false;
    }
    const QByteArray content = conf.readAll();
    // Appended once, then found at later starts. At the end of the file the include overrides
    // settings above it, because PostgreSQL takes the last value given.
    if (!content.contains(IncludeLine)) {
        conf.seek(conf.size());
        conf.write(QByteArray("\n# korva-host: socket only, inside the data folder\n") + IncludeLine + '\n');
    }
    conf.close();

    QFile settings(m_pgdata + QLatin1Char('/') + QLatin1String(SettingsName));
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = QStringLiteral("cannot write %1: %2").arg(settings.fileName(), settings.errorString());
        return false;
    }
    QTextStream out(&settings);
    out << "# Written by korva-host at every start.\n"
        << "listen_addresses = ''\n"
        << "port = " << Port << "\n"
        << "unix_socket_directories = " << confString(m_dir) << "\n"
        << "unix_socket_permissions = 0700\n";
    out.flush();
    settings.close();
    // As root the new settings file would belong to root, and the server account might not be able
    // to read it. postgresql.conf is edited in place and keeps its owner.
    giveToServerUser(settings.fileName());
    return true;
}

// Must run with the host lock held and before startServer. The lock proves that no other host is
// using the server, so one still running is an orphan.
void EmbeddedCluster::recoverStaleLock()
{
    const QString pidFile = m_pgdata + QStringLiteral("/postmaster.pid");
    if (!QFileInfo::exists(pidFile))
        return;
    const qint64 pid = pidInLockFile(pidFile);
    // Stopping is tried gently first and by force second. After that the lock files are not
    // touched here, since a server removes its own when it ends.
    if (ownPostmaster(pid)) {
        // The server of a host that was killed is still running: stop it and start anew.
        printProgress(
            QStringLiteral("stopping the database server left running by an earlier run (process %1)").arg(pid));
        if (!stopServer("fast", nullptr))
            stopServer("immediate", nullptr);
        return;
    }
    // No server of this cluster runs: the lock files are stale. The server would refuse
    // them if their process number now belongs to another process.
    printProgress(QStringLiteral("removing a stale server lock left by an earlier run"));
    QFile::remove(pidFile);
    const QStringList socketLocks =
        QDir(m_dir).entryList({QStringLiteral(".s.PGSQL.*.lock")}, QDir::Files | QDir::Hidden);
    for (const QString &name : socketLocks) {
        const QString path = m_dir + QLatin1Char('/') + name;
        // Each socket lock is checked by its own process number, so one held by a running server
        // of this cluster stays.
        if (!ownPostmaster(pidInLockFile(path)))
            QFile::remove(path);
    }
}

// pg_ctl returns once the server accepts connections or 60 seconds have passed. m_running is set
// only on success, and stop() relies on it to know whether there is a server to shut down.
bool EmbeddedCluster::startServer(QString *error)
{
    QString output;
    const bool ok = runServerTool(QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), m_pgdata, QStringLiteral("-l"), logFile(), QStringLiteral("-w"), QStringLiteral("-t"),
            QStringLiteral("60"), QStringLiteral("start")},
        &output);
    if (!ok) {
        // A server that came up too late must not outlive the host.
        stopServer("immediate", nullptr);
        *error = QStringLiteral("the embedded database could not be started; see its log file %1").arg(logFile());
        return false;
    }
    m_running = true;
    // From here on the server stops with the host however the host ends.
    QString watchError;
    // The watch needs the server's process number, which is in postmaster.pid only after the
    // start. If the watch cannot be set up, the start still succeeds with a warning.
    if (!m_watch.start(m_pgdata, pidInLockFile(m_pgdata + QStringLiteral("/postmaster.pid")), &watchError))
        printProgress(QStringLiteral("the database server will not stop by itself if this program is killed: %1")
                          .arg(watchError));
    return true;
}

// Leaves a korva database that matches the current scripts and sorts by ICU rules. A matching one
// is kept, an unloaded one is filled, and an outdated one is renamed before a new one is loaded.
// Needs the running server; the administration connection goes to "postgres" because korva itself
// may be created, renamed or dropped.
bool EmbeddedCluster::loadDatabase(QString *error)
{
    const QString superUser = QString::fromLatin1(SuperUser);
    const QString dbName = QString::fromLatin1(DatabaseName);
    PGconn *admin = openHostConnection(conninfo(superUser, QStringLiteral("postgres")), QString(), error);
    if (!admin)
        return false;
    // Returns the number of rows, not a value: 0 for a query without rows or a plain command, -1
    // with the message set on an error. For the existence queries below, 1 means present.
    auto scalar = [](PGconn *c, const char *sql, QString *message) -> int {
        PGresult *r = PQexec(c, sql);
        int result = -1;
        if (PQresultStatus(r) == PGRES_TUPLES_OK)
            result = PQntuples(r);
        else if (PQresultStatus(r) == PGRES_COMMAND_OK)
            result = 0;
        else
            *message = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        return result;
    };
    // Names and descriptions sort as a Brazilian reader expects (accents, case): the
    // database is made with the ICU collation pt-BR, also in a cluster that an earlier
    // version created with byte order.
    static const char CreateDatabase[] =
        "create database korva template template0 encoding 'UTF8' locale_provider icu icu_locale 'pt-BR'";
    QString message;
    // 1 means that the database exists and 0 that it must be created, after which found is 0
    // again, or -1 if that failed. The statement copies template0 because PostgreSQL allows
    // another encoding or locale than the template's only from there.
    int found = scalar(admin, "select 1 from pg_database where datname = 'korva'", &message);
    if (found == 0)
        found = scalar(admin, CreateDatabase, &message) < 0 ? -1 : 0;
    if (found < 0) {
        PQfinish(admin);
        *error = QStringLiteral("cannot prepare the embedded database: %1").arg(message);
        return false;
    }
    PGconn *db = openHostConnection(conninfo(superUser, dbName), QString(), error);
    if (!db) {
        PQfinish(admin);
        return false;
    }
    // The korva schema tells a loaded database from one that was merely created, as after a run
    // killed before the loader finished.
    int loaded = scalar(db, "select 1 from pg_namespace where nspname = 'korva'", &message);
    // Closed before the steps below, since PostgreSQL refuses to drop or rename a database while a
    // session is connected to it.
    PQfinish(db);
    if (loaded == 0
        && scalar(admin, "select 1 from pg_database where datname = 'korva' and datlocprovider = 'i'", &message) == 0) {
        // An empty database in byte order (made by an earlier version): made again.
        if (scalar(admin, "drop database korva", &message) < 0 || scalar(admin, CreateDatabase, &message) < 0) {
            PQfinish(admin);
            *error = QStringLiteral("cannot prepare the embedded database: %1").arg(message);
            return false;
        }
    }
    const QString stampFile = m_dir + QStringLiteral("/korva-schema.stamp");
    const QByteArray stamp = schemaStamp(dbSourceDir());
    if (loaded == 1) {
        QFile stored(stampFile);
        const QByteArray previous = stored.open(QIODevice::ReadOnly) ? stored.readAll().trimmed() : QByteArray();
        // A database of an earlier version sorting in byte order is replaced as well.
        const bool linguistic =
            scalar(admin, "select 1 from pg_database where datname = 'korva' and datlocprovider = 'i'", &message) == 1;
        // Without a stamp for the current scripts there is nothing to compare, so the database
        // stays. With one, a missing stamp file reads as empty, differs, and leads to replacement.
        // A wrong sort order leads there even when the stamps agree.
        if ((stamp.isEmpty() || previous == stamp) && linguistic) {
            PQfinish(admin);
            return true;
        }
        // Loaded from other scripts (an earlier version of the program): the database is
        // kept under another name and a new one is loaded, so the program never runs on a
        // schema it does not know.
        const QString kept = QStringLiteral("korva_anterior_%1")
                                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
        // A name cannot be passed as a query parameter. This one is fixed lower-case text followed
        // by 14 digits of the local time, so it needs no quotes.
        const QByteArray rename = QStringLiteral("alter database korva rename to %1").arg(kept).toUtf8();
        // The rename must succeed first to free the name korva; if it fails, the creation is not
        // attempted.
        if (scalar(admin, rename.constData(), &message) < 0 || scalar(admin, CreateDatabase, &message) < 0) {
            PQfinish(admin);
            *error = QStringLiteral("cannot replace the embedded database of an earlier version: %1").arg(message);
            return false;
        }
        printProgress((linguistic ? QStringLiteral("the server scripts changed")
                                  : QStringLiteral("the embedded database sorted names in byte order"))
            + QStringLiteral(": the previous embedded database is kept as %1").arg(kept));
    }

    const QString install = dbSourceDir() + QStringLiteral("/install.sh");
    printProgress(QStringLiteral("loading the schema and the demo data from %1").arg(dbSourceDir()));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With this folder first, client programs that the script calls by name come from the same
    // PostgreSQL installation as the server, if it has them.
    env.insert(QStringLiteral("PATH"), m_binDir + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    p.setProcessEnvironment(env);
    bool ok = false;
    QString output;
    if (!QFileInfo(install).isFile()) {
        output = QStringLiteral("%1 not found (set KORVA_DB_DIR to the db folder of the source tree)").arg(install);
    } else {
        // The loader runs as the current user, not through the server account, and connects as the
        // database superuser over the socket. It has ten minutes to finish.
        p.start(QStringLiteral("/bin/bash"), {install, QStringLiteral("--demo"), conninfo(superUser, dbName)});
        ok = p.waitForStarted() && p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit
            && p.exitCode() == 0;
        // Read after failures too, because these messages become the error text, cut to 40 lines.
        output += QString::fromLocal8Bit(p.readAll());
    }
    if (!ok) {
        // The loader works in one transaction; dropping the empty database lets the
        // next start try again.
        scalar(admin, "drop database if exists korva", &message);
        *error =
            QStringLiteral("loading the schema into the embedded database failed:\n%1").arg(firstLines(output, 40));
    } else if (!stamp.isEmpty()) {
        // Stored only after a complete load. If the run dies between load and stamp, the next
        // start finds no match, keeps that database under another name and loads a new one.
        QFile stored(stampFile);
        if (stored.open(QIODevice::WriteOnly | QIODevice::Truncate))
            stored.write(stamp + '\n');
    }
    PQfinish(admin);
    return ok;
}

bool EmbeddedCluster::start(QString *error)
{
    bool isCluster = false;
    bool createdFolder = false;
    if (!prepareFolder(&isCluster, &createdFolder, error))
        return false;

    // The lock file lives in the data folder, so the folder must exist first. It also has to come
    // after the emptiness check, which it would otherwise spoil.
    m_lock = std::make_unique<QLockFile>(m_dir + QLatin1Char('/') + QLatin1String(LockName));
    // Zero means that a lock does not expire with age, however long a host runs. A lock whose
    // process has died on this machine can still be taken over.
    m_lock->setStaleLockTime(0);
    // Tries once without waiting, so a second host gets its error immediately.
    if (!m_lock->tryLock(0)) {
        qint64 pid = 0;
        QString host, app;
        m_lock->getLockInfo(&pid, &host, &app);
        *error = m_lock->error() == QLockFile::LockFailedError
            ? QStringLiteral("the embedded database in %1 is in use by another korva-host (process %2)")
                  .arg(m_dir)
                  .arg(pid)
            : QStringLiteral("cannot lock the data folder %1").arg(m_dir);
        m_lock.reset();
        return false;
    }

    if (!isCluster && !createCluster(createdFolder, error))
        return false;
    if (!writeServerSettings(error)) {
        m_lock.reset();
        return false;
    }
    recoverStaleLock();
    if (!startServer(error)) {
        m_lock.reset();
        return false;
    }
    // The server is already running at this point, so failure needs the full stop(); the earlier
    // steps had just the lock to release.
    if (!loadDatabase(error)) {
        stop();
        return false;
    }
    return true;
}

// Also called by the destructor and after a failed load, so it may run twice or without a started
// server; m_running keeps the shutdown from being repeated.
void EmbeddedCluster::stop()
{
    if (m_running) {
        QString output;
        if (!stopServer("fast", &output))
            printProgress(QStringLiteral("the embedded database did not stop cleanly: %1").arg(output.trimmed()));
        m_running = false;
    }
    // A server that did not stop above gets the watch's fast shutdown now.
    m_watch.release();
    // Released last, so that another host cannot enter the folder while this one is still shutting
    // the server down.
    m_lock.reset();
}

} // namespace korva
