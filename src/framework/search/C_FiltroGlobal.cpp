/*
 * Lets the user build a WHERE criterion and an ORDER BY list for a list's query, then runs the
 * query with them. AplicaFiltroGlobal() fills the dialog from the saved state and calls Filtro(),
 * which loads the column lists and either shows the dialog or, when hidden, goes straight to
 * runOk(). The buttons append SQL fragments to the criterion memo; runOk() wraps the base
 * statement in a sub-select, tries it without rows and leaves the final text in ResultCommand. The
 * base statement, memo and chosen order must be set before Filtro() is called.
 * AplicaFiltroGlobal() then puts the new text into the query and restores the old one if the
 * statement tries to write.
 */
#include "framework/search/C_FiltroGlobal.h"

#include "data/DbExceptions.h"
#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/search/SearchCommon.h"
#include "data/TDataSet.h"
#include "data/TField.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace korva {

using namespace korva::search;

namespace {
// Serves both as the mark on a chosen item and as SQL text. The leading blank belongs to it: a
// column named "desc" is not taken for a descending mark.
const QString Desc = QStringLiteral(" desc");

// Delphi-style comma text: items with blanks, commas or quotes in double quotes.
QString toCommaText(const QStringList &items)
{
    QStringList out;
    for (const QString &s : items) {
        // The descending mark contains a blank, so such items get quoted: NOME and DATA desc
        // become NOME,"DATA desc". A quote inside an item is doubled, which fromCommaText()
        // undoes.
        if (s.contains(QLatin1Char(' ')) || s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"'))) {
            QString q = s;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out << s;
        }
    }
    return out.join(QLatin1Char(','));
}

// Reverses toCommaText() in one pass over the characters, with quoted telling whether a comma
// separates items or belongs to one. Blanks outside quotes are kept as text, so an unquoted DATA
// desc is still read as one item.
QStringList fromCommaText(const QString &text)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, two quotes in a row stand for one character; the extra step of i
                // skips the second so that it does not close the item.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cur += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            out << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    // The last item has no comma after it and is added here.
    if (any || !cur.isEmpty())
        out << cur;
    // Empty items are dropped, so an empty text or a stray comma does not add a nameless column to
    // the order.
    out.removeAll(QString());
    return out;
}

QString stripDesc(const QString &item)
{
    // "DATA desc" gives "DATA"; a name without the mark comes back unchanged. Case is ignored, so
    // " DESC" is removed too.
    return item.endsWith(Desc, Qt::CaseInsensitive) ? item.left(item.size() - Desc.size()) : item;
}

// Used when two statements are compared, so that a difference in the final line breaks alone does
// not count as a new filter.
QString withoutTrailingBreaks(QString s)
{
    while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r')))
        s.chop(1);
    return s;
}
} // namespace

TF_FiltroGlobal::TF_FiltroGlobal(QWidget *parent) : TFilter(parent)
{
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    Query1 = new TQuery(this);
    Query1->SetName(QStringLiteral("Query1"));
    // Starting value only; Filtro() later points the query at the database of the list being
    // filtered.
    Query1->SetDatabaseName(QStringLiteral("Data_Base"));

    auto *root = new QVBoxLayout(ClientArea());
    PageControl1 = new QTabWidget(ClientArea());
    root->addWidget(PageControl1);

    // Criterion page.
    auto *page1 = new QWidget;
    auto *g1 = new QGridLayout(page1);
    ListFieldWhere = new QListWidget(page1);
    ListFieldWhere->setObjectName(QStringLiteral("ListFieldWhere"));
    ListFieldWhere->setSortingEnabled(true);
    MemoWhere = new QPlainTextEdit(page1);
    MemoWhere->setObjectName(QStringLiteral("MemoWhere"));
    B_Limpar = new QPushButton(page1);
    B_Restaurar = new QPushButton(page1);
    g1->addWidget(new QLabel(tr("Campos disponíveis"), page1), 0, 0);
    g1->addWidget(new QLabel(tr("Critério"), page1), 0, 1);
    g1->addWidget(ListFieldWhere, 1, 0, 2, 1);
    g1->addWidget(MemoWhere, 1, 1);
    auto *memoButtons = new QHBoxLayout;
    memoButtons->addWidget(B_Limpar);
    memoButtons->addWidget(B_Restaurar);
    memoButtons->addStretch();
    g1->addLayout(memoButtons, 2, 1);
    auto *ops = new QGroupBox(tr("Operadores"), page1);
    auto *og = new QGridLayout(ops);
    // Makes an operator button with its object name, caption and hint, and places it in the
    // operator grid at row r, column c.
    auto mk = [&](const QString &name, const QString &caption, const QString &hint, int r, int c) {
        auto *b = new QPushButton(caption, ops);
        b->setObjectName(name);
        b->setToolTip(hint);
        og->addWidget(b, r, c);
        return b;
    };
    B_Igual = mk(QStringLiteral("B_Igual"), QStringLiteral("="), tr("Igual"), 0, 0);
    B_Diferente = mk(QStringLiteral("B_Diferente"), QStringLiteral("<>"), tr("Diferente"), 0, 1);
    B_Menor = mk(QStringLiteral("B_Menor"), QStringLiteral("<"), tr("Menor"), 0, 2);
    B_MenorIgual = mk(QStringLiteral("B_MenorIgual"), QStringLiteral("<="), tr("Menor ou Igual"), 0, 3);
    B_Maior = mk(QStringLiteral("B_Maior"), QStringLiteral(">"), tr("Maior"), 0, 4);
    B_MaiorIgual = mk(QStringLiteral("B_MaiorIgual"), QStringLiteral(">="), tr("Maior ou Igual"), 0, 5);
    B_AbreParenteses = mk(QStringLiteral("B_AbreParenteses"), QStringLiteral("("), tr("Abre Parênteses"), 0, 6);
    B_FechaParenteses = mk(QStringLiteral("B_FechaParenteses"), QStringLiteral(")"), tr("Fecha Parênteses"), 0, 7);
    B_E = mk(QStringLiteral("B_E"), tr("E"), QString(), 1, 0);
    B_OU = mk(QStringLiteral("B_OU"), tr("OU"), QString(), 1, 1);
    B_IniciadoPor = mk(QStringLiteral("B_IniciadoPor"), tr("Iniciado por"), QString(), 1, 2);
    B_Contendo = mk(QStringLiteral("B_Contendo"), tr("Contendo"), QString(), 1, 3);
    B_FinalizadoPor = mk(QStringLiteral("B_FinalizadoPor"), tr("Finalizado por"), QString(), 1, 4);
    B_Periodo = mk(QStringLiteral("B_Periodo"), tr("Período"), QString(), 1, 5);
    g1->addWidget(ops, 3, 0, 1, 2);
    PageControl1->addTab(page1, tr("Critério de Seleção"));

    // Ordering page.
    auto *page2 = new QWidget;
    auto *g2 = new QGridLayout(page2);
    ListFieldOrder = new QListWidget(page2);
    ListFieldOrder->setObjectName(QStringLiteral("ListFieldOrder"));
    ListFieldOrder->setSortingEnabled(true);
    // Not sorted, unlike the two lists of available fields: the position of the items is the
    // priority in the ORDER BY.
    ListFieldOrderSelect = new QListWidget(page2);
    ListFieldOrderSelect->setObjectName(QStringLiteral("ListFieldOrderSelect"));
    B_Adiciona = new QPushButton(page2);
    B_Remove = new QPushButton(page2);
    CB_Decrescente = new QCheckBox(page2);
    CB_Decrescente->setObjectName(QStringLiteral("CB_Decrescente"));
    g2->addWidget(new QLabel(tr("Campos disponíveis"), page2), 0, 0);
    g2->addWidget(new QLabel(tr("Classificar por"), page2), 0, 2);
    g2->addWidget(ListFieldOrder, 1, 0, 4, 1);
    g2->addWidget(B_Adiciona, 1, 1);
    g2->addWidget(B_Remove, 2, 1);
    g2->addWidget(CB_Decrescente, 3, 1);
    g2->addWidget(ListFieldOrderSelect, 1, 2, 4, 1);
    PageControl1->addTab(page2, tr("Classificação"));

    ConnectHandler(B_Limpar, &QPushButton::clicked, this, [this] { MemoWhere->clear(); });
    // Goes back to the criterion as it stood when Filtro() was called, not to an empty one.
    ConnectHandler(B_Restaurar, &QPushButton::clicked, this, [this] { MemoWhere->setPlainText(StrWhere); });
    ConnectHandler(
        B_Igual, &QPushButton::clicked, this, [this] { Expressao(tr("Valor igual a"), QStringLiteral("=")); });
    ConnectHandler(
        B_Diferente, &QPushButton::clicked, this, [this] { Expressao(tr("Diferente de"), QStringLiteral("<>")); });
    ConnectHandler(B_Menor, &QPushButton::clicked, this, [this] { Expressao(tr("Menor que"), QStringLiteral("<")); });
    ConnectHandler(
        B_MenorIgual, &QPushButton::clicked, this, [this] { Expressao(tr("Menor ou igual a"), QStringLiteral("<=")); });
    ConnectHandler(B_Maior, &QPushButton::clicked, this, [this] { Expressao(tr("Maior que"), QStringLiteral(">")); });
    ConnectHandler(
        B_MaiorIgual, &QPushButton::clicked, this, [this] { Expressao(tr("Maior ou igual a"), QStringLiteral(">=")); });
    ConnectHandler(B_AbreParenteses, &QPushButton::clicked, this, [this] { append(QStringLiteral(" ( ")); });
    ConnectHandler(B_FechaParenteses, &QPushButton::clicked, this, [this] { append(QStringLiteral(" ) ")); });
    // The caption is translated but the text added is the SQL keyword, whatever the language of
    // the window.
    ConnectHandler(B_E, &QPushButton::clicked, this, [this] { append(QStringLiteral(" AND ")); });
    ConnectHandler(B_OU, &QPushButton::clicked, this, [this] { append(QStringLiteral(" OR ")); });
    ConnectHandler(B_IniciadoPor, &QPushButton::clicked, this, [this] { ExpressaoLike(1); });
    ConnectHandler(B_Contendo, &QPushButton::clicked, this, [this] { ExpressaoLike(2); });
    ConnectHandler(B_FinalizadoPor, &QPushButton::clicked, this, [this] { ExpressaoLike(3); });
    ConnectHandler(B_Periodo, &QPushButton::clicked, this, [this] { Periodo(); });
    ConnectHandler(B_Adiciona, &QPushButton::clicked, this, [this] { Adiciona(); });
    ConnectHandler(B_Remove, &QPushButton::clicked, this, [this] { Remove(); });
    // A double click does the same as the button; the clicked item is the current one, which
    // Adiciona() works on.
    ConnectHandler(ListFieldOrder, &QListWidget::itemDoubleClicked, this, [this] { Adiciona(); });
    ConnectHandler(ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this, [this] { Remove(); });
    TF_FiltroGlobal::retranslateUi();
    resize(620, 420);
}

void TF_FiltroGlobal::retranslateUi()
{
    TFilter::retranslateUi();
    setWindowTitle(tr("Filtro"));
    B_Limpar->setText(tr("&Limpar"));
    B_Restaurar->setText(tr("&Restaurar"));
    B_Adiciona->setText(tr("&Adiciona >>"));
    B_Remove->setText(tr("<< &Remove"));
    CB_Decrescente->setText(tr("Decrescente"));
}

QString TF_FiltroGlobal::selectedColumn() const
{
    const QListWidgetItem *item = ListFieldWhere->currentItem();
    // A list can have a current item that is not selected, so both are checked. The callers that
    // build an expression treat an empty result as "no column chosen".
    return item && item->isSelected() ? item->text() : QString();
}

void TF_FiltroGlobal::append(const QString &text)
{
    // Adds at the end whatever the cursor position. Setting the whole text also resets the memo's
    // undo history.
    MemoWhere->setPlainText(MemoWhere->toPlainText() + text);
}

QString TF_FiltroGlobal::FormataValor(const QString &value) const
{
    const QString column = selectedColumn();
    // The type of the chosen column decides how the value is written. A column that is not found,
    // or a missing query, falls back to text.
    TField *field = MTable ? MTable->FindField(column) : nullptr;
    const ValueClass cls = field ? ValueClassOf(field->DataType()) : ValueClass::Text;
    try {
        return FormatLiteral(cls, value, MsgDataInvalida());
    } catch (const ValueError &e) {
        ShowError(e.message);
        // Ends the whole click after the message, so no half-built expression reaches the memo;
        // Abort() must not return, since no value follows it.
        Abort();
    }
}

void TF_FiltroGlobal::Expressao(const QString &caption, const QString &op)
{
    QString value;
    if (!InputQuery(caption, caption, value, this))
        return;
    const QString column = selectedColumn();
    if (column.isEmpty()) {
        ShowError(tr("Selecione um campo disponível!"));
        return;
    }
    if (value.isEmpty())
        return;
    // FormataValor() runs before append(), so an invalid value stops here with the memo unchanged.
    // The blanks around the parts let it follow directly on text such as " AND ".
    append(QLatin1Char(' ') + QuoteIdent(column) + QLatin1Char(' ') + op + QLatin1Char(' ') + FormataValor(value));
}

void TF_FiltroGlobal::ExpressaoLike(int kind)
{
    const QString column = selectedColumn();
    if (column.isEmpty())
        DatabaseError(tr("Nenhum campo foi selecionado !"));
    const QString caption = kind == 1 ? tr("Iniciado por") : kind == 2 ? tr("Contendo") : tr("Finalizado por");
    QString value;
    // An empty value is treated like a cancel; the pattern would otherwise be just percent signs
    // and match any text.
    if (!InputQuery(caption, caption, value, this) || value.isEmpty())
        return;
    QString pattern;
    // Typing "Ana" gives "Ana%" for kind 1, "%Ana%" for 2 and "%Ana" for 3. Outer blanks are
    // removed only for kind 1; in the other two they are part of the search.
    if (kind == 1)
        pattern = value.trimmed() + QLatin1Char('%');
    else if (kind == 2)
        pattern = QLatin1Char('%') + value + QLatin1Char('%');
    else
        pattern = QLatin1Char('%') + value;
    TField *field = MTable ? MTable->FindField(column) : nullptr;
    const bool text = !field || ValueClassOf(field->DataType()) == ValueClass::Text;
    // LIKE compares text, so a column of another type is cast first; this lets a number or date be
    // searched by its digits.
    const QString ident = text ? QuoteIdent(column) : QStringLiteral("CAST(%1 AS text)").arg(QuoteIdent(column));
    // The pattern is formatted as text on purpose. FormataValor() would go by the column's type,
    // and a pattern with percent signs is no number or date.
    append(QLatin1Char(' ') + ident + QStringLiteral(" like ") + FormatLiteral(ValueClass::Text, pattern, QString()));
}

void TF_FiltroGlobal::Periodo()
{
    const QString column = selectedColumn();
    if (column.isEmpty()) {
        ShowError(tr("Selecione um campo disponível!"));
        return;
    }
    QString first, second;
    if (!InputQuery(tr("Período"), tr("Valor Inicial"), first, this))
        return;
    if (!InputQuery(tr("Período"), tr("Valor Final"), second, this))
        return;
    // Both limits are converted before anything is appended, so a bad second value does not leave
    // half a BETWEEN in the memo. BETWEEN includes both limits.
    const QString a = FormataValor(first);
    const QString b = FormataValor(second);
    append(QLatin1Char(' ') + QuoteIdent(column) + QStringLiteral(" BETWEEN ") + a + QStringLiteral(" AND ") + b);
}

void TF_FiltroGlobal::Adiciona()
{
    QListWidgetItem *item = ListFieldOrder->currentItem();
    if (!item)
        return;
    // The name is copied first because the item is deleted on the next line; takeItem() only
    // detaches it and leaves the deletion to the caller.
    const QString name = item->text();
    delete ListFieldOrder->takeItem(ListFieldOrder->row(item));
    // The direction is fixed when the field is added. Changing the check box later does not affect
    // fields already chosen; they have to be removed and added again.
    ListFieldOrderSelect->addItem(CB_Decrescente->isChecked() ? name + Desc : name);
}

void TF_FiltroGlobal::Remove()
{
    QListWidgetItem *item = ListFieldOrderSelect->currentItem();
    if (!item)
        return;
    // The mark is taken off so that the field returns to the available list under its plain column
    // name, where the sorting puts it back in place.
    const QString name = stripDesc(item->text());
    delete ListFieldOrderSelect->takeItem(ListFieldOrderSelect->row(item));
    ListFieldOrder->addItem(name);
}

QString TF_FiltroGlobal::OrdemCommaText() const
{
    QStringList items;
    // Keeps the descending marks, so the text can be stored and given to SetOrdemCommaText() later
    // to rebuild the same list.
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        items << ListFieldOrderSelect->item(i)->text();
    return toCommaText(items);
}

void TF_FiltroGlobal::SetOrdemCommaText(const QString &text)
{
    // Call it before Filtro(), which leaves the fields chosen here out of the list of available
    // ones.
    ListFieldOrderSelect->clear();
    ListFieldOrderSelect->addItems(fromCommaText(text));
}

QString TF_FiltroGlobal::FormataOrdem() const
{
    // Only columns of the list's own statement, as quoted identifiers.
    const QStringList fields = MTable ? MTable->FieldNames() : QStringList();
    QStringList parts;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i) {
        const QString item = ListFieldOrderSelect->item(i)->text();
        const bool desc = item.endsWith(Desc, Qt::CaseInsensitive);
        const QString name = stripDesc(item);
        // A stored order can name a column that the current statement no longer has; it is skipped
        // instead of making the query fail. The comparison is case-sensitive, and without a query
        // no item passes.
        if (!fields.contains(name))
            continue;
        // The mark is added outside the quoted name, since it is a keyword and not part of the
        // identifier.
        parts << QuoteIdent(name) + (desc ? Desc : QString());
    }
    return parts.join(QLatin1Char(','));
}

QString TF_FiltroGlobal::Filtro(TQuery *MainTable, bool Oculto)
{
    // Comes first because the formatting methods look up the column types and names through it.
    MTable = MainTable;
    // The parameter values are saved here because runOk() gives them to the test query, and the
    // caller gives them to the list's query after its text changes.
    ParametersValues = SaveParams(MainTable);
    ParametersCount = int(ParametersValues.size());
    Query1->SetDatabase(QueryDatabase(MainTable));

    const QStringList fields = MainTable->FieldNames();
    ListFieldWhere->clear();
    ListFieldWhere->addItems(fields);
    QStringList chosen;
    // Fields already in the order are left out of the available list, so none is offered twice.
    // The marks are removed first, as the field names carry none.
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        chosen << stripDesc(ListFieldOrderSelect->item(i)->text());
    ListFieldOrder->clear();
    for (const QString &f : fields)
        if (!chosen.contains(f))
            ListFieldOrder->addItem(f);
    // Taken before the window opens, so that the restore button has the starting text to go back
    // to.
    StrWhere = MemoWhere->toPlainText();

    // Hidden mode runs the same check without a window. On a failure, as on a cancel below, the
    // query's own text is returned, which tells the caller that nothing is to change.
    if (Oculto)
        return runOk() ? ResultCommand : MainTable->SQL.Text();
    // Clears the result of an earlier run, so that it cannot be taken for an acceptance of this
    // one.
    setResult(0);
    if (ShowModal(this) == QDialog::Accepted)
        return ResultCommand;
    return MainTable->SQL.Text();
}

bool TF_FiltroGlobal::runOk()
{
    const QString memo = MemoWhere->toPlainText().trimmed();
    const QString extra = CONDICAO_EXTRA.trimmed();
    QString criterion;
    // Each part gets its own parentheses because AND binds tighter than OR. A memo of A = 1 OR B =
    // 2 with the extra C = 3 becomes (A = 1 OR B = 2) AND (C = 3); without them the extra
    // condition would apply to B = 2 alone.
    if (!memo.isEmpty() && !extra.isEmpty())
        criterion = QStringLiteral("(") + memo + QStringLiteral(") AND (") + extra + QStringLiteral(")");
    else if (!memo.isEmpty())
        criterion = QStringLiteral("(") + memo + QStringLiteral(")");
    else if (!extra.isEmpty())
        criterion = QStringLiteral("(") + extra + QStringLiteral(")");
    const QString ordem = FormataOrdem();
    // As a sub-select the base statement can have its own WHERE, joins or grouping, and the
    // criterion can refer to its result columns by name.
    const QString base = QStringLiteral("SELECT * FROM ( ") + SQL_MAINTABLE + QStringLiteral(") X");
    const QString orderPart = ordem.isEmpty() ? QString() : MarcadorOrderBy + QStringLiteral(" order by ") + ordem;
    // The false condition makes the server check syntax, names and types without returning rows.
    // It follows the parenthesised criterion, so an OR in the memo cannot get around it.
    const QString test = base
        + (criterion.isEmpty() ? QStringLiteral(" where 1 = 0")
                               : QStringLiteral(" where ") + criterion + QStringLiteral(" and 1 = 0"))
        + orderPart;
    // Same parts as the test without the false condition; with no criterion there is no WHERE at
    // all.
    ResultCommand = base + (criterion.isEmpty() ? QString() : QStringLiteral(" where ") + criterion) + orderPart;

    try {
        Query1->Close();
        Query1->SQL.SetText(test);
        // After the new text, because the values are matched by parameter name to the statement
        // now in the query.
        RestoreParamsByName(Query1, ParametersValues);
        // Lives until the end of the try block, so it covers the opening of the query and also
        // ends when an exception leaves the block.
        ReadOnlyScope readOnly(QueryDatabase(Query1));
        Query1->Open();
        Query1->Close();
    } catch (const EAbort &) {
        // An abort is not an error to report, so it passes through; this handler has to stand
        // before the general one, which would show it as a message.
        throw;
    } catch (...) {
        // Any other failure is shown to the user and returned as false, which keeps the dialog
        // open for a correction or makes a hidden run fall back to the old statement.
        Query1->Close();
        ShowError(MsgErroNoFiltro() + ExceptionMessage(std::current_exception()), this);
        return false;
    }
    return true;
}

void TF_FiltroGlobal::B_OKClick()
{
    // The base class handler runs only after a successful test, so an accepted dialog has a
    // ResultCommand that the server has already checked.
    if (runOk())
        TFilter::B_OKClick();
}

// ---------------------------------------------------------------------------------------

bool AplicaFiltroGlobal(
    TQuery *query, TEstadoFiltro &estado, bool oculto, const QString &condicaoExtra, QWidget *parent)
{
    // Text and parameters are saved before anything changes; they are needed for the comparison
    // below and for going back after a refused statement.
    const QString oldText = query->SQL.Text();
    const QVector<TParametroSalvo> oldParams = SaveParams(query);

    QString newText;
    QVector<TParametroSalvo> params;
    QString criterio, ordem;
    {
        // The inner block destroys the dialog, and its test query with it, before the list's query
        // is run again; what is needed later is copied out first.
        std::unique_ptr<TF_FiltroGlobal> dlg(new TF_FiltroGlobal(parent));
        dlg->SQL_MAINTABLE = estado.SQL_INICIAL_Filtro;
        dlg->MemoWhere->setPlainText(estado.ULTIMO_CRITERIO_Filtro);
        // A hidden call brings its own extra condition, which is stored below. A visible call uses
        // the stored one, so the user's criterion is added to that condition and does not replace
        // it.
        dlg->CONDICAO_EXTRA = oculto ? condicaoExtra : estado.ULTIMA_CONDICAO_EXTRA;
        dlg->SetOrdemCommaText(estado.ULTIMO_ORDER_BY_Filtro);
        newText = dlg->Filtro(query, oculto);
        params = dlg->ParametersValues;
        criterio = dlg->MemoWhere->toPlainText();
        ordem = dlg->OrdemCommaText();
        if (oculto)
            estado.ULTIMA_CONDICAO_EXTRA = dlg->CONDICAO_EXTRA;
    }
    // A cancelled dialog and a failed test both return the original text, so they end here with
    // false and the query stays open as it was.
    if (withoutTrailingBreaks(newText).compare(withoutTrailingBreaks(oldText), Qt::CaseInsensitive) == 0)
        return false;

    // Kept so that the saved criterion and order can go back together with the statement if it is
    // refused.
    const QString oldCriterio = estado.ULTIMO_CRITERIO_Filtro;
    const QString oldOrdem = estado.ULTIMO_ORDER_BY_Filtro;
    estado.ULTIMO_CRITERIO_Filtro = criterio;
    estado.ULTIMO_ORDER_BY_Filtro = ordem;

    WaitCursor wait;
    query->Close();
    query->SQL.SetText(newText);
    RestoreParamsByName(query, params);
    try {
        // Needed again although runOk() has tested the statement: that test returned no rows, so a
        // function that writes could run for the first time here.
        ReadOnlyScope readOnly(QueryDatabase(query));
        query->Open();
    } catch (const EDBEngineError &e) {
        // 25006 is the standard SQLSTATE for a write attempted in a read-only transaction. Other
        // database errors go on to the caller.
        if (e.SqlState() != QLatin1String("25006"))
            throw;
        // The statement tried to write: back to the list as it was.
        estado.ULTIMO_CRITERIO_Filtro = oldCriterio;
        estado.ULTIMO_ORDER_BY_Filtro = oldOrdem;
        query->Close();
        query->SQL.SetText(oldText);
        RestoreParamsByName(query, oldParams);
        // The read-only scope ended with the try block, so the old statement is opened again
        // outside it. The message comes afterwards, when the list is already back behind it.
        query->Open();
        ShowError(MsgErroNoFiltro() + e.Message(), parent);
        Abort();
    }
    // True tells the caller that the query is now open with the new statement and that the state
    // holds the criterion and order behind it.
    return true;
}

} // namespace korva
