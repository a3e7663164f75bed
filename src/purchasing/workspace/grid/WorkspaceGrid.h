#pragma once
// The grids of the quotation workspace: a table view over the shared matrix (DS_Material)
// whose columns are named objects, with per-cell content styles, a handler for the keys
// typed into a cell editor (before the key reaches the cell), Enter going to the next
// cell, hidden selection and no focus rectangle; the named styles of the matrix; the hint
// window shown over a cell; and the keyboard input of the window system (Tab key-down).

#include "data/TDataSetModel.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <functional>

class QKeyEvent;
class QLabel;
class QTimer;

namespace korva {

class TDataSource;
class TField;

namespace purchasing {

// A colour given as a Windows colour value (0x00BBGGRR).
QColor CorWindows(quint32 bgr);

// A named content style: background, font and text colour (invalid colour: not set).
struct TcxStyle
{
    QString Nome;
    QColor Color;
    QFont Font;
    QColor TextColor;
};

// The workspace's styles: "Padrao", "AzulClaro", "AmereloClaro", "AzulVencedor",
// "AmareloVencedor", "Valor_Ideal". An unknown name gives "Padrao".
const TcxStyle &EstiloGrade(const QString &nome);

// One column of a view: a named object (found by name on the window) bound to a field of
// the view's data source.
class TcxGridColumn : public QObject
{
    Q_OBJECT
public:
    TcxGridColumn(const QString &name, const QString &fieldName, const QString &caption, int width, bool visible,
        QObject *parent);
    QString FieldName;
    QString Caption;
    int Width;
    bool Visible;
    // The column's cells take typing (computed columns do not: no editor opens).
    bool Editing = true;
    int Index = -1; // position in the view
};

class TcxGridDBTableView;

// Model of a view: the view's columns over the data source, with the captions of the
// column objects and the content style the view gives each cell.
class TcxGridModel : public TDataSetModel
{
    Q_OBJECT
public:
    TcxGridModel(TDataSource *source, TcxGridDBTableView *view);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A cell is editable only when its view and its column allow editing, besides the
    // field's own rules.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    TcxGridDBTableView *m_view;
};

class TcxGridDBTableView : public QTableView
{
    Q_OBJECT
public:
    explicit TcxGridDBTableView(const QString &name, QWidget *parent = nullptr);

    // Adds a column (named object, child of the view); call Bind afterwards.
    TcxGridColumn *AddColumn(
        const QString &name, const QString &fieldName, const QString &caption, int width, bool visible = true);
    QList<TcxGridColumn *> Columns() const { return m_columns; }
    TcxGridColumn *ColumnByName(const QString &name) const;
    TcxGridColumn *ColumnByField(const QString &fieldName) const;
    // Binds the columns to the data source (builds the model).
    void Bind(TDataSource *source);
    TcxGridModel *Model() const { return m_model; }
    TDataSource *DataSource() const;

    // The focused column (the column of the current cell), null when there is none.
    TcxGridColumn *FocusedColumn() const;
    void SetFocusedColumn(TcxGridColumn *column);
    // The field under a column for the dataset's current record.
    TField *CampoDaColuna(const TcxGridColumn *column) const;
    // Column and record (row) at a point of the viewport; false when not over a data cell.
    bool HitTest(const QPoint &viewportPos, int &row, TcxGridColumn *&column) const;

    // Options.
    bool GoToNextCellOnEnter = true;
    bool Editing = true;
    // Columns share the view's width in proportion to their widths (the column objects
    // keep their designed Width).
    bool ColumnAutoWidth = false;
    void SetRowHeight(int height);

    // Content style of a cell's record (row) and column; null: the view's own style.
    std::function<const TcxStyle *(TcxGridDBTableView *, int row, TcxGridColumn *)> OnGetContentStyle;
    const TcxStyle *ContentStyle = nullptr; // the view's own style
    // A key typed into a cell (a character), before it reaches the cell.
    std::function<void(TcxGridDBTableView *, QKeyEvent *)> OnEditKeyPress;
    // A key pressed down in a cell editor.
    std::function<void(TcxGridDBTableView *, QKeyEvent *)> OnEditKeyDown;
    std::function<void(TcxGridDBTableView *, const QPoint &)> OnMouseMove;
    std::function<void(TcxGridDBTableView *, const QPoint &)> OnMouseUp;

    // Runs the key handlers for a key typed in an open cell editor; true when the key
    // must not reach the cell (the cell does not take input any more).
    bool TeclaNoEditor(QKeyEvent *e);
    using QTableView::edit;
    // A cell editor is open.
    bool Editando() const { return state() == EditingState; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    // Typed keys never search the rows: a key either goes into a cell or is dropped.
    void keyboardSearch(const QString &search) override;

private:
    bool celulaEditavel() const;
    bool cliqueRecusado() const;
    void layoutColumns();
    QList<TcxGridColumn *> m_columns;
    TcxGridModel *m_model = nullptr;
    bool m_cliqueRecusado = false;         // the press of the current click was refused
    bool m_soltando = false;               // the mouse button is being released
    QPersistentModelIndex m_abrirAoSoltar; // cell whose editor opens once the release ends
};

// The hint window shown over a cell: rounded, light background, Verdana; hidden by the
// caller's timer after HintHidePause.
class TcxHintStyleController : public QObject
{
    Q_OBJECT
public:
    explicit TcxHintStyleController(QWidget *owner);
    ~TcxHintStyleController() override;
    int HintHidePause = 5000;
    void ShowHint(const QString &text, const QPoint &globalPos);
    void HideHint();
    bool HintVisible() const { return m_visible; }
    QString HintText() const { return m_text; }

private:
    QPointer<QWidget> m_owner;
    QPointer<QLabel> m_window;
    QString m_text;
    bool m_visible = false;
};

// Sends a key-down of key to the window system's keyboard input: it reaches the widget
// with the keyboard focus (target when none has it). An observer, when set, sees every key
// sent (tests).
void EnviaTeclaSistema(int key, QWidget *target);
void SetObservadorTeclaSistema(std::function<void(int)> observer);

} // namespace purchasing

} // namespace korva
