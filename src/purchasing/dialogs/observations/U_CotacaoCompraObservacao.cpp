/*
 * Runs the window where a supplier's two observations are shown and its change log is annotated
 * and printed. The memos work on a data source handed in through LigaMemos, while the log has its
 * own query with cached updates, so an annotation follows a separate path: postaHistorico posts
 * the row, then AfterPost applies it to the database and clears the cache. Losing grid focus,
 * closing and printing all go through postaHistorico. FormShow sets what may be edited from the
 * current supplier row, and printing opens a second query for the report document.
 */
#include "purchasing/dialogs/observations/U_CotacaoCompraObservacao.h"

#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"
#include "framework/ExceptionHandler.h"
#include "framework/controls/BindView.h"
#include "framework/controls/DBControls.h"
#include "framework/reports/C_Relatorio_Default.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/dialogs/observations/ObservationStatements.h"
#include "purchasing/dialogs/observations/ObservationReport.h"
#include "purchasing/processes/U_CotacaoCompra.h"
#include "purchasing/quotation/FieldValues.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

using namespace korva::purchasing;

TF_CotacaoCompraObservacao *F_CotacaoCompraObservacao = nullptr;

namespace {

bool editando(TDataSet *q)
{
    return q && q->Active() && (q->State() == dsEdit || q->State() == dsInsert);
}

} // namespace

TF_CotacaoCompraObservacao::TF_CotacaoCompraObservacao(QWidget *parent) : TF_DetailGrid2(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraObservacao"));
    resize(760, 560);

    Q_Historico = NovaConsulta(this, QStringLiteral("Q_Historico"), SqlHistoricoFornecedor());
    Q_Historico->ParamByName(QStringLiteral("id_cotacao_compra_fornecedor"))->SetDataType(ftFloat);
    Q_Historico->ParamByName(QStringLiteral("usuario_fornecedor"))->SetDataType(ftString);
    Q_Historico->SetCachedUpdates(true);
    Upd_Historico = new TUpdateSQL(this);
    Upd_Historico->setObjectName(QStringLiteral("Upd_Historico"));
    Upd_Historico->ModifySQL.SetText(SqlAnotaHistorico());
    Q_Historico->SetUpdateObject(Upd_Historico);
    // Set at each opening, so the word shown for the web user follows the language in use at that
    // moment.
    Q_Historico->BeforeOpen = [this](TDataSet *) {
        Q_Historico->ParamByName(QStringLiteral("usuario_fornecedor"))->SetAsString(tr("Fornecedor"));
    };
    Q_Historico->AfterOpen = [this](TDataSet *ds) {
        // only the annotation is typed in
        for (int i = 0; i < ds->FieldCount(); ++i) {
            TField *f = ds->Fields(i);
            // Compared without regard to case, since a database may return column names in another
            // case than the SQL text has.
            f->SetReadOnly(f->FieldName().compare(QLatin1String("OBSERVACAO"), Qt::CaseInsensitive) != 0);
        }
        // The fields exist once the query is open, so their column titles are set here and not in
        // the constructor.
        retranslateUi();
    };
    // The log never gains rows (moving below the last row, Insert).
    Q_Historico->BeforeInsert = [](TDataSet *) {
        Abort();
    };
    // Each annotation is written at once, apart from the supplier row's save.
    Q_Historico->AfterPost = [](TDataSet *ds) {
        try {
            ds->ApplyUpdates();
        } catch (...) {
            // Puts the row back in edit state, so the typed text stays on screen and the next
            // postaHistorico tries again; the error still goes on to the caller.
            ds->Edit();
            throw;
        }
        // Drops the applied change from the cache, so the next annotation does not send it again.
        ds->CommitUpdates();
    };
    DS_Historico = NovaFonte(this, QStringLiteral("DS_Historico"), Q_Historico);

    Q_Relatorio = NovaConsulta(this, QStringLiteral("Q_Relatorio"), SqlRelatorioObservacoes());
    Q_Relatorio->ParamByName(QStringLiteral("id_cotacao_compra_fornecedor"))->SetDataType(ftFloat);
    Q_Relatorio->ParamByName(QStringLiteral("usuario_fornecedor"))->SetDataType(ftString);

    B_Print = AddToolButton(QStringLiteral("B_Print"), QString(), QString(), QStyle::SP_FileIcon, false, B_Sair);
    Imprime1 = AddMenuItem(PopupMenu1, QStringLiteral("Imprime1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_P));
    ConnectHandler(B_Print, &QToolButton::clicked, this, &TF_CotacaoCompraObservacao::B_PrintClick);
    // The menu item clicks the button rather than calling the slot, so a disabled button also
    // blocks Ctrl+P.
    ConnectHandler(Imprime1, &QAction::triggered, B_Print, &QToolButton::click);

    // Only the current supplier row is changed here.
    for (QAction *a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Novo)
            a->setVisible(false);
    // A widget in a toolbar is shown and hidden through its action, so the action found above is
    // hidden as well as the button.
    B_Novo->hide();
    Novo1->setVisible(false);
    Novo1->setEnabled(false);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(8, 8, 8, 8);
    m_lblProposta = new QLabel(ClientArea());
    DBMemo1 = new TDBMemo(ClientArea());
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->SetDataField(QStringLiteral("OBSERVACAO"));
    DBMemo1->setMinimumHeight(90);
    m_lblProposta->setBuddy(DBMemo1->Editor());
    m_lblFornecedor = new QLabel(ClientArea());
    DBMemo2 = new TDBMemo(ClientArea());
    DBMemo2->setObjectName(QStringLiteral("DBMemo2"));
    DBMemo2->SetDataField(QStringLiteral("OBSERVACAO_FORNECEDOR"));
    DBMemo2->SetReadOnly(true);
    DBMemo2->setMinimumHeight(90);
    m_lblFornecedor->setBuddy(DBMemo2->Editor());
    layout->addWidget(m_lblProposta);
    layout->addWidget(DBMemo1, 1);
    layout->addWidget(m_lblFornecedor);
    layout->addWidget(DBMemo2, 1);

    gbHistorico = new QGroupBox(ClientArea());
    gbHistorico->setObjectName(QStringLiteral("gbHistorico"));
    auto *gl = new QVBoxLayout(gbHistorico);
    GridModel = new TDataSetModel(DS_Historico, this);
    GridModel->SetColumns({QStringLiteral("NOME_MATERIAL"), QStringLiteral("DATA_ALTERACAO"), QStringLiteral("USUARIO"),
        QStringLiteral("NOME_CAMPO"), QStringLiteral("VALOR_ANTERIOR"), QStringLiteral("VALOR_ATUAL"),
        QStringLiteral("OBSERVACAO")});
    cxGrid1DBTableView1 = new QTableView(gbHistorico);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    BindView(GridModel, cxGrid1DBTableView1);
    cxGrid1DBTableView1->installEventFilter(this);
    gl->addWidget(cxGrid1DBTableView1);
    layout->addWidget(gbHistorico, 2);
    gbHistorico->setFocusProxy(cxGrid1DBTableView1);

    FirstTabField = gbHistorico;
    F_CotacaoCompraObservacao = this;
    TF_CotacaoCompraObservacao::retranslateUi();
}

TF_CotacaoCompraObservacao::~TF_CotacaoCompraObservacao()
{
    // A newer window may have taken the pointer over; destroying the older one must not clear it.
    if (F_CotacaoCompraObservacao == this)
        F_CotacaoCompraObservacao = nullptr;
}

// The three guards let it run before the widgets exist or while the log is closed. AfterOpen calls
// it again to put titles on the new fields.
void TF_CotacaoCompraObservacao::retranslateUi()
{
    TF_DetailGrid2::retranslateUi();
    setWindowTitle(tr("Observações e Histórico"));
    if (m_lblProposta) {
        m_lblProposta->setText(tr("Observações &Proposta"));
        m_lblFornecedor->setText(tr("Observações &Fornecedor"));
        gbHistorico->setTitle(tr("&Histórico Alterações Materiais"));
    }
    if (B_Print) {
        B_Print->setText(tr("&Imprime"));
        B_Print->setToolTip(tr("Imprime relatório de conferência"));
        Imprime1->setText(tr("&Imprime"));
    }
    if (Q_Historico && Q_Historico->Active()) {
        const struct
        {
            const char *campo;
            const char *titulo;
        } colunas[] = {{"NOME_MATERIAL", QT_TR_NOOP("Material")}, {"DATA_ALTERACAO", QT_TR_NOOP("Data")},
            {"USUARIO", QT_TR_NOOP("Usuário")}, {"NOME_CAMPO", QT_TR_NOOP("Campo")},
            {"VALOR_ANTERIOR", QT_TR_NOOP("Valor Anterior")}, {"VALOR_ATUAL", QT_TR_NOOP("Valor Novo")},
            {"OBSERVACAO", QT_TR_NOOP("Observações")}};
        for (const auto &c : colunas)
            if (TField *f = Q_Historico->FindField(QString::fromLatin1(c.campo)))
                f->SetDisplayLabel(tr(c.titulo));
    }
}

void TF_CotacaoCompraObservacao::LigaMemos(TDataSource *fornecedor)
{
    DBMemo1->SetDataSource(fornecedor);
    DBMemo2->SetDataSource(fornecedor);
}

// Permissions are derived anew at each showing. With no open row the name stays empty and the
// supplier counts as not closed. A null or 0 in encerrada also leaves it open; another value, such
// as 1, closes it.
void TF_CotacaoCompraObservacao::FormShow()
{
    TF_DetailGrid2::FormShow();
    QString nome;
    bool encerrada = false;
    if (MainTable && MainTable->Active() && !MainTable->IsEmpty()) {
        if (TField *f = MainTable->FindField(QStringLiteral("razao_social_fornecedor")))
            nome = f->AsString();
        if (TField *f = MainTable->FindField(QStringLiteral("encerrada")))
            encerrada = !f->IsNull() && f->AsInteger() != 0;
    }
    setWindowTitle(tr("Observações e Histórico") + QStringLiteral(" - ") + nome);
    // A closed supplier's proposal is only looked at (and printed).
    B_Grava->setEnabled(!encerrada && !NO_Update);
    Grava1->setEnabled(!encerrada && !NO_Update);
    // The flag covers the model and the edit triggers cover the view, so for a closed supplier no
    // cell editor opens.
    GridModel->ReadOnly = encerrada;
    cxGrid1DBTableView1->setEditTriggers(encerrada
            ? QAbstractItemView::NoEditTriggers
            : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    DBMemo1->SetReadOnly(encerrada);
}

void TF_CotacaoCompraObservacao::FormClose()
{
    postaHistorico();
}

// Starts the whole write of an annotation, since Post leads into the AfterPost step. Without a
// pending edit it does nothing, so it can be called at each point where the user may leave the
// row.
void TF_CotacaoCompraObservacao::postaHistorico()
{
    if (editando(Q_Historico))
        Q_Historico->Post();
}

bool TF_CotacaoCompraObservacao::eventFilter(QObject *watched, QEvent *e)
{
    // Leaving the grid for another control of the window posts the annotation being typed.
    if (watched == cxGrid1DBTableView1 && e->type() == QEvent::FocusOut) {
        // By the time of FocusOut Qt already reports the new focus widget; it is null when the
        // application loses focus, and then the edit is left open.
        QWidget *agora = QApplication::focusWidget();
        // The cell editor is a child of the grid, so starting to type does not post; dialogs
        // belong to another window and do not post either.
        if (agora && agora->window() == this && agora != cxGrid1DBTableView1
            && !cxGrid1DBTableView1->isAncestorOf(agora))
            RunGuarded([this] { postaHistorico(); });
    }
    return TF_DetailGrid2::eventFilter(watched, e);
}

// Walks down from the list window, which may be absent or closed; the text is then empty and the
// report title ends after its fixed part.
QString TF_CotacaoCompraObservacao::processoDaLista() const
{
    if (F_CotacaoCompra && F_CotacaoCompra->Q_Maintable && F_CotacaoCompra->Q_Maintable->Active()
        && !F_CotacaoCompra->Q_Maintable->IsEmpty())
        if (TField *f = F_CotacaoCompra->Q_Maintable->FindField(QStringLiteral("processo_compra")))
            return f->AsString();
    return QString();
}

// Needs MainTable open on a row, which B_PrintClick checks. The document reads from Q_Relatorio,
// so it must be finished with before the next call closes and reopens that query.
std::unique_ptr<TF_Relatorio_Default> TF_CotacaoCompraObservacao::MontaRelatorio(const QString &processo)
{
    Q_Relatorio->Close();
    Q_Relatorio->ParamByName(QStringLiteral("usuario_fornecedor"))->SetAsString(tr("Fornecedor"));
    LigaCodigo(Q_Relatorio->ParamByName(QStringLiteral("id_cotacao_compra_fornecedor")),
        MainTable->FieldByName(QStringLiteral("id_cotacao_compra_fornecedor"))->AsDecimal().ParaInteiro());
    Q_Relatorio->Open();
    QString fornecedor;
    if (TField *f = MainTable->FindField(QStringLiteral("razao_social_fornecedor")))
        fornecedor = f->AsString();
    return CriaRelatorioObservacoes(Q_Relatorio, processo, fornecedor);
}

void TF_CotacaoCompraObservacao::B_PrintClick()
{
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty())
        return;
    // Pending edits are posted before the report query opens, because it reads the database and
    // not the screen. If a post fails, its exception leaves the method and no preview appears.
    if (editando(MainTable))
        MainTable->Post();
    postaHistorico();
    std::unique_ptr<TF_Relatorio_Default> doc = MontaRelatorio(processoDaLista());
    doc->Preview(this);
}

} // namespace korva
