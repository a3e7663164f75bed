/*
 * Shows one supplier credit with the payments identified against it and their net total, without
 * offering a way to change them. The header boxes are bound to the caller's credit dataset, while
 * the title grid and the total have queries of their own, both keyed by the credit's id. FormShow
 * settles which dataset holds the credit and opens the two queries through abreTitulos. FormClose
 * runs them again and puts the recomputed pending value into the credit row in memory, so whoever
 * holds that dataset sees it.
 */
#include "payments/credits/U_IdentificacaoCreditoPagarDetalhe.h"

#include "payments/credits/CreditStatements.h"

#include "data/DbExceptions.h"
#include "data/DecimalExato.h"
#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "framework/ExceptionHandler.h"
#include "framework/MessageService.h"
#include "framework/controls/BindView.h"
#include "framework/controls/DBControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

// Points to the window constructed last; the destructor clears it only if it still points to the
// window being destroyed.
TF_IdentificacaoCreditoPagarDetalhe *F_IdentificacaoCreditoPagarDetalhe = nullptr;

namespace {

// The macro only marks the text for the translation tools. Its context has to match the class
// name, because FormClose translates the text with the class's tr().
const char *const kUltrapassa = QT_TRANSLATE_NOOP("korva::TF_IdentificacaoCreditoPagarDetalhe",
    "ATENÇÃO: O Total líquido dos títulos, ultrapassa o valor do crédito !");

// Column order of the title grid. retranslateUi pairs these names by position with its own list of
// seven captions, so a column added, removed or moved here needs the same change there.
const QStringList &ColunasTitulos()
{
    static const QStringList c {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), QStringLiteral("NUMERO_TITULO"),
        QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("VALOR_BRUTO"), QStringLiteral("ACRESCIMOS"),
        QStringLiteral("DESCONTOS"), QStringLiteral("VALOR_LIQUIDO")};
    return c;
}

// Sets the display format alone, the stored values keep their full precision. A name that the
// dataset lacks is skipped without an error.
void FormataValores(TDataSet *ds, std::initializer_list<const char *> campos)
{
    for (const char *c : campos)
        if (TField *f = ds->FindField(QString::fromLatin1(c)))
            f->SetDisplayFormat(QStringLiteral(",0.00"));
}

} // namespace

TF_IdentificacaoCreditoPagarDetalhe::TF_IdentificacaoCreditoPagarDetalhe(QWidget *parent, TDataSource *credito)
    : TF_DetailGrid2(parent), DS_Credito(credito)
{
    setObjectName(QStringLiteral("F_IdentificacaoCreditoPagarDetalhe"));
    resize(820, 520);

    Q_Titulo = new TQuery(this);
    Q_Titulo->SetName(QStringLiteral("Q_Titulo"));
    Q_Titulo->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Titulo->SQL.SetText(payments::SqlTitulosIdentificados());
    Q_Titulo->ParamByName(QStringLiteral("id_credito_pagar"))->SetDataType(ftFloat);
    Q_Titulo->SetReadOnly(true);
    Q_Titulo->AfterOpen = [this](TDataSet *ds) {
        FormataValores(ds,
            {"valor_titulo", "valor_bruto", "acrescimo1", "acrescimo2", "desconto1", "desconto2", "valor_liquido",
                "descontos", "acrescimos"});
        // Field captions can be set only while the query is open, so the texts are applied again
        // after each opening; the call in the constructor comes too early for them.
        retranslateUi();
    };
    DS_Titulo = new TDataSource(this);
    DS_Titulo->SetName(QStringLiteral("DS_Titulo"));
    DS_Titulo->SetDataSet(Q_Titulo);

    Q_Total = new TQuery(this);
    Q_Total->SetName(QStringLiteral("Q_Total"));
    Q_Total->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Total->SQL.SetText(payments::SqlTotalIdentificado());
    Q_Total->ParamByName(QStringLiteral("id_credito_pagar"))->SetDataType(ftFloat);
    Q_Total->SetReadOnly(true);
    Q_Total->AfterOpen = [](TDataSet *ds) {
        FormataValores(ds, {"valor_total"});
    };
    DS_Total = new TDataSource(this);
    DS_Total->SetName(QStringLiteral("DS_Total"));
    DS_Total->SetDataSet(Q_Total);

    // The header boxes share the data source passed in by the list, so they show that dataset's
    // current row, including the pending value that FormClose recomputes.
    auto edit = [this](const char *nome, const char *campo) {
        auto *e = new TDBEdit(ClientArea());
        e->setObjectName(QString::fromLatin1(nome));
        e->SetDataSource(DS_Credito);
        e->SetDataField(QString::fromLatin1(campo));
        e->SetReadOnly(true);
        return e;
    };
    auto texto = [](QWidget *pai, TDataSource *fonte, const char *nome, const char *campo) {
        auto *t = new TDBText(pai);
        t->setObjectName(QString::fromLatin1(nome));
        t->SetDataSource(fonte);
        t->SetDataField(QString::fromLatin1(campo));
        return t;
    };
    edData = edit("edData", "DATA");
    edCodigoFornecedor = edit("edCodigoFornecedor", "CODIGO_FORNECEDOR");
    edRazaoFornecedor = edit("edRazaoFornecedor", "RAZAO_SOCIAL_FORNECEDOR");
    edDocumento = edit("edDocumento", "DOCUMENTO");
    edCodigoTipoBaixa = edit("edCodigoTipoBaixa", "CODIGO_TIPO_BAIXA");
    edDescricaoTipoBaixa = edit("edDescricaoTipoBaixa", "DESCRICAO_TIPO_BAIXA");
    edValor = edit("edValor", "VALOR");
    edValorPendente = edit("edValorPendente", "VALOR_PENDENTE");
    txtCifraValor = texto(ClientArea(), DS_Credito, "txtCifraValor", "CIFRA_INDICE");
    txtCifraPendente = texto(ClientArea(), DS_Credito, "txtCifraPendente", "CIFRA_INDICE");

    auto *raiz = new QVBoxLayout(ClientArea());
    raiz->setContentsMargins(8, 8, 8, 8);
    auto *cab = new QGridLayout;
    // Labels are stored in the order they are created, and retranslateUi gives them their texts by
    // that index. The calls below therefore have to keep the order Data, Documento, Fornecedor,
    // Tipo Baixa, Valor, Valor Pendente.
    auto rotulo = [this]() {
        auto *l = new QLabel(ClientArea());
        m_rotulos << l;
        return l;
    };
    cab->addWidget(rotulo(), 0, 0);
    cab->addWidget(edData, 0, 1);
    cab->addWidget(rotulo(), 0, 2);
    cab->addWidget(edDocumento, 0, 3);
    cab->addWidget(rotulo(), 1, 0);
    cab->addWidget(edCodigoFornecedor, 1, 1);
    // Spans columns 2 to 4, and column 4 takes the spare width, so long names can grow while the
    // code boxes keep their size.
    cab->addWidget(edRazaoFornecedor, 1, 2, 1, 3);
    cab->addWidget(rotulo(), 2, 0);
    cab->addWidget(edCodigoTipoBaixa, 2, 1);
    cab->addWidget(edDescricaoTipoBaixa, 2, 2, 1, 3);
    cab->addWidget(rotulo(), 3, 0);
    cab->addWidget(edValor, 3, 1);
    cab->addWidget(txtCifraValor, 3, 2);
    cab->addWidget(rotulo(), 4, 0);
    cab->addWidget(edValorPendente, 4, 1);
    cab->addWidget(txtCifraPendente, 4, 2);
    cab->setColumnStretch(4, 1);
    raiz->addLayout(cab);

    GroupTitulos = new QGroupBox(ClientArea());
    GroupTitulos->setObjectName(QStringLiteral("GroupTitulos"));
    auto *titulos = new QVBoxLayout(GroupTitulos);
    auto *busca = new QHBoxLayout;
    m_lblCriterio = new QLabel(GroupTitulos);
    ComboBox1 = new QComboBox(GroupTitulos);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    m_lblCriterio->setBuddy(ComboBox1);
    edPesquisa = new QLineEdit(GroupTitulos);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    // Sends the key presses of the search box through eventFilter, which decides about F3.
    edPesquisa->installEventFilter(this);
    auto botao = [&](QToolButton *&b, const char *nome) {
        b = new QToolButton(GroupTitulos);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Created disabled and not enabled anywhere in this class; eventFilter relies on the state
        // of btnBaixar to tell that the search is inactive.
        b->setEnabled(false);
    };
    botao(btnBaixar, "btnBaixar");
    botao(btnBaixarDetalhes, "btnBaixarDetalhes");
    botao(btnModifica, "btnModifica");
    botao(btnExclui, "btnExclui");
    busca->addWidget(m_lblCriterio);
    busca->addWidget(ComboBox1);
    busca->addWidget(edPesquisa, 1);
    busca->addWidget(btnBaixar);
    busca->addWidget(btnBaixarDetalhes);
    busca->addWidget(btnModifica);
    busca->addWidget(btnExclui);
    titulos->addLayout(busca);
    cxGridTitulos = new QTableView(GroupTitulos);
    cxGridTitulos->setObjectName(QStringLiteral("cxGridTitulos"));
    // The model reads from DS_Titulo, so the grid refills whenever abreTitulos reopens Q_Titulo.
    // Editing is blocked twice, in the model and in the view's edit triggers.
    ModelTitulos = new TDataSetModel(DS_Titulo, cxGridTitulos);
    ModelTitulos->SetColumns(ColunasTitulos());
    ModelTitulos->ReadOnly = true;
    cxGridTitulos->setModel(ModelTitulos);
    BindView(ModelTitulos, cxGridTitulos);
    cxGridTitulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridTitulos->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridTitulos->horizontalHeader()->setStretchLastSection(true);
    titulos->addWidget(cxGridTitulos, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    m_lblTotal = new QLabel(GroupTitulos);
    txtTotal = texto(GroupTitulos, DS_Total, "txtTotal", "VALOR_TOTAL");
    rodape->addWidget(m_lblTotal);
    rodape->addWidget(txtTotal);
    titulos->addLayout(rodape);
    raiz->addWidget(GroupTitulos, 1);

    FirstTabField = edPesquisa;
    F_IdentificacaoCreditoPagarDetalhe = this;
    TF_IdentificacaoCreditoPagarDetalhe::retranslateUi();
}

TF_IdentificacaoCreditoPagarDetalhe::~TF_IdentificacaoCreditoPagarDetalhe()
{
    if (F_IdentificacaoCreditoPagarDetalhe == this)
        F_IdentificacaoCreditoPagarDetalhe = nullptr;
}

void TF_IdentificacaoCreditoPagarDetalhe::retranslateUi()
{
    TF_DetailGrid2::retranslateUi();
    setWindowTitle(tr("Detalhes Crédito Fornecedor"));
    // The members start as null, so a call made before the constructor has built the group stops
    // after the window title.
    if (!GroupTitulos)
        return;
    const QStringList rotulos {
        tr("Data"), tr("Documento"), tr("Fornecedor"), tr("Tipo Baixa"), tr("Valor"), tr("Valor Pendente")};
    // value(i) gives an empty string past the end of the list, so a label without a caption turns
    // blank instead of reading out of range.
    for (int i = 0; i < m_rotulos.size(); ++i)
        m_rotulos[i]->setText(rotulos.value(i));
    GroupTitulos->setTitle(tr("Títulos"));
    m_lblCriterio->setText(tr("&Critério"));
    // clear() drops the selection, so the chosen index is kept and put back. Example: with index 2
    // chosen, a language change refills the list and returns to 2; on the first call the empty box
    // reports -1 and index 0 is taken.
    const int escolhido = ComboBox1->currentIndex();
    ComboBox1->clear();
    ComboBox1->addItems({tr("Chave"), tr("Número Título"), tr("Código Barras")});
    ComboBox1->setCurrentIndex(escolhido < 0 ? 0 : escolhido);
    btnBaixar->setText(tr("&Baixar"));
    btnBaixarDetalhes->setText(tr("Baixar(&Detalhes)"));
    btnModifica->setText(tr("Modifica"));
    btnExclui->setText(tr("Exclui"));
    m_lblTotal->setText(tr("Total"));
    if (Q_Titulo->Active()) {
        const QStringList titulos {
            tr("Chave"), tr("Título"), tr("Espécie"), tr("Bruto"), tr("Acréscimos"), tr("Descontos"), tr("Líquido")};
        for (int i = 0; i < ColunasTitulos().size(); ++i)
            if (TField *f = Q_Titulo->FindField(ColunasTitulos()[i]))
                f->SetDisplayLabel(titulos[i]);
    }
}

// The search box acts only while its buttons are enabled, which they never are here.
bool TF_IdentificacaoCreditoPagarDetalhe::eventFilter(QObject *watched, QEvent *e)
{
    // Returning true ends the handling of F3 here, so neither the base filter nor the box sees the
    // key while btnBaixar is disabled. Other keys and other watched objects go on to the base
    // class.
    if (watched == edPesquisa && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F3
        && !btnBaixar->isEnabled())
        return true;
    return TF_DetailGrid2::eventFilter(watched, e);
}

// Loads the titles and the total for the credit in MainTable. FormShow calls it to fill the view
// and FormClose to get a fresh total.
void TF_IdentificacaoCreditoPagarDetalhe::abreTitulos()
{
    TDataSet *credito = MainTable;
    // With no open credit row the key falls back to 0 and both queries are still opened, so rows
    // of an earlier credit do not stay on screen.
    const qint64 id = credito && credito->Active() && !credito->IsEmpty()
        ? Codigo(credito->FieldByName(QStringLiteral("id_credito_pagar")))
        : 0;
    Q_Titulo->Close();
    LigaCodigo(Q_Titulo->ParamByName(QStringLiteral("id_credito_pagar")), id);
    Q_Titulo->Open();
    Q_Total->Close();
    LigaCodigo(Q_Total->ParamByName(QStringLiteral("id_credito_pagar")), id);
    Q_Total->Open();
}

void TF_IdentificacaoCreditoPagarDetalhe::FormShow()
{
    TF_DetailGrid2::FormShow();
    // AbreDetalheCredito has already set MainTable to the list's query, and that choice is kept.
    // Otherwise the dataset comes from the data source, so the credit that is read and the one
    // displayed are the same.
    if (!MainTable)
        MainTable = DS_Credito->DataSet();
    ComboBox1->setCurrentIndex(0);
    abreTitulos();
}

void TF_IdentificacaoCreditoPagarDetalhe::FormClose()
{
    TDataSet *credito = MainTable;
    // Without a credit row there is nothing to recompute, and FieldByName and Edit below need a
    // current row.
    if (!credito || !credito->Active() || credito->IsEmpty())
        return;
    // Queried again so that payments identified or removed while the window was open count in the
    // pending value.
    abreTitulos();
    const DecimalExato valor = credito->FieldByName(QStringLiteral("valor"))->AsDecimal();
    TField *totalCampo = Q_Total->FieldByName(QStringLiteral("valor_total"));
    // The total is null when the credit has no payments and is then taken as zero. Example: valor
    // 1000.00 and total 400.00 leave 600.00 pending, while a null total leaves the full 1000.00.
    // The final check rounds both sides to two places, so a total of 1000.004 raises no message
    // and 1000.01 does.
    const DecimalExato total = totalCampo->IsNull() ? DecimalExato() : totalCampo->AsDecimal();
    // The pending value in memory follows the identified payments; nothing is written.
    credito->Edit();
    credito->FieldByName(QStringLiteral("valor_pendente"))->SetAsDecimal(valor - total);
    credito->Post();
    // Marks the cached change as settled without a call to ApplyUpdates, so no statement is sent
    // and the row does not stay flagged as changed.
    credito->CommitUpdates();
    // Stored data that break the credit's invariant are reported; the view, which cannot
    // change them, still closes.
    if (total.Arredondado(2) > valor.Arredondado(2))
        ShowMessageBox(MsgKind::Error, tr(kUltrapassa), MsgButtons::Ok, this);
}

} // namespace korva
