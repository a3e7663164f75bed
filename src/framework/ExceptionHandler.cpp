#include "ExceptionHandler.h"
#include "MessageService.h"

#include <QCoreApplication>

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

bool IsSilentAbort(std::exception_ptr error)
{
    (void)error;
    return false;
}

QString ExceptionMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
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
        // The handler itself failed: nothing more can be shown; the program goes on.
    }
}
