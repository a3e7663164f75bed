#pragma once
// An exact decimal number for the valuation of the quotation matrix.
//
// The matrix fields hold doubles; a double read from the server or typed by the buyer
// stands for its shortest decimal form (0.1 is "0.1", not 0.1000000000000000055...).
// DecimalExato takes that form, computes sums, differences, products and rounded
// quotients without binary noise, and gives back the double nearest to the exact result,
// which travels to the server as the same short decimal text.
//
// Rounding is half away from zero, as the server's round(numeric, n) does.
// A result too large to hold (about 38 significant digits) raises EDatabaseError.

#include <QString>

namespace korva {

namespace purchasing {

class DecimalExato
{
public:
    DecimalExato() = default;
    DecimalExato(int inteiro);

    // The shortest decimal form of a finite double; EDatabaseError for NaN or infinity.
    static DecimalExato DeDouble(double valor);
    // A decimal text such as "-12.345" (no exponent); EDatabaseError when malformed.
    static DecimalExato DeTexto(const QString &texto);

    // The double nearest to the value.
    double ParaDouble() const;
    // Plain decimal text, without exponent and without trailing zeros.
    QString Texto() const;

    // Rounded to at most `casas` decimals, half away from zero.
    DecimalExato Arredondado(int casas) const;
    // a / b rounded to `casas` decimals, half away from zero; EDatabaseError when b is 0.
    static DecimalExato Divide(const DecimalExato &a, const DecimalExato &b, int casas);

    int Sinal() const { return m_mantissa < 0 ? -1 : m_mantissa > 0 ? 1 : 0; }
    bool Zero() const { return m_mantissa == 0; }

    friend DecimalExato operator+(const DecimalExato &a, const DecimalExato &b);
    friend DecimalExato operator-(const DecimalExato &a, const DecimalExato &b);
    friend DecimalExato operator*(const DecimalExato &a, const DecimalExato &b);
    friend bool operator==(const DecimalExato &a, const DecimalExato &b);
    friend bool operator<(const DecimalExato &a, const DecimalExato &b);
    friend bool operator>(const DecimalExato &a, const DecimalExato &b) { return b < a; }
    friend bool operator<=(const DecimalExato &a, const DecimalExato &b) { return !(b < a); }
    friend bool operator>=(const DecimalExato &a, const DecimalExato &b) { return !(a < b); }
    friend bool operator!=(const DecimalExato &a, const DecimalExato &b) { return !(a == b); }

private:
    __int128 m_mantissa = 0; // value = m_mantissa / 10^m_escala
    int m_escala = 0;
    void normaliza();
};

// A double rounded half away from zero to `casas` decimals, through its decimal form.
double ArredondaValor(double valor, int casas);

// Display scales of the matrix and supplier amounts: ",0.00" and ",0.00000".
constexpr int CasasValor = 2;
constexpr int CasasValorUnitario = 5;

} // namespace purchasing

} // namespace korva
