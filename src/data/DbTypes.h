#pragma once
// Basic types of the data-access layer: field types, dataset states, locate options,
// bookmarks, update kinds, and the day-based date-time conversion.

#include <QDateTime>
#include <QFlags>
#include <QString>
#include <QtGlobal>

enum TFieldType {
    ftUnknown,
    ftString,
    ftInteger,
    ftFloat,
    ftDate,
    ftTime,
    ftDateTime,
    ftBoolean,
    ftBlob,
    ftMemo
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// State of a record in the cache of updates.
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateKind { ukModify, ukInsert, ukDelete };

// A position in a dataset that survives scrolling, inserts and deletes of other rows.
// A default-constructed bookmark is invalid.
struct TBookmark
{
    quint64 id = 0;
    const void *owner = nullptr;
    bool isNull() const { return id == 0; }
    bool operator==(const TBookmark &) const = default;
};

// Day-based date-times: whole days since 30 December 1899, the time of day as the fraction.
double ToDelphiDateTime(const QDateTime &dt);
QDateTime FromDelphiDateTime(double value);

// Human name of a field type ("Float", "String", ...), for messages.
QString FieldTypeName(TFieldType type);
