/*
 * Lets the user pick which approved orders of one purchasing process go to their suppliers, and in
 * which format, then queues e-mails and previews the printed ones. MostraEnvioOrdemCompra binds
 * the process and opens the list before the window is shown; the first show loads the senders and
 * opens a second connection for the attachments. Sending splits the ticked rows: e-mail rows go
 * one by one through enviaEmail and EnfileiraEmail, the rest into one preview, and both ways end
 * in marcaEnviada. The grid's changes stay in the dataset's cache.
 */
#include "purchasing/processes/sending/U_CotacaoCompraEnviarOrdemCompra.h"

#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "framework/ExceptionHandler.h"
#include "framework/controls/CheckColumnModel.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/PrivateFiles.h"
#include "framework/controls/BindView.h"
#include "framework/notify/U_Notify.h"
#include "framework/reports/U_Preview.h"
#include "module/GlobalRoutines.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/documents/order/OrderDocument.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/processes/sending/OrderSendingSql.h"
#include "purchasing/quotation/FieldValues.h"
#include "purchasing/quotation/QuotationStatements.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

using namespace purchasing;

namespace {

// IN-list keys of the orders to print and to e-mail.
constexpr int kChaveImpressas = 1;
// Kept apart from the printed key, so that the two sets of order numbers do not mix in one report.
constexpr int kChaveEmail = 2;
// Notification process of purchase orders.
constexpr int kProcessoNotificacao = 2;

// Compared with the stored value of FORMA_ENVIO, so it has to match the SQL literal and the entry
// in kFormatos, not the translated text.
const char *const kImpresso = "Impresso";
// QT_TRANSLATE_NOOP only marks the texts for the translation files; the array keeps the
// untranslated values that go into the dataset.
const char *const kFormatos[] = {QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraEnviarOrdemCompra", "Impresso"),
    QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraEnviarOrdemCompra", "E-Mail"),
    QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraEnviarOrdemCompra", "Web")};

// The context must be the one used in kFormatos, or the lookup finds nothing. A text without a
// translation comes back unchanged.
QString traduzido(const QString &formato)
{
    return QCoreApplication::translate("korva::TF_CotacaoCompraEnviarOrdemCompra", formato.toUtf8().constData());
}

// Takes the row as an argument, so loops need not move the current record and the grid's selection
// with it. A column that does not exist gives an invalid QVariant.
QVariant valorNaLinha(const TDataSet *ds, int linha, const char *campo)
{
    const TField *f = ds->FindField(QString::fromLatin1(campo));
    return f ? ds->RowValue(linha, f->Index()) : QVariant();
}

// A missing column, a null and a value that is not a number all give 0, so a caller cannot tell
// them from a real 0.
qint64 inteiroNaLinha(const TDataSet *ds, int linha, const char *campo)
{
    DecimalExato d;
    const QVariant v = valorNaLinha(ds, linha, campo);
    return (!v.isNull() && VariantToDecimal(v, d)) ? d.ParaInteiro() : 0;
}

// The suppliers' grid: "Código", "Fornecedor", "Formato Envio" (a choice), "Enviar" (a
// check box). Changes are posted at once into the dataset's cache.
class GradeFornecedores : public CheckColumnModel
{
public:
    using Coluna = TF_CotacaoCompraEnviarOrdemCompra::Coluna;
    GradeFornecedores(TDataSource *source, QObject *parent)
        : CheckColumnModel(source, parent, Coluna::ColEnviar, QStringLiteral("ENVIAR_ORDEM"))
    { }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Row headers and other roles, such as alignment, are left to the base model.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return TDataSetModel::headerData(section, orientation, role);
        switch (section) {
        case Coluna::ColCodigo:
            return TF_CotacaoCompraEnviarOrdemCompra::tr("Código");
        case Coluna::ColFornecedor:
            return TF_CotacaoCompraEnviarOrdemCompra::tr("Fornecedor");
        case Coluna::ColFormatoEnvio:
            return TF_CotacaoCompraEnviarOrdemCompra::tr("Formato Envio");
        case Coluna::ColEnviar:
            return TF_CotacaoCompraEnviarOrdemCompra::tr("Enviar");
        }
        return {};
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !DataSet() || !DataSet()->Active())
            return {};
        // Only the displayed text is translated. The edit role keeps the stored value, which the
        // delegate needs to find the entry in its list.
        if (index.column() == Coluna::ColFormatoEnvio && role == Qt::DisplayRole)
            return traduzido(TDataSetModel::data(index, Qt::EditRole).toString());
        return CheckColumnModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The column gets its own flags, so its cells can be edited whatever the base model would
        // answer for them.
        if (index.isValid() && index.column() == Coluna::ColFormatoEnvio)
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        return CheckColumnModel::flags(index);
    }

    // Handles the format column itself and leaves the others, the check box among them, to
    // CheckColumnModel. False tells the view that nothing was stored.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        TDataSet *ds = DataSet();
        if (!index.isValid() || index.column() != Coluna::ColFormatoEnvio)
            return CheckColumnModel::setData(index, value, role);
        if (!ds || !ds->Active() || role != Qt::EditRole)
            return false;
        try {
            ds->GotoRow(index.row());
            // If the dataset did not land on the wanted row, editing now would change another
            // supplier's format.
            if (ds->CurrentRow() != index.row())
                return false;
            ds->Edit();
            ds->FieldByName(QStringLiteral("FORMA_ENVIO"))->SetAsString(value.toString());
            // With cached updates the post stays in this window and writes nothing to the
            // database.
            ds->Post();
            emit dataChanged(index, index);
            return true;
        } catch (...) {
            // A failed assignment or post would otherwise leave the record in edit mode. The error
            // is reported here and not thrown on, because the caller is Qt's view code, which does
            // not expect exceptions.
            if (ds->State() == dsEdit)
                ds->Cancel();
            ReportDataError(std::current_exception());
        }
        return false;
    }
};

// "Formato Envio": a choice of "Impresso", "E-Mail" and "Web" (shown translated, stored as
// they stand).
class FormatoEnvioDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cmbFormatoEnvio"));
        // Each entry carries the translated text for the eye and the stored value as its data;
        // setModelData writes the data.
        for (const char *f : kFormatos)
            combo->addItem(traduzido(QString::fromLatin1(f)), QString::fromLatin1(f));
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        // findData gives -1 for a null or unknown format, and qMax turns that into 0, so the
        // editor then starts on "Impresso".
        const int i = combo->findData(index.data(Qt::EditRole).toString());
        combo->setCurrentIndex(qMax(0, i));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        model->setData(index, combo->currentData(), Qt::EditRole);
    }
};

} // namespace

// Prepares the queries but opens none: their parameters get types here and values later, from
// MostraEnvioOrdemCompra, FormShow and the send itself. buildUi must follow the queries, since the
// grid model is built on DS_Fornecedor.
TF_CotacaoCompraEnviarOrdemCompra::TF_CotacaoCompraEnviarOrdemCompra(QWidget *parent) : TF_Single_Form(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraEnviarOrdemCompra"));

    Q_Fornecedor = NovaConsulta(this, QStringLiteral("Q_Fornecedor"), SqlFornecedoresOrdemCompra());
    Q_Fornecedor->ParamByName(QStringLiteral("ano_processo"))->SetDataType(ftFloat);
    Q_Fornecedor->ParamByName(QStringLiteral("numero_processo"))->SetDataType(ftFloat);
    // the choices stay in the window: no update object
    Q_Fornecedor->SetCachedUpdates(true);
    DS_Fornecedor = NovaFonte(this, QStringLiteral("DS_Fornecedor"), Q_Fornecedor);

    qryRemetente = NovaConsulta(this, QStringLiteral("qryRemetente"), SqlRemetentes());
    qryRemetente->ParamByName(QStringLiteral("id_processo"))->SetDataType(ftFloat);
    qryRemetente->ParamByName(QStringLiteral("usuario"))->SetDataType(ftString);
    qryDadosEmail = NovaConsulta(this, QStringLiteral("qryDadosEmail"), SqlDadosEmail());
    qryDadosEmail->ParamByName(QStringLiteral("ano_ordem_compra"))->SetDataType(ftFloat);
    qryDadosEmail->ParamByName(QStringLiteral("numero_ordem_compra"))->SetDataType(ftFloat);
    qryEntidade = NovaConsulta(this, QStringLiteral("qryEntidade"), SqlEmailsCompraEntidade());
    qryEntidade->ParamByName(QStringLiteral("id_entidade"))->SetDataType(ftFloat);
    // Built by hand and not through NovaConsulta, as it belongs to the dbAnexo connection, which
    // conectaAnexos creates when the window is first shown.
    qryAnexos = new TQuery(this);
    qryAnexos->SetName(QStringLiteral("qryAnexos"));
    qryAnexos->SetDatabaseName(QStringLiteral("dbAnexo"));
    qryAnexos->SQL.SetText(SqlAnexosSolicitacoes());
    qryAnexos->ParamByName(QStringLiteral("ano_processo"))->SetDataType(ftFloat);
    qryAnexos->ParamByName(QStringLiteral("numero_processo"))->SetDataType(ftFloat);

    Relatorio = new TOrderDocument(this);
    buildUi();
    resize(620, 420);
    // The class name is spelled out because a constructor does not dispatch to an override in a
    // derived class.
    TF_CotacaoCompraEnviarOrdemCompra::retranslateUi();
}

// The query is closed before its connection goes. As a child object it is deleted only after this
// body has run, and would otherwise outlive the connection while still open. This repeats
// closeEvent for a window destroyed without being closed.
TF_CotacaoCompraEnviarOrdemCompra::~TF_CotacaoCompraEnviarOrdemCompra()
{
    qryAnexos->Close();
    DBSolicitacao.reset();
}

void TF_CotacaoCompraEnviarOrdemCompra::buildUi()
{
    b_Enviar = AddToolButton(QStringLiteral("b_Enviar"), QString(), QString(), QStyle::SP_ArrowForward, true, B_Sair);
    b_SelecionarTodos = AddToolButton(
        QStringLiteral("b_SelecionarTodos"), QString(), QString(), QStyle::SP_DialogApplyButton, true, B_Sair);
    Enviar1 = AddMenuItem(PopupMenu3, QStringLiteral("Enviar1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_E));
    SelecionarTodos1 =
        AddMenuItem(PopupMenu3, QStringLiteral("SelecionarTodos1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_L));
    ConnectHandler(b_Enviar, &QToolButton::clicked, this, &TF_CotacaoCompraEnviarOrdemCompra::b_EnviarClick);
    ConnectHandler(
        b_SelecionarTodos, &QToolButton::clicked, this, &TF_CotacaoCompraEnviarOrdemCompra::b_SelecionarTodosClick);
    // The menu entries click the buttons and do not call the handlers, so a disabled button blocks
    // its shortcut too.
    ConnectHandler(Enviar1, &QAction::triggered, this, [this] {
        if (b_Enviar->isEnabled())
            b_Enviar->click();
    });
    ConnectHandler(SelecionarTodos1, &QAction::triggered, this, [this] {
        if (b_SelecionarTodos->isEnabled())
            b_SelecionarTodos->click();
    });

    GridModel = new GradeFornecedores(DS_Fornecedor, this);
    // The order must follow the Coluna enumeration, because headers, flags, check box and delegate
    // all find their column by position.
    GridModel->SetColumns({QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"),
        QStringLiteral("FORMA_ENVIO"), QStringLiteral("ENVIAR_ORDEM")});
    cxGrid1DBTableView1 = new QTableView(ClientArea());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectItems);
    cxGrid1DBTableView1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1DBTableView1->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    cxGrid1DBTableView1->verticalHeader()->hide();
    BindView(GridModel, cxGrid1DBTableView1);
    // The view does not take ownership of a delegate, so it is made a child of the view to be
    // deleted with it.
    cxGrid1DBTableView1->setItemDelegateForColumn(ColFormatoEnvio, new FormatoEnvioDelegate(cxGrid1DBTableView1));
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(false);

    pnlRemetente = new QGroupBox(ClientArea());
    pnlRemetente->setObjectName(QStringLiteral("pnlRemetente"));
    cmbRemetente = new QComboBox(pnlRemetente);
    cmbRemetente->setObjectName(QStringLiteral("cmbRemetente"));
    auto *rl = new QHBoxLayout(pnlRemetente);
    rl->addWidget(cmbRemetente);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addWidget(pnlRemetente);
}

// Texts are set here and not in buildUi, so that a change of language can run this again.
void TF_CotacaoCompraEnviarOrdemCompra::retranslateUi()
{
    TF_Single_Form::retranslateUi();
    setWindowTitle(tr("Enviar Orden(s) de Compra"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
    // The buttons exist only after buildUi; a call before that stops here.
    if (!b_Enviar)
        return;
    b_Enviar->setText(tr("&Enviar"));
    b_Enviar->setToolTip(tr("Enviar a(s) orden(s) de compra"));
    b_SelecionarTodos->setText(tr("Se&lecionar Todos"));
    b_SelecionarTodos->setToolTip(tr("Selecionar todos os fornecedores"));
    Enviar1->setText(tr("&Enviar"));
    SelecionarTodos1->setText(tr("Se&lecionar Todos"));
    pnlRemetente->setTitle(tr("Remetente"));
    // The model translates its headers when asked, so the view must be told to ask again.
    if (GridModel)
        emit GridModel->headerDataChanged(Qt::Horizontal, 0, GridModel->columnCount() - 1);
}

void TF_CotacaoCompraEnviarOrdemCompra::showEvent(QShowEvent *e)
{
    TF_Single_Form::showEvent(e);
    // Qt sends a show event again whenever a hidden window reappears. Without the flag that would
    // reset the chosen sender and reconnect the attachments.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

// Frees the second connection on closing and does not wait for the object's destruction. The query
// goes first, since it runs on that connection.
void TF_CotacaoCompraEnviarOrdemCompra::closeEvent(QCloseEvent *e)
{
    qryAnexos->Close();
    DBSolicitacao.reset();
    TF_Single_Form::closeEvent(e);
}

// Loads what the window needs around the list, which is already open by now. The block size must
// be known before conectaAnexos, which writes it into the connection's parameters.
void TF_CotacaoCompraEnviarOrdemCompra::FormShow()
{
    retranslateUi();
    // senders of purchase-order notifications
    qryRemetente->Close();
    LigaCodigo(qryRemetente->ParamByName(QStringLiteral("id_processo")), kProcessoNotificacao);
    qryRemetente->ParamByName(QStringLiteral("usuario"))->SetAsString(UsuarioAtual().trimmed());
    qryRemetente->Open();
    cmbRemetente->clear();
    for (int i = 0; i < qryRemetente->RowCount(); ++i)
        cmbRemetente->addItem(valorNaLinha(qryRemetente, i, "REMETENTE").toString());
    // Row 0 is the process's default sender when there is one, otherwise the user's first address.
    // With -1 the text is empty and EnfileiraEmail refuses to send.
    cmbRemetente->setCurrentIndex(cmbRemetente->count() > 0 ? 0 : -1);

    // the attachment size limit and the block size of the attachment connection
    {
        TQuery q;
        PreparaConsulta(q, SqlTamanhoMaximoAnexo());
        q.Open();
        TamanhoMaximoAnexo = QVariant();
        TamanhoBloco = 0;
        if (!q.IsEmpty()) {
            TField *f = q.FieldByName(QStringLiteral("TAMANHO_MAXIMO_ANEXO"));
            if (!f->IsNull())
                TamanhoMaximoAnexo = QVariant::fromValue(f->AsDecimal());
            // A limit of 10 gives (10 + 5) * 1024 = 15360, some room above the largest attachment
            // allowed.
            TamanhoBloco = (f->AsDecimal().ParaInteiro() + 5) * 1024;
        }
    }
    // Also fetches the attachments of the process, through the new connection.
    conectaAnexos();
    // The model may have no columns yet, and setting the resize mode of a column that is not there
    // would fail.
    if (GridModel->columnCount() > ColFornecedor) {
        cxGrid1DBTableView1->resizeColumnsToContents();
        cxGrid1DBTableView1->horizontalHeader()->setSectionResizeMode(ColFornecedor, QHeaderView::Stretch);
    }
    // Starts on the check box of the first order, ready for the keyboard.
    if (cxGrid1DBTableView1->model()->rowCount() > 0)
        cxGrid1DBTableView1->setCurrentIndex(GridModel->index(0, ColEnviar));
    cxGrid1DBTableView1->setFocus();
}

// Opens a connection for the attachments alone, so that the large block settings do not touch the
// main one. It is a clone of the open connection with its own parameters, role and session
// settings. Any former clone is released first, after closing the query that uses it.
void TF_CotacaoCompraEnviarOrdemCompra::conectaAnexos()
{
    qryAnexos->Close();
    DBSolicitacao.reset();
    TDatabase *principal = TDatabase::FindDatabase(QStringLiteral("Data_Base"));
    if (!principal || !principal->Connected())
        DatabaseError(QStringLiteral("Database 'Data_Base' is not connected"));
    // server, database, user and password come from the open connection itself
    DBSolicitacao = principal->CloneConnection(QStringLiteral("dbAnexo"));
    QStringList params;
    for (const QString &linha : DBSolicitacao->Params) {
        // Compares the name before the "=" without regard to case, so an inherited "Blob Size=32"
        // is dropped and the values added below are the only ones.
        const QString nome = linha.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        if (nome != QLatin1String("BLOB SIZE") && nome != QLatin1String("BLOBS TO CACHE"))
            params << linha;
    }
    params << QStringLiteral("BLOB SIZE=%1").arg(TamanhoBloco) << QStringLiteral("BLOBS TO CACHE=%1").arg(TamanhoBloco);
    DBSolicitacao->Params = params;
    // as the module's own connection: the buyer's role and the session's conventions
    DBSolicitacao->Execute(QStringLiteral("SET ROLE KORVA_USER"));
    DBSolicitacao->Execute(QStringLiteral("CALL KORVA.SET_NLS_PARAMETERS()"));

    qryAnexos->SetDatabase(DBSolicitacao.get());
    // Takes the process from the list's parameters, so these must have been bound before the
    // window is shown.
    qryAnexos->ParamByName(QStringLiteral("ano_processo"))
        ->SetValue(Q_Fornecedor->ParamByName(QStringLiteral("ano_processo"))->Value());
    qryAnexos->ParamByName(QStringLiteral("numero_processo"))
        ->SetValue(Q_Fornecedor->ParamByName(QStringLiteral("numero_processo"))->Value());
    qryAnexos->Open();
}

// Reads the bound parameter and not a row, so it also works when the process has no approved
// order. NumeroProcesso does the same.
qint64 TF_CotacaoCompraEnviarOrdemCompra::AnoProcesso() const
{
    return Q_Fornecedor->ParamByName(QStringLiteral("ano_processo"))->Value().toLongLong();
}

qint64 TF_CotacaoCompraEnviarOrdemCompra::NumeroProcesso() const
{
    return Q_Fornecedor->ParamByName(QStringLiteral("numero_processo"))->Value().toLongLong();
}

// The folder is made on first use and then kept, so the PDF and the attachments of one window
// share it.
QString TF_CotacaoCompraEnviarOrdemCompra::PastaTemporaria()
{
    if (m_pasta.isEmpty())
        m_pasta = PastaPrivada(this);
    return m_pasta;
}

// Ticks the orders already sent as well, so sending after this repeats them unless the user
// unticks them.
void TF_CotacaoCompraEnviarOrdemCompra::b_SelecionarTodosClick()
{
    if (!Q_Fornecedor->Active())
        return;
    Q_Fornecedor->CheckBrowseMode();
    // The loop moves the current record; the old position is restored afterwards.
    const int atual = Q_Fornecedor->CurrentRow();
    Q_Fornecedor->DisableControls();
    try {
        for (int i = 0; i < Q_Fornecedor->RowCount(); ++i) {
            Q_Fornecedor->GotoRow(i);
            Q_Fornecedor->Edit();
            Q_Fornecedor->FieldByName(QStringLiteral("ENVIAR_ORDEM"))->SetAsInteger(1);
            Q_Fornecedor->Post();
        }
        if (atual >= 0)
            Q_Fornecedor->GotoRow(atual);
    } catch (...) {
        // Controls are switched back on before the exception goes on. Without this the grid would
        // stay frozen after an error.
        Q_Fornecedor->EnableControls();
        throw;
    }
    Q_Fornecedor->EnableControls();
}

// Sorts the ticked rows into printed and e-mailed ones, sends the e-mails first and then opens the
// preview. Orders e-mailed before a refusal remain queued and marked, but the printed ones are not
// reached.
void TF_CotacaoCompraEnviarOrdemCompra::b_EnviarClick()
{
    if (!Q_Fornecedor->Active())
        return;
    Q_Fornecedor->CheckBrowseMode();
    // The lists outlive a click. Without clearing them, orders ticked in an earlier send would
    // come along again.
    LimpaClausulaIn(kChaveImpressas);
    LimpaClausulaIn(kChaveEmail);
    bool algum = false;
    QList<int> porEmail;
    for (int i = 0; i < Q_Fornecedor->RowCount(); ++i) {
        if (valorNaLinha(Q_Fornecedor, i, "ENVIAR_ORDEM").toInt() != 1)
            continue;
        algum = true;
        const qint64 numero = inteiroNaLinha(Q_Fornecedor, i, "NUMERO_ORDEM_COMPRA");
        // e-mail and web alike
        if (valorNaLinha(Q_Fornecedor, i, "FORMA_ENVIO").toString() == QLatin1String(kImpresso)) {
            InsereClausulaIn(kChaveImpressas, numero);
        } else {
            InsereClausulaIn(kChaveEmail, numero);
            // Keeps the row index and not the order number, because enviaEmail reads the
            // supplier's other fields from that row.
            porEmail << i;
        }
    }
    if (!algum) {
        ShowMessageBox(MsgKind::Error,
            tr("É necessário informar o(s) fornecedor(es) que deseja enviar a ordem de compra !"), MsgButtons::Ok,
            this);
        return;
    }
    // The question appears only if there is something to e-mail. A "no" skips the e-mails and
    // still goes on to the printed orders.
    if (!porEmail.isEmpty() && AskYesNo(tr("Deseja enviar o E-Mail para todos os fornecedores selecionados ?"), this)) {
        for (int linha : porEmail)
            if (!enviaEmail(linha))
                return; // a refusal ends the whole send
    }

    // the printed orders in one preview, of the year of the grid's last row
    const qint64 ano = inteiroNaLinha(Q_Fornecedor, Q_Fornecedor->RowCount() - 1, "ANO_ORDEM_COMPRA");
    // Has to be set on every send, since enviaEmail clears it on the same document object.
    Relatorio->OrdemProduzida = [this](qint64 a, qint64 n) {
        marcaEnviada(a, n);
    };
    Relatorio->Abre(kChaveImpressas, 0, ano);
    // Happens, for instance, when the ticked orders all go by e-mail; an empty preview is not
    // opened.
    if (Relatorio->Vazio())
        return;
    std::unique_ptr<TF_Preview> preview(new TF_Preview(this));
    preview->Execute(Relatorio->Report());
}

// Sends one order: company data, PDF, tags, queue, mark, in that order. EnfileiraEmail attaches
// the file, so the export must be finished before it is called. False means the user has already
// seen a message and nothing was marked.
bool TF_CotacaoCompraEnviarOrdemCompra::enviaEmail(int linha)
{
    const qint64 ano = inteiroNaLinha(Q_Fornecedor, linha, "ANO_ORDEM_COMPRA");
    const qint64 numero = inteiroNaLinha(Q_Fornecedor, linha, "NUMERO_ORDEM_COMPRA");

    // the company's data, by the workspace's statement of them
    if (!m_dadosEmpresa) {
        // Created at the first e-mail and reused for the later ones; it is closed and bound again
        // for each row, since the orders may belong to different companies.
        m_dadosEmpresa = NovaConsulta(this, QStringLiteral("Q_Dados_Empresa"), SqlDadosEmpresa());
        m_dadosEmpresa->ParamByName(QStringLiteral("CODIGO_EMPRESA"))->SetDataType(ftFloat);
    }
    TQuery *dados = m_dadosEmpresa;
    dados->Close();
    LigaCodigo(
        dados->ParamByName(QStringLiteral("CODIGO_EMPRESA")), inteiroNaLinha(Q_Fornecedor, linha, "CODIGO_EMPRESA"));
    dados->Open();

    // the order alone as a PDF file; it is marked sent once its e-mail is queued
    Relatorio->OrdemProduzida = nullptr;
    Relatorio->Abre(kChaveEmail, numero, ano);
    const QString pdf = ArquivoNaPasta(PastaTemporaria(), QStringLiteral("ORDEM_COMPRA.PDF"));
    Relatorio->Report()->ExportPdf(pdf);

    // Without a company row, or without the column, the tag gets an empty text and the e-mail can
    // still go out.
    auto empresa = [&](const char *campo) {
        const TField *f = dados->IsEmpty() ? nullptr : dados->FindField(QString::fromLatin1(campo));
        return f ? f->AsString() : QString();
    };
    // Process 37 of 2024 gives "2024/37", the same form the SQL gives to order numbers.
    const QString processo = QStringLiteral("%1/%2").arg(AnoProcesso()).arg(NumeroProcesso());
    TEntidade entidade;
    entidade.idEntidade = valorNaLinha(Q_Fornecedor, linha, "ID_ENTIDADE");
    entidade.adicionarTag(QStringLiteral("<LISTA_ANEXO>"), QFileInfo(pdf).fileName());
    entidade.adicionarTag(QStringLiteral("<NUMERO_PROCESSO>"), processo);
    entidade.adicionarTag(
        QStringLiteral("<NUMERO_ORDEM_COMPRA>"), valorNaLinha(Q_Fornecedor, linha, "ORDEM_COMPRA_FORNECEDOR"));
    entidade.adicionarTag(QStringLiteral("<LINK_COTACAO>"), empresa("LINK_COTACAO_WEB"));
    entidade.adicionarTag(QStringLiteral("<NOME_COMPRADOR>"), empresa("NOME_COMPRADOR"));
    entidade.adicionarTag(QStringLiteral("<E_MAIL_COMPRADOR>"), empresa("E_MAIL_COMPRADOR"));
    entidade.adicionarTag(QStringLiteral("<RAZAO_SOCIAL_EMPRESA>"), empresa("RAZAO_SOCIAL_EMPRESA"));
    entidade.adicionarTag(QStringLiteral("<ENDERECO_EMPRESA>"), empresa("ENDERECO_EMPRESA"));
    entidade.adicionarTag(QStringLiteral("<FONE_EMPRESA>"), empresa("FONE_EMPRESA"));
    entidade.adicionarTag(
        QStringLiteral("<RAZAO_SOCIAL_FORNECEDOR>"), valorNaLinha(Q_Fornecedor, linha, "RAZAO_SOCIAL_FORNECEDOR"));
    entidade.adicionarTag(QStringLiteral("<NOME_VENDEDOR>"), valorNaLinha(Q_Fornecedor, linha, "NOME_VENDEDOR"));

    if (!EnfileiraEmail(linha, pdf, entidade))
        return false;
    // Comes after the queuing, so a refused e-mail leaves the order open for another try.
    marcaEnviada(ano, numero);
    return true;
}

// Marks the order in the database and then adjusts the process list behind this window, if it
// shows this process. Reached from the e-mail path and from the document's callback during
// printing.
void TF_CotacaoCompraEnviarOrdemCompra::marcaEnviada(qint64 ano, qint64 numero)
{
    const QString chave = QStringLiteral("%1/%2").arg(ano).arg(numero);
    // The document may report the same order more than once; the key, such as "2024/15", limits
    // the update to one per order while the window lives.
    if (m_marcadas.contains(chave))
        return;
    TQuery q;
    PreparaConsulta(q, SqlMarcaOrdemEnviada());
    LigaCodigo(q.ParamByName(QStringLiteral("ano")), ano);
    LigaCodigo(q.ParamByName(QStringLiteral("numero")), numero);
    q.ExecSQL();
    // Recorded after the update, so an exception there leaves the order unmarked and a later call
    // tries again.
    m_marcadas.insert(chave);

    // the list shows the process awaiting receipt until its next refresh computes it
    TF_CotacaoCompra *lista = F_CotacaoCompra;
    // The list may not exist, or may be closed or empty; the order is already marked in the
    // database by then, so there is nothing more to do.
    if (!lista || !lista->Q_Maintable || !lista->Q_Maintable->Active() || lista->Q_Maintable->IsEmpty())
        return;
    TQuery *m = lista->Q_Maintable;
    // The list's current record may be another process, whose status must not change.
    if (Codigo(m->FieldByName(QStringLiteral("ano_processo"))) != AnoProcesso()
        || Codigo(m->FieldByName(QStringLiteral("numero_processo"))) != NumeroProcesso())
        return;
    // Moves on only from "Aprovado", so a process that is already further along is not set back.
    if (m->FieldByName(QStringLiteral("situacao_compra"))->AsString() != QLatin1String("Aprovado"))
        return;
    m->Edit();
    m->FieldByName(QStringLiteral("situacao_compra"))->SetAsString(QStringLiteral("Aguardando Recebimento"));
    // The code column is optional in the list's query; when present it must change together with
    // the text, or the two would disagree.
    if (TField *codigo = m->FindField(QStringLiteral("codigo_situacao_compra")))
        codigo->SetAsInteger(5);
    m->Post();
}

// Writes the request attachments to the temporary folder once per window and returns the same list
// afterwards. While the query is closed, the list is returned as it stands. Any file that cannot
// be written raises an error, so no e-mail goes out with a damaged attachment.
const QList<TF_CotacaoCompraEnviarOrdemCompra::AnexoSalvo> &TF_CotacaoCompraEnviarOrdemCompra::anexosSalvos()
{
    if (m_anexosSalvos || !qryAnexos->Active())
        return m_anexos;
    for (int i = 0; i < qryAnexos->RowCount(); ++i) {
        // each attachment in a folder of its own, so that two requests' files of the same
        // name keep their own content; a stored name never leads out of the folder
        const QString pasta =
            QDir(PastaTemporaria())
                .filePath(QStringLiteral("anexo_%1").arg(inteiroNaLinha(qryAnexos, i, "ID_SOLICITACAO_COMPRA_ANEXOS")));
        // mkpath also succeeds when the folder is already there. Attachment 12 gets the folder
        // "anexo_12".
        if (!QDir().mkpath(pasta))
            DatabaseError(tr("Não foi possível gravar o arquivo %1.").arg(pasta));
        const QString nome = valorNaLinha(qryAnexos, i, "NOME_ARQUIVO").toString();
        const QString caminho = ArquivoNaPasta(pasta, nome);
        QFile arquivo(caminho);
        const QByteArray conteudo = valorNaLinha(qryAnexos, i, "ANEXO").toByteArray();
        // Comparing the written length catches a partial write, such as on a full disk. The
        // content is binary, so the file is opened without the Text flag, which could alter line
        // ends.
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(conteudo) != conteudo.size())
            DatabaseError(tr("Não foi possível gravar o arquivo %1.").arg(caminho));
        arquivo.close();
        // The third value, such as "2024/381", names the request in the warning about files that
        // are too large.
        m_anexos << AnexoSalvo {NomeArquivoAnexo(nome), caminho,
            QStringLiteral("%1/%2")
                .arg(inteiroNaLinha(qryAnexos, i, "ANO_SOLICITACAO"))
                .arg(inteiroNaLinha(qryAnexos, i, "NUMERO_SOLICITACAO"))};
    }
    // Set only after the last file, so the list counts as complete only when the loop has run
    // through.
    m_anexosSalvos = true;
    return m_anexos;
}

// The order of the steps matters: the process is bound first, then the list opened, then the
// window shown, because the first show copies the process from these parameters to the attachment
// query. The window has no parent, so the unique_ptr alone deletes it once the modal run returns.
void MostraEnvioOrdemCompra(qint64 anoProcesso, qint64 numeroProcesso)
{
    std::unique_ptr<TF_CotacaoCompraEnviarOrdemCompra> janela(new TF_CotacaoCompraEnviarOrdemCompra(nullptr));
    LigaCodigo(janela->Q_Fornecedor->ParamByName(QStringLiteral("ano_processo")), anoProcesso);
    LigaCodigo(janela->Q_Fornecedor->ParamByName(QStringLiteral("numero_processo")), numeroProcesso);
    janela->Q_Fornecedor->Open();
    ShowModal(janela.get());
}

} // namespace korva
