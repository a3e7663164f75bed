#pragma once
// The embedded database: a private PostgreSQL cluster in one folder of the user's,
// reached only through a Unix socket inside that folder.
//
//   DIR/.korva-compras      marks the folder as ours (written before anything else)
//   DIR/korva-host.lock     held while a host uses the cluster
//   DIR/pgdata/             the cluster
//   DIR/server.log          the server's log
//   DIR/.s.PGSQL.5432       the socket (while the server runs)
//   DIR/outbox/             the e-mails the mail sender wrote (see MailerChild)
//   DIR/mailer.log          the mail sender's log
//
// The first start creates the cluster and loads the schema and the demo data into the
// database "korva"; later starts reuse it. The server runs while the host runs and is
// stopped when it ends, also when the host is killed (see ServerWatch). As root, the
// cluster belongs to the postgres system user.

#include "host/ServerWatch.h"

#include <QString>

#include <memory>

class QLockFile;

namespace korva {

class EmbeddedCluster
{
public:
    explicit EmbeddedCluster(const QString &dir);
    ~EmbeddedCluster();
    EmbeddedCluster(const EmbeddedCluster &) = delete;
    EmbeddedCluster &operator=(const EmbeddedCluster &) = delete;

    // $XDG_DATA_HOME/korva-compras; as root, korva-compras in the postgres user's home.
    static QString defaultDir();
    static constexpr const char *DatabaseName = "korva";
    static constexpr const char *SuperUser = "postgres";
    // The buyer login of the demo data.
    static constexpr const char *DemoBuyer = "comprador";
    // The demo's login of the mail sender (member of korva_mailer).
    static constexpr const char *MailerLogin = "envio_email";

    // Creates the cluster on first use, recovers a lock left by a killed run, starts the
    // server and loads the schema when the database is not loaded yet. Progress goes to
    // stderr. On failure returns false with one message for the user and leaves no
    // server running.
    bool start(QString *error);
    // Stops the server (when this object started it) and releases the folder.
    void stop();

    QString dir() const { return m_dir; }
    QString logFile() const;
    // Connection string of the database "korva" for `user`.
    QString conninfo(const QString &user, const QString &dbname = QString::fromLatin1(DatabaseName)) const;
    // The user the host logs in as when none is given: a buyer login (member of
    // korva_user) named after the operating-system user, else the demo's buyer, else
    // the superuser.
    QString defaultUser() const;

private:
    bool prepareFolder(bool *isCluster, bool *createdFolder, QString *error);
    bool createCluster(bool createdFolder, QString *error);
    bool writeServerSettings(QString *error);
    void recoverStaleLock();
    bool startServer(QString *error);
    bool loadDatabase(QString *error);
    bool stopServer(const char *mode, QString *output) const;
    bool runServerTool(const QString &tool, const QStringList &args, QString *output, int timeoutMs = 180000) const;
    bool ownPostmaster(qint64 pid) const;
    void giveToServerUser(const QString &path) const;

    QString m_dir;
    QString m_pgdata;
    QString m_binDir;
    bool m_running = false;
    ServerWatch m_watch;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace korva
