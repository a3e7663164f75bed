#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"

#include "data/DbExceptions.h"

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
        // still gets the technical text, and the program goes on.
        try {
            ShowError(ExceptionMessage(error));
        } catch (...) { }
    }
}

} // namespace korva
