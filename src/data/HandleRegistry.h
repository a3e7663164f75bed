#pragma once
// The engine's registry of open connections that a host lends to modules.
//
// The host opens its connection, registers it under its engine session ("Default"
// for the host's main session) and passes the integer handle to the module
// (DBSync). The module attaches a TDatabase to the handle and never closes the
// connection: the host owns it and unregisters it before closing it.

#include <QString>
#include <cstdint>
#include <optional>

typedef struct pg_conn PGconn;

namespace korva {

struct DbHandleEntry
{
    PGconn *conn = nullptr;
    QString session;
};

inline const QString DefaultEngineSession = QStringLiteral("Default");

// Returns a new non-zero handle for the connection.
int32_t RegisterDbHandle(PGconn *conn, const QString &session = DefaultEngineSession);
void UnregisterDbHandle(int32_t handle);
std::optional<DbHandleEntry> LookupDbHandle(int32_t handle);

} // namespace korva
