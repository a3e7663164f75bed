#pragma once
// SQL pieces of the filter builders: typed values written as literals that cannot leave
// their place in the statement, and the read-only scope in which a filter's statement is
// tried and reopened (a criterion may select, never change data).

#include "data/DbTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace korva {

class TDatabase;
class TQuery;

namespace search {

// Kind of literal a column takes.
enum class ValueClass { Text, DateTime, Number, Boolean, Time };
ValueClass ValueClassOf(TFieldType type);

// Why a typed value was refused; message is the text to show (error).
struct ValueError
{
    QString message;
};

// The value as a literal for a column of the class:
//   Text      'value' with apostrophes doubled;
//   DateTime  TO_DATE('dd/mm/yyyy', 'DD-MM-YYYY') from a valid dd/mm/yyyy date;
//   Number    the number (decimal comma accepted, written with a point);
//   Boolean   true/false (also 1/0, S/N);
//   Time      'hh:mm:ss' from a valid time.
// Throws ValueError with invalidDateMessage for a bad date and a message of the same
// style for a bad number, boolean or time.
QString FormatLiteral(ValueClass cls, const QString &value, const QString &invalidDateMessage);

// Message texts.
QString MsgDataInvalida();   // "Data Inválida!\n\rEstilo válido : DD/MM/AAAA"
QString MsgDataInvalida2();  // "Data Inválida!\n\rFormato válido : DD/MM/AAAA"
QString MsgNumeroInvalido(); // "Número Inválido!\n\rUse apenas dígitos e a vírgula decimal"
QString MsgErroNoFiltro();   // "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"

// A read-only transaction on the database for the scope's lifetime, rolled back at the
// end (inside a running transaction: a savepoint made read-only and rolled back to).
// Statements run meanwhile can read but not write (SQLSTATE 25006 otherwise).
class ReadOnlyScope
{
public:
    explicit ReadOnlyScope(TDatabase *db);
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope &) = delete;
    ReadOnlyScope &operator=(const ReadOnlyScope &) = delete;

private:
    TDatabase *m_db;
    bool m_nested = false;
};

// The database a query runs on ("Data_Base" when it names none), connected.
TDatabase *QueryDatabase(TQuery *query);

// A saved parameter of a list query: value, name and data type.
struct TParametroSalvo
{
    QVariant Value;
    QString Name;
    TFieldType DataType = ftUnknown;
};
QVector<TParametroSalvo> SaveParams(const TQuery *query);
// By name (data type, then value); names the query lacks are skipped.
void RestoreParamsByName(TQuery *query, const QVector<TParametroSalvo> &params);
// By position.
void RestoreParamsByPosition(TQuery *query, const QVector<TParametroSalvo> &params);

} // namespace search

} // namespace korva
