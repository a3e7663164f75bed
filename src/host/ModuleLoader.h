#pragma once
// Loads the module library and resolves its three exports.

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

private:
    QLibrary m_library;
};

} // namespace korva
