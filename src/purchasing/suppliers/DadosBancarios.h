#pragma once
// A supplier's payment preference and bank data: the checks made before the supplier row
// is saved, by payment form ("D" deposit, "B" boleto, "P" PIX, anything else unchecked)
// and PIX key type ("01" telephone, "02" e-mail, "03" CPF/CNPJ, "04" random key), and the
// fields a valid form makes empty. No window: the bank-data dialog shows the message and
// focuses the control named here.

#include <QList>
#include <QString>

namespace korva {

namespace purchasing {

// The eight edited columns of korva_mat.fornecedor, as text (null: empty).
struct DadosBancariosFornecedor
{
    QString FormaLancamento;
    QString CodigoBanco;
    QString CodigoAgencia;
    QString DigitoAgencia;
    QString ContaCorrente;
    QString DigitoConta;
    QString TipoChave;
    QString ChavePix;
};

// The columns, also naming the control that shows each of them.
enum class CampoBancario {
    Nenhum,
    FormaLancamento,
    Banco,
    Agencia,
    DigitoAgencia,
    ContaCorrente,
    DigitoConta,
    TipoChavePix,
    ChavePix,
};

struct ResultadoDadosBancarios
{
    bool Valido = true;
    // The error text (translated) and the control that receives the focus; empty and
    // Nenhum when valid.
    QString Mensagem;
    CampoBancario Foco = CampoBancario::Nenhum;
    // When valid: the columns stored empty (null), in column order.
    QList<CampoBancario> Limpar;
};

// Column name of a field of korva_mat.fornecedor (upper case); empty for Nenhum.
QString ColunaDe(CampoBancario campo);

// The checks before the row is saved, on the trimmed payment form:
//  "B": the bank is required; branch, account, their digits, key type and key are cleared.
//  "D": bank, branch, branch digit, account and account digit are required in this order;
//      key type and key are cleared.
//  "P": key type and key are required; the trimmed key follows its type (e-mail with "@",
//      CPF/CNPJ of 11 or 14 digits whose check digits are right, telephone of at least 14
//      characters, a random key anything); branch, account and their digits are cleared,
//      the bank stays.
//  anything else (empty included): nothing checked, nothing cleared.
ResultadoDadosBancarios ValidaDadosBancarios(const DadosBancariosFornecedor &dados);

// Longest PIX key typed for the type: 14, 77, 14, 40; 0 for an unknown or empty type.
int TamanhoMaximoChavePix(const QString &tipoChave);
// True for the key types typed as digits only (telephone, CPF/CNPJ).
bool ChavePixSomenteDigitos(const QString &tipoChave);
// The country prefix a telephone key starts with.
inline constexpr const char *PrefixoTelefonePix = "+55";

// Brazilian taxpayer numbers, digits only: both check digits by the mod-11 rule; a number
// whose digits are all equal is not valid.
bool CpfValido(const QString &digitos);
bool CnpjValido(const QString &digitos);

} // namespace purchasing

} // namespace korva
