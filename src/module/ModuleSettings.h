#pragma once
// Deployment settings of the module's stand-alone connection (used only when the module
// runs without DBSync). They come from the settings file ~/.config/korva/compras.conf
// (group [database]) or from the environment, which wins:
//
//   setting          environment           connection parameter
//   conninfo         KORVA_DB_CONNINFO     CONNINFO (a libpq connection string)
//   host             KORVA_DB_HOST         SERVER NAME
//   port             KORVA_DB_PORT         PORT
//   dbname           KORVA_DB_NAME         DATABASE NAME
//   user             KORVA_DB_USER         USER NAME
//   password         KORVA_DB_PASSWORD     PASSWORD
//   default_company  KORVA_DEFAULT_COMPANY DEFAULT COMPANY (1 when not set)
//
// libpq's own variables (PGHOST, PGPASSWORD, ~/.pgpass ...) apply as well. None of these
// values is written into the program, and none is ever logged.

#include <QStringList>

namespace korva {

// The deployment lines ("NAME=value") of the stand-alone parameter list.
QStringList ReadDeploymentParams();

// Path of the settings file (for messages and documentation).
QString ModuleSettingsFile();

} // namespace korva
