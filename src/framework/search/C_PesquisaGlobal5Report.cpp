/*
 * Runs the report search: a grid over the wrapped statement, with an optional SEL check-mark
 * column and an optional filter on an active column, returning the chosen values as strings. Open
 * builds the statement, works out which columns are shown, searched or used as the filter, and
 * then shows the dialog; buildResult reads the rows before the query closes. Each search rebuilds
 * the statement from parametrosPesquisa, so those parameters must stay intact until the result is
 * built. Marks are edits of SEL in the open dataset, made by the model, the three buttons or a
 * double click. ReportModel draws from that same dataset and its current row.
 */
#include "framework/search/C_PesquisaGlobal5Report.h"

#include "data/DbExceptions.h"
#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "framework/controls/BindView.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

using namespace korva::search;

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {
constexpr int DataColumns = 9; // the grid's fixed data columns
}

// The grid's model: the SEL column as a check mark, inactive rows in red.
class ReportModel : public TDataSetModel
{
public:
    ReportModel(TDataSource *source, QObject *parent) : TDataSetModel(source, parent) { }
    bool checkColumn = false; // column 0 is SEL
    QString activeField;      // empty: no colouring

    // The first rule that applies wins: check mark, focused row, active colouring, then the base
    // model. A focused inactive row is therefore white on navy, not red.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (checkColumn && index.column() == 0) {
            if (role == Qt::CheckStateRole)
                return rowValue(index.row(), QStringLiteral("SEL")).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
            // Empty text keeps the 0 or 1 from being drawn beside the check box. Other roles go on
            // below, so this column takes the row's colours too.
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return {};
        }
        const bool focused = DataSet() && DataSet()->Active() && DataSet()->CurrentRow() == index.row();
        if (focused && role == Qt::BackgroundRole)
            return TF_PesquisaGlobal5Report::CorFundoFocado();
        if (focused && role == Qt::ForegroundRole)
            return TF_PesquisaGlobal5Report::CorTextoFocado();
        if (role == Qt::ForegroundRole && !activeField.isEmpty()) {
            const QVariant v = rowValue(index.row(), activeField);
            // Only a value whose text is "1" counts as active; null, 0 or 2 turns the row red.
            if (v.isNull() || v.toString() != QLatin1String("1"))
                return QColor(Qt::red);
            return QColor(Qt::black);
        }
        return TDataSetModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = TDataSetModel::flags(index) & ~Qt::ItemIsEditable;
        if (checkColumn && index.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // The check mark of SEL is the one thing that can be written through the grid; any other
        // edit is refused here.
        if (!(checkColumn && index.column() == 0 && role == Qt::CheckStateRole))
            return false;
        TDataSet *ds = DataSet();
        if (!ds || !ds->Active())
            return false;
        bool ok = RunGuarded([&] {
            // Edit works on the current record, so the clicked row must become current first. If a
            // step fails, RunGuarded gives false and the view is not told of a change.
            ds->GotoRow(index.row());
            ds->Edit();
            ds->FieldByName(QStringLiteral("SEL"))->SetAsInteger(value.toInt() == Qt::Checked ? 1 : 0);
            ds->Post();
        });
        if (ok)
            emit dataChanged(index, index);
        return ok;
    }

private:
    // Reads a cell of any row without moving the current record, which painting must not do. A
    // closed dataset or an absent field gives a null value, so a missing SEL shows as unchecked.
    QVariant rowValue(int row, const QString &field) const
    {
        TDataSet *ds = DataSet();
        if (!ds || !ds->Active())
            return {};
        TField *f = ds->FindField(field);
        return f ? ds->RowValue(row, f->Index()) : QVariant();
    }
};

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent) : TF_PesquisaWrapped(Variant::Report, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    m_reportModel = new ReportModel(DS_Query, DBGrid1);
    m_reportModel->ReadOnly = true;
    DBGrid1->setModel(m_reportModel);
    BindView(m_reportModel, DBGrid1);
    // The base's model is deleted only after the grid has been given the new one, and Model is
    // then redirected because the title click looks up its field through it.
    delete Model;
    Model = m_reportModel;
    // The focused row in white on navy, also while the grid has no focus.
    QPalette gridPalette = DBGrid1->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        gridPalette.setColor(g, QPalette::Highlight, CorFundoFocado());
        gridPalette.setColor(g, QPalette::HighlightedText, CorTextoFocado());
    }
    DBGrid1->setPalette(gridPalette);
    // Repaints the whole viewport, since a move changes two rows: the one losing the focus colours
    // and the one gaining them.
    connect(m_reportModel, &TDataSetModel::currentRowChanged, DBGrid1, [this] { DBGrid1->viewport()->update(); });

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *ml = new QHBoxLayout(pnlMultiplasSelecao);
    ml->setContentsMargins(4, 0, 4, 0);
    btnSelecionarTodos = new QToolButton(pnlMultiplasSelecao);
    btnDesmarcarTodos = new QToolButton(pnlMultiplasSelecao);
    btnInverterSelecao = new QToolButton(pnlMultiplasSelecao);
    btnSelecionarTodos->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    btnDesmarcarTodos->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    btnInverterSelecao->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ml->addWidget(btnSelecionarTodos);
    ml->addWidget(btnDesmarcarTodos);
    ml->addWidget(btnInverterSelecao);
    ml->addStretch();
    mainLayout()->insertWidget(2, pnlMultiplasSelecao);

    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto *al = new QHBoxLayout(pnlAtivo);
    al->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    al->addWidget(chkAtivos);
    al->addWidget(chkInativos);
    panelLayout()->addWidget(pnlAtivo);

    ConnectHandler(btnSelecionarTodos, &QToolButton::clicked, this, [this] { Marcar(Marca::Todos); });
    ConnectHandler(btnDesmarcarTodos, &QToolButton::clicked, this, [this] { Marcar(Marca::Nenhum); });
    ConnectHandler(btnInverterSelecao, &QToolButton::clicked, this, [this] { Marcar(Marca::Inverter); });
    // Connected after chkAtivos received its initial check, so building the dialog starts no
    // search. From here on a toggle of either box searches at once.
    ConnectHandler(chkAtivos, &QCheckBox::toggled, this, [this] { B_PesquisaClick(); });
    ConnectHandler(chkInativos, &QCheckBox::toggled, this, [this] { B_PesquisaClick(); });

    // Comes after the widgets are created because it sets their texts. The base constructor could
    // not reach this override by a virtual call.
    TF_PesquisaGlobal5Report::retranslateUi();
    LimparParametrosPesquisa();
}

void TF_PesquisaGlobal5Report::retranslateUi()
{
    TF_PesquisaWrapped::retranslateUi();
    btnSelecionarTodos->setToolTip(tr("Selecionar Todos"));
    btnDesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    btnInverterSelecao->setToolTip(tr("Inverter Seleção"));
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
}

void TF_PesquisaGlobal5Report::LimparParametrosPesquisa()
{
    // Resets the active column name as well, so a name that Open filled in for one caller is not
    // carried to the next.
    parametrosPesquisa = TParametrosPesquisa();
}

void TF_PesquisaGlobal5Report::MontarSqlPesquisa()
{
    Query->Close();
    Query->SQL.Assign(wrap(parametrosPesquisa.Sql));
    Query->Open();
}

QString TF_PesquisaGlobal5Report::trailingOrderLine() const
{
    // A null string means that no title has been clicked since Open; DBGrid1TitleClick relies on
    // it to know that there is no order line to take off.
    if (m_orderField.isEmpty())
        return QString();
    return QStringLiteral("ORDER BY ") + QuoteIdent(m_orderField)
        + (m_orderDesc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

void TF_PesquisaGlobal5Report::DBGrid1TitleClick(int column)
{
    TField *field = Model->FieldAt(column);
    if (!field || !Query->Active())
        return;
    const QString name = field->FieldName();
    if (multi() && name.toUpper() == QLatin1String("SEL"))
        return; // the check marks are no column of the statement
    WaitCursor wait;
    // Marked rows, by their values, to mark again in the new order.
    QList<QVariantList> marked;
    TField *sel = multi() ? Query->FindField(QStringLiteral("SEL")) : nullptr;
    // A row is recognised by all its values except SEL, because row numbers change with the order
    // and SEL is the very value to be restored.
    auto valuesOf = [&](int row) {
        QVariantList v;
        for (int c = 0; c < Query->FieldCount(); ++c)
            if (!sel || c != sel->Index())
                v << Query->RowValue(row, c);
        return v;
    };
    if (sel)
        for (int r = 0; r < Query->RowCount(); ++r)
            if (Query->RowValue(r, sel->Index()).toInt() == 1)
                marked << valuesOf(r);

    QStringList lines = Query->SQL.Lines();
    // Must be computed before the order fields change, since it has to equal the line written by
    // the previous click. Without its removal the statement would end in two ORDER BY lines.
    const QString previous = trailingOrderLine();
    if (!previous.isNull() && !lines.isEmpty() && lines.last() == previous)
        lines.removeLast();
    // Clicking NOME twice gives ASC, then DESC; a click on CODIGO after that gives ASC again.
    m_orderDesc = name == m_orderField ? !m_orderDesc : false;
    m_orderField = name;
    lines.append(trailingOrderLine());
    // The parameter values survive the change of text (same names).
    Query->SQL.Assign(lines);
    Query->Open();

    if (sel && !marked.isEmpty()) {
        Query->DisableControls();
        try {
            for (int r = 0; r < Query->RowCount() && !marked.isEmpty(); ++r) {
                const int i = marked.indexOf(valuesOf(r));
                if (i < 0)
                    continue;
                // Each remembered mark is used once. If two rows have equal values and one was
                // marked, only the first of them in the new order is marked again.
                marked.removeAt(i);
                Query->GotoRow(r);
                Query->Edit();
                sel->SetAsInteger(1);
                Query->Post();
            }
            Query->First();
        } catch (...) {
            // Display updates must be switched back on before the exception goes on, or the grid
            // would stay frozen.
            Query->EnableControls();
            throw;
        }
        Query->EnableControls();
    }
}

QString TF_PesquisaGlobal5Report::extraConditionLine() const
{
    if (!activeFilterOn())
        return QString();
    const bool a = chkAtivos->isChecked();
    const bool i = chkInativos->isChecked();
    if (a && !i)
        return QStringLiteral(" AND %1 = 1 ").arg(QuoteIdent(m_activeField));
    if (i && !a)
        return QStringLiteral(" AND %1 = 0 ").arg(QuoteIdent(m_activeField));
    // Both boxes checked means no restriction. Neither checked would end here too, but
    // B_PesquisaClick refuses that choice before it rebuilds the statement.
    return QStringLiteral("");
}

void TF_PesquisaGlobal5Report::B_PesquisaClick()
{
    // Off while Open prepares the dialog, when the columns and the filter are not settled yet.
    if (!m_panelInUse)
        return;
    if (activeFilterOn() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ShowInformation(tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), this);
        return;
    }
    // A word the chosen column cannot take is refused before the list is rebuilt.
    if (Query->Active())
        Termo();
    // Starts again from the caller's statement before the base class applies the word, so a new
    // search does not narrow the previous one.
    MontarSqlPesquisa();
    TF_PesquisaWrapped::B_PesquisaClick();
}

void TF_PesquisaGlobal5Report::DBGrid1DblClick()
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    // Marks the row before confirming, so that buildResult includes it. It sets 1 instead of
    // toggling: a row already marked stays marked, and marks on other rows are kept.
    if (multi()) {
        Query->Edit();
        Query->FieldByName(QStringLiteral("SEL"))->SetAsInteger(1);
        Query->Post();
    }
    B_OKClick();
}

void TF_PesquisaGlobal5Report::Marcar(Marca marca)
{
    if (!Query->Active())
        Query->Open();
    if (Query->IsEmpty())
        return;
    TField *sel = Query->FieldByName(QStringLiteral("SEL"));
    // The loop moves through the whole dataset; the bookmark brings the user back to the row they
    // were on.
    const TBookmark here = Query->GetBookmark();
    Query->DisableControls();
    try {
        Query->First();
        while (!Query->Eof()) {
            // Inverting turns 1 into 0 and any other value into 1, so SEL holds only 0 or 1
            // afterwards.
            int v = marca == Marca::Todos ? 1 : marca == Marca::Nenhum ? 0 : (sel->AsInteger() == 1 ? 0 : 1);
            Query->Edit();
            sel->SetAsInteger(v);
            Query->Post();
            Query->Next();
        }
        Query->GotoBookmark(here);
    } catch (...) {
        Query->EnableControls();
        throw;
    }
    Query->EnableControls();
}

void TF_PesquisaGlobal5Report::bindColumns()
{
    QStringList columns;
    for (const QString &f : m_fields) {
        // The active column is not displayed; its value only colours the rows.
        if (!m_activeField.isEmpty() && f.compare(m_activeField, Qt::CaseInsensitive) == 0)
            continue;
        // SEL is taken as the check column only when no column has been accepted before it,
        // because the model draws check marks in column 0 alone.
        if (multi() && columns.isEmpty() && f.toUpper() == QLatin1String("SEL")) {
            columns << f;
            continue;
        }
        // SEL does not count towards the limit: with SEL first and twelve more columns, the grid
        // shows SEL and the next nine. The others are still read by buildResult.
        if (columns.size() - (multi() ? 1 : 0) < DataColumns)
            columns << f;
    }
    m_reportModel->checkColumn = multi() && !columns.isEmpty() && columns.first().toUpper() == QLatin1String("SEL");
    m_reportModel->activeField = m_activeField;
    m_reportModel->SetColumns(columns);
    if (multi())
        m_reportModel->setHeaderData(0, Qt::Horizontal, QString());
    // Up to three columns share the grid's width; with more, each is as wide as its contents.
    if (columns.size() > 3)
        DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    else
        DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    QueryCloser closer {Query};
    try {
        setResult(0);
        // Keeps B_PesquisaClick idle during the preparation; it is switched on just before the
        // dialog is shown.
        m_panelInUse = false;
        m_orderField.clear(); // each caller's list starts in its own order
        m_orderDesc = false;
        pnlMultiplasSelecao->setVisible(multi());
        // A plain text search, so it also matches ATIVO in a condition or inside a longer name.
        // The loop below settles it: without a column of exactly that name, ignoring case, there
        // is no filter.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty()
            && parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        MontarSqlPesquisa();
        m_fields = Query->FieldNames();
        // The active column must be one of the statement's own columns.
        m_activeField.clear();
        for (const QString &f : m_fields)
            if (!parametrosPesquisa.nomeCampoAtivo.isEmpty()
                && f.compare(parametrosPesquisa.nomeCampoAtivo.trimmed(), Qt::CaseInsensitive) == 0)
                m_activeField = f;
        pnlAtivo->setVisible(activeFilterOn());

        Panel1->setVisible(true);
        m_searchButton->setVisible(true);
        m_searchAction->setEnabled(true);
        bindColumns();
        QStringList searchable;
        for (const QString &f : m_fields) {
            if (f == m_activeField)
                continue;
            if (multi() && f.toUpper() == QLatin1String("SEL"))
                continue;
            searchable << f;
        }
        // The field list is narrowed only while the search box is filled, then put back. With SEL,
        // CODIGO, NOME and ATIVO in multi-select mode, CODIGO and NOME are offered, so
        // DefaultField 2 means NOME.
        const QStringList all = m_fields;
        m_fields = searchable;
        fillColumnList(parametrosPesquisa.DefaultField.toInt(), parametrosPesquisa.DefaultOperator.toInt());
        m_fields = all;
        m_panelInUse = true;

        const int code = ShowModal(this);
        if (code != QDialog::Accepted) {
            LimparParametrosPesquisa();
            return std::nullopt;
        }
        // Built before the parameters are reset, because it depends on the multi-select flag and
        // ResultField, and before the closer ends the query.
        QStringList list = buildResult();
        LimparParametrosPesquisa();
        return list;
    } catch (...) {
        // A failure gives the caller the same nullopt as Cancel, and the parameters are reset here
        // as well.
        LimparParametrosPesquisa();
        return std::nullopt;
    }
}

// An empty list is a confirmed answer without values, for instance OK with several rows and none
// marked; Open keeps nullopt for Cancel and failure.
QStringList TF_PesquisaGlobal5Report::buildResult() const
{
    QStringList list;
    if (!Query->Active() || Query->IsEmpty())
        return list;
    if (multi()) {
        // A single row is returned whole, whether marked or not, and includes SEL. The caller then
        // gets one string per column instead of one per marked row.
        if (Query->RecordCount() == 1) {
            for (int c = 0; c < Query->FieldCount(); ++c)
                list << Query->RowValue(0, c).toString();
            return list;
        }
        TField *sel = Query->FieldByName(QStringLiteral("SEL"));
        // Zero-based, with SEL at 0: for a marked row 1, 7, Ana and ResultField 1, "7" is added. A
        // position outside the columns adds nothing.
        const int rf = parametrosPesquisa.ResultField.toInt();
        for (int r = 0; r < Query->RowCount(); ++r)
            if (Query->RowValue(r, sel->Index()).toInt() == 1 && rf >= 0 && rf < Query->FieldCount())
                list << Query->RowValue(r, rf).toString();
        return list;
    }
    // Without multi-select the list holds every column of the current row, in statement order, and
    // ResultField plays no part.
    for (int c = 0; c < Query->FieldCount(); ++c)
        list << Query->Fields(c)->AsString();
    return list;
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *e)
{
    TF_PesquisaWrapped::showEvent(e);
    Word_Search->setFocus();
    Word_Search->selectAll();
    // Signals are blocked while the boxes return to active only, since each change would otherwise
    // start its own search inside the show event. The one search queued below covers both.
    chkInativos->blockSignals(true);
    chkAtivos->blockSignals(true);
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    chkInativos->blockSignals(false);
    chkAtivos->blockSignals(false);
    // Run from the event loop: a single hit confirms the dialog, which must then end the
    // modal loop that is about to start.
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { B_PesquisaClick(); }); });
}

} // namespace korva
