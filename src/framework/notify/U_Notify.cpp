#include "framework/notify/U_Notify.h"

#include "framework/notify/NotifyText.h"

#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/controls/BindView.h"
#include "framework/controls/CheckColumnModel.h"
#include "framework/search/C_PesquisaGlobal2.h"
#include "module/GlobalRoutines.h"

#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace korva {

namespace {

TF_Notify::TAbridorArquivo &Abridor()
{
    static TF_Notify::TAbridorArquivo abridor;
    return abridor;
}

const QString CampoSelecionado = QStringLiteral("SELECIONADO");
const QString CampoIdEntidade = QStringLiteral("ID_ENTIDADE");
const QString CampoCodigo = QStringLiteral("CODIGO_CLIENTE");
const QString CampoRazaoSocial = QStringLiteral("RAZAO_SOCIAL");
const QString CampoEmail = QStringLiteral("EMAIL");

// The recipients grid: the selection as a check box, code and name read-only, the
// address editable.
class RecipientModel : public CheckColumnModel
{
public:
    enum Coluna { Selecao, Codigo, RazaoSocial, Email };
    RecipientModel(TDataSource *source, QObject *parent) : CheckColumnModel(source, parent, Selecao, CampoSelecionado)
    {
        SetColumns({CampoSelecionado, CampoCodigo, CampoRazaoSocial, CampoEmail});
        EditableColumns = {Email};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return TDataSetModel::headerData(section, orientation, role);
        switch (section) {
        case Selecao:
            return QString();
        case Codigo:
            return TF_Notify::tr("Código");
        case RazaoSocial:
            return TF_Notify::tr("Razão Social");
        case Email:
            return TF_Notify::tr("e-mail");
        }
        return {};
    }
};

TQuery *NovaQuery(QObject *dono, const char *nome, const QStringList &sql)
{
    auto *q = new TQuery(dono);
    q->SetName(QString::fromLatin1(nome));
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.Assign(sql);
    return q;
}

QToolButton *BotaoLateral(QWidget *parent, const char *nome, QStyle::StandardPixmap icone)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setIcon(parent->style()->standardIcon(icone));
    b->setAutoRaise(true);
    return b;
}

} // namespace

void TF_Notify::SetAbridorArquivo(TAbridorArquivo abridor)
{
    Abridor() = std::move(abridor);
}

TF_Notify::TF_Notify(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Notify"));

    qryRemetente = NovaQuery(this, "qryRemetente",
        {
            QStringLiteral("select REMETENTE"),
            QStringLiteral("  from (select trim(p.remetente_default) REMETENTE, 1 ORDEM, 0 SEQUENCIA"),
            QStringLiteral("          from korva.processo_notificacao p"),
            QStringLiteral("         where p.id_processo_notificacao = :id_processo"),
            QStringLiteral("           and nullif(trim(p.remetente_default), '') is not null"),
            QStringLiteral("        union all"),
            QStringLiteral("        select trim(em.email), 2, em.id_entidade_email"),
            QStringLiteral("          from korva_rh.funcionario f"),
            QStringLiteral("          join korva_ven.entidade_email em on em.id_entidade = f.id_entidade"),
            QStringLiteral("         where upper(trim(f.username)) = upper(trim(:usuario))) r"),
            QStringLiteral(" order by ORDEM, SEQUENCIA"),
        });
    qryRemetente->ParamByName(QStringLiteral("id_processo"))->SetDataType(ftFloat);
    qryRemetente->ParamByName(QStringLiteral("usuario"))->SetDataType(ftString);
    dsRemetente = new TDataSource(this);
    dsRemetente->SetName(QStringLiteral("dsRemetente"));
    dsRemetente->SetDataSet(qryRemetente);

    qryEntidade = NovaQuery(this, "qryEntidade",
        {
            QStringLiteral("select e.nome RAZAO_SOCIAL, e.id_entidade CODIGO_CLIENTE, em.email EMAIL,"),
            QStringLiteral("       coalesce(em.tipo_mail, 'PE') TIPO_MAIL"),
            QStringLiteral("  from korva_ven.entidade e"),
            QStringLiteral("  join korva_ven.entidade_email em on em.id_entidade = e.id_entidade"),
            QStringLiteral(" where e.id_entidade = :id_entidade"),
            QStringLiteral(" order by em.id_entidade_email"),
        });
    qryEntidade->ParamByName(QStringLiteral("id_entidade"))->SetDataType(ftFloat);

    // Built in memory: the statement gives the row shape only.
    qryDestinatario = NovaQuery(this, "qryDestinatario",
        {
            QStringLiteral("select cast(0 as numeric) SELECIONADO, cast(null as numeric) ID_ENTIDADE,"),
            QStringLiteral("       cast(null as numeric) CODIGO_CLIENTE, cast(null as varchar(200)) RAZAO_SOCIAL,"),
            QStringLiteral("       cast(null as varchar(4000)) EMAIL"),
            QStringLiteral("  from dual where 1 = 0"),
        });
    dsDestinatario = new TDataSource(this);
    dsDestinatario->SetName(QStringLiteral("dsDestinatario"));
    dsDestinatario->SetDataSet(qryDestinatario);

    qryLocalizaEmailEntidade = NovaQuery(this, "qryLocalizaEmailEntidade",
        {
            QStringLiteral("select count(*) QUANTIDADE"),
            QStringLiteral("  from korva_ven.entidade_email"),
            QStringLiteral(" where id_entidade = :id_entidade"),
            QStringLiteral("   and tipo_mail = :tipo_mail"),
            QStringLiteral("   and upper(trim(email)) = upper(:email)"),
        });
    qryLocalizaEmailEntidade->ParamByName(QStringLiteral("id_entidade"))->SetDataType(ftFloat);
    qryInserirEmailEntidade = NovaQuery(this, "qryInserirEmailEntidade",
        {
            QStringLiteral("insert into korva_ven.entidade_email (id_entidade_email, id_entidade, email, tipo_mail)"),
            QStringLiteral("values (nextval('korva_ven.sq_entidade_email'), :id_entidade, lower(:email), :tipo_mail)"),
        });
    qryInserirEmailEntidade->ParamByName(QStringLiteral("id_entidade"))->SetDataType(ftFloat);

    buildUi();
    TF_Notify::retranslateUi();
}

TF_Notify::~TF_Notify()
{
    // The grid's model must not follow a dataset that is going away.
    if (grdDestinatarios)
        grdDestinatarios->setModel(nullptr);
    qryDestinatario->Close();
}

void TF_Notify::buildUi()
{
    btnEnviar = AddToolButton(QStringLiteral("btnEnviar"), QString(), QString(), QStyle::SP_ArrowForward, true, B_Sair);
    ConnectHandler(btnEnviar, &QToolButton::clicked, this, &TF_Notify::btnEnviarClick);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(6, 6, 6, 6);

    gbRemetente = new QGroupBox(ClientArea());
    gbRemetente->setObjectName(QStringLiteral("gbRemetente"));
    auto *remLayout = new QHBoxLayout(gbRemetente);
    cmbRemetente = new QComboBox(gbRemetente);
    cmbRemetente->setObjectName(QStringLiteral("cmbRemetente"));
    remLayout->addWidget(cmbRemetente);
    layout->addWidget(gbRemetente);

    auto *assuntoLayout = new QHBoxLayout;
    lblAssunto = new QLabel(ClientArea());
    edtAssunto = new QLineEdit(ClientArea());
    edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    lblAssunto->setBuddy(edtAssunto);
    btnLocalizarAssunto = BotaoLateral(ClientArea(), "btnLocalizarAssunto", QStyle::SP_FileDialogContentsView);
    ConnectHandler(btnLocalizarAssunto, &QToolButton::clicked, this, &TF_Notify::btnLocalizarAssuntoClick);
    assuntoLayout->addWidget(lblAssunto);
    assuntoLayout->addWidget(edtAssunto, 1);
    assuntoLayout->addWidget(btnLocalizarAssunto);
    layout->addLayout(assuntoLayout);

    lblMensagem = new QLabel(ClientArea());
    meMensagens = new QPlainTextEdit(ClientArea());
    meMensagens->setObjectName(QStringLiteral("meMensagens"));
    meMensagens->setTabChangesFocus(true);
    lblMensagem->setBuddy(meMensagens);
    layout->addWidget(lblMensagem);
    layout->addWidget(meMensagens);

    gbDestinatarios = new QGroupBox(ClientArea());
    gbDestinatarios->setObjectName(QStringLiteral("gbDestinatarios"));
    auto *destLayout = new QHBoxLayout(gbDestinatarios);
    grdDestinatarios = new QTableView(gbDestinatarios);
    grdDestinatarios->setObjectName(QStringLiteral("grdDestinatarios"));
    MarkAsGridPack(grdDestinatarios);
    grdDestinatariosModel = new RecipientModel(dsDestinatario, grdDestinatarios);
    BindView(grdDestinatariosModel, grdDestinatarios);
    grdDestinatarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDestinatarios->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDestinatarios->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grdDestinatarios->verticalHeader()->hide();
    grdDestinatarios->horizontalHeader()->setStretchLastSection(true);
    grdDestinatarios->setColumnWidth(RecipientModel::Selecao, 28);
    grdDestinatarios->setColumnWidth(RecipientModel::Codigo, 70);
    grdDestinatarios->setColumnWidth(RecipientModel::RazaoSocial, 260);
    destLayout->addWidget(grdDestinatarios, 1);
    auto *botoes = new QVBoxLayout;
    btnEmailDestinatario = BotaoLateral(gbDestinatarios, "btnEmailDestinatario", QStyle::SP_FileDialogNewFolder);
    btnSelecionarTodos = BotaoLateral(gbDestinatarios, "btnSelecionarTodos", QStyle::SP_DialogApplyButton);
    btnDesmarcarTodos = BotaoLateral(gbDestinatarios, "btnDesmarcarTodos", QStyle::SP_DialogCancelButton);
    btnInverterSelecao = BotaoLateral(gbDestinatarios, "btnInverterSelecao", QStyle::SP_BrowserReload);
    for (QToolButton *b : {btnEmailDestinatario, btnSelecionarTodos, btnDesmarcarTodos, btnInverterSelecao})
        botoes->addWidget(b);
    botoes->addStretch();
    destLayout->addLayout(botoes);
    ConnectHandler(btnEmailDestinatario, &QToolButton::clicked, this, &TF_Notify::btnEmailDestinatarioClick);
    ConnectHandler(btnSelecionarTodos, &QToolButton::clicked, this, &TF_Notify::btnSelecionarTodosClick);
    ConnectHandler(btnDesmarcarTodos, &QToolButton::clicked, this, &TF_Notify::btnDesmarcarTodosClick);
    ConnectHandler(btnInverterSelecao, &QToolButton::clicked, this, &TF_Notify::btnInverterSelecaoClick);
    layout->addWidget(gbDestinatarios, 1);

    auto *gbAnexo = new QGroupBox(ClientArea());
    pnlAnexo = gbAnexo;
    pnlAnexo->setObjectName(QStringLiteral("pnlAnexo"));
    auto *anexoLayout = new QVBoxLayout(gbAnexo);
    auto *anexoBotoes = new QHBoxLayout;
    btnAnexarArquivo = new QToolButton(gbAnexo);
    btnAnexarArquivo->setObjectName(QStringLiteral("btnAnexarArquivo"));
    btnAnexarArquivo->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnAnexarArquivo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnRemoverAnexo = new QToolButton(gbAnexo);
    btnRemoverAnexo->setObjectName(QStringLiteral("btnRemoverAnexo"));
    btnRemoverAnexo->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    btnRemoverAnexo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    anexoBotoes->addWidget(btnAnexarArquivo);
    anexoBotoes->addWidget(btnRemoverAnexo);
    anexoBotoes->addStretch();
    anexoLayout->addLayout(anexoBotoes);
    lvAnexos = new QTreeWidget(gbAnexo);
    lvAnexos->setObjectName(QStringLiteral("lvAnexos"));
    lvAnexos->setColumnCount(2);
    lvAnexos->setRootIsDecorated(false);
    lvAnexos->setColumnWidth(0, 360);
    lvAnexos->setMaximumHeight(110);
    anexoLayout->addWidget(lvAnexos);
    ConnectHandler(btnAnexarArquivo, &QToolButton::clicked, this, &TF_Notify::btnAnexarArquivoClick);
    ConnectHandler(btnRemoverAnexo, &QToolButton::clicked, this, &TF_Notify::btnRemoverAnexoClick);
    ConnectHandler(lvAnexos, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem *item, int) { lvAnexosDblClick(item); });
    layout->addWidget(pnlAnexo);

    meMensagens->setMinimumHeight(248);
    resize(720, 760);
}

void TF_Notify::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Notificação"));
    btnEnviar->setText(tr("&Enviar"));
    btnEnviar->setToolTip(tr("Enviar Notificação"));
    gbRemetente->setTitle(tr("Remetente"));
    lblAssunto->setText(tr("Assunto"));
    btnLocalizarAssunto->setToolTip(tr("Selecionar o Assunto"));
    lblMensagem->setText(tr("Mensagem"));
    gbDestinatarios->setTitle(tr("Destinatários"));
    btnEmailDestinatario->setToolTip(tr("Adicionar e-mail ao destinatário"));
    btnSelecionarTodos->setToolTip(tr("Selecionar Todos"));
    btnDesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    btnInverterSelecao->setToolTip(tr("Inverter Seleção"));
    static_cast<QGroupBox *>(pnlAnexo)->setTitle(tr("Anexo"));
    btnAnexarArquivo->setText(tr("Anexar Arquivo"));
    btnRemoverAnexo->setText(tr("Remover Anexo"));
    lvAnexos->setHeaderLabels({tr("Arquivo"), tr("Tamanho")});
    if (grdDestinatariosModel)
        emit grdDestinatariosModel->headerDataChanged(Qt::Horizontal, 0, grdDestinatariosModel->columnCount() - 1);
}

TF_PesquisaGlobal2 *TF_Notify::Pesquisa()
{
    if (F_PesquisaGlobal2)
        return F_PesquisaGlobal2;
    if (!m_pesquisaPropria)
        m_pesquisaPropria = new TF_PesquisaGlobal2(this);
    return m_pesquisaPropria;
}

QString TF_Notify::TipoEmailProcesso() const
{
    const int processo = idProcesso.toInt();
    if (processo == 1)
        return QStringLiteral("FI");
    if (processo == 2)
        return QStringLiteral("CP");
    return QStringLiteral("PE");
}

void TF_Notify::showEvent(QShowEvent *e)
{
    atualizarListaAnexos();
    TF_Single_Form5::showEvent(e);
}

// ---------------------------------------------------------------------------------------
// Preparing the window

void TF_Notify::gerenciarNotificacoes(const QString &tabela, const QList<TEntidade> &ListaEntidade,
    bool vExibiListaAnexos, const QVariant &vCodigoEmpresa, int idTipoProcesso)
{
    idProcesso = idTipoProcesso;
    vTabela = tabela;
    codigoEmpresa = vCodigoEmpresa;
    pnlAnexo->setVisible(vExibiListaAnexos);
    meMensagens->setMinimumHeight(vExibiListaAnexos ? 248 : 378);

    qryDestinatario->Close();
    qryDestinatario->Open();
    preencherRemetentes();
    preencherDestinatarios(ListaEntidade);
    ListaEntidades = ListaEntidade;
}

void TF_Notify::preencherRemetentes()
{
    qryRemetente->Close();
    qryRemetente->ParamByName(QStringLiteral("id_processo"))->SetAsFloat(idProcesso.toDouble());
    qryRemetente->ParamByName(QStringLiteral("usuario"))->SetAsString(UsuarioAtual().trimmed());
    qryRemetente->Open();
    cmbRemetente->clear();
    QStringList vistos;
    for (qryRemetente->First(); !qryRemetente->Eof(); qryRemetente->Next()) {
        const QString r = qryRemetente->FieldByName(QStringLiteral("REMETENTE"))->AsString();
        if (r.isEmpty() || vistos.contains(r, Qt::CaseInsensitive))
            continue;
        vistos << r;
        cmbRemetente->addItem(r);
    }
    qryRemetente->First();
    if (cmbRemetente->count() > 0)
        cmbRemetente->setCurrentIndex(0);
}

void TF_Notify::preencherDestinatarios(const QList<TEntidade> &ListaEntidade)
{
    const QString tipo = TipoEmailProcesso();
    qryDestinatario->DisableControls();
    struct Reativa
    {
        TQuery *q;
        ~Reativa() { q->EnableControls(); }
    } reativa {qryDestinatario};
    for (const TEntidade &entidade : ListaEntidade) {
        DecimalExato id;
        if (!VariantToDecimal(entidade.idEntidade, id))
            continue;
        qryEntidade->Close();
        qryEntidade->ParamByName(QStringLiteral("id_entidade"))->SetAsDecimal(id);
        qryEntidade->Open();
        if (qryEntidade->IsEmpty())
            continue;
        QStringList enderecos;
        for (qryEntidade->First(); !qryEntidade->Eof(); qryEntidade->Next())
            if (qryEntidade->FieldByName(QStringLiteral("TIPO_MAIL"))->AsString().trimmed() == tipo)
                enderecos << qryEntidade->FieldByName(CampoEmail)->AsString();
        qryEntidade->First();
        qryDestinatario->Append();
        qryDestinatario->FieldByName(CampoSelecionado)->SetAsInteger(1);
        qryDestinatario->FieldByName(CampoIdEntidade)->SetAsDecimal(id);
        qryDestinatario->FieldByName(CampoCodigo)->SetValue(qryEntidade->FieldByName(CampoCodigo)->Value());
        qryDestinatario->FieldByName(CampoRazaoSocial)
            ->SetAsString(qryEntidade->FieldByName(CampoRazaoSocial)->AsString());
        qryDestinatario->FieldByName(CampoEmail)->SetAsString(enderecos.join(QLatin1Char(';')));
        qryDestinatario->Post();
    }
    qryEntidade->Close();
    qryDestinatario->First();
}

// ---------------------------------------------------------------------------------------
// Attachments

TAnexo *TF_Notify::Anexo(const QString &nomeArquivo)
{
    for (TAnexo &a : listaAnexos)
        if (notify::TextoDoValor(a.nomeArquivo).compare(nomeArquivo, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

bool TF_Notify::adicionarAnexo(const TAnexo &anexo, const QVariant &idEntidade)
{
    const QString nome = notify::TextoDoValor(anexo.nomeArquivo);
    if (Anexo(nome)) {
        ShowMessageBox(MsgKind::Warning,
            tr("ATENÇÃO: O Arquivo \" %1\" já foi anexado. Por favor verifique.").arg(nome), MsgButtons::Ok, this);
        return false;
    }
    TAnexo copia = anexo;
    copia.idEntidade = idEntidade;
    listaAnexos.append(copia);
    atualizarListaAnexos();
    return true;
}

void TF_Notify::removerAnexo(const QString &nomeArquivo)
{
    for (qsizetype i = 0; i < listaAnexos.size(); ++i) {
        if (notify::TextoDoValor(listaAnexos[i].nomeArquivo).compare(nomeArquivo, Qt::CaseInsensitive) == 0) {
            listaAnexos.removeAt(i);
            break;
        }
    }
    atualizarListaAnexos();
}

void TF_Notify::atualizarListaAnexos()
{
    lvAnexos->clear();
    for (const TAnexo &a : listaAnexos) {
        auto *item = new QTreeWidgetItem(lvAnexos);
        item->setText(0, notify::TextoDoValor(a.nomeArquivo));
        item->setText(1, notify::TextoDoValor(a.tamanhoArquivo));
    }
}

void TF_Notify::btnAnexarArquivoClick()
{
    QFileDialog dialogo(this, tr("Anexar Arquivo"), QDir::homePath());
    dialogo.setObjectName(QStringLiteral("dlgAnexarArquivo"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    if (ShowModal(&dialogo) != QDialog::Accepted)
        return;
    const QStringList arquivos = dialogo.selectedFiles();
    if (arquivos.isEmpty())
        return;
    const QFileInfo info(arquivos.first());
    TAnexo anexo;
    anexo.nomeArquivo = info.fileName();
    anexo.caminhoArquivo = info.absoluteFilePath();
    anexo.tamanhoArquivo = getTamanhoArquivoFormatado(info.absoluteFilePath());
    anexo.idEntidade = 0;
    adicionarAnexo(anexo, 0);
}

void TF_Notify::btnRemoverAnexoClick()
{
    if (QTreeWidgetItem *item = lvAnexos->currentItem())
        removerAnexo(item->text(0));
}

void TF_Notify::lvAnexosDblClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const TAnexo *anexo = Anexo(item->text(0));
    if (!anexo)
        return;
    const QString caminho = notify::CaminhoAbsoluto(notify::TextoDoValor(anexo->caminhoArquivo));
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) {
        ShowMessageBox(MsgKind::Warning,
            tr("Arquivo não encontrado: %1").arg(notify::TextoDoValor(anexo->caminhoArquivo)), MsgButtons::Ok, this);
        return;
    }
    if (Abridor())
        Abridor()(caminho);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

// ---------------------------------------------------------------------------------------
// Subject and recipients

void TF_Notify::btnLocalizarAssuntoClick()
{
    const QString sql = QStringLiteral("select id_auto_texto \"Código\", assunto \"Assunto\", mensagem \"Mensagem\"\n"
                                       "  from korva.auto_texto\n"
                                       " where id_processo_notificacao = :id_processo_notificacao");
    const QVariantMap params {{QStringLiteral("id_processo_notificacao"), idProcesso.toLongLong()}};
    const QVariant codigo = Pesquisa()->Open(sql, params, 1, 2, 3, pgWordSearch);
    if (codigo.isNull())
        return;
    const QString condicao = QStringLiteral("id_processo_notificacao = %1").arg(idProcesso.toLongLong());
    const QVariant assunto = BuscaCampo(QStringLiteral("korva.auto_texto"), QStringLiteral("assunto"),
        QStringLiteral("id_auto_texto"), codigo, condicao);
    const QVariant mensagem = BuscaCampo(QStringLiteral("korva.auto_texto"), QStringLiteral("mensagem"),
        QStringLiteral("id_auto_texto"), codigo, condicao);
    edtAssunto->setText(assunto.toString());
    if (!mensagem.isNull())
        meMensagens->appendPlainText(mensagem.toString());
}

void TF_Notify::btnEmailDestinatarioClick()
{
    gravarEdicaoDestinatarios();
    if (!qryDestinatario->Active() || qryDestinatario->IsEmpty())
        return;
    const int processo = idProcesso.toInt();
    QString sql = QStringLiteral(
        "select email \"Email\",\n"
        "       case tipo_mail when 'FI' then 'Financeiro' when 'FA' then 'Faturamento' when 'CO' then 'Comercial'\n"
        "                      when 'EX' then 'Exportação' when 'PE' then 'Pessoal' when 'CP' then 'Compras'\n"
        "                      else 'Transferencia de Arquivos' end \"Tipo de Email\"\n"
        "  from korva_ven.entidade_email\n"
        " where id_entidade = :id_entidade");
    QVariantMap params {{QStringLiteral("id_entidade"), qryDestinatario->FieldByName(CampoIdEntidade)->AsFloat()}};
    if (processo == 1 || processo == 2) {
        sql += QStringLiteral("\n   and tipo_mail <> :tipo_mail");
        params.insert(QStringLiteral("tipo_mail"), TipoEmailProcesso());
    }
    const QVariant email = Pesquisa()->Open(sql, params, 1, 2, 3, pgWordSearch);
    if (email.isNull())
        return;
    const QString atual = qryDestinatario->FieldByName(CampoEmail)->AsString();
    qryDestinatario->Edit();
    qryDestinatario->FieldByName(CampoEmail)
        ->SetAsString(atual.isEmpty() ? email.toString() : atual + QLatin1Char(';') + email.toString());
    qryDestinatario->Post();
}

void TF_Notify::gravarEdicaoDestinatarios()
{
    if (QWidget *editor = grdDestinatarios->indexWidget(grdDestinatarios->currentIndex())) {
        emit grdDestinatarios->itemDelegate()->commitData(editor);
        emit grdDestinatarios->itemDelegate()->closeEditor(editor);
    }
    if (qryDestinatario->Active() && (qryDestinatario->State() == dsEdit || qryDestinatario->State() == dsInsert))
        qryDestinatario->Post();
}

void TF_Notify::marcarDestinatarios(int valor, bool inverter)
{
    gravarEdicaoDestinatarios();
    if (!qryDestinatario->Active() || qryDestinatario->IsEmpty())
        return;
    const int linha = qryDestinatario->CurrentRow();
    qryDestinatario->DisableControls();
    struct Reativa
    {
        TQuery *q;
        int linha;
        ~Reativa()
        {
            q->GotoRow(linha);
            q->EnableControls();
        }
    } reativa {qryDestinatario, linha};
    for (qryDestinatario->First(); !qryDestinatario->Eof(); qryDestinatario->Next()) {
        TField *f = qryDestinatario->FieldByName(CampoSelecionado);
        const int novo = inverter ? (f->AsInteger() == 1 ? 0 : 1) : valor;
        qryDestinatario->Edit();
        f->SetAsInteger(novo);
        qryDestinatario->Post();
    }
}

void TF_Notify::btnSelecionarTodosClick()
{
    marcarDestinatarios(1, false);
}

void TF_Notify::btnDesmarcarTodosClick()
{
    marcarDestinatarios(0, false);
}

void TF_Notify::btnInverterSelecaoClick()
{
    marcarDestinatarios(0, true);
}

// ---------------------------------------------------------------------------------------
// Sending

bool TF_Notify::validarNotificacoes(const QList<TNotificacoes> &lista)
{
    for (const TNotificacoes &n : lista) {
        const QString entidade =
            notify::TextoDoValor(n.chave) + QStringLiteral(" - ") + notify::TextoDoValor(n.nome) + QStringLiteral("!");
        QString erro;
        if (notify::TextoDoValor(n.mensagem).trimmed().isEmpty())
            erro = tr("É Necessário Informar uma Mensagem para a Entidade: ") + entidade;
        else if (notify::TextoDoValor(n.remetente).trimmed().isEmpty())
            erro = tr("É Necessário Informar o Remetente para a Entidade: ") + entidade;
        else if (notify::TextoDoValor(n.assunto).trimmed().isEmpty())
            erro = tr("É Necessário Informar o Assunto para a Entidade: ") + entidade;
        else if (notify::TextoDoValor(n.destinatario).trimmed().isEmpty())
            erro = tr("É Necessário informar o Email para a Entidade: ") + entidade;
        else {
            for (const QString &endereco : notify::PartesEnderecos(notify::TextoDoValor(n.destinatario))) {
                if (!EmailValido(endereco)) {
                    erro = tr("Email Inválido para a Entidade: ") + entidade;
                    break;
                }
            }
        }
        if (!erro.isEmpty()) {
            ShowMessageBox(MsgKind::Warning, erro, MsgButtons::Ok, this);
            return false;
        }
    }
    return true;
}

void TF_Notify::gravarNovosEmails(const QList<TNotificacoes> &lista)
{
    const QString tipo = TipoEmailProcesso();
    for (const TNotificacoes &n : lista) {
        DecimalExato id;
        if (!VariantToDecimal(n.Entidade.idEntidade, id))
            continue;
        for (const QString &email : notify::EnderecosParaGravar(notify::TextoDoValor(n.destinatario))) {
            try {
                qryLocalizaEmailEntidade->Close();
                qryLocalizaEmailEntidade->ParamByName(QStringLiteral("id_entidade"))->SetAsDecimal(id);
                qryLocalizaEmailEntidade->ParamByName(QStringLiteral("tipo_mail"))->SetAsString(tipo);
                qryLocalizaEmailEntidade->ParamByName(QStringLiteral("email"))->SetAsString(email);
                qryLocalizaEmailEntidade->Open();
                const bool existe =
                    qryLocalizaEmailEntidade->FieldByName(QStringLiteral("QUANTIDADE"))->AsInteger() > 0;
                qryLocalizaEmailEntidade->Close();
                if (existe)
                    continue;
                qryInserirEmailEntidade->ParamByName(QStringLiteral("id_entidade"))->SetAsDecimal(id);
                qryInserirEmailEntidade->ParamByName(QStringLiteral("email"))->SetAsString(email);
                qryInserirEmailEntidade->ParamByName(QStringLiteral("tipo_mail"))->SetAsString(tipo);
                qryInserirEmailEntidade->ExecSQL();
            } catch (...) {
                // an address that cannot be stored does not stop the sending
            }
        }
    }
}

void TF_Notify::btnEnviarClick()
{
    if (!AskYesNo(tr("Deseja Enviar as Notificações?"), this))
        return;
    gravarEdicaoDestinatarios();

    bool algumSelecionado = false;
    if (qryDestinatario->Active()) {
        const int campo = qryDestinatario->FieldByName(CampoSelecionado)->Index();
        for (int linha = 0; linha < qryDestinatario->RowCount() && !algumSelecionado; ++linha)
            algumSelecionado = qryDestinatario->RowValue(linha, campo).toInt() == 1;
    }
    if (!algumSelecionado) {
        ShowMessageBox(MsgKind::Warning,
            tr("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."), MsgButtons::Ok, this);
        return;
    }

    QList<TNotificacoes> lista;
    try {
        const int linhaAtual = qryDestinatario->CurrentRow();
        for (int linha = 0; linha < qryDestinatario->RowCount(); ++linha) {
            auto valor = [&](const QString &campo) {
                return qryDestinatario->RowValue(linha, qryDestinatario->FieldByName(campo)->Index());
            };
            if (valor(CampoSelecionado).toInt() != 1)
                continue;
            TNotificacoes n;
            n.assunto = edtAssunto->text();
            n.mensagem = meMensagens->toPlainText();
            n.remetente = cmbRemetente->currentText();
            n.destinatario = valor(CampoEmail);
            n.tabela = vTabela;
            n.chave = valor(CampoIdEntidade);
            n.nome = valor(CampoRazaoSocial);
            n.idProcesso = idProcesso;
            n.codigoEmpresa = codigoEmpresa;
            n.ListaAnexos = listaAnexos;
            n.Entidade.idEntidade = n.chave;
            for (const TEntidade &e : std::as_const(ListaEntidades)) {
                if (notify::MesmaEntidade(e.idEntidade, n.chave)) {
                    n.Entidade = e;
                    break;
                }
            }
            lista.append(n);
        }
        qryDestinatario->GotoRow(linhaAtual);

        // An invalid notification leaves the window as the user left it, to be corrected.
        if (!validarNotificacoes(lista))
            return;
        gravarNovosEmails(lista);
        listaNotificacoes = lista;
        const bool ok = notificar(listaNotificacoes);
        listaNotificacoes.clear();
        if (ok)
            ShowMessageBox(MsgKind::Warning, tr("Notificações Geradas com Sucesso!"), MsgButtons::Ok, this);
    } catch (...) {
        listaNotificacoes.clear();
        if (IsSilentAbort(std::current_exception()))
            return;
        ShowMessageBox(
            MsgKind::Warning, tr("Erro: ") + ExceptionMessage(std::current_exception()), MsgButtons::Ok, this);
        return;
    }
    // Whatever was queued stays queued: the window closes so it is not sent twice.
    accept();
}

} // namespace korva
