/*
 * Drives list windows that show a query in a grid: a base class builds the buttons and the menu,
 * and two families add their own rules for sorting, filtering and enabling buttons. Showing the
 * window runs FormShow, which keeps the starting statement once, reads the user's rights and then
 * opens the list. Sorting rewrites the SQL text of the dataset and opens it again, with comment
 * markers in the text showing where the replaceable part begins. The filter builders and the
 * listing are reached through process-wide callbacks, and a button whose callback is not
 * registered does nothing. The starting statement has to be kept before the first rewrite, because
 * filtering and the refresh of a single row both build on it.
 */
#include "framework/C_EntryGrid.h"

#include <QLocale>
#include "framework/C_DetailGrid.h"
#include "framework/ExceptionHandler.h"

#include "data/DbExceptions.h"
#include "module/GlobalRoutines.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace korva {

namespace {

// The callbacks live in function-local statics, built on first use, so a registration that runs
// during static initialisation of another unit still finds a constructed object.
ListagemHook &listingHook()
{
    static ListagemHook h;
    return h;
}
FiltroGlobalRunner &filtroRunner()
{
    static FiltroGlobalRunner r;
    return r;
}
AplicaFiltroRunner &aplicaFiltroRunner()
{
    static AplicaFiltroRunner r;
    return r;
}
FiltroGlobal2Runner &filtro2Runner()
{
    static FiltroGlobal2Runner r;
    return r;
}

// Hourglass for the lifetime of the object (restored also on failure).
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");
const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");

// Gives the column name as a quoted SQL identifier, doubling inner quotes: a field named A"B
// becomes "A""B". The lines after the check use the field directly, so they depend on
// DatabaseError not returning.
QString quotedFieldOf(QTableView *grid, int column)
{
    auto *m = grid ? qobject_cast<TDataSetModel *>(grid->model()) : nullptr;
    TField *f = m ? m->FieldAt(column) : nullptr;
    if (!f)
        DatabaseError(QCoreApplication::translate("TF_EntryGrid", "Coluna sem campo para ordenar."));
    QString name = f->FieldName();
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

TQuery *queryOfGrid(QTableView *grid)
{
    auto *q = qobject_cast<TQuery *>(DataSetOfGrid(grid));
    if (!q)
        DatabaseError(QCoreApplication::translate("TF_EntryGrid", "A grade não mostra uma consulta."));
    return q;
}

// Replaces the order clause of the statement (family 2 rule); direction may be empty.
QString withOrder(const QString &statement, const QString &field, const QString &direction)
{
    QString base;
    // Everything from the marker on is dropped, so repeated sorting does not pile up order
    // clauses. Without a marker the statement is wrapped once: SELECT A FROM T becomes SELECT *
    // FROM (SELECT A FROM T) X, followed by the marker and the ORDER BY line. The next call finds
    // that marker and cuts there instead of wrapping again.
    const int idx = statement.indexOf(kOrderMarker);
    if (idx >= 0) {
        base = statement.left(idx);
    } else {
        base = QStringLiteral("SELECT * FROM (") + statement + QStringLiteral(") X");
    }
    // The marker has to start on a new line. On later calls the kept part already ends with the
    // line break, and the test avoids adding one blank line per click.
    if (!base.endsWith(QLatin1Char('\n')))
        base += QLatin1Char('\n');
    return base + kOrderMarker + QLatin1Char('\n') + QStringLiteral("ORDER BY ") + field + direction;
}

} // namespace

TDataSet *DataSetOfGrid(QTableView *grid)
{
    auto *m = grid ? qobject_cast<TDataSetModel *>(grid->model()) : nullptr;
    return m ? m->DataSet() : nullptr;
}

void OrdenaPorColuna(QTableView *grid, int column)
{
    WaitCursor wait;
    // Both lookups come before the statement is changed, so a column without a field or a grid
    // without a query leaves the list as it was.
    const QString f = quotedFieldOf(grid, column);
    TQuery *q = queryOfGrid(grid);
    q->SQL.SetText(withOrder(q->SQL.Text(), f, QString()));
    q->Open();
}

// ---------------------------------------------------------------------------------------

TF_EntryGridBase::TF_EntryGridBase(bool family5, QWidget *parent) : TF_FormBase(parent), m_family5(family5)
{
    MarkListWindowCreated(); // switches the audit log on
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    B_Novo = AddToolButton("B_Novo", QString(), QString(), QStyle::SP_FileIcon, family5);
    B_Altera = AddToolButton("B_Altera", QString(), QString(), QStyle::SP_FileDialogDetailedView, family5);
    B_Exclui = AddToolButton("B_Exclui", QString(), QString(), QStyle::SP_TrashIcon, family5);
    B_Filtro = AddToolButton("B_Filtro", QString(), QString(), QStyle::SP_FileDialogContentsView, family5);
    B_Print = AddToolButton("B_Print", QString(), QString(), QStyle::SP_FileDialogListView, family5);
    B_Sair = AddToolButton("B_Sair", QString(), QString(), QStyle::SP_DialogCloseButton, family5);
    // Only printing and closing are wired here. The filter button is connected by each family's
    // constructor, because the two use different builders.
    ConnectHandler(B_Print, &QToolButton::clicked, this, &TF_EntryGridBase::B_PrintClick);
    ConnectHandler(B_Sair, &QToolButton::clicked, this, &TF_EntryGridBase::B_SairClick);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Novo1 = AddMenuItem(PopupMenu1, "Novo1", QString(), QKeySequence(Qt::Key_Insert));
    Altera1 = AddMenuItem(PopupMenu1, "Altera1", QString(), QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = AddMenuItem(PopupMenu1, "Exclui1", QString(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    Filtro1 = AddMenuItem(PopupMenu1, "Filtro1", QString(), QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = AddMenuItem(PopupMenu1, "Imprime1", QString(), QKeySequence(Qt::CTRL | Qt::Key_P));
    Sair1 = AddMenuItem(PopupMenu1, "Sair1", QString(), QKeySequence(Qt::ALT | Qt::Key_F4));
    LinkMenuToButton(Novo1, B_Novo);
    LinkMenuToButton(Altera1, B_Altera);
    LinkMenuToButton(Exclui1, B_Exclui);
    LinkMenuToButton(Filtro1, B_Filtro);
    LinkMenuToButton(Imprime1, B_Print);
    LinkMenuToButton(Sair1, B_Sair);
    setPopupMenu(PopupMenu1);
    // The buttons and menu items above are created with empty texts and get them here. Inside a
    // constructor a virtual call would stop at this class anyway, so each family calls its own
    // version again at the end of its constructor.
    TF_EntryGridBase::retranslateUi();
}

// The guarded pointer becomes null when the dataset is destroyed, so the comparison fails and
// nothing is closed through a dangling MainTable. It is set in showEvent, so a window that was
// never shown closes nothing here.
TF_EntryGridBase::~TF_EntryGridBase()
{
    // Only a dataset that is still alive (a derived window's own member may be gone).
    if (MainTable && m_openedTable == MainTable)
        m_openedTable->Close();
}

// The menu item presses the button instead of having a handler of its own, so both share one path.
// QToolButton::click does nothing on a disabled button, which means the shortcut also obeys the
// button's state.
void TF_EntryGridBase::LinkMenuToButton(QAction *item, QToolButton *button)
{
    connect(item, &QAction::triggered, button, &QToolButton::click);
}

void TF_EntryGridBase::retranslateUi()
{
    TF_FormBase::retranslateUi();
    B_Novo->setText(tr("&Novo"));
    B_Novo->setToolTip(tr("Cria um novo registro"));
    // Only family 2 renames the button for a user without the update right. The rights are read in
    // FormShow, after the constructor has already set the texts, which is why that family's
    // FormShow sets this text again.
    B_Altera->setText(NO_Update && !m_family5 ? tr("&Visualiza") : tr("&Altera"));
    B_Altera->setToolTip(tr("Altera o registro corrente"));
    B_Exclui->setText(tr("&Exclui"));
    B_Exclui->setToolTip(tr("Exclui o registro corrente"));
    B_Filtro->setText(tr("&Filtro"));
    B_Filtro->setToolTip(tr("Filtra os dados"));
    B_Print->setText(tr("&Imprime"));
    B_Print->setToolTip(tr("Imprime relatório de conferência"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(m_family5 ? tr("Fechar a janela") : tr("Fechar a tela"));
    Novo1->setText(tr("&Novo"));
    Altera1->setText(B_Altera->text());
    Exclui1->setText(tr("&Exclui"));
    Filtro1->setText(tr("&Filtro"));
    Imprime1->setText(tr("&Imprime"));
    Sair1->setText(tr("&Sair"));
}

QString TF_EntryGridBase::listingPrefix() const
{
    return tr("Listagem ");
}

void TF_EntryGridBase::SetListingHook(ListagemHook hook)
{
    listingHook() = std::move(hook);
}

void TF_EntryGridBase::ReadRights()
{
    const TPermissoes p = LePermissoes(MainTable);
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

// TitleClicked is virtual, so the same connection leads to the toggling sort of family 2 or the
// plain sort of family 5. The guarded pointer keeps the handler from using a grid that has been
// destroyed.
void TF_EntryGridBase::ConnectTitleClicks(QTableView *grid)
{
    if (!grid)
        return;
    QPointer<QTableView> g(grid);
    ConnectHandler(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, g](int section) {
        if (g)
            TitleClicked(g, section);
    });
}

void TF_EntryGridBase::FormShow()
{ }

// FormShow runs on every show event, not just the first, so overrides must stand being repeated.
// The dataset is remembered afterwards because FormShow of a derived window may still change
// MainTable.
void TF_EntryGridBase::showEvent(QShowEvent *e)
{
    TF_FormBase::showEvent(e);
    RunGuarded([this] { FormShow(); });
    m_openedTable = MainTable;
}

void TF_EntryGridBase::B_PrintClick()
{
    QTableView *grid = Grid ? Grid.data() : cxGridTV ? cxGridTV.data() : cxGridBandTV.data();
    if (!grid)
        return;
    // The window title is read at the moment of the click: a window titled "Clientes" gives
    // "Listagem Clientes".
    const QString title = listingPrefix() + windowTitle();
    // The listing builds, previews and frees itself; the call point is here.
    if (listingHook())
        listingHook()(this, grid, title);
}

void TF_EntryGridBase::B_SairClick()
{
    close();
}

// Reads the current row again through a second query on the base statement, then copies the values
// into the list's row and settles them through the update cache. pChaveUnica goes into the SQL
// text unquoted, so it must be a plain column name that both the base statement and the list
// contain. It expects the list to be open on the row to refresh.
void TF_EntryGridBase::AtualizaValueFields(const QString &pChaveUnica)
{
    if (!MainTable)
        return;
    TUpdateSQL *upd = MainTable->UpdateObject();
    const QStringList keptModify = upd ? upd->ModifySQL.Lines() : QStringList();
    // Puts the real update statement back on every way out, including an exception or the early
    // return for a missing row. Otherwise the next save from the editor would run the substitute
    // statement set below.
    struct RestoreModify
    {
        TUpdateSQL *upd;
        QStringList lines;
        ~RestoreModify()
        {
            if (upd)
                upd->ModifySQL.Assign(lines);
        }
    } restore {upd, keptModify};

    TQuery q;
    q.SetDatabase(MainTable->Database());
    // The derived table needs a name on this server.
    q.SQL.Add(QStringLiteral("SELECT * FROM ( ") + BaseStatement() + QStringLiteral(" ) X"));
    q.SQL.Add(QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica"));
    // The base statement comes first in the text, so its parameters keep their positions and take
    // type and value from the list's parameter with the same index. With two list parameters,
    // indexes 0 and 1 are copied and index 2 is the key, which is recognised by name and filled
    // from the current row.
    for (int i = 0; i < q.ParamCount(); ++i) {
        TParam *p = q.Params.Items(i);
        if (p->Name().compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) == 0) {
            TField *key = MainTable->FieldByName(pChaveUnica);
            p->SetDataType(key->DataType());
            p->SetValue(key->Value());
        } else if (i < MainTable->ParamCount()) {
            TParam *src = MainTable->Params.Items(i);
            p->SetDataType(src->DataType());
            p->SetValue(src->Value());
        }
    }
    q.Open();
    // The row is no longer on the server, or no longer meets the base statement. The list keeps
    // its old values, and no edit has been started yet.
    if (q.IsEmpty())
        return;
    // ApplyUpdates below sends the changed row through the update object. The values have just
    // come from the server, so a statement that changes nothing takes the place of the real one.
    if (upd)
        upd->ModifySQL.Assign({QStringLiteral("UPDATE DUAL SET DUMMY = DUMMY")});
    MainTable->Edit();
    // Fields are paired by position, not by name, so the list and the base statement must return
    // their columns in the same order. The smaller count limits the loop when one side has more
    // columns.
    const int n = qMin(q.FieldCount(), MainTable->FieldCount());
    for (int i = 0; i < n; ++i) {
        TField *dst = MainTable->Fields(i);
        // Read-only fields, such as computed or joined columns, must be refreshed too. The flag is
        // lifted just for the assignment and then put back as it was.
        const bool ro = dst->ReadOnly();
        dst->SetReadOnly(false);
        dst->SetValue(q.Fields(i)->Value());
        dst->SetReadOnly(ro);
    }
    MainTable->Post();
    MainTable->ApplyUpdates();
    MainTable->CommitUpdates();
}

// ---------------------------------------------------------------------------------------

TF_EntryGrid2::TF_EntryGrid2(QWidget *parent) : TF_EntryGridBase(false, parent)
{
    N2 = PopupMenu1->addSeparator();
    Permissoes1 = new QAction(this);
    Permissoes1->setObjectName("Permissoes1");
    PopupMenu1->addAction(Permissoes1);
    // Printing starts disabled in this family, and its FormShow does not turn it on. A derived
    // window that offers a listing has to enable both the button and the menu item.
    B_Print->setEnabled(false);
    Imprime1->setEnabled(false);
    ConnectHandler(B_Filtro, &QToolButton::clicked, this, &TF_EntryGrid2::B_FiltroClick);
    setEnterRule({false, false, false}); // Enter always moves to the next control
    TF_EntryGrid2::retranslateUi();
}

void TF_EntryGrid2::retranslateUi()
{
    TF_EntryGridBase::retranslateUi();
    if (Permissoes1)
        Permissoes1->setText(tr("Permissões"));
}

void TF_EntryGrid2::SetFiltroGlobalRunner(FiltroGlobalRunner runner)
{
    filtroRunner() = std::move(runner);
}

void TF_EntryGrid2::SetAplicaFiltroRunner(AplicaFiltroRunner runner)
{
    aplicaFiltroRunner() = std::move(runner);
}

bool TF_EntryGrid2::AplicaFiltro(const QString &condicao)
{
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    if (!MainTableFiltro || !aplicaFiltroRunner())
        return false;
    // Before the first show the base statement is the dataset's current one.
    if (!m_shownOnce) {
        // The condition is about to change the SQL text. Keeping the statement now and setting the
        // flag stops a later FormShow from taking the already filtered text as the base.
        SQL_INICIAL_Filtro = MainTableFiltro->SQL.Text();
        m_shownOnce = true;
    }
    return aplicaFiltroRunner()(this, MainTableFiltro, condicao);
}

void TF_EntryGrid2::FormShow()
{
    TF_EntryGridBase::FormShow();
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    // Taken once only: when the window is shown again the text may already hold a filter or an
    // ORDER BY, and the base must stay free of them.
    if (!m_shownOnce && MainTableFiltro) {
        SQL_INICIAL_Filtro = MainTableFiltro->SQL.Text();
        m_shownOnce = true;
    }
    // Lets the window paint itself before the rights query and the opening of the list block the
    // event loop.
    QCoreApplication::processEvents();
    ReadRights();
    B_Novo->setEnabled(!NO_Insert);
    // The button stays enabled without the update right and only changes its text, because the
    // editor then shows the record locked.
    B_Altera->setText(NO_Update ? tr("&Visualiza") : tr("&Altera"));
    B_Exclui->setEnabled(!NO_Delete);
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Altera1->setText(B_Altera->text());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    if (MainTable)
        MainTable->Open();
}

void TF_EntryGrid2::OnCliqueTitulo(QTableView *grid, int column)
{
    WaitCursor wait;
    const QString f = quotedFieldOf(grid, column);
    TQuery *q = queryOfGrid(grid);
    const QString text = q->SQL.Text();
    // The current direction is read back from the statement itself. A first click on a column
    // finds no ascending mark and sorts ASC, the second finds it and sorts DESC, the third sorts
    // ASC again, and another column starts with ASC. The searched text must match character for
    // character what withOrder writes from these same strings, or the toggle stops working.
    const QString direction = text.contains(QStringLiteral("ORDER BY ") + f + QStringLiteral(" ASC /* ORDER ASC */"))
        ? QStringLiteral(" DESC /* ORDER DESC */")
        : QStringLiteral(" ASC /* ORDER ASC */");
    q->SQL.SetText(withOrder(text, f, direction));
    q->Open();
    // Only the quoted field is remembered, without the direction, and only for the dataset the
    // filter builder works on. Sorting another grid in the window leaves it alone.
    if (q == MainTableFiltro)
        ULTIMO_ORDER_BY_Filtro = f;
}

QString TF_EntryGridBase::TextoTotal(int n) const
{
    // The number is formatted by the default locale: under Brazilian Portuguese settings 1234
    // gives "Total: 1.234", or "Total: 1.234 (filtrados)" with a filter.
    const QString numero = QLocale().toString(n);
    return FiltroAplicado() ? tr("Total: %1 (filtrados)").arg(numero) : tr("Total: %1").arg(numero);
}

void TF_EntryGrid2::B_FiltroClick()
{
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    if (!MainTableFiltro || !filtroRunner())
        return;
    const QString kept = MainTableFiltro->SQL.Text();
    // The values are matched to the struct's members by order, and all four are strings, so
    // swapping two of them would still compile.
    TFiltroPedido pedido {SQL_INICIAL_Filtro, ULTIMO_CRITERIO_Filtro, ULTIMA_CONDICAO_EXTRA, ULTIMO_ORDER_BY_Filtro};
    const TFiltroResultado r = filtroRunner()(this, MainTableFiltro, pedido);
    if (!r.Executado)
        return;
    if (r.Sql.compare(kept, Qt::CaseInsensitive) == 0)
        return; // nothing changed; the remembered criterion stays
    ULTIMO_CRITERIO_Filtro = r.Criterio;
    ULTIMO_ORDER_BY_Filtro = r.OrderBy;
    WaitCursor wait;
    // The new text goes in before the parameters are filled, since they are looked up by name in
    // the new statement, and the list is opened only when all have their values.
    MainTableFiltro->SQL.SetText(r.Sql);
    for (const TFiltroParametro &p : r.Parametros) {
        TParam *param = MainTableFiltro->ParamByName(p.Nome);
        param->SetDataType(TFieldType(p.Tipo));
        param->SetValue(p.Valor);
    }
    MainTableFiltro->Open();
}

// ---------------------------------------------------------------------------------------

TF_EntryGrid5::TF_EntryGrid5(QWidget *parent) : TF_EntryGridBase(true, parent)
{
    B_Localiza = AddToolButton("B_Localiza", QString(), QString(), QStyle::SP_FileDialogContentsView, true, B_Print);
    B_Pesquisa_Principal =
        AddToolButton("B_Pesquisa_Principal", QString(), QString(), QStyle::SP_FileDialogContentsView, true, B_Print);
    // A widget in a QToolBar is shown or hidden through its action, so the action belonging to
    // this button has to be found first. Calling hide on the button itself would not be reliable.
    for (QAction *a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Pesquisa_Principal)
            a->setVisible(false);
    ConnectHandler(B_Localiza, &QToolButton::clicked, this, &TF_EntryGrid5::B_LocalizaClick);
    ConnectHandler(B_Filtro, &QToolButton::clicked, this, &TF_EntryGrid5::B_FiltroClick);

    Q_MainTable = new TQuery(this);
    Q_MainTable->SetName("MainTable");
    Q_MainTable->SetDatabaseName("Data_Base");
    Q_MainTable->SetCachedUpdates(true);
    UPD_MainTable = new TUpdateSQL(this);
    UPD_MainTable->setObjectName("UPD_MainTable");
    Q_MainTable->SetUpdateObject(UPD_MainTable);
    DS_MainTable = new TDataSource(this);
    DS_MainTable->SetName("DS_MainTable");
    DS_MainTable->SetDataSet(Q_MainTable);
    MainTable = Q_MainTable;

    // The last filter criteria, kept as local rows of an empty row shape.
    Q_Criterio_Filtro2 = new TQuery(this);
    Q_Criterio_Filtro2->SetName("Q_Criterio_Filtro2");
    Q_Criterio_Filtro2->SetDatabaseName("Data_Base");
    // The condition 1 = 0 returns no rows, so the query supplies just the five columns. Their
    // order and widths are relied on by CriteriosFiltro and SetCriteriosFiltro, which use field
    // indexes 0 to 4 and cut texts to 2, 30, 15, 40 and 40 characters.
    Q_Criterio_Filtro2->SQL.Assign({
        "select cast(null as varchar(2)) conector, cast(null as varchar(30)) campo,",
        "       cast(null as varchar(15)) operador, cast(null as varchar(40)) valor1,",
        "       cast(null as varchar(40)) valor2",
        "  from dual where 1 = 0",
    });

    auto refresh = [this] {
        RunGuarded([this] { Ativa_Desativa_Botoes(); });
    };
    connect(Q_MainTable, &TDataSet::recordsReset, this, refresh);
    connect(Q_MainTable, &TDataSet::recordRemoved, this, refresh);
    // Only the return to browsing matters, after a post or a cancel. The buttons are left alone
    // while a record is being edited or inserted.
    connect(Q_MainTable, &TDataSet::stateChanged, this, [this, refresh] {
        if (Q_MainTable->State() == dsBrowse)
            refresh();
    });
    setEnterRule({true, false, false});
    TF_EntryGrid5::retranslateUi();
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // The base part closes the list's dataset after this part is gone: the button rule
    // connected above must not run then.
    if (Q_MainTable)
        disconnect(Q_MainTable, nullptr, this, nullptr);
    Q_Criterio_Filtro2->Close();
}

void TF_EntryGrid5::retranslateUi()
{
    TF_EntryGridBase::retranslateUi();
    if (B_Localiza) {
        B_Localiza->setText(tr("&Localiza"));
        B_Localiza->setToolTip(tr("Localiza um registro"));
        B_Pesquisa_Principal->setText(tr("&Pesquisa"));
    }
}

void TF_EntryGrid5::SetFiltroGlobal2Runner(FiltroGlobal2Runner runner)
{
    filtro2Runner() = std::move(runner);
}

// Changing, printing and deleting need a row, while a new record needs only the right to insert.
// The menu items copy the button states at the end, so that part must stay after all the button
// changes.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    const bool hasRow = MainTable && MainTable->Active() && !MainTable->IsEmpty();
    if (hasRow) {
        // isVisibleTo also answers correctly while the window itself is not yet shown. A button
        // that the derived window has hidden is not enabled here.
        if (B_Altera->isVisibleTo(this))
            B_Altera->setEnabled(true);
        if (B_Print->isVisibleTo(this))
            B_Print->setEnabled(true);
        if (B_Exclui->isVisibleTo(this))
            B_Exclui->setEnabled(!NO_Delete);
    } else {
        B_Altera->setEnabled(false);
        B_Print->setEnabled(false);
        B_Exclui->setEnabled(false);
    }
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Filtro1->setEnabled(B_Filtro->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
    Sair1->setEnabled(B_Sair->isEnabled());
}

void TF_EntryGrid5::FormShow()
{
    TF_EntryGridBase::FormShow();
    // Closing the window also closes this query, so the next show starts without criteria. When
    // the window was merely hidden the query is still active, and its rows are kept.
    if (!Q_Criterio_Filtro2->Active())
        Q_Criterio_Filtro2->Open();
    QCoreApplication::processEvents();
    ReadRights();
    // Kept from the first show on, so the derived window must have set its SQL before this runs.
    // Later sorting changes the dataset's text but not this copy.
    if (m_sqlInicial.isEmpty())
        m_sqlInicial = MainTable->SQL.Text();
    MainTable->Open();
    // Called directly as well as through the dataset's signals, so the rights just read reach the
    // buttons in any case.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::CliqueTitulo(QTableView *grid, int column)
{
    WaitCursor wait;
    const QString f = quotedFieldOf(grid, column);
    TQuery *q = queryOfGrid(grid);
    QStringList lines = q->SQL.Lines();
    int last = -1;
    // The last line with the marker counts, and that whole line and all after it are removed, so
    // the marker needs a line of its own. Starting from SELECT * FROM T, a click on A gives four
    // lines: the select, the WHERE marker, the ORDER BY marker and ORDER BY "A". A click on B then
    // finds the marker at index 2, keeps the first two lines and adds the new order.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(kOrderMarker))
            last = i;
    if (last > 0)
        lines = lines.mid(0, last);
    // The WHERE marker has to stand before the order marker; added after it, it would be cut off
    // by the next title click.
    if (!lines.join(QLatin1Char('\n')).contains(kWhereMarker))
        lines.append(kWhereMarker);
    lines.append(kOrderMarker);
    lines.append(QStringLiteral("ORDER BY ") + f);
    q->SQL.Assign(lines);
    q->Open();
}

QList<TCriterioFiltro> TF_EntryGrid5::CriteriosFiltro() const
{
    QList<TCriterioFiltro> rows;
    // A closed query counts as having no criteria, so FiltroAplicado can be asked before the first
    // show or after closing.
    if (!Q_Criterio_Filtro2->Active())
        return rows;
    // Reading walks the dataset's own cursor and leaves it at the end, although the method is
    // const. Code that depends on the current criteria row must position it again.
    Q_Criterio_Filtro2->First();
    while (!Q_Criterio_Filtro2->Eof()) {
        rows.append({Q_Criterio_Filtro2->Fields(0)->AsString(), Q_Criterio_Filtro2->Fields(1)->AsString(),
            Q_Criterio_Filtro2->Fields(2)->AsString(), Q_Criterio_Filtro2->Fields(3)->AsString(),
            Q_Criterio_Filtro2->Fields(4)->AsString()});
        Q_Criterio_Filtro2->Next();
    }
    return rows;
}

void TF_EntryGrid5::SetCriteriosFiltro(const QList<TCriterioFiltro> &rows)
{
    // Emptied and refilled: reopening the empty row shape drops the old rows.
    Q_Criterio_Filtro2->Close();
    Q_Criterio_Filtro2->Open();
    for (const TCriterioFiltro &r : rows) {
        Q_Criterio_Filtro2->Append();
        // Each text is cut to the width of its column: a valor1 of 45 characters keeps its first
        // 40.
        Q_Criterio_Filtro2->Fields(0)->SetAsString(r.conector.left(2));
        Q_Criterio_Filtro2->Fields(1)->SetAsString(r.campo.left(30));
        Q_Criterio_Filtro2->Fields(2)->SetAsString(r.operador.left(15));
        Q_Criterio_Filtro2->Fields(3)->SetAsString(r.valor1.left(40));
        Q_Criterio_Filtro2->Fields(4)->SetAsString(r.valor2.left(40));
        Q_Criterio_Filtro2->Post();
    }
}

void TF_EntryGrid5::B_FiltroClick()
{
    if (!filtro2Runner())
        return;
    // The builder works on a copy. Unless it reports OK the stored criteria stay as they were,
    // even if it has already changed the list it was given.
    QList<TCriterioFiltro> rows = CriteriosFiltro();
    if (filtro2Runner()(this, MainTable, rows))
        SetCriteriosFiltro(rows);
}

void TF_EntryGrid5::B_LocalizaClick()
{
    if (QWidget *f = focusWidget())
        f->clearFocus();
}

void TF_EntryGrid5::closeEvent(QCloseEvent *e)
{
    Q_Criterio_Filtro2->Close();
    TF_EntryGridBase::closeEvent(e);
}

} // namespace korva
