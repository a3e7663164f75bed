#pragma once
// Geometry shared by the supplier panels and the two side columns of the workspace (the
// material column and the ideal-value column), so that the grids' rows and the rows of
// the supplier conditions stay level across the three.

#include <QColor>
#include <QList>
#include <QString>

#include <QFont>

class QPixmap;
class QTableView;
class QWidget;

namespace korva {

namespace purchasing::paineis {

constexpr int AlturaTopo = 44;           // header above every grid
constexpr int AlturaCabecalhoGrade = 20; // column headers of every grid
constexpr int AlturaLinha = 21;          // one row of the conditions area
constexpr int AlturaSeparador = 2;
constexpr int LarguraPainel = 440; // a supplier panel

// Rows of the conditions area below the grids, top to bottom: caption shown in the
// material column, height in rows, and the block of the supplier panel that holds it.
enum class Bloco { Dados, Cotacao, Anexo, Botoes };
struct LinhaCondicao
{
    const char *legenda;
    int linhas;
    Bloco bloco;
};
const QList<LinhaCondicao> &LinhasCondicoes();
int AlturaBloco(Bloco bloco);
int AlturaCondicoes(); // everything below the grids

// Colours by position parity.
QColor CorPainel(int n);       // panels, data texts, locked editors
QColor CorCabecalho(int n);    // header panel and its button panel
QString SufixoParidade(int n); // "Azul" (odd) or "Amarelo" (even)

// The status and button pictures ("ImageEncerradoAzul", "Image1", ...).
QPixmap Imagem(const QString &nome);

// Paints a widget's background in a colour.
void PintaFundo(QWidget *w, const QColor &cor);

// The typed columns of a supplier grid: component base name, field family, caption,
// designed width and the widest value the column must show whole.
struct ColunaFornecedor
{
    const char *base;
    const char *familia;
    const char *titulo;
    int largura;
    const char *amostra;
};
const QList<ColunaFornecedor> &ColunasFornecedor();

// Width a grid column needs to show its caption and a value whole (the value measured in
// the cell font, bold as winners show).
int LarguraColuna(const QTableView *view, const QString &titulo, const QString &amostra, QFont fonteCelula);

// The captions of the condition rows, for the material column.
QWidget *CriaLegendaCondicoes(QWidget *parent);

} // namespace purchasing::paineis

} // namespace korva
