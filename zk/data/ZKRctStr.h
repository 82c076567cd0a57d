#pragma once
#include "ZKRctDefinition.h"
#include "ZkMemTable.h"
#include "db/Condition.h"

#include <functional>

class TZKDBGrid;
namespace data {
class QueryDataSet;
}

// A bill structure: the description of one kind of business document or
// lookup (its field items, search conditions, row SQL and save table),
// stored in tRctStr under a code, and the in-memory table of the rows being
// edited. Its SQL and table names are the administrator's configuration and
// enter statements as text; every value typed by a user is bound.
class TZKRctStr : public TZkMemTable, public TRctStrDefinition {
    Q_OBJECT
public:
    // A field's text on its way out (displayText: for showing, not editing).
    using TZKGetTextEvent = std::function<void(TZKRctStr &, int field, QString &text, bool displayText)>;
    // A text typed into a field.
    using TZKSetTextEvent = std::function<void(TZKRctStr &, int field, const QString &text)>;
    // Opens the item picker for a text typed into a code field.
    using TItemPickEvent = std::function<void(TZKRctStr &, int field, const QString &text)>;

    explicit TZKRctStr(QObject *parent = nullptr);

    // The row SQL of the shared module's form.
    QString MstSQL() const;
    // The code the structure was loaded from.
    QString RctCode() const { return m_code; }

    // Empties both lists and every text.
    void ClearStructure();
    // Reads the tRctStr row of the code; its stored structure, when there is
    // one, replaces this one. Remembers the code. Raises EZKStreamError for a
    // stored structure it cannot read (this one then stays as it was).
    void LoadStructure(const QString &code);
    // Writes this structure into the tRctStr row of the code; never adds a
    // row. False when there is no such row.
    bool SaveStructure(const QString &code);

    // The row SQL with a row limit (0: none) and a condition: the condition
    // goes into the first WHERE, before what is there, or is added as one.
    db::Condition RowQuery(const db::Condition &condition, int rowLimit = 0) const;
    // Loads the structure of the code and opens the query on its row SQL
    // made to return no row (the fields alone). Nothing without row SQL.
    void OpenEmpty(const QString &code, data::QueryDataSet &query);
    // Opens the query on RowQuery.
    void OpenWith(const db::Condition &condition, data::QueryDataSet &query, int rowLimit = 0);
    // Builds this table's fields from the structure of the code (numbered:
    // rows carry their number in ItemIndex, kept in order). False, with the
    // reason shown, when the row SQL does not open.
    bool PrepareFields(const QString &code, bool numbered);
    // Writes the rows into MstTableName in one transaction on the business
    // connection: without single, the rows of the condition are replaced by
    // all rows; with single, the current row goes into the condition's row
    // (added when there is none). False, with everything rolled back, on any
    // error.
    bool SaveRows(const db::Condition &condition, bool single);
    // Why the last SaveRows failed (the engine's text).
    const QString &LastError() const { return m_lastError; }
    // The grid's columns from the field items.
    void SetupGridColumns(TZKDBGrid &grid);

    // The text handlers PrepareFields installs on every field; OnZKSetText
    // starts as the structure's lookup (LookupSetText).
    TZKGetTextEvent OnZKGetText;
    TZKSetTextEvent OnZKSetText;
    // The item picker a code the lookup does not find opens; starts as the
    // program's (SetItemPicker).
    TItemPickEvent OnPickItem;
    static void SetItemPicker(TItemPickEvent picker);

    // A typed text into a field: through the set-text handler once the
    // fields are prepared, else plainly. Needs edit or insert state.
    void SetFieldText(int field, const QString &text);
    // The text of a field, through the get-text handler when there is one.
    QString FieldText(int field, bool displayText = false) const;
    // The field takes the text as it is, converted to its type.
    void AssignText(int field, const QString &text);
    // The lookup behind a typed text: fills the fields whose items name
    // this one as their lookup key from the item's lookup table.
    void LookupSetText(int field, const QString &text);

    // Deleting a row renumbers the rest when there is an ItemField.
    void deleteRecord() override;

private:
    void applyNewRowDefaults();
    void renumberRows();
    const TMstSection *sectionOf(int field) const;

    QString m_code;
    QString m_lastError;
    bool m_textHandlers = false;
    QList<std::pair<int, QString>> m_settingText; // the set-text lookups running
};

// Puts a condition into a structure's row SQL with its values still bound:
// after the first WHERE (ignoring case), ahead of what was there and joined
// by "and", or appended after a new "Where". The stored SQL has no
// placeholders of its own, so the condition's binds are the statement's.
db::Condition InsertSqlCondition(const QString &sql, const db::Condition &condition);

// Stores a grid's column order, widths and hidden columns in the structure
// (asking before a column is hidden, when ask) and saves it under the kind.
void SaveGridLayoutToStructure(TZKDBGrid &grid, TZKRctStr &structure, const QString &kind, bool ask);
