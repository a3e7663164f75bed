// The global routines that talk to the server, and the locking of input controls.
#include "module/GlobalRoutines.h"

#include "data/TDataSource.h"
#include "framework/controls/DBControls.h"
#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"
#include "data/TField.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <memory>
#include <stdexcept>

namespace korva {

namespace {
const QString kDataBase = QStringLiteral("Data_Base");

// Returned still closed and holding only the first piece of its statement: callers append lines
// with SQL.Add, bind the parameters, then open or execute. The unique_ptr frees the query on every
// way out, exceptions included.
std::unique_ptr<TQuery> newQuery(const QString &sql)
{
    auto q = std::make_unique<TQuery>();
    q->SetDatabaseName(kDataBase);
    q->SQL.Add(sql);
    return q;
}

// A plain identifier, optionally qualified by its schema ("korva_mat.material").
bool isIdentifier(const QString &name)
{
    // One dot at most: "material" and "korva_mat.material" pass, while "a.b.c", "1a" and a name
    // with a space or a quote inside do not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    return re.match(name).hasMatch();
}

void requireIdentifier(const QString &name, const char *what)
{
    if (!isIdentifier(name))
        throw std::invalid_argument(std::string(what) + " is not an identifier: " + name.toStdString());
}

// Texts are marked with QT_TRANSLATE_NOOP at their call so that lupdate files them here.
QString moduleText(const char *text)
{
    // The context must stay the same as in the QT_TRANSLATE_NOOP marks, or the lookup finds no
    // translation and the source text is shown.
    return QCoreApplication::translate("KorvaModule", text);
}

// One flag for the whole process; while it is false GravaLogAuditoria writes no row.
bool g_listWindowCreated = false;
} // namespace

QDateTime DataHoraServidor()
{
    auto q = newQuery(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    q->Open();
    return q->FieldByName(QStringLiteral("Data"))->AsDateTime();
}

QString UsuarioAtual()
{
    // korva.usuario(): the login's name, also after the session enabled its role.
    auto q = newQuery(QStringLiteral("select usuario \"USER\" from dual"));
    q->Open();
    return q->FieldByName(QStringLiteral("USER"))->AsString();
}

QVariant EmpresaAtual()
{
    auto q = newQuery(QStringLiteral("select KORVA_PKG_KORVA.Get_Empresa() EMPRESA from dual"));
    q->Open();
    TField *f = q->FieldByName(QStringLiteral("EMPRESA"));
    // Null is passed on as a null variant, so that a session without a company is not mistaken for
    // a company code.
    if (f->IsNull())
        return QVariant();
    return QVariant(f->AsInteger());
}

QString NomeEmpresa(qint64 empresa)
{
    if (empresa <= 0)
        return moduleText(QT_TRANSLATE_NOOP("KorvaModule", "<Todas>"));
    auto q = newQuery(QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    LigaCodigo(q->ParamByName(QStringLiteral("empresa")), empresa);
    q->Open();
    if (q->IsEmpty())
        return QString();
    return q->FieldByName(QStringLiteral("NOME"))->AsString().toUpper();
}

QImage LogotipoEmpresa()
{
    // The catch-all spans the query as well as reading the field, so a failing server costs the
    // caller only the picture. Bytes that are no known image format end the same way, since
    // QImage::fromData then gives a null image.
    try {
        auto q = newQuery(QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"));
        q->SQL.Add(QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA_PKG_KORVA.GET_EMPRESA()"));
        q->Open();
        if (q->IsEmpty())
            return QImage();
        TField *f = q->FieldByName(QStringLiteral("LOGOTIPO"));
        if (f->IsNull())
            return QImage();
        return QImage::fromData(f->AsBlob());
    } catch (...) {
        return QImage();
    }
}

QVariant BuscaCampo(const QString &table, const QString &column, const QString &keyColumn, const QVariant &key,
    const QString &condition)
{
    // Names cannot be bound as parameters, so these three become statement text. Each is checked
    // before the query is built.
    requireIdentifier(table, "BuscaCampo table");
    requireIdentifier(column, "BuscaCampo column");
    requireIdentifier(keyColumn, "BuscaCampo key column");
    // For table korva_ven.entidade, column ativa and key column id_entidade this gives "SELECT
    // ativa FROM korva_ven.entidade WHERE id_entidade = :valor".
    auto q = newQuery(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
        + keyColumn + QStringLiteral(" = :valor"));
    if (!condition.trimmed().isEmpty())
        q->SQL.Add(QStringLiteral("AND (") + condition + QStringLiteral(")"));
    // The key travels typed after its own kind (a number compares with a numeric key
    // column, a text with a text column).
    q->ParamByName(QStringLiteral("valor"))->SetValue(key);
    // A null key has no dependable kind of its own, so the parameter is declared as text.
    if (key.isNull())
        q->ParamByName(QStringLiteral("valor"))->SetDataType(ftString);
    q->Open();
    if (q->IsEmpty())
        return QVariant();
    return q->Fields(0)->Value();
}

QVariant LeParametro(const QString &column)
{
    // The column is spliced into the statement, hence the check first.
    requireIdentifier(column, "LeParametro column");
    auto q = newQuery(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM KORVA.CONFIG_KORVA"));
    q->Open();
    if (q->IsEmpty())
        return QVariant();
    return q->Fields(0)->Value();
}

qint64 ProximoSequencial(const QString &sequence)
{
    const QString name = sequence.trimmed();
    // Built ahead of the checks because both the rejected name and the failed query report it.
    const QString message = moduleText(QT_TRANSLATE_NOOP("KorvaModule", "Sequence %1 não existe!")).arg(name);
    if (!isIdentifier(name))
        DatabaseError(message);
    // The regclass cast lets the server resolve the name, through the search path when no schema
    // is given. A number drawn by nextval is not given back when the transaction rolls back, so
    // gaps in the sequence are normal.
    try {
        // The name travels as a parameter: nothing of it reaches the statement text.
        auto q = newQuery(QStringLiteral("SELECT nextval(cast(:sequencia as regclass)) SEQUENCIAL"));
        q->ParamByName(QStringLiteral("sequencia"))->SetAsString(name);
        q->Open();
        return Codigo(q->FieldByName(QStringLiteral("SEQUENCIAL")));
    } catch (...) {
        // The first cause is dropped here: a lost connection or a missing permission shows the
        // same message as an unknown sequence.
        DatabaseError(message);
    }
}

void LimpaClausulaIn(int chave)
{
    // InsereClausulaIn only adds rows, so a key that is used again has to be emptied first, or its
    // older values stay in the list.
    auto q = newQuery(QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q->ParamByName(QStringLiteral("Chave"))->SetAsFloat(chave);
    q->ExecSQL();
}

void InsereClausulaIn(int chave, const QVariant &dados)
{
    // The switch fills both: column completes the column list that the INSERT leaves open, closing
    // parenthesis included, and type picks the setter for the value. An int 42 gives "NUMERO ) "
    // and ftFloat, hence "( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )".
    QString column;
    TFieldType type = ftUnknown;
    // an exact decimal is a number like the others
    switch (korva::EhDecimal(dados) ? int(QMetaType::Double) : dados.typeId()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        column = QStringLiteral("NUMERO ) ");
        type = ftFloat;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        column = QStringLiteral("DATA )");
        type = ftDateTime;
        break;
    case QMetaType::QString:
        column = QStringLiteral("CARACTER ) ");
        type = ftString;
        break;
    // An invalid variant has no type and lands here too. The error has to leave the routine,
    // because column is still empty at this point.
    default:
        DatabaseError(moduleText(QT_TRANSLATE_NOOP("KorvaModule", "Tipo de dado inválido!")));
    }
    auto q = newQuery(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , ") + column);
    q->SQL.Add(QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    q->ParamByName(QStringLiteral("CHAVE"))->SetAsFloat(chave);
    // The value keeps its kind on the way (numbers as numbers, dates as time stamps), so
    // that no text conversion can change it.
    TParam *p = q->ParamByName(QStringLiteral("DADOS"));
    p->SetDataType(type);
    if (type == ftFloat && korva::EhDecimal(dados))
        p->SetAsDecimal(dados.value<korva::DecimalExato>());
    else if (type == ftFloat)
        p->SetAsFloat(dados.toDouble());
    else if (type == ftDateTime)
        p->SetAsDateTime(dados.typeId() == QMetaType::QDate ? dados.toDate().startOfDay() : dados.toDateTime());
    else
        p->SetAsString(dados.toString());
    q->ExecSQL();
}

// An entity without a row and one stored with 0 give the same result, so callers cannot tell them
// apart.
int EntidadeAtiva(qint64 idEntidade)
{
    auto q = newQuery(QStringLiteral(" select ativa "));
    q->SQL.Add(QStringLiteral("   from korva_ven.entidade "));
    q->SQL.Add(QStringLiteral("  where id_entidade = :id_entidade "));
    LigaCodigo(q->ParamByName(QStringLiteral("id_entidade")), idEntidade);
    q->Open();
    if (q->IsEmpty())
        return 0;
    return q->FieldByName(QStringLiteral("ativa"))->AsInteger();
}

namespace {
QString asText(const QVariant &v)
{
    // Null and empty text both become an empty string, so a change from one to the other does not
    // count as a change in RegistroAlterado.
    if (v.isNull())
        return QString();
    // Bytes are compared in hex, 0A FF as "0aff", because reading them as text could make
    // different contents look alike.
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(v.toByteArray().toHex());
    return v.toString();
}

bool isLargeObject(const TField *f)
{
    return f->DataType() == ftBlob || f->DataType() == ftMemo;
}
} // namespace

bool RegistroAlterado(TDataSet *dataSet)
{
    if (!dataSet || !dataSet->Active())
        return false;
    const TDataSetState state = dataSet->State();
    // Outside insert state a record number of 0 or less means there is no current record to
    // compare. A row being inserted is exempt from this test.
    if (state != dsInsert && dataSet->RecNo() <= 0)
        return false;
    for (TField *f : dataSet->FieldList()) {
        // Large objects are first judged by their own modified mark, in whatever state the dataset
        // is; one without the mark still goes through the tests below.
        if (isLargeObject(f) && f->Modified())
            return true;
        // The texts decide, not the variants: 10 changed to 12 counts, while 12 typed over 12 does
        // not.
        if (state == dsEdit && asText(f->NewValue()) != asText(f->OldValue()))
            return true;
        // Any filled field counts, whoever filled it, so a value set by program on a new record is
        // enough.
        if (state == dsInsert && !f->IsNull())
            return true;
    }
    return false;
}

namespace {
// Controls handled as a whole: their inner widgets are not visited.
bool isCompound(QWidget *w)
{
    // Combo boxes are recognised by class name, which inherits() also matches for derived classes.
    return qobject_cast<TDBControl *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractItemView *>(w)
        || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QLineEdit *>(w)
        || w->inherits("QComboBox");
}

void lockControl(QWidget *w, bool habilitar)
{
    // Read-only instead of disabled, so the text can still be selected and copied.
    if (auto *dbEdit = qobject_cast<TDBEdit *>(w)) {
        dbEdit->SetReadOnly(!habilitar);
        return;
    }
    // The exact class name is compared on purpose here: a class derived from QLineEdit does not
    // match and is enabled or disabled as a whole below.
    if (qstrcmp(w->metaObject()->className(), "QLineEdit") == 0) {
        static_cast<QLineEdit *>(w)->setReadOnly(!habilitar);
        return;
    }
    const bool toggles = qobject_cast<QLineEdit *>(w) // other edit controls
        || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
        || qobject_cast<QAbstractSpinBox *>(w) // date and number edits
        || qobject_cast<QAbstractButton *>(w)  // buttons, check boxes, radio buttons
        || qobject_cast<TDBMemo *>(w) || qobject_cast<TDBCheckBox *>(w) || qobject_cast<TDBRadioGroup *>(w)
        || qobject_cast<TDBDateEdit *>(w) || qobject_cast<TDBLookupComboBox *>(w)
        || qobject_cast<QAbstractItemView *>(w); // grids
    // Widgets of other kinds, such as labels and panels, keep their state.
    if (toggles)
        w->setEnabled(habilitar);
}
} // namespace

void HabilitaControles(QWidget *container, bool habilitar)
{
    if (!container)
        return;
    // Direct children only, as the recursion goes down level by level; a search through all levels
    // would also reach the inner widgets of compound controls.
    const QList<QWidget *> children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (!isCompound(child) && !child->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty())
            HabilitaControles(child, habilitar);
        // Applied after the descent to containers too, which matters for a button or another
        // listed control that has children. The outermost container itself is left as it is.
        lockControl(child, habilitar);
    }
}

void AlternaSecoesSQL(TQuery *query, const QStringList &secoes, bool ativar)
{
    if (!query)
        return;
    // The rewritten statement closes the query, so the caller has to open it again to get rows.
    query->SQL.SetText(AlternaSecoesSQLTexto(query->SQL.Text(), secoes, ativar));
}

TQuery *AbreConsulta(const QString &sql)
{
    // Owned here until Open succeeds, so a failing statement leaks nothing; release() then hands
    // the query to the caller.
    auto q = std::make_unique<TQuery>();
    q->SetDatabaseName(QStringLiteral("data_base"));
    q->SQL.Add(sql);
    q->Open();
    return q.release();
}

void GravaLogAuditoria(const QString &log, const QString &action, const QString &form)
{
    // ativa_log_auditoria switches the log on with any non-zero value.
    const QVariant ativa = LeParametro(QStringLiteral("ativa_log_auditoria"));
    // A value such as -1 switches the log on as 1 does; a text that is no number converts to 0 and
    // leaves it off.
    if (ativa.isNull() || ativa.toDouble() == 0)
        return;
    if (UsuarioAtual() == QLatin1String("KORVA") || !g_listWindowCreated)
        return;

    // When no such database is found, the row is written as if outside a transaction, without a
    // savepoint.
    TDatabase *db = TDatabase::FindDatabase(kDataBase);
    const bool inTransaction = db && db->InTransaction();
    auto run = [](const QString &sql) {
        auto q = newQuery(sql);
        q->ExecSQL();
    };
    try {
        // Inside the caller's transaction the row joins it (under a savepoint, so that a
        // failure of the log leaves the caller's work intact); otherwise it commits alone.
        if (inTransaction)
            run(QStringLiteral("SAVEPOINT korva_log_auditoria"));
        auto q = newQuery(QStringLiteral("insert into korva.log_korva (usuario, data, form, action, observacao)"));
        q->SQL.Add(QStringLiteral("values (korva.usuario(), korva.sysdate(), :form, :action, :log)"));
        q->ParamByName(QStringLiteral("form"))->SetAsString(form);
        q->ParamByName(QStringLiteral("action"))->SetAsString(action);
        q->ParamByName(QStringLiteral("log"))->SetAsMemo(log);
        q->ExecSQL();
        // Releasing drops only the savepoint: the row stays in the caller's transaction and is
        // committed or rolled back with it.
        if (inTransaction)
            run(QStringLiteral("RELEASE SAVEPOINT korva_log_auditoria"));
    } catch (...) {
        // After a failed statement PostgreSQL refuses further ones in the transaction until a
        // rollback. Going back to the savepoint makes the caller's transaction usable again.
        if (inTransaction) {
            // The rollback can fail as well, for instance when the connection is lost or the
            // savepoint was not set; that error is swallowed too.
            try {
                run(QStringLiteral("ROLLBACK TO SAVEPOINT korva_log_auditoria"));
            } catch (...) { }
        }
    }
}

void MarkListWindowCreated()
{
    g_listWindowCreated = true;
}
bool ListWindowCreated()
{
    return g_listWindowCreated;
}
void ResetListWindowCreated()
{
    // From here on GravaLogAuditoria writes nothing until MarkListWindowCreated is called again.
    g_listWindowCreated = false;
}

} // namespace korva
