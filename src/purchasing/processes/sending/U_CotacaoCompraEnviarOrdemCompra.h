#pragma once
// "Enviar Orden(s) de Compra": sends the approved purchase orders of one process to their
// suppliers. Per supplier the buyer chooses whether to send ("Enviar") and how ("Formato
// Envio"): printed orders are shown together in one preview; e-mailed orders ("E-Mail"
// and "Web" alike) are each written as a PDF into the window's private folder and queued
// as a notification with the attachments of the process's requests and the company's
// order auto text. The process list opens it for its current process and refreshes itself
// afterwards.
//
// An order is marked sent (enviada = 1, data_envio = today) when its page is produced for
// printing, and, for an e-mailed order, once its e-mail is queued: an e-mail that is
// refused or fails leaves its order to be sent again. Every refusal shows its message and
// ends the whole send (later suppliers are not e-mailed and nothing is printed).

#include "framework/C_Form.h"

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

class QComboBox;
class QGroupBox;
class QTableView;

namespace korva {

class TDatabase;
class TDataSetModel;
class TDataSource;
class TEntidade;
class TNotificacoes;
class TOrderDocument;
class TQuery;

class TF_CotacaoCompraEnviarOrdemCompra : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_CotacaoCompraEnviarOrdemCompra(QWidget *parent = nullptr);
    ~TF_CotacaoCompraEnviarOrdemCompra() override;

    // Datasets. Q_Fornecedor: parameters ano_processo, numero_processo (set by the opener);
    // its changes ("Formato Envio", "Enviar") stay in the window.
    TQuery *Q_Fornecedor = nullptr;
    TDataSource *DS_Fornecedor = nullptr;
    TQuery *qryRemetente = nullptr;
    TQuery *qryDadosEmail = nullptr;
    TQuery *qryEntidade = nullptr;
    // On the attachment connection DBSolicitacao ("dbAnexo"), open while the window is.
    TQuery *qryAnexos = nullptr;
    std::unique_ptr<TDatabase> DBSolicitacao;
    // The order document (Q_Relatorio and its lists).
    TOrderDocument *Relatorio = nullptr;

    // Controls.
    QTableView *cxGrid1DBTableView1 = nullptr;
    TDataSetModel *GridModel = nullptr;
    QGroupBox *pnlRemetente = nullptr;
    QComboBox *cmbRemetente = nullptr;
    QToolButton *b_Enviar = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QAction *Enviar1 = nullptr;
    QAction *SelecionarTodos1 = nullptr;

    // Grid columns.
    enum Coluna { ColCodigo, ColFornecedor, ColFormatoEnvio, ColEnviar };

    // Attachment size limit (megabytes) read at show; null when not set.
    QVariant TamanhoMaximoAnexo;
    // Block size of the attachment connection: (limit + 5) x 1024, 0 without a limit row.
    qint64 TamanhoBloco = 0;

    // The process (the parameters of Q_Fornecedor).
    qint64 AnoProcesso() const;
    qint64 NumeroProcesso() const;

    // The window's private folder (created on first use, removed with the window).
    QString PastaTemporaria();

    void retranslateUi() override;

public slots:
    void b_EnviarClick();
    void b_SelecionarTodosClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void buildUi();
    void FormShow();
    void conectaAnexos();
    // Marks an order sent and shows "Aguardando Recebimento" on the list's row.
    void marcaEnviada(qint64 ano, qint64 numero);
    // E-mails the order of a grid row: its PDF and the e-mail queued. False when a refusal
    // ended the send (its message shown).
    bool enviaEmail(int linha);
    // Queues the e-mail of one order (OrderEmail.cpp); false after a refusal's message.
    bool EnfileiraEmail(int linha, const QString &arquivoPdf, TEntidade &entidade);
    // The request attachments saved in the private folder (once per window).
    struct AnexoSalvo
    {
        QString nome;
        QString caminho;
        QString solicitacao; // year "/" number
    };
    const QList<AnexoSalvo> &anexosSalvos();
    QList<AnexoSalvo> m_anexos;
    bool m_anexosSalvos = false;
    QString m_pasta;
    QSet<QString> m_marcadas;
    bool m_mostrado = false;
    TQuery *m_dadosEmpresa = nullptr; // the company's data (Q_Dados_Empresa)
};

// Opens the sending of the orders of process ano/numero modally (the window owned by the
// application) and releases it afterwards, also on failure.
void MostraEnvioOrdemCompra(qint64 anoProcesso, qint64 numeroProcesso);

} // namespace korva
