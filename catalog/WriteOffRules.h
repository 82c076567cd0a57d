#pragma once
#include "db/Condition.h"
#include "frame/RowValues.h"
#include "frame/RuleResult.h"

#include <QString>
#include <QVariant>
#include <optional>

class Session;
struct ItemKind;

namespace catalog {

// What the write-off dialog shows of a copy.
struct WrittenOffCopy {
    bool found = false;
    QString name;
    QString source; // the publisher of a book, the editors of a magazine
    QVariant price; // null when there is no such copy
    QString orderYear; // magazines
    QString issue; // magazines
};

// The write-offs of one kind, book or magazine. A written-off copy is marked
// 报废; it gets its state back (外借 with an open loan, on the shelf without)
// once no write-off of its barcode is left. Every write runs inside the
// caller's transaction, so a copy's state changes only together with the
// write-off rows.
class WriteOffRules {
public:
    WriteOffRules(const Session &session, const ItemKind &kind);

    // The barcode is required; the copy need neither exist nor be on the shelf.
    RuleResult checkSave(const Row &writeOff) const;
    WrittenOffCopy copy(const QString &barcode) const;
    // The reader's name; empty when there is no such reader.
    QString readerName(const QString &code) const;

    // Before the write-off row is written: its copy is marked 报废. When an
    // existing write-off moves to another barcode, the copy it named before
    // gets its state back unless another write-off still names it. The
    // copies' rows are held first, in code order, as a code change holds
    // the copy before it moves the write-offs. Throws, and nothing is to be
    // written, when the copy shown (copyShown) is no longer under the
    // barcode, or the write-off is gone or was moved to another barcode
    // since it was read.
    void beforeSave(const Row &writeOff, bool copyShown) const;
    // Deletes the write-off of the Id and gives its copy the state back
    // unless another write-off still names it. Throws RowChanged, naming
    // the barcode shown, and nothing is written, when the write-off is gone
    // or was moved to another barcode meanwhile.
    void remove(qint64 id, const QString &shownCode) const;

private:
    // Holds the copy's row for the transaction; false when there is none.
    bool holdCopy(const QString &barcode) const;
    // The barcode the write-off names, its row held when asked; none when
    // the row is gone.
    std::optional<QString> storedCode(const QVariant &id, bool hold) const;
    void restoreUnlessWrittenOff(const QString &barcode, const QVariant &exceptId) const;

    const Session &m_session;
    const ItemKind &m_kind;
};

// The list's quick search: the barcode holding the copy text or, when that
// is empty, the reader code holding the reader text; empty when both are.
db::Condition WriteOffQuickSearch(const QString &copyText, const QString &readerText);

} // namespace catalog
