/*
 * Converts ISBNs between ten and thirteen digits by recomputing the check digit, and writes each
 * form in fixed hyphen groups; conversions drop hyphens first, while formatting expects plain
 * digits.
 */
#include "Isbn.h"

#include "SharedRoutines.h"

QString StripHyphens(const QString &isbn)
{
    QString result = isbn;
    return result.remove(u'-');
}

QString Isbn13To10(const QString &isbn)
{
    const QString digits = StripHyphens(isbn);
    if (digits.size() < 12 || !IsAllDigits(digits.mid(3, 9)))
        return {};
    // Positions 4 to 12 weighted 10 down to 2.
    int sum = 0;
    // Indices 3 to 11 take weights 10 down to 2: for 9787111075752 the sum is 180, 180 % 11 = 4,
    // so the check is 7, and a remainder of 1 gives x.
    for (int weight = 10; weight >= 2; --weight)
        sum += weight * digits.at(13 - weight).digitValue();
    const int check = (11 - sum % 11) % 11;
    return digits.mid(3, 9) + (check == 10 ? QStringLiteral("x") : QString::number(check));
}

QString Isbn10To13(const QString &isbn)
{
    const QString digits = StripHyphens(isbn);
    if (digits.size() < 9 || !IsAllDigits(digits.left(9)))
        return {};
    const QString body = QStringLiteral("978") + digits.left(9);
    int sum = 0;
    for (int i = 0; i < body.size(); ++i)
        sum += body.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return body + QString::number((10 - sum % 10) % 10);
}

QString FormatIsbn13(const QString &isbn)
{
    if (isbn.size() != 13 || !IsAllDigits(isbn))
        return {};
    return isbn.left(3) + u'-' + isbn.mid(3, 1) + u'-' + isbn.mid(4, 4) + u'-' + isbn.mid(8, 4) + u'-'
        + isbn.mid(12, 1);
}

QString FormatIsbn10(const QString &isbn)
{
    // A wrong length leaves check null, which fails both tests; an upper-case X passes and is
    // written as typed.
    const QChar check = isbn.size() == 10 ? isbn.at(9).toLower() : QChar();
    if (!IsAllDigits(isbn.left(9)) || !(check.isDigit() || check == u'x'))
        return {};
    return isbn.left(1) + u'-' + isbn.mid(1, 4) + u'-' + isbn.mid(5, 4) + u'-' + isbn.mid(9, 1);
}
