/*
 * Asks for up to two justifications and stores them when the buyer confirms. The winner list is
 * reached through its global pointer: its flags decide which memo is shown, which text is required
 * and which statement runs, and its lists of codes go into the audit record. The list and the
 * workspace, with Q_Material open, must therefore outlive this dialog's OK. Confirming checks the
 * texts, writes the winner change, then the quantity text, and reopens the material query before
 * the base class handles OK.
 */
#include "purchasing/dialogs/winners/U_CotacaoCompraDetalheVencedoresJustificativa.h"

#include "data/DbExceptions.h"
#include "module/GlobalRoutines.h"
#include "framework/MessageService.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/dialogs/winners/U_CotacaoCompraDetalheVencedores.h"

#include <QAction>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

TF_CotacaoCompraDetalheVencedoresJustificativa *F_CotacaoCompraDetalheVencedoresJustificativa = nullptr;

namespace {

// A memo that holds at most `maximo` characters, typed or pasted.
void LimitaMemo(QPlainTextEdit *memo, int maximo)
{
    // Runs when the extra characters are already in the memo, so it cuts the end of the text and
    // not the part just typed. With 200 characters present and one typed at position 50, the last
    // one is dropped and the cursor stays at 51.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maximo] {
        const QString t = memo->toPlainText();
        if (t.size() <= maximo)
            return;
        QTextCursor c = memo->textCursor();
        // setPlainText sends the cursor to the start, so its place is kept first, held within the
        // shortened text: a cursor at 230 after a paste comes back at 200.
        const int pos = qMin(c.position(), maximo);
        // Without the block, setPlainText would emit textChanged and enter this handler again.
        QSignalBlocker block(memo);
        memo->setPlainText(t.left(maximo));
        c = memo->textCursor();
        c.setPosition(pos);
        memo->setTextCursor(c);
    });
}

TF_CotacaoCompraDetalheVencedores *Lista()
{
    // A dialog opened without its list stops here with an error instead of following a null
    // pointer.
    if (!F_CotacaoCompraDetalheVencedores)
        DatabaseError(QStringLiteral("F_CotacaoCompraDetalheVencedores is not open"));
    return F_CotacaoCompraDetalheVencedores;
}

TQuery *MaterialAtual()
{
    // The order of the tests matters: each one uses the pointer checked before it.
    if (!F_CotacaoCompraDetalhe || !F_CotacaoCompraDetalhe->Q_Material || !F_CotacaoCompraDetalhe->Q_Material->Active())
        DatabaseError(QStringLiteral("Q_Material: Cannot perform this operation on a closed dataset"));
    return F_CotacaoCompraDetalhe->Q_Material;
}

} // namespace

TF_CotacaoCompraDetalheVencedoresJustificativa::TF_CotacaoCompraDetalheVencedoresJustificativa(QWidget *parent)
    : TFilter(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheVencedoresJustificativa"));
    // No title-bar buttons: the tool bar closes the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(520, 150);
    auto *layout = new QVBoxLayout(ClientArea());
    GroupBox1 = new QGroupBox(ClientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Memo1 = new QPlainTextEdit(GroupBox1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    (new QVBoxLayout(GroupBox1))->addWidget(Memo1);
    GroupBox2 = new QGroupBox(ClientArea());
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Memo2 = new QPlainTextEdit(GroupBox2);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    (new QVBoxLayout(GroupBox2))->addWidget(Memo2);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    LimitaMemo(Memo1, TamanhoMaximo);
    LimitaMemo(Memo2, TamanhoMaximo);
    // Tab leaves a memo for the next control instead of typing a tab.
    Memo1->setTabChangesFocus(true);
    Memo2->setTabChangesFocus(true);
    F_CotacaoCompraDetalheVencedoresJustificativa = this;
    // Must come after both group boxes exist, since it sets their titles. The class name is
    // spelled out because a virtual call in a constructor goes no further than this class.
    TF_CotacaoCompraDetalheVencedoresJustificativa::retranslateUi();
}

TF_CotacaoCompraDetalheVencedoresJustificativa::~TF_CotacaoCompraDetalheVencedoresJustificativa()
{
    // A newer instance may have taken the global pointer over; clearing it then would lose a
    // dialog that is still open.
    if (F_CotacaoCompraDetalheVencedoresJustificativa == this)
        F_CotacaoCompraDetalheVencedoresJustificativa = nullptr;
}

void TF_CotacaoCompraDetalheVencedoresJustificativa::retranslateUi()
{
    TFilter::retranslateUi();
    setWindowTitle(tr("Justificativa"));
    GroupBox1->setTitle(tr("Digite a justificativa por adicionar/remover vencedores na proposta de compra"));
    GroupBox2->setTitle(tr("Digite a justificativa por informar quantidade maior que a solicitada"));
}

void TF_CotacaoCompraDetalheVencedoresJustificativa::showEvent(QShowEvent *e)
{
    TFilter::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; they must not reset the layout and the focus.
    if (!e->spontaneous())
        FormShow();
}

void TF_CotacaoCompraDetalheVencedoresJustificativa::FormShow()
{
    TF_CotacaoCompraDetalheVencedores *lista = Lista();
    // The flags are read on showing and not in the constructor, so the list can set them at any
    // time before the dialog appears.
    GroupBox1->setVisible(lista->vencedor);
    GroupBox2->setVisible(lista->quantidade);
    // Without the quantity text the dialog is lower; with it, it cannot be cancelled.
    const bool textoQuantidade = GroupBox2->isVisibleTo(this);
    setFixedHeight(textoQuantidade ? 228 : 150);
    // A widget placed in a tool bar is shown or hidden through its action, so the action that
    // holds B_Cancela is searched for.
    for (QAction *a : toolBar()->actions())
        if (toolBar()->widgetForAction(a) == B_Cancela)
            a->setVisible(!textoQuantidade);
    (GroupBox1->isVisibleTo(this) ? Memo1 : Memo2)->setFocus();
}

void TF_CotacaoCompraDetalheVencedoresJustificativa::B_OKClick()
{
    TF_CotacaoCompraDetalheVencedores *lista = Lista();
    // Both checks come before any statement runs, so a missing quantity text cannot leave the
    // winner change stored on its own. Blanks alone count as missing.
    if (lista->vencedor && Memo1->toPlainText().trimmed().isEmpty()) {
        ShowError(
            tr("É necessário informar a justificativa por adicionar/remover vencedores no Processo de Compra!"), this);
        Memo1->setFocus();
        return;
    }
    if (lista->quantidade && Memo2->toPlainText().trimmed().isEmpty()) {
        ShowError(tr("É necessário informar a justificativa por informar quantidade maior que a solicitada!"), this);
        Memo2->setFocus();
        return;
    }
    TQuery *material = MaterialAtual();
    TDataSet *processo = F_CotacaoCompraDetalhe->MainTable;
    if (!processo)
        DatabaseError(QStringLiteral("MainTable: no process"));
    if (lista->vencedor) {
        TQuery p;
        p.SetDatabaseName(QStringLiteral("Data_Base"));
        p.SQL.SetText(QStringLiteral("CALL /*PRG# 8007*/ korva_mat_pkg_cotacao_compra_material.adicionar_vencedor("
                                     ":id_cotacao_compra, :codigo_material, :justificativa)"));
        LigaCodigo(p.ParamByName(QStringLiteral("id_cotacao_compra")),
            Codigo(processo->FieldByName(QStringLiteral("id_cotacao_compra"))));
        LigaCodigo(p.ParamByName(QStringLiteral("codigo_material")),
            Codigo(material->FieldByName(QStringLiteral("codigo_material"))));
        p.ParamByName(QStringLiteral("justificativa"))->SetAsMemo(Memo1->toPlainText());
        p.ExecSQL();
        GravaLogAuditoria(QStringLiteral("(Alteração) Adicionado/Removido Vencedor no Processo de Compra: ")
                + processo->FieldByName(QStringLiteral("processo_compra"))->AsString() + QStringLiteral(" (Material: ")
                + material->FieldByName(QStringLiteral("CODIGO_MATERIAL"))->AsString()
                + QStringLiteral(" - Vencedor(es) Anterior(es): ") + lista->vencedores_anteriores
                + QStringLiteral(" - Vencedores Atuais: ") + lista->vencedores_atuais + QStringLiteral(")"),
            QStringLiteral("UPDATE"), QStringLiteral("F_CotacaoCompraDetalheVencedoresJustificativa"));
        // Cleared once stored: if the quantity statement below fails and OK is pressed again, the
        // winner procedure and its audit record are not repeated.
        lista->vencedor = false;
    }
    if (lista->quantidade) {
        if (Memo2->toPlainText().trimmed().isEmpty()) {
            ShowError(tr("É necessário informar a justificativa!"), this);
            return;
        }
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        // The rows come from the IN-list that the winner list filled: key 0 selects the winners,
        // key 1 the material. Refilling those keys before this point would send the text to other
        // items.
        q.SQL.SetText(
            QStringLiteral("UPDATE  /*PRG# 8007*/ korva_mat.cotacao_compra_material \n"
                           "   SET justificativa_quantidade     = :justificativa,  \n"
                           "       data_justificativa_qtd       = date_trunc('day', korva.sysdate()),  \n"
                           "       usuario_justificativa_qtd    = TRIM(korva.usuario())       \n"
                           " WHERE id_cotacao_compra_fornecedor in (select numero from korva.clausula_in where chave = "
                           "0)\n"
                           "   AND codigo_material              in (select numero from korva.clausula_in where chave = "
                           "1) "));
        q.ParamByName(QStringLiteral("justificativa"))->SetAsMemo(Memo2->toPlainText());
        q.ExecSQL();
        lista->quantidade = false;
    }
    // The matrix shows the new winners, back on the same material.
    const QVariant codigo = material->FieldByName(QStringLiteral("codigo_material"))->Value();
    // Reopening loses the current row, which is why the code was read before closing.
    material->Close();
    material->Open();
    if (!codigo.isNull())
        material->Locate(QStringLiteral("codigo_material"), codigo);
    TFilter::B_OKClick();
}

} // namespace korva
