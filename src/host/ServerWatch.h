#pragma once
// Keeps the embedded database from outliving a host that is killed.
//
// A host that ends normally stops its server itself. One that is killed (SIGKILL, a crash,
// the session ending) cannot, and its server would run on with nobody using it until the
// next start found it. The watch is a small process of its own, split off the host as soon
// as the server runs: it waits on a pipe whose only writing end the host holds, so the
// kernel closes it however the host ends. On that end of file the watch asks the server
// for a fast shutdown (SIGINT: open transactions rolled back, everything committed kept),
// unless the server is already gone or its folder now belongs to another server.

#include <QString>

#include <sys/types.h>

namespace korva {

class ServerWatch
{
public:
    ServerWatch() = default;
    ~ServerWatch();
    ServerWatch(const ServerWatch &) = delete;
    ServerWatch &operator=(const ServerWatch &) = delete;

    // Starts watching the postmaster `postmasterPid` of the cluster in `pgdata`. Returns
    // false (and the host goes on without a watch) when the process cannot be split off.
    bool start(const QString &pgdata, qint64 postmasterPid, QString *error);
    // The host stopped the server itself: the watch ends without doing anything.
    void release();
    bool watching() const { return m_child > 0; }

private:
    int m_writeEnd = -1;
    pid_t m_child = -1;
};

// Whether the process `pid` runs and works inside `pgdata`, as the postmaster of that
// cluster does (a process number taken again by another program does not).
bool WorksInDataFolder(qint64 pid, const QString &pgdata);

} // namespace korva
