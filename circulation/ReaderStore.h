#pragma once
#include "db/Condition.h"
#include "frame/RowValues.h"
#include "frame/RuleResult.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class Session;

namespace circulation {

// The boxes of the reader search dialog; an empty box adds nothing.
struct ReaderSearch {
    QString code;
    QString name; // matched against the name and its input codes
    QString category;
    QString department;
    QString telephone; // any of the three numbers
    QString address;
};

// How the reader picker matches its search text.
enum class ReaderPickMode {
    ByCode,
    ByName,
    ByDepartment
};

// A photo read from a file: its bytes, or the refusal when the file is no
// picture the program can show.
struct ReaderPhoto {
    RuleResult result = RuleResult::Ok();
    QByteArray bytes;
};

// The register of readers: the checks before a reader is saved or deleted
// and the writes that go with them, run inside the window's transaction.
// A reader's card number is the key every loan and write-off names, so a
// changed number is carried into those tables and a deleted reader takes
// the loan rows along.
class ReaderStore {
public:
    explicit ReaderStore(const Session &session);

    // The card number is free for the reader of the Id (a null Id: a new
    // reader); numbers differing only in letter case are the same number.
    RuleResult checkCode(const QString &code, const QVariant &id) const;
    // The category exists in ReaderType.
    RuleResult checkCategory(const QString &category) const;
    // Everything a save needs: the required fields, a free card number and
    // an existing category.
    RuleResult checkSave(const Row &row) const;
    // Inside the save transaction, before the row is written: when the
    // stored card number of an existing reader differs from the row's (also
    // in letter case only), every loan, reservation and write-off of the
    // reader moves to the new number.
    void beforeSave(const Row &row) const;
    // The card number the database holds for the reader; empty for none.
    QString storedCode(const QVariant &id) const;

    // A reader with an open loan of either kind stays.
    RuleResult checkDelete(const QString &code) const;
    // Inside the delete transaction, before the reader's row goes: holds the
    // reader's row against other desks, asks checkDelete again (a loan may
    // have been saved while the question was up) and, when it agrees, deletes
    // the reader's rows of both loan tables. On a refusal nothing is written.
    RuleResult beforeDelete(const QString &code) const;

    // The values a new reader starts with.
    Row newReader() const;

    static ReaderPhoto readPhoto(const QString &path);

private:
    const Session &m_session;
};

// The list's quick search: card number or name anywhere, input codes at the
// start. Empty for an empty text.
db::Condition QuickSearchCondition(const QString &text);
// The search dialog's condition: each filled box, all of them to match.
db::Condition ReaderSearchCondition(const ReaderSearch &search);
// The picker's condition for the mode; empty for an empty text.
db::Condition ReaderPickCondition(ReaderPickMode mode, const QString &text);
// The column the picker sorts by in the mode.
QString ReaderPickSort(ReaderPickMode mode);

} // namespace circulation
