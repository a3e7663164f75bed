/*
 * Checks a supplier's bank data before it is saved and tells which columns the chosen payment form
 * leaves empty. ValidaDadosBancarios branches on the trimmed payment form and stops at the first
 * failed check, returning through recusa a translated message and the field to focus. For a PIX
 * key of type "03" it goes on to CpfValido or CnpjValido, which recompute both check digits. The
 * input is never changed: the caller applies the Limpar list, with ColunaDe giving the column
 * names. The functions keep no state between calls.
 */
#include "purchasing/suppliers/DadosBancarios.h"

#include <QCoreApplication>

namespace korva {

namespace purchasing {

namespace {

// The texts belong to the bank-data dialog, which shows them.
constexpr const char *Contexto = "korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios";

// QT_TRANSLATE_NOOP only marks a text for extraction and leaves the source string in the constant;
// recusa translates it when the message is needed. The macro needs the context as a literal, so it
// is repeated in each constant and has to stay equal to Contexto, or the lookup finds no
// translation.
const char *const MsgBanco = QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios",
    "Atenção! É obrigatório informar o Banco! Por favor, verifique!!");
const char *const MsgAgencia = QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios",
    "Atenção! É obrigatório informar a Agência! Por favor, verifique!!");
const char *const MsgDigitoAgencia = QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios",
    "Atenção! É obrigatório informar o Digito da Agência! Por favor, verifique!!");
const char *const MsgConta = QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios",
    "Atenção! É obrigatório informar a Conta! Por favor, verifique!!");
const char *const MsgDigitoConta = QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios",
    "Atenção! É obrigatório informar o Digito da Conta! Por favor, verifique!!");
const char *const MsgTipoChave = QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios",
    "Atenção! É obrigatório informar o Tipo Chave Pix! Por favor, verifique!!");
const char *const MsgChave = QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios",
    "Atenção! É obrigatório informar a Chave Pix! Por favor, verifique!!");
const char *const MsgEmail = QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios",
    "Padrão tipo chave E-mail está incorreto! Por favor, verifique!");
// For a key of the wrong length or with characters other than digits; the next text is for a
// well-formed key whose check digits are wrong.
const char *const MsgCpfCnpj = QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios",
    "Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!");
const char *const MsgCpfCnpjDigitos = QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios",
    "Chave Pix CPF/CNPJ inválida: os dígitos verificadores não conferem! Por favor, verifique!");
const char *const MsgTelefone = QT_TRANSLATE_NOOP("korva::TF_CotacaoCompraDetalheFechamentoDadosBancarios",
    "Padrão tipo chave Telefone está incorreto! Por favor, verifique!");

// Builds the refusal with Limpar left empty, so a failed check never asks for a column to be
// cleared.
ResultadoDadosBancarios recusa(const char *mensagem, CampoBancario foco)
{
    ResultadoDadosBancarios r;
    r.Valido = false;
    r.Mensagem = QCoreApplication::translate(Contexto, mensagem);
    r.Foco = foco;
    return r;
}

// Accepts only ASCII 0 to 9. QChar::isDigit would also let through digits of other scripts, and
// digitoVerificador, which subtracts '0' from the character code, would then compute nonsense.
// Empty text is refused.
bool somenteDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Needed because repeated digits can satisfy the mod-11 rule: eleven ones give a sum of 54,
// remainder 10 and check digit 1, so the arithmetic alone would accept them.
bool digitosIguais(const QString &digitos)
{
    for (const QChar c : digitos)
        if (c != digitos.front())
            return false;
    return true;
}

// The check digit of the first n digits with the given weights (mod 11: a remainder
// below 2 gives 0, else 11 minus the remainder).
int digitoVerificador(const QString &digitos, const QList<int> &pesos)
{
    // The text must hold at least as many digits as there are weights. For 111444777 with the
    // weights 10 down to 2 the sum is 162, the remainder 8 and the check digit 3.
    int soma = 0;
    for (int i = 0; i < pesos.size(); ++i)
        soma += (digitos.at(i).unicode() - '0') * pesos.at(i);
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit.
    return resto < 2 ? 0 : 11 - resto;
}

bool confere(const QString &digitos, int posicao, int digito)
{
    return digitos.at(posicao).unicode() - '0' == digito;
}

} // namespace

// The switch has no default, so a compiler can warn when a new field lacks its column; the return
// after it covers values outside the enumeration.
QString ColunaDe(CampoBancario campo)
{
    switch (campo) {
    case CampoBancario::Nenhum:
        return {};
    case CampoBancario::FormaLancamento:
        return QStringLiteral("FORMA_LANCAMENTO");
    case CampoBancario::Banco:
        return QStringLiteral("CODIGO_BANCO");
    case CampoBancario::Agencia:
        return QStringLiteral("CODIGO_AGENCIA");
    case CampoBancario::DigitoAgencia:
        return QStringLiteral("DIGITO_AGENCIA");
    case CampoBancario::ContaCorrente:
        return QStringLiteral("CONTA_CORRENTE_FORNECEDOR");
    case CampoBancario::DigitoConta:
        return QStringLiteral("DIGITO_CONTA_CORRENTE");
    case CampoBancario::TipoChavePix:
        return QStringLiteral("TIPO_CHAVE");
    case CampoBancario::ChavePix:
        return QStringLiteral("CHAVE_PIX");
    }
    return {};
}

// The length and digit tests come first because the calculation indexes the text without checking.
// The second weight list has ten entries, one more than the first, and so takes in the first check
// digit: 111444777 followed by 3 gives a sum of 204, remainder 6 and second digit 5.
bool CpfValido(const QString &digitos)
{
    if (digitos.size() != 11 || !somenteDigitos(digitos) || digitosIguais(digitos))
        return false;
    return confere(digitos, 9, digitoVerificador(digitos, {10, 9, 8, 7, 6, 5, 4, 3, 2}))
        && confere(digitos, 10, digitoVerificador(digitos, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

// Works like CpfValido with 12 and then 13 weights. For 112223330001 the sum is 102, the remainder
// 3 and the first digit 8; with that 8 included the sum is 120, the remainder 10 and the second
// digit 1.
bool CnpjValido(const QString &digitos)
{
    if (digitos.size() != 14 || !somenteDigitos(digitos) || digitosIguais(digitos))
        return false;
    return confere(digitos, 12, digitoVerificador(digitos, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))
        && confere(digitos, 13, digitoVerificador(digitos, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
}

// A telephone key has room for the three characters of "+55" and 11 more. ValidaDadosBancarios
// demands at least 14, so a telephone key kept within this limit has exactly 14 characters. The 14
// of type "03" is the length of a CNPJ.
int TamanhoMaximoChavePix(const QString &tipoChave)
{
    const QString t = tipoChave.trimmed();
    if (t == QLatin1String("01"))
        return 14;
    if (t == QLatin1String("02"))
        return 77;
    if (t == QLatin1String("03"))
        return 14;
    if (t == QLatin1String("04"))
        return 40;
    return 0;
}

bool ChavePixSomenteDigitos(const QString &tipoChave)
{
    const QString t = tipoChave.trimmed();
    return t == QLatin1String("01") || t == QLatin1String("03");
}

// The returned ok differs between the valid forms only in its Limpar list. Fields are trimmed for
// the tests, so one holding only spaces counts as missing.
ResultadoDadosBancarios ValidaDadosBancarios(const DadosBancariosFornecedor &d)
{
    const QString forma = d.FormaLancamento.trimmed();
    ResultadoDadosBancarios ok;
    if (forma == QLatin1String("B")) {
        if (d.CodigoBanco.trimmed().isEmpty())
            return recusa(MsgBanco, CampoBancario::Banco);
        // The bank is required here, so it is the one bank column left out of the list.
        ok.Limpar = {CampoBancario::Agencia, CampoBancario::DigitoAgencia, CampoBancario::ContaCorrente,
            CampoBancario::DigitoConta, CampoBancario::TipoChavePix, CampoBancario::ChavePix};
    } else if (forma == QLatin1String("D")) {
        if (d.CodigoBanco.trimmed().isEmpty())
            return recusa(MsgBanco, CampoBancario::Banco);
        if (d.CodigoAgencia.trimmed().isEmpty())
            return recusa(MsgAgencia, CampoBancario::Agencia);
        if (d.DigitoAgencia.trimmed().isEmpty())
            return recusa(MsgDigitoAgencia, CampoBancario::DigitoAgencia);
        if (d.ContaCorrente.trimmed().isEmpty())
            return recusa(MsgConta, CampoBancario::ContaCorrente);
        if (d.DigitoConta.trimmed().isEmpty())
            return recusa(MsgDigitoConta, CampoBancario::DigitoConta);
        ok.Limpar = {CampoBancario::TipoChavePix, CampoBancario::ChavePix};
    } else if (forma == QLatin1String("P")) {
        const QString tipo = d.TipoChave.trimmed();
        const QString chave = d.ChavePix.trimmed();
        if (tipo.isEmpty())
            return recusa(MsgTipoChave, CampoBancario::TipoChavePix);
        if (chave.isEmpty())
            return recusa(MsgChave, CampoBancario::ChavePix);
        // Types "02", "03" and "01" have a format test; any other non-empty type, "04" included,
        // passes with any non-empty key.
        if (tipo == QLatin1String("02")) {
            if (!chave.contains(QLatin1Char('@')))
                return recusa(MsgEmail, CampoBancario::ChavePix);
        } else if (tipo == QLatin1String("03")) {
            // A CPF (11) or CNPJ (14) key is its digits only, and they must be a real number.
            if ((chave.size() != 11 && chave.size() != 14) || !somenteDigitos(chave))
                return recusa(MsgCpfCnpj, CampoBancario::ChavePix);
            // The length test above left only 11 or 14, so a key that is not a CPF is taken as a
            // CNPJ.
            if (!(chave.size() == 11 ? CpfValido(chave) : CnpjValido(chave)))
                return recusa(MsgCpfCnpjDigitos, CampoBancario::ChavePix);
        } else if (tipo == QLatin1String("01")) {
            // Only the length is tested, on the trimmed key; neither the prefix nor the characters
            // are looked at.
            if (chave.size() < 14)
                return recusa(MsgTelefone, CampoBancario::ChavePix);
        }
        ok.Limpar = {CampoBancario::Agencia, CampoBancario::DigitoAgencia, CampoBancario::ContaCorrente,
            CampoBancario::DigitoConta};
    }
    return ok;
}

} // namespace purchasing

} // namespace korva
