/*
 * Formats numbers and date-times by user display masks. FormatNumberMask splits the mask into
 * sections and picks one by the value's sign. It reads that section into a NumberLayout (literals
 * before and after, digit counts, grouping) and renders the rounded magnitude through
 * RoundedDigits, NumberText and GroupThousands. FormatDateTimeMask is one left-to-right scan that
 * turns each run of pattern letters into a date or time field and copies the rest, with one flag
 * carrying the hour context that decides what "m" means.
 */
#include "DisplayMask.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace zk {

namespace {

// Splits a number mask into its sections, ignoring ";" inside quotes.
QStringList MaskSections(const QString &mask)
{
    // Starts with one empty section, so an empty mask gives one empty section. Quote characters
    // stay in the text for ReadSection; only a bare ";" is dropped: "0.00;(0.00);'a;b'" gives
    // three sections.
    QStringList sections(1);
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

// requiredDecimals are always printed, optionalDecimals are dropped when they are trailing zeros;
// once hasDigits is true, literals go to suffix instead of prefix.
struct NumberLayout {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int requiredDecimals = 0;
    int optionalDecimals = 0;
    bool thousands = false;
    bool hasDigits = false;
};

// After the digit run has started, the first character outside it (or an opening quote) sets
// digitsDone, and any later "0", "#", "," or "." is plain suffix text. A "," joins the run only
// after a placeholder, while "." may open it. Example: "$#,##0.00 USD" gives prefix "$", grouping,
// one required integer digit, two required decimals and suffix " USD".
NumberLayout ReadSection(const QString &section)
{
    NumberLayout layout;
    bool afterPoint = false;
    bool digitsDone = false;
    QChar quote;
    for (QChar c : section) {
        QString &literal = layout.hasDigits ? layout.suffix : layout.prefix;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal.append(c);
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            if (layout.hasDigits)
                digitsDone = true;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#';
        if (!digitsDone
            && (placeholder || ((c == u',' || c == u'.') && layout.hasDigits) || (c == u'.' && !layout.hasDigits))) {
            if (c == u',') {
                layout.thousands = true;
            } else if (c == u'.') {
                afterPoint = true;
            } else if (afterPoint) {
                if (c == u'0') {
                    // A "0" after "#" decimals makes those required as well.
                    layout.requiredDecimals += 1 + layout.optionalDecimals;
                    layout.optionalDecimals = 0;
                } else {
                    ++layout.optionalDecimals;
                }
            } else if (c == u'0') {
                ++layout.minIntegerDigits;
            }
            layout.hasDigits = layout.hasDigits || placeholder || c == u'.';
            continue;
        }
        if (layout.hasDigits)
            digitsDone = true;
        (layout.hasDigits ? layout.suffix : layout.prefix).append(c);
    }
    return layout;
}

// Puts "," before each digit that is followed by a multiple of three digits, except the first:
// "1234567" becomes "1,234,567", "123" stays as it is.
QString GroupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(u',');
        out.append(digits.at(i));
    }
    return out;
}

// The magnitude's digits rounded half away from zero to the given decimals.
QString RoundedDigits(double magnitude, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = magnitude * scale;
    // Below 1e15 the half is added by hand; larger values are left to QString::number. Example:
    // 0.05 with two decimals scales to about 5, rounds to "5", is padded to "005" and gets its
    // point two places from the end: "0.05".
    if (scaled < 1e15) {
        // Seventeen significant digits of the scaled value decide the half.
        const double rounded = std::floor(scaled + 0.5 + scaled * 1e-15);
        QString digits = QString::number(rounded, 'f', 0);
        if (decimals > 0) {
            digits = digits.rightJustified(decimals + 1, u'0');
            digits.insert(digits.size() - decimals, u'.');
        }
        return digits;
    }
    return QString::number(magnitude, 'f', decimals);
}

QString NumberText(const NumberLayout &layout, double magnitude)
{
    const int decimals = layout.requiredDecimals + layout.optionalDecimals;
    QString digits = RoundedDigits(magnitude, decimals);
    QString integerPart = digits.section(u'.', 0, 0);
    QString fraction = digits.section(u'.', 1);
    while (fraction.size() > layout.requiredDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (integerPart == u"0" && layout.minIntegerDigits == 0)
        integerPart.clear();
    integerPart = integerPart.rightJustified(layout.minIntegerDigits, u'0');
    if (layout.thousands)
        integerPart = GroupThousands(integerPart);
    return fraction.isEmpty() ? integerPart : integerPart + u'.' + fraction;
}

} // namespace

QString FormatNumberMask(const QString &mask, double value)
{
    const QStringList sections = MaskSections(mask);
    QString section = sections.at(0);
    bool sectionShowsSign = false;
    // The negative and zero sections apply only when present and non-empty, so "0.00;" still
    // prints negatives with the first section and a "-".
    if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        sectionShowsSign = true;
    } else if (value == 0 && sections.size() > 2 && !sections.at(2).isEmpty()) {
        section = sections.at(2);
    }
    const NumberLayout layout = ReadSection(section);
    if (!layout.hasDigits)
        return layout.prefix;
    const QString text = NumberText(layout, std::fabs(value));
    // No sign when rounding leaves only zeros: -0.001 with "0.00" prints "0.00". The sign follows
    // the prefix: "$0.00" with -5 gives "$-5.00".
    const bool showsNonZero = text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    const QString sign = value < 0 && !sectionShowsSign && showsNonZero ? QStringLiteral("-") : QString();
    return layout.prefix + sign + text + layout.suffix;
}

QString FormatDateTimeMask(const QString &mask, const QDateTime &value)
{
    const QLocale locale;
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    const bool twelveHour = mask.contains(u"am/pm", Qt::CaseInsensitive);
    // Month and day names come from the default QLocale, and an "am/pm" anywhere makes every hour
    // twelve-hour. lastWasHour survives spaces, ":" and quoted text after an hour, and any other
    // literal or field clears it: "m" is minutes in "h:mm" and "h mm" but the month in "h-mm".
    bool lastWasHour = false;
    int i = 0;
    const int n = mask.size();
    // Counts without moving i; each branch caps the count, so extra letters start a new field:
    // "ddddd" prints the long day name, then the day number.
    auto run = [&](QChar letter) {
        int count = 0;
        while (i + count < n && mask.at(i + count).toLower() == letter)
            ++count;
        return count;
    };
    while (i < n) {
        const QChar c = mask.at(i);
        const QChar lower = c.toLower();
        if (c == u'"' || c == u'\'') {
            const int end = mask.indexOf(c, i + 1);
            out += mask.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (mask.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        int count = 0;
        bool hour = false;
        if (lower == u'y') {
            count = run(u'y');
            out += count <= 2 ? QString::number(date.year() % 100).rightJustified(2, u'0')
                              : QString::number(date.year()).rightJustified(4, u'0');
        } else if (lower == u'm' && lastWasHour) {
            count = qMin(run(u'm'), 2);
            out += QString::number(time.minute()).rightJustified(count, u'0');
        } else if (lower == u'm') {
            count = qMin(run(u'm'), 4);
            out += count == 4 ? locale.monthName(date.month(), QLocale::LongFormat)
                : count == 3  ? locale.monthName(date.month(), QLocale::ShortFormat)
                              : QString::number(date.month()).rightJustified(count, u'0');
        } else if (lower == u'd') {
            count = qMin(run(u'd'), 4);
            out += count == 4 ? locale.dayName(date.dayOfWeek(), QLocale::LongFormat)
                : count == 3  ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                              : QString::number(date.day()).rightJustified(count, u'0');
        } else if (lower == u'h') {
            count = qMin(run(u'h'), 2);
            int h = time.hour();
            // Example: 14:05 with "h:mm am/pm" gives 2, ":", minutes "05" because the flag
            // survives ":", " " and "pm": "2:05 pm". Midnight and noon both show 12.
            if (twelveHour)
                h = h % 12 == 0 ? 12 : h % 12;
            out += QString::number(h).rightJustified(count, u'0');
            hour = true;
        } else if (lower == u'n') {
            count = qMin(run(u'n'), 2);
            out += QString::number(time.minute()).rightJustified(count, u'0');
        } else if (lower == u's') {
            count = qMin(run(u's'), 2);
            out += QString::number(time.second()).rightJustified(count, u'0');
        } else if (lower == u'z') {
            count = qMin(run(u'z'), 3);
            // One or two "z" print milliseconds unpadded, three pad to three digits: 45 ms gives
            // "45" or "045".
            out += QString::number(time.msec()).rightJustified(count == 3 ? 3 : 1, u'0');
        } else {
            out += c;
            ++i;
            if (c != u' ' && c != u':')
                lastWasHour = false;
            continue;
        }
        i += count;
        lastWasHour = hour || (lastWasHour && c == u':');
    }
    return out;
}

} // namespace zk
