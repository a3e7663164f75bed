/*
 * Exact decimal arithmetic on a 128-bit integer mantissa and a decimal scale: the value is
 * m_mantissa / 10^m_escala, so 12.5 is 125 with scale 1. Text and doubles come in through the
 * parser le, and results go out through Digitos and Texto. The arithmetic uses checked helpers
 * that raise EDatabaseError on overflow instead of wrapping. Parsing, sums, products, quotients
 * and rounding end in normaliza, which limits the scale and removes trailing zeros. The type is
 * also registered with Qt, so a QVariant holding it converts to the usual types.
 */
#include "data/DecimalExato.h"

#include "data/DbExceptions.h"

#include <QVariant>
#include <algorithm>
#include <climits>
#include <limits>
#include <charconv>
#include <cmath>
#include <string>

namespace korva {

namespace {

using i128 = __int128;

// Beyond this scale nothing that is shown or stored is affected (numeric(38,10) and the
// five decimals of unit prices are well inside).
constexpr int EscalaMaxima = 24;

[[noreturn]] void estouro()
{
    DatabaseError(QStringLiteral("Valor fora dos limites do cálculo"));
}

// The largest power that fits is 10^38; a larger n raises the out-of-range error.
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
    // 1.5 and 0.25 become 150 and 25 at scale 2. Scaling up loses no digits, but raises when the
    // mantissa no longer fits.
    escala = std::max(ea, eb);
    ma = multiplica(ma, potencia10(escala - ea));
    mb = multiplica(mb, potencia10(escala - eb));
}

std::string digitosDe(i128 m)
{
    if (m < 0)
        m = -m;
    std::string digitos;
    // The loop body runs at least once, so zero yields "0" and not an empty text.
    do {
        digitos.push_back(char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    std::reverse(digitos.begin(), digitos.end());
    return digitos;
}

QString textoDe(const DecimalExato &d)
{
    return d.Texto();
}

double paraDouble(const DecimalExato &d)
{
    return d.ParaDouble();
}

// Rounds to a whole number first, then clamps to the range of int, so a result that fits qint64
// but not int becomes the nearest limit.
int paraInt(const DecimalExato &d)
{
    return int(std::clamp<qint64>(d.ParaInteiro(), INT_MIN, INT_MAX));
}

qlonglong paraLongLong(const DecimalExato &d)
{
    return d.ParaInteiro();
}

bool paraBool(const DecimalExato &d)
{
    return !d.Zero();
}

int registra()
{
    const int id = qRegisterMetaType<DecimalExato>("korva::DecimalExato");
    QMetaType::registerConverter<DecimalExato, QString>(textoDe);
    QMetaType::registerConverter<DecimalExato, double>(paraDouble);
    QMetaType::registerConverter<DecimalExato, int>(paraInt);
    QMetaType::registerConverter<DecimalExato, qlonglong>(paraLongLong);
    QMetaType::registerConverter<DecimalExato, bool>(paraBool);
    return id;
}

// Registered as soon as the library is loaded: values read from the server may reach
// generic code (toDouble(), toString()) before anything here is called by name.
const int tipoRegistrado = registra();

} // namespace

int TipoDecimal()
{
    return tipoRegistrado;
}

bool EhDecimal(const QVariant &valor)
{
    return valor.metaType() == QMetaType::fromType<DecimalExato>();
}

DecimalExato::DecimalExato(int inteiro) : m_mantissa(inteiro), m_escala(0)
{ }

DecimalExato DecimalExato::DeInteiro(qint64 inteiro)
{
    DecimalExato d;
    d.m_mantissa = inteiro;
    return d;
}

// Brings the value to its shortest form: 1500 with scale 3 becomes 15 with scale 1. Rounding to
// the maximum scale comes first because it can itself leave trailing zeros.
void DecimalExato::normaliza()
{
    if (m_escala > EscalaMaxima) {
        m_mantissa = divideArredondando(m_mantissa, potencia10(m_escala - EscalaMaxima));
        m_escala = EscalaMaxima;
    }
    while (m_escala > 0 && m_mantissa % 10 == 0) {
        m_mantissa /= 10;
        --m_escala;
    }
    if (m_mantissa == 0)
        m_escala = 0;
}

namespace {

// Reads [sign] digits [sep digits] [e|E [sign] digits] from c(0..n-1); false when
// malformed. Out of range values raise EDatabaseError.
template<typename Caractere> bool le(Caractere c, qsizetype n, char16_t separador, i128 &mantissa, int &escala)
{
    qsizetype i = 0;
    while (i < n && (c(i) == u' ' || c(i) == u'\t'))
        ++i;
    while (n > i && (c(n - 1) == u' ' || c(n - 1) == u'\t'))
        --n;
    bool negativo = false;
    if (i < n && (c(i) == u'-' || c(i) == u'+')) {
        negativo = c(i) == u'-';
        ++i;
    }
    mantissa = 0;
    escala = 0;
    bool ponto = false;
    bool digito = false;
    for (; i < n; ++i) {
        const char16_t ch = c(i);
        // A second separator falls through to the digit test, ends the loop and is refused by the
        // check at the end.
        if (ch == separador && !ponto) {
            ponto = true;
            continue;
        }
        if (ch < u'0' || ch > u'9')
            break;
        digito = true;
        // Rounding half away from zero to EscalaMaxima decimals looks at the first digit
        // dropped only: the ones after it change nothing.
        if (ponto && escala > EscalaMaxima)
            continue;
        mantissa = soma(multiplica(mantissa, 10), ch - u'0');
        if (ponto)
            ++escala;
    }
    // At least one digit is needed: "5." and ".5" pass, "-" and "." do not.
    if (!digito)
        return false;
    if (i < n && (c(i) == u'e' || c(i) == u'E')) {
        ++i;
        bool expNegativo = false;
        if (i < n && (c(i) == u'-' || c(i) == u'+')) {
            expNegativo = c(i) == u'-';
            ++i;
        }
        if (i >= n)
            return false;
        int expoente = 0;
        for (; i < n; ++i) {
            const char16_t ch = c(i);
            if (ch < u'0' || ch > u'9')
                return false;
            // The cap keeps a long row of exponent digits from overflowing the int.
            expoente = std::min(expoente * 10 + (ch - u'0'), 100000);
        }
        if (expNegativo) {
            if (escala + expoente > EscalaMaxima + 39) { // rounds to zero: the mantissa has < 40 digits
                mantissa = 0;
                escala = 0;
            } else {
                escala += expoente;
            }
        } else if (expoente <= escala) {
            // A positive exponent first uses up the scale: "1.25e1" goes from 125 with scale 2 to
            // scale 1, that is 12.5.
            escala -= expoente;
        } else if (mantissa != 0) {
            // What the scale cannot absorb multiplies the mantissa: "1.5e3" is 15 with scale 1, so
            // 15 * 10^2 = 1500.
            mantissa = multiplica(mantissa, potencia10(expoente - escala));
            escala = 0;
        } else {
            // Zero stays zero for any exponent; calling potencia10 for "0e500" would raise.
            escala = 0;
        }
    }
    // Something is left after the number, as in "12x".
    if (i != n)
        return false;
    if (negativo)
        mantissa = -mantissa;
    return true;
}

} // namespace

// Returns false for malformed text and raises for a value out of range. The work is done on a
// local object, so valor keeps its old content in both cases.
bool DecimalExato::TentaTexto(const QString &texto, DecimalExato &valor, QChar separador)
{
    DecimalExato d;
    if (!le([&texto](qsizetype i) { return texto.at(i).unicode(); }, texto.size(), separador.unicode(), d.m_mantissa,
            d.m_escala))
        return false;
    d.normaliza();
    valor = d;
    return true;
}

// The length is given, so the bytes need no terminating zero. The decimal separator is fixed to
// '.'.
bool DecimalExato::DeAscii(const char *texto, qsizetype tamanho, DecimalExato &valor)
{
    DecimalExato d;
    if (!le([texto](qsizetype i) { return char16_t(static_cast<unsigned char>(texto[i])); }, tamanho, u'.',
            d.m_mantissa, d.m_escala))
        return false;
    d.normaliza();
    valor = d;
    return true;
}

DecimalExato DecimalExato::DeTexto(const QString &texto, QChar separador)
{
    DecimalExato d;
    if (!TentaTexto(texto, d, separador))
        DatabaseError(QStringLiteral("Valor numérico inválido: %1").arg(texto));
    return d;
}

DecimalExato DecimalExato::DeDouble(double valor)
{
    if (!std::isfinite(valor))
        DatabaseError(QStringLiteral("Valor numérico inválido"));
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back to the same double, so
    // 0.1 becomes mantissa 1 with scale 1.
    const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed);
    // The buffer is too short for values like 1e300, whose 301 digits would not fit the mantissa
    // either.
    if (r.ec != std::errc())
        estouro();
    DecimalExato d;
    if (!DeAscii(buf, r.ptr - buf, d))
        estouro();
    return d;
}

// Gives the digits without sign, and an empty integer part for values below 1. For 0.05 the
// mantissa digits "5" are padded to "005" and cut after the first, giving "0" and "05"; the lone
// "0" is then cleared.
void DecimalExato::Digitos(QString &inteira, QString &fracao) const
{
    std::string digitos = digitosDe(m_mantissa);
    if (int(digitos.size()) <= m_escala)
        digitos.insert(digitos.begin(), size_t(m_escala - int(digitos.size()) + 1), '0');
    const size_t corte = digitos.size() - size_t(m_escala);
    inteira = QString::fromLatin1(digitos.data(), qsizetype(corte));
    fracao = QString::fromLatin1(digitos.data() + corte, qsizetype(m_escala));
    if (inteira == QLatin1String("0"))
        inteira.clear();
}

// Puts back the "0" that Digitos leaves out, so 0.05 reads "0.05". The point is '.' whatever the
// format settings.
QString DecimalExato::Texto() const
{
    QString inteira, fracao;
    Digitos(inteira, fracao);
    QString s = m_mantissa < 0 ? QStringLiteral("-") : QString();
    s += inteira.isEmpty() ? QStringLiteral("0") : inteira;
    if (!fracao.isEmpty())
        s += QLatin1Char('.') + fracao;
    return s;
}

// Reading the text back gives the double nearest to the exact value; dividing the mantissa by a
// power of ten in floating point could round more than once.
double DecimalExato::ParaDouble() const
{
    const std::string s = Texto().toStdString();
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc())
        estouro();
    return v;
}

// Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3. The range is tested before narrowing
// to 64 bits.
qint64 DecimalExato::ParaInteiro() const
{
    const i128 m = divideArredondando(m_mantissa, potencia10(m_escala));
    if (m > i128(std::numeric_limits<qint64>::max()) || m < i128(std::numeric_limits<qint64>::min()))
        estouro();
    return qint64(m);
}

// 2.345 to 2 places: 2345 / 10 rounds to 235, that is 2.35. A value with fewer decimals is
// returned as it is, without added zeros.
DecimalExato DecimalExato::Arredondado(int casas) const
{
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
    // A negative exponent scales the divisor instead of cutting the dividend, so rounding happens
    // once. 1.25 / 5 to 1 place: exponent -1, 125 / 50 rounds to 3, result 0.3.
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

DecimalExato DecimalExato::Absoluto() const
{
    return m_mantissa < 0 ? -*this : *this;
}

DecimalExato DecimalExato::operator-() const
{
    DecimalExato d = *this;
    d.m_mantissa = -d.m_mantissa;
    return d;
}

// Returns -1, 0 or 1 and does not raise when the scales are far apart: an operand that overflows
// while being scaled up has the larger magnitude, so the common sign gives the answer.
int DecimalExato::Compara(const DecimalExato &a, const DecimalExato &b)
{
    if (a.Sinal() != b.Sinal())
        return a.Sinal() < b.Sinal() ? -1 : 1;
    // Same sign: compare at the common scale; a value too large to scale up is the larger
    // in magnitude.
    i128 ma = a.m_mantissa;
    i128 mb = b.m_mantissa;
    if (a.m_escala < b.m_escala) {
        if (__builtin_mul_overflow(ma, potencia10(b.m_escala - a.m_escala), &ma))
            return a.Sinal();
    } else if (b.m_escala < a.m_escala) {
        if (__builtin_mul_overflow(mb, potencia10(a.m_escala - b.m_escala), &mb))
            return -b.Sinal();
    }
    return ma < mb ? -1 : ma > mb ? 1 : 0;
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
    return a + -b;
}

// The scales add up: 1.25 * 0.4 is 500 with scale 3, normalized to 0.5. The full product of the
// mantissas must fit 128 bits before any rounding takes place.
DecimalExato operator*(const DecimalExato &a, const DecimalExato &b)
{
    DecimalExato d;
    d.m_mantissa = multiplica(a.m_mantissa, b.m_mantissa);
    d.m_escala = a.m_escala + b.m_escala;
    d.normaliza();
    return d;
}

// Rounds the decimal form of the double, not its binary value: 1.005 to 2 places gives 1.01,
// although the stored double lies slightly below 1.005.
double ArredondaValor(double valor, int casas)
{
    return DecimalExato::DeDouble(valor).Arredondado(casas).ParaDouble();
}

} // namespace korva
