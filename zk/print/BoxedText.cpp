/*
 * Renders a laid-out report page as plain text lines in code page 936 and writes a whole report to
 * a text file. BoxedTextLines groups a page's texts into rows by their top edge, maps x positions
 * to character columns, places unframed texts by their alignment and pads framed cells to fixed
 * widths, drawing their frames with "-" and "|". boxed then turns those marks into box characters.
 * ExportReportToText calls BoxedTextLines page by page, writes each line with CRLF, reports
 * progress after each page and commits the file only after the last one; the encoder's replaced
 * count is added to the caller's total.
 */
#include "BoxedText.h"

#include "PagedReport.h"
#include "ReportTextMetrics.h"
#include "text/CodePage.h"

#include <QFile>
#include <QMap>
#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// Box characters in code page 936.
const QByteArray kCross("\xA9\xE0");
const QByteArray kDownT("\xA9\xD0");
const QByteArray kUpT("\xA9\xD8");
const QByteArray kRightT("\xA9\xC0");
const QByteArray kBottomLeft("\xA9\xB8");
const QByteArray kTopLeft("\xA9\xB0");
const QByteArray kLeftT("\xA9\xC8");
const QByteArray kTopRight("\xA9\xB4");
const QByteArray kBottomRight("\xA9\xBC");
const QByteArray kVertical("\xA9\xA6");
const QByteArray kHorizontal("\xA9\xA4");

// Writes bytes into a line at a column, padding the line with blanks to it.
void put(QByteArray &line, qsizetype column, const QByteArray &bytes)
{
    // The bytes overwrite what already stands from the column on and extend the line past its end;
    // a line shorter than the column is first padded with blanks.
    if (line.size() < column)
        line.append(QByteArray(column - line.size(), ' '));
    line.replace(column, qMin(bytes.size(), line.size() - column), bytes);
}

char at(const QByteArrayList &lines, qsizetype line, qsizetype position)
{
    // A position outside the lines reads as NUL, so the page's edges count as having no frame
    // mark.
    if (line < 0 || line >= lines.size() || position < 0 || position >= lines[line].size())
        return '\0';
    return lines[line][position];
}

// Inserts a blank at the nearest blank at or left of the position.
void insertBlank(QByteArray &line, qsizetype position)
{
    // When no blank lies at or left of the position the line is left as it was; an empty line is
    // not scanned at all.
    for (qsizetype p = qMin(position, line.size() - 1); p >= 0; --p) {
        if (line[p] == ' ') {
            line.insert(p, ' ');
            return;
        }
    }
}

// The table lines drawn with "-" and "|" turned into box characters.
QByteArrayList boxed(QByteArrayList lines)
{
    for (qsizetype l = 0; l < lines.size(); ++l) {
        // Each line is scanned from the right, so a two-byte replacement only shifts bytes already
        // handled.
        for (qsizetype p = lines[l].size() - 1; p >= 0; --p) {
            if (lines[l][p] != '-')
                continue;
            const bool above = at(lines, l - 1, p) == '|';
            const bool below = at(lines, l + 1, p) == '|';
            if (above && below) {
                lines[l].replace(p, 1, kCross);
            } else if (below) {
                lines[l].replace(p, 1, kDownT);
            } else if (above) {
                lines[l].replace(p, 1, kUpT);
                // The box character is a byte wider than the "-": a table
                // that goes on below without a line here keeps its columns.
                if (at(lines, l + 2, p) == '-') {
                    insertBlank(lines[l + 1], p);
                    if (at(lines, l + 3, p) != '|')
                        lines[l + 2].insert(p, '-');
                    if (at(lines, l + 4, p) == '-' && at(lines, l + 3, p) != '|') {
                        insertBlank(lines[l + 3], p);
                        lines[l + 4].insert(p, '-');
                    }
                }
            }
        }
    }
    for (QByteArray &line : lines) {
        const std::pair<const QByteArray *, const QByteArray *> starts[]
            = {{&kCross, &kRightT}, {&kUpT, &kBottomLeft}, {&kDownT, &kTopLeft}};
        // A junction at the very start of a line is on the outer edge: a cross becomes a right-T,
        // an up-T the bottom-left corner, a down-T the top-left corner.
        for (const auto &[from, to] : starts) {
            if (line.startsWith(*from)) {
                line.replace(0, 2, *to);
                break;
            }
        }
        const std::pair<const QByteArray *, const QByteArray *> ends[]
            = {{&kCross, &kLeftT}, {&kDownT, &kTopRight}, {&kUpT, &kBottomRight}};
        for (const auto &[from, to] : ends) {
            // A rule is one "-" longer than its cell, so a line that ends in a junction ends in
            // its two bytes plus that "-"; those three bytes become the matching right-edge piece.
            if (line.endsWith(*from + '-')) {
                line.replace(line.size() - 3, 3, *to);
                break;
            }
        }
        for (qsizetype p = line.size() - 1; p >= 0; --p) {
            if (line[p] == '|') {
                line.replace(p, 1, kVertical);
            } else if (line[p] == '-' && p > 0 && line[p - 1] == '-') {
                line.replace(p - 1, 2, kHorizontal);
                --p;
            }
        }
    }
    return lines;
}

} // namespace

QByteArrayList BoxedTextLines(const ReportPage &page, double charWidth, int *replaced)
{
    // No texts, or a character width that is not positive, gives no lines.
    if (page.texts.isEmpty() || charWidth <= 0)
        return {};
    double left = page.texts.first().rect.left();
    QMap<qint64, QList<const ReportText *>> rows;
    for (const ReportText &text : page.texts) {
        left = qMin(left, text.rect.left());
        // Texts whose tops round to the same whole unit share a row, and the map yields the rows
        // from top to bottom.
        rows[qRound64(text.rect.top())] << &text;
    }
    // Columns count from the leftmost text: with left 20 and charWidth 10, x = 75 gives round(5.5)
    // = 6.
    const auto place = [&](double x) { return qsizetype(std::round((x - left) / charWidth)); };
    const auto lastOf
        = [&](const ReportText &text) { return qMax(place(text.rect.left()) + 1, place(text.rect.right() - 1)); };
    // The columns of the frame lines. A frame line's "-" become box
    // characters two bytes at a time: a table column between two frame
    // lines that is an odd number of bytes wide gets one more, so that every
    // frame line is drawn whole. A cell's right frame beside the next cell's
    // left one is drawn once, at the latter.
    QList<qsizetype> frameColumns;
    for (const ReportText &text : page.texts) {
        if (text.frames & FrameLeft)
            frameColumns << place(text.rect.left());
    }
    for (const ReportText &text : page.texts) {
        // A right frame is left out when a left frame already sits in the next column.
        if ((text.frames & FrameRight) && !frameColumns.contains(lastOf(text) + 1))
            frameColumns << lastOf(text);
    }
    std::sort(frameColumns.begin(), frameColumns.end());
    frameColumns.erase(std::unique(frameColumns.begin(), frameColumns.end()), frameColumns.end());
    QList<qsizetype> widened;
    // With frame columns 0, 4 and 9, the cells between them hold 3 and 4 bytes; only the odd one
    // widens, adding column 4.
    for (qsizetype i = 1; i < frameColumns.size(); ++i) {
        if ((frameColumns[i] - frameColumns[i - 1] - 1) % 2 != 0)
            widened << frameColumns[i];
    }
    const auto shifted = [&](qsizetype at) {
        // upper_bound counts the widened columns at or left of the position, each pushing it one
        // column right: with column 4 widened, 4 moves to 5, 9 to 10 and 3 stays.
        return at + qsizetype(std::upper_bound(widened.cbegin(), widened.cend(), at) - widened.cbegin());
    };
    const auto column = [&](double x) { return shifted(place(x)); };
    // The last column of a cell moves with the frame line that ends it.
    const auto lastColumn = [&](const ReportText &text) {
        const qsizetype last = lastOf(text);
        return frameColumns.contains(last + 1) ? shifted(last + 1) - 1 : shifted(last);
    };

    QByteArrayList lines;
    const auto line = [&](qsizetype index) -> QByteArray & {
        while (lines.size() <= index)
            lines << QByteArray();
        return lines[index];
    };
    qsizetype next = 0;
    // Whether the last row drew a bottom rule; a following row's top rule then shares that line
    // instead of adding one.
    bool endedWithLine = false;
    codepage::Cp936Encoder encoder;
    for (const QList<const ReportText *> &row : std::as_const(rows)) {
        bool top = false;
        bool bottom = false;
        // Each text's lines as the printed page shows them, encoded; the
        // row is as many lines high as its tallest text.
        QList<QByteArrayList> contents;
        qsizetype height = 1;
        for (const ReportText *text : row) {
            top = top || (text->frames & FrameTop);
            bottom = bottom || (text->frames & FrameBottom);
            // Measuring needs the font: only a text with a line break is measured.
            const bool broken = text->text.contains(QLatin1Char('\n')) || text->text.contains(QLatin1Char('\r'));
            const QStringList shown
                = broken ? ShownLines(text->text, ScreenFont(text->font), text->rect.height()) : QStringList{text->text};
            QByteArrayList content;
            for (const QString &piece : shown)
                content << encoder.encode(piece.trimmed());
            height = qMax(height, content.size());
            contents << content;
        }
        const qsizetype topLine = top && endedWithLine ? next - 1 : next;
        const qsizetype textLine = top ? topLine + 1 : topLine;
        for (qsizetype t = 0; t < row.size(); ++t) {
            const ReportText *text = row.at(t);
            const Qt::Alignment alignment = text->alignment & Qt::AlignHorizontal_Mask;
            if (text->frames == FrameNone) {
                for (qsizetype l = 0; l < contents.at(t).size(); ++l) {
                    const QByteArray &content = contents.at(t).at(l);
                    // An empty line of an unframed text writes nothing but still takes its line.
                    if (content.isEmpty())
                        continue;
                    qsizetype start = column(text->rect.left());
                    if (alignment & Qt::AlignHCenter)
                        start = column(text->rect.center().x()) - content.size() / 2;
                    else if (alignment & Qt::AlignRight)
                        start = column(text->rect.right()) - content.size();
                    put(line(textLine + l), qMax<qsizetype>(0, start), content);
                }
                continue;
            }
            const qsizetype first = column(text->rect.left());
            const qsizetype last = lastColumn(*text);
            const bool leftFrame = text->frames & FrameLeft;
            const bool rightFrame = text->frames & FrameRight;
            // The bytes of the cell between its frame marks.
            const qsizetype width = (last - first + 1) - (leftFrame ? 1 : 0) - (rightFrame ? 1 : 0);
            // A framed cell fills every line of its row, so that its frame
            // lines run the row's height and every table line is as wide.
            for (qsizetype l = 0; l < height; ++l) {
                // Lines past a text's own content come back empty and are padded to the full
                // width.
                QByteArray content = codepage::cutGbk(contents.at(t).value(l), width);
                const qsizetype room = width - content.size();
                if (alignment & Qt::AlignRight)
                    content.prepend(QByteArray(room, ' '));
                else if (alignment & Qt::AlignHCenter)
                    content = QByteArray(room / 2, ' ') + content + QByteArray(room - room / 2, ' ');
                else
                    content.append(QByteArray(room, ' '));
                if (leftFrame)
                    content.prepend('|');
                if (rightFrame)
                    content.append('|');
                // Without a left frame the content starts one column later, at first + 1.
                put(line(textLine + l), leftFrame ? first : first + 1, content);
            }
            // The rule runs from the cell's first column to one past its last; boxed relies on
            // that extra "-" to find the line's right edge.
            const QByteArray rule(last - first + 2, '-');
            if (text->frames & FrameTop)
                put(line(topLine), first, rule);
            if (text->frames & FrameBottom)
                put(line(textLine + height), first, rule);
        }
        // The next row starts below this row's bottom rule when it drew one.
        next = bottom ? textLine + height + 1 : textLine + height;
        endedWithLine = bottom;
    }
    for (QByteArray &text : lines) {
        while (text.endsWith(' '))
            text.chop(1);
        // Two frame marks side by side, one cell's right and the next cell's left, are kept as
        // one.
        text.replace("||", " |");
    }
    // Lines never written, or left empty once trailing blanks are chopped, are dropped, so no line
    // of the result is empty.
    lines.removeAll(QByteArray());
    if (replaced)
        *replaced += encoder.replaced();
    return boxed(lines);
}

ExportResult ExportReportToText(
    const PagedReport &report, double charWidth, const QString &fileName, const PageProgress &progress)
{
    ExportResult result;
    result.fileName = fileName;
    // Whether the file existed only chooses the wording of the open error.
    const bool existed = QFile::exists(fileName);
    ExportFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = (existed ? QStringLiteral("打开文件:") : QStringLiteral("生成文件:")) + fileName
            + QStringLiteral("出错！\n") + WriteFailureText(fileName);
        return result;
    }
    const auto write = [&](const QByteArray &bytes) {
        // A write that takes fewer bytes than given counts as failed and records the reason; the
        // callers then return with the error set.
        if (file.write(bytes) == bytes.size())
            return true;
        result.error = WriteFailureText(fileName, file.failure());
        return false;
    };
    for (int i = 0; i < report.pageCount(); ++i) {
        const QByteArrayList lines = BoxedTextLines(report.page(i), charWidth, &result.replaced);
        for (const QByteArray &line : lines)
            if (!write(line + "\r\n"))
                return result;
        // A page that produced lines is followed by two lines holding a single blank each.
        if (!lines.isEmpty() && !write(" \r\n \r\n"))
            return result;
        // Progress gets the pages done and the page count after each page; a false answer stops
        // the export, marked cancelled, before the commit.
        if (progress && !progress(i + 1, report.pageCount())) {
            result.cancelled = true;
            return result;
        }
    }
    // The file is committed only after every page was written.
    result.ok = file.commit();
    if (!result.ok)
        result.error = WriteFailureText(fileName, file.failure());
    return result;
}

} // namespace zk
