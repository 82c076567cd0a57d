#pragma once
#include "CatalogueListWindow.h"
#include "PreCatalogue.h"

class QCheckBox;

// 图书预编: the records waiting for their copies. Besides the catalogue
// list it imports MARC files, catalogues the current record under a barcode
// (转库, keeping the record for further copies when 保留副本 is ticked) and
// deletes every record shown.
class TFrmBookPreData : public TCatalogueList {
    Q_OBJECT
public:
    explicit TFrmBookPreData(QWidget *parent = nullptr);

    QToolButton *BtMarc = nullptr;
    QToolButton *Btzk = nullptr;
    QCheckBox *ChkZk = nullptr;
    QToolButton *BtDelAll = nullptr;

    void BtzkClick();
    void BtDelAllClick();

protected:
    void InitForm() override;
    void runRecordDialog(int mode) override;

private:
    void BtMarcClick();

    catalog::PreCatalogue m_records;
};
