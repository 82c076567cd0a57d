#pragma once
#include "frame/RuleResult.h"

#include <QString>
#include <functional>

namespace db {
class Connection;
}
class InputCodeDictionary;

namespace admin {

// Fills in the missing input codes (pinyin, wubi, stroke-wubi) of the books,
// magazines and readers chosen. A row keeps the codes it has; a row without a
// name gets none. Books and magazines are taken in code order, at most the
// first 100,000 of each; readers all.
struct RegenerationKinds {
    bool books = false;
    bool magazines = false;
    bool readers = false;
};

// Told the row reached and the rows of the current kind while the work runs.
using RegenerationProgress = std::function<void(int done, int total)>;

// Refuses to run over a damaged dictionary, which gives no codes: the rows
// would stay without them and be counted as done.
RuleResult CheckRegeneration(const InputCodeDictionary &dictionary);

// Writes every generated row in one transaction, through one prepared
// statement per kind, and returns the number of rows written. Raises DbError
// on failure, with nothing written. Over a damaged dictionary writes nothing.
int RegenerateInputCodes(const db::Connection &connection, const InputCodeDictionary &dictionary,
    const RegenerationKinds &kinds, const RegenerationProgress &progress = {});

} // namespace admin
