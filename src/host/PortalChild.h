#pragma once
// The supplier web page beside the host on the embedded database: korva-portal from the
// host's own folder, on the loopback address, logging into DIR/portal.log.
//
// Its secrets are made here and handed over on its standard input, never on a command
// line: the key that signs the links (kept in DIR/portal.key, readable by the user alone,
// so that links sent in an earlier run stay valid) and the token service's credentials
// (new at every start, known only to the portal and to this process, where the module
// reads them). The port of the last run (DIR/portal.port) is taken again when it is free.
// The portal is stopped with the host and ends by itself should the host die.

#include <QString>

#include <memory>

class QProcess;

namespace korva {

class PortalChild
{
public:
    PortalChild();
    ~PortalChild();
    PortalChild(const PortalChild &) = delete;
    PortalChild &operator=(const PortalChild &) = delete;

    static QString programPath();
    // The login the portal connects as (KORVA_WEB, shown as "Fornecedor" in the change log).
    static constexpr const char *Login = "korva_web";

    // Starts the portal on `conninfo` (the login above, no password: the embedded cluster's
    // socket), with its files in `dataDir`. False with the reason when it could not be
    // started; the host goes on without it.
    bool start(const QString &conninfo, const QString &dataDir, QString *error);
    void stop();
    bool running() const;

    quint16 port() const { return m_port; }
    // The addresses the purchasing parameters take: the token service and the page.
    QString tokenServiceUrl() const;
    QString pageUrl() const;
    // The token service's credentials of this run.
    QString serviceUser() const { return m_user; }
    QString servicePassword() const { return m_password; }

private:
    bool launch(const QString &conninfo, const QString &dataDir, const QByteArray &key, quint16 port, QString *error);

    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_user;
    QString m_password;
};

} // namespace korva
