#pragma once
// Basic types of the data-access layer: field types, dataset states, locate options,
// bookmarks, update kinds, and the day-based date-time conversion.

#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace korva {

enum TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftDate, ftTime, ftDateTime, ftBoolean, ftBlob, ftMemo };

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// State of a record in the cache of updates.
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateKind { ukModify, ukInsert, ukDelete };

// A position in a dataset that survives scrolling, inserts and deletes of other rows.
// When the dataset names its key fields (TDataSet::KeyFields), the bookmark also keeps
// the record's key values and still finds the record after the statement was closed and
// opened again. A default-constructed bookmark is invalid.
struct TBookmark
{
    quint64 id = 0;
    const void *owner = nullptr;
    QString keyFields;         // ';'-separated, empty when the dataset names none
    QList<QVariant> keyValues; // one per key field
    bool isNull() const { return id == 0; }
    bool operator==(const TBookmark &) const = default;
};

// Day-based date-times: whole days since 30 December 1899, the time of day as the fraction.
double ToDelphiDateTime(const QDateTime &dt);
QDateTime FromDelphiDateTime(double value);

// Human name of a field type ("Float", "String", ...), for messages.
QString FieldTypeName(TFieldType type);

} // namespace korva
