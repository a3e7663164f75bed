#pragma once
// Finding the ":name" parameters of a statement and rewriting them to the server's
// positional "$n" markers.
//
// A parameter is a colon followed by a name made of letters, digits and '_' (":codigo",
// ":1"). Colons inside string literals ('...', E'...', $tag$...$tag$), quoted identifiers
// ("..."), line comments (-- ...) and block comments (/* ... */, nested) are text, never
// parameters. "::" (a type cast, or the doubled colon of a removed optional section) is
// never a parameter, nor is ":=". Names are matched without regard to case; every
// distinct name becomes one "$n" in order of first appearance, so a name used twice binds
// one value.

#include <QString>
#include <QStringList>

namespace korva {

struct ParsedSql
{
    QString text;      // the statement with $1, $2, ... in place of the names
    QStringList names; // distinct names in order of first appearance ($1 is names[0])
};

ParsedSql ParseSqlParams(const QString &sql);

} // namespace korva
