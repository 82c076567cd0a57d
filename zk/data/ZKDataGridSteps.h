#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class TZKCustomGrid;
class TZKColumnBase;
class TZkIMEPad;

namespace data {
class DataSet;
struct Field;
} // namespace data

// The steps the data grid and the vertical grid take alike on their data
// set and their input-code pad; each grid keeps its own way through rows
// or field rows.

// Whether the grid has a data set to show and it is open.
bool GridLinkActive(const data::DataSet *dataSet);
// Whether any field of the open data set may be written.
bool GridCanModify(const data::DataSet *dataSet);
// Whether the data set is inserting a record nobody has typed into.
bool GridInsertIsBlank(const data::DataSet *dataSet);
// Whether the current record is the last of the whole result: only one at
// the end of the rows read so far can be.
bool GridOnLastRow(const data::DataSet &dataSet);
// Moves the cursor by a number of records, stopping at either end; an
// insert nobody typed into is dropped rather than written. Rows a long
// result has not read yet are waited for only when the move goes past
// those read.
void GridMoveDataSetBy(data::DataSet *dataSet, int distance);

// Shift with a move in a multi-select grid, before the move: the first one
// marks the current record and anchors the range there; a later one moving
// back towards the anchor unmarks the record it leaves. True when the record
// the move reaches is to be marked.
bool GridShiftSelectStep(data::DataSet &dataSet, bool &selecting, qint64 &anchor, int direction,
    const std::function<void(bool marked)> &markCurrent);

// Deletes the records the marks name, each once. Every mark is resolved to
// its record before the first delete: a data set whose marks are row
// positions (the in-memory table) shifts the later ones with every delete.
// The records go from the first row to the last, or from the last to the
// first.
void GridDeleteMarked(data::DataSet &dataSet, const QList<qint64> &marks, bool fromFirst);

// Tab and Enter: from the place `from` among the places first to last (the
// columns, or the field rows) to the next one where canStop says the cursor
// may stop, in either direction; passing an end goes to the next or prior
// record (wrapRecord with +1 or -1) and on from the other end. Twice round
// at most: a full circle stops where it began. The place found goes to moveTo.
void GridTabStep(int from, int first, int last, bool forward, const std::function<void(int direction)> &wrapRecord,
    const std::function<bool(int place)> &canStop, const std::function<void(int place)> &moveTo);

// A bill structure takes a cell's typed text through its set-text lookup,
// on the cell's record in edit state: true when the data set is one and has
// taken it.
bool GridStructureTakesText(data::DataSet *dataSet, int row, int field, const QString &text);

// The value a cell's typed text gives its field: null for an empty text,
// dates and times as a librarian types them (text::ReadTypedDateTime).
// A text that is no date raises data::DataSetError, as a bad number does,
// before anything is written.
QVariant GridCellValue(const data::Field &field, const QString &text);

// The text of an input-code cell changed: the pad takes the handler's
// candidates and shows them under the cell's editor.
using TGridCellTextHandler = std::function<void(const QString &cellText, TZkIMEPad &pad)>;
void GridOfferCellText(
    TZKCustomGrid &grid, TZkIMEPad &pad, const TGridCellTextHandler &handler, const QString &cellText);
// A click on the input-code pad: in an input-code column the chosen
// candidate's code (from codeOf) becomes the cell's text; then the pad
// empties and its edit takes the focus back.
void GridTakePadClick(TZKCustomGrid &grid, TZkIMEPad &pad, const TZKColumnBase *column,
    const std::function<QString(int itemIndex)> &codeOf);
