#pragma once
// Small database services shared by every window of the module: server date and
// time, current user and company, one-value lookups, global parameters, sequence
// numbers, the server-side IN-list, the audit log, the company logo, the test for
// unsaved changes, optional statement sections and the locking of input controls.
//
// Every routine that talks to the server creates its own query on the logical
// database "Data_Base" (the connection of DataModule_Library->Database1), runs one
// statement and frees the query, also on failure. Failures reach the caller as the
// data layer's exceptions, except where a routine says otherwise.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace korva {

class TDataSet;
class TQuery;

// Server clock (korva.sysdate(), whole seconds).
QDateTime DataHoraServidor();
// Connected user name, upper case.
QString UsuarioAtual();
// The session's current company (korva_pkg_korva.get_empresa()); an integer variant.
QVariant EmpresaAtual();
// Company name, upper-cased; "<Todas>" for a code <= 0 (no query); empty when unknown.
QString NomeEmpresa(qint64 empresa);
// The current company's logo; a null image when there is none or anything fails.
QImage LogotipoEmpresa();

// SELECT column FROM table WHERE keyColumn = :1 [AND (condition)]; first column of the
// first row, or a null variant for no row. table, column and keyColumn must be plain
// (optionally schema-qualified) identifiers: anything else raises std::invalid_argument
// before reaching the server. The key travels as a parameter typed after its own kind
// (number, text, date). The condition is
// program text (never user input) and is spliced as it stands.
QVariant BuscaCampo(const QString &table, const QString &column, const QString &keyColumn, const QVariant &key,
    const QString &condition = {});
// Column of korva.config_korva (first row); null variant when the table is empty.
// The name must be an identifier (std::invalid_argument otherwise).
QVariant LeParametro(const QString &column);
// Next value of a sequence (name trimmed, optionally schema-qualified). Any failure,
// an invalid name included, raises the data layer's error with the text
// "Sequence <name> não existe!".
qint64 ProximoSequencial(const QString &sequence);

// IN-list korva.clausula_in (per session): empty a key / add one value.
void LimpaClausulaIn(int chave);
// Numbers (int, uint, long long, double, float...) go to NUMERO, dates and date-times
// to DATA, texts to CARACTER; any other kind (Boolean included) raises the data layer's
// error with the text "Tipo de dado inválido!".
void InsereClausulaIn(int chave, const QVariant &dados);

// korva_ven.entidade.ativa of an entity (0 when there is no row).
int EntidadeAtiva(qint64 idEntidade);

// True when the dataset's current record has changes: a modified blob field; in edit
// state a field whose text differs from its old value; in insert state a non-null field.
bool RegistroAlterado(TDataSet *dataSet);
// Makes a window's input controls editable (enable) or read-only/disabled, recursively.
void HabilitaControles(QWidget *container, bool habilitar);

// Switches optional statement sections between their active form
//   /*N(I)*/ ... /*N(F)*/            and their removed form   /*N(R) ... N(R)*/
// (parameters inside a removed section carry a doubled colon). The pure text form
// is below; the query form replaces the query's statement (which closes it).
QString AlternaSecoesSQLTexto(const QString &sql, const QStringList &secoes, bool ativar);
void AlternaSecoesSQL(TQuery *query, const QStringList &secoes, bool ativar);

// Every occurrence of antigo replaced by novo, left to right, without overlap, case
// sensitive; the inserted text is not searched again. An empty antigo changes nothing.
QString SubstituiTexto(const QString &texto, const QString &antigo, const QString &novo);

// New query on "Data_Base" with the statement, opened. The caller deletes it.
TQuery *AbreConsulta(const QString &sql);

// The condition converted to Boolean picks one of the values.
QVariant Iif(const QVariant &condicao, const QVariant &seVerdadeiro, const QVariant &seFalso);

// Writes one row of korva.log_korva (user, server time, form, action, text) when logging
// is switched on (korva.config_korva.ativa_log_auditoria non-null and not 0), the user is
// not KORVA and a list window has been created since the module was loaded. Outside a
// transaction the row commits by itself; inside the caller's transaction it joins it
// (under a savepoint). A failure of writing the row is ignored; failures of reading the
// switch or the user reach the caller.
void GravaLogAuditoria(const QString &log, const QString &action, const QString &form);

// Set by the record-list template when a list window is created (enables the audit log).
void MarkListWindowCreated();
bool ListWindowCreated();
// For tests and LibExit: forget that a list window was created.
void ResetListWindowCreated();

} // namespace korva
