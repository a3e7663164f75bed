#pragma once
// Datasets: the rows of a statement with a cursor, fields, states, events and a cache
// of updates.
//
// Opening runs the statement in one request; rows stay as the server sent them and are
// converted per field access. The cursor (current record) is shared by every data
// source, grid and control bound to the dataset.
//
// Writing records:
// - With CachedUpdates, Post/Delete change the local cache only; ApplyUpdates writes the
//   cached changes through the UpdateObject, CommitUpdates marks them written,
//   CancelUpdates drops them (original rows come back).
// - Without CachedUpdates and with an UpdateObject, Post/Delete run its statement at
//   once (then the change counts as written).
// - Without both, Post/Delete change the rows held in memory only (local edits: marks,
//   computed columns); nothing reaches the server.
// An UpdateObject statement that is empty writes nothing for that kind of change.
//
// ApplyUpdates runs inside the caller's transaction when one is open (a failure leaves
// the transaction to the caller: roll it back); otherwise it opens its own, commits it
// on success and rolls it back on failure. Either way, on failure the cache stays intact
// and the error goes on, so the same changes can be applied again.
//
// Events (std::function members, Delphi order):
//   Open:   BeforeOpen, AfterOpen, AfterScroll        Close:  BeforeClose, AfterClose
//   Edit:   BeforeEdit, AfterEdit                      Post:   BeforePost, AfterPost
//   Insert/Append: BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll
//   Cancel: BeforeCancel, AfterCancel                  Delete: BeforeDelete, BeforeScroll,
//   Scroll: BeforeScroll, AfterScroll                          AfterDelete, AfterScroll
//   Refresh: BeforeRefresh, AfterRefresh, AfterScroll
// An exception thrown by a Before... handler (Abort() included) cancels the operation.
// Moving the cursor, refreshing or applying while a record is being edited posts it
// first when it was modified and cancels it otherwise.
//
// DisableControls/EnableControls (nested) silence the notifications to data sources,
// grids and controls; the events above still run. EnableControls at the outermost
// level sends one full refresh.

#include "data/DbTypes.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "data/TParams.h"
#include "data/TSQLStrings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

typedef struct pg_result PGresult;

namespace korva {

class TDatabase;
class TField;
class TUpdateSQL;

class TDataSet : public QObject
{
    Q_OBJECT
public:
    using TDataSetNotifyEvent = std::function<void(TDataSet *)>;

    explicit TDataSet(QObject *parent = nullptr);
    ~TDataSet() override;

    QString Name() const { return objectName(); }
    void SetName(const QString &name) { setObjectName(name); }
    int Tag = 0;

    // Logical database; resolved with TDatabase::FindDatabase when the dataset opens.
    QString DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const QString &name);
    // Binds a database object directly (takes precedence over the name).
    void SetDatabase(TDatabase *db);
    // The database in use (the bound one, else the one found by name; may be null).
    TDatabase *Database() const;

    void Open();
    void Close();
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool value) { value ? Open() : Close(); }
    // Re-runs the statement and keeps the cursor on the same record number (clamped).
    void Refresh();

    // Navigation.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance); // returns the distance actually moved
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    // 1-based; 0 when there is no current record.
    int RecNo() const;
    void SetRecNo(int recNo);
    // Records held (deleted ones excluded, a record being inserted excluded).
    int RecordCount() const;
    bool IsEmpty() const;

    // Fields.
    int FieldCount() const { return int(m_fields.size()); }
    TField *Fields(int index) const;                // EDatabaseError when out of range
    TField *FieldByName(const QString &name) const; // EDatabaseError "Field '<n>' not found"
    TField *FindField(const QString &name) const;
    QList<TField *> FieldList() const;
    QStringList FieldNames() const;
    QVariant FieldValues(const QString &name) const;
    void SetFieldValues(const QString &name, const QVariant &value);

    // States and editing.
    TDataSetState State() const { return m_state; }
    // True when a field was set since Edit/Insert.
    bool Modified() const { return m_editModified; }
    bool CanModify() const { return !m_readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts a modified record being edited, cancels an unmodified one.
    void CheckBrowseMode();
    // Asks the bound controls to write pending input into the fields.
    void UpdateRecord();

    // Cached updates.
    bool CachedUpdates() const { return m_cachedUpdates; }
    void SetCachedUpdates(bool value);
    TUpdateSQL *UpdateObject() const { return m_updateObject; }
    void SetUpdateObject(TUpdateSQL *updateObject);
    void ApplyUpdates();
    void CommitUpdates();
    void CancelUpdates();
    bool UpdatesPending() const;
    // Status of the current record in the cache.
    TUpdateStatus UpdateStatus() const;
    // Undoes the cached change of the current record.
    void RevertRecord();

    // Bookmarks and searching.
    // Fields (';'-separated) that identify a record; a bookmark keeps their values and is
    // resolved by them when its record is no longer held (the query was reopened).
    QString KeyFields;
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark &bookmark); // EDatabaseError when it is not valid
    bool BookmarkValid(const TBookmark &bookmark) const;
    void FreeBookmark(TBookmark &bookmark) { bookmark = TBookmark(); }
    // keyFields separated by ';'; keyValues one value or a QVariantList (one per field).
    // Moves to the first matching record (true) or leaves the cursor alone (false).
    bool Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options = {});
    // Value(s) of resultFields (';'-separated: a QVariantList) of the first record
    // matching, without moving the cursor; a null QVariant when none matches.
    QVariant Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh, OnNewRecord;

    // ---- Access by row for grids and models (row = RecNo - 1; the record being
    // inserted counts). These never move the cursor.
    int RowCount() const { return int(m_records.size()); }
    int CurrentRow() const { return m_cur; }
    QVariant RowValue(int row, int fieldIndex) const;
    // Throws like Locate; used by views to move the cursor.
    void GotoRow(int row);

    // ---- For fields and update objects.
    QVariant CurrentValue(int fieldIndex) const;
    bool CurrentIsNull(int fieldIndex) const; // without converting the value
    QVariant CurrentOldValue(int fieldIndex) const;
    bool CurrentFieldModified(int fieldIndex) const;
    bool CurrentBlobModified() const;
    void SetCurrentValue(TField *field, const QVariant &value);
    // Values of the record as it would be written (new) and as read (old).
    QVector<QVariant> CurrentValues() const;
    QVector<QVariant> CurrentOldValues() const;

signals:
    // Notifications for data sources, models and controls (silent while disabled).
    void recordsReset();
    void recordAboutToBeInserted(int row);
    void recordInserted(int row);
    void recordAboutToBeRemoved(int row);
    void recordRemoved(int row);
    void recordChanged(int row);
    void currentChanged(int row);
    void stateChanged();
    void fieldChanged(TField *field);
    // Emitted before a record is posted: controls write their pending input.
    void updateRecordRequested();
    // A field's label, format or visibility changed.
    void fieldsChanged();

protected:
    // Runs the dataset's statement; returns the result (owned by the dataset afterwards).
    virtual PGresult *OpenCursor(TDatabase *db) = 0;
    // Checks and converts what the statement needs before anything reaches the server.
    virtual void prepareOpen() { }
    TDatabase *requireDatabase();

private:
    struct Record
    {
        quint64 id = 0;
        int resultRow = -1; // row of the server result, -1 for none
        TUpdateStatus status = usUnmodified;
        QVector<QVariant> values;   // empty: the server row
        QVector<QVariant> original; // empty: the server row (null when none)
        QVector<bool> modified;     // per field, since read or committed
        bool blobModified = false;
        int deletedAt = -1; // position a deleted record had
    };
    using RecordPtr = std::shared_ptr<Record>;

    QVariant resultValue(int resultRow, int fieldIndex) const;
    QVariant recordValue(const Record &r, int fieldIndex) const;
    QVariant recordOriginal(const Record &r, int fieldIndex) const;
    QVector<QVariant> recordValues(const Record &r) const;
    QVector<QVariant> recordOriginals(const Record &r) const;
    void buildFields();
    void clearRows();
    void checkActive() const;
    void checkBrowse();
    void moveTo(int row, bool bof, bool eof);
    void startInsert(bool append);
    void writeRecord(TUpdateKind kind, const QVector<QVariant> &newValues, const QVector<QVariant> &oldValues);
    void commitRecord(Record &r);
    int bookmarkRow(const TBookmark &bookmark) const;
    int findRow(const QString &keyFields, const QVariant &keyValues, TLocateOptions options);
    void fire(const TDataSetNotifyEvent &ev)
    {
        if (ev)
            ev(this);
    }
    void setState(TDataSetState state);
    bool notifying() const { return m_disableCount == 0; }
    void notifyReset();
    void fieldLayoutChanged();

    QString m_databaseName;
    QPointer<TDatabase> m_database;  // bound explicitly
    TDatabase *m_openedOn = nullptr; // database the dataset is open on
    std::shared_ptr<PGresult> m_result;
    std::vector<std::unique_ptr<TField>> m_fields;
    std::vector<std::unique_ptr<TField>> m_retired; // fields of earlier opens
    std::vector<RecordPtr> m_records;
    std::vector<RecordPtr> m_deleted; // cached deletions, in order
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    TDataSetState m_state = dsInactive;
    QVector<QVariant> m_editValues;
    QVector<bool> m_editFieldModified;
    bool m_editModified = false;
    bool m_editBlobModified = false;
    bool m_insertPending = false; // the current record is an unposted insert
    bool m_cachedUpdates = false;
    bool m_readOnly = false;
    TUpdateSQL *m_updateObject = nullptr;
    int m_disableCount = 0;
    bool m_pendingNotify = false;
    quint64 m_nextId = 1;

    friend class TField;
    friend class TDataSetTestAccess;
};

// A dataset over one statement with ":name" parameters.
class TQuery : public TDataSet
{
    Q_OBJECT
public:
    explicit TQuery(QObject *parent = nullptr);
    ~TQuery() override;

    // The statement; any change closes the query and re-reads the parameters (values and
    // types of parameters that keep their name are kept).
    TSQLStrings SQL;
    TParams Params;
    TParam *ParamByName(const QString &name) const { return Params.ParamByName(name); }
    int ParamCount() const { return Params.Count(); }

    // Runs a statement that returns no rows (one request); sets RowsAffected.
    void ExecSQL();
    int RowsAffected() const { return m_rowsAffected; }

    // Runs the statements of the given closed queries, with their current parameters, in
    // one request; each query's next Open uses its result instead of asking the server,
    // provided its statement and parameters are still the same then (otherwise it asks as
    // usual). A result not used by the next Open is dropped.
    static void Prefetch(const QList<TQuery *> &queries);

    // Parses the statement (no request to the server).
    void Prepare();
    void UnPrepare() { }
    bool Prepared() const { return true; }

    // The statement as sent to the server ($n markers) and the parameter names in order.
    QString ServerText() const { return m_parsed.text; }
    QStringList ServerParamNames() const { return m_parsed.names; }

protected:
    PGresult *OpenCursor(TDatabase *db) override;
    void prepareOpen() override;

private:
    void sqlChanged();
    void dropPrefetched();
    std::vector<TBoundValue> m_bound;
    // A result fetched ahead (Prefetch) with the statement and values it answers.
    PGresult *m_prefetched = nullptr;
    TDatabase *m_prefetchedOn = nullptr;
    QString m_prefetchedText;
    std::vector<TBoundValue> m_prefetchedValues;
    struct Parsed
    {
        QString text;
        QStringList names;
    } m_parsed;
    int m_rowsAffected = 0;
};

} // namespace korva
