// Connects the list templates' "&Filtro" and AplicaFiltro to the filter builders.

#include "framework/search/C_FiltroGlobal.h"
#include "framework/search/C_FiltroGlobal2.h"
#include "framework/C_EntryGrid.h"

#include "data/DbExceptions.h"
#include "framework/MessageService.h"
#include "data/TDataSet.h"
#include "data/TField.h"

#include <QPlainTextEdit>
#include <memory>

namespace korva {

using namespace korva::search;

namespace {

QString withoutTrailingBreaks(QString s)
{
    // Removes line feeds and carriage returns in any mix, so "x\r\n" gives "x"; an empty text ends
    // the loop at once.
    while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r')))
        s.chop(1);
    return s;
}

// Runs the filter dialog on the request and returns its statement, criterion, order and
// parameters. Executado is false when the trial was refused as a write; other errors of the trial
// reach the caller as exceptions.
TFiltroResultado runFiltroGlobal(TF_EntryGrid2 *list, TQuery *dataSet, const TFiltroPedido &pedido)
{
    TFiltroResultado r;
    std::unique_ptr<TF_FiltroGlobal> dlg(new TF_FiltroGlobal(list));
    dlg->SQL_MAINTABLE = pedido.SqlInicial;
    dlg->MemoWhere->setPlainText(pedido.Criterio);
    dlg->CONDICAO_EXTRA = pedido.CondicaoExtra;
    dlg->SetOrdemCommaText(pedido.OrderBy);
    // Taken before Filtro receives the query, so that the comparison below is with the statement
    // the list had.
    const QString kept = dataSet->SQL.Text();
    r.Sql = dlg->Filtro(dataSet, false);
    r.Criterio = dlg->MemoWhere->toPlainText();
    r.OrderBy = dlg->OrdemCommaText();
    for (const TParametroSalvo &p : std::as_const(dlg->ParametersValues))
        r.Parametros.append({p.Value, p.Name, int(p.DataType)});
    // What is needed from the dialog has been copied into r by now.
    dlg.reset();

    if (withoutTrailingBreaks(r.Sql).compare(withoutTrailingBreaks(kept), Qt::CaseInsensitive) == 0) {
        r.Sql = kept; // the list sees "nothing changed"
        r.Executado = true;
        return r;
    }
    // The list reopens the statement itself: try it first in a read-only transaction, so
    // that a criterion that writes never reaches the list.
    TQuery trial;
    trial.SetDatabase(QueryDatabase(dataSet));
    trial.SQL.SetText(r.Sql);
    // Parameters that the new text does not name are skipped. The type travels as an int in
    // TFiltroParametro and is cast back here.
    for (const TFiltroParametro &p : std::as_const(r.Parametros))
        if (TParam *param = trial.Params.FindParam(p.Nome)) {
            param->SetDataType(TFieldType(p.Tipo));
            param->SetValue(p.Valor);
        }
    // The scope object lives inside the try block, so the transaction is already rolled back when
    // a handler runs and no transaction of the trial stays open behind the error message.
    try {
        ReadOnlyScope readOnly(QueryDatabase(&trial));
        trial.Open();
        trial.Close();
    } catch (const EDBEngineError &e) {
        // 25006 is the SQLSTATE for a write in a read-only transaction; an error with another
        // state, such as a syntax error, is passed on unchanged.
        if (e.SqlState() != QLatin1String("25006"))
            throw;
        ShowError(MsgErroNoFiltro() + e.Message(), list);
        r.Executado = false;
        return r;
    }
    r.Executado = true;
    return r;
}

bool runAplicaFiltro(TF_EntryGrid2 *list, TQuery *dataSet, const QString &condicao)
{
    TEstadoFiltro estado {list->SQL_INICIAL_Filtro, list->ULTIMO_CRITERIO_Filtro, list->ULTIMO_ORDER_BY_Filtro,
        list->ULTIMA_CONDICAO_EXTRA};
    // Copies back the criterion, the order and the extra condition; SQL_INICIAL_Filtro goes into
    // the call but is not written back to the list.
    auto keep = [&] {
        list->ULTIMO_CRITERIO_Filtro = estado.ULTIMO_CRITERIO_Filtro;
        list->ULTIMO_ORDER_BY_Filtro = estado.ULTIMO_ORDER_BY_Filtro;
        list->ULTIMA_CONDICAO_EXTRA = estado.ULTIMA_CONDICAO_EXTRA;
    };
    try {
        const bool reopened = AplicaFiltroGlobal(dataSet, estado, true, condicao, list);
        keep();
        return reopened;
    } catch (...) {
        keep(); // the builder already put back what a refused statement changed
        throw;
    }
}

// Loads the criteria as rows of the dialog's own query, runs the dialog and reads the rows back.
// When the dialog is not confirmed it returns false and criterios stays as it was passed in.
bool runFiltroGlobal2(TF_EntryGrid5 *list, TQuery *dataSet, QList<TCriterioFiltro> &criterios)
{
    std::unique_ptr<TF_FiltroGlobal2> dlg(new TF_FiltroGlobal2(list));
    TQuery *q = dlg->Q_Criterio;
    q->Open();
    for (const TCriterioFiltro &c : std::as_const(criterios)) {
        q->Append();
        q->FieldByName(QStringLiteral("CONECTOR"))->SetAsString(c.conector);
        q->FieldByName(QStringLiteral("CAMPO"))->SetAsString(c.campo);
        q->FieldByName(QStringLiteral("OPERADOR"))->SetAsString(c.operador);
        q->FieldByName(QStringLiteral("VALOR1"))->SetAsString(c.valor1);
        q->FieldByName(QStringLiteral("VALOR2"))->SetAsString(c.valor2);
        q->Post();
    }
    // Appending leaves the cursor on the last criterion, so it goes back to the first before the
    // dialog runs.
    q->First();
    dlg->Filtro(dataSet);
    if (!dlg->OK)
        return false;
    criterios.clear();
    for (int r = 0; r < q->RowCount(); ++r) {
        auto text = [&](const char *name) {
            return q->RowValue(r, q->FieldByName(QLatin1String(name))->Index()).toString();
        };
        // Initialisation in braces goes by position, so these five texts must keep the order of
        // the members of TCriterioFiltro.
        criterios.append({text("CONECTOR"), text("CAMPO"), text("OPERADOR"), text("VALOR1"), text("VALOR2")});
    }
    return true;
}

} // namespace

// The lists take their filter functions through static setters and need not know the dialogs. Call
// this before a filter is used in a list.
void InstalaFiltrosNasListas()
{
    TF_EntryGrid2::SetFiltroGlobalRunner(runFiltroGlobal);
    TF_EntryGrid2::SetAplicaFiltroRunner(runAplicaFiltro);
    TF_EntryGrid5::SetFiltroGlobal2Runner(runFiltroGlobal2);
}

} // namespace korva
