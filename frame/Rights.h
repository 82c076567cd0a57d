#pragma once
#include <QString>
#include <array>

namespace db {
class Connection;
}

// The rights by number, as UserModule keeps them; the main window's commands
// and the rights window name them from here. Numbers 8 and 11 are unused.
namespace right {
enum : int {
    BookCatalogue = 0,
    BookClasses = 1,
    BookVocabulary = 2,
    Readers = 3,
    ReaderCategories = 4,
    ReaderVocabulary = 5,
    BookWriteOffs = 6,
    BookOrders = 7,
    BookLending = 9,
    BookFines = 10,
    BookLoanQuery = 12,
    BookReturnQuery = 13,
    BookOverdueList = 14,
    BookRanking = 15,
    BookDailyLists = 16,
    Operators = 17,
    Settings = 18,
    Backup = 19,
    Restore = 20,
    Clearing = 21,
    BookOperatorQuery = 22,
    MagzCatalogue = 23,
    MagzOrders = 24,
    MagzWriteOffs = 25,
    MagzLending = 26,
    MagzFines = 27,
    MagzLoanQuery = 28,
    MagzReturnQuery = 29,
    MagzOverdueList = 30,
    MagzRanking = 31,
    MagzDailyLists = 32,
    MagzOperatorQuery = 33,
    PreCatalogue = 34,
};
} // namespace right

// An operator's rights, numbers 0 to 34 as kept in UserModule.
class OperatorRights {
public:
    static constexpr int kCount = 35;

    bool allows(int right) const { return right >= 0 && right < kCount && m_granted[static_cast<size_t>(right)]; }
    void set(int right, bool granted);

private:
    std::array<bool, kCount> m_granted{};
};

// The operator's rows in UserModule. A right without a row is withheld, except
// for the built-in operator "Admin", for whom it is granted, so that a
// database can never lock everybody out.
OperatorRights LoadOperatorRights(const db::Connection &connection, const QString &operatorCode);

// True for the built-in operator's code, in any letter case.
bool IsBuiltInAdmin(const QString &operatorCode);
