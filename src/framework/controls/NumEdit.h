#pragma once
// TNumEdit: a single-line edit for a number with a fixed count of decimals.
//
// With the focus the user edits a plain fixed-point text ("12345,50") under key rules that
// keep it a valid number; without the focus the control paints the value formatted with
// thousands separators ("12.345,50"). An optional range [MinValue, MaxValue] (both 0: no
// range) is enforced when the focus leaves: an out-of-range value calls OnOutOfRange (or
// beeps) and keeps the focus. Separators follow the default QLocale.
//
// The text is the only store of the number: Value() parses it, SetValue() formats it.
// The text does not scroll: a typed character that would not fit in the box is refused.

#include "data/DecimalExato.h"

#include <QLineEdit>
#include <functional>

namespace korva {

class TNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TNumEdit(QWidget *parent = nullptr);

    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment a);
    int Decimals() const { return m_decimals; }
    void SetDecimals(int decimals); // 0 to 255
    double MaxValue = 0;
    double MinValue = 0;
    bool ShowSeparator() const { return m_showSeparator; }
    void SetShowSeparator(bool on);

    double Value() const;
    void SetValue(double value);
    // The same number exactly, for amounts: read from the text by the same rule and
    // written with Decimals decimals (rounded half away from zero), never through a double.
    DecimalExato ExactValue() const;
    void SetExactValue(const DecimalExato &value);

    // Events: the platform's exit and entry handling, and the refused exit.
    std::function<void(TNumEdit *)> OnOutOfRange;
    std::function<void(TNumEdit *)> OnEnter;
    std::function<void(TNumEdit *)> OnExit;
    // Runs first for each typed character; it may change it (return another) or drop it
    // (return a null QChar).
    std::function<QChar(TNumEdit *, QChar)> OnKeyPress;

    // The fixed-point text of a value: Decimals decimals, the locale's decimal separator,
    // no thousands separators, a leading "-" for negatives.
    QString FixedText(double value) const;
    // The text painted without the focus.
    QString DisplayText() const;
    // The value read from any text by the control's reading rule.
    static double ReadValue(const QString &text, QChar decimalSeparator);
    static DecimalExato ReadExactValue(const QString &text, QChar decimalSeparator);

signals:
    // A typed character was refused (the system beep sounded).
    void refused();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QChar separator() const;
    int textWidth() const; // room for the text inside the box
    bool inRange(double v) const;
    void refuse();
    // Applies the typing rules; returns false when the character is used up here.
    bool filterChar(QChar &c);

    Qt::Alignment m_alignment = Qt::AlignRight;
    int m_decimals = 2;
    bool m_showSeparator = true;
    bool m_reentering = false;
};

} // namespace korva
