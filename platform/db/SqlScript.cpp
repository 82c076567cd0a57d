/*
 * Splits a SQL script in one pass, tracking whether the current character lies inside a quoted
 * run.
 */
#include "SqlScript.h"

namespace db {

QStringList splitSqlScript(const QString &script)
{
    QStringList statements;
    QString current;
    QChar quote;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        // Inside quotes every character is kept, ";" and "--" included, until the same mark closes
        // the run; a doubled quote closes and reopens it, with the same result.
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            current += c;
        } else if (c == u'-' && i + 1 < script.size() && script.at(i + 1) == u'-') {
            // Stops on the newline, which the loop's ++i then skips; a kept newline takes its
            // place, so the words on either side stay apart.
            while (i < script.size() && script.at(i) != u'\n')
                ++i;
            current += u'\n';
        } else if (c == u';') {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

} // namespace db
