/*
 * Keeps statement text as lines and reports edits through OnChange. Each edit that takes effect
 * ends in changed(), which holds the call back while a BeginUpdate is open and leaves it to
 * EndUpdate to make it once.
 */
#include "data/TSQLStrings.h"

#include <QRegularExpression>

namespace korva {

void TSQLStrings::changed()
{
    if (m_updating > 0) {
        m_pending = true;
        return;
    }
    m_pending = false;
    if (OnChange)
        OnChange();
}

void TSQLStrings::EndUpdate()
{
    // Nested groups notify when the outermost one ends, and only if an edit was made; an EndUpdate
    // without a BeginUpdate does nothing.
    if (m_updating > 0 && --m_updating == 0 && m_pending)
        changed();
}

void TSQLStrings::Clear()
{
    m_lines.clear();
    changed();
}

void TSQLStrings::Add(const QString &line)
{
    m_lines.append(line);
    changed();
}

void TSQLStrings::Insert(int index, const QString &line)
{
    m_lines.insert(qBound(0, index, int(m_lines.size())), line);
    changed();
}

void TSQLStrings::Delete(int index)
{
    if (index >= 0 && index < m_lines.size()) {
        m_lines.removeAt(index);
        changed();
    }
}

void TSQLStrings::Assign(const QStringList &lines)
{
    m_lines = lines;
    changed();
}

QString TSQLStrings::Text() const
{
    if (m_lines.isEmpty())
        return {};
    return m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TSQLStrings::SetText(const QString &text)
{
    // "\r\n" stands first in the pattern so that it counts as one break. "a\nb\n" splits into "a",
    // "b" and ""; the last is dropped below, as it only marks the final break.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_lines = lines;
    changed();
}

void TSQLStrings::SetStrings(int index, const QString &line)
{
    if (index >= 0 && index < m_lines.size()) {
        m_lines[index] = line;
        changed();
    }
}

bool TSQLStrings::IsEmpty() const
{
    for (const QString &l : m_lines)
        if (!l.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace korva
