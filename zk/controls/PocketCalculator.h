#pragma once
#include <QChar>
#include <QString>
#include <functional>

namespace zk {

// The arithmetic of the number pad: a display, the number being typed, a
// pending operator and an accumulator, fed one key character at a time.
// Keys: digits, the decimal separator, "/", "*", "-", "+", "%", "=", Enter
// ('\r'), back space ('\b'), "_" (sign change) and "C" (clear).
class PocketCalculator {
public:
    enum class State {
        NewNumber, // the next digit starts a new number
        Typing,
        Error
    };

    explicit PocketCalculator(QChar decimalSeparator);

    QChar DecimalSeparator() const { return m_separator; }
    QString Display() const { return m_display; }
    // A different text goes on the display and the change callback runs.
    void SetDisplay(const QString &text);
    State EntryState() const { return m_state; }
    QChar PendingOperator() const { return m_pending; }
    // The display read as a number; 0 when empty, unreadable or in error.
    double Value() const;
    // The number with up to 16 decimals, trailing zeros dropped (1/3 shows
    // 0.3333333333333333, 2.50 shows 2.5, 100 shows 100).
    void ShowValue(double value);
    // One key; true when it finishes the entry (Enter after a whole number).
    bool Press(QChar key);
    // Opening the pad on a value other than 0 starts a new calculation.
    void StartOnOpen();

    std::function<void()> onChange;

private:
    void beginEntry();

    QChar m_separator;
    QString m_display = QStringLiteral("0");
    State m_state = State::NewNumber;
    QChar m_pending = u'=';
    double m_accumulator = 0;
};

// A number in the platform's general float-to-text form (up to 15
// significant digits) with the decimal separator given.
QString FloatToText(double value, QChar decimalSeparator);

} // namespace zk
