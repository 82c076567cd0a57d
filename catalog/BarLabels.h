#pragma once
#include "LabelSheets.h"
#include "zk/data/ZkMemTable.h"

struct ItemKind;

namespace db {
class Connection;
}

namespace catalog {

// The two label lists of "打印条码书标" and which one prints: barcode labels
// (TblBarcode: Barcode, layout "PrintBar.rmf") or spine labels (TblBookmark:
// Scode1 class code, Scode2 running number, Scode3 volume, BarCode barcode;
// layout "PrintLab.rmf").
class BarLabels {
public:
    enum class Sheet {
        Barcodes,
        Spines
    };

    explicit BarLabels(const db::Connection &connection);

    Sheet sheet() const { return m_sheet; }
    void setSheet(Sheet sheet) { m_sheet = sheet; }
    // The layout file and the rows of the sheet that prints.
    QString layoutName() const;
    TZkMemTable &rows() { return m_sheet == Sheet::Barcodes ? TblBarcode : TblBookmark; }
    TZkMemTable &barcodes() { return TblBarcode; }
    TZkMemTable &spines() { return TblBookmark; }

    // Replaces the barcode labels by a numbered series; a refused range
    // leaves them as they were.
    RuleResult makeSeries(const QString &prefix, const QString &from, const QString &to, int copies);
    // Replaces the spine labels by those of the kind's copies whose barcodes
    // are the series' codes (the prefix and a number of the range).
    RuleResult makeSpines(const ItemKind &kind, const QString &prefix, const QString &from, const QString &to);

    // A scanned barcode for a reprint: the prefix (as typed) and the code.
    void addBarcode(const QString &prefix, const QString &code);
    // The spine label of a scanned copy; false, adding nothing, when no copy
    // of the kind has that barcode.
    bool addSpine(const ItemKind &kind, const QString &code);

private:
    void appendSpine(const SpineLabel &label);

    const db::Connection &m_connection;
    Sheet m_sheet = Sheet::Barcodes;
    TZkMemTable TblBarcode;
    TZkMemTable TblBookmark;
};

} // namespace catalog
