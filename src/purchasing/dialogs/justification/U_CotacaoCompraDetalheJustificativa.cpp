/*
 * Asks for a justification text and, on OK, either changes the winning supplier of the workspace's
 * current material or stores the text on one supplier's quoted item. The opener creates the
 * dialog, then sets the supplier row and the two mode flags before showing it, because the
 * constructor resets the flags and the label is chosen again on show. OK runs the branch for the
 * mode and passes on to the inherited handling unless the text was refused. The result goes back
 * through a flag on the workspace, which is also where the current material row comes from.
 */
#include "purchasing/dialogs/justification/U_CotacaoCompraDetalheJustificativa.h"

#include "data/DbExceptions.h"
#include "module/GlobalRoutines.h"
#include "framework/MessageService.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

TF_CotacaoCompraDetalheJustificativa *F_CotacaoCompraDetalheJustificativa = nullptr;

namespace {

QString CampoTexto(TDataSet *ds, const char *campo)
{
    return ds->FieldByName(QString::fromLatin1(campo))->AsString();
}

// The workspace's current material row.
TQuery *MaterialAtual()
{
    // Callers use the returned query without testing it, so a missing workspace or a closed query
    // has to end here.
    if (!F_CotacaoCompraDetalhe || !F_CotacaoCompraDetalhe->Q_Material || !F_CotacaoCompraDetalhe->Q_Material->Active())
        DatabaseError(QStringLiteral("Q_Material: Cannot perform this operation on a closed dataset"));
    return F_CotacaoCompraDetalhe->Q_Material;
}

} // namespace

TF_CotacaoCompraDetalheJustificativa::TF_CotacaoCompraDetalheJustificativa(QWidget *parent) : TFilter(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheJustificativa"));
    // No title-bar buttons: the tool bar closes the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(460, 200);
    auto *layout = new QVBoxLayout(ClientArea());
    Label1 = new QLabel(ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Memo1 = new QPlainTextEdit(ClientArea());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(Label1);
    layout->addWidget(Memo1);
    // The memo holds at most TamanhoMaximo characters, typed or pasted.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        // An over-long text is cut back to its first 500 characters and the cursor put back, since
        // setPlainText moves it to the start. After a paste that ends at 520 the cursor goes to
        // 500; one at 300 stays there. Signals are blocked so that the replacement does not enter
        // this handler again.
        const QString t = Memo1->toPlainText();
        if (t.size() <= TamanhoMaximo)
            return;
        QTextCursor c = Memo1->textCursor();
        const int pos = qMin(c.position(), TamanhoMaximo);
        QSignalBlocker block(Memo1);
        Memo1->setPlainText(t.left(TamanhoMaximo));
        c = Memo1->textCursor();
        c.setPosition(pos);
        Memo1->setTextCursor(c);
    });
    // What the form does on creation.
    vencedor = true;
    alteracaoJustificativa = false;
    Memo1->clear();
    // Cleared at creation, so closing the dialog without saving leaves the opener reading 0.
    if (F_CotacaoCompraDetalhe)
        F_CotacaoCompraDetalhe->v_informouJustificativa = 0;
    F_CotacaoCompraDetalheJustificativa = this;
    TF_CotacaoCompraDetalheJustificativa::retranslateUi();
}

TF_CotacaoCompraDetalheJustificativa::~TF_CotacaoCompraDetalheJustificativa()
{
    // If another instance has registered itself meanwhile, its pointer must survive the
    // destruction of this one.
    if (F_CotacaoCompraDetalheJustificativa == this)
        F_CotacaoCompraDetalheJustificativa = nullptr;
}

void TF_CotacaoCompraDetalheJustificativa::retranslateUi()
{
    TFilter::retranslateUi();
    setWindowTitle(tr("Justificativa"));
    B_OK->setToolTip(tr("Grava e fecha a tela"));
    B_Cancela->setToolTip(tr("Fechar a tela sem gravar"));
    // In the constructor vencedor is still true, so the winner text is set first; FormShow calls
    // this again with the mode the opener chose.
    Label1->setText(vencedor ? tr("Digite a justificativa para mudar o vencedor da proposta de compra")
                             : tr("Digite a justificativa para informar quantidade diferente da solicitada"));
}

void TF_CotacaoCompraDetalheJustificativa::showEvent(QShowEvent *e)
{
    TFilter::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and must not set up the form or move the focus again.
    if (!e->spontaneous())
        FormShow();
}

void TF_CotacaoCompraDetalheJustificativa::FormShow()
{
    Memo1->setEnabled(true);
    B_Cancela->setVisible(true);
    if (vencedor)
        Memo1->setBackgroundRole(QPalette::Window);
    retranslateUi();
    Memo1->setFocus();
}

bool TF_CotacaoCompraDetalheJustificativa::GravaJustificativaQuantidade()
{
    // Trimming serves only the checks: 14 characters padded with blanks are refused, yet an
    // accepted text is stored exactly as typed, with its outer blanks and line breaks.
    const QString texto = Memo1->toPlainText();
    if (texto.trimmed().isEmpty()) {
        ShowError(tr("É necessário informar a justificativa!"), this);
        return false;
    }
    if (texto.trimmed().size() < TamanhoMinimo) {
        ShowError(tr("A justificativa deve ter no mínimo 15 caracteres"), this);
        return false;
    }
    // The pointer is a QPointer, so it is null when the opener never set it and also once the
    // dataset has been destroyed.
    if (!QueryFornecedor)
        DatabaseError(QStringLiteral("QueryFornecedor not set"));
    TQuery *material = MaterialAtual();
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    // The supplier's quotation id and the material code together select the item. The date is
    // stored without its time of day, and date and user both come from the database side rather
    // than from this client.
    q.SQL.SetText(QStringLiteral("UPDATE  /*PRG#7126*/ korva_mat.cotacao_compra_material \n"
                                 "   SET justificativa_quantidade     = :justificativa,\n"
                                 "       data_justificativa_qtd       = date_trunc('day', korva.sysdate()),\n"
                                 "       usuario_justificativa_qtd    = TRIM(korva.usuario())\n"
                                 " WHERE id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor\n"
                                 "   AND codigo_material              = :codigo_material"));
    q.ParamByName(QStringLiteral("justificativa"))->SetAsMemo(texto);
    LigaCodigo(q.ParamByName(QStringLiteral("id_cotacao_compra_fornecedor")),
        Codigo(QueryFornecedor->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))));
    LigaCodigo(q.ParamByName(QStringLiteral("codigo_material")),
        Codigo(material->FieldByName(QStringLiteral("codigo_material"))));
    q.ExecSQL();
    // Reached only when ExecSQL returned normally, so a failed update leaves the flag at 0.
    if (F_CotacaoCompraDetalhe)
        F_CotacaoCompraDetalhe->v_informouJustificativa = 1;
    return true;
}

bool TF_CotacaoCompraDetalheJustificativa::MudaVencedor()
{
    TQuery *material = MaterialAtual();
    const QString texto = Memo1->toPlainText();
    // The question comes before the text checks, so a refused text means it is asked again on the
    // next OK. Answering no skips the change, but still goes through the refresh below and returns
    // true, which lets the dialog close.
    if (AskYesNo(
            tr("Deseja mudar o vencedor do material ") + CampoTexto(material, "nome_material") + QStringLiteral(" ?"),
            this)) {
        if (texto.trimmed().isEmpty()) {
            ShowError(tr("É necessário informar a justificativa!"), this);
            return false;
        }
        if (texto.trimmed().size() < TamanhoMinimo) {
            ShowError(tr("A justificativa deve ter no minimo 15 caracteres"), this);
            return false;
        }
        if (!QueryFornecedor)
            DatabaseError(QStringLiteral("QueryFornecedor not set"));
        // The previous winner: the supplier at the position the matrix row names.
        const int posicao = material->FieldByName(QStringLiteral("vencedor"))->AsInteger();
        QVariant anterior;
        // This calls the workspace's function of that name, not the member holding the chosen
        // supplier. It must run before the procedure and the refresh, while the matrix row still
        // names the old winner. With no supplier at that position the value stays null and the log
        // shows an empty code.
        if (TQuery *q = F_CotacaoCompraDetalhe->QueryFornecedor(posicao); q && q->Active() && !q->IsEmpty())
            anterior = q->FieldByName(QStringLiteral("codigo_fornecedor"))->Value();
        const qint64 codigoMaterial = Codigo(material->FieldByName(QStringLiteral("codigo_material")));
        TQuery p;
        p.SetDatabaseName(QStringLiteral("Data_Base"));
        p.SQL.SetText(QStringLiteral("CALL korva_mat_pkg_cotacao_compra_material.mudar_vencedor(:id_cotacao_compra, "
                                     ":id_cotacao_compra_fornecedor,"
                                     " :codigo_material, :justificativa)"));
        LigaCodigo(p.ParamByName(QStringLiteral("id_cotacao_compra")),
            Codigo(QueryFornecedor->FieldByName(QStringLiteral("id_cotacao_compra"))));
        LigaCodigo(p.ParamByName(QStringLiteral("id_cotacao_compra_fornecedor")),
            Codigo(QueryFornecedor->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))));
        LigaCodigo(p.ParamByName(QStringLiteral("codigo_material")), codigoMaterial);
        p.ParamByName(QStringLiteral("justificativa"))->SetAsMemo(texto);
        p.ExecSQL();
        const QString processo = F_CotacaoCompraDetalhe->MainTable
            ? CampoTexto(F_CotacaoCompraDetalhe->MainTable, "processo_compra")
            : QString();
        // Written after the procedure call, so a change that raised an error leaves no audit
        // entry.
        GravaLogAuditoria(QStringLiteral("(Alteração) Alterado o Vencedor do Processo de Compra: ") + processo
                + QStringLiteral(" (Material: ") + CampoTexto(material, "codigo_material")
                + QStringLiteral(" - Vencedor Anterior: ")
                + (anterior.isNull() ? QString() : QString::number(anterior.toDouble()))
                + QStringLiteral(" - Vencedor Atual: ")
                + QueryFornecedor->FieldByName(QStringLiteral("codigo_fornecedor"))->AsString() + QStringLiteral(")"),
            QStringLiteral("UPDATE"), QStringLiteral("F_CotacaoCompraDetalheJustificativa"));
    }
    // Either answer refreshes the matrix, back on the same material.
    const QVariant codigo = material->FieldByName(QStringLiteral("codigo_material"))->Value();
    // The material code was copied just above because closing the query loses the current row.
    // Reopening reads the matrix again, and Locate returns to that material; a null code skips the
    // search.
    material->Close();
    material->Open();
    if (!codigo.isNull())
        material->Locate(QStringLiteral("codigo_material"), codigo);
    if (F_CotacaoCompraDetalhe)
        F_CotacaoCompraDetalhe->v_informouJustificativa = 1;
    return true;
}

void TF_CotacaoCompraDetalheJustificativa::B_OKClick()
{
    // vencedor is tested first, so alteracaoJustificativa matters only when it is false. A false
    // result from either function returns early and keeps the dialog open for correction.
    if (vencedor) {
        if (!MudaVencedor())
            return;
    } else if (alteracaoJustificativa) {
        if (!GravaJustificativaQuantidade())
            return;
    } else {
        const QString nome = CampoTexto(MaterialAtual(), "nome_material");
        // Answering no short-circuits the condition: nothing is stored, the flag stays 0 and
        // control still reaches the inherited click below. Only a yes followed by a refused text
        // keeps the dialog open.
        if (AskYesNo(tr("Deseja realmente informar uma quantidade diferente da solicitada do material ") + nome
                    + QStringLiteral(" ?"),
                this)
            && !GravaJustificativaQuantidade())
            return;
    }
    TFilter::B_OKClick();
}

} // namespace korva
