/*
 * Reads and changes the closing state of supplier quotations, starts order generation, detaches
 * requests from a process, and supplies the messages shown around these steps. Each database
 * function builds its own query, prepares it with PreparaConsulta, binds its keys through
 * LigaCodigo and only then opens or executes it. Nothing is shared between calls except the
 * process and material held by SolicitacoesDoMaterial. No function here begins or commits a
 * transaction or catches an exception, so grouping several changes and handling a failed statement
 * are left to the caller.
 */
#include "purchasing/quotation/Closing.h"

#include "data/TDataSet.h"
#include "data/TField.h"
#include "purchasing/ModuleQuery.h"
#include "purchasing/quotation/FieldValues.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace korva {

namespace purchasing {

namespace TextosEncerramento {

namespace {
// The source text itself is the lookup key within this context, including its accents, trailing
// blanks and the space before some exclamation marks. Editing a literal therefore detaches it from
// its existing translation. The lookup happens on each call, so a text follows the language
// installed at that moment.
QString tr(const char *texto)
{
    return QCoreApplication::translate("TF_CotacaoCompraDetalhe", texto);
}
} // namespace

QString InformarPrazos()
{
    return tr("É necessário informar os Prazos! ");
}

QString DigitarValores()
{
    return tr("É necessário digitar os valores dos materiais !");
}

QString DesfeitaPorOutroUsuario()
{
    // Adjacent literals are joined into one key, so the blank before the closing quote is what
    // separates "para" from "Atualizar".
    return tr("Cotação já Desfeita por Outro Usuário! Por favor, saia e entre novamente neste Processo de Compra para "
              "Atualizar a sua tela! ");
}

QString EncerradaPorOutroUsuario()
{
    return tr("Cotação já encerrada por Outro Usuário! Por favor, saia e entre novamente neste Processo de Compra para "
              "Atualizar a sua tela! ");
}

QString ConfirmaFecharCompra()
{
    return tr("Deseja fechar a compra?");
}

QString ConfirmaReabrirCompra()
{
    return tr("Deseja reabrir a compra?");
}

QString FecharSemVencedor()
{
    return tr("Não é possível Fechar a Compra sem antes Apurar o Vencedor! Por favor, saia e entre novamente neste "
              "Processo de Compra para Atualizar sua tela! ");
}

QString ReabertaPorOutroUsuario()
{
    return tr("Esta Compra já foi reaberta por outro usuário! Por favor, saia e entre novamente neste Processo de "
              "Compra para Atualizar sua tela! ");
}

QString FechadaPorOutroUsuario()
{
    return tr("Esta Compra já foi fechada por outro usuário! Por favor, saia e entre novamente neste Processo de "
              "Compra para Atualizar sua tela! ");
}

QString FecharSemItens()
{
    return tr("! Atenção! Não é possível fechar a compra sem os itens informados! ");
}

QString ConfirmaExcluirSolicitacao()
{
    return tr("Deseja excluir a solicitação?");
}

QString ValidadeVencida()
{
    return tr("A Data de Validade deve ser maior ou igual a data atual! ");
}

QString CotacaoEncerrada()
{
    return tr("Não é possível alterar os dados, a cotação está encerrada!");
}

} // namespace TextosEncerramento

namespace {

// Runs a one-parameter query and returns the first column of its first row, or -1 when there is no
// row. The parameter name is given without the colon and must match the placeholder in the
// statement.
qint64 Um(const QString &sql, const char *parametro, qint64 chave)
{
    TQuery q;
    PreparaConsulta(q, sql);
    LigaCodigo(q.ParamByName(QString::fromLatin1(parametro)), chave);
    q.Open();
    return q.IsEmpty() ? -1 : Codigo(q.Fields(0));
}

} // namespace

// The state is read from the database, not from a dataset on screen, so a change by another user
// shows up. It can still change right after this read; MudaEncerramento is what settles the
// matter.
int EncerradaGravada(qint64 idCotacaoCompraFornecedor)
{
    return static_cast<int>(
        Um(QStringLiteral(" select CF.Encerrada from korva_mat.cotacao_compra_fornecedor CF \n"
                          "  where CF.Id_Cotacao_Compra_Fornecedor = :Id_Cotacao_Compra_Fornecedor "),
            "Id_Cotacao_Compra_Fornecedor", idCotacaoCompraFornecedor));
}

// A count without grouping yields one row even when nothing matches, so an unknown supplier gives
// 0 here and not -1. Null totals fail the comparison just as zero does: totals of 10, 0 and null
// count as 1.
int ItensComValor(qint64 idCotacaoCompraFornecedor)
{
    return static_cast<int>(
        Um(QStringLiteral("select /*PRG#7131*/ count(1) quantidade from korva_mat.cotacao_compra_material c\n"
                          " where c.id_cotacao_compra_fornecedor = :id_cotacao_compra_fornecedor \n"
                          "   and c.valor_total                  > 0 "),
            "id_cotacao_compra_fornecedor", idCotacaoCompraFornecedor));
}

// The server function makes the change while the select is evaluated, which is why the query is
// opened and not executed: its single row carries the outcome code.
MudancaEncerramento MudaEncerramento(qint64 idCotacaoCompraFornecedor, bool encerrar)
{
    TQuery q;
    PreparaConsulta(q,
        QStringLiteral("select korva_mat_pkg_cotacao_compra_fornecedor.muda_encerramento(\n"
                       "         :id_cotacao_compra_fornecedor, :encerrada) resultado"));
    LigaCodigo(q.ParamByName(QStringLiteral("id_cotacao_compra_fornecedor")), idCotacaoCompraFornecedor);
    LigaCodigo(q.ParamByName(QStringLiteral("encerrada")), encerrar ? 1 : 0);
    q.Open();
    // These codes are a contract with the server function. Any number other than 0, 1 or 2 becomes
    // ForaDaCotacao, so a new server code needs its own case here, or the user is told that
    // another user made the change.
    switch (q.Fields(0)->AsInteger()) {
    case 0:
        return MudancaEncerramento::Feita;
    case 1:
        return MudancaEncerramento::JaFeita;
    case 2:
        return MudancaEncerramento::SemValores;
    default:
        return MudancaEncerramento::ForaDaCotacao;
    }
}

// JaFeita and ForaDaCotacao share a text because both mean the screen is out of date, and the text
// asks the user to leave and enter again. The direction picks the wording: JaFeita with encerrar
// false gives DesfeitaPorOutroUsuario. The switch has no default, so compilers can warn when an
// outcome is added to the enum.
QString MensagemEncerramento(MudancaEncerramento resultado, bool encerrar)
{
    switch (resultado) {
    case MudancaEncerramento::Feita:
        return QString();
    case MudancaEncerramento::SemValores:
        return TextosEncerramento::DigitarValores();
    case MudancaEncerramento::JaFeita:
    case MudancaEncerramento::ForaDaCotacao:
        break;
    }
    return encerrar ? TextosEncerramento::EncerradaPorOutroUsuario() : TextosEncerramento::DesfeitaPorOutroUsuario();
}

void GeraOrdensDeCompra(const ProcessoCompra &processo)
{
    TQuery q;
    PreparaConsulta(
        q, QStringLiteral("call korva_mat_pkg_cotacao_compra.gerar_ordem_compra( :ano_processo, :numero_processo )"));
    LigaCodigo(q.ParamByName(QStringLiteral("ano_processo")), processo.ano);
    LigaCodigo(q.ParamByName(QStringLiteral("numero_processo")), processo.numero);
    q.ExecSQL();
}

// The process is copied, so the object does not depend on the argument's lifetime and does not
// follow later changes to it.
SolicitacoesDoMaterial::SolicitacoesDoMaterial(const ProcessoCompra &processo, qint64 codigoMaterial)
    : m_processo(processo), m_material(codigoMaterial)
{ }

// Without a group by, the having clause treats all matching requests as one group. One request
// gives no row and three give a single row, so the presence of a row is the answer and the count
// itself is not read.
bool SolicitacoesDoMaterial::Varias() const
{
    TQuery q;
    PreparaConsulta(q,
        QStringLiteral("select /*PRG# 7131*/ count(1) from korva_mat.solicitacao_compra\n"
                       " where ano_processo    = :ano_processo\n"
                       "   and numero_processo = :numero_processo\n"
                       "   and codigo_material = :codigo_material\n"
                       "having count(1) > 1"));
    LigaCodigo(q.ParamByName(QStringLiteral("ano_processo")), m_processo.ano);
    LigaCodigo(q.ParamByName(QStringLiteral("numero_processo")), m_processo.numero);
    LigaCodigo(q.ParamByName(QStringLiteral("codigo_material")), m_material);
    q.Open();
    return !q.IsEmpty();
}

// "Número" is display text only: year 2024 and number 15 become " 2024/15", the leading blank
// being the sign position of to_char. The year and number are therefore selected again as separate
// columns, which supply the arguments of Desanexa.
QString SolicitacoesDoMaterial::SqlEscolha()
{
    return QStringLiteral("SELECT /*PRG#7131*/ SUBSTR(to_char(s.ano_solicitacao,'0000') || '/' || "
                          "s.numero_solicitacao,1,20) \"Número\",\n"
                          "       s.data \"Data\", s.quantidade \"Quantidade\",\n"
                          "       s.ano_solicitacao \"ANO_SOLICITACAO\", s.numero_solicitacao \"NUMERO_SOLICITACAO\"\n"
                          "  FROM korva_mat.solicitacao_compra s\n"
                          "  LEFT JOIN korva_rh.funcionario f ON f.codigo_funcionario = s.codigo_funcionario\n"
                          " WHERE s.codigo_material = :codigo_material\n"
                          "   AND s.ano_processo    = :ano_processo\n"
                          "   AND s.numero_processo = :numero_processo");
}

// The keys must match the placeholders of SqlEscolha, so rename them in both places together.
QVariantMap SolicitacoesDoMaterial::ParametrosEscolha() const
{
    return {{QStringLiteral("codigo_material"), m_material}, {QStringLiteral("ano_processo"), m_processo.ano},
        {QStringLiteral("numero_processo"), m_processo.numero}};
}

// Clears only the link to the process; the request row stays. The filter is the request's own key,
// so neither the process nor the material of an instance plays a part, which is why the method can
// be static.
void SolicitacoesDoMaterial::Desanexa(qint64 anoSolicitacao, qint64 numeroSolicitacao)
{
    TQuery q;
    PreparaConsulta(q,
        QStringLiteral("UPDATE  /*PRG#7131*/ korva_mat.solicitacao_compra set ano_processo = null, numero_processo = "
                       "null \n"
                       " where ano_solicitacao = :ano_solicitacao and numero_solicitacao = :numero_solicitacao "));
    LigaCodigo(q.ParamByName(QStringLiteral("ano_solicitacao")), anoSolicitacao);
    LigaCodigo(q.ParamByName(QStringLiteral("numero_solicitacao")), numeroSolicitacao);
    q.ExecSQL();
}

// The process in this object and idCotacaoCompra must belong to the same purchase: the first
// selects the requests to detach, the second the quotation rows to delete, and nothing here
// compares them.
void SolicitacoesDoMaterial::RemoveMaterial(qint64 idCotacaoCompra) const
{
    TQuery q;
    PreparaConsulta(q,
        QStringLiteral("UPDATE /*PRG#7131*/ korva_mat.solicitacao_compra set ano_processo = null, numero_processo = "
                       "null \n"
                       " where ano_processo = :ano_processo and numero_processo = :numero_processo and "
                       "codigo_material = :codigo_material "));
    LigaCodigo(q.ParamByName(QStringLiteral("ano_processo")), m_processo.ano);
    LigaCodigo(q.ParamByName(QStringLiteral("numero_processo")), m_processo.numero);
    LigaCodigo(q.ParamByName(QStringLiteral("codigo_material")), m_material);
    q.ExecSQL();
    // The material rows are reached through the quotation's suppliers, so one statement covers
    // them all: if three suppliers list the material, the rows of all three go. Requests were
    // already detached above, so a caller wanting both changes or neither must run this inside a
    // transaction.
    TQuery d;
    PreparaConsulta(d,
        QStringLiteral("DELETE /*PRG#7131*/ from korva_mat.cotacao_compra_material \n"
                       " where codigo_material = :codigo_material \n"
                       "   and id_cotacao_compra_fornecedor in (select id_cotacao_compra_fornecedor from "
                       "korva_mat.cotacao_compra_fornecedor where id_cotacao_compra = :id_cotacao_compra) "));
    LigaCodigo(d.ParamByName(QStringLiteral("codigo_material")), m_material);
    LigaCodigo(d.ParamByName(QStringLiteral("id_cotacao_compra")), idCotacaoCompra);
    d.ExecSQL();
}

} // namespace purchasing

} // namespace korva
