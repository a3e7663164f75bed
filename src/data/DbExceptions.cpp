/*
 * Defines the database exceptions and the single place where data errors are reported. Code that
 * catches an error passes it as an exception_ptr to ReportDataError, which drops EAbort and hands
 * the rest to the installed handler, or logs TechnicalText when there is none.
 */
#include "data/DbExceptions.h"

#include <QDebug>
#include <QStringList>

namespace korva {

EDatabaseError::EDatabaseError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
{ }

EDBEngineError::EDBEngineError(
    const QString &message, const QString &sqlState, const QString &constraintName, const QString &detail)
    : EDatabaseError(message)
{
    m_report.primary = message;
    m_report.sqlState = sqlState;
    m_report.constraint = constraintName;
    m_report.detail = detail;
}

// A report without a primary message falls back to the connection text, so a lost connection still
// gives a readable message.
EDBEngineError::EDBEngineError(const TServerReport &report)
    : EDatabaseError(report.primary.isEmpty() ? report.connectionText : report.primary), m_report(report)
{ }

QString EDBEngineError::FullText() const
{
    const TServerReport &r = m_report;
    if (r.primary.isEmpty())
        return r.connectionText.isEmpty() ? Message() : r.connectionText;
    QStringList lines;
    // Only the filled parts get a line. Without a severity, a primary text "x" with the hint "y"
    // gives "ERROR:  x" and then "HINT:  y".
    lines << (r.severity.isEmpty() ? QStringLiteral("ERROR") : r.severity) + QStringLiteral(":  ") + r.primary;
    if (!r.detail.isEmpty())
        lines << QStringLiteral("DETAIL:  ") + r.detail;
    if (!r.hint.isEmpty())
        lines << QStringLiteral("HINT:  ") + r.hint;
    if (!r.context.isEmpty())
        lines << QStringLiteral("CONTEXT:  ") + r.context;
    if (!r.sqlState.isEmpty())
        lines << QStringLiteral("SQLSTATE:  ") + r.sqlState;
    // What libpq said about the connection itself (it broke after the report came in).
    if (!r.connectionText.isEmpty())
        lines << r.connectionText;
    return lines.join(QLatin1Char('\n'));
}

// Rethrows the error to find its type. The catch order matters: EDBEngineError derives from
// EDatabaseError, so it must come first or its server details would be lost.
QString TechnicalText(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const EDBEngineError &e) {
        return e.FullText();
    } catch (const EDatabaseError &e) {
        return e.Message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

EAbort::EAbort() : std::runtime_error("Operation aborted")
{ }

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
    // Created on first use, so a handler can be installed even while other static objects are
    // being constructed.
    static DataErrorHandler handler;
    return handler;
}
} // namespace

void SetDataErrorHandler(DataErrorHandler handler)
{
    // Replaces the previous handler; an empty one brings back the log output.
    errorHandler() = std::move(handler);
}

void ReportDataError(std::exception_ptr error)
{
    if (!error)
        return;
    try {
        // Rethrown only to single out EAbort, which cancels an operation silently; other types
        // fall through to the reporting below.
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        return;
    } catch (...) { }
    if (errorHandler()) {
        errorHandler()(error);
        return;
    }
    qWarning("%s", qPrintable(TechnicalText(error)));
}

} // namespace korva
