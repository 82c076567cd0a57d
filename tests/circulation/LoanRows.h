/*
 * Writes test rows straight into a library through the held connection: copies into a kind's copy
 * table, readers into Readerinfo, and loans into a kind's loan table. copy and reader each build
 * one parameterized INSERT. Its column list, its ? marks and its bound values grow in step, so
 * each extra map entry adds one column beside the fixed ones. loan binds a fixed set of eight
 * columns and returns what db.insert gives back.
 */
#pragma once
#include "db/Connection.h"
#include "frame/ItemKind.h"

#include <QDate>
#include <QVariant>

// Rows of copies, readers and loans written straight into a test library.
struct LoanRows {
    // Held by reference, so a LoanRows must not outlive the connection it was built on; the test's
    // rows() builds a fresh one on each call.
    const db::Connection &db;

    // Code is always the first column. Each map entry then appends its key as a column name, a ?
    // and its value, so QVariantMap's sorted key order decides the column order.
    void copy(const ItemKind &kind, const QString &code, const QVariantMap &columns = {}) const
    {
        QStringList names{QStringLiteral("Code")};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{code};
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        db.exec(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kind.copyTable, names.join(u','), marks.join(u',')),
            values);
    }

    void reader(const QString &code, const QString &department = {}, const QVariantMap &counters = {}) const
    {
        QStringList names{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Department")};
        QStringList marks{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
        // The code doubles as the reader's Name, and an empty department is bound as a null
        // QVariant, not as an empty string.
        QVariantList values{code, code, department.isEmpty() ? QVariant() : QVariant(department)};
        for (auto it = counters.begin(); it != counters.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        db.exec(
            QStringLiteral("INSERT INTO Readerinfo (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')), values);
    }

    // The defaults describe an open loan: state 未还, invalid dates, no operator, no fine and IsPay
    // 0.
    struct Loan {
        Loan(QString code, QString reader, QString state = QStringLiteral("未还"), QDate borrowed = {},
            QDate returned = {}, QString operatorName = {}, double fine = 0, int isPay = 0)
            : code(std::move(code))
            , reader(std::move(reader))
            , state(std::move(state))
            , borrowed(borrowed)
            , returned(returned)
            , operatorName(std::move(operatorName))
            , fine(fine)
            , isPay(isPay)
        {
        }

        QString code;
        QString reader;
        QString state;
        QDate borrowed;
        QDate returned; // the due day while open
        QString operatorName;
        // Bound to the ExceedFund column.
        double fine;
        int isPay;
    };

    // Binds the eight values in column order. An invalid returned date is bound as null, so a loan
    // built without one stores no ReturnDate, while borrowed is bound as given.
    qint64 loan(const ItemKind &kind, const Loan &loan) const
    {
        return db.insert(QStringLiteral("INSERT INTO %1 (Code, Rcode, State, BorrowDate, ReturnDate, Operator, "
                                        "ExceedFund, IsPay) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                             .arg(kind.loanTable),
            {loan.code, loan.reader, loan.state, loan.borrowed,
                loan.returned.isValid() ? QVariant(loan.returned) : QVariant(), loan.operatorName, loan.fine,
                loan.isPay});
    }
};
