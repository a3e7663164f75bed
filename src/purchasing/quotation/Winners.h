#pragma once
// Winner selection of a quotation ("&Obter Vencedor" / "Limpar Venced&or"): the checks
// that ask the database, computing the winners (with the BRC coverage check) and
// clearing them, each in a transaction. The workspace asks the buyer, shows the texts
// of TextosVencedor and moves its buttons; nothing here touches a window.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace korva {

namespace purchasing {

// The texts of winner selection, translated in the workspace's context.
namespace TextosVencedor {
QString CanceladoPorOutroUsuario();
QString ApuradoPorOutroUsuario();
QString ParticipantesAbertos(const QStringList &nomes);
QString ConfirmaApuracao();
QString MaterialSemValor(const QString &nomeMaterial);
QString MinimoParticipantes(int quantidade);
QString MaterialSemVencedorBRC(const QString &codigoMaterial, const QString &nomeMaterial);
QString ConfirmaCancelamento();
QString CotacaoEncerrada();
} // namespace TextosVencedor

class VencedoresCotacao
{
public:
    explicit VencedoresCotacao(qint64 idCotacaoCompra, QString banco = QStringLiteral("Data_Base"));

    qint64 IdCotacaoCompra() const { return m_id; }

    // Whether any item of the quotation is a winner.
    bool ExisteVencedor() const;

    // The button's state against the database (another user may have computed or
    // cleared the winners meanwhile): empty when they agree, else the message.
    // `obter`: the button reads "&Obter Vencedor".
    QString ConfereSituacao(bool obter) const;

    // Names of the suppliers whose quotation is still open (trade name, else legal name),
    // by position.
    QStringList ParticipantesAbertos() const;
    // The message naming them; empty when every supplier closed its quotation.
    QString ConfereParticipantesAbertos() const;

    // The first material (by name) for which no supplier typed a value; empty when none.
    QString MaterialSemValor() const;
    QString ConfereMaterialSemValor() const;

    // The minimum number of participants for the highest supplier total of the
    // quotation, from the value ranges of the company's materials parameters.
    struct Minimo
    {
        int exigido = 0;       // 0: no range applies
        int participantes = 0; // suppliers with a total
        bool Falta() const { return participantes < exigido; }
    };
    Minimo MinimoParticipantes(const QVariant &idParametroMateriais) const;
    QString ConfereMinimoParticipantes(const QVariant &idParametroMateriais) const;

    // Computes the winners in a transaction (a new one unless one is open): the server
    // routine, then `naTransacao` (the workspace rebuilds its matrix there), then, when
    // `verificaBRC`, every material must have a winner. Returns the BRC message after
    // rolling back, or empty after the commit. Any other failure rolls back and passes on.
    QString Apura(const QDateTime &dataBase, const QString &converter, bool verificaBRC,
        const std::function<void()> &naTransacao = {});

    // Clears the winners in a transaction, `naTransacao` as above.
    void Cancela(const std::function<void()> &naTransacao = {});

private:
    // The first material without winner (code, name), by name; empty when none.
    QStringList MaterialSemVencedor() const;
    void EmTransacao(const std::function<void()> &trabalho);

    qint64 m_id;
    QString m_banco;
};

} // namespace purchasing

} // namespace korva
