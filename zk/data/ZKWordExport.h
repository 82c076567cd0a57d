#pragma once
#include <QString>

class TZKDBGrid;
class QTextDocument;

// Writes the grid's visible columns and every record as a table into the
// grid's word-processor document, below what earlier exports of the same
// grid wrote there: the heading text, a title row, one row per record (a
// Yes/No field as "是" or "否"), an empty line and the closing text. The
// document is saved as an OpenDocument text and opened with the desktop's
// word processor; when that fails the operator is told "WORD没有正确安装！"
// and the result is false.
bool ExportGridToWord(TZKDBGrid &grid, const QString &heading, const QString &closing);

// The document the grid's exports wrote so far; nullptr before the first.
const QTextDocument *GridWordDocument(const TZKDBGrid &grid);
// The file the document is saved to; empty before the first export.
QString GridWordFileName(const TZKDBGrid &grid);
