#pragma once
// Loads the module library and resolves its three exports, and the second entry point
// that opens the purchase request list when the library offers it.

#include <QLibrary>
#include <QString>

#include <cstdint>

namespace korva {

class ModuleLoader
{
public:
    using DBSyncFn = void (*)(int32_t, int32_t, int32_t);
    using OpenFn = void (*)(int32_t, bool);
    using LibExitFn = void (*)();

    // bin/libkorvacompras.so beside the host, or KORVA_MODULE_LIBRARY.
    static QString libraryPath();

    bool load(const QString &path, QString *error);

    DBSyncFn dbSync = nullptr;
    OpenFn openPurchasing = nullptr; // Ex_F_CotacaoCompra
    LibExitFn libExit = nullptr;
    OpenFn openRequests = nullptr; // Ex_F_SolicitacaoCompra; null when the library has none

private:
    QLibrary m_library;
};

} // namespace korva
