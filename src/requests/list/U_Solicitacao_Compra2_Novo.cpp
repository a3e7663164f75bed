/*
 * Runs the purchase request screen: a coloured grid over one cached query, an editor form for its
 * rows and a write-off of several requests at once. Filters become parameters of
 * Q_Solicitacao_Compra, which is closed, bound and reopened for a change to show. Defaults and
 * checks hang on the query's events, so they run whoever inserts, posts or deletes through it.
 * FormShow reads the write-off setting into m_usaBaixa, which decides the statement, the visible
 * controls, the row colours and one posting check. Write-off numbers gather in a text box and go
 * to the solicitacoes functions.
 */
#include "requests/list/U_Solicitacao_Compra2_Novo.h"

#include "requests/editor/U_Detalhe_Solicitacao_Compra2_Novo.h"
#include "requests/list/SolicitacaoCompraRegras.h"

#include "data/DbExceptions.h"
#include "data/DecimalExato.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/TParams.h"
#include "data/TUpdateSQL.h"
#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/controls/BindView.h"
#include "module/GlobalRoutines.h"

#include <QAction>
#include <QCheckBox>
#include <QToolBar>
#include <QCoreApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace korva {

// Set by the constructor and cleared by the destructor, so it points to the newest list form and
// is null once that one is gone. The legend pointer below lives only as long as B_LegendaClick
// runs.
TF_Solicitacao_Compra2_Novo *F_Solicitacao_Compra2_Novo = nullptr;
TF_Solicitacao_Compra2_Novo_Legenda *F_Solicitacao_Compra2_Novo_Legenda = nullptr;

namespace {

// Must stay the same as the context written out in the macro below: the macro only marks the text
// for translation, and QCoreApplication::translate finds it at run time by this context plus the
// source text.
const char *const kCtx = "korva::TF_Solicitacao_Compra2_Novo";
const char *const kBloqueado = QT_TRANSLATE_NOOP(
    "korva::TF_Solicitacao_Compra2_Novo", "Não é possível realizar esta operação com um material bloqueado !");

// Rows coloured by the request's state.
class SolicitacaoModel : public TDataSetModel
{
public:
    // Takes a function and not a bool because the model is built in the form's constructor, while
    // the setting is only read in FormShow. Asking at each paint gives the value then in force.
    SolicitacaoModel(TDataSource *fonte, QObject *pai, std::function<bool()> usaBaixa)
        : TDataSetModel(fonte, pai), m_usaBaixa(std::move(usaBaixa))
    { }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the text colour is decided here; display text, alignment and the other roles stay
        // with the base model.
        if (role != Qt::ForegroundRole || !index.isValid())
            return TDataSetModel::data(index, role);
        TDataSet *ds = DataSet();
        if (!ds || !ds->Active())
            return {};
        // Reads by the painted row's number, not from the current record, because the view asks
        // for the colours of rows the cursor is not on. A field absent from the statement gives a
        // null value, the same as an empty column.
        auto valor = [&](const char *campo) {
            TField *f = ds->FindField(QString::fromLatin1(campo));
            return f ? ds->RowValue(index.row(), f->Index()) : QVariant();
        };
        solicitacoes::EstadoLinha e;
        e.aprovado = valor("APROVADO").toString();
        e.temDataAprovacao = !valor("DATA_APROVACAO").isNull();
        // A null or absent number converts to 0, which EstadoLinha takes as "none", so a request
        // outside any process needs no separate test.
        e.numeroProcesso = valor("NUMERO_PROCESSO").toLongLong();
        e.ordemCompra = valor("ORDEM_COMPRA").toLongLong();
        e.baixada = !valor("DATA_BAIXA").isNull();
        const QColor c = solicitacoes::CorDaSolicitacao(e, m_usaBaixa());
        // An empty QVariant tells the view to use its own palette colour; handing over an invalid
        // QColor would not say the same.
        return c.isValid() ? QVariant(c) : QVariant();
    }

private:
    std::function<bool()> m_usaBaixa;
};

// Builds a query owned by dono and leaves it closed. Parameter types are not set here, so the
// caller sets them before the first opening.
TQuery *novaConsulta(QObject *dono, const QString &nome, const QString &sql)
{
    auto *q = new TQuery(dono);
    q->SetName(nome);
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    return q;
}

// A one-off query, opened: texts bound as texts, every other value as a whole-number key.
std::unique_ptr<TQuery> consulta(const QString &sql, const QList<QPair<QString, QVariant>> &params)
{
    auto q = std::make_unique<TQuery>();
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    for (const auto &p : params) {
        TParam *par = q->ParamByName(p.first);
        // The type held in the QVariant picks the binding, not the column. A code handed over as a
        // QString would be bound as text, so callers pass codes as qint64, for example
        // {"material", material}, and only names such as the user's as QString.
        if (p.second.typeId() == QMetaType::QString) {
            par->SetDataType(ftString);
            par->SetAsString(p.second.toString());
        } else {
            LigaCodigo(par, p.second.toLongLong());
        }
    }
    // The result comes back open and on its first row, so callers go straight to IsEmpty or
    // Fields(0). The query is closed and freed when the unique_ptr leaves their scope.
    q->Open();
    return q;
}

// Shows the reason and then breaks off the running operation through Abort. The posting checks
// rely on this call not returning: after refusing an empty result they go on to read its first
// field without an else.
void recusa(QWidget *pai, MsgKind tipo, const QString &texto)
{
    ShowMessageBox(tipo, texto, MsgButtons::Ok, pai);
    Abort();
}

} // namespace

// Builds in an order that matters: the list query with its events, the lookup queries, the
// controls, the tool buttons, and last the editor form. The list is not opened here, because the
// write-off setting that decides its statement is only known in FormShow.
TF_Solicitacao_Compra2_Novo::TF_Solicitacao_Compra2_Novo(QWidget *parent) : TF_EntryGrid2(parent)
{
    setObjectName(QStringLiteral("F_Solicitacao_Compra2_Novo"));
    resize(800, 560);

    // Starts with the statement without write-off; FormShow replaces it when the setting is on.
    // Until then there is no BAIXADA parameter to bind.
    Q_Solicitacao_Compra =
        novaConsulta(this, QStringLiteral("Q_Solicitacao_Compra"), solicitacoes::SqlSolicitacaoCompra(false));
    Q_Solicitacao_Compra->SetCachedUpdates(true);
    LigaCodigo(Q_Solicitacao_Compra->ParamByName(QStringLiteral("CODIGO_EMPRESA")), 0);
    for (const char *p : {"AGUARDANDO", "APROVADA", "NAO_APROVADA", "EM_COMPRA", "COMPRADA"})
        Q_Solicitacao_Compra->ParamByName(QString::fromLatin1(p))->SetDataType(ftString);
    UpdateSQL1 = new TUpdateSQL(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    // Both cost object columns take the same parameter, so they are kept equal. The row is found
    // by the OLD_ values of year and number, so it is still matched if the key itself was edited.
    // The purchase process columns are not in the SET list, so an edit here cannot overwrite a
    // process given to the request meanwhile.
    UpdateSQL1->ModifySQL.SetText(QStringLiteral(
        "UPDATE /*PRG# 2073*/ KORVA_MAT.SOLICITACAO_COMPRA SET ANO_SOLICITACAO = :ANO_SOLICITACAO,\n"
        "  NUMERO_SOLICITACAO = :NUMERO_SOLICITACAO, CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO_ORCAMENTO,\n"
        "  CODIGO_MATERIAL = :CODIGO_MATERIAL, DATA = :DATA, QUANTIDADE = :QUANTIDADE,\n"
        "  PREVISAO_ENTREGA = :PREVISAO_ENTREGA, APROVADO = :APROVADO, MARCA = :MARCA,\n"
        "  CODIGO_USUARIO = :CODIGO_USUARIO, TIPO = :TIPO, FORMA = :FORMA,\n"
        "  CODIGO_OBJETO_CUSTO_ORCAMENTO = :CODIGO_OBJETO_CUSTO_ORCAMENTO, CODIGO_EMPENHO = :CODIGO_EMPENHO,\n"
        "  OBSERVACAO = :OBSERVACAO, CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO, USO_INTERNO = :USO_INTERNO,\n"
        "  CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA, CODIGO_EMPRESA = :CODIGO_EMPRESA,\n"
        "  PRIORIDADE = :PRIORIDADE, CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,\n"
        "  SEQUENCIAL_ORDEM_SERVICO = :SEQUENCIAL_ORDEM_SERVICO\n"
        " WHERE ANO_SOLICITACAO = :OLD_ANO_SOLICITACAO AND NUMERO_SOLICITACAO = :OLD_NUMERO_SOLICITACAO"));
    // COALESCE stores a request that reaches the insert without an approval state as "P". This
    // happens when the identification's CONFIRMA is neither 0 nor 1: with CONFIRMA = 2, step 9 of
    // the posting checks leaves APROVADO empty and the row is written as waiting.
    UpdateSQL1->InsertSQL.SetText(QStringLiteral(
        "INSERT /*PRG# 2073*/ INTO KORVA_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO,\n"
        "  CODIGO_OBJETO_CUSTO, CODIGO_MATERIAL, ANO_PROCESSO, NUMERO_PROCESSO, DATA, QUANTIDADE,\n"
        "  PREVISAO_ENTREGA, APROVADO, AUTORIZANTE, MARCA, CODIGO_USUARIO, TIPO, FORMA,\n"
        "  CODIGO_OBJETO_CUSTO_ORCAMENTO, CODIGO_EMPENHO, OBSERVACAO, CODIGO_FUNCIONARIO, USO_INTERNO,\n"
        "  CODIGO_UNIDADE_MEDIDA, CODIGO_EMPRESA, DATA_APROVACAO, PRIORIDADE, CODIGO_ALMOXARIFADO,\n"
        "  SEQUENCIAL_ORDEM_SERVICO)\n"
        "VALUES (:ANO_SOLICITACAO, :NUMERO_SOLICITACAO, :CODIGO_OBJETO_CUSTO_ORCAMENTO, :CODIGO_MATERIAL,\n"
        "  :ANO_PROCESSO, :NUMERO_PROCESSO, :DATA, :QUANTIDADE, :PREVISAO_ENTREGA, COALESCE(:APROVADO, 'P'),\n"
        "  :AUTORIZANTE, :MARCA, :CODIGO_USUARIO, :TIPO, :FORMA, :CODIGO_OBJETO_CUSTO_ORCAMENTO,\n"
        "  :CODIGO_EMPENHO, :OBSERVACAO, :CODIGO_FUNCIONARIO, :USO_INTERNO, :CODIGO_UNIDADE_MEDIDA,\n"
        "  :CODIGO_EMPRESA, :DATA_APROVACAO, :PRIORIDADE, :CODIGO_ALMOXARIFADO, :SEQUENCIAL_ORDEM_SERVICO)"));
    // Removes only the request row; its attachments are deleted by the BeforeDelete handler.
    UpdateSQL1->DeleteSQL.SetText(QStringLiteral(
        "DELETE /*PRG# 2073*/ FROM KORVA_MAT.SOLICITACAO_COMPRA\n"
        " WHERE ANO_SOLICITACAO = :OLD_ANO_SOLICITACAO AND NUMERO_SOLICITACAO = :OLD_NUMERO_SOLICITACAO"));
    Q_Solicitacao_Compra->SetUpdateObject(UpdateSQL1);
    Q_Solicitacao_Compra->AfterInsert = [this](TDataSet *ds) {
        Q_Solicitacao_CompraAfterInsert(ds);
    };
    Q_Solicitacao_Compra->BeforePost = [this](TDataSet *ds) {
        Q_Solicitacao_CompraBeforePost(ds);
    };
    Q_Solicitacao_Compra->BeforeDelete = [this](TDataSet *ds) {
        Q_Solicitacao_CompraBeforeDelete(ds);
    };
    // Column titles are set on the query's fields, and retranslateUi does so only while the query
    // is active. Running it after each opening puts the titles in place again.
    Q_Solicitacao_Compra->AfterOpen = [this](TDataSet *) {
        retranslateUi();
    };
    // Keeps the button's caption in line with the current row. The caption is only a hint:
    // Combo_Tipo chooses the operation, and B_BaixarClick refuses when the two disagree. B_Baixar
    // is tested because the handler is installed before the button is created.
    Q_Solicitacao_Compra->AfterScroll = [this](TDataSet *ds) {
        if (B_Baixar && ds->Active() && !ds->IsEmpty())
            B_Baixar->setText(
                ds->FieldByName(QStringLiteral("DATA_BAIXA"))->IsNull() ? tr("&Baixar") : tr("&Cancelar baixa"));
    };
    DSQ_Solicitacao_Compra = new TDataSource(this);
    DSQ_Solicitacao_Compra->SetName(QStringLiteral("DSQ_Solicitacao_Compra"));
    DSQ_Solicitacao_Compra->SetDataSet(Q_Solicitacao_Compra);
    MainTable = Q_Solicitacao_Compra;

    // Lists the companies the user may see plus an entry 0 for all of them, whose text is bound so
    // that it can be translated. Sorting on codigo_empresa <> 0 puts that entry first, since false
    // sorts before true. Company 3 shows as "(03) " followed by its name.
    Q_Empresa = novaConsulta(this, QStringLiteral("Q_Empresa"),
        QStringLiteral(
            "SELECT /*PRG# 2073*/ codigo_empresa, razao_social FROM (\n"
            "  SELECT empresa.codigo_empresa,\n"
            "         '(' || to_char(empresa.codigo_empresa, 'FM09') || ') ' || empresa.razao_social razao_social\n"
            "    FROM korva_fis.empresa WHERE korva.permissao_empresa(empresa.codigo_empresa) = 1\n"
            "  UNION SELECT 0, CAST(:todos AS varchar)) E\n"
            " ORDER BY codigo_empresa <> 0, razao_social"));
    Q_Empresa->ParamByName(QStringLiteral("todos"))->SetDataType(ftString);
    Q_Parametros = novaConsulta(this, QStringLiteral("Q_Parametros"),
        QStringLiteral("select /*PRG# 2073*/ utiliza_baixa_solicit_compra from korva.config_korva"));
    // Matches the login without regard to case. Both the defaults of a new row and step 10 of the
    // posting checks use this query, and each closes, binds and opens it again, so neither depends
    // on what the other left in it.
    Q_Funcionario = novaConsulta(this, QStringLiteral("Q_Funcionario"),
        QStringLiteral("SELECT codigo_objeto_custo, codigo_funcionario FROM KORVA_RH.Funcionario\n"
                       " WHERE UPPER(username) = UPPER(:username)"));
    Q_Funcionario->ParamByName(QStringLiteral("username"))->SetDataType(ftString);

    // Filter panel.
    Panel1 = new QWidget(ClientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *filtros = new QGridLayout(Panel1);
    m_lblEmpresa = new QLabel(Panel1);
    ComboEmpresa = new QComboBox(Panel1);
    ComboEmpresa->setObjectName(QStringLiteral("ComboEmpresa"));
    ComboEmpresa->setMinimumWidth(260);
    m_lblEmpresa->setBuddy(ComboEmpresa);
    auto novaCaixa = [this](const char *nome, bool marcada) {
        auto *c = new QCheckBox(Panel1);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(marcada);
        return c;
    };
    // The ticks set here are the first filter the user gets: waiting, approved and in purchase are
    // listed, while refused, purchased and written-off requests have to be asked for.
    CheckBox1 = novaCaixa("CheckBox1", true);
    CheckBox2 = novaCaixa("CheckBox2", true);
    CheckBox3 = novaCaixa("CheckBox3", false);
    CheckBox4 = novaCaixa("CheckBox4", true);
    CheckBox5 = novaCaixa("CheckBox5", false);
    CheckBox6 = novaCaixa("CheckBox6", false);
    b_executa = new QToolButton(Panel1);
    b_executa->setObjectName(QStringLiteral("b_executa"));
    b_executa->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_lblTipo = new QLabel(Panel1);
    Combo_Tipo = new QComboBox(Panel1);
    Combo_Tipo->setObjectName(QStringLiteral("Combo_Tipo"));
    m_lblSolicitacoes = new QLabel(Panel1);
    Edit_Solicitacao = new QLineEdit(Panel1);
    Edit_Solicitacao->setObjectName(QStringLiteral("Edit_Solicitacao"));
    // Numbers get in only through AdicionaSelecao, which keeps the list in the comma-separated
    // form that NumerosDaBaixa reads.
    Edit_Solicitacao->setReadOnly(true);
    Edit_Solicitacao->setStyleSheet(QStringLiteral("background-color: #c0c0c0"));
    filtros->addWidget(m_lblEmpresa, 0, 0);
    filtros->addWidget(ComboEmpresa, 0, 1, 1, 3);
    filtros->addWidget(b_executa, 0, 4);
    filtros->addWidget(CheckBox1, 1, 0);
    filtros->addWidget(CheckBox2, 1, 1);
    filtros->addWidget(CheckBox3, 1, 2);
    filtros->addWidget(CheckBox4, 1, 3);
    filtros->addWidget(CheckBox5, 1, 4);
    filtros->addWidget(CheckBox6, 1, 5);
    filtros->addWidget(m_lblTipo, 2, 0);
    filtros->addWidget(Combo_Tipo, 2, 1);
    filtros->addWidget(m_lblSolicitacoes, 2, 2);
    filtros->addWidget(Edit_Solicitacao, 2, 3, 1, 3);

    DBGrid1 = new QTableView(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The lambda reads m_usaBaixa through the form each time a row is coloured, so the value
    // FormShow sets later takes effect without rebuilding the model. The form must therefore
    // outlive the model.
    GridModel = new SolicitacaoModel(DSQ_Solicitacao_Compra, DBGrid1, [this] { return m_usaBaixa; });
    // Each column named here has its title in the list inside retranslateUi; a column added here
    // needs an entry there too.
    GridModel->SetColumns({QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("TIPO"), QStringLiteral("DATA"),
        QStringLiteral("ID_SOLICITACAO_COMPRA"), QStringLiteral("ANO_SOLICITACAO"),
        QStringLiteral("NUMERO_SOLICITACAO"), QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("MATERIAL"),
        QStringLiteral("QUANTIDADE"), QStringLiteral("UNIDADE_MEDIDA"), QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"),
        QStringLiteral("CODIGO_EMPENHO"), QStringLiteral("FAMILIA"), QStringLiteral("GRUPO"),
        QStringLiteral("DATA_APROVACAO"), QStringLiteral("AUTORIZANTE")});
    GridModel->ReadOnly = true;
    DBGrid1->setModel(GridModel);
    BindView(GridModel, DBGrid1);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->installEventFilter(this);
    ConnectTitleClicks(DBGrid1);
    // Double click goes through the state of B_Altera, so a row cannot be opened for change by
    // mouse while the button itself is disabled. The F9 menu item does the same with b_executa.
    ConnectHandler(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (B_Altera->isEnabled())
            B_AlteraClick();
    });
    Grid = DBGrid1;

    auto *raiz = new QVBoxLayout(ClientArea());
    raiz->setContentsMargins(8, 8, 8, 8);
    raiz->addWidget(Panel1);
    raiz->addWidget(DBGrid1, 1);

    // The three buttons are created without text; retranslateUi fills it in. For B_Baixar the
    // empty text is also the sign that no caption has been chosen yet.
    B_Legenda = AddToolButton(QStringLiteral("B_Legenda"), QString(), QString(), QStyle::SP_MessageBoxInformation);
    B_Baixar = AddToolButton(QStringLiteral("B_Baixar"), QString(), QString(), QStyle::SP_DialogApplyButton);
    B_Limpar = AddToolButton(QStringLiteral("B_Limpar"), QString(), QString(), QStyle::SP_DialogResetButton);

    ConnectHandler(B_Novo, &QToolButton::clicked, this, &TF_Solicitacao_Compra2_Novo::B_NovoClick);
    ConnectHandler(B_Altera, &QToolButton::clicked, this, &TF_Solicitacao_Compra2_Novo::B_AlteraClick);
    ConnectHandler(B_Exclui, &QToolButton::clicked, this, &TF_Solicitacao_Compra2_Novo::B_ExcluiClick);
    ConnectHandler(b_executa, &QToolButton::clicked, this, &TF_Solicitacao_Compra2_Novo::b_executaClick);
    ConnectHandler(B_Baixar, &QToolButton::clicked, this, &TF_Solicitacao_Compra2_Novo::B_BaixarClick);
    ConnectHandler(B_Limpar, &QToolButton::clicked, this, &TF_Solicitacao_Compra2_Novo::B_LimparClick);
    ConnectHandler(B_Legenda, &QToolButton::clicked, this, &TF_Solicitacao_Compra2_Novo::B_LegendaClick);
    // The activated signal comes only from a choice by the user, so filling the combo in code does
    // not run the query. Only the company is bound again: status boxes changed since the last run
    // take effect when b_executaClick reads them.
    ConnectHandler(ComboEmpresa, &QComboBox::activated, this, [this] {
        Q_Solicitacao_Compra->Close();
        LigaCodigo(Q_Solicitacao_Compra->ParamByName(QStringLiteral("CODIGO_EMPRESA")), EmpresaEscolhida());
        Q_Solicitacao_Compra->Open();
    });
    QAction *executar =
        AddMenuItem(PopupMenu1, QStringLiteral("ExecutarConsulta1"), tr("Executar Consulta"), QKeySequence(Qt::Key_F9));
    ConnectHandler(executar, &QAction::triggered, this, [this] {
        if (b_executa->isEnabled())
            b_executaClick();
    });

    LigaCodigo(Q_Solicitacao_Compra->ParamByName(QStringLiteral("CODIGO_EMPRESA")), EmpresaAtual().toLongLong());
    Detalhe = new TF_Detalhe_Solicitacao_Compra2_Novo(this);
    F_Solicitacao_Compra2_Novo = this;
    TF_Solicitacao_Compra2_Novo::retranslateUi();
}

TF_Solicitacao_Compra2_Novo::~TF_Solicitacao_Compra2_Novo()
{
    // The editor goes first, while the list query and the other members it works with through this
    // form still exist. Leaving it to the parent's clean-up would destroy it after this destructor
    // had finished.
    delete Detalhe;
    Detalhe = nullptr;
    Q_Solicitacao_Compra->Close();
    // A form created later has already taken over the global pointer, so only the form it still
    // points to may clear it. Without the test, closing an older form would blank the pointer of a
    // newer one.
    if (F_Solicitacao_Compra2_Novo == this)
        F_Solicitacao_Compra2_Novo = nullptr;
}

void TF_Solicitacao_Compra2_Novo::retranslateUi()
{
    TF_EntryGrid2::retranslateUi();
    setWindowTitle(tr("Solicitação de Compra"));
    // CheckBox1 stands for the whole filter panel: while it is null there are no controls to
    // caption, and the lines below would use null pointers.
    if (!CheckBox1)
        return;
    m_lblEmpresa->setText(tr("Empresa"));
    CheckBox1->setText(tr("Aguardando Aprovação"));
    CheckBox2->setText(tr("Aprovadas"));
    CheckBox3->setText(tr("Não Aprovadas"));
    CheckBox4->setText(tr("Em Compra"));
    CheckBox5->setText(tr("Compradas"));
    CheckBox6->setText(tr("Baixadas"));
    b_executa->setToolTip(tr("Executar consulta F9"));
    m_lblTipo->setText(tr("Tipo"));
    m_lblSolicitacoes->setText(tr("Solicitação(ões)"));
    // Clearing the combo drops its selection, so the index is saved and put back. On the first
    // call the combo is empty and the index is -1, which becomes 0. The item order carries
    // meaning: B_BaixarClick takes index 0 as writing off and the other as cancelling.
    const int tipo = Combo_Tipo->currentIndex();
    {
        QSignalBlocker b(Combo_Tipo);
        Combo_Tipo->clear();
        Combo_Tipo->addItems({tr("Baixar"), tr("Cancelar")});
        Combo_Tipo->setCurrentIndex(tipo < 0 ? 0 : tipo);
    }
    B_Legenda->setText(tr("&Legenda"));
    // Sets the caption once only. After that the AfterScroll handler owns it, and writing it again
    // here, on a run caused by AfterOpen, would show "Baixar" on a current row that is already
    // written off.
    if (B_Baixar->text().isEmpty())
        B_Baixar->setText(tr("&Baixar"));
    B_Limpar->setText(tr("Limpar Solicitação(ões)"));
    DBGrid1->setToolTip(tr("Clique no registro e utilize Ctrl + A para seleção das solicitações"));
    if (Q_Solicitacao_Compra->Active()) {
        // Under the unified chart of accounts the CODIGO_EMPENHO column is titled as an accounting
        // account, otherwise as a commitment. The field is the same in both cases.
        const bool unificado = LeParametro(QStringLiteral("plano_contas_unificado")).toInt() == 1;
        const QList<QPair<const char *, QString>> titulos {{"CODIGO_EMPRESA", tr("Empresa")}, {"TIPO", tr("Tipo")},
            {"DATA", tr("Data")}, {"ID_SOLICITACAO_COMPRA", tr("Chave")}, {"ANO_SOLICITACAO", tr("Ano")},
            {"NUMERO_SOLICITACAO", tr("Nº Solicitação")}, {"CODIGO_MATERIAL", tr("Código")},
            {"MATERIAL", tr("Material")}, {"QUANTIDADE", tr("Quantidade")}, {"UNIDADE_MEDIDA", tr("Und.")},
            {"CODIGO_OBJETO_CUSTO_ORCAMENTO", tr("Obj. de Custo")},
            {"CODIGO_EMPENHO", unificado ? tr("Conta Contábil") : tr("Empenho")}, {"FAMILIA", tr("Família")},
            {"GRUPO", tr("Grupo")}, {"DATA_APROVACAO", tr("Data Aprovação")}, {"AUTORIZANTE", tr("Usuário Aprovação")}};
        // Uses FindField, so a title whose column is not in the current statement is skipped
        // instead of stopping the loop.
        for (const auto &t : titulos)
            if (TField *f = Q_Solicitacao_Compra->FindField(QString::fromLatin1(t.first)))
                f->SetDisplayLabel(t.second);
    }
}

// Gives 0 both when nothing is selected and for the entry that stands for all companies. Code that
// needs a real company, as the defaults of a new row do, has to replace the 0 itself.
qint64 TF_Solicitacao_Compra2_Novo::EmpresaEscolhida() const
{
    const int i = ComboEmpresa->currentIndex();
    return i < 0 ? 0 : ComboEmpresa->itemData(i).toLongLong();
}

// Turns each box into "S" or "N". It only binds: the caller must have the query closed and opens
// it afterwards.
void TF_Solicitacao_Compra2_Novo::parametrosSituacao()
{
    auto marca = [this](const char *nome, QCheckBox *caixa) {
        Q_Solicitacao_Compra->ParamByName(QString::fromLatin1(nome))
            ->SetAsString(caixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    };
    marca("AGUARDANDO", CheckBox1);
    marca("APROVADA", CheckBox2);
    marca("NAO_APROVADA", CheckBox3);
    marca("EM_COMPRA", CheckBox4);
    marca("COMPRADA", CheckBox5);
    // BAIXADA exists only in the statement FormShow installs when the setting is on, so it may not
    // be looked up otherwise.
    if (m_usaBaixa)
        marca("BAIXADA", CheckBox6);
}

void TF_Solicitacao_Compra2_Novo::carregaEmpresas()
{
    Q_Empresa->Close();
    Q_Empresa->ParamByName(QStringLiteral("todos"))->SetAsString(tr("<Todos>"));
    Q_Empresa->Open();
    // Clearing and refilling would otherwise signal changes of selection for each half-filled
    // state of the combo.
    QSignalBlocker b(ComboEmpresa);
    ComboEmpresa->clear();
    const qint64 atual = EmpresaAtual().toLongLong();
    for (Q_Empresa->First(); !Q_Empresa->Eof(); Q_Empresa->Next()) {
        const qint64 codigo = Codigo(Q_Empresa->Fields(0));
        ComboEmpresa->addItem(Q_Empresa->Fields(1)->AsString(), codigo);
        // Qt selects the first item added to an empty combo, which here is the entry for all
        // companies. The selection moves to the user's current company when it is among the
        // permitted ones; if it is not, the first entry stays selected.
        if (codigo == atual)
            ComboEmpresa->setCurrentIndex(ComboEmpresa->count() - 1);
    }
}

// Reads the setting first, since the statement, the parameters and the visible controls follow
// from it. Statement and parameters are complete before the base FormShow runs, because the list
// query is the base form's MainTable. The company combo is filled afterwards.
void TF_Solicitacao_Compra2_Novo::FormShow()
{
    Combo_Tipo->setCurrentIndex(0);
    Q_Parametros->Close();
    Q_Parametros->Open();
    m_usaBaixa = !Q_Parametros->IsEmpty() && Q_Parametros->Fields(0)->AsInteger() == 1;
    // Looking for the parameter in the text makes the change of statement happen once; on a later
    // showing of the same form the new statement is already there.
    if (m_usaBaixa && !Q_Solicitacao_Compra->SQL.Text().contains(QLatin1String(":BAIXADA"))) {
        // parameter values carry over by name
        QHash<QString, QVariant> valores;
        // The values are collected before SetText, because a new statement brings new parameters.
        // Their types have to be given again as well: the company as a code, the status marks as
        // text.
        for (const char *p : {"CODIGO_EMPRESA", "AGUARDANDO", "APROVADA", "NAO_APROVADA", "EM_COMPRA", "COMPRADA"})
            valores.insert(QString::fromLatin1(p), Q_Solicitacao_Compra->ParamByName(QString::fromLatin1(p))->Value());
        Q_Solicitacao_Compra->SQL.SetText(solicitacoes::SqlSolicitacaoCompra(true));
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
            TParam *p = Q_Solicitacao_Compra->ParamByName(it.key());
            if (it.key() == QLatin1String("CODIGO_EMPRESA")) {
                LigaCodigo(p, it.value().toLongLong());
            } else {
                p->SetDataType(ftString);
                p->SetValue(it.value());
            }
        }
        // This parameter has no earlier value to carry over; only its type is set, and
        // parametrosSituacao gives it "S" or "N" just below.
        Q_Solicitacao_Compra->ParamByName(QStringLiteral("BAIXADA"))->SetDataType(ftString);
    }
    LigaCodigo(Q_Solicitacao_Compra->ParamByName(QStringLiteral("CODIGO_EMPRESA")), EmpresaAtual().toLongLong());
    parametrosSituacao();
    for (QWidget *w : std::initializer_list<QWidget *> {
             B_Baixar, B_Limpar, m_lblTipo, Combo_Tipo, m_lblSolicitacoes, Edit_Solicitacao, CheckBox6})
        w->setVisible(m_usaBaixa);
    // buttons of the tool bar are shown and hidden through their actions
    for (QAction *a : toolBar()->actions()) {
        QWidget *w = toolBar()->widgetForAction(a);
        if (w == B_Baixar || w == B_Limpar)
            a->setVisible(m_usaBaixa);
    }
    // The third row of the filter grid holds only write-off controls. With them hidden, two rows
    // remain and 60 pixels are enough; with them shown the panel needs 100.
    Panel1->setFixedHeight(m_usaBaixa ? 100 : 60);
    TF_EntryGrid2::FormShow();
    carregaEmpresas();
    retranslateUi();
}

void TF_Solicitacao_Compra2_Novo::b_executaClick()
{
    // Closes before binding and opens last, so the company and all status boxes are taken together
    // in a single run of the query.
    Q_Solicitacao_Compra->Close();
    LigaCodigo(Q_Solicitacao_Compra->ParamByName(QStringLiteral("CODIGO_EMPRESA")), EmpresaEscolhida());
    parametrosSituacao();
    if (m_usaBaixa)
        resize(800, height());
    Q_Solicitacao_Compra->Open();
}

void TF_Solicitacao_Compra2_Novo::B_NovoClick()
{
    // Marks the operation before the editor is called: "N" for a new request here, "A" for a
    // change in B_AlteraClick.
    situacao = QStringLiteral("N");
    Detalhe->NovoRegistro(Q_Solicitacao_Compra);
}

void TF_Solicitacao_Compra2_Novo::B_AlteraClick()
{
    if (!Q_Solicitacao_Compra->Active() || Q_Solicitacao_Compra->IsEmpty())
        return;
    situacao = QStringLiteral("A");
    Detalhe->AlteraRegistro(Q_Solicitacao_Compra);
}

void TF_Solicitacao_Compra2_Novo::B_ExcluiClick()
{
    if (!Q_Solicitacao_Compra->Active() || Q_Solicitacao_Compra->IsEmpty())
        return;
    // The deletion is carried out by the editor on this same query, so the BeforeDelete handler
    // still removes the attachments.
    Detalhe->ExcluiRegistro(Q_Solicitacao_Compra);
}

void TF_Solicitacao_Compra2_Novo::B_LegendaClick()
{
    F_Solicitacao_Compra2_Novo_Legenda = new TF_Solicitacao_Compra2_Novo_Legenda(this);
    // The destructor of this local object frees the legend and clears the global pointer on every
    // way out, including an exception from ShowModal, so the pointer never refers to a deleted
    // form.
    struct Libera
    {
        ~Libera()
        {
            delete F_Solicitacao_Compra2_Novo_Legenda;
            F_Solicitacao_Compra2_Novo_Legenda = nullptr;
        }
    } libera;
    ShowModal(F_Solicitacao_Compra2_Novo_Legenda);
}

bool TF_Solicitacao_Compra2_Novo::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Takes Ctrl+A before the grid sees it and returns true, so the view's own "select all"
        // does not run. The work goes through RunGuarded because Qt does not support exceptions
        // passing through its event delivery.
        if (k->key() == Qt::Key_A && (k->modifiers() & Qt::ControlModifier)) {
            RunGuarded([this] { AdicionaSelecao(); });
            return true;
        }
    }
    return TF_EntryGrid2::eventFilter(watched, e);
}

void TF_Solicitacao_Compra2_Novo::AdicionaSelecao()
{
    if (!Q_Solicitacao_Compra->Active() || Q_Solicitacao_Compra->IsEmpty())
        return;
    // Adds the number of the current record only, whatever rows are highlighted in the grid;
    // several requests are gathered by pressing Ctrl+A on one after another. Row 12 and then row
    // 15 give "12" and then "12,15".
    aux = Q_Solicitacao_Compra->FieldByName(QStringLiteral("NUMERO_SOLICITACAO"))->AsString();
    // The text box decides whether a new list starts. When it is empty, soma is overwritten, so
    // nothing left in it from an earlier list returns.
    if (Edit_Solicitacao->text().isEmpty())
        soma = aux;
    else
        soma = soma + QLatin1Char(',') + aux;
    Edit_Solicitacao->setText(soma);
}

void TF_Solicitacao_Compra2_Novo::B_LimparClick()
{
    // Box and soma are emptied together, since the next number is appended to soma and then copied
    // to the box.
    Edit_Solicitacao->clear();
    soma.clear();
}

void TF_Solicitacao_Compra2_Novo::B_BaixarClick()
{
    if (!m_usaBaixa || !Q_Solicitacao_Compra->Active())
        return;
    // Looks at the current row only, and an empty list counts as not written off. The chosen
    // operation must fit this row: writing off is refused on a row already written off, and
    // cancelling on one that is not. The gathered numbers are not looked at for this test.
    const bool linhaBaixada =
        !Q_Solicitacao_Compra->IsEmpty() && !Q_Solicitacao_Compra->FieldByName(QStringLiteral("DATA_BAIXA"))->IsNull();
    const bool baixar = Combo_Tipo->currentIndex() == 0;
    if (baixar && linhaBaixada) {
        ShowInformation(tr("Tipo selecionado incorreto!! Selecione outro."), this);
        return;
    }
    if (!baixar && !linhaBaixada) {
        ShowInformation(tr("Tipo selecionado incorreto!! Selecione outro."), this);
        return;
    }
    if (Edit_Solicitacao->text().trimmed().isEmpty()) {
        ShowInformation(tr("Selecione a(s) solicitação(ões) primeiro!"), this);
        return;
    }
    // One bad item rejects the whole list: "12,x" gives ok = false and nothing is written, not
    // even for 12.
    bool ok = false;
    const QList<qint64> numeros = solicitacoes::NumerosDaBaixa(Edit_Solicitacao->text(), &ok);
    if (!ok) {
        ShowError(tr("Selecione a(s) solicitação(ões) primeiro!"), this);
        return;
    }
    if (baixar) {
        // Checked before the question so that the user learns which numbers stand in the way; one
        // of them stops the whole operation. GravaBaixa keeps to the same rule itself, which
        // covers a request that enters a process while the question is open.
        const QList<qint64> emProcesso = solicitacoes::EmProcesso(numeros);
        if (!emProcesso.isEmpty()) {
            QStringList texto;
            for (qint64 n : emProcesso)
                texto << QString::number(n);
            ShowWarning(tr("Solicitação(ões) em processo de compra não pode(m) ser baixada(s): %1")
                            .arg(texto.join(QStringLiteral(", "))),
                this);
            return;
        }
        if (!AskYesNo(tr("Deseja baixar o(s) registro(s) selecionado(s) ?"), this)) {
            ShowInformation(tr("Registro(s) não baixado(s)!"), this);
            return;
        }
        // The list is cleared only after the write, so if GravaBaixa throws, the gathered numbers
        // are still there for another try. Answering no to the question keeps them as well.
        solicitacoes::GravaBaixa(numeros, true);
        B_LimparClick();
        ShowInformation(tr("Registro(s) baixado(s)!!"), this);
    } else {
        if (!AskYesNo(tr("Deseja cancelar a(s) baixa(s) deste(s) registro(s) ?"), this)) {
            ShowInformation(tr("Baixa(s) cancelada(s)!"), this);
            return;
        }
        solicitacoes::GravaBaixa(numeros, false);
        B_LimparClick();
        ShowInformation(tr("Registro(s) cancelado(s)!!"), this);
    }
}

bool TF_Solicitacao_Compra2_Novo::Material_Bloqueado(qint64 codigoMaterial) const
{
    return solicitacoes::Material_Bloqueado(codigoMaterial);
}

void TF_Solicitacao_Compra2_Novo::atualizaAprovacaoSolicitacaoCompra()
{
    // Only a row being changed has a stored state to read again; a row being inserted is not in
    // the table yet.
    if (Q_Solicitacao_Compra->State() != dsEdit)
        return;
    auto q = consulta(QStringLiteral("select aprovado from korva_mat.solicitacao_compra\n"
                                     " where ano_solicitacao = :ano and numero_solicitacao = :numero"),
        {{QStringLiteral("ano"), Codigo(Q_Solicitacao_Compra->FieldByName(QStringLiteral("ANO_SOLICITACAO")))},
            {QStringLiteral("numero"),
                Codigo(Q_Solicitacao_Compra->FieldByName(QStringLiteral("NUMERO_SOLICITACAO")))}});
    // Puts the stored state into the row before it is written. If the row was read with "P" and
    // somebody has approved it since, the table holds "S", and the UPDATE then writes "S" back
    // instead of undoing the approval. When the request is no longer found, the row keeps its own
    // value.
    if (!q->IsEmpty())
        Q_Solicitacao_Compra->FieldByName(QStringLiteral("APROVADO"))->SetAsString(q->Fields(0)->AsString());
}

// Fills in what a new request starts with: the cost object and employee of the logged-in user, the
// company and priority 0. A user without an employee record gets neither of the first two, and the
// row is still created.
void TF_Solicitacao_Compra2_Novo::Q_Solicitacao_CompraAfterInsert(TDataSet *DataSet)
{
    Q_Funcionario->Close();
    Q_Funcionario->ParamByName(QStringLiteral("username"))->SetAsString(UsuarioAtual());
    Q_Funcionario->Open();
    if (!Q_Funcionario->IsEmpty()) {
        DataSet->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"))
            ->SetAsVariant(Q_Funcionario->FieldByName(QStringLiteral("codigo_objeto_custo"))->AsVariant());
        DataSet->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO"))
            ->SetAsVariant(Q_Funcionario->FieldByName(QStringLiteral("codigo_funcionario"))->AsVariant());
    }
    // With all companies chosen in the combo the value is 0, which is no company a request can
    // belong to, so the user's current one is taken. With current company 3, the choice 0 gives 3
    // and the choice 5 gives 5.
    const qint64 escolhida = EmpresaEscolhida();
    DataSet->FieldByName(QStringLiteral("CODIGO_EMPRESA"))
        ->SetAsDecimal(DecimalExato::DeInteiro(escolhida != 0 ? escolhida : EmpresaAtual().toLongLong()));
    DataSet->FieldByName(QStringLiteral("PRIORIDADE"))->SetAsInteger(0);
}

// Checks and completes the row in numbered steps; a refusal ends the post through Abort. The order
// counts, since later steps work on what earlier ones filled in: step 4 sets the account and cost
// object that steps 10 to 13 examine. Values already set stay in the row after a refusal, and the
// next post runs through all steps again.
void TF_Solicitacao_Compra2_Novo::Q_Solicitacao_CompraBeforePost(TDataSet *DataSet)
{
    auto campo = [DataSet](const char *nome) {
        return DataSet->FieldByName(QString::fromLatin1(nome));
    };
    // These three codes are not changed by any step, so they are read once. The account and the
    // cost object are changed on the way and are therefore read from the row again at each use.
    const qint64 material = Codigo(campo("CODIGO_MATERIAL"));
    const qint64 empresa = Codigo(campo("CODIGO_EMPRESA"));
    const qint64 almoxarifado = Codigo(campo("CODIGO_ALMOXARIFADO"));

    // 1. warehouse of the material for the company (an empty warehouse is refused)
    Detalhe->ValidaAlmoxarifado(material, empresa, almoxarifado);
    // 2. blocked material
    if (Material_Bloqueado(material))
        recusa(this, MsgKind::Error, QCoreApplication::translate(kCtx, kBloqueado));
    // 3. requestable by the user in that warehouse
    if (m_usaBaixa) {
        // One row is enough to pass. It takes a stock record of the material in that warehouse, an
        // active group, and the right to request purchases for that group given to this user. The
        // login is put in upper case before binding because U.USUARIO is compared exactly.
        QString sql = QStringLiteral(
            "SELECT 1 FROM KORVA_MAT.ESTOQUE E\n"
            "  JOIN KORVA_MAT.V_ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"
            "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL\n"
            "  JOIN KORVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
            "  JOIN KORVA_MAT.GRUPO_USUARIO U ON U.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND U.CODIGO_GRUPO = "
            "G.CODIGO_GRUPO\n"
            " WHERE E.CODIGO_MATERIAL = :material AND E.CODIGO_ALMOXARIFADO = :almoxarifado\n"
            "   AND G.ATIVO = 1 AND U.USUARIO = TRIM(:usuario) AND U.SOLICITA_COMPRA = 1\n");
        // Stock requests also exclude materials marked for direct application; a mark that was
        // never filled in counts as 0 and passes.
        if (campo("TIPO")->AsInteger() == 1)
            sql += QStringLiteral(" AND COALESCE(M.APLICACAO_DIRETA, 0) = 0");
        auto q = consulta(sql,
            {{QStringLiteral("material"), material}, {QStringLiteral("almoxarifado"), almoxarifado},
                {QStringLiteral("usuario"), UsuarioAtual().toUpper()}});
        if (q->IsEmpty())
            recusa(this, MsgKind::Information, tr("Material não pertence ao almoxarifado informado, verifique!"));
    }
    // 4. a stock request takes the group's stock account and the warehouse's cost object
    if (campo("TIPO")->AsInteger() == 1) {
        // the group's account (per company when accounts are kept by company) names the
        // request's commitment: the commitment whose account it is
        const bool porEmpresa = LeParametro(QStringLiteral("utiliza_grupo_contas")).toInt() == 1;
        // Accounts by company may come from the company itself or from the one it is a branch of,
        // and the sort prefers its own. If company 5 is a branch of 1, rows of both qualify; 5 <>
        // 5 is false and sorts first, so the account of 1 is used only when 5 has none. The
        // condition :empresa = :empresa in the other statement excludes nothing; it gives both
        // statements the same parameters, so one binding list serves both.
        auto conta = consulta(porEmpresa
                ? QStringLiteral(
                    "SELECT E.CODIGO_EMPENHO FROM KORVA_MAT.MATERIAL M\n"
                    "  JOIN KORVA_MAT.GRUPO_CONTA_CONTABIL GC ON GC.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
                    "   AND GC.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
                    "   AND GC.CODIGO_EMPRESA IN (:empresa, (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F\n"
                    "                                       WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))\n"
                    "  JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = GC.CONTA_ESTOQUE\n"
                    "  JOIN KORVA_GER.EMPENHO E ON E.CONTA = CC.CONTA\n"
                    " WHERE M.CODIGO_MATERIAL = :material\n"
                    " ORDER BY GC.CODIGO_EMPRESA <> :empresa, E.CODIGO_EMPENHO LIMIT 1")
                : QStringLiteral("SELECT E.CODIGO_EMPENHO FROM KORVA_MAT.MATERIAL M\n"
                                 "  JOIN KORVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
                                 "   AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
                                 "  JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = G.CONTA_CONTABIL\n"
                                 "  JOIN KORVA_GER.EMPENHO E ON E.CONTA = CC.CONTA\n"
                                 " WHERE M.CODIGO_MATERIAL = :material AND :empresa = :empresa\n"
                                 " ORDER BY E.CODIGO_EMPENHO LIMIT 1"),
            {{QStringLiteral("material"), material}, {QStringLiteral("empresa"), empresa}});
        // When no commitment matches the group's account, the one already in the row is kept and
        // no refusal is made here.
        if (!conta->IsEmpty())
            campo("CODIGO_EMPENHO")->SetAsDecimal(DecimalExato::DeInteiro(Codigo(conta->Fields(0))));
        // The warehouse's cost object replaces the one the new row received from the user's
        // employee record.
        auto objeto = consulta(QStringLiteral("select codigo_objeto_custo from korva_mat.v_almoxarifado\n"
                                              " where codigo_almoxarifado = :almoxarifado"),
            {{QStringLiteral("almoxarifado"), almoxarifado}});
        if (!objeto->IsEmpty())
            campo("CODIGO_OBJETO_CUSTO_ORCAMENTO")->SetAsVariant(objeto->Fields(0)->AsVariant());
    }
    // 5. default unit
    {
        // The unit in the row is always replaced by the material's default one. A material without
        // a default conversion cannot be requested.
        auto q = consulta(QStringLiteral("SELECT unidade_medida_conversao FROM KORVA_MAT.Conversao_Unidade\n"
                                         " WHERE codigo_material = :material AND unidade_default = 1"),
            {{QStringLiteral("material"), material}});
        if (q->IsEmpty())
            recusa(this, MsgKind::Error, tr("ATENÇÃO: Este material não possui uma unidade conversão default !"));
        campo("CODIGO_UNIDADE_MEDIDA")->SetAsString(q->Fields(0)->AsString());
    }
    // 6. identification
    auto ident =
        consulta(QStringLiteral("SELECT korva.sysdate() AGORA, COALESCE(I.CONFIRMA, 0) CONFIRMA,\n"
                                "       COALESCE(I.COMPRA, 0) COMPRA, M.DATA_VISTO\n"
                                "  FROM KORVA_MAT.MATERIAL M\n"
                                "  JOIN KORVA_MAT.IDENTIFICACAO I ON I.CODIGO_IDENTIFICACAO = M.CODIGO_IDENTIFICACAO\n"
                                " WHERE M.CODIGO_MATERIAL = :material"),
            {{QStringLiteral("material"), material}});
    // The joined query is empty when the material has no matching identification, so that case
    // gets the same message as a material with no DATA_VISTO. The result stays open, because step
    // 9 still needs CONFIRMA and the database's date from it.
    if (ident->IsEmpty() || ident->FieldByName(QStringLiteral("DATA_VISTO"))->IsNull())
        recusa(this, MsgKind::Error,
            tr("ATENÇÃO: Este material não está liberado para compra.\rPor favor entre em contato com o "
               "Departamento de Compras."));
    if (ident->FieldByName(QStringLiteral("COMPRA"))->AsInteger() == 0)
        recusa(this, MsgKind::Error,
            tr("ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! "));
    // 7. active group
    {
        auto g = consulta(QStringLiteral("SELECT /*PRG# 2076*/ G.ATIVO, F.CODIGO_FAMILIA, F.NOME FAMILIA,\n"
                                         "       G.CODIGO_GRUPO, G.NOME GRUPO\n"
                                         "  FROM KORVA_MAT.MATERIAL M\n"
                                         "  JOIN KORVA_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
                                         "  JOIN KORVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
                                         "   AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
                                         " WHERE M.CODIGO_MATERIAL = :material"),
            {{QStringLiteral("material"), material}});
        // With the write-off setting on, step 3 has already refused an inactive group with its own
        // message, so this one, which names family and group, is mainly met with the setting off.
        if (!g->IsEmpty() && g->FieldByName(QStringLiteral("ATIVO"))->AsInteger() != 1)
            recusa(this, MsgKind::Error,
                tr("Não será possível comprar este material, pois o grupo do mesmo está desativado! \r(FAMILIA = ")
                    + g->FieldByName(QStringLiteral("CODIGO_FAMILIA"))->AsString() + QStringLiteral(" - ")
                    + g->FieldByName(QStringLiteral("FAMILIA"))->AsString() + QStringLiteral("; GRUPO = ")
                    + g->FieldByName(QStringLiteral("CODIGO_GRUPO"))->AsString() + QStringLiteral(" - ")
                    + g->FieldByName(QStringLiteral("GRUPO"))->AsString() + QStringLiteral(")"));
    }
    // 8. an approval given elsewhere since the row was read is kept
    atualizaAprovacaoSolicitacaoCompra();
    // 9. approval by the identification
    if (campo("APROVADO")->AsString().isEmpty()) {
        // Decides only for a row that has no state after step 8. CONFIRMA 0, which also stands for
        // a null one, approves at once with "S" and today's date at midnight, taken from the
        // database and not from the workstation. CONFIRMA 1 gives "P". Any other value leaves the
        // state empty.
        const int confirma = ident->FieldByName(QStringLiteral("CONFIRMA"))->AsInteger();
        if (confirma == 0) {
            campo("APROVADO")->SetAsString(QStringLiteral("S"));
            campo("DATA_APROVACAO")
                ->SetAsDateTime(
                    QDateTime(ident->FieldByName(QStringLiteral("AGORA"))->AsDateTime().date(), QTime(0, 0)));
        } else if (confirma == 1) {
            campo("APROVADO")->SetAsString(QStringLiteral("P"));
        }
    }
    // Taken once for the remaining steps. The cost object test needs only the classification to be
    // visible, while the account steps also need the unified chart of accounts.
    const bool caixaVisivel = Detalhe->ClassificacaoVisivel();
    const bool contaContabil = Detalhe->plano_contas_unificado == 1 && caixaVisivel;
    // 10. an account with a cost centre takes the user's cost object when the row has none
    if (contaContabil) {
        // Finds the accounting account behind the row's commitment, in the company or the one it
        // is a branch of, with its own company first. Accounts that have children are left out, so
        // only a lowest-level account can match.
        auto c =
            consulta(QStringLiteral("SELECT CC.POSSUI_CENTRO_CUSTO FROM KORVA_GER.EMPENHO E\n"
                                    "  JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CONTA = E.CONTA\n"
                                    " WHERE E.CODIGO_EMPENHO = :empenho\n"
                                    "   AND (CC.CODIGO_EMPRESA = :empresa OR CC.CODIGO_EMPRESA IN\n"
                                    "        (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F\n"
                                    "          WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))\n"
                                    "   AND korva_fis_pkg_conta_contabil.possui_filhos(CC.CODIGO_CONTA_CONTABIL) = 0\n"
                                    " ORDER BY CC.CODIGO_EMPRESA <> :empresa LIMIT 1"),
                {{QStringLiteral("empenho"), Codigo(campo("CODIGO_EMPENHO"))}, {QStringLiteral("empresa"), empresa}});
        // Fills the gap only: a cost object already in the row is never replaced here. An employee
        // record without a cost object refuses the post, whereas a user without an employee record
        // passes with the field still empty.
        if (!c->IsEmpty() && c->Fields(0)->AsInteger() == 1 && campo("CODIGO_OBJETO_CUSTO_ORCAMENTO")->IsNull()) {
            Q_Funcionario->Close();
            Q_Funcionario->ParamByName(QStringLiteral("username"))->SetAsString(UsuarioAtual());
            Q_Funcionario->Open();
            if (!Q_Funcionario->IsEmpty()) {
                TField *objeto = Q_Funcionario->FieldByName(QStringLiteral("codigo_objeto_custo"));
                if (objeto->IsNull())
                    recusa(this, MsgKind::Error,
                        tr("ATENÇÃO: Objeto de custo não informado para o usuário corrente. Verifique!"));
                campo("CODIGO_OBJETO_CUSTO_ORCAMENTO")->SetAsVariant(objeto->AsVariant());
            }
        }
    }
    // 11. the cost object must be one of the user's
    if (!campo("CODIGO_OBJETO_CUSTO_ORCAMENTO")->IsNull() && caixaVisivel) {
        // Either of two sources permits the cost object: a grant in Objeto_Custo_Funcionario or
        // the one in the user's own employee record. A value put in by step 4 from the warehouse
        // goes through this test like one that was typed.
        auto q =
            consulta(QStringLiteral("SELECT 1 FROM KORVA_GER.Objeto_Custo_Funcionario OCF\n"
                                    "  JOIN KORVA_RH.Funcionario F ON F.Codigo_Funcionario = OCF.Codigo_Funcionario\n"
                                    " WHERE UPPER(F.username) = UPPER(:usuario) AND OCF.codigo_objeto_custo = :objeto\n"
                                    "UNION SELECT 1 FROM KORVA_RH.Funcionario F\n"
                                    " WHERE UPPER(F.username) = UPPER(:usuario) AND F.codigo_objeto_custo = :objeto"),
                {{QStringLiteral("usuario"), UsuarioAtual()},
                    {QStringLiteral("objeto"), Codigo(campo("CODIGO_OBJETO_CUSTO_ORCAMENTO"))}});
        if (q->IsEmpty())
            recusa(this, MsgKind::Error,
                tr("ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto custo informado !"));
    }
    // 12. quantity (exact decimal)
    if (campo("QUANTIDADE")->IsNull() || campo("QUANTIDADE")->AsDecimal() <= DecimalExato())
        recusa(this, MsgKind::Error, tr("A quantidade deve ser maior ZERO !"));
    // 13. accounting account under the unified chart
    if (contaContabil) {
        // Must come before the reads below, which take the account's settings from the editor's
        // Q_ContaContabil.
        Detalhe->verifica_conta_contabil(Codigo(campo("CODIGO_EMPENHO")));
        TQuery *conta = Detalhe->Q_ContaContabil;
        const int objetos = conta->FieldByName(QStringLiteral("possui_objeto_custo"))->AsInteger();
        if (objetos >= 1) {
            // An account tied to cost objects accepts only those listed for it, and only while
            // they are active.
            auto q = consulta(QStringLiteral("SELECT 1 FROM KORVA_GER.OBJETO_CUSTO O\n"
                                             "  JOIN korva_fis.conta_contabil_objeto_custo R\n"
                                             "    ON R.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
                                             " WHERE O.CODIGO_OBJETO_CUSTO = :objeto AND O.ATIVO = 1\n"
                                             "   AND R.CODIGO_CONTA_CONTABIL = :conta"),
                {{QStringLiteral("objeto"), Codigo(campo("CODIGO_OBJETO_CUSTO_ORCAMENTO"))},
                    {QStringLiteral("conta"), Codigo(conta->FieldByName(QStringLiteral("codigo_conta_contabil")))}});
            if (q->IsEmpty())
                recusa(this, MsgKind::Error,
                    tr("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "));
        }
        // Comes after the test above because that test needs the value. An account without a cost
        // centre must not carry a cost object, so it is removed here, even one that step 4 took
        // from the warehouse.
        if (conta->FieldByName(QStringLiteral("possui_centro_custo"))->AsInteger() == 0
            && !campo("CODIGO_OBJETO_CUSTO_ORCAMENTO")->IsNull())
            campo("CODIGO_OBJETO_CUSTO_ORCAMENTO")->Clear();
        if (!campo("CODIGO_EMPENHO")->IsNull()) {
            // The commitment must be active, of financial type 1, and lead to a lowest-level
            // account of this company or of the one it is a branch of. An empty commitment skips
            // this test.
            auto q = consulta(
                QStringLiteral("SELECT 1 FROM KORVA_GER.EMPENHO E\n"
                               "  JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CONTA = E.CONTA\n"
                               " WHERE E.CODIGO_EMPENHO = :empenho AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1\n"
                               "   AND (CC.CODIGO_EMPRESA = :empresa OR CC.CODIGO_EMPRESA IN\n"
                               "        (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL "
                               "= :empresa))\n"
                               "   AND korva_fis_pkg_conta_contabil.possui_filhos(CC.CODIGO_CONTA_CONTABIL) = 0"),
                {{QStringLiteral("empenho"), Codigo(campo("CODIGO_EMPENHO"))}, {QStringLiteral("empresa"), empresa}});
            if (q->IsEmpty())
                recusa(this, MsgKind::Error,
                    tr("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É "
                       "necessário configurá-la no cadastro de Plano de Contas! "));
        }
    }
    // 14. pending requests or orders of the material
    if (DataSet->State() == dsInsert && Detalhe->TemPendencias()) {
        // Asked last, so the user is bothered only when nothing else stops the row, and only for
        // new requests. Answering no ends the post without a further message.
        if (!AskYesNo(tr("Já existem Solicitações de Compra/Ordens de Compra pendentes deste material. Realmente "
                         "deseja continuar? "),
                this))
            Abort();
    }
}

void TF_Solicitacao_Compra2_Novo::Q_Solicitacao_CompraBeforeDelete(TDataSet *DataSet)
{
    // Attachments are tied to the request by year and number, so they are removed while the row is
    // still there to supply both values. An error in this statement leaves the handler before the
    // request itself is deleted.
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("delete from korva_mat.solicitacao_compra_anexos\n"
                                 " where ano_solicitacao = :ano and numero_solicitacao = :numero"));
    LigaCodigo(q.ParamByName(QStringLiteral("ano")), Codigo(DataSet->FieldByName(QStringLiteral("ANO_SOLICITACAO"))));
    LigaCodigo(
        q.ParamByName(QStringLiteral("numero")), Codigo(DataSet->FieldByName(QStringLiteral("NUMERO_SOLICITACAO"))));
    q.ExecSQL();
}

void MostraSolicitacaoCompra(QWidget *owner)
{
    // The unique_ptr destroys the form when ShowModal returns or throws, and the form's destructor
    // then clears the global pointer. Each call builds a new form, so filters are not remembered
    // between two showings.
    std::unique_ptr<TF_Solicitacao_Compra2_Novo> lista(new TF_Solicitacao_Compra2_Novo(owner));
    ShowModal(lista.get());
}

TF_Solicitacao_Compra2_Novo_Legenda::TF_Solicitacao_Compra2_Novo_Legenda(QWidget *parent) : TF_FormBase(parent)
{
    setObjectName(QStringLiteral("F_Solicitacao_Compra2_Novo_Legenda"));
    setWindowTitle(tr("Legenda"));
    auto *sair = AddToolButton(QStringLiteral("B_Sair"), tr("&Sair"), QString(), QStyle::SP_DialogCloseButton);
    connect(sair, &QToolButton::clicked, this, &QDialog::reject);
    auto *grade = new QGridLayout(ClientArea());
    // The colours are written out here a second time and are not read from CorDaSolicitacao, so a
    // change to the row colours has to be made in both places to keep the legend true.
    const QList<QPair<QColor, QString>> cores {{QColor(128, 0, 128), tr("Aguardando Aprovação")},
        {QColor(0, 128, 0), tr("Aprovadas")}, {QColor(Qt::red), tr("Não Aprovadas")},
        {QColor(Qt::blue), tr("Em Compra")}, {QColor(Qt::black), tr("Compradas")},
        {QColor(192, 192, 192), tr("Baixadas")}};
    int linha = 0;
    for (const auto &c : cores) {
        auto *quadro = new QLabel(ClientArea());
        quadro->setFixedSize(16, 16);
        // QColor::name gives the form a style sheet accepts: QColor(128, 0, 128) becomes
        // "#800080". The label has no text, so its fixed size above is what makes the square
        // visible.
        quadro->setStyleSheet(QStringLiteral("background-color: %1").arg(c.first.name()));
        grade->addWidget(quadro, linha, 0);
        grade->addWidget(new QLabel(c.second, ClientArea()), linha, 1);
        ++linha;
    }
}

} // namespace korva
