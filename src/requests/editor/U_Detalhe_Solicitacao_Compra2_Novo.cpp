/*
 * Edits one purchase request on the list window's own dataset, so a change typed here lands
 * directly in the row the list holds. FormShow prepares that row, and the exit handlers then look
 * up each code, fill its label and refuse bad values by a message and Abort(). The save and new
 * buttons repeat those checks before handing over to the template, so an aborted check leaves the
 * row unsaved. The material check is the centre: it also proposes the account, copies the
 * descriptions and refreshes the nine stock figures. Attachments are kept apart, in a query of
 * their own keyed by the request's year and number.
 */
#include "requests/editor/U_Detalhe_Solicitacao_Compra2_Novo.h"

#include "requests/list/SolicitacaoCompraRegras.h"
#include "requests/list/U_Solicitacao_Compra2_Novo.h"
#include "requests/pending/U_SolicitacoesPendentes.h"

#include "data/DbExceptions.h"
#include "data/DbFormat.h"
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
#include "framework/PrivateFiles.h"
#include "framework/controls/BindView.h"
#include "framework/controls/DBControls.h"
#include "module/GlobalRoutines.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

namespace korva {

// Set by the constructor to the newest window and cleared by the destructor only when it still
// points to the window being destroyed.
TF_Detalhe_Solicitacao_Compra2_Novo *F_Detalhe_Solicitacao_Compra2_Novo = nullptr;
// By default the pending requests of the material, shown modally and released afterwards.
std::function<void(QWidget *, const TSolicitacoesPendentesPedido &)>
    TF_Detalhe_Solicitacao_Compra2_Novo::AbreSolicitacoesPendentes =
        [](QWidget *owner, const TSolicitacoesPendentesPedido &p) {
            // The unique_ptr releases the window when ShowModal returns, and also if loading the
            // grid throws. The grid is loaded first so that the window already has its rows when
            // it appears.
            std::unique_ptr<TF_SolicitacoesPendentes> janela(new TF_SolicitacoesPendentes(owner));
            janela->atualiza_Grid(p.numero, p.ano, p.data, p.almoxarifado, p.empresa, p.material);
            ShowModal(janela.get());
        };

namespace {

// The macro only marks the text for the translation tools and leaves the literal untranslated. The
// translation belongs to the list window's context, so DBEdit2Exit looks it up with
// QCoreApplication::translate under that same context; a plain tr() would search this class's
// context instead.
const char *const kBloqueado = QT_TRANSLATE_NOOP(
    "korva::TF_Solicitacao_Compra2_Novo", "Não é possível realizar esta operação com um material bloqueado !");

// Builds, binds and opens a query in one step and hands its ownership to the caller, so fields
// must be read while the returned pointer lives. Each parameter is listed once by name even when
// the statement uses it several times, as the stock figures do with :almoxarifado.
std::unique_ptr<TQuery> consulta(const QString &sql, const QList<QPair<QString, QVariant>> &params)
{
    auto q = std::make_unique<TQuery>();
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    for (const auto &p : params) {
        TParam *par = q->ParamByName(p.first);
        // The variant's type picks the binding: text and date-times get their own types, and
        // everything else is bound as a whole-number code. A value of another type, such as a
        // fraction, would therefore lose its decimals here and needs a branch of its own before it
        // is passed.
        if (p.second.typeId() == QMetaType::QString) {
            par->SetDataType(ftString);
            par->SetAsString(p.second.toString());
        } else if (p.second.typeId() == QMetaType::QDateTime) {
            par->SetDataType(ftDateTime);
            par->SetAsDateTime(p.second.toDateTime());
        } else {
            LigaCodigo(par, p.second.toLongLong());
        }
    }
    q->Open();
    return q;
}

// Next value of a sequence.
qint64 proximoNumero(const QString &sequencia)
{
    return ProximoSequencial(sequencia);
}

QString numeroGeral(qint64 v)
{
    return QString::number(v);
}

// Turns a field value into the text of an indicator box. Null is formatted like a default decimal,
// an exact decimal is used as it is, and any other type is parsed from its text form, so every box
// gets the same two-decimal pattern.
QString formata(const QVariant &v)
{
    if (v.isNull())
        return FormatDecimal(QStringLiteral("###,##0.00"), DecimalExato());
    if (v.canConvert<DecimalExato>())
        return FormatDecimal(QStringLiteral("###,##0.00"), v.value<DecimalExato>());
    return FormatDecimal(QStringLiteral("###,##0.00"), DecimalExato::DeTexto(v.toString()));
}

// Guard used by the exit handlers: outside edit and insert they return at once, so moving through
// a request that is only being looked at neither raises messages nor writes to the row. A null
// dataset counts as not editing.
bool editando(const TDataSet *ds)
{
    return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

} // namespace

// The list is dereferenced already in the initialiser list, so it must not be null. It is also
// handed to the base class and supplies the data source that the bound controls of the request
// share, which is why the window cannot work without its list.
TF_Detalhe_Solicitacao_Compra2_Novo::TF_Detalhe_Solicitacao_Compra2_Novo(TF_Solicitacao_Compra2_Novo *lista)
    : TF_DetailGrid2(lista), Lista(lista), DSQ_Solicitacao_Compra(lista->DSQ_Solicitacao_Compra)
{
    setObjectName(QStringLiteral("F_Detalhe_Solicitacao_Compra2_Novo"));
    resize(760, 660);

    // Makes an edit bound to one column of the request. The control writes into the list's row, so
    // the exit handlers can read the typed value from the dataset field instead of from the
    // widget.
    auto novoEdit = [this](QWidget *pai, const char *nome, const char *campo) {
        auto *e = new TDBEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        e->SetDataSource(DSQ_Solicitacao_Compra);
        e->SetDataField(QString::fromLatin1(campo));
        return e;
    };
    auto novoTexto = [this](QWidget *pai, const char *campo) {
        auto *t = new TDBText(pai);
        t->SetDataSource(DSQ_Solicitacao_Compra);
        t->SetDataField(QString::fromLatin1(campo));
        return t;
    };
    // A field with its search button beside it (a speed button: it takes no focus).
    auto comBotao = [](TDBEdit *edit, QToolButton *&botao, const char *nome) {
        // The edit is moved from its first parent into a small box together with the button, and
        // the box is what goes into the grid. The button comes back through the reference, so the
        // member pointers for the search buttons are only set once this has been called; the
        // connections further down depend on that.
        auto *caixa = new QWidget(edit->parentWidget());
        auto *l = new QHBoxLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        edit->setParent(caixa);
        botao = new QToolButton(caixa);
        botao->setObjectName(QString::fromLatin1(nome));
        botao->setText(QStringLiteral("..."));
        botao->setFocusPolicy(Qt::NoFocus);
        l->addWidget(edit, 1);
        l->addWidget(botao);
        return caixa;
    };
    // Labels are created without text and only remembered in order of creation. retranslateUi
    // pairs them with its texts by index, so the first call here gets "Data", the second
    // "Solicitação", and so on. Adding, removing or moving a call shifts each later caption unless
    // the text list is changed at the same position.
    auto rotulo = [this](QWidget *pai) {
        auto *l = new QLabel(pai);
        m_rotulos << l;
        return l;
    };

    auto *raiz = new QVBoxLayout(ClientArea());
    raiz->setContentsMargins(8, 8, 8, 8);
    auto *topo = new QGridLayout;
    DBDateEdit1 = new TDBDateEdit(ClientArea());
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->SetDataSource(DSQ_Solicitacao_Compra);
    DBDateEdit1->SetDataField(QStringLiteral("DATA"));
    DBEditNumero = novoEdit(ClientArea(), "DBEditNumero", "NUMERO_SOLICITACAO");
    DBEditAno = novoEdit(ClientArea(), "DBEditAno", "ANO_SOLICITACAO");
    // Number and year form the key of the request and are filled by FormShow, so they are shown
    // but not typed. HabilitaCampos leaves both out of its list, which keeps them disabled when
    // the other fields are released again.
    DBEditNumero->setEnabled(false);
    DBEditAno->setEnabled(false);
    DBEdit1 = novoEdit(ClientArea(), "DBEdit1", "CODIGO_EMPRESA");
    L_Empresa = new QLabel(ClientArea());
    AdrockDBRadioGroup1 = new TDBRadioGroup(ClientArea());
    AdrockDBRadioGroup1->setObjectName(QStringLiteral("AdrockDBRadioGroup1"));
    AdrockDBRadioGroup1->SetColumns(2);
    // The stored values pair by position with the captions set in retranslateUi: 1 is "Estoque"
    // and 2 is "Aplicação Direta". The rest of the class compares TIPO with these numbers, so
    // captions and values must be reordered together.
    AdrockDBRadioGroup1->Values = {QStringLiteral("1"), QStringLiteral("2")};
    AdrockDBRadioGroup1->SetDataSource(DSQ_Solicitacao_Compra);
    AdrockDBRadioGroup1->SetDataField(QStringLiteral("TIPO"));
    topo->addWidget(rotulo(ClientArea()), 0, 0);
    topo->addWidget(DBDateEdit1, 0, 1);
    topo->addWidget(rotulo(ClientArea()), 0, 2);
    topo->addWidget(DBEditNumero, 0, 3);
    topo->addWidget(DBEditAno, 0, 4);
    topo->addWidget(rotulo(ClientArea()), 1, 0);
    topo->addWidget(comBotao(DBEdit1, b_Empresa, "b_Empresa"), 1, 1);
    topo->addWidget(L_Empresa, 1, 2, 1, 3);
    topo->addWidget(rotulo(ClientArea()), 2, 0);
    topo->addWidget(AdrockDBRadioGroup1, 2, 1, 1, 4);
    raiz->addLayout(topo);

    PageControl1 = new QTabWidget(ClientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *geral = new QWidget(PageControl1);
    auto *g = new QGridLayout(geral);
    DBEdit2 = novoEdit(geral, "DBEdit2", "CODIGO_MATERIAL");
    DBTextMaterial = novoTexto(geral, "MATERIAL");
    DBTextFamilia = novoTexto(geral, "FAMILIA");
    DBTextGrupo = novoTexto(geral, "GRUPO");
    DBTextUnidade = novoTexto(geral, "UNIDADE_MEDIDA");
    DBEdit3 = novoEdit(geral, "DBEdit3", "QUANTIDADE");
    DBEdit4 = novoEdit(geral, "DBEdit4", "MARCA");
    DBDateEdit2 = new TDBDateEdit(geral);
    DBDateEdit2->setObjectName(QStringLiteral("DBDateEdit2"));
    DBDateEdit2->SetDataSource(DSQ_Solicitacao_Compra);
    DBDateEdit2->SetDataField(QStringLiteral("PREVISAO_ENTREGA"));
    DBMemo1 = new TDBMemo(geral);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->SetDataSource(DSQ_Solicitacao_Compra);
    DBMemo1->SetDataField(QStringLiteral("OBSERVACAO"));
    DBMemo1->setMaximumHeight(60);
    DBEdit11 = novoEdit(geral, "DBEdit11", "CODIGO_FUNCIONARIO");
    L_Funcionario = new QLabel(geral);
    DBMemo2 = new TDBMemo(geral);
    DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
    DBMemo2->SetDataSource(DSQ_Solicitacao_Compra);
    DBMemo2->SetDataField(QStringLiteral("USO_INTERNO"));
    DBMemo2->setMaximumHeight(50);
    DBCheckBox1 = new TDBCheckBox(geral);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->ValueChecked = 1;
    DBCheckBox1->ValueUnchecked = 0;
    DBCheckBox1->SetDataSource(DSQ_Solicitacao_Compra);
    DBCheckBox1->SetDataField(QStringLiteral("PRIORIDADE"));
    DBEdit13 = novoEdit(geral, "DBEdit13", "CODIGO_ALMOXARIFADO");
    L_Almoxarifado = new QLabel(geral);
    edtOrdemServico = novoEdit(geral, "edtOrdemServico", "SEQUENCIAL_ORDEM_SERVICO");
    L_OrdemServico = new QLabel(geral);
    int r = 0;
    g->addWidget(rotulo(geral), r, 0);
    g->addWidget(comBotao(DBEdit2, SpeedButton6, "SpeedButton6"), r, 1);
    g->addWidget(DBTextMaterial, r, 2, 1, 3);
    ++r;
    g->addWidget(DBTextFamilia, r, 1, 1, 2);
    g->addWidget(DBTextGrupo, r, 3);
    g->addWidget(DBTextUnidade, r, 4);
    ++r;
    g->addWidget(rotulo(geral), r, 0);
    g->addWidget(DBEdit3, r, 1);
    g->addWidget(rotulo(geral), r, 2);
    g->addWidget(DBEdit4, r, 3);
    ++r;
    g->addWidget(rotulo(geral), r, 0);
    g->addWidget(DBDateEdit2, r, 1);
    g->addWidget(DBCheckBox1, r, 3);
    ++r;
    g->addWidget(rotulo(geral), r, 0);
    g->addWidget(DBMemo1, r, 1, 1, 4);
    ++r;
    g->addWidget(rotulo(geral), r, 0);
    g->addWidget(comBotao(DBEdit11, b_usuario, "b_usuario"), r, 1);
    g->addWidget(L_Funcionario, r, 2, 1, 3);
    ++r;
    g->addWidget(rotulo(geral), r, 0);
    g->addWidget(DBMemo2, r, 1, 1, 4);
    ++r;
    g->addWidget(rotulo(geral), r, 0);
    g->addWidget(comBotao(DBEdit13, B_Almoxarifado, "B_Almoxarifado"), r, 1);
    g->addWidget(L_Almoxarifado, r, 2, 1, 3);
    ++r;
    g->addWidget(rotulo(geral), r, 0);
    g->addWidget(comBotao(edtOrdemServico, btnOrdemServico, "btnOrdemServico"), r, 1);
    g->addWidget(L_OrdemServico, r, 2, 1, 3);
    ++r;
    auto *numeros = new QGridLayout;
    // Nine read-only boxes in three columns, each caption one row above its box. For i = 7 the
    // column is 7 % 3 = 1, the caption row (7 / 3) * 2 = 4 and the box row 5. The index is also
    // the column position in the SELECT of AtualizaIndicadores, so the two orders must stay equal.
    for (int i = 0; i < 9; ++i) {
        auto *e = new QLineEdit(geral);
        e->setObjectName(QStringLiteral("Indicador%1").arg(i + 1));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setText(QStringLiteral("0.00"));
        Indicadores << e;
        numeros->addWidget(rotulo(geral), (i / 3) * 2, i % 3);
        numeros->addWidget(e, (i / 3) * 2 + 1, i % 3);
    }
    B_SolicitacoesPendentes = new QToolButton(geral);
    B_SolicitacoesPendentes->setObjectName(QStringLiteral("B_SolicitacoesPendentes"));
    B_SolicitacoesPendentes->setText(QStringLiteral("..."));
    // Hidden until AtualizaIndicadores finds a quantity in pending requests, because the button
    // has nothing to open before that.
    B_SolicitacoesPendentes->setVisible(false);
    numeros->addWidget(B_SolicitacoesPendentes, 5, 3);
    g->addLayout(numeros, r, 0, 1, 5);
    ++r;
    GroupBox1 = new QGroupBox(geral);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *cl = new QGridLayout(GroupBox1);
    DBEdit12 = novoEdit(GroupBox1, "DBEdit12", "CODIGO_OBJETO_CUSTO_ORCAMENTO");
    L_ObjetoCusto = new QLabel(GroupBox1);
    DBEdit14 = novoEdit(GroupBox1, "DBEdit14", "CODIGO_EMPENHO");
    L_Empenho = new QLabel(GroupBox1);
    // Made directly instead of through the label helper, because its caption depends on
    // plano_contas_unificado and is set on its own. Running it through the helper would add an
    // entry to the index list and push "Objeto Custo" out of step or leave a caption over.
    LabelEmpenho = new QLabel(GroupBox1);
    cl->addWidget(rotulo(GroupBox1), 0, 0);
    cl->addWidget(comBotao(DBEdit12, SpeedButton4, "SpeedButton4"), 0, 1);
    cl->addWidget(L_ObjetoCusto, 0, 2);
    cl->addWidget(LabelEmpenho, 1, 0);
    cl->addWidget(comBotao(DBEdit14, SpeedButton5, "SpeedButton5"), 1, 1);
    cl->addWidget(L_Empenho, 1, 2);
    g->addWidget(GroupBox1, r, 0, 1, 5);
    PageControl1->addTab(geral, QString());

    auto *anexos = new QWidget(PageControl1);
    auto *al = new QVBoxLayout(anexos);
    auto *botoes = new QHBoxLayout;
    B_AdicionaAnexo = new QToolButton(anexos);
    B_AdicionaAnexo->setObjectName(QStringLiteral("B_AdicionaAnexo"));
    B_ExcluiAnexo = new QToolButton(anexos);
    B_ExcluiAnexo->setObjectName(QStringLiteral("B_ExcluiAnexo"));
    B_VisualizaAnexo = new QToolButton(anexos);
    B_VisualizaAnexo->setObjectName(QStringLiteral("B_VisualizaAnexo"));
    botoes->addWidget(B_AdicionaAnexo);
    botoes->addWidget(B_ExcluiAnexo);
    botoes->addWidget(B_VisualizaAnexo);
    botoes->addStretch(1);
    al->addLayout(botoes);
    Q_ContaContabil = new TQuery(this);
    Q_ContaContabil->SetName(QStringLiteral("Q_ContaContabil"));
    Q_ContaContabil->SetDatabaseName(QStringLiteral("Data_Base"));
    // Finds the ledger account behind a commitment, either in the request's company or in a
    // company that has it as a branch. The sort puts false before true, so an account of the
    // company itself wins over the other and LIMIT 1 keeps it. The lateral part has no grouping
    // and thus gives one row even without cost objects: the count is then 0 and the account is not
    // lost. The cost object is filled only when the count is exactly 1.
    Q_ContaContabil->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #1597*/ e.codigo_empenho, cc.possui_centro_custo, r.possui_objeto_custo,\n"
        "       CASE WHEN r.possui_objeto_custo = 1 THEN r.objeto END codigo_objeto_custo,\n"
        "       cc.codigo_conta_contabil, cc.conta, oc.descricao\n"
        "  FROM korva_ger.empenho e\n"
        "  JOIN korva_fis.conta_contabil cc ON cc.conta = e.conta\n"
        "   AND (cc.codigo_empresa = :empresa OR cc.codigo_empresa IN\n"
        "        (SELECT f.codigo_empresa FROM korva_fis.filial f WHERE f.codigo_empresa_filial = :empresa))\n"
        " CROSS JOIN LATERAL (SELECT count(*) possui_objeto_custo, min(o.codigo_objeto_custo) objeto\n"
        "                       FROM korva_fis.conta_contabil_objeto_custo o\n"
        "                      WHERE o.codigo_conta_contabil = cc.codigo_conta_contabil) r\n"
        "  LEFT JOIN korva_ger.objeto_custo oc ON oc.codigo_objeto_custo = r.objeto AND r.possui_objeto_custo = 1\n"
        " WHERE e.codigo_empenho = :empenho\n"
        " ORDER BY cc.codigo_empresa <> :empresa\n"
        " LIMIT 1"));
    Q_Anexos = new TQuery(this);
    Q_Anexos->SetName(QStringLiteral("Q_Anexos"));
    Q_Anexos->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Anexos->SQL.SetText(QStringLiteral(
        "select /*PRG #1597*/ id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao, nome_arquivo,\n"
        "       observacao, anexo, enviar_fornecedor, usuario, data\n"
        "  from korva_mat.solicitacao_compra_anexos\n"
        " where ano_solicitacao = :ano and numero_solicitacao = :numero\n"
        " order by id_solicitacao_compra_anexos"));
    // Gives both keys a type and a neutral value until abreAnexos binds the year and number of the
    // request on show.
    LigaCodigo(Q_Anexos->ParamByName(QStringLiteral("ano")), 0);
    LigaCodigo(Q_Anexos->ParamByName(QStringLiteral("numero")), 0);
    // With cached updates a change made in the grid is written through the statements of the
    // update object below, which lets the query stay a plain select.
    Q_Anexos->SetCachedUpdates(true);
    Upd_Anexos = new TUpdateSQL(this);
    // Only the description and the send-to-supplier flag are written back. A change to any other
    // grid column, such as the file name, is not stored by this statement. The row is found by the
    // key value it had when it was read.
    Upd_Anexos->ModifySQL.SetText(
        QStringLiteral("update korva_mat.solicitacao_compra_anexos set OBSERVACAO = :OBSERVACAO, ENVIAR_FORNECEDOR = "
                       ":ENVIAR_FORNECEDOR\n"
                       " where ID_SOLICITACAO_COMPRA_ANEXOS = :OLD_ID_SOLICITACAO_COMPRA_ANEXOS"));
    Upd_Anexos->InsertSQL.SetText(QStringLiteral(
        "insert into korva_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao,\n"
        "  numero_solicitacao, nome_arquivo, observacao, anexo, enviar_fornecedor, usuario, data)\n"
        "values (:ID_SOLICITACAO_COMPRA_ANEXOS, :ANO_SOLICITACAO, :NUMERO_SOLICITACAO, :NOME_ARQUIVO, :OBSERVACAO,\n"
        "  :ANEXO, :ENVIAR_FORNECEDOR, :USUARIO, :DATA)"));
    Upd_Anexos->DeleteSQL.SetText(QStringLiteral("delete from korva_mat.solicitacao_compra_anexos where "
                                                 "ID_SOLICITACAO_COMPRA_ANEXOS = :OLD_ID_SOLICITACAO_COMPRA_ANEXOS"));
    Q_Anexos->SetUpdateObject(Upd_Anexos);
    // each posted change of the grid is written at once
    Q_Anexos->AfterPost = [](TDataSet *ds) {
        // The order matters: the changes go to the database first, and only then is the cache told
        // that they are done. Without this pair a posted edit would remain in the cache of the
        // query and be gone when abreAnexos closes and reopens it.
        ds->ApplyUpdates();
        ds->CommitUpdates();
    };
    DS_Anexos = new TDataSource(this);
    DS_Anexos->SetDataSet(Q_Anexos);
    GridAnexos = new QTableView(anexos);
    GridAnexos->setObjectName(QStringLiteral("GridAnexos"));
    ModelAnexos = new TDataSetModel(DS_Anexos, GridAnexos);
    ModelAnexos->SetColumns({QStringLiteral("OBSERVACAO"), QStringLiteral("NOME_ARQUIVO"),
        QStringLiteral("ENVIAR_FORNECEDOR"), QStringLiteral("USUARIO"), QStringLiteral("DATA")});
    GridAnexos->setModel(ModelAnexos);
    BindView(ModelAnexos, GridAnexos);
    GridAnexos->horizontalHeader()->setStretchLastSection(true);
    al->addWidget(GridAnexos, 1);
    PageControl1->addTab(anexos, QString());
    raiz->addWidget(PageControl1, 1);

    ConnectHandler(AdrockDBRadioGroup1, &TDBRadioGroup::Click, this, &TF_Detalhe_Solicitacao_Compra2_Novo::TipoClick);
    ConnectHandler(
        B_AdicionaAnexo, &QToolButton::clicked, this, &TF_Detalhe_Solicitacao_Compra2_Novo::B_AdicionaAnexoClick);
    ConnectHandler(
        B_ExcluiAnexo, &QToolButton::clicked, this, &TF_Detalhe_Solicitacao_Compra2_Novo::B_ExcluiAnexoClick);
    ConnectHandler(
        B_VisualizaAnexo, &QToolButton::clicked, this, &TF_Detalhe_Solicitacao_Compra2_Novo::B_VisualizaAnexoClick);
    ConnectHandler(B_SolicitacoesPendentes, &QToolButton::clicked, this,
        &TF_Detalhe_Solicitacao_Compra2_Novo::B_SolicitacoesPendentesClick);
    // the request's own checks run before the template's save
    disconnect(B_Grava, &QToolButton::clicked, nullptr, nullptr);
    // Passing null for signal receiver and slot drops the template's own connections of this
    // button as well. The handlers connected next finish by calling the template's B_GravaClick
    // and B_NovoClick themselves; if the old connections stayed, the template would also run
    // without the request's checks.
    disconnect(B_Novo, &QToolButton::clicked, nullptr, nullptr);
    ConnectHandler(B_Grava, &QToolButton::clicked, this, &TF_Detalhe_Solicitacao_Compra2_Novo::B_GravaSolicitacaoClick);
    ConnectHandler(B_Novo, &QToolButton::clicked, this, &TF_Detalhe_Solicitacao_Compra2_Novo::B_NovoSolicitacaoClick);
    const QList<QPair<QToolButton *, void (TF_Detalhe_Solicitacao_Compra2_Novo::*)()>> pesquisas {
        {SpeedButton6, &TF_Detalhe_Solicitacao_Compra2_Novo::SpeedButton6Click},
        {b_Empresa, &TF_Detalhe_Solicitacao_Compra2_Novo::b_EmpresaClick},
        {B_Almoxarifado, &TF_Detalhe_Solicitacao_Compra2_Novo::B_AlmoxarifadoClick},
        {btnOrdemServico, &TF_Detalhe_Solicitacao_Compra2_Novo::btnOrdemServicoClick},
        {b_usuario, &TF_Detalhe_Solicitacao_Compra2_Novo::b_usuarioClick},
        {SpeedButton4, &TF_Detalhe_Solicitacao_Compra2_Novo::SpeedButton4Click},
        {SpeedButton5, &TF_Detalhe_Solicitacao_Compra2_Novo::SpeedButton5Click}};
    // The search buttons were created by the edit-and-button helper above, so this table has to be
    // built after the last of those calls.
    for (const auto &p : pesquisas)
        ConnectHandler(p.first, &QToolButton::clicked, this, p.second);
    LigaPesquisasF3();
    // Leaving a code field runs its check. Most handlers follow one pattern: do nothing outside
    // edit mode, look the code up, show its description, and on a bad code show a message, return
    // the focus and Abort(). The save and new buttons call ExecutaOnExit before their own checks.
    SetOnExit(DBEdit2, [this](QWidget *) { DBEdit2Exit(); });
    SetOnExit(DBEdit13, [this](QWidget *) { DBEdit13Exit(); });
    SetOnExit(DBEdit12, [this](QWidget *) { DBEdit12Exit(); });
    SetOnExit(DBEdit14, [this](QWidget *) { DBEdit14Exit(); });
    SetOnExit(DBEdit1, [this](QWidget *) { DBEdit1Exit(); });
    SetOnExit(DBEdit11, [this](QWidget *) { DBEdit11Exit(); });
    SetOnExit(edtOrdemServico, [this](QWidget *) { edtOrdemServicoExit(); });

    FirstTabField = DBDateEdit1;
    F_Detalhe_Solicitacao_Compra2_Novo = this;
    // The class name is written out because virtual dispatch does not reach a derived class from a
    // constructor. It runs last, since it sets texts on widgets and asks the attachment query for
    // its state, all of which must exist by then.
    TF_Detalhe_Solicitacao_Compra2_Novo::retranslateUi();
}

TF_Detalhe_Solicitacao_Compra2_Novo::~TF_Detalhe_Solicitacao_Compra2_Novo()
{
    // If another window has been created since, the global points to that one and must be left
    // alone; clearing it unconditionally would make the live window unreachable through it.
    if (F_Detalhe_Solicitacao_Compra2_Novo == this)
        F_Detalhe_Solicitacao_Compra2_Novo = nullptr;
}

// Sets all captions for the current language and is also called by abreAnexos, so it has to stay
// repeatable: it only assigns texts and never creates anything.
void TF_Detalhe_Solicitacao_Compra2_Novo::retranslateUi()
{
    TF_DetailGrid2::retranslateUi();
    setWindowTitle(tr("Detalhe Solicitação de Compra"));
    // No labels means the widgets have not been built, and the pointers used below would not be
    // set yet.
    if (m_rotulos.isEmpty())
        return;
    // One text for each label, in the order the constructor created them. Positions 0 to 12 are
    // the fields, 13 ("Atual") to 21 ("Preço da última compra") the nine indicators, and 22 the
    // cost object. The loop stops at the shorter list, so a difference in length shows up as wrong
    // or empty captions rather than as an index error.
    const QStringList textos {tr("Data"), tr("Solicitação"), tr("Empresa"), tr("Tipo Solicitação"), tr("Material"),
        tr("Qtde"), tr("Marca"), tr("Prev. Entrega"), tr("Observação"), tr("Solicitante"), tr("Uso Interno"),
        tr("Almoxarifado"), tr("Ordem Serviço"), tr("Atual"), tr("Mínimo"), tr("Máximo"), tr("Mês atual"),
        tr("Mês anterior"), tr("Consumo Médio"), tr("Solicitações Pendentes"), tr("Ordens Pendentes"),
        tr("Preço da última compra"), tr("Objeto Custo")};
    for (int i = 0; i < m_rotulos.size() && i < textos.size(); ++i)
        m_rotulos.at(i)->setText(textos.at(i));
    AdrockDBRadioGroup1->SetItems({tr("Estoque"), tr("Aplicação Direta")});
    DBCheckBox1->SetCaption(tr("Prioridade Compra?"));
    GroupBox1->setTitle(tr("Classificação Consumo"));
    LabelEmpenho->setText(plano_contas_unificado == 1 ? tr("Conta Contábil") : tr("Empenho"));
    PageControl1->setTabText(0, tr("Geral"));
    PageControl1->setTabText(1, tr("Anexos"));
    B_AdicionaAnexo->setText(tr("Adiciona Anexo"));
    B_ExcluiAnexo->setText(tr("Exclui Anexo"));
    B_VisualizaAnexo->setText(tr("Visualizar Anexo"));
    // The column titles live on the fields of the query, so they can only be set while it is open.
    // This is why abreAnexos calls this method again after each opening.
    if (Q_Anexos->Active()) {
        const QList<QPair<const char *, QString>> t {{"OBSERVACAO", tr("Descrição")},
            {"NOME_ARQUIVO", tr("Nome Arquivo")}, {"ENVIAR_FORNECEDOR", tr("Envia p/ Fornecedor")},
            {"USUARIO", tr("Usuário")}, {"DATA", tr("Data")}};
        for (const auto &c : t)
            if (TField *f = Q_Anexos->FindField(QString::fromLatin1(c.first)))
                f->SetDisplayLabel(c.second);
    }
}

// The request's row belongs to the list window. Every method here fetches it through this accessor
// instead of keeping a second dataset that could drift from what the list shows.
TDataSet *TF_Detalhe_Solicitacao_Compra2_Novo::linha() const
{
    return Lista->Q_Solicitacao_Compra;
}

// Uses isHidden() because isVisible() would also be false while the attachments tab is in front.
// The question is whether ajustaClassificacao has switched the group off, and the save and exit
// checks depend on that answer whichever tab is showing.
bool TF_Detalhe_Solicitacao_Compra2_Novo::ClassificacaoVisivel() const
{
    return !GroupBox1->isHidden();
}

// True when pending requests (6) or pending orders (7) differ from zero. It reads the displayed
// text, and both spellings of zero are needed: the reset writes "0.00", while a formatted figure
// may carry a decimal comma. Changing the number pattern means changing these comparisons too.
bool TF_Detalhe_Solicitacao_Compra2_Novo::TemPendencias() const
{
    for (int i : {6, 7}) {
        const QString t = Indicadores.at(i)->text();
        if (t != QLatin1String("0,00") && t != QLatin1String("0.00"))
            return true;
    }
    return false;
}

// Checks that the warehouse belongs to the company and stocks the material; material 0 means that
// any material will do. It returns normally only when the combination is accepted and otherwise
// ends in Abort(). It moves no focus, which is left to the caller.
void TF_Detalhe_Solicitacao_Compra2_Novo::ValidaAlmoxarifado(qint64 material, qint64 empresa, qint64 almoxarifado)
{
    auto q = consulta(QStringLiteral("SELECT DISTINCT A.NOME, A.CODIGO_ALMOXARIFADO, E.ATIVO\n"
                                     "  FROM KORVA_MAT.v_Almoxarifado A\n"
                                     "  JOIN korva_mat.estoque E ON E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO\n"
                                     " WHERE A.CODIGO_EMPRESA = :empresa AND A.CODIGO_ALMOXARIFADO = :almoxarifado\n"
                                     "   AND (E.CODIGO_MATERIAL = :material OR :material = 0)\n"
                                     " ORDER BY E.ATIVO DESC"),
        {{QStringLiteral("empresa"), empresa}, {QStringLiteral("almoxarifado"), almoxarifado},
            {QStringLiteral("material"), material}});
    if (q->IsEmpty()) {
        ShowError(tr("ATENÇÃO: O almoxarifado ") + numeroGeral(almoxarifado) + tr(" não pertence a empresa ")
                + numeroGeral(empresa) + tr(", ou não pertence ao material ") + numeroGeral(material)
                + tr("! Por favor, verifique! "),
            this);
        Abort();
    }
    // The rows are sorted by ATIVO in descending order and only the first is read. With material 0
    // a warehouse may give one row with 1 and one with 0; the 1 comes first and the warehouse is
    // accepted.
    if (q->FieldByName(QStringLiteral("ATIVO"))->AsInteger() == 0) {
        ShowError(tr("Operação não permitida! Almoxarifado ") + numeroGeral(almoxarifado)
                + tr(" desativado para o Material ") + numeroGeral(material)
                + tr("! Verifique o cadastro de Materiais!"),
            this);
        Abort();
    }
}

// Adjusts the cost object field to the account just entered. Despite its name the parameter is the
// code held in CODIGO_EMPENHO, and it is bound to :empenho. DBEdit14Exit calls it only with the
// unified chart of accounts.
void TF_Detalhe_Solicitacao_Compra2_Novo::verifica_conta_contabil(qint64 conta)
{
    TDataSet *ds = linha();
    Q_ContaContabil->Close();
    LigaCodigo(Q_ContaContabil->ParamByName(QStringLiteral("empenho")), conta);
    LigaCodigo(Q_ContaContabil->ParamByName(QStringLiteral("empresa")),
        Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPRESA"))));
    Q_ContaContabil->Open();
    // The branches below may write to the row, and a dataset refuses field changes outside edit or
    // insert.
    if (!editando(ds))
        ds->Edit();
    const int centroCusto = Q_ContaContabil->FieldByName(QStringLiteral("possui_centro_custo"))->AsInteger();
    const int objetos = Q_ContaContabil->FieldByName(QStringLiteral("possui_objeto_custo"))->AsInteger();
    TField *objeto = ds->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"));
    // Three outcomes. A cost-centre account with exactly one object gets that object filled in and
    // locked. With, say, 1 and 3 objects the user has to choose, so field and button are released.
    // With 0 in possui_centro_custo no object applies, so the field is emptied and locked.
    if (centroCusto == 1 && objetos == 1) {
        // the account shares out to one cost object only: it is the request's
        objeto->SetAsVariant(Q_ContaContabil->FieldByName(QStringLiteral("codigo_objeto_custo"))->AsVariant());
        L_ObjetoCusto->setText(Q_ContaContabil->FieldByName(QStringLiteral("descricao"))->AsString());
        SpeedButton4->setEnabled(false);
        DBEdit12->SetReadOnly(true);
    } else if (centroCusto != 0) {
        SpeedButton4->setEnabled(true);
        DBEdit12->SetReadOnly(false);
    } else {
        objeto->Clear();
        L_ObjetoCusto->clear();
        SpeedButton4->setEnabled(false);
        DBEdit12->SetReadOnly(true);
    }
}

// Looks up the cost object and shows its description. Besides leaving the field, it is called
// directly by DBEdit14Exit and DBEdit2Exit, because a value set from code does not make the focus
// leave the field.
void TF_Detalhe_Solicitacao_Compra2_Novo::DBEdit12Exit()
{
    TDataSet *ds = linha();
    if (!editando(ds))
        return;
    TField *campo = ds->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"));
    // An empty object is accepted, and a hidden classification group is not checked at all, since
    // the user could not correct a value that is not on the screen.
    if (campo->IsNull() || !ClassificacaoVisivel())
        return;
    auto q = consulta(QStringLiteral("select descricao, ativo from KORVA_GER.Objeto_Custo\n"
                                     " where codigo_objeto_custo = :objeto"),
        {{QStringLiteral("objeto"), Codigo(campo)}});
    if (q->IsEmpty()) {
        ShowError(tr("Objeto de Custo Inexistente !"), this);
        DBEdit12->Editor()->setFocus();
        L_ObjetoCusto->clear();
        return;
    }
    L_ObjetoCusto->setText(q->Fields(0)->AsString());
    if (q->Fields(1)->AsInteger() != 1) {
        ShowWarning(tr("Objeto de Custo não esta Ativo!!"), this);
        DBEdit12->Editor()->setFocus();
        Abort();
    }
}

// Checks the commitment, or the ledger account when plano_contas_unificado is 1, and derives the
// cost object from it. The two settings take different paths: the unified one asks the account
// itself, the other one the material's group. An empty field passes here; checaGravacao demands it
// at save time.
void TF_Detalhe_Solicitacao_Compra2_Novo::DBEdit14Exit()
{
    TDataSet *ds = linha();
    if (!editando(ds))
        return;
    TField *campo = ds->FieldByName(QStringLiteral("CODIGO_EMPENHO"));
    if (campo->IsNull() || !ClassificacaoVisivel())
        return;
    auto q = consulta(QStringLiteral("select descricao, ativo from KORVA_GER.Empenho where codigo_empenho = :empenho"),
        {{QStringLiteral("empenho"), Codigo(campo)}});
    if (q->IsEmpty()) {
        ShowError(plano_contas_unificado == 1 ? tr("Conta contábil inexistente !") : tr("Empenho Inexistente !"), this);
        L_Empenho->clear();
        DBEdit14->Editor()->setFocus();
        Abort();
    }
    L_Empenho->setText(q->Fields(0)->AsString());
    // Runs before the test for an inactive account, so the cost object field already fits the
    // account when that test aborts.
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(Codigo(campo));
    if (q->Fields(1)->AsInteger() == 0) {
        ShowWarning(tr("Empenho Desativado!!"), this);
        DBEdit14->Editor()->setFocus();
        Abort();
    }
    // Only direct application (TIPO 2) is checked against the allowed accounts here. For a stock
    // request DBEdit2Exit picks the account out of the same list itself.
    if (plano_contas_unificado == 1 && ds->FieldByName(QStringLiteral("TIPO"))->AsInteger() == 2)
        contaPermitida(Codigo(campo));
    if (plano_contas_unificado != 1) {
        // the commitment's cost object of the material's group, when the row has none
        auto c =
            consulta(QStringLiteral("SELECT G.CODIGO_OBJETO_CUSTO FROM KORVA_MAT.MATERIAL M\n"
                                    "  JOIN KORVA_MAT.GRUPO_OBJETO_EMPENHO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
                                    "   AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
                                    " WHERE M.CODIGO_MATERIAL = :material AND G.CODIGO_EMPENHO = :empenho\n"
                                    "   AND G.CODIGO_OBJETO_CUSTO IS NOT NULL\n"
                                    " LIMIT 1"),
                {{QStringLiteral("material"), Codigo(ds->FieldByName(QStringLiteral("CODIGO_MATERIAL")))},
                    {QStringLiteral("empenho"), Codigo(campo)}});
        TField *objeto = ds->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"));
        // Only an empty cost object is filled, so a choice made by the user survives. The direct
        // call then fetches the description and checks that the object is active. It cannot loop,
        // because DBEdit12Exit never calls back into this method.
        if (!c->IsEmpty() && objeto->IsNull()) {
            objeto->SetAsVariant(c->Fields(0)->AsVariant());
            DBEdit12Exit();
        }
    }
}

// Returns quietly when the account is allowed for the company and the material's group, and
// otherwise explains why not and aborts. It asks twice on purpose: first for this one account, and
// only after a refusal for the complete list, which serves to choose the message.
void TF_Detalhe_Solicitacao_Compra2_Novo::contaPermitida(qint64 conta)
{
    TDataSet *ds = linha();
    const qint64 material = Codigo(ds->FieldByName(QStringLiteral("CODIGO_MATERIAL")));
    auto m = consulta(QStringLiteral("SELECT M.NOME, M.CODIGO_FAMILIA, M.CODIGO_GRUPO, G.NOME GRUPO\n"
                                     "  FROM KORVA_MAT.MATERIAL M\n"
                                     "  JOIN KORVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
                                     "   AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
                                     " WHERE M.CODIGO_MATERIAL = :material"),
        {{QStringLiteral("material"), material}});
    QList<QPair<QString, QVariant>> parametros {
        {QStringLiteral("empresa"), Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPRESA")))},
        {QStringLiteral("familia"), Codigo(m->FieldByName(QStringLiteral("CODIGO_FAMILIA")))},
        {QStringLiteral("grupo"), Codigo(m->FieldByName(QStringLiteral("CODIGO_GRUPO")))},
        {QStringLiteral("codigo_material"), material}};
    // The filtered form of the statement needs one parameter more than the unfiltered one, so
    // CODIGO_EMPENHO is added for this call only and the common list stays usable for the second
    // query.
    auto uma = consulta(SqlContasPermitidas(true),
        parametros + QList<QPair<QString, QVariant>> {{QStringLiteral("CODIGO_EMPENHO"), conta}});
    if (!uma->IsEmpty())
        return;
    auto todas = consulta(SqlContasPermitidas(false), parametros);
    // No accounts at all gives the first message. Otherwise the MENSAGEM column of the first row
    // decides: anything but "1" blames the company, and "1" blames the settings of the material's
    // group, which the text then names.
    if (todas->IsEmpty())
        ShowWarning(tr("Código conta contábil informado não existe"), this);
    else if (todas->FieldByName(QStringLiteral("MENSAGEM"))->AsString() != QLatin1String("1"))
        ShowWarning(tr("Conta contábil inválida para esta empresa"), this);
    else
        ShowWarning(tr("Conta contábil inválida para o material informado (Material: ")
                + m->FieldByName(QStringLiteral("NOME"))->AsString() + QStringLiteral(").\n")
                + tr("Só serão permitidas o uso das contas contábeis configuradas na aba \"Consumo\" do cadastro do "
                     "grupo deste material(Grupo: ")
                + m->FieldByName(QStringLiteral("GRUPO"))->AsString() + QStringLiteral(")."),
            this);
    L_Empenho->clear();
    DBEdit14->Editor()->setFocus();
    Abort();
}

// The permission test is part of the statement, so a company that does not exist and one the user
// may not use both give no row and the same message.
void TF_Detalhe_Solicitacao_Compra2_Novo::DBEdit1Exit()
{
    TDataSet *ds = linha();
    if (!editando(ds))
        return;
    auto q = consulta(QStringLiteral("select e.razao_social from korva_fis.empresa e\n"
                                     " where korva.permissao_empresa(e.codigo_empresa) = 1\n"
                                     "   and e.codigo_empresa = :p_codigo_empresa"),
        {{QStringLiteral("p_codigo_empresa"), Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPRESA")))}});
    if (q->IsEmpty()) {
        ShowWarning(tr("Usuário não tem Permissão para esta Empresa! - Verifique!"), this);
        L_Empresa->clear();
        DBEdit1->Editor()->setFocus();
        Abort();
    }
    L_Empresa->setText(q->Fields(0)->AsString());
}

void TF_Detalhe_Solicitacao_Compra2_Novo::DBEdit11Exit()
{
    TDataSet *ds = linha();
    if (!editando(ds))
        return;
    TField *campo = ds->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO"));
    // An empty requester is allowed while the form is being filled in, and only the label is
    // cleared. checaGravacao refuses it when the request is saved.
    if (campo->IsNull()) {
        L_Funcionario->clear();
        return;
    }
    auto q = consulta(QStringLiteral("select nome from KORVA_RH.Funcionario where codigo_funcionario = :funcionario"),
        {{QStringLiteral("funcionario"), Codigo(campo)}});
    if (q->IsEmpty()) {
        ShowError(tr("Funcionário Inexistente !"), this);
        L_Funcionario->clear();
        DBEdit11->Editor()->setFocus();
        Abort();
    }
    L_Funcionario->setText(q->Fields(0)->AsString());
}

// Accepts only service orders with neither a pre-closing nor a closing date. An order that was
// open when chosen but has been closed since is refused the next time this check runs in edit
// mode. An empty field is fine, as the order is optional.
void TF_Detalhe_Solicitacao_Compra2_Novo::edtOrdemServicoExit()
{
    TDataSet *ds = linha();
    if (!editando(ds))
        return;
    TField *campo = ds->FieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"));
    if (campo->IsNull()) {
        L_OrdemServico->clear();
        return;
    }
    auto q = consulta(QStringLiteral("select descricao from korva_man.ordem_servico\n"
                                     " where sequencial_ordem_servico = :ordem\n"
                                     "   and data_pre_fechamento is null and data_fechamento is null"),
        {{QStringLiteral("ordem"), Codigo(campo)}});
    if (q->IsEmpty()) {
        ShowError(tr("Ordem de Serviço Inexistente ou Encerrada!"), this);
        L_OrdemServico->clear();
        edtOrdemServico->Editor()->setFocus();
        Abort();
    }
    L_OrdemServico->setText(q->Fields(0)->AsString());
}

// Fills the nine boxes from one statement. FormShow calls it when the window opens and DBEdit2Exit
// once a material has passed its checks. Without a material, or with the dataset closed, it resets
// the boxes and hides the button without asking the server.
void TF_Detalhe_Solicitacao_Compra2_Novo::AtualizaIndicadores()
{
    TDataSet *ds = linha();
    const qint64 material = ds->Active() ? Codigo(ds->FieldByName(QStringLiteral("CODIGO_MATERIAL"))) : 0;
    if (material == 0) {
        for (QLineEdit *e : Indicadores)
            e->setText(QStringLiteral("0.00"));
        B_SolicitacoesPendentes->setVisible(false);
        return;
    }
    // The time of day is dropped, so the figures taken up to the request's date do not depend on
    // the hour at which it was written.
    const QDateTime dia(ds->FieldByName(QStringLiteral("DATA"))->AsDateTime().date(), QTime(0, 0));
    // The column order is the order of the boxes. Warehouse 0 is turned into null, so the
    // material's default warehouse steps in. Consumption is counted for the company of that
    // default warehouse, while pending quantities and price use the company of the request. The
    // previous month runs from its first to its last day: on 15 March that is 1 February to the
    // end of February. The inner join on the default warehouse means that a material without one
    // gives no row.
    auto q = consulta(
        QStringLiteral(
            "SELECT korva_mat.estoque_atual_almoxarifado(m.codigo_material,\n"
            "         COALESCE(NULLIF(:almoxarifado, 0), e.codigo_almoxarifado, m.codigo_almoxarifado), "
            "korva.sysdate()) atual,\n"
            "       COALESCE(e.estoque_minimo, m.estoque_minimo) minimo, COALESCE(e.estoque_maximo, m.estoque_maximo) "
            "maximo,\n"
            "       korva_mat.saidas(m.codigo_material, date_trunc('month', korva.sysdate())::timestamp(0), "
            "korva.sysdate(), a.codigo_empresa) mes,\n"
            "       korva_mat.saidas(m.codigo_material, (date_trunc('month', korva.sysdate()) - interval '1 "
            "month')::timestamp(0),\n"
            "         (date_trunc('month', korva.sysdate()) - interval '1 day')::timestamp(0), a.codigo_empresa) "
            "anterior,\n"
            "       COALESCE(korva_mat_pkg_solicitacao_compra.consumo_medio_trimestre(m.codigo_material, :data, "
            "a.codigo_empresa), 0) medio,\n"
            "       COALESCE(korva_mat_pkg_solicitacao_compra.quantidade_solicitacao(m.codigo_material, "
            ":almoxarifado,\n"
            "         :empresa, :data, :ano, :numero), 0) solicitacoes,\n"
            "       COALESCE(korva_mat_pkg_ordem_compra.quantidade_pendente(m.codigo_material, :empresa), 0) ordens,\n"
            "       COALESCE(korva_mat_pkg_solicitacao_compra.valor_ultima_compra(m.codigo_material, :data, :empresa), "
            "0) preco\n"
            "  FROM korva_mat.material m\n"
            "  JOIN korva_mat.almoxarifado a ON a.codigo_almoxarifado = m.codigo_almoxarifado\n"
            "  LEFT JOIN korva_mat.estoque e ON e.codigo_material = m.codigo_material AND e.ativo = 1\n"
            "   AND e.codigo_almoxarifado = COALESCE(NULLIF(:almoxarifado, 0), m.codigo_almoxarifado)\n"
            " WHERE m.codigo_material = :material"),
        {{QStringLiteral("material"), material},
            {QStringLiteral("almoxarifado"), Codigo(ds->FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")))},
            {QStringLiteral("empresa"), Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPRESA")))},
            {QStringLiteral("data"), dia},
            {QStringLiteral("ano"), Codigo(ds->FieldByName(QStringLiteral("ANO_SOLICITACAO")))},
            {QStringLiteral("numero"), Codigo(ds->FieldByName(QStringLiteral("NUMERO_SOLICITACAO")))}});
    // Column i goes to box i. When the statement gives no row the boxes fall back to the same
    // "0.00" as in the reset above.
    for (int i = 0; i < Indicadores.size(); ++i)
        Indicadores.at(i)->setText(q->IsEmpty() ? QStringLiteral("0.00") : formata(q->Fields(i)->AsVariant()));
    // Only pending requests (6) bring up the button, since its window lists requests; pending
    // orders (7) do not count here, unlike in TemPendencias. Both spellings of zero are compared
    // for the same reason as there.
    const QString pend = Indicadores.at(6)->text();
    B_SolicitacoesPendentes->setVisible(pend != QLatin1String("0,00") && pend != QLatin1String("0.00"));
}

// Locks or releases the entry controls as a block. FormShow locks them for an approved request and
// FormClose releases them again. The button that opens an attachment is not in the list, so files
// can still be viewed while the request is locked.
void TF_Detalhe_Solicitacao_Compra2_Novo::HabilitaCampos(bool habilitar)
{
    const QList<QWidget *> controles {DBDateEdit1, DBEdit1, AdrockDBRadioGroup1, DBEdit2, DBEdit3, DBEdit4, DBDateEdit2,
        DBMemo1, DBEdit11, DBMemo2, DBCheckBox1, DBEdit13, edtOrdemServico, DBEdit12, DBEdit14, B_AdicionaAnexo,
        B_ExcluiAnexo, SpeedButton6, b_Empresa, B_Almoxarifado, btnOrdemServico, b_usuario, SpeedButton4, SpeedButton5};
    for (QWidget *w : controles)
        w->setEnabled(habilitar);
    // These two are switched on whatever the argument is, so a locked request can still be left
    // and a new one started.
    B_Sair->setEnabled(true);
    B_Novo->setEnabled(true);
}

// Decides whether the classification group is shown, and with it whether DBEdit12Exit,
// DBEdit14Exit and checaGravacao do anything for it. With the unified chart only TIPO 2 shows it:
// a stock request hides it and needs no account at save. With any other setting it stays visible
// for both types.
void TF_Detalhe_Solicitacao_Compra2_Novo::ajustaClassificacao()
{
    TDataSet *ds = linha();
    if (plano_contas_unificado == 1) {
        const bool direta = ds->Active() && ds->FieldByName(QStringLiteral("TIPO"))->AsInteger() == 2;
        GroupBox1->setVisible(direta);
    } else {
        GroupBox1->setVisible(true);
    }
    LabelEmpenho->setText(plano_contas_unificado == 1 ? tr("Conta Contábil") : tr("Empenho"));
}

// Fills the description labels when a request is opened. It only looks texts up and checks
// nothing, so an older request with a code that has since been deactivated opens without messages;
// the exit handlers raise those once the user edits.
void TF_Detalhe_Solicitacao_Compra2_Novo::carregaRotulos()
{
    TDataSet *ds = linha();
    auto busca = [](const char *tabela, const char *coluna, const char *chave, qint64 valor) {
        // A code of 0 or less stands for an empty field and gives an empty label without a trip to
        // the server.
        return valor > 0
            ? BuscaCampo(QString::fromLatin1(tabela), QString::fromLatin1(coluna), QString::fromLatin1(chave), valor)
                  .toString()
            : QString();
    };
    L_Empresa->setText(busca("KORVA_FIS.EMPRESA", "razao_social", "codigo_empresa",
        Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPRESA")))));
    L_ObjetoCusto->setText(busca("KORVA_GER.OBJETO_CUSTO", "descricao", "codigo_objeto_custo",
        Codigo(ds->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")))));
    L_Empenho->setText(busca(
        "KORVA_GER.EMPENHO", "descricao", "codigo_empenho", Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPENHO")))));
    L_Funcionario->setText(busca("KORVA_RH.FUNCIONARIO", "nome", "codigo_funcionario",
        Codigo(ds->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")))));
    L_Almoxarifado->setText(busca("KORVA_MAT.V_ALMOXARIFADO", "nome", "codigo_almoxarifado",
        Codigo(ds->FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")))));
    // The description of the service order is already a column of the request's row, so it needs
    // no look-up. It is shown only with a code present, to keep an old text from standing beside
    // an empty field.
    L_OrdemServico->setText(Codigo(ds->FieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"))) > 0
            ? ds->FieldByName(QStringLiteral("DESCRICAO_ORDEM_SERVICO"))->AsString()
            : QString());
}

// Prepares the window for the row the list has selected. The order counts: a new row gets its key
// and defaults before labels, figures and attachments are read from it, and the chart setting is
// read before the classification group is arranged. Locks are applied to the controls after the
// data is in place.
void TF_Detalhe_Solicitacao_Compra2_Novo::FormShow()
{
    TF_DetailGrid2::FormShow();
    PageControl1->setCurrentIndex(0);
    TDataSet *ds = linha();
    const bool dataEditavel = LeParametro(QStringLiteral("DATA_SOLICITACAO_COMPRA")).toInt() != 0;
    DBDateEdit1->SetReadOnly(!dataEditavel);
    // Both conditions are needed, so a row in any other state keeps its number, date and type. The
    // number is drawn from the sequence as soon as the window opens, because attachments need the
    // key; a new request that is given up can therefore leave a gap in the numbering.
    if (Lista->situacao == QLatin1String("N") && ds->State() == dsInsert) {
        ds->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(1);
        AdrockDBRadioGroup1->setEnabled(true);
        ds->FieldByName(QStringLiteral("NUMERO_SOLICITACAO"))
            ->SetAsDecimal(DecimalExato::DeInteiro(proximoNumero(QStringLiteral("KORVA_MAT.SQ_SOLICITACAO_COMPRA"))));
        // One reading of the server's clock serves both year and date. Two readings around
        // midnight on 31 December could give a year that does not match the date.
        const QDateTime agora = DataHoraServidor();
        ds->FieldByName(QStringLiteral("ANO_SOLICITACAO"))->SetAsInteger(agora.date().year());
        ds->FieldByName(QStringLiteral("FORMA"))->SetAsInteger(1);
        ds->FieldByName(QStringLiteral("DATA"))->SetAsDateTime(agora);
    } else {
        // The type can only be chosen on a new request. The account, the service order and the
        // material checks all follow from it, so an existing request keeps the type it was stored
        // with.
        AdrockDBRadioGroup1->setEnabled(false);
    }
    carregaRotulos();
    AtualizaIndicadores();
    if (ds->State() == dsEdit) {
        // Once the request carries a process number its material and quantity are fixed, while the
        // other fields may still be changed.
        const bool emProcesso = Codigo(ds->FieldByName(QStringLiteral("NUMERO_PROCESSO"))) != 0;
        DBEdit2->setEnabled(!emProcesso);
        DBEdit3->setEnabled(!emProcesso);
        if (ds->FieldByName(QStringLiteral("APROVADO"))->AsString() == QLatin1String("S"))
            HabilitaCampos(false);
        else {
            // A row found means that the user's employee record allows changing the commitment.
            // The user names are compared without regard to case. An approved request skips this,
            // as everything has just been locked.
            const bool contaLivre = consulta(QStringLiteral("select 1 from korva_rh.funcionario\n"
                                                            " where upper(username) = upper(:usuario)\n"
                                                            "   and alterar_empenho_solicit_compra = 1"),
                                        {{QStringLiteral("usuario"), UsuarioAtual()}})
                                        ->IsEmpty()
                == false;
            DBEdit14->setEnabled(contaLivre);
        }
        // These lines can only take permission away: a field locked by approval stays locked, and
        // one released above is still closed while a process is under way.
        DBEdit2->setEnabled(DBEdit2->isEnabled() && !emProcesso);
        DBEdit3->setEnabled(DBEdit3->isEnabled() && !emProcesso);
    }
    const bool replicacao = LeParametro(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1;
    DBEdit1->setEnabled(replicacao || ds->State() == dsInsert);
    // Read on each showing, and before ajustaClassificacao, which uses it to choose the caption
    // and to show or hide the group.
    plano_contas_unificado = LeParametro(QStringLiteral("plano_contas_unificado")).toInt();
    ajustaClassificacao();
    abreAnexos();
}

// Reloads the attachments of the request on show. The query is closed first because new parameter
// values only take effect on the next opening, and the captions are set afterwards because they
// belong to the fields of the open query. Adding and deleting also end here to refresh the grid.
void TF_Detalhe_Solicitacao_Compra2_Novo::abreAnexos()
{
    TDataSet *ds = linha();
    Q_Anexos->Close();
    LigaCodigo(
        Q_Anexos->ParamByName(QStringLiteral("ano")), Codigo(ds->FieldByName(QStringLiteral("ANO_SOLICITACAO"))));
    LigaCodigo(
        Q_Anexos->ParamByName(QStringLiteral("numero")), Codigo(ds->FieldByName(QStringLiteral("NUMERO_SOLICITACAO"))));
    Q_Anexos->Open();
    retranslateUi();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::FormClose()
{
    // A grid row still being edited is posted, which triggers AfterPost and so writes it to the
    // database. Otherwise a description typed just before closing would be dropped.
    if (editando(Q_Anexos))
        Q_Anexos->Post();
    // Undoes the locks FormShow may have set, including the delivery date that DBEdit2Exit closes
    // for a lead time, so that one request's state does not carry over to the next showing.
    HabilitaCampos(true);
    AdrockDBRadioGroup1->setEnabled(true);
}

// Shows a record for reading only, with the save and new buttons hidden, and returns the result of
// the template's method.
int TF_Detalhe_Solicitacao_Compra2_Novo::Consulta(TDataSet *MTable)
{
    m_consulta = true;
    // The destructor of this local object puts the flag and both buttons back on every way out,
    // including an exception or Abort() from within the call. Restoring them after the call
    // instead would leave the buttons hidden in that case.
    struct Fim
    {
        TF_Detalhe_Solicitacao_Compra2_Novo *self;
        ~Fim()
        {
            self->m_consulta = false;
            self->B_Novo->setVisible(true);
            self->B_Grava->setVisible(true);
        }
    } fim {this};
    B_Novo->setVisible(false);
    B_Grava->setVisible(false);
    return ConsultaRegistro(MTable);
}

// Keeps material, classification group and service order in line with the type just chosen. It
// does nothing outside edit mode.
void TF_Detalhe_Solicitacao_Compra2_Novo::TipoClick()
{
    TDataSet *ds = linha();
    if (!editando(ds))
        return;
    const qint64 material = Codigo(ds->FieldByName(QStringLiteral("CODIGO_MATERIAL")));
    if (material != 0 && ds->FieldByName(QStringLiteral("TIPO"))->AsInteger() == 1) {
        auto q =
            consulta(QStringLiteral("select coalesce(tipo_material, ' ') tipo_material, coalesce(aplicacao_direta, 0)\n"
                                    "  from korva_mat.material where codigo_material = :material"),
                {{QStringLiteral("material"), material}});
        // A material marked for direct application, and whose tipo_material is not "S", cannot go
        // on a stock request. The type is set back to 2 before the message, so the row is already
        // consistent when the user reads it.
        if (!q->IsEmpty() && q->Fields(0)->AsString() != QLatin1String("S") && q->Fields(1)->AsInteger() == 1) {
            ds->FieldByName(QStringLiteral("TIPO"))->SetAsString(QStringLiteral("2"));
            AdrockDBRadioGroup1->setFocus();
            ShowWarning(tr("Para o material informado, o tipo de Aplicação deve ser Direta."), this);
        }
    }
    ajustaClassificacao();
    // Read again only after the possible correction above: if the type was put back to 2, the
    // service order stays open and keeps its value. A real stock request has no service order, so
    // the field is closed and emptied.
    const bool estoque = ds->FieldByName(QStringLiteral("TIPO"))->AsInteger() == 1;
    edtOrdemServico->setEnabled(!estoque);
    if (estoque)
        ds->FieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"))->Clear();
}

// The main check of a request, run when the material field is left and again before saving or
// starting a new one, so type or warehouse changes made in between are covered. It tests the
// block, the user's permission, the warehouse and the release for purchase, and on the way
// proposes the account and copies the descriptions. Since it runs repeatedly, each step must give
// the same result a second time.
void TF_Detalhe_Solicitacao_Compra2_Novo::DBEdit2Exit()
{
    TDataSet *ds = linha();
    if (!editando(ds))
        return;
    // Ends in Abort(), which throws, so nothing after a call to it is carried out. The steps below
    // rely on this and have no else branches.
    auto recusa = [this](const QString &texto) {
        ShowError(texto, this);
        DBEdit2->Editor()->setFocus();
        Abort();
    };
    const qint64 material = Codigo(ds->FieldByName(QStringLiteral("CODIGO_MATERIAL")));
    if (material != 0 && solicitacoes::Material_Bloqueado(material))
        recusa(QCoreApplication::translate("korva::TF_Solicitacao_Compra2_Novo", kBloqueado));
    // An empty material is no error at this point. On a new request the delivery date is cleared
    // as well, because it may have been worked out from the lead time of the material just
    // removed.
    if (material == 0) {
        if (ds->State() == dsInsert)
            ds->FieldByName(QStringLiteral("PREVISAO_ENTREGA"))->Clear();
        return;
    }
    const bool estoque = ds->FieldByName(QStringLiteral("TIPO"))->AsInteger() == 1;
    const qint64 almoxarifado = Codigo(ds->FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")));
    // availability for the user
    {
        // One statement asks whether the user may request this material from this warehouse: the
        // group must be active, the user must hold the purchase right in it, and the material must
        // be stocked there. Warehouse 0 lifts the last restriction to any warehouse. A stock
        // request also leaves out materials for direct application.
        QString sql = QStringLiteral(
            "SELECT 1 FROM KORVA_MAT.ESTOQUE E\n"
            "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL\n"
            "  JOIN KORVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
            "  JOIN KORVA_MAT.GRUPO_USUARIO U ON U.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND U.CODIGO_GRUPO = "
            "G.CODIGO_GRUPO\n"
            " WHERE E.CODIGO_MATERIAL = :material AND G.ATIVO = 1 AND U.USUARIO = TRIM(:usuario)\n"
            "   AND U.SOLICITA_COMPRA = 1 AND (:almoxarifado = 0 OR E.CODIGO_ALMOXARIFADO = :almoxarifado)\n");
        if (estoque)
            sql += QStringLiteral("   AND COALESCE(M.APLICACAO_DIRETA, 0) = 0\n");
        auto q = consulta(sql,
            {{QStringLiteral("material"), material}, {QStringLiteral("almoxarifado"), almoxarifado},
                {QStringLiteral("usuario"), UsuarioAtual().toUpper()}});
        if (q->IsEmpty()) {
            // Asked only after a refusal, to pick the right message. For example, TIPO 1 with a
            // material whose aplicacao_direta is 1 gets the text about incompatible types; all
            // other causes get the general one.
            auto m = consulta(QStringLiteral("select coalesce(aplicacao_direta, 0) from korva_mat.material\n"
                                             " where codigo_material = :material"),
                {{QStringLiteral("material"), material}});
            if (estoque && !m->IsEmpty() && m->Fields(0)->AsInteger() == 1)
                recusa(tr("Material imcompatível com o tipo de solicitação!\rPara o tipo de soliticação ESTOQUE, "
                          "somente serão aceitos materiais de estoque."));
            recusa(Lista->UsaBaixa() ? tr("Material não cadastrado para o almoxarifado informado ou não Existente !")
                                     : tr("Material não Existente !"));
        }
    }
    // Fetches the family and group needed for the account below, and the default warehouse,
    // without which the stock figures would find no row.
    auto v = consulta(
        QStringLiteral(
            "SELECT M.CODIGO_FAMILIA, M.CODIGO_GRUPO, M.CODIGO_ALMOXARIFADO\n"
            "  FROM KORVA_MAT.MATERIAL M\n"
            "  JOIN KORVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
            "  JOIN KORVA_MAT.GRUPO_USUARIO U ON U.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND U.CODIGO_GRUPO = "
            "G.CODIGO_GRUPO\n"
            " WHERE M.CODIGO_MATERIAL = :material AND U.USUARIO = TRIM(:usuario) AND U.SOLICITA_COMPRA = 1\n"
            "   AND G.ATIVO = 1"),
        {{QStringLiteral("material"), material}, {QStringLiteral("usuario"), UsuarioAtual().toUpper()}});
    if (v->IsEmpty())
        recusa(tr("Usuário conectado não tem permissão para solicitar compra deste Material. Verificar permissão "
                  "\"Solicitar Compra\" no cadastro de grupos de Família! !"));
    if (v->FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO"))->IsNull())
        recusa(tr("ATENÇÃO: O Material informado não possui um estoque padrão cadastrado !"));
    if (almoxarifado != 0) {
        // The warehouse check does not know which field to return to, so the focus is set here.
        // The exception must be passed on; swallowing it would let a refused warehouse through to
        // the save.
        try {
            ValidaAlmoxarifado(material, Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPRESA"))), almoxarifado);
        } catch (...) {
            DBEdit2->Editor()->setFocus();
            throw;
        }
    }
    // the account proposed for the material: a stock request takes the first account its
    // group allows, a group without commitments of its own its only allowed account
    {
        const qint64 familia = Codigo(v->FieldByName(QStringLiteral("CODIGO_FAMILIA")));
        const qint64 grupo = Codigo(v->FieldByName(QStringLiteral("CODIGO_GRUPO")));
        auto checagem = consulta(QStringLiteral("SELECT COUNT(*) FROM KORVA_MAT.GRUPO_OBJETO_EMPENHO\n"
                                                " WHERE CODIGO_FAMILIA = :familia AND CODIGO_GRUPO = :grupo"),
            {{QStringLiteral("familia"), familia}, {QStringLiteral("grupo"), grupo}});
        // Two cases reach the list of allowed accounts: a group without commitments of its own,
        // and any stock request. A direct request whose group has commitments keeps the account
        // the user entered.
        if (checagem->Fields(0)->AsInteger() == 0 || estoque) {
            auto contas = consulta(SqlContasPermitidas(false),
                {{QStringLiteral("empresa"), Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPRESA")))},
                    {QStringLiteral("familia"), familia}, {QStringLiteral("grupo"), grupo},
                    {QStringLiteral("codigo_material"), material}});
            // With three allowed accounts a stock request takes the first, while a direct request
            // gets no proposal because the choice is open; with exactly one, both take it. As this
            // runs again before saving, a stock request ends up with the first allowed account
            // whatever the field held.
            if (contas->RecordCount() == 1 || estoque) {
                ds->FieldByName(QStringLiteral("CODIGO_EMPENHO"))
                    ->SetAsDecimal(DecimalExato::DeInteiro(
                        contas->IsEmpty() ? 0 : Codigo(contas->FieldByName(QStringLiteral("CÓDIGO")))));
                // Called directly because setting the field from code does not trigger its exit
                // check. It fills the description and works out the cost object that goes with the
                // account.
                DBEdit14Exit();
            }
        }
        DBEdit12Exit();
    }
    auto p = consulta(
        QStringLiteral(
            "SELECT M.NOME MATERIAL, M.CODIGO_FAMILIA, M.CODIGO_GRUPO, M.CODIGO_UNIDADE_MEDIDA,\n"
            "       F.NOME FAMILIA, G.NOME GRUPO, G.ATIVO GRUPO_ATIVO, U.DESCRICAO UNIDADE_MEDIDA,\n"
            "       I.COMPRA EFETUA_COMPRA, COALESCE(M.LEAD_TIME, 0) LEAD_TIME\n"
            "  FROM KORVA_MAT.MATERIAL M\n"
            "  JOIN KORVA_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
            "  JOIN KORVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
            "  LEFT JOIN KORVA_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = M.CODIGO_UNIDADE_MEDIDA\n"
            "  LEFT JOIN KORVA_MAT.IDENTIFICACAO I ON I.CODIGO_IDENTIFICACAO = M.CODIGO_IDENTIFICACAO\n"
            " WHERE M.CODIGO_MATERIAL = :material"),
        {{QStringLiteral("material"), material}});
    // The names are copied into the row because the text controls beside the material show fields
    // of the row. This comes before the two refusals below, so the user sees the name of the
    // material that is being refused.
    for (const char *c : {"MATERIAL", "FAMILIA", "GRUPO", "UNIDADE_MEDIDA"})
        ds->FieldByName(QString::fromLatin1(c))->SetAsString(p->FieldByName(QString::fromLatin1(c))->AsString());
    if (p->FieldByName(QStringLiteral("EFETUA_COMPRA"))->AsInteger() == 0)
        recusa(tr("ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! "));
    if (p->FieldByName(QStringLiteral("GRUPO_ATIVO"))->AsInteger() == 0)
        recusa(tr("Não será possível comprar este material, pois o grupo do mesmo está desativado! \r(FAMILIA = ")
            + p->FieldByName(QStringLiteral("CODIGO_FAMILIA"))->AsString() + QStringLiteral(" - ")
            + p->FieldByName(QStringLiteral("FAMILIA"))->AsString() + QStringLiteral("; GRUPO = ")
            + p->FieldByName(QStringLiteral("CODIGO_GRUPO"))->AsString() + QStringLiteral(" - ")
            + p->FieldByName(QStringLiteral("GRUPO"))->AsString() + QStringLiteral(")"));
    AtualizaIndicadores();
    // The delivery date is derived only for a new request; an existing one keeps the date agreed
    // on.
    if (ds->State() == dsInsert) {
        if (LeParametro(QStringLiteral("UTILIZA_LEAD_TIME")).toInt() == 1) {
            // Adds the lead time in calendar days to the request's date: 10 March with a lead time
            // of 15 gives 25 March. A lead time of 0 gives the same day, which the save accepts.
            // The field is then closed, since a typed date would be overwritten by the next run of
            // this check.
            ds->FieldByName(QStringLiteral("PREVISAO_ENTREGA"))
                ->SetAsDateTime(ds->FieldByName(QStringLiteral("DATA"))
                                    ->AsDateTime()
                                    .addDays(p->FieldByName(QStringLiteral("LEAD_TIME"))->AsInteger()));
            DBDateEdit2->setEnabled(false);
        } else {
            DBDateEdit2->setEnabled(true);
        }
    }
}

// Checks the warehouse alone and then, once a material is chosen, the pair. Either field may be
// filled first: the one left later makes the combined check, here or in DBEdit2Exit.
void TF_Detalhe_Solicitacao_Compra2_Novo::DBEdit13Exit()
{
    TDataSet *ds = linha();
    if (!editando(ds))
        return;
    TField *campo = ds->FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO"));
    if (campo->IsNull()) {
        L_Almoxarifado->clear();
        return;
    }
    auto q =
        consulta(QStringLiteral("select nome from KORVA_MAT.V_ALMOXARIFADO where codigo_almoxarifado = :almoxarifado"),
            {{QStringLiteral("almoxarifado"), Codigo(campo)}});
    if (q->IsEmpty()) {
        ShowWarning(tr("Almoxarifado não cadastrado ou inativo no Sistema!"), this);
        // An unknown warehouse is removed from the row rather than left for correction, so the
        // later checks see an empty field instead of a bad code.
        campo->Clear();
        L_Almoxarifado->clear();
        Abort();
    }
    L_Almoxarifado->setText(q->Fields(0)->AsString());
    const qint64 material = Codigo(ds->FieldByName(QStringLiteral("CODIGO_MATERIAL")));
    if (material != 0)
        ValidaAlmoxarifado(material, Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPRESA"))), Codigo(campo));
}

// The required fields common to the save and new buttons. The account is demanded only while its
// group is shown, so a stock request under the unified chart passes without it; the requester is
// demanded for every request.
void TF_Detalhe_Solicitacao_Compra2_Novo::checaGravacao()
{
    TDataSet *ds = linha();
    if (ClassificacaoVisivel() && ds->FieldByName(QStringLiteral("CODIGO_EMPENHO"))->IsNull()) {
        ShowError(tr("É necessário informar o Empenho !"), this);
        DBEdit12->Editor()->setFocus();
        Abort();
    }
    if (ds->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO"))->IsNull()) {
        ShowError(tr("Precisa digitar Solicitante !"), this);
        DBEdit11->Editor()->setFocus();
        Abort();
    }
}

// Runs all checks and hands over to the template only when none has aborted. The material check
// comes before the date checks because it may fill the delivery date from the lead time; the other
// way round, a new request could be refused for a date about to be set.
void TF_Detalhe_Solicitacao_Compra2_Novo::B_GravaSolicitacaoClick()
{
    TDataSet *ds = linha();
    ExecutaOnExit();
    if (editando(ds) && Codigo(ds->FieldByName(QStringLiteral("CODIGO_MATERIAL"))) != 0)
        DBEdit2Exit();
    if (ds->FieldByName(QStringLiteral("PREVISAO_ENTREGA"))->IsNull()) {
        ShowError(tr("Atenção! A Previsão de Entrega deve ser preenchida. Por favor, verifique!"), this);
        Abort();
    }
    const QDate pedido = ds->FieldByName(QStringLiteral("DATA"))->AsDateTime().date();
    const QDate entrega = ds->FieldByName(QStringLiteral("PREVISAO_ENTREGA"))->AsDateTime().date();
    // Only the days are compared. A request written at 15:00 for delivery on the same day passes,
    // though its time of day is later than midnight; with full date-times it would be refused.
    if (pedido > entrega) {
        ShowWarning(
            tr("A data de solicitação (%1)\rnão pode ser maior do que a\rdata prevista para entrega (%2).")
                .arg(pedido.toString(QStringLiteral("dd/MM/yyyy")), entrega.toString(QStringLiteral("dd/MM/yyyy"))),
            this);
        Abort();
    }
    checaGravacao();
    // Set after the last check, so an aborted save leaves the list's state as it was.
    Lista->situacao = QStringLiteral("A");
    TF_DetailGrid2::B_GravaClick();
}

void TF_Detalhe_Solicitacao_Compra2_Novo::B_NovoSolicitacaoClick()
{
    TDataSet *ds = linha();
    ExecutaOnExit();
    if (editando(ds) && Codigo(ds->FieldByName(QStringLiteral("CODIGO_MATERIAL"))) != 0)
        DBEdit2Exit();
    checaGravacao();
    // This is the value FormShow looks for, together with the insert state, before it gives a row
    // its number and defaults. It is set only after the checks on the current request have passed.
    Lista->situacao = QStringLiteral("N");
    TF_DetailGrid2::B_NovoClick();
}

// Stores a chosen file as an attachment. It inserts with a query of its own and then rereads the
// grid, instead of adding a row to the grid's cached query.
void TF_Detalhe_Solicitacao_Compra2_Novo::B_AdicionaAnexoClick()
{
    TDataSet *ds = linha();
    if (editando(ds)) {
        // the request is stored first, then edited again
        Grava();
        // Saving ends the edit state, but the user is still in the middle of the form, so the row
        // is opened for editing again. Saving first makes sure that the attachment refers to a
        // request that is already stored.
        ds->Edit();
    }
    // A function set in EscolheArquivo takes the place of the file dialog. Cancelling the dialog
    // gives an empty name: nothing is inserted, though a request under edit has been saved by
    // then.
    const QString arquivo = EscolheArquivo ? EscolheArquivo() : QFileDialog::getOpenFileName(this);
    const QString nome = QFileInfo(arquivo).fileName();
    if (!arquivo.isEmpty() && QFileInfo::exists(arquivo) && !nome.trimmed().isEmpty()) {
        QFile f(arquivo);
        // Thrown before the insert is built, so an unreadable file leaves no attachment row
        // behind.
        if (!f.open(QIODevice::ReadOnly))
            throw EDatabaseError(tr("Não foi possível ler o arquivo %1").arg(nome));
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL.SetText(QStringLiteral(
            "insert into KORVA_MAT.SOLICITACAO_COMPRA_ANEXOS (id_solicitacao_compra_anexos, ano_solicitacao,\n"
            "  numero_solicitacao, nome_arquivo, anexo, enviar_fornecedor, usuario, data)\n"
            "values (:id, :ano, :numero, :nome, :anexo, 1, :usuario, date_trunc('day', korva.sysdate()))"));
        // Only the file name without its folder is stored, along with the complete content, which
        // is read into memory at once. New attachments start with the send-to-supplier flag at 1
        // and with the server's day without a time; the user can change the flag in the grid
        // afterwards.
        LigaCodigo(q.ParamByName(QStringLiteral("id")),
            proximoNumero(QStringLiteral("KORVA_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS")));
        LigaCodigo(q.ParamByName(QStringLiteral("ano")), Codigo(ds->FieldByName(QStringLiteral("ANO_SOLICITACAO"))));
        LigaCodigo(
            q.ParamByName(QStringLiteral("numero")), Codigo(ds->FieldByName(QStringLiteral("NUMERO_SOLICITACAO"))));
        q.ParamByName(QStringLiteral("nome"))->SetDataType(ftString);
        q.ParamByName(QStringLiteral("nome"))->SetAsString(nome);
        q.ParamByName(QStringLiteral("anexo"))->SetDataType(ftBlob);
        q.ParamByName(QStringLiteral("anexo"))->SetAsBlob(f.readAll());
        q.ParamByName(QStringLiteral("usuario"))->SetDataType(ftString);
        q.ParamByName(QStringLiteral("usuario"))->SetAsString(UsuarioAtual());
        q.ExecSQL();
    }
    abreAnexos();
}

// Deletes the attachment of the current grid row by its key once the user agrees, then rereads the
// list. With a closed or empty list it returns before asking, as there is no current row to read
// the key from.
void TF_Detalhe_Solicitacao_Compra2_Novo::B_ExcluiAnexoClick()
{
    if (!Q_Anexos->Active() || Q_Anexos->IsEmpty())
        return;
    if (!AskYesNo(tr("Deseja excluir o arquivo?"), this))
        return;
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("delete from korva_mat.solicitacao_compra_anexos\n"
                                 " where id_solicitacao_compra_anexos = :id"));
    LigaCodigo(q.ParamByName(QStringLiteral("id")),
        Codigo(Q_Anexos->FieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA_ANEXOS"))));
    q.ExecSQL();
    abreAnexos();
}

// Writes the stored content to a file in a private folder and opens that copy, so edits made in
// the viewer do not reach the database.
void TF_Detalhe_Solicitacao_Compra2_Novo::B_VisualizaAnexoClick()
{
    if (!Q_Anexos->Active() || Q_Anexos->IsEmpty())
        return;
    // The folder is obtained at the first viewing and then reused for as long as the window lives.
    if (m_pasta.isEmpty())
        m_pasta = PastaPrivada(this);
    const QString caminho = ArquivoNaPasta(m_pasta, Q_Anexos->FieldByName(QStringLiteral("NOME_ARQUIVO"))->AsString());
    // Truncating matters when the same name is viewed again: a shorter content would otherwise
    // keep the tail of the earlier file.
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EDatabaseError(tr("Não foi possível gravar o arquivo %1").arg(QFileInfo(caminho).fileName()));
    f.write(Q_Anexos->FieldByName(QStringLiteral("ANEXO"))->AsBlob());
    // Closing writes out what is still buffered. If the viewer were started before that, it could
    // find an incomplete file.
    f.close();
    // A function set in AbreArquivo replaces the desktop's standard program for the file type.
    if (AbreArquivo)
        AbreArquivo(caminho);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
}

// Collects the request's key, date, warehouse, company and material from the row and passes them
// to the replaceable function, which by default shows the pending requests in a modal window.
void TF_Detalhe_Solicitacao_Compra2_Novo::B_SolicitacoesPendentesClick()
{
    // Calling an empty std::function throws, so clearing the hook simply turns the button off.
    if (!AbreSolicitacoesPendentes)
        return;
    TDataSet *ds = linha();
    TSolicitacoesPendentesPedido p;
    p.numero = Codigo(ds->FieldByName(QStringLiteral("NUMERO_SOLICITACAO")));
    p.ano = Codigo(ds->FieldByName(QStringLiteral("ANO_SOLICITACAO")));
    p.data = ds->FieldByName(QStringLiteral("DATA"))->AsDateTime();
    p.almoxarifado = Codigo(ds->FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")));
    p.empresa = Codigo(ds->FieldByName(QStringLiteral("CODIGO_EMPRESA")));
    p.material = Codigo(ds->FieldByName(QStringLiteral("CODIGO_MATERIAL")));
    AbreSolicitacoesPendentes(this, p);
}

} // namespace korva
