#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"

#include "data/DbExceptions.h"
#include "data/TDatabase.h"

#include <QCoreApplication>

namespace korva {

namespace {
ExceptionHandlerFn &handler()
{
    static ExceptionHandlerFn h;
    return h;
}
} // namespace

void SetExceptionHandler(ExceptionHandlerFn h)
{
    handler() = std::move(h);
}

ExceptionHandlerFn GetExceptionHandler()
{
    return handler();
}

void RouteDataErrors()
{
    SetDataErrorHandler([](std::exception_ptr error) { HandleException(error); });
    // A lost connection reset by the user's next action: the user learns that the
    // session is new, and that what failed with the loss was not done.
    SetReconnectNotifier([](TDatabase *) {
        ShowInformation(QCoreApplication::translate("ExceptionHandler",
            "A conexão com o banco de dados foi restabelecida. A operação interrompida pela queda da conexão não foi "
            "concluída: confira os dados e repita-a."));
    });
}

bool IsSilentAbort(std::exception_ptr error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        return true;
    } catch (...) {
        return false;
    }
}

QString ExceptionMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EDatabaseError &e) {
        return e.Message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("ExceptionHandler", "Erro desconhecido.");
    }
}

void HandleException(std::exception_ptr error)
{
    if (!error || IsSilentAbort(error))
        return;
    try {
        if (handler()) {
            handler()(error);
            return;
        }
        ShowError(ExceptionMessage(error));
    } catch (...) {
        // The handler itself failed (the translation cannot reach the server): the user
        // still gets the technical text, and the program goes on. When the module's
        // connection is down, a plain sentence says so first.
        try {
            QString text = ExceptionMessage(error);
            const TDatabase *db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
            if (db && db->ConnectionBroken())
                text = QCoreApplication::translate("ExceptionHandler",
                           "A conexão com o banco de dados foi perdida e não pôde ser restabelecida. Verifique a rede "
                           "e o servidor e repita a operação.")
                    + QStringLiteral("\n\n") + text;
            ShowError(text);
        } catch (...) { }
    }
}

} // namespace korva
