#pragma once
// Exceptions of the data-access layer.
//
//   EDatabaseError   an error of the layer itself (bad parameter, wrong state, unknown field)
//   EDBEngineError   an error reported by the database server (SQLSTATE, constraint name)
//   EAbort           the silent abort: ends an action without a message (Abort())

#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

class EDatabaseError : public std::runtime_error
{
public:
    explicit EDatabaseError(const QString &message);
    QString Message() const { return m_message; }

private:
    QString m_message;
};

class EDBEngineError : public EDatabaseError
{
public:
    EDBEngineError(const QString &message, const QString &sqlState = {},
                   const QString &constraintName = {}, const QString &detail = {});
    // Five-character SQLSTATE ("23505" unique violation, "23503" foreign key, ...).
    QString SqlState() const { return m_sqlState; }
    // Name of the violated constraint, empty when the error is not about one.
    QString ConstraintName() const { return m_constraint; }
    // The server's detail line, empty when it sent none.
    QString Detail() const { return m_detail; }

private:
    QString m_sqlState;
    QString m_constraint;
    QString m_detail;
};

class EAbort : public std::runtime_error
{
public:
    EAbort();
};

// Throws EAbort.
[[noreturn]] void Abort();

// Throws EDatabaseError with the message.
[[noreturn]] void DatabaseError(const QString &message);

// Errors raised while the layer reacts to the user inside Qt's event loop (a grid moving
// the cursor, a control writing its field) cannot travel up to a caller: they go to this
// handler. The framework installs the module's exception handler here; without one the
// message goes to qWarning. A silent abort is dropped.
using DataErrorHandler = std::function<void(std::exception_ptr)>;
void SetDataErrorHandler(DataErrorHandler handler);
void ReportDataError(std::exception_ptr error);
