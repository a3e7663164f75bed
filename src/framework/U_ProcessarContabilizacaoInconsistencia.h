#pragma once
// "Inconsistências Contábeis": the accounting inconsistencies found by the server's
// online accounting check, for the current session. The error window opens it.
// "&Imprime" prints the report "Relação Inconsistências Contabilização" on the printer
// chosen in the print dialog (or into a PDF file).

#include "framework/C_Form5.h"

#include <memory>

class QTableView;
class QToolButton;

namespace korva {

class TDataSetModel;
class TF_Relatorio_Default5;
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

    // The report over Q_Inconsistencia with the company and the period.
    std::unique_ptr<TF_Relatorio_Default5> CriaRelatorio();

    void retranslateUi() override;

public slots:
    void B_ImprimeClick();
};

} // namespace korva
