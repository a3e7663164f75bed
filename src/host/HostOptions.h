#pragma once
// Command line of korva-host.

#include <QString>
#include <QStringList>

namespace korva {

enum class HostWindow { Purchasing, Requests };

struct HostOptions
{
    QString database;   // libpq connection string of an existing server; empty: embedded cluster
    QString dataDir;    // folder of the embedded cluster; empty: the default folder
    QString user;       // database user; empty: the connection string's or the embedded default
    int language = 1;   // 1 Portuguese, 2 Spanish, 3 English
    int company = 1;    // the session's default company
    bool modal = true;  // false with --non-modal
    bool mailer = true; // false with --no-mailer: no mail sender beside the embedded database
    bool portal = true; // false with --no-portal: no supplier web page beside the embedded database
    // The window the module opens: the purchase process list or the purchase request list
    // (--open purchasing|requests).
    HostWindow window = HostWindow::Purchasing;
};

enum class ParseOutcome { Run, Help, Version, Error };

// Parses the arguments (the program name first). On Error, *error says what is wrong.
ParseOutcome parseHostOptions(const QStringList &arguments, HostOptions *options, QString *error);

QString hostUsage();
// "korva-host" and the program's version, one line.
QString hostVersion();

} // namespace korva
