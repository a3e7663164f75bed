/*
 * Shows a company's purchase processes for a period and a set of statuses, and starts the work on
 * them: create, change, delete, send orders, view history. The current record of Q_Empresa is the
 * chosen company; the combo box only mirrors it. Searching writes the ticked statuses to the
 * server's IN-list and reopens Q_Maintable, whose BeforeOpen binds company and dates and whose
 * other events drive the footer, the buttons and the defaults of a new row. Edits are cached:
 * posting a new process saves it together with its quotation in one transaction, then puts the
 * quotation's id into the row.
 */
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/dialogs/history/U_CotacaoCompraHistorico.h"
#include "purchasing/processes/sending/U_CotacaoCompraEnviarOrdemCompra.h"
#include "purchasing/ModuleQuery.h"

#include "data/DbExceptions.h"
#include "framework/ExceptionHandler.h"
#include "framework/FocusEvents.h"
#include "module/GlobalRoutines.h"
#include "framework/MessageService.h"
#include "purchasing/processes/ProcessListSql.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TUpdateSQL.h"
#include "purchasing/workspace/U_CotacaoCompraDetalhe.h"
#include "purchasing/processes/WebLinkClient.h"
#include "requests/list/U_Solicitacao_Compra2_Novo.h"
#include "framework/controls/BindView.h"

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QShowEvent>
#include <QCoreApplication>
#include <QLocale>
#include <iterator>
#include <memory>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

// The destructor resets this pointer only when it still points to the window being destroyed, so a
// second instance going away does not clear the first one's entry.
TF_CotacaoCompra *F_CotacaoCompra = nullptr;

namespace {

// Grid columns: caption and field, in screen order.
struct GridColumn
{
    // Kept untranslated here; ListModel translates it each time the header is asked for, so a
    // change of language needs no rebuild of the table.
    const char *caption;
    // Must match a column of the statement in ProcessList::SqlMaintable, since the model and the
    // delegate find the cell's value by this name.
    const char *field;
};
// Position in this table is the column number in the grid: buildUi hands the fields to the model
// in this order, and ListModel uses the same index for captions and for spotting the status
// column. Reordering entries is enough to move a column; the delegate's two column numbers are
// looked up by field name.
const GridColumn kColumns[] = {
    {QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Ano"), "ANO_ABERTURA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Mês"), "MES_ABERTURA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Processo"), "PROCESSO_COMPRA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Descrição"), "DESCRICAO"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Redespacho"), "REDESPACHO"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Abertura"), "DATA_ABERTURA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Cotações"), "QTDE_GRID"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Usuário"), "NOME_USUARIO"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Situação"), "SITUACAO_COMPRA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Local Entrega"), "SEQUENCIAL_LOCAL_ENTREGA"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Descrição Local Entrega"), "DESCRICAO_LOCAL"},
    {QT_TRANSLATE_NOOP("TF_CotacaoCompra", "Orden(s) Compra"), "ORDEM_COMPRA"},
};

// The list's model with the window's column captions.
class ListModel : public TDataSetModel
{
public:
    using TDataSetModel::TDataSetModel;
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Sections outside the table, vertical headers and other roles such as alignment go to the
        // base class.
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(std::size(kColumns)))
            return QCoreApplication::translate("TF_CotacaoCompra", kColumns[section].caption);
        return TDataSetModel::headerData(section, o, role);
    }
    // The status comes from the statement in Portuguese; it is shown in the module's language.
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Just the displayed text is replaced. Other roles still return what the statement
        // delivered, so code reading the edit role gets the Portuguese text.
        if (role == Qt::DisplayRole && index.isValid() && index.column() < int(std::size(kColumns))
            && qstrcmp(kColumns[index.column()].field, "SITUACAO_COMPRA") == 0 && DataSet()) {
            // The translation goes by the numeric code of the same row, not by the text, so it
            // does not depend on how the statement spells the status. Code 2, for example, gives
            // the translation of "Liberado Aprovação".
            TField *codigo = DataSet()->FindField(QStringLiteral("CODIGO_SITUACAO_COMPRA"));
            if (codigo) {
                const QString texto =
                    ProcessList::TextoSituacaoTraduzido(DataSet()->RowValue(index.row(), codigo->Index()).toInt());
                // A code outside 1 to 9 gives an empty text; the cell then falls back to the value
                // from the statement.
                if (!texto.isEmpty())
                    return texto;
            }
        }
        return TDataSetModel::data(index, role);
    }
};

TQuery *newQuery(QObject *owner, const char *name)
{
    return korva::purchasing::NovaConsulta(owner, QString::fromLatin1(name));
}

} // namespace

// Turns the colour key computed by the statement, or by CorCotacoes for a new row, into a text
// colour. Anything other than the two named keys, an empty key included, ends up as the dark
// yellow of "amarelo".
QColor TCotacaoCompraGridDelegate::CorTexto(const QString &situacaoCorGrid)
{
    if (situacaoCorGrid == QLatin1String("vermelho"))
        return QColor(Qt::red);
    if (situacaoCorGrid == QLatin1String("verde"))
        return QColor(0, 128, 0);
    return QColor(200, 160, 0);
}

// Adjusts two columns after the base class has filled the option, because the base call would
// otherwise overwrite the colours, the alignment and the check mark set here. A model that is not
// a TDataSetModel, or has no dataset, keeps the standard look.
void TCotacaoCompraGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    auto *model = qobject_cast<const TDataSetModel *>(index.model());
    if (!model || !model->DataSet())
        return;
    if (index.column() == ColunaCotacoes) {
        TDataSet *ds = model->DataSet();
        // The colour comes from a field that is not itself a grid column, read by row number so
        // that painting does not depend on the dataset's current record.
        TField *f = ds->FindField(QStringLiteral("SITUACAO_COR_GRID"));
        const QString cor = f ? ds->RowValue(index.row(), f->Index()).toString() : QString();
        option->palette.setColor(QPalette::Text, CorTexto(cor));
        // The selected row paints its text with HighlightedText; setting both keeps the colour
        // visible on the selection.
        option->palette.setColor(QPalette::HighlightedText, CorTexto(cor));
        option->displayAlignment = Qt::AlignCenter;
    } else if (index.column() == ColunaRedespacho) {
        // The number is drawn as a check box: 1 is checked, any other value, null included, is
        // unchecked. Clearing the text keeps the number itself from appearing beside the box.
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = index.data(Qt::EditRole).toDouble() == 1 ? Qt::Checked : Qt::Unchecked;
        option->text.clear();
    }
}

// Builds in a fixed order: datasets first, because buildUi binds the grid to DS_Maintable; then
// the controls; then the detail window; and the texts last, since buildUi creates buttons and
// labels without captions.
TF_CotacaoCompra::TF_CotacaoCompra(QWidget *parent) : TF_EntryGrid2(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompra"));
    resize(1000, 600);

    Q_Empresa = newQuery(this, "Q_Empresa");
    // The second column is the caption shown in the box, and the list is sorted by it. The code is
    // padded to two digits so that company 2 comes as 02, before 10. Row order matters beyond
    // looks: the box's index is taken from the record number of this query.
    Q_Empresa->SQL.SetText(
        QStringLiteral("select e.codigo_empresa,\n"
                       "       '(' || to_char(e.codigo_empresa, '09') || ') ' || e.razao_social razao_social,\n"
                       "       e.smtp, e.porta, e.e_mail_comprador\n"
                       "  from korva_fis.empresa e\n"
                       " where e.codigo_empresa in (select codigo_empresa from korva.empresas_permitidas)\n"
                       " order by 2"));
    DSEmpresa = new TDataSource(this);
    DSEmpresa->SetName(QStringLiteral("DSEmpresa"));
    DSEmpresa->SetDataSet(Q_Empresa);

    Q_Maintable = newQuery(this, "Q_Maintable");
    Q_Maintable->SQL.SetText(ProcessList::SqlMaintable());
    // The types are declared up front so that the parameters are typed even when one is cleared,
    // as BeforeOpen does with the company when none is selected.
    Q_Maintable->ParamByName(QStringLiteral("codigo_empresa"))->SetDataType(ftFloat);
    Q_Maintable->ParamByName(QStringLiteral("data_inicial"))->SetDataType(ftDateTime);
    Q_Maintable->ParamByName(QStringLiteral("data_final"))->SetDataType(ftDateTime);
    // Posting a row changes just the local cache; the server sees it when ApplyUpdates runs, which
    // lets Q_MaintableAfterPost put the process and its quotation in the same transaction.
    Q_Maintable->SetCachedUpdates(true);
    // The list comes from a join with computed columns, so it cannot be written back by itself;
    // these three statements say what an insert, a change or a deletion means for
    // korva_mat.processo_compra.
    Upd_Maintable = new TUpdateSQL(this);
    Upd_Maintable->setObjectName(QStringLiteral("Upd_Maintable"));
    Upd_Maintable->InsertSQL.SetText(QStringLiteral(
        "insert into korva_mat.processo_compra\n"
        "  (ANO_PROCESSO, NUMERO_PROCESSO, DATA_ABERTURA, DATA_ENCERRAMENTO, DESCRICAO, SITUACAO,\n"
        "   CODIGO_USUARIO, CODIGO_EMPRESA, SEQUENCIAL_LOCAL_ENTREGA,\n"
        "   POS_FOR1, POS_FOR2, POS_FOR3, POS_FOR4, POS_FOR5)\n"
        "values\n"
        "  (:ANO_PROCESSO, :NUMERO_PROCESSO, :DATA_ABERTURA, :DATA_ENCERRAMENTO, :DESCRICAO, :SITUACAO,\n"
        "   (select user_id from all_users where username = korva.usuario()), :CODIGO_EMPRESA,\n"
        "   :SEQUENCIAL_LOCAL_ENTREGA, :POS_FOR1, :POS_FOR2, :POS_FOR3, :POS_FOR4, :POS_FOR5)"));
    // A change writes the description, delivery place, the five POS_FOR columns and the redespacho
    // mark. Company, opening date and SITUACAO are left out, so edits to them in the row would not
    // reach the server this way. The OLD_ parameters find the record by the key it had when it was
    // read.
    Upd_Maintable->ModifySQL.SetText(
        QStringLiteral("update korva_mat.processo_compra\n"
                       "   set DESCRICAO = :DESCRICAO,\n"
                       "       SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA,\n"
                       "       POS_FOR1 = :POS_FOR1, POS_FOR2 = :POS_FOR2, POS_FOR3 = :POS_FOR3,\n"
                       "       POS_FOR4 = :POS_FOR4, POS_FOR5 = :POS_FOR5,\n"
                       "       REDESPACHO = :REDESPACHO\n"
                       " where ANO_PROCESSO = :OLD_ANO_PROCESSO\n"
                       "   and NUMERO_PROCESSO = :OLD_NUMERO_PROCESSO"));
    // Removes just the process row; the rows that hang from it are deleted beforehand by
    // Q_MaintableBeforeDelete.
    Upd_Maintable->DeleteSQL.SetText(QStringLiteral("delete from korva_mat.processo_compra\n"
                                                    " where ANO_PROCESSO = :OLD_ANO_PROCESSO\n"
                                                    "   and NUMERO_PROCESSO = :OLD_NUMERO_PROCESSO"));
    Q_Maintable->SetUpdateObject(Upd_Maintable);
    DS_Maintable = new TDataSource(this);
    DS_Maintable->SetName(QStringLiteral("DS_Maintable"));
    DS_Maintable->SetDataSet(Q_Maintable);

    Q_Parametros = newQuery(this, "Q_Parametros");
    Q_Parametros->SQL.SetText(QStringLiteral(
        "select PERMITE_VARIOS_VENCEDORES, ID_PARAMETRO_MATERIAIS, UTILIZA_PROCESSO_WEB,\n"
        "       URL_PROCESSO_WEB, URL_CRIPTOGRAFIA_COTACAO, UTILIZA_NORMATIVA_BRC, ATIVAR_ALCADAS_COMPRAS\n"
        "  from KORVA_MAT.PARAMETRO_MATERIAIS\n"
        " where CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetDataType(ftFloat);
    DS_Parametros = new TDataSource(this);
    DS_Parametros->SetName(QStringLiteral("DS_Parametros"));
    DS_Parametros->SetDataSet(Q_Parametros);

    MainTable = Q_Maintable;
    Q_Maintable->BeforeOpen = [this](TDataSet *) {
        Q_MaintableBeforeOpen();
    };
    Q_Maintable->AfterOpen = [this](TDataSet *) {
        Q_MaintableAfterOpen();
    };
    Q_Maintable->AfterScroll = [this](TDataSet *) {
        Q_MaintableAfterScroll();
    };
    // Closing shares the scroll handler: with the dataset inactive it switches off sending and
    // history, so the buttons do not keep the state of a row that is gone.
    Q_Maintable->AfterClose = [this](TDataSet *) {
        Q_MaintableAfterScroll();
    };
    Q_Maintable->AfterInsert = [this](TDataSet *) {
        Q_MaintableAfterInsert();
    };
    Q_Maintable->AfterPost = [this](TDataSet *) {
        Q_MaintableAfterPost();
    };
    Q_Maintable->BeforeDelete = [this](TDataSet *) {
        Q_MaintableBeforeDelete();
    };

    buildUi();
    // Created as a child of this window, yet deleted explicitly in the destructor.
    Detalhe = new TF_CotacaoCompraDetalhe(this);
    F_CotacaoCompraDetalhe = Detalhe;
    retranslateUi();
}

TF_CotacaoCompra::~TF_CotacaoCompra()
{
    if (F_CotacaoCompra == this)
        F_CotacaoCompra = nullptr;
    // Left to Qt, the child would be destroyed in the QWidget base destructor, when this class's
    // own members are already gone. Deleting it here lets it go while the list's members still
    // exist.
    delete Detalhe;
    Detalhe = nullptr;
}

// Creates and wires the controls. Captions stay empty until retranslateUi, so a new button or menu
// item needs its text added there too.
void TF_CotacaoCompra::buildUi()
{
    // Tool bar additions, before "Sair"; printing is not offered.
    B_Localiza =
        AddToolButton(QStringLiteral("B_Localiza"), QString(), QString(), QStyle::SP_BrowserReload, true, B_Sair);
    b_EnviarOrdemCompra = AddToolButton(
        QStringLiteral("b_EnviarOrdemCompra"), QString(), QString(), QStyle::SP_ArrowForward, true, B_Sair);
    b_HistoricoProrrogacao = AddToolButton(QStringLiteral("b_HistoricoProrrogacao"), QString(), QString(),
        QStyle::SP_FileDialogDetailedView, true, B_Sair);
    b_SolicitacaoCompra = AddToolButton(
        QStringLiteral("b_SolicitacaoCompra"), QString(), QString(), QStyle::SP_FileDialogListView, true, B_Sair);
    // A widget placed in a tool bar is shown and hidden through its QAction; hiding B_Print itself
    // would not hold, so the action that carries it is looked up.
    for (QAction *a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Print)
            a->setVisible(false);
    Imprime1->setVisible(false);
    if (Permissoes1)
        Permissoes1->setVisible(false);
    Localiza1 = AddMenuItem(PopupMenu1, QStringLiteral("Localiza1"), QString(), QKeySequence(Qt::Key_F9));
    EnviarOC1 = AddMenuItem(PopupMenu1, QStringLiteral("EnviarOC1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_O));
    HistricoProrrogao1 =
        AddMenuItem(PopupMenu1, QStringLiteral("HistricoProrrogao1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_H));
    SolicitacaoCompra1 =
        AddMenuItem(PopupMenu1, QStringLiteral("SolicitacaoCompra1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_L));
    // Menu items and their shortcuts act by clicking the matching button, and only when it is
    // enabled, so the rules about when a command is available live in one place.
    ConnectHandler(Localiza1, &QAction::triggered, this, [this] {
        if (B_Localiza->isEnabled())
            B_Localiza->click();
    });
    // Sending orders and the extension history follow the current row (Q_MaintableAfterScroll);
    // with no row both stay disabled.
    b_EnviarOrdemCompra->setEnabled(false);
    b_HistoricoProrrogacao->setEnabled(false);
    EnviarOC1->setEnabled(false);
    HistricoProrrogao1->setEnabled(false);
    ConnectHandler(b_EnviarOrdemCompra, &QToolButton::clicked, this, &TF_CotacaoCompra::b_EnviarOrdemCompraClick);
    ConnectHandler(b_HistoricoProrrogacao, &QToolButton::clicked, this, &TF_CotacaoCompra::b_HistoricoProrrogacaoClick);
    // the purchase requests are reached from the list whatever its current row
    ConnectHandler(b_SolicitacaoCompra, &QToolButton::clicked, this, &TF_CotacaoCompra::b_SolicitacaoCompraClick);
    ConnectHandler(SolicitacaoCompra1, &QAction::triggered, this, [this] {
        if (b_SolicitacaoCompra->isEnabled())
            b_SolicitacaoCompra->click();
    });
    // The three Abre... members are replaceable calls; the click handlers test them before use, so
    // an empty one makes the button do nothing.
    AbreSolicitacaoCompra = [this] {
        MostraSolicitacaoCompra(this);
    };
    // the quotation's extension history (a caller may put another window in its place)
    AbreHistoricoProrrogacao = [this](qint64 idCotacaoCompra) {
        MostraHistoricoCotacao(this, idCotacaoCompra);
    };
    // the sending of the process's purchase orders (likewise)
    AbreEnvioOrdemCompra = [](qint64 anoProcesso, qint64 numeroProcesso) {
        MostraEnvioOrdemCompra(anoProcesso, numeroProcesso);
    };
    ConnectHandler(EnviarOC1, &QAction::triggered, this, [this] {
        if (b_EnviarOrdemCompra->isEnabled())
            b_EnviarOrdemCompra->click();
    });
    ConnectHandler(HistricoProrrogao1, &QAction::triggered, this, [this] {
        if (b_HistoricoProrrogacao->isEnabled())
            b_HistoricoProrrogacao->click();
    });

    ConnectHandler(B_Localiza, &QToolButton::clicked, this, &TF_CotacaoCompra::B_LocalizaClick);
    ConnectHandler(B_Novo, &QToolButton::clicked, this, &TF_CotacaoCompra::B_NovoClick);
    ConnectHandler(B_Altera, &QToolButton::clicked, this, &TF_CotacaoCompra::B_AlteraClick);
    ConnectHandler(B_Exclui, &QToolButton::clicked, this, &TF_CotacaoCompra::B_ExcluiClick);

    // Top panel: company, period, statuses.
    auto *top = new QWidget(ClientArea());
    auto *tl = new QGridLayout(top);
    m_lblEmpresa = new QLabel(top);
    cbEmpresa = new QComboBox(top);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    cbEmpresa->setMinimumWidth(320);
    m_lblPeriodo = new QLabel(top);
    // Typed as dd/mm/yyyy; the calendar is a help.
    edDataInicial = new TDateEdit(top);
    edDataInicial->setObjectName(QStringLiteral("edDataInicial"));
    m_lblAte = new QLabel(top);
    edDataFinal = new TDateEdit(top);
    edDataFinal->setObjectName(QStringLiteral("edDataFinal"));
    tl->addWidget(m_lblEmpresa, 0, 0);
    tl->addWidget(cbEmpresa, 0, 1, 1, 3);
    tl->addWidget(m_lblPeriodo, 1, 0);
    tl->addWidget(edDataInicial, 1, 1);
    tl->addWidget(m_lblAte, 1, 2);
    tl->addWidget(edDataFinal, 1, 3);
    m_lblSituacao = new QLabel(top);
    tl->addWidget(m_lblSituacao, 0, 4);
    auto *boxes = new QWidget(top);
    auto *bl = new QGridLayout(boxes);
    bl->setContentsMargins(0, 0, 0, 0);
    // This array and the next one run in parallel, and their order must also match CaixasSituacao
    // and the box numbers in ProcessList::CodigosDaCaixa. Adding or moving a box means changing
    // all of them together.
    const char *names[] = {"chkPendente", "chkLiberadoAprovacao", "chkAprovado", "chkReprovado",
        "chkAguardandoRecebimento", "chkRecebidas", "chkBaixadas"};
    QCheckBox **targets[] = {&chkPendente, &chkLiberadoAprovacao, &chkAprovado, &chkReprovado,
        &chkAguardandoRecebimento, &chkRecebidas, &chkBaixadas};
    for (int i = 0; i < 7; ++i) {
        auto *c = new QCheckBox(boxes);
        c->setObjectName(QString::fromLatin1(names[i]));
        *targets[i] = c;
        // Four boxes per row: box 3 lands in row 0, column 3, and box 5 in row 1, column 1.
        bl->addWidget(c, i / 4, i % 4);
        // Uses clicked rather than toggled, so a user's click searches at once while a setChecked
        // from code, as in FormShow, does not.
        ConnectHandler(c, &QCheckBox::clicked, this, &TF_CotacaoCompra::B_LocalizaClick);
    }
    tl->addWidget(boxes, 0, 5, 2, 1);
    tl->setColumnStretch(6, 1);
    // The activated signal comes from the user's choice, even when the same entry is picked again,
    // and not from index changes made in code.
    ConnectHandler(cbEmpresa, &QComboBox::activated, this, &TF_CotacaoCompra::cbEmpresaCloseUp);
    // The box takes a typed company too; it is read when the focus leaves it (not when it
    // moves into the box's own list).
    cbEmpresa->setEditable(true);
    cbEmpresa->setInsertPolicy(QComboBox::NoInsert);
    OnFocusChange(this, [this](QWidget *antes, QWidget *agora) {
        // With no widget on one side, as when the focus goes to another application, the typed
        // text is left alone and no warning pops up.
        if (!antes || !agora || !cbEmpresa)
            return;
        // Counts the box, its inner line edit and the window of its drop-down list as one place,
        // so opening the list does not count as leaving the box.
        auto dentro = [this](QWidget *w) {
            if (w == cbEmpresa || cbEmpresa->isAncestorOf(w))
                return true;
            QWidget *lista = cbEmpresa->view();
            return lista && (w == lista || w->window() == lista->window());
        };
        // RunGuarded wraps the call because cbEmpresaExit may reopen the list, which can raise a
        // database error inside this focus callback.
        if (dentro(antes) && !dentro(agora))
            RunGuarded([this] { cbEmpresaExit(); });
    });

    // The grid: no editing, footer with the count.
    cxGrid1DBTableView1 = new QTableView(ClientArea());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->verticalHeader()->setDefaultSectionSize(22);
    cxGrid1DBTableView1->verticalHeader()->hide();
    // column widths follow the first rows only, not the whole list
    cxGrid1DBTableView1->horizontalHeader()->setResizeContentsPrecision(50);
    MarkAsGridPack(cxGrid1DBTableView1);
    GridModel = new ListModel(DS_Maintable, this);
    QStringList fields;
    for (const GridColumn &c : kColumns)
        fields << QString::fromLatin1(c.field);
    GridModel->SetColumns(fields);
    GridModel->ReadOnly = true;
    BindView(GridModel, cxGrid1DBTableView1);
    GridDelegate = new TCotacaoCompraGridDelegate(cxGrid1DBTableView1);
    // Found by field name, so the delegate follows the columns when kColumns is reordered. A
    // missing field would give -1, which matches no cell.
    GridDelegate->ColunaCotacoes = fields.indexOf(QStringLiteral("QTDE_GRID"));
    GridDelegate->ColunaRedespacho = fields.indexOf(QStringLiteral("REDESPACHO"));
    cxGrid1DBTableView1->setItemDelegate(GridDelegate);
    cxGridTV = cxGrid1DBTableView1;
    ConnectHandler(cxGrid1DBTableView1, &QTableView::doubleClicked, this, [this] {
        if (B_Altera->isEnabled())
            B_Altera->click();
    });
    lblRodape = new QLabel(ClientArea());
    lblRodape->setObjectName(QStringLiteral("lblRodape"));
    lblRodape->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(top);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addWidget(lblRodape);
}

// Sets all the texts again and can be called repeatedly, for instance after a change of language.
// It ends in Q_MaintableAfterOpen so that the footer and the column widths follow the new texts as
// well.
void TF_CotacaoCompra::retranslateUi()
{
    TF_EntryGrid2::retranslateUi();
    setWindowTitle(tr("Compra de Suprimentos"));
    // The controls made by buildUi are needed from here on; without them only the base texts and
    // the title are set.
    if (!B_Localiza)
        return;
    B_Localiza->setText(tr("&Localiza"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    b_EnviarOrdemCompra->setText(tr("En&viar O.C."));
    b_EnviarOrdemCompra->setToolTip(tr("Enviar a(s) orden(s) de compra do processo selecionado"));
    b_HistoricoProrrogacao->setText(tr("Histórico Prorrogação"));
    b_HistoricoProrrogacao->setToolTip(tr("Histórico de Prorrogação do processo selecionado"));
    Localiza1->setText(tr("&Localiza"));
    EnviarOC1->setText(tr("Enviar O.C."));
    HistricoProrrogao1->setText(tr("Histórico Prorrogação"));
    b_SolicitacaoCompra->setText(tr("Solicitações"));
    b_SolicitacaoCompra->setToolTip(tr("Solicitações de compra"));
    SolicitacaoCompra1->setText(tr("Solicitação de Compra"));
    m_lblEmpresa->setText(tr("Empresa"));
    m_lblPeriodo->setText(tr("Período"));
    m_lblAte->setText(tr("a"));
    m_lblSituacao->setText(tr("Situação"));
    chkPendente->setText(tr("Pendente"));
    chkLiberadoAprovacao->setText(tr("Liberado Aprovação"));
    chkAprovado->setText(tr("Aprovado"));
    chkReprovado->setText(tr("Reprovado"));
    chkAguardandoRecebimento->setText(tr("Aguardando Recebimento"));
    chkRecebidas->setText(tr("Recebidas"));
    chkBaixadas->setText(tr("Baixadas"));
    // The captions are translated when the header asks for them, so the view must be told to ask
    // again.
    if (GridModel)
        emit GridModel->headerDataChanged(Qt::Horizontal, 0, GridModel->columnCount() - 1);
    Q_MaintableAfterOpen();
}

// The position in this list is the box number that B_LocalizaClick passes to CodigosDaCaixa, so
// the order is part of the contract.
QList<QCheckBox *> TF_CotacaoCompra::CaixasSituacao() const
{
    return {chkPendente, chkLiberadoAprovacao, chkAprovado, chkReprovado, chkAguardandoRecebimento, chkRecebidas,
        chkBaixadas};
}

// Prepares the filters and then runs the first search. Dates and company must be in place before
// Q_Maintable opens, because Q_MaintableBeforeOpen reads them at that moment.
void TF_CotacaoCompra::FormShow()
{
    b_HistoricoProrrogacao->setToolTip(tr("Histórico de Prorrogação do processo selecionado"));
    const QDate hoje = DataHoraServidor().date();
    edDataFinal->setDate(hoje);
    // Both ends are included in the statement, so the period spans 31 calendar days: opened on 31
    // March it starts on 1 March. The server's date is used, not the workstation's.
    edDataInicial->setDate(hoje.addDays(-30));
    carregaEmpresas();
    SelecionaEmpresa(EmpresaAtual());
    chkPendente->setChecked(true);
    TF_EntryGrid2::FormShow();
    B_LocalizaClick();
}

// Fills the box with one entry per record of Q_Empresa, in the same order. That makes the entry
// index equal to the record number minus one, which SelecionaEmpresa and cbEmpresaExit rely on;
// sorting or filtering the box alone would break it.
void TF_CotacaoCompra::carregaEmpresas()
{
    Q_Empresa->Close();
    Q_Empresa->Open();
    const QSignalBlocker block(cbEmpresa);
    cbEmpresa->clear();
    for (int r = 0; r < Q_Empresa->RowCount(); ++r) {
        const int ci = Q_Empresa->FieldByName(QStringLiteral("codigo_empresa"))->Index();
        const int ri = Q_Empresa->FieldByName(QStringLiteral("razao_social"))->Index();
        cbEmpresa->addItem(Q_Empresa->RowValue(r, ri).toString(), Q_Empresa->RowValue(r, ci));
    }
}

// Moves Q_Empresa to the company and makes the box follow, without reopening the list. Returns
// false, leaving the box as it is, when the query is closed, the code is null or the company is
// not among the permitted ones.
bool TF_CotacaoCompra::SelecionaEmpresa(const QVariant &codigoEmpresa)
{
    if (!Q_Empresa->Active() || codigoEmpresa.isNull())
        return false;
    if (!Q_Empresa->Locate(QStringLiteral("codigo_empresa"), codigoEmpresa.toDouble()))
        return false;
    const QSignalBlocker block(cbEmpresa);
    // Record numbers start at 1 and box entries at 0: the third company is record 3, entry 2.
    cbEmpresa->setCurrentIndex(Q_Empresa->RecNo() - 1);
    return true;
}

// Reads the company from the current record of Q_Empresa rather than from the box, whose text may
// be half typed. Gives a null value when there is no company to choose from.
QVariant TF_CotacaoCompra::EmpresaSelecionada() const
{
    if (!Q_Empresa->Active() || Q_Empresa->IsEmpty())
        return QVariant();
    return Q_Empresa->FieldByName(QStringLiteral("codigo_empresa"))->Value();
}

// The dataset has to move before the list reopens, since Q_MaintableBeforeOpen takes the company
// from its current record. The status IN-list is not rewritten here; the one left by the last
// search still applies.
void TF_CotacaoCompra::cbEmpresaCloseUp()
{
    const int i = cbEmpresa->currentIndex();
    if (i < 0)
        return;
    Q_Empresa->Locate(QStringLiteral("codigo_empresa"), cbEmpresa->itemData(i).toDouble());
    Q_Maintable->Close();
    Q_Maintable->Open();
}

// Finds the box entry meant by a typed text, or -1. It tries the whole caption first, then the
// company code, then a part of the caption, which counts only if a single company contains it.
// Case is ignored throughout.
int TF_CotacaoCompra::empresaDigitada(const QString &texto) const
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return -1;
    for (int i = 0; i < cbEmpresa->count(); ++i)
        if (cbEmpresa->itemText(i).compare(t, Qt::CaseInsensitive) == 0)
            return i;
    bool numero = false;
    const qlonglong codigo = t.toLongLong(&numero);
    // A text that is a number is taken as a code and nothing else: "2" and "02" both find company
    // 2, and if there is no such code the search ends instead of matching digits inside other
    // captions.
    if (numero) {
        for (int i = 0; i < cbEmpresa->count(); ++i) {
            bool ok = false;
            if (cbEmpresa->itemData(i).toLongLong(&ok) == codigo && ok)
                return i;
        }
        return -1;
    }
    int achado = -1;
    for (int i = 0; i < cbEmpresa->count(); ++i) {
        if (cbEmpresa->itemText(i).contains(t, Qt::CaseInsensitive)) {
            if (achado >= 0)
                return -1; // names more than one company
            achado = i;
        }
    }
    return achado;
}

// Settles the text left in the box. Unchanged text keeps the current company; text that names one
// company selects it; anything else restores the current company, warns the user and sends the
// focus back.
void TF_CotacaoCompra::cbEmpresaExit()
{
    const QString texto = cbEmpresa->currentText();
    // The entry that matches the current record, or -1 when there is no company, in which case the
    // box is emptied on failure.
    const int atual = EmpresaSelecionada().isNull() ? -1 : Q_Empresa->RecNo() - 1;
    const int escolhida = (atual >= 0 && texto == cbEmpresa->itemText(atual)) ? atual : empresaDigitada(texto);
    if (escolhida < 0) {
        {
            // The blocker lives in its own scope, so the box emits signals again before the
            // message opens.
            const QSignalBlocker block(cbEmpresa);
            cbEmpresa->setCurrentIndex(atual);
            cbEmpresa->setEditText(atual >= 0 ? cbEmpresa->itemText(atual) : QString());
        }
        ShowMessageBox(MsgKind::Warning,
            texto.trimmed().isEmpty() ? tr("Informe a empresa.")
                                      : tr("Empresa não encontrada: %1.").arg(texto.trimmed()),
            MsgButtons::Ok, this);
        // back to the box for correction, once the focus change under way is over
        QMetaObject::invokeMethod(
            cbEmpresa, [box = cbEmpresa] { box->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        return;
    }
    {
        // Replaces what was typed by the full caption, so typing just "2" leaves the complete
        // entry of company 2 showing.
        const QSignalBlocker block(cbEmpresa);
        cbEmpresa->setCurrentIndex(escolhida);
        cbEmpresa->setEditText(cbEmpresa->itemText(escolhida));
    }
    // Leaving the box without a real change does not cost a new reading of the list.
    if (escolhida != atual)
        cbEmpresaCloseUp();
}

// Binds the filters from the screen at each opening, so whoever closes and reopens Q_Maintable
// gets the current company and period without passing them.
void TF_CotacaoCompra::Q_MaintableBeforeOpen()
{
    const QVariant empresa = EmpresaSelecionada();
    TParam *p = Q_Maintable->ParamByName(QStringLiteral("codigo_empresa"));
    // A cleared parameter compares as null in SQL, which matches no row: without a company the
    // list opens empty rather than showing every company's processes.
    if (empresa.isNull())
        p->Clear();
    else
        LigaCodigo(p, empresa.toLongLong());
    Q_Maintable->ParamByName(QStringLiteral("data_inicial"))->SetAsDateTime(edDataInicial->date().startOfDay());
    // The upper limit is midnight at the start of the last day. Processes created in this window
    // carry midnight as their opening date, so those opened on that day still fall within the
    // period.
    Q_Maintable->ParamByName(QStringLiteral("data_final"))->SetAsDateTime(edDataFinal->date().startOfDay());
}

// Refreshes the footer count and the column widths. Besides the opening itself, retranslateUi and
// B_ExcluiClick call it, which is why it copes with a closed dataset and shows 0 then.
void TF_CotacaoCompra::Q_MaintableAfterOpen()
{
    if (!lblRodape)
        return;
    const int n = Q_Maintable->Active() ? Q_Maintable->RecordCount() : 0;
    lblRodape->setText(TextoTotal(n));
    if (cxGrid1DBTableView1 && Q_Maintable->Active())
        cxGrid1DBTableView1->resizeColumnsToContents();
}

// Decides for the current row whether orders can be sent and whether there is history to show.
// Both start as false, so a closed or empty list, a missing field or a null status leaves the
// commands disabled.
void TF_CotacaoCompra::Q_MaintableAfterScroll()
{
    if (!b_EnviarOrdemCompra)
        return;
    bool enviar = false;
    bool historico = false;
    if (Q_Maintable->Active() && !Q_Maintable->IsEmpty()) {
        TField *codigo = Q_Maintable->FindField(QStringLiteral("codigo_situacao_compra"));
        TField *hist = Q_Maintable->FindField(QStringLiteral("existe_historico"));
        // Allows statuses 3 and 5 to 9; pending (1), awaiting approval (2) and rejected (4)
        // processes cannot have their orders sent.
        enviar = codigo && !codigo->IsNull() && ProcessList::PermiteEnviarOrdens(codigo->AsInteger());
        historico = hist && Codigo(hist) > 0;
    }
    b_EnviarOrdemCompra->setEnabled(enviar);
    EnviarOC1->setEnabled(enviar);
    b_HistoricoProrrogacao->setEnabled(historico);
    HistricoProrrogao1->setEnabled(historico);
}

// Copies the process key before opening the sending window, then searches again, as sending may
// change the status and even take the process out of the ticked ones.
void TF_CotacaoCompra::b_EnviarOrdemCompraClick()
{
    if (!Q_Maintable->Active() || Q_Maintable->IsEmpty() || !AbreEnvioOrdemCompra)
        return;
    const qint64 ano = Q_Maintable->FieldByName(QStringLiteral("ano_processo"))->AsDecimal().ParaInteiro();
    const qint64 numero = Q_Maintable->FieldByName(QStringLiteral("numero_processo"))->AsDecimal().ParaInteiro();
    // the orders' state may have changed: the list is refreshed also when the window failed
    try {
        AbreEnvioOrdemCompra(ano, numero);
    } catch (...) {
        B_LocalizaClick();
        // Passes the original error on after the refresh. Should the refresh itself fail, its
        // error takes the place of the first one.
        throw;
    }
    B_LocalizaClick();
}

void TF_CotacaoCompra::b_HistoricoProrrogacaoClick()
{
    if (!Q_Maintable->Active() || Q_Maintable->IsEmpty() || !AbreHistoricoProrrogacao)
        return;
    AbreHistoricoProrrogacao(Q_Maintable->FieldByName(QStringLiteral("id_cotacao_compra"))->AsDecimal().ParaInteiro());
}

void TF_CotacaoCompra::b_SolicitacaoCompraClick()
{
    if (AbreSolicitacaoCompra)
        AbreSolicitacaoCompra();
}

// Runs the search with the filters on screen and tries to return to the same process. It serves
// the button, the status boxes, the first showing and the refresh after sending orders.
void TF_CotacaoCompra::B_LocalizaClick()
{
    // The key must be saved before Close, which discards the current row.
    QVariantList atual;
    if (Q_Maintable->Active() && !Q_Maintable->IsEmpty())
        atual = {Q_Maintable->FieldByName(QStringLiteral("ano_processo"))->Value(),
            Q_Maintable->FieldByName(QStringLiteral("numero_processo"))->Value()};
    // The statement reads the statuses from the IN-list of key 99, so the old ones are cleared and
    // the ticked ones written before reopening. With "Pendente" and "Recebidas" ticked the codes
    // are 1, 6, 7 and 8; with no box ticked the IN-list is empty and so is the list.
    LimpaClausulaIn(ProcessList::ChaveSituacao);
    const QList<QCheckBox *> caixas = CaixasSituacao();
    for (int i = 0; i < caixas.size(); ++i)
        if (caixas[i]->isChecked())
            for (int codigo : ProcessList::CodigosDaCaixa(i))
                InsereClausulaIn(ProcessList::ChaveSituacao, codigo);
    Q_Maintable->Close();
    Q_Maintable->Open();
    if (!atual.isEmpty()) {
        try {
            // Year and number together identify the process. It may be missing from the new result
            // because its status or the period changed, and that is not an error.
            Q_Maintable->Locate(QStringLiteral("ano_processo;numero_processo"), atual);
        } catch (...) {
            // returning to the row is a convenience only
        }
    }
}

void TF_CotacaoCompra::B_NovoClick()
{
    Detalhe->NovoRegistro(Q_Maintable);
}

void TF_CotacaoCompra::B_AlteraClick()
{
    if (!Q_Maintable->Active() || Q_Maintable->IsEmpty())
        return;
    Detalhe->AlteraRegistro(Q_Maintable);
}

void TF_CotacaoCompra::B_ExcluiClick()
{
    if (!Q_Maintable->Active() || Q_Maintable->IsEmpty())
        return;
    Detalhe->ExcluiRegistro(Q_Maintable);
    // A deletion does not reopen the list, so the count in the footer is brought up to date here.
    Q_MaintableAfterOpen();
}

// Fills a new row with the values the list's statement would have returned for it, computed
// columns included, so the grid shows it properly without a new search. For process 153 of 2024
// PROCESSO_COMPRA becomes "2024/153", the same form the statement builds.
void TF_CotacaoCompra::Q_MaintableAfterInsert()
{
    auto set = [this](const char *field, const QVariant &v) {
        Q_Maintable->FieldByName(QString::fromLatin1(field))->SetValue(v);
    };
    // The number is assigned when the row is inserted, not when it is posted, so the user sees it
    // while filling in the process.
    const qint64 numero = ProximoSequencial(QStringLiteral("KORVA_MAT.SQ_NUMERO_PROCESSO_COMPRA"));
    // One reading of the server clock gives the year and the opening date, so a process
    // created at New Year never mixes two years.
    const QDateTime agora = DataHoraServidor();
    const int ano = agora.date().year();
    set("NUMERO_PROCESSO", numero);
    set("ANO_PROCESSO", ano);
    set("PROCESSO_COMPRA", QStringLiteral("%1/%2").arg(ano).arg(numero));

    std::unique_ptr<TQuery> local(
        AbreConsulta(QStringLiteral("SELECT SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL FROM KORVA_MAT.Local_Entrega\n"
                                    "WHERE  Local_Default=1")));
    // Without a default delivery place both fields stay empty, and the user has to choose one.
    if (!local->IsEmpty()) {
        set("SEQUENCIAL_LOCAL_ENTREGA", local->FieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"))->Value());
        set("DESCRICAO_LOCAL", local->FieldByName(QStringLiteral("DESCRICAO_LOCAL"))->Value());
    }

    // The defaults that follow agree with the status rules of the statement: SITUACAO "D" differs
    // from "E", which yields status 1, pending. The month is padded as the server does it, March
    // being "03". The status text is stored in Portuguese because ListModel translates it by code,
    // and 0 of 0 suppliers gives "vermelho", since the test for zero closed ones comes first.
    const QDate hoje = agora.date();
    set("DATA_ABERTURA", hoje.startOfDay());
    set("MES_ABERTURA", QStringLiteral("%1").arg(hoje.month(), 2, 10, QLatin1Char('0')));
    set("ANO_ABERTURA", QString::number(hoje.year()));
    set("CODIGO_EMPRESA", EmpresaSelecionada());
    set("NOME_USUARIO", UsuarioAtual());
    set("SITUACAO", QStringLiteral("D"));
    set("SITUACAO_COMPRA", ProcessList::TextoSituacao(1));
    set("CODIGO_SITUACAO_COMPRA", 1.0);
    set("REDESPACHO", 0.0);
    set("QTDE_ENCERRADA", 0.0);
    set("QTDE_TOTAL", 0.0);
    set("QTDE_GRID", QStringLiteral("0/0"));
    set("SITUACAO_COR_GRID", ProcessList::CorCotacoes(0, 0));
}

// Saves a new process at once and gives it its quotation, without which the list's statement would
// not show it. An empty id_cotacao_compra marks the row as new; changes to an existing process
// stay in the cache here and are left to whoever applies them.
void TF_CotacaoCompra::Q_MaintableAfterPost()
{
    if (m_posting || !Q_Maintable->FieldByName(QStringLiteral("id_cotacao_compra"))->IsNull())
        return;
    const QVariant ano = Q_Maintable->FieldByName(QStringLiteral("ano_processo"))->Value();
    const QVariant numero = Q_Maintable->FieldByName(QStringLiteral("numero_processo"))->Value();
    TDatabase *db = Q_Maintable->Database();
    // Joins a transaction that is already running. Note that the commit and the rollback below
    // then end that one too, along with any earlier work in it.
    if (!db->InTransaction())
        db->StartTransaction();
    try {
        // The process row goes first, so that the quotation inserted next refers to a process that
        // is already there.
        Q_Maintable->ApplyUpdates();
        TQuery bloco;
        bloco.SetDatabaseName(QStringLiteral("Data_Base"));
        // The "not exists" condition keeps this to one quotation per process: if there is one
        // already, nothing is inserted and the existing id is read below.
        bloco.SQL.SetText(QStringLiteral(
            "insert into korva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)\n"
            "select nextval('korva_mat.sq_cotacao_compra'), :ano_processo, :numero_processo\n"
            " where not exists (select 1 from korva_mat.cotacao_compra\n"
            "                    where ano_processo = :ano_processo and numero_processo = :numero_processo)"));
        LigaCodigo(bloco.ParamByName(QStringLiteral("ano_processo")), ano.toLongLong());
        LigaCodigo(bloco.ParamByName(QStringLiteral("numero_processo")), numero.toLongLong());
        bloco.ExecSQL();
        if (db->InTransaction())
            db->Commit();
    } catch (...) {
        if (db->InTransaction())
            db->Rollback();
        throw;
    }
    // Empties the cache of pending changes, and only after the server has committed. After a
    // rollback the exception has already left the method, so the changes remain pending.
    Q_Maintable->CommitUpdates();

    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    // Reads the id back by the process key, because the insert does not return it and the
    // quotation may have existed before.
    q.SQL.SetText(QStringLiteral("select id_cotacao_compra from korva_mat.cotacao_compra\n"
                                 " where ano_processo = :ano_processo and numero_processo = :numero_processo"));
    LigaCodigo(q.ParamByName(QStringLiteral("ano_processo")), ano.toLongLong());
    LigaCodigo(q.ParamByName(QStringLiteral("numero_processo")), numero.toLongLong());
    q.Open();
    if (!q.IsEmpty()) {
        // The Post below fires this same event again; the flag makes that nested call return
        // immediately, so the id is stored in the row without starting a second save.
        m_posting = true;
        try {
            Q_Maintable->Edit();
            Q_Maintable->FieldByName(QStringLiteral("ID_COTACAO_COMPRA"))
                ->SetValue(q.FieldByName(QStringLiteral("id_cotacao_compra"))->Value());
            Q_Maintable->Post();
        } catch (...) {
            // Reset on failure too, otherwise the next new process would be posted without being
            // saved or given a quotation.
            m_posting = false;
            throw;
        }
        m_posting = false;
    }
}

// Deletes what depends on the process before the process itself: first the quotation's history and
// suppliers, which are found through the quotation, then the quotation. The statements run on the
// server straight away, not through the cached updates, and no transaction is started or ended
// here, so undoing them depends on one opened by the caller.
void TF_CotacaoCompra::Q_MaintableBeforeDelete()
{
    const qint64 ano = Codigo(Q_Maintable->FieldByName(QStringLiteral("ano_processo")));
    const qint64 numero = Codigo(Q_Maintable->FieldByName(QStringLiteral("numero_processo")));
    const char *statements[] = {
        "delete from korva_mat.hist_alt_cotacao_compra\n"
        " where id_cotacao_compra in (select id_cotacao_compra from korva_mat.cotacao_compra\n"
        "                              where ano_processo = :ano_processo and numero_processo = :numero_processo)",
        "delete from korva_mat.cotacao_compra_fornecedor\n"
        " where id_cotacao_compra in (select id_cotacao_compra from korva_mat.cotacao_compra\n"
        "                              where ano_processo = :ano_processo and numero_processo = :numero_processo)",
        "delete from korva_mat.cotacao_compra\n"
        " where ano_processo = :ano_processo and numero_processo = :numero_processo",
    };
    // The order of the array matters: once the quotation is gone, the subselects of the first two
    // statements would find no id and leave their rows behind.
    for (const char *s : statements) {
        TQuery q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromLatin1(s));
        LigaCodigo(q.ParamByName(QStringLiteral("ano_processo")), ano);
        LigaCodigo(q.ParamByName(QStringLiteral("numero_processo")), numero);
        q.ExecSQL();
    }
}

// Builds the web address of a quotation and leaves it in URLcriptografado instead of returning it.
// The parameters are those of the current process's company, not of the company box, so the list
// must be on the right row.
void TF_CotacaoCompra::LinkCotacaoWebFornecedor(qint64 IdCotacaoCompra)
{
    // Cleared first, so a failure leaves an empty address rather than that of the previous
    // quotation.
    URLcriptografado.clear();
    try {
        Q_Parametros->Close();
        LigaCodigo(Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")),
            Codigo(Q_Maintable->FieldByName(QStringLiteral("codigo_empresa"))));
        Q_Parametros->Open();
        const QString base = Q_Parametros->FieldByName(QStringLiteral("URL_CRIPTOGRAFIA_COTACAO"))->AsString();
        // The id is appended directly to the configured address, with no separator added: for
        // quotation 512 the request ends in "512". The token that comes back is joined to the
        // second address in the same way.
        const QString token = FetchQuotedToken(base + QString::number(IdCotacaoCompra), ReadWebServiceCredentials());
        URLcriptografado = Q_Parametros->FieldByName(QStringLiteral("URL_PROCESSO_WEB"))->AsString() + token;
    } catch (...) {
        // Any error, whether from the database or from the web service, is reported with this one
        // message, and its original detail is not passed on.
        DatabaseError(tr("Erro ao comunicar com o servidor referente ao Processo WEB!"));
    }
}

// A window coming back from the task bar (a spontaneous show) keeps what it shows; only
// an opening runs the show handler.
void TF_CotacaoCompra::showEvent(QShowEvent *e)
{
    // FormShow resets the period and the company, so running it on a mere restore would throw away
    // the user's filters.
    if (e->spontaneous())
        TF_FormBase::showEvent(e);
    else
        TF_EntryGrid2::showEvent(e);
}

} // namespace korva
