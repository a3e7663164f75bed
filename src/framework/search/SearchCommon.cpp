/*
 * Holds the common part of the search dialogs: a base window with a query, a grid and its buttons,
 * and a wrapped form that places the caller's SELECT in a subquery and adds a condition and an
 * order to it. Marker lines in the SQL show where those two parts stand, so a later search or
 * title click can find and replace its own. A search runs from B_PesquisaClick through Termo and
 * Predicado, which give the condition and the value to bind, then reopens Query and ends in
 * afterSearch. Small helpers for quoting, prompts, the wait cursor and the Enter key support this.
 */
#include "framework/search/SearchCommon.h"

#include "data/DbExceptions.h"
#include "framework/MessageService.h"
#include "data/TParams.h"
#include "framework/ExceptionHandler.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "framework/controls/BindView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

namespace search {

// Doubles inner quotes, so a"b becomes "a""b". A quoted identifier is case-sensitive in SQL, so
// the name must be spelt just as the statement returns it.
QString QuoteIdent(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

int LastLineContaining(const QStringList &lines, const QString &text)
{
    // The last match counts, because the caller's statement inside the wrapper may hold the same
    // text further up. The result is -1 when no line has it.
    int found = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text))
            found = i;
    return found;
}

WaitCursor::WaitCursor()
{
    // Qt stacks override cursors, so these objects can be nested as long as each restores the one
    // it set.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

namespace {
InputResponder &inputResponder()
{
    static InputResponder r;
    return r;
}
} // namespace

void SetInputResponder(InputResponder responder)
{
    // Passing an empty responder brings the normal input dialog back.
    inputResponder() = std::move(responder);
}

bool InputQuery(const QString &caption, const QString &prompt, QString &value, QWidget *parent)
{
    // An installed responder answers in place of the dialog, and parent is then not used.
    if (inputResponder())
        return inputResponder()(caption, prompt, value);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    // On cancel the caller's value keeps its old text.
    if (ok)
        value = text;
    return ok;
}

QueryCloser::~QueryCloser()
{
    if (query)
        query->Close();
}

EnterKeyFilter::EnterKeyFilter(QObject *parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn))
{ }

// Runs the function on a plain Enter and returns true, so that neither the widget nor the dialog's
// default button also reacts to the key. Other keys, and Enter with a modifier, go on to the
// widget.
bool EnterKeyFilter::eventFilter(QObject *, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->modifiers() != Qt::NoModifier)
        return false;
    // An exception must not travel through Qt's event delivery, hence the guarded call.
    RunGuarded(m_fn);
    return true;
}

} // namespace search

using namespace korva::search;

// ---------------------------------------------------------------------------------------

TF_PesquisaBase::TF_PesquisaBase(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Pesquisa"));
    resize(640, 420);

    Query = new TQuery(this);
    Query->SetName(QStringLiteral("Query"));
    Query->SetDatabaseName(QStringLiteral("Data_Base"));
    DS_Query = new TDataSource(this);
    DS_Query->SetDataSet(Query);
    DS_Query->AutoEdit = false;

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette pal = Panel_ToolBar->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(pal);
    auto *tbLayout = new QVBoxLayout(Panel_ToolBar);
    tbLayout->setContentsMargins(0, 5, 0, 0);
    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbLayout->addWidget(ToolBar1);
    m_mainLayout->addWidget(Panel_ToolBar);

    // Captions stay empty here because retranslateUi sets them. This constructor does not call it,
    // so the derived one has to.
    B_OK = addToolButton(QStringLiteral("B_OK"), QString(), QString());
    B_Cancela = addToolButton(QStringLiteral("B_Cancela"), QString(), QString());
    B_Tabela = new QToolButton(this); // kept off the tool bar: never shown, no action
    B_Tabela->setObjectName(QStringLiteral("B_Tabela"));
    B_Tabela->hide();

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    m_panelLayout = new QHBoxLayout(Panel1);
    m_panelLayout->setContentsMargins(4, 4, 4, 4);
    // The word box gets no place in the layout yet; the derived dialog adds it through
    // panelLayout() together with its own controls.
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    m_mainLayout->addWidget(Panel1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(true);
    QFont titleFont = DBGrid1->horizontalHeader()->font();
    titleFont.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titleFont);
    // The grid is the model's parent, so both go away together, while the data source and the
    // query belong to the dialog.
    Model = new TDataSetModel(DS_Query, DBGrid1);
    Model->ReadOnly = true;
    DBGrid1->setModel(Model);
    BindView(Model, DBGrid1);
    // Each column as wide as its title and the first rows' texts (a long description
    // is not cut to the default width), up to a limit; the last one takes what is left.
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setMaximumSectionSize(480);
    DBGrid1->horizontalHeader()->setResizeContentsPrecision(100);
    // (the grid itself is captured: the query may reset the model while the dialog is being
    // destroyed, when this object is no longer a search dialog)
    QTableView *grade = DBGrid1;
    connect(Model, &QAbstractItemModel::modelReset, grade, [grade] { grade->resizeColumnsToContents(); });
    m_mainLayout->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));

    ConnectHandler(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    ConnectHandler(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    ConnectHandler(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
}

TF_PesquisaBase::~TF_PesquisaBase()
{
    // The model reads the query while the view goes away: close the query first.
    if (Query)
        Query->Close();
}

// Needs ToolBar1 to exist already. The button belongs to the tool bar, and derived dialogs add
// theirs through this method too.
QToolButton *TF_PesquisaBase::addToolButton(const QString &name, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    ToolBar1->addWidget(b);
    return b;
}

QAction *TF_PesquisaBase::addMenuItem(
    QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key, Qt::ShortcutContext context)
{
    auto *a = new QAction(caption, menu);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(context);
    menu->addAction(a);
    return a;
}

QVariant TF_PesquisaBase::ColumnValue(int position) const
{
    // Positions count from 1, so position 1 reads Fields(0). A closed or empty query, or a
    // position outside 1 to FieldCount(), gives an invalid QVariant.
    if (!Query->Active() || Query->IsEmpty() || position < 1 || position > Query->FieldCount())
        return {};
    return Query->Fields(position - 1)->Value();
}

void TF_PesquisaBase::B_OKClick()
{
    done(QDialog::Accepted);
}

void TF_PesquisaBase::B_CancelaClick()
{
    done(QDialog::Rejected);
}

void TF_PesquisaBase::changeEvent(QEvent *e)
{
    // Qt sends this event when a translator is installed or removed, so an open dialog changes its
    // texts at once.
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(e);
}

void TF_PesquisaBase::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Tabela->setText(tr("&Tabela"));
}

// ---------------------------------------------------------------------------------------

TF_PesquisaWrapped::TF_PesquisaWrapped(Variant variant, QWidget *parent) : TF_PesquisaBase(parent), m_variant(variant)
{
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    // The order matters to fillColumnList, which selects by position: default operator 1 means
    // "Contendo" in variant V2 and "Iniciado" in the others. The texts are not translated because
    // Predicado and IsLikeOperator compare them literally.
    const QStringList like = variant == Variant::V2
        ? QStringList {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado")}
        : QStringList {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo")};
    ComboBox2->addItems(like
        + QStringList {QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
            QStringLiteral(">="), QStringLiteral("<>")});
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    // One button must be checked from the start; with this one a text search ignores case, because
    // Termo puts both sides in capitals.
    RadioMaiuscula->setChecked(true);

    panelLayout()->addWidget(Word_Search, 1);
    panelLayout()->addWidget(ComboBox1);
    panelLayout()->addWidget(ComboBox2);
    panelLayout()->addWidget(RadioMaiuscula);
    panelLayout()->addWidget(RadioMinuscula);
    panelLayout()->addWidget(RadioIdentico);

    if (variant == Variant::V2) {
        m_searchButton = new QToolButton(Panel1);
        m_searchButton->setObjectName(QStringLiteral("B_Pesquisa"));
        panelLayout()->addWidget(m_searchButton);
    } else {
        m_searchButton = addToolButton(QStringLiteral("B_Localiza"), QString(), QString());
        // The word box is still empty and has sent no signal, so the starting state is set by
        // hand. Only the button is held back: F3 runs through its own action.
        m_searchButton->setEnabled(false);
        connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_searchButton->setEnabled(!t.isEmpty()); });
    }
    ConnectHandler(m_searchButton, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });

    // The form's menu: search (F3), OK (Enter), Cancela (Esc) anywhere in the dialog.
    m_searchAction = addMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QString(), Qt::Key_F3, Qt::WindowShortcut);
    // OK1 and Cancela1 carry no shortcut themselves: Enter arrives through the event filters
    // installed below, and QDialog handles Esc.
    m_okAction = addMenuItem(PopupMenu1, QStringLiteral("OK1"), QString(), QKeySequence(), Qt::WindowShortcut);
    m_cancelAction = addMenuItem(PopupMenu1, QStringLiteral("Cancela1"), QString(), QKeySequence(), Qt::WindowShortcut);
    // A shortcut works only for widgets that hold its action, so the dialog takes the menu's
    // actions as its own. The same list feeds the context menu set on the next line.
    addActions(PopupMenu1->actions());
    setContextMenuPolicy(Qt::ActionsContextMenu);
    m_localizarAction =
        addMenuItem(PopupMenu2, QStringLiteral("Localizar1"), QString(), QKeySequence(), Qt::WidgetShortcut);
    ConnectHandler(m_searchAction, &QAction::triggered, this, [this] { B_PesquisaClick(); });
    ConnectHandler(m_okAction, &QAction::triggered, this, [this] { B_OKClick(); });
    ConnectHandler(m_cancelAction, &QAction::triggered, this, [this] { B_CancelaClick(); });
    // A search with a single hit can accept the dialog in afterSearch, which hides it and sets
    // result() to 1; the focus moves to the grid only if the dialog is still open.
    auto localizar = [this] {
        B_PesquisaClick();
        if (isVisible() && result() == 0)
            DBGrid1->setFocus();
    };
    ConnectHandler(m_localizarAction, &QAction::triggered, this, localizar);

    // Enter: in the search panel (variant 2) or the word box (5, Report) it searches and
    // moves to the grid; elsewhere it confirms.
    auto *searchEnter = new EnterKeyFilter(this, localizar);
    auto *okEnter = new EnterKeyFilter(this, [this] { B_OKClick(); });
    Word_Search->installEventFilter(searchEnter);
    if (variant == Variant::V2) {
        ComboBox1->installEventFilter(searchEnter);
        ComboBox2->installEventFilter(searchEnter);
    } else {
        ComboBox1->installEventFilter(okEnter);
        ComboBox2->installEventFilter(okEnter);
    }
    DBGrid1->installEventFilter(okEnter);

    ConnectHandler(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int section) { DBGrid1TitleClick(section); });
    // The texts were left empty up to here. A call inside a constructor does not reach the version
    // of a class derived further, so such a class fills in its own texts.
    TF_PesquisaWrapped::retranslateUi();
}

void TF_PesquisaWrapped::retranslateUi()
{
    TF_PesquisaBase::retranslateUi();
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    if (m_variant == Variant::V2) {
        m_searchButton->setText(tr("&Pesquisar"));
        m_searchAction->setText(tr("&Pesquisar"));
        m_localizarAction->setText(tr("&Localizar"));
    } else {
        m_searchButton->setText(tr("&Localizar"));
        m_searchButton->setToolTip(tr("Localiza um registro"));
        m_searchAction->setText(tr("&Localizar"));
        m_localizarAction->setText(tr("Localizar"));
    }
    m_okAction->setText(tr("OK"));
    m_cancelAction->setText(tr("Cancela"));
}

// Wrapping lets a condition name the output columns of the caller's statement, whatever joins or
// aliases it uses inside. The statement must not end in a semicolon, as it stands within
// parentheses. The closing parenthesis has its own line, so a trailing "--" comment cannot swallow
// it, and the two markers begin with nothing between them.
QStringList TF_PesquisaWrapped::wrap(const QString &sql) const
{
    if (m_variant == Variant::Report)
        return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), MarcadorWhere, MarcadorOrderBy};
    return {QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") X"), MarcadorWhere, MarcadorOrderBy};
}

// Both defaults count from 1. One out of range is ignored: the column box then stays on its first
// entry, and the operator box keeps its present choice.
void TF_PesquisaWrapped::fillColumnList(int defaultField, int defaultOperator)
{
    ComboBox1->clear();
    ComboBox1->addItems(m_fields);
    if (defaultField >= 1 && defaultField <= ComboBox1->count())
        ComboBox1->setCurrentIndex(defaultField - 1);
    if (defaultOperator >= 1 && defaultOperator <= ComboBox2->count())
        ComboBox2->setCurrentIndex(defaultOperator - 1);
}

// Splits an operator of the list into its SQL form and the value to bind. For the word ab,
// "Contendo" gives LIKE with %ab%, "Iniciado" gives ab% and "Finalizado" gives %ab; a comparison
// keeps the word unchanged.
void TF_PesquisaWrapped::Predicado(
    const QString &operador, const QString &valor, QString &sqlOperator, QString &boundValue)
{
    if (operador == QLatin1String("Contendo")) {
        sqlOperator = QStringLiteral("LIKE");
        boundValue = QLatin1Char('%') + valor + QLatin1Char('%');
    } else if (operador == QLatin1String("Iniciado")) {
        sqlOperator = QStringLiteral("LIKE");
        boundValue = valor + QLatin1Char('%');
    } else if (operador == QLatin1String("Finalizado")) {
        sqlOperator = QStringLiteral("LIKE");
        boundValue = QLatin1Char('%') + valor;
    } else {
        static const QStringList comparisons {QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
            QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
        // The operator is written into the SQL text and cannot be bound, so only the listed
        // comparisons pass.
        if (!comparisons.contains(operador))
            DatabaseError(QStringLiteral("Operador de pesquisa desconhecido: %1").arg(operador));
        sqlOperator = operador;
        boundValue = valor;
    }
}

namespace {

enum class ColumnKind { Text, Date, Number, Other };

ColumnKind KindOf(const TField *f)
{
    // Termo passes null when the query is closed or has no such column; the column then counts as
    // text.
    if (!f)
        return ColumnKind::Text;
    switch (f->DataType()) {
    case ftString:
    case ftMemo:
        return ColumnKind::Text;
    case ftDate:
    case ftDateTime:
        return ColumnKind::Date;
    case ftInteger:
    case ftFloat:
    case ftFMTBcd:
        return ColumnKind::Number;
    // Booleans, times and other types have no parsing of their own; Termo compares their text form
    // through a cast.
    default:
        return ColumnKind::Other;
    }
}

// A typed date: dd/mm/yyyy (one-digit day and month accepted).
QDate ParseDate(const QString &t)
{
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

// A typed number with the decimal comma and optional thousands points ("-1.234,50",
// "1234,5", "12"), as a plain decimal text ("-1234.50"); empty when it is not one.
// Kept as text: the server reads it as an exact numeric.
QString ParseNumber(const QString &t)
{
    // Thousands points must split the digits exactly: 1.234 is read as 1234, while 12.34 fits
    // neither branch and is refused. Without points any number of digits is allowed.
    static const QRegularExpression number(
        QStringLiteral("^([+-]?)([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]+)(?:,([0-9]+))?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch())
        return {};
    // A plus sign is dropped, so +5 becomes 5. The points leave the integer part before the
    // decimal point is added; otherwise it would be removed with them.
    QString n = m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString();
    n += m.captured(2).remove(QLatin1Char('.'));
    if (!m.captured(3).isEmpty())
        n += QLatin1Char('.') + m.captured(3);
    return n;
}

bool IsLikeOperator(const QString &op)
{
    return op == QLatin1String("Contendo") || op == QLatin1String("Iniciado") || op == QLatin1String("Finalizado");
}

} // namespace

// Builds the condition and its bound value from the column, the operator and the word. Dates and
// numbers are parsed and compared as such; everything else is compared as text in the case chosen
// by the radio buttons.
TF_PesquisaWrapped::TermoPesquisa TF_PesquisaWrapped::Termo() const
{
    const QString column = ComboBox1->currentText();
    const QString operador = ComboBox2->currentText();
    const QString word = Word_Search->text().trimmed();
    const ColumnKind kind = KindOf(Query->Active() ? Query->FindField(column) : nullptr);
    // ShowWarning needs a parent window that is not const; the cast serves that purpose alone.
    auto *self = const_cast<TF_PesquisaWrapped *>(this);
    TermoPesquisa t;

    if (kind == ColumnKind::Date || kind == ColumnKind::Number) {
        QString op, ignored;
        // LIKE does not apply to dates and numbers, so the three text operators become "=" here.
        // Predicado is called to check and translate the operator, and the value it returns is not
        // used.
        Predicado(IsLikeOperator(operador) ? QStringLiteral("=") : operador, word, op, ignored);
        // An empty word finds the rows that have some value in the column. This condition has no
        // parameter, so bound is not set and B_PesquisaClick does not look for one.
        if (word.isEmpty()) {
            t.condition = QuoteIdent(column) + QStringLiteral(" IS NOT NULL");
            return t;
        }
        t.bound = true;
        if (kind == ColumnKind::Date) {
            const QDate d = ParseDate(word);
            if (!d.isValid()) {
                ShowWarning(tr("Data inválida: \"%1\".\nInforme a data no formato DD/MM/AAAA.").arg(word), self);
                Abort();
            }
            // Compared by day, also on a column that carries the time.
            t.condition =
                QStringLiteral("CAST(%1 AS date) %2 CAST(:PESQUISA_VALOR AS date)").arg(QuoteIdent(column), op);
            t.dataType = int(ftDate);
            // The parameter carries midnight of the day; the cast in the condition drops the time
            // on both sides.
            t.value = QDateTime(d, QTime(0, 0));
        } else {
            const QString n = ParseNumber(word);
            if (n.isEmpty()) {
                ShowWarning(tr("Número inválido: \"%1\".\nInforme o número com a vírgula decimal, por exemplo 1.234,5.")
                                .arg(word),
                    self);
                Abort();
            }
            t.condition = QStringLiteral("%1 %2 CAST(:PESQUISA_VALOR AS numeric)").arg(QuoteIdent(column), op);
            // Sent as text and cast by the statement, because a detour through double could change
            // digits of a long decimal.
            t.dataType = int(ftString);
            t.value = n;
        }
        return t;
    }

    // Text, and the text form of any other column.
    const QString ident =
        kind == ColumnKind::Text ? QuoteIdent(column) : QStringLiteral("CAST(%1 AS text)").arg(QuoteIdent(column));
    QString expr;
    QString value = Word_Search->text();
    // Column and word get the same treatment, otherwise they could not match. With column NOME,
    // "Iniciado" and the word silva, capitals give Upper("NOME") LIKE :PESQUISA_VALOR with SILVA%
    // bound.
    if (RadioMaiuscula->isChecked()) {
        expr = QStringLiteral("Upper(%1)").arg(ident);
        value = value.toUpper();
    } else if (RadioMinuscula->isChecked()) {
        expr = QStringLiteral("Lower(%1)").arg(ident);
        value = value.toLower();
    } else {
        expr = ident;
    }
    QString op, bound;
    // An empty word leaves just the wildcards: "Iniciado" binds %, which matches any row whose
    // column is not null.
    Predicado(operador, value.trimmed(), op, bound);
    t.condition = QStringLiteral("%1 %2 :PESQUISA_VALOR").arg(expr, op);
    t.bound = true;
    t.dataType = int(ftString);
    t.value = bound;
    return t;
}

// Replaces the condition in the wrapped statement and reopens the query. Lines from the ORDER BY
// marker on are kept, so an order chosen by a title click outlives a new search.
void TF_PesquisaWrapped::B_PesquisaClick()
{
    if (!m_panelInUse)
        return;
    const QString column = ComboBox1->currentText();
    // Only a column of the caller's own statement reaches the text, as an identifier.
    if (!m_fields.contains(column))
        DatabaseError(tr("Selecione uma coluna da lista para pesquisar."));

    WaitCursor wait;
    QStringList lines = Query->SQL.Lines();
    int iWhere = LastLineContaining(lines, MarcadorWhere);
    int iOrder = LastLineContaining(lines, MarcadorOrderBy);
    if (iWhere < 0) { // the markers are part of every wrapped statement
        // A missing marker is put in front of the ORDER BY marker, or at the end when there is
        // none. The insertion pushes the ORDER BY marker down, so its index grows by one.
        iWhere = iOrder >= 0 ? iOrder : lines.size();
        lines.insert(iWhere, MarcadorWhere);
        iOrder = iOrder >= 0 ? iOrder + 1 : -1;
    }
    const int end = iOrder > iWhere ? iOrder : lines.size();
    for (int i = end - 1; i >= iWhere; --i)
        lines.removeAt(i);

    // Termo reads the field type from the query and may stop with a warning about the word, so it
    // runs before the close below, while the previous result is still on show.
    const TermoPesquisa termo = Termo();
    lines.insert(iWhere, MarcadorWhere);
    lines.insert(iWhere + 1, QStringLiteral("WHERE ") + termo.condition);
    const QString extra = extraConditionLine();
    // A null string means that there is no extra line; an empty one would still be appended.
    if (!extra.isNull())
        lines.append(extra);
    const QString order = trailingOrderLine();
    if (!order.isNull())
        lines.append(order);

    Query->Close();
    Query->SQL.Assign(lines);
    if (termo.bound) {
        // The parameter comes from the new text, so it is looked up after the Assign, and it needs
        // its value before the Open.
        TParam *p = Query->ParamByName(QStringLiteral("PESQUISA_VALOR"));
        p->SetDataType(TFieldType(termo.dataType));
        p->SetValue(termo.value);
    }
    Query->Open();
    afterSearch();
}

// Variant V2, and a search without hits, leave the dialog as it is. In the other variants a single
// hit confirms the dialog at once, with that row as the current one.
void TF_PesquisaWrapped::afterSearch()
{
    if (m_variant == Variant::V2 || Query->IsEmpty())
        return;
    if (Query->RecordCount() == 1) {
        B_OKClick();
        return;
    }
    Query->First();
}

void TF_PesquisaWrapped::DBGrid1TitleClick(int column)
{
    TField *field = Model->FieldAt(column);
    // A section without a field gives nothing to sort by, and the Report variant does not sort by
    // title.
    if (!field || m_variant == Variant::Report)
        return;
    WaitCursor wait;
    QStringList lines = Query->SQL.Lines();
    const int iOrder = LastLineContaining(lines, MarcadorOrderBy);
    // Cuts the statement at the marker and writes a new order, so repeated clicks replace the
    // order instead of adding to it. The condition stands above the marker and stays in force.
    if (iOrder >= 0)
        lines = lines.mid(0, iOrder);
    lines << MarcadorOrderBy << QStringLiteral("ORDER BY ") + QuoteIdent(field->FieldName());
    // The parameter values survive the change of text (same names).
    Query->SQL.Assign(lines);
    Query->Open();
}

void TF_PesquisaWrapped::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The word is selected so that typing replaces it. When the panel is hidden or the word box is
    // disabled, the grid takes the focus and the arrow keys work at once.
    if (Panel1->isVisible() && Word_Search->isEnabled()) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

} // namespace korva
