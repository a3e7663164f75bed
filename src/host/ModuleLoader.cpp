/*
 * Finds the module library, loads it and turns its exported names into typed function pointers.
 * load() must succeed before the pointers are used, and openRequests may be null even then, so it
 * needs a check of its own.
 */
#include "host/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>

namespace korva {

QString ModuleLoader::libraryPath()
{
    const QString overridden = qEnvironmentVariable("KORVA_MODULE_LIBRARY");
    if (!overridden.isEmpty())
        return overridden;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libkorvacompras.so"));
}

bool ModuleLoader::load(const QString &path, QString *error)
{
    m_library.setFileName(path);
    // The module's windows and Qt's registries keep pointers into the library until
    // the process ends; it is never unloaded early.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_library.load()) {
        *error = QStringLiteral("cannot load the module library %1: %2").arg(path, m_library.errorString());
        return false;
    }
    // The names are looked up as plain C symbols and cast unchecked, so the signatures in the
    // header must match the library's exactly.
    dbSync = reinterpret_cast<DBSyncFn>(m_library.resolve("DBSync"));
    openPurchasing = reinterpret_cast<OpenFn>(m_library.resolve("Ex_F_CotacaoCompra"));
    libExit = reinterpret_cast<LibExitFn>(m_library.resolve("LibExit"));
    openRequests = reinterpret_cast<OpenFn>(m_library.resolve("Ex_F_SolicitacaoCompra"));
    QStringList missing;
    if (!dbSync)
        missing << QStringLiteral("DBSync");
    if (!openPurchasing)
        missing << QStringLiteral("Ex_F_CotacaoCompra");
    if (!libExit)
        missing << QStringLiteral("LibExit");
    // Missing names are collected first so that one message lists them together, such as "DBSync,
    // LibExit". openRequests is left out because it is optional.
    if (!missing.isEmpty()) {
        *error =
            QStringLiteral("the module library %1 does not export %2").arg(path, missing.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

} // namespace korva
