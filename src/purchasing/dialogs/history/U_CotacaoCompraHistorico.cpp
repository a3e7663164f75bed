/*
 * Shows the recorded changes of one quotation in a read-only grid inside a modal window. The
 * constructor prepares the query, the model over it and the grid, but leaves the query closed. The
 * opening function then binds the quotation code, opens the query and shows the window. Column
 * titles belong to the query's fields, so they are set once it is open and again on each later
 * retranslation.
 */
#include "purchasing/dialogs/history/U_CotacaoCompraHistorico.h"

#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "framework/ModalService.h"
#include "framework/controls/BindView.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/quotation/FieldValues.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace korva {

using namespace korva::purchasing;

namespace {

// The values are shown centred.
class Centrado : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model, alignment included, so the centring has
        // to come after it.
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
    }
};

// A text value of the history as a number: empty or blank counts as 0 (a text that is no
// number is shown empty rather than failing the whole list).
QString valorNumerico(const char *coluna)
{
    // Each %1 takes the same column name, the last one as the alias. The cast sits behind the
    // pattern test, so it sees only plain numbers: '12.50' gives 12.50, blanks give 0, and '1,5'
    // matches neither branch and gives null.
    return QStringLiteral("       case when btrim(coalesce(H.%1, '')) = '' then 0\n"
                          "            when btrim(H.%1) ~ '^-?[0-9]+([.][0-9]+)?$' then btrim(H.%1)::numeric\n"
                          "       end %1")
        .arg(QString::fromLatin1(coluna));
}

} // namespace

TF_CotacaoCompraHistorico::TF_CotacaoCompraHistorico(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_CotacaoCompraHistorico"));
    // The history id breaks ties between changes with the same date, which keeps the newest-first
    // order stable.
    Q_Historico = NovaConsulta(this, QStringLiteral("Q_Historico"),
        QStringLiteral("select /*PRG# 8477*/ H.DATA_ALTERACAO, H.USUARIO, H.NOME_CAMPO,\n")
            + valorNumerico("VALOR_ANTERIOR") + QStringLiteral(",\n") + valorNumerico("VALOR_ATUAL")
            + QStringLiteral("\n  from KORVA_MAT.HIST_ALT_COTACAO_COMPRA H\n"
                             " where H.ID_COTACAO_COMPRA = :ID_COTACAO_COMPRA\n"
                             " order by H.DATA_ALTERACAO desc, H.ID_HIST_ALT_COTACAO_COMPRA desc"));
    // The retranslation at the end of the constructor finds the query closed and stops at the
    // window title; this hook sets the column titles after opening.
    Q_Historico->AfterOpen = [this](TDataSet *) {
        retranslateUi();
    };
    DS_Historico = NovaFonte(this, QStringLiteral("DS_Historico"), Q_Historico);
    m_modelo = new TDataSetModel(DS_Historico, this);
    m_modelo->ReadOnly = true;
    m_modelo->SetColumns({QStringLiteral("DATA_ALTERACAO"), QStringLiteral("USUARIO"), QStringLiteral("NOME_CAMPO"),
        QStringLiteral("VALOR_ANTERIOR"), QStringLiteral("VALOR_ATUAL")});
    cxGrid1DBTableView1 = new QTableView(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    BindView(m_modelo, cxGrid1DBTableView1);
    auto *centrado = new Centrado(cxGrid1DBTableView1);
    // Columns 3 and 4 are VALOR_ANTERIOR and VALOR_ATUAL in the SetColumns order above, so
    // reordering that list means changing these indexes. The view does not own delegates; the
    // parent given to this one frees it.
    cxGrid1DBTableView1->setItemDelegateForColumn(3, centrado);
    cxGrid1DBTableView1->setItemDelegateForColumn(4, centrado);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cxGrid1DBTableView1);
    resize(640, 360);
    TF_CotacaoCompraHistorico::retranslateUi();
}

void TF_CotacaoCompraHistorico::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Histórico de Alterações Efetuadas"));
    if (!Q_Historico || !Q_Historico->Active())
        return;
    const struct
    {
        const char *campo;
        const char *titulo;
    } colunas[] = {{"DATA_ALTERACAO", QT_TR_NOOP("Data")}, {"USUARIO", QT_TR_NOOP("Usuário")},
        {"NOME_CAMPO", QT_TR_NOOP("Campo")}, {"VALOR_ANTERIOR", QT_TR_NOOP("Valor Anterior")},
        {"VALOR_ATUAL", QT_TR_NOOP("Valor Novo")}};
    for (const auto &c : colunas)
        if (TField *f = Q_Historico->FindField(QString::fromLatin1(c.campo)))
            f->SetDisplayLabel(tr(c.titulo));
}

void MostraHistoricoCotacao(QWidget *owner, qint64 idCotacaoCompra)
{
    std::unique_ptr<TF_CotacaoCompraHistorico> janela(new TF_CotacaoCompraHistorico(owner));
    LigaCodigo(janela->Q_Historico->ParamByName(QStringLiteral("ID_COTACAO_COMPRA")), idCotacaoCompra);
    // Opening before showing means a failing query leaves through the exception without a window
    // having appeared.
    janela->Q_Historico->Open();
    ShowModal(janela.get());
}

} // namespace korva
