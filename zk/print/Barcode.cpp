/*
 * Turns a barcode text into element widths in modules, and those widths into bar rectangles.
 * BarcodeModules rejects an empty text and hands the rest to the Code 39 or Code 128 encoder, each
 * of which looks its characters up in a symbol table and, for a character it has no code for, sets
 * error and returns an empty list. BarcodeBars takes such a list, adds a ten-module quiet zone at
 * both ends, scales modules to the area's width and draws every even-indexed element as a bar. The
 * name functions map a symbology to and from the spelling layout files use.
 */
#include "Barcode.h"

namespace zk {

namespace {

// Code 128: the six element widths of each symbol value 0..105 (bar, space,
// bar, space, bar, space), eleven modules each; the stop symbol has seven.
constexpr const char *kCode128[] = {"212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",
    "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",
    "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",
    "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",
    "142211", "241211", "221114", "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",
    "124211", "411212", "421112", "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
// Six elements per symbol plus the stop's seven make an odd count, so the list both starts and
// ends with a bar.
constexpr const char *kCode128Stop = "2331112";
// Symbol values that switch code set within the text (99, 100) or start the symbol in set B or set
// C (104, 105).
constexpr int kCodeC = 99;
constexpr int kCodeB = 100;
constexpr int kStartB = 104;
constexpr int kStartC = 105;

// Code 39: per character, its nine elements (bar first) as narrow (0) or
// wide (1).
constexpr const char *kCode39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
constexpr const char *kCode39[] = {"000110100", "100100001", "001100001", "101100000", "000110001", "100110000",
    "001110000", "000100101", "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000",
    "001011000", "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001", "111000000",
    "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000", "010100010", "010001010",
    "000101010", "010010100"};
// A wide Code 39 element is three modules; a narrow one, and the gap between characters, is one.
constexpr int kCode39Wide = 3;
constexpr int kQuietModules = 10;

void appendWidths(QList<int> &modules, const char *widths)
{
    for (const char *w = widths; *w; ++w)
        modules << (*w - '0');
}

int digitRun(const QString &text, qsizetype from)
{
    qsizetype end = from;
    // Only ASCII digits count: isDigit also accepts other scripts' digits, which set C cannot
    // carry.
    while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
        ++end;
    return int(end - from);
}

// Symbol values: code set B for text, code set C for runs of four or more
// digits (two digits a symbol), which keeps numbered barcodes short.
QList<int> code128Values(const QString &text, QString *error)
{
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126) {
            if (error)
                *error = QStringLiteral("条码“%1”含有 Code 128 不能表示的字符。").arg(text);
            return {};
        }
    }
    QList<int> values;
    const int leading = digitRun(text, 0);
    // Set C pays off from the start only for a leading run of four or more digits, or when the
    // whole text is two digits; "12345" starts in C with 12 and 34, then switches to B for the 5.
    bool inC = leading >= 4 || (leading == 2 && text.size() == 2);
    values << (inC ? kStartC : kStartB);
    qsizetype i = 0;
    while (i < text.size()) {
        const int run = digitRun(text, i);
        if (inC) {
            if (run >= 2) {
                // In set C two digits make one symbol whose value is their number: "07" gives 7.
                values << text.mid(i, 2).toInt();
                i += 2;
                continue;
            }
            // Fewer than two digits remain, so the symbol switches back to set B before the next
            // character.
            values << kCodeB;
            inC = false;
        }
        if (run >= 4) {
            // An odd run leaves its first digit in code set B.
            if (run % 2 == 1) {
                values << text.at(i).unicode() - 32;
                ++i;
            }
            values << kCodeC;
            inC = true;
            continue;
        }
        // In set B a character's value is its code minus 32: "A" (65) gives 33.
        values << text.at(i).unicode() - 32;
        ++i;
    }
    // The check value weighs the start value by one and each later value by its position, modulo
    // 103; for "AB": 104 + 1*33 + 2*34 = 205, and 205 % 103 = 102.
    int check = values.first();
    for (qsizetype k = 1; k < values.size(); ++k)
        check += int(k) * values.at(k);
    values << check % 103;
    return values;
}

QList<int> code128(const QString &text, QString *error)
{
    const QList<int> values = code128Values(text, error);
    if (values.isEmpty())
        return {};
    QList<int> modules;
    for (const int value : values)
        appendWidths(modules, kCode128[value]);
    appendWidths(modules, kCode128Stop);
    return modules;
}

// Code 39 knows upper-case letters only: lower case is printed upper case.
QList<int> code39(const QString &text, QString *error)
{
    // The error message quotes the text as given, not its upper-case form.
    const QString upper = text.toUpper();
    const QString chars = QString::fromLatin1(kCode39Chars);
    QList<int> modules;
    const auto append = [&](qsizetype index) {
        if (!modules.isEmpty())
            modules << 1; // the gap between characters
        for (const char *e = kCode39[index]; *e; ++e)
            modules << (*e == '1' ? kCode39Wide : 1);
    };
    // "*" frames the symbol at both ends, which is why a "*" inside the text is rejected; no check
    // character is added.
    append(chars.indexOf(QLatin1Char('*')));
    for (const QChar c : upper) {
        const qsizetype index = chars.indexOf(c);
        if (index < 0 || c == QLatin1Char('*')) {
            if (error)
                *error = QStringLiteral("条码“%1”含有 Code 39 不能表示的字符。").arg(text);
            return {};
        }
        append(index);
    }
    append(chars.indexOf(QLatin1Char('*')));
    return modules;
}

} // namespace

QString BarcodeTypeName(BarcodeType type)
{
    // Every type other than Code39 is named Code128.
    return type == BarcodeType::Code39 ? QStringLiteral("Code39") : QStringLiteral("Code128");
}

std::optional<BarcodeType> BarcodeTypeFromName(const QString &name)
{
    // Names match regardless of letter case.
    if (name.compare(QLatin1String("Code128"), Qt::CaseInsensitive) == 0)
        return BarcodeType::Code128;
    if (name.compare(QLatin1String("Code39"), Qt::CaseInsensitive) == 0)
        return BarcodeType::Code39;
    return std::nullopt;
}

QList<int> BarcodeModules(BarcodeType type, const QString &text, QString *error)
{
    // An empty text fails here, before either encoder is chosen.
    if (text.isEmpty()) {
        if (error)
            *error = QStringLiteral("条码为空。");
        return {};
    }
    return type == BarcodeType::Code39 ? code39(text, error) : code128(text, error);
}

QList<QRectF> BarcodeBars(const QList<int> &modules, const QRectF &area)
{
    int total = 2 * kQuietModules;
    for (const int width : modules)
        total += width;
    // The area's width is shared by all elements plus both quiet zones: elements summing to 80
    // modules in a 50-wide area give 100 modules of 0.5, and the first bar starts 5 from the left.
    const double module = area.width() / total;
    QList<QRectF> bars;
    double x = area.left() + kQuietModules * module;
    for (qsizetype i = 0; i < modules.size(); ++i) {
        const double width = modules.at(i) * module;
        // Even indices are bars, odd ones spaces, so a space only moves x on.
        if (i % 2 == 0)
            bars << QRectF(x, area.top(), width, area.height());
        x += width;
    }
    return bars;
}

} // namespace zk
