// Invitations to quote from the workspace: each supplier's sending mode and send button,
// "Enviar Convites" for every open supplier invited by e-mail or through the web process,
// and the notification window they open.
//
//   printed (0)  the proposal form (ppReport1) in the preview; the supplier's preferred
//                form becomes 'F'
//   e-mail (1)   the proposal as "COTACAO.PDF" (ppReportMail) or "COTACAO.xlsx" in a
//                private folder, attached to the notification; "<LISTA_ANEXO>" names it
//   web (2)      with the company's web process on, the supplier's own link from the web
//                service ("<LINK_COTACAO>"); no link, no invitation
//
// A supplier's own button marks its invitation as sent (enviou_proposta, once) and shows
// the "Liberado para digitação de preços" picture; "Enviar Convites" marks nothing.

#include "purchasing/workspace/invitations/WorkspaceInvitations.h"

#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/PrivateFiles.h"
#include "framework/notify/U_Notify.h"
#include "framework/reports/U_Preview.h"
#include "purchasing/documents/proposal/ProposalReport.h"
#include "purchasing/documents/proposal/ProposalSpreadsheet.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/quotation/ProposalStatements.h"
#include "purchasing/workspace/invitations/InvitationTags.h"
#include "purchasing/workspace/panels/PanelGeometry.h"
#include "purchasing/workspace/panels/SupplierPanel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <memory>

namespace korva {

using namespace korva::purchasing;

namespace {

constexpr const char *kArquivoPdf = "COTACAO.PDF";

// The stored letter of a combo index.
QString letraDoModo(int modo)
{
    // Any index other than 0 and 1 ends as "W", -1 included, so the caller has to turn away an
    // empty combo first, as modoEscolhido does.
    return modo == 0 ? QStringLiteral("I") : modo == 1 ? QStringLiteral("E") : QStringLiteral("W");
}

// Reads a field of the current row as a number. A missing, closed or empty dataset and an unknown
// field all give 0, so a caller cannot tell them from a stored 0; with Q_Parametros closed the web
// process therefore reads as off.
int inteiro(const TDataSet *ds, const char *campo)
{
    if (!ds || !ds->Active() || ds->IsEmpty())
        return 0;
    const TField *f = ds->FindField(QString::fromLatin1(campo));
    return f ? f->AsInteger() : 0;
}

// The same guards for text: whatever is missing gives an empty string, never an error.
QString texto(const TDataSet *ds, const char *campo)
{
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    const TField *f = ds->FindField(QString::fromLatin1(campo));
    return f ? f->AsString() : QString();
}

// The supplier picked a mode: its row takes the mode to store with its next save.
void modoEscolhido(TF_CotacaoCompraDetalhe *w, SupplierPanel *p)
{
    // The button follows the combo first, even where the checks below leave the supplier's row
    // alone.
    w->ComboPropostaClick(p->ComboProposta);
    TQuery *q = p->Q_Fornecedor;
    // Without a row there is nothing to edit, a closed quotation keeps its stored mode, and index
    // -1 would be stored as "W" by letraDoModo.
    if (!p->TemFornecedor() || p->Encerrado() || p->ComboProposta->currentIndex() < 0)
        return;
    TField *formato = q->FieldByName(QStringLiteral("FORMATO_ENVIO"));
    const QString letra = letraDoModo(p->ComboProposta->currentIndex());
    // A row with no stored mode counts as web: with a null field, choosing index 2 compares "W"
    // with "W" and a browsing row is not put in edit for nothing.
    const QString guardada = formato->IsNull() ? QStringLiteral("W") : formato->AsString();
    // Both conditions are needed. A row already in edit takes the letter even when it is equal, so
    // a null that only reads as "W" is stored as a real "W" with that save.
    if (guardada == letra && q->State() == dsBrowse)
        return;
    // Only a browsing row has to be opened; one already in edit keeps the values typed so far and
    // takes the letter beside them.
    if (q->State() == dsBrowse)
        q->Edit();
    formato->SetAsString(letra);
}

} // namespace

namespace purchasing {

void ConectaConvitesFornecedor(TF_CotacaoCompraDetalhe *w, SupplierPanel *painel)
{
    // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex. Loading
    // a supplier's stored mode or refilling the combo by code therefore does not put the row in
    // edit.
    ConnectHandler(painel->ComboProposta, &QComboBox::activated, w, [w, painel] { modoEscolhido(w, painel); });
    // The attachment format only refreshes the button; it is not written to the supplier's row,
    // and EnviarProposta reads it from the combo when sending.
    ConnectHandler(painel->cmbFormatoAnexo, &QComboBox::activated, w,
        [w, painel] { w->ComboPropostaClick(painel->cmbFormatoAnexo); });
    // The position number is captured rather than the panel, and EnviarProposta looks the panel up
    // again from it.
    ConnectHandler(
        painel->btnEnviarProposta, &QToolButton::clicked, w, [w, pos = painel->Posicao()] { w->EnviarProposta(pos); });
}

} // namespace purchasing

namespace {

// Exactly 1 means on. A closed or empty parameter query reads as 0, and so as off.
bool processoWeb(const TDataSet *parametros)
{
    return inteiro(parametros, "UTILIZA_PROCESSO_WEB") == 1;
}

} // namespace

// The order of the entries is the mode number used by the whole workspace: 0 printed, 1 e-mail, 2
// web. Web stands last so that leaving it out does not shift the other two.
QString TF_CotacaoCompraDetalhe::OpcoesTipoEnvio() const
{
    QStringList opcoes {tr("Impresso"), tr("E-Mail")};
    if (inteiro(Q_Parametros, "UTILIZA_PROCESSO_WEB") != 0)
        opcoes << tr("Web");
    // PreencheTiposEnvio splits on this same character, so no translated entry may contain it.
    return opcoes.join(QLatin1Char('\r'));
}

// Rebuilds the entries and keeps the choice by its index, not its text, so it also serves after a
// change of language.
void TF_CotacaoCompraDetalhe::PreencheTiposEnvio(QComboBox *combo) const
{
    if (!combo)
        return;
    // clear and addItems move the current index on their way; the blocker hides these passing
    // values from listeners. Nothing adapts the send button here, so a caller that needs it calls
    // ComboPropostaClick afterwards.
    const QSignalBlocker bloqueio(combo);
    const int antes = combo->currentIndex();
    combo->clear();
    combo->addItems(OpcoesTipoEnvio().split(QLatin1Char('\r')));
    // A new combo starts at -1 and gets 0. If index 2 was chosen and the list now has two entries,
    // the bounds are 0 and 1 and the choice becomes 1, e-mail.
    combo->setCurrentIndex(qBound(0, antes, combo->count() - 1));
}

// Shows a stored mode in the combo. Only the first character counts, in either case; an empty text
// or a letter not listed here leaves both combo and button as they are.
void TF_CotacaoCompraDetalhe::ExibeTipoEnvioFornecedor(const QString &Tipo, QComboBox *SenderCombo)
{
    if (!SenderCombo || Tipo.isEmpty())
        return;
    int indice = -1;
    switch (Tipo.at(0).toUpper().unicode()) {
    case 'E':
        indice = 1;
        break;
    case 'I':
        indice = 0;
        break;
    case 'W':
        // With the web process off a stored "W" is shown as e-mail.
        indice = processoWeb(Q_Parametros) ? 2 : 1;
        break;
    default:
        return;
    }
    // The index is held to the last entry, so 2 becomes 1 in a combo of two. setCurrentIndex does
    // not emit activated, hence the direct call that adapts the button.
    SenderCombo->setCurrentIndex(qMin(indice, SenderCombo->count() - 1));
    ComboPropostaClick(SenderCombo);
}

// The sender serves only to find the position through its object name. The mode is then read from
// that position's ComboProposta, which is why cmbFormatoAnexo can be passed as well.
void TF_CotacaoCompraDetalhe::ComboPropostaClick(QObject *Sender)
{
    SupplierPanel *p = Sender ? Painel(PosicaoComponente(Sender->objectName())) : nullptr;
    if (!p)
        return;
    struct Modo
    {
        const char *texto;
        const char *dica;
        const char *imagem;
        bool prazo;
        bool formato;
    };
    // One row per combo index, in the same order. QT_TR_NOOP only marks the texts, and tr
    // translates them at each call, so this static table survives a change of language.
    static const Modo modos[] = {
        {QT_TR_NOOP("Imprimir Proposta"), QT_TR_NOOP("Imprimir a Proposta Compra"), "ImageFax", true, false},
        {QT_TR_NOOP("Enviar Proposta"), QT_TR_NOOP("Enviar por E-mail a Proposta Compra"), "ImageMail", true, true},
        {QT_TR_NOOP("Enviar Convite"), QT_TR_NOOP("Enviar Convite por E-mail da Proposta Compra"), "ImageWeb", false,
            false},
    };
    const int i = p->ComboProposta->currentIndex();
    // -1 means nothing is chosen, and the upper limit keeps the index inside the three rows of the
    // table.
    if (i < 0 || i > 2)
        return;
    const Modo &m = modos[i];
    p->btnEnviarProposta->setText(tr(m.texto));
    p->btnEnviarProposta->setToolTip(tr(m.dica));
    p->btnEnviarProposta->setIcon(QIcon(paineis::Imagem(QString::fromLatin1(m.imagem))));
    p->btnEnviarProposta->setProperty("imagem", QString::fromLatin1(m.imagem));
    p->btnEnviarProposta->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Printed shows the payment terms button alone, e-mail shows it with the attachment format,
    // and web hides both.
    p->btnCadastroPrazoPagamento->setVisible(m.prazo);
    p->cmbFormatoAnexo->setVisible(m.formato);
}

void TF_CotacaoCompraDetalhe::AtualizaTipoEnvioFornecedor(const QString &Tipo, qint64 CodigoFornecedor)
{
    GravaFormaEnvioCotacao(CodigoFornecedor, Tipo);
}

namespace {

// The supplier's web link from the web service of the process list that opened the
// workspace (else the module's open list); empty when none came.
QString linkFornecedor(const QObject *workspace, qint64 idCotacaoCompraFornecedor)
{
    TF_CotacaoCompra *lista = qobject_cast<TF_CotacaoCompra *>(workspace->parent());
    if (!lista)
        lista = F_CotacaoCompra;
    if (!lista)
        return {};
    // The link comes back through a member of the list and not as a result, so it has to be read
    // right after the call, before a request for another supplier.
    lista->LinkCotacaoWebFornecedor(idCotacaoCompraFornecedor);
    return lista->URLcriptografado;
}

} // namespace

// Sends the invitation of one position. Printing and mailing are separate branches that meet again
// at the marking below; inside them only a missing web link returns early and so skips it.
void TF_CotacaoCompraDetalhe::EnviarProposta(int n)
{
    SupplierPanel *p = Painel(n);
    if (!p || !p->TemFornecedor())
        return;
    AtualizaDadosMateriais();
    TQuery *f = p->Q_Fornecedor;
    const int modo = p->ComboProposta->currentIndex();
    const int formato = p->cmbFormatoAnexo->currentIndex();
    const qint64 chave = Codigo(f->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor")));
    // Opens the proposal for this supplier's row. The query is closed before the key is bound so
    // that Open runs it again with the new value. Web mode never calls this, as it sends no
    // document.
    auto abreProposta = [this, chave] {
        Q_Proposta->Close();
        LigaCodigo(Q_Proposta->ParamByName(QStringLiteral("id_cotacao_compra_fornecedor")), chave);
        Q_Proposta->Open();
        ProposalReport::FormataCampos(Q_Proposta);
    };

    if (modo == 0) {
        abreProposta();
        {
            // The inner braces destroy the preview before the supplier's form of sending is
            // stored.
            TF_Preview preview(this);
            preview.Execute(ppReport1->Report());
        }
        AtualizaTipoEnvioFornecedor(QStringLiteral("F"), Codigo(f->FieldByName(QStringLiteral("codigo_fornecedor"))));
    } else {
        TEntidade entidade;
        entidade.idEntidade = f->FieldByName(QStringLiteral("id_entidade"))->Value();
        // the attachment lives in a folder of its own, removed once the window is done
        QObject donoPasta;
        QString anexo;
        // Only e-mail mode builds a document. In web mode anexo stays empty, which AbreNotificacao
        // takes as no attachment.
        if (modo == 1) {
            abreProposta();
            const QString pasta = PastaPrivada(&donoPasta);
            // Index 1 is the spreadsheet; any other index gives the PDF.
            if (formato == 1) {
                anexo = ArquivoNaPasta(pasta, QString::fromLatin1(NomePlanilhaProposta));
                GravaPlanilhaProposta(Q_Proposta, anexo);
            } else {
                anexo = ArquivoNaPasta(pasta, QString::fromLatin1(kArquivoPdf));
                ppReportMail->Report()->ExportPdf(anexo);
            }
            // The tag receives the bare file name, such as COTACAO.PDF, and not the path of the
            // private folder.
            entidade.adicionarTag(QString::fromLatin1(convites::TagListaAnexo), QFileInfo(anexo).fileName());
        }
        QString link;
        // Both conditions are needed for a personal link; e-mail mode uses the company's general
        // page even when the web process is on.
        if (processoWeb(Q_Parametros) && modo == 2) {
            link = linkFornecedor(this, chave);
            if (link.isEmpty())
                return; // no link: nothing is sent nor marked
        } else {
            link = texto(Q_Dados_Empresa, "LINK_COTACAO_WEB");
        }
        entidade.adicionarTag(QString::fromLatin1(convites::TagLinkCotacao), link);
        convites::AdicionaTagsConvite(entidade, MainTable, Q_Dados_Empresa, f);
        // The folder's owner is destroyed at the end of this branch, so the file is there for as
        // long as this call runs.
        AbreNotificacao({entidade}, anexo);
    }

    // the invitation is sent: once for the supplier's row
    if (f->Active() && !f->IsEmpty() && f->FieldByName(QStringLiteral("enviou_proposta"))->AsInteger() == 0) {
        // The row may already be in edit from a mode just chosen. It is then not opened again, and
        // the post takes that pending choice along with the mark.
        if (f->State() != dsEdit)
            f->Edit();
        f->FieldByName(QStringLiteral("enviou_proposta"))->SetAsInteger(1);
        f->Post();
        p->MostraConviteEnviado();
    }
}

// Gathers all recipients first and opens a single window for them, each with its own tag values;
// the documents are not attached here.
void TF_CotacaoCompraDetalhe::b_EnviarConviteClick()
{
    AtualizaDadosMateriais();
    AtualizaDadosFornecedor(0);
    QList<TEntidade> destinatarios;
    const bool web = processoWeb(Q_Parametros);
    const int total = TotalFornecedores(true);
    for (int n = 1; n <= total; ++n) {
        SupplierPanel *p = Painel(n);
        if (!p || !p->TemFornecedor())
            continue;
        const int modo = p->ComboProposta->currentIndex();
        // Printed suppliers, combos without a choice and closed quotations are left out.
        if ((modo != 1 && modo != 2) || p->Encerrado())
            continue;
        TQuery *f = p->Q_Fornecedor;
        TEntidade entidade;
        entidade.idEntidade = f->FieldByName(QStringLiteral("id_entidade"))->Value();
        convites::AdicionaTagsConvite(entidade, MainTable, Q_Dados_Empresa, f);
        QString link;
        if (web && modo == 2) {
            link = linkFornecedor(this, Codigo(f->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))));
            if (link.isEmpty())
                return; // a supplier without link: nobody is invited
        } else {
            link = texto(Q_Dados_Empresa, "LINK_COTACAO_WEB");
        }
        entidade.adicionarTag(QString::fromLatin1(convites::TagLinkCotacao), link);
        destinatarios.append(entidade);
    }
    // An empty list is passed on as well, since AbreNotificacao answers it with the warning.
    AbreNotificacao(destinatarios, QString());
    OpenQueryFornecedor();
}

// Common end of both ways of sending: one recipient with a possible attachment, or many without.
// An empty anexo adds no attachment.
void TF_CotacaoCompraDetalhe::AbreNotificacao(const QList<TEntidade> &recipients, const QString &anexo)
{
    if (recipients.isEmpty()) {
        ShowWarning(tr("ATENÇÃO: Não existe(m) Fornecedor(es) Selecionado(s)."), this);
        return;
    }
    // The workspace is the Qt parent, but the pointer destroys the window on return, so used
    // windows do not pile up until the workspace closes. A deleted QObject leaves its parent's
    // list, so it is not deleted twice.
    std::unique_ptr<TF_Notify> notificacao(new TF_Notify(this));
    notificacao->gerenciarNotificacoes(QStringLiteral("KORVA_MAT.PROCESSO_COMPRA"), recipients, true,
        MainTable->FieldByName(QStringLiteral("codigo_empresa"))->Value(), 2);
    if (!anexo.isEmpty()) {
        TAnexo arquivo;
        arquivo.caminhoArquivo = anexo;
        arquivo.nomeArquivo = QFileInfo(anexo).fileName();
        arquivo.tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(anexo);
        arquivo.idEntidade = 0;
        notificacao->adicionarAnexo(arquivo, 0);
    }
    if (Q_Dados_Empresa->Active() && !Q_Dados_Empresa->IsEmpty()) {
        // The subject is replaced, while the message is appended as a new paragraph after whatever
        // the editor already holds.
        auto usa = [&notificacao](const QString &assunto, const QString &mensagem) {
            notificacao->edtAssunto->setText(assunto);
            notificacao->meMensagens->appendPlainText(mensagem);
        };
        // The web text goes first and applies to every recipient of the window, e-mail mode
        // included. Otherwise the quotation text is used only when its id is above 0; with
        // neither, subject and message stay as the window set them.
        if (processoWeb(Q_Parametros))
            usa(texto(Q_Dados_Empresa, "ASSUNTO_AT_PROCESSO_WEB"), texto(Q_Dados_Empresa, "MENSAGEM_AT_PROCESSO_WEB"));
        else if (inteiro(Q_Dados_Empresa, "ID_AUTO_TEXTO_COTACAO") > 0)
            usa(texto(Q_Dados_Empresa, "ASSUNTO_AT_COTACAO"), texto(Q_Dados_Empresa, "MENSAGEM_AT_COTACAO"));
    }
    ShowModal(notificacao.get());
}

} // namespace korva
