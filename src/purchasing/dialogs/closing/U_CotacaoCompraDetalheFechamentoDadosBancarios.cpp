/*
 * Lets the buyer correct the payment form, bank account and PIX key of the suppliers behind a set
 * of purchase orders, one tab per order. A tab loads its supplier row into a cached-update dataset
 * and puts it straight into edit; focus handlers and radio clicks set V_Alterou, which decides
 * whether leaving the tab posts. BeforePost validates and AfterPost sends the UPDATE, so a refusal
 * stops the caller by exception. A refused bank code blocks both tab changes and saving. Saving
 * posts the current tab, then loads and posts the others in turn before closing.
 */
#include "purchasing/dialogs/closing/U_CotacaoCompraDetalheFechamentoDadosBancarios.h"

#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"
#include "framework/ExceptionHandler.h"
#include "framework/FocusEvents.h"
#include "framework/MessageService.h"
#include "framework/controls/DBControls.h"
#include "framework/search/C_PesquisaGlobal2.h"
#include "module/GlobalRoutines.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/quotation/FieldValues.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTextCursor>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

namespace korva {

using purchasing::CampoBancario;

namespace {

// Turns what is typed into upper case.
class TUpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // QLineEdit takes the text back from validate, so the capitals show while typing;
        // Acceptable means no character is refused.
        input = input.toUpper();
        return Acceptable;
    }
};

bool editando(const TDataSet *ds)
{
    // A row being inserted accepts field values just like one being edited; in any other state the
    // callers call Edit first.
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

// A radio group takes the focus on its chosen button (else its first enabled one).
QWidget *alvoDoFoco(QWidget *control)
{
    auto *grupo = qobject_cast<TDBRadioGroup *>(control);
    if (!grupo)
        return control;
    QWidget *primeiro = nullptr;
    for (QRadioButton *b : grupo->findChildren<QRadioButton *>()) {
        // The chosen button wins only while it is enabled; otherwise the search goes on for the
        // first enabled one.
        if (b->isChecked() && b->isEnabled())
            return b;
        if (!primeiro && b->isEnabled())
            primeiro = b;
    }
    // With no enabled button the group itself is returned, and foca decides whether it can take
    // the focus.
    return primeiro ? primeiro : control;
}

// Focuses a control when it can take the focus.
void foca(QWidget *control)
{
    // Null is accepted because ControleDe returns it when the validation names no field.
    QWidget *alvo = control ? alvoDoFoco(control) : nullptr;
    if (alvo && alvo->isEnabled() && alvo->isVisible())
        alvo->setFocus(Qt::OtherFocusReason);
}

// Background of an edit: the window colour when enabled, the button face when not.
void pintaEdit(TDBEdit *edit, bool habilitado)
{
    edit->setEnabled(habilitado);
    QPalette p = edit->Editor()->palette();
    // The colour comes from the application's palette, not from the edit's own, which may still
    // hold the disabled colour from an earlier call. Enabling therefore restores the normal
    // background.
    p.setColor(QPalette::Base, QApplication::palette().color(habilitado ? QPalette::Base : QPalette::Button));
    edit->Editor()->setPalette(p);
}

} // namespace

TF_CotacaoCompraDetalheFechamentoDadosBancarios::TF_CotacaoCompraDetalheFechamentoDadosBancarios(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheFechamentoDadosBancarios"));
    resize(620, 380);

    // "&Grava" stands before "&Sair".
    SpB_Gravar =
        AddToolButton(QStringLiteral("SpB_Gravar"), QString(), QString(), QStyle::SP_DialogSaveButton, true, B_Sair);
    ConnectHandler(
        SpB_Gravar, &QToolButton::clicked, this, &TF_CotacaoCompraDetalheFechamentoDadosBancarios::SpB_GravarClick);

    // data
    UPD_FornecedorDadosBancario = new TUpdateSQL(this);
    UPD_FornecedorDadosBancario->setObjectName(QStringLiteral("UPD_FornecedorDadosBancario"));
    UPD_FornecedorDadosBancario->ModifySQL.SetText(SqlAtualizaFornecedor());
    Qr_FornecedorDadosBancario =
        purchasing::NovaConsulta(this, QStringLiteral("Qr_FornecedorDadosBancario"), SqlFornecedorDadosBancario());
    // With cached updates a Post only keeps the row locally; AfterPost then sends it through the
    // update object. The update object is needed because the query joins three tables while only
    // the supplier is written.
    Qr_FornecedorDadosBancario->SetCachedUpdates(true);
    Qr_FornecedorDadosBancario->SetUpdateObject(UPD_FornecedorDadosBancario);
    Qr_FornecedorDadosBancario->AfterOpen = [this](TDataSet *) {
        Qr_FornecedorDadosBancarioAfterOpen();
    };
    Qr_FornecedorDadosBancario->AfterScroll = [this](TDataSet *) {
        Qr_FornecedorDadosBancarioAfterScroll();
    };
    // BeforePost is the place to refuse a row: an Abort raised there keeps the Post from going
    // through, so AfterPost sends nothing.
    Qr_FornecedorDadosBancario->BeforePost = [this](TDataSet *) {
        Qr_FornecedorDadosBancarioBeforePost();
    };
    Qr_FornecedorDadosBancario->AfterPost = [this](TDataSet *) {
        Qr_FornecedorDadosBancarioAfterPost();
    };
    DS_FornecedorDadosBancario =
        purchasing::NovaFonte(this, QStringLiteral("DS_FornecedorDadosBancario"), Qr_FornecedorDadosBancario);
    TDataSource *ds = DS_FornecedorDadosBancario;

    QWidget *area = ClientArea();
    auto *pilha = new QVBoxLayout(area);
    pilha->setContentsMargins(8, 4, 8, 8);

    TabOCFornecedor = new QTabBar(area);
    TabOCFornecedor->setObjectName(QStringLiteral("TabOCFornecedor"));
    TabOCFornecedor->setExpanding(false);
    pilha->addWidget(TabOCFornecedor);
    // QTabBar also emits currentChanged when its first tab is added, so the handler has to tell
    // the opener's additions from the buyer's clicks.
    ConnectHandler(TabOCFornecedor, &QTabBar::currentChanged, this,
        &TF_CotacaoCompraDetalheFechamentoDadosBancarios::TabOCFornecedorChange);

    // Labels are created without text; retranslateUi supplies it, so a change of language reaches
    // them too.
    auto rotulo = [area](const char *nome) {
        auto *l = new QLabel(area);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    auto edit = [area, ds](const char *nome, const char *campo, int tamanho) {
        auto *e = new TDBEdit(area);
        e->setObjectName(QString::fromLatin1(nome));
        e->MaxLength = tamanho;
        e->Editor()->setMaxLength(tamanho);
        // The validator is a child of the line edit and is destroyed with it.
        e->Editor()->setValidator(new TUpperCaseValidator(e->Editor()));
        e->SetDataSource(ds);
        e->SetDataField(QString::fromLatin1(campo));
        return e;
    };

    auto *grade = new QGridLayout;
    pilha->addLayout(grade);
    int linha = 0;

    LabelFornecedor = rotulo("LabelFornecedor");
    DBT_NomeFornecedor = new TDBText(area);
    DBT_NomeFornecedor->setObjectName(QStringLiteral("DBT_NomeFornecedor"));
    DBT_NomeFornecedor->SetDataSource(ds);
    DBT_NomeFornecedor->SetDataField(QStringLiteral("NOME_FORNECEDOR"));
    grade->addWidget(LabelFornecedor, linha, 0);
    grade->addWidget(DBT_NomeFornecedor, linha++, 1, 1, 5);

    DBRG_FormaLancamento = new TDBRadioGroup(area);
    DBRG_FormaLancamento->setObjectName(QStringLiteral("DBRG_FormaLancamento"));
    // Values pair by position with the captions set in retranslateUi: index 2 stores "P" and shows
    // "PIX". Reordering one list without the other would store the wrong form.
    DBRG_FormaLancamento->Values = {QStringLiteral("D"), QStringLiteral("B"), QStringLiteral("P")};
    DBRG_FormaLancamento->SetColumns(3);
    DBRG_FormaLancamento->SetDataSource(ds);
    DBRG_FormaLancamento->SetDataField(QStringLiteral("FORMA_LANCAMENTO"));
    grade->addWidget(DBRG_FormaLancamento, linha++, 0, 1, 6);
    ConnectHandler(DBRG_FormaLancamento, &TDBRadioGroup::Click, this,
        &TF_CotacaoCompraDetalheFechamentoDadosBancarios::DBRG_FormaLancamentoClick);

    // bank: code (F3 or the button searches) and name
    LabelBanco = rotulo("LabelBanco");
    DBE_Banco = edit("DBE_Banco", "CODIGO_BANCO", 3);
    // The filter catches F3 in the line edit, which is the widget that receives the key, not
    // DBE_Banco itself.
    DBE_Banco->Editor()->installEventFilter(this);
    SB_Banco = new QToolButton(area);
    SB_Banco->setObjectName(QStringLiteral("SB_Banco"));
    SB_Banco->setText(QStringLiteral("..."));
    // Without focus on the button, a click does not leave the bank edit, so a half-typed code is
    // not looked up and refused before the search opens.
    SB_Banco->setFocusPolicy(Qt::NoFocus);
    ConnectHandler(
        SB_Banco, &QToolButton::clicked, this, &TF_CotacaoCompraDetalheFechamentoDadosBancarios::SB_BancoClick);
    DBT_DescricaoBanco = new TDBText(area);
    DBT_DescricaoBanco->setObjectName(QStringLiteral("DBT_DescricaoBanco"));
    DBT_DescricaoBanco->SetDataSource(ds);
    DBT_DescricaoBanco->SetDataField(QStringLiteral("DESCRICAO_BANCO"));
    auto *banco = new QHBoxLayout;
    banco->addWidget(DBE_Banco);
    banco->addWidget(SB_Banco);
    banco->addWidget(DBT_DescricaoBanco, 1);
    grade->addWidget(LabelBanco, linha, 0);
    grade->addLayout(banco, linha++, 1, 1, 5);

    // branch and account with their check digits (the widths of the columns)
    LabelAgencia = rotulo("LabelAgencia");
    DBE_Agencia = edit("DBE_Agencia", "CODIGO_AGENCIA", 20);
    LabelDigitoAgencia = rotulo("LabelDigitoAgencia");
    DBE_DigitoAgencia = edit("DBE_DigitoAgencia", "DIGITO_AGENCIA", 10);
    grade->addWidget(LabelAgencia, linha, 0);
    grade->addWidget(DBE_Agencia, linha, 1);
    grade->addWidget(LabelDigitoAgencia, linha, 2);
    grade->addWidget(DBE_DigitoAgencia, linha++, 3);
    LabelContaCorrente = rotulo("LabelContaCorrente");
    DBE_ContaCorrente = edit("DBE_ContaCorrente", "CONTA_CORRENTE_FORNECEDOR", 30);
    LabelDigitoConta = rotulo("LabelDigitoConta");
    DBE_DigitoConta = edit("DBE_DigitoConta", "DIGITO_CONTA_CORRENTE", 10);
    grade->addWidget(LabelContaCorrente, linha, 0);
    grade->addWidget(DBE_ContaCorrente, linha, 1);
    grade->addWidget(LabelDigitoConta, linha, 2);
    grade->addWidget(DBE_DigitoConta, linha++, 3);

    // PIX: key type and key, disabled until a PIX form and a key type are chosen
    DBRG_TipoChavePix = new TDBRadioGroup(area);
    DBRG_TipoChavePix->setObjectName(QStringLiteral("DBRG_TipoChavePix"));
    // The same pairing by position applies here. The codes are text with a leading zero, and
    // ChavePixKeyPress compares against "01" for the telephone rules.
    DBRG_TipoChavePix->Values = {
        QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04")};
    DBRG_TipoChavePix->SetColumns(4);
    DBRG_TipoChavePix->SetDataSource(ds);
    DBRG_TipoChavePix->SetDataField(QStringLiteral("TIPO_CHAVE"));
    // AplicaFormaLancamento enables the group once a row with the PIX form is loaded or chosen.
    DBRG_TipoChavePix->setEnabled(false);
    grade->addWidget(DBRG_TipoChavePix, linha++, 0, 1, 6);
    ConnectHandler(DBRG_TipoChavePix, &TDBRadioGroup::Click, this,
        &TF_CotacaoCompraDetalheFechamentoDadosBancarios::DBRG_TipoChavePixClick);
    LabelChavePix = rotulo("LabelChavePix");
    DBM_ChavePix = new TDBMemo(area);
    DBM_ChavePix->setObjectName(QStringLiteral("DBM_ChavePix"));
    DBM_ChavePix->SetDataSource(ds);
    DBM_ChavePix->SetDataField(QStringLiteral("CHAVE_PIX"));
    // Tab would otherwise be typed into the key instead of moving to the next control.
    DBM_ChavePix->Editor()->setTabChangesFocus(true);
    DBM_ChavePix->Editor()->installEventFilter(this);
    DBM_ChavePix->setMaximumHeight(60);
    DBM_ChavePix->setEnabled(false);
    grade->addWidget(LabelChavePix, linha, 0);
    grade->addWidget(DBM_ChavePix, linha++, 1, 1, 5);
    // A pasted key is cut at the type's length too.
    connect(DBM_ChavePix->Editor(), &QPlainTextEdit::textChanged, this, [this] {
        QPlainTextEdit *m = DBM_ChavePix->Editor();
        const QString t = m->toPlainText();
        // A limit of zero or less means no limit. The focus test confines the cut to text the
        // buyer is entering: a longer stored key that is merely being displayed stays whole.
        if (m_tamanhoChave <= 0 || t.size() <= m_tamanhoChave || !m->hasFocus())
            return;
        // setPlainText emits textChanged itself; blocking it keeps the cut from calling this
        // handler again.
        QSignalBlocker bloqueio(m);
        m->setPlainText(t.left(m_tamanhoChave));
        // setPlainText leaves the cursor at the start, so it is moved back to where typing would
        // go on.
        m->moveCursor(QTextCursor::End);
    });
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(5, 1);
    pilha->addStretch(1);

    // Leaving the bank edit looks the bank up first; then every edit keeps its old and new
    // value.
    OnExit(DBE_Banco, [this] { RunGuarded([this] { DBE_BancoExit(); }); });
    // On the bank edit this exit handler has to come after the lookup registered above, because it
    // tests the m_bancoRecusado that the lookup sets.
    Acompanha(DBE_Banco, "CODIGO_BANCO", &Old_Banco, &New_Banco);
    Acompanha(DBE_Agencia, "CODIGO_AGENCIA", &Old_Agencia, &New_Agencia);
    Acompanha(DBE_ContaCorrente, "CONTA_CORRENTE_FORNECEDOR", &Old_ContaCorrente, &New_ContaCorrente);
    Acompanha(DBE_DigitoAgencia, "DIGITO_AGENCIA", &Old_DigitoAgencia, &New_DigitoAgencia);
    Acompanha(DBE_DigitoConta, "DIGITO_CONTA_CORRENTE", &Old_DigitoConta, &New_DigitoConta);
    // Only the key reads a null as empty text; the other tracked columns read it as "0".
    // AfterOpen's table uses the same choice for each column.
    Acompanha(DBM_ChavePix, "CHAVE_PIX", &Old_ChavePix, &New_ChavePix, true);

    setTabOrder(DBE_Banco, DBE_Agencia);
    setTabOrder(DBE_Agencia, DBE_DigitoAgencia);
    setTabOrder(DBE_DigitoAgencia, DBE_ContaCorrente);
    setTabOrder(DBE_ContaCorrente, DBE_DigitoConta);

    // Fills in the captions, so it has to come after every label and radio group has been created.
    TF_CotacaoCompraDetalheFechamentoDadosBancarios::retranslateUi();
}

TF_CotacaoCompraDetalheFechamentoDadosBancarios::~TF_CotacaoCompraDetalheFechamentoDadosBancarios()
{
    // The controls are destroyed after the dataset's events could still reach them.
    Qr_FornecedorDadosBancario->AfterOpen = nullptr;
    Qr_FornecedorDadosBancario->AfterScroll = nullptr;
    Qr_FornecedorDadosBancario->BeforePost = nullptr;
    Qr_FornecedorDadosBancario->AfterPost = nullptr;
    // The filter calls back into this dialog's members, so it is taken off before they start to go
    // away.
    DBE_Banco->Editor()->removeEventFilter(this);
    DBM_ChavePix->Editor()->removeEventFilter(this);
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Preferência de Pagamento e Dados Bancários"));
    SpB_Gravar->setText(tr("&Grava"));
    SpB_Gravar->setToolTip(tr("Grava e fecha a tela"));
    LabelFornecedor->setText(tr("Fornecedor"));
    DBRG_FormaLancamento->SetItems({tr("Depósito"), tr("Boleto Bancário"), tr("PIX")});
    LabelBanco->setText(tr("Banco"));
    LabelAgencia->setText(tr("Agência"));
    LabelDigitoAgencia->setText(tr("Dígito Agência"));
    LabelContaCorrente->setText(tr("Conta Corrente"));
    LabelDigitoConta->setText(tr("Dígito Conta"));
    DBRG_TipoChavePix->SetItems({tr("Telefone"), tr("E-mail"), tr("CPF/CNPJ"), tr("Chave Aleatória")});
    LabelChavePix->setText(tr("Chave Pix"));
}

QString TF_CotacaoCompraDetalheFechamentoDadosBancarios::SqlFornecedorDadosBancario()
{
    // Year and number pick the order, and the order leads to its supplier. The bank is a LEFT JOIN
    // so that a supplier without a bank still gives a row to fill in. NOME_FORNECEDOR and
    // DESCRICAO_BANCO exist for display only.
    return QStringLiteral("SELECT f.codigo_fornecedor,\n"
                          "       f.id_entidade,\n"
                          "       f.razao_social,\n"
                          "       f.codigo_fornecedor||'   '||f.razao_social nome_fornecedor,\n"
                          "       f.nome_fantasia,\n"
                          "       f.forma_lancamento,\n"
                          "       f.codigo_banco,\n"
                          "       b.nome descricao_banco,\n"
                          "       f.codigo_agencia,\n"
                          "       f.digito_agencia,\n"
                          "       f.conta_corrente_fornecedor,\n"
                          "       f.digito_conta_corrente,\n"
                          "       f.tipo_chave,\n"
                          "       f.chave_pix\n"
                          "  FROM korva_mat.fornecedor f\n"
                          "  JOIN korva_mat.ordem_compra oc ON oc.codigo_fornecedor = f.codigo_fornecedor\n"
                          "  LEFT JOIN korva_fin.banco b ON b.codigo_banco = f.codigo_banco\n"
                          " WHERE oc.ano_ordem_compra = :ano_ordem_compra\n"
                          "   AND oc.numero_ordem_compra = :numero_ordem_compra");
}

QString TF_CotacaoCompraDetalheFechamentoDadosBancarios::SqlAtualizaFornecedor()
{
    // Writes the supplier table alone, so the bank name set in memory never reaches the database.
    // The data belong to the supplier, not to the order: two tabs whose orders share a supplier
    // edit the same row. OLD_CODIGO_FORNECEDOR is the code as it was loaded.
    return QStringLiteral("UPDATE KORVA_MAT.FORNECEDOR\n"
                          "   SET FORMA_LANCAMENTO = :FORMA_LANCAMENTO,\n"
                          "       CODIGO_BANCO = :CODIGO_BANCO,\n"
                          "       CODIGO_AGENCIA = :CODIGO_AGENCIA,\n"
                          "       DIGITO_AGENCIA = :DIGITO_AGENCIA,\n"
                          "       CONTA_CORRENTE_FORNECEDOR = :CONTA_CORRENTE_FORNECEDOR,\n"
                          "       DIGITO_CONTA_CORRENTE = :DIGITO_CONTA_CORRENTE,\n"
                          "       TIPO_CHAVE = :TIPO_CHAVE,\n"
                          "       CHAVE_PIX = :CHAVE_PIX\n"
                          " WHERE CODIGO_FORNECEDOR = :OLD_CODIGO_FORNECEDOR");
}

// ---- showing and loading -----------------------------------------------------------------

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::showEvent(QShowEvent *e)
{
    TF_Single_Form5::showEvent(e);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. Loading then would throw away what the buyer has typed.
    if (!e->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::FormShow()
{
    // Selecting through SelecionaAba silences the change handler, so the first tab has to be
    // loaded explicitly on the next line.
    SelecionaAba(0);
    CarregaAba(0, QStringLiteral("N"));
    if (Qr_FornecedorDadosBancario->Active())
        AplicaFormaLancamento(TextoCampo("FORMA_LANCAMENTO", true).trimmed(), false);
    // Cleared after the load and the enabling rules, so that only what the buyer does from here on
    // counts as a change.
    V_Alterou = false;
    V_IndiceAbaErro = 0;
    foca(DBRG_FormaLancamento);
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::SelecionaAba(int index)
{
    // The previous value is restored instead of plain false, so a nested call does not lift the
    // outer call's guard.
    const bool antes = m_selecionando;
    m_selecionando = true;
    // setCurrentIndex emits currentChanged before it returns when the index differs;
    // m_selecionando makes TabOCFornecedorChange ignore it.
    TabOCFornecedor->setCurrentIndex(index);
    m_selecionando = antes;
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::CarregaAba(int index, const QString &flag)
{
    // Only the flag "N" loads. Another flag, or an index outside the bar such as the -1 of an
    // empty one, leaves the dataset as it is without an error.
    if (flag != QLatin1String("N") || index < 0 || index >= TabOCFornecedor->count())
        return;
    // The order: the tab's data {year, number}, else its text "year/number".
    qint64 ano = 0;
    qint64 numero = 0;
    bool okAno = false;
    bool okNumero = false;
    const QVariantList dados = TabOCFornecedor->tabData(index).toList();
    if (dados.size() == 2) {
        ano = dados.at(0).toLongLong(&okAno);
        numero = dados.at(1).toLongLong(&okNumero);
    } else {
        // "2024/153" gives year 2024 and number 153. A text with no slash or with two of them does
        // not give two parts, so both flags stay false and the error below is raised.
        const QStringList partes = TabOCFornecedor->tabText(index).split(QLatin1Char('/'));
        if (partes.size() == 2) {
            ano = partes.at(0).trimmed().toLongLong(&okAno);
            numero = partes.at(1).trimmed().toLongLong(&okNumero);
        }
    }
    // Raised before the dataset is closed, so a tab that names no order leaves the row shown so
    // far untouched.
    if (!okAno || !okNumero)
        DatabaseError(QStringLiteral("TabOCFornecedor: \"%1\" is not a purchase order (year/number)")
                          .arg(TabOCFornecedor->tabText(index)));
    TQuery *q = Qr_FornecedorDadosBancario;
    // Closing gives up the row on screen, so a caller with changes to keep has to call Posta
    // first.
    q->Close();
    purchasing::LigaCodigo(q->ParamByName(QStringLiteral("ano_ordem_compra")), ano);
    purchasing::LigaCodigo(q->ParamByName(QStringLiteral("numero_ordem_compra")), numero);
    q->Open();
    // Set only after Open has succeeded, so it names the tab whose data the controls show.
    // TabOCFornecedorChange returns to it when a change of tab fails.
    m_abaCarregada = index;
    m_bancoRecusado = false;
    // The row goes into edit at once so the buyer can type. An order that yields no row stays out
    // of edit, and Posta skips it.
    if (!q->IsEmpty())
        q->Edit();
}

QString TF_CotacaoCompraDetalheFechamentoDadosBancarios::TextoCampo(const char *campo, bool nuloVazio) const
{
    TDataSet *q = Qr_FornecedorDadosBancario;
    // A closed or empty dataset reads like a null column, so callers need no test of their own. A
    // null CODIGO_AGENCIA gives "0" with nuloVazio false and an empty text with it true.
    if (!q->Active() || q->IsEmpty())
        return nuloVazio ? QString() : QStringLiteral("0");
    TField *f = q->FieldByName(QString::fromLatin1(campo));
    if (f->IsNull())
        return nuloVazio ? QString() : QStringLiteral("0");
    return f->AsString();
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::Qr_FornecedorDadosBancarioAfterOpen()
{
    // Every load starts clean, whether it comes from the show, a tab change or the save loop.
    V_Alterou = false;
    struct
    {
        const char *campo;
        QString *antigo;
        QString *novo;
        bool nuloVazio;
    } const campos[] = {
        {"FORMA_LANCAMENTO", &Old_FormaLancamento, &New_FormaLancamento, false},
        {"CODIGO_BANCO", &Old_Banco, &New_Banco, false},
        {"CODIGO_AGENCIA", &Old_Agencia, &New_Agencia, false},
        {"CONTA_CORRENTE_FORNECEDOR", &Old_ContaCorrente, &New_ContaCorrente, false},
        {"DIGITO_AGENCIA", &Old_DigitoAgencia, &New_DigitoAgencia, false},
        {"DIGITO_CONTA_CORRENTE", &Old_DigitoConta, &New_DigitoConta, false},
        {"CHAVE_PIX", &Old_ChavePix, &New_ChavePix, true},
        {"TIPO_CHAVE", &Old_TipoChavePix, &New_TipoChavePix, false},
    };
    // Old and new start out equal, so no column counts as changed until the buyer alters it.
    for (const auto &c : campos) {
        *c.antigo = TextoCampo(c.campo, c.nuloVazio);
        *c.novo = *c.antigo;
    }
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::Qr_FornecedorDadosBancarioAfterScroll()
{
    // Passing false keeps the stored key type even when the row's form is not PIX.
    AplicaFormaLancamento(TextoCampo("FORMA_LANCAMENTO", true).trimmed(), false);
}

// ---- enabling rules ----------------------------------------------------------------------

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::AplicaFormaLancamento(const QString &forma, bool limpaTipoChave)
{
    const bool pix = forma == QLatin1String("P");
    const bool deposito = forma == QLatin1String("D");
    DBRG_TipoChavePix->setEnabled(pix);
    // Another form than PIX drops a chosen key type (only when the buyer changes the form:
    // a row as loaded is left as stored).
    if (!pix && limpaTipoChave && editando(Qr_FornecedorDadosBancario)) {
        TField *tipo = Qr_FornecedorDadosBancario->FieldByName(QStringLiteral("TIPO_CHAVE"));
        if (!tipo->IsNull())
            tipo->Clear();
    }
    // Evaluated after the key type may have been cleared above: leaving PIX disables the key, and
    // coming back to PIX keeps it disabled until a type is chosen again.
    DBM_ChavePix->setEnabled(pix && !TipoChave().isEmpty());
    // The bank edit is not in this list, so choosing a form does not enable or disable it.
    for (TDBEdit *e : {DBE_Agencia, DBE_DigitoAgencia, DBE_ContaCorrente, DBE_DigitoConta})
        pintaEdit(e, deposito);
    // Brings the length limit in line with the key type that is now in the row.
    DBRG_TipoChavePixPropertiesChange();
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::DBRG_FormaLancamentoClick()
{
    const int i = DBRG_FormaLancamento->ItemIndex();
    // Index 0 gives "D" and opens the branch and account edits. No choice gives an empty form,
    // which is neither deposit nor PIX and so disables those edits and the PIX controls alike.
    AplicaFormaLancamento(i >= 0 ? DBRG_FormaLancamento->Values.value(i) : QString(), true);
    // The radio group has no Acompanha handlers, so the click itself has to record the change.
    V_Alterou = true;
    V_IndiceAbaErro = TabOCFornecedor->currentIndex();
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::DBRG_TipoChavePixClick()
{
    // The new limit is set before the memo gets the focus, so it already applies to the first key
    // typed.
    DBRG_TipoChavePixPropertiesChange();
    // Has to precede the test below, since a disabled memo cannot take the focus.
    DBM_ChavePix->setEnabled(!TipoChave().isEmpty());
    if (DBM_ChavePix->isEnabled() && DBM_ChavePix->isVisible()) {
        DBM_ChavePix->Editor()->setFocus(Qt::OtherFocusReason);
        V_Alterou = true;
        V_IndiceAbaErro = TabOCFornecedor->currentIndex();
    }
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::DBRG_TipoChavePixPropertiesChange()
{
    const QString tipo = TipoChave();
    if (tipo.isEmpty())
        return; // with no type the limit stays
    // The paste handler and ChavePixKeyPress both read this limit, so a paste and a keystroke obey
    // the same length.
    m_tamanhoChave = purchasing::TamanhoMaximoChavePix(tipo);
}

QString TF_CotacaoCompraDetalheFechamentoDadosBancarios::TipoChave() const
{
    // Trimming lets a value padded with blanks still match codes such as "01", and makes a blank
    // one count as no type.
    return TextoCampo("TIPO_CHAVE", true).trimmed();
}

// ---- keys --------------------------------------------------------------------------------

bool TF_CotacaoCompraDetalheFechamentoDadosBancarios::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (watched == DBE_Banco->Editor() && k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier) {
            // Qt does not support exceptions leaving an event handler, and the search can end in
            // the Abort of a refused bank, so it runs guarded.
            RunGuarded([this] { SB_BancoClick(); });
            return true;
        }
        // True swallows the key before the memo sees it; false lets it go on to the normal
        // handling.
        if (watched == DBM_ChavePix->Editor() && ChavePixKeyPress(k))
            return true;
    }
    return TF_Single_Form5::eventFilter(watched, e);
}

bool TF_CotacaoCompraDetalheFechamentoDadosBancarios::ChavePixKeyPress(QKeyEvent *k)
{
    QPlainTextEdit *m = DBM_ChavePix->Editor();
    const QString texto = k->text();
    // Keys that type nothing (arrows, Delete, short-cuts) go their way.
    if (texto.isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = texto.front();
    const bool apaga = k->key() == Qt::Key_Backspace;
    // Backspace carries a control character as its text, so it gets past the empty test above. It
    // must leave here, or the digit rule would swallow it.
    if (apaga)
        return false;
    const QString tipo = TipoChave();
    // The explicit range accepts ASCII digits only; QChar::isDigit would also let through digits
    // of other scripts.
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (purchasing::ChavePixSomenteDigitos(tipo) && !digito)
        return true;
    // A telephone key is "+55" followed by the area code and number: the first digit gets
    // the prefix when the second one is typed.
    if (tipo == QLatin1String("01")) {
        // With "1" in the memo and "9" typed, the memo becomes "+551"; returning false then lets
        // the editor add the 9, giving "+5519". The cursor goes to the end first, or the 9 would
        // land before the plus sign. The length check below reads the memo again, so the prefix
        // counts towards the limit.
        const QString atual = m->toPlainText();
        if (atual.size() == 1 && atual.front().isDigit()) {
            m->setPlainText(QString::fromLatin1(purchasing::PrefixoTelefonePix) + atual);
            m->moveCursor(QTextCursor::End);
        }
    }
    // At most the type's length.
    if (m_tamanhoChave > 0) {
        // Selected text is about to be replaced, so it does not count. If the limit were 14 and
        // the memo full, a key with 3 characters selected gives 14 - 3 + 1 = 12 and passes; with
        // none selected it gives 15 and is swallowed.
        const int selecionado = int(m->textCursor().selectedText().size());
        if (m->toPlainText().size() - selecionado + 1 > m_tamanhoChave)
            return true;
    }
    return false;
}

// ---- bank --------------------------------------------------------------------------------

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::DBE_BancoExit()
{
    TQuery *q = Qr_FornecedorDadosBancario;
    if (!q->Active() || q->IsEmpty())
        return;
    // Moves the typed text into the field first, since the code is read from the field below and
    // not from the control.
    DBE_Banco->UpdateData();
    TField *descricao = q->FieldByName(QStringLiteral("DESCRICAO_BANCO"));
    const QString codigo = q->FieldByName(QStringLiteral("CODIGO_BANCO"))->AsString().trimmed();
    // An empty code or "0" means no bank and is accepted. It also lifts an earlier refusal, so
    // emptying the edit is a way out for the buyer.
    if (codigo.isEmpty() || codigo == QLatin1String("0")) {
        if (!descricao->IsNull())
            descricao->Clear();
        m_bancoRecusado = false;
        return;
    }
    const QVariant nome =
        BuscaCampo(QStringLiteral("KORVA_FIN.BANCO"), QStringLiteral("NOME"), QStringLiteral("CODIGO_BANCO"), codigo);
    if (nome.isNull()) {
        // The flag outlives the Abort below: Acompanha, the tab change and the save all test it to
        // keep the buyer on this edit until the code is accepted or emptied.
        m_bancoRecusado = true;
        ShowMessageBox(
            MsgKind::Error, tr("ATENÇÃO! Fornecedor não localizado. Por favor verifique."), MsgButtons::Ok, this);
        if (!descricao->IsNull())
            descricao->Clear();
        DBE_Banco->Editor()->setFocus(Qt::OtherFocusReason);
        Abort();
    }
    m_bancoRecusado = false;
    // The joined name was read at load time and does not follow a new code, so it is set by hand
    // here.
    if (descricao->AsString() != nome.toString())
        descricao->SetValue(nome);
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::SB_BancoClick()
{
    if (!SB_Banco->isEnabled() || !F_PesquisaGlobal2)
        return;
    DBE_Banco->Editor()->setFocus(Qt::OtherFocusReason);
    const QVariant v = F_PesquisaGlobal2->Open(QStringLiteral("SELECT NOME \"Nome\", CODIGO_BANCO \"Código\""
                                                              "  FROM KORVA_FIN.BANCO"
                                                              " ORDER BY NOME"),
        2, 2, 1, pgWordSearch);
    if (v.isNull())
        return;
    TQuery *q = Qr_FornecedorDadosBancario;
    if (!q->Active() || q->IsEmpty())
        return;
    // A field takes a value only in edit or insert state.
    if (!editando(q))
        q->Edit();
    q->FieldByName(QStringLiteral("CODIGO_BANCO"))->SetValue(v.toString());
    // Setting the field from code leaves no control, so the lookup that fills in the name is
    // called directly. Acompanha notices the new code later, when the edit is left.
    DBE_BancoExit();
}

// ---- change tracking ---------------------------------------------------------------------

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::Acompanha(
    QWidget *control, const char *campo, QString *antigo, QString *novo, bool nuloVazio)
{
    // Old and new are read with the same nuloVazio, so passing through a null field compares equal
    // and does not count as a change.
    OnEnter(control, [this, campo, antigo, nuloVazio] { *antigo = TextoCampo(campo, nuloVazio); });
    OnExit(control, [this, control, campo, antigo, novo, nuloVazio] {
        // A bank code that was refused keeps the focus: nothing to compare yet.
        if (control == DBE_Banco && m_bancoRecusado)
            return;
        // Typed text has to reach the field before it is compared. The guard keeps a failing
        // conversion from escaping through the focus event.
        if (auto *dc = qobject_cast<TDBControl *>(control))
            RunGuarded([dc] { dc->UpdateData(); });
        *novo = TextoCampo(campo, nuloVazio);
        // This handler can run more than once for one edit, because the tab change and the save
        // call it while the field still has the focus. Moving the old value forward makes the
        // second run find nothing new; V_Alterou stays set until the next load.
        if (*novo != *antigo) {
            V_Alterou = true;
            V_IndiceAbaErro = TabOCFornecedor->currentIndex();
            *antigo = *novo;
        }
    });
}

// ---- saving ------------------------------------------------------------------------------

QWidget *TF_CotacaoCompraDetalheFechamentoDadosBancarios::ControleDe(CampoBancario campo) const
{
    // Maps the field named by the validation to the control that edits it, so that foca can take
    // the buyer there.
    switch (campo) {
    case CampoBancario::Nenhum:
        return nullptr;
    case CampoBancario::FormaLancamento:
        return DBRG_FormaLancamento;
    case CampoBancario::Banco:
        return DBE_Banco;
    case CampoBancario::Agencia:
        return DBE_Agencia;
    case CampoBancario::DigitoAgencia:
        return DBE_DigitoAgencia;
    case CampoBancario::ContaCorrente:
        return DBE_ContaCorrente;
    case CampoBancario::DigitoConta:
        return DBE_DigitoConta;
    case CampoBancario::TipoChavePix:
        return DBRG_TipoChavePix;
    case CampoBancario::ChavePix:
        return DBM_ChavePix;
    }
    return nullptr;
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::Qr_FornecedorDadosBancarioBeforePost()
{
    TDataSet *q = Qr_FornecedorDadosBancario;
    // Reads the dataset's fields, not the controls, so anything still being typed must have been
    // moved there by the exit handlers.
    auto texto = [q](const char *campo) {
        return q->FieldByName(QString::fromLatin1(campo))->AsString();
    };
    purchasing::DadosBancariosFornecedor dados;
    dados.FormaLancamento = texto("FORMA_LANCAMENTO");
    dados.CodigoBanco = texto("CODIGO_BANCO");
    dados.CodigoAgencia = texto("CODIGO_AGENCIA");
    dados.DigitoAgencia = texto("DIGITO_AGENCIA");
    dados.ContaCorrente = texto("CONTA_CORRENTE_FORNECEDOR");
    dados.DigitoConta = texto("DIGITO_CONTA_CORRENTE");
    dados.TipoChave = texto("TIPO_CHAVE");
    dados.ChavePix = texto("CHAVE_PIX");
    const purchasing::ResultadoDadosBancarios r = purchasing::ValidaDadosBancarios(dados);
    // Abort ends the Post here: nothing is sent, the row keeps what was typed, and the exception
    // tells the tab change or the save to stop.
    if (!r.Valido) {
        ShowMessageBox(MsgKind::Error, r.Mensagem, MsgButtons::Ok, this);
        foca(ControleDe(r.Foco));
        Abort();
    }
    // Columns are cleared only once the data have been accepted, so a refused row loses nothing
    // the buyer typed.
    for (CampoBancario c : r.Limpar) {
        TField *f = q->FieldByName(purchasing::ColunaDe(c));
        if (!f->IsNull())
            f->Clear();
    }
    // An emptied key is stored as no key.
    TField *chave = q->FieldByName(QStringLiteral("CHAVE_PIX"));
    if (!chave->IsNull() && chave->AsString().isEmpty())
        chave->Clear();
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::Qr_FornecedorDadosBancarioAfterPost()
{
    TQuery *q = Qr_FornecedorDadosBancario;
    try {
        q->ApplyUpdates();
    } catch (...) {
        // The Post has already taken the row out of edit. When the UPDATE fails, editing is
        // resumed so the buyer can correct the row, and the exception goes on so that the caller
        // neither changes tab nor closes.
        q->Edit();
        throw;
    }
    // Marks the cached change as done only after the server has taken it; otherwise it would still
    // be pending at the next ApplyUpdates.
    q->CommitUpdates();
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::Posta()
{
    TQuery *q = Qr_FornecedorDadosBancario;
    if (!q->Active() || q->IsEmpty())
        return;
    // Post needs the edit state. Entering it here also sends a row the buyer never touched through
    // the validation in BeforePost.
    if (!editando(q))
        q->Edit();
    q->Post();
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::TabOCFornecedorChange(int index)
{
    // Tabs added by the opener before the dialog shows load nothing: the show loads the first.
    if (m_selecionando || !isVisible())
        return;
    try {
        // A field still holding the focus (the tab bar takes none on a click) is left now.
        QWidget *foco = focusWidget();
        if (foco && foco != TabOCFornecedor)
            RunExitHandlers(foco);
        // The Abort lands in the catch below, which puts the buyer back on the tab with the
        // refused bank.
        if (m_bancoRecusado)
            Abort();
        // An untouched row is left without being posted, so incomplete data do not stop the buyer
        // from looking at other tabs; the save checks those rows later. Posting has to come before
        // the load, which closes the dataset.
        if (V_Alterou)
            Posta();
        CarregaAba(index, QStringLiteral("N"));
    } catch (...) {
        // Back to the tab whose data are shown, still being edited; a refusal has shown its
        // message, any other failure is not reported.
        SelecionaAba(m_abaCarregada >= 0 ? m_abaCarregada : V_IndiceAbaErro);
        TQuery *q = Qr_FornecedorDadosBancario;
        // A load that failed after closing the dataset leaves no row to edit, hence the test for
        // an open one.
        if (q->Active() && !q->IsEmpty() && !editando(q)) {
            try {
                q->Edit();
            } catch (...) { }
        }
    }
}

void TF_CotacaoCompraDetalheFechamentoDadosBancarios::SpB_GravarClick()
{
    // What is typed in the field holding the focus counts, and a refused bank keeps it.
    if (QWidget *foco = focusWidget())
        RunExitHandlers(foco);
    if (m_bancoRecusado)
        Abort();
    // Unlike the tab change, this does not ask V_Alterou: the current row is validated and written
    // even when nothing was altered.
    Posta();
    const int total = TabOCFornecedor->count();
    // With three tabs and the first one current, the loop visits tabs 1 and 2. With the last one
    // current it starts at 0 and visits all three, loading and posting the last one again.
    const int primeira = TabOCFornecedor->currentIndex() == 0 ? 1 : 0;
    if (primeira == 0)
        SelecionaAba(0);
    for (int i = primeira; i < total; ++i) {
        // The tab is selected before its row is posted, so when a row is refused the exception
        // leaves the loop with that supplier on screen and the dialog open. Rows posted before it
        // have already been sent.
        SelecionaAba(i);
        CarregaAba(i, QStringLiteral("N"));
        Posta();
    }
    // Reached only when every Posta returned without an exception, so the dialog closes only after
    // all tabs have been accepted.
    B_SairClick();
}

} // namespace korva
