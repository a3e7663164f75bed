#pragma once
// Closing a quotation: each supplier's quotation (closed once its terms and values are
// complete, reopened until winners exist), the purchase (the server generates one order
// per winning supplier), and the requests removed from a process still quoting. The
// workspace asks the buyer, shows the texts of TextosEncerramento and moves its screen;
// nothing here touches a window.

#include "purchasing/quotation/ProcessoCompra.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace korva {

namespace purchasing {

// The texts of closing, translated in the workspace's context.
namespace TextosEncerramento {
QString InformarPrazos();
QString DigitarValores();
QString DesfeitaPorOutroUsuario();
QString EncerradaPorOutroUsuario();
QString ConfirmaFecharCompra();
QString ConfirmaReabrirCompra();
QString FecharSemVencedor();
QString ReabertaPorOutroUsuario();
QString FechadaPorOutroUsuario();
QString FecharSemItens();
QString ConfirmaExcluirSolicitacao();
QString ValidadeVencida();
QString CotacaoEncerrada();
} // namespace TextosEncerramento

// The stored state of a supplier's quotation (encerrada: 0 open, 1 closed); -1 when the
// supplier no longer takes part.
int EncerradaGravada(qint64 idCotacaoCompraFornecedor);
// How many of the supplier's items have a value.
int ItensComValor(qint64 idCotacaoCompraFornecedor);

// The outcome of closing or reopening a supplier's quotation in one request.
enum class MudancaEncerramento {
    Feita,        // closed or reopened
    JaFeita,      // the stored state already was the one asked: another user did it
    SemValores,   // closing a supplier none of whose items has a value
    ForaDaCotacao // the supplier no longer takes part
};
// Closes (`encerrar`) or reopens a supplier's quotation on the server in one step, so that
// of several users asking the same at once only one changes it and the others are told;
// it waits for a computation of winners in progress. Refused with the server's message
// ("Não é possível alterar os dados, a cotação está encerrada!") while winners are
// recorded. The window's own checks (terms, validity) come before.
MudancaEncerramento MudaEncerramento(qint64 idCotacaoCompraFornecedor, bool encerrar);
// The message for an outcome; empty when the change was made.
QString MensagemEncerramento(MudancaEncerramento resultado, bool encerrar);

// Generates the purchase orders of the process from its winners (the server routine);
// the caller owns the transaction.
void GeraOrdensDeCompra(const ProcessoCompra &processo);

// The requests of a process for one of its materials.
class SolicitacoesDoMaterial
{
public:
    SolicitacoesDoMaterial(const ProcessoCompra &processo, qint64 codigoMaterial);

    // More than one request of the process asks for the material.
    bool Varias() const;
    // The statement the buyer chooses one from ("Número", "Data", "Quantidade", and the
    // request's own year and number), with its parameters.
    static QString SqlEscolha();
    QVariantMap ParametrosEscolha() const;
    // Detaches one request from the process.
    static void Desanexa(qint64 anoSolicitacao, qint64 numeroSolicitacao);
    // Detaches every request of the process for the material and removes the material
    // from every supplier of the quotation.
    void RemoveMaterial(qint64 idCotacaoCompra) const;

private:
    ProcessoCompra m_processo;
    qint64 m_material;
};

} // namespace purchasing

} // namespace korva
