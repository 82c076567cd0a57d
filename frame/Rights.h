#pragma once
#include <QString>
#include <array>

namespace db {
class Connection;
}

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
