/*
 * Turns typed filter values into SQL literals, gives filter statements a transaction in which they
 * cannot write, and carries query parameters from one SQL text to the next. ValueClassOf picks the
 * class for a column type, and FormatLiteral checks the text against that class, throwing
 * ValueError instead of returning a literal it cannot vouch for. ReadOnlyScope has to stay alive
 * around the statements it restrains, on a database such as QueryDatabase returns. The list that
 * SaveParams fills is what both restore functions take.
 */
#include "framework/search/FilterSql.h"

#include "data/DbExceptions.h"
#include "data/TDatabase.h"
#include "data/TDataSet.h"
#include "data/TParams.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace korva {

namespace search {

namespace {
// Texts are marked with QT_TRANSLATE_NOOP at their call so that lupdate files them here.
QString filterText(const char *text)
{
    // The context must be the same as in the QT_TRANSLATE_NOOP marks; with another one the lookup
    // finds nothing and the Portuguese source text is shown.
    return QCoreApplication::translate("FiltroGlobal", text);
}
} // namespace

QString MsgDataInvalida()
{
    return filterText(QT_TRANSLATE_NOOP("FiltroGlobal", "Data Inválida!\n\rEstilo válido : DD/MM/AAAA"));
}
QString MsgDataInvalida2()
{
    return filterText(QT_TRANSLATE_NOOP("FiltroGlobal", "Data Inválida!\n\rFormato válido : DD/MM/AAAA"));
}
QString MsgNumeroInvalido()
{
    return filterText(QT_TRANSLATE_NOOP("FiltroGlobal", "Número Inválido!\n\rUse apenas dígitos e a vírgula decimal"));
}
QString MsgErroNoFiltro()
{
    return filterText(
        QT_TRANSLATE_NOOP("FiltroGlobal", "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"));
}

ValueClass ValueClassOf(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftMemo:
    case ftUnknown:
    case ftBlob:
        return ValueClass::Text;
    case ftDate:
    case ftDateTime:
        return ValueClass::DateTime;
    case ftBoolean:
        return ValueClass::Boolean;
    case ftTime:
        return ValueClass::Time;
    case ftInteger:
    case ftFloat:
        return ValueClass::Number;
    }
    return ValueClass::Text;
}

QString FormatLiteral(ValueClass cls, const QString &value, const QString &invalidDateMessage)
{
    switch (cls) {
    case ValueClass::Text: {
        QString v = value;
        // A single apostrophe would end the literal early: D'Ouro has to come out as 'D''Ouro'.
        v.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + v + QLatin1Char('\'');
    }
    case ValueClass::DateTime: {
        const QString t = value.trimmed();
        QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        // The first pattern wants two digits, so 5/3/2024 passes only here; toString below pads it
        // to 05/03/2024.
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
        if (!d.isValid())
            throw ValueError {invalidDateMessage};
        // The value has slashes where the mask has dashes, which TO_DATE accepts as separators.
        return QStringLiteral("TO_DATE('%1', 'DD-MM-YYYY')").arg(d.toString(QStringLiteral("dd/MM/yyyy")));
    }
    case ValueClass::Number: {
        // The number goes into the statement without quotes, so this pattern is what keeps other
        // text out. It allows one separator: 1,5 becomes 1.5, 1.234 is read as a decimal and
        // 1.234,50 is refused.
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
        const QString t = value.trimmed();
        if (!number.match(t).hasMatch())
            throw ValueError {MsgNumeroInvalido()};
        QString n = t;
        n.replace(QLatin1Char(','), QLatin1Char('.'));
        return n;
    }
    case ValueClass::Boolean: {
        const QString t = value.trimmed().toUpper();
        if (t == QLatin1String("1") || t == QLatin1String("TRUE") || t == QLatin1String("S") || t == QLatin1String("T"))
            return QStringLiteral("true");
        if (t == QLatin1String("0") || t == QLatin1String("FALSE") || t == QLatin1String("N")
            || t == QLatin1String("F"))
            return QStringLiteral("false");
        throw ValueError {filterText(QT_TRANSLATE_NOOP("FiltroGlobal", "Valor Inválido!\n\rUse 1 ou 0"))};
    }
    case ValueClass::Time: {
        const QString t = value.trimmed();
        // Seconds are optional: 14:30 fails this pattern, passes the next one and is written as
        // '14:30:00'.
        QTime tm = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
        if (!tm.isValid())
            tm = QTime::fromString(t, QStringLiteral("HH:mm"));
        if (!tm.isValid())
            throw ValueError {filterText(QT_TRANSLATE_NOOP("FiltroGlobal", "Hora Inválida!\n\rEstilo válido : HH:MM"))};
        return QStringLiteral("'%1'").arg(tm.toString(QStringLiteral("HH:mm:ss")));
    }
    }
    return {};
}

ReadOnlyScope::ReadOnlyScope(TDatabase *db) : m_db(db)
{
    if (!m_db->Connected())
        m_db->Open();
    // A running transaction belongs to the caller, so a savepoint marks the place to return to;
    // m_nested tells the destructor which of the two to undo.
    if (m_db->InTransaction()) {
        m_nested = true;
        m_db->Execute(QStringLiteral("SAVEPOINT korva_filtro_leitura"));
    } else {
        m_db->StartTransaction();
    }
    // A destructor does not run for an object whose constructor threw, so what was begun above is
    // undone here before the error goes on.
    try {
        m_db->Execute(QStringLiteral("SET TRANSACTION READ ONLY"));
    } catch (...) {
        if (m_nested)
            m_db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT korva_filtro_leitura"));
        else
            m_db->Rollback();
        throw;
    }
}

ReadOnlyScope::~ReadOnlyScope()
{
    // An exception leaving a destructor would end the program, hence the catch for everything.
    try {
        if (m_nested) {
            // Rolling back to a savepoint also undoes the read-only setting made after it, but
            // keeps the savepoint itself, so it is released afterwards.
            m_db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT korva_filtro_leitura"));
            m_db->Execute(QStringLiteral("RELEASE SAVEPOINT korva_filtro_leitura"));
        } else {
            m_db->Rollback();
        }
    } catch (...) {
        // The connection is gone or broken: nothing is left to undo.
    }
}

TDatabase *QueryDatabase(TQuery *query)
{
    // The query's own database object comes first, then its database name, then "Data_Base"; a
    // null query goes straight to the last.
    TDatabase *db = query ? query->Database() : nullptr;
    if (!db)
        db = TDatabase::FindDatabase(
            query && !query->DatabaseName().isEmpty() ? query->DatabaseName() : QStringLiteral("Data_Base"));
    if (!db)
        DatabaseError(QStringLiteral("Database '%1' not found").arg(query ? query->DatabaseName() : QString()));
    if (!db->Connected())
        db->Open();
    return db;
}

QVector<TParametroSalvo> SaveParams(const TQuery *query)
{
    QVector<TParametroSalvo> out;
    for (int i = 0; i < query->ParamCount(); ++i) {
        const TParam *p = query->Params.Items(i);
        out.append({p->Value(), p->Name(), p->DataType()});
    }
    return out;
}

void RestoreParamsByName(TQuery *query, const QVector<TParametroSalvo> &params)
{
    for (const TParametroSalvo &s : params) {
        if (TParam *p = query->Params.FindParam(s.Name)) {
            p->SetDataType(s.DataType);
            p->SetValue(s.Value);
        }
    }
}

void RestoreParamsByPosition(TQuery *query, const QVector<TParametroSalvo> &params)
{
    // The shorter list sets the limit: of three saved values, a query with two parameters takes
    // the first two. Names are not compared, so the parameters must still stand in the order
    // SaveParams read them.
    for (int i = 0; i < params.size() && i < query->ParamCount(); ++i) {
        TParam *p = query->Params.Items(i);
        p->SetDataType(params[i].DataType);
        p->SetValue(params[i].Value);
    }
}

} // namespace search

} // namespace korva
