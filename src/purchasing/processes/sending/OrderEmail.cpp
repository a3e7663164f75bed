// Queuing the e-mail of one purchase order: the notification of the company's order auto
// text to the supplier's purchasing addresses, with the order's PDF and the attachments of
// the process's requests, each within the size limit of attachments.

#include "purchasing/processes/sending/U_CotacaoCompraEnviarOrdemCompra.h"

#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "framework/MessageService.h"
#include "framework/notify/U_Notify.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/processes/sending/OrderSendingSql.h"
#include "purchasing/quotation/FieldValues.h"

#include <QComboBox>
#include <QFileInfo>

namespace korva {

using namespace purchasing;

namespace {

// 1024 * 1024, because the limit is held in megabytes while QFileInfo gives the file size in
// bytes.
constexpr qint64 kBytesPorMegabyte = 1048576;

// A column the query lacks gives an empty text, so a renamed alias shows up as a blank subject or
// message and not as an error.
QString texto(const TDataSet *ds, const char *campo)
{
    const TField *f = ds->FindField(QString::fromLatin1(campo));
    return f ? f->AsString() : QString();
}

} // namespace

// Called by enviaEmail once the PDF is written and the tags are filled. The checks go from the
// order's data to the sender, the auto text and the supplier's addresses; the first that fails
// shows its message and returns false, which makes b_EnviarClick drop the rest of the send. The
// order is marked sent only after a true. The caller's entidade is changed: names of request files
// are added to it.
bool TF_CotacaoCompraEnviarOrdemCompra::EnfileiraEmail(int linha, const QString &arquivoPdf, TEntidade &entidade)
{
    // Reads the grid row by its index and not through the current record. A missing column, a null
    // or a value that is not a number gives 0.
    auto inteiro = [&](const char *campo) {
        DecimalExato d;
        const TField *f = Q_Fornecedor->FindField(QString::fromLatin1(campo));
        const QVariant v = f ? Q_Fornecedor->RowValue(linha, f->Index()) : QVariant();
        return (!v.isNull() && VariantToDecimal(v, d)) ? d.ParaInteiro() : qint64(0);
    };
    const qint64 ano = inteiro("ANO_ORDEM_COMPRA");
    const qint64 numero = inteiro("NUMERO_ORDEM_COMPRA");

    qryDadosEmail->Close();
    LigaCodigo(qryDadosEmail->ParamByName(QStringLiteral("ano_ordem_compra")), ano);
    LigaCodigo(qryDadosEmail->ParamByName(QStringLiteral("numero_ordem_compra")), numero);
    qryDadosEmail->Open();
    if (qryDadosEmail->IsEmpty()) {
        // why: no order auto text, an auto text of another notification process, or else
        TQuery diagnostico;
        // The inner joins of SqlDadosEmail lose the whole row without telling which part is
        // missing. This statement uses left joins, so the order's row survives and shows how far
        // the chain gets.
        PreparaConsulta(diagnostico, SqlDiagnosticoDadosEmail());
        LigaCodigo(diagnostico.ParamByName(QStringLiteral("ano_ordem_compra")), ano);
        LigaCodigo(diagnostico.ParamByName(QStringLiteral("numero_ordem_compra")), numero);
        diagnostico.Open();
        // Must be tested before the process: without an auto text id the process is null as well,
        // and the branches the other way round would blame the notification process for a missing
        // parameter.
        if (diagnostico.IsEmpty() || diagnostico.FieldByName(QStringLiteral("ID_AUTO_TEXTO_ORDEM_COMPRA"))->IsNull()) {
            ShowMessageBox(MsgKind::Error,
                tr("ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra, aba Compras nos Parâmetros "
                   "Materiais. Por favor verifique."),
                MsgButtons::Ok, this);
        } else if (diagnostico.FieldByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO"))->IsNull()
            || diagnostico.FieldByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO"))->AsDecimal().ParaInteiro() != 2) {
            // Also reached when the parameter points to an auto text that does not exist, since
            // the left join then leaves the process null. The 2 has to agree with the join
            // condition in SqlDadosEmail.
            ShowMessageBox(MsgKind::Error,
                tr("ATENÇÃO! Não foi encontrado o cadastro de Processo de Notificação. Por favor verifique."),
                MsgButtons::Ok, this);
        } else {
            // The auto text and its process number are right here, so another join failed, such as
            // the one to the supplier or the company.
            ShowMessageBox(MsgKind::Warning,
                tr("ATENÇÃO: Não existe dados para o Envio do email. Por favor verifique os parâmetros no Cadastro de "
                   "Empresa."),
                MsgButtons::Ok, this);
        }
        return false;
    }

    // The choice made in the window counts, not the REMETENTE_DEFAULT that the query also returns.
    const QString remetente = cmbRemetente->currentText().trimmed();
    if (remetente.isEmpty()) {
        ShowMessageBox(MsgKind::Error,
            tr("ATENÇÃO! O Remetente não foi informado no cadastro de Processo notificação. Por favor verifique."),
            MsgButtons::Ok, this);
        return false;
    }
    TField *autoTexto = qryDadosEmail->FieldByName(QStringLiteral("ID_AUTO_TEXTO_ORDEM_COMPRA"));
    // The join to the auto text already excludes a null id, so in practice this stops an id of 0
    // or below.
    if (autoTexto->IsNull() || !(autoTexto->AsDecimal() > DecimalExato(0))) {
        ShowMessageBox(MsgKind::Error,
            tr("ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra nos Parâmetros Materiais. Por favor "
               "verifique."),
            MsgButtons::Ok, this);
        return false;
    }

    // the supplier's purchasing addresses
    qryEntidade->Close();
    qryEntidade->ParamByName(QStringLiteral("id_entidade"))
        ->SetValue(qryDadosEmail->FieldByName(QStringLiteral("ID_ENTIDADE"))->Value());
    qryEntidade->Open();
    QStringList enderecos;
    for (qryEntidade->First(); !qryEntidade->Eof(); qryEntidade->Next()) {
        const QString e = qryEntidade->FieldByName(QStringLiteral("EMAIL"))->AsString().trimmed();
        if (!e.isEmpty())
            enderecos << e;
    }
    if (enderecos.isEmpty()) {
        // a notification without recipient would be queued and never delivered
        ShowMessageBox(MsgKind::Error,
            tr("ATENÇÃO! O fornecedor %1 não possui e-mail de Compras cadastrado. Por favor verifique.")
                .arg(texto(qryDadosEmail, "RAZAO_SOCIAL")),
            MsgButtons::Ok, this);
        return false;
    }

    TNotificacoes notificacao;
    notificacao.chave = qryDadosEmail->FieldByName(QStringLiteral("ID_ORDEM_COMPRA"))->AsString();
    notificacao.tabela = QStringLiteral("KORVA_MAT.ORDEM_COMPRA");
    notificacao.remetente = remetente;
    // Addresses A and B become "A;B": one notification serves the whole supplier.
    notificacao.destinatario = enderecos.join(QLatin1Char(';'));
    notificacao.assunto = texto(qryDadosEmail, "ASSUNTO");
    notificacao.mensagem = texto(qryDadosEmail, "MENSAGEM");
    notificacao.nome = texto(qryDadosEmail, "RAZAO_SOCIAL");
    notificacao.codigoEmpresa = qryDadosEmail->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value();
    notificacao.idProcesso = qryDadosEmail->FieldByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO"))->Value();

    // attachments within the limit (none when no limit is set)
    TField *tamanho = qryDadosEmail->FieldByName(QStringLiteral("TAMANHO_MAXIMO_ANEXO"));
    // A null, zero or negative size means no limit, and cabe then accepts any file.
    const bool comLimite = !tamanho->IsNull() && tamanho->AsDecimal() > DecimalExato(0);
    // A limit of 5 gives 5 * 1048576 = 5242880 bytes. A file of exactly that size still fits, one
    // of 5242881 bytes is refused.
    const DecimalExato limite =
        comLimite ? tamanho->AsDecimal() * DecimalExato::DeInteiro(kBytesPorMegabyte) : DecimalExato(0);
    auto cabe = [&](const QString &caminho) {
        return !comLimite || !(DecimalExato::DeInteiro(QFileInfo(caminho).size()) > limite);
    };
    auto anexa = [&](const QString &nome, const QString &caminho) {
        TAnexo anexo;
        anexo.nomeArquivo = nome;
        anexo.caminhoArquivo = caminho;
        anexo.tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(caminho);
        anexo.idEntidade = 0;
        notificacao.ListaAnexos << anexo;
    };
    QStringList recusados;
    const QString nomePdf = QFileInfo(arquivoPdf).fileName();
    if (cabe(arquivoPdf))
        anexa(nomePdf, arquivoPdf);
    else
        recusados << tr("Arquivo: ") + nomePdf + tr(" Processo: ") + texto(qryDadosEmail, "PROCESSO_COMPRA");
    // The first call writes the files to disk; for the later orders of the same send the list
    // comes back as it is.
    for (const AnexoSalvo &a : anexosSalvos()) {
        if (cabe(a.caminho)) {
            anexa(a.nome, a.caminho);
            // Reached only by files within the limit, so a refused request file adds no name to
            // the tag.
            entidade.adicionarTag(QStringLiteral("<LISTA_ANEXO>"), a.nome);
        } else {
            recusados << tr("Arquivo: ") + a.nome + tr(" Solicitação: ") + a.solicitacao;
        }
    }
    // This only warns, and the e-mail is still queued with the files that fit. Without a limit
    // nothing is refused, so the size formatted below is not null here.
    if (!recusados.isEmpty())
        ShowMessageBox(MsgKind::Warning,
            tr("ATENÇÃO: Cada arquivo anexado deverá ter no máximo %1 Mb.")
                    .arg(FormatDecimal(QStringLiteral("0.######"), tamanho->AsDecimal()))
                + QLatin1Char('\n') + tr("Os Arquivos abaixo não serão anexados.") + QLatin1Char('\n')
                + recusados.join(QStringLiteral(", ")),
            MsgButtons::Ok, this);
    // Assigned after the loop, so that the file names added to the tag there go along.
    notificacao.Entidade = entidade;

    // queued through the notification window, never shown
    QList<TNotificacoes> lista {notificacao};
    // The list holds a copy of notificacao, so a field set after this point would not reach the
    // queue.
    TF_Notify notificador(this);
    if (!notificador.notificar(lista)) {
        ShowMessageBox(MsgKind::Error, tr("ATENÇÃO: Erro ao gerar a notificação de email. Por favor tente novamente."),
            MsgButtons::Ok, this);
        return false;
    }
    return true;
}

} // namespace korva
