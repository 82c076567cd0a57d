#pragma once
#include "DataImport.h"
#include "FormBase.h"
#include "zk/data/ZkMemTable.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class TMDIBaseData;
class TSheetReading;
class TZKDBGrid;

// "数据导入": a three-page wizard that imports the rows of a spreadsheet or
// a dBASE file into the table of a list window through a field mapping the
// operator edits and may keep as the list's template. Its rules are
// DataImport's; the pages only collect the settings.
class TFrmImportData : public TFrmDlgBase {
    Q_OBJECT
public:
    explicit TFrmImportData(QWidget *parent = nullptr);

    // The wizard state ShowImportData sets.
    TZKDBGrid *TargetGrid = nullptr;
    QString Kind;
    QString TableName;
    QString KeyPrefix;
    QString TemplatePath;

    QStackedWidget *Notebook1 = nullptr;
    QWidget *ImportType = nullptr;
    QWidget *PreData = nullptr;
    QWidget *SetField = nullptr;
    QRadioButton *RbBtnExcel = nullptr;
    QRadioButton *RbBtndbf = nullptr;
    QRadioButton *RBtnDefault = nullptr;
    QLineEdit *EdtFile = nullptr;
    QToolButton *BtnFile = nullptr;
    QSpinBox *EdtFirstRow = nullptr;
    QSpinBox *EdtRows = nullptr;
    QSpinBox *EdtFirstCol = nullptr;
    QSpinBox *EdtCols = nullptr;
    TZKDBGrid *dbgImportdata = nullptr;
    // Under the preview: shown when the sheet holds rows past 估计行数, or
    // when the dBASE table had records left out or changed.
    QLabel *LblMoreRows = nullptr;
    TZKDBGrid *dbgSetFields = nullptr;
    QPushButton *BtnSaveTemplate = nullptr;
    QPushButton *BtnDeleteTemplate = nullptr;
    QCheckBox *ckbUpdate = nullptr;
    QPushButton *BtnPre = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *BtnCancel = nullptr;
    QProgressBar *Process = nullptr;

    TZkMemTable tblImportData;
    TZkMemTable tblSetFields;

    // The mapping from the template when there is one, else from the grid.
    void LoadMapping();
    void BtnNextClick();
    void BtnPreClick();
    void SaveTemplateClick();
    void DeleteTemplateClick();
    // The rows of tblSetFields.
    QList<ImportMapping> Mapping() const;

    // How long the import holds rows before it commits them and lets the
    // window answer (repaint, move the bar, take 取消). Tests shorten it.
    int ImportBatchTime = 200;

    // While the workbook is read, 取消 stops the reading and the window's
    // close stops it and closes the wizard. While rows are being stored the
    // wizard does not close: 取消 (or the window's close) asks, and the
    // import stops after the batch under way.
    void reject() override;
    void CancelClick();

private:
    QWidget *buildImportTypePage();
    QWidget *buildPreDataPage();
    QWidget *buildSetFieldPage();
    void createMappingTable();
    void fillDefaultMapping();
    void chooseFile();
    // Reads the source into the preview; false when it could not be read
    // or its reading was stopped.
    bool loadSource(int columnCount);
    // Reads the workbook on another thread, then takes its rows into the
    // preview, while the window answers; false when the reading failed or
    // was stopped.
    bool loadWorkbook(int columnCount);
    // The rows below the titles the last workbook read is known to hold.
    int m_rowsHeld = 0;
    // What the dBASE reader left out or changed, shown under the preview.
    QStringList m_tableNotes;
    void showPreview();
    void runImport();
    // What the wizard is busy with: reading the workbook (stopped by 取消,
    // or by closing the wizard, which then closes), or storing rows (and
    // stopping after the batch).
    enum class Busy {
        No,
        Reading,
        ReadStopped,
        ClosingAfterRead,
        Importing,
        StopAsked
    };
    Busy m_busy = Busy::No;
    // The reading on its thread, while there is one.
    TSheetReading *m_reading = nullptr;
    void setBusy(Busy busy);
    void stopReading(Busy then);
};

// Opens the wizard for a list window's grid and table, modally; afterwards
// the list's rows are read again.
void ShowImportData(TMDIBaseData &list, const QString &kind, const QString &tableName, const QString &keyPrefix);
