#pragma once
// The e-mail notification window "Notificação" and the notification queue.
//
// The module never talks to a mail server: an e-mail (an invitation to quote, a purchase
// order) is written as a row of korva.notificacao, with its attachments as rows of
// korva.notificacao_anexo, and the mail sender (korva-mailer) delivers it later.
// TF_Notify lets the buyer review senders, recipients, subject, message and attachments
// before queuing; notificar() is also used on a window that is never shown.
//
// Subject and message may carry tags ("<NUMERO_PROCESSO>") replaced per recipient by the
// values of that recipient's TEntidade, without regard to letter case, in tag order. A value
// is inserted as text: a value that itself looks like a tag is not expanded again.

#include "framework/C_Form5.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace korva {

class TDataSetModel;
class TDataSource;
class TF_PesquisaGlobal2;
class TQuery;

// One tag (its text, e.g. "<NOME_VENDEDOR>") and its replacement.
struct TTag
{
    QVariant variavel;
    QVariant valor;
};

// One recipient entity and its tag values, in the order they were added.
class TEntidade
{
public:
    QVariant idEntidade;
    QList<TTag> ListaTags;

    void adicionarTag(const TTag &tag);
    void adicionarTag(const QVariant &variavel, const QVariant &valor);
    // The tag with this text (compared without letter case); nullptr when there is none.
    TTag *Tag(const QString &variavel);
};

// One attachment file. idEntidade 0 (or null): for every recipient.
struct TAnexo
{
    QVariant nomeArquivo;
    QVariant caminhoArquivo; // absolute path of the file to queue
    QVariant tamanhoArquivo; // formatted size (getTamanhoArquivoFormatado)
    QVariant idEntidade;
};

// One notification to be queued.
class TNotificacoes
{
public:
    QVariant chave;
    QVariant tabela;
    QVariant remetente;
    QVariant destinatario; // addresses separated by ";"
    QVariant assunto;
    QVariant mensagem;
    QVariant nome;
    QVariant codigoEmpresa;
    QVariant idProcesso;
    QList<TAnexo> ListaAnexos; // keyed by file name
    TEntidade Entidade;
};

class TF_Notify : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Notify(QWidget *parent = nullptr);
    ~TF_Notify() override;

    QVariant idProcesso; // notification process: 1 financial, 2 purchasing
    QString vTabela;
    QVariant codigoEmpresa;
    QList<TAnexo> listaAnexos; // keyed by file name
    QList<TNotificacoes> listaNotificacoes;
    QList<TEntidade> ListaEntidades; // the caller's recipients, keyed by idEntidade

    // Datasets.
    TQuery *qryRemetente = nullptr;
    TDataSource *dsRemetente = nullptr;
    TQuery *qryEntidade = nullptr;
    TQuery *qryDestinatario = nullptr; // in memory: SELECIONADO, ID_ENTIDADE, CODIGO_CLIENTE, RAZAO_SOCIAL, EMAIL
    TDataSource *dsDestinatario = nullptr;
    TQuery *qryLocalizaEmailEntidade = nullptr;
    TQuery *qryInserirEmailEntidade = nullptr;

    // Controls.
    QToolButton *btnEnviar = nullptr;
    QComboBox *cmbRemetente = nullptr;
    QLineEdit *edtAssunto = nullptr;
    QToolButton *btnLocalizarAssunto = nullptr;
    QPlainTextEdit *meMensagens = nullptr;
    QGroupBox *gbDestinatarios = nullptr;
    QTableView *grdDestinatarios = nullptr;
    TDataSetModel *grdDestinatariosModel = nullptr;
    QToolButton *btnEmailDestinatario = nullptr;
    QToolButton *btnSelecionarTodos = nullptr;
    QToolButton *btnDesmarcarTodos = nullptr;
    QToolButton *btnInverterSelecao = nullptr;
    QWidget *pnlAnexo = nullptr;
    QToolButton *btnAnexarArquivo = nullptr;
    QToolButton *btnRemoverAnexo = nullptr;
    QTreeWidget *lvAnexos = nullptr; // "Arquivo", "Tamanho"

    // Prepares the window before it is shown.
    void gerenciarNotificacoes(const QString &tabela, const QList<TEntidade> &ListaEntidade, bool vExibiListaAnexos,
        const QVariant &vCodigoEmpresa, int idTipoProcesso);
    // Adds a copy of the attachment for one entity (0: every recipient); false (after a
    // warning) when a file of that name is already attached.
    bool adicionarAnexo(const TAnexo &anexo, const QVariant &idEntidade);
    void removerAnexo(const QString &nomeArquivo);
    // Queues the notifications in list order, each committed on its own together with its
    // attachments (a notification whose row or attachment fails is not queued at all; the
    // failure is shown and the next one is tried). Inside a transaction of the caller each
    // one goes under a savepoint of it instead. True only when every one was queued.
    bool notificar(QList<TNotificacoes> &pListaNotificacoes);

    // "#.## bytes", "#.## Kb", "#.## Mb", "#.## Gb".
    static QString getTamanhoArquivoFormatado(const QString &caminhoArquivo);
    // Size in bytes; all bits set when the file is missing.
    static quint64 TamanhoArquivoBytes(const QString &caminhoArquivo);
    static QString SubstituiVariavelMensagem(const QList<TTag> &ListaTags, const QString &mensagemOriginal);
    static bool EmailValido(const QString &email);

    // Opens a file with the program the system associates with it; gets the absolute path.
    // Tests replace it to see the call; an empty opener restores the system's.
    using TAbridorArquivo = std::function<void(const QString &caminhoAbsoluto)>;
    static void SetAbridorArquivo(TAbridorArquivo abridor);

    // The attachment of that file name (compared without letter case); nullptr when none.
    TAnexo *Anexo(const QString &nomeArquivo);

    void retranslateUi() override;

public slots:
    void btnEnviarClick();
    void btnLocalizarAssuntoClick();
    void btnEmailDestinatarioClick();
    void btnSelecionarTodosClick();
    void btnDesmarcarTodosClick();
    void btnInverterSelecaoClick();
    void btnAnexarArquivoClick();
    void btnRemoverAnexoClick();
    void lvAnexosDblClick(QTreeWidgetItem *item);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void buildUi();
    // The shared search dialog, or this window's own when the shared one does not exist.
    TF_PesquisaGlobal2 *Pesquisa();
    // E-mail type of the notification process: "FI" (1), "CP" (2), "PE" otherwise.
    QString TipoEmailProcesso() const;
    void preencherDestinatarios(const QList<TEntidade> &ListaEntidade);
    void preencherRemetentes();
    void atualizarListaAnexos();
    // Hands a cell editor's text to the grid and posts the row being edited.
    void gravarEdicaoDestinatarios();
    // Sets (flip false) or flips (flip true) the selection of every recipient row.
    void marcarDestinatarios(int valor, bool inverter);
    bool validarNotificacoes(const QList<TNotificacoes> &lista);
    void gravarNovosEmails(const QList<TNotificacoes> &lista);

    TF_PesquisaGlobal2 *m_pesquisaPropria = nullptr;
    QGroupBox *gbRemetente = nullptr;
    QLabel *lblAssunto = nullptr;
    QLabel *lblMensagem = nullptr;
};

} // namespace korva
