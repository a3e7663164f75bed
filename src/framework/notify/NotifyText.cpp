#include "framework/notify/NotifyText.h"

#include "framework/notify/U_Notify.h"

#include "data/DbFormat.h"
#include "data/DecimalExato.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace korva::notify {

QString TextoDoValor(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    if (valor.metaType() == QMetaType::fromType<DecimalExato>())
        return DecimalToStr(valor.value<DecimalExato>());
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(valor.toDouble());
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        const TFormatSettings &fs = FormatSettings();
        if (dt.time() == QTime(0, 0))
            return FormatDateTime(fs.ShortDateFormat, dt);
        return FormatDateTime(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, dt);
    }
    default:
        return valor.toString();
    }
}

QString SubstituirTags(const QList<TTag> &tags, const QString &texto)
{
    struct Par
    {
        QString variavel;
        QString valor;
    };
    QList<Par> pares;
    for (const TTag &t : tags) {
        const QString variavel = TextoDoValor(t.variavel);
        if (!variavel.isEmpty())
            pares.append({variavel, TextoDoValor(t.valor)});
    }
    if (pares.isEmpty())
        return texto;

    QString resultado;
    resultado.reserve(texto.size());
    const QStringView origem(texto);
    qsizetype i = 0;
    while (i < origem.size()) {
        const Par *achado = nullptr;
        for (const Par &p : pares) {
            if (p.variavel.size() <= origem.size() - i
                && origem.mid(i, p.variavel.size()).compare(p.variavel, Qt::CaseInsensitive) == 0) {
                achado = &p;
                break;
            }
        }
        if (achado) {
            resultado += achado->valor;
            i += achado->variavel.size();
        } else {
            resultado += origem[i];
            ++i;
        }
    }
    return resultado;
}

bool EmailValido(const QString &email)
{
    static const QString proibidos = QStringLiteral("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:/\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³");
    if (email.size() <= 7)
        return false;
    if (email.count(QLatin1Char('@')) != 1 || !email.contains(QLatin1Char('.')))
        return false;
    const QChar primeiro = email.front();
    const QChar ultimo = email.back();
    for (QChar c : {primeiro, ultimo})
        if (c == QLatin1Char('.') || c == QLatin1Char('@'))
            return false;
    if (email.contains(QLatin1String(".@")) || email.contains(QLatin1String("@.")))
        return false;
    for (QChar c : email)
        if (proibidos.contains(c))
            return false;
    return true;
}

QStringList PartesEnderecos(const QString &enderecos)
{
    return enderecos.split(QLatin1Char(';'));
}

QStringList EnderecosParaGravar(const QString &enderecos)
{
    QString texto = enderecos;
    texto.remove(QLatin1Char('\r'));
    texto.remove(QLatin1Char('\n'));
    QStringList lista;
    for (const QString &parte : texto.split(QLatin1Char(';'))) {
        const QString e = parte.trimmed();
        if (!e.isEmpty())
            lista << e;
    }
    return lista;
}

QString TamanhoFormatado(quint64 bytes)
{
    constexpr quint64 Kb = 1024;
    constexpr quint64 Mb = 1048576;
    constexpr quint64 Gb = 1073741824;
    const double tamanho = double(bytes);
    if (bytes == 0)
        return QStringLiteral("0 bytes"); // the picture prints no digit for zero
    if (bytes <= Kb)
        return FormatFloat(QStringLiteral("#.## bytes"), tamanho);
    if (bytes <= Mb)
        return FormatFloat(QStringLiteral("#.## Kb"), tamanho / double(Kb));
    if (bytes <= Gb)
        return FormatFloat(QStringLiteral("#.## Mb"), tamanho / double(Mb));
    return FormatFloat(QStringLiteral("#.## Gb"), tamanho / double(Gb));
}

QString CaminhoAbsoluto(const QString &caminho)
{
    if (caminho.trimmed().isEmpty())
        return {};
    const QFileInfo info(caminho);
    if (!info.isAbsolute())
        return {};
    return QDir::cleanPath(info.filePath());
}

bool MesmaEntidade(const QVariant &a, const QVariant &b)
{
    DecimalExato da;
    DecimalExato db;
    if (VariantToDecimal(a, da) && VariantToDecimal(b, db))
        return da == db;
    return TextoDoValor(a).trimmed() == TextoDoValor(b).trimmed();
}

bool EntidadeTodas(const QVariant &idEntidade)
{
    if (idEntidade.isNull() || !idEntidade.isValid())
        return true;
    DecimalExato d;
    if (VariantToDecimal(idEntidade, d))
        return d == DecimalExato(0);
    return TextoDoValor(idEntidade).trimmed().isEmpty();
}

} // namespace korva::notify
