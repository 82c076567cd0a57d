#pragma once
#include <QList>
#include <QString>

// One master field item of a bill structure: a field the bill shows, with
// its caption, rules and lookups.
struct TMstSection {
    // A field name, or an expression followed by " as " and an alias.
    QString FieldName;
    QString CFieldName;
    QString TableName;
    // A table name, optionally followed by "[" source expression "]".
    QString LookUp;
    QString DefaultValue;
    bool IsReadOnly = false;
    bool CanNull = true;
    QString MaxValue;
    QString MinValue;
    bool Visible = false;
    // The field whose lookup fills this one, optionally followed by "["
    // source column "]".
    QString LookupKey;
    // The edit-button action.
    QString ActionType;
    int displaySize = 0;
    // A rights key: the item is left out for an operator barred from it.
    QString RightField;
    // The vertical grid that shows the field on a form.
    QString DBControl;

    // The alias after " as ", else FieldName.
    QString ResultName() const;
    // What the lookup compares: the expression before " as " (with its
    // blank), else the part of LookUp in brackets, else FieldName.
    QString SourceExpression() const;
    // LookUp up to its "[" (all of it without one).
    QString LookupTable() const;

    bool operator==(const TMstSection &) const = default;
};

// One search condition of a bill structure.
struct TFindsection {
    QString FieldName;
    QString CFieldName;
    QString TableName;
    QString OperateChar;
    QString logicChar;
    QString FieldValue;
    QString FieldType;
    QString InPutType;

    bool operator==(const TFindsection &) const = default;
};

using TMstSections = QList<TMstSection>;
using TFindSections = QList<TFindsection>;

// Index of the item whose result name equals the name, ignoring case; -1
// when there is none.
int FindMstSection(const TMstSections &sections, const QString &name);
