/*
 * Filters purchase requests, lists them in a grid and prints a history report for the rows the
 * user selects. SpeedButton2Click checks the dates, binds the filters and opens Q_Solicitacao,
 * whose rows feed the grid; Imprime_Relatorio turns the selected rows into sequence numbers and
 * hands them to a report object that lives for that one call. Printing therefore needs an open
 * query first and a selection second. MostraHistoricoSolicitacao runs the same handlers from code,
 * in that order, to preview a single request.
 */
#include "requests/consumption/U_Historico_Consumo_Compras.h"

#include "data/DbExceptions.h"
#include "data/DbFormat.h"
#include "data/TDataSetModel.h"
#include "data/TField.h"
#include "data/TParams.h"
#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/ModalService.h"
#include "framework/controls/BindView.h"
#include "framework/controls/DBControls.h"
#include "framework/search/C_PesquisaGlobal.h"
#include "module/GlobalRoutines.h"
#include "requests/RequestsQuery.h"
#include "requests/consumption/ConsumptionStatements.h"
#include "requests/consumption/U_Rel_Historico_Consumo_Compras.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace korva {

// Points to the window built last; null before the first one and after that one is destroyed.
TF_Historico_Consumo_Compras *F_Historico_Consumo_Compras = nullptr;

namespace {

// One grid column: the dataset field it shows and its title, kept untranslated so that tr() can be
// applied again whenever the language changes.
struct Coluna
{
    const char *campo;
    const char *titulo;
};

// QT_TRANSLATE_NOOP only marks the titles for the translation files. Its context must stay equal
// to the class name, because tr() looks the text up under that name at run time. The order here is
// the order of the grid's columns.
const Coluna kColunas[] = {
    {"codigo_empresa", QT_TRANSLATE_NOOP("korva::TF_Historico_Consumo_Compras", "Empresa")},
    {"ano_solicitacao", QT_TRANSLATE_NOOP("korva::TF_Historico_Consumo_Compras", "Ano Sol.")},
    {"numero_solicitacao", QT_TRANSLATE_NOOP("korva::TF_Historico_Consumo_Compras", "Nº Sol.")},
    {"codigo_material", QT_TRANSLATE_NOOP("korva::TF_Historico_Consumo_Compras", "Material")},
    {"material", QT_TRANSLATE_NOOP("korva::TF_Historico_Consumo_Compras", "Descrição")},
    {"data", QT_TRANSLATE_NOOP("korva::TF_Historico_Consumo_Compras", "Data")},
};

// A whole number typed in a code box; 0 when empty or not a number.
qint64 codigo(const QLineEdit *e)
{
    bool ok = false;
    const qint64 v = e->text().trimmed().toLongLong(&ok);
    // The whole text must be a number: "12a" gives 0, not 12.
    return ok ? v : 0;
}

QSpinBox *caixaInteira(QWidget *pai, const QString &nome, int minimo, int maximo, int valor)
{
    auto *s = new QSpinBox(pai);
    s->setObjectName(nome);
    // The range has to come before the value, because setValue clamps to the range in force. With
    // a new box's default of 0 to 99, a year of 2000 would be cut to 99 and then raised to 1999.
    s->setRange(minimo, maximo);
    s->setValue(valor);
    return s;
}

} // namespace

// The query comes first, then the data source on it, then buildUi, whose grid model takes that
// data source. The texts are set last, once the labels exist.
TF_Historico_Consumo_Compras::TF_Historico_Consumo_Compras(QWidget *parent) : TF_Print_Form(parent)
{
    setObjectName(QStringLiteral("F_Historico_Consumo_Compras"));
    Q_Solicitacao = requests::NovaConsulta(this, QStringLiteral("Q_Solicitacao"), requests::SqlSolicitacaoHistorico());
    // Titles are put on the fields after each open. retranslateUi does the same for a query that
    // is already open, so a language change need not wait for the next search.
    Q_Solicitacao->AfterOpen = [this](TDataSet *ds) {
        for (const Coluna &c : kColunas)
            if (TField *f = ds->FindField(QString::fromLatin1(c.campo)))
                f->SetDisplayLabel(tr(c.titulo));
    };
    DS_Solicitacao = requests::NovaFonte(this, QStringLiteral("DS_Solicitacao"), Q_Solicitacao);
    buildUi();
    EventoVisualizaFilho = [this] {
        Imprime_Relatorio(true);
    };
    EventoImprimeFilho = [this] {
        Imprime_Relatorio(false);
    };
    F_Historico_Consumo_Compras = this;
    retranslateUi();
}

TF_Historico_Consumo_Compras::~TF_Historico_Consumo_Compras()
{
    // A window built later has taken the pointer over, and it must not be cleared when an older
    // one goes away.
    if (F_Historico_Consumo_Compras == this)
        F_Historico_Consumo_Compras = nullptr;
}

// Builds the filter rows, the buttons and the grid inside the base form's client area, then
// connects the handlers. It must run once, after DS_Solicitacao exists.
void TF_Historico_Consumo_Compras::buildUi()
{
    auto *root = new QVBoxLayout(ClientArea());
    auto *g = new QGridLayout;
    m_lblPeriodo = new QLabel(ClientArea());
    DateEdit1 = new TDateEdit(ClientArea());
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit2 = new TDateEdit(ClientArea());
    DateEdit2->setObjectName(QStringLiteral("DateEdit2"));
    for (TDateEdit *d : {DateEdit1, DateEdit2}) {
        // The minimum date stands for "no date" and is shown as a blank. The text is one space
        // because Qt takes an empty special text to mean that there is none. SetData writes the
        // same minimum date for a null date.
        d->setMinimumDate(QDate(1899, 12, 30));
        d->setSpecialValueText(QStringLiteral(" "));
        d->setDate(d->minimumDate());
    }
    m_lblA = new QLabel(ClientArea());
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(DateEdit1);
    periodo->addWidget(m_lblA);
    periodo->addWidget(DateEdit2);
    periodo->addStretch();
    g->addWidget(m_lblPeriodo, 0, 0);
    g->addLayout(periodo, 0, 1);

    m_lblMaterial = new QLabel(ClientArea());
    Edit1 = new QLineEdit(ClientArea());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(90);
    b_material = new QToolButton(ClientArea());
    b_material->setObjectName(QStringLiteral("b_material"));
    b_material->setText(QStringLiteral("..."));
    L_Material = new QLabel(ClientArea());
    L_Material->setObjectName(QStringLiteral("L_Material"));
    auto *mat = new QHBoxLayout;
    mat->addWidget(Edit1);
    mat->addWidget(b_material);
    mat->addWidget(L_Material, 1);
    g->addWidget(m_lblMaterial, 1, 0);
    g->addLayout(mat, 1, 1);

    m_lblSolicitacoes = new QLabel(ClientArea());
    // The limits keep the year at four digits and the number at six or fewer, so Sequencial yields
    // ten digits at most: 9999 and 999999 give 9999999999.
    AnoInicial = caixaInteira(ClientArea(), QStringLiteral("AnoInicial"), 1999, 9999, 2000);
    NumeroInicial = caixaInteira(ClientArea(), QStringLiteral("NumeroInicial"), 0, 999999, 0);
    AnoFinal = caixaInteira(ClientArea(), QStringLiteral("AnoFinal"), 1999, 9999, 2000);
    NumeroFinal = caixaInteira(ClientArea(), QStringLiteral("NumeroFinal"), 0, 999999, 999999);
    m_lblAte = new QLabel(ClientArea());
    auto *sol = new QHBoxLayout;
    sol->addWidget(AnoInicial);
    sol->addWidget(NumeroInicial);
    sol->addWidget(m_lblAte);
    sol->addWidget(AnoFinal);
    sol->addWidget(NumeroFinal);
    sol->addStretch();
    g->addWidget(m_lblSolicitacoes, 2, 0);
    g->addLayout(sol, 2, 1);

    m_lblEmpresa = new QLabel(ClientArea());
    Edit2 = new QLineEdit(ClientArea());
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaximumWidth(90);
    b_Empresa = new QToolButton(ClientArea());
    b_Empresa->setObjectName(QStringLiteral("b_Empresa"));
    b_Empresa->setText(QStringLiteral("..."));
    L_Empresa = new QLabel(ClientArea());
    L_Empresa->setObjectName(QStringLiteral("L_Empresa"));
    auto *emp = new QHBoxLayout;
    emp->addWidget(Edit2);
    emp->addWidget(b_Empresa);
    emp->addWidget(L_Empresa, 1);
    g->addWidget(m_lblEmpresa, 3, 0);
    g->addLayout(emp, 3, 1);
    root->addLayout(g);

    auto *acoes = new QHBoxLayout;
    SpeedButton2 = new QToolButton(ClientArea());
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    Button1 = new QPushButton(ClientArea());
    Button1->setObjectName(QStringLiteral("Button1"));
    // Stays disabled until SpeedButton2Click has opened the query for the first time.
    Button1->setEnabled(false);
    acoes->addWidget(SpeedButton2);
    acoes->addWidget(Button1);
    acoes->addStretch();
    root->addLayout(acoes);

    DBGrid1 = new QTableView(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ModelSolicitacao = new TDataSetModel(DS_Solicitacao, this);
    QStringList campos;
    for (const Coluna &c : kColunas)
        campos << QString::fromLatin1(c.campo);
    ModelSolicitacao->SetColumns(campos);
    ModelSolicitacao->ReadOnly = true;
    DBGrid1->setModel(ModelSolicitacao);
    BindView(ModelSolicitacao, DBGrid1);
    // Imprime_Relatorio reads selectedRows(), which reports a row only when all its columns are
    // selected, so selecting by single cells would leave the report without requests.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    root->addWidget(DBGrid1, 1);

    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    // editingFinished comes on Enter and on loss of focus, but not after setText. Code that fills
    // a box itself therefore has to call the exit handler too.
    ConnectHandler(Edit1, &QLineEdit::editingFinished, this, &TF_Historico_Consumo_Compras::Edit1Exit);
    ConnectHandler(Edit2, &QLineEdit::editingFinished, this, &TF_Historico_Consumo_Compras::Edit2Exit);
    ConnectHandler(b_material, &QToolButton::clicked, this, &TF_Historico_Consumo_Compras::b_materialClick);
    ConnectHandler(b_Empresa, &QToolButton::clicked, this, &TF_Historico_Consumo_Compras::b_EmpresaClick);
    ConnectHandler(SpeedButton2, &QToolButton::clicked, this, &TF_Historico_Consumo_Compras::SpeedButton2Click);
    ConnectHandler(Button1, &QPushButton::clicked, this, &TF_Historico_Consumo_Compras::Button1Click);
    resize(640, 480);
}

void TF_Historico_Consumo_Compras::retranslateUi()
{
    TF_Print_Form::retranslateUi();
    setWindowTitle(tr("Consulta e Impressão de Solicitações de Compra"));
    // The labels are null until buildUi has run; a call before that sets the window title only.
    if (!m_lblPeriodo)
        return;
    m_lblPeriodo->setText(tr("Período"));
    m_lblA->setText(tr("a"));
    m_lblMaterial->setText(tr("Material"));
    m_lblSolicitacoes->setText(tr("Solicitações"));
    m_lblAte->setText(tr("a"));
    m_lblEmpresa->setText(tr("Empresa"));
    SpeedButton2->setText(tr("&Consultar"));
    Button1->setText(tr("Selecionar tudo ..."));
    // Only the text for an empty box is translated here. A name read from the database stays as it
    // is.
    if (Edit1->text().trimmed().isEmpty())
        L_Material->setText(tr("< Todos >"));
    if (Edit2->text().trimmed().isEmpty())
        L_Empresa->setText(tr("< Todas >"));
    if (Q_Solicitacao->Active())
        for (const Coluna &c : kColunas)
            if (TField *f = Q_Solicitacao->FindField(QString::fromLatin1(c.campo)))
                f->SetDisplayLabel(tr(c.titulo));
}

QDate TF_Historico_Consumo_Compras::Data(const TDateEdit *e)
{
    return e->ShowsNoDate() ? QDate() : e->date();
}

void TF_Historico_Consumo_Compras::SetData(TDateEdit *e, const QDate &d)
{
    // A null date becomes the box's minimum date, which the box displays as blank.
    e->setDate(d.isValid() ? d : e->minimumDate());
}

DecimalExato TF_Historico_Consumo_Compras::Sequencial(int ano, int numero)
{
    // Joined as text, with no zeros put in between: 2000 and 45 give 200045, 2000 and 0 give
    // 20000.
    return DecimalExato::DeTexto(QString::number(ano) + QString::number(numero));
}

// F3 in either code box starts its search and is consumed by returning true; other events go to
// the base form. Qt calls this filter directly and not through ConnectHandler, so the searches run
// in RunGuarded, as an exception must not leave a Qt event handler.
bool TF_Historico_Consumo_Compras::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F3
        && (watched == Edit1 || watched == Edit2)) {
        if (watched == Edit1)
            RunGuarded([this] { b_materialClick(); });
        else
            RunGuarded([this] { b_EmpresaClick(); });
        return true;
    }
    return TF_Print_Form::eventFilter(watched, e);
}

// Runs the search with the current filters. Both dates are required, while material and company
// may stay empty. No return follows the Abort() calls, so the code below them relies on Abort()
// not coming back.
void TF_Historico_Consumo_Compras::SpeedButton2Click()
{
    const QDate inicial = Data(DateEdit1);
    const QDate final_ = Data(DateEdit2);
    if (!inicial.isValid() || !final_.isValid()) {
        ShowError(tr("Data Inicial ou Data Final não pode ser nula !"), this);
        DateEdit1->setFocus();
        Abort();
    }
    // Equal dates pass, which selects a period of one day.
    if (final_ < inicial) {
        ShowError(tr("Data Inicial não pode ser maior que Data Final !"), this);
        DateEdit1->setFocus();
        Abort();
    }
    TQuery *q = Q_Solicitacao;
    // The query is closed before its parameters change, so that Open runs the statement again with
    // the new values.
    q->Close();
    q->ParamByName(QStringLiteral("data_inicial"))->SetAsDateTime(inicial.startOfDay());
    q->ParamByName(QStringLiteral("data_final"))->SetAsDateTime(final_.startOfDay());
    LigaCodigo(q->ParamByName(QStringLiteral("material")), codigo(Edit1));
    // Both ends of the range go through Sequencial, so they reach the statement in the same form.
    q->ParamByName(QStringLiteral("Solicitacao_Inicial"))
        ->SetAsDecimal(Sequencial(AnoInicial->value(), NumeroInicial->value()));
    q->ParamByName(QStringLiteral("Solicitacao_Final"))
        ->SetAsDecimal(Sequencial(AnoFinal->value(), NumeroFinal->value()));
    LigaCodigo(q->ParamByName(QStringLiteral("CODIGO_EMPRESA")), codigo(Edit2));
    q->Open();
    Button1->setEnabled(true);
}

void TF_Historico_Consumo_Compras::Button1Click()
{
    // Selecting is enough here: Imprime_Relatorio reads the grid's selection when it runs.
    DBGrid1->selectAll();
}

void TF_Historico_Consumo_Compras::Edit1Exit()
{
    if (Edit1->text().trimmed().isEmpty()) {
        L_Material->setText(tr("< Todos >"));
        return;
    }
    const QVariant nome = BuscaCampo(
        QStringLiteral("KORVA_MAT.MATERIAL"), QStringLiteral("NOME"), QStringLiteral("CODIGO_MATERIAL"), codigo(Edit1));
    // Cut to 60 characters, the length the material search also shows. A null result leaves the
    // label empty, since a null QVariant converts to an empty string.
    L_Material->setText(nome.toString().left(60));
}

// Same steps as Edit1Exit for the company, with the name shown at full length.
void TF_Historico_Consumo_Compras::Edit2Exit()
{
    if (Edit2->text().trimmed().isEmpty()) {
        L_Empresa->setText(tr("< Todas >"));
        return;
    }
    const QVariant nome = BuscaCampo(QStringLiteral("KORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
        QStringLiteral("CODIGO_EMPRESA"), codigo(Edit2));
    L_Empresa->setText(nome.toString());
}

namespace {

// The shared search dialog of variant 1, or one of this window's own when the module's
// is not there.
QVariant pesquisa(QWidget *owner, const QStringList &sql, int coluna)
{
    // Owns the dialog only when the shared one is null, and destroys it on return; p merely points
    // to whichever of the two is used.
    std::unique_ptr<TF_PesquisaGlobal> proprio;
    TF_PesquisaGlobal *p = F_PesquisaGlobal;
    if (!p) {
        proprio = std::make_unique<TF_PesquisaGlobal>(owner);
        p = proprio.get();
    }
    // Statement, result column and word search are set on each call, because the shared dialog may
    // still hold those of an earlier search.
    p->Query->SQL.Assign(sql);
    // Columns count from 1: the material search passes 2 for its second column, the company search
    // 1 for its first, and both are the code.
    p->ResultField = coluna;
    p->WordSearch = true;
    return p->Open();
}

} // namespace

// Searches materials by name and puts the chosen code in the box. The code must remain the second
// column of the statement, as the 2 passed below selects it.
void TF_Historico_Consumo_Compras::b_materialClick()
{
    const QVariant v = pesquisa(this,
        {QStringLiteral("SELECT /*PRG 1679*/ SUBSTR(NOME, 1, 60) \"Material\", CODIGO_MATERIAL \"Código\""),
            QStringLiteral("  FROM KORVA_MAT.MATERIAL"), QStringLiteral(" WHERE UPPER(NOME) LIKE :WordSearch"),
            QStringLiteral(" ORDER BY NOME")},
        2);
    // Null means that nothing was chosen, so the box and its name stay unchanged.
    if (v.isNull())
        return;
    Edit1->setText(DecimalToStr(DecimalExato::DeTexto(v.toString())));
    Edit1Exit();
}

// Offers only companies for which korva.permissao_empresa returns 1. The code is the first column
// here, hence the 1 passed below.
void TF_Historico_Consumo_Compras::b_EmpresaClick()
{
    const QVariant v = pesquisa(this,
        {QStringLiteral("SELECT /*PRG 1679*/ CODIGO_EMPRESA \"Codigo Empresa\", RAZAO_SOCIAL \"Razão Social\""),
            QStringLiteral("  FROM KORVA_FIS.EMPRESA"),
            QStringLiteral(" WHERE korva.permissao_empresa(CODIGO_EMPRESA) = 1"),
            QStringLiteral("   AND UPPER(RAZAO_SOCIAL) LIKE :WordSearch"), QStringLiteral(" ORDER BY RAZAO_SOCIAL")},
        1);
    if (v.isNull())
        return;
    Edit2->setText(DecimalToStr(DecimalExato::DeTexto(v.toString())));
    Edit2Exit();
}

// Reads the chosen requests from the grid, opens the report on them and previews or prints it.
// Cancelling the printer dialog returns before anything else is checked or opened.
void TF_Historico_Consumo_Compras::Imprime_Relatorio(bool visualiza)
{
    std::unique_ptr<QPrintDialog> dialogo;
    if (!visualiza) {
        // The dialog works on PrinterSetupDialog1, the same printer that Print receives at the
        // end, so the user's choices reach the print job.
        dialogo = std::make_unique<QPrintDialog>(PrinterSetupDialog1, this);
        if (ShowModal(dialogo.get()) != QDialog::Accepted)
            return;
    }
    const QModelIndexList linhas =
        DBGrid1->selectionModel() ? DBGrid1->selectionModel()->selectedRows() : QModelIndexList();
    if (!Q_Solicitacao->Active() || linhas.isEmpty()) {
        ShowError(tr("É necessário selecionar as solicitações !"), this);
        DBGrid1->setFocus();
        Abort();
    }
    // the numbers come from the grid's rows, in grid order
    QList<int> ordem;
    for (const QModelIndex &i : linhas)
        ordem << i.row();
    // selectedRows() does not promise row order. Rows picked as 5 and then 2 become 2, 5.
    std::sort(ordem.begin(), ordem.end());
    // This field is not one of the grid's columns, so it is read from the dataset by row number.
    // That relies on grid rows and dataset rows having the same numbering.
    TField *seq = Q_Solicitacao->FieldByName(QStringLiteral("sequencial_solicitacao"));
    QList<DecimalExato> sequenciais;
    for (int r : ordem) {
        const QVariant v = Q_Solicitacao->RowValue(r, seq->Index());
        sequenciais << (EhDecimal(v) ? v.value<DecimalExato>() : DecimalExato::DeTexto(v.toString()));
    }

    // A local object: its queries and layout last until Preview or Print has returned.
    TF_Rel_Historico_Consumo_Compras rel(this);
    // The stored text stays without the restriction to the chosen requests. Abre adds that line to
    // the query's own copy, so repeated prints do not pile it up.
    if (sql_test.isEmpty())
        sql_test = TF_Rel_Historico_Consumo_Compras::SqlPadrao();
    rel.Abre(sql_test, sequenciais);
    if (rel.Q_Relatorio->RecordCount() > 0)
        rel.AbreHistoricoMaterial(Codigo(rel.Q_Relatorio->FieldByName(QStringLiteral("codigo_material"))));
    if (visualiza)
        rel.Preview(this);
    else
        rel.QuickRep1->Print(PrinterSetupDialog1);
}

void MostraHistoricoSolicitacao(QWidget *owner, qint64 codigoMaterial, qint64 codigoEmpresa, const QDate &data,
    int anoSolicitacao, int numeroSolicitacao)
{
    // The window is never shown here; it is filled and driven through its own handlers and
    // destroyed when this function ends.
    auto janela = std::make_unique<TF_Historico_Consumo_Compras>(owner);
    TF_Historico_Consumo_Compras *w = janela.get();
    w->Edit1->setText(QString::number(codigoMaterial));
    w->Edit1Exit();
    w->Edit2->setText(QString::number(codigoEmpresa));
    w->Edit2Exit();
    // addMonths keeps the day where it can and otherwise takes the month's last: 31 August goes
    // back to the end of February.
    const QDate inicio = data.addMonths(-6);
    TF_Historico_Consumo_Compras::SetData(w->DateEdit1, inicio);
    TF_Historico_Consumo_Compras::SetData(w->DateEdit2, data);
    // Both ends get the same year and number, so the range covers that one request. The boxes
    // clamp values outside their limits.
    w->AnoInicial->setValue(anoSolicitacao);
    w->NumeroInicial->setValue(numeroSolicitacao);
    w->AnoFinal->setValue(anoSolicitacao);
    w->NumeroFinal->setValue(numeroSolicitacao);
    // Search first, then select all, then preview: Imprime_Relatorio refuses to run without an
    // open query and selected rows.
    w->SpeedButton2Click();
    w->Button1Click();
    // With no records there would be nothing to select and the preview would end in its error
    // message, so the user is told about the period instead.
    if (w->Q_Solicitacao->RecordCount() > 0)
        w->B_Visualiza->click();
    else
        ShowInformation(
            QCoreApplication::translate("korva::TF_Historico_Consumo_Compras", "Não Houve Compras no Período de ")
                + DateToStr(inicio.startOfDay())
                + QCoreApplication::translate("korva::TF_Historico_Consumo_Compras", " à ")
                + DateToStr(data.startOfDay()),
            owner);
}

} // namespace korva
