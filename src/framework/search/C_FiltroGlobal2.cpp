/*
 * Turns the rows of a criteria grid into WHERE lines inside a list query's statement and reopens
 * that query with them. Filtro must run first: it takes a snapshot of the list's columns,
 * parameters and statement lines, then shows the dialog. B_OKClick builds from that snapshot,
 * never from the last result, so OK can be pressed again after an error. build checks each row and
 * keeps the ordering lines apart, TestaCriterio tries the result on Query1, and only then is the
 * list's own query touched.
 */
#include "framework/search/C_FiltroGlobal2.h"

#include "data/DbExceptions.h"
#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/search/SearchCommon.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "framework/controls/BindView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace korva {

using namespace korva::search;

namespace {

// Same order as the columns in the select of Q_Criterio, because the drop-down editors are
// attached to the grid by these numbers. A column moved in one place has to be moved in the other.
enum Col { cConector = 0, cCampo, cOperador, cValor1, cValor2 };

// The name is what a criteria row stores and the grid shows; the sql text is what goes into the
// statement.
struct OperatorSql
{
    const char *name;
    const char *sql;
};
// Three names share LIKE. build tells them apart by name when it places the percent signs, so a
// renamed entry has to be renamed there and in the field handlers too.
const OperatorSql kOperators[] = {
    {"CONTENDO", "LIKE"},
    {"DENTRO", "IN"},
    {"DIFERENTE", "<>"},
    {"ENTRE", "BETWEEN"},
    {"FINALIZADO", "LIKE"},
    {"IGUAL", "="},
    {"INICIADO", "LIKE"},
    {"MAIOR", ">"},
    {"MAIOR IGUAL", ">="},
    {"MENOR", "<"},
    {"MENOR IGUAL", "<="},
    {"NULO", "IS NULL"},
};

// Exact, case-sensitive lookup. An empty result means an unknown operator, which build refuses.
QString sqlOperator(const QString &name)
{
    for (const OperatorSql &o : kOperators)
        if (name == QLatin1String(o.name))
            return QLatin1String(o.sql);
    return {};
}

// A drop-down list editor for one column of the criteria grid.
class ListDelegate : public QStyledItemDelegate
{
public:
    // Takes a function instead of a fixed list, so the choices are read afresh each time an editor
    // opens.
    ListDelegate(QObject *parent, std::function<QStringList()> items)
        : QStyledItemDelegate(parent), m_items(std::move(items))
    { }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        c->addItems(m_items());
        return c;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *c = static_cast<QComboBox *>(editor);
        // A stored text that is not among the choices gives index -1 and leaves the box without a
        // selection; committing the editor in that state writes an empty text.
        c->setCurrentIndex(c->findText(index.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    std::function<QStringList()> m_items;
};

// Leaves by exception after showing the message. build counts on this: the code after a refused
// column, operator or connector takes them as valid.
[[noreturn]] void refuse(const QString &message)
{
    ShowError(message);
    Abort();
}

} // namespace

QStringList TF_FiltroGlobal2::Operadores()
{
    QStringList out;
    for (const OperatorSql &o : kOperators)
        out << QLatin1String(o.name);
    return out;
}

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent) : TFilter(parent)
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    Q_Criterio = new TQuery(this);
    Q_Criterio->SetName(QStringLiteral("Q_Criterio"));
    Q_Criterio->SetDatabaseName(QStringLiteral("Data_Base"));
    // The null casts only fix the type and width of each column, and "where 1 = 0" opens the set
    // without rows. The rows come later from Append.
    Q_Criterio->SQL.Assign({
        QStringLiteral("select cast(null as varchar(2)) as conector, cast(null as varchar(30)) as campo,"),
        QStringLiteral("       cast(null as varchar(15)) as operador, cast(null as varchar(40)) as valor1,"),
        QStringLiteral("       cast(null as varchar(40)) as valor2"),
        QStringLiteral(" where 1 = 0"),
    });
    // Defaults of a new row. The connector is filled even for the first row, where build ignores
    // it.
    Q_Criterio->OnNewRecord = [this](TDataSet *ds) {
        ds->FieldByName(QStringLiteral("CONECTOR"))->SetAsString(QStringLiteral("E"));
        ds->FieldByName(QStringLiteral("OPERADOR"))->SetAsString(QStringLiteral("IGUAL"));
        if (ds->FieldByName(QStringLiteral("CAMPO"))->AsString().isEmpty())
            ds->FieldByName(QStringLiteral("CAMPO"))->SetAsString(CampoDefault);
    };
    // The handler sits on the field object, so it is attached after each opening. Changing ENTRE 1
    // and 5 to MAIOR keeps the 1 and clears the 5; changing to NULO clears both.
    Q_Criterio->AfterOpen = [](TDataSet *ds) {
        TField *op = ds->FieldByName(QStringLiteral("OPERADOR"));
        op->OnChange = [ds](TField *f) {
            const QString o = f->AsString();
            if (o == QLatin1String("NULO")) {
                ds->FieldByName(QStringLiteral("VALOR1"))->Clear();
                ds->FieldByName(QStringLiteral("VALOR2"))->Clear();
            } else if (o != QLatin1String("ENTRE")) {
                ds->FieldByName(QStringLiteral("VALOR2"))->Clear();
            }
        };
    };
    // The second value belongs to "ENTRE" only, the first to every operator but "NULO".
    Q_Criterio->BeforePost = [](TDataSet *ds) {
        // OnChange acts only when the operator changes, so a value entered after that, or copied
        // in after the operator, is caught here before the row is stored.
        const QString o = ds->FieldByName(QStringLiteral("OPERADOR"))->AsString();
        if (o != QLatin1String("ENTRE") && !ds->FieldByName(QStringLiteral("VALOR2"))->IsNull())
            ds->FieldByName(QStringLiteral("VALOR2"))->Clear();
        if (o == QLatin1String("NULO") && !ds->FieldByName(QStringLiteral("VALOR1"))->IsNull())
            ds->FieldByName(QStringLiteral("VALOR1"))->Clear();
    };
    DS_Criterio = new TDataSource(this);
    DS_Criterio->SetDataSet(Q_Criterio);
    Query1 = new TQuery(this);
    Query1->SetName(QStringLiteral("Query1"));
    Query1->SetDatabaseName(QStringLiteral("Data_Base"));

    auto *root = new QVBoxLayout(ClientArea());
    auto *bar = new QHBoxLayout;
    B_Incluir = new QToolButton(ClientArea());
    B_Incluir->setObjectName(QStringLiteral("B_Incluir"));
    B_Excluir = new QToolButton(ClientArea());
    B_Excluir->setObjectName(QStringLiteral("B_Excluir"));
    bar->addWidget(B_Incluir);
    bar->addWidget(B_Excluir);
    bar->addStretch();
    root->addLayout(bar);
    DBGrid1 = new QTableView(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new TDataSetModel(DS_Criterio, DBGrid1);
    DBGrid1->setModel(m_model);
    BindView(m_model, DBGrid1);
    DBGrid1->setItemDelegateForColumn(cConector, new ListDelegate(DBGrid1, [] {
        return QStringList {QStringLiteral("E"), QStringLiteral("OU")};
    }));
    // Captures the dialog, not the list of names: m_fields is still empty here and is filled by
    // Filtro.
    DBGrid1->setItemDelegateForColumn(cCampo, new ListDelegate(DBGrid1, [this] { return m_fields; }));
    DBGrid1->setItemDelegateForColumn(cOperador, new ListDelegate(DBGrid1, [] { return Operadores(); }));
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    root->addWidget(DBGrid1);

    // Posts at once, so the row is stored with its defaults and the user completes it in the grid.
    ConnectHandler(B_Incluir, &QToolButton::clicked, this, [this] {
        openCriteria();
        Q_Criterio->Append();
        Q_Criterio->Post();
    });
    ConnectHandler(B_Excluir, &QToolButton::clicked, this, [this] {
        if (Q_Criterio->Active() && !Q_Criterio->IsEmpty())
            Q_Criterio->Delete();
    });
    TF_FiltroGlobal2::retranslateUi();
    resize(640, 320);
}

// Closes the criteria while the dialog's data source and grid model still exist, before the base
// classes destroy the child objects.
TF_FiltroGlobal2::~TF_FiltroGlobal2()
{
    Q_Criterio->Close();
}

void TF_FiltroGlobal2::retranslateUi()
{
    TFilter::retranslateUi();
    setWindowTitle(tr("Filtro"));
    B_Incluir->setText(tr("Incluir"));
    B_Excluir->setText(tr("Excluir"));
}

void TF_FiltroGlobal2::openCriteria()
{
    if (!Q_Criterio->Active())
        Q_Criterio->Open();
}

// A null or closed source is accepted and simply leaves the target empty, which is the case of a
// list that has no criteria kept yet.
void TF_FiltroGlobal2::CopiaCriterios(TDataSet *from, TDataSet *to)
{
    if (!to->Active())
        to->Open();
    to->CheckBrowseMode();
    to->DisableControls();
    try {
        while (!to->IsEmpty()) {
            to->First();
            to->Delete();
        }
        if (from && from->Active()) {
            from->CheckBrowseMode();
            const int n = std::min(from->FieldCount(), to->FieldCount());
            for (int r = 0; r < from->RowCount(); ++r) {
                to->Append();
                // Append may have filled defaults through OnNewRecord; the copied values replace
                // them, nulls included. If the two sets differ in width, only the columns both
                // have are copied.
                for (int c = 0; c < n; ++c)
                    to->Fields(c)->SetValue(from->RowValue(r, c));
                to->Post();
            }
        }
        to->First();
    } catch (...) {
        // Controls are enabled again on the error path as well, to match the DisableControls
        // above.
        to->EnableControls();
        throw;
    }
    to->EnableControls();
}

// Works on its own copy of the lines and returns the ordering in cut, so that the test run can add
// its condition at the end of body.
void TF_FiltroGlobal2::build(QStringList lines, QStringList &body, QStringList &cut, bool &hasCriteria) const
{
    const int iOrder = LastLineContaining(lines, MarcadorOrderBy);
    cut.clear();
    if (iOrder > 0) {
        cut = lines.mid(iOrder);
        lines = lines.mid(0, iOrder);
    }
    const int iWhere = LastLineContaining(lines, MarcadorWhere);
    if (iWhere >= 0)
        lines = lines.mid(0, iWhere);

    hasCriteria = false;
    if (Q_Criterio->Active()) {
        const int fConector = Q_Criterio->FieldByName(QStringLiteral("CONECTOR"))->Index();
        const int fCampo = Q_Criterio->FieldByName(QStringLiteral("CAMPO"))->Index();
        const int fOperador = Q_Criterio->FieldByName(QStringLiteral("OPERADOR"))->Index();
        const int fValor1 = Q_Criterio->FieldByName(QStringLiteral("VALOR1"))->Index();
        const int fValor2 = Q_Criterio->FieldByName(QStringLiteral("VALOR2"))->Index();
        for (int r = 0; r < Q_Criterio->RowCount(); ++r) {
            const QString conector = Q_Criterio->RowValue(r, fConector).toString().trimmed();
            const QString campoTyped = Q_Criterio->RowValue(r, fCampo).toString().trimmed();
            const QString operador = Q_Criterio->RowValue(r, fOperador).toString().trimmed();
            const QString v1 = Q_Criterio->RowValue(r, fValor1).toString().trimmed();
            const QString v2 = Q_Criterio->RowValue(r, fValor2).toString().trimmed();

            // The column must be one of the list's own columns.
            QString campo;
            // Takes the spelling from the query's own column list, since a quoted identifier is
            // case-sensitive in SQL while the typed name may differ in case.
            for (const QString &f : m_fields)
                if (f.compare(campoTyped, Qt::CaseInsensitive) == 0)
                    campo = f;
            if (campo.isEmpty())
                refuse(tr("Campo inválido no critério: \"%1\"").arg(campoTyped));
            const QString op = sqlOperator(operador);
            if (op.isEmpty())
                refuse(tr("Operador inválido no critério: \"%1\"").arg(operador));
            // The first row's connector is neither used nor checked; from the second row on it
            // must be E or OU.
            QString conn;
            if (hasCriteria) {
                if (conector == QLatin1String("E"))
                    conn = QStringLiteral("AND");
                else if (conector == QLatin1String("OU"))
                    conn = QStringLiteral("OR");
                else
                    refuse(tr("Conector inválido no critério: \"%1\"").arg(conector));
            }

            TField *field = m_target ? m_target->FindField(campo) : nullptr;
            // A column whose field is not found in the target is treated as text.
            const ValueClass cls = field ? ValueClassOf(field->DataType()) : ValueClass::Text;
            QString ident = QuoteIdent(campo);
            QString value;
            try {
                if (operador == QLatin1String("CONTENDO") || operador == QLatin1String("INICIADO")
                    || operador == QLatin1String("FINALIZADO")) {
                    // For "ana": CONTENDO gives %ana%, INICIADO gives ana% and FINALIZADO gives
                    // %ana.
                    const QString pattern = operador == QLatin1String("CONTENDO")
                        ? QLatin1Char('%') + v1 + QLatin1Char('%')
                        : operador == QLatin1String("INICIADO") ? v1 + QLatin1Char('%')
                                                                : QLatin1Char('%') + v1;
                    // LIKE compares text, so a column of another type is cast first; the pattern
                    // is likewise written as text, whatever the column's type.
                    if (cls != ValueClass::Text)
                        ident = QStringLiteral("CAST(%1 AS text)").arg(ident);
                    value = FormatLiteral(ValueClass::Text, pattern, QString());
                } else if (operador == QLatin1String("DENTRO")) {
                    // A comma always separates items here, so "1, 2,3" becomes three trimmed
                    // values, each checked on its own. An empty text still yields one item, which
                    // goes through the same check.
                    QStringList items;
                    for (const QString &item : v1.split(QLatin1Char(',')))
                        items << FormatLiteral(cls, item.trimmed(), MsgDataInvalida2());
                    value = QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
                } else if (operador == QLatin1String("NULO")) {
                    value.clear();
                } else if (operador == QLatin1String("ENTRE")) {
                    value = FormatLiteral(cls, v1, MsgDataInvalida2()) + QStringLiteral(" AND ")
                        + FormatLiteral(cls, v2, MsgDataInvalida2());
                } else {
                    value = FormatLiteral(cls, v1, MsgDataInvalida2());
                }
            } catch (const ValueError &e) {
                refuse(e.message);
            }
            // Written once, before the first accepted row. The marker is what lets the next build
            // find this clause and replace it.
            if (!hasCriteria)
                lines << MarcadorWhere << QStringLiteral("WHERE ");
            hasCriteria = true;
            // One line per row, such as AND  "QTD" BETWEEN 1 AND 5. For the first row the
            // connector is empty, and for NULO so is the value.
            lines << conn + QStringLiteral("  ") + ident + QLatin1Char(' ') + op + QLatin1Char(' ') + value;
        }
    }
    body = lines;
}

QStringList TF_FiltroGlobal2::MontaSql(const QStringList &lines, bool *hasCriteria) const
{
    QStringList body, cut;
    bool has = false;
    build(lines, body, cut, has);
    if (hasCriteria)
        *hasCriteria = has;
    return body + cut;
}

// Returns false for a statement that fails, with Query1 closed again; a silent abort is passed on
// instead of being counted as a failure. The extra condition starts with AND or WHERE depending on
// whether build wrote a clause.
bool TF_FiltroGlobal2::TestaCriterio(const QStringList &body, bool hasCriteria)
{
    try {
        Query1->Close();
        Query1->SQL.Assign(
            body + QStringList {hasCriteria ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0")});
        RestoreParamsByPosition(Query1, ParametersValues);
        // Declared before Open and alive until the try block ends, so both the opening and the
        // closing fall inside it.
        ReadOnlyScope readOnly(QueryDatabase(Query1));
        Query1->Open();
        Query1->Close();
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Query1->Close();
        return false;
    }
}

// The column names must be loaded before the dialog shows, as the drop-down, the default column
// and the check in build use them. Query1 is moved to the list's database so the test meets the
// same tables. OK is reset for a dialog used twice.
void TF_FiltroGlobal2::Filtro(TQuery *query)
{
    m_target = query;
    m_fields = query->FieldNames();
    CampoDefault = m_fields.value(0);
    ParametersValues = SaveParams(query);
    m_lines = query->SQL.Lines();
    Query1->SetDatabase(QueryDatabase(query));
    openCriteria();
    OK = false;
    setResult(0);
    ShowModal(this);
}

void TF_FiltroGlobal2::B_OKClick()
{
    if (!m_target)
        return;
    // Settles a row still being edited in the grid, so that build reads its final values.
    if (Q_Criterio->Active())
        Q_Criterio->CheckBrowseMode();
    QStringList body, cut;
    bool hasCriteria = false;
    build(m_lines, body, cut, hasCriteria);
    // A criterion that fails here leaves the list's query open and untouched, and the dialog stays
    // up for a correction.
    if (!TestaCriterio(body, hasCriteria)) {
        ShowError(tr("Erro no Critério de Seleção!"), this);
        return;
    }
    const QVector<TParametroSalvo> oldParams = SaveParams(m_target);
    try {
        m_target->Close();
        m_target->SQL.Assign(body + cut);
        RestoreParamsByPosition(m_target, ParametersValues);
        ReadOnlyScope readOnly(QueryDatabase(m_target));
        m_target->Open();
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        // The list goes back to its statement as it was.
        const QString message = ExceptionMessage(std::current_exception());
        // By now the read-only scope of the try block has ended, so this reopening runs outside
        // it. Statement, parameters and opening follow in that order, because the values belong to
        // the statement just assigned.
        m_target->Close();
        m_target->SQL.Assign(m_lines);
        RestoreParamsByPosition(m_target, oldParams);
        m_target->Open();
        ShowError(tr("Erro no Critério de Seleção!") + QLatin1Char('\r') + message, this);
        return;
    }
    // Set only once the list is open with the new statement; the opener reads it after Filtro
    // returns.
    OK = true;
    TFilter::B_OKClick();
}

} // namespace korva
