/*
 * Does decimal arithmetic on a 128-bit integer mantissa and a count of decimals. Doubles enter
 * through their text form and leave the same way, so parsing and printing are the only bridges to
 * binary values. Each operation works on the mantissas with overflow checks and ends in normaliza,
 * which bounds the scale and strips trailing zeros. Results that do not fit raise an error instead
 * of wrapping.
 */
#include "purchasing/workspace/valuation/DecimalExato.h"

#include "data/DbExceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace korva {

namespace purchasing {

namespace {

using i128 = __int128;

// Beyond this scale nothing the matrix shows or stores is affected.
constexpr int EscalaMaxima = 24;

[[noreturn]] void estouro()
{
    DatabaseError(QStringLiteral("Valor fora dos limites do cálculo"));
}

// The largest power that fits is 10^38; n = 39 raises the overflow error. An n of 0 gives 1.
i128 potencia10(int n)
{
    i128 p = 1;
    for (int i = 0; i < n; ++i)
        if (__builtin_mul_overflow(p, i128(10), &p))
            estouro();
    return p;
}

i128 multiplica(i128 a, i128 b)
{
    i128 r;
    if (__builtin_mul_overflow(a, b, &r))
        estouro();
    return r;
}

i128 soma(i128 a, i128 b)
{
    i128 r;
    if (__builtin_add_overflow(a, b, &r))
        estouro();
    return r;
}

// q = a / b rounded half away from zero (b != 0).
i128 divideArredondando(i128 a, i128 b)
{
    // Integer division truncates toward zero, so the remainder decides the rounding: -25 / 10
    // gives -2 with remainder 5, which becomes -3. The sign of the step comes from the operands
    // because q itself may be 0, as in -7 / 10, which becomes -1.
    i128 q = a / b;
    i128 r = a % b;
    if (r < 0)
        r = -r;
    const i128 absB = b < 0 ? -b : b;
    if (r >= absB - r) // 2r >= |b| without overflow
        q += ((a < 0) != (b < 0)) ? -1 : 1;
    return q;
}

// Both mantissas at the larger of the two scales.
void alinha(i128 &ma, int ea, i128 &mb, int eb, int &escala)
{
    // 1.5 (15, scale 1) and 0.25 (25, scale 2) become 150 and 25 at scale 2.
    escala = std::max(ea, eb);
    ma = multiplica(ma, potencia10(escala - ea));
    mb = multiplica(mb, potencia10(escala - eb));
}

} // namespace

DecimalExato::DecimalExato(int inteiro) : m_mantissa(inteiro), m_escala(0)
{ }

void DecimalExato::normaliza()
{
    if (m_escala > EscalaMaxima) {
        m_mantissa = divideArredondando(m_mantissa, potencia10(m_escala - EscalaMaxima));
        m_escala = EscalaMaxima;
    }
    // 1500 at scale 3 becomes 15 at scale 1, which keeps mantissas small and later products
    // further from overflow. The scale never goes below 0, so 100 stays 100.
    while (m_escala > 0 && m_mantissa % 10 == 0) {
        m_mantissa /= 10;
        --m_escala;
    }
    if (m_mantissa == 0)
        m_escala = 0;
}

DecimalExato DecimalExato::DeDouble(double valor)
{
    if (!std::isfinite(valor))
        DatabaseError(QStringLiteral("Valor numérico inválido"));
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same double.
    // A number whose plain form exceeds the buffer, such as 1e70, is reported as an overflow.
    const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed);
    if (r.ec != std::errc())
        estouro();
    return DeTexto(QString::fromLatin1(buf, int(r.ptr - buf)));
}

DecimalExato DecimalExato::DeTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    DecimalExato d;
    bool negativo = false;
    bool ponto = false;
    bool digito = false;
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negativo = t[i] == QLatin1Char('-');
        ++i;
    }
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // A second point is not accepted here and fails the digit test below. ".5" and "5." are
        // both valid.
        if (c == QLatin1Char('.') && !ponto) {
            ponto = true;
            continue;
        }
        // isDigit also accepts digits of other scripts; the upper bound leaves only 0 to 9, on
        // which the subtraction of '0' depends.
        if (!c.isDigit() || c.unicode() > '9')
            DatabaseError(QStringLiteral("Valor numérico inválido: %1").arg(texto));
        digito = true;
        d.m_mantissa = soma(multiplica(d.m_mantissa, 10), c.unicode() - '0');
        if (ponto)
            ++d.m_escala;
        // digits beyond the scale kept change nothing that is shown or stored
        if (d.m_escala > EscalaMaxima + 2)
            d.normaliza();
    }
    if (!digito)
        DatabaseError(QStringLiteral("Valor numérico inválido: %1").arg(texto));
    if (negativo)
        d.m_mantissa = -d.m_mantissa;
    d.normaliza();
    return d;
}

QString DecimalExato::Texto() const
{
    i128 m = m_mantissa < 0 ? -m_mantissa : m_mantissa;
    std::string digitos;
    // The loop runs at least once, so zero yields "0" and not an empty text.
    do {
        digitos.insert(digitos.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    // Pads so that a digit stands before the point: mantissa 5 at scale 3 becomes "0005" and then
    // "0.005".
    if (int(digitos.size()) <= m_escala)
        digitos.insert(digitos.begin(), size_t(m_escala - int(digitos.size()) + 1), '0');
    if (m_escala > 0)
        digitos.insert(digitos.end() - m_escala, '.');
    if (m_mantissa < 0)
        digitos.insert(digitos.begin(), '-');
    return QString::fromStdString(digitos);
}

// Reading the text rounds once, to the nearest double; dividing the mantissa by a power of ten in
// binary could round more than once.
double DecimalExato::ParaDouble() const
{
    const std::string s = Texto().toStdString();
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc())
        estouro();
    return v;
}

DecimalExato DecimalExato::Arredondado(int casas) const
{
    // Never adds decimals. For 2.345 and two places, 2345 / 10 rounds to 235, which is 2.35.
    if (m_escala <= casas)
        return *this;
    DecimalExato d;
    d.m_mantissa = divideArredondando(m_mantissa, potencia10(m_escala - casas));
    d.m_escala = casas;
    d.normaliza();
    return d;
}

DecimalExato DecimalExato::Divide(const DecimalExato &a, const DecimalExato &b, int casas)
{
    if (b.Zero())
        DatabaseError(QStringLiteral("Divisão por zero"));
    // a/b = (ma / 10^ea) / (mb / 10^eb); the quotient times 10^casas is
    // ma * 10^(casas + eb - ea) / mb.
    i128 num = a.m_mantissa;
    i128 den = b.m_mantissa;
    // 1 / 3 to two places is 100 / 3, or 0.33. When the exponent is negative the divisor grows
    // instead: 0.12345 / 5 gives 12345 / 5000, or 0.02. Either way there is a single rounding.
    const int expoente = casas + b.m_escala - a.m_escala;
    if (expoente >= 0)
        num = multiplica(num, potencia10(expoente));
    else
        den = multiplica(den, potencia10(-expoente));
    DecimalExato d;
    d.m_mantissa = divideArredondando(num, den);
    d.m_escala = casas;
    d.normaliza();
    return d;
}

DecimalExato operator+(const DecimalExato &a, const DecimalExato &b)
{
    DecimalExato d;
    i128 ma = a.m_mantissa;
    i128 mb = b.m_mantissa;
    alinha(ma, a.m_escala, mb, b.m_escala, d.m_escala);
    d.m_mantissa = soma(ma, mb);
    d.normaliza();
    return d;
}

DecimalExato operator-(const DecimalExato &a, const DecimalExato &b)
{
    DecimalExato negado = b;
    negado.m_mantissa = -negado.m_mantissa;
    return a + negado;
}

DecimalExato operator*(const DecimalExato &a, const DecimalExato &b)
{
    DecimalExato d;
    d.m_mantissa = multiplica(a.m_mantissa, b.m_mantissa);
    // The scales add up: 1.5 * 0.25 is 15 * 25 = 375 at scale 3, or 0.375.
    d.m_escala = a.m_escala + b.m_escala;
    d.normaliza();
    return d;
}

bool operator==(const DecimalExato &a, const DecimalExato &b)
{
    return (a - b).Zero();
}

// Comparisons subtract, so operands that cannot be brought to one scale raise the overflow error
// instead of giving an answer.
bool operator<(const DecimalExato &a, const DecimalExato &b)
{
    return (a - b).Sinal() < 0;
}

// ArredondaValor(1.005, 2) gives 1.01, although the binary value lies slightly below 1.005.
double ArredondaValor(double valor, int casas)
{
    return DecimalExato::DeDouble(valor).Arredondado(casas).ParaDouble();
}

} // namespace purchasing

} // namespace korva
