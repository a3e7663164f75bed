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

namespace korva {

class EDatabaseError : public std::runtime_error
{
public:
    explicit EDatabaseError(const QString &message);
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// What the server reported about a failed request, field by field (empty when not sent).
struct TServerReport
{
    QString severity; // "ERROR", "FATAL", ...
    QString sqlState; // five characters
    QString primary;  // the primary message
    QString detail;
    QString hint;
    QString context;    // call stack of server routines ("... at RAISE")
    QString constraint; // name of the violated constraint
    // Text of a failure that came without fields (a broken connection): libpq's own words.
    QString connectionText;
};

class EDBEngineError : public EDatabaseError
{
public:
    EDBEngineError(const QString &message, const QString &sqlState = {}, const QString &constraintName = {},
        const QString &detail = {});
    // Message() is the primary text.
    explicit EDBEngineError(const TServerReport &report);
    // Five-character SQLSTATE ("23505" unique violation, "23503" foreign key, ...).
    QString SqlState() const { return m_report.sqlState; }
    // Name of the violated constraint, empty when the error is not about one.
    QString ConstraintName() const { return m_report.constraint; }
    // The server's detail line, empty when it sent none.
    QString Detail() const { return m_report.detail; }
    QString Hint() const { return m_report.hint; }
    QString Context() const { return m_report.context; }
    QString Severity() const { return m_report.severity; }
    const TServerReport &Report() const { return m_report; }
    // The whole report as one text, in the server's layout:
    //   ERROR:  primary / DETAIL:  ... / HINT:  ... / CONTEXT:  ... / SQLSTATE:  ...
    // (one line each, only those sent). This is what the error translation reads and what
    // the user copies as technical information.
    QString FullText() const;

private:
    TServerReport m_report;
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
// handler. The module installs its exception handler here at start-up (so the user sees
// the error dialog); without one the message goes to qWarning. A silent abort is dropped.
// The technical text of an error: the full server report for a server error, the message
// otherwise (what() for other exceptions).
QString TechnicalText(std::exception_ptr error);

using DataErrorHandler = std::function<void(std::exception_ptr)>;
void SetDataErrorHandler(DataErrorHandler handler);
void ReportDataError(std::exception_ptr error);

} // namespace korva
