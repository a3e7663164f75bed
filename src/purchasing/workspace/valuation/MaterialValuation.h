#pragma once
// The workspace's side of the valuation of the matrix rows: the save path of Q_Material,
// its checks and messages, and the totals shown. The rules and the statements are the
// quotation layer's (ItemValuation, ValuationStatements); this helper reads the row, asks
// them and writes the results back into the row and the supplier datasets.
//
// ConectaValorizacaoMaterial(w) is called once when the workspace is created: it binds
// Q_Material's BeforePost (the checks and RecalculaTotalItem) and AfterPost
// (Q_MaterialAfterPost) to a helper object owned by the window.
//
// Posting a row, in order: tax type and purchase unit of every supplier position, BRC
// tracking, offered quantity (asks for a justification when it does not match the
// requested quantity), unit price against a valid supply contract, totals
// (RecalculaTotalItem), refusal once winners exist. After the post the items of the
// suppliers whose cells changed in the row are written (all of them when a value of the
// row itself changed) and their header totals recomputed (left in edit state); the other
// suppliers are left as the server holds them.

#include "data/DecimalExato.h"
#include "purchasing/quotation/ValuationStatements.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVector>

namespace korva {

class TDataSet;
class TF_CotacaoCompraDetalhe;
class TQuery;

namespace purchasing {

class ValorizacaoMaterial : public QObject
{
    Q_OBJECT
public:
    explicit ValorizacaoMaterial(TF_CotacaoCompraDetalhe *w);

    // The helper of a workspace (created by ConectaValorizacaoMaterial).
    static ValorizacaoMaterial *De(const TF_CotacaoCompraDetalhe *w);

    ComandosValorizacao *Comandos() const { return m_comandos; }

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
    QVector<DecimalExato> FatoresConversao(int n);
    // Writes the current row's values of the suppliers whose cells changed (PosicoesAGravar)
    // and refreshes those suppliers' header totals.
    void GravaItens(TDataSet *material, int n);
    // Puts the typed amounts of position n at the scale they are shown and stored with.
    void ArredondaDigitados(int n);
    // Item total of position n from the row's values, exact, rounded to the cent.
    DecimalExato TotalItem(int n) const;
    // Sum of the ideal values of every matrix row (the row being edited included).
    DecimalExato SomaMenorValor() const;
    // total_menor_valor of the row being edited and the footer label from that sum.
    void AtualizaTotalMenorValor();
    // Header total of a supplier dataset in edit state from its items' sum.
    static void AplicaTotalFornecedor(TDataSet *fornecedor, const DecimalExato &itens);
    DecimalExato SomaItensFornecedor(TDataSet *fornecedor);

    // Number of suppliers: read once per post in EmConjunto, else every time asked.
    int Fornecedores(bool forca);
    // The post is over (the number of suppliers is read again next time).
    void FimDoPost() { m_fornecedoresNoPost = -1; }

private:
    friend void ConectaValorizacaoMaterial(TF_CotacaoCompraDetalhe *w);
    void BeforePost();
    // EmConjunto: the converted quantities and the suppliers holding a valid contract
    // for the positions changed in this edit, read in one request each.
    void LeVerificacoesEmConjunto(int n);
    void gravaItens(TDataSet *material, int n);
    ProcessoCompra processo() const;
    qint64 material() const;
    qint64 empresa() const;
    QHash<int, bool> m_confere; // position -> offered quantity matches the request
    QSet<int> m_comContrato;    // positions whose price comes from a contract
    bool m_verificacoesLidas = false;
    TF_CotacaoCompraDetalhe *m_w;
    ComandosValorizacao *m_comandos;
    int m_fornecedoresNoPost = -1; // >= 0 while a post runs (EmConjunto)
};

void ConectaValorizacaoMaterial(TF_CotacaoCompraDetalhe *w);

// Chooses how a workspace talks to the server when valuing rows.
void DefineModoGravacao(TF_CotacaoCompraDetalhe *w, ModoGravacao modo);

} // namespace purchasing

} // namespace korva
