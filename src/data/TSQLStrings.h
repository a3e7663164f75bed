#pragma once
// Lines of a statement, as a query or update object holds them. Every change notifies
// the owner (a query closes itself and re-reads its parameters).

#include <QString>
#include <QStringList>
#include <functional>

namespace korva {

class TSQLStrings
{
public:
    TSQLStrings() = default;
    TSQLStrings(const TSQLStrings &) = delete;
    TSQLStrings &operator=(const TSQLStrings &) = delete;
    TSQLStrings &operator=(const QStringList &lines)
    {
        Assign(lines);
        return *this;
    }

    void Clear();
    void Add(const QString &line);
    void Insert(int index, const QString &line);
    void Delete(int index);
    void Assign(const QStringList &lines);
    // Lines joined with '\n' (and a trailing '\n' when there are lines, as in Delphi).
    QString Text() const;
    // Splits at line breaks.
    void SetText(const QString &text);
    int Count() const { return int(m_lines.size()); }
    QString Strings(int index) const { return m_lines.value(index); }
    void SetStrings(int index, const QString &line);
    QString operator[](int index) const { return m_lines.value(index); }
    QStringList Lines() const { return m_lines; }
    operator QStringList() const { return m_lines; }
    bool IsEmpty() const; // no line holds anything but blanks

    // Groups several changes into one notification.
    void BeginUpdate() { ++m_updating; }
    void EndUpdate();

    std::function<void()> OnChange;

private:
    void changed();
    QStringList m_lines;
    int m_updating = 0;
    bool m_pending = false;
};

} // namespace korva
