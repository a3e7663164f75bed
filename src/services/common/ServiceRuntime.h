#pragma once
// The start-up every service of ours shares: the arguments as the program got them, the
// answer to --help, --version or a refused command line, the log line on stderr, and
// SIGINT, SIGTERM or SIGHUP turned into a clean stop inside the event loop.
//
// Exit codes: 0 stopped on request (or the work asked for is done); 1 the service could not
// start or its database failed; 2 bad command line or settings (the usage on stderr).

#include "services/common/ServiceOptions.h"

#include <QString>
#include <QStringList>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace korva::services {

inline constexpr int ExitStopped = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitBadSettings = 2;

QStringList programArguments(int argc, char *argv[]);

// What a command line that is not to run the service is answered with: the usage or the
// version on stdout (exit 0), or "<program>: <error>" and the usage on stderr (exit 2).
// No value when the service is to run.
std::optional<int> answerCommandLine(
    ServiceParse outcome, const QString &program, const QString &error, const QString &usage, const QString &version);

// One log line on stderr (the journal under systemd, the host's log file beside the
// demo), written at once.
void writeLogLine(const QString &line);

// While it lives, a termination request (SIGINT, SIGTERM, SIGHUP) calls `onStop` inside the
// event loop and then quits it. The signal handler itself only raises a flag (requested())
// and wakes the loop, so a service busy outside the event loop can look at the flag. One at
// a time; it needs the application object.
class StopOnSignals
{
public:
    explicit StopOnSignals(std::function<void()> onStop = {});
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals &) = delete;
    StopOnSignals &operator=(const StopOnSignals &) = delete;

    static bool requested();
    static const volatile std::sig_atomic_t *flag();

    // The event loop until a stop is asked for; 0 at once when one came before it started.
    int exec();

private:
    std::function<void()> m_onStop;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace korva::services
