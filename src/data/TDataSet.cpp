/*
 * Keeps the rows of a PostgreSQL result in memory and gives them a cursor, an edit buffer and
 * optional cached changes. Opening binds the parameters, runs the statement through OpenCursor and
 * makes one light record per row; values are decoded from the result when asked for, until a
 * record gets values of its own. Edits go to the buffer of the current row, and Post moves them
 * into the record, sending them to the server at once through the update object or leaving them
 * for ApplyUpdates. CommitUpdates or CancelUpdates then settles the cached changes. Signals are
 * held back while controls are disabled and are replaced by one full refresh afterwards. TQuery
 * adds the SQL text, its parameters and results fetched ahead of opening.
 */
#include "data/TDataSet.h"

#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "data/SqlParams.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"

#include <QHash>
#include <QTimeZone>
#include <charconv>
#include <cmath>
#include <libpq-fe.h>

namespace korva {

namespace {

// Ids not listed become ftString, so resultValue passes their server text on unchanged. The exact
// id is also kept in the field, because types sharing one TFieldType may still be decoded
// differently.
TFieldType fieldTypeOf(Oid oid)
{
    switch (oid) {
    case 16:
        return ftBoolean;
    case 17:
        return ftBlob;
    case 20:
    case 21:
    case 23:
    case 26:
        return ftInteger;
    case 700:
    case 701:
    case 1700:
        return ftFloat;
    case 1082:
        return ftDate;
    case 1114:
    case 1184:
        return ftDateTime;
    case 1083:
        return ftTime;
    default:
        return ftString;
    }
}

// Reads exactly n characters without checking them, so the caller must know that n digits stand at
// p.
int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// "HH:MM:SS[.ffffff]" -> milliseconds; p points at the hour.
int parseTimeMs(const char *p, int len)
{
    if (len < 8)
        return 0;
    int ms = (digits(p, 2) * 3600 + digits(p + 3, 2) * 60 + digits(p + 6, 2)) * 1000;
    // Keeps three decimals and cuts the rest: ".123987" gives 123. Shorter fractions are padded,
    // so "10:20:30.5" reads 5, grows to 50 and 500, and returns 37230500.
    if (len > 9 && p[8] == '.') {
        int frac = 0, n = 0;
        for (int i = 9; i < len && n < 3 && p[i] >= '0' && p[i] <= '9'; ++i, ++n)
            frac = frac * 10 + (p[i] - '0');
        while (n++ < 3)
            frac *= 10;
        ms += frac;
    }
    return ms;
}

QVariant parseTimestamp(const char *p, int len, bool withZone)
{
    if (len < 10 || p[4] != '-')
        return QVariant(); // infinity, BC and the like have no day-based form
    // Relies on the fixed positions of YYYY-MM-DD. A plain date stops here and comes back as a
    // QDateTime at midnight, the same type a timestamp gives.
    const QDate date(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
    QTime time(0, 0);
    if (len >= 19) {
        int tlen = len - 11;
        const char *t = p + 11;
        int zone = -1;
        if (withZone) {
            // Starts after HH:MM:SS, since the first sign from there on begins the zone offset and
            // ends the fraction.
            for (int i = 8; i < tlen; ++i)
                if (t[i] == '+' || t[i] == '-') {
                    zone = i;
                    break;
                }
        }
        time = QTime::fromMSecsSinceStartOfDay(parseTimeMs(t, zone < 0 ? tlen : zone));
        if (zone >= 0) {
            const char *z = t + zone;
            // For "12:00:00-03:30" the sign is at 8 and tlen is 14, so the minutes are read too:
            // 10800 + 1800 = 12600, negated to -12600. With "-03" just three characters remain and
            // the hours alone count.
            int secs = digits(z + 1, 2) * 3600;
            if (tlen - zone >= 6)
                secs += digits(z + 4, 2) * 60;
            if (*z == '-')
                secs = -secs;
            return QDateTime(date, time, QTimeZone(secs)).toLocalTime();
        }
    }
    return QDateTime(date, time);
}

// Lets values of different types match by number, for example a boolean true and the key 1. Two
// values that do not convert are not equal here, even if they are identical.
bool numericEqual(const QVariant &a, const QVariant &b)
{
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    return okA && okB && x == y;
}

bool isNumberType(TFieldType t)
{
    return t == ftFloat || t == ftInteger;
}

} // namespace

// ---------------------------------------------------------------------------------------

TDataSet::TDataSet(QObject *parent) : QObject(parent)
{ }

TDataSet::~TDataSet()
{
    // Closed without events: the handlers may belong to a window already gone.
    clearRows();
    m_result.reset();
    // The database holds a pointer to this dataset since Open registered it, so it must be removed
    // before the object goes.
    if (m_openedOn)
        m_openedOn->UnregisterDataSet(this);
    m_openedOn = nullptr;
    m_state = dsInactive;
}

void TDataSet::SetDatabaseName(const QString &name)
{
    // The rows belong to the former database, so an open dataset is closed first. A change of
    // letter case alone keeps it open.
    if (Active() && name.compare(m_databaseName, Qt::CaseInsensitive) != 0)
        Close();
    m_databaseName = name;
}

void TDataSet::SetDatabase(TDatabase *db)
{
    // Naming the database the rows were opened on is no change and leaves them open.
    if (Active() && db != m_database && db != m_openedOn)
        Close();
    m_database = db;
}

// The database the rows came from wins while the dataset is open, then the one assigned directly,
// then a search by name.
TDatabase *TDataSet::Database() const
{
    if (m_openedOn)
        return m_openedOn;
    if (m_database)
        return m_database;
    return TDatabase::FindDatabase(m_databaseName);
}

// Resolves in the same order as Database(), but throws when there is none and connects it if
// needed, so callers can run a statement on the result straight away.
TDatabase *TDataSet::requireDatabase()
{
    TDatabase *db =
        m_openedOn ? m_openedOn : (m_database ? m_database.data() : TDatabase::FindDatabase(m_databaseName));
    if (!db)
        throw EDatabaseError(QStringLiteral("%1: database '%2' not found").arg(Name(), m_databaseName));
    if (!db->Connected())
        db->Open();
    return db;
}

void TDataSet::checkActive() const
{
    if (m_state == dsInactive)
        throw EDatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(Name()));
}

// Announces real changes only. Open, Close, startInsert, Cancel and Delete write m_state directly
// instead, because they must have rows, cursor and state all in place before the first signal goes
// out.
void TDataSet::setState(TDataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (notifying())
        emit stateChanged();
    else
        m_pendingNotify = true;
}

// With controls disabled nothing is emitted; the flag makes the last EnableControls send the full
// set of signals.
void TDataSet::notifyReset()
{
    if (!notifying()) {
        m_pendingNotify = true;
        return;
    }
    emit recordsReset();
    emit currentChanged(m_cur);
}

void TDataSet::fieldLayoutChanged()
{
    if (notifying())
        emit fieldsChanged();
    else
        m_pendingNotify = true;
}

// ---- opening and closing --------------------------------------------------------------

void TDataSet::buildFields()
{
    // Needs m_result set and the former fields already moved to m_retired, because the assignment
    // at the end replaces m_fields and would destroy what it still held.
    PGresult *res = m_result.get();
    const int n = PQnfields(res);
    std::vector<std::unique_ptr<TField>> fields;
    fields.reserve(size_t(n));
    QStringList used;
    for (int i = 0; i < n; ++i) {
        QString name = QString::fromUtf8(PQfname(res, i));
        // Field names must be unique for FindField. Three columns called id become id, id_1 and
        // id_2.
        if (used.contains(name, Qt::CaseInsensitive)) {
            int k = 1;
            while (used.contains(name + QLatin1Char('_') + QString::number(k), Qt::CaseInsensitive))
                ++k;
            name += QLatin1Char('_') + QString::number(k);
        }
        used << name;
        const Oid oid = PQftype(res, i);
        const TFieldType type = fieldTypeOf(oid);
        std::unique_ptr<TField> f;
        // Takes back the earlier object of the same name, so TField pointers held elsewhere, along
        // with their handlers and formats, keep working after a reopen.
        for (auto it = m_retired.begin(); it != m_retired.end(); ++it) {
            if ((*it)->m_name.compare(name, Qt::CaseInsensitive) == 0) {
                f = std::move(*it);
                m_retired.erase(it);
                break;
            }
        }
        if (!f)
            f = std::make_unique<TField>(this, name, type, oid);
        f->m_name = name;
        // The new statement may return another type or position under the same name, so these are
        // always set again, also on a reused object.
        f->m_type = type;
        f->m_serverType = oid;
        f->m_index = i;
        fields.push_back(std::move(f));
    }
    m_fields = std::move(fields);
}

void TDataSet::clearRows()
{
    m_records.clear();
    m_deleted.clear();
    m_editValues.clear();
    m_editFieldModified.clear();
    m_editModified = false;
    m_editBlobModified = false;
    m_insertPending = false;
    m_cur = -1;
    m_bof = m_eof = true;
    // Fields are set aside, not destroyed. With index -1 their value reads as null until
    // buildFields finds a column of that name again.
    for (auto &f : m_fields) {
        f->m_index = -1;
        m_retired.push_back(std::move(f));
    }
    m_fields.clear();
}

void TDataSet::Open()
{
    if (Active())
        return;
    fire(BeforeOpen);
    // Parameters are bound before a database is looked up or connected, so a binding error leaves
    // the dataset closed and nothing sent.
    prepareOpen();
    TDatabase *db = requireDatabase();
    PGresult *res = OpenCursor(db);
    // The result is not yet owned by m_result, so it has to be cleared by hand before the
    // exception. The dataset stays inactive.
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        PQclear(res);
        throw EDatabaseError(QStringLiteral("%1: the statement returns no rows").arg(Name()));
    }
    // From here m_result owns the result. It must live as long as records refer to it by
    // resultRow.
    m_result.reset(res, PQclear);
    buildFields();
    const int rows = PQntuples(res);
    m_records.clear();
    m_records.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        auto rec = std::make_shared<Record>();
        // Ids keep counting across openings and refreshes, so a bookmark from earlier rows cannot
        // hit a new record by id.
        rec->id = m_nextId++;
        rec->resultRow = r;
        m_records.push_back(std::move(rec));
    }
    m_openedOn = db;
    db->RegisterDataSet(this);
    // The cursor starts on the first row with m_bof set; an empty result has m_cur -1 and both
    // ends set.
    m_cur = rows > 0 ? 0 : -1;
    m_bof = true;
    m_eof = rows == 0;
    m_state = dsBrowse;
    if (notifying()) {
        emit stateChanged();
        notifyReset();
    } else {
        m_pendingNotify = true;
    }
    fire(AfterOpen);
    fire(AfterScroll);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    // Fired while rows and fields can still be read. Afterwards an unfinished edit and cached
    // changes are dropped without being posted.
    fire(BeforeClose);
    clearRows();
    m_result.reset();
    if (m_openedOn)
        m_openedOn->UnregisterDataSet(this);
    m_openedOn = nullptr;
    m_state = dsInactive;
    if (notifying()) {
        emit stateChanged();
        notifyReset();
    } else {
        m_pendingNotify = true;
    }
    fire(AfterClose);
}

void TDataSet::Refresh()
{
    checkActive();
    // Finishes an open edit first. Changes still cached are lost further down, because the records
    // that hold them are replaced.
    CheckBrowseMode();
    fire(BeforeRefresh);
    const int keep = m_cur;
    prepareOpen();
    // Runs the new statement before touching the present rows, so a failure here leaves the
    // dataset open as it was.
    PGresult *res = OpenCursor(requireDatabase());
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        PQclear(res);
        throw EDatabaseError(QStringLiteral("%1: the statement returns no rows").arg(Name()));
    }
    // Keep the field objects (and their formats) of the open dataset.
    for (auto &f : m_fields) {
        f->m_index = -1;
        m_retired.push_back(std::move(f));
    }
    m_fields.clear();
    m_records.clear();
    m_deleted.clear();
    m_result.reset(res, PQclear);
    buildFields();
    const int rows = PQntuples(res);
    m_records.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        auto rec = std::make_shared<Record>();
        rec->id = m_nextId++;
        rec->resultRow = r;
        m_records.push_back(std::move(rec));
    }
    // Keeps the row position, not the record: with keep 9 and five new rows the cursor goes to row
    // 4.
    m_cur = rows == 0 ? -1 : qBound(0, keep, rows - 1);
    m_bof = m_cur <= 0;
    m_eof = rows == 0;
    notifyReset();
    fire(AfterRefresh);
    fire(AfterScroll);
}

// ---- values --------------------------------------------------------------------------

QVariant TDataSet::resultValue(int row, int fieldIndex) const
{
    // Decodes one cell from the server's text form. SQL NULL, a missing result and an index out of
    // range all give a null QVariant, so retired fields with index -1 are harmless here.
    PGresult *res = m_result.get();
    if (!res || row < 0 || fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return QVariant();
    if (PQgetisnull(res, row, fieldIndex))
        return QVariant();
    const char *p = PQgetvalue(res, row, fieldIndex);
    const int len = PQgetlength(res, row, fieldIndex);
    const TField *f = m_fields[size_t(fieldIndex)].get();
    switch (f->m_type) {
    case ftFloat: {
        double d = 0;
        // from_chars expects '.' whatever the locale, which matches the server's text.
        const auto r = std::from_chars(p, p + len, d);
        if (r.ec != std::errc())
            return len == 3 && p[0] == 'N' ? QVariant(std::nan("")) : QVariant();
        return d;
    }
    case ftInteger: {
        long long v = 0;
        std::from_chars(p, p + len, v);
        if (f->m_serverType == 20)
            return QVariant(qlonglong(v));
        return QVariant(int(v));
    }
    case ftBoolean:
        return QVariant(p[0] == 't');
    case ftDate:
    case ftDateTime:
        return parseTimestamp(p, len, f->m_serverType == 1184);
    case ftTime:
        return QTime::fromMSecsSinceStartOfDay(parseTimeMs(p, len));
    case ftBlob:
        // Hex form: the text \x4142 becomes the two bytes "AB". Other text is taken byte for byte.
        if (len >= 2 && p[0] == '\\' && p[1] == 'x')
            return QByteArray::fromHex(QByteArray::fromRawData(p + 2, len - 2));
        return QByteArray(p, len);
    default:
        return QString::fromUtf8(p, len);
    }
}

// An empty values vector means the record has not been changed since it was read, so the cell
// comes from the server result. Post fills the vector for all fields at once, never for some of
// them.
QVariant TDataSet::recordValue(const Record &r, int fieldIndex) const
{
    if (!r.values.isEmpty())
        return r.values.value(fieldIndex);
    return resultValue(r.resultRow, fieldIndex);
}

// The original is the server row until commitRecord stores a newer one, so later updates compare
// against the last committed values.
QVariant TDataSet::recordOriginal(const Record &r, int fieldIndex) const
{
    if (!r.original.isEmpty())
        return r.original.value(fieldIndex);
    return resultValue(r.resultRow, fieldIndex);
}

// Gives a full row for the update object, decoding every cell when the record has no values of its
// own.
QVector<QVariant> TDataSet::recordValues(const Record &r) const
{
    if (!r.values.isEmpty())
        return r.values;
    QVector<QVariant> v(FieldCount());
    for (int i = 0; i < FieldCount(); ++i)
        v[i] = resultValue(r.resultRow, i);
    return v;
}

QVector<QVariant> TDataSet::recordOriginals(const Record &r) const
{
    if (!r.original.isEmpty())
        return r.original;
    QVector<QVariant> v(FieldCount());
    for (int i = 0; i < FieldCount(); ++i)
        v[i] = resultValue(r.resultRow, i);
    return v;
}

QVariant TDataSet::RowValue(int row, int fieldIndex) const
{
    if (row < 0 || row >= RowCount())
        return QVariant();
    // The row being edited shows its buffer, so readers see changes before they are posted. This
    // depends on m_cur not moving while the state is dsEdit or dsInsert.
    if (row == m_cur && (m_state == dsEdit || m_state == dsInsert))
        return m_editValues.value(fieldIndex);
    return recordValue(*m_records[size_t(row)], fieldIndex);
}

bool TDataSet::CurrentIsNull(int fieldIndex) const
{
    if (m_cur < 0 || m_cur >= RowCount() || fieldIndex < 0 || fieldIndex >= FieldCount())
        return true;
    if (m_state == dsEdit || m_state == dsInsert)
        return m_editValues.value(fieldIndex).isNull();
    const Record &r = *m_records[size_t(m_cur)];
    if (!r.values.isEmpty())
        return r.values.value(fieldIndex).isNull();
    // Asks the result directly and so avoids decoding the value just to test it for null.
    return r.resultRow < 0 || !m_result || PQgetisnull(m_result.get(), r.resultRow, fieldIndex);
}

QVariant TDataSet::CurrentValue(int fieldIndex) const
{
    return RowValue(m_cur, fieldIndex);
}

QVariant TDataSet::CurrentOldValue(int fieldIndex) const
{
    // A record that was never posted has no old values; one posted and edited again does go to
    // recordOriginal.
    if (m_cur < 0 || m_cur >= RowCount() || (m_state == dsInsert && m_insertPending))
        return QVariant();
    return recordOriginal(*m_records[size_t(m_cur)], fieldIndex);
}

bool TDataSet::CurrentFieldModified(int fieldIndex) const
{
    if (m_cur < 0 || m_cur >= RowCount())
        return false;
    // Combines the edit in progress with flags kept from earlier posts. A record without flags has
    // an empty vector, for which value() returns false.
    if ((m_state == dsEdit || m_state == dsInsert) && m_editFieldModified.value(fieldIndex))
        return true;
    return m_records[size_t(m_cur)]->modified.value(fieldIndex);
}

bool TDataSet::CurrentBlobModified() const
{
    if (m_cur < 0 || m_cur >= RowCount())
        return false;
    if ((m_state == dsEdit || m_state == dsInsert) && m_editBlobModified)
        return true;
    return m_records[size_t(m_cur)]->blobModified;
}

QVector<QVariant> TDataSet::CurrentValues() const
{
    // Without a current record the caller still gets one null per field, so indexing by field
    // stays valid.
    if (m_cur < 0)
        return QVector<QVariant>(FieldCount());
    if (m_state == dsEdit || m_state == dsInsert)
        return m_editValues;
    return recordValues(*m_records[size_t(m_cur)]);
}

QVector<QVariant> TDataSet::CurrentOldValues() const
{
    if (m_cur < 0 || (m_state == dsInsert && m_insertPending))
        return QVector<QVariant>(FieldCount());
    return recordOriginals(*m_records[size_t(m_cur)]);
}

void TDataSet::SetCurrentValue(TField *field, const QVariant &value)
{
    if (m_state != dsEdit && m_state != dsInsert)
        throw EDatabaseError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(Name()));
    if (field->m_readOnly)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->m_name));
    const int i = field->m_index;
    const QVariant coerced = field->Coerce(value);
    const QVariant previous = m_editValues.value(i);
    // The new value goes in before OnValidate, so the handler can read it through the field. If
    // the handler throws, the previous value is put back and the modified flags stay untouched.
    m_editValues[i] = coerced;
    if (field->OnValidate) {
        try {
            field->OnValidate(field);
        } catch (...) {
            m_editValues[i] = previous;
            throw;
        }
    }
    m_editFieldModified[i] = true;
    // This flag decides whether CheckBrowseMode posts or cancels the edit.
    m_editModified = true;
    if (field->m_type == ftBlob || field->m_type == ftMemo)
        m_editBlobModified = true;
    if (notifying()) {
        emit fieldChanged(field);
        emit recordChanged(m_cur);
    } else {
        m_pendingNotify = true;
    }
    // Called last, when buffer, flags and signals are done, so the handler may set other fields.
    if (field->OnChange)
        field->OnChange(field);
}

// ---- fields ----------------------------------------------------------------------------

TField *TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(QStringLiteral("%1: field index %2 out of range").arg(Name()).arg(index));
    return m_fields[size_t(index)].get();
}

// Ignores letter case and surrounding spaces, and returns null when nothing matches; FieldByName
// turns that into an exception.
TField *TDataSet::FindField(const QString &name) const
{
    const QString n = name.trimmed();
    for (const auto &f : m_fields)
        if (f->m_name.compare(n, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    if (TField *f = FindField(name))
        return f;
    throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(Name(), name));
}

QList<TField *> TDataSet::FieldList() const
{
    QList<TField *> out;
    for (const auto &f : m_fields)
        out << f.get();
    return out;
}

QStringList TDataSet::FieldNames() const
{
    QStringList out;
    for (const auto &f : m_fields)
        out << f->m_name;
    return out;
}

QVariant TDataSet::FieldValues(const QString &name) const
{
    return FieldByName(name)->Value();
}

void TDataSet::SetFieldValues(const QString &name, const QVariant &value)
{
    FieldByName(name)->SetValue(value);
}

// ---- navigation ------------------------------------------------------------------------

int TDataSet::RecNo() const
{
    // Counts from 1, with 0 for no current record, while m_cur counts from 0.
    return m_cur < 0 ? 0 : m_cur + 1;
}

int TDataSet::RecordCount() const
{
    // A new record not yet posted is in m_records but is not counted here, although IsEmpty does
    // take it into account.
    return int(m_records.size()) - (m_insertPending ? 1 : 0);
}

bool TDataSet::IsEmpty() const
{
    return m_records.empty();
}

// Expects the dataset in browse state, as moving m_cur during an edit would attach the buffer to
// another row. The scroll events fire even when the row stays the same; the signal goes out only
// for a real move.
void TDataSet::moveTo(int row, bool bof, bool eof)
{
    fire(BeforeScroll);
    const bool moved = row != m_cur;
    m_cur = row;
    m_bof = bof;
    m_eof = eof;
    if (moved) {
        if (notifying())
            emit currentChanged(m_cur);
        else
            m_pendingNotify = true;
    }
    fire(AfterScroll);
}

void TDataSet::First()
{
    checkActive();
    CheckBrowseMode();
    moveTo(m_records.empty() ? -1 : 0, true, m_records.empty());
}

void TDataSet::Last()
{
    checkActive();
    CheckBrowseMode();
    // An empty dataset gives 0 - 1 = -1, the value that stands for no record.
    moveTo(int(m_records.size()) - 1, m_records.empty(), true);
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

int TDataSet::MoveBy(int distance)
{
    checkActive();
    CheckBrowseMode();
    // Counted after CheckBrowseMode, which may have removed an untouched new record.
    const int n = int(m_records.size());
    if (distance == 0 || n == 0) {
        if (n == 0)
            m_bof = m_eof = true;
        return 0;
    }
    if ((distance > 0 && m_eof) || (distance < 0 && m_bof))
        return 0;
    // m_eof is set by trying to go past the last row, not by reaching it, so a loop of Next()
    // until the end still visits that row. With five rows and m_cur 3, MoveBy(3) aims at 6, stops
    // at 4, sets m_eof and returns 1.
    int target = m_cur + distance;
    bool bof = false, eof = false;
    if (target >= n) {
        target = n - 1;
        eof = true;
    } else if (target < 0) {
        target = 0;
        bof = true;
    }
    const int moved = target - m_cur;
    moveTo(target, bof, eof);
    return moved;
}

void TDataSet::SetRecNo(int recNo)
{
    checkActive();
    CheckBrowseMode();
    if (m_records.empty())
        return;
    // Numbers outside the range go to the nearest end: with five rows, 0 selects the first and 99
    // the last.
    const int row = qBound(1, recNo, int(m_records.size())) - 1;
    moveTo(row, false, false);
}

void TDataSet::GotoRow(int row)
{
    checkActive();
    // Returns before CheckBrowseMode, so choosing the row being edited does not end the edit.
    if (row == m_cur)
        return;
    CheckBrowseMode();
    // Tested after CheckBrowseMode, because cancelling a new record can shorten the list.
    if (row < 0 || row >= int(m_records.size()))
        return;
    moveTo(row, false, false);
}

// ---- editing ---------------------------------------------------------------------------

void TDataSet::CheckBrowseMode()
{
    checkActive();
    if (m_state == dsEdit || m_state == dsInsert) {
        // Controls hand over text they still hold before the decision, since that may set
        // m_editModified. An edit without changes is cancelled, which also removes a new record
        // nobody filled in.
        UpdateRecord();
        if (m_editModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord()
{
    // Sent even while controls are disabled; holding it back would lose what the user has typed.
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    emit updateRecordRequested();
}

void TDataSet::Edit()
{
    checkActive();
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    // With no record to edit, editing starts a new one.
    if (m_records.empty()) {
        Insert();
        return;
    }
    if (m_readOnly)
        throw EDatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
    fire(BeforeEdit);
    // Works on a copy. The record itself stays unchanged until Post, so Cancel needs only to drop
    // the buffer.
    m_editValues = recordValues(*m_records[size_t(m_cur)]);
    m_editFieldModified = QVector<bool>(FieldCount(), false);
    m_editModified = false;
    m_editBlobModified = false;
    setState(dsEdit);
    fire(AfterEdit);
}

void TDataSet::startInsert(bool append)
{
    checkActive();
    CheckBrowseMode();
    if (m_readOnly)
        throw EDatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
    fire(BeforeInsert);
    fire(BeforeScroll);
    // Insert takes the place of the current record and pushes it down; Append, or an insert
    // without a current record, goes to the end.
    const int row = append || m_cur < 0 ? int(m_records.size()) : m_cur;
    auto rec = std::make_shared<Record>();
    rec->id = m_nextId++;
    rec->status = usInserted;
    rec->values = QVector<QVariant>(FieldCount());
    if (notifying())
        emit recordAboutToBeInserted(row);
    m_records.insert(m_records.begin() + row, rec);
    m_cur = row;
    m_bof = m_eof = false;
    // Marks the record as present in the list but not yet posted. Cancel removes it on account of
    // this flag, and UpdatesPending leaves it out.
    m_insertPending = true;
    m_editValues = QVector<QVariant>(FieldCount());
    m_editFieldModified = QVector<bool>(FieldCount(), false);
    m_editModified = false;
    m_editBlobModified = false;
    m_state = dsInsert;
    if (notifying()) {
        emit recordInserted(row);
        emit stateChanged();
        emit currentChanged(m_cur);
    } else {
        m_pendingNotify = true;
    }
    fire(OnNewRecord);
    // Defaults set by OnNewRecord do not count as user changes, so leaving the record untouched
    // still discards it. An explicit Post stores them.
    m_editModified = false;
    fire(AfterInsert);
    fire(AfterScroll);
}

void TDataSet::Insert()
{
    startInsert(false);
}

void TDataSet::Append()
{
    startInsert(true);
}

void TDataSet::writeRecord(TUpdateKind kind, const QVector<QVariant> &newValues, const QVector<QVariant> &oldValues)
{
    // Without an update object nothing is sent and the change exists in memory only.
    if (m_updateObject)
        m_updateObject->ApplyValues(kind, newValues, oldValues);
}

// Makes the present values the new originals and clears the change marks. A record that was never
// changed keeps reading from the server result.
void TDataSet::commitRecord(Record &r)
{
    if (r.status != usUnmodified || !r.values.isEmpty()) {
        if (!r.values.isEmpty())
            r.original = r.values;
    }
    r.status = usUnmodified;
    r.modified.clear();
    r.blobModified = false;
}

void TDataSet::Post()
{
    checkActive();
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    UpdateRecord();
    fire(BeforePost);
    // Checked after BeforePost, so that handler can still supply missing values. An exception here
    // leaves the edit open with its buffer intact.
    for (const auto &f : m_fields) {
        if (f->m_required && m_editValues.value(f->m_index).isNull())
            throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayLabel()));
    }
    Record &r = *m_records[size_t(m_cur)];
    const bool inserting = m_state == dsInsert;
    if (!m_cachedUpdates && m_updateObject) {
        // Written at once; a failure leaves the record in its edit state.
        writeRecord(inserting ? ukInsert : ukModify, m_editValues, CurrentOldValues());
    }
    r.values = m_editValues;
    if (r.modified.size() != FieldCount())
        r.modified = QVector<bool>(FieldCount(), false);
    // Flags add up over several posts, so with cached updates a field changed in an earlier edit
    // still counts as modified.
    for (int i = 0; i < FieldCount(); ++i)
        r.modified[i] = r.modified[i] || m_editFieldModified.value(i);
    r.blobModified = r.blobModified || m_editBlobModified;
    if (m_cachedUpdates) {
        // A record already marked usInserted keeps that status when edited again, so ApplyUpdates
        // sends one insert with its latest values.
        if (inserting)
            r.status = usInserted;
        else if (r.status == usUnmodified)
            r.status = usModified;
    } else {
        commitRecord(r);
    }
    m_insertPending = false;
    m_editModified = false;
    // The buffer is emptied before setState announces browse state; from then on readers get the
    // values from the record.
    m_editValues.clear();
    m_editFieldModified.clear();
    m_editBlobModified = false;
    setState(dsBrowse);
    if (notifying())
        emit recordChanged(m_cur);
    fire(AfterPost);
}

void TDataSet::Cancel()
{
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    fire(BeforeCancel);
    const int row = m_cur;
    // True just for a new record never posted. Cancelling an edit of an existing record drops the
    // buffer and leaves the list alone.
    const bool removeNew = m_insertPending;
    if (removeNew && notifying())
        emit recordAboutToBeRemoved(row);
    // The dataset is consistent (browse state) before anyone hears of the change.
    if (removeNew) {
        m_records.erase(m_records.begin() + row);
        m_insertPending = false;
        // The record that followed moves into the freed row, or the last one is chosen: cancelling
        // an append at row 5 leaves five records and m_cur 4.
        m_cur = m_records.empty() ? -1 : qMin(row, int(m_records.size()) - 1);
        m_bof = m_cur <= 0;
        m_eof = m_records.empty();
    }
    m_editValues.clear();
    m_editFieldModified.clear();
    m_editModified = false;
    m_editBlobModified = false;
    m_state = dsBrowse;
    if (notifying()) {
        if (removeNew)
            emit recordRemoved(row);
        emit stateChanged();
        if (removeNew)
            emit currentChanged(m_cur);
        else if (m_cur >= 0)
            emit recordChanged(m_cur);
    } else {
        m_pendingNotify = true;
    }
    fire(AfterCancel);
}

void TDataSet::Delete()
{
    checkActive();
    // An unposted record is simply cancelled: there is nothing to delete on the server and the
    // delete events do not fire.
    if (m_state == dsInsert && m_insertPending) {
        Cancel();
        return;
    }
    if (m_records.empty())
        throw EDatabaseError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(Name()));
    if (m_readOnly)
        throw EDatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
    fire(BeforeDelete);
    fire(BeforeScroll);
    const int row = m_cur;
    // Shares ownership, so the record outlives its removal from m_records and can be kept in
    // m_deleted.
    RecordPtr rec = m_records[size_t(row)];
    // The server goes first: if the statement fails, the exception leaves the record in the list.
    if (!m_cachedUpdates && m_updateObject)
        writeRecord(ukDelete, recordValues(*rec), recordOriginals(*rec));
    // A record inserted under cached updates and not yet committed is dropped without a trace.
    // Others are kept with their row so that CancelUpdates can put them back.
    if (m_cachedUpdates && rec->status != usInserted) {
        rec->status = usDeleted;
        rec->deletedAt = row;
        m_deleted.push_back(rec);
    }
    if (notifying())
        emit recordAboutToBeRemoved(row);
    m_records.erase(m_records.begin() + row);
    m_editValues.clear();
    m_editFieldModified.clear();
    m_editModified = false;
    m_editBlobModified = false;
    m_state = dsBrowse;
    m_cur = m_records.empty() ? -1 : qMin(row, int(m_records.size()) - 1);
    m_bof = m_records.empty();
    m_eof = m_records.empty();
    if (notifying()) {
        emit recordRemoved(row);
        emit stateChanged();
        emit currentChanged(m_cur);
    } else {
        m_pendingNotify = true;
    }
    fire(AfterDelete);
    fire(AfterScroll);
}

// ---- cached updates --------------------------------------------------------------------

void TDataSet::SetCachedUpdates(bool value)
{
    if (value == m_cachedUpdates)
        return;
    // Turning the mode off discards changes not yet settled, instead of leaving records marked as
    // changed with no way to apply them.
    if (!value && UpdatesPending())
        CancelUpdates();
    m_cachedUpdates = value;
}

void TDataSet::SetUpdateObject(TUpdateSQL *updateObject)
{
    // The link runs both ways, so the former update object is released before the new one is
    // attached.
    if (m_updateObject && m_updateObject->DataSet() == this)
        m_updateObject->SetDataSet(nullptr);
    m_updateObject = updateObject;
    if (updateObject)
        updateObject->SetDataSet(this);
}

bool TDataSet::UpdatesPending() const
{
    if (!m_cachedUpdates)
        return false;
    if (!m_deleted.empty())
        return true;
    for (const auto &r : m_records)
        if (r->status != usUnmodified && !(m_insertPending && r.get() == m_records[size_t(m_cur)].get()))
            return true;
    return false;
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    if (m_cur < 0 || m_cur >= RowCount())
        return usUnmodified;
    if (m_insertPending)
        return usInserted;
    return m_records[size_t(m_cur)]->status;
}

void TDataSet::ApplyUpdates()
{
    checkActive();
    if (!m_cachedUpdates)
        throw EDatabaseError(
            QStringLiteral("%1: Cannot perform this operation when cached updates are not enabled").arg(Name()));
    CheckBrowseMode();
    if (!UpdatesPending())
        return;
    // Nothing reaches the server when there is no statement for the changes.
    bool work = false;
    // Looks for a change that has a matching statement before a connection is opened or a
    // transaction started.
    if (m_updateObject) {
        if (!m_deleted.empty() && !m_updateObject->DeleteSQL.IsEmpty())
            work = true;
        for (const auto &r : m_records) {
            if ((r->status == usModified && !m_updateObject->ModifySQL.IsEmpty())
                || (r->status == usInserted && !m_updateObject->InsertSQL.IsEmpty()))
                work = true;
        }
    }
    if (!work)
        return;
    TDatabase *db = requireDatabase();
    // Inside a transaction of the caller, commit and rollback are left to the caller; otherwise
    // all the changes succeed or fail together.
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    try {
        // Deletes go first, so a new or changed record can take over a key that a deleted one
        // held.
        for (const auto &r : m_deleted)
            writeRecord(ukDelete, recordValues(*r), recordOriginals(*r));
        for (const auto &r : m_records) {
            // Statuses are not reset after writing. That is the task of CommitUpdates, so after a
            // failure the changes are still marked and can be applied again.
            if (r->status == usModified)
                writeRecord(ukModify, recordValues(*r), recordOriginals(*r));
            else if (r->status == usInserted)
                writeRecord(ukInsert, recordValues(*r), QVector<QVariant>(FieldCount()));
        }
        if (own)
            db->Commit();
    } catch (...) {
        // An error from Rollback is swallowed so that the caller receives the one that caused it.
        if (own && db->InTransaction()) {
            try {
                db->Rollback();
            } catch (...) { }
        }
        throw;
    }
}

// Sends nothing. Call it after ApplyUpdates has succeeded: it turns the present values into
// originals and forgets the deleted records, so CancelUpdates can no longer undo them.
void TDataSet::CommitUpdates()
{
    if (!Active())
        return;
    for (auto &r : m_records)
        commitRecord(*r);
    m_deleted.clear();
}

void TDataSet::CancelUpdates()
{
    if (!Active())
        return;
    // Ends an open edit first, which also removes an unposted record, so the loops below meet
    // posted changes only.
    Cancel();
    // Inserted records go, changed records take their original values back, deleted
    // records return to where they were.
    for (size_t i = m_records.size(); i-- > 0;) {
        // Walking backwards keeps the indexes still to be visited valid after an erase.
        if (m_records[i]->status == usInserted)
            m_records.erase(m_records.begin() + qsizetype(i));
    }
    for (auto &r : m_records) {
        if (r->status == usModified) {
            r->values = r->original; // empty: the server row again
            r->status = usUnmodified;
            r->modified.clear();
            r->blobModified = false;
        }
    }
    // Undone in reverse, because each deletedAt was taken after the deletions before it. From A,
    // B, C, deleting A and then B stores 0 twice; putting B back and then A restores the order,
    // while going forwards would give B, A, C.
    for (auto it = m_deleted.rbegin(); it != m_deleted.rend(); ++it) {
        RecordPtr r = *it;
        r->values = r->original;
        r->status = usUnmodified;
        r->modified.clear();
        r->blobModified = false;
        // Removing inserted records may have made the list shorter than the stored row, so the
        // position is limited to the present size.
        const int at = qBound(0, r->deletedAt, int(m_records.size()));
        m_records.insert(m_records.begin() + at, r);
    }
    m_deleted.clear();
    m_cur = m_records.empty() ? -1 : qBound(0, m_cur, int(m_records.size()) - 1);
    m_bof = m_cur <= 0;
    m_eof = m_records.empty();
    notifyReset();
}

void TDataSet::RevertRecord()
{
    checkActive();
    Cancel();
    if (m_cur < 0)
        return;
    Record &r = *m_records[size_t(m_cur)];
    // A posted insert has no earlier values to return to, so reverting means taking it out. It is
    // not added to m_deleted, as it needs no delete statement.
    if (r.status == usInserted) {
        const int row = m_cur;
        if (notifying())
            emit recordAboutToBeRemoved(row);
        m_records.erase(m_records.begin() + row);
        m_cur = m_records.empty() ? -1 : qMin(row, int(m_records.size()) - 1);
        if (notifying()) {
            emit recordRemoved(row);
            emit currentChanged(m_cur);
        }
        return;
    }
    if (r.status == usModified) {
        // Returns to the last committed values; an empty original makes the record read the server
        // row again.
        r.values = r.original;
        r.status = usUnmodified;
        r.modified.clear();
        r.blobModified = false;
        if (notifying())
            emit recordChanged(m_cur);
    }
}

// ---- bookmarks, searching --------------------------------------------------------------

TBookmark TDataSet::GetBookmark() const
{
    if (m_cur < 0 || m_cur >= RowCount())
        return {};
    // The id finds the record while these rows are held. The key values, stored only if KeyFields
    // is set, allow finding it after the statement has run again.
    TBookmark b {m_records[size_t(m_cur)]->id, this, {}, {}};
    if (!KeyFields.trimmed().isEmpty()) {
        b.keyFields = KeyFields;
        for (const QString &name : KeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            b.keyValues << FieldByName(name.trimmed())->Value();
    }
    return b;
}

int TDataSet::bookmarkRow(const TBookmark &bookmark) const
{
    if (bookmark.isNull() || !Active())
        return -1;
    // Ids are compared for this dataset's own bookmarks only, since each dataset counts its own
    // and the numbers can coincide.
    if (bookmark.owner == this)
        for (int i = 0; i < int(m_records.size()); ++i)
            if (m_records[size_t(i)]->id == bookmark.id)
                return i;
    // The record is no longer held (the statement was run again): find it by its keys.
    if (bookmark.owner != this || bookmark.keyFields.isEmpty())
        return -1;
    const QStringList names = bookmark.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != bookmark.keyValues.size())
        return -1;
    QList<int> fields;
    for (const QString &name : names) {
        const TField *f = FindField(name.trimmed());
        if (!f)
            return -1;
        fields << f->Index();
    }
    for (int row = 0; row < int(m_records.size()); ++row) {
        // The values of an unposted record are still in the edit buffer, so its stored ones are
        // all null and could wrongly match null keys.
        if (m_insertPending && row == m_cur)
            continue;
        bool same = true;
        for (int k = 0; k < fields.size() && same; ++k) {
            const QVariant v = recordValue(*m_records[size_t(row)], fields[k]);
            const QVariant &key = bookmark.keyValues[k];
            // Two nulls match, a null and a value do not. The text comparison covers a key that
            // comes back as another type, such as 5 as a 32-bit and later as a 64-bit integer.
            if (v.isNull() || key.isNull())
                same = v.isNull() && key.isNull();
            else
                same = v == key || v.toString() == key.toString();
        }
        if (same)
            return row;
    }
    return -1;
}

bool TDataSet::BookmarkValid(const TBookmark &bookmark) const
{
    return bookmarkRow(bookmark) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark &bookmark)
{
    checkActive();
    CheckBrowseMode();
    // Looked up after CheckBrowseMode, because posting or cancelling may change the row numbers.
    const int row = bookmarkRow(bookmark);
    if (row < 0)
        throw EDatabaseError(QStringLiteral("%1: Record not found").arg(Name()));
    moveTo(row, false, false);
}

// Searches from the first row whatever the cursor position and returns the first match or -1. It
// neither moves the cursor nor ends an edit, which leaves both to Locate.
int TDataSet::findRow(const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    checkActive();
    QList<TField *> fields;
    for (const QString &name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields << FieldByName(name.trimmed());
    if (fields.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: no key fields given").arg(Name()));
    QVariantList keys;
    // A single key field accepts a bare value as well as a list of one; several fields need a list
    // of the same length.
    if (fields.size() == 1 && keyValues.metaType().id() != QMetaType::QVariantList)
        keys << keyValues;
    else
        keys = keyValues.toList();
    if (keys.size() != fields.size())
        throw EDatabaseError(
            QStringLiteral("%1: %2 key fields and %3 key values").arg(Name()).arg(fields.size()).arg(keys.size()));
    const Qt::CaseSensitivity cs = options.testFlag(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int row = 0; row < int(m_records.size()); ++row) {
        bool all = true;
        for (int k = 0; k < fields.size() && all; ++k) {
            const TField *f = fields.at(k);
            // RowValue is used so that the row being edited is compared by its buffer.
            const QVariant v = RowValue(row, f->m_index);
            const QVariant &key = keys.at(k);
            const bool keyNull = !key.isValid() || key.isNull();
            // A null key matches a null field only, whatever the options say.
            if (keyNull || v.isNull()) {
                all = keyNull && v.isNull();
                continue;
            }
            if (isNumberType(f->m_type)) {
                // Compared as numbers, so 5 finds 5.0. A text key is converted first, and one that
                // is not a number matches no row.
                double kd = 0;
                bool ok = false;
                if (key.metaType().id() == QMetaType::QString)
                    ok = TryStrToFloat(key.toString(), kd);
                else
                    kd = key.toDouble(&ok);
                all = ok && v.toDouble() == kd;
            } else if (f->m_type == ftDate || f->m_type == ftDateTime) {
                // A double key is taken as a Delphi date-time number. Date fields hold midnight,
                // so their key must have no time part to match.
                QDateTime kd;
                if (key.metaType().id() == QMetaType::Double)
                    kd = FromDelphiDateTime(key.toDouble());
                else if (key.metaType().id() == QMetaType::QString)
                    TryStrToDateTime(key.toString(), kd);
                else
                    kd = key.toDateTime();
                all = v.toDateTime() == kd;
            } else if (f->m_type == ftString || f->m_type == ftMemo) {
                const QString s = v.toString();
                const QString ks = key.toString();
                // With loPartialKey "Sil" finds "Silva". That option and the letter case one
                // affect text fields alone.
                all = options.testFlag(loPartialKey) ? s.startsWith(ks, cs) : s.compare(ks, cs) == 0;
            } else {
                all = v == key || numericEqual(v, key);
            }
        }
        if (all)
            return row;
    }
    return -1;
}

bool TDataSet::Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options)
{
    checkActive();
    CheckBrowseMode();
    // If nothing matches, the cursor stays where it was, but an edit in progress has already been
    // posted or cancelled.
    const int row = findRow(keyFields, keyValues, options);
    if (row < 0)
        return false;
    moveTo(row, false, false);
    return true;
}

// Reads another row without moving the cursor or firing scroll events. One result field gives its
// bare value, several give a list in the order asked. No match gives a null variant, which looks
// the same as a single field that is null.
QVariant TDataSet::Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields)
{
    checkActive();
    const int row = findRow(keyFields, keyValues, {});
    if (row < 0)
        return QVariant();
    const QStringList names = resultFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() == 1)
        return RowValue(row, FieldByName(names.first())->m_index);
    QVariantList out;
    for (const QString &n : names)
        out << RowValue(row, FieldByName(n)->m_index);
    return out;
}

// ---- controls --------------------------------------------------------------------------

void TDataSet::DisableControls()
{
    // Calls nest: notifications return when each call has been matched by an EnableControls.
    ++m_disableCount;
}

void TDataSet::EnableControls()
{
    if (m_disableCount == 0)
        return;
    // What changed in the meantime was not recorded in detail, so listeners are told to reread
    // everything. The flag is cleared first, so changes made by a listener can set it again.
    if (--m_disableCount == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        emit fieldsChanged();
        emit stateChanged();
        emit recordsReset();
        emit currentChanged(m_cur);
    }
}

// ---- TQuery ----------------------------------------------------------------------------

TQuery::TQuery(QObject *parent) : TDataSet(parent)
{
    // Any change of the SQL text reparses it and rebuilds the parameter list, so both always
    // belong together.
    SQL.OnChange = [this] {
        sqlChanged();
    };
}

TQuery::~TQuery()
{
    // Frees a result that was fetched ahead but never used by opening.
    dropPrefetched();
}

void TQuery::dropPrefetched()
{
    if (m_prefetched)
        PQclear(m_prefetched);
    m_prefetched = nullptr;
    m_prefetchedOn = nullptr;
    m_prefetchedText.clear();
    m_prefetchedValues.clear();
}

namespace {
// Equal means the same type, null flag, format and bytes at each position, so a prefetched result
// is used only for exactly the values it was fetched with.
bool sameValues(const std::vector<TBoundValue> &a, const std::vector<TBoundValue> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].oid != b[i].oid || a[i].isNull != b[i].isNull || a[i].binary != b[i].binary || a[i].data != b[i].data)
            return false;
    return true;
}
} // namespace

void TQuery::Prefetch(const QList<TQuery *> &queries)
{
    // one request per database, in the order given
    QList<TDatabase *> databases;
    QHash<TDatabase *, QList<TQuery *>> byDatabase;
    for (TQuery *q : queries) {
        // Open queries are skipped, as they already have their rows.
        if (!q || q->Active())
            continue;
        q->dropPrefetched();
        // Connects the database if needed and throws when none is found, before a statement has
        // been sent.
        TDatabase *db = q->requireDatabase();
        if (!byDatabase.contains(db))
            databases << db;
        byDatabase[db] << q;
    }
    for (TDatabase *db : databases) {
        const QList<TQuery *> &list = byDatabase[db];
        std::vector<TDatabase::TStatement> statements;
        statements.reserve(size_t(list.size()));
        // Statements follow the order of the list, because the results are matched to the queries
        // by position below.
        for (TQuery *q : list)
            statements.push_back({q->m_parsed.text, BindParams(q->m_parsed.names, q->Params)});
        std::vector<PGresult *> results = db->ExecPipelined(statements);
        for (int i = 0; i < list.size(); ++i) {
            TQuery *q = list[i];
            // The query now owns the result. It is not checked here; OpenCursor does that, so an
            // error in one statement shows up when that query is opened.
            q->m_prefetched = results[size_t(i)];
            q->m_prefetchedOn = db;
            // Text and values are kept beside the result so that OpenCursor can tell whether it
            // still fits.
            q->m_prefetchedText = statements[size_t(i)].sql;
            q->m_prefetchedValues = std::move(statements[size_t(i)].values);
        }
    }
}

void TQuery::sqlChanged()
{
    // The rows shown belong to the old statement, so they go before the text is parsed again.
    Close();
    const ParsedSql parsed = ParseSqlParams(SQL.Text());
    m_parsed.text = parsed.text;
    m_parsed.names = parsed.names;
    struct Kept
    {
        QString name;
        TFieldType type;
        QVariant value;
    };
    // Types and values are carried over by name: changing "id = :id" to "id = :id and n = :n"
    // keeps what was set for id and leaves n new. A name missing from the new text loses its
    // value.
    std::vector<Kept> kept;
    for (int i = 0; i < Params.Count(); ++i)
        kept.push_back({Params[i]->Name(), Params[i]->DataType(), Params[i]->Value()});
    Params.Clear();
    for (const QString &name : parsed.names) {
        TParam *p = Params.CreateParam(name);
        for (const Kept &k : kept) {
            if (k.name.compare(name, Qt::CaseInsensitive) == 0) {
                p->SetDataType(k.type);
                p->SetValue(k.value);
                break;
            }
        }
    }
}

void TQuery::Prepare()
{
    // Parameters are read whenever the statement changes; nothing goes to the server.
}

void TQuery::prepareOpen()
{
    // Bound here, before a database is chosen, and used up by the OpenCursor call that follows.
    m_bound = BindParams(m_parsed.names, Params);
}

PGresult *TQuery::OpenCursor(TDatabase *db)
{
    std::vector<TBoundValue> values;
    // Swapping empties m_bound, so values of one opening cannot leak into the next.
    values.swap(m_bound);
    if (m_prefetched) {
        PGresult *res = m_prefetched;
        // A change of database, text or parameter values since Prefetch makes the stored result
        // stale.
        const bool same =
            m_prefetchedOn == db && m_prefetchedText == m_parsed.text && sameValues(m_prefetchedValues, values);
        // Detached first, or dropPrefetched would free the result still held in res. It serves one
        // opening; a later Refresh runs the statement again.
        m_prefetched = nullptr;
        dropPrefetched();
        if (same)
            return db->CheckResult(res);
        // The stale result is thrown away and the statement runs as if nothing had been fetched
        // ahead.
        PQclear(res);
    }
    return db->ExecPositional(m_parsed.text, values);
}

void TQuery::ExecSQL()
{
    const std::vector<TBoundValue> values = BindParams(m_parsed.names, Params);
    TDatabase *db = requireDatabase();
    PGresult *res = db->ExecPositional(m_parsed.text, values);
    // PQcmdTuples gives text, empty for statements without a row count, which toInt() turns into
    // 0. It must be read before PQclear frees the result.
    m_rowsAffected = QByteArray(PQcmdTuples(res)).toInt();
    PQclear(res);
}

} // namespace korva
