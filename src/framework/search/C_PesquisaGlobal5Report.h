#pragma once
// Search dialog of the report kind: as variant 5, plus a filter on a 0/1 "active" column
// and an optional multi-select mode with a check-mark column.
//
//   F_PesquisaGlobal5Report->parametrosPesquisa.Sql = "select 0 as SEL, codigo, nome, ativo from t";
//   F_PesquisaGlobal5Report->parametrosPesquisa.utilizaMultiplasSelecao = true;
//   F_PesquisaGlobal5Report->parametrosPesquisa.ResultField = 1;   // 0 = SEL
//   std::optional<QStringList> r = F_PesquisaGlobal5Report->Open();  // nullopt: cancelled
//
// The parameters are reset after every Open (and when the dialog is created), so a caller
// sets all it needs before each Open. In multi-select mode the caller's first column must
// be SEL (0 or 1); marks stay in the dialog's memory and never reach the database.

#include "framework/search/SearchCommon.h"

#include <QColor>
#include <optional>

class QCheckBox;

namespace korva {

struct TParametrosPesquisa
{
    QString Sql;
    QVariant ResultField = 1;     // multi-select: returned column, SEL counting as 0
    QVariant DefaultField = 2;    // 1-based position in the search column list
    QVariant DefaultOperator = 3; // 1-based position in the operator list
    QString nomeCampoAtivo;       // 0/1 active column: enables the active/inactive filter
    pgStyle Style = pgWordSearch; // not consulted: the search panel is always shown
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public TF_PesquisaWrapped
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    QFrame *pnlMultiplasSelecao = nullptr;
    QToolButton *btnSelecionarTodos = nullptr;
    QToolButton *btnDesmarcarTodos = nullptr;
    QToolButton *btnInverterSelecao = nullptr;
    QFrame *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;

    // Not the caller's list any more: a value list the caller keeps. Nothing (nullopt)
    // after Cancel or a failure.
    std::optional<QStringList> Open();
    void LimparParametrosPesquisa();
    // Closes, rewrites the wrapped statement from parametrosPesquisa.Sql and opens it
    // (check marks are discarded).
    void MontarSqlPesquisa();

    void B_PesquisaClick() override;
    // Title click: orders the list by the clicked column, ascending, and the next click on
    // the same title descending (and so on); a click on another title starts ascending.
    // The order survives the searches until the next Open; check marks survive the click.
    void DBGrid1TitleClick(int column) override;
    // Colours of the focused row.
    static QColor CorFundoFocado() { return QColor(10, 36, 106); }
    static QColor CorTextoFocado() { return QColor(Qt::white); }
    void DBGrid1DblClick() override;
    // Sets SEL on every row: 1 (all), 0 (none) or the opposite (invert).
    enum class Marca { Todos, Nenhum, Inverter };
    void Marcar(Marca marca);

protected:
    QString extraConditionLine() const override;
    QString trailingOrderLine() const override;
    void showEvent(QShowEvent *e) override;
    void retranslateUi() override;

private:
    void bindColumns();
    QStringList buildResult() const;
    bool multi() const { return parametrosPesquisa.utilizaMultiplasSelecao; }
    bool activeFilterOn() const { return !m_activeField.isEmpty(); }
    QString m_activeField; // the active column, when it is a column of the statement
    QString m_orderField;  // column of the last title click (empty: the caller's order)
    bool m_orderDesc = false;
    class ReportModel *m_reportModel = nullptr;
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;

} // namespace korva
