#pragma once
// An exact decimal number: the value of the server's numeric columns on the client.
//
// A signed 128-bit integer mantissa and a decimal scale (value = mantissa / 10^scale),
// about 38 significant digits, at most 24 decimals. The server's numeric text goes into
// it digit for digit and comes back out the same way; no double is involved unless a
// caller asks for one with ParaDouble().
//
// Sums, differences and products are exact; quotients and roundings are half away from
// zero, as the server's round(numeric, n) does. A result too large to hold raises
// EDatabaseError. Values are kept without trailing zeros: 1.50 and 1.5 are one value.
//
// A QVariant can hold it (Q_DECLARE_METATYPE below); converters to QString (plain text
// with '.'), double, int, qlonglong and bool are registered when the data library loads,
// so QVariant::toString(), toDouble() and toInt() keep working on numeric values.

#include <QMetaType>
#include <QString>

namespace korva {

class DecimalExato
{
public:
    DecimalExato() = default;
    DecimalExato(int inteiro);

    static DecimalExato DeInteiro(qint64 inteiro);
    // The shortest decimal form of a finite double; EDatabaseError for NaN or infinity.
    static DecimalExato DeDouble(double valor);
    // A decimal text such as "-12.345", "1e15" or "2,5E-3" (with separador ','): optional
    // sign, digits with at most one decimal separator, optional exponent. No grouping.
    // EDatabaseError when malformed or out of range.
    static DecimalExato DeTexto(const QString &texto, QChar separador = QLatin1Char('.'));
    // As DeTexto, false instead of the exception.
    static bool TentaTexto(const QString &texto, DecimalExato &valor, QChar separador = QLatin1Char('.'));
    // The server's numeric text (ASCII, '.', no exponent expected); false when malformed.
    static bool DeAscii(const char *texto, qsizetype tamanho, DecimalExato &valor);

    // The double nearest to the value (for code that still computes in double).
    double ParaDouble() const;
    // Rounded half away from zero to a whole number; EDatabaseError beyond 64 bits.
    qint64 ParaInteiro() const;
    // Plain decimal text, without exponent and without trailing zeros, '.' as separator.
    QString Texto() const;
    // Digits of the absolute value before and after the decimal point ("" for none).
    void Digitos(QString &inteira, QString &fracao) const;
    // Decimals of the value as held (trailing zeros dropped): 0 for 12, 3 for 0.125.
    int Escala() const { return m_escala; }

    // Rounded to at most `casas` decimals, half away from zero.
    DecimalExato Arredondado(int casas) const;
    // a / b rounded to `casas` decimals, half away from zero; EDatabaseError when b is 0.
    static DecimalExato Divide(const DecimalExato &a, const DecimalExato &b, int casas);

    int Sinal() const { return m_mantissa < 0 ? -1 : m_mantissa > 0 ? 1 : 0; }
    bool Zero() const { return m_mantissa == 0; }
    DecimalExato Absoluto() const;
    // -1, 0 or 1 as a is less than, equal to or greater than b.
    static int Compara(const DecimalExato &a, const DecimalExato &b);

    DecimalExato operator-() const;
    friend DecimalExato operator+(const DecimalExato &a, const DecimalExato &b);
    friend DecimalExato operator-(const DecimalExato &a, const DecimalExato &b);
    friend DecimalExato operator*(const DecimalExato &a, const DecimalExato &b);
    friend bool operator==(const DecimalExato &a, const DecimalExato &b) { return Compara(a, b) == 0; }
    friend bool operator!=(const DecimalExato &a, const DecimalExato &b) { return Compara(a, b) != 0; }
    friend bool operator<(const DecimalExato &a, const DecimalExato &b) { return Compara(a, b) < 0; }
    friend bool operator>(const DecimalExato &a, const DecimalExato &b) { return Compara(a, b) > 0; }
    friend bool operator<=(const DecimalExato &a, const DecimalExato &b) { return Compara(a, b) <= 0; }
    friend bool operator>=(const DecimalExato &a, const DecimalExato &b) { return Compara(a, b) >= 0; }

private:
    __int128 m_mantissa = 0; // value = m_mantissa / 10^m_escala
    int m_escala = 0;
    void normaliza();
};

// A double rounded half away from zero to `casas` decimals, through its decimal form.
double ArredondaValor(double valor, int casas);

// Scales amounts are stored and shown with: totals in cents (",0.00"), unit prices with
// five decimals (",0.00000").
constexpr int CasasValor = 2;
constexpr int CasasValorUnitario = 5;

// The variant holds an exact decimal.
bool EhDecimal(const QVariant &valor);
// The metatype id of DecimalExato (its converters registered).
int TipoDecimal();

} // namespace korva

Q_DECLARE_METATYPE(korva::DecimalExato)
