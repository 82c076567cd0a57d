/*
 * Shared steps for the data grids, each a free function over a data set or a grid. They check the
 * link, test whether a set can be changed, move and delete records, advance a shift-selection,
 * walk Tab stops, turn typed text into field values and drive the input-code pad. The functions
 * keep no state of their own: callers pass in their selection flag, anchor and callbacks.
 */
#include "ZKDataGridSteps.h"

#include "ZKColumnBase.h"
#include "ZKCustomGrid.h"
#include "ZKInplaceEdit.h"
#include "ZKRctStr.h"
#include "dataset/DataSet.h"
#include "text/DateText.h"
#include "zk/controls/ZKIMEPad.h"

#include <QDateTime>
#include <algorithm>

bool GridLinkActive(const data::DataSet *dataSet)
{
    return dataSet && dataSet->isActive();
}

// A set can be changed when at least one of its fields is writable; a set with no fields cannot.
bool GridCanModify(const data::DataSet *dataSet)
{
    if (!GridLinkActive(dataSet))
        return false;
    const QList<data::Field> &fields = dataSet->fields();
    return std::any_of(fields.cbegin(), fields.cend(), [](const data::Field &field) { return !field.readOnly; });
}

// A record counts as blank only in Insert state with every value null; any other state gives
// false.
bool GridInsertIsBlank(const data::DataSet *dataSet)
{
    if (!GridLinkActive(dataSet) || dataSet->state() != data::DataSet::State::Insert)
        return false;
    for (int f = 0; f < dataSet->fields().size(); ++f) {
        if (!dataSet->value(f).isNull())
            return false;
    }
    return true;
}

// A blank new record is cancelled before the move. The target is clamped at 0, and past the rows
// read so far it is clamped to the last record. For example, recNo 3 with distance -5 gives 0.
void GridMoveDataSetBy(data::DataSet *dataSet, int distance)
{
    if (!GridLinkActive(dataSet) || dataSet->isEmpty())
        return;
    if (GridInsertIsBlank(dataSet))
        dataSet->cancel();
    int target = std::max(0, dataSet->recNo() + distance);
    if (target >= dataSet->rowsRead())
        target = std::min(target, dataSet->recordCount() - 1);
    dataSet->moveTo(target);
}

bool GridOnLastRow(const data::DataSet &dataSet)
{
    // True only when the current record is at or past both the last row read and the last record.
    return dataSet.recNo() >= dataSet.rowsRead() - 1 && dataSet.recNo() >= dataSet.recordCount() - 1;
}

// On the first call the current record becomes the anchor, is marked, and true is returned. On
// later calls order is +1, 0 or -1 for a current record after, on or before the anchor. Moving
// toward the anchor unmarks the record being left and returns false; otherwise the caller marks
// the record reached. For example, with order 1 and direction -1, order equals -direction, so the
// current record is unmarked.
bool GridShiftSelectStep(data::DataSet &dataSet, bool &selecting, qint64 &anchor, int direction,
    const std::function<void(bool marked)> &markCurrent)
{
    if (!selecting) {
        anchor = dataSet.bookmark();
        markCurrent(true);
        selecting = true;
        return true;
    }
    const int anchorRow = dataSet.rowOfBookmark(anchor);
    const int order = (dataSet.recNo() > anchorRow) - (dataSet.recNo() < anchorRow);
    const bool markAfter = order != -direction;
    if (!markAfter)
        markCurrent(false);
    return markAfter;
}

void GridDeleteMarked(data::DataSet &dataSet, const QList<qint64> &marks, bool fromFirst)
{
    QList<int> rows;
    for (const qint64 mark : marks) {
        const int row = dataSet.rowOfBookmark(mark);
        // Bookmarks that are no longer found, and duplicate rows, are skipped.
        if (row >= 0 && !rows.contains(row))
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    // Rows run in ascending order when fromFirst is set and in descending order otherwise; in
    // descending order the adjustment below never applies.
    if (!fromFirst)
        std::reverse(rows.begin(), rows.end());
    // For example, with marks on rows 2 and 5, deleting row 2 turns the second entry into 4. A row
    // that cannot be reached is skipped.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int row = rows.at(i);
        if (!dataSet.moveTo(row))
            continue;
        dataSet.deleteRecord();
        // The rows below the deleted one move up by one.
        for (qsizetype later = i + 1; later < rows.size(); ++later) {
            if (rows.at(later) > row)
                --rows[later];
        }
    }
}

void GridTabStep(int from, int first, int last, bool forward, const std::function<void(int direction)> &wrapRecord,
    const std::function<bool(int place)> &canStop, const std::function<void(int place)> &moveTo)
{
    const int count = last + 1;
    int place = from;
    // Coming back to the starting row ends the walk without a move; the step count also bounds the
    // walk.
    for (int step = 0; step <= 2 * count + 2; ++step) {
        place += forward ? 1 : -1;
        if (place > last) {
            wrapRecord(1);
            place = first;
        } else if (place < first) {
            wrapRecord(-1);
            place = last;
        }
        if (place == from)
            return;
        if (canStop(place)) {
            moveTo(place);
            return;
        }
    }
}

QVariant GridCellValue(const data::Field &field, const QString &text)
{
    // Empty text gives a null value. Date and date-time fields parse the text and throw
    // DataSetError when it is not a valid date; any other type gets the text unchanged.
    if (text.isEmpty())
        return {};
    if (field.type == data::FieldType::Date) {
        const QDate day = text::ReadTypedDate(text);
        if (!day.isValid())
            throw data::DataSetError(text::InvalidDateText());
        return day;
    }
    if (field.type == data::FieldType::DateTime) {
        const QDateTime moment = text::ReadTypedDateTime(text);
        if (!moment.isValid())
            throw data::DataSetError(text::InvalidDateText());
        return moment;
    }
    return text;
}

void GridOfferCellText(
    TZKCustomGrid &grid, TZkIMEPad &pad, const TGridCellTextHandler &handler, const QString &cellText)
{
    // The candidates are cleared before the handler fills them, and the pad pops up under the open
    // editor even when no handler is set.
    pad.Items.clear();
    if (handler)
        handler(cellText, pad);
    if (TZKInplaceEdit *editor = grid.InplaceEditor())
        pad.PopupUnder(*editor);
}

void GridTakePadClick(TZKCustomGrid &grid, TZkIMEPad &pad, const TZKColumnBase *column,
    const std::function<QString(int itemIndex)> &codeOf)
{
    // Only an IMEControl column takes a code, and an ItemIndex of 0 or below gives empty text.
    // Either way the pad is emptied and focus goes to its edit control.
    if (column && column->IMEControl) {
        const QString code = pad.ItemIndex > 0 ? codeOf(pad.ItemIndex) : QString();
        if (TZKInplaceEdit *editor = grid.InplaceEditor())
            editor->setText(code);
        grid.SetEditText(grid.currentIndex(), code);
    }
    pad.Items.clear();
    pad.ItemIndex = 0;
    if (QWidget *edit = pad.EditControl())
        edit->setFocus();
}

bool GridStructureTakesText(data::DataSet *dataSet, int row, int field, const QString &text)
{
    auto *structure = qobject_cast<TZKRctStr *>(dataSet);
    if (!structure)
        return false;
    // Only a TZKRctStr takes text this way. It moves to the row when needed and goes from Browse
    // into Edit before SetFieldText runs.
    if (structure->recNo() != row)
        structure->moveTo(row);
    if (structure->state() == data::DataSet::State::Browse)
        structure->edit();
    structure->SetFieldText(field, text);
    return true;
}
