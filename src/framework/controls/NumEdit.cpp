#include "framework/controls/NumEdit.h"

#include "data/DbExceptions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <cmath>

namespace korva {

namespace {
constexpr QChar kBackspace(0x08);
constexpr QChar kCopy(0x03);
constexpr QChar kPaste(0x16);
constexpr QChar kCut(0x18);
} // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(m_alignment | Qt::AlignVCenter);
    setText(FixedText(0));
}

QChar TNumEdit::separator() const
{
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

void TNumEdit::SetAlignment(Qt::Alignment a)
{
    a &= Qt::AlignHorizontal_Mask;
    if (a == m_alignment)
        return;
    m_alignment = a;
    QLineEdit::setAlignment(a | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetDecimals(int decimals)
{
    const double v = Value();
    m_decimals = qBound(0, decimals, 255);
    setText(FixedText(v));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetShowSeparator(bool on)
{
    if (on == m_showSeparator)
        return;
    m_showSeparator = on;
    update();
}

namespace {
// The digits of a text with at most one decimal separator (as '.'), a leading "0" so that
// an empty or separator-only text reads as zero.
QString plainDigits(const QString &text, QChar decimalSeparator)
{
    QString work = QStringLiteral("0");
    bool sepSeen = false;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            work += c;
        } else if (c == decimalSeparator && !sepSeen) {
            sepSeen = true;
            work += QLatin1Char('.');
        }
    }
    return work;
}
} // namespace

DecimalExato TNumEdit::ReadExactValue(const QString &text, QChar decimalSeparator)
{
    QString work = plainDigits(text, decimalSeparator);
    if (work.endsWith(QLatin1Char('.')))
        work.chop(1);
    DecimalExato v;
    // more digits than an amount holds (a pasted text) read as 0, as the double reading does
    try {
        if (!DecimalExato::TentaTexto(work, v))
            return DecimalExato();
    } catch (const EDatabaseError &) {
        return DecimalExato();
    }
    return text.startsWith(QLatin1Char('-')) ? -v : v;
}

DecimalExato TNumEdit::ExactValue() const
{
    if (!objectName().isEmpty() && text() == objectName())
        return DecimalExato();
    return ReadExactValue(text(), separator());
}

void TNumEdit::SetExactValue(const DecimalExato &value)
{
    const DecimalExato v = value.Arredondado(m_decimals);
    QString inteira, fracao;
    v.Digitos(inteira, fracao);
    QString t = inteira.isEmpty() ? QStringLiteral("0") : inteira;
    if (m_decimals > 0)
        t += separator() + fracao.leftJustified(m_decimals, QLatin1Char('0'));
    if (v.Sinal() < 0)
        t.prepend(QLatin1Char('-'));
    setText(t);
    if (hasFocus())
        selectAll();
    update();
}

double TNumEdit::ReadValue(const QString &text, QChar decimalSeparator)
{
    const QString work = plainDigits(text, decimalSeparator);
    // more digits than an amount holds read as 0, as the exact reading does, so that both
    // readings of one text always agree
    QString exata = work;
    if (exata.endsWith(QLatin1Char('.')))
        exata.chop(1);
    try {
        DecimalExato cabe;
        if (!DecimalExato::TentaTexto(exata, cabe))
            return 0.0;
    } catch (const EDatabaseError &) {
        return 0.0;
    }
    bool ok = false;
    double v = work.toDouble(&ok);
    // the digits only ever make a finite number: a pasted run of digits beyond the double
    // range reads as 0, never as infinity
    if (!ok || !std::isfinite(v))
        return 0.0;
    if (work != QLatin1String("0") && text.startsWith(QLatin1Char('-')))
        v = -v;
    return v == 0 ? 0.0 : v; // "-0,00" reads as zero, not as a negative zero
}

double TNumEdit::Value() const
{
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return ReadValue(text(), separator());
}

void TNumEdit::SetValue(double value)
{
    setText(FixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

QString TNumEdit::FixedText(double value) const
{
    if (value == 0 || !std::isfinite(value))
        value = 0; // no "-0,00"; NaN and infinities have no text of digits: shown as 0
    QString t = QString::number(value, 'f', m_decimals);
    return t.replace(QLatin1Char('.'), separator());
}

QString TNumEdit::DisplayText() const
{
    if (!m_showSeparator)
        return FixedText(Value());
    double v = Value();
    if (v == 0)
        v = 0;
    return QLocale().toString(v, 'f', m_decimals);
}

bool TNumEdit::inRange(double v) const
{
    if (MinValue == 0 && MaxValue == 0)
        return true;
    return MinValue <= v && v <= MaxValue;
}

void TNumEdit::refuse()
{
    QApplication::beep();
    emit refused();
}

bool TNumEdit::filterChar(QChar &c)
{
    const QChar sep = separator();
    const QString t = text();
    const int pos = cursorPosition();
    const bool allSelected = hasSelectedText() && selectedText() == t && !t.isEmpty();

    // Filter.
    if (c == QLatin1Char(',') || c == QLatin1Char('.'))
        c = sep;
    const bool accepted = c.isDigit()
        ? (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        : (c == QLatin1Char('-') || c == sep || c == kBackspace || c == kCopy || c == kPaste || c == kCut);
    if (!accepted) {
        refuse();
        return false;
    }
    if (Value() < 0 && c != QLatin1Char('-') && pos == 0 && !hasSelectedText()) {
        refuse(); // nothing goes in front of the minus sign
        return false;
    }
    if (c == sep && m_decimals == 0) {
        refuse();
        return false;
    }

    // Minus sign: toggles the sign where the caret is, unless it replaces the whole text.
    if (c == QLatin1Char('-')) {
        if (allSelected)
            return true;
        const double v = Value();
        QString n = t;
        if (v > 0)
            n = QLatin1Char('-') + t;
        else if (v < 0)
            n = t.mid(1);
        if (n != t) {
            setText(n);
            setCursorPosition(pos == 0 ? 0 : qBound(0, pos + int(n.size() - t.size()), int(n.size())));
        }
        return false;
    }

    // Separator: only one, and at most Decimals characters after it.
    if (c == sep) {
        const int at = int(t.indexOf(sep));
        if (at >= 0 && !allSelected) {
            setCursorPosition(at + 1);
            return false;
        }
        if (!allSelected && pos + m_decimals < t.size()) {
            setText(t.left(pos + m_decimals));
            setCursorPosition(pos);
        }
        return true;
    }

    // Decimal limit.
    const QString cur = text();
    const int at = int(cur.indexOf(sep));
    const int caret = cursorPosition();
    if (at >= 0 && caret > at && !hasSelectedText() && cur.size() - at - 1 >= m_decimals) {
        if (c == kBackspace)
            return true;
        if (caret < cur.size()) {
            setText(cur.left(cur.size() - 1));
            setCursorPosition(caret);
            return true;
        }
        refuse();
        return false;
    }
    return true;
}

void TNumEdit::keyPressEvent(QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool shortcut = (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && !(e->text().size() == 1
            && (e->text().at(0) == kCopy || e->text().at(0) == kPaste || e->text().at(0) == kCut));
    const QString typed = e->text();
    // Keys that type no character (moves, Delete, Enter, Tab, Esc) and short-cuts go to
    // the edit as they are.
    if (shortcut || typed.size() != 1 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter
        || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Escape
        || e->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QChar c = typed.at(0);
    if (e->key() == Qt::Key_Backspace)
        c = kBackspace;
    if (OnKeyPress) {
        c = OnKeyPress(this, c);
        if (c.isNull())
            return;
    }
    if (!filterChar(c))
        return;
    if (c == kBackspace || c == kCopy || c == kPaste || c == kCut) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // The text does not scroll: a character that would not fit in the box is refused.
    QString candidate = text();
    if (hasSelectedText())
        candidate.replace(selectionStart(), selectedText().size(), c);
    else
        candidate.insert(cursorPosition(), c);
    if (fontMetrics().horizontalAdvance(candidate) > textWidth()) {
        refuse();
        return;
    }
    insert(QString(c));
}

int TNumEdit::textWidth() const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
    return r.width() - 4; // the edit's own margin on both sides
}

void TNumEdit::focusInEvent(QFocusEvent *e)
{
    setText(FixedText(Value()));
    QLineEdit::focusInEvent(e);
    if (OnEnter)
        OnEnter(this);
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Only a move of the focus inside the window is checked (not a switch of window or a
    // pop-up menu).
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) {
        update();
        return;
    }
    if (!inRange(Value())) {
        if (OnOutOfRange)
            OnOutOfRange(this);
        else
            QApplication::beep();
        setFocus(Qt::OtherFocusReason);
        selectAll();
        return;
    }
    update();
    if (OnExit)
        OnExit(this);
}

void TNumEdit::mousePressEvent(QMouseEvent *e)
{
    const bool hadFocus = hasFocus();
    QLineEdit::mousePressEvent(e);
    if (!hadFocus && e->button() == Qt::LeftButton)
        selectAll();
}

void TNumEdit::paintEvent(QPaintEvent *e)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    r = r.marginsRemoved(textMargins()).adjusted(2, 0, -2, 0); // as textWidth()
    const QString shown = DisplayText();
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(shown);
    int x = r.left();
    if (m_alignment & Qt::AlignRight)
        x = r.right() - w;
    else if (m_alignment & Qt::AlignHCenter)
        x = (r.left() + r.right() - w) / 2;
    const int y = r.top() + (r.height() - fm.height() + 1) / 2 + fm.ascent();
    p.setClipRect(r);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(x, y, shown);
}

} // namespace korva
