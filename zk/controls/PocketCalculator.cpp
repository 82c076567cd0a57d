/*
 * A key-driven calculator kept as a display string, an accumulator and a pending operator. Digits,
 * the separator and backspace edit the display. An operator key applies the pending operator to
 * the accumulator and the typed value, then becomes pending itself. The state decides whether the
 * next digit starts a new number, and in Error only C is accepted. onChange fires on each real
 * change of the display.
 */
#include "PocketCalculator.h"

#include <QLocale>

namespace zk {

namespace {

const QChar kEnter = u'\r';
const QChar kBackSpace = u'\b';

} // namespace

PocketCalculator::PocketCalculator(QChar decimalSeparator)
    : m_separator(decimalSeparator)
{
}

void PocketCalculator::SetDisplay(const QString &text)
{
    if (text == m_display)
        return;
    m_display = text;
    if (onChange)
        onChange();
}

double PocketCalculator::Value() const
{
    if (m_state == State::Error)
        return 0;
    // Parsed in the C locale after the separator is swapped for a point; unparsable text gives 0.
    QString text = m_display.trimmed();
    text.replace(m_separator, u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? value : 0;
}

void PocketCalculator::ShowValue(double value)
{
    if (value == 0)
        value = 0; // no "-0"
    // Sixteen fixed decimals are trimmed of trailing zeros and the point: 2.5 becomes
    // 2.5000000000000000, then 2.5.
    QString text = QString::asprintf("%31.16f", value);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    text.replace(u'.', m_separator);
    SetDisplay(text.trimmed());
}

void PocketCalculator::beginEntry()
{
    if (m_state != State::NewNumber)
        return;
    m_state = State::Typing;
    // Set directly without onChange; the key's own SetDisplay then reports the change.
    m_display = QStringLiteral("0");
}

void PocketCalculator::StartOnOpen()
{
    // A nonzero display is taken as a finished result, so the next digit replaces it.
    if (Value() == 0)
        return;
    m_state = State::NewNumber;
    m_pending = u'=';
}

bool PocketCalculator::Press(QChar key)
{
    const QChar c = key.toUpper();
    if (m_state == State::Error && c != u'C')
        return false;
    if (c == m_separator) {
        beginEntry();
        if (!m_display.contains(m_separator))
            SetDisplay(m_display + m_separator);
        return false;
    }
    if (c == kBackSpace) {
        beginEntry();
        if (m_display.size() == 1 || (m_display.size() == 2 && m_display.startsWith(u'-')))
            SetDisplay(QStringLiteral("0"));
        else
            SetDisplay(m_display.chopped(1));
        return false;
    }
    if (c.isDigit()) {
        beginEntry();
        if (m_display == u"0")
            m_display.clear();
        // Digits stop once the display is in exponent form.
        if (!m_display.contains(u'E'))
            SetDisplay(m_display + c);
        return false;
    }
    if (c == kEnter || c == u'%' || c == u'*' || c == u'+' || c == u'-' || c == u'/' || c == u'=') {
        if (m_state == State::Typing) {
            m_state = State::NewNumber;
            double v = Value();
            // Percent scales by the pending operator: 200 + 10 % gives 200 * 10 / 100 = 20, so 220
            // shows.
            if (c == u'%') {
                if (m_pending == u'*' || m_pending == u'/')
                    v = v / 100;
                else if (m_pending == u'+' || m_pending == u'-')
                    v = m_accumulator * v / 100;
            }
            if (m_pending == u'*') {
                ShowValue(m_accumulator * v);
            } else if (m_pending == u'+') {
                ShowValue(m_accumulator + v);
            } else if (m_pending == u'-') {
                ShowValue(m_accumulator - v);
            } else if (m_pending == u'/') {
                if (v == 0) {
                    m_state = State::Error;
                    SetDisplay(QStringLiteral("Error"));
                } else {
                    ShowValue(m_accumulator / v);
                }
            }
        }
        // Operators pressed in a row without typing only replace the pending one and reload the
        // accumulator from the display.
        m_pending = c;
        m_accumulator = Value();
        // True only for Enter with a result shown; after division by zero it is false.
        return c == kEnter && m_state == State::NewNumber;
    }
    if (c == u'C') {
        m_state = State::NewNumber;
        SetDisplay(QStringLiteral("0"));
        m_pending = u'=';
        return false;
    }
    if (c == u'_')
        ShowValue(-Value());
    return false;
}

QString FloatToText(double value, QChar decimalSeparator)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', decimalSeparator);
    return text;
}

} // namespace zk
