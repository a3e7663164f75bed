/*
 * Edits a supplier's contact data and copies it to the shared entity and to the tables of the
 * roles that entity holds. The supplier query works with cached updates and an update object
 * without statements, so posting writes nothing by itself; Q_FornecedorAfterPost then runs the
 * updates in one transaction. The role table kPapeis, the role select inside that method and the
 * parameter names bound there must agree with each other. The query has to be opened for a
 * supplier code before the dialog is used.
 */
#include "purchasing/dialogs/participants/U_CotacaoCompraDetalheFornecedor.h"

#include "framework/controls/DBControls.h"
#include "data/DbExceptions.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TDatabase.h"
#include "data/TField.h"
#include "data/TUpdateSQL.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QValidator>

namespace korva {

TF_CotacaoCompraDetalheFornecedor *F_CotacaoCompraDetalheFornecedor = nullptr;

namespace {

// Changes the case of the text while it is typed: validate rewrites input in place, so Vendas
// becomes VENDAS with alta set and vendas without it. No input is refused.
class TCaixaValidator : public QValidator
{
public:
    TCaixaValidator(bool alta, QObject *parent) : QValidator(parent), m_alta(alta) { }
    State validate(QString &input, int &) const override
    {
        input = m_alta ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    bool m_alta;
};

// The role records kept equal to the entity, by role code.
struct Papel
{
    int tipo;
    const char *sql;
};
// One update per role, each with its own set of parameters: role 4 takes no nome_fantasia or
// e_mail, role 7 just the name, and nome_vendedor goes to role 3 alone. Role 3 is how the
// supplier's own table gets written. A role added here must also be added to the IN list of the
// select in Q_FornecedorAfterPost, or it is skipped.
const Papel kPapeis[] = {
    {1,
        "UPDATE /*PRG #7371*/ korva_fin.cliente\n"
        "   SET razao_social = :razao_social, nome_fantazia = :nome_fantasia,\n"
        "       fone = :telefone, fax = :fax, e_mail = :e_mail\n"
        " WHERE id_entidade = :id_entidade"},
    {2,
        "UPDATE /*PRG #7371*/ korva_fin.representante\n"
        "   SET razao_social = :razao_social, nome_fantasia = :nome_fantasia,\n"
        "       fone = :telefone, fax = :fax, e_mail = :e_mail\n"
        " WHERE id_entidade = :id_entidade"},
    {3,
        "UPDATE /*PRG #7371*/ korva_mat.fornecedor\n"
        "   SET razao_social = :razao_social, nome_fantasia = :nome_fantasia,\n"
        "       fone = :telefone, fax = :fax, e_mail = :e_mail, nome_vendedor = :nome_vendedor\n"
        " WHERE id_entidade = :id_entidade"},
    {4,
        "UPDATE /*PRG #7371*/ korva_ven.transportadora\n"
        "   SET razao_social = :razao_social, telefone = :telefone, fax = :fax\n"
        " WHERE id_entidade = :id_entidade"},
    {7,
        "UPDATE /*PRG #7371*/ korva_rh.funcionario\n"
        "   SET nome = :razao_social\n"
        " WHERE id_entidade = :id_entidade"},
};

TDBEdit *newEdit(QWidget *parent, const QString &name, TDataSource *source, const QString &field)
{
    auto *e = new TDBEdit(parent);
    e->setObjectName(name);
    e->SetDataSource(source);
    e->SetDataField(field);
    return e;
}

} // namespace

TF_CotacaoCompraDetalheFornecedor::TF_CotacaoCompraDetalheFornecedor(QWidget *parent) : TF_DetailGrid2(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheFornecedor"));
    resize(560, 300);

    Q_Fornecedor = new TQuery(this);
    Q_Fornecedor->SetName(QStringLiteral("Q_Fornecedor"));
    Q_Fornecedor->SetDatabaseName(QStringLiteral("Data_Base"));
    // id_entidade has no editor on the form; the after-post step needs it as the key of each
    // update.
    Q_Fornecedor->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #7371*/ F.id_entidade, F.codigo_fornecedor, F.cgc, F.razao_social, F.nome_fantasia,\n"
        "       F.fone, F.fax, F.e_mail, F.nome_vendedor\n"
        "  FROM korva_mat.fornecedor F\n"
        " WHERE F.codigo_fornecedor = :codigo_fornecedor"));
    Q_Fornecedor->ParamByName(QStringLiteral("codigo_fornecedor"))->SetDataType(ftFloat);
    Q_Fornecedor->SetCachedUpdates(true);
    // Nothing is applied from the cache: the after-post step writes the data.
    Upd_Fornecedor = new TUpdateSQL(this);
    Upd_Fornecedor->setObjectName(QStringLiteral("Upd_Fornecedor"));
    Q_Fornecedor->SetUpdateObject(Upd_Fornecedor);
    Q_Fornecedor->AfterPost = [this](TDataSet *ds) {
        Q_FornecedorAfterPost(ds);
    };
    DS_Fornecedor = new TDataSource(this);
    DS_Fornecedor->SetName(QStringLiteral("DS_Fornecedor"));
    DS_Fornecedor->SetDataSet(Q_Fornecedor);

    Q_AtualizaDados = new TQuery(this);
    Q_AtualizaDados->SetName(QStringLiteral("Q_AtualizaDados"));
    // Same database name as Q_Fornecedor, so this update falls inside the transaction started on
    // that query's database.
    Q_AtualizaDados->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_AtualizaDados->SQL.SetText(QStringLiteral("UPDATE /*PRG #7371*/ korva_ven.entidade\n"
                                                "   SET nome = :razao_social, fantasia = :nome_fantasia,\n"
                                                "       fone = :telefone, fax = :fax, e_mail = :e_mail\n"
                                                " WHERE id_entidade = :id_entidade"));

    auto *grid = new QGridLayout(ClientArea());
    grid->setContentsMargins(10, 10, 10, 10);
    // Adds a line with one field: label in column 0 and editor over columns 1 to 3. The label
    // comes back through the reference, for retranslateUi to fill.
    auto row = [&](int r, QLabel *&label, TDBEdit *edit, int span = 3) {
        label = new QLabel(ClientArea());
        label->setBuddy(edit->Editor());
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1, 1, span);
    };
    DBEditCodigo =
        newEdit(ClientArea(), QStringLiteral("DBEditCodigo"), DS_Fornecedor, QStringLiteral("CODIGO_FORNECEDOR"));
    DBEditCodigo->SetReadOnly(true);
    DBEditCGC = newEdit(ClientArea(), QStringLiteral("DBEditCGC"), DS_Fornecedor, QStringLiteral("CGC"));
    DBEditCGC->SetReadOnly(true);
    DBEdit1 = newEdit(ClientArea(), QStringLiteral("DBEdit1"), DS_Fornecedor, QStringLiteral("RAZAO_SOCIAL"));
    DBEdit1->Editor()->setValidator(new TCaixaValidator(true, DBEdit1->Editor()));
    DBEdit2 = newEdit(ClientArea(), QStringLiteral("DBEdit2"), DS_Fornecedor, QStringLiteral("NOME_FANTASIA"));
    DBEdit2->Editor()->setValidator(new TCaixaValidator(true, DBEdit2->Editor()));
    DBEdit3 = newEdit(ClientArea(), QStringLiteral("DBEdit3"), DS_Fornecedor, QStringLiteral("FONE"));
    DBEdit3->MaxLength = 15;
    DBEdit3->Editor()->setMaxLength(15);
    DBEdit6 = newEdit(ClientArea(), QStringLiteral("DBEdit6"), DS_Fornecedor, QStringLiteral("FAX"));
    DBEdit6->MaxLength = 15;
    DBEdit6->Editor()->setMaxLength(15);
    DBEdit4 = newEdit(ClientArea(), QStringLiteral("DBEdit4"), DS_Fornecedor, QStringLiteral("E_MAIL"));
    DBEdit4->Editor()->setValidator(new TCaixaValidator(false, DBEdit4->Editor()));
    DBEdit5 = newEdit(ClientArea(), QStringLiteral("DBEdit5"), DS_Fornecedor, QStringLiteral("NOME_VENDEDOR"));
    DBEdit5->Editor()->setValidator(new TCaixaValidator(true, DBEdit5->Editor()));

    m_lblCodigo = new QLabel(ClientArea());
    grid->addWidget(m_lblCodigo, 0, 0);
    grid->addWidget(DBEditCodigo, 0, 1);
    m_lblCgc = new QLabel(ClientArea());
    grid->addWidget(m_lblCgc, 0, 2);
    grid->addWidget(DBEditCGC, 0, 3);
    row(1, m_lblRazao, DBEdit1);
    row(2, m_lblFantasia, DBEdit2);
    m_lblFone = new QLabel(ClientArea());
    m_lblFone->setBuddy(DBEdit3->Editor());
    grid->addWidget(m_lblFone, 3, 0);
    grid->addWidget(DBEdit3, 3, 1);
    m_lblFax = new QLabel(ClientArea());
    m_lblFax->setBuddy(DBEdit6->Editor());
    grid->addWidget(m_lblFax, 3, 2);
    grid->addWidget(DBEdit6, 3, 3);
    row(4, m_lblEmail, DBEdit4);
    row(5, m_lblVendedor, DBEdit5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(6, 1);
    // Tab goes from the salesperson at the bottom to phone, fax and e-mail, matching the first
    // field chosen in FormShow.
    setTabOrder(DBEdit5->Editor(), DBEdit3->Editor());
    setTabOrder(DBEdit3->Editor(), DBEdit6->Editor());
    setTabOrder(DBEdit6->Editor(), DBEdit4->Editor());

    // Only the current record is changed here.
    for (QAction *a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Novo)
            a->setVisible(false);
    B_Novo->hide();
    Novo1->setVisible(false);
    Novo1->setEnabled(false);

    F_CotacaoCompraDetalheFornecedor = this;
    TF_CotacaoCompraDetalheFornecedor::retranslateUi();
}

TF_CotacaoCompraDetalheFornecedor::~TF_CotacaoCompraDetalheFornecedor()
{
    if (F_CotacaoCompraDetalheFornecedor == this)
        F_CotacaoCompraDetalheFornecedor = nullptr;
}

void TF_CotacaoCompraDetalheFornecedor::retranslateUi()
{
    TF_DetailGrid2::retranslateUi();
    setWindowTitle(tr("Detalhes Participante"));
    m_lblCodigo->setText(tr("Código"));
    m_lblCgc->setText(tr("CNPJ"));
    m_lblRazao->setText(tr("Razão Social"));
    m_lblFantasia->setText(tr("Nome Fantasia"));
    m_lblFone->setText(tr("Telefone"));
    m_lblFax->setText(tr("Fax"));
    m_lblEmail->setText(tr("E-Mail"));
    m_lblVendedor->setText(tr("Vendedor"));
}

void TF_CotacaoCompraDetalheFornecedor::FormShow()
{
    // The names belong to the supplier's register: shown, not edited.
    for (TDBEdit *e : {DBEdit1, DBEdit2}) {
        // Disabled fields also drop out of the Tab order. Their values are still bound in the
        // after-post step, so a post copies the names as loaded to the entity and its roles.
        e->setEnabled(false);
        QPalette pal = e->Editor()->palette();
        // The window's own colour behind the text makes the field look like a label and not like
        // an input.
        pal.setColor(QPalette::Base, palette().color(QPalette::Window));
        pal.setColor(QPalette::Disabled, QPalette::Base, palette().color(QPalette::Window));
        e->Editor()->setPalette(pal);
    }
    FirstTabField = DBEdit5->Editor();
    TF_DetailGrid2::FormShow();
}

// Writes the posted row to the entity and then to the role tables that apply. For an entity with
// roles 1 and 3 that is three updates: entidade, cliente and fornecedor. They succeed or fail
// together in one transaction.
void TF_CotacaoCompraDetalheFornecedor::Q_FornecedorAfterPost(TDataSet *DataSet)
{
    TDatabase *db = DataSet->Database();
    if (!db)
        DatabaseError(tr("Banco de dados não encontrado."));
    // Fills one statement's parameters from the posted row. The field fone goes to the parameter
    // telefone, the name the statements use for it.
    auto bind = [DataSet](TQuery *q) {
        auto set = [q](const char *param, const QVariant &value) {
            // FindParam gives null for a name the statement lacks, which lets one lambda serve
            // statements with different columns; id_entidade below goes through ParamByName
            // because each statement has it.
            TParam *p = q->Params.FindParam(QString::fromLatin1(param));
            if (!p)
                return; // not written by this statement
            p->SetDataType(ftString);
            // A null field stays null instead of turning into an empty text.
            p->SetValue(value.isNull() ? QVariant() : QVariant(value.toString()));
        };
        TParam *id = q->ParamByName(QStringLiteral("id_entidade"));
        id->SetDataType(ftFloat);
        LigaCodigo(id, Codigo(DataSet->FieldByName(QStringLiteral("id_entidade"))));
        set("razao_social", DataSet->FieldByName(QStringLiteral("razao_social"))->Value());
        set("nome_fantasia", DataSet->FieldByName(QStringLiteral("nome_fantasia"))->Value());
        set("telefone", DataSet->FieldByName(QStringLiteral("fone"))->Value());
        set("fax", DataSet->FieldByName(QStringLiteral("fax"))->Value());
        set("e_mail", DataSet->FieldByName(QStringLiteral("e_mail"))->Value());
        set("nome_vendedor", DataSet->FieldByName(QStringLiteral("nome_vendedor"))->Value());
    };

    // Joins a transaction that is already open instead of starting another; the commit or rollback
    // below then ends that one, including earlier work in it.
    if (!db->InTransaction())
        db->StartTransaction();
    try {
        bind(Q_AtualizaDados);
        Q_AtualizaDados->ExecSQL();

        TQuery papeis;
        papeis.SetDatabase(db);
        // DISTINCT gives one row per role even if the entity is related to it more than once.
        papeis.SQL.SetText(
            QStringLiteral("SELECT /*PRG #7371*/ DISTINCT T.codigo_tipo_entidade\n"
                           "  FROM korva_ven.tipo_entidade T\n"
                           "  JOIN korva_ven.relacionamento_entidade R ON R.id_tipo_entidade = T.id_tipo_entidade\n"
                           " WHERE R.id_entidade = :id_entidade\n"
                           "   AND T.codigo_tipo_entidade IN (1, 2, 3, 4, 7)"));
        papeis.ParamByName(QStringLiteral("id_entidade"))->SetDataType(ftFloat);
        LigaCodigo(papeis.ParamByName(QStringLiteral("id_entidade")),
            Codigo(DataSet->FieldByName(QStringLiteral("id_entidade"))));
        papeis.Open();
        // The codes are collected first and the select is closed before the role updates start.
        QList<int> tipos;
        for (papeis.First(); !papeis.Eof(); papeis.Next())
            tipos << papeis.Fields(0)->AsInteger();
        papeis.Close();

        for (const Papel &papel : kPapeis) {
            if (!tipos.contains(papel.tipo))
                continue;
            // A new query for each role, so no parameters carry over from the previous statement.
            TQuery upd;
            upd.SetDatabase(db);
            upd.SQL.SetText(QString::fromLatin1(papel.sql));
            bind(&upd);
            upd.ExecSQL();
        }
        if (db->InTransaction())
            db->Commit();
    } catch (...) {
        try {
            if (db->InTransaction())
                db->Rollback();
        } catch (...) {
            // the first failure is the one to report
        }
        // The inner handler has ended by now, so this rethrows the exception caught by the outer
        // one.
        throw;
    }
}

// Closing asks nothing: a change not saved with "Grava" is dropped.
void TF_CotacaoCompraDetalheFornecedor::closeEvent(QCloseEvent *e)
{
    e->accept();
    // The base closeEvent is not called, so its own handling of a close is skipped; done ends the
    // dialog with the result held in m_closeResult.
    done(m_closeResult);
}

} // namespace korva
