// korva-host: opens the database session, hands it to the purchasing module and
// opens "Compra de Suprimentos".
//
// Exit codes: 0 the user closed the window; 1 the database, the module or the display
// failed (one message on stderr); 2 bad command line (usage on stderr).

#include "host/EmbeddedCluster.h"
#include "data/HandleRegistry.h"
#include "host/HostOptions.h"
#include "host/HostSession.h"
#include "host/MailerChild.h"
#include "host/ModuleLoader.h"
#include "host/PortalChild.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTextStream>
#include <QWindow>

#include <libpq-fe.h>

#include <csignal>
#include <exception>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

using namespace korva;

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int signo)
{
    const char c = static_cast<char>(signo);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

void fail(const QString &message)
{
    QTextStream(stderr) << "korva-host: " << message << Qt::endl;
}

// Qt needs a display server, unless a platform plugin that draws elsewhere is chosen.
bool displayAvailable()
{
    const bool x11 = !qEnvironmentVariable("DISPLAY").isEmpty();
    const bool wayland = !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty();
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platforms.trimmed().isEmpty())
        return x11 || wayland;
    for (const QString &entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name == QLatin1String("xcb") && x11)
            return true;
        if (name.startsWith(QLatin1String("wayland")) && wayland)
            return true;
        static const char *const selfContained[] = {"offscreen", "minimal", "vnc", "linuxfb", "eglfs", "vkkhrdisplay"};
        for (const char *p : selfContained)
            if (name == QLatin1String(p))
                return true;
    }
    return false;
}

bool anyWindowVisible()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow *w : windows)
        if (w->isVisible())
            return true;
    return false;
}

// Runs a call into the module; what escapes it is reported instead of ending the host
// without its cleanup.
template<typename F> bool callModule(const char *what, F &&call)
{
    try {
        call();
        return true;
    } catch (const std::exception &e) {
        fail(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), QString::fromLocal8Bit(e.what())));
    } catch (...) {
        fail(QStringLiteral("%1 failed").arg(QLatin1String(what)));
    }
    return false;
}

// The embedded demo's companies that use the web process reach it at the portal this host
// started.
bool pointWebProcessAt(const QString &superuserConninfo, const PortalChild &portal, QString *error)
{
    PGconn *c = PQconnectdb(superuserConninfo.toUtf8().constData());
    auto closeConnection = qScopeGuard([c] { PQfinish(c); });
    if (PQstatus(c) != CONNECTION_OK) {
        *error = QStringLiteral("cannot point the web process at the portal: %1")
                     .arg(QString::fromUtf8(PQerrorMessage(c)).trimmed());
        return false;
    }
    const QByteArray token = portal.tokenServiceUrl().toUtf8(), page = portal.pageUrl().toUtf8();
    const char *values[] = {token.constData(), page.constData()};
    PGresult *r = PQexecParams(c,
        "update korva_mat.parametro_materiais set url_criptografia_cotacao = $1, url_processo_web = $2"
        " where utiliza_processo_web = 1",
        2, nullptr, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        *error = QStringLiteral("cannot point the web process at the portal: %1")
                     .arg(QString::fromUtf8(PQresultErrorMessage(r)).trimmed());
    PQclear(r);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    HostOptions options;
    QString error;
    switch (parseHostOptions(arguments, &options, &error)) {
    case ParseOutcome::Help:
        QTextStream(stdout) << hostUsage();
        return 0;
    case ParseOutcome::Version:
        QTextStream(stdout) << hostVersion();
        return 0;
    case ParseOutcome::Error:
        QTextStream(stderr) << "korva-host: " << error << "\n\n" << hostUsage();
        return 2;
    case ParseOutcome::Run:
        break;
    }

    if (!displayAvailable()) {
        fail(QStringLiteral("no display: set DISPLAY (X11) or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen; "
                            "nothing was started"));
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korva-host"));
    QApplication::setQuitOnLastWindowClosed(true);

    std::unique_ptr<EmbeddedCluster> cluster;
    QString conninfo = options.database;
    QString user = options.user;
    if (options.database.isEmpty()) {
        cluster = std::make_unique<EmbeddedCluster>(
            options.dataDir.isEmpty() ? EmbeddedCluster::defaultDir() : options.dataDir);
        if (!cluster->start(&error)) {
            fail(error);
            return 1;
        }
        if (user.isEmpty())
            user = cluster->defaultUser();
        conninfo = cluster->conninfo(user);
    }

    // Beside the embedded database the queued e-mails go into its outbox folder. Declared
    // after the cluster, the sender (and the portal below) are stopped before the database is.
    MailerChild mailer;
    if (cluster && options.mailer) {
        if (!mailer.start(cluster->conninfo(QString::fromLatin1(EmbeddedCluster::MailerLogin)), cluster->dir(), &error))
            fail(error);
    }

    // The supplier web page on the loopback address; the demo's companies with the web
    // process send their suppliers' links to it, and the module authenticates to its token
    // service with this run's credentials (read from the environment, see WebLinkClient.h).
    PortalChild portal;
    if (cluster && options.portal) {
        if (!portal.start(cluster->conninfo(QString::fromLatin1(PortalChild::Login)), cluster->dir(), &error)) {
            fail(error);
        } else if (!pointWebProcessAt(
                       cluster->conninfo(QString::fromLatin1(EmbeddedCluster::SuperUser)), portal, &error)) {
            fail(error);
        } else {
            qputenv("KORVA_WEB_USER", portal.serviceUser().toUtf8());
            qputenv("KORVA_WEB_PASSWORD", portal.servicePassword().toUtf8());
        }
    }

    PGconn *conn = openHostConnection(conninfo, user, &error);
    if (!conn) {
        fail(error);
        return 1;
    }
    auto closeConnection = qScopeGuard([conn] { PQfinish(conn); });

    if (!writeHandOver(conn, handOverRows(conn, options.language, options.company), &error)) {
        fail(error);
        return 1;
    }

    // From here on, Ctrl+C or a termination request closes the windows, so that the
    // module is left through LibExit and the embedded server is stopped.
    int caughtSignal = 0;
    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        signalNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, &app, [&caughtSignal] {
            char c = 0;
            if (::read(signalPipe[0], &c, 1) == 1)
                caughtSignal = c;
            QApplication::closeAllWindows();
            QCoreApplication::exit(128 + caughtSignal);
        });
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }

    ModuleLoader module;
    if (!module.load(ModuleLoader::libraryPath(), &error)) {
        fail(error);
        return 1;
    }
    const bool requests = options.window == HostWindow::Requests;
    if (requests && !module.openRequests) {
        fail(QStringLiteral("the module library %1 does not export Ex_F_SolicitacaoCompra")
                 .arg(ModuleLoader::libraryPath()));
        callModule("LibExit", [&] { module.libExit(); });
        return 1;
    }
    const char *openName = requests ? "Ex_F_SolicitacaoCompra" : "Ex_F_CotacaoCompra";
    const ModuleLoader::OpenFn openWindow = requests ? module.openRequests : module.openPurchasing;

    const int32_t handle = RegisterDbHandle(conn);
    auto unregister = qScopeGuard([handle] { UnregisterDbHandle(handle); });

    int exitCode = 0;
    if (!callModule("DBSync", [&] { module.dbSync(0, handle, 0); })) {
        exitCode = 1;
    } else if (!callModule(openName, [&] { openWindow(0, options.modal); })) {
        exitCode = 1;
    } else if (!options.modal && anyWindowVisible() && caughtSignal == 0) {
        const int loop = app.exec();
        if (caughtSignal != 0)
            exitCode = loop;
    }
    if (caughtSignal != 0)
        exitCode = 128 + caughtSignal;
    if (!callModule("LibExit", [&] { module.libExit(); }))
        exitCode = 1;
    return exitCode;
}
