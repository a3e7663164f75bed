/*
 * Ties a child process to the host's life and ends it in steps: terminate, a bounded wait, kill,
 * then reset.
 */
#include "host/ServiceChild.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

namespace korva {

void EndsWithHost(QProcess *process)
{
    // Runs in the child between fork and exec, so it must be set before the process starts.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

bool ServiceRunning(const std::unique_ptr<QProcess> &process)
{
    return process && process->state() != QProcess::NotRunning;
}

void StopService(std::unique_ptr<QProcess> &process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(15000)) {
            process->kill();
            process->waitForFinished();
        }
    }
    process.reset();
}

} // namespace korva
