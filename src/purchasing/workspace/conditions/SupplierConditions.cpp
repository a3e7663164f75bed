/*
 * Connects the controls and the supplier dataset of one supplier panel to the handlers that edit,
 * check and save that supplier's conditions and its attached document. When a focused editor is
 * left, the typed text is first pushed into the dataset, then the handler derives what depends on
 * it, such as a description, a discount or the total. Saving passes through two hooks: before-post
 * checks and completes the row and may abort, after-post writes it in a transaction and then emits
 * Gravado. Attachments are written by statements of their own, so their handlers post a pending
 * row first. The handlers share the dataset's edit state and, through the window, the previous
 * payment condition and the matrix's converter parameter.
 */
#include "purchasing/workspace/conditions/SupplierConditions.h"

#include "payments/conditions/U_CondicaoPagamentoCompra.h"
#include "purchasing/dialogs/credits/U_CotacaoCompraDetalheCredito.h"
#include "purchasing/dialogs/observations/U_CotacaoCompraObservacao.h"
#include "purchasing/dialogs/participants/AlteraParticipante.h"
#include "framework/search/C_PesquisaGlobal2.h"
#include "framework/controls/DBControls.h"
#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "data/DecimalExato.h"
#include "purchasing/quotation/Closing.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/quotation/QuotationStatements.h"
#include "purchasing/quotation/ProcessoCompra.h"
#include "purchasing/workspace/panels/SupplierPanel.h"
#include "purchasing/workspace/valuation/MaterialValuation.h"
#include "purchasing/quotation/SupplierStatements.h"
#include "framework/ExceptionHandler.h"
#include "framework/FocusEvents.h"
#include "module/GlobalRoutines.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/PrivateFiles.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include <QToolButton>
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QUrl>
#include <memory>
#include <vector>

namespace korva {

namespace purchasing {
namespace {

// Texts belong to the workspace's translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("TF_CotacaoCompraDetalhe", text);
}

// QT_TRANSLATE_NOOP only marks a literal for extraction and leaves it untranslated; the lookup
// happens in tr() when the text is shown.
const char *const kNenhum = QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Nenhum");
const char *const kPrazoNaoLocalizado =
    QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Prazo Pagamento não localizado para o Fornecedor!");
const char *const kArquivoNaoEncontrado = QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "O arquivo não foi encontrado!");
const char *const kErroAnexar =
    QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Erro ao Anexar o Arquivo. Por favor verifique.");
const char *const kErroAbrir = QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Não foi possível abrir o documento %1.");
const char *const kHintCadastroPrazo = QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Cadastrar Condições de Pagamento");
// %1 takes the translated label of the field and %2 the supplier's name; validaValoresFornecedor
// fills both in this order.
const char *const kNegativo =
    QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Valores negativos não são permitidos: %1 do fornecedor %2.");

// Shared by all windows of the process: set through SetAbridorDocumento and read by abre each time
// a document is opened.
AbridorDocumento g_abridor;

// Insert counts as editing too: in both states fields may be written. A null dataset gives false.
bool editando(const TDataSet *ds)
{
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

// The order of the tests matters: emptiness is asked only of a dataset that exists and is open.
bool temLinha(const TDataSet *ds)
{
    return ds && ds->Active() && !ds->IsEmpty();
}

// A row already in edit or insert state is left to go on as it is. The dataset must not be null,
// because editando answers false for null and Edit would then be called on it.
void editar(TDataSet *ds)
{
    if (!editando(ds))
        ds->Edit();
}

// Writes what the user typed into a data-aware control before a handler reads the row.
void atualizaControle(QObject *control)
{
    // Anything that is not a data-aware control is passed over silently, so callers can hand in
    // any widget.
    if (auto *dc = qobject_cast<TDBControl *>(control))
        dc->UpdateData();
}

// Returns the query closed: the caller binds the parameters and then calls Open or ExecSQL. The
// unique_ptr frees it at the end of the handler, also when an exception leaves the handler early.
std::unique_ptr<TQuery> consulta(const QString &sql)
{
    auto q = std::make_unique<TQuery>();
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    return q;
}

// A key (code or id) as a whole number; a null key stays null.
void bindCodigo(TQuery *q, const QString &name, const QVariant &value)
{
    TParam *p = q->ParamByName(name);
    // The type is set explicitly because a null value carries none from which it could be derived.
    p->SetDataType(ftFloat);
    if (value.isNull())
        p->SetValue(QVariant());
    else
        LigaCodigo(p, value.toLongLong());
}

// The editable part of a control (the line edit of a data-aware edit, the widget a
// data-aware control hands its focus to, the control itself otherwise).
QWidget *editorDe(QObject *control)
{
    // Key events go to the widget that holds the focus, and an event filter sees only the events
    // of the object it is installed on. The F3 filter therefore needs this inner editor and not
    // the composite control around it.
    if (auto *e = qobject_cast<TDBEdit *>(control))
        return e->Editor();
    auto *widget = qobject_cast<QWidget *>(control);
    if (widget && widget->focusProxy())
        return widget->focusProxy();
    // Null when the object is no widget at all; FiltroCondicoes::observa ignores a null object.
    return widget;
}

// Enables or disables an editor and paints what is typed into: the window colour for an
// editor that can be typed into, the menu colour for a locked one.
void pintaEditor(QObject *control, bool habilitado)
{
    auto *widget = qobject_cast<QWidget *>(control);
    if (!widget)
        return;
    widget->setEnabled(habilitado);
    const QPalette app = QApplication::palette();
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, habilitado ? app.color(QPalette::Base) : app.color(QPalette::Window));
    widget->setPalette(p);
    // The children get the palette one by one, since a child with colours of its own would not
    // take over the parent's.
    for (QWidget *c : widget->findChildren<QWidget *>())
        c->setPalette(p);
}

// ---- 1. Currency ------------------------------------------------------------------------

void edtMoedaExit(TF_CotacaoCompraDetalhe *, SupplierPanel *p)
{
    // Without a running edit the code cannot have changed, so the lookup is skipped. A code that
    // finds no currency empties both description and symbol, so that the old ones do not stay
    // beside a new code.
    TQuery *q = p->Q_Fornecedor;
    if (!editando(q))
        return;
    auto look = consulta(SqlMoeda());
    bindCodigo(look.get(), QStringLiteral("codigo_moeda"), q->FieldByName(QStringLiteral("CODIGO_MOEDA"))->Value());
    look->Open();
    const bool achou = !look->IsEmpty();
    q->FieldByName(QStringLiteral("descricao_moeda"))
        ->SetValue(achou ? look->FieldByName(QStringLiteral("descricao"))->Value() : QVariant());
    q->FieldByName(QStringLiteral("cifra_moeda"))
        ->SetValue(achou ? look->FieldByName(QStringLiteral("cifra"))->Value() : QVariant());
}

// A search over codes and descriptions; the chosen code goes into the field and the
// editor's exit step fills the description.
void pesquisa(TF_CotacaoCompraDetalhe *w, SupplierPanel *p, QWidget *editor, const QString &sql, const QString &campo,
    void (*saida)(TF_CotacaoCompraDetalhe *, SupplierPanel *))
{
    w->AtualizaDadosMateriais();
    editor->setFocus();
    TQuery *q = p->Q_Fornecedor;
    if (!temLinha(q) || !F_PesquisaGlobal2)
        return;
    // A null result means nothing was chosen. The row is put into edit state only after this test,
    // so a cancelled search does not leave it being edited.
    const QVariant v = F_PesquisaGlobal2->Open(sql, 1, 2, 1, pgWordSearch);
    if (v.isNull())
        return;
    editar(q);
    q->FieldByName(campo)->SetValue(v);
    // Setting the field from code triggers no focus event, so the exit step is called directly. It
    // works only on a row being edited, which editar has just made sure of.
    saida(w, p);
}

void btnMoedaClick(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    pesquisa(w, p, p->edtMoeda,
        QStringLiteral("SELECT  /*PRG#7131*/ codigo_indice \"Código\", descricao \"Descrição\" FROM KORVA_FIN.INDICE"),
        QStringLiteral("CODIGO_MOEDA"), edtMoedaExit);
}

// ---- 2. Delivery place ------------------------------------------------------------------

void edtLocalEntregaExit(TF_CotacaoCompraDetalhe *, SupplierPanel *p)
{
    TQuery *q = p->Q_Fornecedor;
    if (!editando(q))
        return;
    TField *codigo = q->FieldByName(QStringLiteral("sequencial_local_entrega"));
    // An empty code has nothing to look up, and a null value replaces the description that
    // belonged to the previous code.
    const QVariant descricao = codigo->IsNull()
        ? QVariant()
        : BuscaCampo(QStringLiteral("korva_mat.local_entrega"), QStringLiteral("descricao_local"),
            QStringLiteral("sequencial_local_entrega"), Codigo(codigo));
    q->FieldByName(QStringLiteral("descricao_local"))->SetValue(descricao);
}

void btnLocalEntregaClick(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    pesquisa(w, p, p->edtLocalEntrega,
        QStringLiteral(
            "SELECT sequencial_local_entrega \"Código\", descricao_local \"Descrição\" FROM KORVA_MAT.LOCAL_ENTREGA "),
        QStringLiteral("sequencial_local_entrega"), edtLocalEntregaExit);
}

// ---- 3./4. Freight and amounts ----------------------------------------------------------

void freteClick(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    TQuery *q = p->Q_Fornecedor;
    QWidget *frete = p->edtValorFrete;
    const int indice = p->rdgFretePorConta->ItemIndex();
    // Choices 0 and 2 take the lower branch, where the amount becomes zero and the editor is
    // locked. With choice 1, or any other value, the amount is kept and the editor may be
    // unlocked.
    if (indice != 0 && indice != 2) {
        // A closed supplier keeps its editor as it is, so changing the choice does not unlock it.
        // Without a row nothing is closed and the editor is unlocked.
        const bool encerrada = temLinha(q) && q->FieldByName(QStringLiteral("encerrada"))->AsInteger() != 0;
        if (!encerrada)
            pintaEditor(frete, true);
    } else {
        // This also runs for rows that are only being displayed. Those keep their stored freight
        // and merely get the editor locked; zeroing is reserved for a row being edited.
        if (editando(q))
            Grava(q->FieldByName(QStringLiteral("valor_frete")), DecimalExato());
        pintaEditor(frete, false);
    }
    if (editando(q))
        w->ValorTotalFornecedor(q);
}

// Serves freight, discount and surcharge and the two type editors. It asks only for a row, not for
// a running edit, so the total is recomputed even when nothing was typed.
void totalNaSaida(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    TQuery *q = p->Q_Fornecedor;
    if (temLinha(q))
        w->ValorTotalFornecedor(q);
}

// ---- 5. Payment condition ---------------------------------------------------------------

void cmbPrazoPagamentoEnter(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    TQuery *q = p->Q_Fornecedor;
    // Forms a pair with cmbPrazoPagamentoExit, which compares against this value. The window holds
    // one value for all positions, which is enough because only one combo has the focus at a time
    // and each entry overwrites it.
    w->oldCondicaoPagamento =
        temLinha(q) ? q->FieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"))->Value() : QVariant();
}

void cmbPrazoPagamentoExit(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    TQuery *q = p->Q_Fornecedor;
    if (!editando(q))
        return;
    TField *condicao = q->FieldByName(QStringLiteral("id_condicao_pagamento_compra"));
    // A code of zero or less counts as no condition: only the description is emptied, while
    // discount and total stay as they were.
    if (Codigo(condicao) <= 0) {
        q->FieldByName(QStringLiteral("descricao_condicao_pagamento"))->Clear();
        return;
    }
    auto look = consulta(SqlCondicaoPagamento());
    bindCodigo(look.get(), QStringLiteral("id_condicao_pagamento_compra"), condicao->Value());
    // The lookup is bound to the supplier as well as to the condition, so the answer depends on
    // both.
    bindCodigo(
        look.get(), QStringLiteral("codigo_fornecedor"), q->FieldByName(QStringLiteral("codigo_fornecedor"))->Value());
    look->Open();
    if (look->IsEmpty()) {
        ShowMessageBox(MsgKind::Error, tr(kPrazoNaoLocalizado), MsgButtons::Ok, w);
        // The focus goes back to the combo and Abort ends the handler, so neither description nor
        // discount nor total is touched for a condition that was not found.
        p->cmbPrazoPagamento->setFocus();
        Abort();
    }
    q->FieldByName(QStringLiteral("descricao_condicao_pagamento"))
        ->SetValue(look->FieldByName(QStringLiteral("descricao"))->Value());
    const QVariant antiga = w->oldCondicaoPagamento;
    // Entering with condition 5 and leaving with 5 is no change, so a discount typed by hand
    // survives. Going from 5 to 7, or from no condition to 7, is a change and lets the discount of
    // condition 7 in.
    const bool mudou = antiga.isNull() || antiga.toLongLong() != Codigo(condicao);
    const DecimalExato desconto = Valor(look->FieldByName(QStringLiteral("desconto")));
    // A condition without a positive discount does not overwrite the one in the row.
    if (mudou && editando(q) && desconto.Sinal() > 0) {
        Grava(q->FieldByName(QStringLiteral("DESCONTO")), desconto);
        // The percent sign is what the before-post step reads to store the discount type as "P";
        // without it the figure would be saved as an amount.
        q->FieldByName(QStringLiteral("descricao_tipo_desconto"))->SetAsString(QStringLiteral("%"));
    }
    w->ValorTotalFornecedor(q);
}

// ---- 7. Before a supplier row is saved --------------------------------------------------

void refusaComVencedor(TF_CotacaoCompraDetalhe *w)
{
    // The question is put for the whole quotation, not for this supplier: one winner anywhere in
    // it blocks the save.
    const bool vencedor = ExisteVencedor(Codigo(w->MainTable->FieldByName(QStringLiteral("id_cotacao_compra"))));
    if (vencedor) {
        ShowMessageBox(MsgKind::Information, TextosEncerramento::CotacaoEncerrada(), MsgButtons::Ok, w);
        Abort();
    }
}

// Discount, surcharge and freight of the supplier: never negative, kept at the cent.
void validaValoresFornecedor(TF_CotacaoCompraDetalhe *w, TDataSet *ds)
{
    static const struct
    {
        const char *campo;
        const char *rotulo;
    } campos[] = {
        {"desconto", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Desconto")},
        {"acrescimo", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Acréscimo")},
        {"valor_frete", QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Valor Frete")},
    };
    // All three amounts are checked before the second loop rounds any of them, so a refused save
    // leaves the typed values unchanged.
    for (const auto &c : campos) {
        TField *f = ds->FieldByName(QString::fromLatin1(c.campo));
        if (Valor(f).Sinal() < 0) {
            ShowMessageBox(MsgKind::Error,
                tr(kNegativo).arg(tr(c.rotulo), ds->FieldByName(QStringLiteral("razao_social_fornecedor"))->AsString()),
                MsgButtons::Ok, w);
            Abort();
        }
    }
    for (const auto &c : campos) {
        TField *f = ds->FieldByName(QString::fromLatin1(c.campo));
        // An empty amount stays empty instead of becoming zero.
        if (f->IsNull())
            continue;
        const DecimalExato digitado = Valor(f);
        const DecimalExato arredondado = digitado.Arredondado(CasasValor);
        // Written only when rounding changes something: 12.341 becomes 12.34, while 12.34 is not
        // written again.
        if (arredondado != digitado)
            Grava(f, arredondado);
    }
}

// Each refusal ends in Abort, which keeps the row from being posted. The order matters: the
// amounts are checked and rounded before the total is formed from them, and the converter flag is
// read early but handed to the matrix only after the last refusal.
void Q_FornecedorBeforePost(TF_CotacaoCompraDetalhe *w, SupplierPanel *p, TDataSet *ds)
{
    validaValoresFornecedor(w, ds);
    // The header total from the items the server holds now, not from the sum read when this
    // screen last valued a row: another buyer may have saved items of this supplier since.
    if (!ds->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))->IsNull()) {
        // Skipped for a row without an id, for which no items can be looked up.
        ValorizacaoMaterial *v = ValorizacaoMaterial::De(w);
        ValorizacaoMaterial::AplicaTotalFornecedor(ds, v->SomaItensFornecedor(ds));
    }

    // One currency among all suppliers once this row is saved: no conversion.
    auto conv = consulta(SqlConverteComMoeda());
    bindCodigo(conv.get(), QStringLiteral("id_cotacao_compra"),
        w->MainTable->FieldByName(QStringLiteral("id_cotacao_compra"))->Value());
    bindCodigo(conv.get(), QStringLiteral("id_cotacao_compra_fornecedor"),
        ds->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))->Value());
    // The currency is taken from the row on screen because the server still holds the earlier one.
    // If two suppliers are stored with currency 1 and this one is changed to 2, the query can see
    // the mixture only through this parameter.
    bindCodigo(conv.get(), QStringLiteral("moeda_atual"), ds->FieldByName(QStringLiteral("codigo_moeda"))->Value());
    conv->Open();
    const QString converter = conv->FieldByName(QStringLiteral("converter"))->AsString();

    // Sending mode from the panel's combo (a position without one keeps its mode).
    const int modo = p->ComboProposta->currentIndex();
    ds->FieldByName(QStringLiteral("FORMATO_ENVIO"))
        ->SetAsString(modo == 0 ? QStringLiteral("I")
                : modo == 1     ? QStringLiteral("E")
                                : QStringLiteral("W"));

    // Only the first character decides: "%" gives "P", while any other text, an empty one
    // included, gives "V".
    auto tipo = [ds](const char *descricao) {
        return ds->FieldByName(QString::fromLatin1(descricao))->AsString().startsWith(QLatin1Char('%'))
            ? QStringLiteral("P")
            : QStringLiteral("V");
    };
    ds->FieldByName(QStringLiteral("tipo_desconto"))->SetAsString(tipo("descricao_tipo_desconto"));
    ds->FieldByName(QStringLiteral("tipo_acrescimo"))->SetAsString(tipo("descricao_tipo_acrescimo"));

    // A supplier cannot be closed with a proposal that expired before today.
    TField *validade = ds->FieldByName(QStringLiteral("DATA_VALIDADE"));
    TField *encerrada = ds->FieldByName(QStringLiteral("encerrada"));
    // True only for the step from open to closed. A supplier stored as closed (old value 1, new
    // value 1) can still be saved after its proposal has run out, as far as this check goes.
    const bool encerrando = encerrada->AsInteger() == 1 && encerrada->OldValue().toInt() != 1;
    // Both sides are cut to the date and today comes from the server. A proposal valid until the
    // 10th is accepted all through the 10th, since 10 > 10 is false, and refused from the 11th on.
    // Without a validity date the check does not apply.
    if (ds->Modified() && encerrando && !validade->IsNull()
        && DataHoraServidor().date() > validade->AsDateTime().date()) {
        ShowMessageBox(MsgKind::Error, TextosEncerramento::ValidadeVencida(), MsgButtons::Ok, w);
        // The closing mark is taken back before the abort, so the row on screen is open again and
        // its other changes can be saved by a later attempt.
        ds->FieldByName(QStringLiteral("encerrada"))->SetAsInteger(0);
        Abort();
    }

    // Applies to any save of the row, not just to closing it.
    refusaComVencedor(w);

    // The matrix converts with the flag of the suppliers as they are after this save; a
    // refused save leaves the flag as it was.
    if (TParam *flag = w->Q_Material->Params.FindParam(QStringLiteral("converter")))
        flag->SetAsString(converter);
}

// ---- 8. After a supplier row is saved ---------------------------------------------------

bool difere(TField *f)
{
    // Compares the value in the row with the one it had before the edit. Two nulls are equal, and
    // a null against a value is a difference.
    const QVariant antes = f->OldValue();
    const QVariant agora = f->Value();
    if (antes.isNull() || agora.isNull())
        return antes.isNull() != agora.isNull();
    // Numbers are compared as decimals so that the same quantity in two forms, such as 30 and
    // 30.00, does not count as a change. Values that are not both numeric fall through to the
    // plain comparison.
    DecimalExato a, b;
    if (VariantToDecimal(antes, a) && VariantToDecimal(agora, b))
        return a != b;
    return antes != agora;
}

// Post has so far changed only the local row; this step brings it to the server. Row and total are
// written in one transaction, so either both are stored or neither is.
void Q_FornecedorAfterPost(TF_CotacaoCompraDetalhe *w, SupplierPanel *p, TDataSet *ds)
{
    TDatabase *db = ds->Database();
    if (!db)
        DatabaseError(QStringLiteral("%1: no database").arg(ds->Name()));
    // Determined before the updates are applied and committed, because the comparison needs the
    // old values that the dataset keeps only until then.
    const bool prazoMudou = difere(ds->FieldByName(QStringLiteral("PRAZO_ENTREGA")))
        || difere(ds->FieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")));
    try {
        // A transaction already running is joined rather than nested, and the commit below then
        // ends that one.
        if (!db->InTransaction())
            db->StartTransaction();
        const qint64 id = Codigo(ds->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor")));
        BloqueiaCotacaoDoFornecedor(id);
        ds->ApplyUpdates();
        // The row's update writes only what this screen changed; the total follows the
        // conditions as stored, another buyer's among them.
        AtualizaTotalFornecedor(id);
        db->Commit();
        // purchase orders already generated follow a new term or condition
        if (prazoMudou) {
            const ProcessoCompra processo {Codigo(w->MainTable->FieldByName(QStringLiteral("ano_processo"))),
                Codigo(w->MainTable->FieldByName(QStringLiteral("numero_processo")))};
            if (TemOrdensDeCompra(processo))
                AlteraOrdensDeCompra(processo);
        }
    } catch (...) {
        // The exception may come from starting the transaction or from the work after the commit;
        // in both cases there is nothing to roll back.
        if (db->InTransaction())
            db->Rollback();
        // The row returns to edit state so that the user's input stays at hand, and the rethrow
        // tells whoever posted the row that the save failed.
        ds->Edit();
        throw;
    }
    // Reached only after success: the cached changes are marked as written, and Gravado goes out
    // last so that its receivers read the committed data.
    ds->CommitUpdates();
    emit p->Gravado(p->Posicao());
}

// ---- 10. Attached document --------------------------------------------------------------

// Posts the supplier row when it is being edited (its after-post step writes it).
void gravaFornecedor(TDataSet *q)
{
    // Post runs both hooks, so a refusal or a failed write leaves from here as an exception and
    // the caller's attachment work is not reached.
    if (editando(q)) {
        q->Post();
        q->CommitUpdates();
    }
}

QString escolheArquivo(TF_CotacaoCompraDetalhe *w)
{
    QFileDialog dlg(w);
    dlg.setObjectName(QStringLiteral("opdCaminhoDocumento"));
    // With Qt's own dialog the window is an ordinary widget, which can be found by its object
    // name.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setNameFilter(QStringLiteral("All Files (*)"));
    if (ShowModal(&dlg) != QDialog::Accepted)
        return QString();
    const QStringList files = dlg.selectedFiles();
    // An empty string stands for cancelled; anexa then stops without touching the row.
    return files.isEmpty() ? QString() : files.first();
}

void anexa(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    TQuery *q = p->Q_Fornecedor;
    if (!temLinha(q))
        return;
    const QString caminho = escolheArquivo(w);
    if (caminho.isEmpty())
        return;
    const QFileInfo info(caminho);
    // A path can name something that is gone by now or is no regular file. The test comes before
    // the row is posted, so a bad choice changes nothing.
    if (!info.exists() || !info.isFile()) {
        ShowMessageBox(MsgKind::Error, tr(kArquivoNaoEncontrado), MsgButtons::Ok, w);
        Abort();
    }
    // The statement below finds the row by its id on the server, so a supplier with pending
    // changes has to be stored first. The row then goes into edit state to take the new name at
    // the end.
    gravaFornecedor(q);
    q->Edit();
    // The name and the content change together: the name is set only once the server has
    // stored the content; a failure leaves both as they were.
    TField *nome = q->FieldByName(QStringLiteral("nome_anexo"));
    const QString arquivo = info.fileName().trimmed();
    if (arquivo.isEmpty())
        return;
    try {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            throw EDatabaseError(f.errorString());
        const QByteArray conteudo = f.readAll();
        // readAll returns whatever it got even when reading breaks off. Only the error state tells
        // a complete document from a cut one, which would otherwise be stored.
        if (f.error() != QFileDevice::NoError)
            throw EDatabaseError(f.errorString());
        auto upd = consulta(SqlGravaAnexo());
        upd->ParamByName(QStringLiteral("ANEXO"))->SetAsBlob(conteudo);
        upd->ParamByName(QStringLiteral("NOME_ANEXO"))->SetAsString(arquivo);
        bindCodigo(upd.get(), QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"),
            q->FieldByName(QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"))->Value());
        upd->ExecSQL();
    } catch (const std::exception &) {
        ShowMessageBox(MsgKind::Error, tr(kErroAnexar) + ExceptionMessage(std::current_exception()), MsgButtons::Ok, w);
        // The field has not been set yet, so the panel goes on showing the former name.
        return;
    }
    // The statement has already sent the name to the server; this brings the local row into line
    // and leaves it being edited.
    nome->SetAsString(arquivo);
}

// "Alterar Observações": the observation window over the supplier row, its log opened for
// the supplier.
void alteraObservacao(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    TQuery *q = p->Q_Fornecedor;
    if (!temLinha(q))
        return;
    // The matrix row is posted first so that its pending input is not left open behind the modal
    // window.
    if (editando(w->Q_Material))
        w->Q_Material->Post();
    TF_CotacaoCompraObservacao *o = w->FObservacao;
    o->LigaMemos(p->DS_Fornecedor);
    // The log is closed before its parameter changes, so that Open runs the query again for this
    // supplier instead of keeping the rows of the last one.
    o->Q_Historico->Close();
    LigaCodigo(o->Q_Historico->ParamByName(QStringLiteral("id_cotacao_compra_fornecedor")),
        q->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))->AsDecimal().ParaInteiro());
    o->Q_Historico->Open();
    o->AlteraRegistro(q);
}

// The pending row is posted first, as in anexa. The name is emptied only after the statement has
// run, so a failure leaves it in the row.
void removeDocumento(TF_CotacaoCompraDetalhe *, SupplierPanel *p)
{
    TQuery *q = p->Q_Fornecedor;
    if (!temLinha(q))
        return;
    gravaFornecedor(q);
    q->Edit();
    auto upd = consulta(SqlRemoveAnexo());
    bindCodigo(upd.get(), QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"),
        q->FieldByName(QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"))->Value());
    upd->ExecSQL();
    // No document, no name: the panel shows "Nenhum" for it (mostraSemAnexo).
    q->FieldByName(QStringLiteral("nome_anexo"))->Clear();
}

// The document's name on the panel reads "Nenhum" while the supplier has none. Runs after
// the control has shown the field (connected after it).
void mostraSemAnexo(TDBText *texto)
{
    // A name made only of blanks counts as none. Only the label's text is replaced; the field
    // stays as it is, so the word shown is not saved as a file name.
    TField *f = texto->Field();
    if (f && temLinha(f->DataSet()) && f->AsString().trimmed().isEmpty())
        texto->Label()->setText(tr(kNenhum));
}

void abre(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    TQuery *q = p->Q_Fornecedor;
    if (!temLinha(q))
        return;
    // Puts the supplier row back into edit state on each way out of abre: the early return, an
    // exception or the normal end. It is created before gravaFornecedor so that a failing post is
    // covered too. Edit runs inside RunGuarded because an exception leaving a destructor would end
    // the program.
    struct Edita
    {
        TQuery *q;
        ~Edita()
        {
            RunGuarded([this] {
                if (q->Active() && !editando(q))
                    q->Edit();
            });
        }
    } edita {q};
    gravaFornecedor(q);
    auto doc = consulta(SqlLeAnexo());
    bindCodigo(doc.get(), QStringLiteral("id_cotacao_compra_fornecedor"),
        q->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))->Value());
    doc->Open();
    // Nothing stored: there is nothing to show.
    if (doc->IsEmpty() || doc->FieldByName(QStringLiteral("anexo"))->IsNull())
        return;
    const QString caminho = ArquivoNaPasta(PastaPrivada(w), doc->FieldByName(QStringLiteral("nome_anexo"))->AsString());
    // Taken from the path actually used, so the message names the file as it was written.
    const QString arquivo = QFileInfo(caminho).fileName();
    QFile f(caminho);
    // NewOnly makes the open fail if the file already exists, so no earlier file is overwritten;
    // the path has to be an unused one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw EDatabaseError(f.errorString());
    // Set before the first byte is written, so the content is at no time readable with wider
    // permissions.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray conteudo = doc->FieldByName(QStringLiteral("anexo"))->AsBlob();
    // A failed write gives -1 and a full disk may give a smaller count; both differ from the size
    // and stop a cut document from being opened.
    if (f.write(conteudo) != conteudo.size())
        throw EDatabaseError(f.errorString());
    // Closing writes out buffered data, which the other program would otherwise miss when it reads
    // the file.
    f.close();
    const bool aberto = g_abridor ? g_abridor(caminho) : QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
    if (!aberto)
        ShowMessageBox(MsgKind::Error, tr(kErroAbrir).arg(arquivo), MsgButtons::Ok, w);
}

// ---- 6. Registering payment conditions ---------------------------------------------------

// The register of payment conditions, shown modally and released afterwards. The panel's
// condition list shows new conditions when the supplier's dataset is reopened next.
void btnCadastroPrazoPagamentoClick(TF_CotacaoCompraDetalhe *w, SupplierPanel *)
{
    if (editando(w->Q_Material))
        w->Q_Material->Post();
    // The unique_ptr frees the window also when an exception passes. A deleted QObject takes
    // itself off its parent's list, so it is not freed a second time with the parent.
    std::unique_ptr<TF_CondicaoPagamentoCompra> lista(new TF_CondicaoPagamentoCompra(w));
    ShowModal(lista.get());
}

// ---- 12. Pending credits -------------------------------------------------------------------

void VerificarCreditos(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    if (editando(w->Q_Material))
        w->Q_Material->Post();
    TQuery *q = p->Q_Fornecedor;
    if (!temLinha(q))
        return;
    std::unique_ptr<TF_CotacaoCompraDetalheCredito> dlg(new TF_CotacaoCompraDetalheCredito(w));
    // Closed before the supplier's code is bound, so that Open fetches the credits for this
    // supplier.
    dlg->Q_Credito->Close();
    LigaCodigo(dlg->Q_Credito->ParamByName(QStringLiteral("codigo_fornecedor")),
        Codigo(q->FieldByName(QStringLiteral("codigo_fornecedor"))));
    dlg->Q_Credito->Open();
    ShowModal(dlg.get());
}

// ---- 11. Supplier record ----------------------------------------------------------------

void txtRazaoFornecedorClick(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    // The record dialog posts the matrix row first and stops for a position without a row.
    AlteraParticipante(w, p->Posicao());
}

// ---- Wiring -----------------------------------------------------------------------------

// Key and mouse events of the panel's controls that have no signal of their own: F3 in the
// currency and delivery-place editors, a click on the supplier's name and on the document.
class FiltroCondicoes : public QObject
{
public:
    // The window owns the filter as a child object, and the name set here is what filtro searches
    // for, so the two strings must agree.
    FiltroCondicoes(TF_CotacaoCompraDetalhe *w) : QObject(w), m_w(w)
    {
        setObjectName(QStringLiteral("korvaFiltroCondicoes"));
    }

    enum Tipo { F3Moeda, F3Local, CliqueRazao, CliqueAnexo, CliqueCredito };
    void observa(QObject *watched, SupplierPanel *painel, Tipo tipo)
    {
        // editorDe can return null, and such a control is simply not watched.
        if (!watched)
            return;
        // Each object has one entry: observing it again replaces its panel and action.
        m_alvos.insert(watched, {painel, tipo});
        watched->installEventFilter(this);
        // Without this a destroyed object's address would stay in the map, and a new object at the
        // same address could inherit its action.
        connect(watched, &QObject::destroyed, this, [this, watched] { m_alvos.remove(watched); });
    }

    // Returning true consumes the event, returning false lets the watched object handle it as
    // usual. Objects without an entry are not interfered with.
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        const auto it = m_alvos.constFind(watched);
        if (it == m_alvos.constEnd())
            return false;
        // Copied out of the map because the handlers can open a modal window, and a change to
        // m_alvos while its event loop runs would invalidate the iterator.
        SupplierPanel *p = it->painel;
        const Tipo tipo = it->tipo;
        if (e->type() == QEvent::KeyPress && (tipo == F3Moeda || tipo == F3Local)
            && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F3) {
            QWidget *b = tipo == F3Moeda ? static_cast<QWidget *>(p->btnMoeda) : p->btnLocalEntrega;
            if (b->isEnabled()) {
                TF_CotacaoCompraDetalhe *w = m_w;
                // Handlers leave by exception, for instance through Abort, and Qt does not support
                // exceptions travelling through its event delivery; the guard keeps them inside.
                RunGuarded([&] { tipo == F3Moeda ? btnMoedaClick(w, p) : btnLocalEntregaClick(w, p); });
            }
            // F3 is consumed even when the button is disabled, so the key does nothing else in
            // these editors.
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && tipo == CliqueCredito
            && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            if (p->lblCreditoFornecedor->isEnabled()) {
                TF_CotacaoCompraDetalhe *w = m_w;
                RunGuarded([&] { VerificarCreditos(w, p); });
            }
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && (tipo == CliqueRazao || tipo == CliqueAnexo)
            && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            // The document's label is watched as well as the control around it, so the enabled
            // state is read from the panel's control and not from the object that was clicked.
            QWidget *widget = tipo == CliqueRazao ? static_cast<QWidget *>(p->txtRazaoFornecedor) : p->txtAnexo;
            if (widget->isEnabled()) {
                TF_CotacaoCompraDetalhe *w = m_w;
                RunGuarded([&] { tipo == CliqueRazao ? txtRazaoFornecedorClick(w, p) : abre(w, p); });
            }
            return true;
        }
        return false;
    }

private:
    struct Alvo
    {
        SupplierPanel *painel;
        Tipo tipo;
    };
    TF_CotacaoCompraDetalhe *m_w;
    // Maps each watched object to the panel and the action it stands for. The pointers are not
    // owned.
    QHash<QObject *, Alvo> m_alvos;
};

// One filter serves all panels of a window and is created on first use. The class declares no
// Q_OBJECT, so the object name is what identifies it and must stay unique among the window's
// direct children.
FiltroCondicoes *filtro(TF_CotacaoCompraDetalhe *w)
{
    auto *f = w->findChild<FiltroCondicoes *>(QStringLiteral("korvaFiltroCondicoes"), Qt::FindDirectChildrenOnly);
    return f ? f : new FiltroCondicoes(w);
}

using Handler = void (*)(TF_CotacaoCompraDetalhe *, SupplierPanel *);

void aoSair(TF_CotacaoCompraDetalhe *w, QWidget *widget, SupplierPanel *p, Handler h)
{
    // The typed text is written to the row before the handler reads it. Both run under one guard,
    // so input that is refused with an exception also keeps the handler from running on the old
    // value.
    korva::OnExit(widget, [w, widget, p, h] {
        RunGuarded([&] {
            atualizaControle(widget);
            h(w, p);
        });
    });
}

// Nothing has been typed yet on entry, so unlike aoSair this does not update the row from the
// control.
void aoEntrar(TF_CotacaoCompraDetalhe *w, QWidget *widget, SupplierPanel *p, Handler h)
{
    korva::OnEnter(widget, [w, p, h] { RunGuarded([&] { h(w, p); }); });
}

void aoClicar(TF_CotacaoCompraDetalhe *w, QAbstractButton *b, SupplierPanel *p, Handler h)
{
    ConnectHandler(b, &QAbstractButton::clicked, w, [w, p, h] { h(w, p); });
}

} // namespace

void SetAbridorDocumento(AbridorDocumento abridor)
{
    g_abridor = std::move(abridor);
}

// As in the three functions below, a position without a panel is ignored, so callers may pass any
// position for which Painel can answer null. No guard is set here: an exception from the handler,
// such as an abort, reaches the caller.
void rdgFretePorContaClick(TF_CotacaoCompraDetalhe *w, int n)
{
    if (SupplierPanel *p = w->Painel(n))
        freteClick(w, p);
}

void AnexaDocumento(TF_CotacaoCompraDetalhe *w, int n)
{
    if (SupplierPanel *p = w->Painel(n))
        anexa(w, p);
}

void RemoveDocumento(TF_CotacaoCompraDetalhe *w, int n)
{
    if (SupplierPanel *p = w->Painel(n))
        removeDocumento(w, p);
}

void AbreDocumento(TF_CotacaoCompraDetalhe *w, int n)
{
    if (SupplierPanel *p = w->Painel(n))
        abre(w, p);
}

void ConectaCondicoesFornecedor(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    // The hooks and handlers keep plain pointers to window and panel, so both must outlive the
    // dataset's use. A second call for the same panel would replace the hooks but connect the
    // signals again.
    p->Q_Fornecedor->BeforePost = [w, p](TDataSet *ds) {
        Q_FornecedorBeforePost(w, p, ds);
    };
    p->Q_Fornecedor->AfterPost = [w, p](TDataSet *ds) {
        Q_FornecedorAfterPost(w, p, ds);
    };

    FiltroCondicoes *f = filtro(w);

    aoClicar(w, p->btnMoeda, p, btnMoedaClick);
    aoSair(w, p->edtMoeda, p, edtMoedaExit);
    f->observa(editorDe(p->edtMoeda), p, FiltroCondicoes::F3Moeda);

    aoClicar(w, p->btnLocalEntrega, p, btnLocalEntregaClick);
    aoSair(w, p->edtLocalEntrega, p, edtLocalEntregaExit);
    f->observa(editorDe(p->edtLocalEntrega), p, FiltroCondicoes::F3Local);

    // idClicked follows clicks, not changes made from code; after those, rdgFretePorContaClick has
    // to be called.
    if (auto *grupo = p->rdgFretePorConta->findChild<QButtonGroup *>())
        ConnectHandler(grupo, &QButtonGroup::idClicked, w, [w, p] { freteClick(w, p); });
    // The two type editors are included because switching between percentage and amount changes
    // the total even when the figure stays the same.
    for (QWidget *editor : std::initializer_list<QWidget *> {
             p->edtValorFrete, p->edtDesconto, p->edtTipoDesconto, p->edtAcrescimo, p->edtTipoAcrescimo})
        aoSair(w, editor, p, totalNaSaida);

    aoEntrar(w, p->cmbPrazoPagamento, p, cmbPrazoPagamentoEnter);
    aoSair(w, p->cmbPrazoPagamento, p, cmbPrazoPagamentoExit);

    aoClicar(w, p->btnAdicDocumento, p, anexa);
    aoClicar(w, p->btnExcDocumento, p, removeDocumento);
    TDBText *anexo = p->txtAnexo;
    f->observa(anexo, p, FiltroCondicoes::CliqueAnexo);
    // The inner label may receive the click instead of the control around it, so both are watched.
    f->observa(anexo->Label(), p, FiltroCondicoes::CliqueAnexo);
    if (TDataSource *ds = anexo->DataSource()) {
        auto mostra = [anexo] {
            mostraSemAnexo(anexo);
        };
        // Qt calls slots in the order they were connected, so the replacement text comes after the
        // control's own update. Connected to all four signals because each can make the control
        // show the field again and overwrite the text.
        QObject::connect(ds, &TDataSource::dataChanged, anexo, mostra);
        QObject::connect(ds, &TDataSource::recordsReset, anexo, mostra);
        QObject::connect(ds, &TDataSource::dataSetChanged, anexo, mostra);
        QObject::connect(ds, &TDataSource::fieldsChanged, anexo, mostra);
        // Run once for the row that may already be loaded, for which no signal will come.
        mostra();
    }
    f->observa(p->txtRazaoFornecedor, p, FiltroCondicoes::CliqueRazao);

    aoClicar(w, p->btnObservacao, p, alteraObservacao);
    p->btnCadastroPrazoPagamento->setToolTip(tr(kHintCadastroPrazo));
    aoClicar(w, p->btnCadastroPrazoPagamento, p, btnCadastroPrazoPagamentoClick);
    f->observa(p->lblCreditoFornecedor, p, FiltroCondicoes::CliqueCredito);
}

} // namespace purchasing

} // namespace korva
