#pragma once
// Valuation of the matrix rows: the save path of Q_Material and the totals.
//
// ConectaValorizacaoMaterial(w) is called once when the workspace is created: it binds
// Q_Material's BeforePost (the checks and RecalculaTotalItem) and AfterPost
// (Q_MaterialAfterPost) and keeps the statements of the valuation in a helper object
// owned by the window.
//
// Posting a row, in order: tax type and purchase unit of every supplier position, BRC
// tracking, offered quantity (asks for a justification when it does not match the
// requested quantity), unit price against a valid supply contract, totals
// (RecalculaTotalItem), refusal once winners exist. After the post every supplier's
// item is written and its header total recomputed (left in edit state).
//
// Two ways of talking to the server give the same rows:
//   PorFornecedor  one statement per supplier and step (currency factor, ideal value,
//                  item update, items sum): about 3N+1 requests for N suppliers;
//   EmConjunto     (the default) one request per step for all suppliers: the currency
//                  factors in one statement, the ideal value computed here from the same
//                  numbers, the item updates and the items sums in one server routine.

#include "purchasing/workspace/valuation/DecimalExato.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QVector>

namespace korva {

class TDataSet;
class TF_CotacaoCompraDetalhe;
class TQuery;

namespace purchasing {

enum class ModoGravacao { PorFornecedor, EmConjunto };

class ValorizacaoMaterial : public QObject
{
    Q_OBJECT
public:
    explicit ValorizacaoMaterial(TF_CotacaoCompraDetalhe *w);

    // The helper of a workspace (created by ConectaValorizacaoMaterial).
    static ValorizacaoMaterial *De(const TF_CotacaoCompraDetalhe *w);

    ModoGravacao Modo = ModoGravacao::EmConjunto;

    // The checks of the save path; each shows its message and abandons the post
    // (Abort) or puts a value back, as its rule says.
    void ValidaTiposEUnidades(int n);
    // Negative quantities, prices, taxes, discounts or surcharges of a supplier that can
    // be typed into, or an item total below zero: message and Abort.
    void ValidaValoresNegativos(int n);
    void ValidaMaterialBRC();
    void ValidaQuantidadeItem(int n);
    void ValidaValorItem(int n);
    void VerificaVencedorApurado();

    // Currency factor of every supplier position 1..n (index 0 is position 1).
    QVector<double> FatoresConversao(int n);
    // The lowest of the converted totals (all non-zero).
    double MenorValor(const QVector<double> &totais);
    // Writes the current row's supplier values and refreshes every supplier's header total.
    void GravaItens(TDataSet *material, int n);
    // Puts the typed amounts of position n at the scale they are shown and stored with.
    void ArredondaDigitados(int n);
    // Item total of position n from the row's values, exact, rounded to the cent.
    DecimalExato TotalItem(int n) const;
    // Sum of the ideal values of every matrix row (the row being edited included).
    DecimalExato SomaMenorValor() const;
    // total_menor_valor of the row being edited and the footer label from that sum.
    void AtualizaTotalMenorValor();
    // Header total of a supplier dataset in edit state from its items' sum (rounded to
    // the cent).
    static void AplicaTotalFornecedor(TDataSet *fornecedor, double itens);
    double SomaItensFornecedor(TDataSet *fornecedor);

    // Number of suppliers: read once per post in EmConjunto, else every time asked.
    int Fornecedores(bool forca);
    // The post is over (the number of suppliers is read again next time).
    void FimDoPost() { m_fornecedoresNoPost = -1; }

    TQuery *Q_ValorIndice = nullptr;
    TQuery *Q_ValorIndiceTodos = nullptr;
    TQuery *Q_ConversaoUnidade = nullptr;
    TQuery *Q_QuantidadeConvertida = nullptr;
    TQuery *Q_LimpaJustificativa = nullptr;
    TQuery *Q_ContratoVigente = nullptr;
    TQuery *Q_AtualizaItem = nullptr;
    TQuery *Q_TotalItens = nullptr;
    TQuery *Q_GravaItens = nullptr;
    TQuery *Q_QuantidadesConvertidas = nullptr;
    TQuery *Q_ContratosVigentes = nullptr;

private:
    friend void ConectaValorizacaoMaterial(TF_CotacaoCompraDetalhe *w);
    void BeforePost();
    // EmConjunto: the converted quantities and the suppliers holding a valid contract
    // for the positions changed in this edit, read in one request each.
    void LeVerificacoesEmConjunto(int n);
    QHash<int, bool> m_confere; // position -> offered quantity matches the request
    QSet<int> m_comContrato;    // positions whose price comes from a contract
    bool m_verificacoesLidas = false;
    TF_CotacaoCompraDetalhe *m_w;
    int m_fornecedoresNoPost = -1; // >= 0 while a post runs (EmConjunto)
};

void ConectaValorizacaoMaterial(TF_CotacaoCompraDetalhe *w);

// Distance in percent of a converted total from the ideal value: null for a total of 0,
// positive above the ideal value, negative below it.
QVariant PercentualMenorValor(double total, double menorValor);

// Chooses how a workspace talks to the server when valuing rows.
void DefineModoGravacao(TF_CotacaoCompraDetalhe *w, ModoGravacao modo);

} // namespace purchasing

} // namespace korva
