#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/ExceptionHandler.h"

#include "data/TDataSet.h"
#include "data/TDataSetModel.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "framework/controls/BindView.h"

#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

namespace {
std::function<void(TF_ProcessarContabilizacaoInconsistencia *)> &printHook()
{
    static std::function<void(TF_ProcessarContabilizacaoInconsistencia *)> h;
    return h;
}
} // namespace

void TF_ProcessarContabilizacaoInconsistencia::SetPrintHook(
    std::function<void(TF_ProcessarContabilizacaoInconsistencia *)> hook)
{
    printHook() = std::move(hook);
}

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName("F_ProcessarContabilizacaoInconsistencia");
    resize(760, 420);
    B_Imprime = AddToolButton("B_Imprime", QString(), QString(), QStyle::SP_FileDialogDetailedView, true, B_Sair);
    ConnectHandler(B_Imprime, &QToolButton::clicked, this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);

    Q_Inconsistencia = new TQuery(this);
    Q_Inconsistencia->SetName("Q_Inconsistencia");
    Q_Inconsistencia->SetDatabaseName("Data_Base");
    Q_Inconsistencia->SQL.Assign({
        "select i.codigo_empresa, i.data, i.chave, i.especie, i.documento, i.descricao_erro,",
        "       i.usuario, i.id_inconsistencia, substr(i.descricao_erro, 1, 250) descricao",
        "  from korva_fis.inconsistencia_contabilizacao i",
        " order by i.data, i.especie",
    });
    DS_Inconsistencia = new TDataSource(this);
    DS_Inconsistencia->SetDataSet(Q_Inconsistencia);
    Model_Inconsistencia = new TDataSetModel(DS_Inconsistencia, this);
    Model_Inconsistencia->SetColumns({"codigo_empresa", "data", "chave", "especie", "documento", "descricao"});
    Model_Inconsistencia->ReadOnly = true;
    cxGrid1 = new QTableView(ClientArea());
    cxGrid1->setObjectName("cxGrid1");
    MarkAsGridPack(cxGrid1);
    cxGrid1->setModel(Model_Inconsistencia);
    BindView(Model_Inconsistencia, cxGrid1);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    auto *lay = new QVBoxLayout(ClientArea());
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addWidget(cxGrid1);
    TF_ProcessarContabilizacaoInconsistencia::retranslateUi();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    Q_Inconsistencia->Close();
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    const QStringList titles {tr("Empresa"), tr("Data"), tr("Chave"), tr("Espécie"), tr("Documento"), tr("Descrição")};
    for (int i = 0; i < titles.size(); ++i)
        Model_Inconsistencia->setHeaderData(i, Qt::Horizontal, titles[i]);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    if (printHook())
        printHook()(this);
}

} // namespace korva
