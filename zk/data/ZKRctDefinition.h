#pragma once
#include "ZKRctSections.h"

// What a bill structure stores: its field items, its search conditions,
// the table its rows are saved to and the SQL that reads them.
struct TRctStrDefinition {
    TMstSections MstSections;
    TFindSections FindSections;
    QString MstTableName;
    QString MstCondition;
    QString GenCondition;
    // The row SQL in the server form and in the generic form.
    QString SQLMstSQL;
    QString GenMstSQL;
    // The field that numbers the rows.
    QString ItemField;
    QString ConditionRemark;

    bool operator==(const TRctStrDefinition &) const = default;
};
