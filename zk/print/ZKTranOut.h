#pragma once
#include "ExportTypes.h"
#include "ZKDataSetToDBF.h"
#include "ZKDataSetToHTML.h"
#include "ZKDatasetToText.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class TZKEdit;

namespace data {
class DataSet;
}

// "数据导出窗口": exports the rows of a grid as a word-processor document,
// a spreadsheet, a text file, an HTML page or a dBASE table, or previews
// them as a grid report. The grid hands over its data set, its shown
// columns and its own word-processor export and report preview.
class TFrmTranOut : public QDialog {
    Q_OBJECT
public:
    TFrmTranOut(data::DataSet *dataSet, const QList<zk::ExportColumn> &columns, std::function<void()> wordExport,
        QWidget *parent = nullptr);

    // The chosen format, 0 to 5 as the items are listed; -1 when none is.
    int ItemIndex() const;
    void setItemIndex(int index);

    QGroupBox *RGPSelect = nullptr;
    TZKEdit *EdtFileName = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnCancel = nullptr;
    TZKDatasetToText Text;
    TZKDataSetToHTML Html;
    TZKDataSetToDBF dbf;

    // The report choice runs this; without it the rows are previewed in
    // the export's columns with the report's defaults.
    void setReportPreview(std::function<void()> preview) { m_reportPreview = std::move(preview); }

    void RGPSelectClick();
    void EdtFileNameButtonClick();
    void BtnOKClick();

private:
    // Exports into the typed file; false (the dialog stays) when nothing was written.
    bool exportToFile(int index);

    data::DataSet *m_dataSet;
    QList<zk::ExportColumn> m_columns;
    std::function<void()> m_wordExport;
    std::function<void()> m_reportPreview;
    QButtonGroup *m_items = nullptr;
};

// Shows the export dialog modally for a grid's data set and shown columns.
// Its Word choice runs wordExport; without one, the plain document export.
void ShowTranOut(data::DataSet *dataSet, const QList<zk::ExportColumn> &columns, std::function<void()> wordExport = {},
    std::function<void()> reportPreview = {});
