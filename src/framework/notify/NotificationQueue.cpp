// The notification classes and the queue writer: each notification is written to
// korva.notificacao together with its attachments (korva.notificacao_anexo) and committed
// on its own, so a later failure leaves the earlier notifications queued.

#include "framework/notify/NotifyText.h"
#include "framework/notify/U_Notify.h"

#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "module/GlobalRoutines.h"

#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "data/TDatabase.h"

#include <QFile>
#include <QFileInfo>

namespace korva {

void TEntidade::adicionarTag(const TTag &tag)
{
    ListaTags.append(tag);
}

void TEntidade::adicionarTag(const QVariant &variavel, const QVariant &valor)
{
    adicionarTag(TTag {variavel, valor});
}

TTag *TEntidade::Tag(const QString &variavel)
{
    for (TTag &t : ListaTags)
        if (notify::TextoDoValor(t.variavel).compare(variavel, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString TF_Notify::getTamanhoArquivoFormatado(const QString &caminhoArquivo)
{
    const quint64 bytes = TamanhoArquivoBytes(caminhoArquivo);
    if (bytes == ~quint64(0))
        return {};
    return notify::TamanhoFormatado(bytes);
}

quint64 TF_Notify::TamanhoArquivoBytes(const QString &caminhoArquivo)
{
    const QString caminho = notify::CaminhoAbsoluto(caminhoArquivo);
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || !info.exists() || !info.isFile())
        return ~quint64(0);
    return quint64(info.size());
}

QString TF_Notify::SubstituiVariavelMensagem(const QList<TTag> &ListaTags, const QString &mensagemOriginal)
{
    return notify::SubstituirTags(ListaTags, mensagemOriginal);
}

bool TF_Notify::EmailValido(const QString &email)
{
    return notify::EmailValido(email);
}

namespace {

// Undoes the work of one notification when it does not reach its end: its own transaction,
// or (inside a transaction of the caller) a savepoint of it.
class UnidadeNotificacao
{
public:
    explicit UnidadeNotificacao(TDatabase *db) : m_db(db)
    {
        m_propria = m_db && !m_db->InTransaction();
        if (m_propria)
            m_db->StartTransaction();
        else if (m_db)
            m_db->Execute(QStringLiteral("SAVEPOINT korva_notificacao"));
    }
    ~UnidadeNotificacao()
    {
        if (!m_fim && m_db) {
            try {
                if (m_propria) {
                    if (m_db->InTransaction())
                        m_db->Rollback();
                } else {
                    m_db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT korva_notificacao"));
                }
            } catch (...) { }
        }
    }
    void Confirmar()
    {
        if (m_propria)
            m_db->Commit();
        else if (m_db)
            m_db->Execute(QStringLiteral("RELEASE SAVEPOINT korva_notificacao"));
        m_fim = true;
    }

private:
    TDatabase *m_db;
    bool m_propria = false;
    bool m_fim = false;
};

struct ConteudoAnexo
{
    QString nome;
    QByteArray bytes;
};

QByteArray LerArquivo(const QString &caminhoArquivo)
{
    const QString caminho = notify::CaminhoAbsoluto(caminhoArquivo);
    if (caminho.isEmpty())
        throw EDatabaseError(
            TF_Notify::tr("Não foi possível abrir o arquivo \"%1\": o caminho não é absoluto.").arg(caminhoArquivo));
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(
            TF_Notify::tr("Não foi possível abrir o arquivo \"%1\": %2").arg(caminho, f.errorString()));
    return f.readAll();
}

void SetChave(TParam *p, const QVariant &valor)
{
    p->SetDataType(ftFloat);
    DecimalExato d;
    if (valor.isNull() || !valor.isValid() || !VariantToDecimal(valor, d))
        p->Clear();
    else
        p->SetAsDecimal(d);
}

void InserirNotificacao(qint64 idNotificacao, const TNotificacoes &n, const QString &assunto, const QString &mensagem)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.Assign({
        QStringLiteral("insert into korva.notificacao (id_notificacao, id_processo_notificacao, data_criacao,"),
        QStringLiteral("       usuario_criacao, tipo, remetente, destinatario, assunto, mensagem, enviado,"),
        QStringLiteral("       tabela, chave, codigo_empresa)"),
        QStringLiteral("values (:id_notificacao, :id_processo_notificacao, korva.sysdate(), trim(korva.usuario()),"),
        QStringLiteral("        'E', :remetente, :destinatario, :assunto, :mensagem, 0, :tabela, :chave,"),
        QStringLiteral("        :codigo_empresa)"),
    });
    LigaCodigo(q.ParamByName(QStringLiteral("id_notificacao")), idNotificacao);
    SetChave(q.ParamByName(QStringLiteral("id_processo_notificacao")), n.idProcesso);
    q.ParamByName(QStringLiteral("remetente"))->SetAsString(notify::TextoDoValor(n.remetente));
    q.ParamByName(QStringLiteral("destinatario"))->SetAsString(notify::TextoDoValor(n.destinatario));
    q.ParamByName(QStringLiteral("assunto"))->SetAsString(assunto);
    q.ParamByName(QStringLiteral("mensagem"))->SetAsMemo(mensagem);
    q.ParamByName(QStringLiteral("tabela"))->SetAsString(notify::TextoDoValor(n.tabela));
    q.ParamByName(QStringLiteral("chave"))->SetAsString(notify::TextoDoValor(n.chave));
    SetChave(q.ParamByName(QStringLiteral("codigo_empresa")), n.codigoEmpresa);
    q.ExecSQL();
}

void InserirAnexo(qint64 idNotificacao, const ConteudoAnexo &anexo)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.Assign({
        QStringLiteral(
            "insert into korva.notificacao_anexo (id_notificacao_anexo, id_notificacao, anexo, nome_arquivo)"),
        QStringLiteral("values (nextval('korva.sq_notificacao_anexo'), :id_notificacao, :anexo, :nome_arquivo)"),
    });
    LigaCodigo(q.ParamByName(QStringLiteral("id_notificacao")), idNotificacao);
    q.ParamByName(QStringLiteral("anexo"))->SetAsBlob(anexo.bytes);
    q.ParamByName(QStringLiteral("nome_arquivo"))->SetAsString(anexo.nome);
    q.ExecSQL();
}

} // namespace

bool TF_Notify::notificar(QList<TNotificacoes> &pListaNotificacoes)
{
    TDatabase *db = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    bool resultado = true;
    for (TNotificacoes &n : pListaNotificacoes) {
        // The attachments that go with it: those for every recipient and those for its entity.
        QList<TAnexo> anexos;
        QStringList nomes;
        for (const TAnexo &a : n.ListaAnexos) {
            if (notify::EntidadeTodas(a.idEntidade) || notify::MesmaEntidade(a.idEntidade, n.Entidade.idEntidade)) {
                anexos << a;
                nomes << notify::TextoDoValor(a.nomeArquivo);
            }
        }
        if (TTag *lista = n.Entidade.Tag(QStringLiteral("<LISTA_ANEXO>")))
            lista->valor = nomes.join(QStringLiteral("; "));
        const QString mensagem = SubstituiVariavelMensagem(n.Entidade.ListaTags, notify::TextoDoValor(n.mensagem));
        const QString assunto = SubstituiVariavelMensagem(n.Entidade.ListaTags, notify::TextoDoValor(n.assunto));

        // The files are read first: a notification is queued with all its attachments or not at all.
        QList<ConteudoAnexo> conteudos;
        try {
            for (const TAnexo &a : anexos)
                conteudos.append(
                    {notify::TextoDoValor(a.nomeArquivo), LerArquivo(notify::TextoDoValor(a.caminhoArquivo))});
        } catch (...) {
            ShowMessageBox(MsgKind::Error,
                tr("Erro ao gerar Anexo Notificação. Erro: ") + ExceptionMessage(std::current_exception()),
                MsgButtons::Ok, this);
            resultado = false;
            continue;
        }

        // The message is shown after the notification's work was undone.
        QString erro;
        {
            auto falha = [&erro](const QString &texto) {
                erro = texto + ExceptionMessage(std::current_exception());
            };
            try {
                UnidadeNotificacao unidade(db);
                qint64 idNotificacao = 0;
                try {
                    idNotificacao = ProximoSequencial(QStringLiteral("KORVA.SQ_NOTIFICACAO"));
                    InserirNotificacao(idNotificacao, n, assunto, mensagem);
                } catch (...) {
                    falha(tr("Erro ao gerar Notificação. Erro: "));
                }
                if (erro.isEmpty()) {
                    try {
                        for (const ConteudoAnexo &c : conteudos)
                            InserirAnexo(idNotificacao, c);
                    } catch (...) {
                        falha(tr("Erro ao gerar Anexo Notificação. Erro: "));
                    }
                }
                if (erro.isEmpty())
                    unidade.Confirmar();
            } catch (...) {
                // starting or ending the unit failed (a broken connection)
                falha(tr("Erro ao gerar Notificação. Erro: "));
            }
        }
        if (!erro.isEmpty()) {
            ShowMessageBox(MsgKind::Error, erro, MsgButtons::Ok, this);
            resultado = false;
        }
    }
    return resultado;
}

} // namespace korva
