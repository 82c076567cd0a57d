/*
 * Loads, saves and applies a bill structure and keeps the rows being edited in the in-memory
 * table. PrepareFields must come first: it loads the structure, builds the fields from the row SQL
 * opened for no rows, and switches on the text handlers. Typed text then goes through SetFieldText
 * to LookupSetText, which may fill other fields and cascade through their own lookups; new rows
 * get their item defaults and a number. SaveRows writes the rows to the save table, and
 * SetupGridColumns and SaveGridLayoutToStructure carry the field items to and from a grid.
 */
#include "ZKRctStr.h"

#include "ZKADODB.h"
#include "ZKDBGrid.h"
#include "ZKSharedModule.h"
#include "ZKStream.h"
#include "dataset/FieldText.h"
#include "dataset/Money.h"
#include "dataset/QueryDataSet.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "prompt/Prompter.h"
#include "zk/controls/MessageBox.h"

#include <QDateTime>

namespace {

TZKRctStr::TItemPickEvent &programItemPicker()
{
    // One picker shared by every structure. SetItemPicker replaces it for all of them.
    static TZKRctStr::TItemPickEvent picker;
    return picker;
}

ZkFieldType memTypeOf(data::FieldType type)
{
    switch (type) {
    case data::FieldType::String:
        return ZkFieldType::String;
    case data::FieldType::Memo:
        return ZkFieldType::Memo;
    case data::FieldType::SmallInt:
        return ZkFieldType::SmallInt;
    case data::FieldType::Integer:
        return ZkFieldType::Integer;
    // The rows' own key is given by the save table, not by this table.
    case data::FieldType::AutoInc:
        return ZkFieldType::Integer;
    case data::FieldType::Float:
        return ZkFieldType::Float;
    case data::FieldType::Currency:
        return ZkFieldType::Currency;
    case data::FieldType::Boolean:
        return ZkFieldType::Boolean;
    case data::FieldType::Date:
        return ZkFieldType::Date;
    case data::FieldType::DateTime:
        return ZkFieldType::DateTime;
    case data::FieldType::Blob:
        return ZkFieldType::Blob;
    }
    // Reached only for a type value the switch does not list.
    return ZkFieldType::String;
}

// Code fields whose unknown code opens the item picker.
bool opensItemPicker(const QString &field)
{
    // Only these three names, ignoring case, open the picker.
    for (const char *name : {"ItemCode", "CCode", "SCode"}) {
        if (field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

const QString kNumberField = QStringLiteral("ItemIndex");
const QString kNumberIndex = QStringLiteral("Itemidx");

} // namespace

db::Condition InsertSqlCondition(const QString &sql, const db::Condition &condition)
{
    const qsizetype where = sql.indexOf(QStringLiteral("WHERE"), 0, Qt::CaseInsensitive);
    if (where < 0)
        return {sql + QStringLiteral(" Where ") + condition.sql, condition.binds};
    QString statement = sql;
    // The insert goes after the five letters of "WHERE": "… WHERE a=1" with "b=?" becomes "… WHERE
    // b=? and  a=1".
    statement.insert(where + 5, u' ' + condition.sql + QStringLiteral(" and "));
    return {statement, condition.binds};
}

TZKRctStr::TZKRctStr(QObject *parent)
    : TZkMemTable(parent)
{
    OnNewRecord = [this](TZKCustomMemTable &) { applyNewRowDefaults(); };
    OnZKSetText = [](TZKRctStr &structure, int field, const QString &text) { structure.LookupSetText(field, text); };
    OnPickItem = [](TZKRctStr &structure, int field, const QString &text) {
        // The shared picker is looked up when the event fires, so a picker set later still reaches
        // structures built earlier.
        if (programItemPicker())
            programItemPicker()(structure, field, text);
    };
}

void TZKRctStr::SetItemPicker(TItemPickEvent picker)
{
    programItemPicker() = std::move(picker);
}

QString TZKRctStr::MstSQL() const
{
    // Kind 0 takes the server-form SQL; any other kind takes the generic form.
    return TZKSharedModule::instance().DatabaseKind == 0 ? SQLMstSQL : GenMstSQL;
}

void TZKRctStr::ClearStructure()
{
    // Resets only the definition part; the rows, the fields and the remembered code stay.
    static_cast<TRctStrDefinition &>(*this) = TRctStrDefinition();
}

void TZKRctStr::LoadStructure(const QString &code)
{
    const db::Connection &connection = TZKSharedModule::instance().RequireConnection();
    const QVariant stored = connection.scalar(QStringLiteral("SELECT RctData FROM tRctStr WHERE RctCode = ?"), {code});
    // With no row, or a null RctData, the current structure stays, but the code is remembered all
    // the same.
    if (!stored.isNull())
        static_cast<TRctStrDefinition &>(*this) = TZKStream::Read(stored.toByteArray());
    m_code = code;
}

bool TZKRctStr::SaveStructure(const QString &code)
{
    const db::Connection &connection = TZKSharedModule::instance().RequireConnection();
    // Succeeds only when an existing row was updated.
    return connection.exec(
               QStringLiteral("UPDATE tRctStr SET RctData = ? WHERE RctCode = ?"), {TZKStream::Write(*this), code})
        > 0;
}

db::Condition TZKRctStr::RowQuery(const db::Condition &condition, int rowLimit) const
{
    db::Condition statement{MstSQL().trimmed(), {}};
    if (!condition.isEmpty())
        statement = InsertSqlCondition(statement.sql, condition);
    // The engines' row limit closes the statement.
    if (rowLimit > 0)
        statement.sql += QStringLiteral(" LIMIT %1").arg(rowLimit);
    return statement;
}

void TZKRctStr::OpenEmpty(const QString &code, data::QueryDataSet &query)
{
    LoadStructure(code);
    const QString sql = MstSQL().trimmed();
    // Without row SQL the query is left as it was, closed or open.
    if (sql.isEmpty())
        return;
    query.close();
    query.setSql(sql + QStringLiteral(" LIMIT 0"));
    query.open();
}

void TZKRctStr::OpenWith(const db::Condition &condition, data::QueryDataSet &query, int rowLimit)
{
    const db::Condition statement = RowQuery(condition, rowLimit);
    query.close();
    query.setSql(statement.sql, statement.binds);
    query.open();
}

bool TZKRctStr::PrepareFields(const QString &code, bool numbered)
{
    if (code.isEmpty())
        prompt::info(QStringLiteral("RctStr 不能为空"));
    data::QueryDataSet query(TZKSharedModule::instance().RequireConnection());
    try {
        // A database error is swallowed here; the query then stays inactive and the check below
        // shows the row SQL and returns false.
        OpenEmpty(code, query);
    } catch (const EZKStreamError &e) {
        prompt::info(QString::fromStdString(e.what()));
        return false;
    } catch (const db::DbError &) {
    }
    if (!query.isActive()) {
        prompt::info(MstSQL());
        return false;
    }
    // The table is closed before its field and index definitions are replaced.
    Close();
    FieldDefs().clear();
    IndexDefs().clear();
    bool hasNumber = false;
    for (const data::Field &field : query.fields()) {
        FieldDefs() << ZkFieldDef{field.name, memTypeOf(field.type), field.size, false};
        hasNumber = hasNumber || field.name.compare(kNumberField, Qt::CaseInsensitive) == 0;
    }
    if (numbered) {
        // The rows' numbers live in ItemIndex: a row SQL without it still numbers them.
        if (!hasNumber)
            FieldDefs() << ZkFieldDef{kNumberField, ZkFieldType::Integer, 0, false};
        // Rows are kept in number order through this index.
        IndexDefs() << ZkIndexDef{kNumberIndex, kNumberField, QString(), {}};
        SetIndexName(kNumberIndex);
        ItemField = QStringLiteral("itemindex");
    }
    // Display format, label and required flag can only be set on fields of the created, open
    // table.
    CreateTable();
    Open();
    for (int f = 0; f < FieldCount(); ++f) {
        // Money shows two decimals with thousands separators.
        if (Field(f).type == ZkFieldType::Currency || Field(f).type == ZkFieldType::BCD)
            Field(f).displayFormat = QStringLiteral("#,##0.00");
        if (const TMstSection *section = sectionOf(f)) {
            Field(f).displayLabel = section->CFieldName;
            Field(f).required = !section->CanNull;
        }
    }
    // From here on, SetFieldText and the new-row defaults run the set-text handler.
    m_textHandlers = true;
    return true;
}

const TMstSection *TZKRctStr::sectionOf(int field) const
{
    const int i = FindMstSection(MstSections, fields().at(field).name);
    // The pointer refers into MstSections and is valid only while that list is unchanged.
    return i < 0 ? nullptr : &MstSections.at(i);
}

void TZKRctStr::applyNewRowDefaults()
{
    for (int f = 0; f < FieldCount(); ++f) {
        const TMstSection *section = sectionOf(f);
        const ZkFieldType type = TZkMemTable::Field(f).type;
        // Fields without an item, auto-increment fields and blobs keep whatever the table gives
        // them.
        if (!section || type == ZkFieldType::AutoInc || ZkIsBlobType(type))
            continue;
        const bool boolean = type == ZkFieldType::Boolean;
        // A boolean starts false even when its item has no default.
        if (boolean)
            setValue(f, false);
        // Quotes are stripped, so a default of "'1'" becomes "1".
        const QString preset = QString(section->DefaultValue).remove(u'\'').trimmed();
        if (preset.isEmpty())
            continue;
        if (boolean) {
            setValue(f, preset == u"1" || preset.compare(u"True", Qt::CaseInsensitive) == 0);
            continue;
        }
        // This preset gives today's date, or today at midnight for a date-time field; on any other
        // field type it is assigned as plain text.
        if (preset == u"系统时间" && type == ZkFieldType::Date)
            setValue(f, QDate::currentDate());
        else if (preset == u"系统时间" && type == ZkFieldType::DateTime)
            setValue(f, QDateTime(QDate::currentDate(), QTime(0, 0)));
        else
            AssignText(f, preset);
        // Re-sending the field its own text runs its lookup, so a default code also fills the
        // fields that depend on it.
        if (m_textHandlers && OnZKSetText)
            SetFieldText(f, FieldText(f));
    }
    const int number = ItemField.isEmpty() ? -1 : fieldIndex(ItemField);
    // The number field takes RecordCount() + 1 whenever ItemField names an existing field.
    if (number >= 0)
        setValue(number, RecordCount() + 1);
}

void TZKRctStr::deleteRecord()
{
    TZkMemTable::deleteRecord();
    // Only when ItemField names an existing field.
    if (!ItemField.isEmpty() && fieldIndex(ItemField) >= 0)
        renumberRows();
}

void TZKRctStr::renumberRows()
{
    const int number = fieldIndex(ItemField);
    const int kept = recNo();
    disableControls();
    try {
        // Only rows whose number differs from their position are edited: after deleting the second
        // of rows 1, 2, 3, the row numbered 3 becomes 2.
        for (int row = 0; row < recordCount(); ++row) {
            moveTo(row);
            if (value(number).toInt() != row + 1) {
                edit();
                setValue(number, row + 1);
                post();
            }
        }
        // The kept position is clamped to the last row, since the table may now be one row
        // shorter.
        if (kept >= 0)
            moveTo(std::min(kept, recordCount() - 1));
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

QString TZKRctStr::FieldText(int field, bool displayText) const
{
    QString text = data::FieldValueText(fields().at(field).type, value(field));
    if (OnZKGetText)
        OnZKGetText(const_cast<TZKRctStr &>(*this), field, text, displayText);
    return text;
}

void TZKRctStr::AssignText(int field, const QString &text)
{
    setValue(field, data::FieldValueFromText(fields().at(field).type, text));
}

void TZKRctStr::SetFieldText(int field, const QString &text)
{
    // A lookup that fills a field whose own lookup leads back to the same
    // text assigns plainly; the item picker writing another code into the
    // field it was opened from runs the lookup again.
    const std::pair<int, QString> typing{field, text};
    // The same field and text already on the stack means a lookup cycle; that call assigns plainly
    // instead of recursing.
    if (!m_textHandlers || !OnZKSetText || m_settingText.contains(typing)) {
        AssignText(field, text);
        return;
    }
    m_settingText << typing;
    try {
        OnZKSetText(*this, field, text);
    } catch (...) {
        // The entry is removed on an exception too, or the pair would stay blocked.
        m_settingText.removeOne(typing);
        throw;
    }
    m_settingText.removeOne(typing);
}

void TZKRctStr::LookupSetText(int field, const QString &text)
{
    // Numeric fields never run a lookup.
    const TMstSection *section = data::isNumeric(fields().at(field).type) ? nullptr : sectionOf(field);
    if (!section) {
        AssignText(field, text);
        return;
    }
    const QString table = section->LookupTable();
    // The lookup counts as foreign only when its table differs from the item's own TableName.
    const bool ownTable = !table.isEmpty() && table.compare(section->TableName, Qt::CaseInsensitive) != 0;
    const bool action = !section->ActionType.isEmpty();
    const bool changed = text != FieldText(field);
    // For an action field whose text did not change and whose lookup is not foreign, nothing is
    // written at all.
    if (action && !changed && !ownTable)
        return;
    if (table.isEmpty() || (!ownTable && !action)) {
        AssignText(field, text);
        return;
    }

    // The items this field's lookup fills, with the columns they take.
    const QString name = fields().at(field).name;
    QList<int> targets;
    QStringList columns;
    for (const TMstSection &item : std::as_const(MstSections)) {
        if (&item == section)
            continue;
        const QString &key = item.LookupKey;
        const qsizetype open = key.indexOf(u'[');
        QString column;
        // A key "Code[Name]" takes column Name; a plain key "Code" takes the item's own source
        // expression.
        if (open >= 0 && key.left(open).compare(name, Qt::CaseInsensitive) == 0) {
            const qsizetype close = key.indexOf(u']', open + 1);
            column = key.mid(open + 1, close < 0 ? -1 : close - open - 1);
        } else if (open < 0 && key.compare(name, Qt::CaseInsensitive) == 0) {
            column = item.SourceExpression();
        } else {
            continue;
        }
        columns << column;
        // An item whose result name is not a field of this table gives -1 and is skipped when the
        // values are written.
        targets << fieldIndex(item.ResultName());
    }
    if (columns.isEmpty()) {
        AssignText(field, text);
        return;
    }

    const QString sql = QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM ") + table
        + QStringLiteral(" WHERE ") + section->SourceExpression() + QStringLiteral(" = ?");
    QVariant found;
    // With one column the found value is that column; with more it is a list in column order.
    const int count = RunValueQuery(TZKSharedModule::instance().RequireConnection(), sql, {text.trimmed()}, found);
    const QVariantList values = count == 0 ? QVariantList()
        : columns.size() == 1              ? QVariantList{found}
                                           : found.toList();
    for (int i = 0; i < targets.size(); ++i) {
        const int target = targets.at(i);
        // The empty-result branches run at the first target. Picker and SItemCode cases assign the
        // typed text and return; otherwise every target is cleared.
        if (values.isEmpty()) {
            if (!text.isEmpty() && opensItemPicker(name)) {
                AssignText(field, text);
                if (OnPickItem)
                    OnPickItem(*this, field, text);
                return;
            }
            if (name.compare(u"SItemCode", Qt::CaseInsensitive) == 0) {
                AssignText(field, text);
                return;
            }
            if (target >= 0)
                setValue(target, QVariant());
            continue;
        }
        if (target < 0)
            continue;
        setValue(target, values.value(i));
        // Every target except ItemName is re-sent its new text, so its own lookup cascades.
        if (fields().at(target).name.compare(u"ItemName", Qt::CaseInsensitive) != 0)
            SetFieldText(target, FieldText(target));
    }
    // The typed field is assigned last, after its targets.
    AssignText(field, text);
}

bool TZKRctStr::SaveRows(const db::Condition &condition, bool single)
{
    m_lastError.clear();
    try {
        // A pending edit is posted first so the current row is saved as shown.
        if (state() == State::Edit || state() == State::Insert)
            post();
        const db::Connection &connection = TZKSharedModule::instance().RequireConnection();
        // Without a commit, the transaction is destroyed while the exception leaves this block.
        db::Transaction transaction(connection);
        if (!single && !condition.isEmpty()) {
            // Without single, the rows of the condition are deleted and every row is appended
            // anew. An empty condition deletes nothing.
            connection.exec(QStringLiteral("DELETE FROM ") + MstTableName + QStringLiteral(" WHERE ") + condition.sql,
                condition.binds);
        }
        data::QueryDataSet rows(connection);
        rows.setUpdateTable(MstTableName);
        // An empty condition opens the save table for no rows, so single then always appends.
        if (condition.isEmpty())
            rows.setSql(QStringLiteral("SELECT * FROM ") + MstTableName + QStringLiteral(" LIMIT 0"));
        else
            rows.setSql(QStringLiteral("SELECT * FROM ") + MstTableName + QStringLiteral(" WHERE ") + condition.sql
                    + QStringLiteral(" LIMIT 1"),
                condition.binds);
        rows.open();
        // Every field of the current row that the save table also has.
        const auto copyCurrentRow = [&] {
            const int row = recNo();
            for (int to = 0; to < rows.fields().size(); ++to) {
                const data::Field &column = rows.fields().at(to);
                const int from = fieldIndex(column.name);
                // Read-only columns and columns this table lacks are left to the database.
                if (column.readOnly || from < 0)
                    continue;
                const bool money = fields().at(from).type == data::FieldType::Currency && value(from).isValid();
                // Currency values are written as money text rather than as the stored variant.
                rows.setValue(to, money ? QVariant(money::toText(moneyAt(row, from))) : value(from));
            }
            rows.post();
        };
        if (single) {
            // A code not saved before gets its row.
            if (rows.isEmpty())
                rows.append();
            else
                rows.edit();
            copyCurrentRow();
        } else {
            const int kept = recNo();
            disableControls();
            try {
                for (int row = 0; row < recordCount(); ++row) {
                    moveTo(row);
                    rows.append();
                    copyCurrentRow();
                }
            } catch (...) {
                // The kept row is restored before the error goes on.
                if (kept >= 0)
                    moveTo(kept);
                enableControls();
                throw;
            }
            if (kept >= 0)
                moveTo(kept);
            enableControls();
        }
        transaction.commit();
        return true;
    } catch (const std::exception &e) {
        // Only exceptions derived from std::exception are caught here.
        m_lastError = QString::fromStdString(e.what());
        return false;
    }
}

void TZKRctStr::SetupGridColumns(TZKDBGrid &grid)
{
    // Field positions are checked on the grid's own data source when it has one.
    const data::DataSet *shown = grid.DataSource() ? grid.DataSource() : this;
    const QStringList &barred = TZKSharedModule::instance().BarredFields;
    TZKDBGridColumns &columns = grid.Columns();
    columns.Clear();
    for (const TMstSection &section : std::as_const(MstSections)) {
        // Items whose rights key is barred for the operator get no column.
        if (!section.RightField.isEmpty() && barred.contains(section.RightField, Qt::CaseInsensitive))
            continue;
        const QString name = section.ResultName();
        const int f = shown->fieldIndex(name);
        if (f < 0) {
            prompt::info(name + QStringLiteral("不存在!!"));
            continue;
        }
        const data::Field &field = shown->fields().at(f);
        // Hidden items get no column, but their required flag below is still set.
        if (section.Visible) {
            TZKColumn *column = columns.Add();
            column->FieldName = name;
            column->Title.Caption = section.CFieldName;
            column->ReadOnly = section.IsReadOnly;
            if (section.displaySize > 0)
                column->Width = section.displaySize;
            if (name.compare(u"ItemName", Qt::CaseInsensitive) == 0) {
                column->IMEControl = true;
                // ItemName is always editable, whatever its item says.
                column->ReadOnly = false;
            }
            const bool editable = !column->ReadOnly && CanModify();
            // Editable action fields, writable date-time fields and every memo field get an
            // ellipsis button.
            const bool ellipsis = (editable && !section.ActionType.isEmpty())
                || (field.type == data::FieldType::DateTime && !field.readOnly) || field.type == data::FieldType::Memo;
            if (ellipsis)
                column->setButtonStyle(TZKColumnButtonStyle::cbsEllipsis);
            if (name.compare(kNumberField, Qt::CaseInsensitive) == 0) {
                column->Alignment = Qt::AlignCenter;
                QFont font = column->Font;
                font.setPointSize(12);
                font.setBold(true);
                column->Font = font;
                column->ReadOnly = true;
            }
        }
        // The required flag is set on this table's field, which may differ from the grid's source.
        const int own = fieldIndex(name);
        if (!section.CanNull && own >= 0)
            TZkMemTable::Field(own).required = true;
    }
    columns.Changed();
}

void SaveGridLayoutToStructure(TZKDBGrid &grid, TZKRctStr &structure, const QString &kind, bool ask)
{
    bool matched = false;
    TMstSections &sections = structure.MstSections;
    const TZKDBGridColumns &columns = grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const TZKColumn &column = *columns.Items(i);
        int at = FindMstSection(sections, column.FieldName);
        if (at < 0)
            continue;
        matched = true;
        // Items move into column order by swapping. With columns B, A and items A, B, column 0
        // finds B at 1 and swaps it to 0.
        if (i < sections.size() && at != i) {
            sections.swapItemsAt(i, at);
            at = i;
        }
        TMstSection &section = sections[at];
        // Without ask, a hidden column leaves Visible untouched; with ask, it is set false only
        // after a Yes.
        if (ask && !column.Visible
            && TZKMsgdlg::AskQuestion(QStringLiteral("是否真的要屏蔽字段!") + column.Title.Caption, QString(), 1)
                == QMessageBox::Yes)
            section.Visible = false;
        section.displaySize = column.Width;
    }
    // Saved only when at least one column matched an item.
    if (matched)
        structure.SaveStructure(kind);
}
