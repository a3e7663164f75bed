/*
 * Runs the modal search of variants 2 and 5: the caller's SELECT is wrapped and opened, the user
 * narrows it, and one column of the confirmed row comes back. The public Open overloads all end in
 * runOpen, which leaves the column list to the virtual prepareColumnList. Variant 5 uses that hook
 * and the query's AfterOpen event to keep ROWID out of sight. The caller's parameters live in
 * m_params for the length of one Open.
 */
#include "framework/search/C_PesquisaGlobal2.h"
#include "framework/search/C_PesquisaGlobal5.h"

#include "framework/ModalService.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "data/TParams.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace korva {

using namespace korva::search;

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent) : TF_PesquisaGlobal2(Variant::V2, parent)
{ }

TF_PesquisaGlobal2::TF_PesquisaGlobal2(Variant variant, QWidget *parent) : TF_PesquisaWrapped(variant, parent)
{
    setObjectName(variant == Variant::V2 ? QStringLiteral("F_PesquisaGlobal2") : QStringLiteral("F_PesquisaGlobal5"));
}

QVariant TF_PesquisaGlobal2::Open(
    const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style)
{
    return runOpen(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, const QVariantMap &Params, int ResultField, int DefaultField,
    int DefaultOperator, pgStyle Style)
{
    m_params = Params;
    // Clears the parameters on each way out, an exception included. The overload without
    // parameters shares runOpen and would otherwise try to bind the names of an earlier statement.
    struct Limpa
    {
        QVariantMap &p;
        ~Limpa() { p.clear(); }
    } limpa {m_params};
    return runOpen(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

void TF_PesquisaGlobal2::prepareColumnList(int defaultField, int defaultOperator)
{
    fillColumnList(defaultField, defaultOperator);
}

QVariant TF_PesquisaGlobal2::runOpen(const QString &sql, int resultField, int defaultField, int defaultOperator,
    pgStyle style, const QString &orderField)
{
    // The closer acts when runOpen returns, so whatever the caller needs from the chosen row is
    // copied out before then.
    QueryCloser closer {Query};

    setResult(0);
    Query->Close();
    QStringList lines = wrap(sql);
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + QuoteIdent(orderField.trimmed());
    Query->SQL.Assign(lines);
    // the values survive the searches and orderings that rewrite the text (same names)
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) {
        TParam *p = Query->ParamByName(it.key());
        const int tipo = it.value().typeId();
        if (tipo == QMetaType::LongLong || tipo == QMetaType::Int || tipo == QMetaType::ULongLong
            || tipo == QMetaType::UInt)
            p->SetDataType(ftFloat);
        p->SetValue(it.value());
    }
    {
        WaitCursor wait;
        Query->Open();
    }
    m_fields = Query->FieldNames();

    m_panelInUse = style == pgWordSearch;
    Panel1->setVisible(m_panelInUse);
    m_searchButton->setVisible(m_panelInUse);
    m_searchAction->setEnabled(m_panelInUse);
    if (m_panelInUse)
        prepareColumnList(defaultField, defaultOperator);

    // Emptied before the dialog is shown, so that after Cancel LinhaEscolhida does not give the
    // row of an earlier Open.
    m_escolhida.clear();
    if (ShowModal(this) != QDialog::Accepted)
        return {};
    if (Query->Active() && !Query->IsEmpty())
        for (TField *f : Query->FieldList())
            m_escolhida.insert(f->FieldName(), f->Value());
    return ColumnValue(resultField);
}

// ---------------------------------------------------------------------------------------

namespace {
bool isRowId(const QString &name)
{
    return name.toUpper() == QLatin1String("ROWID");
}
} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent) : TF_PesquisaGlobal2(Variant::V5, parent)
{
    // Tied to the query's opening, not to Open, so that the reopening done by a search or a title
    // click hides the columns again.
    Query->AfterOpen = [this](TDataSet *) {
        hideRowIdColumns();
    };
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
    pgStyle Style, const QString &OrderField)
{
    return runOpen(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

void TF_PesquisaGlobal5::prepareColumnList(int defaultField, int defaultOperator)
{
    fillColumnList(defaultField, defaultOperator);
    // Counts down because a removal shifts the later items: with CODIGO, ROWID, NOME, removing
    // index 1 moves NOME there, and index 0 is still to be checked. The default position was
    // applied before this, so it counts ROWID.
    for (int i = ComboBox1->count() - 1; i >= 0; --i)
        if (isRowId(ComboBox1->itemText(i)))
            ComboBox1->removeItem(i);
}

void TF_PesquisaGlobal5::hideRowIdColumns()
{
    // The field is only made invisible and stays in the field list, so LinhaEscolhida still
    // carries its value.
    for (TField *f : Query->FieldList())
        if (isRowId(f->FieldName()))
            f->SetVisible(false);
}

} // namespace korva
