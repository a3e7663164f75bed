/*
 * Runs korva-portal as a child process on the loopback address and learns from its output which
 * port it took. start() prepares the signing key and fresh credentials, then calls launch() once
 * or twice: with the port of the last run if one is recorded, then with port 0. The secrets go
 * through standard input, and the first output line completes the start. The address methods build
 * on the port that launch() stored.
 */
#include "host/PortalChild.h"
#include "host/ServiceChild.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>

namespace korva {

namespace {

QByteArray randomBytes(int n)
{
    // The buffer is filled in steps of four bytes, so n must be a multiple of four; the callers
    // here pass 32 and 24.
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(b.data()), n / int(sizeof(quint32)));
    return b;
}

// The signing key of the installation: made once, readable by its owner only.
bool installationKey(const QString &dataDir, QByteArray *key, QString *error)
{
    const QString path = QDir(dataDir).filePath(QStringLiteral("portal.key"));
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(path, existing.errorString());
            return false;
        }
        *key = existing.readAll().trimmed();
        // A stored key counts only if it decodes to at least 32 bytes, for which Base64 needs 44
        // characters with padding. An empty or shortened file falls through and is replaced; an
        // unreadable one is an error instead.
        if (QByteArray::fromBase64(*key).size() >= 32)
            return true;
    }
    *key = randomBytes(32).toBase64();
    QSaveFile file(path);
    // Permissions are narrowed before the key is written, so its text never sits in a file open to
    // others. QSaveFile puts the new file in place only at commit(), so a failed write leaves the
    // old one intact.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(*key + '\n') < 0 || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

PortalChild::PortalChild() = default;

PortalChild::~PortalChild()
{
    stop();
}

QString PortalChild::programPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korva-portal"));
}

// Both addresses are meaningful only after a successful start(), since m_port is 0 until then.
QString PortalChild::tokenServiceUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/api/token/").arg(m_port);
}

QString PortalChild::pageUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/cotacao/").arg(m_port);
}

bool PortalChild::start(const QString &conninfo, const QString &dataDir, QString *error)
{
    if (!QFileInfo(programPath()).isExecutable()) {
        *error = QStringLiteral("the supplier web page %1 was not found; \"Web\" invitations will not work")
                     .arg(programPath());
        return false;
    }
    QByteArray key;
    if (!installationKey(dataDir, &key, error))
        return false;
    m_user = QStringLiteral("korva-modulo");
    // The 24 bytes give 32 characters without padding or line breaks, which fits the one-line
    // settings written in launch().
    m_password = QString::fromLatin1(randomBytes(24).toBase64(QByteArray::Base64UrlEncoding));

    QFile portFile(QDir(dataDir).filePath(QStringLiteral("portal.port")));
    // A missing or unparsable port file leaves 0, which skips the first attempt.
    quint16 lastPort = 0;
    if (portFile.open(QIODevice::ReadOnly))
        lastPort = quint16(portFile.readAll().trimmed().toUInt());
    portFile.close();
    // If the old port fails, *error keeps that attempt's message even when the second one
    // succeeds, so callers must go by the return value.
    if (lastPort != 0 && launch(conninfo, dataDir, key, lastPort, error))
        return true;
    if (!launch(conninfo, dataDir, key, 0, error))
        return false;
    // Failing to record the port does not fail the start; the next run then just lacks the current
    // number.
    if (portFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        portFile.write(QByteArray::number(m_port) + '\n');
    return true;
}

bool PortalChild::launch(
    const QString &conninfo, const QString &dataDir, const QByteArray &key, quint16 port, QString *error)
{
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only what the host gives: no settings of a portal installed on this machine.
    for (const char *name : {"KORVA_PORTAL_CONFIG", "KORVA_PORTAL_DATABASE", "KORVA_PORTAL_TOKEN_KEY",
             "KORVA_PORTAL_USER", "KORVA_PORTAL_PASSWORD"})
        env.remove(QLatin1String(name));
    m_process->setProcessEnvironment(env);
    m_process->setStandardErrorFile(QDir(dataDir).filePath(QStringLiteral("portal.log")), QIODevice::Append);
    EndsWithHost(m_process.get());
    m_process->start(programPath(),
        {QStringLiteral("--config"), QStringLiteral("-"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
            QStringLiteral("--port"), QString::number(port)});
    if (!m_process->waitForStarted()) {
        *error = QStringLiteral("the supplier web page could not be started: %1").arg(m_process->errorString());
        m_process.reset();
        return false;
    }
    // The settings go one per line as "name = value", and closing the channel afterwards marks
    // their end for the reader.
    m_process->write("database = " + conninfo.toUtf8() + "\ntoken-key = " + key + "\nservice-user = " + m_user.toUtf8()
        + "\nservice-password = " + m_password.toUtf8() + "\n");
    m_process->closeWriteChannel();

    // It names its port on its first line once it listens.
    QByteArray line;
    const QDeadlineTimer deadline(20000);
    // Output may arrive in pieces, so it is gathered until a line break, the child's end or 20
    // seconds in total. The wait uses only the time remaining, at least 1 ms.
    while (!line.contains('\n') && m_process->state() == QProcess::Running && !deadline.hasExpired()) {
        m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        line += m_process->readAllStandardOutput();
    }
    const QList<QByteArray> words = line.trimmed().split(' ');
    // Exactly three words are expected, the first "listening" and the last a port other than 0;
    // the middle one is not checked. "listening X 40123" would give port 40123.
    if (words.size() != 3 || words.at(0) != "listening" || words.at(2).toUInt() == 0) {
        // The child may still be running here, so it is stopped before start() tries again or
        // gives up.
        stop();
        *error = QStringLiteral("the supplier web page did not start (see %1)")
                     .arg(QDir(dataDir).filePath(QStringLiteral("portal.log")));
        return false;
    }
    m_port = quint16(words.at(2).toUInt());
    return true;
}

bool PortalChild::running() const
{
    return ServiceRunning(m_process);
}

void PortalChild::stop()
{
    StopService(m_process);
}

} // namespace korva
