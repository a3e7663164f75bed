#include "purchasing/workspace/conditions/SupplierConditions.h"

#include "purchasing/dialogs/participants/AlteraParticipante.h"
#include "framework/search/C_PesquisaGlobal2.h"
#include "data/DBControls.h"
#include "data/DbExceptions.h"
#include "purchasing/workspace/valuation/DecimalExato.h"
#include "framework/ExceptionHandler.h"
#include "framework/FocusEvents.h"
#include "module/GlobalRoutines.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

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
#include <QTemporaryDir>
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

const char *const kNenhum = QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Nenhum");
const char *const kPrazoNaoLocalizado =
    QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Prazo Pagamento não localizado para o Fornecedor!");
const char *const kValidade =
    QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "A Data de Validade deve ser maior ou igual a data atual! ");
const char *const kEncerrada =
    QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Não é possível alterar os dados, a cotação está encerrada!");
const char *const kArquivoNaoEncontrado = QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "O arquivo não foi encontrado!");
const char *const kErroAnexar =
    QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Erro ao Anexar o Arquivo. Por favor verifique.");
const char *const kErroAbrir = QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Não foi possível abrir o documento %1.");
const char *const kHintCadastroPrazo = QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Cadastrar Condições de Pagamento");
const char *const kNegativo =
    QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Valores negativos não são permitidos: %1 do fornecedor %2.");
const char *const kHintObservacao = QT_TRANSLATE_NOOP("TF_CotacaoCompraDetalhe", "Alterar Observações");

AbridorDocumento g_abridor;

// ---- Finding the position and its components ---------------------------------------------

QString sufixo(const QObject *control)
{
    return control ? TF_CotacaoCompraDetalhe::SufixoNomeComponente(control->objectName()) : QString();
}

// The sibling of the raising control: the template name followed by the control's suffix.
QObject *irmao(TF_CotacaoCompraDetalhe *w, const QObject *control, const QString &modelo)
{
    return w->BuscaComponenteFornecedor(modelo + sufixo(control));
}

QObject *componente(TF_CotacaoCompraDetalhe *w, const QString &modelo, int n)
{
    return w->BuscaComponenteFornecedor(modelo + QLatin1Char('_') + QString::number(n));
}

TQuery *fornecedorDe(TF_CotacaoCompraDetalhe *w, const QObject *control)
{
    return qobject_cast<TQuery *>(irmao(w, control, QStringLiteral("Q_Fornecedor")));
}

bool editando(const TDataSet *ds)
{
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

bool temLinha(const TDataSet *ds)
{
    return ds && ds->Active() && !ds->IsEmpty();
}

void editar(TDataSet *ds)
{
    if (!editando(ds))
        ds->Edit();
}

// Writes what the user typed into a data-aware control before a handler reads the row.
void atualizaControle(QObject *control)
{
    if (auto *dc = qobject_cast<TDBControl *>(control))
        dc->UpdateData();
}

std::unique_ptr<TQuery> consulta(const QString &sql)
{
    auto q = std::make_unique<TQuery>();
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    return q;
}

void bindFloat(TQuery *q, const QString &name, const QVariant &value)
{
    TParam *p = q->ParamByName(name);
    p->SetDataType(ftFloat);
    if (value.isNull())
        p->SetValue(QVariant());
    else
        p->SetAsFloat(value.toDouble());
}

// The editable part of a control (the line edit of a data-aware edit, the widget a
// data-aware control hands its focus to, the control itself otherwise).
QWidget *editorDe(QObject *control)
{
    if (auto *e = qobject_cast<TDBEdit *>(control))
        return e->Editor();
    auto *widget = qobject_cast<QWidget *>(control);
    if (widget && widget->focusProxy())
        return widget->focusProxy();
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
    for (QWidget *c : widget->findChildren<QWidget *>())
        c->setPalette(p);
}

// Index of the sending-mode combo, -2 when the position has none.
int indiceCombo(QObject *control)
{
    auto *combo = qobject_cast<QComboBox *>(control);
    if (!combo && control)
        combo = control->findChild<QComboBox *>();
    return combo ? combo->currentIndex() : -2;
}

// ---- 1. Currency ------------------------------------------------------------------------

void edtMoedaExit(TF_CotacaoCompraDetalhe *w, QObject *control)
{
    TQuery *q = fornecedorDe(w, control);
    if (!editando(q))
        return;
    auto look = consulta(QStringLiteral(
        "select /*PRG#7131*/ descricao, cifra from korva_fin.indice where codigo_indice = :codigo_moeda"));
    bindFloat(look.get(), QStringLiteral("codigo_moeda"), q->FieldByName(QStringLiteral("CODIGO_MOEDA"))->Value());
    look->Open();
    const bool achou = !look->IsEmpty();
    q->FieldByName(QStringLiteral("descricao_moeda"))
        ->SetValue(achou ? look->FieldByName(QStringLiteral("descricao"))->Value() : QVariant());
    q->FieldByName(QStringLiteral("cifra_moeda"))
        ->SetValue(achou ? look->FieldByName(QStringLiteral("cifra"))->Value() : QVariant());
}

// A search over codes and descriptions; the chosen code goes into the field and the
// editor's exit step fills the description.
void pesquisa(TF_CotacaoCompraDetalhe *w, QObject *control, const QString &editor, const QString &sql,
    const QString &campo, void (*saida)(TF_CotacaoCompraDetalhe *, QObject *))
{
    w->AtualizaDadosMateriais();
    QObject *edt = irmao(w, control, editor);
    if (auto *e = qobject_cast<QWidget *>(edt))
        e->setFocus();
    TQuery *q = fornecedorDe(w, control);
    if (!temLinha(q) || !F_PesquisaGlobal2)
        return;
    const QVariant v = F_PesquisaGlobal2->Open(sql, 1, 2, 1, pgWordSearch);
    if (v.isNull())
        return;
    editar(q);
    q->FieldByName(campo)->SetValue(v);
    saida(w, edt ? edt : control);
}

void btnMoedaClick(TF_CotacaoCompraDetalhe *w, QObject *control)
{
    pesquisa(w, control, QStringLiteral("edtMoeda"),
        QStringLiteral("SELECT  /*PRG#7131*/ codigo_indice \"Código\", descricao \"Descrição\" FROM KORVA_FIN.INDICE"),
        QStringLiteral("CODIGO_MOEDA"), edtMoedaExit);
}

// ---- 2. Delivery place ------------------------------------------------------------------

void edtLocalEntregaExit(TF_CotacaoCompraDetalhe *w, QObject *control)
{
    TQuery *q = fornecedorDe(w, control);
    if (!editando(q))
        return;
    TField *codigo = q->FieldByName(QStringLiteral("sequencial_local_entrega"));
    const QVariant descricao = codigo->IsNull()
        ? QVariant()
        : BuscaCampo(QStringLiteral("korva_mat.local_entrega"), QStringLiteral("descricao_local"),
            QStringLiteral("sequencial_local_entrega"), codigo->AsFloat());
    q->FieldByName(QStringLiteral("descricao_local"))->SetValue(descricao);
}

void btnLocalEntregaClick(TF_CotacaoCompraDetalhe *w, QObject *control)
{
    pesquisa(w, control, QStringLiteral("edtLocalEntrega"),
        QStringLiteral(
            "SELECT sequencial_local_entrega \"Código\", descricao_local \"Descrição\" FROM KORVA_MAT.LOCAL_ENTREGA "),
        QStringLiteral("sequencial_local_entrega"), edtLocalEntregaExit);
}

// ---- 3./4. Freight and amounts ----------------------------------------------------------

void freteClick(TF_CotacaoCompraDetalhe *w, QObject *control)
{
    TQuery *q = fornecedorDe(w, control);
    QObject *rdg = irmao(w, control, QStringLiteral("rdgFretePorConta"));
    QObject *frete = irmao(w, control, QStringLiteral("edtValorFrete"));
    int indice = -1;
    if (auto *r = qobject_cast<TDBRadioGroup *>(rdg)) {
        indice = r->ItemIndex();
    } else if (temLinha(q)) {
        indice = QStringList {QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("R")}.indexOf(
            q->FieldByName(QStringLiteral("TIPO_FRETE"))->AsString());
    }
    if (indice != 0 && indice != 2) {
        const bool encerrada = temLinha(q) && q->FieldByName(QStringLiteral("encerrada"))->AsInteger() != 0;
        if (!encerrada)
            pintaEditor(frete, true);
    } else {
        if (editando(q))
            q->FieldByName(QStringLiteral("valor_frete"))->SetAsFloat(0);
        pintaEditor(frete, false);
    }
    if (editando(q))
        w->ValorTotalFornecedor(q);
}

void totalNaSaida(TF_CotacaoCompraDetalhe *w, QObject *control)
{
    TQuery *q = fornecedorDe(w, control);
    if (temLinha(q))
        w->ValorTotalFornecedor(q);
}

// ---- 5. Payment condition ---------------------------------------------------------------

void cmbPrazoPagamentoEnter(TF_CotacaoCompraDetalhe *w, QObject *control)
{
    TQuery *q = fornecedorDe(w, control);
    w->oldCondicaoPagamento =
        temLinha(q) ? q->FieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"))->Value() : QVariant();
}

void cmbPrazoPagamentoExit(TF_CotacaoCompraDetalhe *w, QObject *control)
{
    TQuery *q = fornecedorDe(w, control);
    if (!editando(q))
        return;
    TField *condicao = q->FieldByName(QStringLiteral("id_condicao_pagamento_compra"));
    if (condicao->IsNull() || condicao->AsFloat() <= 0) {
        q->FieldByName(QStringLiteral("descricao_condicao_pagamento"))->Clear();
        return;
    }
    auto look = consulta(
        QStringLiteral("SELECT P.id_condicao_pagamento_compra, \n"
                       "       P.descricao, \n"
                       "       P.desconto \n"
                       "  FROM korva_mat.condicao_pagamento_compra P \n"
                       " WHERE P.id_condicao_pagamento_compra = :id_condicao_pagamento_compra \n"
                       "   AND ((P.codigo_fornecedor is null) or (P.codigo_fornecedor = :codigo_fornecedor)) "));
    bindFloat(look.get(), QStringLiteral("id_condicao_pagamento_compra"), condicao->Value());
    bindFloat(
        look.get(), QStringLiteral("codigo_fornecedor"), q->FieldByName(QStringLiteral("codigo_fornecedor"))->Value());
    look->Open();
    if (look->IsEmpty()) {
        ShowMessageBox(MsgKind::Error, tr(kPrazoNaoLocalizado), MsgButtons::Ok, w);
        if (auto *c = qobject_cast<QWidget *>(control))
            c->setFocus();
        Abort();
    }
    q->FieldByName(QStringLiteral("descricao_condicao_pagamento"))
        ->SetValue(look->FieldByName(QStringLiteral("descricao"))->Value());
    const QVariant antiga = w->oldCondicaoPagamento;
    const bool mudou = antiga.isNull() || antiga.toDouble() != condicao->AsFloat();
    const double desconto = look->FieldByName(QStringLiteral("desconto"))->AsFloat();
    if (mudou && editando(q) && desconto > 0) {
        q->FieldByName(QStringLiteral("DESCONTO"))->SetAsFloat(desconto);
        q->FieldByName(QStringLiteral("descricao_tipo_desconto"))->SetAsString(QStringLiteral("%"));
    }
    w->ValorTotalFornecedor(q);
}

// ---- 7. Before a supplier row is saved --------------------------------------------------

void refusaComVencedor(TF_CotacaoCompraDetalhe *w)
{
    TQuery *v = w->Q_ExisteVencedor;
    v->Close();
    v->ParamByName(QStringLiteral("id_cotacao_compra"))
        ->SetAsFloat(w->MainTable->FieldByName(QStringLiteral("id_cotacao_compra"))->AsFloat());
    v->Open();
    const bool vencedor = !v->IsEmpty();
    v->Close();
    if (vencedor) {
        ShowMessageBox(MsgKind::Information, tr(kEncerrada), MsgButtons::Ok, w);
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
    for (const auto &c : campos) {
        TField *f = ds->FieldByName(QString::fromLatin1(c.campo));
        if (f->AsFloat() < 0) {
            ShowMessageBox(MsgKind::Error,
                tr(kNegativo).arg(tr(c.rotulo), ds->FieldByName(QStringLiteral("razao_social_fornecedor"))->AsString()),
                MsgButtons::Ok, w);
            Abort();
        }
    }
    for (const auto &c : campos) {
        TField *f = ds->FieldByName(QString::fromLatin1(c.campo));
        if (f->IsNull())
            continue;
        const double arredondado = ArredondaValor(f->AsFloat(), CasasValor);
        if (arredondado != f->AsFloat())
            f->SetAsFloat(arredondado);
    }
}

void Q_FornecedorBeforePost(TF_CotacaoCompraDetalhe *w, TDataSet *ds)
{
    validaValoresFornecedor(w, ds);

    // One currency among all suppliers once this row is saved: no conversion.
    auto conv = consulta(
        QStringLiteral("select /*PRG#7131*/ case count(distinct codigo_moeda) when 1 then 'N' else 'S' end converter \n"
                       "  from ( \n"
                       "         select codigo_moeda from korva_mat.cotacao_compra_fornecedor where id_cotacao_compra "
                       "= :id_cotacao_compra and id_cotacao_compra_fornecedor <> :id_cotacao_compra_fornecedor \n"
                       "         union all \n"
                       "         select :moeda_atual codigo_moeda from dual \n"
                       "        ) x"));
    bindFloat(conv.get(), QStringLiteral("id_cotacao_compra"),
        w->MainTable->FieldByName(QStringLiteral("id_cotacao_compra"))->Value());
    bindFloat(conv.get(), QStringLiteral("id_cotacao_compra_fornecedor"),
        ds->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))->Value());
    bindFloat(conv.get(), QStringLiteral("moeda_atual"), ds->FieldByName(QStringLiteral("codigo_moeda"))->Value());
    conv->Open();
    const QString converter = conv->FieldByName(QStringLiteral("converter"))->AsString();

    // Sending mode from the panel's combo (a position without one keeps its mode).
    const int modo = indiceCombo(irmao(w, ds, QStringLiteral("ComboProposta")));
    if (modo != -2)
        ds->FieldByName(QStringLiteral("FORMATO_ENVIO"))
            ->SetAsString(modo == 0 ? QStringLiteral("I")
                    : modo == 1     ? QStringLiteral("E")
                                    : QStringLiteral("W"));

    auto tipo = [ds](const char *descricao) {
        return ds->FieldByName(QString::fromLatin1(descricao))->AsString().startsWith(QLatin1Char('%'))
            ? QStringLiteral("P")
            : QStringLiteral("V");
    };
    ds->FieldByName(QStringLiteral("tipo_desconto"))->SetAsString(tipo("descricao_tipo_desconto"));
    ds->FieldByName(QStringLiteral("tipo_acrescimo"))->SetAsString(tipo("descricao_tipo_acrescimo"));

    // A supplier cannot be closed with a proposal that expired before today.
    TField *validade = ds->FieldByName(QStringLiteral("DATA_VALIDADE"));
    if (ds->Modified() && ds->FieldByName(QStringLiteral("encerrada"))->AsInteger() == 1 && !validade->IsNull()
        && DataHoraServidor().date() > validade->AsDateTime().date()) {
        ShowMessageBox(MsgKind::Error, tr(kValidade), MsgButtons::Ok, w);
        ds->FieldByName(QStringLiteral("encerrada"))->SetAsInteger(0);
        Abort();
    }

    refusaComVencedor(w);

    // The matrix converts with the flag of the suppliers as they are after this save; a
    // refused save leaves the flag as it was.
    if (TParam *p = w->Q_Material->Params.FindParam(QStringLiteral("converter")))
        p->SetAsString(converter);
}

// ---- 8. After a supplier row is saved ---------------------------------------------------

bool difere(TField *f)
{
    const QVariant antes = f->OldValue();
    const QVariant agora = f->Value();
    if (antes.isNull() || agora.isNull())
        return antes.isNull() != agora.isNull();
    return antes.toDouble() != agora.toDouble();
}

void Q_FornecedorAfterPost(TF_CotacaoCompraDetalhe *w, TDataSet *ds)
{
    TDatabase *db = ds->Database();
    if (!db)
        DatabaseError(QStringLiteral("%1: no database").arg(ds->Name()));
    const bool prazoMudou = difere(ds->FieldByName(QStringLiteral("PRAZO_ENTREGA")))
        || difere(ds->FieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")));
    try {
        if (!db->InTransaction())
            db->StartTransaction();
        ds->ApplyUpdates();
        db->Commit();
        if (prazoMudou) {
            TQuery *ordens = w->Q_ExisteOrdemCompra;
            ordens->Close();
            ordens->ParamByName(QStringLiteral("ano_processo"))
                ->SetAsFloat(w->MainTable->FieldByName(QStringLiteral("ano_processo"))->AsFloat());
            ordens->ParamByName(QStringLiteral("numero_processo"))
                ->SetAsFloat(w->MainTable->FieldByName(QStringLiteral("numero_processo"))->AsFloat());
            ordens->Open();
            const bool temOrdens = !ordens->IsEmpty();
            ordens->Close();
            if (temOrdens) {
                auto call = consulta(QStringLiteral(
                    "call korva_mat_pkg_cotacao_compra.alterar_ordem_compra( :ano_processo, :numero_processo )"));
                bindFloat(call.get(), QStringLiteral("ano_processo"),
                    w->MainTable->FieldByName(QStringLiteral("ano_processo"))->Value());
                bindFloat(call.get(), QStringLiteral("numero_processo"),
                    w->MainTable->FieldByName(QStringLiteral("numero_processo"))->Value());
                call->ExecSQL();
            }
        }
    } catch (...) {
        if (db->InTransaction())
            db->Rollback();
        ds->Edit();
        throw;
    }
    ds->CommitUpdates();
    // The matrix shows the totals converted with the new flag. A row typed into it and not
    // yet saved (a click on a panel button leaves the grid's focus where it is) is saved
    // first, not dropped by the reopening; when its checks refuse it, the matrix stays as
    // the user left it.
    TQuery *m = w->Q_Material;
    if (!m->Active())
        return;
    if (editando(m))
        RunGuarded([w] { w->AtualizaDadosMateriais(); });
    if (!editando(m)) {
        m->Close();
        m->Open();
    }
}

// ---- 10. Attached document --------------------------------------------------------------

// Posts the supplier row when it is being edited (its after-post step writes it).
void gravaFornecedor(TDataSet *q)
{
    if (editando(q)) {
        q->Post();
        q->CommitUpdates();
    }
}

QString escolheArquivo(TF_CotacaoCompraDetalhe *w)
{
    QFileDialog dlg(w);
    dlg.setObjectName(QStringLiteral("opdCaminhoDocumento"));
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setNameFilter(QStringLiteral("All Files (*)"));
    if (ShowModal(&dlg) != QDialog::Accepted)
        return QString();
    const QStringList files = dlg.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void anexa(TF_CotacaoCompraDetalhe *w, QObject *control)
{
    TQuery *q = fornecedorDe(w, control);
    if (!temLinha(q))
        return;
    const QString caminho = escolheArquivo(w);
    if (caminho.isEmpty())
        return;
    const QFileInfo info(caminho);
    if (!info.exists() || !info.isFile()) {
        ShowMessageBox(MsgKind::Error, tr(kArquivoNaoEncontrado), MsgButtons::Ok, w);
        Abort();
    }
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
        if (f.error() != QFileDevice::NoError)
            throw EDatabaseError(f.errorString());
        auto upd = consulta(QStringLiteral("UPDATE KORVA_MAT.COTACAO_COMPRA_FORNECEDOR\n"
                                           " SET  ANEXO = :ANEXO\n"
                                           "     ,NOME_ANEXO = :NOME_ANEXO\n"
                                           "WHERE ID_COTACAO_COMPRA_FORNECEDOR = :ID_COTACAO_COMPRA_FORNECEDOR"));
        upd->ParamByName(QStringLiteral("ANEXO"))->SetAsBlob(conteudo);
        upd->ParamByName(QStringLiteral("NOME_ANEXO"))->SetAsString(arquivo);
        bindFloat(upd.get(), QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"),
            q->FieldByName(QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"))->Value());
        upd->ExecSQL();
    } catch (const std::exception &) {
        ShowMessageBox(MsgKind::Error, tr(kErroAnexar) + ExceptionMessage(std::current_exception()), MsgButtons::Ok, w);
        return;
    }
    nome->SetAsString(arquivo);
}

void removeDocumento(TF_CotacaoCompraDetalhe *w, QObject *control)
{
    TQuery *q = fornecedorDe(w, control);
    if (!temLinha(q))
        return;
    gravaFornecedor(q);
    q->Edit();
    auto upd = consulta(QStringLiteral("UPDATE KORVA_MAT.COTACAO_COMPRA_FORNECEDOR\n"
                                       " SET ANEXO = NULL\n"
                                       "    ,NOME_ANEXO = NULL\n"
                                       "WHERE ID_COTACAO_COMPRA_FORNECEDOR = :ID_COTACAO_COMPRA_FORNECEDOR"));
    bindFloat(upd.get(), QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"),
        q->FieldByName(QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"))->Value());
    upd->ExecSQL();
    // No document, no name: the panel shows "Nenhum" for it (mostraSemAnexo).
    q->FieldByName(QStringLiteral("nome_anexo"))->Clear();
}

// The document's name on the panel reads "Nenhum" while the supplier has none. Runs after
// the control has shown the field (connected after it).
void mostraSemAnexo(TDBText *texto)
{
    TField *f = texto->Field();
    if (f && temLinha(f->DataSet()) && f->AsString().trimmed().isEmpty())
        texto->Label()->setText(tr(kNenhum));
}

// The private folders the opened documents were written to; removed with the workspace.
class PastasDocumentos : public QObject
{
public:
    using QObject::QObject;
    std::vector<std::unique_ptr<QTemporaryDir>> pastas;
};

QString pastaPrivada(TF_CotacaoCompraDetalhe *w)
{
    auto *holder =
        w->findChild<PastasDocumentos *>(QStringLiteral("korvaPastasDocumentos"), Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new PastasDocumentos(w);
        holder->setObjectName(QStringLiteral("korvaPastasDocumentos"));
    }
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korva-anexo-XXXXXX"));
    if (!dir->isValid())
        throw EDatabaseError(dir->errorString());
    QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = dir->path();
    holder->pastas.push_back(std::move(dir));
    return path;
}

void abre(TF_CotacaoCompraDetalhe *w, QObject *control)
{
    TQuery *q = fornecedorDe(w, control);
    if (!temLinha(q))
        return;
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
    auto doc = consulta(QStringLiteral("select anexo, nome_anexo from korva_mat.cotacao_compra_fornecedor where "
                                       "id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor"));
    bindFloat(doc.get(), QStringLiteral("id_cotacao_compra_fornecedor"),
        q->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))->Value());
    doc->Open();
    // Nothing stored: there is nothing to show.
    if (doc->IsEmpty() || doc->FieldByName(QStringLiteral("anexo"))->IsNull())
        return;
    const QString arquivo = NomeArquivoAnexo(doc->FieldByName(QStringLiteral("nome_anexo"))->AsString());
    const QString caminho = QDir(pastaPrivada(w)).filePath(arquivo);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw EDatabaseError(f.errorString());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray conteudo = doc->FieldByName(QStringLiteral("anexo"))->AsBlob();
    if (f.write(conteudo) != conteudo.size())
        throw EDatabaseError(f.errorString());
    f.close();
    const bool aberto = g_abridor ? g_abridor(caminho) : QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
    if (!aberto)
        ShowMessageBox(MsgKind::Error, tr(kErroAbrir).arg(arquivo), MsgButtons::Ok, w);
}

// ---- 11. Supplier record ----------------------------------------------------------------

void txtRazaoFornecedorClick(TF_CotacaoCompraDetalhe *w, QObject *control)
{
    // The record dialog posts the matrix row first and stops for a position without a row.
    AlteraParticipante(w, TF_CotacaoCompraDetalhe::PosicaoComponente(control->objectName()));
}

// ---- Wiring -----------------------------------------------------------------------------

// Key and mouse events of the panel's controls that have no signal of their own: F3 in the
// currency and delivery-place editors, a click on the supplier's name and on the document.
class FiltroCondicoes : public QObject
{
public:
    FiltroCondicoes(TF_CotacaoCompraDetalhe *w) : QObject(w), m_w(w)
    {
        setObjectName(QStringLiteral("korvaFiltroCondicoes"));
    }

    enum Tipo { F3Moeda, F3Local, CliqueRazao, CliqueAnexo };
    void observa(QObject *watched, QObject *control, Tipo tipo)
    {
        if (!watched)
            return;
        m_alvos.insert(watched, {control, tipo});
        watched->installEventFilter(this);
        connect(watched, &QObject::destroyed, this, [this, watched] { m_alvos.remove(watched); });
    }

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        const auto it = m_alvos.constFind(watched);
        if (it == m_alvos.constEnd())
            return false;
        QObject *control = it->control;
        const Tipo tipo = it->tipo;
        if (e->type() == QEvent::KeyPress && (tipo == F3Moeda || tipo == F3Local)
            && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F3) {
            const QString botao = tipo == F3Moeda ? QStringLiteral("btnMoeda") : QStringLiteral("btnLocalEntrega");
            auto *b = qobject_cast<QWidget *>(irmao(m_w, control, botao));
            if (b && b->isEnabled()) {
                TF_CotacaoCompraDetalhe *w = m_w;
                RunGuarded([&] { tipo == F3Moeda ? btnMoedaClick(w, control) : btnLocalEntregaClick(w, control); });
            }
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && (tipo == CliqueRazao || tipo == CliqueAnexo)
            && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            auto *widget = qobject_cast<QWidget *>(control);
            if (widget && widget->isEnabled()) {
                TF_CotacaoCompraDetalhe *w = m_w;
                RunGuarded([&] { tipo == CliqueRazao ? txtRazaoFornecedorClick(w, control) : abre(w, control); });
            }
            return true;
        }
        return false;
    }

private:
    struct Alvo
    {
        QObject *control;
        Tipo tipo;
    };
    TF_CotacaoCompraDetalhe *m_w;
    QHash<QObject *, Alvo> m_alvos;
};

FiltroCondicoes *filtro(TF_CotacaoCompraDetalhe *w)
{
    auto *f = w->findChild<FiltroCondicoes *>(QStringLiteral("korvaFiltroCondicoes"), Qt::FindDirectChildrenOnly);
    return f ? f : new FiltroCondicoes(w);
}

using Handler = void (*)(TF_CotacaoCompraDetalhe *, QObject *);

void aoSair(TF_CotacaoCompraDetalhe *w, QObject *control, Handler h)
{
    auto *widget = qobject_cast<QWidget *>(control);
    if (!widget)
        return;
    korva::OnExit(widget, [w, widget, h] {
        RunGuarded([&] {
            atualizaControle(widget);
            h(w, widget);
        });
    });
}

void aoEntrar(TF_CotacaoCompraDetalhe *w, QObject *control, Handler h)
{
    auto *widget = qobject_cast<QWidget *>(control);
    if (!widget)
        return;
    korva::OnEnter(widget, [w, widget, h] { RunGuarded([&] { h(w, widget); }); });
}

void aoClicar(TF_CotacaoCompraDetalhe *w, QObject *control, Handler h)
{
    auto *b = qobject_cast<QAbstractButton *>(control);
    if (!b)
        return;
    ConnectHandler(b, &QAbstractButton::clicked, w, [w, b, h] { h(w, b); });
}

void desabilita(QObject *control, const char *dica)
{
    if (auto *widget = qobject_cast<QWidget *>(control)) {
        widget->setEnabled(false);
        widget->setToolTip(tr(dica));
    }
}

} // namespace

QString NomeArquivoAnexo(const QString &nome)
{
    QString base = nome.trimmed();
    const qsizetype corte = qMax(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    if (corte >= 0)
        base = base.mid(corte + 1);
    base = base.trimmed();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QStringLiteral("anexo");
    return base;
}

void SetAbridorDocumento(AbridorDocumento abridor)
{
    g_abridor = std::move(abridor);
}

void rdgFretePorContaClick(TF_CotacaoCompraDetalhe *w, int n)
{
    QObject *rdg = componente(w, QStringLiteral("rdgFretePorConta"), n);
    QObject *origem = rdg ? rdg : componente(w, QStringLiteral("Q_Fornecedor"), n);
    if (origem)
        freteClick(w, origem);
}

void AnexaDocumento(TF_CotacaoCompraDetalhe *w, int n)
{
    if (QObject *q = componente(w, QStringLiteral("Q_Fornecedor"), n))
        anexa(w, q);
}

void RemoveDocumento(TF_CotacaoCompraDetalhe *w, int n)
{
    if (QObject *q = componente(w, QStringLiteral("Q_Fornecedor"), n))
        removeDocumento(w, q);
}

void AbreDocumento(TF_CotacaoCompraDetalhe *w, int n)
{
    if (QObject *q = componente(w, QStringLiteral("Q_Fornecedor"), n))
        abre(w, q);
}

void ConectaCondicoesFornecedor(TF_CotacaoCompraDetalhe *w, int n)
{
    auto c = [w, n](const char *modelo) {
        return componente(w, QString::fromLatin1(modelo), n);
    };

    if (auto *q = qobject_cast<TQuery *>(c("Q_Fornecedor"))) {
        q->BeforePost = [w](TDataSet *ds) {
            Q_FornecedorBeforePost(w, ds);
        };
        q->AfterPost = [w](TDataSet *ds) {
            Q_FornecedorAfterPost(w, ds);
        };
    }

    FiltroCondicoes *f = filtro(w);

    aoClicar(w, c("btnMoeda"), btnMoedaClick);
    aoSair(w, c("edtMoeda"), edtMoedaExit);
    f->observa(editorDe(c("edtMoeda")), c("edtMoeda"), FiltroCondicoes::F3Moeda);

    aoClicar(w, c("btnLocalEntrega"), btnLocalEntregaClick);
    aoSair(w, c("edtLocalEntrega"), edtLocalEntregaExit);
    f->observa(editorDe(c("edtLocalEntrega")), c("edtLocalEntrega"), FiltroCondicoes::F3Local);

    if (auto *rdg = c("rdgFretePorConta")) {
        if (auto *grupo = rdg->findChild<QButtonGroup *>())
            ConnectHandler(grupo, &QButtonGroup::idClicked, w, [w, rdg] { freteClick(w, rdg); });
    }
    for (const char *editor : {"edtValorFrete", "edtDesconto", "edtTipoDesconto", "edtAcrescimo", "edtTipoAcrescimo"})
        aoSair(w, c(editor), totalNaSaida);

    aoEntrar(w, c("cmbPrazoPagamento"), cmbPrazoPagamentoEnter);
    aoSair(w, c("cmbPrazoPagamento"), cmbPrazoPagamentoExit);

    aoClicar(w, c("btnAdicDocumento"), anexa);
    aoClicar(w, c("btnExcDocumento"), removeDocumento);
    if (auto *anexo = qobject_cast<QWidget *>(c("txtAnexo"))) {
        f->observa(anexo, anexo, FiltroCondicoes::CliqueAnexo);
        if (auto *dbText = qobject_cast<TDBText *>(anexo)) {
            f->observa(dbText->Label(), anexo, FiltroCondicoes::CliqueAnexo);
            if (TDataSource *ds = dbText->DataSource()) {
                auto mostra = [dbText] {
                    mostraSemAnexo(dbText);
                };
                QObject::connect(ds, &TDataSource::dataChanged, dbText, mostra);
                QObject::connect(ds, &TDataSource::recordsReset, dbText, mostra);
                QObject::connect(ds, &TDataSource::dataSetChanged, dbText, mostra);
                QObject::connect(ds, &TDataSource::fieldsChanged, dbText, mostra);
                mostra();
            }
        }
    }
    if (auto *razao = c("txtRazaoFornecedor"))
        f->observa(razao, razao, FiltroCondicoes::CliqueRazao);

    // Registering payment conditions, the observation window and the pending credits open
    // windows this module does not have yet.
    desabilita(c("btnCadastroPrazoPagamento"), kHintCadastroPrazo);
    desabilita(c("btnObservacao"), kHintObservacao);
}

} // namespace purchasing

} // namespace korva
