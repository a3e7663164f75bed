// The global routines that work on values and text only (no database).
#include "module/GlobalRoutines.h"

namespace korva {

// Walks the text once, copying the piece before each match and then novo. The search position
// jumps past the match, so inserted text is not searched again and matches do not overlap:
// replacing "::" by ":" turns "a::::b" into "a::b".
QString SubstituiTexto(const QString &texto, const QString &antigo, const QString &novo)
{
    // An empty search text would match without moving the position forward, and the loop below
    // would never end.
    if (antigo.isEmpty())
        return texto;
    QString result;
    result.reserve(texto.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = texto.indexOf(antigo, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        result += QStringView(texto).mid(from, at - from);
        result += novo;
        from = at + antigo.size();
    }
    result += QStringView(texto).mid(from);
    return result;
}

QVariant Iif(const QVariant &condicao, const QVariant &seVerdadeiro, const QVariant &seFalso)
{
    return condicao.toBool() ? seVerdadeiro : seFalso;
}

namespace {
struct SectionForm
{
    QString start;
    QString end;
};

SectionForm activeForm(const QString &name)
{
    return {
        QStringLiteral("/*") + name + QStringLiteral("(I)*/"), QStringLiteral("/*") + name + QStringLiteral("(F)*/")};
}

SectionForm removedForm(const QString &name)
{
    return {QStringLiteral("/*") + name + QStringLiteral("(R)"), name + QStringLiteral("(R)*/")};
}
} // namespace

QString AlternaSecoesSQLTexto(const QString &sql, const QStringList &secoes, bool ativar)
{
    QString text = sql;
    for (const QString &name : secoes) {
        const SectionForm from = ativar ? removedForm(name) : activeForm(name);
        const SectionForm to = ativar ? activeForm(name) : removedForm(name);
        for (;;) {
            const qsizetype start = text.indexOf(from.start);
            if (start < 0)
                break;
            // The end marker is looked for after the start marker: an end marker
            // standing before it belongs to no section of this form.
            const qsizetype end = text.indexOf(from.end, start + from.start.size());
            if (end < 0)
                break;
            const qsizetype bodyFrom = start + from.start.size();
            QString body = text.mid(bodyFrom, end - bodyFrom);
            // Doubling the colons is undone exactly by halving them: a cast "x::int" becomes
            // "x::::int" when switched off and returns to "x::int".
            body = ativar ? SubstituiTexto(body, QStringLiteral("::"), QStringLiteral(":"))
                          : SubstituiTexto(body, QStringLiteral(":"), QStringLiteral("::"));
            text = text.left(start) + to.start + body + to.end + text.mid(end + from.end.size());
        }
    }
    return text;
}

} // namespace korva
