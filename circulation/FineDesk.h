#pragma once
#include "frame/RowValues.h"
#include "frame/RuleResult.h"

#include <QString>
#include <QVariantList>
#include <optional>

class Session;
struct ItemKind;

namespace circulation {

// The loan whose fine is being collected.
struct ChosenFine {
    qint64 loanId = 0;
    QString code;
    QString name;
    QString orderYear; // magazines only
    QString periodNo; // magazines only
    int overdueDays = 0;
    qint64 due = 0; // the fine recorded when the item came back, ten-thousandths
};

// The fine desk: load a reader, choose one of the reader's unpaid fines,
// waive some of its days, collect the rest. The amount due is the fine the
// return recorded on the loan row, so a later change of the rate per day
// neither raises nor cancels it; the rate shown and the waiver are derived
// from that amount and the overdue days.
class FineDesk {
public:
    FineDesk(const Session &session, const ItemKind &kind);

    // Loads the reader with the card number: the chosen loan, the waiver and
    // the running total start afresh. An unknown number changes nothing.
    RuleResult loadReader(const QString &code);
    bool hasReader() const { return !m_reader.isEmpty(); }
    const Row &reader() const { return m_reader; }
    QString readerCode() const { return m_reader.text(QStringLiteral("Code")); }

    // The list of the loaded reader's unpaid fines (Id, Code, Name, the
    // issue columns, BorrowDate, ReturnDate, ExceedDay, ExceedFund) and its
    // bound values.
    QString unpaidFinesSql() const;
    QVariantList unpaidFinesBinds() const;

    // Chooses the loan of a row of that list; no days are waived yet.
    void chooseLoan(const Row &loan);
    const std::optional<ChosenFine> &chosen() const { return m_chosen; }

    // The rate per day the chosen fine works out at; 0 for a loan without
    // overdue days.
    qint64 rate() const;
    // Waives days of the chosen loan, kept within 0 and its overdue days;
    // answers the days kept.
    int setWaivedDays(int days);
    int waivedDays() const { return m_waivedDays; }
    // The amount waived: the fine due x waived days / overdue days.
    qint64 waiver() const;
    // What is collected: the fine due less the waiver.
    qint64 collectable() const { return m_chosen ? m_chosen->due - waiver() : 0; }

    // Collects the chosen loan's fine from the reader named in the reader
    // box, who must be the one loaded. The loan row of that reader is marked
    // paid with the amount collected, in one transaction that must change
    // exactly that row; otherwise nothing is written and the refusal says
    // "存盘失败！". On success the amount is added to the total and the loan
    // is no longer chosen.
    RuleResult collect(const QString &readerBox);
    // The sum collected since the reader was loaded; empty before the first.
    const std::optional<qint64> &total() const { return m_total; }

private:
    void forgetLoan();

    const Session &m_session;
    const ItemKind &m_kind;
    Row m_reader;
    std::optional<ChosenFine> m_chosen;
    int m_waivedDays = 0;
    std::optional<qint64> m_total;
};

} // namespace circulation
