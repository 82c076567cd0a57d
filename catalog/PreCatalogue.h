#pragma once
#include "db/Condition.h"
#include "frame/RuleResult.h"

#include <QString>

class Session;

namespace catalog {

// The answer of a transfer: the refusal, or the Id of the new copy.
struct TransferResult {
    RuleResult result = RuleResult::Ok();
    qint64 copyId = 0;
};

// The pre-catalogue: records without barcode that become catalogued copies
// when the copies arrive.
class PreCatalogue {
public:
    explicit PreCatalogue(const Session &session);

    // Catalogues the record under the barcode (blanks around it dropped): a
    // new copy in the library with the record's descriptive columns and the
    // input codes of its title. Unless the record is kept for further
    // copies it leaves the pre-catalogue in the same transaction, so a
    // failure changes neither table.
    TransferResult transfer(qint64 recordId, const QString &barcode, bool keepRecord) const;

    // Deletes the records that match the condition the list shows them by;
    // an empty condition is every record. Returns how many went.
    int deleteShown(const db::Condition &shown) const;

private:
    const Session &m_session;
};

} // namespace catalog
