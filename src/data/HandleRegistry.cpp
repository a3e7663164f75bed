/*
 * Hands out integers that stand for open connections and resolves them back. The map and the
 * counter are shared by the whole process, so each function holds registryMutex while it uses
 * them.
 */
#include "data/HandleRegistry.h"

#include <QHash>
#include <QMutex>

namespace korva {

namespace {
QMutex registryMutex;
QHash<int32_t, DbHandleEntry> &registry()
{
    // Built on first use, so a registration during static initialisation finds a constructed map.
    static QHash<int32_t, DbHandleEntry> r;
    return r;
}
int32_t nextHandle = 1;
} // namespace

int32_t RegisterDbHandle(PGconn *conn, const QString &session)
{
    QMutexLocker lock(&registryMutex);
    const int32_t h = nextHandle++;
    registry().insert(h, DbHandleEntry {conn, session});
    return h;
}

void UnregisterDbHandle(int32_t handle)
{
    QMutexLocker lock(&registryMutex);
    registry().remove(handle);
}

std::optional<DbHandleEntry> LookupDbHandle(int32_t handle)
{
    QMutexLocker lock(&registryMutex);
    const auto it = registry().constFind(handle);
    if (it == registry().constEnd())
        return std::nullopt;
    // A copy, still valid after the lock is released.
    return *it;
}

} // namespace korva
