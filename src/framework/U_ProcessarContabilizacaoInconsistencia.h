#pragma once
// "Inconsistências Contábeis": the accounting inconsistencies found by the server's
// online accounting check, for the current session. The error window opens it.
// Printing goes through the print hook (the report itself belongs to the report
// subsystem); without a hook the button does nothing.

#include "framework/C_Form5.h"

#include <functional>

class QTableView;
class QToolButton;

namespace korva {

class TDataSetModel;
class TDataSource;
class TQuery;

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    TQuery *Q_Inconsistencia = nullptr;
    TDataSource *DS_Inconsistencia = nullptr;
    TDataSetModel *Model_Inconsistencia = nullptr;
    QTableView *cxGrid1 = nullptr;
    QToolButton *B_Imprime = nullptr;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Print call point: receives the window (its query, company and period texts).
    static void SetPrintHook(std::function<void(TF_ProcessarContabilizacaoInconsistencia *)> hook);

    void retranslateUi() override;

public slots:
    void B_ImprimeClick();
};

} // namespace korva
