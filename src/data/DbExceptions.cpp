#include "DbExceptions.h"

#include <QDebug>

EDatabaseError::EDatabaseError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

EDBEngineError::EDBEngineError(const QString &message, const QString &sqlState,
                               const QString &constraintName, const QString &detail)
    : EDatabaseError(message), m_sqlState(sqlState), m_constraint(constraintName), m_detail(detail)
{
}

EAbort::EAbort() : std::runtime_error("Operation aborted") {}

void Abort()
{
    throw EAbort();
}

void DatabaseError(const QString &message)
{
    throw EDatabaseError(message);
}

namespace {
DataErrorHandler &errorHandler()
{
    static DataErrorHandler handler;
    return handler;
}
} // namespace

void SetDataErrorHandler(DataErrorHandler handler)
{
    errorHandler() = std::move(handler);
}

void ReportDataError(std::exception_ptr error)
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        return;
    } catch (...) {
    }
    if (errorHandler()) {
        errorHandler()(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    } catch (...) {
        qWarning("unknown error");
    }
}
