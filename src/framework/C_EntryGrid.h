#pragma once
// Record list templates. A list window derives from TF_EntryGrid2 or TF_EntryGrid5, sets
// MainTable (family 2; family 5 owns its own) in its constructor, connects B_Novo,
// B_Altera and B_Exclui to its own handlers (usually its record editor's operations),
// and, when it overrides FormShow, calls the template's.
//
// The template reads the user's rights, opens the list, re-orders it on a title click
// (ConnectTitleClicks), hands filtering to the filter builder (through the runner the
// filter builder registers) and printing to the listing (through the listing hook).
// Creating a list window switches the audit log on for the rest of the module's life.

#include "framework/FormBase.h"

#include "data/TDataSet.h"

#include <QPointer>
#include <QVariant>
#include <functional>

class QAction;
class QMenu;
class QTableView;
class QToolButton;

namespace korva {

class TDataSet;
class TDataSource;
class TQuery;
class TUpdateSQL;

// Everything the list hands to the filter builder (family 2).
struct TFiltroPedido
{
    QString SqlInicial;    // base statement
    QString Criterio;      // last criterion text
    QString CondicaoExtra; // extra condition
    QString OrderBy;       // last ordering
};
struct TFiltroParametro
{
    QVariant Valor;
    QString Nome;
    int Tipo = 0; // TFieldType
};
struct TFiltroResultado
{
    bool Executado = false; // false: the builder was cancelled or failed before returning
    QString Sql;
    QString Criterio;
    QString OrderBy;
    QList<TFiltroParametro> Parametros;
};
// One row of the family-5 criteria table.
struct TCriterioFiltro
{
    QString conector; // 2 characters
    QString campo;    // 30
    QString operador; // 15
    QString valor1;   // 40
    QString valor2;   // 40
};

class TF_EntryGrid2;
class TF_EntryGrid5;
using FiltroGlobalRunner =
    std::function<TFiltroResultado(TF_EntryGrid2 *list, TQuery *dataSet, const TFiltroPedido &pedido)>;
// Applies a hidden condition through the filter builder (no dialog) to the list's filtered
// dataset, together with the list's last criterion and ordering, and reopens it; the list's
// remembered criterion, ordering and extra condition are updated in place. Returns true
// when the dataset was reopened with a new statement.
using AplicaFiltroRunner = std::function<bool(TF_EntryGrid2 *list, TQuery *dataSet, const QString &condicao)>;
// Returns true when the builder reports OK; criterios are read and rewritten in place.
using FiltroGlobal2Runner =
    std::function<bool(TF_EntryGrid5 *list, TQuery *dataSet, QList<TCriterioFiltro> &criterios)>;
// Builds a listing of the grid with the title, previews it and frees it.
using ListagemHook = std::function<void(QWidget *owner, QTableView *grid, const QString &title)>;

// Orders the grid's dataset by the clicked column without the direction toggle.
void OrdenaPorColuna(QTableView *grid, int column);
// The dataset behind a grid (its model's), or null.
TDataSet *DataSetOfGrid(QTableView *grid);

class TF_EntryGridBase : public TF_FormBase
{
    Q_OBJECT
public:
    explicit TF_EntryGridBase(bool family5, QWidget *parent = nullptr);
    ~TF_EntryGridBase() override;

    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    QPointer<QTableView> Grid;         // printed by the listing
    QPointer<QTableView> cxGridTV;     // printed when Grid is unset
    QPointer<QTableView> cxGridBandTV; // printed when both others are unset
    TQuery *MainTable = nullptr;

    QToolButton *B_Novo = nullptr;
    QToolButton *B_Altera = nullptr;
    QToolButton *B_Exclui = nullptr;
    QToolButton *B_Filtro = nullptr;
    QToolButton *B_Print = nullptr;
    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;
    QAction *Altera1 = nullptr;
    QAction *Exclui1 = nullptr;
    QAction *Filtro1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *Sair1 = nullptr;

    // Refreshes the current row from the server; pChaveUnica names a column unique in the list.
    void AtualizaValueFields(const QString &pChaveUnica);

    // Title clicks of a plain data grid go to the template's title-click handler.
    void ConnectTitleClicks(QTableView *grid);

    // The template's show handler; derived windows override it and call this one.
    virtual void FormShow();

    // True while the list's statement carries a criterion of the filter builder.
    virtual bool FiltroAplicado() const = 0;
    // The list's total line for n rows, saying when a filter narrows the list:
    // "Total: 12" or "Total: 12 (filtrados)".
    QString TextoTotal(int n) const;

    static void SetListingHook(ListagemHook hook);

    void retranslateUi() override;

public slots:
    void B_PrintClick();
    void B_SairClick();

protected:
    void showEvent(QShowEvent *e) override;
    virtual void TitleClicked(QTableView *grid, int column) = 0;
    virtual QString BaseStatement() const = 0;
    void ReadRights();
    void LinkMenuToButton(QAction *item, QToolButton *button);
    QString listingPrefix() const;

    bool m_family5;
    QPointer<TQuery> m_openedTable;
};

class TF_EntryGrid2 : public TF_EntryGridBase
{
    Q_OBJECT
public:
    explicit TF_EntryGrid2(QWidget *parent = nullptr);

    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    TQuery *MainTableFiltro = nullptr;
    QAction *N2 = nullptr;
    QAction *Permissoes1 = nullptr;

    void SetMaintableFiltro(TQuery *q) { MainTableFiltro = q; }
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }

    // Title click with the direction toggle.
    void OnCliqueTitulo(QTableView *grid, int column);

    void FormShow() override;
    void retranslateUi() override;
    bool FiltroAplicado() const override { return !ULTIMO_CRITERIO_Filtro.trimmed().isEmpty(); }

    // Narrows the list by a condition the window itself supplies (not shown to the user),
    // kept with the user's last criterion and ordering: the filter builder runs hidden on
    // MainTableFiltro with the condition as its extra condition, and the list reopens when
    // the statement changed. The condition is remembered as ULTIMA_CONDICAO_EXTRA, so the
    // "&Filtro" button keeps it. An empty condition removes the previous one. Returns true
    // when the list was reopened.
    bool AplicaFiltro(const QString &condicao);

    // Registered by the filter builder.
    static void SetFiltroGlobalRunner(FiltroGlobalRunner runner);
    static void SetAplicaFiltroRunner(AplicaFiltroRunner runner);

public slots:
    void B_FiltroClick();

protected:
    void TitleClicked(QTableView *grid, int column) override { OnCliqueTitulo(grid, column); }
    QString BaseStatement() const override { return SQL_INICIAL_Filtro; }

private:
    bool m_shownOnce = false;
};

class TF_EntryGrid5 : public TF_EntryGridBase
{
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget *parent = nullptr);
    ~TF_EntryGrid5() override;

    TQuery *Q_MainTable = nullptr; // the list's own dataset (MainTable points to it)
    TDataSource *DS_MainTable = nullptr;
    TUpdateSQL *UPD_MainTable = nullptr;
    TQuery *Q_Criterio_Filtro2 = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Pesquisa_Principal = nullptr;
    QPointer<QObject> F_FiltroGlobal2; // the filter builder while it is open

    void Ativa_Desativa_Botoes();
    void CliqueTitulo(QTableView *grid, int column);

    void FormShow() override;
    void retranslateUi() override;

    bool FiltroAplicado() const override { return !CriteriosFiltro().isEmpty(); }

    // Criteria rows of Q_Criterio_Filtro2.
    QList<TCriterioFiltro> CriteriosFiltro() const;
    void SetCriteriosFiltro(const QList<TCriterioFiltro> &rows);

    static void SetFiltroGlobal2Runner(FiltroGlobal2Runner runner);

public slots:
    void B_FiltroClick();
    void B_LocalizaClick();

protected:
    void TitleClicked(QTableView *grid, int column) override { CliqueTitulo(grid, column); }
    QString BaseStatement() const override { return m_sqlInicial; }
    void closeEvent(QCloseEvent *e) override;

private:
    QString m_sqlInicial;
};

} // namespace korva
