#pragma once
// Common ground of the shared search dialogs: the tool bar, the search panel, the grid
// over the dialog's query "Query" on "Data_Base", the wait cursor and the statement
// markers that let a search and an ordering replace each other's clause only.

#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace korva {

class TDataSource;
class TDataSetModel;
class TQuery;

// Style of a search dialog: list only, or with the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

namespace search {

inline const QString MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// A name as an SQL identifier: in double quotes, inner double quotes doubled.
QString QuoteIdent(const QString &name);
// Index of the last line containing text, -1 when none does.
int LastLineContaining(const QStringList &lines, const QString &text);

// Shows the wait cursor for its lifetime (restored also when an exception passes).
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Closes a query when the scope ends (also on failure).
struct QueryCloser
{
    TQuery *query;
    ~QueryCloser();
};

// Runs fn (guarded) on Enter/Return without modifiers pressed in the watched widget; the
// key is consumed.
class EnterKeyFilter : public QObject
{
public:
    EnterKeyFilter(QObject *parent, std::function<void()> fn);
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    std::function<void()> m_fn;
};

// Asks the user for a value (input box). Tests install a responder that answers instead:
// it gets the caption and prompt and returns false for Cancel.
using InputResponder = std::function<bool(const QString &caption, const QString &prompt, QString &value)>;
void SetInputResponder(InputResponder responder);
bool InputQuery(const QString &caption, const QString &prompt, QString &value, QWidget *parent = nullptr);

} // namespace search

// Base of the four search dialogs: a plain top-level form captioned "Pesquisa ".
class TF_PesquisaBase : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaBase(QWidget *parent = nullptr);
    ~TF_PesquisaBase() override;

    TQuery *Query = nullptr;
    TDataSource *DS_Query = nullptr;
    TDataSetModel *Model = nullptr;

    QFrame *Panel_ToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Tabela = nullptr; // never shown
    QFrame *Panel1 = nullptr;        // search panel
    QLineEdit *Word_Search = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

    // The value of the 1-based column of the current row (Null when there is none).
    QVariant ColumnValue(int position) const;

public slots:
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    // Double-click on the grid: confirms.
    virtual void DBGrid1DblClick() { B_OKClick(); }

protected:
    QHBoxLayout *panelLayout() const { return m_panelLayout; }
    QVBoxLayout *mainLayout() const { return m_mainLayout; }
    QToolButton *addToolButton(const QString &name, const QString &caption, const QString &hint);
    QAction *addMenuItem(
        QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key, Qt::ShortcutContext context);
    void changeEvent(QEvent *e) override;
    virtual void retranslateUi();

private:
    QHBoxLayout *m_panelLayout = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
};

// Case modes and the column list / operator list of variants 2, 5 and Report.
class TF_PesquisaWrapped : public TF_PesquisaBase
{
    Q_OBJECT
public:
    enum class Variant { V2, V5, Report };
    explicit TF_PesquisaWrapped(Variant variant, QWidget *parent = nullptr);

    QComboBox *ComboBox1 = nullptr; // column
    QComboBox *ComboBox2 = nullptr; // operator
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;

    // The comparison for an operator item and a value: the SQL operator and the string
    // bound to the search parameter.
    static void Predicado(const QString &operador, const QString &valor, QString &sqlOperator, QString &boundValue);

    // How the word box text meets the chosen column. A text column is compared with the
    // word (case mode, LIKE patterns); a date or number column with the word read as a
    // date (dd/mm/yyyy) or a number (decimal comma, thousands points: "1.234,5") and bound
    // as a typed value. On a date or number column "Iniciado", "Finalizado" and "Contendo"
    // mean equality, and an empty word keeps every row that has a value.
    struct TermoPesquisa
    {
        QString condition;  // the text after "WHERE ", with :PESQUISA_VALOR when bound
        bool bound = false; // whether :PESQUISA_VALOR occurs
        int dataType = 0;   // TFieldType of the bound value
        QVariant value;
    };
    // The comparison for the chosen column, operator, case mode and word. A word that is
    // not a valid date or number for the column is shown to the user (warning) and the
    // search ends silently.
    TermoPesquisa Termo() const;

    // Runs the search with the word box text on the chosen column and operator.
    // Variants 5 and Report: a single hit confirms the dialog.
    virtual void B_PesquisaClick();
    // Title click of variants 2 and 5: ascending order by the clicked column.
    virtual void DBGrid1TitleClick(int column);

protected:
    // The statement wrapped around the caller's SELECT.
    QStringList wrap(const QString &sql) const;
    // Fills the column list with the query's field names and selects the default items.
    void fillColumnList(int defaultField, int defaultOperator);
    // Extra line after the search condition (Report: the active/inactive filter); a null
    // string adds no line.
    virtual QString extraConditionLine() const { return {}; }
    // Order line the search keeps at the very end of the statement (Report: the order of
    // its last title click); a null string adds no line.
    virtual QString trailingOrderLine() const { return {}; }
    // Called after the search opened the query.
    virtual void afterSearch();
    void showEvent(QShowEvent *e) override;
    void retranslateUi() override;

    Variant m_variant;
    QStringList m_fields; // field names of the caller's statement
    bool m_panelInUse = false;
    QToolButton *m_searchButton = nullptr; // B_Pesquisa (2) or B_Localiza (5, Report)
    QAction *m_searchAction = nullptr;
    QAction *m_okAction = nullptr;
    QAction *m_cancelAction = nullptr;
    QAction *m_localizarAction = nullptr;
};

} // namespace korva
