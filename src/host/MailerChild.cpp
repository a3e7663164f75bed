/*
 * Runs korva-mailer as a child process of the host, with its environment, log and outbox set by
 * start(). Whether it runs and how it is ended is left to the helpers shared with the portal.
 */
#include "host/MailerChild.h"
#include "host/ServiceChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace korva {

// Constructor and destructor are defined here because the header only forward-declares QProcess,
// and unique_ptr needs the full type to delete it.
MailerChild::MailerChild() = default;

MailerChild::~MailerChild()
{
    stop();
}

QString MailerChild::programPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korva-mailer"));
}

bool MailerChild::start(const QString &conninfo, const QString &dataDir, QString *error)
{
    const QString program = programPath();
    if (!QFileInfo(program).isExecutable()) {
        *error = QStringLiteral("the mail sender %1 was not found; e-mails stay queued").arg(program);
        return false;
    }
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only what the host gives: no settings of another sender installed on this machine.
    env.insert(QStringLiteral("KORVA_MAILER_CONFIG"), QStringLiteral("/dev/null"));
    env.remove(QStringLiteral("KORVA_MAILER_DATABASE"));
    m_process->setProcessEnvironment(env);
    const QString log = QDir(dataDir).filePath(QStringLiteral("mailer.log"));
    // Both streams append to one log, so earlier runs stay readable. Redirections and environment
    // take effect only when set before start().
    m_process->setStandardOutputFile(log, QIODevice::Append);
    m_process->setStandardErrorFile(log, QIODevice::Append);
    // A host that is killed takes its sender with it.
    EndsWithHost(m_process.get());
    m_process->start(program,
        {QStringLiteral("--database"), conninfo, QStringLiteral("--outbox"),
            QDir(dataDir).filePath(QStringLiteral("outbox"))});
    // A process that never started is dropped, so m_process is empty again after this failure.
    if (!m_process->waitForStarted()) {
        *error = QStringLiteral("the mail sender could not be started: %1").arg(m_process->errorString());
        m_process.reset();
        return false;
    }
    return true;
}

bool MailerChild::running() const
{
    return ServiceRunning(m_process);
}

void MailerChild::stop()
{
    StopService(m_process);
}

} // namespace korva
