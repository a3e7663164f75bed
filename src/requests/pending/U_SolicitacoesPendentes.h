#pragma once
// "Solicitações Pendentes": the other purchase requests of a material that are still
// pending, with their open quantities and the total, shown by the request editor before
// the requester asks for the material again.
//
// With the company's write-off feature on (korva.config_korva.utiliza_baixa_solicit_compra
// = 1) every approved or awaiting request of the material without an order item is listed
// with its quantity up to the base date minus what was written off up to that date (only
// materials kept in some warehouse). With the feature off, the requests up to the base
// date whose process has no purchase order are listed with their full quantity, except the
// request being edited. Company or warehouse 0 means any; companies the user may not see
// are never listed.

#include "data/DecimalExato.h"
#include "framework/C_Consult_Form5.h"

#include <QDateTime>

class QLabel;
class QTableView;

namespace korva {

class TDataSetModel;
class TDataSource;
class TQuery;

class TF_SolicitacoesPendentes : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_SolicitacoesPendentes(QWidget *parent = nullptr);
    ~TF_SolicitacoesPendentes() override;

    TQuery *Q_SolicitacoesPendentes = nullptr;
    TDataSource *DS_SolicitacoesPendentes = nullptr;
    TDataSetModel *ModelSolicitacoes = nullptr;
    QTableView *cxGrid1DBTableView1 = nullptr;
    QLabel *L_Total = nullptr; // footer: total of the quantities

    // Reopens the list for a material (company and warehouse 0: any).
    void atualiza_Grid(qint64 numeroSolicitacao, qint64 anoSolicitacao, const QDateTime &dataBase,
        qint64 codigoAlmoxarifado, qint64 codigoEmpresa, qint64 codigoMaterial);

    // Sum of the listed quantities.
    DecimalExato Total() const;

    void retranslateUi() override;

private:
    void atualizaRodape();
};

extern TF_SolicitacoesPendentes *F_SolicitacoesPendentes;

} // namespace korva
