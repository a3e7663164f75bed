/*
 * Runs a modal search over a query whose typed word is bound as a LIKE-style pattern, and re-sorts
 * list grids by rewriting their statement. Showing the dialog reopens the query, each search binds
 * the pattern and reopens it again, and Open copies the chosen row into Results for GetResults.
 * The sorting half works on the statement text: PosicaoClausulaExterna finds the outer WHERE and
 * ORDER BY, and OrdenarGridPorColuna rebuilds the text around them. Parameter values are saved
 * before that change and restored before the query opens.
 */
#include "framework/search/C_PesquisaGlobal.h"

#include "data/DbExceptions.h"
#include "framework/ExceptionHandler.h"
#include "framework/search/C_FiltroGlobal.h"
#include "framework/search/FilterSql.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace korva {

using namespace korva::search;

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

namespace {
// Whoever links the search dialogs gets the lists' "&Filtro" served by the filter builders.
const bool g_filtrosInstalados = (InstalaFiltrosNasListas(), true);
} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent) : TF_PesquisaBase(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    Label1 = new QLabel(Panel1);
    RadioButton1 = new QRadioButton(Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton1->setChecked(true);
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    panelLayout()->addWidget(Word_Search, 1);
    panelLayout()->addWidget(B_Pesquisa);
    panelLayout()->addWidget(Label1);
    panelLayout()->addWidget(RadioButton1);
    panelLayout()->addWidget(RadioButton2);
    panelLayout()->addWidget(RadioButton3);

    // The grid's menu: its short-cuts act while the grid has the focus.
    m_searchAction = addMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QString(), Qt::Key_F3, Qt::WidgetShortcut);
    m_okAction = addMenuItem(PopupMenu1, QStringLiteral("OK1"), QString(), QKeySequence(), Qt::WidgetShortcut);
    m_cancelAction = addMenuItem(PopupMenu1, QStringLiteral("Cancela1"), QString(), QKeySequence(), Qt::WidgetShortcut);
    // The actions are added to the grid itself as well as to the menu: a widget short-cut works
    // only on a widget that owns the action, and the context menu policy shows the widget's own
    // actions.
    DBGrid1->addActions(PopupMenu1->actions());
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_localizarAction =
        addMenuItem(PopupMenu2, QStringLiteral("Localizar1"), QString(), QKeySequence(), Qt::WidgetShortcut);
    Panel1->addAction(m_localizarAction);
    Panel1->setContextMenuPolicy(Qt::ActionsContextMenu);

    ConnectHandler(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
    ConnectHandler(m_searchAction, &QAction::triggered, this, [this] { B_PesquisaClick(); });
    ConnectHandler(m_okAction, &QAction::triggered, this, [this] { B_OKClick(); });
    ConnectHandler(m_cancelAction, &QAction::triggered, this, [this] { B_CancelaClick(); });
    // Shared by the panel's menu item and Enter in the word box. Moving the focus to the grid
    // means that a second Enter reaches the grid's filter and confirms the row.
    auto localizar = [this] {
        B_PesquisaClick();
        DBGrid1->setFocus();
    };
    ConnectHandler(m_localizarAction, &QAction::triggered, this, localizar);
    Word_Search->installEventFilter(new EnterKeyFilter(this, localizar));
    DBGrid1->installEventFilter(new EnterKeyFilter(this, [this] { B_OKClick(); }));
    ConnectHandler(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int section) { OrdenarGridPorColuna(DBGrid1, section); });
    // The menu items were created without text and get it here. The qualified call names this
    // class's version, the one that applies while its constructor runs.
    TF_PesquisaGlobal::retranslateUi();
}

void TF_PesquisaGlobal::retranslateUi()
{
    TF_PesquisaBase::retranslateUi();
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioButton1->setText(tr("Conteúdo"));
    RadioButton1->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2->setText(tr("Iniciado por"));
    RadioButton2->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioButton3->setText(tr("Finalizado por"));
    RadioButton3->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    m_searchAction->setText(tr("&Pesquisar"));
    m_okAction->setText(tr("OK"));
    m_cancelAction->setText(tr("Cancela"));
    m_localizarAction->setText(tr("&Localizar"));
}

// The word is upper-cased and trimmed, so " ana " gives %ANA%, ANA% or %ANA depending on the mode.
// An empty word leaves only percent signs, a pattern that matches any non-null text. Call it only
// when the query has a WordSearch parameter, as both callers check through the flag.
void TF_PesquisaGlobal::setWordParam()
{
    const QString w = Word_Search->text().toUpper().trimmed();
    QString pattern;
    if (RadioButton2->isChecked())
        pattern = w + QLatin1Char('%');
    else if (RadioButton3->isChecked())
        pattern = QLatin1Char('%') + w;
    else
        pattern = QLatin1Char('%') + w + QLatin1Char('%');
    // Always a bound value: the word never becomes part of the statement.
    Query->ParamByName(QStringLiteral("WordSearch"))->SetAsString(pattern);
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    // Without a search word the query has no pattern to change, so the button and F3 do nothing.
    if (!WordSearch)
        return;
    setWordParam();
    Query->Close();
    Query->Open();
}

// Runs at each showing, so the dialog starts with an empty word and fresh rows. The box is cleared
// before setWordParam reads it; otherwise the first result would still follow the previous word.
void TF_PesquisaGlobal::showEvent(QShowEvent *e)
{
    TF_PesquisaBase::showEvent(e);
    m_searchAction->setEnabled(WordSearch);
    Word_Search->clear();
    RunGuarded([this] {
        if (WordSearch) {
            Panel1->show();
            Word_Search->setFocus();
            setWordParam();
        } else {
            Panel1->hide();
            DBGrid1->setFocus();
        }
        Query->Close();
        Query->Open();
    });
}

// Returns an invalid value for a cancelled dialog or an empty result. Results is cleared only
// after acceptance, so a cancelled search leaves the previous row's values there.
QVariant TF_PesquisaGlobal::Open()
{
    QueryCloser closer {Query};
    setResult(0);
    if (ShowModal(this) != QDialog::Accepted)
        return {};
    Results.clear();
    if (!Query->Active() || Query->IsEmpty())
        return {};
    // Copies every column of the current row, in field order, which is the order GetResults counts
    // in.
    for (int i = 0; i < Query->FieldCount(); ++i)
        Results << Query->Fields(i)->Value();
    return ColumnValue(ResultField);
}

// Counts from 1: index 1 is the first column. Zero, negative and too large indexes give an invalid
// value.
QVariant TF_PesquisaGlobal::GetResults(int Index) const
{
    if (Index < 1 || Index > Results.size())
        return {};
    return Results.at(Index - 1);
}

// ---------------------------------------------------------------------------------------

qsizetype PosicaoClausulaExterna(const QString &sql, const QString &clausula)
{
    // Scans once from left to right, skipping whatever cannot hold an outer clause, and returns
    // the start of the first match or -1. In "select a from t where b" the clause "where" is found
    // at 16.
    const QStringList palavras = clausula.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Tells whether a position holds a character of a word. Past the end it is false, so a clause
    // that closes the text still matches.
    auto palavra = [&](qsizetype i) {
        return i < sql.size()
            && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_') || sql.at(i) == QLatin1Char('$'));
    };
    int nivel = 0;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // literal or quoted name; a doubled quote stays inside
            qsizetype j = i + 1;
            // Stops at the closing quote. In 'it''s' the doubled quote is stepped over as a pair;
            // an unclosed quote runs to the end of the text and ends the search.
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const qsizetype fim = sql.indexOf(QLatin1Char('\n'), i);
            i = fim < 0 ? n : fim + 1;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
            continue;
        }
        // Only level 0 is searched, so clauses of sub-selects and of expressions in parentheses
        // are passed over.
        if (c == QLatin1Char('(')) {
            ++nivel;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --nivel;
            ++i;
            continue;
        }
        // The character before must not belong to a word, so "elsewhere" does not match; the check
        // after each word rules out "where_x" in the same way.
        if (nivel == 0 && (i == 0 || !palavra(i - 1))) {
            // the clause's words, separated by blanks
            qsizetype j = i;
            bool casa = true;
            for (int w = 0; w < palavras.size() && casa; ++w) {
                if (w > 0) {
                    if (j >= n || !sql.at(j).isSpace()) {
                        casa = false;
                        break;
                    }
                    // Takes any run of blanks or line breaks between the words, so "order by" is
                    // also found when split over two lines.
                    while (j < n && sql.at(j).isSpace())
                        ++j;
                }
                const QString &p = palavras.at(w);
                if (sql.mid(j, p.size()).compare(p, Qt::CaseInsensitive) != 0 || palavra(j + p.size()))
                    casa = false;
                else
                    j += p.size();
            }
            if (casa)
                return i;
        }
        ++i;
    }
    return -1;
}

// Does nothing for a grid that does not show a TQuery through a TDataSetModel, or for a column
// without a field.
void OrdenarGridPorColuna(QTableView *grid, int column)
{
    if (!grid)
        return;
    auto *model = qobject_cast<TDataSetModel *>(grid->model());
    if (!model)
        return;
    auto *query = qobject_cast<TQuery *>(model->DataSet());
    TField *field = model->FieldAt(column);
    if (!query || !field)
        return;
    OrdenarGridPorColuna(query, field->FieldName());
}

void OrdenarGridPorColuna(TQuery *query, const QString &fieldName)
{
    if (!query)
        return;
    WaitCursor wait;
    QString oldText = query->SQL.Text();
    if (oldText.endsWith(QLatin1Char('\n')))
        oldText.chop(1);
    const QVector<TParametroSalvo> saved = SaveParams(query);

    // The statement's own WHERE and ORDER BY: those of the outer select, not of a
    // sub-select, a text literal, a quoted name, a comment or a longer word.
    const qsizetype posWhere = PosicaoClausulaExterna(oldText, QStringLiteral("where"));
    qsizetype posOrder = PosicaoClausulaExterna(oldText, QStringLiteral("order by"));
    // An ordering that stands before the WHERE cannot close the statement, so it is not used as
    // the end of the condition.
    if (posOrder >= 0 && posOrder < posWhere)
        posOrder = -1;
    QString head;
    QString condition;
    if (posWhere >= 0) {
        head = oldText.left(posWhere);
        // 5 is the length of "where". For "select a from t where b order by c" the clauses start
        // at 16 and 24, so the condition is the text from 21 to 23, trimmed to "b". A GROUP BY
        // between the two stays part of it.
        const qsizetype start = posWhere + 5;
        const qsizetype end = posOrder > posWhere ? posOrder : oldText.size();
        condition = oldText.mid(start, end - start).trimmed();
    } else if (posOrder >= 0) {
        head = oldText.left(posOrder);
    } else {
        head = oldText;
    }

    QString newText = head;
    if (!condition.isEmpty())
        newText += QStringLiteral(" where ") + condition;
    const QString quoted = QuoteIdent(fieldName);
    // The direction is read back from the statement itself: the first click on a column sorts
    // ascending, the next finds the ascending mark and turns it to descending, and a third goes
    // back. Another column starts ascending, since its name is not in the mark.
    const QString direction =
        oldText.contains(
            QStringLiteral(" order by ") + quoted + QStringLiteral(" ASC /* ORDER ASC */"), Qt::CaseInsensitive)
        ? QStringLiteral(" DESC /* ORDER DESC */")
        : QStringLiteral(" ASC /* ORDER ASC */");
    newText += QStringLiteral(" order by ") + quoted + direction;

    try {
        query->Close();
        query->SQL.SetText(newText);
        RestoreParamsByName(query, saved);
        query->Open();
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        ShowError(QObject::tr("Erro no filtro!"));
        // Puts back the former text and values and reopens, so the list keeps its old order. The
        // final Abort stops the caller silently, as the message has already been shown.
        query->Close();
        query->SQL.SetText(oldText);
        RestoreParamsByName(query, saved);
        query->Open();
        Abort();
    }
}

} // namespace korva
