#pragma once
#include "db/Condition.h"

#include <QString>

namespace data {
class PagedDataSet;
}

namespace db {
class Connection;
}

namespace circulation {

// The readers a reader list shows: its search, and at most so many rows in
// card number order (0: every row found).
struct ReaderSelection {
    db::Condition condition;
    int limit = 0;
};

// The card rules printed on the back of a card until others are stored.
QString DefaultCardMemo();
// The card rules stored with the library's settings (AcctInfo.Rcardmemo);
// the default wording while none is stored.
QString LoadCardMemo(const db::Connection &connection);
void SaveCardMemo(const db::Connection &connection, const QString &memo);

// Opens the readers of a selection, in card number order, with what a card
// prints: Code, Name, Sax, SortCode, Department, CardId, RegDate and the
// photo (PhotoBmp).
void OpenReaderCards(data::PagedDataSet &rows, const ReaderSelection &selection);

} // namespace circulation
